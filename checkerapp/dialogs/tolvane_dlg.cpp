#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "options_dlg.h"
#include "save_journal.h"
#include "splash_wnd.h"
#include "string_table.h"
#include "tolvane.h"
#include "win_files.h"
#include "zvx_archive.h"

IMPLEMENT_DYNAMIC(CTolvaneDlg, CZVXBaseDlg)

using namespace tolvane;

namespace {
// Lines the result listing holds before it is cleared with the overflow note.
constexpr int kListingLines = 2000000;
constexpr const char* kTargetHeld = "cannot be written: another program holds it";
}  // namespace

CTolvaneDlg::CTolvaneDlg(CWnd* parent) : CZVXBaseDlg(IDD_TOLVANE, parent) {
  m_nAboutMenuId = IDS_ABOUT_MENU;
  const std::pair<int, int> targets[] = {{kOutDirCombo, IDC_TARGET_DIR},
                                         {kOutFileList, IDC_TARGET_LIST},
                                         {kOutFileEdit, IDC_TARGET_FILE},
                                         {kOutputFilterCombo, IDC_FORMAT}};
  for (const auto& [entry, id] : targets) m_nIDs[entry - 1] = id;
  m_bInputDirPerFilter = m_bOutputDirPerFilter = 1;
}

CTolvaneDlg::~CTolvaneDlg() = default;

void CTolvaneDlg::DoDataExchange(CDataExchange* dx) {
  CZVXBaseDlg::DoDataExchange(dx);
  DDX_Control(dx, IDC_FORMAT, m_comboFormat);
  DDX_Control(dx, IDC_SOURCE_FILE, m_editSourceFile);
  DDX_Control(dx, IDC_TARGET_FILE, m_editTargetFile);
  DDX_Control(dx, IDC_SOURCE_DIR, m_comboSourceDir);
  DDX_Control(dx, IDC_SOURCE_LIST, m_listSource);
  DDX_Control(dx, IDC_TARGET_DIR, m_comboTargetDir);
  DDX_Control(dx, IDC_TARGET_LIST, m_listTarget);
  DDX_Text(dx, IDC_SELECTED_OPTIONS, m_strSelectedOptions);
}

BOOL CTolvaneDlg::OnInitDialog() {
  CZVXBaseDlg::OnInitDialog();  // the dialog objects and the settings of the profile
  // The result listing holds a whole batch of many fonts (a check of every glyph of forty
  // fonts lists some 50,000 lines), not only the 32,767 of a plain list box.
  if (CListBox* listing = m_pLogList ? m_pLogList->ListBox() : nullptr) listing->SetItemLimit(kListingLines);
  MapCommand(IDC_SOURCE_DIR, CBN_SELENDOK, [this] { OnSelendokComboSourceDir(); });
  MapNotify(IDC_SOURCE_LIST, NM_CLICK, [this](NMHDR*, LRESULT* r) { OnClickListSourceFile(); if (r) *r = 0; });
  // A selection made with the keyboard (Ctrl+A, Shift+arrows) moves the target as a click does.
  MapNotify(IDC_SOURCE_LIST, LVN_ITEMCHANGED, [this](NMHDR*, LRESULT* r) { OnClickListSourceFile(); if (r) *r = 0; });
  MapNotify(IDC_SOURCE_LIST, NM_DBLCLK, [this](NMHDR*, LRESULT* r) { OnDblclkListSourceFile(); if (r) *r = 0; });
  MapCommand(IDC_TARGET_DIR, CBN_SELENDOK, [this] { OnSelendokComboTargetDir(); });
  MapNotify(IDC_TARGET_LIST, NM_CLICK, [this](NMHDR*, LRESULT* r) { OnClickListTargetFile(); if (r) *r = 0; });
  MapNotify(IDC_TARGET_LIST, NM_DBLCLK, [this](NMHDR*, LRESULT* r) { OnDblclkListTargetFile(); if (r) *r = 0; });
  MapCommand(IDC_SOURCE_BROWSE, BN_CLICKED, [this] { OnButtonSourceBrowse(); });
  MapCommand(IDC_TARGET_BROWSE, BN_CLICKED, [this] { OnButtonTargetBrowse(); });
  MapCommand(IDC_OPTIONS, BN_CLICKED, [this] { OnOptions(); });
  MapCommand(IDC_SELECTED_OPTIONS, EN_CHANGE, [this] { OnChangeSelectedOptions(); });
  MapCommand(IDC_CHECK, BN_CLICKED, [this] { OnCheck(); });
  MapCommand(IDC_TARGET_FILE, EN_KILLFOCUS, [this] { OnKillFocusTargetFile(); });
  MapCommand(IDC_FORMAT, CBN_SELENDOK, [this] { OnSelendokComboFormat(); });
  ShowSelectedChecks();
  UpdateData(FALSE);
  SyncTargetSelector();
  UpdateControls();
  CSplashWnd::SetSplashBitmap(IDB_TOLVANE_SPLASH);
  CSplashWnd::SetOwnerModal(TRUE);  // the dialog is the program's modal main window
  CSplashWnd::ShowSplashScreen(this);
  return TRUE;
}

