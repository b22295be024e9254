// Fitting Bezier sections to sample runs, and dragging a section through a point.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "be_fit.h"
#include "mirvale_glyph.h"

using mtest::P;

namespace {

// One run of samples with unit tangents. len[i] is the distance from sample i to sample i + 1, so
// it stays one entry short until the caller appends a closing 0.
struct SampleRun {
  std::vector<float> x, y, tx, ty, len;
  int n() const { return static_cast<int>(x.size()); }
  void add(float px, float py, float ux, float uy) {
    // The distance must be taken before the new point is pushed, while back() is still the
    // previous sample. The first sample has no predecessor and adds no length.
    if (!x.empty()) len.push_back(std::hypot(px - x.back(), py - y.back()));
    x.push_back(px);
    y.push_back(py);
    tx.push_back(ux);
    ty.push_back(uy);
  }
};

// Samples of the arc of radius r from angle a0 to a1 (counter-clockwise).
SampleRun arc(float r, float a0, float a1, int samples) {
  SampleRun run;
  for (int i = 0; i < samples; ++i) {
    // Both end angles are included, so at least two samples are needed, or the division is by
    // zero. Eleven samples over a quarter circle lie 9 degrees apart.
    const double a = a0 + (a1 - a0) * i / (samples - 1);
    run.add(static_cast<float>(r * std::cos(a)), static_cast<float>(r * std::sin(a)),
            static_cast<float>(-std::sin(a)), static_cast<float>(std::cos(a)));
  }
  run.len.push_back(0);
  return run;
}

// The lists are longer than the result: only the first count entries are fitted points, and the
// rest keep their initial values.
struct Fitted {
  int count = 0;
  std::vector<short> k;
  std::vector<float> x, y;
};

Fitted fit(const SampleRun& run, float tol) {
  Fitted f;
  const int n = run.n();
  // This has room for the start point and one section of three points for every gap between
  // samples, 3n - 2 in all. The -1 kinds show how far the fit wrote.
  f.k.assign(3 * n, -1);
  f.x.assign(3 * n, 0);
  f.y.assign(3 * n, 0);
  // The start point is set here by the caller. It is included in the count, so one section gives 4
  // and two give 7.
  f.k[0] = 12;
  f.x[0] = run.x[0];
  f.y[0] = run.y[0];
  // An arbitrary value that the check after the call can recognise.
  int status = 7;
  const float scale = 1;
  bezier_fit_run_(n, scale, tol, run.x.data(), run.y.data(), run.tx.data(), run.ty.data(),
                  run.len.data(), f.count, f.k.data(), f.x.data(), f.y.data(), status);
  EXPECT_EQ(status, 7);  // not touched
  return f;
}

// Largest distance of the curve points of the fitted sections from the circle of radius r.
float circle_error(const Fitted& f, float r) {
  // With fewer than four points the loop does not run and the error is 0, so the tests check the
  // count as well.
  float worst = 0;
  // Neighbouring sections share an anchor, so the start index moves by three, not four.
  for (int s = 0; s + 3 < f.count; s += 3)
    for (int j = 0; j <= 32; ++j) {
      const float t = j / 32.0f, u = 1 - t;
      const float bx = u * u * u * f.x[s] + 3 * t * u * u * f.x[s + 1] +
                       3 * t * t * u * f.x[s + 2] + t * t * t * f.x[s + 3];
      const float by = u * u * u * f.y[s] + 3 * t * u * u * f.y[s + 1] +
                       3 * t * t * u * f.y[s + 2] + t * t * t * f.y[s + 3];
      worst = std::fmax(worst, std::fabs(std::hypot(bx, by) - r));
    }
  return worst;
}

}  // namespace

