// "Character Header": the total width and the two side bearings of a character kept
// consistent with its width as the focus moves from field to field; the width and the
// extents are shown read-only.
#pragma once
#include "afx_dialog.h"
#include <functional>

class QKCharData;

enum : int {
  IDC_HDR_TOTAL = 1125, IDC_HDR_LSB = 1126, IDC_HDR_WIDTH = 1127, IDC_HDR_RSB = 1128, IDC_HDR_XMIN = 1129,
  IDC_HDR_XMAX = 1130, IDC_HDR_YMIN = 1131, IDC_HDR_YMAX = 1132,
};

namespace editorkit {

// On the program's template. The caller sets the shown texts, the two side bearings and
// the total; after IDOK the results hold the new values. A text that is not a number
// reads as 0.
class CCharacterHeaderDlg : public CDialog {
 public:
  explicit CCharacterHeaderDlg(UINT templateId, CWnd* parent = nullptr);
  // A side bearing left: total = width + LSB + RSB, shown; both bearings remembered.
  void OnKillfocusEdit1126() { BearingChanged(); }
  void OnKillfocusEdit1128() { BearingChanged(); }
  // The total left: the difference goes to the side bearings, its odd unit to the left.
  void OnKillfocusEdit1125();
  // A total still being typed (Enter in its field) puts its odd unit on the right.
  void OnOK() override;

  int m_bClosing = 0;  // set by OK: the field handlers stop
  int m_nResultTotal = 0, m_nResultRSB = 0, m_nResultLSB = 0;
  int m_nRSB = 0, m_nLSB = 0;  // also the last values the handlers saw
  CString m_strWidth, m_strXMax, m_strXMin, m_strYMax, m_strYMin;
  int m_nTotalWidth = 0;  // also the last total the handlers computed

 protected:
  void DoDataExchange(CDataExchange* dx) override;

 private:
  void BearingChanged();
  int Field(int id) const;
};

// Edit>Change Character Header on a glyph: the dialog shows its extents, width, side
// bearings and total; after OK saveUndo runs, then the edges and the total take the new
// values. False after Cancel (nothing changed).
bool ChangeCharacterHeader(CCharacterHeaderDlg& dlg, QKCharData& glyph, const std::function<void()>& saveUndo);

}  // namespace editorkit
