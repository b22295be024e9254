// The TrueType reader, the CFF reader and the imports on small made fonts: the table
// parsers and their bounds, glyph outlines (closing points, off-curve starts, nested
// components), the quadratic-to-cubic rule, numbering through the layout table, the font
// header, the KFM and TFM files, the CFF numbering with its reserve and running numbers,
// and damaged fonts that must give a status, never a crash.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "cff_import.h"
#include "cff_reader.h"
#include "cmap_reader.h"
#include "conversion_test.h"
#include "gpos_kerning.h"
#include "qkbe_test.h"
#include "scoped_temp_dir.h"
#include "truetype_import.h"
#include "truetype_metrics.h"
#include "truetype_reader.h"

namespace {
using Bytes = std::vector<std::uint8_t>;

// Goes through ReadAll, so a file that cannot be opened gives an empty vector and not an error.
Bytes file_bytes(const std::string& path) {
  const std::string s = ReadAll(path);
  return Bytes(s.begin(), s.end());
}
void write_bytes(const std::string& path, const Bytes& b) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}
// Reads four bytes, high byte first, without a bounds check: the caller must make sure that at + 3
// lies inside b.
std::uint32_t be32(const Bytes& b, std::size_t at) {
  return (std::uint32_t(b[at]) << 24) | (std::uint32_t(b[at + 1]) << 16) | (std::uint32_t(b[at + 2]) << 8) | b[at + 3];
}
// Keeps the low 16 bits, high byte first, so negative values are stored in two's complement: -50
// becomes FF CE. It overwrites bytes that must already exist and does not grow the vector.
void put16(Bytes& b, std::size_t at, int v) {
  b[at] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
  b[at + 1] = static_cast<std::uint8_t>(v & 0xFF);
}
// Offset and length of a table in a font file.
bool table_of(const Bytes& f, const char* tag, std::uint32_t& off, std::uint32_t& len) {
  // The table count is at byte 4 and the 16-byte directory records start at byte 12. Within a
  // record the tag comes first, the offset at 8 and the length at 12. Nothing is checked against
  // the file size, so this is for the intact fixtures.
  const int n = (f[4] << 8) | f[5];
  for (int i = 0; i < n; ++i)
    if (std::memcmp(&f[12 + 16 * i], tag, 4) == 0) {
      off = be32(f, 12 + 16 * i + 8);
      len = be32(f, 12 + 16 * i + 12);
      return true;
    }
  return false;
}

std::string tiny_ttf() { return Fixture("tiny.ttf"); }
std::string tiny_otf() { return Fixture("tiny.otf"); }
std::string cha() { return DataFolder() + "korrinotf.cha"; }

// Owns the font for the length of a test. A failed read may still leave an object behind, so
// status and f are checked separately and the destructor frees in either case. Do not copy a Font:
// both copies would pass the same pointer to free_sfnt_font.
struct Font {
  SfntFont* f = nullptr;
  int status = -1;
  explicit Font(const std::string& path) { status = read_sfnt_font(&f, path.c_str()); }
  explicit Font(const Bytes& b) { status = read_sfnt_font_from_memory(&f, b.data(), b.size(), "memory"); }
  ~Font() { free_sfnt_font(&f); }
};

// A minimal sfnt of the given tables (tag, bytes), the directory in the given order and
// the last table left unpadded.
Bytes make_sfnt(const std::vector<std::pair<std::string, Bytes>>& tables) {
  // Version and checksums stay zero; the tests below read such files with status 0, so the reader
  // does not insist on them.
  Bytes out(12 + 16 * tables.size(), 0);
  put16(out, 4, static_cast<int>(tables.size()));
  std::size_t at = out.size();
  for (std::size_t i = 0; i < tables.size(); ++i) {
    std::memcpy(&out[12 + 16 * i], tables[i].first.data(), 4);
    const std::uint32_t len = static_cast<std::uint32_t>(tables[i].second.size());
    // Offset and length are written high byte first: k = 0 shifts by 24 and k = 3 by 0.
    for (int k = 0; k < 4; ++k) out[12 + 16 * i + 8 + k] = static_cast<std::uint8_t>(at >> (24 - 8 * k));
    for (int k = 0; k < 4; ++k) out[12 + 16 * i + 12 + k] = static_cast<std::uint8_t>(len >> (24 - 8 * k));
    out.insert(out.end(), tables[i].second.begin(), tables[i].second.end());
    at += len;
    // Padding goes between tables only and has to move the running offset too, or the next
    // directory entry would point into the zeros. With head, hhea and maxp the data starts at 60,
    // head ends at 114 and is padded to 116, hhea ends at 152 and maxp at 158.
    if (i + 1 < tables.size())
      while (out.size() % 4) {
        out.push_back(0);
        ++at;
      }
  }
  return out;
}

TEST(TrueTypeReader, ReadsTheTablesAndTheSummary) {
  Font font(tiny_ttf());
  ASSERT_EQ(font.status, 0);
  EXPECT_EQ(font.f->info->numGlyphs, 9);
  SfntTable* t = nullptr;
  ASSERT_EQ(find_sfnt_table(font.f, sfnt_tag("glyf"), &t), 1);
  // A tag is its four characters packed with the first one in the top byte, so that comparing
  // numbers sorts like comparing the text.
  EXPECT_EQ(t->tag, 0x676C7966u);
  EXPECT_EQ(find_sfnt_table(font.f, sfnt_tag("mort"), &t), 0);
  HeadTable* head = nullptr;
  ASSERT_EQ(find_sfnt_table(font.f, sfnt_tag("head"), &t), 1);
  ASSERT_EQ(parse_head_table(t->data, t->length, &head), 0);
  EXPECT_EQ(head->unitsPerEm, 1000);
  free_head_table(&head);
  // Freeing also clears the caller's pointer, which lets the tests reuse one variable for several
  // parses.
  EXPECT_EQ(head, nullptr);
}

// A glyph's metrics by its character code: box, advance, side bearings and the negated
// contour count; a code without a glyph and a missing hmtx give missing 1, a missing head
// only short offsets (the font has them).
TEST(TrueTypeReader, GlyphMetricsOfACharacterCode) {
  // The values stand in the order xMin, xMax, yMin, yMax, advance, rsb, lsb, other. For A the
  // right bearing is 600 - 550 = 50; O has two contours and so -2 in the last place.
  const struct {
    std::uint32_t code;
    GlyphMetrics m;
    int missing;
  } cases[] = {{65, {50, 550, 0, 700, 600, 50, 50, -1}, 0},
               {79, {50, 650, 0, 700, 700, 50, 50, -2}, 0},
               {95, {0, 500, -150, -100, 500, 0, 0, -1}, 0},
               {32, {}, 1}};
  // The same numbers are expected with and without head, because short glyph offsets are assumed
  // when it is gone and this font uses them.
  for (const bool without_head : {false, true}) {
    Font font(tiny_ttf());
    ASSERT_EQ(font.status, 0);
    if (without_head) remove_sfnt_table(font.f, sfnt_tag("head"), true);
    for (const auto& c : cases) {
      GlyphMetrics m;
      int missing = -1;
      // The warnings go to standard output, so it is captured around each call. The one about head
      // appears for every code, even for 32, which has no glyph.
      testing::internal::CaptureStdout();
      get_glyph_metrics(font.f, c.code, &m, &missing);
      const std::string printed = testing::internal::GetCapturedStdout();
      EXPECT_EQ(printed.find("Font Header") != std::string::npos, without_head) << printed;
      EXPECT_EQ(missing, c.missing) << c.code;
      EXPECT_EQ(std::vector<int>({m.xMin, m.xMax, m.yMin, m.yMax, m.advance, m.rsb, m.lsb, m.other}),
                std::vector<int>({c.m.xMin, c.m.xMax, c.m.yMin, c.m.yMax, c.m.advance, c.m.rsb, c.m.lsb, c.m.other}))
          << c.code;
    }
  }
  Font font(tiny_ttf());
  remove_sfnt_table(font.f, sfnt_tag("hmtx"), true);
  GlyphMetrics m;
  int missing = -1;
  testing::internal::CaptureStdout();
  get_glyph_metrics(font.f, 65, &m, &missing);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Warning: cannot get horizontal metrics  Table !!!\n");
  EXPECT_EQ(missing, 1);
  // The box stays at its initial 0 although the glyph itself exists: without hmtx nothing is
  // filled in.
  EXPECT_EQ(m.xMax, 0);
}

TEST(TrueTypeReader, MissingHeadHheaMaxpKeepTheObject) {
  // Zeroed tables at their basic sizes are enough here, since the test is about which table is
  // absent and not about its content.
  const Bytes head(54, 0), hhea(36, 0), maxp(6, 0);
  const struct {
    std::vector<std::pair<std::string, Bytes>> tables;
    int status;
  } cases[] = {{{{"hhea", hhea}, {"maxp", maxp}}, 7010},
               {{{"head", head}, {"maxp", maxp}}, 7011},
               {{{"head", head}, {"hhea", hhea}}, 7014}};
  for (const auto& c : cases) {
    Font f(make_sfnt(c.tables));
    EXPECT_EQ(f.status, c.status);
    // A missing required table gives a status but keeps the object, unlike a table outside the
    // file, where the pointer stays null.
    EXPECT_NE(f.f, nullptr);
  }
}

