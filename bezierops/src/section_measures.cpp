// Section measures: signed distance from a line, total turning of a Bezier section.
#include "section_measures.h"

#include <algorithm>
#include <cmath>

#include "be_records.h"
#include "char_geometry.h"
#include "outline_toolbox.h"

void signed_line_distance_(const float& px, const float& py, const float& x1, const float& y1,
                           const float& x2, const float& y2, float& distance, float& ux,
                           float& uy) {
  float length = 0;
  vekto_(x1, y1, x2, y2, length, ux, uy);
  distance = (py - y1) * ux - (px - x1) * uy;
}

void bezier_turning_angle_(const float* x, const float* y, const int& r, float& angle) {
  angle = 0;
  const float* X = x + r - 1;
  const float* Y = y + r - 1;
  float sx = X[1] - X[0], sy = Y[1] - Y[0];
  if (sx == 0 && sy == 0) {
    sx = X[2] - X[0];
    sy = Y[2] - Y[0];
  }
  float ex = X[3] - X[2], ey = Y[3] - Y[2];
  if (ex == 0 && ey == 0) {
    ex = X[3] - X[1];
    ey = Y[3] - Y[1];
  }
  if ((sx == 0 && sy == 0) || (ex == 0 && ey == 0)) return;
  // The folded tangent-angle differences of 100 equal parameter steps, summed. Over a
  // step that turns by less than a quarter turn the difference is the plain difference
  // of the two angles, raised or lowered by a full turn where the step crosses the
  // negative x axis (where the angles fold from +pi to -pi): over a run of such steps the
  // sum telescopes to the difference of the run's end angles and the crossings. Only the
  // run ends and the sharper steps need their angles.
  constexpr float kFullTurn = 6.283185f;  // the full turn of the folding
  auto angle_of = [](double dx, double dy) { return static_cast<float>(std::atan2(dy, dx)); };
  // Without a sharp step the 100 steps are one run, and the sum is the difference of the
  // end angles plus the full turns of its crossings of the fold. The derivative B'/3 lies
  // in the triangle of the legs D0 = P1 - P0, D1 = P2 - P1, D2 = P3 - P2; when the
  // triangle keeps a distance m from the origin, the tangent turns at most 2 M / m per
  // unit of t (M the longer of D1 - D0, D2 - D1), and below one radian a step no step is
  // sharp. The directions then stay within less than a half turn, so the total turning is
  // the signed angle between the end tangents, and the number of crossings is the whole
  // number of turns between it and the end angles' difference.
  {
    const double d0x = double(X[1]) - X[0], d0y = double(Y[1]) - Y[0];
    const double d1x = double(X[2]) - X[1], d1y = double(Y[2]) - Y[1];
    const double d2x = double(X[3]) - X[2], d2y = double(Y[3]) - Y[2];
    auto cross = [](double ax, double ay, double bx, double by) { return ax * by - ay * bx; };
    // distance of the origin from the segment a -> b
    auto distance = [](double ax, double ay, double bx, double by) {
      const double ex = bx - ax, ey = by - ay, e2 = ex * ex + ey * ey;
      double u = e2 > 0 ? -(ax * ex + ay * ey) / e2 : 0;
      u = u < 0 ? 0 : (u > 1 ? 1 : u);
      const double qx = ax + u * ex, qy = ay + u * ey;
      return std::sqrt(qx * qx + qy * qy);
    };
    const double s0 = cross(d0x, d0y, d1x, d1y), s1 = cross(d1x, d1y, d2x, d2y),
                 s2 = cross(d2x, d2y, d0x, d0y);
    // the origin lies inside (or on) the triangle when it sees all three edges on one side
    const bool inside = (s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0);
    if (!inside) {
      const double m = std::min({distance(d0x, d0y, d1x, d1y), distance(d1x, d1y, d2x, d2y),
                                 distance(d2x, d2y, d0x, d0y)});
      const double e1 = std::hypot(d1x - d0x, d1y - d0y), e2 = std::hypot(d2x - d1x, d2y - d1y);
      if (m > 0 && 0.01 * 2 * std::max(e1, e2) < m) {
        double vx, vy, wx, wy;
        const float t0 = 0, t1 = 1;
        bezier_tangent_vector_(x, y, r, t0, vx, vy);
        bezier_tangent_vector_(x, y, r, t1, wx, wy);
        const float a0 = angle_of(vx, vy), a1 = angle_of(wx, wy);
        const double turn = std::atan2(cross(vx, vy, wx, wy), vx * wx + vy * wy);
        const double ends = double(a1 - a0);
        const double crossings = std::nearbyint((turn - ends) / (2 * 3.14159265358979323846));
        angle = static_cast<float>(ends + double(kFullTurn) * crossings);
        return;
      }
    }
  }
  double px, py;
  const float t0 = 0;
  bezier_tangent_vector_(x, y, r, t0, px, py);
  double sum = 0;
  float run_start = angle_of(px, py);
  int crossings = 0;
  for (int k = 1; k <= 100; ++k) {
    const float t = static_cast<float>(k) / 100.0f;
    double qx, qy;
    bezier_tangent_vector_(x, y, r, t, qx, qy);
    if (px * qx + py * qy > 0) {
      if (px < 0 && qx < 0 && std::signbit(py) != std::signbit(qy))
        crossings += std::signbit(qy) ? 1 : -1;
    } else {
      // A sharp step: the run ends before it, the step is folded as it is.
      const float before = angle_of(px, py), now = angle_of(qx, qy);
      sum += double(before - run_start) + double(kFullTurn) * crossings;
      sum += angle_diff_(now, before);
      run_start = now;
      crossings = 0;
    }
    px = qx;
    py = qy;
  }
  sum += double(angle_of(px, py) - run_start) + double(kFullTurn) * crossings;
  angle = static_cast<float>(sum);
}

bool polyline_within_(const double* from, const int& n, const double* to, const int& m,
                      const double& limit) {
  if (n <= 0) return true;
  const double l2 = limit * limit;
  if (m == 1) {
    for (int i = 0; i < n; ++i) {
      const double ex = from[2 * i] - to[0], ey = from[2 * i + 1] - to[1];
      if (!(ex * ex + ey * ey <= l2)) return false;
    }
    return true;
  }
  if (m < 1) return false;
  const long segments = m - 1;
  auto near = [&](long k, double px, double py) {
    const double ax = to[2 * k], ay = to[2 * k + 1], dx = to[2 * k + 2] - ax, dy = to[2 * k + 3] - ay;
    const double len = dx * dx + dy * dy;
    double t = len > 0 ? ((px - ax) * dx + (py - ay) * dy) / len : 0;
    t = t < 0 ? 0 : t > 1 ? 1 : t;
    const double ex = px - ax - t * dx, ey = py - ay - t * dy;
    return ex * ex + ey * ey <= l2;
  };
  long hint = 0;
  for (int i = 0; i < n; ++i) {
    bool found = false;
    for (long d = 0; d < segments && !found; ++d) {
      for (long k : {hint + d, hint - d - 1}) {
        const long s = ((k % segments) + segments) % segments;
        if (near(s, from[2 * i], from[2 * i + 1])) {
          hint = s;
          found = true;
          break;
        }
      }
    }
    if (!found) return false;
  }
  return true;
}
