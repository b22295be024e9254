// Shared pieces of the QK-to-Bezier routines: kinds, the tangent data of a contour, and
// the biarc of a curved segment as the QK curve draws it.
#pragma once
#include <cstdint>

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

void contour_tangents(const int& first, const int& last, const short* kinds, const float* x,
                      const float* y, Work& w);
// move_start_point_, and a start that a curve run passes through moved to the run's end.
void settle_start(const int& first, const int& last, short* kinds, float* x, float* y);

// Two circular arcs from P1 (tangent T1) over the junction J to P2 (tangent T2).
struct Biarc {
  bool ok = false;
  double x1 = 0, y1 = 0, t1x = 1, t1y = 0;
  double c1x = 0, c1y = 0, r1 = 0, l1 = 0;
  double jx = 0, jy = 0, tjx = 1, tjy = 0;
  double c2x = 0, c2y = 0, r2 = 0, l2 = 0;
  double length = 0;
};
bool biarc(double x1, double y1, double t1x, double t1y, double x2, double y2, double t2x,
           double t2y, Biarc& b);
// Point and unit tangent at arc length d from P1.
void biarc_at(const Biarc& b, double d, double& px, double& py, double& tx, double& ty);
bool segment_biarc(int i, const short* kinds, const float* x, const float* y, const float* tx,
                   const float* ty, const float* g, Biarc& b);
}  // namespace qk_bezier
