// QK point lists of simple shapes for the hidden-line tests: polygons (corner points) and
// circles (curve points), each closed by a repeat of its start point.
#pragma once

#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

struct QkPoints {
  std::vector<std::int16_t> kind;
  std::vector<float> x, y;
  int size() const { return int(kind.size()); }
  void add(int k, float px, float py) {
    kind.push_back(std::int16_t(k));
    x.push_back(px);
    y.push_back(py);
  }
  void append(const QkPoints& o) {
    for (int i = 0; i < o.size(); ++i) add(o.kind[i], o.x[i], o.y[i]);
  }
};

// Polygon through the given corners, in the given order.
inline QkPoints qk_polygon(const std::vector<std::pair<float, float>>& pts) {
  QkPoints q;
  for (std::size_t i = 0; i < pts.size(); ++i) q.add(i == 0 ? 12 : 13, pts[i].first, pts[i].second);
  q.add(13, pts[0].first, pts[0].second);
  return q;
}

// Axis-parallel rectangle, counter-clockwise unless cw.
inline QkPoints qk_rect(float x0, float y0, float x1, float y1, bool cw = false) {
  if (cw) return qk_polygon({{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}});
  return qk_polygon({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
}

// Circle of n curve points (start and closing point included as curve positions).
inline QkPoints qk_circle(float cx, float cy, float r, int n = 12, bool cw = false) {
  QkPoints q;
  for (int i = 0; i <= n; ++i) {
    double a = 2 * M_PI * (i % n) / n * (cw ? -1 : 1);
    q.add(i == 0 ? 12 : 14, float(cx + r * std::cos(a)), float(cy + r * std::sin(a)));
  }
  return q;
}

// Signed area (twice, counter-clockwise positive) of the polygon of a point list's
// contours, closing points included.
inline double qk_polygon_area2(const QkPoints& q) {
  double sum = 0;
  int start = 0;
  for (int i = 0; i < q.size(); ++i) {
    bool last = i + 1 == q.size() || q.kind[i + 1] == 12;
    if (!last) sum += double(q.x[i]) * q.y[i + 1] - double(q.x[i + 1]) * q.y[i];
    if (last) start = i + 1;
  }
  (void)start;
  return sum;
}
