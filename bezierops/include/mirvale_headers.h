// Contour headers of BE glyphs: the standard headers with nesting levels decided on a
// polygon that follows the Bezier curves (step a hundredth of the glyph's size).
#pragma once
#include <cstdint>

#include "qk_char_data.h"

// Rebuilds the glyph's contour headers (run before every redraw of the BE editor).
void Mirvale_Fill_Contour_Header(QKCharData* glyph);

// Standard contour-header area of n points, then the nesting levels of the curve polygon.
// status: that of the standard run (0, or 17 when the area is too small).
void fkhbegenau_(short* kinds, float* x, float* y, int* n, short* area, int* capacity,
                 int* status);
