/*
 * Edits the vertical and horizontal guide lines in two combo boxes, which hold the working copy.
 * Opening the dialog fills them from the lists' memory blocks, Enter adds the typed value to the
 * combo named by m_nFocusCombo, and emptying the field of a picked line removes that line. The
 * lists are rewritten on OK; Clear All is the exception and empties them at once.
 */
#include "guide_lines_dlg.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include "afx_frame.h"
#include "heptal.h"

namespace editorkit {

namespace {
// The longest value, -2147483648, needs 12 characters with its terminating zero.
std::string Int(int v) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", v);
  return text;
}
constexpr DWORD kButton = WS_VISIBLE | WS_TABSTOP;
}  // namespace

// CBS_SORT orders the lines as text, so 100 stands before 20. The visible OK button has its own id
// because IDOK belongs to the hidden default button.
DialogTemplate GuideLinesTemplate(UINT templateId, const char* caption) {
  return {templateId, caption, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, 210, 150,
          {{-1, "STATIC", "Vertical lines", WS_VISIBLE, 7, 7, 60, 8},
           {IDC_GUIDE_VERT, "COMBOBOX", "", WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_SIMPLE | CBS_SORT, 7, 18, 62, 120},
           {-1, "STATIC", "Horizontal lines", WS_VISIBLE, 77, 7, 60, 8},
           {IDC_GUIDE_HORZ, "COMBOBOX", "", WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_SIMPLE | CBS_SORT, 77, 18, 62, 120},
           {IDC_GUIDE_OK, "BUTTON", "OK", kButton, 150, 7, 50, 14},
           {IDCANCEL, "BUTTON", "Cancel", kButton, 150, 24, 50, 14},
           {IDC_GUIDE_CLEAR_ALL, "BUTTON", "Clear All", kButton, 150, 48, 50, 14},
           // Takes the Enter key; never shown.
           {IDOK, "BUTTON", "NOSENCE", WS_TABSTOP | BS_DEFPUSHBUTTON, 150, 126, 50, 14}}};
}

CGuideLinesDlg::CGuideLinesDlg(UINT templateId, CWnd* parent) : CDialog(templateId, parent) {
  // Enter arrives as IDOK and adds a line; it must not reach OnOK, which would close the dialog.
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

// The base call comes first because it runs the exchange that attaches the combos.
BOOL CGuideLinesDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  auto fill = [](CComboBox& combo, const GuideLineList* list) {
    if (!list || !list->m_hLines) return;
    HandleClass lock(list->m_hLines, 1);
    const auto* pos = static_cast<const std::int32_t*>(lock.Lock());
    // Entries are 4 bytes long. The smaller of count and room wins: a count of 10 over a block of
    // 24 bytes gives 6 lines.
    const int room = static_cast<int>(GlobalSize(list->m_hLines) / 4);
    for (int n = 0; n < std::min(list->m_nCount, room); ++n) combo.AddString(Int(pos[n]).c_str());
  };
  fill(m_comboVert, m_pVertLines);
  fill(m_comboHorz, m_pHorzLines);
  return TRUE;
}

// The field is emptied even when the value is already listed. The comparison is by text, so 7 and
// 07 count as two lines.
void CGuideLinesDlg::AddTyped(CComboBox& combo, CString& text) {
  if (text.IsEmpty()) return;
  // Copied first, because text refers to the member that the next line empties.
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

  // Marks the field as showing the picked line unchanged, which EditChange needs to tell a removal
  // from ordinary typing.
  m_bHorzEdited = 0;
  m_nHorzSel = m_comboHorz.GetCurSel();
}

void CGuideLinesDlg::OnSelchangeCombo1060() {
  m_bVertEdited = 0;
  m_nVertSel = m_comboVert.GetCurSel();
}

// The first change after a pick decides. With 120 picked, deleting the whole text at once finds
// edited at 0 and removes the line; going back by one character leaves 12 and sets edited, so
// emptying the field later removes nothing.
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
  // One character at most is taken out per change: 12a beeps and becomes 12.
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

// The count is 0 until the new values are in place, so an empty combo leaves an empty list.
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
    // A lone minus sign passes the typing filter but is no number; it is stored as 0.
    if (std::sscanf(line.GetString(), "%d", &v) != 1) v = 0;
    pos[i] = v;
  }
  list->m_nCount = n;
}

// The lines of the combos are what gets stored; text still in a field and not entered is not
// added.
void CGuideLinesDlg::OnOK() {
  UpdateData(FALSE);
  StoreList(m_comboHorz, m_pHorzLines);
  StoreList(m_comboVert, m_pVertLines);
  EndDialog(IDOK);
}

// Cancel does not bring the cleared lists back.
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

}  // namespace editorkit
