/*
 * Supplies two dialog templates as plain data and runs the export dialog and the settings page
 * that use them. In each, OnInitDialog creates helper objects that bind to combo boxes and lists
 * by control id; the handlers forward to those helpers, and EnDaControls then works out which
 * controls are enabled. The export dialog works on its own layout selector and hands folder,
 * layout choice and format back in OnOK. The settings page loads and stores its values in one
 * archive section and compares them with class-wide defaults. A busy flag is raised around nested
 * dialogs and messages, so the controls are disabled or focus changes ignored meanwhile.
 */
#include "export_dialogs.h"

#include <algorithm>

#include "afx_gdi.h"
#include "kfm_info.h"
#include "kfm_sheets.h"

namespace {
// The export formats: description and filter pattern.
constexpr const char* kFormatNames[4] = {"TrueType Format", "PostScript Type 1 Format", "OpenType (CFF)",
                                         "OpenType (TT outlines)"};
// Runs parallel to kFormatNames: the same index gives the name and the pattern of one format, and
// m_nFormat is such an index. A format added to one array has to be added to the other at the same
// place, and the loops over 4 entries have to follow.
constexpr const char* kFormatPatterns[4] = {"*.ttf;FFIL", "*.pfa;*.pfb;*.t1;*.pfm;*.afm;LWFN;FFIL", "*.otf;sfnt",
                                            "*.ttf;FFIL"};
constexpr COLORREF kRed = RGB(255, 0, 0), kDarkBlue = RGB(0, 0, 128);

// Does nothing when the dialog has no control with this id, so callers need no test of their own.
void Enable(CWnd* dlg, int id, bool on) {
  if (CWnd* w = dlg->GetDlgItem(id)) w->EnableWindow(on ? TRUE : FALSE);
}
}  // namespace

// The table is built on the first call and kept, so the returned reference stays valid after the
// call. The four numbers after the style are x, y, width and height. The group boxes of the export
// dialog have ids because OnCtlColor picks their text colour by id; those of the settings page are
// never looked up here and have id 0.
const std::vector<DialogTemplate>& ExportDialogTemplates() {
  const DWORD V = WS_VISIBLE, T = WS_TABSTOP;
  static const std::vector<DialogTemplate> templates = {
      {IDD_EXPORT_FONTS, "Export Fonts", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, 330, 262,
       {
           {IDC_EXP_LAYOUTGROUP, "BUTTON", "Select Character Layout File and Code Page", V | BS_GROUPBOX, 7, 4, 316, 46},
           {IDC_EXP_CHAFILE, "COMBOBOX", "", V | T | CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL, 14, 16, 180, 100},
           {IDC_EXP_CHABROWSE, "BUTTON", "Browse ...", V | T, 200, 15, 55, 14},
           {IDC_EXP_STANDARD, "BUTTON", "Use Standard", V | T | BS_AUTOCHECKBOX, 262, 17, 58, 10},
           {IDC_EXP_CHAKEY, "COMBOBOX", "", V | T | CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL, 14, 32, 180, 100},
           {IDC_EXP_NAMEGROUP, "BUTTON", "Enter Font Name (use 'Advanced ...' if disabled)", V | BS_GROUPBOX, 7, 54,
            316, 30},
           {IDC_EXP_FONTNAME, "EDIT", "", V | T | WS_BORDER | ES_AUTOHSCROLL, 14, 66, 240, 12},
           {IDC_EXP_ADVANCED, "BUTTON", "Advanced ...", V | T, 262, 65, 55, 14},
           {IDC_EXP_FORMATGROUP, "BUTTON", "Select Font Format", V | BS_GROUPBOX, 7, 88, 316, 30},
           {IDC_EXP_FORMAT, "COMBOBOX", "", V | T | CBS_DROPDOWNLIST | WS_VSCROLL, 14, 100, 240, 100},
           {IDC_EXP_DIRGROUP, "BUTTON", "Target Directory", V | BS_GROUPBOX, 7, 122, 316, 112},
           {IDC_EXP_DIRCOMBO, "COMBOBOX", "", V | T | CBS_DROPDOWN | CBS_SORT | WS_VSCROLL, 14, 134, 240, 120},
           {IDC_EXP_DIRBROWSE, "BUTTON", "Browse ...", V | T, 262, 133, 55, 14},
           {IDC_EXP_FILELIST, "SysListView32", "", V | T | WS_BORDER | LVS_REPORT | LVS_NOCOLUMNHEADER, 14, 150, 303,
            78},
           {IDC_EXP_PICTURE, "STATIC", "", V, 7, 240, 20, 16},
           {IDOK, "BUTTON", "Start", V | T | BS_DEFPUSHBUTTON, 150, 242, 55, 14},
           {IDC_EXP_SKIP, "BUTTON", "Skip this Dialog", V | T | BS_AUTOCHECKBOX, 40, 244, 90, 10},
           {IDCANCEL, "BUTTON", "Quit", V | T, 268, 242, 55, 14},
       }},
      {IDD_EXPIMP_CONFIG, "Font Export/Import Settings", WS_CHILD | WS_CAPTION, 0, 0, 300, 140,
       {
           {0, "BUTTON", "Character Layout File and Code Page", V | BS_GROUPBOX, 7, 7, 286, 76},
           {IDC_EIC_CHAFILE, "COMBOBOX", "", V | T | CBS_DROPDOWN | CBS_SORT | WS_VSCROLL, 14, 20, 200, 100},
           {IDC_EIC_BROWSE, "BUTTON", "Browse ...", V | T, 220, 19, 66, 14},
           {IDC_EIC_REMOVE, "BUTTON", "Remove", V | T, 220, 35, 66, 14},
           {IDC_EIC_CLEAR, "BUTTON", "Clear", V | T, 220, 51, 66, 14},
           {IDC_EIC_CHAKEY, "COMBOBOX", "", V | T | CBS_DROPDOWN | CBS_SORT | WS_VSCROLL, 14, 38, 200, 100},
           {IDC_EIC_STANDARD, "BUTTON", "Use Character Layout File and Code Page Standard", V | T | BS_AUTOCHECKBOX, 14,
            66, 200, 10},
           {0, "BUTTON", "Target Body Size for Import", V | BS_GROUPBOX, 7, 88, 286, 36},
           {IDC_EIC_BODYSIZE, "EDIT", "", V | T | WS_BORDER | ES_AUTOHSCROLL, 14, 102, 80, 12},
           {IDC_EIC_DEFAULT, "BUTTON", "Back to Default ", V | T, 220, 101, 66, 14},
       }},
  };
  return templates;
}

