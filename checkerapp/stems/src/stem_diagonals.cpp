// Diagonal stems: the slanted straight sides of a character paired across black.
#include <algorithm>
#include <cmath>

#include "analysis_steps.h"
#include "stem_sections.h"

namespace {

std::size_t sz(int n) { return static_cast<std::size_t>(n); }

// Grows the vector to hold index k, at least doubling it: size 8 and k 8 give 16. It never
// shrinks, so a vector's size is not its number of valid entries; use segment_count or
// group_segments for that.
template <class T>
void put(std::vector<T>& a, int k, T v) {
  if (sz(k) >= a.size()) a.resize(std::max<std::size_t>(sz(k) + 1, 2 * a.size()));
  a[sz(k)] = v;
}

// The contour is looked up from the end point e. When none is found the sign falls back to -1.
SectionSide segment_side(const StemOutline& o, int s, int e) {
  SectionSide r{};
  r.x0 = o.x[sz(s)], r.y0 = o.y[sz(s)], r.x1 = o.x[sz(e)], r.y1 = o.y[sz(e)];
  segment_direction_d(r.x0, r.y0, r.x1, r.y1, r.chord, r.ux, r.uy);
  r.length = r.chord;
  r.contour = contour_of_point(o.last_point.data(), o.contour_count, e);
  r.sign = r.contour >= 0 ? stem_contour_sign(o, r.contour) : -1;
  return r;
}

}  // namespace

// Segments are numbered straight through all groups, so one group's segments lie side by side and
// group_segments holds only their number. pair_diagonal_segments rebuilds the start of each group
// by adding these up.
void build_diagonal_segments(const StemOutline& o, StemPairWork& p) {
  int k = 0;
  for (int g = 0; g < o.group_count; ++g) {
    put(p.group_segments, g, 0);
    const auto [c0, c1] = contour_point_range(o.group_last.data(), g);
    for (int c = c0; c <= c1; ++c) {
      // The contour is written to the next free slot before a segment is known to exist. A contour
      // without slanted segments simply has its entry overwritten by the next one.
      put(p.segment_contour, k, c);
      const auto [first, last] = contour_point_range(o.last_point.data(), c);
      for (int i = first; i < last; ++i) {
        // For the first edge the tests read the contour's last point in place of its first, though
        // the stored start stays the first. With points 0 to 4 the pairs tested are 4-1, 1-2, 2-3
        // and 3-4.
        const int q = i == first ? last : i;
        const bool slanted = (point_info(o, q) & stembit::kSlanted) && (point_info(o, i + 1) & stembit::kSlanted);
        if (!slanted || o.x[sz(q)] == o.x[sz(i + 1)] || o.y[sz(q)] == o.y[sz(i + 1)]) continue;
        put(p.segment_start, k, i);
        put(p.segment_end, k, i + 1);
        put(p.segment_role, k, 0);
        ++p.group_segments[sz(g)];
        ++k;
        put(p.segment_contour, k, c);
      }
    }
  }
  p.segment_count = k;
}

// Takes indexes counted from 0 and passes them on counted from 1. The float copy is refilled only
// when it is empty or its sizes differ, so a caller that moves points must refill it itself.
int measure_diagonal_pair(const StemOutline& o, const TangentWork& w, int a0, int a1, int b0, int b1,
                          int& crossings, StemFloatOutline* copy) {
  crossings = 0;
  StemFloatOutline local;
  if (copy == nullptr) copy = &local;
  if (copy->points != o.point_count || copy->contours != o.contour_count || copy->x.empty())
    if (int st = fill_stem_float_outline(o, w, *copy); st != 0) return st;
  return count_band_crossings(*copy, a0 + 1, a1 + 1, b0 + 1, b1 + 1, crossings);
}

