// The tracing entry points: statuses and messages, the new QK font's parameters, the
// selection modes and the overwrite flag.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "brannoc.h"
#include "file_access.h"
#include "lodrix.h"
#include "record_file.h"
#include "sc_scans.h"
#include "string_table.h"
#include "scoped_temp_dir.h"
#include "traced_font.h"
#include "ui_services.h"

namespace {
using sc_scans::Bitmap;
using sc_scans::Glyph;

// A solid black square of size x size pixels with two white pixels on every side. The corners
// given to rect are both inclusive, so size 6 gives a 10 x 10 bitmap with columns and rows 2 to 7
// black, and an advance of 12.
Glyph square_glyph(int number, int size = 6) {
  Glyph g;
  g.number = number;
  g.bitmap = Bitmap(size + 4, size + 4);
  g.bitmap.rect(2, 2, size + 1, size + 1);
  g.advance = size + 6;
  g.left = 1;
  return g;
}

// The square of size 12 covers pixels 2 to 13; clearing 5 to 10 leaves a frame three pixels thick
// around a 6 x 6 hole. It traces as two contours of five points each, so the tests tell it from
// square_glyph by 10 points against 5.
Glyph ring_glyph(int number) {
  Glyph g = square_glyph(number, 12);
  g.bitmap.rect(5, 5, 10, 10, false);
  return g;
}

// Columns of many one-pixel runs: more run words than the tracer's buffer holds.
Glyph striped_glyph(int number, int columns, int runs_per_column, int last_runs = -1) {
  Glyph g;
  g.number = number;
  // The odd height leaves a white row below the last run. A column of n runs then takes 2n + 1 run
  // words, black and white alternating: 33 runs make 67 words.
  g.bitmap = Bitmap(columns, 2 * runs_per_column + 1);
  for (int x = 0; x < columns; ++x) {
    // A negative last_runs leaves the last column like the others; zero or more sets its own run
    // count, which lets a test hit an exact total of run words.
    const int runs = x == columns - 1 && last_runs >= 0 ? last_runs : runs_per_column;
    for (int r = 0; r < runs; ++r) g.bitmap.set(x, 2 * r);
  }
  g.advance = columns;
  return g;
}

// A grid of 2 x 2 squares: five corner points each.
Glyph dotted_glyph(int number, int per_side) {
  Glyph g;
  g.number = number;
  // Each square takes two pixels and one white pixel follows it, with one more white line at the
  // top and left. The squares never touch, so each is a contour of its own and the point count is
  // per_side * per_side * 5.
  g.bitmap = Bitmap(3 * per_side + 1, 3 * per_side + 1);
  for (int i = 0; i < per_side; ++i)
    for (int j = 0; j < per_side; ++j) g.bitmap.rect(1 + 3 * i, 1 + 3 * j, 2 + 3 * i, 2 + 3 * j);
  g.advance = g.bitmap.w;
  return g;
}

// Settings under which straight shapes come out as plain corner polygons, which is what makes the
// exact point counts in these tests possible. Specks of one or two pixels are dropped.
TraceParams polygon_params() {
  TraceParams p;
  p.dust_limit = 2;
  p.tolerance_mode = 2;
  return p;
}

// Record-file calls that fail where a healthy file system does not.
int fail_command = 0;
// Stands in for rws_ and passes every call on to it, so the file is really written and closed.
// Only the command chosen in fail_command fails, and a case must set that before it installs this
// function.
void rws_failing(int& command, int& unit, const char* name, std::int16_t* buffer, int& length,
                 char* mode, int& status, int name_length) {
  // Decided once before the call, because command is passed by reference and the same answer must
  // switch the write failure on and off again.
  const bool fail_flush = command == record_file::kFlush && fail_command == record_file::kFlush;
  if (fail_flush) record_file::fail_writes_after(0);
  rws_(command, unit, name, buffer, length, mode, status, name_length);
  if (fail_flush) record_file::fail_writes_after(-1);
  // The real close has already run, so only the reported status is bad and no file stays open
  // behind the test.
  if (command == record_file::kClose && fail_command == record_file::kClose) status = 4;
}
// Writes nothing and only reports the error. The long unnamed parameter list has to match the type
// of the record call it replaces.
void rwbqk_failing(const char*, int&, int&, char*, const char*, std::int16_t*, int&, float*,
                   std::int16_t*, int&, std::int16_t*, int&, short*, float*, float*, int&,
                   int& status, int, int, int) {
  status = record_file::kWriteError;
}

// One way to bring about a status: run prepares the files in the given folder, calls the entry
// point with or without messages and returns the status it got.
struct Case {
  const char* name;
  int status;
  std::function<int(sc_scans::Buffers&, const ScopedTempDir&, bool with_messages)> run;
};

// Sends the same job through convert or through SCtoQK, so that each case can compare the two.
// Mode 0 takes the whole font, mode 1 the single character first, and mode 2 the range from first
// to last.
int run_entry(bool messages, sc_scans::Buffers& b, const std::string& sc, const std::string& qk,
              const TraceParams& p, int mode = 0, int overwrite = 1, int first = 0, int last = 0) {
  if (!messages) return sc_scans::convert(b, sc, qk, p, mode, overwrite, first, last);
  // No status has this value, so an SCtoQK that returned without setting its status would fail the
  // comparison.
  int status = -1;
  SCtoQK(sc.c_str(), qk.c_str(), "Tracer", mode, overwrite, first, last, &p, b.sc.data(),
         b.record.data(), b.qk.data(), b.x.data(), b.y.data(), b.kinds.data(), b.runs.data(), &status);
  return status;
}

// Each lambda copies p, since the list outlives this function's local variable.
std::vector<Case> cases() {
  const TraceParams p = polygon_params();
  return {
      {"done", 0,
       [p](sc_scans::Buffers& b, const ScopedTempDir& d, bool m) {
         sc_scans::write_sc_font(d / "a.sc", {square_glyph(65), ring_glyph(66)});
         return run_entry(m, b, d / "a.sc", d / "a.qk", p);
       }},
      {"missing buffer", 1,
       [p](sc_scans::Buffers& b, const ScopedTempDir& d, bool m) {
         sc_scans::write_sc_font(d / "a.sc", {square_glyph(65)});
         b.runs.clear();
         // Clearing alone would keep the storage and a usable data() pointer; the request to
         // shrink gives the storage back, so that the entry point receives no buffer.
         b.runs.shrink_to_fit();
         return run_entry(m, b, d / "a.sc", d / "a.qk", p);
       }},
      {"QK folder missing", 2,
       [p](sc_scans::Buffers& b, const ScopedTempDir& d, bool m) {
         sc_scans::write_sc_font(d / "a.sc", {square_glyph(65)});
         return run_entry(m, b, d / "a.sc", d / "no/such/folder/a.qk", p);
       }},
      {"QK file not a font", 3,
       [p](sc_scans::Buffers& b, const ScopedTempDir& d, bool m) {
         sc_scans::write_sc_font(d / "a.sc", {square_glyph(65)});
         d.Write("a.qk", std::string(9000, 'x'));
         return run_entry(m, b, d / "a.sc", d / "a.qk", p);
       }},
      {"SC file missing", 4,
       [p](sc_scans::Buffers& b, const ScopedTempDir& d, bool m) {
         return run_entry(m, b, d / "none.sc", d / "a.qk", p);
       }},
      {"SC character unreadable", 5,
       [p](sc_scans::Buffers& b, const ScopedTempDir& d, bool m) {
         // 15,000 lines of 67 words: more run words than the tracer's buffer holds.
         sc_scans::write_sc_font(d / "a.sc", {square_glyph(65), striped_glyph(66, 15000, 33)});
         return run_entry(m, b, d / "a.sc", d / "a.qk", p);
       }},
      {"single character missing", 6,
       [p](sc_scans::Buffers& b, const ScopedTempDir& d, bool m) {
         sc_scans::write_sc_font(d / "a.sc", {square_glyph(65)});
         // The arguments after p are mode 1, overwrite 1 and character 70, while the font holds
         // only 65.
         return run_entry(m, b, d / "a.sc", d / "a.qk", p, 1, 1, 70);
       }},
      {"no resolution", 7,
       [p](sc_scans::Buffers& b, const ScopedTempDir& d, bool m) {
         sc_scans::FontWords w;
         w.zero_resolution = true;
         sc_scans::write_sc_font(d / "a.sc", {square_glyph(65)}, w);
         return run_entry(m, b, d / "a.sc", d / "a.qk", p);
       }},
      {"character write fails", 8,
       [p](sc_scans::Buffers& b, const ScopedTempDir& d, bool m) {
         sc_scans::write_sc_font(d / "a.sc", {square_glyph(65)});
         BrannocRecordCalls calls;
         calls.rwbqk = rwbqk_failing;
         brannoc_set_record_calls(calls);
         const int s = run_entry(m, b, d / "a.sc", d / "a.qk", p);
         // The record calls are shared by the whole program. They are put back before returning,
         // or every later case would fail with the write error too.
         brannoc_set_record_calls({});
         return s;
       }},
      {"flush fails", 9,
       [p](sc_scans::Buffers& b, const ScopedTempDir& d, bool m) {
         sc_scans::write_sc_font(d / "a.sc", {square_glyph(65)});
         BrannocRecordCalls calls;
         calls.rws = rws_failing;
         fail_command = record_file::kFlush;
         brannoc_set_record_calls(calls);
         const int s = run_entry(m, b, d / "a.sc", d / "a.qk", p);
         brannoc_set_record_calls({});
         return s;
       }},
      {"close fails", 10,
       [p](sc_scans::Buffers& b, const ScopedTempDir& d, bool m) {
         sc_scans::write_sc_font(d / "a.sc", {square_glyph(65)});
         BrannocRecordCalls calls;
         calls.rws = rws_failing;
         // The flush case leaves its own command in this variable, so it must be set anew here.
         fail_command = record_file::kClose;
         brannoc_set_record_calls(calls);
         const int s = run_entry(m, b, d / "a.sc", d / "a.qk", p);
         brannoc_set_record_calls({});
         return s;
       }},
      {"character kept", 11,
       [p](sc_scans::Buffers& b, const ScopedTempDir& d, bool m) {
         sc_scans::write_sc_font(d / "a.sc", {square_glyph(65)});
         // The first run creates character 65 in a.qk; the second, with overwrite off, then finds
         // it there and must keep it.
         sc_scans::convert(b, d / "a.sc", d / "a.qk", p);
         return run_entry(m, b, d / "a.sc", d / "a.qk", p, 0, 0);
       }},
  };
}

// Runs each case twice, first without and then with messages. Only the second run may show a
// message, exactly one, and a status of 0 shows none.
TEST(TracingDriver, EveryStatusIsReachedAndOnlySCtoQKShowsItsText) {
  for (const Case& c : cases()) {
    for (bool messages : {false, true}) {
      // Folder, buffers and message recorder are new for each run: a QK file left behind would
      // change the next result, and the missing buffer case destroys one of its buffers.
      ScopedTempDir dir;
      sc_scans::Buffers buffers;
      ScriptedUi ui;
      EXPECT_EQ(c.run(buffers, dir, messages), c.status) << c.name;
      if (!messages || c.status == 0) {
        EXPECT_TRUE(ui.shown.empty()) << c.name;
        continue;
      }
      ASSERT_EQ(ui.shown.size(), 1u) << c.name;
      EXPECT_EQ(ui.shown[0].text, brannoc_status_text(c.status)) << c.name;
      EXPECT_EQ(ui.shown[0].type, static_cast<UINT>(MB_OK));
    }
  }
  // The loop compares the shown text with the same function that supplies it, so a wrong text
  // would pass there; these lines pin some texts literally. Numbers outside 1 to 11 have no text.
  EXPECT_STREQ(brannoc_status_text(6),
               "SC->QK: cannot find the SC character specified in single character mode");
  EXPECT_STREQ(brannoc_status_text(11),
               "SC->QK: WARNING: at least one QK character has not been overwritten");
  EXPECT_STREQ(brannoc_status_text(0), "");
  EXPECT_STREQ(brannoc_status_text(12), "");
}

TEST(TracingDriver, MessagesComeFromTheLibrarysOwnStringTable) {
  // The program has a string of the same number: SCtoQK still shows its own.
  platform::RegisterStrings({{7, "the program's own string 7"}});
  ScopedTempDir dir;
  sc_scans::Buffers b;
  ASSERT_TRUE(sc_scans::write_sc_font(dir / "a.sc", {square_glyph(65)}));
  ScriptedUi ui;
  int status = -1;
  const TraceParams p = polygon_params();
  // Single character mode with character 70, which the font lacks, is a simple way to get a
  // message.
  SCtoQK((dir / "a.sc").c_str(), (dir / "a.qk").c_str(), "Tracer", 1, 1, 70, 0, &p, b.sc.data(),
         b.record.data(), b.qk.data(), b.x.data(), b.y.data(), b.kinds.data(), b.runs.data(), &status);
  EXPECT_EQ(status, 6);
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0].text, "SC->QK: cannot find the SC character specified in single character mode");
  EXPECT_EQ(AfxLoadString(7), "the program's own string 7");  // outside the call
  platform::RegisterStrings({{7, ""}});
}

