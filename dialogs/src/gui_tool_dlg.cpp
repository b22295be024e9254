/*
 * Runs a batch dialog that applies a tool to single files, to pairs or to all combinations of two
 * lists, and logs the run. The table m_nIDs maps one-based entry numbers to control and string
 * ids, and an entry below 1 switches its feature off. ApplyZVXLoop calls InitLoop, RunItem for the
 * items and ExitLoop; the chains of checks stop at the first status other than 0. m_bBusy turns OK
 * and Cancel into requests to interrupt, and m_bCanceled ends the loop after the current item.
 * Filters are made before the selectors that point to them and outlive them.
 */
#include "gui_tool_dlg.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "afx_gdi.h"
#include "font_file_services.h"
#include "string_table.h"
#include "whole_file.h"
#include "win_files.h"

IMPLEMENT_DYNAMIC(CGUIToolDlg, CDialog)

namespace {
namespace fs = std::filesystem;

// The built-in texts of the id table (printf placeholders), by entry.
const char* BuiltIn(int entry) {
  // Used by EntryText when the id table gives no string. An entry without a text here yields null
  // and from it an empty string, which callers that test for it take as no line to write.
  switch (entry) {
    case 2: return "Delete selected files?";
    case 3: return "Delete file \"%s\"?";
    case 6: return "Copy \"%s\" to \"%s\" failed.";
    case 7: return "*** batch processing canceled by user ***";
    // InterruptProcess passes both numbers as text, and FillPlaceholders treats %d like %s, so no
    // number is formatted here.
    case 8: return "Cancel batch processing (%d left of %d)";
    case 9: return "Invalid output path name.";
    case 10: return "*** invalid output path name ***";
    case 11: return "Invalid character layout file \"%s\" or missing encoding key \"%s\".";
    case 12: return "*** missing or invalid character layout file or missing key ***";
    case 13: return "No files selected.";
    case 14: return "*** no files selected ***";
    case 15: return "Unbalanced file selection for binary operation.";
    case 16: return "*** unbalanced file selection for binary operation ***";
    case 17: return "Unknown loop mode.";
    case 18: return "*** unknown loop mode ***";
    case 20: return "File \"%s\" cannot be used for input and output at the same time.";
    case 21: return "*** identical input/output file \"%s\" ***";
    case 22: return "None matching file formats for binary operation.";
    case 23: return "*** none matching file formats for binary operation ***";
    case 24: return "Overwrite existing file \"%s\" (and any following)?";
    case 25: return "*** refused to overwrite existing file \"%s\" ***";
    case 26: return "*** input file \"%s\" does not exist ***";
    case 27: return "*** start of TARSEL system messages ***";
    case 28: return "*** end of TARSEL system messages ***";
    case 30: return "Cancel";
    default: return nullptr;
  }
}
// Entries whose strings keep printf placeholders even when they come from the table.
bool KeepsPrintf(int entry) { return entry == 8 || entry == 36; }

// Printf-style placeholders filled in order from the arguments, without handing a
// pattern to the C library: %s, %d, %i and %u take the next argument, %% is a percent
// sign, anything else stays as it is.
CString FillPlaceholders(const char* pattern, const std::vector<const char*>& args) {
  // With the arguments a, null and c the pattern "%s-%s-%s" gives "a--c": a null argument adds
  // nothing but still uses up its placeholder. Placeholders beyond the last argument vanish in the
  // same way.
  std::string out;
  size_t next = 0;
  for (const char* p = pattern ? pattern : ""; *p; ++p) {
    if (*p != '%') {
      out += *p;
      continue;
    }
    // Reading p[1] stays within the text, since *p is not the terminating zero. A percent sign at
    // the very end sees that zero, is kept as it is, and the loop ends normally.
    const char c = p[1];
    if (c == '%') {
      out += '%';
      ++p;
    } else if (c == 's' || c == 'd' || c == 'i' || c == 'u') {
      if (next < args.size() && args[next]) out += args[next];
      ++next;
      ++p;
    } else {
      out += '%';
    }
  }
  return CString(out);
}

// Returns the extension in lower case with its dot, or nothing. "x/Y.TTF" gives ".ttf"; in "a.b/c"
// the last dot stands before the last slash and belongs to the folder, so the result is empty.
CString Extension(const CString& path) {
  const std::string p = path.str();
  const size_t slash = p.rfind('/');
  const size_t dot = p.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return CString();
  std::string e = p.substr(dot);
  // The detour over unsigned char is needed because tolower is undefined for negative values,
  // which bytes above 127 have where char is signed.
  for (char& ch : e) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return CString(e);
}

// Gives the local time; month name and time of day follow the locale in force.
std::string DateText() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char text[64];
  std::strftime(text, sizeof text, "%b-%d-%Y %X", &tm);
  return text;
}

// One file under two spellings (relative and absolute, "./", symbolic links, hard
// links) is the same file: the files are compared when both exist, the canonical paths
// otherwise.
bool SameFile(const CString& a, const CString& b) {
  // An empty path is never the same as another, so an output that is not set causes no conflict.
  if (a.IsEmpty() || b.IsEmpty()) return false;
  if (a == b) return true;
  // The overloads with an error code do not throw for file system errors; a comparison that fails
  // counts as different.
  std::error_code ec;
  const fs::path pa(a.str()), pb(b.str());
  if (fs::exists(pa, ec) && fs::exists(pb, ec)) return fs::equivalent(pa, pb, ec);
  // weakly_canonical resolves the part of a path that exists and tidies up the rest, so
  // "sub/../new.be" and "new.be" agree even before the file is there.
  const fs::path ca = fs::weakly_canonical(fs::absolute(pa, ec), ec);
  const fs::path cb = fs::weakly_canonical(fs::absolute(pb, ec), ec);
  return !ca.empty() && ca == cb;
}

// The about box of a tool: its template from the id table.
class ToolAboutDlg : public CDialog {
 public:
  ToolAboutDlg(UINT id, CWnd* parent, CString title, int aboutId, CString about, int noticeId, CString notice)
      : CDialog(id, parent), m_title(std::move(title)), m_aboutId(aboutId), m_about(std::move(about)),
        m_noticeId(noticeId), m_notice(std::move(notice)) {}
  // The texts can be set only after the base class has run. An id of 0 or less leaves that text
  // out.
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    SetWindowText(m_title);
    if (m_aboutId > 0) SetDlgItemText(m_aboutId, m_about);
    if (m_noticeId > 0) SetDlgItemText(m_noticeId, m_notice);
    return TRUE;
  }

 private:
  CString m_title;
  int m_aboutId;
  CString m_about;
  int m_noticeId;
  CString m_notice;
};
}  // namespace

CGUIToolDlg::CGUIToolDlg(unsigned templateId, CWnd* parent) : CDialog(templateId, parent) {
  // -1 marks an entry as not set. The ids have to be filled in before the window is created, since
  // OnInitDialog reads them.
  std::fill(std::begin(m_nIDs), std::end(m_nIDs), -1);
  m_strExeDir = DlgUtil::GetExePath("");
  m_strLayoutDir = m_strExeDir;
  m_strPersonalDir = DlgUtil::GetPersonalPath("");
  // A start value that InitPrefName can replace; it takes effect if set before OnInitDialog reads
  // the preferences.
  m_strPrefFile = DlgUtil::GetPersonalPath("GUITool.prf");
  m_strNotice = "Copyright (C) Korrin. All rights reserved.";
  m_strToolName = "Korrin Batch Tool";
  PrepareTmpFiles();
}

