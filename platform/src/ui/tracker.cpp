/*
 * Draws a selection rectangle with its handles, tells which part of it a point hits, and lets the
 * user drag that part. Track and TrackRubberBand both end in TrackHandle, which takes its points
 * from a queued script if there is one and otherwise from the real mouse in a nested event loop.
 * Each point gives a new m_rect and an inverted frame on the window, removed by drawing it a
 * second time. Drawing and hit testing share HandleRect, so a handle is hit exactly where it is
 * shown.
 */
#include <QApplication>
#include <QEventLoop>
#include <QMouseEvent>
#include <QWidget>
#include <algorithm>
#include <deque>

#include "afx_tracker.h"
#include "ui_internal.h"

using namespace platform::ui;

namespace {
// One entry for each tracking to come, used up in the order queued.
std::deque<std::vector<CPoint>> g_scripts;

// Follows the real mouse over the window until the left button is released.
class MouseLoop : public QObject {
 public:
  MouseLoop(QWidget* w, std::function<void(CPoint)> moved) : m_widget(w), m_moved(std::move(moved)) {}
  // Installed on the application, so it sees the mouse wherever it goes and converts global
  // positions to the window's own. Handled events stop here; others, such as paints and timers,
  // pass on during the drag.
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::MouseMove || e->type() == QEvent::MouseButtonRelease) {
      auto* me = static_cast<QMouseEvent*>(e);
      const QPoint p = m_widget->mapFromGlobal(me->globalPosition().toPoint());
      // The release is passed on as a move too, so the rectangle ends where the button came up.
      m_moved(CPoint(p.x(), p.y()));
      if (e->type() == QEvent::MouseButtonRelease) m_loop.quit();
      return true;
    }
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
      m_cancelled = true;
      m_loop.quit();
      return true;
    }
    return false;
  }
  // Blocks until the drag ends; false means Escape. The window must outlive the call, as m_widget
  // is a plain pointer.
  bool Run() {
    qApp->installEventFilter(this);
    m_loop.exec();
    qApp->removeEventFilter(this);
    return !m_cancelled;
  }

 private:
  QWidget* m_widget;
  std::function<void(CPoint)> m_moved;
  QEventLoop m_loop;
  bool m_cancelled = false;
};
}  // namespace

void platform::ScriptTrackerMoves(std::vector<CPoint> moves) { g_scripts.push_back(std::move(moves)); }

// The handle's square lies just within the rectangle's edge, or just beyond it with resizeOutside.
// For (10, 20, 110, 70) and size 6, the top left handle is (10, 20, 16, 26) inside and (4, 14, 10,
// 20) outside. An unknown handle gives an empty rectangle, which no point hits.
CRect CRectTracker::HandleRect(int handle) const {
  CRect r = m_rect;
  r.NormalizeRect();
  const int s = m_nHandleSize;
  const bool inside = (m_nStyle & resizeOutside) == 0;
  const int lo = inside ? 0 : -s, hi = inside ? s : 0;
  LONG x = 0, y = 0;
  switch (handle) {
    case hitTopLeft: x = r.left + lo, y = r.top + lo; break;
    case hitTopRight: x = r.right - hi, y = r.top + lo; break;
    case hitBottomRight: x = r.right - hi, y = r.bottom - hi; break;
    case hitBottomLeft: x = r.left + lo, y = r.bottom - hi; break;
    case hitTop: x = (r.left + r.right - s) / 2, y = r.top + lo; break;
    case hitRight: x = r.right - hi, y = (r.top + r.bottom - s) / 2; break;
    case hitBottom: x = (r.left + r.right - s) / 2, y = r.bottom - hi; break;
    case hitLeft: x = r.left + lo, y = (r.top + r.bottom - s) / 2; break;
    default: return CRect();
  }
  return CRect(x, y, x + s, y + s);
}

