// Channelizing on small contours.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "channelizing.h"
#include "corvex_glyphs.h"
#include "corvex_points.h"
#include "glyph_header.h"

namespace {

using corvex_test::Points;

// Snaps corner coordinates that lie within a tolerance of each other to one shared value, a
// channel, and checks where the points of small contours end up. The helper channelize fills a
// header that fits the points, runs channelize_core_ on a copy and returns points, header and
// status together, so a test can compare them with its own input. X and Y count points from 1, and
// a polygon ends with a closing point that repeats its start. The last test calls
// Corvex_Channelizing on a whole glyph instead.
struct Channeled {
  Points p;
  float h[17] = {};
  int status = -1;
};

Channeled channelize(Points p, float tolerance, float angle = 0) {
  Channeled r;
  r.p = p;
  const int n = p.n();
  r.h[2] = 3;
  r.h[7] = static_cast<float>(n);
  float lo = 1e9f, hi = -1e9f;
  for (float v : p.x) {
    lo = std::fmin(lo, v);
    hi = std::fmax(hi, v);
  }
  // The x words must agree with each other: for a glyph from 0 to 103 the advance is 50 + 103 + 50
  // = 203.
  r.h[8] = hi - lo + 100;
  r.h[9] = 50;
  r.h[10] = hi - lo;
  r.h[11] = 50;
  r.h[12] = lo;
  r.h[13] = hi;
  std::vector<std::int16_t> area(2 + 6 * 20, 0);
  std::vector<float> saved(n + 1);
  const int unused = 0, limit = static_cast<int>(area.size());
  channelize_core_(r.p.k.data(), r.p.x.data(), r.p.y.data(), r.h, unused, area.data(), limit,
                   saved.data(), tolerance, angle, r.status);
  return r;
}

TEST(Channelizing, TwoCornersWithinTheToleranceShareTheRunningAverage) {
  Points p;
  p.polygon({{0, 0}, {100, 0}, {103, 200}, {0, 200}});
  const Channeled r = channelize(p, 5);
  EXPECT_EQ(r.status, 0);
  EXPECT_FLOAT_EQ(r.p.X(2), 101.5f);
  EXPECT_FLOAT_EQ(r.p.X(3), 101.5f);
  EXPECT_FLOAT_EQ(r.p.X(1), 0);
  EXPECT_EQ(r.p.k, p.k);  // every work mark removed
}

TEST(Channelizing, AToleranceOfZeroJoinsOnlyEqualCoordinates) {
  Points p;
  p.polygon({{0, 0}, {100, 0}, {100.5f, 200}, {0, 200}});
  const Channeled r = channelize(p, 0);
  EXPECT_FLOAT_EQ(r.p.X(2), 100);
  EXPECT_FLOAT_EQ(r.p.X(3), 100.5f);
}

// Across the triangles x 0 and 3, or 57 and 61, lie within 5, but inside either one no two corners
// do, so every coordinate must stay exactly equal.
TEST(Channelizing, NoChannelIsFormedBetweenContoursAlone) {
  Points p;
  p.polygon({{0, 0}, {57, 130}, {211, 41}});
  p.polygon({{3, 500}, {61, 633}, {219, 547}});
  const Channeled r = channelize(p, 5);
  EXPECT_EQ(r.p.x, p.x);
  EXPECT_EQ(r.p.y, p.y);
}

TEST(Channelizing, APointOfAnotherContourSnapsToAChannelFoundWithinOne) {
  Points p;
  p.polygon({{0, 0}, {100, 0}, {100, 100}, {0, 100}});
  p.polygon({{2, 300}, {61, 333}, {219, 547}});
  const Channeled r = channelize(p, 5);
  EXPECT_FLOAT_EQ(r.p.X(6), 0);  // the second contour's start point at x 2
  EXPECT_FLOAT_EQ(r.p.X(9), 0);  // and its closing point
}

// A curve point between two corners that moved keeps its place between them; a curve
// point is never snapped itself.
TEST(Channelizing, CurvePointsAreStretchedAlongLinearly) {
  Points p;
  p.contour(13, {0, 0}, {{14, 50, 60}, {13, 100, 100}, {13, 110, 300}, {13, 4, 300}});
  const Channeled r = channelize(p, 10);
  // Corners 0 and 4 average to 2, and 100 and 110, exactly the tolerance apart, to 105. The curve
  // point halfway between 0 and 100 therefore moves to 53.5.
  EXPECT_FLOAT_EQ(r.p.X(1), 2);
  EXPECT_FLOAT_EQ(r.p.X(3), 105);
  EXPECT_FLOAT_EQ(r.p.X(4), 105);
  EXPECT_NEAR((r.p.X(2) - r.p.X(1)) / (r.p.X(3) - r.p.X(1)), 0.5, 1e-5);
  EXPECT_FLOAT_EQ(r.p.Y(2), 60);
  Points q;
  q.contour(13, {0, 0}, {{14, 3, 60}, {13, 100, 100}, {13, 110, 300}, {13, 4, 300}});
  const Channeled s = channelize(q, 10);
  // Stretching takes it to about 2 + 0.03 * 103 = 5.09.
  EXPECT_NE(s.p.X(2), s.p.X(1));  // within the tolerance of channel 2, but a curve point
}

TEST(Channelizing, ItalicAngleWorksOnTheDeslantedGlyph) {
  const float t = std::tan(10 * 3.141593f / 180);
  Points p;
  p.polygon({{0, 0}, {50, 0}, {53 - 200 * t, 200}, {-200 * t, 200}});
  // Adding y * t gives the right corners x 50 and 53, which average to 51.5.
  const Channeled r = channelize(p, 5, 10);
  // The slanted right edge lies in one channel of the de-slanted frame.
  EXPECT_NEAR(r.p.X(2) + r.p.Y(2) * t, 51.5f, 1e-3);
  EXPECT_NEAR(r.p.X(3) + r.p.Y(3) * t, 51.5f, 1e-3);
  EXPECT_NEAR(r.h[12], -200 * t, 1e-3);
  // The lower right corner has y 0, where the slant shifts nothing, so it is the right extreme.
  EXPECT_NEAR(r.h[13], 51.5f, 1e-3);
  EXPECT_NEAR(r.h[10], r.h[13] - r.h[12], 1e-3);
  EXPECT_NEAR(r.h[12] - r.h[9], -200 * t - 50, 1e-3);  // the left edge stays
  // Angle 0: the header's x words stay.
  Points q;
  q.polygon({{0, 0}, {50, 0}, {50, 200}, {0, 200}});
  const Channeled s = channelize(q, 5, 0);
  EXPECT_FLOAT_EQ(s.h[9], 50);
  EXPECT_FLOAT_EQ(s.h[10], 50);
  EXPECT_FLOAT_EQ(s.h[11], 50);
  EXPECT_FLOAT_EQ(s.h[12], 0);
  EXPECT_FLOAT_EQ(s.h[13], 50);
}

TEST(Channelizing, ExportSnapsTheGlyphAndKeepsItsContours) {
  Points p;
  p.polygon({{0, 0}, {100, 0}, {104, 200}, {0, 200}});
  corvex_test::TestGlyph g(p);
  Corvex_Channelizing(&g.g, 10, 0);
  HandleClass xh(g.g.m_hX, 1);
  const float* x = static_cast<const float*>(xh.Lock());
  EXPECT_EQ(x[1], x[2]);
  EXPECT_EQ(x[1], 102);
  EXPECT_EQ(g.g.PointCount(), 5);
  EXPECT_EQ(g.g.m_nContours, 1);
}

}  // namespace