// ---------------------------------------------------------------------------------------
// Export Fonts

ZVXExport::ZVXExport(CWnd* pParent) : CDialog(IDD_EXPORT_FONTS, pParent) {
  // This is a start value: OnInitDialog passes the member's address to the path selector, and OnOK
  // replaces it with the folder chosen.
  m_strDirectory = DlgUtil::GetExePath("");
  DlgUtil::RmvSeparator(m_strDirectory);
  // The helper objects behind these handlers exist once OnInitDialog has made them, which is why
  // the handlers test the pointers before use.
  MapCommand(IDC_EXP_CHAFILE, CBN_SELENDOK, [this] { OnSelendokComboChafile(); });
  MapCommand(IDC_EXP_CHAKEY, CBN_SELENDOK, [this] { OnSelendokComboChakey(); });
  MapCommand(IDC_EXP_CHABROWSE, BN_CLICKED, [this] { OnButtonBrowseCha(); });
  MapCommand(IDC_EXP_STANDARD, BN_CLICKED, [this] { OnStandardLayout(); });
  MapCommand(IDC_EXP_FORMAT, CBN_SELENDOK, [this] { OnSelendokComboFilter(); });
  MapCommand(IDC_EXP_DIRCOMBO, CBN_SELENDOK, [this] { OnSelendokComboDir(); });
  MapCommand(IDC_EXP_DIRCOMBO, CBN_KILLFOCUS, [this] { OnKillfocusComboDir(); });
  MapNotify(IDC_EXP_FILELIST, NM_CLICK, [this](NMHDR*, LRESULT* r) {
    OnClickFileList();
    *r = 0;
  });
  MapNotify(IDC_EXP_FILELIST, NM_DBLCLK, [this](NMHDR*, LRESULT* r) {
    OnDblclkFileList();
    *r = 0;
  });
  MapCommand(IDC_EXP_DIRBROWSE, BN_CLICKED, [this] { OnButtonBrowse(); });
  MapCommand(IDC_EXP_ADVANCED, BN_CLICKED, [this] { OnButtonOptions(); });
}

