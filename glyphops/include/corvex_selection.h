// Contour walk and point selection of a QK glyph. Points and contours are counted
// from 0. A contour's first point (its start point) and its last point (the closing
// point on the same place) stand for one place of the outline.
#pragma once

#include "qk_char_data.h"

// 1 when the point is the first point of a contour (its number to *contour); else 0,
// and when it is the last point of a contour, that contour's number still goes to
// *contour.
int Corvex_IsStartPoint(QKCharData* glyph, int* contour, int point);
// First point of the contour, -1 when there is none (walks the glyph's contour count).
int Corvex_FindStartPoint(QKCharData* glyph, int contour);
// Last point of the contour, -1 when there is none (walks the contours of the area length).
int Corvex_FindEndPoint(QKCharData* glyph, int contour);
// *contour := the contour whose points include the point; unchanged when none does.
void Corvex_FindContour(QKCharData* glyph, int point, int* contour);

void Corvex_SelectAllPoints(QKCharData* glyph);
void Corvex_DeSelectAllPoints(QKCharData* glyph);
// Selects the point; a first point also selects its contour's last point and a last
// point its first point. 1 when a flag was set.
int Corvex_SelectPoint(QKCharData* glyph, int point);
// Deselects the point only. 1 when the point exists.
int Corvex_DeSelectPoint(QKCharData* glyph, int point);
// Toggles the point; a first point also toggles its contour's last point. 1 when the
// point exists.
int Corvex_ToggolSelectPoint(QKCharData* glyph, int point);
int Corvex_IsPointSelected(QKCharData* glyph, int point);
int Corvex_HasSelectedPoint(QKCharData* glyph);
void Corvex_SelectContour(QKCharData* glyph, int contour);
void Corvex_DeSelectContour(QKCharData* glyph, int contour);
int Corvex_HasSelectedPointInContour(QKCharData* glyph, int contour);
// 1 when every point of the contour is selected (a contour without points is).
int Corvex_IsContourSelected(QKCharData* glyph, int contour);
int Corvex_HasContourSelected(QKCharData* glyph);
// A wholly selected contour is deselected, any other wholly selected. 1 when the
// contour exists and has points.
int Corvex_ToggolSelectPointsOfContour(QKCharData* glyph, int contour);
// Selects the run of points from `from` to `to` within one contour (over the start
// point when from >= to; the whole contour when from = to). Two points of different
// contours are refused with the calling program's string 168 in a message box, unless
// some contour is wholly selected. 1 when a flag was set.
int Corvex_SelectPoints(QKCharData* glyph, int from, int to);
// Toggles every point whose coordinates, cut toward zero, lie in left <= x < right and
// top <= y < bottom (glyph units, a normalised rectangle).
void Corvex_SelectPointsInRect(QKCharData* glyph, int left, int top, int right, int bottom);
