// Compares two outlines contour by contour as closed rings: the analysis may move a
// contour's start point and turn its sense of rotation, so a contour matches when its
// points (after the start point, which repeats the last one) are the other's points,
// kind for kind and within a tolerance, after some rotation and possibly reversed.
// Contours are found by their start points (kind 12).
#pragma once
#include <cmath>
#include <string>
#include <vector>

namespace outline_rings {

struct Ring {
  std::vector<short> k;
  std::vector<float> x, y;
};

inline std::vector<Ring> rings(const short* kinds, const float* x, const float* y, int n) {
  std::vector<Ring> out;
  for (int i = 0; i < n; ++i) {
    if (kinds[i] == 12 || out.empty()) {
      out.emplace_back();
      if (kinds[i] == 12) continue;
    }
    out.back().k.push_back(kinds[i]);
    out.back().x.push_back(x[i]);
    out.back().y.push_back(y[i]);
  }
  return out;
}

inline bool ring_matches(const Ring& a, const Ring& b, float tol, float dx) {
  const std::size_t n = a.k.size();
  if (b.k.size() != n) return false;
  if (n == 0) return true;
  for (int dir : {1, -1})
    for (std::size_t r = 0; r < n; ++r) {
      bool ok = true;
      for (std::size_t i = 0; i < n && ok; ++i) {
        const std::size_t j = (r + (dir == 1 ? i : n - i)) % n;
        ok = a.k[i] == b.k[j] && std::fabs(a.x[i] - (b.x[j] - dx)) <= tol && std::fabs(a.y[i] - b.y[j]) <= tol;
      }
      if (ok) return true;
    }
  return false;
}

// Empty when the outlines match; else the first contour that does not. dx is the shift
// of the second outline against the first (its left edge moved by the analysis).
inline std::string compare(const short* k1, const float* x1, const float* y1, int n1, const short* k2,
                           const float* x2, const float* y2, int n2, float tol, float dx = 0) {
  const auto a = rings(k1, x1, y1, n1), b = rings(k2, x2, y2, n2);
  if (a.size() != b.size()) return "contours " + std::to_string(a.size()) + " against " + std::to_string(b.size());
  for (std::size_t c = 0; c < a.size(); ++c)
    if (!ring_matches(a[c], b[c], tol, dx)) return "contour " + std::to_string(c) + " differs";
  return {};
}

// The distance of (px, py) from the closed polyline of a ring, less a quarter of the
// length of the chord it is measured to (a curve bulges up to that far from its chords).
inline float ring_distance(const Ring& r, float px, float py) {
  float best = 1e30f;
  const std::size_t n = r.k.size();
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t j = (i + 1) % n;
    const float ax = r.x[i], ay = r.y[i], bx = r.x[j], by = r.y[j];
    const float dx = bx - ax, dy = by - ay, l2 = dx * dx + dy * dy;
    float t = l2 > 0 ? ((px - ax) * dx + (py - ay) * dy) / l2 : 0;
    t = t < 0 ? 0 : t > 1 ? 1 : t;
    best = std::fmin(best, std::hypot(px - (ax + t * dx), py - (ay + t * dy)) - 0.25f * std::sqrt(l2));
  }
  return best;
}

// The corner points (kind 13) of a ring, in order.
inline Ring corners_of(const Ring& r) {
  Ring c;
  for (std::size_t i = 0; i < r.k.size(); ++i)
    if (r.k[i] == 13) c.k.push_back(13), c.x.push_back(r.x[i]), c.y.push_back(r.y[i]);
  return c;
}

// Like compare, for outlines whose curves were measured: curve points may be added, moved
// along their curve or become tangent points. The corner points must match as rings
// within tol, and every point of the second outline must lie within curve_tol of the
// first outline's contour (beyond the bulge of a curve over its chords).
inline std::string compare_shape(const short* k1, const float* x1, const float* y1, int n1, const short* k2,
                                 const float* x2, const float* y2, int n2, float tol, float curve_tol,
                                 float dx = 0) {
  const auto a = rings(k1, x1, y1, n1), b = rings(k2, x2, y2, n2);
  if (a.size() != b.size()) return "contours " + std::to_string(a.size()) + " against " + std::to_string(b.size());
  // A new extremum point may lie left of every old point and so move the left edge: the
  // corners then give the shift.
  float low_a = 1e30f, low_b = 1e30f;
  for (std::size_t c = 0; c < a.size(); ++c) {
    for (std::size_t i = 0; i < a[c].k.size(); ++i)
      if (a[c].k[i] == 13) low_a = std::fmin(low_a, a[c].x[i]);
    for (std::size_t i = 0; i < b[c].k.size(); ++i)
      if (b[c].k[i] == 13) low_b = std::fmin(low_b, b[c].x[i]);
  }
  const float corner_dx = low_a < 1e29f && low_b < 1e29f ? low_b - low_a : dx;
  for (std::size_t c = 0; c < a.size(); ++c) {
    if (b[c].k.size() < a[c].k.size()) return "contour " + std::to_string(c) + " lost points";
    const Ring ca = corners_of(a[c]), cb = corners_of(b[c]);
    if (!ring_matches(ca, cb, tol, dx) && !ring_matches(ca, cb, tol, corner_dx)) {
      std::string s = "contour " + std::to_string(c) + " corners differ:";
      for (const Ring* r : {&ca, &cb}) {
        s += " [";
        for (std::size_t i = 0; i < r->k.size(); ++i)
          s += " " + std::to_string(static_cast<int>(r->x[i] - (r == &cb ? dx : 0))) + "," +
               std::to_string(static_cast<int>(r->y[i]));
        s += " ]";
      }
      return s;
    }
    for (std::size_t i = 0; i < b[c].k.size(); ++i)
      if (ring_distance(a[c], b[c].x[i] - dx, b[c].y[i]) > curve_tol)
        return "contour " + std::to_string(c) + " point " + std::to_string(i) + " off the outline";
  }
  return {};
}

}  // namespace outline_rings
