// Small value routines of the engine and the run setup records.
#include "engine_values.h"

#include <cstring>
#include <string>

#include "record_file.h"

// Holds small helpers for values, characters and run records, and builds the header of a target
// file from that of its source. The header routine works on 16-bit words: it checks all block
// lengths first, copies the blocks, and then overwrites the name, extension, date and flag words.
double keep_real_value(double value) { return value; }

double keep_real_value_2(double value) { return value; }

// The two bytes are copied, so p need not be aligned. The result is unsigned: bytes FF FF give
// 65535, not -1.
int load_int16(const void* p) {
  std::uint16_t v = 0;
  std::memcpy(&v, p, sizeof v);
  return static_cast<int>(v);
}

bool is_delimiter_char(char c) {
  if (c == ' ' || c == '_' || c == '*') return false;
  if (c >= '0' && c <= '9') return false;
  if (c >= 'a' && c <= 'z') return false;
  if (c >= 'A' && c <= 'Z') return false;
  return true;
}

// The pointers refer to members of this same record, so it must stay in place while they are used.
void set_typeface_path_pointers(EngineRunRecord& run) {
  run.source = &run.source_path;
  run.target = &run.target_path;
}

// Word b + 1 of the source holds the length c of the second block. With b = 70 and c = 30 the
// source needs at least 102 words and the target 105. All checks come before the first write, so a
// return of 1 leaves the target unchanged.
int build_target_header_(std::span<const std::int16_t> source, std::string_view name,
                         std::string_view extension, std::span<std::int16_t> target,
                         int name_length, int extension_length) {
  const std::size_t n = source.size();
  if (n < 2) return 1;
  const int b = source[1];
  // The first block holds at least the words up to 58 (flag word).
  if (b < 58 || static_cast<std::size_t>(b) + 1 >= n) return 1;
  const int c = source[static_cast<std::size_t>(b) + 1];
  if (c < 1) return 1;
  const std::size_t last = static_cast<std::size_t>(b) + static_cast<std::size_t>(c) + 4;
  if (last >= target.size() || static_cast<std::size_t>(b + c + 1) >= n) return 1;
  // 1. The first block.
  for (int w = 1; w <= b; ++w) target[static_cast<std::size_t>(w)] = source[static_cast<std::size_t>(w)];
  // 2. The file name, blanks removed, padded to 14 columns, two characters a word.
  std::string file;
  const std::string_view nm = name.substr(0, static_cast<std::size_t>(std::max(0, name_length)));
  const std::string_view ex =
      extension.substr(0, static_cast<std::size_t>(std::max(0, extension_length)));
  // The padding added here disappears again in the loop below: "abc" and "qk" give "abc.qk", which
  // is then filled to 14 characters for words 3 to 9.
  std::string full = std::string(nm) + std::string(10 - std::min<std::size_t>(10, nm.size()), ' ') +
                     "." + std::string(ex) + std::string(2 - std::min<std::size_t>(2, ex.size()), ' ');
  for (char ch : full)
    if (ch != ' ') file.push_back(ch);
  file.resize(14, ' ');
  std::memcpy(&target[3], file.data(), 14);
  // 3. Extension and dates.
  char ext2[2] = {' ', ' '};
  for (std::size_t k = 0; k < 2 && k < ex.size(); ++k) ext2[k] = ex[k];
  std::memcpy(&target[49], ext2, 2);
  int day = 0, month = 0, year = 0;
  current_date_(day, month, year);
  target[50] = static_cast<std::int16_t>(day);
  target[51] = static_cast<std::int16_t>(month);
  target[52] = static_cast<std::int16_t>(year);
  target[53] = static_cast<std::int16_t>(day);
  target[54] = static_cast<std::int16_t>(month);
  target[55] = static_cast<std::int16_t>(year);
  // 4. The second block; the flag word cleared.
  for (int w = b + 1; w <= b + c; ++w) target[static_cast<std::size_t>(w)] = source[static_cast<std::size_t>(w)];
  // Word 58 lies inside the first block because b is at least 58, so it must be cleared after that
  // block is copied.
  target[58] = 0;
  // 5. The closing words and the total length.
  target[static_cast<std::size_t>(b + c + 1)] = source[static_cast<std::size_t>(b + c + 1)];
  target[static_cast<std::size_t>(b + c + 2)] = 3;
  target[static_cast<std::size_t>(b + c + 3)] = 1;
  target[static_cast<std::size_t>(b + c + 4)] = 1024;
  // The total counts word 0 as well: the last index written is b + c + 4.
  target[0] = static_cast<std::int16_t>(b + c + 5);
  return 0;
}
