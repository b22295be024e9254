// The record file on the disk: the header record of a new file, byte order, and what a
// flush writes.
#include <gtest/gtest.h>

#include <ctime>

#include "record_test_util.h"

using namespace record_test;

namespace {

// Word numbers count from 0, so word 56 is made from bytes 112 and 113, low byte first. The result
// passes through a signed 16-bit type, so ff ff gives -1. There is no bounds check: bytes must
// reach at least to 2 * word + 1.
int word_at(const std::vector<unsigned char>& bytes, std::size_t word) {
  return static_cast<std::int16_t>(bytes[2 * word] | (bytes[2 * word + 1] << 8));
}

// Expects day, month and year in three words in a row. tm_mon counts from 0, so January is stored
// as 0, while the year is stored in full.
void expect_today(const std::vector<unsigned char>& bytes, std::size_t word) {
  const std::time_t now = std::time(nullptr);
  std::tm t {};
  localtime_r(&now, &t);
  EXPECT_EQ(word_at(bytes, word), t.tm_mday);
  EXPECT_EQ(word_at(bytes, word + 1), t.tm_mon);
  EXPECT_EQ(word_at(bytes, word + 2), t.tm_year + 1900);
}

// Record 1 of a new QK file named "abc", written out by hand from the format table:
// little-endian words, text words as bytes. The dates (words 50 to 55) are checked
// apart; everything after word 71 is zero.
const unsigned char kNewQkHeader[] = {
    0x48, 0x00,              // 0: header length 72
    0x37, 0x00,              // 1: name block length 55
    0x00, 0x00,              // 2: font number 0
    'a', 'b', 'c', '.', 'Q', 'K', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',  // 3-9: file name
    // 10-48: font name, 78 blanks
    ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
    ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
    ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
    ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
    ' ', ' ', ' ', ' ', ' ', ' ',
    'Q', 'K',                                            // 49: kind
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,                  // 50-55: dates (masked)
    0x0c, 0x00,                                          // 56: font block length 12
    0x01, 0x00,                                          // 57: font identifier 1
    0x00, 0x00,                                          // 58: no character
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // 59-67: font parameters
    0x01, 0x00,                                          // 68: hierarchy block length 1
    0x03, 0x00,                                          // 69: index length 3
    0x01, 0x00,                                          // 70: end of data record 1
    0x00, 0x04,                                          // 71: end of data word 1024
};
// 72 words make 144 bytes. One blank too few in the font name would move every word after it, and
// this stops the build instead.
static_assert(sizeof kNewQkHeader == 144);

TEST(RecordFormat, NewFileHeaderIsByteExact) {
  TempDir dir;
  Unit u(11);
  ASSERT_EQ(u.create(dir.file("abc")), 0);
  // Filled again with the bare name, so that the expected name field does not depend on the
  // temporary folder in the path given to create. This must come before the flush, which writes
  // this buffer. The trailing 3 and 2 are the lengths of "abc" and "QK".
  new_file_header_(u.buffer().data(), "abc", "QK", 3, 2);  // the name field from "abc"
  ASSERT_EQ(u.flush(), 0);
  u.close();
  const auto bytes = read_bytes(dir.file("abc"));
  ASSERT_EQ(bytes.size(), 4096u);
  for (std::size_t i = 0; i < 4096; ++i) {
    // Words 50 to 55 are bytes 100 to 111. They hold the day of the run, so the table cannot give
    // them.
    if (i >= 100 && i < 112) continue;  // dates
    const unsigned char want = i < sizeof kNewQkHeader ? kNewQkHeader[i] : 0;
    ASSERT_EQ(bytes[i], want) << "byte " << i;
  }
  expect_today(bytes, 50);
  expect_today(bytes, 53);
}

// The length word of the font block counts itself: 56 + 19 = 75 is where the hierarchy block
// begins, against 56 + 12 = 68 in the short header. The seven extra words turn 72 into 79.
TEST(RecordFormat, NineteenWordFontBlockForScanKinds) {
  // 79-word header: font block 56-74, hierarchy 75, index length 76, end of data 77-78.
  for (const char* kind : {"SC", "sc", "BI", "G3", "ve"}) {
    std::vector<std::int16_t> b(2048, 0);
    new_file_header_(b.data(), "f", kind, 1, 2);
    EXPECT_EQ(b[0], 79) << kind;
    EXPECT_EQ(b[56], 19) << kind;
    EXPECT_EQ(b[57], 1) << kind;
    EXPECT_EQ(b[75], 1) << kind;
    EXPECT_EQ(b[76], 3) << kind;
    EXPECT_EQ(b[77], 1) << kind;
    EXPECT_EQ(b[78], 1024) << kind;
  }
  std::vector<std::int16_t> b(2048, 0);
  new_file_header_(b.data(), "f", "BE", 1, 2);
  EXPECT_EQ(b[0], 72);
  EXPECT_EQ(b[56], 12);
}

// The cases fix the order of the steps: a dot and the kind are added, the text is cut to 14
// characters, blanks are taken out, and the field is filled up with blanks. "my font" becomes "my
// font.BE", then "myfont.BE" and five blanks. A long name leaves no room for the kind.
TEST(RecordFormat, FileNameFieldIsCutAndLosesBlanks) {
  struct Case {
    std::string name, kind, field;
  } cases[] = {
      {"my font", "BE", "myfont.BE     "},
      {"/tmp/abcdefghijklmnop", "QK", "/tmp/abcdefghi"},
      {"a b c d e f g h", "QK", "abcdefg       "},  // cut to 14, then the blanks go
      {std::string("ab\0cd", 5), "QK", "ab.QK         "},
  };
  for (const auto& c : cases) {
    std::vector<std::int16_t> b(2048, 0);
    // For "ab\0cd" the length passed is 5, yet the field is "ab.QK": the name ends at the zero
    // byte even when the length reaches beyond it.
    new_file_header_(b.data(), c.name.data(), c.kind.data(), static_cast<int>(c.name.size()),
                     static_cast<int>(c.kind.size()));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.data() + 3), 14), c.field) << c.name;
  }
}

