/*
 * Scrolls areas larger than the base scroll view's range by giving the base a total cut to 32767
 * and keeping the rest in m_ptBigOffset. A logical place is the base position plus this offset.
 * CenterOnPoint is where other moves meet: it splits the wanted centre into position and offset
 * and then saves the centre reached. SetScrollSizes and OnSize use the saved centre to keep the
 * same part in view. The scroll bar handlers first shift the offset when the bar stands at an end,
 * then let the base view scroll.
 */
#include "big_scroll_view.h"

#include <algorithm>
#include <cstdlib>

IMPLEMENT_DYNAMIC(CBigScrollView, CScrollView)

namespace {
constexpr int kRange = 32767;
// The new scroll position and base offset on one axis (downward-positive values):
// v the requested centre, h the half window, t the full total.
void Axis(bool big, int v, int h, int t, LONG& position, LONG& offset) {
  // Position plus offset gives the window's first row, v - h. The examples below use t = 100000
  // and h = 500.
  if (!big) {
    offset = 0;
    position = v - h;
  } else if (v < h) {
    // The window would start before the area, so it is held at 0; v = 300 gives 0 and 0.
    position = 0, offset = 0;
  } else if (v < 16384) {
    position = v - h, offset = 0;
  } else if (v + h > t) {
    // The end rows work with 32768; the base view takes the one unit off its last position.
    position = 32768 - 2 * h, offset = t - 32768;
  } else if (v + 16384 > t) {
    // Near the end the offset is fixed and the bar moves: v = 90000 gives position 22268 and
    // offset 67232, together 89500.
    position = 32768 - h - t + v, offset = t - 32768;
  } else {
    // In between, the bar stays in the middle and the offset does the moving: v = 20000 gives
    // 15884 and 3616, together 19500.
    position = 16384 - h, offset = v - 16384;
  }
}
}  // namespace

CBigScrollView::CBigScrollView() { m_bCenter = TRUE; }

void CBigScrollView::SetScrollSizes(int mapMode, SIZE total, SIZE page, SIZE line) {
  const CSize requested(total);
  const CSize clamped(std::clamp<LONG>(total.cx, -kRange, kRange), std::clamp<LONG>(total.cy, -kRange, kRange));
  // A total that had to be cut marks its axis as big: 100000 becomes 32767. Only such an axis gets
  // an offset from Axis.
  m_bBigX = clamped.cx != requested.cx;
  m_bBigY = clamped.cy != requested.cy;
  // Mapping mode 0 means that no sizes were set yet, so there is no visible centre to save and a
  // starting one is made.
  if (BaseMode() == 0) {
    m_ptCenter = CPoint(clamped.cx / 2, mapMode != MM_TEXT ? -(clamped.cy / 2) : clamped.cy / 2);
    m_ptBigOffset = CPoint((requested.cx - clamped.cx) / 2, (requested.cy - clamped.cy) / 2);
    m_sizeCenterTotal = requested;
  } else {
    // This has to come before the base gets its new sizes, because the centre is measured with the
    // old mode and total.
    SaveCenter();
  }
  m_nLogPerPixel = 0;
  if (mapMode != MM_TEXT) {
    CScreenDC dc(mapMode);
    POINT p{1, 1};
    dc.DPtoLP(&p, 1);
    // The logical width of one pixel, which ScrollAtEnd allows as rounding when it tests for the
    // end of the bar.
    m_nLogPerPixel = p.x;
  }
  // Drawing is off while sizes and position change in separate steps, so no half-set state is
  // painted. The Invalidate at the end then repaints everything.
  SetRedraw(FALSE);
  CScrollView::SetScrollSizes(mapMode, clamped, page, line);
  // RestoreCenter scales from m_sizeCenterTotal to this total, so it must be set first.
  m_sizeBigTotal = requested;
  RestoreCenter();
  SetRedraw(TRUE);
  Invalidate(TRUE);
}

void CBigScrollView::FitTotalToWindow(int cx, int cy) {
  // Both values are divisors below.
  if (cx == 0 || cy == 0) return;
  CRect r;
  GetClientRect(&r);
  CPoint client(r.Width(), r.Height());
  const int mode = BaseMode() ? BaseMode() : MM_TEXT;
  if (mode != MM_TEXT) {
    CScreenDC dc(mode);
    dc.DPtoLP(&client, 1);
    client.y = std::abs(client.y);
  }
  int ncx, ncy;
  // Tests whether the height at full window width would be too large. For 200 x 100 in a 400 x 400
  // window it is 200, so the width decides: the width becomes 400 and the height 100 * 400 / 202 =
  // 198. The extra hundredth leaves the other side slightly short.
  if (MulDiv(cy, client.x, cx) > client.y) {
    const int cy2 = MulDiv(cy, 101, 100);
    ncx = MulDiv(cx, client.y, cy2);
    ncy = client.y;
  } else {
    const int cx2 = MulDiv(cx, 101, 100);
    ncy = MulDiv(cy, client.x, cx2);
    ncx = client.x;
  }
  SetScrollSizes(mode, CSize(ncx, ncy));
}

