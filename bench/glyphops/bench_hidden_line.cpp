// The hidden-line engine beside Clipper: the union of 100 overlapping contours (about 5000
// points) and the union of every glyph of DejaVu Sans with itself (whole runs), each next
// to Clipper's union of the same polygons (the QK points taken as a polygon).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "clipper_reference.h"
#include "hidden_line.h"
#include "hidden_line_shapes.h"
#include "real_glyphs.h"

namespace {

// 100 polygons of 50 corners on a 10 x 10 grid, each overlapping its neighbours.
QkPoints many_contours() {
  QkPoints q;
  for (int i = 0; i < 100; ++i) {
    float cx = float(i % 10) * 300, cy = float(i / 10) * 300;
    std::vector<std::pair<float, float>> pts;
    for (int k = 0; k < 49; ++k) {
      double a = 2 * M_PI * k / 49;
      double r = 200 + 20 * std::sin(5 * a + i);
      pts.push_back({float(std::round(cx + r * std::cos(a))), float(std::round(cy + r * std::sin(a)))});
    }
    q.append(qk_polygon(pts));
  }
  return q;
}

struct Arrays {
  std::vector<std::int16_t> k = std::vector<std::int16_t>(10001);
  std::vector<float> x = std::vector<float>(10001), y = std::vector<float>(10001),
                     w = std::vector<float>(10001);
};

int whole_union(const QkPoints& q, Arrays& a) {
  for (int i = 0; i < q.size(); ++i) { a.k[i] = q.kind[i]; a.x[i] = q.x[i]; a.y[i] = q.y[i]; }
  float header[17] = {};
  header[7] = float(q.size());
  int st = 0;
  lghl_(1, 0, 3, a.k.data(), a.x.data(), a.y.data(), a.w.data(), a.w.data(), a.w.data(), header, st);
  return st == 0 ? int(header[7]) : -1;
}

void BM_HiddenLineUnion100Contours(benchmark::State& state) {
  QkPoints q = many_contours();
  Arrays a;
  int n = 0;
  for (auto _ : state) benchmark::DoNotOptimize(n = whole_union(q, a));
  state.counters["points_in"] = q.size();
  state.counters["points_out"] = n;
  QkPoints r;
  for (int i = 0; i < n; ++i) r.add(a.k[i], a.x[i], a.y[i]);
  state.counters["area"] = qk_region_area2(r) / 2;
}
BENCHMARK(BM_HiddenLineUnion100Contours)->Unit(benchmark::kMillisecond);

std::vector<QkPoints> font_glyphs() {
  std::vector<QkPoints> out;
  for (const auto& g : real_glyphs::dejavu_sans()) {
    if (g.n() < 4) continue;
    QkPoints q;
    for (int i = 0; i < g.n(); ++i) q.add(g.kinds[i], g.x[i], g.y[i]);
    out.push_back(q);
  }
  return out;
}

void BM_HiddenLineUnionEveryGlyph(benchmark::State& state) {
  static const std::vector<QkPoints> glyphs = font_glyphs();
  if (glyphs.empty()) { state.SkipWithError("DejaVu Sans glyphs not available"); return; }
  Arrays a;
  int failed = 0;
  for (auto _ : state) {
    failed = 0;
    for (const auto& q : glyphs) failed += whole_union(q, a) < 0;
  }
  state.counters["glyphs"] = double(glyphs.size());
  state.counters["failed"] = failed;
}
BENCHMARK(BM_HiddenLineUnionEveryGlyph)->Unit(benchmark::kMillisecond);

#ifdef KORRIN_HAVE_CLIPPER
void BM_ClipperUnion100Contours(benchmark::State& state) {
  QkPoints q = many_contours();
  double area = 0;
  for (auto _ : state) benchmark::DoNotOptimize(area = clipper_ref::union_area(q));
  state.counters["area"] = area;
}
BENCHMARK(BM_ClipperUnion100Contours)->Unit(benchmark::kMillisecond);

void BM_ClipperUnionEveryGlyph(benchmark::State& state) {
  static const std::vector<QkPoints> glyphs = font_glyphs();
  if (glyphs.empty()) { state.SkipWithError("DejaVu Sans glyphs not available"); return; }
  for (auto _ : state)
    for (const auto& q : glyphs) benchmark::DoNotOptimize(clipper_ref::union_area(q));
  state.counters["glyphs"] = double(glyphs.size());
}
BENCHMARK(BM_ClipperUnionEveryGlyph)->Unit(benchmark::kMillisecond);
#endif

}  // namespace
