// Device-context state, mapping modes and the recording device.
#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <map>

#include "afx_gdi.h"

namespace {

// (v - from) * num / den + to, rounded half away from zero, in 64 bits.
LONG MapCoord(LONG v, LONG from, LONG num, LONG den, LONG to) {
  // A zero extent divides by 1 instead of trapping.
  if (den == 0) den = 1;
  const std::int64_t p = static_cast<std::int64_t>(v - static_cast<std::int64_t>(from)) * num;
  std::int64_t q = p / den;
  const std::int64_t r = p % den;
  const std::int64_t ar = r < 0 ? -r : r;
  const std::int64_t ad = den < 0 ? -static_cast<std::int64_t>(den) : den;
  // Division truncates toward zero, so half or more of the divisor moves q one step outward. The
  // direction comes from the operands because q may be 0 and carry no sign: 5/2 gives 3 and -5/2
  // gives -3.
  if (2 * ar >= ad && r != 0) q += ((p < 0) != (den < 0)) ? -1 : 1;
  q += to;
  // Results outside the 32-bit range stick at its ends instead of wrapping to the opposite side.
  if (q > INT32_MAX) q = INT32_MAX;
  if (q < INT32_MIN) q = INT32_MIN;
  return static_cast<LONG>(q);
}

std::string Rgb(COLORREF c) {
  char b[32];
  std::snprintf(b, sizeof b, "rgb(%d,%d,%d)", GetRValue(c), GetGValue(c), GetBValue(c));
  return b;
}

struct StockObjects {
  CBrush white, ltgray, gray, dkgray, black, null;
  CPen whitePen, blackPen, nullPen;
  CFont system;
  StockObjects() {
    white.CreateSolidBrush(RGB(255, 255, 255));
    ltgray.CreateSolidBrush(RGB(192, 192, 192));
    gray.CreateSolidBrush(RGB(128, 128, 128));
    dkgray.CreateSolidBrush(RGB(64, 64, 64));
    black.CreateSolidBrush(RGB(0, 0, 0));
    null.CreateHollowBrush();
    whitePen.CreatePen(PS_SOLID, 0, RGB(255, 255, 255));
    blackPen.CreatePen(PS_SOLID, 0, RGB(0, 0, 0));
    nullPen.CreatePen(PS_NULL, 0, 0);
    LOGFONT lf{};
    lf.lfHeight = 16;
    lf.lfWeight = FW_NORMAL;
    std::strcpy(lf.lfFaceName, "Arial");
    system.CreateFontIndirect(&lf);
  }
};
StockObjects& Stock() {
  // Built on first use, so a context constructed during static initialisation still finds finished
  // objects. The set is shared by the contexts that select from it.
  static StockObjects stock;
  return stock;
}

}  // namespace

// Returns a pointer to a shared object that stays owned here, so callers must not delete it. An
// unknown index gives null, which SelectObject(CGdiObject*) accepts and ignores.
CGdiObject* GetStockObject(int index) {
  StockObjects& s = Stock();
  switch (index) {
    case WHITE_BRUSH: return &s.white;
    case LTGRAY_BRUSH: return &s.ltgray;
    case GRAY_BRUSH: return &s.gray;
    case DKGRAY_BRUSH: return &s.dkgray;
    case BLACK_BRUSH: return &s.black;
    case NULL_BRUSH: return &s.null;
    case WHITE_PEN: return &s.whitePen;
    case BLACK_PEN: return &s.blackPen;
    case NULL_PEN: return &s.nullPen;
    case SYSTEM_FONT: return &s.system;
    default: return nullptr;
  }
}

BOOL CFont::CreateFontIndirect(const LOGFONT* lf) {
  if (!lf) return FALSE;
  m_lf = *lf;
  // The copied name may fill the whole array, so the terminator is forced.
  m_lf.lfFaceName[LF_FACESIZE - 1] = 0;
  m_created = true;
  return TRUE;
}

BOOL CFont::CreatePointFont(int pointTenths, const char* face, CDC* dc) {
  LOGFONT lf{};
  const int dpi = dc ? dc->GetDeviceCaps(LOGPIXELSY) : 96;
  // The size is in tenths of a point, and an inch has 720 of them: 120 (12 points) at 96 dpi gives
  // 120 * 96 / 720 = 16 pixels.
  int h = MulDiv(pointTenths, dpi, 720);
  if (dc) {
    // Device pixels to logical units of the context.
    POINT p[2] = {{0, 0}, {0, h}};
    // Converting two points and subtracting them cancels the window and viewport origins, leaving
    // a pure height. The absolute value below covers mappings where y runs upward.
    dc->DPtoLP(p, 2);
    h = std::abs(p[1].y - p[0].y);
  }
  // A negative height asks for the em height rather than the cell height, as FontPixelHeight
  // interprets it.
  lf.lfHeight = -h;
  lf.lfWeight = FW_NORMAL;
  std::snprintf(lf.lfFaceName, LF_FACESIZE, "%s", face ? face : "");
  return CreateFontIndirect(&lf);
}

// Sizes and resolutions that are not positive fall back to 1 pixel and 96 dpi, because
// GetDeviceCaps and FixIsotropic divide by these values.
CDC::CDC(int widthPx, int heightPx, int dpiX, int dpiY, bool printing)
    : m_width(widthPx > 0 ? widthPx : 1),
      m_height(heightPx > 0 ? heightPx : 1),
      m_dpiX(dpiX > 0 ? dpiX : 96),
      m_dpiY(dpiY > 0 ? dpiY : 96),
      m_printing(printing) {
  StockObjects& s = Stock();
  // Each selected object is held twice: the pointer is what SelectObject hands back later, and the
  // copy is what drawing reads. Changing a pen after selecting it therefore has no effect until it
  // is selected again.
  m_state.penObject = &s.blackPen;
  m_state.pen = s.blackPen;
  m_state.brushObject = &s.white;
  m_state.brush = s.white;
  m_state.fontObject = &s.system;
  m_state.font = s.system;
}

