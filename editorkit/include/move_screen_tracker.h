// The Move screen tool of the character editors: a tracker that draws nothing and
// scrolls the view by the change of its size, so that the picture follows the pointer.
#pragma once
#include "afx_tracker.h"
#include "big_scroll_view.h"

class DisplayRoutine;

namespace editorkit {

class MoveScreenTracker : public CRectTracker {
 public:
  explicit MoveScreenTracker(CBigScrollView* view);
  void DrawTrackerRect(LPCRECT rect, CWnd* clipTo, CDC* dc, CWnd* wnd) override;
  void OnChangedRect(const CRect& old) override;
  CBigScrollView* m_pView;
};

// A press of the Move screen tool: the view follows the pointer until the button comes
// up; the display's transform is kept over the drag and the view redrawn.
void MoveScreen(CBigScrollView* view, DisplayRoutine& display, CPoint press);

}  // namespace editorkit