TEST(TracingDriver, NewQKFontCarriesTheTracerParameters) {
  ScopedTempDir dir;
  sc_scans::Buffers b;
  ASSERT_TRUE(sc_scans::write_sc_font(dir / "a.sc", {square_glyph(65), ring_glyph(66)}));
  ASSERT_EQ(sc_scans::convert(b, dir / "a.sc", dir / "a.qk", polygon_params()), 0);
  KorrinFileAccessParam access;
  std::snprintf(access.m_szFileName, sizeof access.m_szFileName, "%s", (dir / "a.qk").c_str());
  access.m_nCommandCode = record_file::kOpenReadOnly;
  access.AllocIOBuffer();
  QKFontHeader header{};
  Lodrix_OpenExistingFont(&access, &header);
  ASSERT_EQ(access.m_nStatus, 0);
  EXPECT_EQ(header.Word(QKFontHeader::kBodySize), 15000);
  // Distance and cap height are a quarter and three quarters of the body size: 3750 + 11250 =
  // 15000.
  EXPECT_EQ(header.Word(QKFontHeader::kDistance), 3750);
  EXPECT_EQ(header.Word(QKFontHeader::kCapHeight), 11250);
  EXPECT_EQ(header.Word(QKFontHeader::kXHeight), 6950);
  EXPECT_EQ(header.Word(QKFontHeader::kCharCount), 2);
  // Only the six characters of the name are compared, whatever follows them in the field.
  EXPECT_EQ(std::string(header.m_szFileName).substr(0, 6), "Tracer");
  // Closed before read_traced_font opens the same file by its path.
  Lodrix_CloseFont(&access);

  const TracedFont f = read_traced_font(dir / "a.qk");
  ASSERT_EQ(f.status, 0);
  ASSERT_EQ(f.glyphs.size(), 2u);
  // The square as a corner polygon: start point, four corners (the last closes it).
  const auto& square = f.glyphs.at(65);
  ASSERT_EQ(square.n(), 5);
  EXPECT_EQ(square.k[0], 12);
  for (int i = 1; i < 5; ++i) EXPECT_EQ(square.k[i], 13);
  EXPECT_EQ(square.x[4], square.x[0]);
  EXPECT_EQ(square.y[4], square.y[0]);
  // Five points for the outer contour of the ring and five for its hole.
  EXPECT_EQ(f.glyphs.at(66).n(), 10);
}

