// Fuzz target: a customer glyph file converted into a BE font. Every run must end with a
// status, read nothing outside the file, and leave a BE font that the record engine reads
// back character by character.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "be_records.h"
#include "nadrel.h"
#include "record_file.h"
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
// cost more than the reading, the sanitizer's allocator mapping the larger ones anew.
void check_font(const std::string& path) {
  static fuzz_support::Area<std::int16_t> buffer_area(1000000), area_area(30002), word_area(60002);
  static fuzz_support::Area<short> kind_area(30000);
  static fuzz_support::Area<float> x_area(30000), y_area(30000);
  std::int16_t* buffer = buffer_area.zeroed();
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
  // The conversion's progress lines are not wanted here.
  if (!std::freopen("/dev/null", "w", stdout)) return 0;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string in = work_dir() + "/in.256", be = work_dir() + "/out.be";
  if (!fuzz_support::write_file(in, data, size)) return 0;
  std::remove(be.c_str());
  int status = -1;
  ReadMarbecFile(&status, in.c_str(), be.c_str());
  if (status < 0) std::abort();
  if (std::filesystem::exists(be)) check_font(be);
  return 0;
}
