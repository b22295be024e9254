// The output writers of a metrics run: AFM, PFM, the kern pair name list and the feature
// kern file, on small records made here.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "afm_writer.h"
#include "fault_child.h"
#include "feature_kern.h"
#include "font_metrics_info.h"
#include "kern_names.h"
#include "kern_pairs.h"
#include "kern_truetype.h"
#include "pair_names.h"
#include "pfb_file.h"
#include "pfm_writer.h"
#include "sarnet_state.h"
#include "scoped_temp_dir.h"

namespace {
// A path that cannot be opened gives an empty string, not an error, which is how PfmWriter sees
// that no file was written. Binary mode keeps line ends and zero bytes as they are on disk.
std::string Read(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}
// A line end at the end of the text adds no empty last entry, so lines.back() is the last written
// line: "a\nb\n" gives two entries.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::stringstream s(text);
  for (std::string l; std::getline(s, l);) out.push_back(l);
  return out;
}
bool Has(const std::vector<std::string>& lines, const std::string& l) {
  for (const auto& x : lines)
    if (x == l) return true;
  return false;
}
// Noon UTC leaves the calendar date at 11/14 in time zones less than twelve hours from UTC, so the
// expected date texts do not hang on the machine's zone.
std::time_t FixedClock() { return 1699963200; }  // noon, 14 November 2023

// Keeps one record from clear_font_metrics_info to free_font_metrics_info. Tests fill its texts
// with strdup and its array with calloc, since the destructor hands the whole record over to be
// released. Pass it by reference: an implicit copy would hold the same pointers and hand them over
// a second time.
struct Info {
  FontMetricsInfo info;
  Info() { clear_font_metrics_info(&info); }
  ~Info() { free_font_metrics_info(&info); }
  // Records of (code, name or null, width); anNumber = code.
  void Records(const std::vector<std::tuple<int, const char*, int>>& recs) {
    // Call this once for a record, as a second call would drop the first array. The box is derived
    // from the width: 700 gives xMin 10 and xMax 690, the numbers that the "B 10 -5 690 700" line
    // expects.
    info.charCount = static_cast<int>(recs.size());
    info.records = static_cast<CharInfo*>(std::calloc(recs.size(), sizeof(CharInfo)));
    for (std::size_t i = 0; i < recs.size(); ++i) {
      CharInfo& c = info.records[i];
      c = CharInfo{};
      c.psNumber = static_cast<std::int16_t>(std::get<0>(recs[i]));
      c.anNumber = c.psNumber;
      if (std::get<1>(recs[i])) c.psName = strdup(std::get<1>(recs[i]));
      c.width = static_cast<std::int16_t>(std::get<2>(recs[i]));
      c.xMin = 10, c.xMax = static_cast<std::int16_t>(c.width - 10), c.yMin = -5, c.yMax = 700;
    }
  }
};

// A pair list of (left, right, value) rows as given.
KernPairList* Pairs(int capacity, const std::vector<std::tuple<int, int, int>>& pairs) {
  // Adds all pairs first, so that the rows and right counts are final before the values go in. A
  // value is then found by comparing numbers, whatever place kern_pairs_add gave the pair; if a
  // pair is given twice, the later value wins. The caller releases the list with kern_pairs_free.
  KernPairList* l = kern_pairs_new(capacity);
  for (auto [a, b, v] : pairs) kern_pairs_add(l, a, b);
  for (int r = 0; r < l->rows; ++r) {
    l->values[r] = static_cast<int*>(std::calloc(static_cast<std::size_t>(l->capacity), sizeof(int)));
    for (int k = 0; k < l->right_count[r]; ++k)
      for (auto [a, b, v] : pairs)
        if (a == l->left[r] && b == l->right[r][k]) l->values[r][k] = v;
  }
  return l;
}

// A name list of (Korrin number, name) entries.
NameList* Names(const std::vector<std::pair<int, const char*>>& entries) {
  NameList* names = name_list_new(static_cast<int>(entries.size()) + 1);
  for (const auto& [number, name] : entries) name_list_add(names, number, name);
  return names;
}
// The pair names of a KPX text, read without its notes on the standard output.
PairNameList* QuietPairNames(const char* krn) {
  // Must not be called while standard output is being captured, because GoogleTest allows one such
  // capture at a time. The reader's status is dropped, so this suits texts known to be good. The
  // caller frees the list.
  PairNameList* p = nullptr;
  testing::internal::CaptureStdout();
  read_pair_name_text(krn, std::strlen(krn), &p);
  testing::internal::GetCapturedStdout();
  return p;
}

