// The character's extent and side bearings after the analysis moved its points.
#include <cmath>

#include "analysis_steps.h"

namespace {

// The quotient v / p is rounded and multiplied back, so with p = 64 a value of 100 gives 1.5625,
// then 2, then 128. A zero or negative p returns v unchanged.
double snap(double v, double p) { return p > 0 ? p * round_half_away(v / p) : v; }
bool fitting(const AnalysisParameters& a) { return (a.ProgramFunct & runbit::kFitting) != 0; }

}  // namespace

void round_contour_starts(AnalysisOutline& o, const AnalysisParameters& a) {
  for (int c = 0; c < o.contour_count; ++c) {
    const int first = contour_first(o, c);
    // A contour whose points lie outside the point arrays is skipped.
    if (first < o.point_count || first + 1 >= static_cast<int>(o.info.size())) continue;
    if (!(point_info(o, first + 1) & pointbit::kStart)) continue;
    o.x[static_cast<std::size_t>(first)] = snap(o.x[static_cast<std::size_t>(first)], a.PixelSizeX);
    o.y[static_cast<std::size_t>(first)] = snap(o.y[static_cast<std::size_t>(first)], a.PixelSizeY);
  }
}

void rebuild_advance(AnalysisOutline& o, const AnalysisParameters& a) {
  double* m = o.metrics;  // advance, lsb, width, rsb, xmin, xmax, ymin, ymax
  if (fitting(a)) {
    m[1] = snap(m[1], a.PixelSizeX);
    m[3] = snap(m[3], a.PixelSizeX);
  }
  m[2] = m[5] - m[4];
  m[0] = m[3] + m[1] + m[2];
}

void keep_advance(AnalysisOutline& o, double old_xmin, double old_xmax) {
  double* m = o.metrics;
  const double w = m[5] - m[4];
  if (w != old_xmax - old_xmin) {
    m[1] -= old_xmin - m[4];
    m[3] -= m[5] - old_xmax;
    m[2] = w;
  }
  m[0] = m[3] + m[1] + m[2];
}

void update_character_metrics(AnalysisOutline& o, const AnalysisParameters& a) {
  double* m = o.metrics;
  // The old bounds are saved first because segment_bounds overwrites m[4] and m[5], and
  // keep_advance compares both states. An outline without points keeps its stored bounds.
  const double old_xmin = m[4], old_xmax = m[5];
  if (o.point_count > 0) {
    segment_bounds(o.x.data(), o.point_count, m[4], m[5]);
    segment_bounds(o.y.data(), o.point_count, m[6], m[7]);
  }
  if (fitting(a)) m[4] = snap(m[4], a.PixelSizeX);
  if (a.ProgramFunct & runbit::kKeepAdvance) keep_advance(o, old_xmin, old_xmax);
  else rebuild_advance(o, a);
}
