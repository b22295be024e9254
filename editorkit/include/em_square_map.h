// The mapping of a character preview: the em square of the body size fills the
// rectangle, y upwards from its bottom-left corner.
#pragma once
#include "afx_gdi.h"

namespace editorkit {
void MapEmSquare(CDC* dc, const CRect& r, int body);
}  // namespace editorkit
