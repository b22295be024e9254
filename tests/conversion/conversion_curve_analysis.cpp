// The curve analysis on small shapes: run tangents, biarcs and extremum points, the curve
// run passes before and after the analysis, curved stems, line-to-curve stems, the
// rounding of curved stems with the curve points that follow, counters, stem chains and
// the width classes of the regularising pass.
#include <gtest/gtest.h>

#include <cmath>
#include <tuple>
#include <vector>

#include "analysis_steps.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

using Pt = std::tuple<short, double, double>;  // kind, x, y

struct Ring {
  std::vector<Pt> points;  // without the closing point
  int nesting = 0;
  int sense = -1;
};

// An analysis outline: each contour starts with a start point on its first place and ends
// with a closing point there that carries the place's kind.
AnalysisOutline outline(const std::vector<Ring>& rings, std::uint32_t number = 65) {
  AnalysisOutline o;
  o.number = number;
  for (const Ring& r : rings) {
    std::vector<Pt> pts = r.points;
    pts[0] = Pt{12, std::get<1>(r.points[0]), std::get<2>(r.points[0])};
    pts.push_back(r.points[0]);
    for (const Pt& p : pts) {
      const short k = std::get<0>(p);
      o.info.push_back(k == 12 ? 0x80 : k == 13 ? 0x100 : k == 14 ? 0x200 : 0x400);
      o.link.push_back(0);
      o.counter_partner.push_back(0);
      o.x.push_back(std::get<1>(p));
      o.y.push_back(std::get<2>(p));
    }
    o.last_point.push_back(static_cast<std::int32_t>(o.x.size()) - 1);
    o.nesting.push_back(static_cast<std::int16_t>(r.nesting));
    o.colour.push_back(0);
    const bool hole = r.nesting % 2 == 1;
    o.contour_flags.push_back(static_cast<std::int16_t>((hole ? 1 : 2) | (r.sense < 0 ? 4 : r.sense > 0 ? 8 : 16)));
  }
  o.point_count = o.point_capacity = static_cast<int>(o.x.size());
  o.header_points = o.point_count;
  o.contour_count = static_cast<int>(rings.size());
  o.group_last.assign(rings.size(), 0);
  return o;
}

// n curve points on a circle, counter-clockwise from angle a0 (degrees).
std::vector<Pt> circle(double cx, double cy, double r, int n, double a0 = 0, short kind = 14) {
  std::vector<Pt> out;
  for (int k = 0; k < n; ++k) {
    const double t = (a0 + 360.0 * k / n) * kPi / 180.0;
    out.emplace_back(kind, cx + r * std::cos(t), cy + r * std::sin(t));
  }
  return out;
}

OutlineWorkArrays table(int n) {
  OutlineWorkArrays w;
  new_point_buffers(w, n + 1);
  return w;
}

void set_tangent(OutlineWorkArrays& w, int i, double x, double y) {
  const double l = std::sqrt(x * x + y * y);
  w.arrays[kTangentX][static_cast<std::size_t>(i)] = x / l;
  w.arrays[kTangentY][static_cast<std::size_t>(i)] = y / l;
}

double TX(const OutlineWorkArrays& w, int i) { return w.arrays[kTangentX][static_cast<std::size_t>(i)]; }
double TY(const OutlineWorkArrays& w, int i) { return w.arrays[kTangentY][static_cast<std::size_t>(i)]; }

// ---- Biarcs and extremum points ----

