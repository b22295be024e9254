// Bezier-to-QK conversion: anchor labels, curve point parameters, capacity, the fast
// polygon variant and every glyph of TeX Gyre Heros.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "be_glyphs.h"
#include "be_records.h"
#include "be_to_qk.h"
#include "char_geometry.h"
#include "outline_toolbox.h"
#include "section_geometry.h"

namespace {

struct Be {
  std::vector<short> k;
  std::vector<float> x, y;
  std::vector<std::int16_t> area;
  void add(short kind, float px, float py) {
    k.push_back(kind);
    x.push_back(px);
    y.push_back(py);
  }
  void finish() {
    int starts = 0;
    for (short v : k) starts += v == 12;
    area.assign(2 + 6 * starts + 6, 0);
    const int n = static_cast<int>(k.size());
    build_contour_headers_(k.data(), n, area.data());
  }
};

struct Qk {
  std::vector<short> k;
  std::vector<float> x, y;
  int n = 0, status = -1;
};

enum class Routine { standard, corners, nostpcor, fast, keep_flat };

Qk run(Be& be, int capacity = 2000, Routine r = Routine::standard, float scale = 1) {
  Qk q;
  q.k.assign(static_cast<std::size_t>(capacity) + 8, -99);
  q.x.assign(q.k.size(), -99);
  q.y.assign(q.k.size(), -99);
  switch (r) {
    case Routine::standard:
      betoqk_(be.area.data(), scale, be.k.data(), be.x.data(), be.y.data(), q.k.data(),
              q.x.data(), q.y.data(), capacity, q.n, q.status);
      break;
    case Routine::keep_flat:
      betoqk_keep_flat_(be.area.data(), scale, be.k.data(), be.x.data(), be.y.data(), q.k.data(),
                        q.x.data(), q.y.data(), capacity, q.n, q.status);
      break;
    case Routine::corners:
      betoqk_corners_(be.area.data(), scale, be.k.data(), be.x.data(), be.y.data(), q.k.data(),
                      q.x.data(), q.y.data(), capacity, q.n, q.status);
      break;
    case Routine::nostpcor:
      betoqknostpcor_(be.area.data(), scale, be.k.data(), be.x.data(), be.y.data(), q.k.data(),
                      q.x.data(), q.y.data(), capacity, q.n, q.status);
      break;
    case Routine::fast:
      betoqkfast_(be.area.data(), scale, be.k.data(), be.x.data(), be.y.data(), q.k.data(),
                  q.x.data(), q.y.data(), capacity, q.n, q.status);
      break;
  }
  return q;
}

// Parameter of the point on the cubic nearest to (px, py), and the distance.
double nearest_t(const float* x, const float* y, float px, float py, double* dist) {
  double best = 1e30, bt = 0;
  auto at = [&](double t, double& qx, double& qy) {
    const double u = 1 - t;
    qx = u * u * u * x[0] + 3 * t * u * u * x[1] + 3 * t * t * u * x[2] + t * t * t * x[3];
    qy = u * u * u * y[0] + 3 * t * u * u * y[1] + 3 * t * t * u * y[2] + t * t * t * y[3];
  };
  for (int s = 0; s <= 2000; ++s) {
    double qx, qy, t = s / 2000.0;
    at(t, qx, qy);
    const double d = std::hypot(qx - px, qy - py);
    if (d < best) best = d, bt = t;
  }
  double lo = std::fmax(0, bt - 0.0005), hi = std::fmin(1, bt + 0.0005);
  for (int s = 0; s < 60; ++s) {
    const double a = lo + (hi - lo) / 3, b = hi - (hi - lo) / 3;
    double ax, ay, bx, by;
    at(a, ax, ay);
    at(b, bx, by);
    if (std::hypot(ax - px, ay - py) < std::hypot(bx - px, by - py))
      hi = b;
    else
      lo = a;
  }
  bt = (lo + hi) / 2;
  double qx, qy;
  at(bt, qx, qy);
  if (dist) *dist = std::hypot(qx - px, qy - py);
  return bt;
}

// Circle of radius 1000 about the origin, anchors at the extremes, counter-clockwise.
Be circle() {
  const float r = 1000, c = 0.5523f * r;
  Be be;
  be.add(12, r, 0);
  be.add(14, r, c), be.add(14, c, r), be.add(15, 0, r);
  be.add(14, -c, r), be.add(14, -r, c), be.add(15, -r, 0);
  be.add(14, -r, -c), be.add(14, -c, -r), be.add(15, 0, -r);
  be.add(14, c, -r), be.add(14, r, -c), be.add(15, r, 0);
  be.finish();
  return be;
}

TEST(MirvaleBetoqk, CircleQuartersGetAnchorAndFiveCurvePoints) {
  Be be = circle();
  const Be before = be;
  Qk q = run(be);
  ASSERT_EQ(q.status, 0);
  ASSERT_EQ(q.n, 4 * 6 + 1);
  const double expect[4][5] = {{0.12, 0.33, 0.5, 0.67, 0.84},
                               {0.16, 0.33, 0.5, 0.67, 0.84},
                               {0.16, 0.33, 0.5, 0.67, 0.84},
                               {0.16, 0.33, 0.5, 0.67, 0.84}};
  for (int s = 0; s < 4; ++s) {
    EXPECT_EQ(q.k[6 * s], s == 0 ? 12 : 14) << "anchor of quarter " << s;
    EXPECT_FLOAT_EQ(q.x[6 * s], be.x[3 * s]);
    EXPECT_FLOAT_EQ(q.y[6 * s], be.y[3 * s]);
    for (int c = 0; c < 5; ++c) {
      const int p = 6 * s + 1 + c;
      EXPECT_EQ(q.k[p], 14);
      double d;
      const double t = nearest_t(&be.x[3 * s], &be.y[3 * s], q.x[p], q.y[p], &d);
      EXPECT_LT(d, 0.05);
      EXPECT_NEAR(t, expect[s][c], 0.02) << "quarter " << s << " point " << c;
    }
  }
  EXPECT_EQ(q.k[24], 14) << "closing point";
  EXPECT_FLOAT_EQ(q.x[24], 1000);
  // The caller's points are not touched.
  EXPECT_EQ(be.k, before.k);
  EXPECT_EQ(be.x, before.x);
  EXPECT_EQ(be.y, before.y);
}

TEST(MirvaleBetoqk, SquareGivesCornersAndScale) {
  Be be;
  be.add(12, 0, 0), be.add(13, 100, 0), be.add(13, 100, 100), be.add(13, 0, 100);
  be.add(13, 0, 0);
  be.finish();
  for (Routine r : {Routine::standard, Routine::corners, Routine::nostpcor, Routine::fast}) {
    Qk q = run(be, 100, r, 2);
    ASSERT_EQ(q.status, 0);
    ASSERT_EQ(q.n, 5);
    const short kinds[] = {12, 13, 13, 13, 13};
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(q.k[i], kinds[i]);
      EXPECT_FLOAT_EQ(q.x[i], 2 * be.x[i]);
      EXPECT_FLOAT_EQ(q.y[i], 2 * be.y[i]);
    }
  }
}