CGUIToolDlg::~CGUIToolDlg() {
  // The objects that bind to the dialog's controls go before the window.
  m_pCurInput = nullptr;
  // The selectors hold raw pointers to the filters, so they go first and the filters after them.
  // The control wrappers in m_boundControls go last, once no helper object is left that could use
  // them.
  m_pStdInput.reset();
  m_pStdInputB.reset();
  m_pStdOutput.reset();
  m_pOutputSelector.reset();
  m_pInput.reset();
  m_pInputB.reset();
  m_pLayoutSelector.reset();
  m_pCodeRangeSelector.reset();
  m_pInputFilter.reset();
  m_pInputFilterB.reset();
  m_pOutputFilter.reset();
  m_pLogList.reset();
  m_boundControls.clear();
  DelMessageStrings();
  for (CString& f : m_strTmpFiles)
    if (!f.IsEmpty()) std::remove(f);
  DlgUtil::RemoveTempDirectory(m_strTmpDir);
}

// The controls are the derived dialog's: it exchanges them.
void CGUIToolDlg::DoDataExchange(CDataExchange* dx) { CDialog::DoDataExchange(dx); }

// Entry e is kept at m_nIDs[e - 1]. An entry out of range or not set gives null, as does an id
// without a control, so callers test just the pointer.
CWnd* CGUIToolDlg::EntryControl(int entry) {
  if (entry < 1 || entry > kIdCount) return nullptr;
  const int id = m_nIDs[entry - 1];
  return id >= 1 ? GetDlgItem(id) : nullptr;
}

// Kept apart from OnInitDialog because ReadPreferences makes the list anew after a failed load.
void CGUIToolDlg::MakeLogList() {
  m_pLogList = std::make_unique<CLogList>(this, m_nIDs[kLogListBox - 1], m_nIDs[kLogSave - 1], m_nIDs[kLogPrint - 1],
                                          m_nIDs[kLogView - 1]);
}

void CGUIToolDlg::BindEntryControls() {
  // Attaches a wrapper of the right class to a control the derived dialog has not bound itself.
  // This has to happen before the helper objects are made, which look their controls up by id.
  auto bind = [this](int entry, auto make) {
    const int id = m_nIDs[entry - 1];
    CWnd* w = id >= 1 ? GetDlgItem(id) : nullptr;
    // A window can have just one permanent wrapper. When the derived dialog has attached its own,
    // that one stays.
    if (!w || CWnd::FromHandlePermanent(w->m_hWnd)) return;
    std::unique_ptr<CWnd> control = make();
    // The wrapper has to live as long as the control is used, so the dialog keeps it. If Attach
    // fails, it is deleted at the end of this function.
    if (control->Attach(w->m_hWnd)) m_boundControls.push_back(std::move(control));
  };
  auto listBox = [] { return std::make_unique<CListBox>(); };
  auto combo = [] { return std::make_unique<CComboBox>(); };
  bind(kLogListBox, listBox);
  for (int e : {kOutDirCombo, kLayoutCombo, kKeyCombo, kCodeRangeCombo, kInputFilterCombo, kInputFilterBCombo,
                kOutputFilterCombo})
    bind(e, combo);
  bind(kOutFileList, [] { return std::make_unique<CListCtrl>(); });
  bind(kOutFileEdit, [] { return std::make_unique<CEdit>(); });
  for (int e : {kLogSave, kLogPrint, kLogView, kIdleControl, kDeleteButton, kLayoutControl, kClearLayoutButton,
                kRemoveLayoutButton, kIdleControl2, kRemoveRangesButton, kClearRangesButton})
    bind(e, [] { return std::make_unique<CButton>(); });
}

void CGUIToolDlg::Enable(int entry, bool on) {
  if (CWnd* w = EntryControl(entry)) w->EnableWindow(on ? TRUE : FALSE);
}

// The string table comes first, then the built-in text; an entry with neither gives an empty
// string. Arguments may be null.
CString CGUIToolDlg::EntryText(int entry, const char* s1, const char* s2, const char* s3) {
  if (entry < 1 || entry > kIdCount) return CString();
  const int id = m_nIDs[entry - 1];
  if (id >= 1) {
    const std::string s = AfxLoadString(static_cast<UINT>(id));
    if (!s.empty()) {
      // Lines for two inputs and an output need three arguments, while AfxFormatText is handed
      // two. They are therefore filled in as printf patterns, as are the entries named by
      // KeepsPrintf.
      const bool twoInputs = (entry == kBeforeFileLine || entry == kAfterFileLine) && s3;
      if (KeepsPrintf(entry) || twoInputs) return FillPlaceholders(s.c_str(), {s1, s2, s3});
      return AfxFormatText(s.c_str(), s1 ? s1 : "", s2);
    }
  }
  // Reached when the table has no string for this entry; the wording depends on whether a run
  // takes single files or two inputs.
  if (entry == kToolFailedLine) return m_nLoopMode == 0 ? "*** apply tool failed ***" : "*** apply tool failure ***";
  const char* text = BuiltIn(entry);
  return text ? FillPlaceholders(text, {s1, s2, s3}) : CString();
}

// Shows the box first and logs the line once it has been answered. Either part is left out when
// its text is empty.
void CGUIToolDlg::BoxAndLine(int box, int line, const char* s1, const char* s2) {
  const CString text = EntryText(box, s1, s2);
  if (!text.IsEmpty()) AfxMessageBox(text.str(), MB_OK | MB_ICONEXCLAMATION);
  const CString l = EntryText(line, s1, s2);
  if (!l.IsEmpty()) WriteMessage(l, 1);
}

// ---------------------------------------------------------------------------------------
// Start and end of the dialog

BOOL CGUIToolDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // The About item is added to the system menu only when both its command id and its text exist;
  // OnSysCommand recognizes it by the same id.
  const CString aboutItem = EntryText(kAboutMenuText);
  if (m_nIDs[kAboutCommand - 1] >= 1 && !aboutItem.IsEmpty())
    if (CMenu* menu = GetSystemMenu(FALSE)) {
      menu->AppendMenu(MF_SEPARATOR);
      menu->AppendMenu(MF_STRING, static_cast<UINT>(m_nIDs[kAboutCommand - 1]), aboutItem);
    }
  if (m_bAcceptDropFiles) DragAcceptFiles(TRUE);
  // The order matters from here on: bound controls before the helpers that look them up, filters
  // before the selectors that take them, and all of them before ReadPreferences, which loads into
  // them. EnDaControls comes last and judges the loaded state.
  BindEntryControls();
  MakeLogList();
  InitMessageStrings();
  InitFontFilter();
  InitFontSelector();
  InitLayoutSelector();
  InitCodeRangeSelector();
  InitApplicationNames();
  SetWindowText(m_strTitle);
  ReadPreferences();
  EnDaControls();
  return TRUE;
}

// During a run the run button serves as the cancel button, so a click on OK then asks whether to
// stop instead of starting a second run.
void CGUIToolDlg::OnOK() {
  if (m_bBusy) {
    InterruptProcess();
    return;
  }
  if (!UpdateData(TRUE)) return;
  ApplyZVXLoop();
}

// During a run this asks about stopping and leaves the dialog open, because the loop still uses
// its objects.
void CGUIToolDlg::OnCancel() {
  if (m_bBusy) {
    InterruptProcess();
    return;
  }
  // The result is not tested, so an entry that fails the exchange does not keep the dialog from
  // closing. The preferences have to be written before the base class ends the dialog.
  UpdateData(TRUE);
  WritePreferences();
  CDialog::OnCancel();
}

// For a name N, version V and subtitle S the about text is "N Version V S" and the title "N S";
// empty parts are left out. The about text also goes into the run lines of the log.
void CGUIToolDlg::InitApplicationNames() {
  m_strAbout = m_strToolName;
  if (!m_strVersion.IsEmpty()) m_strAbout += " Version " + m_strVersion;
  if (!m_strSubtitle.IsEmpty()) m_strAbout += " " + m_strSubtitle;
  m_strTitle = m_strToolName;
  if (!m_strSubtitle.IsEmpty()) m_strTitle += " " + m_strSubtitle;
}

