// The curve routines one by one: rotation sense, tangents and span arcs, the candidate
// list of the curve set-up, the local fit, the tangent-point search and the limits of
// the curve check and improvement.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "element_trace.h"
#include "scan_block.h"
#include "tracer.h"

namespace {
constexpr double kPi = 3.14159265358979;

struct Parameters {
  Parameters(double tolerance, double corner_size) {
    element_stage().tolerance = tolerance;
    element_stage().corner_size = corner_size;
    element_stage().corner_angle = 45 * 0.017453293 - 1e-5;
  }
};

TEST(Drehsinn, SidesOfTheTangentsAgainstTheChord) {
  struct Case {
    double ax, ay, bx, by;
    int sense;
  };
  const Case cases[] = {
      {1, 1, 1, -1, -1},      // start tangent left of the chord, end tangent right: clockwise
      {1, -1, 1, 1, 1},       // counter-clockwise
      {1, 1, 1, 1, 0},        // both on one side
      {1, 1, 1, -0.001, 0},   // the end hugs the chord
      {0.05, 1, 1, -1, 0},    // the start leaves the chord almost square (dot below 0.1)
  };
  for (const Case& c : cases) {
    const double la = std::hypot(c.ax, c.ay), lb = std::hypot(c.bx, c.by);
    double c1, c2, da, db;
    EXPECT_EQ(Drehsinn(1, 0, c.ax / la, c.ay / la, c.bx / lb, c.by / lb, c1, c2, da, db), c.sense)
        << c.ax << " " << c.ay << " " << c.bx << " " << c.by;
    if (c.sense != 0) {
      EXPECT_NEAR(c1, std::sqrt(0.5), 1e-12);
      EXPECT_NEAR(c2, std::sqrt(0.5), 1e-12);
      EXPECT_NEAR(da, std::sqrt(0.5), 1e-12);
      EXPECT_NEAR(db, std::sqrt(0.5), 1e-12);
    }
  }
  // The font-metrics library's own case: unnormalised directions.
  double c1, c2, da, db;
  EXPECT_EQ(Drehsinn(1, 0, 1, 1, 1, -1, c1, c2, da, db), -1);
  EXPECT_EQ(c1, 1);
  EXPECT_EQ(c2, 1);
}

TEST(Tangents, TanrotLeavesSmallAsymmetryAlone) {
  double tx = 1, ty = 0;
  // Weighted asymmetry below 0.01: nothing turns.
  EXPECT_EQ(tanrot(1, 0.30, 0.29, 0.30, 0.295, tx, ty), 0);
  EXPECT_EQ(tx, 1);
  EXPECT_EQ(ty, 0);
  // A lopsided pair of spans turns the tangent, and it stays a unit vector.
  EXPECT_EQ(tanrot(1, 0.1, 0.5, 0.1, 0.5, tx, ty), 1);
  EXPECT_NEAR(std::hypot(tx, ty), 1, 1e-12);
  EXPECT_LT(ty, 0) << "turned clockwise, against the lopsided turn";
}

TEST(Tangents, CollinearPointsGiveTangentsAlongTheLineAndStraightSpans) {
  const short kinds[] = {12, 14, 13};
  const double points[] = {0, 0, 40, 30, 80, 60};
  ASSERT_EQ(tansec(kinds, points, 0, 2, 0, 2), 0);
  for (int i = 0; i < 3; ++i) {
    double tx, ty;
    section_tangent(i, tx, ty);
    EXPECT_NEAR(tx, 0.8, 1e-9) << i;
    EXPECT_NEAR(ty, 0.6, 1e-9) << i;
  }
  for (int i = 0; i < 2; ++i) {
    CurveSpan s;
    cudirc(kinds, points, i, 2, s);
    EXPECT_EQ(s.sense, 0) << i;
    EXPECT_NEAR(s.length, 50, 1e-4) << i;
  }
}

TEST(Tangents, ClosedSectionHasOneTangentAtBothEndsAndFollowsTheCircle) {
  std::vector<short> kinds;
  std::vector<double> points;
  const int n = 8;
  for (int i = 0; i <= n; ++i) {
    const double t = 2 * kPi * (i % n) / n;
    kinds.push_back(i == 0 ? 12 : 14);
    points.push_back(100 * std::cos(t));
    points.push_back(100 * std::sin(t));
  }
  ASSERT_EQ(tansec(kinds.data(), points.data(), 0, n, 0, n), 0);
  double ax, ay, bx, by;
  section_tangent(0, ax, ay);
  section_tangent(n, bx, by);
  EXPECT_NEAR(ax, bx, 1e-12);
  EXPECT_NEAR(ay, by, 1e-12);
  for (int i = 0; i < n; ++i) {
    double tx, ty;
    section_tangent(i, tx, ty);
    const double t = 2 * kPi * i / n;
    EXPECT_NEAR(tx, -std::sin(t), 0.02) << i;
    EXPECT_NEAR(ty, std::cos(t), 0.02) << i;
  }
  // Every span is an arc of the circle: counter-clockwise, radius about 100.
  for (int i = 0; i < n; ++i) {
    CurveSpan s;
    cudirc(kinds.data(), points.data(), i, n, s);
    EXPECT_EQ(s.sense, 1) << i;
    EXPECT_NEAR(s.r0, 100, 3) << i;
    EXPECT_NEAR(s.length, 2 * kPi * 100 / n, 1) << i;
  }
}

TEST(Tangents, TangentPointsHoldTheLineDirections) {
  // A corner, a straight line into a tangent point, two curve points, a tangent point
  // and the straight line after it.
  const short kinds[] = {13, 15, 14, 14, 15, 13};
  const double points[] = {0, 0, 100, 0, 150, 20, 180, 70, 200, 120, 200, 220};
  ASSERT_EQ(tansec(kinds + 1, points + 2, 0, 3, 0, 4), 0);
  double tx, ty;
  section_tangent(0, tx, ty);
  EXPECT_NEAR(tx, 1, 1e-9);
  EXPECT_NEAR(ty, 0, 1e-9);
  section_tangent(3, tx, ty);
  EXPECT_NEAR(tx, 0, 1e-9);
  EXPECT_NEAR(ty, 1, 1e-9);
  // The exported form over the caller's arrays gives the same.
  double t[8];
  ASSERT_EQ(refine_curve_run_(kinds, points, 1, 4, t), 0);
  EXPECT_NEAR(t[0], 1, 1e-9);
  EXPECT_NEAR(t[7], 1, 1e-9);
  EXPECT_EQ(refine_curve_run_(kinds, points, 2, 2, t), 1);
}

// Candidate directions: a pair that spans more than pi is the short turn through pi.
TEST(CurveSetup, CuanglFindsTheCrossedDirection) {
  ini_cuangl();
  struct Case {
    double a, b;
    short kind;
    bool crossed;
    double offset;
  };
  const Case cases[] = {
      {3.0, -3.0, 1, true, 0.5 * (kPi - 3.0) / (2 * kPi - 6.0) * 2 - 0.5},
      {-0.2, 0.2, 3, true, 0.0},
      {0.1, 0.2, 0, false, -1.0},
      {1.4, 1.7, 4, true, (kPi / 2 - 1.4) / 0.3 - 0.5},
      {0.4, 0.6, 0, true, (kPi / 6 - 0.4) / 0.2 - 0.5},  // a 30-degree direction only
  };
  for (const Case& c : cases) {
    CurveSample s[2];
    s[0].direction = c.a;
    s[1].direction = c.b;
    double offset;
    short kind;
    ASSERT_EQ(cuangl(s, offset, kind), 0);
    EXPECT_EQ(kind, c.kind) << c.a << " " << c.b;
    if (c.crossed) EXPECT_NEAR(offset, c.offset, 1e-6) << c.a << " " << c.b;
    else EXPECT_EQ(offset, -1.0);
  }
}

std::vector<CurveCandidate> candidates(const std::vector<std::pair<float, short>>& v) {
  std::vector<CurveCandidate> out;
  for (const auto& [p, k] : v) out.push_back({p, k});
  return out;
}

TEST(CurveSetup, ChkCupoliMergesAndThins) {
  struct Case {
    std::vector<std::pair<float, short>> in;
    std::vector<std::pair<float, short>> out;
  };
  const Case cases[] = {
      {{{2.0f, 0}, {2.2f, 0}}, {{2.1f, 0}}},                         // 0.2 apart: one at the mean
      {{{1.0f, 0}, {4.0f, 0}, {4.5f, 0}, {6.0f, 0}}, {{1.0f, 0}, {4.0f, 0}, {6.0f, 0}}},  // larger outer gap stays
      {{{1.0f, 0}, {4.0f, 0}, {4.5f, 0}, {8.0f, 0}}, {{1.0f, 0}, {4.5f, 0}, {8.0f, 0}}},
      {{{3.0f, 5}, {3.6f, 3}}, {{3.0f, 5}}},                         // the axis kind 3 gives way to 5
      {{{1.0f, 2}, {2.0f, 2}, {3.0f, 2}}, {{2.0f, 2}}},              // a run of one axis kind
      {{{1.0f, 0}, {3.0f, 0}}, {{1.0f, 0}, {3.0f, 0}}},              // a step apart: both kept
  };
  for (const Case& c : cases) {
    auto list = candidates(c.in);
    chk_cupoli(list);
    ASSERT_EQ(list.size(), c.out.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
      EXPECT_NEAR(list[i].position, c.out[i].first, 1e-6) << i;
      EXPECT_EQ(list[i].kind, c.out[i].second) << i;
    }
  }
}

TEST(CurveSetup, CuendpAndChk2CupoliFillTheGaps) {
  std::vector<CurveCandidate> list;
  cuendp(9.0, list);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_NEAR(list[0].position, 3.0, 1e-6);
  EXPECT_NEAR(list[1].position, 9.0 * 0.6667, 1e-5);
  list.clear();
  cuendp(4.0, list);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_NEAR(list[0].position, 2.0, 1e-6);
  list = candidates({{6.0f, 3}});
  cuendp(20.0, list);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_NEAR(list[0].position, 3.0, 1e-6);
  EXPECT_NEAR(list[2].position, 13.0, 1e-6);
  // Gaps above 2.5 times the mean gap are halved until none is left.
  list = candidates({{0.0f, 0}, {1.0f, 0}, {2.0f, 0}, {40.0f, 0}});
  chk2_cupoli(list);
  const double g = 2.5 * 40 / 3;
  for (std::size_t i = 1; i < list.size(); ++i) EXPECT_LE(list[i].position - list[i - 1].position, g) << i;
  EXPECT_EQ(list.size(), 5u);
  // Three or fewer: left alone.
  list = candidates({{0.0f, 0}, {40.0f, 0}});
  chk2_cupoli(list);
  EXPECT_EQ(list.size(), 2u);
}

// The candidate list holds every candidate of an element, however many: it grows
// instead of being written past its end.
TEST(CurveSetup, CandidateListGrowsBeyondItsFirstSize) {
  ASSERT_EQ(inb_cusetp(4), 0);
  std::vector<CurveCandidate> list;
  for (int i = 999; i >= 0; --i) ASSERT_EQ(cupoli(list, i * 0.5, 0), 0);
  ASSERT_EQ(list.size(), 1000u);
  for (std::size_t i = 1; i < list.size(); ++i) EXPECT_LT(list[i - 1].position, list[i].position);
  // Equal positions go behind each other in the order they came.
  cupoli(list, 10.0, 3);
  cupoli(list, 10.0, 4);
  auto at = std::find_if(list.begin(), list.end(), [](const CurveCandidate& c) { return c.position == 10.0f; });
  ASSERT_NE(at, list.end());
  EXPECT_EQ(at[0].kind, 0);
  EXPECT_EQ(at[1].kind, 3);
  EXPECT_EQ(at[2].kind, 4);
  fin_cusetp();
}

TEST(CurveFit, StraightRunGivesBackTheContourPoint) {
  Parameters p(4, 16);
  // A straight contour of ten segments along x.
  std::vector<std::pair<int, int>> v(10, {40, 0});
  LoadedContour c(0, 0, v);
  for (int k : {3, 5, 7}) {
    double x, y;
    curfit(1, 10, ContourPos{k, 20}, Elen(1, 10), x, y);
    EXPECT_NEAR(x, 40 * k - 20, 1e-6) << k;
    EXPECT_NEAR(y, 0, 1e-6) << k;
  }
  // Near the end the window is one-sided and may fail: the contour point itself.
  double x, y;
  curfit(1, 10, ContourPos{10, 0}, Elen(1, 10), x, y);
  EXPECT_NEAR(x, 400, 1e-6);
  EXPECT_NEAR(y, 0, 1e-6);
}

// One closed smooth curve: an element shorter than four steps gets four curve points
// (its middle, its quarter points and its start); an open curve element one, at its
// middle.
TEST(CurveSetup, ShortElementsGetTheirMiddle) {
  Parameters p(4, 300);  // steps of 600 quarter pixels: about three round the contour
  LoadedContour c(0, 0, {{200, 0}, {200, 200}, {0, 200}, {-200, 200}, {-200, 0}, {-200, -200}, {0, -200}, {200, -200}});
  int capacity = 0;
  inelmem(capacity);
  ElementStageView st = element_stage();
  Element& e = st.elements[0];
  e = Element();
  e.kind = 3;
  e.last = 8;
  e.arc = Elen(1, 8);
  e.end_kind = 14;
  e.start = ContourPos{0, 0};
  e.end = ContourPos{8, 0};
  st.head = st.tail = &e;
  ASSERT_EQ(ini_coknot(), 0);
  ASSERT_EQ(cusetp(&e), 0);
  EXPECT_EQ(coknot_count(), 4);
  // The same stretch as an open element: one point.
  st.closed = false;
  e.end_kind = 13;
  element_stage().repeat = 0;
  ASSERT_EQ(ini_coknot(), 0);
  ASSERT_EQ(cusetp(&e), 0);
  EXPECT_EQ(coknot_count(), 1);
  fin_coknot();
  fin_cusetp();
  clelmem();
}

TEST(TangentCheck, SearchStaysBetweenHalfAndOne) {
  struct Case {
    double means[3];
    double lambda;
  };
  const Case cases[] = {
      {{3, 1, 3}, 0.8 - 0.1 / 3},   // middle best, equal sides: a third back towards the left
      {{3, 2, 1}, 1.0},             // right best: one step on, at most 1.0
      {{1, 2, 3}, 0.6},             // left best: one step back
      {{2, 2, 2}, 0.8},             // all equal: the middle
  };
  for (const Case& c : cases) {
    TangentTrial t[4];
    for (int i = 0; i < 3; ++i) {
      t[i].lambda = 0.7 + 0.1 * i;
      t[i].mean = c.means[i];
    }
    new_tpcheck(t);
    EXPECT_NEAR(t[3].lambda, c.lambda, 1e-9);
    EXPECT_GE(t[3].lambda, 0.5);
    EXPECT_LE(t[3].lambda, 1.0);
  }
  // Far out on the left the step is held at 0.5.
  TangentTrial t[4];
  t[0] = {0.5, 1, 0, 0};
  t[1] = {0.6, 2, 0, 0};
  t[2] = {0.7, 3, 0, 0};
  new_tpcheck(t);
  EXPECT_EQ(t[3].lambda, 0.5);
  // The new trial sorts in; the worst end is dropped.
  t[3] = {0.55, 0.5, 0, 0};
  int best;
  double spread;
  sor_tpcheck(t, best, spread);
  EXPECT_EQ(t[best].lambda, 0.55);
  EXPECT_EQ(t[0].lambda, 0.5);
  EXPECT_EQ(t[2].lambda, 0.6);
  EXPECT_NEAR(spread, 1.5, 1e-12);
}

// A disc traced whole: one closed curve, at most three improvement passes, the curve
// check's passes never more than 100 new points each.
TEST(CurveCheck, DiscIsOneCurveWithinTheLimits) {
  sc_scans::Bitmap b(220, 220);
  for (int y = 0; y < b.h; ++y)
    for (int x = 0; x < b.w; ++x)
      if (std::hypot(x + 0.5 - 110.3, y + 0.5 - 109.8) < 90) b.set(x, y);
  TracedOutline out;
  testing::internal::CaptureStdout();
  ASSERT_EQ(trace_bitmap(b, editor_params(), out), 0);
  testing::internal::GetCapturedStdout();
  ASSERT_EQ(out.size(), 1u);
  EXPECT_LE(cuimpr_passes(), 3);
  EXPECT_LE(cucheck_last_pass_splits(), 100);
  const auto& c = out[0];
  ASSERT_GE(c.size(), 5u);
  EXPECT_EQ(c.front().kind, 12);
  EXPECT_EQ(c.back().kind, 14);
  // Every point on the circle, and one near each of its four extremes.
  for (const auto& q : c) EXPECT_NEAR(std::hypot(q.x - 110.3, q.y - 109.8), 90, 1.0);
  const double extremes[4][2] = {{200.3, 109.8}, {20.3, 109.8}, {110.3, 199.8}, {110.3, 19.8}};
  for (const auto& e : extremes) {
    double nearest = 1e9;
    for (const auto& q : c) nearest = std::fmin(nearest, std::hypot(q.x - e[0], q.y - e[1]));
    EXPECT_LE(nearest, 1.5) << e[0] << " " << e[1];
  }
}

// cucheck's split rules on a measured span: a span not longer than twice the tolerance
// is never split, however far it strays.
TEST(CurveCheck, CudistMeasuresDeviationFromTheArcs) {
  Parameters p(4, 16);
  // The contour: a straight run of ten segments; the span from its start to its end,
  // straight: every deviation 0.
  std::vector<std::pair<int, int>> v(10, {40, 0});
  LoadedContour c(0, 0, v);
  const short kinds[] = {13, 14, 13};
  const double points[] = {0, 0, 200, 0, 400, 0};
  const ContourPos pos[] = {{0, 0}, {5, 0}, {10, 0}};
  tansec(kinds, points, 0, 2, 0, 2);
  CurveDeviation d;
  cudist(kinds, points, pos, 0, 2, d);
  EXPECT_EQ(d.sense, 0);
  EXPECT_NEAR(d.largest, 0, 1e-9);
  EXPECT_NEAR(d.length, 200, 1e-9);
  // A span drawn 10 units off the contour: every deviation 10, mean 10, one-sided.
  const double off[] = {0, 10, 200, 10, 400, 10};
  tansec(kinds, off, 0, 2, 0, 2);
  cudist(kinds, off, pos, 0, 2, d);
  EXPECT_NEAR(d.largest, 10, 1e-9);
  EXPECT_NEAR(d.mean, 10, 0.5);
  EXPECT_NEAR(d.balance, 1.0, 1e-9);
}
// A counter-clockwise arc of the circle of radius 100 round the origin, from angle a0 to
// a1 (degrees), as the improvement's span record.
CurveSpan arc_span(double a0, double a1) {
  CurveSpan s;
  const double t0 = a0 * kPi / 180, t1 = a1 * kPi / 180;
  s.sense = 1;
  s.kind0 = s.kind1 = 14;
  s.p0x = static_cast<float>(100 * std::cos(t0));
  s.p0y = static_cast<float>(100 * std::sin(t0));
  s.p1x = static_cast<float>(100 * std::cos(t1));
  s.p1y = static_cast<float>(100 * std::sin(t1));
  s.r0 = s.r1 = 100;
  s.a_start = static_cast<float>(t0 + kPi / 2);
  s.a_end = static_cast<float>(t1 + kPi / 2);
  s.a_chord = static_cast<float>((t0 + t1) / 2 + kPi / 2);
  s.length = static_cast<float>(100 * (t1 - t0));
  tst_cuangl(s.a_start, s.a_end, s);
  return s;
}

TEST(CurveImprovement, VerticalCrossingHalfwayAddsAPoint) {
  Parameters p(4, 16);
  LoadedContour c(0, 0, std::vector<std::pair<int, int>>(8, {40, 0}));
  const CurveSpan s = arc_span(-25, 25);
  ASSERT_EQ(s.crossings, 1);
  EXPECT_EQ(s.flags[0], 1);
  EXPECT_NEAR(s.angles[0], kPi / 2, 1e-6);
  const ContourPos pos[] = {{1, 0}, {5, 0}};
  std::vector<ImprovementMove> moves;
  std::vector<ImprovementPoint> fresh;
  qli_imppoi(moves, fresh);
  ini_cutimp(false, false, s.length);
  EXPECT_EQ(cutimp(s, nullptr, pos, 0, 0, true), 0);
  qli_imppoi(moves, fresh);
  EXPECT_TRUE(moves.empty());
  ASSERT_EQ(fresh.size(), 1u);
  EXPECT_NEAR(fresh[0].x, 100, 1e-3);
  EXPECT_NEAR(fresh[0].y, 0, 1e-3);
  // Its contour position sorts between the span's two points.
  EXPECT_TRUE(fresh[0].pos.vertex > 1 && fresh[0].pos.vertex <= 5);
  // In the later passes a crossing only moves points: the ends of an open section stay.
  ini_cutimp(false, false, s.length);
  cutimp(s, nullptr, pos, 0, 1, true);
  qli_imppoi(moves, fresh);
  EXPECT_TRUE(moves.empty());
  EXPECT_TRUE(fresh.empty());
}

// On a closed curve a crossing close to a point that may move (a third of the way or
// less, more than an eighth of the tolerance from it) moves that point onto it.
TEST(CurveImprovement, CrossingNearAMovablePointMovesIt) {
  Parameters p(4, 16);
  LoadedContour c(0, 0, std::vector<std::pair<int, int>>(8, {40, 0}));
  CurveSpan first = arc_span(-70, -10);
  first.crossings = 0;  // a span without crossings before it
  const CurveSpan second = arc_span(-10, 50);
  ASSERT_GE(second.crossings, 1);
  const ContourPos pos[] = {{1, 0}, {3, 0}, {5, 0}};
  std::vector<ImprovementMove> moves;
  std::vector<ImprovementPoint> fresh;
  qli_imppoi(moves, fresh);
  ini_cutimp(true, false, second.length);
  cutimp(first, &second, pos, 0, 1, false);
  cutimp(second, nullptr, pos, 1, 1, false);
  qli_imppoi(moves, fresh);
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_EQ(moves[0].point, 1);
  EXPECT_NEAR(moves[0].x, 100, 1e-3);
  EXPECT_NEAR(moves[0].y, 0, 1e-3);
  EXPECT_TRUE(fresh.empty());
}

TEST(CurveImprovement, CrossedTableAnglesRunFromTheStartToTheEnd) {
  CurveSpan s;
  // Through 0 and 30 degrees, clockwise: the list runs from a to b.
  tst_cuangl(0.7, -0.2, s);
  ASSERT_EQ(s.crossings, 2);
  EXPECT_NEAR(s.angles[0], kPi / 6, 1e-6);
  EXPECT_EQ(s.flags[0], 0);
  EXPECT_NEAR(s.angles[1], 0, 1e-6);
  EXPECT_EQ(s.flags[1], 1);
  // The short way across pi; the angle is given as pi (or -pi).
  tst_cuangl(3.0, -3.0, s);
  ASSERT_EQ(s.crossings, 1);
  EXPECT_NEAR(std::fabs(s.angles[0]), kPi, 1e-6);
  EXPECT_EQ(s.flags[0], 1);
}
}  // namespace

