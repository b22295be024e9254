// Quintra's BE font document: opening (every cause of failure named, the file left as
// it was), the font's values, the file units, the write lock, and Save Font As to a new
// name, onto the font itself and into another BE font, each result read back character
// by character through Kerbol.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "app_commands.h"
#include "be_fonts.h"
#include "open_probe.h"
#include "quintra_app.h"
#include "quintra_doc.h"
#include "quintra_embedded.h"
#include "quintra_view.h"
#include "record_file.h"
#include "scoped_temp_dir.h"
#include "ui_services.h"

namespace {

// Reads in binary, so the comparison covers each byte. A file that cannot be opened gives an empty
// string, the same as an empty file.
std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}
// Replaces what the file held; the temporary stream has written and closed it when the function
// returns.
void Put(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }
// Bare names, subfolders included. They are sorted because a directory is listed in no fixed
// order, which lets the tests compare whole lists, left-over copies included.
std::vector<std::string> Files(const std::string& dir) {
  std::vector<std::string> out;
  for (const auto& e : std::filesystem::directory_iterator(dir)) out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

// A view that notes the hints of the document's updates.
class HintView : public CView {
 public:
  void OnDraw(CDC*) override {}
  void OnUpdate(CView*, LPARAM hint, CObject*) override { hints.push_back(hint); }
  // In order of arrival, so back() is the hint of the latest update.
  std::vector<LPARAM> hints;
};

// A document on the stack (no frame), whose rename over the target can be watched or
// made to fail.
class TestDoc : public CQuintraDoc {
 public:
  // The tests own these objects as locals or through unique_ptr, so closing the document must not
  // delete it.
  TestDoc() { m_bAutoDelete = FALSE; }
  // Makes ReplaceFile report failure without touching either file.
  bool failRename = false;
  std::vector<std::string> renamed;    // the copies put in a target's place
  std::vector<std::string> seenFiles;  // the folder's files at the rename
  // Left empty, no listing is taken at the rename.
  std::string folder;

 protected:
  // The copy's name and the folder's files are noted before the outcome is decided, so a refused
  // rename is recorded too. With failRename set the && stops before the real replacement, and the
  // target stays as it is.
  bool ReplaceFile(const std::string& copy, const std::string& target) override {
    renamed.push_back(copy);
    if (!folder.empty()) seenFiles = Files(folder);
    return !failRename && CQuintraDoc::ReplaceFile(copy, target);
  }
};

// Each test gets an embedded application and a folder of its own. Tests that need a frame and a
// view go through Open; those that watch the save itself put a TestDoc on the stack.
struct QuintraDocument : quintra_test::EmbeddedApp {
  void TearDown() override {
    // Switches off the simulated write failure even if a test stopped at an ASSERT while it was
    // on; otherwise it could reach the next test.
    record_file::fail_writes_after(-1);
    EmbeddedApp::TearDown();
  }
  // A font of the numbers in the test's folder.
  std::string Font(const std::string& name, const std::vector<int>& numbers, int body = 1000,
                   const be_fonts::HeaderWords& extra = {}) {
    // The body size goes in first and insert keeps keys that are already there, so a kBodySize in
    // extra would not override the body argument.
    be_fonts::HeaderWords words = {{QKFontHeader::kBodySize, static_cast<std::int16_t>(body)}};
    words.insert(extra.begin(), extra.end());
    const std::string path = dir / name;
    // An EXPECT, because ASSERT needs a function returning void. The path comes back even after a
    // failure.
    EXPECT_TRUE(be_fonts::Make(path, be_fonts::Shapes(numbers, body), words)) << path;
    return path;
  }
  // Takes the application's whole route for opening, so a refusal shows up as null here and as a
  // message in ui.shown.
  CQuintraDoc* Open(const std::string& path) { return dynamic_cast<CQuintraDoc*>(app->OpenDocumentFile(path.c_str())); }

  ScopedTempDir dir;
};

TEST_F(QuintraDocument, ConstructionGivesTheDialogDefaultsAndTheHighestFreeUnit) {
  TestDoc doc;
  EXPECT_EQ(doc.m_bCloseAll, 0);
  EXPECT_EQ(doc.m_bCloseAccepted, 1);
  EXPECT_EQ(doc.m_sizeDocument, CSize(2000, 2000));
  EXPECT_TRUE(doc.m_editorList.empty());
  const quintra::ContouringParams& c = doc.m_contouring;
  EXPECT_EQ(c.xDistance[0], 2.0f);
  EXPECT_EQ(c.yDistance[0], 2.0f);
  for (int i = 1; i < 6; ++i) EXPECT_EQ(c.xDistance[i] + c.yDistance[i], 0.0f);
  EXPECT_EQ(c.fx, 1.0f);
  EXPECT_EQ(c.fy, 1.0f);
  EXPECT_EQ(std::vector<float>({c.cutCorners, c.withOriginalContour, c.removeOverlaps, c.keepBaseLine}),
            std::vector<float>({0, 1, 1, 0}));
  const quintra::ImproveParams& p = doc.m_improve;
  EXPECT_EQ(std::vector<float>(p.tolerances, p.tolerances + 6), std::vector<float>({15, 15, 15, 15, 5, 3}));
  // Checked by default: aligned lines, single start points, open contours.
  std::vector<int> on;
  for (int i = 0; i < 20; ++i)
    if (p.checks[i]) on.push_back(i);
  EXPECT_EQ(on, (std::vector<int>{3, 6, 7}));
  // Units are handed out from the top: 99 to the first document, 98 to the second while the first
  // is alive.
  EXPECT_EQ(doc.m_nUnit, 99);
  EXPECT_TRUE(app->m_pUnitPool->InUse(99));
  {
    TestDoc second;
    EXPECT_EQ(second.m_nUnit, 98) << "two documents never share a unit";
  }
  EXPECT_FALSE(app->m_pUnitPool->InUse(98)) << "the unit goes back with the document";
  // The fixed units of single commands are never a document's.
  std::vector<std::unique_ptr<TestDoc>> docs;
  std::set<int> taken;
  // Units run from 0 to 99. Without the four fixed ones 96 are left, and doc already holds 99, so
  // 95 of these documents can get one and the 96th gets none.
  for (int i = 0; i < 96; ++i) {
    docs.push_back(std::make_unique<TestDoc>());
    taken.insert(docs.back()->m_nUnit);
  }
  for (int fixed : {0, 15, 18, 30}) EXPECT_EQ(taken.count(fixed), 0u) << fixed;
  EXPECT_LE(docs.back()->m_nUnit, 0) << "none left: every open is refused";
}

TEST_F(QuintraDocument, OpenTakesTheFontsValuesIntoTheDocumentAndTheApplication) {
  const std::string path = Font("font.be", {65, 66, 300}, 1500);
  // The count is compared as a difference, so the test does not depend on its starting value.
  const int before = app->m_nFontsOpened;
  CQuintraDoc* doc = Open(path);
  ASSERT_NE(doc, nullptr);
  EXPECT_TRUE(ui.shown.empty());
  EXPECT_EQ(doc->m_strFilePath, path);
  EXPECT_EQ(doc->GetPathName().str(), path);
  EXPECT_EQ(doc->m_nChars, 3);
  EXPECT_EQ(doc->Numbers(), (std::vector<int>{65, 66, 300}));
  struct Has {
    int number, has;
  };
  // Two numbers in the font and two that are not, 0 among them.
  for (const Has& h : {Has{65, 1}, Has{300, 1}, Has{67, 0}, Has{0, 0}}) EXPECT_EQ(doc->HasCharacter(h.number), h.has);
  // Ten times the body size: 1500 gives 15000 each way.
  EXPECT_EQ(doc->m_sizeDocument, CSize(15000, 15000));
  EXPECT_EQ(doc->m_improve.tolerances[0], 15.0f) << "extrema = BodySize / 100";
  EXPECT_EQ(app->m_display.DisplayFrameSize, 1500);
  EXPECT_EQ(app->m_nFontsOpened, before + 1);
  EXPECT_FALSE(doc->m_bReadOnly);
  // Just the first five characters are compared; what follows them in the command is left open.
  EXPECT_EQ(std::string(doc->m_file.m_szCommand, 5), "read ");
  EXPECT_EQ(doc->m_file.m_nUnit, doc->m_nUnit);
  // The document's reads give the characters Kerbol gives.
  const be_fonts::Font font = be_fonts::Read(path);
  QKCharData g;
  EXPECT_EQ(doc->ReadCharacterStatus(66, g), 0);
  EXPECT_EQ(std::vector<std::int16_t>(g.m_header, g.m_header + 17), font.chars.at(66).header);
  // Character 67 is not in the font, and -1 is the status for that.
  EXPECT_EQ(doc->ReadCharacterStatus(67, g), -1);
}

TEST_F(QuintraDocument, UpperCaseNamesOpenAndTheCommandLineOpensAFont) {
  const std::string path = Font("FONT.BE", {65});
  CQuintraDoc* doc = Open(path);
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->m_nChars, 1);
  // Closed first, so that the one document counted at the end is the one the command line opened.
  doc->OnCloseDocument();
  // The shell's open from the command line.
  platform::CommandLineInfo::Shell shell = platform::CommandLineInfo::FileOpen;
  quintra::CommandLine cmd;
  cmd.m_nShellCommand = shell;
  cmd.m_strFileName = path;
  // Goes through the application's handling of the shell command, not through Open, so this covers
  // the path a font named at start-up takes.
  EXPECT_TRUE(app->ProcessShellCommand(cmd));
  ASSERT_EQ(platform::DocTemplates().size(), 1u);
  ASSERT_EQ(platform::DocTemplates()[0]->Documents().size(), 1u);
  EXPECT_EQ(platform::DocTemplates()[0]->Documents()[0]->GetPathName().str(), path);
  EXPECT_TRUE(ui.shown.empty());
}

