// Spline and polynomial numerics of the contour kit, with its small array helpers.
#pragma once

#include <cstdint>

// True when the first n values of a and b are equal byte for byte (0.0 and -0.0 differ,
// NaNs with equal bits are equal).
bool TGF_Equal_Floats(const float* a, const float* b, int32_t n);
bool TGF_Equal_Doubles(const double* a, const double* b, int32_t n);
// Tangent of an angle in radians, computed in double precision.
double TGF_Tan(float angle);
