// The searches of the nesting levels: the pairs of contours settled without tangents or
// against described sections, and the levels of the sampled outline over the headers'.
#include "exact_contours.h"

#include "exact_contour_sections.h"

namespace contour_sampling {

LevelWork g_level_work;  // working storage, kept between calls
bool g_always_sample = false;  // test switch: levels from the sampled list only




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

}  // namespace contour_sampling

using namespace contour_sampling;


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
}  // namespace exact_contours