void CDC::Note(const char* format, ...) {
  // Arguments are evaluated before this test, so callers with costly ones, such as PointList,
  // check m_recording themselves first.
  if (!m_recording) return;
  // The whole call, however long its point list.
  va_list ap, again;
  va_start(ap, format);
  // One pass measures and one writes, and each uses up its own va_list.
  va_copy(again, ap);
  const int n = std::vsnprintf(nullptr, 0, format, ap);
  va_end(ap);
  std::string line(n > 0 ? static_cast<std::size_t>(n) : 0, '\0');
  // The extra byte is the terminator, which lands on the null that std::string already keeps after
  // its last character.
  if (n > 0) std::vsnprintf(line.data(), line.size() + 1, format, again);
  va_end(again);
  m_log.push_back(std::move(line));
}

int CDC::GetDeviceCaps(int index) const {
  switch (index) {
    case HORZRES: return m_width;
    case VERTRES: return m_height;
    // Millimetres from pixels, at 25.4 mm to the inch: 960 pixels at 96 dpi are 254 mm.
    case HORZSIZE: return static_cast<int>(std::lround(m_width * 25.4 / m_dpiX));
    case VERTSIZE: return static_cast<int>(std::lround(m_height * 25.4 / m_dpiY));
    case LOGPIXELSX: return m_dpiX;
    case LOGPIXELSY: return m_dpiY;
    case BITSPIXEL: return 32;
    default: return 0;
  }
}

// ---------------------------------------------------------------- mapping

int CDC::SetMapMode(int mode) {
  const int old = m_state.mapMode;
  Note("SetMapMode(%d)", mode);
  const int hs = GetDeviceCaps(HORZSIZE), vs = GetDeviceCaps(VERTSIZE);
  switch (mode) {
    case MM_TEXT:
      m_state.winExt = {1, 1};
      m_state.vpExt = {1, 1};
      break;
    case MM_LOMETRIC:
    case MM_ISOTROPIC:
      // One logical unit is a tenth of a millimetre, and the negative viewport height makes y grow
      // upward. With 960 pixels over 254 mm, x = 100 maps to 100 * 960 / 2540, rounded to 38
      // pixels. MM_ISOTROPIC merely starts from these extents and may change them later.
      m_state.winExt = {hs * 10, vs * 10};
      m_state.vpExt = {m_width, -m_height};
      break;
    case MM_HIMETRIC:
      m_state.winExt = {hs * 100, vs * 100};
      m_state.vpExt = {m_width, -m_height};
      break;
    case MM_ANISOTROPIC:
      break;  // keeps the extents in force
    default:
      return 0;
  }
  m_state.mapMode = mode;
  return old;
}

void CDC::FixIsotropic() {
  // Shrink the viewport extent of one axis so that a logical unit has the same
  // physical length in x and in y; the signs of the extents stay.
  SIZE& vp = m_state.vpExt;
  const SIZE& w = m_state.winExt;
  // The extents are divisors below, and a zero viewport extent has no scale to correct.
  if (w.cx == 0 || w.cy == 0 || vp.cx == 0 || vp.cy == 0) return;
  // Physical length of one logical unit along x, in millimetres; ydim is the same for y.
  const double xdim = std::fabs(double(vp.cx) * GetDeviceCaps(HORZSIZE) / (double(m_width) * w.cx));
  const double ydim = std::fabs(double(vp.cy) * GetDeviceCaps(VERTSIZE) / (double(m_height) * w.cy));
  if (xdim > ydim) {
    const LONG sign = vp.cx >= 0 ? 1 : -1;
    // With square pixels, a 100x100 window and a 200x100 viewport, xdim is twice ydim, so the
    // viewport width drops to 100 and both axes agree.
    vp.cx = static_cast<LONG>(std::floor(vp.cx * ydim / xdim + 0.5));
    // Rounding down to 0 would lose the axis and its direction, so at least one pixel of the same
    // sign is kept.
    if (vp.cx == 0) vp.cx = sign;
  } else if (ydim > xdim) {
    const LONG sign = vp.cy >= 0 ? 1 : -1;
    vp.cy = static_cast<LONG>(std::floor(vp.cy * xdim / ydim + 0.5));
    if (vp.cy == 0) vp.cy = sign;
  }
}

CSize CDC::SetWindowExt(int cx, int cy) {
  const CSize old(m_state.winExt);
  Note("SetWindowExt(%d,%d)", cx, cy);
  // The other modes have fixed scales, so the request is recorded and otherwise ignored. The
  // return value is the old extent either way, so it does not tell whether the change took place.
  if (m_state.mapMode != MM_ISOTROPIC && m_state.mapMode != MM_ANISOTROPIC) return old;
  if (cx == 0 || cy == 0) return old;
  m_state.winExt = {cx, cy};
  if (m_state.mapMode == MM_ISOTROPIC) FixIsotropic();
  return old;
}

