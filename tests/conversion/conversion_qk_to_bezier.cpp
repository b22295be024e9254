// QK outlines to Bezier outlines: merging close points, contour headers, the preparation
// of curve runs (sharp turns, extreme points) and the conic fit of the curve runs.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "char_geometry.h"
#include "qk_to_bezier.h"
#include "qkbe_test.h"

namespace {

struct Points {
  std::vector<short> k;
  std::vector<float> x, y;
  std::vector<std::int16_t> area = std::vector<std::int16_t>(10000, 0);
  float h[17] = {};
  int n() const { return static_cast<int>(k.size()); }
  void room(int capacity) {
    k.resize(capacity, 0);
    x.resize(capacity, 0);
    y.resize(capacity, 0);
  }
};

Points from_glyph(const qk_file_test::QKGlyph& g) {
  Points p;
  p.k = g.k;
  p.x = g.x;
  p.y = g.y;
  for (int i = 0; i < 17; ++i) p.h[i] = g.h[i];
  return p;
}

struct MergeCase {
  const char* what;
  std::vector<short> kinds;
  std::vector<float> x;  // y is 0 for the first two points, 100 apart otherwise
  int n_after;
  short kind_after;  // kind of point 2 after the merge
  float x_after;     // x of point 2 after the merge
};

TEST(MergeClosePoints, KindsAndPositions) {
  const MergeCase cases[] = {
      {"two tangent points become a curve point midway", {12, 15, 15, 13, 13}, {0, 100, 100.6f, 300, 0}, 4, 14, 100.3f},
      {"curve and tangent point become a tangent point", {12, 14, 15, 13, 13}, {0, 100, 100.8f, 300, 0}, 4, 15, 100.4f},
      {"a corner successor makes a corner", {12, 14, 13, 14, 13}, {0, 100, 100.5f, 300, 0}, 4, 13, 100.25f},
      {"start and corner 0.5 apart stay apart", {12, 13, 14, 14, 13}, {0, 0.5f, 200, 300, 0}, 5, 13, 0.5f},
      {"a curve point 1.5 away stays", {12, 14, 14, 14, 13}, {0, 100, 101.5f, 300, 0}, 5, 14, 100},
  };
  for (const auto& c : cases) {
    std::vector<short> k = c.kinds;
    std::vector<float> x = c.x, y(c.x.size(), 0.0f);
    for (size_t i = 3; i < y.size() - 1; ++i) y[i] = 100;
    int n = static_cast<int>(k.size());
    panelry::merge_close_points_(n, k.data(), x.data(), y.data(), 1.0f);
    EXPECT_EQ(n, c.n_after) << c.what;
    EXPECT_EQ(k[1], c.kind_after) << c.what;
    EXPECT_NEAR(x[1], c.x_after, 1e-4) << c.what;
  }
}

TEST(MergeClosePoints, MergedStartMovesTheClosingPoint) {
  // start, a tangent point 0.6 after it, ..., the closing point on the start
  std::vector<short> k = {12, 15, 13, 13, 13};
  std::vector<float> x = {0, 0.6f, 100, 100, 0}, y = {0, 0, 0, 100, 0};
  int n = 5;
  panelry::merge_close_points_(n, k.data(), x.data(), y.data(), 1.0f);
  ASSERT_EQ(n, 4);
  EXPECT_EQ(k[0], 12);
  EXPECT_NEAR(x[0], 0.3f, 1e-5);
  EXPECT_NEAR(x[3], 0.3f, 1e-5) << "the closing point follows the start";
}

TEST(ContourHeaders, FromStartPoints) {
  std::vector<short> k = {12, 13, 13, 13, 12, 14, 14, 14};
  std::vector<std::int16_t> area(20, 0);
  int st = -1;
  rebuild_contour_headers_(k.data(), 8, area.data(), 20, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(char_geometry::get_pair(area.data()), 14);
  EXPECT_EQ(area[7], 4);
  EXPECT_EQ(area[13], 4);
  EXPECT_EQ(char_geometry::get_pair(area.data() + 8), 2 * 5 + 1);
  rebuild_contour_headers_(k.data(), 0, area.data(), 20, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(char_geometry::get_pair(area.data()), 2) << "an empty character";
  rebuild_contour_headers_(k.data(), 8, area.data(), 13, st);
  EXPECT_EQ(st, 17) << "two contours do not fit into 13 words";
  k[0] = 13;
  rebuild_contour_headers_(k.data(), 8, area.data(), 20, st);
  EXPECT_EQ(st, 19) << "points before the first start point";
}

// Runs the preparation on a glyph; the points afterwards.
Points prepared(const qk_file_test::QKGlyph& g) {
  Points p = from_glyph(g);
  int n = p.n();
  p.room(30000);
  std::vector<std::vector<float>> w(6, std::vector<float>(30000, 0.0f));
  prepare_curve_runs_(p.x.data(), p.y.data(), p.k.data(), w[0].data(), w[1].data(), w[2].data(),
                      w[3].data(), w[4].data(), w[5].data(), p.h, p.area.data(), 30000, 2, n,
                      30.0f, 10000);
  p.k.resize(n);
  p.x.resize(n);
  p.y.resize(n);
  return p;
}

TEST(PrepareCurveRuns, ExtremesAndSharpTurns) {
  // A circle of 8 curve points turned by 22.5 degrees: no point at its extremes.
  std::vector<float> c;
  for (int i = 0; i < 8; ++i) {
    const double a = M_PI / 8 + 2 * M_PI * i / 8;
    c.push_back(static_cast<float>(std::round(6000 + 5000 * std::cos(a))));
    c.push_back(static_cast<float>(std::round(6000 + 5000 * std::sin(a))));
  }
  const auto g = qkbe_test::glyph_of({c}, 65, {{14, 14, 14, 14, 14, 14, 14, 14}}, 200, 300);
  const Points p = prepared(g);
  // every extreme now carries a point
  auto near = [&](float x, float y) {
    for (int i = 0; i < p.n(); ++i)
      if (std::hypot(p.x[i] - x, p.y[i] - y) < 60) return true;
    return false;
  };
  const float shift = p.x.empty() ? 0 : 1000;  // xmin is 0 afterwards
  EXPECT_TRUE(near(11000 - shift, 6000)) << "right";
  EXPECT_TRUE(near(6000 - shift, 11000)) << "top";
  EXPECT_TRUE(near(1000 - shift, 6000)) << "left";
  EXPECT_TRUE(near(6000 - shift, 1000)) << "bottom";
  // bearings follow the extents: xmin was 1000 + rounding
  EXPECT_NEAR(p.h[12], 0, 1e-3);
  EXPECT_NEAR(p.h[9] + p.h[10] + p.h[11], p.h[8], 1e-2);
  EXPECT_EQ(p.h[7], p.n());

  // Each segment of the eight turns by 45 degrees: split at its biarc junction as well
  // (9 points, 4 extremes, 4 splits).
  EXPECT_GE(p.n(), 17);
  // Six points a circle: a point more would move this coarse outline by more than the
  // preparation may, so it stays as it is.
  const auto g6 = qkbe_test::glyph_of({qkbe_test::circle(6000, 6000, 5000, 6)}, 66, {std::vector<short>(6, 14)});
  EXPECT_EQ(prepared(g6).n(), 7);
}

// The intermediate form of one glyph (the preparation first).
struct Bezier {
  int status = -1;
  std::vector<short> k;
  std::vector<float> x, y;
  float h[17] = {};
};

Bezier to_bezier(const qk_file_test::QKGlyph& g, bool prepare = true, int capacity = 30000) {
  Points p = prepare ? prepared(g) : from_glyph(g);
  int n = p.n();
  p.room(30000);
  int st = 0;
  rebuild_contour_headers_(p.k.data(), n, p.area.data(), 10000, st);
  if (n > 0) fkhqk_(p.k.data(), p.x.data(), p.y.data(), n, p.area.data(), 10000, st);
  p.h[7] = static_cast<float>(n);
  Bezier b;
  b.k.assign(capacity, 0);
  b.x.assign(capacity, 0);
  b.y.assign(capacity, 0);
  std::vector<std::vector<float>> w(6, std::vector<float>(30000, 0.0f));
  int out = 0;
  qk_contours_to_be_(p.h, p.area.data(), 1.0f, p.k.data(), p.x.data(), p.y.data(), b.k.data(),
                     b.x.data(), b.y.data(), capacity, out, w[0].data(), w[1].data(), w[2].data(),
                     w[3].data(), w[4].data(), w[5].data(), 15.0f, 0, b.status);
  if (out > capacity) out = capacity;
  b.k.resize(out);
  b.x.resize(out);
  b.y.resize(out);
  for (int i = 0; i < 17; ++i) b.h[i] = p.h[i];
  return b;
}

// The BE points of an intermediate form (control points from the shoulders).
qkbe_test::Char as_be(const Bezier& b) {
  qkbe_test::Char c;
  c.k = b.k;
  c.x = b.x;
  c.y = b.y;
  for (int i = 1; i + 2 < c.n(); ++i)
    if (b.k[i] == 13 && b.k[i + 1] == 14) {
      const double r = 4.0 / 3.0 * b.x[i + 1];
      c.x[i] = static_cast<float>(b.x[i - 1] + r * (b.x[i] - b.x[i - 1]));
      c.y[i] = static_cast<float>(b.y[i - 1] + r * (b.y[i] - b.y[i - 1]));
      c.x[i + 1] = static_cast<float>(b.x[i + 2] + r * (b.x[i] - b.x[i + 2]));
      c.y[i + 1] = static_cast<float>(b.y[i + 2] + r * (b.y[i] - b.y[i + 2]));
      c.k[i] = c.k[i + 1] = 14;
      ++i;
    }
  return c;
}

double signed_area(const std::vector<std::pair<double, double>>& p) {
  double a = 0;
  for (size_t i = 0; i + 1 < p.size(); ++i)
    a += p[i].first * p[i + 1].second - p[i + 1].first * p[i].second;
  return a / 2;
}

TEST(QkContoursToBe, CircleBecomesFewCubicsNearTheCircle) {
  for (int m : {8, 16, 40}) {
    const auto g = qkbe_test::glyph_of({qkbe_test::circle(6000, 6000, 5000, m)}, 67,
                                       {std::vector<short>(m, 14)});
    const Bezier b = to_bezier(g);
    ASSERT_EQ(b.status, 0) << m;
    int sections = 0;
    for (short k : b.k) sections += k == 13;
    EXPECT_GE(sections, 4) << m;
    EXPECT_LE(sections, 12) << m;
    EXPECT_EQ(b.k.front(), 12);
    EXPECT_EQ(b.k.back(), 15);
    EXPECT_FLOAT_EQ(b.x.front(), b.x.back());
    EXPECT_FLOAT_EQ(b.y.front(), b.y.back());
    // the circle's centre after the shift of xmin to 0
    const double cx = 5000, cy = 6000;
    const auto polys = qkbe_test::be_polygons(as_be(b), 32);
    ASSERT_EQ(polys.size(), 1u);
    double worst = 0;
    for (const auto& q : polys[0]) worst = std::max(worst, std::fabs(std::hypot(q.first - cx, q.second - cy) - 5000));
    EXPECT_LT(worst, 20) << m;
    EXPECT_LT(signed_area(polys[0]), 0) << "an outer contour runs clockwise";
    for (size_t i = 0; i < b.k.size(); ++i)
      if (b.k[i] == 14) {
        EXPECT_GT(b.x[i], 0.3f);
        EXPECT_LT(b.x[i], 0.7f);
        EXPECT_EQ(b.y[i], 0.0f);
      }
  }
}

TEST(QkContoursToBe, PolygonStaysStraight) {
  const auto g = qkbe_test::glyph_of({{0, 0, 0, 1000, 800, 1000, 800, 0}}, 68, {{13, 13, 13, 13}});
  const Bezier b = to_bezier(g);
  ASSERT_EQ(b.status, 0);
  EXPECT_EQ(b.k, (std::vector<short>{12, 15, 15, 15, 15}));
}

TEST(QkContoursToBe, OnePointIsEmptyAndLongSubRunsFail) {
  qk_file_test::QKGlyph one;
  one.k = {12};
  one.x = {10};
  one.y = {10};
  qk_file_test::make_header(one, 69);
  const Bezier e = to_bezier(one, false);
  EXPECT_EQ(e.status, 0);
  EXPECT_TRUE(e.k.empty());
  EXPECT_EQ(e.h[7], 0);

  // A quarter circle of m points between two corners, closed through the centre.
  auto quarter = [](int m) {
    std::vector<float> p;
    std::vector<short> k;
    for (int i = 0; i < m; ++i) {
      const double a = M_PI / 2 * i / (m - 1);
      p.push_back(static_cast<float>(std::round(10000 * std::cos(a))));
      p.push_back(static_cast<float>(std::round(10000 * std::sin(a))));
      if (i > 0) k.push_back(i == m - 1 ? 13 : 14);
    }
    p.push_back(0);
    p.push_back(0);
    k.push_back(13);
    k.push_back(13);
    return qkbe_test::glyph_of({p}, 70, {k});
  };
  EXPECT_EQ(to_bezier(quarter(103), false).status, 0);
  EXPECT_EQ(to_bezier(quarter(104), false).status, 17);
  // an output too small for the sections
  EXPECT_EQ(to_bezier(quarter(20), false, 3).status, 17);
}

TEST(QkContoursToBe, HeadersThatDisagreeWithThePoints) {
  auto g = qkbe_test::glyph_of({qkbe_test::circle(6000, 6000, 5000, 8)}, 71, {std::vector<short>(8, 14)});
  Points p = from_glyph(g);
  int n = p.n();
  p.room(30000);
  int st = 0;
  rebuild_contour_headers_(p.k.data(), n, p.area.data(), 10000, st);
  p.area[7] = 5;  // the contour claims fewer points than there are
  p.h[7] = static_cast<float>(n);
  std::vector<short> ok(100);
  std::vector<float> ox(100), oy(100);
  std::vector<std::vector<float>> w(6, std::vector<float>(30000, 0.0f));
  int out = 0;
  qk_contours_to_be_(p.h, p.area.data(), 1.0f, p.k.data(), p.x.data(), p.y.data(), ok.data(),
                     ox.data(), oy.data(), 100, out, w[0].data(), w[1].data(), w[2].data(),
                     w[3].data(), w[4].data(), w[5].data(), 15.0f, 0, st);
  EXPECT_EQ(st, 19);
  p.area[1] = 3;  // a length that is no contour area
  qk_contours_to_be_(p.h, p.area.data(), 1.0f, p.k.data(), p.x.data(), p.y.data(), ok.data(),
                     ox.data(), oy.data(), 100, out, w[0].data(), w[1].data(), w[2].data(),
                     w[3].data(), w[4].data(), w[5].data(), 15.0f, 0, st);
  EXPECT_EQ(st, 1);
}

TEST(FitSections, TwoPointRatioOfAQuarterCircle) {
  DenseRun r;
  r.count = 2;
  r.x[0] = 1000, r.y[0] = 0, r.tx[0] = 0, r.ty[0] = 1;
  r.x[1] = 0, r.y[1] = 1000, r.tx[1] = -1, r.ty[1] = 0;
  float px, py, ratio, error;
  int fit;
  fit_section_two_points_(r, 0, 1, px, py, ratio, error, fit);
  ASSERT_EQ(fit, 1);
  EXPECT_NEAR(px, 1000, 1e-3);
  EXPECT_NEAR(py, 1000, 1e-3);
  EXPECT_NEAR(ratio, std::sqrt(2.0) - 1, 1e-5);
  EXPECT_EQ(error, 0);
  // tangents on the same side of the chord: no fit
  r.tx[1] = 1;
  r.ty[1] = 0;
  fit_section_two_points_(r, 0, 1, px, py, ratio, error, fit);
  EXPECT_EQ(fit, 0);
  EXPECT_EQ(error, 1000.0f);

  // points of the circle between them: the conic is the circle, the ratio the same
  DenseRun c;
  const int m = 9;
  for (int i = 0; i < m; ++i) {
    const double a = M_PI / 2 * i / (m - 1);
    c.x[i] = static_cast<float>(1000 * std::cos(a));
    c.y[i] = static_cast<float>(1000 * std::sin(a));
    c.tx[i] = static_cast<float>(-std::sin(a));
    c.ty[i] = static_cast<float>(std::cos(a));
  }
  c.count = m;
  fit_section_points_(c, 0, m - 1, px, py, ratio, error, fit);
  ASSERT_EQ(fit, 1);
  EXPECT_NEAR(ratio, std::sqrt(2.0) - 1, 1e-3);
  EXPECT_LT(error, 0.5);
}

// A sharply curved piece between two neighbouring entries (no points between them) is
// one section along the curve, not a straight edge along its chord.
TEST(FitSections, QuarterCircleBetweenNeighbouringEntriesStaysCurved) {
  DenseRun r;
  r.count = 3;
  r.x[0] = 1000, r.y[0] = 0, r.tx[0] = 0, r.ty[0] = 1;
  r.x[1] = 0, r.y[1] = 1000, r.tx[1] = -1, r.ty[1] = 0;
  r.x[2] = -1000, r.y[2] = 0, r.tx[2] = 0, r.ty[2] = -1;
  std::vector<short> k(16);
  std::vector<float> x(16), y(16);
  int out = 0, st = -1;
  fit_bezier_sections_(r, 1.0f, 15.0f, k.data(), x.data(), y.data(), 16, out, st);
  ASSERT_EQ(st, 0);
  ASSERT_EQ(out, 6) << "two sections, each shoulder, ratio and end";
  const short want[] = {13, 14, 15, 13, 14, 15};
  for (int i = 0; i < out; ++i) EXPECT_EQ(k[i], want[i]) << i;
  EXPECT_NEAR(x[0], 1000, 1e-2);
  EXPECT_NEAR(y[0], 1000, 1e-2);
  EXPECT_NEAR(x[1], std::sqrt(2.0) - 1, 1e-4);
}

}  // namespace
