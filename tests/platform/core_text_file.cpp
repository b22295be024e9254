#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "afx_file.h"
#include "scoped_temp_dir.h"

namespace {
std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Text files are written with LF and read with LF, CR LF or a lone CR.
TEST(CStdioFile, WritesLineFeedsAndReadsEveryLineEnd) {
  ScopedTempDir tmp;
  const std::string out = tmp / "out.txt";
  {
    CStdioFile f(out.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeText);
    f.WriteString("one\n");
    f.WriteString("two\nthree");
    f.Close();
  }
  EXPECT_EQ(Slurp(out), "one\ntwo\nthree");
  const std::string in = tmp.Write("in.txt", "a\r\nb\rc\n\nlast");
  CStdioFile f;
  ASSERT_TRUE(f.Open(in.c_str(), CFile::modeRead | CFile::typeText));
  CString line;
  std::vector<std::string> lines;
  while (f.ReadString(line)) lines.push_back(line.str());
  EXPECT_EQ(lines, (std::vector<std::string>{"a", "b", "c", "", "last"}));
  f.SeekToBegin();
  char buf[4];
  ASSERT_NE(f.ReadString(buf, sizeof buf), nullptr);
  EXPECT_STREQ(buf, "a\n");  // CR LF comes back as one line feed
  ASSERT_NE(f.ReadString(buf, 2), nullptr);
  EXPECT_STREQ(buf, "b");  // max - 1 characters
}
}  // namespace
