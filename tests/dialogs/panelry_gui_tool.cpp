// The batch tool dialog base: a tool derived here runs on a temporary tree.
#include <filesystem>
#include <fstream>
#include <functional>

#include "gui_tool_dlg.h"
#include "panelry_host.h"
#include "string_table.h"

namespace {
namespace fs = std::filesystem;

// Ids shared by the templates, the string table and the constructor's map below; a new control
// needs its id in all three places it is used. ID_T_ABOUT goes into the system menu, where Windows
// keeps the low four bits of a command for itself, so its last hex digit has to stay 0.
enum : int {
  IDD_TOOL = 52100, IDD_TOOL_ABOUT = 52101, IDC_T_LOG = 2001, IDC_T_SAVE = 2002, IDC_T_PRINT = 2003,
  IDC_T_VIEW = 2004, IDC_T_DIR = 2010, IDC_T_FILES = 2011, IDC_T_FLT_IN = 2020, IDC_T_FLT_INB = 2021,
  IDC_T_FLT_OUT = 2022, IDC_T_CHA = 2030, IDC_T_KEY = 2031, IDC_T_RANGES = 2032, IDC_T_DELETE = 2040,
  IDC_T_RED = 2050, IDC_T_ABOUT_TEXT = 2060, IDC_T_ABOUT_NOTICE = 2061, ID_T_ABOUT = 0x0110,
  IDS_T_ABOUT_ITEM = 52200, IDS_T_BEFORE = 52201, IDS_T_AFTER = 52202,
};

// Has to run before a TestTool is created, since Create is given nothing but the template's id.
void RegisterTool() {
  const DWORD V = WS_VISIBLE;
  platform::RegisterDialogTemplates(
      {{IDD_TOOL, "Tool", WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 400, 300,
        {{IDC_T_FLT_IN, "COMBOBOX", "", V | CBS_DROPDOWNLIST, 5, 5, 120, 100},
         {IDC_T_FLT_INB, "COMBOBOX", "", V | CBS_DROPDOWNLIST, 130, 5, 120, 100},
         {IDC_T_FLT_OUT, "COMBOBOX", "", V | CBS_DROPDOWNLIST, 255, 5, 120, 100},
         {IDC_T_DIR, "COMBOBOX", "", V | CBS_DROPDOWN, 5, 20, 200, 100},
         {IDC_T_FILES, "SysListView32", "", V | LVS_REPORT, 5, 35, 200, 80},
         {IDC_T_CHA, "COMBOBOX", "", V | CBS_DROPDOWN, 210, 20, 150, 100},
         {IDC_T_KEY, "COMBOBOX", "", V | CBS_DROPDOWNLIST, 210, 35, 150, 100},
         {IDC_T_RANGES, "COMBOBOX", "", V | CBS_DROPDOWN, 210, 50, 150, 100},
         {IDC_T_LOG, "LISTBOX", "", V | LBS_NOINTEGRALHEIGHT | WS_VSCROLL, 5, 120, 390, 140},
         {IDC_T_SAVE, "BUTTON", "Save", V, 5, 265, 40, 14},
         {IDC_T_PRINT, "BUTTON", "Print", V, 50, 265, 40, 14},
         {IDC_T_VIEW, "BUTTON", "View", V, 95, 265, 40, 14},
         {IDC_T_DELETE, "BUTTON", "Delete", V, 140, 265, 40, 14},
         {IDC_T_RED, "STATIC", "Red", V, 210, 70, 40, 8},
         {IDOK, "BUTTON", "Start", V | BS_DEFPUSHBUTTON, 290, 280, 50, 14},
         {IDCANCEL, "BUTTON", "Close", V, 345, 280, 50, 14}}},
       {IDD_TOOL_ABOUT, "About", WS_POPUP | WS_CAPTION, 0, 0, 200, 60,
        {{IDC_T_ABOUT_TEXT, "STATIC", "", V, 5, 5, 190, 8},
         {IDC_T_ABOUT_NOTICE, "STATIC", "", V, 5, 20, 190, 8},
         {IDOK, "BUTTON", "OK", V | BS_DEFPUSHBUTTON, 140, 40, 50, 14}}}});
  // In the two line formats %1 becomes the input path and %2 the output path; the after line names
  // the input alone.
  platform::RegisterStrings({{IDS_T_ABOUT_ITEM, "About Tool..."},
                             {IDS_T_BEFORE, "+ %1 -> %2"},
                             {IDS_T_AFTER, "- %1 done"}});
}

// Stands in for a real font tool: instead of converting anything it notes which inputs the base's
// batch loop hands over. A test steers it through two hooks, outputFor for the output path and
// during for acting in the middle of a run, and then reads applied and the log.
class TestTool : public CGUIToolDlg {
 public:
  explicit TestTool(int loopMode = 0) : CGUIToolDlg(IDD_TOOL, nullptr) {
    m_nLoopMode = loopMode;
    // Pairs a slot of the base with the id used in this dialog. The before and after line slots
    // are left out, so a test that wants those lines sets them itself.
    const std::pair<int, int> ids[] = {{kLogListBox, IDC_T_LOG},    {kLogSave, IDC_T_SAVE},
                                       {kLogPrint, IDC_T_PRINT},    {kLogView, IDC_T_VIEW},
                                       {kOutDirCombo, IDC_T_DIR},   {kOutFileList, IDC_T_FILES},
                                       {kInputFilterCombo, IDC_T_FLT_IN}, {kInputFilterBCombo, IDC_T_FLT_INB},
                                       {kOutputFilterCombo, IDC_T_FLT_OUT}, {kLayoutCombo, IDC_T_CHA},
                                       {kKeyCombo, IDC_T_KEY},      {kCodeRangeCombo, IDC_T_RANGES},
                                       {kDeleteButton, IDC_T_DELETE}, {kRedText, IDC_T_RED},
                                       {kAboutCommand, ID_T_ABOUT}, {kAboutMenuText, IDS_T_ABOUT_ITEM},
                                       {kAboutTemplate, IDD_TOOL_ABOUT}, {kAboutText, IDC_T_ABOUT_TEXT},
                                       {kAboutNotice, IDC_T_ABOUT_NOTICE}};
    // The slot constants count from 1 and the array from 0, hence the minus one; anyone writing to
    // m_nIDs directly has to do the same.
    for (const auto& [entry, id] : ids) m_nIDs[entry - 1] = id;
    m_strToolName = "Tool";
    m_fltInput.patterns = {"*.qk;QKFN;QKFO"};
    m_fltInput.names = {"QK Fonts"};
    // Both inputs and the output share one filter, so files made for either list pass alike.
    m_fltInputB = m_fltInput;
    m_fltOutput = m_fltInput;
    m_bAcceptDropFiles = 1;
    // Start sits on IDOK, so this is the button whose caption the base changes during a run.
    m_nRunButtonId = IDOK;
  }
  // Notes the current input before anything else happens, so the hook already finds the file in
  // applied: during the second file applied.size() is 2. A pair is noted as one entry, such as
  // "a0.qk+b1.qk". The base's result is passed on unchanged.
  int ApplyZVX() override {
    applied.push_back(TwoInputs() ? fs::path(m_strInput.str()).filename().string() + "+" +
                                        fs::path(m_strInputB.str()).filename().string()
                                  : fs::path(m_strInput.str()).filename().string());
    if (during) during(*this);
    return CGUIToolDlg::ApplyZVX();
  }
  // The output: the output directory and the input's name with ".out", unless the test
  // names it.
  int InitProcOutFile() override {
    // The hook's path is taken as it stands, with no directory or ".out" added, which lets a test
    // point the output at the input itself.
    if (outputFor) {
      m_strOutput = outputFor(m_strInput.str());
      return 0;
    }
    // No separator is inserted, so m_strOutDir has to end with one. The old extension stays: a.qk
    // becomes a.qk.out.
    m_strOutput = m_strOutDir + fs::path(m_strInput.str()).filename().string().c_str() + ".out";
    return 0;
  }
  // Copies the log lines in list order. Without a log list the result is empty instead of a crash,
  // because the loop condition tests lb first.
  std::vector<std::string> Log() {
    std::vector<std::string> out;
    CListBox* lb = m_pLogList ? m_pLogList->ListBox() : nullptr;
    for (int i = 0; lb && i < lb->GetCount(); ++i) {
      CString t;
      lb->GetText(i, t);
      out.push_back(t.str());
    }
    return out;
  }
  // Compares whole lines, so a part of a logged line does not count as a match.
  bool Logged(const std::string& line) {
    const auto log = Log();
    return std::find(log.begin(), log.end(), line) != log.end();
  }
  void SetOutputDir(const std::string& dir) {
    m_pOutputSelector->SetDirPath(dir.c_str());
    m_pOutputSelector->Update(1);
  }
  using CGUIToolDlg::TwoInputs;
  // One entry per call of ApplyZVX, in run order; a file that is skipped or refused earlier leaves
  // none.
  std::vector<std::string> applied;
  // Runs inside the batch loop and gets the tool itself, so it can press buttons while the run is
  // still going on.
  std::function<void(TestTool&)> during;
  // Receives the full path of the current input and returns the full output path.
  std::function<std::string(const std::string&)> outputFor;
};

// Adds the tool's resources and two separate folders to the common fixture. Inputs and outputs are
// kept apart so that the existence of an output is decided by the test and not by its inputs.
struct GuiTool : PanelryFixture {
  void SetUp() override {
    PanelryFixture::SetUp();
    RegisterTool();
    in = tmp.Mkdir("in");
    out = tmp.Mkdir("out");
  }
  // Returns the full path of the new file, ready to be put into an input list.
  std::string File(const std::string& name, const std::string& content = "x") {
    return tmp.Write("in/" + name, content);
  }
  // A tool on its window, output going to out/.
  std::unique_ptr<TestTool> Make(int loopMode = 0) {
    // Sets the output folder after Create, when the selector has its window. The check is an
    // EXPECT because a fatal ASSERT returns without a value and does not compile in a function
    // that returns one. Tests of the preferences build the tool by hand, as they must set a flag
    // before Create.
    auto t = std::make_unique<TestTool>(loopMode);
    EXPECT_TRUE(t->Create(IDD_TOOL));
    t->SetOutputDir(out);
    return t;
  }
  std::vector<std::string> Boxes() {
    std::vector<std::string> b;
    for (const auto& s : ui.shown) b.push_back(s.text);
    return b;
  }
  std::string in, out;
};

// Mode 0 runs files singly and is content with either list. Mode 1 pairs the lists by position and
// needs equal lengths. Mode 2 crosses them, so 3 and 2 files give 6 runs with the second list
// turning fastest, and one empty list leaves nothing to do.
TEST_F(GuiTool, LoopModesOverOneListPairsAndAllCombinations) {
  // first and second are the numbers of files put into the two lists; a null box means that the
  // run must finish without a message.
  const struct {
    int mode, first, second;
    std::vector<std::string> applied;
    const char* box;
  } cases[] = {
      {0, 3, 0, {"a0.qk", "a1.qk", "a2.qk"}, nullptr},
      {0, 0, 2, {"b0.qk", "b1.qk"}, nullptr},
      {0, 0, 0, {}, "No files selected."},
      {1, 3, 2, {}, "Unbalanced file selection for binary operation."},
      {1, 2, 2, {"a0.qk+b0.qk", "a1.qk+b1.qk"}, nullptr},
      {1, 0, 0, {}, "No files selected."},
      {2, 3, 2,
       {"a0.qk+b0.qk", "a0.qk+b1.qk", "a1.qk+b0.qk", "a1.qk+b1.qk", "a2.qk+b0.qk", "a2.qk+b1.qk"},
       nullptr},
      {2, 3, 0, {}, "No files selected."},
      {7, 1, 1, {}, "Unknown loop mode."},
  };
  for (const auto& c : cases) {
    ui.shown.clear();
    auto t = Make(c.mode);
    for (int i = 0; i < c.first; ++i) t->m_pInput->OnButtonAddFile(File("a" + std::to_string(i) + ".qk").c_str(), 1);
    for (int i = 0; i < c.second; ++i) t->m_pInputB->OnButtonAddFile(File("b" + std::to_string(i) + ".qk").c_str(), 1);
    t->OnOK();
    EXPECT_EQ(t->applied, c.applied) << c.mode << " " << c.first << " " << c.second;
    if (c.box) {
      // Fatal, because the next line reads the first element.
      ASSERT_EQ(ui.shown.size(), 1u) << c.mode;
      EXPECT_EQ(ui.shown[0].text, c.box);
    } else {
      // The streamed text is evaluated only when the check fails, that is when there is a first
      // box to read, so the index is valid.
      EXPECT_TRUE(ui.shown.empty()) << ui.shown[0].text;
    }
    // Holds for refused runs too: a flag left set would make the next press of the button look
    // like an interruption.
    EXPECT_EQ(t->m_bBusy, 0);
  }
  // The refusal is logged too.
  auto t = Make(1);
  // One file against none is unbalanced, whereas none against none was reported above as an empty
  // selection.
  t->m_pInput->OnButtonAddFile(File("a0.qk").c_str(), 1);
  t->OnOK();
  EXPECT_TRUE(t->Logged("*** unbalanced file selection for binary operation ***"));
}

// Expects the tool to recognise the file and not the text of its path. The output exists, being
// the input, so the overwrite question comes first and the same-file question second; OK there
// skips this file and the run goes on with b.qk.
TEST_F(GuiTool, AnOutputThatIsItsInputIsAskedAboutOnceAndSkipped) {
  const std::string a = File("a.qk"), b = File("b.qk");
  // The folder must exist, or the spelling that passes through sub/.. would not resolve to a file.
  fs::create_directories(in + "/sub");
  fs::create_symlink(a, in + "/link.qk");
  // One file under several spellings: all of them are the input itself.
  for (const std::string& spelling : {a, in + "/./a.qk", in + "/sub/../a.qk", in + "/link.qk"}) {
    ui.shown.clear();
    ui.answers = {IDYES, IDOK};  // overwrite the existing output?  the same file: OK skips it
    auto t = Make();
    // Only a.qk is given itself as output; b.qk gets an ordinary one, to show that the run
    // survives the skip.
    t->outputFor = [&](const std::string& input) { return input == a ? spelling : out + "/b.out"; };
    t->m_pInput->OnButtonAddFile(a.c_str(), 1);
    t->m_pInput->OnButtonAddFile(b.c_str(), 1);
    t->OnOK();
    EXPECT_EQ(t->applied, (std::vector<std::string>{"b.qk"})) << spelling;
    int sameFileQuestions = 0;
    // The overwrite question is in the same list, so the boxes are picked out by their text.
    for (const auto& s : ui.shown)
      if (s.text.find("cannot be used for input and output at the same time") != std::string::npos) {
        ++sameFileQuestions;
        // The low four bits of a message box type hold the set of buttons; the mask drops icon and
        // default button flags.
        EXPECT_EQ(s.type & 0xF, MB_OKCANCEL);
      }
    EXPECT_EQ(sameFileQuestions, 1) << spelling;
    EXPECT_TRUE(t->Logged("*** identical input/output file \"" + a + "\" ***")) << spelling;
  }
  // Cancel at the same question ends the run.
  ui.shown.clear();
  ui.answers = {IDYES, IDCANCEL};
  auto t = Make();
  // Both files would be their own output, but Cancel at the first ends the run before b.qk is
  // reached, so applied stays empty.
  t->outputFor = [&](const std::string& input) { return input; };
  t->m_pInput->OnButtonAddFile(a.c_str(), 1);
  t->m_pInput->OnButtonAddFile(b.c_str(), 1);
  t->OnOK();
  EXPECT_TRUE(t->applied.empty());
  EXPECT_TRUE(t->Logged("*** batch processing canceled by user ***"));
}

// Yes covers the files that follow, so three files need one question. No refuses a.qk alone: the
// question returns at b.qk, and the Yes given there covers c.qk, which makes two. Cancel stops
// after one with nothing applied.
TEST_F(GuiTool, YesToTheOverwriteQuestionHoldsForTheRestOfTheRun) {
  std::vector<std::string> inputs;
  for (const char* n : {"a.qk", "b.qk", "c.qk"}) {
    inputs.push_back(File(n));
    // An output for every input, so that each file has a reason to ask.
    tmp.Write(std::string("out/") + n + ".out", "old");
  }
  const struct {
    int answer;
    std::vector<std::string> applied;
    size_t questions;
    const char* line;
  } cases[] = {
      {IDYES, {"a.qk", "b.qk", "c.qk"}, 1, nullptr},
      {IDNO, {"b.qk", "c.qk"}, 2, "*** refused to overwrite existing file \"%s/a.qk.out\" ***"},
      {IDCANCEL, {}, 1, "*** batch processing canceled by user ***"},
  };
  for (const auto& c : cases) {
    ui.shown.clear();
    // More answers than some cases use; the count of questions below shows how many were really
    // asked.
    ui.answers = {c.answer, IDYES, IDYES};
    auto t = Make();
    for (const auto& p : inputs) t->m_pInput->OnButtonAddFile(p.c_str(), 1);
    t->OnOK();
    EXPECT_EQ(t->applied, c.applied) << c.answer;
    EXPECT_EQ(ui.shown.size(), c.questions) << c.answer;
    EXPECT_EQ(ui.shown.front().text, "Overwrite existing file \"" + out + "/a.qk.out\" (and any following)?");
    if (c.line) {
      std::string line = c.line;
      // The output folder is known only at run time, so the table holds a placeholder for it. A
      // line without one is compared as it is.
      if (const size_t at = line.find("%s"); at != std::string::npos) line.replace(at, 2, out);
      EXPECT_TRUE(t->Logged(line)) << line;
    }
  }
}

// A drop starts a run by itself. The pattern is matched without regard to case, so c.QK passes and
// notes.txt is dropped silently from the run.
TEST_F(GuiTool, DroppedFilesRunExactlyThoseThatPassTheFilter) {
  const std::string a = File("a.qk"), c = File("c.QK"), notes = File("notes.txt");
  auto t = Make();
  // Already in the list before the drop, and yet not run: the dropped files take the place of the
  // collection instead of joining it.
  t->m_pInput->OnButtonAddFile(File("old.qk").c_str(), 1);
  t->OnDropFiles(platform::MakeDrop({a, notes, c}));
  EXPECT_EQ(t->applied, (std::vector<std::string>{"a.qk", "c.QK"}));
  EXPECT_EQ(t->m_pInput->LoopCount(), 0) << "the collection is empty afterwards";
  EXPECT_TRUE(t->Logged(a + " -> " + out + "/a.qk.out"));
}

// Several extensions may share a kind, as ttf and otf do with 8; 0 means no known font.
TEST_F(GuiTool, EvalFontFormatByExtensionIgnoringCase) {
  auto t = Make();
  const std::pair<const char*, int> cases[] = {{"F.PFB", 6}, {"f.be", 1}, {"f.Qk", 2}, {"f.qi", 3}, {"f.t1", 4},
                                               {"f.pfa", 5}, {"f.TTF", 8}, {"f.otf", 8}, {"f.txt", 0}, {"noext", 0}};
  // The files are really created because the name is not enough: F.PFB gives 6 here, while the
  // absent missing.pfb below gives 0.
  for (const auto& [name, kind] : cases) EXPECT_EQ(t->EvalFontFormat(File(name).c_str()), kind) << name;
  EXPECT_EQ(t->EvalFontFormat((in + "/missing.pfb").c_str()), 0);
  EXPECT_EQ(t->EvalFontFormat(in.c_str()), 0) << "a folder is no font";
}

// While a run is going on, OnOK does not start a second one but asks whether to cancel. The hook
// presses the button during b.qk, and Yes lets b.qk stand as the last file applied, so c.qk and
// d.qk never start.
TEST_F(GuiTool, RunButtonBecomesCancelAndAnswersAnInterruption) {
  auto t = Make();
  for (const char* n : {"a.qk", "b.qk", "c.qk", "d.qk"}) t->m_pInput->OnButtonAddFile(File(n).c_str(), 1);
  std::vector<std::string> captions;
  ui.answers = {IDYES};
  t->during = [&](TestTool& tool) {
    CString text;
    tool.GetDlgItem(IDOK)->GetWindowText(text);
    captions.push_back(text.str());
    // True for one file only, so the button is pressed once. A press on every file would need
    // further answers.
    if (tool.applied.size() == 2) tool.OnOK();  // the run button pressed during the run
  };
  t->OnOK();
  EXPECT_EQ(t->applied, (std::vector<std::string>{"a.qk", "b.qk"}));
  // The first file still sees Start; the caption has changed by the second.
  EXPECT_EQ(captions, (std::vector<std::string>{"Start", "Cancel"}));
  ASSERT_EQ(ui.shown.size(), 1u);
  // The 3 includes b.qk, which is still being worked on, besides c.qk and d.qk: 4 files less the
  // one finished.
  EXPECT_EQ(ui.shown[0].text, "Cancel batch processing (3 left of 4)");
  CString text;
  t->GetDlgItem(IDOK)->GetWindowText(text);
  EXPECT_EQ(text, "Start") << "the caption comes back after the run";
  EXPECT_TRUE(t->GetDlgItem(IDOK)->IsWindowEnabled());
  EXPECT_TRUE(t->Logged("*** batch processing canceled by user ***"));
}

TEST_F(GuiTool, LinesBeforeAndAfterEachFileFromTheStringTable) {
  auto t = Make();
  // Set after Create and still in time, as the run looks the lines up later.
  t->m_nIDs[CGUIToolDlg::kBeforeFileLine - 1] = IDS_T_BEFORE;
  t->m_nIDs[CGUIToolDlg::kAfterFileLine - 1] = IDS_T_AFTER;
  const std::string a = File("a.qk");
  t->m_pInput->OnButtonAddFile(a.c_str(), 1);
  // The file exists while it is added and is removed before the run, which gives a list entry
  // whose file has vanished.
  File("missing-soon.qk");
  t->m_pInput->OnButtonAddFile((in + "/missing-soon.qk").c_str(), 1);
  fs::remove(in + "/missing-soon.qk");
  t->OnOK();
  const auto log = t->Log();
  // The before line, the tool's own line and the after line come in this order. The vanished file
  // gets its error alone, with neither of the framing lines.
  const std::vector<std::string> expected = {"+ " + a + " -> " + out + "/a.qk.out", a + " -> " + out + "/a.qk.out",
                                             "- " + a + " done",
                                             "*** input file \"" + in + "/missing-soon.qk\" does not exist ***"};
  EXPECT_EQ(log, expected);
}

TEST_F(GuiTool, PreferencesRoundTripInTheProfileAndInThePreferenceFile) {
  // The profile goes first on purpose: the preference file written by the other pass would remain
  // and break the check that a profile run creates none.
  for (int inProfile : {1, 0}) {
    const std::string kept = File("kept.qk");
    {
      auto t = std::make_unique<TestTool>();
      // Has to be set before Create, which is when the stored preferences are read.
      t->m_bPrefsInProfile = inProfile;
      ASSERT_TRUE(t->Create(IDD_TOOL));
      // The values differ from the defaults, such as 2048 against a body size of 1000, so a load
      // that did nothing would be noticed.
      t->m_strExportDirectory = "/fonts/export";
      t->m_nExportFormat = 2;
      t->m_nBodySize = 2048;
      t->m_bStandardLayout = 1;
      t->m_aExportPaths = {"/one", "/two"};
      t->m_pInput->OnButtonAddFile(kept.c_str(), 1);
      t->OnCancel();  // closing stores the preferences
    }
    EXPECT_EQ(fs::exists(home.path() + "/Korrin/GUITool.prf"), inProfile == 0);
    auto t = std::make_unique<TestTool>();
    t->m_bPrefsInProfile = inProfile;
    ASSERT_TRUE(t->Create(IDD_TOOL));
    EXPECT_EQ(t->m_strExportDirectory, "/fonts/export") << inProfile;
    EXPECT_EQ(t->m_nExportFormat, 2);
    EXPECT_EQ(t->m_nBodySize, 2048u);
    EXPECT_EQ(t->m_bStandardLayout, 1);
    EXPECT_EQ(t->m_aExportPaths, (std::vector<CString>{"/one", "/two"}));
    ASSERT_EQ(t->m_pInput->LoopCount(), 1);
    t->m_pInput->LoopStart();
    EXPECT_EQ(t->m_pInput->LoopGetPath(), kept);
  }
  // The entries of the first pass are still there, because app lives as long as the test. Paths
  // are numbered from 1, so the second is ExportPath_2.
  EXPECT_EQ(app.GetProfileString("BaseDialogEntries", "ExportPath_2"), "/two");
  EXPECT_EQ(app.GetProfileInt("BaseDialogEntries", "FltPathsCount", 0), 2u);
}

// Loading is all or nothing: even a file that lacks just its last byte must yield the defaults for
// every value, not those read before the damage was met.
TEST_F(GuiTool, MissingTruncatedOrCorruptPreferencesGiveTheDefaults) {
  const std::string prf = home.path() + "/Korrin/GUITool.prf";
  {
    auto t = std::make_unique<TestTool>();
    t->m_bPrefsInProfile = 0;
    ASSERT_TRUE(t->Create(IDD_TOOL));
    t->m_strExportDirectory = "/fonts/export";
    t->m_nBodySize = 2048;
    t->m_aExportPaths = {"/one", "/two"};
    t->m_pInput->OnButtonAddFile(File("kept.qk").c_str(), 1);
    t->WritePreferences();
  }
  std::string whole;
  {
    std::ifstream f(prf, std::ios::binary);
    whole.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
  }
  // Makes sure there is real content, so that the cuts below fall inside it.
  ASSERT_GT(whole.size(), 20u);
  std::string corrupt = whole;
  // Keeps the first third and overwrites the rest: of 300 bytes, numbers 100 to 299 become 0xFF.
  // The beginning still looks right, so the damage shows up midway.
  for (size_t i = corrupt.size() / 3; i < corrupt.size(); ++i) corrupt[i] = static_cast<char>(0xFF);
  // nullopt means no file at all, an empty string a file of length zero.
  const std::pair<const char*, std::optional<std::string>> cases[] = {
      {"missing", std::nullopt},
      {"empty", std::string()},
      {"truncated", whole.substr(0, whole.size() / 2)},
      {"one byte short", whole.substr(0, whole.size() - 1)},
      {"corrupt", corrupt},
      {"garbage", std::string(5000, '\x7F')},
  };
  for (const auto& [name, content] : cases) {
    fs::remove(prf);
    // The temporary stream is closed at the end of this statement, so the content is on disk
    // before Create reads it.
    if (content) std::ofstream(prf, std::ios::binary) << *content;
    auto t = std::make_unique<TestTool>();
    t->m_bPrefsInProfile = 0;
    ASSERT_TRUE(t->Create(IDD_TOOL)) << name;
    EXPECT_EQ(t->m_strExportDirectory, "") << name;
    EXPECT_EQ(t->m_nBodySize, 1000u) << name;
    EXPECT_TRUE(t->m_aExportPaths.empty()) << name;
    EXPECT_EQ(t->m_pInput->LoopCount(), 0) << name;
  }
  // A damaged profile section.
  app.WriteProfileString("BaseDialogEntries", "BodySize", "lots");
  // A well-formed number but an absurd count: taken at its word it would ask for two billion
  // paths.
  app.WriteProfileString("BaseDialogEntries", "FltPathsCount", "2000000000");
  // Valid in itself; it is there to show that good entries beside bad ones are given up as well.
  app.WriteProfileString("BaseDialogEntries", "ExportDirectory", "/d");
  app.WriteProfileString("InputSelector", "Path_1", "");
  auto t = std::make_unique<TestTool>();
  ASSERT_TRUE(t->Create(IDD_TOOL));
  EXPECT_EQ(t->m_nBodySize, 1000u);
  EXPECT_TRUE(t->m_aExportPaths.empty());
  EXPECT_EQ(t->m_strExportDirectory, "") << "a damaged section is not taken at all";
}

// The combo boxes that collect what a preference file names (layout files, code ranges)
// hold nothing of a damaged file: the dialog shows what one opened without a file shows.
TEST_F(GuiTool, ADamagedPreferenceFileLeavesNothingInTheCollectingCombos) {
  const std::string prf = home.path() + "/Korrin/GUITool.prf";
  // Gives the list entries and then the edit text of a combo as one vector, so a single comparison
  // covers both. The prefix keeps the edit text apart from a list entry of the same wording.
  auto items = [](CWnd* w) {
    std::vector<std::string> out;
    // Null for a missing control or another kind of control; the loop then does nothing.
    auto* c = dynamic_cast<CComboBox*>(w);
    for (int i = 0; c && i < c->GetCount(); ++i) {
      CString t;
      c->GetLBText(i, t);
      out.push_back(t.str());
    }
    CString text;
    if (w) w->GetWindowText(text);
    out.push_back("edit: " + text.str());
    return out;
  };
  std::vector<std::string> freshLayouts, freshRanges;
  {
    auto t = std::make_unique<TestTool>();
    t->m_bPrefsInProfile = 0;
    ASSERT_TRUE(t->Create(IDD_TOOL));
    // Taken while no preference file exists yet, as the picture that the damaged files have to
    // reproduce.
    freshLayouts = items(t->GetDlgItem(IDC_T_CHA));
    freshRanges = items(t->GetDlgItem(IDC_T_RANGES));
    t->m_pLayoutSelector->OnButtonAddFile(File("other.cha", "").c_str(), 1);
    CString groups = "32-126";
    t->m_pCodeRangeSelector->SetGroups(&groups);
    // Without these two checks the test could pass for nothing: had the combos not changed, the
    // file would hold nothing that could leak into them.
    ASSERT_NE(items(t->GetDlgItem(IDC_T_CHA)), freshLayouts);
    ASSERT_NE(items(t->GetDlgItem(IDC_T_RANGES)), freshRanges);
    t->WritePreferences();
  }
  std::string whole;
  {
    std::ifstream f(prf, std::ios::binary);
    whole.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
  }
  // The layout files and the code ranges come before the dialog's own values (four
  // numbers at the end): each case keeps them and damages what follows.
  const std::pair<const char*, std::string> cases[] = {
      {"one byte short", whole.substr(0, whole.size() - 1)},
      {"last values cut", whole.substr(0, whole.size() - 12)},
      {"count out of range", whole.substr(0, whole.size() - 4) + std::string(4, '\x7F')},
  };
  for (const auto& [name, content] : cases) {
    { std::ofstream(prf, std::ios::binary | std::ios::trunc) << content; }
    auto t = std::make_unique<TestTool>();
    t->m_bPrefsInProfile = 0;
    ASSERT_TRUE(t->Create(IDD_TOOL)) << name;
    EXPECT_EQ(items(t->GetDlgItem(IDC_T_CHA)), freshLayouts) << name;
    EXPECT_EQ(items(t->GetDlgItem(IDC_T_RANGES)), freshRanges) << name;
  }
}

// CR LF becomes a single LF, the blank line survives, and the last line gains the line end it
// lacked.
TEST_F(GuiTool, CopyTextFileWritesTheSystemsLineEnds) {
  auto t = Make();
  const std::string from = File("dos.txt", "one\r\ntwo\r\n\r\nlast"), to = out + "/copy.txt";
  // Longer than the result, so leftovers would show if the target were not cut to its new length.
  tmp.Write("out/copy.txt", "previous content that is longer than the copy");
  EXPECT_EQ(t->CopyTextFile(from.c_str(), to.c_str()), 1);
  std::ifstream f(to, std::ios::binary);
  const std::string got((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  EXPECT_EQ(got, "one\ntwo\n\nlast\n");
  EXPECT_EQ(t->CopyTextFile((in + "/none.txt").c_str(), to.c_str()), 0);
  t->BeginMessage();
  EXPECT_EQ(t->CopyFileA((in + "/none.txt").c_str(), to.c_str(), 0), 0);
  EXPECT_TRUE(t->Logged("Copy \"" + in + "/none.txt\" to \"" + to + "\" failed."));
}

TEST_F(GuiTool, MessageFilesAboutBoxAndControlsOfTheBase) {
  auto t = Make();
  // A message file goes into the log between its two lines, zero bytes as blanks.
  const std::string pro = File("tarsel.pro", std::string("!f001! illegal\0command\nsecond\n", 30));
  t->BeginMessage();
  t->DumpSymesFile(pro.c_str());
  // An empty file adds no line, and no second pair of framing lines either.
  t->DumpSymesFile(File("empty.pro", "").c_str());
  t->EndMessage();
  EXPECT_EQ(t->Log(), (std::vector<std::string>{"*** start of TARSEL system messages ***", "!f001! illegal command",
                                                 "second", "*** end of TARSEL system messages ***"}));
  // The About item of the system menu opens the about box.
  CMenu* menu = t->GetSystemMenu(FALSE);
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->GetMenuItemCount(), 2);
  EXPECT_EQ(menu->Items()[1].text, "About Tool...");
  std::string title, about;
  // The hook acts as the user of the modal box: it reads the texts while the box is open and then
  // closes it.
  auto previous = platform::SetModalDialogHook([&](CDialog& d) {
    CString s;
    d.GetWindowText(s);
    title = s.str();
    d.GetDlgItemText(IDC_T_ABOUT_TEXT, s);
    about = s.str();
    d.OnOK();
  });
  t->OnSysCommand(ID_T_ABOUT, 0);
  // Put back before the test ends, since the hook refers to local variables that die with it.
  platform::SetModalDialogHook(previous);
  EXPECT_EQ(title, "About Tool");
  EXPECT_EQ(about, "Tool Version 0.00.000");
  // Idle controls: the log buttons need text, the delete button files in the output.
  EXPECT_TRUE(t->GetDlgItem(IDC_T_SAVE)->IsWindowEnabled());
  // The output folder is empty, so there is nothing to delete, while the four lines logged above
  // keep Save enabled.
  EXPECT_FALSE(t->GetDlgItem(IDC_T_DELETE)->IsWindowEnabled());
  EXPECT_TRUE(t->GetDlgItem(IDOK)->IsWindowEnabled());
}

TEST_F(GuiTool, DeletingTheOutputFilesAsksOnceForSeveral) {
  // Both files are there before Make points the output selector at the folder.
  tmp.Write("out/x.qk", "1");
  tmp.Write("out/y.qk", "2");
  auto t = Make();
  t->m_pOutputSelector->SelectAll(1, 0);
  ASSERT_EQ(t->m_pOutputSelector->LoopCount(), 2);
  ui.answers = {IDCANCEL};
  t->OnButtonDeleteFiles();
  EXPECT_TRUE(fs::exists(out + "/x.qk"));
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0].text, "Delete selected files?");
  ui.answers = {IDOK};
  // Selected anew, so that the second attempt does not depend on what the cancelled one left
  // selected.
  t->m_pOutputSelector->SelectAll(1, 0);
  t->OnButtonDeleteFiles();
  EXPECT_FALSE(fs::exists(out + "/x.qk"));
  EXPECT_FALSE(fs::exists(out + "/y.qk"));
}

}  // namespace
