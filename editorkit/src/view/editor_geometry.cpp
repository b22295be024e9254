/*
 * Computes the numbers that link window, zoom and glyph coordinates, along with the rotate frame's
 * bounds and the mark styles. For a screen DC, PrepareEditorDC has PrepareDisplay copy the view's
 * scroll position and clip into the display, so it must run again after a scroll. ResetRotateFrame
 * must come before the first ExtendRotateFrame of a new frame.
 */
#include "editor_geometry.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "afx_types.h"
#include "big_scroll_view.h"

namespace editorkit {

void PrepareDisplay(const CBigScrollView& view, DisplayRoutine& display) {
  DisplayParams& t = display.m_live;
  t.drawZoom = t.zoom;
  // The transform's screen units are the units of this DC: the full area less the
  // offset of the window into it.
  t.scrollX = view.m_ptBigOffset.x;
  t.scrollY = view.m_sizeBigTotal.cy + view.m_ptBigOffset.y;
  CRect visible;
  view.GetVisibleRect(visible);
  visible.OffsetRect(-view.m_ptBigOffset.x, -view.m_ptBigOffset.y);
  const int margin = std::max(1, view.m_nLogPerPixel) * 2;
  visible.left -= margin, visible.right += margin;
  visible.top -= margin, visible.bottom += margin;  // y up: top above bottom
  // A visible range of 0 to 100 with margin 30 becomes -30 to 130; the swap then puts the larger
  // value, 130, in top.
  if (visible.top < visible.bottom) std::swap(visible.top, visible.bottom);
  display.m_clip = CClipRegion(visible);
}

void PrepareEditorDC(const CBigScrollView& view, CDC* dc, DisplayRoutine& display) {
  if (dc->IsPrinting()) {
    dc->SetMapMode(MM_ISOTROPIC);
    return;
  }
  PrepareDisplay(view, display);
}

void FirstOrigins(DisplayParams& t, float area, int bodySize, int distance) {
  t.originX = static_cast<int>((area - bodySize) / 2);
  t.originY = static_cast<int>((area - bodySize) / 2 + distance);
  // Keeps area * zoom below 2^31: an area of 30000 gives 71582. The area must be above 1, or the
  // quotient does not fit an int.
  t.maxZoom = static_cast<int>(2147483648.0 / area);
}

int OriginXFor(float area, int bodySize, int lsb) { return static_cast<int>((area - bodySize) / 2 + lsb); }

int ClampedZoom(const DisplayParams& t, int zoom) {
  zoom = std::max(zoom, t.minZoom);
  // A negative maxZoom means no upper limit; otherwise the maximum is applied last and wins over a
  // larger minimum.
  if (t.maxZoom >= 0) zoom = std::min(zoom, t.maxZoom);
  return zoom;
}

int FirstZoom(int zoom, int fittedWidth, int bodySize) {
  const int width = static_cast<int>(static_cast<double>(bodySize) * 1.2);
  return MulDiv(zoom, fittedWidth, width > 0 ? width : 1);
}

ZoomScroll ZoomScrollSizes(float area, int zoom) {
  ZoomScroll s;
  s.total = MulDiv(static_cast<int>(area), zoom, 1000);
  // The whole-number division comes first: area 30000 at zoom 500 gives total 15000 and page 15000
  // / 500 * 10 = 300. A total smaller than the zoom gives page 0.
  s.page = zoom ? (s.total / zoom) * 10 : 0;
  return s;
}

void ResetRotateFrame(float f[8]) {
  // The empty frame is inside out, so the first box given to ExtendRotateFrame replaces all these
  // values.
  f[0] = f[6] = FLT_MAX;   // x of corners 0 and 3
  f[1] = f[3] = FLT_MAX;   // y of corners 0 and 1
  f[2] = f[4] = -FLT_MAX;  // x of corners 1 and 2
  f[5] = f[7] = -FLT_MAX;  // y of corners 2 and 3
}

// Needs x1 <= x2 and y1 <= y2, since the first pair is tested only against the minima and the
// second only against the maxima.
void ExtendRotateFrame(float f[8], float x1, float y1, float x2, float y2) {
  if (x1 < f[0]) f[0] = x1;
  if (x1 < f[6]) f[6] = x1;
  if (x2 > f[2]) f[2] = x2;
  if (x2 > f[4]) f[4] = x2;
  if (y1 < f[1]) f[1] = y1;
  if (y1 < f[3]) f[3] = y1;
  if (y2 > f[5]) f[5] = y2;
  if (y2 > f[7]) f[7] = y2;
}

FitResult FitExtent(float area, float xmin, float ymin, float xmax, float ymax) {
  const float w = xmax - xmin, h = ymax - ymin;
  const float larger = h >= w ? h : w;
  FitResult r;
  // The area grows only when the extent does not fit: a width of 1200 in an area of 1000 gives
  // 1800, leaving 300 on each side.
  r.area = area < larger ? larger * 1.5f : area;
  r.originX = static_cast<int>((r.area - w) / 2 - xmin);
  r.originY = static_cast<int>((r.area - h) / 2 - ymin);
  return r;
}

BOOL ImproverMarkStyle(int code, int& variant, COLORREF& color) {
  static const COLORREF colors[34] = {
      RGB(0, 0, 255),     RGB(0, 0, 255),     RGB(0, 255, 0),     RGB(0, 255, 0),     RGB(128, 128, 0),
      RGB(128, 128, 0),   RGB(128, 64, 0),    RGB(128, 64, 0),    RGB(255, 128, 255), RGB(255, 128, 255),
      RGB(0, 128, 64),    RGB(0, 128, 64),    RGB(0, 0, 160),     RGB(0, 0, 160),     RGB(0, 255, 128),
      RGB(0, 255, 128),   RGB(180, 0, 0),     RGB(180, 0, 0),     RGB(130, 130, 130), RGB(130, 130, 130),
      RGB(255, 128, 0),   RGB(255, 128, 0),   RGB(255, 0, 0),     RGB(128, 0, 128),   RGB(128, 0, 100),
      RGB(128, 0, 100),   RGB(192, 192, 192), RGB(192, 192, 192), RGB(255, 128, 0),   RGB(0, 128, 128),
      RGB(255, 255, 0),   RGB(255, 128, 128), RGB(255, 30, 30),   RGB(255, 30, 30)};
  // The bound matches the 34 colours; a refused code leaves variant and color untouched.
  if (code < 0 || code > 33) return FALSE;
  // Odd codes draw rectangles, and so do the even codes 22, 28 and 30.
  variant = (code % 2 == 1 || code == 22 || code == 28 || code == 30) ? 1 : 0;
  color = colors[code];
  return TRUE;
}

}  // namespace editorkit

CPoint editorkit::ClientToGlyph(const CBigScrollView& view, const DisplayRoutine& display, CPoint client, int bodySize,
                                int distance) {
  const CPoint logical = view.DeviceToLogical(client);
  const int gx = display.PosX(logical.x);
  // With PosY 100, body 15000 and distance 3000, y is 100 + 15000 - 6000 = 9100.
  const double gy = (static_cast<double>(display.PosY(logical.y)) + bodySize) - 2.0 * distance;
  return CPoint(gx, static_cast<int>(gy));
}