// A symmetric circular arc turning 20 degrees from (r, 0), closed by a straight segment.
Be arc20(short startKind, short endKind, bool smoothJoins) {
  const double r = 1000, a = 20 * M_PI / 180, h = 4.0 / 3 * std::tan(a / 4) * r;
  Be be;
  // Smooth joins: straight lead-in and lead-out along the tangents.
  if (smoothJoins) {
    be.add(12, static_cast<float>(r), -300);
    be.add(startKind, static_cast<float>(r), 0);
  } else {
    be.add(12, static_cast<float>(r), 0);
  }
  be.add(14, static_cast<float>(r), static_cast<float>(h));
  be.add(14, static_cast<float>(r * std::cos(a) + h * std::sin(a)),
         static_cast<float>(r * std::sin(a) - h * std::cos(a)));
  const float ex = static_cast<float>(r * std::cos(a)), ey = static_cast<float>(r * std::sin(a));
  be.add(endKind, ex, ey);
  if (smoothJoins) {
    be.add(13, ex - static_cast<float>(300 * std::sin(a)), ey + static_cast<float>(300 * std::cos(a)));
    be.add(13, 0, 0);
    be.add(13, static_cast<float>(r), -300);
  } else {
    be.add(13, 0, 0);
    be.add(13, static_cast<float>(r), 0);
  }
  be.finish();
  return be;
}

