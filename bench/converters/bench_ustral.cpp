// EPS export speed: a 1,000-character DejaVu Sans QK font, one file a character, without
// a preview (aim: under 1 s) and with a 300-dpi preview (aim: under 2.5 s); one preview
// of "g" at 1200 dpi and 72 pt (aim: under 20 ms).
#include <benchmark/benchmark.h>

#include "real_glyphs.h"
#include "ustral_support.h"

namespace {
using namespace ustral_test;

struct Font {
  ScopedTempDir dir;
  std::string path = dir / "dejavu.qk";
  Font() {
    std::vector<std::pair<int, Glyph>> glyphs;
    for (const auto& r : real_glyphs::dejavu_sans()) {
      if (r.n() == 0 || glyphs.size() == 1000) continue;
      Glyph g;
      g.k = r.kinds;
      g.x = r.x;
      g.y = r.y;
      g.header(r.index, static_cast<float>(r.lsb), 0);
      glyphs.push_back({static_cast<int>(glyphs.size()) + 1, g});
    }
    write_font(path, glyphs);
  }
};
Font& font() {
  static Font f;
  return f;
}

void BM_ExportFont(benchmark::State& st) {
  Font& f = font();
  ScopedTempDir out;
  Params p;
  if (st.range(0)) p.preview(300);
  for (auto _ : st) export_font(f.path, 0, 0, 0, 0, 1, out / "g", p);
}
BENCHMARK(BM_ExportFont)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_PreviewG1200(benchmark::State& st) {
  ScopedTempDir out;
  Glyph base;
  for (const auto& r : real_glyphs::dejavu_sans())
    if (r.name == "g") {
      // 72 pt to the em: 2540 units of 1/100 mm.
      const float s = 2540.0f / 2048.0f;
      std::vector<float> x(r.x), y(r.y);
      for (auto& v : x) v *= s;
      for (auto& v : y) v *= s;
      base.outline(r.kinds, x, y);
    }
  base.header(103);
  for (auto _ : st) {
    Glyph g = base;
    convert(g, Params().preview(1200), out / "g.eps", "", "", 0);
  }
}
BENCHMARK(BM_PreviewG1200)->Unit(benchmark::kMillisecond);
}  // namespace