// Files that are no BE fonts: each gets its own message, nothing opens, the file stays
// byte for byte as it was, and the document's unit goes back.
TEST_F(QuintraDocument, BadFilesEachGetTheirOwnMessageAndStayAsTheyWere) {
  const std::string good = Bytes(Font("good.be", {65, 66, 67, 68}));
  // A font whose index reaches past the first record.
  std::vector<int> many;
  // 900 characters make the index too long for the first 4096-byte record, which the cut in the
  // index case relies on.
  for (int n = 1; n <= 900; ++n) many.push_back(n);
  const std::string large = Bytes(Font("large.be", many));
  // A fixed seed gives the same bytes on each run, so a failure can be repeated.
  std::mt19937 random(7);
  std::string noise(6000, '\0');
  for (char& c : noise) c = static_cast<char>(random());
  // Ensures that the cuts below fall inside the file: one keeps 4136 bytes, the other drops the
  // last 4196.
  ASSERT_GT(large.size(), 3 * 4096u);
  struct Case {
    const char* name;
    std::string bytes;
    mode_t mode;
  };
  // The cuts move through the file's structure: nothing at all, noise, part of the header, 40
  // bytes past the first record, and an end missing more than one record. The last case is a good
  // font that lacks read permission.
  const Case cases[] = {
      {"empty.be", "", 0644},
      {"random.be", noise, 0644},
      {"header.be", good.substr(0, 100), 0644},
      {"index.be", large.substr(0, 4096 + 40), 0644},
      {"record.be", large.substr(0, large.size() - 4096 - 100), 0644},
      {"unreadable.be", good, 0000},
  };
  std::set<std::string> messages;
  for (const Case& c : cases) {
    const std::string path = dir / c.name;
    Put(path, c.bytes);
    ::chmod(path.c_str(), c.mode);
    ui.shown.clear();
    EXPECT_EQ(Open(path), nullptr) << c.name;
    ASSERT_EQ(ui.shown.size(), 1u) << c.name;
    const std::string text = ui.shown[0].text;
    EXPECT_NE(text.find(path), std::string::npos) << text;
    // The path differs from case to case, so just the text after it is compared. insert reports
    // false when an earlier case already gave the same text.
    EXPECT_TRUE(messages.insert(text.substr(text.find(path) + path.size())).second) << "a message of its own: " << text;
    ::chmod(path.c_str(), 0644);
    // Read after the mode is set back to 0644, as the case with mode 0000 could not be read before
    // that.
    EXPECT_EQ(Bytes(path), c.bytes) << c.name;
    EXPECT_FALSE(std::filesystem::exists(path + ".jnl")) << c.name;
    // 99 being the highest free unit again shows that the refused document gave its own back.
    EXPECT_EQ(app->m_pUnitPool->FindFree(), 99) << c.name;
  }
  // A folder.
  const std::string folder = dir.Mkdir("folder.be");
  ui.shown.clear();
  EXPECT_EQ(Open(folder), nullptr);
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_TRUE(messages.insert(ui.shown[0].text.substr(folder.size())).second) << ui.shown[0].text;
  EXPECT_TRUE(std::filesystem::is_empty(folder));
  // Six files and the folder make seven different messages.
  EXPECT_EQ(messages.size(), std::size(cases) + 1);
}

