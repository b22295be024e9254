// The inverting layers of a character editor's drawing: the rubber band, the cross
// cursor, the rotate frame and its centre. Each is drawn with an inverting mode, so a
// second drawing at the same place removes it again.
#pragma once
#include "display_routine.h"

namespace editorkit {

// The rubber band: a dotted inverting rectangle in glyph units; nothing for a null one.
void DrawXorBand(DisplayRoutine& display, CDC* dc, const RECT* rect);
// The cross cursor: two lines through the client area at a device point (x 32000 means
// no cursor).
void DrawCrossLines(CDC* dc, const CRect& client, CPoint at, COLORREF color);
// Turns the rotate frame (four corners, x then y) about the centre by the pending angle
// in degrees, which becomes 0, and draws it.
void DrawRotateFrame(DisplayRoutine& display, CDC* dc, float* frame, float cx, float cy, float& angle);
// The centre of the rotation: a circle of ten screen pixels with its cross.
void DrawRotateCentre(DisplayRoutine& display, CDC* dc, float cx, float cy);

}  // namespace editorkit