// The path selector was given the format filter as a raw pointer, so it is deleted before the
// filter. m_pLayoutSelector and m_pFontInfo are not created by this dialog and are not deleted
// here.
ZVXExport::~ZVXExport() {
  delete m_pPathSelector;
  delete m_pOwnLayoutSelector;
  delete m_pFormatFilter;
}

// The base class OnInitDialog runs this exchange, so the list and combo members are attached
// before the helper objects ask for the same controls by id.
void ZVXExport::DoDataExchange(CDataExchange* dx) {
  DDX_Control(dx, IDC_EXP_FILELIST, m_FileList);
  DDX_Control(dx, IDC_EXP_DIRCOMBO, m_DirCombo);
  DDX_Control(dx, IDC_EXP_FORMAT, m_FormatCombo);
  DDX_Control(dx, IDC_EXP_CHAFILE, m_ChaCombo);
  DDX_Control(dx, IDC_EXP_CHAKEY, m_KeyCombo);
  DDX_Text(dx, IDC_EXP_FONTNAME, m_strFontName);
  DDX_Check(dx, IDC_EXP_STANDARD, m_bStandardLayout);
  DDX_Check(dx, IDC_EXP_SKIP, m_bSkipDialog);
}

// The helpers are made in the order of their dependence: the format filter has to exist before the
// path selector that takes it, and EnDaControls runs last, on the finished state.
BOOL ZVXExport::OnInitDialog() {
  CDialog::OnInitDialog();
  // Title: the caption, the font's file name and, in a run over several fonts, the count.
  CString caption;
  GetWindowText(caption);
  CString dir, title, ext;
  DlgUtil::SplitPath(m_strFontPath, dir, title, ext);
  CString text = caption + " : " + title + ext;
  // m_nFontsLeft includes the font being shown. With 5 fonts and 3 left the count is 5 - 3 + 1, so
  // the title ends in "[ 3 / 5 ]"; a single font gets no count.
  if (m_nFontCount >= 2) {
    CString counted;
    counted.Format("%s [ %d / %d ]", text.GetString(), m_nFontCount - m_nFontsLeft + 1, m_nFontCount);
    text = counted;
  }
  SetWindowText(text);

  // The user changes this private selector, not the caller's. OnOK copies it back, so leaving with
  // Quit keeps the caller's layout choice.
  m_pOwnLayoutSelector = new CLayoutSelector(this, IDC_EXP_CHAFILE, IDC_EXP_CHAKEY, CString(), CString());
  m_pOwnLayoutSelector->Copy(m_pLayoutSelector);

  // The filter's constructor takes arrays of CString and copies each entry, so these local arrays
  // may end with this function.
  CString names[4], patterns[4];
  for (int i = 0; i < 4; ++i) {
    names[i] = kFormatNames[i];
    patterns[i] = kFormatPatterns[i];
  }
  m_pFormatFilter = new CFileFltCombo(this, IDC_EXP_FORMAT, m_nFormat, 4, patterns, names);
  if (m_pFormatPaths && m_nFormatPaths > 0) {
    // When fewer paths than formats are given, the last one serves the remaining formats: with 2
    // paths the formats 0 to 3 get the paths 0, 1, 1, 1. Paths beyond the fourth are not used.
    const int given = std::min(m_nFormatPaths, 4);
    for (int i = 0; i < 4; ++i) m_pFormatFilter->SetFltPath(m_pFormatPaths[std::min(i, given - 1)], i);
  }
  // The -1 stands where the id of a file name field would go; this dialog has none. The filter
  // object is shared with the selector, so both follow the same current format.
  m_pPathSelector = new CPathSelDCFL(this, IDC_EXP_DIRCOMBO, IDC_EXP_FILELIST, -1,
                                     multi_file | show_drives | list_subdirs | path_per_filter, &m_strDirectory,
                                     m_pFormatFilter, nullptr);
  EnDaControls();
  return TRUE;
}

