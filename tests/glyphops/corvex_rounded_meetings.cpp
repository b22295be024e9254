// The mend of BE outlines whose points, rounded to whole units, carry a section onto or
// across another one: single points nudged back by a unit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <vector>

#include "contour_to_bezier.h"

namespace {

struct Outline {
  std::vector<short> k;
  std::vector<float> x, y, ex, ey;  // rounded and exact places
  void add(short kind, float px, float py) { add(kind, px, py, px, py); }
  void add(short kind, float px, float py, float exact_x, float exact_y) {
    k.push_back(kind);
    x.push_back(px);
    y.push_back(py);
    ex.push_back(exact_x);
    ey.push_back(exact_y);
  }
  int n() const { return int(k.size()); }
  bool mend() {
    return mend_rounded_meetings_(n(), k.data(), x.data(), y.data(), ex.data(), ey.data());
  }
};

double side(double ax, double ay, double bx, double by, double px, double py) {
  return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
}

void add_square(Outline& o, float x0, float y0, float x1, float y1) {
  o.add(12, x0, y0);
  o.add(13, x1, y0);
  o.add(13, x1, y1);
  o.add(13, x0, y1);
  o.add(13, x0, y0);
}

}  // namespace

// A mitred tip between two straight sections, rounded 0.6 of a unit across the straight
// edge that closes the contour (the sliver of Liberation Serif's uni04C4 thinned by
// 15/1000 em, on the 15000 body): the tip alone moves, by a unit at most in each
// direction, back to the side of the edge where it belongs.
TEST(RoundedMeetings, TipRoundedAcrossAnEdgeMovesBack) {
  Outline o;
  o.add(12, 2669, 3284, 2668.621f, 3284.463f);
  o.add(13, 3586, 3593, 3586.345f, 3593.101f);
  o.add(13, 2717, 3338, 2717.351f, 3338.127f);  // the tip
  o.add(13, 3949, 4538, 3948.512f, 4537.772f);
  o.add(13, 5554, 6477, 5553.604f, 6476.900f);
  o.add(13, 2669, 3284, 2668.621f, 3284.463f);
  const std::vector<float> x0 = o.x, y0 = o.y;
  // As rounded, the tip lies across the line of the edge from the last point to the first.
  ASSERT_GT(side(2669, 3284, 5554, 6477, 2717, 3338), 0);
  ASSERT_LT(side(2669, 3284, 5554, 6477, 3949, 4538), 0);
  ASSERT_TRUE(o.mend());
  for (int i = 0; i < o.n(); ++i) {
    if (i == 2) continue;
    EXPECT_EQ(o.x[std::size_t(i)], x0[std::size_t(i)]) << i;
    EXPECT_EQ(o.y[std::size_t(i)], y0[std::size_t(i)]) << i;
  }
  EXPECT_LE(std::fabs(o.x[2] - x0[2]), 1);
  EXPECT_LE(std::fabs(o.y[2] - y0[2]), 1);
  EXPECT_LT(side(2669, 3284, 5554, 6477, o.x[2], o.y[2]), 0);
  EXPECT_FALSE(o.mend());  // nothing meets any more
}

