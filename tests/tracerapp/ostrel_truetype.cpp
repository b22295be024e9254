// The files of Ostrel's TrueType step: the engine command files line for line, the KFM
// rewrite, the PANOSE digits, the private working folder and the progress window.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine_command_files.h"
#include "ostrel.h"
#include "ostrel_progress.h"
#include "ostrel_truetype.h"
#include "scoped_temp_dir.h"

namespace {
namespace fs = std::filesystem;

// Splitting at each newline gives no extra empty entry for a final newline, so a text of 23 ended
// lines yields 23 entries. A carriage return would stay at the end of its entry.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

// Binary mode keeps line ends as they are on disk. A file that can't be opened gives an empty
// string and no error, so a comparison with the expected text fails instead of throwing.
std::string read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The stream is a temporary that closes at the end of the statement, so the whole text is on disk
// when the function returns. An existing file is replaced; a failed open goes unreported.
void write(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

ostrel::FontInfoDefaults defaults() {
  ostrel::FontInfoDefaults d;
  ostrel::SetFontInfoDefaults(d);
  return d;
}

// Float fields are padded to five columns with one decimal, so a StemTolerance of 10 becomes "pto"
// followed by two spaces and 10.0.
TEST(OstrelCommandFiles, QkToQiFileOfTheExampleFont) {
  ostrel::FontInfoDefaults d = defaults();
  d.conversion.TTRasterSize = 2048;
  d.conversion.StemTolerance = 10.0f;
  d.conversion.MinLineStemLength = 500.0f;
  d.conversion.IgnoreBaselines = 1;
  const std::string text = ostrel::QkToQiCommands("/fonts/abcd.qk", d);
  EXPECT_EQ(text,
            "arc 9999,9999,9999\ntyp abcd.qk,groups.da,abcd.qi\nchs 3\nppa 11\nsgr 16\npgr 2048,2048\npto  10.0\n"
            "fli 11\npbm   5.0\nfhl 1\nrun\nchi\narc 9999,9999,9999\ntyp abcd.qk,groups.da,abcd.qi\nppa 25\nchs 3\n"
            "sgr 16\npgr 2048,2048\npto  10.0\npbm   5.0\nfhl 1\nrun\nend\n");
  EXPECT_EQ(lines(text).size(), 23u);
  // Each of the two passes, which both end in "run", has its own "fhl 1" line. Clearing the flag
  // drops both, so 23 lines become 21.
  d.conversion.IgnoreBaselines = 0;
  const auto without = lines(ostrel::QkToQiCommands("/fonts/abcd.qk", d));
  EXPECT_EQ(without.size(), 21u);
  for (const std::string& l : without) EXPECT_NE(l, "fhl 1");
  EXPECT_EQ(text.find('\r'), std::string::npos);
}

TEST(OstrelCommandFiles, QiToTtFileHasEighteenLines) {
  ostrel::FontInfoDefaults d = defaults();
  d.conversion.TTRasterSize = 2048;
  d.conversion.SpacingTableNumber = 3;
  d.conversion.CurveTolerance = 25.0f;
  d.conversion.KerningLimit = 1000.0f;
  d.conversion.DropoutPpem = 36;
  d.conversion.SingleWidthVertical = 12.5f;
  d.conversion.SingleWidthHorizontal = 0.0f;
  d.conversion.SingleWidthCutInVertical = 0.75f;
  d.conversion.SingleWidthCutInHorizontal = 1.5f;
  d.conversion.MinBlackDistVertical = 1;
  d.conversion.MinBlackDistHorizontal = 2;
  EXPECT_EQ(ostrel::QiToTtCommands("/fonts/abcd.qk", d),
            "arc 9999,9999,9999\ntyp abcd.qi\nsgr 2048,2048\ntab 3\ncto  25.0\nkli 1000.0\ndou 36\nxsm  12.5\n"
            "ysm   0.0\ntxs  0.75\ntys  1.50\nxss 1\nyss 2\ncut UNINum\nlng ENG\nver 1\nrun\nend\n");
}

TEST(OstrelCommandFiles, WritersPutTheFilesBesideTheFont) {
  ScopedTempDir dir;
  const ostrel::FontInfoDefaults d = defaults();
  const std::string qk = (dir / "abcd.qk");
  // The writers return the path they wrote. The differing endings, .bef and _TT.bef, let both
  // files lie beside one font without overwriting each other.
  EXPECT_EQ(ostrel::WriteQkToQiCommandFile(qk, d), (dir / "abcd.bef"));
  EXPECT_EQ(ostrel::WriteQiToTtCommandFile(qk, d), (dir / "abcd_TT.bef"));
  EXPECT_EQ(read(dir / "abcd.bef"), ostrel::QkToQiCommands(qk, d));
  // A folder that doesn't exist is reported by an empty path and is not created on the way.
  EXPECT_EQ(ostrel::WriteQkToQiCommandFile((dir / "missing/abcd.qk"), d), "");
  EXPECT_FALSE(fs::exists(dir / "missing"));
}

// The working folder holds the six group files while it lives and nothing after, also
// with files the run left and files it never made.
TEST(OstrelCommandFiles, WorkingFolderGroupFilesAndCleanUp) {
  // Kept outside the block because the folder's name is still needed after files has been
  // destroyed.
  std::string folder;
  // Enter() changes the working directory of the whole process, so the destructor has to put this
  // one back or later tests would run in a deleted folder.
  const fs::path before = fs::current_path();
  {
    CEngineCommandFiles files("ostrel-test", &ostrel::TrueTypeGroupFiles());
    ASSERT_TRUE(files.Ok());
    folder = files.Folder();
    EXPECT_EQ(read(files.Path("groups.da")),
              "typ ,measure.bf,\nrun\ntyp ,white.bf,\nrun\ntyp ,all.bf,\nrun\ntyp ,keychar.bf,\nrun\nend\n");
    EXPECT_EQ(read(files.Path("measure.bf")), "chi\nchg 101,126\nchg 304,326\nchg 1701,1794\nend\n");
    EXPECT_EQ(read(files.Path("white.bf")), "chi\nchs 313\nend\n");
    EXPECT_EQ(read(files.Path("all.bf")), "chi\ncha\nend\n");
    EXPECT_EQ(read(files.Path("keychar.bf")), "chi\nchs 101\nend\n");
    EXPECT_EQ(read(files.Path("prep.bf")),
              "hvx\nxsm 40.0,1.0\nysm 40.0,1.0\nxcm 40.0,1.0\nycm 40.0,1.0\nxbm 40.0,1.0\nybm 40.0,1.0\n"
              "slm 200.0,150.0\nend\n");
    // This must succeed before the next write, whose relative name lands in whatever the current
    // directory is.
    ASSERT_TRUE(files.Enter());
    // Folder() ends with a slash and current_path() doesn't, hence the added one.
    EXPECT_EQ(fs::current_path().string() + "/", folder);
    // Not one of the group files, so the clean-up has to remove more than the files it wrote
    // itself.
    write("all.pa", "stems");
    std::remove(files.Path("white.bf").c_str());  // a file already gone is no error
  }
  EXPECT_EQ(fs::current_path(), before);
  EXPECT_FALSE(fs::exists(folder));
}

fs::path derived_kfm(const ScopedTempDir& dir) {
  const fs::path p = dir / "abcd.kfm";
  write(p,
        "StartFontMetrics 2.0\nFontName Derived\nTrueTypeID Korrin:Derived:2026\nAscender 700\nCopyright old\n"
        "UnderlinePosition -100\nUnderlinePosition -120\nFontFamilyName Derived\nPanose 0 0 0 0 0 0 0 0 0 0\n"
        "EndFontMetrics\n");
  return p;
}

// rfind with position 0 matches only at the start of the line, and the added space keeps a key
// from matching a longer one: "FontName" doesn't count "FontNames x". The second test catches a
// key that stands alone, such as EndFontMetrics.
int count(const std::vector<std::string>& ls, const std::string& key) {
  int n = 0;
  for (const std::string& l : ls) n += l.rfind(key + " ", 0) == 0 || l == key;
  return n;
}

TEST(OstrelKfmFile, RewriteReplacesKeysAndNamesAfterTheFile) {
  ScopedTempDir dir;
  derived_kfm(dir);
  ostrel::FontInfoDefaults d = defaults();
  d.info.PCWeight = 0;  // "thin": no PCWeight line
  d.info.Panose[2] = 5;
  std::string path;
  ASSERT_EQ(ostrel::WriteKfmFile((dir / "abcd.qk"), d, path), 0);
  EXPECT_EQ(path, (dir / "abcd.kfm"));
  const auto ls = lines(read(path));
  // back() on an empty vector is undefined, so the test has to stop here if nothing was written.
  ASSERT_FALSE(ls.empty());
  // Keys the input lacked, such as MacFileName, must go in before the end line, which stays last
  // and single.
  EXPECT_EQ(ls.back(), "EndFontMetrics");
  EXPECT_EQ(count(ls, "EndFontMetrics"), 1);
  for (const char* key : {"FontName", "FontFamilyName", "TrueTypeID", "UnderlinePosition", "Copyright", "Panose"})
    EXPECT_EQ(count(ls, key), 1) << key;
  EXPECT_EQ(count(ls, "PCWeight"), 0);
  auto has = [&](const std::string& l) { return std::find(ls.begin(), ls.end(), l) != ls.end(); };
  EXPECT_TRUE(has("FontName abcd"));
  EXPECT_TRUE(has("FontFamilyName abcd"));
  EXPECT_TRUE(has("TrueTypeID TARSEL:abcd"));
  EXPECT_TRUE(has("Ascender 700"));  // a key the record does not hold stays
  // The record's value replaces both old ones, -100 and -120.
  EXPECT_TRUE(has("UnderlinePosition -2000"));
  EXPECT_TRUE(has("Panose 0 0 5 0 0 0 0 0 0 0"));
  EXPECT_TRUE(has("MacFileName abcd_mac"));
  EXPECT_TRUE(has("IsFixedPitch false"));
  // The call also changes the record: the name chosen from the file is stored back into it.
  EXPECT_EQ(std::string(d.info.FontName), "abcd");
}

TEST(OstrelKfmFile, FontNameChoiceAndMissingFile) {
  ScopedTempDir dir;
  ostrel::FontInfoDefaults d = defaults();
  // Despite the field's name, 1 selects info.FontName; the file name is used with the default
  // record in the test above.
  d.fileNameAsFontName = 1;
  d.info.FontName = "Sample Serif";
  d.info.PCWeight = 6;
  std::string path;
  // The rewrite needs an existing .kfm. Without one it returns 2, leaves path empty and creates
  // nothing; the same call succeeds once the file is there.
  EXPECT_EQ(ostrel::WriteKfmFile((dir / "abcd.qk"), d, path), 2);
  EXPECT_TRUE(path.empty());
  EXPECT_FALSE(fs::exists(dir / "abcd.kfm"));
  derived_kfm(dir);
  ASSERT_EQ(ostrel::WriteKfmFile((dir / "abcd.qk"), d, path), 0);
  const auto ls = lines(read(path));
  auto has = [&](const std::string& l) { return std::find(ls.begin(), ls.end(), l) != ls.end(); };
  EXPECT_TRUE(has("FontName Sample Serif"));
  EXPECT_TRUE(has("FontFamilyName Sample Serif"));
  EXPECT_TRUE(has("TrueTypeID TARSEL:Sample Serif"));
  // The line holds the record's value plus one: 6 is written as 7, while 0 writes no line at all.
  EXPECT_TRUE(has("PCWeight 7"));
  EXPECT_TRUE(has("FondName Sample Serif"));
}

TEST(OstrelPanose, MissingFileGivesTenZeros) {
  ScopedTempDir dir;
  std::string text;
  long digits[10];
  // The .pnr file is looked up beside the given .qi name, and its absence counts as success. Each
  // digit takes two columns with a space between them.
  ASSERT_EQ(ostrel::ReadPanoseFile((dir / "abcd.qi"), text, digits), 0);
  EXPECT_EQ(text, " 0  0  0  0  0  0  0  0  0  0");
  for (long v : digits) EXPECT_EQ(v, 0);
}

TEST(OstrelPanose, OnlyAWeightLine) {
  ScopedTempDir dir;
  // The short key "We" must not be taken for Weight: its 3 neither replaces the 5 nor shows up in
  // another digit.
  write(dir / "abcd.pnr", "Weight 5\nWe 3\n");
  std::string text;
  long digits[10];
  ASSERT_EQ(ostrel::ReadPanoseFile((dir / "abcd.qi"), text, digits), 0);
  EXPECT_EQ(digits[2], 5);
  for (int k : {1, 3, 4, 5, 6, 7, 8, 9}) EXPECT_EQ(digits[k], 1) << k;
  // Once a file exists, digits it says nothing about become 1, unlike the zeros given for a
  // missing file.
  EXPECT_EQ(digits[0], 1);
  EXPECT_EQ(text, " 1  1  5  1  1  1  1  1  1  1");
}

TEST(OstrelPanose, DigitTables) {
  struct Case {
    std::string file;
    int digit;
    long value;
  };
  // The first rows set CapH against the stem: 1000/100 = 10 gives 4, 1000/500 = 2 gives 10,
  // 1000/40 = 25 gives 3 and 1000/28, about 35.7, gives 2, so heavier stems get higher digits. For
  // digit 4, NarO to WideO of 0.9, 0.5 and 0.1 gives 2, 4 and 8. For digit 9, XTall 700 of CapH
  // 1000 gives 4, but 7 once AAcTall is 900, below CapH.
  const Case cases[] = {
      {"CapH 1000\nWstemE 100\n", 2, 4},   {"CapH 1000\nWstemE 500\n", 2, 10},
      {"CapH 1000\nWstem 40\n", 2, 3},     {"Cap H 1000\nWstemE 28\n", 2, 2},  // "CapH" from "Cap H"
      {"NarO 90\nWideO 100\n", 4, 2},      {"NarO 10\nWideO 100\n", 4, 8},
      {"NarO 50\nWideO 100\n", 4, 4},      {"XTall 450\nCapH 1000\nAAcTall 1000\n", 9, 2},
      {"XTall 700\nCapH 1000\n", 9, 4},    {"XTall 700\nCapH 1000\nAAcTall 900\n", 9, 7},
      {"NarO 90\nWideO 100\n", 5, 2},
      {"OTall 220\nOWid 100\nEWid 1\nHWid 1\nJWid 1\nMWid 1\nSWid 1\n", 3, 8},
      {"OTall 100\nOWid 100\nEWid 75\nSWid 75\nHWid 100\nJWid 1\nMWid 1\n", 3, 3},
  };
  for (const Case& c : cases) {
    std::int32_t m[ostrel::kPanoseMeasurements], d[10];
    // The arrays start uninitialised, so both are filled with the marker first; a measurement the
    // text doesn't name then reads as not given instead of as garbage.
    for (auto& v : m) v = ostrel::kPanoseNotGiven;
    for (auto& v : d) v = ostrel::kPanoseNotGiven;
    ostrel::ReadPnrValues(c.file, m, d);
    ostrel::ClassifyPanose(m, d);
    EXPECT_EQ(d[c.digit], c.value) << c.file;
    // Digits the few measurements can't decide must still come out as 1 or more, with no marker
    // left over.
    for (int k = 0; k < 10; ++k) EXPECT_GE(d[k], 1) << c.file << k;
  }
}

TEST(OstrelProgress, TitleShowsThePercentage) {
  EXPECT_EQ(ostrel::ProgressTitle("Progress", 50), "Progress [50%]");
  EXPECT_EQ(ostrel::ProgressTitle("Progress", 100), "Progress [100%]");
}
}  // namespace

// The window itself, with the program's Qt services: the title follows the position,
// the text line takes the engines' messages, Escape typed while it pumps cancels, and
// it comes back where it was closed.
#include <QCoreApplication>
#include <QTimer>
#include <functional>
#include <QKeyEvent>
#include <QWidget>

namespace {
TEST(OstrelProgress, WindowTitleTextEscapeAndPlace) {
  // Declared before app, so it is destroyed after it and still holds while app shuts down.
  ScopedConfigHome home;
  COstrelApp app;
  {
    CProgressWindow w(nullptr, "Progress");
    ASSERT_TRUE(w.IsWindow());
    CString title;
    w.SetRange(0, 100);
    w.SetPos(0);
    w.GetWindowText(title);
    EXPECT_EQ(std::string(title), "Progress");  // 0 % was shown already
    w.SetPos(50);
    w.GetWindowText(title);
    EXPECT_EQ(std::string(title), "Progress [50%]");
    w.SetPos(100);
    w.GetWindowText(title);
    EXPECT_EQ(std::string(title), "Progress [100%]");
    // Going back from 100 to 0 does change the percentage, so this time the title gets its [0%],
    // unlike at the start.
    w.SetPos(0);
    w.GetWindowText(title);
    EXPECT_EQ(std::string(title), "Progress [0%]");
    w.SetText("character %lu converted to QI-Format.\n", 101ul);
    EXPECT_EQ(w.GetText(), "character 101 converted to QI-Format.\n");
    // A range without width gives nothing to divide by; the position must still leave the title at
    // 0 %.
    w.SetRange(5, 5);
    w.SetPos(3);
    w.GetWindowText(title);
    EXPECT_EQ(std::string(title), "Progress [0%]");
    w.PeekAndPump(TRUE);
    EXPECT_FALSE(w.IsCancelled());
    // The event is only queued here and reaches the window when PeekAndPump runs the queue.
    // postEvent takes ownership and deletes it, so it has to come from new. m_hWnd holds the
    // QWidget pointer.
    QCoreApplication::postEvent(reinterpret_cast<QWidget*>(w.m_hWnd),
                                new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    w.PeekAndPump(TRUE);
    EXPECT_TRUE(w.IsCancelled());
    EXPECT_FALSE(w.IsWindowVisible());
    // Cancelling hides the window but doesn't destroy it; Clear resets the flag and the object
    // goes on being used.
    w.Clear();
    EXPECT_FALSE(w.IsCancelled());
    // SWP_NOSIZE makes the two zero sizes ignored, so only the place changes.
    w.SetWindowPos(nullptr, 40, 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    RECT r{};
    // The rectangle has to be read while the window still exists. Comparing with it, and not with
    // 40 and 30, holds even if the window ended up elsewhere.
    w.GetWindowRect(&r);
    w.DestroyWindow();
    // The default of -1 stands for an entry that was never saved.
    EXPECT_EQ(static_cast<int>(app.GetProfileInt("Settings", "X", -1)), r.left);
    EXPECT_EQ(static_cast<int>(app.GetProfileInt("Settings", "Y", -1)), r.top);
  }
  // Without a window nothing changes.
  CProgressWindow none;
  EXPECT_EQ(none.SetPos(40), 0);
  EXPECT_EQ(none.StepIt(), 0);
}
}  // namespace

// The font information wizard: its page order, the wizard buttons of each page, the
// checks of the first two pages, the family subclasses, the Macintosh page, Finish and
// Cancel; and the QK->TTF page's check when it is left.
#include "afx_ctrl.h"
#include "ostrel_kfm_wizard.h"
#include "ostrel_sheet_answers.h"
#include "ui_services.h"

namespace {
std::vector<std::string> shown(const ScriptedUi& ui) { return ostrel_test::texts(ui); }

struct Wizard : ::testing::Test {
  void SetUp() override { ostrel::RegisterResources(); }
  // Runs the wizard on the record; drive works the sheet once it is up.
  bool Run(ostrel::FontInfoDefaults& record, const std::function<void(ostrel::KFMSheets&)>& drive) {
    // The hook works the sheet in place of a user. The cast is unchecked, so only the wizard's own
    // sheet may open while the hook is set. It also refers to drive by reference, which is why the
    // earlier hook is put back before Run returns.
    auto previous = platform::SetModalSheetHook([&](CPropertySheet& s) { drive(static_cast<ostrel::KFMSheets&>(s)); });
    const bool finished = ostrel::RunKfmWizard(record);
    platform::SetModalSheetHook(previous);
    return finished;
  }
  ScopedConfigHome home;
};

TEST_F(Wizard, PagesInOrderWithTheirChecksAndFinish) {
  ScriptedUi ui;
  ostrel::FontInfoDefaults record = defaults();
  // Left empty so that the second page has something to refuse; the family name is emptied by hand
  // further down.
  record.info.TrueTypeID = "";
  record.info.FamilyClass[0] = 8;
  record.info.FamilyClass[1] = 3;
  const bool finished = Run(record, [&](ostrel::KFMSheets& s) {
    std::vector<UINT> order;
    EXPECT_EQ(s.GetActivePage(), &s.m_common);
    EXPECT_EQ(s.GetWizardButtons(), PSWIZB_NEXT);
    // The first page has no Back button, and pressing it anyway is refused.
    EXPECT_FALSE(s.PressButton(PSBTN_BACK));
    s.PressButton(PSBTN_NEXT);  // no font name: message 148, the page stays
    EXPECT_EQ(s.GetActivePage(), &s.m_common);
    // Control 1065 ends up in FontName and 1017 in Bodysize, as the checks after the run show.
    s.m_common.SetDlgItemText(1065, "Termes Traced");
    s.m_common.SetDlgItemText(1017, "20000");
    s.PressButton(PSBTN_NEXT);
    EXPECT_EQ(s.GetActivePage(), &s.m_names);
    EXPECT_EQ(s.GetWizardButtons(), PSWIZB_BACK | PSWIZB_NEXT);
    s.m_names.SetDlgItemText(1002, "");
    s.PressButton(PSBTN_NEXT);  // message 149
    s.m_names.SetDlgItemText(1002, "Termes");
    s.PressButton(PSBTN_NEXT);  // message 150
    EXPECT_EQ(s.GetActivePage(), &s.m_names);
    s.m_names.SetDlgItemText(1007, "0002");
    s.PressButton(PSBTN_NEXT);
    EXPECT_EQ(s.GetActivePage(), &s.m_os2);
    CComboBox* subclass = &s.m_os2.m_comboSubclass;
    EXPECT_EQ(subclass->GetCount(), 16);
    EXPECT_EQ(subclass->GetCurSel(), 3);  // the record's subclass is shown
    // Choosing another class refills the subclass list and selects its first entry, so the
    // record's old subclass 3 doesn't carry over to a class it wasn't chosen for.
    s.m_os2.m_comboClass.UserSelect(1);
    EXPECT_EQ(subclass->GetCurSel(), 0);
    CString text;
    subclass->GetLBText(0, text);
    EXPECT_EQ(std::string(text), "00: No Classification");
    s.PressButton(PSBTN_NEXT);
    EXPECT_EQ(s.GetActivePage(), &s.m_metrics);
    s.PressButton(PSBTN_NEXT);
    EXPECT_EQ(s.GetActivePage(), &s.m_spacing);
    EXPECT_EQ(s.GetWizardButtons(), PSWIZB_BACK | PSWIZB_FINISH);
    EXPECT_FALSE(s.PressButton(PSBTN_NEXT));
    // This field goes to the conversion settings, not to the font information.
    s.m_spacing.SetDlgItemText(1076, "12.5");
    EXPECT_TRUE(s.PressButton(PSBTN_FINISH));
  });
  EXPECT_TRUE(finished);
  // Comparing the whole list shows that each refusal gave exactly one message, in this order, and
  // that the other steps gave none.
  EXPECT_EQ(shown(ui), (std::vector<std::string>{"Fontname missing!", "Font-family name missing",
                                                  "TrueType ID Missing"}));
  EXPECT_EQ(std::string(record.info.FontName), "Termes Traced");
  EXPECT_EQ(record.info.Bodysize, 20000);
  EXPECT_EQ(std::string(record.info.FontFamilyName), "Termes");
  EXPECT_EQ(std::string(record.info.TrueTypeID), "0002");
  EXPECT_EQ(record.info.FamilyClass[0], 1);
  EXPECT_EQ(record.info.FamilyClass[1], 0);
  EXPECT_FLOAT_EQ(record.conversion.StemTolerance, 12.5f);
}

TEST_F(Wizard, CancelKeepsEveryValueAndTheMacintoshPage) {
  ScriptedUi ui;
  ostrel::FontInfoDefaults record = defaults();
  // Both names are filled in so that Next gets past the first page's check without a message.
  record.info.FontName = "Kept";
  record.info.FontFamilyName = "Kept";
  const ostrel::FontInfoDefaults before = record;
  const bool finished = Run(record, [&](ostrel::KFMSheets& s) {
    s.m_common.SetDlgItemText(1009, "009.000");
    s.m_common.SendCommandFrom(IDC_KFM_FOR_MAC, BN_CLICKED, s.m_common.GetDlgItem(IDC_KFM_FOR_MAC)->m_hWnd);
    EXPECT_EQ(s.GetActivePage(), &s.m_mac);
    s.m_mac.SetDlgItemText(1150, "Changed");
    // Back returns from the Macintosh page to the common page that opened it. After it is opened
    // again, Next goes on to the names page.
    s.PressButton(PSBTN_BACK);
    EXPECT_EQ(s.GetActivePage(), &s.m_common);
    s.m_common.SendCommandFrom(IDC_KFM_FOR_MAC, BN_CLICKED, s.m_common.GetDlgItem(IDC_KFM_FOR_MAC)->m_hWnd);
    s.PressButton(PSBTN_NEXT);
    EXPECT_EQ(s.GetActivePage(), &s.m_names);
    s.m_names.SetDlgItemText(1041, "1");
    s.PressButton(PSBTN_CANCEL);
  });
  EXPECT_FALSE(finished);
  EXPECT_TRUE(shown(ui).empty());
  // The common and Macintosh pages had already been left with edits and the names page was still
  // open, yet none of the three edits may reach the record without Finish.
  EXPECT_EQ(std::string(record.info.Version), std::string(before.info.Version));
  EXPECT_EQ(std::string(record.info.FondName), std::string(before.info.FondName));
  EXPECT_EQ(record.info.AscenderHHEA, before.info.AscenderHHEA);
}

// The QK->TTF page is the sheet's third; leaving it with "Font Name" and no name shows
// message 139 and keeps it; a name goes into the font information.
TEST(OstrelTrueTypePage, LeavingNeedsAFontNameWhenItIsChosen) {
  ScopedConfigHome home;
  ScriptedUi ui;
  COstrelApp app;
  // InitInstance runs the sheet and returns only when it is closed, so the steps are queued
  // beforehand and run once events are being handled. The captured locals outlive them because
  // InitInstance is called in this same scope.
  QTimer::singleShot(0, [&] {
    CZQParameterSheet& s = *app.m_pSheet;
    ASSERT_EQ(s.GetPageCount(), 3);
    ASSERT_TRUE(s.SetActivePage(2));
    CString caption = s.m_pageTrueType.GetCaption();
    EXPECT_EQ(std::string(caption), "QK->TTF");
    s.m_pageTrueType.CheckRadioButton(IDC_NAME_BY_FILE, IDC_NAME_BY_FONT, IDC_NAME_BY_FONT);
    s.m_pageTrueType.SetDlgItemText(IDC_TT_FONT_NAME, "");
    EXPECT_FALSE(s.SetActivePage(0));
    EXPECT_EQ(s.GetActiveIndex(), 2);
    s.m_pageTrueType.SetDlgItemText(IDC_TT_FONT_NAME, "Termes Traced");
    EXPECT_TRUE(s.SetActivePage(0));
    // Closes the sheet, without which InitInstance below would not return.
    s.PressButton(PSBTN_OK);
  });
  // FALSE is the framework's way to end the program without entering its main loop: all the work
  // is done in the sheet.
  EXPECT_FALSE(app.InitInstance());
  EXPECT_EQ(shown(ui), (std::vector<std::string>{
                           "Please define FontName if you don't want to use the default fontname"}));
  // 1 is what the "Font Name" button stores, the same value that makes WriteKfmFile take
  // info.FontName.
  EXPECT_EQ(app.m_fontInfo.fileNameAsFontName, 1);
  EXPECT_EQ(std::string(app.m_fontInfo.info.FontName), "Termes Traced");
}
}  // namespace