// Two samples leave no inner point to fit, so each leg is a third of the 90 unit chord: the
// controls stand at 30 and 60.
TEST(MirvaleFitRun, TwoSamplesGiveOneSectionWithThirdLegs) {
  SampleRun run;
  run.add(0, 0, 1, 0);
  run.add(90, 0, 1, 0);
  run.len.push_back(0);
  const Fitted f = fit(run, 5);
  ASSERT_EQ(f.count, 4);
  EXPECT_EQ(f.k[1], 14);
  EXPECT_EQ(f.k[2], 14);
  EXPECT_EQ(f.k[3], 15);
  EXPECT_NEAR(f.x[1], 30, 1e-3f);
  EXPECT_NEAR(f.x[2], 60, 1e-3f);
  EXPECT_FLOAT_EQ(f.x[3], 90);
  EXPECT_EQ(f.k[4], -1);  // nothing written beyond the count
}

TEST(MirvaleFitRun, QuarterCircleIsOneSection) {
  const SampleRun run = arc(100, 0, static_cast<float>(M_PI / 2), 11);
  const Fitted f = fit(run, 1.0f);
  ASSERT_EQ(f.count, 4);
  EXPECT_NEAR(f.x[3], 0, 1e-3f);
  EXPECT_NEAR(f.y[3], 100, 1e-3f);
  // The legs keep the end tangents; a circle's quarter has legs near 0.5523 r.
  EXPECT_NEAR(f.x[1], 100, 1e-3f);
  EXPECT_NEAR(f.y[1], 55.2f, 1.0f);
  EXPECT_NEAR(f.x[2], 55.2f, 1.0f);
  EXPECT_LT(circle_error(f, 100), 1.0f);
}

// Start and end coincide, so there is no chord to span and one section cannot serve. Two sections
// are the least, 1 + 2 * 3 = 7 points.
TEST(MirvaleFitRun, ClosedRunIsCutBeforeItIsFitted) {
  SampleRun run = arc(100, 0, static_cast<float>(2 * M_PI), 41);
  // The cosine and sine of a rounded full turn miss the start by a tiny amount, so the end is
  // copied to close the run exactly.
  run.x.back() = run.x.front();
  run.y.back() = run.y.front();
  const Fitted f = fit(run, 1.0f);
  EXPECT_GE(f.count, 7);
  EXPECT_EQ((f.count - 1) % 3, 0);
  EXPECT_FLOAT_EQ(f.x[f.count - 1], run.x.back());
  EXPECT_FLOAT_EQ(f.y[f.count - 1], run.y.back());
  EXPECT_LT(circle_error(f, 100), 1.0f);
}

// All samples lie on a line that one section could follow exactly, so the cut comes from the
// length of the run and not from the fitting error.
TEST(MirvaleFitRun, LongRunIsCutAtItsMiddleFirst) {
  SampleRun run;
  for (int i = 0; i < 300; ++i) run.add(static_cast<float>(i), 0, 1, 0);
  run.len.push_back(0);
  const Fitted f = fit(run, 1.0f);
  ASSERT_EQ(f.count, 7);  // samples 1 .. 151 and 151 .. 300, each a straight section
  EXPECT_FLOAT_EQ(f.x[3], run.x[150]);
  EXPECT_FLOAT_EQ(f.x[6], run.x[299]);
}

TEST(MirvaleFitSection, FailuresWriteNothingAndReport32768) {
  // An arch with tangents that point away from it: a negative leg.
  SampleRun run = arc(100, 0, static_cast<float>(M_PI / 2), 9);
  // The -1 values are markers: a failed fit must leave them in place.
  float out_x[4] = {-1, -1, -1, -1}, out_y[4] = {-1, -1, -1, -1}, err = 0;
  short kinds[4] = {-1, -1, -1, -1};
  const int m = run.n();
  // The arc leaves (100, 0) upwards and reaches (0, 100) going left. Both tangents here are the
  // opposite, so legs that follow the arc have to be negative.
  const float scale = 1, tol = 1, t0x = 0, t0y = -1, t1x = 1, t1y = 0;
  bezier_fit_section_(m, run.x.data(), run.y.data(), run.len.data(), t0x, t0y, t1x, t1y, scale,
                      tol, err, out_x, out_y, kinds);
  EXPECT_FLOAT_EQ(err, kBezierFitFailure);
  // Only the first 23 characters are compared; the whole text is 32 long.
  EXPECT_EQ(std::strncmp(mirvale_fit_reason, " nEGATIVE LEG IN bezier", 23), 0);
  EXPECT_EQ(std::strlen(mirvale_fit_reason), 32u);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(kinds[i], -1);
  // Samples that are all one point: no parameters at all.
  std::vector<float> same(5, 3.0f), zero(5, 0.0f);
  const int five = 5;
  bezier_fit_section_(five, same.data(), same.data(), zero.data(), t0x, t0y, t1x, t1y, scale,
                      tol, err, out_x, out_y, kinds);
  EXPECT_FLOAT_EQ(err, kBezierFitFailure);
  EXPECT_EQ(kinds[1], -1);
}

