// The customer glyph format: index entries, the exact bytes of a small file, both
// directions on small fonts and files, and damaged or missing input.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <iterator>

#include "nadrel_support.h"
#include "scoped_temp_dir.h"

using namespace nadrel_test;
using qkbe_test::read_font;

namespace {

std::uint32_t word_at(const std::string& s, std::size_t at) {
  return (std::uint32_t(std::uint8_t(s[at])) << 24) | (std::uint32_t(std::uint8_t(s[at + 1])) << 16) |
         (std::uint32_t(std::uint8_t(s[at + 2])) << 8) | std::uint32_t(std::uint8_t(s[at + 3]));
}

int read_marbec(const std::string& in, const std::string& be) {
  int status = -1;
  ReadMarbecFile(&status, in.c_str(), be.c_str());
  return status;
}

TEST(NadrelIndex, EntriesOfCharacterNumbers) {
  const struct { int number, entry; } cases[] = {
      {65, 64}, {101, 128}, {9499, 12130}, {1, 0}, {199, 226}, {25599, 32738},
      {100, -1}, {0, -1}, {-5, -1}, {25601, -1}, {40000, -1}};
  for (const auto& c : cases) {
    EXPECT_EQ(nadrel::IndexEntryOf(c.number), c.entry) << c.number;
    if (c.entry >= 0) { EXPECT_EQ(nadrel::CharacterOfEntry(c.entry), c.number) << c.number; }
  }
}

// One square character gives the header, the index and one command with four points.
TEST(NadrelWrite, OneSquareFontGivesTheExactFile) {
  ScopedTempDir dir;
  const std::string be = dir / "square.be", out = dir / "square.256";
  BEChar c;
  c.number = 65;
  c.total = 8192;  // one file unit a font unit
  c.square(0, 0, 4096);
  ASSERT_EQ(write_be_font(be, {c}), 0);
  ASSERT_EQ(WriteMarbecFile(be.c_str(), out.c_str(), "Typeface", "VRQ"), 0);
  const std::string got = read_file(out);
  ASSERT_EQ(got.size(), 131608u + 20u);
  CustomerFile want;
  want.add(65, {kCmd | 0x1 | 0x4 | 0x8, P(12288, 20479), P(16384, 20479), P(16384, 16383),
                P(12288, 16383)});
  EXPECT_EQ(got, want.bytes());
  EXPECT_EQ(nadrel::LastOutcome().Summary(), "1 characters converted.");

  // Back: five points (the closing one added) on a 15,000-unit em.
  const std::string back = dir / "back.be";
  ASSERT_EQ(read_marbec(out, back), 0);
  const auto font = read_font(back, false);
  ASSERT_EQ(font.status, 0);
  ASSERT_EQ(font.chars.size(), 1u);
  const auto& b = font.chars[0];
  EXPECT_EQ(b.number, 65);
  EXPECT_EQ(b.k, (std::vector<short>{12, 13, 13, 13, 13}));
  EXPECT_EQ(b.h[8], 15000);
  EXPECT_EQ(b.h[9], 0);
  EXPECT_EQ(b.h[10], 7500);
  EXPECT_EQ(b.h[11], 7500);
  EXPECT_EQ(b.x, (std::vector<float>{0, 7500, 7500, 0, 0}));
  EXPECT_EQ(b.y, (std::vector<float>{0, 0, 7500, 7500, 0}));
}

// Bezier runs, straight runs and the sense bits; the decoder's kinds.
TEST(NadrelWrite, BezierAndStraightRunsRoundTrip) {
  ScopedTempDir dir;
  const std::string be = dir / "a.be", out = dir / "a.256", back = dir / "b.be";
  BEChar c;
  c.number = 101;
  c.total = 8192;
  // A D shape: up the stem, a Bezier bow back down (clockwise: sense -1).
  c.k = {12, 15, 14, 14, 15};
  c.x = {0, 0, 3000, 3000, 0};
  c.y = {0, 4000, 4000, 0, 0};
  ASSERT_EQ(write_be_font(be, {c}), 0);
  ASSERT_EQ(WriteMarbecFile(be.c_str(), out.c_str(), "Typeface", "VRQ"), 0);
  const std::string got = read_file(out);
  ASSERT_EQ(got.size(), 131608u + 4u * 6u);
  const std::vector<std::uint32_t> words = {kCmd | 0x1 | 0x2 | 0x8, P(12288, 20479),
                                            kCmd | 0x20,            P(12288, 16479),
                                            P(15288, 16479),        P(15288, 20479)};
  for (std::size_t i = 0; i < words.size(); ++i)
    EXPECT_EQ(word_at(got, 131608 + 4 * i), words[i]) << i;
  EXPECT_EQ(word_at(got, 536 + 4 * 128), 131608u);
  ASSERT_EQ(read_marbec(out, back), 0);
  const auto font = read_font(back, false);
  ASSERT_EQ(font.chars.size(), 1u);
  // Anchors come back as corners; the closing point is added after the control points.
  EXPECT_EQ(font.chars[0].k, (std::vector<short>{12, 13, 14, 14, 13}));
}

TEST(NadrelWrite, BadCharactersAreSkippedOrStopTheRun) {
  struct Case {
    const char* what;
    BEChar bad;
    int status;            // of WriteMarbecFile
    const char* problem;   // part of the first problem line
  };
  auto square = [](int number) {
    BEChar c;
    c.number = number;
    c.square(0, 0, 1000);
    return c;
  };
  BEChar far_out = square(8);
  far_out.x = {0, 40000, 40000, 0, 0};  // beyond 15 bits once scaled by 8192 / 15000
  far_out.total = 15000;
  BEChar no_entry = square(200);
  BEChar no_sense = square(9);
  no_sense.forced_sense = 0;
  BEChar lone_control = square(10);
  lone_control.k = {12, 14, 15, 15, 15};
  const Case cases[] = {
      {"far out", far_out, 0, "character 8 skipped: a point lies outside"},
      {"cell 0", no_entry, 0, "character 200 skipped: its number has no entry"},
      {"no sense", no_sense, 11, "sense of rotation"},
      {"lone control point", lone_control, 12, "Bezier segment"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScopedTempDir dir;
    const std::string be = dir / "f.be", out = dir / "f.256";
    std::ofstream(out) << "old";
    ASSERT_EQ(write_be_font(be, {square(5), c.bad, square(301)}), 0);
    EXPECT_EQ(WriteMarbecFile(be.c_str(), out.c_str(), "Typeface", "VRQ"), c.status);
    EXPECT_NE(nadrel::LastOutcome().first_error.find(c.problem), std::string::npos)
        << nadrel::LastOutcome().first_error;
    EXPECT_EQ(nadrel::LastOutcome().Summary(), nadrel::LastOutcome().first_error);
    const std::string got = read_file(out);
    if (c.status != 0) {
      EXPECT_EQ(got, "old");  // an encoding error leaves the old file
      continue;
    }
    // The others are converted.
    ASSERT_GT(got.size(), 131608u);
    EXPECT_NE(word_at(got, 536 + 4 * nadrel::IndexEntryOf(5)), 0u);
    EXPECT_NE(word_at(got, 536 + 4 * nadrel::IndexEntryOf(301)), 0u);
    EXPECT_EQ(nadrel::LastOutcome().converted, 2);
  }
}

TEST(NadrelWrite, ZeroTotalWidthIsSkipped) {
  ScopedTempDir dir;
  const std::string be = dir / "f.be", out = dir / "f.256";
  BEChar square;
  square.number = 4;
  square.square(0, 0, 100);
  ASSERT_EQ(write_be_font(be, {square}), 0);
  // Write the empty character with a total width of 0 by hand.
  std::vector<std::int16_t> buffer(record_file::kStandardBufferWords, 0);
  char mode = ' ';
  int command = record_file::kOpen, unit = 44, length = int(buffer.size()), st = 0;
  rws_(command, unit, be.c_str(), buffer.data(), length, &mode, st, int(be.size()));
  ASSERT_EQ(st, 0);
  float h[17] = {0, 0, 3, 3, 0, 12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
  std::vector<std::int16_t> area{0, 2}, words(16, 0);
  short k[1];
  float x[1], y[1];
  int spare = 0, area_cap = 2, word_cap = 16, cap = 1, number = 3;
  rwbbe_("write", unit, number, &mode, "BE", spare, buffer.data(), length, h, area.data(), area_cap,
         words.data(), word_cap, k, x, y, cap, st, 5, 1, 2);
  ASSERT_EQ(st, 0);
  command = record_file::kFlush;
  rws_(command, unit, be.c_str(), buffer.data(), length, &mode, st, int(be.size()));
  command = record_file::kClose;
  rws_(command, unit, be.c_str(), buffer.data(), length, &mode, st, int(be.size()));
  EXPECT_EQ(WriteMarbecFile(be.c_str(), out.c_str(), "Typeface", "VRQ"), 0);
  EXPECT_NE(nadrel::LastOutcome().first_error.find("character 3 skipped: its total width"),
            std::string::npos)
      << nadrel::LastOutcome().first_error;
  EXPECT_EQ(nadrel::LastOutcome().converted, 1);
}

TEST(NadrelWrite, AMissingBEFontWritesNoFile) {
  ScopedTempDir dir;
  const std::string out = dir / "f.256";
  std::ofstream(out) << "old";
  EXPECT_EQ(WriteMarbecFile((dir / "none.be").c_str(), out.c_str(), "Typeface", "VRQ"), 7);
  EXPECT_EQ(read_file(out), "old");
  EXPECT_NE(nadrel::LastOutcome().first_error.find(" error opening inputfile"), std::string::npos);
  EXPECT_EQ(WriteMarbecFile((dir / "none.be").c_str(), (dir / "new.256").c_str(), "T", "M"), 7);
  EXPECT_FALSE(std::filesystem::exists(dir / "new.256"));
}

// A file of three characters whose third offset goes back: the first two are converted.
TEST(NadrelRead, DecreasingOffsetsStopTheScan) {
  ScopedTempDir dir;
  CustomerFile f;
  const std::vector<std::uint32_t> square = {kCmd | 0x5 | 0x8, P(12288, 20479), P(13288, 20479),
                                             P(13288, 19479), P(12288, 19479)};
  f.add(1, square).add(2, square).add(3, square);
  f.index[2] = f.index[0];  // character 3 points back at the first one
  const std::string in = dir.Write("f.256", f.bytes()), be = dir / "f.be";
  EXPECT_EQ(read_marbec(in, be), 0);
  const auto font = read_font(be, false);
  ASSERT_EQ(font.chars.size(), 2u);
  EXPECT_EQ(font.chars[0].number, 1);
  EXPECT_EQ(font.chars[1].number, 2);
  EXPECT_EQ(font.chars[1].n(), 5);
  EXPECT_NE(nadrel::LastOutcome().first_error.find("index entry 2"), std::string::npos);
}

TEST(NadrelRead, StatusesOfDamagedFiles) {
  const std::vector<std::uint32_t> square = {kCmd | 0x5 | 0x8, P(12288, 20479), P(13288, 20479),
                                             P(13288, 19479), P(12288, 19479)};
  struct Case {
    const char* what;
    std::string bytes;
    int status;
    std::size_t chars;  // in the BE font afterwards
  };
  std::string truncated = CustomerFile().add(1, square).bytes();
  truncated.resize(truncated.size() - 2);
  std::vector<std::uint32_t> big(1 + 30001, P(12300, 20000));
  big[0] = kCmd | 0x5 | 0x8;
  std::string beyond = CustomerFile().add(1, square).bytes();
  beyond[536 + 4] = 0x7f;  // character 2 far beyond the end
  const Case cases[] = {
      {"arcs", CustomerFile().add(1, square).add(2, {kCmd | 0x1 | 0x10, P(1, 1)}).bytes(), 3, 1},
      {"too short", std::string(1000, '\0'), 9, 0},
      {"truncated point", truncated, 0, 1},
      {"too many points", CustomerFile().add(1, big).add(2, square).bytes(), 0, 1},
      {"cell above 99", [&] {
         CustomerFile c;
         c.add(1, square).add(2, square);
         c.index[99] = c.index[1];  // entry 99: cell 100, left out
         return c.bytes();
       }(), 0, 2},
      {"offset beyond the end", beyond, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScopedTempDir dir;
    const std::string in = dir.Write("f.256", c.bytes), be = dir / "f.be";
    EXPECT_EQ(read_marbec(in, be), c.status);
    const auto font = read_font(be, false);
    if (c.status == 9) {
      EXPECT_FALSE(std::filesystem::exists(be));
      continue;
    }
    EXPECT_EQ(font.status, 0);
    EXPECT_EQ(font.chars.size(), c.chars);
  }
}

TEST(NadrelRead, IntoAnExistingFontReplacesOnlyItsCharacters) {
  ScopedTempDir dir;
  BEChar a, b;
  a.number = 1;
  a.square(0, 0, 500);
  b.number = 2;
  b.square(100, 100, 300);
  const std::string be = dir / "f.be";
  ASSERT_EQ(write_be_font(be, {a, b}), 0);
  const auto before = read_font(be, false);
  CustomerFile f;
  f.add(2, {kCmd | 0x5 | 0x8, P(12288, 20479), P(14336, 20479), P(14336, 18431)});
  const std::string in = dir.Write("f.256", f.bytes());
  EXPECT_EQ(read_marbec(in, be), 0);
  const auto after = read_font(be, false);
  ASSERT_EQ(after.chars.size(), 2u);
  EXPECT_EQ(after.chars[0].x, before.chars[0].x);
  EXPECT_EQ(after.chars[0].k, before.chars[0].k);
  EXPECT_EQ(after.chars[1].n(), 4);  // the triangle, closed
  EXPECT_EQ(after.chars[1].h[10], 3750);
  // The font's own name and kind stay (the words after them follow the records).
  for (std::size_t i = 0; i < 50; ++i)
    EXPECT_EQ(after.header[i], before.header[i]) << "word " << i;
}

// Characters at both ends of the index and around the blocks of empty entries that the
// scan passes over whole: every one is found, none twice.
TEST(NadrelRead, CharactersAnywhereInTheIndexAreFound) {
  ScopedTempDir dir;
  const int numbers[] = {1, 63, 64, 65, 99, 101, 163, 164, 12865, 25599};
  CustomerFile f;
  for (int n : numbers) f.add(n, {kCmd | 0x5 | 0x8, P(12288, 20479), P(14336, 20479), P(14336, 18431)});
  const std::string in = dir.Write("f.256", f.bytes()), be = dir / "f.be";
  EXPECT_EQ(read_marbec(in, be), 0);
  const auto font = read_font(be, false);
  std::vector<int> got;
  for (const auto& c : font.chars) got.push_back(static_cast<int>(c.h[3]));
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got, std::vector<int>(std::begin(numbers), std::end(numbers)));
  EXPECT_EQ(nadrel::LastOutcome().converted, static_cast<int>(std::size(numbers)));
}

TEST(NadrelRead, MissingOrUnreadableFilesChangeNoFont) {
  ScopedTempDir dir;
  BEChar a;
  a.number = 1;
  a.square(0, 0, 500);
  const std::string be = dir / "f.be";
  ASSERT_EQ(write_be_font(be, {a}), 0);
  const std::string old = read_file(be);
  EXPECT_EQ(read_marbec(dir / "none.256", be), 1);
  EXPECT_EQ(nadrel::LastOutcome().first_error, "file does not exist " + dir / "none.256");
  EXPECT_EQ(read_file(be), old);
  EXPECT_EQ(read_marbec(dir / "none.256", dir / "new.be"), 1);
  EXPECT_FALSE(std::filesystem::exists(dir / "new.be"));
  // A folder opens but does not read.
  dir.Mkdir("folder.256");
  EXPECT_EQ(read_marbec(dir / "folder.256", be), 6);
  EXPECT_EQ(read_file(be), old);
  if (::geteuid() != 0) {
    const std::string locked = dir.Write("locked.256", CustomerFile().bytes());
    ::chmod(locked.c_str(), 0);
    EXPECT_EQ(read_marbec(locked, be), 2);
    EXPECT_EQ(nadrel::LastOutcome().first_error, "no read permission " + locked);
    EXPECT_EQ(read_file(be), old);
  }
  // A BE font that cannot be created: the file was read, the status is 7.
  const std::string in = dir.Write("f.256", CustomerFile().bytes());
  EXPECT_EQ(read_marbec(in, dir / "no/such/folder/f.be"), 7);
}

}  // namespace

namespace {
// A Bezier piece whose second control point lies on the start point still gets its
// closing anchor: a contour ends on an anchor.
TEST(NadrelRead, ContoursEndOnAnAnchor) {
  ScopedTempDir dir;
  CustomerFile f;
  f.add(1, {kCmd | 0x5 | 0x20, P(12288, 20479), P(13288, 19479), P(12288, 20479)});
  const std::string in = dir.Write("f.256", f.bytes()), be = dir / "f.be";
  EXPECT_EQ(read_marbec(in, be), 0);
  const auto font = read_font(be, false);
  ASSERT_EQ(font.chars.size(), 1u);
  EXPECT_EQ(font.chars[0].k, (std::vector<short>{12, 14, 14, 13}));
}
}  // namespace
