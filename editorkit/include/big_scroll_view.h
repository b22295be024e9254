// A scroll view over a full area with 32-bit extents. The platform scroll view keeps a
// window of at most 32767 logical units per axis; the base offset says where that
// window lies in the full area (a full-area point P is drawn at scroll-range
// coordinate P minus the base offset). Scrolling to an end of the range, or centring
// on a far point, moves the base offset. In the modes whose logical y axis points up
// the y values of the offset, the centre and the positions carry that axis's sign.
#pragma once
#include "afx_frame.h"

class CBigScrollView : public CScrollView {
  DECLARE_DYNAMIC(CBigScrollView)
 public:
  CBigScrollView();
  ~CBigScrollView() override = default;

  // Declares the full area (32-bit total); the platform view gets the clamped one.
  void SetScrollSizes(int mapMode, SIZE total, SIZE page = SIZE{0, 0}, SIZE line = SIZE{0, 0});
  // Scales the requested size to the client area.
  void FitTotalToWindow(int cx, int cy);
  CSize GetTotalSize() const { return m_sizeBigTotal; }
  // Makes (x, y) of the full area the top-left corner of the window.
  void ScrollToPosition(int x, int y);
  void ScrollToPosition(POINT p) { ScrollToPosition(p.x, p.y); }
  // Scrolls by a distance in device pixels: the picture moves with it.
  void ScrollByDevice(int dx, int dy);
  // Makes (x, y) of the full area the centre of the window.
  void CenterOnPoint(int x, int y);
  CSize GetCenteringOffset() const;
  void GetVisibleRect(CRect& rect) const;
  CPoint DeviceToLogical(CPoint p) const;
  CPoint GetVisibleCenter() const;
  void SaveCenter();
  void RestoreCenter();

  void OnPrepareDC(CDC* dc, CPrintInfo* info = nullptr) override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnHScroll(UINT code, UINT pos, CWnd* bar) override;
  void OnVScroll(UINT code, UINT pos, CWnd* bar) override;

  CSize m_sizeBigTotal{0, 0};
  BOOL m_bBigX = FALSE;
  BOOL m_bBigY = FALSE;
  int m_nLogPerPixel = 0;
  CPoint m_ptBigOffset{0, 0};
  CPoint m_ptCenter{0, 0};
  CSize m_sizeCenterTotal{1, 1};

 protected:
  // The base mapping mode: 0 until the first SetScrollSizes.
  int BaseMode() const { return m_bSized ? m_nMapMode : 0; }
  bool Metric() const { return BaseMode() != 0 && BaseMode() != MM_TEXT; }
  CPoint BaseDevicePosition() const { return m_bSized ? GetDeviceScrollPosition() : CPoint(0, 0); }
  CPoint BasePosition() const { return m_bSized ? CScrollView::GetScrollPosition() : CPoint(0, 0); }
  void ScrollAtEnd(bool horizontal, UINT code);
};
