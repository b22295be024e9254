#include "qk_editor_dialogs.h"

#include <sys/stat.h>

#include <cctype>
#include <cstring>
#include <ctime>

#include "afx_gdi.h"
#include "string_table.h"

namespace {
// A string of the program's table, or the built-in English text.
std::string Text(UINT id) {
  std::string s = AfxLoadString(id);
  if (!s.empty()) return s;
  for (const auto& [sid, text] : QkEditorDialogStrings())
    if (sid == id) return text;
  return {};
}
}  // namespace

const std::vector<std::pair<UINT, std::string>>& QkEditorDialogStrings() {
  static const std::vector<std::pair<UINT, std::string>> table = {
      {IDS_DID_YOU_KNOW, "Did you know..."},
      {IDS_TIPS_FILE_MISSING, "Tips file does not exist in the prescribed directory"},
      {IDS_TIPS_FILE_TROUBLE, "Trouble reading the tips file"},
      {IDS_CHARACTER_EXISTS, "Character exists already - Overwrite ?"},
      {IDS_FIRST_CREATE_FONT, "You should first create a new font file,\nor open an existing one !"},
      {IDS_CONFIRM_NEW_CHAR, "Confirm New Character"},
      {IDS_CONFIRM, "Confirm"},
      {IDS_NEW_FONT_ITEM, "New Font"},
      {IDS_NEW_CHARACTER_ITEM, "New Character"},
  };
  return table;
}

const std::vector<DialogTemplate>& QkEditorDialogTemplates() {
  constexpr DWORD kDialog = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
  static const std::vector<DialogTemplate> table = {
      {IDD_TIP_OF_THE_DAY, "Tip of the Day", kDialog, 0, 0, 231, 164,
       {{-1, "STATIC", "", WS_VISIBLE, 12, 11, 207, 123},
        {IDC_TIP_PICTURE, "STATIC", "", WS_VISIBLE, 12, 11, 207, 123},
        {IDC_TIP_TEXT, "STATIC", "Some String", WS_VISIBLE, 28, 63, 177, 60},
        {IDC_TIP_STARTUP, "BUTTON", "&Show Tips on StartUp", WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 13, 146, 85, 10},
        {IDC_TIP_NEXT, "BUTTON", "&Next Tip", WS_VISIBLE | WS_TABSTOP, 109, 143, 50, 14},
        {IDOK, "BUTTON", "&Close", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 168, 143, 50, 14}}},
      {IDD_CONFIRM_NUMBER, "confirm", kDialog, 0, 0, 186, 54,
       {{-1, "STATIC", "Enter character number", WS_VISIBLE, 7, 9, 90, 8},
        {IDC_CHAR_NUMBER, "EDIT", "", WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, 100, 7, 60, 12},
        {IDOK, "BUTTON", "OK", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 36, 33, 50, 14},
        {IDCANCEL, "BUTTON", "Cancel", WS_VISIBLE | WS_TABSTOP, 100, 33, 50, 14}}},
      {IDD_NEW_FILE_OR_CHAR, "New File or Character", kDialog, 0, 0, 150, 90,
       {{IDC_NEW_CHOICE_LIST, "LISTBOX", "", WS_VISIBLE | WS_TABSTOP | WS_BORDER | LBS_NOTIFY, 7, 7, 136, 50},
        {IDOK, "BUTTON", "OK", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 20, 66, 50, 14},
        {IDCANCEL, "BUTTON", "Cancel", WS_VISIBLE | WS_TABSTOP, 80, 66, 50, 14}}},
  };
  return table;
}

void QkEditorRegisterDialogResources() {
  platform::RegisterDialogTemplates(QkEditorDialogTemplates());
  std::vector<std::pair<UINT, std::string>> missing;
  for (const auto& entry : QkEditorDialogStrings())
    if (AfxLoadString(entry.first).empty()) missing.push_back(entry);
  if (!missing.empty()) platform::RegisterStrings(missing);
}

