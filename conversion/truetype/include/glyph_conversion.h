// The work glyph of the TrueType run's glyph conversion: the outline of one glyph in font
// units, converted to quadratic TrueType points, with the hint table carried over from
// the intermediate font and the reference heights of the run.
#pragma once
#include <cstdint>
#include <vector>

struct HintTable;

struct HintOutline {
  // For each contour the outline index of its closing point. The points of contour c run
  // from the index after the previous closing point (0 for the first) up to the index
  // before its own closing point; the closing point repeats the contour's first point.
  int contour_count = 0;
  std::vector<int> contour_ends;
  // Outline indices (closing points included), coordinates in font units.
  int count = 0;
  std::vector<float> x, y;
  // One flag word an outline index; the low four bits are the point kind (12 start,
  // 14 off-curve, 15 on-curve), the others the hinting marks.
  std::vector<std::uint16_t> flags;
  HintTable* hints = nullptr;  // not owned; none for an unhinted glyph
  // The reference heights (font units), in the order of the control values 0 .. H - 1.
  std::vector<std::int16_t> heights;
  // Font units: y edges this close to a reference height are placed on it (0: exactly on
  // it).
  float zone_tolerance = 0;
  // The heights from the first on that no engine zone gave (measured in the font): no
  // hint places a point on them, so edges exactly on them are held to them as well.
  int measured_heights = 0x7FFF;
};
