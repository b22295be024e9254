// The character map reader on arbitrary cmap table bytes: parsing and every look-up stay
// inside the table, whatever its offsets, lengths and counts say.
#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "cmap_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CmapTable* cmap = nullptr;
  const int st = read_cmap_table(data, static_cast<std::uint32_t>(size), &cmap);
  if (st == 0) {
    for (std::uint32_t code : {0u, 1u, 0x20u, 0x41u, 0xFFu, 0x100u, 0x8140u, 0xFFFFu, 0x10000u, 0x10FFFFu}) {
      cmap_format0_glyph_index(cmap, code);
      cmap_format2_glyph_index(cmap, code);
      cmap_format4_glyph_index(cmap, code);
      cmap_glyph_index(cmap, code);
    }
    for (std::uint16_t g = 0; g < 8; ++g) {
      cmap_format0_code_for_glyph(cmap, g);
      cmap_format2_code_for_glyph(cmap, g);
      cmap_format4_code_for_glyph(cmap, g);
      cmap_code_for_glyph(cmap, g);
    }
  }
  free_cmap_table(&cmap);
  return 0;
}
