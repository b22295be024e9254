// Component renumbering on any glyph bytes: the walk stays inside the glyph.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "glyph_map.h"
#include "truetype_subtables.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  GlyphMap map;
  // The first byte gives the number of records; the rest is split among them.
  const std::size_t n = size == 0 ? 1 : 1 + data[0] % 4;
  const std::uint8_t* p = size ? data + 1 : data;
  std::size_t rest = size ? size - 1 : 0;
  for (std::size_t i = 0; i < n; ++i) {
    GlyphRecord r;
    r.composite = 1;
    r.record_number = static_cast<std::int32_t>(i);
    r.glyph_index = static_cast<std::int32_t>(10 + i);
    const std::size_t take = i + 1 == n ? rest : rest / (n - i);
    r.data.assign(p, p + take);
    p += take;
    rest -= take;
    map.records.push_back(r);
  }
  map.notdef = std::make_unique<GlyphRecord>();
  map.notdef->composite = 1;
  map.notdef->data.assign(data, data + size);
  map.count = map.capacity = static_cast<std::int32_t>(map.records.size());
  renumber_components(map);
  return 0;
}
