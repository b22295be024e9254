// The BE disconnectors: cuts and T-disconnections on a QK approximation, converted back
// to Bezier outlines, with their message boxes and standard-output lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "be_disconnectors.h"
#include "be_shapes.h"
#include "be_shape_glyph.h"
#include "ui_services.h"

namespace {

using be_shapes::List;

using mtest::to_points;

std::vector<double> areas(const std::vector<mtest::P>& pts) { return mtest::contour_areas(pts); }

// Coordinates are compared exactly, with no tolerance, so a glyph that was merely converted and
// rounded on a failure path would not pass as unchanged.
bool same(const std::vector<mtest::P>& a, const std::vector<mtest::P>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i].k != b[i].k || a[i].x != b[i].x || a[i].y != b[i].y) return false;
  return true;
}

// The coordinates are copies whose addresses go to the call; the value it leaves in x1 reaches a
// test only through scaled_x1.
int icut(QKCharData& g, int mode, float x1, float y1, float x2, float y2, int overlap,
         float* scaled_x1 = nullptr) {
  Mirvale_IDisconnector(&g, &mode, &x1, &y1, &x2, &y2, &overlap);
  if (scaled_x1) *scaled_x1 = x1;
  return 0;
}

}  // namespace

TEST(BeIDisconnector, ALineAcrossAStrokeSplitsItAtEveryScale) {
  struct Case { float w, h, factor; };
  // The factor is what the call multiplies its coordinates by, seen in x1: -10 comes back as -150
  // for the 1800 x 1900 box, -50 for 3000 x 3000 and -10 for 6000 x 1000.
  for (Case c : {Case{1800, 1900, 15}, Case{3000, 3000, 5}, Case{6000, 1000, 1}}) {
    ScriptedUi ui;
    QKCharData g;
    mtest::make(g, to_points(be_shapes::rect(0, 0, c.w, c.h)));
    float sx = 0;
    icut(g, 1, -10, c.h / 2, c.w + 10, c.h / 2, 0, &sx);
    EXPECT_TRUE(ui.shown.empty()) << c.w;
    EXPECT_EQ(sx, -10 * c.factor) << c.w;
    auto a = areas(mtest::points(g));
    ASSERT_EQ(a.size(), 2u) << c.w;
    EXPECT_NEAR(a[0] + a[1], double(c.w) * c.h, 1) << c.w;
    // Together with the sum above, this fixes the second piece at half the box too.
    EXPECT_NEAR(a[0], double(c.w) * c.h / 2, 1) << c.w;
  }
}

TEST(BeIDisconnector, SectionsAwayFromTheCutKeepTheirControlPoints) {
  ScriptedUi ui;
  QKCharData g;
  List circle = be_shapes::circle(1000, 1000, 800);
  mtest::make(g, to_points(circle));
  const auto before = mtest::points(g);
  // The circle spans x 200 to 1800, so the line x = 1300 crosses only its right half.
  icut(g, 1, 1300, -100, 1300, 2100, 0);
  // The streamed text is evaluated only when the assertion fails, so shown[0] is not read while
  // the list is empty.
  ASSERT_TRUE(ui.shown.empty()) << ui.shown[0].text;
  const auto r = mtest::points(g);
  auto a = areas(r);
  ASSERT_EQ(a.size(), 2u);
  EXPECT_NEAR(a[0] + a[1], M_PI * 800 * 800, M_PI * 800 * 800 * 0.002);
  // The two left quarters (points 4 .. 9 of the circle) are not touched by the cut.
  for (int i = 4; i <= 8; ++i) {
    if (before[i].k != 14) continue;
    bool found = false;
    // The glyph holds whole numbers after the operation.
    const float bx = std::round(before[i].x), by = std::round(before[i].y);
    // The whole result is searched because the cut may change a point's index and contour.
    for (const auto& p : r) found = found || (p.k == before[i].k && p.x == bx && p.y == by);
    EXPECT_TRUE(found) << "point " << i << " " << before[i].x << " " << before[i].y;
  }
}

TEST(BeIDisconnector, OverlapReachesAcrossTheCut) {
  ScriptedUi ui;
  QKCharData g;
  mtest::make(g, to_points(be_shapes::rect(0, 0, 100, 300)));
  icut(g, 1, -10, 150, 110, 150, 10);
  ASSERT_TRUE(ui.shown.empty());
  auto a = areas(mtest::points(g));
  ASSERT_EQ(a.size(), 2u);
  std::sort(a.begin(), a.end());
  // Factor 15: the overlap of 10 glyph units is 150 scaled units, back to 10.
  EXPECT_NEAR(a[0], 15000, 1);
  // One piece alone takes the overlap: 100 x 150 = 15000, plus a strip of 100 x 10 = 1000. Sorting
  // makes the check independent of contour order.
  EXPECT_NEAR(a[1], 16000, 1);
}

