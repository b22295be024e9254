// The generators' outline conversions: the Bezier approximation of QK contours, the
// quadratic conversion of QK and BE contours, the conic strategy, the angle functions and
// the hint table transfer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "bezier_approximation.h"
#include "engine_records.h"
#include "quadratic_outlines.h"
#include "section_fits.h"

namespace {

constexpr double kPi = 3.14159265358979;

// A source contour in parallel arrays. Kind 12 begins a contour and 13 and 15 are on-curve points.
// Kind 14 is a point on the curve in a QK outline, but an off-curve control point in a BE outline.
// The outlines built here repeat their first point as the last one to close the contour.
struct Outline {
  std::vector<short> k;
  std::vector<float> x, y;
  void add(short kind, double px, double py) {
    k.push_back(kind);
    x.push_back(float(px));
    y.push_back(float(py));
  }
  int n() const { return int(k.size()); }
};

// Output buffers for a converter. Each array has eight entries more than the capacity the
// converter is told about, filled with marker values (0, 7777 and 99) that guard_intact looks for
// afterwards. In the output, kind 14 is always an off-curve point.
struct Converted {
  std::vector<short> k;
  std::vector<float> x, y;
  std::vector<int> src;
  int count = 0;
  // Neither 0 nor 17, the two results the tests expect, so a converter that leaves the status
  // unset fails the check.
  int status = -1;
  explicit Converted(int capacity = 4000)
      : k(std::size_t(capacity) + 8, 0), x(std::size_t(capacity) + 8, 7777),
        y(std::size_t(capacity) + 8, 7777), src(std::size_t(capacity) + 8, 99) {}
  int capacity() const { return int(k.size()) - 8; }
  // Nothing beyond the capacity was touched.
  bool guard_intact() const {
    // Starts at the first entry past the stated capacity. With a capacity of 0 that is index 0, so
    // the whole buffer acts as guard.
    for (std::size_t i = std::size_t(capacity()); i < k.size(); ++i)
      if (k[i] != 0 || x[i] != 7777 || src[i] != 99) return false;
    return true;
  }
};

enum class Kind { kCubic, kQuadratic };

// Runs one converter over the whole outline as a single contour at scale 1. The mode reaches only
// the cubic converter; the quadratic one takes no such argument. The caller reads the outcome from
// status and count, since nothing is checked here.
Converted convert(Kind kind, const Outline& o, float tolerance, int capacity = 4000, int mode = 2) {
  Converted c(capacity);
  std::vector<float> w[6];
  // Work arrays shared by both converters, sized from the source points and not from the output
  // capacity, so a test can shrink the output without starving the work space.
  for (auto& v : w) v.assign(std::size_t(o.n()) + 4, 0);
  const int first = 0, last = o.n() - 1;
  const float scale = 1;
  if (kind == Kind::kCubic)
    approximate_contour_beziers(mode, first, last, scale, o.k.data(), o.x.data(), o.y.data(),
                                c.k.data(), c.x.data(), c.y.data(), capacity, c.count,
                                w[0].data(), w[1].data(), w[2].data(), w[3].data(), w[4].data(),
                                w[5].data(), tolerance, c.status, c.src.data());
  else
    convert_qk_contour(first, last, scale, o.k.data(), o.x.data(), o.y.data(), w[0].data(),
                       w[1].data(), w[2].data(), w[3].data(), w[4].data(), w[5].data(),
                       tolerance, c.k.data(), c.x.data(), c.y.data(), c.src.data(), c.count,
                       capacity, c.status);
  return c;
}

// The converted contour as a polyline (quadratic or cubic pieces sampled in `steps`).
std::vector<std::pair<double, double>> flatten(const Converted& c, Kind kind, int steps = 32) {
  // Off-curve points are collected until the next on-curve point, which closes the piece. The
  // piece starts at the last point already in the output, so every branch adds only what follows
  // that point.
  std::vector<std::pair<double, double>> out;
  if (c.count == 0) return out;
  out.emplace_back(c.x[0], c.y[0]);
  std::vector<std::pair<double, double>> off;
  for (int i = 1; i < c.count; ++i) {
    const std::pair<double, double> p{c.x[std::size_t(i)], c.y[std::size_t(i)]};
    if (c.k[std::size_t(i)] == 14) {
      off.push_back(p);
      continue;
    }
    const auto a = out.back();
    if (off.empty()) {
      out.push_back(p);
    } else if (kind == Kind::kCubic) {
      // Starts at step 1 because step 0 would repeat the piece's start. A cubic piece is taken to
      // have exactly two control points, off[0] and off[1].
      for (int s = 1; s <= steps; ++s) {
        const double t = double(s) / steps, u = 1 - t;
        out.emplace_back(u * u * u * a.first + 3 * u * u * t * off[0].first +
                             3 * u * t * t * off[1].first + t * t * t * p.first,
                         u * u * u * a.second + 3 * u * u * t * off[0].second +
                             3 * u * t * t * off[1].second + t * t * t * p.second);
      }
    } else {
      // Consecutive off-curve points imply the on-curve midpoints.
      std::vector<std::pair<double, double>> pts{a};
      // Builds the list start, control, midpoint, control, end, so that each group of three
      // beginning at an even index is one quadratic. Two controls give five entries and the groups
      // 0-1-2 and 2-3-4; one control gives three entries and a single group.
      for (std::size_t j = 0; j < off.size(); ++j) {
        pts.push_back(off[j]);
        if (j + 1 < off.size())
          pts.emplace_back((off[j].first + off[j + 1].first) / 2, (off[j].second + off[j + 1].second) / 2);
      }
      pts.push_back(p);
      for (std::size_t j = 0; j + 2 < pts.size(); j += 2)
        for (int s = 1; s <= steps; ++s) {
          const double t = double(s) / steps, u = 1 - t;
          out.emplace_back(u * u * pts[j].first + 2 * u * t * pts[j + 1].first + t * t * pts[j + 2].first,
                           u * u * pts[j].second + 2 * u * t * pts[j + 1].second + t * t * pts[j + 2].second);
        }
    }
    off.clear();
  }
  return out;
}

double distance_to(const std::vector<std::pair<double, double>>& poly, double px, double py) {
  // Returned unchanged for a polyline of fewer than two points, so a missing contour shows up as
  // an enormous distance and fails the limit.
  double best = 1e300;
  for (std::size_t i = 0; i + 1 < poly.size(); ++i) {
    const double ax = poly[i].first, ay = poly[i].second;
    const double dx = poly[i + 1].first - ax, dy = poly[i + 1].second - ay;
    const double l2 = dx * dx + dy * dy;
    // Position of the nearest point along the segment, clamped below to its ends. A segment of
    // zero length takes t = 0, which measures to its start point and avoids dividing by zero.
    double t = l2 > 0 ? ((px - ax) * dx + (py - ay) * dy) / l2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    best = std::min(best, std::hypot(ax + t * dx - px, ay + t * dy - py));
  }
  return best;
}

// A QK circle of curve points (start point at angle 0, closing curve point).
Outline qk_circle(int points, double r) {
  Outline o;
  // Runs to i == points inclusive, so points + 1 entries are added. The last angle is a full turn
  // and rounds to the same coordinates as the first, which closes the contour.
  for (int i = 0; i <= points; ++i) {
    const double a = 2 * kPi * i / points;
    o.add(i == 0 ? 12 : 14, std::round(r * std::cos(a)), std::round(r * std::sin(a)));
  }
  return o;
}

// A QK ellipse of curve points, radii rx and ry (start point at angle 0, closing curve
// point).
Outline qk_ellipse(int points, double rx, double ry) {
  Outline o;
  for (int i = 0; i <= points; ++i) {
    const double a = 2 * kPi * i / points;
    o.add(i == 0 ? 12 : 14, std::round(rx * std::cos(a)), std::round(ry * std::sin(a)));
  }
  return o;
}

// The QK curve of a contour that is one closed run of curve points, sampled along the
// curve at most two units apart.
std::vector<std::pair<double, double>> qk_curve(const Outline& o) {
  std::vector<float> w[6];
  for (auto& v : w) v.assign(std::size_t(o.n()) + 4, 0);
  const int v = 0, u = o.n() - 1;
  // Treats the whole contour as one section from v to u and fills the work arrays. It has to come
  // before the loop, which reads them for every point step.
  offset_curve_section_(v, u, v, u, o.k.data(), o.x.data(), o.y.data(), w[0].data(), w[1].data(),
                        w[2].data(), w[3].data(), w[4].data(), w[5].data());
  std::vector<std::pair<double, double>> out;
  for (int s = v; s < u; ++s) {
    // The sixth work array serves as the length of the step from s to s + 1. A length of 100 gives
    // 50 parts, two units each; short steps still get 16 parts.
    const int parts = std::max(16, int(std::ceil(w[5][std::size_t(s)] / 2)));
    std::vector<float> sx(std::size_t(parts) + 1), sy(sx), stx(sx), sty(sx);
    std::vector<int> src(sx.size());
    int n = 0;
    const int c = s + 1, inner = parts - 1, capacity = parts + 1;
    // An EXPECT is used since the ASSERT macros return without a value and so do not compile in a
    // function that returns one. The capacity is the inner samples plus both ends: parts - 1 + 2 =
    // parts + 1.
    EXPECT_EQ(offset_contour_section_(s, c, u, inner, o.k.data(), o.x.data(), o.y.data(),
                                      w[0].data(), w[1].data(), w[2].data(), w[3].data(),
                                      w[4].data(), w[5].data(), sx.data(), sy.data(), stx.data(),
                                      sty.data(), src.data(), n, capacity),
              0);
    // Sample 0 of a later step is the last sample of the step before it, so it is taken only for
    // the first step.
    for (int i = s == v ? 0 : 1; i < n; ++i) out.emplace_back(sx[std::size_t(i)], sy[std::size_t(i)]);
  }
  return out;
}

// Largest distance of the points of a from the polyline b, both running along the same
// contour: the segments near the one that was nearest to the last point are searched
// first, all of them only when those are farther than `near`.
double farthest(const std::vector<std::pair<double, double>>& a,
                const std::vector<std::pair<double, double>>& b, double near) {
  // Distance from a point to segment i of b, with the nearest position clamped to the segment's
  // ends.
  auto seg = [&](std::size_t i, double px, double py) {
    const double ax = b[i].first, ay = b[i].second;
    const double dx = b[i + 1].first - ax, dy = b[i + 1].second - ay;
    const double l2 = dx * dx + dy * dy;
    const double t = std::clamp(l2 > 0 ? ((px - ax) * dx + (py - ay) * dy) / l2 : 0, 0.0, 1.0);
    return std::hypot(ax + t * dx - px, ay + t * dy - py);
  };
  // Also the divisor of the wrap-around below, so b needs at least two points.
  const long segments = long(b.size()) - 1;
  double worst = 0;
  long j = 0;
  for (const auto& p : a) {
    double best = 1e300;
    long at = j;
    for (long o = j - 40; o <= j + 40; ++o) {
      // Wraps the window around the closed contour. With 100 segments, o = -3 has the remainder
      // -3, which becomes 97. When there are fewer than 81 segments some are tried twice, which
      // costs time but does not change the minimum.
      const long i = ((o % segments) + segments) % segments;
      const double d = seg(std::size_t(i), p.first, p.second);
      if (d < best) {
        best = d;
        at = i;
      }
    }
    // A hit within near is accepted even if a segment outside the window is closer, so small
    // distances may be overstated, but never beyond near. Anything larger comes from the full
    // search and is exact. Comparing the result with the same limit that was passed as near
    // therefore gives the right verdict.
    if (best > near)
      for (long i = 0; i < segments; ++i) {
        const double d = seg(std::size_t(i), p.first, p.second);
        if (d < best) {
          best = d;
          at = i;
        }
      }
    // The next point of a lies a little farther along the same contour, so its search window is
    // centred on the segment found here.
    j = at;
    worst = std::max(worst, best);
  }
  return worst;
}

// With no curve points there is nothing to fit. Both converters keep all five points, closing
// point included, and write kinds 13 and 15 alike as 15.
TEST(GeneratorOutlines, CornerOnlyContoursAreCopied) {
  Outline sq;
  sq.add(12, 0, 0);
  sq.add(13, 100, 0);
  sq.add(15, 100, 100);
  sq.add(13, 0, 100);
  sq.add(13, 0, 0);
  for (Kind kind : {Kind::kCubic, Kind::kQuadratic}) {
    const Converted c = convert(kind, sq, 1);
    ASSERT_EQ(c.status, 0);
    ASSERT_EQ(c.count, 5);
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(c.k[std::size_t(i)], i == 0 ? 12 : 15);
      EXPECT_EQ(c.src[std::size_t(i)], i);
      EXPECT_EQ(c.x[std::size_t(i)], sq.x[std::size_t(i)]);
    }
  }
}

