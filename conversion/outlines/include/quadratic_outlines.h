// Quadratic TrueType outlines from QK and BE contours, and the transfer of a glyph's hint
// table from its source points to the converted points.
//
// Numerical style: every argument by reference, arrays counted from 0. Converted points
// (appended after out_count points): kind 12 start, 15 on-curve, 14 off-curve; x and y
// multiplied by the scale; the source index of each point (-1 for an added off-curve
// point). Status 17 when the output capacity or a section's 512 samples would be
// exceeded (nothing is written past the capacity).
#pragma once
#include <cstdint>

struct HintTable;
struct CurveModel;

// One QK contour first .. last (the last point repeats the first). Work arrays: six of
// the input's length (tangent x, y, weights, chord x, y, length).
void convert_qk_contour(const int& first, const int& last, const float& scale,
                        const short* kinds, const float* x, const float* y, float* w1,
                        float* w2, float* w3, float* w4, float* w5, float* w6,
                        const float& tolerance, short* out_kinds, float* out_x, float* out_y,
                        int* out_source, int& out_count, const int& capacity, int& status);

// Every contour of a BE outline (contour_ends[0 .. contours-1]: the last index of each):
// no points give a start point at (0, 0); one point is copied with its kind, scaled;
// contours of fewer than four points are dropped.
void convert_be_outline(const short* kinds, const float* x, const float* y, const int& n,
                        const int& contours, const int* contour_ends, const float& scale,
                        const float& tolerance, short* out_kinds, float* out_x, float* out_y,
                        int* out_source, int& out_count, const int& capacity, int& status);

// Approximates one sampled section (count samples with unit tangents and source indices)
// by quadratic pieces and appends them. Returns 0 or 17. With the model of the curve the
// samples lie on, a piece is kept only when it also lies within the tolerance of the model
// between its samples (else it is shortened; a piece of one sample step is then fitted to
// the model's points of that step). With keep_turns, a sample of a source point where the
// samples turn in x or in y (an extremum) ends a piece: the point stays on the outline.
int fit_quadratic_pieces(const int& count, const float& scale, const float& tolerance,
                         const float* sx, const float* sy, const float* stx, const float* sty,
                         const int* source, short* out_kinds, float* out_x, float* out_y,
                         int* out_source, int& out_count, const int& capacity,
                         const CurveModel* model = nullptr, bool keep_turns = false);

// Error measures of the conic strategy, for the samples 0 .. n-1 relative to sample 0
// with the control point (cx, cy) and the chord (dx, dy): the largest |F| / |grad F| of
// the parabola (weight 1) or of the conic of weight w; 0 when the parabola is degenerate.
double parabola_error(const int& n, const float* sx, const float* sy, const double& cx,
                      const double& cy, const double& dx, const double& dy);
double conic_error(const int& n, const float* sx, const float* sy, const double& cx,
                   const double& cy, const double& dx, const double& dy, const double& w);

// Builds the target table from the source table: every point of an entry becomes the
// first converted point with that source index; an entry with a point that was dropped
// is dropped. 0, -1 when entries were dropped, 17 when memory runs out.
int transfer_hint_table(const HintTable& source, HintTable& target, const int& count,
                        const int* source_index);
