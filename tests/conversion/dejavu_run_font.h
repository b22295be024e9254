// The font the engine run tests start from: characters of DejaVu Sans scaled to body 15000,
// written as "zvxfont.qk" in the test folder, with the group and preparation command files.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "file_access.h"
#include "lodrix.h"
#include "real_glyphs.h"
#include "scoped_temp_dir.h"

// `number` gives a glyph name's character number (0 leaves the glyph out); with
// `heights` the header's cap height, x-height and descender are those of H's top, x's top
// and p's bottom (characters 108, 324 and 316). Returns "" or what went wrong.
inline std::string write_dejavu_run_font(const ScopedTempDir& dir, int (*number)(const std::string&),
                                         std::map<int, real_glyphs::Glyph>& glyphs, bool heights = false) {
  std::string error;
  const auto& all = real_glyphs::dejavu_sans(&error);
  if (all.empty()) return error.empty() ? "no DejaVu Sans" : error;
  const double scale = 15000.0 / 2048.0;
  for (const auto& g : all) {
    const int n = number(g.name);
    if (n == 0 || g.n() == 0) continue;
    real_glyphs::Glyph s = g;
    for (float& v : s.x) v = static_cast<float>(std::lround(v * scale));
    for (float& v : s.y) v = static_cast<float>(std::lround(v * scale));
    s.advance = static_cast<int>(std::lround(g.advance * scale));
    glyphs[n] = s;
  }
  KorrinFileAccessParam p;
  std::snprintf(p.m_szFileName, sizeof p.m_szFileName, "%s", (dir / "zvxfont.qk").c_str());
  p.m_nCommandCode = 1;
  p.m_nUnit = 40;
  p.AllocIOBuffer();
  QKFontHeader h{};
  Lodrix_OpenFont(&p, &h);
  if (p.m_nStatus != 0) return "cannot make zvxfont.qk: status " + std::to_string(p.m_nStatus);
  if (heights) {
    for (int n : {108, 324, 316})
      if (!glyphs.count(n) || glyphs[n].y.empty()) return "no character " + std::to_string(n) + " for the heights";
    auto extreme = [&](int n, bool top) {
      const auto& y = glyphs[n].y;
      return static_cast<std::int16_t>(top ? *std::max_element(y.begin(), y.end()) : -*std::min_element(y.begin(), y.end()));
    };
    h.Word(QKFontHeader::kBodySize) = 15000;
    h.Word(QKFontHeader::kCapHeight) = extreme(108, true);
    h.Word(QKFontHeader::kXHeight) = extreme(324, true);
    h.Word(QKFontHeader::kDistance) = extreme(316, false);
    HandleClass buf(p.m_hIOBuffer, 1);
    Jorrel_UpdateFontHeader(&h, static_cast<short*>(buf.Lock()));
  }
  for (auto& [n, g] : glyphs) {
    QKCharData c;
    real_glyphs::to_char_data(g, c);
    std::memcpy(p.m_szCommand, "write", 5);
    Lodrix_SaveCharKXY(&p, n, &c);
    std::memcpy(p.m_szCommand, "read ", 5);
  }
  Lodrix_SaveFont(&p);
  Lodrix_CloseFont(&p);
  dir.Write("groups.da", "typ ,measure.bf,\nrun\ntyp ,white.bf,\nrun\ntyp ,all.bf,\nrun\ntyp ,keychar.bf,\nrun\nend\n");
  dir.Write("measure.bf", "chi\nchg 101,126\nchg 304,326\nchg 1701,1794\nend\n");
  dir.Write("white.bf", "chi\nchs 313\nend\n");
  dir.Write("all.bf", "chi\ncha\nend\n");
  dir.Write("keychar.bf", "chi\nchs 108,324,316\nend\n");
  dir.Write("prep.bf",
            "hvx\nxsm 1.200,30.000\nysm 1.200,30.000\nxcm 1.200,30.000\nycm 1.200,30.000\n"
            "slm 1.200,30.000\nxbm 150.000,200.000\nybm 150.000,200.000\nend\n");
  return "";
}
