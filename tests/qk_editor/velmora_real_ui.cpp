// The shipped program with the desktop's own dialogs (the Qt UI services) on the
// offscreen platform: every message box and file dialog really appears; a driver in the
// event loop records each one and answers it as a user would (keys, buttons, a file
// name typed in).
#include <gtest/gtest.h>

#include <algorithm>

#include <QApplication>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <fstream>

#include "velmora_char_editor.h"
#include "dynamic_library.h"
#include "real_ui_driver.h"
#include "velmora_fixture.h"

namespace {
using namespace velmora_test;
using namespace real_ui;

// Runs the program through its shipped start while a scripted driver answers the real Qt windows,
// then checks what was shown and what is on disk. A test first makes its font files, queues steps
// with Then and answers with Answer_, and calls RunShipped, inside which the steps run. An answer
// is queued before the command that opens its window, since the command comes back after the
// window has closed. The last step closes the main window, which lets RunShipped return. What the
// steps left in captured variables and in the driver's list of seen windows is judged after that.
std::vector<char> Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Gives the tests a configuration folder with a raster table and a way to run the program from
// start to end. The program is built inside RunShipped, so steps look up the main window through
// Main() at the time they run.
struct RealUiTest : VelmoraTest {
  void SetUp() override {
    VelmoraTest::SetUp();
    platform::EnsureGuiApplication();  // the driver's timer needs the application
    // The raster table the program reads at start (no message about a missing one).
    const std::string korrin = config + "/Korrin/";
    // The folder must exist before the stream is opened, because std::ofstream makes files but not
    // folders.
    std::filesystem::create_directories(korrin);
    std::ofstream raster(korrin + "Raster.Tab", std::ios::binary);
    // 2 + 12 * 256 gives 3074 zero bytes. The stream closes at the end of SetUp, so the table is
    // complete on disk before a test starts the program.
    const std::vector<char> table(2 + 12 * 256, 0);
    raster.write(table.data(), static_cast<std::streamsize>(table.size()));
  }
  // The shipped start-up path with the given arguments, the driver running its script.
  int RunShipped(std::vector<std::string> args, Driver& driver) {
    // The pointers refer to the strings in args, which is a copy owned by this call. It stays
    // alive and is not resized until RunProgram has returned, so the pointers hold for the whole
    // run.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    // The script starts once the program's start-up is through (settings read).
    driver.ready = [] { return Main() && VelmoraApp()->m_bSettingsRead; };
    // Must come before RunProgram, which does not return until the program ends. The condition in
    // ready then holds the script back until the main window exists and the settings are read.
    driver.Start();
    return velmora::RunProgram(static_cast<int>(argv.size()), argv.data());
  }
  // Gives null before the application exists, while it has no main window, and when that window is
  // of another type.
  static CMainFrame* Main() { return VelmoraApp() ? dynamic_cast<CMainFrame*>(VelmoraApp()->m_pMainWnd) : nullptr; }
  // Closes the way a user does, so a changed document can still ask its question; the step that
  // quits must queue an answer for that. Without a main window it does nothing.
  static void Quit() {
    if (CMainFrame* m = Main()) m->OnClose();
  }
};

// The windows are counted at the end: two overwrite questions from the two keys, three file
// dialogs, and two other dialogs for each of the three uses of File>New.
TEST_F(RealUiTest, ShippedStartShowsItsMessagesAndDialogsAndTheOverwriteQuestionKeepsTheCharacter) {
  const std::string font = dir / "real.qk", copy = dir / "copy.qk", fresh = dir / "fresh";
  ASSERT_TRUE(velmora_fonts::MakeFont(font, 0, 40, 33));
  // Both the bytes and the decoded glyphs are read before the program starts, so the later
  // comparisons do not depend on anything the program did.
  const std::vector<char> original = Bytes(font);
  const auto glyphs = ReadFont(font, 0);
  Driver d;
  // Set by the File>Open step and afterwards compared with null but not followed, as the window it
  // points to belongs to a program that has ended by then.
  CVelmoraView* view = nullptr;
  bool sawMissing = false;
  // A font that is not there: its message appears, the program goes on.
  d.Answer_(PressKey(Qt::Key_Return));
  d.Then([&] {
    // A failed ASSERT_ inside a step leaves just this lambda, not the test. That is why results
    // are also carried out in variables and checked after the run.
    ASSERT_NE(Main(), nullptr);
    EXPECT_TRUE(Main()->IsWindowVisible());
    sawMissing = d.seen.size() >= 1 && d.seen[0].text == "/nonexistent/font.qk was not found.";
  });
  // File>Open in the desktop's file dialog.
  d.Then([&] {
    d.Answer_(ChooseFile(font));
    Main()->ExecuteCommand(ID_FILE_OPEN);
    view = dynamic_cast<CVelmoraView*>(Main()->GetActiveView());
  });
  // File>New, New Character 65 (taken): the question appears; Enter and Escape keep "A".
  for (int key : {Qt::Key_Return, Qt::Key_Escape}) {
    // The key is captured by value because the loop variable is gone when the step runs.
    d.Then([&, key] {
      // Row 1 of the first dialog chooses New Character and row 0 New Font. The answers are queued
      // in the order in which the windows appear.
      d.Answer_(ChooseRow(1));
      d.Answer_(Type("65"));
      d.Answer_(PressKey(key));
      Main()->ExecuteCommand(ID_FILE_NEW);
    });
  }
  // Save As in the desktop's file dialog.
  d.Then([&] {
    // Saved after both refused overwrites, so the comparison of the copy with the first glyphs
    // also shows that the open document kept character 65.
    d.Answer_(ChooseFile(copy));
    Main()->ExecuteCommand(ID_FILE_SAVE_AS);
  });
  // File>New, New Font under a name without extension, first character 66.
  d.Then([&] {
    d.Answer_(ChooseRow(0));
    // The name is typed without an extension; the check at the end reads fresh.qk, so the program
    // has to add it.
    d.Answer_(ChooseFile(fresh));
    d.Answer_(Type("66"));
    Main()->ExecuteCommand(ID_FILE_NEW);
  });
  d.Then([&] { Quit(); });
  const int code = RunShipped({"Velmora", "/nonexistent/font.qk"}, d);
  EXPECT_EQ(code, 0);
  EXPECT_FALSE(d.unexpected) << "a window appeared that the script did not expect";
  EXPECT_TRUE(sawMissing) << "the first message is the missing font's";
  ASSERT_NE(view, nullptr) << "File>Open opened the font";
  std::vector<std::string> messages, files, dialogs;
  // Sorts the seen windows by kind; whatever is neither a message nor a file dialog counts as a
  // plain dialog.
  for (const Seen& s : d.seen) (s.kind == "message" ? messages : s.kind == "file" ? files : dialogs).push_back(s.text);
  EXPECT_EQ(std::count(messages.begin(), messages.end(), "Character exists already - Overwrite ?"), 2);
  EXPECT_EQ(files.size(), 3u) << "Open, Save As and New Font each showed the file dialog";
  EXPECT_GE(dialogs.size(), 6u) << "New File or Character and the character number, three times";
  // Compares the whole file, so a rewrite that kept the glyphs but changed other bytes would fail
  // too.
  EXPECT_EQ(Bytes(font), original) << "neither Enter nor Escape overwrote \"A\"";
  EXPECT_EQ(ReadFont(copy, 0), glyphs) << "Save As wrote the whole font";
  EXPECT_EQ(ReadFont(fresh + ".qk", 0).count(66), 1u) << "New Font made fresh.qk with character 66";
}

// The counterpart of the refusals above. The script contains no save command, so the replacement
// has to be in the file by the time the program has ended.
TEST_F(RealUiTest, AnsweringYesToTheOverwriteReplacesTheCharacter) {
  const std::string font = dir / "yes.qk";
  ASSERT_TRUE(velmora_fonts::MakeFont(font, 0, 40, 33));
  // Character 65 must have an outline to begin with, or finding it empty at the end would prove
  // nothing.
  ASSERT_FALSE(ReadFont(font, 0).at(65).k.empty());
  Driver d;
  d.Then([&] {
    d.Answer_(ChooseRow(1));
    d.Answer_(Type("65"));
    d.Answer_(Click(QMessageBox::Yes));
    Main()->ExecuteCommand(ID_FILE_NEW);
  });
  d.Then([&] { Quit(); });
  EXPECT_EQ(RunShipped({"Velmora", font}, d), 0);
  EXPECT_TRUE(ReadFont(font, 0).at(65).k.empty()) << "Yes replaced \"A\" by the empty character";
}

}  // namespace

