// BE outlines for tests: circles of four cubic sections and polygons of corner anchors,
// as (kind, x, y) lists; the last point of a contour repeats its start.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

namespace be_shapes {

struct Pt {
  short k;
  float x, y;
};
using List = std::vector<Pt>;

inline void append(List& to, const List& from) { to.insert(to.end(), from.begin(), from.end()); }

// Circle about (cx, cy), counter-clockwise unless cw; smooth anchors on the axes.
inline List circle(float cx, float cy, float r, bool cw = false) {
  const double k = 0.5522847498 * r, s = cw ? -1.0 : 1.0;
  const double ca[5] = {1, 0, -1, 0, 1}, sa[5] = {0, 1, 0, -1, 0};
  List c;
  c.push_back({12, cx + r, cy});
  for (int q = 0; q < 4; ++q) {
    const double c0 = ca[q], s0 = s * sa[q], c1 = ca[q + 1], s1 = s * sa[q + 1];
    const double t0x = -s0 * s, t0y = c0 * s, t1x = -s1 * s, t1y = c1 * s;
    c.push_back({14, float(cx + r * c0 + k * t0x), float(cy + r * s0 + k * t0y)});
    c.push_back({14, float(cx + r * c1 - k * t1x), float(cy + r * s1 - k * t1y)});
    c.push_back({15, float(cx + r * c1), float(cy + r * s1)});
  }
  return c;
}

// Polygon of corner anchors through the corners, closed.
inline List polygon(const std::vector<std::pair<float, float>>& corners) {
  List c;
  for (std::size_t i = 0; i < corners.size(); ++i)
    c.push_back({short(i == 0 ? 12 : 13), corners[i].first, corners[i].second});
  c.push_back({13, corners[0].first, corners[0].second});
  return c;
}

inline List rect(float x0, float y0, float x1, float y1, bool cw = false) {
  if (cw) return polygon({{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}});
  return polygon({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
}

}  // namespace be_shapes
