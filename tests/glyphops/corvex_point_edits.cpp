// Point and contour edits.
#include <gtest/gtest.h>

#include <vector>

#include "corvex_glyphs.h"
#include "corvex_point_edits.h"
#include "corvex_selection.h"

using corvex_test::HeadersMatchPoints;
using corvex_test::Points;
using corvex_test::TestGlyph;

namespace {

// One contour 0 .. 5 (closing point 5) with distinct kinds.
Points hexagon() {
  Points p;
  p.add(12, 0, 0);
  p.add(15, 100, 0);
  p.add(14, 150, 80);
  p.add(13, 100, 160);
  p.add(15, 0, 160);
  p.add(13, 0, 0);
  return p;
}

TEST(SetStartPoint, RotatesTheContour) {
  TestGlyph t(hexagon());
  const auto area_before = t.area();
  t.select({1, 0, 0, 0, 0, 0});
  Corvex_SetStartPoint(&t.g, 2);
  Points p = t.points();
  EXPECT_EQ(p.x, (std::vector<float>{150, 100, 0, 0, 100, 150}));
  EXPECT_EQ(p.y, (std::vector<float>{80, 160, 160, 0, 0, 80}));
  // Point 2 is the start; the old start takes the real kind from the old closing point;
  // the closing point has the old kind of point 2.
  EXPECT_EQ(p.k, (std::vector<short>{12, 13, 15, 13, 15, 14}));
  EXPECT_EQ(t.area(), area_before);
  EXPECT_EQ(t.selection(), (std::vector<int>{1, 0, 0, 0, 0, 0}));  // flags keep their indices
  EXPECT_TRUE(HeadersMatchPoints(t));
}

TEST(SetStartPoint, OnStartClosingOrNoPointChangesNothing) {
  for (int point : {0, 5, 6, -1}) {
    TestGlyph t(hexagon());
    Corvex_SetStartPoint(&t.g, point);
    const Points p = t.points(), h = hexagon();
    EXPECT_EQ(p.k, h.k) << point;
    EXPECT_EQ(p.x, h.x) << point;
    EXPECT_EQ(p.y, h.y) << point;
  }
}

TEST(ToggolPoint, CyclesKinds) {
  TestGlyph t(hexagon());
  std::vector<short> seen;
  for (int i = 0; i < 3; ++i) {
    Corvex_ToggolPoint(&t.g, 3);
    seen.push_back(t.points().K(4));
  }
  EXPECT_EQ(seen, (std::vector<short>{15, 14, 13}));
  Corvex_ToggolPoint(&t.g, 0);  // the start point acts on the closing point
  EXPECT_EQ(t.points().K(1), 12);
  EXPECT_EQ(t.points().K(6), 15);
  Corvex_ToggolPoint(&t.g, 6);
  Corvex_ToggolPoint(&t.g, -1);
  EXPECT_EQ(t.points().k, (std::vector<short>{12, 15, 14, 13, 15, 15}));
  // A one-point contour: the start point is its own closing point.
  Points one;
  one.add(12, 1, 1);
  TestGlyph u(one);
  Corvex_ToggolPoint(&u.g, 0);
  EXPECT_EQ(u.points().K(1), 12);
}

Points three_squares() {
  Points p;
  p.square(0, 0, 100);
  p.square(200, 0, 100);
  p.square(400, 0, 100);
  return p;
}

TEST(DeleteSelected, WholeMiddleContourKeepsTheOtherColours) {
  TestGlyph t(three_squares(), {7, 8, 9});
  std::vector<int> s(15, 0);
  for (int i = 5; i < 10; ++i) s[i] = 1;
  t.select(s);
  Corvex_DeleteQKSelPoints(&t.g);
  EXPECT_EQ(t.g.PointCount(), 10);
  EXPECT_EQ(t.g.m_nContours, 2);
  EXPECT_EQ(t.word(0, 4), 7);
  EXPECT_EQ(t.word(1, 4), 9);
  EXPECT_EQ(t.points().X(6), 400);
  EXPECT_EQ(t.selection(), std::vector<int>(10, 0));
  EXPECT_TRUE(HeadersMatchPoints(t));
}

TEST(DeleteSelected, StartPointGoesWithItsClosingPoint) {
  Points p;
  p.add(12, 50, 0);
  p.add(13, 100, 0);
  p.add(13, 100, 100);
  p.add(13, 0, 100);
  p.add(13, 0, 0);
  p.add(13, 50, 0);
  TestGlyph t(p);
  t.select({1, 0, 0, 0, 0, 0});
  Corvex_DeleteQKSelPoints(&t.g);
  const Points q = t.points();
  ASSERT_EQ(q.n(), 5);
  EXPECT_EQ(q.k, (std::vector<short>{12, 13, 13, 13, 13}));
  EXPECT_EQ(q.X(1), 100);  // the first remaining point starts the contour ...
  EXPECT_EQ(q.Y(1), 0);
  EXPECT_EQ(q.X(5), 100);  // ... and a copy of it closes it
  EXPECT_TRUE(HeadersMatchPoints(t));
}

TEST(DeleteSelected, NothingSelectedStillSettlesStartPoints) {
  Points p;
  p.add(12, 70, 70);
  p.add(14, 0, 100);
  p.add(14, -70, 70);
  p.add(14, -100, 0);
  p.add(14, -70, -70);
  p.add(14, 0, -100);
  p.add(14, 70, -70);
  p.add(14, 100, 0);
  p.add(14, 70, 70);
  TestGlyph t(p);
  std::vector<int> odd(9, 0);
  odd[3] = 5;  // not 1: not selected, but cleared
  t.select(odd);
  Corvex_DeleteQKSelPoints(&t.g);
  EXPECT_EQ(t.g.PointCount(), 9);
  EXPECT_EQ(t.points().X(1), 0);
  EXPECT_EQ(t.points().Y(1), 100);
  EXPECT_EQ(t.selection(), std::vector<int>(9, 0));
  EXPECT_TRUE(HeadersMatchPoints(t));
}

TEST(DeleteSelected, EverythingLeavesAnEmptyGlyph) {
  TestGlyph t(three_squares());
  Corvex_SelectAllPoints(&t.g);
  Corvex_DeleteQKSelPoints(&t.g);
  EXPECT_EQ(t.g.PointCount(), 0);
  EXPECT_EQ(t.g.m_nContours, 0);
  EXPECT_EQ(t.g.AreaLength(), 2);
}

TEST(AddContour, AppendsAndRefusesBrokenContours) {
  TestGlyph t(three_squares(), {7, 8, 9});
  Points add;
  add.square(1000, 0, 50, true);
  Corvex_AddContour(&t.g, add.k.data(), add.x.data(), add.y.data(), add.n());
  EXPECT_EQ(t.g.PointCount(), 20);
  EXPECT_EQ(t.g.m_nContours, 4);
  EXPECT_EQ(t.word(3, 4), 0);  // the new contour's colour from the zero-filled spare room
  EXPECT_EQ(t.word(2, 4), 9);
  EXPECT_EQ(t.word(3, 2), -1);
  EXPECT_EQ(t.g.m_header[13], 1050);
  EXPECT_TRUE(HeadersMatchPoints(t));
  // Two start points, no start point first, or nothing at all: no change.
  Points two;
  two.square(0, 500, 10);
  two.square(0, 600, 10);
  Corvex_AddContour(&t.g, two.k.data(), two.x.data(), two.y.data(), two.n());
  Points bad = add;
  bad.k[0] = 13;
  Corvex_AddContour(&t.g, bad.k.data(), bad.x.data(), bad.y.data(), bad.n());
  Corvex_AddContour(&t.g, add.k.data(), add.x.data(), add.y.data(), 0);
  EXPECT_EQ(t.g.PointCount(), 20);
  EXPECT_EQ(t.g.m_nContours, 4);
  EXPECT_TRUE(HeadersMatchPoints(t));
  // Into an empty glyph; coordinates are rounded by the guard.
  TestGlyph e(Points{});
  Points r;
  r.polygon({{0.4f, 0}, {100.6f, 0}, {100, 100}});
  Corvex_AddContour(&e.g, r.k.data(), r.x.data(), r.y.data(), r.n());
  EXPECT_EQ(e.g.PointCount(), 4);
  EXPECT_EQ(e.points().X(2), 101);
  EXPECT_EQ(e.points().X(1), 0);
}

TEST(GetSetPoint, RawValues) {
  TestGlyph t(hexagon());
  float x = -1, y = -1;
  short k = -1;
  Corvex_GetQKPoint(&t.g, &x, &y, &k, 2);
  EXPECT_EQ(x, 150);
  EXPECT_EQ(y, 80);
  EXPECT_EQ(k, 14);
  float nx = 3.25f, ny = -7.5f;
  short nk = 13;
  Corvex_SetQKPoint(&t.g, &nx, &ny, &nk, 2);
  Corvex_GetQKPoint(&t.g, &x, &y, &k, 2);
  EXPECT_EQ(x, 3.25f);  // no rounding
  EXPECT_EQ(y, -7.5f);
  EXPECT_EQ(k, 13);
  EXPECT_EQ(t.g.m_header[12], 0);  // no extents recomputed
  EXPECT_EQ(t.g.m_header[13], 150);
  x = 99;
  Corvex_GetQKPoint(&t.g, &x, &y, &k, 6);
  EXPECT_EQ(x, 99);
  Corvex_SetQKPoint(&t.g, &nx, &ny, &nk, -1);
  EXPECT_EQ(t.points().n(), 6);
}

TEST(InsertPoints, AtFourMovesTheRestUpWithTheirFlags) {
  Points p;
  p.polygon({{0, 0}, {100, 0}, {200, 0}, {300, 0}, {300, 100}, {200, 100}, {100, 100}, {50, 100}, {0, 100}});
  ASSERT_EQ(p.n(), 10);
  TestGlyph t(p, {5});
  std::vector<int> s(10, 0);
  s[4] = 1;
  t.select(s);
  short k[3] = {13, 14, 15};
  float x[3] = {310, 320, 330}, y[3] = {10, 20, 30};
  Corvex_InsertPoints(&t.g, k, x, y, 4, 3);
  const Points q = t.points();
  ASSERT_EQ(q.n(), 13);
  EXPECT_EQ(q.X(5), 310);
  EXPECT_EQ(q.X(6), 320);
  EXPECT_EQ(q.X(7), 330);
  EXPECT_EQ(q.K(6), 14);
  EXPECT_EQ(q.X(8), 300);  // the old point 4 is now at index 7 ...
  EXPECT_EQ(q.Y(8), 100);
  const auto sel = t.selection();
  EXPECT_EQ(sel[7], 1);  // ... with its flag
  EXPECT_EQ(sel[4] + sel[5] + sel[6], 0);
  EXPECT_EQ(t.word(0, 5), 13);
  EXPECT_EQ(t.word(0, 4), 5);
  EXPECT_TRUE(HeadersMatchPoints(t));
}

TEST(InsertPoints, RefusedInputsChangeNothing) {
  TestGlyph t(hexagon());
  short k[2] = {13, 12};
  float x[2] = {1, 2}, y[2] = {1, 2};
  Corvex_InsertPoints(&t.g, k, x, y, 2, 2);   // a start point among them
  Corvex_InsertPoints(&t.g, k, x, y, 7, 1);   // beyond the glyph
  Corvex_InsertPoints(&t.g, k, x, y, -1, 1);
  Corvex_InsertPoints(&t.g, k, x, y, 2, 0);
  EXPECT_EQ(t.g.PointCount(), 6);
  EXPECT_EQ(t.points().x, hexagon().x);
  Corvex_InsertPoints(&t.g, k, x, y, 6, 1);  // at the end: joins the last contour
  EXPECT_EQ(t.g.PointCount(), 7);
  EXPECT_TRUE(HeadersMatchPoints(t));
}

TEST(ChangeSense, ReversesAndTwiceRestores) {
  Points p = three_squares();
  TestGlyph t(p, {1, 2, 3});
  Corvex_ChangeSenseOfRotation(&t.g, 1);
  const Points q = t.points();
  EXPECT_EQ(q.X(6), 200);  // starts at the same place
  EXPECT_EQ(q.Y(6), 0);
  EXPECT_EQ(q.X(7), 200);  // and runs the other way
  EXPECT_EQ(q.Y(7), 100);
  EXPECT_EQ(t.word(1, 2), -1);
  EXPECT_EQ(t.word(1, 4), 2);
  EXPECT_TRUE(HeadersMatchPoints(t));
  Corvex_ChangeSenseOfRotation(&t.g, 1);
  EXPECT_EQ(t.points().x, p.x);
  EXPECT_EQ(t.points().y, p.y);
  EXPECT_EQ(t.points().k, p.k);
  EXPECT_EQ(t.word(1, 2), 1);
  Corvex_ChangeSenseOfRotation(&t.g, 3);
  Corvex_ChangeSenseOfRotation(&t.g, -1);
  EXPECT_EQ(t.points().x, p.x);
}

TEST(NestedCalls, SelectionInsideAnExportSeesTheSameArrays) {
  // Corvex_SelectPoint calls itself for the partner point while it holds its lock.
  TestGlyph t(hexagon());
  EXPECT_EQ(Corvex_SelectPoint(&t.g, 0), 1);
  EXPECT_EQ(t.selection(), (std::vector<int>{1, 0, 0, 0, 0, 1}));
  // The shared pointers still hold what the last export locked.
  float x, y;
  short k;
  Corvex_GetQKPoint(&t.g, &x, &y, &k, 0);
  HandleClass hx(t.g.m_hX, 1);
  EXPECT_EQ(pfx, static_cast<float*>(hx.Lock()));
}

}  // namespace