// With eight steps the even source points sit at multiples of 90 degrees. An adjacent control
// point must share the x of the leftmost or rightmost point, or the y of the top or bottom one;
// otherwise the curve would bulge past its extremum.
TEST(GeneratorOutlines, CircleIsCutAtItsExtremaWithAxisTangents) {
  const Outline o = qk_circle(8, 1000);
  for (Kind kind : {Kind::kCubic, Kind::kQuadratic}) {
    SCOPED_TRACE(kind == Kind::kCubic ? "cubic" : "quadratic");
    const Converted c = convert(kind, o, 1);
    ASSERT_EQ(c.status, 0);
    std::vector<int> on;
    for (int i = 0; i < c.count; ++i)
      if (c.k[std::size_t(i)] != 14) on.push_back(c.src[std::size_t(i)]);
    // Every extremum (source points 0, 2, 4, 6 and the closing 8) is an on-curve point.
    for (int p : {0, 2, 4, 6, 8}) EXPECT_NE(std::find(on.begin(), on.end(), p), on.end()) << p;
    for (int i = 0; i < c.count; ++i) {
      const int s = c.src[std::size_t(i)];
      // Odd source points lie on the diagonals, where no axis tangent is expected.
      if (c.k[std::size_t(i)] == 14 || s % 2 != 0) continue;
      const bool horizontal = s == 2 || s == 6;  // top and bottom: horizontal tangent
      for (int j : {i - 1, i + 1}) {
        // The first and last points have a neighbour on one side only, and a neighbour that is
        // itself on the curve says nothing about the tangent.
        if (j < 0 || j >= c.count || c.k[std::size_t(j)] != 14) continue;
        if (horizontal) EXPECT_EQ(c.y[std::size_t(j)], c.y[std::size_t(i)]) << "next to point " << s;
        else EXPECT_EQ(c.x[std::size_t(j)], c.x[std::size_t(i)]) << "next to point " << s;
      }
    }
    const auto poly = flatten(c, kind);
    // Takes 360 points spread over the polyline by index. The limit of 3 is wider than the
    // tolerance of 1 because the converters follow the QK curve through rounded points, which is
    // not the exact circle.
    for (int i = 0; i < 360; ++i)
      EXPECT_LT(std::fabs(std::hypot(poly[std::size_t(i * poly.size() / 360)].first,
                                     poly[std::size_t(i * poly.size() / 360)].second) - 1000), 3.0);
  }
}

