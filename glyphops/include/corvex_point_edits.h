// Point and contour edits of a QK glyph: start points, point kinds, deleting the
// selected points, appending a contour, reading and writing one point, inserting points
// and reversing a contour. Points and contours are counted from 0.
#pragma once
#include <cstdint>

#include "qk_char_data.h"

// Makes the point the start point of its contour (the contour's points rotate; the
// closing point becomes a copy of the new start). A point in no contour changes nothing.
void Corvex_SetStartPoint(QKCharData* glyph, int point);
// Cycles the point's kind corner -> tangent -> curve -> corner; a start point acts on
// its contour's closing point.
void Corvex_ToggolPoint(QKCharData* glyph, int point);
// Deletes the selected points (a start point goes with its closing point), rebuilds the
// contours keeping their colour words, settles their start points, clears the selection.
void Corvex_DeleteQKSelPoints(QKCharData* glyph);
// Appends one contour (first point of kind 12, no other of kind 12, the last on the
// first). Points that break the rule, or a count <= 0, change nothing.
void Corvex_AddContour(QKCharData* glyph, short* kinds, float* x, float* y, int count);
// One contour's points for Corvex_AddContours.
struct CorvexContourPoints {
  const short* kinds;
  const float* x;
  const float* y;
  int count;
};
// Appends the contours in their order with the glyph exactly as that many calls of
// Corvex_AddContour leave it (a contour that breaks the rule or no longer fits is passed
// over), the contour headers built once instead of once a contour. Returns the number
// of contours appended.
int Corvex_AddContours(QKCharData* glyph, const CorvexContourPoints* contours, int count);
// Reads one point; a point that does not exist leaves the outputs as they are.
void Corvex_GetQKPoint(QKCharData* glyph, float* x, float* y, short* kind, int point);
// Writes one point unchanged (no rounding, no headers); the caller keeps the outline
// consistent. A point that does not exist changes nothing.
void Corvex_SetQKPoint(QKCharData* glyph, float* x, float* y, short* kind, int point);
// Inserts count points so that the first of them gets index at (0 .. point count); their
// selection flags are 0. Start points among them, or an index outside the glyph, change
// nothing.
void Corvex_InsertPoints(QKCharData* glyph, short* kinds, float* x, float* y, int at,
                         int count);
// Reverses the contour's point order (it starts at the same place and runs the other way)
// and negates its sense word.
void Corvex_ChangeSenseOfRotation(QKCharData* glyph, int contour);

// Numerical routines (every argument by reference, counted from 1).
void set_start_point_(short* kinds, float* x, float* y, const int& first, const int& last,
                      const int& point);
void delete_selected_points_(int& n, short* kinds, float* x, float* y, std::int16_t* area,
                             const int& area_length, std::int32_t* flags, int& status);
void insert_points_(int& n, short* kinds, float* x, float* y, std::int32_t* flags, const int& m,
                    const short* new_kinds, const float* new_x, const float* new_y,
                    const int& at, const int& capacity, int& status);
