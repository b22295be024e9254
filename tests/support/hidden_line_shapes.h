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

// The contours of a point list as polygons (closing points dropped).
inline std::vector<std::vector<std::pair<double, double>>> qk_contours(const QkPoints& q) {
  std::vector<std::vector<std::pair<double, double>>> out;
  for (int i = 0; i < q.size(); ++i) {
    if (q.kind[i] == 12 || out.empty()) out.emplace_back();
    bool last = i + 1 == q.size() || q.kind[i + 1] == 12;
    if (!last) out.back().push_back({q.x[i], q.y[i]});
  }
  return out;
}

inline double polygon_area2(const std::vector<std::pair<double, double>>& p) {
  double s = 0;
  for (std::size_t i = 0; i < p.size(); ++i) {
    const auto& a = p[i];
    const auto& b = p[(i + 1) % p.size()];
    s += a.first * b.second - b.first * a.second;
  }
  return s;
}

inline bool polygon_contains(const std::vector<std::pair<double, double>>& p, double x, double y) {
  bool in = false;
  for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
    if ((p[i].second > y) != (p[j].second > y) &&
        x < (p[j].first - p[i].first) * (y - p[i].second) / (p[j].second - p[i].second) + p[i].first)
      in = !in;
  }
  return in;
}

// Twice the area of the region the contours bound (even-odd nesting, whatever their
// orientation): each contour counts with the sign of its nesting depth.
inline double qk_region_area2(const QkPoints& q) {
  auto cs = qk_contours(q);
  double sum = 0;
  for (std::size_t c = 0; c < cs.size(); ++c) {
    if (cs[c].size() < 3) continue;
    // A test point just inside the contour next to its longest edge.
    std::size_t best = 0;
    double bl = -1;
    for (std::size_t i = 0; i < cs[c].size(); ++i) {
      const auto& a = cs[c][i];
      const auto& b = cs[c][(i + 1) % cs[c].size()];
      double l = std::hypot(b.first - a.first, b.second - a.second);
      if (l > bl) { bl = l; best = i; }
    }
    const auto& a = cs[c][best];
    const auto& b = cs[c][(best + 1) % cs[c].size()];
    double mx = (a.first + b.first) / 2, my = (a.second + b.second) / 2;
    double nx = -(b.second - a.second) / bl, ny = (b.first - a.first) / bl;
    double area = polygon_area2(cs[c]);
    double sgn = area >= 0 ? 1 : -1;
    double tx = mx + sgn * nx * 0.01, ty = my + sgn * ny * 0.01;
    int depth = 0;
    for (std::size_t o = 0; o < cs.size(); ++o)
      if (o != c && cs[o].size() >= 3 && polygon_contains(cs[o], tx, ty)) ++depth;
    sum += (depth % 2 == 0 ? 1 : -1) * std::fabs(area);
  }
  return sum;
}
