// The pictures of the start-up windows: the splash picture (the editors' shared one) and
// the bulb of the Tip of the Day (bitmap 102, 40 x 53, of the 16 standard colours), drawn
// once when the resources are registered.
#include <algorithm>
#include <cmath>
#include <vector>

#include "qk_editor_dialogs.h"
#include "raster_dc.h"
#include "velmora.h"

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

void velmora::RegisterStartupPictures() {
  // Drawn once a process.
  static bool registered = false;
  if (registered) return;
  registered = true;
  editorkit::RegisterSplashPicture();
  {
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
    platform::RegisterBitmap(IDB_TIP_BULB, w, h, editorkit::PicturePixels(dc, w, h, Nearest16));
  }
}
