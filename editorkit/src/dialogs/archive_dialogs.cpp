/*
 * Lets the user choose a font file to open, or a name to save under, from numbered folders called
 * archives, whose names and folders are kept in a registry key. The two file dialogs share a base
 * that fills the archive combo box, lists the files of the chosen folder by up to three masks and
 * can assign a new archive. After a change of archive the base calls OnSelchangeArchive, where
 * each dialog refills its list and updates its own state. The path chosen is left in m_strPath.
 * RegisterArchiveDialogResources supplies the templates, so it has to run before a dialog is
 * shown.
 */
#include "archive_dialogs.h"

#include <dirent.h>
#include <fnmatch.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>

#include "afx_profile.h"
#include "ui_services.h"
#include "string_table.h"

namespace {
constexpr DWORD kDialog = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
constexpr DWORD kButton = WS_VISIBLE | WS_TABSTOP;
constexpr DWORD kDefault = WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON;

std::string Lower(std::string s) {
  // The cast matters: tolower is undefined for negative values, which a plain char can hold for
  // bytes above 127.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Built once on first use and shared: registered as a whole with the dialog templates, and passed
// along by Text with each lookup.
const std::vector<std::pair<UINT, std::string>>& Strings() {
  static const std::vector<std::pair<UINT, std::string>> table = {
      {IDS_SELECT_DIRECTORY, "Select directory"},
      {IDS_ARCHIVE_TAKEN,
       "This archive number has already been assigned! Do you want  to replace the old definition?"},
      {IDS_REPLACE_FONT, "There is already a font with this name. Do you want to replace it?"},
      {IDS_NO_FILE_SELECTED, "No file selected for open!"},
      {IDS_NO_ARCHIVE,
       "No archive defined yet! ==>Define via \"Assign...\" or enter archive definition to registry!"},
      {IDS_REGISTRY_KEY_FAILED, "Registry key could neither be accessed nor defined!"},
  };
  return table;
}

std::string Text(UINT id) { return platform::LoadStringOr(id, Strings()); }
}  // namespace

// The control ids used here are the ones the dialogs pass to MapCommand, SubclassDlgItem and
// GetDlgItem, so a change to one has to be made in both places.
void editorkit::RegisterArchiveDialogResources(const char* openCaption, const char* saveCaption) {
  platform::RegisterStrings(Strings());
  const DWORD combo = WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_SORT;
  const DWORD list = WS_VISIBLE | WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_SORT | LBS_NOINTEGRALHEIGHT;
  platform::RegisterDialogTemplates(
      {{IDD_OPEN_FROM_ARCHIVE, openCaption, kDialog, 0, 0, 230, 170,
        {{-1, "STATIC", "Archive", WS_VISIBLE, 7, 7, 60, 8},
         {IDC_OPEN_ARCHIVE, "COMBOBOX", "", combo, 7, 17, 150, 100},
         {IDC_OPEN_FILES, "LISTBOX", "", list, 7, 36, 150, 127},
         {IDOK, "BUTTON", "Open", kDefault, 170, 17, 55, 14},
         {IDCANCEL, "BUTTON", "Cancel", kButton, 170, 34, 55, 14},
         {IDC_ASSIGN_ARCHIVE, "BUTTON", "Assign an archive", kButton, 170, 60, 55, 14}}},
       {IDD_SAVE_TO_ARCHIVE, saveCaption, kDialog, 0, 0, 230, 190,
        {{-1, "STATIC", "Archive", WS_VISIBLE, 7, 7, 60, 8},
         {IDC_SAVE_ARCHIVE, "COMBOBOX", "", combo, 7, 17, 150, 100},
         {IDC_SAVE_FILES, "LISTBOX", "", list, 7, 36, 150, 110},
         {-1, "STATIC", "Name for output file", WS_VISIBLE, 7, 152, 100, 8},
         {IDC_SAVE_NAME, "EDIT", "", WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 7, 163, 150, 12},
         {IDOK, "BUTTON", "Save", kDefault, 170, 17, 55, 14},
         {IDCANCEL, "BUTTON", "Cancel", kButton, 170, 34, 55, 14},
         {IDC_ASSIGN_ARCHIVE, "BUTTON", "Assign an archive", kButton, 170, 60, 55, 14}}},
       {IDD_DEFINE_ARCHIVE_NUMBER, "Define Archive Number", kDialog, 0, 0, 220, 70,
        {{IDC_ARCHIVE_FOLDER, "STATIC", "", WS_VISIBLE, 7, 7, 206, 16},
         {-1, "STATIC", "Archive number", WS_VISIBLE, 7, 30, 60, 8},
         {IDC_ARCHIVE_NUMBER, "EDIT", "", WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 70, 28, 40, 12},
         {IDOK, "BUTTON", "OK", kDefault, 105, 50, 50, 14},
         {IDCANCEL, "BUTTON", "Cancel", kButton, 163, 50, 50, 14}}}});
}

// A key that cannot be listed is created, which leaves the object with no archives. The user sees
// a message only if creation fails as well.
CArchiveRegistry::CArchiveRegistry() {
  if (m_registry.EnumValueNames(m_strKey, m_names)) return;
  if (m_registry.CreateKey(m_strKey)) return;
  AfxMessageBox(Text(IDS_REGISTRY_KEY_FAILED) + "\r\n" + m_strKey, MB_OK | MB_ICONEXCLAMATION);
}

int CArchiveRegistry::GetFirstName(std::string& name) {
  m_nPosition = 0;
  return GetNextName(name);
}

// Steps through m_names with a position kept in the object, so there is one walk at a time and
// GetFirstName restarts it. Past the end the name is emptied and 0 returned.
int CArchiveRegistry::GetNextName(std::string& name) {
  if (m_nPosition >= m_names.size()) {
    name.clear();
    return 0;
  }
  name = m_names[m_nPosition++];
  return 1;
}

// Succeeds only for a name in m_names whose value can be read; otherwise folder is left empty,
// which callers take as "no folder".
int CArchiveRegistry::GetArchivePath(const std::string& name, std::string& folder) const {
  folder.clear();
  if (std::find(m_names.begin(), m_names.end(), name) == m_names.end()) return 0;
  std::string data;
  if (!m_registry.ReadString(m_strKey, name, data)) return 0;
  folder = data;
  // The closing slash is guaranteed here, because callers append the file name directly:
  // "/data/fonts" becomes "/data/fonts/".
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return 1;
}

// Asks for a folder, then for a number, and stores the pair. name is output only: it is emptied
// first and set once the value was written, so a cancelled step returns 0 with an empty name.
int CArchiveRegistry::AssignArchive(std::string& name) {
  name.clear();
  std::string folder;
  if (!Ui().BrowseForFolder(Text(IDS_SELECT_DIRECTORY), folder)) return 0;
  CDefineArchiveNumberDlg number;
  number.m_strFolder = folder.c_str();
  number.m_nArchiveNumber = 0;
  if (number.DoModal() != IDOK) return 0;
  char text[16];
  // Four digits with leading zeros: 7 becomes "AR0007". The limit of 9999 in the number dialog
  // keeps the width fixed.
  std::snprintf(text, sizeof text, "AR%04u", number.m_nArchiveNumber);
  std::string held;
  // A value already stored under this number is shown with its folder and replaced only after a
  // yes.
  if (m_registry.ReadString(m_strKey, text, held) &&
      AfxMessageBox(Text(IDS_ARCHIVE_TAKEN) + "\r\n" + held, MB_YESNO | MB_ICONQUESTION) != IDYES)
    return 0;
  const int written = m_registry.WriteString(m_strKey, text, folder);
  name = text;
  // A replaced archive is in the list already and must not appear there twice.
  if (std::find(m_names.begin(), m_names.end(), name) == m_names.end()) m_names.push_back(name);
  if (!written) name.clear();
  return written;
}

void CDefineArchiveNumberDlg::DoDataExchange(CDataExchange* dx) {
  DDX_Text(dx, IDC_ARCHIVE_FOLDER, m_strFolder);
  DDX_Text(dx, IDC_ARCHIVE_NUMBER, m_nArchiveNumber);
  DDV_MinMaxUInt(dx, m_nArchiveNumber, 0, 9999);
}

// ------------------------------------------------------------------ the shared part

CArchiveFileDlg::CArchiveFileDlg(UINT idTemplate, CWnd* parent, int comboId, int listId)
    : CDialog(idTemplate, parent), m_comboId(comboId), m_listId(listId) {
  // The button has the same id in both templates, so one mapping in the base serves both dialogs.
  MapCommand(IDC_ASSIGN_ARCHIVE, BN_CLICKED, [this] { OnAssignAnArchive(); });
}

std::string CArchiveFileDlg::ArchiveFolder() const {
  // Until InitArchives has attached the combo box there is no window to ask; this and an empty
  // selection both give an empty folder.
  if (!m_comboArchive.m_hWnd) return {};
  const int sel = m_comboArchive.GetCurSel();
  if (sel < 0) return {};
  CString name;
  m_comboArchive.GetLBText(sel, name);
  std::string folder;
  m_archives.GetArchivePath(name.str(), folder);
  return folder;
}

// Adds to the list without clearing it, so that several masks can be gathered one after another.
// An empty mask, or a folder that is unset or cannot be opened, adds nothing.
void CArchiveFileDlg::FillFileList(const CString& mask) {
  const std::string folder = ArchiveFolder();
  if (folder.empty() || mask.IsEmpty()) return;
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  std::vector<std::string> names;
  // Letter case is ignored in the match: the mask "*.FNT" also takes "a.fnt".
  while (const dirent* e = ::readdir(dir))
    if (::fnmatch(mask.GetString(), e->d_name, FNM_CASEFOLD) == 0) names.push_back(e->d_name);
  ::closedir(dir);
  // In the list's own order, so that each name goes in at the end.
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) { return Lower(a) < Lower(b); });
  // Redrawing is held back so that a long list is painted once and not after each name.
  m_listFiles.SetRedraw(FALSE);
  for (const std::string& n : names) m_listFiles.AddString(n.c_str());
  m_listFiles.SetRedraw(TRUE);
}