TEST_F(QuintraDocument, AReadOnlyFontOpensReadOnlyAndIsNeverWritten) {
  const std::string path = Font("ro.be", {65, 66});
  // Kept from before the open, to show at the end that neither the refused write nor the refused
  // delete reached the file.
  const std::string bytes = Bytes(path);
  ::chmod(path.c_str(), 0444);
  CQuintraDoc* doc = Open(path);
  ASSERT_NE(doc, nullptr);
  EXPECT_TRUE(ui.shown.empty());
  EXPECT_TRUE(doc->m_bReadOnly);
  EXPECT_EQ(doc->m_file.m_nCommandCode, 4);
  EXPECT_EQ(doc->m_nChars, 2);
  QKCharData g;
  // A well-formed character, so that the refusal comes from the font being read-only and not from
  // the data.
  be_fonts::Char c = be_fonts::Shape(90);
  test_glyphs::fill_char_data(c, g);
  EXPECT_NE(doc->WriteCharacter(90, g), 0);
  EXPECT_NE(doc->DeleteCharacter(65), 0);
  // The index in memory must not change either when a write or a delete is refused.
  EXPECT_EQ(doc->m_nChars, 2);
  doc->OnCloseDocument();
  EXPECT_EQ(Bytes(path), bytes);
}

TEST_F(QuintraDocument, AFontAnotherHoldsForWritingIsRefused) {
  const std::string path = Font("held.be", {65});
  // The lock stands in for another program that has the font open. A result of 0 or more is a lock
  // to be released later; -1 means that the file is already locked.
  int held = editorkit::LockForWriting(path);
  ASSERT_GE(held, 0);
  EXPECT_EQ(Open(path), nullptr);
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0].text, "Sharing violation while accessing " + path + ".");
  editorkit::ReleaseWriteLock(held);
  // The document holds the lock itself while the font is open.
  CQuintraDoc* doc = Open(path);
  ASSERT_NE(doc, nullptr);
  // Opened for writing, the document keeps the lock until it is closed, so a second attempt has to
  // fail.
  EXPECT_EQ(editorkit::LockForWriting(path), -1);
  doc->OnCloseDocument();
  held = editorkit::LockForWriting(path);
  EXPECT_GE(held, 0) << "closing gives the lock back";
  editorkit::ReleaseWriteLock(held);
}