#include <random>

#include "corvex_edit_properties.h"

namespace {

// A star-shaped contour about (cx, cy) with radii in [r0, r1] (integer coordinates).
void star(Points& p, std::mt19937& rnd, float cx, float cy, float r0, float r1, int corners) {
  std::uniform_real_distribution<double> radius(r0, r1);
  std::uniform_int_distribution<int> kind(13, 15);
  const short start_kind = static_cast<short>(kind(rnd));
  p.add(12, cx + std::round(static_cast<float>(radius(rnd))), cy);
  const float sx = p.x.back(), sy = p.y.back();
  for (int k = 1; k < corners; ++k) {
    const double a = 6.2831853 * k / corners;
    const double r = radius(rnd);
    p.add(static_cast<short>(kind(rnd)), cx + static_cast<float>(std::round(r * std::cos(a))),
          cy + static_cast<float>(std::round(r * std::sin(a))));
  }
  p.add(start_kind, sx, sy);
}

TEST(EditProperties, RandomGlyphsKeepTheirHeaders) {
  std::mt19937 rnd(4711);
  for (int glyph = 0; glyph < 60; ++glyph) {
    Points p;
    const int outer = 1 + glyph % 3;
    for (int o = 0; o < outer; ++o) {
      const float cx = 3000.0f * o;
      star(p, rnd, cx, 0, 800, 1000, 6 + static_cast<int>(rnd() % 20));
      if (rnd() % 2) star(p, rnd, cx, 0, 100, 300, 4 + static_cast<int>(rnd() % 10));
    }
    std::vector<std::int16_t> colours;
    for (int c = 0; c < 6; ++c) colours.push_back(static_cast<std::int16_t>(rnd() % 50));
    TestGlyph t(p, colours);
    ASSERT_TRUE(HeadersMatchPoints(t));
    if (!corvex_test::run_edit_properties(t, rnd, 40, "random glyph " + std::to_string(glyph)))
      break;
  }
}

}  // namespace

#include "corvex_find.h"

namespace {

TEST(InsertPoints, AtTheIndexTheOutlineSearchGives) {
  Points p;
  p.polygon({{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}});
  TestGlyph t(p);
  int c = 0, pt = 0;
  Corvex_FindQKPointFromContour(&t.g, 1010, 400, &c, &pt);  // near the right edge
  ASSERT_EQ(pt, 2);
  short k = 13;
  float x = 1000, y = 400;
  Corvex_InsertPoints(&t.g, &k, &x, &y, pt, 1);
  const Points q = t.points();
  EXPECT_EQ(q.Y(2), 0);     // (1000, 0)
  EXPECT_EQ(q.Y(3), 400);   // the new point on the segment
  EXPECT_EQ(q.Y(4), 1000);  // (1000, 1000)
  EXPECT_TRUE(HeadersMatchPoints(t));
}

}  // namespace
