// The Type 1 charstring stage: every glyph of DejaVu Sans (as QK glyphs, about 6,000)
// prepared as Bezier outlines, turned into byte streams and written as hinted
// charstrings (goal: under 1 s for the font, so that a 1,000-character typeface takes a
// small part of the whole run's second).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "real_glyphs.h"
#include "type1_charstrings.h"
#include "type1_parts_test.h"

namespace {

void charstrings(benchmark::State& state) {
  const auto& font = real_glyphs::dejavu_sans();
  if (font.empty()) {
    state.SkipWithError("DejaVu Sans glyphs missing");
    return;
  }
  std::vector<t1parts::Record> sources;
  for (const auto& g : font) sources.push_back(t1parts::qk_record(g));
  T1EngineWords engine;
  engine.font[58] = 729;
  engine.font[59] = 547;
  engine.font[60] = -236;
  engine.font[62] = 1000;
  const T1HintSettings settings{true, true, false};
  std::size_t bytes = 0;
  for (auto _ : state) {
    T1EntryText cs(kT1CharStringsTextMax * 8), subrs(kT1SubrsTextMax);
    T1CharstringState st;
    long number = 1;
    for (const auto& src : sources) {
      t1parts::Record prepared(new_character_record(64, 64), free_character_record);
      if (prepare_qi_outline(*src, 4.0f, 1000.0f / 2048.0f, *prepared) != 0) continue;
      auto p = t1parts::make_part(*prepared, number++);
      convert_character_t1(p->part, p->part, p->part, engine, cs, subrs, "g" + std::to_string(number), false,
                           settings, {}, st, 4);
    }
    bytes = cs.bytes.size();
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["glyphs"] = static_cast<double>(sources.size());
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(charstrings)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
