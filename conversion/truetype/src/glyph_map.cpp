// The glyph map's lifetime and the standard Macintosh glyph order.
#include "glyph_map.h"

#include <cstring>
#include <new>

#include "truetype_name_tables.h"

// Creates and frees glyph maps and ties Macintosh codes and glyph names to places in the 258-entry
// standard order, giving nullptr or -1 where there is none.
int new_glyph_map(GlyphMap*& map, int capacity) {
  map = nullptr;
  if (capacity < 0) capacity = 0;
  try {
    auto m = std::make_unique<GlyphMap>();
    m->records.resize(static_cast<std::size_t>(capacity));
    m->capacity = capacity;
    // Ownership passes to the caller only after the resize has succeeded; an allocation failure
    // leaves map null.
    map = m.release();
    return 0;
  } catch (const std::bad_alloc&) {
    return kTrueTypeNoMemory;
  }
}

void free_glyph_map(GlyphMap* map) { delete map; }

const char* standard_glyph_name(int index) {
  if (index < 0 || index >= 258) return nullptr;
  return truetype_tables::kStandardGlyphNames[index];
}

int standard_glyph_name_index(const std::string& name) {
  for (int i = 0; i < 258; ++i)
    if (name == truetype_tables::kStandardGlyphNames[i]) return i;
  return -1;
}

int mac_standard_glyph_index(int code) {
  if (code == 0 || code == 8 || code == 29) return 1;
  if (code == 13) return 2;
  if (code == 9) return 3;
  // Code 127 has no place, so the offset grows by one after it: 126 gives 97, 128 gives 98.
  if (code >= 32 && code <= 126) return code - 29;
  if (code >= 128 && code <= 255) return code - 30;
  return -1;
}