CSize CDC::SetViewportExt(int cx, int cy) {
  const CSize old(m_state.vpExt);
  Note("SetViewportExt(%d,%d)", cx, cy);
  if (m_state.mapMode != MM_ISOTROPIC && m_state.mapMode != MM_ANISOTROPIC) return old;
  if (cx == 0 || cy == 0) return old;
  m_state.vpExt = {cx, cy};
  // The viewport is shrunk to fit the window extent in force now, so under MM_ISOTROPIC the window
  // extent should be set first. With square pixels and an old 100x100 window, a 200x100 viewport
  // becomes 100x100; a later 200x100 window then cuts it to 100x50, where the other order keeps
  // 200x100.
  if (m_state.mapMode == MM_ISOTROPIC) FixIsotropic();
  return old;
}

CPoint CDC::SetWindowOrg(int x, int y) {
  const CPoint old(m_state.winOrg);
  Note("SetWindowOrg(%d,%d)", x, y);
  m_state.winOrg = {x, y};
  return old;
}

CPoint CDC::SetViewportOrg(int x, int y) {
  const CPoint old(m_state.vpOrg);
  Note("SetViewportOrg(%d,%d)", x, y);
  m_state.vpOrg = {x, y};
  return old;
}

POINT CDC::ToDevice(int x, int y) const {
  const State& s = m_state;
  // Subtracts the window origin, scales by viewport over window extent and adds the viewport
  // origin. The device scale comes last, so it magnifies the viewport origin as well.
  POINT p{MapCoord(x, s.winOrg.x, s.vpExt.cx, s.winExt.cx, s.vpOrg.x),
          MapCoord(y, s.winOrg.y, s.vpExt.cy, s.winExt.cy, s.vpOrg.y)};
  if (m_deviceScale != 1.0) {
    p.x = static_cast<LONG>(std::floor(p.x * m_deviceScale + 0.5));
    p.y = static_cast<LONG>(std::floor(p.y * m_deviceScale + 0.5));
  }
  return p;
}

void CDC::LPtoDP(POINT* points, int count) const {
  for (int i = 0; i < count; ++i) points[i] = ToDevice(points[i].x, points[i].y);
}

void CDC::LPtoDP(RECT* rect) const {
  // Only two opposite corners are mapped, so if an axis is flipped the result has top below bottom
  // or left beyond right. Callers that need an ordered rectangle normalise it afterwards.
  POINT p[2] = {{rect->left, rect->top}, {rect->right, rect->bottom}};
  LPtoDP(p, 2);
  *rect = RECT{p[0].x, p[0].y, p[1].x, p[1].y};
}

void CDC::DPtoLP(POINT* points, int count) const {
  const State& s = m_state;
  for (int i = 0; i < count; ++i) {
    // Undoes ToDevice in reverse order: first the device scale, then the mapping with origins and
    // extents swapped. Both directions round, so a round trip need not return the exact starting
    // point.
    if (m_deviceScale != 1.0) {
      points[i].x = static_cast<LONG>(std::floor(points[i].x / m_deviceScale + 0.5));
      points[i].y = static_cast<LONG>(std::floor(points[i].y / m_deviceScale + 0.5));
    }
    points[i] = POINT{MapCoord(points[i].x, s.vpOrg.x, s.winExt.cx, s.vpExt.cx, s.winOrg.x),
                      MapCoord(points[i].y, s.vpOrg.y, s.winExt.cy, s.vpExt.cy, s.winOrg.y)};
  }
}

void CDC::DPtoLP(RECT* rect) const {
  POINT p[2] = {{rect->left, rect->top}, {rect->right, rect->bottom}};
  DPtoLP(p, 2);
  *rect = RECT{p[0].x, p[0].y, p[1].x, p[1].y};
}

// ---------------------------------------------------------------- attributes

int CDC::SetROP2(int mode) {
  const int old = m_state.rop2;
  Note("SetROP2(%d)", mode);
  // A mode outside the range leaves the current one in force; the return value is the previous
  // mode in both cases.
  if (mode >= R2_BLACK && mode <= R2_WHITE) m_state.rop2 = mode;
  return old;
}

int CDC::SetBkMode(int mode) {
  const int old = m_state.bkMode;
  Note("SetBkMode(%d)", mode);
  if (mode == TRANSPARENT || mode == OPAQUE) m_state.bkMode = mode;
  return old;
}

COLORREF CDC::SetBkColor(COLORREF c) {
  const COLORREF old = m_state.bkColor;
  Note("SetBkColor(%s)", Rgb(c).c_str());
  // Keeps the three colour bytes and drops the high byte.
  m_state.bkColor = c & 0xFFFFFF;
  return old;
}

COLORREF CDC::SetTextColor(COLORREF c) {
  const COLORREF old = m_state.textColor;
  Note("SetTextColor(%s)", Rgb(c).c_str());
  m_state.textColor = c & 0xFFFFFF;
  return old;
}

int CDC::SetPolyFillMode(int mode) {
  const int old = m_state.fillMode;
  Note("SetPolyFillMode(%d)", mode);
  if (mode == ALTERNATE || mode == WINDING) m_state.fillMode = mode;
  return old;
}

UINT CDC::SetTextAlign(UINT flags) {
  const UINT old = m_state.textAlign;
  Note("SetTextAlign(%u)", flags);
  m_state.textAlign = flags;
  return old;
}

CPen* CDC::SelectObject(CPen* pen) {
  CPen* old = m_state.penObject;
  // Null changes nothing and returns null, so the result of a failed selection can itself be
  // passed back harmlessly.
  if (!pen) return nullptr;
  Note("SelectObject(pen %d %d %s)", pen->m_style, pen->m_width, Rgb(pen->m_color).c_str());
  m_state.penObject = pen;
  m_state.pen = *pen;
  DevResetStyle();
  return old;
}

