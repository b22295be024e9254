// Every QK check, correcting, over every glyph of DejaVu Sans: what a font-wide batch
// check costs. Goal: the whole font in under 0.5 seconds. Counters: time per glyph and
// the worst glyph's time. Beside it a size sweep of single contours.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "qk_checks.h"
#include "real_glyphs.h"

namespace {

int quiet(int, const char*) { return 0; }

void BM_AllChecksOverDejaVuSans(benchmark::State& state) {
  const auto& font = real_glyphs::dejavu_sans();
  if (font.empty()) {
    state.SkipWithError("no glyphs (python3-fonttools, fonts-dejavu-core?)");
    return;
  }
  float tol[6] = {0, 30, 3, 1, 10, 1};
  int flags[20];
  for (int& f : flags) f = 1;
  std::vector<float> mx(1000), my(1000);
  std::vector<int> mc(1000);
  double worst = 0;
  std::string worst_name;
  for (auto _ : state) {
    for (const auto& src : font) {
      state.PauseTiming();
      QKCharData g;
      real_glyphs::to_char_data(src, g);
      state.ResumeTiming();
      const auto t0 = std::chrono::steady_clock::now();
      int count = 0;
      Corvex_ImproveBEPoints1(&g, tol, flags, mx.data(), my.data(), mc.data(), &count, 1, quiet);
      const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
      if (s > worst) {
        worst = s;
        worst_name = src.name;
      }
    }
  }
  state.counters["glyphs"] = static_cast<double>(font.size());
  state.counters["per_glyph_us"] = benchmark::Counter(
      static_cast<double>(font.size()) * static_cast<double>(state.iterations()),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["worst_glyph_ms"] = worst * 1000;
  state.SetLabel("worst glyph " + worst_name);
}
BENCHMARK(BM_AllChecksOverDejaVuSans)->Unit(benchmark::kMillisecond)->Iterations(3);

// One contour of n points: a wavy ring of curve points (curved) or a toothed ring of
// corners (cornered), radius 5000 units. The time per glyph over n = 50, 500, 5000 shows how the
// checks grow with the points of a contour (aim: no faster than n log n).
real_glyphs::Glyph sweep_glyph(int n, bool curved) {
  real_glyphs::Glyph g;
  g.name = curved ? "curved" : "cornered";
  g.advance = 12000;
  const double kPi = 3.14159265358979;
  for (int i = 0; i <= n; ++i) {
    const int p = i % n;
    const double a = 2 * kPi * p / n;
    // the corners' teeth as deep as they are apart, so that every size has the same shape
    const double r = curved ? 5000 + 300 * std::sin(7 * a) : 5000 - (p % 2) * 2 * kPi * 5000 / n;
    g.kinds.push_back(static_cast<short>(i == 0 ? 12 : (curved ? 14 : 13)));
    g.x.push_back(static_cast<float>(std::lround(6000 + r * std::cos(a))));
    g.y.push_back(static_cast<float>(std::lround(6000 + r * std::sin(a))));
  }
  return g;
}

void BM_AllChecksSizeSweep(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const bool curved = state.range(1) != 0;
  const real_glyphs::Glyph src = sweep_glyph(n, curved);
  float tol[6] = {0, 30, 3, 1, 10, 1};
  int flags[20];
  for (int& f : flags) f = 1;
  std::vector<float> mx(1000), my(1000);
  std::vector<int> mc(1000);
  for (auto _ : state) {
    state.PauseTiming();
    QKCharData g;
    real_glyphs::to_char_data(src, g);
    state.ResumeTiming();
    int count = 0;
    Corvex_ImproveBEPoints1(&g, tol, flags, mx.data(), my.data(), mc.data(), &count, 1, quiet);
    benchmark::DoNotOptimize(count);
  }
  state.SetLabel(curved ? "curved" : "cornered");
  state.counters["points"] = n;
}
BENCHMARK(BM_AllChecksSizeSweep)
    ->ArgsProduct({{50, 500, 5000}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.2);

}  // namespace

BENCHMARK_MAIN();
