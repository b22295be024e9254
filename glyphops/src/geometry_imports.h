// Character geometry routines used by this library (built in Jorrel).
#pragma once
#include <cstdint>

void fkhqk_(short* kinds, float* x, float* y, int& n, std::int16_t* area, int& capacity,
            int& status);
void qk4poi_(std::int16_t* area, int& j, int& sense, int& level, int& first, int& last,
             int& status);
void curve_tangents_(int& first, int& last, short* kinds, float* x, float* y, float* tx,
                     float* ty, float* coef, float* cx, float* cy, float* clen);
void curve_section_tangents_(int& a, int& b, int& first, int& last, short* kinds, float* x,
                             float* y, float* tx, float* ty, float* coef, float* cx,
                             float* cy, float* clen);
void tangent_side_test_(float& cx, float& cy, float& t0x, float& t0y, float& t1x, float& t1y,
                        float& s0, float& s1, float& c0, float& c1, int& bend);
void vekto_(float& x1, float& y1, float& x2, float& y2, float& length, float& ux, float& uy);
void wrap_angle_(float& angle);
