// The control values, the cvt, prep and fpgm tables, the hint source tables, the kern
// table and the vertical substitution tables of the TrueType run.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "cha_list.h"
#include "control_values.h"
#include "engine_commands.h"
#include "engine_entries.h"
#include "engine_qi_data.h"
#include "engine_runs.h"
#include "installed_engines.h"
#include "engine_records.h"
#include "hint_source_tables.h"
#include "kern_tables.h"
#include "qi_file.h"
#include "scoped_temp_dir.h"
#include "sfnt_font.h"
#include "truetype_subtables.h"
#include "tt_instructions.h"
#include "tt_programs.h"
#include "tt_run.h"
#include "type1_run.h"
#include "vertical_tables.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Owns one font for the length of a test: the constructor creates it and the destructor frees it.
// The constructor uses EXPECT because gtest's ASSERT macros return from the function and cannot be
// used in a constructor.
struct Font {
  SfntFont* f = nullptr;
  Font() { EXPECT_EQ(new_sfnt_font(&f, "test.ttf"), 0); }
  ~Font() { free_sfnt_font(&f); }
  // Returns a pointer into the font, valid only while the font lives, or null when the table is
  // absent. The reference to an array of five makes the compiler demand four characters plus the
  // terminator, so "cvt " needs its trailing space.
  const SfntTable* table(const char (&tag)[5]) const {
    SfntTable* t = nullptr;
    return find_sfnt_table(f, sfnt_tag(tag), &t) ? t : nullptr;
  }
  // Copies the table, so the result stays usable after the font is gone. A missing table and an
  // empty one both give an empty vector; tests that must tell them apart call table() instead.
  Bytes bytes(const char (&tag)[5]) const {
    const SfntTable* t = table(tag);
    return t ? Bytes(t->data, t->data + t->length) : Bytes();
  }
};

// Reads without a bounds check, so the caller must know that at + 1 lies inside the vector. The
// result is unsigned; tests that expect a negative value cast it to int16_t first.
unsigned be16(const Bytes& b, std::size_t at) { return unsigned(b[at]) << 8 | b[at + 1]; }
unsigned long be32(const Bytes& b, std::size_t at) { return (unsigned long)(be16(b, at)) << 16 | be16(b, at + 2); }

// Builds a control value set at scale 1.0, so heights and stems arrive as given. The single widths
// are fixed at 100 (y) and 120 (x) and the minimum distances at 64. EXPECT is used because the
// function returns a value.
ControlValueRecord values(const std::vector<int>& heights, const std::vector<int>& stems, int h_edge = 48,
                          int v_edge = 48) {
  PairList s, z;
  for (int v : stems) s.first.push_back(std::int16_t(v)), s.second.push_back(0);
  for (int v : heights) z.first.push_back(std::int16_t(v)), z.second.push_back(0);
  s.count = s.capacity = int(stems.size());
  z.count = z.capacity = int(heights.size());
  ControlValueRecord cv;
  EXPECT_EQ(set_cvt_entries(s, z, 1.0f, 100, 120, h_edge, v_edge, 64, 64, cv), 0);
  return cv;
}

// The bytes of a stream: pushes (stream order) and opcodes.
Bytes stream(std::initializer_list<std::uint8_t> b) { return Bytes(b); }

// The cases sit where the rule changes. Even code points are upper case at 0x136, odd ones at
// 0x139, and even ones again at 0x14A, so a plain parity test would fail. Figures give 4, and -1
// and 0xFFFF fall into group 1 like other unlisted values.
TEST(ControlValues, CharacterGroups) {
  const struct {
    long value;
    int group;
  } cases[] = {{0x24, 4},    {0x30, 4},    {0x39, 4},    {0x41, 2},    {0x5A, 2},    {0x61, 3},    {0x7A, 3},
               {0x100, 2},   {0x101, 3},   {0x136, 2},   {0x137, 3},   {0x138, 3},   {0x139, 2},   {0x13A, 3},
               {0x147, 2},   {0x148, 3},   {0x149, 3},   {0x14A, 2},   {0x14B, 3},   {0x177, 3},   {0x178, 2},
               {0xD7, 1},    {0xF7, 1},    {0x2211, 2},  {0xFB02, 3},  {0x20, 1},    {0xFFFF, 1},  {-1, 1},
               {0x3A2, 1},   {0x40D, 1},   {0x45D, 1},   {0x2105, 3},  {0x1EF3, 3}};
  for (const auto& c : cases) EXPECT_EQ(unicode_glyph_group(c.value), c.group) << std::hex << c.value;
}

TEST(ControlValues, PlainSetKeepsTheValuesBehindTheStems) {
  PairList s, z;
  s.first = {100, 200};
  s.second = {3, 4};
  s.count = s.capacity = 2;
  z.first = {1000, -250};
  z.second = {0, 0};
  z.count = z.capacity = 2;
  ControlValueRecord cv;
  ASSERT_EQ(set_cvt_entries(s, z, 0.5f, 150, 171, 40, 60, 32, 96, cv), 0);
  // The count stays 2 although the vector holds six values: four extra ones lie behind the counted
  // stems. Code that walks the stems must stop at count, not at first.size().
  EXPECT_EQ(cv.stems.count, 2);
  // Stems and single widths are scaled, with halves rounded up: 171 x 0.5 = 85.5 gives 86. The
  // minimum distances 32 and 96 are stored unscaled, and the cut-ins 40 and 60 do not appear in
  // this list.
  EXPECT_EQ(cv.stems.first, (std::vector<std::int16_t>{50, 100, 75, 86, 32, 96}));
  EXPECT_EQ(cv.stems.second[0], 3);
  EXPECT_EQ(cv.heights.first, (std::vector<std::int16_t>{500, -125}));
  EXPECT_EQ(cv.y_single_width(), 75);
  EXPECT_EQ(cv.x_single_width(), 86);
  EXPECT_EQ(cv.y_cut_in(), 40);
  EXPECT_EQ(cv.x_cut_in(), 60);
  EXPECT_EQ(cv.y_min_distance(), 32);
  EXPECT_EQ(cv.x_min_distance(), 96);
}