CBrush* CDC::SelectObject(CBrush* brush) {
  CBrush* old = m_state.brushObject;
  if (!brush) return nullptr;
  if (brush->m_style == BS_NULL) Note("SelectObject(brush null)");
  else Note("SelectObject(brush %s)", Rgb(brush->m_color).c_str());
  m_state.brushObject = brush;
  m_state.brush = *brush;
  return old;
}

CFont* CDC::SelectObject(CFont* font) {
  CFont* old = m_state.fontObject;
  if (!font) return nullptr;
  Note("SelectObject(font \"%s\" %d)", font->m_lf.lfFaceName, static_cast<int>(font->m_lf.lfHeight));
  m_state.fontObject = font;
  m_state.font = *font;
  return old;
}

// A memory context starts as one pixel at 96 dpi. The m_memory flag is what lets SelectObject
// accept a bitmap.
CDC::CDC() : CDC(1, 1, 96, 96, false) { m_memory = true; }

BOOL CDC::CreateCompatibleDC(CDC* dc) {
  // Only the resolution is taken over; the size, mapping and selected objects are not. With no
  // source context the present resolution stays.
  if (dc) {
    m_dpiX = dc->m_dpiX;
    m_dpiY = dc->m_dpiY;
  }
  m_memory = true;
  return TRUE;
}

CBitmap* CDC::SelectObject(CBitmap* bitmap) {
  CBitmap* old = m_bitmapObject;
  if (!bitmap || !m_memory) return nullptr;
  Note("SelectObject(bitmap %dx%d)", bitmap->Width(), bitmap->Height());
  // Only the address is kept, and BitBlt reads through it, so the bitmap must outlive its
  // selection. It lives outside m_state, so SaveDC and RestoreDC do not affect it.
  m_bitmapObject = bitmap;
  // The first selection has no predecessor and returns the new bitmap, so that null always means
  // failure.
  return old ? old : bitmap;
}