// ------------------------------------------------------------------ bad files

namespace {
// Replaces whatever the file held; an empty vector leaves a file of zero bytes.
void WriteFile(const std::string& path, const std::vector<char>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}
// The bytes depend on the seed alone, so a failure repeats on the next run. The unsigned
// arithmetic wraps without harm, and each byte comes from bits 16 to 23 of the state: seed 1
// becomes 0x41C67EA6 and gives 0xC6 first.
std::vector<char> Random(std::size_t n, unsigned seed) {
  std::vector<char> b(n);
  for (char& c : b) c = static_cast<char>((seed = seed * 1103515245u + 12345u) >> 16);
  return b;
}
// Counts in 16-bit words, low byte first, so word i lies at bytes 2i and 2i + 1, which must exist.
// The casts to unsigned char keep a byte above 0x7F from spreading its sign: FF 00 reads as 255,
// FF FF as -1.
std::int16_t Word(const std::vector<char>& b, std::size_t i) {
  return static_cast<std::int16_t>(static_cast<unsigned char>(b[2 * i]) | (static_cast<unsigned char>(b[2 * i + 1]) << 8));
}
// The reverse of Word: it keeps the low 16 bits of v and writes the low byte first, so 54 becomes
// 36 00 in hex.
void SetWord(std::vector<char>& b, std::size_t i, int v) {
  b[2 * i] = static_cast<char>(v & 0xFF);
  b[2 * i + 1] = static_cast<char>((v >> 8) & 0xFF);
}
// The word index of the first character-index entry (number, record, word) of a QK font.
std::size_t FirstEntry(const std::vector<char>& b) {
  // Word 56 holds the distance to the hierarchy, whose own first word holds the distance to the
  // character index. With 14 and 20 in them, the hierarchy would start at word 70, the index at 90
  // and its first entry, after three leading words, at 93.
  const std::size_t hierarchy = 56 + static_cast<std::size_t>(Word(b, 56));
  const std::size_t index = hierarchy + static_cast<std::size_t>(Word(b, hierarchy));
  return index + 3;
}

// One way to spoil a file. The maker receives the path to create and three good fonts to start
// from, and may create nothing at all, as for the missing file.
struct BadFile {
  const char* name;
  std::function<void(const std::string& path, const std::string& good, const std::string& goodQi,
                     const std::string& big)> make;
  const char* cause;  // a part of the message that names the cause
};
}  // namespace