// A QI typeface of rectangles whose hint tables refer to stems.
class StemCounting : public ::testing::Test {
 protected:
  // Sets up an empty typeface with three stem widths in fort and four heights in fogl; hint
  // entries name a stem by its position in fort. The character list is initialised here because
  // Table() frees it before each reading.
  void SetUp() override {
    int st = 0;
    qifile_command(qi::kCreate, f, (dir / "s.qi").c_str(), 0, st);
    ASSERT_EQ(st, 0);
    f->fort.first = {100, 200, 300};
    f->fort.second = {0, 0, 0};
    f->fort.count = f->fort.capacity = 3;
    f->fogl.first = {700, 500, 0, -200};
    f->fogl.second = {0, 0, 0, 0};
    f->fogl.count = f->fogl.capacity = 4;
    chalist_init(&cha);
  }
  // Discards the typeface while the temporary directory still exists, since gtest calls TearDown
  // before the fixture and its members are destroyed. The character list is released later, in the
  // destructor.
  void TearDown() override {
    int st = 0;
    qifile_command(qi::kDiscard, f, (dir / "s.qi").c_str(), 0, st);
  }
  // A character with one box and hint entries (kind, stem).
  void Add(long number, float ymin, float ymax, const std::vector<std::pair<int, int>>& refs) {
    CharacterRecord r;
    grow_point_arrays(r.points, 5);
    grow_contour_arrays(r.contours, 1);
    // Four corners take five points, because the first is repeated to close the box. The contour's
    // last point is therefore index 4.
    r.points.count = 5;
    r.contours.count = 1;
    r.number = std::uint32_t(number);
    const float xs[5] = {0, 100, 100, 0, 0}, ys[5] = {ymin, ymin, ymax, ymax, ymin};
    for (int i = 0; i < 5; ++i) {
      r.points.kind[std::size_t(i)] = i == 0 ? 12 : 13;
      r.points.x[std::size_t(i)] = xs[i];
      r.points.y[std::size_t(i)] = ys[i];
    }
    r.contours.last_point[0] = 4;
    r.advance = 200;
    r.pair_lists = qi_pair_lists(*f);  // the hints index the typeface's own lists
    r.hints = new_hint_table();
    for (const auto& [kind, stem] : refs) {
      // The entry length depends on the hint kind, so the buffer is sized from Words() and zeroed.
      // Only the first three words are set, and the third carries the stem index that the
      // statistics count.
      std::vector<std::int16_t> e(std::size_t(r.hints->Kind(kind).Words()), 0);
      e[0] = 1, e[1] = 2, e[2] = std::int16_t(stem);
      grow_hint_list(r.hints->Kind(kind), e.data());
    }
    long n = number;
    ASSERT_EQ(qi_character_io(4, f, r, n), 0);
  }
  // A layout table of the given rows (number, unicode, weight).
  void Table(const std::vector<std::array<int, 3>>& rows) {
    // Writes a layout file and reads it back, so the tests go through the real reader. A row {101,
    // 0x41, 3} becomes "101;x0041;3". A weight of 0 is written as an empty cell, which makes it
    // the test for a missing weight.
    std::string text = "Version 002.000;;\nStarttable;;\nKorrinNum;UNINum;StatClass\n";
    for (const auto& r : rows)
      text += std::to_string(r[0]) + ";x" + [](int v) {
        char b[16];
        // Pads to at least four hex digits. A 32-bit value needs at most eight digits and a
        // terminator, so the 16 bytes suffice.
        std::snprintf(b, sizeof b, "%04X", v);
        return std::string(b);
      }(r[1]) + ";" + (r[2] ? std::to_string(r[2]) : std::string()) + "\n";
    text += "Endtable;;\n";
    // Drops the list of the previous call first, so one test can load several layouts in turn.
    chalist_free(&cha);
    chalist_init(&cha);
    ASSERT_EQ(chalist_read(dir.Write("t.cha", text).c_str(), &cha), 0);
  }
  ScopedTempDir dir;
  QI_FILE* f = nullptr;
  CHALIST cha{};
  CharacterRecord work;

 public:
  ~StemCounting() override { chalist_free(&cha); }
};

// Kind 4 entries count towards the horizontal result and kind 5 towards the vertical one, each
// multiplied by the character's weight. Stem 7 of character 101 lies outside the three stems and
// must not win, even where its weight equals that of stem 1.
TEST_F(StemCounting, DominantStemsByWeight) {
  Add(101, 0, 700, {{4, 1}, {5, 2}, {5, 0}, {4, 7}});
  Add(102, 0, 700, {{4, 0}, {5, 0}});
  Add(103, 0, 700, {{4, 2}, {5, 1}});
  const struct {
    std::vector<std::array<int, 3>> rows;
    int horizontal, vertical;
  } cases[] = {
      // Weights 1 each: stem 1 vs 0 (ties keep the earlier stem); vertical 0 twice.
      {{{101, 0x41, 1}, {102, 0x42, 1}}, 100, 100},
      {{{101, 0x41, 3}, {102, 0x42, 1}}, 200, 100},
      {{{101, 0x41, 0}, {102, 0x42, -1}, {103, 0x43, 1}}, 300, 200},
      // No hints selected: 0.
      {{{999, 0x41, 5}}, 0, 0},
  };
  for (const auto& c : cases) {
    Table(c.rows);
    // Both start at -1, so an expected 0 shows that the call wrote the result, not that it left
    // the variable alone.
    int h = -1, v = -1;
    ASSERT_EQ(compute_stem_statistics(f, work, cha, 0, chalist_find_key(cha, "KorrinNum"),
                                      chalist_find_key(cha, "StatClass"), h, v),
              0);
    EXPECT_EQ(h, c.horizontal);
    EXPECT_EQ(v, c.vertical);
  }
}

