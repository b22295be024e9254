// The generators' outline conversions and cmap subtables: every glyph of DejaVu Sans (as
// QK glyphs) to quadratic TrueType outlines, and separately to cubic Bezier sections
// (goal: under 1 s each); cmap formats 4 and 12 for 60,000 codes (under 50 ms) and
// format 2 for the whole JIS X 0208 set (under 100 ms).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "glyph_map.h"
#include "name_chars.h"
#include "real_glyphs.h"
#include "section_fits.h"
#include "truetype_subtables.h"

namespace {

// Converts every glyph of the font with the given converter. Contour ends, work arrays and output
// arrays are prepared before the timed loop and reused for all glyphs, so the time is that of the
// conversion calls.
void convert_font(benchmark::State& state, panelry::SectionConverter converter) {
  const auto& font = real_glyphs::dejavu_sans();
  if (font.empty()) {
    state.SkipWithError("DejaVu Sans glyphs missing");
    return;
  }
  std::vector<std::vector<int>> ends(font.size());
  std::size_t most = 0;
  for (std::size_t g = 0; g < font.size(); ++g) {
    // A point ends a contour when the next one is a start point (kind 12) or when there is no next
    // one. Kinds 12 13 13 12 13 give the ends 2 and 4; a glyph without points gives none.
    for (std::size_t i = 1; i <= font[g].kinds.size(); ++i)
      if (i == font[g].kinds.size() || font[g].kinds[i] == 12) ends[g].push_back(int(i) - 1);
    most = std::max(most, font[g].kinds.size());
  }
  std::vector<float> w[6];
  // Six work arrays sized for the largest glyph, with four entries to spare.
  for (auto& v : w) v.assign(most + 4, 0);
  // Output room for the largest glyph, which the converter is told as its capacity: 300 points
  // give 6100 entries. All four output arrays must have this length.
  const int capacity = int(20 * most + 100);
  const std::size_t room = static_cast<std::size_t>(capacity);
  std::vector<short> k(room);
  std::vector<float> x(room), y(room);
  std::vector<int> src(room);
  long points = 0;
  for (auto _ : state) {
    // Set back in each pass, so the counter shows the points of one run through the font and not a
    // sum over the iterations.
    points = 0;
    for (std::size_t g = 0; g < font.size(); ++g) {
      const auto& f = font[g];
      int count = 0;
      const int n = f.n(), contours = int(ends[g].size()), mode = 2;
      const float scale = 1, tol = 1;
      panelry::convert_section_points_(f.kinds.data(), f.x.data(), f.y.data(), n, contours,
                                       ends[g].data(), w[0].data(), w[1].data(), w[2].data(),
                                       w[3].data(), w[4].data(), w[5].data(), scale, tol,
                                       k.data(), x.data(), y.data(), src.data(), count, capacity,
                                       mode, converter);
      points += count;
    }
    benchmark::DoNotOptimize(points);
  }
  state.counters["points"] = double(points);
}

void BM_QuadraticDejaVuSans(benchmark::State& state) {
  convert_font(state, panelry::SectionConverter::kQuadratics);
}
BENCHMARK(BM_QuadraticDejaVuSans)->Unit(benchmark::kMillisecond);

void BM_BezierDejaVuSans(benchmark::State& state) {
  convert_font(state, panelry::SectionConverter::kBeziers);
}
BENCHMARK(BM_BezierDejaVuSans)->Unit(benchmark::kMillisecond);

// 60,000 codes from 0x20 on (above the basic plane past 0xFFFF), glyphs in a scattered
// order every 7th code so that the segments use the glyph array.
GlyphMap big_map() {
  GlyphMap map;
  for (int i = 0; i < 60000; ++i) {
    GlyphRecord r;
    // Codes run from 0x20 to 0xC370 (i = 50000), then jump to 0x1C371, which leaves 9,999 codes
    // above 0xFFFF. The low part ends before the surrogates at 0xD800.
    r.unicode = 0x20 + i + (i > 50000 ? 0x10000 : 0);
    // Every 7th code breaks the run of consecutive glyphs: i = 6 and 8 give 7 and 9, but i = 7
    // gives 1 + 217 = 218. The remainder keeps all indexes within 1 to 60000.
    r.glyph_index = 1 + (i % 7 == 0 ? (i * 31) % 60000 : i);
    r.record_number = i;
    map.records.push_back(r);
  }
  map.count = map.capacity = 60000;
  map.largest_index = 60000;
  // One more than the largest index, because glyph 0 counts too.
  map.glyph_count = 60001;
  return map;
}

void BM_CmapFormats4And12(benchmark::State& state) {
  const GlyphMap map = big_map();
  for (auto _ : state) {
    // A new registry in each pass, so the table holds just these two subtables. Format 4 has
    // 16-bit codes; the codes above 0xFFFF can only go into format 12.
    CmapRegistry reg;
    build_cmap_format4_unicode(reg, map, 3, 1, 0);
    build_cmap_format12(reg, map, 3, 10, 0);
    std::uint8_t* image = nullptr;
    std::uint32_t length = 0;
    build_cmap_table(reg, image, length);
    // The image is handed to the caller, who must release it with sfnt_free, here once per pass.
    sfnt_free(image);
    benchmark::DoNotOptimize(length);
  }
}
BENCHMARK(BM_CmapFormats4And12)->Unit(benchmark::kMillisecond);

void BM_CmapFormat2Jis(benchmark::State& state) {
  GlyphMap map;
  for (int s1 = 0x81; s1 <= 0xEF; ++s1) {
    // Shift JIS has its two-byte lead bytes in 0x81 to 0x9F and from 0xE0 up; the values between
    // are not lead bytes.
    if (s1 > 0x9F && s1 < 0xE0) continue;
    for (int s2 = 0x40; s2 <= 0xFC; ++s2) {
      const int code = (s1 << 8) | s2;
      // 0xFFFD is the answer for a code with no character, so gaps in the set get no record and no
      // glyph.
      if (shift_jis_to_unicode(code) == 0xFFFD) continue;
      GlyphRecord r;
      r.second_code = code;
      // Kept codes get consecutive glyphs from 10 on. With n records the last is n + 9, which is
      // why glyph_count is n + 10 below.
      r.glyph_index = int(map.records.size()) + 10;
      map.records.push_back(r);
    }
  }
  map.count = map.capacity = int(map.records.size());
  map.glyph_count = map.count + 10;
  for (auto _ : state) {
    CmapRegistry reg;
    build_cmap_format2(reg, map, 3, 2, 0);
    // The registry is new in each pass, so the last record is that of the subtable just built.
    benchmark::DoNotOptimize(reg.records.back().length);
  }
}
BENCHMARK(BM_CmapFormat2Jis)->Unit(benchmark::kMillisecond);

}  // namespace
