#include "exact_contours.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <memory>
#include <new>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#elif defined(__SSE__)
#include <xmmintrin.h>
#endif

#include "char_geometry.h"
#include "deferred_levels.h"
#include "glyph_header.h"

namespace {

constexpr short kCurve = 14;

double round_away(double v) { return v >= 0 ? std::floor(v + 0.5) : -std::floor(-v + 0.5); }

// Number of samples along a length, held within the room of the exact list (more could
// never be appended; far-off points of negative kind would otherwise loop for ever).
int sample_count(double length, double step, int capacity) {
  const double k = round_away(length / step);
  if (!(k > 0)) return 0;
  return k > capacity ? capacity : static_cast<int>(k);
}

// Appends one point at the end of the exact list (status 1 when full).
bool append(float px, float py, short kind, short* ek, float* ex, float* ey, int& count,
            int capacity, int& status) {
  const int at = count, one = 1;
  open_point_gap_(at, one, count, capacity, &px, &py, &kind, ex, ey, ek, status);
  return status == 0;
}

// Points at the fractions 1/k .. (k-1)/k of the chord from point i to point i + 1.
bool sample_straight(int i, const float* x, const float* y, float length, float step,
                     short kind, short* ek, float* ex, float* ey, int& count, int capacity,
                     int& appended, int& status) {
  const int k = sample_count(length, step, capacity);
  for (int j = 1; j < k; ++j) {
    const double f = static_cast<double>(j) / k;
    const float px = static_cast<float>(x[i - 1] + f * (static_cast<double>(x[i]) - x[i - 1]));
    const float py = static_cast<float>(y[i - 1] + f * (static_cast<double>(y[i]) - y[i - 1]));
    if (!append(px, py, kind, ek, ex, ey, count, capacity, status)) return false;
    ++appended;
  }
  return true;
}

// The point of a circle at angle phi (the arcs of the biarc sections).
inline void arc_point(float phi, double cxp, double cyp, double r, float& px, float& py) {
  const double w = wrap_angle_(phi);
  px = static_cast<float>(cxp + r * std::sin(w));
  py = static_cast<float>(cyp - r * std::cos(w));
}

// Where a contour's outline can reach: the box of its points, each segment next to a
// curve point widened by its chord length (a biarc section stays within the chord's
// length of its chord: it turns less than 90 degrees at either end).
struct Range {
  int first = 0, last = 0;
  bool closed = false, involved = false;
  bool finite = false;  // every point of the contour is finite
  float x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  bool meets(const Range& o) const {
    return o.x1 >= x0 && x1 >= o.x0 && o.y1 >= y0 && y1 >= o.y0;
  }
};

// The length of (dx, dy) as std::hypot gives it (for finite values the root of the
// squares summed in double, rounded once to float), without the library call.
inline float chord_length(float dx, float dy) {
  if (!(std::isfinite(dx) && std::isfinite(dy))) return std::hypot(dx, dy);
  return static_cast<float>(
      std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy));
}

// The reach of a contour whose points are all finite: the box of its points and of each
// segment next to a curve point widened by its chord length plus one. (The widening is
// never negative, so taking every point as it is besides cannot move a side; a side of
// the widened segment is the nearer point's moved by the widening, as float sums keep their
// order.) False, with r left as it was, when a point is not finite.
bool finite_reach(const short* kinds, const float* x, const float* y, Range& r) {
  const int first = r.first, last = r.last;
  float lo_x = x[first - 1], hi_x = lo_x, lo_y = y[first - 1], hi_y = lo_y;
  bool finite = std::isfinite(lo_x) && std::isfinite(lo_y);
  int p = first - 1;  // the segment from point p to p + 1 (from 0)
#if defined(__SSE2__)
  if (last - first >= 4) {
    __m128 vlo_x = _mm_set1_ps(lo_x), vhi_x = vlo_x, vlo_y = _mm_set1_ps(lo_y), vhi_y = vlo_y;
    __m128 bad = _mm_setzero_ps();
    const __m128i curve = _mm_set1_epi16(kCurve);
    const __m128 one = _mm_set1_ps(1.0f);
    for (; p + 4 <= last - 1; p += 4) {
      const __m128 ax = _mm_loadu_ps(x + p), bx = _mm_loadu_ps(x + p + 1);
      const __m128 ay = _mm_loadu_ps(y + p), by = _mm_loadu_ps(y + p + 1);
      const __m128i ka = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(kinds + p));
      const __m128i kb = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(kinds + p + 1));
      const __m128i c16 = _mm_or_si128(_mm_cmpeq_epi16(ka, curve), _mm_cmpeq_epi16(kb, curve));
      const __m128 near_curve = _mm_castsi128_ps(_mm_unpacklo_epi16(c16, c16));
      bad = _mm_or_ps(bad, _mm_cmpunord_ps(_mm_sub_ps(bx, bx), _mm_sub_ps(by, by)));
      // The chord length as chord_length gives it: the squares of the float differences
      // summed in double, the root rounded once to float.
      const __m128 dx = _mm_sub_ps(bx, ax), dy = _mm_sub_ps(by, ay);
      const __m128d dx0 = _mm_cvtps_pd(dx), dy0 = _mm_cvtps_pd(dy);
      const __m128d dx1 = _mm_cvtps_pd(_mm_movehl_ps(dx, dx));
      const __m128d dy1 = _mm_cvtps_pd(_mm_movehl_ps(dy, dy));
      const __m128d l0 = _mm_sqrt_pd(_mm_add_pd(_mm_mul_pd(dx0, dx0), _mm_mul_pd(dy0, dy0)));
      const __m128d l1 = _mm_sqrt_pd(_mm_add_pd(_mm_mul_pd(dx1, dx1), _mm_mul_pd(dy1, dy1)));
      const __m128 length = _mm_movelh_ps(_mm_cvtpd_ps(l0), _mm_cvtpd_ps(l1));
      const __m128 w = _mm_and_ps(near_curve, _mm_add_ps(length, one));
      vlo_x = _mm_min_ps(vlo_x, _mm_sub_ps(_mm_min_ps(ax, bx), w));
      vhi_x = _mm_max_ps(vhi_x, _mm_add_ps(_mm_max_ps(ax, bx), w));
      vlo_y = _mm_min_ps(vlo_y, _mm_sub_ps(_mm_min_ps(ay, by), w));
      vhi_y = _mm_max_ps(vhi_y, _mm_add_ps(_mm_max_ps(ay, by), w));
    }
    if (_mm_movemask_ps(bad) != 0) return false;
    fold_box_lanes(vlo_x, vhi_x, vlo_y, vhi_y, lo_x, hi_x, lo_y, hi_y);
  }
#endif
  for (; p < last - 1; ++p) {
    const float ax = x[p], bx = x[p + 1], ay = y[p], by = y[p + 1];
    finite = finite && std::isfinite(bx) && std::isfinite(by);
    const float w = kinds[p] == kCurve || kinds[p + 1] == kCurve
                        ? static_cast<float>(std::sqrt(static_cast<double>(bx - ax) * (bx - ax) +
                                                       static_cast<double>(by - ay) * (by - ay))) +
                              1
                        : 0.0f;
    lo_x = std::min(lo_x, std::min(ax, bx) - w), hi_x = std::max(hi_x, std::max(ax, bx) + w);
    lo_y = std::min(lo_y, std::min(ay, by) - w), hi_y = std::max(hi_y, std::max(ay, by) + w);
  }
  if (!finite) return false;
  r.x0 = lo_x, r.x1 = hi_x, r.y0 = lo_y, r.y1 = hi_y;
  return true;
}

Range reach_of(const short* kinds, const float* x, const float* y, int first, int last) {
  Range r;
  r.first = first;
  r.last = last;
  r.closed = x[first - 1] == x[last - 1] && y[first - 1] == y[last - 1];
  if (finite_reach(kinds, x, y, r)) {
    r.finite = true;
    return r;
  }
  r.x0 = r.x1 = x[first - 1];
  r.y0 = r.y1 = y[first - 1];
  for (int i = first; i <= last; ++i) {
    float w = 0;
    if (i < last && (kinds[i - 1] == kCurve || kinds[i] == kCurve))
      w = chord_length(x[i] - x[i - 1], y[i] - y[i - 1]) + 1;
    const int j = i < last ? i + 1 : i;
    r.x0 = std::min({r.x0, x[i - 1] - w, x[j - 1] - w});
    r.x1 = std::max({r.x1, x[i - 1] + w, x[j - 1] + w});
    r.y0 = std::min({r.y0, y[i - 1] - w, y[j - 1] - w});
    r.y1 = std::max({r.y1, y[i - 1] + w, y[j - 1] + w});
  }
  return r;
}

}  // namespace

float wrap_angle_(const float& angle) {
  float a = angle;
  while (a > 3.14159f) a -= 6.28318f;
  while (a < -3.14159f) a += 6.28318f;
  return a;
}

void open_point_gap_(const int& at, const int& m, int& count, const int& capacity,
                     const float* new_x, const float* new_y, const short* new_kinds,
                     float* list_x, float* list_y, short* list_kinds, int& status) {
  if (!(count + m < capacity) || m < 0 || at < 0 || at > count) {
    status = 1;
    return;
  }
  status = 0;
  for (int i = count - 1; i >= at; --i) {
    list_x[i + m] = list_x[i];
    list_y[i + m] = list_y[i];
    list_kinds[i + m] = list_kinds[i];
  }
  for (int j = 0; j < m; ++j) {
    list_x[at + j] = new_x[j];
    list_y[at + j] = new_y[j];
    list_kinds[at + j] = new_kinds[j];
  }
  count += m;
}

void sample_biarc_section_(const int& a, const int& b, const int& first, const int& last,
                           const float* x, const float* y, const float* tx, const float* ty,
                           const float* cx, const float* cy, const float* cl, float* exact_x,
                           float* exact_y, short* exact_kinds, const short& sample_kind,
                           const float& step, int& running_count, int& exact_count,
                           const int& capacity, int& status) {
  (void)last;
  status = 0;
  running_count = 0;
  for (int i = a; i <= b - 1; ++i) {
    const short k0 = i == first ? static_cast<short>(12) : sample_kind;
    if (!append(x[i - 1], y[i - 1], k0, exact_kinds, exact_x, exact_y, exact_count, capacity,
                status))
      return;
    ++running_count;
    float s0 = 0, s1 = 0, c0 = 0, c1 = 0;
    int bend = 0;
    tangent_side_test_(cx[i - 1], cy[i - 1], tx[i - 1], ty[i - 1], tx[i], ty[i], s0, s1, c0, c1,
                       bend);
    const float length = cl[i - 1];
    double r0 = 0, r1 = 0;
    if (bend != 0) {
      const double ratio = (1.0 - c1) / (1.0 - c0);
      const double denom = ratio * s0 + s1;
      r1 = denom != 0 ? length / denom : 0;
      r0 = ratio * r1;
      if (!std::isfinite(r0) || !std::isfinite(r1)) r0 = r1 = 0;
    }
    if (bend == 0 || r0 == 0 || r1 == 0) {
      if (!sample_straight(i, x, y, length, step, sample_kind, exact_kinds, exact_x, exact_y,
                           exact_count, capacity, running_count, status))
        return;
      continue;
    }
    const double alpha0 = std::atan2(static_cast<double>(s0), static_cast<double>(c0));
    const double alpha1 = std::atan2(static_cast<double>(s1), static_cast<double>(c1));
    const double arc0 = alpha0 * r0, arc1 = alpha1 * r1, total = arc0 + arc1;
    if (bend < 0) {
      r0 = -r0;
      r1 = -r1;
    }
    const double c0x = x[i - 1] + r0 * -ty[i - 1], c0y = y[i - 1] + r0 * tx[i - 1];
    const double c1x = x[i] + r1 * -ty[i], c1y = y[i] + r1 * tx[i];
    const double phi0 = std::atan2(static_cast<double>(ty[i - 1]), static_cast<double>(tx[i - 1]));
    const double phic = std::atan2(static_cast<double>(cy[i - 1]), static_cast<double>(cx[i - 1]));
    const int samples = sample_count(total, step, capacity);
    for (int k = 1; k <= samples; ++k) {
      const double d = k * static_cast<double>(step);
      double cxp, cyp, r;
      float phi;
      if (d <= arc0) {
        phi = static_cast<float>(phi0 + bend * (d / arc0) * alpha0);
        cxp = c0x, cyp = c0y, r = r0;
      } else if (d < total) {
        phi = static_cast<float>(phic + bend * ((d - arc0) / arc1) * alpha1);
        cxp = c1x, cyp = c1y, r = r1;
      } else {
        break;
      }
      float px, py;
      arc_point(phi, cxp, cyp, r, px, py);
      if (!append(px, py, sample_kind, exact_kinds, exact_x, exact_y, exact_count, capacity,
                  status))
        return;
      ++running_count;
    }
  }
}

