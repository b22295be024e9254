// Glyph numbering of the TrueType run and the renumbering of component glyphs.
#include <algorithm>
#include <new>
#include <vector>

#include "truetype_subtables.h"

#include "byte_reader.h"

namespace {

// -1: a before b; 1: b before a; 0: equal. A record with the value comes first.
int compare_optional(std::int32_t a, std::int32_t b) {
  const bool ha = a >= 0, hb = b >= 0;
  if (ha && hb) return a < b ? -1 : (a > b ? 1 : 0);
  if (ha) return -1;
  if (hb) return 1;
  return 0;
}

bool glyph_order(const GlyphRecord& a, const GlyphRecord& b) {
  const bool ia = a.glyph_index >= 0, ib = b.glyph_index >= 0;
  if (ia || ib) {
    if (ia && ib) return a.glyph_index < b.glyph_index;
    return ia;
  }
  int c = compare_optional(a.mac_code, b.mac_code);
  if (c == 0) c = compare_optional(a.unicode, b.unicode);
  if (c == 0) c = compare_optional(a.second_code, b.second_code);
  return c < 0;
}

}  // namespace

int assign_glyph_indices(GlyphMap& map, int mode, int highest) {
  const bool by_code = (mode & kNumberByMacCode) != 0;
  const bool by_name = (mode & kNumberByName) != 0;
  // Glyph 0 is the .notdef glyph.
  std::int32_t largest = highest > 0 ? highest : 0;
  bool requested = highest > 3;
  for (const GlyphRecord& r : map)
    if (r.glyph_index > 3) requested = true;
  for (GlyphRecord& r : map) {
    if (r.glyph_index < 0 && r.tag < 2 && mode != 0) {
      if (by_code && r.mac_code >= 0 && r.mac_code <= 255)
        r.glyph_index = mac_standard_glyph_index(r.mac_code);
      else if (by_name && !r.name.empty())
        r.glyph_index = standard_glyph_name_index(r.name);
    }
    largest = std::max(largest, r.glyph_index);
  }
  std::stable_sort(map.begin(), map.end(), glyph_order);
  if (by_code && largest <= 224) largest = 225;
  if (by_name && largest <= 256) largest = 257;
  for (GlyphRecord& r : map)
    if (r.glyph_index < 0) r.glyph_index = ++largest;
  if (by_code && map.blank_glyph < 0)
    map.blank_glyph = static_cast<std::int16_t>(mac_standard_glyph_index(202));
  // Unless the layout asked for glyph numbers of its own, the glyphs follow one another
  // without gaps: the standard places leave a font of a few characters with some two
  // hundred empty glyphs. Glyphs 1 to 3 (.null, nonmarkingreturn, space) keep their
  // places, which the character maps' defaults name.
  if (!requested && mode != 0) {
    std::vector<std::int32_t> used;
    for (const GlyphRecord& r : map)
      if (r.glyph_index > 3) used.push_back(r.glyph_index);
    std::sort(used.begin(), used.end());
    used.erase(std::unique(used.begin(), used.end()), used.end());
    auto place = [&](std::int32_t index) {
      if (index <= 3) return index;
      const auto it = std::lower_bound(used.begin(), used.end(), index);
      return it != used.end() && *it == index ? static_cast<std::int32_t>(4 + (it - used.begin())) : -1;
    };
    for (GlyphRecord& r : map) r.glyph_index = place(r.glyph_index);
    // The non-breaking space of the Macintosh code takes the space glyph when the font
    // has no glyph of its own for it.
    if (map.blank_glyph > 3) {
      const std::int32_t blank = place(map.blank_glyph);
      map.blank_glyph = static_cast<std::int16_t>(blank >= 0 ? blank : 3);
    }
    largest = std::max<std::int32_t>(highest > 0 ? highest : 0, used.empty() ? 3 : 3 + static_cast<std::int32_t>(used.size()));
  }
  map.largest_index = largest;
  map.glyph_count = largest + 1;
  return largest + 1;
}

void renumber_component_records(std::vector<std::uint8_t>& g,
                                const std::vector<std::int32_t>& index_of_record) {
  std::size_t at = 10;
  for (;;) {
    if (at + 4 > g.size()) return;
    const unsigned flags = byteio::load_u16be(g.data() + at);
    const unsigned record = byteio::load_u16be(g.data() + at + 2);
    const std::int32_t index =
        record < index_of_record.size() && index_of_record[record] >= 0 ? index_of_record[record] : 0;
    g[at + 2] = static_cast<std::uint8_t>((index >> 8) & 0xFF);
    g[at + 3] = static_cast<std::uint8_t>(index & 0xFF);
    std::size_t size = (flags & 0x0001) ? 8 : 6;
    if (flags & 0x0008) size += 2;        // one scale
    else if (flags & 0x0040) size += 4;   // x and y scales
    else if (flags & 0x0080) size += 8;   // two by two
    at += size;
    if (!(flags & 0x0020)) return;
  }
}

int renumber_components(GlyphMap& map) {
  try {
    std::vector<std::int32_t> index_of_record;
    for (const GlyphRecord& r : map) {
      if (r.record_number < 0 || r.record_number > 0xFFFF) continue;
      if (index_of_record.size() <= std::size_t(r.record_number))
        index_of_record.resize(std::size_t(r.record_number) + 1, -1);
      index_of_record[std::size_t(r.record_number)] = r.glyph_index;
    }
    if (map.notdef && map.notdef->composite) renumber_component_records(map.notdef->data, index_of_record);
    for (GlyphRecord& r : map)
      if (r.composite || r.components > 0) renumber_component_records(r.data, index_of_record);
    return 0;
  } catch (const std::bad_alloc&) {
    return kTrueTypeNoMemory;
  }
}
