// Section measures: signed distance from a line, total turning of a Bezier section.
#include "section_measures.h"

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
  float before = 0;
  const float t0 = 0;
  bezier_tangent_angle_(x, y, r, t0, before);
  float sum = 0;
  for (int k = 1; k <= 100; ++k) {
    const float t = static_cast<float>(k) / 100.0f;
    float now = 0;
    bezier_tangent_angle_(x, y, r, t, now);
    sum += angle_diff_(now, before);
    before = now;
  }
  angle = sum;
}
