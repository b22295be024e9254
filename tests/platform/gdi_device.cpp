// The drawing device: mapping modes, raster operations, pixel coverage, text, PDF.
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "afx_gdi.h"
#include "raster_dc.h"

// Fontconfig keeps caches that the leak checker cannot see through.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {

// A background that differs from pixel to pixel, so that any raster operation shows.
void Pattern(CRasterDC& dc) {
  QImage& img = dc.Image();
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      dc.SetPixel(x, y, RGB((x * 37 + y * 11) & 255, (x * 5 + y * 71) & 255, (x * y) & 255));
}

int CountColor(CRasterDC& dc, COLORREF c) {
  int n = 0;
  for (int y = 0; y < dc.Image().height(); ++y)
    for (int x = 0; x < dc.Image().width(); ++x) n += dc.GetPixel(x, y) == c;
  return n;
}

}  // namespace

TEST(GdiMapping, LoMetricTurnsTenthsOfMillimetresIntoPixelsWithYUp) {
  CRecordDC dc(960, 960, 96);  // 254 mm square
  dc.SetMapMode(MM_LOMETRIC);
  EXPECT_EQ(dc.GetDeviceCaps(HORZSIZE), 254);
  EXPECT_EQ(dc.GetWindowExt(), CSize(2540, 2540));
  EXPECT_EQ(dc.GetViewportExt(), CSize(960, -960));
  POINT p[2] = {{254, 254}, {-100, -2540}};
  dc.LPtoDP(p, 2);
  EXPECT_EQ(p[0].x, 96);
  EXPECT_EQ(p[0].y, -96);
  EXPECT_EQ(p[1].x, -38);  // -37.8 rounds away from zero
  EXPECT_EQ(p[1].y, 960);
  POINT q = {96, -96};
  dc.DPtoLP(&q);
  EXPECT_EQ(q.x, 254);
  EXPECT_EQ(q.y, 254);
}

TEST(GdiMapping, IsotropicKeepsUnitsSquareAndTextModeIsIdentity) {
  CRecordDC dc(800, 400, 96);
  dc.SetMapMode(MM_ISOTROPIC);
  dc.SetWindowExt(1000, 1000);
  dc.SetViewportExt(800, -400);
  EXPECT_EQ(dc.GetViewportExt(), CSize(400, -400));
  dc.SetViewportOrg(10, 390);
  POINT p = {500, 500};
  dc.LPtoDP(&p);
  EXPECT_EQ(p.x, 210);
  EXPECT_EQ(p.y, 190);
  dc.SetMapMode(MM_TEXT);
  dc.SetViewportOrg(0, 0);
  POINT t = {17, -5};
  dc.LPtoDP(&t);
  EXPECT_EQ(t.x, 17);
  EXPECT_EQ(t.y, -5);
  // Extents cannot be set outside the two scalable modes.
  dc.SetWindowExt(5, 5);
  EXPECT_EQ(dc.GetWindowExt(), CSize(1, 1));
}

TEST(GdiRaster, EveryRasterOperationGivesItsTruthTable) {
  const COLORREF P = RGB(0x5A, 0xC3, 0x0F), D = RGB(0x33, 0x66, 0xF0);
  struct Case { int rop; COLORREF want; } cases[] = {
      {R2_BLACK, 0},                  {R2_NOTMERGEPEN, ~(P | D) & 0xFFFFFF},
      {R2_MASKNOTPEN, ~P & D},        {R2_NOTCOPYPEN, ~P & 0xFFFFFF},
      {R2_MASKPENNOT, P & ~D},        {R2_NOT, ~D & 0xFFFFFF},
      {R2_XORPEN, P ^ D},             {R2_NOTMASKPEN, ~(P & D) & 0xFFFFFF},
      {R2_MASKPEN, P & D},            {R2_NOTXORPEN, ~(P ^ D) & 0xFFFFFF},
      {R2_NOP, D},                    {R2_MERGENOTPEN, (~P | D) & 0xFFFFFF},
      {R2_COPYPEN, P},                {R2_MERGEPENNOT, (P | ~D) & 0xFFFFFF},
      {R2_MERGEPEN, P | D},           {R2_WHITE, 0xFFFFFF},
  };
  for (const Case& k : cases) {
    CRasterDC dc(4, 4);
    dc.SetPixel(1, 1, D);
    CPen pen(PS_SOLID, 0, P);
    dc.SelectObject(&pen);
    dc.SetROP2(k.rop);
    dc.MoveTo(1, 1);
    dc.LineTo(2, 1);  // exactly pixel (1, 1)
    EXPECT_EQ(dc.GetPixel(1, 1), k.want) << "rop " << k.rop;
    EXPECT_EQ(dc.GetPixel(2, 1), RGB(255, 255, 255)) << "the last pixel of a line is not drawn";
  }
}

