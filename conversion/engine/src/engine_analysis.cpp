// The analysis frame: run parameters, guide lines, the outline of one character and the
// drivers around the analysis steps (the curve drivers are with the curve runs).
#include "engine_analysis.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "analysis_steps.h"
#include "engine_records.h"

namespace {

std::uint16_t g_analysis_switches = 0x20;

template <class T>
bool resize_to(std::vector<T>& v, std::size_t n) {
  try {
    v.resize(n);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

double snap(double v, double p) { return p > 0 ? p * round_half_away(v / p) : v; }

}  // namespace

double round_half_away(double v) { return v >= 0 ? std::floor(v + 0.5) : -std::floor(-v + 0.5); }

std::uint16_t compute_run_switches(int f, int psa, int fli, int cgr) {
  std::uint16_t s = 0;
  switch (f) {
    case 11: s = 0x0005; break;
    case 12: s = 0x0009; break;
    case 13: s = 0x4001; break;
    case 14: s = 0x4009; break;
    case 21: s = 0x0020; break;
    case 24: s = 0x8000; break;
    case 25: case 26: s = 0xC000; break;
    default: s = 0; break;
  }
  if (psa == 3) s |= 0x100;
  if (fli == 10 || fli == 11) s |= 0x10;
  if (fli == 1 || fli == 11) s |= 0x200;
  if (cgr == 1) s |= 0x400;
  return s;
}

std::uint16_t compute_analysis_switches(int fsk) {
  switch (fsk) {
    case 1: return 0x3E;
    case 2: return 0x60;
    case 3: return 0xA0;
    default: return 0x20;
  }
}

std::uint16_t& analysis_switches() { return g_analysis_switches; }

int init_analysis_parameters(AnalysisParameters& a, const EngineParameterView& v) {
  const EngineParameters& p = *v.params;
  a.ProgramFunct = compute_run_switches(p.run_function, p.psa, p.fli, p.contour_grouping);
  a.StemWindow = p.sgr[0];
  a.AxeParLineTol = static_cast<double>(p.axis_line_tolerance);
  a.StrLineOverlap = 10;
  a.CosPeakAngle1 = std::cos(1.0 * 3.14159265358979323846 / 180.0);
  a.CosPeakAngle2 = std::cos(89.0 * 3.14159265358979323846 / 180.0);
  a.CircleTolerance = p.uto == 1.0f ? 0 : 100;
  a.MinStraightLineL = p.min_straight_line;
  a.Serifheight = p.serif_height;
  a.MaxDistToGuideli = a.Serifheight / 5;
  a.TargetEmX = p.target_em_x;
  a.TargetEmY = p.target_em_y > 0 ? p.target_em_y : p.target_em_x;
  a.BodySize = v.body_size;
  a.YBorder = 0.22 * a.BodySize;
  if (p.run_function == 26) a.TargetEmX = a.TargetEmY = static_cast<std::int32_t>(a.BodySize);
  a.PixelSizeX = a.TargetEmX != 0 ? a.BodySize / a.TargetEmX : 1;
  a.PixelSizeY = a.TargetEmY != 0 ? a.BodySize / a.TargetEmY : 1;
  a.GuideLineArea = 300;
  return 0;
}

int init_character_workspace(AnalysisParameters& a, const EngineParameterView& v) {
  const EngineParameters& p = *v.params;
  const int tsl = p.upper_serif_lines.count, bsl = p.lower_serif_lines.count;
  a.guide_capacity = tsl + bsl + 4;
  if (!resize_to(a.guides, static_cast<std::size_t>(a.guide_capacity)) ||
      !resize_to(a.guide_flags, static_cast<std::size_t>(a.guide_capacity)))
    return 1004;
  std::fill(a.guide_flags.begin(), a.guide_flags.end(), 0);
  a.vertical_guide_count = 0;
  const std::int16_t* h = v.source_header;
  const double cap = h ? h[59] : 0, xh = h ? h[61] : 0;
  double desc = h ? h[62] : 0;
  if (desc > 0) desc = -desc;
  const double values[4] = {0, cap, xh, desc};
  const std::int16_t flags[4] = {2, 1, 1, 2};
  for (int g = 0; g < 4; ++g) {
    a.guides[static_cast<std::size_t>(g)] = {values[g], snap(values[g], a.PixelSizeY)};
    a.guide_flags[static_cast<std::size_t>(g)] = (p.fhl != 0 && g != 0) ? 0 : flags[g];
  }
  a.guide_count = 4;
  auto add_lines = [&](const SerifLineList& list, std::int16_t flag) {
    const int before = a.guide_count;
    for (int k = 0; k < list.count; ++k) {
      const double value = list.values[static_cast<std::size_t>(k)] / 100.0;
      const double r = snap(value, a.PixelSizeY);
      bool found = false;
      for (int g = 0; g < before; ++g)
        if (a.guides[static_cast<std::size_t>(g)].second == r) {
          a.guide_flags[static_cast<std::size_t>(g)] = flag;
          found = true;
          break;
        }
      if (!found) {
        a.guides[static_cast<std::size_t>(a.guide_count)] = {value, r};
        a.guide_flags[static_cast<std::size_t>(a.guide_count)] = flag;
        ++a.guide_count;
      }
    }
  };
  add_lines(p.lower_serif_lines, 2);
  add_lines(p.upper_serif_lines, 1);
  return 0;
}

void clear_analysis_buffers(AnalysisParameters& a) {
  a.guide_count = 0;
  a.guide_capacity = 0;
  a.vertical_guide_count = 0;
  a.guides.clear();
  a.guide_flags.clear();
}

void free_analysis_buffers(AnalysisParameters& a) {
  clear_analysis_buffers(a);
  a.guides.shrink_to_fit();
  a.guide_flags.shrink_to_fit();
}

int fill_zone_list(PairList& zones, const AnalysisParameters& a) {
  auto r = [&](int g) { return static_cast<std::int16_t>(round_half_away(a.guides[static_cast<std::size_t>(g)].second)); };
  const int need = std::max(a.guide_count, 4);
  if (zones.capacity < need) {
    zones.capacity = need;
    zones.first.resize(static_cast<std::size_t>(need));
    zones.second.resize(static_cast<std::size_t>(need));
  }
  const int order[4] = {1, 2, 0, 3};
  for (int k = 0; k < 4; ++k) {
    zones.first[static_cast<std::size_t>(k)] = a.guide_count > order[k] ? r(order[k]) : 0;
    zones.second[static_cast<std::size_t>(k)] = 0;
  }
  zones.count = 4;
  for (int g = 4; g < a.guide_count; ++g) {
    const std::int16_t v = r(g);
    bool present = false;
    for (int k = 4; k < zones.count; ++k)
      if (zones.first[static_cast<std::size_t>(k)] == v && zones.second[static_cast<std::size_t>(k)] == 0) present = true;
    if (present) continue;
    if (zones.count >= zones.capacity) {
      zones.capacity = zones.count + 10;
      zones.first.resize(static_cast<std::size_t>(zones.capacity));
      zones.second.resize(static_cast<std::size_t>(zones.capacity));
    }
    zones.first[static_cast<std::size_t>(zones.count)] = v;
    zones.second[static_cast<std::size_t>(zones.count)] = 0;
    ++zones.count;
  }
  return 0;
}

void QKCharacterBuffers::Fit(int points) {
  point_capacity = points;
  area_capacity = 2 + 6 * std::max(points, 1);
  area.assign(static_cast<std::size_t>(area_capacity), 0);
  kinds.assign(static_cast<std::size_t>(points), 0);
  x.assign(static_cast<std::size_t>(points), 0.0f);
  y.assign(static_cast<std::size_t>(points), 0.0f);
  header.assign(17, 0.0f);
}

int build_character_outline(AnalysisOutline& o, const QKCharacterBuffers& c) {
  free_character_outline(o);
  const long length = 2048L * c.area[0] + c.area[1];
  if (length < 2 || length > c.area_capacity) return 1012;
  const int contours = static_cast<int>((length - 2) / 6);
  const float* h = c.header.data();
  const int b = static_cast<int>(h[2]);
  if (b < 0 || b + 13 > 16) return 1012;
  const double hp = h[b + 4];
  if (!std::isfinite(hp) || hp < 0 || hp > c.point_capacity) return 1012;
  const int n = static_cast<int>(hp);
  if (!resize_to(o.last_point, static_cast<std::size_t>(contours)) ||
      !resize_to(o.contour_flags, static_cast<std::size_t>(contours)) ||
      !resize_to(o.nesting, static_cast<std::size_t>(contours)) ||
      !resize_to(o.colour, static_cast<std::size_t>(contours)) ||
      !resize_to(o.group_last, static_cast<std::size_t>(contours)) || !resize_to(o.info, static_cast<std::size_t>(n)) ||
      !resize_to(o.link, static_cast<std::size_t>(n)) || !resize_to(o.x, static_cast<std::size_t>(n)) ||
      !resize_to(o.y, static_cast<std::size_t>(n)) || !resize_to(o.counter_partner, static_cast<std::size_t>(n)))
    return 1004;
  long sum = 0;
  const bool nonzero_holes = (analysis_switches() & 0x40) != 0;
  for (int i = 0; i < contours; ++i) {
    const std::int16_t* w = c.area.data() + 2 + 6 * i;
    sum += static_cast<std::uint16_t>(w[5]);
    const std::size_t k = static_cast<std::size_t>(i);
    o.last_point[k] = static_cast<std::int32_t>(sum - 1);
    o.nesting[k] = w[3];
    o.colour[k] = w[4];
    const int level = w[3];
    const bool hole = nonzero_holes ? level != 0 : (level >= 0 && (level % 2) == 1);
    std::int16_t f = hole ? kContourHole : kContourFilled;
    f = static_cast<std::int16_t>(f | (w[2] < 0 ? kContourNegative : w[2] > 0 ? kContourPositive : kContourNoSense));
    o.contour_flags[k] = f;
  }
  if (sum > n) return 1012;
  o.contour_count = contours;
  o.group_count = 0;
  o.number = static_cast<std::uint32_t>(static_cast<std::int64_t>(h[3]));
  o.changed_date = static_cast<std::int16_t>(h[b + 3]);
  o.header_points = static_cast<std::int32_t>(hp);
  for (int i = 0; i < 8; ++i) o.metrics[i] = h[b + 5 + i];
  o.coord_scale = static_cast<std::int16_t>(h[b + 13]);
  o.point_count = o.point_capacity = n;
  for (int i = 0; i < n; ++i) {
    const std::size_t k = static_cast<std::size_t>(i);
    o.x[k] = c.x[k];
    o.y[k] = c.y[k];
    switch (c.kinds[k]) {
      case 12: o.info[k] = kInfoStart; break;
      case 13: o.info[k] = kInfoCorner; break;
      case 14: o.info[k] = kInfoCurve; break;
      case 15: o.info[k] = kInfoTangent; break;
      default: return 1012;
    }
    o.link[k] = 0;
    o.counter_partner[k] = 0;
  }
  return 0;
}

void free_character_outline(AnalysisOutline& o) {
  o = AnalysisOutline{};
}

int new_point_buffers(OutlineWorkArrays& w, int capacity) {
  for (auto& a : w.arrays)
    if (!resize_to(a, static_cast<std::size_t>(capacity))) return 1004;
  for (auto& a : w.arrays) std::fill(a.begin(), a.end(), 0.0);
  w.capacity = capacity;
  return 0;
}

int grow_double_array(OutlineWorkArrays& w, int n) {
  if (w.capacity >= n) return 0;
  const int cap = n + w.capacity + 50;
  for (auto& a : w.arrays)
    if (!resize_to(a, static_cast<std::size_t>(cap))) return 1004;
  w.capacity = cap;
  return 0;
}

void clear_outline_arrays(OutlineWorkArrays& w) {
  for (auto& a : w.arrays) std::fill(a.begin(), a.end(), 0.0);
}

void free_outline_arrays(OutlineWorkArrays& w) {
  for (auto& a : w.arrays) std::vector<double>().swap(a);
  w.capacity = 0;
}

void resolve_tangent_points(AnalysisOutline& o) {
  int first = 0;
  for (int c = 0; c < o.contour_count; ++c) {
    const int last = o.last_point[static_cast<std::size_t>(c)];
    if (last - first + 1 > 3) {
      for (int j = first + 1; j <= last; ++j) {
        std::int32_t& info = o.info[static_cast<std::size_t>(j)];
        if (!(info & kInfoTangent)) continue;
        const int p = j - 1;  // j == first + 1 has the contour's start before it
        const int q = j == last ? first + 1 : j + 1;
        const bool pc = (o.info[static_cast<std::size_t>(j == first + 1 ? last : p)] & kInfoCurve) != 0;
        const bool qc = (o.info[static_cast<std::size_t>(q)] & kInfoCurve) != 0;
        if (pc && qc) info = (info & ~kInfoTangent) | kInfoCurve;
        else if (!pc && !qc) info = (info & ~kInfoTangent) | kInfoCorner;
      }
    }
    first = last + 1;
  }
}
