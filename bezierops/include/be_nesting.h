// Contour headers of BE point lists whose nesting levels are decided on a polygon that
// follows the Bezier curves, and the ordering of BE contours by nesting (every contour
// followed by the contours lying directly inside it).
//
// Numerical routines: every argument by reference, arrays passed by the address of their
// first element and counted from 1 (point i is a[i - 1]). BE kinds: 12 start point,
// 13 corner anchor, 14 control point, 15 smooth anchor. Contour-header areas as in
// char_geometry.h.
#pragma once
#include <cstdint>

// Standard contour headers of the n points, then the nesting levels of the sampled
// Bezier outline (be_nesting_levels_). status 0, or 17 when the area holds too few
// contours (the area is then not to be used).
void build_be_contour_headers_(const short* kinds, const float* x, const float* y, const int& n,
                               std::int16_t* area, const int& capacity, int& status);

// Replaces the nesting levels of the area by those of the flattened, densified outline
// (scaled to 1000 units): a contour is enclosed by another only when each of up to 200
// samples of it lies inside (the polygon is built on a scaled copy of the points). When
// the polygon cannot be built (more than 100000 points, no positive coordinate) the
// levels stay.
void be_nesting_levels_(std::int16_t* area, const int& capacity, const short* kinds,
                        const float* x, const float* y, int& status);

// Polygon of the Bezier outline: each cubic section (anchor, 14, 14, anchor) as 32 points
// at t = 1/32 .. 1, every other point copied. ends(c) = last output point of contour c
// (ends needs one entry a start point). status 1 when more than max points would be
// written (nothing beyond max is written).
void flatten_bezier_contours_(const int& n, const short* kinds, const float* x, const float* y,
                              int* ends, float* fx, float* fy, const int& max, int& status);

// Cuts every edge into steps of at most one unit. ends2 as ends; status 1 when more than
// max points would be written.
void densify_polygons_(const int& contours, const int* ends, const float* fx, const float* fy,
                       int* ends2, float* dx, float* dy, const int& max, int& status);

// build_be_contour_headers_ for a polygon, with the strict level rule
// (polygon_nesting_levels_) instead of the standard one.
void polygon_contour_headers_(const short* kinds, const float* x, const float* y, const int& n,
                              std::int16_t* area, const int& capacity, int& status);

// Nesting level of every contour of the polygon: the number of other closed contours
// whose box meets its box and that hold every one of up to 200 samples of it. Open
// contours get level 0 and enclose nothing. s0: points before the first start point.
void polygon_nesting_levels_(const float* x, const float* y, const int& s0, std::int16_t* area,
                             const int& contours);

// Number of contours of the area and the last point of the last one (0 when none).
void contour_count_(const std::int16_t* area, int& contours, int& last);

// Reorders the contours of the point list (its count is the last point of the area's
// last contour) so that each contour is followed by the contours directly inside it, and
// rebuilds the area. status 0, or 1 when there are more than 10000 points (the list is
// then left as it was) or the area cannot be rebuilt.
void order_contours_by_nesting_(std::int16_t* area, const int& capacity, short* kinds, float* x,
                                float* y, int& status);

// One regrouping at level L (see order_contours_by_nesting_); every contour is copied
// exactly once. copied_contours / copied_points: what pass 1 copied.
void regroup_contours_by_level_(const int& L, const int& contours, std::int16_t* area,
                                const int& capacity, short* kinds, float* x, float* y,
                                short* sk, float* sx, float* sy, const int& scratch_capacity,
                                int& copied_contours, int& copied_points, int& status);

// inside = 1 when contour B (points fb .. lb) lies inside contour A (fa .. la): every one
// of up to 100 samples of B's densified outline inside A's.
void contour_inside_contour_(const int& fa, const int& la, const int& fb, const int& lb,
                             const short* kinds, const float* x, const float* y, int& inside);
