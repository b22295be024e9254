// The font administration window's clipboard: the "QKFontAdmin" data, the clipboard
// font, Copy, Cut, Paste, Paste by Char Number, Merge and Delete with their questions,
// and the bad clipboard data and clipboard fonts that paste nothing.
#include <fstream>

#include "afx_clipboard.h"
#include "velmora_font_admin.h"
#include "parameter_dialogs.h"
#include "velmora_fixture.h"

using namespace velmora_test;

namespace {

// Every test runs the whole program against two small font files and judges the result by reading
// the files again with ReadFont. Open brings up the administration window of a font, Select sets
// its cells, and Answer queues replies for the confirmation dialogs and keeps their texts in
// questions. The clipboard data and the clipboard font are separate: Copy fills both, and the
// tests damage them one at a time.
struct FontAdminClipboardTest : VelmoraTest {
  void SetUp() override {
    VelmoraTest::SetUp();
    data = dir / "data";
    std::filesystem::create_directories(data);
    // The folder must exist before the slash is added. The slash stays because file names are
    // simply appended, here and in the expected layoutFile of the copy test.
    data += "/";
    {
      // The inner scope closes the stream, so the table is completely on disk before Start() runs.
      std::ofstream out(data + "quintra.cha");
      out << "Version 002.000;;\nStarttable;;\nKorrinNum;ANNumLat1\n65;65\nEndtable;;\n";
    }
    platform::SetDataFolder(data);
    a = dir / "a.qk";
    b = dir / "b.qk";
    ASSERT_TRUE(velmora_fonts::MakeFont(a, 0, 40, 32));   // 32 to 71
    // The two ranges do not overlap: 40 to 42 copied from a are new to b, 100 to 102 exist in b,
    // and 200 upwards is free in both.
    ASSERT_TRUE(velmora_fonts::MakeFont(b, 0, 40, 100));  // 100 to 139
    Start();
    // The clipboard starts without data of the format.
    OpenClipboard(nullptr);
    EmptyClipboard();
    CloseClipboard();
  }
  void TearDown() override {
    VelmoraTest::TearDown();
    platform::SetDataFolder("");
  }
  // Opens the font through the File Open command with a scripted file answer, then lets pending
  // messages run so that the view exists. Returns null when no view became active, so callers
  // check the result before using it.
  FontAdminFrm* Open(const std::string& path) {
    ScriptedUi ui;
    ui.fileAnswers.push_back(FileDialogAnswer{{path}, 1});
    EXPECT_TRUE(main->ExecuteCommand(ID_FILE_OPEN));
    platform::PumpFor(20);
    CVelmoraView* v = ActiveView();
    if (!v) return nullptr;
    v->OnViewFontAdministration();
    platform::PumpFor(10);
    return v->m_pFontAdminFrm;
  }
  // Writes the selection array directly, clearing it first, so nothing carries over from an
  // earlier Select. The cell index is not range-checked. Apart from cell 0, a cell stands for the
  // character of the same number.
  static void Select(FontAdminFrm* f, std::initializer_list<int> cells) {
    std::fill(std::begin(f->m_bSelected), std::end(f->m_bSelected), 0);
    for (int c : cells) f->m_bSelected[c] = 1;
  }
  // Returns an empty vector both when the clipboard cannot be opened and when it lacks the format.
  // The bytes are copied out while the block is locked; the handle belongs to the clipboard and is
  // not freed here.
  static std::vector<std::uint8_t> ClipboardBytes(UINT format) {
    std::vector<std::uint8_t> out;
    if (!OpenClipboard(nullptr)) return out;
    if (HGLOBAL h = GetClipboardData(format)) {
      const auto* p = static_cast<const std::uint8_t*>(GlobalLock(h));
      out.assign(p, p + GlobalSize(h));
      GlobalUnlock(h);
    }
    CloseClipboard();
    return out;
  }
  // The document's index as the views show it equals a fresh read of the file.
  static void ExpectIndexMatchesFile(FontAdminFrm* f, const std::string& path) {
    std::vector<int> onDisk;
    for (const auto& [n, p] : ReadFont(path, 0)) onDisk.push_back(n);
    std::vector<int> shown = f->m_pFontDoc->Numbers();
    // Only the shown numbers are sorted, so the comparison relies on ReadFont yielding its numbers
    // in ascending order.
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, onDisk);
    EXPECT_EQ(f->m_pFontView->CellCount(), static_cast<int>(onDisk.size()));
  }
  // Confirmation answers, each recording the question.
  void Answer(ScriptedDialogs& dialogs, std::initializer_list<int> codes) {
    // Each code becomes one queued reply, used up by one dialog. The code is captured by value
    // because the reply runs long after this loop. The cast holds only for confirmation dialogs,
    // so the merge option dialog needs a reply of its own.
    for (int code : codes)
      dialogs.answers.push_back([this, code](CDialog& d) {
        questions.push_back(static_cast<CFontManagementConfirmDlg&>(d).m_strMessage.str());
        d.EndDialog(code);
      });
  }
  std::string data, a, b;
  std::vector<std::string> questions;
};

