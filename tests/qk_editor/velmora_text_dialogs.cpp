// The dialogs that take characters and texts: Merge Character from Typeface, Setting
// Text, the proof text ("Text") and Printing Options; and the pictures of the splash
// window and the Tip of the Day.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include <QAbstractButton>
#include <QImage>
#include <set>

#include "cha_list.h"
#include "velmora_char_editor.h"
#include "velmora_merge_text_dialogs.h"
#include "printing_dialogs.h"
#include "qk_editor_dialogs.h"
#include "velmora_dialog_driver.h"
#include "velmora_fixture.h"

namespace {
using namespace velmora_test;

// A font of the given character numbers (numbered polygon glyphs), kind 0 QK, 1 QI.
bool MakeNumbered(const std::string& path, int kind, const std::vector<int>& numbers) {
  KorrinFileAccessParam p;
  p.m_nContainerKind = kind;
  std::snprintf(p.m_szFileName, sizeof p.m_szFileName, "%s", path.c_str());
  // The kind goes into the record twice with different numbers: kind 1 (QI) takes command code 2,
  // kind 0 (QK) takes 1. Both must be set before the open.
  p.m_nCommandCode = kind == 1 ? 2 : 1;
  p.m_nUnit = 20;
  p.AllocIOBuffer();
  QKFontHeader h{};
  Lodrix_OpenFont(&p, &h);
  // A failed open ends here, before any character is written, so callers wrap the call in
  // ASSERT_TRUE.
  if (p.m_nStatus != 0) return false;
  for (int n : numbers) {
    QKCharData c;
    velmora_fonts::Fill(c, qitest::NumberedGlyph(n));
    // The command is a field of five characters copied without a terminator. That is why "read "
    // carries a trailing blank: it has to overwrite all five letters of "write".
    std::memcpy(p.m_szCommand, "write", 5);
    Lodrix_SaveCharKXY(&p, n, &c);
    // The command goes back to reading after each character, so the record is not left in write
    // mode when the font is saved and closed.
    std::memcpy(p.m_szCommand, "read ", 5);
  }
  Lodrix_SaveFont(&p);
  Lodrix_CloseFont(&p);
  return true;
}

// Binary mode keeps "\r\n" and NUL bytes as they are given, which the proof text cases depend on.
// The temporary stream closes at the end of the statement, so the file is complete when the
// function returns.
void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

std::string Text(CDialog& d, int id) {
  CString s;
  d.GetDlgItemText(id, s);
  return s.str();
}

void ClickButton(CDialog& d, int id) {
  // The click goes through the Qt button rather than straight to the handler, so it also tests
  // that the button is connected to its handler.
  auto* b = qobject_cast<QAbstractButton*>(Widget(d.GetDlgItem(id)));
  ASSERT_NE(b, nullptr) << id;
  b->click();
  platform::PumpFor(1);
}

// What the window shows now, one pixel a window pixel.
QImage Grab(const CWnd& w) {
  // Pending paint events have to run first, otherwise the picture could show the state before the
  // last change.
  platform::PumpFor(2);
  return Widget(&w)->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

int RedPixels(const CWnd& w) {
  const QImage image = Grab(w);
  int red = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QRgb c = image.pixel(x, y);
      // The limits leave room for blended edge pixels: (220, 60, 60) counts as red, (200, 0, 0)
      // just does not.
      if (qRed(c) > 200 && qGreen(c) < 80 && qBlue(c) < 80) ++red;
    }
  return red;
}

// Each test gets its own data folder, from which the dialogs take quintra.cha. It starts out
// empty, so a test that needs the table has to put one there.
struct TextDialogTest : VelmoraTest {
  void SetUp() override {
    // The base class goes first because the data folder is made below its dir.
    VelmoraTest::SetUp();
    data = dir / "data";
    std::filesystem::create_directories(data);
    // The folder is handed over with a closing slash, while data itself has none; that is why the
    // tests write data + "/quintra.cha".
    platform::SetDataFolder(data + "/");
  }
  void TearDown() override {
    VelmoraTest::TearDown();
    // The data folder is set through a free function and not held by the fixture, so it is cleared
    // here to keep one test's folder from reaching the next.
    platform::SetDataFolder("");
  }
  // Starts the program on a font of the given numbers.
  void Open(const std::vector<int>& numbers, int kind = 0) {
    // The extension follows the kind, since the program is given only the path.
    font = dir / (kind == 1 ? "open.qi" : "open.qk");
    ASSERT_TRUE(MakeNumbered(font, kind, numbers));
    Start();
    CSplashWnd::ReleaseSplashScreen();
    ASSERT_NE(app->OpenDocumentFile(font.c_str()), nullptr);
    platform::PumpFor(20);
    view = ActiveView();
    ASSERT_NE(view, nullptr);
    doc = view->GetDocument();
    ASSERT_EQ(velmora::CurrentFontDocument(), doc);
    // Messages from start-up and from opening the font are dropped, so Messages() begins with what
    // the test itself causes.
    ui.shown.clear();
  }
  // Gives the texts alone, in the order shown; tests compare the whole list, so an extra message
  // fails them as much as a missing one.
  std::vector<std::string> Messages() const {
    std::vector<std::string> out;
    for (const auto& s : ui.shown) out.push_back(s.text);
    return out;
  }
  std::string data, font;
  CVelmoraView* view = nullptr;
  CVelmoraDoc* doc = nullptr;
  ScriptedUi ui;
  // Answers are used up in the order the dialogs open. When one dialog opens another, the outer
  // one's answer has to be queued first and the inner one's after it.
  ScriptedDialogs dialogs;
};

// ------------------------------------------------------------------ proof numbers

TEST(ProofText, NumberListsAndTheirRefusals) {
  struct Case {
    const char* text;
    bool ok;
    // The value -1 stands for a line break; all other entries are character numbers.
    std::vector<std::int32_t> entries;
  };
  // Blanks and commas only separate, so " , ," is accepted with no entries. A carriage return
  // gives nothing and a line feed gives -1, so "101\r\n102\r\n" becomes 101, -1, 102, -1. Five
  // digits pass, a sixth refuses the whole text, as does any other character.
  const Case cases[] = {
      {"101,102,103", true, {101, 102, 103}},
      {"101, 102", true, {101, 102}},
      {"101\r\n102\r\n", true, {101, -1, 102, -1}},
      {"99999", true, {99999}},
      {" , ,", true, {}},
      // A line feed ends the number before it.
      {"1\n2", true, {1, -1, 2}},
      {"\n\n7", true, {-1, -1, 7}},
      {"123456", false, {}},
      {"12a", false, {}},
      {"101;102", false, {}},
  };
  for (const Case& c : cases) {
    std::vector<std::int32_t> entries(64, 0);
    int count = 0;
    const bool ok = velmora::ProofNumbersFromText(c.text, static_cast<int>(std::strlen(c.text)), entries.data(), 64, count);
    EXPECT_EQ(ok, c.ok) << c.text;
    // After a refusal the array and the count may still hold the numbers read before the bad one,
    // so they are not compared.
    if (!c.ok) continue;
    entries.resize(static_cast<size_t>(count));
    EXPECT_EQ(entries, c.entries) << c.text;
  }
  // The room is never exceeded.
  std::vector<std::int32_t> two(2, 0);
  int count = 0;
  // Running out of room is no refusal: of the four numbers in these 7 characters the first two are
  // kept, the rest are dropped and the result is still true.
  EXPECT_TRUE(velmora::ProofNumbersFromText("1,2,3,4", 7, two.data(), 2, count));
  EXPECT_EQ(count, 2);
}

TEST(ProofText, ProperTextThroughTheLayoutTable) {
  qitest::TempDir dir;
  const std::string cha = dir / "t.cha";
  // The line after Starttable names the columns and each later row gives one character: 101;65
  // ties number 101 to code 65, the letter A.
  WriteFile(cha, "Version 002.000;;\nStarttable;;\nKorrinNum;ANNumLat1\n101;65\n102;66\n1201;196\nEndtable;;\n");
  CHALIST table;
  chalist_init(&table);
  ASSERT_EQ(chalist_read(cha.c_str(), &table), 0);
  const velmora::ProofCharMap map = velmora::MakeProofCharMap(table);
  // The table is freed before the map is used, so the map must hold its own copy of the numbers
  // and not point into the table.
  chalist_free(&table);
  EXPECT_TRUE(map.hasKey && map.hasResult);
  // The literal is split after \xC4 because a hex escape takes in every hex digit that follows,
  // and the letter A is one.
  const std::string text = "AB\r\nZ\xC4" "A\n";
  std::vector<std::int32_t> entries(16, 0);
  int count = 0;
  velmora::ProofEntriesFromProperText(text.data(), static_cast<int>(text.size()), map, entries.data(), 16, count);
  entries.resize(static_cast<size_t>(count));
  // Z has no row; the carriage return gives nothing; the byte 196 is read unsigned.
  EXPECT_EQ(entries, (std::vector<std::int32_t>{101, 102, -1, 1201, 101, -1}));
}

// ------------------------------------------------------------------ proof text dialog

TEST_F(TextDialogTest, ProofTextDialogConvertsAndRefusesAsTheUserSeesIt) {
  // Proper text needs the layout table, so the built one is copied into this test's data folder
  // before any dialog looks for it.
  std::filesystem::copy_file(std::string(KORRIN_BINARY_DIR) + "/share/tarsel/quintra.cha", data + "/quintra.cha");
  Start();
  CSplashWnd::ReleaseSplashScreen();
  ui.shown.clear();
  std::vector<std::int32_t> entries(velmora::kProofEntryRoom, 0);
  struct Case {
    int mode;
    std::string text;
    std::vector<std::string> messages;
    std::vector<std::int32_t> entries;  // when accepted
  };
  // Mode 1 reads character numbers, mode 0 reads letters through the table. Empty text is refused
  // in both with the same message.
  const Case cases[] = {
      {1, "101,102,103", {}, {101, 102, 103}},
      {1, "101\r\n102\r\n", {}, {101, -1, 102, -1}},
      {1, "123456", {"Illegal text input !"}, {}},
      {1, "", {"No text for proof"}, {}},
      {0, "", {"No text for proof"}, {}},
      // Letters through quintra.cha (A to Z are 101 to 126).
      {0, "AB\r\nZ", {}, {101, 102, -1, 126}},
  };
  for (const Case& c : cases) {
    ui.shown.clear();
    bool accepted = false;
    // The answer runs inside DoModal below. It captures this round's variables by reference, which
    // holds because the dialog is over before the round ends.
    dialogs.answers.push_back([&](CDialog& dlg) {
      auto& d = static_cast<CTextDlg&>(dlg);
      d.CheckRadioButton(IDC_PT_PROPER_TEXT, IDC_PT_KORRIN_NUMBERS, c.mode == 0 ? IDC_PT_PROPER_TEXT : IDC_PT_KORRIN_NUMBERS);
      d.CheckRadioButton(IDC_PT_TEXT_FILE, IDC_PT_EDIT_TEXT, IDC_PT_EDIT_TEXT);
      d.SetDlgItemText(IDC_PT_TEXT, c.text.c_str());
      d.OnOK();
      accepted = d.GetResult() == IDOK;
      // A refused OK leaves the result at 0 and the dialog open, so it has to be cancelled for
      // DoModal to return.
      if (!accepted) d.OnCancel();
    });
    CTextDlg dlg;
    dlg.m_pEntries = entries.data();
    dlg.m_nTextMode = c.mode;
    dlg.m_nTextSource = 1;
    dlg.DoModal();
    EXPECT_EQ(Messages(), c.messages) << c.text;
    EXPECT_EQ(accepted, c.messages.empty()) << c.text;
    if (accepted) {
      EXPECT_EQ(std::vector<std::int32_t>(entries.begin(), entries.begin() + dlg.m_nEntryCount), c.entries) << c.text;
      // An accepted dialog hands back a font array even when no font was listed, and the caller
      // has to delete it.
      ASSERT_NE(dlg.m_pProofFonts, nullptr);
      EXPECT_EQ(dlg.m_pProofFonts->GetSize(), 0);
      delete dlg.m_pProofFonts;
    }
  }
}

TEST_F(TextDialogTest, ProofTextFromAFileAndItsLimits) {
  Start();
  CSplashWnd::ReleaseSplashScreen();
  std::vector<std::int32_t> entries(velmora::kProofEntryRoom, 0);
  // Runs the dialog once with everything preset in its fields and only OK pressed, and tells
  // whether it was accepted. This also shows that the dialog fills its controls from those fields.
  auto run = [&](int mode, int source, const std::string& path, const std::string& text, int& count) {
    ui.shown.clear();
    bool ok = false;
    dialogs.answers.push_back([&](CDialog& dlg) {
      auto& d = static_cast<CTextDlg&>(dlg);
      d.OnOK();
      ok = d.GetResult() == IDOK;
    });
    CTextDlg dlg;
    dlg.m_pEntries = entries.data();
    dlg.m_nTextMode = mode;
    dlg.m_nTextSource = source;
    dlg.m_strText = text.c_str();
    dlg.SetFilePath(path.c_str());
    dlg.DoModal();
    count = dlg.m_nEntryCount;
    // Only an accepted dialog has made a font array for the caller, so nothing is deleted after a
    // refusal.
    if (ok) delete dlg.m_pProofFonts;
    return ok;
  };
  int count = 0;
  // A missing file names itself.
  const std::string missing = dir / "none.txt";
  EXPECT_FALSE(run(1, 0, missing, "", count));
  EXPECT_EQ(Messages(), std::vector<std::string>{"The file does not exist! \"" + missing + "\""});
  // A file is read up to its first NUL byte.
  const std::string file = dir / "proof.txt";
  // The first piece is given its length, 6, and the NUL is added separately. The letters behind it
  // would make the text illegal in number mode, so acceptance proves that reading stopped at the
  // NUL.
  WriteFile(file, std::string("7,8\r\n9", 6) + std::string(1, '\0') + "abc");
  ASSERT_TRUE(run(1, 0, file, "", count));
  EXPECT_EQ(std::vector<std::int32_t>(entries.begin(), entries.begin() + count), (std::vector<std::int32_t>{7, 8, -1, 9}));
  // Without quintra.cha a proper text names the file it looked for.
  EXPECT_FALSE(run(0, 1, "", "AB", count));
  EXPECT_EQ(Messages(), std::vector<std::string>{"Character mapping file " + data + "/quintra.cha can not be found "});
  // A table without the columns gives both messages and only the line breaks.
  WriteFile(data + "/quintra.cha", "Version 002.000;;\nStarttable;;\nPSName;UNINum\nA;x41\nEndtable;;\n");
  // Missing columns are reported but do not refuse the text. With no mapping, A and B give nothing
  // and the line feed alone gives an entry, hence a count of 1.
  ASSERT_TRUE(run(0, 1, "", "A\r\nB", count));
  EXPECT_EQ(Messages(), (std::vector<std::string>{
                            "Cannot find column QDNumLat1/ANNumLat1 in character mapping file " + data + "/quintra.cha ",
                            "Cannot find column KorrinNum in character mapping file " + data + "/quintra.cha "}));
  EXPECT_EQ(count, 1);
  EXPECT_EQ(entries[0], -1);
  // A damaged table (no markers) reads as an empty one.
  WriteFile(data + "/quintra.cha", "KorrinNum;ANNumLat1\n101;65\n");
  ASSERT_TRUE(run(0, 1, "", "A", count));
  // Accepted with no entries at all: the check for empty text looks at what was typed, not at what
  // came out of it.
  EXPECT_EQ(count, 0);
  EXPECT_EQ(Messages().size(), 2u);
  // 32,000 characters are cut to 31,999.
  WriteFile(data + "/quintra.cha", "Version 002.000;;\nStarttable;;\nKorrinNum;ANNumLat1\n101;65\nEndtable;;\n");
  ASSERT_TRUE(run(0, 1, "", std::string(32000, 'A'), count));
  EXPECT_EQ(count, 31999);
  // With 31,999 entries the last index is 31998, so this reads the very last one written.
  EXPECT_EQ(entries[31998], 101);
  const std::string longFile = dir / "long.txt";
  // In number mode every line feed gives one entry, so the count equals the number of characters
  // taken from the file and shows that files are cut at the same length as typed text.
  WriteFile(longFile, std::string(40000, '\n'));
  ASSERT_TRUE(run(1, 0, longFile, "", count));
  EXPECT_EQ(count, 31999);
}

TEST_F(TextDialogTest, ProofTextAgainAfterAFailureAndTheFontList) {
  Start();
  CSplashWnd::ReleaseSplashScreen();
  std::vector<std::int32_t> entries(velmora::kProofEntryRoom, 0);
  CStringArray fonts;
  for (int i = 0; i < 5; ++i) fonts.Add(("/fonts/f" + std::to_string(i) + ".qk").c_str());
  // This is the path the Add button receives when the test clicks it further down.
  ui.fileAnswers.push_back(FileDialogAnswer{{"/fonts/new.qk"}, 1});
  dialogs.answers.push_back([&](CDialog& dlg) {
    auto& d = static_cast<CTextDlg&>(dlg);
    ShowActive(d);
    // Five fonts: no sixth.
    EXPECT_FALSE(d.GetDlgItem(IDC_PT_ADD_FONT)->IsWindowEnabled());
    EXPECT_TRUE(d.GetDlgItem(IDC_PT_TEXT)->IsWindowEnabled());
    EXPECT_FALSE(d.GetDlgItem(IDC_PT_FILE_PATH)->IsWindowEnabled());
    // Delete on the list removes the selected fonts.
    d.m_listFonts.SetSel(1, TRUE);
    d.m_listFonts.SetSel(3, TRUE);
    d.OnVKeyToItem(VK_DELETE, &d.m_listFonts, 1);
    EXPECT_EQ(d.m_listFonts.GetCount(), 3);
    EXPECT_TRUE(d.GetDlgItem(IDC_PT_ADD_FONT)->IsWindowEnabled());
    ClickButton(d, IDC_PT_ADD_FONT);
    EXPECT_EQ(d.m_listFonts.GetCount(), 4);
    // A text source of a file enables the path and its button.
    ClickButton(d, IDC_PT_TEXT_FILE);
    EXPECT_TRUE(d.GetDlgItem(IDC_PT_FILE_PATH)->IsWindowEnabled());
    EXPECT_FALSE(d.GetDlgItem(IDC_PT_TEXT)->IsWindowEnabled());
    // The source goes back to typed text before the next steps, since the text field is disabled
    // while a file is the source.
    ClickButton(d, IDC_PT_EDIT_TEXT);
    Shot(d, "velmora_proof_text.png");
    // A failure after entries were written, then a second OK counts from 0.
    d.SetDlgItemText(IDC_PT_TEXT, "101,102,1x");
    d.OnOK();
    EXPECT_EQ(d.GetResult(), 0);
    // 101 and 102 were already written when "1x" stopped the reading, and the count keeps them.
    // The next OK must therefore start again from 0, or "7" would end up as the third entry.
    EXPECT_EQ(d.m_nEntryCount, 2);
    d.SetDlgItemText(IDC_PT_TEXT, "7");
    d.OnOK();
  });
  CTextDlg dlg;
  dlg.m_pEntries = entries.data();
  dlg.m_nTextMode = 1;
  dlg.m_nTextSource = 1;
  dlg.m_pProofFonts = &fonts;
  ASSERT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.m_nEntryCount, 1);
  EXPECT_EQ(entries[0], 7);
  ASSERT_NE(dlg.m_pProofFonts, &fonts);
  // The accepted dialog made this array and leaves it to the caller; the unique_ptr deletes it
  // even if a later ASSERT ends the test.
  std::unique_ptr<CStringArray> made(dlg.m_pProofFonts);
  // Five fonts less two deleted plus one added makes four, with the new one at the end.
  ASSERT_EQ(made->GetSize(), 4);
  EXPECT_EQ(made->GetAt(0).str(), "/fonts/f0.qk");
  EXPECT_EQ(made->GetAt(1).str(), "/fonts/f2.qk");
  EXPECT_EQ(made->GetAt(3).str(), "/fonts/new.qk");
  EXPECT_EQ(fonts.GetSize(), 5) << "the caller's array stays as it was";
}

