// The TrueType run's glyph numbering and table images: post, hmtx, the cmap subtables of
// formats 0, 2, 4 and 12, the cmap table, the component renumbering, and the character
// conversions of the name strings.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "glyph_map.h"
#include "name_chars.h"
#include "truetype_subtables.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Font tables are big-endian, so the byte at the lower offset is the high half: 0xFF, 0x9C reads
// as 0xFF9C. There is no bounds check; both at and at + 1 must lie inside b.
unsigned u16(const Bytes& b, std::size_t at) { return (unsigned(b[at]) << 8) | b[at + 1]; }
unsigned long u32(const Bytes& b, std::size_t at) { return (u16(b, at) << 16) | u16(b, at + 2); }

// Holds a copy of a built table. bytes runs on through the padding to a multiple of four, so
// bytes.size() can exceed length, which is the table's own unpadded size.
struct Image {
  Bytes bytes;
  std::uint32_t length = 0;
  std::size_t allocated = 0;
};

// Takes an image of the builders, checking that its padding is zero.
Image take(std::uint8_t* p, std::uint32_t length) {
  Image im;
  im.length = length;
  // Rounds up to the next multiple of four: 46 becomes 48, and 32 stays 32. The builder's buffer
  // must really be that long, since the copy and the padding check read up to this size.
  const std::size_t padded = (length + 3) & ~3u;
  im.bytes.assign(p, p + padded);
  for (std::size_t i = length; i < padded; ++i) EXPECT_EQ(p[i], 0) << "padding byte " << i;
  // The buffer is released here, after the copy, so a caller must not touch its pointer again or
  // pass it to take twice.
  sfnt_free(p);
  return im;
}

// One glyph in the compact form the tests write down, in the order Macintosh code, Unicode, second
// code, glyph index, name. The value -1 means that the glyph has no such code or no index yet.
struct Entry {
  int code = -1, unicode = -1, second = -1, index = -1;
  const char* name = "";
};

// Fills the records in entry order and numbers them by position. It leaves glyph_count,
// largest_index and blank_glyph alone, so a test whose builder depends on them sets them
// afterwards.
GlyphMap make_map(const std::vector<Entry>& entries) {
  GlyphMap map;
  map.records.resize(entries.size());
  map.capacity = map.count = int(entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    GlyphRecord& r = map.records[i];
    r.mac_code = entries[i].code;
    r.unicode = entries[i].unicode;
    r.second_code = entries[i].second;
    r.glyph_index = entries[i].index;
    r.name = entries[i].name;
    // Set even when the name is empty, so an unnamed glyph in these tests is one with an empty
    // string and not one with the flag cleared.
    r.has_name = true;
    r.record_number = int(i);
  }
  return map;
}

// The format-4 body of a registry record, parsed into its segments.
struct Segment {
  // The four parallel 16-bit values of a segment, gathered from four separate arrays. All are
  // unsigned, so a negative delta shows up modulo 65536.
  unsigned end, start, delta, range_offset;
};
// The body starts after the subtable's first six bytes (format, length, language), so offset 0 is
// already the doubled segment count. With two segments the end codes lie at 8, the start codes at
// 14, the deltas at 18, the range offsets at 22 and the glyph array at 26. The array is appended
// to the caller's vector, which is not cleared first.
std::vector<Segment> segments(const CmapEncodingRecord& r, std::vector<unsigned>* array = nullptr) {
  const Bytes& b = r.body;
  const unsigned n = u16(b, 0) / 2;
  std::vector<Segment> s(n);
  for (unsigned i = 0; i < n; ++i) {
    s[i].end = u16(b, 8 + 2 * i);
    // The extra 2 skips the reserved word between the end codes and the start codes; the later
    // arrays carry the same shift.
    s[i].start = u16(b, 8 + 2 * n + 2 + 2 * i);
    s[i].delta = u16(b, 8 + 4 * n + 2 + 2 * i);
    s[i].range_offset = u16(b, 8 + 6 * n + 2 + 2 * i);
  }
  if (array)
    for (std::size_t at = 8 + 8 * n + 2; at + 1 < b.size(); at += 2) array->push_back(u16(b, at));
  return s;
}

