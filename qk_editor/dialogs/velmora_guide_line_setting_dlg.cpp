/*
 * Drives the guide line dialog from one table of rows, each tying a caption to a switch and,
 * except for the last, to a colour. The same row index picks the check box id, the colour button
 * and the members in start-up, data exchange and template building. The table, the id enumeration
 * and the button array must therefore keep the same order.
 */
#include "velmora_guide_line_setting_dlg.h"

#include <vector>

namespace {
// Pointers to members let one constant table serve any instance of the dialog; they are applied
// with this->*.
struct Row {
  const char* text;
  int CGuideLineSettingDlg::*flag;
  COLORREF CGuideLineSettingDlg::*color;  // null: a switch without a colour
};
// The nine switches; the marks have no colour of their own here.
const Row kRows[] = {
    {"Base Line", &CGuideLineSettingDlg::m_bBaseLine, &CGuideLineSettingDlg::m_colBaseLine},
    {"EM-Square", &CGuideLineSettingDlg::m_bEmSquare, &CGuideLineSettingDlg::m_colEmSquare},
    {"Grid", &CGuideLineSettingDlg::m_bGrid, &CGuideLineSettingDlg::m_colGrid},
    {"Side Bearing", &CGuideLineSettingDlg::m_bSideBearing, &CGuideLineSettingDlg::m_colSideBearing},
    {"X Min/Max", &CGuideLineSettingDlg::m_bXMinMax, &CGuideLineSettingDlg::m_colXMinMax},
    {"Y Min/Max", &CGuideLineSettingDlg::m_bYMinMax, &CGuideLineSettingDlg::m_colYMinMax},
    {"Cross Cursor", &CGuideLineSettingDlg::m_bCrossCursor, &CGuideLineSettingDlg::m_colCrossCursor},
    {"Fill Display", &CGuideLineSettingDlg::m_bFillDisplay, &CGuideLineSettingDlg::m_colFill},
    {"Marks", &CGuideLineSettingDlg::m_bMarks, nullptr},
};
}  // namespace

BOOL CGuideLineSettingDlg::OnInitDialog() {
  const BOOL result = CDialog::OnInitDialog();
  // Comes after the base call, whose data exchange attaches the buttons to their windows. It stops
  // at 8 because the ninth row has a null colour pointer, which must not be applied.
  for (int i = 0; i < 8; ++i) m_btnColors[i].SetColor(this->*kRows[i].color);
  return result;
}

void CGuideLineSettingDlg::DoDataExchange(CDataExchange* dx) {
  for (int i = 0; i < 9; ++i) DDX_Check(dx, IDC_GLS_BASELINE + i, this->*kRows[i].flag);
  for (int i = 0; i < 8; ++i) DDX_Control(dx, IDC_GLS_COL_BASELINE + i, m_btnColors[i]);
  // Colours are copied only on the way out; copying them while the dialog loads would overwrite
  // the caller's colours with the buttons' own before OnInitDialog has set them.
  if (dx->m_bSaveAndValidate)
    for (int i = 0; i < 8; ++i) this->*kRows[i].color = m_btnColors[i].m_color;
}

void velmora::RegisterGuideLineSettingResources() {
  constexpr DWORD kDialog = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
  std::vector<ControlTemplate> c;
  int y = 7;
  // Rows are 14 apart, so the ninth starts at 119 and ends at 129, within the height of 138.
  for (int i = 0; i < 9; ++i, y += 14) {
    c.push_back({CGuideLineSettingDlg::IDC_GLS_BASELINE + i, "BUTTON", kRows[i].text,
                 WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 7, y, 80, 10});
    // The row without a colour gets no button. As it is the last, the button ids run without a gap
    // from 1321 to 1328.
    if (kRows[i].color)
      c.push_back({CGuideLineSettingDlg::IDC_GLS_COL_BASELINE + i, "BUTTON", "", WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW,
                   92, y, 24, 10});
  }
  c.push_back({IDOK, "BUTTON", "OK", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 128, 7, 50, 14});
  c.push_back({IDCANCEL, "BUTTON", "Cancel", WS_VISIBLE | WS_TABSTOP, 128, 24, 50, 14});
  platform::RegisterDialogTemplates({{IDD_GUIDE_LINE_SETTING, "Guide line setting", kDialog, 0, 0, 186, 138, c}});
}