void exact_contour_points_(short* kinds, const float* x, const float* y, float* tx, float* ty,
                           float* g, float* cx, float* cy, float* cl, const int& first,
                           const int& last, short* exact_kinds, float* exact_x, float* exact_y,
                           int& exact_count, const int& capacity, const float& step,
                           const short& sample_kind, int& status) {
  status = 0;
  if (last <= first) {
    if (last == first)
      append(x[first - 1], y[first - 1], kinds[first - 1], exact_kinds, exact_x, exact_y,
             exact_count, capacity, status);
    return;
  }
  int i = first + 1;
  for (;;) {
    bool sampled = false;
    if (kinds[i - 1] == kCurve) {
      int s = i - 1;
      while (i < last && kinds[i - 1] == kCurve) ++i;
      if (i == s + 1) {
        kinds[i - 1] = 13;  // a lone curve point at the end: a straight segment
      } else {
        curve_section_tangents_(s, i, first, last, kinds, x, y, tx, ty, g, cx, cy, cl);
        int appended = 0;
        sample_biarc_section_(s, i, first, last, x, y, tx, ty, cx, cy, cl, exact_x, exact_y,
                              exact_kinds, sample_kind, step, appended, exact_count, capacity,
                              status);
        if (status != 0) return;
        sampled = true;
      }
    }
    if (!sampled) {
      const short k0 = i - 1 == first ? kinds[first - 1] : sample_kind;
      if (!append(x[i - 2], y[i - 2], k0, exact_kinds, exact_x, exact_y, exact_count, capacity,
                  status))
        return;
      if (step > 0) {
        float length = 0, ux = 0, uy = 0;
        vekto_(x[i - 2], y[i - 2], x[i - 1], y[i - 1], length, ux, uy);
        const int k = sample_count(length, step, capacity);
        for (int j = 1; j <= k; ++j) {
          if (!(j * static_cast<double>(step) < length)) continue;
          const double f = static_cast<double>(j) / k;
          const float px =
              static_cast<float>(x[i - 2] + f * (static_cast<double>(x[i - 1]) - x[i - 2]));
          const float py =
              static_cast<float>(y[i - 2] + f * (static_cast<double>(y[i - 1]) - y[i - 2]));
          if (!append(px, py, sample_kind, exact_kinds, exact_x, exact_y, exact_count, capacity,
                      status))
            return;
        }
      }
    }
    ++i;
    if (i > last) {
      append(x[last - 1], y[last - 1], sample_kind, exact_kinds, exact_x, exact_y, exact_count,
             capacity, status);
      return;
    }
  }
}

void fkhqk_exact_(const short* kinds, const float* x, const float* y, const int& n,
                  std::int16_t* area, const int& area_capacity, int& status) {
  char_geometry::contour_headers(kinds, x, y, n, area, area_capacity, 20, false, 0, status);
}

void contour_levels_exact_(const float* x, const float* y, const int& s0, std::int16_t* area,
                           const int& contours) {
  char_geometry::contour_levels(x, y, s0, area, contours, 20);
}


// --- nesting levels of the sampled outline without the sampled list ---------------
//
// The levels depend on the sampled outline only through its contours' sample counts
// (which fix the test points), the few samples that are test points and the crossings
// of a horizontal ray with the sampled polygons. Every section of a contour is kept as
// a description from which any of its samples is computed exactly as the sampling does;
// a ray meets only the sections whose extent (a bound that holds every sample) holds
// its height, so only those are sampled. The answers are those of the sampled list.
namespace {

// The number of k = 1 .. most with k * step below the length (or up to it, with
// or_equal; step > 0, so the products grow with k): the quotient, corrected by the
// products themselves.
int samples_below(double length, double step, int most, bool or_equal = false) {
  auto in = [&](int k) { return or_equal ? k * step <= length : k * step < length; };
  if (most <= 0 || !in(1)) return 0;
  const double q = length / step;
  int n = q >= most ? most : std::max(static_cast<int>(q), 1);
  while (n < most && in(n + 1)) ++n;
  while (n > 1 && !in(n)) --n;
  return n;
}

// A rectangle along a chord: its centre, the unit chord, half its length along the chord
// and its half width across (unknown: no rectangle, it meets everything).
struct Strip {
  double cx = 0, cy = 0, ux = 1, uy = 0, hu = 0, hn = 0;
  bool known = false;
};

// Whether two rectangles meet: they are apart when their projections part on one of their
// four axes. (The rectangles are widened by their margins well beyond the rounding of
// these sums.)
bool strips_meet(const Strip& a, const Strip& b) {
  if (!a.known || !b.known) return true;
  const double dx = b.cx - a.cx, dy = b.cy - a.cy;
  const double ac = std::fabs(a.ux * b.ux + a.uy * b.uy);
  const double as = std::fabs(a.ux * b.uy - a.uy * b.ux);
  // Along a's chord and across it.
  if (std::fabs(dx * a.ux + dy * a.uy) > a.hu + b.hu * ac + b.hn * as) return false;
  if (std::fabs(dy * a.ux - dx * a.uy) > a.hn + b.hu * as + b.hn * ac) return false;
  // Along b's chord and across it.
  if (std::fabs(dx * b.ux + dy * b.uy) > b.hu + a.hu * ac + a.hn * as) return false;
  if (std::fabs(dy * b.ux - dx * b.uy) > b.hn + a.hu * as + a.hn * ac) return false;
  return true;
}

// The frame of the chord from (x0, y0) to (x1, y1): unit chord (1, 0 for no length).
void chord_frame(float x0, float y0, float x1, float y1, double& ux, double& uy, double& length) {
  const double dx = static_cast<double>(x1) - x0, dy = static_cast<double>(y1) - y0;
  length = std::sqrt(dx * dx + dy * dy);
  ux = length > 0 ? dx / length : 1.0;
  uy = length > 0 ? dy / length : 0.0;
}

// The rectangle of the range u0 .. u1 along the unit chord (ux, uy) from (ox, oy) and
// n0 .. n1 across it (to its left).
Strip strip_of(double ox, double oy, double ux, double uy, double u0, double u1, double n0,
               double n1) {
  Strip st;
  const double um = 0.5 * (u0 + u1), nm = 0.5 * (n0 + n1);
  st.cx = ox + um * ux - nm * uy;
  st.cy = oy + um * uy + nm * ux;
  st.ux = ux, st.uy = uy;
  st.hu = 0.5 * (u1 - u0), st.hn = 0.5 * (n1 - n0);
  st.known = std::isfinite(st.cx) && std::isfinite(st.cy) && std::isfinite(st.hu) &&
             std::isfinite(st.hn);
  return st;
}

struct Section {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // its first point and the next point
  enum Kind : unsigned char { kChord, kChordInArc, kBiarc } kind = kChord;
  // Samples between the two points; those of a biarc section are worked out from its
  // arcs' lengths when first asked for (arcs()).
  mutable int samples = 0;
  int k = 0;        // chord sections: the fractions j / k
  int bend = 0;
  int capacity = 0;
  double step = 0;
  // The arcs' centres and signed radii; those of a section described for its bounds only
  // (bound_biarc_section) are worked out from the tangents kept with it when a sample is
  // first asked for (centre()).
  mutable double c0x = 0, c0y = 0, r0 = 0, c1x = 0, c1y = 0, r1 = 0;
  mutable bool centred = true;
  mutable double arc0 = 0, arc1 = 0, alpha0 = 0, alpha1 = 0;
  mutable bool counted = true;
  // The side test's sines and cosines and the radii before the bend's sign, for arcs().
  float s0 = 0, s1 = 0, c0 = 0, c1 = 0;
  double u0 = 0, u1 = 0;

  // The arcs' angles and lengths and the samples, as the sampling works them out.
  void arcs() const {
    if (counted) return;
    counted = true;
    alpha0 = std::atan2(static_cast<double>(s0), static_cast<double>(c0));
    alpha1 = std::atan2(static_cast<double>(s1), static_cast<double>(c1));
    arc0 = alpha0 * u0;
    arc1 = alpha1 * u1;
    const double total = arc0 + arc1;
    const int most = sample_count(total, step, capacity);
    samples = arc0 >= total ? samples_below(arc0, step, most, true) : samples_below(total, step, most);
  }
  // No fewer than the samples, without the arcs: an arc's angle alpha (0 < alpha < pi / 2:
  // the side test passed) is at most pi / 2 sin alpha, so the two arcs are no longer than
  // pi / 2 (|u0| s0 / h0 + |u1| s1 / h1) (h the length of the sine and cosine pair).
  int samples_most() const {
    if (counted) return samples;
    const double h0 = std::sqrt(static_cast<double>(s0) * s0 + static_cast<double>(c0) * c0);
    const double h1 = std::sqrt(static_cast<double>(s1) * s1 + static_cast<double>(c1) * c1);
    const double length = 1.5708 * (1 + 1e-6) *
                          (std::fabs(u0) * s0 / h0 + std::fabs(u1) * s1 / h1);
    const double most = length / step + 1;
    if (!(most < capacity)) return capacity;
    return static_cast<int>(most);
  }
  // The start angles of the two arcs, from the tangent at the first point and the
  // chord, computed when a sample is first asked for.
  mutable double phi0 = 0, phic = 0;
  mutable bool angles = false;
  float t0x = 0, t0y = 0, chx = 0, chy = 0;
  float t1x = 0, t1y = 0;  // the tangent at the next point (for centre())
  // The centres as biarc_section works them out, from the radii before the bend's sign.
  void centre() const {
    if (centred) return;
    centred = true;
    r0 = bend < 0 ? -u0 : u0;
    r1 = bend < 0 ? -u1 : u1;
    c0x = x0 + r0 * -t0y, c0y = y0 + r0 * t0x;
    c1x = x1 + r1 * -t1y, c1y = y1 + r1 * t1x;
  }
  // A box that holds every sample and both points (its four values side by side: meets4).
  float xlo = 0, xhi = 0, ylo = 0, yhi = 0;
  int base = 0;  // list position of the first point within its contour
  int cached = -1;  // where its samples stand in the sample store, once computed
  // A rectangle along its chord that holds every sample and both points, worked out when
  // a test first asks for it (section_strip): along the chord (kChordStrip) or from the
  // joints of the arcs and their reach (kArcStrip).
  // A section described for its bounds only has the rectangle along its chord that
  // reaches rim beyond either end and lift_lo .. lift_hi across (kLiftStrip).
  enum StripWork : unsigned char { kStripKnown, kChordStrip, kArcStrip, kLiftStrip };
  mutable StripWork strip_work = kStripKnown;
  mutable Strip strip;
  double j0x = 0, j0y = 0, j1x = 0, j1y = 0, turned0 = 0, turned1 = 0;
  double lift_lo = 0, lift_hi = 0, rim = 0;
  float chord = 0;  // the chord's length as the tangent data hold it
  // A section of a contour described on demand (see describe_slot) holds, until it is
  // described, its segment's points and loose box (which holds its samples too) and
  // where to find its curve run: the run's points run_a .. run_b (0: a segment of its
  // own), the contour's first and last points and the list position of its first section.
  bool described = true;
  bool lone = false;  // the contour's last segment, ending in a lone curve point
  int point = 0;      // its first point (the segment from point to point + 1)
  int run_a = 0, run_b = 0, first = 0, last = 0, first_slot = 0;