TEST(TracingDriver, AxisAlignedShapesHaveExactExtentsInQKUnits) {
  ScopedTempDir dir;
  sc_scans::Buffers b;
  Glyph g;
  g.number = 70;
  g.bitmap = Bitmap(40, 30);
  // Black covers columns 5 to 24 and rows 3 to 20, which is 20 x 18 pixels; the hole lies wholly
  // inside, so it adds points but does not change the extents.
  g.bitmap.rect(5, 3, 24, 20);
  g.bitmap.rect(9, 8, 14, 15, false);
  g.advance = 40;
  for (int dpi : {300, 600}) {
    sc_scans::FontWords w;
    w.dpi = dpi;
    const std::string sc = dir / ("f" + std::to_string(dpi) + ".sc");
    const std::string qk = dir / ("f" + std::to_string(dpi) + ".qk");
    ASSERT_TRUE(sc_scans::write_sc_font(sc, {g}, w));
    ASSERT_EQ(sc_scans::convert(b, sc, qk, polygon_params()), 0);
    const TracedFont f = read_traced_font(qk);
    ASSERT_EQ(f.status, 0);
    const auto& q = f.glyphs.at(70);
    // The resolution is first rounded to whole pixels per 15 cm. At 300 dpi that is 1772, so a
    // pixel is about 8.465 units and the shape about 169.3 wide; at 600 dpi it is 3543, giving
    // about 4.234 and 84.7.
    const double s = 150000.0 / static_cast<int>(dpi / 2.54 * 15 + 0.5) / 10;  // QK units a pixel
    float minx = 1e9f, maxx = -1e9f, miny = 1e9f, maxy = -1e9f;
    for (int i = 0; i < q.n(); ++i) {
      minx = std::min(minx, q.x[i]);
      maxx = std::max(maxx, q.x[i]);
      miny = std::min(miny, q.y[i]);
      maxy = std::max(maxy, q.y[i]);
    }
    // The record stores whole units, x from the left edge of the black (the left side
    // bearing, here the glyph's left margin, carries the offset).
    EXPECT_EQ(minx, 0) << dpi;
    EXPECT_NEAR(maxx, 20 * s, 1.0) << dpi;
    // The five white columns left of the black, about 42.3 units at 300 dpi, are kept here and not
    // in the x coordinates.
    EXPECT_NEAR(q.h[9], 5 * s, 0.5) << dpi;
    EXPECT_NEAR(miny, 3 * s, 0.5) << dpi;
    // Row 20 is the last black one, so its far edge lies at 21 pixels.
    EXPECT_NEAR(maxy, 21 * s, 0.5) << dpi;
    ASSERT_EQ(q.n(), 10);
  }
}