void CGUIToolDlg::InitFontFilter() {
  auto make = [this](std::unique_ptr<CFileFltCombo>& f, FilterTable& t, int entry) {
    // A filter that already exists is kept, so the function can fill gaps: on the first start, and
    // again after ReadPreferences has dropped the objects.
    if (f) return;
    // The filter copies the tables, so later changes to them do not reach it. An empty table gives
    // a filter without entries and with the index -1.
    f = std::make_unique<CFileFltCombo>(this, m_nIDs[entry - 1], t.index, t.Count(), t.patterns.data(), t.names.data());
  };
  make(m_pInputFilter, m_fltInput, kInputFilterCombo);
  make(m_pInputFilterB, m_fltInputB, kInputFilterBCombo);
  make(m_pOutputFilter, m_fltOutput, kOutputFilterCombo);
}

void CGUIToolDlg::InitFontSelector() {
  // All selectors start in the personal folder, given without its trailing separator;
  // ReadPreferences can then load other folders.
  CString dir = m_strPersonalDir;
  DlgUtil::RmvSeparator(dir);
  if (!m_pInput)
    m_pInput = std::make_unique<CPathColMemory>(this, all_file, &dir, m_fltInput.index, m_fltInput.Count(),
                                                m_fltInput.patterns.data(), m_fltInput.names.data());
  if (!m_pInputB)
    m_pInputB = std::make_unique<CPathColMemory>(this, all_file, &dir, m_fltInputB.index, m_fltInputB.Count(),
                                                 m_fltInputB.patterns.data(), m_fltInputB.names.data());
  if (!m_pOutputSelector) {
    // With m_bOutputDirPerFilter set, the output selector keeps a folder for each filter.
    // ReadPreferences applies the same flag again after loading.
    const int mode = multi_file | show_drives | list_subdirs | (m_bOutputDirPerFilter ? path_per_filter : 0);
    m_pOutputSelector = std::make_unique<CPathSelDCFL>(this, m_nIDs[kOutDirCombo - 1], m_nIDs[kOutFileList - 1],
                                                       m_nIDs[kOutFileEdit - 1], mode, &dir, m_pOutputFilter.get(),
                                                       nullptr);
  }
  if (!m_pStdInput) m_pStdInput = std::make_unique<CPathSelStandard>(this, multi_file, &dir, m_pInputFilter.get(), nullptr);
  if (!m_pStdInputB)
    m_pStdInputB = std::make_unique<CPathSelStandard>(this, multi_file, &dir, m_pInputFilterB.get(), nullptr);
  if (!m_pStdOutput) m_pStdOutput = std::make_unique<CPathSelStandard>(this, 0, &dir, m_pOutputFilter.get(), nullptr);
}

void CGUIToolDlg::InitLayoutSelector() {
  if (m_pLayoutSelector) return;
  // Folder and file name are joined directly, so m_strLayoutDir has to end with a separator. The
  // same holds where EnDaControls, OnButtonClearCha and InitLoopChaEnc build this path.
  m_pLayoutSelector = std::make_unique<CLayoutSelector>(this, m_nIDs[kLayoutCombo - 1], m_nIDs[kKeyCombo - 1],
                                                        m_strLayoutDir + m_strDefaultLayout, m_strDefaultKey);
}

void CGUIToolDlg::InitCodeRangeSelector() {
  if (m_pCodeRangeSelector) return;
  m_pCodeRangeSelector = std::make_unique<CCodeRangeSelCombo>(this, m_nIDs[kCodeRangeCombo - 1], nullptr, 0, 0x7FFF);
}

void CGUIToolDlg::FillFontFilterStandard() {
  // Starting from an empty table keeps a second call from adding the entries twice. The tables
  // have to be filled before InitFontFilter copies them into the filter objects.
  m_fltInput = FilterTable{};
  const char* in[][2] = {
      {"Korrin Bezier Format (*.be)", "*.be;BEFO"},
      {"Korrin Tarsel Format (*.qk)", "*.qk;QKFN;QKFO"},
      {"PostScript Type 1 Format (*.pfa,*.pfb,*.t1)", "*.pfa;*.pfb;*.t1;LWFN"},
      {"TrueType Format (*.ttf)", "*.ttf;FFIL;tfil;sfnt"},
      {"OpenType Format (*.otf)", "*.otf;sfnt"},
      {"All fonts (*.be,*.qk,*.pfa,*.pfb,*.t1,*.ttf,*.otf)",
       "*.be;BEFO;*.qk;QKFN;QKFO;*.pfa;*.pfb;*.t1;LWFN;*.ttf;*.otf;FFIL;tfil;sfnt"},
      {"All files (*.*)", "*.*;****"},
  };
  for (const auto& f : in) {
    m_fltInput.names.emplace_back(f[0]);
    m_fltInput.patterns.emplace_back(f[1]);
  }
  m_fltOutput = FilterTable{};
  const char* out[][2] = {{"BE Format", "*.be;BEFO"}, {"QK Format", "*.qk;QKFN;QKFO"},
                          {"BE,QK Format", "*.be;BEFO;*.qk;QKFN;QKFO"}};
  for (const auto& f : out) {
    m_fltOutput.names.emplace_back(f[0]);
    m_fltOutput.patterns.emplace_back(f[1]);
  }
  // The standard set has no filters for a second input.
  m_fltInputB = FilterTable{};
}

// ---------------------------------------------------------------------------------------
// Preferences

void CGUIToolDlg::InitPrefName(CString name) { m_strPrefFile = DlgUtil::GetPersonalPath(name); }

void CGUIToolDlg::Serialize(CZVXArchive& ar) {
  // An object that does not exist is passed over together with its section. The section names are
  // part of the stored form: a renamed one no longer finds what was saved under the old name.
  auto section = [&](const char* name, CDialogItem* item) {
    if (!item) return;
    ar.ChangeSection(name);
    item->Serialize(ar);
  };
  section("LogList", m_pLogList.get());
  section("InputFilter", m_pInputFilter.get());
  section("InputFilterB", m_pInputFilterB.get());
  section("OutputFilter", m_pOutputFilter.get());
  section("InputSelector", m_pInput.get());
  section("InputSelectorB", m_pInputB.get());
  section("OutputSelector", m_pOutputSelector.get());
  section("StandardSelector", m_pStdInput.get());
  section("StandardSelectorB", m_pStdInputB.get());
  section("StandardSelectorOutput", m_pStdOutput.get());
  section("LayoutSelector", m_pLayoutSelector.get());
  section("CodeRangeSelector", m_pCodeRangeSelector.get());
  ar.ChangeSection("BaseDialogEntries");
  CString key;
  if (ar.IsStoring()) {
    ar << "ExportDirectory" << m_strExportDirectory;
    ar << "ExportFormat" << m_nExportFormat;
    ar << "BodySize" << m_nBodySize;
    ar << "StandardLayout" << m_bStandardLayout;
    // The number goes before the paths because loading needs it to know which keys to ask for; the
    // keys count from 1.
    ar << "FltPathsCount" << static_cast<int>(m_aExportPaths.size());
    for (size_t i = 0; i < m_aExportPaths.size(); ++i) {
      key.Format("ExportPath_%d", static_cast<int>(i) + 1);
      ar << key.GetString() << m_aExportPaths[i];
    }
  } else {
    // Values out of their range are damage: the value in force stays.
    CString directory = m_strExportDirectory;
    // The values are read into locals that start from the present state. The members are set after
    // the last read, so an exception on the way leaves these five as they were.
    int format = m_nExportFormat, standard = m_bStandardLayout, count = 0;
    unsigned body = m_nBodySize;
    ar >> "ExportDirectory" >> directory;
    ar >> "ExportFormat" >> format;
    ar >> "BodySize" >> body;
    ar >> "StandardLayout" >> standard;
    ar >> "FltPathsCount" >> count;
    constexpr int kMaxExportPaths = 256;
    // 0 and 256 are accepted, -1 and 257 throw. The test comes before the vector is sized, so a
    // damaged number cannot ask for a huge amount of memory; ReadPreferences catches the
    // exception.
    if (count < 0 || count > kMaxExportPaths) throw CArchiveException(CArchiveException::badIndex);
    std::vector<CString> paths(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
      key.Format("ExportPath_%d", i + 1);
      ar >> key.GetString() >> paths[static_cast<size_t>(i)];
    }
    m_strExportDirectory = directory;
    // Each value is judged by itself: a stored layout flag of 7 is ignored while a good body size
    // beside it is still taken.
    if (format >= 0) m_nExportFormat = format;
    if (body > 0) m_nBodySize = body;
    if (standard == 0 || standard == 1) m_bStandardLayout = standard;
    m_aExportPaths = std::move(paths);
  }
}

