// The (code, glyph) pairs that the cmap subtable builders share.
#pragma once
#include <cstdint>
#include <vector>

#include "glyph_map.h"
#include "truetype_subtables.h"

namespace cmap_pairs {

struct Pair {
  std::int32_t code;
  std::int32_t glyph;
};

// Whether a record counts in the subtable group being built.
bool counts(const GlyphRecord& r, const GlyphMap& map);
// Whether the font has that glyph.
bool glyph_exists(const GlyphMap& map, std::int32_t glyph);
const Pair* find(const std::vector<Pair>& pairs, std::int32_t code);
// Adds (code, glyph) when the code is missing and the glyph exists.
void add_default(std::vector<Pair>& pairs, const GlyphMap& map, std::int32_t code,
                 std::int32_t glyph);
// Adds code with the glyph of `like` when code is missing and like is present.
void add_default_like(std::vector<Pair>& pairs, const GlyphMap& map, std::int32_t code,
                      std::int32_t like);
// Sorts by code, then glyph, and keeps the first pair of each code.
void sort_unique(std::vector<Pair>& pairs);
void add_unicode_defaults(std::vector<Pair>& pairs, const GlyphMap& map);

}  // namespace cmap_pairs
