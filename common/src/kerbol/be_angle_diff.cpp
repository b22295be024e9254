// The folded difference of two angles.
#include <cmath>

#include "be_records.h"
#include "exact_contours.h"

float angle_diff_(const float& a, const float& b) {
  const float pi = 3.1415925f;
  const float two_pi = 6.283185f;
  float a1 = a, b1 = b;
  if (std::fabs(a1 - b1) - pi > 0) {
    if (b1 < 0) b1 += two_pi;
    if (a1 < 0) a1 += two_pi;
  }
  const float d = a1 - b1;
  if (!std::isfinite(d)) return d;  // nothing to fold
  return wrap_angle_(d);
}
