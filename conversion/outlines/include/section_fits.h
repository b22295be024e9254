// The outline-engine services of the generators' outline conversions: the QK tangents,
// turning signs and samples of a curved run, the fits of one cubic section to a run of
// samples, and the per-character section converter of the generators.
//
// Numerical style: every argument by reference (arrays by the address of their first
// element), arrays counted from 0. A curved run v .. u of a contour cf .. cl runs from the
// on-curve point before its first curve point to the first non-curve point after it (or
// the contour's last point). The six work arrays of a run, one float a point: tangent x,
// tangent y, the elimination weights (w[u-2], w[u-1] hold the tangent with which a run
// that ends on a non-curve point arrives there), chord x, chord y, chord length.
#pragma once
#include <vector>

// Unit tangents of the run v .. u (the QK tangent model) and its chords.
void offset_curve_section_(const int& v, const int& u, const int& cf, const int& cl,
                           const short* kinds, const float* x, const float* y, float* tx,
                           float* ty, float* w, float* cx, float* cy, float* len);

// The two tangent estimates of the section from point i to point i + 1 of the run ending
// at u: the tangent leaving point i and the tangent arriving at point i + 1 (a section
// that does not bend has its chord direction for both).
void offset_section_tangents_(const int& i, const int& u, const short* kinds, const float* tx,
                              const float* ty, const float* w, const float* cx,
                              const float* cy, const float* len, float& t0x, float& t0y,
                              float& t1x, float& t1y);

// Turning sign of the section from point i to point i + 1: +1 left, -1 right, 0 when the
// contour does not turn there.
int offset_point_(const int& i, const int& u, const short* kinds, const float* tx,
                  const float* ty, const float* w, const float* cx, const float* cy,
                  const float* len);

// Samples the sections s .. c-1 of the run ending at u with `inner` samples inside each
// section (the source points fall on every (inner + 1)-th sample): positions, unit
// tangents and source indices (-1 between source points). Status 0, or 17 (nothing
// written) when more than `capacity` samples would be needed.
int offset_contour_section_(const int& s, const int& c, const int& u, const int& inner,
                            const short* kinds, const float* x, const float* y,
                            const float* tx, const float* ty, const float* w,
                            const float* cx, const float* cy, const float* len, float* sx,
                            float* sy, float* stx, float* sty, int* source, int& count,
                            const int& capacity);

// The QK curve of a run between two of its points drawn densely for measuring the pieces
// fitted to its samples: the points of offset_contour_section_ with every sample step
// cut into as many parts as keep the points about `spacing` apart (at most 50 a step);
// at[i] is the index of sample i among them.
struct CurveModel {
  std::vector<float> x, y, tx, ty;
  std::vector<int> at;
  int count() const { return int(x.size()); }
};
void offset_contour_model_(const int& s, const int& c, const int& u, const int& inner,
                           const short* kinds, const float* x, const float* y,
                           const float* tx, const float* ty, const float* w,
                           const float* cx, const float* cy, const float* len,
                           const float& spacing, CurveModel& model);

// The model's points between the samples s and e as samples of their own, the ends being
// those samples (position, tangent and source index; -1 between).
struct ModelSamples {
  std::vector<float> x, y, tx, ty;
  std::vector<int> source;
  int count() const { return int(x.size()); }
};
void model_samples_(const CurveModel& model, const int& s, const int& e, const float* sx,
                    const float* sy, const float* stx, const float* sty, const int* source,
                    ModelSamples& out);

// Largest distance between a piece and the model's points a .. b, both ways: of every
// model point from the piece and of the piece (points about a unit apart) from the
// model's polyline. The piece: `cubics` cubic sections of four points each (x, y pairs,
// eight floats a section). Once the distance is found past `limit` the measure stops and
// returns it; within the limit it returns a distance no larger than the limit, not always
// the largest (a point of the piece is settled by the first segment within the limit).
float piece_model_error_(const CurveModel& model, const int& a, const int& b,
                         const int& cubics, const float* p, const float& limit);

// Length and unit direction of the chord (x0, y0) -> (x1, y1); below 0.1: 0 and (1, 0).
void chord_length_direction_(const float& x0, const float& y0, const float& x1,
                             const float& y1, float& length, float& ux, float& uy);

// Least-squares fit of one cubic section to the samples 0 .. n-1 (end tangents t0 at the
// first, t1 at the last sample): the crossing (ix, iy) of the end tangents and the factor
// k of arc_to_bezier_controls that fits the samples best at their chord-length
// parameters, and the largest distance of a sample from that section. 1 on success, 0
// when the tangents do not cross or no factor fits. ix, iy start at (1, 1) and k at 1.
int least_squares_bezier_fit_(const int& n, const float* x, const float* y, const float& t0x,
                              const float& t0y, const float& t1x, const float& t1y,
                              float& ix, float& iy, float& k, float& error);

// The tangent fit: the crossing of the end tangents (none when the cross product of the
// unit tangents is below 0.001 in size) and the factor k whose section encloses the same
// area with the chord as the samples do; the largest distance of a sample from that
// section. 1 on success, 0 when the tangents do not cross (k then stays 1).
int tangent_bezier_fit_(const int& n, const float* x, const float* y, const float& t0x,
                        const float& t0y, const float& t1x, const float& t1y, float& ix,
                        float& iy, float& k, float& error);

// A piece of two samples: 1 and its two control points when the end tangents cross
// between them (k from the angle between the tangents, as for a circular arc), else 0
// (a straight piece).
int two_sample_bezier_fit_(const int& n, const float* x, const float* y, const float& t0x,
                           const float& t0y, const float& t1x, const float& t1y, float& c1x,
                           float& c1y, float& c2x, float& c2y);

// Largest distance of the samples 0 .. n-1 from the cubic p0, c1, c2, p3.
float bezier_sample_error_(const int& n, const float* x, const float* y, const float& p0x,
                           const float& p0y, const float& c1x, const float& c1y,
                           const float& c2x, const float& c2y, const float& p3x,
                           const float& p3y);

// Largest distance of the samples 0 .. n-1 from the quadratic p0, c, p2.
float quadratic_sample_error_(const int& n, const float* x, const float* y, const float& p0x,
                              const float& p0y, const float& cx, const float& cy,
                              const float& p2x, const float& p2y);

// Largest distance of the samples 0 .. n-1 from their chord (from sample 0 to n-1).
float chord_sample_error_(const int& n, const float* x, const float* y);

namespace panelry {

// The contour converter that a generator hands each contour to.
enum class SectionConverter {
  kBeziers,     // approximate_contour_beziers (the Type 1 generator)
  kQuadratics,  // convert_qk_contour (the TrueType run)
};

// Converts the points of one character (contours ending at contour_ends[0 .. contours-1]):
// no points give one start point (12) at (0, 0); one point is copied with its kind,
// scaled; of the others every contour of at least four points goes to the converter
// (shorter contours are dropped). Work arrays: six of the point count. Status 0, or 17
// when the output capacity or a section's samples are exceeded (nothing is written past
// the capacity).
int convert_section_points_(const short* kinds, const float* x, const float* y, const int& n,
                            const int& contours, const int* contour_ends, float* w1, float* w2,
                            float* w3, float* w4, float* w5, float* w6, const float& scale,
                            const float& tolerance, short* out_kinds, float* out_x,
                            float* out_y, int* out_source, int& out_count, const int& capacity,
                            const int& mode, SectionConverter converter);

}  // namespace panelry