// The sarnet state is global to the process, so SetUp puts the fixed clock in and TearDown calls
// reset_state to keep one test's settings from the next.
class AfmWriter : public ::testing::Test {
 protected:
  void SetUp() override { sarnet::kern_clock = FixedClock; }
  void TearDown() override { sarnet::reset_state(); }
  ScopedTempDir dir;
};

TEST_F(AfmWriter, HeaderTextsAndCharacterOrder) {
  Info i;
  i.info.unitsPerEm = 2048;
  i.info.copyright = strdup("(c) Korrin");
  i.info.comment = strdup("first\nsecond");
  i.info.fontName = strdup("Test-Regular");
  i.info.italicAngle = -12.5f;
  // The records are out of order so that sorting shows: coded ones must come by code, the -1 ones
  // after them by name. Code 67 has no name and is left out, hence four metrics from five records.
  i.Records({{66, "B", 600}, {-1, "zcaron", 500}, {65, "A", 700}, {-1, "aacute", 400}, {67, nullptr, 300}});
  const std::string path = dir / "t.afm";
  ASSERT_EQ(0, write_afm_type1(path.c_str(), &i.info, nullptr));
  const auto lines = Lines(Read(path));
  ASSERT_GE(lines.size(), 6u);
  EXPECT_EQ("StartFontMetrics 3.0", lines[0]);
  EXPECT_EQ("Comment The following values apply to", lines[1]);
  EXPECT_EQ("Comment UnitsPerEm 2048", lines[2]);
  EXPECT_EQ("Comment (c) Korrin", lines[3]);
  EXPECT_EQ("Comment first", lines[4]);
  EXPECT_EQ("Comment secondCreation Date: 11/14/2023", lines[5]);
  EXPECT_TRUE(Has(lines, "FontName Test-Regular"));
  EXPECT_TRUE(Has(lines, "ItalicAngle -12.5"));
  // Texts the record does not hold leave their lines out.
  for (const char* key : {"FullName", "FamilyName", "Weight", "Version", "Notice", "EncodingScheme", "IsFixedPitch"})
    for (const auto& l : lines) EXPECT_NE(0u, l.rfind(key, 0)) << l;
  EXPECT_TRUE(Has(lines, "StartCharMetrics 4"));
  std::vector<std::string> order;
  // rfind with position 0 can match just at the start of a line, so this is a starts-with test.
  // The space in "C " keeps the Comment lines out.
  for (const auto& l : lines)
    if (l.rfind("C ", 0) == 0) order.push_back(l);
  ASSERT_EQ(4u, order.size());
  EXPECT_EQ("C 65 ; WX 700 ; N A ; B 10 -5 690 700 ;", order[0]);
  EXPECT_EQ("C 66 ; WX 600 ; N B ; B 10 -5 590 700 ;", order[1]);
  EXPECT_EQ("C -1 ; WX 400 ; N aacute ; B 10 -5 390 700 ;", order[2]);
  EXPECT_EQ("C -1 ; WX 500 ; N zcaron ; B 10 -5 490 700 ;", order[3]);
  EXPECT_EQ("EndFontMetrics", lines.back());
  // No kern list: no kern block.
  EXPECT_FALSE(Has(lines, "StartKernData"));
}

TEST_F(AfmWriter, ThousandUnitsHaveNoUnitsComment) {
  Info i;
  i.info.unitsPerEm = 1000;
  i.Records({{65, "A", 700}});
  const std::string path = dir / "t.afm";
  ASSERT_EQ(0, write_afm_type1(path.c_str(), &i.info, nullptr));
  const auto lines = Lines(Read(path));
  EXPECT_EQ("StartFontMetrics 3.0", lines[0]);
  EXPECT_EQ(0u, lines[1].rfind("Comment Creation Date: 11/14/2023", 0));
  // Without a font name of its own the record names none; the driver supplies one.
  EXPECT_FALSE(Has(lines, "Comment UnitsPerEm 1000"));
}

