// BE shapes (be_shapes.h) as Mirvale test points, and the areas of BE point lists.
#pragma once
#include <vector>

#include "be_shapes.h"
#include "mirvale_glyph.h"

namespace mtest {

inline std::vector<P> to_points(const be_shapes::List& l) {
  std::vector<P> out;
  for (const auto& p : l) out.push_back({p.k, p.x, p.y});
  return out;
}

// Signed area of every contour (cubic sections flattened into 64 pieces), in order.
inline std::vector<double> contour_areas(const std::vector<P>& pts) {
  std::vector<double> out;
  std::size_t start = 0;
  for (std::size_t i = 1; i <= pts.size(); ++i) {
    if (i < pts.size() && pts[i].k != 12) continue;
    double sum = 0, px = pts[start].x, py = pts[start].y;
    auto to = [&](double qx, double qy) {
      sum += px * qy - qx * py;
      px = qx;
      py = qy;
    };
    for (std::size_t j = start + 1; j < i; ++j) {
      if (pts[j].k == 14 && j + 2 < i) {
        const double x0 = px, y0 = py;
        for (int s = 1; s <= 64; ++s) {
          const double t = s / 64.0, u = 1 - t;
          to(u * u * u * x0 + 3 * u * u * t * pts[j].x + 3 * u * t * t * pts[j + 1].x +
                 t * t * t * pts[j + 2].x,
             u * u * u * y0 + 3 * u * u * t * pts[j].y + 3 * u * t * t * pts[j + 1].y +
                 t * t * t * pts[j + 2].y);
        }
        j += 2;
      } else {
        to(pts[j].x, pts[j].y);
      }
    }
    to(pts[start].x, pts[start].y);
    out.push_back(sum / 2);
    start = i;
  }
  return out;
}

// The region's area: the sum of the signed contour areas.
inline double region_area(const std::vector<P>& pts) {
  double a = 0;
  for (double c : contour_areas(pts)) a += c;
  return a;
}

}  // namespace mtest
