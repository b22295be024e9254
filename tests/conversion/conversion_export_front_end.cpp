// The export entries: the profile settings of exports and imports (missing keys, the
// remembered directory list, a damaged count, the import defaults), the batch export
// with stub engines (its roads, the unsupported fonts, the kerning warning) and the
// interactive export with scripted dialog answers (its lines, Quit, refused layout
// files, long titles, the standard layout, unreadable side files, its own window).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "afx_win.h"
#include "conversion_test.h"
#include "dialog_item.h"
#include "export_dialogs.h"
#include "format_converter.h"
#include "hot_driver.h"
#include "kfm_info.h"
#include "layout_selector.h"
#include "log_list.h"
#include "panelry_resources.h"
#include "roads_test.h"
#include "ui_services.h"

namespace {

struct Profile : ::testing::Test {
  void SetUp() override {
    UseDataFolder();
    PanelryRegisterResources();
  }
  ScopedConfigHome home;
  CWinApp app{"ExportProfile"};
};

TEST_F(Profile, ExportParametersRoundTripAndMissingKeysKeepValues) {
  CZVXFormatConverter c;
  // Nothing stored: every variable keeps its value, the list is replaced by none.
  CString dir = "/start", *paths = new CString[3];
  int kind = 2, count = 0;
  c.ReadFontExportParameters(dir, kind, paths, count);
  EXPECT_EQ(dir, "/start");
  EXPECT_EQ(kind, 2);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(paths, nullptr);

  CString given[4] = {"/fonts/tt", "/fonts/t1", "/fonts/otf", "/fonts/ttotf"};
  c.WriteFontExportParameters("/out dir", 3, given, 4);
  EXPECT_EQ(app.GetProfileString("FontExportParameters", "ExportDirectory", ""), "/out dir");
  EXPECT_EQ(app.GetProfileInt("FontExportParameters", "ExportFormat", -1), 3u);
  EXPECT_EQ(app.GetProfileInt("FontExportParameters", "FltPathsCount", -1), 4u);
  EXPECT_EQ(app.GetProfileString("FontExportParameters", "ExportPath_4", ""), "/fonts/ttotf");

  dir = "", kind = 0;
  c.ReadFontExportParameters(dir, kind, paths, count);
  EXPECT_EQ(dir, "/out dir");
  EXPECT_EQ(kind, 3);
  ASSERT_EQ(count, 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(paths[i], given[i]) << i;

  // A shorter list later: the entries above the count stay in the profile, unread.
  c.WriteFontExportParameters("/out dir", 0, given, 1);
  c.ReadFontExportParameters(dir, kind, paths, count);
  ASSERT_EQ(count, 1);
  EXPECT_EQ(paths[0], "/fonts/tt");
  EXPECT_EQ(app.GetProfileString("FontExportParameters", "ExportPath_2", ""), "/fonts/t1");
  delete[] paths;
}

TEST_F(Profile, ACountWithoutItsEntriesGivesEmptyOnesAndADamagedCountIsBounded) {
  CZVXFormatConverter c;
  app.WriteProfileString("FontExportParameters", "FltPathsCount", "2");
  app.WriteProfileString("FontExportParameters", "ExportPath_1", "/only/one");
  CString dir, *paths = nullptr;
  int kind = 0, count = 0;
  c.ReadFontExportParameters(dir, kind, paths, count);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(paths[0], "/only/one");
  EXPECT_TRUE(paths[1].IsEmpty());

  // A negative or absurd count is no list to allocate.
  for (const char* bad : {"-7", "2000000000"}) {
    app.WriteProfileString("FontExportParameters", "FltPathsCount", bad);
    c.ReadFontExportParameters(dir, kind, paths, count);
    EXPECT_GE(count, 0) << bad;
    EXPECT_LE(count, 256) << bad;
    EXPECT_EQ(paths == nullptr, count == 0) << bad;
  }
  delete[] paths;
}

TEST_F(Profile, ImportParametersStartFromTheSettingsDefaults) {
  CZVXFormatConverter c;
  CString cha = "x", key = "y";
  int standard = 7;
  unsigned body = 1;
  c.ReadFontImportParameters(cha, key, standard, body);
  CString dcha, dkey;
  int dstd = 0;
  unsigned dbody = 0;
  CExpImpConfigPage::GetDefaults(dcha, dkey, dstd, dbody);
  EXPECT_EQ(cha, dcha);
  EXPECT_EQ(cha, DlgUtil::GetExePath("quintra.cha"));
  EXPECT_EQ(key, "ANNumLat1");
  EXPECT_EQ(standard, 1);
  EXPECT_EQ(body, 15000u);

  // What the settings page stored.
  const std::string other = DataFolder() + "korrinotf.cha";
  app.WriteProfileString("FontExpImpConfig", "ComboText", other.c_str());
  app.WriteProfileString("FontExpImpConfig", "EncodingKey", "UNINum");
  app.WriteProfileString("FontExpImpConfig", "StandardLayout", "0");
  app.WriteProfileString("FontExpImpConfig", "BodySize", "2048");
  c.ReadFontImportParameters(cha, key, standard, body);
  EXPECT_EQ(cha, other);
  EXPECT_EQ(key, "UNINum");
  EXPECT_EQ(standard, 0);
  EXPECT_EQ(body, 2048u);
}


// ---------------------------------------------------------------------------------------
// The batch export with stub engines

// A source font with its KFM file, an output folder and the converter on a log list.
struct Batch {
  roads_test::Log log;
  ScopedTempDir tmp;
  CZVXFormatConverter c;
  std::string font, out;
  explicit Batch(const std::string& name) {
    c.SetLogList(&log.log);
    font = tmp.Write("src/" + name, "font bytes");
    KFMMFCInfo info;
    info.WriteKFMFile(DlgUtil::ReplaceExtension(font.c_str(), "kfm"));
    out = tmp.Mkdir("out") + "/";
  }
  int Run(int kind, const std::string& output) {
    return c.ConvertFromBEQK(font.c_str(), (DataFolder() + "quintra.cha").c_str(), "ANNumLat1", kind, output.c_str());
  }
};

void Succeed(roads_test::Stubs& s, bool qk) {
  s.hint.files = {{qk ? "zvxfont.qi" : "zvxfont.qb", "typeface"}};
  s.hint.typeface = qk ? "./zvxfont.qi" : "./zvxfont.qb";
  s.truetype.files = {{"zvxfont.ttf", "ttf"}, {"zvxfont.n2g", "Starttable;;\nEndtable;;\n"}};
  s.type1.files = {{"zvxfont.pfb", "pfb"}, {"zvxfont.afm", "afm"}, {"zvxfont.pfm", "pfm"}};
}

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Each export type reaches its road with the table's source-is-QK and OpenType values:
// the source kind shows in the autohinting command, the road in the generator that ran
// and the OpenType value in the kit step (made to fail with a missing kit or compiler).
TEST(BatchExport, EachExportTypeTakesItsRoad) {
  UseDataFolder();
  PanelryRegisterResources();
  const struct {
    const char* name;
    int kind;
    bool type1, openType;
    const char* output;
  } cases[] = {
      {"f.be", 0, false, false, "a.ttf"}, {"f.qk", 0, false, false, "a.ttf"},
      {"f.be", 1, true, false, "a.pfb"},  {"f.qk", 1, true, false, "a.pfb"},
      {"f.be", 2, true, true, "a.otf"},   {"f.qk", 2, true, true, "a.otf"},
      {"f.be", 3, false, true, "a.ttf"},  {"f.QK", 3, false, true, "a.ttf"},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(std::string(t.name) + " kind " + std::to_string(t.kind));
    Batch b(t.name);
    roads_test::Stubs s;
    const bool qk = std::string(t.name) != "f.be";
    Succeed(s, qk);
    set_hot_kit_program(b.tmp / "nokit");
    set_hot_python_program(b.tmp / "nopython");
    const int status = b.Run(t.kind, b.out + t.output);
    set_hot_kit_program("");
    set_hot_python_program("");
    const std::string log = b.log.Text();
    std::string command = s.hint.command;
    for (char& ch : command) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    EXPECT_TRUE(Has(command, qk ? "typ zvxfont.qk," : "typ zvxfont.be,")) << s.hint.command;
    EXPECT_EQ(s.type1.run, t.type1);
    EXPECT_EQ(s.truetype.run, !t.type1);
    const bool kitRan = Has(log, "is not installed (Debian package afdko-bin)") ||
                        Has(log, "the feature compiler needs");
    EXPECT_EQ(kitRan, t.openType) << log;
    EXPECT_EQ(status == 0, !t.openType) << log;
    if (!t.openType) { EXPECT_EQ(ReadAll(b.out + t.output), t.type1 ? "pfb" : "ttf"); }
    EXPECT_FALSE(Has(log, "kerning export failed"));
  }
}

// No road for other fonts: 13024 and a failure status (not a success), nothing written.
TEST(BatchExport, AnUnsupportedFontIsReportedAsAFailure) {
  UseDataFolder();
  PanelryRegisterResources();
  for (const char* name : {"face.qi", "font.ttf", "missing.qk"}) {
    Batch b(name);
    if (std::string(name) == "missing.qk") std::filesystem::remove(b.font);
    roads_test::Stubs s;
    Succeed(s, true);
    EXPECT_EQ(b.Run(0, b.out + "a.ttf"), 1) << name;
    EXPECT_FALSE(s.hint.run);
    EXPECT_TRUE(roads_test::Listing(b.out).empty());
    EXPECT_EQ(b.log.Lines(), std::vector<std::string>{"*** sorry, conversion of unknown format not supported ***"});
  }
  // an export kind outside 0 to 3 as well
  Batch b("f.qk");
  roads_test::Stubs s;
  EXPECT_EQ(b.Run(4, b.out + "a.ttf"), 1);
  EXPECT_FALSE(s.hint.run);
}

// A feature kerning file as the spacing source: the warning after a TrueType or Type 1
// export, none after an OpenType one, a failed one or a refused overwrite.
TEST(BatchExport, KerningWarningOfFeatureFileSources) {
  UseDataFolder();
  PanelryRegisterResources();
  const std::string warning = "*** warning: kerning export failed, use AFM or TFM for none OTF export ***";
  enum Ending { kDone, kFailed, kRefused };
  const struct {
    const char* spacing;
    int kind;
    Ending ending;
    bool warned;
  } cases[] = {
      {"kern.fea", 0, kDone, true},      {"kern.fea", 1, kDone, true},   {"kern.txt", 0, kDone, true},
      {"kern.afm", 0, kDone, false},     {"", 0, kDone, false},          {"kern.fea", 3, kDone, false},
      {"kern.fea", 0, kFailed, false},   {"kern.fea", 0, kRefused, false},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(std::string(t.spacing) + " kind " + std::to_string(t.kind) + " ending " + std::to_string(t.ending));
    Batch b("f.qk");
    roads_test::Stubs s;
    Succeed(s, true);
    if (t.ending == kFailed) s.hint.protocol = "engine trouble";
    KFMMFCInfo info;
    if (*t.spacing) info.ConvParams.SpacingFile = b.tmp.Write(t.spacing, "languagesystem DFLT dflt;\n").c_str();
    info.WritePARFile(DlgUtil::ReplaceExtension(b.font.c_str(), "par"));
    const std::string output = b.out + (t.kind == 1 ? "a.pfb" : "a.ttf");
    ScriptedUi ui;
    if (t.ending == kRefused) {
      b.tmp.Write("out/a.ttf", "old");
      ui.answers = {IDCANCEL};
    }
    if (t.kind == 3) set_hot_python_program(b.tmp / "nopython");
    const int status = b.Run(t.kind, output);
    set_hot_python_program("");
    EXPECT_EQ(status == 0, t.ending != kFailed && t.kind != 3);
    if (t.ending == kRefused) { EXPECT_EQ(ReadAll(output), "old"); }
    EXPECT_EQ(Has(b.log.Text(), warning), t.warned) << b.log.Text();
  }
}

// ---------------------------------------------------------------------------------------
// The interactive export with scripted dialog answers and stub engines

// Answers the Export Fonts dialog (and any sheet) with functions.
struct Answers {
  Answers() {
    prevDialog = platform::SetModalDialogHook([this](CDialog& d) {
      ++dialogs;
      if (dialog) dialog(static_cast<ZVXExport&>(d));
    });
    prevSheet = platform::SetModalSheetHook([this](CPropertySheet& s) {
      if (sheet) sheet(s);
    });
  }
  ~Answers() {
    platform::SetModalDialogHook(prevDialog);
    platform::SetModalSheetHook(prevSheet);
  }
  std::function<void(ZVXExport&)> dialog;
  std::function<void(CPropertySheet&)> sheet;
  int dialogs = 0;
  platform::ModalDialogHook prevDialog;
  platform::ModalSheetHook prevSheet;
};

struct FrontEnd : ::testing::Test {
  void SetUp() override {
    UseDataFolder();
    PanelryRegisterResources();
    font = tmp.Write("src/font.qk", "font bytes");
    out = tmp.Mkdir("out");
    app.WriteProfileString("FontExportParameters", "ExportDirectory", out.c_str());
    c.SetLogList(&log.log);
    Succeed(stubs, true);
  }
  // The second form with the given layout (or the standard one).
  int Export(const std::string& cha, const char* key, int& standard) {
    CLayoutSelector selector(nullptr, -1, -1, cha.c_str(), key);
    return c.BEQKExportFont(font.c_str(), selector, standard, "HVX Test 1.0");
  }
  std::string Quintra() const { return DataFolder() + "quintra.cha"; }
  // The converter takes its program folder when it is made.
  struct DataFolderFirst {
    DataFolderFirst() { UseDataFolder(); }
  } first;
  ScopedConfigHome home;
  roads_test::Log log;
  CWinApp& app = log.app;
  ScriptedUi ui;
  ScopedTempDir tmp;
  CZVXFormatConverter c;
  roads_test::Stubs stubs;
  Answers answers;
  std::string font, out;
};

// The lines of an export in their order, the files beside the font and the settings kept.
TEST_F(FrontEnd, AnExportWritesItsLinesInOrder) {
  std::string shownName;
  answers.dialog = [&](ZVXExport& e) {
    shownName = e.m_strFontName.str();
    e.m_FormatCombo.UserSelect(0);
    e.OnOK();
  };
  int standard = 0;
  ASSERT_EQ(Export(Quintra(), "ANNumLat1", standard), 0) << log.Text();
  EXPECT_EQ(shownName, "font");
  EXPECT_EQ(CLogList::m_this, &log.log);  // the caller's log list: no window of its own
  const std::vector<std::string> lines = log.Lines();
  ASSERT_GE(lines.size(), 10u);
  const std::string kfm = tmp / "src/font.kfm";
  const std::vector<std::string> head = {
      "+ export of font file \"" + font + "\" is being started",
      "* character layout file is \"" + Quintra() + "\"",
      "* encoding key is \"ANNumLat1\"",
      "* output directory is \"" + out + "\"",
      "* creating missing KFM file \"" + kfm + "\"",
      "* export format is \"TrueType Format\"",
  };
  EXPECT_EQ(lines.front().rfind("HVX Test 1.0 : ", 0), 0u) << lines.front();
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.begin() + 7), head);
  EXPECT_EQ(lines.back().rfind("HVX Test 1.0 : ", 0), 0u);
  EXPECT_EQ(lines[lines.size() - 2], "- export of font file \"" + font + "\" has been finished");
  EXPECT_FALSE(Has(log.Text(), "format conversion failed"));
  EXPECT_TRUE(stubs.truetype.run);
  EXPECT_EQ(ReadAll(out + "/font.ttf"), "ttf");
  // The KFM and PAR files beside the font hold the exported information.
  KFMMFCInfo info;
  EXPECT_EQ(info.ReadKFMFile(kfm.c_str()), 0);
  EXPECT_EQ(info.ReadPARFile((tmp / "src/font.par").c_str()), 0);
  EXPECT_EQ(app.GetProfileString("FontExportParameters", "ExportDirectory", ""), out.c_str());
  EXPECT_EQ(app.GetProfileInt("FontExportParameters", "FltPathsCount", 0), 4u);