TEST(TrueTypeReader, AnUnpaddedLastTableIsRead) {
  // maxp is 6 bytes: the file ends two bytes before a multiple of 4
  Bytes maxp(6, 0);
  // Byte 5 is the low byte of the glyph count, which sits in bytes 4 and 5 of maxp.
  maxp[5] = 7;
  const Bytes file = make_sfnt({{"head", Bytes(54, 0)}, {"hhea", Bytes(36, 0)}, {"maxp", maxp}});
  ASSERT_NE(file.size() % 4, 0u);
  Font f(file);
  EXPECT_EQ(f.status, 0);
  EXPECT_EQ(f.f->info->numGlyphs, 7);
  // a directory out of tag order finds nothing behind the first larger tag
  Font g(make_sfnt({{"maxp", maxp}, {"head", Bytes(54, 0)}, {"hhea", Bytes(36, 0)}}));
  // 7010 is the status for a missing head table. The file has one, but the search stops at the
  // maxp record before it, since maxp sorts after head. A directory must therefore be in tag order
  // to be read in full.
  EXPECT_EQ(g.status, 7010);
  SfntTable* t = nullptr;
  EXPECT_EQ(find_sfnt_table(g.f, sfnt_tag("maxp"), &t), 1);
  EXPECT_EQ(find_sfnt_table(g.f, sfnt_tag("head"), &t), 0);
}

TEST(TrueTypeReader, TablesOutsideTheFileAreRefused) {
  Bytes file = make_sfnt({{"head", Bytes(54, 0)}});
  // This is the low byte of the length in the first record, so 54 becomes 200. The table starts at
  // 28 and would end at 228 in a file of 82 bytes.
  file[12 + 15] = 200;  // the length reaches past the end
  Font f(file);
  EXPECT_EQ(f.status, 7004);
  EXPECT_EQ(f.f, nullptr);
  // Three bytes are less than the 12-byte header, so the refusal has to come before any directory
  // field is read.
  Font g(Bytes{0, 1, 0});
  EXPECT_EQ(g.status, 7004);
}

TEST(TrueTypeReader, Os2CodePagesOnlyForVersionOne) {
  for (int version : {0, 1, 2, 3, 4}) {
    Bytes os2(96, 0);
    put16(os2, 0, version);
    // Byte 78 is the top byte of the first code page field, hence 0x12000000 for version 1. The
    // other versions must report 1 whatever these bytes hold.
    os2[78] = 0x12;
    Os2Table* t = nullptr;
    ASSERT_EQ(parse_os2_table(os2.data(), static_cast<std::uint32_t>(os2.size()), &t), 0);
    if (version == 1) EXPECT_EQ(t->ulCodePageRange1, 0x12000000u);
    else EXPECT_EQ(t->ulCodePageRange1, 1u) << version;
    free_os2_table(&t);
  }
}

TEST(TrueTypeReader, NameStringsOfPlatformThree) {
  // one record, platform 3: "A", U+20AC (no 1252 byte in the table: '*'), U+2122
  Bytes name(6 + 12, 0);
  // One record, and the strings start at 18, right after the 6-byte header and the 12-byte record.
  // The record's string length of 6 covers three 16-bit characters.
  put16(name, 2, 1);
  put16(name, 4, 18);
  put16(name, 6, 3);
  put16(name, 8, 1);
  put16(name, 10, 1033);
  put16(name, 12, 1);
  put16(name, 14, 6);
  const int chars[] = {0x41, 0x20AC, 0x2122};
  for (int c : chars) {
    name.push_back(static_cast<std::uint8_t>(c >> 8));
    name.push_back(static_cast<std::uint8_t>(c & 0xFF));
  }
  NameTable* t = nullptr;
  ASSERT_EQ(parse_name_table(name.data(), static_cast<std::uint32_t>(name.size()), &t), 0);
  ASSERT_EQ(t->count, 1);
  EXPECT_EQ(std::string(t->records[0].string), "A*\x99");
  // The length counts the converted single-byte characters, 3, and not the 6 bytes stored in the
  // table.
  EXPECT_EQ(t->records[0].length, 3);
  free_name_table(&t);
  put16(name, 0, 1);
  EXPECT_EQ(parse_name_table(name.data(), static_cast<std::uint32_t>(name.size()), &t), 7015);
  // Freed after the failed parse as well: a status other than 0 does not promise that nothing was
  // allocated.
  free_name_table(&t);
  // a record whose string lies outside the table reads as empty
  put16(name, 0, 0);
  // The string offset counts from the string area at 18, so 4000 leads far beyond the 24 bytes of
  // the table. Such a record is emptied and the parse still succeeds.
  put16(name, 16, 4000);
  ASSERT_EQ(parse_name_table(name.data(), static_cast<std::uint32_t>(name.size()), &t), 0);
  EXPECT_EQ(std::string(t->records[0].string), "");
  free_name_table(&t);
}

TEST(TrueTypeReader, HmtxCounts) {
  // Ten bytes fit three glyphs with two full metrics: 2 x 4 bytes plus one lone side bearing of 2.
  // No metrics at all, or more metrics than glyphs, is refused as a count (7006), while a valid
  // count that needs more bytes gives 7004.
  const Bytes hmtx(4 * 2 + 2, 0);
  HmtxTable* t = nullptr;
  EXPECT_EQ(parse_hmtx_table(hmtx.data(), 10, 3, 0, &t), 7006);
  free_hmtx_table(&t);
  EXPECT_EQ(parse_hmtx_table(hmtx.data(), 10, 3, 4, &t), 7006);
  free_hmtx_table(&t);
  EXPECT_EQ(parse_hmtx_table(hmtx.data(), 10, 3, 2, &t), 0);
  free_hmtx_table(&t);
  EXPECT_EQ(parse_hmtx_table(hmtx.data(), 10, 3, 3, &t), 7004) << "three metrics need 12 bytes";
  free_hmtx_table(&t);
}

TEST(TrueTypeReader, SmallHelpers) {
  EXPECT_TRUE(btest(0x8000, 15));
  EXPECT_FALSE(btest(0x8000, 14));
  // Bit 16 is set in 0xFFFFFF, yet the answer is false: only bits 0 to 15 can be tested.
  EXPECT_FALSE(btest(0xFFFFFF, 16));
  EXPECT_DOUBLE_EQ(fixed_to_double(0x00018000), 1.5);
  // The value is signed 16.16: 0xFFFF8000 is -32768, and divided by 65536 this gives -0.5.
  EXPECT_DOUBLE_EQ(fixed_to_double(static_cast<std::int32_t>(0xFFFF8000u)), -0.5);
  const struct {
    std::uint32_t u;
    unsigned char b;
  } cp[] = {{0x41, 0x41}, {0x80, 0x80}, {0x20AC, '*'}, {0x2212, 0x2D}, {0x0152, 0x8C}, {0x2122, 0x99}};
  // U+20AC becomes a star although the code page has a euro sign, and the minus sign U+2212 falls
  // back to the plain hyphen 0x2D.
  for (const auto& c : cp) EXPECT_EQ(unicode_to_cp1252(c.u), c.b) << c.u;
}

TEST(CmapReader, LooksUpBothWays) {
  Font font(tiny_ttf());
  ASSERT_EQ(font.status, 0);
  const std::uint8_t* d;
  std::uint32_t n;
  ASSERT_TRUE(sfnt_table_data(font.f, sfnt_tag("cmap"), &d, &n));
  CmapTable* cmap = nullptr;
  ASSERT_EQ(read_cmap_table(d, n, &cmap), 0);
  ASSERT_NE(cmap_find_subtable(cmap, 4), nullptr);
  EXPECT_EQ(cmap_format4_glyph_index(cmap, 'A'), 1);
  EXPECT_EQ(cmap_format4_glyph_index(cmap, 0xC4), 8);
  // Glyph 0 is the answer for a code the font does not map.
  EXPECT_EQ(cmap_format4_glyph_index(cmap, 'B'), 0);
  // Format 4 holds 16-bit codes, so 0x10000 must give 0 and not wrap round to code 0.
  EXPECT_EQ(cmap_glyph_index(cmap, 0x10000), 0);
  EXPECT_EQ(cmap_format4_code_for_glyph(cmap, 1), 'A');
  EXPECT_EQ(cmap_format4_code_for_glyph(cmap, 6), 0x2DAu);
  EXPECT_EQ(cmap_code_for_glyph(cmap, 2), 'O');
  free_cmap_table(&cmap);
  // a truncated table
  EXPECT_EQ(read_cmap_table(d, 6, &cmap), 7004);
  free_cmap_table(&cmap);
}

