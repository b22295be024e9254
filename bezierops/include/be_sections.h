// Sections of BE outlines under a position: the nearest straight or Bezier section, a
// point inserted there, a section switched between line and curve.
//
// A section is named by the index of its first point. A straight section joins an anchor
// (or the start point) to the next anchor; a Bezier section is an anchor, two control
// points (kind 14) and the next anchor.
//
// The search, insertion and switching cores count points from 0 and take the count, the
// arrays and the position by address; the Bezier routines take every argument by address.
#pragma once

#include "qk_char_data.h"

// block[0], block[1] in: the position. Out: block[0] the first point of the nearest
// section (-1 when there is none), block[1] the curve parameter of the search (meaningful
// only for a Bezier section).
void Mirvale_FindIndex(QKCharData* glyph, float block[2]);
// Inserts a point on the nearest section: a smooth anchor where a Bezier section is split,
// a corner anchor at the foot point on a straight section. Selection values move with the
// points; new points are not selected.
void Mirvale_InsertPoints(QKCharData* glyph, float* x, float* y);
// Makes the nearest section straight when it is a Bezier section, else a Bezier section
// with control points at a third and two thirds of the line.
void Mirvale_ToggolPoint(QKCharData* glyph, float* x, float* y);
// Passes the glyph through the edit frame; the points and contours stay as they are.
void Mirvale_ImproveBEPoints2(QKCharData* glyph, int unused);

// Nearest section of the whole glyph: section -1 and status 1 when none; t is the
// parameter of the last Bezier section accepted during the search (0 when none).
void be_nearest_section_all_(int* n, short* kinds, float* x, float* y, float* px, float* py,
                             float* t, int* section, int* status);
// The same within contour number *contour (from 0); distance is the distance of the
// section found (1.0e10 when none).
void be_nearest_section_(int* contour, int* n, short* kinds, float* x, float* y, float* px,
                         float* py, float* t, int* section, float* distance, int* status);

// The point at parameter t of the cubic section x[i..i+3], y[i..i+3] (i from 0).
void bezfun_(float* x, float* y, int* i, float* t, float* px, float* py);
// Parameter of the foot of P on the cubic (bisection on the tangential offset); normal and
// tangential are the offsets of the last evaluation.
void nearest_bezier_param_(float* px, float* py, float* x0, float* y0, float* x1, float* y1,
                           float* x2, float* y2, float* x3, float* y3, float* t, float* normal,
                           float* tangential);
// Normal offset (positive left of the direction of travel) and tangential offset of P from
// the curve point at t. Where the tangent has no direction at t, the chord P0 -> P3 (else
// the x axis) stands for it.
int bezier_point_offsets_(float* x0, float* x1, float* x2, float* x3, float* y0, float* y1,
                          float* y2, float* y3, float* px, float* py, float* t, float* normal,
                          float* tangential);
// Signed distance of P from the segment A -> B, its unit vector, outside 1 when the foot
// of P lies before A or beyond B.
int segment_offset_(float* px, float* py, float* x1, float* y1, float* x2, float* y2,
                    float* distance, float* ux, float* uy, int* outside);
// first: the first index >= from of kind 12 (-1 when none); last: the point before the
// next kind-12 point, or n - 1.
void be_contour_bounds_(int n, short* kinds, int from, int* first, int* last);

// The cores of Mirvale_InsertPoints and Mirvale_ToggolPoint. capacity: the points the
// arrays hold; a change that would not fit is not made (-1: the caller guarantees room
// for three more points).
int insert_be_point_(int* n, short* kinds, float* x, float* y, float* px, float* py,
                     int capacity = -1);
int toggle_be_section_(int* n, short* kinds, float* x, float* y, float* px, float* py,
                       int capacity = -1);
