// Tamrix on the raster device: every drawing erases itself when drawn again in the
// not-xor mix, fills cover the inside by the winding rule, outlines only the edge, and
// point marks sit centred on their points at the size asked for.
#include <gtest/gtest.h>

#include <QImage>
#include <functional>
#include <string>

#include "raster_dc.h"
#include "small_glyph.h"
#include "tamrix.h"

namespace {
// Serves as raster size, logical window and cell width alike, and leaves a margin around the
// sample, whose largest coordinate is 150.
constexpr int kSize = 160;

// A square 20..120 whose top side is a cubic bulging upward to y = 150 at most, and
// inside it a second square 50..90 of the same direction (so the winding rule fills
// it, where the alternate rule would leave a hole).
void Sample(QKCharData& g) {
  // The controls lie at 150 but the curve itself peaks at 110 + 3/4 * 40 = 140, at x = 70; the
  // tests that probe just below and above it rely on this. The 1 in the inner contour's first
  // point marks it as selected.
  FillSmallGlyph(g, {{{20, 20, 12, 0}, {120, 20, 13, 0}, {120, 110, 15, 0}, {90, 150, 14, 0}, {50, 150, 14, 0},
                      {20, 110, 13, 0}, {20, 20, 12, 0}},
                     {{50, 50, 12, 1}, {90, 50, 13, 0}, {90, 90, 13, 0}, {50, 90, 13, 0}, {50, 50, 12, 0}}});
}

// A raster whose pixels differ from each other, so that a mix leaving some unchanged
// by chance cannot pass.
void Pattern(CRasterDC& dc) {
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) dc.SetPixel(x, y, RGB((x * 7) & 255, (y * 5) & 255, ((x + y) * 3) & 255));
}

// One glyph unit a logical unit, and logical y upward: device y = kSize - glyph y.
void Transform(Tamrix& t) { t.m_live.zoom = t.m_live.drawZoom = 1000; }
// The mode comes first because the extents are ignored in the fixed-scale modes, and an isotropic
// mapping wants the window extent before the viewport extent. The negative viewport height turns y
// upward: logical y 40 lands on device y 120.
void LogicalYUp(CDC& dc) {
  dc.SetMapMode(MM_ISOTROPIC);
  dc.SetWindowExt(kSize, kSize);
  dc.SetViewportExt(kSize, -kSize);
  dc.SetViewportOrg(0, kSize);
}

// A drawing bound to its arguments, with a name that identifies it in a failure message.
struct Op {
  const char* name;
  std::function<void(Tamrix&, CDC&, QKCharData&)> draw;
};