HBRUSH CTolvaneDlg::OnCtlColor(CDC* dc, CWnd* control, UINT ctlColor) {
  HBRUSH brush = CZVXBaseDlg::OnCtlColor(dc, control, ctlColor);
  const int id = control ? control->GetDlgCtrlID() : 0;
  if (id == IDC_SOURCE_GROUP || id == IDC_TARGET_GROUP) dc->SetTextColor(RGB(0, 0, 128));
  if (id == IDC_OPTIONS_GROUP) dc->SetTextColor(RGB(255, 0, 0));
  return brush;
}

// ---------------------------------------------------------------------------------------
// The run buttons

void CTolvaneDlg::RunFromButton(int buttonId, int checkOnly) {
  // While a batch runs the button that started it asks whether to cancel; the batch
  // keeps the mode it started in whatever the answer.
  if (m_bBusy) {
    InterruptProcess();
    return;
  }
  m_bCheckOnly = checkOnly;
  // A correcting run writes each of several fonts under its own name in the target
  // folder, and so does one font when the target name box is empty: the folder is the
  // target then, whatever way the selection was made.
  bool folderForRun = false;
  if (!checkOnly && m_pInput && m_pOutputSelector && !m_pOutputSelector->IsMultiple()) {
    CString name;
    m_editTargetFile.GetWindowText(name);
    if (m_pInput->LoopCount() > 1) {
      SyncTargetSelector();
    } else if (name.Trim().IsEmpty()) {
      m_pOutputSelector->AddMode(multi_file, 1);
      folderForRun = true;
    }
  }
  if (UpdateData(TRUE)) {
    m_nRunButtonId = buttonId;
    ApplyZVXLoop();
    m_nRunButtonId = -1;
  }
  if (folderForRun && m_pOutputSelector) m_pOutputSelector->RmvMode(multi_file, 1);
  m_bCheckOnly = 1;
}

void CTolvaneDlg::OnOK() { RunFromButton(IDOK, 0); }
void CTolvaneDlg::OnCheck() { RunFromButton(IDC_CHECK, 1); }

CString CTolvaneDlg::EmSquareText(int emSize) const {
  if (emSize > 0) {
    CString text;
    text.Format("%d", emSize);
    return text;
  }
  return CString(AfxLoadString(emSize == 0 ? IDS_VARIOUS : IDS_UNKNOWN));
}

void CTolvaneDlg::OnOptions() {
  m_bBusy = 1;
  UpdateControls();
  const int em = GetCommonEmSize(m_pInput.get());
  if (QKInForce()) EditQKOptions(em);
  else EditBEOptions(em);
  m_bBusy = 0;
  UpdateControls();
}

// The options dialog edits a copy of the set; only OK copies it back, every field (the
// two serif directions, which have no control, included) and rebuilds the summary.
void CTolvaneDlg::EditOptions(COptionsDlg& dialog, CheckOptionSet& options, int emSize) {
  dialog.m_strEmText = EmSquareText(emSize);
  dialog.m_options = options;
  if (dialog.DoModal() != IDOK) return;
  options = dialog.m_options;
  ShowSelectedChecks();
}

