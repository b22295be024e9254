// Feylon's display modes on the recording device (the calls pinned) and on the raster
// device (coverage of a curved glyph beside the grey bitmap of the same outline).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "feylon.h"
#include "grey_bitmap.h"
#include "heptal.h"
#include "raster_dc.h"
#include "small_glyph.h"

namespace {

// Sets the nesting level and colour word of contour k.
void SetContourWords(QKCharData& g, int k, int level, int colorWord) {
  auto* h = static_cast<std::int16_t*>(GlobalLock(g.m_hContours));
  h[6 * k + 3] = static_cast<std::int16_t>(level);
  h[6 * k + 4] = static_cast<std::int16_t>(colorWord);
  GlobalUnlock(g.m_hContours);
}

std::vector<SmallPoint> Square(float x0, float y0, float x1, float y1) {
  return {{x0, y0, 12, 0}, {x1, y0, 13, 0}, {x1, y1, 13, 0}, {x0, y1, 13, 0}, {x0, y0, 13, 0}};
}

// A circle of curve points: start point, curve points every 30 degrees, closing curve point.
std::vector<SmallPoint> Circle(float cx, float cy, float r, bool clockwise = false) {
  std::vector<SmallPoint> c;
  for (int i = 0; i <= 12; ++i) {
    const double a = (clockwise ? -1 : 1) * i * M_PI / 6.0;
    c.push_back({float(cx + r * std::cos(a)), float(cy + r * std::sin(a)), short(i == 0 ? 12 : 14), 0});
  }
  c.back().x = c.front().x;
  c.back().y = c.front().y;
  return c;
}

TEST(FeylonRecord, SquareFilledAndOutlinedInLogicalUnits) {
  QKCharData g;
  FillSmallGlyph(g, {Square(10, 20, 110, 220)});
  CRecordDC dc;
  CBrush* before = dc.GetCurrentBrush();
  Feylon_DisplayCharacter(&dc, &g, kDisplayFilled, RGB(1, 2, 3));
  EXPECT_EQ(dc.Text(),
            "SelectObject(brush rgb(1,2,3))\n"
            "SetPolyFillMode(2)\n"
            "Polygon(10,20 110,20 110,220 10,220 10,20)\n"
            "SetPolyFillMode(1)\n"
            "SelectObject(brush rgb(255,255,255))\n");
  EXPECT_EQ(dc.GetPolyFillMode(), ALTERNATE);
  EXPECT_EQ(dc.GetCurrentBrush(), before) << "the previous brush is selected back";

  // Two contours go to one PolyPolygon call.
  QKCharData two;
  FillSmallGlyph(two, {Square(0, 0, 100, 100), Square(200, 0, 300, 100)});
  dc.ClearCalls();
  Feylon_DisplayCharacter(&dc, &two, kDisplayFilled, 0);
  EXPECT_NE(dc.Text().find("PolyPolygon("), std::string::npos) << dc.Text();

  dc.ClearCalls();
  Feylon_DisplayCharacter(&dc, &g, kDisplayOutline, RGB(1, 2, 3));
  const std::string outlined = dc.Text();
  EXPECT_EQ(outlined.find("PolyPolygon"), std::string::npos) << outlined;
  EXPECT_NE(outlined.find("Polyline(10,20 110,20 110,220 10,220 10,20)"), std::string::npos) << outlined;

  dc.ClearCalls();
  Feylon_DisplayCharacter(&dc, &g, 7, RGB(1, 2, 3));
  EXPECT_EQ(dc.Text().find("Poly"), std::string::npos) << "an unknown mode draws nothing";
}

TEST(FeylonRecord, NestingModePaintsOuterBlackInnerWhiteAndColourTable) {
  QKCharData g;
  FillSmallGlyph(g, {Square(0, 0, 100, 100), Square(20, 20, 80, 80)});
  SetContourWords(g, 1, 1, 0);
  CRecordDC dc;
  Feylon_DisplayCharacter(&dc, &g, kDisplayNesting, 0);
  const std::string t = dc.Text();
  const size_t black = t.find("rgb(0,0,0)"), white = t.find("rgb(255,255,255)");
  ASSERT_NE(black, std::string::npos) << t;
  ASSERT_NE(white, std::string::npos) << t;
  EXPECT_LT(black, white) << "inner contours are painted after the outer ones";
  EXPECT_EQ(t.find("PolyPolygon"), std::string::npos) << t;

  // Colour index 3 takes entry 2 of the table; raster coverage 128 lightens it.
  COLORREF colors[3] = {RGB(9, 9, 9), RGB(8, 8, 8), RGB(0, 100, 200)};
  ColorTable table{3, colors};
  std::vector<BYTE> fixed(256 * 12, 0);
  fixed[12 * 5 + 6] = 128;
  RasterTable raster{0, fixed.data(), nullptr};
  ColorTable* oldTable = pColTable;
  RasterTable* oldRaster = pRasterFile;
  pColTable = &table;
  pRasterFile = &raster;
  SetContourWords(g, 1, 1, (3 << 8) | 5);
  dc.ClearCalls();
  Feylon_DisplayCharacter(&dc, &g, kDisplayNesting, 0);
  pColTable = oldTable;
  pRasterFile = oldRaster;
  // f = 1 - 128/255 (0.498 in single precision): 0 -> 126, 100 -> 177, 200 -> 227.
  EXPECT_NE(dc.Text().find("rgb(126,177,227)"), std::string::npos) << dc.Text();
}

TEST(FeylonRecord, ContoursNotDrawnInModesZeroAndOne) {
  QKCharData g;
  // A one-point contour and a contour whose level equals the contour count.
  FillSmallGlyph(g, {Square(0, 0, 100, 100), {{500, 500, 12, 0}}, Square(200, 0, 300, 100)});
  SetContourWords(g, 2, 3, 0);
  CRecordDC dc;
  Feylon_DisplayCharacter(&dc, &g, kDisplayOutline, 0);
  int polylines = 0;
  for (const auto& c : dc.Calls()) polylines += c.rfind("Polyline(", 0) == 0;
  EXPECT_EQ(polylines, 1) << dc.Text();
}

TEST(FeylonCurve, QuarterArcSubdivision) {
  // A 90 degree arc gives n = 62: 61 intermediate points and the end point.
  DisplayParameter dp{};
  Feylon_InitDisplayParameter(&dp);
  dp.xFactor = dp.yFactor = 1.0f;
  QKCharData g;
  FillSmallGlyph(g, {Circle(0, 0, 1000)});
  Feylon_CreateXYContourCoord(&g, 0, 12, 0, 12, &dp);
  EXPECT_EQ(dp.nContours, 1);
  // A full periodic circle: about 251 points a turn, drawn close to the circle.
  EXPECT_GT(dp.nPoints, 200);
  EXPECT_LT(dp.nPoints, 300);
  const auto* p = static_cast<const std::int32_t*>(GlobalLock(dp.hPoints));
  for (int i = 0; i < dp.nPoints; ++i) {
    const double r = std::hypot(p[2 * i], p[2 * i + 1]);
    EXPECT_NEAR(r, 1000.0, 6.0) << "point " << i;
  }
  GlobalUnlock(dp.hPoints);
  Feylon_FreeDisplayParameter(&dp);
}

TEST(FeylonCurve, VektocShortChord) {
  float x1 = 0, y1 = 0, x2 = 0.05f, y2 = 0, l, c, s;
  Feylon_vektoc(&x1, &y1, &x2, &y2, &l, &c, &s);
  EXPECT_EQ(l, 0.0f);
  EXPECT_EQ(c, 1.0f);
  EXPECT_EQ(s, 0.0f);
  x2 = 3;
  y2 = 4;
  Feylon_vektoc(&x1, &y1, &x2, &y2, &l, &c, &s);
  EXPECT_FLOAT_EQ(l, 5.0f);
  EXPECT_FLOAT_EQ(c, 0.6f);
}

TEST(FeylonRecord, OrgCharShiftedIntoCell) {
  QKCharData g;
  FillSmallGlyph(g, {Square(100, 0, 900, 500)});
  CRecordDC dc;
  Feylon_DisplayOrgQKChar(&dc, &g, kDisplayOutline, 0, 2000);
  EXPECT_NE(dc.Text().find("Polyline(700,0 1500,0 1500,500 700,500 700,0)"), std::string::npos) << dc.Text();
}

TEST(FeylonRaster, RopDrawnTwiceRestoresTheImage) {
  QKCharData g;
  FillSmallGlyph(g, {Circle(100, 100, 60)});
  CRasterDC dc(200, 200);
  dc.SetPixel(100, 100, RGB(10, 200, 30));
  auto snapshot = [&dc] {
    std::vector<COLORREF> v;
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 200; ++x) v.push_back(dc.GetPixel(x, y));
    return v;
  };
  const auto before = snapshot();
  Feylon_DisplayCharacterROP(&dc, &g, kDisplayFilled, RGB(200, 0, 0));
  EXPECT_NE(snapshot(), before);
  Feylon_DisplayCharacterROP(&dc, &g, kDisplayFilled, RGB(200, 0, 0));
  EXPECT_EQ(snapshot(), before);
  EXPECT_EQ(dc.GetROP2(), R2_COPYPEN);
}

