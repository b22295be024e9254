// Meeting points of segment pairs: line-line, line-arc and arc-arc, as tables of types,
// groups, codes and positions.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "hidden_line_pairs.h"

using namespace corvex_hl;

namespace {

// One input segment for the pair routines, straight or circular. The sign of r carries the
// direction of travel: positive runs counter-clockwise, negative clockwise. A line keeps its
// unused centre at (0, 0).
struct Seg {
  float x0, y0, x1, y1;
  float cx = 0, cy = 0, r = 0;  // r == 0: straight
  bool arc() const { return r != 0; }
};

// Gives only the end points; the defaults of Seg leave r at 0, so run() takes the result for a
// line.
Seg line(float x0, float y0, float x1, float y1) { return {x0, y0, x1, y1}; }

// Arc about (cx, cy) of radius R from angle a0 to a1 (degrees), counter-clockwise when ccw.
Seg arc(float cx, float cy, float R, float a0, float a1, bool ccw = true) {
  auto rad = [](float a) { return a * float(M_PI) / 180.f; };
  // Both end points are computed with the positive radius, and only the stored r takes the sign.
  // So arc(0, 0, 10, 170, 10, false) has the same two ends as the arc from 10 to 170 degrees,
  // about (9.85, 1.74) and (-9.85, 1.74), in exchanged order.
  return {cx + R * std::cos(rad(a0)), cy + R * std::sin(rad(a0)), cx + R * std::cos(rad(a1)),
          cy + R * std::sin(rad(a1)), cx, cy, ccw ? R : -R};
}

// Picks the routine by the kinds of the two segments. A mixed pair must come with the line first:
// an arc followed by a line would reach the arc-arc routine with radius 0. The line-arc rows of
// the table are therefore not swappable.
PairRecord run(const Seg& a, const Seg& b) {
  PairRecord r;
  if (!a.arc() && !b.arc()) intersect_line_line_(a.x0, a.y0, a.x1, a.y1, b.x0, b.y0, b.x1, b.y1, r);
  else if (!a.arc()) intersect_line_arc_(a.x0, a.y0, a.x1, a.y1, b.x0, b.y0, b.x1, b.y1, b.cx, b.cy, b.r, r);
  else intersect_arc_arc_(a.x0, a.y0, a.x1, a.y1, a.cx, a.cy, a.r, b.x0, b.y0, b.x1, b.y1, b.cx, b.cy, b.r, r);
  return r;
}

// One table row. The lists types, groups, codes1 and codes2 run in parallel, one entry for each
// expected point; codes1 and t1 belong to segment a, codes2 and t2 to b. A position is the
// straight distance from the segment's start, on an arc too: a line from x = 0 crossed at x = 5
// gives 4.9, 5 and 5.1, the crossing and a point 0.1 to either side.
struct Case {
  std::string name;
  Seg a, b;
  std::vector<int> types, groups, codes1, codes2;
  std::vector<float> t1, t2;  // expected positions (empty: not checked)
  bool swappable;             // run again with the segments exchanged
};

const float kSq0075 = std::sqrt(0.0075f);

std::vector<Case> cases() {
  return {
      {"line_line_right_angle", line(0, 0, 10, 0), line(5, -5, 5, 5), {10, 1, 11}, {1, 2, 1},
       {1, 0, 2}, {2, 0, 1}, {4.9f, 5, 5.1f}, {4.9f, 5, 5.1f}, true},
      {"line_line_near_t", line(0, 0, 10, 0), line(5, -5, 5, -0.05f), {15, 5, 16}, {1, 2, 1},
       {4, 0, 4}, {2, 2, 21}, {4.9f, 5, 5.1f}, {4.9f, 5, 4.95f}, true},
      {"line_line_collinear", line(0, 0, 10, 0), line(5, 0, 15, 0), {15, 16}, {1, 1}, {3, 24},
       {13, 4}, {4.9f, 10}, {0, 5.1f}, true},
      {"line_line_parallel_close", line(0, 0, 10, 0), line(5, 0.05f, 15, 0.05f), {15, 16},
       {1, 1}, {3, 24}, {13, 4}, {4.9f, 10}, {0, 5.1f}, true},
      {"line_line_parallel_apart", line(0, 0, 10, 0), line(5, 0.1f, 15, 0.1f), {}, {}, {}, {},
       {}, {}, true},
      {"line_line_point_like", line(0, 0, 10, 0), line(5, 0.05f, 5.001f, 0.05f), {15, 16},
       {1, 1}, {3, 3}, {11, 22}, {5 - kSq0075, 5 + kSq0075}, {0, 0}, true},
      {"line_line_two_points_close", line(0, 0, 0.001f, 0), line(0.09f, 0, 0.0905f, 0),
       {15, 16}, {1, 1}, {11, 22}, {11, 22}, {0, 0}, {0, 0}, true},
      {"line_line_two_points_apart", line(0, 0, 0.001f, 0), line(0.1f, 0, 0.1005f, 0), {}, {},
       {}, {}, {}, {}, true},
      {"line_line_beyond_end", line(0, 0, 10, 0), line(10.2f, -5, 10.2f, 5), {}, {}, {}, {},
       {}, {}, true},
      // Line y = 5 through an arc of radius 10 (10 to 170 degrees): two clean crossings.
      {"line_arc_two_crossings", line(-20, 5, 20, 5), arc(0, 0, 10, 10, 170),
       {10, 1, 11, 10, 1, 11}, {1, 2, 1, 3, 4, 3}, {2, 0, 1, 1, 0, 2}, {1, 0, 2, 2, 0, 1},
       {}, {}, false},
      {"line_arc_clockwise", line(-20, 5, 20, 5), arc(0, 0, 10, 170, 10, false),
       {10, 1, 11, 10, 1, 11}, {1, 2, 1, 3, 4, 3}, {1, 0, 2, 2, 0, 1}, {2, 0, 1, 1, 0, 2},
       {}, {}, false},
      {"line_arc_not_reaching_inner", line(-20, 9.95f, 20, 9.95f), arc(0, 0, 10, 10, 170),
       {15, 5, 5, 16}, {1, 2, 3, 1}, {2, 0, 0, 2}, {2, 0, 0, 2}, {}, {}, false},
      {"line_arc_graze", line(-20, 10.05f, 20, 10.05f), arc(0, 0, 10, 10, 170), {15, 16},
       {1, 1}, {2, 2}, {2, 2}, {}, {}, false},
      {"line_arc_line_ends_in_ring", line(-20, 5, -8.660254f, 5), arc(0, 0, 10, 10, 170),
       {15, 5, 16}, {1, 2, 1}, {2, 0, 21}, {4, 0, 2}, {}, {}, false},
      {"line_arc_point_like_line", line(0, 10, 0.001f, 10), arc(0, 0, 10, 10, 170), {15, 16},
       {1, 1}, {11, 22}, {3, 3}, {}, {}, false},
      {"line_arc_point_like_arc", line(-20, 5, 20, 5), arc(-0.0005f, 5.05f, 0.0005f, 0, 180), {15, 16},
       {1, 1}, {3, 3}, {11, 22}, {20 - kSq0075, 20 + kSq0075}, {0, 0}, false},
      {"line_arc_inside_inner_circle", line(-2, 1, 2, 1), arc(0, 0, 10, 10, 170), {}, {}, {},
       {}, {}, {}, false},
      // Circles of radius 10 with centres 10 apart: one crossing on each side.
      {"arc_arc_two_crossings", arc(0, 0, 10, -80, 80), arc(10, 0, 10, 100, 260),
       {10, 1, 11, 10, 1, 11}, {1, 2, 1, 3, 4, 3}, {1, 0, 2, 2, 0, 1}, {2, 0, 1, 1, 0, 2},
       {}, {}, true},
      {"arc_arc_external_touch", arc(0, 0, 10, -30, 30), arc(20.05f, 0, 10, 150, 210), {15, 16},
       {1, 1}, {2, 2}, {2, 2}, {}, {}, true},
      {"arc_arc_close_crossings", arc(0, 0, 10, -30, 30), arc(19.95f, 0, 10, 150, 210),
       {15, 5, 5, 16}, {1, 2, 3, 1}, {2, 0, 0, 2}, {2, 0, 0, 2}, {}, {}, false},
      {"arc_arc_same_circle", arc(0, 0, 10, 0, 60), arc(0, 0, 10, 40, 100), {15, 16}, {1, 1},
       {3, 24}, {13, 4}, {}, {}, true},
      {"arc_arc_concentric_apart", arc(0, 0, 10, 0, 60), arc(0, 0, 10.15f, 40, 100), {}, {},
       {}, {}, {}, {}, true},
      {"arc_arc_far_apart", arc(0, 0, 10, -30, 30), arc(20.2f, 0, 10, 150, 210), {}, {}, {},
       {}, {}, {}, true},
  };
}

// Compares one record with its row. The record counts points and segments from 1, the row's lists
// from 0, hence p - 1. After an exchange segment a sits in column 2, so k1 and k2 trade places,
// while types, groups and the order of the points must stay the same.
void expect_case(const Case& c, const PairRecord& r, bool swapped) {
  SCOPED_TRACE(c.name + (swapped ? " (swapped)" : ""));
  // A wrong count ends this row before a longer record could index past the end of the lists; the
  // caller goes on with the next row.
  ASSERT_EQ(r.npt, int(c.types.size()));
  for (int p = 1; p <= r.npt; ++p) {
    SCOPED_TRACE("point " + std::to_string(p));
    EXPECT_EQ(r.ptype[p], c.types[p - 1]);
    EXPECT_EQ(r.pgroup[p], c.groups[p - 1]);
    int k1 = swapped ? 2 : 1, k2 = swapped ? 1 : 2;
    EXPECT_EQ(r.pcode[p][k1], c.codes1[p - 1]);
    EXPECT_EQ(r.pcode[p][k2], c.codes2[p - 1]);
    if (!c.t1.empty()) {
      EXPECT_NEAR(r.tpt[p][k1], c.t1[p - 1], 1e-4);
    }
    if (!c.t2.empty()) {
      EXPECT_NEAR(r.tpt[p][k2], c.t2[p - 1], 1e-4);
    }
  }
}

}  // namespace