// The files are all made before the program starts. Each is then opened in a step of its own, and
// the messages are matched to the files by their place in the driver's list.
TEST_F(RealUiTest, BadFilesEachSayWhatIsWrongAndStayAsTheyWere) {
  const std::string good = dir / "good.qk", goodQi = dir / "good.qi", big = dir / "big.qk";
  ASSERT_TRUE(velmora_fonts::MakeFont(good, 0, 40, 33));
  ASSERT_TRUE(velmora_fonts::MakeFont(goodQi, 1, 20, 33));
  ASSERT_TRUE(velmora_fonts::MakeFont(big, 0, 1200, 1));
  // The part is a fraction of the source's size, and the new size is rounded down. A cut at a
  // fixed length is turned into such a fraction first.
  auto copyCut = [](const std::string& from, const std::string& to, double part) {
    std::vector<char> b = Bytes(from);
    b.resize(static_cast<std::size_t>(b.size() * part));
    WriteFile(to, b);
  };
  const std::vector<BadFile> files = {
      {"empty.qk", [](auto& p, auto&, auto&, auto&) { WriteFile(p, {}); }, "is empty"},
      {"short-random.qk", [](auto& p, auto&, auto&, auto&) { WriteFile(p, Random(100, 1)); }, "shorter than a font header"},
      {"random.qk", [](auto& p, auto&, auto&, auto&) { WriteFile(p, Random(10000, 2)); }, "no font header"},
      {"zeros.qk", [](auto& p, auto&, auto&, auto&) { WriteFile(p, std::vector<char>(8192, 0)); }, "no font header"},
      {"text.qk", [](auto& p, auto&, auto&, auto&) {
         // Long enough to get past the length check, so the content is what gets refused.
         std::string t(5000, 'x');
         WriteFile(p, std::vector<char>(t.begin(), t.end()));
       }, "no font header"},
      {"cut-header.qk", [&](auto& p, auto& g, auto&, auto&) { copyCut(g, p, 0.0 + 2000.0 / Bytes(g).size()); },
       "shorter than a font header"},
      {"cut-index.qk", [&](auto& p, auto&, auto&, auto& b) {
         // An index entry takes three words, or 6 bytes, so 1200 characters need 7200 bytes of
         // index. A file of 5000 bytes must therefore end before its index does.
         std::vector<char> bytes = Bytes(b);
         bytes.resize(5000);
         WriteFile(p, bytes);
       }, "inside its character index"},
      {"cut-record.qk", [&](auto& p, auto& g, auto&, auto&) { copyCut(g, p, 0.7); }, "is cut short: its characters"},
      {"magic.qk", [](auto& p, auto& g, auto&, auto&) {
         std::vector<char> b = Bytes(g);
         // Changes a single word and leaves the rest of the font good, so this word alone makes
         // the header unrecognised.
         SetWord(b, 1, 54);
         WriteFile(p, b);
       }, "no font header"},
      {"kind.qk", [](auto& p, auto& g, auto&, auto&) {
         std::vector<char> b = Bytes(g);
         // Word 49 is bytes 98 and 99, the two letters of the kind. They are set as bytes to keep
         // them in reading order.
         b[2 * 49] = 'B', b[2 * 49 + 1] = 'E';
         WriteFile(p, b);
       }, "of kind \"BE\", not a QK font"},
      {"header-length.qk", [](auto& p, auto& g, auto&, auto&) {
         std::vector<char> b = Bytes(g);
         // 0x7FFF, or 32767, is the largest value a signed word can hold.
         SetWord(b, 0, 0x7FFF);
         WriteFile(p, b);
       }, "damaged"},
      {"entry.qk", [](auto& p, auto& g, auto&, auto&) {
         std::vector<char> b = Bytes(g);
         // The second word of an entry is its record. Records count from 1, so 0 points nowhere.
         SetWord(b, FirstEntry(b) + 1, 0);
         WriteFile(p, b);
       }, "damaged character index (the entry of character 33)"},
      {"record.qk", [](auto& p, auto& g, auto&, auto&) {
         std::vector<char> b = Bytes(g);
         const std::size_t e = FirstEntry(b);
         // Records count from 1 and are 2048 words long, while the word within a record counts
         // from 0. Record 3, word 10 is word (3 - 1) * 2048 + 10 = 4106 of the file, at byte 8212.
         const std::size_t pos = (static_cast<std::size_t>(Word(b, e + 1)) - 1) * 2048 + static_cast<std::size_t>(Word(b, e + 2));
         // The index entry stays right, so the reader reaches the data and the mismatch is found
         // there.
         SetWord(b, pos, Word(b, pos) + 7);  // the length word of character 33's data
         WriteFile(p, b);
       }, "damaged data for character 33"},
      {"folder.qk", [](auto& p, auto&, auto&, auto&) { std::filesystem::create_directories(p); }, "is a folder"},
      {"missing.qk", [](auto&, auto&, auto&, auto&) {}, "was not found"},
      {"dangling.qk", [](auto& p, auto&, auto&, auto&) { std::filesystem::create_symlink("/nonexistent/x.qk", p); },
       "was not found"},
      {"nopermission.qk", [](auto& p, auto& g, auto&, auto&) {
         std::filesystem::copy_file(g, p);
         std::filesystem::permissions(p, std::filesystem::perms::none);
       }, "no permission to read"},
      {"empty.qi", [](auto& p, auto&, auto&, auto&) { WriteFile(p, {}); }, "is empty"},
      {"random.qi", [](auto& p, auto&, auto&, auto&) { WriteFile(p, Random(3000, 3)); }, "not a QI typeface"},
      {"cut.qi", [&](auto& p, auto&, auto& q, auto&) { copyCut(q, p, 0.5); }, "not a QI typeface"},
      {"cut-start.qi", [&](auto& p, auto&, auto& q, auto&) { copyCut(q, p, 0.02); }, "not a QI typeface"},
      {"qk-named.qi", [](auto& p, auto& g, auto&, auto&) { std::filesystem::copy_file(g, p); }, "not a QI typeface"},
      {"qi-named.qk", [](auto& p, auto&, auto& q, auto&) {
         // Longer than a QK font header, so that the header itself is what is wrong.
         std::vector<char> b = Bytes(q);
         if (b.size() < 8192) b.resize(8192, 0);
         WriteFile(p, b);
       }, "no font header"},
      {"folder.qi", [](auto& p, auto&, auto&, auto&) { std::filesystem::create_directories(p); }, "is a folder"},
  };
  std::map<std::string, std::vector<char>> before;
  for (const BadFile& f : files) {
    const std::string p = dir / f.name;
    f.make(p, good, goodQi, big);
    // Folders, the missing file and the dangling link have no bytes to compare; is_regular_file
    // follows the link and finds no target.
    if (std::filesystem::is_regular_file(p)) before[p] = Bytes(p);
  }
  // The read-only font: it opens (read-only), and nothing of it is written.
  const std::string readOnly = dir / "readonly.qk";
  std::filesystem::copy_file(good, readOnly);
  std::filesystem::permissions(readOnly, std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
  before[readOnly] = Bytes(readOnly);

  Driver d;
  std::vector<std::pair<std::string, size_t>> shownFor;  // file, messages seen before it
  CDocument* readOnlyDoc = nullptr;
  bool readOnlyAskedForName = false;
  for (const BadFile& f : files) {
    const std::string p = dir / f.name;
    // The path is copied into the step, as it ends with this turn of the loop.
    d.Then([&, p] {
      d.Answer_(PressKey(Qt::Key_Return));
      // Taken before the file is opened, so the number is also the index that the file's message
      // will get in the list of seen windows.
      shownFor.push_back({p, d.seen.size()});
      EXPECT_EQ(VelmoraApp()->OpenDocumentFile(p.c_str()), nullptr) << p;
    });
  }
  // Save on this font shows two windows, first a message and then the file dialog, and the two
  // answers follow that order.
  d.Then([&] {
    readOnlyDoc = VelmoraApp()->OpenDocumentFile(readOnly.c_str());
    ASSERT_NE(readOnlyDoc, nullptr) << "a read-only font can be viewed";
    // Save asks for another name (the file dialog, cancelled here).
    d.Answer_(PressKey(Qt::Key_Return));
    d.Answer_([&](QWidget* w) {
      // Records whether the second window really is a file dialog. Rejecting it gives Save no new
      // name, so nothing is written.
      readOnlyAskedForName = qobject_cast<QFileDialog*>(w) != nullptr;
      static_cast<QDialog*>(w)->reject();
    });
    Main()->ExecuteCommand(ID_FILE_SAVE);
  });
  d.Then([&] { Quit(); });
  EXPECT_EQ(RunShipped({"Velmora"}, d), 0);
  EXPECT_FALSE(d.unexpected);
  // The loop below pairs files and counts by index, which works only if every step ran.
  ASSERT_EQ(shownFor.size(), files.size());
  std::set<std::string> texts;
  for (size_t i = 0; i < files.size(); ++i) {
    const size_t at = shownFor[i].second;
    ASSERT_LT(at, d.seen.size()) << files[i].name << ": no message";
    const std::string& text = d.seen[at].text;
    EXPECT_EQ(d.seen[at].kind, "message");
    // The message must contain the full path as well as the cause, so a message about a different
    // file cannot pass.
    EXPECT_NE(text.find(shownFor[i].first), std::string::npos) << text;
    EXPECT_NE(text.find(files[i].cause), std::string::npos) << files[i].name << ": " << text;
    texts.insert(text);
  }
  // A set drops repeated texts, so equal sizes mean that no two files shared a message.
  EXPECT_EQ(texts.size(), files.size()) << "every file has its own message";
  EXPECT_TRUE(readOnlyAskedForName);
  std::filesystem::permissions(dir / "nopermission.qk", std::filesystem::perms::owner_all);
  for (const auto& [p, bytes] : before) EXPECT_EQ(Bytes(p), bytes) << p << " changed on disk";
}

namespace {
// What `epsimport` writes on stderr for the drawing: the lines the import reports.
std::string ImportToolReport(const std::string& eps) {
  // The order of the redirections matters: stderr goes to the pipe first, and then stdout alone is
  // thrown away. The other way round, both would be lost.
  const std::string command = std::string(KORRIN_BINARY_DIR "/epsimport/epsimport --qk '") + eps + "' 2>&1 >/dev/null";
  std::string out;
  // If the pipe cannot be opened the report stays empty, and the caller's search for the named
  // error fails.
  if (FILE* p = popen(command.c_str(), "r")) {
    char buffer[4096];
    std::size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
    pclose(p);
  }
  return out;
}
}  // namespace

// File>Import>EPS file of a character editor, from the shipped start, with the desktop's
// dialogs: a drawing that met PostScript errors (an undefined operator, a font that is not
// there, a Type 42 font) shows the lines `epsimport` reports for it, naming the errors,
// their operators and what was kept; a drawing of nothing but Type 42 text says so too and
// ends with the import error.
TEST_F(RealUiTest, EpsImportShowsTheLinesTheImportReports) {
  // Each drawing is imported in the program and later given to the command-line tool, and the two
  // reports must agree word for word.
  const std::string font = dir / "eps.qk";
  ASSERT_TRUE(velmora_fonts::MakeFont(font, 0, 40, 33));
  // A filled square of 144 by 72 units, from (10, 10) to (154, 82). It is painted before the
  // faulty part, so the import has something to keep when the error comes.
  const std::string square = "10 10 moveto 154 10 lineto 154 82 lineto 10 82 lineto closepath fill\n";
  const std::string type42 =
      "11 dict begin /FontType 42 def /FontMatrix [1 0 0 1 0 0] def /FontName /T42 def /PaintType 0 def "
      "/FontBBox [0 0 1 1] def /Encoding StandardEncoding def /CharStrings 1 dict dup /.notdef 0 put def "
      "/sfnts [<0001000000000000>] def FontName currentdict end definefont pop\n"
      "/T42 findfont 20 scalefont setfont 20 100 moveto (Hi) show\n";
  // The body follows a common EPS header, and named is a phrase the tool's report must contain.
  // With keptNothing set, the import shows one more message at its end.
  struct Case {
    std::string name, body, named;
    bool keptNothing;
  };
  const std::vector<Case> cases = {
      {"undefined.eps", square + "/DeviceRGB setcolourspace\n", "undefined in setcolourspace", false},
      {"nofont.eps", square + "/NoSuchFont findfont 20 scalefont setfont 20 100 moveto (Hi) show\n",
       "ioerror in findfont", false},
      {"type42.eps", square + type42, "Type 42", false},
      {"type42only.eps", type42, "Type 42", true},
  };
  for (const Case& c : cases)
    std::ofstream(dir / c.name) << "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 300 300\n" << c.body;
  platform::SetModuleFolder(KORRIN_BINARY_DIR "/share/tarsel");
  Driver d;
  CFrameWnd* editor = nullptr;
  ViewCharEditor* view = nullptr;
  std::vector<std::size_t> shownFrom;
  // Opens the character editor by a double click on the cell of character 65, which is scrolled
  // into view first so that its rectangle lies in the window. With characters 33 to 72 in
  // ascending order, its index is 32.
  d.Then([&] {
    ASSERT_NE(VelmoraApp()->OpenDocumentFile(font.c_str()), nullptr);
    auto* fontView = dynamic_cast<CVelmoraView*>(Main()->GetActiveView());
    ASSERT_NE(fontView, nullptr);
    const auto& n = fontView->GetDocument()->Numbers();
    const int index = static_cast<int>(std::find(n.begin(), n.end(), 65) - n.begin());
    fontView->EnsureVisible(index);
    fontView->OnLButtonDblClk(0, fontView->CellClientRect(index).CenterPoint());
    CCharCellWnd* cell = fontView->Cell(index);
    ASSERT_TRUE(cell && cell->m_pCharFrame);
    editor = cell->m_pCharFrame;
    view = cell->m_pCharFrame->m_pEditor;
  });
  auto no = [](QWidget* w) {
    if (QPushButton* b = Button(w, "No")) b->click();
  };
  for (const Case& c : cases) {
    const std::string path = dir / c.name;
    d.Then([&, path, kept = !c.keptNothing] {
      ASSERT_NE(editor, nullptr);
      // The answers follow the order of the windows: file dialog, report, scale question, then the
      // error if nothing was kept. A case thus adds three or four windows, and if the first starts
      // at n, the others start at n + 3, n + 6 and n + 9.
      d.Answer_(ChooseFile(path));
      d.Answer_(PressKey(Qt::Key_Return));  // what the drawing met
      d.Answer_(no);                        // not scaled to the em square
      if (!kept) d.Answer_(PressKey(Qt::Key_Return));  // nothing to merge
      shownFrom.push_back(d.seen.size());
      EXPECT_TRUE(editor->ExecuteCommand(ID_IMPORT_EPS));
    });
  }
  d.Then([&] {
    // The merged squares changed the character: closing asks, and they are not saved.
    d.Answer_([](QWidget* w) {
      if (QPushButton* b = Button(w, "Don't Save")) b->click();
    });
    Quit();
  });
  testing::internal::CaptureStdout();  // the interpreter's own error lines
  EXPECT_EQ(RunShipped({"Velmora"}, d), 0);
  // Ends the capture and drops its text; standard output stays redirected until this call.
  testing::internal::GetCapturedStdout();
  EXPECT_FALSE(d.unexpected) << "a window appeared that the script did not expect";
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(shownFrom.size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    const std::size_t at = shownFrom[i];
    // Guards the three reads below, as a missing window would leave the list too short.
    ASSERT_LT(at + 2, d.seen.size()) << c.name;
    EXPECT_EQ(d.seen[at].kind, "file") << c.name;
    const std::string report = ImportToolReport(dir / c.name);
    EXPECT_NE(report.find(c.named), std::string::npos) << c.name << ": " << report;
    // The report is compared whole, down to its last line break.
    EXPECT_EQ(d.seen[at + 1].text, "The EPS drawing was not imported whole:\n" + report) << c.name;
    EXPECT_EQ(d.seen[at + 2].text, "Scale imported data to Em square size? (Select No to keep original size)");
    if (c.keptNothing) {
      EXPECT_NE(report.find("kept 0 painted paths, 0 contours: the drawing gave no outline"), std::string::npos)
          << report;
      ASSERT_LT(at + 3, d.seen.size());
      // The two blanks before EPS belong to the text the program shows.
      EXPECT_EQ(d.seen[at + 3].text, "Error during  EPS Import");
    }
  }
  platform::SetModuleFolder(nullptr);
}
