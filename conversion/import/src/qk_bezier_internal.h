// Shared pieces of the QK-to-Bezier routines: kinds, the tangent data of a contour, and
// the biarc of a curved segment as the QK curve draws it.
#pragma once
#include <cstdint>

#include "section_geometry.h"

namespace qk_bezier {
constexpr short kStart = 12, kCorner = 13, kCurve = 14, kTangent = 15;

struct Vec {
  float x, y;
};

// Tangent data of the contour in hand (curve_tangents_).
struct Work {
  float* tx;
  float* ty;
  float* g;
  float* cx;
  float* cy;
  float* cl;
};

// Kind of point i as the curve sees it: the start carries its closing point's kind.
inline short joint_kind(int i, int first, int last, const short* kinds) {
  return i == first ? kinds[last - 1] : kinds[i - 1];
}
// Segment i -> i + 1 belongs to a curve run (a curve point at either end).
inline bool segment_curved(int i, int first, int last, const short* kinds) {
  return joint_kind(i, first, last, kinds) == kCurve || kinds[i] == kCurve;
}
// Tangent leaving point i.
inline Vec departure(int i, const float* tx, const float* ty) { return {tx[i - 1], ty[i - 1]}; }
// Tangent arriving at point i: at a corner that ends a run the stored arrival tangent.
inline Vec arrival(int i, const short* kinds, const float* tx, const float* ty, const float* g) {
  if (kinds[i - 1] == kCorner && i >= 3) return {g[i - 3], g[i - 2]};
  return {tx[i - 1], ty[i - 1]};
}

// The tangent data with which the display draws the contour (display_curve_tangents_).
void contour_tangents(const int& first, const int& last, const short* kinds, const float* x,
                      const float* y, Work& w);
// move_start_point_ (the point left behind a corner where the display drew the run leaving
// the start with a free end), and a start that a curve run passes through moved to the
// run's end.
void settle_start(const int& first, const int& last, short* kinds, float* x, float* y);

// Point and unit tangent at the fraction f of the length of segment i -> i + 1 of the
// contour first .. last, as the display draws the QK curve (its biarc; straight segments
// straight).
void curve_at(int i, int first, int last, double f, const short* kinds, const float* x,
              const float* y, const Work& w, double& px, double& py, double& tx, double& ty);
// The same as curve_at for many fractions of one segment: the segment made ready once.
void curve_section(int i, int first, int last, const short* kinds, const float* x,
                   const float* y, const Work& w, DisplaySection& section);
inline void curve_point(const DisplaySection& section, double f, double& px, double& py,
                        double& tx, double& ty) {
  float qx = 0, qy = 0, dy = 0, dx = 1;
  display_section_point_(section, static_cast<float>(f), qx, qy, dy, dx);
  px = qx;
  py = qy;
  tx = dx;
  ty = dy;
}
}  // namespace qk_bezier
