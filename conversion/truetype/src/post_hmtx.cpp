// The post and hmtx table images and the allocation of the TrueType code.
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "truetype_subtables.h"
#include "truetype_bytes.h"

// Builds the post and hmtx tables as byte images and provides the malloc-based allocation that
// goes with them. Both builders clear their outputs first, collect the bytes in a Writer and pass
// them out through release, turning lack of memory into a status. A request for zero bytes is
// served with one, so a null result means failure alone.
std::uint8_t* sfnt_malloc(std::size_t size) {
  return static_cast<std::uint8_t*>(std::malloc(size == 0 ? 1 : size));
}

void sfnt_free(void* block) { std::free(block); }

int build_post_table(const PostHeader& header, const GlyphMap& map, int glyph_count,
                     std::uint8_t*& image, std::uint32_t& length) {
  image = nullptr;
  length = 0;
  bool named = false;
  for (const GlyphRecord& r : map)
    if (!r.name.empty()) named = true;
  // Names are written only if version 2 is asked for and some glyph has one; otherwise the table
  // is version 3, which carries no names.
  const bool v2 = header.version == 0x00020000 && named;
  try {
    truetype_bytes::Writer w;
    w.u32(v2 ? 0x00020000u : 0x00030000u);
    w.u32(static_cast<std::uint32_t>(header.italic_angle));
    w.u16(static_cast<std::uint16_t>(header.underline_position));
    w.u16(static_cast<std::uint16_t>(header.underline_thickness));
    w.u32(header.is_fixed_pitch);
    w.u32(header.min_mem_type42);
    w.u32(header.max_mem_type42);
    w.u32(header.min_mem_type1);
    w.u32(header.max_mem_type1);
    if (v2) {
      const int g = glyph_count < 1 ? 1 : (glyph_count > 0xFFFF ? 0xFFFF : glyph_count);
      std::vector<std::uint16_t> indices(std::size_t(g), 0);
      std::vector<std::uint8_t> names;
      int position = 1;  // glyph 0 keeps index 0
      int k = 0;
      for (const GlyphRecord& r : map) {
        // Position is the lowest glyph index still open. For records 1, 1, 3 the second 1 is
        // skipped, then 3 moves it to 4; the map therefore has to be in ascending glyph order.
        if (r.glyph_index < position) continue;
        if (r.glyph_index >= g) continue;
        position = r.glyph_index;
        // Indices below 258 mean the standard Macintosh names, so the first name stored here gets
        // 258, the next 259.
        if (!r.name.empty() && 258 + k <= 0xFFFF) {
          indices[std::size_t(position)] = static_cast<std::uint16_t>(258 + k);
          ++k;
          // Each name follows a single length byte, hence the cut at 255.
          const std::size_t n = r.name.size() > 255 ? 255 : r.name.size();
          names.push_back(static_cast<std::uint8_t>(n));
          names.insert(names.end(), r.name.begin(), r.name.begin() + std::ptrdiff_t(n));
        }
        ++position;
      }
      // Empty places among the first glyphs take the standard names of those places
      // (.null, nonmarkingreturn, space), so that no name stands twice.
      std::vector<bool> placed(std::size_t(g), false);
      bool taken[4] = {};  // a glyph elsewhere of the standard name
      for (const GlyphRecord& r : map) {
        // A glyph in the map without a name counts as placed too and keeps index 0.
        if (r.glyph_index >= 0 && r.glyph_index < g) placed[std::size_t(r.glyph_index)] = true;
        for (int i = 1; i <= 3; ++i)
          if (r.name == standard_glyph_name(i)) taken[i] = true;
      }
      for (int i = 1; i <= 3 && i < g; ++i)
        if (!placed[std::size_t(i)] && !taken[i]) indices[std::size_t(i)] = static_cast<std::uint16_t>(i);
      w.u16(static_cast<std::uint16_t>(g));
      w.u16s(indices.data(), indices.size());
      w.bytes(names.data(), names.size());
    }
    return w.release(image, length);
  } catch (const std::bad_alloc&) {
    return kTrueTypeNoMemory;
  }
}

int build_hmtx_table(const std::vector<LongMetric>& metrics, int glyph_count,
                     int long_metrics, std::uint8_t*& image, std::uint32_t& length) {
  image = nullptr;
  length = 0;
  if (glyph_count < 0) glyph_count = 0;
  if (long_metrics > glyph_count) long_metrics = glyph_count;
  // At least one full entry is needed, as the glyphs after the long metrics share the last
  // advance. With 5 glyphs and 3 long metrics the table takes 3 x 4 + 2 x 2 = 16 bytes.
  if (long_metrics < 1 && glyph_count > 0) long_metrics = 1;
  try {
    truetype_bytes::Writer w;
    auto at = [&](int i) {
      // Glyphs beyond the end of metrics get a default entry, so the table still covers
      // glyph_count glyphs.
      return std::size_t(i) < metrics.size() ? metrics[std::size_t(i)] : LongMetric{};
    };
    for (int i = 0; i < long_metrics; ++i) {
      w.u16(at(i).advance);
      w.u16(static_cast<std::uint16_t>(at(i).lsb));
    }
    for (int i = long_metrics; i < glyph_count; ++i) w.u16(static_cast<std::uint16_t>(at(i).lsb));
    return w.release(image, length);
  } catch (const std::bad_alloc&) {
    return kTrueTypeNoMemory;
  }
}
