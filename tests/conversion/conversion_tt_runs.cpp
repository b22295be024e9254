// The TrueType run's font writer, glyph encoding, tables, commands and refusals.
#include <signal.h>
#include <unistd.h>
#include <sys/resource.h>

#include <functional>
#include <map>

#include "cha_list.h"
#include "cmap_reader.h"
#include "engine_fixture.h"
#include "engine_records.h"
#include "engine_qi_data.h"
#include "glyph_encoding.h"
#include "hint_source.h"
#include "name_chars.h"
#include "pclt_table.h"
#include "qi_file.h"
#include "sfnt_font.h"
#include "truetype_subtables.h"
#include "tt_run.h"
#include "tt_tables.h"

namespace {

// SFNT tables are big-endian, so values are put together byte by byte and neither host order nor
// alignment matters: bytes 0x01 0x02 give 0x0102.
std::uint16_t be16(const std::uint8_t* p) { return static_cast<std::uint16_t>((p[0] << 8) | p[1]); }
std::uint32_t be32(const std::uint8_t* p) { return (std::uint32_t(be16(p)) << 16) | be16(p + 2); }

// A table of `length` bytes of value `fill`.
int add(SfntFont* font, const char (&tag)[5], std::uint32_t length, std::uint8_t fill = 0) {
  // The buffer is rounded up to a multiple of four, so length 54 takes 56 bytes. It is zeroed
  // first and `fill` then covers only `length` bytes, which keeps the padding zero whatever the
  // fill value is.
  SfntTable t{};
  t.data = sfnt_malloc((length + 3) & ~3u);
  std::memset(t.data, 0, (length + 3) & ~3u);
  std::memset(t.data, fill, length);
  t.tag = sfnt_tag(tag);
  t.length = length;
  const int st = add_sfnt_table(font, &t);
  // A refused table stays with the caller, so it is freed here. On success the buffer is left to
  // the font.
  if (st) sfnt_free(t.data);
  return st;
}

// Owns one font object for the length of a scope. Declare it inside the block that uses it, since
// pointers from table() must not outlive it.
struct Font {
  SfntFont* f = nullptr;
  Font() { EXPECT_EQ(new_sfnt_font(&f, "test.ttf"), 0); }
  ~Font() { free_sfnt_font(&f); }
  // Gives null for a tag the font does not have, so tests can check for absence as well as
  // content.
  const SfntTable* table(const char (&tag)[5]) const {
    SfntTable* t = nullptr;
    return find_sfnt_table(f, sfnt_tag(tag), &t) ? t : nullptr;
  }
};

// Lists the directory in its stored order. Tags are unpacked from the high byte down, so a tag
// padded with a blank prints as "cvt " with the blank kept.
std::string tags(const SfntFont* f) {
  std::string s;
  for (int i = 0; i < f->directory->numTables; ++i) {
    const std::uint32_t t = f->directory->tables[i].tag;
    for (int k = 3; k >= 0; --k) s.push_back(static_cast<char>((t >> (8 * k)) & 0xFF));
    s.push_back(',');
  }
  return s;
}

std::vector<std::uint8_t> read_bytes(const std::string& path) {
  const std::string s = slurp_file(path);
  return std::vector<std::uint8_t>(s.begin(), s.end());
}

TEST(SfntWriter, TablesKeepTheirTagOrderAndATagTwiceIsRefused) {
  Font font;
  ASSERT_EQ(add(font.f, "glyf", 4), 0);
  ASSERT_EQ(add(font.f, "cvt ", 4), 0);
  ASSERT_EQ(add(font.f, "cmap", 4), 0);
  EXPECT_EQ(tags(font.f), "cmap,cvt ,glyf,");
  // The second "cvt " gives 7001, and the count below shows that the refused table left no entry
  // behind.
  EXPECT_EQ(add(font.f, "cvt ", 4), 7001);
  EXPECT_EQ(font.f->directory->numTables, 3);
}

// The search fields follow from the table count n: range is 16 times the largest power of two not
// above n, selector is that power's exponent, and shift is 16 * n - range. For n = 20 that is 16 *
// 16 = 256, 4 and 320 - 256 = 64; for n = 3 it is 32, 1 and 48 - 32 = 16.
TEST(SfntWriter, SearchFieldsPaddingAndTheWholeFileChecksum) {
  ScopedTempDir dir;
  struct Case {
    int tables;
    std::uint16_t range, selector, shift;
  } cases[] = {{3, 32, 1, 16}, {1, 16, 0, 0}, {16, 256, 4, 0}, {20, 256, 4, 64}};
  for (const Case& c : cases) {
    Font font;
    ASSERT_EQ(add(font.f, "head", 54), 0);
    ASSERT_EQ(add(font.f, "hhea", 36), 0);
    ASSERT_EQ(add(font.f, "maxp", 32), 0);
    if (c.tables == 1) {
      // One table: the writer's tables are checked, so a bare font is refused first.
      Font one;
      ASSERT_EQ(add(one.f, "maxp", 32), 0);
      EXPECT_EQ(write_sfnt_font(one.f, (dir / "one.ttf").c_str()), 7006);
      continue;
    }
    for (int i = 3; i < c.tables; ++i) {
      // Builds a different tag for each i, because a repeated tag would be refused: i = 3 gives
      // "zadx" and i = 12 gives "zbcx". The leading z sorts them behind head, hhea and maxp.
      char tag[5] = {'z', char('a' + i / 10), char('a' + i % 10), 'x', 0};
      SfntTable t{};
      t.data = sfnt_malloc(8);
      std::memset(t.data, 0, 8);
      // Five bytes of data and three of zero padding, with the length recorded as 5, so the padded
      // and the recorded size differ.
      std::memset(t.data, 7, 5);
      t.tag = (std::uint32_t(tag[0]) << 24) | (std::uint32_t(tag[1]) << 16) | (std::uint32_t(tag[2]) << 8) | tag[3];
      t.length = 5;
      ASSERT_EQ(add_sfnt_table(font.f, &t), 0);
    }
    const std::string path = dir / ("f" + std::to_string(c.tables) + ".ttf");
    ASSERT_EQ(write_sfnt_font(font.f, path.c_str()), 0);
    const auto b = read_bytes(path);
    ASSERT_GE(b.size(), 12u);
    EXPECT_EQ(be16(b.data() + 4), c.tables);
    EXPECT_EQ(be16(b.data() + 6), c.range) << c.tables;
    EXPECT_EQ(be16(b.data() + 8), c.selector) << c.tables;
    EXPECT_EQ(be16(b.data() + 10), c.shift) << c.tables;
    std::uint32_t sum = 0;
    // The sum wraps modulo 2^32, as SFNT checksums do. The adjustment field in head is there to
    // bring the sum over the whole file to this constant, so a wrong byte in a table or in the
    // directory shows up here.
    for (std::size_t i = 0; i + 3 < b.size(); i += 4) sum += be32(b.data() + i);
    EXPECT_EQ(sum, 0xB1B0AFBAu) << c.tables;
    // A table of length 5 takes 8 bytes: offsets advance by the padded length.
    if (c.tables == 20) {
      // Directory entries begin after the 12-byte header and take 16 bytes each: tag, checksum,
      // offset at +8 and length at +12.
      const std::uint8_t* e = b.data() + 12;
      // Each entry is compared with the one after it, so the loop stops one short of the last.
      for (int i = 0; i + 1 < c.tables; ++i)
        if (be32(e + 16 * i + 12) == 5) EXPECT_EQ(be32(e + 16 * (i + 1) + 8) - be32(e + 16 * i + 8), 8u);
    }
  }
}

// Two refusals and one write that breaks off all aim at the same existing path, and its text must
// be unchanged after each of them. A missing required table gives 7006; an empty font and a failed
// write both give 7005.
TEST(SfntWriter, MissingTablesAndFailedWritesLeaveTheOldFile) {
  ScopedTempDir dir;
  const std::string path = dir.Write("old.ttf", "the earlier font");
  {
    Font font;  // hhea and maxp but no head: refused before anything is made
    ASSERT_EQ(add(font.f, "hhea", 36), 0);
    ASSERT_EQ(add(font.f, "maxp", 32), 0);
    EXPECT_EQ(write_sfnt_font(font.f, path.c_str()), 7006);
    Font empty;
    EXPECT_EQ(write_sfnt_font(empty.f, path.c_str()), 7005);
  }
  {
    Font font;
    ASSERT_EQ(add(font.f, "head", 54), 0);
    ASSERT_EQ(add(font.f, "hhea", 36), 0);
    ASSERT_EQ(add(font.f, "maxp", 32), 0);
    // 100000 bytes of glyf are far more than the 4096-byte limit set below, so the limit is bound
    // to be hit during the write.
    ASSERT_EQ(add(font.f, "glyf", 100000, 1), 0);
    // A short write: the file size limit stops the writer midway.
    struct rlimit old_limit {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old_limit), 0);
    // Passing the file size limit raises SIGXFSZ, which ends the process by default. With the
    // signal ignored the write call fails instead, and the writer can return its status.
    auto old_handler = signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old_limit;
    // Only the soft limit is lowered. The hard limit stays as it was, so the old value can be set
    // again without privileges.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const int st = write_sfnt_font(font.f, path.c_str());
    // Limit and handler are put back before the status is checked, so that a failing check cannot
    // leave later tests with a 4096-byte limit.
    setrlimit(RLIMIT_FSIZE, &old_limit);
    signal(SIGXFSZ, old_handler);
    EXPECT_EQ(st, 7005);
  }
  EXPECT_EQ(slurp_file(path), "the earlier font");
  int files = 0;
  for (const char* name : {"old.ttf"}) files += std::ifstream(dir / name).good();
  EXPECT_EQ(files, 1);
}

