// Overlap removal: two crossing 1,000-element contours, and a group holding a line of 300
// overlapping DejaVu Sans glyph contours (biarc contours of the test helper's glyphs).
// Aims (release build): under 50 ms and under 200 ms.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "real_glyphs.h"
#include "tgf_booleans.h"
#include "tgf_bounds.h"
#include "tgf_records.h"

namespace {

// Times overlap removal on groups of closed contours that are built before the clock starts. A
// contour gets its points first, then its closed flag and bounds, and is then inserted into a
// group whose own bounds are brought up to date. The finished group goes to one shared loop, which
// releases it at the end.
TGF_Contour* polygon(float cx, float cy, float r, int n, float wobble) {
    TGF_Contour* c = nullptr;
    TGF_Contour_Create(&c, TGF_KIND_POINTS, 0);
    TGF_Contour_Alloc_Points(nullptr, c, n + 1);
    auto* p = static_cast<TGF_Point_Triple*>(c->elements);
    for (int i = 0; i <= n; ++i) {
        // The remainder gives the last point the angle 0 again, so it equals the first exactly;
        // computed at a full turn, rounding could set them apart.
        double a = 2 * M_PI * (i % n) / n;
        // Seven waves run round the circle; with r = 1000 and wobble = 0.1 the radius swings
        // between 900 and 1100.
        double rr = r * (1 + wobble * std::sin(7 * a));
        p[i] = {TGF_POINT_CORNER, static_cast<float>(cx + rr * std::cos(a)), static_cast<float>(cy + rr * std::sin(a))};
    }
    p[0].kind = TGF_POINT_START;
    c->closed = 1;
    TGF_Contour_Compute_Bounds(c);
    return c;
}

TGF_Signet* group_of(const std::vector<TGF_Contour*>& contours) {
    TGF_Signet* g = nullptr;
    TGF_Signet_Create(&g, LIB_String("Color"));
    // An insertion can change the root, so the returned one is kept each time.
    for (TGF_Contour* c : contours) g->root = TGF_Contour_Insert(g->root, c);
    TGF_Signet_Update_Bounds(g);
    return g;
}

// Takes the group over: callers must not use it afterwards. The same group is the input of each
// iteration.
void run(benchmark::State& state, TGF_Signet* g) {
    for (auto _ : state) {
        TGF_Signet* out = nullptr;
        TGF_Signet_Remove_Overlaps(g, &out);
        benchmark::DoNotOptimize(out);
        // Releasing the result is kept out of the measured time.
        state.PauseTiming();
        TGF_Signet_Release(&out);
        state.ResumeTiming();
    }
    TGF_Signet_Release(&g);
}

void BM_RemoveOverlapsTwoCrossingContours(benchmark::State& state) {
    // The centres lie about 608 apart, less than two radii, so the outlines cross.
    run(state, group_of({polygon(0, 0, 1000, 1000, 0.1f), polygon(600, 100, 1000, 1000, 0.1f)}));
}
BENCHMARK(BM_RemoveOverlapsTwoCrossingContours)->Unit(benchmark::kMillisecond);

void BM_RemoveOverlapsLineOfGlyphContours(benchmark::State& state) {
    std::string error;
    const auto& glyphs = real_glyphs::dejavu_sans(&error);
    if (glyphs.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    // The outer contour of each of a few round and straight glyphs, repeated along a line
    // with each contour overlapping the next.
    std::vector<TGF_Contour*> contours;
    const char* names[] = {"o", "e", "c", "s", "n", "a", "d", "b"};
    float x = 0;
    for (int i = 0; contours.size() < 300; ++i) {
        const real_glyphs::Glyph* g = nullptr;
        for (const auto& h : glyphs) {
            if (h.name == names[i % 8]) g = &h;
        }
        if (g == nullptr) break;
        // Starts past point 0 and stops at the next point of kind 12 or at the end, so e is the
        // number of points to copy.
        int e = 1;
        while (e < g->n() && g->kinds[e] != 12) ++e;
        TGF_Contour* c = nullptr;
        TGF_Contour_Create(&c, TGF_KIND_POINTS, 0);
        TGF_Contour_Alloc_Points(nullptr, c, e);
        auto* p = static_cast<TGF_Point_Triple*>(c->elements);
        for (int k = 0; k < e; ++k) p[k] = {g->kinds[k] - 11, g->x[k] + x, g->y[k]};
        c->closed = 1;
        TGF_Contour_Compute_Bounds(c);
        contours.push_back(c);
        // A step of 0.6 of the advance makes neighbours overlap; a glyph without an advance moves
        // the line on by 600.
        x += 0.6f * static_cast<float>(g->advance > 0 ? g->advance : 1000);
    }
    run(state, group_of(contours));
}
BENCHMARK(BM_RemoveOverlapsLineOfGlyphContours)->Unit(benchmark::kMillisecond);

}  // namespace
