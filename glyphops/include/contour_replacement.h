// Contour replacement: the target's outer contours that correspond to contours of the
// source (contour identification, mode 1), with the contours nested in them, give way
// to all of the source's contours; outer contours without a counterpart stay.
#pragma once

#include <cstdint>

#include "qk_char_data.h"

// Changes both glyphs: their contours are reordered (outer contours first), the source's
// x coordinates move by (source - target) left side bearing, and the target receives the
// source's points when the replacement can go ahead. Nothing is replaced when either
// glyph has no contour or more than 10000 points, the source has as many outer contours
// as the target or more, the identification fails, or the new contour headers cannot be
// built (the target then keeps its points).
void Corvex_ReplaceContours(QKCharData* target, QKCharData* source);

// inside = 1 when contour 2 (first2 .. last2) lies within contour 1: more than half of
// up to five sampled points of it lie inside (kinds is not read).
void contour_inside_(const int& first1, const int& last1, const int& first2, const int& last2,
                     const short* kinds, const float* x, const float* y, int& inside);

// Rewrites the contours of a QK character (contour area of area_capacity words, kinds, x,
// y of points points) in the order of nesting level L: every contour of level up to L
// (for L = -1: of level 0), each contour of level L followed by the contours of level
// L + 1 inside it; then the contours deeper than L + 1, then any contour left. The
// placed counts are those of the first part.
void gather_contours_by_level_(const int& level, std::int16_t* area, const int& area_capacity,
                               short* kinds, float* x, float* y, const int& points,
                               int& placed_contours, int& placed_points);
