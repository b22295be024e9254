// Quintra's own small dialogs and bars: the Set Extrema tolerance, the background list
// bar of the character editor's frame, the point list with check boxes, and Quintra's
// templates of the shared EPS options and save question.
#pragma once
#include "afx_ctrl.h"
#include "afx_dialog.h"
#include "afx_frame.h"
#include "eps_output_dlg.h"
#include "message_dlg.h"

namespace quintra {

constexpr UINT IDD_SET_EXTREMA = 136, IDD_BACKGROUND_LIST_BAR = 143, IDD_MESSAGE = 161, IDD_BE_TO_EPS = 521;
constexpr int IDC_EXTREMA_TOLERANCE = 1000, IDC_BACKGROUND_LIST = 1084;

// "SetExtrema": the tolerance of the Set Extrema point command.
class CSetExtremaDlg : public CDialog {
 public:
  explicit CSetExtremaDlg(CWnd* parent = nullptr) : CDialog(IDD_SET_EXTREMA, parent) {}
  float m_fTolerance = 0.0f;

 protected:
  void DoDataExchange(CDataExchange* dx) override { DDX_Text(dx, IDC_EXTREMA_TOLERANCE, m_fTolerance); }
};

// The dialog bar of a character editor's frame (template 143): the "Background" list.
class CBackgroundListBar : public CDialogBar {
 public:
  CBackgroundListBar() = default;
};

// A list control whose rows carry a check box as state image: 1 unchecked, 2 checked.
class CPointListCtrl : public CListCtrl {
 public:
  static constexpr UINT kStateMask = 0xF000, kUnchecked = 0x1000, kChecked = 0x2000;
  int IsChecked(int row) const { return (GetItemState(row, kStateMask) & kStateMask) == kChecked ? 1 : 0; }
  // A checked row becomes unchecked, any other row (also one without a state image)
  // checked.
  void ToggleCheck(int row) { SetItemState(row, IsChecked(row) ? kUnchecked : kChecked, kStateMask); }
  int m_nValue1 = 0, m_nValue2 = 0, m_nValue3 = 0, m_nValue4 = 0;
};

// "BEtoEPS" (template 521); the character editor sets the single-character mode.
class CBEtoEPSDlg : public editorkit::CEpsOutputDlg {
 public:
  explicit CBEtoEPSDlg(CWnd* parent = nullptr) : editorkit::CEpsOutputDlg(IDD_BE_TO_EPS, parent) {}
};

// "Message" (template 161): the save question of a changed character.
class CMessageDlg : public editorkit::CMessageDlg {
 public:
  explicit CMessageDlg(CWnd* parent = nullptr) : editorkit::CMessageDlg(IDD_MESSAGE, parent) {}
};

// The templates above and the shared parameter dialogs' (Scale, Rotation, Shift,
// Hidden Lines, Merge, Channelizing, the font-management confirmation, ...).
void RegisterSmallDialogResources();

}  // namespace quintra
