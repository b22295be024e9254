#include "mouse_frame.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "afx_input.h"
#include "corvex_point_edits.h"
#include "display_routine.h"
#include "editor_frames.h"
#include "heptal.h"
#include "raster_dc.h"

namespace editorkit {

EventDC::EventDC(CView* view) : m_view(view) {
  m_dc = view->m_hWnd ? view->GetDC() : nullptr;
  if (!m_dc) {
    m_own = std::make_unique<CScreenDC>(MM_TEXT);
    m_dc = m_own.get();
  }
  view->OnPrepareDC(m_dc);
}

EventDC::~EventDC() {
  if (!m_own && m_dc) m_view->ReleaseDC(m_dc);
}

bool KeyInKeyboardState(int vk) {
  BYTE keys[256];
  return vk >= 0 && vk < 256 && GetKeyboardState(keys) && (keys[vk] & 0x80) != 0;
}

Modifiers ReadModifiers(UINT flags) {
  Modifiers m;
  m.ctrl = (flags & MK_CONTROL) != 0;
  m.shift = (flags & MK_SHIFT) != 0;
  m.alt = GetKeyState(VK_MENU) < 0;
  return m;
}

PickTolerance PickToleranceFor(DisplayRoutine& display, CDC* dc, float radius) {
  PickTolerance t;
  t.pixels = static_cast<int>(radius);
  t.units = display.GetScreenPixelToLog(dc, t.pixels);
  return t;
}

void ShowStatusPane(CEditorMainFrame* main, const char* text) {
  if (!main || !main->m_wndStatusBar.m_hWnd) return;
  CStatusBar& bar = main->m_wndStatusBar;
  CRasterDC measure(1, 1);
  if (CFont* font = reinterpret_cast<CFont*>(bar.SendMessage(WM_GETFONT))) measure.SelectObject(font);
  const CSize extent = measure.GetTextExtent(text, static_cast<int>(std::strlen(text)));
  UINT id = 0, style = 0;
  int width = 0;
  bar.GetPaneInfo(1, id, style, width);
  bar.SetPaneInfo(1, id, style, extent.cx);
  bar.SetPaneText(1, text);
  bar.SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
  bar.UpdateWindow();
}

std::string PositionReadout(long x, long y) {
  char text[64];
  std::snprintf(text, sizeof text, "X = %ld Y = %ld ", x, y);
  return text;
}

std::string PointTipText(int contour, int point, float x, float y) {
  char text[96];
  std::snprintf(text, sizeof text, "C=%3d P=%4d x=%6.1f,y=%6.1f", contour, point, static_cast<double>(x),
                static_cast<double>(y));
  return text;
}

bool IsArrowKey(UINT key) { return key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN; }

bool ArrowNudge(UINT key, int step, int& dx, int& dy) {
  dx = dy = 0;
  if (!IsArrowKey(key)) return false;
  if (GetKeyState(VK_SHIFT) < 0) step *= GetKeyState(VK_TAB) < 0 ? 50 : 10;
  dx = key == VK_LEFT ? -step : key == VK_RIGHT ? step : 0;
  dy = key == VK_UP ? step : key == VK_DOWN ? -step : 0;
  return true;
}

bool ZoomAboutPoint(CBigScrollView& view, DisplayParams& t, const std::function<void(int)>& setZoom, CPoint logical,
                    float factor, bool out) {
  const int z0 = t.zoom > 0 ? t.zoom : 1;
  const CPoint q(MulDiv(logical.x, 1000, z0), MulDiv(logical.y, 1000, z0));
  const double wanted = out ? z0 / static_cast<double>(factor) : z0 * static_cast<double>(factor);
  setZoom(static_cast<int>(std::min(wanted, 2147483647.0)));
  if (t.zoom == z0) return false;
  view.CenterOnPoint(MulDiv(q.x, t.zoom, 1000), MulDiv(q.y, t.zoom, 1000));
  view.Invalidate(TRUE);
  return true;
}

CPoint NearestClientPixel(CPoint p, const std::function<CPoint(CPoint)>& toGlyph, float x, float y) {
  CPoint best(p);
  double bestError = 1e300;
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx) {
      const CPoint q(p.x + dx, p.y + dy);
      const CPoint c = toGlyph(q);
      const double e = std::fabs(c.x - x) + std::fabs(c.y - y);
      if (e < bestError) bestError = e, best = q;
    }
  return best;
}

short KindAt(const QKCharData& glyph, int i) {
  if (i < 0 || i >= glyph.PointCount() || !glyph.m_hKinds) return 0;
  if (static_cast<size_t>(i) >= GlobalSize(glyph.m_hKinds) / 2) return 0;
  HandleClass k(glyph.m_hKinds, 1);
  const auto* kinds = static_cast<const short*>(k.Lock());
  return kinds ? kinds[i] : 0;
}

void PointAt(const QKCharData& glyph, int i, float& x, float& y) {
  x = y = 0;
  if (i < 0 || i >= glyph.PointCount() || !glyph.m_hX || !glyph.m_hY) return;
  if (static_cast<size_t>(i) >= GlobalSize(glyph.m_hX) / 4 || static_cast<size_t>(i) >= GlobalSize(glyph.m_hY) / 4) return;
  HandleClass hx(glyph.m_hX, 1), hy(glyph.m_hY, 1);
  const auto* xs = static_cast<const float*>(hx.Lock());
  const auto* ys = static_cast<const float*>(hy.Lock());
  if (xs && ys) x = xs[i], y = ys[i];
}

void SetPointCoordinate(QKCharData& glyph, int i, bool onX, float value) {
  if (i < 0 || i >= glyph.PointCount()) return;
  float x = 0, y = 0;
  short kind = 0;
  Corvex_GetQKPoint(&glyph, &x, &y, &kind, i);
  (onX ? x : y) = value;
  Corvex_SetQKPoint(&glyph, &x, &y, &kind, i);
}

}  // namespace editorkit