TEST(HiddenLinePairs, Table) {
  for (const Case& c : cases()) expect_case(c, run(c.a, c.b), false);
}

// Exchanging the two segments exchanges the columns (the events of two crossings come
// in the order of the first segment, so those cases compare point sets per event).
TEST(HiddenLinePairs, SwappedOperandsSwapColumns) {
  for (const Case& c : cases()) {
    if (!c.swappable) continue;
    PairRecord r = run(c.b, c.a);
    // Six points mean two crossings, which the exchange lists in reverse, so the in-order
    // comparison of expect_case does not fit.
    if (c.types.size() == 6) {
      // Two events: the swapped run lists them in the other segment's order.
      ASSERT_EQ(r.npt, 6) << c.name;
      // The table gives no positions for this pair, so the run in the original order serves as the
      // reference.
      PairRecord f = run(c.a, c.b);
      for (int p = 1; p <= 6; ++p) {
        // Maps a point to the other triple and keeps its place within it: 1 to 4, 2 to 5, 3 to 6,
        // and 4 back to 1.
        int q = p <= 3 ? p + 3 : p - 3;
        EXPECT_EQ(r.ptype[p], f.ptype[q]) << c.name;
        EXPECT_EQ(r.pcode[p][1], f.pcode[q][2]) << c.name;
        EXPECT_EQ(r.pcode[p][2], f.pcode[q][1]) << c.name;
        EXPECT_NEAR(r.tpt[p][1], f.tpt[q][2], 1e-4) << c.name;
        EXPECT_NEAR(r.tpt[p][2], f.tpt[q][1], 1e-4) << c.name;
      }
      continue;
    }
    expect_case(c, r, true);
  }
}

