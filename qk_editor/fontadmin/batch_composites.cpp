// The dialogs of Batch>Merge Composites, Replace Base Characters and EPS Output, their
// templates and strings, and the reading of composites files.
#include "batch_composites.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "afx_file.h"
#include "afx_filedlg.h"
#include "string_table.h"
#include "text_lines.h"

namespace {
// Reads composites files, lets the user tick the base characters to work on, and registers the
// strings and templates of the Batch dialogs. ReadEntries passes lines to ParseLine, which cuts
// them with SplitField and checks the fields with ParseNumber. LoadCompositesFile keeps the
// entries in an array owned by the dialog and lists their distinct bases. OnOK carries the ticks
// back into the entries, after which TakeEntries hands the array over. Until then a new load,
// OnCancel or the destructor frees it.
constexpr DWORD kDialog = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
constexpr DWORD kButton = WS_VISIBLE | WS_TABSTOP;
constexpr DWORD kDefault = WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON;
constexpr DWORD kCheck = WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX;
// ES_AUTOHSCROLL lets the text run past the visible width, which file paths and long number lists
// need.
constexpr DWORD kEdit = WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;
constexpr DWORD kRadio = WS_VISIBLE | BS_AUTORADIOBUTTON;
// WS_GROUP opens the radio group, and as the only tab stop among the radios this one lets Tab
// enter the group; the arrow keys move inside it.
constexpr DWORD kFirstRadio = kRadio | WS_GROUP | WS_TABSTOP;
constexpr DWORD kBox = WS_VISIBLE | BS_GROUPBOX;

// Labels share the id -1 because no code has to address them.
ControlTemplate Label(const char* text, int x, int y, int cx, int cy = 8) {
  return {-1, "STATIC", text, WS_VISIBLE, x, y, cx, cy};
}

// The entries of a composites file in file order, comments left out.
std::vector<CompositeEntry> ReadEntries(CFile& file) {
  std::vector<CompositeEntry> out;
  CString line;
  while (ReadFileLine(file, line)) {
    if (line.GetAt(0) == '/') continue;
    // The composite, base and first accent; a line that does not begin with three
    // numbers gives no entry.
    const std::optional<std::vector<int>> numbers = composites::ParseLine(line.str());
    // Empty lines end here too, and so does a line with a bad later field: "200;65;180;x" gives no
    // entry, although its first three numbers are good.
    if (!numbers) continue;
    // Further accents are dropped: "200;65;180;181" stores 200, 65 and 180. The last member,
    // selected, stays 0 until OnOK sets it.
    out.push_back({(*numbers)[0], (*numbers)[1], (*numbers)[2], 0});
  }
  return out;
}
}  // namespace

// ------------------------------------------------------------------ composites file

std::optional<int> composites::ParseNumber(const std::string& field) {
  std::size_t i = 0;
  const std::size_t n = field.size();
  while (i < n && (field[i] == ' ' || field[i] == '\t')) ++i;
  long value = 0;
  std::size_t digits = 0;
  while (i < n && field[i] >= '0' && field[i] <= '9') {
    value = value * 10 + (field[i] - '0');
    // Tested after each digit, so value never exceeds 655359 and cannot overflow however long the
    // field is. 65535 passes, 65536 is refused.
    if (value > 65535) return std::nullopt;
    ++i, ++digits;
  }
  while (i < n && (field[i] == ' ' || field[i] == '\t')) ++i;
  // The scan must have reached the end of the field: "12 3" stops at the 3 and is refused, while "
  // 012 " gives 12.
  if (digits == 0 || i != n) return std::nullopt;
  return static_cast<int>(value);
}

std::string composites::SplitField(std::string& rest, char separator) {
  const std::size_t at = rest.find(separator);
  std::string field;
  if (at == std::string::npos) {
    // The swap empties rest, and that is what ends the loop in ParseLine.
    field.swap(rest);
  } else {
    field = rest.substr(0, at);
    // The separator goes with the field: "65;66" gives "65" and leaves "66".
    rest.erase(0, at + 1);
  }
  return field;
}

std::optional<std::vector<int>> composites::ParseLine(const std::string& line) {
  if (line.empty() || line[0] == '/') return std::nullopt;
  std::vector<int> numbers;
  std::string rest = line;
  // The loop stops once nothing is left, so one trailing separator is accepted: "200;65;180;"
  // gives three numbers. "200;;180" fails on its empty middle field.
  do {
    const std::optional<int> n = ParseNumber(SplitField(rest, ';'));
    if (!n) return std::nullopt;
    numbers.push_back(*n);
  } while (!rest.empty());
  if (numbers.size() < 3) return std::nullopt;
  return numbers;
}

std::string composites::OutputBase(const std::string& fontPath) {
  const std::size_t slash = fontPath.rfind('/');
  const std::size_t name = slash == std::string::npos ? 0 : slash + 1;
  // The search covers the whole path, so the dot may lie in a folder name. In "/a.b/Serif" the dot
  // is at 2 and the name starts at 5, so the path is returned unchanged.
  const std::size_t dot = fontPath.rfind('.');
  // A dot that starts the name ("/f/.qk") marks a hidden file, not an extension.
  if (dot == std::string::npos || dot <= name) return fontPath;
  return fontPath.substr(0, dot);
}