TEST(FontAdminClipboardBlock, ArchiveFormAndItsChecks) {
  fontadmin::ClipboardBlock block;
  block.sourcePath = "/f/a.qk";
  // 300 characters do not fit a one-byte length, so this string takes the longer form, while the
  // 7-character path keeps the short one.
  block.layoutFile = std::string(300, 'c');
  block.numbers = {65, 66, 0};
  const std::vector<std::uint8_t> bytes = fontadmin::EncodeClipboardBlock(block);
  // The count 3 takes four bytes, low byte first. The path has the length byte 7. The 300 is
  // written as the marker 0xFF and then 0x2C, 0x01, which puts its length at offsets 13 and 14.
  std::vector<std::uint8_t> want = {3, 0, 0, 0, 7, '/', 'f', '/', 'a', '.', 'q', 'k', 0xFF, 300 & 0xFF, 300 >> 8};
  want.insert(want.end(), 300, 'c');
  for (int n : {65, 66, 0}) want.insert(want.end(), {static_cast<std::uint8_t>(n), 0, 0, 0});
  EXPECT_EQ(bytes, want);
  fontadmin::ClipboardBlock back;
  ASSERT_TRUE(fontadmin::DecodeClipboardBlock(bytes.data(), bytes.size(), back));
  EXPECT_EQ(back.sourcePath, block.sourcePath);
  EXPECT_EQ(back.layoutFile, block.layoutFile);
  EXPECT_EQ(back.numbers, block.numbers);
  // Blocks that run past their end: every cut of the data, a count too large, a string
  // length too large.
  for (size_t n = 0; n < bytes.size(); ++n)
    EXPECT_FALSE(fontadmin::DecodeClipboardBlock(bytes.data(), n, back)) << n;
  std::vector<std::uint8_t> count = bytes;
  // Four numbers need 16 bytes, but only the 12 bytes of three numbers follow the strings.
  count[0] = 4;
  EXPECT_FALSE(fontadmin::DecodeClipboardBlock(count.data(), count.size(), back));
  // The count becomes 0xFF0000FF, which is negative when read as a signed 32-bit value and over
  // four billion when unsigned.
  count[0] = 0xFF, count[3] = 0xFF;
  EXPECT_FALSE(fontadmin::DecodeClipboardBlock(count.data(), count.size(), back));
  std::vector<std::uint8_t> text = bytes;
  text[13] = text[14] = 0xFF;  // a 32-bit length follows: "cccc", far too long
  EXPECT_FALSE(fontadmin::DecodeClipboardBlock(text.data(), text.size(), back));
  // The successful decode above left three numbers in back, so a failed decode has to clear them
  // rather than leave old content.
  EXPECT_TRUE(back.numbers.empty());
}

