// The Batch menu of the font administration window on small made fonts: the choice of
// characters, the remembered values, the run-file parser, the metrics reader and the
// header changes of Batch>Metrics, Data Management's dialog and run files.
#include <gtest/gtest.h>

#include <cstdio>

#include "corvex_contouring.h"
#include "corvex_transform.h"
#include "parameter_dialogs.h"
#include "record_file.h"
#include "velmora_batch_fixture.h"
#include "velmora_dialog_driver.h"

namespace {
using namespace velmora_test;

// ------------------------------------------------------------------ run files

struct RunFileCase {
  // The case's label goes to SCOPED_TRACE, so a failed check names the case it came from.
  const char* name;
  // Written in binary mode, so the CR and CR LF line ends in the cases reach the parser as they
  // stand.
  std::string text;
  int status;
  std::string message;  // "%s" stands for the run file's path
  // Finished runs in the list handed back. An error does not empty the list: with the font missing
  // in run #2, status is 1 while this count is 1.
  int runs;
};

// Each pass searches from the start of the string until no "%s" is left, so path itself must not
// contain "%s" or the loop would not end. A message without "%s" comes back unchanged.
std::string WithPath(std::string m, const std::string& path) {
  for (std::size_t at; (at = m.find("%s")) != std::string::npos;) m.replace(at, 2, path);
  return m;
}

// Each case goes through one write, parse and free cycle. Status, message and run count are
// checked together, because a failed parse can still hand back the runs finished before the error.
TEST(BatchRunFile, ParsesRunsAndReportsTheFirstError) {
  qitest::TempDir dir;
  std::string padding;
  for (int i = 0; i < 130; ++i) padding += i % 2 ? "c a comment\n" : "\n";
  // A run counts once its "run" line is reached. At that point the font, the selection and the
  // number of targets are checked, and the messages name the run. Errors within a line are found
  // while reading and name the line instead. In the mismatch case "65-90, 48-57" makes two groups
  // against the single target 97; with "cha" the three targets are not compared with anything.
  const RunFileCase cases[] = {
      {"three lines", "input /f/a.qk\ncha\nrun\n", 0, "", 1},
      {"two runs, CR LF and CR", "input a.qk\r\ncha\r\nrun\rinput b.qk\nchg 65\nrun\n", 0, "", 2},
      {"end stops, later errors unread", "input a.qk\ncha\nrun\nend\nbogus line\n", 0, "", 1},
      {"end without a line end", "input a.qk\ncha\nrun\nend", 0, "", 1},
      {"an unclosed run is dropped", "input a.qk\ncha\nrun\ninput b.qk\ncha\n", 0, "", 1},
      {"no run at all", "c nothing\n\n   \n", 1, "No run commands found in %s", 0},
      {"only an unclosed run", "input a.qk\ncha\nend\n", 1, "No run commands found in %s", 0},
      {"no selection", "input a.qk\nrun\n", 1, "No character selection in run #1 in %s", 0},
      {"no font", "cha\nrun\n", 1, "No Fontfile selected in run #1 in %s", 0},
      {"second run without font", "input a.qk\ncha\nrun\nchg 65\nrun\n", 1, "No Fontfile selected in run #2 in %s", 1},
      {"count mismatch", "input a.qk\nchg 65-90, 48-57\ncts 97\nrun\n", 1,
       "Character count mismatch (2 groups/ 1 to's) in run #1 in %s", 0},
      {"targets unchecked with cha", "input a.qk\ncha\ncts 1, 2, 3\nrun\n", 0, "", 1},
      {"unknown keyword", "input a.qk\nfoo\n", 1, "Syntax error line number 2 in %s: foo", 0},
      {"keyword after blanks", "  input a.qk\n", 1, "Syntax error line number 1 in %s:   input a.qk", 0},
      {"letters in a group", "input a.qk\nchg 65-Z\n", 1, "Syntax error line number 2 in %s: chg 65-Z", 0},
      {"two dashes", "input a.qk\nchg 1-2-3\n", 1, "Syntax error line number 2 in %s: chg 1-2-3", 0},
      {"group 0", "input a.qk\nchg 0-5\n", 1, "Syntax error line number 2 in %s: chg 0-5", 0},
      {"a piece of blanks", "chg 65, ,66\n", 1, "Syntax error line number 1 in %s: chg 65, ,66", 0},
      {"target of blanks", "cts 97, \n", 1, "Syntax error line number 1 in %s: cts 97, ", 0},
      {"switch 2", "ssc 2\n", 1, "Syntax error or value out of range line number 1 in %s: ssc 2", 0},
      {"switch letter", "fbs x\n", 1, "Syntax error or value out of range line number 1 in %s: fbs x", 0},
      {"switch without digit", "fbs -\n", 1, "Syntax error or value out of range line number 1 in %s: fbs -", 0},
      {"line numbers beyond 127", padding + "input a.qk\nwhat\n", 1,
       "Syntax error line number 132 in %s: what", 0},
  };
  for (const RunFileCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The same path serves every case; opening the stream for writing cuts the previous text away.
    const std::string path = dir / "run.txt";
    // The unnamed stream is destroyed at the end of this statement, so the text is flushed and the
    // file closed before the parser opens it.
    std::ofstream(path, std::ios::binary) << c.text;
    BatchRunList* list = nullptr;
    std::string message;
    EXPECT_EQ(ReadBatchRunFile(path.c_str(), list, message), c.status);
    EXPECT_EQ(message, WithPath(c.message, path));
    // The list pointer can still be null when no run was finished, hence the test before count is
    // read.
    EXPECT_EQ(list ? list->count : 0, c.runs);
    // The pointer is passed by reference and is null afterwards, so the next call starts without
    // an old list.
    FreeBatchRunFile(list);
    EXPECT_EQ(list, nullptr);
  }
}

// One run that uses each kind of line, checked field by field. Blanks around a dash are accepted,
// "300-" closes on its own start as 300 to 300, and the empty piece between the two commas is
// skipped. Repeated "chg" and "cts" lines add to what the earlier ones gave: three groups and then
// two make five, three targets and then two make five.
TEST(BatchRunFile, GroupsTargetsSwitchesAndEcho) {
  qitest::TempDir dir;
  const std::string path = dir / "run.txt";
  std::ofstream(path) << "c groups\ninput  /fonts/x y.qk\noutput out.qk\nchg 65-90, 97 - 122, 200\nchg 300-,,310\n"
                         "cts 97, 1, 5\ncts 7,9\nssc 1\nfbs 0\nrun\n";
  BatchRunList* list = nullptr;
  std::string message;
  std::FILE* echo = std::tmpfile();
  // The list is read through its pointer below, so the test stops here if parsing fails.
  ASSERT_EQ(ReadBatchRunFile(path.c_str(), list, message, echo), 0) << message;
  ASSERT_EQ(list->count, 1);
  const BatchRun& r = list->runs[0];
  EXPECT_EQ(r.sourcefile, " /fonts/x y.qk");  // the rest of the line, unchanged
  EXPECT_EQ(r.targetfile.value_or(""), "out.qk");
  // 3 is the selection made by "chg"; a run with "cha" has 1, as the long line test checks.
  EXPECT_EQ(r.selection, 3);
  const std::vector<std::pair<int, int>> groups = {{65, 90}, {97, 122}, {200, 200}, {300, 300}, {310, 310}};
  EXPECT_EQ(r.chargroups, groups);
  EXPECT_EQ(r.num_chargroups, 5);
  EXPECT_EQ(r.targets, (std::vector<int>{97, 1, 5, 7, 9}));
  // The switches may be unset. The fallback -1 keeps "never given" apart from a given 0, which
  // matters for "fbs 0" in the next check.
  EXPECT_EQ(r.supersede.value_or(-1), 1);
  EXPECT_EQ(r.fit_to_targetgrid.value_or(-1), 0);
  // A stream that was written must be repositioned before it is read, and the first echoed line is
  // at the start.
  std::rewind(echo);
  char buf[256] = {};
  ASSERT_NE(std::fgets(buf, sizeof buf, echo), nullptr);
  EXPECT_STREQ(buf, "------------->c groups\n");
  std::fclose(echo);
  FreeBatchRunFile(list);
  // A list begun before the error comes back with the message.
  std::ofstream(path) << "input a.qk\ncha\nrun\nbad\n";
  EXPECT_EQ(ReadBatchRunFile(path.c_str(), list, message), 1);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->count, 1);
  FreeBatchRunFile(list);
  FreeBatchRunFile(list);  // an empty reference is left alone
}