// Draws the glyph (font units, y up) filled on a raster of width x height pixels at
// `units` font units a pixel, through the transformed build or the logical build.
int BlackPixels(QKCharData& g, int width, int height, int units, bool transformed, int mode, CRasterDC** keep = nullptr) {
  auto* dc = new CRasterDC(width, height);
  // The fill alone: the outline pen is the caller's, here none.
  static CPen none(PS_NULL, 0, 0);
  if (mode != kDisplayOutline) dc->SelectObject(&none);
  if (transformed) {
    // MM_TEXT device, y down: screen = glyph * zoom / 1000 - scroll.
    dc->SetMapMode(MM_ANISOTROPIC);
    dc->SetWindowExt(1, 1);
    dc->SetViewportExt(1, -1);
    dc->SetViewportOrg(0, height);
    Feylon f;
    f.m_live.drawZoom = 1000 / units;
    f.m_live.zoom = f.m_live.drawZoom;
    f.DisplayQKCharacter(dc, &g, mode, RGB(0, 0, 0));
  } else {
    dc->SetMapMode(MM_ANISOTROPIC);
    dc->SetWindowExt(units, units);
    dc->SetViewportExt(1, -1);
    dc->SetViewportOrg(0, height);
    Feylon_DisplayCharacter(dc, &g, mode, RGB(0, 0, 0));
  }
  int n = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) n += dc->GetPixel(x, y) == RGB(0, 0, 0);
  if (keep)
    *keep = dc;
  else
    delete dc;
  return n;
}

