// Contouring: six passes of mode 11 on a glyph of 1000 points, and one pass over every
// glyph of DejaVu Sans, beside Clipper offsetting the polygons of the same points.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "char_geometry.h"
#include "corvex_contouring.h"
#include "glyph_header.h"
#include "heptal.h"
#include "real_glyphs.h"
#ifdef KORRIN_HAVE_CLIPPER
#include <polyclipping/clipper.hpp>
#endif

namespace {

// A gear of 999 corners and the closing point: teeth of 10 points, radii 4000 and 4300.
real_glyphs::Glyph gear() {
  real_glyphs::Glyph g;
  const int m = 999;
  for (int i = 0; i < m; ++i) {
    const double a = 2 * M_PI * i / m;
    const double r = (i / 10) % 2 == 0 ? 4000 : 4300;
    g.kinds.push_back(i == 0 ? 12 : 13);
    g.x.push_back(float(std::lround(5000 + r * std::cos(a))));
    g.y.push_back(float(std::lround(5000 + r * std::sin(a))));
  }
  g.kinds.push_back(13);
  g.x.push_back(g.x[0]);
  g.y.push_back(g.y[0]);
  return g;
}

void contour(const real_glyphs::Glyph& src, const std::vector<float>& params) {
  QKCharData g;
  real_glyphs::to_char_data(src, g);
  std::vector<float> p = params;
  Corvex_Contouring(&g, p.data(), 0, 11);
  benchmark::DoNotOptimize(g.PointCount());
  g.FreeArrays();
}

std::vector<float> six_passes() {
  std::vector<float> p(20, 0.f);
  const float d[6] = {0.2f, -0.2f, 0.4f, -0.4f, 0.6f, -0.6f};
  for (int i = 0; i < 6; ++i) {
    p[i] = d[i];
    p[i + 6] = std::fabs(d[i]);
  }
  p[12] = p[13] = 1;
  return p;
}

std::vector<float> one_pass(float units) {
  std::vector<float> p(20, 0.f);
  p[0] = units / 100;
  p[6] = std::fabs(units) / 100;
  p[12] = p[13] = 1;
  return p;
}

void BM_SixPassesGear(benchmark::State& state) {
  const auto g = gear();
  const auto p = six_passes();
  for (auto _ : state) contour(g, p);
}
BENCHMARK(BM_SixPassesGear)->Unit(benchmark::kMillisecond);

void BM_OnePassDejaVu(benchmark::State& state) {
  const auto& font = real_glyphs::dejavu_sans();
  const auto p = one_pass(20);
  for (auto _ : state)
    for (const auto& g : font)
      if (g.n() >= 4) contour(g, p);
  state.counters["glyphs"] = double(font.size());
}
BENCHMARK(BM_OnePassDejaVu)->Unit(benchmark::kMillisecond);

#ifdef KORRIN_HAVE_CLIPPER
ClipperLib::Paths paths(const real_glyphs::Glyph& g) {
  ClipperLib::Paths out;
  ClipperLib::Path cur;
  for (int i = 0; i < g.n(); ++i) {
    if (g.kinds[i] == 12 && !cur.empty()) { out.push_back(cur); cur.clear(); }
    cur.push_back(ClipperLib::IntPoint(ClipperLib::cInt(g.x[i] * 16), ClipperLib::cInt(g.y[i] * 16)));
  }
  if (!cur.empty()) out.push_back(cur);
  return out;
}

void offset(const ClipperLib::Paths& in, double delta) {
  ClipperLib::ClipperOffset co(20.0);
  co.AddPaths(in, ClipperLib::jtMiter, ClipperLib::etClosedPolygon);
  ClipperLib::Paths res;
  co.Execute(res, delta * 16);
  benchmark::DoNotOptimize(res.size());
}

void BM_ClipperSixOffsetsGear(benchmark::State& state) {
  const auto in = paths(gear());
  for (auto _ : state)
    for (double d : {20.0, -20.0, 40.0, -40.0, 60.0, -60.0}) offset(in, d);
}
BENCHMARK(BM_ClipperSixOffsetsGear)->Unit(benchmark::kMillisecond);

void BM_ClipperOneOffsetDejaVu(benchmark::State& state) {
  const auto& font = real_glyphs::dejavu_sans();
  std::vector<ClipperLib::Paths> all;
  for (const auto& g : font)
    if (g.n() >= 4) all.push_back(paths(g));
  for (auto _ : state)
    for (const auto& p : all) offset(p, 20.0);
}
BENCHMARK(BM_ClipperOneOffsetDejaVu)->Unit(benchmark::kMillisecond);
#endif

}  // namespace

BENCHMARK_MAIN();