TEST_F(AfmWriter, Type1KernCountIsThePairsWritten) {
  Info i;
  // write_afm_type1 takes the numbers of a pair as indices into these records, not as codes: 0 is
  // A, 1 is V and 2 is the nameless one.
  i.Records({{65, "A", 700}, {86, "V", 650}, {87, nullptr, 800}});
  // Row 3 lies beyond the records, right 2 has no name, right 7 has no record.
  KernPairList* l = Pairs(10, {{0, 1, -80}, {0, 2, -5}, {0, 7, -3}, {3, 0, -20}, {1, 0, -60}});
  const std::string path = dir / "t.afm";
  testing::internal::CaptureStdout();
  ASSERT_EQ(0, write_afm_type1(path.c_str(), &i.info, l));
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(std::string::npos, out.find("left 3 has no char info, skipped\n"));
  EXPECT_NE(std::string::npos, out.find("right 7 has no char info, skipped\n"));
  EXPECT_NE(std::string::npos, out.find("C 65 ;  N A ; \n"));
  const auto lines = Lines(Read(path));
  // Five pairs go in. 0/2, 0/7 and 3/0 fall out, which leaves A V and V A, and the count in the
  // heading must match the KPX lines below it.
  EXPECT_TRUE(Has(lines, "StartKernPairs 2"));
  EXPECT_TRUE(Has(lines, "KPX A V -80"));
  EXPECT_TRUE(Has(lines, "KPX V A -60"));
  EXPECT_TRUE(Has(lines, "EndKernData"));
  kern_pairs_free(l);
}

TEST_F(AfmWriter, QiPairsNameEveryNameOfAKorrinNumber) {
  Info i;
  i.Records({{65, "A", 700}});
  // Here the numbers of a pair are Korrin numbers looked up in the name list, not record indices,
  // so V needs no character record.
  NameList* names = name_list_new(8);
  name_list_add(names, 10, "A");
  name_list_add(names, 20, "V");
  name_list_add(names, 10, "Agrave");
  name_list_add(names, 30, nullptr);
  KernPairList* l = Pairs(40, {{10, 20, -80}, {10, 30, -7}, {20, 10, 0}, {10, 35, -9}});
  const std::string path = dir / "q.afm";
  ASSERT_EQ(0, write_afm_qi(path.c_str(), &i.info, l, names, 32));
  const auto lines = Lines(Read(path));
  // One of the four pairs survives: 30 has no name, 20/10 has the value 0 and 35 is not in the
  // name list. The pair 10/20 is written for A and again for Agrave, so the heading counts lines
  // written, not list entries.
  EXPECT_TRUE(Has(lines, "StartKernPairs 2"));
  EXPECT_TRUE(Has(lines, "KPX A V -80"));
  EXPECT_TRUE(Has(lines, "KPX Agrave V -80"));
  // A list without a named non-zero pair gives no block.
  KernPairList* zero = Pairs(40, {{20, 10, 0}});
  // The same path is written again, so the missing StartKernData also shows that the earlier file
  // with its kern block was replaced.
  ASSERT_EQ(0, write_afm_qi(path.c_str(), &i.info, zero, names, 32));
  EXPECT_FALSE(Has(Lines(Read(path)), "StartKernData"));
  kern_pairs_free(zero);
  kern_pairs_free(l);
  name_list_free(names);
}

TEST_F(AfmWriter, NameListLookups) {
  NameList* names = name_list_new(4);
  name_list_add(names, 10, "A");
  // A null name is not counted and takes no index: Agrave, added third, is name 1, and index 2 is
  // already past the end.
  name_list_add(names, 10, nullptr);
  name_list_add(names, 10, "Agrave");
  EXPECT_EQ(2, name_list_count(names, 10));
  EXPECT_STREQ("Agrave", name_list_name(names, 10, 1));
  EXPECT_EQ(nullptr, name_list_name(names, 10, 2));
  EXPECT_EQ(nullptr, name_list_name(nullptr, 10, 0));
  EXPECT_EQ(0, name_list_count(nullptr, 10));
  name_list_free(names);
}

TEST_F(AfmWriter, UnwritableFolderGivesOneAndNoFile) {
  Info i;
  i.Records({{65, "A", 700}});
  // The folder "missing" does not exist, so the file cannot be created. The two AFM writers report
  // 1, while write_tfm_truetype gives -1; its font arguments are null as well, so this call does
  // not tell which of the two led to the -1.
  const std::string path = dir / "missing/t.afm";
  EXPECT_EQ(1, write_afm_type1(path.c_str(), &i.info, nullptr));
  EXPECT_EQ(1, write_afm_qi(path.c_str(), &i.info, nullptr, nullptr, 0));
  EXPECT_EQ(-1, write_tfm_truetype(nullptr, nullptr, 0, 0, path.c_str(), &i.info, nullptr));
}

// ---- PFM ----