TEST_F(StemCounting, HintSourceLayoutOfLeadersAndHeights) {
  // Upper case: vertical stems counted 1, 5, 3 (leader 1, runner-up 0); horizontal 5,
  // 1, 3 (leader 0, no runner-up).
  Add(101, 0, 700, {{5, 0}, {5, 1}, {5, 1}, {5, 1}, {5, 1}, {5, 1}, {5, 2}, {5, 2}, {5, 2}});
  // The expected leaders match a single scan in stem order in which a beaten leader becomes
  // runner-up. With counts 1, 5, 3, stem 1 displaces stem 0, and stem 2 is not recorded. With 5,
  // 1, 3 nothing displaces stem 0, so no runner-up exists although stem 2 has three hits.
  Add(102, 0, 700, {{4, 0}, {4, 0}, {4, 0}, {4, 0}, {4, 0}, {4, 1}, {4, 2}, {4, 2}, {4, 2}});
  Add(115, -10, 712, {});  // O
  Add(315, -11, 509, {});  // o
  // Characters 510 and 505 are in the typeface but not in the layout table below, yet their
  // heights are expected in the result. The height measurements therefore do not depend on the
  // layout rows.
  Add(510, -12, 702, {});  // zero
  Add(505, 0, 690, {});
  Table({{101, 0x48, 0}, {102, 0x45, 0}, {115, 0x4F, 0}, {315, 0x6F, 0}});
  ControlValueRecord cv;
  const int uni = chalist_find_key(cha, "UNINum"), code = chalist_find_key(cha, "KorrinNum");
  // The font lacks character 307: its place stays 0 and the set is made all the same.
  ASSERT_EQ(compute_cvt_values(f, work, 0.5f, 300, 200, cha, 0, uni, code, cv), 0);
  // 92 fixed places plus the typeface's three own stems make 95.
  ASSERT_EQ(cv.stems.count, 95);
  ASSERT_EQ(cv.heights.count, 28);
  EXPECT_EQ(cv.stems.first[3], 100);   // upper case A leader: stem 1 (200) x 0.5
  EXPECT_EQ(cv.stems.second[3], 1);
  EXPECT_EQ(cv.stems.first[4], 50);    // runner-up stem 0
  EXPECT_EQ(cv.stems.first[7], 50);    // C leader stem 0
  EXPECT_EQ(cv.stems.first[8], 0);     // no runner-up
  // An index of -1 marks a place without a stem; the width 0 beside it could not be told from a
  // real zero width.
  EXPECT_EQ(cv.stems.second[8], -1);
  EXPECT_EQ(cv.stems.first[45], 0);    // group 1 holds nothing
  EXPECT_EQ(cv.stems.first[1], 100);   // vertical
  // The arguments 300 and 200 are the horizontal and vertical stems in that order, but they are
  // stored the other way round: 200 x 0.5 at place 1 and 300 x 0.5 at place 2.
  EXPECT_EQ(cv.stems.first[2], 150);   // horizontal
  EXPECT_EQ(cv.stems.first[0], 100);   // the smaller
  // The typeface's own stems follow the 92 fixed places in their original order, scaled by 0.5.
  EXPECT_EQ((std::vector<std::int16_t>(cv.stems.first.begin() + 92, cv.stems.first.begin() + 95)),
            (std::vector<std::int16_t>{50, 100, 150}));
  const std::vector<std::int16_t> heights(cv.heights.first.begin(), cv.heights.first.begin() + 16);
  // 2 cap 350, 3 O's overshoot 6, 4 figure top 345, 5 zero's 6, 6 x-height 250, 7 o's 5,
  // 8/10/12 baseline 0 with overshoots -5, -6, -6, 14 descender -100, 15 untouched.
  EXPECT_EQ(heights, (std::vector<std::int16_t>{0, 0, 350, 6, 345, 6, 250, 5, 0, -5, 0, -6, 0, -6, -100, 0}));
  // Without hints and without stems: 0, 0, 0.
  f->fort.count = 0;
  ControlValueRecord none;
  ASSERT_EQ(compute_cvt_values(f, work, 1.0f, 0, 0, cha, 0, uni, code, none), 0);
  EXPECT_EQ(none.stems.count, 92);
  EXPECT_EQ(none.stems.first[0], 0);
  EXPECT_EQ(none.stems.first[1], 0);
  EXPECT_EQ(none.stems.first[2], 0);
}