TEST(GdiRaster, DrawingTwiceWithNotXorLeavesTheRasterAsItWas) {
  CRasterDC dc(64, 64);
  Pattern(dc);
  const QImage before = dc.Image().copy();
  CPen pen(PS_SOLID, 0, RGB(200, 10, 90));
  CBrush brush(RGB(12, 240, 7));
  dc.SelectObject(&pen);
  dc.SelectObject(&brush);
  dc.SetROP2(R2_NOTXORPEN);
  const POINT star[5] = {{32, 2}, {50, 60}, {4, 22}, {60, 22}, {14, 60}};
  for (int pass = 0; pass < 2; ++pass) {
    dc.MoveTo(3, 3);
    dc.LineTo(60, 41);
    dc.LineTo(7, 50);
    dc.Rectangle(10, 10, 30, 25);
    dc.Ellipse(20, 30, 41, 47);
    dc.Polygon(star, 5);
    dc.Polyline(star, 5);
    dc.AngleArc(30, 30, 7, 0, 360);
    if (pass == 0) {
      EXPECT_NE(dc.Image(), before);
    }
  }
  EXPECT_EQ(dc.Image(), before);
}

TEST(GdiRaster, ShapesCoverTheirPixelsOnce) {
  CRasterDC dc(40, 40);
  CPen pen(PS_SOLID, 0, RGB(255, 0, 0));
  CBrush brush(RGB(0, 0, 255));
  dc.SelectObject(&pen);
  dc.SelectObject(&brush);
  dc.Rectangle(5, 5, 15, 12);  // pixels 5..14 x 5..11
  EXPECT_EQ(CountColor(dc, RGB(255, 0, 0)), 2 * 10 + 2 * 5);
  EXPECT_EQ(CountColor(dc, RGB(0, 0, 255)), 8 * 5);
  EXPECT_EQ(dc.GetPixel(15, 5), RGB(255, 255, 255));
  // Hollow brush: the outline only.
  dc.SelectStockObject(NULL_BRUSH);
  dc.Ellipse(20, 20, 31, 31);
  EXPECT_EQ(dc.GetPixel(25, 25), RGB(255, 255, 255));
  EXPECT_EQ(dc.GetPixel(25, 20), RGB(255, 0, 0));
  EXPECT_EQ(dc.GetPixel(20, 25), RGB(255, 0, 0));
}

TEST(GdiRaster, DottedPenPaintsItsGapsWithAnOpaqueBackground) {
  CRasterDC dc(30, 4);
  CPen dot(PS_DOT, 0, RGB(0, 0, 0));
  dc.SelectObject(&dot);
  dc.SetBkColor(RGB(0, 255, 0));
  dc.SetBkMode(OPAQUE);
  dc.MoveTo(0, 1);
  dc.LineTo(12, 1);
  dc.SetBkMode(TRANSPARENT);
  dc.MoveTo(0, 2);
  dc.LineTo(12, 2);
  for (int x = 0; x < 12; ++x) {
    const bool on = (x / 3) % 2 == 0;
    EXPECT_EQ(dc.GetPixel(x, 1), on ? RGB(0, 0, 0) : RGB(0, 255, 0)) << x;
    EXPECT_EQ(dc.GetPixel(x, 2), on ? RGB(0, 0, 0) : RGB(255, 255, 255)) << x;
  }
}

TEST(GdiRaster, WindingAndAlternateFillDifferOnNestedSquares) {
  // Two squares of the same orientation, the small one inside the big one.
  const POINT pts[8] = {{2, 2}, {30, 2}, {30, 30}, {2, 30}, {10, 10}, {22, 10}, {22, 22}, {10, 22}};
  const int counts[2] = {4, 4};
  for (int mode : {ALTERNATE, WINDING}) {
    CRasterDC dc(34, 34);
    CBrush brush(RGB(0, 0, 0));
    dc.SelectObject(&brush);
    dc.SelectStockObject(NULL_PEN);
    dc.SetPolyFillMode(mode);
    dc.PolyPolygon(pts, counts, 2);
    EXPECT_EQ(dc.GetPixel(5, 5), RGB(0, 0, 0));
    EXPECT_EQ(dc.GetPixel(16, 16), mode == WINDING ? RGB(0, 0, 0) : RGB(255, 255, 255));
    EXPECT_EQ(dc.GetPixel(31, 16), RGB(255, 255, 255));
  }
}

