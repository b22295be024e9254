#include "editor_dialogs.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "afx_frame.h"
#include "heptal.h"
#include "string_table.h"

namespace {
std::string Format(const char* format, double v) {
  char text[64];
  std::snprintf(text, sizeof text, format, v);
  return text;
}
std::string Int(int v) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", v);
  return text;
}
}  // namespace

// ------------------------------------------------------------------ guide lines

CGuideLinesDlg::CGuideLinesDlg(CWnd* parent) : CDialog(IDD_GUIDE_LINES, parent) {
  MapCommand(IDOK, BN_CLICKED, [this] { OnEnter(); });
  MapCommand(IDC_GUIDE_OK, BN_CLICKED, [this] { OnOK(); });
  MapCommand(IDC_GUIDE_CLEAR_ALL, BN_CLICKED, [this] { OnClearAll(); });
  MapCommand(IDC_GUIDE_HORZ, CBN_SETFOCUS, [this] { OnSetfocusCombo1053(); });
  MapCommand(IDC_GUIDE_VERT, CBN_SETFOCUS, [this] { OnSetfocusCombo1060(); });
  MapCommand(IDC_GUIDE_HORZ, CBN_SELCHANGE, [this] { OnSelchangeCombo1053(); });
  MapCommand(IDC_GUIDE_VERT, CBN_SELCHANGE, [this] { OnSelchangeCombo1060(); });
  MapCommand(IDC_GUIDE_HORZ, CBN_EDITCHANGE, [this] { OnEditchangeCombo1053(); });
  MapCommand(IDC_GUIDE_VERT, CBN_EDITCHANGE, [this] { OnEditchangeCombo1060(); });
}

void CGuideLinesDlg::DoDataExchange(CDataExchange* dx) {
  DDX_Control(dx, IDC_GUIDE_VERT, m_comboVert);
  DDX_Control(dx, IDC_GUIDE_HORZ, m_comboHorz);
  DDX_Text(dx, IDC_GUIDE_VERT, m_strVert);
  DDX_Text(dx, IDC_GUIDE_HORZ, m_strHorz);
}

BOOL CGuideLinesDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  auto fill = [](CComboBox& combo, const GuideLineList* list) {
    if (!list || !list->m_hLines) return;
    HandleClass lock(list->m_hLines, 1);
    const auto* pos = static_cast<const std::int32_t*>(lock.Lock());
    const int room = static_cast<int>(GlobalSize(list->m_hLines) / 4);
    for (int n = 0; n < std::min(list->m_nCount, room); ++n) combo.AddString(Int(pos[n]).c_str());
  };
  fill(m_comboVert, m_pVertLines);
  fill(m_comboHorz, m_pHorzLines);
  return TRUE;
}

void CGuideLinesDlg::AddTyped(CComboBox& combo, CString& text) {
  if (text.IsEmpty()) return;
  const CString value = text;
  text = "";
  combo.SetWindowText("");
  for (int i = 0; i < combo.GetCount(); ++i) {
    CString line;
    combo.GetLBText(i, line);
    if (line == value) return;
  }
  combo.InsertString(-1, value);  // appended, not sorted in
}

void CGuideLinesDlg::OnEnter() {
  UpdateData(TRUE);
  if (m_nFocusCombo == IDC_GUIDE_VERT) AddTyped(m_comboVert, m_strVert);
  else if (m_nFocusCombo == IDC_GUIDE_HORZ) AddTyped(m_comboHorz, m_strHorz);
}

void CGuideLinesDlg::OnSelchangeCombo1053() {

  m_bHorzEdited = 0;
  m_nHorzSel = m_comboHorz.GetCurSel();
}

void CGuideLinesDlg::OnSelchangeCombo1060() {
  m_bVertEdited = 0;
  m_nVertSel = m_comboVert.GetCurSel();
}

