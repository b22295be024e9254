// Glyph programs of the TrueType hinting back end: every glyph of DejaVu Sans (our
// quadratic conversion of its QK glyphs) with the test hint tables (goal: under 0.5 s),
// and one glyph of 5,000 points with 500 hints (goal: under 20 ms).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tt_hint_fixture.h"

using namespace tthint_test;

namespace {

void BM_GlyphProgramsDejaVu(benchmark::State& state) {
  const auto& font = real_glyphs::dejavu_sans();
  if (font.empty()) {
    state.SkipWithError("DejaVu Sans glyphs missing");
    return;
  }
  std::vector<HintedGlyph> glyphs;
  for (const auto& src : font) {
    HintedGlyph g;
    g.name = src.name;
    if (src.n() >= 4 && quadratic_outline(src, g.outline)) glyphs.push_back(std::move(g));
  }
  std::string folder = (std::filesystem::temp_directory_path() / "korrin-bench-XXXXXX").string();
  if (!::mkdtemp(folder.data())) {
    state.SkipWithError("no temporary folder");
    return;
  }
  std::vector<int> heights, stems;
  const bool made = make_test_hints(glyphs, folder, heights, stems);
  std::filesystem::remove_all(folder);
  if (!made) {
    state.SkipWithError("no test hint tables");
    return;
  }
  const ControlValueRecord cv = make_cv(heights, stems);
  std::vector<std::uint8_t> program;
  long bytes = 0;
  std::FILE* quiet = std::freopen("/dev/null", "w", stderr);
  for (auto _ : state) {
    for (HintedGlyph& g : glyphs) {
      GlyphEntry entry;
      build_glyph_program(cv, g.outline, program, entry);
      bytes += long(program.size());
    }
  }
  (void)quiet;
  state.counters["glyphs"] = double(glyphs.size());
  benchmark::DoNotOptimize(bytes);
}
BENCHMARK(BM_GlyphProgramsDejaVu)->Unit(benchmark::kMillisecond);

void BM_GlyphProgramLarge(benchmark::State& state) {
  // 50 rectangles of 100 points each (25 along every side), 500 hints.
  std::vector<std::vector<Pt>> contours;
  for (int c = 0; c < 50; ++c) {
    const float x0 = float(c % 10) * 300, y0 = float(c / 10) * 400;
    std::vector<Pt> pts;
    for (int i = 0; i < 25; ++i) pts.push_back({x0, y0 + 12.0f * float(i)});
    for (int i = 0; i < 25; ++i) pts.push_back({x0 + 8.0f * float(i), y0 + 300});
    for (int i = 0; i < 25; ++i) pts.push_back({x0 + 200, y0 + 300 - 12.0f * float(i)});
    for (int i = 0; i < 25; ++i) pts.push_back({x0 + 200 - 8.0f * float(i), y0});
    contours.push_back(pts);
  }
  HintOutline o = make_outline(contours);
  Hints h;
  for (int c = 0; c < 50; ++c) {
    const int base = c * 101;
    h.add(1, {base + 75});               // bottom edge
    h.add(4, {base + 25, base + 75, 0}); // top edge linked to it
    h.add(2, {base});                    // left edge
    h.add(5, {base + 50, base, 1});      // right edge linked to it
    h.add(20, {base + 25});
    h.add(6, {base + 12});
    h.add(7, {base + 37});
    h.add(9, {base + 60, base + 50, 0});
    h.add(10, {base + 90, base, 1});
    h.add(15, {base + 3, base + 5, 0, 0});
  }
  o.hints = h.table.get();
  const ControlValueRecord cv = make_cv({0, 400, 800}, {300, 200});
  std::vector<std::uint8_t> program;
  for (auto _ : state) {
    GlyphEntry entry;
    if (build_glyph_program(cv, o, program, entry) != 0) state.SkipWithError("program failed");
    benchmark::DoNotOptimize(program.data());
  }
  state.counters["points"] = o.count;
}
BENCHMARK(BM_GlyphProgramLarge)->Unit(benchmark::kMillisecond);

}  // namespace