// ------------------------------------------------------------------ New File or Character

BOOL CNewFileOrCharDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // Appended (not sorted in), so the list keeps this order whatever its style.
  m_list.InsertString(-1, Text(IDS_NEW_FONT_ITEM).c_str());
  m_list.InsertString(-1, Text(IDS_NEW_CHARACTER_ITEM).c_str());
  m_list.SetCurSel(1);
  return TRUE;
}

void CNewFileOrCharDlg::OnOK() {
  m_nChoice = m_list.GetCurSel();
  CDialog::OnOK();
}

// ------------------------------------------------------------------ character number

CConfirmOverwriteDlg::CConfirmOverwriteDlg(CWnd* parent) : CDialog(IDD_CONFIRM_NUMBER, parent) {
  m_strCaption = Text(IDS_CONFIRM).c_str();
}

void CConfirmOverwriteDlg::DoDataExchange(CDataExchange* dx) {
  DDX_Text(dx, IDC_CHAR_NUMBER, m_nCharNumber);
  DDV_MinMaxInt(dx, m_nCharNumber, 1, 65000);
}

BOOL CConfirmOverwriteDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(m_strCaption);
  return TRUE;
}

void CConfirmOverwriteDlg::CheckNumber() {
  if (m_numberTaken && m_numberTaken(m_nCharNumber)) {
    if (AfxMessageBox(Text(IDS_CHARACTER_EXISTS), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES) {
      m_bOverwrite = 1;
      EndDialog(IDOK);
    } else {
      EndDialog(IDCANCEL);
    }
    return;
  }
  if (m_countNewCharacter) m_countNewCharacter();
  EndDialog(IDOK);
}

void CConfirmOverwriteDlg::OnOK() {
  if (!m_bCheckExisting && !m_bCheckFontOpen) {
    CDialog::OnOK();
    return;
  }
  // A refused number (the standard message was shown) keeps the dialog open.
  if (!UpdateData(TRUE) || m_nCharNumber == 0) return;
  if (m_bCheckFontOpen && !(m_fontOpen && m_fontOpen())) {
    AfxMessageBox(Text(IDS_FIRST_CREATE_FONT), MB_OK);
    EndDialog(IDCANCEL);
    return;
  }
  CheckNumber();
}

// ------------------------------------------------------------------ Tip of the Day

CTipDlg::CTipDlg(CWnd* parent, const char* tipsFile, const char* noTipText)
    : CDialog(IDD_TIP_OF_THE_DAY, parent), m_strNoTip(noTipText ? noTipText : "") {
  CWinApp* app = AfxGetApp();
  m_bStartup = TRUE;
  if (!app) return;
  m_bStartup = app->GetProfileInt("Tip", "StartUp", 0) == 0 ? TRUE : FALSE;
  long pos = static_cast<long>(app->GetProfileInt("Tip", "FilePos", 0));
  m_file = std::fopen(tipsFile, "r");
  if (!m_file) {
    m_strTip = Text(IDS_TIPS_FILE_MISSING).c_str();
    return;
  }
  // A tips file with another time stamp starts again with its first tip.
  struct stat st {};
  std::string stamp;
  if (::fstat(fileno(m_file), &st) == 0) {
    const std::time_t t = st.st_mtime;
    char buffer[64] = {};
    if (const char* c = std::ctime(&t)) std::snprintf(buffer, sizeof buffer, "%s", c);
    stamp = buffer;
    while (!stamp.empty() && std::isspace(static_cast<unsigned char>(stamp.back()))) stamp.pop_back();
  }
  if (app->GetProfileString("Tip", "TimeStamp", "").str() != stamp) {
    pos = 0;
    app->WriteProfileString("Tip", "TimeStamp", stamp.c_str());
  }
  if (pos < 0 || std::fseek(m_file, pos, SEEK_SET) != 0) {
    AfxMessageBox(Text(IDS_TIPS_FILE_TROUBLE), MB_OK);
    return;
  }
  GetNextTipString(m_strTip);
}

CTipDlg::~CTipDlg() {
  if (m_file) {
    if (CWinApp* app = AfxGetApp()) app->WriteProfileInt("Tip", "FilePos", static_cast<int>(std::ftell(m_file)));
    std::fclose(m_file);
  }
}

void CTipDlg::GetNextTipString(CString& text) {
  text = "";
  if (!m_file) return;
  // Comment lines start with a blank, a tab, a line feed or ';'. A file without a
  // single tip line is read round once and gives the no-tip text.
  char line[1000];
  bool wrapped = false;
  for (;;) {
    if (!std::fgets(line, sizeof line, m_file)) {
      if (wrapped) {
        text = m_strNoTip;
        return;
      }
      wrapped = true;
      if (std::fseek(m_file, 0, SEEK_SET) != 0) {
        AfxMessageBox(Text(IDS_TIPS_FILE_TROUBLE), MB_OK);
        return;
      }
      continue;
    }
    const char c = line[0];
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == ';' || c == '\0') continue;
    text = line;
    return;
  }
}