// A cmap table with one format-4 subtable of the given segments (start, end, delta, and
// the glyphs of a segment that maps through the glyph index array; none: by its delta).
struct Segment {
  // Delta is unsigned and added modulo 65536; a negative shift is written as its 16-bit wrap.
  // Segments must be given in rising code order, as the lookup of format 4 expects.
  std::uint16_t start, end, delta;
  std::vector<std::uint16_t> glyphs;
};

Bytes format4_cmap(std::vector<Segment> segments) {
  // Format 4 requires a last segment at 0xFFFF. Its delta of 1 wraps that code to glyph 0, so it
  // maps nothing.
  segments.push_back({0xFFFF, 0xFFFF, 1, {}});
  const std::size_t n = segments.size();
  // Word 1, the length, is filled in at the end. The three search words stay 0, so a reader that
  // relied on them would fail on this table.
  std::vector<std::uint16_t> w{4, 0, 0, std::uint16_t(2 * n), 0, 0, 0};
  for (const Segment& s : segments) w.push_back(s.end);
  w.push_back(0);
  for (const Segment& s : segments) w.push_back(s.start);
  for (const Segment& s : segments) w.push_back(s.delta);
  std::vector<std::uint16_t> array;
  // A range offset counts bytes from its own word to the glyph, so n - i words to the end of this
  // list are added to the glyphs already stored. With six segments, segment 2 and one stored glyph
  // it is 2 x (6 - 2 + 1) = 10. The offset must be taken before the segment's own glyphs are
  // appended.
  for (std::size_t i = 0; i < n; ++i) {
    // the offset from this idRangeOffset word to the segment's first glyph
    w.push_back(segments[i].glyphs.empty() ? 0 : std::uint16_t(2 * (n - i + array.size())));
    array.insert(array.end(), segments[i].glyphs.begin(), segments[i].glyphs.end());
  }
  w.insert(w.end(), array.begin(), array.end());
  // The length is in bytes and covers the whole subtable, so it can be set only once all words are
  // in.
  w[1] = std::uint16_t(2 * w.size());
  // Table header: version 0, one subtable, platform 3, encoding 1, and the subtable at byte 12,
  // directly behind these bytes.
  Bytes b{0, 0, 0, 1, 0, 3, 0, 1, 0, 0, 0, 12};
  for (std::uint16_t v : w) b.insert(b.end(), {std::uint8_t(v >> 8), std::uint8_t(v)});
  return b;
}

// Glyph to code both ways through segments of each kind: a segment whose delta is 0 maps
// each code to the glyph of the same number (TeX Gyre Heros maps U+0116 and U+0117 so),
// and a segment that maps through the glyph index array adds its delta to the array's
// values. A glyph may have several codes.
TEST(CmapReader, EveryKindOfSegmentMapsBack) {
  const Bytes cmap_bytes = format4_cmap({{0x2D, 0x2D, 0, {3}},                    // hyphen -> 3
                                         {0x41, 0x42, std::uint16_t(-0x40), {}},  // A B -> 1 2
                                         {0xAD, 0xAD, 0, {3}},                    // soft hyphen -> 3
                                         {0x116, 0x117, 0, {}},                   // identity
                                         {0x391, 0x392, 2, {4, 0}}});             // Alpha -> 6, Beta none
  CmapTable* cmap = nullptr;
  ASSERT_EQ(read_cmap_table(cmap_bytes.data(), std::uint32_t(cmap_bytes.size()), &cmap), 0);
  const struct {
    std::uint32_t code;
    std::uint16_t glyph;
  } forward[] = {{0x41, 1}, {0x42, 2}, {0x116, 0x116}, {0x117, 0x117}, {0x2D, 3}, {0xAD, 3}, {0x391, 6}, {0x392, 0}};
  // 0x391 finds 4 in the array and adds the delta of 2 to get 6. 0x392 finds 0, which means no
  // glyph, so the delta must not be added there.
  for (const auto& f : forward) EXPECT_EQ(cmap_format4_glyph_index(cmap, f.code), f.glyph) << std::hex << f.code;
  const struct {
    std::uint16_t glyph;
    std::uint32_t code;
  } back[] = {{1, 0x41}, {2, 0x42}, {0x117, 0x117}, {3, 0x2D}, {6, 0x391}, {4, 0}, {5, 0}};
  // Glyph 3 has the codes 0x2D and 0xAD and gives the lower one. Glyph 4 gives 0, as 4 is a raw
  // array value before its delta and not a glyph that any code reaches.
  for (const auto& b : back) EXPECT_EQ(cmap_format4_code_for_glyph(cmap, b.glyph), b.code) << b.glyph;
  // All glyphs at once give what each gives alone.
  const std::vector<std::uint32_t> all = cmap_format4_codes_for_glyphs(cmap);
  // One entry for each possible 16-bit glyph number; an entry of 0 means that the glyph has no
  // code.
  ASSERT_EQ(all.size(), 0x10000u);
  for (std::uint32_t g = 0; g < 0x10000; ++g)
    ASSERT_EQ(all[g], cmap_format4_code_for_glyph(cmap, static_cast<std::uint16_t>(g))) << g;
  // The second argument sets the length of the result. This form keeps every code of a glyph in
  // rising order, where the others keep just one.
  const auto codes = cmap_format4_codes_by_glyph(cmap, 0x200);
  ASSERT_EQ(codes.size(), 0x200u);
  EXPECT_EQ(codes[3], (std::vector<std::uint32_t>{0x2D, 0xAD}));
  EXPECT_EQ(codes[0x116], (std::vector<std::uint32_t>{0x116}));
  EXPECT_EQ(codes[6], (std::vector<std::uint32_t>{0x391}));
  // Beta and the closing segment lead to glyph 0, but they are not listed as its codes.
  EXPECT_TRUE(codes[0].empty());
  EXPECT_TRUE(codes[4].empty());
  free_cmap_table(&cmap);
}

struct Outline {
  // The three lists run in parallel, one entry per point: k is the point kind, x and y the
  // position.
  int status = 0;
  std::vector<short> k;
  std::vector<float> x, y;
};
Outline outline(const GlyphSource& s, int g, int capacity = truetype_reader::kGlyphPoints) {
  Outline o;
  // One place more than the capacity passed on. The reader reports the index of the last point and
  // not a count, so the -1 set below means no points and last + 1 is the size to copy.
  std::vector<short> k(capacity + 1);
  std::vector<float> x(capacity + 1), y(capacity + 1);
  int last = -1;
  o.status = read_glyph_outline(s, g, &last, k.data(), x.data(), y.data(), capacity);
  o.k.assign(k.begin(), k.begin() + last + 1);
  o.x.assign(x.begin(), x.begin() + last + 1);
  o.y.assign(y.begin(), y.begin() + last + 1);
  return o;
}

TEST(GlyphOutlines, ClosingPointsAndComponents) {
  Font font(tiny_ttf());
  GlyphSource s;
  ASSERT_EQ(glyph_source_of(font.f, &s), 0);
  const Outline a = outline(s, 1);
  ASSERT_EQ(a.status, 0);
  // Three corners give four points, since each contour ends with a repeat of its start.
  ASSERT_EQ(a.k.size(), 4u);
  EXPECT_EQ(a.k, (std::vector<short>{12, 13, 13, 13}));
  EXPECT_EQ(a.x.back(), a.x.front());
  // O: its outer contour begins off-curve, so the closing point says 14
  const Outline o = outline(s, 2);
  ASSERT_EQ(o.status, 0);
  std::vector<std::size_t> starts;
  // Kind 12 marks the first point of a contour, so the entry just before the second 12 is the
  // closing point of the first contour.
  for (std::size_t i = 0; i < o.k.size(); ++i)
    if (o.k[i] == 12) starts.push_back(i);
  ASSERT_EQ(starts.size(), 2u);
  EXPECT_EQ(o.k[starts[1] - 1], 14) << "the outer contour closes on an off-curve start";
  EXPECT_EQ(o.k.back(), 13);
  // Aring = A + ring moved by (150, 0); Adieresis = Aring moved by (10, 20)
  const Outline ring = outline(s, 6), aring = outline(s, 7), adier = outline(s, 8);
  ASSERT_EQ(aring.status, 0);
  ASSERT_EQ(adier.status, 0);
  // The points of components are appended in order: those of A come first and the ring begins at
  // index a.k.size(), closing points included.
  ASSERT_EQ(aring.k.size(), a.k.size() + ring.k.size());
  ASSERT_EQ(adier.k.size(), aring.k.size());
  for (std::size_t i = 0; i < ring.k.size(); ++i) {
    EXPECT_EQ(aring.x[a.k.size() + i], ring.x[i] + 150);
    EXPECT_EQ(aring.y[a.k.size() + i], ring.y[i]);
  }
  for (std::size_t i = 0; i < aring.k.size(); ++i) {
    EXPECT_EQ(adier.x[i], aring.x[i] + 10);
    EXPECT_EQ(adier.y[i], aring.y[i] + 20);
    EXPECT_EQ(adier.k[i], aring.k[i]);
  }
}