  // A second export: the KFM file exists now, so no line about making it.
  log.Lines();
  ASSERT_EQ(Export(Quintra(), "ANNumLat1", standard), 0);
  EXPECT_FALSE(Has(log.Text(), "creating missing KFM file"));
}

TEST_F(FrontEnd, QuitReturnsZeroAndKeepsTheSettings) {
  answers.dialog = [](ZVXExport& e) { e.OnCancel(); };
  int standard = 0;
  EXPECT_EQ(Export(Quintra(), "ANNumLat1", standard), 0);
  EXPECT_EQ(app.GetProfileString("FontExportParameters", "ExportDirectory", ""), out.c_str());
  EXPECT_EQ(app.GetProfileString("FontExportParameters", "FltPathsCount", "none"), "none");
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_FALSE(std::filesystem::exists(tmp / "src/font.kfm"));
  EXPECT_FALSE(stubs.hint.run);
}

// A layout file the checks refuse: their lines, 13031 with code 1, nothing exported; a
// missing one is reported the same way.
TEST_F(FrontEnd, ARefusedLayoutFileStopsTheExport) {
  const std::string table = ReadAll(Quintra());
  std::string noPs = table, twice = table;
  noPs.replace(noPs.find("KorrinNum;PSName;"), 17, "KorrinNum;PSNames;");
  const std::size_t a = twice.find("\n101;") + 1;
  const std::size_t b = twice.find("\n102;") + 1;
  const std::string rowA = twice.substr(a, twice.find('\n', a) - a), name = rowA.substr(4, rowA.find(';', 4) - 4);
  const std::size_t bEnd = twice.find(';', b + 4);
  twice.replace(b + 4, bEnd - (b + 4), name);  // character 102 gets 101's PostScript name
  const struct {
    const char* file;
    std::string text;
  } cases[] = {{"nops.cha", noPs}, {"twice.cha", twice}, {"missing.cha", ""}, {"garbage.cha", "\x01\x02 no table"}};
  for (const auto& t : cases) {
    SCOPED_TRACE(t.file);
    const std::string path = tmp / t.file;
    if (t.text.empty() == false) tmp.Write(t.file, t.text);
    answers.dialog = [](ZVXExport& e) { e.OnOK(); };
    int standard = 0;
    EXPECT_EQ(Export(path, "ANNumLat1", standard), 1);
    // The check's own lines stand between the format line and the failure.
    const std::vector<std::string> lines = log.Lines();
    const auto format = std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("* export format", 0) == 0; });
    const auto failed = std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("*** error: format", 0) == 0; });
    ASSERT_TRUE(format != lines.end() && failed != lines.end());
    EXPECT_GT(failed - format, 1);
    std::string text;
    for (const std::string& l : lines) text += l + "\n";
    EXPECT_TRUE(Has(text, "*** error: format conversion failed with error code 1 ***")) << text;
    EXPECT_TRUE(Has(text, "- export of font file"));
    EXPECT_FALSE(stubs.hint.run);
    EXPECT_TRUE(roads_test::Listing(out).empty());
    log.Lines();
  }
}