// The split rules of the curve check on measured spans (tolerance 4): far spans and
// one-sided bulges are split, short spans never, however far they stray.
TEST(CurveCheck, SplitsFarSpansAndBulgesButNeverShortOnes) {
  struct Case {
    double largest, mean, balance, first, last, length;
    bool split;
  };
  const Case cases[] = {
      {4.5, 1.0, 0.6, 0, 0, 100, true},    // strays more than the tolerance
      {4.0, 1.0, 0.6, 0, 0, 100, false},   // exactly the tolerance is good enough
      {50, 20, 1.0, 0, 0, 8, false},       // twice the tolerance long: never split
      {50, 20, 1.0, 0, 0, 8.01, true},
      {3.0, 1.5, 0.95, 0.2, 0.3, 100, true},   // a bulge to one side, small at the ends
      {3.0, 1.5, 0.95, 1.0, 0.6, 100, false},  // the ends deviate as much as the mean
      {3.0, 1.5, 0.90, 0.2, 0.3, 100, false},  // not one-sided enough
      {3.0, 1.3, 0.95, 0.2, 0.3, 100, false},  // mean below a third of the tolerance
      {3.0, 1.5, 0.95, 0.2, 0.3, 8, false},    // a bulge on a short span
  };
  for (const Case& c : cases) {
    CurveDeviation d;
    d.largest = c.largest;
    d.mean = c.mean;
    d.balance = c.balance;
    d.first = c.first;
    d.last = c.last;
    d.length = c.length;
    EXPECT_EQ(cucheck_splits(d, 4), c.split) << c.largest << " " << c.mean << " " << c.balance << " " << c.length;
  }
}

