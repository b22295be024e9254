// Character geometry: contour headers from a point list (start positions, sense of
// rotation, nesting levels), point-in-contour and orientation tests, and the curve
// tangents that define how the outline runs through the QK points.
//
// Numerical style: every scalar argument by reference (inputs as const references),
// arrays passed as pointers to their first element, point and contour numbers counted
// from 1 (point i is array element i - 1). Kinds are 16-bit, coordinates floats.
// Working values live in static storage: one thread at a time.
//
// Contour-header area: two length words (high, low), then six words a contour:
//   0,1 start position p = 2s + 1 (s: number of the contour's first point) as a pair
//   2   sense of rotation: +1 counter-clockwise, -1 clockwise, 0 not closed / < 2 points
//   3   nesting level (number of closed contours containing it; 0 when not closed)
//   4   colour and raster index (kept by contour position)
//   5   point count of the contour, closing point included
// A pair stores v as high = (v - 1) div 2048, low = v - 2048 * high (low is 1..2048).
//
// Tangent data of a contour (filled by curve_tangents_), one float a point:
//   tangent x, y (pc, ps): unit tangent of the outline at the point
//   coefficients (pg):     scratch; where a curve run ends in a non-curve point b,
//                          positions b - 2 and b - 1 hold the arrival tangent at b
//   chord x, y (pc0, ps0): unit direction from point i to point i + 1 ((1, 0) if equal)
//   chord length (pds):    distance from point i to point i + 1
#pragma once
#include <cmath>
#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace char_geometry {
// Stores v (>= 1) as a position pair.
inline void put_pair(std::int16_t* words, int v) {
  const int high = (v - 1) / 2048;
  words[0] = static_cast<std::int16_t>(high);
  words[1] = static_cast<std::int16_t>(v - 2048 * high);
}
// Reads a position pair (2048 * high + low).
inline int get_pair(const std::int16_t* words) { return 2048 * words[0] + words[1]; }

constexpr int kSaveListWords = 10000;  // colour words fkhqk_ can keep (and its contour limit)

// The common core of fkhqk_ and fkhqk_exact_: test_points is the largest number of test
// points a contour (5 or 20), keep_colours keeps word 4 by contour position (else 0),
// max_contours limits the contours beyond the area capacity (<= 0: no limit).
void contour_headers(const short* kinds, const float* x, const float* y, int n,
                     std::int16_t* area, int area_capacity, int test_points, bool keep_colours,
                     int max_contours, int& status);

// Nesting levels with up to test_points test points a contour (see contour_levels_).
void contour_levels(const float* x, const float* y, int s0, std::int16_t* area, int contours,
                    int test_points);
}  // namespace char_geometry

// Fills the contour-header area from the point list; status 0, or 17 when the area
// cannot hold every contour or there are more than 10000 (the area then holds an empty
// length 2 and must not be loaded into a glyph).
void fkhqk_(const short* kinds, const float* x, const float* y, const int& n,
            std::int16_t* area, const int& area_capacity, int& status);

// Turns the temporary words of fkhqk_ (count, box, closed flag) into nesting levels
// (word 3), testing up to 5 points a contour; s0 = points before the first contour.
void contour_levels_(const float* x, const float* y, const int& s0, std::int16_t* area,
                     const int& contours);

// Sense +1 (signed area not negative) or -1; status 0, 1 when the ends lie more than
// 0.01 apart, 2 when first >= last (sense then unchanged).
void contour_orientation_(const short* kinds, const float* x, const float* y, const int& first,
                          const int& last, float& sense, int& status);

// result -1 when the test point lies inside the polygon of points first .. last, 1 when
// outside or when the contour does not close exactly.
void point_in_contour_(const float* x, const float* y, const int& first, const int& last,
                       const float& tx, const float& ty, int& result);

// Contour j of an area: sense and level words, first and last point (the first contour
// is taken to begin at point 1); status 1 when j is outside 1 .. contour count.
void qk4poi_(const std::int16_t* area, const int& j, int& sense, int& level, int& first,
             int& last, int& status);

// The smallest cosine between a segment's chord and its end tangents with which the side
// test still sees a bend: the engine's 0.1, and the display's 0.01, with which the display
// draws a segment whose tangents stand almost across its chord as an arc.
constexpr float kSideTestCosine = 0.1f;
constexpr float kDisplaySideTestCosine = 0.01f;

// Tangent data of one contour (points first .. last), the runs smoothed with the given
// side test.
void curve_tangents_(const int& first, const int& last, const short* kinds, const float* x,
                     const float* y, float* tx, float* ty, float* g, float* cx, float* cy,
                     float* cl, float min_cosine = kSideTestCosine);

// Chord data of the points from .. to (and the chord after a tangent point at to).
void section_end_tangent_(const int& from, const int& to, const int& first, const int& last,
                          const short* kinds, const float* x, const float* y, float* cx,
                          float* cy, float* cl);

// Tangents of one run of curve points a .. b (the smoothing with the given side test).
void curve_section_tangents_(const int& a, const int& b, const int& first, const int& last,
                             const short* kinds, const float* x, const float* y, float* tx,
                             float* ty, float* g, float* cx, float* cy, float* cl,
                             float min_cosine = kSideTestCosine);

