// Every QK check, correcting, over every glyph of DejaVu Sans: what a font-wide batch
// check costs. Goal: the whole font in under 2 seconds. Counters: time per glyph and
// the worst glyph's time.
#include <benchmark/benchmark.h>

#include <chrono>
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

}  // namespace

BENCHMARK_MAIN();
