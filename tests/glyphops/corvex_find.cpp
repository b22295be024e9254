// Finding points and hit tests.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <vector>

#include "corvex_find.h"
#include "corvex_glyphs.h"

using corvex_test::Points;
using corvex_test::TestGlyph;

namespace {

// Two squares: contour 1 points 1 .. 5 at (0,0) size 100; contour 2 points 6 .. 10 at
// (200, 0) size 100 (numbers from 1).
Points two_squares() {
  Points p;
  p.square(0, 0, 100);
  p.square(200, 0, 100);
  return p;
}

TEST(FindQKPoint, NearestPointAndTies) {
  TestGlyph t(two_squares());
  int c = -1, pt = -1;
  Corvex_FindQKPoint(&t.g, 90, 95, &c, &pt);
  EXPECT_EQ(c, 1);
  EXPECT_EQ(pt, 3);
  // Exactly on the start point: the start point, not its closing copy.
  Corvex_FindQKPoint(&t.g, 0, 0, &c, &pt);
  EXPECT_EQ(c, 1);
  EXPECT_EQ(pt, 1);
  // Halfway between (100, 0) of contour 1 and (200, 0) of contour 2: the later contour.
  Corvex_FindQKPoint(&t.g, 150, 0, &c, &pt);
  EXPECT_EQ(c, 2);
  EXPECT_EQ(pt, 6);
  // Nothing within 4.0e7 units.
  Corvex_FindQKPoint(&t.g, 3.0e7f, 3.0e7f, &c, &pt);
  EXPECT_EQ(c, 0);
  EXPECT_EQ(pt, 0);
  TestGlyph empty(Points{});
  c = pt = 9;
  Corvex_FindQKPoint(&empty.g, 0, 0, &c, &pt);
  EXPECT_EQ(c, 0);
  EXPECT_EQ(pt, 0);
}

TEST(FindQKPointFromContour, SegmentsAndFallback) {
  Points p;
  p.polygon({{0, 0}, {1000, 0}, {1000, 100}, {0, 100}});
  p.square(2000, 0, 100);
  TestGlyph t(p);
  int c = -1, pt = -1;
  Corvex_FindQKPointFromContour(&t.g, 500, 10, &c, &pt);  // middle of the long bottom segment
  EXPECT_EQ(c, 1);
  EXPECT_EQ(pt, 1);
  Corvex_FindQKPointFromContour(&t.g, 990, 60, &c, &pt);  // right edge: segment from point 2
  EXPECT_EQ(c, 1);
  EXPECT_EQ(pt, 2);
  Corvex_FindQKPointFromContour(&t.g, 500, 95, &c, &pt);  // top edge from point 3
  EXPECT_EQ(pt, 3);
  // Beyond a segment's end (projection outside every segment): the nearest point.
  Corvex_FindQKPointFromContour(&t.g, 1050, 150, &c, &pt);
  EXPECT_EQ(c, 1);
  EXPECT_EQ(pt, 3);
  Corvex_FindQKPointFromContour(&t.g, 2050, -5, &c, &pt);
  EXPECT_EQ(c, 2);
  EXPECT_EQ(pt, 6);
  // Two contours at the same distance: the earlier one.
  Points q;
  q.square(0, 0, 100);
  q.square(0, 200, 100);
  TestGlyph u(q);
  Corvex_FindQKPointFromContour(&u.g, 50, 150, &c, &pt);
  EXPECT_EQ(c, 1);
  EXPECT_EQ(pt, 3);
  TestGlyph empty(Points{});
  Corvex_FindQKPointFromContour(&empty.g, 0, 0, &c, &pt);
  EXPECT_EQ(c, 0);
  EXPECT_EQ(pt, 0);
}

TEST(FindQKPointFromContour, CurveSectionsUseTheirChords) {
  Points p;
  p.add(12, 0, 0);
  p.add(14, 500, 200);
  p.add(13, 1000, 0);
  p.add(13, 500, -300);
  p.add(13, 0, 0);
  TestGlyph t(p);
  int c, pt;
  Corvex_FindQKPointFromContour(&t.g, 250, 110, &c, &pt);
  EXPECT_EQ(c, 1);
  EXPECT_EQ(pt, 1);
  Corvex_FindQKPointFromContour(&t.g, 760, 90, &c, &pt);
  EXPECT_EQ(pt, 2);
}

TEST(IsClickOnPoint, ToleranceTiesAndClosingPoints) {
  TestGlyph t(two_squares());
  float tol = 5;
  int c = -1, pt = -1;
  EXPECT_EQ(Corvex_IsClickOnPoint(&tol, &t.g, 103, 104, &c, &pt), 1);
  EXPECT_EQ(c, 0);
  EXPECT_EQ(pt, 2);
  EXPECT_EQ(Corvex_IsClickOnPoint(&tol, &t.g, 104, 104, &c, &pt), 0);  // sqrt(32) > 5
  EXPECT_EQ(pt, 2);                                                   // the nearest still told
  // A tie between (100, 0) and (200, 0): the later point.
  EXPECT_EQ(Corvex_IsClickOnPoint(&tol, &t.g, 150, 0, &c, &pt), 0);
  EXPECT_EQ(c, 1);
  EXPECT_EQ(pt, 5);
  // On a start point: the start point (its closing point is no candidate).
  EXPECT_EQ(Corvex_IsClickOnPoint(&tol, &t.g, 200, 0, &c, &pt), 1);
  EXPECT_EQ(pt, 5);
  TestGlyph empty(Points{});
  c = pt = 77;
  EXPECT_EQ(Corvex_IsClickOnPoint(&tol, &empty.g, 0, 0, &c, &pt), 0);
  EXPECT_EQ(c, 77);
  EXPECT_EQ(pt, 77);
}

TEST(IsClickOnPointDP, DeviceUnits) {
  Points p;
  p.add(12, 3, 4);
  p.add(13, 50, 4);
  p.add(13, 50, 50);
  p.add(13, 3, 4);
  TestGlyph t(p);
  int c = -1, pt = -1;
  // (3, 4) maps to (16, 492) with scale 2 and offsets 10 and 500.
  EXPECT_EQ(Corvex_IsClickOnPointDP(nullptr, &t.g, 19, 492, &c, &pt, 2, 10, 500), 1);  // d2 = 9
  EXPECT_EQ(c, 0);
  EXPECT_EQ(pt, 0);
  c = pt = -1;
  EXPECT_EQ(Corvex_IsClickOnPointDP(nullptr, &t.g, 15, 497, &c, &pt, 2, 10, 500), 0);  // d2 = 26
  EXPECT_EQ(pt, 0);  // noted, since 26 < 100
  c = pt = -1;
  EXPECT_EQ(Corvex_IsClickOnPointDP(nullptr, &t.g, 40, 492, &c, &pt, 2, 10, 500), 0);
  EXPECT_EQ(pt, -1);  // nothing within 10 units: untouched
  // Two points at the same device distance: the earlier.
  Points q;
  q.add(12, 0, 0);
  q.add(13, 10, 0);
  q.add(13, 5, 50);
  q.add(13, 0, 0);
  TestGlyph u(q);
  EXPECT_EQ(Corvex_IsClickOnPointDP(nullptr, &u.g, 5, 0, &c, &pt, 1, 0, 0), 0);
  EXPECT_EQ(pt, 0);
}

TEST(IsClickOnLSBRSB, Edges) {
  TestGlyph t(two_squares());
  t.g.m_lLeftEdge = -40;
  t.g.m_lRightEdge = 600;
  float tol = 2;
  int which = 0;
  EXPECT_EQ(Corvex_IsClickOnLSBRSB(&tol, -38, 0, &t.g, &which), 1);
  EXPECT_EQ(which, 1);
  which = 0;
  EXPECT_EQ(Corvex_IsClickOnLSBRSB(&tol, -37.5f, 0, &t.g, &which), 0);
  EXPECT_EQ(which, 0);
  EXPECT_EQ(Corvex_IsClickOnLSBRSB(&tol, 601, 0, &t.g, &which), 1);
  EXPECT_EQ(which, 2);
}

TEST(FindBeginEndOfCurve, RunsOfCurvePoints) {
  Points p;
  p.add(12, 0, 0);     // 1
  p.add(13, 100, 0);   // 2
  p.add(14, 150, 50);  // 3
  p.add(14, 150, 100); // 4
  p.add(15, 100, 150); // 5
  p.add(13, 0, 150);   // 6
  p.add(13, 0, 0);     // 7
  p.add(12, 500, 0);   // 8
  p.add(14, 600, 50);  // 9
  p.add(14, 500, 100); // 10
  p.add(14, 500, 0);   // 11
  TestGlyph t(p);
  struct Case {
    int point, begin, end;
  } cases[] = {{3, 2, 5}, {4, 2, 5}, {2, 1, 5}, {6, 5, 7}, {9, 8, 11}, {8, 8, 11}, {1, 1, 2},
               {7, 6, 7}, {0, 0, 0}, {12, 12, 12}};
  for (const auto& c : cases) {
    int b = -1, e = -1;
    Corvex_FindBeginEndOfCurve(&t.g, c.point, &b, &e);
    EXPECT_EQ(b, c.begin) << c.point;
    EXPECT_EQ(e, c.end) << c.point;
  }
}

TEST(Boxes, SelectionAndContour) {
  TestGlyph t(two_squares());
  float x0, x1, y0, y1;
  Corvex_FindSelectionXYMinMax(&t.g, &x0, &x1, &y0, &y1);
  EXPECT_GT(x0, x1);
  EXPECT_GT(y0, y1);
  std::vector<int> s(10, 0);
  s[6] = s[7] = 1;
  t.select(s);
  Corvex_FindSelectionXYMinMax(&t.g, &x0, &x1, &y0, &y1);
  EXPECT_EQ(x0, 300);
  EXPECT_EQ(x1, 300);
  EXPECT_EQ(y0, 0);
  EXPECT_EQ(y1, 100);
  Corvex_FindContourXYMinMax(&t.g, 1, &x0, &x1, &y0, &y1);
  EXPECT_EQ(x0, 200);
  EXPECT_EQ(x1, 300);
  Corvex_FindContourXYMinMax(&t.g, 2, &x0, &x1, &y0, &y1);
  EXPECT_EQ(x0, FLT_MAX);
  EXPECT_EQ(x1, -FLT_MAX);
  // Selected points below the baseline: a negative ymax.
  Points q;
  q.square(0, -300, 100);
  TestGlyph u(q);
  u.select({1, 1, 1, 1, 1});
  Corvex_FindSelectionXYMinMax(&u.g, &x0, &x1, &y0, &y1);
  EXPECT_EQ(y1, -200);
}

class SelfOverlap : public testing::Test {
 protected:
  ~SelfOverlap() override {
    FreeHandle(&xs);
    FreeHandle(&ys);
  }
  std::vector<std::pair<float, float>> run(const Points& p, int n) {
    TestGlyph t(p);
    int count = -1;
    Corvex_FindSelfOverlappedContour(&t.g, &xs, &ys, n, &count);
    std::vector<std::pair<float, float>> out;
    HandleClass hx(xs, 1), hy(ys, 1);
    const float* x = static_cast<float*>(hx.Lock());
    const float* y = static_cast<float*>(hy.Lock());
    for (int i = 0; i < count; ++i) out.push_back({x[i], y[i]});
    return out;
  }
  HGLOBAL xs = nullptr, ys = nullptr;
};

TEST_F(SelfOverlap, FigureEightHasOneSquareNone) {
  Points eight;
  eight.polygon({{0, 0}, {100, 100}, {100, 0}, {0, 100}});
  auto found = run(eight, eight.n());
  ASSERT_EQ(found.size(), 1u);
  EXPECT_NEAR(found[0].first, 50, 1e-3);
  EXPECT_NEAR(found[0].second, 50, 1e-3);
  Points square;
  square.square(0, 0, 100);
  EXPECT_TRUE(run(square, square.n()).empty());
  // The old lists are freed and replaced; a second contour adds its own crossing.
  Points two = eight;
  Points shifted;
  shifted.polygon({{1000, 0}, {1200, 200}, {1200, 0}, {1000, 200}});
  for (int i = 1; i <= shifted.n(); ++i) two.add(shifted.K(i), shifted.X(i), shifted.Y(i));
  found = run(two, two.n());
  ASSERT_EQ(found.size(), 2u);
  EXPECT_NEAR(found[1].first, 1100, 1e-3);
  // At most n points.
  EXPECT_EQ(run(two, 1).size(), 1u);
}

TEST_F(SelfOverlap, TooManyCrossingsGiveNone) {
  // A zigzag star crossing itself more than 50 times contributes nothing.
  Points p;
  const int spikes = 61;
  for (int i = 0; i < spikes; ++i) {
    const double a = 2 * 3.14159265358979 * (i * 30 % spikes) / spikes;
    const float x = static_cast<float>(std::round(1000 * std::cos(a)));
    const float y = static_cast<float>(std::round(1000 * std::sin(a)));
    p.add(i == 0 ? 12 : 13, x, y);
  }
  p.add(13, p.X(1), p.Y(1));
  EXPECT_TRUE(run(p, 1000).empty());
}

}  // namespace