TEST(GdiRaster, ClipRectangleStopsDrawing) {
  CRasterDC dc(20, 20);
  dc.IntersectClipRect(5, 5, 10, 10);
  CPen pen(PS_SOLID, 0, RGB(0, 0, 0));
  dc.SelectObject(&pen);
  dc.MoveTo(0, 7);
  dc.LineTo(20, 7);
  EXPECT_EQ(CountColor(dc, RGB(0, 0, 0)), 5);
  dc.SelectClipRgn(nullptr);
  dc.MoveTo(0, 8);
  dc.LineTo(20, 8);
  EXPECT_EQ(CountColor(dc, RGB(0, 0, 0)), 25);
}

TEST(GdiRaster, FarAwayLinesAreCutBeforeTheyAreWalked) {
  CRasterDC dc(16, 16);
  CPen pen(PS_SOLID, 0, RGB(0, 0, 0));
  dc.SelectObject(&pen);
  dc.MoveTo(-2000000000, 8);
  dc.LineTo(2000000000, 8);
  EXPECT_EQ(CountColor(dc, RGB(0, 0, 0)), 16);
}

TEST(GdiText, ArialResolvesToLiberationSansAndDraws) {
  EXPECT_EQ(platform::ResolveFontFamily("Arial"), "Liberation Sans");
  CRasterDC dc(80, 40);
  LOGFONT lf{};
  lf.lfHeight = -20;
  std::snprintf(lf.lfFaceName, LF_FACESIZE, "Arial");
  CFont font;
  font.CreateFontIndirect(&lf);
  dc.SelectObject(&font);
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(RGB(127, 127, 127));
  dc.TextOut(2, 2, "128", 3);
  const int ink = CountColor(dc, RGB(127, 127, 127));
  EXPECT_GT(ink, 40);
  // Nothing but the text colour and the white ground: no anti-aliasing.
  EXPECT_EQ(ink + CountColor(dc, RGB(255, 255, 255)), 80 * 40);
  // Top-left alignment: nothing above the reference point.
  for (int x = 0; x < 80; ++x) EXPECT_EQ(dc.GetPixel(x, 1), RGB(255, 255, 255));
}

TEST(GdiPrinter, WritesAPdfAndReportsItsPage) {
  const std::string path = std::string(KORRIN_BINARY_DIR) + "/gdi_printer_test.pdf";
  std::remove(path.c_str());
  {
    CPrinterDC dc(path, 300);
    EXPECT_TRUE(dc.IsPrinting());
    EXPECT_EQ(dc.GetDeviceCaps(HORZSIZE), 210);
    EXPECT_EQ(dc.GetDeviceCaps(HORZRES), 2480);
    EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSY), 300);
    dc.SetMapMode(MM_LOMETRIC);
    CPen pen(PS_SOLID, 0, RGB(0, 0, 0));
    dc.SelectObject(&pen);
    dc.MoveTo(100, -100);
    dc.LineTo(1000, -1000);
    dc.Ellipse(200, -200, 400, -400);
    dc.TextOut(100, -1200, "Korrin", 6);
    EXPECT_TRUE(dc.StartPage());
    dc.Rectangle(100, -100, 500, -500);
    EXPECT_TRUE(dc.EndDoc());
  }
  std::ifstream in(path, std::ios::binary);
  std::string head(5, '\0');
  in.read(head.data(), 5);
  EXPECT_EQ(head, "%PDF-");
}

TEST(GdiRecording, NotesEveryCallAndRestoresSavedState) {
  CRecordDC dc;
  CPen pen(PS_SOLID, 0, RGB(255, 0, 0));
  CPen* old = dc.SelectObject(&pen);
  EXPECT_EQ(old, static_cast<CPen*>(GetStockObject(BLACK_PEN)));
  const int saved = dc.SaveDC();
  dc.SetROP2(R2_NOTXORPEN);
  dc.MoveTo(1, 2);
  dc.LineTo(3, 4);
  dc.RestoreDC(saved);
  EXPECT_EQ(dc.GetROP2(), R2_COPYPEN);
  EXPECT_EQ(dc.GetCurrentPosition(), CPoint(0, 0));
  EXPECT_EQ(dc.Text(),
            "SelectObject(pen 0 0 rgb(255,0,0))\nSaveDC()\nSetROP2(10)\nMoveTo(1,2)\nLineTo(3,4)\n"
            "RestoreDC(1)\n");
}

