// Batch>Merge Composites, Replace Base Characters and EPS Output on small made fonts:
// the composites file, the dialogs and their messages, the overwrite question, the
// check list of bases and the arguments the EPS export is called with.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>

#include "velmora_batch_composites.h"
#include "corvex_merge.h"
#include "parameter_dialogs.h"
#include "velmora_batch_fixture.h"

namespace {
using namespace velmora_test;

// ------------------------------------------------------------------ composites file

TEST(CompositesFile, Lines) {
  using V = std::vector<int>;
  // Spaces around a number are dropped but spaces inside it are not, so " 12 " gives 12 while "7
  // 76" spoils its line. Both ends of the range, 0 and 65535, are accepted. The 20-digit number
  // does not fit in an int and must be refused, not wrapped to some valid value.
  const struct {
    const char* line;
    std::optional<V> numbers;
  } cases[] = {
      {"228;97;776", V{228, 97, 776}},
      {"228;97;776;769", V{228, 97, 776, 769}},
      {" 12 ; 65 ;180 ", V{12, 65, 180}},
      {"0;0;0", V{0, 0, 0}},
      {"65535;1;2", V{65535, 1, 2}},
      {"/228;97;776", std::nullopt},     // a comment
      {"", std::nullopt},
      {"228;97", std::nullopt},          // fewer than three numbers
      {"228", std::nullopt},
      {"228;97;", std::nullopt},         // an empty field
      {"228;;776", std::nullopt},
      {"228;a;776", std::nullopt},       // letters
      {"228;97;776x", std::nullopt},
      {"228;97;7 76", std::nullopt},
      {"228;-97;776", std::nullopt},     // no character has a negative number
      {"65536;97;776", std::nullopt},    // nor one beyond 16 bits
      {"99999999999999999999;1;2", std::nullopt},
  };
  // Comparing optionals covers both kinds of case: nullopt equals only an empty result, and a list
  // must match in length and order.
  for (const auto& c : cases) EXPECT_EQ(composites::ParseLine(c.line), c.numbers) << c.line;
}

// Only a dot inside the last path component counts, and only the last one: "my.serif.qk" keeps
// "my.serif", and the dot of the folder "f.d" is left alone. A name that starts with its only dot,
// ".qk", stays whole, since cutting it would leave no name.
TEST(CompositesFile, OutputBaseCutsTheExtension) {
  const struct {
    const char* path;
    const char* base;
  } cases[] = {
      {"/f/Serif.qk", "/f/Serif"},
      {"/f/Serif.QK", "/f/Serif"},
      {"/f/Serif.font", "/f/Serif"},
      {"/f/Serif", "/f/Serif"},
      {"/f.d/Serif", "/f.d/Serif"},
      {"/f/my.serif.qk", "/f/my.serif"},
      {"/f/.qk", "/f/.qk"},
      {"Serif.qk", "Serif"},
  };
  for (const auto& c : cases) EXPECT_EQ(composites::OutputBase(c.path), c.base) << c.path;
  // The path has 1 + 3000 + 9 = 3010 characters and the result must have 3007, so a fixed path
  // buffer of a common size would show up here as a shortened name.
  const std::string longPath = "/" + std::string(3000, 'd') + "/Serif.qk";
  EXPECT_EQ(composites::OutputBase(longPath), longPath.substr(0, longPath.size() - 3));
}

// ------------------------------------------------------------------ in the window

struct CompositesTest : BatchTest {
  void SetUp() override {
    BatchTest::SetUp();
    // The layout lists the made characters 60 to 71 and, beyond them, only 200, 201 and 250. Other
    // numbers the tests use, such as 206, have no line here.
    WriteLayout("Version 002.000;;\nStarttable;;\nKorrinNum;PSName;ANNum;ANNumLat1\n60;g60;60;60\n61;g61;61;61\n62;g62;62;62\n63;g63;63;63\n64;g64;64;64\n65;g65;65;65\n66;g66;66;66\n67;g67;67;67\n68;g68;68;68\n69;g69;69;69\n70;g70;70;70\n71;g71;71;71\n200;g200;200;200\n201;g201;201;201\n250;g250;250;250\nEndtable;;\n");
    font = dir / "a.qk";
    ASSERT_TRUE(velmora_fonts::MakeFont(font, 0, 12, 60));  // 60 to 71
    ASSERT_NE(Open(font), nullptr);
  }
  std::string WriteFile(const std::string& text) {
    const std::string path = dir / "composites.txt";
    // Binary mode keeps "\r\n" and "\n" exactly as the test wrote them. The temporary stream
    // closes at the end of this statement, so the file is complete before its path is returned. A
    // second call in the same test replaces the first file.
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  // Answers the Merge Composites dialog with lists (or a file when path is given).
  void Merge(const std::string& bases, const std::string& composites, const std::string& accent,
             const std::string& path = "", int modeId = IDC_MCOMP_MODE) {
    // The answer is queued before the command runs, because the dialog is modal and ExecuteCommand
    // does not return until it has been closed. The lambda copies its values, so it does not
    // depend on the caller's strings.
    dialogs.answers.push_back([=](CDialog& d) {
      SetText(d, IDC_MCOMP_BASE_CHARS, bases);
      SetText(d, IDC_MCOMP_COMPOSITES, composites);
      SetText(d, IDC_MCOMP_ACCENT, accent);
      d.CheckDlgButton(IDC_MCOMP_FROM_FILE, path.empty() ? 0 : 1);
      SetText(d, IDC_MCOMP_FILE, path);
      // CheckDlgButton changes one button and leaves its neighbours alone, so the whole group is
      // set by hand to end with just the wanted mode checked.
      for (int id : {1041, 1042, 1013, 1044, 1045, 1125, 1043}) d.CheckDlgButton(id, id == modeId ? 1 : 0);
      d.OnOK();
    });
    // A failed ASSERT leaves only this helper; the calling test goes on with its own checks.
    ASSERT_TRUE(main->ExecuteCommand(ID_BATCH_MERGE_COMPOSITES));
  }
  // The points of base with each accent appended, as the merge in mode "LSB / LSB" makes them.
  Points Expected(int base, std::initializer_list<int> accents) {
    // The characters are read from the open font at the time of the call, so a test must call this
    // before it changes the base or the accents.
    KorrinFileAccessParam& f = frame->m_pFontDoc->m_file;
    QKCharData g;
    Lodrix_GetCharKXY(&f, base, &g);
    for (int a : accents) {
      QKCharData s;
      Lodrix_GetCharKXY(&f, a, &s);
      // The merge works on g in place, so accents add up: for 60 with {70, 71} the second call
      // adds 71 to a drawing that already holds 60 and 70.
      Corvex_MergeChar(&g, &s, 0, 0, 0, 1, 0);
    }
    const std::string path = dir / "expected.qk";
    // A file left by an earlier call is removed first, so each call stores its result in a new
    // font.
    std::remove(path.c_str());
    KorrinFileAccessParam out;
    std::snprintf(out.m_szFileName, sizeof out.m_szFileName, "%s", path.c_str());
    out.m_nCommandCode = 1;
    out.m_nUnit = 24;
    out.AllocIOBuffer();
    QKFontHeader h{};
    Lodrix_OpenFont(&out, &h);
    // The merged drawing is stored and read back rather than compared from memory, so the expected
    // points have been through the same storage as the points of a character in the font.
    Lodrix_SaveCharKXY(&out, 1, &g);
    // Read needs the font still open, so the points are taken before the close.
    Points p = Read(out, 1);
    Lodrix_CloseFont(&out);
    return p;
  }
  bool Has(int n) { return frame->CharExists(n) != 0; }
  std::string font;
  ScriptedDialogs dialogs;
};

TEST_F(CompositesTest, ListsBuildAsManyAsTheShorterList) {
  const Points e60 = Expected(60, {70}), e61 = Expected(61, {70});
  // Taken before the merge, because the command reads the font anew and the count changes with it.
  const int cellsBefore = frame->m_pFontDoc->m_nChars;
  // Two bases against three composites give two pairs, 60 to 200 and 61 to 201, each with accent
  // 70.
  Merge("60,61", "200,201,202", "70");
  EXPECT_EQ(Get(200).p, e60);
  EXPECT_EQ(Get(201).p, e61);
  // The stored character must carry its own number, 200, and not the number 60 of the base its
  // drawing came from.
  EXPECT_EQ(Get(200).h[3], 200);
  // 202 has no base: nothing is built for it. The font was read anew.
  EXPECT_TRUE(Has(200));
  EXPECT_TRUE(Has(201));
  EXPECT_FALSE(Has(202));
  EXPECT_EQ(frame->m_pFontDoc->m_nChars, cellsBefore + 2);
  EXPECT_EQ(dialogs.shown, (std::vector<UINT>{IDD_MERGE_COMPOSITES}));  // nothing was overwritten
}

TEST_F(CompositesTest, FileLinesCommentsAndBadInput) {
  const Points twoAccents = Expected(60, {70, 71});
  const Points oneAccent = Expected(62, {70});
  const std::string bytes = Slurp(font);
  // The lines mix both kinds of line end, an empty line and a last line with none. The first entry
  // has two accents, so 200 must become 60 with 70 and then 71 added.
  const std::string path = WriteFile(
      "/accented letters\r\n"
      "200;60;70;71\r\n\r\n"
      "201;62;70\n"
      "202;60\n"          // too short
      "203;6x;70\n"       // letters
      "204;60;;70\n"      // an empty field
      "/205;60;70\n"
      "206;62;70");       // no line end at the end
  // With a file chosen, the empty lists and the accent 0 do not stop the dialog, although the same
  // accent is refused when lists are used.
  Merge("", "", "0", path);
  EXPECT_EQ(Get(200).p, twoAccents);
  EXPECT_EQ(Get(201).p, oneAccent);
  EXPECT_EQ(Get(206).p, oneAccent);
  // A bad line costs only itself: 206 stands after all of them and is still built.
  for (int n : {202, 203, 204, 205}) EXPECT_FALSE(Has(n)) << n;
  EXPECT_TRUE(Has(60) && Has(62));
}

TEST_F(CompositesTest, AMissingBaseOrAccentAddsNoPoints) {
  const Points base = Get(60).p;
  // The pairs test two different gaps. 200 is base 60 plus a missing accent, so it equals 60. 201
  // has neither base nor accent, yet it is still stored, with no points at all.
  Merge("60,300", "200,201", "301");  // accent 301 and base 300 are not in the font
  EXPECT_EQ(Get(200).p, base);
  EXPECT_TRUE(Has(201));
  EXPECT_TRUE(Get(201).p.k.empty());  // not the drawing a missing character reads as
}

TEST_F(CompositesTest, OverwriteQuestion) {
  // The list 61, 250, 62, 63, 64 with accent 70 onto 60: all but 250 exist.
  const Points merged = Expected(60, {70});
  // Kept once, before the first run. Each run refills these characters with NumberedGlyph, which
  // must give the same drawings, since those not overwritten are compared with this copy.
  std::map<int, Points> original;
  for (int n : {61, 62, 63, 64}) original[n] = Get(n).p;
  struct Run {
    const char* name;
    std::vector<int> answers;  // the buttons pressed, in order
    std::vector<int> overwritten;
    int asked;
  };
  // The number 250 does not exist and so uses up no answer. In the first run the four answers
  // therefore go to 61, 62, 63 and 64, which leaves 61 and 63 overwritten. In the last run the
  // cancel comes at 62, so 63 and 64 are neither asked about nor changed.
  const Run runs[] = {
      {"Yes, No, Yes, No", {IDOK, IDNO, IDOK, IDNO}, {61, 63}, 4},
      {"Always", {IDC_CONFIRM_ALWAYS}, {61, 62, 63, 64}, 1},
      {"Never", {IDC_CONFIRM_NEVER}, {}, 1},
      {"Yes, Cancel", {IDOK, IDCANCEL}, {61}, 2},
  };
  for (const Run& r : runs) {
    SCOPED_TRACE(r.name);
    // Each run starts from the made characters, without 250.
    for (int n : {61, 62, 63, 64}) {
      QKCharData g;
      velmora_fonts::Fill(g, qitest::NumberedGlyph(n));
      Lodrix_SaveCharKXY(&frame->m_pFontDoc->m_file, n, &g);
    }
    // The previous run stored 250. Left in place, it would raise a question of its own and shift
    // the answers by one.
    Lodrix_DeleteChar(&frame->m_pFontDoc->m_file, 250, 0);
    // The characters were changed straight in the file, so the frame has to read the font again
    // before CharExists can tell that 250 is gone.
    frame->ReopenFont(TRUE);
    ASSERT_FALSE(Has(250));
    std::vector<std::string> questions;
    dialogs.answers.push_back([](CDialog& d) {
      SetText(d, IDC_MCOMP_BASE_CHARS, "60,60,60,60,60");
      SetText(d, IDC_MCOMP_COMPOSITES, "61,250,62,63,64");
      SetText(d, IDC_MCOMP_ACCENT, "70");
      d.OnOK();
    });
    // These answers are queued behind the one for the merge dialog, because the dialogs take them
    // in order and the questions come only after its OK.
    for (int a : r.answers)
      dialogs.answers.push_back([a, &questions](CDialog& d) {
        questions.push_back(Text(d, IDC_CONFIRM_TEXT));
        // Ending the dialog with the button's id stands for pressing that button, which also
        // covers Always and Never without a handler for each.
        d.EndDialog(a);
      });
    ASSERT_TRUE(main->ExecuteCommand(ID_BATCH_MERGE_COMPOSITES));
    EXPECT_EQ(static_cast<int>(questions.size()), r.asked);
    // Stops the test here if nothing was asked, since the next line reads the first question.
    ASSERT_FALSE(questions.empty());
    EXPECT_EQ(questions[0], "Do you really want to overwrite the character 61 ?");
    for (int n : {61, 62, 63, 64}) {
      const bool over = std::find(r.overwritten.begin(), r.overwritten.end(), n) != r.overwritten.end();
      EXPECT_EQ(Get(n).p, over ? merged : original[n]) << n;
    }
    // The new character is stored whatever the answers (it comes before the cancel),
    // and the font is read anew after every run, a cancelled one too.
    EXPECT_EQ(Get(250).p, merged);
    EXPECT_TRUE(Has(250));
  }
}

TEST_F(CompositesTest, DialogMessagesAndFileErrors) {
  ScriptedUi ui;
  std::vector<std::string> texts;
  // Each incomplete entry shows its message and keeps the dialog open.
  const struct {
    std::string bases, composites, accent;
    int fromFile;
    const char* message;
  } cases[] = {
      {"60", "200", "0", 0, "Please give a accent char number"},
      {"", "200", "70", 0, "please give right base char number and composite char number"},
      {"60", "", "70", 0, "please give right base char number and composite char number"},
      {"60", "200", "70", 1, "Please select a composite text file"},
  };
  for (const auto& c : cases) {
    int result = -1;
    dialogs.answers.push_back([&](CDialog& d) {
      SetText(d, IDC_MCOMP_BASE_CHARS, c.bases);
      SetText(d, IDC_MCOMP_COMPOSITES, c.composites);
      SetText(d, IDC_MCOMP_ACCENT, c.accent);
      d.CheckDlgButton(IDC_MCOMP_FROM_FILE, static_cast<UINT>(c.fromFile));
      d.OnOK();
      // The result is read between OK and Cancel: 0 means that OK did not end the dialog. The
      // Cancel after it is needed to let the modal loop, and with it the command, return.
      result = d.GetResult();
      d.OnCancel();
    });
    ui.shown.clear();
    ASSERT_TRUE(main->ExecuteCommand(ID_BATCH_MERGE_COMPOSITES));
    ASSERT_EQ(ui.shown.size(), 1u) << c.message;
    EXPECT_EQ(ui.shown[0].text, c.message);
    EXPECT_EQ(result, 0) << c.message;  // still open
  }
  EXPECT_FALSE(Has(200));
  // The constructor's values, and "..." takes the chosen file.
  std::vector<std::string> shown;
  ui.fileAnswers.push_back(FileDialogAnswer{{dir / "c.txt"}, 1});
  dialogs.answers.push_back([&](CDialog& d) {
    shown = {Text(d, IDC_MCOMP_ACCENT), Text(d, IDC_MCOMP_X), Text(d, IDC_MCOMP_Y_OFFSET), Text(d, IDC_MCOMP_FILE)};
    EXPECT_EQ(d.IsDlgButtonChecked(IDC_MCOMP_MODE), 1u);
    // The handler of "..." is called directly, through the cast to the dialog class this command
    // opens. The scripted file answer must already be queued by then.
    static_cast<CMergeCompositesDlg&>(d).OnButton1035();
    shown.push_back(Text(d, IDC_MCOMP_FILE));
    d.OnCancel();
  });
  ASSERT_TRUE(main->ExecuteCommand(ID_BATCH_MERGE_COMPOSITES));
  // The first four texts were read before browsing and the fifth after it, so the file field goes
  // from empty to the chosen path.
  EXPECT_EQ(shown, (std::vector<std::string>{"701", "0", "0", "", dir / "c.txt"}));
  ASSERT_FALSE(ui.fileRequests.empty());
  ASSERT_EQ(ui.fileRequests.back().filters.size(), 2u);
  EXPECT_EQ(ui.fileRequests.back().filters[0], (std::pair<std::string, std::string>{"Compsites Files", "*.txt"}));
  // A composites file that cannot be opened: the platform's file message, nothing stored.
  const std::string bytes = Slurp(font);
  ui.shown.clear();
  Merge("", "", "0", dir / "missing.txt");
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_NE(ui.shown[0].text.find("missing.txt"), std::string::npos) << ui.shown[0].text;
  EXPECT_EQ(Slurp(font), bytes);
}

// ------------------------------------------------------------------ Replace Composite Char

struct ReplaceDialogTest : CompositesTest {
  // Runs the dialog: browse to each file in turn, then the action on the dialog.
  void Run(const std::vector<std::string>& files, const std::function<void(CReplaceCompositeDlg&)>& act) {
    ScriptedUi ui;
    for (const std::string& f : files) ui.fileAnswers.push_back(FileDialogAnswer{{f}, 1});
    dialogs.answers.push_back([&](CDialog& d) {
      auto& r = static_cast<CReplaceCompositeDlg&>(d);
      for (std::size_t i = 0; i < files.size(); ++i) r.OnBrowse();
      act(r);
    });
    ASSERT_TRUE(main->ExecuteCommand(ID_BATCH_REPLACE_BASE_CHARACTERS));
    // The scripted window lives only as long as this call, so its messages are copied out for the
    // test to check.
    messages = ui.shown;
  }
  static std::vector<std::string> Lines(CReplaceCompositeDlg& r) {
    std::vector<std::string> out;
    CString s;
    for (int i = 0; i < r.m_listComposites.GetCount(); ++i) {
      r.m_listComposites.GetText(i, s);
      // A checked entry gets a "+", so one string shows both the base and its state: "65+" is base
      // 65, checked.
      out.push_back(s.str() + (r.m_listComposites.GetCheck(i) == 1 ? "+" : ""));
    }
    return out;
  }
  std::vector<ScriptedUi::Shown> messages;
};

TEST_F(ReplaceDialogTest, BasesOfTheFileAndTheChosenEntries) {
  const std::string path = WriteFile("/accented letters\r\n192;65;300\r\n193;65;301\r\n199;67;310\r\n");
  // The dialog is made here instead of through the command, so that its entries can still be read
  // after it has closed.
  CReplaceCompositeDlg dlg(nullptr);
  std::vector<std::string> lines;
  std::vector<CompositeEntry> chosen;
  dialogs.answers.push_back([&](CDialog& d) {
    ScriptedUi ui;
    ui.fileAnswers.push_back(FileDialogAnswer{{path}, 1});
    auto& r = static_cast<CReplaceCompositeDlg&>(d);
    r.OnBrowse();
    lines = Lines(r);
    r.m_listComposites.UserToggle(0);  // 65
    r.OnOK();
  });
  ASSERT_EQ(dlg.DoModal(), IDOK);
  // Base 65 stands on two lines but is listed once, while all three lines stay as entries.
  EXPECT_EQ(lines, (std::vector<std::string>{"65", "67"}));
  ASSERT_EQ(dlg.m_nComposites, 3);
  // TakeEntries hands the array over to the caller; the array form of unique_ptr releases it with
  // delete[].
  std::unique_ptr<CompositeEntry[]> e(dlg.TakeEntries());
  EXPECT_EQ(e[0].composite, 192);
  EXPECT_EQ(e[0].accent, 300);
  // Checking one base marks each entry built on it: 192 and 193 use 65 and are chosen, 199 uses 67
  // and is not.
  EXPECT_EQ((std::vector<int>{e[0].selected, e[1].selected, e[2].selected}), (std::vector<int>{1, 1, 0}));
}

TEST_F(ReplaceDialogTest, CheckAllNewFilesAndBadLines) {
  const std::string first = WriteFile("1;65;2\n3;66;4\n5;65;6\n");
  const std::string second = dir / "second.txt";
  // Of these five lines only the first and the fourth are complete entries, which gives bases 67
  // and 68 and a count of 2.
  std::ofstream(second) << "7;67;8\nbad line\n9;67\n10;68;11;12\n/c\n";
  const std::string comments = dir / "comments.txt";
  std::ofstream(comments) << "/one\n/two\n";
  std::vector<std::vector<std::string>> seen;
  int count = -1;
  CompositeEntry* entries = nullptr;
  Run({first}, [&](CReplaceCompositeDlg& r) {
    seen.push_back(Lines(r));
    // One base is checked beforehand to show that "check all" sets every box and does not flip
    // them: 66 must still be checked afterwards.
    r.m_listComposites.UserToggle(1);
    r.CheckDlgButton(IDC_RC_CHECK_ALL, 1);
    // Setting the box from code does not count as a click, so its handler is called by hand.
    r.OnCheckAllComposites();
    seen.push_back(Lines(r));
    r.CheckDlgButton(IDC_RC_CHECK_ALL, 0);
    r.OnCheckAllComposites();
    seen.push_back(Lines(r));
    // A second file replaces the first one's bases and entries.
    ScriptedUi ui;
    ui.fileAnswers.push_back(FileDialogAnswer{{second}, 1});
    r.OnBrowse();
    seen.push_back(Lines(r));
    count = r.m_nComposites;
    // The pointer belongs to the dialog and is used at once, before the next browse replaces the
    // entries.
    entries = r.m_pComposites;
    EXPECT_EQ(entries[1].composite, 10);
    // The line "10;68;11;12" has two accents, and the entry's accent is the first of them.
    EXPECT_EQ(entries[1].accent, 11);
    // A file of comments only: no bases, no entries.
    ui.fileAnswers.push_back(FileDialogAnswer{{comments}, 1});
    r.OnBrowse();
    seen.push_back(Lines(r));
    EXPECT_EQ(r.m_nComposites, 0);
    r.OnCancel();  // the entries go with the dialog (ASan reports a leak otherwise)
  });
  using L = std::vector<std::string>;
  EXPECT_EQ(seen, (std::vector<L>{{"65", "66"}, {"65+", "66+"}, {"65", "66"}, {"67", "68"}, {}}));
  EXPECT_EQ(count, 2);
}

TEST_F(ReplaceDialogTest, OkWithoutAFileOnlyRepaints) {
  const std::string bytes = Slurp(font);
  // Paints still waiting from the setup are handled first, so they are not counted as the work of
  // the dialog.
  platform::PumpFor(20);
  std::fill(std::begin(frame->m_bRepaint), std::end(frame->m_bRepaint), 0);
  const int paints = frame->m_pClient->GetPaintCount();
  Run({}, [](CReplaceCompositeDlg& r) { r.OnOK(); });
  // A repaint is carried out only when messages are handled, so the count is read after pumping
  // again.
  platform::PumpFor(20);
  EXPECT_GT(frame->m_pClient->GetPaintCount(), paints);
  EXPECT_EQ(Slurp(font), bytes);
  // A file that cannot be opened: the platform's message, the dialog stays.
  Run({dir / "missing.txt"}, [](CReplaceCompositeDlg& r) {
    EXPECT_EQ(r.m_nComposites, 0);
    EXPECT_EQ(r.GetResult(), 0);
    r.OnOK();
  });
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].text.find("missing.txt"), std::string::npos);
}

