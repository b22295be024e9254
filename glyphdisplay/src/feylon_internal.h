// The curve engine shared by both builds of the display: tangents of a section, the
// inflection correction and the biarc polyline, on the memory library's work arrays.
#pragma once
#include "display_routine.h"

namespace feylon::detail {

// Appends a point to the polyline buffer: floats (transformed build) or ints truncated
// toward zero (logical build), both times the buffer's scales.
void Append(bool logical, float x, float y, DisplayParameter* dp);

void distance(int i, int j);
void vekto4c(int a, int b, int cs, int ce);
void spline4c(int a, int b, int cs, int ce);
void spcyclc(int a, int b);
short unter(int hi, int lo);
void kotta4c(int a, int b);
short draqk4c(float c, float s, float t1c, float t1s, float t2c, float t2s, float* cross1, float* cross2,
              float* dot1, float* dot2);
int ausgl4c(int sign, float cross1prev, float cross2prev, float cross1, float cross2, float* tc, float* ts);
void lgsau1(bool logical, int a, int b, DisplayParameter* dp);
void lgearc(bool logical, float x0, float y0, float x1, float y1, float cx, float cy, float sign,
            DisplayParameter* dp);
// Polyline of a range of points (the glyph's arrays are locked by the caller and
// reached through pk, pfx, pfy).
void CreateXYContourCoord(bool logical, int from, int to, int cs, int ce, DisplayParameter* dp);

}  // namespace feylon::detail