TEST(TangentCheck, BestPlacesAtTheEndsOfTheLinePutThePointBack) {
  const std::pair<double, bool> cases[] = {{0.5, false},   {0.6, false},  {0.6001, true}, {0.8, true},
                                           {0.9989, true}, {0.999, false}, {1.0, false}};
  for (const auto& [lambda, kept] : cases) EXPECT_EQ(tpcheck_keeps(lambda), kept) << lambda;
}

// A stadium (a rectangle with half discs at both ends) traced whole: its tangent points
// join the straight sides and the end curves; wherever the tangent-point check slid
// them, they stay on their straight side, and the curves stay on the circles.
TEST(TangentCheck, StadiumTangentPointsStayOnTheStraightSides) {
  constexpr double cx0 = 80.4, cx1 = 220.6, cy = 90.3, r = 60;
  sc_scans::Bitmap b(300, 180);
  for (int y = 0; y < b.h; ++y)
    for (int x = 0; x < b.w; ++x) {
      const double px = x + 0.5, py = y + 0.5;
      const double dx = px < cx0 ? px - cx0 : px > cx1 ? px - cx1 : 0;
      if (std::hypot(dx, py - cy) < r) b.set(x, y);
    }
  TracedOutline out;
  testing::internal::CaptureStdout();
  ASSERT_EQ(trace_bitmap(b, editor_params(), out), 0);
  testing::internal::GetCapturedStdout();
  ASSERT_EQ(out.size(), 1u);
  EXPECT_LE(cucheck_last_pass_splits(), 100);
  int tangents = 0;
  for (const auto& q : out[0]) {
    const double dx = q.x < cx0 ? q.x - cx0 : q.x > cx1 ? q.x - cx1 : 0;
    // Every point lies on the outline.
    EXPECT_NEAR(std::hypot(dx, q.y - cy), r, 1.5) << q.x << " " << q.y << " kind " << q.kind;
    if (q.kind != 15) continue;
    ++tangents;
    // A tangent point lies on a straight side, at most a little into the curve.
    EXPECT_NEAR(std::fabs(q.y - cy), r, 1.0) << q.x << " " << q.y;
    EXPECT_GT(q.x, cx0 - 8) << q.y;
    EXPECT_LT(q.x, cx1 + 8) << q.y;
  }
  EXPECT_GE(tangents, 2);
}

