// Contour replacement on small glyphs.
#include <gtest/gtest.h>

#include <vector>

#include "contour_replacement.h"
#include "corvex_glyphs.h"
#include "corvex_points.h"
#include "glyph_header.h"

namespace {

using corvex_test::Points;
using corvex_test::TestGlyph;

Points read(QKCharData& g) {
  Points p;
  const int n = g.PointCount();
  HandleClass k(g.m_hKinds, 1), x(g.m_hX, 1), y(g.m_hY, 1);
  const short* kk = static_cast<const short*>(k.Lock());
  const float* xx = static_cast<const float*>(x.Lock());
  const float* yy = static_cast<const float*>(y.Lock());
  for (int i = 0; i < n; ++i) p.add(kk[i], xx[i], yy[i]);
  return p;
}

TEST(ReplaceContours, TheStemOfAnIGivesWayAndTheDotStays) {
  Points i;
  i.polygon({{100, 0}, {180, 0}, {180, 500}, {100, 500}});
  i.polygon({{100, 600}, {180, 600}, {180, 690}, {100, 690}});
  Points stem;
  stem.polygon({{90, 0}, {200, 0}, {200, 520}, {90, 520}});
  TestGlyph target(i), source(stem);
  Corvex_ReplaceContours(&target.g, &source.g);
  const Points r = read(target.g);
  ASSERT_EQ(r.n(), 10);
  // The dot first, then the source's stem.
  EXPECT_EQ(r.Y(1), 600);
  // The source moved by its left side bearing less the target's (90 - 100).
  EXPECT_EQ(r.X(6), 80);
  EXPECT_EQ(r.Y(8), 520);
  EXPECT_EQ(target.g.m_nContours, 2);
}

TEST(ReplaceContours, EqualOuterCountsReplaceNothing) {
  Points a, b;
  a.square(0, 0, 100);
  a.square(300, 0, 100);
  b.square(0, 0, 120);
  b.square(300, 0, 120);
  TestGlyph target(a), source(b);
  Corvex_ReplaceContours(&target.g, &source.g);
  const Points r = read(target.g);
  EXPECT_EQ(r.x, a.x);
  EXPECT_EQ(r.y, a.y);
  EXPECT_EQ(read(source.g).x, b.x);  // equal left side bearings: the source is not moved
}

TEST(ReplaceContours, AHoleFollowsItsOuterContourAndIsReplacedWithIt) {
  Points o;
  o.square(0, 0, 300);
  o.square(100, 100, 100, true);  // the counter
  o.square(500, 500, 50);         // an accent-like dot
  Points src;
  src.square(10, 10, 280);
  TestGlyph target(o), source(src);
  Corvex_ReplaceContours(&target.g, &source.g);
  const Points r = read(target.g);
  ASSERT_EQ(r.n(), 10);
  EXPECT_EQ(r.X(1), 500);  // the dot kept, first
  EXPECT_EQ(r.X(6), 20);   // then the source's square (moved by 10 - 0), the counter gone with the old one
  EXPECT_EQ(target.g.m_nContours, 2);
}

TEST(ReplaceContours, ContourInside) {
  Points p;
  p.square(0, 0, 300);
  p.square(100, 100, 100);
  p.square(500, 0, 10);
  int inside = -1;
  contour_inside_(1, 5, 6, 10, p.k.data(), p.x.data(), p.y.data(), inside);
  EXPECT_EQ(inside, 1);
  contour_inside_(1, 5, 11, 15, p.k.data(), p.x.data(), p.y.data(), inside);
  EXPECT_EQ(inside, 0);
  contour_inside_(1, 5, 1, 5, p.k.data(), p.x.data(), p.y.data(), inside);
  EXPECT_EQ(inside, 0);
}

}  // namespace