// Each known status has its own sentence with the file name put in; 99 stands for a status without
// one and falls to the internal error text.
TEST(SfntWriter, FileStatusTexts) {
  const struct {
    int status;
    const char* text;
  } cases[] = {{2, "Unable to open file p\n"}, {3, "Unable to read from file p\n"},
               {4, "Unable to write to file p\n"}, {15, "Cannot read p because the byte order is wrong\n"},
               {17, "Not enough memory during processing file p\n"}, {99, "Internal error in file p\n"}};
  for (const auto& c : cases) {
    testing::internal::CaptureStdout();
    print_sfnt_file_error(c.status, "p");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.text);
  }
}

// A square outline of n points per side in the work record.
void square(CharacterRecord& w, int contours, int points_each, float size) {
  size_character_arrays(w, contours, contours * (points_each + 1));
  int at = 0;
  for (int c = 0; c < contours; ++c) {
    for (int i = 0; i <= points_each; ++i, ++at) {
      w.points.kind[std::size_t(at)] = i == 0 ? 12 : 15;
      w.points.x[std::size_t(at)] = i == points_each ? 0 : size * i;
      w.points.y[std::size_t(at)] = 0;
    }
    // last_point is an inclusive index into the shared point arrays: three contours of one point
    // take two entries each and end at 1, 3 and 5.
    w.contours.last_point[std::size_t(c)] = at - 1;
  }
  w.xmin = 0;
  w.xmax = size * (points_each - 1);
  w.ymin = w.ymax = 0;
}

TEST(GlyphEncoding, EqualFlagsArePackedInRunsOf255) {
  CharacterRecord w;
  square(w, 1, 300, 0);  // 300 points at one place: every flag is "same x, same y, on curve"
  GlyphRecord r;
  ASSERT_EQ(encode_simple_glyph(nullptr, w, false, r), 0);
  ASSERT_EQ(r.points, 300);
  // Skips the 10-byte glyph header, the end point of the single contour (2 bytes) and the
  // instruction length (2 bytes) to reach the flags.
  const std::uint8_t* d = r.data.data() + 10 + 2 + 2;
  // 0x31 is on-curve (0x01) with same x (0x10) and same y (0x20); the repeat bit 0x08 makes it
  // 0x39, and the next byte counts the further points with that flag.
  EXPECT_EQ(d[0], 0x39);  // 0x31 with REPEAT
  EXPECT_EQ(d[1], 255);
  EXPECT_EQ(d[2], 0x39);
  // One flag with 255 repeats covers 256 points. The 44 left need a second flag with a count of
  // 43, so 256 + 44 gives the 300 points.
  EXPECT_EQ(d[3], 43);
  // Short loca entries hold half the offset, so glyph data must have an even length.
  EXPECT_EQ(r.data.size() % 2, 0u);
}

// Each contour has two entries in the work record, the point and its closing copy. The copy is
// dropped, so the end points, stored from byte 10 on, are 0, 1 and 2.
TEST(GlyphEncoding, ContoursOfOnePointWriteThatPoint) {
  CharacterRecord w;
  square(w, 3, 1, 0);
  GlyphRecord r;
  ASSERT_EQ(encode_simple_glyph(nullptr, w, false, r), 0);
  EXPECT_EQ(r.contours, 3);
  EXPECT_EQ(r.points, 3);
  EXPECT_EQ(be16(r.data.data() + 10), 0);
  EXPECT_EQ(be16(r.data.data() + 12), 1);
  EXPECT_EQ(be16(r.data.data() + 14), 2);
}

