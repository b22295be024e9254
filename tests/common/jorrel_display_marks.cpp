// Point marks and the polyline buffer; marks on the raster device erase themselves.
#include <gtest/gtest.h>

#include <QImage>
#include <string>
#include <utility>
#include <vector>

#include "display_routine.h"
#include "heptal.h"
#include "raster_dc.h"
#include "small_glyph.h"

// LeakSanitizer finds this hook by its plain C name, hence the linkage. Leaks whose call stack
// passes through libfontconfig are left out of its report, and other leaks still fail the run.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {

struct Routine : DisplayRoutine {
  Routine() {
    // With no origin shift and a zoom factor of 1.0, a mark's expected centre is simply the
    // point's glyph coordinates.
    m_live = DisplayParams{0, 0, 1000, 1, -1, 1000, 0, 0};
    m_clip.m_left = -10000; m_clip.m_bottom = -10000; m_clip.m_right = 10000; m_clip.m_top = 10000;
  }
};

void TwoContours(QKCharData& g) {
  // The fourth value is the selected flag the marking routines look at. The square's closing point
  // carries it too, which lets the tests tell apart the forms that skip closing points from those
  // that do not.
  FillSmallGlyph(g, {{{0, 0, 12, 1}, {100, 0, 13, 0}, {100, 100, 13, 1}, {0, 100, 13, 0}, {0, 0, 13, 1}},
                     {{200, 0, 12, 0}, {300, 0, 13, 1}, {250, 80, 13, 0}, {200, 0, 13, 0}}});
  // The bearing does not move the marks: point (0,0) is still expected at (0,0).
  g.m_header[9] = 10;
}

// The centres of the selection marks in a recording: every mark is four clipped lines,
// the first starting at (x - h, y - h).
std::vector<std::pair<int, int>> MarkCentres(const std::vector<std::string>& calls, int h) {
  // Centres keep drawing order and duplicates, since a mark drawn twice differs on the device from
  // one drawn once.
  std::vector<std::pair<int, int>> c;
  // A mark needs eight calls, so the scan stops when fewer are left.
  for (std::size_t i = 0; i + 7 < calls.size(); ++i) {
    int x, y, x2, y2;
    // Only an upright first side of length 2h counts as the start of a mark. x2 and y2 are
    // compared after both scans succeed, so they are never read unset.
    if (std::sscanf(calls[i].c_str(), "MoveTo(%d,%d)", &x, &y) == 2 &&
        std::sscanf(calls[i + 1].c_str(), "LineTo(%d,%d)", &x2, &y2) == 2 && x2 == x && y2 == y + 2 * h) {
      c.emplace_back(x + h, y + h);
      // Seven here and one from the loop step over the mark's eight calls.
      i += 7;
    }
  }
  return c;
}

using Centres = std::vector<std::pair<int, int>>;

}  // namespace

TEST(DisplayMarks, SelectionMarksSetAndRestorePenBrushAndRasterOperation) {
  Routine d;
  QKCharData g;
  TwoContours(g);
  CRecordDC dc;
  d.DrawSelectedContour(&dc, &g, 0, RGB(255, 0, 0));
  const auto& c = dc.Calls();
  // Pen, brush and raster operation going in, two marks of four lines, and the same three coming
  // back out.
  ASSERT_EQ(c.size(), 3u + 2 * 8 + 3);
  EXPECT_EQ(c[0], "SelectObject(pen 0 0 rgb(255,0,0))");
  EXPECT_EQ(c[1], "SelectObject(brush rgb(255,0,0))");
  // Mode 10 is R2_NOTXORPEN, under which a second identical drawing cancels the first. Mode 13,
  // set at the end, is R2_COPYPEN.
  EXPECT_EQ(c[2], "SetROP2(10)");
  EXPECT_EQ(c[3], "MoveTo(-5,-5)");
  EXPECT_EQ(c[4], "LineTo(-5,5)");
  EXPECT_EQ(c[9], "MoveTo(5,-5)");
  EXPECT_EQ(c[10], "LineTo(-5,-5)");
  // The state is given back in reverse order of setting: raster operation, brush, pen.
  EXPECT_EQ(c[c.size() - 3], "SetROP2(13)");
  EXPECT_EQ(c[c.size() - 2], "SelectObject(brush rgb(255,255,255))");
  EXPECT_EQ(c[c.size() - 1], "SelectObject(pen 0 0 rgb(0,0,0))");
  // The closing point (4) is never marked by the contour form.
  EXPECT_EQ(MarkCentres(c, 5), (Centres{{0, 0}, {100, 100}}));
}

