// The progress window of the long steps: a small window above the program that shows
// the completed percentage in its title and a message of up to four lines, keeps the
// program responsive while the step runs and is cancelled with the Escape key.
#pragma once
#include <string>

#include "afx_win.h"

class CProgressWindow : public CWnd {
  DECLARE_DYNAMIC(CProgressWindow)
 public:
  // The id of the message text (the text line the engines write into).
  static constexpr UINT kTextId = 11;
  CProgressWindow();
  CProgressWindow(CWnd* parent, const char* title, BOOL smooth = FALSE);
  ~CProgressWindow() override;

  // A window above all others, 390 x 130, shown without taking the activation: at the
  // place it was last closed (profile section "Settings", "X" and "Y") or centred.
  BOOL Create(CWnd* parent, const char* title, BOOL smooth = FALSE);
  BOOL GoModal(const char* title = "Progress", BOOL smooth = FALSE);
  void SetRange(int lower, int upper, int step = 1);
  int SetStep(int step);
  // Stores the position; the title shows the percentage when it changed ("%s [%d%%]").
  int SetPos(int position);
  int OffsetPos(int delta);
  int StepIt();
  void SetText(const char* format, ...);
  void Clear();
  void Show();
  void Hide();
  void OnCancel();
  // Runs the waiting messages; Escape cancels when cancelOnEscape is set.
  void PeekAndPump(BOOL cancelOnEscape = TRUE);
  BOOL DestroyWindow() override;
  void OnPaint(CDC* dc) override;

  const std::string& GetText() const { return m_strText; }
  BOOL IsCancelled() const { return m_bCancelled; }

  std::string m_strTitle = "Progress";
  std::string m_strCancel = " Cancel ";
  std::string m_strText;
  int m_nNumTextLines = 4;
  int m_nLower = 0, m_nUpper = 100, m_nStep = 1, m_nPos = 0, m_nPrevPercent = 0;
  BOOL m_bCancelled = FALSE, m_bModal = FALSE, m_bPersistentPosition = TRUE;

 private:
  void ArrangeControls();
  void UpdatePercent(int position);
  int m_nClientHeight = 130;
};