void CTolvaneDlg::EditBEOptions(int emSize) {
  CBEOptionsDlg dialog(nullptr);
  EditOptions(dialog, m_beOptions, emSize);
}

void CTolvaneDlg::EditQKOptions(int emSize) {
  CQKOptionsDlg dialog(nullptr);
  EditOptions(dialog, m_qkOptions, emSize);
}

bool CTolvaneDlg::QKInForce() const { return m_pOutputFilter && m_pOutputFilter->GetFltIndex() == 2; }

void CTolvaneDlg::ShowSelectedChecks() {
  m_strSelectedOptions = OptionsInForce().Summary();
  UpdateData(FALSE);
}

// ---------------------------------------------------------------------------------------
// The tool dialog's steps

void CTolvaneDlg::Serialize(CZVXArchive& ar) {
  CZVXBaseDlg::Serialize(ar);
  m_beOptions.Serialize(ar);
  m_qkOptions.Serialize(ar);
}

void CTolvaneDlg::InitFontFilter() {
  FillFontFilterStandard();
  // "Basic Format": BE fonts (index 1) or QK fonts (index 2).
  m_fltOutput.patterns.resize(2);
  m_fltOutput.names.resize(2);
  m_fltOutput.index = 0;
  CZVXBaseDlg::InitFontFilter();
}

void CTolvaneDlg::InitFontSelector() {
  if (!m_pInput) {
    CString dir = m_strPersonalDir;
    DlgUtil::RmvSeparator(dir);
    m_pInput = std::make_unique<CPathSelDCFL>(this, IDC_SOURCE_DIR, IDC_SOURCE_LIST, IDC_SOURCE_FILE,
                                              multi_file | show_drives | list_subdirs | path_per_filter, &dir,
                                              m_pOutputFilter.get(), nullptr);
  }
  CZVXBaseDlg::InitFontSelector();
}

void CTolvaneDlg::InitApplicationNames() {
  m_strToolName = kProgramName;
  m_strVersion = kVersion;
  m_strTitle = kProgramName;
  m_strAbout = CString(kProgramName) + " " + kVersion;
}

int CTolvaneDlg::InitLoop() {
  m_bCorrectingBatch = m_bCheckOnly ? 0 : 1;
  const int status = CZVXBaseDlg::InitLoop();
  if (status != 0) return status;
  for (const std::string& line : OptionsInForce().Listing()) WriteMessage(CString(line), 1);
  // Why a correcting run may count other findings than a check of the same fonts.
  if (m_bCorrectingBatch)
    WriteMessage("* corrections are made check after check: a later check sees the corrected outline, so its "
                 "findings may differ from those of a check without correcting",
                 1);
  return 0;
}

void CTolvaneDlg::SetLogMessages() {
  CZVXBaseDlg::SetLogMessages();
  m_nIDs[kBeforeFileLine - 1] = m_bCheckOnly ? IDS_CHECK_ONLY_LINE : IDS_CHECK_AND_CORRECT_LINE;
  m_nIDs[kAfterFileLine - 1] = IDS_FILE_FINISHED_LINE;
  m_nIDs[kLayoutFileLine - 1] = m_nIDs[kEncodingKeyLine - 1] = m_nIDs[kStandardLayoutLine - 1] = -1;
}

int CTolvaneDlg::ProcessFile() {
  int result = 0;
  const int correct = m_bCorrectingBatch;
  // A target that cannot be written is found before its font is checked.
  if (correct) {
    CString dir, title, ext;
    DlgUtil::SplitPath(m_strOutput, dir, title, ext);
    const char* why = HeldByWriter(m_strOutput)                                       ? kTargetHeld
                      : !dir.IsEmpty() && ::access(dir.GetString(), W_OK | X_OK) != 0 ? TargetFault(ERROR_ACCESS_DENIED)
                                                                                      : nullptr;
    if (why) {
      WriteTargetFault(m_strOutput, why);
      return kCopyFailed;
    }
  }
  const CString working = WorkingFile();
  CheckFont(QKInForce(), m_strInput, working, m_strOutput, m_strLayoutFile, correct, &result);
  if (result != 0) {
    if (!m_bCheckFailedInside) WriteMessage(CString(AfxLoadString(IDS_CANNOT_OPEN)), 1);
  } else if (correct) {
    if (HeldByWriter(m_strOutput)) {
      WriteMessage(EntryText(kCopyFailedLine, working, m_strOutput), 1);
      WriteTargetFault(m_strOutput, kTargetHeld);
      result = kCopyFailed;
    } else if (!CopyFileA(working, m_strOutput, FALSE)) {
      result = kCopyFailed;
    }
  }
  if (!working.IsEmpty()) {
    std::remove(working.GetString());
    std::remove(save_journal::path_of(working.str()).c_str());
  }
  return result;
}

