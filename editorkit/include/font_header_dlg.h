// "Font Header" (template 194): the font name and the parameters of the open font.
#pragma once
#include "afx_ctrl.h"
#include "afx_dialog.h"

constexpr UINT IDD_FONT_HEADER = 194;

class CFontHeaderDlg : public CDialog {
 public:
  explicit CFontHeaderDlg(CWnd* parent = nullptr) : CDialog(IDD_FONT_HEADER, parent) {}
  int m_nAngle = 0, m_nBodySize = 0, m_nCapHeight = 0, m_nDistance = 0;
  CString m_strFontName;
  int m_nXHeight = 0, m_nCharWidth = 0, m_nTextDist = 0, m_nStemThickness = 0;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
};

namespace editorkit {
// The dialog's template: the labels with their units ("BodySize [units]" ...) or
// without.
DialogTemplate FontHeaderTemplate(bool withUnits);
}  // namespace editorkit