// The glyph of a code in a format-4 body, read as a font reader does.
unsigned format4_glyph(const CmapEncodingRecord& r, unsigned code) {
  const Bytes& b = r.body;
  const unsigned n = u16(b, 0) / 2;
  for (unsigned i = 0; i < n; ++i) {
    const auto s = segments(r)[i];
    // Segments are in rising order of end code, so the first one whose end reaches the code
    // decides. If the code lies before its start, it falls in a gap and no later segment can hold
    // it.
    if (code > s.end) continue;
    if (code < s.start) return 0;
    // With no range offset the glyph is the code plus the delta, modulo 65536: code 65 with delta
    // 65507, which is -29, gives 36.
    if (s.range_offset == 0) return (code + s.delta) & 0xFFFF;
    // A range offset counts from the position of its own field, not from the start of the array.
    // In a body of two segments, segment 0 has its field at 22, so an offset of 4 leads to 26, the
    // first array word.
    const std::size_t field = 8 + 6 * n + 2 + 2 * i;
    const std::size_t at = field + s.range_offset + 2 * (code - s.start);
    const unsigned g = u16(b, at);
    // Zero in the array means a missing glyph and must stay zero; adding the delta would turn it
    // into a real glyph.
    return g == 0 ? 0 : (g + s.delta) & 0xFFFF;
  }
  return 0;
}

// The glyph of a code in a format-2 body, read as a font reader does.
unsigned format2_glyph(const CmapEncodingRecord& r, unsigned code) {
  const Bytes& b = r.body;
  // The body opens with 256 two-byte keys, one for each high byte, followed by subheaders of eight
  // bytes. A key is the byte offset of its subheader from the end of the keys, so key 8 means the
  // second one.
  const unsigned high = code >> 8, low = code & 0xFF;
  unsigned key, byte;
  if (high == 0) {
    // A nonzero key marks this byte as the lead of a two-byte code, so it can't stand alone as a
    // character.
    if (u16(b, 2 * low) != 0) return 0;
    key = 0;
    byte = low;
  } else {
    key = u16(b, 2 * high);
    // Key 0 belongs to the single-byte subheader, so a two-byte code whose lead byte has it is
    // unmapped.
    if (key == 0) return 0;
    byte = low;
  }
  const std::size_t sh = 512 + key;
  const unsigned first = u16(b, sh), count = u16(b, sh + 2), delta = u16(b, sh + 4);
  const unsigned offset = u16(b, sh + 6);
  if (byte < first || byte >= first + count) return 0;
  // The range offset counts from its own field at sh + 6, as in format 4. The array entry is only
  // a step; the subheader's delta is added to it, which lets several subheaders read the same
  // entries.
  const unsigned g = u16(b, sh + 6 + offset + 2 * (byte - first));
  return g == 0 ? 0 : (g + delta) & 0xFFFF;
}

TEST(TrueTypeNumbering, MacintoshOrderAndStableSort) {
  // Codes 65 and 66 come first, in their standard order; code 300 and the code-less
  // records follow in the order code, Unicode, second code; records equal in all three
  // keep theirs. The glyphs follow one another after glyphs 1 to 3 (.null,
  // nonmarkingreturn, space): the standard places would leave 218 empty glyphs here.
  GlyphMap map = make_map({{-1, -1, -1, -1, "x1"},
                           {66, 66, -1, -1, "B"},
                           {-1, 0x4E00, -1, -1, "uni4E00"},
                           {65, 65, -1, -1, "A"},
                           {-1, -1, -1, -1, "x2"},
                           {-1, -1, 0x8140, -1, "sj"},
                           {-1, 0x4D00, -1, -1, "uni4D00"}});
  // Seven records take 4 to 10, so the returned glyph count is 11. A missing key sorts after a
  // present one: sj has no Unicode and follows both uni records, yet its second code puts it
  // before x1 and x2.
  EXPECT_EQ(assign_glyph_indices(map, kNumberByMacCode), 11);
  std::vector<std::string> order;
  for (const auto& r : map) order.push_back(r.name + "=" + std::to_string(r.glyph_index));
  EXPECT_EQ(order, (std::vector<std::string>{"A=4", "B=5", "uni4D00=6", "uni4E00=7", "sj=8", "x1=9", "x2=10"}));
  EXPECT_EQ(map.blank_glyph, 3) << "no glyph of its own: the non-breaking space takes the space glyph";
  // A layout that asks for a glyph number keeps the standard places.
  GlyphMap asked = make_map({{65, 65, -1, -1, "A"}, {-1, 0x4E00, -1, 40, "uni4E00"}, {-1, -1, -1, -1, "x1"}});
  // Code 65 goes to its standard place 36, the requested 40 is kept, and x1 gets 226, the first
  // index after 225, where the standard places end. The count is therefore 227.
  EXPECT_EQ(assign_glyph_indices(asked, kNumberByMacCode, 40), 227);
  EXPECT_EQ(asked.records[0].glyph_index, 36);
  EXPECT_EQ(asked.records[1].glyph_index, 40);
  EXPECT_EQ(asked.records[2].glyph_index, 226);
  // 172 is the standard place of nonbreakingspace, which exists in this layout, unlike in the
  // compact one above.
  EXPECT_EQ(asked.blank_glyph, 172);
}

