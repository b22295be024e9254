// A QK character read back from an imported font, in the stem module's records as the
// module meets it: scaled from em 1000 to 15000, every contour turned clockwise (flag 8
// on those turned), one contour group, classified by the engine's own outline steps.
#pragma once
#include "analysis_steps.h"
#include "qkbe_test.h"
#include "stem_fixtures.h"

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