TEST(TracingDriver, RangeWithoutCharactersWritesNothing) {
  ScopedTempDir dir;
  sc_scans::Buffers b;
  ASSERT_TRUE(sc_scans::write_sc_font(dir / "a.sc", {square_glyph(65), square_glyph(90)}));
  // A gap between the two characters, a reversed range and a range behind the last character. All
  // three succeed and still leave a readable font without characters.
  const std::pair<int, int> ranges[] = {{70, 80}, {80, 70}, {91, 200}};
  for (auto [first, last] : ranges) {
    const std::string qk = dir / ("r" + std::to_string(first) + ".qk");
    EXPECT_EQ(sc_scans::convert(b, dir / "a.sc", qk, polygon_params(), 2, 1, first, last), 0);
    const TracedFont f = read_traced_font(qk);
    ASSERT_EQ(f.status, 0);
    EXPECT_TRUE(f.glyphs.empty()) << first << ".." << last;
  }
  // The upper limit belongs to the range, so 60 to 65 finds character 65.
  EXPECT_EQ(sc_scans::convert(b, dir / "a.sc", dir / "in.qk", polygon_params(), 2, 1, 60, 65), 0);
  EXPECT_EQ(read_traced_font(dir / "in.qk").glyphs.size(), 1u);
  // Single character mode gets no last character here; the default of 0 does not matter to it.
  EXPECT_EQ(sc_scans::convert(b, dir / "a.sc", dir / "one.qk", polygon_params(), 1, 1, 90), 0);
  EXPECT_EQ(read_traced_font(dir / "one.qk").glyphs.count(90), 1u);
}