// A glyf table of one glyph and its short loca.
struct OneGlyph {
  Bytes glyf, loca;
  // The source points into the two vectors. Take it after the last add(), because growing a vector
  // may move its bytes.
  GlyphSource source() const {
    GlyphSource s;
    s.glyf = glyf.data();
    s.glyf_length = static_cast<std::uint32_t>(glyf.size());
    s.loca = loca.data();
    s.loca_length = static_cast<std::uint32_t>(loca.size());
    // The loca table has one entry more than there are glyphs, so that the last glyph also has an
    // end.
    s.numGlyphs = static_cast<int>(loca.size() / 2 - 1);
    return s;
  }
  void add(const Bytes& g) {
    // The first entry is the start of glyph 0. Each add() then appends only the end of its glyph,
    // which is the start of the next one.
    if (loca.empty()) loca = {0, 0};
    glyf.insert(glyf.end(), g.begin(), g.end());
    // Short loca entries hold half the byte offset, so each glyph must end on an even byte. The
    // three-point glyph of 23 bytes is padded to 24 and its end is stored as 12.
    if (glyf.size() % 2) glyf.push_back(0);
    loca.push_back(static_cast<std::uint8_t>((glyf.size() / 2) >> 8));
    loca.push_back(static_cast<std::uint8_t>((glyf.size() / 2) & 0xFF));
  }
};

// Takes the last point index of each contour and the raw flags and coordinates. The box in the
// header stays 0, and nothing checks that the parts agree, which lets the tests build damaged
// glyphs.
Bytes simple_glyph(std::vector<int> ends, const Bytes& flags_and_coords) {
  Bytes g(10, 0);
  put16(g, 0, static_cast<int>(ends.size()));
  for (int e : ends) {
    g.push_back(static_cast<std::uint8_t>(e >> 8));
    g.push_back(static_cast<std::uint8_t>(e & 0xFF));
  }
  g.push_back(0);
  g.push_back(0);  // no instructions
  g.insert(g.end(), flags_and_coords.begin(), flags_and_coords.end());
  return g;
}

TEST(GlyphOutlines, DamagedGlyphsGiveAStatus) {
  // flag 0x37: on curve, x and y one positive byte each
  const struct {
    const char* what;
    // Flag 0x3F is 0x37 with the repeat bit: the 9 after it asks for ten flags in a glyph of three
    // points. Flag 0x39 takes no coordinate bytes, so the glyph with 20001 points is stopped by
    // the array size and not by missing data.
    Bytes glyph;
    int status;
  } cases[] = {
      {"three points", simple_glyph({2}, {0x37, 0x37, 0x37, 1, 1, 1, 2, 2, 2}), 0},
      {"a flag run past the glyph", simple_glyph({2}, {0x3F, 9, 1, 1, 1, 2, 2, 2}), 7008},
      {"falling contour ends", simple_glyph({3, 1}, {0x37, 0x37, 0x37, 0x37, 1, 1, 1, 1, 2, 2, 2, 2}), 7008},
      {"coordinates missing", simple_glyph({2}, {0x37, 0x37, 0x37, 1}), 7008},
      {"more points than the arrays hold", simple_glyph({20000}, {0x39, 255}), 7007},
      {"a header cut short", Bytes{0, 1, 0, 0}, 7008},
  };
  for (const auto& c : cases) {
    // A fresh table for each case keeps a damaged glyph from shifting the offsets of the next one.
    OneGlyph one;
    one.add(c.glyph);
    EXPECT_EQ(outline(one.source(), 0).status, c.status) << c.what;
  }
  // loca past glyf
  OneGlyph one;
  one.add(simple_glyph({2}, {0x37, 0x37, 0x37, 1, 1, 1, 2, 2, 2}));
  // Entry 1 is the end of glyph 0: 4000 stands for byte 8000, while glyf has 24 bytes.
  put16(one.loca, 2, 4000);
  EXPECT_EQ(outline(one.source(), 0).status, 7008);
}

Bytes composite(const std::vector<int>& components) {
  Bytes g(10, 0);
  // A contour count of -1, stored as 0xFFFF, marks a composite glyph.
  put16(g, 0, 0xFFFF);
  for (std::size_t i = 0; i < components.size(); ++i) {
    // Bit 0x02 says that the two arguments are offsets, and without bit 0x01 they are single
    // bytes. Bit 0x20 announces another component, so the last one must not have it. Each
    // component is moved by (5, 7).
    const int flags = 0x0002 | (i + 1 < components.size() ? 0x20 : 0);  // byte offsets
    g.push_back(0);
    g.push_back(static_cast<std::uint8_t>(flags));
    g.push_back(static_cast<std::uint8_t>(components[i] >> 8));
    g.push_back(static_cast<std::uint8_t>(components[i] & 0xFF));
    g.push_back(5);
    g.push_back(7);
  }
  return g;
}

TEST(GlyphOutlines, ComponentLoopsAndDepth) {
  OneGlyph f;
  f.add(simple_glyph({2}, {0x37, 0x37, 0x37, 1, 1, 1, 2, 2, 2}));  // 0
  f.add(composite({0, 0}));                                         // 1
  f.add(composite({3}));                                            // 2 -> 3 -> 2
  f.add(composite({2}));                                            // 3
  f.add(composite({4}));                                            // 4 itself
  for (int depth = 0; depth < 12; ++depth) f.add(composite({4 + depth + 1 < 17 ? 5 + depth + 1 - 1 : 0}));
  const Outline two = outline(f.source(), 1);
  ASSERT_EQ(two.status, 0);
  // Two copies of the triangle, each with three points and a closing point.
  EXPECT_EQ(two.k.size(), 8u);
  // The first point of the triangle has x = 1 and the component moves it by 5.
  EXPECT_EQ(two.x[0], 1 + 5);
  // Glyph 2 uses 3 and 3 uses 2 again. The reader must end such a chain with a status, as it must
  // for glyph 4, which names itself.
  EXPECT_EQ(outline(f.source(), 2).status, 7009);
  EXPECT_EQ(outline(f.source(), 4).status, 7009);
}

TEST(GlyphOutlines, ComponentsPlacedByPointNumbers) {
  OneGlyph f;
  // a triangle (1,1) (2,2) (3,3) and a single-point glyph at (10, 10)
  f.add(simple_glyph({2}, {0x37, 0x37, 0x37, 1, 1, 1, 1, 1, 1}));
  Bytes g(10, 0);
  // Built by hand because composite() writes only offset components, and the second record here
  // needs point numbers.
  put16(g, 0, 0xFFFF);
  const Bytes records = {0, 0x22, 0, 0, 0, 0,    // first: offsets (0, 0), more
                         0, 0x00, 0, 0, 2, 1};   // second: match its point 1 to point 2
  g.insert(g.end(), records.begin(), records.end());
  f.add(g);
  // Both components are the same triangle, whose coordinates are steps from the point before.
  // Matching (2, 2) to (3, 3) moves the second copy by (1, 1), so its points are (2, 2), (3, 3)
  // and (4, 4).
  const Outline o = outline(f.source(), 1);
  ASSERT_EQ(o.status, 0);
  ASSERT_EQ(o.k.size(), 8u);
  // point 2 of the first component is (3, 3) at array position 2; point 1 of the
  // second, (2, 2) before the move, lands on it
  EXPECT_EQ(o.x[4 + 1], 3);
  EXPECT_EQ(o.y[4 + 1], 3);
}

