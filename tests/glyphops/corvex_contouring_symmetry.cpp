// Outward contouring at large distances: mirror-symmetric outlines give mirror-symmetric
// results from whichever point their contour starts, mitres stop at four pen widths from
// their corner, and an outline with ground of its own never vanishes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "corvex_contouring.h"
#include "corvex_glyphs.h"
#include "qk_flatten.h"

using corvex_test::Points;
using corvex_test::TestGlyph;

namespace {

using Ring = std::vector<std::pair<double, double>>;

struct Shape {
  const char* name;
  std::vector<std::tuple<short, float, float>> points;  // one closed contour, no closing point
  // Only from its corners and its points on the axis: a contour that starts on a curve
  // point elsewhere is drawn with that point ending its curve run, so the drawn outline
  // itself is no longer symmetric.
  bool corner_starts_only = false;
};

// Mirror-symmetric about x = 0, counter-clockwise.
const std::vector<Shape>& shapes() {
  static const std::vector<Shape> all = {
      // A tall thin wedge: its tip turns by about 163 degrees (mitre cut at four pens).
      {"wedge", {{13, -600, 0}, {13, 600, 0}, {13, 0, 4000}}},
      // A five-pointed star: tips of 36 degrees, mitres of about 3.2 pens.
      {"star",
       {{13, 0, 3000},     {13, -674, 927},  {13, -2853, 927},  {13, -1090, -354},
        {13, -1763, -2427}, {13, 0, -1146},  {13, 1763, -2427}, {13, 1090, -354},
        {13, 2853, 927},   {13, 674, 927}}},
      // A drop with a sharp tip between two curve runs (the hook of an accent).
      {"drop",
       {{13, 0, 3000}, {14, -500, 1800}, {14, -800, 700}, {14, -500, 100}, {14, 0, -100},
        {14, 500, 100}, {14, 800, 700}, {14, 500, 1800}},
       true},
      // A chevron: two sharp outer corners and an inner one.
      {"chevron",
       {{13, 0, 0}, {13, 2500, 1800}, {13, 2500, 2400}, {13, 0, 700}, {13, -2500, 2400},
        {13, -2500, 1800}}},
  };
  return all;
}

// The shape's contour started at its point r (fixed order, counter-clockwise).
Points started_at(const Shape& s, std::size_t r) {
  Points p;
  const std::size_t m = s.points.size();
  const auto& [k0, x0, y0] = s.points[r];
  std::vector<std::tuple<short, float, float>> rest;
  for (std::size_t i = 1; i < m; ++i) rest.push_back(s.points[(r + i) % m]);
  p.contour(k0, {x0, y0}, rest);
  return p;
}

Points contoured(const Points& in, float distance, int mode) {
  std::vector<float> params(20, 0.f);
  params[0] = params[6] = distance / 100.f;
  params[12] = params[13] = 1.f;
  TestGlyph g(in);
  Corvex_Contouring(&g.g, params.data(), 0, mode);
  EXPECT_EQ(int(params[19]), 0);
  return g.points();
}

double area(const Ring& r) {
  double a = 0;
  for (std::size_t i = 0; i < r.size(); ++i) {
    const auto& p = r[i];
    const auto& q = r[(i + 1) % r.size()];
    a += p.first * q.second - q.first * p.second;
  }
  return a / 2;
}

double distance_to(const Ring& r, double px, double py) {
  double best = 1e300;
  for (std::size_t i = 0; i < r.size(); ++i) {
    const auto& a = r[i];
    const auto& b = r[(i + 1) % r.size()];
    const double dx = b.first - a.first, dy = b.second - a.second;
    const double l2 = dx * dx + dy * dy;
    double t = l2 > 0 ? ((px - a.first) * dx + (py - a.second) * dy) / l2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    best = std::min(best, std::hypot(a.first + t * dx - px, a.second + t * dy - py));
  }
  return best;
}

// Points evenly spread along the ring.
std::vector<std::pair<double, double>> samples(const Ring& r, int count) {
  double length = 0;
  for (std::size_t i = 0; i < r.size(); ++i) {
    const auto& a = r[i];
    const auto& b = r[(i + 1) % r.size()];
    length += std::hypot(b.first - a.first, b.second - a.second);
  }
  std::vector<std::pair<double, double>> out;
  double at = 0, next = 0;
  for (std::size_t i = 0; i < r.size() && int(out.size()) < count; ++i) {
    const auto& a = r[i];
    const auto& b = r[(i + 1) % r.size()];
    const double l = std::hypot(b.first - a.first, b.second - a.second);
    while (l > 0 && next <= at + l && int(out.size()) < count) {
      const double t = (next - at) / l;
      out.push_back({a.first + t * (b.first - a.first), a.second + t * (b.second - a.second)});
      next += length / count;
    }
    at += l;
  }
  return out;
}

// The drawn outline of the largest contour of a result.
Ring main_ring(const Points& p) {
  Ring best;
  for (const Ring& r : qk_flatten::flat_rings(p.k, p.x, p.y))
    if (std::fabs(area(r)) > std::fabs(area(best))) best = r;
  return best;
}

}  // namespace

