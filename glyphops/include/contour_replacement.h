// Contour replacement: the target's outer contours that correspond to contours of the
// source (contour identification, mode 1), with the contours nested in them, give way
// to all of the source's contours; outer contours without a counterpart stay.
#pragma once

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