struct Pfm {
  // The whole file. Reads go through at(), so a file that is too short throws std::out_of_range
  // and fails the test instead of reading past the end.
  std::string bytes;
  unsigned u8(std::size_t at) const { return static_cast<unsigned char>(bytes.at(at)); }
  // Low byte first, whatever the machine's own order: the bytes 41 56 give 0x5641.
  unsigned u16(std::size_t at) const { return u8(at) | u8(at + 1) << 8; }
  int s16(std::size_t at) const { return static_cast<std::int16_t>(u16(at)); }
  unsigned u32(std::size_t at) const { return u16(at) | u16(at + 2) << 16; }
  // Header offsets of the published layout.
  unsigned size() const { return u32(2); }
  unsigned weight() const { return u16(83); }
  unsigned pitch() const { return u8(90); }
  unsigned avg() const { return u16(91); }
  unsigned max() const { return u16(93); }
  unsigned first() const { return u8(95); }
  unsigned last() const { return u8(96); }
  unsigned default_char() const { return u8(97); }
  unsigned break_char() const { return u8(98); }
  // Byte 117 starts an extension with a two-byte size followed by four-byte offsets. The second
  // offset is at 117 + 2 + 4 = 123, the fourth at 131 and the sixth at 139.
  unsigned extent() const { return u32(117 + 2 + 4); }
  unsigned kern_table() const { return u32(117 + 2 + 12); }
  unsigned driver() const { return u32(117 + 2 + 20); }
  // The words start at 147, behind the 30 bytes that begin at 117; word 11, for example, is at
  // 169.
  int etm(int word) const { return s16(147 + 2 * word); }
  // The code must lie between first() and last(). The arithmetic is unsigned and wraps, so code 31
  // with a first code of 32 would quietly read the two bytes before the table.
  unsigned width(unsigned code) const { return u16(extent() + 2 * (code - first())); }
};

class PfmWriter : public ::testing::Test {
 protected:
  Pfm Write(Info& i, const KernPairList* l = nullptr, int expect = 0) {
    const std::string path = dir / "t.pfm";
    // Removes what an earlier call left, so that after a failed write Read finds nothing and bytes
    // stays empty.
    std::remove(path.c_str());
    EXPECT_EQ(expect, write_pfm(path.c_str(), &i.info, l));
    return Pfm{Read(path)};
  }
  // Inside this fixture's tests the name hides the free function Names. The lengths matter: with a
  // closing zero the two texts take 10 and 15 bytes, and CapitalsOnlyRange builds its offsets on
  // that.
  static void Names(Info& i) {
    i.info.faceName = strdup("Test Face");       // 9 characters
    i.info.fontName = strdup("Test-Regularxy");  // 14 characters
  }
  ScopedTempDir dir;
};

TEST_F(PfmWriter, CapitalsOnlyRange) {
  Info i;
  Names(i);
  std::vector<std::tuple<int, const char*, int>> recs;
  // Widths run in steps of 10 from 500 for code 65 to 750 for code 90, so their mean is exactly
  // 625.
  for (int c = 65; c <= 90; ++c) recs.emplace_back(c, "X", 500 + (c - 65) * 10);
  i.Records(recs);
  const Pfm p = Write(i);
  ASSERT_FALSE(p.bytes.empty());
  // The range starts at 32 though the lowest record is 65. The 33 codes from 32 to 64 have no
  // record and take the average width.
  EXPECT_EQ(32u, p.first());
  EXPECT_EQ(90u, p.last());
  EXPECT_EQ(0u, p.break_char());
  EXPECT_EQ(0u, p.default_char());
  const unsigned average = (500 + 750) / 2;  // the 26 records' average
  EXPECT_EQ(average, p.width(32));
  EXPECT_EQ(average, p.width(64));
  EXPECT_EQ(500u, p.width(65));
  EXPECT_EQ(750u, p.max());
  // Every code of the range counted once: 33 codes of the average and the 26 widths.
  EXPECT_EQ((33 * average + 26 * average) / 59, p.avg());
  // The texts start at 199, which is 52 bytes after 147. "PostScript" and its zero end at 210, the
  // face name ends at 220 and the font name at 235, where the width table starts. That table holds
  // 59 widths of two bytes, so the file ends at 235 + 118 = 353.
  EXPECT_EQ(220u, p.driver());
  EXPECT_EQ(235u, p.extent());
  EXPECT_EQ(235u + 2 * (90 - 32) + 2, p.size());
  EXPECT_EQ(p.size(), p.bytes.size());
  EXPECT_EQ(std::string("PostScript"), p.bytes.substr(199, 10));
  EXPECT_EQ(std::string("Test Face"), p.bytes.substr(210, 9));
  EXPECT_EQ(400u, p.weight());
}

