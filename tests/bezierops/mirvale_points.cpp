// BE point navigation and selection consistency.
#include <gtest/gtest.h>

#include <cmath>

#include "mirvale_glyph.h"
#include "mirvale_points.h"

using mtest::P;

namespace {

// Two contours: points 0..5 (a curve, then two straight sides) and 6..10.
std::vector<P> two_contours() {
  return {{12, 0, 0},     {14, 0, 50},     {14, 50, 100}, {13, 100, 100}, {13, 100, 0},
          {13, 0, 0},     {12, 200, 0},    {13, 300, 0},  {14, 300, 50},  {14, 250, 100},
          {13, 200, 0}};
}

TEST(MirvaleNextIndex, NeighbourTable) {
  struct Case {
    int first, last, direction, index, next, result;
  } cases[] = {
      {10, 20, 1, 20, 11, 0},  {10, 20, -1, 10, 19, 0}, {10, 20, -1, 11, 20, 0},
      {10, 20, 1, 19, 20, 0},  {10, 20, 1, 10, 11, 0},  {10, 20, -1, 20, 19, 0},
      {10, 20, -1, 15, 14, 0}, {10, 20, 1, 25, 20, 1},  {10, 20, 1, 9, 20, 1},
      {7, 7, 1, 7, 7, 0},      {7, 7, -1, 7, 7, 0},
  };
  for (const Case& c : cases) {
    int next = -99;
    EXPECT_EQ(Mirvale_NextIndex(c.first, c.last, c.direction, c.index, &next), c.result)
        << c.index;
    EXPECT_EQ(next, c.next) << c.first << ".." << c.last << " dir " << c.direction << " at "
                            << c.index;
  }
  int next = -99;
  EXPECT_EQ(Mirvale_NextIndex(10, 20, 2, 15, &next), 1);
  EXPECT_EQ(next, -99);  // a bad direction leaves the output alone
}

TEST(MirvaleFindStartEndIndex, ContourOfAPoint) {
  QKCharData g;
  mtest::make(g, two_contours());
  struct Case {
    int index, first, last;
  } cases[] = {{0, 0, 5}, {5, 0, 5}, {6, 6, 10}, {9, 6, 10}, {40, 6, 10}};
  for (const Case& c : cases) {
    int f = -1, l = -1;
    Mirvale_FindStartEndIndex(&g, c.index, &f, &l);
    EXPECT_EQ(f, c.first) << c.index;
    EXPECT_EQ(l, c.last) << c.index;
  }
  QKCharData empty;
  int f = -7, l = -7;
  Mirvale_FindStartEndIndex(&empty, 0, &f, &l);
  EXPECT_EQ(f, -7);
  EXPECT_EQ(l, -7);
}

TEST(MirvaleFindAnchorControlIndices, AnchorsAndBeyond) {
  QKCharData g;
  mtest::make(g, two_contours());
  struct Case {
    int control, result, anchor, beyond;
  } cases[] = {
      {1, 0, 5, 4},    // right after the start point: the start anchor, reached backwards
      {2, 0, 3, 4},    // forward neighbour is an anchor
      {8, 0, 7, 10},   // backward anchor; beyond it, going backwards, the start anchor (10)
      {9, 0, 10, 7},   // forward neighbour is the last point: beyond = first + 1
      {3, 1, -1, -1},  // an anchor is not a control point
  };
  for (const Case& c : cases) {
    int anchor = -1, beyond = -1;
    EXPECT_EQ(Mirvale_FindAnchorControlIndices(&g, c.control, &anchor, &beyond), c.result)
        << c.control;
    EXPECT_EQ(anchor, c.anchor) << c.control;
    EXPECT_EQ(beyond, c.beyond) << c.control;
  }
}

// A smooth candidate at (100, 0): handle before it along +x, handle after it turned by
// the given angle.
std::vector<P> anchor_with_turn(double degrees, int anchor_kind = 15) {
  const double r = degrees * 3.14159265358979 / 180.0;
  return {{12, 0, 0},
          {14, 30, 0},
          {14, 50, 0},
          {static_cast<short>(anchor_kind), 100, 0},
          {14, static_cast<float>(100 + 50 * std::cos(r)), static_cast<float>(50 * std::sin(r))},
          {14, 150, 100},
          {13, 0, 0}};
}

bool smooth(const std::vector<P>& pts, int index) {
  std::vector<short> k;
  std::vector<float> x, y;
  for (const P& p : pts) {
    k.push_back(p.k);
    x.push_back(p.x);
    y.push_back(p.y);
  }
  return Mirvale_is_smooth_anchor(k.data(), x.data(), y.data(), 0,
                                  static_cast<int>(pts.size()) - 1, index) == 1;
}

TEST(MirvaleIsSmoothAnchor, TwoDegreeLimit) {
  EXPECT_TRUE(smooth(anchor_with_turn(1.9), 3));
  EXPECT_FALSE(smooth(anchor_with_turn(2.1), 3));
  EXPECT_TRUE(smooth(anchor_with_turn(1.9, 13), 3));  // the kind does not decide
  EXPECT_FALSE(smooth(anchor_with_turn(0), 4));       // a control point
  EXPECT_FALSE(smooth(anchor_with_turn(0), 0));       // the start point itself
  auto zero = anchor_with_turn(0);
  zero[1] = {14, 100, 0};
  zero[2] = {14, 100, 0};
  EXPECT_FALSE(smooth(zero, 3));  // no incoming direction even after the fallback
  // Between two straight sections there is nothing to be smooth about.
  EXPECT_FALSE(smooth({{12, 0, 0}, {13, 100, 0}, {13, 200, 0}, {13, 0, 0}}, 1));
  // The start anchor is tested at the last point: in last-1 -> last, out first -> first+1.
  EXPECT_TRUE(smooth({{12, 0, 0}, {14, 50, 1}, {14, 100, 100}, {13, 0, 100}, {14, -100, 100},
                      {14, -50, -1}, {15, 0, 0}},
                     6));
}

TEST(MirvaleVector, LengthAndDirection) {
  float block[7] = {0, 0, 30, 40, -1, -1, -1};
  Mirvale_Vector(nullptr, block);
  EXPECT_FLOAT_EQ(block[4], 50);
  EXPECT_FLOAT_EQ(block[5], 0.6f);
  EXPECT_FLOAT_EQ(block[6], 0.8f);
  float close[7] = {10, 10, 10.03f, 10.04f, -1, -1, -1};
  Mirvale_Vector(nullptr, close);
  EXPECT_EQ(close[4], 0);
  EXPECT_EQ(close[5], 1);
  EXPECT_EQ(close[6], 0);
}

TEST(MirvaleGetTotalSelectedPoints, CountsValueOneOnly) {
  QKCharData g;
  mtest::make(g, two_contours());
  int last = -5;
  EXPECT_EQ(Mirvale_GetTotalSelectedPoints(&g, &last), 0);
  EXPECT_EQ(last, -5);
  mtest::select_points(g, {1, 4});
  mtest::select_points(g, {9}, 2);
  EXPECT_EQ(Mirvale_GetTotalSelectedPoints(&g, &last), 2);
  EXPECT_EQ(last, 4);
}

// --- selection ------------------------------------------------------------------------

// Corner between two curves (3), smooth anchors between curves (6, 9), a corner start.
std::vector<P> selection_glyph() {
  return {{12, 0, 0},   {14, 10, 40},  {14, 40, 60},  {13, 100, 100}, {14, 150, 100},
          {14, 200, 80}, {15, 200, 0}, {14, 200, -40}, {14, 150, -60}, {15, 100, -60},
          {14, 50, -60}, {14, 0, -40},  {13, 0, 0}};
}

TEST(MirvaleCheckBESel, AddsHandlesOfSelectedAnchors) {
  struct Case {
    const char* what;
    std::vector<int> selected;
    std::vector<int> expected;
  } cases[] = {
      {"corner between curves takes both handles", {3}, {2, 3, 4}},
      {"smooth between curves takes both handles", {9}, {8, 9, 10}},
      {"first point: last too, and the handles of the corner start", {0}, {0, 1, 11, 12}},
      {"nothing selected", {}, {}},
  };
  for (const Case& c : cases) {
    QKCharData g;
    mtest::make(g, selection_glyph());
    for (int i : c.selected) mtest::select_points(g, {i});
    Mirvale_CheckBESel(&g);
    std::vector<int> want(13, 0);
    for (int i : c.expected) want[i] = 1;
    EXPECT_EQ(mtest::selection(g), want) << c.what;
  }
}

// Corner 1, smooth anchor 2 after the straight section 1 -> 2, its handle 3.
std::vector<P> straight_then_curve() {
  return {{12, 0, 0},    {13, 100, 0}, {15, 200, 0}, {14, 250, 0},
          {14, 300, 50}, {13, 300, 100}, {13, 0, 0}};
}

TEST(MirvaleCheckBESel, SmoothAfterStraightKeepsOrDropsItsHandle) {
  QKCharData g;
  mtest::make(g, straight_then_curve());
  mtest::select_points(g, {2, 3});
  Mirvale_CheckBESel(&g);  // only adds
  EXPECT_EQ(mtest::selection(g), (std::vector<int>{0, 0, 1, 1, 0, 0, 0}));

  // The routine alone drops the handle when the straight section's far end is unselected,
  // and keeps it when that end is selected.
  std::vector<short> k;
  for (const P& p : straight_then_curve()) k.push_back(p.k);
  std::vector<short> area = {0, 8, 0, 3, 0, 0, 0, 7};
  std::vector<int> sel = {0, 0, 1, 1, 0, 0, 0};
  complete_anchor_selection_(k.data(), nullptr, nullptr, area.data(), sel.data());
  EXPECT_EQ(sel, (std::vector<int>{0, 0, 1, 0, 0, 0, 0}));
  sel = {0, 1, 1, 1, 0, 0, 0};
  complete_anchor_selection_(k.data(), nullptr, nullptr, area.data(), sel.data());
  EXPECT_EQ(sel, (std::vector<int>{0, 1, 1, 1, 0, 0, 0}));
}

TEST(MirvaleDeselectCtrlPoints, OnlyControlPointsWithValueOne) {
  QKCharData g;
  mtest::make(g, selection_glyph());
  mtest::select(g, {1, 1, 1, 1, 2, 0, 1, 1, 0, 0, 0, 0, 1});
  Mirvale_DeselectCtrlPoints(&g);
  EXPECT_EQ(mtest::selection(g), (std::vector<int>{1, 0, 0, 1, 2, 0, 1, 0, 0, 0, 0, 0, 1}));
}

TEST(MirvaleCorrectSelection, SmoothNeighbours) {
  QKCharData g;
  mtest::make(g, two_contours());
  std::vector<int> out(11, 7);
  Mirvale_CorrectSelection(&g, out.data());
  EXPECT_EQ(out, std::vector<int>(11, 0));  // every point of every contour written

  QKCharData s;
  mtest::make(s, selection_glyph());
  mtest::select_points(s, {8});
  std::vector<int> o(13, 7);
  Mirvale_CorrectSelection(&s, o.data());
  EXPECT_EQ(o, (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0}));
  EXPECT_EQ(mtest::selection(s)[9], 0);  // the glyph keeps its selection

  // Point f + 1 selected and the start anchor smooth: f is selected in the output, not l.
  std::vector<short> k = {12, 14, 14, 13, 14, 14, 15};
  std::vector<short> area = {0, 8, 0, 3, 0, 0, 0, 7};
  std::vector<int> in = {0, 1, 0, 0, 0, 0, 0}, res(7, 9);
  select_smooth_neighbours_(k.data(), area.data(), in.data(), res.data());
  EXPECT_EQ(res, (std::vector<int>{1, 1, 0, 0, 0, 0, 0}));
}

}  // namespace
