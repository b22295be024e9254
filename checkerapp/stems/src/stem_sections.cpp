// Contour sections, their measures and the curve and curve-to-straight stem pairs.
#include "stem_sections.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "analysis_curves.h"
#include "analysis_steps.h"
#include "bezier_approximation.h"

namespace {

std::size_t sz(int n) { return static_cast<std::size_t>(n); }

bool has(const StemOutline& o, int i, std::uint32_t bits) { return (point_info(o, i) & bits) != 0; }
bool curve_point(const StemOutline& o, int i) { return has(o, i, pointbit::kCurve); }

// Stores v at index k, growing the array when the lists outgrow the point count.
template <class T>
void put(std::vector<T>& a, int k, T v) {
  if (sz(k) >= a.size()) a.resize(std::max<std::size_t>(sz(k) + 1, 2 * a.size()));
  a[sz(k)] = v;
}

std::pair<int, int> group_contours(const StemOutline& o, int g) {
  return contour_point_range(o.group_last.data(), g);
}

double slope_of(double dx, double dy) { return dx == 0 ? 57.29 : dy / dx; }

// Resets the marks of section k (of contour c) and stores its chord's unit direction and
// slope; the chord length.
double measure_chord(const StemOutline& o, int a, int e, int k, int c, std::vector<std::int32_t>& unusable,
                     std::vector<std::int32_t>& used, std::vector<std::int32_t>& contour, std::vector<double>& dx,
                     std::vector<double>& dy, std::vector<double>& slope) {
  put(unusable, k, 0);
  put(used, k, 0);
  put(contour, k, c);
  double len, ux, uy;
  segment_direction_d(o.x[sz(a)], o.y[sz(a)], o.x[sz(e)], o.y[sz(e)], len, ux, uy);
  put(dx, k, ux);
  put(dy, k, uy);
  put(slope, k, slope_of(ux, uy));
  return len;
}

SectionSide side_of(const StemOutline& o, int s, int e, double length) {
  SectionSide r{};
  r.x0 = o.x[sz(s)], r.y0 = o.y[sz(s)], r.x1 = o.x[sz(e)], r.y1 = o.y[sz(e)];
  segment_direction_d(r.x0, r.y0, r.x1, r.y1, r.chord, r.ux, r.uy);
  r.length = length;
  r.contour = contour_of_point(o.last_point.data(), o.contour_count, s);
  r.sign = r.contour >= 0 ? stem_contour_sign(o, r.contour) : -1;
  return r;
}

// Runs f over the sections of every contour in order with their contour index.
template <class F>
void for_each_contour_section(const StemOutline& o, const std::vector<std::int32_t>& per_contour, int total, F&& f) {
  int k = 0;
  for (int c = 0; c < o.contour_count && k < total; ++c)
    for (int n = 0; sz(c) < per_contour.size() && n < per_contour[sz(c)] && k < total; ++n) f(k++, c);
}

int ensure_copy(const StemOutline& o, const TangentWork& w, StemFloatOutline*& copy, StemFloatOutline& local) {
  if (copy == nullptr) copy = &local;
  if (copy->points != o.point_count || copy->contours != o.contour_count || copy->x.empty())
    return fill_stem_float_outline(o, w, *copy);
  return 0;
}

}  // namespace

void section_distances(const SectionSide& A, const SectionSide& B, double& ha0, double& ha1, double& hb0,
                       double& hb1) {
  ha0 = (A.y0 - B.y0) * B.ux - (A.x0 - B.x0) * B.uy;
  ha1 = (A.y1 - B.y0) * B.ux - (A.x1 - B.x0) * B.uy;
  hb0 = (B.y0 - A.y0) * A.ux - (B.x0 - A.x0) * A.uy;
  hb1 = (B.y1 - A.y0) * A.ux - (B.x1 - A.x0) * A.uy;
}

double section_pair_angle(const SectionSide& A, const SectionSide& B) {
  return std::atan2(std::fabs(A.ux * B.uy - A.uy * B.ux), std::fabs(A.ux * B.ux + A.uy * B.uy));
}

bool section_directions_pass(const SectionSide& A, const SectionSide& B) {
  const double d = A.ux * B.ux + A.uy * B.uy;
  if (A.contour == B.contour) return d < 0;
  if (A.sign == 1 && B.sign == 1) return false;
  if (A.sign == -1 && B.sign == -1) return d < 0;
  return d > 0;
}

