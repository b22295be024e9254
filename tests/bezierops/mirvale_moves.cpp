// Moves with tangent keeping, smooth moves, smooth-anchor repair and anchor labels.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "mirvale_glyph.h"
#include "mirvale_moves.h"
#include "mirvale_points.h"

using mtest::P;

namespace {

// Compares coordinates only, so callers that care about the point kind check it themselves. The
// EXPECT macros let a test run on after a mismatch, and the text in what tells which point or case
// failed.
void expect_point(const P& p, float x, float y, const char* what, float tol = 0.001f) {
  EXPECT_NEAR(p.x, x, tol) << what;
  EXPECT_NEAR(p.y, y, tol) << what;
}

// The line runs from (0, 0) to (10, 0), so the expected values can be read off. The distance is
// signed: (12, -1) lies below the line and gives -1. The foot is not clamped to the section: (-2,
// 1) has its foot at (-2, 0) with where = 1, before the start, and (12, -1) gets where = 2, past
// the end. A foot exactly on the end, as for (10, 4), still counts as 0. For (0.05, 0.05) the foot
// is expected at the start point itself, while the distance stays 0.05.
TEST(MirvaleAbstax1, DistanceFootAndSide) {
  struct Case {
    float px, py, distance, fx, fy;
    int where;
  } cases[] = {{5, 3, 3, 5, 0, 0}, {-2, 1, 1, -2, 0, 1}, {12, -1, -1, 12, 0, 2},
               {10, 4, 4, 10, 0, 0}, {0.05f, 0.05f, 0.05f, 0, 0, 0}};
  for (Case c : cases) {
    float ax = 0, ay = 0, bx = 10, by = 0, d, ux, uy, fx, fy;
    int where = -1;
    EXPECT_EQ(abstax1_(c.px, c.py, ax, ay, bx, by, d, ux, uy, fx, fy, where), 0);
    EXPECT_NEAR(d, c.distance, 1e-5) << c.px << "," << c.py;
    EXPECT_FLOAT_EQ(ux, 1);
    EXPECT_FLOAT_EQ(uy, 0);
    EXPECT_NEAR(fx, c.fx, 1e-5) << c.px << "," << c.py;
    EXPECT_NEAR(fy, c.fy, 1e-5) << c.px << "," << c.py;
    EXPECT_EQ(where, c.where) << c.px << "," << c.py;
  }
}

// The worked moves: glyph, selected points, offset, and the points expected afterwards
// for the normal and the tangential move.
struct MoveCase {
  const char* what;
  // Points are written as kind, x, y. Kind 12 opens a contour, 13 is a corner anchor, 14 a Bezier
  // control and 15 a smooth anchor. A Bezier section is two 14s and its end anchor; an anchor
  // directly after another anchor ends a straight section. The last point repeats the start
  // position and carries the start anchor's corner or smooth kind.
  std::vector<P> glyph;
  // Indexes are 0-based, as in the lists of expected points.
  std::vector<int> selected;
  int dx, dy;
  // Lists only the points worth checking; a point missing here is not compared at all.
  std::vector<std::pair<int, P>> normal;      // after Mirvale_ShiftSelectedPoints
  std::vector<std::pair<int, P>> tangential;  // after Mirvale_ShiftPointsTangential
};

// In the smooth-anchor case the two moves differ in how they treat the handle at (150, 0) when its
// anchor goes to (100, 20) and the straight side points along (0.981, 0.196). The normal move
// keeps the length 50: (100 + 49.0, 20 + 9.8) rounds to (149, 30). The tangential move projects
// the unmoved handle on that line: 50 * 0.981 - 20 * 0.196 = 45.1, which gives (144.2, 28.8),
// rounded to (144, 29).
std::vector<MoveCase> move_cases() {
  const std::vector<P> smooth_between_curves = {{12, 0, 0},   {14, 30, 40}, {14, 70, 0},
                                                {15, 100, 0}, {14, 150, 0}, {14, 200, 50},
                                                {13, 200, 100}, {13, 0, 0}};
  const std::vector<P> smooth_then_straight = {{12, 0, 0},   {14, 30, 40},  {14, 70, 0},
                                               {15, 100, 0}, {13, 200, 0},  {13, 200, 100},
                                               {13, 0, 0}};
  const std::vector<P> straight_then_smooth = {{12, 0, 0},    {15, 100, 0},   {14, 150, 0},
                                               {14, 200, 50}, {13, 200, 100}, {13, 0, 0}};
  const std::vector<P> corner_between_smooth = {
      {12, 0, 0},      {14, 0, 50},     {14, 50, 100},  {15, 100, 100}, {13, 200, 100},
      {15, 300, 100},  {14, 350, 100},  {14, 400, 50},  {13, 400, 0},   {13, 0, 0}};
  const std::vector<P> corner_straight_curve = {{12, 0, 0},    {13, 100, 0}, {14, 150, 0},
                                                {14, 200, 50}, {13, 200, 100}, {13, 0, 0}};
  return {
      {"opposite handle turns about the smooth anchor", smooth_between_curves, {2}, 10, 10,
       {{2, {14, 80, 10}}, {4, {14, 145, -22}}, {3, {15, 100, 0}}},
       {{2, {14, 80, 10}}, {4, {14, 145, -22}}}},
      {"handle slides along the straight section", smooth_then_straight, {2}, 10, 10,
       {{2, {14, 80, 0}}, {3, {15, 100, 0}}}, {{2, {14, 80, 0}}}},
      {"smooth anchor after a straight section moved alone", straight_then_smooth, {1}, 0, 20,
       {{1, {15, 100, 20}}, {2, {14, 149, 30}}}, {{1, {15, 100, 20}}, {2, {14, 144, 29}}}},
      {"corner between smooth anchors: both rules, tangential only forward",
       corner_between_smooth, {4}, 0, 10,
       {{4, {13, 200, 110}}, {6, {14, 350, 95}}, {2, {14, 50, 95}}},
       {{4, {13, 200, 110}}, {6, {14, 350, 95}}, {2, {14, 50, 100}}}},
      {"corner between a straight section and a curve takes its handle",
       corner_straight_curve, {1}, 7, -3,
       {{1, {13, 107, -3}}, {2, {14, 157, -3}}, {3, {14, 200, 50}}, {0, {12, 0, 0}}},
       {{1, {13, 107, -3}}, {2, {14, 150, 0}}}},
  };
}

// Runs each case once per move, so a new entry in move_cases needs expectations for both.
TEST(MirvaleShiftSelectedPoints, WorkedMoves) {
  for (const MoveCase& c : move_cases()) {
    for (int tangential = 0; tangential < 2; ++tangential) {
      // Built afresh for each move, because the first move has already changed the coordinates.
      QKCharData g;
      mtest::make(g, c.glyph);
      for (int i : c.selected) mtest::select_points(g, {i});
      if (tangential)
        Mirvale_ShiftPointsTangential(&g, c.dx, c.dy);
      else
        Mirvale_ShiftSelectedPoints(&g, c.dx, c.dy);
      const auto pts = mtest::points(g);
      for (const auto& [i, want] : tangential ? c.tangential : c.normal) {
        EXPECT_EQ(pts[i].k, want.k) << c.what;
        expect_point(pts[i], want.x, want.y, c.what);
      }
    }
  }
}

TEST(MirvaleShiftSelectedPoints, UnroundedTurnOfTheOppositeHandle) {
  // Without the edit guard's rounding the opposite handle lies at (144.721, -22.361).
  float px = 80, py = 10, ax = 100, ay = 0;
  // The handle lies 20 across and 10 down from the anchor, so l1 = 22.361 and the factor is 50 /
  // 22.361 = 2.236. That gives 100 + 20 * 2.236 = 144.721 and 0 - 10 * 2.236 = -22.361, the values
  // behind the (145, -22) expected in the worked moves.
  const float l1 = std::hypot(ax - px, ay - py), l2 = 50;
  EXPECT_NEAR(ax + (ax - px) * l2 / l1, 144.721f, 0.001f);
  EXPECT_NEAR(ay + (ay - py) * l2 / l1, -22.361f, 0.001f);
}

TEST(MirvaleShiftSelectedPoints, RestoresTheUsersSelection) {
  const std::vector<P> glyph = {{12, 0, 0},     {14, 10, 40},  {14, 40, 60},  {13, 100, 100},
                                {14, 150, 100}, {14, 200, 80}, {15, 200, 0},  {14, 200, -40},
                                {14, 150, -60}, {15, 100, -60}, {14, 50, -60}, {14, 0, -40},
                                {13, 0, 0}};
  QKCharData g;
  mtest::make(g, glyph);
  // Selects the start (0), the corner (3) and the smooth anchor (9), and marks handle 8 with the
  // value 2. Points 1 and 11 flank the start, 2 and 4 the corner, 8 and 10 the smooth anchor, and
  // 12 is the closing point, which explains the list of moved points below.
  mtest::select(g, {1, 0, 0, 1, 0, 0, 0, 0, 2, 1, 0, 0, 0});
  Mirvale_ShiftSelectedPoints(&g, 3, 4);
  // Flags of 1 come back as they were, the handles that moved along are not left selected, and the
  // 2 at index 8 is cleared to 0.
  EXPECT_EQ(mtest::selection(g), (std::vector<int>{1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0}));
  const auto pts = mtest::points(g);
  // The completion moved the handles of the corner, the smooth anchor and the start.
  for (int i : {0, 1, 2, 3, 4, 8, 9, 10, 11, 12}) {
    EXPECT_FLOAT_EQ(pts[i].x, glyph[i].x + 3) << i;
    EXPECT_FLOAT_EQ(pts[i].y, glyph[i].y + 4) << i;
  }
}

TEST(MirvaleShiftPointsTangential, StartPointAloneKeepsTheContourClosed) {
  // Only the start point is selected: the closing point goes with it.
  QKCharData g;
  mtest::make(g, {{12, 0, 0}, {13, 100, 0}, {13, 100, 100}, {13, 0, 0}});
  mtest::select_points(g, {0});
  Mirvale_ShiftPointsTangential(&g, 5, 6);
  const auto pts = mtest::points(g);
  expect_point(pts[0], 5, 6, "start");
  // The contour stays closed only while the first and last point hold the same position, so both
  // must land on (5, 6).
  expect_point(pts[3], 5, 6, "closing point");
}

TEST(MirvaleShiftSelectedPoints, HandlesAroundTheStartAnchorMoveItAlong) {
  // Both handles of a smooth start anchor selected, the anchor not: the anchor moves with
  // them at both ends of the contour.
  QKCharData g;
  mtest::make(g, {{12, 0, 0}, {14, 50, 0}, {14, 100, 50}, {13, 100, 100}, {14, -100, 100},
                  {14, -50, 0}, {15, 0, 0}});
  // Points 1 and 5 are neighbours of the same anchor across the contour's seam: point 0 holds its
  // position at the front, point 6 its position and its smooth kind at the back.
  mtest::select_points(g, {1, 5});
  Mirvale_ShiftSelectedPoints(&g, 10, 10);
  const auto pts = mtest::points(g);
  expect_point(pts[0], 10, 10, "start");
  expect_point(pts[6], 10, 10, "closing point");
  expect_point(pts[1], 60, 10, "handle after");
  expect_point(pts[5], -40, 10, "handle before");
  // The anchor moved without being selected by the user, so its flags at both ends must read 0
  // afterwards.
  EXPECT_EQ(mtest::selection(g), (std::vector<int>{0, 1, 0, 0, 0, 1, 0}));
}

// --- smooth moves -----------------------------------------------------------------------

TEST(MirvaleSmoothAnchor, Realignment) {
  struct Case {
    const char* what;
    std::vector<P> pts;  // a contour: start, prev, anchor, next, ..., closing
    // The anchor index is 1-based, so 3 means pts[2]. also = 1 lets a corner be treated too.
    // Status 0 is expected even when a handle is too short and nothing changes; 1 is expected for
    // a corner that was not admitted.
    int anchor, also, status;
    // Expected neighbours of the anchor. In the bisector case the path arrives along (1, 0) and
    // leaves along (0, 1), so both handles go on the direction (0.7071, 0.7071) at their old
    // lengths 50 and 30: 100 - 50 * 0.7071 = 64.645 and 100 + 30 * 0.7071 = 121.213. If the two
    // directions cancel out there is no bisector, and the handles are expected upright through the
    // anchor.
    P prev, next;
    // Kind of the anchor after the call: a corner that is admitted turns from 13 into 15.
    short kind;
  } cases[] = {
      {"bisector", {{12, 0, 0}, {14, 50, 0}, {15, 100, 0}, {14, 100, 30}, {14, 0, 60}, {13, 0, 0}},
       3, 0, 0, {14, 64.645f, -35.355f}, {14, 121.213f, 21.213f}, 15},
      {"turning back: vertical handles",
       {{12, 0, 0}, {14, 50, 0}, {15, 100, 0}, {14, 50, 0}, {14, 0, 60}, {13, 0, 0}}, 3, 0, 0,
       {14, 100, -50}, {14, 100, 50}, 15},
      {"short handle: nothing",
       {{12, 0, 0}, {14, 99.5f, 0}, {15, 100, 0}, {14, 100, 30}, {14, 0, 60}, {13, 0, 0}}, 3, 0,
       0, {14, 99.5f, 0}, {14, 100, 30}, 15},
      {"corner without alsoCorner: not eligible",
       {{12, 0, 0}, {14, 50, 0}, {13, 100, 0}, {14, 100, 30}, {14, 0, 60}, {13, 0, 0}}, 3, 0, 1,
       {14, 50, 0}, {14, 100, 30}, 13},
      {"corner with alsoCorner becomes smooth",
       {{12, 0, 0}, {14, 50, 0}, {13, 100, 0}, {14, 100, 30}, {14, 0, 60}, {13, 0, 0}}, 3, 1, 0,
       {14, 64.645f, -35.355f}, {14, 121.213f, 21.213f}, 15},
      {"one straight side gives the direction",
       {{12, 0, 0}, {13, 50, 0}, {15, 100, 0}, {14, 100, 30}, {14, 0, 60}, {13, 0, 0}}, 3, 0, 0,
       {13, 50, 0}, {14, 130, 0}, 15},
  };
  for (auto& c : cases) {
    // The routine takes kinds, x and y as three parallel arrays, so the point list is split up
    // first.
    std::vector<short> k;
    std::vector<float> x, y;
    for (const P& p : c.pts) {
      k.push_back(p.k);
      x.push_back(p.x);
      y.push_back(p.y);
    }
    // The range is 1-based and includes both ends, hence last equals the number of points. Status
    // starts at -1 so that a value left unset is noticed.
    int first = 1, last = static_cast<int>(c.pts.size()), status = -1;
    smoothanchor_(k.data(), x.data(), y.data(), c.anchor, first, last, c.also, status);
    EXPECT_EQ(status, c.status) << c.what;
    EXPECT_EQ(k[c.anchor - 1], c.kind) << c.what;
    // With a 1-based anchor, the 0-based neighbours are anchor - 2 before it and anchor after it.
    // This works here because no case puts the anchor at an end of the contour.
    EXPECT_NEAR(x[c.anchor - 2], c.prev.x, 0.001) << c.what;
    EXPECT_NEAR(y[c.anchor - 2], c.prev.y, 0.001) << c.what;
    EXPECT_NEAR(x[c.anchor], c.next.x, 0.001) << c.what;
    EXPECT_NEAR(y[c.anchor], c.next.y, 0.001) << c.what;
  }
}

TEST(MirvaleSmoothAnchor, StartAnchorAtTheFirstPoint) {
  // index = first stands for the start anchor held at last.
  std::vector<short> k = {12, 14, 14, 13, 14, 14, 15};
  std::vector<float> x = {0, 50, 100, 100, -100, -50, 0}, y = {0, 0, 50, 100, 100, 50, 0};
  int index = 1, first = 1, last = 7, also = 0, status = -1;
  // The neighbours sit on both sides of the seam: array index 1 after the start and array index 5
  // before the closing point. Their directions are compared with the shared position (0, 0).
  smoothanchor_(k.data(), x.data(), y.data(), index, first, last, also, status);
  EXPECT_EQ(status, 0);
  // In (50, -50), out (50, 0): both handles on the bisector at their old lengths.
  const double in = std::atan2(-50.0, 50.0), out = 0;
  // The sum of the two unit directions points along the bisector, here 22.5 degrees below the x
  // axis. With the lengths 50 and 70.71 kept, the handles land near (46.19, -19.13) and (-65.33,
  // 27.06).
  const double ux = std::cos(in) + std::cos(out), uy = std::sin(in) + std::sin(out);
  const double n = std::hypot(ux, uy);
  EXPECT_NEAR(x[1], 50 * ux / n, 0.001);
  EXPECT_NEAR(y[1], 50 * uy / n, 0.001);
  EXPECT_NEAR(x[5], -std::hypot(50.0, 50.0) * ux / n, 0.001);
  EXPECT_NEAR(y[5], -std::hypot(50.0, 50.0) * uy / n, 0.001);
}

TEST(MirvaleNextPointIndex, SameRuleAsTheNavigation) {
  // Covers both ends of the range in both directions, so the step over the seam is compared as
  // well as the plain steps in between.
  for (int index = 10; index <= 20; ++index) {
    for (int direction : {-1, 1}) {
      int f = 10, l = 20, next = -1, expected = -1;
      next_point_index_(f, l, direction, index, next);
      Mirvale_NextIndex(10, 20, direction, index, &expected);
      EXPECT_EQ(next, expected) << index << " " << direction;
    }
  }
}

// A contour: start, anchor 1 (moved), then curve sections whose chords point at the given
// angles (degrees), controls on the chords, then a straight section and back.
std::vector<P> run_glyph(std::initializer_list<double> chord_degrees) {
  // The moved anchor lies at the origin with a straight section before it, so a stretch can only
  // run forward. Each chord adds three points, which puts the far anchors at the 0-based indexes
  // 4, 7, 10 and so on.
  std::vector<P> pts = {{12, 0, -200}, {13, 0, 0}};
  double x = 0, y = 0;
  for (double d : chord_degrees) {
    // All chords are 300 long and the controls sit at one and two thirds, so the section has the
    // direction of its chord everywhere and the joint angle is just the difference of two
    // neighbouring values. For 40, 45, 57 the joints are 5 and 12 degrees.
    const double r = d * 3.14159265358979 / 180.0, cx = 300 * std::cos(r), cy = 300 * std::sin(r);
    pts.push_back({14, static_cast<float>(x + cx / 3), static_cast<float>(y + cy / 3)});
    pts.push_back({14, static_cast<float>(x + 2 * cx / 3), static_cast<float>(y + 2 * cy / 3)});
    x += cx;
    y += cy;
    pts.push_back({13, static_cast<float>(x), static_cast<float>(y)});
  }
  // The straight section after the last curve gives the run a definite end even when all joints
  // are gentle.
  pts.push_back({13, static_cast<float>(x + 300), static_cast<float>(y)});
  pts.push_back({13, 0, -200});
  return pts;
}

// The index of the anchor that ends a run moved by stretch_curve_run_ (the last anchor
// moved + 3), found by moving anchor 1 and looking which anchors stay.
int run_end(std::vector<P> pts) {
  std::vector<short> k;
  std::vector<float> x, y;
  for (const P& p : pts) {
    k.push_back(p.k);
    x.push_back(p.x);
    y.push_back(p.y);
  }
  std::vector<int> flags(pts.size(), 0);
  // Index 2 is 1-based and names the anchor at pts[1].
  int first = 1, last = static_cast<int>(pts.size()), index = 2;
  // Since that anchor starts at (0, 0), its offset and its new position are the same pair of
  // numbers.
  float tx = -30, ty = -40;
  stretch_curve_run_(k.data(), x.data(), y.data(), first, last, tx, ty, index, flags.data());
  int end = -1;
  // Starts behind the moved anchor and stops before the last two points, which belong to the
  // straight section and the closing point. With three chords there are 13 points, so indexes 2 to
  // 10 are looked at. If every anchor there has moved, the result stays -1.
  for (int i = 2; i < last - 2; ++i) {
    if (pts[i].k != 13) continue;
    // Exact comparison is intended: the anchor that ends the run must not be written with even a
    // slightly different value.
    if (x[i] == pts[i].x && y[i] == pts[i].y) {
      end = i;
      break;
    }
    // An anchor passed on the way to the end has moved, and must then be flagged too.
    EXPECT_EQ(flags[i], 1) << i;
  }
  return end;
}

// The cases pin down which joints stop the run. A 12 degree joint at index 7 ends it there, while
// 60 degrees at index 4 lets it go on to 10, because the first far anchor is not tested for its
// angle. A horizontal first chord stops it at 4 although the next joint is only 10 degrees.
TEST(MirvaleStretchCurveRun, WhereTheRunEnds) {
  struct Case {
    const char* what;
    std::vector<P> pts;
    int end;  // 0-based index of the far anchor that stays
  } cases[] = {
      {"three sections, 5 degree joints, then straight", run_glyph({40, 45, 50}), 10},
      {"12 degree joint after the second section", run_glyph({40, 45, 57}), 7},
      {"60 degrees at the first far anchor is not tested", run_glyph({10, 70, 75}), 10},
      {"horizontal first chord ends at the first far anchor", run_glyph({0, 10, 15}), 4},
  };
  for (const Case& c : cases) EXPECT_EQ(run_end(c.pts), c.end) << c.what;
}

TEST(MirvaleShiftSelectedPointsSmooth, WorkedMoves) {
  {  // controls scaled about (0, 0) by 1.2 and 1.1; straight sides stay
    QKCharData g;
    mtest::make(g, {{12, 0, 0}, {14, 0, 50}, {14, 50, 100}, {13, 100, 100}, {13, 100, 0},
                    {13, 0, 0}});
    // Anchor 3 goes from (100, 100) to (120, 110), and its curve reaches back to the start at (0,
    // 0). Each axis has its own factor, so (50, 100) becomes (60, 110), and the control with x = 0
    // changes only in y, from 50 to 55.
    mtest::select_points(g, {3});
    Mirvale_ShiftSelectedPointsSmooth(&g, 20, 10);
    const auto pts = mtest::points(g);
    expect_point(pts[1], 0, 55, "first control");
    expect_point(pts[2], 60, 110, "second control");
    expect_point(pts[3], 120, 110, "anchor");
    expect_point(pts[4], 100, 0, "straight side");
    expect_point(pts[0], 0, 0, "start");
  }
  {  // an anchor between two straight sections: only it moves
    QKCharData g;
    mtest::make(g, {{12, 0, 0}, {13, 100, 0}, {13, 100, 100}, {13, 0, 0}});
    mtest::select_points(g, {1});
    Mirvale_ShiftSelectedPointsSmooth(&g, 5, 5);
    const auto pts = mtest::points(g);
    expect_point(pts[1], 105, 5, "anchor");
    expect_point(pts[2], 100, 100, "other");
  }
  {  // a vertical span to the run's end leaves that side alone
    QKCharData g;
    mtest::make(g, {{12, 0, 0}, {14, 10, 50}, {14, 10, 100}, {13, 0, 150}, {13, -100, 0},
                    {13, 0, 0}});
    // The curve reaches from (0, 0) to (0, 150), so its width is 0 and an x factor would divide by
    // zero. The y factor 160 / 150 does exist, but the control is still expected at y = 50: the
    // whole side is skipped, not just one axis.
    mtest::select_points(g, {3});
    Mirvale_ShiftSelectedPointsSmooth(&g, 20, 10);
    const auto pts = mtest::points(g);
    expect_point(pts[1], 10, 50, "control");
    expect_point(pts[3], 20, 160, "anchor");
  }
}

TEST(MirvaleShiftSelectedSmooth, LastPointAndControlPoint) {
  {
    QKCharData g;
    mtest::make(g, {{12, 0, 0}, {13, 100, 0}, {13, 100, 100}, {13, 0, 0}});
    // The point is given by its index and nothing is selected beforehand. Moving the last point
    // must take the first along, or the contour would open.
    Mirvale_ShiftSelectedSmooth(&g, -5, 7, 3);
    const auto pts = mtest::points(g);
    expect_point(pts[0], -5, 7, "first");
    expect_point(pts[3], -5, 7, "last");
  }
  {  // a control point: its sibling is scaled about the section's far anchor
    QKCharData g;
    mtest::make(g, {{12, 0, 0}, {13, 100, 0}, {14, 150, 50}, {14, 150, 100}, {13, 100, 200},
                    {13, 0, 0}});
    // Point 2 is a control of the section from anchor 1 to anchor 4. Both anchors stay, and only
    // the other control of that section follows.
    Mirvale_ShiftSelectedSmooth(&g, 10, 20, 2);
    const auto pts = mtest::points(g);
    expect_point(pts[2], 160, 70, "moved control");
    // Towards +1: e = 4 (100, 200); fx/ex = (100-160)/(100-150) = 1.2,
    // fy/ey = (200-70)/(200-50) = 0.8667: (100 + 50 * 1.2, 200 - 100 * 0.8667).
    expect_point(pts[3], 160, 113, "sibling", 0.5f);
    expect_point(pts[4], 100, 200, "far anchor");
    expect_point(pts[1], 100, 0, "anchor behind (straight side beyond it)");
  }
}

// --- capacities ---------------------------------------------------------------------------

std::vector<P> big_polygon(int n) {
  // Builds a closed contour of n points without controls, on a circle of radius 20000 about
  // (20000, 0) that passes through the origin. Dividing the turn by n - 1 leaves room for the
  // closing point, which repeats the start.
  std::vector<P> pts;
  pts.push_back({12, 0, 0});
  for (int i = 1; i < n - 1; ++i) {
    const double a = 6.283185307 * i / (n - 1);
    pts.push_back({13, static_cast<float>(std::round(20000 * (1 - std::cos(a)))),
                   static_cast<float>(std::round(20000 * std::sin(a)))});
  }
  pts.push_back({13, 0, 0});
  return pts;
}

TEST(MirvaleCapacities, LargeGlyphsAreLeftUnchanged) {
  {
    QKCharData g;
    // One point above the limit is the smallest glyph that has to be refused.
    const auto pts = big_polygon(kMirvaleMaxTangentPoints + 1);
    mtest::make(g, pts);
    // The second index is 32000, the one read back below. Both need kMirvaleMaxTangentPoints to be
    // at least 32000; with a smaller limit the glyph would have no such point.
    mtest::select_points(g, {5, 40000 - 8000});
    Mirvale_ShiftSelectedPoints(&g, 10, 10);
    Mirvale_ShiftPointsTangential(&g, 10, 10);
    const auto after = mtest::points(g);
    EXPECT_FLOAT_EQ(after[5].x, pts[5].x);
    EXPECT_FLOAT_EQ(after[32000].y, pts[32000].y);
  }
  {
    QKCharData g;
    const auto pts = big_polygon(kMirvaleMaxSmoothPoints + 1);
    mtest::make(g, pts);
    // Index 29999 exists only while kMirvaleMaxSmoothPoints is at least 29999, so these indexes
    // have to follow if the limit is lowered.
    mtest::select_points(g, {5, 29999});
    Mirvale_ShiftSelectedPointsSmooth(&g, 10, 10);
    Mirvale_ShiftSelectedSmooth(&g, 10, 10, 29999);
    const auto after = mtest::points(g);
    EXPECT_FLOAT_EQ(after[5].x, pts[5].x);
    EXPECT_FLOAT_EQ(after[29999].x, pts[29999].x);
  }
  {  // at the limit the move still works
    QKCharData g;
    const auto pts = big_polygon(kMirvaleMaxSmoothPoints);
    mtest::make(g, pts);
    mtest::select_points(g, {29998});
    Mirvale_ShiftSelectedPointsSmooth(&g, 10, 10);
    // Shows that the limit itself is still accepted, so that together with the block above the
    // boundary is fixed from both sides.
    EXPECT_FLOAT_EQ(mtest::points(g)[29998].x, pts[29998].x + 10);
  }
}

// --- anchor labels ------------------------------------------------------------------------

TEST(MirvaleToggleAnchorPointLabel, Labels) {
  const std::vector<P> curve_then_straight = {{12, 0, 0},   {14, 0, 50},   {14, 50, 100},
                                              {13, 100, 100}, {13, 200, 100}, {13, 200, 0},
                                              {13, 0, 0}};
  {  // smooth -> corner without a move
    // Works on a copy, because the following blocks need point 3 as a corner.
    auto pts = curve_then_straight;
    pts[3].k = 15;
    QKCharData g;
    mtest::make(g, pts);
    Mirvale_ToggleAnchorPointLabel(&g, 3, 1);
    const auto after = mtest::points(g);
    EXPECT_EQ(after[3].k, 13);
    expect_point(after[2], 50, 100, "handle stays");
  }
  {  // corner with one Bezier side: the handle is turned along the straight side
    QKCharData g;
    mtest::make(g, curve_then_straight);
    // The straight side runs along y = 100, so the handle goes to the opposite side of the anchor
    // at its old length: 100 - 50 = 50. The other control belongs to the far end of the curve and
    // keeps its place.
    Mirvale_ToggleAnchorPointLabel(&g, 3, 1);
    const auto after = mtest::points(g);
    EXPECT_EQ(after[3].k, 15);
    expect_point(after[2], 100 - std::hypot(50.f, 0.f), 100, "handle on the straight line");
    expect_point(after[1], 0, 50, "other control");
  }
  {  // mode 0 on that corner: nothing
    QKCharData g;
    mtest::make(g, curve_then_straight);
    // Mode 1 switches the label, whereas mode 0 leaves a corner a corner.
    Mirvale_ToggleAnchorPointLabel(&g, 3, 0);
    EXPECT_EQ(mtest::points(g)[3].k, 13);
  }
  {  // mode 0 on a smooth anchor realigns it
    QKCharData g;
    mtest::make(g, {{12, 0, 0}, {14, 50, 0}, {15, 100, 0}, {14, 100, 30}, {14, 0, 60},
                    {13, 0, 0}});
    // Same contour as the bisector case of the smooth-anchor test. The index is 0-based here, so 2
    // names the anchor that is 3 there.
    Mirvale_ToggleAnchorPointLabel(&g, 2, 0);
    const auto after = mtest::points(g);
    expect_point(after[1], 64.645f, -35.355f, "prev");
    expect_point(after[3], 121.213f, 21.213f, "next");
  }
  {  // the start point: the kind of the last point changes, both ways
    QKCharData g;
    mtest::make(g, {{12, 0, 0}, {14, 50, 0}, {14, 100, 50}, {13, 100, 100}, {14, -100, 100},
                    {14, -50, -10}, {13, 0, 0}});
    // Point 0 must keep kind 12, which marks the beginning of the contour, so the label of the
    // start anchor is read and written at the last point. Index 0 and index 6 therefore switch the
    // same label.
    Mirvale_ToggleAnchorPointLabel(&g, 0, 1);
    auto after = mtest::points(g);
    EXPECT_EQ(after[0].k, 12);
    EXPECT_EQ(after[6].k, 15);
    Mirvale_ToggleAnchorPointLabel(&g, 0, 1);
    after = mtest::points(g);
    EXPECT_EQ(after[0].k, 12);
    EXPECT_EQ(after[6].k, 13);
    Mirvale_ToggleAnchorPointLabel(&g, 6, 1);
    EXPECT_EQ(mtest::points(g)[6].k, 15);
  }
}

// Distance of point c from the line through a and b.
double off_line(const P& a, const P& b, const P& c) {
  // The cross product of the line direction with the vector to c, divided by the direction's
  // length. For a = (0, 0), b = (10, 0), c = (5, 3) it is 30 / 10 = 3. The points a and b must
  // differ, otherwise the length is 0.
  const double ux = b.x - a.x, uy = b.y - a.y, len = std::hypot(ux, uy);
  return std::fabs((c.x - a.x) * uy - (c.y - a.y) * ux) / len;
}

TEST(MirvaleToggleAnchorPointLabel, CornerBetweenStraightSectionsGetsControlPoints) {
  const std::vector<P> square = {{12, 0, 0}, {13, 1000, 0}, {13, 1000, 1000}, {13, 0, 1000},
                                 {13, 0, 0}};
  // Takes an inner anchor, both names of the start anchor, and the anchor right behind the start.
  for (int point : {2, 0, 4, 1}) {
    QKCharData g;
    mtest::make(g, square);
    Mirvale_ToggleAnchorPointLabel(&g, point, 1);
    const auto after = mtest::points(g);
    // Both straight sides of the corner become Bezier sections with two controls each: 5 + 4 = 9
    // points. This is an ASSERT because the fixed indexes below would read past the end of a
    // shorter list.
    ASSERT_EQ(after.size(), 9u) << point;
    // The side before the anchor gains two points, so point 2 is found at index 4. For the start
    // anchor both the first and the last section grow, which moves the closing point from 4 to 8.
    int anchor = point == 0 || point == 4 ? 8 : point + 2;
    EXPECT_EQ(after[anchor].k, 15) << point;
    EXPECT_EQ(after[0].k, 12);
    const P& a = after[anchor];
    expect_point(a, square[point == 0 ? 4 : point].x, square[point == 0 ? 4 : point].y, "anchor");
    // Behind the closing point comes index 1, not 0, since point 0 is the same anchor again.
    const int prev = anchor - 1, next = anchor == 8 ? 1 : anchor + 1;
    EXPECT_EQ(after[prev].k, 14) << point;
    EXPECT_EQ(after[next].k, 14) << point;
    // Smooth means that the two handles and the anchor lie on one line; less than one unit of
    // deviation is accepted.
    EXPECT_LT(off_line(after[prev], a, after[next]), 1.0) << point;
    int controls = 0;
    for (const P& p : after) controls += p.k == 14;
    EXPECT_EQ(controls, 4) << point;
    EXPECT_EQ(g.m_nContours, 1);
  }
}

// --- property: random drags keep smooth anchors smooth ----------------------------------

// A closed contour of smooth anchors joined by Bezier sections, with one straight section
// between two smooth anchors, and a second contour of the same kind.
std::vector<P> smooth_glyph() {
  std::vector<P> pts;
  for (int c = 0; c < 2; ++c) {
    // The circles are centred at (2000, 2000) and (7000, 2000), far enough apart not to touch.
    const double cx = 2000 + 5000 * c, cy = 2000, r = 1500;
    const int anchors = 6;
    auto at = [&](double a, double rr) {
      // Whole units also close the contour: the last anchor, computed for a full turn, rounds to
      // exactly the start position, and worst_kink compares the two without a tolerance.
      return std::pair<float, float>(static_cast<float>(std::round(cx + rr * std::cos(a))),
                                     static_cast<float>(std::round(cy + rr * std::sin(a))));
    };
    const double step = 6.283185307 / anchors;
    auto [sx, sy] = at(0, r);
    pts.push_back({12, sx, sy});
    for (int i = 0; i < anchors; ++i) {
      const double a0 = i * step, a1 = (i + 1) * step, h = r * 0.55 * step;
      // The chord of this 60 degree step is turned 30 degrees against the circle's tangent at
      // either end, so the adjoining handles do not yet line up with it. The glyph must go through
      // align_straight before it counts as smooth.
      if (c == 1 && i == 2) {  // a straight section from anchor 2 to anchor 3
        auto [ex, ey] = at(a1, r);
        pts.push_back({15, ex, ey});
        continue;
      }
      auto [x0, y0] = at(a0, r);
      auto [x1, y1] = at(a1, r);
      // The tangent at angle a is (-sin a, cos a). The first control goes forward along it from
      // the section's start, the second goes back along it from the section's end.
      pts.push_back({14, static_cast<float>(std::round(x0 - h * std::sin(a0))),
                     static_cast<float>(std::round(y0 + h * std::cos(a0)))});
      pts.push_back({14, static_cast<float>(std::round(x1 + h * std::sin(a1))),
                     static_cast<float>(std::round(y1 - h * std::cos(a1)))});
      pts.push_back({15, x1, y1});
    }
  }
  return pts;
}

// Makes the handles at the smooth anchors next to the straight section point along it.
void align_straight(QKCharData& g) {
  // This snapshot supplies only the kinds and the number of points; the coordinates are changed in
  // the glyph's own arrays.
  const auto pts = mtest::points(g);
  for (int i = 0; i < static_cast<int>(pts.size()); ++i) {
    if (pts[i].k != 15) continue;
    int f = 0, l = 0;
    Mirvale_FindStartEndIndex(&g, i, &f, &l);
    HandleClass k(g.m_hKinds, 1), x(g.m_hX, 1), y(g.m_hY, 1);
    // The glyph functions count from 0 and smoothanchor_ counts from 1, hence the + 1 on all three
    // indexes.
    int index = i + 1, first = f + 1, last = l + 1, also = 0, status = 0;
    smoothanchor_(static_cast<short*>(k.Lock()), static_cast<float*>(x.Lock()),
                  static_cast<float*>(y.Lock()), index, first, last, also, status);
  }
}

// Largest distance of a handle from the line of the smooth anchor's other side, over
// the smooth anchors whose two sides are long enough to give a direction.
double worst_kink(QKCharData& g) {
  const auto pts = mtest::points(g);
  double worst = 0;
  for (int c = 0; c < g.m_nContours; ++c) {
    int f = 0, l = 0;
    // Finds the first contour through its first point and any other through the glyph's last
    // point, which is enough for the two contours of smooth_glyph but not for three.
    Mirvale_FindStartEndIndex(&g, c == 0 ? 0 : static_cast<int>(pts.size()) - 1, &f, &l);
    // Skips the start point, because the closing point at l stands for the same anchor and carries
    // its kind.
    for (int i = f + 1; i <= l; ++i) {
      if (pts[i].k != 15) continue;
      const int prev = i - 1, next = i == l ? f + 1 : i + 1;
      // Between two straight sections there is no handle that could have been kept in line.
      if (pts[prev].k != 14 && pts[next].k != 14) continue;
      const P& a = pts[i];
      const double lp = std::hypot(pts[prev].x - a.x, pts[prev].y - a.y);
      const double ln = std::hypot(pts[next].x - a.x, pts[next].y - a.y);
      // On sides this short, rounding alone turns the direction noticeably, so they say little
      // about smoothness.
      if (lp < 20 || ln < 20) continue;
      // The turn between the two handles, beyond what rounding the three points to
      // whole units can explain (1 is the rounding allowance).
      const double turn = std::fabs(std::atan2(
          (a.x - pts[prev].x) * (pts[next].y - a.y) - (a.y - pts[prev].y) * (pts[next].x - a.x),
          (a.x - pts[prev].x) * (pts[next].x - a.x) + (a.y - pts[prev].y) * (pts[next].y - a.y)));
      // Scales the turn by what rounding may cause, about 1.5 units across each side. With both
      // sides 30 long the allowance is 0.05 + 0.05 = 0.1 radians, so a turn of 0.05 counts as 0.5
      // and values below 1 pass.
      const double d = turn / (1.5 / lp + 1.5 / ln);
      worst = std::max(worst, d);
    }
    if (pts[f].x != pts[l].x || pts[f].y != pts[l].y) ADD_FAILURE() << "contour " << c << " open";
  }
  return worst;
}

TEST(MirvaleProperty, RandomDragsKeepSmoothAnchorsSmooth) {
  // The fixed seed makes a failing drag number reproducible. The generator runs on from the first
  // tool to the second, so adding or removing a draw changes all later drags.
  std::mt19937 rng(20261215);
  for (int tool = 0; tool < 2; ++tool) {
    QKCharData g;
    mtest::make(g, smooth_glyph());
    align_straight(g);
    {
      HandleClass x(g.m_hX, 1), y(g.m_hY, 1);
      auto* px = static_cast<float*>(x.Lock());
      auto* py = static_cast<float*>(y.Lock());
      for (int i = 0; i < g.PointCount(); ++i) {
        // Aligning leaves fractional coordinates, while the kink measure is meant for whole units,
        // so the glyph is rounded before the first measurement.
        px[i] = std::round(px[i]);
        py[i] = std::round(py[i]);
      }
    }
    const double start = worst_kink(g);
    // Makes sure that a kink found later comes from a drag and not from the glyph as it was built.
    ASSERT_LT(start, 1.0);
    const int n = g.PointCount();
    // The drags accumulate on one glyph, so small deviations would add up and show.
    for (int drag = 0; drag < 300; ++drag) {
      std::vector<int> sel(n, 0);
      const int picks = 1 + static_cast<int>(rng() % 4);
      // One pick in eight gets the value 2 instead of 1. A point may be drawn twice, in which case
      // the later value counts.
      for (int p = 0; p < picks; ++p) sel[rng() % n] = (rng() % 8 == 0) ? 2 : 1;
      mtest::select(g, sel);
      // Each offset lies between -20 and 20; 0 is possible, so drags along one axis or without any
      // movement occur too.
      const int dx = static_cast<int>(rng() % 41) - 20, dy = static_cast<int>(rng() % 41) - 20;
      if (tool == 0) {
        Mirvale_ShiftSelectedPoints(&g, dx, dy);
        std::vector<int> want(sel);
        // The move gives back only the flags of 1; a 2 is expected to have become 0.
        for (int& v : want) v = v == 1 ? 1 : 0;
        ASSERT_EQ(mtest::selection(g), want) << "drag " << drag;
      } else {
        // The smooth move is run on a selection that has first been passed through
        // Mirvale_CheckBESel.
        Mirvale_CheckBESel(&g);
        Mirvale_ShiftSelectedPointsSmooth(&g, dx, dy);
      }
      const double kink = worst_kink(g);
      ASSERT_LT(kink, 1.0) << "tool " << tool << " drag " << drag;
    }
  }
}

}  // namespace