TEST(MirvaleFitSection, ArcMidpoint) {
  struct Case {
    float xa, ya, xb, yb, tax, tay, tbx, tby, xm, ym, la, lb;
  };
  const float h = std::sqrt(0.5f);
  // The distance from an end of the unit quarter circle to its arc middle: a chord over 45
  // degrees, 2 sin(22.5 degrees) = 0.765. In the S case both distances are half the chord of 10,
  // and with no chord they are 0.
  const float half = 2 * std::sin(static_cast<float>(M_PI / 8));
  for (const Case& c : {
           Case{1, 0, 0, 1, 0, 1, -1, 0, h, h, half, half},  // a quarter of the unit circle
           Case{0, 0, 10, 0, 0.6f, 0.8f, 0.6f, 0.8f, 5, 0, 5, 5},  // an S: the chord middle
           Case{4, 4, 4, 4, 1, 0, 1, 0, 4, 4, 0, 0},               // no chord
       }) {
    float xm = 0, ym = 0, la = 0, lb = 0;
    arc_midpoint_(c.xa, c.ya, c.xb, c.yb, c.tax, c.tay, c.tbx, c.tby, xm, ym, la, lb);
    EXPECT_NEAR(xm, c.xm, 1e-4f);
    EXPECT_NEAR(ym, c.ym, 1e-4f);
    EXPECT_NEAR(la, c.la, 1e-4f);
    EXPECT_NEAR(lb, c.lb, 1e-4f);
  }
}

TEST(MirvaleFitSection, ThreeSamplesOfAnArc) {
  const SampleRun run = arc(100, 0, static_cast<float>(M_PI / 3), 3);
  float out_x[4] = {}, out_y[4] = {}, err = -1;
  short kinds[4] = {};
  // The scale applies to the output only: the last sample (50, 86.6) must come back as (100,
  // 173.2), while the run itself stays unscaled.
  const float scale = 2, tol = 1;
  bezier_fit_three_(run.x.data(), run.y.data(), run.len.data(), run.tx.data(), run.ty.data(),
                    scale, tol, err, out_x, out_y, kinds);
  ASSERT_LT(err, 1.0f);
  EXPECT_EQ(kinds[3], 15);
  EXPECT_NEAR(out_x[3], 2 * run.x[2], 1e-3f);  // scaled
  EXPECT_NEAR(out_y[3], 2 * run.y[2], 1e-3f);
}

namespace {
struct Drag {
  float px, py;
  bool fits;
  float q1x, q1y, q2x, q2y;
};
}  // namespace

