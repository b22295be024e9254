// Allocation, release and set-up of the stem module's work records.
#include "stem_records.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

std::size_t sz(int n) { return static_cast<std::size_t>(n); }

// Sizes every array to n zero entries; false when memory runs out.
template <class... V>
bool zero_fill(int n, V&... arrays) {
  try {
    (arrays.assign(sz(n), {}), ...);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

template <class... V>
void release(V&... arrays) {
  (V().swap(arrays), ...);
}

}  // namespace

StemThresholds tolvane_stem_thresholds() { return StemThresholds{}; }

StemThresholds ostrel_stem_thresholds() {
  StemThresholds t;
  t.min_section_length = 1000.0;
  t.max_length_ratio = 4.0;
  t.third = 1.666;
  t.fourth = 0.5;
  t.max_pair_angle = 1.0;
  t.min_segment_length = 1000.0;
  t.max_segment_angle = 0.5;
  return t;
}

int StemPairList::reserve(int n) {
  try {
    a_start.resize(sz(n));
    a_end.resize(sz(n));
    b_of_start.resize(sz(n));
    b_of_end.resize(sz(n));
    coords.resize(sz(n) * 8);
    width.resize(sz(n));
  } catch (const std::bad_alloc&) {
    return kStemOutOfMemory;
  }
  return 0;
}

int StemPairList::append(int a0, int a1, int b0, int b1, const double (&xy)[8], double w) {
  const std::size_t k = sz(count);
  if (k >= a_start.size() && reserve(static_cast<int>(std::max<std::size_t>(16, 2 * k))) != 0)
    return kStemOutOfMemory;
  a_start[k] = a0;
  a_end[k] = a1;
  b_of_start[k] = b0;
  b_of_end[k] = b1;
  std::copy(std::begin(xy), std::end(xy), coords.begin() + static_cast<std::ptrdiff_t>(8 * k));
  width[k] = w;
  ++count;
  return 0;
}

int alloc_stem_outline_(StemOutline& o, int n) {
  if (n < 0) return 1;
  if (!zero_fill(n, o.group_last, o.last_point, o.contour_flags, o.nesting, o.colour, o.info, o.link, o.x, o.y,
                 o.counter_partner))
    return 1;
  o.point_capacity = n;
  return 0;
}

void free_stem_outline_(StemOutline& o) { o = StemOutline{}; }

int alloc_stem_section_record_(StemSectionRecord& s, int n) {
  if (n < 0) return 1;
  if (!zero_fill(n, s.curve_start, s.curve_end, s.curve_per_contour, s.curve_per_group, s.curve_contour,
                 s.curve_unusable, s.curve_used, s.curve_dx, s.curve_dy, s.curve_slope, s.curve_t0x, s.curve_t0y,
                 s.curve_t1x, s.curve_t1y, s.curve_arc, s.curve_turn, s.curve_curvature) ||
      !zero_fill(n, s.straight_start, s.straight_end, s.straight_per_contour, s.straight_per_group,
                 s.straight_contour, s.straight_unusable, s.straight_used, s.straight_dx, s.straight_dy,
                 s.straight_slope, s.straight_length, s.excluded))
    return 1;
  for (StemPairList* l : {&s.curve_pairs, &s.horizontal_pairs, &s.vertical_pairs, &s.slanted_pairs})
    if (l->reserve(n) != 0) return 1;
  s.capacity = n;
  return 0;
}

void free_stem_section_record_(StemSectionRecord& s) { s = StemSectionRecord{}; }

int alloc_stem_pair_work_(StemPairWork& p, int n) {
  if (n < 0) return 1;
  if (!zero_fill(n, p.segment_start, p.segment_end, p.segment_contour, p.segment_role, p.group_segments) ||
      p.pairs.reserve(n) != 0)
    return 1;
  p.capacity = n;
  return 0;
}

void free_stem_pair_work_(StemPairWork& p) { p = StemPairWork{}; }

int alloc_stem_result_(StemResult& r, int n) {
  if (n < 0) return 1;
  if (!zero_fill(4 * n, r.points, r.point_kinds) || !zero_fill(8 * n, r.coords) || !zero_fill(n, r.width, r.kind))
    return 1;
  r.capacity = n;
  return 0;
}

void free_stem_result_(StemResult& r) { r = StemResult{}; }

int alloc_stem_edge_work_(StemEdgeWork& e, int n) {
  if (n < 0) return 1;
  for (StemEdgeAxis* a : {&e.horizontal, &e.vertical}) {
    for (auto& v : a->ints)
      if (!zero_fill(n, v)) return 1;
    for (auto& v : a->doubles)
      if (!zero_fill(n, v)) return 1;
  }
  e.capacity = n;
  return 0;
}

void free_stem_edge_work_(StemEdgeWork& e) { e = StemEdgeWork{}; }

int alloc_stem_arrays_(TangentWork& w, int n) {
  if (n < 0) return kStemOutOfMemory;
  try {
    return new_point_buffers(w, n);
  } catch (const std::bad_alloc&) {
    return kStemOutOfMemory;
  }
}

int stem_contour_sign(const StemOutline& o, int c) {
  return (o.contour_flags[sz(c)] & stemcontour::kEvenLevel) ? 1 : -1;
}

int init_stem_work_records_(StemOutline& o, StemSectionRecord& s, StemPairWork& p, StemEdgeWork& e, StemResult& r,
                            StemParameters& a, int n, const std::int16_t* kinds, const float* x, const float* y,
                            const std::int16_t* levels, const std::int16_t* zero_column, const StemThresholds& t) {
  if (n < 0 || (n > 0 && kinds[0] % 100 != 12)) return 1;
  if (static_cast<int>(o.x.size()) < n && alloc_stem_outline_(o, n) != 0) return 1;
  double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
  int k = -1;
  for (int i = 0; i < n; ++i) {
    const double xi = x[i], yi = y[i];
    if (i == 0) {
      xmin = xmax = xi;
      ymin = ymax = yi;
    } else {
      xmin = std::min(xmin, xi);
      xmax = std::max(xmax, xi);
      ymin = std::min(ymin, yi);
      ymax = std::max(ymax, yi);
    }
    o.x[sz(i)] = xi;
    o.y[sz(i)] = yi;
    o.link[sz(i)] = 0;
    o.counter_partner[sz(i)] = 0;
    std::int32_t flag = 0;
    switch (kinds[i] % 100) {
      case 12: flag = static_cast<std::int32_t>(pointbit::kStart); break;
      case 13: flag = static_cast<std::int32_t>(pointbit::kCorner); break;
      case 14: flag = static_cast<std::int32_t>(pointbit::kCurve); break;
      case 15: flag = static_cast<std::int32_t>(pointbit::kTangent); break;
      default: break;
    }
    o.info[sz(i)] = flag;
    if (kinds[i] % 100 == 12) {
      if (k >= 0) o.last_point[sz(k)] = i - 1;
      ++k;
      const std::int16_t level = levels[k];
      o.nesting[sz(k)] = level;
      o.colour[sz(k)] = zero_column[k];
      const bool even = level % 2 == 0;
      o.contour_flags[sz(k)] =
          static_cast<std::int16_t>((even ? stemcontour::kEvenLevel : stemcontour::kOddLevel) | stemcontour::kAlways);
    }
  }
  if (k >= 0) o.last_point[sz(k)] = n - 1;
  o.contour_count = k + 1;
  o.point_count = o.header_points = o.point_capacity = n;
  o.group_count = 0;
  if (!o.group_last.empty()) o.group_last[0] = 0;
  o.number = 1;
  o.changed_date = 1;
  o.coord_scale = 1;
  const double m[8] = {xmax, 0.0, xmax - xmin, 0.0, xmin, xmax, ymin, ymax};
  std::copy(std::begin(m), std::end(m), o.metrics);

  a = StemParameters{};
  a.ProgramFunct = runbit::kFlat | runbit::kStandardList;
  a.StemWindow = 4;
  a.AxeParLineTol = 0.0;
  a.StrLineOverlap = 10.0;
  a.GuideLineArea = 20.0;
  a.XBorder = (xmax - xmin) / 2;
  a.YBorder = (ymax - ymin) / 2;
  a.MinStraightLineL = 150.0;
  a.Serifheight = 1700.0;
  a.MaxDistToGuideli = 340.0;
  a.CircleTolerance = 100.0;
  a.PixelSizeX = 1.0;
  a.PixelSizeY = 1.0;
  a.BodySize = 15000.0;
  const double degree = std::acos(-1.0) / 180.0;
  a.CosPeakAngle1 = std::cos(1 * degree);
  a.CosPeakAngle2 = std::cos(89 * degree);
  a.guide_count = a.guide_capacity = 0;
  a.TargetEmX = a.TargetEmY = 15000;

  s.curve_count = s.straight_count = s.excluded_count = 0;
  for (StemPairList* l : {&s.curve_pairs, &s.horizontal_pairs, &s.vertical_pairs, &s.slanted_pairs}) l->clear();
  s.min_section_length = t.min_section_length;
  s.max_length_ratio = t.max_length_ratio;
  s.third = t.third;
  s.fourth = t.fourth;
  s.max_pair_angle = t.max_pair_angle;
  s.straight_tolerance = a.AxeParLineTol;
  s.near_limit = s.overlap_limit = 0.0;

  p.pairs.clear();
  p.segment_count = 0;
  p.near_limit = 0.0;
  p.min_segment_length = t.min_segment_length;
  p.overlap_limit = 0.0;
  p.max_pair_angle = t.max_segment_angle;

  e.horizontal_count = e.vertical_count = 0;
  r.list_counts.fill(0);
  r.stem_count = 0;
  return 0;
}
