// The hidden-line engine beside Clipper: the union of 100 overlapping contours (about 5000
// points) and the union of every glyph of DejaVu Sans with itself (whole runs), each next
// to Clipper's union of the same polygons (the QK points taken as a polygon); and the
// stepwise union of one curved contour of 50 to 5000 curve points with a moved copy, next
// to Clipper's union of the same curve flattened to a chord error of 0.5 units, and of a
// cornered one of 50 to 5000 corners next to Clipper's union of its polygon. A glyph of
// two concentric curved contours of 500 and 2500 points each united with its moved copy,
// timed beside Clipper in the same run: "vs_clipper" (aim: at most 4) and "exponent".
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <map>
#include <vector>

#include "clipper_reference.h"
#include "hidden_line.h"
#include "hidden_line_shapes.h"
#include "median_seconds.h"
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

// A wavy ring of n curve points about (0, 0): r(a) = R + 20 sin(n a / 10), R growing
// with n so that neighbouring points stay about 12 units apart (a wave of 10 points, as
// the bowls and serifs of a glyph drawn at the 15000 body).
double wavy_radius(int n) { return 12.0 * n / (2 * M_PI); }
void wavy_point(int n, double a, double dx, double& px, double& py) {
  const double r = wavy_radius(n) + 20 * std::sin(n * a / 10);
  px = r * std::cos(a) + dx;
  py = r * std::sin(a) + 0.3 * dx;
}
// The ring through n points: curve points (curved) or corner points (cornered).
QkPoints wavy_contour(int n, double dx, int kind = 14) {
  QkPoints q;
  for (int i = 0; i <= n; ++i) {
    double px, py;
    wavy_point(n, 2 * M_PI * (i % n) / n, dx, px, py);
    q.add(i == 0 ? 12 : kind, float(std::round(px)), float(std::round(py)));
  }
  return q;
}
double wavy_shift(int n) { return 0.2 * wavy_radius(n); }

// The stepwise union of two glyphs: the points out, or -1 when it failed.
int stepwise_union(const QkPoints& a, const QkPoints& b, std::vector<std::int16_t>& k, std::vector<float>& x,
                   std::vector<float>& y, std::vector<float>& w) {
  float header[17] = {};
  int st = 0;
  for (int step = 1; step <= 3; ++step) {
    if (step < 3) {
      const QkPoints& q = step == 1 ? a : b;
      for (int i = 0; i < q.size(); ++i) { k[i] = q.kind[i]; x[i] = q.x[i]; y[i] = q.y[i]; }
      header[7] = float(q.size());
    }
    lghl_(2, step, 3, k.data(), x.data(), y.data(), w.data(), w.data(), w.data(), header, st);
    if (st != 0) return -1;
  }
  return int(header[7]);
}

// Stepwise union of the ring with its copy moved by (0.2 R, 0.06 R). A curve point loads
// as two arcs, so 5000 curve points a ring take 20000 segment points.
void union_with_moved_copy(benchmark::State& state, int kind) {
  const int n = int(state.range(0));
  const QkPoints a = wavy_contour(n, 0, kind), b = wavy_contour(n, wavy_shift(n), kind);
  const int cap = 4 * n + 10001;
  std::vector<std::int16_t> k(cap);
  std::vector<float> x(cap), y(cap), w(cap);
  int out = 0;
  for (auto _ : state) benchmark::DoNotOptimize(out = stepwise_union(a, b, k, x, y, w));
  if (out < 0) { state.SkipWithError("the union failed"); return; }
  state.counters["points_out"] = out;
  QkPoints r;
  for (int i = 0; i < out; ++i) r.add(k[i], x[i], y[i]);
  state.counters["area"] = qk_region_area2(r) / 2;
}
void BM_HiddenLineUnionCurvedContour(benchmark::State& state) { union_with_moved_copy(state, 14); }
BENCHMARK(BM_HiddenLineUnionCurvedContour)->Arg(50)->Arg(500)->Arg(2500)->Arg(5000)
    ->Unit(benchmark::kMillisecond);
void BM_HiddenLineUnionCorneredContour(benchmark::State& state) {
  union_with_moved_copy(state, 13);
}
BENCHMARK(BM_HiddenLineUnionCorneredContour)->Arg(50)->Arg(500)->Arg(5000)
    ->Unit(benchmark::kMillisecond);

#ifdef KORRIN_HAVE_CLIPPER
// The same ring flattened to a chord error of 0.5 units: each stretch of the curve is
// halved until its middle lies within 0.5 of its chord.
void wavy_flatten(int n, double dx, double a0, double a1, ClipperLib::Path& p, int depth) {
  double x0, y0, x1, y1, xm, ym;
  wavy_point(n, a0, dx, x0, y0);
  wavy_point(n, a1, dx, x1, y1);
  wavy_point(n, 0.5 * (a0 + a1), dx, xm, ym);
  const double len = std::hypot(x1 - x0, y1 - y0);
  const double dev = len > 0 ? std::fabs((x1 - x0) * (ym - y0) - (y1 - y0) * (xm - x0)) / len : 0;
  if (dev > 0.5 && depth < 20) {
    wavy_flatten(n, dx, a0, 0.5 * (a0 + a1), p, depth + 1);
    wavy_flatten(n, dx, 0.5 * (a0 + a1), a1, p, depth + 1);
    return;
  }
  p.push_back(ClipperLib::IntPoint(ClipperLib::cInt(std::llround(x0 * clipper_ref::kScale)),
                                   ClipperLib::cInt(std::llround(y0 * clipper_ref::kScale))));
}
ClipperLib::Path wavy_flat(int n, double dx) {
  ClipperLib::Path p;
  // Start from pieces of a tenth of a wave, so that no wave is passed over whole.
  const int pieces = n;
  for (int i = 0; i < pieces; ++i)
    wavy_flatten(n, dx, 2 * M_PI * i / pieces, 2 * M_PI * (i + 1) / pieces, p, 0);
  return p;
}

