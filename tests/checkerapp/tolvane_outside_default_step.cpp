// The base tool dialog's default per-file step, through a tool dialog built on the base
// (Tolvane replaces the step with its check): real fonts imported into BE and QK fonts
// and read back by Kerbol and Lodrix; both exported to TrueType, Type 1 and OpenType CFF
// through the export dialog, the results passed by ots-sanitize, t1lint, fontTools and
// FreeType; the skip switch, Quit, a failing export, the font name of a long title, an
// unknown format and the check-only guard.
#include <cstdlib>
#include <deque>

#include "engine_entries.h"
#include "export_dialogs.h"
#include "installed_engines.h"
#include "kfm_info.h"
#include "run_command.h"
#include "tolvane_fixture.h"
#include <map>
#include <regex>
#include <sstream>

#include "../tracerapp/ostrel_fonts.h"

namespace {
using namespace tolvane_test;

constexpr UINT IDD_STEP_TOOL = 940;
constexpr int IDC_ST_FORMAT = 1120, IDC_ST_DIR = 1074, IDC_ST_LIST = 1077, IDC_ST_FILE = 1076;

void RegisterStepTool() {
  const DWORD V = WS_VISIBLE;
  platform::RegisterDialogTemplates(
      {{IDD_STEP_TOOL, "Step Tool", WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 400, 300,
        {{IDC_ST_FORMAT, "COMBOBOX", "", V | CBS_DROPDOWNLIST, 5, 5, 120, 100},
         {IDC_ST_DIR, "COMBOBOX", "", V | CBS_DROPDOWN, 5, 20, 200, 100},
         {IDC_ST_LIST, "SysListView32", "", V | LVS_REPORT, 5, 35, 200, 80},
         {IDC_ST_FILE, "EDIT", "", V, 210, 35, 100, 12},
         {1008, "LISTBOX", "", V | LBS_NOINTEGRALHEIGHT | WS_VSCROLL, 5, 120, 390, 140},
         {1082, "BUTTON", "Delete", V, 140, 265, 40, 14},
         {IDOK, "BUTTON", "Start", V | BS_DEFPUSHBUTTON, 290, 280, 50, 14},
         {IDCANCEL, "BUTTON", "Close", V, 345, 280, 50, 14}}}});
}

const std::string kSenses = std::string(KORRIN_SOURCE_DIR) + "/tests/checkerapp/contour_senses.py";

// A tool on the base that keeps the base's per-file step; its sources are a collection
// of paths, its output the folder of its target selector.
class StepTool : public CZVXBaseDlg {
 public:
  explicit StepTool(int target) : CZVXBaseDlg(IDD_STEP_TOOL, nullptr) {
    const std::pair<int, int> ids[] = {{kOutputFilterCombo, IDC_ST_FORMAT}, {kOutDirCombo, IDC_ST_DIR},
                                       {kOutFileList, IDC_ST_LIST}, {kOutFileEdit, IDC_ST_FILE}};
    for (const auto& [entry, id] : ids) m_nIDs[entry - 1] = id;
    m_strToolName = "HVX Step Tool";
    m_fltOutput.index = target;  // 0 BE, 1 QK
    m_fltInput.index = 5;        // "All fonts"
    m_bCheckOnly = 0;
  }
  // Start in the import direction (the button), or an export run.
  void Import() { OnOK(); }
  void Export() {
    m_bExport = 1;
    ApplyZVXLoop();
    m_bExport = 0;
  }
  std::vector<std::string> Log() { return LogLines(m_pLogList.get()); }
  bool Logged(const std::string& line) {
    const auto l = Log();
    return std::find(l.begin(), l.end(), line) != l.end();
  }
  std::string LogText() {
    std::string all;
    for (const auto& l : Log()) all += l + "\n";
    return all;
  }
};

// The export dialogs of a run, each answered by a function (none: Start as it stands).
struct ExportDialogs {
  ExportDialogs() {
    previous = platform::SetModalDialogHook([this](CDialog& d) {
      auto* e = dynamic_cast<ZVXExport*>(&d);
      if (!e) return;
      names.push_back(e->m_strFontName.str());
      if (answers.empty()) return e->OnOK();
      auto a = std::move(answers.front());
      answers.pop_front();
      a(*e);
    });
  }
  ~ExportDialogs() { platform::SetModalDialogHook(previous); }
  std::deque<std::function<void(ZVXExport&)>> answers;
  std::vector<std::string> names;
  platform::ModalDialogHook previous;
};

const char* kHeros = "/usr/share/texmf/fonts/opentype/public/tex-gyre/texgyreheros-regular.otf";
const char* kLmr10 = "/usr/share/texmf/fonts/type1/public/lm/lmr10.pfb";

struct DefaultStep : Fixture {
  void SetUp() override {
    Fixture::SetUp();
    tolvane::RegisterResources();  // the base dialog's strings
    RegisterStepTool();
    engines = engine_entries();
    install_qi_truetype_engines();
  }
  void TearDown() override {
    install_engine_entries(engines);
    Fixture::TearDown();
  }
  std::unique_ptr<StepTool> Make(int target, const std::string& out) {
    auto t = std::make_unique<StepTool>(target);
    EXPECT_TRUE(t->Create(IDD_STEP_TOOL));
    t->m_pOutputSelector->SetDirPath(out.c_str());
    t->m_pOutputSelector->Update(1);
    return t;
  }
  // The two real fonts imported into a folder (target 0 BE, 1 QK); the new fonts.
  std::vector<std::string> Import(int target, const std::string& dir) {
    auto t = Make(target, dir);
    t->m_pInput->OnButtonAddFile(kHeros, 1);
    t->m_pInput->OnButtonAddFile(kLmr10, 1);
    t->Import();
    EXPECT_FALSE(t->Logged("*** error : processing failed ***")) << t->LogText();
    EXPECT_TRUE(t->Logged("End of batch processing.")) << t->LogText();
    const char* ext = target == 0 ? ".be" : ".qk";
    return {dir + "/texgyreheros-regular" + ext, dir + "/lmr10" + ext};
  }
  EngineEntries engines;
  CWinApp app{"StepTool"};
};

TEST_F(DefaultStep, ImportsReadBackAndExportsPassTheOutsideTools) {
  if (!fs::exists(kHeros) || !fs::exists(kLmr10)) GTEST_SKIP() << "fonts-texgyre and lmodern";
  const std::string be = tmp.Mkdir("be"), qk = tmp.Mkdir("qk");
  const auto beFonts = Import(0, be);
  const auto qkFonts = Import(1, qk);
  for (const std::string& f : beFonts) EXPECT_GT(be_fonts::Read(f).numbers.size(), 50u) << f;
  for (const std::string& f : qkFonts) EXPECT_GT(QKCharacterCount(f), 50) << f;
  // The BE heros and the QK lmr10 to each format; the export dialog's skip switch, set
  // for the first font, holds for the second.
  const struct {
    int format;
    const char* ext;
  } formats[] = {{0, ".ttf"}, {1, ".pfb"}, {2, ".otf"}};
  std::vector<std::string> made;
  for (const auto& f : formats) {
    SCOPED_TRACE(f.ext);
    const std::string out = tmp.Mkdir(std::string("export") + f.ext);
    auto t = Make(0, out);
    t->m_strExportDirectory = out.c_str();
    t->m_pInput->OnButtonAddFile(beFonts[0].c_str(), 1);
    t->m_pInput->OnButtonAddFile(qkFonts[1].c_str(), 1);
    ExportDialogs dialogs;
    dialogs.answers.push_back([&](ZVXExport& e) {
      e.m_FormatCombo.UserSelect(f.format);
      e.CheckDlgButton(IDC_EXP_SKIP, 1);
      e.OnOK();
    });
    t->Export();
    EXPECT_EQ(dialogs.names.size(), 1u) << "skipped for the second font";
    EXPECT_TRUE(t->Logged("* skipping font export dialog"));
    EXPECT_TRUE(t->Logged("* export format is \"" + std::string(CZVXFormatConverter::ExportFormatName(f.format)) + "\""));
    EXPECT_TRUE(t->Logged("* output directory is \"" + out + "/\""));
    EXPECT_FALSE(t->Logged("*** error : processing failed ***")) << t->LogText();
    for (const char* title : {"texgyreheros-regular", "lmr10"}) {
      const std::string path = out + "/" + title + f.ext;
      EXPECT_TRUE(fs::exists(path)) << path;
      if (fs::exists(path)) made.push_back(path);
    }
    // The KFM and PAR files beside each source were written.
    EXPECT_TRUE(fs::exists(be + "/texgyreheros-regular.kfm"));
    EXPECT_TRUE(fs::exists(qk + "/lmr10.par"));
  }
  std::string pyfonts;
  for (const std::string& path : made) {
    std::string out;
    if (path.ends_with(".pfb")) {
      EXPECT_EQ(run_command("t1lint '" + path + "'", &out), 0) << path << ": " << out;
    } else {
      EXPECT_EQ(run_command("ots-sanitize '" + path + "'", &out), 0) << path << ": " << out;
    }
    pyfonts += " '" + path + "'";
  }
  // fontTools decompiles every table and FreeType loads every glyph.
  const std::string script =
      "import sys, freetype\nfrom fontTools.ttLib import TTFont\nfrom fontTools.t1Lib import T1Font\n"
      "for p in sys.argv[1:]:\n"
      "    if p.endswith('.pfb'):\n        T1Font(p).parse()\n"
      "    else:\n        f = TTFont(p)\n        [f[t] for t in f.keys()]\n"
      "    face = freetype.Face(p)\n    assert face.num_glyphs > 50, p\n"
      "    for i in range(face.num_glyphs): face.load_glyph(i, freetype.FT_LOAD_NO_SCALE)\n";
  const std::string file = tmp.Write("load.py", script);
  std::string out;
  EXPECT_EQ(run_command("/usr/bin/python3 '" + file + "'" + pyfonts, &out), 0) << out;
}

// Quit in the export dialog ends the batch after that file; a 40-character title is
// offered as a 27-character font name, the output keeps the whole title; format 5 lists
// "UNKNOWN" and converts nothing.
TEST_F(DefaultStep, QuitLongTitlesAndAnUnknownFormat) {
  const std::string src = tmp.Mkdir("src"), out = tmp.Mkdir("out");
  const std::string title(40, 'n');
  const std::string a = src + "/" + title + ".be", b = src + "/b.be";
  ASSERT_TRUE(be_fonts::Make(a, be_fonts::Shapes({108, 324}), {{QKFontHeader::kBodySize, 1000}}));
  ASSERT_TRUE(be_fonts::Make(b, be_fonts::Shapes({108}), {{QKFontHeader::kBodySize, 1000}}));
  auto t = Make(0, out);
  t->m_strExportDirectory = out.c_str();
  t->m_pInput->OnButtonAddFile(a.c_str(), 1);
  t->m_pInput->OnButtonAddFile(b.c_str(), 1);
  {
    ExportDialogs dialogs;
    dialogs.answers.push_back([](ZVXExport& e) { e.OnCancel(); });
    t->Export();
    EXPECT_EQ(dialogs.names, std::vector<std::string>{title.substr(0, 27)}) << "the second file is not reached";
    EXPECT_TRUE(t->m_bCanceled);
    EXPECT_TRUE(t->Logged("+ do font export dialog "));
    EXPECT_TRUE(t->Logged("- font export dialog done"));
    EXPECT_FALSE(t->Logged("*** error : processing failed ***")) << "Quit is no failure";
    EXPECT_TRUE(Files(out).empty());
  }
  // The paths of an export keep the whole title; the companions lie beside the input.
  t->m_strInput = a.c_str();
  const struct {
    int format;
    const char* ext;
  } paths[] = {{0, ".ttf"}, {1, ".pfb"}, {2, ".otf"}, {3, ".ttf"}, {5, ""}, {-1, ""}};
  for (const auto& p : paths) {
    const CString dir = out.c_str();
    EXPECT_EQ(t->BuildExportPaths(&dir, p.format), 0);
    EXPECT_EQ(t->m_strOutput.str(), out + "/" + title + p.ext) << p.format;
  }
  EXPECT_EQ(t->m_strKfmPath.str(), src + "/" + title + ".kfm");
  EXPECT_EQ(t->m_strParPath.str(), src + "/" + title + ".par");
  // Format 5: "UNKNOWN", no road for it, nothing left behind.
  {
    ExportDialogs dialogs;
    dialogs.answers.push_back([](ZVXExport& e) {
      e.OnOK();
      e.m_nFormat = 5;
    });
    dialogs.answers.push_back([](ZVXExport& e) { e.OnCancel(); });
    t->Export();
    EXPECT_TRUE(t->Logged("* export format is \"UNKNOWN\"")) << t->LogText();
    EXPECT_TRUE(t->Logged("*** error : processing failed ***"));
    EXPECT_EQ(t->m_nExportFormat, 5);
    EXPECT_TRUE(Files(out).empty());
  }
}

// A failing export removes the file it wrote; a failing layout check leaves the file of
// an earlier run as it was.
int g_failures = 0;
std::string g_output;
TEST_F(DefaultStep, AFailingExportDeletesOnlyAFileItCreated) {
  const std::string src = tmp.Mkdir("src"), out = tmp.Mkdir("out");
  const std::string a = src + "/a.be";
  ASSERT_TRUE(be_fonts::Make(a, be_fonts::Shapes({108, 324}), {{QKFontHeader::kBodySize, 1000}}));
  g_output = out + "/a.ttf";
  engine_entries().run_qb_to_truetype = [](EngineEntryCallback) {
    ++g_failures;
    std::ofstream(g_output) << "partial";
    return 7;
  };
  auto t = Make(0, out);
  t->m_strExportDirectory = out.c_str();
  t->m_pInput->OnButtonAddFile(a.c_str(), 1);
  {
    ExportDialogs dialogs;
    dialogs.answers.push_back([](ZVXExport& e) {
      e.m_FormatCombo.UserSelect(0);
      e.OnOK();
    });
    t->Export();
  }
  EXPECT_EQ(g_failures, 1) << t->LogText();
  EXPECT_TRUE(t->Logged("*** error : processing failed ***"));
  EXPECT_FALSE(fs::exists(g_output)) << "the partial file goes";
  // An earlier run's file, and a layout table that passes the batch's own check (its
  // key and "PSName" are there) but has no "KorrinNum" column: the step's check fails
  // and the file stays.
  std::ofstream(g_output) << "earlier";
  std::string table = Bytes(std::string(KORRIN_BINARY_DIR) + "/share/tarsel/quintra.cha");
  const size_t header = table.find("KorrinNum;PSName");
  ASSERT_NE(header, std::string::npos);
  table.replace(header, 9, "KorrinNo");
  tmp.Write("layouts/bad.cha", table);
  t->m_pLayoutSelector.reset();  // the tool's default layout, no selector of its own
  t->m_strLayoutDir = (tmp / "layouts/").c_str();
  t->m_strDefaultLayout = "bad.cha";
  {
    ExportDialogs dialogs;
    dialogs.answers.push_back([&](ZVXExport& e) {
      e.CheckDlgButton(IDC_EXP_STANDARD, 0);
      e.OnOK();
      e.m_bStandardLayout = 0;
    });
    t->m_bStandardLayout = 0;
    t->Export();
  }
  EXPECT_EQ(g_failures, 1) << "no conversion after a failed layout check" << t->LogText();
  EXPECT_TRUE(t->Logged("*** error : processing failed ***"));
  EXPECT_EQ(Bytes(g_output), "earlier");
}

// The step in a check-only batch converts nothing and fails the file.
TEST_F(DefaultStep, TheCheckOnlyGuardFailsTheFile) {
  const std::string src = tmp.Mkdir("src"), out = tmp.Mkdir("out");
  const std::string a = src + "/a.be";
  ASSERT_TRUE(be_fonts::Make(a, be_fonts::Shapes({108}), {{QKFontHeader::kBodySize, 1000}}));
  auto t = Make(1, out);
  t->m_pInput->OnButtonAddFile(a.c_str(), 1);
  t->m_bCheckOnly = 1;
  t->Import();
  EXPECT_TRUE(t->Logged("*** error: check only flag set for font conversion ***"));
  EXPECT_TRUE(t->Logged("*** error : processing failed ***")) << t->LogText();
  EXPECT_EQ(t->m_nLastResult, 1);
  EXPECT_TRUE(Files(out).empty());
  // Without the flag the same file is imported into a QK font.
  t->m_bCheckOnly = 0;
  t->Import();
  EXPECT_EQ(t->m_nLastResult, 0) << t->LogText();
  EXPECT_EQ(QKCharacterCount(out + "/a.qk"), 1);
}

}  // namespace