// curve_section_tangents_ of the runs a[i] .. b[i] (of the contours from first[i]), i = 0 ..
// count - 1, in that order: the same values as the calls one after the other.
void curve_runs_tangents_(int count, const int* a, const int* b, const int* first, const int& last,
                          const short* kinds, const float* x, const float* y, float* tx, float* ty,
                          float* g, float* cx, float* cy, float* cl,
                          float min_cosine = kSideTestCosine);

// Tangents of a contour made only of curve points (a start, b its closing point).
void closed_curve_tangents_(const int& a, const int& b, const float* x, const float* y,
                            float* tx, float* ty, float* g, float* cl);

// Corrects the tangents of a run at flat and S-shaped segments.
void smooth_curve_tangents_(const int& a, const int& b, const short* kinds, const float* x,
                            const float* y, float* tx, float* ty, float* g, float* cx,
                            float* cy, float* cl, float min_cosine = kSideTestCosine);

// The side test from the end tangent's cross product x1 with the chord; end_cosine() gives
// the end tangent's cosine, asked for only when the test gets that far.
template <class EndCosine>
inline void side_test_from_end(float cx, float cy, float t0x, float t0y, float x1,
                               EndCosine end_cosine, float& s0, float& s1, float& c0, float& c1,
                               int& bend, float min_cosine) {
  const float x0 = cx * t0y - cy * t0x;
  if (x0 * x1 > 0) {
    bend = 0;
    return;
  }
  bend = x0 > 0 ? -1 : 1;
  s0 = std::fabs(x0);
  s1 = std::fabs(x1);
  if (s0 < 0.0015f || s1 < 0.0015f) {
    bend = 0;
    return;
  }
  c0 = cx * t0x + cy * t0y;
  c1 = end_cosine();
  if (c0 < min_cosine || c1 < min_cosine) bend = 0;
}

// Classifies one segment by its end tangents: bend 0 (S-shaped, nearly straight or
// steep), +1 or -1; s0, s1 the sines, c0, c1 the cosines of the angles to the chord.
// (Inline: it sits in the inner loops of the tangent smoothing and the scan conversion.)
inline void tangent_side_test_(const float& cx, const float& cy, const float& t0x, const float& t0y,
                               const float& t1x, const float& t1y, float& s0, float& s1, float& c0,
                               float& c1, int& bend, float min_cosine = kSideTestCosine) {
  const float x1 = cx * t1y - cy * t1x;
  side_test_from_end(cx, cy, t0x, t0y, x1, [&] { return cx * t1x + cy * t1y; }, s0, s1, c0, c1,
                     bend, min_cosine);
}

// Turns the tangent between two segments that bend the same way; done 1 when turned.
void balance_tangent_(const int& bend, const float& s0_before, const float& s1_before,
                      const float& s0_after, const float& s1_after, float& tx, float& ty,
                      int& done);

// Length and unit vector from point 1 to point 2; under 0.1 gives 0 and (1, 0).
// (Inline: the biarc fits and the closed-run tangents call it in their inner loops.)
inline void vekto_(const float& x1, const float& y1, const float& x2, const float& y2,
                   float& length, float& ux, float& uy) {
  const double dx = static_cast<double>(x2) - x1;
  const double dy = static_cast<double>(y2) - y1;
  const double l = std::sqrt(dx * dx + dy * dy);
  if (l < 0.1) {
    length = 0;
    ux = 1;
    uy = 0;
    return;
  }
  length = static_cast<float>(l);
  ux = static_cast<float>(dx / l);
  uy = static_cast<float>(dy / l);
}

// Smallest and largest of n floats; both 0 when n < 1.
void weite_(const float* values, const int& n, float& min, float& max);

#if defined(__SSE2__)
// Takes the four lanes of a box kept four at a time (low x, high x, low y, high y) into the
// box lo_x .. hi_y: each side's lanes folded together, then the box's own value kept unless
// the lanes' goes beyond it. That is what taking the lanes one after another gives, when
// no lane is not a number (the callers' lanes are not, or all are, like the box they
// started from) and but for a zero's sign.
inline void fold_box_lanes(__m128 v_lo_x, __m128 v_hi_x, __m128 v_lo_y, __m128 v_hi_y,
                           float& lo_x, float& hi_x, float& lo_y, float& hi_y) {
  const auto low = [](__m128 v, float& into) {
    v = _mm_min_ps(v, _mm_movehl_ps(v, v));
    v = _mm_min_ss(v, _mm_shuffle_ps(v, v, _MM_SHUFFLE(1, 1, 1, 1)));
    // (min_ss gives its second operand when they are equal or either is not a number.)
    into = _mm_cvtss_f32(_mm_min_ss(v, _mm_set_ss(into)));
  };
  const auto high = [](__m128 v, float& into) {
    v = _mm_max_ps(v, _mm_movehl_ps(v, v));
    v = _mm_max_ss(v, _mm_shuffle_ps(v, v, _MM_SHUFFLE(1, 1, 1, 1)));
    into = _mm_cvtss_f32(_mm_max_ss(v, _mm_set_ss(into)));
  };
  low(v_lo_x, lo_x);
  high(v_hi_x, hi_x);
  low(v_lo_y, lo_y);
  high(v_hi_y, hi_y);
}
#endif
