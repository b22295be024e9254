// The curve analysis on small shapes: run tangents, biarcs and extremum points, the curve
// run passes before and after the analysis, curved stems, line-to-curve stems, the
// rounding of curved stems with the curve points that follow, counters, stem chains and
// the width classes of the regularising pass.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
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
std::vector<Pt> corners(std::initializer_list<std::pair<double, double>> xy) {
  std::vector<Pt> out;
  for (auto [x, y] : xy) out.emplace_back(13, x, y);
  return out;
}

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

// ---- Curved stems ----

// Parameters at pixel size 15 with the guide lines baseline 0, cap height 700, x-height 500
// and descender -200; curve stems of 80 units give or take 30.
AnalysisParameters parameters(std::uint16_t pf = 0x8000, double pixel = 15) {
  AnalysisParameters a;
  a.ProgramFunct = pf;
  a.AxeParLineTol = 10;
  a.MinStraightLineL = 100;
  a.PixelSizeX = a.PixelSizeY = pixel;
  a.CosPeakAngle1 = std::cos(kPi / 180.0);
  a.CosPeakAngle2 = std::cos(89.0 * kPi / 180.0);
  a.Serifheight = 1700;
  a.MaxDistToGuideli = 340;
  a.XBorder = 10000;
  a.YBorder = 3300;
  a.CircleTolerance = 100;
  const double values[4] = {0, 700, 500, -200};
  const std::int16_t flags[4] = {2, 1, 1, 2};
  for (int g = 0; g < 4; ++g) {
    a.guides.emplace_back(values[g], pixel * round_half_away(values[g] / pixel));
    a.guide_flags.push_back(flags[g]);
  }
  a.guide_count = a.guide_capacity = 4;
  for (auto& s : a.stem_averages) s = {80, 30};
  return a;
}

// A filled ring is drawn clockwise with a negative sense word, a hole counter-clockwise.
std::vector<Pt> clockwise(std::vector<Pt> ring) {
  std::reverse(ring.begin() + 1, ring.end());
  return ring;
}

// Classifies the outline's points as the character analysis does before its groups.
void classify(AnalysisOutline& o, const AnalysisParameters& a) {
  OutlineCounts counts;
  prepare_contours(a.ProgramFunct, o);
  mark_curve_extrema(o, a, counts);
  mark_edge_directions(o, counts, a);
}

int stems_of(const SegmentList& l) {
  int n = 0;
  for (int i = 0; i < l.count; ++i)
    if ((l[i].info & segbit::kRelations) && l[i].relation_count == 1) ++n;
  return n;
}

TEST(CurvedStems, LetterOPairsItsFourSides) {
  // Outer circle of radius 250 on the baseline up to the x-height, inner of radius 170.
  AnalysisOutline o = outline({{clockwise(circle(250, 250, 250, 8, 45)), 0, -1}, {circle(250, 250, 170, 8, 45), 1, 1}});
  const AnalysisParameters a = parameters();
  classify(o, a);
  SegmentList vc, hc;
  new_segment_list(vc, 4);
  new_segment_list(hc, 4);
  ASSERT_EQ(sort_and_pair_segments(o, vc, hc, a, 0, 1, 0, o.point_count - 1), 0);
  ASSERT_EQ(vc.count, 4);
  ASSERT_EQ(hc.count, 4);
  EXPECT_EQ(stems_of(vc), 2);
  EXPECT_EQ(stems_of(hc), 2);
  // The references are the outer extrema (the bowl's outer side); the bottom one is held by
  // the baseline, the top one by the x-height, and the inner extrema are positioned from them.
  for (int i = 0; i < 4; ++i) {
    const Segment& s = hc[i];
    const std::uint32_t info = static_cast<std::uint32_t>(o.info[static_cast<std::size_t>(s.from)]);
    const bool outer = s.coord == 0 || s.coord == 500;
    EXPECT_EQ((s.info & segbit::kRelations) != 0, outer) << s.coord;
    if (outer) {
      EXPECT_TRUE(info & pointbit::kOnGuideLine) << s.coord;
      EXPECT_EQ(o.link[static_cast<std::size_t>(s.from)], 0xFFFF - (s.coord < 250 ? 0 : 2)) << s.coord;
    } else {
      EXPECT_TRUE(info & pointbit::kPositioned) << s.coord;
      EXPECT_EQ(o.y[static_cast<std::size_t>(o.link[static_cast<std::size_t>(s.from)])], s.coord < 250 ? 0 : 500);
    }
  }
  for (int i = 0; i < 4; ++i) {
    const Segment& s = vc[i];
    const bool outer = s.coord == 0 || s.coord == 500;
    EXPECT_EQ((s.info & segbit::kRelations) != 0, outer) << s.coord;
    if (!outer) {
      const std::uint32_t info = static_cast<std::uint32_t>(o.info[static_cast<std::size_t>(s.from)]);
      EXPECT_TRUE(info & pointbit::kPositioned);
      EXPECT_EQ(o.x[static_cast<std::size_t>(o.link[static_cast<std::size_t>(s.from)])], s.coord < 250 ? 0 : 500);
    }
  }
}

