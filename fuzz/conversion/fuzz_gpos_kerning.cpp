// Fuzz target: the pair kerning of a GPOS table (read_gpos_kerning). The input is the
// table's bytes.
#include <cstddef>
#include <cstdint>

#include "gpos_kerning.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 0xFFFFFFFFu) return 0;
  const GposKerning k = read_gpos_kerning(data, static_cast<std::uint32_t>(size));
  // Each pair once, in order, none of value 0.
  for (std::size_t i = 0; i < k.pairs.size(); ++i) {
    if (k.pairs[i].value == 0) __builtin_trap();
    if (i > 0 && (k.pairs[i - 1].left > k.pairs[i].left ||
                  (k.pairs[i - 1].left == k.pairs[i].left && k.pairs[i - 1].right >= k.pairs[i].right)))
      __builtin_trap();
  }
  return 0;
}