int pair_diagonal_segments(StemOutline& o, const TangentWork& w, StemPairWork& p, StemFloatOutline* copy) {
  p.pairs.clear();
  StemFloatOutline local;
  if (copy == nullptr) {
    copy = &local;
    if (int st = fill_stem_float_outline(o, w, local); st != 0) return st;
  }
  // Filling the copy does not touch this flag, so it also stays set on a copy the caller passed
  // in.
  copy->first_crossing_only = true;  // a crossing drops the pair
  int offset = 0;
  for (int g = 0; g < o.group_count; ++g) {
    const int count = sz(g) < p.group_segments.size() ? p.group_segments[sz(g)] : 0;
    for (int i = offset; i < offset + count; ++i) {
      const int as = p.segment_start[sz(i)], ae = p.segment_end[sz(i)];
      const SectionSide A = segment_side(o, as, ae);
      if (A.chord < p.min_segment_length) continue;
      for (int j = i + 1; j < offset + count; ++j) {
        const int bs = p.segment_start[sz(j)], be = p.segment_end[sz(j)];
        const SectionSide B = segment_side(o, bs, be);
        if (B.chord < p.min_segment_length) continue;
        if (!facing_sections_pass(A, B, {0.0, p.max_pair_angle, false, false}, p.near_limit, p.overlap_limit))
          continue;
        // When the ends are crossed, B is read backwards, so that p0 faces the start of A and p1
        // its end.
        const bool crossed = section_ends_crossed(A, B);
        const int p0 = crossed ? be : bs, p1 = crossed ? bs : be;
        int crossings = 0;
        if (int st = measure_diagonal_pair(o, w, as, ae, p0, p1, crossings, copy); st != 0) return st;
        if (crossings > 0) continue;
        // Role 1 is the first side of a stem and 2 the second. If segment i was already second in
        // an earlier pair, the new partner j becomes the first side.
        const bool b_first = p.segment_role[sz(i)] == 2 || p.segment_role[sz(j)] == 1;
        const int f0 = b_first ? p0 : as, f0p = b_first ? as : p0;
        const int f1 = b_first ? p1 : ae, f1p = b_first ? ae : p1;
        const double xy[8] = {o.x[sz(f0)], o.y[sz(f0)], o.x[sz(f0p)], o.y[sz(f0p)],
                              o.x[sz(f1)], o.y[sz(f1)], o.x[sz(f1p)], o.y[sz(f1p)]};
        if (int st = p.pairs.append(f0, f1, f0p, f1p, xy, 0.0); st != 0) return st;
        // A point in several pairs keeps the link of the last one.
        o.link[sz(f0)] = f0p;
        o.link[sz(f1)] = f1p;
        p.segment_role[sz(i)] = b_first ? 2 : 1;
        p.segment_role[sz(j)] = b_first ? 1 : 2;
      }
    }
    offset += count;
  }
  return 0;
}

// Mirrors an index within its contour: with first 4 and last 9, point 5 becomes 8. A second run
// would undo the first. Only the pair indexes change, not the links in the outline.
void restore_reversed_indexes(const StemOutline& o, StemPairWork& p) {
  bool reversed = false;
  for (int c = 0; c < o.contour_count; ++c)
    if (o.contour_flags[sz(c)] & stemcontour::kReversed) reversed = true;
  if (!reversed || p.pairs.count == 0) return;
  auto restore = [&](std::int32_t& q) {
    const int c = contour_of_point(o.last_point.data(), o.contour_count, q);
    if (c < 0 || !(o.contour_flags[sz(c)] & stemcontour::kReversed)) return;
    const auto [first, last] = contour_point_range(o.last_point.data(), c);
    q = first + last - q;
  };
  for (int k = 0; k < p.pairs.count; ++k) {
    restore(p.pairs.a_start[sz(k)]);
    restore(p.pairs.a_end[sz(k)]);
    restore(p.pairs.b_of_start[sz(k)]);
    restore(p.pairs.b_of_end[sz(k)]);
  }
}

int find_diagonal_stems(StemOutline& o, const TangentWork& w, StemPairWork& p) {
  build_diagonal_segments(o, p);
  const int st = pair_diagonal_segments(o, w, p);
  // This must follow the pairing, which still reads the outline in its working order. It also runs
  // after a failure, so pairs found before the error are converted too.
  restore_reversed_indexes(o, p);
  return st;
}