TEST(InstructionTables, PlainCvtAndFontProgram) {
  std::vector<int> stems(20, 150);
  const ControlValueRecord cv = values({700, 500, 0}, stems);
  Font font;
  GlyphMap map;
  ASSERT_EQ(build_cvt_table(cv, font.f), 0);
  const Bytes cvt = font.bytes("cvt ");
  // Three heights and 20 stems give 23 values of two bytes, 46 in all. Heights come first, so the
  // first stem is at byte 6.
  ASSERT_EQ(cvt.size(), 46u);
  EXPECT_EQ(be16(cvt, 0), 700u);
  EXPECT_EQ(be16(cvt, 6), 150u);
  ASSERT_EQ(build_fpgm_table(cv, map, font.f), 0);
  const Bytes fpgm = font.bytes("fpgm");
  // Function 14 closes the program: PUSHB[8] 1 0 0 1 1 2 2 0, SZPS, three MIAP[rnd], SZPS.
  const Bytes f14 = stream({0x2C, 0x00, 0xB7, 1, 0, 0, 1, 1, 2, 2, 0, 0x16, 0x3F, 0x3F, 0x3F, 0x16, 0x2D});
  ASSERT_GE(fpgm.size(), f14.size());
  EXPECT_EQ(Bytes(fpgm.end() - long(f14.size()), fpgm.end()), f14);
  EXPECT_EQ(map.max_zones, 2);
  // Points 0 to 2 are placed in the twilight zone, so three must be reserved. Functions 0 to 14
  // likewise need a limit of 15.
  EXPECT_EQ(map.max_twilight, 3);
  EXPECT_EQ(map.max_functions, 15);
  // No heights: function 14 is SVTCA[y] alone, one zone.
  Font bare;
  GlyphMap bare_map;
  ASSERT_EQ(build_fpgm_table(values({}, {150}), bare_map, bare.f), 0);
  const Bytes b = bare.bytes("fpgm");
  EXPECT_EQ(Bytes(b.end() - 3, b.end()), stream({0x2C, 0x00, 0x2D}));
  EXPECT_EQ(bare_map.max_zones, 1);
  EXPECT_EQ(bare_map.max_twilight, 0);
  // An empty set writes no cvt.
  Font empty;
  // An empty set is a success without a table, so the test asks for a null table and not for a
  // table of length 0.
  ASSERT_EQ(build_cvt_table(ControlValueRecord{}, empty.f), 0);
  EXPECT_EQ(empty.table("cvt "), nullptr);
}

// The bytes are pushed as cut-in, then scan type, with the dropout word on top, which is the order
// in which SCANCTRL, SCANTYPE and SCVTCI take them off. A dropout below 1 leaves out the scan part
// altogether, whatever the scan type is.
TEST(InstructionTables, PrepDropoutScanTypeAndCutIn) {
  const struct {
    int dropout, scan, h_edge, v_edge;
    Bytes program;
  } cases[] = {
      // 300 is written as 255 + 256 (511 on top, pushed as a word after the bytes).
      {300, 1, 48, 48, stream({0xB1, 48, 1, 0xB8, 0x01, 0xFF, 0x18, 0x85, 0x8D, 0x1D})},
      // Scan type 3 becomes 0; edge values 40 and 60 give the cut-in 60.
      {36, 3, 40, 60, stream({0xB1, 60, 0, 0xB8, 0x01, 0x24, 0x18, 0x85, 0x8D, 0x1D})},
      {0, 2, 30, 30, stream({0xB0, 48, 0x18, 0x1D})},
      {-5, 1, 96, 50, stream({0xB0, 96, 0x18, 0x1D})},
  };
  for (const auto& c : cases) {
    Font font;
    GlyphMap map;
    ASSERT_EQ(build_prep_table(values({700}, {100}, c.h_edge, c.v_edge), c.dropout, c.scan, map, font.f), 0);
    EXPECT_EQ(font.bytes("prep"), c.program) << c.dropout;
    // The dropout case holds cut-in, scan type and dropout word at once, hence 3. Without it only
    // the cut-in is pushed.
    EXPECT_EQ(map.max_stack, c.dropout >= 1 ? 3 : 1);
  }
}

// A hinted font's pre-program ends with the grey minimum distance; the stack holds its
// two values also where the dropout part pushes only one.
TEST(InstructionTables, HintedPrepEndsWithTheGreyMinimumDistance) {
  // GETINFO replaces the 96 by its answer and 0x3000 is pushed beside it for the AND, which is
  // where the depth of two comes from. Only if one of those bits is set does the IF run SMD with
  // 32, half a pixel in 26.6 units.
  const Bytes grey = {0xB0, 96, 0x88, 0xB8, 0x30, 0x00, 0x5A, 0x58, 0xB0, 32, 0x1A, 0x59};
  EXPECT_EQ(Bytes(grey_minimum_distance()), grey);
  for (int dropout : {36, 0}) {
    Font font;
    GlyphMap map;
    ASSERT_EQ(build_prep_table(values({700}, {100}, 48, 48), dropout, 1, map, font.f, true), 0);
    Bytes expected = dropout ? stream({0xB1, 48, 1, 0xB8, 0x01, 0x24, 0x18, 0x85, 0x8D, 0x1D})
                             : stream({0xB0, 48, 0x18, 0x1D});
    expected.insert(expected.end(), grey.begin(), grey.end());
    EXPECT_EQ(font.bytes("prep"), expected) << dropout;
    // The two parts run one after the other, so the stack limit is the larger of their depths, not
    // the sum: 3 and 2 give 3, 1 and 2 give 2.
    EXPECT_EQ(map.max_stack, dropout ? 3 : 2);
  }
}