TEST_F(FontAdminClipboardTest, CopyPutsTheNumbersOnTheClipboardAndTheCharactersInTheClipboardFont) {
  FontAdminFrm* f = Open(a);
  ASSERT_NE(f, nullptr);
  EXPECT_FALSE(main->IsMenuItemEnabled(ID_FONTADMIN_PASTE));
  Select(f, {40, 41, 42});
  ASSERT_TRUE(main->ExecuteCommand(ID_FONTADMIN_COPY));
  const std::vector<std::uint8_t> bytes = ClipboardBytes(f->m_nClipboardFormat);
  fontadmin::ClipboardBlock block;
  block.sourcePath = a;
  block.layoutFile = data + "quintra.cha";
  block.numbers = {40, 41, 42};
  EXPECT_EQ(bytes, fontadmin::EncodeClipboardBlock(block));
  EXPECT_TRUE(main->IsMenuItemEnabled(ID_FONTADMIN_PASTE));
  // The clipboard font holds exactly the copied characters, as the font holds them.
  const auto source = ReadFont(a, 0);
  auto clip = ReadFont(fontadmin::ClipboardFilePath(), 0);
  ASSERT_EQ(clip.size(), 3u);
  for (int n : {40, 41, 42}) EXPECT_EQ(clip.at(n), source.at(n)) << n;
  // A second copy replaces the file.
  Select(f, {50});
  f->OnEditCopy();
  clip = ReadFont(fontadmin::ClipboardFilePath(), 0);
  ASSERT_EQ(clip.size(), 1u);
  EXPECT_TRUE(clip.count(50));
}

TEST_F(FontAdminClipboardTest, PasteIntoTheSelectedCellsOfAnotherFont) {
  FontAdminFrm* fa = Open(a);
  ASSERT_NE(fa, nullptr);
  Select(fa, {40, 41, 42});
  fa->OnEditCopy();
  // Opening b last makes its window the one that the Paste command reaches.
  FontAdminFrm* fb = Open(b);
  ASSERT_NE(fb, nullptr);
  ASSERT_NE(fa, fb);
  const auto source = ReadFont(a, 0);
  // Three copied into two cells: the first two are written.
  Select(fb, {200, 201});
  ASSERT_TRUE(main->ExecuteCommand(ID_FONTADMIN_PASTE));
  auto target = ReadFont(b, 0);
  EXPECT_EQ(target.at(200), source.at(40));
  EXPECT_EQ(target.at(201), source.at(41));
  EXPECT_FALSE(target.count(202));
  ExpectIndexMatchesFile(fb, b);
  // A selected cell without character number (cell 0) takes one of them and skips it.
  Select(fb, {0, 205, 206});
  // Cells and copied characters are paired by position: cell 0 uses up 40, 205 receives 41 and 206
  // receives 42.
  fb->OnEditPaste();
  target = ReadFont(b, 0);
  EXPECT_FALSE(target.count(0));
  EXPECT_EQ(target.at(205), source.at(41));
  EXPECT_EQ(target.at(206), source.at(42));
  ExpectIndexMatchesFile(fb, b);
  // Paste into existing characters asks; Always answers for the rest.
  ScriptedDialogs dialogs;
  // One reply is enough for three existing targets, since Always also covers 101 and 102.
  Answer(dialogs, {IDC_CONFIRM_ALWAYS});
  Select(fb, {100, 101, 102});
  fb->OnEditPaste();
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_EQ(questions[0], "character 100 exists already. Do you want to overwrite it with character 40 ?");
  target = ReadFont(b, 0);
  EXPECT_EQ(target.at(100), source.at(40));
  EXPECT_EQ(target.at(102), source.at(42));
}

TEST_F(FontAdminClipboardTest, PasteByCharNumberAsksAndTheAnswersHold) {
  FontAdminFrm* fa = Open(a);
  ASSERT_NE(fa, nullptr);
  Select(fa, {65, 66, 67});
  fa->OnEditCopy();
  const auto before = ReadFont(a, 0);
  struct Case {
    std::vector<int> answers;
    size_t questions;
  };
  // Three characters are pasted. Always, Never and Cancel each settle the whole run at the first
  // question, while OK and No settle one character, giving three questions.
  const Case cases[] = {{{IDC_CONFIRM_ALWAYS}, 1}, {{IDC_CONFIRM_NEVER}, 1}, {{IDCANCEL}, 1}, {{IDOK, IDNO, IDOK}, 3}};
  for (const Case& c : cases) {
    questions.clear();
    ScriptedDialogs dialogs;
    for (int code : c.answers) Answer(dialogs, {code});
    ASSERT_TRUE(main->ExecuteCommand(ID_EDIT_PASTE_BY_CHAR_NUMBER));
    ASSERT_EQ(questions.size(), c.questions);
    EXPECT_EQ(questions[0], "character 65 exists already. Do you want to overwrite it with character 65 ?");
    // Source and target are the same font, so an overwritten character gets its own content back
    // and the file reads the same after all four cases.
    EXPECT_EQ(ReadFont(a, 0), before);
    ExpectIndexMatchesFile(fa, a);
  }
}