bool section_side_pass(const SectionSide& A, const SectionSide& B, double hb0, double hb1, bool both_ends) {
  // With both ends, B also counts as on a side when it straddles A's line with the larger
  // part there (their mean): such a B faces A across white at a vertex of the contour.
  const double mean = 0.5 * (hb0 + hb1);
  const bool all_positive = both_ends ? (hb0 > 0 && hb1 > 0) || mean > 0 : hb0 > 0;
  const bool all_negative = both_ends ? (hb0 < 0 && hb1 < 0) || mean < 0 : hb0 < 0;
  if (A.contour != B.contour && A.sign == -1 && B.sign == -1) return !all_negative;
  return A.sign == 1 ? !all_positive : !all_negative;
}

bool section_overlap_pass(const SectionSide& A, const SectionSide& B, bool a_onto_b, double& overlap_limit) {
  const SectionSide& shorter = a_onto_b ? A : B;
  const SectionSide& longer = a_onto_b ? B : A;
  const double p0 = (shorter.x0 - longer.x0) * longer.ux + (shorter.y0 - longer.y0) * longer.uy;
  const double p1 = (shorter.x1 - longer.x0) * longer.ux + (shorter.y1 - longer.y0) * longer.uy;
  const double lo = std::min(p0, p1), hi = std::max(p0, p1);
  overlap_limit = (hi - lo) / 3;
  return hi >= overlap_limit && (longer.chord - lo) >= overlap_limit;
}

bool section_ends_crossed(const SectionSide& A, const SectionSide& B) {
  const double d1 = std::hypot(A.x0 - B.x0, A.y0 - B.y0), d2 = std::hypot(A.x0 - B.x1, A.y0 - B.y1);
  const double d3 = std::hypot(A.x1 - B.x0, A.y1 - B.y0), d4 = std::hypot(A.x1 - B.x1, A.y1 - B.y1);
  return d1 > d2 || d3 < d4;
}

bool facing_sections_pass(const SectionSide& A, const SectionSide& B, const FacingTests& t, double& near_limit,
                          double& overlap_limit) {
  const double a = A.length, b = B.length;
  if (a == 0 || b == 0) return false;
  if (t.max_length_ratio > 0 && std::max(a, b) / std::min(a, b) > 2 * t.max_length_ratio) return false;
  if (section_pair_angle(A, B) > t.max_pair_angle) return false;
  near_limit = (a + b) * 0.66;
  double ha0, ha1, hb0, hb1;
  section_distances(A, B, ha0, ha1, hb0, hb1);
  if (t.one_side_by_length) {
    if (b >= a ? !(ha0 * ha1 > 0) : !(hb0 * hb1 > 0)) return false;
    if (ha0 * ha1 == 0 || hb0 * hb1 == 0) return false;
  } else if (!(ha0 * ha1 > 0) || !(hb0 * hb1 > 0)) {
    return false;
  }
  if (std::fabs(ha0) < 0.5 || std::fabs(ha1) < 0.5) return false;
  if (std::min({std::fabs(ha0), std::fabs(ha1), std::fabs(hb0), std::fabs(hb1)}) > near_limit) return false;
  if (!section_directions_pass(A, B)) return false;
  if (!section_side_pass(A, B, hb0, hb1, t.side_both_ends)) return false;
  return section_overlap_pass(A, B, A.chord <= B.chord, overlap_limit);
}

int mark_curve_inflections(StemOutline& o, TangentWork& w) {
  if (w.capacity < o.point_count && alloc_stem_arrays_(w, o.point_count) != 0) return kStemOutOfMemory;
  for (int c = 0; c < o.contour_count; ++c) {
    const auto [first, last] = contour_point_range(o.last_point.data(), c);
    for_each_curve_run(o, c, [&, first = first, last = last](int a, int& b) {
      fit_curve_segment(o, a, b, first, last, w);
      int previous = 0;
      for (int k = a; k < b; ++k) {
        const int code = classify_point_pair_turn(o, w, k, k + 1);
        if (code == kStemNoResult) continue;
        if (previous != 0 && code != previous && k > a && curve_point(o, k))
          point_info(o, k) |= stembit::kInflection;
        previous = code;
      }
      return true;
    });
  }
  return 0;
}

int collect_excluded_points(const StemOutline& o, StemSectionRecord& s) {
  s.excluded_count = 0;
  for (int g = 0; g < o.group_count; ++g) {
    const auto [c0, c1] = group_contours(o, g);
    for (int c = c0; c <= c1; ++c) {
      const auto [first, last] = contour_point_range(o.last_point.data(), c);
      for (int i = first + 1; i < last; ++i)
        if (has(o, i, stembit::kTakenWithPartner)) put(s.excluded, s.excluded_count++, o.link[sz(i)]);
    }
  }
  return 0;
}

