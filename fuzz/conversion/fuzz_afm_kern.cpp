// Fuzz target: the kerning feature of AFM text; the first byte picks the target units
// per em and the kind of file name the source has.
#include <cstddef>
#include <cstdint>
#include <string>

#include "hot_driver.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static const char* const names[] = {"font.afm", "font.tfm", "font.fea", "font", nullptr};
  static const int units[] = {1000, 2048, 0, -5, 1, 16384, 65535, 2147483647};
  const std::string afm(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::string feature = afm_kern_feature_text(&afm, names[data[0] % 5], units[(data[0] >> 3) % 8]);
  if (feature.empty()) __builtin_trap();
  return 0;
}
