// Fitting cubic Bezier sections to points: runs of samples covered by as few sections as a
// distance tolerance allows, one section by least squares with fixed end tangents, and the
// BE editor's drag of a curve section through a point.
//
// Numerical routines: every argument by reference, arrays counted from 1. The fitters keep
// their working values in library-wide storage and are not re-entrant.
#pragma once

#include "qk_char_data.h"

// The error a failed section fit reports (always above any tolerance).
constexpr float kBezierFitFailure = 32768.0f;

// The reason of the last failed least-squares fit (blank padded, 32 characters).
extern char mirvale_fit_reason[33];

// Covers the run of n samples (points, unit tangents, lengths to the next sample) with
// sections. Output: position 1 holds the run's start anchor and is not written; each
// section appends control, control, anchor (kinds 14, 14, 15), every coordinate times
// scale; count = 1 + 3 x sections. The output arrays must hold 3 n - 2 entries. status
// is not touched.
void bezier_fit_run_(const int& n, const float& scale, const float& tol, const float* x,
                     const float* y, const float* tx, const float* ty, const float* len,
                     int& count, short* kinds_out, float* x_out, float* y_out, int& status);
// Least-squares section through m samples (at most 256 are used with m > 256 cut by the
// run fitter) with start direction t0 and end direction t1. On success positions 2 .. 4
// of the outputs get scale x (P1, P2, P3) with kinds 14, 14, 15 and err the largest normal
// distance; on failure err = 32768 and nothing is written.
void bezier_fit_section_(const int& m, const float* x, const float* y, const float* len,
                         const float& t0x, const float& t0y, const float& t1x,
                         const float& t1y, const float& scale, const float& tol, float& err,
                         float* x_out, float* y_out, short* kinds_out);
// The section between two samples, legs a third of its own length (always succeeds).
void bezier_fit_two_(const float& x0, const float& y0, const float& x3, const float& y3,
                     const float& len, const float& t0x, const float& t0y, const float& t1x,
                     const float& t1y, const float& scale, float* x_out, float* y_out,
                     short* kinds_out);
// The section through three samples, fitted to five (two arc midpoints added).
void bezier_fit_three_(const float* x, const float* y, const float* len, const float* tx,
                       const float* ty, const float& scale, const float& tol, float& err,
                       float* x_out, float* y_out, short* kinds_out);
// A point halfway along the arc between A and B with tangents tA and tB, and the two half
// lengths.
void arc_midpoint_(const float& xa, const float& ya, const float& xb, const float& yb,
                   const float& tax, const float& tay, const float& tbx, const float& tby,
                   float& xm, float& ym, float& la, float& lb);

// The least-squares fit of the drag: n points (n <= 512), point 1 the start anchor, point n
// the end anchor; no test of the legs. Outputs as bezier_fit_section_, maxError = 32768
// on failure. Returns 0.
int fit_bezier_fixed_tangents_(const int& n, const float* X, const float* Y, const float* D,
                               const float& t1x, const float& t1y, const float& t2x,
                               const float& t2y, const float& scale, const float& tol,
                               float& maxError, float* OX, float* OY, short* kinds);
// New control points for the section starting at point `section` so that it passes the
// point (px, py) with the given end tangents; unchanged when the fit fails.
void refit_section_through_point_(short* kinds, float* x, float* y, const int& section,
                                  const int& first, const int& last, const float& px,
                                  const float& py, const float& t1x, const float& t1y,
                                  const float& t2x, const float& t2y);

// drag: the point to pass, the unit tangent at the start anchor (towards its control
// point), the unit tangent at the end anchor (from its control point towards it).
// index: the section's first point (from 0), the contour's first and last point.
void Mirvale_LgbShiftContour(QKCharData* glyph, float drag[6], int index[3]);
