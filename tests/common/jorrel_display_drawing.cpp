// Drawing primitives and metric displays, pinned through the recording device.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "display_routine.h"
#include "heptal.h"
#include "small_glyph.h"

namespace {

// Each test builds its own instance, so a zoom or clip changed in one test never reaches the next.
struct Routine : DisplayRoutine {
  Routine() {
    // Origin 0 and a zoom of 1000, which is a factor of 1.0, make the expected coordinates equal
    // to glyph units.
    m_live = DisplayParams{0, 0, 1000, 1, -1, 1000, 0, 0};
    // Bottom lies below top because y grows upward. The range is wide enough that shapes are cut
    // only in tests that set a clip of their own.
    m_clip.m_left = -10000; m_clip.m_bottom = -10000; m_clip.m_right = 10000; m_clip.m_top = 10000;
  }
};

// One line is two recorded calls, each ended by a newline, so expected pictures can be built by
// joining Line() results and call counts come in twos.
std::string Line(int x1, int y1, int x2, int y2) {
  return "MoveTo(" + std::to_string(x1) + "," + std::to_string(y1) + ")\nLineTo(" + std::to_string(x2) +
         "," + std::to_string(y2) + ")\n";
}

const char* kRed = "SelectObject(pen 0 0 rgb(255,0,0))\n";
// Black is the pen the device starts with, so this text at the end of a recording proves that the
// earlier pen was selected back.
const char* kBlackBack = "SelectObject(pen 0 0 rgb(0,0,0))\n";

// A square (0,0)-(100,100) and a triangle, left side bearing 10, cell -10 .. 320.
void TwoContours(QKCharData& g) {
  // Each contour repeats its first point at the end, so the square takes five entries and the
  // triangle four.
  FillSmallGlyph(g, {{{0, 0, 12, 1}, {100, 0, 13, 0}, {100, 100, 13, 1}, {0, 100, 13, 0}, {0, 0, 13, 1}},
                     {{200, 0, 12, 0}, {300, 0, 13, 1}, {250, 80, 13, 0}, {200, 0, 13, 0}}});
  // The left edge below is the negative of this bearing, so frame, grid and side lines all start
  // from x = -10.
  g.m_header[9] = 10;
  g.m_lLeftEdge = -10;
  g.m_lRightEdge = 320;
}

}  // namespace

TEST(DisplayPrimitives, ClippedLinesUseTheirConversionAndSkipInvisibleLines) {
  Routine d;
  d.m_live.drawZoom = 1500;
  // The clip applies after zooming: the line from -50 to 200 becomes -75 to 300 and is then cut to
  // 0 to 100. Clipping in glyph units first would have ended it at 150.
  d.m_clip = CClipRegion(CRect(0, 100, 100, 0));
  CRecordDC dc;
  d.DrawClipLine(&dc, 1L, 10L, 1L, 20L);          // whole-number: 1.5 -> 2
  d.DrawClipLine(&dc, 1.2f, 10.f, 1.2f, 20.f);    // floating point: 1.8 -> 2
  d.DrawClipLine(&dc, -50L, 10L, 200L, 10L);      // clipped at both sides
  d.DrawClipLine(&dc, 200.f, 10.f, 300.f, 10.f);  // wholly outside: nothing
  EXPECT_EQ(dc.Text(), Line(2, 15, 2, 30) + Line(2, 15, 2, 30) + Line(0, 15, 100, 15));
}