TEST(GeneratorOutlines, FitModes) {
  // In mode 2 the closing flag decides: 1 without it, 0 with it. Mode 1 gives 1 and mode 0 gives 0
  // at a tolerance of 5. A tolerance of 555 gives 0 in modes 1 and 2, while 554.9 still gives 1,
  // which pins the limit.
  struct Case {
    int mode;
    float tolerance;
    int closing, want;
  } cases[] = {{2, 555.0f, 0, 0}, {2, 555.0f, 1, 0}, {1, 555.0f, 0, 0}, {2, 1.0f, 0, 1},
               {2, 1.0f, 1, 0},   {1, 5.0f, 1, 1},   {0, 5.0f, 0, 0},   {2, 554.9f, 0, 1}};
  for (const Case& c : cases)
    EXPECT_EQ(bezier_fit_mode(c.mode, c.tolerance, c.closing), c.want)
        << c.mode << " " << c.tolerance << " " << c.closing;
  // At 555.0 the mode makes no difference.
  const Outline o = qk_circle(12, 3000);
  const Converted a = convert(Kind::kCubic, o, 555.0f, 4000, 1);
  const Converted b = convert(Kind::kCubic, o, 555.0f, 4000, 0);
  ASSERT_EQ(a.count, b.count);
  for (int i = 0; i < a.count; ++i) EXPECT_EQ(a.x[std::size_t(i)], b.x[std::size_t(i)]);
}

