// Section measures: signed distance from a line, total turning of a Bezier section.
#include "section_measures.h"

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
  double px, py;
  const float t0 = 0;
  bezier_tangent_vector_(x, y, r, t0, px, py);
  auto angle_of = [](double dx, double dy) { return static_cast<float>(std::atan2(dy, dx)); };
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