namespace {

// Contour headers that promise more points than the arrays hold (a damaged glyph): no
// operation reads or writes beyond the arrays.
TEST(MirvaleDamagedGlyphs, HeadersBeyondTheArrays) {
  const std::vector<P> pts = {{12, 0, 0},   {14, 30, 40}, {14, 70, 0},   {15, 100, 0},
                              {14, 150, 0}, {14, 200, 50}, {13, 200, 100}, {13, 0, 0}};
  // The glyph is built with 8 points and its arrays are then cut to this many, while the contour
  // header still speaks of 8. The three sizes cut inside the first curve, inside the second, and
  // just before the closing point.
  for (int held : {3, 5, 7}) {
    // The bound must match the switch below: an operation added as case 11 runs only if it is
    // raised.
    for (int op = 0; op < 11; ++op) {
      QKCharData g;
      mtest::make(g, pts);
      // Sizes are in bytes: 2 for each kind, 4 for each coordinate and each selection flag.
      ResizeMemory(&g.m_hKinds, static_cast<SIZE_T>(held) * 2);
      ResizeMemory(&g.m_hX, static_cast<SIZE_T>(held) * 4);
      ResizeMemory(&g.m_hY, static_cast<SIZE_T>(held) * 4);
      ResizeMemory(&g.m_hSelect, static_cast<SIZE_T>(held) * 4);
      {
        HandleClass s(g.m_hSelect, 1);
        auto* sel = static_cast<int*>(s.Lock());
        // Selects all points that are left, so that the moves have work to do right up to the end
        // of the arrays.
        for (int i = 0; i < held; ++i) sel[i] = 1;
      }
      int a = 0, b = 0, last = 0;
      // Has room for the 8 points the header promises, not just for those held.
      std::vector<int> out(8, 0);
      float block[7] = {0, 0, 1, 1, 0, 0, 0};
      // No result is compared: an operation passes by returning, and an access outside the arrays
      // would show as a crash or under a memory checker. The calls that take a point get held - 1,
      // the last one present.
      switch (op) {
        case 0: Mirvale_ShiftSelectedPoints(&g, 3, 4); break;
        case 1: Mirvale_ShiftPointsTangential(&g, 3, 4); break;
        case 2: Mirvale_ShiftSelectedPointsSmooth(&g, 3, 4); break;
        case 3: Mirvale_ShiftSelectedSmooth(&g, 3, 4, held - 1); break;
        case 4: Mirvale_CheckBESel(&g); break;
        case 5: Mirvale_CorrectSelection(&g, out.data()); break;
        case 6: Mirvale_FindAnchorControlIndices(&g, held - 1, &a, &b); break;
        case 7: Mirvale_ToggleAnchorPointLabel(&g, held - 1, 1); break;
        case 8: Mirvale_GetTotalSelectedPoints(&g, &last); break;
        case 9: Mirvale_DeselectCtrlPoints(&g); break;
        case 10: Mirvale_Vector(&g, block); break;
      }
    }
  }
}

}  // namespace