// The not-xor mix stores the inverse of pen xor pixel, which undoes itself: pixel 0x0F with pen
// 0x33 becomes 0xC3, and the same pen turns that back into 0x0F. A drawing that switches to
// another mix, or covers other pixels the second time, leaves a trace.
TEST(TamrixRaster, EveryDrawingTwiceInNotXorLeavesTheRasterAsItWas) {
  float bx[4] = {20, 40, 100, 120}, by[4] = {20, 140, 140, 20};
  const COLORREF c1 = RGB(200, 30, 30), c2 = RGB(30, 200, 30), c3 = RGB(30, 30, 200), c4 = RGB(90, 90, 0);
  const Op ops[] = {
      {"DisplayBECharacter filled", [](Tamrix& t, CDC& dc, QKCharData& g) { t.DisplayBECharacter(&dc, &g, 0, c1); }},
      {"DisplayBECharacter outline", [](Tamrix& t, CDC& dc, QKCharData& g) { t.DisplayBECharacter(&dc, &g, 1, c1); }},
      {"DisplayBEContour filled", [](Tamrix& t, CDC& dc, QKCharData& g) { t.DisplayBEContour(&dc, &g, 0, 0, c1, c2); }},
      {"DisplayBEContour outline", [](Tamrix& t, CDC& dc, QKCharData& g) { t.DisplayBEContour(&dc, &g, 1, 1, c1, c2); }},
      {"DisplayBESelContour", [](Tamrix& t, CDC& dc, QKCharData& g) { t.DisplayBESelContour(&dc, &g, 1, 0x5C5C5C, 0); }},
      {"ShowBeCharMarks", [=](Tamrix& t, CDC& dc, QKCharData& g) {
         t.ShowBeCharMarks(&dc, &g, c1, c2, c3, c4, 10, 1.0f, 2, 0);
       }},
      {"ShowBeContourMarks", [=](Tamrix& t, CDC& dc, QKCharData& g) {
         t.ShowBeContourMarks(&dc, &g, 0, c1, c2, c3, c4, 10, 1.0f, 0, 0, 0);
       }},
      {"DrawBEStartDigitizerMark", [](Tamrix& t, CDC& dc, QKCharData&) { t.DrawBEStartDigitizerMark(&dc, 60, 60); }},
      {"DrawBECorner", [](Tamrix& t, CDC& dc, QKCharData&) { t.DrawBECorner(&dc, 60, 60); }},
      {"DrawBECurve", [](Tamrix& t, CDC& dc, QKCharData&) { t.DrawBECurve(&dc, 60, 60); }},
      {"DrawBETangent", [](Tamrix& t, CDC& dc, QKCharData&) { t.DrawBETangent(&dc, 60, 60); }},
      {"DrawCurSelPoint", [](Tamrix& t, CDC& dc, QKCharData&) { t.DrawCurSelPoint(&dc, 60, 60); }},
      {"DrawBezierCurve", [&](Tamrix& t, CDC& dc, QKCharData&) { t.DrawBezierCurve(&dc, bx, by, 4); }},
      {"Tamrix_DisplayCharacter", [](Tamrix&, CDC& dc, QKCharData& g) {
         // The free functions are given no Tamrix, so the mapping of the device places the glyph.
         LogicalYUp(dc);
         Tamrix_DisplayCharacter(&dc, &g, 0, c3);
       }},
      {"Tamrix_ShowBeCharMarks", [=](Tamrix&, CDC& dc, QKCharData& g) {
         LogicalYUp(dc);
         Tamrix_ShowBeCharMarks(&dc, &g, c1, c2, c3, c4, 10, 1.0f, 0);
       }},
      {"Tamrix_DisplayOrgBeChar", [](Tamrix&, CDC& dc, QKCharData& g) {
         LogicalYUp(dc);
         Tamrix_DisplayOrgBeChar(&dc, &g, 0, 0.0f, kSize);
       }},
  };
  QKCharData g;
  Sample(g);
  for (const Op& op : ops) {
    // A fresh raster for each drawing, so a trace left by one cannot spoil the result of the next.
    CRasterDC dc(kSize, kSize);
    LogicalYUp(dc);
    Pattern(dc);
    // A deep copy, independent of whatever is drawn on the raster afterwards.
    const QImage before = dc.Image().copy();
    Tamrix t;
    Transform(t);
    CPen pen(PS_SOLID, 0, RGB(10, 120, 240));
    CPen* old = dc.SelectObject(&pen);
    dc.SetROP2(R2_NOTXORPEN);
    op.draw(t, dc, g);
    // Without this check a drawing that does nothing would pass the comparison below.
    EXPECT_NE(dc.Image(), before) << op.name << " drew nothing";
    op.draw(t, dc, g);
    EXPECT_EQ(dc.Image(), before) << op.name << " left a trace";
    // The pen is declared after the device and so destroyed before it; it must be deselected while
    // both still exist.
    dc.SelectObject(old);
  }
}

