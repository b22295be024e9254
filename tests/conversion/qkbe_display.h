// The outline of a QK character read back by the converter tests, as the display draws it.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "feylon.h"
#include "global_memory.h"
#include "qkbe_test.h"
#include "real_glyphs.h"

namespace qkbe_test {

// Contour by contour, the display's flattened points (contours under three points are left
// out, as the display leaves them out).
inline std::vector<std::vector<std::pair<double, double>>> qk_polygons(const Char& c) {
  real_glyphs::Glyph src;
  src.kinds = c.k;
  src.x = c.x;
  src.y = c.y;
  src.advance = static_cast<int>(c.h[8]);
  QKCharData g;
  real_glyphs::to_char_data(src, g);
  std::vector<std::vector<std::pair<double, double>>> out;
  for (const auto& span : feylon::ReadContours(&g)) {
    if (span.count < 3) continue;
    DisplayParameter dp{};
    Feylon_InitDisplayParameter(&dp);
    dp.xFactor = dp.yFactor = 1.0f;
    const int a = span.start, b = span.start + span.count - 1;
    Feylon_CreateXYContourCoord(&g, a, b, a, b, &dp);
    const auto* p = static_cast<const std::int32_t*>(GlobalLock(dp.hPoints));
    std::vector<std::pair<double, double>> poly;
    for (int i = 0; i < dp.nPoints; ++i) poly.emplace_back(p[2 * i], p[2 * i + 1]);
    GlobalUnlock(dp.hPoints);
    Feylon_FreeDisplayParameter(&dp);
    out.push_back(std::move(poly));
  }
  g.FreeArrays();
  return out;
}

}  // namespace qkbe_test
