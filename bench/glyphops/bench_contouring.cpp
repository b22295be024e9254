// Contouring: six passes of mode 11 on a glyph of 1000 points, and one pass over every
// glyph of DejaVu Sans, beside Clipper offsetting the polygons of the same points; and
// single curved and cornered contours of 50, 500 and 5000 points offset by +-100 units
// beside Clipper offsetting the outline drawn (curves flattened to a chord error of 0.5
// units along the line-and-arc form of the contouring, mitre joins).
// Long curved contours offset by 20 units, each timed beside Clipper on the same outline
// drawn ("vs_clipper": the median time over Clipper's, aim at most 4): the wavy ring above
// of 500 to 9000 points ("exponent": the growth from the size before, aim at most 1.3),
// and a glyph of two concentric round contours of 2500 curve points each, offset 50 times.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "char_geometry.h"
#include "contouring.h"
#include "corvex_contouring.h"
#include "glyph_header.h"
#include "heptal.h"
#include "median_seconds.h"
#include "real_glyphs.h"
#ifdef KORRIN_HAVE_CLIPPER
#include <polyclipping/clipper.hpp>
#endif

namespace {

// A wavy ring of n curve points (and the closing point): radius 6000 with n / 50 waves
// (at least 2) of 150 units, so that an inward offset of 100 cuts a loop at every crest.
real_glyphs::Glyph wavy(int n) {
  real_glyphs::Glyph g;
  const int waves = std::max(2, n / 50);
  for (int i = 0; i < n; ++i) {
    const double a = 2 * M_PI * i / n;
    const double r = 6000 + 150 * std::sin(waves * a);
    g.kinds.push_back(i == 0 ? 12 : 14);
    g.x.push_back(float(std::lround(7000 + r * std::cos(a))));
    g.y.push_back(float(std::lround(7000 + r * std::sin(a))));
  }
  g.kinds.push_back(14);
  g.x.push_back(g.x[0]);
  g.y.push_back(g.y[0]);
  return g;
}

// A gear of n corners (and the closing point) about (c, c): teeth of tooth points, radii
// r and r + 300.
real_glyphs::Glyph cog_ring(int n, int tooth, double r, double c) {
  real_glyphs::Glyph g;
  for (int i = 0; i < n; ++i) {
    const double a = 2 * M_PI * i / n;
    const double ri = (i / tooth) % 2 == 0 ? r : r + 300;
    g.kinds.push_back(i == 0 ? 12 : 13);
    g.x.push_back(float(std::lround(c + ri * std::cos(a))));
    g.y.push_back(float(std::lround(c + ri * std::sin(a))));
  }
  g.kinds.push_back(13);
  g.x.push_back(g.x[0]);
  g.y.push_back(g.y[0]);
  return g;
}

// A gear of 999 corners: teeth of 10 points, radii 4000 and 4300.
real_glyphs::Glyph gear() { return cog_ring(999, 10, 4000, 5000); }

// A gear of n corners: teeth of 10 points (5 below 50 points), radii 6000 and 6300.
real_glyphs::Glyph cogs(int n) { return cog_ring(n, n < 50 ? 5 : 10, 6000, 7000); }

// The contouring's status (0 done).
int contour(const real_glyphs::Glyph& src, const std::vector<float>& params) {
  QKCharData g;
  real_glyphs::to_char_data(src, g);
  std::vector<float> p = params;
  Corvex_Contouring(&g, p.data(), 0, 11);
  benchmark::DoNotOptimize(g.PointCount());
  g.FreeArrays();
  return int(p[19]);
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

// One contour offset by +100 and by -100 units (mode 11).
void BM_CurvedContour(benchmark::State& state) {
  const auto g = wavy(int(state.range(0)));
  const auto out = one_pass(100), in = one_pass(-100);
  for (auto _ : state) {
    contour(g, out);
    contour(g, in);
  }
}
BENCHMARK(BM_CurvedContour)->Arg(50)->Arg(500)->Arg(5000)->Arg(9000)->Unit(benchmark::kMillisecond);

void BM_CorneredContour(benchmark::State& state) {
  const auto g = cogs(int(state.range(0)));
  const auto out = one_pass(100), in = one_pass(-100);
  for (auto _ : state) {
    contour(g, out);
    contour(g, in);
  }
}
BENCHMARK(BM_CorneredContour)->Arg(50)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

// A round contour of n curve points about (c, c) with radius r, an inner one running the
// other way.
void round_ring(real_glyphs::Glyph& g, int n, double r, double c, bool inner) {
  const std::size_t first = g.kinds.size();
  for (int i = 0; i < n; ++i) {
    const double a = (inner ? -2 : 2) * M_PI * i / n;
    const double ri = r;
    g.kinds.push_back(i == 0 ? 12 : 14);
    g.x.push_back(float(std::lround(c + ri * std::cos(a))));
    g.y.push_back(float(std::lround(c + ri * std::sin(a))));
  }
  g.kinds.push_back(14);
  g.x.push_back(g.x[first]);
  g.y.push_back(g.y[first]);
}

// Two concentric round contours of n points each, 400 units apart.
real_glyphs::Glyph concentric(int n) {
  real_glyphs::Glyph g;
  round_ring(g, n, 6000, 7000, false);
  round_ring(g, n, 5600, 7000, true);
  return g;
}

#ifdef KORRIN_HAVE_CLIPPER
ClipperLib::Paths drawn(const real_glyphs::Glyph& g);
void offset(const ClipperLib::Paths& in, double delta);
#endif

// The offset of a glyph by +20 units, `times` over, timed beside Clipper's offset of it
// drawn; the growth in the points of the glyph from the size before under the same key.
void offset_beside_clipper(benchmark::State& state, const real_glyphs::Glyph& g, int times, const char* key) {
  const auto p = one_pass(20);
  auto ours = [&] {
    for (int i = 0; i < times; ++i) contour(g, p);
  };
  for (auto _ : state) ours();
  const double own = Bench_Median_Seconds(ours, 3);
  state.counters["points"] = double(g.n());
  state.counters["status"] = contour(g, p);
#ifdef KORRIN_HAVE_CLIPPER
  const auto in = drawn(g);
  const double clipper = Bench_Median_Seconds([&] {
    for (int i = 0; i < times; ++i) offset(in, 20.0);
  }, 3);
  state.counters["clipper_ms"] = clipper * 1000;
  state.counters["vs_clipper"] = own / clipper;
#endif
  static std::map<std::string, std::map<int, double>> before;
  auto& sizes = before[key];
  sizes[g.n()] = own;
  if (auto at = sizes.find(g.n()); at != sizes.begin()) {
    const auto last = std::prev(at);
    state.counters["exponent"] = std::log(own / last->second) / std::log(double(g.n()) / last->first);
  }
}

void BM_WavyContourOffset20(benchmark::State& state) {
  offset_beside_clipper(state, wavy(int(state.range(0))), 1, "wavy");
}
BENCHMARK(BM_WavyContourOffset20)->Arg(500)->Arg(2000)->Arg(5000)->Arg(9000)->Unit(benchmark::kMillisecond);

void BM_ConcentricContoursOffset20(benchmark::State& state) {
  offset_beside_clipper(state, concentric(2500), 50, "concentric");
}
BENCHMARK(BM_ConcentricContoursOffset20)->Unit(benchmark::kMillisecond)->Iterations(1);

#ifdef KORRIN_HAVE_CLIPPER
// The outline of a glyph drawn: every curve section as the arcs of its biarc (qkgk_),
// flattened to a chord error of 0.5 units, in Clipper's integer units (1/16 unit).
ClipperLib::Paths drawn(const real_glyphs::Glyph& g) {
  const int n = g.n();
  const int cap = 4 * n + 16;
  std::vector<float> ext(6, 0.f), ext2(6, 0.f), gx(cap), gy(cap), cx(cap), cy(cap), r(cap);
  std::vector<short> gk(cap);
  std::vector<float> w1(n + 1), w2(n + 1), w3(n + 1), w4(n + 1), w5(n + 1), w7(2 * n + 2);
  int count = 0, st = 0;
  qkgk_(n, ext.data(), g.x.data(), g.y.data(), g.kinds.data(), cap, count, ext2.data(),
        gx.data(), gy.data(), gk.data(), w1.data(), w2.data(), w3.data(), w4.data(), w5.data(),
        w7.data(), cx.data(), cy.data(), r.data(), n + 1, st);
  ClipperLib::Paths out;
  auto put = [&](double px, double py) {
    out.back().push_back(ClipperLib::IntPoint(ClipperLib::cInt(std::llround(px * 16)),
                                              ClipperLib::cInt(std::llround(py * 16))));
  };
  double sx = 0, sy = 0;
  for (int i = 0; i < count && st == 0; ++i) {
    const int type = gk[i] / 16;
    const double ex = gx[i], ey = gy[i];
    if (type == 1) {
      out.emplace_back();
    } else if ((type == 3 || type == 4) && r[i] > 0.5 && !out.empty()) {
      const double ox = sx - cx[i], oy = sy - cy[i], rad = r[i];
      const double dir = type == 4 ? 1.0 : -1.0;
      const double a0 = std::atan2(sy - oy, sx - ox);
      double sweep = std::fmod(dir * (std::atan2(ey - oy, ex - ox) - a0), 2 * M_PI);
      if (sweep < 0) sweep += 2 * M_PI;
      const double step = 2 * std::acos(1 - 0.5 / rad);
      const int pieces = std::min(10000, 1 + int(sweep / std::max(step, 1e-4)));
      for (int p = 1; p < pieces; ++p) {
        const double a = a0 + dir * sweep * p / pieces;
        put(ox + rad * std::cos(a), oy + rad * std::sin(a));
      }
    }
    if (!out.empty()) put(ex, ey);
    sx = ex;
    sy = ey;
  }
  return out;
}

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
  ClipperLib::ClipperOffset co(10.0);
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

void BM_ClipperCurvedContour(benchmark::State& state) {
  const auto in = drawn(wavy(int(state.range(0))));
  std::size_t points = 0;
  for (const auto& p : in) points += p.size();
  for (auto _ : state) {
    offset(in, 100.0);
    offset(in, -100.0);
  }
  state.counters["drawn_points"] = double(points);
}
BENCHMARK(BM_ClipperCurvedContour)->Arg(50)->Arg(500)->Arg(5000)->Arg(9000)->Unit(benchmark::kMillisecond);

void BM_ClipperCorneredContour(benchmark::State& state) {
  const auto in = drawn(cogs(int(state.range(0))));
  for (auto _ : state) {
    offset(in, 100.0);
    offset(in, -100.0);
  }
}
BENCHMARK(BM_ClipperCorneredContour)->Arg(50)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);
#endif

}  // namespace

BENCHMARK_MAIN();