TEST(CurveGeometry, QuarterCircleBiarc) {
  AnalysisOutline o = outline({{{{13, 0, 100}, {13, 100, 0}, {13, 0, 0}}}});
  OutlineWorkArrays w = table(o.point_count);
  set_tangent(w, 0, 1, 0);
  set_tangent(w, 1, 0, -1);
  double s1, s2, c1, c2;
  EXPECT_EQ(chord_frame_test(std::sqrt(0.5), -std::sqrt(0.5), 1, 0, 0, -1, s1, s2, c1, c2), 2021);
  double jx, jy, r1, c1x, c1y, c2x, c2y, r2;
  ASSERT_EQ(fit_segment_biarc(o, w, 0, 1, jx, jy, r1, c1x, c1y, c2x, c2y, r2), 0);
  EXPECT_NEAR(r1, -100, 1e-9);
  EXPECT_NEAR(r2, -100, 1e-9);
  EXPECT_NEAR(c1x, 0, 1e-9);
  EXPECT_NEAR(c1y, 0, 1e-9);
  EXPECT_NEAR(c2x, 0, 1e-9);
  EXPECT_NEAR(c2y, 0, 1e-9);
  EXPECT_NEAR(jx, 70.7106781, 1e-6);
  EXPECT_NEAR(jy, 70.7106781, 1e-6);
  // Tangents on one side of the chord give no biarc.
  set_tangent(w, 1, 1, 0);
  EXPECT_EQ(fit_segment_biarc(o, w, 0, 1, jx, jy, r1, c1x, c1y, c2x, c2y, r2), kNoResult);
}

TEST(CurveGeometry, ExtremumKinds) {
  struct Case {
    double t0x, t0y, t1x, t1y;
    int status;
    int axis;  // 0 a y-extremum below the chord's start, 1 an x-extremum
  };
  // Chord from (0, 0) to (100, 100).
  const Case cases[] = {
      {1, -0.05, -0.05, 1, 0, 0},  // both components flip: a y-extremum
      {1, -0.3, 0.3, 1, 0, 0},     // only y flips
      {-0.3, 1, 1, 0.3, 0, 1},     // only x flips
      {1, 0.2, 0.2, 1, kNoResult, 0},
  };
  for (const Case& c : cases) {
    AnalysisOutline o = outline({{{{13, 0, 0}, {13, 100, 100}, {13, 0, 100}}}});
    OutlineWorkArrays w = table(o.point_count);
    set_tangent(w, 0, c.t0x, c.t0y);
    set_tangent(w, 1, c.t1x, c.t1y);
    double ex = 0, ey = 0;
    ASSERT_EQ(curve_extremum_between(o, w, 0, ex, ey), c.status) << c.t0x << " " << c.t0y;
    if (c.status) continue;
    double jx, jy, r1, c1x, c1y, c2x, c2y, r2;
    ASSERT_EQ(fit_segment_biarc(o, w, 0, 1, jx, jy, r1, c1x, c1y, c2x, c2y, r2), 0);
    if (c.axis == 0) {
      EXPECT_NEAR(ex, c1x, 1e-9);
      EXPECT_LT(ey, 0);
    } else {
      EXPECT_NEAR(ey, c1y, 1e-9);
      EXPECT_LT(ex, 0);
    }
  }
}

TEST(CurveGeometry, PlacingAnExtremum) {
  // Chord 1 runs from the corner (0, 0) to the corner (100, 0).
  struct Case {
    double tolerance, ex, ey;
    int status;
    bool inserted;
  };
  const Case cases[] = {
      {5, 3, 10, 0, false},     // 3 percent from a corner: the corner stands for it
      {5, 7, 10, 0, true},      // 7 percent: a new curve point
      {5, 50, 0.3, kNoResult, false},  // its rounded y is that of the chord's ends
      {5, 97, 10, 0, false},    // near the far corner
      {25, 10, 10, 0, true},    // inside the tolerance of a corner but beyond 5 percent
      {75, 10, 10, 0, true},    // the tolerance folds to 25
  };
  for (const Case& c : cases) {
    AnalysisOutline o = outline({{{{13, 0, 100}, {13, 0, 0}, {13, 100, 0}, {13, 100, 100}}}});
    int a = 1, b = 2, first = 0, last = 4;
    double t = c.tolerance;
    EXPECT_EQ(place_extremum_point(o, c.ex, c.ey, 1, a, b, first, last, t), c.status) << c.ex;
    EXPECT_LE(t, 50);
    EXPECT_EQ(o.point_count, c.inserted ? 6 : 5) << c.ex;
    EXPECT_EQ(o.last_point[0], c.inserted ? 5 : 4);
    EXPECT_EQ(b, c.inserted ? 3 : 2);
    EXPECT_EQ(last, o.last_point[0]);
    if (c.inserted) {
      EXPECT_EQ(o.info[2], 0x200);
      EXPECT_EQ(o.x[2], c.ex);
      EXPECT_EQ(o.y[2], c.ey);
      EXPECT_EQ(o.x[3], 100);
    }
  }
}

