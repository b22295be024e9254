// Font sources other than Type 1 reading: "BS" and "QS" files with their index, QI
// typefaces, the sfnt table lookup, KFM metrics, the PFB writer and the shared helpers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "font_metrics_info.h"
#include "font_source.h"
#include "parse_helpers.h"
#include "pfb_file.h"
#include "qi_builder.h"
#include "qi_file.h"
#include "qi_glyphs.h"
#include "qi_source.h"
#include "sarnet_test_fonts.h"
#include "sfnt_directory.h"
#include "type1_segments.h"

namespace {
// Writes the low byte first whatever the host's byte order. The bytes are overwritten in place and
// the vector never grows, so the caller sizes it beforehand.
void Put16(std::vector<std::uint8_t>& b, std::size_t at, std::uint16_t v) {
  b[at] = v & 0xFF, b[at + 1] = v >> 8;
}
void Put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// A "BS" (or "QS") file of the published header layout with an index of the given codes.
std::vector<std::uint8_t> OutlineFile(const char* letters, const std::vector<std::uint16_t>& codes,
                                      std::uint16_t marker = 257) {
  // Either letter case selects the layout: a "QS" index has 6 leading bytes and 10-byte records, a
  // "BS" index 4 and 8. Codes() repeats these sizes, so both change together.
  const bool qs = letters[0] == 'Q' || letters[0] == 'q';
  const int record = qs ? 10 : 8, first = qs ? 6 : 4;
  const std::size_t index = 200;
  // The 64 bytes after the index stand in for glyph data. Two "BS" codes give 200 + 4 + 16 + 64 =
  // 284 bytes, which the damaged variants of the file rely on being small.
  std::vector<std::uint8_t> b(index + first + record * codes.size() + 64, 0);
  Put32(b, 0, 0x12345678);
  Put16(b, 4, marker);
  Put16(b, 6, static_cast<std::uint16_t>(index));
  b[98] = static_cast<std::uint8_t>(letters[0]), b[99] = static_cast<std::uint8_t>(letters[1]);
  Put16(b, 112, static_cast<std::uint16_t>(codes.size()));
  Put16(b, 114, 2048), Put16(b, 116, 1), Put16(b, 118, 2), Put16(b, 120, 3);
  // The index starts with its own length, counting the leading bytes as well as the records: 4 + 8
  // * 3 = 28 for three "BS" codes.
  Put32(b, index, static_cast<std::uint32_t>(first + record * codes.size()));
  for (std::size_t i = 0; i < codes.size(); ++i) {
    const std::size_t r = index + first + record * i;
    Put16(b, r, codes[i]);
    // Glyph i points at byte i of the spare area, so offsets are distinct and stay inside the file
    // for up to 64 codes. With two "BS" codes they are 220 and 221.
    Put32(b, r + 2, static_cast<std::uint32_t>(index + first + record * codes.size() + i));  // glyph offset
  }
  return b;
}

// Writes the bytes to a file and opens it, keeping the status in result so that a test can expect
// failure. The destructor closes the source even then. Two sources alive at once in one directory
// take different names, or the second write would replace the first one's file.
struct Source {
  FontSource s;
  int result = -1;
  Source(const qitest::TempDir& dir, const std::vector<std::uint8_t>& bytes, const char* name = "f.bin") {
    qitest::WriteFile(dir / name, bytes);
    result = open_font_source((dir / name).c_str(), 1, &s);
  }
  ~Source() { close_font_source(&s); }
};

std::vector<std::uint16_t> Codes(const FontSource& s) {
  const int record = s.kind == kSourceQS ? 10 : 8, first = s.kind == kSourceQS ? 6 : 4;
  std::vector<std::uint16_t> c;
  for (int i = 0; i < s.char_count; ++i) c.push_back(static_cast<std::uint16_t>(s.index[first + record * i] | s.index[first + record * i + 1] << 8));
  return c;
}

// The codes go into the file as listed and are expected back in ascending order, so opening has to
// sort the index. A repeated code (66) keeps both records, 65535 sorts last as an unsigned value,
// and an empty index opens as well.
TEST(SarnetSources, OutlineFilesAndTheirIndex) {
  qitest::TempDir dir;
  struct Case {
    const char* letters;
    std::vector<std::uint16_t> codes, expected;
  } cases[] = {{"BS", {66, 65, 67}, {65, 66, 67}}, {"bs", {65, 66, 66, 67}, {65, 66, 66, 67}},
               {"QS", {300, 7, 65535}, {7, 300, 65535}}, {"qS", {}, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.letters);
    Source src(dir, OutlineFile(c.letters, c.codes));
    ASSERT_EQ(src.result, 0);
    const bool qs = c.letters[0] == 'Q' || c.letters[0] == 'q';
    EXPECT_EQ(src.s.kind, qs ? kSourceQS : kSourceBS);
    EXPECT_EQ(src.s.outline_kind, qs ? 4 : 1);
    EXPECT_EQ(src.s.char_count, static_cast<int>(c.codes.size()));
    EXPECT_EQ(src.s.metric[0], 2048);
    EXPECT_EQ(src.s.metric[3], 3);
    EXPECT_EQ(src.s.metric[5], 2048);
    EXPECT_EQ(Codes(src.s), c.expected);
    std::uint32_t offset = 0;
    // Looking up each listed code shows that the sorted index suits the search. Offsets lie behind
    // the index, hence above 200. Code 64 is in none of the lists and gives 101, also for the
    // empty index.
    for (std::uint16_t code : c.codes) {
      const int st = qs ? find_qs_glyph(src.s.index, src.s.char_count, code, &offset)
                        : find_bs_glyph(src.s.index, src.s.char_count, code, 257, &offset);
      EXPECT_EQ(st, 0);
      EXPECT_GT(offset, 200u);
    }
    EXPECT_EQ(qs ? find_qs_glyph(src.s.index, src.s.char_count, 64, &offset)
                 : find_bs_glyph(src.s.index, src.s.char_count, 64, 257, &offset),
              101);
  }
  EXPECT_EQ(sort_character_index(nullptr, 0, kSourceType1), 111);
}

TEST(SarnetSources, DamagedOutlineFilesGiveOne) {
  qitest::TempDir dir;
  // Each variant changes one field of the same 284-byte file, so a failure points to the check of
  // that field.
  auto good = OutlineFile("BS", {65, 66});
  auto marker = good;
  Put16(marker, 4, 5);
  auto big = good;
  // The index offset 200 is stored as the bytes C8 00, which read high byte first make 51200.
  Put16(big, 4, 0);  // read as big-endian, the index offset lies past the file
  auto index_past = good;
  Put16(index_past, 6, 60000);
  auto count_past = good;
  // 5000 records of 8 bytes need 40000 bytes, far more than the file holds.
  Put16(count_past, 112, 5000);
  auto glyph_past = good;
  // 200 is the index, 4 its leading bytes and 2 the code, which leads to the glyph offset of the
  // first record.
  Put32(glyph_past, 200 + 4 + 2, 1u << 30);
  // 110 bytes still include the letters at 98 but end before the character count at 112.
  std::vector<std::uint8_t> short_file(good.begin(), good.begin() + 110);
  for (auto* bytes : {&marker, &big, &index_past, &count_past, &glyph_past, &short_file}) {
    Source src(dir, *bytes);
    EXPECT_EQ(src.result, 1);
  }
  std::vector<std::uint8_t> unknown(300, 'x');
  Source u(dir, unknown);
  EXPECT_EQ(u.result, 1);
  FontSource none;
  EXPECT_EQ(open_font_source((dir / "missing").c_str(), 1, &none), 1);
  // A source whose open failed has nothing to close, and closing it reports 1 instead of 0.
  EXPECT_EQ(close_font_source(&none), 1);
}

// QI typefaces: the landed library's files and their big-endian twins.
qitest::File Twin(const std::vector<std::uint32_t>& numbers, bool big) {
  // Width and second point depend on the number, so a lookup that returns a neighbour's data can
  // be told apart: 70 gives width 70 and the point (70, 4). One contour and three points per
  // record fix the block sizes compared in QiIndexLayouts.
  qitest::File f;
  f.big = big;
  for (std::uint32_t n : numbers) {
    qitest::Record r;
    r.key = n;
    r.tw = static_cast<std::int16_t>(n % 1000), r.xmax = 500, r.ymax = 700;
    r.contours = {{1, 0, 0, 3}};
    r.points = {{1, 2}, {static_cast<std::int16_t>(n % 300), 4}, {5, 6}};
    f.records.push_back(r);
  }
  return f;
}

std::vector<std::uint8_t> TwinBytes(const qitest::File& f) {
  auto b = f.Build();
  if (f.big) b[2] = b[3] = 0;  // the big-endian marker
  return b;
}

// Runs three sets of numbers through a library-written file and both twins. 32 to 2031 are 2000
// numbers and fill the dense table. 2032 is one more and goes to the sparse list. The short,
// unordered set is entirely sparse.
TEST(SarnetSources, QiIndexLayouts) {
  qitest::TempDir dir;
  struct Case {
    const char* what;
    std::vector<std::uint32_t> numbers;
    std::uint32_t dense, sparse;
  };
  std::vector<std::uint32_t> r2000, r2001;
  for (std::uint32_t n = 32; n <= 2031; ++n) r2000.push_back(n);
  r2001 = r2000;
  r2001.push_back(2032);
  const Case cases[] = {{"32 to 2031", r2000, 2000, 0}, {"32 to 2032", r2001, 2000, 1}, {"65 70 66", {65, 70, 66}, 0, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Written by the QI library.
    const std::string path = dir / "lib.qi";
    // The path is shared by all cases, and a plain create reports kExists for a file that is
    // already there. In the first case there is nothing to remove, and the result is ignored.
    std::remove(path.c_str());
    QI_FILE* f = nullptr;
    // Starting at -1 makes the check below fail if the command leaves the status untouched.
    int st = -1;
    qifile_command(qi::kCreate, f, path.c_str(), 0, st);
    ASSERT_EQ(st, 0);
    for (std::uint32_t n : c.numbers) {
      qitest::Glyph g = qitest::BoxGlyph(static_cast<float>(n % 7));
      long number = n;
      qifile_char_op(qi::kWrite, f, number, g.h, g.area.data(), static_cast<int>(g.area.size()), g.kinds.data(),
                     g.x.data(), g.y.data(), g.Points(), st);
      ASSERT_EQ(st, 0);
    }
    // The statuses of save and close are not checked here. Opening the file again and finding
    // every character shows that the data reached it.
    qifile_command(qi::kSave, f, nullptr, 0, st);
    qifile_command(qi::kClose, f, nullptr, 0, st);
    FontSource lib;
    ASSERT_EQ(open_font_source(path.c_str(), 1, &lib), 0);
    EXPECT_EQ(lib.kind, kSourceQI);
    EXPECT_EQ(lib.char_count, static_cast<int>(c.numbers.size()));
    EXPECT_EQ(lib.qi->present_count, c.numbers.size());
    for (std::uint32_t n : c.numbers) EXPECT_NE(qi_character_data(lib.qi, n), nullptr) << n;
    close_font_source(&lib);

    // The test-side twins in both byte orders, in the directory order given.
    Source le(dir, TwinBytes(Twin(c.numbers, false)), "le.qi"), be(dir, TwinBytes(Twin(c.numbers, true)), "be.qi");
    ASSERT_EQ(le.result, 0);
    ASSERT_EQ(be.result, 0);
    for (const Source* s : {&le, &be}) {
      const QiStructures& q = *s->s.qi;
      // dense_limit is one past the last dense number: with lowest 32 it is 2032 for 2000 entries.
      // Without a dense table the two bounds are not looked at and the size counts as 0.
      EXPECT_EQ(q.dense ? q.dense_limit - q.lowest : 0u, c.dense);
      EXPECT_EQ(q.sparse_count, c.sparse);
      // The sparse list has one entry beyond its count, with number 0 as its end mark. The
      // all-dense case may have no list, hence the test of the pointer.
      if (q.sparse) { EXPECT_EQ(q.sparse[q.sparse_count].number, 0u); }
      EXPECT_EQ(q.present_count, c.numbers.size());
      EXPECT_EQ(s->s.metric[0], 15000);
      EXPECT_EQ(s->s.outline_kind, 4);
    }
    if (c.sparse == 3) {
      // The numbers were given as 65, 70, 66. A sorted list would have 66 in second place.
      EXPECT_EQ(le.s.qi->present[1], 70u);  // sparse numbers in directory order
    }
    for (std::uint32_t n : c.numbers) {
      const unsigned char* a = qi_character_data(le.s.qi, n);
      const unsigned char* b = qi_character_data(be.s.qi, n);
      // Both lookups must succeed before their bytes are compared, as memcmp may not be given a
      // null pointer.
      ASSERT_TRUE(a && b) << n;
      // The converted words equal the little-endian ones: the header block's words and
      // the contour and point blocks.
      EXPECT_EQ(std::memcmp(a + 4 + 10, b + 4 + 10, 14), 0) << n;
      // The lengths follow from the records made by Twin(): 8 bytes for one contour of four 16-bit
      // values, and below 12 bytes for three points of two. Other contour or point counts there
      // need other lengths here.
      EXPECT_EQ(std::memcmp(a + 4 + 24 + 8, b + 4 + 24 + 8, 8), 0) << n;
      EXPECT_EQ(std::memcmp(a + 4 + 40 + 4, b + 4 + 40 + 4, 12), 0) << n;
    }
  }
}

TEST(SarnetSources, DamagedQiFilesGiveOne) {
  qitest::TempDir dir;
  auto good = Twin({65, 66}, false);
  auto no_scal = good;
  no_scal.drop = {"SCAL"};
  auto wide = good;
  wide.key_width = 3;
  std::vector<std::vector<std::uint8_t>> bad = {TwinBytes(no_scal)};
  auto b = TwinBytes(good);
  auto order = b;
  // Bytes 2 and 3 hold the byte order mark, and the pair 1, 2 matches neither order.
  order[2] = 1, order[3] = 2;
  bad.push_back(order);
  auto chunk_past = b;
  qitest::Bytes w{false, chunk_past};
  // The chunk directory starts at byte 16 with 12-byte entries, each with its offset 4 bytes in.
  // Entry 7, counted from 0, therefore has its offset at byte 104.
  w.put32(16 + 12 * 7 + 4, 1u << 30);  // QKDT offset
  bad.push_back(w.b);
  auto record_past = b;
  // The position of the record directory is read from the undamaged bytes (entry 6, byte 92). Only
  // the offset inside it is then changed, so the chunk itself stays within the file.
  const std::uint32_t qkdr = qitest::Le32(b, 16 + 12 * 6 + 4);
  qitest::Bytes r{false, record_past};
  r.put32(qkdr + 4, 1u << 20);  // the first record's offset
  bad.push_back(r.b);
  // 40 bytes end inside the chunk directory, after the first 16 bytes and two entries of 12.
  bad.push_back(std::vector<std::uint8_t>(b.begin(), b.begin() + 40));
  for (std::size_t i = 0; i < bad.size(); ++i) {
    // The trace gives the position in bad: 0 no SCAL, 1 byte order mark, 2 chunk offset, 3 record
    // offset, 4 cut file.
    SCOPED_TRACE(i);
    Source s(dir, bad[i]);
    EXPECT_EQ(s.result, 1);
  }
}

TEST(SarnetSources, KfmMetrics) {
  qitest::TempDir dir;
  struct Case {
    const char* what;
    std::string lines;
    // A plain function pointer, so the checks are lambdas without captures and see nothing but the
    // metrics passed in.
    void (*check)(const FontMetricsInfo&);
  } cases[] = {
      {"no Bodysize", "Ascender 7500\nDescender -3750\nCapHeight 10000\nExternalLeading -20\n",
       [](const FontMetricsInfo& m) {
         // Values are scaled by unitsPerEm / bodySize, and without a Bodysize line the body size
         // is 15000: 7500 * 1000 / 15000 = 500. CapHeight gives 666.67 and is rounded to 667.
         EXPECT_EQ(m.ascender, 500);
         EXPECT_EQ(m.descender, -250);
         EXPECT_EQ(m.capHeight, 667);
         EXPECT_EQ(m.bodySize, 15000);
         // The negative leading is kept as written; scaled, it would be about -1. The positive 30
         // of the next case is scaled by 1000 / 2000 to 15.
         EXPECT_EQ(m.externalLeading, -20);
         EXPECT_EQ(m.unitsPerEm, 1000);
       }},
      {"Bodysize", "Bodysize 2000\nXHeight 1001\nExternalLeading 30\nPCWeight 7\nMacStyle 1\n",
       [](const FontMetricsInfo& m) {
         // 1001 * 1000 / 2000 = 500.5, rounded up.
         EXPECT_EQ(m.xHeight, 501);
         EXPECT_EQ(m.externalLeading, 15);
         EXPECT_EQ(m.weightClass, 700);
         // MacStyle 1 leaves the style at 0, while MacStyle 3 in the next case gives 3.
         EXPECT_EQ(m.style, 0);
         EXPECT_EQ(m.bodySize, 2000);
       }},
      {"texts", "FontName First\nFontName Second\nFaceName One\nFaceName Two\nMacStyle 3\nUnicoderange_0 5\n",
       [](const FontMetricsInfo& m) {
         // For a repeated keyword the first FontName wins but the last FaceName does.
         EXPECT_STREQ(m.fontName, "First");
         EXPECT_STREQ(m.faceName, "Two");
         EXPECT_EQ(m.style, 3);
         // The text has no ExternalLeading line, and -1 is what the field then holds.
         EXPECT_EQ(m.externalLeading, -1);
       }},
      {"underline from width", "UnderlineOffset -1500\nUnderlineWidth 750\n",
       [](const FontMetricsInfo& m) {
         EXPECT_EQ(m.underlineWidth, 50);
         EXPECT_EQ(m.underlineThickness, 50);
         // The offset scales to -100 and the width to 50. The position lies half a width below the
         // offset: -100 - 25 = -125.
         EXPECT_EQ(m.underlinePosition, -125);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = dir / "f.kfm";
    t1test::Save(path, "StartFontMetrics\n" + c.lines + "EndFontMetrics\n");
    FontMetricsInfo m;
    ASSERT_EQ(read_qi_kfm_metrics(path.c_str(), &m), 0);
    c.check(m);
    free_font_metrics_info(&m);
  }
  FontMetricsInfo m;
  // These fields are set before the read because the file has no underline lines. The width is
  // then taken from the thickness, and the offset is the position raised by half of it: -100 + 20
  // = -80.
  m.underlineThickness = 40;
  m.underlinePosition = -100;
  m.unitsPerEm = 1000;
  t1test::Save(dir / "g.kfm", "StartFontMetrics\nAscender 15000\nEndFontMetrics\n");
  ASSERT_EQ(read_qi_kfm_metrics((dir / "g.kfm").c_str(), &m), 0);
  EXPECT_EQ(m.underlineWidth, 40);
  EXPECT_EQ(m.underlineOffset, -80);
  EXPECT_EQ(m.ascender, 1000);
  free_font_metrics_info(&m);
  EXPECT_EQ(read_qi_kfm_metrics((dir / "missing.kfm").c_str(), &m), 19);
  EXPECT_EQ(read_qi_kfm_metrics("", &m), 19);
}

// A KFM written by the QI library fills the fields.
TEST(SarnetSources, KfmWrittenByTheQiLibrary) {
  qitest::TempDir dir;
  QI_FILE* f = nullptr;
  int st = -1;
  qifile_command(qi::kCreate, f, (dir / "t.qi").c_str(), 0, st);
  ASSERT_EQ(st, 0);
  qifile_set_key(f, 16, 12000, nullptr, 1);   // Ascender
  qifile_set_key(f, 71, 12000, nullptr, 1);   // Bodysize
  qifile_set_key(f, 20, 0, "LibFont", 1);     // FontName
  // The KFM is written next to the QI file under the same base name, t.kfm, which is read after
  // the QI object has been discarded.
  ASSERT_EQ(qifile_kfm_io(3, 1, f), 0);
  qifile_command(qi::kDiscard, f, nullptr, 0, st);
  FontMetricsInfo m;
  // The caller's units are an input to the scaling: 12000 * 2048 / 12000 = 2048.
  m.unitsPerEm = 2048;
  ASSERT_EQ(read_qi_kfm_metrics((dir / "t.kfm").c_str(), &m), 0);
  EXPECT_EQ(m.ascender, 2048);
  EXPECT_STREQ(m.fontName, "LibFont");
  free_font_metrics_info(&m);
}

TEST(SarnetSources, PfbWriter) {
  qitest::TempDir dir;
  t1test::Font font;
  font.clear = "%!PS-AdobeFont-1.0: T\ncurrentfile eexec\r\n";
  // The five zero bytes after the program show that the writer trims such padding, which is why 5
  // is subtracted from the length read back.
  const std::string src = font.Build() + std::string(5, '\0');
  const std::string out = dir / "o.pfb";
  ASSERT_EQ(write_pfb(out.c_str(), reinterpret_cast<const unsigned char*>(src.data()), static_cast<long>(src.size())), 0);
  auto b = qitest::ReadFile(out);
  ASSERT_GT(b.size(), 20u);
  // Each segment has a 6-byte header: 0x80, the type, and the length in four bytes, low byte
  // first. The next header thus lies at 6 + l1, with its length two bytes further on.
  const std::uint32_t l1 = qitest::Le32(b, 2);
  EXPECT_EQ(std::string(b.begin() + 6 + l1 - 7, b.begin() + 6 + l1), "eexec\r\n");  // the whole line end
  const std::uint32_t l2 = qitest::Le32(b, 6 + l1 + 2);
  const std::size_t third = 6 + l1 + 6 + l2;
  EXPECT_EQ(b[third], 0x80);
  EXPECT_EQ(b[third + 1], 1);
  EXPECT_EQ(b[third + 6], '0');  // the first zero of the first trailer line
  EXPECT_EQ(b[b.size() - 2], 0x80);
  EXPECT_EQ(b[b.size() - 1], 3);
  EXPECT_EQ(b[b.size() - 3], '\n');  // trailing zero bytes are not written
  // Read back, the PFB gives the program again.
  FontSource s;
  long length = 0;
  ASSERT_EQ(read_font_file(out.c_str(), &s, &length), 0);
  // Reading drops the segment headers and joins the contents, so length and bytes are those of the
  // source without its padding.
  EXPECT_EQ(length, static_cast<long>(src.size() - 5));
  EXPECT_EQ(std::memcmp(s.image, src.data(), static_cast<std::size_t>(length)), 0);
  std::free(s.image);

  // No eexec, or a word among the zeros: 2, and the older target stays as it was.
  const std::string none = "%!PS no program here\n";
  EXPECT_EQ(write_pfb(out.c_str(), reinterpret_cast<const unsigned char*>(none.data()), static_cast<long>(none.size())), 2);
  EXPECT_EQ(qitest::ReadFile(out), b);
  std::string word = font.Build();
  // The text goes 100 characters into the run that starts at the first "0000", so zeros stand on
  // both sides of it.
  word.insert(word.find("0000") + 100, " x ");
  EXPECT_EQ(write_pfb(out.c_str(), reinterpret_cast<const unsigned char*>(word.data()), static_cast<long>(word.size())), 2);
  // The target's folder does not exist. This gives 1, as distinct from 2 for a program that cannot
  // be split.
  EXPECT_EQ(write_pfb((dir / "no/such/folder.pfb").c_str(), reinterpret_cast<const unsigned char*>(src.data()),
                      static_cast<long>(src.size())),
            1);
}

TEST(SarnetSources, WholeFileReading) {
  qitest::TempDir dir;
  std::string exact(16384, 'a');
  t1test::Save(dir / "exact", exact);
  FontSource s;
  long length = 0;
  ASSERT_EQ(read_font_file((dir / "exact").c_str(), &s, &length), 0);
  EXPECT_EQ(length, 16384);
  // The image has a zero byte after its contents that the length does not count, so the buffer is
  // at least one byte larger than the file.
  EXPECT_EQ(s.image[16384], 0);
  std::free(s.image);
  // A PFB without its end marker, and one whose segment runs past the file.
  std::string pfb = std::string("\x80\x01\x05\x00\x00\x00", 6) + "%!abc";
  t1test::Save(dir / "open.pfb", pfb);
  FontSource o;
  EXPECT_EQ(read_font_file((dir / "open.pfb").c_str(), &o, &length), 1);
  std::free(o.image);
  // The header announces 255 bytes where five follow.
  std::string past = std::string("\x80\x01\xff\x00\x00\x00", 6) + "%!abc";
  t1test::Save(dir / "past.pfb", past);
  FontSource p;
  EXPECT_EQ(read_font_file((dir / "past.pfb").c_str(), &p, &length), 1);
  std::free(p.image);
  FontSource m;
  EXPECT_EQ(read_font_file((dir / "missing").c_str(), &m, &length), 1);
}

TEST(SarnetSources, SharedHelpers) {
  const char text[] = "ab\r\ncd";
  const char* next = nullptr;
  // The end pointer leaves out the literal's closing zero. CR LF counts as one line end, so the
  // next line starts at offset 4. The last line sets next to null, and each returned line is a
  // copy the caller frees.
  char* line = next_buffer_line(text, &next, text + 6);
  EXPECT_STREQ(line, "ab");
  EXPECT_EQ(next, text + 4);
  std::free(line);
  line = next_buffer_line(next, &next, text + 6);
  EXPECT_STREQ(line, "cd");
  EXPECT_EQ(next, nullptr);
  std::free(line);
  EXPECT_EQ(next_buffer_line(nullptr, &next, text), nullptr);
  std::int16_t lo = 0, hi = 0;
  // In a falling sequence the maximum comes first. It is found only if the first value sets both
  // bounds, which the single value 7 checks too.
  const std::int16_t v[] = {5, 3, 1};
  coordinate_extent(v, 3, &lo, &hi);
  EXPECT_EQ(lo, 1);
  EXPECT_EQ(hi, 5);
  const std::int16_t one = 7;
  coordinate_extent(&one, 1, &lo, &hi);
  EXPECT_EQ(lo, 7);
  EXPECT_EQ(hi, 7);
  coordinate_extent(nullptr, 0, &lo, &hi);
  // With no values the bounds keep their starting values, so lo is greater than hi and marks an
  // empty extent.
  EXPECT_EQ(lo, 32767);
  EXPECT_EQ(hi, -32767);
  double cb = 0, cc = 0, db = 0, dc = 0;
  // The second and third vectors lie on opposite sides of the first, with cross products of size
  // 1. Swapping them changes the result from -1 to 1, and both on one side, even by as little as
  // 0.001, give 0.
  EXPECT_EQ(straddle_test({1, 0}, {1, 1}, {1, -1}, &cb, &cc, &db, &dc), -1);
  EXPECT_EQ(cb, 1);
  EXPECT_EQ(cc, 1);
  EXPECT_EQ(db, 1);
  EXPECT_EQ(straddle_test({1, 0}, {1, 1}, {1, 0.001}, &cb, &cc, &db, &dc), 0);
  EXPECT_EQ(straddle_test({1, 0}, {1, -1}, {1, 1}, &cb, &cc, &db, &dc), 1);
  // Argument and result are 16.16 fixed point: 1000000 is about 15.26, its root is 3.90625, and
  // times 65536 that is 256000. A negative argument comes back unchanged.
  EXPECT_EQ(fixed_sqrt(1000000), 256000);
  EXPECT_EQ(fixed_sqrt(65536), 65536);
  EXPECT_EQ(fixed_sqrt(-5), -5);
  int e = 0, r = 0, w = 0;
  file_access_flags("/", &e, &r, &w);
  EXPECT_EQ(e, 1);
  EXPECT_EQ(r, 1);
  // The flags still hold the values from "/", so a sum of 0 shows that each is cleared for a
  // missing path.
  file_access_flags("/no/such/file", &e, &r, &w);
  EXPECT_EQ(e + r + w, 0);
  const unsigned char hay[] = "xxeexec";
  // The match ends exactly at the last byte of the range. "exe" starts at offset 3 and needs six
  // bytes, so a range of four must not report it.
  EXPECT_EQ(find_bytes(hay, "eexec", 7, 5), hay + 2);
  EXPECT_EQ(find_bytes(hay, "exe", 4, 3), nullptr);
}
}  // namespace

namespace {
// The options of a QI object: no access tests (create replaces, a failed open is 5) and
// the range keys of a KFM text read as numbers.
TEST(SarnetSources, QiObjectOptions) {
  qitest::TempDir dir;
  const std::string path = dir / "o.qi";
  // The file has to exist before the first create, which then refuses with kExists. The same call
  // with the access tests skipped replaces it.
  t1test::Save(path, "old");
  QI_OPTIONS options;
  options.skip_access_tests = true;
  QI_FILE* f = nullptr;
  int st = -1;
  qifile_command(qi::kCreate, f, path.c_str(), 0, st);
  EXPECT_EQ(st, qi::kExists);
  qifile_command(qi::kCreate, f, path.c_str(), 0, st, options);
  ASSERT_EQ(st, 0);
  qifile_command(qi::kClose, f, nullptr, 0, st);
  qifile_command(qi::kOpenReadOnly, f, (dir / "missing.qi").c_str(), 0, st);
  EXPECT_EQ(st, qi::kMissing);
  qifile_command(qi::kOpenReadOnly, f, (dir / "missing.qi").c_str(), 0, st, options);
  EXPECT_EQ(st, qi::kCannotOpen);
  const std::string kfm = dir / "r.kfm";
  t1test::Save(kfm, "StartFontMetrics\nUnicoderange_0 7\nCodepagerange_1 9\nEndFontMetrics\n");
  QI_FINF plain, ranges;
  ASSERT_EQ(qifile_read_kfm(kfm.c_str(), 0, plain), 0);
  // By default the range line yields no value: the item is either absent or empty.
  EXPECT_TRUE(!plain.Find(286) || plain.Find(286)->length == 0);
  QI_OPTIONS numbers;
  numbers.range_keys_as_numbers = true;
  ASSERT_EQ(qifile_read_kfm(kfm.c_str(), 0, ranges, numbers), 0);
  ASSERT_NE(ranges.Find(286), nullptr);
  EXPECT_EQ(ranges.Find(286)->kind, qi::kNumber);
  EXPECT_EQ(ranges.Find(286)->number, 7);
  EXPECT_EQ(ranges.Find(291)->number, 9);
  // Item 290 is Codepagerange_0, which fits the 9 of Codepagerange_1 being found under 291 above.
  EXPECT_STREQ(qifile_range_item_name(290)->keyword, "Codepagerange_0");
}
}  // namespace