BOOL CDC::BitBlt(int x, int y, int width, int height, CDC* source, int xSrc, int ySrc, DWORD rop) {
  Note("BitBlt(%d,%d,%d,%d,%d,%d,%lx)", x, y, width, height, xSrc, ySrc, static_cast<unsigned long>(rop));
  if (!source || !source->m_bitmapObject || rop != SRCCOPY) return FALSE;
  const POINT a = ToDevice(x, y), b = ToDevice(x + width, y + height);
  // Sorting the mapped corners gives a proper rectangle even when the mapping flips an axis or a
  // size is negative. The source position is passed on unmapped, in bitmap pixels.
  RECT to{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
  if (to.right <= to.left || to.bottom <= to.top) return TRUE;
  DevBitBlt(to, *source->m_bitmapObject, xSrc, ySrc);
  return TRUE;
}

BOOL CDC::PatBlt(int x, int y, int width, int height, DWORD rop) {
  Note("PatBlt(%d,%d,%d,%d,%lx)", x, y, width, height, static_cast<unsigned long>(rop));
  const POINT a = ToDevice(x, y), b = ToDevice(x + width, y + height);
  RECT to{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
  // An area that maps to nothing succeeds before the operation code is looked at.
  if (to.right <= to.left || to.bottom <= to.top) return TRUE;
  switch (rop) {
    case DSTINVERT: DevInvertRect(to); return TRUE;
    case BLACKNESS: DevFillRect(to, 0); return TRUE;
    case WHITENESS: DevFillRect(to, 0xFFFFFF); return TRUE;
    default: return FALSE;
  }
}

CGdiObject* CDC::SelectObject(CGdiObject* object) {
  if (!object) return nullptr;
  // The casts pick the typed overload, so GetKind must match the object's real class.
  switch (object->GetKind()) {
    case CGdiObject::kBitmap: return SelectObject(static_cast<CBitmap*>(object));
    case CGdiObject::kPen: return SelectObject(static_cast<CPen*>(object));
    case CGdiObject::kBrush: return SelectObject(static_cast<CBrush*>(object));
    case CGdiObject::kFont: return SelectObject(static_cast<CFont*>(object));
    default: return nullptr;
  }
}

CDC::DevicePen CDC::CurrentDevicePen() const {
  DevicePen p{m_state.pen.m_style, 1, m_state.pen.m_color};
  if (m_state.pen.m_width > 1) {
    // Logical width through the x scale of the mapping; wide pens are always solid.
    const double w = std::fabs(double(m_state.pen.m_width) * m_state.vpExt.cx / m_state.winExt.cx);
    // A width of 10 units at 960 pixels to 2540 units is 3.78, so 4 pixels. Widths of 0 and 1 skip
    // this step and stay one pixel under any mapping.
    p.width = w < 1 ? 1 : static_cast<int>(std::lround(w));
    // PS_NULL is exempt because an invisible pen must stay invisible at any width.
    if (p.width > 1 && p.style != PS_NULL) p.style = PS_SOLID;
  }
  // The device scale is applied after the style is settled, so a thin dashed pen stays dashed when
  // magnified.
  if (m_deviceScale > 1.0) p.width = std::max(1, static_cast<int>(std::lround(p.width * m_deviceScale)));
  return p;
}

CDC::DeviceBrush CDC::CurrentDeviceBrush() const {
  return DeviceBrush{m_state.brush.m_style, m_state.brush.m_color};
}

double CDC::FontPixelHeight() const {
  LONG h = m_state.font.m_lf.lfHeight;
  // A height of 0 selects a default of 16 pixels, independent of the mapping.
  if (h == 0) return 16.0 * m_deviceScale;
  // The absolute value removes any flip of the y axis, so the sign returned below depends on
  // lfHeight alone.
  const double px = std::fabs(double(h) * m_state.vpExt.cy / m_state.winExt.cy) * m_deviceScale;
  return h < 0 ? -px : px;  // negative: em height, positive: cell height
}

// ---------------------------------------------------------------- clipping

int CDC::SelectClipRgn(CRgn* region) {
  if (!region) {
    Note("SelectClipRgn(null)");
    m_state.clipOn = false;
    return 2;  // SIMPLEREGION
  }
  Note("SelectClipRgn(%d,%d,%d,%d)", int(region->m_rect.left), int(region->m_rect.top),
       int(region->m_rect.right), int(region->m_rect.bottom));
  m_state.clipOn = true;
  // The region is taken in device coordinates, so it does not go through LPtoDP; only the device
  // scale is applied.
  m_state.clip = region->m_rect;
  if (m_deviceScale != 1.0) {
    CRect& c = m_state.clip;
    c = CRect(static_cast<int>(std::floor(c.left * m_deviceScale + 0.5)),
              static_cast<int>(std::floor(c.top * m_deviceScale + 0.5)),
              static_cast<int>(std::floor(c.right * m_deviceScale + 0.5)),
              static_cast<int>(std::floor(c.bottom * m_deviceScale + 0.5)));
  }
  return region->m_rect.IsRectEmpty() ? 1 : 2;
}

int CDC::IntersectClipRect(int l, int t, int r, int b) {
  Note("IntersectClipRect(%d,%d,%d,%d)", l, t, r, b);
  CRect d(l, t, r, b);
  LPtoDP(&d);
  // Under an upward y axis the mapped top lies below the bottom, and the comparisons further down
  // need ordered edges.
  d.NormalizeRect();
  if (!m_state.clipOn) {
    m_state.clip = CRect(0, 0, m_width, m_height);
    m_state.clipOn = true;
  }
  CRect& c = m_state.clip;
  c.left = c.left > d.left ? c.left : d.left;
  c.top = c.top > d.top ? c.top : d.top;
  c.right = c.right < d.right ? c.right : d.right;
  c.bottom = c.bottom < d.bottom ? c.bottom : d.bottom;
  // Clipping stays switched on with an empty rectangle, which keeps "nothing visible" distinct
  // from "no clipping".
  if (c.IsRectEmpty()) { c = CRect(0, 0, 0, 0); return 1; }
  return 2;
}

int CDC::SaveDC() {
  Note("SaveDC()");
  m_saved.push_back(m_state);
  // The new depth doubles as the handle for RestoreDC, so the first save returns 1.
  return static_cast<int>(m_saved.size());
}

BOOL CDC::RestoreDC(int saved) {
  Note("RestoreDC(%d)", saved);
  const int n = static_cast<int>(m_saved.size());
  // Negative values count back from the newest save: with three saved, -1 is level 3 and -3 is
  // level 1. Zero stays 0 and is refused below.
  const int level = saved < 0 ? n + 1 + saved : saved;
  if (level < 1 || level > n) return FALSE;
  m_state = m_saved[level - 1];
  // Drops the restored level together with those saved after it, so their handles stop being
  // valid. The state must be copied out first, because this destroys it.
  m_saved.resize(level - 1);
  DevResetStyle();
  return TRUE;
}

// ---------------------------------------------------------------- drawing

std::string CDC::PointList(const POINT* p, int n) const {
  std::string s;
  // Room for a separator, two 32-bit numbers of up to 11 characters each, the comma and the
  // terminator.
  char b[40];
  for (int i = 0; i < n; ++i) {
    std::snprintf(b, sizeof b, "%s%d,%d", i ? " " : "", int(p[i].x), int(p[i].y));
    s += b;
  }
  return s;
}

CPoint CDC::MoveTo(int x, int y) {
  const CPoint old(m_state.pos);
  Note("MoveTo(%d,%d)", x, y);
  // The position is kept in logical units, so a mapping change before the next LineTo moves the
  // start of that line too.
  m_state.pos = {x, y};
  DevResetStyle();
  return old;
}

BOOL CDC::LineTo(int x, int y) {
  Note("LineTo(%d,%d)", x, y);
  const POINT d[2] = {ToDevice(m_state.pos.x, m_state.pos.y), ToDevice(x, y)};
  // The position advances even with a null pen, so a chain of LineTo calls stays connected.
  // DevResetStyle is not called here, so any style state the device keeps carries on into the next
  // segment.
  m_state.pos = {x, y};
  if (m_state.pen.m_style != PS_NULL) DevLines(d, 2);
  return TRUE;
}

BOOL CDC::Polyline(const POINT* points, int count) {
  if (!points || count < 2) return FALSE;
  if (m_recording) Note("Polyline(%s)", PointList(points, count).c_str());
  // The caller's points are const and LPtoDP converts in place, so it works on a copy. The current
  // position is neither used nor moved.
  std::vector<POINT> d(points, points + count);
  LPtoDP(d.data(), count);
  DevResetStyle();
  if (m_state.pen.m_style != PS_NULL) DevLines(d.data(), count);
  DevResetStyle();
  return TRUE;
}

BOOL CDC::Polygon(const POINT* points, int count) {
  if (!points || count < 2) return FALSE;
  return PolyPolygon(points, &count, 1);
}

BOOL CDC::PolyPolygon(const POINT* points, const int* counts, int polygons) {
  if (!points || !counts || polygons < 1) return FALSE;
  std::size_t total = 0;
  for (int i = 0; i < polygons; ++i) {
    // All counts are checked before a point is read or recorded, so a bad outline makes the whole
    // call fail without partial drawing.
    if (counts[i] < 2) return FALSE;
    total += static_cast<std::size_t>(counts[i]);
  }
  if (m_recording) {
    if (polygons == 1) Note("Polygon(%s)", PointList(points, counts[0]).c_str());
    else {
      std::string s;
      std::size_t at = 0;
      for (int i = 0; i < polygons; ++i) {
        s += (i ? "; " : "") + PointList(points + at, counts[i]);
        at += static_cast<std::size_t>(counts[i]);
      }
      Note("PolyPolygon(%s)", s.c_str());
    }
  }
  std::vector<POINT> d(points, points + total);
  LPtoDP(d.data(), static_cast<int>(total));
  DevResetStyle();
  // The outlines lie one after another in d, and counts tells the device where each ends.
  DevPolygons(d.data(), counts, polygons);
  DevResetStyle();
  return TRUE;
}

BOOL CDC::Rectangle(int l, int t, int r, int b) {
  Note("Rectangle(%d,%d,%d,%d)", l, t, r, b);
  CRect d(l, t, r, b);
  LPtoDP(&d);
  d.NormalizeRect();
  DevResetStyle();
  DevRectangle(d);
  return TRUE;
}

BOOL CDC::Ellipse(int l, int t, int r, int b) {
  Note("Ellipse(%d,%d,%d,%d)", l, t, r, b);
  CRect d(l, t, r, b);
  LPtoDP(&d);
  d.NormalizeRect();
  DevResetStyle();
  DevEllipse(d);
  return TRUE;
}

BOOL CDC::AngleArc(int x, int y, int radius, float startAngle, float sweepAngle) {
  Note("AngleArc(%d,%d,%d,%g,%g)", x, y, radius, double(startAngle), double(sweepAngle));
  if (radius < 0) return FALSE;
  // The arc as a polyline in logical units: one piece per device pixel of arc length
  // at least, never fewer than 8 pieces a full turn.
  const double kPi = 3.14159265358979323846;
  const double a0 = startAngle * kPi / 180.0, sw = sweepAngle * kPi / 180.0;
  const double rx = std::fabs(double(radius) * m_state.vpExt.cx / m_state.winExt.cx);
  // For 90 degrees at a radius of 50 pixels this is 1.5708 * 50, rounded up to 79 pieces.
  int pieces = static_cast<int>(std::ceil(std::fabs(sw) * (rx < 1 ? 1 : rx)));
  if (pieces < 8) pieces = 8;
  if (pieces > 4096) pieces = 4096;
  // Logical y grows upward in the angle's sense when the viewport flips y; angles are
  // counter-clockwise as seen on the device.
  const double ysign = (double(m_state.vpExt.cy) / m_state.winExt.cy) < 0 ? 1.0 : -1.0;
  std::vector<POINT> pts;
  pts.reserve(static_cast<std::size_t>(pieces) + 2);
  // Starting from the current position joins the arc to whatever was drawn before with a straight
  // line.
  pts.push_back(m_state.pos);
  for (int i = 0; i <= pieces; ++i) {
    const double a = a0 + sw * i / pieces;
    pts.push_back(POINT{static_cast<LONG>(std::lround(x + radius * std::cos(a))),
                        static_cast<LONG>(std::lround(y + ysign * radius * std::sin(a)))});
  }
  std::vector<POINT> d = pts;
  LPtoDP(d.data(), static_cast<int>(d.size()));
  if (m_state.pen.m_style != PS_NULL) DevLines(d.data(), static_cast<int>(d.size()));
  // Drawing continues from the rounded logical end point, even when the null pen drew nothing.
  m_state.pos = pts.back();
  return TRUE;
}

BOOL CDC::Arc(int l, int t, int r, int b, int x3, int y3, int x4, int y4) {
  Note("Arc(%d,%d,%d,%d,%d,%d,%d,%d)", l, t, r, b, x3, y3, x4, y4);
  // Everything in device pixels (y down), where the direction is counter-clockwise.
  CRect box(l, t, r, b);
  LPtoDP(&box);
  box.NormalizeRect();
  POINT rays[2] = {{x3, y3}, {x4, y4}};
  LPtoDP(rays, 2);
  const double cx = (box.left + box.right) / 2.0, cy = (box.top + box.bottom) / 2.0;
  const double ax = (box.right - box.left) / 2.0, ay = (box.bottom - box.top) / 2.0;
  // A box without width or height has no ellipse, and the angle computation would divide by zero.
  if (ax <= 0 || ay <= 0) return FALSE;
  const double kPi = 3.14159265358979323846;
  // Angles on the device with y turned up, so that they grow counter-clockwise.
  auto angle = [&](const POINT& p) { return std::atan2(-(p.y - cy) / ay, (p.x - cx) / ax); };
  // Dividing by the half axes in the lambda turns the ellipse into a unit circle, so the rays need
  // only give directions and their points need not lie on the curve.
  const double a0 = angle(rays[0]);
  // The angles come from atan2 in the range -180 to 180 degrees, so the difference can be
  // negative. From 0 to -90 it is -90, and the loop adds a turn to make the counter-clockwise
  // sweep 270.
  double sweep = angle(rays[1]) - a0;
  while (sweep <= 0) sweep += 2 * kPi;
  if (rays[0].x == rays[1].x && rays[0].y == rays[1].y) sweep = 2 * kPi;
  // One piece per device pixel of arc length at least, never fewer than 8 a full turn.
  int pieces = static_cast<int>(std::ceil(sweep * std::max(ax, ay)));
  pieces = std::clamp(pieces, 8, 4096);
  std::vector<POINT> d;
  d.reserve(static_cast<std::size_t>(pieces) + 1);
  // The bound is inclusive, so both end points of the arc are emitted: pieces segments need pieces
  // + 1 points. Unlike AngleArc, the current position plays no part.
  for (int i = 0; i <= pieces; ++i) {
    const double a = a0 + sweep * i / pieces;
    d.push_back(POINT{static_cast<LONG>(std::lround(cx + ax * std::cos(a))),
                      static_cast<LONG>(std::lround(cy - ay * std::sin(a)))});
  }
  DevResetStyle();
  if (m_state.pen.m_style != PS_NULL) DevLines(d.data(), static_cast<int>(d.size()));
  DevResetStyle();
  return TRUE;
}

void CDC::FillSolidRect(const RECT* r, COLORREF color) {
  if (!r) return;
  Note("FillSolidRect(%d,%d,%d,%d,%s)", int(r->left), int(r->top), int(r->right), int(r->bottom),
       Rgb(color).c_str());
  CRect d(*r);
  LPtoDP(&d);
  d.NormalizeRect();
  // The colour goes straight to the device, so the selected brush and the background colour stay
  // as they were.
  DevFillRect(d, color & 0xFFFFFF);
}

BOOL CDC::TextOut(int x, int y, const char* text, int length) {
  if (!text || length < 0) return FALSE;
  // The text need not be null-terminated, so exactly length characters are copied before %s sees
  // them.
  if (m_recording) Note("TextOut(%d,%d,\"%s\")", x, y, std::string(text, std::size_t(length)).c_str());
  const POINT d = ToDevice(x, y);
  DevText(d.x, d.y, text, length);
  return TRUE;
}

std::string CRecordDC::Text() const {
  std::string s;
  for (const std::string& l : m_log) s += l + "\n";
  return s;
}

// ---------------------------------------------------------------------------------------
// Bitmaps

namespace {
struct BitmapResource {
  int width, height;
  std::vector<COLORREF> pixels;
};
std::map<UINT, BitmapResource>& Bitmaps() {
  // A function-local static exists by the time of the first call, so bitmaps can also be
  // registered during static initialisation.
  static std::map<UINT, BitmapResource> table;  // the program's bitmap resources
  return table;
}
}  // namespace

void platform::RegisterBitmap(UINT id, int width, int height, std::vector<COLORREF> pixels) {
  // A pixel count that does not match the size is ignored without notice, and a later LoadBitmap
  // for that id finds nothing new. The product is taken in size_t to avoid int overflow.
  if (width <= 0 || height <= 0 || pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height)) return;
  // Registering an id again replaces its earlier entry.
  Bitmaps()[id] = BitmapResource{width, height, std::move(pixels)};
}

BOOL CBitmap::LoadBitmap(UINT id) {
  const auto it = Bitmaps().find(id);
  if (it == Bitmaps().end()) return FALSE;
  return CreateBitmap(it->second.width, it->second.height, it->second.pixels);
}

BOOL CBitmap::CreateBitmap(int width, int height, const std::vector<COLORREF>& pixels) {
  // The checks come before the first assignment, so a refused call leaves an existing image
  // intact.
  if (width <= 0 || height <= 0 || pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height))
    return FALSE;
  m_width = width;
  m_height = height;
  m_pixels = pixels;
  m_created = true;
  return TRUE;
}