TEST_F(QuintraDocument, WithEveryUnitTakenTheFontIsRefusedAndNothingOpens) {
  const std::string path = Font("font.be", {65});
  // Takes the fixed units as well, so the pool has nothing left to give.
  for (int u = 0; u < 100; ++u) app->m_pUnitPool->Take(u);
  EXPECT_EQ(Open(path), nullptr);
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0].text, "Too many fonts are open to open " + path + ".");
  EXPECT_TRUE(platform::DocTemplates()[0]->Documents().empty());
  // A refused document was granted no unit. If its clean-up released one all the same, another
  // holder's unit would become free here.
  for (int u = 0; u < 100; ++u) EXPECT_TRUE(app->m_pUnitPool->InUse(u)) << "no unit given back that was not taken";
  app->m_pUnitPool->Clear();
  // The same font opens once units are free, so the refusal came from the pool and not from the
  // file.
  EXPECT_NE(Open(path), nullptr);
}

// ------------------------------------------------------------------ Save Font As

TEST_F(QuintraDocument, SaveFontAsToANewNameWritesEveryCharacterAndTheHeader) {
  // Values that differ from one another, so that a word written to the wrong place shows up in the
  // comparison.
  const be_fonts::HeaderWords words = {{QKFontHeader::kCapHeight, 700}, {QKFontHeader::kXHeight, 480},
                                       {QKFontHeader::kDistance, 250}, {QKFontHeader::kAngle, 120},
                                       {QKFontHeader::kCharWidth, 555}};
  const std::string path = Font("font.be", {65, 66, 300, 4000}, 1000, words);
  const be_fonts::Font before = be_fonts::Read(path);
  const std::string bytes = Bytes(path);
  TestDoc doc;
  HintView view;
  // Attached before the open, so the view is on the list when the save sends its updates.
  doc.AddView(&view);
  ASSERT_TRUE(doc.OnOpenDocument(path.c_str()));
  const std::string target = dir / "copy.be";
  EXPECT_TRUE(doc.SaveFontAs(target));
  EXPECT_TRUE(ui.shown.empty());
  const be_fonts::Font after = be_fonts::Read(target);
  ASSERT_EQ(after.status, 0);
  EXPECT_EQ(after.numbers, before.numbers);
  for (int n : before.numbers) EXPECT_EQ(after.chars.at(n), before.chars.at(n)) << n;
  // Runs over the whole range of header words between the two, including those the test did not
  // set.
  for (int w = QKFontHeader::kCapHeight; w <= QKFontHeader::kCharWidth; ++w)
    EXPECT_EQ(after.header.Word(w), before.header.Word(w)) << w;
  EXPECT_EQ(Bytes(path), bytes) << "the old font is not written";
  // Exactly the two fonts: a working copy left behind would appear as a third name.
  EXPECT_EQ(Files(dir.path()), (std::vector<std::string>{"copy.be", "font.be"}));
  // The document is the target's now, and its views follow the new index.
  EXPECT_EQ(doc.GetPathName().str(), target);
  EXPECT_EQ(std::string(doc.m_file.m_szFileName), target);
  // The document changes its file but keeps its unit.
  EXPECT_EQ(doc.m_nUnit, 99);
  EXPECT_EQ(doc.Numbers(), before.numbers);
  ASSERT_FALSE(view.hints.empty());
  EXPECT_EQ(view.hints.back(), editorkit::kHintIndexChanged);
  // view is declared after doc and so destroyed first; it leaves the document's list while both
  // still exist.
  doc.RemoveView(&view);
}

