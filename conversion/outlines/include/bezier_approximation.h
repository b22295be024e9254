// Bezier approximation of QK contours (the Type 1 generator's outlines), and the angle
// and segment functions that the conversion front end uses.
//
// Numerical style: every argument by reference, arrays counted from 0. Output kinds: 12
// start, 14 Bezier control point, 15 on-curve point; coordinates multiplied by the scale;
// the source index of each output point is the input point it stands on (-1 for control
// points).
#pragma once
#include <cstdint>

struct CurveModel;

// Appends the Bezier form of the QK contour first .. last after the out_count points
// already written. Mode 2 (the Type 1 generator) picks the fit per piece; a tolerance of
// exactly 555.0 sets mode 0. Work arrays: six of the input's length. status 0, or 17 when
// the capacity or a section's 512 samples would be exceeded (nothing is written past the
// capacity).
void approximate_contour_beziers(const int& mode, const int& first, const int& last,
                                 const float& scale, const short* kinds, const float* x,
                                 const float* y, short* out_kinds, float* out_x, float* out_y,
                                 const int& capacity, int& out_count, float* w1, float* w2,
                                 float* w3, float* w4, float* w5, float* w6,
                                 const float& tolerance, int& status, int* out_source);

// The fit mode that a piece gets: 0 at a tolerance of exactly 555.0; for mode 2, 0 for a
// closed run or a piece that ends at an extremum cut (closing = 1), else 1; otherwise the
// given mode.
int bezier_fit_mode(const int& mode, const float& tolerance, const int& closing);

// Appends the control and on-curve points of one sampled section (count samples with
// unit tangents and source indices). status 0 or 17 (capacity). With the model of the
// curve the samples lie on, a piece is kept only when it also lies within the tolerance
// of the model between its samples (else it is shortened; a piece of one sample step is
// then fitted to the model's points of that step).
void fit_bezier_run(const int& count, const float* sx, const float* sy, const float* stx,
                    const float* sty, const int* source, const float& scale,
                    const float& tolerance, short* out_kinds, float* out_x, float* out_y,
                    int* out_source, int& out_count, const int& capacity, int& status,
                    const int& mode, const int& closing, const CurveModel* model = nullptr);

// One cubic through the count samples with end tangents t0, t1: its control points and
// error (the largest distance of a sample from it; -1 for a straight piece, above the
// tolerance for a factor above 0.75 or a straight piece whose samples leave the chord by
// more than the tolerance).
void fit_one_bezier(const int& mode, const int& count, const float* sx, const float* sy,
                    const float& t0x, const float& t0y, const float& t1x, const float& t1y,
                    float& c1x, float& c1y, float& c2x, float& c2y, const float& tolerance,
                    const float& scale, float& error);

// Control points from the crossing (ix, iy) of the end tangents and the end point
// (x3, y3), both relative to (x0, y0): h = 4/3 k, c1 = P0 + h I, c2 = P0 + P3 + h (I - P3).
void arc_to_bezier_controls(const float& x0, const float& y0, const float& ix, const float& iy,
                            const float& k, const float& x3, const float& y3, float& c1x,
                            float& c1y, float& c2x, float& c2y);

// One fold of an angle into -3.14159 .. 3.14159 (float constants 3.14159 and 6.28318).
void normalize_angle_f(const float& angle, float& result);
// a - b folded into -pi .. pi (negative angles raised by 2 pi first when |a - b| > pi).
double angle_difference(const double& a, const double& b);
// Direction angle of the cubic of the BE points index .. index + 3 (x, y, kind words a
// point) at t.
double point_tangent_angle(const std::int16_t* points, const int& index, const double& t);
double point_tangent_angle(const std::int32_t* points, const int& index, const double& t);
// Total turning of the cubic of the BE points index .. index + 3.
double corner_angle_at_point(const std::int16_t* points, const int& index);
double corner_angle_at_point(const std::int32_t* points, const int& index);

// Lengths and unit directions of the segments first .. last of the contour cf .. cl,
// stored at each segment's first point (see the tangents of curve runs).
void contour_segment_lengths(const int& first, const int& last, const int& cf, const int& cl,
                             const short* kinds, const float* x, const float* y, float* dx,
                             float* dy, float* length);
