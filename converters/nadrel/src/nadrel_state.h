// The library-wide records of one conversion (one conversion runs at a time).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "byte_reader.h"
#include "nadrel.h"

namespace nadrel {

// The customer file being built: header block, index and the path data so far.
struct FileBlocks {
  std::vector<std::uint8_t> header;
  std::vector<std::uint32_t> index;
  std::vector<std::uint8_t> data;  // at most kDataBlockBytes
};

// The BE font being read or written.
struct BEFont {
  int unit = 21;
  char mode = ' ';
  std::vector<std::int16_t> buffer;
  std::vector<std::int16_t> area, point_words;
  bool write_failed = false;
};

struct State {
  FileBlocks file;
  BEFont be;
  // The customer file being read, whole; its block is kept for the next conversion when
  // it is small (a new block of more than 128 KiB is mapped and faulted in page by page).
  std::vector<std::uint8_t> customer;
  Outcome outcome;
};
extern State state;

// A progress line on the standard output (err: the standard error), kept in the outcome;
// a problem line also becomes the outcome's first problem when there is none yet.
void print(const std::string& line, bool err = false, bool problem = false);
std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

constexpr int kBufferWords = 1000000;
constexpr int kAreaWords = 30002;

// Writes a big-endian word.
inline void put32(std::uint8_t* p, std::uint32_t v) {
  p[0] = std::uint8_t(v >> 24);
  p[1] = std::uint8_t(v >> 16);
  p[2] = std::uint8_t(v >> 8);
  p[3] = std::uint8_t(v);
}

}  // namespace nadrel
