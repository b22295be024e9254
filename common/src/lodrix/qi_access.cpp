// Record switches of the QI typeface and the text helpers of the QI layer.
#include "qi_access.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "char_geometry.h"

namespace {
// Takes the text up to its first NUL or the given length, then drops trailing blanks, so "new  "
// with length 5 gives "new"; null text or a length of 0 or less gives an empty string.
std::string field_text(const char* text, int length) {
  if (!text || length <= 0) return {};
  int n = 0;
  while (n < length && text[n]) ++n;
  while (n > 0 && (text[n - 1] == ' ' || text[n - 1] == '\0')) --n;
  return std::string(text, static_cast<std::size_t>(n));
}
}  // namespace

void rwsqi_(int& command, QI_FILE*& file, const char* name, long& memory_size, int& status,
            int name_length) {
  status = 0;
  std::string path = field_text(name, name_length);
  if (path.size() > 253) path.resize(253);
  qifile_command(command, file, path.c_str(), memory_size, status);
}

// The command must match a table entry exactly, in small letters. Entries with build set first
// have fkhqk_ fill the contour area from the points, so that the record operation gets contours
// that belong to them.
void rwbqi_(const char* command, QI_FILE*& file, long& char_number, float* header,
            std::int16_t* contour_area, int& contour_capacity, std::int16_t* kinds, float* x,
            float* y, int& point_capacity, int& status, int command_length) {
  const std::string c = field_text(command, command_length);
  struct Entry {
    const char* text;
    bool build;
    int op;
  };
  static const Entry table[] = {
      {"read", false, qi::kRead},  {"write", true, qi::kWrite}, {"chk", true, 0},
      {"new", true, qi::kNew},     {"del", false, qi::kDelete}, {"next", false, qi::kNext},
      {"app", true, qi::kAppend},  {"prev", false, qi::kPrevious},
  };
  const Entry* e = nullptr;
  for (const Entry& t : table)
    if (c == t.text) e = &t;
  if (!e) {
    status = 99;
    return;
  }
  if (e->build) {
    const float h7 = header[7];
    // The count arrives as a float: NaN, infinity and negative values become 0, and the cap at
    // 2.0e9 keeps the cast within int range.
    int n = std::isfinite(h7) && h7 > 0 ? static_cast<int>(std::min(h7, 2.0e9f)) : 0;
    n = std::min(n, std::max(point_capacity, 0));
    status = 0;
    fkhqk_(kinds, x, y, n, contour_area, contour_capacity, status);
    // "chk" has operation 0 and ends here, before the typeface file is touched.
    if (status != 0 || e->op == 0) return;
  }
  qifile_char_op(e->op, file, char_number, header, contour_area, contour_capacity, kinds, x, y,
                 point_capacity, status);
}

// Mode 1 takes every key, mode 2 those from low to high inclusive, mode 3 those from low up; any
// other mode returns with count and status unchanged.
void qifile_char_numbers(const QI_FILE* file, int mode, long low, long high, long* numbers,
                         int capacity, int& count, int& status) {
  if (mode < 1 || mode > 3) return;
  count = 0;
  if (!file || file->char_count == 0) {
    status = qi::kNoData;
    return;
  }
  std::vector<std::uint32_t> keys;
  const std::uint32_t lo = static_cast<std::uint32_t>(low), hi = static_cast<std::uint32_t>(high);
  for (std::uint32_t i = 0; i < file->char_count; ++i) {
    const std::uint32_t k = file->Key(static_cast<int>(i));
    if (mode == 2 && (k < lo || k > hi)) continue;
    if (mode == 3 && k < lo) continue;
    keys.push_back(k);
  }
  std::sort(keys.begin(), keys.end());
  // All or nothing: when the keys do not fit, numbers is left untouched and count stays 0.
  if (static_cast<long>(keys.size()) > capacity) {
    status = qi::kCapacity;
    return;
  }
  for (std::size_t i = 0; i < keys.size(); ++i) numbers[i] = static_cast<long>(keys[i]);
  count = static_cast<int>(keys.size());
  status = 0;
}

// The result is an index from 0, and 0 also stands for empty or wholly blank text.
int last_non_blank(const char* text, int length) {
  for (int i = length - 1; i >= 0; --i)
    if (text[i] != ' ') return i;
  return 0;
}

// Ends a line at LF, CR LF or a lone CR and stores it with one '\n'. A longer line is continued by
// the next call: with size 5, "abcde" comes back as "abc\n", then "de\n".
char* read_text_line(char* text, int size, std::FILE* stream) {
  if (size < 3) return nullptr;
  int n = 0, c = 0;
  while (n < size - 2 && (c = std::fgetc(stream)) != EOF) {
    if (c == '\n') break;
    if (c == '\r') {
      const int d = std::fgetc(stream);
      // After a lone CR this character already belongs to the next line.
      if (d != '\n' && d != EOF) std::ungetc(d, stream);
      c = '\n';
      break;
    }
    text[n++] = static_cast<char>(c);
  }
  // A last line without a line end is still returned; null means that nothing was left to read.
  if (n == 0 && c == EOF) return nullptr;
  text[n++] = '\n';
  text[n] = '\0';
  return text;
}