TEST(DisplayMarks, WhichPointsEachFormMarks) {
  Routine d;
  QKCharData g;
  TwoContours(g);
  // "char" leaves out the flagged closing point, while "points" marks it and so lists (0,0) twice.
  // A range whose first index is larger than its last wraps through the contour's start, which is
  // then marked three times. An odd number keeps that mark visible under the inverting raster
  // operation.
  struct Case { const char* name; std::function<void(CDC*)> draw; Centres want; } cases[] = {
      {"char", [&](CDC* dc) { d.DrawSelectedChar(dc, &g, 0); }, {{0, 0}, {100, 100}, {300, 0}}},
      {"points", [&](CDC* dc) { d.DrawPointsSelected(dc, &g, 0); }, {{0, 0}, {100, 100}, {0, 0}, {300, 0}}},
      {"one point", [&](CDC* dc) { d.DrawSelectedPoint(dc, &g, 1, 0); }, {{100, 0}}},
      {"point out of range", [&](CDC* dc) { d.DrawSelectedPoint(dc, &g, 9, 0); }, {}},
      {"range", [&](CDC* dc) { d.DrawSelectedPoints(dc, &g, 1, 3, 0); }, {{100, 0}, {100, 100}, {0, 100}}},
      // Over the contour's start: first .. lo, hi .. closing point, first again.
      {"range over start", [&](CDC* dc) { d.DrawSelectedPoints(dc, &g, 3, 1, 0); },
       {{0, 0}, {100, 0}, {0, 100}, {0, 0}, {0, 0}}},
      {"range in second contour", [&](CDC* dc) { d.DrawSelectedPoints(dc, &g, 7, 6, 0); },
       {{200, 0}, {300, 0}, {250, 80}, {200, 0}, {200, 0}}},
      {"contour out of range", [&](CDC* dc) { d.DrawSelectedContour(dc, &g, 2, 0); }, {}},
  };
  for (const auto& k : cases) {
    // A fresh device for each case keeps the recordings apart.
    CRecordDC dc;
    k.draw(&dc);
    EXPECT_EQ(MarkCentres(dc.Calls(), 5), k.want) << k.name;
  }
  // The current-glyph pointers are given back after the call.
  EXPECT_EQ(pfx, nullptr);
}

TEST(DisplayMarks, MarksDrawnTwiceLeaveTheRasterAsItWas) {
  Routine d;
  // Marks reach 5 units past their point, so the origin is moved away from the raster's corner to
  // keep those at (0,0) in the picture.
  d.m_live.originX = 50;
  d.m_live.originY = 40;
  QKCharData g;
  TwoContours(g);
  CRasterDC dc(400, 200);
  // A varied background shows whether erasing restores each pixel's own value, which a plain
  // colour could hide.
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 400; ++x) dc.SetPixel(x, y, RGB(x & 255, y, (x ^ y) & 255));
  // copy() makes a deep copy, so later drawing cannot change the reference picture.
  const QImage before = dc.Image().copy();
  d.DrawSelectedChar(&dc, &g, RGB(0, 120, 255));
  EXPECT_NE(dc.Image(), before);
  d.DrawSelectedChar(&dc, &g, RGB(0, 120, 255));
  EXPECT_EQ(dc.Image(), before);
  d.DrawSelectedPoints(&dc, &g, 3, 1, RGB(255, 0, 0));
  d.ImproverMarks(&dc, 100, 50, 0, 1, 6, RGB(10, 200, 30));
  d.ImproverMarks(&dc, 150, 50, 1, 0, 6, RGB(10, 200, 30));
  // Without this check the final comparison would also pass if nothing had been drawn. The marks
  // are then removed in reverse order, though the inverting operation gives the same pixels in any
  // order.
  EXPECT_NE(dc.Image(), before);
  d.ImproverMarks(&dc, 150, 50, 1, 0, 6, RGB(10, 200, 30));
  d.ImproverMarks(&dc, 100, 50, 0, 1, 6, RGB(10, 200, 30));
  d.DrawSelectedPoints(&dc, &g, 3, 1, RGB(255, 0, 0));
  EXPECT_EQ(dc.Image(), before);
  EXPECT_EQ(dc.GetROP2(), R2_COPYPEN);
}

