// Angle functions of the conversion front end: folding, differences, and the tangent and
// turning angles of the cubic sections of BE outlines.
#include <cmath>

#include "bezier_approximation.h"

// Folds angles to within half a turn and measures how far a cubic section turns. The points come
// three values each, of which the first two are read; the tangent angle at t comes from the
// section's derivative, and the turning angle is summed from folded differences of such angles.
// The 16-bit and 32-bit entry points share the same templates.
void normalize_angle_f(const float& angle, float& result) {
  if (angle + 3.14159f < 0) result = angle + 6.28318f;
  else if (angle - 3.14159f > 0) result = angle - 6.28318f;
  else result = angle;
}

// For angles within -pi .. pi the result is a - b the short way round: 3 and -3 differ by 6, so -3
// becomes 3.283 and the result is -0.283.
double angle_difference(const double& a, const double& b) {
  double x = a, y = b;
  if (std::fabs(x - y) > 3.141592654) {
    if (x < 0) x += 6.283185307;
    if (y < 0) y += 6.283185307;
  }
  double d = x - y;
  if (d > 3.141592654) d -= 6.283185307;
  else if (d < -3.141592654) d += 6.283185307;
  return d;
}

namespace {
struct P {
  double x, y;
};
template <typename T>
P at(const T* points, int i) { return {double(points[3 * i]), double(points[3 * i + 1])}; }
double direction(double dx, double dy) {
  if (dx == 0 && dy == 0) dx = 1;
  return std::atan2(dy, dx);
}

template <typename T>
double tangent_angle(const T* points, int index, double t) {
  const P p0 = at(points, index), p1 = at(points, index + 1), p2 = at(points, index + 2),
          p3 = at(points, index + 3);
  if (t == 0) {
    double dx = p1.x - p0.x, dy = p1.y - p0.y;
    // A control point lying on the end point gives no direction, so the next one along stands in.
    if (dx == 0 && dy == 0) {
      dx = p2.x - p0.x;
      dy = p2.y - p0.y;
    }
    return direction(dx, dy);
  }
  if (t == 1) {
    double dx = p3.x - p2.x, dy = p3.y - p2.y;
    if (dx == 0 && dy == 0) {
      dx = p3.x - p1.x;
      dy = p3.y - p1.y;
    }
    return direction(dx, dy);
  }
  const double s = 1 - t;
  // Weights of the points in the cubic's derivative; they sum to zero, at t = 0.5 being -0.75,
  // -0.75, 0.75, 0.75.
  const double a = -3 * s * s, b = 3 * (1 - 4 * t + 3 * t * t), c = 3 * (2 * t - 3 * t * t),
               d = 3 * t * t;
  return direction(a * p0.x + b * p1.x + c * p2.x + d * p3.x,
                   a * p0.y + b * p1.y + c * p2.y + d * p3.y);
}

template <typename T>
double turning_angle(const T* points, int index) {
  const double a1 = tangent_angle(points, index, 0.0);
  const double a2 = tangent_angle(points, index, 1.0);
  const P p0 = at(points, index), p3 = at(points, index + 3);
  const double c = direction(p3.x - p0.x, p3.y - p0.y);
  const double e = angle_difference(a2, c), f = angle_difference(c, a1);
  // Both ends turn the same way from the chord, as in a quarter arc (pi/4 + pi/4). Otherwise the
  // tangent is followed in 100 small steps, whose sum can exceed half a turn.
  if (e * f >= 0) return e + f;
  double sum = 0, prev = a1;
  for (int i = 1; i <= 100; ++i) {
    const double t = i / 100.0;
    const double cur = tangent_angle(points, index, t);
    sum += angle_difference(cur, prev);
    prev = cur;
  }
  return sum;
}
}  // namespace

double point_tangent_angle(const std::int16_t* points, const int& index, const double& t) {
  return tangent_angle(points, index, t);
}
double point_tangent_angle(const std::int32_t* points, const int& index, const double& t) {
  return tangent_angle(points, index, t);
}
double corner_angle_at_point(const std::int16_t* points, const int& index) { return turning_angle(points, index); }
double corner_angle_at_point(const std::int32_t* points, const int& index) { return turning_angle(points, index); }