namespace {
// Latin Modern Roman draws the separate pieces of some glyphs clockwise, against their
// other outer contours (the grave of Brevegrave and circumflexgrave, the two rings of
// discount; fontTools reads them so): the imports turn them, so that every contour of
// those glyphs in the BE and QK fonts turns as an outer contour does, and the check of
// the sense of rotation rightly finds nothing there.
TEST_F(DefaultStep, TheImportsTurnPiecesTheSourceDrawsTheWrongWay) {
  const std::vector<std::string> names = {"Brevegrave", "circumflexgrave", "discount"};
  std::string list;
  for (const std::string& n : names) list += " " + n;
  std::string out;
  ASSERT_EQ(run_command("/usr/bin/python3 " + kSenses + " " + kLmr10 + list, &out), 0) << out;
  std::istringstream source(out);
  std::map<std::string, std::string> drawn;
  for (std::string n, s; source >> n >> s;) drawn[n] = s;
  EXPECT_EQ(drawn["Brevegrave"], "+-");
  EXPECT_EQ(drawn["circumflexgrave"], "+-");
  EXPECT_EQ(drawn["discount"], "+--");
  for (int target : {0, 1}) {
    SCOPED_TRACE(target ? "QK" : "BE");
    const std::string dir = tmp.Mkdir(target ? "senses_qk" : "senses_be");
    auto t = Make(target, dir);
    t->m_pInput->OnButtonAddFile(kLmr10, 1);
    t->Import();
    const std::string font = dir + (target ? "/lmr10.qk" : "/lmr10.be"), log = t->LogText();
    for (const std::string& n : names) {
      // These glyphs have no place in the layout table: the listing gives their numbers.
      std::smatch m;
      ASSERT_TRUE(std::regex_search(log, m, std::regex("([0-9]+) \\(" + n + "\\)"))) << n;
      QKFontHeader header{};
      const auto areas = ostrel_test::contour_areas(font, target == 1, std::stoi(m[1]), &header);
      std::string turned;
      for (double a : areas) turned += a > 0 ? '+' : '-';
      EXPECT_EQ(turned, std::string(drawn[n].size(), '+')) << n;
    }
  }
}
}  // namespace