void CGuideLinesDlg::EditChange(CComboBox& combo, CString& text, int& edited, int selected) {
  UpdateData(TRUE);
  if (!edited && text.IsEmpty()) {
    // Emptying the field of a just-selected line removes that line.
    if (selected >= 0) combo.DeleteString(static_cast<UINT>(selected));
    edited = 1;
    return;
  }
  edited = 1;
  if (text.IsEmpty()) return;
  std::string s = text.str();
  for (size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if ((c >= '0' && c <= '9') || c == '-') continue;
    MessageBeep(0);
    s.erase(i, 1);
    text = s.c_str();
    combo.SetWindowText(text);
    break;
  }
}

void CGuideLinesDlg::OnEditchangeCombo1053() { EditChange(m_comboHorz, m_strHorz, m_bHorzEdited, m_nHorzSel); }
void CGuideLinesDlg::OnEditchangeCombo1060() { EditChange(m_comboVert, m_strVert, m_bVertEdited, m_nVertSel); }

void CGuideLinesDlg::StoreList(CComboBox& combo, GuideLineList* list) {
  if (!list) return;
  FreeHandle(&list->m_hLines);
  const int n = combo.GetCount();
  list->m_nCount = 0;
  if (n <= 0) return;
  GetMemory(&list->m_hLines, static_cast<SIZE_T>(n) * 4);
  HandleClass lock(list->m_hLines, 1);
  auto* pos = static_cast<std::int32_t*>(lock.Lock());
  for (int i = 0; i < n; ++i) {
    CString line;
    combo.GetLBText(i, line);
    int v = 0;
    if (std::sscanf(line.GetString(), "%d", &v) != 1) v = 0;
    pos[i] = v;
  }
  list->m_nCount = n;
}

void CGuideLinesDlg::OnOK() {
  UpdateData(FALSE);
  StoreList(m_comboHorz, m_pHorzLines);
  StoreList(m_comboVert, m_pVertLines);
  EndDialog(IDOK);
}

void CGuideLinesDlg::OnClearAll() {
  // Both combos are emptied (also of lines added in this run), and the lists at once.
  m_comboVert.ResetContent();
  m_comboHorz.ResetContent();
  for (GuideLineList* list : {m_pVertLines, m_pHorzLines}) {
    if (!list) continue;
    FreeHandle(&list->m_hLines);
    list->m_nCount = 0;
  }
}

// ------------------------------------------------------------------ backgrounds

CShowBackgroundDlg::CShowBackgroundDlg(CWnd* parent) : CDialog(IDD_SHOW_BACKGROUND, parent) {
  MapCommand(IDC_BG_QK, BN_CLICKED, [this] { OnQKQIBackground(); });
  MapCommand(IDC_BG_BE, BN_CLICKED, [this] { OnBEBackground(); });
  MapCommand(IDC_BG_POSITION_QK, BN_CLICKED, [this] { OnPositionQK(); });
  MapCommand(IDC_BG_POSITION_SC, BN_CLICKED, [this] { OnPositionSC(); });
  MapCommand(IDC_BG_POSITION_BE, BN_CLICKED, [this] { OnPositionBE(); });
}

void CShowBackgroundDlg::DoDataExchange(CDataExchange* dx) {
  DDX_Check(dx, IDC_BG_BE, m_bShowBE);
  DDX_Check(dx, IDC_BG_QK, m_bShowQK);
  DDX_Check(dx, IDC_BG_SC, m_bShowSC);
  DDX_Check(dx, IDC_BG_BE_MARKS, m_bShowBEMarks);
  DDX_Check(dx, IDC_BG_QK_MARKS, m_bShowQKMarks);
}

BOOL CShowBackgroundDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  auto disable = [this](std::initializer_list<int> ids) {
    for (int id : ids)
      if (CWnd* w = GetDlgItem(id)) w->EnableWindow(FALSE);
  };
  if (!m_bHaveSC) disable({IDC_BG_SC, IDC_BG_POSITION_SC});
  if (!m_bHaveQK) disable({IDC_BG_QK, IDC_BG_QK_MARKS, IDC_BG_POSITION_QK});
  if (!m_bHaveBE) disable({IDC_BG_BE, IDC_BG_BE_MARKS, IDC_BG_POSITION_BE});
  if (!m_bHaveSC && !m_bHaveQK && !m_bHaveBE) {
    AfxMessageBox(velmora::EditorText(IDS_DEFINE_BACKGROUND_FIRST), MB_OK);
    EndDialog(IDCANCEL);
    return TRUE;
  }
  if (IsDlgButtonChecked(IDC_BG_BE) && IsDlgButtonChecked(IDC_BG_QK)) CheckDlgButton(IDC_BG_QK, 0);
  return TRUE;
}