// The point at t = 0.5 fixes both legs. For (50, 40) the control height is 40 / 0.75 = 53.333, a
// leg of 66.667 along (0.6, 0.8). For (50, -30) both legs are -50, and this routine accepts them,
// where bezier_fit_section_ reports a negative leg as a failure.
TEST(MirvaleDrag, FixedTangentFitThroughOnePoint) {
  for (const Drag& d : {Drag{50, 40, true, 40, 53.333f, 60, 53.333f},
                        Drag{50, -30, true, -30, -40, 130, -40}}) {
    const float X[3] = {0, d.px, 100}, Y[3] = {0, d.py, 0};
    // Two distances serve three samples. They are equal in both cases, which puts the dragged
    // point at the middle parameter.
    const float D[2] = {std::hypot(d.px, d.py), std::hypot(100 - d.px, d.py)};
    float OX[4] = {-1, -1, -1, -1}, OY[4] = {-1, -1, -1, -1}, e = -1;
    short K[4] = {-1, -1, -1, -1};
    const int n = 3;
    const float s = 1, tol = 10;
    fit_bezier_fixed_tangents_(n, X, Y, D, 0.6f, 0.8f, 0.6f, -0.8f, s, tol, e, OX, OY, K);
    EXPECT_EQ(OX[0], -1);  // element 1 is not written
    EXPECT_NEAR(OX[1], d.q1x, 1e-2f);
    EXPECT_NEAR(OY[1], d.q1y, 1e-2f);
    EXPECT_NEAR(OX[2], d.q2x, 1e-2f);
    EXPECT_NEAR(OY[2], d.q2y, 1e-2f);
    EXPECT_FLOAT_EQ(OX[3], 100);
    EXPECT_EQ(K[1], 14);
    EXPECT_EQ(K[3], 15);
    // One inner point gives two equations for the two unknown legs, so the curve passes through it
    // exactly and no error is left.
    EXPECT_NEAR(e, 0, 1e-3f);
  }
}

TEST(MirvaleDrag, ShiftContourKeepsAnchorsAndFailsOnParallelTangents) {
  const std::vector<P> pts = {{12, 0, 0}, {14, 10, 10}, {14, 90, 10}, {13, 100, 0}, {13, 0, 0}};
  QKCharData g;
  mtest::make(g, pts);
  // The drag point comes first, then the tangent at the start anchor and the tangent at the end
  // anchor.
  float drag[6] = {50, 40, 0.6f, 0.8f, 0.6f, -0.8f};
  // The first entry is the zero-based start of the section. The calls further down change only
  // this entry, to 3 for the closing line and to 40 for a place beyond the five points.
  int index[3] = {0, 0, 4};
  Mirvale_LgbShiftContour(&g, drag, index);
  auto got = mtest::points(g);
  EXPECT_NEAR(got[1].x, 40, 1e-2f);
  EXPECT_NEAR(got[1].y, 53.333f, 1e-2f);
  EXPECT_NEAR(got[2].x, 60, 1e-2f);
  EXPECT_FLOAT_EQ(got[0].x, 0);
  EXPECT_FLOAT_EQ(got[3].x, 100);
  EXPECT_EQ(got[1].k, 14);
  // Parallel tangents: the system is singular and the section stays.
  const auto before = mtest::points(g);
  // Both legs run along x, so no choice of lengths can lift the curve from y = 0 to y = 20.
  float parallel[6] = {50, 20, 1, 0, 1, 0};
  Mirvale_LgbShiftContour(&g, parallel, index);
  // Perpendicular tangents with the drag point near the start anchor fail as well.
  float near_start[6] = {1, 1, 0, 1, 1, 0};
  // The chords of 1.41 and 99 units put the point near t = 0.014, where the second control weighs
  // only about 0.0006, too little to solve for its leg.
  Mirvale_LgbShiftContour(&g, near_start, index);
  // An index that is no Bezier section, or outside the glyph, is ignored.
  int straight[3] = {3, 0, 4}, outside[3] = {40, 0, 4};
  Mirvale_LgbShiftContour(&g, drag, straight);
  Mirvale_LgbShiftContour(&g, drag, outside);
  const auto after = mtest::points(g);
  // The reference was read after the successful drag, and the four rejected calls ran one after
  // another on the same glyph. This exact comparison therefore covers all of them.
  for (std::size_t i = 0; i < before.size(); ++i) {
    EXPECT_EQ(after[i].x, before[i].x);
    EXPECT_EQ(after[i].y, before[i].y);
  }
}
