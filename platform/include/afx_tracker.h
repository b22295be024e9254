// The rectangle tracker: a rectangle drawn with a hatched or dotted border and resize
// handles, hit-tested by handle, and moved or resized by the mouse in a modal loop
// that redraws the rectangle inverted (drawing it twice removes it).
#pragma once
#include <functional>
#include <vector>

#include "afx_gdi.h"
#include "afx_win.h"

class CRectTracker {
 public:
  enum StyleFlags {
    solidLine = 1,
    dottedLine = 2,
    hatchedBorder = 4,
    resizeInside = 8,
    resizeOutside = 16,
    hatchInside = 32,
  };
  enum TrackerHit {
    hitNothing = -1,
    hitTopLeft = 0,
    hitTopRight = 1,
    hitBottomRight = 2,
    hitBottomLeft = 3,
    hitTop = 4,
    hitRight = 5,
    hitBottom = 6,
    hitLeft = 7,
    hitMiddle = 8,
  };
  CRectTracker() = default;
  CRectTracker(LPCRECT rect, UINT style) : m_rect(*rect), m_nStyle(style) {}
  virtual ~CRectTracker() = default;

  // The border and, with a resize style, the eight handles, in device units of the DC.
  void Draw(CDC* dc) const;
  // The rectangle with its border and outside handles.
  void GetTrueRect(LPRECT rect) const;
  // The handle (or the middle) under a point of the window; hitNothing outside.
  int HitTest(CPoint point) const;
  // The cursor shape of a handle: TRUE (and the shape in m_nLastCursor) over a handle.
  BOOL SetCursor(CWnd* wnd, UINT hitTest) const;
  // Moves or resizes the rectangle by the pressed handle until the button is released;
  // TRUE when the rectangle changed. With allowInvert the rectangle may turn over.
  BOOL Track(CWnd* wnd, CPoint point, BOOL allowInvert = FALSE, CWnd* clipTo = nullptr);
  // A new rectangle from the point, dragged by its bottom right corner.
  BOOL TrackRubberBand(CWnd* wnd, CPoint point, BOOL allowInvert = TRUE);

  // Hooks of the modal loop: the drawing of the rectangle being dragged (inverted, so
  // the second drawing erases the first) and the change of the rectangle.
  virtual void DrawTrackerRect(LPCRECT rect, CWnd* clipTo, CDC* dc, CWnd* wnd);
  virtual void OnChangedRect(const CRect& rectOld) { (void)rectOld; }

  CRect m_rect;
  UINT m_nStyle = 0;
  CSize m_sizeMin{0, 0};
  int m_nHandleSize = 7;
  mutable int m_nLastCursor = -1;

 protected:
  CRect HandleRect(int handle) const;
  BOOL TrackHandle(int handle, CWnd* wnd, CPoint point, BOOL allowInvert, CWnd* clipTo);
};

namespace platform {
// The pointer positions (window client coordinates) of the next tracking loops, the
// button released at the last one; without a script the loop follows the real mouse.
void ScriptTrackerMoves(std::vector<CPoint> moves);
}  // namespace platform
