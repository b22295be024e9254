/*
 * Compares arrays bit for bit and gives a tangent computed in double precision.
 */
#include "tgf_numerics.h"

#include <cmath>
#include <cstring>

bool TGF_Equal_Floats(const float* a, const float* b, int32_t n) {
    if (n <= 0) {
        return true;
    }
    if (a == nullptr || b == nullptr) {
        return a == b;
    }
    // Bitwise comparison makes 0.0 and -0.0 differ, while two NaNs with the same bits count as
    // equal.
    return std::memcmp(a, b, static_cast<size_t>(n) * sizeof(float)) == 0;
}

bool TGF_Equal_Doubles(const double* a, const double* b, int32_t n) {
    if (n <= 0) {
        return true;
    }
    if (a == nullptr || b == nullptr) {
        return a == b;
    }
    return std::memcmp(a, b, static_cast<size_t>(n) * sizeof(double)) == 0;
}

double TGF_Tan(float angle) { return std::tan(static_cast<double>(angle)); }
