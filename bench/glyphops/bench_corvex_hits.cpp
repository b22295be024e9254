// Clicks and nearest-point searches on a 5000-point glyph: the editor runs them on every
// mouse move. Goal: below 50 microseconds a call.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "char_geometry.h"
#include "corvex_find.h"
#include "glyph_header.h"
#include "heptal.h"
#include "qk_char_data.h"

namespace {

// 50 contours of 100 points (start, curve and corner points, closing point), on a grid.
struct BigGlyph {
  // Filled by the constructor and released through FreeArrays in the destructor, so a copy of this
  // struct would free the same arrays twice.
  QKCharData g;
  BigGlyph() {
    std::vector<short> k;
    std::vector<float> x, y;
    for (int c = 0; c < 50; ++c) {
      // Ten columns and five rows, 3000 apart. With radii of 920 to 1080 a contour is at most
      // about 2160 wide, so neighbours stay clear of each other.
      const float cx = 3000.0f * (c % 10), cy = 3000.0f * (c / 10);
      for (int i = 0; i < 99; ++i) {
        const double a = 6.283185307 * i / 99;
        const float r = 1000.0f + 80.0f * static_cast<float>(std::sin(7 * a));
        // Every fifth point after the start is a corner, 19 in a contour, and the others are curve
        // points.
        k.push_back(i == 0 ? 12 : (i % 5 == 0 ? 13 : 14));
        x.push_back(std::round(cx + r * static_cast<float>(std::cos(a))));
        y.push_back(std::round(cy + r * static_cast<float>(std::sin(a))));
      }
      k.push_back(13);
      // With 99 points of this contour stored, size() - 99 is the index of its first: for the
      // second contour, 199 - 99 = 100. The closing point therefore repeats the start exactly.
      x.push_back(x[x.size() - 99]);
      y.push_back(y[y.size() - 99]);
    }
    const int n = static_cast<int>(k.size());
    // Sizes are in bytes: 2 for a kind, 4 for a coordinate.
    GetMemory(&g.m_hKinds, n * 2);
    GetMemory(&g.m_hX, n * 4);
    GetMemory(&g.m_hY, n * 4);
    GetMemory(&g.m_hSelect, n * 4);
    {
      // The inner scope ends these lock holders before the glyph is used further.
      HandleClass hk(g.m_hKinds, 1), hx(g.m_hX, 1), hy(g.m_hY, 1);
      std::memcpy(hk.Lock(), k.data(), n * 2);
      std::memcpy(hx.Lock(), x.data(), n * 4);
      std::memcpy(hy.Lock(), y.data(), n * 4);
    }
    // The count is 50 * 100 = 5000, which fits the 16-bit header field.
    g.m_header[7] = static_cast<std::int16_t>(n);
    std::vector<std::int16_t> area(2 + 6 * 60, 0);
    int status = 0;
    // The contour data is worked out from the local vectors into area first, and only then passed
    // on to the glyph's header.
    fkhqk_(k.data(), x.data(), y.data(), n, area.data(), static_cast<int>(area.size()), status);
    Jorrel_UpdateContourHeader(&g, area.data());
  }
  ~BigGlyph() { g.FreeArrays(); }
};

// Built on the first call and shared by the benchmarks, which fetch it before their timed loops,
// so construction is not measured.
BigGlyph& glyph() {
  static BigGlyph b;
  return b;
}

// The fixed seed gives every benchmark the same 256 positions. They spread over the whole grid and
// half a pitch beyond its outer centres, so they fall near outlines as well as in the gaps.
std::vector<std::pair<float, float>> clicks() {
  std::mt19937 rnd(5);
  std::uniform_real_distribution<float> ux(-1500, 28500), uy(-1500, 13500);
  std::vector<std::pair<float, float>> out;
  for (int i = 0; i < 256; ++i) out.push_back({ux(rnd), uy(rnd)});
  return out;
}

void BM_IsClickOnPoint(benchmark::State& state) {
  auto& b = glyph();
  const auto pts = clicks();
  float tol = 8;
  std::size_t i = 0;
  for (auto _ : state) {
    int c, p;
    // The mask works because there are 256 positions: after index 255 it goes back to 0.
    const auto& q = pts[i++ & 255];
    benchmark::DoNotOptimize(Corvex_IsClickOnPoint(&tol, &b.g, q.first, q.second, &c, &p));
  }
}
BENCHMARK(BM_IsClickOnPoint)->Unit(benchmark::kMicrosecond);

void BM_IsClickOnPointDP(benchmark::State& state) {
  auto& b = glyph();
  const auto pts = clicks();
  std::size_t i = 0;
  for (auto _ : state) {
    int c, p;
    // Here the position is turned into whole pixels at 20 units each, with y running down from
    // 800: (3000, 3000) becomes (150, 650). The scale 0.05 and the origin 0, 800 passed below
    // match this conversion and must change with it.
    const auto& q = pts[i++ & 255];
    benchmark::DoNotOptimize(Corvex_IsClickOnPointDP(nullptr, &b.g, static_cast<int>(q.first / 20),
                                                     static_cast<int>(800 - q.second / 20), &c,
                                                     &p, 0.05f, 0, 800));
  }
}
BENCHMARK(BM_IsClickOnPointDP)->Unit(benchmark::kMicrosecond);

void BM_FindQKPoint(benchmark::State& state) {
  auto& b = glyph();
  const auto pts = clicks();
  std::size_t i = 0;
  for (auto _ : state) {
    int c, p;
    const auto& q = pts[i++ & 255];
    // The answer comes back through the pointers, so p is what the next line keeps in use.
    Corvex_FindQKPoint(&b.g, q.first, q.second, &c, &p);
    benchmark::DoNotOptimize(p);
  }
}
BENCHMARK(BM_FindQKPoint)->Unit(benchmark::kMicrosecond);

// The nearest outline position also computes the tangent data of every contour.
void BM_FindQKPointFromContour(benchmark::State& state) {
  auto& b = glyph();
  const auto pts = clicks();
  std::size_t i = 0;
  for (auto _ : state) {
    int c, p;
    const auto& q = pts[i++ & 255];
    Corvex_FindQKPointFromContour(&b.g, q.first, q.second, &c, &p);
    benchmark::DoNotOptimize(p);
  }
}
BENCHMARK(BM_FindQKPointFromContour)->Unit(benchmark::kMicrosecond);

// This search takes a point number instead of a position, so it needs no clicks.
void BM_FindBeginEndOfCurve(benchmark::State& state) {
  auto& b = glyph();
  int point = 1;
  for (auto _ : state) {
    int begin, end;
    Corvex_FindBeginEndOfCurve(&b.g, point, &begin, &end);
    benchmark::DoNotOptimize(end);
    point = point % 5000 + 37;
  }
}
BENCHMARK(BM_FindBeginEndOfCurve)->Unit(benchmark::kMicrosecond);

}  // namespace
