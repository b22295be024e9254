// The splash picture of the editors (381 x 319, of at most 256 colours): a night-blue
// field with an outlined letter and the program's own texts; the bulb of the Tip of the
// Day (bitmap 102, 40 x 53, of the 16 standard colours).
#include <algorithm>
#include <cmath>
#include <vector>

#include "editor_model.h"
#include "qk_editor_dialogs.h"
#include "raster_dc.h"
#include "splash_wnd.h"

namespace {
// A colour of the 6 x 6 x 6 cube (216 colours), ordered-dithered by its place so that
// gradients keep their look.
COLORREF Cube(COLORREF c, int x, int y) {
  static constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  const int threshold = kBayer[y & 3][x & 3] * 51 / 16;
  auto level = [threshold](int v) { return std::min(5, (v + threshold) / 51) * 51; };
  return RGB(level(GetRValue(c)), level(GetGValue(c)), level(GetBValue(c)));
}

// A letter: the outline of an "a"-like bowl with its stem, its points marked
// in the editor's point colours (start red, corner green, curve blue, tangent cyan).
void DrawGlyph(CDC& dc, int ox, int oy, int size) {
  auto P = [&](double x, double y) { return POINT{ox + static_cast<int>(std::lround(x * size)), oy - static_cast<int>(std::lround(y * size))}; };
  std::vector<POINT> bowl;
  for (int i = 0; i <= 48; ++i) {
    const double a = 2 * 3.14159265358979 * i / 48;
    bowl.push_back(P(0.42 + 0.30 * std::cos(a), 0.34 + 0.34 * std::sin(a)));
  }
  std::vector<POINT> inner;
  for (int i = 0; i <= 48; ++i) {
    const double a = 2 * 3.14159265358979 * i / 48;
    inner.push_back(P(0.44 + 0.17 * std::cos(a), 0.34 + 0.22 * std::sin(a)));
  }
  const POINT stem[] = {P(0.66, 0.0), P(0.80, 0.0), P(0.80, 0.74), P(0.66, 0.74), P(0.66, 0.0)};
  CBrush fill(RGB(250, 236, 190));
  CPen outline(PS_SOLID, 2, RGB(20, 20, 60));
  CBrush* oldBrush = dc.SelectObject(&fill);
  CPen* oldPen = dc.SelectObject(&outline);
  dc.Polygon(bowl.data(), static_cast<int>(bowl.size()));
  dc.Polygon(stem, 5);
  CBrush hole(RGB(24, 40, 110));
  dc.SelectObject(&hole);
  dc.Polygon(inner.data(), static_cast<int>(inner.size()));
  dc.SelectObject(oldBrush);
  dc.SelectObject(oldPen);
  struct Mark {
    POINT p;
    COLORREF c;
  };
  const Mark marks[] = {{P(0.66, 0.0), RGB(255, 0, 0)},  {P(0.80, 0.0), RGB(0, 255, 0)},  {P(0.80, 0.74), RGB(0, 255, 0)},
                        {P(0.66, 0.74), RGB(0, 255, 0)}, {P(0.12, 0.34), RGB(0, 0, 255)}, {P(0.42, 0.68), RGB(0, 0, 255)},
                        {P(0.42, 0.0), RGB(0, 255, 255)}, {P(0.27, 0.34), RGB(0, 0, 255)}};
  for (const Mark& m : marks) {
    const RECT r{m.p.x - 3, m.p.y - 3, m.p.x + 4, m.p.y + 4};
    dc.FillSolidRect(&r, m.c);
  }
}
}  // namespace

