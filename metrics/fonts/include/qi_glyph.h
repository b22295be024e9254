// QI glyphs into the outline record: locating the glyph record of a character, counting
// what it needs and decoding its points and hints.
#pragma once
#include <cstdint>

#include "glyph_outline.h"

struct FontSource;

// Sets up the record of a character (its prefix, header and three parts, each checked
// against the character's data). Returns 0, 101 for an empty or missing glyph, 100 for a
// damaged record, 111 for a source of another kind.
int qi_glyph_record(FontSource* source, std::uint32_t number);

// Sizes the record set up: points, contours, stem values, edges, and fills the font's
// hint type table. Returns 0 or 100.
int count_qi_glyph(FontSource* source, OutlineSizing* sizing);

// Decodes the record set up into the outline (laid out for it). Returns 0 or 100.
int decode_qi_glyph(FontSource* source, int glyph, GlyphOutline* outline);
