// What a double click does to the contours of the edited glyph: the contour under the
// cursor is found from the outline nearest the point.
#pragma once
#include "check_marks.h"
#include "display_routine.h"
#include "qk_char_data.h"

namespace editorkit {

// The contour (from 0) whose outline passes nearest (x, y), or -1 for a glyph without
// points.
int ContourAt(QKCharData& glyph, float x, float y);

// The double click of the Arrow tool: the contour under the cursor is selected whole,
// or deselected when it was wholly selected; its selection marks follow on dc (none
// drawn without one). The contour, or -1.
int ToggleContourAt(DisplayRoutine& display, CDC* dc, QKCharData& glyph, float x, float y, COLORREF selection);

// The marks of a check or of the point improver, in the style of each mark's code; six
// screen pixels in size.
void DrawImproverMarks(DisplayRoutine& display, CDC* dc, const CheckMarkList* marks);

}  // namespace editorkit