TEST_F(FontAdminClipboardTest, DeleteAsksWithAlwaysAndNever) {
  FontAdminFrm* f = Open(a);
  ASSERT_NE(f, nullptr);
  {
    ScriptedDialogs dialogs;
    Answer(dialogs, {IDC_CONFIRM_NEVER});
    Select(f, {50, 51, 52});
    ASSERT_TRUE(main->ExecuteCommand(ID_FILE_DELETE_CHARACTER));
    EXPECT_EQ(questions.size(), 1u);
    EXPECT_EQ(ReadFont(a, 0).size(), 40u);
  }
  questions.clear();
  {
    ScriptedDialogs dialogs;
    Answer(dialogs, {IDC_CONFIRM_ALWAYS});
    // The font has no character 200, so no question is asked for it. Three of 40 characters go,
    // leaving 37.
    Select(f, {50, 51, 52, 200});
    f->OnFileDeleteCharacter();
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0], "Do you really want to delete character 50 ?");
  }
  const auto chars = ReadFont(a, 0);
  EXPECT_EQ(chars.size(), 37u);
  for (int n : {50, 51, 52}) EXPECT_FALSE(chars.count(n));
  EXPECT_FALSE(f->m_bSelected[50]);
  EXPECT_TRUE(f->m_bSelected[200]) << "a number the font does not hold stays selected";
  ExpectIndexMatchesFile(f, a);
}

TEST_F(FontAdminClipboardTest, CutAnsweredNoKeepsTheCharactersAndFillsTheClipboard) {
  FontAdminFrm* f = Open(a);
  ASSERT_NE(f, nullptr);
  ScriptedDialogs dialogs;
  // Cut asks once for each character, and it copies whatever the answers are.
  Answer(dialogs, {IDNO, IDNO});
  Select(f, {55, 56});
  ASSERT_TRUE(main->ExecuteCommand(ID_FONTADMIN_CUT));
  EXPECT_EQ(questions.size(), 2u);
  EXPECT_EQ(ReadFont(a, 0).size(), 40u);
  EXPECT_EQ(ReadFont(fontadmin::ClipboardFilePath(), 0).size(), 2u);
  EXPECT_FALSE(ClipboardBytes(f->m_nClipboardFormat).empty());
  // Yes deletes what the clipboard font holds.
  questions.clear();
  Answer(dialogs, {IDOK, IDOK});
  f->OnEditCut();
  EXPECT_EQ(ReadFont(a, 0).size(), 38u);
  ExpectIndexMatchesFile(f, a);
}

TEST_F(FontAdminClipboardTest, CutDeletesNothingWhenTheClipboardFontWasNotWritten) {
  FontAdminFrm* f = Open(a);
  ASSERT_NE(f, nullptr);
  // A clipboard "file" that cannot be removed.
  std::filesystem::create_directories(fontadmin::ClipboardFilePath() + "/x");
  ScriptedDialogs dialogs;
  // The reply is queued although no question is expected: a question asked by mistake would be
  // recorded and would delete the characters.
  Answer(dialogs, {IDC_CONFIRM_ALWAYS});
  Select(f, {55, 56});
  ScriptedUi ui;
  f->OnEditCut();
  EXPECT_EQ(f->m_nLastClipboardStatus, 1);
  EXPECT_TRUE(questions.empty());
  EXPECT_EQ(ReadFont(a, 0).size(), 40u);
  ASSERT_FALSE(ui.shown.empty());
  EXPECT_NE(ui.shown.back().text.find("not cut"), std::string::npos);
}