// Grey coverage of the same outline (14999-unit em, perEm pixels an em), in pixels.
double GreyCoverage(QKCharData& g, int perEm) {
  const int n = g.PointCount();
  std::vector<short> kinds(n);
  std::vector<float> x(n), y(n);
  std::memcpy(kinds.data(), GlobalLock(g.m_hKinds), 2 * n);
  std::memcpy(x.data(), GlobalLock(g.m_hX), 4 * n);
  std::memcpy(y.data(), GlobalLock(g.m_hY), 4 * n);
  GlobalUnlock(g.m_hKinds);
  GlobalUnlock(g.m_hX);
  GlobalUnlock(g.m_hY);
  const size_t room = n + 4;
  std::vector<float> header(17, 0), pc(room), ps(room), pg(room), pc0(room), ps0(room), pds(room), sx(room), sy(room);
  std::vector<std::int16_t> area(2 + 6 * room), crossings(100000), parity(15002);
  std::vector<std::int32_t> index(15002);
  header[7] = float(n);
  int width = perEm, height = perEm + 4, baseline = 3, nn = n;
  std::vector<std::uint8_t> pixels(size_t(15008 / 4) * height + 16), bits(size_t(15008) * 4 * height / 8 + 16);
  std::uint8_t r[16], gg[16], b[16];
  OutlineToGreyBitmap(header.data(), area.data(), nn, kinds.data(), x.data(), y.data(), nullptr, width, height,
                      pixels.data(), pc.data(), ps.data(), pg.data(), pc0.data(), ps0.data(), pds.data(), bits.data(),
                      crossings.data(), parity.data(), index.data(), sx.data(), sy.data(), r, gg, b, baseline, nullptr);
  double sum = 0;
  for (int i = 0; i < width * height; ++i) sum += pixels[i] / 15.0;
  return sum;
}