  void sample(int j, float& px, float& py) const {
    if (kind != kBiarc) {
      const double f = static_cast<double>(j) / k;
      px = static_cast<float>(x0 + f * (static_cast<double>(x1) - x0));
      py = static_cast<float>(y0 + f * (static_cast<double>(y1) - y0));
      return;
    }
    arcs();
    centre();
    if (!angles) {
      phi0 = std::atan2(static_cast<double>(t0y), static_cast<double>(t0x));
      phic = std::atan2(static_cast<double>(chy), static_cast<double>(chx));
      angles = true;
    }
    const double d = j * step;
    if (d <= arc0)
      arc_point(static_cast<float>(phi0 + bend * (d / arc0) * alpha0), c0x, c0y, r0, px, py);
    else
      arc_point(static_cast<float>(phic + bend * ((d - arc0) / arc1) * alpha1), c1x, c1y, r1, px, py);
  }
  void vertex(int j, float& px, float& py) const {  // 0: the first point
    if (j == 0) {
      px = x0;
      py = y0;
    } else {
      sample(j, px, py);
    }
  }
  void vertex_or_end(int j, float& px, float& py) const {
    arcs();
    if (j > samples) {
      px = x1;
      py = y1;
    } else {
      vertex(j, px, py);
    }
  }
};

// The samples of the sections met so far (x, y pairs), section after section.
std::vector<float> g_section_samples;

// The section's vertices 0 .. samples + 1 (its first point, its samples, the next point).
const float* section_vertices(Section& s) {
  if (s.cached < 0) {
    s.arcs();
    s.cached = static_cast<int>(g_section_samples.size());
    g_section_samples.resize(g_section_samples.size() + 2 * static_cast<std::size_t>(s.samples + 2));
    float* v = g_section_samples.data() + s.cached;
    v[0] = s.x0, v[1] = s.y0;
    for (int j = 1; j <= s.samples; ++j) s.sample(j, v[2 * j], v[2 * j + 1]);
    v[2 * s.samples + 2] = s.x1, v[2 * s.samples + 3] = s.y1;
  }
  return g_section_samples.data() + s.cached;
}

struct SampledContour {
  int first_section = 0, sections = 0;
  int count = 0;  // points of the sampled contour (-1 until worked out, see count_of)
  bool closed = false;
  float last_x = 0, last_y = 0;
  float xlo = 0, xhi = 0, ylo = 0, yhi = 0;  // (side by side: meets4)
};
static_assert(offsetof(Section, yhi) == offsetof(Section, xlo) + 3 * sizeof(float));
static_assert(offsetof(SampledContour, yhi) == offsetof(SampledContour, xlo) + 3 * sizeof(float));

// Segment boxes kept side by side (all low x, all high x, all low y, all high y), with
// their segments, so that a box is tested against four of them in one step. The room is
// made once for a glyph (fit); past the last box the lanes of its group of four hold
// boxes that meet nothing (not a number).
struct NearBoxes {
  std::vector<float> lo_x, hi_x, lo_y, hi_y;
  std::vector<int> id;
  int n = 0;
  void fit(std::size_t most) {
    const std::size_t room = most + 4;
    if (id.size() >= room) return;
    for (auto* v : {&lo_x, &hi_x, &lo_y, &hi_y}) v->resize(room);
    id.resize(room);
  }
  // Takes the box of segment q when `in` (the slot is written either way).
  void add_if(bool in, const float* box, int q) {
    lo_x[n] = box[0], hi_x[n] = box[1], lo_y[n] = box[2], hi_y[n] = box[3];
    id[n] = q;
    n += in ? 1 : 0;
  }
  void close() {
    const float none = std::numeric_limits<float>::quiet_NaN();
    for (int l = n; l < ((n + 3) & ~3); ++l) lo_x[l] = hi_x[l] = lo_y[l] = hi_y[l] = none;
  }
  // Which of the four boxes from `at` (a multiple of four) meet box b, a bit each.
  int meets(int at, const float* b) const {
#if defined(__SSE__)
    const __m128 m = _mm_and_ps(
        _mm_and_ps(_mm_cmpge_ps(_mm_set1_ps(b[1]), _mm_loadu_ps(&lo_x[at])),
                   _mm_cmpge_ps(_mm_loadu_ps(&hi_x[at]), _mm_set1_ps(b[0]))),
        _mm_and_ps(_mm_cmpge_ps(_mm_set1_ps(b[3]), _mm_loadu_ps(&lo_y[at])),
                   _mm_cmpge_ps(_mm_loadu_ps(&hi_y[at]), _mm_set1_ps(b[2]))));
    return _mm_movemask_ps(m);
#else
    int bits = 0;
    for (int l = 0; l < 4; ++l)
      bits |= ((b[1] >= lo_x[at + l]) & (hi_x[at + l] >= b[0]) & (b[3] >= lo_y[at + l]) &
               (hi_y[at + l] >= b[2]))
              << l;
    return bits;
#endif
  }
};

struct LevelWork {
  std::vector<short> kinds;          // working copy of the kinds
  std::vector<float> points, tangents;  // working x and y; the six tangent arrays
  std::vector<Range> ranges;
  std::vector<Section> sections;
  std::vector<float> heights;  // ylo, yhi of every section, for the ray tests
  std::vector<SampledContour> contours;
  std::vector<std::int16_t> levels;
  // Pairs settled without the tangents (see settle_without_tangents).
  std::vector<float> loose;             // x0, x1, y0, y1 of every segment, by its first point
  std::vector<float> loose_contours;    // the same of every contour
  std::vector<signed char> settled;     // contour pairs: 0 open, 1 outside, 2 inside
  std::vector<signed char> apart_pairs;  // contour pairs (lower first): 0 untried, 1 apart, 2 not
  std::vector<char> needed;             // contours whose sections must be described
  NearBoxes near;                       // segments or sections of one contour near another
  // Every segment's rectangle along its chord (see settle_without_tangents): its centre,
  // its unit chord, half its length along the chord and its half width across.
  std::vector<Strip> strips;
  std::vector<char> strip_made;     // whether a segment's rectangle is worked out yet
  // The working glyph and tangent arrays of the call, for the sections described on
  // demand; fall_back once a described section holds a value that is not finite.
  short* k = nullptr;
  float *x = nullptr, *y = nullptr, *tx = nullptr, *ty = nullptr, *g = nullptr, *cx = nullptr,
        *cy = nullptr, *cl = nullptr;
  float step = 0;
  int capacity = 0;
  bool fall_back = false, heights_ready = false;
  // The sections of the call are the first `used` of `sections`, whose storage stays from
  // call to call: a section taken again gets back the starting values of every field
  // that is read before it is written (the others every description writes first).
  int used = 0;
  Section& add_section() {
    if (used == static_cast<int>(sections.size())) {
      sections.emplace_back();
    } else {
      Section& s = sections[static_cast<std::size_t>(used)];
      s.kind = Section::kChord;
      s.samples = s.k = s.bend = 0;
      s.counted = true;
      s.centred = true;
      s.angles = false;
      s.cached = -1;
      s.base = 0;
      s.strip_work = Section::kStripKnown;
      s.strip.known = false;  // (the rest of an unknown rectangle is never read)
      s.described = true;
      s.lone = false;
      s.point = s.run_a = s.run_b = s.first = s.last = s.first_slot = 0;
    }
    return sections[static_cast<std::size_t>(used++)];
  }
};

// The margin of segment i's loose box (see settle_without_tangents): the samples' rounding,
// and for a section next to a curve point its bend.
inline double loose_margin(float ax, float ay, float bx, float by, bool curve, double length) {
  return 1e-3 + 1e-5 * (std::fabs(ax) + std::fabs(ay) + std::fabs(bx) + std::fabs(by)) +
         (curve ? 0.005 * length : 0);
}

// The rectangle of segment i (from 1; see settle_without_tangents), worked out when first
// asked for: the region of its loose box as a rectangle along the chord, each side moved
// out by 1.5 times the margin (which holds a square of the margin about any point within it).
const Strip& loose_strip(LevelWork& w, const short* k, const float* x, const float* y, int i) {
  Strip& st = w.strips[i - 1];
  if (!w.strip_made[i - 1]) {
    w.strip_made[i - 1] = 1;
    const float ax = x[i - 1], ay = y[i - 1], bx = x[i], by = y[i];
    const double dx = static_cast<double>(bx) - ax, dy = static_cast<double>(by) - ay;
    const double chord = std::sqrt(dx * dx + dy * dy);
    const bool curve = k[i - 1] == kCurve || k[i] == kCurve;
    const double margin = loose_margin(ax, ay, bx, by, curve, chord);
    // (The rectangle about the chord's middle, as strip_of makes it from its first point.)
    st.cx = 0.5 * (static_cast<double>(ax) + bx), st.cy = 0.5 * (static_cast<double>(ay) + by);
    st.ux = chord > 0 ? dx / chord : 1.0, st.uy = chord > 0 ? dy / chord : 0.0;
    st.hu = 0.5 * chord + 1.5 * margin;
    st.hn = (curve ? 0.5 * chord : 0) + 1.5 * margin;
    st.known = std::isfinite(st.cx + st.cy + st.hu);
  }
  return st;
}
LevelWork g_level_work;  // working storage, kept between calls
bool g_always_sample = false;  // test switch: levels from the sampled list only

// (A value less itself is 0 when finite, else not a number, so one test covers all four.)
bool finite_box(float a, float b, float c, float d) {
  return std::isfinite((a - a) + (b - b) + (c - c) + (d - d));
}

void grow(Section& s, double lo_x, double hi_x, double lo_y, double hi_y) {
  s.xlo = std::min(s.xlo, static_cast<float>(lo_x));
  s.xhi = std::max(s.xhi, static_cast<float>(hi_x));
  s.ylo = std::min(s.ylo, static_cast<float>(lo_y));
  s.yhi = std::max(s.yhi, static_cast<float>(hi_y));
}

// A section's points and their box (s as it is made).
void set_chord(Section& s, float x0, float y0, float x1, float y1) {
  s.x0 = x0, s.y0 = y0, s.x1 = x1, s.y1 = y1;
  s.xlo = std::min(x0, x1), s.xhi = std::max(x0, x1);
  s.ylo = std::min(y0, y1), s.yhi = std::max(y0, y1);
}

// The rectangle of a section sampled along its chord (the samples lie on it to within
// their rounding), worked out when first asked for.
void chord_strip(Section& s) { s.strip_work = Section::kChordStrip; }

// The section's rectangle (see Section::strip).
const Strip& section_strip(const Section& s) {
  if (s.strip_work == Section::kChordStrip) {
    const double m = 1e-3 + 1e-5 * (std::fabs(s.x0) + std::fabs(s.y0) + std::fabs(s.x1) +
                                    std::fabs(s.y1));
    double ux, uy, length;
    chord_frame(s.x0, s.y0, s.x1, s.y1, ux, uy, length);
    s.strip = strip_of(s.x0, s.y0, ux, uy, -m, length + m, -m, m);
  } else if (s.strip_work == Section::kArcStrip) {
    // Both points, and each arc within its sagitta of its own chord (the rounding, bounded
    // for each coordinate, taken 1.5 times across the turned axes: the reach kept in
    // turned0 and turned1).
    double fux, fuy, flength;
    chord_frame(s.x0, s.y0, s.x1, s.y1, fux, fuy, flength);
    double u_lo = 0, u_hi = flength, n_lo = 0, n_hi = 0;
    auto along = [&](double ax, double ay, double bx, double by, double turned) {
      const double ax0 = ax - s.x0, ay0 = ay - s.y0, bx0 = bx - s.x0, by0 = by - s.y0;
      const double ua = ax0 * fux + ay0 * fuy, ub = bx0 * fux + by0 * fuy;
      const double na = ay0 * fux - ax0 * fuy, nb = by0 * fux - bx0 * fuy;
      u_lo = std::min(u_lo, std::min(ua, ub) - turned);
      u_hi = std::max(u_hi, std::max(ua, ub) + turned);
      n_lo = std::min(n_lo, std::min(na, nb) - turned);
      n_hi = std::max(n_hi, std::max(na, nb) + turned);
    };
    along(s.x0, s.y0, s.j0x, s.j0y, s.turned0);
    along(s.j1x, s.j1y, s.x1, s.y1, s.turned1);
    s.strip = strip_of(s.x0, s.y0, fux, fuy, u_lo, u_hi, n_lo, n_hi);
  } else if (s.strip_work == Section::kLiftStrip) {
    s.strip = strip_of(s.x0, s.y0, s.chx, s.chy, -s.rim, s.chord + s.rim, s.lift_lo, s.lift_hi);
  }
  s.strip_work = Section::kStripKnown;
  return s.strip;
}

// The radii of a biarc section's two arcs from the side test's sines and cosines and the
// chord's length (0 where the sines give no second radius).
[[gnu::always_inline]] inline void biarc_radii(float s0, float s1, float c0, float c1, float length,
                                               double& r0, double& r1) {
  const double ratio = (1.0 - c1) / (1.0 - c0);
  const double denom = ratio * s0 + s1;
  r1 = denom != 0 ? length / denom : 0;
  r0 = ratio * r1;
}

// What every biarc section keeps of its side test and radii (centred: its arcs' centres
// are known).
[[gnu::always_inline]] inline void set_biarc(Section& s, int bend, float step, int capacity,
                                             float s0, float s1, float c0, float c1, double r0,
                                             double r1, bool centred) {
  s.kind = Section::kBiarc;
  s.bend = bend;
  s.step = static_cast<double>(step);
  s.capacity = capacity;
  s.s0 = s0, s.s1 = s1, s.c0 = c0, s.c1 = c1;
  s.u0 = r0, s.u1 = r1;
  s.counted = false;
  s.centred = centred;
}

// The biarc section from point i to i + 1 as sample_biarc_section_ samples it.
[[gnu::noinline]] void biarc_section(Section& s, int i, const float* x, const float* y, const float* tx,
                   const float* ty, const float* cx, const float* cy, const float* cl, float step,
                   int capacity) {
  set_chord(s, x[i - 1], y[i - 1], x[i], y[i]);
  float s0 = 0, s1 = 0, c0 = 0, c1 = 0;
  int bend = 0;
  tangent_side_test_(cx[i - 1], cy[i - 1], tx[i - 1], ty[i - 1], tx[i], ty[i], s0, s1, c0, c1,
                     bend);
  const float length = cl[i - 1];
  double r0 = 0, r1 = 0;
  if (bend != 0) {
    biarc_radii(s0, s1, c0, c1, length, r0, r1);
    if (!std::isfinite(r0) || !std::isfinite(r1)) r0 = r1 = 0;
  }
  if (bend == 0 || r0 == 0 || r1 == 0) {
    s.kind = Section::kChordInArc;
    s.k = sample_count(length, step, capacity);
    s.samples = std::max(s.k - 1, 0);
    chord_strip(s);
    return;
  }
  set_biarc(s, bend, step, capacity, s0, s1, c0, c1, r0, r1, true);
  if (bend < 0) {
    r0 = -r0;
    r1 = -r1;
  }
  s.r0 = r0, s.r1 = r1;
  s.c0x = x[i - 1] + r0 * -ty[i - 1], s.c0y = y[i - 1] + r0 * tx[i - 1];
  s.c1x = x[i] + r1 * -ty[i], s.c1y = y[i] + r1 * tx[i];
  s.t0x = tx[i - 1], s.t0y = ty[i - 1], s.chx = cx[i - 1], s.chy = cy[i - 1];
  // Each arc turns by less than a right angle, so it stays within the box of its chord
  // widened by its sagitta. Both arcs end (begin) at the angle of the chord about their
  // centres. Every sample lies on an arc to within the rounding of its angle (an angle of
  // at most pi + pi / 2), taken twice over. Both arcs count, whether samples fall on them
  // or not.
  const double j0x = s.c0x + s.r0 * static_cast<double>(s.chy);
  const double j0y = s.c0y - s.r0 * static_cast<double>(s.chx);
  const double j1x = s.c1x + s.r1 * static_cast<double>(s.chy);
  const double j1y = s.c1y - s.r1 * static_cast<double>(s.chx);
  float lo_x = std::min(s.x0, s.x1), hi_x = std::max(s.x0, s.x1);
  float lo_y = std::min(s.y0, s.y1), hi_y = std::max(s.y0, s.y1);
  // The same along the section's chord follows from each arc's reach across its own chord
  // (section_strip).
  auto chord_arc = [&](double ax, double ay, double bx, double by, double r, double phi) {
    const double dx = bx - ax, dy = by - ay, half2 = (dx * dx + dy * dy) / 4;
    const double big = std::fabs(r);
    const double sagitta = half2 >= big * big ? big : half2 / (big + std::sqrt(big * big - half2));
    const double rounding = 2 * (big * 1e-5 * (1 + std::fabs(phi)) +
                                 1e-5 * (std::fabs(ax) + std::fabs(ay) + std::fabs(bx) +
                                         std::fabs(by)) +
                                 1e-3);
    const double reach = sagitta + rounding;
    lo_x = std::min(lo_x, static_cast<float>(std::min(ax, bx) - reach));
    hi_x = std::max(hi_x, static_cast<float>(std::max(ax, bx) + reach));
    lo_y = std::min(lo_y, static_cast<float>(std::min(ay, by) - reach));
    hi_y = std::max(hi_y, static_cast<float>(std::max(ay, by) + reach));
    return sagitta + 1.5 * rounding;
  };
  constexpr double kPi = 3.14159265358979;
  constexpr double kMostAngle = kPi + kPi / 2;
  const double turned0 = chord_arc(s.x0, s.y0, j0x, j0y, s.r0, kMostAngle);
  const double turned1 = chord_arc(j1x, j1y, s.x1, s.y1, s.r1, kMostAngle);
  if (std::isfinite(j0x + j0y + j1x + j1y) && finite_box(lo_x, hi_x, lo_y, hi_y)) {
    s.xlo = lo_x, s.xhi = hi_x, s.ylo = lo_y, s.yhi = hi_y;
    s.j0x = j0x, s.j0y = j0y, s.j1x = j1x, s.j1y = j1y;
    s.turned0 = turned0, s.turned1 = turned1;
    s.strip_work = Section::kArcStrip;
    return;
  }
  // Else every sample lies on one of the two arcs, to within the rounding of its angle (an
  // angle of at most pi + alpha), and an arc runs no farther from its end than its length.
  s.arcs();
  const int n = s.samples;
  const bool on_second = n > 0 && n * static_cast<double>(step) > s.arc0;
  auto arc = [&](double px, double py, double r, double phi, double length) {
    const double reach = std::fabs(length) + std::fabs(r) * 1e-5 * (1 + std::fabs(phi)) +
                         1e-5 * (std::fabs(px) + std::fabs(py)) + 1e-3;
    grow(s, px - reach, px + reach, py - reach, py + reach);
  };
  if (n > 0) arc(s.x0, s.y0, s.r0, kPi + std::fabs(s.alpha0), s.arc0);
  if (on_second) arc(s.x1, s.y1, s.r1, kPi + std::fabs(s.alpha1), s.arc1);
}

// The biarc section from point i to i + 1 as biarc_section describes it, but for the arcs'
// centres (left to Section::centre) and with bounds that need neither: the side test's
// radii and sines and cosines, the tangents, and a rectangle along the chord that holds
// every sample.
//
// The two arcs meet where the tangent is parallel to the chord, so the first one rises
// from the chord to r0 (1 - c0) across it and the second falls back from r1 (1 - c1); each
// turns by less than a right angle (both cosines are at least the side test's), so along
// the chord the section runs forward from its first point to the next. It lies within
// the chord's length along the chord and between the chord and the higher of the two
// heights across it, on the side the first tangent leaves it to (the bend's sign gives
// that side: negative to the left of the chord). Every sample lies on an arc to within
// the rounding of its angle (an angle of at most pi + pi / 2) and of the arithmetic that
// gives the heights from the side test's sines and cosines (which are a unit pair only to
// within float rounding), both well within twice the rounding margin of biarc_section.
[[gnu::always_inline]] inline void bound_biarc_section(Section& s, int i, const float* x,
                                                      const float* y, const float* tx,
                                                      const float* ty, const float* cx,
                                                      const float* cy, const float* cl,
                                                      float step, int capacity) {
  float s0 = 0, s1 = 0, c0 = 0, c1 = 0;
  int bend = 0;
  const float chx = cx[i - 1], chy = cy[i - 1];
  tangent_side_test_(chx, chy, tx[i - 1], ty[i - 1], tx[i], ty[i], s0, s1, c0, c1, bend);
  if (bend == 0) return biarc_section(s, i, x, y, tx, ty, cx, cy, cl, step, capacity);
  const float length = cl[i - 1];
  double r0 = 0, r1 = 0;
  biarc_radii(s0, s1, c0, c1, length, r0, r1);
  // (Radii this small keep the centres finite for finite points and tangents; a value that
  // is not finite anywhere in the section makes one of them so. Both radii are positive
  // where the side test lets a section through: its cosines are below 1.)
  if (!(r0 > 0 && r1 > 0 && r0 < 1e30 && r1 < 1e30))
    return biarc_section(s, i, x, y, tx, ty, cx, cy, cl, step, capacity);
  const float px = x[i - 1], py = y[i - 1], qx = x[i], qy = y[i];
  const double height = std::max(r0 * (1.0 - c0), r1 * (1.0 - c1));
  constexpr double kMostAngle = 3.14159265358979 * 1.5;
  // (The chord of the tangent data is the unit chord and the length of the segment to
  // within float rounding, far inside this margin.)
  const double rounding =
      4 * (std::max(r0, r1) * 1e-5 * (1 + kMostAngle) +
           1e-5 * (std::fabs(px) + std::fabs(py) + std::fabs(qx) + std::fabs(qy) + 2 * height) +
           1e-3);
  const bool left = bend < 0;
  const double lift_lo = (left ? 0.0 : -height) - rounding;
  const double lift_hi = (left ? height : 0.0) + rounding;
  // The rectangle's box: its corners about the first point.
  const double ux = chx, uy = chy;
  const double au = -rounding, bu = length + rounding;
  const double ax = au * ux, ay = au * uy, bx = bu * ux, by = bu * uy;
  const double lx = -lift_lo * uy, ly = lift_lo * ux, hx = -lift_hi * uy, hy = lift_hi * ux;
  const float bx0 = static_cast<float>(px + (std::min(ax, bx) + std::min(lx, hx)));
  const float bx1 = static_cast<float>(px + (std::max(ax, bx) + std::max(lx, hx)));
  const float by0 = static_cast<float>(py + (std::min(ay, by) + std::min(ly, hy)));
  const float by1 = static_cast<float>(py + (std::max(ay, by) + std::max(ly, hy)));
  if (!finite_box(bx0, bx1, by0, by1))
    return biarc_section(s, i, x, y, tx, ty, cx, cy, cl, step, capacity);
  s.x0 = px, s.y0 = py, s.x1 = qx, s.y1 = qy;
  // (The rectangle holds both points; the box of the points is kept within it all the same.)
  s.xlo = std::min(std::min(px, qx), bx0), s.xhi = std::max(std::max(px, qx), bx1);
  s.ylo = std::min(std::min(py, qy), by0), s.yhi = std::max(std::max(py, qy), by1);
  set_biarc(s, bend, step, capacity, s0, s1, c0, c1, r0, r1, false);
  s.t0x = tx[i - 1], s.t0y = ty[i - 1], s.chx = chx, s.chy = chy;
  s.t1x = tx[i], s.t1y = ty[i];
  s.chord = length;
  s.lift_lo = lift_lo, s.lift_hi = lift_hi, s.rim = rounding;
  s.strip_work = Section::kLiftStrip;
}

// The sections of contour first .. last as exact_contour_points_ goes through them
// (tangents and kinds change as they do there). False when a value is not finite.
bool describe_contour(short* kinds, const float* x, const float* y, float* tx, float* ty, float* g,
                      float* cx, float* cy, float* cl, int first, int last, float step,
                      int capacity, LevelWork& out) {
  if (last <= first) return true;
  int i = first + 1;
  for (;;) {
    bool sampled = false;
    if (kinds[i - 1] == kCurve) {
      int s = i - 1;
      while (i < last && kinds[i - 1] == kCurve) ++i;
      if (i == s + 1) {
        kinds[i - 1] = 13;
      } else {
        curve_section_tangents_(s, i, first, last, kinds, x, y, tx, ty, g, cx, cy, cl);
        for (int j = s; j <= i - 1; ++j)
          biarc_section(out.add_section(), j, x, y, tx, ty, cx, cy, cl, step, capacity);
        sampled = true;
      }
    }
    if (!sampled) {
      Section& sec = out.add_section();
      set_chord(sec, x[i - 2], y[i - 2], x[i - 1], y[i - 1]);
      chord_strip(sec);
      float length = 0, ux = 0, uy = 0;
      vekto_(x[i - 2], y[i - 2], x[i - 1], y[i - 1], length, ux, uy);
      sec.k = sample_count(length, step, capacity);
      sec.samples = samples_below(length, static_cast<double>(step), sec.k);
    }
    ++i;
    if (i > last) return true;
  }
}

// Whether every value the tests take from a described section is finite.
bool section_finite(const Section& s) {
  if (!finite_box(s.xlo, s.xhi, s.ylo, s.yhi) || !finite_box(s.x0, s.y0, s.x1, s.y1)) return false;
  // (The arcs' angles and lengths are then finite too: atan2 of finite values, times
  // finite radii.)
  if (s.kind != Section::kBiarc) return true;
  if (!s.centred)  // (finite centres follow: bound_biarc_section keeps the radii small)
    return std::isfinite(s.u0) && std::isfinite(s.u1) && finite_box(s.t0x, s.t0y, s.chx, s.chy) &&
           finite_box(s.t1x, s.t1y, s.t1x, s.t1y);
  return std::isfinite(s.c0x) && std::isfinite(s.c0y) && std::isfinite(s.c1x) &&
         std::isfinite(s.c1y) && std::isfinite(s.u0) && std::isfinite(s.u1) &&
         finite_box(s.t0x, s.t0y, s.chx, s.chy);
}

// A section just described: its values checked, its heights kept for the ray tests.
void note_described(LevelWork& w, int idx) {
  Section& s = w.sections[idx];
  s.described = true;
  // (A section described for its bounds only is finite throughout: bound_biarc_section.)
  if (s.centred && !section_finite(s)) w.fall_back = true;
  if (w.heights_ready) {
    w.heights[2 * idx] = s.ylo;
    w.heights[2 * idx + 1] = s.yhi;
  }
}

// Describes the section at list position idx as describe_contour does, with the other
// sections of its curve run.
void describe_slot(LevelWork& w, int idx) {
  Section& s = w.sections[idx];
  if (s.described) return;
  const int i = s.point + 1;  // the segment from point i - 1 to point i
  if (s.run_b == 0) {
    if (s.lone) w.k[s.last - 1] = 13;
    set_chord(s, w.x[i - 2], w.y[i - 2], w.x[i - 1], w.y[i - 1]);
    chord_strip(s);
    float length = 0, ux = 0, uy = 0;
    vekto_(w.x[i - 2], w.y[i - 2], w.x[i - 1], w.y[i - 1], length, ux, uy);
    s.k = sample_count(length, w.step, w.capacity);
    s.samples = samples_below(length, static_cast<double>(w.step), s.k);
    note_described(w, idx);
    return;
  }
  // The whole run, whose tangents are worked out together. A run's tangents take nothing
  // from the other runs of the contour but, where the run ends in a corner that closes
  // the contour, the tangent at the contour's first point: the run starting there is
  // described first then, as describe_contour goes through the runs in order.
  const int a = s.run_a, b = s.run_b, first = s.first, last = s.last, slot0 = s.first_slot;
  if (w.k[b - 1] == 13 && (b >= last || w.k[b] < 13) && a != first) {
    const Section& head = w.sections[slot0];
    if (!head.described && head.run_b != 0 && head.run_a == first) describe_slot(w, slot0);
  }
  curve_section_tangents_(a, b, first, last, w.k, w.x, w.y, w.tx, w.ty, w.g, w.cx, w.cy, w.cl);
  for (int j = a; j <= b - 1; ++j) {
    const int at = slot0 + (j - first);
    bound_biarc_section(w.sections[at], j, w.x, w.y, w.tx, w.ty, w.cx, w.cy, w.cl, w.step,
                        w.capacity);
    note_described(w, at);
  }
}

// The rectangle that holds a section's samples: its own once described, else its
// segment's loose one.
const Strip& slot_strip(LevelWork& w, const Section& s) {
  return s.described ? section_strip(s) : loose_strip(w, w.k, w.x, w.y, s.point);
}

// Crossings of the ray from (tx, ty) with the sampled contour, by the rules of
// point_in_contour_; -1 inside, 1 outside.
int sampled_point_in_contour(LevelWork& w, const SampledContour& c, float px, float py) {
  if (!c.closed || c.sections == 0) return 1;
  if (py < c.ylo || py > c.yhi) return 1;
  // Beside the contour the ray meets it an even number of times (every section settles
  // as below, and around a closed contour the sides of its ends change evenly often).
  const float beside = 1e-6f * (1 + std::fabs(px) + std::fabs(c.xlo) + std::fabs(c.xhi));
  if (px > c.xhi + beside || px < c.xlo - beside) return 1;
  Section* secs = w.sections.data() + c.first_section;
  const float* heights = w.heights.data() + 2 * c.first_section;
  int crossings = 0;
  for (int j = 0; j < c.sections; ++j) {
    if (py < heights[2 * j] || py > heights[2 * j + 1]) continue;
    Section& s = secs[j];
    // A section wholly to one side of the point is settled without its samples. To the
    // right, no segment counts: none lies left of the point, and the side test of a
    // segment that passes the point's height puts the point left of it (the margin
    // keeps that sign clear of rounding). To the left, every segment that passes the
    // height counts and so does a vertex at the height between vertices on opposite
    // sides; with both ends of the section off the height that makes an odd number
    // exactly when its ends lie on opposite sides of it.
    const float margin = 1e-6f * (1 + std::fabs(px) + std::fabs(s.xlo) + std::fabs(s.xhi));
    if (s.xlo > px + margin) continue;
    if (s.xhi < px - margin && s.y0 != py && s.y1 != py) {
      if ((s.y0 < py) != (s.y1 < py)) ++crossings;
      continue;
    }
    if (!s.described) {
      // The same tests again with the section's own bounds.
      describe_slot(w, c.first_section + j);
      if (w.fall_back) return 1;
      --j;
      continue;
    }
    // The vertex before the section's first point, needed only when that point lies at
    // the point's height: the last but one of the previous section (of the last
    // section for the first).
    float qy = 0;
    if (s.y0 == py) {
      const int before = j > 0 ? j - 1 : c.sections - 1;
      describe_slot(w, c.first_section + before);
      if (w.fall_back) return 1;
      const Section& p = secs[before];
      p.arcs();
      if (p.samples == 0) {
        qy = p.y0;
      } else {
        float qx;
        p.sample(p.samples, qx, qy);
      }
    }
    const float* v = section_vertices(s);
    for (int i = 0; i <= s.samples; ++i) {
      const float x0 = v[2 * i], y0 = v[2 * i + 1], x1 = v[2 * i + 2], y1 = v[2 * i + 3];
      if ((y0 < py && y1 > py) || (y0 > py && y1 < py)) {
        if (x0 < px && x1 < px) {
          ++crossings;
        } else {
          const double l = (static_cast<double>(y1) - y0) * (static_cast<double>(px) - x0) -
                           (static_cast<double>(x1) - x0) * (static_cast<double>(py) - y0);
          if (y1 > y0 ? l > 0 : l < 0) ++crossings;
        }
      }
      if (y0 == py && x0 < px && (qy < py) != (y1 < py)) ++crossings;
      qy = y0;
    }
  }
  return (crossings & 1) ? -1 : 1;
}

// The points of a sampled contour, its sections' list positions set on the way.
int count_of(LevelWork& w, SampledContour& c) {
  if (c.count >= 0) return c.count;
  for (int i = c.first_section; i < c.first_section + c.sections; ++i) describe_slot(w, i);
  if (w.fall_back) return 1;
  int count = 1;
  for (int i = c.first_section; i < c.first_section + c.sections; ++i) {
    Section& s = w.sections[i];
    s.arcs();
    s.base = count - 1;
    count += 1 + s.samples;
  }
  return c.count = count;
}

// Point j (from 0) of a sampled contour.
void sampled_point(LevelWork& w, SampledContour& c, int j, float& px, float& py) {
  if (j == 0 && c.sections > 0) {
    px = w.sections[c.first_section].x0;
    py = w.sections[c.first_section].y0;
    return;
  }
  if (j >= count_of(w, c) - 1 || c.sections == 0) {
    px = c.last_x;
    py = c.last_y;
    return;
  }
  const Section* secs = w.sections.data() + c.first_section;
  int lo = 0, hi = c.sections - 1;
  while (lo < hi) {
    const int mid = (lo + hi + 1) / 2;
    if (secs[mid].base <= j) lo = mid;
    else hi = mid - 1;
  }
  secs[lo].vertex(j - secs[lo].base, px, py);
}

// (All four sides compared without branches: the answers are hard to foresee. A box's
// four values x0, x1, y0, y1 fill one vector register, so that the four comparisons are
// one.)
inline bool meets4(const float* a, const float* b) {
#if defined(__SSE__)
  const __m128 va = _mm_loadu_ps(a), vb = _mm_loadu_ps(b);
  const __m128 ends = _mm_shuffle_ps(va, vb, _MM_SHUFFLE(3, 1, 3, 1));    // a1 a3 b1 b3
  const __m128 starts = _mm_shuffle_ps(vb, va, _MM_SHUFFLE(2, 0, 2, 0));  // b0 b2 a0 a2
  return _mm_movemask_ps(_mm_cmpge_ps(ends, starts)) == 15;
#else
  return (a[1] >= b[0]) & (b[1] >= a[0]) & (a[3] >= b[2]) & (b[3] >= a[2]);
#endif
}

// The overlap of boxes a and b (low x, high x, low y, high y), each bound taken as
// std::max or std::min of a's and b's in that order.
inline void box_overlap(const float* a, const float* b, float* both) {
  both[0] = std::max(a[0], b[0]);
  both[1] = std::min(a[1], b[1]);
  both[2] = std::max(a[2], b[2]);
  both[3] = std::min(a[3], b[3]);
}

// Into near, the loose boxes of segments first .. last - 1 (four words a segment from
// point 1) that meet box b, ready for NearBoxes::meets.
inline void gather_near_segments(NearBoxes& near, const float* loose, int first, int last,
                                 const float* b) {
  near.n = 0;
  for (int q = first; q < last; ++q) {
    const float* box = loose + 4 * (q - 1);
    near.add_if(meets4(box, b), box, q);
  }
  near.close();
}

// No section box of contour a meets one of contour b: the sampled polygons, which lie in
// their sections' boxes, are apart.
// (A section not yet described is taken by its segment's loose bounds, which hold its
// samples too; where those meet the other's, it is described and tried again.)
bool apart(LevelWork& w, const SampledContour& a, const SampledContour& b) {
  // Only the sections of each that meet both contours' boxes can meet one of the other's.
  // (Each stretch of either polygon lies in its section's box and in its contour's box, so
  // where two stretches meet, both boxes of each hold the place: it lies where the contour
  // boxes overlap.) The boxes of b's sections are kept as they are now, four side by side:
  // a section described later holds its samples in both its boxes, so a box of p that
  // meets none of the kept ones meets none of the new ones either.
  float both[4];
  box_overlap(&a.xlo, &b.xlo, both);
  NearBoxes& near = w.near;
  near.fit(static_cast<std::size_t>(b.sections));
  near.n = 0;
  for (int j = b.first_section; j < b.first_section + b.sections; ++j) {
    const float* box = &w.sections[j].xlo;
    near.add_if(meets4(box, both), box, j);
  }
  near.close();
  if (near.n == 0) return true;
  for (int i = a.first_section; i < a.first_section + a.sections; ++i) {
    Section& p = w.sections[i];
    if (!meets4(&p.xlo, both)) continue;
    bool gone = false;  // p's own bounds keep it off the other contour
    for (int at = 0; at < near.n && !gone; at += 4)
      for (int bits = near.meets(at, &p.xlo); bits != 0 && !gone; bits &= bits - 1) {
        const int qi = near.id[at + __builtin_ctz(static_cast<unsigned>(bits))];
        Section& q = w.sections[qi];
        // The pair again with the bounds of each description.
        while (meets4(&q.xlo, &p.xlo) && strips_meet(slot_strip(w, p), slot_strip(w, q))) {
          if (p.described && q.described) return false;
          describe_slot(w, i);
          describe_slot(w, qi);
          if (w.fall_back) return true;
          if (!meets4(&p.xlo, both)) {
            gone = true;
            break;
          }
        }
      }
  }
  return true;
}

enum class Fast { kDone, kFull, kFallBack };



// Pairs of contours whose levels need no tangents.
//
// A segment next to a curve point becomes a chord or a biarc section. A biarc section is
// C-shaped: both arcs turn by less than a right angle (the side test's cosines are at least
// 0.1) towards the chord, so it runs forward along the chord and no farther from it than
// the height of the arcs' joint, L / (cot(a0 / 2) + cot(a1 / 2)) <= 0.4525 L for a chord of
// length L. It lies within the rectangle along the chord that reaches L / 2 to either side
// of it, and so within that rectangle's box: the box of the chord widened by half the
// chord's extent across (both with a margin for the samples' rounding: a wrapped angle is
// off by 5.3e-6 at radii of at most L / 0.0015). Other segments are sampled along their
// chords. Segments whose boxes meet are tested by their rectangles too (much the tighter
// for slanting chords).
//
// When no such region of contour b meets one of contour f, their sampled polygons are apart:
// f's level test of b is decided by b's first point alone (as fast_levels does), which lies
// off every box of f. The sampled polygon of f and the polygon of its points differ by the
// loops that each section forms with its chord, each within its box, so a ray from a point
// outside them all crosses both polygons equally often (modulo 2): the test of the points'
// polygon gives the answer. A pair whose contour boxes do not meet is outside.
//
// Contours all of whose pairs are settled so are not described at all. The sampled list's
// room is then checked from bounds of the samples (a C-shaped section is no longer than
// 2 L): when that fails, or for coordinates too large for the margins, every contour is
// described as before. The answers are those of the sampled list.
bool settle_without_tangents(const short* k, const float* x, const float* y,
                             const std::vector<Range>& ranges, float step, int exact_capacity,
                             LevelWork& w) {
  const int contours = static_cast<int>(ranges.size());
  if (contours > 256) return false;
  int points = 0;
  for (const Range& r : ranges) points = std::max(points, r.last);
  w.loose.resize(4 * static_cast<std::size_t>(points));
  w.near.fit(static_cast<std::size_t>(points));
  w.strips.resize(static_cast<std::size_t>(points));
  w.strip_made.assign(static_cast<std::size_t>(points), 0);
  w.loose_contours.resize(4 * static_cast<std::size_t>(contours));
  long long total = 0;
  for (int j = 0; j < contours; ++j) {
    const Range& r = ranges[j];
    float* cb = &w.loose_contours[4 * j];
    cb[0] = cb[1] = x[r.first - 1];
    cb[2] = cb[3] = y[r.first - 1];
    // The contour's box grows in locals (stores through cb could alias the segment boxes).
    float cb0 = cb[0], cb1 = cb[1], cb2 = cb[2], cb3 = cb[3];
    long long count = 1;
    const double big = 1e6;
    if (!r.involved) {
      // Its points go into the sampled list as they are, and its boxes serve no test.
      for (int i = r.first; i < r.last; ++i)
        if (!(std::fabs(x[i - 1]) < big && std::fabs(y[i - 1]) < big && std::fabs(x[i]) < big &&
              std::fabs(y[i]) < big))
          return false;
      count += r.last - r.first;
      if (count > 65535) return false;
      total += count;
      continue;
    }
    if (r.first < r.last && !(std::fabs(x[r.first - 1]) < big && std::fabs(y[r.first - 1]) < big))
      return false;
    // The lengths of the sections, those next to a curve point twice, summed: the samples
    // are no more than it over the step, with three for each section (the sum of the
    // quotients' whole parts is no more than the whole part of their sum, plus one for its
    // rounding).
    double lengths = 0;
    int i = r.first;
#if defined(__SSE2__)
    // Four segments a step in float arithmetic: each box is the single pass's box of the
    // segment or a little wider (its margins are taken a tenth larger, far beyond the
    // rounding of the float sums, and the bend's widening of a section next to a curve
    // point a fiftieth larger), and each length no more than a millionth short of the
    // pass's (the sum is taken that much larger below).
    if (r.last - r.first >= 4) {
      const __m128 abs_mask = _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff));
      const __m128 vbig = _mm_set1_ps(static_cast<float>(big));
      const __m128i curve16 = _mm_set1_epi16(kCurve);
      const __m128 half = _mm_set1_ps(0.5f), bend = _mm_set1_ps(0.0051f);
      const __m128 base = _mm_set1_ps(1.1e-3f), per = _mm_set1_ps(1.1e-5f);
      __m128 vcb0 = _mm_set1_ps(cb0), vcb1 = _mm_set1_ps(cb1);
      __m128 vcb2 = _mm_set1_ps(cb2), vcb3 = _mm_set1_ps(cb3);
      __m128 far_off = _mm_setzero_ps();
      __m128d counted = _mm_setzero_pd();
      for (; i + 4 <= r.last; i += 4) {
        const __m128 ax = _mm_loadu_ps(x + i - 1), bx = _mm_loadu_ps(x + i);
        const __m128 ay = _mm_loadu_ps(y + i - 1), by = _mm_loadu_ps(y + i);
        const __m128 abx = _mm_and_ps(bx, abs_mask), aby = _mm_and_ps(by, abs_mask);
        far_off = _mm_or_ps(far_off, _mm_or_ps(_mm_cmpnlt_ps(abx, vbig), _mm_cmpnlt_ps(aby, vbig)));
        const __m128i ka = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(k + i - 1));
        const __m128i kb = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(k + i));
        const __m128i c16 = _mm_or_si128(_mm_cmpeq_epi16(ka, curve16), _mm_cmpeq_epi16(kb, curve16));
        const __m128 curve = _mm_castsi128_ps(_mm_unpacklo_epi16(c16, c16));
        const __m128 sum = _mm_add_ps(
            _mm_add_ps(_mm_add_ps(_mm_and_ps(ax, abs_mask), _mm_and_ps(ay, abs_mask)), abx), aby);
        const __m128 dx = _mm_and_ps(_mm_sub_ps(bx, ax), abs_mask);
        const __m128 dy = _mm_and_ps(_mm_sub_ps(by, ay), abs_mask);
        const __m128 length = _mm_sqrt_ps(_mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dy, dy)));
        const __m128 margin = _mm_add_ps(_mm_add_ps(base, _mm_mul_ps(per, sum)),
                                         _mm_and_ps(curve, _mm_mul_ps(bend, length)));
        const __m128 ex = _mm_add_ps(_mm_and_ps(curve, _mm_mul_ps(half, dy)), margin);
        const __m128 ey = _mm_add_ps(_mm_and_ps(curve, _mm_mul_ps(half, dx)), margin);
        __m128 b0 = _mm_sub_ps(_mm_min_ps(ax, bx), ex), b1 = _mm_add_ps(_mm_max_ps(ax, bx), ex);
        __m128 b2 = _mm_sub_ps(_mm_min_ps(ay, by), ey), b3 = _mm_add_ps(_mm_max_ps(ay, by), ey);
        const __m128 twice = _mm_add_ps(length, _mm_and_ps(curve, length));
        counted = _mm_add_pd(counted, _mm_add_pd(_mm_cvtps_pd(twice),
                                                 _mm_cvtps_pd(_mm_movehl_ps(twice, twice))));
        vcb0 = _mm_min_ps(b0, vcb0), vcb1 = _mm_max_ps(b1, vcb1);
        vcb2 = _mm_min_ps(b2, vcb2), vcb3 = _mm_max_ps(b3, vcb3);
        _MM_TRANSPOSE4_PS(b0, b1, b2, b3);
        float* b = &w.loose[4 * static_cast<std::size_t>(i - 1)];
        _mm_storeu_ps(b, b0);
        _mm_storeu_ps(b + 4, b1);
        _mm_storeu_ps(b + 8, b2);
        _mm_storeu_ps(b + 12, b3);
      }
      if (_mm_movemask_ps(far_off) != 0) return false;
      fold_box_lanes(vcb0, vcb1, vcb2, vcb3, cb0, cb1, cb2, cb3);
      lengths += (_mm_cvtsd_f64(counted) + _mm_cvtsd_f64(_mm_unpackhi_pd(counted, counted))) *
                 (1 + 1e-6);
    }
