// QK outlines drawn for the probes of the Shapely checks: each contour flattened along the
// biarcs of its GK point list (qkgk_, the line-and-arc form the outline engine draws a QK
// curve with), written as "12 x y" (a ring's first point) and "13 x y" lines.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

#include "contouring.h"

namespace qk_flatten {

// Largest distance of a chord from its arc when an arc is cut into straight pieces.
constexpr double kFlatTolerance = 0.05;

// Calls put(kind, x, y) along the closed contours of points 1 .. n flattened into rings
// (kind 12 starts one, 13 follows; the closing point is not repeated).
template <class Put>
void flatten(const std::vector<short>& k, const std::vector<float>& x,
             const std::vector<float>& y, Put put) {
  const int n = int(k.size());
  if (n < 2) return;
  const int cap = 8 * n + 16;
  std::vector<float> ext(6, 0.f), ext2(6, 0.f), gx(cap), gy(cap), cx(cap), cy(cap), r(cap);
  std::vector<short> gk(cap);
  std::vector<float> w1(n + 1), w2(n + 1), w3(n + 1), w4(n + 1), w5(n + 1), w6(n + 1),
      w7(2 * n + 2);
  int count = 0, st = 0;
  qkgk_(n, ext.data(), x.data(), y.data(), k.data(), cap, count, ext2.data(), gx.data(),
        gy.data(), gk.data(), w1.data(), w2.data(), w3.data(), w4.data(), w5.data(),
        w7.data(), cx.data(), cy.data(), r.data(), n + 1, st);
  if (st != 0) return;
  double sx = 0, sy = 0;
  for (int i = 0; i < count; ++i) {
    const int type = gk[i] / 16;
    const double ex = gx[i], ey = gy[i];
    if (type == 1) {
      put(12, ex, ey);
    } else if (type == 3 || type == 4) {
      // The arc from the previous point about its centre, turning as its type says.
      const double ox = sx - cx[i], oy = sy - cy[i], rad = r[i];
      const double dir = type == 4 ? 1.0 : -1.0;
      const double a0 = std::atan2(sy - oy, sx - ox);
      double sweep = dir * (std::atan2(ey - oy, ex - ox) - a0);
      sweep = std::fmod(sweep, 2 * M_PI);
      if (sweep < 0) sweep += 2 * M_PI;
      const double chord = std::hypot(ex - sx, ey - sy);
      // A very flat arc whose rounding put its end just behind its start is a line.
      const bool flat = sweep > 1.9 * M_PI && chord > 0.5 * rad * (2 * M_PI - sweep);
      if (!flat && rad > 0) {
        const double c = 1 - kFlatTolerance / rad;
        const double step = c > 0 ? 2 * std::acos(c) : M_PI / 8;
        const int pieces = std::min(10000, 1 + int(sweep / std::max(step, 1e-4)));
        for (int p = 1; p < pieces; ++p) {
          const double a = a0 + dir * sweep * p / pieces;
          put(13, ox + rad * std::cos(a), oy + rad * std::sin(a));
        }
      }
      put(13, ex, ey);
    } else {
      put(13, ex, ey);
    }
    sx = ex;
    sy = ey;
  }
}

// Writes the flattened rings as "12 x y" and "13 x y" lines.
inline void write_flat(const std::vector<short>& k, const std::vector<float>& x,
                       const std::vector<float>& y) {
  flatten(k, x, y, [](int kind, double px, double py) {
    std::printf("%d %.3f %.3f\n", kind, px, py);
  });
}

// The flattened rings, each a list of (x, y).
inline std::vector<std::vector<std::pair<double, double>>> flat_rings(
    const std::vector<short>& k, const std::vector<float>& x, const std::vector<float>& y) {
  std::vector<std::vector<std::pair<double, double>>> rings;
  flatten(k, x, y, [&](int kind, double px, double py) {
    if (kind == 12 || rings.empty()) rings.emplace_back();
    rings.back().emplace_back(px, py);
  });
  return rings;
}

}  // namespace qk_flatten