// The device pixels that differ from white.
struct Box {
  // The limits start inside out, so the first painted pixel replaces all four. A blank raster
  // keeps count 0 and a right edge left of its left edge.
  int left = kSize, top = kSize, right = -1, bottom = -1, count = 0;
};
// Both ends are inclusive: a single pixel at (5, 7) gives left and right 5, top and bottom 7.
Box Painted(const CRasterDC& dc) {
  Box b;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x)
      if (dc.GetPixel(x, y) != RGB(255, 255, 255)) {
        b.left = std::min(b.left, x), b.right = std::max(b.right, x);
        b.top = std::min(b.top, y), b.bottom = std::max(b.bottom, y);
        ++b.count;
      }
  return b;
}

// Draws the sample through the class and through the free function, each filled and outlined, then
// probes single pixels. Inside points must be black in filled mode only, edge points in both
// modes, and outside points in neither.
TEST(TamrixRaster, FilledModeCoversTheInsideByWindingAndOutlineModeOnlyTheEdge) {
  QKCharData g;
  Sample(g);
  struct Case {
    const char* name;
    std::function<void(Tamrix&, CDC&)> draw;
    bool filled;
  };
  const Case cases[] = {
      {"object filled", [&](Tamrix& t, CDC& dc) { t.DisplayBECharacter(&dc, &g, 0, RGB(0, 0, 0)); }, true},
      {"object outline", [&](Tamrix& t, CDC& dc) { t.DisplayBECharacter(&dc, &g, 1, RGB(0, 0, 0)); }, false},
      {"logical filled", [&](Tamrix&, CDC& dc) { LogicalYUp(dc), Tamrix_DisplayCharacter(&dc, &g, 0, 0); }, true},
      {"logical outline", [&](Tamrix&, CDC& dc) { LogicalYUp(dc), Tamrix_DisplayCharacter(&dc, &g, 1, 0); }, false},
  };
  for (const Case& c : cases) {
    CRasterDC dc(kSize, kSize);
    LogicalYUp(dc);
    Tamrix t;
    Transform(t);
    CPen pen(PS_SOLID, 0, RGB(0, 0, 0));
    CPen* old = dc.SelectObject(&pen);
    c.draw(t, dc);
    dc.SelectObject(old);
    // Takes glyph coordinates and flips y to the device: at(35, 35) reads the pixel (35, 125).
    auto at = [&](int x, int y) { return dc.GetPixel(x, kSize - y) == RGB(0, 0, 0); };
    EXPECT_EQ(at(35, 35), c.filled) << c.name << ": between the contours";
    // The winding number is 1 between the contours and 2 in here. Both are nonzero, so both are
    // filled, while a count of crossings would be even here and leave a hole.
    EXPECT_EQ(at(70, 70), c.filled) << c.name << ": inside the inner contour (same direction)";
    // The curve is 140 high at x = 70, so 135 is inside and 148 outside, although 148 is still
    // below the controls at 150.
    EXPECT_EQ(at(70, 135), c.filled) << c.name << ": under the cubic";
    EXPECT_FALSE(at(70, 148)) << c.name << ": above the cubic's highest point";
    EXPECT_FALSE(at(140, 70)) << c.name << ": outside";
    EXPECT_TRUE(at(20, 70)) << c.name << ": the left edge";
    EXPECT_TRUE(at(50, 70)) << c.name << ": the inner contour's edge";
  }
}