TEST(InstructionTables, HintSourceCvtLayout) {
  const struct {
    int heights, stems;
    std::size_t bytes;
  } cases[] = {{28, 92, 314}, {30, 100, 330}, {0, 0, 314}};
  for (const auto& c : cases) {
    ControlValueRecord cv = values(std::vector<int>(std::size_t(c.heights), 7), std::vector<int>(std::size_t(c.stems), 9));
    Font font;
    ASSERT_EQ(build_vtt_cvt_table(cv, font.f), 0);
    const Bytes cvt = font.bytes("cvt ");
    EXPECT_EQ(cvt.size(), c.bytes);
    // The build shortens the caller's own record: 30 heights come back as 28 at most. Entry 27 is
    // therefore the last height and entry 28 is already 0.
    EXPECT_LE(cv.heights.count, 28);
    if (c.heights) {
      EXPECT_EQ(be16(cvt, 2 * 27), 7u);
      EXPECT_EQ(be16(cvt, 2 * 28), 0u);
    }
    if (c.stems) EXPECT_EQ(be16(cvt, 2 * 65), 9u);
  }
  // The same map goes through both builds, so the limits checked below must hold for the
  // pre-program and the font program together.
  GlyphMap map;
  Font font;
  ASSERT_EQ(build_vtt_prep_table(map, font.f), 0);
  ASSERT_EQ(build_vtt_fpgm_table(map, font.f), 0);
  EXPECT_EQ(map.max_zones, 2);
  EXPECT_EQ(map.max_twilight, 16);
  EXPECT_EQ(map.max_storage, 47);
  EXPECT_EQ(map.max_functions, 83);
  EXPECT_GE(map.max_stack, 166);  // the pushes of the stem inheritance
}

// Splits at carriage returns, the line end of the hint source texts. A return at the very end adds
// no empty last line, and text without any return comes back as one line.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t e = text.find('\r', at);
    out.push_back(text.substr(at, e == std::string::npos ? std::string::npos : e - at));
    if (e == std::string::npos) break;
    at = e + 1;
  }
  return out;
}

TEST(HintSourceTables, ControlValueTextAndIndices) {
  ControlValueRecord cv = values(std::vector<int>(28, 0), std::vector<int>(95, 0));
  cv.heights.first[0] = 1556;
  // Each stem gets its own index as its value, so a printed line shows both numbers: entry 68 is
  // stem 68 - 65 = 3 and must print 3.
  for (int i = 0; i < 95; ++i) cv.stems.first[std::size_t(i)] = std::int16_t(i);
  const std::string text = control_value_source_text(cv);
  EXPECT_EQ(text.size() % 2, 0u);
  EXPECT_EQ(text.find('\n'), std::string::npos);
  const auto l = lines(text);
  ASSERT_GE(l.size(), 3u);
  EXPECT_EQ(l[0], "/* ASCENDER_HEIGHT */");
  EXPECT_EQ(l[1], "0: 1556 0x1093");
  EXPECT_NE(text.find("\r3: 0 0x894\r"), std::string::npos);
  EXPECT_NE(text.find("CVT# 40..64 USED BY THE VTT COMPILER DO NOT USE or REMOVE"), std::string::npos);
  EXPECT_NE(text.find("       68:    3  0xA41 /* UC X STRAIGHT */"), std::string::npos);
  EXPECT_NE(text.find("       94:   29  0x1243 /* LC X I,J DOT_DISTANCE */"), std::string::npos);
  EXPECT_NE(text.find("      156:   91  0X2083 /* BOLL"), std::string::npos);
  // 95 stems: three "other" lines, the last for 159.
  std::vector<std::string> others;
  for (const auto& s : l)
    if (s.find("/* other */") != std::string::npos) others.push_back(s);
  EXPECT_EQ(others, (std::vector<std::string>{"       157:   92  0x2303 /* other */", "       158:   93  0x2303 /* other */",
                                              "       159:   94  0x2303 /* other */"}));
  // The index: glyph count + 5 entries, the marker, the control value text's length.
  Font font;
  font.f->info->numGlyphs = 4;
  GlyphMap map;
  ASSERT_EQ(build_tsi0_tsi1_tables(cv, map, font.f), 0);
  const Bytes tsi0 = font.bytes("TSI0");
  // Four glyphs and five closing entries, eight bytes each. An entry holds the glyph number, the
  // text length and the 32-bit offset of its text.
  ASSERT_EQ(tsi0.size(), 9u * 8u);
  EXPECT_EQ(be16(tsi0, 4 * 8), 0xFFFEu);
  EXPECT_EQ(be32(tsi0, 4 * 8 + 4), 0xABFC1F34ul);
  EXPECT_EQ(be16(tsi0, 7 * 8), 0xFFFBu);
  EXPECT_EQ(be16(tsi0, 7 * 8 + 2), text.size());
  // The control value text starts at 0, so the entry after it must point just behind its end.
  EXPECT_EQ(be32(tsi0, 8 * 8 + 4), text.size());
  EXPECT_EQ(font.bytes("TSI1"), Bytes(text.begin(), text.end()));
}