#include <random>

#include "char_geometry.h"

namespace {

// The outline search reads only the chord data; they must be those of the full
// tangent pass at every point before a contour's last point.
TEST(FindQKPointFromContour, ChordDataEqualThoseOfTheTangentPass) {
  std::mt19937 rnd(99);
  for (int trial = 0; trial < 200; ++trial) {
    Points p;
    const int count = 4 + static_cast<int>(rnd() % 30);
    p.add(12, 0, 0);
    for (int i = 1; i < count; ++i)
      p.add(static_cast<short>(13 + rnd() % 3), static_cast<float>(rnd() % 2000),
            static_cast<float>(rnd() % 2000));
    p.add(static_cast<short>(13 + rnd() % 3), 0, 0);
    const int n = p.n();
    std::vector<float> tx(n), ty(n), g(n), cx(n), cy(n), cl(n), cx2(n), cy2(n), cl2(n);
    curve_tangents_(1, n, p.k.data(), p.x.data(), p.y.data(), tx.data(), ty.data(), g.data(),
                    cx.data(), cy.data(), cl.data());
    section_end_tangent_(1, n, 1, n, p.k.data(), p.x.data(), p.y.data(), cx2.data(), cy2.data(),
                         cl2.data());
    for (int i = 0; i < n - 1; ++i) {
      ASSERT_EQ(cx[i], cx2[i]) << trial << " " << i;
      ASSERT_EQ(cy[i], cy2[i]) << trial << " " << i;
      ASSERT_EQ(cl[i], cl2[i]) << trial << " " << i;
    }
  }
}

}  // namespace