// Sizes 0, 1 and 2 give half extents of 3, 4 and 5, and size 6 gives 6. The mark under the pen
// reaches 5 even at size 0, two more than the start mark at that size.
TEST(TamrixRaster, MarksAreCentredOnTheirPointsAtTheSizeAsked) {
  struct Case {
    const char* name;
    long markSize;
    int half;
    std::function<void(Tamrix&, CDC&)> draw;
  };
  const Case cases[] = {
      {"start", 0, 3, [](Tamrix& t, CDC& dc) { t.DrawBEStartDigitizerMark(&dc, 60, 60); }},
      {"corner", 1, 4, [](Tamrix& t, CDC& dc) { t.DrawBECorner(&dc, 60, 60); }},
      {"control", 2, 5, [](Tamrix& t, CDC& dc) { t.DrawBECurve(&dc, 60, 60); }},
      {"smooth", 6, 6, [](Tamrix& t, CDC& dc) { t.DrawBETangent(&dc, 60, 60); }},
      {"under the pen", 0, 5, [](Tamrix& t, CDC& dc) { t.DrawCurSelPoint(&dc, 60, 60); }},
  };
  for (const Case& c : cases) {
    CRasterDC dc(kSize, kSize);
    LogicalYUp(dc);
    Tamrix t;
    Transform(t);
    // The drawing calls take no size, so it has to be in the object before they run.
    t.m_nMarkHalf = tamrix::MarkHalfSize(c.markSize);
    c.draw(t, dc);
    const Box b = Painted(dc);
    // For a half extent of 3 the box runs from 57 to 63 across and from 97 to 103 down, seven
    // pixels each way with the point in the middle.
    EXPECT_EQ(b.left, 60 - c.half) << c.name;
    EXPECT_EQ(b.right, 60 + c.half) << c.name;
    EXPECT_EQ(b.top, kSize - 60 - c.half) << c.name;
    EXPECT_EQ(b.bottom, kSize - 60 + c.half) << c.name;
  }
}

TEST(TamrixRaster, CharacterMarksSkipTheClosingPointAndHideControlPointsOnRequest) {
  // One contour: start at (40, 40), a cubic through controls at (40, 120) and (120, 120)
  // to the corner (120, 40), closed back on the start.
  QKCharData g;
  FillSmallGlyph(g, {{{40, 40, 12, 0}, {40, 120, 14, 0}, {120, 120, 14, 0}, {120, 40, 13, 0}, {40, 40, 13, 0}}});
  const COLORREF start = RGB(255, 0, 0), corner = RGB(0, 255, 0), control = RGB(0, 0, 255);
  // Counts the pixels of exactly one colour. The three kinds of mark get different colours, so
  // each can be looked for separately.
  auto count = [](const CRasterDC& dc, COLORREF c) {
    int n = 0;
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) n += dc.GetPixel(x, y) == c;
    return n;
  };
  for (int hide : {0, 1}) {
    CRasterDC dc(kSize, kSize);
    LogicalYUp(dc);
    Tamrix t;
    Transform(t);
    t.ShowBeCharMarks(&dc, &g, start, corner, control, 0, 10, 1.0f, 0, hide);
    EXPECT_GT(count(dc, start), 0);
    EXPECT_GT(count(dc, corner), 0);
    // Control marks must be there with hide 0 and gone with hide 1, while the start and corner
    // marks are required in both rounds.
    EXPECT_EQ(count(dc, control) > 0, hide == 0) << "hide " << hide;
    // The start's triangle alone at (40, 40): the closing point adds no square there.
    EXPECT_NE(dc.GetPixel(40 - 3, kSize - 40 - 3), corner);
  }
  // One contour's marks only.
  QKCharData two;
  Sample(two);
  // The same glyph on two rasters: marks for the whole character on one, for contour 0 on the
  // other, which must therefore have fewer painted pixels.
  CRasterDC whole(kSize, kSize), first(kSize, kSize);
  LogicalYUp(whole), LogicalYUp(first);
  Tamrix t;
  Transform(t);
  t.ShowBeCharMarks(&whole, &two, start, corner, control, control, 10, 1.0f, 0, 0);
  t.ShowBeContourMarks(&first, &two, 0, start, corner, control, control, 10, 1.0f, 0, 0, 0);
  EXPECT_GT(Painted(whole).count, Painted(first).count);
  EXPECT_EQ(first.GetPixel(70, kSize - 50), RGB(255, 255, 255)) << "the inner contour has no marks";
}