// ------------------------------------------------------------------ printing options

TEST_F(TextDialogTest, PrintingOptionsAskForTheProofTextAndKeepTheSettings) {
  Open({101, 102, 103});
  // "Set Text" without entries: the message, then the text dialog; the options stay.
  bool stayedOpen = false;
  // This answer presses OK twice. The first press finds no entries and opens the text dialog from
  // inside OnOK, so the second answer runs in the middle of this one.
  dialogs.answers.push_back([&](CDialog& dlg) {
    auto& d = static_cast<CPrintingOptionsDlg&>(dlg);
    EXPECT_EQ(Text(d, IDC_PO_CHAR_SIZE), "30");
    d.SetDlgItemText(IDC_PO_CHAR_SIZE, "12.5");
    d.SetDlgItemText(IDC_PO_LINE_SPACING, "4");
    d.CheckDlgButton(IDC_PO_FILLED, 1);
    d.CheckDlgButton(IDC_PO_HEXADECIMAL, 1);
    d.CheckDlgButton(IDC_PO_SET_TEXT, 1);
    EXPECT_FALSE(d.IsDlgButtonChecked(IDC_PO_ALL_CHARACTERS)) << "one of the group";
    Shot(d, "velmora_printing_options.png");
    d.OnOK();
    // A result of 0 means that the options dialog is still open after the text dialog has closed.
    stayedOpen = d.GetResult() == 0;
    EXPECT_EQ(d.m_nEntryCount, 3);
    // Counts accepted text dialogs. It is separate from the number of entries, which one accepted
    // text may set to any amount.
    EXPECT_EQ(d.m_nTextOptionsAccepted, 1);
    d.OnOK();
  });
  dialogs.answers.push_back([&](CDialog& dlg) {
    auto& d = static_cast<CTextDlg&>(dlg);
    EXPECT_EQ(d.m_nTextMode, 1) << "character numbers at the first use";
    d.SetDlgItemText(IDC_PT_TEXT, "101,102,103");
    d.OnOK();
  });
  ASSERT_TRUE(main->ExecuteCommand(ID_FILE_PRINTINGOPTION));
  EXPECT_TRUE(stayedOpen);
  EXPECT_EQ(Messages(), std::vector<std::string>{"No text for proof"});
  EXPECT_EQ(dialogs.shown, (std::vector<UINT>{IDD_PRINTING_OPTIONS, IDD_PROOF_TEXT}));
  // The entries reach the program only through the accepted options dialog, together with the
  // mode, the text, the fonts and the path.
  EXPECT_EQ(app->m_proof.entries, (std::vector<std::int32_t>{101, 102, 103}));
  EXPECT_EQ(app->m_proof.printChoice, 1);
  EXPECT_EQ(app->m_proof.text.str(), "101,102,103");
  ASSERT_NE(app->m_proof.fonts, nullptr);
  ASSERT_NE(app->m_proof.filePath, nullptr);
  EXPECT_EQ(app->m_print.SeveralCharSize, 12.5f);
  EXPECT_EQ(app->m_print.LineSpacing, 4.0f);
  // With entries OK closes at once; the settings come back after a restart.
  dialogs.answers.push_back([&](CDialog& dlg) {
    auto& d = static_cast<CPrintingOptionsDlg&>(dlg);
    EXPECT_EQ(d.m_nEntryCount, 3);
    // On the second opening the dialog works on the program's own font array. As the text dialog
    // is not opened this time, no new array takes its place.
    EXPECT_EQ(d.m_pProofFonts, app->m_proof.fonts.get());
    d.OnOK();
  });
  ASSERT_TRUE(main->ExecuteCommand(ID_FILE_PRINTINGOPTION));
  // The list was not cleared, so 1 is still the message from the first opening and the second OK
  // showed none.
  EXPECT_EQ(Messages().size(), 1u);
  // A full stop and start makes the program read its settings back from where it stored them,
  // instead of from memory.
  Stop();
  Start();
  EXPECT_EQ(app->m_print.SeveralCharSize, 12.5f);
  EXPECT_EQ(app->m_print.LineSpacing, 4.0f);
  EXPECT_EQ(app->m_print.PrintFillMode, 1);
  EXPECT_EQ(app->m_print.PrintInHex, 1);
  EXPECT_TRUE(app->m_proof.entries.empty()) << "the proof text is not stored";
}