void CBigScrollView::CenterOnPoint(int x, int y) {
  const int mode = BaseMode();
  const CPoint oldPosition = BasePosition();
  const CPoint oldOffset = m_ptBigOffset;
  CRect r;
  GetClientRect(&r);
  CPoint half(r.Width() / 2, r.Height() / 2);
  const bool metric = mode != 0 && mode != MM_TEXT;
  if (metric) {
    CScreenDC dc(mode);
    dc.DPtoLP(&half, 1);
    // Metric modes count y upward, while Axis works downward. The centre and half window are
    // turned here, and the results are turned back after it.
    y = -y;
    half.y = -half.y;
  }
  CPoint position, offset;
  Axis(m_bBigX, x, half.x, m_sizeBigTotal.cx, position.x, offset.x);
  Axis(m_bBigY, y, half.y, m_sizeBigTotal.cy, position.y, offset.y);
  if (metric) {
    position.y = -position.y;
    offset.y = -offset.y;
  }
  if (m_bSized && position != oldPosition) CScrollView::ScrollToPosition(position);
  m_ptBigOffset = offset;
  // The drawing follows the offset: the contents are painted again at their place.
  if (offset != oldOffset) Invalidate(TRUE);
  // Near an edge the centre reached differs from the one asked for, and the reached one is kept.
  SaveCenter();
}

void CBigScrollView::ScrollByDevice(int dx, int dy) {
  CRect visible;
  GetVisibleRect(visible);
  POINT d{dx, dy};
  if (Metric()) {
    CScreenDC dc(BaseMode());
    // The origin is converted too and subtracted, so that only the distance is left.
    POINT o{0, 0};
    dc.DPtoLP(&o, 1);
    dc.DPtoLP(&d, 1);
    d.x -= o.x, d.y -= o.y;
  }
  // Moving the contents right by dx means that the window goes left, hence the minus.
  ScrollToPosition(visible.left - d.x, visible.top - d.y);
}

void CBigScrollView::ScrollToPosition(int x, int y) {
  CRect r;
  GetVisibleRect(r);
  // In metric modes the rectangle's height is negative, so adding half of it still goes down from
  // the top.
  CenterOnPoint(x + r.Width() / 2, y + r.Height() / 2);
}

CSize CBigScrollView::GetCenteringOffset() const {
  const CPoint p = BaseDevicePosition();
  // A negative device position means that the total is smaller than the window: -40 is a margin of
  // 40 pixels.
  return CSize(p.x > 0 ? 0 : -p.x, p.y > 0 ? 0 : -p.y);
}

void CBigScrollView::GetVisibleRect(CRect& rect) const {
  GetClientRect(&rect);
  const CPoint d = BaseDevicePosition();
  // The order matters: the base position is in device units and is added before the conversion,
  // while the big offset is logical and is added after it. DeviceToLogical does the same.
  rect.OffsetRect(d.x, d.y);
  if (Metric()) {
    CScreenDC dc(BaseMode());
    dc.DPtoLP(&rect);
  }
  rect.OffsetRect(m_ptBigOffset.x, m_ptBigOffset.y);
}

CPoint CBigScrollView::DeviceToLogical(CPoint p) const {
  const CPoint d = BaseDevicePosition();
  p.Offset(d.x, d.y);
  if (Metric()) {
    CScreenDC dc(BaseMode());
    dc.DPtoLP(&p, 1);
  }
  p.Offset(m_ptBigOffset.x, m_ptBigOffset.y);
  return p;
}

CPoint CBigScrollView::GetVisibleCenter() const {
  CRect r;
  GetVisibleRect(r);
  return r.CenterPoint();
}

void CBigScrollView::SaveCenter() {
  m_ptCenter = GetVisibleCenter();
  // The centre means something only with the total it was measured in, so both are saved together.
  m_sizeCenterTotal = m_sizeBigTotal;
}

void CBigScrollView::RestoreCenter() {
  // A centre of 500 in a total of 1000 becomes 1000 in a total of 2000. A zero total would be a
  // zero divisor and leaves the centre as it is.
  if (m_sizeCenterTotal.cx != 0) m_ptCenter.x = MulDiv(m_ptCenter.x, m_sizeBigTotal.cx, m_sizeCenterTotal.cx);
  if (m_sizeCenterTotal.cy != 0) m_ptCenter.y = MulDiv(m_ptCenter.y, m_sizeBigTotal.cy, m_sizeCenterTotal.cy);
  CenterOnPoint(m_ptCenter.x, m_ptCenter.y);
}