// ------------------------------------------------------------------ resources

void velmora::RegisterCompositeDialogResources() {
  platform::RegisterStrings({
      {IDS_GIVE_ACCENT, "Please give a accent char number"},
      {IDS_SELECT_COMPOSITES_FILE, "Please select a composite text file"},
      {IDS_GIVE_BASE_AND_COMPOSITE, "please give right base char number and composite char number"},
  });
  // The radios of a group are ordered by their place in the template, not by id: 1013 stands
  // between 1042 and 1044. The WS_GROUP on the X field closes the adjustment group. The composites
  // list is owner-drawn, as a check list box requires, and LBS_HASSTRINGS makes it keep the texts
  // that OnOK reads back.
  platform::RegisterDialogTemplates(
      {{IDD_MERGE_COMPOSITES, "Merge Composites", kDialog, 0, 0, 300, 200,
        {Label("Base char.", 7, 9, 40),
         {IDC_MCOMP_BASE_CHARS, "EDIT", "", kEdit, 52, 7, 180, 12},
         Label("Composites", 7, 25, 40),
         {IDC_MCOMP_COMPOSITES, "EDIT", "", kEdit, 52, 23, 180, 12},
         Label("Accent", 7, 41, 40),
         {IDC_MCOMP_ACCENT, "EDIT", "", kEdit, 52, 39, 40, 12},
         {IDC_MCOMP_FROM_FILE, "BUTTON", "Input from file", kCheck, 7, 58, 70, 10},
         {IDC_MCOMP_FILE, "EDIT", "", kEdit, 80, 57, 180, 12},
         {IDC_MCOMP_BROWSE, "BUTTON", "...", kButton, 264, 56, 20, 14},
         {-1, "BUTTON", "Adjustement", kBox, 7, 76, 150, 116},
         {IDC_MCOMP_MODE, "BUTTON", "LSB / LSB", kFirstRadio, 14, 88, 80, 10},
         {1042, "BUTTON", "RSB / RSB", kRadio, 14, 100, 80, 10},
         {1013, "BUTTON", "LSB / RSB", kRadio, 14, 112, 80, 10},
         {1044, "BUTTON", "RSB / LSB", kRadio, 14, 124, 80, 10},
         {1045, "BUTTON", "Center Width", kRadio, 14, 136, 80, 10},
         {1125, "BUTTON", "Center Total Width", kRadio, 14, 148, 80, 10},
         {1043, "BUTTON", "Numeric :", kRadio, 14, 160, 50, 10},
         Label("X", 66, 176, 8),
         {IDC_MCOMP_X, "EDIT", "", kEdit | WS_GROUP, 76, 174, 30, 12},
         Label("Y", 110, 176, 8),
         {IDC_MCOMP_Y, "EDIT", "", kEdit, 120, 174, 30, 12},
         {-1, "BUTTON", "Options ", kBox, 164, 76, 129, 50},
         Label("y-Offset", 170, 90, 34),
         {IDC_MCOMP_Y_OFFSET, "EDIT", "", kEdit, 206, 88, 40, 12},
         {IDC_MCOMP_KEEP_WIDTH, "BUTTON", "Keep CharacterWidth ", kCheck, 170, 108, 110, 10},
         {IDOK, "BUTTON", "OK", kDefault, 186, 176, 50, 14},
         {IDCANCEL, "BUTTON", "Cancel", kButton, 243, 176, 50, 14}}},
       {IDD_REPLACE_COMPOSITE, "Replace Composite Char", kDialog, 0, 0, 220, 180,
        {Label("Text File for Composites:", 7, 9, 90),
         {IDC_RC_BROWSE, "BUTTON", "Browse", kButton, 100, 6, 50, 14},
         {IDC_RC_CHECK_ALL, "BUTTON", "Check All Composites", kCheck, 7, 26, 100, 10},
         Label("Select Composites:", 7, 42, 90),
         {IDC_RC_LIST, "LISTBOX", "",
          WS_VISIBLE | WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY, 7, 53,
          140, 120},
         {IDOK, "BUTTON", "OK", kDefault, 163, 7, 50, 14},
         {IDCANCEL, "BUTTON", "Cancel", kButton, 163, 25, 50, 14}}},
       editorkit::EpsOutputTemplate(IDD_QKTOEPS, "QKtoEPS")});
}

// ------------------------------------------------------------------ Merge Composites

namespace {
// The message ids are matched by position, so their order must follow the members of
// MergeCompositesForm.
constexpr editorkit::MergeCompositesForm kMergeCompositesForm{IDD_MERGE_COMPOSITES, IDS_SELECT_COMPOSITES_FILE,
                                                              IDS_GIVE_BASE_AND_COMPOSITE, IDS_GIVE_ACCENT};
}  // namespace

// Only the template and message ids are Velmora's own; the dialog's behaviour comes from the
// shared base class.
CMergeCompositesDlg::CMergeCompositesDlg(CWnd* parent) : editorkit::CMergeCompositesDlg(kMergeCompositesForm, parent) {}