TEST(TrueTypeNumbering, ByNameAndPlain) {
  GlyphMap map = make_map({{-1, 0x41, -1, -1, "A"}, {-1, 0x263A, -1, -1, "smileface"},
                           {-1, 0x20, -1, -1, "space"}});
  // The space is last in the input but moves to the front and takes 3; the other two follow with 4
  // and 5. The count is one more than the last index.
  EXPECT_EQ(assign_glyph_indices(map, kNumberByName), 6);
  EXPECT_EQ(map.records[0].name, "space");
  EXPECT_EQ(map.records[0].glyph_index, 3);
  EXPECT_EQ(map.records[1].glyph_index, 4);
  EXPECT_EQ(map.records[2].glyph_index, 5);
  EXPECT_EQ(map.blank_glyph, -1) << "only Macintosh numbering sets the blank glyph";

  GlyphMap plain = make_map({{-1, 0x42, -1, -1, "B"}, {-1, 0x41, -1, -1, "A"}, {-1, -1, -1, 7, "seven"}});
  // Without a numbering flag, a record that already has an index keeps it and comes first. The
  // others are ordered by Unicode and continue after it: A gets 8, B gets 9, and the count is 10.
  EXPECT_EQ(assign_glyph_indices(plain, 0), 10);
  EXPECT_EQ(plain.records[0].name, "seven");
  EXPECT_EQ(plain.records[1].name, "A");
  EXPECT_EQ(plain.records[1].glyph_index, 8);
  EXPECT_EQ(plain.records[2].glyph_index, 9);
}

TEST(TrueTypeNumbering, StandardNames) {
  EXPECT_STREQ(standard_glyph_name(0), ".notdef");
  // The published Macintosh order, as fontTools and every post reader name them.
  EXPECT_STREQ(standard_glyph_name(1), ".null");
  EXPECT_STREQ(standard_glyph_name(2), "nonmarkingreturn");
  EXPECT_STREQ(standard_glyph_name(172), "nonbreakingspace");
  EXPECT_STREQ(standard_glyph_name(250), "Idotaccent");
  EXPECT_STREQ(standard_glyph_name(257), "dcroat");
  EXPECT_STREQ(standard_glyph_name(3), "space");
  // The standard list has 258 names, 0 to 257, so 258 is the first index without one. The post
  // test below relies on the same limit.
  EXPECT_EQ(standard_glyph_name(258), nullptr);
  EXPECT_EQ(standard_glyph_name_index("A"), 36);
  EXPECT_EQ(standard_glyph_name_index("nosuchglyph"), -1);
  // Pairs of Macintosh code and standard index. From 32 to 126 the index is the code less 29 (126
  // gives 97). Code 127 has no glyph, so from 128 on it is the code less 30 (128 gives 98, 255
  // gives 225). Of the control codes tried, 0, 8, 29, 13 and 9 have a place, while 1 has none.
  const int codes[][2] = {{0, 1}, {8, 1}, {29, 1}, {13, 2}, {9, 3}, {32, 3}, {126, 97},
                          {127, -1}, {128, 98}, {255, 225}, {256, -1}, {-1, -1}, {1, -1}};
  for (const auto& c : codes) EXPECT_EQ(mac_standard_glyph_index(c[0]), c[1]) << c[0];
}

TEST(TrueTypePost, Version3WithoutNames) {
  GlyphMap map = make_map({{65, 65, -1, 36, ""}});
  PostHeader h;
  // The angle is a 16.16 fixed-point number, so minus twelve degrees is stored as 0xFFF40000.
  h.italic_angle = -12 << 16;
  h.underline_position = -100;
  h.underline_thickness = 50;
  h.is_fixed_pitch = 1;
  std::uint8_t* p = nullptr;
  std::uint32_t len = 0;
  ASSERT_EQ(build_post_table(h, map, 37, p, len), 0);
  const Image im = take(p, len);
  // With no glyph name to store, the table is only its 32-byte header.
  EXPECT_EQ(im.length, 32u);
  EXPECT_EQ(u32(im.bytes, 0), 0x00030000ul);
  EXPECT_EQ(u32(im.bytes, 4), static_cast<unsigned long>(std::uint32_t(-12 << 16)));
  // -100 in two's complement: 65536 - 100 = 65436, or 0xFF9C.
  EXPECT_EQ(u16(im.bytes, 8), 0xFF9Cu);
  EXPECT_EQ(u16(im.bytes, 10), 50u);
  EXPECT_EQ(u32(im.bytes, 12), 1ul);
}