TEST(GeneratorOutlines, AngleFunctions) {
  // One turn is taken off or added, no more: 7 - 6.28318 = 0.71682 and -3.2 + 6.28318 = 3.08318.
  // An input of 10 comes back as 3.71682, still above pi, so the result is not confined to half a
  // turn for such inputs.
  struct F {
    float in, out;
  } folds[] = {{7.0f, 0.71682f}, {10.0f, 3.71682f}, {-7.0f, -0.71682f}, {1.0f, 1.0f},
               {3.14159f, 3.14159f}, {-3.2f, 3.08318f}};
  for (const F& f : folds) {
    float r = 0;
    normalize_angle_f(f.in, r);
    EXPECT_NEAR(r, f.out, 1e-5) << f.in;
  }
  // The difference is a - b folded to the short way round: 3 - (-3) = 6 becomes 6 - 6.283185 =
  // -0.283185. Swapping the arguments flips the sign.
  struct D {
    double a, b, d;
  } diffs[] = {{3.0, -3.0, -0.283185307}, {-3.0, 3.0, 0.283185307}, {1.0, 0.5, 0.5},
               {0.5, 1.0, -0.5}, {-0.2, 0.3, -0.5}};
  for (const D& d : diffs) EXPECT_NEAR(angle_difference(d.a, d.b), d.d, 1e-9) << d.a << " " << d.b;
  // A quarter circle counter-clockwise from (1000, 0) to (0, 1000).
  const std::int16_t q[] = {1000, 0, 15, 1000, 552, 14, 552, 1000, 14, 0, 1000, 15};
  EXPECT_NEAR(point_tangent_angle(q, 0, 0.0), kPi / 2, 1e-9);
  EXPECT_NEAR(point_tangent_angle(q, 0, 1.0), kPi, 1e-9);
  EXPECT_NEAR(point_tangent_angle(q, 0, 0.5), 3 * kPi / 4, 1e-3);
  EXPECT_NEAR(corner_angle_at_point(q, 0), kPi / 2, 1e-6);
  // Coincident first control point: the direction goes to the second one.
  const std::int16_t d[] = {0, 0, 15, 0, 0, 14, 100, 100, 14, 200, 0, 15};
  EXPECT_NEAR(point_tangent_angle(d, 0, 0.0), kPi / 4, 1e-9);
  // An S section turns both ways: its total turning is summed along it.
  const std::int16_t s[] = {0, 0, 15, 100, 100, 14, 200, -100, 14, 300, 0, 15};
  EXPECT_NEAR(corner_angle_at_point(s, 0), 0.0, 1e-6);
  float c1x, c1y, c2x, c2y;
  arc_to_bezier_controls(10, 20, 0, 30, 0.75f, 30, 30, c1x, c1y, c2x, c2y);
  EXPECT_FLOAT_EQ(c1x, 10);
  EXPECT_FLOAT_EQ(c1y, 50);
  EXPECT_FLOAT_EQ(c2x, 10);
  EXPECT_FLOAT_EQ(c2y, 50);
}