// ------------------------------------------------------------------ Replace Composite Char

CReplaceCompositeDlg::CReplaceCompositeDlg(CWnd* parent) : CDialog(IDD_REPLACE_COMPOSITE, parent) {
  MapCommand(IDC_RC_BROWSE, BN_CLICKED, [this] { OnBrowse(); });
  MapCommand(IDC_RC_CHECK_ALL, BN_CLICKED, [this] { OnCheckAllComposites(); });
}

// The caller takes the entries after OK; whatever is still held here (a file read and
// then cancelled, or no caller taking them) goes with the dialog.
CReplaceCompositeDlg::~CReplaceCompositeDlg() { delete[] m_pComposites; }

void CReplaceCompositeDlg::DoDataExchange(CDataExchange* dx) {
  DDX_Control(dx, IDC_RC_LIST, m_listComposites);
  DDX_Check(dx, IDC_RC_CHECK_ALL, m_bCheckAll);
  // Done only when data goes to the controls, after DDX_Control above has attached the list; later
  // reads of the check box leave the style alone.
  if (!dx->m_bSaveAndValidate) m_listComposites.SetCheckStyle(BS_AUTOCHECKBOX);
}

BOOL CReplaceCompositeDlg::LoadCompositesFile(const char* path) {
  // Collected locally first, so a file that fails to open or read leaves the earlier entries and
  // list as they were.
  std::vector<CompositeEntry> entries;
  try {
    CStdioFile file(path, CFile::modeRead | CFile::typeText);
    entries = ReadEntries(file);
  } catch (const CFileException& e) {
    e.ReportError();
    return FALSE;
  }
  delete[] m_pComposites;
  // At least one element is allocated. For a file without entries that element is uninitialised,
  // and only m_nComposites == 0 tells that there is nothing to read.
  m_pComposites = new CompositeEntry[entries.empty() ? 1 : entries.size()];
  std::copy(entries.begin(), entries.end(), m_pComposites);
  m_nComposites = static_cast<int>(entries.size());
  // The bases of this file only, each once, in the order of their first entries.
  if (m_listComposites.m_hWnd) {
    // The list is filled only while its window exists; without one, just the array and the count
    // change.
    m_listComposites.ResetContent();
    for (const CompositeEntry& e : entries) {
      char text[16];
      // ParseNumber caps a base at 65535, so five digits and the terminator fit easily.
      std::snprintf(text, sizeof text, "%ld", static_cast<long>(e.base));
      bool listed = false;
      CString item;
      // Compared as text with what is already listed: bases 65, 66, 65 give the two rows "65" and
      // "66".
      for (int i = 0; i < m_listComposites.GetCount() && !listed; ++i) {
        m_listComposites.GetText(i, item);
        listed = item.str() == text;
      }
      if (!listed) m_listComposites.AddString(text);
    }
  }
  return TRUE;
}

void CReplaceCompositeDlg::OnBrowse() {
  CFileDialog fd(TRUE, "*.txt", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                 "Composite Files (*.txt)|*.txt|All Files (*.*)|*.*||", nullptr);
  if (fd.DoModal() != IDOK) return;
  // The result can be ignored, since a failure has already been reported and the earlier file's
  // data kept.
  LoadCompositesFile(fd.GetPathName());
}

void CReplaceCompositeDlg::OnCheckAllComposites() {
  // Fetches the box's new state into m_bCheckAll; without this the loop would apply the old one.
  if (!UpdateData(TRUE)) return;
  for (int i = 0; i < m_listComposites.GetCount(); ++i) m_listComposites.SetCheck(i, m_bCheckAll ? 1 : 0);
}

void CReplaceCompositeDlg::OnOK() {
  CString text;
  for (int i = 0; i < m_listComposites.GetCount(); ++i) {
    if (m_listComposites.GetCheck(i) != 1) continue;
    m_listComposites.GetText(i, text);
    // A row stands for a base, not for an entry, so the two are matched by number. With the lines
    // "200;65;180" and "201;65;181", ticking "65" selects both entries.
    const long base = std::strtol(text, nullptr, 10);
    for (int k = 0; k < m_nComposites; ++k)
      if (m_pComposites[k].base == base) m_pComposites[k].selected = 1;
  }
  // Comes last, so the flags are set before the dialog ends and the caller looks at the entries.
  CDialog::OnOK();
}

void CReplaceCompositeDlg::OnCancel() {
  delete[] m_pComposites;
  // Nulled so that the destructor's delete[] does not free the array a second time.
  m_pComposites = nullptr;
  m_nComposites = 0;
  CDialog::OnCancel();
}

CompositeEntry* CReplaceCompositeDlg::TakeEntries() {
  CompositeEntry* entries = m_pComposites;
  // Gives up ownership, so the destructor frees nothing. m_nComposites is left as it is, and the
  // caller can still read the array's length from it.
  m_pComposites = nullptr;
  return entries;
}

// ------------------------------------------------------------------ QKtoEPS