TEST(DisplayPrimitives, RectanglesEllipsesPolylinesArcsAndCrosses) {
  Routine d;
  CRecordDC dc;
  // The sides run from left/top to the right, down, back and up, each with its own MoveTo.
  d.DrawClipRect(&dc, CRect(1, 20, 10, 2));
  EXPECT_EQ(dc.Text(), Line(1, 20, 10, 20) + Line(10, 20, 10, 2) + Line(10, 2, 1, 2) + Line(1, 2, 1, 20));
  dc.ClearCalls();
  d.RectangleLine(&dc, CRect(1, 20, 10, 2));
  EXPECT_EQ(dc.Calls().size(), 8u);
  dc.ClearCalls();
  d.DrawClipEllipse(&dc, CRect(-4, 4, 4, -4));
  // Halves round away from zero here: 4.5 gives 5 and -4.5 gives -5, while 4.4 gives 4.
  d.DrawClipEllipse(&dc, -4.4f, 4.5f, 4.4f, -4.5f);
  POINT pts[3] = {{0, 0}, {10, 5}, {20, 0}};
  d.DrawClipPolyline(&dc, pts, 3);
  d.DrawClipAngleArc(&dc, 5.f, 6.f, 99);
  d.DrawCross(&dc, 0.f, 0.f);
  EXPECT_EQ(dc.Text(),
            "Ellipse(-4,4,4,-4)\nEllipse(-4,5,4,-5)\nPolyline(0,0 10,5 20,0)\nMoveTo(5,6)\n"
            "AngleArc(5,6,7,0,360)\n" + Line(-10, 0, 10, 0) + Line(0, -10, 0, 10));
}

TEST(DisplayPrimitives, FloatSquareStaysSquareWhenTheConversionsRoundDifferently) {
  Routine d;
  d.m_live.drawZoom = 333;
  CRecordDC dc;
  // xPos(5.6) = 2, xPos(15.6) = 5 (3 wide); yPos(-5) = -2, yPos(5) = 2 (4 high).
  d.DrawClipRect(&dc, 5.6f, -5.f, 15.6f, 5.f);
  // The right side moves from 5 to 6, so that the width matches the height of 4. This overload
  // also starts with an upright side, unlike the CRect one.
  EXPECT_EQ(dc.Text(), Line(2, -2, 2, 2) + Line(2, 2, 6, 2) + Line(6, 2, 6, -2) + Line(6, -2, 2, -2));
  dc.ClearCalls();
  // Not a square in glyph units: the sides keep their own rounding.
  d.DrawClipRect(&dc, 5.6f, -5.f, 15.6f, 6.f);
  // This shape is 10 wide and 11 high, so no evening out takes place and the second side ends at x
  // = 5 instead of 6.
  EXPECT_EQ(dc.Calls()[3], "LineTo(5,2)");
}

TEST(DisplayMetrics, LinesOfBaseExtentsAndFrames) {
  Routine d;
  QKCharData g;
  TwoContours(g);
  const CRect r(-150, 250, 260, -120);
  CRecordDC dc;
  d.DisplayBaseLine(&dc, RGB(255, 0, 0), r);
  EXPECT_EQ(dc.Text(), kRed + Line(-150, 0, 260, 0) + kBlackBack);
  dc.ClearCalls();
  // The lines stand at the outermost points, 0 and 300, not at the cell edges -10 and 320.
  d.DisplayXMinMax(&dc, &g, RGB(255, 0, 0), r);
  EXPECT_EQ(dc.Text(), kRed + Line(0, 250, 0, -120) + Line(300, 250, 300, -120) + kBlackBack);
  dc.ClearCalls();
  d.DisplayYMinMax(&dc, &g, RGB(255, 0, 0), r);
  EXPECT_EQ(dc.Text(), kRed + Line(-150, 0, 260, 0) + Line(-150, 100, 260, 100) + kBlackBack);
  dc.ClearCalls();
  // The upper end comes first. The overload without an angle draws from range[1] up to range[0],
  // the one with an angle the other way round.
  long range[2] = {500, -200};
  d.DisplayLRSBLine(&dc, &g, RGB(255, 0, 0), 0.f, range);
  EXPECT_EQ(dc.Text(), kRed + Line(-10, -200, -10, 500) + Line(320, -200, 320, 500) + kBlackBack);
  dc.ClearCalls();
  d.DisplayLRSBLine(&dc, 0.f, &g, RGB(255, 0, 0), 0.f, range);  // angle 0: the upright lines, reversed
  EXPECT_EQ(dc.Text(), kRed + Line(-10, 500, -10, -200) + Line(320, 500, 320, -200) + kBlackBack);
  dc.ClearCalls();
  d.DisplayLRSBLine(&dc, 45.f, &g, RGB(255, 0, 0), 0.f, range);
  // The exact sum is 490, but the computed value falls just short of it, so rounding instead of
  // cutting would change this result.
  EXPECT_EQ(dc.Calls()[1], "MoveTo(489,500)");  // -10 + tan(45) * 500, cut toward zero
  dc.ClearCalls();
  long body = 1000;
  // The body of 1000 sits 200 below the base line: top 1000 - 200 = 800, right -10 + 1000 = 990.
  d.DisplayFrame(&dc, &g, RGB(255, 0, 0), 200, &body, 1.0f);
  EXPECT_EQ(dc.Text(), kRed + Line(-10, 800, 990, 800) + Line(990, 800, 990, -200) + Line(990, -200, -10, -200) +
                           Line(-10, -200, -10, 800) + kBlackBack);
  dc.ClearCalls();
  d.DisplayFrame(&dc, &g, RGB(255, 0, 0), 200, &body, 0.5f);  // scaled about the centre (490, 300)
  // Half of 1000 leaves 250 on each side of the centre: 490 - 250 = 240 and 300 + 250 = 550.
  EXPECT_EQ(dc.Calls()[1], "MoveTo(240,550)");
  dc.ClearCalls();
  // The frame reaches 14990 and 12000, which the fixture's clip of 10000 would cut.
  d.m_clip = CClipRegion(CRect(-30000, 30000, 30000, -30000));
  d.DisplayFrame15000(&dc, &g, RGB(255, 0, 0), 3000);
  EXPECT_EQ(dc.Calls()[1], "MoveTo(-10,12000)");
  EXPECT_EQ(dc.Calls()[2], "LineTo(14990,12000)");
  EXPECT_EQ(dc.Calls()[5], "MoveTo(14990,-3000)");
}