TEST_F(ReplaceDialogTest, ChosenCompositesFollowTheirBase) {
  // 200 = 60 with accent 70; then 60 is mirrored and the composite follows it.
  Merge("60", "200", "70");
  const Points before = Get(200).p;
  Select(frame, {60});
  ASSERT_TRUE(main->ExecuteCommand(ID_BATCH_MIRROR_LEFT_RIGHT));
  // The line for 200 appears twice on purpose. The composite must be rebuilt from its base each
  // time; adding to the earlier result would give it the accent's points again.
  const std::string path = WriteFile("200;60;70\n200;60;70\n201;60;70\n202;61;70\n");
  Run({path}, [](CReplaceCompositeDlg& r) {
    // Bases are listed in the order of the file, so entry 0 is 60 and entry 1, left unchecked, is
    // 61.
    r.m_listComposites.SetCheck(0, 1);  // 60 only
    r.OnOK();
  });
  const Points now = Get(200).p;
  EXPECT_NE(now, before);
  // Mirroring moves points without adding any, so the rebuilt composite has as many as before,
  // even after two passes.
  EXPECT_EQ(now.k.size(), before.k.size());
  // The composites that are not in the font stay missing.
  EXPECT_FALSE(Has(201));
  EXPECT_FALSE(Has(202));
}

