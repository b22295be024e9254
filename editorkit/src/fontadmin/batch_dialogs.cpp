// The Batch menu's dialogs: Merge Composites, Data Management and Metrics, their
// checks, file choices and templates.
#include "batch_dialogs.h"

#include "afx_filedlg.h"
#include "dialog_styles.h"

namespace editorkit {
namespace {
using namespace dialog_styles;
// Popup frame with caption and system menu, shared by the Data Management and Metrics templates
// below.
constexpr DWORD kModal = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
// BS_DEFPUSHBUTTON makes this the button that Enter presses; both templates give it to OK alone.
constexpr DWORD kDefault = kButton | BS_DEFPUSHBUTTON;
constexpr DWORD kBox = kGroup;

// A label gets the id -1 because no handler or exchange looks it up. It has no tab-stop style, so
// the keyboard passes over it.
ControlTemplate Label(const char* text, int x, int y, int cx, int cy = 8) {
  return {-1, "STATIC", text, WS_VISIBLE, x, y, cx, cy};
}
}  // namespace

// ------------------------------------------------------------------ Merge Composites

CMergeCompositesDlg::CMergeCompositesDlg(const MergeCompositesForm& form, CWnd* parent)
    : CDialog(form.templateId, parent), m_form(form) {
  MapCommand(IDC_MCOMP_BROWSE, BN_CLICKED, [this] { OnButton1035(); });
}

// Runs in both directions: UpdateData(TRUE) copies the controls into the members,
// UpdateData(FALSE) copies the members back. A handler that changes one member must therefore read
// first, or the write-back replaces what the user has typed elsewhere.
void CMergeCompositesDlg::DoDataExchange(CDataExchange* dx) {
  DDX_Text(dx, IDC_MCOMP_X, m_fX);
  DDX_Text(dx, IDC_MCOMP_Y, m_fY);
  DDX_Check(dx, IDC_MCOMP_KEEP_WIDTH, m_bKeepWidth);
  // The member holds the zero-based position of the checked button within the radio group that
  // starts at this id.
  DDX_Radio(dx, IDC_MCOMP_MODE, m_nMergeMode);
  DDX_Text(dx, IDC_MCOMP_Y_OFFSET, m_fYOffset);
  DDX_Text(dx, IDC_MCOMP_ACCENT, m_nAccent);
  DDX_Text(dx, IDC_MCOMP_FILE, m_strCompositesFile);
  DDX_Text(dx, IDC_MCOMP_BASE_CHARS, m_strBaseChars);
  DDX_Text(dx, IDC_MCOMP_COMPOSITES, m_strComposites);
  DDX_Check(dx, IDC_MCOMP_FROM_FILE, m_bInputFromFile);
}

// Reads every field before the file picker opens, so that the closing UpdateData(FALSE) shows the
// new path without losing other edits. A field that cannot be read, or a cancelled picker, leaves
// the dialog as it was.
void CMergeCompositesDlg::OnButton1035() {
  if (!UpdateData(TRUE)) return;
  CFileDialog fd(TRUE, "*.txt", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, "Compsites Files|*.txt|All Files|*.*||",
                 this);
  if (fd.DoModal() != IDOK) return;
  m_strCompositesFile = fd.GetPathName();
  UpdateData(FALSE);
}

// Takes the place of the base class's handler, so the dialog closes with IDOK only where EndDialog
// is called. Each early return after a message leaves it open with the user's input intact.
void CMergeCompositesDlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  // With input from a file, a path is the one thing required; the typed base characters,
  // composites and accent are not checked.
  if (m_bInputFromFile) {
    if (m_strCompositesFile.IsEmpty()) {
      AfxMessageBox(m_form.selectFileString, MB_OK);
      return;
    }
    EndDialog(IDOK);
    return;
  }
  // Typed input needs both lists, so one empty list is enough to refuse it.
  if (m_strComposites.IsEmpty() || m_strBaseChars.IsEmpty()) {
    AfxMessageBox(m_form.baseAndCompositeString, MB_OK);
    return;
  }
  // Zero counts as no accent given, so character number 0 cannot be chosen here.
  if (m_nAccent == 0) {
    AfxMessageBox(m_form.accentString, MB_OK);
    return;
  }
  EndDialog(IDOK);
}

// ------------------------------------------------------------------ Data Management

CDataManagementDlg::CDataManagementDlg(const DataManagementForm& form, CWnd* parent)
    : CDialog(form.templateId, parent), m_form(form) {
  MapCommand(IDC_DM_SOURCE_BROWSE, BN_CLICKED, [this] { OnBrowse1126(); });
  MapCommand(IDC_DM_BATCH_BROWSE, BN_CLICKED, [this] { OnBrowse1132(); });
  MapCommand(IDC_DM_INPUT_GROUPS, EN_CHANGE, [this] { OnChangeEdit1112(); });
}

