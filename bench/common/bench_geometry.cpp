// fkhqkgenau_ (contour headers with exact nesting levels, run on every character read)
// over every glyph of DejaVu Sans, beside FreeType's FT_Load_Glyph (no scaling, no
// hinting) over the same glyphs. BM_GeometryVsFreeType measures both in the same run and
// reports the time per glyph of each and their ratio.
#include <benchmark/benchmark.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <chrono>
#include <cstdio>
#include <vector>

#include "char_geometry.h"
#include "exact_contours.h"
#include "real_glyphs.h"

namespace {

// Measures the building of contour headers against FreeType's glyph loading over one shared set of
// outlines. The first call to font() loads the face and collects the glyphs, ahead of the timed
// loop, and later benchmarks reuse that instance. run_korrin and run_freetype each make one full
// pass, timed alone or back to back in BM_GeometryVsFreeType. A failed load leaves ok false, which
// a benchmark must test before it starts a pass.
struct Font {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  std::vector<int> indices;  // glyphs that have outlines
  std::vector<const real_glyphs::Glyph*> glyphs;
  bool ok = false;
  Font() {
    std::string error;
    const auto& all = real_glyphs::dejavu_sans(&error);
    if (all.empty()) {
      std::fprintf(stderr, "bench_geometry: %s\n", error.c_str());
      return;
    }
    // FT_New_Face runs only if the library came up; after either failure the destructor still
    // releases whatever was created.
    if (FT_Init_FreeType(&library) || FT_New_Face(library, real_glyphs::font_path(), 0, &face))
      return;
    for (const auto& g : all) {
      if (g.n() == 0) continue;
      // The pointers refer into the collection from dejavu_sans, which must stay alive and unmoved
      // as long as this object. Both lists grow together, so entry i is the same glyph in each.
      glyphs.push_back(&g);
      indices.push_back(g.index);
    }
    ok = true;
  }
  ~Font() {
    // The face goes first because FT_Done_FreeType also destroys the library's remaining faces,
    // which would leave this pointer dangling.
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }
};

Font& font() {
  static Font f;
  return f;
}

// Two words plus six a contour: 12002 words hold 2000 contours. Allocated once, outside the
// timings, and overwritten by each glyph, so passes must not run on several threads at once.
std::vector<std::int16_t> g_area(6 * 2000 + 2);

void run_korrin(const Font& f) {
  int cap = static_cast<int>(g_area.size());
  for (const auto* g : f.glyphs) {
    int n = g->n(), status = 0;
    fkhqkgenau_(g->kinds.data(), g->x.data(), g->y.data(), n, g_area.data(), cap, status);
    benchmark::DoNotOptimize(g_area.data());
  }
}

void run_freetype(const Font& f) {
  for (int index : f.indices) {
    FT_Load_Glyph(f.face, static_cast<FT_UInt>(index), FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING);
    benchmark::DoNotOptimize(f.face->glyph->outline.n_points);
  }
}

void BM_fkhqkgenau_AllGlyphs(benchmark::State& state) {
  Font& f = font();
  if (!f.ok) return state.SkipWithError("no font");
  for (auto _ : state) run_korrin(f);
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(f.glyphs.size()));
}
BENCHMARK(BM_fkhqkgenau_AllGlyphs)->Unit(benchmark::kMillisecond);

// fkhqk_ alone (the polygon-of-points levels that fkhqkgenau_ starts from).
void BM_fkhqk_AllGlyphs(benchmark::State& state) {
  Font& f = font();
  if (!f.ok) return state.SkipWithError("no font");
  int cap = static_cast<int>(g_area.size());
  for (auto _ : state) {
    for (const auto* g : f.glyphs) {
      int n = g->n(), status = 0;
      fkhqk_(g->kinds.data(), g->x.data(), g->y.data(), n, g_area.data(), cap, status);
      benchmark::DoNotOptimize(g_area.data());
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(f.glyphs.size()));
}
BENCHMARK(BM_fkhqk_AllGlyphs)->Unit(benchmark::kMillisecond);

void BM_FreeTypeLoadGlyph_AllGlyphs(benchmark::State& state) {
  Font& f = font();
  if (!f.ok) return state.SkipWithError("no font");
  for (auto _ : state) run_freetype(f);
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(f.indices.size()));
}
BENCHMARK(BM_FreeTypeLoadGlyph_AllGlyphs)->Unit(benchmark::kMillisecond);

void BM_GeometryVsFreeType(benchmark::State& state) {
  Font& f = font();
  if (!f.ok) return state.SkipWithError("no font");
  using clock = std::chrono::steady_clock;
  double korrin = 0, freetype = 0;
  // Each iteration runs both passes, t1 ending one and starting the other, so slow drifts in
  // machine speed touch both sums alike.
  for (auto _ : state) {
    const auto t0 = clock::now();
    run_korrin(f);
    const auto t1 = clock::now();
    run_freetype(f);
    const auto t2 = clock::now();
    korrin += std::chrono::duration<double, std::nano>(t1 - t0).count();
    freetype += std::chrono::duration<double, std::nano>(t2 - t1).count();
  }
  // Glyph visits over all iterations: 10 iterations of 5000 glyphs make 50000, so a sum of 1e8 ns
  // reads as 2000 ns a glyph.
  const double glyphs = static_cast<double>(state.iterations()) * f.glyphs.size();
  state.counters["ns_per_glyph_fkhqkgenau"] = korrin / glyphs;
  state.counters["ns_per_glyph_FT_Load_Glyph"] = freetype / glyphs;
  state.counters["ratio"] = freetype > 0 ? korrin / freetype : 0;
  state.counters["glyphs"] = static_cast<double>(f.glyphs.size());
}
BENCHMARK(BM_GeometryVsFreeType)->Unit(benchmark::kMillisecond);

}  // namespace