// Works out the state of the controls anew from the busy flag and the members, so it can be called
// after any change. It does not exchange data itself: a changed check box has to be fetched with
// UpdateData first, as OnStandardLayout does.
void ZVXExport::EnDaControls() {
  const bool idle = m_bBusy == 0;
  const int always[] = {IDCANCEL, IDC_EXP_DIRBROWSE, IDC_EXP_STANDARD, IDC_EXP_FORMAT, IDC_EXP_DIRCOMBO,
                        IDC_EXP_FILELIST, IDOK};
  for (int id : always)
    Enable(this, id, idle);
  Enable(this, IDC_EXP_ADVANCED, idle);
  // The layout file and key matter only while the standard layout is switched off, so their
  // controls follow the check box.
  for (int id : {IDC_EXP_CHABROWSE, IDC_EXP_CHAFILE, IDC_EXP_CHAKEY}) Enable(this, id, idle && m_bStandardLayout == 0);
  // Skipping the dialog concerns the fonts still to come; with one font left there is no further
  // dialog to skip.
  Enable(this, IDC_EXP_SKIP, idle && m_nFontsLeft >= 2);
  // The name can be typed only while the font info has no name. Otherwise the name from the info
  // is shown and the field is locked, and a change goes through the pages behind the Advanced
  // button.
  if (!m_pFontInfo || m_pFontInfo->FontInfo.FontName.IsEmpty()) {
    Enable(this, IDC_EXP_FONTNAME, idle);
  } else {
    if (m_strFontName != m_pFontInfo->FontInfo.FontName) {
      m_strFontName = m_pFontInfo->FontInfo.FontName;
      SetDlgItemText(IDC_EXP_FONTNAME, m_strFontName);
    }
    Enable(this, IDC_EXP_FONTNAME, false);
  }
}

// No EnDaControls is needed after this or the key's handler, since no state set there depends on
// which layout file or key is chosen.
void ZVXExport::OnSelendokComboChafile() {
  if (m_pOwnLayoutSelector) m_pOwnLayoutSelector->OnSelendokComboCha();
}

void ZVXExport::OnSelendokComboChakey() {
  if (m_pOwnLayoutSelector) m_pOwnLayoutSelector->OnSelendokComboKey();
}

// The busy flag is raised before the first EnDaControls, which disables the controls while the
// browse dialog is open; the second call, with the flag cleared, enables them again.
void ZVXExport::OnButtonBrowseCha() {
  m_bBusy = 1;
  EnDaControls();
  if (m_pOwnLayoutSelector) m_pOwnLayoutSelector->OnButtonBrowse();
  m_bBusy = 0;
  EnDaControls();
}

// The check box has to reach m_bStandardLayout before EnDaControls reads it.
void ZVXExport::OnStandardLayout() {
  UpdateData(TRUE);
  EnDaControls();
}

void ZVXExport::OnSelendokComboFilter() {
  if (m_pPathSelector) m_pPathSelector->OnSelendokComboFlt();
  EnDaControls();
}

void ZVXExport::OnSelendokComboDir() {
  if (m_pPathSelector) m_pPathSelector->OnSelendokComboDir();
}

// While the busy flag is set, the focus is lost to a dialog or message opened from here. Passing
// that on would have the selector handle the folder field in the middle of the other action.
void ZVXExport::OnKillfocusComboDir() {
  if (m_pPathSelector && !m_bBusy) m_pPathSelector->OnKillFocusComboDir();
}

void ZVXExport::OnClickFileList() {
  if (m_pPathSelector) m_pPathSelector->OnClickListFile();
}

void ZVXExport::OnDblclkFileList() {
  if (m_pPathSelector) m_pPathSelector->OnDblclkListFile();
}

void ZVXExport::OnButtonBrowse() {
  m_bBusy = 1;
  EnDaControls();
  if (m_pPathSelector) m_pPathSelector->OnButtonBrowse();
  m_bBusy = 0;
  EnDaControls();
}

void ZVXExport::OnButtonOptions() {
  // GetFltIndex is taken as counting from one, so the first format gives 0, the numbering of
  // m_nFormat and of the format tables.
  const int format = m_pFormatFilter ? static_cast<int>(m_pFormatFilter->GetFltIndex()) - 1 : 0;
  if (!UpdateData(TRUE)) return;
  // The typed name goes into the font info before the copy is taken. The pages therefore start
  // with it, and it stays even when they are canceled.
  if (m_pFontInfo) m_pFontInfo->UpdateNames(m_strFontName);
  // The pages edit a copy, which comes back only when the user leaves them with OK.
  KFMMFCInfo copy = m_pFontInfo ? *m_pFontInfo : KFMMFCInfo();
  KFMSheets sheets(format, nullptr);
  // Without a font info the pages get a null pointer, and the test after DoModal keeps the empty
  // copy from being written anywhere.
  sheets.PutKFMInfo(m_pFontInfo ? &copy : nullptr);
  m_bBusy = 1;
  EnDaControls();
  if (sheets.DoModal() == IDOK && m_pFontInfo) {
    sheets.GetKFMInfo(&copy);
    *m_pFontInfo = copy;
  }
  m_bBusy = 0;
  // Also brings a font name changed in the pages into the name field.
  EnDaControls();
  Invalidate();
  UpdateWindow();
}