// A character record of rectangles (QK points, closed on their start).
void rectangles(CharacterRecord& r, std::uint32_t number, const std::vector<std::array<float, 4>>& boxes) {
  const int n = int(boxes.size()) * 5;
  // The arrays are grown before the counts are set and the points written, since the loop below
  // writes straight into them by index.
  grow_point_arrays(r.points, std::uint32_t(n));
  grow_contour_arrays(r.contours, std::uint32_t(boxes.size()));
  r.points.count = n;
  r.contours.count = int(boxes.size());
  r.number = number;
  int at = 0;
  float xmin = 1e9f;
  for (std::size_t c = 0; c < boxes.size(); ++c) {
    const auto& b = boxes[c];
    const float xs[5] = {b[0], b[2], b[2], b[0], b[0]}, ys[5] = {b[1], b[1], b[3], b[3], b[1]};
    for (int i = 0; i < 5; ++i, ++at) {
      r.points.kind[std::size_t(at)] = i == 0 ? 12 : 13;
      r.points.x[std::size_t(at)] = xs[i];
      r.points.y[std::size_t(at)] = ys[i];
    }
    r.contours.last_point[c] = at - 1;
    xmin = std::min(xmin, b[0]);
  }
  r.lsb = xmin;
  r.advance = 1000;
}

TEST(GlyphEncoding, ComponentsFoundInTheBaseMakeAComposite) {
  GlyphLoadAreas areas;
  int none = 0;
  // Allocates the areas (the read fails on a null font).
  EXPECT_NE(load_glyph_outline(nullptr, 1, nullptr, none, areas), 0);
  ASSERT_TRUE(areas.allocated());
  // The base: a bar and a dot 200 units to its right; the components: each alone.
  rectangles(*areas.records[0], 10, {{0, 0, 100, 500}, {300, 600, 380, 680}});
  rectangles(*areas.records[1], 11, {{0, 0, 100, 500}});
  rectangles(*areas.records[2], 12, {{50, 0, 130, 80}});
  float xo = 0, yo = 0;
  std::vector<int> work;
  int matched = 0;
  ASSERT_EQ(place_component(*areas.records[0], *areas.records[2], xo, yo, work, matched), 0);
  // The offset leads from the base to the component: the dot is at x 300 in the base and at 50 in
  // record 2, so 50 - 300 = -250, and 0 - 600 = -600 for y.
  EXPECT_FLOAT_EQ(xo, -250);
  EXPECT_FLOAT_EQ(yo, -600);
  // The load areas hold the opposite direction, from the component to its place in the base, hence
  // +250 and +600 for the dot. Slot 0 is the base itself, so the components start at 1; the bar
  // already lies in place.
  areas.x_offsets[1] = 0, areas.y_offsets[1] = 0;
  areas.x_offsets[2] = 250, areas.y_offsets[2] = 600;
  GlyphMap* map = nullptr;
  ASSERT_EQ(new_glyph_map(map, 10), 0);
  CharacterRecord work_record;
  GlyphCodes codes;
  codes.unicode = 0xC4;
  codes.name = "Bdot";
  bool composite = false;
  ASSERT_EQ(convert_qi_glyph(areas, 2, 70, 1.0f, work_record, nullptr, codes, false, *map, &composite), 0);
  EXPECT_TRUE(composite);
  ASSERT_EQ(map->count, 3);  // the composite and its two components
  const GlyphRecord& g = map->records[0];
  EXPECT_EQ(g.components, 2);
  const std::uint8_t* d = g.data.data();
  // A contour count of -1 in the header marks a composite glyph.
  EXPECT_EQ(std::int16_t(be16(d)), -1);
  // 6 is "arguments are offsets" (2) with "round to grid" (4); 32 says another component follows.
  // The word flag (1) is not set, so both offsets are single bytes.
  EXPECT_EQ(be16(d + 10), 6 | 32);  // small offsets, more components
  // The first component takes 6 bytes: flags, glyph index and two one-byte offsets.
  const std::uint8_t* second = d + 10 + 6;
  // 250 and 600 do not fit in a signed byte, so the word flag is set: 1 + 2 + 4 = 7. Bit 32 is
  // missing because this is the last component.
  EXPECT_EQ(be16(second), 7);  // offsets of more than 127: words
  EXPECT_EQ(std::int16_t(be16(second + 4)), 250);
  EXPECT_EQ(std::int16_t(be16(second + 6)), 600);
  // The same glyph again adds nothing; a component used again is not converted again.
  ASSERT_EQ(convert_qi_glyph(areas, 2, 70, 1.0f, work_record, nullptr, codes, false, *map, &composite), 0);
  EXPECT_EQ(map->count, 3);
  free_glyph_map(map);
}

// Character 10 is exactly bar plus dot, so 11 and 12 cover it. Character 13 has a third box that
// neither covers, 99 is not in the file, and 11 alone leaves the dot over. In these last three
// cases the load still succeeds, but the count comes back as 0 and the glyph is left as a plain
// outline.
TEST(GlyphEncoding, LoadingPlacesComponentsOnlyWhenTheyCoverTheBase) {
  ScopedTempDir dir;
  const std::string path = dir / "parts.qi";
  QI_FILE* f = nullptr;
  int st = 0;
  qifile_command(qi::kCreate, f, path.c_str(), 0, st);
  ASSERT_EQ(st, 0);
  const std::vector<std::array<float, 4>> bar = {{0, 0, 100, 500}}, dot = {{50, 0, 130, 80}};
  const std::vector<std::array<float, 4>> both = {{0, 0, 100, 500}, {300, 600, 380, 680}};
  const std::vector<std::array<float, 4>> more = {{0, 0, 100, 500}, {300, 600, 380, 680}, {500, 0, 700, 50}};
  const std::pair<long, const std::vector<std::array<float, 4>>*> chars[] = {{10, &both}, {11, &bar}, {12, &dot},
                                                                              {13, &more}};
  for (const auto& [number, boxes] : chars) {
    CharacterRecord r;
    rectangles(r, std::uint32_t(number), *boxes);
    long n = number;
    ASSERT_EQ(qi_character_io(4, f, r, n), 0);
  }
  GlyphLoadAreas areas;
  const struct {
    long number;
    std::vector<std::int32_t> components;
    int placed;
  } cases[] = {{10, {11, 12}, 2}, {13, {11, 12}, 0}, {10, {11, 99}, 0}, {10, {11}, 0}};
  for (const auto& c : cases) {
    // The count goes in as the number of components offered and comes back as the number placed,
    // so it is set anew for each case.
    int count = int(c.components.size());
    ASSERT_EQ(load_glyph_outline(f, c.number, c.components.data(), count, areas), 0);
    EXPECT_EQ(count, c.placed) << c.number << " with " << c.components.size();
    if (c.placed == 2) {
      EXPECT_FLOAT_EQ(areas.x_offsets[2], 250);
      EXPECT_FLOAT_EQ(areas.y_offsets[2], 600);
    }
  }
  int count = 0;
  // A character number that is not in the file is an error of its own, 18, unlike a missing
  // component, which only sets the count to 0.
  EXPECT_EQ(load_glyph_outline(f, 77, nullptr, count, areas), 18);
  qifile_command(qi::kDiscard, f, path.c_str(), 0, st);
}