void CBigScrollView::OnPrepareDC(CDC* dc, CPrintInfo* info) {
  CScrollView::OnPrepareDC(dc, info);
  const CSize margin = GetCenteringOffset();
  if (dc->IsPrinting() || (margin.cx == 0 && margin.cy == 0)) return;
  // Drawing stays inside the centred total area.
  constexpr int kFar = 1 << 24;
  CRect keep(-kFar, -kFar, kFar, kFar);
  // Only an axis with a margin is limited; the other keeps the far bounds.
  if (margin.cx != 0) keep.left = 0, keep.right = m_total.cx;
  if (margin.cy != 0) {
    if (Metric()) keep.top = 0, keep.bottom = -m_total.cy;
    else keep.top = 0, keep.bottom = m_total.cy;
  }
  // In metric modes the bottom is negative and lies below a top of 0, so the edges are put in
  // order before clipping.
  keep.NormalizeRect();
  dc->IntersectClipRect(keep.left, keep.top, keep.right, keep.bottom);
}

void CBigScrollView::OnSize(UINT type, int cx, int cy) {
  CScrollView::OnSize(type, cx, cy);
  // Minimising and hidden windows are left out, so their sizes do not disturb the saved centre.
  if (BaseMode() != 0 && (type == SIZE_RESTORED || type == SIZE_MAXIMIZED) && IsWindowVisible()) RestoreCenter();
}

// Once the bar is at either end the base view cannot move further, so the offset takes the step.
// This must run before the base handler, since it tests the position before the scroll.
void CBigScrollView::ScrollAtEnd(bool horizontal, UINT code) {
  const bool big = horizontal ? m_bBigX : m_bBigY;
  if (!big || code == SB_ENDSCROLL || !m_bSized) return;
  const bool metric = Metric();
  CPoint p = BasePosition();
  CRect r;
  GetVisibleRect(r);
  int w = horizontal ? r.Width() : r.Height();
  // Position, height and offset are all turned to count downward here, and the offset is turned
  // back when stored.
  if (metric && !horizontal) {
    p.y = -p.y;
    w = -w;
  }
  int step = 0;
  if (code == SB_LINELEFT || code == SB_LINERIGHT) step = horizontal ? m_line.cx : m_line.cy;
  else if (code == SB_PAGELEFT || code == SB_PAGERIGHT) step = horizontal ? m_page.cx : m_page.cy;
  if (metric && step != 0) {
    CScreenDC dc(BaseMode());
    POINT s[2] = {{0, 0}, {step, step}};
    dc.DPtoLP(s, 2);
    step = std::abs(horizontal ? s[1].x - s[0].x : s[1].y - s[0].y);
  }
  const int pos = horizontal ? p.x : p.y;
  LONG& stored = horizontal ? m_ptBigOffset.x : m_ptBigOffset.y;
  int offset = metric && !horizontal ? -stored : stored;
  const int total = horizontal ? m_sizeBigTotal.cx : m_sizeBigTotal.cy;
  if (pos == 0) {
    if (code == SB_LINELEFT || code == SB_PAGELEFT) {
      offset -= step;
      // From offset 100 a step of 300 stops at 0 with a beep.
      if (offset < 0) {
        offset = 0;
        MessageBeep(MB_ICONEXCLAMATION);
      }
    }
    Invalidate(TRUE);
  } else if (pos >= kRange - w - m_nLogPerPixel) {
    if (code == SB_LINERIGHT || code == SB_PAGERIGHT) {
      offset += step;
      // The largest offset is the part beyond the base range, 67233 for a total of 100000.
      if (offset > total - kRange) {
        offset = total - kRange;
        MessageBeep(MB_ICONEXCLAMATION);
      }
    }
    Invalidate(TRUE);
  }
  stored = metric && !horizontal ? -offset : offset;
}

void CBigScrollView::OnHScroll(UINT code, UINT pos, CWnd* bar) {
  ScrollAtEnd(true, code);
  CScrollView::OnHScroll(code, pos, bar);
  // The base handler changes the position without CenterOnPoint, so the centre has to be saved
  // here.
  SaveCenter();
}

void CBigScrollView::OnVScroll(UINT code, UINT pos, CWnd* bar) {
  ScrollAtEnd(false, code);
  CScrollView::OnVScroll(code, pos, bar);
  SaveCenter();
}
