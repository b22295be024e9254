// Small numerical routines of the outline processing and the kerning run: arc flattening
// by bulge, arc sagitta, size class, tangent reconciliation before arcs are fitted, the
// fixed-point point transformation, a bisection square root, and the white space between
// two glyph profiles band by band.
#pragma once
#include <cstdint>

#include "glyph_outline.h"

struct FlattenParameters {
  std::int32_t min_bulge = 0;
  std::int32_t threshold[3] = {0, 0, 0};
  std::int32_t bulge_scale = 0;
};

// Flattens the arc of bulge b from (x1, y1) to (x2, y2): the start point at index 0, then
// n points (0, 1, 3, 7 or 15, the returned count) ending at the end point's side.
int flatten_arc(const FlattenParameters& p, std::int32_t bulge, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                std::int32_t y2, std::int32_t* x, std::int32_t* y);

// 1 when the chord is longer than the diameter; else 0 with 4 x the sagitta.
int arc_sagitta(double x1, double y1, double x2, double y2, double r, double* value);

// The size class 1, 2, 4, 8 or 16 of the outline's largest absolute coordinate.
int size_class(GlyphOutline* outline, int t2, int t3, int t4, int t5);

// x' = a x + c y + e, y' = b x + d y + f with 16.16 coefficients, rounded half away.
void transform_points(const std::int32_t m[6], int count, std::int16_t* x, std::int16_t* y);

// The root of s^2 v by bisection; 1 (root 32767) when s^2 v does not fit 32 bits.
int bisect_sqrt(std::int32_t v, std::int32_t s, std::int32_t* root);

// Point and segment records of the tangent reconciliation. They are also the two work
// arrays of the conversion of QK curves to arcs: a point record per point (its position,
// kind, tangent and index in the output), a segment record per point (its position, the
// chord to the next point and the spline solver's working values).
struct TangentPoint {
  double tx = 0, ty = 0;
  int kind = 0;
  std::int32_t x = 0, y = 0;
  int out = 0;
};
struct TangentSegment {
  double x = 0, y = 0;        // position
  double tx = 0, ty = 0;      // tangent
  double end_tx = 0, end_ty = 0;  // end tangent shared with the arc fitting
  double dx = 1, dy = 0, len = 0;  // unit direction and length of the chord to the next point
  double coefficient = 0;          // of the elimination
  double rx = 0, ry = 0, rz = 0;   // right-hand sides, eliminated, then solved in place
};
void reconcile_tangents(TangentPoint* points, TangentSegment* segments, int first, int last);

// The tangent turn of the reconciliation; 1 when it rotated (x, y).
int rotate_tangent(double weight, double a1, double a2, double b1, double b2, double* x, double* y);

// max(k, g - m) with m the narrowest white space P[i] + Q[j] (j within one level of i)
// of the band [a, b] clipped to [lowest, highest]; k when the band is empty.
std::int32_t zone_gap(int lowest, int highest, int a, int b, const std::int32_t* P, const std::int32_t* Q, std::int32_t g,
                      std::int32_t k);

struct PairGapInput {
  int bottom[2] = {0, 0}, top[2] = {0, 0};  // level extents of the two glyphs
  int flag1[2] = {0, 0}, flag2[2] = {0, 0}; // their zone flags
  int Z[4] = {0, 0, 0, 0};                  // reference levels and the band limit
  int lo = 0, hi = 0;                       // level range of the pair
  std::int32_t g1 = 0, g2 = 0;
};
// The kern value that keeps the gaps over every band, from the start value.
std::int32_t pair_gap(const PairGapInput& in, const std::int32_t* P, const std::int32_t* Q, std::int32_t start);