TEST_F(TextDialogTest, PrintingOptionsDeleteOnlyTheObjectsTheyMade) {
  Start();
  CSplashWnd::ReleaseSplashScreen();
  std::vector<std::int32_t> entries(velmora::kProofEntryRoom, 0);
  // The path and the font list live on the stack here, so if the dialog deleted objects it did not
  // make, the test would break at once.
  CString callersPath("/texts/caller.txt");
  CStringArray callersFonts;
  callersFonts.Add("/fonts/caller.qk");
  // Builds an answer for the text dialog. It keeps only the pointer to the text, which is fine for
  // string literals because they last as long as the program.
  auto acceptText = [](const char* text) {
    return [text](CDialog& dlg) {
      auto& d = static_cast<CTextDlg&>(dlg);
      d.SetDlgItemText(IDC_PT_TEXT, text);
      d.OnOK();
    };
  };
  // Both ways out are tried: after OK the caller owns the objects the dialog made, after Cancel
  // the dialog has to delete them itself.
  for (const bool ok : {true, false}) {
    CString* made = nullptr;
    dialogs.answers.push_back([&](CDialog& dlg) {
      auto& d = static_cast<CPrintingOptionsDlg&>(dlg);
      d.OnTextOptions();
      // The first accepted text replaces the caller's path by a new object with the same contents;
      // the caller's own object is left alone.
      EXPECT_NE(d.m_pFilePath, &callersPath);
      EXPECT_EQ(d.m_pFilePath->str(), "/texts/caller.txt");
      EXPECT_NE(d.m_pProofFonts, &callersFonts);
      d.OnTextOptions();  // the first acceptance's objects give way
      EXPECT_EQ(d.m_nTextOptionsAccepted, 2);
      // The second text, "5,6", replaces the first: had it been added to "5", the count would be
      // 3.
      EXPECT_EQ(d.m_nEntryCount, 2);
      made = d.m_pFilePath;
      if (ok) d.OnOK(); else d.OnCancel();
    });
    // Queued after the options dialog's answer, because the two text dialogs open while that
    // answer is running, "5" first and "5,6" second.
    dialogs.answers.push_back(acceptText("5"));
    dialogs.answers.push_back(acceptText("5,6"));
    // The dialog is on the heap so that the test can destroy it at a chosen point and check the
    // caller's objects afterwards.
    auto dlg = std::make_unique<CPrintingOptionsDlg>();
    dlg->m_pEntries = entries.data();
    dlg->m_pFilePath = &callersPath;
    dlg->m_pProofFonts = &callersFonts;
    dlg->m_nTextSource = 1;
    EXPECT_EQ(dlg->DoModal(), ok ? IDOK : IDCANCEL);
    std::unique_ptr<CString> path;
    std::unique_ptr<CStringArray> fonts;
    if (ok) {
      // The caller owns them now.
      EXPECT_EQ(dlg->m_pFilePath, made);
      path.reset(dlg->m_pFilePath);
      fonts.reset(dlg->m_pProofFonts);
      EXPECT_EQ(fonts->GetAt(0).str(), "/fonts/caller.qk");
    }
    dlg.reset();  // on Cancel it deletes what it made (the leak check sees the rest)
    EXPECT_EQ(callersPath.str(), "/texts/caller.txt");
    EXPECT_EQ(callersFonts.GetSize(), 1);
  }
}

