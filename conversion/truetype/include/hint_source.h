// Hint source texts of the TSI tables: the short high-level hinting program of one glyph
// written from its hint table, and the fixed .notdef glyph of every TrueType font with
// its outline, its glyph program and its default source text.
#pragma once
#include "control_values.h"
#include "glyph_conversion.h"
#include "glyph_map.h"

// Writes the source text of the glyph (lines ended by CR, padded with one CR to even
// length, no NUL) into the entry, whose instruction length and pushed-value count become
// 0. A glyph without hint table or points gets no text. 0, or 7002 when memory runs out.
int build_glyph_source(const ControlValueRecord& cv, HintOutline& outline, GlyphEntry& entry);

// Makes the .notdef glyph of the map unless it has one: two rectangles (the outer stroke a
// tenth of the advance width), its glyf data, in compiled mode (source_mode false) its
// 35-byte glyph program, and the default source text. 0, or 7002.
int build_notdef_glyph(GlyphMap& map, int advance, int height, bool source_mode);

// The default source text of the .notdef glyph (line-feed line ends).
extern const char kNotdefSourceText[];