// Swaps every word of a file in place except the text words 3 to 49 of record 1.
std::vector<unsigned char> swapped_copy(std::vector<unsigned char> bytes) {
  for (std::size_t w = 0; 2 * w + 1 < bytes.size(); ++w) {
    // w counts from the start of the file, so these words are skipped in record 1 only. They are
    // characters, not numbers, and keep their order in a swapped file.
    if (w >= 3 && w <= 49) continue;
    std::swap(bytes[2 * w], bytes[2 * w + 1]);
  }
  return bytes;
}

TEST(RecordFormat, SwappedFileReadsTheSameAndStaysSwapped) {
  TempDir dir;
  const std::string path = dir.file("font.qk");
  std::vector<Glyph> glyphs;
  {
    Unit u(12);
    ASSERT_EQ(u.create(path), 0);
    for (int i = 0; i < 40; ++i) {
      glyphs.push_back(make_glyph(100 + i, 20 + 37 * i, i));
      ASSERT_EQ(u.write("WRITE", glyphs.back(), 100 + i), 0);
    }
    ASSERT_EQ(u.flush(), 0);
  }
  const auto plain = read_bytes(path);
  write_bytes(path, swapped_copy(plain));

  for (bool force_b : {false, true}) {
    Unit u(13);
    ASSERT_EQ(u.open(path, force_b), 0);
    // The case of the mode letter tells the byte order, the letter itself how the file is
    // buffered: force_b gives B for a swapped file and b for a plain one.
    EXPECT_EQ(u.mode(), force_b ? 'B' : 'S');
    for (int i = 0; i < 40; ++i) {
      Glyph g;
      ASSERT_EQ(u.read(100 + i, g), 0);
      EXPECT_EQ(g, glyphs[i]) << i;
    }
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(u.buffer().data() + 49), 2), "QK");
  }
  // Written back in its own byte order: one more character, then a flush.
  Glyph extra = make_glyph(7, 90, 3);
  {
    Unit u(14);
    ASSERT_EQ(u.open(path), 0);
    ASSERT_EQ(u.write("WRITE", extra, 7), 0);
    ASSERT_EQ(u.flush(), 0);
  }
  const auto after = read_bytes(path);
  EXPECT_EQ(after[2], 0x00);
  EXPECT_EQ(after[3], 0x37);
  EXPECT_EQ(std::string(after.begin() + 6, after.begin() + 20),
            std::string(plain.begin() + 6, plain.begin() + 20));
  // Swapping the whole file back finds any record flushed in the wrong order: it would come out
  // swapped now, and the reads below would fail.
  write_bytes(path, swapped_copy(after));
  Unit u(15);
  ASSERT_EQ(u.open(path), 0);
  EXPECT_EQ(u.mode(), 's');
  Glyph g;
  ASSERT_EQ(u.read(7, g), 0);
  EXPECT_EQ(g, extra);
  for (int i = 0; i < 40; ++i) {
    ASSERT_EQ(u.read(100 + i, g), 0);
    EXPECT_EQ(g, glyphs[i]) << i;
  }
}