void CArchiveFileDlg::FillAllMasks() {
  // Cleared once here, because FillFileList only appends.
  m_listFiles.ResetContent();
  FillFileList(m_strMask1);
  if (!m_strMask2.IsEmpty()) FillFileList(m_strMask2);
  if (!m_strMask3.IsEmpty()) FillFileList(m_strMask3);
  // On an empty list this selects nothing, and the selection handlers test for just that.
  m_listFiles.SetCurSel(0);
}

// Needs the controls to exist, so the dialogs call it after CDialog::OnInitDialog. Without an
// archive it tells the user, disables OK and returns FALSE, and the caller then leaves the file
// list unfilled.
BOOL CArchiveFileDlg::InitArchives() {
  m_comboArchive.SubclassDlgItem(static_cast<UINT>(m_comboId), this);
  m_listFiles.SubclassDlgItem(static_cast<UINT>(m_listId), this);
  if (m_strMask1.IsEmpty()) m_strMask1 = "*.*";
  for (const std::string& n : m_archives.Names()) m_comboArchive.AddString(n.c_str());
  if (m_comboArchive.GetCount() > 0) {
    m_comboArchive.SetCurSel(0);
    return TRUE;
  }
  AfxMessageBox(Text(IDS_NO_ARCHIVE), MB_OK | MB_ICONEXCLAMATION);
  if (CWnd* ok = GetDlgItem(IDOK)) ok->EnableWindow(FALSE);
  return FALSE;
}