// One probe for each contour at y = 70, where both have a vertical left edge: x = 20 belongs to
// the outer, x = 50 to the inner. Contour numbers -1 and 2 lie outside the range of two contours
// and must draw nothing.
TEST(TamrixRaster, SelectedContoursAndSingleContoursDrawOnlyTheirOwn) {
  QKCharData g;
  Sample(g);  // the inner contour holds the one selected point
  struct Case {
    const char* name;
    std::function<void(Tamrix&, CDC&)> draw;
    bool outer, inner;
  };
  const Case cases[] = {
      {"selected", [&](Tamrix& t, CDC& dc) { t.DisplayBESelContour(&dc, &g, 1, RGB(0, 0, 0), 0); }, false, true},
      {"contour 0", [&](Tamrix& t, CDC& dc) { t.DisplayBEContour(&dc, &g, 0, 1, 0, RGB(0, 0, 0)); }, true, false},
      {"contour 1", [&](Tamrix& t, CDC& dc) { t.DisplayBEContour(&dc, &g, 1, 1, 0, RGB(0, 0, 0)); }, false, true},
      {"contour 2", [&](Tamrix& t, CDC& dc) { t.DisplayBEContour(&dc, &g, 2, 1, 0, RGB(0, 0, 0)); }, false, false},
      {"contour -1", [&](Tamrix& t, CDC& dc) { t.DisplayBEContour(&dc, &g, -1, 1, 0, RGB(0, 0, 0)); }, false, false},
  };
  for (const Case& c : cases) {
    CRasterDC dc(kSize, kSize);
    LogicalYUp(dc);
    Tamrix t;
    Transform(t);
    c.draw(t, dc);
    EXPECT_EQ(dc.GetPixel(20, kSize - 70) == RGB(0, 0, 0), c.outer) << c.name;
    EXPECT_EQ(dc.GetPixel(50, kSize - 70) == RGB(0, 0, 0), c.inner) << c.name;
  }
}

TEST(TamrixRaster, TheCellCharacterIsCentredInTheCellWidth) {
  QKCharData g;
  Sample(g);  // extent 20..120: 100 wide
  for (float shift : {0.0f, 10.0f}) {
    CRasterDC dc(kSize, kSize);
    LogicalYUp(dc);
    Tamrix_DisplayOrgBeChar(&dc, &g, 1, shift, kSize);
    const Box b = Painted(dc);
    // A glyph 100 wide in a cell of 160 leaves 30 on each side, so its left edge moves from 20 to
    // 30, and to 40 with a shift of 10. The right edge may be one pixel off.
    EXPECT_EQ(b.left, 30 + static_cast<int>(shift));
    EXPECT_NEAR(b.right, 130 + static_cast<int>(shift), 1);
  }
}

// An empty character, an inconsistent one and a null pointer must each be turned down by the
// drawing and mark functions called here, leaving the raster white.
TEST(TamrixRaster, BrokenCharactersDrawNothing) {
  QKCharData empty;
  QKCharData lying;
  Sample(lying);
  lying.m_header[7] = 4;  // fewer points than the contours claim
  // The cast gives the null the same type as the other two; a braced list of mixed types would not
  // compile here.
  for (QKCharData* g : {&empty, &lying, static_cast<QKCharData*>(nullptr)}) {
    CRasterDC dc(kSize, kSize);
    LogicalYUp(dc);
    Tamrix t;
    Transform(t);
    t.DisplayBECharacter(&dc, g, 0, 0);
    t.ShowBeCharMarks(&dc, g, 0, 0, 0, 0, 10, 1.0f, 0, 0);
    t.DisplayBESelContour(&dc, g, 0, 0, 0);
    Tamrix_DisplayOrgBeChar(&dc, g, 0, 0.0f, kSize);
    Tamrix_ShowBeCharMarks(&dc, g, 0, 0, 0, 0, 10, 1.0f, 0);
    EXPECT_EQ(Painted(dc).count, 0);
  }
}
}  // namespace
