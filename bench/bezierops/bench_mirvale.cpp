// Contour headers of BE glyphs: the BE editor runs Mirvale_Fill_Contour_Header before
// every redraw of the character it edits. Goal: below 1 ms for the largest glyph of a
// TeX Gyre font.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "be_glyphs.h"
#include "mirvale_headers.h"

namespace {

const std::vector<be_glyphs::Glyph>& font() { return be_glyphs::heros(); }

// Gives the index of the glyph with the most points, or -1 for an empty font, so callers test the
// sign before indexing. The first glyph wins a tie: counts 10, 40, 40 give 1.
int largest() {
  int best = -1;
  for (int i = 0; i < static_cast<int>(font().size()); ++i)
    if (best < 0 || font()[i].n() > font()[best].n()) best = i;
  return best;
}

void BM_FillContourHeaderLargestGlyph(benchmark::State& state) {
  const int i = largest();
  if (i < 0) {
    state.SkipWithError("no TeX Gyre Heros glyphs (fonts-texgyre, python3-fonttools)");
    return;
  }
  QKCharData g;
  // Converted once, outside the timed loop; every pass then works on the same record, as the
  // previous pass left it.
  be_glyphs::to_char_data(font()[i], g);
  for (auto _ : state) Mirvale_Fill_Contour_Header(&g);
  state.SetLabel(font()[i].name + ", " + std::to_string(font()[i].n()) + " points, " +
                 std::to_string(g.m_nContours) + " contours");
}
BENCHMARK(BM_FillContourHeaderLargestGlyph)->Unit(benchmark::kMicrosecond);

void BM_FkhbegenauLargestGlyph(benchmark::State& state) {
  const int i = largest();
  if (i < 0) {
    state.SkipWithError("no TeX Gyre Heros glyphs");
    return;
  }
  // The font is const and shared, so a local copy supplies the writable arrays.
  be_glyphs::Glyph src = font()[i];
  std::vector<short> area(6 * 64 + 2);
  for (auto _ : state) {
    // All three go in by address, so each pass sets them afresh; cap counts shorts, not bytes:
    // 386.
    int n = src.n(), cap = static_cast<int>(area.size()), status = 0;
    fkhbegenau_(src.kinds.data(), src.x.data(), src.y.data(), &n, area.data(), &cap, &status);
    benchmark::DoNotOptimize(area.data());
  }
}
BENCHMARK(BM_FkhbegenauLargestGlyph)->Unit(benchmark::kMicrosecond);

void BM_FillContourHeaderWholeFont(benchmark::State& state) {
  if (font().empty()) {
    state.SkipWithError("no TeX Gyre Heros glyphs");
    return;
  }
  // Held by pointer, so growing the vector never copies or moves a record.
  std::vector<std::unique_ptr<QKCharData>> glyphs;
  for (const auto& src : font()) {
    glyphs.push_back(std::make_unique<QKCharData>());
    be_glyphs::to_char_data(src, *glyphs.back());
  }
  // One iteration covers every glyph, so the reported time is per font.
  for (auto _ : state)
    for (auto& g : glyphs) Mirvale_Fill_Contour_Header(g.get());
  state.SetLabel(std::to_string(glyphs.size()) + " glyphs");
}
BENCHMARK(BM_FillContourHeaderWholeFont)->Unit(benchmark::kMillisecond);

}  // namespace
