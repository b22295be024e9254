// The fixed tables of the TrueType generator: the standard Macintosh glyph names and the
// JIS X 0208 to Unicode table.
#pragma once

namespace truetype_tables {
extern const char* const kStandardGlyphNames[258];
// Row r, cell c (both from 1) at (r - 1) * 94 + (c - 1); 0xFFFD for an empty cell.
extern const unsigned short kJis0208ToUnicode[94 * 94];
}  // namespace truetype_tables
