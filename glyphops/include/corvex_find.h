// Finding points and hit tests on a QK glyph, for the editor's mouse clicks. Nothing
// here changes a point.
#pragma once
#include <cstdint>

#include "global_memory.h"
#include "qk_char_data.h"

// Nearest point to (x, y): contour and point counted from 1 (0 and 0 when nothing lies
// within 4.0e7 units or the glyph has no contours). A later contour wins a tie, within
// a contour the earlier point (so a contour's start point beats its closing point).
void Corvex_FindQKPoint(QKCharData* glyph, float x, float y, int* contour, int* point);
// Nearest outline position: contour counted from 1 and the first point (from 1) of the
// nearest segment, or the nearest point when no segment's foot lies nearer; 0 and 0
// when none. The point is the index at which a point inserted there goes.
void Corvex_FindQKPointFromContour(QKCharData* glyph, float x, float y, int* contour,
                                   int* point);
// 1 when the nearest point (closing points are no candidates) lies within the
// tolerance; contour and point (from 0) of the nearest point either way, a later point
// winning a tie.
int Corvex_IsClickOnPoint(float* tolerance, QKCharData* glyph, float x, float y,
                          int* contour, int* point);
// The same in device units: a point maps to (x * scale + x offset, y offset - y * scale),
// cut toward zero. 1 when one lies within 4 units; the first argument is not read.
int Corvex_IsClickOnPointDP(float* unused, QKCharData* glyph, int screen_x, int screen_y,
                            int* contour, int* point, float scale, float x_offset,
                            float y_offset);
// 1 when x lies within the tolerance of the left edge (which := 1) or else of the right
// edge (which := 2); y is not read.
int Corvex_IsClickOnLSBRSB(float* tolerance, float x, float y, QKCharData* glyph, int* which);
// The non-curve points around the run of curve points at the point; all three counted
// from 1.
void Corvex_FindBeginEndOfCurve(QKCharData* glyph, int point, int* begin, int* end);
// Box of the selected points; without any the box stays empty (minimum above maximum).
void Corvex_FindSelectionXYMinMax(QKCharData* glyph, float* xmin, float* xmax, float* ymin,
                                  float* ymax);
// Box of one contour; empty for a contour that does not exist.
void Corvex_FindContourXYMinMax(QKCharData* glyph, int contour, float* xmin, float* xmax,
                                float* ymin, float* ymax);
// New lists (n floats each, handles owned by the caller; old blocks are freed) of the
// points where contours cross themselves; at most n points.
void Corvex_FindSelfOverlappedContour(QKCharData* glyph, HGLOBAL* x_list, HGLOBAL* y_list,
                                      int n, int* count);

// Numerical routines (every argument by reference, counted from 1).
void nearest_point_(const float* x, const float* y, const std::int16_t* area, const float& px,
                    const float& py, int& point, int& contour, int& found, int& status);
void nearest_outline_position_(const short* kinds, const float* x, const float* y,
                               const float* chord_x, const float* chord_y,
                               const float* chord_length, const std::int16_t* area,
                               const float& px, const float& py, int& point, int& contour,
                               int& found, int& status);
void nearest_position_in_contour_(const int& first, const int& last, const short* kinds,
                                  const float* x, const float* y, const float* chord_x,
                                  const float* chord_y, const float* chord_length,
                                  const float& px, const float& py, float& distance,
                                  int& index, int& side);
void curve_run_bounds_(const int& point, const int& n, const short* kinds, const float* x,
                       const float* y, int& begin, int& end);
void self_overlap_points_(const short* kinds, const float* x, const float* y, float* tangent_x,
                          float* tangent_y, float* coefficients, float* chord_x,
                          float* chord_y, float* chord_length, const int& n,
                          const std::int16_t* area, const int& area_length, float* x_list,
                          float* y_list, const int& capacity, int& count, int& status);
// Crossings of the contour first .. last with itself: section list (i, j) and value list
// (X, Y), two entries a crossing; found = entries, -1 when they exceed the capacity.
void contour_self_intersections_(const short* kinds, const float* x, const float* y,
                                 const int& first, const int& last, const float* tangent_x,
                                 const float* tangent_y, const float* coefficients,
                                 int* sections, float* values, const int& capacity,
                                 int& found);
