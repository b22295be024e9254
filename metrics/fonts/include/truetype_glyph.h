// TrueType sources read in place: the tables the loaders need, glyph location through
// loca, simple and composite glyphs into the outline record with their hmtx metrics.
#pragma once
#include <cstddef>
#include <cstdint>

#include "glyph_outline.h"

struct FontSource;

enum TrueTypeGlyphStatus : int {
  kTTGlyphMissing = 5013,   // glyph index not below numGlyphs
  kTTLocaDecreases = 7003,
  kTTBadLocaFormat = 7004,
  kTTBadGlyphData = 7010,   // a glyph read would leave its data, or its counts disagree
  kTTCompositeDepth = 7011, // composites nested too deep, or a component that recurs
};

// Locates cmap, glyf, hhea, hmtx, loca, maxp and post (the first failure of the table
// lookup is returned) and reads the values the loaders use.
int open_truetype_source(FontSource* source);

// The glyph's glyf data (null for an empty glyph) and length.
int locate_truetype_glyph(const FontSource* source, int glyph, const unsigned char** data, std::size_t* length);

// Loads a glyph, simple or composite, into the outline. Returns 0 or a status.
int load_truetype_glyph(const FontSource* source, const unsigned char* data, std::size_t length, int glyph,
                        GlyphOutline* outline);

// Advance width and left side bearing from hmtx; bounding-box width and right side bearing.
void truetype_hmetrics(const FontSource* source, GlyphOutline* outline, int glyph);

void translate_outline(GlyphOutline* outline, int dx, int dy);

// Points and contours a glyph needs (closing points included), composites summed.
int count_truetype_glyph(const FontSource* source, const unsigned char* data, std::size_t length, int* points,
                         int* contours);