std::vector<COLORREF> editorkit::PicturePixels(CRasterDC& dc, int w, int h, COLORREF (*reduce)(COLORREF, int, int)) {
  std::vector<COLORREF> px(static_cast<size_t>(w) * static_cast<size_t>(h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) px[static_cast<size_t>(y * w + x)] = reduce(dc.GetPixel(x, y), x, y);
  return px;
}


void editorkit::RegisterSplashPicture() {
  if (const FontModel* model = CurrentModel()) RegisterSplashPicture(model->SplashBitmap(), model->Splash());
}

void editorkit::RegisterSplashPicture(UINT id, const SplashTexts& t) {
  {
    constexpr int w = kSplashWidth, h = kSplashHeight;
    CRasterDC dc(w, h);
    // A night-blue field darkening downwards, a light rule, the letter and the names.
    for (int y = 0; y < h; ++y) {
      const RECT row{0, y, w, y + 1};
      const int t = 150 - y * 110 / h;
      dc.FillSolidRect(&row, RGB(t / 5, t / 3, t));
    }
    const RECT rule{20, 236, w - 20, 238};
    dc.FillSolidRect(&rule, RGB(250, 236, 190));
    // The em square of the letter.
    CPen frame(PS_SOLID, 1, RGB(120, 140, 220));
    CPen* old = dc.SelectObject(&frame);
    const POINT square[] = {{40, 30}, {220, 30}, {220, 210}, {40, 210}, {40, 30}};
    dc.Polyline(square, 5);
    dc.SelectObject(old);
    DrawGlyph(dc, 40, 186, 180);
    dc.SetBkMode(TRANSPARENT);
    CFont big, small;
    big.CreatePointFont(200, "Arial", &dc);
    small.CreatePointFont(90, "Arial", &dc);
    CFont* oldFont = dc.SelectObject(&big);
    dc.SetTextColor(RGB(255, 255, 255));
    RECT name{230, 80, w - 10, 120};
    dc.DrawText(t.name.c_str(), -1, &name, DT_LEFT | DT_SINGLELINE | DT_VCENTER);
    dc.SelectObject(&small);
    dc.SetTextColor(RGB(250, 236, 190));
    RECT what{230, 122, w - 10, 140};
    dc.DrawText(t.what.c_str(), -1, &what, DT_LEFT | DT_SINGLELINE | DT_VCENTER);
    RECT version{230, 142, w - 10, 160};
    dc.DrawText(t.version.c_str(), -1, &version, DT_LEFT | DT_SINGLELINE | DT_VCENTER);
    dc.SetTextColor(RGB(255, 255, 255));
    RECT suite{20, 248, w - 20, 272};
    dc.DrawText(t.suite.c_str(), -1, &suite, DT_CENTER | DT_SINGLELINE | DT_VCENTER);
    RECT legal{20, 276, w - 20, 296};
    dc.DrawText(t.legal.c_str(), -1, &legal, DT_CENTER | DT_SINGLELINE | DT_VCENTER);
    dc.SelectObject(oldFont);
    platform::RegisterBitmap(id, w, h, PicturePixels(dc, w, h, Cube));
  }
}

namespace {
// The 16 colours of the classic palette.
constexpr COLORREF kPalette16[16] = {
    RGB(0, 0, 0),     RGB(128, 0, 0),   RGB(0, 128, 0),   RGB(128, 128, 0),   RGB(0, 0, 128),   RGB(128, 0, 128),
    RGB(0, 128, 128), RGB(192, 192, 192), RGB(128, 128, 128), RGB(255, 0, 0), RGB(0, 255, 0),   RGB(255, 255, 0),
    RGB(0, 0, 255),   RGB(255, 0, 255), RGB(0, 255, 255), RGB(255, 255, 255)};

COLORREF Nearest16(COLORREF c, int, int) {
  int best = 0;
  long bestDistance = -1;
  for (int i = 0; i < 16; ++i) {
    const long dr = GetRValue(c) - GetRValue(kPalette16[i]), dg = GetGValue(c) - GetGValue(kPalette16[i]),
               db = GetBValue(c) - GetBValue(kPalette16[i]);
    const long d = dr * dr + dg * dg + db * db;
    if (bestDistance < 0 || d < bestDistance) bestDistance = d, best = i;
  }
  return kPalette16[best];
}
}  // namespace

void editorkit::RegisterTipBulbPicture() {
  constexpr int w = 40, h = 53;
  CRasterDC dc(w, h);
  // A light bulb: the yellow glass with its shine, the grey screw base, the filament.
  CPen black(PS_SOLID, 1, RGB(0, 0, 0));
  CBrush glass(RGB(255, 255, 0));
  CPen* oldPen = dc.SelectObject(&black);
  CBrush* oldBrush = dc.SelectObject(&glass);
  dc.Ellipse(5, 2, 35, 32);
  const POINT neck[] = {{11, 26}, {29, 26}, {26, 37}, {14, 37}, {11, 26}};
  dc.Polygon(neck, 5);
  CBrush metal(RGB(192, 192, 192));
  dc.SelectObject(&metal);
  for (int i = 0; i < 3; ++i) dc.Rectangle(13, 37 + 4 * i, 27, 42 + 4 * i);
  CBrush dark(RGB(128, 128, 128));
  dc.SelectObject(&dark);
  dc.Ellipse(16, 48, 24, 53);
  const RECT shine{11, 9, 14, 16};
  dc.FillSolidRect(&shine, RGB(255, 255, 255));
  CPen wire(PS_SOLID, 1, RGB(128, 0, 0));
  dc.SelectObject(&wire);
  dc.MoveTo(16, 30);
  dc.LineTo(18, 18);
  dc.LineTo(20, 22);
  dc.LineTo(22, 18);
  dc.LineTo(24, 30);
  dc.SelectObject(oldPen);
  dc.SelectObject(oldBrush);
  platform::RegisterBitmap(IDB_TIP_BULB, w, h, PicturePixels(dc, w, h, Nearest16));
}
