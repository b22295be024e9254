// The QK editor's "Contouring": offset outlines of the contours of a QK glyph.
#pragma once

#include "qk_char_data.h"

// Offsets the wholly selected contours (all when none is wholly selected) by the
// parameter block (at least 20 floats) and the mode; keep non-zero keeps the offset
// contours as well. With element 17 = 1.0 the result is raised by 100 times the largest
// of elements 6 .. 11. A run that fails leaves the glyph as it was.
void Corvex_Contouring(QKCharData* glyph, float* params, int keep, int mode);