// A title of 30 characters shows its first 27; the output keeps the whole title.
TEST_F(FrontEnd, LongTitlesAreShownCutAndExportedWhole) {
  const std::string title(30, 'T');
  font = tmp.Write("src/" + title + ".qk", "font bytes");
  std::string shown;
  answers.dialog = [&](ZVXExport& e) {
    shown = e.m_strFontName.str();
    e.OnOK();
  };
  int standard = 0;
  ASSERT_EQ(Export(Quintra(), "ANNumLat1", standard), 0) << log.Text();
  EXPECT_EQ(shown, std::string(27, 'T'));
  EXPECT_TRUE(std::filesystem::exists(out + "/" + title + ".ttf"));
}

// The standard layout of an OpenType CFF export is "korrinotf.cha" with "PSNum",
// whatever the dialog showed; a failed road gives 13031 with its status.
TEST_F(FrontEnd, TheStandardLayoutFollowsTheFormat) {
  answers.dialog = [](ZVXExport& e) {
    e.m_FormatCombo.UserSelect(2);
    e.OnOK();
  };
  set_hot_kit_program(tmp / "nokit");
  int standard = 1;
  const int status = Export(Quintra(), "ANNumLat1", standard);
  set_hot_kit_program("");
  EXPECT_NE(status, 0);
  EXPECT_EQ(standard, 1);
  const std::string text = log.Text();
  EXPECT_TRUE(Has(text, "* using character layout and code page standards\n"));
  EXPECT_TRUE(Has(text, "* character layout file is \"" + DataFolder() + "korrinotf.cha\"\n"));
  EXPECT_TRUE(Has(text, "* encoding key is \"PSNum\"\n"));
  EXPECT_TRUE(Has(text, "* export format is \"OpenType (CFF)\"\n"));
  EXPECT_TRUE(Has(text, "*** error: format conversion failed with error code " + std::to_string(status) + " ***"));
  EXPECT_TRUE(stubs.type1.run);
}

