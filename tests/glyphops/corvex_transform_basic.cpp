// Glyph transforms: slant, rotation, shifts, scaling, mirrors, base-line alignment.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "corvex_glyphs.h"
#include "corvex_selection.h"
#include "corvex_transform.h"

using corvex_test::HeadersMatchPoints;
using corvex_test::Points;
using corvex_test::TestGlyph;

namespace {

// An outer box with a hole and a separate curved contour, so that senses and levels
// matter.
Points two_contours() {
  Points p;
  // Three contours with 16 points come back, each closed by a copy of its start. The box runs
  // counter-clockwise and the hole clockwise, so their senses differ.
  p.polygon({{100, -200}, {500, -200}, {500, 800}, {100, 800}});  // 0 .. 4
  p.polygon({{200, 0}, {200, 300}, {400, 300}, {400, 0}});        // 5 .. 9, a hole
  p.contour(13, {600, 0}, {{14, 700, 50}, {15, 800, 300}, {14, 700, 500}, {13, 600, 400}});
  return p;  // 10 .. 15
}

// The comparison is exact. That works because the transforms leave whole units, which floats of
// this size hold without error.
bool same_place(const Points& a, const Points& b) { return a.x == b.x && a.y == b.y && a.k == b.k; }

TEST(Slant, ZeroAngleKeepsTheOutline) {
  TestGlyph t(two_contours());
  const Points before = t.points();
  Corvex_ItalicCharacter(&t.g, 0);
  EXPECT_TRUE(same_place(t.points(), before));
}

TEST(Slant, PivotIsTheMiddleOfTheBox) {
  // ymin -200, ymax 800: the level y = 300 keeps its x (the middle of the box, so a
  // glyph with a descender does not move sideways).
  Points p;
  p.polygon({{0, -200}, {100, 300}, {0, 800}});
  TestGlyph t(p);
  // At 45 degrees the tangent is 1, so each point moves by its height above the pivot: y = -200
  // gives 0 - 500 and y = 800 gives 0 + 500.
  Corvex_ItalicCharacter(&t.g, 45);
  const Points q = t.points();
  EXPECT_EQ(q.X(2), 100);
  EXPECT_EQ(q.X(1), -500);
  EXPECT_EQ(q.X(3), 500);
  EXPECT_TRUE(HeadersMatchPoints(t));
}

TEST(Slant, ContourUsesTheGlyphWidePivot) {
  TestGlyph t(two_contours());
  Corvex_ItalicContour(&t.g, 1, 10);
  const Points q = t.points(), p = two_contours();
  const double tn = std::tan(10 * 3.1415927 / 180);
  // The pivot 300 is the middle of -200 .. 800, not the 150 of the hole itself. Point (200, 0)
  // moves by -300 * 0.1763 = -52.9 and is rounded to 147.
  for (int i = 6; i <= 10; ++i)
    EXPECT_EQ(q.X(i), std::round(p.X(i) + (p.Y(i) - 300) * tn)) << i;
  for (int i : {1, 2, 11, 14}) EXPECT_EQ(q.X(i), p.X(i));
  Corvex_ItalicContour(&t.g, 7, 10);  // no such contour
  EXPECT_TRUE(same_place(t.points(), q));
}

TEST(Rotate, TurnsClockwiseAboutTheMiddleOfTheBox) {
  // xmin 100, width 400, ymin 0, ymax 600: the centre is (300, 300).
  Points p;
  p.polygon({{100, 0}, {500, 0}, {500, 600}, {100, 600}});
  TestGlyph t(p);
  // A clockwise quarter turn maps an offset (dx, dy) from the centre to (dy, -dx): (100, 0) has
  // the offset (-200, -300) and lands at (300 - 300, 300 + 200).
  Corvex_RotateChar(&t.g, 90);
  const Points q = t.points();
  EXPECT_EQ(q.X(1), 0);
  EXPECT_EQ(q.Y(1), 500);
  EXPECT_EQ(q.X(2), 0);
  EXPECT_EQ(q.Y(2), 100);
  EXPECT_EQ(q.X(3), 600);
  EXPECT_EQ(q.Y(3), 100);
  EXPECT_TRUE(HeadersMatchPoints(t));
}

TEST(Rotate, FourQuarterTurnsAndTwoMirrorsReturnTheGlyph) {
  TestGlyph t(two_contours());
  const Points before = t.points();
  const auto area = t.area();
  // The centre of the box is (450, 300), in whole units, so quarter turns and mirrors land on
  // whole units and rounding loses nothing. Other angles would not return the exact outline.
  for (int i = 0; i < 4; ++i) Corvex_RotateChar(&t.g, 90);
  EXPECT_TRUE(same_place(t.points(), before));
  EXPECT_EQ(t.area(), area);
  for (int i = 0; i < 4; ++i) Corvex_RotateChar(&t.g, -90);
  EXPECT_TRUE(same_place(t.points(), before));
  Corvex_MirrorX(&t.g);
  EXPECT_FALSE(same_place(t.points(), before));
  Corvex_MirrorX(&t.g);
  EXPECT_TRUE(same_place(t.points(), before));
  Corvex_MirrorY(&t.g);
  Corvex_MirrorY(&t.g);
  EXPECT_TRUE(same_place(t.points(), before));
  EXPECT_EQ(t.area(), area);
}

TEST(Rotate, ContoursWithASelectedPointTurnAboutTheirJointBox) {
  TestGlyph t(two_contours());
  const Points before = t.points();
  Corvex_RotateContour(&t.g, 0, 90);  // nothing selected: nothing changes
  EXPECT_TRUE(same_place(t.points(), before));
  std::vector<int> s(16, 0);
  // Flags count points from 0 while X and Y count from 1. The contour number passed is 0, yet the
  // hole turns: the selection decides which contours move.
  s[6] = 1;  // one point of the hole: box 200..400 x 0..300, centre (300, 150)
  t.select(s);
  Corvex_RotateContour(&t.g, 0, 90);
  const Points q = t.points();
  EXPECT_EQ(q.X(6), 150);  // (200, 0) -> (300 - 150, 150 + 100)
  EXPECT_EQ(q.Y(6), 250);
  for (int i : {1, 3, 11, 13}) EXPECT_EQ(q.X(i), before.X(i));
  EXPECT_TRUE(HeadersMatchPoints(t));
}

TEST(Rotate, AboutAGivenAxis) {
  TestGlyph t(two_contours());
  // Half a turn about (600, 0) sends (800, 300) to (400, -300), while the start of the contour
  // lies on the axis and stays.
  Corvex_RotateContourWithAxis(&t.g, 2, 180, 600, 0);
  const Points q = t.points();
  EXPECT_EQ(q.X(11), 600);
  EXPECT_EQ(q.X(13), 400);
  EXPECT_EQ(q.Y(13), -300);
  EXPECT_EQ(q.X(1), 100);
  EXPECT_TRUE(HeadersMatchPoints(t));
}

TEST(Shift, PointContourAndGlyph) {
  TestGlyph t(two_contours());
  // Point 0 is position 1 of the list. Just this one point moves, so afterwards the contour's
  // start and closing point no longer share a place.
  Corvex_ShiftPoint(&t.g, 0, 10, 20);
  Points q = t.points();
  EXPECT_EQ(q.X(1), 110);
  EXPECT_EQ(q.X(5), 100);  // the closing duplicate stays
  Corvex_ShiftContour(&t.g, 2, -2.5f, 2.5f);  // rounded half away from zero
  q = t.points();
  EXPECT_EQ(q.X(11), 598);  // 597.5 -> 598
  Corvex_ShiftChar(&t.g, -100.5f, 0);
  q = t.points();
  EXPECT_EQ(q.X(2), 400);  // 500 - 100.5 = 399.5 -> 400
}

TEST(Shift, RoundsHalfAwayFromZero) {
  Points p;
  p.polygon({{0, 0}, {10, 0}, {10, 10}});
  TestGlyph t(p);
  // The negative value tells the rounding rules apart: adding a half and rounding down would give
  // -2, and rounding to even would give -2 and 2.
  Corvex_ShiftChar(&t.g, -2.5f, 2.5f);
  const Points q = t.points();
  EXPECT_EQ(q.X(1), -3);
  EXPECT_EQ(q.Y(1), 3);
  EXPECT_EQ(q.X(2), 8);  // 7.5 -> 8
}

TEST(Shift, SelectedPointsNeedFlagOneScaleShiftAnyFlag) {
  Points p;
  p.polygon({{0, 0}, {100, 0}, {100, 100}, {0, 100}});
  TestGlyph t(p);
  t.select({1, 2, 0, 0, 1});
  Corvex_ShiftSelectedPoints(&t.g, 5, 7);
  Points q = t.points();
  EXPECT_EQ(q.X(1), 5);
  EXPECT_EQ(q.X(2), 100);  // flag 2 is not "selected" here
  EXPECT_EQ(q.Y(5), 7);
  TestGlyph u(p);
  u.select({0, 2, 1, 0, 0});
  // Each coordinate is scaled about its own fixed value, 0 for x and 100 for y, and then shifted.
  // The arguments 999 and -999 appear in neither result.
  Corvex_ScaleShiftSelection(&u.g, 2, 0.5f, 10, 0, 0, 999, -999, 100);
  q = u.points();
  EXPECT_EQ(q.X(2), 210);  // (100 - 0) * 2 + 0 + 10
  EXPECT_EQ(q.Y(2), 50);   // (0 - 100) * 0.5 + 100
  EXPECT_EQ(q.X(3), 210);
  EXPECT_EQ(q.Y(3), 100);
  EXPECT_EQ(q.X(4), 0);
}

TEST(Scale, MetricsScaleWithTruncation) {
  Points p;
  p.polygon({{100, 0}, {500, 0}, {500, 600}, {100, 600}});
  TestGlyph t(p);
  t.g.m_lLeftEdge = -7;
  t.g.m_lRightEdge = 997;
  // With 0 as the last argument the edges stay and only the outline is scaled; with 1, as further
  // down, the edges are scaled too.
  Corvex_ScaleChar(&t.g, 0.5f, 2, 0, 0, 0);
  EXPECT_EQ(t.g.m_lLeftEdge, -7);
  EXPECT_EQ(t.g.m_lRightEdge, 997);
  EXPECT_EQ(t.points().X(2), 250);
  EXPECT_EQ(t.g.m_header[12] - t.g.m_lLeftEdge, 50 + 7);  // the bearings change
  TestGlyph u(p);
  u.g.m_lLeftEdge = -7;
  u.g.m_lRightEdge = 997;
  Corvex_ScaleChar(&u.g, 0.5f, 1, 0, 0, 1);
  EXPECT_EQ(u.g.m_lLeftEdge, -3);   // -3.5 toward zero
  EXPECT_EQ(u.g.m_lRightEdge, 498);  // 498.5 toward zero
  // The width is taken from the edges after they were cut to whole numbers: 498 - (-3) = 501.
  EXPECT_EQ(static_cast<std::uint16_t>(u.g.m_header[8]), 501);
  EXPECT_TRUE(HeadersMatchPoints(u));
}

TEST(Scale, ContourScalesAboutItsCentreOnly) {
  TestGlyph t(two_contours());
  // Points move to half their distance from (300, 150): x = 200 becomes 300 - 50 and y = 300
  // becomes 150 + 75.
  Corvex_ScaleContour(&t.g, 1, 0.5f, 0.5f, 300, 150);
  const Points q = t.points();
  EXPECT_EQ(q.X(6), 250);
  EXPECT_EQ(q.Y(8), 225);
  EXPECT_EQ(q.X(1), 100);
  EXPECT_TRUE(HeadersMatchPoints(t));
}

TEST(Mirror, WhollySelectedContourAloneInItsOwnRange) {
  TestGlyph t(two_contours());
  std::vector<int> s(16, 0);
  for (int i = 10; i <= 15; ++i) s[i] = 1;  // contour 2 wholly
  s[5] = 1;                                 // contour 1 in part
  t.select(s);
  // The sense words are kept because a mirror reverses the direction of a contour, so the sense
  // must change its sign, but just for the contour that was mirrored.
  const int sense2 = t.word(2, 2), sense1 = t.word(1, 2);
  Corvex_MirrorX(&t.g);
  const Points q = t.points(), p = two_contours();
  // Mirroring within a range gives x' = xmin + xmax - x, here with 600 + 800 = 1400 from the
  // contour alone and not from the whole glyph.
  for (int i = 11; i <= 16; ++i) EXPECT_EQ(q.X(i), 1400 - p.X(i)) << i;  // 600 .. 800
  for (int i = 1; i <= 10; ++i) EXPECT_EQ(q.X(i), p.X(i));
  EXPECT_EQ(t.word(2, 2), -sense2);
  EXPECT_EQ(t.word(1, 2), sense1);
  EXPECT_TRUE(HeadersMatchPoints(t));
}

TEST(Mirror, NoWholeContourMirrorsTheGlyph) {
  TestGlyph t(two_contours());
  const auto before = t.area();
  Corvex_MirrorY(&t.g);
  const Points q = t.points(), p = two_contours();
  // With nothing selected the range is that of the whole glyph, -200 + 800 = 600, and the senses
  // of the three contours all change sign.
  for (int i = 1; i <= 16; ++i) EXPECT_EQ(q.Y(i), 600 - p.Y(i));
  for (int k = 0; k < 3; ++k) EXPECT_EQ(t.word(k, 2), -before[2 + 6 * k + 2]);
  EXPECT_TRUE(HeadersMatchPoints(t));
}

// Every transform leaves headers equal to a fresh fkhqk_ of the points.
TEST(Transforms, HeadersFollowThePoints) {
  const std::vector<std::pair<std::string, std::function<void(QKCharData*)>>> cases = {
      {"italic", [](QKCharData* g) { Corvex_ItalicCharacter(g, 12); }},
      {"italic contour", [](QKCharData* g) { Corvex_ItalicContour(g, 2, -20); }},
      {"rotate", [](QKCharData* g) { Corvex_RotateChar(g, 33); }},
      {"rotate axis", [](QKCharData* g) { Corvex_RotateContourWithAxis(g, 0, 17, 50, 50); }},
      {"shift", [](QKCharData* g) { Corvex_ShiftChar(g, 0.4f, -1e3f); }},
      {"scale", [](QKCharData* g) { Corvex_ScaleChar(g, 1.7f, 0.3f, 10, 20, 1); }},
      {"scale reflected", [](QKCharData* g) { Corvex_ScaleChar(g, -1, 1, 0, 0, 1); }},
      {"scale contour reflected", [](QKCharData* g) { Corvex_ScaleContour(g, 2, 1, -2, 0, 0); }},
      {"mirror x", [](QKCharData* g) { Corvex_MirrorX(g); }},
      {"mirror y", [](QKCharData* g) { Corvex_MirrorY(g); }},
      {"base line", [](QKCharData* g) { Corvex_AdjustBaseLine(g, 10, 12); }},
  };
  for (const auto& [name, op] : cases) {
    TestGlyph t(two_contours());
    op(&t.g);
    EXPECT_TRUE(HeadersMatchPoints(t)) << name;
    // Coordinates must be whole units after each operation, even for odd angles or shifts such as
    // 0.4.
    for (float v : t.points().x) EXPECT_EQ(v, std::round(v)) << name;
  }
}

// The line runs from (x1, y1) to (x2, y2). At exactly 45 degrees both axes are equally near, and
// the diagonal cases expect the vertical one.
struct BaseLineCase {
  const char* name;
  float x1, y1, x2, y2;
  bool horizontal;  // else vertical
  bool unchanged;
};

TEST(AdjustBaseLine, TurnsTheLineToTheNearerAxis) {
  const BaseLineCase cases[] = {
      {"horizontal already", 0, 0, 1000, 0, true, true},
      {"vertical already", 0, 0, 0, 1000, false, true},
      {"slope 0.1", 0, 0, 1000, 100, true, false},
      {"slope -0.1", 1000, 0, 0, 100, true, false},
      {"slope 10", 0, 0, 100, 1000, false, false},
      {"diagonal", 0, 0, 500, 500, false, false},
      {"diagonal down", 0, 500, 500, 0, false, false},
  };
  for (const auto& c : cases) {
    Points p;
    // The third corner is set off from the second one, so the contour encloses an area whichever
    // way the line runs.
    p.polygon({{c.x1, c.y1}, {c.x2, c.y2}, {c.x2 - 300, c.y2 + 400}});
    TestGlyph t(p);
    const int left = t.g.m_lLeftEdge, right = t.g.m_lRightEdge;
    // The line is named by point numbers from 0, so 0 and 1 are positions 1 and 2 in q.
    Corvex_AdjustBaseLine(&t.g, 0, 1);
    const Points q = t.points();
    if (c.unchanged) {
      EXPECT_TRUE(same_place(q, p)) << c.name;
      continue;
    }
    if (c.horizontal)
      EXPECT_EQ(q.Y(1), q.Y(2)) << c.name;
    else
      EXPECT_EQ(q.X(1), q.X(2)) << c.name;
    const double len0 = std::hypot(c.x2 - c.x1, c.y2 - c.y1);
    // Each end is rounded by up to half a unit, so the length may differ slightly from that of the
    // exact turn.
    EXPECT_NEAR(std::hypot(q.X(2) - q.X(1), q.Y(2) - q.Y(1)), len0, 1.5) << c.name;
    EXPECT_EQ(t.g.m_lLeftEdge, left);
    EXPECT_EQ(t.g.m_lRightEdge, right);
    EXPECT_TRUE(HeadersMatchPoints(t)) << c.name;
  }
}

TEST(AdjustBaseLine, RotatePointsTurnsCounterClockwise) {
  float x[2] = {10, 0}, y[2] = {0, 0};
  // The angle is in radians and turns counter-clockwise, the opposite of the clockwise degrees
  // that Corvex_RotateChar takes.
  rotate_points_(1, x, y, 0, 0, static_cast<float>(3.1415927 / 2));
  EXPECT_NEAR(x[0], 0, 1e-5);
  EXPECT_NEAR(y[0], 10, 1e-5);
  float hx[1] = {10}, hy[1] = {0};
  // About (5, 5) the point has the offset (5, -5), which half a turn makes (-5, 5), so it lands at
  // (0, 10).
  rotate_points_(1, hx, hy, 5, 5, static_cast<float>(3.1415927));  // half turn
  EXPECT_NEAR(hx[0], 0, 1e-4);
  EXPECT_NEAR(hy[0], 10, 1e-4);
}

// With no points there is no box to take a centre from, so each call has to return without adding
// a point.
TEST(Transforms, EmptyGlyphIsLeftAsItWas) {
  TestGlyph t(Points{});
  Corvex_RotateChar(&t.g, 30);
  Corvex_MirrorX(&t.g);
  Corvex_ScaleChar(&t.g, 2, 2, 0, 0, 0);
  Corvex_ShiftSelectedSmooth(&t.g, 3, 3);
  EXPECT_EQ(t.g.PointCount(), 0);
}

}  // namespace