// Clipper's non-zero union of two paths, timed.
void clipper_union(benchmark::State& state, const ClipperLib::Path& a, const ClipperLib::Path& b) {
  std::size_t out = 0;
  double area = 0;
  for (auto _ : state) {
    ClipperLib::Clipper c;
    c.AddPath(a, ClipperLib::ptSubject, true);
    c.AddPath(b, ClipperLib::ptClip, true);
    ClipperLib::Paths res;
    c.Execute(ClipperLib::ctUnion, res, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    out = res.empty() ? 0 : res[0].size();
    benchmark::DoNotOptimize(out);
    area = 0;
    for (const auto& p : res) area += ClipperLib::Area(p);
  }
  state.counters["points_in"] = double(a.size());
  state.counters["points_out"] = double(out);
  state.counters["area"] = area / (clipper_ref::kScale * clipper_ref::kScale);
}

void BM_ClipperUnionCurvedContour(benchmark::State& state) {
  const int n = int(state.range(0));
  clipper_union(state, wavy_flat(n, 0), wavy_flat(n, wavy_shift(n)));
}
BENCHMARK(BM_ClipperUnionCurvedContour)->Arg(50)->Arg(500)->Arg(2500)->Arg(5000)
    ->Unit(benchmark::kMillisecond);

// The cornered ring is its own polygon.
ClipperLib::Path wavy_corners(int n, double dx) {
  ClipperLib::Path p;
  const QkPoints q = wavy_contour(n, dx, 13);
  for (int i = 0; i + 1 < q.size(); ++i)
    p.push_back(ClipperLib::IntPoint(ClipperLib::cInt(std::llround(q.x[i] * clipper_ref::kScale)),
                                     ClipperLib::cInt(std::llround(q.y[i] * clipper_ref::kScale))));
  return p;
}

void BM_ClipperUnionCorneredContour(benchmark::State& state) {
  const int n = int(state.range(0));
  clipper_union(state, wavy_corners(n, 0), wavy_corners(n, wavy_shift(n)));
}
BENCHMARK(BM_ClipperUnionCorneredContour)->Arg(50)->Arg(500)->Arg(5000)
    ->Unit(benchmark::kMillisecond);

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

// A glyph of two concentric wavy curved contours of n points each (the inner one the ring
// mirrored in x and drawn at 0.8 of its size: it runs the other way), moved by dx.
QkPoints concentric_glyph(int n, double dx) {
  QkPoints q = wavy_contour(n, dx);
  for (int i = 0; i <= n; ++i) {
    double px, py;
    wavy_point(n, 2 * M_PI * (i % n) / n, 0, px, py);
    q.add(i == 0 ? 12 : 14, float(std::round(0.8 * px + dx)), float(std::round(-0.8 * py + 0.3 * dx)));
  }
  return q;
}

void BM_HiddenLineUnionConcentricGlyph(benchmark::State& state) {
  const int n = int(state.range(0));
  const QkPoints a = concentric_glyph(n, 0), b = concentric_glyph(n, wavy_shift(n));
  const int cap = 8 * n + 10001;
  std::vector<std::int16_t> k(cap);
  std::vector<float> x(cap), y(cap), w(cap);
  int out = 0;
  for (auto _ : state) benchmark::DoNotOptimize(out = stepwise_union(a, b, k, x, y, w));
  if (out < 0) { state.SkipWithError("the union failed"); return; }
  state.counters["points_out"] = out;
  const double own = Bench_Median_Seconds([&] { stepwise_union(a, b, k, x, y, w); }, 5);
#ifdef KORRIN_HAVE_CLIPPER
  // The same glyphs flattened to a chord error of 0.5 units.
  auto flat = [n](double dx) {
    ClipperLib::Paths p{wavy_flat(n, dx), {}};
    for (const ClipperLib::IntPoint& q : wavy_flat(n, 0)) {
      p[1].push_back(ClipperLib::IntPoint(ClipperLib::cInt(std::llround(0.8 * double(q.X) + dx * clipper_ref::kScale)),
                                          ClipperLib::cInt(-std::llround(0.8 * double(q.Y)) +
                                                           std::llround(0.3 * dx * clipper_ref::kScale))));
    }
    return p;
  };
  const ClipperLib::Paths ca = flat(0), cb = flat(wavy_shift(n));
  const double clipper = Bench_Median_Seconds([&] {
    ClipperLib::Clipper c;
    c.AddPaths(ca, ClipperLib::ptSubject, true);
    c.AddPaths(cb, ClipperLib::ptClip, true);
    ClipperLib::Paths res;
    c.Execute(ClipperLib::ctUnion, res, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    benchmark::DoNotOptimize(res.size());
  }, 5);
  state.counters["clipper_ms"] = clipper * 1000;
  state.counters["vs_clipper"] = own / clipper;
#endif
  static std::map<int, double> before;
  before[n] = own;
  if (auto at = before.find(n); at != before.begin()) {
    const auto last = std::prev(at);
    state.counters["exponent"] = std::log(own / last->second) / std::log(double(n) / last->first);
  }
}
#ifdef KORRIN_HAVE_CLIPPER
BENCHMARK(BM_HiddenLineUnionConcentricGlyph)->Arg(500)->Arg(2500)->Unit(benchmark::kMillisecond);
#endif

}  // namespace