TEST(DisplayMarks, OverlapImproverAndBEMarks) {
  Routine d;
  CRecordDC dc;
  HGLOBAL hx = nullptr, hy = nullptr;
  GetMemory(&hx, 2 * sizeof(float));
  GetMemory(&hy, 2 * sizeof(float));
  float* x = static_cast<float*>(GlobalLock(hx));
  float* y = static_cast<float*>(GlobalLock(hy));
  // Coordinates are cut toward zero: 10.9 becomes 10 and -20.9 becomes -20, so the 10 wide square
  // is (5,-25) to (15,-15). Rounding would shift it by one.
  x[0] = 10.9f; y[0] = -20.9f; x[1] = 100; y[1] = 0;
  GlobalUnlock(hx); GlobalUnlock(hy);
  d.DisplayOverlapPoints(&dc, 0, hx, hy, 5, RGB(1, 2, 3));  // 5 asked, 2 held
  EXPECT_EQ(dc.Text(),
            "SelectObject(pen 0 0 rgb(1,2,3))\nSelectObject(brush rgb(1,2,3))\nRectangle(5,-25,15,-15)\n"
            "Rectangle(95,-5,105,5)\nSelectObject(brush rgb(255,255,255))\nSelectObject(pen 0 0 rgb(0,0,0))\n");
  FreeHandle(&hx);
  FreeHandle(&hy);

  dc.ClearCalls();
  // The fourth argument picks the shape, 0 for an ellipse, and the fifth asks for filling. Size 3
  // around (10,20) gives 7 to 13 and 17 to 23.
  d.ImproverMarks(&dc, 10, 20, 0, 1, 3, RGB(9, 9, 9));
  EXPECT_EQ(dc.Text(),
            "SelectObject(pen 0 0 rgb(9,9,9))\nSetBkMode(1)\nSetROP2(10)\nSelectObject(brush rgb(9,9,9))\n"
            "Ellipse(7,17,13,23)\nSelectObject(brush rgb(255,255,255))\nSetROP2(13)\nSetBkMode(2)\n"
            "SelectObject(pen 0 0 rgb(0,0,0))\n");
  dc.ClearCalls();
  d.ImproverMarks(&dc, 10, 20, 0, 0, 3, RGB(9, 9, 9));  // not filled: the brush in force
  // No brush is selected this time, so the ellipse moves up from index 4 to 3.
  EXPECT_EQ(dc.Calls()[3], "Ellipse(7,17,13,23)");
  dc.ClearCalls();
  d.ImproverMarks(&dc, 10, 20, 1, 0, 3, RGB(9, 9, 9));
  EXPECT_EQ(dc.Calls()[3], "MoveTo(7,17)");
  // Shape 1 is a square made of four lines between three setup and three restoring calls.
  EXPECT_EQ(dc.Calls().size(), 3u + 8 + 3);
  dc.ClearCalls();
  d.ImproverMarks(&dc, 10, 20, 2, 0, 3, RGB(9, 9, 9));
  // Shape 2 draws nothing and leaves just the setup and restoring calls.
  EXPECT_EQ(dc.Calls().size(), 6u);

  // BE marks: half-size 3 device pixels for a smooth anchor, 2 otherwise, plus a small size.
  struct Case { short kind; long size; const char* want; } cases[] = {
      {15, 0, "Ellipse(47,47,53,53)"}, {15, 2, "Ellipse(45,45,55,55)"}, {15, 3, "Ellipse(47,47,53,53)"},
      {14, 0, "Ellipse(48,48,52,52)"}, {14, 1, "Ellipse(47,47,53,53)"}, {13, 0, "MoveTo(48,48)"},
  };
  // Sizes 1 and 2 are added to the half-size, so kind 15 with size 2 gives 3 + 2 = 5 and spans 45
  // to 55. Size 3 adds nothing and gives 47 to 53 again. Kind 13 is a square of four lines instead
  // of an ellipse.
  for (const Case& k : cases) {
    CRecordDC be;
    d.DrawBEMarks(&be, 50, 50, k.kind, k.size);
    EXPECT_EQ(be.Calls()[0], k.want) << k.kind << " " << k.size;
    if (k.kind == 13) {
      EXPECT_EQ(be.Calls().size(), 8u);
    }
  }
  // Under the editors' metric mapping the square is still 3 device pixels to each side.
  CRecordDC metric(960, 960, 96);
  metric.SetMapMode(MM_LOMETRIC);
  // In this mapping y grows upward, so the origin goes to the bottom edge to bring positive
  // coordinates onto the page.
  metric.SetViewportOrg(0, 960);
  metric.ClearCalls();
  d.DrawBEMarks(&metric, 254, 254, 15, 0);
  int l, t, r, b;
  ASSERT_EQ(std::sscanf(metric.Calls()[0].c_str(), "Ellipse(%d,%d,%d,%d)", &l, &t, &r, &b), 4);
  CRect dev(l, t, r, b);
  metric.LPtoDP(&dev);
  // 254 tenths of a millimetre are one inch, or 96 pixels, so the centre lies at (96, 960 - 96 =
  // 864), and 3 pixels to each side give this rectangle.
  EXPECT_EQ(dev, CRect(93, 861, 99, 867));
}

