// The run coding of SC characters: packing table, repeats, empty lines, the limits of
// the format on both sides.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "sc_records.h"

namespace {

using Line = std::vector<int>;  // run positions of one scan line

// Run data of a character in the memory layout: run words and line table.
struct Runs {
  // Positions count from 1. table[0] holds the words used, table[1] the number of lines and
  // table[2] onwards their starts: {5, 9} and an empty line give the words 5, 9, terminator,
  // terminator and the table 4, 2, 1, 4.
  std::vector<std::int16_t> words;
  std::vector<std::int32_t> table;

  explicit Runs(int capacity = 4096)
      : words(static_cast<std::size_t>(capacity), 0), table(sc_records::kLineTableEntries, 0) {}

  // Does not check the positions, so a test can build lines the writer must refuse. The words have
  // to fit the capacity.
  static Runs of(const std::vector<Line>& lines, int capacity = 4096) {
    Runs r(capacity);
    int next = 1;
    for (const Line& line : lines) {
      r.table[2 + r.table[1]] = next;
      ++r.table[1];
      for (int v : line) r.words[next++ - 1] = static_cast<std::int16_t>(v);
      r.words[next++ - 1] = sc_records::kTerminator;
    }
    r.table[0] = next - 1;
    return r;
  }

  // Reverses of() by following the starts in the table, so wrong starts show up as wrong lines.
  // Every line needs its terminator, the sole end of the inner loop.
  std::vector<Line> lines() const {
    std::vector<Line> out;
    for (int i = 1; i <= table[1]; ++i) {
      Line line;
      for (int w = table[i + 1]; words[w - 1] != sc_records::kTerminator; ++w)
        line.push_back(words[w - 1]);
      out.push_back(line);
    }
    return out;
  }
};

// A standard SC character header: blocks of 3 and 12 words, scale 1.
std::vector<float> sc_header() {
  std::vector<float> h(100, 0.0f);
  // Two length words, a block of 3 from h[2] and a block of 12 from h[5] make up the 17 header
  // words, so h[16] is the last of them.
  h[2] = 3;
  h[3] = 65;
  h[5] = 12;
  h[8] = 300;
  h[16] = 1;
  return h;
}

struct Packed {
  int status = -1;
  std::vector<std::int16_t> words;  // the packed words in use, length pair included
  std::vector<float> header;
  std::int16_t area[100] = {};
};

Packed pack(const char* command, const Runs& runs, int capacity = 4096) {
  Packed p;
  p.header = sc_header();
  // With the 0x5555 filling, zeros in the result, the fill byte included, must have been written
  // by the coder and cannot be left over.
  std::vector<std::int16_t> packed(static_cast<std::size_t>(capacity) + 1, 0x5555);
  Runs in = runs;  // the coding does not change them, but takes them as writable
  const int run_capacity = static_cast<int>(in.words.size());
  code_runs_sc_(command, packed.data(), capacity, p.header.data(), p.area, 100, in.words.data(),
                run_capacity, in.table.data(), p.status, 5);
  // The length pair is used only on success; after a refusal words stays empty.
  if (p.status == 0) {
    const int length = 2048 * packed[0] + packed[1];
    p.words.assign(packed.begin(), packed.begin() + length);
  }
  return p;
}

struct Unpacked {
  int status = -1;
  Runs runs;
};

Unpacked unpack(std::vector<std::int16_t> packed, int run_capacity = 4096) {
  Unpacked u{-1, Runs(run_capacity)};
  std::vector<float> h = sc_header();
  // The pair 0, 2 is an empty contour area: its length counts the two words themselves.
  std::int16_t area[100] = {0, 2};
  // The capacity is exactly the size of the vector, so a test sets where the data ends by the
  // words it lists.
  const int capacity = static_cast<int>(packed.size());
  code_runs_sc_("read ", packed.data(), capacity, h.data(), area, 100, u.runs.words.data(),
                run_capacity, u.runs.table.data(), u.status, 5);
  return u;
}

// Joins two stream bytes, the earlier one in the high half. word(129, 0) is 33024 and is stored as
// -32512.
std::int16_t word(int high, int low) { return static_cast<std::int16_t>((high << 8) | low); }

// Packing table: scan lines, the packed words they give (by hand from the layout of the
// stream), and the line starts they read back with.
struct PackCase {
  std::string name;
  std::vector<Line> lines;
  std::vector<std::int16_t> packed;
  std::vector<int> starts;
};

void PrintTo(const PackCase& c, std::ostream* os) { *os << c.name; }

class PackingTable : public ::testing::TestWithParam<PackCase> {};

TEST_P(PackingTable, PacksAsTheTableSaysAndReadsBack) {
  const PackCase& c = GetParam();
  const Runs runs = Runs::of(c.lines);
  Packed p = pack("write", runs);
  ASSERT_EQ(p.status, 0);
  EXPECT_EQ(p.words, c.packed);
  // Entry length: 17 header words, the empty contour area, the packed words.
  const int length = 19 + static_cast<int>(c.packed.size());
  // For three identical lines the packed data has 4 words, so the entry length is 19 + 4 = 23,
  // held as the pair 0, 23.
  EXPECT_EQ(p.header[0] * 2048 + p.header[1], length);
  EXPECT_EQ(p.area[0], 0);
  EXPECT_EQ(p.area[1], 2);

  Unpacked u = unpack(c.packed);
  ASSERT_EQ(u.status, 0);
  EXPECT_EQ(u.runs.lines(), c.lines);
  ASSERT_EQ(u.runs.table[1], static_cast<int>(c.starts.size()));
  for (std::size_t i = 0; i < c.starts.size(); ++i) EXPECT_EQ(u.runs.table[2 + i], c.starts[i]);
  // A line takes its positions and one terminator: three lines {5, 9} use 3 * 3 = 9 words.
  int used = 0;
  for (const Line& line : c.lines) used += static_cast<int>(line.size()) + 1;
  EXPECT_EQ(u.runs.table[0], used);
}

// A line is stored as differences, the first one from position 1, and ends with a 0: {5, 9} gives
// 4, 4, 0. An extra value after the pairs is the number of repeats. A blank line is just such a
// count, which may be 0, and then the 0. Values above 127 take two bytes, 128 + value / 128 and
// value % 128, so 200 becomes 129, 72. An odd number of bytes is filled up with a 0.
INSTANTIATE_TEST_SUITE_P(
    Sc, PackingTable,
    ::testing::Values(
        PackCase{"NoScanLines", {}, {0, 2}, {}},
        // 4, 4 then the count 2 and 0.
        PackCase{"ThreeIdenticalLines", {{5, 9}, {5, 9}, {5, 9}},
                 {0, 4, word(4, 4), word(2, 0)}, {1, 4, 7}},
        // 4, 0.
        PackCase{"FiveEmptyLines", {{}, {}, {}, {}, {}}, {0, 3, word(4, 0)}, {1, 2, 3, 4, 5}},
        // 0, 2, 0 (the last low half is the fill byte).
        PackCase{"FirstRunAtPositionOne", {{1, 3}}, {0, 4, word(0, 2), word(0, 0)}, {1}},
        // 0, 129 72 (200 in two bytes), 0.
        PackCase{"DifferenceOf200TakesTwoBytes", {{1, 201}},
                 {0, 4, word(0, 129), word(72, 0)}, {1}},
        // 127, 127, 0.
        PackCase{"DifferenceOf127TakesOneByte", {{128, 255}},
                 {0, 4, word(127, 127), word(0, 0)}, {1}},
        // 16383 is the largest value: 255 127.
        PackCase{"LargestDifference", {{1, 16384}}, {0, 4, word(0, 255), word(127, 0)}, {1}},
        // 4, 4, 0 | 1, 0 | 1, 129 0, 0.
        PackCase{"EmptyLinesBetweenLines", {{5, 9}, {}, {}, {2, 130}},
                 {0, 7, word(4, 4), word(0, 1), word(0, 1), word(129, 0), word(0, 0)},
                 {1, 4, 5, 6}},
        // 2, 2, 5, 2, the count 1, 0.
        PackCase{"TwoRunsRepeatedOnce", {{3, 5, 10, 12}, {3, 5, 10, 12}},
                 {0, 5, word(2, 2), word(5, 2), word(1, 0)}, {1, 6}},
        // An empty line alone: 0, 0.
        PackCase{"OneEmptyLine", {{}}, {0, 3, word(0, 0)}, {1}},
        // A repeat only counts the lines that follow directly.
        PackCase{"RepeatsAreConsecutive", {{5, 9}, {5, 9}, {6, 9}, {5, 9}},
                 {0, 7, word(4, 4), word(1, 0), word(5, 3), word(0, 4), word(4, 0)},
                 {1, 4, 7, 10}}),
    [](const auto& info) { return info.param.name; });

TEST(ScRunCoding, WwrfWritesEveryLineWithoutRepeats) {
  const Runs runs = Runs::of({{5, 9}, {5, 9}, {5, 9}});
  // Without repeats the three lines take 9 bytes, filled up to 5 words, and the length pair makes
  // 7.
  Packed p = pack("wwrf ", runs);
  ASSERT_EQ(p.status, 0);
  EXPECT_EQ(p.words, (std::vector<std::int16_t>{0, 7, word(4, 4), word(0, 4), word(4, 0),
                                                  word(4, 4), word(0, 0)}));
  Unpacked u = unpack(p.words);
  ASSERT_EQ(u.status, 0);
  EXPECT_EQ(u.runs.lines(), runs.lines());
}

TEST(ScRunCoding, CommandsInUpperCasePackToo) {
  const Runs runs = Runs::of({{5, 9}});
  // Shorter commands are padded with blanks to the five characters the call is told to read.
  for (const char* command : {"WRITE", "NEW  ", "new  ", "APP  ", "app  ", "WWRF "}) {
    Packed p = pack(command, runs);
    EXPECT_EQ(p.status, 0) << command;
    EXPECT_EQ(p.words, (std::vector<std::int16_t>{0, 4, word(4, 4), word(0, 0)})) << command;
  }
}

// What the writer refuses: nothing is coded that a reader would read differently.
struct RefusedCase {
  std::string name;
  std::vector<Line> lines;
  int status;
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class WriterRefuses : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(WriterRefuses, GivesItsStatus) {
  const RefusedCase& c = GetParam();
  EXPECT_EQ(pack("write", Runs::of(c.lines)).status, c.status);
}

// A difference above 16383 does not fit two bytes, an odd number of positions would read back as a
// repeat count, and equal positions would give a 0 that ends the line early.
INSTANTIATE_TEST_SUITE_P(
    Sc, WriterRefuses,
    ::testing::Values(RefusedCase{"DifferenceOf16384", {{1, 16385}}, 21},
                      RefusedCase{"FirstDifferenceOf16384", {{16385, 16390}}, 21},
                      RefusedCase{"OddNumberOfPositions", {{5, 9, 12}}, 21},
                      RefusedCase{"PositionsNotIncreasing", {{5, 5}}, 21},
                      RefusedCase{"PositionsFalling", {{9, 5}}, 21},
                      RefusedCase{"PositionZero", {{0, 5}}, 21},
                      RefusedCase{"PositionBeyondTerminator", {{31990, 32001}}, 21}),
    [](const auto& info) { return info.param.name; });

TEST(ScRunCoding, MetricBeyondOneWordGives21) {
  Runs runs = Runs::of({{5, 9}});
  std::vector<float> h = sc_header();
  h[9] = 40000;
  std::int16_t packed[64] = {}, area[8] = {};
  int status = -1;
  code_runs_sc_("write", packed, 64, h.data(), area, 8, runs.words.data(), 4096,
                runs.table.data(), status, 5);
  EXPECT_EQ(status, 21);
  // A large negative value still fits one word. The same variables are used again, so status has
  // to go from 21 back to 0.
  h[9] = -32767;
  code_runs_sc_("write", packed, 64, h.data(), area, 8, runs.words.data(), 4096,
                runs.table.data(), status, 5);
  EXPECT_EQ(status, 0);
}

TEST(ScRunCoding, PackedCapacityExceededGives17) {
  std::vector<Line> lines;
  // No two lines are equal, so no repeat shortens them. Line i packs to i, 39, 0, and the 60 bytes
  // fill 30 words.
  for (int i = 0; i < 20; ++i) lines.push_back({1 + i, 40 + i});
  const Runs runs = Runs::of(lines);
  // 20 lines of 3 bytes need 30 words after the length pair.
  EXPECT_EQ(pack("write", runs, 31).status, 17);
  EXPECT_EQ(pack("write", runs, 32).status, 0);
}

TEST(ScRunCoding, LineTableBeyondTheFormatIsRefused) {
  Runs runs = Runs::of({{}});
  // The table is changed after of() built it, so a bad count or start must be noticed before it
  // serves as an index.
  runs.table[1] = sc_records::kMaxLines + 1;  // more lines than a line table holds
  EXPECT_EQ(pack("write", runs).status, 17);
  runs.table[1] = -1;
  EXPECT_EQ(pack("write", runs).status, 17);
  runs.table[1] = 1;
  runs.table[2] = 5000;  // a line start beyond the run words
  EXPECT_EQ(pack("write", runs).status, 21);
}

TEST(ScRunCoding, LineWithoutTerminatorIsRefused) {
  Runs runs(8);
  runs.table[1] = 1;
  runs.table[2] = 1;
  // The values 1, 3 up to 15 are rising and even in number, so the missing terminator is the one
  // reason to refuse. The search for it has to stop at word 8.
  for (int i = 0; i < 8; ++i) runs.words[i] = static_cast<std::int16_t>(2 * i + 1);
  EXPECT_EQ(pack("write", runs).status, 21);
}

TEST(ScRunCoding, HeaderWithOtherBlockLengthsIsRefused) {
  Runs runs = Runs::of({{5, 9}});
  std::vector<float> h = sc_header();
  h[2] = 4;
  std::int16_t packed[64] = {}, area[8] = {};
  int status = -1;
  code_runs_sc_("write", packed, 64, h.data(), area, 8, runs.words.data(), 4096,
                runs.table.data(), status, 5);
  EXPECT_EQ(status, 21);
}

// What the reader refuses.
TEST(ScRunCoding, ReaderRefusesMoreLinesThanTheTableHolds) {
  // 16383, 0 is an empty line followed by 16383 more: 16384 lines.
  Unpacked u = unpack({0, 4, word(255, 127), word(0, 0)}, 20000);
  // Room for 20000 run words rules out the run capacity as the cause of the 17.
  EXPECT_EQ(u.status, 17);
  // Exactly 15000 lines are fine: 14999 = 128 + 117, 23.
  u = unpack({0, 4, word(245, 23), word(0, 0)}, 20000);
  EXPECT_EQ(u.status, 0);
  EXPECT_EQ(u.runs.table[1], 15000);
}

TEST(ScRunCoding, ReaderRefusesRunsBeyondItsCapacity) {
  // Three identical lines need 9 run words.
  EXPECT_EQ(unpack({0, 4, word(4, 4), word(2, 0)}, 8).status, 17);
  EXPECT_EQ(unpack({0, 4, word(4, 4), word(2, 0)}, 9).status, 0);
}

TEST(ScRunCoding, ReaderRefusesBrokenStreams) {
  struct Broken {
    const char* what;
    std::vector<std::int16_t> packed;
    int status;
  };
  // In the fourth case two steps of 16383 lead from 1 to 32767, past the terminator. The last two
  // cases give a length of 1, less than the pair itself, and a length of 9 where 3 words are
  // present.
  const std::vector<Broken> cases = {
      {"line without its 0", {0, 3, word(4, 4)}, 3},
      {"two-byte value cut off", {0, 3, word(4, 129)}, 3},
      {"second byte of a value above 127", {0, 4, word(4, 129), word(200, 0)}, 3},
      {"position reaching the terminator", {0, 5, word(255, 127), word(255, 127), word(0, 0)}, 3},
      {"length pair shorter than its own words", {0, 1}, 3},
      {"length pair longer than the packed words", {0, 9, word(4, 4)}, 3},
  };
  for (const Broken& b : cases) EXPECT_EQ(unpack(b.packed).status, b.status) << b.what;
}

TEST(ScRunCoding, RepeatCountMayPassTheLastPosition) {
  // A line ending at 31999 repeated 2 times: the count added to it passes 32000.
  Runs runs = Runs::of({{16000, 31999}, {16000, 31999}, {16000, 31999}});
  Packed p = pack("write", runs);
  ASSERT_EQ(p.status, 0);
  // The reader must see that a 0 follows the value before judging it: 31999 + 2 = 32001 would be
  // refused as a position, but the 2 is a count.
  Unpacked u = unpack(p.words);
  ASSERT_EQ(u.status, 0);
  EXPECT_EQ(u.runs.lines(), runs.lines());
}

TEST(ScRunCoding, ScaleOfTwoIsRefusedOnRead) {
  std::vector<std::int16_t> packed = {0, 4, word(4, 4), word(0, 0)};
  std::vector<float> h = sc_header();
  // The stream is valid and is read again below with 1.9, so the scale alone decides between 21
  // and 0.
  h[16] = 2;
  Runs runs(64);
  std::int16_t area[8] = {0, 2};
  int status = -1;
  code_runs_sc_("read ", packed.data(), 4, h.data(), area, 8, runs.words.data(), 64,
                runs.table.data(), status, 5);
  EXPECT_EQ(status, 21);
  h[16] = 1.9f;  // truncated to 1
  code_runs_sc_("read ", packed.data(), 4, h.data(), area, 8, runs.words.data(), 64,
                runs.table.data(), status, 5);
  EXPECT_EQ(status, 0);
}

TEST(ScRunCoding, RandomScansRoundTrip) {
  // The fixed seed gives the same lines on every run, so a failing round can be repeated.
  std::mt19937 random(20260101);
  for (int round = 0; round < 200; ++round) {
    std::vector<Line> lines;
    const int count = static_cast<int>(random() % 60);
    for (int i = 0; i < count; ++i) {
      // About a third of the lines after the first copy the one before, which brings out repeat
      // counts.
      if (!lines.empty() && random() % 3 == 0) {
        lines.push_back(lines.back());  // identical to the previous line
        continue;
      }
      Line line;
      const int runs = static_cast<int>(random() % 5);
      // These limits keep every line valid: x grows by at least 1 and reaches at most 300 + 8 *
      // 3127 + 7 * 200 = 26716, below the terminator, and no difference comes near 16383.
      int x = 1 + static_cast<int>(random() % 300);
      for (int r = 0; r < 2 * runs; ++r) {
        if (random() % 10 == 0) x += 128 + static_cast<int>(random() % 3000);  // two bytes
        line.push_back(x);
        x += 1 + static_cast<int>(random() % 200);
      }
      lines.push_back(line);
    }
    const Runs runs = Runs::of(lines, 8192);
    for (const char* command : {"write", "wwrf "}) {
      Packed p = pack(command, runs, 8192);
      ASSERT_EQ(p.status, 0);
      Unpacked u = unpack(p.words, 8192);
      ASSERT_EQ(u.status, 0);
      ASSERT_EQ(u.runs.lines(), lines) << "round " << round << " " << command;
    }
  }
}

}  // namespace
