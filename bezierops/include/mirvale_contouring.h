// Contouring of BE glyphs, as the Bezier library offers it: the entry is the outline
// engine's (Corvex), which this library is built and linked with as a pair.
#pragma once

#include "qk_char_data.h"

// Offsets every contour of the BE glyph by the parameter block (at least 20 floats) and
// the mode; the status comes back in params[19]. See corvex_contouring.h.
void Mirvale_Contouring(QKCharData* glyph, float* params, int keep, int mode);
