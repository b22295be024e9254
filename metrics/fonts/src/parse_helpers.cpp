// Shared parsing and geometry helpers of the run library.
#include "parse_helpers.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>

// The line comes back as a malloc'd, NUL-terminated copy that the caller frees; the buffer itself
// is not changed. A NUL byte ends the text just as the end pointer does, and in both cases next
// stays null, which marks the last line. An empty line gives an empty string, not null.
char* next_buffer_line(const char* pos, const char** next, const char* end) {
  if (next) *next = nullptr;
  if (!pos || !end || pos > end) return nullptr;
  const char* p = pos;
  while (p < end && *p && *p != '\n' && *p != '\r') ++p;
  const bool line_end = p < end && (*p == '\n' || *p == '\r');
  const std::size_t n = static_cast<std::size_t>(p - pos);
  char* line = static_cast<char*>(std::malloc(n + 1));
  if (!line) return nullptr;
  std::memcpy(line, pos, n);
  line[n] = 0;
  if (line_end) {
    const char* after = p + 1;
    // A carriage return and a line feed in a row count as one break, so a CRLF file gives no empty
    // line after each real one.
    if (*p == '\r' && after < end && *after == '\n') ++after;
    if (next) *next = after > end ? nullptr : after;
  }
  return line;
}

void file_access_flags(const char* path, int* exists, int* readable, int* writable) {
  const bool ok = path && *path;
  if (exists) *exists = ok && access(path, F_OK) == 0;
  if (readable) *readable = ok && access(path, R_OK) == 0;
  if (writable) *writable = ok && access(path, W_OK) == 0;
}

void coordinate_extent(const std::int16_t* values, int count, std::int16_t* smallest, std::int16_t* largest) {
  std::int16_t lo = 32767, hi = -32767;
  for (int i = 0; values && i < count; ++i) {
    if (values[i] < lo) lo = values[i];
    if (values[i] > hi) hi = values[i];
  }
  if (smallest) *smallest = lo;
  if (largest) *largest = hi;
}

// With a = (1,0), b = (1,1) and c = (1,-1) the crosses are 1 and -1, c's is negated to 1, both
// dots are 1, and the result is -1. Early returns leave the later outputs unwritten.
int straddle_test(Direction a, Direction b, Direction c, double* cross_b, double* cross_c, double* dot_b,
                  double* dot_c) {
  double ab = a.x * b.y - b.x * a.y;
  double ac = a.x * c.y - c.x * a.y;
  if ((ab > 0 && ac > 0) || (ac < 0 && !(ab > 0))) return 0;
  const bool left = ab > 0;
  if (left) ac = -ac;
  else ab = -ab;
  if (cross_b) *cross_b = ab;
  if (cross_c) *cross_c = ac;
  if (ab < 0.0015 || ac < 0.0015) return 0;
  const double db = b.x * a.x + b.y * a.y, dc = c.x * a.x + c.y * a.y;
  if (dot_b) *dot_b = db;
  if (dot_c) *dot_c = dc;
  if (db < 0.1 || dc < 0.1) return 0;
  return left ? -1 : 1;
}

// Input and result are 16.16 numbers: 262144 (4.0) gives 131072 (2.0). Zero and negative values
// are returned unchanged.
std::int32_t fixed_sqrt(std::int32_t value) {
  if (value <= 0) return value;
  // Digit by digit over value x 65536 (48 bits): the truncated root.
  std::uint64_t n = static_cast<std::uint64_t>(value) << 16;
  std::uint64_t root = 0, bit = std::uint64_t{1} << 62;
  while (bit > n) bit >>= 2;
  while (bit) {
    if (n >= root + bit) {
      n -= root + bit;
      root = (root >> 1) + bit;
    } else {
      root >>= 1;
    }
    bit >>= 2;
  }
  return static_cast<std::int32_t>(root);
}
