#include "tgf_records.h"

#include <cmath>

double TGF_Abs(float x) { return std::fabs(static_cast<double>(x)); }
double TGF_Sqrt(float x) { return std::sqrt(static_cast<double>(x)); }
double TGF_Atan2(float y, float x) {
    return std::atan2(static_cast<double>(y), static_cast<double>(x));
}
double TGF_Cos(float x) { return std::cos(static_cast<double>(x)); }
double TGF_Sin(float x) { return std::sin(static_cast<double>(x)); }
double TGF_Sign(float x) { return x > 0.0f ? 1.0 : -1.0; }
