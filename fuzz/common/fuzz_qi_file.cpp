// Fuzz target: open a QI file (read-only and for update) and read every character;
// the first bytes choose memory mode.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "qi_file.h"

namespace {
std::string scratch_path() {
  static const std::string p = "/tmp/fuzz_qi_file_" + std::to_string(getpid()) + ".qi";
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
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > (1u << 20)) return 0;
  const std::string path = scratch_path();
  for (int command : {qi::kOpenReadOnly, qi::kOpenUpdate}) {
    std::FILE* fp = std::fopen(path.c_str(), "wb");
    if (!fp) return 0;
    if (size) std::fwrite(data, 1, size, fp);
    std::fclose(fp);
    QI_FILE* f = nullptr;
    int st = 0;
    const long memory = size && (data[size - 1] & 1) ? 1 << 16 : 0;
    qifile_command(command, f, path.c_str(), memory, st);
    if (f) {
      read_all(f);
      qifile_command(qi::kClose, f, "", 0, st);
    }
  }
  std::remove(path.c_str());
  std::remove((path + "_REO").c_str());
  return 0;
}
