// Small routines the run library shares: text buffers read line by line, a file's access
// rights, the extent of a coordinate array, a side test of two directions, and a
// fixed-point square root.
#pragma once
#include <cstdint>

// A new NUL-terminated copy (malloc) of the line at pos, or null; next is the position
// after the line end (CR LF counts as one), 0 at the last line or past the end.
char* next_buffer_line(const char* pos, const char** next, const char* end);

// Each flag is 1 when the file system grants that access to the path.
void file_access_flags(const char* path, int* exists, int* readable, int* writable);

// The smallest and largest value (32767 and -32767 for an empty array).
void coordinate_extent(const std::int16_t* values, int count, std::int16_t* smallest, std::int16_t* largest);

struct Direction {
  double x, y;
};
// Whether b and c lie on opposite sides of a, each clearly: -1 (b left, c right), 1, or 0.
int straddle_test(Direction a, Direction b, Direction c, double* cross_b, double* cross_c, double* dot_b,
                  double* dot_c);

// The square root of value x 65536 (8 fraction bits of the root of value); values of 0
// or below are returned as they are.
std::int32_t fixed_sqrt(std::int32_t value);
