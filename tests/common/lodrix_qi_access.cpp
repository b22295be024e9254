// Record switches of QI typefaces and the text helpers of the QI layer.
#include <gtest/gtest.h>

#include <cstring>

#include "qi_access.h"
#include "qi_builder.h"
#include "qi_glyphs.h"

using namespace qitest;

namespace {
// Runs one string command through rwbqi_ and returns its status. The status starts at -1, so a
// call that sets nothing cannot pass for success. The resizes keep a glyph's points, so one helper
// serves writes and reads, and n comes back changed when a command picks the number.
int Switch(const char* command, QI_FILE*& f, long& n, Glyph& g) {
  int st = -1, cap = static_cast<int>(g.area.size()), pts = 2000;
  g.kinds.resize(2000), g.x.resize(2000), g.y.resize(2000);
  rwbqi_(command, f, n, g.h, g.area.data(), cap, g.kinds.data(), g.x.data(), g.y.data(), pts, st,
         static_cast<int>(std::strlen(command)));
  return st;
}
}  // namespace

TEST(QiSwitches, FileAndCharacterCommands) {
  TempDir dir;
  std::string field = dir / "sw.qi";
  // Padded with blanks to 300 characters, and the full length is passed below, as a Fortran caller
  // would do with a fixed-length string.
  field.resize(300, ' ');
  QI_FILE* f = nullptr;
  int cmd = 2, st = -1;
  long mem = 0;
  rwsqi_(cmd, f, field.c_str(), mem, st, static_cast<int>(field.size()));
  ASSERT_EQ(st, 0);
  EXPECT_EQ(f->path, dir / "sw.qi") << "trailing blanks removed";
  long n = 4;
  Glyph g = BoxGlyph();
  std::memset(g.area.data(), 0, g.area.size() * 2);  // the switch builds the area itself
  EXPECT_EQ(Switch("write", f, n, g), 0);
  n = 6;
  g = BoxGlyph();
  EXPECT_EQ(Switch("new  ", f, n, g), 0) << "trailing blanks ignored";
  n = 4;
  g = BoxGlyph();
  EXPECT_EQ(Switch("new", f, n, g), 19);
  Glyph r;
  n = 4;
  // The refused command must leave n at 4, because the next call searches on from it and finds 6.
  EXPECT_EQ(Switch("NEXT", f, n, r), 99) << "upper case is not a command";
  EXPECT_EQ(Switch("next", f, n, r), 0);
  EXPECT_EQ(n, 6);
  EXPECT_EQ(r.h[7], 10);
  EXPECT_EQ(Switch("prev", f, n, r), 0);
  EXPECT_EQ(n, 4);
  n = 0;
  g = BoxGlyph();
  EXPECT_EQ(Switch("app", f, n, g), 0);
  // Append ignores the incoming 0 and takes the highest number plus one: 6 + 1 = 7.
  EXPECT_EQ(n, 7);
  // "chk" only builds the contour area.
  const auto before = ReadFile(dir / "sw.qi");
  g = BoxGlyph(1, 1);
  EXPECT_EQ(Switch("chk", f, n, g), 0);
  // Two contours need 6 * 2 + 2 = 14 words, so the capacity of 7 below is too small.
  EXPECT_EQ(g.area[1], 14);
  int small = 7, pts = 10;
  rwbqi_("chk", f, n, g.h, g.area.data(), small, g.kinds.data(), g.x.data(), g.y.data(), pts, st, 3);
  EXPECT_EQ(st, 17) << "the contour area does not fit";
  rwbqi_("write", f, n, g.h, g.area.data(), small, g.kinds.data(), g.x.data(), g.y.data(), pts, st, 5);
  EXPECT_EQ(st, 17);
  // Neither chk nor the refused write may touch the file.
  EXPECT_EQ(ReadFile(dir / "sw.qi"), before);
  n = 6;
  EXPECT_EQ(Switch("del", f, n, r), 0);
  n = 6;
  EXPECT_EQ(Switch("read", f, n, r), 18);
  long nums[4] = {};
  int count = -1;
  qifile_char_numbers(f, 1, 0, 0, nums, 4, count, st);
  EXPECT_EQ(st, 0);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(nums[0], 4);
  EXPECT_EQ(nums[1], 7);
  // Of the remaining 4 and 7, only 7 lies within 5 to 10.
  qifile_char_numbers(f, 2, 5, 10, nums, 4, count, st);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(nums[0], 7);
  // Two numbers do not fit a capacity of 1.
  qifile_char_numbers(f, 1, 0, 0, nums, 1, count, st);
  EXPECT_EQ(st, 30);
  cmd = 3;
  rwsqi_(cmd, f, field.c_str(), mem, st, static_cast<int>(field.size()));
  EXPECT_EQ(st, 0);
  cmd = 6;
  rwsqi_(cmd, f, field.c_str(), mem, st, static_cast<int>(field.size()));
  EXPECT_EQ(st, 0);
  EXPECT_EQ(f, nullptr);
  // The file survives closing because it still holds characters.
  EXPECT_TRUE(Exists(dir / "sw.qi"));
}

TEST(QiSwitches, TextHelpers) {
  EXPECT_EQ(last_non_blank("ab  ", 4), 1);
  // The result is a zero-based index, so 0 also stands for an all-blank string.
  EXPECT_EQ(last_non_blank("    ", 4), 0);
  TempDir dir;
  WriteFile(dir / "l.txt", {'a', 'b', '\r', '\n', 'c', '\r', 'd', '\n', 'e'});
  std::FILE* fp = std::fopen((dir / "l.txt").c_str(), "rb");
  char line[16];
  std::vector<std::string> got;
  while (read_text_line(line, sizeof line, fp)) got.push_back(line);
  std::fclose(fp);
  // CR LF counts as one line end, a lone CR also ends a line, and the unterminated last line gains
  // a newline.
  EXPECT_EQ(got, (std::vector<std::string>{"ab\n", "c\n", "d\n", "e\n"}));
}