// Samples of a circular arc from angle a0 to a1 (counter-clockwise), n intervals.
struct ArcSamples {
  std::vector<float> x, y, tx, ty;
  std::vector<int> src;
  ArcSamples(double r, double a0, double a1, int n) {
    for (int i = 0; i <= n; ++i) {
      const double a = a0 + (a1 - a0) * i / n;
      x.push_back(float(r * std::cos(a)));
      y.push_back(float(r * std::sin(a)));
      tx.push_back(float(-std::sin(a)));
      ty.push_back(float(std::cos(a)));
      src.push_back(i);
    }
  }
  int count() const { return int(x.size()); }
};

// The fitter appends to a list that already holds the start of the contour, so entry 0 is written
// and the count set to 1 before the call.
Converted fit(const ArcSamples& s, float tol, int capacity = 4000) {
  Converted c(capacity);
  c.k[0] = 12;
  c.x[0] = s.x[0];
  c.y[0] = s.y[0];
  c.src[0] = 0;
  c.count = 1;
  c.status = fit_quadratic_pieces(s.count(), 1.0f, tol, s.x.data(), s.y.data(), s.tx.data(),
                                  s.ty.data(), s.src.data(), c.k.data(), c.x.data(), c.y.data(),
                                  c.src.data(), c.count, capacity);
  return c;
}

// Measures from the samples to the fitted curve only. It does not see how far the curve strays
// between samples; PiecesKeepToTheCurveBetweenTheirSamples covers that.
double worst_sample(const Converted& c, const std::vector<float>& x, const std::vector<float>& y) {
  const auto poly = flatten(c, Kind::kQuadratic);
  double worst = 0;
  for (std::size_t i = 0; i < x.size(); ++i) worst = std::max(worst, distance_to(poly, x[i], y[i]));
  return worst;
}

TEST(GeneratorOutlines, UnfittableSectionsAreSplitIntoTwoThreeAndMorePieces) {
  // The 30 intervals are divided evenly and rounded: quarters fall at 7.5, 15 and 22.5, hence 8,
  // 15 and 23. Only on-curve ends are listed, so one piece may hold several controls. For the 60
  // degree arc, a lone control where the tangents cross would put the middle at radius 202.07,
  // well beyond the tolerance of 0.5.
  struct Case {
    double degrees;
    float tolerance;
    std::vector<int> ends;  // the sample each on-curve piece ends at
  } cases[] = {
      {180, 5.0f, {15, 30}},         // opposite tangents: halves
      {180, 0.5f, {10, 20, 30}},     // the halves leave the samples: thirds
      {300, 0.5f, {8, 15, 23, 30}},  // quarters
      {60, 0.5f, {30}},              // one piece
  };
  for (const Case& cs : cases) {
    const ArcSamples s(200, 0, cs.degrees * kPi / 180, 30);
    const Converted c = fit(s, cs.tolerance);
    ASSERT_EQ(c.status, 0);
    std::vector<int> ends;
    // Skips entry 0, the start point that fit wrote itself.
    for (int i = 1; i < c.count; ++i)
      if (c.k[std::size_t(i)] == 15) ends.push_back(c.src[std::size_t(i)]);
    EXPECT_EQ(ends, cs.ends) << cs.degrees;
    EXPECT_LE(worst_sample(c, s.x, s.y), cs.tolerance + 1e-3) << cs.degrees;
  }
}