TEST_F(TextDialogTest, PrintingOptionsOfTheCharacterEditorEndBelowTheSecondSquare) {
  Open({65, 66});
  const int index = 0;
  // The cell has to be in view before its rectangle is used, since the double click is aimed at
  // the middle of it.
  view->EnsureVisible(index);
  view->OnLButtonDblClk(0, view->CellClientRect(index).CenterPoint());
  platform::PumpFor(10);
  ASSERT_NE(dynamic_cast<ViewCharEditor*>(main->GetActiveView()), nullptr);
  // Two different sizes tell the settings apart: the editor has to show and change CharSize, 80,
  // and leave SeveralCharSize at 33.
  app->m_print.CharSize = 80.0f;
  app->m_print.SeveralCharSize = 33.0f;
  dialogs.answers.push_back([&](CDialog& dlg) {
    auto& d = static_cast<CPrintingOptionsDlg&>(dlg);
    EXPECT_EQ(d.m_bCharacterMode, 1);
    CRect window, square;
    d.GetWindowRect(&window);
    d.GetDlgItem(IDC_PO_SECOND_SQUARE)->GetWindowRect(&square);
    // In the editor the dialog is cut off 10 pixels below the second square, which hides the
    // options that do not apply to a single character.
    EXPECT_EQ(window.bottom, square.bottom + 10);
    EXPECT_EQ(Text(d, IDC_PO_CHAR_SIZE), "80");
    // Fields the editor does not exchange show their construction values.
    EXPECT_EQ(Text(d, IDC_PO_NUMBERS_BELOW), "5");
    Shot(d, "velmora_printing_options_character.png");
    d.SetDlgItemText(IDC_PO_CHAR_SIZE, "90");
    // The 7 is typed only to show that it is ignored: TextHeight is still expected to be 0 at the
    // end.
    d.SetDlgItemText(IDC_PO_NUMBERS_BELOW, "7");
    d.CheckDlgButton(IDC_PO_EM_SQUARE, 1);
    d.OnOK();
  });
  ASSERT_TRUE(main->ExecuteCommand(ID_FILE_PRINTINGOPTION));
  EXPECT_EQ(app->m_print.CharSize, 90.0f);
  EXPECT_EQ(app->m_print.PrintEMSquare, 1);
  EXPECT_EQ(app->m_print.SeveralCharSize, 33.0f);
  EXPECT_EQ(app->m_print.TextHeight, 0.0f) << "not taken back from the editor";
}

