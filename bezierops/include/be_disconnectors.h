// The BE disconnectors: cutting a BE glyph straight across (I-disconnector) or at a T
// junction (T-disconnector). Both work on a QK approximation of the glyph, scaled up for
// small glyphs, and convert the result back to Bezier outlines (back_to_be.h).
#pragma once

// One QK contour first .. last (counted from 1): a tangent point (15) between two curve
// points becomes a curve point, one between two non-curve points a corner; the start
// point is tested with the closing point's kind and stays 12. Only when last - first > 2.
void normalize_tangent_points_(const int& first, const int& last, short* kinds, const float* x,
                               const float* y);