TEST(CurvedStems, RoundDotGetsNoneFromThePairing) {
  AnalysisOutline o = outline({{clockwise(circle(250, 600, 60, 8, 45)), 0, -1}});
  const AnalysisParameters a = parameters();
  classify(o, a);
  SegmentList vc, hc;
  new_segment_list(vc, 2);
  new_segment_list(hc, 2);
  ASSERT_EQ(sort_and_pair_segments(o, vc, hc, a, 0, 0, 0, o.point_count - 1), 0);
  ASSERT_EQ(vc.count, 2);
  ASSERT_EQ(hc.count, 2);
  for (const SegmentList* l : {&vc, &hc})
    for (int i = 0; i < 2; ++i) EXPECT_EQ((*l)[i].info & (segbit::kInStem | segbit::kReference), 0);
}

TEST(CurvedStems, LineToCurveTests) {
  const AnalysisParameters a = parameters();
  AnalysisOutline o = outline({{{{13, 0, 0}, {13, 1000, 0}, {13, 1000, 1000}}}});
  auto seg = [](double coord, double from_along, double to_along, int info) {
    Segment s;
    s.coord = coord, s.from_along = from_along, s.to_along = to_along, s.info = info;
    return s;
  };
  struct Case {
    Segment curve, line;
    std::uint16_t pf;
    int status;
  };
  // Vertical: a line at x 100 running up from 0 to 500 (colour 0x1) and a curve extremum
  // right of it whose black side faces it (0x2).
  const Case cases[] = {
      {seg(180, 250, 250, 2), seg(100, 0, 500, 1), 0x8000, 0},
      {seg(180, 250, 250, 1), seg(100, 0, 500, 1), 0x8000, kNoResult},  // same side
      {seg(20, 250, 250, 2), seg(100, 0, 500, 1), 0x8000, kNoResult},   // left of the line
      {seg(180, 600, 600, 2), seg(100, 0, 500, 1), 0x8000, kNoResult},  // beyond the line's end
      {seg(180, 50, 50, 2), seg(100, 0, 60, 1), 0x8000, kNoResult},     // wider than the line is long
      {seg(180, 50, 50, 2), seg(100, 0, 60, 1), 0x8010, 0},
  };
  for (const Case& c : cases) {
    AnalysisParameters p = a;
    p.ProgramFunct = c.pf;
    double w = 0;
    EXPECT_EQ(test_line_curve_stem(c.curve, c.line, p, 1, w, o, 0, -1), c.status) << c.curve.info << " " << c.pf;
    if (c.status == 0) { EXPECT_EQ(w, 80); }
  }
  // A copy of the extremum goes into the line list in coord order; partners and relations
  // behind it keep naming the same lines.
  SegmentList lines;
  new_segment_list(lines, 3);
  for (double x : {100.0, 300.0, 400.0}) {
    int i = 0;
    append_segment(lines, i);
    lines[i].coord = x;
  }
  lines[1].info = segbit::kReference | segbit::kRelations;
  add_relation(2, 1, lines);
  lines[2].info = segbit::kPositioned;
  lines[2].partner = 1;
  int l = 2, k = -1;
  ASSERT_EQ(insert_curve_copy(lines, seg(180, 250, 250, 0x1 | segbit::kReference), l, k), 0);
  EXPECT_EQ(k, 1);
  EXPECT_EQ(l, 3);
  ASSERT_EQ(lines.count, 4);
  EXPECT_EQ(lines[1].info, 0x1 | segbit::kCurveCopy);
  EXPECT_EQ(lines[3].partner, 2);
  EXPECT_EQ(lines[2].relation_inds[0], 3);
  EXPECT_EQ(lines[2].coord, 300);
}

