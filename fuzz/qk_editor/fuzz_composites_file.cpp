// Composites files from outside, read as Merge Composites and Replace Base Characters
// read them: every line comes back non-empty, without line ends and at most 1023
// characters long; a line that parses holds at least three character numbers of 16
// bits. The same bytes cut into lines in memory stay within the line buffer.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "afx_memfile.h"
#include "velmora_batch_composites.h"
#include "text_lines.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  CMemFile file;
  file.Write(data, static_cast<UINT>(size));
  file.SeekToBegin();
  CString line;
  while (ReadFileLine(file, line)) {
    const std::string& s = line.str();
    if (s.empty() || s.size() > static_cast<std::size_t>(kMaxTextLine) || s[0] == '\n' || s[0] == '\r' ||
        s.find_first_of("\r\n") != std::string::npos)
      std::abort();
    if (const auto numbers = composites::ParseLine(s)) {
      if (numbers->size() < 3) std::abort();
      for (int n : *numbers)
        if (n < 0 || n > 65535) std::abort();
    }
  }
  // In memory: a zero-terminated copy walked with a small line buffer.
  std::vector<char> text(data, data + size);
  text.push_back('\0');
  const char* end = text.data() + std::strlen(text.data());
  const char* pos = text.data();
  char buffer[16];
  while (*pos != '\0') {
    const char* next = CopyNextLine(pos, buffer, sizeof buffer);
    if (next <= pos || next > end || std::strlen(buffer) >= sizeof buffer) std::abort();
    pos = next;
  }
  return 0;
}