// Short loca entries are offset / 2 in 16 bits. A glyf table of 0x1FFFE bytes ends at 0xFFFF, the
// largest value that fits; 0x20000 would need 0x10000, so the long format has to be used.
TEST(GlyphTables, GapsGetEmptyGlyphsAndLocaTurnsLongAtTheLimit) {
  for (std::size_t total : {std::size_t(0x1FFFE), std::size_t(0x20000)}) {
    GlyphMap* map = nullptr;
    ASSERT_EQ(new_glyph_map(map, 2), 0);
    ASSERT_EQ(build_notdef_glyph(*map, 700, 700, true), 0);
    map->records[0].glyph_index = 5;
    map->records[0].advance = 500;
    // Glyph 5 is filled up so that it and the notdef glyph together make exactly `total` bytes;
    // glyph 7 has no data of its own.
    map->records[0].data.assign(total - map->notdef->data.size(), 0);
    map->records[1].glyph_index = 7;
    map->records[1].advance = 600;
    map->count = 2;
    Font font;
    // The records reach only glyph 7, so with nine glyphs there are gaps before, between and after
    // them.
    font.f->info->numGlyphs = 9;
    ASSERT_EQ(build_hmtx_loca_glyf_tables(*map, font.f), 0);
    const SfntTable* hmtx = font.table("hmtx");
    const SfntTable* loca = font.table("loca");
    ASSERT_TRUE(hmtx && loca);
    // Nine glyphs need ten loca entries, the last marking the end of the data: 10 * 4 = 40 bytes
    // long or 10 * 2 = 20 short.
    EXPECT_EQ(loca->length, total > 0x1FFFF ? 40u : 20u) << total;
    // Gaps take the notdef advance of 700, apart from glyph 1, which is expected with 0. Glyphs 5
    // and 7 keep the advances of their records.
    const int advances[9] = {700, 0, 700, 700, 700, 500, 700, 600, 700};
    // Each hmtx entry is four bytes, the advance first and the left side bearing after it.
    for (int g = 0; g < 9; ++g) EXPECT_EQ(be16(hmtx->data + 4 * g), advances[g]) << g;
    EXPECT_EQ(font.f->info->numberOfHMetrics, 9);
    free_glyph_map(map);
  }
}

// A font record with metrics keys.
struct Record {
  QI_FILE f;
  // Returns the record so that keys can be chained. Text may be null for a key that carries only a
  // number.
  Record& key(int id, const char* text, long number = 0) {
    EXPECT_EQ(qifile_set_key(&f, id, number, text, 1), 0);
    return *this;
  }
};

// A font object with a cmap of the given encoding records, each mapping the codes.
void cmap_font(Font& font, const std::vector<std::pair<int, int>>& triples, const std::vector<int>& codes) {
  GlyphMap map;
  map.records.resize(codes.size());
  for (std::size_t i = 0; i < codes.size(); ++i) {
    map.records[i].unicode = codes[i];
    // Codes of 256 and above have no Macintosh code here and are marked with -1.
    map.records[i].mac_code = codes[i] < 256 ? codes[i] : -1;
    map.records[i].glyph_index = int(i) + 1;
  }
  map.count = int(codes.size());
  CmapRegistry reg;
  for (auto [p, e] : triples) {
    if (p == 1) build_cmap_format0(reg, map, p, e, 0);
    else if (e == 0) build_cmap_format4_symbol(reg, map, p, e, 0);
    else build_cmap_format4_unicode(reg, map, p, e, 0);
  }
  std::uint8_t* image = nullptr;
  std::uint32_t length = 0;
  ASSERT_EQ(build_cmap_table(reg, image, length), 0);
  SfntTable t{image, sfnt_tag("cmap"), 0, 0, length};
  ASSERT_EQ(add_sfnt_table(font.f, &t), 0);
}

struct NameRow {
  int platform, encoding, language, id;
  std::string bytes;
};
// Reads the name table directly: a 6-byte header with the count at 2 and the string area's offset
// at 4, then 12-byte records whose length is at +8 and whose offset, counted from the string area,
// is at +10. A font without the table gives an empty list.
std::vector<NameRow> names(const Font& font) {
  std::vector<NameRow> out;
  const SfntTable* t = font.table("name");
  if (!t) return out;
  const int count = be16(t->data + 2), storage = be16(t->data + 4);
  for (int i = 0; i < count; ++i) {
    const std::uint8_t* r = t->data + 6 + 12 * i;
    out.push_back({be16(r), be16(r + 2), be16(r + 4), be16(r + 6),
                   std::string(reinterpret_cast<const char*>(t->data) + storage + be16(r + 10), be16(r + 8))});
  }
  return out;
}
// Platform 1 text has one byte per character. The others are two-byte big-endian, so the low bytes
// at 1, 3, 5 and so on are kept, which is enough only for characters below 256.
std::string narrow(const NameRow& r) {
  if (r.platform == 1) return r.bytes;
  std::string s;
  for (std::size_t i = 1; i < r.bytes.size(); i += 2) s.push_back(r.bytes[i]);
  return s;
}

TEST(NameTable, RecordsForEveryTripleFullNamesAndKeysWithoutText) {
  const struct {
    const char* subfamily;
    const char* full;
  } cases[] = {{"Regular", "Korrin Sans"}, {"Bold", "Korrin Sans Bold"}};
  for (const auto& c : cases) {
    Record rec;
    // No Copyright: the other keys still make their records.
    rec.key(269, "Korrin Sans").key(270, c.subfamily).key(20, "KorrinSans").key(26, "1.10");
    Font font;
    // The name records are made for the encodings found in cmap, so cmap must be in the font
    // first. Four encodings here mean four records for each name id, as counted below.
    cmap_font(font, {{0, 3}, {1, 0}, {3, 1}, {3, 10}}, {0x41, 0x42});
    ASSERT_EQ(build_name_table(&rec.f, font.f, "ENG"), 0);
    const auto rows = names(font);
    std::map<int, int> per_id;
    for (const auto& r : rows) {
      ++per_id[r.id];
      if (r.id == 4) EXPECT_EQ(narrow(r), c.full);
      // The stored key is just "1.10"; the word "Version" is put in front when the record is made.
      if (r.id == 5) EXPECT_EQ(narrow(r), "Version 1.10");
      EXPECT_EQ(r.bytes.size(), r.platform == 1 ? narrow(r).size() : 2 * narrow(r).size());
    }
    for (int id : {1, 2, 4, 5, 6}) EXPECT_EQ(per_id[id], 4) << id;
    EXPECT_EQ(per_id.count(0), 0u);
  }
  Record empty;
  Font font;
  cmap_font(font, {{3, 1}}, {0x41});
  EXPECT_EQ(build_name_table(&empty.f, font.f, "ENG"), 7015);
  Font no_cmap;
  // The same empty record gives 7015 on a font with a cmap, so the missing cmap is reported ahead
  // of the missing keys.
  EXPECT_EQ(build_name_table(&empty.f, no_cmap.f, "ENG"), 7008);
}

