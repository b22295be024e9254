// Stem statistics files from outside, read as the Type 1 generator reads the ".st" file
// beside a typeface.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "fuzz_support.h"
#include "type1_hints.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  if (size > 64 * 1024) return 0;
  // One scratch file on the memory file system, written over for each input (a folder
  // made and removed on the disk for each took most of the run's time).
  static const std::string path = fuzz_support::scratch_path("font.st");
  if (!fuzz_support::write_file(path, data, size)) return 0;
  T1StemStatistics h, v;
  if (read_stem_statistics_file(path.c_str(), h, v) == 0) {
    if (h.count < 0 || h.count > kT1StemStatisticsMax || v.count < 0 || v.count > kT1StemStatisticsMax) __builtin_trap();
    for (int i = 1; i < h.count; ++i)
      if (h.widths[static_cast<std::size_t>(i - 1)] > h.widths[static_cast<std::size_t>(i)]) __builtin_trap();
  }
  return 0;
}