// A file can fail in three ways, each with its own message: it is not there, it is there but
// cannot be opened as a file, or its permissions forbid reading. None of them leaves a list
// behind.
TEST(BatchRunFile, FileMessages) {
  qitest::TempDir dir;
  BatchRunList* list = nullptr;
  std::string message;
  const std::string missing = dir / "missing.txt";
  EXPECT_EQ(ReadBatchRunFile(missing.c_str(), list, message), 1);
  EXPECT_EQ(message, "File does not exist:" + missing);
  // The directory itself stands for something that exists and yet cannot be read as a run file.
  EXPECT_EQ(ReadBatchRunFile(dir.path.c_str(), list, message), 1);
  EXPECT_EQ(message, "Could not open :" + dir.path);
  // For root the permission bits do not prevent reading, so the case would not fail there and is
  // left out.
  if (::geteuid() != 0) {
    const std::string locked = dir / "locked.txt";
    std::ofstream(locked) << "input a\ncha\nrun\n";
    std::filesystem::permissions(locked, std::filesystem::perms::none);
    EXPECT_EQ(ReadBatchRunFile(locked.c_str(), list, message), 1);
    EXPECT_EQ(message, "File does not readable:" + locked);
  }
  EXPECT_EQ(list, nullptr);
  // A line of more than 1023 characters goes on as the next line.
  const std::string longLine = dir / "long.txt";
  // "input " has 6 characters and the name 1017, which fills the 1023 exactly. The "cha" written
  // directly after it without a line end is therefore read as a line of its own and sets the
  // selection.
  std::ofstream(longLine) << "input " << std::string(1017, 'a') << "cha\nrun\n";
  ASSERT_EQ(ReadBatchRunFile(longLine.c_str(), list, message), 0) << message;
  EXPECT_EQ(list->runs[0].sourcefile.size(), 1017u);
  EXPECT_EQ(list->runs[0].selection, 1);
  FreeBatchRunFile(list);
}

// ------------------------------------------------------------------ metrics reader

constexpr const char* kLayout =
    "Version 002.000;;\nStarttable;;\nKorrinNum;PSName;ANNum;ANNumLat1\n101;A;65;65\n102;B;66;66\n103;C;67;67\n"
    "104;Dup;68;68\n105;Dup;69;69\nEndtable;;\n";

