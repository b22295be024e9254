// Contour walk and point selection.
#include <gtest/gtest.h>

#include <vector>

#include "corvex_glyphs.h"
#include "corvex_selection.h"
#include "string_table.h"
#include "ui_services.h"

using corvex_test::Points;
using corvex_test::TestGlyph;

namespace {

// Contour 0: points 0 .. 9 (a decagon), contour 1: 10 .. 14 (a square), contour 2:
// 15 .. 19 (a square).
Points three_contours() {
  Points p;
  std::vector<std::pair<float, float>> deca;
  // Entry 0 of deca, (0, 0), is not added: the contour starts at (0, -100) instead and then takes
  // entries 1 to 8, whose y alternates 300, 0, 300.
  for (int i = 0; i < 9; ++i) deca.push_back({static_cast<float>(100 * i), static_cast<float>(i % 2 ? 300 : 0)});
  p.add(12, 0, -100);
  for (int i = 1; i < 9; ++i) p.add(13, deca[i].first, deca[i].second);
  // The closing point repeats the coordinates of the start as a separate point with its own
  // selection flag, so nine places make ten points.
  p.add(13, 0, -100);
  p.square(2000, 0, 100);
  p.square(3000, 0, 100);
  return p;
}

// Each index must lie in 0 .. n - 1, since f[i] is not checked; an index listed twice does no
// harm.
std::vector<int> flags_of(const std::vector<int>& selected, int n) {
  std::vector<int> f(n, 0);
  for (int i : selected) f[i] = 1;
  return f;
}

TEST(ContourWalk, StartEndAndContourOfPoints) {
  TestGlyph t(three_contours());
  QKCharData* g = &t.g;
  // The value -7 is neither a contour number nor the -1 of the find calls, so it shows whether c
  // was written.
  int c = -7;
  EXPECT_EQ(Corvex_IsStartPoint(g, &c, 10), 1);
  EXPECT_EQ(c, 1);
  c = -7;
  EXPECT_EQ(Corvex_IsStartPoint(g, &c, 14), 0);  // a last point: 0, but the contour is told
  EXPECT_EQ(c, 1);
  c = -7;
  // Point 12 lies inside contour 1, neither first nor last, and in that case c is left as it was.
  EXPECT_EQ(Corvex_IsStartPoint(g, &c, 12), 0);
  EXPECT_EQ(c, -7);
  EXPECT_EQ(Corvex_FindStartPoint(g, 2), 15);
  EXPECT_EQ(Corvex_FindEndPoint(g, 2), 19);
  EXPECT_EQ(Corvex_FindStartPoint(g, 3), -1);
  EXPECT_EQ(Corvex_FindEndPoint(g, -1), -1);
  Corvex_FindContour(g, 9, &c);
  EXPECT_EQ(c, 0);
  c = 42;
  Corvex_FindContour(g, 20, &c);
  EXPECT_EQ(c, 42);
}

TEST(Selection, PartnerPointsOfTheStart) {
  TestGlyph t(three_contours());
  QKCharData* g = &t.g;
  EXPECT_EQ(Corvex_SelectPoint(g, 10), 1);
  EXPECT_EQ(t.selection(), flags_of({10, 14}, 20));
  // Deselecting is not the mirror image of selecting: point 10 goes off alone and its closing
  // partner 14 stays selected.
  EXPECT_EQ(Corvex_DeSelectPoint(g, 10), 1);
  EXPECT_EQ(t.selection(), flags_of({14}, 20));
  Corvex_DeSelectAllPoints(g);
  EXPECT_EQ(Corvex_SelectPoint(g, 19), 1);  // a last point selects its first point
  EXPECT_EQ(t.selection(), flags_of({15, 19}, 20));
  Corvex_DeSelectAllPoints(g);
  EXPECT_EQ(Corvex_ToggolSelectPoint(g, 15), 1);
  EXPECT_EQ(t.selection(), flags_of({15, 19}, 20));
  EXPECT_EQ(Corvex_ToggolSelectPoint(g, 19), 1);  // the last point toggles alone
  EXPECT_EQ(t.selection(), flags_of({15}, 20));
  // The two partners flip separately rather than taking a common value: 15 goes from on to off
  // while 19 goes from off to on.
  EXPECT_EQ(Corvex_ToggolSelectPoint(g, 15), 1);
  EXPECT_EQ(t.selection(), flags_of({19}, 20));
}

TEST(Selection, OutOfRangePointsChangeNothing) {
  TestGlyph t(three_contours());
  QKCharData* g = &t.g;
  for (int p : {-1, 20, 1000}) {
    EXPECT_EQ(Corvex_SelectPoint(g, p), 0);
    EXPECT_EQ(Corvex_DeSelectPoint(g, p), 0);
    EXPECT_EQ(Corvex_ToggolSelectPoint(g, p), 0);
    EXPECT_EQ(Corvex_IsPointSelected(g, p), 0);
  }
  for (int c : {-1, 3, 99}) {
    Corvex_SelectContour(g, c);
    EXPECT_EQ(Corvex_HasSelectedPointInContour(g, c), 0);
    EXPECT_EQ(Corvex_IsContourSelected(g, c), 0);
    EXPECT_EQ(Corvex_ToggolSelectPointsOfContour(g, c), 0);
  }
  EXPECT_EQ(t.selection(), flags_of({}, 20));
  EXPECT_EQ(Corvex_HasSelectedPoint(g), 0);
}

TEST(Selection, OnePointContour) {
  Points p;
  p.add(12, 5, 5);
  TestGlyph t(p);
  EXPECT_EQ(Corvex_SelectPoint(&t.g, 0), 1);
  EXPECT_EQ(t.selection(), flags_of({0}, 1));
  // Here the start is also its own closing point. It must flip once; flipping it again as its
  // partner would leave it selected.
  EXPECT_EQ(Corvex_ToggolSelectPoint(&t.g, 0), 1);
  EXPECT_EQ(t.selection(), flags_of({}, 1));
}

TEST(Selection, ContoursWholeAndPartial) {
  TestGlyph t(three_contours());
  QKCharData* g = &t.g;
  Corvex_SelectContour(g, 1);
  EXPECT_EQ(Corvex_IsContourSelected(g, 1), 1);
  EXPECT_EQ(Corvex_HasContourSelected(g), 1);
  EXPECT_EQ(Corvex_ToggolSelectPointsOfContour(g, 1), 1);
  EXPECT_EQ(Corvex_HasSelectedPoint(g), 0);
  Corvex_SelectPoint(g, 3);
  EXPECT_EQ(Corvex_HasSelectedPointInContour(g, 0), 1);
  EXPECT_EQ(Corvex_HasSelectedPointInContour(g, 1), 0);
  EXPECT_EQ(Corvex_IsContourSelected(g, 0), 0);
  EXPECT_EQ(Corvex_HasContourSelected(g), 0);  // only part of a contour
  EXPECT_EQ(Corvex_ToggolSelectPointsOfContour(g, 0), 1);  // partly selected: select all
  EXPECT_EQ(Corvex_IsContourSelected(g, 0), 1);
  Corvex_DeSelectContour(g, 0);
  EXPECT_EQ(Corvex_HasSelectedPoint(g), 0);
  Corvex_SelectAllPoints(g);
  EXPECT_EQ(t.selection(), std::vector<int>(20, 1));
  // Flags other than 1 do not count as selected.
  std::vector<int> odd(20, 0);
  odd[4] = 2;
  t.select(odd);
  EXPECT_EQ(Corvex_IsPointSelected(g, 4), 0);
  EXPECT_EQ(Corvex_HasSelectedPoint(g), 0);
  // Toggling tests for the value 1, so a flag of 2 becomes selected and is not cleared.
  EXPECT_EQ(Corvex_ToggolSelectPoint(g, 4), 1);
  EXPECT_EQ(Corvex_IsPointSelected(g, 4), 1);
}

class SelectRun : public testing::Test {
 protected:
  void SetUp() override {
    // The refusal text is compared word for word in a test below, so string 168 has to be
    // registered before the call that shows it.
    platform::RegisterStrings({{168, "The two selected points do not belong to the same contour !"}});
  }
  ScriptedUi ui;
};

// When from is greater than to, the run goes to the end of the contour and on from its start: 7 to
// 3 gives 7, 8, 9, 0, 1, 2, 3. Equal ends mean the whole contour.
TEST_F(SelectRun, RunsWithinOneContour) {
  struct Case {
    int from, to;
    std::vector<int> want;
  } cases[] = {
      {7, 3, {0, 1, 2, 3, 7, 8, 9}},
      {3, 7, {3, 4, 5, 6, 7}},
      {5, 5, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
      {0, 4, {0, 1, 2, 3, 4, 9}},  // the first point brings the closing point
      {12, 10, {10, 12, 13, 14}},  // the run over the start point
  };
  for (const auto& c : cases) {
    TestGlyph t(three_contours());
    EXPECT_EQ(Corvex_SelectPoints(&t.g, c.from, c.to), 1);
    EXPECT_EQ(t.selection(), flags_of(c.want, 20)) << c.from << " -> " << c.to;
  }
  EXPECT_TRUE(ui.shown.empty());
}

TEST_F(SelectRun, DifferentContoursAreRefusedWithTheMessage) {
  TestGlyph t(three_contours());
  EXPECT_EQ(Corvex_SelectPoints(&t.g, 3, 12), 0);
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0].text, "The two selected points do not belong to the same contour !");
  EXPECT_EQ(ui.shown[0].type, MB_OK);
  EXPECT_EQ(t.selection(), flags_of({}, 20));
}

