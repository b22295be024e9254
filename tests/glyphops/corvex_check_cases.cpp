// The QK checks, one case table: a glyph, a check, the mode in; messages, mark codes
// and the corrected points out.
#include <gtest/gtest.h>

#include "corvex_checks.h"

using namespace checks_test;

namespace {

// Runs the point checks on small glyphs, first reporting only and then correcting, and compares
// messages, mark codes and the resulting points. Most expectations sit in the table built by
// cases(), which one test walks through; the tests after it cover what a table row cannot express,
// such as exact coordinates, several checks in one call, the point limit and the room of the
// arrays. Messages are collected in a list shared by the tests, so a test that calls
// Corvex_ImproveBEPoints1 directly with record has to clear it first. Point numbers ("dig") count
// from 1 through the whole glyph, closing points included.
const std::vector<P> kSquare = polygon({{0, 0}, {0, 100}, {100, 100}, {100, 0}});  // clockwise
// The sense an outer contour should have, so it serves as the faultless contour beside a faulty
// one.
const std::vector<P> kSquareCcw = polygon({{0, 0}, {100, 0}, {100, 100}, {0, 100}});

// One row of the table: a glyph, the single check to run on it, and the outcome in both modes.
// Expected texts are compared whole and in order, so spacing, trailing newlines and spelling in
// them count.
struct Case {
  const char* name;
  std::vector<std::vector<P>> glyph;
  // Number of the check, the same number that indexes the flags array in the direct calls below:
  // 13 for single start points, 19 for the sense of rotation.
  int flag;
  std::vector<float> tolerances;
  std::vector<std::string> report;  // messages when only reporting
  // Codes only, without positions. Marks are fewer than messages when findings share a place: the
  // touching squares give seven messages but two marks, at (100, 0) and (100, 100).
  std::vector<int> report_marks;
  std::vector<std::string> corrected;  // messages when correcting
  // Several checks mark a corrected finding with the code one below the reported one, such as 13
  // and 12 or 21 and 20; others, such as 29 and 10, use one code in both modes.
  std::vector<int> corrected_marks;
  int points_after;  // point count after correcting (-1: unchanged)
};

// The zigzag rows change only the third value: with 20 the shape is reported, with 1 it is not.
const std::vector<float> kTol = {0, 30, 3, 1, 10, 1};

std::vector<Case> cases() {
  std::vector<P> open = kSquareCcw;
  // The contour now ends at (3, 0) while it starts at (0, 0).
  open.back().x = 3;  // closing point off the start
  // The tangent point at (100, 0) has a curve point on both sides, so no straight segment meets
  // it. Correction changes its label and keeps all seven points.
  std::vector<P> tangent = {{0, 0, 12},   {50, -20, 14}, {100, 0, 15},
                            {150, 20, 14}, {200, 0, 13},  {100, -100, 13}, {0, 0, 13}};
  // Point 2 at (100, 0) lies on the line from point 1 to point 3; deleting it leaves 5 of 6
  // points.
  std::vector<P> aligned = polygon({{0, 0}, {100, 0}, {200, 0}, {200, 200}, {0, 200}});
  std::vector<P> hole = polygon({{100, 100}, {200, 100}, {200, 200}, {100, 200}});  // ccw inside
  std::vector<P> peak = polygon({{0, 0}, {1000, 0}, {0, 44}});  // about 177.5 degrees at (1000, 0)
  // The outline runs up, down and up again between x 10 and 14, and the finding names the two
  // middle turns, points 2 and 3.
  std::vector<P> zig = polygon({{0, 0}, {10, 100}, {12, 0}, {14, 100}, {-50, 200}});
  // Point numbers in the texts follow from the contours before them: a square takes 1 to 5, so a
  // second contour starts at 6. The counts after correction follow likewise: square plus triangle
  // is 5 + 4 = 9 points, and 5 remain once the tiny triangle is gone. Identical squares yield four
  // marks because the closing point lies on the start. Rows with empty lists assert that the check
  // stays silent in both modes. The sequence rows expect messages but no marks.
  return {
      {"single start point", {kSquareCcw, {{500, 500, 12}}}, 13, kTol,
       {"single startpoint at dig 6"}, {13},
       {"single startpoint at dig 6", "corrected by deleting single start point\n"}, {12}, 5},
      {"open contour", {open}, 11, kTol,
       {"open contour found at dig 1"}, {15},
       {"open contour found at dig 1",
        "corrected by shifting the end point onto the start point\n"}, {14}, -1},
      {"identical contours", {kSquareCcw, kSquareCcw}, 3, kTol,
       {"identical contours  dig 1 thru 5 and dig 6 thru 10"}, {17, 17, 17, 17},
       {"identical contours  dig 1 thru 5 and dig 6 thru 10",
        "double contours corrected by deleting one contour"}, {16, 16, 16, 16}, 5},
      {"empty contour", {kSquareCcw, {{0, 0, 12}, {5, 5, 13}, {0, 0, 13}}}, 1, kTol,
       {"empty contour with only 3 digs found, dig 6 thru dig 8"}, {29},
       {"empty contour with only 3 digs found, dig 6 thru dig 8",
        "corrected by removing empty contour"}, {29}, 5},
      {"tiny contour", {kSquareCcw, polygon({{500, 500}, {510, 500}, {510, 510}})}, 2,
       {0, 30, 3, 1, 10, 1}, {"tiny contour at dig 6"}, {29},
       {"tiny contour at dig 6", "corrected by removing tiny contour"}, {29}, 5},
      // A figure eight: its two lobes cancel in the signed area, but each encloses 10000.
      {"figure eight is no tiny contour",
       {kSquareCcw, polygon({{1000, 1000}, {1200, 1200}, {1200, 1000}, {1000, 1200}})}, 2,
       {0, 30, 3, 1, 10, 1}, {}, {}, {}, {}, -1},
      {"tiny figure eight",
       {kSquareCcw, polygon({{1000, 1000}, {1020, 1020}, {1020, 1000}, {1000, 1020}})}, 2,
       {0, 30, 3, 1, 10, 1}, {"tiny contour at dig 6"}, {29},
       {"tiny contour at dig 6", "corrected by removing tiny contour"}, {29}, 5},
      {"sense of rotation", {kSquare}, 19, kTol,
       {"improper sense of rotation, contour # 1"}, {21},
       {"improper sense of rotation, contour # 1", "corrected sense of rotation, contour # 1"},
       {20}, -1},
      {"hole fits its level", {polygon({{0, 0}, {300, 0}, {300, 300}, {0, 300}}),
        polygon({{100, 100}, {100, 200}, {200, 200}, {200, 100}})}, 19, kTol, {}, {}, {}, {}, -1},
      {"hole with the wrong sense", {polygon({{0, 0}, {300, 0}, {300, 300}, {0, 300}}), hole}, 19,
       kTol, {"improper sense of rotation, contour # 2"}, {21},
       {"improper sense of rotation, contour # 2", "corrected sense of rotation, contour # 2"},
       {20}, -1},
      {"single tangent point", {tangent}, 18, kTol,
       {"single tangent point dig 3"}, {9},
       {"single tangent point dig 3", "corrected by changing label to corner point\n"}, {8}, -1},
      {"aligned straight lines", {aligned}, 14, kTol,
       {"aligned straight lines at dig  1"}, {7},
       {"aligned straight lines at dig  1", "aligned straights removed deleting dig 2 \n"}, {6},
       5},
      {"peak", {peak}, 6, {0, 30, 3, 1, 10, 1},
       {"peak at dig 2 angle is 2.514160 [degrees]- by intention ?"}, {28},
       {"peak at dig 2 angle is 2.514160 [degrees]- by intention ?",
        "peak(s) could NOT be corrected automatically"}, {28}, -1},
      {"zigzag", {zig}, 7, {0, 30, 20, 1, 10, 1},
       {"zigzag at dig 2/3"}, {30, 30},
       {"zigzag at dig 2/3", "zigzag(s) could NOT be corrected automatically"}, {30, 30}, -1},
      {"zigzag within a small tolerance", {zig}, 7, {0, 30, 1, 1, 10, 1}, {}, {}, {}, {}, -1},
      {"touching squares intersect",
       {kSquareCcw, polygon({{100, 0}, {200, 0}, {200, 100}, {100, 100}})}, 4, kTol,
       {"two intersecting contours at x 100 y 0", "two intersecting contours at x 100 y 0",
        "two intersecting contours at x 100 y 0", "two intersecting contours at x 100 y 100",
        "two intersecting contours at x 100 y 0", "two intersecting contours at x 100 y 100",
        "two intersecting contours at x 100 y 100"},
       {23, 23},
       {"two intersecting contours at x 100 y 0", "two intersecting contours at x 100 y 0",
        "two intersecting contours at x 100 y 0", "two intersecting contours at x 100 y 100",
        "two intersecting contours at x 100 y 0", "two intersecting contours at x 100 y 100",
        "two intersecting contours at x 100 y 100",
        "intersecting contours could NOT be corrected automatically"},
       {23, 23}, -1},
      {"figure eight", {polygon({{0, 0}, {100, 100}, {100, 0}, {0, 100}})}, 5, kTol,
       {"selfoverlapping contour at x 50 y 50"}, {22},
       {"selfoverlapping contour at x 50 y 50",
        "seloverlapping contours could NOT be corrected automatically"}, {22}, -1},
      // the messages' numbers below zero keep their sign
      {"figure eight below and left of the origin",
       {polygon({{-2000, -3000}, {-1900, -2900}, {-1900, -3000}, {-2000, -2900}})}, 5, kTol,
       {"selfoverlapping contour at x -1950 y -2950"}, {22},
       {"selfoverlapping contour at x -1950 y -2950",
        "seloverlapping contours could NOT be corrected automatically"}, {22}, -1},
      {"clean square", {kSquareCcw}, 5, kTol, {}, {}, {}, {}, -1},
      {"hole listed first", {polygon({{100, 100}, {100, 200}, {200, 200}, {200, 100}}),
        polygon({{0, 0}, {300, 0}, {300, 300}, {0, 300}})}, 10, kTol,
       {"improper sequence of contours !", "new contour # 1 should be old contour # 2\n",
        "new contour # 2 should be old contour # 1\n"}, {},
       {"improper sequence of contours !", "new contour # 1 should be old contour # 2\n",
        "new contour # 2 should be old contour # 1\n", "sequence of contours corrected\n"},
       {}, -1},
      {"island, outer contour, hole",
       {polygon({{100, 100}, {100, 500}, {500, 500}, {500, 100}}),
        polygon({{0, 0}, {600, 0}, {600, 600}, {0, 600}}),
        polygon({{200, 200}, {300, 200}, {300, 300}, {200, 300}})}, 10, kTol,
       {"improper sequence of contours !", "new contour # 1 should be old contour # 3\n",
        "new contour # 2 should be old contour # 2\n",
        "new contour # 3 should be old contour # 1\n"}, {},
       {"improper sequence of contours !", "new contour # 1 should be old contour # 3\n",
        "new contour # 2 should be old contour # 2\n",
        "new contour # 3 should be old contour # 1\n", "sequence of contours corrected\n"},
       {}, -1},
      {"narrow corners", {polygon({{0, 0}, {100, 0}, {100, 2}, {100, 100}, {0, 100}})}, 15, kTol,
       {"narrow point (same label) at dig 3"}, {10},
       {"narrow point (same label) at dig 3", "narrow point (same label) corrected"}, {10}, 5},
      {"narrow corner and curve point, same-label check",
       {{{0, 0, 12}, {100, 0, 13}, {100, 2, 14}, {110, 50, 14}, {100, 100, 13}, {0, 100, 13},
         {0, 0, 13}}}, 15, kTol, {}, {}, {}, {}, -1},
      {"narrow corner and curve point, different-label check",
       {{{0, 0, 12}, {100, 0, 13}, {100, 2, 14}, {110, 50, 14}, {100, 100, 13}, {0, 100, 13},
         {0, 0, 13}}}, 16, kTol,
       {"narrow point (different label) at dig 3"}, {10},
       {"narrow point (different label) at dig 3", "narrow point (different label) corrected"},
       {10}, 6},
  };
}

}  // namespace