// Both input forms end in the same table of number, left bearing, right bearing and total width.
// In the AFM form the glyph name is looked up in the PSName column and the entry gets the
// KorrinNum of that row, so N B becomes 102. The text form carries the number itself and does not
// need a layout row: 65 stays 65.
TEST(BatchMetricsReader, AfmAndTextForms) {
  qitest::TempDir dir;
  const std::string cha = dir / "t.cha";
  std::ofstream(cha) << kLayout;
  // The announced count is passed apart from the lines, so that a case can make the two disagree.
  auto afm = [](const std::string& announced, const std::string& lines) {
    return "StartFontMetrics 3.0\nFontName X\nStartCharMetrics " + announced + "\n" + lines +
           "EndCharMetrics\nEndFontMetrics\n";
  };
  // The entries are compared even where the status is an error, because the reader keeps those it
  // had taken before it gave up.
  struct Case {
    const char* name;
    const char* file;
    std::string text;
    int status;
    std::vector<std::array<int, 4>> entries;
  };
  // A and B each have one row in the layout. "Dup" stands in two rows and "zz" in none, so neither
  // gives an entry.
  const std::string abc = "C 65 ; WX 600 ; N A ; B 10 0 590 700 ;\nC 66 ; WX 500 ; N B ; B 20 0 470 700 ;\n"
                          "C -1 ; WX 300 ; N Dup ; B 1 0 2 3 ;\nC 67 ; WX 400 ; N zz ; B 1 0 2 3 ;\n";
  // The left bearing is the box's left edge and the right one is the width less the box's right
  // edge: 600 - 590 = 10, 500 - 470 = 30. With fractions 333.33333 - 300.5 = 32.83 is kept as 32,
  // so the subtraction comes before the cut. Announcing more than the file holds is accepted,
  // announcing fewer gives 102 with the announced entries kept. Of a name listed twice the first
  // line counts. In the text form a missing total becomes -1 and the status 103, but the lines
  // after it are still read.
  const Case cases[] = {
      {"afm", "m.afm", afm("4", abc), 0, {{101, 10, 10, 600}, {102, 20, 30, 500}}},
      {"afm in capitals, CR LF", "M.AFM", afm("4", "C 65 ; WX 600 ; N A ; B 10 0 590 700 ;\r\n"), 0,
       {{101, 10, 10, 600}}},
      {"widths with fractions", "m.afm", afm("1", "C 65 ; WX 333.33333 ; N A ; B 10 0 300.5 700 ;\n"), 0,
       {{101, 10, 32, 333}}},
      {"fewer announced than held", "m.afm", afm("1", abc), 102, {{101, 10, 10, 600}}},
      {"no StartCharMetrics", "m.afm", "StartFontMetrics 3.0\nC 65 ; WX 600 ; N A ; B 10 0 590 700 ;\n", 102, {}},
      {"a name listed twice", "m.afm",
       afm("4", "C 65 ; WX 600 ; N A ; B 10 0 590 700 ;\nC 65 ; WX 700 ; N A ; B 11 0 590 700 ;\n"
                "C 66 ; WX 500 ; N B ; B 20 0 470 700 ;\n"),
       0, {{101, 10, 10, 600}, {102, 20, 30, 500}}},
      {"text form", "m.txt", " 65;40;45;905\n66,1,2\n\n 67;1;2;3\n", 103,
       {{65, 40, 45, 905}, {66, 1, 2, -1}, {67, 1, 2, 3}}},
      {"parameter file", "m.par", "65;40;45;905\n", 0, {{65, 40, 45, 905}}},
      {"other name", "m.dat", "65;40;45;905\n", 101, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir / c.file;
    std::ofstream(path, std::ios::binary) << c.text;
    AFMMetricsTable table;
    EXPECT_EQ(ReadAFMCharMetrics(&table, path.c_str(), cha.c_str()), c.status);
    std::vector<std::array<int, 4>> got;
    for (int i = 0; i < table.count; ++i)
      got.push_back({table.entries[i].number, table.entries[i].lsb, table.entries[i].rsb, table.entries[i].total});
    // This compares order and number as well as values, so an extra or a dropped entry fails too.
    EXPECT_EQ(got, c.entries);
    FreeAFMCharMetrics(&table);
    // Several cases share a file name and others differ just in letter case, so each one clears
    // its file away before the next.
    std::filesystem::remove(path);
  }
  // The AFM form needs the layout table with its two columns; a missing file reads as 101.
  const std::string path = dir / "m.afm";
  std::ofstream(path) << afm("1", "C 65 ; WX 600 ; N A ; B 10 0 590 700 ;\n");
  AFMMetricsTable table;
  EXPECT_EQ(ReadAFMCharMetrics(&table, path.c_str(), (dir / "none.cha").c_str()), 104);
  // The table has KorrinNum but no PSName, so there is no column to look glyph names up in.
  std::ofstream(dir / "bad.cha") << "Version 002.000;;\nStarttable;;\nKorrinNum;ANNum\n101;65\nEndtable;;\n";
  EXPECT_EQ(ReadAFMCharMetrics(&table, path.c_str(), (dir / "bad.cha").c_str()), 104);
  EXPECT_EQ(ReadAFMCharMetrics(&table, (dir / "gone.afm").c_str(), cha.c_str()), 101);
  EXPECT_EQ(ReadAFMCharMetrics(&table, ".txt", cha.c_str()), 101);  // a name shorter than five characters
  int l, r, t;
  // The lookup in a table without entries returns 0. The three variables have no value before the
  // call, so the sum below relies on a miss setting them too.
  EXPECT_EQ(FindAFMCharMetrics(&table, 101, &l, &r, &t), 0);
  EXPECT_EQ(l + r + t, 0);
}

// The result points into the text that was passed in and is not a copy, hence the two characters
// taken from it. A run of CR LF pairs is skipped as a whole, which passes over the empty line and
// lands on "cd". Null means that nothing follows: after "ef" there are just line ends, and "no
// end" has none.
TEST(BatchMetricsReader, NextTextLine) {
  const char* text = "ab\r\n\r\ncd\nef\n\n";
  const char* p = NextTextLine(text);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(std::string(p, 2), "cd");
  // Without CR the first LF ends the line.
  p = NextTextLine(p);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(std::string(p, 2), "ef");
  EXPECT_EQ(NextTextLine(p), nullptr);
  EXPECT_EQ(NextTextLine("no end"), nullptr);
}

// ------------------------------------------------------------------ metrics changes

QKCharData& Glyph(QKCharData& g, int lsb, int w, int rsb) {
  // Fill comes first: the edges below are reckoned from header words 12 and 13, the outline's left
  // and right limits, which this helper does not set itself.
  velmora_fonts::Fill(g, qitest::NumberedGlyph(65));
  g.m_header[3] = 65;
  g.m_header[9] = static_cast<std::int16_t>(lsb);
  g.m_header[10] = static_cast<std::int16_t>(w);
  g.m_header[11] = static_cast<std::int16_t>(rsb);
  // The total is the sum of the three parts, 40 + 820 + 45 = 905 for the usual glyph. It is stored
  // in 16 bits, and the checks read it back as unsigned.
  g.m_header[8] = static_cast<std::int16_t>(lsb + w + rsb);
  // The file keeps the side bearings as the distances of the edges from the outline.
  g.m_lLeftEdge = g.m_header[12] - lsb;
  // Later checks rely on this pair: left edge = word 12 - left bearing, right edge = word 13 +
  // right bearing. A change to a bearing has to move its edge as well.
  g.m_lRightEdge = g.m_header[13] + rsb;
  return g;
}

TEST(BatchMetricsChange, ModesOnOneCharacter) {
  AFMCharMetrics imported[] = {{65, 50, 60, 1200}};
  // The table borrows the local array, so it is not passed to FreeAFMCharMetrics as the tables
  // filled by the reader are.
  AFMMetricsTable table{1, imported};
  struct Case {
    const char* name;
    MetricsChange change;
    int lsb, w, rsb;  // before
    int wantLsb, wantRsb, wantTotal;
  };
  auto m = [](int mode) {
    MetricsChange c;
    c.mode = mode;
    return c;
  };
  // The change comes in by value, so each case alters its own copy and the fields it leaves alone
  // keep their defaults.
  auto with = [](MetricsChange c, auto f) {
    f(c);
    return c;
  };
  // Symmetric shares the difference and gives the odd unit to the right: 1000 - 905 = 95 becomes
  // 47 and 48, so 87 and 93; -95 becomes -47 and -48. Proportional keeps the ratio of the
  // bearings: 1200 - 820 = 380 at 40 to 160 gives 76 and 304. With a left bearing of 0 there is no
  // ratio to keep, and the difference is shared as in symmetric. bLSB = 0 makes the absolute mode
  // ignore fLSB, while the add mode still adds it.
  const Case cases[] = {
      {"symmetric 1000", with(m(3), [](auto& c) { c.fWidth = 1000; }), 40, 820, 45, 87, 93, 1000},
      {"symmetric -95", with(m(3), [](auto& c) { c.fWidth = 810; }), 40, 820, 45, -7, -3, 810},
      {"proportional", with(m(4), [](auto& c) { c.fWidth = 1020; }), 40, 820, 160, 40, 160, 1020},
      {"proportional with LSB 0 spreads", with(m(4), [](auto& c) { c.fWidth = 1000; }), 0, 820, 85, 47, 133, 1000},
      {"absolute RSB alone", with(m(0), [](auto& c) { c.bLSB = 0, c.fLSB = 99, c.fRSB = 12.7f; }), 40, 820, 45, 40, 12,
       872},
      {"absolute both", with(m(0), [](auto& c) { c.fLSB = -5.9f, c.fRSB = 7; }), 40, 820, 45, -5, 7, 822},
      {"add", with(m(1), [](auto& c) { c.bLSB = 0, c.fLSB = 10, c.fRSB = -50.5f; }), 40, 820, 45, 50, -5, 865},
      {"scale 1.5", with(m(2), [](auto& c) { c.fLSB = 1.5f, c.fRSB = 1; }), 41, 820, 45, 61, 45, 926},
      {"shift 20 / 100", with(m(5), [](auto& c) { c.fShiftX = 20, c.fShiftY = 100; }), 40, 820, 45, 60, 25, 905},
      {"import side bearings, factor 2", with(m(6), [](auto& c) { c.factor = 2; }), 40, 820, 45, 100, 120, 1040},
      {"import total width", with(m(7), [](auto& c) { c.subMode = 1; }), 40, 820, 160, 76, 304, 1200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QKCharData g;
    Glyph(g, c.lsb, c.w, c.rsb);
    const int ymin = g.m_header[14];
    ApplyMetricsChange(g, c.change, &table);
    EXPECT_EQ(g.m_header[9], c.wantLsb);
    EXPECT_EQ(g.m_header[11], c.wantRsb);
    EXPECT_EQ(static_cast<std::uint16_t>(g.m_header[8]), c.wantTotal);
    // The edges are checked against the new header words, since it is the edges that carry the
    // bearings into the file.
    EXPECT_EQ(g.m_lLeftEdge, g.m_header[12] - g.m_header[9]);
    EXPECT_EQ(g.m_lRightEdge, g.m_header[11] + g.m_header[13]);
    // The shift mode also moves the outline vertically, here by 100. Sideways it moves the outline
    // between fixed edges: 40 and 45 become 60 and 25, and the total stays 905.
    if (c.change.mode == 5) { EXPECT_EQ(g.m_header[14], ymin + 100); }
  }
  // A character the table lacks keeps its side bearings.
  QKCharData g;
  Glyph(g, 40, 820, 45);
  g.m_header[3] = 66;
  // The table holds just number 65, so the lookup for 66 finds nothing and the zeros of a miss
  // must not be taken as bearings.
  ApplyMetricsChange(g, m(6), &table);
  EXPECT_EQ(g.m_header[9], 40);
  EXPECT_EQ(g.m_header[11], 45);
}

// The second switch chooses the tens, 10 when it is on and 30 when it is off, and the first one
// adds 1 or 2. Both off gives 30 + 1 = 31, the mode that the contouring test below compares with.
TEST(BatchContouring, ModeOfTheSwitches) {
  EXPECT_EQ(fontadmin::ContouringMode(0, 1), 11);
  EXPECT_EQ(fontadmin::ContouringMode(1, 1), 12);
  EXPECT_EQ(fontadmin::ContouringMode(0, 0), 31);
  EXPECT_EQ(fontadmin::ContouringMode(1, 0), 32);
}

// ------------------------------------------------------------------ in the window

struct BatchWindowTest : BatchTest {
  void SetUp() override {
    // The base class prepares the directory, main and frame used below, so it has to run first.
    BatchTest::SetUp();
    WriteLayout(kLayout);
    font = dir / "a.qk";
    ASSERT_TRUE(velmora_fonts::MakeFont(font, 0, 12, 60));  // 60 to 71
    ASSERT_NE(Open(font), nullptr);
  }
  // The engine's writes of one character changed and saved alone.
  std::uint64_t WritesOfOneSave() {
    // This resets the counters, so a test must store its own write count before it calls this. It
    // also mirrors character 65 and saves it into the open font, so comparisons of the font's
    // contents have to come before the call as well.
    record_file::reset_io_counters();
    QKCharData g;
    Lodrix_GetCharKXY(&frame->m_pFontDoc->m_file, 65, &g);
    Corvex_MirrorX(&g);
    Lodrix_SaveCharKXY(&frame->m_pFontDoc->m_file, 65, &g);
    return record_file::io_counters().write_calls;
  }
  std::string font;
  // Answers are queued before the command that opens the dialog and are used in the order they
  // were added, one for each dialog.
  ScriptedDialogs dialogs;
};

TEST_F(BatchWindowTest, ChoiceOfCharacters) {
  // No selection: the index in its order.
  std::fill(std::begin(frame->m_bSelected), std::end(frame->m_bSelected), 0);
  // Without a selection the commands work on the whole font, which several tests below use by
  // clearing m_bSelected.
  EXPECT_EQ(frame->BatchCharacters(), frame->m_pFontDoc->Numbers());
  // Grid order, twice for two cells of one character, nothing for a cell without a number.
  Select(frame, {70, 61, 0, 70});
  EXPECT_EQ(frame->BatchCharacters(), (std::vector<int>{70, 61, 70}));
}

// Each dialog is opened twice: the first time a value is entered and accepted, the second time the
// test looks at what is offered. The remembered values are globals, so the "0" expected at the
// first opening relies on the other tests putting them back.
TEST_F(BatchWindowTest, CommandsReachTheWindowAndRememberTheirValues) {
  EXPECT_TRUE(main->QueryCommand(ID_BATCH_ITALIC).m_bEnabled);
  EXPECT_TRUE(main->QueryCommand(ID_BATCH_IMPORT).m_bEnabled);
  const Stored before = Get(65);
  // Italic 12.5 slants by 12.5 and offers 12 next time; Cancel changes nothing.
  Select(frame, {65});
  std::string offered;
  // Both answers are queued before the first command runs. They write into the same variable, so
  // offered has to be checked between the two commands.
  dialogs.answers.push_back([&](CDialog& d) {
    offered = Text(d, 1031);
    SetText(d, 1031, "12.5");
    d.OnOK();
  });
  dialogs.answers.push_back([&](CDialog& d) {
    offered = Text(d, 1031);
    d.OnCancel();
  });
  ASSERT_TRUE(main->ExecuteCommand(ID_BATCH_ITALIC));
  EXPECT_EQ(offered, "0");
  QKCharData expected;
  Lodrix_GetCharKXY(&frame->m_pFontDoc->m_file, 65, &expected);
  const Stored slanted = Get(65);
  ASSERT_TRUE(main->ExecuteCommand(ID_BATCH_ITALIC));
  // The angle is remembered as a whole number, so 12.5 comes back as 12 although the outline was
  // slanted with the fraction.
  EXPECT_EQ(offered, "12");
  EXPECT_EQ(Get(65).p, slanted.p);
  EXPECT_NE(slanted.p, before.p);
  EXPECT_EQ(g_nBatchItalicAngle, 12);
  // Scale remembers its factors and origin, not "Scale Sidebearings".
  g_fBatchScaleX = g_fBatchScaleY = 100, g_nBatchScaleOrigin = 1;
  std::string x, origin;
  int sides = -1;
  dialogs.answers.push_back([&](CDialog& d) {
    SetText(d, 1040, "150");
    SetRadio(d, 1055, 1057, 1057);
    // The box is ticked and accepted here, yet the second opening has to show it clear.
    d.CheckDlgButton(1054, 1);
    d.OnOK();
  });
  dialogs.answers.push_back([&](CDialog& d) {
    x = Text(d, 1040);
    origin = d.IsDlgButtonChecked(1057) ? "em" : "other";
    sides = static_cast<int>(d.IsDlgButtonChecked(1054));
    d.OnCancel();
  });
  ASSERT_TRUE(main->ExecuteCommand(ID_BATCH_SCALE));
  ASSERT_TRUE(main->ExecuteCommand(ID_BATCH_SCALE));
  EXPECT_EQ(x, "150");
  EXPECT_EQ(origin, "em");
  EXPECT_EQ(sides, 0);
  // The globals outlive the fixture. Left at 150 they would scale the glyphs in the mirror and
  // repaint test, which accepts the dialog as it is offered.
  g_fBatchScaleX = g_fBatchScaleY = 100, g_nBatchScaleOrigin = 1, g_nBatchItalicAngle = 0;
}

// A selected cell does not prove that the font has the character. If a failed read were followed
// by a save, number 200 or 0 would appear in the file, so the whole font is read back and counted.
TEST_F(BatchWindowTest, ACharacterTheFontLacksIsNotWritten) {
  // Cell of character 200 (not in the font) and one without a number: nothing appears,
  // the real character beside them is rotated.
  Select(frame, {200, 0, 62});
  const std::string bytes = Slurp(font);
  const Stored before = Get(62);
  dialogs.answers.push_back([](CDialog& d) {
    SetText(d, 1033, "90");
    d.OnOK();
  });
  ASSERT_TRUE(main->ExecuteCommand(ID_BATCH_ROTATE));
  // The angle is a remembered global too and is put back for the tests that follow.
  g_nBatchRotateAngle = 0;
  EXPECT_NE(Get(62).p, before.p);
  std::map<int, Points> all = ReadFont(font, 0);
  EXPECT_EQ(all.count(200), 0u);
  EXPECT_EQ(all.count(0), 0u);
  // The twelve made characters, 60 to 71, and no others.
  EXPECT_EQ(all.size(), 12u);
  (void)bytes;
}

TEST_F(BatchWindowTest, MirrorRepaintsTheGridScaleDoesNot) {
  auto paints = [&] {
    // Messages are pumped first, so that a paint still waiting is counted now and not in the next
    // reading.
    platform::PumpFor(20);
    return frame->m_pClient->GetPaintCount();
  };
  const int start = paints();
  dialogs.answers.push_back([](CDialog& d) { d.OnOK(); });  // 100 / 100
  const Stored before = Get(64);
  ASSERT_TRUE(main->ExecuteCommand(ID_BATCH_SCALE));
  EXPECT_EQ(paints(), start);
  EXPECT_EQ(Get(64).p, before.p);  // read and written, unchanged
  ASSERT_TRUE(main->ExecuteCommand(ID_BATCH_MIRROR_LEFT_RIGHT));
  EXPECT_GT(paints(), start);
  ASSERT_TRUE(main->ExecuteCommand(ID_BATCH_MIRROR_LEFT_RIGHT));
  // Mirroring twice has to give back the same points, so the second command also returns the font
  // to its first state.
  EXPECT_EQ(Get(64).p, before.p);
}

TEST_F(BatchWindowTest, ARunIsSavedOnceAndASaveThatFailsIsToldAndLeavesTheFile) {
  std::fill(std::begin(frame->m_bSelected), std::end(frame->m_bSelected), 0);
  const std::string bytes = Slurp(font);
  const Stored before = Get(64);
  // The save of the run fails: the user is told, the file and what the window reads stay
  // as they were.
  {
    ScriptedUi ui;
    // With 0 the very first write fails, so nothing of the run can reach the file.
    record_file::fail_writes_after(0);
    ASSERT_TRUE(main->ExecuteCommand(ID_BATCH_MIRROR_LEFT_RIGHT));
    // -1 lifts the failure again. It stands before the checks of the message, because an ASSERT
    // that fails there would leave the test with writes still failing for those that follow.
    record_file::fail_writes_after(-1);
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_NE(ui.shown[0].text.find("could not be written into " + font), std::string::npos) << ui.shown[0].text;
    EXPECT_NE(ui.shown[0].text.find("(12 characters were not written: 60, 61, 62, 63, 64, 65, 66, 67, 68, 69, 70, 71.)"),
              std::string::npos)
        << ui.shown[0].text;
  }
  // The whole file is compared byte by byte, so a half-written record or index would show up as
  // well.
  EXPECT_EQ(Slurp(font), bytes);
  EXPECT_EQ(Get(64).p, before.p);
  // The run again: every character reaches the file in one save of its changed records.
  record_file::reset_io_counters();
  ScriptedUi ui;
  ASSERT_TRUE(main->ExecuteCommand(ID_BATCH_MIRROR_LEFT_RIGHT));
  EXPECT_TRUE(ui.shown.empty());
  // The count is taken before the reads below and before WritesOfOneSave, which sets the counters
  // to zero.
  const std::uint64_t writes = record_file::io_counters().write_calls;
  EXPECT_NE(Get(64).p, before.p);
  std::map<int, Points> all = ReadFont(font, 0);
  ASSERT_EQ(all.size(), 12u);
  // The file read afresh and the font open in the window must agree on the character.
  EXPECT_EQ(all[64], Get(64).p);
  // The run cost about what one character saved alone costs (a save a character: twelve
  // times that).
  EXPECT_LE(writes, 2 * WritesOfOneSave());
}

TEST_F(BatchWindowTest, ContouringLeavesTheDocumentsParameters) {
  float saved[20];
  // A copy of all 20 parameters, taken before the dialog, to prove that values entered for a batch
  // do not leak into the document.
  std::copy(std::begin(frame->m_pFontDoc->m_contourParams), std::end(frame->m_pFontDoc->m_contourParams), saved);
  Select(frame, {66});
  QKCharData expected;
  // The character is read before the command changes it, so that the same contouring can be
  // applied to it directly and the two results compared.
  Lodrix_GetCharKXY(&frame->m_pFontDoc->m_file, 66, &expected);
  std::vector<std::string> shown;
  dialogs.answers.push_back([&](CDialog& d) {
    shown = {Text(d, 1181), Text(d, 1182), Text(d, 1191), Text(d, 1189)};
    EXPECT_EQ(d.IsDlgButtonChecked(1187), 1u);  // "With Original Contour"
    EXPECT_EQ(d.IsDlgButtonChecked(1094), 1u);  // "Remove Overlaps"
    EXPECT_EQ(d.IsDlgButtonChecked(1133), 0u);  // "Keep Base Line"
    SetText(d, 1181, "30");
    d.CheckDlgButton(1187, 0);
    d.CheckDlgButton(1094, 0);
    d.OnOK();
  });
  ASSERT_TRUE(main->ExecuteCommand(ID_BATCH_CONTOURING));
  EXPECT_EQ(shown, (std::vector<std::string>{"1", "2", "1", "1"}));
  EXPECT_TRUE(std::equal(std::begin(saved), std::end(saved), std::begin(frame->m_pFontDoc->m_contourParams)));
  // The character is what the contouring gives with mode 31 (no cut corners, no removal).
  float params[20] = {30, 2, 0, 0, 0, 0, 1, 2, 0, 0, 0, 0, 1, 1, 0, 0, 15000, 0, 0, 0};
  // The 30 in params is the value typed into field 1181. The mode is 31 because the dialog was
  // accepted with both 1187 and 1094 off.
  Corvex_Contouring(&expected, params, 0, 31);
  QKCharData got;
  Lodrix_GetCharKXY(&frame->m_pFontDoc->m_file, 66, &got);
  EXPECT_EQ(got.PointCount(), expected.PointCount());
  EXPECT_EQ(got.m_nContours, expected.m_nContours);
}

// A check box's place in m_improveChecks is its control number less 1107, so 1126 is entry 19 and
// 1113 is entry 6. The same entries are changed twice, first left by "Display only" and then by
// OK, and just the second may reach the document.
TEST_F(BatchWindowTest, ImproverTakesItsSettingsFromTheDocumentAndStoresThemBack) {
  CVelmoraDoc* doc = frame->m_pFontDoc;
  doc->m_improveChecks[0] = 1;   // 1107 "Display flat curves"
  doc->m_improveChecks[19] = 1;  // 1126 "Correct sense of rotation"
  std::vector<unsigned> states;
  std::string extrema, tiny;
  auto answer = [&](int result) {
    // result is captured by value because the queued answer runs after this helper has returned.
    // The strings and states belong to the test and are still there, so references will do for
    // them.
    dialogs.answers.push_back([&, result](CDialog& d) {
      states = {d.IsDlgButtonChecked(1107), d.IsDlgButtonChecked(1126), d.IsDlgButtonChecked(1113)};
      extrema = Text(d, 1004), tiny = Text(d, 1010);
      d.CheckDlgButton(1113, 1);  // "Display peaks"
      SetText(d, 1004, "20");
      if (result == IDOK) d.OnOK();
      else static_cast<CImproveFunctionDlg&>(d).OnDisplayOnly();
    });
  };
  answer(IDC_IMPROVE_DISPLAY_ONLY);
  const std::string bytes = Slurp(font);
  ASSERT_TRUE(main->ExecuteCommand(ID_BATCH_IMPROVER));
  // The states are read before the answer ticks 1113, so they show what the document supplied:
  // entries 0 and 19 on, entry 6 off.
  EXPECT_EQ(states, (std::vector<unsigned>{1, 1, 0}));
  EXPECT_EQ(extrema, "15");
  EXPECT_EQ(tiny, "10");
  EXPECT_EQ(doc->m_improveTolerances[0], 15.0f);  // "Display only" runs nothing, keeps nothing
  EXPECT_EQ(Slurp(font), bytes);
  answer(IDOK);
  ASSERT_TRUE(main->ExecuteCommand(ID_BATCH_IMPROVER));
  // This is the "20" typed into 1004, the field that offered 15 before.
  EXPECT_EQ(doc->m_improveTolerances[0], 20.0f);
  EXPECT_EQ(doc->m_improveChecks[1113 - 1107], 1);
  EXPECT_EQ(doc->m_improveChecks[0], 1);
}

// ------------------------------------------------------------------ metrics in the window

TEST_F(BatchWindowTest, MetricsExportAndItsFailures) {
  // Characters 101 to 105 besides the made ones: the layout names 101 to 103.
  KorrinFileAccessParam& f = frame->m_pFontDoc->m_file;
  // Each character is saved straight through the document's file, so its number has to stand in
  // header word 3 as well as in the call.
  for (int n : {101, 102, 103}) {
    QKCharData g;
    Glyph(g, 40, 820, 45);
    g.m_header[3] = static_cast<std::int16_t>(n);
    Lodrix_SaveCharKXY(&f, n, &g);
  }
  // The characters were saved without a window command, so the font is opened again before they
  // are selected in the grid.
  frame->ReopenFont();
  struct Case {
    const char* name;
    const char* file;
    std::string layout;
    std::string message;
    bool empty;
  };
  const std::string txt = dir / "m.txt", afm = dir / "m.afm";
  auto run = [&](const std::string& path, std::vector<int> cells) {
    std::fill(std::begin(frame->m_bSelected), std::end(frame->m_bSelected), 0);
    // The cells are filled by hand instead of through the grid's own numbers, so that a character
    // the font lacks can be chosen too.
    for (size_t i = 0; i < cells.size(); ++i) frame->m_nCharNumber[i] = cells[i], frame->m_bSelected[i] = 1;
    ScriptedUi ui;
    ui.fileAnswers.push_back(FileDialogAnswer{{path}, 1});
    dialogs.answers.push_back([](CDialog& d) {
      SetMetricsMode(d, 1136);
      d.OnOK();
    });
    EXPECT_TRUE(main->ExecuteCommand(ID_BATCH_METRICS));
    // However the export ends, each wait cursor that was begun has to be ended again.
    EXPECT_EQ(platform::WaitCursorDepth(), 0);
    return ui.shown.empty() ? std::string() : ui.shown[0].text;
  };
  // 300 is not in the font. It is passed over without a message, and the file gets the one line
  // for 101.
  EXPECT_EQ(run(txt, {101, 300}), "");
  const Stored s = Get(101);
  EXPECT_EQ(Slurp(txt), " 101;40;45;" + std::to_string(static_cast<std::uint16_t>(s.h[8])) + "\n");
  // Character 60 is in the font but has no row in the layout, so the AFM file counts three glyphs
  // out of the four chosen.
  EXPECT_EQ(run(afm, {101, 102, 60, 103}), "");
  const std::string text = Slurp(afm);
  EXPECT_NE(text.find("StartCharMetrics 3\n"), std::string::npos) << text;
  EXPECT_NE(text.find("C 65 ; WX "), std::string::npos);
  EXPECT_NE(text.find("; N C ; B "), std::string::npos);
  // AFM measures in thousandths of the em: 3750 * 1000 / 15000 = 250.
  EXPECT_NE(text.find("Descender -250\n"), std::string::npos) << text;  // 3750 of 15000 below the line
  const Case cases[] = {
      {"no KorrinNum", "a.afm", "Version 002.000;;\nStarttable;;\nPSName;ANNum\nA;65\nEndtable;;\n",
       "KorrinNum is not in the cha file", true},
      {"no PSName", "b.afm", "Version 002.000;;\nStarttable;;\nKorrinNum;ANNum\n101;65\nEndtable;;\n",
       "PSName is not in the cha file", true},
      {"no ANNum", "c.afm", "Version 002.000;;\nStarttable;;\nKorrinNum;PSName\n101;A\nEndtable;;\n",
       "ANSNum is not in the cha file", true},
      {"unreadable layout", "d.afm", "", "", true},
      {"other extension", "e.dat", kLayout, "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An empty layout in the case means no layout file at all.
    if (c.layout.empty()) std::filesystem::remove(data + "quintra.cha");
    else WriteLayout(c.layout);
    frame->m_strChaFile = data + "quintra.cha";
    const std::string path = dir / c.file;
    EXPECT_EQ(run(path, {101}), c.message);
    EXPECT_TRUE(std::filesystem::exists(path));
    // The target is created before the layout and the extension are checked, so a failed export
    // leaves an empty file behind. This holds with a message and without one.
    EXPECT_EQ(std::filesystem::file_size(path), 0u);
  }
}

// The bearings come first from a text file and then from a second font. Bad input is tried in
// between and has to leave the font byte for byte as it was.
TEST_F(BatchWindowTest, MetricsImportFromTextAndAnotherFont) {
  const std::string txt = dir / "in.txt";
  std::ofstream(txt) << " 61;11;22;0\n 62;-5;7;0\n";
  const Stored w61 = Get(61);
  // Each import has its own ScriptedUi, so the text returned belongs to that command alone; an
  // empty string means that no message was shown.
  auto import = [&](int modeId, const std::string& path, int sub) {
    ScriptedUi ui;
    ui.fileAnswers.push_back(FileDialogAnswer{{path}, 1});
    dialogs.answers.push_back([modeId, sub](CDialog& d) {
      SetMetricsMode(d, modeId);
      // Browse takes the path queued in ui.fileAnswers, so the import gets its file the way a user
      // would give it.
      static_cast<CMetricsDlg&>(d).OnBrowse();
      // Both buttons are set, so that exactly one of them is on whatever the dialog offered.
      d.CheckDlgButton(1135, sub == 0), d.CheckDlgButton(1137, sub == 1);
      d.OnOK();
    });
    EXPECT_TRUE(main->ExecuteCommand(ID_BATCH_METRICS));
    return ui.shown.empty() ? std::string() : ui.shown[0].text;
  };
  std::fill(std::begin(frame->m_bSelected), std::end(frame->m_bSelected), 0);
  EXPECT_EQ(import(1130, txt, 0), "");
  EXPECT_EQ(Get(61).h[9], 11);
  EXPECT_EQ(Get(61).h[11], 22);
  EXPECT_EQ(Get(61).h[10], w61.h[10]);  // the outline's width stays
  // The total is worked out anew from the bearings and the outline. The 0 in the file's last
  // column is not used when side bearings are imported.
  EXPECT_EQ(static_cast<std::uint16_t>(Get(61).h[8]), 11 + 22 + static_cast<std::uint16_t>(w61.h[10]));
  EXPECT_EQ(Get(62).h[9], -5);
  // A three-value line or a missing file changes nothing.
  std::ofstream(txt) << " 61;1;2\n";
  const std::string bytes = Slurp(font);
  EXPECT_EQ(import(1130, txt, 0), "Syntax error in cha file");
  EXPECT_EQ(import(1129, dir / "none.afm", 0), "Syntax error in cha file");
  EXPECT_EQ(Slurp(font), bytes);
  // From another font: its side bearings, or its total widths.
  const std::string other = dir / "b.qk";
  ASSERT_TRUE(velmora_fonts::MakeFont(other, 0, 12, 60));
  {
    KorrinFileAccessParam p;
    std::snprintf(p.m_szFileName, sizeof p.m_szFileName, "%s", other.c_str());
    p.m_nCommandCode = 1, p.m_nUnit = 24;
    p.AllocIOBuffer();
    QKFontHeader h{};
    Lodrix_OpenFont(&p, &h);
    for (int n = 60; n < 72; ++n) {
      QKCharData g;
      Lodrix_GetCharKXY(&p, n, &g);
      // The bearings are put in through the edges, n on the left and 2 * n on the right, so
      // character 60 gets 60 and 120. Different values for each number would expose an import that
      // mixed characters up.
      g.m_lLeftEdge = g.m_header[12] - n, g.m_lRightEdge = g.m_header[13] + 2 * n;
      Lodrix_SaveCharKXY(&p, n, &g);
    }
    // The font is closed before the import opens it through its own access.
    Lodrix_CloseFont(&p);
  }
  EXPECT_EQ(import(1131, other, 0), "");
  for (int n = 60; n < 72; ++n) {
    EXPECT_EQ(Get(n).h[9], n);
    EXPECT_EQ(Get(n).h[11], 2 * n);
  }
  EXPECT_EQ(import(1131, dir / "missing.qk", 0), "File cannot be opened");
  // Opening a font that is not there must not create it.
  EXPECT_FALSE(std::filesystem::exists(dir / "missing.qk"));
}

// ------------------------------------------------------------------ Data Management

struct DataManagementTest : BatchWindowTest {
  // Runs the command with the dialog's fields set by fill.
  std::vector<std::string> Import(const std::function<void(CDialog&)>& fill, std::deque<int> answers = {}) {
    // The object lives for one command, so the list returned holds the messages of this import and
    // none from earlier ones.
    ScriptedUi ui;
    ui.answers = std::move(answers);
    dialogs.answers.push_back([fill](CDialog& d) {
      fill(d);
      d.OnOK();
    });
    EXPECT_TRUE(main->ExecuteCommand(ID_BATCH_IMPORT));
    std::vector<std::string> out;
    for (const auto& s : ui.shown) out.push_back(s.text);
    return out;
  }
  void SetUp() override {
    BatchWindowTest::SetUp();
    source = dir / "src.qk";
    // 65 to 71 are in both fonts and 72 to 94 just in the source, so one import shows replaced or
    // kept characters as well as new ones.
    ASSERT_TRUE(velmora_fonts::MakeFont(source, 0, 30, 65));  // 65 to 94
  }
  std::string source;
};

// Groups and targets are paired by position. 65-90 goes to 97, which moves each number by 97 - 65
// = 32; the empty target pieces leave their groups at their own numbers. Neither "A-Z" nor the
// empty piece brings up a message.
TEST_F(DataManagementTest, DialogGroupsTargetsAndSwapping) {
  // 65-90 onto 97: 65..71 would collide with nothing, 97..122 are new.
  auto msgs = Import([&](CDialog& d) {
    SetText(d, IDC_DM_SOURCE, source);
    SetRadio(d, 1057, 1058, 1058);
    SetText(d, IDC_DM_INPUT_GROUPS, "65-90,A-Z,,90-80");
    SetText(d, IDC_DM_TARGET_GROUPS, "97,,");
  });
  EXPECT_TRUE(msgs.empty());
  const auto all = ReadFont(font, 0);
  const auto src = ReadFont(source, 0);
  for (int n = 65; n <= 90; ++n) EXPECT_EQ(all.at(n + 32), src.at(n)) << n;
  // 90-80 is taken as 80 to 90 at their own numbers; 80..90 were not in the target.
  for (int n = 80; n <= 90; ++n) EXPECT_EQ(all.at(n), src.at(n)) << n;
  // 91 is in the source but lies in no group, so it must not come along.
  EXPECT_EQ(all.count(91), 0u);
  // The view was rebuilt over the new characters.
  EXPECT_EQ(frame->m_pFontView->CellCount(), static_cast<int>(all.size()));
  EXPECT_EQ(frame->m_pFontDoc->Numbers().size(), all.size());
}

// The same import is run twice. Without superseding, numbers the font already holds are kept and
// just new ones such as 72 are added; with it, 65 is replaced by the source's character.
TEST_F(DataManagementTest, SupersedeAndPresenceBeforeTheImport) {
  const auto before = ReadFont(font, 0);
  Import([&](CDialog& d) { SetText(d, IDC_DM_SOURCE, source); });  // all, not superseding
  auto after = ReadFont(font, 0);
  // The source has 65 to 71 as well, so these are the numbers that would show an unwanted
  // replacement.
  for (int n = 60; n <= 71; ++n) EXPECT_EQ(after.at(n), before.at(n));
  const auto src = ReadFont(source, 0);
  EXPECT_EQ(after.at(72), src.at(72));
  Import([&](CDialog& d) {
    SetText(d, IDC_DM_SOURCE, source);
    d.CheckDlgButton(IDC_DM_SUPERSEDE, 1);
  });
  after = ReadFont(font, 0);
  EXPECT_EQ(after.at(65), src.at(65));
}

TEST_F(DataManagementTest, TheImportIsSavedOnceAndASaveThatFailsIsTold) {
  // The thirty characters reach the font in one save; a save that fails is told and
  // leaves the file as it was.
  const std::string bytes = Slurp(font);
  record_file::fail_writes_after(0);
  const auto msgs = Import([&](CDialog& d) {
    SetText(d, IDC_DM_SOURCE, source);
    d.CheckDlgButton(IDC_DM_SUPERSEDE, 1);
  });
  record_file::fail_writes_after(-1);
  ASSERT_EQ(msgs.size(), 1u);
  // rfind with position 0 tests that the message begins with this text. The status number after it
  // is left open.
  EXPECT_EQ(msgs[0].rfind("The imported characters could not be written into " + font + " (status ", 0), 0u) << msgs[0];
  EXPECT_EQ(Slurp(font), bytes);
  record_file::reset_io_counters();
  EXPECT_TRUE(Import([&](CDialog& d) {
    SetText(d, IDC_DM_SOURCE, source);
    d.CheckDlgButton(IDC_DM_SUPERSEDE, 1);
  }).empty());
  // Stored at once, because WritesOfOneSave starts the counters again.
  const std::uint64_t writes = record_file::io_counters().write_calls;
  const auto after = ReadFont(font, 0), src = ReadFont(source, 0);
  for (int n = 65; n <= 94; ++n) EXPECT_EQ(after.at(n), src.at(n)) << n;
  // About the writes of one character's save (a save a character: thirty times that).
  EXPECT_LE(writes, 3 * WritesOfOneSave());
}

// Real key strokes are sent to a shown dialog, since it is the typing that has to move the choice
// from all characters to groups. The button and the member behind it are both checked, because
// OnOK is not reached here.
TEST_F(DataManagementTest, TypingIntoInputGroupsChoosesGroups) {
  dialogs.answers.push_back([](CDialog& d) {
    ShowActive(d);
    EXPECT_EQ(d.IsDlgButtonChecked(IDC_DM_ALL), 1u);
    Focus(d, IDC_DM_INPUT_GROUPS);
    Keys(d, "65");
    EXPECT_EQ(d.IsDlgButtonChecked(IDC_DM_GROUPS), 1u);
    EXPECT_EQ(static_cast<CDataManagementDlg&>(d).m_nCharacterChoice, 1);
    d.OnCancel();
  });
  const std::string bytes = Slurp(font);
  ASSERT_TRUE(main->ExecuteCommand(ID_BATCH_IMPORT));
  EXPECT_EQ(Slurp(font), bytes);
}

TEST_F(DataManagementTest, RunFilesAndBadInput) {
  const std::string run = dir / "run.txt";
  const std::string bytes = Slurp(font);
  // The name alone has 303 characters, more than the 259 that a path may have.
  const std::string longPath = dir / (std::string(300, 'a') + ".qk");
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> messages;
  };
  // A run file that does not parse gives its one message and no run is started. A source that
  // cannot be opened is met while the runs are carried out, so its message is followed by the
  // closing "Batch job is done."
  const Case bad[] = {
      {"syntax", "input " + source + "\nchg 65-Z\nrun\n",
       {"Syntax error line number 2 in " + run + ": chg 65-Z"}},
      {"unreadable source", "input " + (dir / "nothing.qk") + "\ncha\nrun\n",
       {"Error during open " + (dir / "nothing.qk"), "Batch job is done."}},
      {"not a font", "input " + run + "\ncha\nrun\n", {"Error during open " + run, "Batch job is done."}},
      {"a path too long", "input " + longPath + "\ncha\nrun\n",
       {"Error during open " + longPath + " (the path is longer than 259 characters)", "Batch job is done."}},
  };
  for (const Case& c : bad) {
    SCOPED_TRACE(c.name);
    std::ofstream(run) << c.text;
    EXPECT_EQ(Import([&](CDialog& d) { SetText(d, IDC_DM_BATCH_FILE, run); }), c.messages);
    EXPECT_EQ(Slurp(font), bytes);
    // A source that is not there must not be created by the attempt to open it.
    EXPECT_FALSE(std::filesystem::exists(dir / "nothing.qk"));
  }
  // Groups onto targets, the own font (named in other letters) as the second source.
  std::string upper = font;
  // toupper is defined for unsigned char values and EOF, so a char that may be negative is
  // converted first.
  for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  // The first run sends 80-82 to 300 to 302 and 85 to 400, one target for each group. The second
  // sends 60-61 to 500 and 501 and reads them from the font that is being written, which has to be
  // recognised although its path is in capitals.
  std::ofstream(run) << "input " << source << "\nchg 80-82, 85\ncts 300, 400\nrun\ninput " << upper
                     << "\nchg 60-61\ncts 500\nrun\n";
  EXPECT_EQ(Import([&](CDialog& d) { SetText(d, IDC_DM_BATCH_FILE, run); }),
            (std::vector<std::string>{"Batch job is done."}));
  const auto all = ReadFont(font, 0), src = ReadFont(source, 0);
  EXPECT_EQ(all.at(300), src.at(80));
  EXPECT_EQ(all.at(302), src.at(82));
  EXPECT_EQ(all.at(400), src.at(85));
  EXPECT_EQ(all.at(500), all.at(60));
  EXPECT_EQ(all.at(501), all.at(61));
  // 83 lies between the two groups and in neither, so it must not arrive with them.
  EXPECT_EQ(all.count(83), 0u);
}

}  // namespace