#endif
    for (; i < r.last; ++i) {
      const float ax = x[i - 1], ay = y[i - 1], bx = x[i], by = y[i];
      if (!(std::fabs(bx) < big && std::fabs(by) < big)) return false;
      const double dx = std::fabs(static_cast<double>(bx) - ax);
      const double dy = std::fabs(static_cast<double>(by) - ay);
      const double length = std::sqrt(dx * dx + dy * dy);
      const bool curve = k[i - 1] == kCurve || k[i] == kCurve;
      const double margin = loose_margin(ax, ay, bx, by, curve, length);
      const double ex = (curve ? 0.5 * dy : 0) + margin, ey = (curve ? 0.5 * dx : 0) + margin;
      const float b0 = static_cast<float>(std::min(ax, bx) - ex);
      const float b1 = static_cast<float>(std::max(ax, bx) + ex);
      const float b2 = static_cast<float>(std::min(ay, by) - ey);
      const float b3 = static_cast<float>(std::max(ay, by) + ey);
      float* b = &w.loose[4 * (i - 1)];
      b[0] = b0, b[1] = b1, b[2] = b2, b[3] = b3;
      cb0 = std::min(cb0, b0), cb1 = std::max(cb1, b1);
      cb2 = std::min(cb2, b2), cb3 = std::max(cb3, b3);
      lengths += curve ? 2 * length : length;
    }
    cb[0] = cb0, cb[1] = cb1, cb[2] = cb2, cb[3] = cb3;
    count += 3LL * (r.last - r.first) + 1;
    const double most = lengths / step;
    if (!(most < 65535)) return false;
    count += static_cast<long long>(most);
    if (count > 65535) return false;
    total += count;
  }
  if (total >= exact_capacity) return false;

  w.settled.assign(static_cast<std::size_t>(contours) * contours, 0);
  w.needed.assign(static_cast<std::size_t>(contours), 0);
  for (int b = 0; b < contours; ++b)
    if (!ranges[b].involved) w.needed[b] = 1;
  // Whether two contours are apart does not depend on their order (a segment box that
  // meets one of the other contour's meets that contour's box): each pair is tried once.
  for (int b = 0; b < contours; ++b) {
    const Range& rb = ranges[b];
    if (!rb.involved || !rb.closed) continue;
    for (int f = b + 1; f < contours; ++f) {
      const Range& rf = ranges[f];
      if (!rf.closed || !rf.involved) continue;
      signed char& settled = w.settled[static_cast<std::size_t>(b) * contours + f];
      signed char& back = w.settled[static_cast<std::size_t>(f) * contours + b];
      const float* fb = &w.loose_contours[4 * f];
      const float* bb = &w.loose_contours[4 * b];
      if (!meets4(bb, fb)) {
        settled = back = 1;
        continue;
      }
      // Only the segments of each that meet both contours' boxes can meet one of the
      // other's (where two segment boxes meet, both contour boxes hold the place).
      float both[4];
      box_overlap(bb, fb, both);
      NearBoxes& near = w.near;
      gather_near_segments(near, w.loose.data(), rf.first, rf.last, both);
      bool apart = true;
      for (int i = rb.first; i < rb.last && apart && near.n > 0; ++i) {
        const float* p = &w.loose[4 * (i - 1)];
        if (!meets4(p, both)) continue;
        for (int at = 0; at < near.n && apart; at += 4)
          for (int bits = near.meets(at, p); bits != 0; bits &= bits - 1) {
            const int q = near.id[at + __builtin_ctz(static_cast<unsigned>(bits))];
            if (strips_meet(loose_strip(w, k, x, y, i), loose_strip(w, k, x, y, q))) {
              apart = false;
              break;
            }
          }
      }
      if (!apart) {
        w.needed[b] = w.needed[f] = 1;
        continue;
      }
      // Each one's first point against the other's points.
      auto test = [&](const Range& of, const float* box, const Range& in) {
        int inside = 1;
        const float px = x[of.first - 1], py = y[of.first - 1];
        if (px >= box[0] && px <= box[1] && py >= box[2] && py <= box[3])
          point_in_contour_(x, y, in.first, in.last, px, py, inside);
        return static_cast<signed char>(inside == -1 ? 2 : 1);
      };
      settled = test(rb, fb, rf);
      back = test(rf, bb, rb);
    }
  }
  return true;
}