void CGUIToolDlg::ReadPreferences() {
  // What the dialog holds before loading comes back when the stored state turns out to
  // be damaged (a bad preference file or profile section gives the defaults): the
  // dialog objects are made anew and the plain values restored.
  const CString directory = m_strExportDirectory;
  const int format = m_nExportFormat, standard = m_bStandardLayout;
  const unsigned body = m_nBodySize;
  const std::vector<CString> paths = m_aExportPaths;
  try {
    if (m_bPrefsInProfile) {
      CZVXArchive ar(1u);
      Serialize(ar);
    } else {
      CFile f;
      // A file that cannot be opened, as on a first start, is no error: the values set up so far
      // stay.
      if (f.Open(m_strPrefFile, CFile::modeRead)) {
        CZVXArchive ar(&f, 1);
        Serialize(ar);
      }
    }
  } catch (const CException&) {
    // This pointer refers to one of the input lists deleted below, so it is cleared first. The
    // selectors then go before their filters, as in the destructor.
    m_pCurInput = nullptr;
    m_pStdInput.reset();
    m_pStdInputB.reset();
    m_pStdOutput.reset();
    m_pOutputSelector.reset();
    m_pInput.reset();
    m_pInputB.reset();
    m_pLayoutSelector.reset();
    m_pCodeRangeSelector.reset();
    m_pInputFilter.reset();
    m_pInputFilterB.reset();
    m_pOutputFilter.reset();
    m_pLogList.reset();
    // The combo boxes that collect what the file names (layout files, code ranges) keep
    // their items when their objects go: what was read before the damage goes with them.
    for (int entry : {kLayoutCombo, kKeyCombo, kCodeRangeCombo})
      if (CComboBox* c = m_nIDs[entry - 1] >= 1 ? DlgUtil::GetComboBox(this, m_nIDs[entry - 1]) : nullptr) {
        c->ResetContent();
        c->SetWindowText("");
      }
    // Repeats the creation steps of OnInitDialog in the same order. The bound controls and message
    // strings are left alone, since loading does not touch them.
    MakeLogList();
    InitFontFilter();
    InitFontSelector();
    InitLayoutSelector();
    InitCodeRangeSelector();
    m_strExportDirectory = directory;
    m_nExportFormat = format;
    m_bStandardLayout = standard;
    m_nBodySize = body;
    m_aExportPaths = paths;
  }
  // Runs after loading, so the dialog's own flags decide about a folder for each filter, whatever
  // the stored state brought in.
  auto applyMode = [](CPathSelector* s, int flag) {
    if (!s) return;
    if (flag)
      s->AddMode(path_per_filter, 1);
    else
      s->RmvMode(path_per_filter, 1);
  };
  applyMode(m_pInput.get(), m_bInputDirPerFilter);
  applyMode(m_pInputB.get(), m_bInputDirPerFilter);
  applyMode(m_pOutputSelector.get(), m_bOutputDirPerFilter);
  // Shows the loaded values at once; the EnDaControls that follows in OnInitDialog reads the
  // controls back into the members.
  UpdateData(FALSE);
}

void CGUIToolDlg::WritePreferences() {
  try {
    if (m_bPrefsInProfile) {
      CZVXArchive ar(0u);
      Serialize(ar);
      return;
    }
    // Written beside the old file and renamed over it: a failed write keeps the old one.
    whole_file::Replacement replacement(m_strPrefFile.str());
    {
      CFile f;
      // Leaving here skips the commit, so the old preference file stays in place.
      if (!replacement.ok() || !f.Open(replacement.path().c_str(), CFile::modeCreate | CFile::modeWrite)) return;
      CZVXArchive ar(&f, 0);
      Serialize(ar);
      // The archive is closed before the file because closing it writes out what it still buffers.
      // If either call throws, the commit below is not reached.
      ar.Close();
      f.Close();
    }
    // Comes after the inner block, so the file is closed before it is renamed over the old one.
    replacement.commit();
  } catch (const CException&) {
    // the replacement's temporary file went with it
  }
}

// ---------------------------------------------------------------------------------------
// Paths collected by the caller

void CGUIToolDlg::PublicAddPath(CString path) {
  if (!m_pInput) return;
  m_pInput->OnButtonAddFile(path, 1);
  // Takes the number of entries the list reports, not the number of calls, so a path that was not
  // accepted does not count.
  m_nPathsAdded = m_pInput->LoopCount();
}

// Runs the batch over the paths handed in by PublicAddPath and then empties the input list, so the
// next caller starts anew. Without paths nothing is run. The checks on the output file are
// switched on for this run.
void CGUIToolDlg::PublicApply() {
  m_bSkipOutputChecks = 0;
  if (m_nPathsAdded <= 0) return;
  m_nRunButtonId = IDOK;
  ApplyZVXLoop();
  if (m_pInput) m_pInput->OnButtonRemove(2, nullptr, 1);
  m_nPathsAdded = 0;
}

// ---------------------------------------------------------------------------------------
// The run

void CGUIToolDlg::ApplyZVXLoop() {
  // A status other than 0 skips the items, but ExitLoop still runs: InitLoop has set the busy flag
  // and opened the log by then, and ExitLoop undoes both.
  const int status = InitLoop();
  if (status == 0) {
    // Asked before each item, so a cancellation takes effect between two files and never in the
    // middle of one.
    auto stop = [this] { return m_bCanceled != 0; };
    switch (m_nLoopMode) {
      // InitLoopCount has chosen which of the two lists is run through here.
      case 0:
        if (m_pCurInput)
          for (m_pCurInput->LoopStart(); m_pCurInput->LoopRun() && !stop(); m_pCurInput->LoopNext()) {
            m_strInput = m_pCurInput->LoopGetPath();
            m_strInputB.Empty();
            RunItem();
          }
        break;
      case 1:
        // Takes the lists in step, first with first, second with second. InitLoopCount lets this
        // mode through only with equal counts above 0, so both lists exist and neither pointer is
        // tested here.
        m_pInput->LoopStart();
        m_pInputB->LoopStart();
        while (m_pInput->LoopRun() && m_pInputB->LoopRun() && !stop()) {
          m_strInput = m_pInput->LoopGetPath();
          m_strInputB = m_pInputB->LoopGetPath();
          RunItem();
          m_pInput->LoopNext();
          m_pInputB->LoopNext();
        }
        break;
      case 2:
        // Runs each file of the first list with the whole second list: 2 and 3 files give 6 runs,
        // the second list turning fastest.
        for (m_pInput->LoopStart(); m_pInput->LoopRun() && !stop(); m_pInput->LoopNext()) {
          const CString first = m_pInput->LoopGetPath();
          for (m_pInputB->LoopStart(); m_pInputB->LoopRun() && !stop(); m_pInputB->LoopNext()) {
            // Set anew for each run from the local copy, so a step that changes m_strInput does
            // not affect the next combination.
            m_strInput = first;
            m_strInputB = m_pInputB->LoopGetPath();
            RunItem();
          }
        }
        break;
      default:
        break;
    }
  }
  ExitLoop(status);
  UpdateWindow();
}