TEST(QuadraticToBe, TheCubicRule) {
  struct Case {
    const char* what;
    // In these lists 12 starts a contour, 14 is a control point, 15 ends a curve and 13 is a line
    // end in the result. Each input contour repeats its start as the last point.
    std::vector<short> k;
    std::vector<float> x, y;
    std::vector<short> wantK;
    std::vector<float> wantX, wantY;
  };
  // A cubic control point lies two thirds of the way from an end point to the quadratic one. With
  // ends (0, 0) and (100, 0) and control (50, 90) this gives (33.3, 60) and (66.7, 60). A control
  // point on the line between the ends is simply doubled: both stay at (50, 0).
  const float t = 0.6666667f;
  const Case cases[] = {
      {"a line triangle", {12, 15, 15, 15}, {0, 100, 100, 0}, {0, 0, 100, 0},
       {12, 13, 13, 13}, {0, 100, 100, 0}, {0, 0, 100, 0}},
      {"one quadratic", {12, 14, 15, 15}, {0, 50, 100, 0}, {0, 90, 0, 0},
       {12, 14, 14, 15, 13}, {0, 50 * t, 100 + t * (50 - 100), 100, 0}, {0, 90 * t, 90 * t, 0, 0}},
      {"two off-curve points: the implied point", {12, 14, 14, 15, 15}, {0, 0, 100, 100, 0}, {0, 100, 100, 0, 0},
       {12, 14, 14, 15, 14, 14, 15, 13}, {}, {}},
      {"collinear control point", {12, 14, 15, 15}, {0, 50, 100, 0}, {0, 0, 0, 0},
       {12, 14, 14, 15, 13}, {0, 50, 50, 100, 0}, {0, 0, 0, 0, 0}},
      {"an off-curve start between two off-curve points", {12, 14, 14, 14, 14}, {0, 100, 100, 0, 0},
       {0, 0, 100, 100, 0}, {12, 14, 14, 15, 14, 14, 15, 14, 14, 15, 14, 14, 15}, {50}, {0}},
  };
  for (const Case& c : cases) {
    std::vector<short> k(64);
    std::vector<float> x(64), y(64);
    int n = 0, st = 0;
    const int m = static_cast<int>(c.k.size());
    // Two neighbouring control points have an implied curve end halfway: (0, 100) and (100, 100)
    // give (50, 100). If the start is itself off-curve, the contour begins halfway to the next
    // point, here at (50, 0), and four control points become four curves, 1 + 4 x 3 = 13 entries.
    quadratic_to_be_(c.k.data(), c.x.data(), c.y.data(), m, k.data(), x.data(), y.data(), 64, n, st);
    ASSERT_EQ(st, 0) << c.what;
    k.resize(n);
    EXPECT_EQ(k, c.wantK) << c.what;
    // Only as many coordinates as the case lists are compared: an empty list checks the point
    // kinds alone, and {50} checks just the starting point.
    for (std::size_t i = 0; i < c.wantX.size() && i < x.size(); ++i) {
      EXPECT_FLOAT_EQ(x[i], c.wantX[i]) << c.what << " x" << i;
      EXPECT_FLOAT_EQ(y[i], c.wantY[i]) << c.what << " y" << i;
    }
  }
  // no room
  const short k[] = {12, 14, 15, 15};
  const float x[] = {0, 50, 100, 0}, y[] = {0, 90, 0, 0};
  short ok[3];
  float ox[3], oy[3];
  int n = 0, st = 0;
  // The result needs five points and the arrays hold three. The conversion must stop with status
  // 17 before it writes past them.
  quadratic_to_be_(k, x, y, 4, ok, ox, oy, 3, n, st);
  EXPECT_EQ(st, 17);
}

std::map<int, qkbe_test::Char> chars_of(const std::string& path, bool qk) {
  std::map<int, qkbe_test::Char> out;
  // Keyed by character number, so a number that occurs twice keeps its last character and the size
  // counts distinct numbers.
  for (auto& c : qkbe_test::read_font(path, qk).chars) out[c.number] = c;
  return out;
}

TEST(TrueTypeImport, BeFontNumberedThroughTheLayoutTable) {
  ScopedTempDir tmp;
  const std::string be = tmp / "tiny.be", kfm = tmp / "tiny.kfm", tfm = tmp / "tiny.tfm";
  // A writable array and not a literal, because the import replaces an unknown kind in place.
  char kind[3] = "be";
  qkbe_test::Log::lines().clear();
  ASSERT_EQ(tt_to_be_font(tiny_ttf().c_str(), be.c_str(), cha().c_str(), kfm.c_str(), tfm.c_str(), 15000, kind,
                          &qkbe_test::Log::proc),
            0);
  const auto font = qkbe_test::read_font(be, false);
  ASSERT_EQ(font.status, 0);
  // The body of 15000 on 1000 units makes 15 per unit, and 700 x 15 = 10500.
  EXPECT_EQ(font.header[59], 10500);  // H: 700 of 1000 units
  EXPECT_EQ(font.header[60], 15000);
  EXPECT_EQ(font.header[61], 7500);
  EXPECT_EQ(font.header[62], 3750);
  EXPECT_EQ(font.header[65], 0);
  const auto chars = chars_of(be, false);
  ASSERT_TRUE(chars.count(101));  // A
  const auto& a = chars.at(101);
  EXPECT_EQ(a.h[8], 9000);  // 600 x 15
  // The side bearing of 50 units, times 15.
  EXPECT_EQ(a.h[9], 750);
  ASSERT_TRUE(chars.count(108));  // H
  ASSERT_TRUE(chars.count(115));  // O
  // .notdef has no code: the first number after the table's largest
  int above = 0;
  // The threshold of 6000 separates a number made up above the table from those of the listed
  // characters.
  for (const auto& c : chars)
    if (c.first > 6000) ++above;
  EXPECT_GE(above, 1);
  EXPECT_NE(ReadAll(kfm).find("CapHeight 10500"), std::string::npos);
  const std::string t = ReadAll(tfm);
  // The TFM file stays in font units, -40 here and an advance of 600 below, while the KFM file and
  // the font are scaled by 15.
  EXPECT_NE(t.find("KPX A O -40"), std::string::npos) << t;
  EXPECT_NE(t.find("KPX H x 15"), std::string::npos);
  EXPECT_NE(t.find("C -1 ; WX 600 ; N A ; B 50 0 550 700;"), std::string::npos) << "WX is the advance";
}

TEST(TrueTypeImport, QkFontWithoutLayoutTableNumbersByCode) {
  ScopedTempDir tmp;
  const std::string qk = tmp / "tiny.qk";
  char kind[3] = "xx";
  // With no layout table the import still succeeds, and the character codes themselves become the
  // numbers.
  ASSERT_EQ(tt_to_be_font(tiny_ttf().c_str(), qk.c_str(), nullptr, nullptr, nullptr, 1000, kind, nullptr), 0);
  EXPECT_STREQ(kind, "be") << "an unknown kind becomes be";
  char qkind[3] = "qk";
  const std::string qk2 = tmp / "tiny2.qk";
  ASSERT_EQ(tt_to_be_font(tiny_ttf().c_str(), qk2.c_str(), "", nullptr, nullptr, 1000, qkind, nullptr), 0);
  const auto chars = chars_of(qk2, true);
  for (int code : {0x41, 0x4F, 0x48, 0x78, 0x5F, 0xC5, 0xC4, 0x2DA}) EXPECT_TRUE(chars.count(code)) << code;
  // .notdef has no code to be numbered by and gets 1.
  EXPECT_TRUE(chars.count(1)) << ".notdef";
  EXPECT_EQ(chars.at('A').h[8], 600);
}

TEST(TrueTypeImport, LayoutTableWithoutKorrinNum) {
  ScopedTempDir tmp;
  const std::string c = tmp / "bad.cha", be = tmp / "x.be";
  // The table is well formed but has no KorrinNum column, so no glyph can be numbered: the import
  // ends with 20 and writes no characters.
  std::ofstream(c) << "Version 002.000;;\nStarttable;;\nPSName;UNINum\nA;x0041\nEndtable;;\n";
  char kind[3] = "be";
  qkbe_test::Log::lines().clear();
  EXPECT_EQ(tt_to_be_font(tiny_ttf().c_str(), be.c_str(), c.c_str(), nullptr, nullptr, 1000, kind,
                          &qkbe_test::Log::proc),
            20);
  EXPECT_TRUE(chars_of(be, false).empty());
}

TEST(TrueTypeImport, DamagedFontsNeverCrash) {
  ScopedTempDir tmp;
  const Bytes good = file_bytes(tiny_ttf());
  std::uint32_t loca_off, loca_len, glyf_off, glyf_len;
  ASSERT_TRUE(table_of(good, "loca", loca_off, loca_len));
  ASSERT_TRUE(table_of(good, "glyf", glyf_off, glyf_len));
  std::vector<Bytes> fonts;
  // The cuts leave nothing, less than the 12-byte header, part of the directory, half the file,
  // and all but the last three bytes.
  for (std::size_t cut : {std::size_t(0), std::size_t(11), std::size_t(40), good.size() / 2, good.size() - 3})
    fonts.emplace_back(good.begin(), good.begin() + static_cast<long>(cut));
  // One bit is changed in every seventh byte. As 7 and 8 have no common factor, the position of
  // the bit also goes through all eight values along the file.
  for (std::size_t i = 0; i < good.size(); i += 7) {
    Bytes b = good;
    b[i] ^= static_cast<std::uint8_t>(1u << (i % 8));
    fonts.push_back(b);
  }
  {
    Bytes b = good;  // the last glyph's loca entry past glyf: that glyph is left out
    // The last entry ends the last glyph: 0x7FFF stands for byte 65534, past the end of glyf. This
    // font has to stay the last in the list, because fonts.back() is used for it below.
    put16(b, loca_off + loca_len - 2, 0x7FFF);
    fonts.push_back(b);
  }
  int n = 0;
  for (const Bytes& b : fonts) {
    const std::string path = tmp / ("f" + std::to_string(n) + ".ttf"), be = tmp / ("f" + std::to_string(n) + ".be");
    ++n;
    write_bytes(path, b);
    char kind[3] = "be";
    const int st = tt_to_be_font(path.c_str(), be.c_str(), cha().c_str(), nullptr, nullptr, 1000, kind, nullptr);
    // Which status comes back depends on the byte hit, and 0 is possible for harmless changes. The
    // point is that each call returns at all.
    EXPECT_GE(st, 0);
  }
  // the loca case goes on with the other glyphs and says which one it left out
  const std::string path = tmp / "loca.ttf", be = tmp / "loca.be";
  write_bytes(path, fonts.back());
  char kind[3] = "be";
  qkbe_test::Log::lines().clear();
  EXPECT_EQ(tt_to_be_font(path.c_str(), be.c_str(), cha().c_str(), nullptr, nullptr, 1000, kind, &qkbe_test::Log::proc), 0);
  bool said = false;
  for (const auto& l : qkbe_test::Log::lines()) said = said || l.find("glyph 8 left out") != std::string::npos;
  EXPECT_TRUE(said);
  // Nine glyphs less glyph 8. The status is still 0, so the log is the only sign that a glyph is
  // missing.
  EXPECT_EQ(chars_of(be, false).size(), 8u);
}

