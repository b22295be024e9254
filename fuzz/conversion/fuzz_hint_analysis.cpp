// Character outlines from outside through the curve measurement, the hint analysis, the
// final curve fit and the hint collection.
// The first byte chooses the run switches; then every five bytes are a point: a kind
// byte (bit 7 starts a new contour, bit 6 makes it a hole, the low two bits the kind:
// corner, curve, tangent, corner) and x and y as 16-bit values.
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>

#include "analysis_steps.h"

namespace {

AnalysisParameters parameters(std::uint8_t mode) {
  static const std::uint16_t switches[4] = {0xC210, 0x4211, 0x8000, 0xC310};
  AnalysisParameters a;
  a.ProgramFunct = switches[mode & 3];
  a.AxeParLineTol = 10;
  a.MinStraightLineL = 100;
  a.PixelSizeX = a.PixelSizeY = (mode & 4) ? 1 : 15;
  a.CosPeakAngle1 = std::cos(3.14159265358979323846 / 180.0);
  a.CosPeakAngle2 = std::cos(89.0 * 3.14159265358979323846 / 180.0);
  a.Serifheight = (mode & 8) ? 0 : 1700;
  a.MaxDistToGuideli = a.Serifheight / 5;
  a.YBorder = 3300;
  const double values[5] = {0, 10935, 8203, -3120, 400};
  const std::int16_t flags[5] = {2, 1, 1, 2, 2};
  for (int g = 0; g < 5; ++g) {
    a.guides.emplace_back(values[g], a.PixelSizeY * round_half_away(values[g] / a.PixelSizeY));
    a.guide_flags.push_back(flags[g]);
  }
  a.guide_count = a.guide_capacity = 5;
  for (auto& s : a.stem_averages) s = {1560, 1440};
  return a;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  if (size < 1 || size > 64 * 1024) return 0;
  AnalysisParameters a = parameters(data[0]);
  AnalysisOutline o;
  std::vector<bool> holes;
  for (size_t p = 1; p + 5 <= size; p += 5) {
    const std::uint8_t k = data[p];
    const double x = static_cast<std::int16_t>(data[p + 1] | (data[p + 2] << 8));
    const double y = static_cast<std::int16_t>(data[p + 3] | (data[p + 4] << 8));
    const bool start = (k & 0x80) || o.x.empty();
    if (start && !o.x.empty()) o.last_point.push_back(static_cast<std::int32_t>(o.x.size()) - 1);
    if (start) holes.push_back((k & 0x40) != 0);
    static const std::int32_t kinds[4] = {0x100, 0x200, 0x400, 0x100};
    o.info.push_back(start ? 0x80 : kinds[k & 3]);
    o.x.push_back(x);
    o.y.push_back(y);
  }
  if (o.x.empty()) return 0;
  o.last_point.push_back(static_cast<std::int32_t>(o.x.size()) - 1);
  o.point_count = o.point_capacity = o.header_points = static_cast<int>(o.x.size());
  o.link.assign(o.x.size(), 0);
  o.counter_partner.assign(o.x.size(), 0);
  o.contour_count = static_cast<int>(o.last_point.size());
  for (int c = 0; c < o.contour_count; ++c) {
    const bool hole = holes[static_cast<std::size_t>(c)];
    o.nesting.push_back(hole ? 1 : 0);
    o.colour.push_back(0);
    o.contour_flags.push_back(static_cast<std::int16_t>((hole ? 1 : 2) | ((data[0] & 16) ? 8 : 4)));
  }
  double lo = 0, hi = 0;
  segment_bounds(o.x.data(), o.point_count, lo, hi);
  o.metrics[4] = lo, o.metrics[5] = hi;
  a.XBorder = (hi - lo) / 2;
  std::array<StemList, 7> lists;
  std::array<StemTable, 7> tables;
  OutlineCounts counts;
  OutlineWorkArrays w;
  resolve_tangent_points(o);
  if (new_point_buffers(w, o.point_count) != 0 || measure_curve_segments(o, w, a, 25.0) != 0) return 0;
  if (data[0] & 32) a.ProgramFunct |= 0x8;  // the regularising pass of the measuring runs
  if (analyse_character(o, lists, tables, a, counts) != 0) return 0;
  if (fit_character_segments(o, w, a, 25.0) != 0) return 0;
  std::unique_ptr<HintTable> hints(new_hint_table());
  PairList stems, zones;
  collect_extra_hints(o, stems, zones, *hints, a, tables[kSlotYsm], tables[kSlotXsm], tables[kSlotYbm],
                      tables[kSlotXbm]);
  collect_outline_hints(o, *hints, stems, zones, a, tables[kSlotYcm], tables[kSlotXcm], tables[kSlotSlm]);
  return 0;
}