void CRectTracker::Draw(CDC* dc) const {
  if (!dc) return;
  CRect r = m_rect;
  r.NormalizeRect();
  const int saved = dc->SaveDC();
  // m_rect is in pixels of the window, so the mapping and origins of the caller are set aside
  // until RestoreDC.
  dc->SetMapMode(MM_TEXT);
  dc->SetViewportOrg(0, 0);
  dc->SetWindowOrg(0, 0);
  CPen black(PS_SOLID, 0, RGB(0, 0, 0));
  CPen dotted(PS_DOT, 0, RGB(0, 0, 0));
  CBrush hollow;
  hollow.CreateHollowBrush();
  CBrush fill(RGB(0, 0, 0));
  CPen* oldPen = dc->SelectObject(m_nStyle & dottedLine ? &dotted : &black);
  CBrush* oldBrush = dc->SelectObject(&hollow);
  if (m_nStyle & (solidLine | dottedLine)) dc->Rectangle(&r);
  if (m_nStyle & hatchedBorder) {
    // The border band of the handle size, hatched with every other pixel line.
    const int s = m_nHandleSize;
    CRect band = r;
    if (m_nStyle & resizeOutside) band.InflateRect(s, s);
    const CRect inner(band.left + s, band.top + s, band.right - s, band.bottom - s);
    // Nested frames two pixels apart: size 6 draws them at 0, 2 and 4. A small rectangle ends the
    // loop before a frame turns inside out.
    for (LONG d = 0; d < s; d += 2) {
      CRect ring(band.left + d, band.top + d, band.right - d, band.bottom - d);
      if (ring.Width() <= 0 || ring.Height() <= 0) break;
      dc->Rectangle(&ring);
    }
    (void)inner;
  }
  if (m_nStyle & (resizeInside | resizeOutside)) {
    dc->SelectObject(&fill);
    for (int h = hitTopLeft; h <= hitLeft; ++h) {
      const CRect hr = HandleRect(h);
      dc->FillSolidRect(&hr, RGB(0, 0, 0));
    }
  }
  // The old objects go back in before the local pens and brushes are destroyed.
  dc->SelectObject(oldBrush);
  dc->SelectObject(oldPen);
  dc->RestoreDC(saved);
}

// Only outside handles add to the area; a hatched border alone adds 0. With size 6, (10, 20, 110,
// 70) becomes (4, 14, 116, 76).
void CRectTracker::GetTrueRect(LPRECT rect) const {
  CRect r = m_rect;
  r.NormalizeRect();
  if (m_nStyle & (resizeOutside | hatchedBorder)) {
    const int s = (m_nStyle & resizeOutside) ? m_nHandleSize : 0;
    r.InflateRect(s, s);
  }
  *rect = r;
}

int CRectTracker::HitTest(CPoint p) const {
  CRect r = m_rect;
  r.NormalizeRect();
  // Handles are tried before the middle, since inside handles cover part of it. Where handles of a
  // small rectangle overlap, the lowest code wins.
  if (m_nStyle & (resizeInside | resizeOutside))
    for (int h = hitTopLeft; h <= hitLeft; ++h)
      if (HandleRect(h).PtInRect(p)) return h;
  CRect t;
  GetTrueRect(&t);
  return t.PtInRect(p) ? hitMiddle : hitNothing;
}

BOOL CRectTracker::SetCursor(CWnd* wnd, UINT hitTest) const {
  (void)hitTest;
  if (!wnd) return FALSE;
  QWidget* w = W(wnd->m_hWnd);
  if (!w) return FALSE;
  // The hit is worked out from the mouse's present position, not from the caller's hitTest.
  const QPoint q = w->mapFromGlobal(QCursor::pos());
  const int hit = HitTest(CPoint(q.x(), q.y()));
  m_nLastCursor = hit;
  if (hit == hitNothing) return FALSE;
  // Indexed by the hit code: four corners, four sides, then the middle. The order must follow the
  // codes.
  static const Qt::CursorShape shapes[] = {Qt::SizeFDiagCursor, Qt::SizeBDiagCursor, Qt::SizeFDiagCursor,
                                           Qt::SizeBDiagCursor, Qt::SizeVerCursor,   Qt::SizeHorCursor,
                                           Qt::SizeVerCursor,   Qt::SizeHorCursor,   Qt::SizeAllCursor};
  w->setCursor(shapes[hit]);
  return TRUE;
}

void CRectTracker::DrawTrackerRect(LPCRECT rect, CWnd* clipTo, CDC* dc, CWnd* wnd) {
  (void)clipTo;
  (void)wnd;
  if (!dc || !rect) return;
  CRect r = *rect;
  r.NormalizeRect();
  CPen dotted(PS_DOT, 0, RGB(0, 0, 0));
  CBrush hollow;
  hollow.CreateHollowBrush();
  CPen* oldPen = dc->SelectObject(&dotted);
  CBrush* oldBrush = dc->SelectObject(&hollow);
  // With a black pen this mode inverts what is beneath, so drawing the same rectangle again
  // restores the picture.
  const int rop = dc->SetROP2(R2_NOTXORPEN);
  dc->Rectangle(&r);
  dc->SetROP2(rop);
  dc->SelectObject(oldBrush);
  dc->SelectObject(oldPen);
}