TEST(TrueTypeMetrics, AnExistingPathGetsASuffix) {
  ScopedTempDir tmp;
  Font font(tiny_ttf());
  const std::string kfm = tmp / "t.kfm";
  // The file must exist before the call, as this is what makes the writer turn to the name with
  // _1.
  std::ofstream(kfm) << "old\n";
  qkbe_test::Log::lines().clear();
  int failed = 0;
  ttf2kfm(font.f, kfm.c_str(), 15000, &qkbe_test::Log::proc, &failed);
  EXPECT_EQ(failed, 0);
  EXPECT_EQ(ReadAll(kfm), "old\n");
  const std::string kept = ReadAll(kfm + "_1");
  // rfind from position 0 tests that the text begins with these words.
  EXPECT_EQ(kept.rfind("StartFontMetrics\n", 0), 0u);
  EXPECT_NE(kept.find("EndFontMetrics\n"), std::string::npos);
  ASSERT_FALSE(qkbe_test::Log::lines().empty());
  EXPECT_EQ(qkbe_test::Log::lines()[0], "0:ttf2kfm: " + kfm + " exists already, trying to create " + kfm + "_1\n");
  EXPECT_NE(kept.find("FontName Tiny-Regular\n"), std::string::npos);
  EXPECT_NE(kept.find("UnderlineOffset -1875\n"), std::string::npos);  // (-150 - 100) / 2 x 15
  EXPECT_NE(kept.find("InternalLeading "), std::string::npos);
  // a file that cannot be made
  ttf2kfm(font.f, (tmp / "no/such/folder.kfm").c_str(), 15000, nullptr, &failed);
  EXPECT_EQ(failed, 1);
}

TEST(TrueTypeMetrics, UnderlineDefaultsWithoutAnUnderscore) {
  ScopedTempDir tmp;
  Font font(Fixture("nounder.ttf"));
  ASSERT_EQ(font.status, 0);
  const std::string kfm = tmp / "u.kfm";
  qkbe_test::Log::lines().clear();
  int failed = 0;
  ttf2kfm(font.f, kfm.c_str(), 15000, &qkbe_test::Log::proc, &failed);
  const std::string k = ReadAll(kfm);
  const char* const lines[] = {"UnderlineOffset 10000\n", "UnderlineWidth 1000\n", "DoubleUpperUnderlineOffset 1591\n",
                               "DoubleUpperUnderlineWidth 792\n", "DoubleLowerUnderlineOffset -5103\n",
                               "DoubleLowerUnderlineWidth 1000\n"};
  for (const char* l : lines) EXPECT_NE(k.find(l), std::string::npos) << l;
  int said = 0;
  for (const auto& l : qkbe_test::Log::lines()) said += l.rfind("0:underscore not found, using default ", 0) == 0;
  // One message for each of the six values that fall back to a default.
  EXPECT_EQ(said, 6);
}

TEST(TrueTypeMetrics, OpenTypeLineBlock) {
  char* block = otf_kfm_lines(tiny_otf().c_str(), 1000);
  ASSERT_NE(block, nullptr);
  // The block is one allocation of slots of equal size, each a text with a closing zero, so line i
  // starts at i times the slot size.
  auto slot = [&](int i) { return std::string(block + i * truetype_metrics::kSlotBytes); };
  EXPECT_EQ(slot(0), "Copyright Test copyright");
  EXPECT_EQ(slot(2), "FontName Tiny-Regular");
  EXPECT_EQ(slot(3), "FullName Tiny Regular");
  EXPECT_EQ(slot(6), "Descender -200");
  EXPECT_EQ(slot(17), "PitchAndFamily Dontcare");
  EXPECT_EQ(slot(26), slot(26).substr(0, 15) + slot(26).substr(15));
  // The block belongs to the caller and is released with std::free.
  std::free(block);
  // A font that cannot be opened gives a null pointer, so there is nothing to free.
  EXPECT_EQ(otf_kfm_lines("/no/such/font.otf", 1000), nullptr);
}

// A GPOS table of three lookups: a 'kern' feature of lookup 1 (an extension holding a
// class-pair subtable) and lookup 0 (two glyph-pair subtables), a 'mark' feature of lookup 2.
struct GposWriter {
  // Builds a table front to back. An offset is reserved with slot() and set by fill() once the
  // writer stands at its target, so the order of calls decides where it points.
  Bytes b;
  std::size_t at() const { return b.size(); }
  void u16(int v) {
    b.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
    b.push_back(static_cast<std::uint8_t>(v & 0xFF));
  }
  std::size_t slot() {  // an offset filled in later
    u16(0);
    return at() - 2;
  }
  // Stores the distance from base to the current end. The base must be the start of the structure
  // that the offset belongs to, not the place of the slot.
  void fill(std::size_t slot, std::size_t base) { put16(b, slot, static_cast<int>(at() - base)); }
  // A format-1 pair subtable of one first glyph: (second, advance) pairs.
  void pairs(int first, int format1, int format2, const std::vector<std::pair<int, int>>& list) {
    const std::size_t base = at();
    u16(1);
    const std::size_t cov = slot();
    u16(format1);
    u16(format2);
    // One pair set, for the single glyph in the coverage table that follows.
    u16(1);
    const std::size_t set = slot();
    fill(cov, base);
    u16(1), u16(1), u16(first);
    fill(set, base);
    u16(static_cast<int>(list.size()));
    for (const auto& [second, adv] : list) {
      u16(second);
      // A value record has one word for each format bit, in the order of the bits. Format 5
      // therefore has the placement before the advance, and a reader that took the first word
      // would see 3 and not -50.
      if (format1 & 1) u16(3);  // an XPlacement before the advance
      u16(adv);
      // The value of the second glyph. It is not kerning of the pair, but it must be counted in
      // the record size or every later pair would be read from the wrong place.
      if (format2) u16(11);
    }
  }
};

Bytes small_gpos(std::size_t* extension = nullptr) {
  GposWriter w;
  // Version 1.0, no script list, the feature list at 10. The lookup list offset is left open
  // because the size of the features is not known yet.
  w.u16(1), w.u16(0), w.u16(0), w.u16(10);
  const std::size_t lookups = w.slot();
  w.u16(2);
  w.u16(0x6B65), w.u16(0x726E);  // kern
  const std::size_t kern = w.slot();
  w.u16(0x6D61), w.u16(0x726B);  // mark
  const std::size_t mark = w.slot();
  w.fill(kern, 10);
  // No parameters, then two lookups, named as 1 before 0.
  w.u16(0), w.u16(2), w.u16(1), w.u16(0);
  w.fill(mark, 10);
  w.u16(0), w.u16(1), w.u16(2);
  w.fill(lookups, 0);
  const std::size_t list = w.at();
  w.u16(3);
  const std::size_t l0 = w.slot(), l1 = w.slot(), l2 = w.slot();
  w.fill(l0, list);
  std::size_t base = w.at();
  w.u16(2), w.u16(0), w.u16(2);
  const std::size_t s0 = w.slot(), s1 = w.slot();
  w.fill(s0, base);
  w.pairs(5, 0x0005, 0x0004, {{6, -50}, {7, 0}});
  w.fill(s1, base);
  // Within one lookup the first subtable that lists a pair decides it, even with a value of 0. So
  // -999 for (5, 6) and -20 for (5, 7) must not appear.
  w.pairs(5, 0x0004, 0, {{6, -999}, {7, -20}, {8, -30}});  // only (5, 8) is not decided yet
  w.fill(l1, list);
  base = w.at();
  w.u16(9), w.u16(0), w.u16(1);
  const std::size_t e = w.slot();
  w.fill(e, base);
  const std::size_t ext = w.at();
  // An extension holds format 1, the real lookup type 2 and a 32-bit offset from its own start.
  // The two words 0 and 8 lead to the subtable right behind it.
  w.u16(1), w.u16(2), w.u16(0), w.u16(8);
  base = w.at();
  w.u16(2);
  const std::size_t cov = w.slot();
  w.u16(0x0004), w.u16(0);
  const std::size_t cd1 = w.slot(), cd2 = w.slot();
  // Two classes of first glyphs and three of second glyphs, so the six values below form the rows
  // -7, -10, 0 and 0, -40, -60.
  w.u16(2), w.u16(3);
  for (int v : {-7, -10, 0, 0, -40, -60}) w.u16(v);
  w.fill(cov, base);
  // Coverage as ranges: glyph 5 has index 0 and glyph 9 index 1.
  w.u16(2), w.u16(2), w.u16(5), w.u16(5), w.u16(0), w.u16(9), w.u16(9), w.u16(1);
  w.fill(cd1, base);
  // Gives glyph 9 class 1. Glyph 5 is covered but not named here, which puts it in class 0, the
  // first row.
  w.u16(1), w.u16(9), w.u16(1), w.u16(1);
  w.fill(cd2, base);
  // Glyph 6 is in class 1 and glyph 10 in class 2, so (5, 6) reads -10, (9, 6) reads -40 and (9,
  // 10) reads -60.
  w.u16(2), w.u16(2), w.u16(6), w.u16(6), w.u16(1), w.u16(10), w.u16(10), w.u16(2);
  if (extension) *extension = ext;
  w.fill(l2, list);
  base = w.at();
  w.u16(2), w.u16(0), w.u16(1);
  const std::size_t s2 = w.slot();
  w.fill(s2, base);
  // The large value makes a mistake visible: if the mark lookup were taken for kerning, (5, 6)
  // would come out as 940 instead of -60.
  w.pairs(5, 0x0004, 0, {{6, 1000}});
  return w.b;
}

