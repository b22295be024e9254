// BE hidden-line operations (Mirvale_HiddenLine) and the back-conversion of QK contours to
// Bezier outlines (backtobe_).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "back_to_be.h"
#include "be_hidden_line.h"
#include "be_shapes.h"
#include "be_to_qk.h"
#include "char_geometry.h"
#include "exact_contours.h"
#include "be_shape_glyph.h"

namespace {

using be_shapes::List;

using mtest::to_points;
using mtest::region_area;

int contour_count(const std::vector<mtest::P>& pts) {
  int n = 0;
  for (const auto& p : pts) n += p.k == 12;
  return n;
}

// Two circles of radius r, centres 1.2 r apart, and a square apart from them.
List two_circles_and_square(float f) {
  List l = be_shapes::circle(5000 * f, 5000 * f, 3000 * f);
  be_shapes::append(l, be_shapes::circle(8600 * f, 5000 * f, 3000 * f));
  be_shapes::append(l, be_shapes::rect(14000 * f, 1000 * f, 16000 * f, 3000 * f));
  return l;
}

// Area of the union of two circles of radius r, centres d apart.
double circles_union(double r, double d) {
  const double lens = 2 * r * r * std::acos(d / (2 * r)) - d / 2 * std::sqrt(4 * r * r - d * d);
  return 2 * M_PI * r * r - lens;
}

QKFontHeader body(int size) {
  QKFontHeader h{};
  h.Word(QKFontHeader::kBodySize) = static_cast<std::int16_t>(size);
  return h;
}

}  // namespace

TEST(BackToBe, UntouchedSectionsComeBackExactly) {
  List l = be_shapes::circle(2000, 2000, 1500);
  be_shapes::append(l, be_shapes::rect(4000, 0, 5000, 1000));
  std::vector<short> k;
  std::vector<float> x, y;
  for (const auto& p : l) { k.push_back(p.k); x.push_back(p.x); y.push_back(p.y); }
  const int n = int(k.size());
  std::vector<std::int16_t> be_area(200), qk_area(2000);
  int st = 0;
  fkhqk_exact_(k.data(), x.data(), y.data(), n, be_area.data(), 200, st);
  ASSERT_EQ(st, 0);
  const int cap = 4000;
  std::vector<short> qk(cap), ok(cap);
  std::vector<float> qx(cap), qy(cap), ox(cap), oy(cap), c1(cap), c2(cap), c3(cap), c4(cap),
      c5(cap), c6(cap);
  int q = 0;
  betoqk_corners_(be_area.data(), 1.0f, k.data(), x.data(), y.data(), qk.data(), qx.data(),
                  qy.data(), cap, q, st);
  ASSERT_EQ(st, 0);
  fkhqk_exact_(qk.data(), qx.data(), qy.data(), q, qk_area.data(), 2000, st);
  ASSERT_EQ(st, 0);
  int count = 0;
  backtobe_(q, qk_area.data(), qk.data(), qx.data(), qy.data(), be_area.data(), k.data(), x.data(),
            y.data(), n, ok.data(), ox.data(), oy.data(), cap, count, c1.data(), c2.data(),
            c3.data(), c4.data(), c5.data(), c6.data(), 10.0f, st);
  ASSERT_EQ(st, 0);
  ASSERT_EQ(count, n);
  for (int i = 0; i < n; ++i) {
    // Anchors come back as corners (the callers decide the smooth ones again).
    EXPECT_EQ(ok[i], k[i] == 15 ? 13 : k[i]) << i;
    EXPECT_NEAR(ox[i], x[i], 0.4) << i;
    EXPECT_NEAR(oy[i], y[i], 0.4) << i;
  }
  // Capacity: one point short of the result is refused, nothing written beyond it.
  std::vector<short> small_k(count + 8, 99);
  std::vector<float> small_x(count + 8, -1), small_y(count + 8, -1);
  int c = 0;
  fkhqk_exact_(qk.data(), qx.data(), qy.data(), q, qk_area.data(), 2000, st);
  backtobe_(q, qk_area.data(), qk.data(), qx.data(), qy.data(), be_area.data(), k.data(), x.data(),
            y.data(), n, small_k.data(), small_x.data(), small_y.data(), count - 1, c, c1.data(),
            c2.data(), c3.data(), c4.data(), c5.data(), c6.data(), 10.0f, st);
  EXPECT_EQ(st, 17);
  for (int i = count - 1; i < count + 8; ++i) EXPECT_EQ(small_k[i], 99) << i;
}

TEST(BackToBe, SenseZeroIsRefused) {
  const short k[] = {12, 13, 13};
  const float x[] = {0, 100, 0}, y[] = {0, 0, 0};
  std::vector<std::int16_t> area(20);
  int st = 0;
  fkhqk_exact_(k, x, y, 3, area.data(), 20, st);
  area[4] = 0;  // sense word of contour 1
  std::vector<short> qk(k, k + 3), ok(10);
  std::vector<float> ox(10), oy(10), c(10);
  int count = 0;
  backtobe_(3, area.data(), qk.data(), x, y, area.data(), qk.data(), const_cast<float*>(x),
            const_cast<float*>(y), 3, ok.data(), ox.data(), oy.data(), 10, count, c.data(),
            c.data(), c.data(), c.data(), c.data(), c.data(), 10.0f, st);
  EXPECT_EQ(st, 1);
}