// Each line of key 285 gives name id, platform, encoding, language and text. The font's own triple
// is platform 3, encoding 1 with English 0x409, so the first line replaces the family name, while
// the 0x407 line matches no record and adds none.
TEST(NameTable, AdditionalNamesReplaceOnlyTheFontsOwnTriples) {
  Record rec;
  rec.key(269, "Korrin Sans").key(270, "Regular");
  rec.key(285, "1 3 1 0x409 \"Korrin Windows\"\n1 3 1 0x407 \"Korrin Deutsch\"\n");
  Font font;
  cmap_font(font, {{3, 1}}, {0x41});
  ASSERT_EQ(build_name_table(&rec.f, font.f, "ENG"), 0);
  int family = 0;
  for (const auto& r : names(font))
    if (r.id == 1) {
      ++family;
      EXPECT_EQ(narrow(r), "Korrin Windows");
    }
  EXPECT_EQ(family, 1);
}

// In the style key bit 0 is bold and bit 1 italic; in the selection field italic is 1, bold 32 and
// regular 64. Style 3 thus becomes 32 + 1 = 33, and style 0 becomes 64.
TEST(Os2Table, StyleBitsRangesAndCodePages) {
  struct Case {
    long mac_style;
    int selection;
  } styles[] = {{3, 33}, {0, 64}, {1, 32}, {2, 1}};
  for (const auto& c : styles) {
    Record rec;
    rec.key(67, nullptr, c.mac_style);
    GlyphMap map;
    Font font;
    ASSERT_EQ(build_os2_table(&rec.f, 1.0f, map, font.f, "ENG", 1), 0);
    // The selection field lies at offset 62 of OS/2 and the four-character vendor id at 58.
    EXPECT_EQ(be16(font.table("OS/2")->data + 62), c.selection) << c.mac_style;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(font.table("OS/2")->data) + 58, 4), kDefaultVendorId);
  }
  // Every character of Windows 1252 but not every one of 1250; a glyph at U+0000 sets no
  // range bit, U+0041 bit 0, U+10000 bit 57.
  std::vector<int> codes;
  // The codes left out here, among them the euro at 0x80, are ones the 1252 check is expected to
  // do without: the page must still count as covered.
  for (int b = 0x20; b < 256; ++b)
    if (b != 0x7F && b != 0x80 && b != 0x8E && b != 0x9E) codes.push_back(cp1252_to_unicode(b));
  Font font;
  cmap_font(font, {{3, 1}}, codes);
  // The map holds only three glyphs, while the cmap holds the 1252 characters. Range bits are
  // expected from the map and code page bits from the cmap, so the two results can be told apart.
  GlyphMap map;
  map.records.resize(3);
  map.records[0].unicode = 0;
  map.records[1].unicode = 0x41;
  map.records[2].unicode = 0x10000;
  map.count = 3;
  Record rec;
  ASSERT_EQ(build_os2_table(&rec.f, 1.0f, map, font.f, "ENG", 1), 0);
  const std::uint8_t* o = font.table("OS/2")->data;
  EXPECT_EQ(be32(o + 42), 1u);        // bit 0 only
  // The second range word starts at bit 32, so bit 57 is bit 25 in it.
  EXPECT_EQ(be32(o + 46), 1u << 25);  // bit 57
  // In the code page word, bit 0 is 1252 and bit 1 is 1250; the mask looks at just these two.
  EXPECT_EQ(be32(o + 78) & 3u, 1u);   // 1252, not 1250
  Font jpn;
  cmap_font(jpn, {{3, 1}}, codes);
  ASSERT_EQ(build_os2_table(&rec.f, 1.0f, map, jpn.f, "JPN", 1), 0);
  // Bit 17 is the Japanese code page. It is set for script JPN although the cmap has no Japanese
  // characters, and the 1252 bit stays beside it.
  EXPECT_EQ(be32(jpn.table("OS/2")->data + 78), (1u << 17) | 1u);
}

TEST(HeaderTables, SlantVersionGaspAndStack) {
  Record rec;
  // The angle is held in tenths of a degree. The post table wants 16.16 fixed point, leaning right
  // as negative: -12.5 is -13 + 0.5, so 0xFFF3 and 0x8000.
  rec.f.metrics.angle = 125;
  rec.key(26, "1.10").key(282, "10 20");
  GlyphMap map;
  ASSERT_EQ(build_notdef_glyph(map, 500, 700, true), 0);
  Font font;
  font.f->info->numGlyphs = 1;
  ASSERT_EQ(panelry::build_post_table(&rec.f, 1.0f, map, font.f, 2), 0);
  EXPECT_EQ(be32(font.table("post")->data + 4), 0xFFF38000u);  // -12.5
  ASSERT_EQ(build_hhea_table(&rec.f, 1.0f, map, font.f), 0);
  // Caret rise and run. The pair matches 2048 times the cosine and sine of 12 degrees, cut to
  // whole numbers: 2003.2 and 425.8.
  EXPECT_EQ(be16(font.table("hhea")->data + 18), 2003);
  EXPECT_EQ(be16(font.table("hhea")->data + 20), 425);
  // The head table records the loca format, so it is refused with 7000 until a loca table is in
  // the font.
  EXPECT_EQ(build_head_table(&rec.f, 2048, map, font.f, "ENG"), 7000);
  ASSERT_EQ(add(font.f, "loca", 8), 0);  // one glyph, long offsets
  ASSERT_EQ(build_head_table(&rec.f, 2048, map, font.f, "ENG"), 0);
  // Version 1.10 in 16.16 fixed point: 1.1 * 65536 = 72089.6, cut to 72089, which is 0x00011999.
  EXPECT_EQ(be32(font.table("head")->data + 4), 0x00011999u);
  // One glyph has two loca entries, and 8 bytes make them four bytes each, so the format field is
  // 1 for long.
  EXPECT_EQ(be16(font.table("head")->data + 50), 1);
  ASSERT_EQ(build_gasp_table(&rec.f, font.f), 0);
  const std::uint8_t* g = font.table("gasp")->data;
  // After a 4-byte header each gasp range has a size limit and a behaviour word. Key 282 gives the
  // first two limits, and 65535 closes the list for all larger sizes.
  EXPECT_EQ(be16(g + 4), 10);
  EXPECT_EQ(be16(g + 8), 20);
  EXPECT_EQ(be16(g + 12), 65535);
  map.records.resize(1);
  map.records[0].instruction_length = 500;
  map.records[0].instruction_counter = 100;
  map.count = 1;
  ASSERT_EQ(add(font.f, "cvt ", 1000), 0);
  ASSERT_EQ(add(font.f, "fpgm", 1000), 0);
  ASSERT_EQ(add(font.f, "prep", 1000), 0);
  ASSERT_EQ(build_maxp_table(map, font.f), 0);
  EXPECT_EQ(be16(font.table("maxp")->data + 24), 4096);
  EXPECT_EQ(be16(font.table("maxp")->data + 14), 1);  // maxZones of an unhinted font
}