TEST(DisplayMarks, PointNumbersUseASevenPointArialAndRestoreTheContext) {
  Routine d;
  QKCharData g;
  TwoContours(g);
  CRecordDC dc;  // 96 dpi, MM_TEXT: -7 points are -9 logical units
  d.DisplayDigitizingNumber(&dc, &g);
  const auto& c = dc.Calls();
  ASSERT_EQ(c.size(), 3u + 9 + 3);
  EXPECT_EQ(c[0], "SetBkMode(1)");
  EXPECT_EQ(c[1], "SetTextColor(rgb(127,127,127))");
  // 7 * 96 / 72 is 9.33, cut to 9. The minus sign asks GDI for character height rather than cell
  // height.
  EXPECT_EQ(c[2], "SelectObject(font \"Arial\" -9)");
  EXPECT_EQ(c[3], "TextOut(0,0,\"1\")");
  EXPECT_EQ(c[7], "TextOut(0,0,\"5\")");  // the closing point is numbered too
  // Numbers start at 1 and run on across contours, so the triangle's closing point, index 8, is
  // "9".
  EXPECT_EQ(c[11], "TextOut(200,0,\"9\")");
  EXPECT_EQ(c[12], "SelectObject(font \"Arial\" 16)");
  EXPECT_EQ(c[13], "SetTextColor(rgb(0,0,0))");
  EXPECT_EQ(c[14], "SetBkMode(2)");
  QKCharData empty;
  FillSmallGlyph(empty, {});
  CRecordDC none;
  d.DisplayDigitizingNumber(&none, &empty);
  // An empty glyph still sets and restores mode, colour and font, with no text between.
  EXPECT_EQ(none.Calls().size(), 6u);
  // On a raster device the numbers leave grey ink.
  CRasterDC raster(300, 200);
  d.m_live.originX = 20;
  d.m_live.originY = 20;
  d.DisplayDigitizingNumber(&raster, &g);
  int ink = 0;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 300; ++x) ink += raster.GetPixel(x, y) == RGB(127, 127, 127);
  // Only pixels of exactly this grey count, so the limit is kept low and does not depend on the
  // exact font shapes.
  EXPECT_GT(ink, 50);
}