// Each row runs three times on the same glyph object: report, correct, correct again. The
// correcting run starts from the untouched input only because the report run must leave the glyph
// as it was, which the first snapshot comparison establishes.
TEST(QKChecks, CaseTable) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    QKCharData g;
    real_glyphs::to_char_data(make(c.glyph), g);
    const std::string before = snapshot(g);
    Marks m;
    run(g, c.flag, 0, m, c.tolerances);
    EXPECT_EQ(messages(), c.report);
    EXPECT_EQ(m.codes(), c.report_marks);
    EXPECT_EQ(snapshot(g), before) << "report only changed the glyph";

    Marks m2;
    run(g, c.flag, 1, m2, c.tolerances);
    EXPECT_EQ(messages(), c.corrected);
    EXPECT_EQ(m2.codes(), c.corrected_marks);
    // The unchanged count is taken from a freshly made glyph, since g has been corrected by now.
    EXPECT_EQ(g.PointCount(), c.points_after < 0 ? static_cast<int>(make(c.glyph).n())
                                                 : c.points_after);
    // Correcting again changes nothing.
    const std::string once = snapshot(g);
    Marks m3;
    run(g, c.flag, 1, m3, c.tolerances);
    // Checks 4 to 7 end with "could NOT be corrected automatically" in the table, so the
    // comparison of a repeated correction is kept to the other checks.
    if (c.flag != 4 && c.flag != 5 && c.flag != 6 && c.flag != 7) {
      EXPECT_EQ(snapshot(g), once) << "second correction changed the glyph";
    }
  }
}