void CGUIToolDlg::RunItem() {
  // An item that lacks a path it needs is passed over without a message.
  if (m_strInput.IsEmpty() || (TwoInputs() && m_strInputB.IsEmpty())) return;
  const int prepared = InitProcess();
  // The window shows what changed at the next pump (CheckForInterrupt): painting the
  // whole dialog for every file would bind a long run to painting.
  if (prepared == 0 && ApplyZVX() != 0) WriteMessage(EntryText(kToolFailedLine), 1);
  // Gets the status of the preparation, not the tool's result, and runs in both cases, so the
  // number of remaining files goes down for skipped items too.
  ExitProcess(prepared);
  CheckForInterrupt();
  // Comes after the count has gone down, because the button's state depends on how many files are
  // left.
  if (!m_bCanceled) SetUpCancelButton();
}

int CGUIToolDlg::InitLoop() {
  m_nTotal = m_nRemaining = 0;
  // Permission to overwrite and a cancellation hold for one run, so both are taken back here.
  m_bOverwriteAll = m_bCanceled = 0;
  // Has to be set before EnDaControls, which disables the controls by this flag.
  m_bBusy = 1;
  EnDaControls();
  ClearTmpFiles();
  BeginMessage();
  // A step that fails stops the chain and reports its own error. The heading lines come last, so
  // they appear in the log only for a run that really starts.
  int status = InitLoopMsgIDs();
  if (status == 0) status = InitLoopOutDir();
  if (status == 0) status = InitLoopChaEnc();
  if (status == 0) status = InitLoopCount();
  if (status == 0) status = InitLoopMore();
  if (status == 0) status = InitLoopMessage();
  EnDaControls();
  return status;
}

// Steps with no work to do at this level; a status of 0 lets the chain go on.
int CGUIToolDlg::InitLoopMsgIDs() { return 0; }
int CGUIToolDlg::InitLoopChaSel() { return 0; }
int CGUIToolDlg::InitLoopMore() { return 0; }
int CGUIToolDlg::InitProcMore() { return 0; }
void CGUIToolDlg::ExitProcMore(int) {}
void CGUIToolDlg::ExitLoopMore(int) {}
void CGUIToolDlg::UpdateOutSelMode() {}

// Splits the chosen target into folder and name. An existing folder leaves the name empty; a path
// such as "/out/new.be" is divided into "/out/" and "new.be". No target at all is accepted only
// when the tool writes no output. Any other case shows the error and stops the run.
int CGUIToolDlg::InitLoopOutDir() {
  m_strOutDir.Empty();
  m_strOutName.Empty();
  int status = 0;
  if (!m_pOutputSelector) {
    status = 1;
  } else {
    const CString out = m_pOutputSelector->SaveGetPath();
    struct stat st {};
    if (out.IsEmpty()) {
      status = m_bNoOutput ? 0 : 2;
    } else if (::stat(out, &st) == 0 && S_ISDIR(st.st_mode)) {
      m_strOutDir = out;
      // InitProcOutFile joins folder and name without adding anything, so the separator has to be
      // there already.
      DlgUtil::AddSeparator(m_strOutDir);
    } else if (DlgUtil::CheckPathName(out, 0, 0, 0) == 0) {
      CString dir, title, ext;
      DlgUtil::SplitPath(out, dir, title, ext);
      m_strOutDir = dir;
      m_strOutName = title + ext;
    } else {
      status = 3;
    }
  }
  if (status != 0) BoxAndLine(kBadOutputBox, kBadOutputLine);
  return status;
}

int CGUIToolDlg::InitLoopChaEnc() {
  m_strLayoutFile = m_pLayoutSelector ? m_pLayoutSelector->GetChaPath() : m_strLayoutDir + m_strDefaultLayout;
  m_strEncodingKey = m_pLayoutSelector ? m_pLayoutSelector->GetEncodingKey() : m_strDefaultKey;
  // Checked only when the tool names its layout file in the log and the standard layout is off.
  // The file has to pass for the key "PSName" as well as for the chosen one.
  if (m_nIDs[kLayoutFileLine - 1] >= 1 && !m_bStandardLayout &&
      (DlgUtil::CheckChaFile(m_strLayoutFile, "PSName") != 0 ||
       DlgUtil::CheckChaFile(m_strLayoutFile, m_strEncodingKey) != 0)) {
    BoxAndLine(kBadLayoutBox, kBadLayoutLine, m_strLayoutFile, m_strEncodingKey);
    return 2;
  }
  return 0;
}

// Checks the lists against the loop mode and sets the total. In mode 1, 3 and 2 files are
// unbalanced, while 0 and 0 count as no files; in mode 2, 3 and 2 files give 6 runs.
int CGUIToolDlg::InitLoopCount() {
  int status = 0;
  const int a = m_pInput ? m_pInput->LoopCount() : 0;
  const int b = m_pInputB ? m_pInputB->LoopCount() : 0;
  switch (m_nLoopMode) {
    case 0:
      // Single files come from the first list that has entries, the first input before the second;
      // the two are never mixed in one run.
      m_pCurInput = a > 0 ? m_pInput.get() : b > 0 ? m_pInputB.get() : nullptr;
      if (!m_pCurInput) status = 1;
      else m_nTotal = m_pCurInput->LoopCount();
      break;
    case 1:
      if (a != b) status = 2;
      else if (a == 0) status = 1;
      else m_nTotal = a;
      break;
    case 2:
      if (a <= 0 || b <= 0) status = 1;
      else m_nTotal = a * b;
      break;
    default:
      status = 3;
  }
  // On an error the total is still 0, and with nothing remaining InterruptProcess asks no
  // question.
  m_nRemaining = m_nTotal;
  if (status == 1) BoxAndLine(kNoFilesBox, kNoFilesLine);
  if (status == 2) BoxAndLine(kUnbalancedBox, kUnbalancedLine);
  if (status == 3) BoxAndLine(kUnknownModeBox, kUnknownModeLine);
  return status;
}

// Each heading line depends on its text being there, so a tool leaves a line out by not setting
// its entry.
int CGUIToolDlg::InitLoopMessage() {
  const std::string date = DateText();
  for (const CString& line : {EntryText(kRunLine, m_strAbout, date.c_str()), EntryText(kSecondRunLine)})
    if (!line.IsEmpty()) WriteMessage(line, 1);
  if (m_nIDs[kStartNumberLine - 1] >= 1) {
    const CString n = CString(std::to_string(m_nStartNumber));
    const CString line = EntryText(kStartNumberLine, n);
    if (!line.IsEmpty()) WriteMessage(line, 1);
  }
  if (m_bStandardLayout) {
    const CString line = EntryText(kStandardLayoutLine);
    if (!line.IsEmpty()) WriteMessage(line, 1);
  } else {
    for (const CString& line : {EntryText(kLayoutFileLine, m_strLayoutFile), EntryText(kEncodingKeyLine, m_strEncodingKey)})
      if (!line.IsEmpty()) WriteMessage(line, 1);
  }
  return 0;
}

int CGUIToolDlg::InitProcess() {
  // A refusal to cancel holds for the current item; from the next one on the question may be asked
  // again.
  m_bNoCancelQuestion = 0;
  // The output name comes first because later checks need it, and the inputs are known to exist
  // before their formats are compared. The line for the file is written only when all the checks
  // have passed.
  int status = InitProcOutFile();
  if (status == 0) status = InitProcInExist();
  if (status == 0) status = InitProcOutExist();
  if (status == 0) status = InitProcIOPaths();
  if (status == 0) status = InitProcIOFormats();
  if (status == 0) status = InitProcMore();
  if (status == 0) status = InitProcMessage();
  return status;
}

int CGUIToolDlg::InitProcOutFile() {
  // With just a folder chosen the name is empty and this gives the folder path alone; a name for
  // each file has to come from a later step or a replacement of this one.
  m_strOutput = m_strOutDir + m_strOutName;
  return 0;
}

