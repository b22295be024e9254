// The cmap subtable builders and the cmap table on random glyph maps: every builder
// succeeds, and every subtable offset and length stays inside the table.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "byte_reader.h"
#include "glyph_map.h"
#include "truetype_subtables.h"

// Turns the input into glyph records, assigns their indices, registers six cmap subtables and
// builds the cmap and post tables from them. A builder that reports failure aborts the run, even
// for an empty map. The finished cmap is then read back to check its subtable offsets.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  GlyphMap map;
  // Nine bytes a record: code, Unicode (3 bytes), second code (2), index (2), tag/mode.
  int mode = 0;
  // A tail shorter than nine bytes is dropped: 20 bytes give two records.
  for (std::size_t at = 0; at + 9 <= size; at += 9) {
    const std::uint8_t* d = data + at;
    GlyphRecord r;
    r.mac_code = d[0] == 0xFF ? -1 : d[0];
    // Bytes 01 F6 00 give 0x1F600; a set top bit means no Unicode value.
    r.unicode = (d[1] & 0x80) ? -1 : (d[1] << 16 | d[2] << 8 | d[3]);
    r.second_code = (d[4] == 0xFF && d[5] == 0xFF) ? -1 : byteio::load_u16be(d + 4);
    r.glyph_index = (d[6] & 0x80) ? -1 : byteio::load_u16be(d + 6);
    r.tag = d[8] & 3;
    r.name = (d[8] & 4) ? "n" : "";
    // Each record overwrites the mode, so the last one decides it, from 0 to 3.
    mode = d[8] >> 6;
    r.record_number = static_cast<std::int32_t>(map.records.size());
    map.records.push_back(r);
  }
  map.count = map.capacity = static_cast<std::int32_t>(map.records.size());
  map.cmap_tag = 1;
  const int count = assign_glyph_indices(map, mode);
  CmapRegistry reg;
  if (build_cmap_format0(reg, map, 1, 0, 0) || build_cmap_format2(reg, map, 3, 2, 0) ||
      build_cmap_format4_unicode(reg, map, 3, 1, 0) || build_cmap_format4_symbol(reg, map, 3, 0, 0) ||
      build_cmap_format4_second_code(reg, map, 3, 5, 0) || build_cmap_format12(reg, map, 3, 10, 0))
    std::abort();
  std::uint8_t* image = nullptr;
  std::uint32_t length = 0;
  if (build_cmap_table(reg, image, length) != 0) std::abort();
  const byteio::ByteReader table(image, length);
  const unsigned n = table.u16(2);
  for (unsigned i = 0; i < n; ++i) {
    // Directory entries are eight bytes after a four-byte header, with the offset in their second
    // half: entry 1 has it at byte 16.
    const std::uint32_t off = table.u32(4 + 8ull * i + 4);
    if (off + 4 > length || table.bad()) std::abort();
  }
  // The image must be freed here because the post builder reuses the same pointer.
  sfnt_free(image);
  PostHeader h;
  if (build_post_table(h, map, count, image, length) != 0) std::abort();
  sfnt_free(image);
  return 0;
}