// Every start point (of a shape with curves, every corner and every point on its axis),
// corner modes 1 (mitre), 0 (round) and 2 (bevel), by 40, 80 and 120
// per 1000 em of the 15000 body: the mirror image of every one of 64 points along the
// result lies within a unit of the result, and every point of the result lies within
// four pen widths (and a unit) of the outline.
TEST(ContouringSymmetry, MirrorSymmetricOutlinesStayMirrorSymmetricFromEveryStart) {
  for (const Shape& s : shapes()) {
    Ring outline;
    for (const auto& [k, x, y] : s.points) outline.push_back({x, y});
    for (float d : {600.f, 1200.f, 1800.f}) {
      for (int mode : {11, 10, 12}) {
        for (std::size_t r = 0; r < s.points.size(); ++r) {
          if (s.corner_starts_only && std::get<0>(s.points[r]) != 13 &&
              std::get<1>(s.points[r]) != 0)
            continue;
          SCOPED_TRACE(std::string(s.name) + " by " + std::to_string(int(d)) + " in mode " +
                       std::to_string(mode) + " from point " + std::to_string(r));
          const Points out = contoured(started_at(s, r), d, mode);
          const Ring ring = main_ring(out);
          ASSERT_GE(ring.size(), 3u);
          double worst = 0, farthest = 0;
          for (const auto& [x, y] : samples(ring, 64)) {
            worst = std::max(worst, distance_to(ring, -x, y));
            farthest = std::max(farthest, distance_to(outline, x, y));
          }
          // Within a unit; where curves are drawn through the result's whole-unit points
          // (round corners, curve runs), their rounding may add half a unit.
          const bool curves = std::count(out.k.begin(), out.k.end(), short(14)) > 0;
          EXPECT_LE(worst, curves ? 1.5 : 1.0);
          // The drop's curves are drawn as biarcs through its points, not as its polygon.
          // (The cut ends lie a little beyond four pens from the corner, as in Shapely.)
          if (std::string(s.name) != "drop") EXPECT_LE(farthest, 4.1 * d + 1.0);
        }
      }
    }
  }
}

// A mitre is cut square at four pen widths from its corner: the wedge's tip by 1200 (a
// 163 degree turn, whose full mitre would reach about 8 pens out) ends 4800 above the tip.
TEST(ContouringSymmetry, MitreOfASharpTipIsCutAtFourPenWidths) {
  const Points out = contoured(started_at(shapes()[0], 0), 1200, 11);
  float top = -1e9f;
  for (float y : out.y) top = std::max(top, y);
  EXPECT_NEAR(top, 4000 + 4 * 1200, 2.0);
}

// A dark shade block: one outline whose edges are notched by a checkerboard of small
// squares (750 units) and 55 square counters inside, grown by 1800 (120/1000 em): the
// counters vanish, the notches fill, and the grown block stays (its offsets run along
// each other where the notches close, and the winding union of them once found no
// ground at all: an empty result, status 3).
TEST(ContouringSymmetry, AShadeBlockGrownFarKeepsItsOutline) {
  Points p;
  p.polygon({{9009, -4504}, {0, -4504},     {0, -2380},     {747, -2380},   {747, -1670},
             {0, -1670},    {0, 454},       {747, 454},     {747, 1165},    {0, 1165},
             {0, 3296},     {747, 3296},    {747, 3999},    {0, 3999},      {0, 6116},
             {747, 6116},   {747, 6833},    {0, 6833},      {0, 8950},      {747, 8950},
             {747, 9668},   {0, 9668},      {0, 11785},     {747, 11785},   {747, 12488},
             {1501, 12488}, {1501, 11785},  {2249, 11785},  {2249, 12488},  {3003, 12488},
             {3003, 11785}, {3750, 11785},  {3750, 12488},  {4504, 12488},  {4504, 11785},
             {5251, 11785}, {5251, 12488},  {6006, 12488},  {6006, 11785},  {6753, 11785},
             {6753, 12488}, {7507, 12488},  {7507, 11785},  {8254, 11785},  {8254, 12488},
             {9009, 12488}, {9009, 11074},  {8254, 11074},  {8254, 10356},  {9009, 10356},
             {9009, 8240},  {8254, 8240},   {8254, 7537},   {9009, 7537},   {9009, 5405},
             {8254, 5405},  {8254, 4702},   {9009, 4702},   {9009, 2571},   {8254, 2571},
             {8254, 1868},  {9009, 1868},   {9009, -264},   {8254, -264},   {8254, -952},
             {9009, -952},  {9009, -3083},  {8254, -3083},  {8254, -3787},  {9009, -3787}});
  // Rows of counters, from the top down; every other row starts half a period on.
  const float rows[][2] = {{10356, 11074}, {8950, 9668},  {7537, 8240}, {6116, 6833},
                           {4702, 5405},   {3296, 3999},  {1868, 2571}, {454, 1165},
                           {-952, -264},   {-2380, -1670}, {-3787, -3083}};
  for (int r = 0; r < 11; ++r)
    for (int c = 0; c < 5; ++c) {
      const float x0 = (r % 2 ? 1501 : 747) + 1501.5f * c, w = r % 2 ? 748 : 754;
      const float y0 = rows[r][0], y1 = rows[r][1];
      p.polygon({{x0, y0}, {x0 + w, y0}, {x0 + w, y1}, {x0, y1}});
    }
  for (int mode : {11, 10}) {
    SCOPED_TRACE(mode);
    const Points out = contoured(p, 1800, mode);
    ASSERT_GT(out.n(), 4);
    const Ring ring = main_ring(out);
    // The round buffer of the block's box (9009 x 16992) at the least.
    const double w = 9009, h = 16992, d = 1800;
    EXPECT_GT(std::fabs(area(ring)), 0.98 * (w * h + 2 * (w + h) * d + M_PI * d * d));
  }
}