TEST(TrueTypePost, Version2NamesEveryGlyphAsANewString) {
  // Glyphs 0 .. 5: 2 "A", 3 unnamed, 5 a name of 300 bytes (cut to 255); a duplicate
  // index 3 is passed over. The empty place 1 takes its standard name (.null); 4 none.
  const std::string longname(300, 'x');
  GlyphMap map = make_map({{-1, -1, -1, 2, "A"}, {-1, -1, -1, 3, ""}, {-1, -1, -1, 3, "dup"},
                           {-1, -1, -1, 5, longname.c_str()}});
  PostHeader h;
  std::uint8_t* p = nullptr;
  std::uint32_t len = 0;
  ASSERT_EQ(build_post_table(h, map, 6, p, len), 0);
  const Image im = take(p, len);
  ASSERT_EQ(u32(im.bytes, 0), 0x00020000ul);
  EXPECT_EQ(u16(im.bytes, 32), 6u);
  // Values below 258 pick a standard name; 258 and up pick the stored strings in order. "A" is
  // stored as string 258 although the standard list has it at 36. Glyph 3 gets 0, not the name
  // "dup", because the first record of an index wins even when its name is empty.
  const unsigned want[] = {0, 1, 258, 0, 0, 259};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(u16(im.bytes, 34 + 2 * i), want[i]) << i;
  // The strings begin after the 32-byte header, the two-byte count and six two-byte indices: 32 +
  // 2 + 12 = 46. Each string is a length byte followed by its characters, which is why a name
  // can't exceed 255 bytes.
  std::size_t at = 46;
  EXPECT_EQ(im.bytes[at], 1);
  EXPECT_EQ(im.bytes[at + 1], 'A');
  at += 2;
  EXPECT_EQ(im.bytes[at], 255);
  // at is 48 here, so the table ends at 48 + 1 + 255 = 304.
  EXPECT_EQ(im.length, at + 1 + 255);
}

TEST(TrueTypeHmtx, LongMetricsThenBearings) {
  std::vector<LongMetric> m = {{500, 10}, {600, -20}, {600, 30}, {600, 40}};
  std::uint8_t* p = nullptr;
  std::uint32_t len = 0;
  // Of four glyphs, two get a full pair of advance and bearing. The last two store a bearing only,
  // and a reader gives them the advance of the last pair; that works here because glyphs 1 to 3
  // all have advance 600.
  ASSERT_EQ(build_hmtx_table(m, 4, 2, p, len), 0);
  const Image im = take(p, len);
  EXPECT_EQ(im.length, 2u * 2 + 2u * 4);
  // 0xFFEC is the bearing -20 in two's complement.
  const unsigned want[] = {500, 10, 600, 0xFFEC, 30, 40};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(u16(im.bytes, 2 * i), want[i]) << i;
}

TEST(TrueTypeCmap, EncodingIds) {
  struct Case {
    int platform;
    const char* script;
    int id;
  } cases[] = {{1, "ARA", 4}, {1, "CHS", 25}, {1, "CHT", 2}, {1, "ELL", 6}, {1, "HEB", 5},
               {1, "JPN", 1}, {1, "SYM", 0}, {1, "THA", 21}, {1, "LAT", 0}, {3, "CHS", 3},
               {3, "CHT", 4}, {3, "JPNX", 2}, {3, "SYM", 0}, {3, "LAT", 1}, {0, "JPN", -1},
               {3, "", 1}};
  // The same script gets different ids on the two platforms: CHS is 25 on platform 1 and 3 on
  // platform 3. An empty script falls back to 1 on platform 3, and platform 0 with JPN yields -1.
  for (const Case& c : cases) EXPECT_EQ(encoding_for_script(c.platform, c.script), c.id) << c.script;
}

TEST(TrueTypeCmap, Format4DeltaSegmentAndItsArrayForm) {
  std::vector<Entry> e;
  // Every glyph is its code less 29, from 65 -> 36 to 90 -> 61, so one delta can describe the
  // whole run and no array is needed.
  for (int c = 65; c <= 90; ++c) e.push_back({-1, c, -1, c - 29, "g"});
  GlyphMap map = make_map(e);
  map.glyph_count = 101;
  map.largest_index = 100;
  CmapRegistry reg;
  ASSERT_EQ(build_cmap_format4_symbol(reg, map, 3, 0, 0), 0);
  auto s = segments(reg.records[0]);
  ASSERT_EQ(s.size(), 2u);
  EXPECT_EQ(s[0].start, 65u);
  EXPECT_EQ(s[0].end, 90u);
  EXPECT_EQ(s[0].delta, std::uint16_t(-29));
  EXPECT_EQ(s[0].range_offset, 0u);
  EXPECT_EQ(s[1].start, 0xFFFFu);
  EXPECT_EQ(s[1].end, 0xFFFFu);
  // The closing segment maps 0xFFFF to glyph 0, since 0xFFFF + 1 wraps to 0.
  EXPECT_EQ(s[1].delta, 1u);
  EXPECT_EQ(reg.records[0].length, reg.records[0].body.size() + 6);

  // Code 91 adjoins the run but maps to 100 and not to 62. The segment stays whole, and since no
  // single delta fits it, it switches to the array form.
  e.push_back({-1, 91, -1, 100, "g"});
  GlyphMap map2 = make_map(e);
  map2.glyph_count = 101;
  ASSERT_EQ(build_cmap_format4_symbol(reg, map2, 3, 0, 0), 0);
  ASSERT_EQ(reg.records.size(), 1u) << "the same pair replaces the subtable";
  std::vector<unsigned> array;
  s = segments(reg.records[0], &array);
  ASSERT_EQ(s.size(), 2u);
  EXPECT_EQ(s[0].delta, 0u);
  // Index of the segment's first array word, plus the segment count, less the segment's number, in
  // two-byte units: here 4 bytes.
  EXPECT_EQ(s[0].range_offset, 2u * (0 + 2 - 0));
  ASSERT_EQ(array.size(), 27u);
  EXPECT_EQ(array[0], 36u);
  EXPECT_EQ(array[26], 100u);
  for (unsigned c = 65; c <= 91; ++c)
    EXPECT_EQ(format4_glyph(reg.records[0], c), c == 91 ? 100u : c - 29);
  // searchRange, entrySelector and rangeShift of two segments.
  EXPECT_EQ(u16(reg.records[0].body, 2), 4u);
  EXPECT_EQ(u16(reg.records[0].body, 4), 1u);
  EXPECT_EQ(u16(reg.records[0].body, 6), 0u);
}