TEST(CurveGeometry, MovingOntoTheClosingPointKeepsTheContourClosed) {
  // A ring of curve points: chord 3 ends on the closing point.
  AnalysisOutline o = outline({{circle(0, 0, 100, 4, 45)}});
  int a = 0, b = 4, first = 0, last = 4;
  double t = 25;
  // An extremum at 90 percent of the chord from point 3 to the closing point.
  const double x3 = o.x[3], y3 = o.y[3], x4 = o.x[4], y4 = o.y[4];
  const double ex = x3 + 0.9 * (x4 - x3) + 5, ey = y3 + 0.9 * (y4 - y3) + 5;
  ASSERT_EQ(place_extremum_point(o, ex, ey, 3, a, b, first, last, t), 0);
  EXPECT_EQ(o.x[4], ex);
  EXPECT_EQ(o.x[0], o.x[4]);
  EXPECT_EQ(o.y[0], o.y[4]);
  // Snapping at exactly half the chord changes nothing.
  AnalysisOutline s = outline({{{{13, 0, 100}, {14, 0, 0}, {14, 100, 0}, {13, 100, 100}}}});
  s.info[1] |= 0x20;
  s.info[2] |= 0x20;
  const AnalysisOutline before = s;
  ASSERT_EQ(snap_extremum_point(s, 50, -3, 1, a, b, first, last, t), 0);
  EXPECT_EQ(s.x, before.x);
  EXPECT_EQ(s.y, before.y);
  // Below half: the marked bottom extremum takes the extremum's x.
  ASSERT_EQ(snap_extremum_point(s, 20, -3, 1, a, b, first, last, t), 0);
  EXPECT_EQ(s.x[1], 20);
  EXPECT_EQ(s.y[1], 0);
}

// ---- Run tangents ----

TEST(CurveTangents, ClosedRunOnACircle) {
  AnalysisOutline o = outline({{circle(500, 300, 200, 12, 10)}});
  OutlineWorkArrays w = table(o.point_count);
  const int last = o.last_point[0];
  closed_spline_tangents(0, last, o.x, o.y, w.arrays[kTangentX], w.arrays[kTangentY], w.arrays[kTangentWork],
                         w.arrays[kChordX]);
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = 0; i <= last; ++i) {
      const double rx = o.x[static_cast<std::size_t>(i)] - 500, ry = o.y[static_cast<std::size_t>(i)] - 300;
      EXPECT_NEAR((TX(w, i) * rx + TY(w, i) * ry) / 200, 0, 1e-6) << pass << " " << i;  // chords in single precision
      EXPECT_NEAR(std::hypot(TX(w, i), TY(w, i)), 1, 1e-12);
      EXPECT_GT(TY(w, i) * rx - TX(w, i) * ry, 0);  // counter-clockwise
    }
    EXPECT_EQ(TX(w, last), TX(w, 0));
    EXPECT_EQ(TY(w, last), TY(w, 0));
    // The whole fit (with its balancing) keeps them.
    fit_curve_segment(o, 0, last, 0, last, w);
  }
}