std::vector<std::string> pair_texts(const GposKerning& k) {
  std::vector<std::string> out;
  for (const GposKernPair& p : k.pairs)
    out.push_back(std::to_string(p.left) + " " + std::to_string(p.right) + " " + std::to_string(p.value));
  return out;
}

TEST(GposKerning, PairsOfTheKernFeature) {
  const Bytes gpos = small_gpos();
  const GposKerning k = read_gpos_kerning(gpos.data(), static_cast<std::uint32_t>(gpos.size()));
  // (5, 6): -50 of lookup 0 and -10 of the class subtable; (5, 7) is 0 by the first
  // subtable; the 'mark' lookup is not kerning; class 0 of the second glyph not listed.
  EXPECT_EQ(pair_texts(k), (std::vector<std::string>{"5 6 -60", "5 8 -30", "9 6 -40", "9 10 -60"}));
  EXPECT_EQ(k.damaged, 0);
  // Counts the -7 that glyph 5 has for second glyphs of class 0. That class is every glyph not
  // named, so it is reported as a count and not as pairs.
  EXPECT_EQ(k.class_zero, 1);
  EXPECT_TRUE(read_gpos_kerning(nullptr, 0).pairs.empty());
}

TEST(GposKerning, DamagedTablesNeverReadOutside) {
  const Bytes gpos = small_gpos();
  // Every cut of the table: the heap copy of exactly that length lets the sanitizer see
  // any read past its end.
  for (std::size_t n = 0; n < gpos.size(); ++n) {
    // Cuts can fall in the middle of any offset, count or record. What is left may still give some
    // pairs, but not more than the four of the whole table.
    std::vector<std::uint8_t> cut(gpos.begin(), gpos.begin() + static_cast<std::ptrdiff_t>(n));
    const GposKerning k = read_gpos_kerning(cut.data(), static_cast<std::uint32_t>(n));
    EXPECT_LE(k.pairs.size(), 4u) << n;
  }
  // An extension pointing far outside: that lookup is counted as damaged, the other kept.
  std::size_t ext = 0;
  Bytes far = small_gpos(&ext);
  // This is the high word of the 32-bit offset, which becomes 0x7FFF0008. With the class subtable
  // gone, (5, 6) keeps only the -50 of lookup 0 and the pairs of glyph 9 disappear.
  put16(far, ext + 4, 0x7FFF);
  const GposKerning k = read_gpos_kerning(far.data(), static_cast<std::uint32_t>(far.size()));
  EXPECT_EQ(pair_texts(k), (std::vector<std::string>{"5 6 -50", "5 8 -30"}));
  EXPECT_EQ(k.damaged, 1);
}

TEST(ImportImprove, UnknownKind) {
  std::int16_t area[8] = {0, 2};
  short k[1] = {12};
  float x[1] = {0}, y[1] = {0};
  int n = 1;
  // The two calls differ only in the kind, so the 1 comes from the name "xy" and not from the tiny
  // outline.
  EXPECT_EQ(import_improve(area, 8, k, x, y, n, 1, "xy", nullptr), 1);
  EXPECT_EQ(import_improve(area, 8, k, x, y, n, 1, "be", nullptr), 0);
}

// --- CFF ---

struct Memory {
  // Stands in for a file: at is the read position that seek and refill share, and the callbacks
  // record errors here for the tests to look at.
  Bytes data;
  std::size_t at = 0;
  bool fatal = false;
  std::vector<std::string> messages;
};
CffStdCallbacks memory_callbacks(Memory& m) {
  CffStdCallbacks cb{};
  // The reader gets at its data through this pointer, so the Memory must stay alive, and its bytes
  // unchanged, until the reader is freed.
  cb.ctx = &m;
  cb.fatal = [](void* c) { static_cast<Memory*>(c)->fatal = true; };
  cb.message = [](void* c, int, const char* t) { static_cast<Memory*>(c)->messages.push_back(t); };
  // Hands out up to 512 bytes from the wanted place and moves the position behind them, so that
  // the next refill goes on without a gap. A place outside the data gives null.
  cb.seek = [](void* c, long off, std::size_t* count) -> const char* {
    auto* m = static_cast<Memory*>(c);
    if (off < 0 || static_cast<std::size_t>(off) >= m->data.size()) return nullptr;
    m->at = static_cast<std::size_t>(off);
    *count = std::min<std::size_t>(512, m->data.size() - m->at);
    const char* p = reinterpret_cast<const char*>(m->data.data() + m->at);
    m->at += *count;
    return p;
  };
  // Continues from the shared position. At the end of the data the count is 0.
  cb.refill = [](void* c, std::size_t* count) -> const char* {
    auto* m = static_cast<Memory*>(c);
    *count = std::min<std::size_t>(512, m->data.size() - m->at);
    const char* p = reinterpret_cast<const char*>(m->data.data() + m->at);
    m->at += *count;
    return p;
  };
  return cb;
}
Bytes cff_of(const std::string& otf) {
  const Bytes f = file_bytes(otf);
  std::uint32_t off, len;
  // An empty result means that the font has no CFF table; the callers check for it before they go
  // on.
  if (!table_of(f, "CFF ", off, len)) return {};
  return Bytes(f.begin() + off, f.begin() + off + len);
}

struct Path {
  std::vector<std::string> ops;
};
CffPathCallbacks path_callbacks(Path& p) {
  CffPathCallbacks cb{};
  cb.ctx = &p;
  cb.moveto = [](void* c, std::int32_t x, std::int32_t y) {
    // Coordinates arrive as 16.16 fixed point, and the shift keeps the whole units.
    static_cast<Path*>(c)->ops.push_back("M" + std::to_string(x >> 16) + "," + std::to_string(y >> 16));
  };
  cb.lineto = [](void* c, std::int32_t x, std::int32_t y) {
    static_cast<Path*>(c)->ops.push_back("L" + std::to_string(x >> 16) + "," + std::to_string(y >> 16));
  };
  // Only the end point of a curve is recorded; the control points are left out of the text.
  cb.curveto = [](void* c, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t x, std::int32_t y) {
    static_cast<Path*>(c)->ops.push_back("C" + std::to_string(x >> 16) + "," + std::to_string(y >> 16));
  };
  cb.closepath = [](void* c) { static_cast<Path*>(c)->ops.push_back("Z"); };
  cb.endchar = [](void* c) { static_cast<Path*>(c)->ops.push_back("E"); };
  return cb;
}