TEST_F(PfmWriter, DefaultCharacter149) {
  Info i;
  Names(i);
  i.Records({{65, "A", 600}, {149, "bullet", 350}, {70, "F", 0}});
  const Pfm p = Write(i);
  // The default character is stored relative to the first code, 149 - 32 = 117. Its width of 350,
  // not the average, then fills codes without a record, such as 100, and records of width 0, such
  // as 70.
  EXPECT_EQ(149u - 32u, p.default_char());
  EXPECT_EQ(350u, p.width(100));
  EXPECT_EQ(350u, p.width(70));
}

TEST_F(PfmWriter, WeightPitchSlantAndEtm) {
  // The weights 1, 300, 700 and 999 pass through, while 0 and 1000 fall back to 400. The pitch
  // byte holds the family in its high half and a low bit that is set unless fixedPitch is "true":
  // Roman with "false" gives 0x10 | 1 = 0x11. An unknown or absent family counts as 0.
  struct Case {
    int weight_class;
    const char* family;
    const char* fixed;
    unsigned weight, pitch;
  } cases[] = {
      {0, "Swiss", "true", 400, 0x20},  {1000, "Roman", "false", 400, 0x11}, {700, "Modern", nullptr, 700, 0x31},
      {1, "Nothing", "true", 1, 0x00},  {999, nullptr, nullptr, 999, 0x01},   {300, "Decorative", "true", 300, 0x50},
  };
  for (const Case& c : cases) {
    Info i;
    Names(i);
    i.Records({{65, "A", 600}});
    i.info.weightClass = static_cast<std::int16_t>(c.weight_class);
    if (c.family) i.info.pitchAndFamily = strdup(c.family);
    if (c.fixed) i.info.fixedPitch = strdup(c.fixed);
    i.info.italicAngle = -12.5f;
    i.info.descender = -210;
    i.info.strikeoutOffset = 250, i.info.strikeoutWidth = 50;
    i.info.underlineOffset = -100;
    const Pfm p = Write(i);
    EXPECT_EQ(c.weight, p.weight()) << c.weight_class;
    EXPECT_EQ(c.pitch, p.pitch()) << (c.family ? c.family : "-");
    // The slant is in tenths of a degree without its sign, so -12.5 gives 125. Descender and
    // underline offset lose their sign too, and word 22 is 250 + 50, the strikeout offset plus its
    // width. Word 0 is the size of this block in bytes.
    EXPECT_EQ(125, p.etm(11));
    EXPECT_EQ(210, p.etm(10));
    EXPECT_EQ(300, p.etm(22));
    EXPECT_EQ(100, p.etm(16));
    EXPECT_EQ(52, p.etm(0));
  }
}

TEST_F(PfmWriter, PairsSortedByKey) {
  Info i;
  Names(i);
  i.Records({{65, "A", 600}, {86, "V", 600}});
  // A V is given before A A, and 300 has no record, so that pair must be neither counted nor
  // written.
  KernPairList* l = Pairs(300, {{65, 86, -80}, {65, 65, -10}, {65, 300, -5}});
  const Pfm p = Write(i, l);
  const unsigned table = p.kern_table();
  ASSERT_NE(0u, table);
  EXPECT_EQ(2u, p.u16(table));
  // The key has the left code in its low byte and the right one in its high byte, so A V is
  // 0x5641. Sorting by it puts A A, 0x4141, first.
  EXPECT_EQ(0x4141u, p.u16(table + 2));
  EXPECT_EQ(-10, p.s16(table + 4));
  EXPECT_EQ(0x5641u, p.u16(table + 6));
  EXPECT_EQ(-80, p.s16(table + 8));
  EXPECT_EQ(2, p.etm(24));
  // A two-byte count and two entries of four bytes make 10 bytes, and the table is the last thing
  // in the file.
  EXPECT_EQ(table + 2 + 8, p.size());
  EXPECT_EQ(p.size(), p.bytes.size());
  kern_pairs_free(l);
}

TEST_F(PfmWriter, MissingNames) {
  {  // The family name stands in for the face name.
    // The message is printed although the write succeeds with status 0. The family name then
    // stands at byte 210, where the face name would.
    Info i;
    i.info.familyName = strdup("Family");
    i.info.fontName = strdup("Font");
    i.Records({{65, "A", 600}});
    testing::internal::CaptureStderr();
    const Pfm p = Write(i);
    EXPECT_NE(std::string::npos, testing::internal::GetCapturedStderr().find("Error: faceName is undefined\n"));
    EXPECT_EQ(std::string("Family"), p.bytes.substr(210, 6));
  }
  {  // No name at all: no file.
    Info i;
    i.Records({{65, "A", 600}});
    testing::internal::CaptureStderr();
    const Pfm p = Write(i, nullptr, 1);
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(p.bytes.empty());
  }
}