namespace {

// Visits every contour of every group in order; f(first, last) adds the contour's sections
// and returns how many; their counts per contour and per group are stored.
template <class F>
void count_contour_sections(const StemOutline& o, std::vector<std::int32_t>& per_contour,
                            std::vector<std::int32_t>& per_group, F&& f) {
  for (int g = 0; g < o.group_count; ++g) {
    const auto [c0, c1] = group_contours(o, g);
    int in_group = 0;
    for (int c = c0; c <= c1; ++c) {
      const auto [first, last] = contour_point_range(o.last_point.data(), c);
      const int n = f(first, last);
      put(per_contour, c, n);
      in_group += n;
    }
    put(per_group, g, in_group);
  }
}

}  // namespace

int build_curve_sections(const StemOutline& o, StemSectionRecord& s) {
  collect_excluded_points(o, s);
  int index = -1;
  count_contour_sections(o, s.curve_per_contour, s.curve_per_group, [&](int first, int last) {
    int in_contour = 0;
    auto open = [&](int start) {
      ++index, ++in_contour;
      put(s.curve_start, index, start);
      put(s.curve_end, index, start);
    };
    for (int j = first + 1; j <= last - 1; ++j) {
      if (!curve_point(o, j - 1) && curve_point(o, j)) open(j - 1);
      // A cut mark counts inside a curve run only: there the run's section is open.
      if (curve_point(o, j) && index >= 0 && has(o, j, stembit::kSectionCuts)) {
        s.curve_end[sz(index)] = j;
        open(j);
      }
      if (curve_point(o, j) && index >= 0 && (!curve_point(o, j + 1) || j + 1 == last))
        s.curve_end[sz(index)] = j + 1;
    }
    return in_contour;
  });
  s.curve_count = index + 1;
  return 0;
}

int build_straight_sections(const StemOutline& o, StemSectionRecord& s) {
  collect_excluded_points(o, s);
  std::vector<char> excluded(sz(o.point_count), 0);
  for (int k = 0; k < s.excluded_count; ++k) {
    const int p = s.excluded[sz(k)];
    if (p >= 0 && p < o.point_count) excluded[sz(p)] = 1;
  }
  int index = -1;
  count_contour_sections(o, s.straight_per_contour, s.straight_per_group, [&](int first, int last) {
    int in_contour = 0;
    auto free_point = [&](int flags_of, int index_of) {
      return !has(o, flags_of, pointbit::kCurve) && !excluded[sz(index_of)] && !has(o, flags_of, stembit::kStemEdges);
    };
    for (int i = first; i < last; ++i) {
      // The start point takes the flags of the closing point.
      if (!free_point(i == first ? last : i, i) || !free_point(i + 1, i + 1)) continue;
      ++index, ++in_contour;
      put(s.straight_start, index, i);
      put(s.straight_end, index, i + 1);
    }
    return in_contour;
  });
  s.straight_count = index + 1;
  return 0;
}

int biarc_between_points(const StemOutline& o, const TangentWork& w, int i, int j, double& jx, double& jy,
                         double& r1, double& c1x, double& c1y, double& c2x, double& c2y, double& r2) {
  return fit_segment_biarc(o, w, i, j, jx, jy, r1, c1x, c1y, c2x, c2y, r2) == 0 ? 0 : kStemNoResult;
}

