// The character information builders' small cases, metrics rescaling, the kern table
// output and the character-map lookups, kerning class and kern pair files, and the
// arithmetic of the kerning run (tracking, scaling, limits, gaps, pair values).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "cha_list.h"
#include "char_info.h"
#include "class_file.h"
#include "feature_kern.h"
#include "font_metrics_info.h"
#include "font_source.h"
#include "kern_context.h"
#include "kern_names.h"
#include "kern_pairs.h"
#include "kern_truetype.h"
#include "qi_builder.h"
#include "qi_glyphs.h"
#include "rescale_metrics.h"
#include "sarnet_state.h"

namespace {
using qitest::TempDir;

// Binary mode hands the text to the file byte for byte, so the lone "\r" and "\r\n" line ends of
// the class file cases reach the reader as written. The stream closes on return, which completes
// the file before the caller opens it.
void Write(const std::string& path, const std::string& text) {
  std::ofstream o(path, std::ios::binary | std::ios::trunc);
  o << text;
}

std::vector<std::uint8_t> Read(const std::string& path) { return qitest::ReadFile(path); }

// Reads a big-endian 16-bit field: bytes 0x2A 0xA8 give 10920. The result is unsigned, so a kern
// value has to be cast to int16 by the caller; -40 is stored as 0xFFD8 and comes back here as
// 65496.
std::uint16_t Be16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] << 8 | p[1]); }

// A pair list from (left, right, value) triples in order.
KernPairList* Pairs(const std::vector<std::array<int, 3>>& triples, int capacity = 64) {
  KernPairList* l = kern_pairs_new(capacity);
  for (const auto& t : triples) EXPECT_EQ(kern_pairs_add(l, t[0], t[1]), 0);
  // The value arrays are made after the last add, when the number of rows is final. They are as
  // long as a row's capacity and start at zero, so they run parallel to the right-hand keys.
  for (int r = 0; r < l->rows; ++r) l->values[r] = static_cast<int*>(std::calloc(l->capacity, sizeof(int)));
  // A second pass stores the values, because kern_pairs_add takes the two keys only. The inner
  // loop does not stop at the first match: if a pair is listed twice, all its columns end up with
  // the value of the last triple.
  for (const auto& t : triples) {
    const int r = find_int(t[0], l->left, l->rows);
    for (int k = 0; k < l->right_count[r]; ++k)
      if (l->right[r][k] == t[1]) l->values[r][k] = t[2];
  }
  return l;
}

// Flattens a list row by row, in the order the list holds them and not sorted, so comparisons with
// it also check the order. A null list gives an empty result, which the cases with a failed read
// rely on.
std::vector<std::array<int, 3>> Triples(const KernPairList* l) {
  std::vector<std::array<int, 3>> out;
  for (int r = 0; l && r < l->rows; ++r)
    for (int k = 0; k < l->right_count[r]; ++k) out.push_back({l->left[r], l->right[r][k], l->values[r][k]});
  return out;
}

// A small TrueType font object: head, hhea, maxp (and optionally a kern table) written
// with the font writer.
std::string SmallFont(const TempDir& dir, bool with_kern, const char* name = "small.ttf") {
  SfntFont* f = static_cast<SfntFont*>(std::calloc(1, sizeof(SfntFont)));
  f->info = static_cast<SfntInfo*>(std::calloc(1, sizeof(SfntInfo)));
  // The glyph count is set in the info block while the maxp bytes below are filled with 2, which
  // would read as 0x0202 = 514. ReadStatuses expects 12 after reading the file back, so the count
  // has to travel through this field.
  f->info->numGlyphs = 12, f->info->numberOfHMetrics = 12;
  auto add = [&](const char* tag, std::uint32_t length, std::uint8_t fill) {
    // The allocation is rounded up to a multiple of four and zeroed, but only the true length is
    // filled: for 7 bytes, 8 are allocated and the last stays 0. Writing padded tables from this
    // buffer therefore never reads past it.
    auto* d = static_cast<std::uint8_t*>(std::calloc((length + 3) & ~3u, 1));
    std::memset(d, fill, length);
    std::uint32_t t = 0;
    // Packs the four letters with the first one in the highest byte, so "kern" becomes 0x6B65726E.
    for (int i = 0; i < 4; ++i) t = t << 8 | static_cast<unsigned char>(tag[i]);
    SfntTable rec{d, t, 0, 0, length};
    EXPECT_EQ(add_sfnt_table(f, &rec), 0);
  };
  add("head", 54, 0);
  add("hhea", 36, 1);
  add("maxp", 6, 2);
  if (with_kern) add("kern", 22, 3);
  add("zzzz", 7, 4);  // the last table: 7 bytes, not padded in the file
  const std::string path = dir / name;
  EXPECT_EQ(write_sfnt_font(f, path.c_str()), 0);
  free_sfnt_font(&f);
  // Cut the padding of the last table.
  auto bytes = Read(path);
  // Dropping one byte turns the padded 8 bytes of "zzzz" back into its real 7. This works only
  // while "zzzz" is the last table in the file and its length is 7; a table added after it would
  // lose data instead.
  bytes.resize(bytes.size() - 1);
  qitest::WriteFile(path, bytes);
  return path;
}

int Messages(int, char*);
// Shared by the tests that install Messages as the message hook. It keeps growing across reads, so
// a test clears it before the run whose messages it counts.
std::vector<std::string> messages;
int Messages(int, char* text) {
  messages.emplace_back(text);
  return 0;
}
}  // namespace

// The search fields follow from the pair count n: the selector is the whole part of log2(n), the
// range is 6 * 2^selector and the shift is 6n - range. For n = 5 that is 2, 24 and 30 - 24 = 6.
// For n = 10920 it is 13, 6 * 8192 = 49152 and 65520 - 49152 = 16368.
TEST(SarnetKernTable, SerializeSearchFields) {
  struct Case {
    std::uint32_t pairs;
    std::uint16_t range, selector, shift;
  };
  const Case cases[] = {{5, 24, 2, 6}, {1, 6, 0, 0}, {8, 48, 3, 0}, {10920, 49152, 13, 16368}};
  for (const Case& c : cases) {
    std::vector<SfntKernPair> p(c.pairs, SfntKernPair{1, 2, -3});
    KernSubtableDescription sub;
    sub.pair_count = c.pairs, sub.pairs = p.data();
    KernTableDescription t;
    t.subtable_count = 1, t.subtables = &sub;
    std::uint8_t* bytes = nullptr;
    std::uint32_t length = 0;
    ASSERT_EQ(serialize_kern_table(&t, &bytes, &length), 0);
    // 4 bytes of table header, 14 of subtable header including the search fields, then 6 bytes a
    // pair. With 10920 pairs the subtable length is 65534; one pair more would make 65540, which a
    // 16-bit field cannot hold.
    EXPECT_EQ(length, 4 + 14 + 6 * c.pairs);
    EXPECT_EQ(Be16(bytes + 6), 14 + 6 * c.pairs);  // subtable length
    EXPECT_EQ(Be16(bytes + 8), 1);                 // coverage
    EXPECT_EQ(Be16(bytes + 10), c.pairs);
    EXPECT_EQ(Be16(bytes + 12), c.range);
    EXPECT_EQ(Be16(bytes + 14), c.selector);
    EXPECT_EQ(Be16(bytes + 16), c.shift);
    // The serializer allocates the byte block and the caller releases it with free.
    std::free(bytes);
  }
}