// A missing file is logged without a box, so a long run goes on with the next item unattended.
int CGUIToolDlg::InitProcInExist() {
  if (!DlgUtil::DoesFileExist(m_strInput)) {
    WriteMessage(EntryText(kMissingInputLine, m_strInput), 1);
    return 1;
  }
  if (TwoInputs() && !DlgUtil::DoesFileExist(m_strInputB)) {
    WriteMessage(EntryText(kMissingInputLine, m_strInputB), 1);
    return 2;
  }
  return 0;
}

// Yes holds for the rest of the run, No skips this file alone, and Cancel ends the run. The
// question is left out when the tool writes no output or the checks are switched off.
int CGUIToolDlg::InitProcOutExist() {
  if (m_bNoOutput || m_bOverwriteAll || m_bSkipOutputChecks) return 0;
  if (m_strOutput.IsEmpty() || !DlgUtil::DoesFileExist(m_strOutput)) return 0;
  switch (AfxMessageBox(EntryText(kAskOverwrite, m_strOutput).str(), MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDYES:
      m_bOverwriteAll = 1;
      return 0;
    case IDNO:
      WriteMessage(EntryText(kRefusedLine, m_strOutput), 1);
      return 1;
    default:
      m_bCanceled = 1;
      return 2;
  }
}

// Compares the first input with the output, then the two inputs, then the second input with the
// output, and reports the first match. Output comparisons are left out for tools without output.
int CGUIToolDlg::InitProcIOPaths() {
  CString conflict;
  if (!m_bNoOutput && !m_bSkipOutputChecks && SameFile(m_strInput, m_strOutput)) conflict = m_strInput;
  else if (TwoInputs() && SameFile(m_strInput, m_strInputB)) conflict = m_strInput;
  else if (TwoInputs() && !m_bNoOutput && SameFile(m_strInputB, m_strOutput)) conflict = m_strInputB;
  if (conflict.IsEmpty()) return 0;
  // Cancel ends the whole run. OK still returns a status other than 0, so this item is skipped and
  // the next one follows.
  if (AfxMessageBox(EntryText(kSameFileBox, conflict).str(), MB_OKCANCEL | MB_ICONEXCLAMATION) == IDCANCEL) {
    m_bCanceled = 1;
    WriteMessage(EntryText(kCanceledLine), 1);
    return 1;
  }
  WriteMessage(EntryText(kSameFileLine, conflict), 1);
  return 2;
}

// Compares the codes of EvalFontFormat. Files with the endings .ttf and .otf share a code and
// match; two files of unknown kind both give 0 and match as well.
int CGUIToolDlg::InitProcIOFormats() {
  if (!TwoInputs() || EvalFontFormat(m_strInput) == EvalFontFormat(m_strInputB)) return 0;
  if (AfxMessageBox(EntryText(kFormatsBox).str(), MB_OKCANCEL | MB_ICONEXCLAMATION) == IDCANCEL) {
    m_bCanceled = 1;
    WriteMessage(EntryText(kCanceledLine), 1);
    return 1;
  }
  WriteMessage(EntryText(kFormatsLine), 1);
  return 2;
}

int CGUIToolDlg::InitProcMessage() {
  // The place of the output depends on the mode: it fills the second placeholder for one input and
  // the third for two.
  const CString line = TwoInputs() ? EntryText(kBeforeFileLine, m_strInput, m_strInputB, m_strOutput)
                                   : EntryText(kBeforeFileLine, m_strInput, m_strOutput);
  if (!line.IsEmpty()) WriteMessage(line, 1);
  return 0;
}

// Logs the paths, as in "a.be -> out/a.be", and reports success. Any other result makes RunItem
// write the failure line.
int CGUIToolDlg::ApplyZVX() {
  const CString line = TwoInputs() ? m_strInput + " + " + m_strInputB + " -> " + m_strOutput
                                   : m_strInput + " -> " + m_strOutput;
  WriteMessage(line, 1);
  return 0;
}

void CGUIToolDlg::ExitProcess(int status) {
  ExitProcMessage(status);
  ExitProcMore(status);
  // A cancellation sets the number to 0 at once, which also keeps InterruptProcess from asking
  // again. Otherwise it goes down by one and stops at 0.
  m_nRemaining = m_bCanceled ? 0 : std::max(0, m_nRemaining - 1);
}

void CGUIToolDlg::ExitProcMessage(int status) {
  if (m_bCanceled) {
    WriteMessage(EntryText(kCanceledLine), 1);
    return;
  }
  // The closing line belongs to the line written by InitProcMessage, so an item that failed its
  // checks gets neither.
  if (status != 0) return;
  const CString line = TwoInputs() ? EntryText(kAfterFileLine, m_strInput, m_strInputB, m_strOutput)
                                   : EntryText(kAfterFileLine, m_strInput, m_strOutput);
  if (!line.IsEmpty()) WriteMessage(line, 1);
}

void CGUIToolDlg::ExitLoop(int status) {
  ExitLoopMessage(status);
  // The lists are refreshed because the run may have created files in the folders they show.
  if (m_pOutputSelector) m_pOutputSelector->Update(0);
  if (m_pInput) m_pInput->Update(0);
  if (m_pInputB) m_pInputB->Update(0);
  ExitLoopMore(status);
  // Cleared before EnDaControls, which enables the controls and gives the run button its caption
  // back once the dialog is idle.
  m_bBusy = 0;
  UpdateOutSelMode();
  EnDaControls();
  EndMessage();
  m_bLogWritten = 1;
  m_pCurInput = nullptr;
}

// The status is that of InitLoop, so a run canceled on the way still gets its end lines, while one
// that never started gets none.
void CGUIToolDlg::ExitLoopMessage(int status) {
  if (status != 0) return;
  const CString end = EntryText(kEndLine);
  if (!end.IsEmpty()) WriteMessage(end, 1);
  const std::string date = DateText();
  const CString run = EntryText(kRunLine, m_strAbout, date.c_str());
  if (!run.IsEmpty()) WriteMessage(run, 1);
}

// Goes by the ending alone, in any case of letters, and does not look into the file. 0 stands for
// an empty path, a missing file or an unknown ending.
int CGUIToolDlg::EvalFontFormat(CString path) {
  if (path.IsEmpty() || !DlgUtil::DoesFileExist(path)) return 0;
  const CString e = Extension(path);
  if (e == ".be") return 1;
  if (e == ".qk") return 2;
  if (e == ".qi") return 3;
  if (e == ".t1") return 4;
  if (e == ".pfa") return 5;
  if (e == ".pfb") return 6;
  if (e == ".ttf" || e == ".otf") return 8;
  return 0;
}

// ---------------------------------------------------------------------------------------
// The run button and interruptions

void CGUIToolDlg::SetUpCancelButton() {
  CWnd* b = m_nRunButtonId >= 1 ? GetDlgItem(m_nRunButtonId) : nullptr;
  if (!b) return;
  // The caption is saved on the first call of a run only; a later call would save the cancel text
  // as the original one.
  if (!m_bRunButtonSet) {
    b->GetWindowText(m_strRunCaption);
    if (m_strRunCaption.IsEmpty()) m_strRunCaption = "Run";
    b->SetWindowText(EntryText(kCancelCaption));
    m_bRunButtonSet = true;
  }
  // Of 3 files, 2 are left after the first and the button can be used; after the second just 1 is
  // left and it is disabled.
  b->EnableWindow(m_nRemaining > 1 ? TRUE : FALSE);
}

// Leaves the button disabled. EnDaControls calls this first and enables OK and Cancel right
// afterwards, so the order there matters.
void CGUIToolDlg::ResetCancelButton() {
  if (!m_bRunButtonSet) return;
  if (CWnd* b = m_nRunButtonId >= 1 ? GetDlgItem(m_nRunButtonId) : nullptr) {
    b->SetWindowText(m_strRunCaption);
    b->EnableWindow(FALSE);
  }
  m_bRunButtonSet = false;
}

// The loop runs inside a message handler, so clicks wait until they are fetched here. A click on
// the run button then arrives at InterruptProcess by way of OnOK.
void CGUIToolDlg::CheckForInterrupt() { AfxPumpMessages(); }

void CGUIToolDlg::InterruptProcess() {
  // No question once the run is canceled, when the user has already refused for this item, or when
  // no file is left.
  if (m_bCanceled || m_bNoCancelQuestion || m_nRemaining <= 0) return;
  // EntryText takes its arguments as text, so the numbers are converted first and kept in
  // variables while the pointers are in use.
  const std::string left = std::to_string(m_nRemaining), total = std::to_string(m_nTotal);
  if (AfxMessageBox(EntryText(kAskCancel, left.c_str(), total.c_str()).str(), MB_YESNO | MB_ICONQUESTION) == IDYES) {
    WriteMessage(EntryText(kCanceledLine), 1);
    m_bCanceled = 1;
  } else {
    m_bNoCancelQuestion = 1;
  }
}

// ---------------------------------------------------------------------------------------
// Controls

void CGUIToolDlg::EnDaControls() {
  const bool idle = m_bBusy == 0;
  if (idle) ResetCancelButton();
  // Fetches the check boxes the tests below rely on. Values set by code have to be shown with
  // UpdateData(FALSE) before, or they are lost here.
  if (m_hWnd) UpdateData(TRUE);
  // Both buttons are off at the start of a run; SetUpCancelButton switches the run button on again
  // after the first item when enough files are left.
  for (int id : {IDOK, IDCANCEL})
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(idle ? TRUE : FALSE);
  Enable(kIdleControl, idle);
  const bool logText = m_pLogList && m_pLogList->ListBox() && m_pLogList->ListBox()->GetCount() > 0;
  for (int e : {kLogSave, kLogPrint, kLogView}) Enable(e, idle && logText);
  Enable(kDeleteButton, idle && m_pOutputSelector && m_pOutputSelector->LoopCount() > 0);
  Enable(kIdleControl2, idle);
  Enable(kCodeRangeCombo, idle);
  const bool layout = idle && !m_bStandardLayout;
  for (int e : {kLayoutControl, kLayoutCombo, kKeyCombo}) Enable(e, layout);
  const CString file = m_pLayoutSelector ? m_pLayoutSelector->GetChaPath() : CString();
  // Clearing is offered while the layout file in force is not the default one. Removing needs two
  // entries, so the list keeps at least one.
  Enable(kClearLayoutButton, layout && !file.IsEmpty() && file != m_strLayoutDir + m_strDefaultLayout);
  Enable(kRemoveLayoutButton, layout && m_pLayoutSelector && m_pLayoutSelector->GetCount() >= 2);
  const bool ranges = idle && m_pCodeRangeSelector && m_pCodeRangeSelector->GetCount() > 0;
  Enable(kRemoveRangesButton, ranges);
  Enable(kClearRangesButton, ranges);
}

HBRUSH CGUIToolDlg::OnCtlColor(CDC* dc, CWnd* control, UINT ctlColor) {
  HBRUSH brush = CDialog::OnCtlColor(dc, control, ctlColor);
  const int id = control ? control->GetDlgCtrlID() : 0;
  // The test for 1 or more is needed because an unset entry is -1, which is also the usual id of
  // static texts; without it such texts would be coloured.
  if (id >= 1 && id == m_nIDs[kRedText - 1]) dc->SetTextColor(RGB(255, 0, 0));
  if (id >= 1 && id == m_nIDs[kDarkBlueText - 1]) dc->SetTextColor(RGB(0, 0, 128));
  return brush;
}

void CGUIToolDlg::OnSysCommand(UINT id, LPARAM lParam) {
  if (m_nIDs[kAboutCommand - 1] >= 1 && id == static_cast<UINT>(m_nIDs[kAboutCommand - 1])) {
    OnButtonAbout();
    return;
  }
  CDialog::OnSysCommand(id, lParam);
}

// The dropped files replace the input list, are run at once and leave the list empty again. When
// the exchange fails nothing is run, but the drop handle is released in either case.
void CGUIToolDlg::OnDropFiles(HDROP drop) {
  m_bSkipOutputChecks = 0;
  if (UpdateData(TRUE) && m_pInput) {
    m_pInput->OnButtonRemove(2, nullptr, 1);
    m_pInput->OnDropAddFiles(drop, 1);
    m_nRunButtonId = IDOK;
    ApplyZVXLoop();
    m_pInput->OnButtonRemove(2, nullptr, 1);
  }
  DragFinish(drop);
}

void CGUIToolDlg::OnButtonAbout() {
  // Without a template id in the table the tool has no about box.
  if (m_nIDs[kAboutTemplate - 1] < 1) return;
  m_bBusy = 1;
  ToolAboutDlg about(static_cast<UINT>(m_nIDs[kAboutTemplate - 1]), this, "About " + m_strToolName,
                     m_nIDs[kAboutText - 1], m_strAbout, m_nIDs[kAboutNotice - 1], m_strNotice);
  about.DoModal();
  m_bBusy = 0;
}

// By default a font has no files that are deleted along with it.
std::vector<CString> CGUIToolDlg::CompanionFiles(const CString&) { return {}; }

void CGUIToolDlg::OnButtonDeleteFiles() {
  if (!m_pOutputSelector) return;
  const int n = m_pOutputSelector->LoopCount();
  if (n < 1) return;
  // While the flag is set, OK and Cancel do not start a run or close the dialog.
  m_bBusy = 1;
  EnDaControls();
  BeginMessage();
  bool canceled = false;
  // Several files are confirmed with one question before the loop; a single file is asked about by
  // name inside it.
  if (n >= 2) {
    canceled = AfxMessageBox(EntryText(kAskDeleteFiles).str(), MB_OKCANCEL | MB_ICONQUESTION) == IDCANCEL;
    if (!canceled) UpdateWindow();
  }
  for (m_pOutputSelector->LoopStart(); !canceled && m_pOutputSelector->LoopRun(); m_pOutputSelector->LoopNext()) {
    const CString path = m_pOutputSelector->LoopGetPath();
    if (n == 1) {
      if (AfxMessageBox(EntryText(kAskDeleteFile, path).str(), MB_OKCANCEL | MB_ICONQUESTION) == IDCANCEL) {
        canceled = true;
        break;
      }
      UpdateWindow();
    }
    // The font itself reports either way; a companion only when it was there to go.
    const std::vector<CString> companions = CompanionFiles(path);
    // The list of companions was made just before, while the font is still there.
    const CString line = std::remove(path) == 0 ? EntryText(kDeletedLine, path) : EntryText(kDeleteFailedLine, path);
    if (!line.IsEmpty()) WriteMessage(line, 1);
    for (const CString& companion : companions) {
      if (std::remove(companion) != 0) continue;
      const CString deleted = EntryText(kDeletedLine, companion);
      if (!deleted.IsEmpty()) WriteMessage(deleted, 1);
    }
  }
  if (!canceled) {
    // Takes the deleted files out of the selection. The input lists are refreshed as well, since
    // they may show the same files.
    m_pOutputSelector->OnButtonRemove(1, nullptr, 1);
    m_pOutputSelector->Update(0);
    if (m_pInput) m_pInput->Update(0);
    if (m_pInputB) m_pInputB->Update(0);
    EnDaControls();
  }
  EndMessage();
  m_bBusy = 0;
  EnDaControls();
}

// Without m_bOpenOnDblClick a double click is left to the selector alone. Otherwise a font file
// may also be opened as a document.
void CGUIToolDlg::DoDblClickOnDirBox(CPathSelector* selector) {
  if (!selector) return;
  if (!m_bOpenOnDblClick) {
    selector->OnDblclkListFile();
    return;
  }
  // The path is compared before and after because a double click on a folder changes it. Only an
  // unchanged path with the kind 1 or 2, a .be or .qk file, is opened.
  const CString before = selector->OpenGetPath();
  selector->OnDblclkListFile();
  CString after = selector->OpenGetPath();
  const int kind = EvalFontFormat(after);
  if (before == after && (kind == 1 || kind == 2)) DlgUtil::OpenDocument(m_hWnd, after);
}

void CGUIToolDlg::OnButtonBrowseCha() {
  m_bBusy = 1;
  EnDaControls();
  if (m_pLayoutSelector) m_pLayoutSelector->OnButtonBrowse();
  m_bBusy = 0;
  EnDaControls();
}

// Empties the list and puts the default file back at once, so a layout file remains to choose.
void CGUIToolDlg::OnButtonClearCha() {
  if (m_pLayoutSelector) {
    m_pLayoutSelector->OnButtonRemove(2);
    m_pLayoutSelector->OnButtonAddFile(m_strLayoutDir + m_strDefaultLayout, 1);
  }
  EnDaControls();
}

void CGUIToolDlg::OnButtonRemoveCha() {
  if (m_pLayoutSelector) m_pLayoutSelector->OnButtonRemove(1);
  EnDaControls();
}

void CGUIToolDlg::OnSelendokComboChafile() {
  if (m_pLayoutSelector) m_pLayoutSelector->OnSelendokComboCha();
  EnDaControls();
}

void CGUIToolDlg::OnSelendokComboChakey() {
  if (m_pLayoutSelector) m_pLayoutSelector->OnSelendokComboKey();
  EnDaControls();
}

void CGUIToolDlg::OnStandardLayout() {
  UpdateData(TRUE);
  EnDaControls();
}

void CGUIToolDlg::OnButtonRemoveKorrinsel() {
  if (m_pCodeRangeSelector) m_pCodeRangeSelector->OnButtonRemove();
  EnDaControls();
}

void CGUIToolDlg::OnButtonClearKorrinsel() {
  if (m_pCodeRangeSelector) m_pCodeRangeSelector->OnButtonClear();
  EnDaControls();
}

void CGUIToolDlg::OnKillfocusComboKorrinsel() {
  if (m_pCodeRangeSelector) m_pCodeRangeSelector->SetGroups(nullptr);
  EnDaControls();
}

// ---------------------------------------------------------------------------------------
// Log and files

void CGUIToolDlg::BeginMessage() {
  if (m_pLogList) m_pLogList->Begin();
}
void CGUIToolDlg::EndMessage() {
  if (m_pLogList) m_pLogList->End();
}
// The second parameter is not looked at. Without a log list the text is dropped, so callers need
// no test.
void CGUIToolDlg::WriteMessage(CString text, int) {
  if (m_pLogList) m_pLogList->Write(text, 1);
}
// An id below 1 or one without a string writes nothing.
void CGUIToolDlg::WriteMessage(int stringId) {
  const std::string s = stringId >= 1 ? AfxLoadString(static_cast<UINT>(stringId)) : std::string();
  if (!s.empty()) WriteMessage(CString(s), 1);
}
void CGUIToolDlg::SaveMessage() {
  if (m_pLogList) m_pLogList->Save();
}
void CGUIToolDlg::PrintMessage() {
  if (m_pLogList) m_pLogList->Print();
}
void CGUIToolDlg::ViewMessage() {
  if (m_pLogList) m_pLogList->View();
}
void CGUIToolDlg::OnButtonSaveLog() { SaveMessage(); }
void CGUIToolDlg::OnButtonPrintLog() { PrintMessage(); }
void CGUIToolDlg::OnButtonViewLog() { ViewMessage(); }

// Copies a text file into the log between a start and an end line. A file that is missing or empty
// leaves no trace, not even the two lines.
void CGUIToolDlg::DumpSymesFile(CString path) {
  std::ifstream in(path.GetString(), std::ios::binary);
  if (!in) return;
  std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (content.empty()) return;
  // A zero byte would end the text early wherever it is used as a C string, so it becomes a space.
  for (char& c : content)
    if (c == '\0') c = ' ';
  WriteMessage(EntryText(kMessagesStartLine), 1);
  size_t start = 0;
  while (start < content.size()) {
    size_t nl = content.find('\n', start);
    // The last line may lack its newline: "a\r\nb" gives the lines "a" and "b". A newline at the
    // end of the file adds no empty line, because start then equals the size.
    if (nl == std::string::npos) nl = content.size();
    std::string line = content.substr(start, nl - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    WriteMessage(CString(line), 1);
    start = nl + 1;
  }
  WriteMessage(EntryText(kMessagesEndLine), 1);
}

void CGUIToolDlg::InitMessageStrings() {
  DelMessageStrings();
  const int first = m_nIDs[kMessageStrings - 1];
  if (first < 1) return;
  m_aMessages.reserve(kMessageCount);
  // The strings have consecutive ids from the first one on. An id without a string adds an empty
  // text, so the position in the vector stays the offset from the first id.
  for (int i = 0; i < kMessageCount; ++i) m_aMessages.emplace_back(AfxLoadString(static_cast<UINT>(first + i)));
}

void CGUIToolDlg::DelMessageStrings() { m_aMessages.clear(); }

// The paths are chosen once for the life of the dialog.
void CGUIToolDlg::PrepareTmpFiles() {
  for (CString& f : m_strTmpFiles) f = DlgUtil::GetTempFilePath(nullptr);
  m_strTmpDir = DlgUtil::MakeTempDirectory();
}

// Deletes what an earlier run left behind but keeps the paths, which are used again. InitLoop
// calls it before the first item.
void CGUIToolDlg::ClearTmpFiles() {
  for (const CString& f : m_strTmpFiles)
    if (!f.IsEmpty()) std::remove(f);
}

// Returns 1 when the copy succeeded and 0 otherwise. A failure is logged with both paths, followed
// by the cause when TargetFault knows it.
int CGUIToolDlg::CopyFileA(const char* from, const char* to, int failIfExists) {
  // Written beside the target and renamed over it: a failed copy keeps the old file.
  if (from && to && ::CopyFile(from, to, failIfExists ? TRUE : FALSE)) return 1;
  // Fetched right after the copy, since the calls made for the log message could replace the error
  // code.
  const DWORD error = GetLastError();
  WriteMessage(EntryText(kCopyFailedLine, from ? from : "", to ? to : ""), 1);
  WriteTargetFault(to, TargetFault(error));
  return 0;
}

// Accepts the result of TargetFault as it is: a null reason writes no line.
void CGUIToolDlg::WriteTargetFault(const char* to, const char* why) {
  if (!why) return;
  CString line;
  line.Format("*** error: \"%s\" %s ***", to ? to : "", why);
  WriteMessage(line, 1);
}

// The texts complete the sentence begun in WriteTargetFault. They are literals, so the pointer
// stays valid; other errors give null.
const char* CGUIToolDlg::TargetFault(DWORD error) {
  switch (error) {
    case ERROR_DISK_FULL: return "cannot be written: the disk is full";
    case ERROR_ACCESS_DENIED: return "cannot be written: it or its folder is read-only";
    case ERROR_PATH_NOT_FOUND: return "cannot be written: its folder does not exist";
    default: return nullptr;
  }
}

// Rewrites the line ends on the way: "a\r\nb" becomes "a\nb\n", so the last line gains a newline.
// The whole text is collected before the target is touched.
int CGUIToolDlg::CopyTextFile(const char* from, const char* to) {
  if (!from || !to) return 0;
  std::ifstream in(from, std::ios::binary);
  if (!in) return 0;
  std::string text, line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    text += line;
    text += '\n';
  }
  // The loop ends both at the end of the file and on a read error; bad() tells the two apart, so a
  // text read in part is not written.
  if (in.bad()) return 0;
  // Written beside the target and renamed over it: a failed copy keeps the old file.
  if (!whole_file::write_file(to, text.data(), text.size())) return 0;
  set_mac_file_type(to, "TEXT", "ttxt");
  return 1;
}