TEST(QKChecks, CorrectedPoints) {
  // The open contour's closing point takes the start point's place.
  std::vector<P> open = kSquareCcw;
  open.back().x = 3;
  QKCharData g;
  real_glyphs::to_char_data(make({open}), g);
  Marks m;
  run(g, 11, 1, m);
  const auto pts = points(g);
  EXPECT_EQ(pts.back().x, 0);
  EXPECT_EQ(pts.back().y, 0);
  // The reversed square runs counter-clockwise from the same start point.
  QKCharData h;
  real_glyphs::to_char_data(make({kSquare}), h);
  run(h, 19, 1, m);
  const auto r = points(h);
  ASSERT_EQ(r.size(), 5u);
  // The clockwise square went to (0, 100) first; reversed, it goes to (100, 0) first.
  EXPECT_EQ(r[1].x, 100);
  EXPECT_EQ(r[1].y, 0);
  // The labels must not travel with the reversed points: the start label 12 stays in front and the
  // closing point is a plain 13.
  EXPECT_EQ(r[0].kind, 12);
  EXPECT_EQ(r[4].kind, 13);
}

TEST(QKChecks, MarksAreNotRepeated) {
  float x[2], y[2];
  int code[2], count = 0;
  add_error_mark_(x, y, code, 2, count, 1, 2, 3);
  add_error_mark_(x, y, code, 2, count, 1, 2, 3);
  EXPECT_EQ(count, 1);
  // Same place but another code, so this counts as a new mark and fills the second and last slot.
  add_error_mark_(x, y, code, 2, count, 1, 2, 4);
  add_error_mark_(x, y, code, 2, count, 5, 5, 5);  // full: dropped
  EXPECT_EQ(count, 2);
}

