// Stem statistics files from outside, read as the Type 1 generator reads the ".st" file
// beside a typeface.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "type1_hints.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  if (size > 64 * 1024) return 0;
  char dir[] = "/tmp/fuzz-t1st-XXXXXX";
  if (!::mkdtemp(dir)) return 0;
  const std::string path = std::string(dir) + "/font.st";
  if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  T1StemStatistics h, v;
  if (read_stem_statistics_file(path.c_str(), h, v) == 0) {
    if (h.count < 0 || h.count > kT1StemStatisticsMax || v.count < 0 || v.count > kT1StemStatisticsMax) __builtin_trap();
    for (int i = 1; i < h.count; ++i)
      if (h.widths[static_cast<std::size_t>(i - 1)] > h.widths[static_cast<std::size_t>(i)]) __builtin_trap();
  }
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  return 0;
}
