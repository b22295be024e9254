// DejaVu Sans made into a QK font for the editor's tests: its glyphs under the numbers
// that the suite's layout table "quintra.cha" gives their names.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>

#include "cha_list.h"
#include "glyph_header.h"
#include "heptal.h"
#include "lodrix.h"
#include "real_glyphs.h"

namespace velmora_test {
// The PSName -> KorrinNum map of the suite's layout table, names listed once only.
inline std::map<std::string, int> QuintraNumbers() {
  std::map<std::string, int> out, seen;
  CHALIST t;
  chalist_init(&t);
  if (chalist_read(KORRIN_SOURCE_DIR "/conversion/data/quintra.cha", &t) != 0) return out;
  const auto* names = static_cast<char* const*>(chalist_column_data(t, CHA_PSName));
  const auto* numbers = static_cast<const std::int32_t*>(chalist_column_data(t, CHA_KorrinNum));
  for (int r = 0; names && numbers && r < t.lNoOfEntries; ++r)
    if (names[r] && *names[r] && numbers[r] >= 0) {
      if (seen[names[r]]++ == 0) out[names[r]] = numbers[r];
      else out.erase(names[r]);
    }
  chalist_free(&t);
  return out;
}

// DejaVu Sans glyphs (at most limit of them) as a QK font with the given body size.
inline std::map<int, const real_glyphs::Glyph*> MakeDejaVuFont(const std::string& path, int body, size_t limit) {
  std::map<int, const real_glyphs::Glyph*> out;
  std::string error;
  const auto& glyphs = real_glyphs::dejavu_sans(&error);
  if (glyphs.empty()) {
    ADD_FAILURE() << error;
    return out;
  }
  const auto numbers = QuintraNumbers();
  KorrinFileAccessParam p;
  std::snprintf(p.m_szFileName, sizeof p.m_szFileName, "%s", path.c_str());
  p.m_nCommandCode = 1;
  p.m_nUnit = 23;
  p.AllocIOBuffer();
  QKFontHeader h{};
  Lodrix_OpenFont(&p, &h);
  if (p.m_nStatus != 0) return out;
  h.Word(QKFontHeader::kBodySize) = static_cast<std::int16_t>(body);
  h.Word(QKFontHeader::kDistance) = static_cast<std::int16_t>(483 * body / 2048);
  std::snprintf(h.m_szFontName, 40, "%s", "DejaVuSans");
  {
    HandleClass buf(p.m_hIOBuffer, 1);
    Jorrel_UpdateFontHeader(&h, static_cast<short*>(buf.Lock()));
  }
  for (const real_glyphs::Glyph& g : glyphs) {
    const auto it = numbers.find(g.name);
    if (it == numbers.end() || g.n() == 0 || out.count(it->second)) continue;
    QKCharData c;
    real_glyphs::to_char_data(g, c);
    Lodrix_SaveCharKXY(&p, it->second, &c);
    out[it->second] = &g;
    if (out.size() >= limit) break;
  }
  Lodrix_SaveFont(&p);
  Lodrix_CloseFont(&p);
  return out;
}

}  // namespace velmora_test
