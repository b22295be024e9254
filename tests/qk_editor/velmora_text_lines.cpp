// Reading text files and memory texts line by line.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "afx_memfile.h"
#include "text_lines.h"

namespace {

// A file in memory holding bytes, positioned at its start.
void Fill(CMemFile& file, const std::string& bytes) {
  // Write leaves the position behind the last byte, so without the seek back the first read would
  // already be at the end of the file.
  file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
  file.SeekToBegin();
}

// Collects lines until ReadFileLine returns false. An empty file, or one of line ends alone, gives
// an empty vector because the very first call fails.
std::vector<std::string> AllLines(const std::string& bytes) {
  CMemFile file;
  Fill(file, bytes);
  std::vector<std::string> lines;
  CString line;
  while (ReadFileLine(file, line)) lines.push_back(line.str());
  return lines;
}

struct FileLinesCase {
  const char* name;
  std::string bytes;
  std::vector<std::string> lines;
};

TEST(ReadFileLine, LinesOfAFile) {
  const std::string longLine(2000, 'x');
  // A line longer than 1023 bytes comes back in pieces without losing any: 2000 bytes give 1023
  // and then 977. A line of exactly 1023 must not leave an empty piece behind it.
  const FileLinesCase cases[] = {
      {"comment file", "12;65;180\r\n\r\n/comment\r\n", {"12;65;180", "/comment"}},
      {"no final line end", "a\nlast", {"a", "last"}},
      {"runs of CR and LF are one end", "\n\r\n\ra\r\r\rb\n\n", {"a", "b"}},
      {"empty file", "", {}},
      {"only line ends", "\r\n\r\n", {}},
      {"long line in pieces", longLine + "\nz", {std::string(1023, 'x'), std::string(977, 'x'), "z"}},
      {"exactly 1023", std::string(1023, 'y') + "\r\n", {std::string(1023, 'y')}},
      {"bytes as they are", "\xe4\xf6;\t x\n", {"\xe4\xf6;\t x"}},
  };
  for (const auto& c : cases) EXPECT_EQ(AllLines(c.bytes), c.lines) << c.name;
}

TEST(ReadFileLine, EndOfFileKeepsTheOldLine) {
  CMemFile file;
  Fill(file, "only\r\n");
  CString line = "before";
  ASSERT_TRUE(ReadFileLine(file, line));
  EXPECT_EQ(line.str(), "only");
  EXPECT_FALSE(ReadFileLine(file, line));
  EXPECT_EQ(line.str(), "only");
  // ReadTextLine reports the same end of file as 0 where ReadFileLine returns false.
  EXPECT_EQ(ReadTextLine(file, line), 0);
}

TEST(ReadFileLine, ReadsAFileOnDisk) {
  const std::string path = testing::TempDir() + "read_file_line.txt";
  {
    // The inner block ends the life of this CFile, which closes it before the same path is opened
    // for reading.
    CFile out(path.c_str(), CFile::modeCreate | CFile::modeWrite);
    // 16 is the byte count without the terminating null: 10 for the first line, 2 for its end, 2
    // for "/c" and 2 for its end.
    out.Write("228;97;776\r\n/c\r\n", 16);
  }
  CStdioFile in(path.c_str(), CFile::modeRead | CFile::typeText);
  CString line;
  ASSERT_EQ(ReadTextLine(in, line), 1);
  EXPECT_EQ(line.str(), "228;97;776");
  ASSERT_EQ(ReadTextLine(in, line), 1);
  EXPECT_EQ(line.str(), "/c");
  EXPECT_EQ(ReadTextLine(in, line), 0);
  in.Close();
  std::remove(path.c_str());
}

// Walks a text with CopyNextLine: each line copied and the offset it returned.
struct Step {
  std::string line;
  // Counted from the start of the whole text, not from the line before.
  std::ptrdiff_t next;
};

struct MemoryLinesCase {
  const char* name;
  const char* text;
  // Includes the terminating null, so a size of 4 holds at most three characters of a line.
  std::size_t bufferSize;
  std::vector<Step> steps;
};

TEST(CopyNextLine, LinesOfAText) {
  // In "A\r\n\r\nB" the first call copies A and skips one CR LF to offset 3. The second finds a
  // line end at once, copies nothing and moves to 5. The last call stops on the terminator at 6.
  const MemoryLinesCase cases[] = {
      {"CR LF", "AB\r\nCD", 16, {{"AB", 4}, {"CD", 6}}},
      {"LF CR is one end", "AB\n\rCD\n", 16, {{"AB", 4}, {"CD", 7}}},
      {"LF LF swallows the empty line", "A\n\nB", 16, {{"A", 3}, {"B", 4}}},
      {"CR LF empty line comes back empty", "A\r\n\r\nB", 16, {{"A", 3}, {"", 5}, {"B", 6}}},
      {"only two ends are skipped", "A\r\r\rB", 16, {{"A", 3}, {"", 4}, {"B", 5}}},
      {"line longer than the buffer", "ABCDEFG\nH", 4, {{"ABC", 3}, {"DEF", 6}, {"G", 8}, {"H", 9}}},
      {"line exactly filling the buffer", "ABC\r\nD", 4, {{"ABC", 5}, {"D", 6}}},
  };
  for (const auto& c : cases) {
    const char* pos = c.text;
    for (const auto& step : c.steps) {
      // Eight guard bytes follow the size that CopyNextLine is told about. The buffer is new for
      // each step, so no text of an earlier line can satisfy the comparison.
      std::vector<char> buffer(c.bufferSize + 8, '#');
      pos = CopyNextLine(pos, buffer.data(), c.bufferSize);
      EXPECT_EQ(std::string(buffer.data()), step.line) << c.name;
      EXPECT_EQ(pos - c.text, step.next) << c.name << " after " << step.line;
      // Nothing is written behind the caller's buffer.
      for (std::size_t i = c.bufferSize; i < buffer.size(); ++i) EXPECT_EQ(buffer[i], '#') << c.name;
    }
  }
}

TEST(CopyNextLine, AtTheEndOfTheTextStaysThere) {
  // A text without its terminator's neighbours: ASan reports any read beyond it.
  std::vector<char> text = {'A', 'B', '\0'};
  char line[8];
  const char* pos = CopyNextLine(text.data(), line);
  ASSERT_EQ(pos, text.data() + 2);
  // The old content is overwritten first, so the empty string below must have been written by the
  // call.
  std::memset(line, 'x', sizeof line);
  EXPECT_EQ(CopyNextLine(pos, line), pos);
  EXPECT_STREQ(line, "");
  EXPECT_EQ(CopyNextLine(static_cast<const char*>(nullptr), line, sizeof line), nullptr);
  // With size 0 there is no room even for a terminator, and the position does not advance.
  EXPECT_EQ(CopyNextLine(text.data(), line, 0), text.data());
}

TEST(SetFileTypeCreator, DoesNothing) {
  const std::string path = testing::TempDir() + "no_such_tagged_file";
  EXPECT_EQ(SetFileTypeCreator(path.c_str(), "QKFO", "QKED"), 0);
  EXPECT_EQ(SetFileTypeAndCreator(path.c_str(), "SCFO", "SCED"), 0);
  // Opening for reading creates nothing, so a null result shows that neither call made the file.
  FILE* f = std::fopen(path.c_str(), "rb");
  EXPECT_EQ(f, nullptr);
  if (f) std::fclose(f);
}

}  // namespace
