// The QK editor's "Hidden Lines": boolean operations on the contours of a QK glyph.
#pragma once

#include "qk_char_data.h"

// Combines the wholly selected contours (all contours when none is wholly selected) by
// mode: 3 "Union", 0 "Intersection", 1 "1 - 2", 2 "2 - 1"; the other contours stay after
// the result. Contours come out oriented by their nesting (outer counter-clockwise). When
// the engine fails (more than 10000 points, a full work area, an undecidable case) the
// glyph is left as it was.
void Corvex_HiddeinLine(QKCharData* glyph, int mode);
