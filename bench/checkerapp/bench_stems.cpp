// The section pass and the diagonal stems of the stem module: a glyph of 300 points, a
// glyph of 30,400 points, and every glyph of TeX Gyre Termes imported as a QK font at
// em 1000 (scaled to the module's 15000).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "analysis_steps.h"
#include "cff_import.h"
#include "qkbe_test.h"
#include "scoped_temp_dir.h"
#include "stem_real_glyphs.h"

namespace {


// Each run starts from a copy of the glyph's records.
void run_pass(StemFixture& f) {
  StemOutline o = f.outline;
  StemSectionRecord s = f.sections;
  StemPairWork p = f.pairs;
  TangentWork w = f.work;
  benchmark::DoNotOptimize(analyse_section_stems(o, w, s));
  benchmark::DoNotOptimize(find_diagonal_stems(o, w, p));
}

void BM_Ring300(benchmark::State& state) {
  StemFixture f;
  f.load({circle(0, 0, 1000, 148), circle(0, 0, 800, 148)}, {0, 1});
  f.classify();
  for (auto _ : state) run_pass(f);
  state.SetLabel(std::to_string(f.outline.point_count) + " points");
}
BENCHMARK(BM_Ring300)->Unit(benchmark::kMillisecond);

void BM_Glyph30000(benchmark::State& state) {
  StemFixture f;
  load_ring_grid(f, 10, 10, 152);
  f.classify();
  for (auto _ : state) run_pass(f);
  state.SetLabel(std::to_string(f.outline.point_count) + " points");
}
BENCHMARK(BM_Glyph30000)->Unit(benchmark::kMillisecond);

// Every glyph of the font, prepared once (scaled, turned clockwise, classified).
std::vector<StemFixture>& termes() {
  static std::vector<StemFixture> glyphs = [] {
    std::vector<StemFixture> out;
    const char* font = "/usr/share/texmf/fonts/opentype/public/tex-gyre/texgyretermes-regular.otf";
    ScopedTempDir tmp;
    const std::string cha = std::string(KORRIN_SOURCE_DIR) + "/conversion/data/korrinotf.cha";
    if (cff_to_qkbe_font(font, cha.c_str(), (tmp / "f.qk").c_str(), (tmp / "f.kfm").c_str(), "qk", 1000, nullptr) !=
        0)
      return out;
    const qkbe_test::Font f = qkbe_test::read_font(tmp / "f.qk", true);
    for (const auto& c : f.chars) {
      out.emplace_back();
      prepare_qk_char(c, out.back());
    }
    return out;
  }();
  return glyphs;
}

void BM_TermesFont(benchmark::State& state) {
  auto& glyphs = termes();
  if (glyphs.empty()) {
    state.SkipWithError("TeX Gyre Termes is not installed");
    return;
  }
  int points = 0;
  for (auto& g : glyphs) points += g.outline.point_count;
  for (auto _ : state)
    for (auto& g : glyphs) run_pass(g);
  state.SetLabel(std::to_string(glyphs.size()) + " glyphs, " + std::to_string(points) + " points");
}
BENCHMARK(BM_TermesFont)->Unit(benchmark::kMillisecond);

}  // namespace
