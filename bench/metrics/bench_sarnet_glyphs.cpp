// Glyph loading into outline records: every glyph of DejaVu Sans (aim: under 15 ms) and
// every charstring of lmr10 (aim: under 5 ms), the source opened once.
#include <benchmark/benchmark.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <vector>

#include "font_source.h"
#include "glyph_loaders.h"
#include "glyph_scaler.h"
#include "type1_font.h"

namespace {
// Opens the source once, before the timed loop, so an iteration costs the outline loads and no
// file parsing. A font that can't be opened ends the benchmark with an error before a buffer or
// count is needed.
void LoadAll(benchmark::State& state, const char* path) {
  FontSource s;
  if (open_font_source(path, 1, &s) != 0) {
    state.SkipWithError("font missing");
    return;
  }
  std::vector<unsigned char> buffer(256000);
  // The record is laid over the byte buffer, and each load writes to the same place. So the point
  // count has to be read before the next load, and the buffer must outlive o.
  auto* o = reinterpret_cast<GlyphOutline*>(buffer.data());
  // A Type 1 source is counted by its charstrings, other kinds by char_count. Either way i runs
  // from 0 to count - 1 as an index, which by_index tells the loader.
  const int count = s.kind == kSourceType1 ? s.type1->charstrings_count : s.char_count;
  long points = 0;
  for (auto _ : state) {
    for (int i = 0; i < count; ++i) {
      GlyphLoad g;
      g.glyph = i;
      g.by_index = true;
      g.y_size = 1000;
      std::size_t he = 0, total = 0;
      // A glyph that fails to load adds no points, but its time still counts. The sum runs on over
      // the iterations, so it only keeps the work alive and is no figure for the font.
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

namespace {
// render_glyph for every glyph of DejaVu Sans at the kerning request (aim: under 250 ms),
// FreeType beside it; every lmr10 glyph at 12 px fitted (aim: under 10 ms); a cache hit
// (aim: under 2 us).
void RenderAll(benchmark::State& state, const char* path, GlyphRequest r) {
  FontSource s;
  if (open_font_source(path, 1, &s) != 0) {
    state.SkipWithError("font missing");
    return;
  }
  // Set before the loop because g below counts positions from 0, not character codes.
  s.by_charstring_index = 1;
  std::vector<unsigned char> buffer(1 << 20);
  const int count = s.kind == kSourceType1 ? s.type1->charstrings_count : s.char_count;
  for (auto _ : state) {
    for (int g = 0; g < count; ++g) {
      std::uint32_t needed = 0;
      GlyphImage* im = nullptr;
      // The null cache with size 0 makes each call render afresh, whereas BM_CacheHit passes a
      // real one.
      benchmark::DoNotOptimize(render_glyph(&s, g, &r, buffer.data(), buffer.size(), &needed, nullptr, 0, &im));
    }
  }
  close_font_source(&s);
}

void BM_RenderDejaVuAtTheKerningRequest(benchmark::State& state) {
  GlyphRequest r;
  r.x_size = 1000, r.y_size = 100, r.flags = kNoCentre;
  RenderAll(state, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", r);
}
BENCHMARK(BM_RenderDejaVuAtTheKerningRequest)->Unit(benchmark::kMillisecond);

void BM_FreeTypeDejaVuAtTheKerningRequest(benchmark::State& state) {
  FT_Library lib;
  FT_Init_FreeType(&lib);
  FT_Face face;
  FT_New_Face(lib, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0, &face);
  // Width 1000 and height 100, the same sizes as the request in
  // BM_RenderDejaVuAtTheKerningRequest; change both together or the two times no longer compare.
  FT_Set_Pixel_Sizes(face, 1000, 100);
  for (auto _ : state)
    for (FT_Long g = 0; g < face->num_glyphs; ++g) {
      FT_Load_Glyph(face, static_cast<FT_UInt>(g), FT_LOAD_NO_HINTING | FT_LOAD_TARGET_MONO);
      FT_Render_Glyph(face->glyph, FT_RENDER_MODE_MONO);
    }
  // The face goes first: FT_Done_FreeType also destroys the library's faces, so the reverse order
  // would use a dead one.
  FT_Done_Face(face);
  FT_Done_FreeType(lib);
}
BENCHMARK(BM_FreeTypeDejaVuAtTheKerningRequest)->Unit(benchmark::kMillisecond);

void BM_RenderLmr10At12Fitted(benchmark::State& state) {
  GlyphRequest r;
  r.x_size = r.y_size = 12, r.flags = kFitX | kFitY, r.dropout = 1;
  RenderAll(state, "/usr/share/texmf/fonts/type1/public/lm/lmr10.pfb", r);
}
BENCHMARK(BM_RenderLmr10At12Fitted)->Unit(benchmark::kMillisecond);

void BM_CacheHit(benchmark::State& state) {
  FontSource s;
  if (open_font_source("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 1, &s) != 0) return;
  std::vector<unsigned char> buffer(256000), block(400000);
  auto* cache = reinterpret_cast<GlyphImageCache*>(block.data());
  // The cache lives inside block and must be reset before its first use; the 400000 in the calls
  // below is the block's size.
  cache_reset(cache, static_cast<std::uint32_t>(block.size()));
  GlyphRequest r;
  r.x_size = r.y_size = 40;
  std::uint32_t needed = 0;
  GlyphImage* im = nullptr;
  // This untimed call fills the cache. The timed one must repeat glyph 43 and the same request, or
  // it would measure a miss.
  render_glyph(&s, 43, &r, buffer.data(), buffer.size(), &needed, cache, 400000, &im);
  for (auto _ : state) benchmark::DoNotOptimize(render_glyph(&s, 43, &r, buffer.data(), buffer.size(), &needed, cache, 400000, &im));
  close_font_source(&s);
}
BENCHMARK(BM_CacheHit)->Unit(benchmark::kMicrosecond);
}  // namespace
