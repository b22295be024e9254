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

// Dropout control: what a row's runs (pairs as walked, ascending) offer a dropout pixel at
// a column: covered, or the runs ending right before it (prev) and beginning right after
// it (next), both making a one-pixel gap. The length is that of the next run, else of the
// previous one, else none. An empty pair (a stroke thinner than a pixel crossing the row,
// which becomes a pixel later) counts as a run of length 0.
struct DropoutInspection {
  static constexpr int kNoLength = 32767;
  bool covered = false;
  int prev = -1, next = -1;  // value indices of those runs
  int length = kNoLength;
  bool gap() const { return prev >= 0 && next >= 0; }
};
DropoutInspection inspect_dropout_row(const std::int16_t* runs, int count, int column);
// The row (v - 1 or v, rows 1 .. rows exist) that takes the dropout pixel of an empty span
// between rows v - 1 (up) and v (down), 0 for none: none when either covers the column;
// the row without a one-pixel gap when exactly one has one; row v at equal lengths; the
// row with the shorter neighbouring run, the upper one whenever its run is shorter. When
// neither row has a run next to the column the pixel goes to row v, so that every empty
// span gives one pixel.
int dropout_row(int v, int rows, const DropoutInspection& up, const DropoutInspection& down);
// Run lists of the placed polygon into the image. Returns 0, 4 or 5000.
int scan_glyph(GlyphOutline* o, const ScaleState* s, const PrecisionBlock* p, GlyphImage* image, Work& w);
// The image header from the runs, the outline and the placement.
void measure_image(const ScaleState* s, const PrecisionBlock* p, const GlyphOutline* o, GlyphImage* image);
