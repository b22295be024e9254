// Exact contour data: contour headers whose nesting levels come from the curved outline
// (each curve section drawn as a biarc and sampled at 1/100 of the glyph's size) rather
// than from the polygon of the QK points. Numerical style as in char_geometry.h.
#pragma once
#include <cstdint>

// fkhqk_, then the nesting levels of the sampled outline (up to 20 test points a
// contour) into word 3 of each contour. Status: that of fkhqk_, or 1 when the exact list
// fills up or a contour number is out of range (the area then keeps fkhqk_'s levels).
void fkhqkgenau_(const short* kinds, const float* x, const float* y, const int& n,
                 std::int16_t* area, const int& area_capacity, int& status);

// Appends the samples of contour first .. last to the exact list. The tangent arrays must
// hold the contour's tangent data (curve_tangents_); kinds may be changed (a lone curve
// point at the end of a contour becomes a corner).
void exact_contour_points_(short* kinds, const float* x, const float* y, float* tx, float* ty,
                           float* g, float* cx, float* cy, float* cl, const int& first,
                           const int& last, short* exact_kinds, float* exact_x, float* exact_y,
                           int& exact_count, const int& capacity, const float& step,
                           const short& sample_kind, int& status);

// Samples the curve section a .. b - 1 (the end point b is not appended).
void sample_biarc_section_(const int& a, const int& b, const int& first, const int& last,
                           const float* x, const float* y, const float* tx, const float* ty,
                           const float* cx, const float* cy, const float* cl, float* exact_x,
                           float* exact_y, short* exact_kinds, const short& sample_kind,
                           const float& step, int& running_count, int& exact_count,
                           const int& capacity, int& status);

// Inserts m points after position at (0: at the front) of a list of count points;
// status 1 and nothing changed when count + m is not below the capacity.
void open_point_gap_(const int& at, const int& m, int& count, const int& capacity,
                     const float* new_x, const float* new_y, const short* new_kinds,
                     float* list_x, float* list_y, short* list_kinds, int& status);

// fkhqk_ for an exact list: no colour words, no 10000-contour limit, 20 test points.
void fkhqk_exact_(const short* kinds, const float* x, const float* y, const int& n,
                  std::int16_t* area, const int& area_capacity, int& status);

// Nesting levels with up to 20 test points a contour.
void contour_levels_exact_(const float* x, const float* y, const int& s0, std::int16_t* area,
                           const int& contours);

// The angle folded into -pi .. pi (pi taken as 3.14159).
float wrap_angle_(const float& angle);

namespace exact_contours {
// Test switch: with it on, fkhqkgenau_ builds the sampled list and takes the levels from
// it, as the quick path must give the same levels without building it.
void set_always_sample(bool on);

// Test aid: the curve section from (x0, y0) to (x1, y1) with the unit tangents t0 and t1 at
// its ends, described as the nesting levels describe it in full and as they describe it
// for its bounds only (the arcs' centres left until a sample is asked for). samples: the
// points of the full description (its samples and both ends); outside: those of them that
// lie outside the box or the rectangle along the chord of the bounds' description;
// differ: samples (or sample counts) that the two descriptions give differently; biarc:
// whether the section is drawn as a biarc.
struct SectionBoundCheck {
  int samples = 0, outside = 0, differ = 0;
  bool biarc = false;
};
SectionBoundCheck check_section_bound(float x0, float y0, float x1, float y1, float t0x,
                                      float t0y, float t1x, float t1y, float step);
}  // namespace exact_contours