// ------------------------------------------------------------------ EPS Output

struct EpsCall {
  std::string font, base;
  int selection, oneFile, first, last, overwrite, model;
  std::vector<float> params;
  std::vector<std::size_t> sizes;
};
// The entry is a plain function pointer and cannot carry a test object, so the calls are collected
// in a global that each SetUp empties.
std::vector<EpsCall> g_calls;

void SpyEntry(const char* font, int selection, int oneFile, int first, int last, int overwrite, const char* base,
              const float* params, std::int16_t* io, std::int16_t* points, float* x, float* y, short* kinds, void* w1,
              void* w2, void* w3, void* w4, void* w5, void* w6, void* w7, void* w8, void* w9, void* w60, int model,
              int* status) {
  // The seven floats are copied as a range from params to params + 7.
  EpsCall c{font, base, selection, oneFile, first, last, overwrite, model, {params, params + 7}, {}};
  void* all[] = {io, points, x, y, kinds, w1, w2, w3, w4, w5, w6, w7, w8, w9, w60};
  for (void* p : all) {
    // GlobalHandle finds the block a pointer belongs to, and its size is recorded. A pointer that
    // is not the start of such a block is recorded as 0 and fails the size check.
    HGLOBAL h = GlobalHandle(p);
    c.sizes.push_back(h ? GlobalSize(h) : 0);
  }
  // The blocks are the caller's and writable through their whole size.
  std::memset(io, 0x55, 2000000);
  std::memset(w60, 0x55, 60000);
  *status = 0;
  g_calls.push_back(c);
}