TEST(HintSourceTables, GlyphTextsAndGroups) {
  GlyphMap* map = nullptr;
  ASSERT_EQ(new_glyph_map(map, 3), 0);
  map->notdef = std::make_unique<GlyphRecord>();
  // The notdef glyph is held outside records, and its text must still come first, as glyph 0.
  map->notdef->hint_text = "ab";
  map->records[0].glyph_index = 4;
  // 40000 does not fit the length rule, so the index stores 0x8000 for it. The real length follows
  // from the next offset: 40006 - 6 = 40000.
  map->records[0].hint_text = std::string(40000, 'x');
  map->records[0].char_group = 2;
  map->records[1].glyph_index = 2;
  map->records[1].hint_text = "cdef";
  map->records[1].char_group = 3;
  map->records[2].glyph_index = 2;  // a second record of index 2 is passed over
  map->records[2].hint_text = "zz";
  map->count = 3;
  Font font;
  font.f->info->numGlyphs = 6;
  ASSERT_EQ(build_tsi2_tsi3_tables(*map, font.f), 0);
  ASSERT_EQ(build_tsi5_table(*map, font.f), 0);
  const Bytes tsi2 = font.bytes("TSI2");
  ASSERT_EQ(tsi2.size(), 11u * 8u);
  // Each row is glyph, length, offset. Texts are laid out by glyph index and not in record order,
  // so glyph 2 (second record) precedes glyph 4 (first record). A glyph without text has length 0
  // and the offset where the next text starts.
  const std::vector<std::array<unsigned long, 3>> expected = {
      {0, 2, 0}, {1, 0, 2}, {2, 4, 2}, {3, 0, 6}, {4, 0x8000, 6}, {5, 0, 40006},
      {0xFFFE, 0, 0xABFC1F34ul}, {0xFFFA, 0, 40006}, {0xFFFD, 0, 40006}, {0xFFFB, 0, 40006}, {0xFFFC, 0, 40006}};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(be16(tsi2, 8 * i), expected[i][0]) << i;
    EXPECT_EQ(be16(tsi2, 8 * i + 2), expected[i][1]) << i;
    EXPECT_EQ(be32(tsi2, 8 * i + 4), expected[i][2]) << i;
  }
  EXPECT_EQ(font.table("TSI3")->length, 40006u);
  const Bytes tsi5 = font.bytes("TSI5");
  ASSERT_EQ(tsi5.size(), 12u);
  // Glyphs without a record, here 0, 1, 3 and 5, get group 1. For glyph 2 the first record
  // decides, as it does for the text.
  const unsigned groups[] = {1, 1, 3, 1, 2, 1};
  for (int g = 0; g < 6; ++g) EXPECT_EQ(be16(tsi5, std::size_t(2 * g)), groups[g]) << g;
  free_glyph_map(map);
}

// Builds a map whose records keep the given order, so callers can pass unsorted glyphs on purpose.
// The caller must release it with free_glyph_map.
GlyphMap* map_of(const std::vector<std::array<int, 3>>& records) {  // number, glyph, variant
  GlyphMap* map = nullptr;
  EXPECT_EQ(new_glyph_map(map, int(records.size()) + 1), 0);
  for (const auto& r : records) {
    GlyphRecord& g = map->records[std::size_t(map->count++)];
    g.char_number = r[0];
    g.glyph_index = r[1];
    g.variant = r[2];
  }
  return map;
}

TEST(KernTable, EncodingOfFivePairs) {
  std::vector<SfntKernPair> pairs;
  for (int i = 0; i < 5; ++i) pairs.push_back({std::uint16_t(i + 1), std::uint16_t(9), std::int16_t(-10 * i)});
  std::uint8_t* bytes = nullptr;
  std::uint32_t length = 0;
  ASSERT_EQ(write_kern_table(0, pairs, bytes, length), 0);
  const Bytes b(bytes, bytes + 48);
  sfnt_free(bytes);
  // A 4-byte table header, a 14-byte subtable header and 5 x 6 bytes of pairs make 48.
  EXPECT_EQ(length, 48u);
  EXPECT_EQ(be16(b, 2), 1u);
  EXPECT_EQ(be16(b, 6), 44u);  // subtable length
  EXPECT_EQ(be16(b, 10), 5u);
  // The search fields come from the largest power of two not above the pair count. For 5 that is
  // 4: range 4 x 6 = 24, selector 2, and the remaining (5 - 4) x 6 = 6.
  EXPECT_EQ(be16(b, 12), 24u);
  EXPECT_EQ(be16(b, 14), 2u);
  EXPECT_EQ(be16(b, 16), 6u);
  EXPECT_EQ(std::int16_t(be16(b, 18 + 6 * 4 + 4)), -40);
  // Only the request for format 2 differs from the call above, and it is refused with 7006.
  EXPECT_EQ(write_kern_table(2, pairs, bytes, length), 7006);
}

TEST(KernTable, FromTheKerningBlock) {
  // Characters 1 and 2 (C = 2): index count pair 8, first positions 1 and 4, counts 3, 3.
  KerningBlock block;
  // The first six words form three 32-bit numbers, high word first: 8, 1 and 4. First positions
  // count from 1, so character 2 starts at the fourth pair of the list.
  block.index = {0, 8, 0, 1, 0, 4, 3, 3};
  block.pair_count = 2;  // fewer than the pairs kept: the pairs are not cut
  block.pairs = {2, 10, 2, 11, 2, 50,     // 1-2: 10 dropped, 11 kept, 50 a second 1-2 pair
                 1, -11, 1, -10, 5, 40};  // 2-1: -11 kept, -10 dropped; 5 has no glyph
  GlyphMap* map = map_of({{2, 7, 0}, {1, 3, 0}});
  Font font;
  // Threshold 10 drops values of exactly 10 in either sign. Of two pairs for the same characters,
  // the first one kept wins, so 11 stays and 50 is ignored.
  ASSERT_EQ(build_kern_table(0, 10, 1.0f, *map, font.f, block), 0);
  const Bytes kern = font.bytes("kern");
  ASSERT_EQ(kern.size(), 18u + 12u);
  EXPECT_EQ(be16(kern, 10), 2u);
  EXPECT_EQ(be16(kern, 18), 3u);  // sorted by left glyph
  EXPECT_EQ(be16(kern, 20), 7u);
  EXPECT_EQ(std::int16_t(be16(kern, 22)), 11);
  EXPECT_EQ(be16(kern, 24), 7u);
  EXPECT_EQ(std::int16_t(be16(kern, 28)), -11);
  // Threshold 0 keeps every non-zero value; values that round to 0 never.
  Font small;
  ASSERT_EQ(build_kern_table(0, 0, 0.04f, *map, small.f, block), 0);
  const Bytes small_kern = small.bytes("kern");
  // Here 11 x 0.04 rounds to 0 and is dropped, so it no longer blocks the second 1-2 pair, and 50
  // x 0.04 = 2 takes its place.
  ASSERT_EQ(small_kern.size(), 24u);  // only 50 x 0.04 = 2 is left
  EXPECT_EQ(std::int16_t(be16(small_kern, 22)), 2);
  // No kept pair: no table.
  Font none;
  ASSERT_EQ(build_kern_table(0, 100, 1.0f, *map, none.f, block), 0);
  EXPECT_EQ(none.table("kern"), nullptr);
  free_glyph_map(map);
}