TEST_F(QuintraDocument, SaveFontAsOntoItselfGoesThroughTheReorganizationFile) {
  const std::string path = Font("font.be", {65, 66, 67});
  const be_fonts::Font before = be_fonts::Read(path);
  TestDoc doc;
  // Makes ReplaceFile list the folder at the moment of the rename.
  doc.folder = dir.path();
  ASSERT_TRUE(doc.OnOpenDocument(path.c_str()));
  EXPECT_TRUE(doc.SaveFontAs(path));
  EXPECT_TRUE(ui.shown.empty());
  // The copy is written beside the font under its base name, font.be becoming font.eo, and then
  // renamed over it.
  ASSERT_EQ(doc.renamed, (std::vector<std::string>{dir / "font.eo"}));
  // Both files are there at the rename, so a failure at this point still leaves the font whole.
  EXPECT_EQ(doc.seenFiles, (std::vector<std::string>{"font.be", "font.eo"})) << "the font is not deleted first";
  EXPECT_EQ(Files(dir.path()), (std::vector<std::string>{"font.be"}));
  const be_fonts::Font after = be_fonts::Read(path);
  EXPECT_EQ(after.numbers, before.numbers);
  for (int n : before.numbers) EXPECT_EQ(after.chars.at(n), before.chars.at(n)) << n;
  EXPECT_EQ(doc.GetPathName().str(), path);
  EXPECT_EQ(doc.m_nChars, 3);
}

TEST_F(QuintraDocument, AFailedRenameOntoItselfLosesNothing) {
  const std::string path = Font("font.be", {65, 66});
  const std::string bytes = Bytes(path);
  TestDoc doc;
  // The copy is written as usual; just its move into place is refused.
  doc.failRename = true;
  ASSERT_TRUE(doc.OnOpenDocument(path.c_str()));
  EXPECT_FALSE(doc.SaveFontAs(path));
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0].text, " Error : Could not rename reorganization file : " + (dir / "font.eo") + "\r\n");
  EXPECT_EQ(Bytes(path), bytes);
  // After the failure the copy font.eo is removed as well.
  EXPECT_EQ(Files(dir.path()), (std::vector<std::string>{"font.be"}));
  EXPECT_EQ(std::string(doc.m_file.m_szFileName), path);
  EXPECT_EQ(doc.Numbers(), (std::vector<int>{65, 66})) << "the document is open on its font again";
  QKCharData g;
  // An actual read from the file: the numbers alone could come from an index kept in memory.
  EXPECT_EQ(doc.ReadCharacterStatus(66, g), 0);
}

TEST_F(QuintraDocument, SaveFontAsIntoAnotherFontKeepsItsOtherCharacters) {
  const std::string path = Font("font.be", {65, 66});
  const std::string other = Font("other.be", {66, 70, 71}, 1000);
  // Character 66 of the other font differs from the open font's.
  {
    // Writes other.be again with the outline of shape 5 stored under number 66, so the two fonts
    // disagree about a character they share.
    std::map<int, be_fonts::Char> odd = {{66, be_fonts::Shape(5)}, {70, be_fonts::Shape(70)}, {71, be_fonts::Shape(71)}};
    ASSERT_TRUE(be_fonts::Make(other, odd, {{QKFontHeader::kBodySize, 1000}}));
  }
  const be_fonts::Font mine = be_fonts::Read(path), theirs = be_fonts::Read(other);
  // Without this difference the check on 66 after the save would pass whichever font's character
  // had been kept.
  ASSERT_NE(mine.chars.at(66), theirs.chars.at(66));
  TestDoc doc;
  HintView view;
  doc.AddView(&view);
  ASSERT_TRUE(doc.OnOpenDocument(path.c_str()));
  EXPECT_TRUE(doc.SaveFontAs(other));
  EXPECT_TRUE(ui.shown.empty());
  const be_fonts::Font after = be_fonts::Read(other);
  // Compared as sets, since the order of the merged index is not the point here; the document's
  // own order is checked against the file's further down.
  EXPECT_EQ(std::set<int>(after.numbers.begin(), after.numbers.end()), (std::set<int>{65, 66, 70, 71}));
  EXPECT_EQ(after.chars.at(65), mine.chars.at(65));
  EXPECT_EQ(after.chars.at(66), mine.chars.at(66)) << "the open font's character replaces the target's";
  EXPECT_EQ(after.chars.at(70), theirs.chars.at(70));
  EXPECT_EQ(after.chars.at(71), theirs.chars.at(71));
  // The document's index is the target's: the cells follow it.
  EXPECT_EQ(doc.m_nChars, 4);
  EXPECT_EQ(doc.Numbers(), after.numbers);
  EXPECT_EQ(doc.HasCharacter(70), 1);
  EXPECT_EQ(view.hints.back(), editorkit::kHintIndexChanged);
  EXPECT_EQ(Files(dir.path()), (std::vector<std::string>{"font.be", "other.be"}));
  doc.RemoveView(&view);
}

