// The stem and serif width check of Tolvane (all three measurements on): every glyph of TeX
// Gyre Termes imported as a BE font at em 1000, per glyph, and a glyph of about 5,000
// points (rings of curve points, as a traced scan gives them).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "cff_import.h"
#include "qkbe_test.h"
#include "scoped_temp_dir.h"
#include "stem_check.h"
#include "stem_fixtures.h"

namespace {

int quiet(int, const char*) { return 0; }

void check_glyph(bool qk, const std::vector<std::int16_t>& area, const short* kinds, const float* x, const float* y,
                 int n, float body) {
  const float zones[4] = {0, 662, 450, -217};
  benchmark::DoNotOptimize(check_stem_widths_(qk ? 0 : 1, n, kinds, x, y, static_cast<int>(area.size() * 2),
                                              area.data(), body, zones, 4, 1, 80.0f, 1, 19.0f, 1, 90.0f, &quiet));
}

qkbe_test::Font& termes_be() {
  static qkbe_test::Font font = [] {
    const char* path = "/usr/share/texmf/fonts/opentype/public/tex-gyre/texgyretermes-regular.otf";
    ScopedTempDir tmp;
    const std::string cha = std::string(KORRIN_SOURCE_DIR) + "/conversion/data/korrinotf.cha";
    if (cff_to_qkbe_font(path, cha.c_str(), (tmp / "f.be").c_str(), (tmp / "f.kfm").c_str(), "be", 1000, nullptr) != 0)
      return qkbe_test::Font{};
    return qkbe_test::read_font(tmp / "f.be", false);
  }();
  return font;
}

void BM_TermesBEGlyph(benchmark::State& state) {
  auto& f = termes_be();
  if (f.chars.empty()) {
    state.SkipWithError("TeX Gyre Termes is not installed");
    return;
  }
  std::size_t i = 0;
  for (auto _ : state) {
    const auto& c = f.chars[i++ % f.chars.size()];
    check_glyph(false, c.area, c.k.data(), c.x.data(), c.y.data(), c.n(), 1000.0f);
  }
  state.SetLabel(std::to_string(f.chars.size()) + " glyphs, one a run");
}
BENCHMARK(BM_TermesBEGlyph)->Unit(benchmark::kMicrosecond);

void BM_Glyph5000(benchmark::State& state) {
  StemFixture f;
  load_ring_grid(f, 4, 4, 152);
  const std::vector<std::int16_t> area{0, 2};
  for (auto _ : state)
    check_glyph(true, area, f.kinds.data(), f.x.data(), f.y.data(), static_cast<int>(f.kinds.size()), 15000.0f);
  state.SetLabel(std::to_string(f.kinds.size()) + " points");
}
BENCHMARK(BM_Glyph5000)->Unit(benchmark::kMillisecond);

}  // namespace