TEST(SarnetKernTable, ReadStatuses) {
  TempDir dir;
  const std::string path = SmallFont(dir, true);
  SfntFont* f = nullptr;
  // The unpadded last table reads, its padding zero.
  ASSERT_EQ(sarnet::read_sfnt_font(&f, path.c_str()), 0);
  SfntTable* t = nullptr;
  ASSERT_TRUE(find_sfnt_table(f, sfnt_tag("zzzz"), &t));
  EXPECT_EQ(t->length, 7u);
  EXPECT_EQ(t->data[6], 4);
  EXPECT_EQ(t->data[7], 0);
  EXPECT_EQ(f->info->numGlyphs, 12);
  remove_sfnt_table(f, sfnt_tag("kern"));
  EXPECT_FALSE(find_sfnt_table(f, sfnt_tag("kern"), &t));
  // SmallFont wrote five tables, so 4 shows that removing a table also lowers the count in the
  // directory.
  EXPECT_EQ(f->directory->numTables, 4);
  free_sfnt_font(&f);

  // A table cut short, missing tables, a missing file.
  auto bytes = Read(path);
  struct Case {
    const char* what;
    std::vector<std::uint8_t> data;
    int status;
    // Whether a font object is expected after the call. The reader hands one back for a font that
    // only lacks a required table, and null when the data itself is too short.
    bool object;
  };
  // Hides a table by changing the first letter of its directory tag, so "head" becomes "xead".
  // Offsets, lengths and data stay valid, and only the search by tag fails. The loop covers the
  // 12-byte header and five 16-byte records, which matches a font made with the kern table.
  auto without = [&](const char* tag) {
    auto b = bytes;
    for (std::size_t i = 12; i + 16 <= 12 + 16 * 5; i += 16)
      if (std::memcmp(b.data() + i, tag, 4) == 0) b[i] = 'x';
    return b;
  };
  // The file already lacks its one padding byte, so taking off two more removes real data and
  // leaves 5 of the 7 bytes of "zzzz". Missing padding is accepted; missing data is status 7004.
  std::vector<std::uint8_t> cut(bytes.begin(), bytes.end() - 2);
  const Case cases[] = {{"cut", cut, 7004, false},
                        {"header only", std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 8), 7004, false},
                        {"no head", without("head"), 7010, true},
                        {"no hhea", without("hhea"), 7011, true},
                        {"no maxp", without("maxp"), 7014, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(sarnet::read_sfnt_font_from_memory(&f, c.data.data(), c.data.size(), "mem"), c.status);
    EXPECT_EQ(f != nullptr, c.object);
    // Runs for the failed reads too, where f is null, and releases the partly usable object of the
    // missing-table cases before f is used again.
    free_sfnt_font(&f);
  }
  EXPECT_EQ(sarnet::read_sfnt_font(&f, (dir / "missing.ttf").c_str()), 7003);
  EXPECT_EQ(f, nullptr);
}