TEST(MirvaleBetoqk, TwentyDegreeSection) {
  struct Case {
    bool smooth;
    std::vector<double> t;
    short anchor;
  } cases[] = {{true, {0.25, 0.5, 0.75}, 15}, {false, {0.12, 0.31, 0.5, 0.69, 0.88}, 12}};
  for (const Case& c : cases) {
    Be be = arc20(c.smooth ? 13 : 12, 13, c.smooth);
    Qk q = run(be);
    ASSERT_EQ(q.status, 0);
    const int a = c.smooth ? 1 : 0;  // section start in the BE points and in the output
    // Find the output anchor of the section (the start may have been moved).
    int at = -1;
    for (int i = 0; i < q.n; ++i)
      if (q.x[i] == be.x[a] && q.y[i] == be.y[a]) at = i;
    ASSERT_GE(at, 0);
    if (c.smooth) {
      EXPECT_EQ(q.k[at], c.anchor);
    }
    for (std::size_t p = 0; p < c.t.size(); ++p) {
      const int o = (at + 1 + static_cast<int>(p)) % (q.n - 1);
      ASSERT_EQ(q.k[o], 14) << "point " << p;
      double d;
      const double t = nearest_t(&be.x[a], &be.y[a], q.x[o], q.y[o], &d);
      EXPECT_LT(d, 0.05);
      EXPECT_NEAR(t, c.t[p], 0.02) << (c.smooth ? "smooth " : "corners ") << p;
    }
    const int after = (at + 1 + static_cast<int>(c.t.size())) % (q.n - 1);
    EXPECT_NE(q.k[after], 14);
  }
}

TEST(MirvaleBetoqk, TangentPointAfterStraightAndCurvePointBetweenSections) {
  Be be = circle();
  // Replace the first quarter's start by a straight lead-in along the tangent.
  Be lead;
  lead.add(12, 1000, -200);
  for (std::size_t i = 0; i < be.k.size(); ++i) lead.add(i == 0 ? 13 : be.k[i], be.x[i], be.y[i]);
  lead.k.back() = 15;
  lead.x.back() = 1000;  // closing the contour: the last quarter ends at (1000, 0) ...
  lead.add(13, 1000, -200);  // ... and the lead-in closes it
  // The last quarter now ends on (1000, 0): rebuild it to end before the lead-in.
  lead.finish();
  Qk q = run(lead);
  ASSERT_EQ(q.status, 0);
  int tangent = 0, curveAnchors = 0;
  for (int i = 0; i < q.n; ++i) {
    if (q.x[i] == 1000 && q.y[i] == 0) tangent += q.k[i] == 15;
    if ((q.x[i] == 0 && std::fabs(q.y[i]) == 1000) || (q.x[i] == -1000 && q.y[i] == 0))
      curveAnchors += q.k[i] == 14;
  }
  EXPECT_GE(tangent, 1);
  EXPECT_EQ(curveAnchors, 3);
}

TEST(MirvaleBetoqk, StraightSSectionGivesOnlyItsInflection) {
  // A gentle S: directions at start, inflection and end within 0.1 rad.
  Be be;
  be.add(12, 0, 0);
  be.add(14, 300, 20), be.add(14, 700, -20), be.add(13, 1000, 0);
  be.add(13, 1000, 500), be.add(13, 0, 0);
  be.finish();
  Qk q = run(be);
  ASSERT_EQ(q.status, 0);
  int curves = 0;
  for (int i = 0; i < q.n; ++i) curves += q.k[i] == 14;
  EXPECT_EQ(curves, 1);
  for (Routine r : {Routine::corners, Routine::nostpcor}) {
    Qk c = run(be, 2000, r);
    int n = 0;
    for (int i = 0; i < c.n; ++i) n += c.k[i] == 14;
    EXPECT_GE(n, 3);
  }
}