TEST(BeHiddenLine, UnionOfTwoCirclesKeepsTheUnselectedSquare) {
  for (int size : {15000, 1000, 0}) {
    const float f = size == 1000 ? 1.f / 15 : 1.f;
    QKCharData g;
    List l = two_circles_and_square(f);
    mtest::make(g, to_points(l));
    // The circles selected (13 points each), the square not.
    std::vector<int> sel(l.size(), 0);
    for (int i = 0; i < 26; ++i) sel[i] = 1;
    mtest::select(g, sel);
    QKFontHeader h = body(size);
    Mirvale_HiddenLine(&g, 3, &h);
    auto r = mtest::points(g);
    ASSERT_EQ(contour_count(r), 2) << size;
    EXPECT_EQ(g.m_nContours, 2);
    // The square follows unchanged at the end (the glyph holds whole numbers).
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(r[r.size() - 5 + i].x, std::round(l[26 + i].x)) << size;
      EXPECT_EQ(r[r.size() - 5 + i].y, std::round(l[26 + i].y)) << size;
    }
    const double want = circles_union(3000 * f, 3600 * f) + 4e6 * f * f;
    EXPECT_NEAR(region_area(r), want, want * 0.003) << size;
    // The circles' sections away from the overlap keep their control points (rounded).
    int kept = 0;
    for (const auto& p : r)
      for (int i = 0; i < 26; ++i)
        if (l[i].k == 14 && p.k == 14 && std::fabs(p.x - std::round(l[i].x)) < 1 &&
            std::fabs(p.y - std::round(l[i].y)) < 1)
          ++kept;
    EXPECT_GE(kept, 8) << size;
  }
}

TEST(BeHiddenLine, OperationsOnTwoCircles) {
  struct Case { int op; double area; int contours; };
  const double r = 3000, d = 3600, lens = 2 * M_PI * r * r - circles_union(r, d);
  const Case cases[] = {{0, lens, 1}, {1, M_PI * r * r - lens, 1}, {2, M_PI * r * r - lens, 1},
                        {3, circles_union(r, d), 1}};
  for (const Case& c : cases) {
    QKCharData g;
    List l = be_shapes::circle(5000, 5000, 3000);
    be_shapes::append(l, be_shapes::circle(8600, 5000, 3000));
    mtest::make(g, to_points(l));
    Mirvale_HiddenLine(&g, c.op, nullptr);
    auto p = mtest::points(g);
    EXPECT_EQ(contour_count(p), c.contours) << c.op;
    EXPECT_NEAR(region_area(p), c.area, c.area * 0.003) << c.op;
  }
}

TEST(BeHiddenLine, ResultSensesFollowTheLevels) {
  // A clockwise outer contour with a counter-clockwise hole, and a second outer contour
  // overlapping it: the union comes out counter-clockwise outside, clockwise inside.
  QKCharData g;
  List l = be_shapes::circle(5000, 5000, 3000, true);
  be_shapes::append(l, be_shapes::circle(5000, 5000, 1000));
  be_shapes::append(l, be_shapes::rect(7000, 4000, 10000, 6000, true));
  mtest::make(g, to_points(l));
  Mirvale_HiddenLine(&g, 3, nullptr);
  auto p = mtest::points(g);
  ASSERT_EQ(contour_count(p), 2);
  std::vector<mtest::P> first, second;
  bool in_second = false;
  for (std::size_t i = 0; i < p.size(); ++i) {
    if (i > 0 && p[i].k == 12) in_second = true;
    (in_second ? second : first).push_back(p[i]);
  }
  EXPECT_GT(region_area(first), 0);
  EXPECT_LT(region_area(second), 0);
}

TEST(BeHiddenLine, FailureLeavesTheGlyphAsItWas) {
  // Far more QK points than the engine's 10000: the glyph stays as it was.
  QKCharData g;
  List l;
  for (int i = 0; i < 900; ++i) be_shapes::append(l, be_shapes::circle(float(i % 30) * 700, float(i / 30) * 700, 400));
  mtest::make(g, to_points(l));
  auto before = mtest::points(g);
  Mirvale_HiddenLine(&g, 3, nullptr);
  auto after = mtest::points(g);
  ASSERT_EQ(after.size(), before.size());
  for (std::size_t i = 0; i < before.size(); ++i) {
    EXPECT_EQ(after[i].k, before[i].k);
    EXPECT_EQ(after[i].x, before[i].x);
    EXPECT_EQ(after[i].y, before[i].y);
  }
}

TEST(BeHiddenLine, MoreContoursThanTheHeaderAreaHoldsAreRefused) {
  // 1001 contours do not fit the 6002-word header area of the operation.
  QKCharData g;
  List l;
  for (int i = 0; i < 1001; ++i)
    be_shapes::append(l, be_shapes::rect(float(i % 40) * 30, float(i / 40) * 30,
                                         float(i % 40) * 30 + 20, float(i / 40) * 30 + 20));
  be_shapes::append(l, be_shapes::rect(5, 5, 50, 50));
  mtest::make(g, to_points(l));
  auto before = mtest::points(g);
  Mirvale_HiddenLine(&g, 3, nullptr);
  auto after = mtest::points(g);
  ASSERT_EQ(after.size(), before.size());
  for (std::size_t i = 0; i < before.size(); ++i) EXPECT_EQ(after[i].x, before[i].x);
}