// Compares the text of the folder field with the selector's folder, leaving aside a separator at
// the end: "/a/b/" typed over "/a/b" counts as no change. The comparison is by text, so another
// spelling of the same folder counts as typed.
bool ZVXExport::DirectoryTyped() {
  if (!m_pPathSelector || !m_DirCombo.m_hWnd) return false;
  CString text = DlgUtil::GetComboText(m_DirCombo);
  CString current = m_pPathSelector->CurPath();
  DlgUtil::RmvSeparator(text);
  DlgUtil::RmvSeparator(current);
  return text != current;
}

bool ZVXExport::CommitDirectory() {
  if (!DirectoryTyped()) return true;
  // Text and verdict are taken before the selector handles the field, because a bad entry is
  // replaced there by the old folder and could no longer be judged afterwards.
  const CString text = DlgUtil::GetComboText(m_DirCombo);
  // An emptied field differs from the current folder and so gets this far, where it is refused.
  const bool valid = !text.IsEmpty() && DlgUtil::CheckPathName(text, 1, 1, 0) == 0;
  // A folder that is not there is named, and the field goes back to the folder the
  // export would go to.
  const bool alerts = (m_pPathSelector->GetMode() & alert_invalid) != 0;
  // The alert mode is added for this one call and taken away again, unless the selector already
  // had it. The selector's behaviour on later focus changes stays as it was.
  if (!alerts) m_pPathSelector->AddMode(alert_invalid, 0);
  m_bBusy = 1;  // the message takes the focus: that loss of focus is this one
  m_pPathSelector->OnKillFocusComboDir();
  m_bBusy = 0;
  if (!alerts) m_pPathSelector->RmvMode(alert_invalid, 0);
  // False makes OnOK return, which leaves the dialog open for another entry.
  return valid;
}

void ZVXExport::OnOK() {
  // Return in the target field takes the typed folder (its files are listed) and does
  // not start the export; Start exports into the folder the field shows.
  const CWnd* focus = CWnd::GetFocus();
  // Noted before CommitDirectory runs, because its message can move the focus out of the field.
  const bool inField = focus && m_DirCombo.m_hWnd && focus->m_hWnd == m_DirCombo.m_hWnd;
  // CommitDirectory stands first in the condition, so the typed folder is taken in both cases,
  // whether the export starts or not. Up to the UpdateData below, a return leaves the font info,
  // the layout selector and the format paths untouched.
  if (!CommitDirectory() || inField) return;
  if (!UpdateData(TRUE)) return;
  if (m_pFontInfo) m_pFontInfo->UpdateNames(m_strFontName);
  if (m_pPathSelector) m_strDirectory = m_pPathSelector->SaveGetPath();
  if (m_pLayoutSelector && m_pOwnLayoutSelector) m_pLayoutSelector->Copy(m_pOwnLayoutSelector);
  // The array passed in is freed here and has to come from new[]. It is replaced by one with four
  // paths, or by null and a count of 0 when there is no filter, so pointer and count agree.
  delete[] m_pFormatPaths;
  m_pFormatPaths = nullptr;
  m_nFormatPaths = 0;
  if (m_pFormatFilter) {
    m_nFormat = static_cast<int>(m_pFormatFilter->GetFltIndex()) - 1;
    m_pFormatPaths = new CString[4];
    for (int i = 0; i < 4; ++i) m_pFormatPaths[i] = m_pFormatFilter->GetFltPath(i);
    m_nFormatPaths = 4;
  }
  EndDialog(IDOK);
}

// Only the text colour is changed; the brush of the base class is returned, so the background
// stays the standard one.
HBRUSH ZVXExport::OnCtlColor(CDC* dc, CWnd* control, UINT ctlColor) {
  HBRUSH brush = CDialog::OnCtlColor(dc, control, ctlColor);
  const int id = control ? control->GetDlgCtrlID() : 0;
  if (id == IDC_EXP_LAYOUTGROUP || id == IDC_EXP_NAMEGROUP) dc->SetTextColor(kRed);
  if (id == IDC_EXP_DIRGROUP || id == IDC_EXP_FORMATGROUP) dc->SetTextColor(kDarkBlue);
  return brush;
}