TEST(MirvaleBetoqk, ZeroLengthSectionMovesStartOnlyInTheCopy) {
  Be be;
  be.add(12, 0, 0);
  be.add(14, 50, 50), be.add(14, -50, 50), be.add(13, 0, 0);  // zero-length section
  be.add(13, 100, 0), be.add(13, 100, 100), be.add(13, 0, 0);
  be.finish();
  const std::vector<short> kinds = be.k;
  Qk q = run(be, 100, Routine::corners);
  ASSERT_EQ(q.status, 0);
  ASSERT_EQ(q.n, 4);
  EXPECT_EQ(q.k[0], 12);
  EXPECT_EQ(q.x[0], 0);
  EXPECT_EQ(q.x[1], 100);
  EXPECT_EQ(be.k, kinds);
}

TEST(MirvaleBetoqk, DegenerateSpikeGivesNothing) {
  Be be;
  be.add(12, 0, 0), be.add(13, 100, 0), be.add(13, 0, 0);
  be.add(12, 0, 0), be.add(13, 10, 0), be.add(13, 10, 10), be.add(13, 0, 0);
  be.finish();
  Qk q = run(be);
  ASSERT_EQ(q.status, 0);
  EXPECT_EQ(q.n, 4);
  // The import's form keeps the spike: both contours come out.
  q = run(be, 2000, Routine::keep_flat);
  ASSERT_EQ(q.status, 0);
  int starts = 0;
  for (int i = 0; i < q.n; ++i) starts += q.k[i] == 12;
  EXPECT_EQ(starts, 2);
  EXPECT_GT(q.n, 4);
}

// The largest distance between the closed QK curve through the points of a conversion
// (as the contour functions run it, 32 steps a segment) and the outline of one cubic
// closed by the straight edge from its end back to its start.
double curve_distance(const Qk& q, const float* bx, const float* by) {
  std::vector<float> w[6];
  for (auto& a : w) a.assign(static_cast<std::size_t>(q.n) + 4, 0.0f);
  curve_tangents_(1, q.n, q.k.data(), q.x.data(), q.y.data(), w[0].data(), w[1].data(), w[2].data(),
                  w[3].data(), w[4].data(), w[5].data());
  double worst = 0;
  for (int i = 1; i < q.n; ++i)
    for (int s = 0; s < 32; ++s) {
      float px, py, dy, dx;
      point_tangent_directions_(i, 1, q.n, s / 32.0f, q.k.data(), q.x.data(), q.y.data(), w[0].data(),
                                w[1].data(), w[2].data(), w[3].data(), w[4].data(), w[5].data(), px, py, dy, dx);
      double d = 0;
      nearest_t(bx, by, px, py, &d);
      const double ex = bx[0] - bx[3], ey = by[0] - by[3], l2 = ex * ex + ey * ey;
      double u = ((px - bx[3]) * ex + (py - by[3]) * ey) / l2;
      u = std::clamp(u, 0.0, 1.0);
      d = std::min(d, std::hypot(px - bx[3] - u * ex, py - by[3] - u * ey));
      worst = std::max(worst, d);
    }
  return worst;
}