TEST(DisplayMetrics, GridIsAnchoredAtTheLeftBearingAndTheBaseLine) {
  Routine d;
  QKCharData g;
  TwoContours(g);
  CRecordDC dc;
  d.DisplayGrids(&dc, &g, RGB(255, 0, 0), CRect(-150, 250, 260, -120), 100);
  std::string want = kRed;
  // Lines go from the anchor upward first, then below it: 290 passes the right side 260, so -110
  // follows, and -210 would pass -150.
  for (int x : {-10, 90, 190, -110}) want += Line(x, -120, x, 250);
  for (int y : {0, 100, 200, -100}) want += Line(-150, y, 260, y);
  want += kBlackBack;
  EXPECT_EQ(dc.Text(), want);
}

TEST(DisplayMetrics, GridWithTooSmallZeroOrNegativeStepDrawsNothing) {
  Routine d;
  QKCharData g;
  TwoContours(g);
  for (int step : {3, 0, -5, -100000}) {
    CRecordDC dc;
    const auto t0 = std::chrono::steady_clock::now();
    d.DisplayGrids(&dc, &g, RGB(255, 0, 0), CRect(-150, 250, 260, -120), step);
    // Not even the pen is selected, so the step has to be checked before any device call.
    EXPECT_TRUE(dc.Calls().empty()) << step;
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(1));
  }
  // A huge rectangle does not walk lines beyond the clip rectangle.
  d.m_clip = CClipRegion(CRect(0, 100, 100, 0));
  CRecordDC dc;
  // The width is 4000000000, more than a 32-bit int holds, and would mean 400 million upright
  // lines. Inside the clip about 11 lines each way remain.
  d.DisplayGrids(&dc, &g, RGB(255, 0, 0), CRect(-2000000000, 2000000000, 2000000000, -2000000000), 10);
  EXPECT_LT(dc.Calls().size(), 200u);
}

