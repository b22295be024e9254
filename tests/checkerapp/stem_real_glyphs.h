// A QK character read back from an imported font, in the stem module's records as the
// module meets it: scaled from em 1000 to 15000, every contour turned clockwise (flag 8
// on those turned), one contour group, classified by the engine's own outline steps.
#pragma once
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "analysis_steps.h"
#include "cff_import.h"
#include "qkbe_test.h"
#include "stem_fixtures.h"
#include "type1_import.h"

// A font of the real-glyph tests: its path and the name of its test case.
struct StemFontCase {
  const char* path;
  const char* name;
};

// The TeX Gyre and Latin Modern fonts the runs over every glyph take: every twenty-fifth
// (all of them with KORRIN_FULL_FONTS=1), in name order.
inline std::vector<std::string> library_fonts_to_run() {
  std::vector<std::string> fonts;
  for (const char* dir : {"/usr/share/texmf/fonts/opentype/public/tex-gyre", "/usr/share/texmf/fonts/type1/public/lm"}) {
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dir, ec)) {
      const std::string p = e.path().string();
      if (p.ends_with(".otf") || p.ends_with(".pfb")) fonts.push_back(p);
    }
  }
  std::sort(fonts.begin(), fonts.end());
  const char* full = std::getenv("KORRIN_FULL_FONTS");
  const std::size_t step = full && std::string(full) == "1" ? 1 : 25;
  std::vector<std::string> out;
  for (std::size_t i = 0; i < fonts.size(); i += step) out.push_back(fonts[i]);
  return out;
}

// Imports a CFF or Type 1 font (by its ".pfb" name) as a QK or a BE font at em 1000.
inline bool import_font_em1000(const std::string& path, const std::string& target, const std::string& kfm, bool qk) {
  const std::string cha = std::string(KORRIN_SOURCE_DIR) + "/conversion/data/korrinotf.cha";
  char kind[3] = {qk ? 'q' : 'b', qk ? 'k' : 'e', 0};
  if (path.size() > 4 && path.substr(path.size() - 4) == ".pfb")
    return import_type1_font_logged(path.c_str(), target.c_str(), cha.c_str(), "", 1000, kind,
                                    &qkbe_test::Log::proc) == 0;
  return cff_to_qkbe_font(path.c_str(), cha.c_str(), target.c_str(), kfm.c_str(), kind, 1000,
                          &qkbe_test::Log::proc) == 0;
}

inline void prepare_qk_char(const qkbe_test::Char& c, StemFixture& f, double scale = 15.0) {
  std::vector<FixtureContour> contours;
  for (int i = 0; i < c.n(); ++i) {
    if (c.k[i] == 12) contours.emplace_back();
    if (contours.empty()) break;
    contours.back().push_back({c.k[i], c.x[i] * scale, c.y[i] * scale});
  }
  std::vector<int> levels;
  const int count = c.area.size() >= 2 ? (2048 * c.area[0] + c.area[1] - 2) / 6 : 0;
  for (int k = 0; k < count; ++k) levels.push_back(c.area[static_cast<std::size_t>(2 + 6 * k + 3)]);
  f.load(contours, levels);
  if (f.status != 0) return;
  orient_stem_contours(f.outline);
  f.classify();
}