TEST_F(FontAdminClipboardTest, MergeOfThreeWithCenterWidthOverwritesWithoutAQuestion) {
  FontAdminFrm* f = Open(a);
  ASSERT_NE(f, nullptr);
  Select(f, {40, 41, 42});
  f->OnEditCopy();
  const auto before = ReadFont(a, 0);
  ScriptedDialogs dialogs;
  dialogs.answers.push_back([](CDialog& d) {
    // CheckDlgButton changes only the control it names, so moving the choice from 1041 to 1045
    // takes both calls.
    d.CheckDlgButton(1041, 0);
    d.CheckDlgButton(1045, 1);
    d.OnOK();
  });
  Select(f, {60, 61});
  ASSERT_TRUE(main->ExecuteCommand(ID_EDIT_MERGE));
  EXPECT_EQ(dialogs.shown.size(), 1u) << "only the merge option dialog";
  const auto after = ReadFont(a, 0);
  // Merging appends points, so the result has the target's own count plus those of all three
  // copied characters.
  const size_t n = before.at(60).k.size() + before.at(40).k.size() + before.at(41).k.size() + before.at(42).k.size();
  EXPECT_EQ(after.at(60).k.size(), n);
  EXPECT_EQ(after.at(61), before.at(61)) << "only the first selected cell takes part";
  // Center Width (mode 5): each piece centred on the target's points.
  const auto& m = after.at(60).x;
  // The target's own points come first and the merged ones follow, so this count is where the two
  // ranges split.
  const size_t own = before.at(60).k.size();
  const auto [lo0, hi0] = std::minmax_element(m.begin(), m.begin() + static_cast<long>(own));
  const auto [lo1, hi1] = std::minmax_element(m.begin() + static_cast<long>(own), m.end());
  EXPECT_NEAR((*lo0 + *hi0) / 2, (*lo1 + *hi1) / 2, 1.0f);
  ExpectIndexMatchesFile(f, a);
  // Cancel in the option dialog merges nothing.
  dialogs.answers.clear();
  f->OnEditMerge();
  EXPECT_EQ(ReadFont(a, 0), after);
  // From a font that is not open: the characters come from the clipboard font.
  fontadmin::ClipboardBlock block;
  block.sourcePath = "/no/such/font.qk";
  block.numbers = {40};
  dialogs.answers.push_back([](CDialog& d) { d.OnOK(); });
  Select(f, {200});
  // The block is handed over directly, without the clipboard. The clipboard font still holds 40
  // from the copy above, and the free cell 200 ends up with just its points.
  f->MergeFromBlock(block);
  EXPECT_EQ(ReadFont(a, 0).at(200).k.size(), before.at(40).k.size());
}

TEST_F(FontAdminClipboardTest, BadClipboardDataOrFontPastesNothing) {
  FontAdminFrm* f = Open(a);
  ASSERT_NE(f, nullptr);
  Select(f, {40});
  f->OnEditCopy();
  const auto before = ReadFont(a, 0);
  // Cell 200 is free, so any character pasted by mistake would show up as a change in the file.
  Select(f, {200});
  // A clipboard font that is gone, or damaged.
  std::filesystem::remove(fontadmin::ClipboardFilePath());
  f->OnEditPaste();
  EXPECT_EQ(ReadFont(a, 0), before);
  {
    std::ofstream out(fontadmin::ClipboardFilePath(), std::ios::binary);
    out << std::string(5000, '\x7F');
  }
  f->OnEditPaste();
  EXPECT_EQ(ReadFont(a, 0), before);
  // Data whose count overruns the block.
  Select(f, {40});
  // A fresh copy makes the clipboard font valid again, so only the altered data can stop the next
  // paste.
  f->OnEditCopy();
  std::vector<std::uint8_t> bytes = ClipboardBytes(f->m_nClipboardFormat);
  // The count was 1 and now claims 200 numbers, with only one present.
  bytes[0] = 200;
  ASSERT_TRUE(OpenClipboard(nullptr));
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
  std::memcpy(GlobalLock(h), bytes.data(), bytes.size());
  GlobalUnlock(h);
  // From here the clipboard owns the memory, so the test does not free it.
  SetClipboardData(f->m_nClipboardFormat, h);
  CloseClipboard();
  Select(f, {200});
  f->OnEditPaste();
  EXPECT_EQ(ReadFont(a, 0), before);
  // The clipboard cannot be opened, or holds no data of the format.
  ScriptedUi ui;
  platform::SetClipboardOpenFails(true);
  f->OnEditPaste();
  // The switch is set back before the assertion, which would leave the test early and keep the
  // failure on for later tests.
  platform::SetClipboardOpenFails(false);
  ASSERT_FALSE(ui.shown.empty());
  EXPECT_EQ(ui.shown.back().text, "Failed to open Clipboard!");
  OpenClipboard(nullptr);
  EmptyClipboard();
  CloseClipboard();
  f->OnEditPaste();
  EXPECT_EQ(ui.shown.back().text, "Failed to get Clipboard data!");
}

}  // namespace