TEST(RecordFormat, SwappedFileInModeBWritesSwappedCharacters) {
  TempDir dir;
  const std::string path = dir.file("b.qk");
  {
    Unit u(16);
    ASSERT_EQ(u.create(path), 0);
    ASSERT_EQ(u.write("WRITE", make_glyph(1, 30), 1), 0);
    ASSERT_EQ(u.flush(), 0);
  }
  write_bytes(path, swapped_copy(read_bytes(path)));
  Glyph big = make_glyph(2, 3000, 5);  // spans records
  {
    Unit u(16);
    ASSERT_EQ(u.open(path, true), 0);
    EXPECT_EQ(u.mode(), 'B');
    ASSERT_EQ(u.write("WRITE", big, 2), 0);
    ASSERT_EQ(u.flush(), 0);
  }
  // Turned back to little-endian, the file gives both characters only if the new one was written
  // swapped like the old one.
  write_bytes(path, swapped_copy(read_bytes(path)));
  Unit u(16);
  ASSERT_EQ(u.open(path), 0);
  Glyph g;
  ASSERT_EQ(u.read(2, g), 0);
  EXPECT_EQ(g, big);
  ASSERT_EQ(u.read(1, g), 0);
  EXPECT_EQ(g, make_glyph(1, 30));
}