// Tilted ellipses traced whole: wherever the outline's tangent is horizontal or vertical
// a point lies within two pixels, and within one at nearly all of them (the
// improvement's crossings place most; a point is added or moved where the traced
// staircase shows an extreme that none lies near).
TEST(CurveImprovement, EveryExtremeOfATiltedEllipseHasAPoint) {
  struct Case {
    double a, b, tilt;  // half axes in pixels, tilt in degrees
  };
  const Case cases[] = {{90, 40, 20}, {90, 40, 35}, {70, 25, 55}, {100, 60, 10}, {45, 30, 70}};
  int extremes = 0, within_a_pixel = 0;
  for (const Case& k : cases) {
    const double cx = 120.3, cy = 119.8, f = k.tilt * kPi / 180;
    auto at = [&](double t, double& x, double& y) {
      x = cx + k.a * std::cos(t) * std::cos(f) - k.b * std::sin(t) * std::sin(f);
      y = cy + k.a * std::cos(t) * std::sin(f) + k.b * std::sin(t) * std::cos(f);
    };
    sc_scans::Bitmap bm(240, 240);
    for (int y = 0; y < bm.h; ++y)
      for (int x = 0; x < bm.w; ++x) {
        const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
        const double u = dx * std::cos(f) + dy * std::sin(f), v = -dx * std::sin(f) + dy * std::cos(f);
        if (u * u / (k.a * k.a) + v * v / (k.b * k.b) < 1) bm.set(x, y);
      }
    TracedOutline out;
    testing::internal::CaptureStdout();
    ASSERT_EQ(trace_bitmap(bm, editor_params(), out), 0);
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(out.size(), 1u) << k.tilt;
    // The points go round the centre in one sense, once (a point sorted in by a stale
    // place on the contour turns back).
    double turned = 0;
    int backwards = 0;
    for (std::size_t i = 1; i < out[0].size(); ++i) {
      const double a0 = std::atan2(out[0][i - 1].y - cy, out[0][i - 1].x - cx);
      const double a1 = std::atan2(out[0][i].y - cy, out[0][i].x - cx);
      const double d = std::remainder(a1 - a0, 2 * kPi);
      turned += d;
      if (d * turned < 0) ++backwards;
    }
    EXPECT_NEAR(std::fabs(turned), 2 * kPi, 1e-6) << k.tilt;
    EXPECT_EQ(backwards, 0) << k.tilt;
    // The four extremes: where x or y along the ellipse turns.
    constexpr int steps = 7200;
    for (int axis = 0; axis < 2; ++axis)
      for (int s = 0; s < steps; ++s) {
        double x0, y0, x1, y1, x2, y2;
        at(2 * kPi * (s - 1) / steps, x0, y0);
        at(2 * kPi * s / steps, x1, y1);
        at(2 * kPi * (s + 1) / steps, x2, y2);
        const double c0 = axis == 0 ? x0 : y0, c1 = axis == 0 ? x1 : y1, c2 = axis == 0 ? x2 : y2;
        if ((c1 - c0) * (c2 - c1) >= 0) continue;
        double nearest = 1e9;
        for (const auto& q : out[0]) nearest = std::fmin(nearest, std::hypot(q.x - x1, q.y - y1));
        EXPECT_LE(nearest, 2.0) << "tilt " << k.tilt << " extreme (" << x1 << ", " << y1 << ")";
        ++extremes;
        if (nearest <= 1.0) ++within_a_pixel;
      }
  }
  EXPECT_EQ(extremes, 20);
  EXPECT_GE(within_a_pixel, 17);
}