TEST(CmapTable, SymbolFontsGetTheSymbolSubtableOnly) {
  const struct {
    const char* script;
    std::vector<std::pair<int, int>> records;
  } cases[] = {{"ENG", {{0, 3}, {3, 1}}}, {"SYM", {{3, 0}}}};
  // Code 0xF041 lies in the private area that symbol fonts use. The same glyph is given to both
  // cases, so the script alone decides which subtables are made.
  for (const auto& c : cases) {
    GlyphMap map;
    map.records.resize(1);
    map.records[0].unicode = 0xF041;
    map.records[0].glyph_index = 1;
    map.count = 1;
    Font font;
    ASSERT_EQ(panelry::build_cmap_table(map, font.f, c.script, -1), 0);
    CmapTable* cmap = nullptr;
    ASSERT_EQ(read_cmap_table(font.table("cmap")->data, font.table("cmap")->length, &cmap), 0);
    std::vector<std::pair<int, int>> got;
    for (int i = 0; i < cmap->numTables; ++i) got.push_back({cmap->subtables[i].platformID, cmap->subtables[i].encodingID});
    free_cmap_table(&cmap);
    EXPECT_EQ(got, c.records) << c.script;
  }
  GlyphMap none;
  none.records.resize(1);
  none.count = 1;
  Font font;
  // The record has no character code set, so there is nothing to map and the table is refused with
  // 7008.
  EXPECT_EQ(panelry::build_cmap_table(none, font.f, "ENG", -1), 7008);
}

TEST(NameToGlyphFile, ListsNamedRecordsWithIndices) {
  ScopedTempDir dir;
  GlyphMap* map = nullptr;
  ASSERT_EQ(new_glyph_map(map, 4), 0);
  const char* names[] = {"A", "B", ""};
  for (int i = 0; i < 3; ++i) {
    map->records[std::size_t(i)].name = names[i];
    // Whether a record is listed depends on this flag and not on the text: the third record has an
    // empty name and still gets its line "38; ".
    map->records[std::size_t(i)].has_name = true;
    map->records[std::size_t(i)].glyph_index = 36 + i;
  }
  map->count = 3;
  // The path is given without an extension, and the writer makes it "font.n2g".
  ASSERT_EQ(write_name_to_gid_file(*map, dir / "font"), 0);
  EXPECT_EQ(slurp_file(dir / "font.n2g"), "C character mapping file ;;\nVersion 002.000;;\nStarttable;;\n"
                                          "GlyInd;PSName\n36; A\n37; B\n38; \nEndtable;;\n");
  EXPECT_EQ(write_name_to_gid_file(*map, dir / "missing/font.ttf"), 7003);
  free_glyph_map(map);
}

// The result has two bits. Bit 2 stays while the names fit the standard Macintosh glyph order,
// where 10 is quotesingle and 36 is A; "ten" at 10 and "Alpha" at 36 lose it. Bit 1 is set in the
// rows with a QDNum, and also for nonmarkingreturn, which has none.
TEST(GlyphNames, NameFlagsOfALayoutTable) {
  ScopedTempDir dir;
  const struct {
    const char* rows;
    int flags;
  } cases[] = {{"GlyInd;PSName;QDNum\n36;A;65\n37;B;66\n", 3},
               {"GlyInd;PSName;QDNum\n2;nonmarkingreturn;\n", 3},
               {"GlyInd;PSName;QDNum\n10;quotesingle;\n", 2},
               {"GlyInd;PSName;QDNum\n10;ten;\n", 0},
               {"GlyInd;PSName;QDNum\n36;Alpha;65\n", 1}};
  for (const auto& c : cases) {
    const std::string path = dir.Write("t.cha", std::string("Version 002.000;;\nStarttable;;\n") + c.rows + "Endtable;;\n");
    CHALIST t;
    chalist_init(&t);
    ASSERT_EQ(chalist_read(path.c_str(), &t), 0);
    int largest = 0;
    EXPECT_EQ(assign_glyph_names(t, 0, chalist_find_key(t, "GlyInd"), chalist_find_key(t, "PSName"),
                                 chalist_find_key(t, "QDNum"), largest),
              c.flags)
        << c.rows;
    chalist_free(&t);
  }
}

// The TrueType command file through the run parameters.
class TTCommands : public EngineTest {
 protected:
  // The base fixture comes first because the temporary folder and engine state come from it. The
  // title also names the protocol file, which the refusal test reads back as "TT Processing".
  void SetUp() override {
    EngineTest::SetUp();
    SetTitle("TT Processing");
    reset_protocol_paging_();
  }
  // Runs both stages: the command file is read into the shared command state, then turned into run
  // parameters. The parameters are reset first so that nothing carries over from an earlier call.
  // `status` starts at 1, so a reader that never sets it fails the check against 2.
  TTRunParameters Read(const std::string& commands, int expect_status = 2) {
    state->block.command_file = dir.Write("tt.bef", commands);
    reset_tt_parameters_();
    int status = 1;
    read_tt_commands_(status);
    EXPECT_EQ(status, expect_status);
    TTRunParameters p;
    read_tt_run_parameters(p);
    return p;
  }
  // Puts the lines under test between those a run needs. `extra` must be empty or end with a
  // newline, or it would join with "run".
  static std::string Base(const std::string& extra) {
    return "arc 9999,9999,9999\ntyp korrin.qi,korrin,korrin\nsgr 2048\n" + extra + "run\nend\n";
  }
};

// Several commands are scaled or replaced on the way. "dou 0" takes the default 36 and a negative
// value becomes 0; txs and xss are held in 64ths, so 0.5 is 32 and 3 is 192; xsm is in hundredths,
// but a second value turns it to 0. "fhl 1" counts with "fli 1" and not with "fli 2".
TEST_F(TTCommands, ValuesOfTheRunParameters) {
  struct Case {
    std::string extra;
    std::function<int(const TTRunParameters&)> get;
    int expected;
  } cases[] = {
      {"dou 0\n", [](const TTRunParameters& p) { return p.dropout; }, 36},
      {"dou -5\n", [](const TTRunParameters& p) { return p.dropout; }, 0},
      {"dou 48\n", [](const TTRunParameters& p) { return p.dropout; }, 48},
      {"kli 12.5\n", [](const TTRunParameters& p) { return p.kern_limit; }, 12},
      {"xsm 80\n", [](const TTRunParameters& p) { return p.xsm; }, 8000},
      {"xsm 80,90\n", [](const TTRunParameters& p) { return p.xsm; }, 0},
      {"txs 0.5\n", [](const TTRunParameters& p) { return p.txs; }, 32},
      {"xss 3\n", [](const TTRunParameters& p) { return p.xss; }, 192},
      {"fli 2\nfhl 1\n", [](const TTRunParameters& p) { return p.height_flag; }, 0},
      {"fli 1\nfhl 1\n", [](const TTRunParameters& p) { return p.height_flag; }, 1},
      {"fli 1\n", [](const TTRunParameters& p) { return p.unhinted * 10 + p.source_mode; }, 10},
      {"ver 1\n", [](const TTRunParameters& p) { return p.collection; }, 1},
      {"dfu 5\n", [](const TTRunParameters& p) { return p.scan_type; }, 0},
      {"", [](const TTRunParameters& p) { return p.units_per_em; }, 2048},
  };
  for (const Case& c : cases) {
    const TTRunParameters p = Read(Base(c.extra));
    EXPECT_EQ(p.status, 0) << c.extra;
    EXPECT_EQ(c.get(p), c.expected) << c.extra;
  }
  TTRunParameters p = Read(Base("lng fra\ncin PSNum\n"));
  // The language is turned to upper case. The cin command changes the code column alone, so the
  // Macintosh column keeps its default.
  EXPECT_EQ(p.script, "FRA");
  EXPECT_EQ(p.code_column, "PSNum");
  EXPECT_EQ(p.mac_column, "UNINum");
  EXPECT_EQ(p.source_path, "./korrin.qi");
  EXPECT_EQ(p.output_path, "./korrin.ttf");
  p = Read(Base(""));
  EXPECT_EQ(p.script, "ENG");
  EXPECT_EQ(p.code_column, "KorrinNum");
  EXPECT_EQ(Read("arc 9999,9999,9999\ntyp times_e.qi\nsgr 2048\nrun\nend\n").name_kind, 1);
  // The word "ttc" in the title switches the collection on without a "ver 1" command, and the
  // output extension follows.
  SetTitle("TT Processing ttc");
  p = Read(Base(""));
  EXPECT_EQ(p.collection, 1);
  EXPECT_EQ(p.output_path, "./korrin.ttc");
}

