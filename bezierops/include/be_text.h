// Setting a line of text of a BE font into the edited character as outlines.
#pragma once

#include "file_access.h"
#include "qk_char_data.h"

// Composes characters[0 .. count - 1] of the open BE font: the text glyph holds the first
// character on entry and the composed text afterwards; each further character is read into
// the reading glyph. direction: 0 left to right, 1 right to left, 2 top to bottom, 3 bottom
// to top; fit: 0 to the height (the font's CapHeight / 100 gives scale 1), 1 to the
// length. The text is appended to the destination at (x, y). Spacing is given per
// hundredth of the height. CapHeight, BodySize and Distance come from the font header of
// the file access. Result 1; a direction or fit outside these values, or a height that is
// not positive, leaves every glyph unchanged.
int Mirvale_SetText(QKCharData* destination, QKCharData* reading, KorrinFileAccessParam* access,
                    QKCharData* text, short characters[], short count, int direction, int fit,
                    int x, int y, float height, float length, float spacing);