TEST(FeylonRaster, FilledCircleCoverageMatchesGreyBitmap) {
  // A ring: outer circle and a clockwise inner circle at level 1 (a hole by winding).
  QKCharData g;
  FillSmallGlyph(g, {Circle(7500, 7000, 6000), Circle(7500, 7000, 3000, true)});
  SetContourWords(g, 1, 1, 0);
  const int perEm = 150, units = 100;  // 14999 / 150: 100 units a pixel
  const double grey = GreyCoverage(g, perEm);
  const double exact = M_PI * (6000.0 * 6000.0 - 3000.0 * 3000.0) / (units * units);
  EXPECT_NEAR(grey, exact, exact * 0.02);
  for (bool transformed : {false, true}) {
    const int ours = BlackPixels(g, 160, 160, units, transformed, kDisplayFilled);
    EXPECT_NEAR(ours, grey, grey * 0.02) << (transformed ? "transformed" : "logical");
  }
  // Nesting mode: the hole is painted white over the black disc: same coverage.
  const int nested = BlackPixels(g, 160, 160, units, false, kDisplayNesting);
  EXPECT_NEAR(nested, grey, grey * 0.03);
  // Outlines only: a thin ring of pixels along both circles.
  const int outline = BlackPixels(g, 160, 160, units, false, kDisplayOutline);
  const double perimeter = 2 * M_PI * (60 + 30);
  EXPECT_NEAR(outline, perimeter, perimeter * 0.25);
}

}  // namespace

namespace {
TEST(FeylonRecord, SelectedSectionOnlyAroundTheSelectedCurvePoint) {
  QKCharData g;
  FillSmallGlyph(g, {{{0, 0, 12, 0}, {100, 0, 13, 0}, {150, 50, 14, 1}, {100, 100, 13, 0}, {0, 100, 13, 0},
                      {0, 0, 13, 0}}});
  Feylon f;
  f.m_live.drawZoom = f.m_live.zoom = 1000;
  CRecordDC dc;
  f.DisplayQKSelContour(&dc, &g, kDisplayOutline, RGB(255, 0, 0), 0);
  std::vector<std::string> lines;
  for (const auto& c : dc.Calls())
    if (c.rfind("Polyline(", 0) == 0) lines.push_back(c);
  ASSERT_EQ(lines.size(), 1u) << dc.Text();
  EXPECT_EQ(lines[0].rfind("Polyline(100,0 ", 0), 0u) << lines[0];

  // With the whole-contour flag the full contour is drawn.
  dc.ClearCalls();
  f.DisplayQKSelContour(&dc, &g, kDisplayOutline, RGB(255, 0, 0), 1);
  EXPECT_NE(dc.Text().find("Polyline(0,0 100,0"), std::string::npos) << dc.Text();
}
}  // namespace