int CBitmap::GetBitmap(BITMAP* info) const {
  // The return value is the number of bytes filled in, so 0 signals failure. The pixel pointer in
  // the result is null: callers learn the dimensions but get no access to the pixels.
  if (!info || !m_created) return 0;
  *info = BITMAP{0, m_width, m_height, m_width * 4, 1, 32, nullptr};
  return static_cast<int>(sizeof(BITMAP));
}

// ---------------------------------------------------------------------------------------
// Regions and text measures

BOOL CRgn::CreatePolygonRgn(const POINT* points, int count, int fillMode) {
  m_polygon.clear();
  if (!points || count < 3) return FALSE;
  m_polygon.assign(points, points + count);
  // Anything other than WINDING is treated as ALTERNATE.
  m_nFillMode = fillMode == WINDING ? WINDING : ALTERNATE;
  LONG l = points[0].x, r = points[0].x, t = points[0].y, b = points[0].y;
  for (int i = 1; i < count; ++i) {
    l = std::min(l, points[i].x), r = std::max(r, points[i].x);
    t = std::min(t, points[i].y), b = std::max(b, points[i].y);
  }
  m_rect = CRect(l, t, r, b);
  return TRUE;
}

BOOL CRgn::PtInRegion(int x, int y) const {
  // Without a polygon the region is the rectangle m_rect, with its right and bottom edges
  // excluded.
  if (m_polygon.empty()) return x >= m_rect.left && x < m_rect.right && y >= m_rect.top && y < m_rect.bottom;
  // Crossings of the horizontal ray to the right of the point, at pixel centres: the
  // winding number (up +1, down -1) or the parity of the crossings.
  const double px = x + 0.5, py = y + 0.5;
  int winding = 0, crossings = 0;
  const std::size_t n = m_polygon.size();
  for (std::size_t i = 0; i < n; ++i) {
    const POINT a = m_polygon[i], b = m_polygon[(i + 1) % n];
    // Only edges with ends on different sides of the ray count. This also drops horizontal edges,
    // so the division below never has a zero divisor.
    if ((a.y <= py) == (b.y <= py)) continue;
    const double t = (py - a.y) / double(b.y - a.y);
    const double cx = a.x + t * double(b.x - a.x);
    // Crossings to the left do not count. In a square from 0 to 10, the point (3,3) sees only the
    // right edge, so one crossing puts it inside.
    if (cx <= px) continue;
    ++crossings;
    winding += b.y > a.y ? 1 : -1;
  }
  // The modes differ where an outline overlaps itself: two crossings in the same direction give
  // winding 2, inside, but even parity, outside.
  return m_nFillMode == WINDING ? winding != 0 : (crossings & 1) != 0;
}

