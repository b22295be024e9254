// Fuzz target: read any bytes as a kerning input file with the pair name list reader,
// walk every line and pair, and release the list.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "pair_names.h"

// The reader's count warning goes to the standard output; libFuzzer reports on the error
// stream.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::FILE* quiet = std::freopen("/dev/null", "w", stdout);
  (void)quiet;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > (1u << 16)) return 0;
  PairNameList* list = nullptr;
  read_pair_name_text(reinterpret_cast<const char*>(data), size, &list);
  if (list) {
    std::size_t total = 0;
    for (int i = 0; i < list->line_count; ++i) total += std::strlen(list->lines[i]);
    for (int i = 0; list->pairs && i < 2 * list->pair_count; ++i)
      if (list->pairs[i]) total += std::strlen(list->pairs[i]);
    volatile std::size_t keep = total;  // keeps the walk from being dropped
    (void)keep;
  }
  free_pair_name_list(&list);
  return 0;
}
