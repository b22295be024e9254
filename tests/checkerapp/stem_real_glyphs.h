// A QK character read back from an imported font, in the stem module's records as the
// module meets it: scaled from em 1000 to 15000, every contour turned clockwise (flag 8
// on those turned), one contour group, classified by the engine's own outline steps.
#pragma once
#include <string>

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
