// Glyph loading into outline records: every glyph of DejaVu Sans (aim: under 15 ms) and
// every charstring of lmr10 (aim: under 5 ms), the source opened once.
#include <benchmark/benchmark.h>

#include <vector>

#include "font_source.h"
#include "glyph_loaders.h"
#include "type1_font.h"

namespace {
void LoadAll(benchmark::State& state, const char* path) {
  FontSource s;
  if (open_font_source(path, 1, &s) != 0) {
    state.SkipWithError("font missing");
    return;
  }
  std::vector<unsigned char> buffer(256000);
  auto* o = reinterpret_cast<GlyphOutline*>(buffer.data());
  const int count = s.kind == kSourceType1 ? s.type1->charstrings_count : s.char_count;
  long points = 0;
  for (auto _ : state) {
    for (int i = 0; i < count; ++i) {
      GlyphLoad g;
      g.glyph = i;
      g.by_index = true;
      g.y_size = 1000;
      std::size_t he = 0, total = 0;
      if (load_outline_of_kind(&s, g, o, buffer.size(), &he, &total) == 0) points += o->point_count;
    }
  }
  benchmark::DoNotOptimize(points);
  state.counters["glyphs"] = count;
  close_font_source(&s);
}

void BM_LoadEveryGlyphOfDejaVuSans(benchmark::State& state) {
  LoadAll(state, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
}
BENCHMARK(BM_LoadEveryGlyphOfDejaVuSans)->Unit(benchmark::kMillisecond);

void BM_LoadEveryCharstringOfLmr10(benchmark::State& state) {
  LoadAll(state, "/usr/share/texmf/fonts/type1/public/lm/lmr10.pfb");
}
BENCHMARK(BM_LoadEveryCharstringOfLmr10)->Unit(benchmark::kMillisecond);
}  // namespace