// ------------------------------------------------------------------ merge character

TEST_F(TextDialogTest, FunctionsMenuOfTheEditorRunsTheMergeAndTextDialogs) {
  // Each number has its part: 65 is the character being edited, 66 is merged into it, and 1065 is
  // what the table gives for the letter A.
  Open({65, 66, 1065});
  const std::string cha = dir / "an.cha";
  WriteFile(cha, "Version 002.000;;\nStarttable;;\nKorrinNum;ANNum\n1065;65\nEndtable;;\n");
  view->EnsureVisible(0);
  view->OnLButtonDblClk(0, view->CellClientRect(0).CenterPoint());
  platform::PumpFor(10);
  auto* ed = dynamic_cast<ViewCharEditor*>(main->GetActiveView());
  ASSERT_NE(ed, nullptr);
  const int before = ed->m_CharData.PointCount();
  ASSERT_TRUE(main->QueryCommand(ID_FUNCTIONS_MERGECHAR).m_bEnabled);
  ASSERT_TRUE(main->QueryCommand(ID_FUNCTIONS_SETTEXT).m_bEnabled);
  dialogs.answers.push_back([&](CDialog& dlg) {
    auto& d = static_cast<CMergeCharacterDlg&>(dlg);
    d.m_listChars.SetCurSel(1);
    // SetCurSel changes the selection without sending a notification, so the handler is called by
    // hand to load the character.
    d.OnSelchangeList1039();
    d.CheckDlgButton(IDC_MC_NUMERIC, 1);
    d.SetDlgItemText(IDC_MC_X, "100");
    d.OnOK();
  });
  ASSERT_TRUE(main->ExecuteCommand(ID_FUNCTIONS_MERGECHAR));
  QKCharData merged;
  // The merged character is read from the font again to learn its own number of points. The sum
  // below then shows that merging adds all of them and loses none of the old ones.
  ASSERT_TRUE(doc->ReadCharacter(66, merged));
  const int afterMerge = ed->m_CharData.PointCount();
  EXPECT_EQ(afterMerge, before + merged.PointCount()) << "character 66 merged";
  dialogs.answers.push_back([&](CDialog& dlg) {
    auto& d = static_cast<CSettingTextDlg&>(dlg);
    EXPECT_EQ(Text(d, IDC_ST_CHA_PATH), cha) << "the path set the last time";
    d.SetDlgItemText(IDC_ST_TEXT, "A");
    d.OnOK();
  });
  // The answer above is only queued at that point and runs with the command below, so this path is
  // in place when the dialog shows it.
  app->SetCharListPath(cha);
  ASSERT_TRUE(main->ExecuteCommand(ID_FUNCTIONS_SETTEXT));
  EXPECT_GT(ed->m_CharData.PointCount(), afterMerge) << "the text set into the character";
  EXPECT_EQ(ed->m_strSetText.str(), "A");
  EXPECT_EQ(dialogs.shown, (std::vector<UINT>{IDD_MERGE_CHARACTER, IDD_SETTING_TEXT}));
}

TEST_F(TextDialogTest, MergeCharacterStartsOnTheOpenFontAndReadsOtherTypefaces) {
  Open({40, 41, 42});
  const std::string other = dir / "other.qk";
  // The extension is in capitals on purpose: the kind of font is told from it and case must not
  // matter.
  const std::string typeface = dir / "face.QI";
  ASSERT_TRUE(MakeNumbered(other, 0, {70, 71}));
  ASSERT_TRUE(MakeNumbered(typeface, 1, {80, 81, 82, 83}));
  // The four answers serve the four clicks on Browse in this order: another QK font, a typeface,
  // the open font's own file, and the typeface again.
  ui.fileAnswers.push_back(FileDialogAnswer{{other}, 1});
  ui.fileAnswers.push_back(FileDialogAnswer{{typeface}, 1});
  ui.fileAnswers.push_back(FileDialogAnswer{{font}, 1});
  ui.fileAnswers.push_back(FileDialogAnswer{{typeface}, 1});
  dialogs.answers.push_back([&](CDialog& dlg) {
    auto& d = static_cast<CMergeCharacterDlg&>(dlg);
    ShowActive(d);
    ASSERT_EQ(d.m_listChars.GetCount(), 3);
    EXPECT_EQ(d.m_nSourceChar, 40);
    EXPECT_EQ(Text(d, IDC_MC_NUMBER), "40");
    // The dialog borrows the document's record for the font that is already open, so it must not
    // close that record when it ends or changes to another font.
    EXPECT_EQ(d.GetFileAccess(), &doc->m_file) << "the open font through its own record";
    EXPECT_EQ(d.m_sourceChar.m_header[3], 40);
    EXPECT_GT(RedPixels(d.m_previewWnd), 20) << "the first character in red";
    Shot(d, "velmora_merge_character.png");
    // Another QK font on the dialog's own record.
    ClickButton(d, IDC_MC_BROWSE);
    EXPECT_EQ(d.GetFileAccess(), &d.m_fileAccess);
    EXPECT_EQ(d.m_fileAccess.m_nContainerKind, 0);
    // The dialog's own record uses unit 15, while MakeNumbered wrote the font through unit 20.
    EXPECT_EQ(d.m_fileAccess.m_nUnit, 15);
    EXPECT_EQ(d.m_listChars.GetCount(), 2);
    EXPECT_EQ(d.m_sourceChar.m_header[3], 70);
    // A ".QI" file is read as a QI typeface (the other font closed first).
    ClickButton(d, IDC_MC_BROWSE);
    EXPECT_EQ(d.m_fileAccess.m_nContainerKind, 1);
    EXPECT_EQ(d.m_listChars.GetCount(), 4);
    d.m_listChars.SetCurSel(2);
    d.OnSelchangeList1039();
    EXPECT_EQ(d.m_nSourceChar, 82);
    EXPECT_EQ(d.m_sourceChar.m_header[3], 82);
    // The open font's own file again: no second open.
    ClickButton(d, IDC_MC_BROWSE);
    EXPECT_EQ(d.GetFileAccess(), &doc->m_file);
    // Going back to the open font closes the dialog's own record; the missing buffer shows that
    // nothing is left open on it.
    EXPECT_EQ(d.m_fileAccess.m_hIOBuffer, nullptr);
    EXPECT_EQ(d.m_listChars.GetCount(), 3);
    // The typeface is opened once more so that Cancel has a font of the dialog's own to close.
    ClickButton(d, IDC_MC_BROWSE);
    EXPECT_EQ(d.m_listChars.GetCount(), 4);
    d.OnCancel();
  });
  CMergeCharacterDlg dlg;
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  // Cancel closed the other typeface; the open font reads on.
  EXPECT_EQ(dlg.m_fileAccess.m_hIOBuffer, nullptr);
  EXPECT_EQ(dlg.m_fileAccess.m_pQIFile, nullptr);
  EXPECT_EQ(dlg.m_hCharIndex, nullptr);
  // Closing the dialog's record must not touch the document's, which still has its buffer and can
  // read characters.
  ASSERT_NE(doc->m_file.m_hIOBuffer, nullptr);
  QKCharData c;
  EXPECT_TRUE(doc->ReadCharacter(41, c));
  EXPECT_EQ(c.m_header[3], 41);
  EXPECT_TRUE(Messages().empty());
}