TEST(GeneratorOutlines, SShapedPiecesWithParallelEndsAreNotLines) {
  // A tilde: end tangents equal, the samples swing 40 units off the chord.
  ArcSamples s(1, 0, 0, 0);
  // An interval count of 0 leaves one sample whose angle is 0/0, so everything is cleared before
  // the tilde is filled in.
  s.x.clear();
  s.y.clear();
  s.tx.clear();
  s.ty.clear();
  s.src.clear();
  for (int i = 0; i <= 30; ++i) {
    const double t = i / 30.0;
    // The slope of y = 40 sin(2 pi t) over x = 300 t. It is 0.838 at both ends, which gives the
    // equal end tangents, and the division by the length below makes the tangent a unit vector.
    const double dx = 1, dy = 40 * 2 * kPi / 300 * std::cos(2 * kPi * t);
    const double l = std::hypot(dx, dy);
    s.x.push_back(float(300 * t));
    s.y.push_back(float(40 * std::sin(2 * kPi * t)));
    s.tx.push_back(float(dx / l));
    s.ty.push_back(float(dy / l));
    s.src.push_back(i);
  }
  const Converted c = fit(s, 1.0f);
  ASSERT_EQ(c.status, 0);
  // A single quadratic cannot change its direction of bend, so an S shape needs at least two
  // control points.
  EXPECT_GT(std::count(c.k.begin(), c.k.begin() + c.count, short(14)), 1);
  EXPECT_LE(worst_sample(c, s.x, s.y), 1.0 + 1e-3);

  // A BE S curve with parallel ends, and a flat cubic that stays one line.
  for (bool flat : {false, true}) {
    Outline be;
    be.add(12, 0, 0);
    be.add(14, flat ? 100 : 150, flat ? 0 : 120);
    be.add(14, flat ? 200 : 150, flat ? 0 : -120);
    be.add(15, 300, 0);
    be.add(13, 300, -200);
    be.add(13, 0, 0);
    Converted q;
    // The ends array holds the index of each contour's last point, here 5 for the six points.
    const int n = be.n(), contours = 1, ends[] = {n - 1};
    const float scale = 1, tol = 1;
    q.count = 0;
    convert_be_outline(be.k.data(), be.x.data(), be.y.data(), n, contours, ends, scale, tol,
                       q.k.data(), q.x.data(), q.y.data(), q.src.data(), q.count, q.capacity(),
                       q.status);
    ASSERT_EQ(q.status, 0);
    const auto off = std::count(q.k.begin(), q.k.begin() + q.count, short(14));
    // The flat cubic has its controls on the chord at 100 and 200, so both are dropped and the
    // four on-curve points remain of six. The S curve has its controls on opposite sides of the
    // chord and must keep at least two.
    if (flat) {
      EXPECT_EQ(off, 0);
      EXPECT_EQ(q.count, 4);
    } else {
      EXPECT_GE(off, 2);
    }
    EXPECT_EQ(q.src[0], 0);
    EXPECT_EQ(q.src[std::size_t(q.count - 1)], 5);
  }
}

TEST(GeneratorOutlines, PiecesKeepToTheCurveBetweenTheirSamples) {
  // Fitted only at the samples (five a point step), a piece could wander off the curve
  // between them; both converters' results lie within the tolerance (1) of the QK curve
  // along its whole length, and the curve within that of them.
  struct Case {
    int points;
    double rx, ry;
  } cases[] = {{4, 50, 50},   {4, 2000, 2000}, {5, 300, 300},  {6, 1000, 1000},
               {8, 2000, 2000}, {16, 2000, 2000}, {6, 1500, 200}, {12, 40, 900}};
  for (const Case& cs : cases) {
    const Outline o = qk_ellipse(cs.points, cs.rx, cs.ry);
    const auto curve = qk_curve(o);
    for (Kind kind : {Kind::kCubic, Kind::kQuadratic}) {
      SCOPED_TRACE(testing::Message() << (kind == Kind::kCubic ? "cubic " : "quadratic ")
                                      << cs.points << " points, " << cs.rx << " x " << cs.ry);
      const Converted c = convert(kind, o, 1);
      ASSERT_EQ(c.status, 0);
      // With 400 steps the polyline's own error stays small: on a radius of 2000, even a piece
      // spanning a quarter circle has steps of about 8 units, whose chords leave the arc by about
      // 0.004. That fits in the 0.02 allowed beyond the tolerance.
      const auto ours = flatten(c, kind, 400);
      // Both directions are needed. The first finds a piece that wanders off the curve, the second
      // a stretch of the curve that the result cuts short.
      EXPECT_LE(farthest(ours, curve, 1.02), 1.02);
      EXPECT_LE(farthest(curve, ours, 1.02), 1.02);
    }
  }
}

TEST(GeneratorOutlines, QuadraticPiecesEndAtTheExtremaOfTheCurvePoints) {
  // The rounded bottom of a v: a run of curve points whose lowest point has no level
  // tangent (its neighbours lie unevenly), so no section ends there. A piece of the
  // quadratic fit could reach across it; the hints hold that point on the baseline zone,
  // so it stays an on-curve point of its own (and the leftmost and rightmost points of
  // an uneven bowl likewise).
  struct Case {
    const char* what;
    std::vector<std::pair<double, double>> run;  // curve points between two corners
    int extremum;                                // the run's point that must stay
    float tolerance;
  } cases[] = {
      {"v bottom", {{-40, 100}, {-12, 12}, {0, 0}, {16, 10}, {50, 110}}, 2, 2},
      {"v bottom, flatter", {{-60, 90}, {-20, 14}, {-4, 1}, {0, 0}, {30, 8}, {80, 100}}, 3, 3},
      {"bowl left", {{100, -300}, {20, -160}, {0, -40}, {4, 60}, {50, 200}}, 2, 3},
  };
  for (const Case& cs : cases) {
    SCOPED_TRACE(cs.what);
    Outline o;
    o.add(12, -200, 300);
    for (const auto& [x, y] : cs.run) o.add(14, x, y);
    o.add(13, 200, 300);
    o.add(13, -200, 300);
    const Converted c = convert(Kind::kQuadratic, o, cs.tolerance);
    ASSERT_EQ(c.status, 0);
    std::vector<int> on;
    for (int i = 0; i < c.count; ++i)
      if (c.k[std::size_t(i)] != 14) on.push_back(c.src[std::size_t(i)]);
    // The starting corner is source point 0, so the run's point i is source point i + 1.
    EXPECT_NE(std::find(on.begin(), on.end(), cs.extremum + 1), on.end()) << testing::PrintToString(on);
  }
}