TEST(DisplayMetrics, GuideLinesReadTheirPositionsFromTheHandle) {
  Routine d;
  QKCharData g;
  TwoContours(g);
  HGLOBAL h = nullptr;
  GetMemory(&h, 3 * sizeof(int));
  int* v = static_cast<int*>(GlobalLock(h));
  // The third value, 700, lies within the rectangle's height, so a routine that ignored the count
  // of 2 would draw a visible extra line.
  v[0] = 50; v[1] = -20; v[2] = 700;
  GlobalUnlock(h);
  const CRect r(-100, 800, 400, -300);
  CRecordDC dc;
  d.HorzGuideLines(&dc, h, 2, RGB(255, 0, 0), r);
  EXPECT_EQ(dc.Text(), kRed + Line(-100, 50, 400, 50) + Line(-100, -20, 400, -20) + kBlackBack);
  dc.ClearCalls();
  d.HorzGuideLines(&dc, 0.f, h, 2, RGB(255, 0, 0), r);
  EXPECT_EQ(dc.Text(), kRed + Line(-100, 50, 400, 50) + Line(-100, -20, 400, -20) + kBlackBack);
  dc.ClearCalls();
  // Positions count from the left bearing: 50 - 10 = 40 and -20 - 10 = -30.
  d.VertGuideLines(&dc, h, 2, RGB(255, 0, 0), r, 1, &g);  // relative to the bearing: -10
  EXPECT_EQ(dc.Text(), kRed + Line(40, 800, 40, -300) + Line(-30, 800, -30, -300) + kBlackBack);
  dc.ClearCalls();
  d.VertGuideLines(&dc, 0.f, h, 2, RGB(255, 0, 0), r, 1, &g);  // angle 0: the same lines
  EXPECT_EQ(dc.Text(), kRed + Line(40, 800, 40, -300) + Line(-30, 800, -30, -300) + kBlackBack);
  dc.ClearCalls();
  // More lines than the handle holds: only the ones it holds.
  d.HorzGuideLines(&dc, h, 50, RGB(255, 0, 0), r);
  // Two pen selections plus the three stored positions, although 50 were asked for.
  EXPECT_EQ(dc.Calls().size(), 2u + 3 * 2);
  FreeHandle(&h);
}

TEST(DisplayMetrics, SideBearingFlagsOnScreenAndOnPaper) {
  Routine d;
  QKCharData g;
  TwoContours(g);
  CRecordDC screen;  // MM_TEXT: 25 pixels are 25 glyph units at zoom 1000
  d.DisplayLSBRSB(&screen, &g, RGB(255, 0, 0), 1.0f);
  // Pen in and pen out, then four flags of four sides with two calls each. It is an ASSERT because
  // the indexes below rely on this length.
  ASSERT_EQ(screen.Calls().size(), 2u + 4 * 8);
  // First flag: from the left edge outward, 25 high.
  EXPECT_EQ(screen.Text().substr(std::string(kRed).size(), 4 * 2 * 12),
            (Line(-10, 0, -10, 25) + Line(-10, 25, -35, 25) + Line(-35, 25, -35, 0) + Line(-35, 0, -10, 0))
                .substr(0, 4 * 2 * 12));
  // The index skips the pen and three whole flags, then the first side of the fourth.
  EXPECT_EQ(screen.Calls()[1 + 3 * 8 + 2], "MoveTo(320,50)");  // right, 50 high
  // On paper: 5 mm of the page in logical units (a 254 dpi page in tenths of mm).
  CRecordDC paper(2540, 2540, 254, true);
  paper.SetMapMode(MM_LOMETRIC);
  // Setup calls are dropped so that call 0 is the pen selection again.
  paper.ClearCalls();
  d.DisplayLSBRSB(&paper, &g, RGB(255, 0, 0), 1.0f);
  ASSERT_EQ(paper.Calls().size(), 2u + 4 * 8);
  // At 254 dpi one tenth of a millimetre is one pixel, so 5 mm are 50 units. The paper flag begins
  // with its top side, where the screen flag began at the base line.
  EXPECT_EQ(paper.Calls()[1], "MoveTo(-10,50)");
  EXPECT_EQ(paper.Calls()[2], "LineTo(-60,50)");
  // The second flag on the left is twice as large in both directions: -10 - 100 = -110, at height
  // 100.
  EXPECT_EQ(paper.Calls()[1 + 8 + 1], "LineTo(-110,100)");
}