TEST_F(SelectRun, AWhollySelectedContourLetsItGoOnInTheContourOfTo) {
  TestGlyph t(three_contours());
  Corvex_SelectContour(&t.g, 2);
  EXPECT_EQ(Corvex_SelectPoints(&t.g, 3, 12), 1);  // from < to: 3 .. 12 across contours
  EXPECT_TRUE(ui.shown.empty());
  // Point 10 starts contour 1 and brings its closing point 14, while 13 stays clear. Point 9
  // closes contour 0 but does not bring 0, unlike a single Corvex_SelectPoint on a last point.
  std::vector<int> want{3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 15, 16, 17, 18, 19};
  EXPECT_EQ(t.selection(), flags_of(want, 20));
}

TEST_F(SelectRun, RefreshesTheExtents) {
  TestGlyph t(three_contours());
  // A stale value in the extents shows that the call recomputes them: the points run from x = 0 to
  // the right side of the last square at 3000 + 100.
  t.g.m_header[12] = 777;
  Corvex_SelectPoints(&t.g, 1, 2);
  EXPECT_EQ(t.g.m_header[12], 0);
  EXPECT_EQ(t.g.m_header[13], 3100);
}

TEST(SelectRect, TogglesPointsInsideWithTruncatedCoordinates) {
  Points p;
  p.add(12, -0.7f, 5);
  p.add(13, 10, 5);
  p.add(13, 10, 10);
  p.add(13, 9.9f, 10);
  p.add(13, -0.7f, 5);
  TestGlyph t(p);
  t.g.m_header[7] = 5;
  // Coordinates stay unrounded: the glyph is loaded without rounding.
  Corvex_SelectPointsInRect(&t.g, 0, 5, 10, 10);
  EXPECT_EQ(t.selection(), flags_of({0, 4}, 5));  // -0.7 counts as 0; x = 9.9 as 9 but y = 10 is out
  Corvex_SelectPointsInRect(&t.g, 0, 5, 10, 10);
  EXPECT_EQ(t.selection(), flags_of({}, 5));
  // The upper limits are exclusive, so the points at x = 10 or y = 10 need a limit of 11 to be
  // inside.
  Corvex_SelectPointsInRect(&t.g, 0, 0, 11, 11);
  EXPECT_EQ(t.selection(), flags_of({0, 1, 2, 3, 4}, 5));
}

TEST(Selection, EmptyGlyph) {
  TestGlyph t(Points{});
  int c = -5;
  EXPECT_EQ(Corvex_IsStartPoint(&t.g, &c, 0), 0);
  EXPECT_EQ(c, -5);
  EXPECT_EQ(Corvex_FindStartPoint(&t.g, 0), -1);
  EXPECT_EQ(Corvex_HasContourSelected(&t.g), 0);
  Corvex_SelectAllPoints(&t.g);
  Corvex_SelectPointsInRect(&t.g, -10, -10, 10, 10);
  // Equal ends do not mean a whole contour here: with no points, index 0 belongs to no contour and
  // the call returns 0.
  EXPECT_EQ(Corvex_SelectPoints(&t.g, 0, 0), 0);
}

}  // namespace