TEST_F(TTCommands, RefusedRunsWriteTheirMessage) {
  const struct {
    const char* commands;
    const char* message;
  } cases[] = {{"arc 9999,9999,9999\ntyp korrin.qi\nrun\nend\n", "!f054!"},
               {"arc 9999,9999,9999\ntyp korrin.qi\nsgr 2048\nver 2\nrun\nend\n", "!f135!"}};
  for (const auto& c : cases) {
    // Removing the old protocol makes sure that a message found below was written by this case and
    // not by the one before.
    std::remove((dir / "TT Processing").c_str());
    reset_protocol_paging_();
    EXPECT_EQ(Read(c.commands).status, 1);
    // The protocol must be closed before it is read, so that lines still held in its buffer reach
    // the file.
    close_protocol_file_();
    EXPECT_NE(slurp_file(dir / "TT Processing").find(c.message), std::string::npos) << c.commands;
  }
}

TEST_F(TTCommands, TableListsStartEmptyInEveryCommandFile) {
  Read(Base("tab 17,28\nkli 5\n"));
  EXPECT_EQ(tt_commands().tables, (std::vector<int>{17, 28}));
  // The kerning limit is kept in hundredths in the command state, so 5 is 500; the run parameters
  // hold it as whole units.
  EXPECT_EQ(tt_commands().kli, 500);
  Read(Base("tab 27\n"));
  EXPECT_EQ(tt_commands().tables, (std::vector<int>{27}));
  EXPECT_EQ(tt_commands().kli, 0);
  // "tai" after "tab" empties the list that was just given.
  Read(Base("tab 1,2\ntai\n"));
  EXPECT_TRUE(tt_commands().tables.empty());
}

TEST_F(TTCommands, AFileWithoutRunMakesNoFont) {
  state->block.command_file = dir.Write("tt.bef", "arc 9999,9999,9999\ntyp korrin.qi\nsgr 2048\nend\n");
  testing::internal::CaptureStdout();
  // Without a "run" line the command file is simply read to its end: the status is 0 and no output
  // file appears.
  EXPECT_EQ(run_qi_to_truetype(nullptr), 0);
  testing::internal::GetCapturedStdout();
  EXPECT_FALSE(std::ifstream(dir / "korrin.ttf").good());
}

TEST_F(TTCommands, MissingLayoutAndColumnsStopTheRun) {
  char old[4096];
  ASSERT_TRUE(::getcwd(old, sizeof old));
  // The layout and typeface paths are relative, and the expected messages contain "./t.cha", so
  // the test has to run from inside the temporary folder.
  ASSERT_EQ(::chdir(dir.path().c_str()), 0);
  // A QI typeface with one character.
  QI_FILE* f = nullptr;
  int st = 0;
  qifile_command(qi::kCreate, f, (dir / "korrin.qi").c_str(), 0, st);
  ASSERT_EQ(st, 0);
  {
    CharacterRecord r;
    rectangles(r, 101, {{0, 0, 100, 500}});
    long number = 101;
    ASSERT_EQ(qi_character_io(4, f, r, number), 0);
  }
  // The typeface is saved and closed before the runs start, because each run opens it again from
  // disk by its path.
  qifile_command(qi::kSave, f, (dir / "korrin.qi").c_str(), 0, st);
  ASSERT_EQ(st, 0);
  qifile_command(qi::kClose, f, (dir / "korrin.qi").c_str(), 0, st);
  ASSERT_TRUE(std::ifstream(dir / "korrin.qi").good());
  const std::string commands = Base("fli 1\n");
  // The tracing program's run looks for its codes in QDNum and UNINum as well.
  const struct {
    const char* cha;
    const char* printed;
    bool tracing = false;
    const char* absent = "";
  } cases[] = {
      {"", "missing character layout file\n"},
      {"Version 002.000;;\nStarttable;;\nPSName;QDNum\nA;65\nEndtable;;\n",
       "Coloumn KorrinNum is missing in file ./t.cha.\nColoumn UNINum is missing in file ./t.cha.\n"},
      {"Version 002.000;;\nStarttable;;\nPSName;QDNum\nA;65\nEndtable;;\n",
       "Coloumn KorrinNum is missing in file ./t.cha.\n", true, "QDNum"},
      {"Version 002.000;;\nStarttable;;\nKorrinNum;PSName\n101;A\nEndtable;;\n",
       "Coloumn QDNum is missing in file ./t.cha.\nColoumn UNINum is missing in file ./t.cha.\n", true, "KorrinNum"},
  };
  for (const auto& c : cases) {
    // An empty path means that no layout file was named, which is the first case; the others write
    // one just before the run.
    state->block.second_input = *c.cha ? "./t.cha" : "";
    if (*c.cha) dir.Write("t.cha", c.cha);
    state->block.command_file = dir.Write("tt.bef", commands);
    testing::internal::CaptureStdout();
    // Both runs return 0 even though the layout stops them, so the printed message and the absent
    // font file are the signs to check. The tracing run accepts a QDNum column where the plain run
    // asks for UNINum.
    EXPECT_EQ(c.tracing ? run_truetype_commands(nullptr, tracing_tt_options()) : run_qi_to_truetype(nullptr), 0);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find(c.printed), std::string::npos) << printed;
    // The check is skipped for an empty `absent`, since the bare prefix "Coloumn " is in the
    // messages and would always be found.
    if (*c.absent) EXPECT_EQ(printed.find(std::string("Coloumn ") + c.absent), std::string::npos) << printed;
    EXPECT_FALSE(std::ifstream(dir / "korrin.ttf").good());
  }
  ASSERT_EQ(::chdir(old), 0);
}

}  // namespace