TEST(TracingDriver, OverwriteOffKeepsAPresentCharacterByteForByte) {
  ScopedTempDir dir;
  sc_scans::Buffers b;
  ASSERT_TRUE(sc_scans::write_sc_font(dir / "first.sc", {square_glyph(65, 6)}));
  ASSERT_TRUE(sc_scans::write_sc_font(dir / "second.sc", {ring_glyph(65), square_glyph(66)}));
  ASSERT_EQ(sc_scans::convert(b, dir / "first.sc", dir / "a.qk", polygon_params()), 0);
  const TracedFont before = read_traced_font(dir / "a.qk");
  // Status 11 is a warning and does not stop the run: 65 keeps its old square while the new
  // character 66 is still added.
  EXPECT_EQ(sc_scans::convert(b, dir / "second.sc", dir / "a.qk", polygon_params(), 0, 0), 11);
  const TracedFont after = read_traced_font(dir / "a.qk");
  ASSERT_EQ(after.glyphs.size(), 2u);
  const auto& a = before.glyphs.at(65);
  const auto& c = after.glyphs.at(65);
  EXPECT_EQ(a.k, c.k);
  EXPECT_EQ(a.x, c.x);
  EXPECT_EQ(a.y, c.y);
  // h is a plain array, so its 17 values are copied into vectors to compare contents and not
  // addresses.
  EXPECT_EQ(std::vector<float>(a.h, a.h + 17), std::vector<float>(c.h, c.h + 17));
  // With overwrite on it is replaced.
  EXPECT_EQ(sc_scans::convert(b, dir / "second.sc", dir / "a.qk", polygon_params(), 0, 1), 0);
  EXPECT_EQ(read_traced_font(dir / "a.qk").glyphs.at(65).n(), 10);
}

