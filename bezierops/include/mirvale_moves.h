// Moving BE points: moves that keep smooth joins smooth, smooth moves that bend the
// adjoining curve runs, smooth-anchor repair and switching anchors between smooth and
// corner.
//
// Limits: the tangent-keeping moves work on glyphs of up to 32767 points, the smooth moves
// on glyphs of up to 30000 points; larger glyphs are left unchanged.
#pragma once

#include "qk_char_data.h"

constexpr int kMirvaleMaxTangentPoints = 32767;
constexpr int kMirvaleMaxSmoothPoints = 30000;

// Moves the selected points by (dx, dy) after completing the selection with the control
// points of the selected anchors; smooth anchors next to moved points stay smooth. The
// user's selection (values 1) is restored afterwards.
void Mirvale_ShiftSelectedPoints(QKCharData* glyph, int dx, int dy);
// The move used while a drag is bound to a tangent line: works on the selection as it
// is, and points it selects on the way stay selected.
void Mirvale_ShiftPointsTangential(QKCharData* glyph, int dx, int dy);

// Moves every selected anchor by (dx, dy), stretching the adjoining curve runs and
// realigning the smooth anchors touched.
void Mirvale_ShiftSelectedPointsSmooth(QKCharData* glyph, int dx, int dy);
// The same for the one point given (counted from 0), whatever its kind or selection.
void Mirvale_ShiftSelectedSmooth(QKCharData* glyph, int dx, int dy, int index);

// A smooth anchor becomes a corner and a corner becomes smooth (mode 1); other modes only
// realign an anchor that is already smooth. A corner between two straight sections first
// gets control points on both sides.
void Mirvale_ToggleAnchorPointLabel(QKCharData* glyph, int point, int mode);

// Numerical routines: every argument by reference, points counted from 1.

// Signed distance of the position from the line A -> B (positive on the left), the unit
// vector of A -> B, the foot of the perpendicular, and where the foot lies: 0 on the
// segment, 1 before A, 2 beyond B. Returns 0.
int abstax1_(float& px, float& py, float& ax, float& ay, float& bx, float& by,
             float& distance, float& ux, float& uy, float& fx, float& fy, int& where);

// The neighbour rule of the smooth moves. Returns 0.
int next_point_index_(int& first, int& last, int& direction, int& index, int& next);

// Moves point index to the target and scales the adjoining curve runs so that their far
// ends stay; movedFlags (first .. last) get 1 where a position changed. Returns 0.
int stretch_curve_run_(short* kinds, float* x, float* y, int& first, int& last,
                       float& targetX, float& targetY, int& index, int* movedFlags);

// Makes the anchor smooth by turning its control points onto one line, keeping their
// lengths. status 0 handled (also when a side is shorter than 1), 1 not eligible.
void smoothanchor_(short* kinds, float* x, float* y, int& index, int& first, int& last,
                   int& alsoCorner, int& status);