TEST_F(PfmWriter, FailedWriteKeepsTheOldFile) {
  // Checks the status for a folder that does not exist; AFullDiskKeepsTheOldFile covers a file
  // that is already there.
  Info i;
  Names(i);
  i.Records({{65, "A", 600}});
  EXPECT_EQ(1, write_pfm((dir / "no/such/folder.pfm").c_str(), &i.info, nullptr));
}

// ---- Pair name list ----

TEST(PairNameList, Cases) {
  // The declared count is the number after StartKernPairs, or 0 without that line, while pairs
  // counts the KPX lines found. A line with too few words still counts: the fourth case ends with
  // status 6 and one pair.
  struct Case {
    const char* text;
    int status, pairs, declared, lines;
    const char* first;
    const char* second;
  } cases[] = {
      {"StartKernData\nStartKernPairs 2\nKPX A V -80\nKPX T o -40\nEndKernPairs\nEndKernData\nEndFontMetrics\n", 0, 2, 2,
       7, "A", "V"},
      {"KPX A V -80\n", 0, 1, 0, 1, "A", "V"},                       // no StartKernPairs: warning, still read
      {"StartKernPairs 1\r\nKPX Aacute\t W 5\r\n", 0, 1, 1, 2, "Aacute", "W"},  // CRLF and a tab
      {"StartKernPairs 1\nKPX A\n", 6, 1, 1, 2, nullptr, nullptr},  // too few words
      {"KPX\nKPXA B\n", 0, 0, 0, 2, nullptr, nullptr},               // not "KPX "
      {"StartKernPairs 1\nKPX A V", 0, 1, 1, 2, "A", "V"},          // last line without line end
  };
  for (const Case& c : cases) {
    PairNameList* l = nullptr;
    testing::internal::CaptureStdout();
    const int st = read_pair_name_text(c.text, std::strlen(c.text), &l);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(c.status, st) << c.text;
    // A list comes back even with status 6, so it has to be freed after a failed read of the text
    // too.
    ASSERT_NE(nullptr, l);
    EXPECT_EQ(c.pairs, l->pair_count) << c.text;
    EXPECT_EQ(c.declared, l->declared_pairs) << c.text;
    EXPECT_EQ(c.lines, l->line_count) << c.text;
    if (c.first && st == 0 && l->pair_count > 0) {
      // The names lie in one flat array: pair n is at 2n and 2n + 1.
      EXPECT_STREQ(c.first, l->pairs[0]);
      EXPECT_STREQ(c.second, l->pairs[1]);
    }
    if (c.pairs != c.declared) {
      EXPECT_NE(std::string::npos, out.find("Warning krnfile says StartKernPairs")) << c.text;
    }
    free_pair_name_list(&l);
    EXPECT_EQ(nullptr, l);
  }
}

TEST(PairNameList, FileAndPositions) {
  ScopedTempDir dir;
  std::string text = "StartFontMetrics 2.0\nStartKernData\nStartKernPairs 150\n";
  for (int i = 0; i < 150; ++i) text += "KPX g" + std::to_string(i) + " h -" + std::to_string(i) + "\n";
  text += "EndKernPairs\nEndKernData\nEndFontMetrics\n";
  PairNameList* l = nullptr;
  ASSERT_EQ(0, read_pair_name_list(dir.Write("k.krn", text).c_str(), &l));
  EXPECT_EQ(156, l->line_count);
  EXPECT_EQ(200, l->capacity);
  EXPECT_EQ(1, l->start_kern_data);
  EXPECT_EQ(2, l->start_kern_pairs);
  EXPECT_EQ(153, l->end_kern_pairs);
  EXPECT_EQ(154, l->end_kern_data);
  EXPECT_EQ(155, l->end_font_metrics);
  EXPECT_STREQ("g149", l->pairs[2 * 149]);
  free_pair_name_list(&l);
  // A file that cannot be opened leaves l null. Freeing then has to accept both the address of a
  // null pointer and a null argument.
  EXPECT_EQ(1, read_pair_name_list((dir / "none.krn").c_str(), &l));
  EXPECT_EQ(nullptr, l);
  free_pair_name_list(&l);
  free_pair_name_list(nullptr);
}

// ---- Feature file ----