TEST(TrueTypeCmap, Format4KeepsOnlyTheArraysOfSegmentsThatUseThem) {
  // 10 -> 5, 11 -> 9 (array), 20 -> 30, 21 -> 31 (delta), 40 -> 2, 41 -> 1 (array), 0xFFFF.
  GlyphMap map = make_map({{-1, 10, -1, 5}, {-1, 11, -1, 9}, {-1, 20, -1, 30}, {-1, 21, -1, 31},
                           {-1, 40, -1, 2}, {-1, 41, -1, 1}, {-1, 0xFFFF, -1, 7}});
  CmapRegistry reg;
  ASSERT_EQ(build_cmap_format4_symbol(reg, map, 3, 0, 0), 0);
  std::vector<unsigned> array;
  const auto s = segments(reg.records[0], &array);
  ASSERT_EQ(s.size(), 4u) << "a last code 0xFFFF adds no closing segment";
  // Glyphs 30 and 31 are absent because their segment uses a delta. Segment 2 therefore starts at
  // array word 2, and its range offset must count only the words really written: 2 * (2 + 4 - 2) =
  // 8.
  EXPECT_EQ(array, (std::vector<unsigned>{5, 9, 2, 1}));
  // Code 12 tests a gap: the first segment ending at or after it is 20 to 21, which starts too
  // late, so the result is 0.
  const unsigned want[][2] = {{10, 5}, {11, 9}, {20, 30}, {21, 31}, {40, 2}, {41, 1}, {0xFFFF, 7}, {12, 0}};
  for (const auto& w : want) EXPECT_EQ(format4_glyph(reg.records[0], w[0]), w[1]) << w[0];
}

TEST(TrueTypeCmap, Format4DefaultsAndDuplicates) {
  // The space defaults to the glyph after the largest index only when the font has it.
  GlyphMap map = make_map({{-1, 65, -1, 36}, {-1, 65, -1, 40}, {-1, 66, -1, 37}});
  map.largest_index = 40;
  map.glyph_count = 41;
  CmapRegistry reg;
  ASSERT_EQ(build_cmap_format4_unicode(reg, map, 3, 1, 0), 0);
  EXPECT_EQ(format4_glyph(reg.records[0], 65), 36u) << "the first pair of a code is kept";
  // The largest index is 40 and there are 41 glyphs, so index 41 doesn't exist and both space
  // codes stay unmapped.
  EXPECT_EQ(format4_glyph(reg.records[0], 32), 0u);
  EXPECT_EQ(format4_glyph(reg.records[0], 160), 0u);
  map.glyph_count = 42;  // the run added a blank glyph after the numbering
  ASSERT_EQ(build_cmap_format4_unicode(reg, map, 3, 1, 0), 0);
  EXPECT_EQ(format4_glyph(reg.records[0], 32), 41u);
  EXPECT_EQ(format4_glyph(reg.records[0], 160), 41u);

  // Second codes: glyph 0 is not taken; 202 follows the space.
  GlyphMap sec = make_map({{-1, -1, 32, 5}, {-1, -1, 0x8140, 6}, {-1, -1, 0x8141, 0}});
  sec.glyph_count = 7;
  ASSERT_EQ(build_cmap_format4_second_code(reg, sec, 3, 2, 0), 0);
  // The pair 3, 2 is new to the registry, so its record is added behind the one for 3, 1. A later
  // build could move the records and leave this reference dangling.
  const auto& r = reg.records.back();
  EXPECT_EQ(format4_glyph(r, 32), 5u);
  EXPECT_EQ(format4_glyph(r, 202), 5u);
  EXPECT_EQ(format4_glyph(r, 0x8140), 6u);
  EXPECT_EQ(format4_glyph(r, 0x8141), 0u);
}