// Outlines the mend leaves as they are: nothing meets (a square and a triangle a unit
// apart, a circle-like curve inside a square), what meets meets at the exact places too
// (a square drawn twice), or no nudge of a unit parts what meets (two squares
// overlapping by half, their exact places not known).
TEST(RoundedMeetings, OutlinesWithoutRoundingFaultsStay) {
  struct Case {
    const char* name;
    bool exact_known;
    Outline o;
  };
  std::vector<Case> cases(4);
  for (Case& c : cases) c.exact_known = &c != &cases[3];
  cases[0].name = "apart";
  add_square(cases[0].o, 0, 0, 100, 100);
  cases[0].o.add(12, 101, 50);
  cases[0].o.add(13, 150, 0);
  cases[0].o.add(13, 150, 100);
  cases[0].o.add(13, 101, 50);
  cases[1].name = "curve inside";
  add_square(cases[1].o, 0, 0, 100, 100);
  cases[1].o.add(12, 50, 10);
  cases[1].o.add(14, 95, 10);
  cases[1].o.add(14, 95, 90);
  cases[1].o.add(15, 50, 90);
  cases[1].o.add(14, 5, 90);
  cases[1].o.add(14, 5, 10);
  cases[1].o.add(15, 50, 10);
  cases[2].name = "drawn twice";
  add_square(cases[2].o, 0, 0, 100, 100);
  add_square(cases[2].o, 0, 0, 100, 100);
  cases[3].name = "overlapping";
  add_square(cases[3].o, 0, 0, 100, 100);
  add_square(cases[3].o, 50, 50, 150, 150);
  for (Case& c : cases) {
    const std::vector<float> x0 = c.o.x, y0 = c.o.y;
    Outline& o = c.o;
    const bool moved = c.exact_known ? o.mend()
                                     : mend_rounded_meetings_(o.n(), o.k.data(), o.x.data(),
                                                              o.y.data(), nullptr, nullptr);
    EXPECT_FALSE(moved) << c.name;
    EXPECT_EQ(o.x, x0) << c.name;
    EXPECT_EQ(o.y, y0) << c.name;
  }
}

// A corner of one contour rounded onto the edge of another (0.3 of a unit away as exact),
// the corner being the contour's start: it moves a unit off the edge, its closing copy
// with it, and the square stays.
TEST(RoundedMeetings, CornerOnAnotherContourMovesOffIt) {
  Outline o;
  add_square(o, 0, 0, 100, 100);
  o.add(12, 100, 50, 100.3f, 50);
  o.add(13, 150, 0);
  o.add(13, 150, 100);
  o.add(13, 100, 50, 100.3f, 50);
  ASSERT_TRUE(o.mend());
  const std::vector<float> square_x = {0, 100, 100, 0, 0}, square_y = {0, 0, 100, 100, 0};
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(o.x[i], square_x[i]);
    EXPECT_EQ(o.y[i], square_y[i]);
  }
  for (std::size_t i : {std::size_t(5), std::size_t(8)}) {
    EXPECT_EQ(o.x[i], 101) << i;
    EXPECT_EQ(o.y[i], 50) << i;
  }
}

// A curve whose controls, rounded, make it bulge 0.25 of a unit across a square's edge
// (0.05 clear of it as exact): one point of the two (a control, or a corner of the edge)
// moves by a unit at most, and every point of the flattened curve lies clear of the edge
// then.
TEST(RoundedMeetings, CurveRoundedOverAnEdgeIsPulledBack) {
  Outline o;
  add_square(o, 0, 0, 100, 100);
  o.add(12, 150, 0);
  o.add(14, 83, 0, 83.4f, 0);
  o.add(14, 83, 100, 83.4f, 100);
  o.add(15, 150, 100);
  o.add(13, 150, 0);
  const std::vector<float> x0 = o.x, y0 = o.y;
  ASSERT_TRUE(o.mend());
  int moved = 0;
  for (std::size_t i = 0; i < x0.size(); ++i) {
    if (o.x[i] == x0[i] && o.y[i] == y0[i]) continue;
    ++moved;
    EXPECT_LE(std::fabs(o.x[i] - x0[i]), 1) << i;
    EXPECT_LE(std::fabs(o.y[i] - y0[i]), 1) << i;
  }
  EXPECT_LE(moved, 2);  // a square's start moves with its closing point
  for (int s = 0; s <= 32; ++s) {
    const double t = s / 32.0, u = 1 - t;
    const double cx = u * u * u * 150 + 3 * u * u * t * o.x[6] + 3 * u * t * t * o.x[7] +
                      t * t * t * 150;
    const double cy = u * u * u * 0 + 3 * u * u * t * o.y[6] + 3 * u * t * t * o.y[7] +
                      t * t * t * 100;
    EXPECT_LT(side(o.x[1], o.y[1], o.x[2], o.y[2], cx, cy), 0) << t;
  }
}