// The flag brackets the exchange because writing text into an edit control sends EN_CHANGE at
// once, while DDX_Text is still running. Without it, OnChangeEdit1112 would start a nested
// UpdateData in the middle of this one and switch the radio choice on its own.
void CDataManagementDlg::DoDataExchange(CDataExchange* dx) {
  m_bExchanging = true;
  DDX_Text(dx, IDC_DM_SOURCE, m_strSourceFile);
  DDX_Radio(dx, IDC_DM_ALL, m_nCharacterChoice);
  DDX_Text(dx, IDC_DM_INPUT_GROUPS, m_strInputGroups);
  DDX_Text(dx, IDC_DM_TARGET_GROUPS, m_strTargetGroups);
  DDX_Check(dx, IDC_DM_SUPERSEDE, m_bSupersede);
  DDX_Text(dx, IDC_DM_BATCH_FILE, m_strBatchFile);
  m_bExchanging = false;
}

// Writes the path straight into the control; m_strSourceFile follows at the next UpdateData(TRUE).
// No other field is touched, so nothing has to be read beforehand.
void CDataManagementDlg::OnBrowse1126() {
  CFileDialog fd(TRUE, "*.*", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, m_form.sourceFilter, this);
  if (fd.DoModal() == IDOK) SetDlgItemText(IDC_DM_SOURCE, fd.GetPathName());
}

void CDataManagementDlg::OnBrowse1132() {
  CFileDialog fd(TRUE, "*.*", nullptr, OFN_HIDEREADONLY, "Text File (*.txt)|*.txt", this);
  if (fd.DoModal() == IDOK) SetDlgItemText(IDC_DM_BATCH_FILE, fd.GetPathName());
}

// Typing into the input groups selects the group choice for the user, so that the typed groups are
// not left beside an "All glyphs" setting.
void CDataManagementDlg::OnChangeEdit1112() {
  if (m_bExchanging || !m_hWnd) return;  // the dialog's own writes into the field
  // Brings the current radio choice into the member for the test below, and the other fields with
  // it, so that the write-back returns them unchanged.
  UpdateData(TRUE);
  // 1 is the second button of the group that starts at IDC_DM_ALL, "Glyph group(s):". After the
  // first keystroke the choice is already 1, so later ones skip the write-back, which would reset
  // the edit field's text and caret.
  if (m_nCharacterChoice != 1) {
    m_nCharacterChoice = 1;
    UpdateData(FALSE);
  }
}

// The order of the entries is also the tab order and the radio grouping: WS_GROUP on the input
// groups field ends the group begun by IDC_DM_ALL. The right-hand buttons end at 243 + 50 = 293,
// which leaves a margin of 7 in the width of 300.
DialogTemplate DataManagementTemplate(UINT templateId, const char* caption) {
  return {templateId, caption, kModal, 0, 0, 300, 168,
          {Label("Import from:", 7, 9, 48),
           {IDC_DM_SOURCE, "EDIT", "", kEdit, 58, 7, 180, 12},
           {IDC_DM_SOURCE_BROWSE, "BUTTON", "Browse", kButton, 243, 6, 50, 14},
           {IDC_DM_ALL, "BUTTON", " All glyphs", kRadioFirst, 14, 30, 80, 10},
           {IDC_DM_GROUPS, "BUTTON", "Glyph group(s):", kRadio, 14, 46, 80, 10},
           Label("Input Groups", 100, 32, 50),
           {IDC_DM_INPUT_GROUPS, "EDIT", "", kEdit | WS_GROUP, 152, 30, 141, 12},
           Label("Target Groups", 100, 48, 50),
           {IDC_DM_TARGET_GROUPS, "EDIT", "", kEdit, 152, 46, 141, 12},
           {IDC_DM_SUPERSEDE, "BUTTON", "Supersede existing Characters", kCheck, 14, 68, 150, 10},
           Label("Use batch file", 7, 96, 50),
           {IDC_DM_BATCH_FILE, "EDIT", "", kEdit, 58, 94, 180, 12},
           {IDC_DM_BATCH_BROWSE, "BUTTON", "Browse", kButton, 243, 93, 50, 14},
           {IDCANCEL, "BUTTON", "Cancel", kButton, 186, 146, 50, 14},
           {IDOK, "BUTTON", "OK", kDefault, 243, 146, 50, 14}}};
}

// ------------------------------------------------------------------ Metrics