TEST_F(QuintraDocument, AFontOfNoCharactersSavesItsHeaderValues) {
  // With no characters to copy, the header values have to reach the new file by themselves.
  const be_fonts::HeaderWords words = {{QKFontHeader::kCapHeight, 710}, {QKFontHeader::kXHeight, 470},
                                       {QKFontHeader::kStem, 90}, {QKFontHeader::kOpticalRange, 3}};
  const std::string path = Font("empty.be", {}, 2000, words);
  TestDoc doc;
  ASSERT_TRUE(doc.OnOpenDocument(path.c_str()));
  EXPECT_EQ(doc.m_nChars, 0);
  EXPECT_TRUE(doc.Numbers().empty());
  const std::string target = dir / "saved.be";
  EXPECT_TRUE(doc.SaveFontAs(target));
  const be_fonts::Font after = be_fonts::Read(target);
  ASSERT_EQ(after.status, 0);
  EXPECT_TRUE(after.numbers.empty());
  // The body size is checked apart, as it came from Font's argument and is not in words.
  EXPECT_EQ(after.header.Word(QKFontHeader::kBodySize), 2000);
  for (const auto& [w, v] : words) EXPECT_EQ(after.header.Word(w), v) << w;
}

TEST_F(QuintraDocument, SaveFontAsOntoAReadOnlyFileOrIntoAMissingFolderWritesNothing) {
  const std::string path = Font("font.be", {65});
  const std::string locked = Font("locked.be", {90});
  const std::string lockedBytes = Bytes(locked);
  ::chmod(locked.c_str(), 0444);
  TestDoc doc;
  ASSERT_TRUE(doc.OnOpenDocument(path.c_str()));
  // One target exists but may not be written, the other's folder does not exist. Both end with the
  // same message.
  for (const std::string& target : {locked, dir / "missing/font.be"}) {
    ui.shown.clear();
    EXPECT_FALSE(doc.SaveFontAs(target)) << target;
    ASSERT_EQ(ui.shown.size(), 1u) << target;
    EXPECT_EQ(ui.shown[0].text, "Error opening output file !");
    EXPECT_EQ(std::string(doc.m_file.m_szFileName), path) << "the document keeps its file";
    EXPECT_EQ(doc.Numbers(), (std::vector<int>{65}));
  }
  EXPECT_EQ(Bytes(locked), lockedBytes);
  // Neither attempt leaves a copy behind or creates the missing folder.
  EXPECT_EQ(Files(dir.path()), (std::vector<std::string>{"font.be", "locked.be"}));
  ::chmod(locked.c_str(), 0644);
}

// A write that fails half way (a full disk): the save ends with the library's status,
// the copy goes, the target and the document are as they were.
TEST_F(QuintraDocument, AFailedWriteOfTheSaveIsReportedAndChangesNothing) {
  const std::string path = Font("font.be", {65, 66, 67, 68});
  const std::string other = Font("other.be", {70});
  const std::string otherBytes = Bytes(other), bytes = Bytes(path);
  TestDoc doc;
  ASSERT_TRUE(doc.OnOpenDocument(path.c_str()));
  // The three kinds of target: another font, the document's own font and a new name. new.be must
  // not remain, which the listing of the folder shows.
  for (const std::string& target : {other, path, dir / "new.be"}) {
    ui.shown.clear();
    // Set after the document was opened and cleared right after the save, so just the save meets
    // the failing writes.
    record_file::fail_writes_after(1);
    EXPECT_FALSE(doc.SaveFontAs(target)) << target;
    record_file::fail_writes_after(-1);
    ASSERT_EQ(ui.shown.size(), 1u) << target;
    EXPECT_NE(ui.shown[0].text.find("The font was not saved."), std::string::npos) << ui.shown[0].text;
    EXPECT_NE(ui.shown[0].text.find("status"), std::string::npos) << ui.shown[0].text;
    EXPECT_EQ(Bytes(other), otherBytes);
    EXPECT_EQ(Bytes(path), bytes);
    EXPECT_EQ(Files(dir.path()), (std::vector<std::string>{"font.be", "other.be"})) << target;
    EXPECT_EQ(std::string(doc.m_file.m_szFileName), path);
    // The same document goes through all three failures, so each round also starts from what the
    // one before it left.
    EXPECT_EQ(doc.Numbers(), (std::vector<int>{65, 66, 67, 68}));
  }
  // The document still reads and saves.
  EXPECT_TRUE(doc.SaveFontAs(dir / "new.be"));
  // After three failed saves a normal one to the same name succeeds with the full set of
  // characters.
  EXPECT_EQ(be_fonts::Read(dir / "new.be").numbers, (std::vector<int>{65, 66, 67, 68}));
}

