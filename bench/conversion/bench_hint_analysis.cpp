// The character analysis of the hinting engine: every glyph of DejaVu Sans's Latin set
// (the first 600 glyphs of the font) at body size 15000, and one traced glyph of 5,000
// points (a ring of two jagged contours as the tracer draws them), each taken through
// the analysis of a QI run at pixel size 15. Aims: under 1 ms a glyph on average, under
// 0.5 s for the traced glyph. With the curve runs: the curve measurement and final fit of
// a traced glyph of 10,000 points (aim under 0.5 s), and the whole analysis of the
// Latin set, curve measurement and final fit included (aim under 2 ms a glyph).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "analysis_steps.h"
#include "real_glyphs.h"

namespace {

// An analysis outline from QK points: contours begin at start points (kind 12); holes
// (by the sign of their area) get nesting level 1.
AnalysisOutline to_outline(const std::vector<short>& kinds, const std::vector<float>& x, const std::vector<float>& y,
                           double scale) {
  AnalysisOutline o;
  const int n = static_cast<int>(kinds.size());
  for (int i = 0; i < n; ++i) {
    const short k = kinds[static_cast<std::size_t>(i)];
    o.info.push_back(k == 12 ? 0x80 : k == 13 ? 0x100 : k == 14 ? 0x200 : 0x400);
    o.x.push_back(std::round(x[static_cast<std::size_t>(i)] * scale));
    o.y.push_back(std::round(y[static_cast<std::size_t>(i)] * scale));
    if (i + 1 == n || kinds[static_cast<std::size_t>(i + 1)] == 12) o.last_point.push_back(i);
  }
  o.point_count = o.point_capacity = n;
  o.link.assign(static_cast<std::size_t>(n), 0);
  o.counter_partner.assign(static_cast<std::size_t>(n), 0);
  o.contour_count = static_cast<int>(o.last_point.size());
  int first = 0;
  for (int last : o.last_point) {
    double area = 0;
    for (int p = first; p < last; ++p)
      area += o.x[static_cast<std::size_t>(p)] * o.y[static_cast<std::size_t>(p + 1)] -
              o.x[static_cast<std::size_t>(p + 1)] * o.y[static_cast<std::size_t>(p)];
    const bool hole = area > 0;
    o.nesting.push_back(hole ? 1 : 0);
    o.colour.push_back(0);
    o.contour_flags.push_back(static_cast<std::int16_t>((hole ? 1 : 2) | (area < 0 ? 4 : 8)));
    first = last + 1;
  }
  double lo = 0, hi = 0;
  segment_bounds(o.x.data(), n, lo, hi);
  o.metrics[4] = lo, o.metrics[5] = hi;
  return o;
}

AnalysisParameters qi_run_parameters() {
  AnalysisParameters a;
  a.ProgramFunct = 0xC210;
  a.AxeParLineTol = 10;
  a.MinStraightLineL = 100;
  a.PixelSizeX = a.PixelSizeY = 15;
  a.CosPeakAngle1 = std::cos(3.14159265358979323846 / 180.0);
  a.CosPeakAngle2 = std::cos(89.0 * 3.14159265358979323846 / 180.0);
  a.YBorder = 3300;
  const double values[4] = {0, 10935, 8203, -3120};
  const std::int16_t flags[4] = {2, 1, 1, 2};
  for (int g = 0; g < 4; ++g) {
    a.guides.emplace_back(values[g], 15 * round_half_away(values[g] / 15));
    a.guide_flags.push_back(flags[g]);
  }
  a.guide_count = a.guide_capacity = 4;
  for (auto& s : a.stem_averages) s = {1560, 1440};
  return a;
}

void run(std::vector<AnalysisOutline>& outlines, benchmark::State& st) {
  AnalysisParameters a = qi_run_parameters();
  std::array<StemList, 7> lists;
  std::array<StemTable, 7> tables;
  OutlineCounts counts;
  for (auto _ : st) {
    for (const AnalysisOutline& source : outlines) {
      AnalysisOutline o = source;
      a.XBorder = (o.metrics[5] - o.metrics[4]) / 2;
      benchmark::DoNotOptimize(analyse_character(o, lists, tables, a, counts));
    }
  }
  st.SetItemsProcessed(st.iterations() * static_cast<std::int64_t>(outlines.size()));
}

void BM_AnalyseDejaVuLatin(benchmark::State& st) {
  std::string error;
  const auto& glyphs = real_glyphs::dejavu_sans(&error);
  if (glyphs.empty()) {
    st.SkipWithError(error.c_str());
    return;
  }
  std::vector<AnalysisOutline> outlines;
  for (const auto& g : glyphs)
    if (g.index < 600 && g.n() > 1) outlines.push_back(to_outline(g.kinds, g.x, g.y, 15000.0 / 2048.0));
  run(outlines, st);
}
BENCHMARK(BM_AnalyseDejaVuLatin)->Unit(benchmark::kMillisecond);

void BM_AnalyseTracedGlyph5000(benchmark::State& st) {
  std::vector<short> kinds;
  std::vector<float> x, y;
  for (int ring = 0; ring < 2; ++ring) {
    const double r = ring == 0 ? 6000 : 4000;
    const int n = 2499;
    const std::size_t start = kinds.size();
    for (int i = 0; i < n; ++i) {
      const double t = (ring == 0 ? -1 : 1) * 2 * 3.14159265358979323846 * i / n;
      const double jag = (i % 2) * 20;
      kinds.push_back(i == 0 ? 12 : 13);
      x.push_back(static_cast<float>(7000 + (r + jag) * std::cos(t)));
      y.push_back(static_cast<float>(6000 + (r + jag) * std::sin(t)));
    }
    kinds.push_back(13);
    x.push_back(x[start]);
    y.push_back(y[start]);
  }
  std::vector<AnalysisOutline> outlines = {to_outline(kinds, x, y, 1.0)};
  run(outlines, st);
}
BENCHMARK(BM_AnalyseTracedGlyph5000)->Unit(benchmark::kMillisecond);

void BM_WholeAnalysisDejaVuLatin(benchmark::State& st) {
  std::string error;
  const auto& glyphs = real_glyphs::dejavu_sans(&error);
  if (glyphs.empty()) {
    st.SkipWithError(error.c_str());
    return;
  }
  std::vector<AnalysisOutline> outlines;
  for (const auto& g : glyphs)
    if (g.index < 600 && g.n() > 1) outlines.push_back(to_outline(g.kinds, g.x, g.y, 15000.0 / 2048.0));
  AnalysisParameters a = qi_run_parameters();
  std::array<StemList, 7> lists;
  std::array<StemTable, 7> tables;
  OutlineCounts counts;
  OutlineWorkArrays w;
  new_point_buffers(w, 64);
  for (auto _ : st) {
    for (const AnalysisOutline& source : outlines) {
      AnalysisOutline o = source;
      resolve_tangent_points(o);
      grow_double_array(w, o.point_count);
      measure_curve_segments(o, w, a, 25.0);
      a.XBorder = (o.metrics[5] - o.metrics[4]) / 2;
      benchmark::DoNotOptimize(analyse_character(o, lists, tables, a, counts));
      benchmark::DoNotOptimize(fit_character_segments(o, w, a, 25.0));
    }
  }
  st.SetItemsProcessed(st.iterations() * static_cast<std::int64_t>(outlines.size()));
}
BENCHMARK(BM_WholeAnalysisDejaVuLatin)->Unit(benchmark::kMillisecond);

void BM_CurveMeasureTracedGlyph10000(benchmark::State& st) {
  // Two rings of 5,000 points as the tracer draws a scanned bowl: runs of 24 curve points
  // with the small waves of the scan, between corner points.
  std::vector<short> kinds;
  std::vector<float> x, y;
  for (int ring = 0; ring < 2; ++ring) {
    const double r = ring == 0 ? 6000 : 4000;
    const int n = 4999;
    const std::size_t start = kinds.size();
    for (int i = 0; i < n; ++i) {
      const double t = (ring == 0 ? -1 : 1) * 2 * 3.14159265358979323846 * i / n;
      const double wave = 6 * std::sin(i * 0.7);
      kinds.push_back(i == 0 ? 12 : i % 25 == 0 ? 13 : 14);
      x.push_back(static_cast<float>(7000 + (r + wave) * std::cos(t)));
      y.push_back(static_cast<float>(6000 + (r + wave) * std::sin(t)));
    }
    kinds.push_back(13);
    x.push_back(x[start]);
    y.push_back(y[start]);
  }
  const AnalysisOutline source = to_outline(kinds, x, y, 1.0);
  AnalysisParameters a = qi_run_parameters();
  OutlineWorkArrays w;
  new_point_buffers(w, source.point_count);
  for (auto _ : st) {
    AnalysisOutline o = source;
    benchmark::DoNotOptimize(measure_curve_segments(o, w, a, 25.0));
    benchmark::DoNotOptimize(fit_character_segments(o, w, a, 25.0));
  }
}
BENCHMARK(BM_CurveMeasureTracedGlyph10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
