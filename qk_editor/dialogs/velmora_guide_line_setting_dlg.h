// "Guide line setting": the switches of the character editor's guides, cross cursor,
// fill display and marks, with the colours of the guides, the cross cursor and the fill,
// in one dialog. The caller fills the members, runs it and reads them back after OK.
#pragma once
#include "afx_dialog.h"
#include "velmora_color_dialogs.h"

constexpr UINT IDD_GUIDE_LINE_SETTING = 135;

class CGuideLineSettingDlg : public CDialog {
 public:
  // The check boxes and colour buttons, in the order of the members below.
  enum : int {
    IDC_GLS_BASELINE = 1301, IDC_GLS_EMSQUARE, IDC_GLS_GRID, IDC_GLS_SIDEBEARING, IDC_GLS_XMINMAX, IDC_GLS_YMINMAX,
    IDC_GLS_CROSSCURSOR, IDC_GLS_FILL, IDC_GLS_MARKS,
    IDC_GLS_COL_BASELINE = 1321, IDC_GLS_COL_EMSQUARE, IDC_GLS_COL_GRID, IDC_GLS_COL_SIDEBEARING,
    IDC_GLS_COL_XMINMAX, IDC_GLS_COL_YMINMAX, IDC_GLS_COL_CROSSCURSOR, IDC_GLS_COL_FILL,
  };
  explicit CGuideLineSettingDlg(CWnd* parent = nullptr) : CDialog(IDD_GUIDE_LINE_SETTING, parent) {}
  BOOL OnInitDialog() override;

  int m_bBaseLine = 0, m_bEmSquare = 0, m_bGrid = 0, m_bSideBearing = 0, m_bXMinMax = 0, m_bYMinMax = 0,
      m_bCrossCursor = 0, m_bFillDisplay = 0, m_bMarks = 0;
  COLORREF m_colBaseLine = 0, m_colEmSquare = 0, m_colGrid = 0, m_colSideBearing = 0, m_colXMinMax = 0,
           m_colYMinMax = 0, m_colCrossCursor = 0, m_colFill = 0;
  CColorButton m_btnColors[8];

 protected:
  void DoDataExchange(CDataExchange* dx) override;
};

namespace velmora {
void RegisterGuideLineSettingResources();
}