TEST_F(QuintraDocument, OntoItselfWithAnotherExtensionTheFontIsNeverWrittenWhileRead) {
  // Another extension than .be, to show that the working copy gets a name of its own in this case
  // too.
  const std::string path = Font("font.dat", {65, 66});
  const be_fonts::Font before = be_fonts::Read(path);
  TestDoc doc;
  doc.folder = dir.path();
  ASSERT_TRUE(doc.OnOpenDocument(path.c_str()));
  EXPECT_TRUE(doc.SaveFontAs(path));
  ASSERT_EQ(doc.renamed.size(), 1u);
  // If the copy had the font's own name, the save would overwrite the file it is still reading
  // from.
  EXPECT_NE(doc.renamed[0], path);
  EXPECT_EQ(Files(dir.path()), (std::vector<std::string>{"font.dat"}));
  const be_fonts::Font after = be_fonts::Read(path);
  for (int n : before.numbers) EXPECT_EQ(after.chars.at(n), before.chars.at(n)) << n;
}

// The command of the font window: the save dialog's name, extension and filters, then
// the save; a cancel does nothing.
TEST_F(QuintraDocument, TheSaveFontAsCommandAsksWithTheBEFilters) {
  const std::string path = Font("font.be", {65});
  CQuintraDoc* doc = Open(path);
  ASSERT_NE(doc, nullptr);
  // Given without an extension; the file is then expected under named.be, by way of the dialog's
  // default extension.
  const std::string target = dir / "named";
  // The answers are used in order: a chosen path for the first command, then an empty one, which
  // stands for Cancel.
  ui.fileAnswers.push_back(FileDialogAnswer{{target}, 1});
  ui.fileAnswers.push_back(std::nullopt);
  EXPECT_TRUE(doc->OnCmdMsg(quintra::ID_FILE_SAVE_FONT_AS, 0));
  ASSERT_EQ(ui.fileRequests.size(), 1u);
  // This refers to an element of ui.fileRequests and is used just before the second command adds
  // another request.
  const FileDialogRequest& r = ui.fileRequests[0];
  EXPECT_FALSE(r.open);
  EXPECT_EQ(r.defExt, "be");
  EXPECT_EQ(r.fileName, "font.be");
  EXPECT_TRUE(r.flags & OFN_OVERWRITEPROMPT);
  ASSERT_EQ(r.filters.size(), 2u);
  EXPECT_EQ(r.filters[0].first, "Korrin Bezier Format (*.be)");
  EXPECT_EQ(r.filters[1].first, "All files (*.*)");
  EXPECT_EQ(be_fonts::Read(target + ".be").numbers, (std::vector<int>{65}));
  EXPECT_EQ(doc->GetPathName().str(), target + ".be");
  // Cancelled: nothing happens.
  EXPECT_TRUE(doc->OnCmdMsg(quintra::ID_FILE_SAVE_CHARACTER_AS, 0));
  // The second command also asked for a name, so the unchanged path below is the result of the
  // cancel and not of a command that did nothing.
  EXPECT_EQ(ui.fileRequests.size(), 2u);
  EXPECT_EQ(doc->GetPathName().str(), target + ".be");
  EXPECT_TRUE(ui.shown.empty());
}

}  // namespace

namespace {

// After Save Font As into another font the font window's cells are those of the font
// now open: one per character of its index, in index order.
TEST_F(QuintraDocument, TheFontWindowsCellsFollowTheIndexAfterSaveFontAs) {
  const std::string path = Font("font.be", {65, 66});
  const std::string other = Font("other.be", {60, 66, 70, 71});
  CQuintraDoc* doc = Open(path);
  ASSERT_NE(doc, nullptr);
  ASSERT_FALSE(doc->Views().empty());
  auto* view = dynamic_cast<CQuintraView*>(doc->Views()[0]);
  ASSERT_NE(view, nullptr);
  // One cell for each character of the font as opened, 65 and 66.
  EXPECT_EQ(view->CellCount(), 2);
  EXPECT_TRUE(doc->SaveFontAs(other));
  // Characters 65 and 66 joined with 60, 66, 70 and 71 make five. The view has to rebuild its
  // cells, as both their count and their numbers have changed.
  EXPECT_EQ(view->CellCount(), 5);
  EXPECT_EQ(view->CellNumbers(), doc->Numbers());
  for (int i = 0; i < 5; ++i) {
    ASSERT_NE(view->Cell(i), nullptr) << i;
    // The cell holds its position in the index, not the character's number.
    EXPECT_EQ(view->Cell(i)->m_nCharIndex, i);
  }
  EXPECT_EQ(std::set<int>(doc->Numbers().begin(), doc->Numbers().end()), (std::set<int>{60, 65, 66, 70, 71}));
  EXPECT_TRUE(ui.shown.empty());
}

}  // namespace