TEST_F(TextDialogTest, MergeCharacterTypedNumbersSelectTheirEntry) {
  Open({65, 66, 650, 6500});
  struct Case {
    std::vector<int> listed;  // the list's lines, by number
    const char* typed;
    int chosen;  // -1: refused with string 166
  };
  // An exact number wins wherever it stands. Otherwise the first line that begins with the typed
  // digits is taken: "65" in 650, 66, 6500 gives 650, and in 66, 6500 gives 6500. If no line fits,
  // OK is refused.
  const Case cases[] = {
      {{650, 65, 66}, "65", 65},  // the exact entry even when a longer one comes first
      {{650, 66, 6500}, "65", 650},
      {{66, 6500}, "65", 6500},
      {{66}, "65", -1},
      {{65, 66}, "66", 66},
  };
  for (const Case& c : cases) {
    ui.shown.clear();
    int chosen = 0;
    dialogs.answers.push_back([&](CDialog& dlg) {
      auto& d = static_cast<CMergeCharacterDlg&>(dlg);
      // The list as the case has it (each line's data its index position).
      d.m_listChars.ResetContent();
      for (int n : c.listed) {
        const auto& numbers = doc->Numbers();
        const int position = static_cast<int>(std::find(numbers.begin(), numbers.end(), n) - numbers.begin());
        const int line = d.m_listChars.AddString(std::to_string(n).c_str());
        d.m_listChars.SetItemData(line, static_cast<DWORD_PTR>(position));
      }
      // The first line is selected to begin with. In the first and last cases it is not the
      // expected one, so the typed number has to override the selection.
      d.m_listChars.SetCurSel(0);
      d.OnSelchangeList1039();
      d.SetDlgItemText(IDC_MC_NUMBER, c.typed);
      d.OnOK();
      chosen = d.GetResult() == IDOK ? d.m_nSourceChar : -1;
      if (d.GetResult() != IDOK) d.OnCancel();
    });
    CMergeCharacterDlg dlg;
    dlg.DoModal();
    EXPECT_EQ(chosen, c.chosen) << c.typed;
    // The number alone is not enough: the character loaded in the dialog has to belong to it as
    // well.
    if (c.chosen > 0) { EXPECT_EQ(dlg.m_sourceChar.m_header[3], c.chosen) << "the character read"; }
    EXPECT_EQ(Messages(), c.chosen < 0 ? std::vector<std::string>{"The selected character cannot be found !"}
                                       : std::vector<std::string>{});
  }
}

TEST_F(TextDialogTest, MergeCharacterRefusesFilesThatAreNoFontAndKeepsTheOneBefore) {
  Open({40, 41});
  const std::string other = dir / "other.qk";
  ASSERT_TRUE(MakeNumbered(other, 0, {70}));
  const std::string junk = dir / "junk.qk";
  WriteFile(junk, std::string(3000, 'x'));
  const std::string missing = dir / "missing.qk";
  ui.fileAnswers.push_back(FileDialogAnswer{{other}, 1});
  ui.fileAnswers.push_back(FileDialogAnswer{{junk}, 1});
  ui.fileAnswers.push_back(FileDialogAnswer{{missing}, 1});
  dialogs.answers.push_back([&](CDialog& dlg) {
    auto& d = static_cast<CMergeCharacterDlg&>(dlg);
    // The first choice succeeds and becomes the font that the two bad files after it must not
    // displace.
    ClickButton(d, IDC_MC_BROWSE);
    EXPECT_EQ(d.m_sourceChar.m_header[3], 70);
    for (int i = 0; i < 2; ++i) {
      ClickButton(d, IDC_MC_BROWSE);
      EXPECT_EQ(d.m_strSourceFile.str(), other) << i;
      EXPECT_EQ(d.m_listChars.GetCount(), 1) << i;
      EXPECT_EQ(d.m_sourceChar.m_header[3], 70) << i;
    }
    // OK after both failures shows that the font kept is still usable and not only still named.
    d.OnOK();
  });
  CMergeCharacterDlg dlg;
  ASSERT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.m_sourceChar.m_header[3], 70);
  ASSERT_EQ(ui.shown.size(), 2u);
  EXPECT_NE(ui.shown[0].text.find(junk), std::string::npos);
  EXPECT_NE(ui.shown[1].text.find(missing), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(missing)) << "no file is made";
  EXPECT_EQ(std::filesystem::file_size(junk), 3000u) << "the file is left as it was";
}

// ------------------------------------------------------------------ setting text