TEST(TrueTypeCmap, Format0WithAndWithoutDefaults) {
  GlyphMap map = make_map({{65, -1, -1, 36}, {32, -1, -1, 3}, {66, -1, -1, 300}});
  map.blank_glyph = 172;
  map.glyph_count = 301;
  CmapRegistry reg;
  ASSERT_EQ(build_cmap_format0(reg, map, 1, 0, 0), 0);
  // Refers into the registry's record. The checks after the second build read through the registry
  // again, because that build replaces the subtable.
  const Bytes& b = reg.records[0].body;
  ASSERT_EQ(b.size(), 256u);
  EXPECT_EQ(reg.records[0].length, 262u);
  EXPECT_EQ(b[65], 36);
  EXPECT_EQ(b[66], 0) << "glyph indices above 255 do not fit";
  EXPECT_EQ(b[0], 1);
  EXPECT_EQ(b[8], 1);
  EXPECT_EQ(b[29], 1);
  EXPECT_EQ(b[13], 2);
  EXPECT_EQ(b[9], 3);
  // The code 202 takes the map's blank_glyph, set to 172 above, and not the glyph of code 32.
  EXPECT_EQ(b[202], 172);
  // The last argument turns the defaults off, so codes 0 and 202, which no record has, now map to
  // 0.
  ASSERT_EQ(build_cmap_format0(reg, map, 1, 0, 0, true), 0);
  EXPECT_EQ(reg.records[0].body[0], 0);
  EXPECT_EQ(reg.records[0].body[202], 0);
}

TEST(TrueTypeCmap, Format12OnlyAboveTheBasicPlane) {
  GlyphMap bmp = make_map({{-1, 65, -1, 3}, {-1, 66, -1, 4}});
  CmapRegistry reg;
  // A map with no code above 0xFFFF counts as success but registers nothing, so a caller can't
  // take a zero result as proof that a record exists.
  ASSERT_EQ(build_cmap_format12(reg, bmp, 3, 10, 0), 0);
  EXPECT_TRUE(reg.records.empty());

  GlyphMap map = make_map({{-1, 65, -1, 3}, {-1, 66, -1, 4}, {-1, 67, -1, 9},
                           {-1, 0x1F600, -1, 10}, {-1, 0x1F601, -1, 11}});
  map.glyph_count = 12;
  map.largest_index = 11;
  ASSERT_EQ(build_cmap_format12(reg, map, 3, 7, 0), 0);
  ASSERT_EQ(reg.records.size(), 1u);
  const auto& r = reg.records[0];
  EXPECT_EQ(r.encoding, 1) << "an encoding above 1 other than 10 is written as 1";
  EXPECT_EQ(r.groups, 3u);
  EXPECT_EQ(r.length, 16u + 12 * 3);
  // A group needs both codes and glyphs to be consecutive. 67 follows 66, but its glyph jumps from
  // 4 to 9, so it opens a group of its own.
  const unsigned long want[][3] = {{65, 66, 3}, {67, 67, 9}, {0x1F600, 0x1F601, 10}};
  // The body leaves out the 16-byte header, so group g starts at 12 * g with its first code, last
  // code and first glyph, each of 32 bits.
  for (int g = 0; g < 3; ++g)
    for (int k = 0; k < 3; ++k) EXPECT_EQ(u32(r.body, 12 * g + 4 * k), want[g][k]);
}

TEST(TrueTypeCmap, Format2SingleByteCodesHaveOneSubheader) {
  GlyphMap map = make_map({{-1, -1, 65, 36}, {-1, -1, 66, 37}, {-1, -1, 32, 3}});
  map.glyph_count = 38;
  CmapRegistry reg;
  ASSERT_EQ(build_cmap_format2(reg, map, 3, 2, 0), 0);
  const auto& r = reg.records[0];
  // 512 bytes of keys, one subheader of eight bytes, and an array entry for each of the 256
  // single-byte codes.
  EXPECT_EQ(r.body.size(), 512u + 8 + 2 * 256);
  for (int k = 0; k < 256; ++k) EXPECT_EQ(u16(r.body, 2 * k), 0u);
  EXPECT_EQ(u16(r.body, 512), 0u) << "firstCode: the lowest code (0, a default)";
  EXPECT_EQ(format2_glyph(r, 65), 36u);
  EXPECT_EQ(format2_glyph(r, 66), 37u);
  // No record has the codes 9, 202, 0 or 13; they are defaults. 9 and 202 take the glyph of the
  // space, second code 32.
  EXPECT_EQ(format2_glyph(r, 9), 3u);
  EXPECT_EQ(format2_glyph(r, 202), 3u);
  EXPECT_EQ(format2_glyph(r, 0), 1u);
  EXPECT_EQ(format2_glyph(r, 13), 2u);
  EXPECT_EQ(format2_glyph(r, 67), 0u);
}

