// Angles of the BE point model.
#include <climits>
#include <cmath>

#include "be_internal.h"
#include "be_records.h"

namespace be_internal {

float turning_angle(const short* kinds, const float* x, const float* y, int p, int q, int first,
                    int last) {
  auto control = [&](int i) { return i >= first && i <= last && kinds[i - 1] == 14; };
  // Incoming direction, falling back to the control point before the last one.
  float d1x = x[p - 1] - x[p - 2];
  float d1y = y[p - 1] - y[p - 2];
  if (d1x == 0 && d1y == 0 && control(p - 1) && control(p - 2)) {
    d1x = x[p - 1] - x[p - 3];
    d1y = y[p - 1] - y[p - 3];
  }
  // Outgoing direction, likewise.
  float d2x = x[q] - x[q - 1];
  float d2y = y[q] - y[q - 1];
  if (d2x == 0 && d2y == 0 && control(q + 1) && control(q + 2)) {
    d2x = x[q + 1] - x[q - 1];
    d2y = y[q + 1] - y[q - 1];
  }
  if ((d1x == 0 && d1y == 0) || (d2x == 0 && d2y == 0)) return 3.1415925f;
  const float cross = d1x * d2y - d1y * d2x;
  const float dot = d1x * d2x + d1y * d2y;
  return std::fabs(std::atan2(cross, dot));
}

}  // namespace be_internal

void bewink_(const short* kinds, const float* x, const float* y, const int& p, const int& q,
             float& angle) {
  angle = be_internal::turning_angle(kinds, x, y, p, q, 1, INT_MAX);
}