namespace {

// Kerbol's steps with one of them giving a status for character 66: the read, the
// write of the copy, or the flush of the copy.
int g_failingStep = 0;
// Given back by the failing step. Both settings are globals because the library takes plain
// functions, which cannot carry a test's locals.
int g_failStatus = 0;
// For character 66 the real read is not called at all, so the glyph is not filled; other numbers
// pass straight through.
int ReadFailing(KorrinFileAccessParam* a, int n, QKCharData* g) {
  return g_failingStep == 1 && n == 66 ? g_failStatus : Kerbol_GetCharKXYStatus(a, n, g);
}
// Shares step 2 with SaveFailing, so the test does not depend on which of the two calls the save
// uses for its copy.
int WriteFailing(KorrinFileAccessParam* a, int n, QKCharData* g) {
  return g_failingStep == 2 && n == 66 ? g_failStatus : Kerbol_WriteCharKXYStatus(a, n, g);
}
int SaveFailing(KorrinFileAccessParam* a, int n, QKCharData* g) {
  return g_failingStep == 2 && n == 66 ? g_failStatus : Kerbol_SaveCharKXYStatus(a, n, g);
}
// The real flush runs first and just its status is replaced, and that for unit 30 alone, one of
// the fixed units that no document gets. Flushes on a document's own unit keep their true status.
int FlushFailing(KorrinFileAccessParam* a) {
  const int status = Kerbol_SaveFontStatus(a);
  return g_failingStep == 3 && a->m_nUnit == 30 ? g_failStatus : status;
}
const editorkit::RecordFontLibrary& FailingKerbol() {
  // Built once and kept, so the reference handed to each FailingDoc stays valid. The functions go
  // in by position, with the save before the write, so the two must not be swapped.
  static const editorkit::RecordFontLibrary library(
      "BE", KorrinFileAccessParam::kRecordFileBE,
      {Kerbol_OpenFont, Kerbol_OpenExistingFont, Kerbol_GetRecIndex, ReadFailing, SaveFailing, WriteFailing,
       Kerbol_DeleteCharStatus, FlushFailing, Kerbol_CloseFont});
  return library;
}
class FailingDoc : public editorkit::CFontDocument {
 public:
  // Uses the application's unit pool, so the application must exist by now. As with TestDoc, the
  // object is a local and must not delete itself.
  FailingDoc() : CFontDocument(FailingKerbol(), *QuintraApp()->m_pUnitPool) { m_bAutoDelete = FALSE; }

 protected:
  void MakeEmptyCharacter(QKCharData& glyph, int number, int size) override {
    editorkit::MakeEmptyGlyph(glyph, number, size);
  }
};

// A status of any step (a record that cannot be read, a character the copy cannot take
// as the full buffer's 17, a flush that fails) is reported: the target, the folder and
// the document stay as they were.
TEST_F(QuintraDocument, EveryStatusOfTheSaveIsReadAndLeavesEverythingAsItWas) {
  const std::string path = Font("font.be", {65, 66, 67});
  const std::string other = Font("other.be", {70});
  const std::string bytes = Bytes(path), otherBytes = Bytes(other);
  struct Case {
    int step, status;
    const char* says;
  };
  const Case cases[] = {{1, 3, "Character 66 cannot be read from "},
                        {2, 17, "Character 66 cannot be written to "},
                        {3, 4, " cannot be written (status 4: write error)."}};
  // Three failing steps against three kinds of target make nine saves, each with a document of its
  // own.
  for (const Case& c : cases) {
    for (const std::string& target : {other, path, dir / "new.be"}) {
      FailingDoc doc;
      ASSERT_TRUE(doc.OnOpenDocument(path.c_str()));
      // Set after the open, so that opening the font meets no failure.
      g_failingStep = c.step;
      g_failStatus = c.status;
      ui.shown.clear();
      EXPECT_FALSE(doc.SaveFontAs(target)) << c.step << " " << target;
      // Switched off before the checks, so that nothing after the save runs into the failing step.
      g_failingStep = 0;
      ASSERT_EQ(ui.shown.size(), 1u);
      const std::string& text = ui.shown[0].text;
      EXPECT_NE(text.find(c.says), std::string::npos) << text;
      // The number itself must reach the message, for example "(status 17", and not just a general
      // text.
      EXPECT_NE(text.find("(status " + std::to_string(c.status)), std::string::npos) << text;
      EXPECT_EQ(Bytes(path), bytes);
      EXPECT_EQ(Bytes(other), otherBytes);
      // One comparison covers two results: no working copy remains, and new.be was not created.
      EXPECT_EQ(Files(dir.path()), (std::vector<std::string>{"font.be", "other.be"})) << c.step << " " << target;
      EXPECT_EQ(std::string(doc.m_file.m_szFileName), path);
      EXPECT_EQ(doc.Numbers(), (std::vector<int>{65, 66, 67}));
    }
  }
}

}  // namespace