struct EpsOutputTest : CompositesTest {
  void SetUp() override {
    CompositesTest::SetUp();
    g_calls.clear();
    // The call returns the entry installed until now, which is kept for TearDown.
    before = velmora::SetQKtoEPSEntry(&SpyEntry);
  }
  void TearDown() override {
    // Put back before the rest is torn down, also after a test that set the entry to null, so that
    // no later test runs with the spy.
    velmora::SetQKtoEPSEntry(before);
    CompositesTest::TearDown();
  }
  QKtoEPSEntry before = nullptr;
};

TEST_F(EpsOutputTest, DefaultsArgumentsAndSelection) {
  // The program installed the export library's entry at start.
  EXPECT_EQ(before, velmora::DefaultQKtoEPSEntry());
  std::vector<std::string> defaults;
  dialogs.answers.push_back([&](CDialog& d) {
    defaults = {Text(d, IDC_EPS_HEIGHT), Text(d, IDC_EPS_WIDTH), Text(d, IDC_EPS_RESOLUTION),
                Text(d, IDC_EPS_SINGLE_NUMBER), Text(d, IDC_EPS_GROUP_FROM), Text(d, IDC_EPS_GROUP_TO)};
    for (int id : {IDC_EPS_ORIGINAL_SIZE, IDC_EPS_NO_COMPRESSION, IDC_EPS_SINGLE})
      EXPECT_EQ(d.IsDlgButtonChecked(id), 1u) << id;
    for (int id : {IDC_EPS_NUMERICAL, IDC_EPS_PACKBITS, IDC_EPS_WITH_TIFF, IDC_EPS_OVERWRITE, IDC_EPS_ONE_FILE,
                   IDC_EPS_TRANSPARENT, IDC_EPS_ALL, IDC_EPS_GROUP})
      EXPECT_EQ(d.IsDlgButtonChecked(id), 0u) << id;
    d.OnOK();
  });
  ASSERT_TRUE(main->ExecuteCommand(ID_BATCH_EPS_OUTPUT));
  EXPECT_EQ(defaults, (std::vector<std::string>{"200", "300", "300", "101", "101", "101"}));
  ASSERT_EQ(g_calls.size(), 1u);
  const EpsCall& c = g_calls[0];
  EXPECT_EQ(c.font, font);
  EXPECT_EQ(c.base, font.substr(0, font.size() - 3));
  // Width comes before height here, the reverse of the order in which the texts were read: height
  // 200 and width 300 arrive as 300, 200. The resolution follows, then the four switches, all off.
  EXPECT_EQ(c.params, (std::vector<float>{300, 200, 300, 0, 0, 0, 0}));
  EXPECT_EQ((std::vector<int>{c.selection, c.oneFile, c.first, c.last, c.overwrite, c.model}),
            (std::vector<int>{1, 0, 101, 101, 0, 0}));
  // In the order of the spy's list. The sizes agree with one another: 120000 bytes of 4-byte
  // floats for x and y, and 60000 bytes of 2-byte shorts for kinds, are 30000 items each.
  const std::vector<std::size_t> sizes = {2000000, 2000000, 120000, 120000, 60000, 120000, 120000, 120000,
                                          120000,  120000,  120000, 120000, 120000, 120000, 60000};
  EXPECT_EQ(c.sizes, sizes);

  // Each choice of characters and every switch set; the grid's selection plays no part.
  Select(frame, {60, 61});
  // A single character is passed as both first and last. For "all" the selection is 0, yet the
  // numbers in the group fields, 70 and 62, are still passed along.
  const struct {
    int radio;
    std::vector<int> args;  // selection, first, last
  } choices[] = {
      {IDC_EPS_SINGLE, {1, 65, 65}},
      {IDC_EPS_ALL, {0, 70, 62}},
      {IDC_EPS_GROUP, {2, 70, 62}},  // a group whose first number exceeds its last is passed on
  };
  for (const auto& ch : choices) {
    // Emptied for each choice, so that entry 0 is the call made by this one.
    g_calls.clear();
    dialogs.answers.push_back([&](CDialog& d) {
      SetRadio(d, IDC_EPS_ORIGINAL_SIZE, IDC_EPS_NUMERICAL, IDC_EPS_NUMERICAL);
      SetRadio(d, IDC_EPS_NO_COMPRESSION, IDC_EPS_PACKBITS, IDC_EPS_PACKBITS);
      for (int id : {IDC_EPS_SINGLE, IDC_EPS_ALL, IDC_EPS_GROUP}) d.CheckDlgButton(id, id == ch.radio ? 1 : 0);
      for (int id : {IDC_EPS_WITH_TIFF, IDC_EPS_OVERWRITE, IDC_EPS_ONE_FILE, IDC_EPS_TRANSPARENT})
        d.CheckDlgButton(id, 1);
      SetText(d, IDC_EPS_HEIGHT, "12.5");
      SetText(d, IDC_EPS_WIDTH, "40");
      SetText(d, IDC_EPS_RESOLUTION, "72");
      SetText(d, IDC_EPS_SINGLE_NUMBER, "65");
      SetText(d, IDC_EPS_GROUP_FROM, "70");
      SetText(d, IDC_EPS_GROUP_TO, "62");
      d.OnOK();
    });
    ASSERT_TRUE(main->ExecuteCommand(ID_BATCH_EPS_OUTPUT));
    ASSERT_EQ(g_calls.size(), 1u);
    EXPECT_EQ((std::vector<int>{g_calls[0].selection, g_calls[0].first, g_calls[0].last}), ch.args);
    // The height 12.5 keeps its fraction and has an exact float value, so comparing for equality
    // is sound.
    EXPECT_EQ(g_calls[0].params, (std::vector<float>{40, 12.5f, 72, 1, 1, 1, 1}));
    EXPECT_EQ(g_calls[0].oneFile, 1);
    EXPECT_EQ(g_calls[0].overwrite, 1);
  }
  // Cancel exports nothing; a number that is not a number keeps the dialog open.
  g_calls.clear();
  ScriptedUi ui;
  dialogs.answers.push_back([](CDialog& d) {
    // The text fails as a number when OK reads the fields: one message appears, the result stays
    // 0, and the Cancel below closes the dialog.
    SetText(d, IDC_EPS_RESOLUTION, "high");
    d.OnOK();
    EXPECT_EQ(d.GetResult(), 0);
    d.OnCancel();
  });
  ASSERT_TRUE(main->ExecuteCommand(ID_BATCH_EPS_OUTPUT));
  EXPECT_TRUE(g_calls.empty());
  EXPECT_EQ(ui.shown.size(), 1u);
}

TEST_F(EpsOutputTest, GreyWithoutAnExport) {
  EXPECT_TRUE(main->QueryCommand(ID_BATCH_EPS_OUTPUT).m_bEnabled);
  EXPECT_TRUE(main->QueryCommand(ID_BATCH_MERGE_COMPOSITES).m_bEnabled);
  EXPECT_TRUE(main->QueryCommand(ID_BATCH_REPLACE_BASE_CHARACTERS).m_bEnabled);
  // Without an entry only the EPS command goes grey, and a direct call must return -1 instead of
  // calling through a null pointer. TearDown installs the earlier entry again.
  velmora::SetQKtoEPSEntry(nullptr);
  EXPECT_FALSE(main->QueryCommand(ID_BATCH_EPS_OUTPUT).m_bEnabled);
  EXPECT_EQ(frame->RunQKtoEPS(font.c_str(), "x", nullptr, 1, 0, 65, 65, 0, nullptr, nullptr, nullptr, nullptr, nullptr),
            -1);
}

}  // namespace