TEST(SetText, TranslationThroughTheLayoutTable) {
  qitest::TempDir dir;
  const std::string withANNum = dir / "a.cha", lat1 = dir / "l.cha";
  // Both code columns are present with different values, so using the wrong one would show: A is
  // 65 under ANNum, but 65 is absent from ANNumLat1. Code 91 is "[" and its row leads to 7, which
  // the font has; "A[" must still be refused, so an opening bracket is not looked up as a letter.
  WriteFile(withANNum, "Version 002.000;;\nStarttable;;\nKorrinNum;ANNum;ANNumLat1\n1065;65;90\n1066;66;91\n7;91;91\nEndtable;;\n");
  WriteFile(lat1, "Version 002.000;;\nStarttable;;\nKorrinNum;ANNumLat1\n2065;65\n2066;66\nEndtable;;\n");
  // The numbers 12, 1234 and 12345 are there for the bracket cases and 99999 is left out, so that
  // one fails because the font lacks it.
  const std::set<int> font = {1065, 1066, 2065, 2066, 1234, 12345, 7, 12, 1};
  struct Case {
    const std::string* table;
    std::string text;
    bool ok;
    std::vector<std::uint16_t> numbers;
    // The piece of text that stopped the translation, with its brackets if it had them; empty on
    // success.
    std::string missing;
  };
  // Brackets give a character number directly and at most five characters are read after "[". So
  // "[123456]" takes 12345, which the font has, and then fails on "6" as ordinary text.
  const Case cases[] = {
      {&withANNum, "AB", true, {1065, 1066}, ""},
      {&lat1, "AB", true, {2065, 2066}, ""},  // no ANNum: ANNumLat1
      {&withANNum, "[1234]", true, {1234}, ""},
      {&withANNum, "A[1234]B", true, {1065, 1234, 1066}, ""},
      // Five digits take their "]" too.
      {&withANNum, "[12345]A", true, {12345, 1065}, ""},
      // More than five characters: the rest is text again ("6" has no row).
      {&withANNum, "[123456]", false, {}, "6"},
      // Nothing beyond the end of the text is read.
      {&withANNum, "A[12", true, {1065, 12}, ""},
      {&withANNum, "A[", false, {}, "["},
      {&withANNum, "[x]", false, {}, "[x]"},
      {&withANNum, "[99999]", false, {}, "[99999]"},
      {&withANNum, "AC", false, {}, "C"},
      {&lat1, "Z", false, {}, "Z"},
  };
  for (const Case& c : cases) {
    CHALIST table;
    chalist_init(&table);
    ASSERT_EQ(chalist_read(c.table->c_str(), &table), 0);
    std::vector<std::uint16_t> numbers;
    std::string missing;
    // The font is known to the translation only through this callback, so a plain set can stand in
    // for an open font.
    const bool ok = velmora::TranslateSetText(
        c.text, table, [&](int n) { return font.count(n) > 0; }, numbers, missing);
    chalist_free(&table);
    EXPECT_EQ(ok, c.ok) << c.text;
    if (c.ok) { EXPECT_EQ(numbers, c.numbers) << c.text; }
    EXPECT_EQ(missing, c.missing) << c.text;
  }
}

TEST_F(TextDialogTest, SettingTextReadsTheFirstCharacterOrSaysWhatIsWrong) {
  Open({1065, 1066, 1234});
  const std::string cha = dir / "an.cha";
  // The table has a row for C, 1067;67, but the font has no character 1067. "AC" is thus refused
  // because of the font and not because of the table.
  WriteFile(cha, "Version 002.000;;\nStarttable;;\nKorrinNum;ANNum\n1065;65\n1066;66\n1067;67\nEndtable;;\n");
  const std::string syntax = dir / "bad.cha";
  // Without its markers the table is a syntax error here, whereas the proof text dialog reads such
  // a file as an empty table.
  WriteFile(syntax, "KorrinNum;ANNum\n1065;65\n");
  struct Case {
    std::string text, chaPath;
    std::vector<std::string> messages;
    std::vector<std::uint16_t> numbers;
  };
  // The order of the checks shows in two cases. Empty text is reported even though the table file
  // is missing too, and "[1234]" is refused without a table although a bracketed number needs no
  // row.
  const Case cases[] = {
      {"AB", cha, {}, {1065, 1066}},
      {"[1234]", dir / "none.cha", {"\"CHA\" file could not be opened !"}, {}},
      {"[1234]A", cha, {}, {1234, 1065}},
      {"", dir / "none.cha", {"Text input is missing!"}, {}},
      {"AC", cha, {"Character is not contained in the source font:  C"}, {}},
      {"A", syntax, {"Syntax error in \"CHA\"- file"}, {}},
  };
  for (const Case& c : cases) {
    ui.shown.clear();
    int result = 0;
    dialogs.answers.push_back([&](CDialog& dlg) {
      auto& d = static_cast<CSettingTextDlg&>(dlg);
      EXPECT_EQ(Text(d, IDC_ST_QK_PATH), font);
      d.SetDlgItemText(IDC_ST_TEXT, c.text.c_str());
      d.SetDlgItemText(IDC_ST_CHA_PATH, c.chaPath.c_str());
      d.OnOK();
      result = d.GetResult();
      if (result == 0) d.OnCancel();
    });
    CSettingTextDlg dlg;
    // This path is only the starting value; the answer replaces it with the one from the case
    // before pressing OK.
    dlg.m_chaPath = cha.c_str();
    dlg.DoModal();
    EXPECT_EQ(Messages(), c.messages) << c.text;
    EXPECT_EQ(result == IDOK, c.messages.empty()) << c.text;
    if (result != IDOK) continue;
    EXPECT_EQ(std::vector<std::uint16_t>(dlg.m_charNumbers, dlg.m_charNumbers + dlg.m_nChars), c.numbers) << c.text;
    EXPECT_EQ(dlg.GetFontAccess(), &doc->m_file);
    // Of all the numbers only the first has its character loaded when the dialog closes; the
    // caller gets the others as numbers.
    EXPECT_EQ(dlg.m_firstChar.m_header[3], c.numbers[0]) << "the first character read";
    EXPECT_GT(dlg.m_firstChar.PointCount(), 0);
  }
}

