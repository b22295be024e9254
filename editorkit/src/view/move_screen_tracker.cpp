#include "move_screen_tracker.h"

#include "display_routine.h"

namespace editorkit {

MoveScreenTracker::MoveScreenTracker(CBigScrollView* view) : m_pView(view) { m_sizeMin = CSize(1, 1); }

void MoveScreenTracker::DrawTrackerRect(LPCRECT, CWnd*, CDC*, CWnd*) {}

void MoveScreenTracker::OnChangedRect(const CRect& old) {
  const int dx = m_rect.Width() - old.Width(), dy = m_rect.Height() - old.Height();
  if (m_pView) m_pView->ScrollByDevice(dx, dy);
}

void MoveScreen(CBigScrollView* view, DisplayRoutine& display, CPoint press) {
  if (!view) return;
  display.SaveParams();
  MoveScreenTracker tracker(view);
  tracker.TrackRubberBand(view, press, TRUE);
  view->Invalidate(TRUE);
  display.RestoreParams();
}

}  // namespace editorkit