// Contour j's open pairs, each with a contour described before it, settled where the
// described contour's section boxes (which hold its samples) and j's loose boxes show the
// two apart: j's level test of it is the test of j's first point against its sampled
// polygon (3, in fast_levels), its test of j that of its first point against j's points
// (which lies off j's loose boxes). True when no pair of j stays open.
bool settle_against_described(int j, const short* k, const float* x, const float* y,
                              const std::vector<Range>& ranges, LevelWork& w) {
  const int contours = static_cast<int>(ranges.size());
  const Range& rj = ranges[j];
  if (!rj.closed) return true;
  const float* jb = &w.loose_contours[4 * j];
  bool open = false;
  for (int f = 0; f < contours; ++f) {
    const Range& rf = ranges[f];
    if (f == j || !rf.closed || !rf.involved) continue;
    signed char& mine = w.settled[static_cast<std::size_t>(j) * contours + f];
    if (mine != 0) continue;
    if (f > j || !w.needed[f]) {
      open = true;
      continue;
    }
    const SampledContour& cf = w.contours[f];
    // Only j's segments and f's sections that meet both contours' boxes (which hold their
    // own) can meet one of the other's.
    const float* fbox = &cf.xlo;
    float both[4];
    box_overlap(fbox, jb, both);
    NearBoxes& near = w.near;
    gather_near_segments(near, w.loose.data(), rj.first, rj.last, both);
    bool apart = true;
    Section* sf = w.sections.data() + cf.first_section;
    for (int i = 0; i < cf.sections && apart && near.n > 0; ++i) {
      const float* box = &sf[i].xlo;
      if (!meets4(box, both)) continue;
      bool again = false;
      for (int at = 0; at < near.n && apart && !again; at += 4)
        for (int bits = near.meets(at, box); bits != 0; bits &= bits - 1) {
          const int q = near.id[at + __builtin_ctz(static_cast<unsigned>(bits))];
          if (!strips_meet(slot_strip(w, sf[i]), loose_strip(w, k, x, y, q))) continue;
          if (!sf[i].described) {
            // Again with the section's own bounds.
            describe_slot(w, cf.first_section + i);
            if (w.fall_back) return false;
            again = true;
            break;
          }
          apart = false;
          break;
        }
      if (again) --i;
    }
    if (!apart) {
      open = true;
      continue;
    }
    mine = 3;
    int inside = 1;
    const float px = x[rf.first - 1], py = y[rf.first - 1];
    if (px >= jb[0] && px <= jb[1] && py >= jb[2] && py <= jb[3])
      point_in_contour_(x, y, rj.first, rj.last, px, py, inside);
    w.settled[static_cast<std::size_t>(f) * contours + j] = inside == -1 ? 2 : 1;
  }
  return !open;
}