CSize CDC::DevTextExtent(const char* text, int length) const {
  (void)text;
  // An estimate from the font height alone, at 0.55 of it per character: 10 characters at 16
  // pixels measure 88 by 16.
  const double h = std::fabs(FontPixelHeight());
  return CSize(static_cast<LONG>(std::lround(0.55 * h * length)), static_cast<LONG>(std::lround(h)));
}

CSize CDC::GetTextExtent(const char* text, int length) const {
  if (!text || length <= 0) {
    // Empty text has no width but still reports a line height, so callers can space blank lines.
    const CSize d = DevTextExtent("", 0);
    return CSize(0, std::abs(MulDiv(d.cy, m_state.winExt.cy, m_state.vpExt.cy ? m_state.vpExt.cy : 1)));
  }
  const CSize d = DevTextExtent(text, length);
  // The device measures in scaled pixels, so the scale is divided out before converting to logical
  // units: 32 pixels at scale 2 under a 1:1 mapping give 16.
  const double scale = m_deviceScale > 0 ? m_deviceScale : 1.0;
  const double wx = m_state.vpExt.cx ? double(m_state.winExt.cx) / m_state.vpExt.cx : 1.0;
  const double wy = m_state.vpExt.cy ? double(m_state.winExt.cy) / m_state.vpExt.cy : 1.0;
  return CSize(static_cast<LONG>(std::lround(std::fabs(d.cx / scale * wx))),
               static_cast<LONG>(std::lround(std::fabs(d.cy / scale * wy))));
}

