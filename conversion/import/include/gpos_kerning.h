// The pair kerning of an OpenType font's GPOS table: the horizontal advance adjustments
// of the first glyph of each pair in the pair-adjustment lookups (formats 1 and 2, also
// behind extension lookups) of every 'kern' feature. Every offset, count and record is
// checked against the table's length; a damaged part is left out and counted.
#pragma once
#include <cstdint>
#include <vector>

struct GposKernPair {
  std::uint16_t left;
  std::uint16_t right;
  std::int16_t value;  // in font units
};

struct GposKerning {
  std::vector<GposKernPair> pairs;  // by left, then right glyph; each pair once
  int damaged = 0;                  // subtables or records left out because they lie outside the table
  int class_zero = 0;               // class-0 adjustments of format-2 subtables, not listed as pairs
};

// The pairs of the table's bytes; empty when the table has no 'kern' feature.
GposKerning read_gpos_kerning(const std::uint8_t* data, std::uint32_t length);
