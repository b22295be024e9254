// Point lists for the Corvex tests (numerical routines count from 1).
#pragma once
#include <cstdint>
#include <tuple>
#include <utility>
#include <vector>

namespace corvex_test {

struct Points {
  std::vector<short> k;
  std::vector<float> x, y;
  int n() const { return static_cast<int>(k.size()); }
  void add(short kind, float px, float py) {
    k.push_back(kind);
    x.push_back(px);
    y.push_back(py);
  }
  // Point i counted from 1.
  short K(int i) const { return k[i - 1]; }
  float X(int i) const { return x[i - 1]; }
  float Y(int i) const { return y[i - 1]; }
  // A closed contour: start point, the given points with their kinds, closing point on
  // the start with the start's real kind.
  void contour(short start_kind, std::pair<float, float> start,
               const std::vector<std::tuple<short, float, float>>& rest) {
    add(12, start.first, start.second);
    for (const auto& [kind, px, py] : rest) add(kind, px, py);
    add(start_kind, start.first, start.second);
  }
  void polygon(const std::vector<std::pair<float, float>>& corners) {
    add(12, corners[0].first, corners[0].second);
    for (std::size_t i = 1; i < corners.size(); ++i) add(13, corners[i].first, corners[i].second);
    add(13, corners[0].first, corners[0].second);
  }
  void square(float x0, float y0, float size, bool cw = false) {
    if (cw)
      polygon({{x0, y0}, {x0, y0 + size}, {x0 + size, y0 + size}, {x0 + size, y0}});
    else
      polygon({{x0, y0}, {x0 + size, y0}, {x0 + size, y0 + size}, {x0, y0 + size}});
  }
};

}  // namespace corvex_test