// A contour whose sections are not sampled yet keeps only its ends and its loose box.
void keep_ends_and_loose_box(SampledContour& c, const Range& r, const float* wx, const float* wy,
                             const float* box) {
  c.last_x = wx[r.last - 1];
  c.last_y = wy[r.last - 1];
  c.closed = wx[r.first - 1] == c.last_x && wy[r.first - 1] == c.last_y;
  c.xlo = box[0], c.xhi = box[1], c.ylo = box[2], c.yhi = box[3];
  c.count = -1;
}

// The nesting levels of the sampled outline into w.levels. kFull when the sampled list
// would not fit its capacity (as the sampling reports), kFallBack for an outline that
// the sampling must handle itself.
Fast fast_levels(short* k, float* wx, float* wy, float* tx, float* ty, float* g, float* cx,
                 float* cy, float* cl, const std::vector<Range>& ranges, float step,
                 int exact_capacity, LevelWork& w) {
  const int contours = static_cast<int>(ranges.size());
  w.used = 0;
  g_section_samples.clear();
  w.contours.assign(static_cast<std::size_t>(contours), SampledContour{});
  long long total = 0, bound = 0;
  bool exact_counts = false;
  w.k = k, w.x = wx, w.y = wy, w.tx = tx, w.ty = ty, w.g = g, w.cx = cx, w.cy = cy, w.cl = cl;
  w.step = step;
  w.capacity = exact_capacity;
  w.fall_back = w.heights_ready = false;
  const bool loose = settle_without_tangents(k, wx, wy, ranges, step, exact_capacity, w);
  for (int j = 0; j < contours; ++j) {
    const Range& r = ranges[j];
    SampledContour& c = w.contours[j];
    c.first_section = w.used;
    if (loose && w.needed[j] && r.involved && settle_against_described(j, k, wx, wy, ranges, w))
      w.needed[j] = 0;
    if (w.fall_back) return Fast::kFallBack;
    if (loose && !w.needed[j]) {
      // Every pair of this contour is settled: only its ends and its box are kept.
      keep_ends_and_loose_box(c, r, wx, wy, &w.loose_contours[4 * j]);
      continue;
    }
    if (!r.involved) {
      for (int i = r.first; i < r.last; ++i) {
        Section& sec = w.add_section();
        set_chord(sec, wx[i - 1], wy[i - 1], wx[i], wy[i]);
        chord_strip(sec);
      }
    } else if (loose && k[r.first - 1] != kCurve) {
      // Its sections are described as the tests come to them (describe_slot): for now
      // each holds its segment and loose box, and the contour the box of those.
      auto slot = [&](int point, int run_a, int run_b, bool lone) {
        Section& sec = w.add_section();
        sec.x0 = wx[point - 1], sec.y0 = wy[point - 1], sec.x1 = wx[point], sec.y1 = wy[point];
        const float* box = &w.loose[4 * (point - 1)];
        sec.xlo = box[0], sec.xhi = box[1], sec.ylo = box[2], sec.yhi = box[3];
        sec.described = false;
        sec.lone = lone;
        sec.point = point;
        sec.run_a = run_a, sec.run_b = run_b;
        sec.first = r.first, sec.last = r.last;
        sec.first_slot = c.first_section;
      };
      // The sections as describe_contour goes through them.
      int i = r.first + 1;
      while (i <= r.last) {
        if (k[i - 1] == kCurve) {
          const int s = i - 1;
          while (i < r.last && k[i - 1] == kCurve) ++i;
          if (i == s + 1) {
            slot(i - 1, 0, 0, true);
          } else {
            for (int p = s; p <= i - 1; ++p) slot(p, s, i, false);
          }
        } else {
          slot(i - 1, 0, 0, false);
        }
        ++i;
      }
      c.sections = w.used - c.first_section;
      keep_ends_and_loose_box(c, r, wx, wy, &w.loose_contours[4 * j]);
      continue;
    } else {
      // The sampling works out the tangents of the whole contour and then those of each
      // curve run again, as it reaches the run. A run's second solution takes nothing
      // from the first one but the tangent at a first point that is itself a curve
      // point (a run that the description reaches ends at a point that is not one,
      // or at the contour's end), so the first is needed only when the contour starts
      // with a curve point.
      if (k[r.first - 1] == kCurve) curve_tangents_(r.first, r.last, k, wx, wy, tx, ty, g, cx, cy, cl);
      if (!describe_contour(k, wx, wy, tx, ty, g, cx, cy, cl, r.first, r.last, step,
                            exact_capacity, w))
        return Fast::kFallBack;
    }
    c.sections = w.used - c.first_section;
    c.last_x = wx[r.last - 1];
    c.last_y = wy[r.last - 1];
    c.closed = wx[r.first - 1] == c.last_x && wy[r.first - 1] == c.last_y;
    c.xlo = c.xhi = c.last_x;
    c.ylo = c.yhi = c.last_y;
    for (int i = c.first_section; i < c.first_section + c.sections; ++i) {
      Section& s = w.sections[i];
      if (!section_finite(s)) return Fast::kFallBack;
      c.xlo = std::min(c.xlo, s.xlo), c.xhi = std::max(c.xhi, s.xhi);
      c.ylo = std::min(c.ylo, s.ylo), c.yhi = std::max(c.yhi, s.yhi);
    }
    // The sampled list must fit its room and a contour must stay within 65535 points.
    // While the samples' bounds show that, the counts are left until the tests need them;
    // from the first contour where they do not, the counts are worked out and checked.
    c.count = -1;
    if (loose) continue;  // the bounds of settle_without_tangents showed it
    if (!exact_counts) {
      long long most = 1;
      for (int i = c.first_section; i < c.first_section + c.sections; ++i)
        most += 1 + w.sections[i].samples_most();
      if (most <= 65535 && bound + most < exact_capacity) {
        bound += most;
        continue;
      }
      exact_counts = true;
      for (int i = 0; i < j; ++i) total += count_of(w, w.contours[i]);
    }
    long long count = 1;
    for (int i = c.first_section; i < c.first_section + c.sections; ++i) {
      Section& s = w.sections[i];
      s.arcs();
      if (s.kind == Section::kBiarc &&
          !(std::isfinite(s.arc0) && std::isfinite(s.arc1) && std::isfinite(s.alpha0) &&
            std::isfinite(s.alpha1)))
        return Fast::kFallBack;
      s.base = static_cast<int>(count - 1);
      count += 1 + s.samples;
      if (count > 65535) return Fast::kFallBack;
    }
    c.count = static_cast<int>(count);
    total += count;
    if (total >= exact_capacity) return Fast::kFull;
  }
  w.heights.resize(2 * static_cast<std::size_t>(w.used));
  for (std::size_t i = 0; i < static_cast<std::size_t>(w.used); ++i) {
    w.heights[2 * i] = w.sections[i].ylo;
    w.heights[2 * i + 1] = w.sections[i].yhi;
  }
  w.heights_ready = true;
  w.levels.assign(static_cast<std::size_t>(contours), 0);
  const bool memo = contours <= 256;
  if (memo) w.apart_pairs.assign(static_cast<std::size_t>(contours) * contours, 0);
  for (int b = 0; b < contours; ++b) {
    SampledContour& cb = w.contours[b];
    if (!cb.closed) continue;
    // The test points' number (m, from the contour's points) is needed only when the first
    // point alone does not decide; m > 0 exactly when the contour has a section (one for
    // each of its segments).
    int c = 0, m = ranges[b].last > ranges[b].first ? 1 : 0, half = 0;
    bool counted = false;
    int level = 0;
    // The test points, worked out as the tests first need them and kept for the other
    // contours.
    float points[2 * 20];
    int known = 0;
    for (int f = 0; f < contours && m > 0; ++f) {
      if (w.fall_back) return Fast::kFallBack;
      if (f == b) continue;
      SampledContour& cf = w.contours[f];
      if (!cf.closed) continue;
      if (loose) {
        const signed char settled = w.settled[static_cast<std::size_t>(b) * contours + f];
        if (settled == 3) {
          const int at = ranges[b].first - 1;
          if (sampled_point_in_contour(w, cf, wx[at], wy[at]) == -1) ++level;
          continue;
        }
        if (settled != 0) {
          if (settled == 2) ++level;
          continue;
        }
      }
      if (!meets4(&cf.xlo, &cb.xlo)) continue;
      if (known == 0) {
        sampled_point(w, cb, 0, points[0], points[1]);  // the first test point: offset 0
        known = 1;
      }
      // Apart from the other polygon, every point of this one lies on the same side of it
      // (the crossing count of a point off a polygon changes only where it crosses it): the
      // first test point decides for all of them. (Whether two contours are apart does not
      // depend on their order: the answer is kept for the pair's other test.)
      bool is_apart;
      if (memo) {
        signed char& known_apart = w.apart_pairs[static_cast<std::size_t>(std::min(b, f)) * contours +
                                                 std::max(b, f)];
        if (known_apart == 0) known_apart = apart(w, cb, cf) ? 1 : 2;
        is_apart = known_apart == 1;
      } else {
        is_apart = apart(w, cb, cf);
      }
      if (is_apart) {
        if (sampled_point_in_contour(w, cf, points[0], points[1]) == -1) ++level;
        continue;
      }
      if (!counted) {
        counted = true;
        c = count_of(w, cb);
        if (w.fall_back) return Fast::kFallBack;
        m = std::min(c - 1, 20);
        half = m / 2;
      }
      int inside = 0;
      for (int t = 1; t <= m; ++t) {
        for (; known < t; ++known) {
          const double off = round_away(static_cast<double>(known) * (c - 1) / m);
          sampled_point(w, cb, static_cast<int>(off), points[2 * known], points[2 * known + 1]);
        }
        if (sampled_point_in_contour(w, cf, points[2 * t - 2], points[2 * t - 1]) == -1) ++inside;
        if (w.fall_back) return Fast::kFallBack;
        if (inside > half || inside + (m - t) <= half) break;  // decided
      }
      if (inside > half) ++level;
    }
    if (w.fall_back) return Fast::kFallBack;
    w.levels[b] = static_cast<std::int16_t>(level);
  }
  return Fast::kDone;
}

}  // namespace

