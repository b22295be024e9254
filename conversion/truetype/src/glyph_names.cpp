// Name flags of a layout table and the name-to-glyph-index file.

#include <cstdio>
#include <string>

#include "cha_values.h"
#include "glyph_map.h"
#include "whole_file.h"

// Checks a layout table against the standard Macintosh glyph order, and writes a map's named
// glyphs to a text file. The check starts with both flags set and lets rows clear them: bit 1
// stands for glyph places that agree with the codes, bit 2 for names that agree with the places.
// Without a code column it returns 0, with largest already set.
int assign_glyph_names(const CHALIST& t, int index_column, int glyph_index_column, int name_column, int mac_column,
                       int& largest) {
  (void)index_column;
  largest = glyph_index_column > 0 ? static_cast<int>(chalist_max_value(t, glyph_index_column)) : 0;
  if (largest < 0) largest = 0;
  if (mac_column < 0) return 0;
  int flags = 3;
  for (std::int32_t row = 0; row < t.lNoOfEntries; ++row) {
    long index = glyph_index_column > 0 ? tt_cha::value(t, glyph_index_column, row) : -1;
    const long code = tt_cha::mac_code(t, mac_column, row);
    if (glyph_index_column <= 0 && code >= 0) index = mac_standard_glyph_index(static_cast<int>(code));
    const std::string name = name_column > 0 ? tt_cha::text(t, name_column, row) : std::string();
    const long s = code >= 0 ? mac_standard_glyph_index(static_cast<int>(code)) : -1;
    if (index >= 0 && index <= 225) {
      // Code 65 belongs at 36, so index 40 clears bit 1. A row without a standard place passes
      // only at 0 to 3 or at 172, the place of code 202.
      if ((s == -1 && index > 3 && index != 172) || (s != -1 && s != index)) flags &= ~1;
    } else if (index > 225 && s != -1) {
      flags &= ~1;
    }
    // Looked up only after the place test, so an index found by name can't affect bit 1.
    if (glyph_index_column <= 0 && index == -1 && !name.empty()) index = standard_glyph_name_index(name);
    const char* expected = index >= 0 ? standard_glyph_name(static_cast<int>(index))
                                      : (s >= 0 ? standard_glyph_name(static_cast<int>(s)) : nullptr);
    if (index >= 0 && index <= 257) {
      // An empty name clears bit 2 too, since each index up to 257 has a standard name.
      const bool has = !name.empty();
      if (has != (expected != nullptr) || (has && expected && name != expected)) flags &= ~2;
    }
  }
  return flags;
}

int write_name_to_gid_file(const GlyphMap& map, const std::string& output_path) {
  const std::size_t dot = output_path.find_last_of('.');
  const std::size_t slash = output_path.find_last_of('/');
  // A dot counts only after the last slash: "a.b/font" becomes "a.b/font.n2g", not "a.n2g".
  const bool has_dot = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  const std::string path = (has_dot ? output_path.substr(0, dot) : output_path) + ".n2g";
  whole_file::Replacement file(path);
  std::FILE* f = file.stream();
  if (!f) return 7003;
  bool ok = std::fputs("C character mapping file ;;\nVersion 002.000;;\nStarttable;;\nGlyInd;PSName\n", f) >= 0;
  const std::size_t n = std::min<std::size_t>(map.records.size(),
                                              map.capacity < 0 ? 0 : static_cast<std::size_t>(map.capacity));
  for (std::size_t i = 0; i < n && ok; ++i) {
    const GlyphRecord& r = map.records[i];
    if (!r.has_name || r.glyph_index < 0) continue;
    ok = std::fprintf(f, "%d; %s\n", r.glyph_index, r.name.c_str()) >= 0;
  }
  ok = ok && std::fputs("Endtable;;\n", f) >= 0;
  // The commit is reached only when every write succeeded.
  return ok && file.commit() ? 0 : 7003;
}