// Crossing points agree with the analytic intersections.
TEST(HiddenLinePairs, CrossingsMatchAnalyticValues) {
  PairRecord r = run(line(-20, 5, 20, 5), arc(0, 0, 10, 10, 170));
  ASSERT_EQ(r.npt, 6);
  // The height y = 5 meets the circle at x = -8.66 and 8.66, from sqrt(100 - 25). Points 2 and 5
  // are the middles of the two triples, the crossings themselves; the line starts at x = -20, so
  // they lie 11.34 and 28.66 along it.
  const float xs = std::sqrt(75.f);
  EXPECT_NEAR(r.xpt[2][1], -xs, 1e-4);
  EXPECT_NEAR(r.xpt[5][1], xs, 1e-4);
  EXPECT_NEAR(r.tpt[2][1], 20 - xs, 1e-4);
  EXPECT_NEAR(r.tpt[5][1], 20 + xs, 1e-4);
  // Chord from the arc's start (10 degrees) to the crossing at 150 degrees.
  EXPECT_NEAR(r.tpt[2][2], 20 * std::sin(70 * M_PI / 180), 1e-4);
  // The crossing at 30 degrees is 20 degrees past the start, a chord of 2 * 10 * sin(10 degrees),
  // about 3.47.
  EXPECT_NEAR(r.tpt[5][2], 20 * std::sin(10 * M_PI / 180), 1e-4);

  // The circles cross at x = 5, and the upper crossing is expected first. It lies at 60 degrees on
  // the first arc, 140 past its start, and at 120 degrees on the second, 20 past its start; half
  // of each angle goes into the chord formula.
  r = run(arc(0, 0, 10, -80, 80), arc(10, 0, 10, 100, 260));
  ASSERT_EQ(r.npt, 6);
  EXPECT_NEAR(r.xpt[2][1], 5, 1e-4);
  EXPECT_NEAR(r.ypt[2][1], std::sqrt(75.f), 1e-4);
  EXPECT_NEAR(r.xpt[5][2], 5, 1e-4);
  EXPECT_NEAR(r.ypt[5][2], -std::sqrt(75.f), 1e-4);
  EXPECT_NEAR(r.tpt[2][1], 20 * std::sin(70 * M_PI / 180), 1e-4);
  EXPECT_NEAR(r.tpt[2][2], 20 * std::sin(10 * M_PI / 180), 1e-4);

  // Skew lines.
  r = run(line(0, 0, 10, 10), line(0, 10, 10, 0));
  ASSERT_EQ(r.npt, 3);
  EXPECT_NEAR(r.xpt[2][1], 5, 1e-4);
  EXPECT_NEAR(r.ypt[2][1], 5, 1e-4);
  EXPECT_NEAR(r.tpt[2][1], std::sqrt(50.f), 1e-4);
  EXPECT_NEAR(r.tpt[2][2], std::sqrt(50.f), 1e-4);
}

// A point-like arc on the other arc's circle: two points 0.2 apart around the nearest
// point, codes 3 and 3 on the arc, 11 and 22 on the point-like one.
TEST(HiddenLinePairs, PointLikeArcOnCircle) {
  // (8.66, 5) is the circle's point at 30 degrees, in the middle of the arc from 0 to 60.
  float px = 10 * std::cos(30 * float(M_PI) / 180), py = 5;
  Seg a = arc(0, 0, 10, 0, 60);
  PairRecord r;
  intersect_arc_arc_(a.x0, a.y0, a.x1, a.y1, a.cx, a.cy, a.r, px, py, px + 0.001f, py, 5, 5, 3, r);
  ASSERT_EQ(r.npt, 2);
  EXPECT_EQ(r.pcode[1][1], 3);
  EXPECT_EQ(r.pcode[2][1], 3);
  EXPECT_EQ(r.pcode[1][2], 11);
  EXPECT_EQ(r.pcode[2][2], 22);
  EXPECT_NEAR(std::hypot(r.xpt[1][1] - r.xpt[2][1], r.ypt[1][1] - r.ypt[2][1]), 0.2f, 1e-3);
}