TEST(TrueTypeCmap, Format2SharesTheStepsOfItsGroups) {
  // Rows 0x81 and 0x82 run through consecutive glyphs; 0x83 has a gap and a reversal.
  std::vector<Entry> e;
  int g = 10;
  // Each row has 63 codes. Row 0x81 gets glyphs 10 to 72 and row 0x82 gets 73 to 135, so their
  // steps are equal and only their deltas differ, by 63.
  for (int c = 0x8140; c <= 0x817E; ++c) e.push_back({-1, -1, c, g++});
  for (int c = 0x8240; c <= 0x827E; ++c) e.push_back({-1, -1, c, g++});
  e.push_back({-1, -1, 0x8340, 500});
  e.push_back({-1, -1, 0x8345, 400});
  e.push_back({-1, -1, 0x8346, 401});
  e.push_back({-1, -1, 65, 36});
  GlyphMap map = make_map(e);
  map.glyph_count = 600;
  CmapRegistry reg;
  ASSERT_EQ(build_cmap_format2(reg, map, 3, 2, 0), 0);
  const auto& r = reg.records[0];
  for (const Entry& x : e) EXPECT_EQ(format2_glyph(r, unsigned(x.second)), unsigned(x.index)) << x.second;
  // Unmapped codes of each kind: two inside the gap of row 0x83, one past its end, one whose lead
  // byte has no subheader, and one just past the end of row 0x81.
  for (unsigned c : {0x8341u, 0x8344u, 0x8347u, 0x8440u, 0x817Fu}) EXPECT_EQ(format2_glyph(r, c), 0u) << c;
  // The two full rows share one stretch of the array.
  const std::size_t array_bytes = r.body.size() - 512 - 8 * 4;
  // The bound of 778 bytes is the size with every row stored separately: 256 single bytes, twice
  // 63, and 7 for 0x40 to 0x46 of row 0x83. A smaller array proves that entries are shared.
  EXPECT_LT(array_bytes, 2u * (256 + 63 + 63 + 7));
}

TEST(TrueTypeCmap, TableSortsRecordsAndPadsFormat12) {
  GlyphMap map = make_map({{65, 65, -1, 3}, {-1, 0x10000, -1, 4}});
  map.glyph_count = 5;
  CmapRegistry reg;
  // The subtables are registered in reverse, so the rising order of platform and encoding checked
  // below has to come from build_cmap_table.
  ASSERT_EQ(build_cmap_format12(reg, map, 3, 10, 0), 0);
  ASSERT_EQ(build_cmap_format4_unicode(reg, map, 3, 1, 0), 0);
  ASSERT_EQ(build_cmap_format0(reg, map, 1, 0, 0), 0);
  std::uint8_t* p = nullptr;
  std::uint32_t len = 0;
  ASSERT_EQ(build_cmap_table(reg, p, len), 0);
  const Image im = take(p, len);
  EXPECT_EQ(u16(im.bytes, 0), 0u);
  ASSERT_EQ(u16(im.bytes, 2), 3u);
  const unsigned want[][2] = {{1, 0}, {3, 1}, {3, 10}};
  std::size_t expect_offset = 4 + 3 * 8;
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(u16(im.bytes, 4 + 8 * i), want[i][0]);
    EXPECT_EQ(u16(im.bytes, 6 + 8 * i), want[i][1]);
    const std::size_t off = u32(im.bytes, 8 + 8 * i);
    // Subtables follow one another with no alignment gap: the first starts at 28, and as the
    // format-0 one is 262 bytes long, the next starts at 290.
    EXPECT_EQ(off, expect_offset);
    const unsigned format = u16(im.bytes, off);
    // Format 12 has a 32-bit length at offset 4; formats 0 and 4 have a 16-bit one at offset 2.
    // Reading the wrong field would throw off every later offset.
    expect_offset += format == 12 ? u32(im.bytes, off + 4) : u16(im.bytes, off + 2);
  }
  EXPECT_EQ(im.length, expect_offset + 6) << "six zero bytes for the format-12 subtable";
}