TEST(CurvedStems, RoundingByWidthAlone) {
  struct Case {
    double reference, other;
    double rounded_reference, rounded_other;
  };
  const Case cases[] = {{105, 187, 100, 180}, {-30, 50, -40, 40}, {187, 105, 180, 100}};
  for (const Case& c : cases) {
    SegmentList l;
    new_segment_list(l, 2);
    int i = 0;
    append_segment(l, i);
    append_segment(l, i);
    l[0].coord = c.reference;
    l[1].coord = c.other;
    l[0].info = segbit::kReference | segbit::kRelations | segbit::kInStem;
    add_relation(1, 0, l);
    l[1].info = segbit::kPositioned | segbit::kInStem;
    AnalysisParameters a = parameters(0, 20);
    AnalysisOutline o;
    StemList stems;
    StemTable table;
    ASSERT_EQ(round_curve_stems(l, stems, table, a, o, 1), 0);
    EXPECT_EQ(l[0].rounded, c.rounded_reference) << c.reference;
    EXPECT_EQ(l[1].rounded, c.rounded_other) << c.reference;
  }
}

// ---- Curve points between anchors ----

TEST(CurveInterpolation, CurvePointsFollowTheirAnchors) {
  struct Case {
    const char* what;
    int marks;        // extremum marks kept on the circle (4 or 3)
    bool flat_edge;   // two neighbouring points of equal y
    double move;      // how far the x-extrema move outwards
    bool follows;
  };
  const Case cases[] = {
      {"four extrema", 4, false, 1, true},
      {"three extrema", 3, false, 1, false},
      {"a horizontal edge", 4, true, 1, false},
      {"anchors that do not move", 4, false, 0, false},
  };
  for (const Case& c : cases) {
    std::vector<Pt> ring = clockwise(circle(0, 0, 100, 16, 90));
    if (c.flat_edge) std::get<2>(ring[2]) = std::get<2>(ring[1]);
    AnalysisOutline o = outline({{ring, 0, -1}});
    const AnalysisParameters a = parameters();
    classify(o, a);
    if (c.marks == 3)
      for (int p = 0; p < o.point_count; ++p)
        if (o.info[static_cast<std::size_t>(p)] & pointbit::kBottomExtremum) o.info[static_cast<std::size_t>(p)] &= ~0x78;
    std::vector<double> fx = o.x, fy = o.y;
    int left = -1, right = -1;
    for (int p = 1; p < o.point_count; ++p) {
      if (o.info[static_cast<std::size_t>(p)] & pointbit::kLeftExtremum) left = p;
      if (o.info[static_cast<std::size_t>(p)] & pointbit::kRightExtremum) right = p;
    }
    ASSERT_GE(left, 0) << c.what;
    ASSERT_GE(right, 0) << c.what;
    fx[static_cast<std::size_t>(left)] -= c.move;
    fx[static_cast<std::size_t>(right)] += c.move;
    interpolate_curve_runs(o, fx, fy, 1, 0, 0);
    bool moved = false;
    for (int p = 1; p < o.last_point[0]; ++p) {
      const std::size_t k = static_cast<std::size_t>(p);
      EXPECT_EQ(fy[k], o.y[k]) << c.what;
      if (p == left || p == right) continue;
      if (std::fabs(fx[k] - o.x[k]) > 1e-9) {
        moved = true;
        // Proportionally: the point keeps its share of the way between the extrema.
        EXPECT_NEAR(fx[k], o.x[k] * 101.0 / 100.0, 1e-9) << c.what << " " << p;
      }
    }
    EXPECT_EQ(moved, c.follows) << c.what;
  }
}

// ---- Counters ----

