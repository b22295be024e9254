// Tracing speed: the scan-line stage on a 600-dpi A4 page of 70 DejaVu Serif glyphs at
// 72 pt (aim: under 30 ms), and a whole SC font of those glyphs traced into a QK font as
// corner polygons (aim: under 100 ms); the element stage (lines, corners and tangent
// points, curves as chords) over the 70 glyphs with the editor's estimated tolerances
// (aim: under 60 ms in all), and the whole font traced with it. With the curve routines:
// the whole page traced as one SC character with the QK editor's parameters beside
// potrace on the same bitmap (aim: not slower than potrace), and one 600-dpi glyph
// (aim: under 5 ms).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "glyph_page.h"
#include "scan_block.h"
#include "sc_scans.h"
#include "tracer.h"

namespace {
const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf";
const std::string kText =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789&@%?!$#()";

std::vector<sc_scans::Glyph> glyphs() {
  static const auto g = sc_scans::render(kFont, 600, kText.substr(0, 70), 2);
  return g;
}

sc_scans::Bitmap page() { return glyph_page::page_of(glyphs()); }

using glyph_page::Quiet;

void BM_ScanLinesOfAPage(benchmark::State& state) {
  const sc_scans::Bitmap p = page();
  Quiet quiet;
  for (auto _ : state) {
    state.PauseTiming();
    ScanBlock s(p);
    tracer_load_scan(s.block);
    state.ResumeTiming();
    benchmark::DoNotOptimize(sctove(2));
    state.PauseTiming();
    clrVfMem();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ScanLinesOfAPage)->Unit(benchmark::kMillisecond);

void BM_FontAsCornerPolygons(benchmark::State& state) {
  char tmpl[] = "/tmp/korrin-bench-trace-XXXXXX";
  const std::string dir = ::mkdtemp(tmpl) ? tmpl : "/tmp";
  sc_scans::FontWords w;
  w.dpi = 600;
  sc_scans::write_sc_font(dir + "/serif.sc", glyphs(), w);
  sc_scans::Buffers b;
  TraceParams p;
  p.dust_limit = 2;
  p.tolerance_mode = 2;
  Quiet quiet;
  for (auto _ : state) {
    std::filesystem::remove(dir + "/serif.qk");
    benchmark::DoNotOptimize(sc_scans::convert(b, dir + "/serif.sc", dir + "/serif.qk", p));
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_FontAsCornerPolygons)->Unit(benchmark::kMillisecond);

TraceParams editor_params() {
  TraceParams p;
  p.dust_limit = 5;
  p.one_to_one_limit = 10;
  p.tolerance_mode = 0;
  return p;
}

// Only the element stage is timed: the scan-line stage of each glyph runs with the
// clock stopped.
void BM_ElementStageOfAFont(benchmark::State& state) {
  const TraceParams p = editor_params();
  Quiet quiet;
  long points = 0;
  for (auto _ : state) {
    for (const auto& g : glyphs()) {
      state.PauseTiming();
      // The scan-line stage works on the run words in place: a fresh block each time.
      ScanBlock s(g.bitmap);
      s.block.metrics[0] = static_cast<float>(g.advance);
      s.block.metrics[5] = static_cast<float>(g.bitmap.w);
      s.block.metrics[6] = 1;
      s.block.metrics[7] = static_cast<float>(g.bitmap.h);
      tracer_load_scan(s.block);
      sctove(p.dust_limit);
      state.ResumeTiming();
      benchmark::DoNotOptimize(vetoqk(&p, 10, 10));
      state.PauseTiming();
      points += working_qkchar().point_count;
      clrmemQK(&working_qkchar());
      clrVfMem();
      state.ResumeTiming();
    }
  }
  state.counters["points"] = benchmark::Counter(static_cast<double>(points), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ElementStageOfAFont)->Unit(benchmark::kMillisecond);

void BM_FontWithTheElementStage(benchmark::State& state) {
  char tmpl[] = "/tmp/korrin-bench-trace-XXXXXX";
  const std::string dir = ::mkdtemp(tmpl) ? tmpl : "/tmp";
  sc_scans::FontWords w;
  w.dpi = 600;
  sc_scans::write_sc_font(dir + "/serif.sc", glyphs(), w);
  sc_scans::Buffers b;
  const TraceParams p = editor_params();
  Quiet quiet;
  for (auto _ : state) {
    std::filesystem::remove(dir + "/serif.qk");
    benchmark::DoNotOptimize(sc_scans::convert(b, dir + "/serif.sc", dir + "/serif.qk", p));
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_FontWithTheElementStage)->Unit(benchmark::kMillisecond);
// The page as one SC character, traced into a QK font with curves (mode 0).
void BM_PageTracedWithCurves(benchmark::State& state) {
  char tmpl[] = "/tmp/korrin-bench-trace-XXXXXX";
  const std::string dir = ::mkdtemp(tmpl) ? tmpl : "/tmp";
  sc_scans::Glyph g;
  g.number = 65;
  g.bitmap = page();
  g.advance = g.bitmap.w;
  sc_scans::FontWords w;
  w.dpi = 600;
  sc_scans::write_sc_font(dir + "/page.sc", {g}, w);
  sc_scans::Buffers b;
  const TraceParams p = editor_params();
  Quiet quiet;
  int status = 0;
  for (auto _ : state) {
    std::filesystem::remove(dir + "/page.qk");
    status = sc_scans::convert(b, dir + "/page.sc", dir + "/page.qk", p);
    benchmark::DoNotOptimize(status);
  }
  if (status != 0) state.SkipWithError("tracing failed");
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PageTracedWithCurves)->Unit(benchmark::kMillisecond);

// potrace on the same page (-z black -t 2).
void BM_PotraceOfThePage(benchmark::State& state) {
  const glyph_page::Potrace potrace(page());
  for (auto _ : state)
    if (!potrace.Trace()) state.SkipWithError("potrace failed");
}
BENCHMARK(BM_PotraceOfThePage)->Unit(benchmark::kMillisecond);

// One 600-dpi glyph through the per-character hub (scan lines, elements, curves).
void BM_OneGlyphWithCurves(benchmark::State& state) {
  const auto all = glyphs();
  const sc_scans::Glyph& g = all[14];  // 'O'
  const TraceParams p = editor_params();
  Quiet quiet;
  for (auto _ : state) {
    state.PauseTiming();
    ScanBlock s(g.bitmap);
    s.block.metrics[0] = static_cast<float>(g.advance);
    s.block.metrics[5] = static_cast<float>(g.bitmap.w);
    s.block.metrics[6] = 1;
    s.block.metrics[7] = static_cast<float>(g.bitmap.h);
    QKIntChar qk;
    state.ResumeTiming();
    benchmark::DoNotOptimize(sctoqk(&p, &s.block, 10, 10, &qk));
    state.PauseTiming();
    clrmemQK(&qk);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OneGlyphWithCurves)->Unit(benchmark::kMillisecond);
}  // namespace
