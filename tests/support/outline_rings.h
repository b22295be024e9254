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

}  // namespace outline_rings
