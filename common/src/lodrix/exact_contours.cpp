/*
 * Turns a contour of straight and curved segments into a list of points about one step apart, and
 * works out the box a contour can reach. exact_contour_points_ walks the segments, fills in the
 * straight ones itself and hands each run of curve points to sample_biarc_section_. Both add
 * points through append, so they share one running count and one status, and stop at the first
 * failure. Each segment puts in its start point and leaves its end to the segment after it; the
 * contour's last point is appended separately. Points are numbered from 1 while the arrays start
 * at 0, so x[i - 1] is point i.
 */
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
#include "exact_contour_sections.h"


namespace contour_sampling {


// Halves go away from zero on both sides: 2.5 gives 3 and -2.5 gives -3.
double round_away(double v) { return v >= 0 ? std::floor(v + 0.5) : -std::floor(-v + 0.5); }

// Number of samples along a length, held within the room of the exact list (more could
// never be appended; far-off points of negative kind would otherwise loop for ever).
int sample_count(double length, double step, int capacity) {
  // A length of 10 with step 4 gives 2.5, hence 3. The test below is written as a negation so that
  // a quotient that is not a number also gives 0, and the bound is applied before the cast because
  // a huge or infinite k does not fit an int.
  const double k = round_away(length / step);
  if (!(k > 0)) return 0;
  return k > capacity ? capacity : static_cast<int>(k);
}

// Appends one point at the end of the exact list (status 1 when full).
bool append(float px, float py, short kind, short* ek, float* ex, float* ey, int& count,
            int capacity, int& status) {
  const int at = count, one = 1;
  // Success sets status back to 0, which would wipe out an earlier failure, so callers have to
  // look at the result of each append before making the next one.
  open_point_gap_(at, one, count, capacity, &px, &py, &kind, ex, ey, ek, status);
  return status == 0;
}

// Points at the fractions 1/k .. (k-1)/k of the chord from point i to point i + 1.
bool sample_straight(int i, const float* x, const float* y, float length, float step,
                     short kind, short* ek, float* ex, float* ey, int& count, int capacity,
                     int& appended, int& status) {
  const int k = sample_count(length, step, capacity);
  // Neither end of the chord is put in here: the caller has already appended point i, and point i
  // + 1 comes with what follows. With length 10 and step 4, k is 3 and the points lie at 1/3 and
  // 2/3. On a full list the points already appended stay, and appended counts them.
  for (int j = 1; j < k; ++j) {
    const double f = static_cast<double>(j) / k;
    const float px = static_cast<float>(x[i - 1] + f * (static_cast<double>(x[i]) - x[i - 1]));
    const float py = static_cast<float>(y[i - 1] + f * (static_cast<double>(y[i]) - y[i - 1]));
    if (!append(px, py, kind, ek, ex, ey, count, capacity, status)) return false;
    ++appended;
  }
  return true;
}



// The reach of a contour whose points are all finite: the box of its points and of each
// segment next to a curve point widened by its chord length plus one. (The widening is
// never negative, so taking every point as it is besides cannot move a side; a side of
// the widened segment is the nearer point's moved by the widening, as float sums keep their
// order.) False, with r left as it was, when a point is not finite.
bool finite_reach(const short* kinds, const float* x, const float* y, Range& r) {
  // The box is gathered in locals and reaches r only at the very end, which is what leaves r
  // untouched on a false return.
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
    // Each round takes four segments and reads points p to p + 4, so the bound keeps the highest
    // index read at last - 1, the contour's last point. Ten segments make two rounds and leave two
    // for the loop below.
    for (; p + 4 <= last - 1; p += 4) {
      const __m128 ax = _mm_loadu_ps(x + p), bx = _mm_loadu_ps(x + p + 1);
      const __m128 ay = _mm_loadu_ps(y + p), by = _mm_loadu_ps(y + p + 1);
      const __m128i ka = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(kinds + p));
      const __m128i kb = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(kinds + p + 1));
      const __m128i c16 = _mm_or_si128(_mm_cmpeq_epi16(ka, curve), _mm_cmpeq_epi16(kb, curve));
      // Doubling each 16-bit mask gives a 32-bit one for each float lane; it later zeroes the
      // widening of segments with no curve point at either end.
      const __m128 near_curve = _mm_castsi128_ps(_mm_unpacklo_epi16(c16, c16));
      // A value minus itself is not a number when the value is infinite or not a number, so one
      // unordered compare catches both. Only the segment ends need this, as the first point was
      // tested before the loop.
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
  // Takes the segments left over from the four-lane loop, or all of them when there are fewer than
  // four or no SSE2. The width is computed with the same roundings as above, so the box does not
  // depend on which loop handled a segment.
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
  // Closed means exactly equal coordinates, with no tolerance; a coordinate that is not a number
  // never counts as equal.
  r.closed = x[first - 1] == x[last - 1] && y[first - 1] == y[last - 1];
  if (finite_reach(kinds, x, y, r)) {
    r.finite = true;
    return r;
  }
  // The slower path for contours with a point that is not finite. The running bound stands first
  // in each min and max list, so a later candidate that is not a number fails its comparison and
  // leaves the bound alone.
  r.x0 = r.x1 = x[first - 1];
  r.y0 = r.y1 = y[first - 1];
  for (int i = first; i <= last; ++i) {
    float w = 0;
    if (i < last && (kinds[i - 1] == kCurve || kinds[i] == kCurve))
      w = chord_length(x[i] - x[i - 1], y[i] - y[i - 1]) + 1;
    // The last point has no segment after it, so it is paired with itself and gets no widening.
    const int j = i < last ? i + 1 : i;
    r.x0 = std::min({r.x0, x[i - 1] - w, x[j - 1] - w});
    r.x1 = std::max({r.x1, x[i - 1] + w, x[j - 1] + w});
    r.y0 = std::min({r.y0, y[i - 1] - w, y[j - 1] - w});
    r.y1 = std::max({r.y1, y[i - 1] + w, y[j - 1] + w});
  }
  return r;
}

}  // namespace contour_sampling