int measure_curve_sections(const StemOutline& o, TangentWork& w, StemSectionRecord& s) {
  if (w.capacity < o.point_count && alloc_stem_arrays_(w, o.point_count) != 0) return kStemOutOfMemory;
  const auto& tx = w.arrays[kTangentX];
  const auto& ty = w.arrays[kTangentY];
  const auto& store = w.arrays[kTangentWork];
  for_each_contour_section(o, s.curve_per_contour, s.curve_count, [&](int k, int c) {
    const int a = s.curve_start[sz(k)], e = s.curve_end[sz(k)];
    measure_chord(o, a, e, k, c, s.curve_unusable, s.curve_used, s.curve_contour, s.curve_dx, s.curve_dy,
                  s.curve_slope);
    const auto [first, last] = contour_point_range(o.last_point.data(), c);
    fit_curve_segment(o, a, e, first, last, w);
    double t1x = tx[sz(e)], t1y = ty[sz(e)];
    if (has(o, e, pointbit::kCorner) && e >= 2) t1x = store[sz(e - 2)], t1y = store[sz(e - 1)];
    put(s.curve_t0x, k, tx[sz(a)]);
    put(s.curve_t0y, k, ty[sz(a)]);
    put(s.curve_t1x, k, t1x);
    put(s.curve_t1y, k, t1y);
    const double turn = angle_difference(std::atan2(ty[sz(a)], tx[sz(a)]), std::atan2(t1y, t1x));
    put(s.curve_turn, k, turn);
    double arc = 0;
    for (int p = a; p < e; ++p) {
      double jx, jy, r1, c1x, c1y, c2x, c2y, r2;
      const bool corner = has(o, p, pointbit::kCorner) || has(o, p + 1, pointbit::kCorner);
      if (!corner && biarc_between_points(o, w, p, p + 1, jx, jy, r1, c1x, c1y, c2x, c2y, r2) == 0) {
        auto arc_of = [](double r, double d) {
          if (r == 0) return 0.0;
          return std::fabs(r * std::acos(std::clamp(1 - d * d / (2 * r * r), -1.0, 1.0)));
        };
        arc += arc_of(r1, std::hypot(o.x[sz(p)] - jx, o.y[sz(p)] - jy)) +
               arc_of(r2, std::hypot(o.x[sz(p + 1)] - jx, o.y[sz(p + 1)] - jy));
      } else {
        double d, dx, dy;
        segment_direction_d(o.x[sz(p)], o.y[sz(p)], o.x[sz(p + 1)], o.y[sz(p + 1)], d, dx, dy);
        arc += d;
      }
    }
    if (arc != 0) {
      put(s.curve_curvature, k, std::fabs(turn / arc));
      put(s.curve_arc, k, arc);
    } else {
      s.curve_unusable[sz(k)] = 1;
    }
  });
  return 0;
}

int measure_straight_sections(const StemOutline& o, StemSectionRecord& s) {
  for_each_contour_section(o, s.straight_per_contour, s.straight_count, [&](int k, int c) {
    const double len = measure_chord(o, s.straight_start[sz(k)], s.straight_end[sz(k)], k, c, s.straight_unusable,
                                     s.straight_used, s.straight_contour, s.straight_dx, s.straight_dy,
                                     s.straight_slope);
    put(s.straight_length, k, std::fabs(len));
    if (std::fabs(len) < s.min_section_length) s.straight_unusable[sz(k)] = 1;
  });
  return 0;
}

int measure_section_pair(const StemOutline& o, const TangentWork& w, int a0, int a1, int b0, int b1, int& width,
                         int& crossings, StemFloatOutline* copy) {
  width = crossings = 0;
  StemFloatOutline local;
  if (int st = ensure_copy(o, w, copy, local); st != 0) return st;
  return measure_stem_between_sections(*copy, a0 + 1, a1 + 1, b0 + 1, b1 + 1, crossings, width);
}

namespace {

// The pair of A and B as it is appended: A's start, its partner, A's end, its partner.
int append_section_pair(const StemOutline& o, StemPairList& list, int a0, int a1, int b0, int b1, double w) {
  const double xy[8] = {o.x[sz(a0)], o.y[sz(a0)], o.x[sz(b0)], o.y[sz(b0)],
                        o.x[sz(a1)], o.y[sz(a1)], o.x[sz(b1)], o.y[sz(b1)]};
  return list.append(a0, a1, b0, b1, xy, w);
}

// Section k of a list as a pairing side: false when it is unusable or used, or shorter
// than the minimum section length (it is then marked unusable).
bool usable_section(const StemOutline& o, const std::vector<std::int32_t>& start, const std::vector<std::int32_t>& end,
                    std::vector<std::int32_t>& unusable, const std::vector<std::int32_t>& used,
                    const std::vector<double>& length, int k, double min_length, SectionSide& side) {
  if (unusable[sz(k)] || used[sz(k)]) return false;
  side = side_of(o, start[sz(k)], end[sz(k)], std::fabs(length[sz(k)]));
  if (side.length < min_length) {
    unusable[sz(k)] = 1;
    return false;
  }
  return true;
}

// Matches A's ends with B's and measures the pair: 0 with the width (keep), 1 drop, or
// the status that ends the pass.
int match_and_measure(const StemOutline& o, const TangentWork& w, const SectionSide& A, const SectionSide& B,
                      int as, int ae, int bs, int be, int& p0, int& p1, int& width, StemFloatOutline* copy) {
  const bool crossed = section_ends_crossed(A, B);
  p0 = crossed ? be : bs;
  p1 = crossed ? bs : be;
  int crossings = 0;
  const int st = measure_section_pair(o, w, as, ae, p0, p1, width, crossings, copy);
  if (st == kStemNoResult) return 1;
  if (st != 0) return st;
  return crossings > 0 ? 1 : 0;
}

}  // namespace

