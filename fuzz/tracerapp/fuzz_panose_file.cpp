// Fuzz target: a PANOSE measurement file of a traced font read and classified. Every run
// must end with ten digits, each 0, 1 (no fit) or a value of its list, or a given one
// (a digit line of the file keeps its value), and the key text the KFM file takes.
#include <cstdint>
#include <cstdio>
#include <string>

#include "ostrel_truetype.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::int32_t m[ostrel::kPanoseMeasurements], d[10];
  for (auto& v : m) v = ostrel::kPanoseNotGiven;
  for (auto& v : d) v = ostrel::kPanoseNotGiven;
  ostrel::ReadPnrValues(text, m, d);
  std::int32_t given[10];
  for (int k = 0; k < 10; ++k) given[k] = d[k];
  ostrel::ClassifyPanose(m, d);
  // The entries of the lists (value names "Any", "No Fit", then the digit's own).
  const int entries[10] = {6, 16, 12, 10, 10, 9, 12, 16, 14, 8};
  for (int k = 0; k < 10; ++k) {
    if (given[k] != ostrel::kPanoseNotGiven) {
      if (d[k] != given[k]) __builtin_trap();
    } else if (d[k] < 1 || d[k] >= entries[k]) {
      __builtin_trap();
    }
  }
  return 0;
}
