// The values of the character information bar: the metrics of the character in the
// active editor (side bearings, widths, contours, points and bounding box).
#include <cstdio>
#include <cstring>

#include "char_editor.h"
#include "velmora.h"

std::array<int, 10> velmora::CharInfoValues(const QKCharData& g) {
  const auto& h = g.m_header;
  return {h[12] - g.m_lLeftEdge,
          h[10],
          g.m_lRightEdge - h[13],
          h[8],
          (g.m_wAreaLenHigh * 2048 + g.m_wAreaLenLow - 2) / 6,
          static_cast<std::uint16_t>(h[7]),
          h[12],
          h[13],
          h[14],
          h[15]};
}