TEST_F(TextDialogTest, SettingTextKeepsItsFontWhenAChoiceIsRefused) {
  Open({1065});
  const std::string cha = dir / "an.cha";
  // The open font has only 1065, so the letter B, number 3066, can be set only from one of the
  // other fonts.
  WriteFile(cha, "Version 002.000;;\nStarttable;;\nKorrinNum;ANNum\n1065;65\n3066;66\nEndtable;;\n");
  const std::string other = dir / "other.QK", typeface = dir / "face.qi", be = dir / "font.be";
  ASSERT_TRUE(MakeNumbered(other, 0, {3066}));
  ASSERT_TRUE(MakeNumbered(typeface, 1, {1065, 3066}));
  WriteFile(be, "not a font");
  const std::string junk = dir / "junk.qk";
  WriteFile(junk, std::string(5000, '\x7f'));
  // The first three files are chosen in the first dialog, the fourth is left over for the second
  // dialog further down.
  ui.fileAnswers.push_back(FileDialogAnswer{{other}, 1});
  ui.fileAnswers.push_back(FileDialogAnswer{{be}, 1});
  ui.fileAnswers.push_back(FileDialogAnswer{{junk}, 1});
  ui.fileAnswers.push_back(FileDialogAnswer{{typeface}, 1});
  dialogs.answers.push_back([&](CDialog& dlg) {
    auto& d = static_cast<CSettingTextDlg&>(dlg);
    ShowActive(d);
    // Fitting in the width shows the length in place of the height.
    ClickButton(d, IDC_ST_FIT_WIDTH);
    EXPECT_TRUE(d.GetDlgItem(IDC_ST_LENGTH)->IsWindowVisible());
    EXPECT_FALSE(d.GetDlgItem(IDC_ST_HEIGHT)->IsWindowVisible());
    ClickButton(d, IDC_ST_FIT_HEIGHT);
    EXPECT_TRUE(d.GetDlgItem(IDC_ST_HEIGHT)->IsWindowVisible());
    ClickButton(d, IDC_ST_SELECT_QK);
    EXPECT_EQ(d.GetFontAccess(), &d.m_fontAccess);
    EXPECT_EQ(d.m_fontAccess.m_nUnit, 15);
    // A BE font is refused; the font before stays open with its index.
    ClickButton(d, IDC_ST_SELECT_QK);
    EXPECT_EQ(Text(d, IDC_ST_QK_PATH), other);
    // A file that is no QK font: its message, and the font before is open again.
    ClickButton(d, IDC_ST_SELECT_QK);
    EXPECT_EQ(Text(d, IDC_ST_QK_PATH), other);
    EXPECT_EQ(d.GetFontAccess(), &d.m_fontAccess);
    // B leads to 3066, which of the fonts tried so far is only in other.QK. An accepted OK
    // therefore proves that this font can still be read after the two refusals.
    d.SetDlgItemText(IDC_ST_TEXT, "B");
    d.OnOK();
    EXPECT_EQ(d.GetResult(), IDOK);
  });
  {
    // The block ends the first dialog, and with it the font it holds, before the second one
    // starts.
    CSettingTextDlg dlg;
    dlg.m_chaPath = cha.c_str();
    ASSERT_EQ(dlg.DoModal(), IDOK);
    ASSERT_EQ(Messages().size(), 2u);
    EXPECT_EQ(Messages()[0], "Invalid file format (or extension)!");
    EXPECT_NE(Messages()[1].find(junk), std::string::npos);
    EXPECT_EQ(std::filesystem::file_size(junk), 5000u);
    ASSERT_EQ(dlg.m_nChars, 1);
    EXPECT_EQ(dlg.m_charNumbers[0], 3066);
    EXPECT_EQ(dlg.m_firstChar.m_header[3], 3066);
    // The caller reads on through the dialog's font until the dialog goes.
    QKCharData again;
    EXPECT_EQ(Lodrix_GetCharKXYStatus(dlg.GetFontAccess(), 3066, &again), 0);
  }
  // A QI typeface; text over 303 characters is refused by the edit's limit.
  ui.shown.clear();
  dialogs.answers.push_back([&](CDialog& dlg) {
    auto& d = static_cast<CSettingTextDlg&>(dlg);
    ClickButton(d, IDC_ST_SELECT_QK);
    EXPECT_EQ(d.m_fontAccess.m_nContainerKind, 1);
    EXPECT_EQ(d.m_editText.GetLimitText(), 303u);
    d.SetDlgItemText(IDC_ST_TEXT, std::string(304, 'A').c_str());
    // The limit also holds for text set by the program: of 304 characters 303 remain.
    EXPECT_EQ(Text(d, IDC_ST_TEXT).size(), 303u);
    d.SetDlgItemText(IDC_ST_TEXT, "AB");
    d.OnOK();
  });
  CSettingTextDlg dlg;
  dlg.m_chaPath = cha.c_str();
  ASSERT_EQ(dlg.DoModal(), IDOK);
  EXPECT_TRUE(ui.shown.empty());
  EXPECT_EQ(std::vector<std::uint16_t>(dlg.m_charNumbers, dlg.m_charNumbers + dlg.m_nChars),
            (std::vector<std::uint16_t>{1065, 3066}));
  EXPECT_EQ(dlg.m_firstChar.m_header[3], 1065);
}

// ------------------------------------------------------------------ start-up pictures

TEST_F(TextDialogTest, TipOfTheDayShowsTheBulbAndItsHeading) {
  Start();
  CSplashWnd::ReleaseSplashScreen();
  dialogs.answers.push_back([&](CDialog& d) {
    ShowActive(d);
    Shot(d, "velmora_tip_of_the_day.png");
    CWnd* area = d.GetDlgItem(IDC_TIP_PICTURE);
    ASSERT_NE(area, nullptr);
    // The bulb's yellow in the top-left corner, dark text to its right, white below.
    const QImage image = Grab(*area);
    ASSERT_GT(image.width(), 300);
    int yellow = 0, ink = 0;
    // The area searched, 40 by 53 pixels, is the size of the bulb picture, which is checked at the
    // end. Each matching pixel adds 1, as the comparison is a bool.
    for (int y = 0; y < 53; ++y)
      for (int x = 0; x < 40; ++x) yellow += image.pixel(x, y) == qRgb(255, 255, 0);
    // The search for text starts at column 44, just past the bulb, so the bulb's own dark outline
    // is not counted as ink.
    for (int y = 0; y < 53; ++y)
      for (int x = 44; x < 200; ++x) ink += qRed(image.pixel(x, y)) < 100;
    EXPECT_GT(yellow, 300);
    EXPECT_GT(ink, 40) << "Did you know...";
    EXPECT_EQ(image.pixel(300, 100), qRgb(255, 255, 255));
    d.OnOK();
  });
  // The tips file does not exist, so the picture and heading must appear without any tips to read.
  CTipDlg tip(nullptr, (dir / "no-tips.txt").c_str());
  tip.DoModal();
  CBitmap bulb;
  ASSERT_TRUE(bulb.LoadBitmap(IDB_TIP_BULB));
  EXPECT_EQ(bulb.Width(), 40);
  EXPECT_EQ(bulb.Height(), 53);
  std::set<COLORREF> colours(bulb.Pixels().begin(), bulb.Pixels().end());
  // At most 16 different colours, as many as a picture of 4 bits a pixel can have.
  EXPECT_LE(colours.size(), 16u);
}

TEST_F(TextDialogTest, SplashWindowShowsItsPicture) {
  Start();
  // Unlike the other tests, this one does not release the splash window after the start, since the
  // window itself is what it checks.
  CSplashWnd* splash = CSplashWnd::Current();
  ASSERT_NE(splash, nullptr);
  CRect r;
  splash->GetClientRect(&r);
  EXPECT_EQ(r.Width(), 381);
  EXPECT_EQ(r.Height(), 319);
  CBitmap picture;
  ASSERT_TRUE(picture.LoadBitmap(velmora::kSplashBitmap));
  std::set<COLORREF> colours(picture.Pixels().begin(), picture.Pixels().end());
  EXPECT_LE(colours.size(), 256u);
  // The lower limit makes sure that a real picture was loaded and not a plain area of one or two
  // colours.
  EXPECT_GT(colours.size(), 8u);
  platform::PumpFor(5);
  // Pixels() holds the picture row by row from the top, 381 to a row, so point (5, 5) is entry 5 *
  // 381 + 5 = 1910. The points lie far apart, so a shifted or stretched picture would be noticed.
  for (const POINT p : {POINT{5, 5}, POINT{100, 100}, POINT{300, 260}})
    EXPECT_EQ(platform::GetWindowPixel(splash->m_hWnd, p.x, p.y), picture.Pixels()[static_cast<size_t>(p.y * 381 + p.x)]);
  EXPECT_TRUE(platform::SaveWindowImage(splash->m_hWnd, (std::string(KORRIN_BINARY_DIR) + "/velmora_splash.png").c_str()));
}

}  // namespace