namespace {

// The rough headers' level pass, left until it is known to be needed.
char_geometry::DeferredLevels g_rough;

// The levels of the sampled outline over those of the headers (the rough ones, which
// rough.apply writes, stay where the sampled outline gives none); true when every
// contour's level was written without the rough ones.
bool exact_levels(const short* kinds, const float* x, const float* y, const int& n,
                  std::int16_t* area, int& status, char_geometry::DeferredLevels& rough) {
  if (status != 0 || n <= 1) return false;
  const int contours = (char_geometry::get_pair(area) - 2) / 6;
  if (contours <= 0) return false;
  const long long exact_capacity_ll = 100LL * n;
  if (exact_capacity_ll > 0x7fffffff) return false;
  const int exact_capacity = static_cast<int>(exact_capacity_ll);
  const int exact_area_length = 6 * contours + 12;
  const std::size_t work = static_cast<std::size_t>(n) + 10;

  // Working copies of the glyph and its tangent data, kept between calls.
  std::vector<short>& wk = g_level_work.kinds;
  std::vector<float>& wxy = g_level_work.points;
  std::vector<float>& tang = g_level_work.tangents;
  try {
    if (wk.size() < work) wk.resize(work);
    if (wxy.size() < 2 * work) wxy.resize(2 * work);
    if (tang.size() < 6 * work) tang.resize(6 * work);
  } catch (const std::bad_alloc&) {
    return false;  // the glyph keeps fkhqk_'s levels
  }
  short* k = wk.data();
  float* wx = wxy.data();
  float* wy = wx + work;
  float* tx = tang.data();
  float* ty = tx + work;
  float* g = ty + work;
  float* cx = g + work;
  float* cy = cx + work;
  float* cl = cy + work;

  int np = n;
  float xmin, xmax, ymin, ymax;
  if (rough.extent_known) {  // the headers' extent of the same points
    xmin = rough.xmin, xmax = rough.xmax, ymin = rough.ymin, ymax = rough.ymax;
  } else {
    coord_extent_(kinds, x, np, xmin, xmax);
    coord_extent_(kinds, y, np, ymin, ymax);
  }
  const float size = std::max(xmax - xmin, ymax - ymin);
  if (size < 10) return false;
  const float step = size / 100;

  // qk4poi_ counts points from the first contour on; points before the first start point
  // (which belong to no contour) shift every contour by their number.
  const int offset = (char_geometry::get_pair(area + 2) - 1) / 2 - 1;
  std::vector<Range>& ranges = g_level_work.ranges;
  ranges.assign(static_cast<std::size_t>(contours), Range{});
  // (Each contour's first and last point as qk4poi_ gives them: the counts of the
  // contours before it summed, in one pass.)
  int counted = 0;
  for (int j = 1; j <= contours; ++j) {
    const int count = static_cast<std::uint16_t>(area[2 + 6 * (j - 1) + 5]);
    int first = counted + 1, last = counted + count;
    counted += count;
    first += offset;
    last += offset;
    if (first < 1 || last > n || last < first) {
      status = 1;
      return false;
    }
    if (contours > 1) ranges[j - 1] = reach_of(kinds, x, y, first, last);
  }
  if (contours < 2) {  // a contour alone is at level 0
    area[2 + 3] = 0;
    return true;
  }
  // Only contours whose reach meets that of another closed contour can be nested; the
  // others keep level 0 whatever their curves do, and go into the exact list as their
  // bare points (so that the exact list keeps one contour for each contour).
  bool any = false;
  for (int a = 0; a < contours; ++a)
    for (int b = a + 1; b < contours; ++b)
      if (ranges[a].closed && ranges[b].closed && ranges[a].meets(ranges[b]))
        ranges[a].involved = ranges[b].involved = any = true;
  if (!any) {
    // Every level is 0 then, as the headers' level pass finds it: a point inside a closed
    // polygon of finite points lies within the box of its points, and no closed contour's
    // points lie within the box of another's (which its reach holds). (A point that is not
    // finite can make that pass count a crossing anywhere.)
    for (const Range& r : ranges)
      if (!r.finite) return false;
    for (int c = 0; c < contours; ++c) area[2 + 6 * c + 3] = 0;
    return true;
  }

  // The tangents start as zeros (a run may take the one at its contour's first point
  // before any run has worked it out); the other tangent data are written before they
  // are read.
  std::fill(tang.begin(), tang.begin() + static_cast<std::ptrdiff_t>(2 * work), 0.0f);
  std::copy(kinds, kinds + n, k);
  std::copy(x, x + n, wx);
  std::copy(y, y + n, wy);
  switch (g_always_sample ? Fast::kFallBack
                          : fast_levels(k, wx, wy, tx, ty, g, cx, cy, cl, ranges, step,
                                        exact_capacity, g_level_work)) {
    case Fast::kDone:
      for (int c = 0; c < contours; ++c) area[2 + 6 * c + 3] = g_level_work.levels[c];
      return true;
    case Fast::kFull:
      status = 1;
      return false;
    case Fast::kFallBack:
      std::copy(kinds, kinds + n, k);
      std::fill(tang.begin(), tang.begin() + static_cast<std::ptrdiff_t>(6 * work), 0.0f);
      break;
  }

  // The sampled list itself.
  std::unique_ptr<short[]> ek;
  std::unique_ptr<float[]> exy;
  std::unique_ptr<std::int16_t[]> earea;
  try {
    ek = std::make_unique_for_overwrite<short[]>(static_cast<std::size_t>(exact_capacity));
    exy = std::make_unique_for_overwrite<float[]>(2 * static_cast<std::size_t>(exact_capacity));
    earea = std::make_unique<std::int16_t[]>(static_cast<std::size_t>(exact_area_length));
  } catch (const std::bad_alloc&) {
    return false;
  }
  float* ex = exy.get();
  float* ey = ex + exact_capacity;

  int count = 0;
  const short sample_kind = 13;
  for (int j = 0; j < contours; ++j) {
    const int first = ranges[j].first, last = ranges[j].last;
    if (!ranges[j].involved) {
      for (int i = first; i <= last; ++i) {
        if (!append(wx[i - 1], wy[i - 1], i == first ? kinds[first - 1] : sample_kind, ek.get(),
                    ex, ey, count, exact_capacity, status))
          return false;
      }
      continue;
    }
    curve_tangents_(first, last, k, wx, wy, tx, ty, g, cx, cy, cl);
    exact_contour_points_(k, wx, wy, tx, ty, g, cx, cy, cl, first, last, ek.get(), ex, ey,
                          count, exact_capacity, step, sample_kind, status);
    if (status != 0) return false;
  }
  int exact_status = 0;
  fkhqk_exact_(ek.get(), ex, ey, count, earea.get(), exact_area_length, exact_status);
  if (exact_status != 0) return false;
  const int exact_contours = (char_geometry::get_pair(earea.get()) - 2) / 6;
  rough.apply(x, y, area);
  for (int c = 0; c < std::min(contours, exact_contours); ++c) {
    std::int16_t& level = area[2 + 6 * c + 3];
    const std::int16_t exact_level = earea[2 + 6 * c + 3];
    if (level != exact_level) level = exact_level;
  }
  return false;
}

}  // namespace