void CArchiveFileDlg::OnAssignAnArchive() {
  std::string name;
  if (!m_archives.AssignArchive(name)) return;
  int at = m_comboArchive.FindString(-1, name.c_str());
  // The combo box is sorted, so the new entry may land anywhere; the index returned by AddString
  // is the one to select.
  if (at < 0) at = m_comboArchive.AddString(name.c_str());
  m_comboArchive.SetCurSel(at);
  // Setting the selection from code sends no CBN_SELCHANGE, so the handler is called directly. The
  // call is virtual and reaches the open or the save dialog.
  OnSelchangeArchive();
}

// ------------------------------------------------------------------ open

COpenFromArchiveDlg::COpenFromArchiveDlg(CWnd* parent)
    : CArchiveFileDlg(IDD_OPEN_FROM_ARCHIVE, parent, IDC_OPEN_ARCHIVE, IDC_OPEN_FILES) {
  MapCommand(IDC_OPEN_ARCHIVE, CBN_SELCHANGE, [this] { OnSelchangeCombo1000(); });
  MapCommand(IDC_OPEN_FILES, LBN_SELCHANGE, [this] { OnSelchangeList1002(); });
  MapCommand(IDC_OPEN_FILES, LBN_DBLCLK, [this] { OnDblclkList1002(); });
}

BOOL COpenFromArchiveDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (InitArchives()) OnSelchangeCombo1000();
  return TRUE;
}

void COpenFromArchiveDlg::OnSelchangeArchive() {
  FillAllMasks();
  OnSelchangeList1002();
}

