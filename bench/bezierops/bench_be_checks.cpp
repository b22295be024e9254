// Every BE check (the improver's flags 0 to 18) over every glyph of TeX Gyre Heros: the
// whole font in one run (aim: under 2 seconds), and the time per glyph with the worst
// glyph as counters. Report runs leave the glyphs unchanged, so every iteration sees the
// same outlines; the correcting run works on fresh copies each iteration.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "be_checks.h"
#include "be_glyphs.h"

namespace {

using Clock = std::chrono::steady_clock;

std::vector<const be_glyphs::Glyph*>& glyphs() {
  static std::vector<const be_glyphs::Glyph*> out = [] {
    std::vector<const be_glyphs::Glyph*> v;
    for (const auto& g : be_glyphs::heros())
      if (g.n() > 0) v.push_back(&g);
    return v;
  }();
  return out;
}

struct Run {
  std::vector<float> px = std::vector<float>(1000), py = std::vector<float>(1000);
  std::vector<int> pc = std::vector<int>(1000);
  float tol[6] = {1, 1, 1, 1, 5, 0};
  std::vector<int> flags = std::vector<int>(20, 1);
  Run() { flags[19] = 0; }
  int check(QKCharData& g, int correct) {
    int count = 0;
    Mirvale_ImproveBEPoints1(&g, tol, flags.data(), px.data(), py.data(), pc.data(), &count,
                             correct, nullptr);
    return count;
  }
};

void font(benchmark::State& state, int correct) {
  auto& list = glyphs();
  if (list.empty()) {
    state.SkipWithError("TeX Gyre Heros glyphs missing (fonts-texgyre, python3-fonttools)");
    return;
  }
  Run run;
  std::vector<std::unique_ptr<QKCharData>> chars;
  for (const auto* src : list) {
    chars.push_back(std::make_unique<QKCharData>());
    be_glyphs::to_char_data(*src, *chars.back());
  }
  double worst = 0, total = 0;
  long long glyph_runs = 0, findings = 0;
  for (auto _ : state) {
    if (correct) {
      state.PauseTiming();
      for (std::size_t i = 0; i < list.size(); ++i) be_glyphs::to_char_data(*list[i], *chars[i]);
      state.ResumeTiming();
    }
    for (auto& g : chars) {
      const auto t0 = Clock::now();
      findings += run.check(*g, correct);
      const double us = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
      worst = std::max(worst, us);
      total += us;
      ++glyph_runs;
    }
  }
  state.counters["glyphs"] = static_cast<double>(list.size());
  state.counters["per_glyph_us"] = glyph_runs ? total / static_cast<double>(glyph_runs) : 0;
  state.counters["worst_glyph_us"] = worst;
  state.counters["findings_per_font"] =
      state.iterations() ? static_cast<double>(findings) / static_cast<double>(state.iterations()) : 0;
}

void BM_BEChecksReportFont(benchmark::State& state) { font(state, 0); }
void BM_BEChecksCorrectFont(benchmark::State& state) { font(state, 1); }

BENCHMARK(BM_BEChecksReportFont)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BEChecksCorrectFont)->Unit(benchmark::kMillisecond);

}  // namespace