TEST(DisplayMarks, ContourStartsAndSelectedFlags) {
  Routine d;
  QKCharData g;
  TwoContours(g);
  // Points are counted from 1 here: 1 and 6 start the two contours, 5 is the first one's closing
  // point, and 0 is no point at all.
  EXPECT_EQ(d.IsCloseContourPoint(&g, 1), 1);
  EXPECT_EQ(d.IsCloseContourPoint(&g, 6), 1);
  EXPECT_EQ(d.IsCloseContourPoint(&g, 5), 0);
  EXPECT_EQ(d.IsCloseContourPoint(&g, 0), 0);
  int flags[6] = {0, 2, -1, 1, 0, 0};
  // The end index is exclusive: 0 to 3 stops before the flag of 1 at index 3, and 0 to 4 includes
  // it.
  EXPECT_EQ(d.HasSelectedPointInContur(flags, 0, 3), 0);  // only a flag of 1 counts
  EXPECT_EQ(d.HasSelectedPointInContur(flags, 0, 4), 1);
  EXPECT_EQ(d.HasSelectedPointInContur(flags, 4, 6), 0);
}

TEST(DisplayMarks, MarksOfAGlyphWhoseHeaderClaimsMorePointsThanItHolds) {
  Routine d;
  QKCharData g;
  TwoContours(g);
  // The glyph data still holds nine points, so a loop that trusted this count would run far past
  // them.
  g.m_header[7] = 30000;
  g.m_wAreaLenLow = 2 + 6 * 40;
  CRecordDC dc;
  d.DrawPointsSelected(&dc, &g, 0);
  d.DrawSelectedChar(&dc, &g, 0);
  // The range starts at the last stored point and ends far beyond the data.
  d.DrawSelectedPoints(&dc, &g, 8, 20000, 0);
  d.DisplayDigitizingNumber(&dc, &g);
  EXPECT_FALSE(dc.Calls().empty());
}

TEST(PolylineBuffer, InitialisesGrowsAndFrees) {
  Routine d;
  DisplayParameter p{};
  p.xFactor = 2.0f;
  p.yFactor = 0.5f;
  // Cleared first, so the 4 expected below must come from the initialisation.
  ixka = 0;
  d.InitDisplayParameter(&p);
  EXPECT_EQ(ixka, 4);
  EXPECT_EQ(p.nCapacity, 4096);
  EXPECT_EQ(p.nPoints, 0);
  // 4096 points of two 4-byte floats are 32768 bytes.
  EXPECT_EQ(GlobalSize(p.hPoints), 32768u);
  EXPECT_EQ(GlobalSize(p.hCounts), 81920u);
  // The counter is global, so the test compares its increase and not its value.
  const int counted = iCountOfPoints;
  // 4095 points leave one slot free and must not trigger growth yet.
  for (int i = 0; i < 4095; ++i) d.lgelinBuffer(float(i), float(i), &p);
  EXPECT_EQ(p.nCapacity, 4096);
  d.lgelinBuffer(1.0f, 3.0f, &p);  // the 4096th point grows the buffer first
  // Capacity doubles before the last slot is used, so a free slot remains after every append.
  EXPECT_EQ(p.nCapacity, 8192);
  EXPECT_EQ(GlobalSize(p.hPoints), 65536u);
  EXPECT_EQ(p.nPoints, 4096);
  EXPECT_EQ(iCountOfPoints, counted + 4096);
  // Locked only after the growth, because enlarging the block may move it.
  const float* pts = static_cast<const float*>(GlobalLock(p.hPoints));
  // Points are stored already scaled, x and y alternating: 10 * 2.0 = 20 and 10 * 0.5 = 5.
  EXPECT_FLOAT_EQ(pts[2 * 10], 20.0f);
  EXPECT_FLOAT_EQ(pts[2 * 10 + 1], 5.0f);
  EXPECT_FLOAT_EQ(pts[2 * 4095], 2.0f);
  EXPECT_FLOAT_EQ(pts[2 * 4095 + 1], 1.5f);
  EXPECT_FLOAT_EQ(pts[2 * 4096], 0.0f);  // grown memory is zero-filled
  GlobalUnlock(p.hPoints);
  // Both handles are reset to null, so the structure keeps no reference to freed memory.
  d.FreeDisplayParameter(&p);
  EXPECT_EQ(p.hPoints, nullptr);
  EXPECT_EQ(p.hCounts, nullptr);
}
