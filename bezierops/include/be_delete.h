// Deleting BE points: the selection decides which further points go with it, the sections
// around a deleted anchor merge into one (refitted on request), sections whose lone
// control point was selected become straight, start points are repaired and control
// points left without a partner are removed.
#pragma once
#include <cstdint>

#include "qk_char_data.h"

// Deletes the selected points (selection value 1). *mode 1: a merged section is refitted
// when exactly one point is deleted.
void Mirvale_DeletePoints(QKCharData* glyph, int* mode);

// Numerical routines: every argument by reference, points counted from 1.

// The deletion of the flagged points (del, one int a point) of the copies into the output
// arrays; n and the area follow the result. The copies and the flags are changed. A
// closed contour whose start anchor is flagged is first turned to start on its first
// anchor that stays. The output arrays must hold n points.
int delete_be_points_(int& mode, int& n, short* kindsIn, float* xIn, float* yIn,
                      std::int16_t* area, int& areaCapacity, int* del, short* kindsOut,
                      float* xOut, float* yOut);
// One section for the two sections P0 .. P3 .. P6 (tolerance 15): outX, outY positions 2
// and 3 get the new control points, 4 the end anchor; status 0 fitted, 1 not.
int refit_merged_sections_(const float* x, const float* y, float* outX, float* outY,
                           int& status);