TEST(TrueTypeComponents, RecordNumbersBecomeGlyphIndices) {
  // A composite (record 0) with three components: word arguments, a scale, and an
  // x-and-y scale; the last refers to a record that does not exist.
  Bytes g(10, 0);
  // Appends one component: flags, reference, then filler for its arguments and scale. The filler's
  // length must agree with the flags, because the walk derives each component's size from them.
  auto add = [&](unsigned flags, unsigned ref, int args_and_scale) {
    g.push_back(std::uint8_t(flags >> 8));
    g.push_back(std::uint8_t(flags));
    g.push_back(std::uint8_t(ref >> 8));
    g.push_back(std::uint8_t(ref));
    for (int i = 0; i < args_and_scale; ++i) g.push_back(0xAB);
  };
  // 0x0020 says that another component follows, and 0x0001 makes the two arguments words, four
  // bytes in all. The second component has byte arguments and one two-byte scale (0x0008). The
  // third has two scales (0x0040) and, lacking 0x0020, ends the list.
  add(0x0001 | 0x0020, 1, 4);
  add(0x0008 | 0x0020, 2, 2 + 2);
  add(0x0040, 9, 2 + 4);
  GlyphMap map = make_map({{-1, -1, -1, 5}, {-1, -1, -1, 40}, {-1, -1, -1, 41}});
  map.records[0].composite = 1;
  map.records[0].data = g;
  // A truncated composite is walked only as far as its bytes go.
  map.records[1].composite = 1;
  // After the ten header bytes only three remain: the flags and half a reference. The incomplete
  // reference must be left as it is.
  map.records[1].data = Bytes(13, 0x20);
  ASSERT_EQ(renumber_components(map), 0);
  const Bytes& out = map.records[0].data;
  // The first two components are eight bytes long each, so the references lie at 12, 20 and 28.
  // Records 1 and 2 become their glyph indices 40 and 41, and the missing record 9 becomes 0.
  EXPECT_EQ(u16(out, 12), 40u);
  EXPECT_EQ(u16(out, 12 + 8), 41u);
  EXPECT_EQ(u16(out, 12 + 8 + 8), 0u);
  EXPECT_EQ(map.records[1].data, Bytes(13, 0x20));
}

TEST(TrueTypeNameChars, EscapedCharacters) {
  struct Case {
    const char* text;
    // width is the character size in bytes, so an escape needs twice as many hex digits; width 3
    // behaves like 1 here. The result is 0 for a plain character, 1 for an escaped literal and 2
    // for a hex value. With too few digits, as in "\\30A" at width 2, only the character after the
    // backslash is taken. "\xE9" must give 0xE9, not a negative number.
    int width, result, value, position;
  } cases[] = {
      {"\\4E", 1, 2, 0x4E, 3},    {"\\4e", 1, 2, 0x4E, 3},   {"\\G", 1, 1, 'G', 2},
      {"\\", 1, 1, 0, 1},         {"A", 1, 0, 'A', 1},       {"\\4", 1, 1, '4', 2},
      {"\\30A2", 2, 2, 0x30A2, 5}, {"\\30A", 2, 1, '3', 2},   {"\\4E", 3, 2, 0x4E, 3},
      {"\\\\", 1, 1, '\\', 2},    {"\xE9", 1, 0, 0xE9, 1},   {"", 1, 0, 0, 0},
  };
  for (const Case& c : cases) {
    // value starts at -1, which no case expects, so each case also shows that the function stores
    // a value, even for empty text.
    int pos = 0, value = -1;
    const int len = int(std::string(c.text).size());
    EXPECT_EQ(parse_escaped_char(c.text, len, pos, value, c.width), c.result) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
    EXPECT_EQ(pos, c.position) << c.text;
  }
}

TEST(TrueTypeNameChars, CodePages) {
  // 0x81, 0x8D, 0x8F, 0x90 and 0x9D have no character in this code page and come back unchanged
  // instead of as an error.
  const int cp[][2] = {{0x41, 0x41}, {0x80, 0x20AC}, {0x8E, 0x017D}, {0x9E, 0x017E},
                       {0x81, 0x81}, {0x8D, 0x8D}, {0x8F, 0x8F}, {0x90, 0x90}, {0x9D, 0x9D},
                       {0x9F, 0x0178}, {0xA0, 0xA0}, {0xFF, 0xFF}, {0x85, 0x2026}};
  for (const auto& c : cp) EXPECT_EQ(cp1252_to_unicode(c[0]), c[1]) << c[0];
  // Single bytes from 0xA1 are half-width katakana, which start at U+FF61: 0xB1 is 16 further, at
  // U+FF71. Bad trail bytes (0x7F, 0x30), unassigned codes, and values that are negative or above
  // 0xFFFF all give the replacement character 0xFFFD.
  const int sj[][2] = {{0x8140, 0x3000}, {0x41, 0x41}, {0xB1, 0xFF71}, {0x889F, 0x4E9C},
                       {0xEAA4, 0x7199}, {0xEFFC, 0xFFFD}, {0xF040, 0xFFFD}, {0x817F, 0xFFFD},
                       {0x8130, 0xFFFD}, {0xA0, 0xFFFD}, {0x10000, 0xFFFD}, {-5, 0xFFFD}};
  for (const auto& c : sj) EXPECT_EQ(shift_jis_to_unicode(c[0]), c[1]) << std::hex << c[0];
}

}  // namespace
