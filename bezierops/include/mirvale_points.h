// The BE point model as the Mirvale operations see it, point navigation and the
// selection routines that make a selection consistent with the Bezier structure.
//
// Kinds: 12 start point (lies on the contour's last point), 13 corner anchor, 14 control
// point, 15 smooth anchor. The last point of a contour carries the real kind of the start
// anchor; navigation treats first and last as one point.
//
// The Mirvale_* operations count points and contours from 0. The numerical routines take
// every argument by reference and count points from 1, except the two selection routines,
// which take arrays counted from 0.
#pragma once
#include <cstdint>

#include "qk_char_data.h"

// First and last point of the contour that holds the point. An index beyond the last
// contour leaves that contour's range; with no contours the outputs are untouched.
void Mirvale_FindStartEndIndex(QKCharData* glyph, int index, int* first, int* last);

// The neighbour of a point within its closed contour first .. last. 0 done; 1 when the
// index lies outside the contour (next = last) or the direction is not +1 / -1 (next
// untouched).
int Mirvale_NextIndex(int first, int last, int direction, int index, int* next);

// The anchor a control point belongs to and the point beyond it. 0 found; 1 when the
// point is not a control point or neither neighbour is an anchor (outputs untouched).
int Mirvale_FindAnchorControlIndices(QKCharData* glyph, int control, int* anchor,
                                     int* beyond);

// 1 when the anchor's tangents run on within 2 degrees, else 0 (arrays counted from 0).
int Mirvale_is_smooth_anchor(short* kinds, float* x, float* y, int first, int last, int index);

// block: x1, y1, x2, y2 in; length and unit vector from point 1 to point 2 out.
void Mirvale_Vector(QKCharData* glyph, float block[7]);

// Number of points whose selection value is exactly 1; the highest of them goes to
// lastSelected (untouched when there is none).
int Mirvale_GetTotalSelectedPoints(QKCharData* glyph, int* lastSelected);

// Adds the control points of the selected anchors (and the other end of a closed
// contour) to the selection; never deselects.
void Mirvale_CheckBESel(QKCharData* glyph);
// Deselects every selected control point.
void Mirvale_DeselectCtrlPoints(QKCharData* glyph);
// The selection extended by the smooth neighbours of the selected points, into the
// caller's array (one int a point); the glyph is not changed.
void Mirvale_CorrectSelection(QKCharData* glyph, int* selection);

// Selection routines on arrays counted from 0; non-zero counts as selected, 0 / 1 are
// written. The contours come from the contour-header area, which is trusted.
void complete_anchor_selection_(short* kinds, float* x, float* y, short* contourHeaderArea,
                                int* selection);
void select_smooth_neighbours_(short* kinds, short* contourHeaderArea, int* selectionIn,
                               int* selectionOut);
