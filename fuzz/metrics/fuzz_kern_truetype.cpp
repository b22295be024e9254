// Fuzz target: read any bytes as a TrueType font with the metrics run's reader, look up
// codes through its Macintosh format-0 and Windows format-4 character maps, and write it
// again with a small kern pair list.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include "byte_reader.h"
#include "byte_reader.h"
#include "fuzz_support.h"
#include "kern_pairs.h"
#include "kern_truetype.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > (1u << 14)) return 0;
  SfntFont* font = nullptr;
  const int st = sarnet::read_sfnt_font_from_memory(&font, data, size, "fuzz");
  if (font) {
    SfntTable* cmap = nullptr;
    if (find_sfnt_table(font, sfnt_tag("cmap"), &cmap)) {
      const CmapMap mac = find_mac_format0_map(cmap->data, cmap->length);
      const CmapMap win = find_windows_format4_map(cmap->data, cmap->length);
      volatile unsigned sum = 0;  // only keeps the lookups from being dropped
      for (std::uint32_t code = 0; code < 300; ++code) sum = sum + static_cast<unsigned>(format0_glyph(mac, code));
      // Every 257th code, and around the ends of the first segments: each end, its
      // neighbours and a code between them. An answer only changes at a segment's ends,
      // and a lookup walks the segments, so asking all 65,537 codes of a small map took
      // most of a run to ask the same roads again.
      for (std::uint32_t code = 0; code <= 0x10000; code += 257) sum = sum + static_cast<unsigned>(format4_glyph(win, code));
      const byteio::ByteReader words(win.data, win.length);
      const std::uint32_t segments = words.u16(0) / 2u;
      const std::uint32_t probed = std::min<std::uint32_t>(segments, segments <= 64 ? 64 : 16);
      for (std::uint32_t s = 0; s < probed; ++s) {
        const std::uint32_t end_at = 8 + 2 * s, start_at = 8 + 2 * segments + 2 + 2 * s;
        if (start_at + 2 > win.length) break;
        const std::uint32_t end = words.u16(end_at), start = words.u16(start_at);
        for (const std::uint32_t code : {start - 1, start, start + 1, start / 2 + end / 2, end - 1, end, end + 1})
          sum = sum + static_cast<unsigned>(format4_glyph(win, code));
      }
    }
    if (st == 0) {
      KernPairList* list = kern_pairs_new(4);
      kern_pairs_add(list, 1, 2);
      kern_pairs_add(list, 0, 3);
      kern_pairs_add(list, 2, 1);
      for (int r = 0; r < list->rows; ++r) list->values[r] = new int[4]{-5, 7, 0, 0};
      const std::string path = fuzz_support::temp_base() + "/fuzz_kern_truetype_" + std::to_string(getpid()) + ".ttf";
      write_kerned_truetype(font, path.c_str(), list);
      std::remove(path.c_str());
      for (int r = 0; r < list->rows; ++r) delete[] list->values[r], list->values[r] = nullptr;
      kern_pairs_free(list);
    }
    free_sfnt_font(&font);
  }
  return 0;
}