void CTolvaneDlg::UpdateControls() {
  const bool busy = m_bBusy != 0;
  if (!busy) ResetCancelButton();
  CZVXBaseDlg::UpdateControls();
  const bool run = !busy && m_pInput && m_pInput->LoopCount() > 0;
  for (int id : {IDOK, IDC_CHECK})
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(run ? TRUE : FALSE);
  for (int id : {IDC_SOURCE_DIR, IDC_SOURCE_BROWSE, IDC_SOURCE_LIST, IDC_SOURCE_FILE, IDC_TARGET_DIR,
                 IDC_TARGET_BROWSE, IDC_TARGET_LIST, IDC_TARGET_FILE, IDC_SELECTED_OPTIONS, IDC_FORMAT})
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(busy ? FALSE : TRUE);
  if (CWnd* w = GetDlgItem(IDC_OPTIONS)) w->EnableWindow(busy ? FALSE : TRUE);
  if (busy) SetUpCancelButton();
}

void CTolvaneDlg::SyncTargetSelector() {
  CString title, ext;
  if (m_pInput && m_pOutputSelector) {
    const int n = m_pInput->LoopCount();
    if (n > 1) {
      m_pOutputSelector->AddMode(multi_file, 1);
    } else {
      m_pOutputSelector->RmvMode(multi_file, 1);
      if (n == 1) {
        m_strInput = m_pInput->OpenGetPath();
        CString dir;
        DlgUtil::SplitPath(m_strInput, dir, title, ext);
      }
    }
  }
  if (CWnd* edit = GetDlgItem(IDC_TARGET_FILE)) edit->SetWindowText(title + ext);
}

// ---------------------------------------------------------------------------------------
// Selectors and the format

void CTolvaneDlg::OnSelendokComboSourceDir() {
  if (!m_pInput) return;
  m_pInput->OnSelendokComboDir();
  SyncTargetSelector();
}

void CTolvaneDlg::OnClickListSourceFile() {
  if (!m_pInput) return;
  m_pInput->OnClickListFile();
  SyncTargetSelector();
  UpdateControls();
}

void CTolvaneDlg::OnDblclkListSourceFile() { OpenSelectedFont(m_pInput.get()); }

void CTolvaneDlg::OnSelendokComboTargetDir() {
  if (m_pOutputSelector) m_pOutputSelector->OnSelendokComboDir();
}

void CTolvaneDlg::OnClickListTargetFile() {
  if (!m_pOutputSelector) return;
  m_pOutputSelector->OnClickListFile();
  UpdateControls();
}

void CTolvaneDlg::OnDblclkListTargetFile() { OpenSelectedFont(m_pOutputSelector.get()); }

// A folder browser is a modal step: the dialog's controls are disabled while it is up.
void CTolvaneDlg::Browse(CPathSelector* selector) {
  if (!selector) return;
  m_bBusy = 1;
  UpdateControls();
  selector->OnButtonBrowse();
  m_bBusy = 0;
  UpdateControls();
}

void CTolvaneDlg::OnButtonSourceBrowse() {
  if (!m_pInput) return;
  Browse(m_pInput.get());
  SyncTargetSelector();
}

void CTolvaneDlg::OnButtonTargetBrowse() { Browse(m_pOutputSelector.get()); }

void CTolvaneDlg::OnSelendokComboFormat() {
  if (m_pOutputSelector) m_pOutputSelector->OnSelendokComboFlt();
  if (m_pInput) m_pInput->OnSelendokComboFlt();
  SyncTargetSelector();
  ShowSelectedChecks();
  UpdateControls();
}