CMetricsDlg::CMetricsDlg(const MetricsForm& form, CWnd* parent) : CDialog(form.templateId, parent), m_form(form) {
  MapCommand(IDC_METRICS_LAYOUT_BUTTON, BN_CLICKED, [this] { OnLayoutFile(); });
  MapCommand(IDC_METRICS_BROWSE, BN_CLICKED, [this] { OnBrowse(); });
  MapCommand(IDC_METRICS_IDLE, BN_CLICKED, [] {});
  // The two sub-mode buttons share the dialog with the mode buttons: each clears the other.
  MapCommand(IDC_METRICS_SUB_SIDEBEARINGS, BN_CLICKED, [this] {
    // The sub-mode buttons are plain BS_RADIOBUTTON, which Windows does not check on a click, so
    // the handlers set both states themselves.
    CheckDlgButton(IDC_METRICS_SUB_SIDEBEARINGS, 1);
    CheckDlgButton(IDC_METRICS_SUB_TOTAL_WIDTH, 0);
  });
  MapCommand(IDC_METRICS_SUB_TOTAL_WIDTH, BN_CLICKED, [this] {
    CheckDlgButton(IDC_METRICS_SUB_SIDEBEARINGS, 0);
    CheckDlgButton(IDC_METRICS_SUB_TOTAL_WIDTH, 1);
  });
}

// The base class runs first because it loads the members into the controls. Returning TRUE lets
// Windows give the focus to the first control.
BOOL CMetricsDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  ShowValueEdits(2);
  return TRUE;
}

// Hides both fields, then shows as many as asked: 1 leaves LSB alone, 2 shows both. The null tests
// allow for a template that lacks either field.
void CMetricsDlg::ShowValueEdits(int n) {
  for (int id : {IDC_METRICS_LSB, IDC_METRICS_RSB})
    if (CWnd* w = GetDlgItem(id)) w->ShowWindow(SW_HIDE);
  if (CWnd* w = GetDlgItem(IDC_METRICS_LSB)) w->ShowWindow(SW_SHOW);
  if (n > 1)
    if (CWnd* w = GetDlgItem(IDC_METRICS_RSB)) w->ShowWindow(SW_SHOW);
}

void CMetricsDlg::DoDataExchange(CDataExchange* dx) {
  // m_nMode is the button's position in the template's mode group, from 0 for "Enter absolute
  // values" to 9 for "Metrics File". The kMetrics constants are compared with it, so reordering
  // the buttons changes what a choice does.
  DDX_Radio(dx, IDC_METRICS_MODE, m_nMode);
  DDX_Check(dx, IDC_METRICS_CHECK_LSB, m_bLSB);
  DDX_Check(dx, IDC_METRICS_CHECK_RSB, m_bRSB);
  DDX_Text(dx, IDC_METRICS_LAYOUT_NAME, m_strLayoutFile);
  DDX_Text(dx, IDC_METRICS_FILE_NAME, m_strMetricsFile);
  DDX_Text(dx, IDC_METRICS_LSB, m_fLSB);
  DDX_Text(dx, IDC_METRICS_RSB, m_fRSB);
  DDX_Text(dx, IDC_METRICS_SHIFT_X, m_fShiftX);
  DDX_Text(dx, IDC_METRICS_SHIFT_Y, m_fShiftY);
  DDX_Text(dx, IDC_METRICS_WIDTH, m_fWidth);
  // 0 takes side bearings and 1 the total width; ApplyMetricsChange tests for 1.
  DDX_Radio(dx, IDC_METRICS_SUB_SIDEBEARINGS, m_nSubMode);
}

// The path goes through the member and a full write-back, so the controls are read after the
// picker closes to keep the other entries. OnBatchMetrics fills this path in beforehand and takes
// it back on OK.
void CMetricsDlg::OnLayoutFile() {
  CFileDialog fd(TRUE, "*.cha", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                 "Cha Files (*.cha)|*.cha|All Files (*.*)|*.*||", this);
  if (fd.DoModal() != IDOK) return;
  UpdateData(TRUE);
  m_strLayoutFile = fd.GetPathName();
  UpdateData(FALSE);
}

void CMetricsDlg::OnBrowse() {
  if (!UpdateData(TRUE)) return;
  const char* ext = nullptr;
  const char* filter = nullptr;
  // The mode decides which files are offered. A mode without a case leaves the filter null, and
  // then no picker opens.
  switch (m_nMode) {
    case kMetricsFromAFM: ext = "*.*", filter = "AFM Files (*.afm)|*.afm||"; break;
    case kMetricsFromText: ext = "*.*", filter = "Parameter Files (*.txt)|*.txt||"; break;
    case kMetricsFromFont: ext = m_form.fontExtension, filter = m_form.fontFilter; break;
    default: break;
  }
  if (filter) {
    CFileDialog fd(TRUE, ext, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, filter, this);
    if (fd.DoModal() == IDOK) {
      m_strMetricsFile = fd.GetPathName();
      // OnBatchMetrics compares this extension with "AFM" to decide whether the values need
      // scaling to the font's body size.
      m_strFileExt = fd.GetFileExt().str();
    }
  }
  UpdateData(FALSE);
}

