// Engine status texts, the status mapping and the small value routines.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine_commands.h"
#include "engine_status.h"
#include "engine_values.h"
#include "record_file.h"

namespace {

TEST(EngineStatus, Texts) {
  // 65 fills the character number in the texts and 3 the contour or Dig number.
  const long numbers[2] = {65, 3};
  struct C {
    int status;
    const char* in;
    const char* out;
  } cases[] = {
      {1002, "./abc.qi", "abc       qi"},
      {1003, "fonts/abcdefghijkl.qi", "abcdefghijklq"},
      {1005, "abcdefghijklmnop", "abcdefghijklm"},
      {1013, "dir/x.qk", "x         qk"},
      {1004, "/w/out.qi", "Not enough memory during processing /w/out.qi"},
      {1006, "t.qi", "Unable to enlarge character directory in t.qi"},
      {1008, "t", "Data in two font headers are different"},
      {1010, "t", "Unable to process this format"},
      {1011, "t", "Error in the QK font header "},
      {2014, "t", "bad curve extremes in character: 65 contour:3"},
      {2016, "kept as it is", "kept as it is"},
      {2017, "out.qi", "character  65 in out.qi not superseded "},
      {2018, "out.qi", "character  65 not converted  to out.qi"},
      {2020, "t", "curve extreme inserted in character: 65 behind Dig:3"},
      {2025, "t", "total width overflow in character: 65"},
      {1007, "no result", "no result"},
      {2021, "verdict", "verdict"},
  };
  for (const C& c : cases) {
    std::string text = c.in;
    // The string is rewritten in place, so each case starts from a fresh copy of its input. 1007,
    // 2016 and 2021 hand it back unchanged.
    format_status_message(numbers, text, c.status);
    EXPECT_EQ(text, c.out) << c.status;
  }
  EXPECT_EQ(format_typeface_file_name(nullptr), "");
  EXPECT_EQ(after_first_backslash("no-slash"), "no-slash");
  // The cut comes after the first forward slash, so later folders stay in the result.
  EXPECT_EQ(after_first_backslash("a/b/c"), "b/c");
}

TEST(EngineStatus, FileStatusMapping) {
  // Several file statuses share one engine status. 18 and -1 stand for values with no entry of
  // their own and must give 0.
  const std::vector<std::pair<int, int>> map = {
      {0, 0},     {1, 1002},  {2, 1002},  {5, 1002},  {6, 1002},  {21, 1002}, {3, 1003},
      {8, 1003},  {24, 1003}, {4, 1005},  {7, 1005},  {20, 1005}, {22, 1005}, {23, 1005},
      {15, 1015}, {16, 1006}, {17, 1004}, {19, 2017}, {25, 1008}, {26, 1010}, {30, 1012},
      {60, 1012}, {62, 1012}, {50, 1013}, {61, 1009}, {18, 0},    {-1, 0}};
  for (auto [file, engine] : map) {
    // Starting from -99 shows that the routine writes its result even when that result is 0.
    int s = -99;
    status_to_message_number(file, s);
    EXPECT_EQ(s, engine) << file;
  }
}

TEST(EngineValues, SmallRoutines) {
  const unsigned char b[] = {0x00, 0x34, 0x12, 0xFF, 0xFF};
  EXPECT_EQ(load_int16(b + 1), 0x1234);  // unaligned
  // FF FF must come back as 65535 and not as -1: the two bytes are widened without a sign.
  EXPECT_EQ(load_int16(b + 3), 65535);
  EXPECT_EQ(keep_real_value(-2.75), -2.75);
  EXPECT_EQ(keep_real_value_2(1e-300), 1e-300);
  for (char c : std::string("_* 09azAZ")) EXPECT_FALSE(is_delimiter_char(c)) << c;
  // Printed as a number because the tab and byte 0x80 would not be readable in a failure message.
  for (char c : std::string("-.,;/\\\t\x80")) EXPECT_TRUE(is_delimiter_char(c)) << int(c);
  EngineRunRecord run;
  set_typeface_path_pointers(run);
  run.source_path = "a.qk";
  // The path was assigned after the pointers were set, so this holds only if source points at the
  // record's own string.
  EXPECT_EQ(*run.source, "a.qk");
  EXPECT_EQ(run.target, &run.target_path);
}

TEST(EngineValues, TargetHeader) {
  // A source header: first block of 69 words, second block of 3, one closing word.
  std::vector<std::int16_t> src(80, 0);
  src[1] = 69;
  // Each word holds its own index, so a word copied to the wrong place shows up by its value.
  for (int w = 2; w <= 69; ++w) src[static_cast<std::size_t>(w)] = static_cast<std::int16_t>(w);
  // The 7 must not reach the target, where word 58 is expected to be 0.
  src[58] = 7;
  // A block length counts its own word: the first block starts at word 1, so the second starts at
  // 1 + 69 = 70 and the closing word is at 70 + 3 = 73.
  src[70] = 3;
  src[71] = 71;
  src[72] = 72;
  src[73] = 99;  // the closing word
  std::vector<std::int16_t> out(80, -1);
  ASSERT_EQ(build_target_header_(src, "ABC       ", "qk", out), 0);
  char name[15] = {};
  std::memcpy(name, &out[3], 14);
  EXPECT_STREQ(name, "ABC.qk        ");
  char ext[3] = {};
  std::memcpy(ext, &out[49], 2);
  EXPECT_STREQ(ext, "qk");
  int day = 0, month = 0, year = 0;
  current_date_(day, month, year);
  EXPECT_EQ(out[52], year);
  EXPECT_EQ(out[55], year);
  EXPECT_EQ(out[51], month);
  EXPECT_EQ(out[58], 0);
  EXPECT_EQ(out[2], 2);
  EXPECT_EQ(out[70], 3);
  EXPECT_EQ(out[72], 72);
  EXPECT_EQ(out[73], 99);
  EXPECT_EQ(out[74], 3);
  EXPECT_EQ(out[75], 1);
  EXPECT_EQ(out[76], 1024);
  // Word 0 holds the number of words in use: the appended block fills 74 to 76, so the total with
  // word 0 itself is 77.
  EXPECT_EQ(out[0], 77);
  // Block lengths that do not fit the record leave the target alone.
  std::vector<std::int16_t> bad = src;
  // 1 + 200 lies beyond the 80 words of the record.
  bad[1] = 200;
  std::vector<std::int16_t> untouched(80, -1);
  EXPECT_EQ(build_target_header_(bad, "ABC", "qk", untouched), 1);
  EXPECT_EQ(untouched, std::vector<std::int16_t>(80, -1));
  bad = src;
  bad[70] = 30000;
  EXPECT_EQ(build_target_header_(bad, "ABC", "qk", untouched), 1);
  EXPECT_EQ(build_target_header_({}, "ABC", "qk", untouched), 1);
}

}  // namespace
