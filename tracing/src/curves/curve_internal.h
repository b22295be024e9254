// Shared pieces of the curve routines: contour positions turned into points, the span
// arcs of a curve section and the working fields of its points.
#pragma once
#include <cmath>
#include <vector>

#include "../tracer_state.h"

namespace curves {
constexpr double kPi = 3.141592654;
constexpr double kTwoPi = 6.283185308;

inline const VertexRecord& vertex(int i) { return tracer_state::el.vertices[i]; }
inline double segment_length(int v) { return v <= 0 ? 0.0 : vertex(v).length; }

// The point of a contour position: the vertex minus the back-distance along the
// direction of its incoming segment.
inline void point_of(const ContourPos& p, double& x, double& y) {
  const int v = p.vertex < 0 ? 0 : p.vertex;
  const VertexRecord& r = vertex(v);
  x = r.x;
  y = r.y;
  if (v <= 0 || p.back == 0) return;
  x -= std::cos(r.direction) * p.back;
  y -= std::sin(r.direction) * p.back;
}

// a lies after b along the contour.
inline bool later(const ContourPos& a, const ContourPos& b) {
  return a.vertex > b.vertex || (a.vertex == b.vertex && a.back < b.back);
}

// Working fields of one point of a curve section.
using Knot = tracer_state::Knot;

// The span from point i to point i + 1 as two arcs (or a straight line).
struct SpanArcs {
  short sense = 0;         // -1 clockwise, +1 counter-clockwise, 0 straight
  double p0x = 0, p0y = 0, p1x = 0, p1y = 0;
  double t0x = 1, t0y = 0, t1x = 1, t1y = 0;
  double ux = 1, uy = 0, chord = 0;
  double r0 = 0, r1 = 0;   // signed radii
  double c0x = 0, c0y = 0, c1x = 0, c1y = 0;
  double c0 = 0, c1 = 0;   // cross values |u x T0|, |u x T1|
  double length = 0;
};

// The working fields of the section last given to tansec, indexed from the point before
// its first point (index -1) to the point after its last (index b + 1).
Knot& knot(int i);
// The tangent at the end of the section when its last point is not a curve point.
void end_tangent(double& x, double& y);
bool has_end_tangent();
// The span arcs of span i of the section last given to tansec (m its last index).
SpanArcs span_arcs(const short* kinds, const double* points, int i, int m);

// Inserts a curve point sorted by its contour position; a point that would land exactly
// on its neighbour is left out (0).
short insert_curve_point(double x, double y, const ContourPos& pos);

// Curve parameters of the element stage: element tolerance P1 and corner size P2.
inline double P1() { return tracer_state::el.tolerance; }
inline double P2() { return tracer_state::el.corner_size; }
}  // namespace curves