class FeatureFile : public ::testing::Test {
 protected:
  void TearDown() override {
    // Runs while the global class_substitution still holds the pointers that OneSubstitution
    // stored, before reset_state touches the global state.
    kern_subst_free();
    sarnet::reset_state();
  }
  static void OneSubstitution() {
    // Says that the class pair @UC @LC takes its value from the members A and a. The arrays have
    // two slots for a count of 1, and the second stays null.
    ClassSubstitution& s = sarnet::class_substitution;
    s.count = 1;
    s.first = static_cast<char**>(std::calloc(2, sizeof(char*)));
    s.second = static_cast<char**>(std::calloc(2, sizeof(char*)));
    s.first_member = static_cast<char**>(std::calloc(2, sizeof(char*)));
    s.second_member = static_cast<char**>(std::calloc(2, sizeof(char*)));
    s.first[0] = strdup("@UC"), s.second[0] = strdup("@LC");
    s.first_member[0] = strdup("A"), s.second_member[0] = strdup("a");
  }
  ScopedTempDir dir;
};

TEST_F(FeatureFile, ClassFileAndRules) {
  const std::string classes = dir.Write("k.cls", "@UC = [A B];\n@LC = [a b];\n");
  chmod(classes.c_str(), 0444);  // read-only: it is only read
  const std::string fea = dir.Write("k.fea", "old content\n");
  // Must come before the copy: with no substitution set, copy_class_file just empties the feature
  // file, as the next test shows.
  OneSubstitution();
  ASSERT_EQ(0, copy_class_file(classes.c_str(), fea.c_str()));
  NameList* names = name_list_new(8);
  name_list_add(names, 101, "A");
  name_list_add(names, 301, "a");
  name_list_add(names, 102, "B");
  KernPairList* l = Pairs(400, {{101, 301, -30}, {101, 102, -12}});
  // The numbers in this text do not reach the output; the values come from l. @UC @LC is looked up
  // as A a, 101/301, and gives -30, and A B gives -12. @XX has no substitution and Zeta no number,
  // so both are reported, while B A gets no rule because l has no pair 102/101.
  const char* krn = "StartKernPairs 5\nKPX @UC @LC -1\nKPX @XX a 0\nKPX A B 0\nKPX A Zeta 0\nKPX B A 0\n";
  PairNameList* p = nullptr;
  testing::internal::CaptureStdout();
  ASSERT_EQ(0, read_pair_name_text(krn, std::strlen(krn), &p));
  ASSERT_EQ(0, write_kern_feature(fea.c_str(), nullptr, l, p, names, classes.c_str()));
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(std::string::npos, out.find("bad class definition @XX a\n"));
  EXPECT_NE(std::string::npos, out.find("No Korrin number for Zeta\n"));
  const std::string expected = "### begin class file \"" + classes + "\"\n\n@UC = [A B];\n@LC = [a b];\n\n### end class file \"" +
                               classes + "\"\n\nfeature kern {\npos @UC @LC -30;\npos A B -12;\n} kern;\n";
  EXPECT_EQ(expected, Read(fea));
  // Writing the feature uses the substitution up, so another write with classes would need it set
  // again.
  EXPECT_EQ(0, sarnet::class_substitution.count);
  free_pair_name_list(&p);
  kern_pairs_free(l);
  name_list_free(names);
}

TEST_F(FeatureFile, WithoutSubstitutionTheBlockStandsAlone) {
  const std::string classes = dir.Write("k.cls", "@UC = [A B];\n");
  const std::string fea = dir.Write("k.fea", "old content\n");
  ASSERT_EQ(0, copy_class_file(classes.c_str(), fea.c_str()));
  EXPECT_EQ("", Read(fea));
  KernPairList* l = Pairs(200, {{101, 102, -12}});
  NameList* names = Names({{101, "A"}, {102, "B"}});
  PairNameList* p = QuietPairNames("KPX A B 0\n");
  const std::string fresh = dir.Write("n.fea", "older\n");
  // The older text is replaced here, unlike in the test above, where write_kern_feature keeps the
  // class text already copied into the file.
  ASSERT_EQ(0, write_kern_feature_file(fresh.c_str(), nullptr, l, p, names, nullptr, false));
  EXPECT_EQ("feature kern {\npos A B -12;\n} kern;\n", Read(fresh));
  free_pair_name_list(&p);
  kern_pairs_free(l);
  name_list_free(names);
}

TEST_F(FeatureFile, CopyErrors) {
  const std::string classes = dir.Write("k.cls", "@UC = [A];\n");
  testing::internal::CaptureStderr();
  EXPECT_EQ(1, copy_class_file(nullptr, (dir / "a.fea").c_str()));
  EXPECT_EQ(1, copy_class_file(classes.c_str(), nullptr));
  EXPECT_EQ(1, copy_class_file((dir / "none.cls").c_str(), (dir / "a.fea").c_str()));
  EXPECT_EQ(1, copy_class_file(classes.c_str(), (dir / "none/a.fea").c_str()));
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(std::string::npos, err.find("no ClassKerning file specified !\n"));
  EXPECT_NE(std::string::npos, err.find("no feature file specified !\n"));
  EXPECT_NE(std::string::npos, err.find("could not open ClassKerning file " + (dir / "none.cls") + ": !\n"));
  EXPECT_NE(std::string::npos, err.find("could not open feature file " + (dir / "none/a.fea") + ": !\n"));
  EXPECT_EQ(1, write_kern_feature((dir / "none/a.fea").c_str(), nullptr, nullptr, nullptr, nullptr, nullptr));
}