TEST(Counters, BetweenTheStemsOfAnN) {
  struct Case {
    const char* what;
    bool two_components;
    bool point_inside;
    int lines;
    bool counter;
  };
  const Case cases[] = {
      {"n", false, false, 4, true},
      {"two components", true, false, 4, false},
      {"a point in the counter", false, true, 4, false},
      {"three lines", false, false, 3, false},
  };
  for (const Case& c : cases) {
    std::vector<Ring> rings;
    if (c.two_components) {
      rings.push_back({corners({{0, 0}, {0, 500}, {80, 500}, {80, 0}}), 0, -1});
      rings.push_back({corners({{300, 0}, {300, 500}, {380, 500}, {380, 0}}), 0, -1});
    } else {
      rings.push_back(
          {corners({{0, 0}, {0, 500}, {380, 500}, {380, 0}, {300, 0}, {300, 420}, {80, 420}, {80, 0}}), 0, -1});
    }
    if (c.point_inside) rings.push_back({corners({{150, 100}, {150, 200}, {200, 150}}), 0, -1});
    AnalysisOutline o = outline(rings);
    const AnalysisParameters a = parameters();
    classify(o, a);
    // The four vertical lines with the stems hinted: 0 -> 80 and 300 -> 380.
    auto find = [&](double x, int& from, int& to, double& fa, double& ta) {
      for (int p = 0; p + 1 < o.point_count; ++p)
        if (o.x[static_cast<std::size_t>(p)] == x && o.x[static_cast<std::size_t>(p + 1)] == x &&
            !(o.info[static_cast<std::size_t>(p + 1)] & pointbit::kStart)) {
          from = p, to = p + 1, fa = o.y[static_cast<std::size_t>(p)], ta = o.y[static_cast<std::size_t>(p + 1)];
          return;
        }
    };
    SegmentList l;
    new_segment_list(l, 4);
    const double xs[4] = {0, 80, 300, 380};
    for (int k = 0; k < c.lines; ++k) {
      int i = 0;
      append_segment(l, i);
      l[i].coord = l[i].rounded = xs[k];
      find(xs[k], l[i].from, l[i].to, l[i].from_along, l[i].to_along);
    }
    for (int r : {0, 2}) {
      if (r + 1 >= c.lines) continue;
      ASSERT_EQ(link_stem_segment(o, l, r, r + 1, 5, 15, false), 0);
    }
    mark_stem_counters(l, a, o, 0, o.point_count - 1, 1);
    int marked = -1;
    for (int p = 0; p < o.point_count; ++p)
      if (o.info[static_cast<std::size_t>(p)] & pointbit::kCounterStem) marked = p;
    EXPECT_EQ(marked >= 0, c.counter) << c.what;
    if (marked >= 0) {
      EXPECT_EQ(o.x[static_cast<std::size_t>(marked)], 80);
      EXPECT_TRUE(o.info[static_cast<std::size_t>(marked)] & pointbit::kVerticalCounter);
      EXPECT_EQ(o.x[static_cast<std::size_t>(o.counter_partner[static_cast<std::size_t>(marked)])], 300);
    }
  }
}

// ---- Chains ----

TEST(Chains, BarsOfAnEChainFromTheBaseline) {
  AnalysisOutline o = outline({{corners({{0, 0}, {0, 700}, {500, 700}, {500, 0}}), 0, -1}});
  const AnalysisParameters a = parameters();
  SegmentList l;
  new_segment_list(l, 6);
  struct Line {
    double coord, rounded;
    int colour;
  };
  const Line bars[6] = {{0, 0, 4}, {80, 75, 8}, {300, 300, 4}, {370, 375, 8}, {620, 615, 4}, {700, 705, 8}};
  for (const Line& b : bars) {
    int i = 0;
    append_segment(l, i);
    l[i].coord = b.coord;
    l[i].rounded = b.rounded;
    l[i].info = b.colour;
    l[i].from_along = 0;
    l[i].to_along = 400;
  }
  chain_regular_stems(l, a, o, 0);
  // Reference: the baseline edge, every other edge positioned from its neighbour below.
  EXPECT_TRUE(l[0].info & segbit::kReference);
  EXPECT_EQ(l[0].relation_count, 5);
  for (int i = 1; i < 6; ++i) {
    EXPECT_TRUE(l[i].info & segbit::kPositioned) << i;
    // The edge above the baseline edge is held by the baseline itself.
    EXPECT_EQ(l[i].partner, i == 1 ? 0xFFFF : i - 1) << i;
  }
  // The first gap fixes the fitted-to-real ratio; the next one takes it, and the edge
  // above it moves along.
  const double r = (300.0 - 75.0) / (300.0 - 80.0);
  EXPECT_DOUBLE_EQ(l[4].rounded, 375 + r * 250);
  EXPECT_DOUBLE_EQ(l[5].rounded, 705 + (375 + r * 250 - 615));
  EXPECT_EQ(l[2].rounded, 300);
  // Three edges make no chain.
  SegmentList three;
  new_segment_list(three, 4);
  for (int k = 0; k < 4; ++k) {
    int i = 0;
    append_segment(three, i);
    three[i].coord = three[i].rounded = k < 2 ? 100.0 * k : 200;
    three[i].info = k == 3 ? 8 : (k % 2 ? 8 : 4);
    three[i].to_along = 400;
  }
  three[2].info = 4;
  chain_regular_stems(three, a, o, 0);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(three[i].relation_count, 0);
}

