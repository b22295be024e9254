// Reading back a traced QK font: every character with its points and contour area.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "qk_record_file.h"

// Status stays -1 until an open is tried, then holds the first nonzero result or 0. After a failed
// character read, glyphs keeps those read before it, so check status before relying on the map.
struct TracedFont {
  int status = -1;
  std::vector<std::int16_t> header;  // header words 0 .. 79
  std::map<int, qk_file_test::QKGlyph> glyphs;
};

inline TracedFont read_traced_font(const std::string& path) {
  TracedFont f;
  qk_file_test::QKFile file(57, 2000000);
  f.status = file.file_command(record_file::kOpenReadOnly, path);
  if (f.status != 0) return f;
  f.header.assign(file.buffer(), file.buffer() + 80);
  std::vector<int> numbers(70000);
  int maximum = 70000, count = 0, s = 0;
  get_char_numbers_(file.buffer(), maximum, count, numbers.data(), s);
  for (int i = 0; i < count; ++i) {
    // A copy goes to the read, so the map key below is the listed number whatever happens to the
    // argument.
    int number = numbers[i];
    qk_file_test::QKGlyph g;
    const int r = file.read(number, g, "READ", 40000);
    if (r != 0) {
      f.status = r;
      return f;
    }
    f.glyphs[numbers[i]] = g;
  }
  return f;
}