// A long, nearly straight section that turns sharply at its end (a quadratic raised to a
// cubic, as in a glyph's narrow spike), closed by a straight edge: at equal turns of 30
// degrees its curve points gather at the turn and the QK curve bows away from the flat
// part; the refined conversion gives that part points of its own and stays within its
// tolerance. A circle, already within it, converts as betoqk_ converts it.
TEST(MirvaleBetoqkRefined, SharpEndedSectionGetsPointsAlongItsFlatPart) {
  const float q0x = 7354, q0y = 7427, qx = 6973, qy = 2937, q2x = 6790, q2y = 2937;
  const float t = 2.0f / 3.0f;
  Be be;
  be.add(12, q0x, q0y);
  be.add(14, q0x + t * (qx - q0x), q0y + t * (qy - q0y));
  be.add(14, q2x + t * (qx - q2x), q2y + t * (qy - q2y));
  be.add(13, q2x, q2y);
  be.add(13, q0x, q0y);
  be.finish();
  const float bx[4] = {be.x[0], be.x[1], be.x[2], be.x[3]}, by[4] = {be.y[0], be.y[1], be.y[2], be.y[3]};
  const Qk plain = run(be, 2000, Routine::standard);
  ASSERT_EQ(plain.status, 0);
  Qk fine;
  fine.k.assign(2008, -99);
  fine.x.assign(2008, -99);
  fine.y.assign(2008, -99);
  const float one = 1, tolerance = 5;
  const int capacity = 2000, keep_flat = 0;
  betoqk_refined_(be.area.data(), one, be.k.data(), be.x.data(), be.y.data(), fine.k.data(), fine.x.data(),
                  fine.y.data(), capacity, fine.n, fine.status, tolerance, keep_flat);
  ASSERT_EQ(fine.status, 0);
  EXPECT_GT(fine.n, plain.n);
  EXPECT_GT(curve_distance(plain, bx, by), 10.0);
  EXPECT_LT(curve_distance(fine, bx, by), 5.0);
  // no room for the added points: the plain conversion stands
  Qk tight;
  tight.k.assign(2008, -99);
  tight.x.assign(2008, -99);
  tight.y.assign(2008, -99);
  const int room = plain.n;
  betoqk_refined_(be.area.data(), one, be.k.data(), be.x.data(), be.y.data(), tight.k.data(), tight.x.data(),
                  tight.y.data(), room, tight.n, tight.status, tolerance, keep_flat);
  EXPECT_EQ(tight.status, 0);
  ASSERT_EQ(tight.n, plain.n);
  for (int i = 0; i < plain.n; ++i) EXPECT_EQ(tight.x[i], plain.x[i]) << i;

  Be c = circle();
  const Qk a = run(c);
  Qk b;
  b.k.assign(2008, -99);
  b.x.assign(2008, -99);
  b.y.assign(2008, -99);
  const float big = 10;
  betoqk_refined_(c.area.data(), one, c.k.data(), c.x.data(), c.y.data(), b.k.data(), b.x.data(), b.y.data(),
                  capacity, b.n, b.status, big, keep_flat);
  ASSERT_EQ(b.n, a.n);
  for (int i = 0; i < a.n; ++i) {
    EXPECT_EQ(b.k[i], a.k[i]);
    EXPECT_EQ(b.x[i], a.x[i]);
    EXPECT_EQ(b.y[i], a.y[i]);
  }
}

TEST(MirvaleBetoqk, FullOutputStopsAtCapacity) {
  Be be = circle();
  for (Routine r : {Routine::standard, Routine::corners, Routine::nostpcor, Routine::fast}) {
    Qk q = run(be, 10, r);
    EXPECT_EQ(q.status, r == Routine::fast ? 1 : 17);
    EXPECT_EQ(q.n, 10);
    for (std::size_t i = 10; i < q.k.size(); ++i) EXPECT_EQ(q.k[i], -99) << "written beyond";
  }
}

TEST(MirvaleBetoqkfast, OneSectionGivesSixteenPoints) {
  Be be;
  be.add(12, 0, 0), be.add(14, 0, 100), be.add(14, 100, 100), be.add(13, 100, 0);
  be.finish();
  Qk q = run(be, 100, Routine::fast);
  ASSERT_EQ(q.status, 0);
  ASSERT_EQ(q.n, 17);
  EXPECT_EQ(q.k[0], 12);
  for (int k = 1; k <= 16; ++k) {
    EXPECT_EQ(q.k[k], 13);
    float px, py;
    bezier_point_(be.x.data(), be.y.data(), 1, k / 16.0f, px, py);
    EXPECT_FLOAT_EQ(q.x[k], px);
    EXPECT_FLOAT_EQ(q.y[k], py);
  }
  Be one;  // one control point: a straight corner-to-corner segment
  one.add(12, 0, 0), one.add(14, 50, 50), one.add(13, 100, 0), one.add(13, 0, 0);
  one.finish();
  Qk s = run(one, 100, Routine::fast);
  ASSERT_EQ(s.n, 3);
  EXPECT_EQ(s.k[1], 13);
  EXPECT_EQ(s.x[1], 100);
}

TEST(MirvaleBetoqk, ParamForAngleOnQuarter) {
  Be be = circle();
  float t;
  bezier_param_for_angle_(be.x.data(), be.y.data(), 1, t, 0, 1, 1.5708f,
                          static_cast<float>(M_PI / 2 + M_PI / 4));
  EXPECT_NEAR(t, 0.5, 0.01);
  // A target beyond the section's directions ends at an end of the interval.
  bezier_param_for_angle_(be.x.data(), be.y.data(), 1, t, 0, 1, 1.5708f, 1.0f);
  EXPECT_LT(t, 0.01);
}