namespace {

// A smooth anchor (1) at the start of a straight section and the handle (4) of the smooth
// anchor (3) at its end are selected: the rule that selects anchor 3 runs only when the
// loop reaches the handle, yet the move of anchor 1 already sees anchor 3 as moving, so
// the whole straight section with its handles moves alike and both anchors stay smooth.
TEST(MirvaleShiftSelectedPoints, NeighbourSelectedOnTheWayMovesForEveryRule) {
  const std::vector<P> pts = {{12, 0, 0},     {14, 0, 100},   {14, 50, 200},  {15, 100, 200},
                              {15, 300, 200}, {14, 400, 200}, {14, 450, 100}, {13, 450, 0},
                              {13, 0, 0}};
  QKCharData g;
  mtest::make(g, pts);
  // If anchor 4 were taken as staying, handle 2 would be turned to the line from (300, 200)
  // through the moved anchor (110, 180) and land near (60, 175). Moving the whole group alike puts
  // it at (60, 180) instead.
  mtest::select_points(g, {3, 5});
  Mirvale_ShiftSelectedPoints(&g, 10, -20);
  const auto after = mtest::points(g);
  for (int i : {2, 3, 4, 5}) {
    EXPECT_FLOAT_EQ(after[i].x, pts[i].x + 10) << i;
    EXPECT_FLOAT_EQ(after[i].y, pts[i].y - 20) << i;
  }
  for (int i : {0, 1, 6, 7, 8}) {
    EXPECT_FLOAT_EQ(after[i].x, pts[i].x) << i;
    EXPECT_FLOAT_EQ(after[i].y, pts[i].y) << i;
  }
  // Anchor 4 was selected only for the duration of the move, so its flag must be 0 again.
  EXPECT_EQ(mtest::selection(g), (std::vector<int>{0, 0, 0, 1, 0, 1, 0, 0, 0}));
}

}  // namespace