void CShowBackgroundDlg::OnQKQIBackground() {
  if (IsDlgButtonChecked(IDC_BG_BE) && IsDlgButtonChecked(IDC_BG_QK)) CheckDlgButton(IDC_BG_BE, 0);
}

void CShowBackgroundDlg::OnBEBackground() {
  if (IsDlgButtonChecked(IDC_BG_BE) && IsDlgButtonChecked(IDC_BG_QK)) CheckDlgButton(IDC_BG_QK, 0);
}

void CShowBackgroundDlg::RunPosition(int* mode) {
  if (!mode) return;
  CBackgroundPositionDlg position;
  position.m_nPosition = *mode >= 10 ? *mode - 10 : *mode;
  if (position.DoModal() == IDOK) *mode = position.m_nPosition;
}

// ------------------------------------------------------------------ point label

CLabelDlg::CLabelDlg(CWnd* parent) : CDialog(IDD_LABEL, parent) {
  MapCommand(IDC_LABEL_CORNER, BN_CLICKED, [this] { OnCorner(); });
  MapCommand(IDC_LABEL_CURVE, BN_CLICKED, [this] { OnCurve(); });
  MapCommand(IDC_LABEL_TANGENT, BN_CLICKED, [this] { OnTangent(); });
  MapCommand(IDC_LABEL_CANCEL, BN_CLICKED, [this] { OnCancel(); });
}

BOOL CLabelDlg::OnInitDialog() {
  m_nLabel = 0;
  return CDialog::OnInitDialog();
}

void CLabelDlg::Choose(int label) {
  m_nLabel = label;
  CDialog::OnOK();
}

// ------------------------------------------------------------------ character header

// ------------------------------------------------------------------ save question

int velmora::AskSaveCharacter(int number, CWnd* parent) {
  CMessageDlg ask(parent);
  const std::string format = EditorText(IDS_CHARACTER_CHANGED);
  char text[256];
  std::snprintf(text, sizeof text, format.c_str(), number);
  ask.m_strMessage = text;
  return static_cast<int>(ask.DoModal());
}

// ------------------------------------------------------------------ measurement read-out

velmora::MeasurementTexts velmora::FormatMeasurement(const MeasuredPoint& previous, const MeasuredPoint& current) {
  MeasurementTexts t;
  auto kind = [](int k) -> std::string {
    if (k < 12 || k > 15) return "";
    return EditorText(IDS_KIND_START + static_cast<UINT>(k - 12));
  };
  auto number = [](int n) { return n < 0 ? std::string() : Int(n); };
  const double dx = static_cast<double>(current.x) - previous.x, dy = static_cast<double>(current.y) - previous.y;
  t.prevX = Format("%6.1f", previous.x);
  t.curX = Format("%6.1f", current.x);
  t.prevY = Format("%6.1f", previous.y);
  t.curY = Format("%6.1f", current.y);
  t.dx = Format("%6.1f", dx);
  t.dy = Format("%6.1f", dy);
  t.prevKind = kind(previous.kind);
  t.curKind = kind(current.kind);
  t.distance = Format("%6.1f", std::sqrt(dx * dx + dy * dy));
  // The arc tangent of DY over DX; a vertical difference is 90 degrees (or -90), no
  // difference at all 0.
  double angle = 0;
  if (dx != 0) angle = std::atan(dy / dx) * 57.2957795;
  else if (dy != 0) angle = dy > 0 ? 90.0 : -90.0;
  t.angle = Format("%6.1f", angle);
  t.prevContour = number(previous.contour);
  t.curContour = number(current.contour);
  t.prevNumber = number(previous.number);
  t.curNumber = number(current.number);
  return t;
}