// The three curve points lie on the line x + y = 400 between the two corners, so no control points
// may appear, and the closing point 6 must still end the result.
TEST(GeneratorOutlines, StraightRunsOfCurvePointsGiveTheirEndPoint) {
  Outline o;
  o.add(12, 0, 0);
  o.add(13, 400, 0);
  o.add(14, 300, 100);
  o.add(14, 200, 200);
  o.add(14, 100, 300);
  o.add(13, 0, 400);
  o.add(13, 0, 0);
  for (Kind kind : {Kind::kCubic, Kind::kQuadratic}) {
    const Converted c = convert(kind, o, 1);
    ASSERT_EQ(c.status, 0);
    EXPECT_EQ(std::count(c.k.begin(), c.k.begin() + c.count, short(14)), 0);
    EXPECT_EQ(c.src[std::size_t(c.count - 1)], 6);
  }
}

TEST(GeneratorOutlines, OverflowGives17AndWritesNothingPastTheList) {
  // One gentle run of 120 steps (600 sample intervals) with no extremum or inflection.
  Outline o;
  o.add(12, 0, 0);
  for (int i = 0; i <= 120; ++i) {
    // The angle runs from 10 to 80 degrees, short of both axes, so no extremum splits the run. The
    // output list has 4000 entries for 123 source points, so here the status comes from the length
    // of the run and not from a full list.
    const double a = (10 + 70.0 * i / 120) * kPi / 180;
    o.add(i == 0 || i == 120 ? 13 : 14, 100000 * std::cos(a), 100000 * std::sin(a));
  }
  o.add(13, 0, 0);
  for (Kind kind : {Kind::kCubic, Kind::kQuadratic}) {
    const Converted c = convert(kind, o, 1);
    EXPECT_EQ(c.status, 17);
    EXPECT_TRUE(c.guard_intact());
  }
  // A full output list.
  const Outline circle = qk_circle(16, 2000);
  for (Kind kind : {Kind::kCubic, Kind::kQuadratic})
    for (int capacity : {0, 1, 3, 6}) {
      // Six entries cannot hold this circle: its five extrema, counting the closing point, already
      // leave room for just one control. The count must stay within the capacity even on failure,
      // so that callers can still index the list by it.
      const Converted c = convert(kind, circle, 0.2f, capacity);
      EXPECT_EQ(c.status, 17) << capacity;
      EXPECT_LE(c.count, capacity);
      EXPECT_TRUE(c.guard_intact()) << capacity;
    }
  const ArcSamples s(200, 0, kPi, 30);
  // At this tolerance the half circle needs three pieces, so the start and the piece ends alone
  // take four entries, two more than the list has.
  const Converted f = fit(s, 0.5f, 2);
  EXPECT_EQ(f.status, 17);
  EXPECT_TRUE(f.guard_intact());
}