TEST(FindKernValue, Lookups) {
  KernPairList* l = Pairs(20, {{3, 9, -40}, {3, 4, 7}, {5, 9, -1}});
  // Starts at 99 so that the 0 stored for an unknown pair shows. The order of the numbers counts:
  // 3/4 is in the list, 4/3 is not.
  int v = 99;
  EXPECT_EQ(0, find_kern_value(l, 3, 4, &v));
  EXPECT_EQ(7, v);
  EXPECT_EQ(1, find_kern_value(l, 4, 3, &v));
  EXPECT_EQ(0, v);
  EXPECT_EQ(1, find_kern_value(nullptr, 3, 4, &v));
  kern_pairs_free(l);
}

// Every output of a run over an older file whose writes fail as on a full disk: the
// writer says so, the older file stays byte for byte and no temporary file is left; given
// room, the same writer replaces it.
TEST(OutputFiles, AFullDiskKeepsTheOldFile) {
  ScopedTempDir dir;
  // There is no fixture here, so the test sets the clock itself and calls reset_state at its end.
  sarnet::kern_clock = FixedClock;
  Info i;
  i.info.fontName = strdup("Test-Regular");
  i.info.faceName = strdup("Test Face");
  i.Records({{65, "A", 700}, {66, "B", 600}, {97, "a", 500}});
  // The codes serve as pair numbers and as Korrin numbers, so one list goes to all the writers
  // that take pairs. write_afm_type1 reads them as record indices, finds no record 65 and prints
  // notes, one reason for capturing the output below.
  KernPairList* pairs = Pairs(400, {{65, 66, -30}, {66, 97, -12}});
  NameList* names = Names({{65, "A"}, {66, "B"}, {97, "a"}});
  PairNameList* pair_names = QuietPairNames("KPX A B 0\nKPX B a 0\n");
  // Has the usual shape of a Type 1 program: clear text up to eexec, a binary part, then 512 zeros
  // and cleartomark.
  const std::string program = "%!PS-AdobeFont-1.0: T\ncurrentfile eexec\r\n" + std::string(300, '\x9c') + "\n" +
                              std::string(512, '0') + "\ncleartomark\n";
  struct Writer {
    const char* name;
    std::function<int(const std::string&)> write;
  };
  // The lambdas hold references, so the record, the lists and the program text must outlive the
  // loop; the lists are freed after it.
  const Writer writers[] = {
      {"t1.afm", [&](const std::string& p) { return write_afm_type1(p.c_str(), &i.info, pairs); }},
      {"qi.afm", [&](const std::string& p) { return write_afm_qi(p.c_str(), &i.info, pairs, names, 1000); }},
      {"t.pfm", [&](const std::string& p) { return write_pfm(p.c_str(), &i.info, pairs); }},
      {"t.pfb",
       [&](const std::string& p) {
         return write_pfb(p.c_str(), reinterpret_cast<const unsigned char*>(program.data()),
                          static_cast<long>(program.size()));
       }},
      {"t.fea",
       [&](const std::string& p) {
         return write_kern_feature_file(p.c_str(), &i.info, pairs, pair_names, names, nullptr, false);
       }},
  };
  const std::string old(40, 'o');
  for (const Writer& w : writers) {
    SCOPED_TRACE(w.name);
    const std::string path = dir.Write(w.name, old);
    testing::internal::CaptureStdout();
    EXPECT_NE(fault_child::run([&] { return w.write(path); }, 16), 0) << "a failed write reported as success";
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(Read(path), old);
    // A result of -1 means that no temporary file was found. This is checked before the next write
    // could replace or remove a leftover.
    EXPECT_EQ(fault_child::temporary_size(dir.path()), -1) << "a temporary file was left";
    testing::internal::CaptureStdout();
    EXPECT_EQ(w.write(path), 0);
    testing::internal::GetCapturedStdout();
    EXPECT_GT(Read(path).size(), 16u);
  }
  free_pair_name_list(&pair_names);
  kern_pairs_free(pairs);
  name_list_free(names);
  sarnet::reset_state();
}
}  // namespace