int pair_curve_sections(const StemOutline& o, TangentWork& w, StemSectionRecord& s) {
  s.curve_pairs.clear();
  StemFloatOutline copy;
  if (int st = fill_stem_float_outline(o, w, copy); st != 0) return st;
  copy.first_crossing_only = true;  // a crossing drops the pair
  int offset = 0;
  for (int g = 0; g < o.group_count; ++g) {
    const int count = sz(g) < s.curve_per_group.size() ? s.curve_per_group[sz(g)] : 0;
    for (int i = offset; i < offset + count; ++i) {
      SectionSide A;
      if (!usable_section(o, s.curve_start, s.curve_end, s.curve_unusable, s.curve_used, s.curve_arc, i,
                          s.min_section_length, A))
        continue;
      for (int j = i + 1; j < offset + count; ++j) {
        SectionSide B;
        if (!usable_section(o, s.curve_start, s.curve_end, s.curve_unusable, s.curve_used, s.curve_arc, j,
                            s.min_section_length, B))
          continue;
        if (!facing_sections_pass(A, B, {s.max_length_ratio, s.max_pair_angle, true, true}, s.near_limit,
                                  s.overlap_limit))
          continue;
        int p0, p1, width;
        const int st = match_and_measure(o, w, A, B, s.curve_start[sz(i)], s.curve_end[sz(i)], s.curve_start[sz(j)],
                                         s.curve_end[sz(j)], p0, p1, width, &copy);
        if (st == 1) continue;
        if (st != 0) return st;
        if (int ap = append_section_pair(o, s.curve_pairs, s.curve_start[sz(i)], s.curve_end[sz(i)], p0, p1, width);
            ap != 0)
          return ap;
      }
    }
    offset += count;
  }
  return 0;
}

int pair_curve_with_straight(const StemOutline& o, TangentWork& w, StemSectionRecord& s) {
  for (StemPairList* l : {&s.horizontal_pairs, &s.vertical_pairs, &s.slanted_pairs}) l->clear();
  StemFloatOutline copy;
  if (int st = fill_stem_float_outline(o, w, copy); st != 0) return st;
  copy.first_crossing_only = true;  // a crossing drops the pair
  int curve_offset = 0, straight_offset = 0;
  for (int g = 0; g < o.group_count; ++g) {
    const int curves = sz(g) < s.curve_per_group.size() ? s.curve_per_group[sz(g)] : 0;
    const int straights = sz(g) < s.straight_per_group.size() ? s.straight_per_group[sz(g)] : 0;
    for (int i = curve_offset; i < curve_offset + curves; ++i) {
      SectionSide A;
      if (!usable_section(o, s.curve_start, s.curve_end, s.curve_unusable, s.curve_used, s.curve_arc, i,
                          s.min_section_length, A))
        continue;
      for (int j = straight_offset; j < straight_offset + straights; ++j) {
        SectionSide B;
        if (!usable_section(o, s.straight_start, s.straight_end, s.straight_unusable, s.straight_used,
                            s.straight_length, j, s.min_section_length, B))
          continue;
        if (!facing_sections_pass(A, B, {s.max_length_ratio, s.max_pair_angle, false, false}, s.near_limit,
                                  s.overlap_limit))
          continue;
        int p0, p1, width;
        const int st = match_and_measure(o, w, A, B, s.curve_start[sz(i)], s.curve_end[sz(i)],
                                         s.straight_start[sz(j)], s.straight_end[sz(j)], p0, p1, width, &copy);
        if (st == 1) continue;
        if (st != 0) return st;
        const double t = s.straight_tolerance;
        StemPairList& list = std::fabs(o.x[sz(p1)] - o.x[sz(p0)]) <= t   ? s.vertical_pairs
                             : std::fabs(o.y[sz(p1)] - o.y[sz(p0)]) <= t ? s.horizontal_pairs
                                                                         : s.slanted_pairs;
        if (int ap = append_section_pair(o, list, s.curve_start[sz(i)], s.curve_end[sz(i)], p0, p1, width); ap != 0)
          return ap;
      }
    }
    curve_offset += curves;
    straight_offset += straights;
  }
  return 0;
}

int analyse_section_stems(StemOutline& o, TangentWork& w, StemSectionRecord& s) {
  if (int st = mark_curve_inflections(o, w); st != 0) return st;
  if (int st = build_curve_sections(o, s); st != 0) return st;
  if (int st = build_straight_sections(o, s); st != 0) return st;
  if (int st = measure_curve_sections(o, w, s); st != 0) return st;
  if (int st = measure_straight_sections(o, s); st != 0) return st;
  if (int st = pair_curve_sections(o, w, s); st != 0) return st;
  return pair_curve_with_straight(o, w, s);
}