namespace {
// Kind 0 splits at '/', kind 1 at the backslash and kind 2 at ':'. The folder keeps its last
// separator. The extension starts at the last dot of the name, so "x.tar.qi" gives ".qi" and the
// dot in "/a.b/termes" does not count. "." and ".." are folders as a whole.
TEST(TTRunPaths, SplitPathByTheSeparatorKind) {
  const struct {
    int kind;
    const char* path;
    const char* folder;
    const char* name;
    const char* extension;
  } cases[] = {
      {0, "/fonts/termes.qb", "/fonts/", "termes", ".qb"},
      {0, "termes", "", "termes", ""},
      {0, "/a.b/termes", "/a.b/", "termes", ""},
      {0, "/fonts/", "/fonts/", "", ""},
      {0, "x.tar.qi", "", "x.tar", ".qi"},
      {0, ".", ".", "", ""},
      {0, "..", "..", "", ""},
      {1, "C:\\fonts\\Termes.QB", "C:\\fonts\\", "Termes", ".QB"},
      {1, "/fonts/termes.qi", "", "/fonts/termes", ".qi"},
      {2, "Disk:Fonts:termes.qi", "Disk:Fonts:", "termes", ".qi"},
      {0, "", "", "", ""},
  };
  for (const auto& c : cases) {
    // The parts start as "?" so that one the function fails to set, even to an empty string, is
    // noticed.
    std::string folder = "?", name = "?", extension = "?";
    split_path(c.kind, c.path, folder, name, extension);
    EXPECT_EQ(folder, c.folder) << c.path;
    EXPECT_EQ(name, c.name) << c.path;
    EXPECT_EQ(extension, c.extension) << c.path;
  }
}

QI_FINF pclt_keys(const std::vector<std::pair<int, long>>& numbers, const std::vector<std::pair<int, std::string>>& texts) {
  QI_FINF t;
  // A key with number id lives at index id - 1, so 310 items hold ids 1 to 310, which covers those
  // used below.
  t.Grow(310);
  for (const auto& [id, v] : numbers) {
    QI_INFO& it = t.items[std::size_t(id - 1)];
    it.id = static_cast<std::int16_t>(id);
    it.kind = qi::kNumber;
    it.number = static_cast<std::int32_t>(v);
    it.length = 4;
  }
  for (const auto& [id, v] : texts) {
    QI_INFO& it = t.items[std::size_t(id - 1)];
    it.id = static_cast<std::int16_t>(id);
    it.kind = qi::kText;
    it.text = v;
    it.length = static_cast<std::uint16_t>(v.size());
  }
  return t;
}

// A PCLT table on a font whose glyph tables are not there: the lookups print their
// warnings and leave pitch and heights 0; the typeface comes from the names with the
// style's suffix; a second table replaces the first; no PCLT key makes no table.
TEST(PcltTable, FieldsFromTheNamesAndTheKeys) {
  // The typeface field holds 16 characters, so the 17 of "Korrin Sans Serif" cannot all go in: the
  // last word is dropped and the style suffix added. "Korrin Sans BdIt" fills the field exactly.
  // The style name is compared with case, so "bold" gets no suffix.
  const struct {
    const char* subfamily;
    const char* typeface;
  } cases[] = {{"Bold", "Korrin Sans Bd"}, {"Bolditalic", "Korrin Sans BdIt"}, {"Italic", "Korrin Sans It"},
               {"Regular", "Korrin Sans"}, {"bold", "Korrin Sans"}};
  for (const auto& c : cases) {
    Record rec;
    rec.key(269, "Korrin Sans Serif").key(270, c.subfamily).key(20, "KorrinSans");
    Font font;
    cmap_font(font, {{3, 1}}, {0x41});
    ASSERT_EQ(build_name_table(&rec.f, font.f, "ENG"), 0);
    std::string family, subfamily;
    // Starting from -1 shows that the 0 checked below was really written by the call.
    int missing = -1;
    ASSERT_EQ(get_font_names(font.f, family, subfamily, missing), 0);
    EXPECT_EQ(missing, 0);
    EXPECT_EQ(family, "Korrin Sans Serif");
    EXPECT_EQ(subfamily, c.subfamily);
    EXPECT_EQ(make_pclt_table(font.f, pclt_keys({}, {})), 0);
    EXPECT_EQ(font.table("PCLT"), nullptr);
    testing::internal::CaptureStdout();
    // Key 293 is the style word, found again at offset 12; key 296 is the first half of the
    // character complement.
    ASSERT_EQ(make_pclt_table(font.f, pclt_keys({{293, 5}, {296, 1}}, {})), 0);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find("Warning: cannot get MAXP Table !!!\n"), std::string::npos) << printed;
    EXPECT_NE(printed.find("\ncreated PCLT Table.\n"), std::string::npos) << printed;
    const SfntTable* t = font.table("PCLT");
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->length, 54u);
    EXPECT_EQ(be32(t->data), 0x00010000u);
    EXPECT_EQ(be16(t->data + 8), 0);    // pitch
    EXPECT_EQ(be16(t->data + 12), 5);   // style
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(t->data + 20), 16),
              std::string(c.typeface) + std::string(16 - std::strlen(c.typeface), '\0'));
    // CharComp_0 alone leaves the complement.
    EXPECT_EQ(be32(t->data + 36), 0xFFFFFFFFu);
    EXPECT_EQ(be32(t->data + 40), 0x3FFFFFFFu);
    ASSERT_EQ(make_pclt_table(font.f, pclt_keys({{296, 1}, {297, 2}, {299, 0x1FF}}, {{298, "ABCDEFGH"}})), 0);
    t = font.table("PCLT");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(be32(t->data + 36), 1u);
    EXPECT_EQ(be32(t->data + 40), 2u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(t->data + 44), 6), "ABCDEF");
    EXPECT_EQ(t->data[50], 0xFF);
    EXPECT_EQ(tags(font.f), "PCLT,cmap,name,");
  }
  // Without a name table: no typeface.
  Font bare;
  testing::internal::CaptureStdout();
  ASSERT_EQ(make_pclt_table(bare.f, pclt_keys({{301, 3}}, {})), 0);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("Warning: cannot get name Table !!!"), std::string::npos);
  EXPECT_EQ(bare.table("PCLT")->data[20], 0);
  EXPECT_EQ(bare.table("PCLT")->data[52], 3);
  EXPECT_EQ(remove_sfnt_table(bare.f, sfnt_tag("PCLT"), true), 1);
  EXPECT_EQ(remove_sfnt_table(bare.f, sfnt_tag("PCLT"), true), 0);
  EXPECT_EQ(bare.f->directory->numTables, 0);
}

}  // namespace
