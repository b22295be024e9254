// Fuzz target: the KFM lines of a TrueType or OpenType font (otf_kfm_lines): the sfnt
// reader and the head, OS/2, hhea, name and post tables and the measured glyphs. The
// input is the font file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "import_fuzz.h"
#include "truetype_metrics.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string font = fuzz_support::scratch_path("font.otf");
  if (!fuzz_support::write_file(font, data, size)) return 0;
  char* lines = otf_kfm_lines(font.c_str(), size > 0 && (data[size - 1] & 1) ? 1000 : 15000);
  if (lines != nullptr) {
    // Every slot holds one line ending within it.
    for (int i = 0; i < truetype_metrics::kLineSlots; ++i)
      if (lines[(i + 1) * truetype_metrics::kSlotBytes - 1] != 0) __builtin_trap();
    std::free(lines);
  }
  return 0;
}
