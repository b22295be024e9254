// The track bar ("msctls_trackbar32"): a horizontal slider with a range, ticks and a
// position. Its parent gets OnHScroll with the track-bar codes (the keyboard's and the
// mouse's moves, the thumb's track and its release, then TB_ENDTRACK); the control itself
// gets OnLButtonDown, OnMouseMove (with MK_LBUTTON) and OnLButtonUp while its thumb is
// dragged.
#pragma once
#include "afx_win.h"

constexpr UINT TB_LINEUP = 0, TB_LINEDOWN = 1, TB_PAGEUP = 2, TB_PAGEDOWN = 3, TB_THUMBPOSITION = 4,
               TB_THUMBTRACK = 5, TB_TOP = 6, TB_BOTTOM = 7, TB_ENDTRACK = 8;
constexpr DWORD TBS_AUTOTICKS = 0x0001, TBS_BOTTOM = 0x0000, TBS_BOTH = 0x0008, TBS_NOTICKS = 0x0010;
inline constexpr const char* kTrackBarClass = "msctls_trackbar32";

class CSliderCtrl : public CWnd {
  DECLARE_DYNAMIC(CSliderCtrl)
 public:
  void SetRange(int minimum, int maximum, BOOL redraw = FALSE);
  void SetRangeMin(int minimum, BOOL redraw = FALSE);
  void SetRangeMax(int maximum, BOOL redraw = FALSE);
  int GetRangeMin() const;
  int GetRangeMax() const;
  void GetRange(int& minimum, int& maximum) const;
  // The position, kept within the range.
  void SetPos(int pos);
  int GetPos() const;
  void SetTicFreq(int frequency);
  int GetTicFreq() const;
  void SetPageSize(int size);
  int GetPageSize() const;
  void SetLineSize(int size);
  int GetLineSize() const;
};