TEST(BeIDisconnector, FailuresShowTheirMessageAndKeepTheGlyph) {
  List two = be_shapes::rect(0, 0, 100, 100);
  be_shapes::append(two, be_shapes::rect(200, 0, 300, 100));
  be_shapes::append(two, be_shapes::rect(400, 0, 500, 100));
  struct Case {
    const char* message;
    List pts;
    int mode;
    float x1, y1, x2, y2;
  };
  // The first line ends inside the box at x = 50 and crosses only its left side. The second
  // crosses x = 0, 100, 200 and 300, four sides, and stops before the third square. The third
  // names two adjacent corners, and the last differs from it only in the mode.
  const Case cases[] = {
      {"not enough intersection points found", be_shapes::rect(0, 0, 100, 300), 1, -10, 150, 50, 150},
      {"too many intersection points found", two, 2, -10, 50, 350, 50},
      {"two neighbouring points selected", be_shapes::rect(0, 0, 100, 300), 3, 0, 0, 100, 0},
      {"inappropriate mode for idiscon selected", be_shapes::rect(0, 0, 100, 300), 4, 0, 0, 100, 0},
  };
  for (const Case& c : cases) {
    ScriptedUi ui;
    QKCharData g;
    mtest::make(g, to_points(c.pts));
    const auto before = mtest::points(g);
    icut(g, c.mode, c.x1, c.y1, c.x2, c.y2, 0);
    ASSERT_EQ(ui.shown.size(), 1u) << c.message;
    EXPECT_EQ(ui.shown[0].text, c.message);
    EXPECT_EQ(ui.shown[0].type, MB_OKCANCEL);
    EXPECT_TRUE(same(mtest::points(g), before)) << c.message;
  }
}

TEST(BeIDisconnector, StatusTexts) {
  // The text fills all 50 characters, 44 letters and spaces plus 6 padding blanks in the first
  // case, so the terminator has to be set in a 51st.
  char t[51];
  t[50] = 0;
  idiscon_status_text_(10, t, 50);
  EXPECT_EQ(std::string(t), "no digitizations between intersection points      ");
  idiscon_status_text_(99, t, 50);
  EXPECT_EQ(std::string(t).substr(0, 20), "unknown error status");
}

namespace {

// A T: stem x 400 .. 600, y 0 .. 800, bar x 0 .. 1000, y 800 .. 1000; the inner corners
// of the junction are (600, 800) and (400, 800).
List tee() {
  return be_shapes::polygon({{400, 0}, {600, 0}, {600, 800}, {1000, 800}, {1000, 1000},
                             {0, 1000}, {0, 800}, {400, 800}});
}

void tcut(QKCharData& g, float x1, float y1, float x2, float y2, int overlap) {
  int mode = 3;
  Mirvale_TDisconnector(&g, &mode, &x1, &y1, &x2, &y2, &overlap);
}

}  // namespace

TEST(BeTDisconnector, ATeeBecomesStemAndBar) {
  for (int overlap : {0, 10}) {
    ScriptedUi ui;
    QKCharData g;
    mtest::make(g, to_points(tee()));
    // The two inner corners of the junction are passed, right one first.
    tcut(g, 600, 800, 400, 800, overlap);
    ASSERT_TRUE(ui.shown.empty()) << ui.shown[0].text;
    auto a = areas(mtest::points(g));
    ASSERT_EQ(a.size(), 2u);
    // The stem stays the smaller piece even with overlap, 162000 against 200000, so it sorts
    // first.
    std::sort(a.begin(), a.end());
    EXPECT_NEAR(a[0], 160000 + 200.0 * overlap, 1) << overlap;  // the stem
    EXPECT_NEAR(a[1], 200000, 1) << overlap;                    // the bar
    EXPECT_EQ(g.m_nContours, 2);
  }
}

TEST(BeTDisconnector, FailuresTellTheirReasonAndKeepTheGlyph) {
  struct Case {
    float x1, y1, x2, y2;
    const char* box;
    const char* out;  // start of the standard-output line, or empty
  };
  // The first point misses the corner by one unit. The second pair are neighbours on the contour,
  // and the third is the same corner twice.
  const Case cases[] = {
      {601, 800, 400, 800, "Cannot find digs for Tdisconnector", ""},
      {600, 800, 1000, 800, "Tdisconnector failed", "discosubprepare: bad status discosub_ -2"},
      {600, 800, 600, 800, "Tdisconnector failed", "discosubprepare: bad status discosub_ -1"},
  };
  for (const Case& c : cases) {
    ScriptedUi ui;
    QKCharData g;
    mtest::make(g, to_points(tee()));
    const auto before = mtest::points(g);
    testing::internal::CaptureStdout();
    tcut(g, c.x1, c.y1, c.x2, c.y2, 10);
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_EQ(ui.shown.size(), 1u) << c.box;
    EXPECT_EQ(ui.shown[0].text, c.box);
    EXPECT_EQ(ui.shown[0].type, MB_OK);
    // This is a prefix test: rfind may match only at position 0, and an empty c.out matches any
    // output.
    EXPECT_EQ(out.rfind(c.out, 0), 0u) << out;
    EXPECT_TRUE(same(mtest::points(g), before)) << c.box;
  }
}
