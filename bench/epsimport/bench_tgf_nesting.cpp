// Nesting 5,000 disjoint and 5,000 nested squares into one group, and 10,000 point tests
// against a 10,000-vertex contour. Aim: under 100 ms each.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "tgf_bounds.h"
#include "tgf_inside.h"
#include "tgf_records.h"

namespace {

// Times how fast contours are nested into the tree under a signet's root, and how fast points are
// tested against one large contour. The closed five-point square built here is the input of the
// three nesting benchmarks; each makes 5,000 with the clock stopped and then times only the
// TGF_Contour_Insert calls. Every insert returns the root that the next one starts from, so the
// order of the squares decides the shape of the work. The point test builds its contour once,
// ahead of the timed loop.
TGF_Contour* square(float x, float y, float s) {
    TGF_Contour* c = nullptr;
    TGF_Contour_Create(&c, TGF_KIND_POINTS, 0);
    TGF_Contour_Alloc_Points(nullptr, c, 5);
    auto* p = static_cast<TGF_Point_Triple*>(c->elements);
    const float xy[5][2] = {{x, y}, {x + s, y}, {x + s, y + s}, {x, y + s}, {x, y}};
    for (int i = 0; i < 5; ++i) p[i] = {TGF_POINT_CORNER, xy[i][0], xy[i][1]};
    c->closed = 1;
    TGF_Contour_Compute_Bounds(c);
    return c;
}

void BM_NestDisjointSquares(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        TGF_Signet* g = nullptr;
        TGF_Signet_Create(&g, LIB_String("Color"));
        std::vector<TGF_Contour*> squares;
        // Unit squares on a pitch of 3, 100 to a row in 50 rows: i = 205 lands at (15, 6). The
        // gaps of 2 units keep the squares from touching.
        for (int i = 0; i < 5000; ++i) squares.push_back(square((i % 100) * 3.f, (i / 100) * 3.f, 1));
        state.ResumeTiming();
        for (TGF_Contour* c : squares) g->root = TGF_Contour_Insert(g->root, c);
        state.PauseTiming();
        TGF_Signet_Release(&g);
        // The clock has to run again before the pass ends, because the next pass opens with
        // PauseTiming.
        state.ResumeTiming();
    }
}
BENCHMARK(BM_NestDisjointSquares)->Unit(benchmark::kMillisecond);

void BM_NestNestedSquares(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        TGF_Signet* g = nullptr;
        TGF_Signet_Create(&g, LIB_String("Color"));
        std::vector<TGF_Contour*> squares;
        // Outermost first: each new square walks down the whole chain.
        for (int i = 0; i < 5000; ++i) squares.push_back(square(i * 1.f, i * 1.f, 20000.f - 2 * i));
        state.ResumeTiming();
        // Square i spans i to 20000 - i on both axes, so each lies 1 unit inside the one before;
        // the last, i = 4999, still has a side of 10002.
        for (TGF_Contour* c : squares) g->root = TGF_Contour_Insert(g->root, c);
        state.PauseTiming();
        TGF_Signet_Release(&g);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_NestNestedSquares)->Unit(benchmark::kMillisecond);

void BM_NestNestedSquaresInnermostFirst(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        TGF_Signet* g = nullptr;
        TGF_Signet_Create(&g, LIB_String("Color"));
        std::vector<TGF_Contour*> squares;
        // Innermost first: each new square takes the tree so far inside.
        for (int i = 4999; i >= 0; --i) squares.push_back(square(i * 1.f, i * 1.f, 20000.f - 2 * i));
        state.ResumeTiming();
        // Each square encloses all the earlier ones, so the returned root must be stored every
        // time or the new outermost square would be lost.
        for (TGF_Contour* c : squares) g->root = TGF_Contour_Insert(g->root, c);
        state.PauseTiming();
        TGF_Signet_Release(&g);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_NestNestedSquaresInnermostFirst)->Unit(benchmark::kMillisecond);

void BM_PointTests(benchmark::State& state) {
    const int n = 10000;
    TGF_Contour* c = nullptr;
    TGF_Contour_Create(&c, TGF_KIND_POINTS, 0);
    TGF_Contour_Alloc_Points(nullptr, c, n + 1);
    auto* p = static_cast<TGF_Point_Triple*>(c->elements);
    // Index n gives a full turn, so the extra point falls on the first one up to rounding.
    for (int i = 0; i <= n; ++i) {
        double a = 2 * M_PI * i / n;
        double r = 100 + 10 * std::sin(17 * a);
        p[i] = {TGF_POINT_CURVE, static_cast<float>(r * std::cos(a)), static_cast<float>(r * std::sin(a))};
    }
    c->closed = 1;
    TGF_Contour_Compute_Bounds(c);
    for (auto _ : state) {
        int inside = 0;
        for (int i = 0; i < 10000; ++i) {
            // The tests form a 100 by 100 grid from -110 to 107.8 on both axes, with i / 100 as a
            // whole-number row: i = 250 tests (0, -105.6). The contour's radius swings between 90
            // and 110, so the grid has points on both sides of it.
            inside += TGF_Point_Inside(static_cast<float>((i % 100) * 2.2 - 110), static_cast<float>((i / 100) * 2.2 - 110), c);
        }
        benchmark::DoNotOptimize(inside);
    }
    TGF_Contour_Free(&c, 0);
}
BENCHMARK(BM_PointTests)->Unit(benchmark::kMillisecond);

}  // namespace
