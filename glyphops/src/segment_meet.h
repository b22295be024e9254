// Flattened outlines' segments: whether two have a point in common (by the signs of
// orientation tests in double), the points of a cubic section flattened, the box of a run.
#pragma once

#include <algorithm>

namespace segment_meet {

struct Point {
  double x, y;
};

// Twice the signed area of the triangle a, b, c: > 0 when c lies left of a -> b.
inline double orient(const Point& a, const Point& b, const Point& c) {
  return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// p within the box of a and b (for a p on the line through them: on the segment).
inline bool in_box(const Point& a, const Point& b, const Point& p) {
  return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
         p.y <= std::max(a.y, b.y);
}

// Segments a-b and c-d cross, touch or overlap.
inline bool segments_meet(const Point& a, const Point& b, const Point& c, const Point& d) {
  const double o1 = orient(a, b, c), o2 = orient(a, b, d);
  const double o3 = orient(c, d, a), o4 = orient(c, d, b);
  if (((o1 > 0 && o2 < 0) || (o1 < 0 && o2 > 0)) && ((o3 > 0 && o4 < 0) || (o3 < 0 && o4 > 0)))
    return true;
  return (o1 == 0 && in_box(a, b, c)) || (o2 == 0 && in_box(a, b, d)) ||
         (o3 == 0 && in_box(c, d, a)) || (o4 == 0 && in_box(c, d, b));
}

// The point at t of the cubic section p0, c1, c2, p3.
inline Point cubic_point(const Point& p0, const Point& c1, const Point& c2, const Point& p3,
                         double t) {
  const double u = 1 - t;
  return {u * u * u * p0.x + 3 * u * u * t * c1.x + 3 * u * t * t * c2.x + t * t * t * p3.x,
          u * u * u * p0.y + 3 * u * u * t * c1.y + 3 * u * t * t * c2.y + t * t * t * p3.y};
}

// The box of points first .. last of pts (an empty range gives a box that meets none).
inline void span_box(const Point* pts, int first, int last, double& x0, double& y0, double& x1,
                     double& y1) {
  x0 = y0 = 1e300;
  x1 = y1 = -1e300;
  for (int k = first; k <= last; ++k) {
    x0 = std::min(x0, pts[k].x);
    x1 = std::max(x1, pts[k].x);
    y0 = std::min(y0, pts[k].y);
    y1 = std::max(y1, pts[k].y);
  }
}

}  // namespace segment_meet