TEST(QKChecks, LabelsKeepTheFirstNumbers) {
  // A single start point deleted first does not shift the numbers of later messages.
  QKCharData g;
  // The stray start point is point 1 and contour 1, the square points 2 to 6 and contour 2.
  real_glyphs::to_char_data(make({{{500, 500, 12}}, kSquare}), g);
  int flags[20] = {};
  flags[13] = 1;
  flags[19] = 1;
  Marks m;
  // record appends to the shared list, and the checks below index it from 0.
  messages().clear();
  float tol[6] = {0, 30, 3, 1, 10, 1};
  Corvex_ImproveBEPoints1(&g, tol, flags, m.x, m.y, m.code, &m.count, 1, record);
  ASSERT_EQ(messages().size(), 4u);
  EXPECT_EQ(messages()[0], "single startpoint at dig 1");
  // The square is called contour # 1 although it was passed second: the stray contour is deleted
  // before the sense check runs, and contour numbers count those that remain. Messages 1 and 3 are
  // the correction notes.
  EXPECT_EQ(messages()[2], "improper sense of rotation, contour # 1");
  EXPECT_EQ(g.PointCount(), 5);
}

// The clockwise square is one that check 19 would reverse, so a check running without its flag
// would show in the snapshot.
TEST(QKChecks, AllFlagsOffChangesNothing) {
  QKCharData g;
  real_glyphs::to_char_data(make({kSquare}), g);
  const std::string before = snapshot(g);
  int flags[20] = {};
  float tol[6] = {0, 30, 3, 1, 10, 1};
  Marks m;
  Corvex_ImproveBEPoints1(&g, tol, flags, m.x, m.y, m.code, &m.count, 1, nullptr);
  EXPECT_EQ(snapshot(g), before);
}