// Keeps OK and m_strPath in step with the list: with no file selected OK is off, otherwise the
// path is rebuilt from the folder and the file name.
void COpenFromArchiveDlg::OnSelchangeList1002() {
  CWnd* ok = GetDlgItem(IDOK);
  const int sel = m_listFiles.GetCurSel();
  if (m_listFiles.GetCount() == 0 || sel < 0) {
    if (ok) ok->EnableWindow(FALSE);
    return;
  }
  CString file;
  m_listFiles.GetText(sel, file);
  m_strPath = (ArchiveFolder() + file.str()).c_str();
  UpdateData(FALSE);
  if (ok) ok->EnableWindow(TRUE);
}

void COpenFromArchiveDlg::OnDblclkList1002() {
  // Brings m_strPath up to date before the dialog is closed.
  OnSelchangeList1002();
  OnOK();
}

void COpenFromArchiveDlg::OnOK() {
  const int sel = m_listFiles.GetCurSel();
  // Tested again because a double click calls OnOK directly, whatever the state of the button.
  if (m_listFiles.GetCount() == 0 || sel < 0) {
    AfxMessageBox(Text(IDS_NO_FILE_SELECTED), MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  CString file;
  m_listFiles.GetText(sel, file);
  m_strPath = (ArchiveFolder() + file.str()).c_str();
  EndDialog(IDOK);
}

// ------------------------------------------------------------------ save

CSaveToArchiveDlg::CSaveToArchiveDlg(CWnd* parent)
    : CArchiveFileDlg(IDD_SAVE_TO_ARCHIVE, parent, IDC_SAVE_ARCHIVE, IDC_SAVE_FILES) {
  MapCommand(IDC_SAVE_ARCHIVE, CBN_SELCHANGE, [this] { OnSelchangeCombo1111(); });
  MapCommand(IDC_SAVE_FILES, LBN_SELCHANGE, [this] { OnSelchangeList1112(); });
  MapCommand(IDC_SAVE_FILES, LBN_DBLCLK, [this] { OnDblclkList1112(); });
  MapCommand(IDC_SAVE_NAME, EN_CHANGE, [this] { OnChangeEdit1113(); });
}

void CSaveToArchiveDlg::DoDataExchange(CDataExchange* dx) {
  DDX_Text(dx, IDC_SAVE_NAME, m_strOutputName);
  DDV_MaxChars(dx, m_strOutputName, 259);
}

BOOL CSaveToArchiveDlg::OnInitDialog() {
  // InitArchives sets the same default, but only later, and the two lines below already copy the
  // mask.
  if (m_strMask1.IsEmpty()) m_strMask1 = "*.*";
  m_strOutputName = m_strMask1;
  m_strPath = m_strMask1;
  // Attached before the base call, since the exchange there writes the name into this edit field.
  m_editName.SubclassDlgItem(IDC_SAVE_NAME, this);
  // While this flag is set, OnChangeEdit1113 ignores the change messages caused by the dialog's
  // own writes.
  m_bWritingName = true;
  CDialog::OnInitDialog();
  m_bWritingName = false;
  if (InitArchives()) OnSelchangeCombo1111();
  return TRUE;
}

void CSaveToArchiveDlg::OnSelchangeArchive() {
  FillAllMasks();
  OnSelchangeList1112();
  // With no file to take a name from, the current name is kept and joined to the new folder. This
  // replaces the bare name that OnSelchangeList1112 has just put into m_strPath.
  if (m_listFiles.GetCount() == 0 && m_comboArchive.GetCount() > 0) {
    m_strPath = (ArchiveFolder() + m_strOutputName.str()).c_str();
    m_bWritingName = true;
    UpdateData(FALSE);
    m_bWritingName = false;
    ApplySaveRule();
  }
}

// Save is off while the name is still the mask, and also when path and name are equal, since the
// path then has no folder: "a.fnt" alone is refused, "/data/a.fnt" is accepted.
void CSaveToArchiveDlg::ApplySaveRule() {
  const bool off = m_strPath == m_strMask1 || m_strOutputName == m_strMask1 || m_strPath == m_strOutputName;
  if (CWnd* save = GetDlgItem(IDOK)) save->EnableWindow(off ? FALSE : TRUE);
}

void CSaveToArchiveDlg::OnSelchangeList1112() {
  CWnd* save = GetDlgItem(IDOK);
  const int sel = m_listFiles.GetCurSel();
  if (m_listFiles.GetCount() == 0 || sel < 0) {
    m_strPath = m_strOutputName;
    if (save) save->EnableWindow(FALSE);
    return;
  }
  CString file;
  m_listFiles.GetText(sel, file);
  m_strOutputName = file;
  m_strPath = (ArchiveFolder() + file.str()).c_str();
  // The write to the edit field would otherwise run OnChangeEdit1113, which would treat the listed
  // name as typed text.
  m_bWritingName = true;
  UpdateData(FALSE);
  m_bWritingName = false;
  if (save) save->EnableWindow(TRUE);
}

void CSaveToArchiveDlg::OnDblclkList1112() {
  OnSelchangeList1112();
  OnOK();
}

// Runs on each change of the name field: it removes forbidden characters, forces an extension from
// the masks, puts the caret back, and then matches list, path and Save button to the result.
void CSaveToArchiveDlg::OnChangeEdit1113() {
  if (m_bWritingName || !m_hWnd) return;
  CEdit* edit = &m_editName;
  CString typedText;
  edit->GetWindowText(typedText);
  const std::string typed = typedText.str();
  int caret = 0, end = 0;
  edit->GetSel(caret, end);
  const std::string mask1 = Lower(m_strMask1.str()), mask2 = Lower(m_strMask2.str()), mask3 = Lower(m_strMask3.str());
  // The name part loses ',', '\', '*' and '/' (a name stays inside the archive folder).
  const size_t dot = typed.find('.');
  // The name ends at the first dot, so "a.b.fnt" has the name "a" and the extension ".b.fnt".
  // Without a dot, the whole text is the name.
  const std::string before = typed.substr(0, dot);
  std::string name;
  int firstRemoved = -1;
  for (size_t i = 0; i < before.size(); ++i) {
    const char c = before[i];
    if (c == ',' || c == '\\' || c == '*' || c == '/') {
      // Everything before the first removed character is kept, so its index also fits the
      // shortened name: "ab*c" becomes "abc" with the caret at 2.
      if (firstRemoved < 0) firstRemoved = static_cast<int>(i);
      continue;
    }
    name += c;
  }
  std::string ext = dot == std::string::npos ? std::string() : Lower(typed.substr(dot));
  bool replaced = false;
  // Dropping the leading '*' turns "*.fnt" into ".fnt". The test for an empty mask comes first
  // because substr(1) would throw on it.
  auto matches = [&](const std::string& mask) { return !mask.empty() && ext == mask.substr(1); };
  if (!matches(mask1) && !matches(mask2) && !matches(mask3)) {
    replaced = true;
    // The first mask supplies the extension in its own letter case: with "*.FNT", "ab.x" becomes
    // "ab.FNT" and the caret stands at 2, after the name.
    ext = mask1.empty() ? std::string() : m_strMask1.str().substr(1);
    if (firstRemoved < 0) caret = static_cast<int>(name.size());
    if (name.empty()) {
      // With nothing left of the name the whole mask returns, which ApplySaveRule reads as "no
      // name yet".
      name = m_strMask1.str();
      ext.clear();
      caret = 0;
    }
  }
  if (firstRemoved >= 0) caret = firstRemoved;
  // The field is rewritten only if something changed, so a name that fits keeps its letter case
  // and the caret is not disturbed.
  if (firstRemoved >= 0 || replaced) {
    m_strOutputName = (name + ext).c_str();
    m_bWritingName = true;
    edit->SetWindowText(m_strOutputName);
    edit->SetSel(caret, caret);
    m_bWritingName = false;
  } else {
    m_strOutputName = typed.c_str();
  }
  // With no match FindString gives -1, and SetCurSel(-1) then clears the selection.
  m_listFiles.SetCurSel(m_listFiles.FindString(-1, m_strOutputName));
  const std::string folder = ArchiveFolder();
  if (m_comboArchive.GetCount() > 0 && !folder.empty())
    m_strPath = (folder + m_strOutputName.str()).c_str();
  else
    m_strPath = m_strOutputName;
  ApplySaveRule();
}

void CSaveToArchiveDlg::OnOK() {
  // If the exchange fails, for instance on a name over 259 characters, the dialog stays open.
  // m_strPath is not rebuilt here; it is the one the change and selection handlers left.
  if (!UpdateData(TRUE)) return;
  if (m_strPath == m_strMask1 || m_strOutputName == m_strMask1) {
    AfxMessageBox(Text(IDS_NO_FILE_SELECTED), MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  // Opening for reading serves as the test for an existing file. Any answer but yes returns to the
  // open dialog, so another name can be chosen.
  if (m_bConfirmReplace == 1) {
    std::ifstream exists(m_strPath.str(), std::ios::binary);
    if (exists && AfxMessageBox(Text(IDS_REPLACE_FONT), MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  }
  EndDialog(IDOK);
}