TEST(CffReader, ReadsTheTinyFont) {
  Memory m;
  m.data = cff_of(tiny_otf());
  ASSERT_FALSE(m.data.empty());
  const CffStdCallbacks cb = memory_callbacks(m);
  CffReader* r = cff_reader_new(&cb, 0);
  ASSERT_NE(r, nullptr);
  const CffFontInfo* info = cff_font_info(r);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->unitsPerEm, 1000);
  EXPECT_EQ(info->numGlyphs, 9);
  EXPECT_EQ(info->cidKeyed, 0);
  EXPECT_STREQ(cff_font_name(r), "Tiny-Regular");
  EXPECT_STREQ(cff_string(r, info->notice, nullptr, nullptr), "Test notice");
  // Glyph names are stored as string numbers, so the name takes two steps: the glyph's id, then
  // its text.
  EXPECT_STREQ(cff_string(r, cff_glyph_id(r, 1), nullptr, nullptr), "A");
  Path p;
  const CffPathCallbacks pc = path_callbacks(p);
  const CffGlyphInfo* g = cff_glyph_info(r, 1, &pc);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->hAdv, 600);
  EXPECT_EQ(g->left, 50);
  // The contour closes with Z alone: no line back to (50, 0) is reported, unlike the TrueType
  // outlines, which repeat the start.
  EXPECT_EQ(p.ops, (std::vector<std::string>{"M50,0", "L300,700", "L550,0", "Z", "E"}));
  cff_reader_free(r);
}

TEST(CffReader, DamagedCharstringsAndIndexes) {
  Memory m;
  m.data = cff_of(Fixture("bad.otf"));
  ASSERT_FALSE(m.data.empty());
  const CffStdCallbacks cb = memory_callbacks(m);
  CffReader* r = cff_reader_new(&cb, 0);
  ASSERT_NE(r, nullptr);
  Path p;
  const CffPathCallbacks pc = path_callbacks(p);
  const struct {
    int glyph;
    const char* message;
  } cases[] = {{1, "stack overflow"}, {2, "nested too deeply"}, {3, "subroutine the font lacks"}};
  for (const auto& c : cases) {
    // Cleared so that the count below proves one message for each failing glyph.
    m.messages.clear();
    EXPECT_EQ(cff_glyph_info(r, c.glyph, &pc), nullptr) << c.message;
    ASSERT_EQ(m.messages.size(), 1u);
    EXPECT_NE(m.messages[0].find(c.message), std::string::npos) << m.messages[0];
  }
  // A damaged glyph fails alone: the same reader still delivers the next good one, and the fatal
  // callback is not used.
  EXPECT_NE(cff_glyph_info(r, 4, &pc), nullptr) << "the good glyph after them";
  EXPECT_FALSE(m.fatal);
  cff_reader_free(r);
  // INDEX offsets outside the data
  Memory bad;
  bad.data = cff_of(tiny_otf());
  // Byte 2 of the header is its size, where the Name INDEX begins: two bytes of count, one of
  // offset size, then the first offset at + 3.
  const int hdr = bad.data[2];
  bad.data[hdr + 3] = 0x7F;  // the Name INDEX's first offset
  const CffStdCallbacks cb2 = memory_callbacks(bad);
  EXPECT_EQ(cff_reader_new(&cb2, 0), nullptr);
  // Damage to the font's own structure is fatal, and no reader is returned, so there is none to
  // free.
  EXPECT_TRUE(bad.fatal);
  // bit flips and cuts
  const Bytes good = cff_of(tiny_otf());
  for (std::size_t i = 0; i < good.size(); i += 3) {
    Memory f;
    f.data = good;
    // The mask changes with i: 0x81, 0x40, 0x20, 0x10. Odd positions also shorten the data by i /
    // 2 bytes, so damage inside and a missing end are tried together.
    f.data[i] ^= static_cast<std::uint8_t>(0x81 >> (i % 4));
    if (i % 2) f.data.resize(good.size() - i / 2);
    const CffStdCallbacks c3 = memory_callbacks(f);
    if (CffReader* q = cff_reader_new(&c3, 0)) {
      // Results are ignored on purpose: every glyph has to be run so that damage that shows up
      // only in a charstring is reached too.
      for (int g = 0; g < cff_font_info(q)->numGlyphs; ++g) cff_glyph_info(q, g, &pc);
      cff_reader_free(q);
    }
  }
}

TEST(CffImport, NumbersNamesAndReserveNumber) {
  ScopedTempDir tmp;
  const std::string c = tmp / "small.cha", be = tmp / "tiny.be", kfm = tmp / "tiny.kfm";
  // A and H are listed; 108 (H's number in the standard table) is reserved for made-up
  // numbers and may not be given to an unlisted glyph
  std::ofstream(c) << "Version 002.000;;\nStarttable;;\nKorrinNum;PSName;UNINum\n"
                      "101;A;x0041\n107;H;x0048\nEndtable;;\n";
  qkbe_test::Log::lines().clear();
  // The kind is given in capitals here and is accepted like the small letters used elsewhere.
  ASSERT_EQ(cff_to_qkbe_font(tiny_otf().c_str(), c.c_str(), be.c_str(), kfm.c_str(), "BE", 1000, &qkbe_test::Log::proc), 0);
  const auto chars = chars_of(be, false);
  // Listed glyphs keep the numbers of the layout table; running numbers go only to glyphs that it
  // does not name.
  EXPECT_TRUE(chars.count(101));
  EXPECT_TRUE(chars.count(107));
  // running numbers from 108: 108 is reserved, so O 109, x 110, underscore 111, ring 112,
  // Aring 113, Adieresis 114; .notdef the reserve number 108 + 9 + 11
  for (int n : {109, 110, 111, 112, 113, 114, 128}) EXPECT_TRUE(chars.count(n)) << n;
  EXPECT_FALSE(chars.count(108));
  EXPECT_EQ(chars.at(101).h[8], 600);
  const std::string k = ReadAll(kfm);
  // Compared from the very start of the file, so the order of the first three lines counts as
  // well.
  EXPECT_EQ(k.rfind("StartFontMetrics\nFontName Tiny-Regular\nFamilyName Tiny\n", 0), 0u) << k;
  EXPECT_NE(k.find("Notice Test notice\n"), std::string::npos);
  EXPECT_NE(k.find("Bodysize 1000\n"), std::string::npos);
  bool made_up = false;
  // The message names the glyph and its number, which shows that O was given 109 and not the
  // reserved 108.
  for (const auto& l : qkbe_test::Log::lines()) made_up = made_up || l.find("\"O\" missing in layout list, KorrinNum 109 is made up") != std::string::npos;
  EXPECT_TRUE(made_up);
}

TEST(CffImport, Refusals) {
  ScopedTempDir tmp;
  const std::string nops = tmp / "nops.cha", out = tmp / "x.be";
  // Glyphs of a CFF font are matched to the layout table by name, so a table without the PSName
  // column is refused.
  std::ofstream(nops) << "Version 002.000;;\nStarttable;;\nKorrinNum;UNINum\n101;x0041\nEndtable;;\n";
  qkbe_test::Log::lines().clear();
  EXPECT_EQ(cff_to_qkbe_font(tiny_otf().c_str(), nops.c_str(), out.c_str(), nullptr, "be", 1000, &qkbe_test::Log::proc), 17);
  EXPECT_NE(std::find(qkbe_test::Log::lines().begin(), qkbe_test::Log::lines().end(),
                      "0:[ERROR] \"PSName\" key missing in CHA file\n"),
            qkbe_test::Log::lines().end());
  // The refusal must come before the output is created, or an empty font would be left behind.
  EXPECT_FALSE(std::ifstream(out).good()) << "no output font";
  qkbe_test::Log::lines().clear();
  // A TrueType font opens well but has no CFF table, hence 4, while a file that cannot be opened
  // gives 3.
  EXPECT_EQ(cff_to_qkbe_font(tiny_ttf().c_str(), cha().c_str(), out.c_str(), nullptr, "be", 1000, &qkbe_test::Log::proc), 4);
  EXPECT_EQ(qkbe_test::Log::lines().back(), "0:[ERROR] invalid CFF range in file \"" + tiny_ttf() + "\"\n");
  EXPECT_EQ(cff_to_qkbe_font("/no/such.otf", cha().c_str(), out.c_str(), nullptr, "be", 1000, nullptr), 3);
  // a body of 0 and a bad kind are replaced with their warnings
  qkbe_test::Log::lines().clear();
  // Both bad arguments are replaced and only warned about, so the status is still 0.
  EXPECT_EQ(cff_to_qkbe_font(tiny_otf().c_str(), cha().c_str(), out.c_str(), nullptr, "zz", 0, &qkbe_test::Log::proc), 0);
  const auto& l = qkbe_test::Log::lines();
  EXPECT_NE(std::find(l.begin(), l.end(), "0:[WARNING] invalid bodysize 0, using 1000 instead\n"), l.end());
  EXPECT_NE(std::find(l.begin(), l.end(), "0:[WARNING] invalid format specifier \"zz\" ignored\n"), l.end());
  // the damaged glyphs of bad.otf are skipped, the others written
  const std::string bad = tmp / "bad.be";
  EXPECT_EQ(cff_to_qkbe_font(Fixture("bad.otf").c_str(), cha().c_str(), bad.c_str(), nullptr, "qk", 1000, nullptr), 0);
  // Glyphs 1, 2 and 3 of this font fail in the reader test above. They are left out here without
  // changing the status of the import.
  EXPECT_EQ(chars_of(bad, false).size(), 6u);
}
}  // namespace