TEST(KernTable, KpxLinesAndMetricsFiles) {
  ScopedTempDir dir;
  const std::string cha = dir.Write("k.cha",
                                    "Version 002.000;;\nStarttable;;\nKorrinNum;PSName;UNINum\n101;A;x0041\n"
                                    "122;V;x0056\n301;a;x0061\nEndtable;;\n");
  const struct {
    const char* text;
    int kind, status, count, units;
  } cases[] = {
      {"StartKernPairs 3\nKPX A V -80\nKPX V a -40\nKPX A ghost 5\nEndKernPairs\n", 1, 0, 2, 1000},
      {"CapHeight 700\nKPX A V -80\n", 2, 0, 1, 1024},
      {"KPX A V\n", 1, 4, 0, 1000},
      {"KPX A V many\n", 1, 4, 0, 1000},
  };
  for (const auto& c : cases) {
    const std::string path = dir.Write("m.afm", c.text);
    std::int32_t l[4], r[4], v[4];
    int count = -1, units = 0, status = -1;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    afmtfmgetkern(cha.c_str(), "UNINum", c.kind, path.c_str(), l, r, v, 4, count, units, status);
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, c.status) << c.text;
    EXPECT_EQ(count, c.count) << c.text;
    EXPECT_EQ(units, c.units) << c.text;
    if (c.count > 0) {
      EXPECT_EQ(l[0], 0x41);
      EXPECT_EQ(r[0], 0x56);
      EXPECT_EQ(v[0], -80);
    }
  }
  std::int32_t l[1], r[1], v[1];
  int count = 0, units = 0, status = 0;
  testing::internal::CaptureStderr();
  // A file that cannot be found gives status 3, while an empty file name gives 4.
  afmtfmgetkern(cha.c_str(), "UNINum", 1, (dir / "missing.afm").c_str(), l, r, v, 1, count, units, status);
  EXPECT_EQ(status, 3);
  afmtfmgetkern(cha.c_str(), "UNINum", 1, "", l, r, v, 1, count, units, status);
  EXPECT_EQ(status, 4);
  testing::internal::GetCapturedStderr();
}

TEST(VerticalTables, EmptyAndFilledSubstitutions) {
  const struct {
    std::vector<std::array<int, 3>> records;
    std::size_t mort, gsub;
    std::vector<std::pair<std::uint16_t, std::uint16_t>> pairs;
  } cases[] = {
      {{{1, 3, 0}, {2, 4, 99}}, 80, 72, {}},
      // Two records naming the same variant both get a pair; sorted by the first glyph.
      {{{1, 5, 3}, {2, 4, 3}, {3, 9, 0}}, 88, 80, {{4, 9}, {5, 9}}},
  };
  for (const auto& c : cases) {
    GlyphMap* map = map_of(c.records);
    EXPECT_EQ(vertical_substitution_pairs(*map), c.pairs);
    Font font;
    ASSERT_EQ(build_mort_table(int(c.records.size()), *map, font.f), 0);
    ASSERT_EQ(build_gsub_vert_table(int(c.records.size()), *map, font.f), 0);
    const Bytes mort = font.bytes("mort"), gsub = font.bytes("GSUB");
    EXPECT_EQ(mort.size(), c.mort);
    EXPECT_EQ(gsub.size(), c.gsub);
    // The mort lookup ends with a 0xFFFF entry that is counted as a unit, so it holds one more
    // than the pairs. Each pair adds four bytes to either table: 80 grows to 88 and 72 to 80.
    const std::size_t u = c.pairs.size() + 1;
    EXPECT_EQ(be16(mort, 16), 3u);      // feature entries
    EXPECT_EQ(be16(mort, 20), 4u);      // vertical substitution, selector 0 on
    EXPECT_EQ(be16(mort, 58), 0x8004u);  // coverage
    EXPECT_EQ(be16(mort, 64), 6u);      // lookup format
    EXPECT_EQ(be16(mort, 68), u);
    EXPECT_EQ(be16(mort, mort.size() - 4), 0xFFFFu);
    EXPECT_EQ(be32(gsub, 12), 0x6B616E61ul);  // "kana"
    EXPECT_EQ(be32(gsub, 38), 0x76657274ul);  // "vert"
    EXPECT_EQ(be16(gsub, 66), c.pairs.size());
    // A second table of the tag is refused and the font keeps the first.
    EXPECT_EQ(build_mort_table(1, *map, font.f), 7001);
    free_glyph_map(map);
  }
}

