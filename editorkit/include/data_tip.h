// The data tip of the character editor: a small pop-up in the tooltip colours beside
// the cursor, shown once the mouse has rested for a moment where the tip was armed.
#pragma once
#include "afx_gdi.h"
#include "afx_win.h"

class TFXDataTip : public CWnd {
  DECLARE_DYNAMIC(TFXDataTip)
 public:
  TFXDataTip();
  ~TFXDataTip() override;
  // The pop-up window owned by the parent's window; FALSE when it cannot be made.
  virtual BOOL Create(CWnd* parent);
  // SetTip arms the tip only while it is on.
  void On(BOOL on) { m_bOn = on; }
  // Arms the tip at a client point of the parent with the text (nothing outside the
  // parent's client area or at the point it is armed at already).
  void SetTip(CPoint point, const CString& text);
  void Hide();
  BOOL DestroyWindow() override;
  BOOL PreTranslateMessage(MSG* msg) override;
  void OnTimer(std::uintptr_t id) override;
  void OnPaint(CDC* dc) override;
  void OnMouseMove(UINT flags, CPoint point) override;
  void OnLButtonDown(UINT flags, CPoint point) override;
  // Shows the tip at its origin now.
  void Display();
  void Show() { Display(); }
  // The tip shown at the moment, or none.
  static TFXDataTip* Current() { return c_pCurrentTip; }

  static constexpr std::uintptr_t kTimerId = 1010;
  static constexpr short kDelay = 200;  // milliseconds at rest before the tip shows

  CWnd* m_parent = nullptr;
  CString m_tipText;
  CSize m_offset;
  CRect m_hotRect;
  CPoint m_tipOrigin{0, 0};
  BOOL m_bReady = FALSE;
  BOOL m_bOn = FALSE;
  UINT m_timerId = 0;

  // The tip's text font (the default GUI font) and background, shared by all tips.
  static CFont* SharedFont();
  static COLORREF BackColor() { return RGB(255, 255, 225); }
  static COLORREF TextColor() { return RGB(0, 0, 0); }

 private:
  static TFXDataTip* c_pCurrentTip;
};