// ---------------------------------------------------------------------------------------
// Font Export/Import Settings

IMPLEMENT_DYNCREATE(CExpImpConfigPage, CPropertyPage)

CString CExpImpConfigPage::s_csDefaultChaFile;
// The defaults are shared by all pages of this class. The file name above starts empty and is
// filled in by the first call of GetDefaults.
CString CExpImpConfigPage::s_csDefaultChaKey = "ANNumLat1";
int CExpImpConfigPage::s_bDefaultStdLayout = 1;
unsigned int CExpImpConfigPage::s_defaultKh = 15000;

// IMPLEMENT_DYNCREATE needs a constructor without arguments, so the page gets its defaults from
// the static members instead.
CExpImpConfigPage::CExpImpConfigPage() : CPropertyPage(IDD_EXPIMP_CONFIG) {
  MapCommand(IDC_EIC_DEFAULT, BN_CLICKED, [this] { OnDefaultButton(); });
  MapCommand(IDC_EIC_BROWSE, BN_CLICKED, [this] { OnChaBrowse(); });
  MapCommand(IDC_EIC_CLEAR, BN_CLICKED, [this] { OnChaClear(); });
  MapCommand(IDC_EIC_REMOVE, BN_CLICKED, [this] { OnChaRemove(); });
  MapCommand(IDC_EIC_CHAFILE, CBN_SELENDOK, [this] { OnSelendokChafileCombo(); });
  MapCommand(IDC_EIC_CHAKEY, CBN_SELENDOK, [this] { OnSelendokChakeyCombo(); });
  MapCommand(IDC_EIC_STANDARD, BN_CLICKED, [this] { OnChastdCheckbox(); });
}

CExpImpConfigPage::~CExpImpConfigPage() { delete m_pLayoutSelector; }

// The static members are read directly by IsDefault and OnDefaultButton, so a page that is already
// open follows the new values too. An empty file name brings back the built-in file at the next
// GetDefaults.
void CExpImpConfigPage::SetDefaults(const CString& chaFile, const CString& key, int bStdLayout, unsigned int bodySize) {
  s_csDefaultChaFile = chaFile;
  s_csDefaultChaKey = key;
  s_bDefaultStdLayout = bStdLayout;
  s_defaultKh = bodySize;
}

// The path of the built-in file is worked out on demand and then stored, so later comparisons with
// s_csDefaultChaFile see the full path.
void CExpImpConfigPage::GetDefaults(CString& chaFile, CString& key, int& bStdLayout, unsigned int& bodySize) {
  if (s_csDefaultChaFile.IsEmpty()) s_csDefaultChaFile = DlgUtil::GetExePath("quintra.cha");
  chaFile = s_csDefaultChaFile;
  key = s_csDefaultChaKey;
  bStdLayout = s_bDefaultStdLayout;
  bodySize = s_defaultKh;
}

void CExpImpConfigPage::DoDataExchange(CDataExchange* dx) {
  DDX_Control(dx, IDC_EIC_CHAKEY, m_KeyCombo);
  DDX_Control(dx, IDC_EIC_CHAFILE, m_ChaCombo);
  DDX_Check(dx, IDC_EIC_STANDARD, m_bStandardLayout);
  DDX_Text(dx, IDC_EIC_BODYSIZE, m_nBodySize);
}

BOOL CExpImpConfigPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  CString file, key;
  int std = 1;
  unsigned size = 15000;
  // Has to come before the selector is made, since it fills in s_csDefaultChaFile when that is
  // still empty.
  GetDefaults(file, key, std, size);
  m_pLayoutSelector = new CLayoutSelector(this, IDC_EIC_CHAFILE, IDC_EIC_CHAKEY, s_csDefaultChaFile, s_csDefaultChaKey);
  {
    // The argument 1 opens the archive for loading, the 0u in OnApply for storing. Section name
    // and keys have to be the same in both places, or stored settings are not found again.
    CZVXArchive ar(1);
    ar.ChangeSection("FontExpImpConfig");
    m_pLayoutSelector->Serialize(ar);
    ar >> "StandardLayout" >> m_bStandardLayout;
    ar >> "BodySize" >> m_nBodySize;
  }
  // The loaded values have to be shown first: EnDaControls begins by reading the controls back and
  // would otherwise overwrite them with what the controls held before.
  UpdateData(FALSE);
  EnDaControls();
  return TRUE;
}