// The search bisects the parameter interval until the tangent lies within 0.005 of the
// target direction, at most 1000 times: the same t as the plain bisection below, which
// takes the folded angle at every step, for targets on, between and beyond the section's
// directions.
TEST(MirvaleBetoqk, ParamForAngleFollowsThePlainBisection) {
  auto plain = [](const float* x, const float* y, float lo, float hi, float turn,
                  float target) {
    const float sense = turn < 0 ? -1.0f : 1.0f;
    float t = 0;
    for (int n = 1;; ++n) {
      t = (lo + hi) / 2;
      if (n > 1000) return t;
      float a;
      bezier_tangent_angle_(x, y, 1, t, a);
      const float d = angle_diff_(a, target);
      if (std::fabs(d) < 0.005f) return t;
      if (sense * d >= 0)
        hi = t;
      else
        lo = t;
    }
  };
  Be be = circle();
  const float sx[4] = {0, 100, 0, 100}, sy[4] = {0, 30, 70, 100};  // an S-curve
  for (int k = -40; k <= 40; ++k) {
    const float target = 0.1f * static_cast<float>(k);
    for (float turn : {1.5708f, -1.5708f}) {
      float t = -1;
      bezier_param_for_angle_(be.x.data(), be.y.data(), 1, t, 0, 1, turn, target);
      EXPECT_EQ(t, plain(be.x.data(), be.y.data(), 0, 1, turn, target)) << target;
      bezier_param_for_angle_(sx, sy, 1, t, 0.2f, 0.9f, turn, target);
      EXPECT_EQ(t, plain(sx, sy, 0.2f, 0.9f, turn, target)) << target;
    }
  }
}

TEST(MirvaleMoveStartPointBe, Rules) {
  struct Case {
    std::vector<short> k;
    int start;  // expected index of the old point now first (-1: unchanged)
  } cases[] = {
      {{12, 14, 13, 14, 13}, -1},      // ends on a corner
      {{12, 14, 15, 14, 15}, -1},      // ends smooth, no corner
      {{12, 14, 13, 14, 14}, 2},       // first corner
      {{12, 14, 15, 14, 14}, 2},       // first kind-15 point
  };
  for (const Case& c : cases) {
    std::vector<short> k = c.k;
    std::vector<float> x = {0, 10, 10, 0, 0}, y = {0, 0, 10, 10, 0};
    const std::vector<float> x0 = x;
    move_start_point_be_(1, 5, k.data(), x.data(), y.data());
    if (c.start < 0) {
      EXPECT_EQ(k, c.k);
      EXPECT_EQ(x, x0);
    } else {
      EXPECT_EQ(k[0], 12);
      EXPECT_EQ(x[0], x0[static_cast<std::size_t>(c.start)]);
      EXPECT_EQ(x[4], x[0]);
    }
  }
  std::vector<short> k = {12, 14, 14, 14};  // open contour
  std::vector<float> x = {0, 10, 10, 5}, y = {0, 0, 10, 10};
  move_start_point_be_(1, 4, k.data(), x.data(), y.data());
  EXPECT_EQ(x[0], 0);
}

