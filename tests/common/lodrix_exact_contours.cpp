#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "char_geometry.h"
#include "exact_contours.h"

namespace {

struct Points {
  std::vector<short> k;
  std::vector<float> x, y;
  int n() const { return static_cast<int>(k.size()); }
  void add(short kind, float px, float py) {
    k.push_back(kind);
    x.push_back(px);
    y.push_back(py);
  }
  void square(float x0, float y0, float size) {
    add(12, x0, y0);
    add(13, x0 + size, y0);
    add(13, x0 + size, y0 + size);
    add(13, x0, y0 + size);
    add(13, x0, y0);
  }
  // A round contour through four curve points (a diamond of points, a circle of curves).
  void round4(float r) {
    add(12, r, 0);
    add(14, 0, r);
    add(14, -r, 0);
    add(14, 0, -r);
    add(14, r, 0);
  }
};

std::vector<std::int16_t> headers(const Points& p, bool exact, int& status) {
  std::vector<std::int16_t> area(6 * 50 + 2, 0);
  int n = p.n(), cap = static_cast<int>(area.size());
  if (exact)
    fkhqkgenau_(p.k.data(), p.x.data(), p.y.data(), n, area.data(), cap, status);
  else
    fkhqk_(p.k.data(), p.x.data(), p.y.data(), n, area.data(), cap, status);
  area.resize(char_geometry::get_pair(area.data()));
  return area;
}

TEST(ExactContours, CurvesBulgingBeyondThePointPolygonContain) {
  Points p;
  p.round4(1000);
  p.square(600, 600, 50);  // outside the diamond |x| + |y| <= 1000, inside the circle
  int status = -1;
  auto rough = headers(p, false, status);
  ASSERT_EQ(status, 0);
  auto exact = headers(p, true, status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(rough[2 + 6 + 3], 0);
  EXPECT_EQ(exact[2 + 6 + 3], 1);
  // everything but the level words stays as fkhqk_ wrote it
  exact[2 + 6 + 3] = rough[2 + 6 + 3];
  EXPECT_EQ(exact, rough);
}

TEST(ExactContours, ColourWordsAndStrayPointsSurvive) {
  Points p;
  p.add(13, 5000, 5000);  // a stray point before the first contour
  p.round4(1000);
  p.square(600, 600, 50);
  std::vector<std::int16_t> area(6 * 10 + 2, 0);
  int n = p.n(), cap = static_cast<int>(area.size()), status = -1;
  fkhqk_(p.k.data(), p.x.data(), p.y.data(), n, area.data(), cap, status);
  area[2 + 6 + 4] = 42;
  fkhqkgenau_(p.k.data(), p.x.data(), p.y.data(), n, area.data(), cap, status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(area[2 + 6 + 4], 42);
  EXPECT_EQ(char_geometry::get_pair(area.data() + 2), 2 * 2 + 1);
  EXPECT_EQ(area[2 + 6 + 3], 1);
}

TEST(ExactContours, FarOffPointOfNegativeKindFillsTheListAndStops) {
  Points p;
  p.square(0, 0, 1000);
  p.k.insert(p.k.begin() + 2, -13);  // takes no part in the size, but in the contour
  p.x.insert(p.x.begin() + 2, 1e9f);
  p.y.insert(p.y.begin() + 2, 500);
  p.square(400, 400, 100);
  int status = -1;
  auto rough = headers(p, false, status);
  auto exact = headers(p, true, status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(exact, rough);  // fkhqk_'s levels stay
}

TEST(ExactContours, TinyGlyphKeepsRoughLevels) {
  Points p;
  p.round4(4);  // 8 x 8 units
  p.square(2.4f, 2.4f, 0.3f);
  int status = -1;
  auto exact = headers(p, true, status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(exact[2 + 6 + 3], 0);
}

TEST(ExactContours, RingAndInnerSquareUnchanged) {
  Points p;
  p.square(0, 0, 1000);
  p.square(100, 100, 800);
  p.square(400, 400, 100);
  int status = -1;
  auto exact = headers(p, true, status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(exact[2 + 3], 0);
  EXPECT_EQ(exact[2 + 6 + 3], 1);
  EXPECT_EQ(exact[2 + 12 + 3], 2);
}

// Samples of a contour through exact_contour_points_ with fresh tangents.
struct Samples {
  std::vector<short> k;
  std::vector<float> x, y;
  int count = 0;
  int status = -1;
};

Samples sample_contour(Points p, float step, int capacity = 10000) {
  const int n = p.n();
  std::vector<float> tx(n + 1), ty(n + 1), g(n + 1), cx(n + 1), cy(n + 1), cl(n + 1);
  int first = 1, last = n;
  curve_tangents_(first, last, p.k.data(), p.x.data(), p.y.data(), tx.data(), ty.data(),
                  g.data(), cx.data(), cy.data(), cl.data());
  Samples s;
  s.k.resize(capacity);
  s.x.resize(capacity);
  s.y.resize(capacity);
  const short kind = 13;
  exact_contour_points_(p.k.data(), p.x.data(), p.y.data(), tx.data(), ty.data(), g.data(),
                        cx.data(), cy.data(), cl.data(), first, last, s.k.data(), s.x.data(),
                        s.y.data(), s.count, capacity, step, kind, s.status);
  return s;
}

TEST(ExactContours, CircleSamplesLieOnTheCircle) {
  Points p;
  p.round4(1000);
  Samples s = sample_contour(p, 20);
  ASSERT_EQ(s.status, 0);
  EXPECT_GT(s.count, 250);  // about 2 pi 1000 / 20
  EXPECT_LT(s.count, 380);
  EXPECT_EQ(s.k[0], 12);
  for (int i = 1; i < s.count; ++i) EXPECT_EQ(s.k[i], 13);
  EXPECT_EQ(s.x[s.count - 1], 1000);
  EXPECT_EQ(s.y[s.count - 1], 0);
  for (int i = 0; i < s.count; ++i)
    EXPECT_NEAR(std::hypot(s.x[i], s.y[i]), 1000, 15) << i;
}

TEST(ExactContours, StraightSegmentsAreSubdivided) {
  Points p;
  p.square(0, 0, 100);
  Samples s = sample_contour(p, 10);
  ASSERT_EQ(s.status, 0);
  EXPECT_EQ(s.count, 4 * 10 + 1);
  for (int i = 0; i < s.count; ++i) {
    const bool on_edge = s.x[i] == 0 || s.x[i] == 100 || s.y[i] == 0 || s.y[i] == 100;
    EXPECT_TRUE(on_edge) << i;
  }
}

TEST(ExactContours, LoneCurvePointAtTheEndIsStraight) {
  Points p;
  p.add(12, 0, 0);
  p.add(13, 100, 0);
  p.add(13, 100, 100);
  p.add(14, 0, 0);
  Samples s = sample_contour(p, 10);
  ASSERT_EQ(s.status, 0);
  // the last segment from (100, 100) to (0, 0) is sampled on the diagonal
  int diagonal = 0;
  for (int i = 0; i < s.count; ++i)
    if (s.x[i] == s.y[i] && s.x[i] > 0 && s.x[i] < 100) ++diagonal;
  EXPECT_GE(diagonal, 12);
}

TEST(ExactContours, SShapedSectionIsSampledOnItsChord) {
  const float x[] = {0, 100}, y[] = {0, 0};
  const float tx[] = {0.6f, 0.6f}, ty[] = {0.8f, 0.8f};
  const float cx[] = {1, 1}, cy[] = {0, 0}, cl[] = {100, 0};
  std::vector<float> ex(100), ey(100);
  std::vector<short> ek(100);
  int a = 1, b = 2, first = 1, last = 2, running = 0, count = 0, cap = 100, status = -1;
  const short kind = 13;
  const float step = 10;
  sample_biarc_section_(a, b, first, last, x, y, tx, ty, cx, cy, cl, ex.data(), ey.data(),
                        ek.data(), kind, step, running, count, cap, status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(count, 10);  // the start point and 9 inner samples; the end point is not added
  for (int i = 0; i < count; ++i) EXPECT_EQ(ey[i], 0);
  // a bending section leaves the chord
  const float ty2[] = {0.8f, -0.8f};
  count = 0;
  sample_biarc_section_(a, b, first, last, x, y, tx, ty2, cx, cy, cl, ex.data(), ey.data(),
                        ek.data(), kind, step, running, count, cap, status);
  ASSERT_EQ(status, 0);
  EXPECT_GT(ey[count / 2], 20);
}

TEST(ExactContours, FullExactListGivesStatusOne) {
  Points p;
  p.round4(1000);
  Samples s = sample_contour(p, 20, 50);
  EXPECT_EQ(s.status, 1);
  EXPECT_EQ(s.count, 49);
}

TEST(ExactContours, OpenPointGap) {
  float lx[6] = {1, 2, 3}, ly[6] = {10, 20, 30};
  short lk[6] = {12, 13, 13};
  const float nx[2] = {7, 8}, ny[2] = {70, 80};
  const short nk[2] = {14, 14};
  int count = 3, cap = 6, status = -1, at = 1, m = 2;
  open_point_gap_(at, m, count, cap, nx, ny, nk, lx, ly, lk, status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(count, 5);
  EXPECT_EQ(std::vector<float>(lx, lx + 5), (std::vector<float>{1, 7, 8, 2, 3}));
  EXPECT_EQ(lk[2], 14);
  int one = 1;
  open_point_gap_(count, one, count, cap, nx, ny, nk, lx, ly, lk, status);
  EXPECT_EQ(status, 1);  // 5 + 1 is not below 6
  EXPECT_EQ(count, 5);
}

TEST(ExactContours, WrapAngle) {
  EXPECT_FLOAT_EQ(wrap_angle_(4.0f), 4.0f - 6.28318f);
  EXPECT_FLOAT_EQ(wrap_angle_(-4.0f), -4.0f + 6.28318f);
  EXPECT_FLOAT_EQ(wrap_angle_(1.0f), 1.0f);
}

}  // namespace

// The nesting levels come from the curved outline without building its sampled list;
// they must be those of the sampled list in every case, close calls included: rings of
// curve points with a small square or ring placed at, just inside and just outside the
// curve (where the sampled chords and the true arcs part), at many sizes and angles.
TEST(ExactContours, QuickLevelsAreThoseOfTheSampledList) {
  std::uint32_t seed = 12345;
  auto next = [&] {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<double>(seed >> 8) / 16777216.0;
  };
  int compared = 0, nested = 0;
  for (int trial = 0; trial < 400; ++trial) {
    Points p;
    const double r = 200 + 3000 * next();
    const int m = 4 + static_cast<int>(8 * next());
    const double turn = 6.283185307179586 * next();
    for (int i = 0; i <= m; ++i) {
      const double a = turn + 6.283185307179586 * (i % m) / m;
      const double rr = r * (1 + 0.15 * (i % 2));
      p.add(i == 0 ? 12 : 14, static_cast<float>(std::lround(rr * std::cos(a))),
            static_cast<float>(std::lround(rr * std::sin(a))));
    }
    p.x.back() = p.x.front();
    p.y.back() = p.y.front();
    // Something at distance d from the centre, near the outline.
    const double a = 6.283185307179586 * next();
    const double d = r * (0.9 + 0.25 * next());
    const float cx = static_cast<float>(std::lround(d * std::cos(a)));
    const float cy = static_cast<float>(std::lround(d * std::sin(a)));
    if (trial % 2) {
      p.square(cx, cy, static_cast<float>(1 + std::lround(r * 0.02 * next())));
    } else {
      const float s = static_cast<float>(2 + std::lround(r * 0.03 * next()));
      p.add(12, cx + s, cy);
      p.add(14, cx, cy + s);
      p.add(14, cx - s, cy);
      p.add(14, cx, cy - s);
      p.add(14, cx + s, cy);
    }
    int s1 = -1, s2 = -1;
    const auto quick = headers(p, true, s1);
    exact_contours::set_always_sample(true);
    const auto sampled = headers(p, true, s2);
    exact_contours::set_always_sample(false);
    ASSERT_EQ(s1, s2) << "trial " << trial;
    ASSERT_EQ(quick, sampled) << "trial " << trial;
    ++compared;
    nested += quick.size() > 8 && quick[2 + 6 + 3] == 1;
  }
  EXPECT_EQ(compared, 400);
  EXPECT_GT(nested, 40);   // both answers occur
  EXPECT_LT(nested, 360);
}

// Round contours of few points (long, strongly bent sections) with small contours close
// beside their curves, and rings of several of them whose sampled lists come near their
// room: the levels and statuses are those of the sampled list, whether the pairs are
// settled without the tangents, from the sections or not at all (the list full).
TEST(ExactContours, QuickLevelsOfFewPointCurvesAreThoseOfTheSampledList) {
  auto round4_at = [](Points& p, float cx, float cy, float r) {
    p.add(12, cx + r, cy);
    p.add(14, cx, cy + r);
    p.add(14, cx - r, cy);
    p.add(14, cx, cy - r);
    p.add(14, cx + r, cy);
  };
  auto compare = [](const Points& p, const char* what, int i) {
    int s1 = -1, s2 = -1;
    const auto quick = headers(p, true, s1);
    exact_contours::set_always_sample(true);
    const auto sampled = headers(p, true, s2);
    exact_contours::set_always_sample(false);
    EXPECT_EQ(s1, s2) << what << " " << i;
    EXPECT_EQ(quick, sampled) << what << " " << i;
    return s1 == 0 && quick.size() > 8 ? quick[2 + 6 + 3] : -1;
  };
  int inside = 0, outside = 0;
  for (int i = 0; i < 96; ++i) {  // a small square around the circle, in and out
    Points p;
    round4_at(p, 0, 0, 1000);
    const double a = 6.283185307179586 * i / 96 + 0.01;
    const double d = 1000 * (0.93 + 0.14 * (i % 8) / 7.0);
    p.square(static_cast<float>(std::lround(d * std::cos(a))),
             static_cast<float>(std::lround(d * std::sin(a))), 6);
    const int level = compare(p, "square", i);
    inside += level == 1;
    outside += level == 0;
  }
  EXPECT_GT(inside, 10);
  EXPECT_GT(outside, 10);
  for (int rings = 1; rings <= 5; ++rings) {  // 10 points a ring: room for 1000 a ring
    Points p;
    for (int j = 0; j < rings; ++j) round4_at(p, 0, 0, 1000.0f - 60.0f * j);
    round4_at(p, 3000, 0, 500);  // apart from the rings
    compare(p, "rings", rings);
  }
}

// Contours of several curve runs (between corners) with a small square near one run
// only, so that the levels are decided from some runs' curves while others stay as their
// points: a rounded rectangle (four runs), a figure of two loops through its start point
// (the second loop's run ends in a corner that closes the contour, where its tangent is
// the one the first run leaves at the start) and a contour ending in a lone curve point.
// The levels are those of the sampled list wherever the square stands.
TEST(ExactContours, QuickLevelsOfContoursOfSeveralRunsAreThoseOfTheSampledList) {
  auto rounded = [](Points& p) {
    const float c[][3] = {{12, 300, 0},  {14, 700, 40},  {13, 1000, 300}, {14, 960, 700},
                          {13, 700, 1000}, {14, 300, 960}, {13, 0, 700},   {14, 40, 300},
                          {13, 300, 0}};
    for (const auto& q : c) p.add(static_cast<short>(q[0]), q[1], q[2]);
  };
  auto loops = [](Points& p) {
    const float c[][3] = {{12, 0, 0},     {14, 400, 300},  {14, 800, 0},  {14, 400, -300},
                          {13, 0, 0},     {14, -400, 320}, {14, -900, 0}, {14, -400, -280},
                          {13, 0, 0}};
    for (const auto& q : c) p.add(static_cast<short>(q[0]), q[1], q[2]);
  };
  auto lone = [](Points& p) {
    const float c[][3] = {{12, 0, 0}, {14, 500, -60}, {13, 1000, 0}, {13, 1000, 1000},
                          {13, 0, 1000}, {14, 0, 0}};
    for (const auto& q : c) p.add(static_cast<short>(q[0]), q[1], q[2]);
  };
  struct Shape {
    const char* name;
    void (*make)(Points&);
    float x0, x1, y0, y1;  // where the squares go
  };
  const Shape shapes[] = {{"rounded", +rounded, -60, 1060, -60, 1060},
                          {"loops", +loops, -960, 860, -360, 360},
                          {"lone", +lone, -60, 1060, -120, 1060}};
  int compared = 0;
  for (const Shape& shape : shapes) {
    for (int i = 0; i < 12; ++i) {
      for (int j = 0; j < 12; ++j) {
        Points p;
        shape.make(p);
        const float sx = shape.x0 + (shape.x1 - shape.x0) * static_cast<float>(i) / 11;
        const float sy = shape.y0 + (shape.y1 - shape.y0) * static_cast<float>(j) / 11;
        p.square(std::round(sx), std::round(sy), 8);
        int s1 = -1, s2 = -1;
        const auto quick = headers(p, true, s1);
        exact_contours::set_always_sample(true);
        const auto sampled = headers(p, true, s2);
        exact_contours::set_always_sample(false);
        ASSERT_EQ(s1, s2) << shape.name << " " << i << " " << j;
        ASSERT_EQ(quick, sampled) << shape.name << " " << i << " " << j;
        ++compared;
      }
    }
  }
  EXPECT_EQ(compared, 3 * 144);
}

// A small square in the bulge of a round contour beyond the box of its points (its top,
// bottom, left or right between two curve points) lies inside the curve: the round
// contour's reach holds its curves, for every number of curve points from 3 to 14 and
// wherever the bulge is, and the levels are those of the sampled list.
TEST(ExactContours, SquareInACurvesBulgeBeyondItsPointsIsNested) {
  for (int m = 3; m <= 14; ++m) {
    for (int side = 0; side < 4; ++side) {
      const double r = 3000, half = 3.141592653589793 / m;
      const double toward = 1.5707963267948966 * side;  // where the bulge is
      Points p;
      for (int i = 0; i <= m; ++i) {
        const double a = toward + half + 2 * half * (i % m);
        p.add(i == 0 ? 12 : 14, static_cast<float>(std::lround(r * std::cos(a))),
              static_cast<float>(std::lround(r * std::sin(a))));
      }
      // Halfway between the points' box and the curve, on the bulge's axis.
      const double d = r * (1 + std::cos(half)) / 2;
      p.square(static_cast<float>(std::lround(d * std::cos(toward))) - 2,
               static_cast<float>(std::lround(d * std::sin(toward))) - 2, 4);
      int s1 = -1, s2 = -1;
      const auto quick = headers(p, true, s1);
      exact_contours::set_always_sample(true);
      const auto sampled = headers(p, true, s2);
      exact_contours::set_always_sample(false);
      ASSERT_EQ(s1, 0) << m << " " << side;
      ASSERT_EQ(quick, sampled) << m << " " << side;
      ASSERT_EQ(quick.size(), 2u + 12u) << m << " " << side;
      EXPECT_EQ(quick[2 + 3], 0) << m << " " << side;
      EXPECT_EQ(quick[2 + 6 + 3], 1) << m << " " << side;
    }
  }
}

namespace {

// The section of the given length from (ox, oy) along the chord at angle `chord`, with
// its end tangents turned by a0 and a1 from the chord (radians).
exact_contours::SectionBoundCheck bound_case(float ox, float oy, double chord, double length,
                                             double a0, double a1, float step) {
  const float x1 = static_cast<float>(ox + length * std::cos(chord));
  const float y1 = static_cast<float>(oy + length * std::sin(chord));
  return exact_contours::check_section_bound(
      ox, oy, x1, y1, static_cast<float>(std::cos(chord + a0)), static_cast<float>(std::sin(chord + a0)),
      static_cast<float>(std::cos(chord + a1)), static_cast<float>(std::sin(chord + a1)), step);
}

}  // namespace

// The bounds that the nesting levels take for a curve section before they need its arcs
// hold every sample, and its later samples are those of the full description: chords in
// every direction, end tangents from the smallest turn the side test lets through to the
// steepest (cosine 0.1) on either side, S-shaped ones (drawn straight), short and long
// chords near the origin and far from it.
TEST(ExactContours, CurveSectionBoundsHoldTheirSamples) {
  const double turns[] = {0.00151, 0.0016, 0.01, 0.2, 0.7, 1.2, 1.47, 1.4706};
  const double lengths[] = {0.25, 37, 4000};
  const std::pair<float, float> origins[] = {{0, 0}, {-30000, 25000}, {999000, -999000}};
  int biarcs = 0;
  for (const auto& [ox, oy] : origins)
    for (const double length : lengths)
      for (int direction = 0; direction < 360; direction += 13)
        for (const double t0 : turns)
          for (const double t1 : turns)
            for (const double side : {1.0, -1.0})
              for (const double s1 : {1.0, -1.0}) {
                const double chord = direction * 3.14159265358979 / 180;
                // t1 of the same sign as side turns back to the chord: a C-shaped section.
                const auto c = bound_case(ox, oy, chord, length, side * t0, -side * s1 * t1,
                                          static_cast<float>(length / 9));
                ASSERT_EQ(c.outside, 0) << ox << " " << length << " " << direction << " " << t0
                                        << " " << t1 << " " << side << " " << s1;
                ASSERT_EQ(c.differ, 0) << ox << " " << length << " " << direction << " " << t0
                                       << " " << t1 << " " << side << " " << s1;
                biarcs += c.biarc ? 1 : 0;
              }
  EXPECT_GT(biarcs, 10000);
}

// Where no two closed contours can be nested (each alone, or every pair far apart) the
// levels are those of the points' polygons, word for word as fkhqk_ writes the headers:
// a contour alone, closed or open; contours side by side, one of them open; a stray
// point before the first contour; and contours with a point that is not finite, whose
// levels the polygon test decides.
TEST(ExactContours, ContoursThatCannotNestKeepThePolygonLevels) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  auto open_line = [](Points& p, float x0, float y0) {
    p.add(12, x0, y0);
    p.add(13, x0 + 300, y0);
    p.add(14, x0 + 300, y0 + 300);
    p.add(13, x0 + 600, y0 + 50);
  };
  std::vector<Points> cases(8);
  cases[0].round4(1000);
  open_line(cases[1], 0, 0);
  cases[2].square(0, 0, 400);
  cases[2].square(2000, 0, 400);
  cases[2].square(0, 3000, 50);
  cases[3].round4(500);
  open_line(cases[3], -400, -400);  // crosses the round contour, but is open
  cases[4].add(13, 9000, 9000);
  cases[4].square(0, 0, 400);
  cases[4].square(5000, 5000, 400);
  cases[5].square(0, 0, 400);
  cases[5].square(2000, 0, 400);
  cases[5].y[6] = nan;
  cases[6].square(0, 0, 400);
  cases[6].square(2000, 0, 400);
  cases[6].square(300, 300, 10);
  cases[6].x[11] = inf;
  cases[7].square(5000, 0, 400);
  cases[7].square(0, 0, 4000);
  cases[7].y[2] = nan;
  // A triangle whose point before its first is not a number, beside a flat contour at the
  // height of that first point (where the polygon test looks at the point before).
  cases.emplace_back();
  cases.back().add(12, 0, 100);
  cases.back().add(13, -50, 0);
  cases.back().add(13, -100, nan);
  cases.back().add(13, 0, 100);
  cases.back().add(12, 1000, 100);
  cases.back().add(13, 2000, 100);
  cases.back().add(13, 3000, 100);
  cases.back().add(13, 1000, 100);
  for (std::size_t c = 0; c < cases.size(); ++c) {
    int s1 = -1, s2 = -1;
    const auto rough = headers(cases[c], false, s1);
    const auto exact = headers(cases[c], true, s2);
    ASSERT_EQ(s1, s2) << "case " << c;
    EXPECT_EQ(exact, rough) << "case " << c;
  }
}

namespace {

TEST(ContourLevels, ManyContoursOfAGridWithAWideBarAndAFrame) {
  // Enough contours for the levels to be found through the contours' x boxes: a frame
  // round everything, a wide bar below the grid, and a grid of squares, each with a square
  // inside and every third with a third level.
  Points p;
  std::vector<int> want;
  p.square(-100, -400, 10000);
  want.push_back(0);
  for (int i = 0; i < 81; ++i) {
    const float x = static_cast<float>(i % 9) * 1000, y = static_cast<float>(i / 9) * 1000;
    p.square(x, y, 800);
    want.push_back(1);
    p.square(x + 100, y + 100, 500);
    want.push_back(2);
    if (i % 3 == 0) {
      p.square(x + 200, y + 200, 100);
      want.push_back(3);
    }
  }
  p.add(12, -50, -300);  // the bar: 9000 wide and 200 high, below the grid
  p.add(13, 8950, -300);
  p.add(13, 8950, -100);
  p.add(13, -50, -100);
  p.add(13, -50, -300);
  want.push_back(1);
  std::vector<std::int16_t> area(6 * want.size() + 2, 0);
  int n = p.n(), cap = static_cast<int>(area.size()), status = -1;
  fkhqk_(p.k.data(), p.x.data(), p.y.data(), n, area.data(), cap, status);
  ASSERT_EQ(status, 0);
  ASSERT_EQ(char_geometry::get_pair(area.data()), static_cast<int>(area.size()));
  for (size_t c = 0; c < want.size(); ++c) EXPECT_EQ(area[2 + 6 * c + 3], want[c]) << "contour " << c;
}

}  // namespace