TEST(TracingDriver, EmptyAndDustOnlyCharactersBecomeEmptyQKCharacters) {
  ScopedTempDir dir;
  sc_scans::Buffers b;
  Glyph empty;
  empty.number = 32;
  empty.bitmap = Bitmap(5, 5);
  Glyph dust;
  dust.number = 46;
  dust.bitmap = Bitmap(6, 6);
  dust.bitmap.set(2, 2);
  // This two-pixel run touches the single pixel at (2, 2) only by a corner. Both pieces vanish
  // under the dust limit of 2.
  dust.bitmap.rect(3, 3, 4, 3);
  ASSERT_TRUE(sc_scans::write_sc_font(dir / "a.sc", {empty, dust}));
  ASSERT_EQ(sc_scans::convert(b, dir / "a.sc", dir / "a.qk", polygon_params()), 0);
  const TracedFont f = read_traced_font(dir / "a.qk");
  // A character without any contour is still written to the font, with no points, and is not left
  // out.
  ASSERT_EQ(f.glyphs.size(), 2u);
  EXPECT_EQ(f.glyphs.at(32).n(), 0);
  EXPECT_EQ(f.glyphs.at(46).n(), 0);
}

TEST(TracingDriver, CharacterBeyondThePointArraysIsRefused) {
  ScopedTempDir dir;
  sc_scans::Buffers b;
  // 78 x 78 squares of five points: 30,420 points, more than the 30,000 the arrays hold;
  // 110 x 110: 60,500, more than any traced character may have.
  for (int side : {78, 110}) {
    const std::string sc = dir / ("d" + std::to_string(side) + ".sc");
    // The small square comes first, so it is already stored when the large character is refused.
    ASSERT_TRUE(sc_scans::write_sc_font(sc, {square_glyph(65), dotted_glyph(66, side)}));
    EXPECT_EQ(sc_scans::convert(b, sc, dir / ("d" + std::to_string(side) + ".qk"), polygon_params()), 7);
    // The character traced before stays in the font.
    EXPECT_EQ(read_traced_font(dir / ("d" + std::to_string(side) + ".qk")).glyphs.size(), 1u);
  }
  // 77 x 77 squares: 29,645 points fit.
  ASSERT_TRUE(sc_scans::write_sc_font(dir / "fit.sc", {dotted_glyph(66, 77)}));
  EXPECT_EQ(sc_scans::convert(b, dir / "fit.sc", dir / "fit.qk", polygon_params()), 0);
  EXPECT_EQ(read_traced_font(dir / "fit.qk").glyphs.at(66).n(), 77 * 77 * 5);
}

TEST(TracingDriver, RunWordsWithoutRoomForTheTracersLinesAreRefused) {
  ScopedTempDir dir;
  sc_scans::Buffers b;
  // 14,925 lines of 67 words and one of 23: 999,998 run words; the tracer adds three.
  ASSERT_TRUE(sc_scans::write_sc_font(dir / "a.sc", {striped_glyph(66, 14926, 33, 11)}));
  // The count is 14,925 * 67 + 23 = 999,998. Unlike the 1,005,000 words of the unreadable
  // character case, these can still be read, so the refusal comes from the tracing step with 7 and
  // not from reading with 5.
  EXPECT_EQ(sc_scans::convert(b, dir / "a.sc", dir / "a.qk", polygon_params()), 7);
}

TEST(TracingDriver, OtherSelectionModesAreRefused) {
  ScopedTempDir dir;
  sc_scans::Buffers b;
  ASSERT_TRUE(sc_scans::write_sc_font(dir / "a.sc", {square_glyph(65)}));
  EXPECT_EQ(sc_scans::convert(b, dir / "a.sc", dir / "a.qk", polygon_params(), 3), 5);
  // The mode is refused before the QK font is created, so a bad call leaves no empty file behind.
  EXPECT_FALSE(std::filesystem::exists(dir / "a.qk"));
}

}  // namespace
