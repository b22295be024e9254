// The QK editor's "Contouring": offset outlines of the contours of a QK glyph.
#pragma once

#include "qk_char_data.h"

// Offsets the wholly selected contours (all when none is wholly selected) by the
// parameter block (at least 20 floats) and the mode; keep non-zero keeps the offset
// contours as well. With element 17 = 1.0 the result is raised by 100 times the largest
// of elements 6 .. 11. A run that fails leaves the glyph as it was.
void Corvex_Contouring(QKCharData* glyph, float* params, int keep, int mode);

// The BE editor's "Contouring": offset outlines of every contour of a BE glyph (held in
// the glyph object with BE kinds). Elements 12, 13 (x and y factor) and 16 (body size,
// 0 read as 15000) are handed to the BE core and cleared with 14 and 15; element 19
// receives the core's status (0 success; on failure the glyph is left as it was). With
// element 17 = 1.0 the result is raised by the largest of elements 6 .. 11. The Bezier
// library declares the same entry (mirvale_contouring.h).
void Mirvale_Contouring(QKCharData* glyph, float* params, int keep, int mode);