// Stores the members, not the controls, so an entry counts once a data exchange has fetched it.
BOOL CExpImpConfigPage::OnApply() {
  {
    CZVXArchive ar(0u);
    ar.ChangeSection("FontExpImpConfig");
    if (m_pLayoutSelector) m_pLayoutSelector->Serialize(ar);
    ar << "StandardLayout" << m_bStandardLayout;
    ar << "BodySize" << m_nBodySize;
  }
  return CPropertyPage::OnApply();
}

// Begins with an exchange, so the check box and the body size are current. Code that sets these
// members has to call UpdateData(FALSE) before coming here.
void CExpImpConfigPage::EnDaControls() {
  UpdateData(TRUE);
  CString path;
  // Without a selector the empty path and the count of -1 switch off both Remove and Clear.
  int count = -1;
  if (m_pLayoutSelector) {
    path = m_pLayoutSelector->GetChaPath();
    count = m_pLayoutSelector->GetCount();
  }
  const bool idle = m_bBusy == 0;
  const bool layout = idle && m_bStandardLayout == 0;
  Enable(this, IDC_EIC_CHAFILE, layout);
  Enable(this, IDC_EIC_CHAKEY, layout);
  Enable(this, IDC_EIC_BROWSE, layout);
  // The default file cannot be removed. Clear leaves just the default file in the list and is
  // offered from two entries on.
  Enable(this, IDC_EIC_REMOVE, layout && !path.IsEmpty() && path != s_csDefaultChaFile);
  Enable(this, IDC_EIC_CLEAR, layout && count >= 2);
  Enable(this, IDC_EIC_STANDARD, idle);
  Enable(this, IDC_EIC_DEFAULT, idle && !IsDefault());
}

// Without a selector the answer is no, so the default button stays usable and resets the check box
// and the body size.
BOOL CExpImpConfigPage::IsDefault() {
  if (!m_pLayoutSelector) return FALSE;
  return m_nBodySize == s_defaultKh && m_bStandardLayout == s_bDefaultStdLayout &&
         m_pLayoutSelector->GetChaPath() == s_csDefaultChaFile &&
         m_pLayoutSelector->GetEncodingKey() == s_csDefaultChaKey;
}

void CExpImpConfigPage::OnDefaultButton() {
  if (m_pLayoutSelector) {
    // SelectString sends no notification to the dialog, so the selector's handlers are called by
    // hand. The file comes before the key because a key is looked up within a layout file.
    m_ChaCombo.SelectString(-1, s_csDefaultChaFile);
    m_pLayoutSelector->OnSelendokComboCha();
    // The key combo shows translated keys, so the stored key has to be translated before it can be
    // found there.
    m_KeyCombo.SelectString(-1, DlgUtil::TranslateKeys(s_csDefaultChaKey));
    m_pLayoutSelector->OnSelendokComboKey();
  }
  m_bStandardLayout = s_bDefaultStdLayout;
  m_nBodySize = s_defaultKh;
  UpdateData(FALSE);
  EnDaControls();
}

void CExpImpConfigPage::OnChaBrowse() {
  m_bBusy = 1;
  EnDaControls();
  if (m_pLayoutSelector) m_pLayoutSelector->OnButtonBrowse();
  m_bBusy = 0;
  EnDaControls();
}

// Argument 2 empties the list, while OnChaRemove passes 1 for the chosen entry. The default file
// is added back at once, so a layout remains to choose.
void CExpImpConfigPage::OnChaClear() {
  if (m_pLayoutSelector) {
    m_pLayoutSelector->OnButtonRemove(2);
    m_pLayoutSelector->OnButtonAddFile(s_csDefaultChaFile, 1);
  }
  EnDaControls();
}

void CExpImpConfigPage::OnChaRemove() {
  if (m_pLayoutSelector) m_pLayoutSelector->OnButtonRemove(1);
  EnDaControls();
}

void CExpImpConfigPage::OnSelendokChafileCombo() {
  if (m_pLayoutSelector) m_pLayoutSelector->OnSelendokComboCha();
  EnDaControls();
}

void CExpImpConfigPage::OnSelendokChakeyCombo() {
  if (m_pLayoutSelector) m_pLayoutSelector->OnSelendokComboKey();
  EnDaControls();
}

// No separate UpdateData is needed, as this page's EnDaControls fetches the check box itself.
void CExpImpConfigPage::OnChastdCheckbox() { EnDaControls(); }