BOOL CRectTracker::Track(CWnd* wnd, CPoint point, BOOL allowInvert, CWnd* clipTo) {
  const int hit = HitTest(point);
  if (hit == hitNothing) return FALSE;
  return TrackHandle(hit, wnd, point, allowInvert, clipTo);
}

BOOL CRectTracker::TrackRubberBand(CWnd* wnd, CPoint point, BOOL allowInvert) {
  // Starts as an empty rectangle at the point and drags its bottom right corner. The earlier
  // m_rect is lost, even when the drag is cancelled.
  m_rect = CRect(point.x, point.y, point.x, point.y);
  return TrackHandle(hitBottomRight, wnd, point, allowInvert, nullptr);
}

BOOL CRectTracker::TrackHandle(int handle, CWnd* wnd, CPoint start, BOOL allowInvert, CWnd* clipTo) {
  const CRect original = m_rect;
  CRect shown = m_rect;
  CDC* dc = wnd ? wnd->GetDC() : nullptr;
  bool drawn = false;
  auto moveTo = [&](CPoint p) {
    // Offsets count from the start point and apply to the original rectangle, so limits met on the
    // way don't add up.
    const LONG dx = p.x - start.x, dy = p.y - start.y;
    CRect r = original;
    switch (handle) {
      case hitMiddle: r.OffsetRect(dx, dy); break;
      case hitTopLeft: r.left += dx, r.top += dy; break;
      case hitTopRight: r.right += dx, r.top += dy; break;
      case hitBottomRight: r.right += dx, r.bottom += dy; break;
      case hitBottomLeft: r.left += dx, r.bottom += dy; break;
      case hitTop: r.top += dy; break;
      case hitRight: r.right += dx; break;
      case hitBottom: r.bottom += dy; break;
      case hitLeft: r.left += dx; break;
      default: break;
    }
    if (!allowInvert) {
      if (r.right < r.left) r.right = r.left;
      if (r.bottom < r.top) r.bottom = r.top;
    }
    // Too small a size is made up at the right or bottom, keeping its direction: with a minimum of
    // 8 and left at 10, a right of 13 becomes 18, and an inverted 7 becomes 2.
    if (std::abs(r.Width()) < m_sizeMin.cx) r.right = r.left + (r.Width() < 0 ? -m_sizeMin.cx : m_sizeMin.cx);
    if (std::abs(r.Height()) < m_sizeMin.cy) r.bottom = r.top + (r.Height() < 0 ? -m_sizeMin.cy : m_sizeMin.cy);
    // The first move goes on even without a change, so that the frame appears.
    if (r == m_rect && drawn) return;
    const CRect old = m_rect;
    if (drawn && dc) DrawTrackerRect(&shown, clipTo, dc, wnd);  // the inverted old frame goes
    m_rect = r;
    OnChangedRect(old);
    // Copied after OnChangedRect, so the frame drawn, and later removed, includes any change made
    // there to m_rect.
    shown = m_rect;
    if (dc) DrawTrackerRect(&shown, clipTo, dc, wnd);
    drawn = true;
  };
  bool confirmed = true;
  // A script needs no window and can't be cancelled; its points count from start like those of the
  // mouse.
  if (!g_scripts.empty()) {
    const std::vector<CPoint> moves = std::move(g_scripts.front());
    g_scripts.pop_front();
    for (const CPoint& p : moves) moveTo(p);
  } else if (wnd && W(wnd->m_hWnd) && QApplication::instance()) {
    MouseLoop loop(W(wnd->m_hWnd), moveTo);
    confirmed = loop.Run();
  }
  // The last frame is still on the window and must go while the DC is held.
  if (drawn && dc) DrawTrackerRect(&shown, clipTo, dc, wnd);
  if (dc) wnd->ReleaseDC(dc);
  if (!confirmed) {
    m_rect = original;
    return FALSE;
  }
  if (!allowInvert) m_rect.NormalizeRect();
  // A confirmed drag that ends with the original rectangle also gives FALSE.
  return m_rect != original;
}