TEST(SarnetKernTable, WriteKerned) {
  TempDir dir;
  const std::string source = SmallFont(dir, true);
  // The clock is a replaceable global. Fixing it at 1000 makes the time stamp in the written font
  // predictable; the last line of the test puts the real clock back for later tests.
  sarnet::kern_clock = [] { return std::time_t{1000}; };
  struct Case {
    const char* what;
    std::vector<std::array<int, 3>> pairs;
    bool null_list;
    std::vector<std::array<int, 3>> table;  // empty: no kern table
  };
  // The source font already has a kern table, so the cases that expect none show that the old one
  // is removed and not carried over. Pairs are written in ascending key order, and a pair with 0
  // on either side is left out; if that leaves nothing, no table is written.
  const Case cases[] = {
      {"sorted", {{3, 9, -40}, {2, 7, 25}}, false, {{2, 7, 25}, {3, 9, -40}}},
      {"keys 0 skipped", {{0, 5, -1}, {4, 0, -2}, {4, 6, -3}}, false, {{4, 6, -3}}},
      {"only right keys 0", {{4, 0, -2}, {5, 0, -1}}, false, {}},
      {"no list", {}, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SfntFont* f = nullptr;
    ASSERT_EQ(sarnet::read_sfnt_font(&f, source.c_str()), 0);
    KernPairList* l = c.null_list ? nullptr : Pairs(c.pairs);
    const std::string out = dir / "out.ttf";
    ASSERT_EQ(write_kerned_truetype(f, out.c_str(), l), 0);
    kern_pairs_free(l);
    free_sfnt_font(&f);
    ASSERT_EQ(sarnet::read_sfnt_font(&f, out.c_str()), 0);
    // Font times count seconds from the start of 1904, and 2082844800 is the distance from there
    // to the start of 1970 (24107 days of 86400 seconds).
    EXPECT_EQ(f->info->time, 1000u + 2082844800u);
    SfntTable* t = nullptr;
    ASSERT_EQ(find_sfnt_table(f, sfnt_tag("kern"), &t), c.table.empty() ? 0 : 1);
    if (!c.table.empty()) {
      const std::uint16_t n = Be16(t->data + 10);
      ASSERT_EQ(n, c.table.size());
      for (std::uint16_t i = 0; i < n; ++i) {
        // The first pair starts after 4 + 14 header bytes, and a pair is left key, right key and
        // value in two bytes each.
        const std::uint8_t* p = t->data + 18 + 6 * i;
        EXPECT_EQ(Be16(p), c.table[i][0]);
        EXPECT_EQ(Be16(p + 2), c.table[i][1]);
        EXPECT_EQ(static_cast<std::int16_t>(Be16(p + 4)), c.table[i][2]);
      }
    }
    free_sfnt_font(&f);
  }
  sarnet::kern_clock = [] { return std::time(nullptr); };
}

// A subtable's 16-bit length field limits it to 10920 pairs, so a longer list has to be thinned
// out before writing. The test checks that the surplus 1080 of 12000 pairs go and that the stored
// length stays in range.
TEST(SarnetKernTable, MoreThanOneTableHoldsKeepsTheLargest) {
  TempDir dir;
  const std::string source = SmallFont(dir, false);
  SfntFont* f = nullptr;
  ASSERT_EQ(sarnet::read_sfnt_font(&f, source.c_str()), 0);
  // 12000 pairs: values 1..12000 by magnitude; the 10920 largest fit.
  KernPairList* l = kern_pairs_new(120);
  for (int a = 1; a <= 100; ++a)
    for (int b = 1; b <= 120; ++b) ASSERT_EQ(kern_pairs_add(l, a, b), 0);
  for (int r = 0; r < l->rows; ++r) {
    l->values[r] = static_cast<int*>(std::calloc(l->capacity, sizeof(int)));
    // Gives all pairs different magnitudes, from -1 at row 0, column 0 to -12000 at row 99, column
    // 119. Without ties the cut at 10920 is exact.
    for (int k = 0; k < l->right_count[r]; ++k) l->values[r][k] = -(r * 120 + k + 1);
  }
  const std::string out = dir / "big.ttf";
  ASSERT_EQ(write_kerned_truetype(f, out.c_str(), l), 0);
  kern_pairs_free(l);
  free_sfnt_font(&f);
  ASSERT_EQ(sarnet::read_sfnt_font(&f, out.c_str()), 0);
  SfntTable* t = nullptr;
  ASSERT_TRUE(find_sfnt_table(f, sfnt_tag("kern"), &t));
  EXPECT_EQ(Be16(t->data + 10), 10920);
  EXPECT_EQ(Be16(t->data + 6), 14 + 6 * 10920);
  free_sfnt_font(&f);
}

TEST(SarnetKernTable, FailedWriteLeavesNothing) {
  TempDir dir;
  const std::string source = SmallFont(dir, false);
  SfntFont* f = nullptr;
  ASSERT_EQ(sarnet::read_sfnt_font(&f, source.c_str()), 0);
  // A target that cannot be created is status 23. The null pair list is valid here and simply
  // means a font without kerning.
  EXPECT_EQ(write_kerned_truetype(f, (dir / "no/such/folder/out.ttf").c_str(), nullptr), 23);
  // A font without head cannot be written: the existing target stays as it was.
  const std::string target = dir / "target.ttf";
  Write(target, "old contents");
  remove_sfnt_table(f, sfnt_tag("head"));
  // Status 22 comes from building the font, and the old contents must survive it. The target may
  // therefore not be emptied before the new font is complete.
  EXPECT_EQ(write_kerned_truetype(f, target.c_str(), nullptr), 22);
  const auto kept = Read(target);
  EXPECT_EQ(std::string(kept.begin(), kept.end()), "old contents");
  // The folder must hold just small.ttf and target.ttf. A third entry would be a temporary file
  // that a failed write left behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path), std::filesystem::directory_iterator{}), 2);
  free_sfnt_font(&f);
}

// Builds the table by hand, so the offsets below depend on the exact order and number of the
// values pushed. The two finders pick their subtable from the directory by platform and encoding,
// and the lookups then work inside that subtable.
TEST(SarnetKernTable, CmapLookups) {
  // cmap version 0 with a Mac format-0 and a Windows format-4 subtable. Segments: 65..70
  // delta +10; 100..102 through the glyph array with delta 1000; 0xFFFF end.
  std::vector<std::uint8_t> b;
  // Appends in big-endian order. The parameter is 32 bits wide, so u32 can pass its upper half
  // down directly.
  auto u16 = [&](std::uint32_t v) { b.push_back(static_cast<std::uint8_t>(v >> 8)), b.push_back(static_cast<std::uint8_t>(v)); };
  auto u32 = [&](std::uint32_t v) { u16(v >> 16), u16(v & 0xFFFF); };
  u16(0), u16(2);
  // Offset 20 is the 4-byte header plus two 8-byte directory records. The format 0 subtable there
  // is 6 + 256 = 262 bytes long, which puts the format 4 subtable at 282.
  u16(1), u16(0), u32(20);
  u16(3), u16(1), u32(20 + 262);
  u16(0), u16(262), u16(0);
  for (int i = 0; i < 256; ++i) b.push_back(static_cast<std::uint8_t>(i == 65 ? 7 : 0));
  const std::size_t f4 = b.size();
  // The length is pushed as 0 and patched once the subtable is complete; it comes to 46 bytes.
  u16(4), u16(0), u16(0);
  u16(6), u16(4), u16(1), u16(2);  // 3 segments
  // The zero after the three end codes is the reserved word the format requires between end codes
  // and start codes.
  u16(70), u16(102), u16(0xFFFF), u16(0);
  u16(65), u16(100), u16(0xFFFF);
  u16(10), u16(1000), u16(1);
  // A range offset counts from its own position. From the second entry, 4 bytes skip that entry
  // and the third one and land on the glyph of code 100.
  u16(0), u16(4), u16(0);  // range offsets: the second points 4 bytes on, at the glyph array
  u16(50), u16(0), u16(60);  // glyphs of 100, 101, 102
  b[f4 + 2] = static_cast<std::uint8_t>((b.size() - f4) >> 8), b[f4 + 3] = static_cast<std::uint8_t>(b.size() - f4);
  const CmapMap mac = find_mac_format0_map(b.data(), static_cast<std::uint32_t>(b.size()));
  const CmapMap win = find_windows_format4_map(b.data(), static_cast<std::uint32_t>(b.size()));
  ASSERT_NE(mac.data, nullptr);
  ASSERT_NE(win.data, nullptr);
  EXPECT_EQ(format0_glyph(mac, 65), 7);
  EXPECT_EQ(format0_glyph(mac, 300), 0);
  // Codes 65 and 70 just add the delta of 10. Code 100 reads 50 from the array and adds 1000, and
  // 102 gives 60 + 1000. Code 101 finds 0 in the array, which means no glyph, so the delta is not
  // added. For 0xFFFF the delta of 1 wraps to 0, and 71 and 64 lie in no segment.
  const std::pair<std::uint32_t, int> codes[] = {{65, 75}, {70, 80}, {71, 0}, {100, 1050}, {101, 0}, {102, 1060},
                                                 {0xFFFF, 0}, {64, 0}};
  for (auto [code, glyph] : codes) EXPECT_EQ(format4_glyph(win, code), glyph) << code;
  // An address outside the subtable gives 0.
  CmapMap shorter = win;
  // Six bytes less cut off the whole glyph array. Code 100 still finds its segment, but the
  // address computed for it now lies past the end.
  shorter.length -= 6;
  EXPECT_EQ(format4_glyph(shorter, 100), 0);
  // Another cmap version: no maps.
  b[1] = 1;
  EXPECT_EQ(find_mac_format0_map(b.data(), static_cast<std::uint32_t>(b.size())).data, nullptr);
  EXPECT_EQ(find_windows_format4_map(b.data(), static_cast<std::uint32_t>(b.size())).data, nullptr);
}

TEST(SarnetCharInfo, RescaleMetrics) {
  struct Case {
    std::int16_t body, target;
    std::int16_t cap, width, underline;
    int kern;
    std::int16_t cap_after, width_after, underline_after;
    int kern_after;
  };
  // Values are multiplied by target / body and rounded to the nearest integer: 1229 * 1000 / 2048
  // = 600.1 gives 600, and 10000 / 15 = 666.7 gives 667. A body size of 0 counts as 15000, so a
  // cap height of 10500 becomes 700 and a kern of -150 becomes -10.
  const Case cases[] = {{0, 1000, 10500, 0, 0, -150, 700, 0, 0, -10},
                        {2048, 1000, 0, 1229, -205, 0, 0, 600, -100, 0},
                        {15000, 1000, 10000, 7500, -1500, 151, 667, 500, -100, 10},
                        {1000, 1000, 700, 600, -100, -50, 700, 600, -100, -50}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    FontMetricsInfo info;
    clear_font_metrics_info(&info);
    info.bodySize = c.body, info.capHeight = c.cap, info.underlinePosition = c.underline;
    CharInfo rec;
    rec.width = c.width;
    // The single record lives on the stack, so this info block must not be passed to
    // free_font_metrics_info.
    info.records = &rec, info.charCount = 1;
    KernPairList* l = Pairs({{1, 2, c.kern}});
    // The second round must change nothing. It holds because the call stores the target as the new
    // body size, which makes the next factor 1.
    for (int twice = 0; twice < 2; ++twice) {
      rescale_metrics(&info, l, c.target);
      EXPECT_EQ(info.capHeight, c.cap_after);
      EXPECT_EQ(rec.width, c.width_after);
      EXPECT_EQ(info.underlinePosition, c.underline_after);
      EXPECT_EQ(l->values[0][0], c.kern_after);
      EXPECT_EQ(info.bodySize, c.target);
    }
    kern_pairs_free(l);
  }
  FontSource s;
  const char* names[256] = {};
  // The remaining entries are null and have to be skipped by the search. ".notdef" yields -1
  // although it sits in slot 0, just like a name that is absent.
  names[0] = ".notdef", names[65] = "A";
  s.encoding = names;
  EXPECT_EQ(encoding_code_of_name(&s, "A"), 65);
  EXPECT_EQ(encoding_code_of_name(&s, ".notdef"), -1);
  EXPECT_EQ(encoding_code_of_name(&s, "B"), -1);
  s.encoding = nullptr;
  EXPECT_EQ(encoding_code_of_name(&s, "A"), -1);
}

TEST(SarnetCharInfo, PairTranslation) {
  FontMetricsInfo info;
  clear_font_metrics_info(&info);
  std::vector<CharInfo> recs(6);
  // The record index is the identifier used in the pair list, and the number is what replaces it.
  // Both -1 and 0 mean that a record has no number.
  const std::int16_t an[6] = {-1, 65, 66, 0, 67, -1};
  for (int i = 0; i < 6; ++i) recs[i].anNumber = an[i];
  info.records = recs.data(), info.charCount = 6;
  KernPairList* l = Pairs({{1, 2, -10}, {1, 3, -20}, {1, 4, -30}, {3, 1, -5}, {2, 5, -7}, {2, 9, -8}, {4, 1, 12}});
  ASSERT_EQ(translate_pairs_to_an_number(&info, l), 0);
  // Pair (1, 4) becomes (65, 67) and keeps its value -30 although (1, 3) before it drops out, so
  // values move along with their keys. Record 3 has number 0, record 5 has -1 and identifier 9
  // lies outside the six records; pairs using them are removed.
  EXPECT_EQ(Triples(l), (std::vector<std::array<int, 3>>{{65, 66, -10}, {65, 67, -30}, {67, 65, 12}}));
  kern_pairs_free(l);
  // Every first identifier fails: an empty list.
  for (auto& r : recs) r.anNumber = -1;
  l = Pairs({{1, 2, -10}, {2, 1, -20}});
  ASSERT_EQ(translate_pairs_to_an_number(&info, l), 0);
  // Rows whose first identifier has no number disappear completely and do not stay behind empty.
  EXPECT_EQ(l->rows, 0);
  kern_pairs_free(l);
  EXPECT_EQ(translate_pairs_to_an_number(&info, nullptr), 0);
}

// Joins the characters of a QI file with the rows of a character layout. Only numbers present in
// both become records, in ascending number order whatever the order of the layout; of two rows for
// 102 the first wins, so its name is B and its code 66.
TEST(SarnetCharInfo, QiCharacterList) {
  TempDir dir;
  struct Case {
    const char* what;
    int extra;  // characters counted beyond those with data
    int status, records;
  };
  // A count one above the characters with data is still accepted, while two above gives status 4.
  // The three records are complete in both situations.
  const Case cases[] = {{"exact", 0, 0, 3}, {"one more", 1, 0, 3}, {"two more", 2, 4, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    qitest::File f;
    f.box[0] = -50, f.box[1] = 900, f.box[2] = -300, f.box[3] = 1200;  // xmin, xmax, ymin, ymax
    for (std::uint32_t n : {101u, 102u, 103u, 104u, 105u}) {
      qitest::Record r;
      r.key = n, r.tw = static_cast<std::int16_t>(500 + n), r.lsb = 20, r.xmin = 0, r.xmax = 500, r.ymin = -10,
      r.ymax = 700;
      r.contours = {{1, 0, 0, 3}};
      r.points = {{1, 2}, {3, 4}, {5, 6}};
      f.records.push_back(r);
    }
    // A character count above the characters with data (the opener checks the file's own).
    const std::uint32_t count = 5 + static_cast<std::uint32_t>(c.extra);
    qitest::WriteFile(dir / "f.qi", f.Build());
    Write(dir / "f.cha",
          "Version 002.000;;\nStarttable;;\nKorrinNum;PSName;ANNum\n104;D;68\n102;B;66\n102;Bdup;99\n105;E;69\n"
          "Endtable;;\n");
    FontSource s;
    ASSERT_EQ(open_font_source((dir / "f.qi").c_str(), 1, &s), 0);
    // Set after opening, because the count has to pass the opener's own check first.
    s.char_count = static_cast<std::int32_t>(count);
    CHALIST cha;
    chalist_init(&cha);
    ASSERT_EQ(chalist_read((dir / "f.cha").c_str(), &cha), 0);
    FontMetricsInfo info;
    clear_font_metrics_info(&info);
    EXPECT_EQ(build_qi_char_list(&s, &info, &cha, 0, CHA_KorrinNum, CHA_PSName, CHA_ANNum), c.status);
    ASSERT_EQ(info.charCount, c.records);
    const char* names[] = {"B", "D", "E"};
    const int numbers[] = {102, 104, 105}, codes[] = {66, 68, 69};
    for (int i = 0; i < 3; ++i) {
      EXPECT_STREQ(info.records[i].psName, names[i]);
      EXPECT_EQ(info.records[i].korrinNumber, numbers[i]);
      EXPECT_EQ(info.records[i].anNumber, codes[i]);
      // Horizontal extents are shifted by the left side bearing: 20 + 0 for the left edge and 20 +
      // 500 for the right.
      EXPECT_EQ(info.records[i].xMin, 20);
      EXPECT_EQ(info.records[i].xMax, 520);
      EXPECT_EQ(info.records[i].width, 500 + numbers[i]);
    }
    // The stored box is larger than every character.
    EXPECT_EQ(info.bbox[0], -50);
    EXPECT_EQ(info.bbox[1], -300);
    EXPECT_EQ(info.bbox[2], 900);
    EXPECT_EQ(info.bbox[3], 1200);
    // The step follows the characters of the QI file, not those of the layout, so it starts from
    // 103 although the layout does not list it. At the last character it stays where it is, and a
    // caller has to take an unchanged number as the end.
    EXPECT_EQ(next_qi_character(&s, 103, 1), 104);
    EXPECT_EQ(next_qi_character(&s, 103, -1), 102);
    EXPECT_EQ(next_qi_character(&s, 105, 1), 105);
    free_font_metrics_info(&info);
    chalist_free(&cha);
    close_font_source(&s);
  }
}

TEST(SarnetClassFile, Definitions) {
  TempDir dir;
  struct Case {
    const char* what;
    const char* text;
    int status;
    std::vector<std::vector<std::string>> classes;  // name, members
  };
  // A line end inside the brackets is dropped without becoming a blank, so "b", line end, "c"
  // joins to "bc" unless a blank follows. A "#" hides the rest of its line, brackets and "@"
  // included. A second "@" inside a definition is status 4, but classes read before it stay in the
  // list.
  const Case cases[] = {
      {"one line", "@UC = [A B C];\n", 0, {{"@UC", "A", "B", "C"}}},
      {"continuation", "@LC = [a b\n c d];\n", 0, {{"@LC", "a", "b", "c", "d"}}},
      {"continuation without blank", "@LC = [a b\nc d];\n", 0, {{"@LC", "a", "bc", "d"}}},
      {"comment", "@X = [a] ; # a remark [ ] @\r\n", 0, {{"@X", "a"}}},
      {"CR lines and extra lines", "@A = [x];\rstray\r@B = [y z];\r", 0, {{"@A", "x"}, {"@B", "y", "z"}}},
      {"two at signs", "@A = [p];\n@A = [@B c];\n", 4, {{"@A", "p"}}},
      {"empty class", "@E = [];\n", 0, {{"@E"}}},
      {"empty file", "", 4, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Write(dir / "c.fea", c.text);
    ClassList list{0, nullptr};
    EXPECT_EQ(read_class_file((dir / "c.fea").c_str(), &list), c.status);
    ASSERT_EQ(list.count, static_cast<int>(c.classes.size()));
    for (int i = 0; i < list.count; ++i) {
      // Puts the class name in front of its members, the same layout as the expected vectors, so
      // an empty class compares as the name alone.
      std::vector<std::string> got{list.classes[i].name};
      for (int m = 0; m < list.classes[i].count; ++m) got.emplace_back(list.classes[i].members[m]);
      EXPECT_EQ(got, c.classes[i]);
    }
    // Needed after a failure as well, since the list can already hold classes by then.
    free_class_list(&list);
  }
  ClassList none{0, nullptr};
  EXPECT_EQ(read_class_file((dir / "missing.fea").c_str(), &none), 1);
}

TEST(SarnetClassFile, Lookup) {
  TempDir dir;
  Write(dir / "c.fea", "@UC = [A B C];\n@UC = [X];\n@E = [];\n");
  ClassList list{0, nullptr};
  ASSERT_EQ(read_class_file((dir / "c.fea").c_str(), &list), 0);
  struct Case {
    const char* token;
    int member, status, count;
    const char* name;
  };
  // Status 0 is a plain token, returned as its own name. Status 1 delivers the requested member
  // and the class size. Status 2 covers an unknown class, an empty one and an index past the end,
  // with count 0 and the token as the name. Of two definitions of @UC the first counts, so its
  // size is 3.
  const Case cases[] = {{"@UC", 0, 1, 3, "A"}, {"@UC", 2, 1, 3, "C"}, {"@UC", 3, 2, 0, "@UC"}, {"A", 0, 0, 0, "A"},
                        {"@XX", 0, 2, 0, "@XX"}, {"@E", 0, 2, 0, "@E"}};
  for (const Case& c : cases) {
    // Starting from -1 shows that the count is written for every status, including the plain
    // token.
    int count = -1;
    const char* name = nullptr;
    EXPECT_EQ(class_lookup(&list, c.token, &count, c.member, &name), c.status) << c.token << c.member;
    EXPECT_EQ(count, c.count) << c.token;
    EXPECT_STREQ(name, c.name) << c.token;
  }
  free_class_list(&list);
}

namespace {
// A kerning context over glyphs 0..10 named by a layout: A=1 V=2 T=3 o=4 period=5, with
// Unicode values, and its name list (Korrin number = glyph index, as for QI sources).
struct PairContext {
  KernContext c{};
  std::vector<std::int16_t> needed = std::vector<std::int16_t>(11);
  std::vector<int> unicode = {0, 65, 86, 84, 111, 46, 0, 0, 0, 0, 0};
  std::vector<std::string> name_text = {"", "A", "V", "T", "o", "period", "", "", "", "", ""};
  // Holds pointers into the strings of name_text, with null for glyphs without a name. The strings
  // must therefore not be changed or moved while the context is in use, and a copy of the struct
  // would still point into the original.
  std::vector<char*> names;
  NameList* list = name_list_new(11);
  PairContext() {
    // Glyph indices run from 0 to 10, hence 11 slots for a highest index of 10. The needed flags
    // are written through this pointer into the vector above.
    c.max_glyph = 10, c.slots = 11, c.glyph_count = 11, c.needed = needed.data();
    for (auto& n : name_text) names.push_back(n.empty() ? nullptr : n.data());
    for (int g = 1; g <= 5; ++g) name_list_add(list, g, name_text[g].c_str());
  }
  ~PairContext() { name_list_free(list); }
  int Read(const std::string& path, const char* class_path, KernPairList** out) {
    return krn_read(&c, unicode.data(), names.data(), list, path.c_str(), class_path, out);
  }
};

// Leaves the values out, because the pairs that krn_read returns all have the value 0 at this
// stage.
std::vector<std::pair<int, int>> PairsOf(const KernPairList* l) {
  std::vector<std::pair<int, int>> out;
  for (auto t : Triples(l)) out.emplace_back(t[0], t[1]);
  return out;
}
}  // namespace

TEST(SarnetKernPairs, FileCases) {
  TempDir dir;
  Write(dir / "classes.fea", "@UC = [A V T];\n@LC = [o period];\n");
  // The announced count of 3 is not binding: the cases use this head with anything from one to
  // three KPX lines.
  const std::string head = "StartFontMetrics\nStartKernData\nStartKernPairs 3\n";
  const std::string tail = "EndKernPairs\nEndKernData\n";
  struct Case {
    const char* what;
    std::string text;
    int status;
    std::vector<std::pair<int, int>> pairs;
    int substitutions, warnings;
  };
  // A class stands for its first member in the pair list, so @UC @LC gives A o, which is (1, 4),
  // plus one substitution record. Repeated pairs stay in the list and warn once for each earlier
  // match: three equal lines give 1 + 2 = 3 warnings. Numbers are decimal or hexadecimal after x
  // or X. A number followed by a name, like an unknown name, adds no pair and no warning, while an
  // undefined class does warn.
  const Case cases[] = {
      {"names with and without value", head + "KPX A V -80\nKPX T o\n" + tail, 0, {{1, 2}, {3, 4}}, 0, 0},
      {"numbers and x41", head + "KPX 65 86 0\nKPX x54 X6F\nKPX 65 V\n" + tail, 0, {{1, 2}, {3, 4}}, 0, 0},
      {"class pair", head + "KPX @UC @LC 0\n" + tail, 0, {{1, 4}}, 1, 0},
      {"class and name", head + "KPX A @LC 0\nKPX @UC o\n" + tail, 0, {{1, 4}, {1, 4}}, 2, 1},
      {"duplicates", head + "KPX A V\nKPX A V\nKPX A V\n" + tail, 0, {{1, 2}, {1, 2}, {1, 2}}, 0, 3},
      {"undefined class", head + "KPX @XX V\n" + tail, 0, {}, 0, 1},
      {"rows in order", head + "KPX T o\nKPX A V\nKPX T A\n" + tail, 0, {{3, 4}, {3, 1}, {1, 2}}, 0, 0},
      {"unknown names", head + "KPX A Zeta\nKPX Q V\n" + tail, 0, {}, 0, 0},
      {"KPX before StartKernPairs", "StartKernData\nKPX A V\nStartKernPairs\n" + tail, 4065, {}, 0, 0},
      {"no EndKernData", head + "KPX A V\nEndKernPairs\n", 4065, {}, 0, 0},
      {"single token", head + "KPX A\n" + tail, 4065, {}, 0, 0},
      {"pairs twice opened", head + "StartKernPairs\n" + tail, 4065, {}, 0, 0},
      {"empty", "", 4015, {}, 0, 0},
  };
  sarnet::message_proc = Messages;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    messages.clear();
    Write(dir / "p.krn", c.text);
    PairContext p;
    KernPairList* l = nullptr;
    // The substitution records are global, so they are cleared before the read whose count is
    // checked below.
    kern_subst_reset();
    ASSERT_EQ(p.Read(dir / "p.krn", (dir / "classes.fea").c_str(), &l), c.status);
    EXPECT_EQ(l == nullptr, c.status != 0);
    EXPECT_EQ(PairsOf(l), c.pairs);
    EXPECT_EQ(sarnet::class_substitution.count, c.substitutions);
    EXPECT_EQ(static_cast<int>(messages.size()), c.warnings);
    // Reading a pair also marks both of its glyphs as needed in the context.
    for (auto [a, b] : c.pairs) EXPECT_TRUE(p.needed[a] && p.needed[b]);
    // Even "KPX A V -80" arrives with 0: the reader takes over which pairs exist and ignores the
    // values in the file.
    for (int r = 0; l && r < l->rows; ++r)
      for (int k = 0; k < l->right_count[r]; ++k) EXPECT_EQ(l->values[r][k], 0);
    kern_pairs_free(l);
    kern_subst_free();
  }
  // The class pair's record and the duplicate warning's text.
  messages.clear();
  // The class line covers all combinations of its members, so the plain pair A o after it is
  // reported as defined twice. The record keeps the class name together with the member that
  // stands for it.
  Write(dir / "p.krn", head + "KPX @UC @LC 0\nKPX A o\n" + tail);
  PairContext p;
  KernPairList* l = nullptr;
  ASSERT_EQ(p.Read(dir / "p.krn", (dir / "classes.fea").c_str(), &l), 0);
  ASSERT_EQ(sarnet::class_substitution.count, 1);
  EXPECT_STREQ(sarnet::class_substitution.first[0], "@UC");
  EXPECT_STREQ(sarnet::class_substitution.second_member[0], "o");
  EXPECT_EQ(messages, std::vector<std::string>{"Warning: multiple defined kern pair: A o"});
  kern_pairs_free(l);
  kern_subst_free();
  EXPECT_EQ(p.Read(dir / "missing.krn", nullptr, &l), 4015);
  EXPECT_EQ(l, nullptr);
  // Without a kern file the call succeeds with an empty list, unlike a path that does not exist,
  // which is status 4015 and leaves the pointer null.
  ASSERT_EQ(krn_read(&p.c, p.unicode.data(), p.names.data(), p.list, nullptr, nullptr, &l), 0);
  EXPECT_EQ(l->rows, 0);
  kern_pairs_free(l);
  kern_subst_free();
  sarnet::message_proc = nullptr;
}

TEST(SarnetKernPairs, FullTablesDropRecords) {
  TempDir dir;
  // 30000 class pairs: 29998 substitution records, two refused with their message. Two
  // classes of 320 members: 102400 check entries, of which 99998 are kept. The members
  // are no glyphs of the layout, so no row fills up.
  std::string classes = "@A = [Zeta];\n@B = [";
  for (int i = 0; i < 320; ++i) classes += " m" + std::to_string(i);
  classes += "];\n@C = [";
  for (int i = 0; i < 320; ++i) classes += " n" + std::to_string(i);
  classes += "];\n";
  Write(dir / "classes.fea", classes);
  // One record with 320 * 320 = 102400 member pairs comes first and fills the check list by
  // itself. The 29999 lines after it bring the class pairs to 30000, two more than there are
  // substitution records.
  std::string text = "StartKernData\nStartKernPairs\nKPX @B @C\n";
  for (int i = 0; i < 29999; ++i) text += "KPX @A V\n";
  text += "EndKernPairs\nEndKernData\n";
  Write(dir / "p.krn", text);
  messages.clear();
  sarnet::message_proc = Messages;
  PairContext p;
  KernPairList* l = nullptr;
  ASSERT_EQ(p.Read(dir / "p.krn", (dir / "classes.fea").c_str(), &l), 0);
  EXPECT_EQ(sarnet::class_substitution.count, kSubstitutionRecords);
  long too_many = 0, no_room = 0, duplicates = 0;
  for (const auto& m : messages) {
    too_many += m == "ERROR: Too many substitutions (class definitions) !!!";
    no_room += m == "Warning: not enough memory for double check !!!";
    duplicates += m.rfind("Warning: multiple defined kern pair:", 0) == 0;
  }
  EXPECT_EQ(too_many, 2);
  // 102400 + 29999 = 132399 entries are offered and 99998 are kept, so 32401 are refused with one
  // message apiece. A full list does not stop the read, which still returns 0.
  EXPECT_EQ(no_room, 102400 + 29999 - kCheckEntries);
  EXPECT_EQ(duplicates, 0);  // the A V entries did not fit the check list
  kern_pairs_free(l);
  kern_subst_free();
  sarnet::message_proc = nullptr;
}

TEST(SarnetKerning, SizeTrack) {
  struct Case {
    std::int32_t percent, point, reference, cap;
    int kana;
    std::int32_t tracking, weight;
  };
  const std::int32_t pt = 65536;
  // Sizes, percentages and weights are 16.16 fixed point, so a weight of 32768 is one half. Half
  // the reference size gives 167, and a quarter gives the same, so the size effect is capped
  // there. At 200 percent, 6 points behave like 12 at 100 percent. Kana mode halves the 167 to 83
  // and sets the weight to 0.
  const Case cases[] = {
      {65536, 12 * pt, 12 * pt, 7000, 0, 0, 32768},     {65536, 6 * pt, 12 * pt, 7000, 0, 167, 29491},
      {65536, 3 * pt, 12 * pt, 7000, 0, 167, 29491},    {65536, 72 * pt, 12 * pt, 7000, 0, -111, 36044},
      {65536, 9 * pt, 12 * pt, 7000, 0, 83, 31130},     {65536, 6 * pt, 12 * pt, 7000, 1, 83, 0},
      {131072, 6 * pt, 12 * pt, 7000, 0, 0, 32768},     {32768, 12 * pt, 12 * pt, 7000, 0, 223, 30584},
      {1000, 12 * pt, 12 * pt, 7000, 0, 1590, 29664},
  };
  for (const Case& c : cases) {
    std::int32_t w = -1;
    EXPECT_EQ(size_track(c.percent, c.point, c.reference, c.cap, c.kana, &w), c.tracking)
        << c.percent << " " << c.point / pt << " " << c.kana;
    EXPECT_EQ(w, c.weight) << c.percent << " " << c.point / pt;
  }
}

TEST(SarnetKerning, ScaleAndLimit) {
  struct Scale {
    float factor;
    std::vector<std::array<int, 3>> in, out;
  };
  // Negative values are multiplied by the factor and positive ones divided by it, rounding halves
  // away from zero. With 2.0, -7 becomes -14 and 9 becomes 4.5, so 5; with 0.5, -7 becomes -3.5,
  // so -4, and 9 becomes 18.
  const Scale scales[] = {{1.0f, {{1, 2, -7}, {1, 3, 0}, {2, 1, 9}}, {{1, 2, -7}, {1, 3, 0}, {2, 1, 9}}},
                          {2.0f, {{1, 2, -7}, {1, 3, 0}, {2, 1, 9}}, {{1, 2, -14}, {1, 3, 0}, {2, 1, 5}}},
                          {0.5f, {{1, 2, -7}, {2, 1, 9}}, {{1, 2, -4}, {2, 1, 18}}}};
  for (const Scale& s : scales) {
    KernPairList* l = Pairs(s.in);
    kern_scale_values(l, s.factor);
    EXPECT_EQ(Triples(l), s.out) << s.factor;
    kern_pairs_free(l);
  }
  struct Limit {
    int limit;
    std::vector<std::array<int, 3>> in, out;
  };
  // Pairs are kept by magnitude, and equal magnitudes stay or go together. With limit 2 the order
  // is 9, 7, 7, 3, 1: the two 7s would make three pairs, so only the 9 remains; with limit 3 all
  // three fit. Zero values are dropped even if there is room.
  const Limit limits[] = {
      {10, {{1, 2, -7}, {1, 3, 0}, {2, 1, 9}}, {{1, 2, -7}, {2, 1, 9}}},
      {2, {{1, 2, -7}, {1, 3, 3}, {2, 1, 9}, {2, 3, -7}, {3, 1, 1}}, {{2, 1, 9}}},
      {3, {{1, 2, -7}, {1, 3, 3}, {2, 1, 9}, {2, 3, -7}, {3, 1, 1}}, {{1, 2, -7}, {2, 1, 9}, {2, 3, -7}}},
      {1, {{1, 2, 0}, {3, 1, 0}}, {}},
  };
  for (const Limit& c : limits) {
    // The list passed in is given up to the call. Only the returned pointer is used and freed from
    // here on.
    KernPairList* l = kern_limit_pairs(Pairs(c.in), c.limit);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(Triples(l), c.out) << c.limit;
    kern_pairs_free(l);
  }
  // 3000 pairs of values 1..3000 with limit 1000: exactly the 1000 largest stay.
  std::vector<std::array<int, 3>> many;
  // Spreads magnitudes 1 to 3000 over 50 rows of 60 with alternating signs, so the limit has to
  // compare magnitudes across rows and not signed values.
  for (int i = 0; i < 3000; ++i) many.push_back({i / 60 + 1, i % 60 + 1, (i % 2 ? -1 : 1) * (i + 1)});
  KernPairList* l = kern_limit_pairs(Pairs(many, 61), 1000);
  EXPECT_EQ(kern_pair_total(l), 1000);
  for (auto t : Triples(l)) EXPECT_GT(std::abs(t[2]), 2000);
  kern_pairs_free(l);
}

TEST(SarnetKerning, GapEnergy) {
  std::int32_t* table = nullptr;
  ASSERT_EQ(sqrt_table_init(&table, kSqrtEntries), 0);
  // Entry i holds the root of 10 * i, here 31.62 * 65536. The table therefore covers large
  // distances at a resolution of ten units.
  EXPECT_EQ(table[100], 2072430);  // the root of 1000 in 16.16
  struct Case {
    std::int32_t a, b;
    int first, last;
    std::int32_t energy;
  };
  // The energy comes from the root of the summed distances: 500 + 500 = 1000 has the root 31.6,
  // and its whole part squared is 961. The sign of the sum is kept. Both ends of the level range
  // count, and its length does not change the result for constant profiles, so it is an average
  // and not a total; an empty range (5 to 4) gives 0.
  const Case cases[] = {{0, 0, 0, 99, 0},       {500, 500, 0, 99, 961},       {-500, -500, 10, 20, -961},
                        {20000, 20000, 0, 9, 40000}, {-30000, -30000, 0, 0, -59536}, {500, 500, 5, 4, 0},
                        {40000, 40000, 3, 3, 79524}};
  for (const Case& c : cases) {
    std::vector<std::int32_t> p(100, c.a), q(100, c.b);
    EXPECT_EQ(profile_gap_energy(table, p.data(), q.data(), c.first, c.last), c.energy) << c.a << " " << c.last;
  }
  sqrt_table_free(&table);
  EXPECT_EQ(table, nullptr);
}

TEST(SarnetKerning, PairValueCore) {
  std::int32_t* table = nullptr;
  ASSERT_EQ(sqrt_table_init(&table, kSqrtEntries), 0);
  KernMetrics m{};
  m.units_per_em = 1000, m.baseline = 20, m.x_height = 70, m.cap = 90, m.low = 25;
  m.x_third = 36, m.x_two_thirds = 53, m.cap_third = 43, m.cap_two_thirds = 66;
  KernZones z{};
  z.lower_gap = 2000, z.capital_gap = 3000, z.quarter_space = 1000, z.capital_bearing = 300, z.lower_bearing = 200;
  std::vector<std::int32_t> P(100, 500), Q(100, 500);
  const std::int16_t capital[4] = {1, 0, 0, 0}, lower[4] = {0, 1, 0, 0}, symbol[4] = {0, 0, 1, 1}, none[4] = {0, 0, 0, 0};
  struct Case {
    const char* what;
    const std::int16_t *left, *right;
    std::int32_t weight, expected;
  };
  // energy of 500 + 500 at every level: 961.
  const Case cases[] = {{"capitals", capital, capital, 0, 3000 - 961},
                        {"lower case", lower, lower, 0, 2000 - 961},
                        {"mixed", capital, lower, 0, 2500 - 961},
                        {"symbols", symbol, symbol, 0, 2000 - 961 + 1000},
                        {"blend", capital, capital, 32768, 400 / 2 + (3000 - 961) / 2 + 150 + 150}};
  for (const Case& c : cases) {
    z.weight = c.weight;
    EXPECT_EQ(pair_value_core(20, 90, 20, 90, 400, P.data(), Q.data(), &m, c.left, c.right, &z, table), c.expected)
        << c.what;
  }
  // Without a profile a pair is 0.
  KernContext ctx{};
  GlyphProfile* profiles[2] = {nullptr, nullptr};
  ctx.profiles = profiles, ctx.slots = 2;
  // Neither a slot without a profile nor an index below the first slot is an error; the pair just
  // gets no kerning.
  EXPECT_EQ(pair_value(&ctx, 0, 1), 0);
  EXPECT_EQ(pair_value(&ctx, -1, 1), 0);
  (void)none;
  sqrt_table_free(&table);
}

TEST(SarnetKerning, RunStatusesBeforeTheFont) {
  TempDir dir;
  KernPairList* l = nullptr;
  std::int32_t t = 0;
  int top = 0;
  // A missing layout: 4010 before the source is opened; a layout without a needed column.
  EXPECT_EQ(kern_run((dir / "missing.cha").c_str(), nullptr, nullptr, (dir / "missing.ttf").c_str(), 12 << 16, 12 << 16,
                     &l, &t, &top, nullptr, 0, 65536, 0, nullptr),
            4010);
  Write(dir / "bad.cha", "no table here\n");
  EXPECT_EQ(kern_run((dir / "bad.cha").c_str(), nullptr, nullptr, (dir / "missing.ttf").c_str(), 12 << 16, 12 << 16, &l,
                     &t, &top, nullptr, 0, 65536, 0, nullptr),
            4060);
  Write(dir / "ok.cha", "Version 002.000;;\nStarttable;;\nKorrinNum;UNINum\n1;x41\nEndtable;;\n");
  EXPECT_EQ(kern_run((dir / "ok.cha").c_str(), nullptr, nullptr, (dir / "missing.ttf").c_str(), 12 << 16, 12 << 16, &l,
                     &t, &top, nullptr, 0, 65536, 0, nullptr),
            1);
  EXPECT_EQ(l, nullptr);
}

TEST(SarnetKerning, ClassifyAndReferences) {
  struct Case {
    int unicode;
    int capital, lower, symbol;
  };
  // The flags are not exclusive: "(" is both capital and symbol. Digits count as capitals. The
  // multiplication sign 0xD7 is a symbol although it lies among the accented letters, and 0xD8
  // right after it is a capital again. The full stop has none of the three flags.
  const Case cases[] = {{0x41, 1, 0, 0}, {0x61, 0, 1, 0}, {0x2B, 0, 0, 1}, {0x28, 1, 0, 1}, {0x30, 1, 0, 0},
                        {0x00DF, 0, 1, 0}, {0x00D7, 0, 0, 1}, {0x00D8, 1, 0, 0}, {0x2E, 0, 0, 0}, {0x306E, 0, 0, 0}};
  for (const Case& c : cases) {
    std::int16_t cap[1] = {0}, low[1] = {0}, sym[1] = {0};
    unsigned char l[1] = {0}, r[1] = {0};
    classify_char(0, c.unicode, cap, low, sym, l, r);
    EXPECT_EQ(cap[0], c.capital) << std::hex << c.unicode;
    EXPECT_EQ(low[0], c.lower) << std::hex << c.unicode;
    EXPECT_EQ(sym[0], c.symbol) << std::hex << c.unicode;
  }
  // Reference roles; a later glyph of a role replaces an earlier one; kana mode knows U+306E only.
  std::int16_t cap[8] = {}, low[8] = {}, sym[8] = {};
  unsigned char l[8] = {}, r[8] = {};
  KernRefGlyphs* refs = kern_refs_new();
  const int unicode[8] = {0x4F, 0x6F, 0x49, 0x54, 0x70, 0xA0, 0x4F, 0x41};
  for (int g = 0; g < 8; ++g) {
    // Classification has to come first, because it fills the l and r entries of the glyph from
    // which kern_ref_glyph then derives the role.
    classify_char(g, unicode[g], cap, low, sym, l, r);
    kern_ref_glyph(refs, g, l, r);
  }
  // Glyphs 0 and 6 are both "O", and the later one holds the role. The no-break space 0xA0 at
  // glyph 5 serves as the space.
  EXPECT_EQ(refs->round_capital, 6);
  EXPECT_EQ(refs->round_lower, 1);
  EXPECT_EQ(refs->stem, 2);
  EXPECT_EQ(refs->flat_top, 3);
  EXPECT_EQ(refs->descender, 4);
  EXPECT_EQ(refs->space, 5);
  std::free(refs);
  refs = kern_refs_new();
  std::int16_t kcap[2] = {}, klow[2] = {}, ksym[2] = {};
  unsigned char kl[2] = {}, kr[2] = {};
  classify_char_kana(0, 0x4F, kcap, klow, ksym, kl, kr);
  classify_char_kana(1, 0x306E, kcap, klow, ksym, kl, kr);
  kern_ref_glyph(refs, 0, kl, kr);
  kern_ref_glyph(refs, 1, kl, kr);
  EXPECT_EQ(kcap[0], 0);
  EXPECT_EQ(kcap[1], 1);
  EXPECT_EQ(refs->round_capital, 1);
  std::free(refs);
  NameList* names = name_list_new(2);
  name_list_add(names, 101, "A");
  name_list_add(names, 102, "A");
  // With two entries of the same name the first one added is returned. A name that is not found
  // and a null list both give -1.
  EXPECT_EQ(name_list_number(names, "A"), 101);
  EXPECT_EQ(name_list_number(names, "B"), -1);
  EXPECT_EQ(name_list_number(nullptr, "A"), -1);
  name_list_free(names);
}

TEST(SarnetKerning, GlyphProfileFromRuns) {
  // A glyph of 1000 units per em, ink from y 0 to 300 (levels 20 to 50 with a descender of
  // 200) between pixel columns 11 and 61 of the 1000-pixel request.
  GlyphRequest request;
  request.x_size = 1000, request.y_size = 100;
  KernRefGlyphs refs;
  std::int16_t capital[1] = {0}, lower[1] = {0}, symbol[1] = {0};
  GlyphProfile* profiles[1] = {nullptr};
  KernContext c{};
  c.request = &request, c.refs = &refs, c.capital = capital, c.lower = lower, c.symbol = symbol;
  // With 1000 units per em on 100 levels, a level is 10 units high. Adding the descender of 200
  // puts y 0 at level 20 and y 300 at level 50.
  c.profiles = profiles, c.slots = 1, c.descender = 200, c.units_per_em = 1000;
  KernMetrics& m = c.metrics;
  // Both divisors are 16.16: 6553 is about 0.1, which makes 10 profile units out of one font unit,
  // and 655360 is 10.0, the font units in a level.
  m.units_per_em = 1000, m.profile_units = 10000, m.levels = 100, m.unit_divisor = 6553, m.level_divisor = 655360;
  m.baseline = 20, m.x_height = 70, m.cap = 90, m.low = 25;
  // Thirds of the distance above the baseline at level 20, cut to whole levels: the x-height of 70
  // gives 36 and 53, the cap height of 90 gives 43 and 66.
  m.x_third = 36, m.x_two_thirds = 53, m.cap_third = 43, m.cap_two_thirds = 66;
  c.zones.slope_normal = 58982, c.zones.slope_steep = 327680;
  // The same glyph is profiled without and with smoothing into the same slot, so the second round
  // also covers a slot that already holds a profile.
  for (int smooth = 0; smooth < 2; ++smooth) {
    SCOPED_TRACE(smooth);
    const int rows = 31;
    std::vector<std::int16_t> runs;
    std::vector<std::int32_t> offsets;
    for (int r = 0; r < rows; ++r) {
      // Taken before the row's values are added, so it is the index where the row starts. Row 0 is
      // the top one, level 50.
      offsets.push_back(static_cast<std::int32_t>(runs.size()));
      // The top row (level 50) is wider on the right.
      runs.insert(runs.end(), {11, static_cast<std::int16_t>(r == 0 ? 71 : 61), 32000});
    }
    // One offset more than there are rows marks the end of the last row; with 31 rows of 3 values
    // it is 93.
    offsets.push_back(static_cast<std::int32_t>(runs.size()));
    runs.push_back(32323);
    GlyphImage im;
    im.advance = 600, im.fu[1] = 10, im.fu[3] = 90, im.fu[4] = 0, im.fu[5] = 500, im.fu[6] = 0, im.fu[7] = 300;
    im.runs = runs.data(), im.row_offsets = offsets.data(), im.row_count = rows;
    im.value_count = static_cast<std::int32_t>(runs.size());
    ASSERT_EQ(glyph_profile(0, smooth, &c, &im), 0);
    const GlyphProfile& p = *profiles[0];
    EXPECT_EQ(p.lowest, 20);
    EXPECT_EQ(p.highest, 50);
    EXPECT_EQ(p.left_edge, -10);
    EXPECT_EQ(p.right_edge, 5010);
    // Bearings are in profile units, ten times the font units: 10 becomes 100 and 90 becomes 900.
    EXPECT_EQ(p.lsb, 100);
    EXPECT_EQ(p.rsb, 900);
    // Right distances are measured inward from the full width of 5010 + 10 = 5020. The wide top
    // row leaves 4320. When smoothing, that narrow value limits the levels below it by 20 more a
    // level, so 49 gets 4340 and the plain 4420 is reached at level 45.
    for (int l = 20; l <= 50; ++l) {
      EXPECT_EQ(p.left[l], 90) << l;
      // Smoothed, the right distances below the wide top row narrow by one step a level.
      EXPECT_EQ(p.right[l], l == 50 ? 5020 - 700 : smooth ? std::min(4420, 4320 + 20 * (50 - l)) : 5020 - 600) << l;
    }
    if (!smooth) {
      // Levels without ink keep the full width of 5020 when nothing is smoothed.
      for (int l : {0, 19, 51, 99}) EXPECT_EQ(p.left[l], 5020) << l;
    } else {
      // Ink only below two thirds of the x-height: factor 0.2, 20 profile units a level
      // above the ink; below it the steep factor near the baseline.
      for (int l = 51; l < 100; ++l) EXPECT_EQ(p.left[l], p.left[l - 1] + 20) << l;
      EXPECT_EQ(p.right[51], p.right[50] + 20);
      for (int l = 19; l >= 0; --l) EXPECT_EQ(p.left[l], p.left[l + 1] + 20) << l;
    }
  }
  std::free(profiles[0]);
}