// Every glyph of a real font: status 0, curve points on their source sections, anchors
// kept, nothing written beyond the count.
TEST(MirvaleBetoqk, EveryHerosGlyphConverts) {
  std::string error;
  const auto& glyphs = be_glyphs::heros(&error);
  ASSERT_FALSE(glyphs.empty()) << error;
  int converted = 0;
  for (const auto& g : glyphs) {
    if (g.n() == 0) continue;
    Be be;
    for (int i = 0; i < g.n(); ++i) be.add(g.kinds[i], g.x[i], g.y[i]);
    be.finish();
    for (Routine r : {Routine::standard, Routine::corners, Routine::nostpcor}) {
      Qk q = run(be, 30000, r);
      ASSERT_EQ(q.status, 0) << g.name;
      ASSERT_GT(q.n, 0) << g.name;
      // Every output point lies on some section of the glyph or on an anchor.
      for (int i = 0; i < q.n; ++i) {
        double best = 1e30;
        for (int a = 0; a + 3 < g.n() && best > 0.02; ++a) {
          if (be.k[a] == 14 || be.k[a + 1] != 14 || be.k[a + 2] != 14) continue;
          const float* sx = &be.x[a];
          const float* sy = &be.y[a];
          float lox = std::fmin(std::fmin(sx[0], sx[1]), std::fmin(sx[2], sx[3]));
          float hix = std::fmax(std::fmax(sx[0], sx[1]), std::fmax(sx[2], sx[3]));
          float loy = std::fmin(std::fmin(sy[0], sy[1]), std::fmin(sy[2], sy[3]));
          float hiy = std::fmax(std::fmax(sy[0], sy[1]), std::fmax(sy[2], sy[3]));
          if (q.x[i] < lox - 1 || q.x[i] > hix + 1 || q.y[i] < loy - 1 || q.y[i] > hiy + 1)
            continue;
          double d;
          nearest_t(sx, sy, q.x[i], q.y[i], &d);
          best = std::fmin(best, d);
        }
        for (int a = 0; a < g.n() && best > 0.02; ++a)
          if (be.k[a] != 14 && be.x[a] == q.x[i] && be.y[a] == q.y[i]) best = 0;
        EXPECT_LT(best, 0.02) << g.name << " point " << i;
      }
    }
    ++converted;
  }
  EXPECT_GT(converted, 300);
}

}  // namespace

namespace {
// Signed area of the QK contour that starts at output index s (0-based) and its end.
float contour_area_at(const Qk& q, int s, int& e) {
  e = s + 1;
  while (e < q.n && q.k[e] != 12) ++e;
  double a = 0;
  for (int i = s + 1; i < e; ++i)
    a += static_cast<double>(q.x[i - 1]) * q.y[i] - static_cast<double>(q.x[i]) * q.y[i - 1];
  return static_cast<float>(a / 2);
}
}  // namespace

TEST(MirvaleBetoqkSense, OuterContoursCounterClockwiseCountersClockwise) {
  // A clockwise circle of four sections around a counter-clockwise square counter, and a
  // second, clockwise square beside them: the result must turn the circle and the lone
  // square, and the counter must run clockwise.
  Be be;
  const float c = 55.2285f;
  be.add(12, 0, 100);
  be.add(14, c, 100);
  be.add(14, 100, c);
  be.add(15, 100, 0);
  be.add(14, 100, -c);
  be.add(14, c, -100);
  be.add(15, 0, -100);
  be.add(14, -c, -100);
  be.add(14, -100, -c);
  be.add(15, -100, 0);
  be.add(14, -100, c);
  be.add(14, -c, 100);
  be.add(15, 0, 100);
  for (auto [x, y] : {std::pair{-30, -30}, {30, -30}, {30, 30}, {-30, 30}, {-30, -30}})
    be.add(x == -30 && y == -30 && be.k.back() != 12 && be.k.size() == 13 ? 12 : 13,
           static_cast<float>(x), static_cast<float>(y));
  for (auto [x, y] : {std::pair{200, 0}, {200, 50}, {250, 50}, {250, 0}, {200, 0}})
    be.add(be.k.size() == 18 ? 12 : 13, static_cast<float>(x), static_cast<float>(y));
  be.finish();
  for (Routine r : {Routine::standard, Routine::corners, Routine::nostpcor}) {
    const Qk q = run(be, 2000, r);
    ASSERT_EQ(q.status, 0);
    std::vector<float> areas;
    for (int s = 0, e = 0; s < q.n; s = e) areas.push_back(contour_area_at(q, s, e));
    ASSERT_EQ(areas.size(), 3u);
    EXPECT_GT(areas[0], 0) << static_cast<int>(r);
    EXPECT_LT(areas[1], 0) << static_cast<int>(r);
    EXPECT_GT(areas[2], 0) << static_cast<int>(r);
  }
  // The caller's points keep their order.
  EXPECT_FLOAT_EQ(be.x[1], c);
  EXPECT_FLOAT_EQ(be.x[14], 30);
}
