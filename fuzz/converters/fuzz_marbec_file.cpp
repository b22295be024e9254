// Fuzz target: a customer glyph file converted into a BE font. Every run must end with a
// status, read nothing outside the file, and leave a BE font that the record engine reads
// back character by character.
//
// An input whose first byte is 0 is the file itself (the rest of the input). Any other
// first byte begins the file's short form: the 536 header bytes, a count n, n index
// entries (a two-byte entry number, low byte first, and the entry's four bytes as the
// file holds them), then the path data. The file made of it is the header, the index of
// 32,768 entries with those set (the others 0) and the path data. A file holds its whole
// index before the first path (131,608 bytes), and libFuzzer copies every input of more
// than 128 KiB into a block it maps anew for each run; the short form reaches the same
// roads with inputs of a few hundred bytes.
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "be_records.h"
#include "nadrel.h"
#include "record_file.h"
#include "whole_file.h"
#include "fuzz_support.h"

namespace {
struct WorkDir {
  std::string path = "/tmp";
  WorkDir() {
    std::string tmpl = fuzz_support::temp_base() + "/korrin-fuzz-marbec-XXXXXX";
    if (const char* d = ::mkdtemp(tmpl.data())) path = d;
  }
  ~WorkDir() {
    std::error_code ec;
    if (path != "/tmp") std::filesystem::remove_all(path, ec);
  }
};
const std::string& work_dir() {
  static const WorkDir dir;
  return dir.path;
}

// Reads every character of the BE font; aborts when the font cannot be read.
// The work areas are made once and cleared for each font: made afresh (some 2.6 MB) they
// cost more than the reading, the sanitizer's allocator mapping the larger ones anew. The
// I/O buffer is not cleared here: the open fills it (the font's words, zeros behind).
void check_font(const std::string& path) {
  static fuzz_support::Area<std::int16_t> buffer_area(1000000), area_area(30002), word_area(60002);
  static fuzz_support::Area<short> kind_area(30000);
  static fuzz_support::Area<float> x_area(30000), y_area(30000);
  std::int16_t* buffer = buffer_area.data();
  std::int16_t* area = area_area.zeroed();
  std::int16_t* words = word_area.zeroed();
  short* k = kind_area.zeroed();
  float* x = x_area.zeroed();
  float* y = y_area.zeroed();
  char mode = ' ';
  int command = record_file::kOpenReadOnly, unit = 60, length = buffer_area.isize(), st = 0;
  rws_(command, unit, path.c_str(), buffer, length, &mode, st, int(path.size()));
  if (st != 0) std::abort();
  int number = -1;
  for (;;) {
    float h[17] = {};
    int spare = 0, area_cap = 30002, word_cap = 60002, cap = 30000;
    rwbbe_("next ", unit, number, &mode, "be", spare, buffer, length, h, area, area_cap,
           words, word_cap, k, x, y, cap, st, 5, 1, 2);
    if (st == record_file::kNotFound) break;
    if (st != 0) std::abort();
  }
  command = record_file::kClose;
  rws_(command, unit, path.c_str(), buffer, length, &mode, st, int(path.size()));
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The conversion's progress lines are not wanted here, nor syncing files that never
  // outlive the process.
  whole_file::set_sync(false);
  if (!std::freopen("/dev/null", "w", stdout)) return 0;
  return 0;
}

// The file of a short form (see above), in a block kept for the process.
const std::vector<std::uint8_t>& expanded(const std::uint8_t* data, std::size_t size) {
  static std::vector<std::uint8_t> file;
  constexpr std::size_t kHeader = nadrel::kHeaderBytes, kData = nadrel::kDataOffset;
  file.assign(data, data + std::min(size, kHeader));
  if (size <= kHeader) return file;
  file.resize(kData, 0);
  const std::size_t n = data[kHeader];
  std::size_t at = kHeader + 1;
  for (std::size_t i = 0; i < n && at + 6 <= size; ++i, at += 6) {
    const std::size_t entry = (data[at] | data[at + 1] << 8) % nadrel::kIndexEntries;
    std::memcpy(&file[kHeader + 4 * entry], data + at + 2, 4);
  }
  if (at < size) file.insert(file.end(), data + at, data + size);
  return file;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string in = work_dir() + "/in.256", be = work_dir() + "/out.be";
  if (data[0] == 0) {
    if (!fuzz_support::write_file(in, data + 1, size - 1)) return 0;
  } else {
    const std::vector<std::uint8_t>& file = expanded(data + 1, size - 1);
    if (!fuzz_support::write_file(in, file.data(), file.size())) return 0;
  }
  std::remove(be.c_str());
  int status = -1;
  ReadMarbecFile(&status, in.c_str(), be.c_str());
  if (status < 0) std::abort();
  if (std::filesystem::exists(be)) check_font(be);
  return 0;
}
