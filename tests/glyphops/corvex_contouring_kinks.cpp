// The loop search behind kink marks of an offset contour and the cuts it leads to.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "contouring.h"
#include "section_geometry.h"
#include "offset_settings.h"

namespace {

// A counter-clockwise contour whose lower edge runs past a split inner corner and comes
// back across itself: the small loop (50,0) (60,0) (50,-10) turns clockwise.
struct Pt {
  short k;
  float x, y;
};
const std::vector<Pt> kLoop = {{13, 0, 0},   {13, 60, 0},   {1013, 50, -10},
                               {13, 50, 10}, {13, 50, 100}, {13, 0, 100}};

// The contour with ring point `start` first, as positions 1 .. m + 1 (start kind 12).
struct Flat {
  std::vector<short> k, plain;
  std::vector<float> x, y, tx, ty, g;
  Flat(std::vector<Pt> ring, int start) {
    const int m = int(ring.size());
    for (int i = 0; i <= m; ++i) {
      const Pt& p = ring[std::size_t((start + i) % m)];
      k.push_back(p.k);
      plain.push_back(short(p.k > 1000 ? p.k - 1000 : p.k));
      x.push_back(p.x);
      y.push_back(p.y);
    }
    k[0] = short(k[0] > 1000 ? k[0] : 12);
    tx.assign(k.size(), 0.f);
    ty.assign(k.size(), 0.f);
    g.assign(k.size(), 0.f);
  }
};

struct FindCase {
  const char* name;
  int start;          // ring point that starts the contour
  int corner_at;      // ring point turned into a split corner (1013), -1 none
  int status;         // 0 found
  int c, d, e, f;     // positions of the found sections
};

class KinkLoopSearch : public ::testing::TestWithParam<FindCase> {
 protected:
  void SetUp() override {
    saved_ = offset_settings;
    offset_settings.offset_side = -1;
    offset_settings.overlap_mode = 1;
  }
  void TearDown() override { offset_settings = saved_; }
  OffsetSettings saved_{};
};

TEST_P(KinkLoopSearch, FindsTheCrossingOfTheSectionsAroundTheMark) {
  const FindCase& fc = GetParam();
  std::vector<Pt> ring = kLoop;
  if (fc.corner_at >= 0) ring[std::size_t(fc.corner_at)].k = 1013;
  Flat a(ring, fc.start);
  const int m = int(ring.size());
  const int mark = 1 + ((2 - fc.start + m) % m == 0 ? m : (2 - fc.start + m) % m);
  int c = 0, d = 0, e = 0, f = 0, st = -1;
  float X = 0, Y = 0;
  find_kink_loop_(a.k.data(), a.plain.data(), a.x.data(), a.y.data(), a.tx.data(),
                  a.ty.data(), a.g.data(), mark, 5, 1, m + 1, c, d, e, f, 1, 0, X, Y, st);
  ASSERT_EQ(st, fc.status);
  if (st != 0) return;
  EXPECT_EQ(c, fc.c);
  EXPECT_EQ(d, fc.d);
  EXPECT_EQ(e, fc.e);
  EXPECT_EQ(f, fc.f);
  EXPECT_NEAR(X, 50, 1e-3);
  EXPECT_NEAR(Y, 0, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KinkLoopSearch,
    ::testing::Values(
        // Shell 1 pairs the mark's own sections; the loop turns up in shell 2, row 2.
        FindCase{"InShellTwo", 0, -1, 0, 1, 2, 3, 4},
        // The section before the mark ends the contour: c is the last section.
        FindCase{"AcrossTheStart", 1, -1, 0, 6, 7, 2, 3},
        // A split corner right before the mark ends every shell before the crossing.
        FindCase{"CornerEndsTheShell", 0, 1, 1, 0, 0, 0, 0}),
    [](const ::testing::TestParamInfo<FindCase>& i) { return std::string(i.param.name); });

TEST(KinkLoopSearch, WrongSenseIsNoLoop) {
  OffsetSettings saved = offset_settings;
  offset_settings.offset_side = 1;  // the other side: the same crossing turns the wrong way
  Flat a(kLoop, 0);
  int c, d, e, f, st = -1;
  float X, Y;
  find_kink_loop_(a.k.data(), a.plain.data(), a.x.data(), a.y.data(), a.tx.data(),
                  a.ty.data(), a.g.data(), 3, 15, 1, 7, c, d, e, f, 1, 0, X, Y, st);
  EXPECT_EQ(st, 1);
  offset_settings = saved;
}

TEST(KinkLoopSearch, ALoopWiderThanTwiceTheDistanceIsNoKinkLoop) {
  // kLoop ten times larger: its loop, a triangle of area 5000 and length 341, is a kink
  // loop of an offset by 20 (no wider than 40) but not of one by 5.
  OffsetSettings saved = offset_settings;
  offset_settings.offset_side = -1;
  offset_settings.overlap_mode = 1;
  std::vector<Pt> big = kLoop;
  for (Pt& p : big) {
    p.x *= 10;
    p.y *= 10;
  }
  for (const float distance : {20.f, 5.f}) {
    offset_settings.offset_dx = offset_settings.offset_dy = distance;
    Flat a(big, 0);
    int c = 0, d = 0, e = 0, f = 0, st = -1;
    float X = 0, Y = 0;
    find_kink_loop_(a.k.data(), a.plain.data(), a.x.data(), a.y.data(), a.tx.data(),
                    a.ty.data(), a.g.data(), 3, 5, 1, 7, c, d, e, f, 1, 0, X, Y, st);
    EXPECT_EQ(st, distance == 20.f ? 0 : 1) << distance;
  }
  offset_settings = saved;
}

// The cut itself, over the driver: the loop's points give way to the crossing.
TEST(KinkLoopCut, LoopPointsGiveWayToTheCrossing) {
  OffsetSettings saved = offset_settings;
  offset_settings.offset_side = -1;
  offset_settings.overlap_mode = 1;
  for (int start : {0, 1}) {
    Flat a(kLoop, start);
    std::vector<short> k = a.k;
    std::vector<float> x = a.x, y = a.y;
    int n = int(k.size()), last = n, st = -1;
    const int capacity = n;
    k.resize(std::size_t(capacity));
    cut_kink_loops_(capacity, n, k.data(), x.data(), y.data(), 1, 0, 1, last, st);
    ASSERT_EQ(st, 0);
    ASSERT_EQ(last, 6) << "start " << start;  // 7 points less (60,0), (50,-10), plus one
    int at = -1;
    for (int i = 0; i < last && at < 0; ++i)
      if (std::fabs(x[std::size_t(i)] - 50) < 1e-3 && std::fabs(y[std::size_t(i)]) < 1e-3)
        at = i;
    ASSERT_GE(at, 0);
    for (int i = 0; i < last; ++i) EXPECT_LT(k[std::size_t(i)], 1000);
    EXPECT_EQ(k[0], 12);
    // Over the start the crossing becomes the start point; the closing point repeats it.
    if (start == 1) {
      EXPECT_EQ(at, 0);
      EXPECT_EQ(k[std::size_t(last - 1)], 13);
      EXPECT_EQ(x[std::size_t(last - 1)], x[0]);
    } else {
      EXPECT_EQ(k[std::size_t(at)], 13);
    }
  }
  offset_settings = saved;
}

struct HalfCase {
  const char* name;
  float t1x, t1y, t2x, t2y;  // tangents at the section's ends
  float bx, by;              // the crossing
  int towards_end;
  int status;
  float hx, hy;
};

TEST(KinkLoopCut, HalfwayPointOnTheBiarcOfACurvedSection) {
  // The section (0,0) -> (100,100) is the quarter circle of radius 100 around (0,100)
  // when its tangents are +x and +y (both arcs of its biarc lie on that circle).
  const float s60 = 86.6025f, s75 = 96.5926f, c75 = 25.8819f;
  const HalfCase cases[] = {
      {"WholeQuarter", 1, 0, 0, 1, 100, 100, 0, 0, 70.7107f, 29.2893f},
      {"FromTheEnd", 1, 0, 0, 1, 0, 0, 1, 0, 70.7107f, 29.2893f},
      // The crossing at 60 degrees lies on the second arc.
      {"FirstArcPoint", 1, 0, 0, 1, s60, 50, 0, 0, 50, 13.3975f},
      {"SecondArcPoint", 1, 0, 0, 1, s60, 50, 1, 0, s75, 100 - c75},
      // 8 degrees in all: a half of 4 is too small.
      {"FiveDegreeRule", 1, 0, 0, 1, 13.917f, 0.973f, 0, 1, 0, 0},
      {"OffTheSection", 1, 0, 0, 1, 50, 0, 0, 1, 0, 0},
      {"BeyondItsEnd", 1, 0, 0, 1, -100, 100, 0, 1, 0, 0},
      // Tangents along the chord: a straight section has no arc.
      {"Straight", 0.7071f, 0.7071f, 0.7071f, 0.7071f, 50, 50, 0, 1, 0, 0},
  };
  for (const HalfCase& hc : cases) {
    float hx = 0, hy = 0;
    int st = -1;
    kink_halfway_point_(0, 0, hc.t1x, hc.t1y, 100, 100, hc.t2x, hc.t2y, hc.bx, hc.by,
                        hc.towards_end, hx, hy, st);
    EXPECT_EQ(st, hc.status) << hc.name;
    if (st == 0) {
      EXPECT_NEAR(hx, hc.hx, 1e-2) << hc.name;
      EXPECT_NEAR(hy, hc.hy, 1e-2) << hc.name;
    }
  }
  // A biarc of two different radii: the halfway point lies on it, at half the turn.
  float hx = 0, hy = 0;
  int st = -1;
  const float t2x = 0, t2y = 1;  // a quarter turn in all
  kink_halfway_point_(0, 0, 1, 0, 150, 100, t2x, t2y, 150, 100, 0, hx, hy, st);
  ASSERT_EQ(st, 0);
  float jx, jy, r1, c1x, c1y, r2, c2x, c2y;
  int bs = -1;
  tangent_pair_intersection_(0, 0, 1, 0, 150, 100, t2x, t2y, jx, jy, r1, c1x, c1y, r2, c2x,
                             c2y, bs);
  ASSERT_EQ(bs, 0);
  const float d1 = std::hypot(hx - c1x, hy - c1y) - std::fabs(r1);
  const float d2 = std::hypot(hx - c2x, hy - c2y) - std::fabs(r2);
  EXPECT_LT(std::min(std::fabs(d1), std::fabs(d2)), 1e-2f);
  // Its direction of travel there is the mean of the end tangents (45 degrees).
  const bool on_first = std::fabs(d1) <= std::fabs(d2);
  const float ox = on_first ? c1x : c2x, oy = on_first ? c1y : c2y;
  const float a = std::atan2(hy - oy, hx - ox) + (r1 > 0 ? 1.5707963f : -1.5707963f);
  EXPECT_NEAR(a, 0.7853982f, 1e-3);
}

}  // namespace

namespace {

// Contours given without their closing point; the first point is the start (its kind is
// the closing point's kind), and mark_kinks_ sees positions 1 .. m + 1.
struct MarkCase {
  const char* name;
  std::vector<Pt> ring;
  std::vector<short> want;  // kinds of positions 1 .. m + 1 after the marking
};

class KinkMarks : public ::testing::TestWithParam<MarkCase> {};

TEST_P(KinkMarks, SharpSmoothTurnsNearAnotherMark) {
  const MarkCase& mc = GetParam();
  std::vector<short> k;
  std::vector<float> x, y;
  for (const Pt& p : mc.ring) {
    k.push_back(p.k);
    x.push_back(p.x);
    y.push_back(p.y);
  }
  k.push_back(mc.ring[0].k);
  x.push_back(mc.ring[0].x);
  y.push_back(mc.ring[0].y);
  k[0] = 12;
  const int last = int(k.size());
  std::vector<float> len(k.size()), tx(k.size()), ty(k.size());
  mark_kinks_(k.data(), x.data(), y.data(), len.data(), tx.data(), ty.data(), 1, last);
  EXPECT_EQ(k, mc.want);
}

INSTANTIATE_TEST_SUITE_P(
    Contours, KinkMarks,
    ::testing::Values(
        // Three curve corners two points apart keep each other's marks.
        MarkCase{"curve_square",
                 {{13, 0, 0}, {14, 500, 0}, {14, 1000, 0}, {14, 1000, 500}, {14, 1000, 1000},
                  {14, 500, 1000}, {14, 0, 1000}, {14, 0, 500}},
                 {12, 14, 1014, 14, 1014, 14, 1014, 14, 13}},
        // A single sharp curve point with no other mark is left alone.
        MarkCase{"isolated",
                 {{13, 0, 0}, {14, 500, 0}, {14, 1000, 0}, {14, 1000, 500}, {13, 1000, 1000},
                  {13, 500, 1000}, {13, 0, 1000}},
                 {12, 14, 14, 14, 13, 13, 13, 13}},
        // A split corner two points on keeps it.
        MarkCase{"split_corner_near",
                 {{13, 0, 0}, {14, 500, 0}, {14, 1000, 0}, {14, 1000, 500}, {1013, 1000, 1000},
                  {13, 500, 1000}, {13, 0, 1000}},
                 {12, 14, 1014, 14, 1013, 13, 13, 13}},
        // Tangent points on both sides end the walks before they reach the split corner.
        MarkCase{"walks_stop_at_tangent_points",
                 {{13, 0, 0}, {15, 500, 0}, {14, 1000, 0}, {15, 1000, 500}, {1013, 1000, 1000},
                  {13, 500, 1000}, {13, 0, 1000}},
                 {12, 15, 14, 15, 1013, 13, 13, 13}},
        // A tangent point between two corners is never marked.
        MarkCase{"tangent_between_corners",
                 {{13, 0, 0}, {13, 500, 0}, {15, 1000, 0}, {13, 1000, 500}, {1013, 1000, 1000},
                  {13, 0, 1000}},
                 {12, 13, 15, 13, 1013, 13, 13}},
        // The closing point stands for the start: marks pair across the contour's end.
        MarkCase{"across_the_start",
                 {{14, 0, 0}, {14, 500, 0}, {13, 1000, 0}, {13, 1000, 1000}, {14, 0, 1000}},
                 {12, 14, 13, 13, 1014, 1014}}),
    [](const ::testing::TestParamInfo<MarkCase>& i) { return std::string(i.param.name); });

}  // namespace

// Zigzags: on the lower edge the smooth points (50,0) and (45,2) make the outline double
// back twice, once each way; they become one point at (47.5,1). Contours of 7 points
// with the closing one are left alone. A zigzag over the start moves the start and the
// closing point with it. A tangent point of the pair, first or second, keeps the merged
// point a tangent point.
TEST(KinkLoopCut, ZigzagsOfSmoothPointsBecomeOnePoint) {
  struct Case {
    const char* name;
    std::vector<Pt> ring;
    int start;        // ring point that starts the contour
    bool smoothed;
    int at;           // position of the merged point
    short kind;       // its kind (at the closing point when it is the start)
  };
  const std::vector<Pt> eight = {{13, 0, 0},     {14, 50, 0},   {14, 45, 2}, {13, 100, 0},
                                 {13, 100, 100}, {13, 0, 100}, {13, 0, 50}};
  std::vector<Pt> seven = eight;
  seven.pop_back();
  std::vector<Pt> tangent = eight;
  tangent[1].k = 15;
  std::vector<Pt> tangent_second = eight;
  tangent_second[2].k = 15;
  const Case cases[] = {
      {"8 points", eight, 0, true, 2, 14},
      {"7 points", seven, 0, false, 0, 0},
      {"tangent point first", tangent, 0, true, 2, 15},
      {"tangent point second", tangent_second, 0, true, 2, 15},
      {"over the start", eight, 1, true, 1, 14},
  };
  for (const Case& c : cases) {
    Flat a(c.ring, c.start);
    // A point of another contour behind this one moves down with the merge.
    a.k.push_back(12);
    a.x.push_back(-7);
    a.y.push_back(-9);
    std::vector<float> tx(a.k.size()), ty(a.k.size());
    for (std::size_t i = 0; i < tx.size(); ++i) {
      tx[i] = float(i);
      ty[i] = -float(i);
    }
    const int m = int(c.ring.size());
    int n = m + 2, last = m + 1;
    smooth_zigzags_(n, a.k.data(), a.x.data(), a.y.data(), tx.data(), ty.data(), 1, last);
    ASSERT_EQ(last, c.smoothed ? m : m + 1) << c.name;
    ASSERT_EQ(n, last + 1) << c.name;
    EXPECT_EQ(a.k[std::size_t(n - 1)], 12) << c.name;
    EXPECT_EQ(a.x[std::size_t(n - 1)], -7.f) << c.name;
    EXPECT_EQ(a.k[0], 12) << c.name;
    EXPECT_EQ(a.x[std::size_t(last - 1)], a.x[0]) << c.name;
    EXPECT_EQ(a.y[std::size_t(last - 1)], a.y[0]) << c.name;
    if (!c.smoothed) continue;
    const std::size_t at = std::size_t(c.at - 1);
    EXPECT_FLOAT_EQ(a.x[at], 47.5f) << c.name;
    EXPECT_FLOAT_EQ(a.y[at], 1.f) << c.name;
    EXPECT_EQ(c.at == 1 ? a.k[std::size_t(last - 1)] : a.k[at], c.kind) << c.name;
    EXPECT_EQ(tx[at], float(at)) << c.name;  // the first point's tangent
    EXPECT_EQ(tx[std::size_t(n - 1)], float(n)) << c.name;  // moved down
  }
}