TEST(CurveTangents, InflectionChordIsStraightened) {
  // Corner, two curve points, corner; the middle chord's tangents lie on one side.
  AnalysisOutline o = outline({{{{13, 0, 0}, {14, 100, 50}, {14, 200, 50}, {13, 300, 0}, {13, 150, -300}}}});
  OutlineWorkArrays w = table(o.point_count);
  set_tangent(w, 0, 0.8, 0.6);
  set_tangent(w, 1, 0.8, -0.6);
  set_tangent(w, 2, 0.8, -0.6);
  set_tangent(w, 3, 1, 0);
  w.arrays[kTangentWork][1] = 1;  // the corner's tangent as the fit leaves it
  w.arrays[kTangentWork][2] = 0;
  balance_curve_tangents(o, 0, 3, w.arrays[kTangentX], w.arrays[kTangentY], w.arrays[kTangentWork],
                         w.arrays[kChordX], w.arrays[kChordY]);
  for (int i : {1, 2}) {
    EXPECT_NEAR(TX(w, i), 1, 1e-12) << i;
    EXPECT_NEAR(TY(w, i), 0, 1e-12) << i;
  }
}

TEST(CurveTangents, RunEndConditions) {
  // A tangent point that continues a straight line starts its run along that line; a run
  // between corners takes the natural end at both ends.
  AnalysisOutline o = outline({{{{13, 0, 0}, {15, 0, 200}, {14, 40, 300}, {14, 150, 350}, {13, 300, 300}}}});
  OutlineWorkArrays w = table(o.point_count);
  chord_directions(o, 1, 4, 0, 5, w.arrays[kChordX], w.arrays[kChordY], w.arrays[kChordLength]);
  EXPECT_NEAR(w.arrays[kChordX][0], 0, 1e-12);  // the chord arriving at the tangent point
  EXPECT_NEAR(w.arrays[kChordY][0], 1, 1e-12);
  fit_curve_segment(o, 1, 4, 0, 5, w);
  EXPECT_NEAR(TX(w, 1), 0, 0.05);
  EXPECT_GT(TY(w, 1), 0.99);
  for (int i = 1; i <= 4; ++i) EXPECT_NEAR(std::hypot(TX(w, i), TY(w, i)), 1, 1e-9) << i;
}

// ---- Curve runs ----

TEST(CurveRuns, TurningChordsGetJunctionPoints) {
  struct Case {
    double span;       // degrees of a circular arc of radius 100 between two corners
    int curve_points;  // evenly between them
    bool inserted;
  };
  // Half a circle over one curve point turns by about a radian a chord; a quarter circle
  // over five curve points by 15 degrees.
  const Case cases[] = {{180, 1, true}, {180, 3, true}, {90, 5, false}, {90, 1, false}};
  for (const Case& c : cases) {
    Ring r;
    const double a0 = (90 + c.span / 2) * kPi / 180, step = c.span / (c.curve_points + 1) * kPi / 180;
    r.points.emplace_back(13, 0, -300);
    for (int k = 0; k <= c.curve_points + 1; ++k)
      r.points.emplace_back(k == 0 || k == c.curve_points + 1 ? 13 : 14, 100 * std::cos(a0 - k * step),
                            100 * std::sin(a0 - k * step));
    AnalysisOutline o = outline({r});
    OutlineWorkArrays w = table(o.point_count);
    const int points = o.point_count;
    int b = c.curve_points + 2, last = o.last_point[0];
    fit_curve_segment(o, 1, b, 0, last, w);
    ASSERT_EQ(split_turning_chords(o, w, 1, b, 0, last), 0);
    const int inserted = o.point_count - points;
    EXPECT_EQ(inserted > 0, c.inserted) << c.span << " " << c.curve_points;
    EXPECT_EQ(b, c.curve_points + 2 + inserted);
    EXPECT_EQ(last, o.last_point[0]);
    EXPECT_EQ(o.x[static_cast<std::size_t>(b)], std::get<1>(r.points.back()));
    for (int i = 2; i < b; ++i) {
      EXPECT_EQ(o.info[static_cast<std::size_t>(i)], 0x200);
      // Junction points lie on the fitted curve, near the arc (the natural
      // end condition flattens a run of few points).
      const double r = std::hypot(o.x[static_cast<std::size_t>(i)], o.y[static_cast<std::size_t>(i)]);
      EXPECT_TRUE(r > 85 && r < 103) << i << " " << r;
    }
  }
}

