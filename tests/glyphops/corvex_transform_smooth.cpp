// Smooth shift of the selected points.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "corvex_glyphs.h"
#include "corvex_transform.h"

using corvex_test::HeadersMatchPoints;
using corvex_test::Points;
using corvex_test::TestGlyph;

namespace {

// Contour 0: corner 1, curve points 2 .. 4 rising in x and y to tangent point 5, then
// corners back; contour 1: a square that must stay.
Points rising_run() {
  Points p;
  p.add(12, 0, 0);
  p.add(13, 100, 0);
  p.add(14, 200, 40);
  p.add(14, 300, 100);
  p.add(14, 380, 200);
  p.add(15, 400, 400);
  p.add(13, 0, 400);
  p.add(13, 0, 0);
  p.square(1000, 0, 100);
  return p;
}

TEST(SmoothShift, CornerBetweenCornersMovesAlone) {
  Points p;
  p.polygon({{0, 0}, {100, 0}, {100, 100}, {0, 100}});
  TestGlyph t(p);
  t.select({0, 0, 1, 0, 0});
  Corvex_ShiftSelectedSmooth(&t.g, 7, -3);
  const Points q = t.points();
  EXPECT_EQ(q.X(3), 107);
  EXPECT_EQ(q.Y(3), 97);
  for (int i : {1, 2, 4, 5}) EXPECT_EQ(q.X(i), p.X(i));
}

TEST(SmoothShift, CurveRunScalesAboutTheTangentPoint) {
  TestGlyph t(rising_run());
  std::vector<int> s(13, 0);
  s[1] = 1;
  t.select(s);
  Corvex_ShiftSelectedSmooth(&t.g, -100, 0);  // point 1 to (0, 0): anchor (400, 400)
  const Points q = t.points();
  EXPECT_EQ(q.X(2), 0);
  // fx = (400 - 0) / (400 - 100) = 4/3, fy = 1.
  EXPECT_EQ(q.X(3), std::round(400 + (200 - 400) * 4.0 / 3));
  EXPECT_EQ(q.X(5), std::round(400 + (380 - 400) * 4.0 / 3));
  EXPECT_EQ(q.Y(4), 100);
  EXPECT_EQ(q.X(6), 400);  // the anchor stays
  for (int i = 9; i <= 13; ++i) EXPECT_EQ(q.X(i), rising_run().X(i));
  EXPECT_TRUE(HeadersMatchPoints(t));
}

TEST(SmoothShift, RunEndsBeforeATurn) {
  Points p;
  p.add(12, 0, 0);
  p.add(13, 100, 0);
  p.add(14, 200, 50);
  p.add(14, 300, 80);
  p.add(14, 400, 60);  // y turns: the anchor is point 4 (300, 80)
  p.add(13, 500, 0);
  p.add(13, 500, -100);
  p.add(13, 0, 0);
  TestGlyph t(p);
  t.select({0, 1, 0, 0, 0, 0, 0, 0});
  Corvex_ShiftSelectedSmooth(&t.g, 0, -80);
  const Points q = t.points();
  EXPECT_EQ(q.Y(2), -80);
  EXPECT_EQ(q.X(3), 200);
  EXPECT_EQ(q.Y(3), std::round(80 + (50 - 80) * (160.0 / 80)));
  EXPECT_EQ(q.Y(4), 80);
  EXPECT_EQ(q.Y(5), 60);
}

TEST(SmoothShift, LevelAnchorIsNotRefitted) {
  int first = 1, last = 5, lo = 0, hi = 0;
  short k[] = {12, 14, 13, 13, 13};
  float x[] = {0, 50, 100, 100, 0}, y[] = {0, 10, 0, 100, 0};
  // the run 1 -> 2 -> 3 turns in y at 2: the anchor is point 2 itself, nothing refitted
  smooth_point_shift_(k, x, y, first, last, 5.0f, 5.0f, 1, lo, hi);
  EXPECT_EQ(x[1], 50);
  EXPECT_EQ(x[0], 5);
  EXPECT_EQ(x[4], 5);  // the closing point follows the start point
}

TEST(SmoothShift, StartPointMovesWithItsDuplicateBothSidesRefitted) {
  Points p;
  p.add(12, 0, 0);
  p.add(14, 100, 50);
  p.add(15, 200, 200);
  p.add(13, -200, 200);
  p.add(14, -100, 50);
  p.add(13, 0, 0);
  TestGlyph t(p);
  t.select({1, 0, 0, 0, 0, 1});
  Corvex_ShiftSelectedSmooth(&t.g, 0, -100);
  const Points q = t.points();
  EXPECT_EQ(q.Y(1), -100);
  EXPECT_EQ(q.Y(6), -100);
  EXPECT_EQ(q.Y(2), std::round(200 + (50 - 200) * 300.0 / 200));
  EXPECT_EQ(q.Y(5), std::round(200 + (50 - 200) * 300.0 / 200));
  EXPECT_EQ(t.selection(), (std::vector<int>{1, 0, 0, 0, 0, 1}));
}

TEST(SmoothShift, CarriedPointIsDeselectedNotShiftedTwice) {
  TestGlyph t(rising_run());
  std::vector<int> s(13, 0);
  s[1] = 1;
  s[3] = 1;  // inside the run refitted for point 1
  t.select(s);
  Corvex_ShiftSelectedSmooth(&t.g, -100, 0);
  const Points q = t.points();
  EXPECT_EQ(q.X(4), std::round(400 + (300 - 400) * 4.0 / 3));
  EXPECT_EQ(t.selection()[3], 0);
  EXPECT_EQ(t.selection()[1], 1);
}

// Property: a monotonic curve run stays monotonic (or reverses as a whole) whatever
// the shift, and the other contour is untouched.
TEST(SmoothShift, MonotonicRunsStayMonotonic) {
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> d(-300, 300), step(5, 80);
  for (int round = 0; round < 300; ++round) {
    Points p;
    p.add(12, 0, 0);
    float px = 0, py = 0;
    p.add(13, px, py);
    for (int i = 0; i < 4; ++i) {
      px += step(rng), py += step(rng);
      p.add(i < 3 ? 14 : 15, px, py);
    }
    p.add(13, -50, py);
    p.add(13, 0, 0);
    p.square(2000, 2000, 50);
    TestGlyph t(p);
    std::vector<int> s(p.n(), 0);
    s[1] = 1;
    t.select(s);
    const int dx = d(rng), dy = d(rng);
    Corvex_ShiftSelectedSmooth(&t.g, dx, dy);
    const Points q = t.points();
    auto monotonic = [&](const std::vector<float>& v) {
      bool up = true, down = true;
      for (int i = 2; i < 6; ++i) {
        up = up && v[i] >= v[i - 1];
        down = down && v[i] <= v[i - 1];
      }
      return up || down;
    };
    EXPECT_TRUE(monotonic(q.x)) << round;
    EXPECT_TRUE(monotonic(q.y)) << round;
    EXPECT_EQ(q.X(2), p.X(2) + dx);
    EXPECT_EQ(q.Y(6), p.Y(6));  // the anchor
    for (int i = 9; i <= p.n(); ++i) {
      EXPECT_EQ(q.X(i), p.X(i));
      EXPECT_EQ(q.Y(i), p.Y(i));
    }
  }
}

}  // namespace