void CDC::DrawFocusRect(const RECT* rect) {
  if (!rect) return;
  CPen dotted(PS_DOT, 0, RGB(0, 0, 0));
  CPen* oldPen = SelectObject(&dotted);
  // R2_NOT inverts what is already there, so drawing the same rectangle a second time removes it.
  const int oldRop = SetROP2(R2_NOT);
  MoveTo(rect->left, rect->top);
  // Right and bottom lie just outside the rectangle, hence the -1.
  LineTo(rect->right - 1, rect->top);
  LineTo(rect->right - 1, rect->bottom - 1);
  LineTo(rect->left, rect->bottom - 1);
  LineTo(rect->left, rect->top);
  SetROP2(oldRop);
  // The context holds the address of the local pen, so the old one must be back before this
  // function returns.
  SelectObject(oldPen);
}

int CDC::DrawText(const char* text, int length, RECT* rect, UINT format) {
  if (!text || !rect) return 0;
  if (length < 0) length = static_cast<int>(std::strlen(text));
  if (m_recording) Note("DrawText(\"%s\",%d,%d,%d,%d,%u)", std::string(text, std::size_t(length)).c_str(),
                        int(rect->left), int(rect->top), int(rect->right), int(rect->bottom), format);
  // Declared outside the block because text points into it until the end of the function.
  std::string cut;
  if ((format & DT_END_ELLIPSIS) && GetTextExtent(text, length).cx > rect->right - rect->left) {
    // As many characters as fit before the ellipsis.
    const std::string all(text, static_cast<std::size_t>(length));
    std::size_t n = all.size();
    while (n > 0 && GetTextExtent(all.substr(0, n) + "...").cx > rect->right - rect->left) --n;
    // If not even one character fits, n reaches 0 and just the ellipsis is drawn.
    cut = all.substr(0, n) + "...";
    text = cut.c_str();
    length = static_cast<int>(cut.size());
  }
  const CSize size = GetTextExtent(text, length);
  // y grows downward in the logical units when the viewport's y extent agrees with the
  // window's (MM_TEXT); otherwise upward.
  const bool down = (m_state.mapMode == MM_TEXT) || ((m_state.winExt.cy > 0) == (m_state.vpExt.cy > 0));
  // Giving h the sign of the y direction lets the same formulas serve both cases. With top 0,
  // bottom -100 and a height of 20, centring gives y = (-100 + 20) / 2 = -40, and the text runs
  // down to -60.
  const LONG w = size.cx, h = down ? size.cy : -size.cy;
  LONG x = rect->left, y = rect->top;
  if (format & DT_CENTER) x = rect->left + (rect->right - rect->left - w) / 2;
  else if (format & DT_RIGHT) x = rect->right - w;
  if (format & DT_VCENTER) y = rect->top + (rect->bottom - rect->top - h) / 2;
  else if (format & DT_BOTTOM) y = rect->bottom - h;
  const UINT align = m_state.textAlign;
  // x and y were computed for the top left corner, so the caller's alignment is put aside for this
  // one call and restored below.
  m_state.textAlign = TA_LEFT | TA_TOP;
  const bool rec = m_recording;
  // Recording pauses so that the log shows one DrawText entry without the inner TextOut.
  m_recording = false;
  TextOut(x, y, text, length);
  m_recording = rec;
  m_state.textAlign = align;
  return size.cy;
}