TEST(GeneratorOutlines, SectionConverterOfTheGenerators) {
  // Two contours: a square of four points (dropped: fewer than four plus closing? no,
  // five points are kept) and a three-point contour that is dropped.
  Outline o;
  o.add(12, 0, 0);
  o.add(13, 10, 0);
  o.add(13, 10, 10);
  o.add(13, 0, 0);
  o.add(12, 50, 50);
  o.add(13, 60, 50);
  o.add(13, 50, 50);
  // The contours cover points 0 to 3 and 4 to 6, closing points included. Only the first reaches
  // the output, so the count below is 4, and its second point has x = 10 * 2 = 20.
  const int ends[] = {3, 6};
  std::vector<float> w[6];
  for (auto& v : w) v.assign(16, 0);
  for (auto conv : {panelry::SectionConverter::kBeziers, panelry::SectionConverter::kQuadratics}) {
    Converted c;
    const int n = o.n(), contours = 2, mode = 2;
    const float scale = 2, tol = 1;
    EXPECT_EQ(panelry::convert_section_points_(o.k.data(), o.x.data(), o.y.data(), n, contours,
                                               ends, w[0].data(), w[1].data(), w[2].data(),
                                               w[3].data(), w[4].data(), w[5].data(), scale, tol,
                                               c.k.data(), c.x.data(), c.y.data(), c.src.data(),
                                               c.count, c.capacity(), mode, conv),
              0);
    ASSERT_EQ(c.count, 4);
    EXPECT_EQ(c.x[1], 20);
    // With no points or one point the result is a lone start point and status 0, although the
    // contour count stays 2. The count is set afresh, not added to the 4 left by the call before.
    const int none = 0, one = 1;
    EXPECT_EQ(panelry::convert_section_points_(o.k.data(), o.x.data(), o.y.data(), none, contours,
                                               ends, w[0].data(), w[1].data(), w[2].data(),
                                               w[3].data(), w[4].data(), w[5].data(), scale, tol,
                                               c.k.data(), c.x.data(), c.y.data(), c.src.data(),
                                               c.count, c.capacity(), mode, conv),
              0);
    EXPECT_EQ(c.count, 1);
    EXPECT_EQ(c.k[0], 12);
    EXPECT_EQ(c.x[0], 0);
    // The coordinates are shifted by one entry but the kinds are not, so the single point is a
    // start point at (10, 0). The expected x of 20 shows that the scale applies here too.
    EXPECT_EQ(panelry::convert_section_points_(o.k.data(), o.x.data() + 1, o.y.data() + 1, one,
                                               contours, ends, w[0].data(), w[1].data(),
                                               w[2].data(), w[3].data(), w[4].data(), w[5].data(),
                                               scale, tol, c.k.data(), c.x.data(), c.y.data(),
                                               c.src.data(), c.count, c.capacity(), mode, conv),
              0);
    EXPECT_EQ(c.count, 1);
    EXPECT_EQ(c.k[0], 12);
    EXPECT_EQ(c.x[0], 20);
  }
}

TEST(GeneratorOutlines, HintTransfer) {
  HintTable* from = new_hint_table();
  HintTable* to = new_hint_table();
  ASSERT_TRUE(from && to);
  // Converted points 0 .. 6 stand for source points 0, 1, -, 3, 3, 5, 2 (point 2 late,
  // point 4 dropped).
  const int source[] = {0, 1, -1, 3, 3, 5, 2};
  // Only some words of an entry are point numbers, depending on its kind. In kind 22 the third
  // word 2 becomes 6, but in kind 3 the second word 2 stays as it is, and so do the last two words
  // of kind 15. A -1 in kinds 14 and 18 is carried over.
  struct Case {
    int kind;
    std::vector<std::int16_t> entry, want;  // want empty: dropped
  } cases[] = {
      {1, {3}, {3}},                   {1, {4}, {}},
      {2, {2}, {6}},                   {3, {5, 2}, {5, 2}},
      {4, {0, 5, 7}, {0, 5, 7}},       {4, {0, 4, 7}, {}},
      {15, {1, 3, 9, 2}, {1, 3, 9, 2}}, {15, {1, 4, 9, 2}, {}},
      {22, {0, 1, 2, 3}, {0, 1, 6, 3}}, {22, {0, 1, 2, 4}, {}},
      {18, {5, 3, -1}, {5, 3, -1}},     {14, {2, -1}, {6, -1}},
  };
  for (const Case& c : cases) ASSERT_EQ(grow_hint_list(from->Kind(c.kind), c.entry.data()), 0);
  const int count = 7;
  // The result -1 reports that at least one entry was dropped. The others are transferred all the
  // same, as the comparison below checks.
  EXPECT_EQ(transfer_hint_table(*from, *to, count, source), -1);
  std::vector<std::vector<std::int16_t>> got[27];
  for (int kind = 1; kind <= 26; ++kind) {
    const HintList& l = to->Kind(kind);
    EXPECT_EQ(l.kind, kind);
    EXPECT_EQ(l.entry_bytes, hint_entry_bytes(kind));
    for (int e = 0; e < l.count; ++e)
      got[kind].emplace_back(l.Entry(e), l.Entry(e) + l.Words());
  }
  // Filled in the order of the cases, so the comparison also checks that entries keep their order
  // within a kind. Index 0 is unused because kinds run from 1 to 26.
  std::vector<std::vector<std::int16_t>> want[27];
  for (const Case& c : cases)
    if (!c.want.empty()) want[c.kind].push_back(c.want);
  for (int kind = 1; kind <= 26; ++kind) EXPECT_EQ(got[kind], want[kind]) << "kind " << kind;
  // Nothing dropped: 0.
  HintTable* small = new_hint_table();
  const std::int16_t one[] = {3};
  ASSERT_EQ(grow_hint_list(small->Kind(6), one), 0);
  // The target still holds the lists of the first transfer. Kind 4 must be empty afterwards, which
  // shows that old entries are cleared even for kinds the new source does not have.
  EXPECT_EQ(transfer_hint_table(*small, *to, count, source), 0);
  EXPECT_EQ(to->Kind(6).count, 1);
  EXPECT_EQ(to->Kind(4).count, 0) << "the target lists are refilled";
  for (HintTable* t : {from, to, small}) {
    clear_hint_table(*t);
    delete t;
  }
}

}  // namespace
