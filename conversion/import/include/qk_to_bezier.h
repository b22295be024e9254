// QK outlines of one character turned into Bezier outlines: close neighbours merged,
// curve runs prepared (sharp turns split, extreme points placed, start points moved) and
// every run of curve points replaced by as few cubic sections as a tolerance allows.
//
// Numerical style: every argument by reference, arrays passed by their first element and
// counted from 1 (point i is element i - 1). The routines work in place on one character
// at body 15000 and keep no state between characters.
//
// The intermediate Bezier form written by qk_contours_to_be_: 12 the start point of a
// contour, 15 any other on-curve point; a cubic section from on-curve A to on-curve B is
// the two entries between them: 13 holding the shoulder point P (where the tangents at A
// and B meet) and 14 holding the shoulder ratio r in its x (its y is 0). The control
// points are A + (4/3) r (P - A) and B + (4/3) r (P - B).
#pragma once
#include <cstdint>

namespace panelry {
// Merges neighbours not farther apart than the limit (same kinds closer than it, or kinds
// adding up to at least 26 when the second is no start point); n shrinks.
void merge_close_points_(int& n, short* kinds, float* x, float* y, const float& limit);
}  // namespace panelry

// Start positions and point counts of the contour-header area from the start points
// (the sense, level and colour words stay where they are); an empty character gets the
// area length 2. Status 17 when the area cannot hold the contours, 19 when the points do
// not begin with a start point.
void rebuild_contour_headers_(const short* kinds, const int& n, std::int16_t* area,
                              const int& area_capacity, int& status);

// Every curve run of every contour: sharp turns split, extreme points placed (margin in
// per cent of a segment), the start points moved; then the bearings follow the new
// extents and x is shifted so that xmin is 0. The header's point count, metrics and
// extents and the contour headers are brought up to date. `capacity`: room of the point
// arrays; the six work arrays hold as many floats.
void prepare_curve_runs_(float* x, float* y, short* kinds, float* w1, float* w2, float* w3,
                         float* w4, float* w5, float* w6, float* header, std::int16_t* area,
                         const int& capacity, const int& mode, int& n, const float& margin,
                         const int& area_capacity);

// The contours of the character in the intermediate Bezier form, coordinates multiplied
// by `scale`. Mode 0 or less first gives every contour the direction its nesting asks for
// (outer contours clockwise); below 2 contours without a sense are left out. Status 0,
// 1 (contour headers not usable), 17 (the output is full, or a sub-run of more than 103
// points) or 19 (contour headers that do not describe the points). At most one point
// gives an empty character.
void qk_contours_to_be_(float* header, std::int16_t* area, const float& scale, short* kinds,
                        float* x, float* y, short* out_kinds, float* out_x, float* out_y,
                        const int& out_capacity, int& out_count, float* w1, float* w2,
                        float* w3, float* w4, float* w5, float* w6, const float& tolerance,
                        const int& mode, int& status);

// --- inner operations ---------------------------------------------------------------
// Tangent data (curve_tangents_ of the contour first .. last): tx, ty unit tangents, g
// the arrival tangent of a run that ends on a corner, cx, cy, cl the chords.

// Inserts a curve point at the biarc junction of every curved segment whose end tangents
// differ by more than 0.71 radians; n and last grow by the points inserted. A point that
// would move the outline (the curve through the new point) by more than 10 units is taken
// back.
void split_sharp_turns_(const int& contour, const int& first, int& last, int& n,
                        const int& capacity, short* kinds, float* x, float* y, float* tx,
                        float* ty, float* g, float* cx, float* cy, float* cl,
                        std::int16_t* area, const int& area_capacity, int& inserted);

// Places the horizontal and vertical extremes of the curved segments of contour
// first .. last as curve points (moving a neighbouring curve point onto one where it lies
// within the margin, else inserting it), in up to 10 passes; a placement that would move
// the outline by more than 10 units is taken back.
void insert_extreme_points_(const int& contour, const int& first, int& last, int& n,
                            const int& capacity, short* kinds, float* x, float* y, float* tx,
                            float* ty, float* g, float* cx, float* cy, float* cl,
                            std::int16_t* area, const float& margin);

// The point of segment i -> i + 1 of the contour first .. last at which the tangent's x
// (component 1) or y (component 2) is 0; found 0 when the segment has no such point.
void find_extreme_point_(const int& i, const int& first, const int& last, const short* kinds,
                         const float* x, const float* y, float* tx, float* ty, float* g,
                         float* cx, float* cy, float* cl, const int& component, float& px,
                         float& py, int& found);

// Segment i -> i + 1 of a curve run: turn +1 left, -1 right, 0 straight, and the signs
// (+1, -1, 0) of the x and y of its mean direction.
void section_shape_(const int& i, const short* kinds, const float* x, const float* y,
                    const float* tx, const float* ty, const float* g, int& turn, int& sx,
                    int& sy);

// Points of the contour first .. last in the intermediate form, appended at out_count.
void fit_contour_runs_(const int& first, const int& last, const float& scale, short* kinds,
                       float* x, float* y, float* tx, float* ty, float* g, float* cx,
                       float* cy, float* cl, short* out_kinds, float* out_x, float* out_y,
                       const int& out_capacity, int& out_count, const float& tolerance,
                       int& status);

// A sub-run densified: its points and four biarc points between each two, with their
// unit tangents and weights (lengths).
constexpr int kDenseEntries = 512;
constexpr int kSubRunPoints = 103;
struct DenseRun {
  float x[kDenseEntries], y[kDenseEntries], tx[kDenseEntries], ty[kDenseEntries],
      w[kDenseEntries];
  int count = 0;
};

// Densifies the points p .. q of the contour first .. last (tangent at p and q given,
// already snapped); status 17 when the sub-run holds more than 103 points.
void densify_curve_run_(const int& p, const int& q, const int& first, const int& last,
                        const short* kinds, const float* x, const float* y, float* tx, float* ty,
                        float* g, float* cx, float* cy, float* cl, const float& t0x,
                        const float& t0y, const float& t1x, const float& t1y, DenseRun& run,
                        int& status);

// Cubic sections along the densified sub-run, each within the tolerance of its conic;
// the sections are appended at out_count (the sub-run's first point is not written).
void fit_bezier_sections_(const DenseRun& run, const float& scale, const float& tolerance,
                          short* out_kinds, float* out_x, float* out_y, const int& out_capacity,
                          int& out_count, int& status);

// Section from entry s to entry e = s + 1: the shoulder, the ratio, error 0; fit 0 (error
// 1000) when the tangents do not lie on both sides of the chord or are parallel.
void fit_section_two_points_(const DenseRun& run, const int& s, const int& e, float& px,
                             float& py, float& ratio, float& error, int& fit);

// Section from entry s to entry e through the entries between them: the conic through S
// and E tangent to SP and EP nearest to them, its ratio and its largest distance from them
// (0 for one entry between); fit 0 (error 1000) when there is no such conic.
void fit_section_points_(const DenseRun& run, const int& s, const int& e, float& px, float& py,
                         float& ratio, float& error, int& fit);