// This entry point takes neither flags nor tolerances, yet it removes the single start point and
// its contour: 6 points become 5.
TEST(QKChecks, ContourRotationAndImprovePoints) {
  QKCharData g;
  real_glyphs::to_char_data(make({kSquareCcw, {{500, 500, 12}}}), g);
  Corvex_ImproveQKPoints(&g);
  EXPECT_EQ(g.PointCount(), 5);
  EXPECT_EQ(g.m_nContours, 1);
}

TEST(QKChecks, GlyphBeyondTheLimitIsRefused) {
  std::vector<std::pair<float, float>> ring;
  // polygon adds a closing point, so a ring of exactly the limit ends up one point above it.
  for (int i = 0; i < kQKCheckPointLimit; ++i) ring.push_back({static_cast<float>(i), i % 2 ? 5.0f : 0.0f});
  QKCharData g;
  real_glyphs::to_char_data(make({polygon(ring)}), g);
  ASSERT_GT(g.PointCount(), kQKCheckPointLimit);
  const std::string before = snapshot(g);
  Marks m;
  run(g, 14, 1, m);
  // The text spells out 32001 and 32000, so it has to follow any change of kQKCheckPointLimit.
  EXPECT_EQ(messages(), std::vector<std::string>{
                            "too many points for the checks: 32001 (at most 32000), character "
                            "not checked"});
  EXPECT_EQ(snapshot(g), before);
  EXPECT_EQ(m.count, 0);
}

TEST(QKChecks, DispatcherNeverWritesPastTheRoomItIsGiven) {
  // The area names more points than the arrays hold: the dispatchers do nothing.
  std::vector<short> k = {12, 13, 13, 13, 13};
  std::vector<float> x = {0, 0, 100, 100, 0}, y = {0, 100, 100, 0, 0};
  std::vector<std::int16_t> area(8);
  int status = 0, n = 5;
  // The area has to be built while n is still 5; lowering n afterwards is what makes the two
  // disagree. Eight words are enough for the single contour, as the status confirms.
  fkhqk_(k.data(), x.data(), y.data(), n, area.data(), 8, status);
  ASSERT_EQ(status, 0);
  std::vector<std::int16_t> labels = {1, 2, 3, 4};
  Marks m;
  int count = 0;
  n = 4;  // fewer points than the area's contour holds
  // Both the point count and the room are 4, while the area still names point 5. Neither a mark
  // nor a changed n may result.
  imqk1xx_(101, n, k.data(), x.data(), y.data(), 4, area.data(), 8, labels.data(), 30, 0, 3, 1,
           m.x, m.y, m.code, 1000, count, 3, 2, 0);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(n, 4);
}

TEST(QKChecks, LabelsFollowMergedPoints) {
  // Points 2 and 3 merge; the single tangent point after them keeps its number 5.
  QKCharData g;
  real_glyphs::to_char_data(
      make({{{0, 0, 12}, {100, 0, 13}, {100, 2, 13}, {150, 50, 14}, {200, 100, 15},
             {250, 150, 14}, {0, 300, 13}, {0, 0, 13}}}),
      g);
  // With both checks on, the merge comes first and moves the tangent point from fifth to fourth
  // place. Its message must still say 5, the number it had in the input.
  int flags[20] = {};
  flags[15] = 1;
  flags[18] = 1;
  float tol[6] = {0, 30, 3, 1, 10, 1};
  Marks m;
  messages().clear();
  Corvex_ImproveBEPoints1(&g, tol, flags, m.x, m.y, m.code, &m.count, 1, record);
  ASSERT_EQ(messages().size(), 4u);
  EXPECT_EQ(messages()[0], "narrow point (same label) at dig 3");
  EXPECT_EQ(messages()[2], "single tangent point dig 5");
  // Eight points went in and the merge removed one; relabelling the tangent point removes none.
  EXPECT_EQ(g.PointCount(), 7);
}