// Tables the 16-bit offsets cannot address, extensions of a type without a subtable of
// its own and formats the writer does not know are refused; nothing is returned.
TEST(GsubTables, UnencodableTablesAreRefused) {
  AlternateSubstitution big;
  big.coverage.glyphs = {1};
  // 40000 glyphs of two bytes are 80000 bytes, more than a 16-bit offset can span.
  big.sets = {std::vector<std::uint16_t>(40000, 7)};
  GsubLookup too_long{3, 0, {}, {big}, {}, {}};
  GsubLookup nested{7, 0, {}, {}, {}, {}};
  nested.extension.push_back({1, 7, {}, {}, {}});
  GsubLookup through_extension{7, 0, {}, {}, {}, {}};
  through_extension.extension.push_back({1, 3, {}, big, {}});
  SingleSubstitution odd_format;
  odd_format.format = 3;
  GsubLookup unknown_format{1, 0, {odd_format}, {}, {}, {}};
  SingleSubstitution odd_coverage;
  odd_coverage.coverage.format = 4;
  GsubLookup unknown_coverage{1, 0, {odd_coverage}, {}, {}, {}};
  const struct {
    const char* name;
    GsubLookup lookup;
    int status;
  } cases[] = {
      {"a subtable over 64K", too_long, 7002},
      {"an extension of an extension", nested, 7002},
      // The extension's 32-bit offset reaches it, but the set offsets inside stay 16-bit.
      {"a long subtable behind an extension", through_extension, 7002},
      {"a single substitution of format 3", unknown_format, 7002},
      {"a coverage of format 4", unknown_coverage, 7002},
  };
  for (const auto& c : cases) {
    GsubTable t;
    t.features = {{sfnt_tag("salt"), {0}}};
    t.lookups = {c.lookup};
    // Both outputs start with values other than null and 0, so the checks below prove that a
    // refusal resets them. The pointer is only compared and must not be freed.
    std::uint8_t* bytes = reinterpret_cast<std::uint8_t*>(&t);
    std::uint32_t length = 99;
    EXPECT_EQ(write_gsub_table(t, bytes, length), c.status) << c.name;
    EXPECT_EQ(bytes, nullptr) << c.name;
    EXPECT_EQ(length, 0u) << c.name;
  }
  // Many subtables behind extensions: each 16-bit offset of the lookup reaches an 8-byte
  // extension header, the subtables lie beyond 64K behind their 32-bit offsets.
  AlternateSubstitution part;
  part.coverage.glyphs = {1};
  // Each subtable takes about 40000 bytes, so its inner offsets still fit 16 bits. Four together
  // pass 64K and are only reachable through the extensions.
  part.sets = {std::vector<std::uint16_t>(20000, 7)};
  GsubLookup spread{7, 0, {}, {}, {}, {}};
  for (int k = 0; k < 4; ++k) spread.extension.push_back({1, 3, {}, part, {}});
  GsubTable t;
  t.lookups = {spread};
  std::uint8_t* bytes = nullptr;
  std::uint32_t length = 0;
  ASSERT_EQ(write_gsub_table(t, bytes, length), 0);
  EXPECT_GT(length, 160000u);
  const Bytes b(bytes, bytes + length);
  sfnt_free(bytes);
  // Byte 8 of the header gives the lookup list, and the word behind its count gives the first
  // lookup, measured from the list itself.
  const std::size_t lookup = be16(b, 8) + be16(b, be16(b, 8) + 2);
  EXPECT_EQ(be16(b, lookup), 7u);
  const std::size_t last = lookup + be16(b, lookup + 6 + 2 * 3);
  EXPECT_EQ(be16(b, last + 2), 3u);
  // The 32-bit offset counts from the extension header and not from the lookup. Three subtables of
  // over 40000 bytes lie before the last one, hence the 120000.
  EXPECT_GT(last + be32(b, last + 4), 120000u);
}

TEST(GsubTables, FreeingClearsEveryLevel) {
  CoverageTable odd;
  odd.format = 3;
  odd.glyphs = {1, 2};
  testing::internal::CaptureStderr();
  // An unknown format is reported, but the glyph list is cleared all the same, so the message does
  // not mean that anything was left behind.
  freeCoverageTable(odd);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "freeCoverageTable: unknown format 3\n");
  EXPECT_TRUE(odd.glyphs.empty());
  LigatureSubstitution liga;
  liga.coverage.glyphs = {3};
  liga.sets = {{{9, {4, 5}}}};
  ExtensionSubstitution e{1, 4, {}, {}, liga};
  free_extension_substitution(e);
  EXPECT_TRUE(e.ligature.sets.empty());
  EXPECT_TRUE(e.ligature.coverage.glyphs.empty());
  GsubLookup lookup{3, 0, {}, {AlternateSubstitution{1, {1, {7}, {}}, {{8, 9}}}}, {}, {}};
  free_gsub_lookup(lookup);
  EXPECT_TRUE(lookup.alternate.empty());
  GsubTable* table = new GsubTable;
  table->lookups = {lookup};
  free_gsub_table(&table);
  EXPECT_EQ(table, nullptr);
  // The first call sets the pointer to null, which makes a second call on it harmless; a null
  // argument must be accepted too.
  free_gsub_table(&table);
  free_gsub_table(nullptr);
}

TEST(InstalledEngines, TheQiAndQbEnginesAndTheTrueTypeAndType1RunsTakeTheirPlaces) {
  EngineEntries stub;
  stub.convert_qi_to_type1 = [](EngineEntryCallback) { return 0; };
  const EngineEntries before = install_engine_entries(stub);
  install_qi_truetype_engines();
  const EngineEntries& e = engine_entries();
  EXPECT_EQ(e.init_engine_units, &init_engine_units_);
  EXPECT_EQ(e.init_command_table, &init_command_table_);
  EXPECT_EQ(e.init_engine_list_limit, &init_engine_list_limit_);
  EXPECT_EQ(e.qi1, &qi1);
  EXPECT_EQ(e.run_qi_to_truetype, &run_qi_to_truetype);
  EXPECT_EQ(e.beqb, &beqb);
  EXPECT_EQ(e.run_qb_to_truetype, &run_qb_to_truetype);
  EXPECT_EQ(e.convert_qi_to_type1, &convert_qi_to_type1);
  // The entries are shared by the whole program, so the former set is put back for other tests.
  // The checks above use EXPECT, which does not return early and skip this line.
  install_engine_entries(before);
}

}  // namespace