// A device pixel ratio: the mapping's results, pen widths and text grow with it; the
// same drawing lands on the same window pixels at every ratio.
TEST(GdiMapping, DeviceScaleMultipliesThePlacesAndTheSizes) {
  for (double ratio : {1.0, 1.5, 2.0}) {
    SCOPED_TRACE(ratio);
    CRasterDC dc(static_cast<int>(100 * ratio), static_cast<int>(80 * ratio));
    dc.SetDeviceScale(ratio);
    POINT p{40, 30};
    dc.LPtoDP(&p, 1);
    EXPECT_EQ(p.x, std::lround(40 * ratio));
    EXPECT_EQ(p.y, std::lround(30 * ratio));
    dc.DPtoLP(&p, 1);
    EXPECT_EQ(p.x, 40);
    EXPECT_EQ(p.y, 30);
    // A filled square of 10 window pixels covers 10 x ratio device pixels a side.
    const RECT r{20, 20, 30, 30};
    dc.FillSolidRect(&r, RGB(0, 0, 0));
    int black = 0;
    for (int y = 0; y < dc.Image().height(); ++y)
      for (int x = 0; x < dc.Image().width(); ++x) black += dc.GetPixel(x, y) == RGB(0, 0, 0);
    EXPECT_EQ(black, static_cast<int>(std::lround(10 * ratio) * std::lround(10 * ratio)));
    // A pen two window pixels wide is twice the ratio in device pixels.
    CPen pen(PS_SOLID, 2, RGB(255, 0, 0));
    dc.SelectObject(&pen);
    dc.MoveTo(50, 60);
    dc.LineTo(90, 60);
    int red = 0;
    for (int y = 0; y < dc.Image().height(); ++y) red += dc.GetPixel(static_cast<int>(70 * ratio), y) == RGB(255, 0, 0);
    // (a wide pen of even width covers one more pixel, centred on its line)
    EXPECT_GE(red, static_cast<int>(std::lround(2 * ratio)));
    EXPECT_LE(red, static_cast<int>(std::lround(2 * ratio)) + 1);
  }
}

TEST(GdiArc, TheArcRunsCounterClockwiseFromRayToRayAndIsLogged) {
  struct Case {
    int x3, y3, x4, y4;
    std::vector<std::pair<int, int>> on, off;  // pixels drawn and not drawn
  } cases[] = {
      // The same ray twice: the whole ellipse.
      {30, 20, 30, 20, {{30, 20}}, {{20, 20}}},
      // From the right to the top (y down on the device): the upper right quarter only
      // (its last pixel, the top, left to the next line as every line leaves it).
      {40, 20, 20, 0, {{30, 20}, {27, 13}}, {{10, 20}, {20, 30}, {27, 27}}},
      // From the top to the right: three quarters, the upper right quarter left out.
      {20, 0, 40, 20, {{20, 10}, {10, 20}, {20, 30}, {27, 27}}, {{27, 13}}},
  };
  for (const Case& c : cases) {
    CRasterDC dc(40, 40);
    dc.SetRecording(true);
    CPen pen(PS_SOLID, 0, RGB(255, 0, 0));
    dc.SelectObject(&pen);
    dc.MoveTo(1, 1);
    EXPECT_TRUE(dc.Arc(10, 10, 30, 30, c.x3, c.y3, c.x4, c.y4));
    EXPECT_EQ(dc.Calls().back(), "Arc(10,10,30,30," + std::to_string(c.x3) + "," + std::to_string(c.y3) +
                                     "," + std::to_string(c.x4) + "," + std::to_string(c.y4) + ")");
    EXPECT_EQ(dc.GetCurrentPosition(), CPoint(1, 1)) << "the position is neither used nor moved";
    for (auto [x, y] : c.on) EXPECT_EQ(dc.GetPixel(x, y), RGB(255, 0, 0)) << x << "," << y;
    for (auto [x, y] : c.off) EXPECT_EQ(dc.GetPixel(x, y), RGB(255, 255, 255)) << x << "," << y;
    if (c.x3 == c.x4) EXPECT_GE(CountColor(dc, RGB(255, 0, 0)), 55) << "a closed ring of pixels";
  }
  // An empty rectangle draws nothing; twice under NOTXOR the raster is as it was.
  CRasterDC dc(40, 40);
  EXPECT_FALSE(dc.Arc(10, 10, 10, 30, 0, 0, 0, 0));
  Pattern(dc);
  const QImage before = dc.Image().copy();
  dc.SetROP2(R2_NOTXORPEN);
  for (int pass = 0; pass < 2; ++pass) dc.Arc(5, 5, 35, 25, 35, 15, 5, 15);
  EXPECT_EQ(dc.Image(), before);
  CRecordDC record;
  record.Arc(1, 2, 3, 4, 5, 6, 7, 8);
  EXPECT_EQ(record.Text(), "Arc(1,2,3,4,5,6,7,8)\n");
}