// Unreadable PAR and KFM files beside the font leave the font's own values.
TEST_F(FrontEnd, UnreadableSideFilesLeaveTheFontsValues) {
  tmp.Write("src/font.kfm", std::string("\x00\xff\x01garbage without lines", 24));
  tmp.Write("src/font.par", "not a parameter file");
  KFMMFCInfo own(15000);
  own.UpdateFontData(font.c_str(), Quintra().c_str());
  own.UpdateSpacingFile(font.c_str());
  int bodysize = 0;
  CString baseline;
  answers.dialog = [&](ZVXExport& e) {
    bodysize = e.m_pFontInfo->FontInfo.Bodysize;
    baseline = e.m_pFontInfo->ConvParams.BaselineChar;
    e.OnOK();
  };
  int standard = 0;
  EXPECT_EQ(Export(Quintra(), "ANNumLat1", standard), 0) << log.Text();
  EXPECT_EQ(bodysize, own.FontInfo.Bodysize);
  EXPECT_EQ(baseline, own.ConvParams.BaselineChar);
}

// Without a log list the export opens its own listing window, which stays open.
TEST_F(FrontEnd, WithoutALogListAWindowShowsTheListing) {
  c.SetLogList(nullptr);
  answers.dialog = [](ZVXExport& e) { e.OnOK(); };
  ASSERT_EQ(c.BEQKExportFont(font.c_str(), "HVX Test 1.0"), 0);
  EXPECT_EQ(c.LogList(), nullptr);
  CLogList* listing = CLogList::m_this;
  ASSERT_NE(listing, nullptr);
  ASSERT_NE(listing, &log.log);
  auto* window = dynamic_cast<CDialog*>(listing->GetParentWnd());
  ASSERT_NE(window, nullptr);
  CString title;
  window->GetWindowText(title);
  EXPECT_EQ(title, ("Font Export: " + font).c_str());
  EXPECT_TRUE(window->IsWindowVisible());
  const std::string text = ReadAll(listing->LogFile().str());
  EXPECT_TRUE(Has(text, "- export of font file \"" + font + "\" has been finished")) << text;
  window->SendCommandFrom(IDOK, BN_CLICKED, nullptr);  // the user closes it
  // The first form kept the layout choice in the profile.
  EXPECT_EQ(app.GetProfileString("FontExpImpConfig", "StandardLayout", ""), "1");
  EXPECT_EQ(app.GetProfileString("FontExpImpConfig", "EncodingKey", ""), "ANNumLat1");
}

}  // namespace