TEST(Chains, ColonChainsFromItsBaselineExtreme) {
  AnalysisOutline o = outline({{corners({{0, 0}, {0, 100}, {100, 100}, {100, 0}}), 0, -1},
                               {corners({{0, 400}, {0, 500}, {100, 500}, {100, 400}}), 0, -1}});
  AnalysisParameters a = parameters(0x8400);
  classify(o, a);
  std::vector<double> fx = o.x, fy = o.y;
  SegmentList vl, hl, vc, hc;
  for (SegmentList* l : {&vl, &hl, &vc, &hc}) new_segment_list(*l, 0);
  ASSERT_EQ(chain_components(o, fx, fy, vl, hl, vc, hc, 0, 1, 1, a), 0);
  ASSERT_EQ(hl.count, 4);
  int reference = -1;
  for (int i = 0; i < 4; ++i)
    if (hl[i].info & segbit::kReference) reference = i;
  ASSERT_GE(reference, 0);
  EXPECT_EQ(hl[reference].coord, 0);
  EXPECT_EQ(hl[reference].relation_count, 3);
  // Each other extreme is positioned from its neighbour towards the baseline.
  for (int i = 0; i < 4; ++i) {
    if (i == reference) continue;
    ASSERT_TRUE(hl[i].info & segbit::kPositioned) << i;
    const double below = hl[i].coord == 100 ? 0 : hl[i].coord == 400 ? 100 : 400;
    if (below == 0) {
      EXPECT_EQ(hl[i].partner, 0xFFFF);  // held by the baseline, on which its neighbour sits
      continue;
    }
    ASSERT_LT(hl[i].partner, hl.count);
    EXPECT_EQ(hl[hl[i].partner].coord, below) << hl[i].coord;
  }
  // The x-extremes: two distinct values, the middle one (the first) is the reference.
  ASSERT_EQ(vl.count, 2);
  EXPECT_TRUE(vl[0].info & segbit::kReference);
  EXPECT_EQ(vl[0].coord, 0);
}

// ---- Width classes ----