TEST(RecordFormat, RecordInputAndOutputSwapInUpperCaseModes) {
  TempDir dir;
  std::FILE* f = std::fopen(dir.file("r.bin").c_str(), "w+b");
  ASSERT_NE(f, nullptr);
  std::vector<std::int16_t> words(2048);
  // Gives most words two different bytes, so that a missed swap shows: i = 1 gives 0x0102. Without
  // the + 1 it would be 0x0101, which reads the same both ways.
  for (int i = 0; i < 2048; ++i) words[i] = static_cast<std::int16_t>(i * 257 + 1);
  const auto original = words;
  int status = -1;
  for (int record : {1, 2}) {
    write_record_(f, record, words.data(), "S", status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(words, original) << "the caller's words are left as they were";
  }
  for (int record : {1, 2}) {
    std::vector<std::int16_t> back(2048), raw(2048);
    int n = 2048;
    read_record_(f, record, n, back.data(), "S", status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(back, original) << record;
    read_record_(f, record, n, raw.data(), "s", status);
    ASSERT_EQ(status, 0);
    for (int i = 0; i < 2048; ++i) {
      const bool text = record == 1 && i >= 3 && i <= 49;
      const auto w = static_cast<std::uint16_t>(original[i]);
      const auto swapped = static_cast<std::int16_t>(static_cast<std::uint16_t>((w >> 8) | (w << 8)));
      ASSERT_EQ(raw[i], text ? original[i] : swapped) << record << " " << i;
    }
  }
  int record = 3, n = 10;
  std::vector<std::int16_t> back(2048);
  read_record_(f, record, n, back.data(), "s", status);
  EXPECT_EQ(status, 1) << "past the end of the file";
  std::fclose(f);
}

// Two files put through the same steps, one flushed record by record as it changes,
// the other rewritten whole at every flush, must come out identical.
TEST(RecordFormat, FlushOfChangedRecordsGivesTheSameFileAsAFullRewrite) {
  TempDir dir;
  auto run = [&](const std::string& path, bool full, int unit) {
    // The switch is not tied to one unit, so the end of the run turns it off again for whatever
    // follows.
    record_file::set_flush_writes_all(full);
    Unit u(unit, 20000);
    EXPECT_EQ(u.create(path), 0);
    for (int i = 0; i < 30; ++i) EXPECT_EQ(u.write("WRITE", make_glyph(i, 40 + 10 * i, i), i), 0);
    EXPECT_EQ(u.flush(), 0);
    for (int step = 0; step < 25; ++step) {
      // 7 and 30 have no common factor, so the 25 steps give 25 different values of n, beginning
      // 0, 7, 14, 21, 28, 5.
      const int n = (step * 7) % 30;
      switch (step % 5) {
        case 0: EXPECT_EQ(u.write("OVER", make_glyph(n, 300 + step, step), n), 0); break;
        case 1: { int st = u.write("DEL", Glyph{}, n); EXPECT_TRUE(st == 0 || st == 18); break; }
        case 2: EXPECT_EQ(u.write("WRITE", make_glyph(n, 1200, step), n), 0); break;
        case 3: EXPECT_EQ(u.write("APP", make_glyph(0, 60, step), 0), 0); break;
        // Written straight into the buffer, with no command to tell the engine of it, so the flush
        // has to find the changed word by itself.
        case 4: u.buffer()[60] = static_cast<std::int16_t>(step); break;  // a font parameter
      }
      EXPECT_EQ(u.flush(), 0);
    }
    record_file::set_flush_writes_all(false);
    return u.mode();
  };
  const char m1 = run(dir.file("changed.qk"), false, 17);
  const char m2 = run(dir.file("full.qk"), true, 18);
  EXPECT_EQ(m1, m2);
  EXPECT_EQ(m1, 'b') << "the small buffer is outgrown on the way";
  const auto a = read_bytes(dir.file("changed.qk"));
  const auto b = read_bytes(dir.file("full.qk"));
  ASSERT_EQ(a.size(), b.size());
  EXPECT_TRUE(a == b);
}

TEST(RecordFormat, FlushWritesOnlyTheChangedRecords) {
  TempDir dir;
  const std::string path = dir.file("many.qk");
  Unit u(19);
  ASSERT_EQ(u.create(path), 0);
  // A character of size 300 takes over 600 words, so 600 of them fill more than 170 records of
  // 2048 words. A full rewrite could then never pass the limit of 4 records below.
  for (int i = 0; i < 600; ++i) ASSERT_EQ(u.write("WRITE", make_glyph(i, 300, i), i), 0);
  ASSERT_EQ(u.flush(), 0);
  EXPECT_EQ(u.mode(), 's');
  const std::size_t records = read_bytes(path).size() / 4096;
  ASSERT_GT(records, 150u);
  record_file::reset_io_counters();
  ASSERT_EQ(u.write("WRITE", make_glyph(5, 310, 99), 5), 0);
  EXPECT_EQ(record_file::io_counters().bytes_written, 0u) << "mode s writes at the flush";
  ASSERT_EQ(u.flush(), 0);
  // the new copy (one or two records), the last index record and record 1
  EXPECT_LE(record_file::io_counters().records_written, 4u);
  record_file::reset_io_counters();
  ASSERT_EQ(u.flush(), 0);
  EXPECT_EQ(record_file::io_counters().records_written, 0u) << "nothing changed";
}

// The fuzzer's seed files are laid out by a separate writer (a Python script written
// from the format table); the engine must read them as that writer meant.
TEST(RecordFormat, ReadsFilesLaidOutByAnotherWriter) {
  const std::string seeds = std::string(KORRIN_SOURCE_DIR) + "/fuzz/corpus/fuzz_record_file/";
  struct Case {
    const char* file;
    char mode;
    std::vector<int> numbers;  // in stored order
    std::vector<int> points;
  } cases[] = {
      {"empty_qk", 's', {}, {}},
      {"three_qk", 's', {40000, 65, 66}, {5, 12, 20}},
      {"three_qk_swapped", 'S', {40000, 65, 66}, {5, 12, 20}},
      {"scan_sc", 's', {1, 2}, {30, 3}},
      {"spanning_be", 's', {7, 8}, {2100, 10}},
      {"dead_copies_qk", 's', {65534, 10, 11}, {4, 8, 40}},
  };
  for (const auto& c : cases) {
    for (bool force_b : {false, true}) {
      Unit u(70);
      ASSERT_EQ(u.open(seeds + c.file, force_b, true), 0) << c.file;
      EXPECT_EQ(u.mode(), force_b ? (c.mode == 'S' ? 'B' : 'b') : c.mode) << c.file;
      std::vector<int> seen, points;
      // NEXT looks for the character after n and puts its number into n; -1 starts before the
      // first. The walk goes by stored order, so 40000 comes before 65.
      int n = -1;
      Glyph g;
      while (u.command("NEXT", n, g) == 0) {
        seen.push_back(n);
        points.push_back(static_cast<int>(g.h[7]));
        // The point area begins with two length words, followed by two words for each point: 5
        // points give 12 words.
        EXPECT_EQ(g.points.size(), 2 + 2 * static_cast<std::size_t>(g.h[7])) << c.file;
        // 40000 and 65534 do not fit a signed 16-bit word, so this also checks that large numbers
        // do not come back negative.
        EXPECT_EQ(g.h[3], static_cast<float>(n)) << c.file;
      }
      EXPECT_EQ(seen, c.numbers) << c.file;
      EXPECT_EQ(points, c.points) << c.file;
    }
  }
}

}  // namespace
