// Fuzz target: open a QI file (read-only and for update) and read every character;
// opened for update, write a character, append one and save; the last byte chooses
// memory mode.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "qi_file.h"

namespace {
std::string scratch_path() {
  static const std::string p = fuzz_support::scratch_path("input.qi");
  return p;
}

void read_all(QI_FILE*& f) {
  float h[17];
  std::vector<std::int16_t> area(6002);
  std::vector<std::int16_t> kinds(4000);
  std::vector<float> x(4000), y(4000);
  long n = 0;
  for (int i = 0; i < 200; ++i) {
    int st = 0;
    qifile_char_op(qi::kNext, f, n, h, area.data(), static_cast<int>(area.size()), kinds.data(), x.data(),
                   y.data(), static_cast<int>(kinds.size()), st);
    if (st == 18 || st == 50) break;
  }
  int st = 0;
  long k = 1;
  qifile_char_op(qi::kRead, f, k, h, area.data(), 8, kinds.data(), x.data(), y.data(), 3, st);
}
// A small character written over character 1, a new one appended, the file saved:
// damaged files must refuse these without a memory error.
void write_one(QI_FILE*& f) {
  std::vector<short> kinds = {12, 13, 13, 13, 13};
  std::vector<float> x = {100, 600, 600, 100, 100}, y = {0, 0, 700, 700, 0};
  std::vector<std::int16_t> area = {0, 8, 5, 100, 600, -1, 0, 5};
  float h[17] = {0, 0, 3, 1, 0, 12, 0, 5, 800, 100, 500, 200, 100, 600, 0, 700, 1};
  for (int op : {qi::kWrite, qi::kAppend}) {
    long number = 1;
    int st = 0;
    std::vector<float> xs = x;
    qifile_char_op(op, f, number, h, area.data(), static_cast<int>(area.size()), kinds.data(), xs.data(),
                   y.data(), static_cast<int>(kinds.size()), st);
  }
  int st = 0;
  qifile_command(qi::kSave, f, "", 0, st);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > (1u << 20)) return 0;
  const std::string path = scratch_path();
  for (int command : {qi::kOpenReadOnly, qi::kOpenUpdate}) {
    if (!fuzz_support::write_file(path, data, size)) return 0;
    QI_FILE* f = nullptr;
    int st = 0;
    const long memory = size && (data[size - 1] & 1) ? 1 << 16 : 0;
    qifile_command(command, f, path.c_str(), memory, st);
    if (f) {
      read_all(f);
      if (command == qi::kOpenUpdate) write_one(f);
      qifile_command(qi::kClose, f, "", 0, st);
    }
  }
  std::remove(path.c_str());
  std::remove((path + "_REO").c_str());
  return 0;
}