TEST(WidthClasses, TablesOfOneCharacter) {
  struct Class {
    double value, tolerance;
    int rounded;
  };
  struct Case {
    std::vector<double> widths;
    int status;
    std::vector<Class> classes;
  };
  const Case cases[] = {
      {{100, 120}, 2010, {{110, 11, 110}}},
      {{100, 100, 200}, 0, {{100, 1, 100}, {200, 1, 200}}},
      {{100, 200, 200}, 0, {{100, 1, 100}, {200, 1, 200}}},
      {{100, 100, 100, 125}, 2010, {{112.5, 13.5, 100}}},
      {{100, 150}, 2010, {{125, 26, 125}}},               // one empty bucket apart
      {{100, 125, 150}, 2010, {{125, 26, 125}}},          // three neighbouring buckets
      {{100, 200, 300}, 0, {{100, 1, 100}, {200, 1, 200}, {300, 1, 300}}},
  };
  for (const Case& c : cases) {
    StemList list;
    new_stem_list(list);
    push_stem_width(list, 42, 1);  // a width of an earlier character
    for (double w : c.widths) push_stem_width(list, w, 2);
    StemTable t;
    new_stem_table(t);
    EXPECT_EQ(build_stem_table(list, t, parameters(), 1, 0), c.status) << c.widths.size();
    ASSERT_EQ(t.count, static_cast<int>(c.classes.size())) << c.widths.size() << " " << c.widths[1];
    for (std::size_t k = 0; k < c.classes.size(); ++k) {
      EXPECT_DOUBLE_EQ(t.value[k], c.classes[k].value) << k;
      EXPECT_DOUBLE_EQ(t.tolerance[k], c.classes[k].tolerance) << k;
      EXPECT_EQ(t.rounded[k], c.classes[k].rounded) << k;
    }
  }
  // A single width adds its class to those the table holds.
  StemList one;
  new_stem_list(one);
  push_stem_width(one, 90, 3);
  StemTable t;
  new_stem_table(t);
  add_stem_class(0, 1, t, std::vector<double>{50}.data(), 1, 1);
  EXPECT_EQ(build_stem_table(one, t, parameters(), 0, 0), 0);
  ASSERT_EQ(t.count, 2);
  EXPECT_EQ(t.value[1], 90);
}

TEST(WidthClasses, WidthsFarApartAnalyseOnce) {
  // Nothing spans neighbouring buckets: the lists keep the character's widths.
  std::array<StemList, 7> lists;
  new_stem_lists(lists);
  const std::array<int, 7> before{};
  for (double w : {100.0, 200.0}) push_stem_width(lists[kSlotXsm], w, 7);
  AnalysisOutline o = outline({{corners({{0, 0}, {0, 500}, {100, 500}, {100, 0}}), 0, -1}});
  AnalysisParameters a = parameters(0x9);
  OutlineCounts counts;
  EXPECT_EQ(regularise_stem_widths(counts, lists, o, a, before), 0);
  EXPECT_EQ(lists[kSlotXsm].count, 2);
  EXPECT_EQ(a.PixelSizeX, 15);
}

TEST(WidthClasses, RegularisingGivesEachStemTheWidthOfItsClass) {
  // Two bars 100 and 120 units wide in a measuring run that regularises (run 12): the
  // widths fall into neighbouring buckets, the character is analysed again in font units
  // and both bars come out 110 wide, the width of their class.
  struct Case {
    double second;
    double expected_first, expected_second;
  };
  const Case cases[] = {{120, 110, 110}, {200, 100, 200}};
  for (const Case& c : cases) {
    AnalysisOutline o = outline({{corners({{0, 0}, {0, 500}, {100, 500}, {100, 0}}), 0, -1},
                                 {corners({{300, 0}, {300, 500}, {300 + c.second, 500}, {300 + c.second, 0}}), 0, -1}});
    AnalysisParameters a = parameters(0x9);
    a.stem_averages[kSlotXsm] = {150, 100};
    a.stem_averages[kSlotYsm] = {10, 1};
    std::array<StemList, 7> lists;
    ASSERT_EQ(new_stem_lists(lists), 0);
    std::array<StemTable, 7> tables;
    for (StemTable& t : tables) new_stem_table(t);
    OutlineCounts counts;
    ASSERT_EQ(analyse_character(o, lists, tables, a, counts), 0);
    auto width = [&](int first_contour) {
      double lo = 1e9, hi = -1e9;
      for (int p = contour_first(o, first_contour); p <= contour_last(o, first_contour); ++p)
        lo = std::min(lo, o.x[static_cast<std::size_t>(p)]), hi = std::max(hi, o.x[static_cast<std::size_t>(p)]);
      return hi - lo;
    };
    EXPECT_EQ(width(0), c.expected_first) << c.second;
    EXPECT_EQ(width(1), c.expected_second) << c.second;
    ASSERT_EQ(lists[kSlotXsm].count, 2) << c.second;
    EXPECT_EQ(lists[kSlotXsm].value[0], c.expected_first);
    EXPECT_EQ(lists[kSlotXsm].value[1], c.expected_second);
    EXPECT_EQ(a.PixelSizeX, 15);  // the run's own pixel sizes come back
    EXPECT_EQ(a.ProgramFunct, 0x9);
  }
}

}  // namespace
