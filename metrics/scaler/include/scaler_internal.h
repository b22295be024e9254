// The steps of the glyph scaler between its entry and its image: the work area of the
// caller's buffer and the stages that write into it.
#pragma once
#include <cstddef>
#include <cstdint>

#include "glyph_scaler.h"

// The caller's buffer: what is in use, and the largest size a step found it needs.
struct Work {
  unsigned char* base = nullptr;
  std::size_t size = 0;
  std::size_t used = 0;
  std::size_t needed = 0;
};

// Arc outline (kind 2) of a QK outline after hinting. Returns 0 (a first point that is not
// a start point leaves the outline as it was), 2, 1 or 5000.
int convert_qk_to_arcs(GlyphOutline* o);
// Polygon of the placed outline (kind 1 cubic, 2 arcs, 3 quadratic; 6 stays). Returns 0 or 5000.
int flatten_outline(GlyphOutline* o, int kind, Work& w);
void insert_sorted(std::int16_t* a, int n, std::int16_t v);
// Run lists of the placed polygon into the image. Returns 0, 4 or 5000.
int scan_glyph(GlyphOutline* o, const ScaleState* s, const PrecisionBlock* p, GlyphImage* image, Work& w);
// The image header from the runs, the outline and the placement.
void measure_image(const ScaleState* s, const PrecisionBlock* p, const GlyphOutline* o, GlyphImage* image);