// WS_GROUP on the LSB check box ends the ten-button mode group, and on "Import Sidebearings" it
// starts the sub-mode pair. Moving an entry across these borders changes the indexes that
// DDX_Radio returns.
DialogTemplate MetricsTemplate(UINT templateId, const char* caption) {
  return {templateId, caption, kModal, 0, 0, 330, 236,
          {{-1, "BUTTON", "Change Sidebearings", kBox, 7, 4, 156, 62},
           {-1, "BUTTON", "Change Width", kBox, 7, 70, 156, 40},
           {-1, "BUTTON", "Shift", kBox, 7, 114, 156, 26},
           {-1, "BUTTON", "Import Metrics", kBox, 170, 4, 153, 120},
           {-1, "BUTTON", "Sub-Mode", kBox, 176, 62, 141, 40},
           {-1, "BUTTON", "Export Metrics", kBox, 170, 128, 153, 26},
           // The ten modes, one radio group in this order.
           {IDC_METRICS_MODE, "BUTTON", "Enter absolute values", kRadioFirst, 14, 16, 90, 10},
           {1105, "BUTTON", "Add / subtract", kRadio, 14, 30, 90, 10},
           {1106, "BUTTON", "Scale", kRadio, 14, 44, 90, 10},
           {1107, "BUTTON", "Symmetrical (left+right)", kRadio, 14, 82, 100, 10},
           {1108, "BUTTON", "Proportional", kRadio, 14, 96, 90, 10},
           {1110, "BUTTON", "Shift character", kRadio, 14, 126, 70, 10},
           {1129, "BUTTON", "Read from AFM file", kRadio, 176, 16, 90, 10},
           {1130, "BUTTON", "Read from TXT file", kRadio, 176, 30, 90, 10},
           {1131, "BUTTON", "Copy from another font", kRadio, 176, 44, 100, 10},
           {1136, "BUTTON", "Metrics File", kRadio, 176, 140, 90, 10},
           {IDC_METRICS_CHECK_LSB, "BUTTON", "LSB", kCheck | WS_GROUP, 110, 16, 30, 10},
           {IDC_METRICS_CHECK_RSB, "BUTTON", "RSB", kCheck, 110, 30, 30, 10},
           {IDC_METRICS_LSB, "EDIT", "", kEdit, 110, 44, 24, 12},
           {IDC_METRICS_RSB, "EDIT", "", kEdit, 136, 44, 24, 12},
           Label("1/100 mm", 110, 58, 40),
           Label("Width", 110, 76, 24),
           {IDC_METRICS_WIDTH, "EDIT", "", kEdit, 110, 86, 40, 12},
           Label("1/100 mm", 110, 100, 40),
           Label("X", 88, 126, 8),
           {IDC_METRICS_SHIFT_X, "EDIT", "", kEdit, 96, 124, 28, 12},
           Label("Y", 128, 126, 8),
           {IDC_METRICS_SHIFT_Y, "EDIT", "", kEdit, 134, 124, 26, 12},
           Label("1/100 mm", 96, 142, 40),
           {IDC_METRICS_SUB_SIDEBEARINGS, "BUTTON", "Import Sidebearings", WS_VISIBLE | BS_RADIOBUTTON | WS_GROUP | WS_TABSTOP,
            182, 74, 120, 10},
           {IDC_METRICS_SUB_TOTAL_WIDTH, "BUTTON", "Import Total Width", WS_VISIBLE | BS_RADIOBUTTON, 182, 88, 120, 10},
           {IDC_METRICS_BROWSE, "BUTTON", "Browse...", kButton, 176, 106, 50, 14},
           {IDC_METRICS_FILE_NAME, "STATIC", "", WS_VISIBLE, 230, 109, 90, 8},
           {IDC_METRICS_LAYOUT_BUTTON, "BUTTON", "Layout file...", kButton, 7, 166, 60, 14},
           {IDC_METRICS_LAYOUT_NAME, "STATIC", "", WS_VISIBLE, 72, 169, 250, 8},
           {IDOK, "BUTTON", "OK", kDefault, 216, 214, 50, 14},
           {IDCANCEL, "BUTTON", "Cancel", kButton, 273, 214, 50, 14}}};
}

}  // namespace editorkit