void CTipDlg::DoDataExchange(CDataExchange* dx) {
  DDX_Check(dx, IDC_TIP_STARTUP, m_bStartup);
  DDX_Text(dx, IDC_TIP_TEXT, m_strTip);
}

BOOL CTipDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (!m_file) {
    if (CWnd* next = GetDlgItem(IDC_TIP_NEXT)) next->EnableWindow(FALSE);
  }
  MapCommand(IDC_TIP_NEXT, BN_CLICKED, [this] { OnNextTip(); });
  OnPaint();
  return TRUE;
}

void CTipDlg::OnPaint() {
  CWnd* area = GetDlgItem(IDC_TIP_PICTURE);
  if (!area) return;
  CRect r;
  area->GetClientRect(&r);
  CDC* dc = area->GetDC();
  if (!dc) return;
  dc->FillSolidRect(&r, RGB(255, 255, 255));
  CBitmap bulb;
  int bulbWidth = 0, bulbHeight = 0;
  if (bulb.LoadBitmap(IDB_TIP_BULB)) {
    bulbWidth = bulb.Width();
    bulbHeight = bulb.Height();
    CDC memory;
    if (memory.CreateCompatibleDC(dc)) {
      CBitmap* old = memory.SelectObject(&bulb);
      dc->BitBlt(r.left, r.top, bulbWidth, bulbHeight, &memory, 0, 0, SRCCOPY);
      memory.SelectObject(old);
    }
  }
  CFont font;
  font.CreatePointFont(120, "Arial", dc);
  CFont* oldFont = dc->SelectObject(&font);
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(RGB(0, 0, 0));
  // The heading's band is the bulb's height, also without the picture: a band as high
  // as the area would put the heading under the tip.
  RECT line{r.left + bulbWidth, r.top, r.right, r.top + (bulbHeight > 0 ? bulbHeight : 53)};
  dc->DrawText(Text(IDS_DID_YOU_KNOW), &line, DT_LEFT | DT_SINGLELINE | DT_VCENTER);
  dc->SelectObject(oldFont);
  area->ReleaseDC(dc);
}

HBRUSH CTipDlg::OnCtlColor(CDC* dc, CWnd* control, UINT ctlColor) {
  if (control && control->GetDlgCtrlID() == IDC_TIP_TEXT) return static_cast<CBrush*>(GetStockObject(WHITE_BRUSH));
  return CDialog::OnCtlColor(dc, control, ctlColor);
}

void CTipDlg::OnNextTip() {
  GetNextTipString(m_strTip);
  UpdateData(FALSE);
}

void CTipDlg::OnOK() {
  CDialog::OnOK();
  // "StartUp" 0 means: show the tips at start.
  if (CWinApp* app = AfxGetApp()) app->WriteProfileInt("Tip", "StartUp", m_bStartup ? 0 : 1);
}