TEST(CurveRuns, ExtremaComeOntoPoints) {
  // A bowl whose bottom lies between two curve points: the measurement puts a point on
  // it, and the contour stays closed.
  AnalysisOutline o = outline({{{{13, 0, 300}, {14, 40, 60}, {14, 260, 40}, {13, 300, 300}}}});
  OutlineWorkArrays w;
  new_point_buffers(w, o.point_count);
  AnalysisParameters a;
  ASSERT_EQ(measure_curve_segments(o, w, a, 25.0), 0);
  ASSERT_GE(o.point_count, 5);
  int bottom = 0;
  for (int i = 1; i < o.point_count; ++i)
    if (o.y[static_cast<std::size_t>(i)] < o.y[static_cast<std::size_t>(bottom)]) bottom = i;
  // The lowest point lies below both old curve points and below its neighbours.
  EXPECT_LT(o.y[static_cast<std::size_t>(bottom)], 40);
  EXPECT_LT(o.y[static_cast<std::size_t>(bottom)], o.y[static_cast<std::size_t>(bottom - 1)]);
  EXPECT_LT(o.y[static_cast<std::size_t>(bottom)], o.y[static_cast<std::size_t>(bottom + 1)]);
  const int last = o.last_point[0];
  EXPECT_EQ(o.x[0], o.x[static_cast<std::size_t>(last)]);
  EXPECT_EQ(o.y[0], o.y[static_cast<std::size_t>(last)]);
  EXPECT_EQ(o.header_points, o.point_count);
  for (int i = 0; i < o.point_count; ++i) EXPECT_EQ(o.x[static_cast<std::size_t>(i)], std::round(o.x[static_cast<std::size_t>(i)]));
}

TEST(CurveRuns, SnappingWithoutConvergenceEndsAfterTenRounds) {
  // A zigzag whose turning points have slanted tangents and carry no extremum marks:
  // nothing can be snapped, the rounds run out and the run stays as it was.
  AnalysisOutline o = outline({{{{13, 0, 0}, {14, 100, 10}, {14, 90, 20}, {14, 200, 30}, {13, 300, 0}}}});
  OutlineWorkArrays w = table(o.point_count);
  int s = 0, b = 4, first = 0, last = 5;
  fit_curve_segment(o, s, b, first, last, w);
  const AnalysisOutline before = o;
  EXPECT_EQ(snap_curve_extrema(o, w, s, b, first, last, 25.0), 0);
  EXPECT_EQ(o.x, before.x);
  EXPECT_EQ(o.y, before.y);
  // Two chords whose ends coincide give no result.
  AnalysisOutline d = outline({{{{13, 0, 0}, {14, 50, 50}}}});
  int da = 0, db = 2, df = 0, dl = 2;
  EXPECT_EQ(snap_curve_extrema(d, w, da, db, df, dl, 25.0), kNoResult);
}

TEST(CurveRuns, FlatPairsAtAnExtremumBecomeTangentPoints) {
  // Two curve points at the same rounded x on either side of a right extremum.
  AnalysisOutline o = outline({{{{13, 0, 0}, {14, 199.8, 90}, {14, 200.2, 110}, {13, 0, 200}}}});
  OutlineWorkArrays w = table(o.point_count);
  set_tangent(w, 1, 0.05, 1);
  set_tangent(w, 2, -0.05, 1);
  mark_flat_extrema(o, w, 0, 3);
  EXPECT_EQ(o.info[1], 0x400);
  EXPECT_EQ(o.info[2], 0x400);
  // With both tangents leaning the same way they stay curve points.
  AnalysisOutline k = outline({{{{13, 0, 0}, {14, 199.8, 90}, {14, 200.2, 110}, {13, 0, 200}}}});
  set_tangent(w, 2, 0.05, 1);
  mark_flat_extrema(k, w, 0, 3);
  EXPECT_EQ(k.info[1], 0x200);
  EXPECT_EQ(k.info[2], 0x200);
}

}  // namespace
