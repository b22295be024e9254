// The modeless dialogs of an editor's main frame, and the measurement read-out.
#pragma once
#include "afx_dialog.h"

class CFrameWnd;
struct MSG;

// The modeless dialogs of the main frame: created once, hidden, without a parent; OK
// and Cancel only hide them.
class CModelessFrameDlg : public CDialog {
  DECLARE_DYNAMIC(CModelessFrameDlg)
 public:
  using CDialog::CDialog;
  void OnOK() override { ShowWindow(SW_HIDE); }
  void OnCancel() override { ShowWindow(SW_HIDE); }
  // Creates the window from the dialog's template, hidden (owned by the parent when
  // one is given).
  BOOL CreateHidden(CWnd* parent = nullptr);
};

namespace editorkit {

// A key pressed in a window of its own (a modeless dialog) tried on the frame's
// accelerator table, with the modifier keys held: TRUE when the table took the key.
BOOL TranslateFrameAccelerator(const MSG* msg, CFrameWnd* frame);

// The measurement read-out on the program's template: the current and the previous
// measured point, their difference, distance and angle, as texts exchanged with the
// statics 1000, 1007, 1006, 1008, 1009, 1010, 1002, 1001, 1011, 1012, 1060, 1059, 1061
// and 1058. The first eight start as "0", the others empty.
class CMeasurementDlg : public CModelessFrameDlg {
  DECLARE_DYNAMIC(CMeasurementDlg)
 public:
  explicit CMeasurementDlg(UINT templateId) : CModelessFrameDlg(templateId) {}
  // TRUE while the window has the visible style (writers transfer only then).
  BOOL IsVisible() const { return IsWindowVisible(); }
  // A key tried on the main window's accelerators first (when a main frame is given).
  BOOL PreTranslateMessage(MSG* msg) override;
  CFrameWnd* m_pMainFrame = nullptr;
  CString m_strPrevX{"0"}, m_strCurX{"0"}, m_strPrevY{"0"}, m_strCurY{"0"}, m_strDX{"0"}, m_strDY{"0"},
      m_strPrevKind{"0"}, m_strCurKind{"0"}, m_strDistance, m_strAngle, m_strPrevContour, m_strCurContour,
      m_strPrevNumber, m_strCurNumber;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
};

}  // namespace editorkit
