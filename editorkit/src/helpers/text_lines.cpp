// Line-by-line reading of text files and memory texts.
#include "text_lines.h"

namespace {
bool IsLineEnd(char c) { return c == '\n' || c == '\r'; }
}  // namespace

// Empty lines are never returned, and FALSE means no further character of a line could be read. A
// line longer than kMaxTextLine is split: its remainder comes with the next call.
BOOL ReadFileLine(CFile& file, CString& line) {
  char buffer[kMaxTextLine + 1];
  int length = 0;
  char c = 0;
  // Line ends before the line.
  for (;;) {
    if (file.Read(&c, 1) != 1) return FALSE;
    if (!IsLineEnd(c)) break;
  }
  buffer[length++] = c;
  while (length < kMaxTextLine) {
    if (file.Read(&c, 1) != 1 || IsLineEnd(c)) break;
    buffer[length++] = c;
  }
  line = CString(buffer, length);
  return TRUE;
}

// Returns where the next call should go on. A full buffer stops inside the line: with lineSize 4,
// "abcdef" gives "abc" and then "def".
const char* CopyNextLine(const char* text, char* line, std::size_t lineSize) {
  if (line != nullptr && lineSize > 0) line[0] = '\0';
  if (text == nullptr) return text;
  if (line == nullptr || lineSize == 0) return text;
  std::size_t copied = 0;
  const char* p = text;
  while (*p != '\0' && !IsLineEnd(*p) && copied + 1 < lineSize) line[copied++] = *p++;
  line[copied] = '\0';
  if (IsLineEnd(*p)) {
    ++p;
    if (IsLineEnd(*p)) ++p;
  }
  return p;
}

int SetFileTypeCreator(CString path, CString type, CString creator) {
  (void)path;
  (void)type;
  (void)creator;
  return 0;
}