using namespace contour_sampling;

// Brings an angle into -3.14159 .. 3.14159 by whole turns of 6.28318: 4.0 becomes -2.28318. Angles
// already inside, the bounds included, come back unchanged.
float wrap_angle_(const float& angle) {
  float a = angle;
  while (a > 3.14159f) a -= 6.28318f;
  while (a < -3.14159f) a += 6.28318f;
  return a;
}

void open_point_gap_(const int& at, const int& m, int& count, const int& capacity,
                     const float* new_x, const float* new_y, const short* new_kinds,
                     float* list_x, float* list_y, short* list_kinds, int& status) {
  // Here at counts from 0, and at == count means appending. The sum must stay below capacity, so
  // one place is always left free: a capacity of 10 takes 9 points. A refused call changes nothing
  // but status.
  if (!(count + m < capacity) || m < 0 || at < 0 || at > count) {
    status = 1;
    return;
  }
  status = 0;
  // Runs from the back so that no point is overwritten before it has moved. With count 5, at 2 and
  // m 2, the points at 4, 3 and 2 go to 6, 5 and 4, and the new ones fill 2 and 3.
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

// Samples the segments between points a and b, using the tangents and chord lengths
// curve_section_tangents_ has filled in beforehand. Point b itself is left to the caller.
// running_count starts again at 0 and counts this section's points, while exact_count goes on from
// the points already in the list.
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
      contour_sampling::biarc_radii(s0, s1, c0, c1, length, r0, r1);
      if (!std::isfinite(r0) || !std::isfinite(r1)) r0 = r1 = 0;
    }
    // Without a bend or two usable radii there are no arcs to follow, so the chord is divided
    // evenly instead.
    if (bend == 0 || r0 == 0 || r1 == 0) {
      if (!sample_straight(i, x, y, length, step, sample_kind, exact_kinds, exact_x, exact_y,
                           exact_count, capacity, running_count, status))
        return;
      continue;
    }
    const double alpha0 = std::atan2(static_cast<double>(s0), static_cast<double>(c0));
    const double alpha1 = std::atan2(static_cast<double>(s1), static_cast<double>(c1));
    // The arc lengths have to be taken before the radii change sign below; afterwards they would
    // change sign with them, and the comparisons of d with arc0 and total would no longer hold.
    const double arc0 = alpha0 * r0, arc1 = alpha1 * r1, total = arc0 + arc1;
    if (bend < 0) {
      r0 = -r0;
      r1 = -r1;
    }
    // Each centre lies on the normal (-ty, tx) at its end of the segment, at the distance of the
    // radius; the sign of the radius picks the side.
    const double c0x = x[i - 1] + r0 * -ty[i - 1], c0y = y[i - 1] + r0 * tx[i - 1];
    const double c1x = x[i] + r1 * -ty[i], c1y = y[i] + r1 * tx[i];
    const double phi0 = std::atan2(static_cast<double>(ty[i - 1]), static_cast<double>(tx[i - 1]));
    // The second arc starts from the direction (cx, cy), the heading where the two arcs meet.
    const double phic = std::atan2(static_cast<double>(cy[i - 1]), static_cast<double>(cx[i - 1]));
    const int samples = sample_count(total, step, capacity);
    for (int k = 1; k <= samples; ++k) {
      // Distances are whole steps from the start of the segment, not an even division. For a total
      // of 10 and step 4, samples is 3: points come at 4 and 8, and 12 runs past the end and
      // breaks off.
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

// Appends one contour to the list without resetting exact_count, so several contours can follow
// one another. A single point is copied with its own kind, and a range with last below first adds
// nothing.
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
  // On each round i is the end point of the next segment. If points 2 and 3 of five are curve
  // points, i moves from 2 to 4 and section 1 .. 4 is sampled; the next round does the straight
  // segment 4 to 5, which also puts in point 4.
  for (;;) {
    bool sampled = false;
    if (kinds[i - 1] == kCurve) {
      int s = i - 1;
      while (i < last && kinds[i - 1] == kCurve) ++i;
      if (i == s + 1) {
        // This changes the caller's kinds array, not a copy.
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
      // Only the contour's first point keeps its own kind; later corner points take sample_kind.
      const short k0 = i - 1 == first ? kinds[first - 1] : sample_kind;
      if (!append(x[i - 2], y[i - 2], k0, exact_kinds, exact_x, exact_y, exact_count, capacity,
                  status))
        return;
      // With a step of zero or less a straight segment gives just its start point.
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
  // contour_levels_exact_ passes the same 20, so changing it in one place only would make the two
  // calls differ.
  char_geometry::contour_headers(kinds, x, y, n, area, area_capacity, 20, false, 0, status);
}

void contour_levels_exact_(const float* x, const float* y, const int& s0, std::int16_t* area,
                           const int& contours) {
  char_geometry::contour_levels(x, y, s0, area, contours, 20);
}