void fkhqkgenau_(const short* kinds, const float* x, const float* y, const int& n,
                 std::int16_t* area, const int& area_capacity, int& status) {
  char_geometry::contour_headers(kinds, x, y, n, area, area_capacity, 5, true,
                                 char_geometry::kSaveListWords, status, g_rough);
  if (!exact_levels(kinds, x, y, n, area, status, g_rough)) g_rough.apply(x, y, area);
}

namespace exact_contours {
void set_always_sample(bool on) { g_always_sample = on; }

SectionBoundCheck check_section_bound(float x0, float y0, float x1, float y1, float t0x,
                                      float t0y, float t1x, float t1y, float step) {
  const float x[2] = {x0, x1}, y[2] = {y0, y1}, tx[2] = {t0x, t1x}, ty[2] = {t0y, t1y};
  // The chord as the tangent data hold it (section_end_tangent_).
  float cx[2] = {1, 1}, cy[2] = {0, 0}, cl[2] = {0, 0};
  const double dx = static_cast<double>(x1) - x0, dy = static_cast<double>(y1) - y0;
  const double l = std::sqrt(dx * dx + dy * dy);
  cl[0] = static_cast<float>(l);
  if (l != 0) cx[0] = static_cast<float>(dx / l), cy[0] = static_cast<float>(dy / l);
  const int capacity = 1 << 20;
  Section full, bounds;
  biarc_section(full, 1, x, y, tx, ty, cx, cy, cl, step, capacity);
  bound_biarc_section(bounds, 1, x, y, tx, ty, cx, cy, cl, step, capacity);
  SectionBoundCheck out;
  out.biarc = full.kind == Section::kBiarc;
  full.arcs();
  bounds.arcs();
  if (full.samples != bounds.samples || full.kind != bounds.kind) ++out.differ;
  const Strip& strip = section_strip(bounds);
  auto check = [&](float px, float py) {
    ++out.samples;
    const double ox = px - strip.cx, oy = py - strip.cy;
    const bool in_strip = std::fabs(ox * strip.ux + oy * strip.uy) <= strip.hu &&
                          std::fabs(oy * strip.ux - ox * strip.uy) <= strip.hn;
    const bool in_box =
        px >= bounds.xlo && px <= bounds.xhi && py >= bounds.ylo && py <= bounds.yhi;
    if (!strip.known || !in_strip || !in_box) ++out.outside;
  };
  check(x0, y0);
  check(x1, y1);
  for (int j = 1; j <= full.samples; ++j) {
    float px, py, qx, qy;
    full.sample(j, px, py);
    check(px, py);
    if (j <= bounds.samples) {
      bounds.sample(j, qx, qy);
      if (!(px == qx && py == qy)) ++out.differ;
    }
  }
  return out;
}
}  // namespace exact_contours
