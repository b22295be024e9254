// Offsets, strokes and the font road: a group of 300 DejaVu Sans glyph contours grown by
// 1 % of the em, the stroke outline of a 10,000-element path, and lmr10 rendered into one
// group per glyph through the direct converter.
// Aims (release build): under 200 ms, under 200 ms and under 1 s.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "ps_environment.h"
#include "ps_execute.h"
#include "ps_font_render.h"
#include "ps_stack_dict.h"
#include "ps_to_qk.h"
#include "real_glyphs.h"
#include "tgf_bounds.h"
#include "tgf_offset.h"
#include "tgf_records.h"
#include "tgf_stroke.h"

namespace {

// Times three jobs on prepared input: growing a group of glyph contours, outlining a long stroked
// path, and rendering a loaded font into a table of groups. Each benchmark builds its source once
// before the loop, and each pass makes a fresh result that is freed with the clock stopped. The
// font benchmark also needs an outside tool and a PostScript environment, which are set up in a
// fixed order: dictionary, fill operator, font file, then rendering. A missing font or a failed
// tool skips the benchmark with a message.
void BM_OffsetGroupOfGlyphContours(benchmark::State& state) {
    std::string error;
    const auto& glyphs = real_glyphs::dejavu_sans(&error);
    if (glyphs.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    // Glyphs side by side, every contour of each, until 300 contours.
    TGF_Signet* g = nullptr;
    TGF_Signet_Create(&g, LIB_String("G"));
    int contours = 0;
    float x = 0;
    for (size_t i = 0; contours < 300 && i < glyphs.size(); ++i) {
        const real_glyphs::Glyph& glyph = glyphs[i];
        // The loop has no step of its own: s moves to e, the start of the next contour, at the
        // bottom.
        for (int s = 0; s < glyph.n() && contours < 300;) {
            // Kind 12 opens a contour. The scan starts one past s, since it would otherwise stop
            // at once on the contour's own opening point.
            int e = s + 1;
            while (e < glyph.n() && glyph.kinds[e] != 12) ++e;
            // Runs of fewer than 3 points are passed over and do not count towards the 300.
            if (e - s >= 3) {
                TGF_Contour* c = nullptr;
                TGF_Contour_Create(&c, TGF_KIND_POINTS, 0);
                TGF_Contour_Alloc_Points(nullptr, c, e - s);
                auto* p = static_cast<TGF_Point_Triple*>(c->elements);
                // Kinds are stored 11 lower, so the opening 12 becomes 1, and x carries the
                // glyph's place in the row.
                for (int k = s; k < e; ++k) p[k - s] = {glyph.kinds[k] - 11, glyph.x[k] + x, glyph.y[k]};
                c->closed = 1;
                TGF_Contour_Compute_Bounds(c);
                g->root = TGF_Contour_Insert(g->root, c);
                ++contours;
            }
            s = e;
        }
        // An advance of 1100 puts the next glyph 1300 further on. Zero or negative advances count
        // as 1000, so the row still moves forward.
        x += static_cast<float>(glyph.advance > 0 ? glyph.advance : 1000) + 200;
    }
    for (auto _ : state) {
        TGF_Signet* out = nullptr;
        // 1 % of an em of 2048 units.
        TGF_Signet_Offset(g, &out, 20.48);
        benchmark::DoNotOptimize(out);
        state.PauseTiming();
        TGF_Signet_Release(&out);
        state.ResumeTiming();
    }
    TGF_Signet_Release(&g);
}
BENCHMARK(BM_OffsetGroupOfGlyphContours)->Unit(benchmark::kMillisecond);

void BM_StrokeOutlineOfALongPath(benchmark::State& state) {
    // A wave of 10,000 short lines.
    TGF_Contour* path = nullptr;
    TGF_Contour_Create(&path, TGF_KIND_NODES, 0);
    // Both ends are included: 10,001 nodes make the 10,000 lines.
    for (int i = 0; i <= 10000; ++i) {
        TGF_Contour_Append_Node(path, 0, 0, static_cast<float>(i), static_cast<float>(20 * std::sin(i * 0.05)), 0);
    }
    TGF_Contour_Compute_Bounds(path);
    for (auto _ : state) {
        TGF_Contour* out = TGF_Contour_Stroke_Outline(path, 2, 1, 1, 10, 0);
        benchmark::DoNotOptimize(out);
        state.PauseTiming();
        TGF_Contour_Free_Tree(&out, 0);
        state.ResumeTiming();
    }
    TGF_Contour_Free(&path, 0);
}
BENCHMARK(BM_StrokeOutlineOfALongPath)->Unit(benchmark::kMillisecond);

void BM_RenderLmr10(benchmark::State& state) {
    const std::string folder = std::filesystem::temp_directory_path() / "korrin-bench-render";
    std::filesystem::create_directories(folder);
    const std::string pfa = folder + "/lmr10.pfa";
    const std::string command =
        "t1ascii /usr/share/texmf/fonts/type1/public/lm/lmr10.pfb > '" + pfa + "'";
    // The shell runs the conversion, and any non-zero result ends the benchmark before an
    // environment exists.
    if (std::system(command.c_str()) != 0) {
        state.SkipWithError("t1ascii failed");
        return;
    }
    PS_Environment* env = nullptr;
    PS_Init(&env, LIB_String("PS_SETUP.PS"), LIB_String(KORRIN_BINARY_DIR "/share/tarsel/"));
    // System_Dict is on the dictionary stack only while fill is bound to PS_To_QK, and is popped
    // again before the font is loaded.
    PS_Push_Dict_Stack(env, env->System_Dict);
    PS_Item* error = PS_Define_C_Function(env, LIB_String("fill"), PS_To_QK);
    PS_Release_Item(env, &error);
    PS_Item* dict = PS_Pop_Dict_Stack(env);
    PS_Release_Item(env, &dict);
    // Loading happens once, so the passes time the rendering and not the reading of the font.
    PS_Load_File(env, LIB_String(pfa.c_str()));
    for (auto _ : state) {
        PS_Item* name = PS_Create_String_Item(env, LIB_String("lmr10"));
        // When the push fails the stack has not taken the name, so it is freed here.
        if (!PS_Push_Oper_Stack(env, name)) PS_Free_Item(env, &name);
        error = PS_Render_Font_Groups(env);
        PS_Release_Item(env, &error);
        // The finished table is collected by a separate call after rendering, and this loop then
        // has to free it.
        TGF_Font_Table* table = PS_Render_Font_Take_Table();
        benchmark::DoNotOptimize(table);
        state.PauseTiming();
        TGF_Font_Table_Free(&table);
        state.ResumeTiming();
    }
    PS_Reset_Environment(&env);
    PS_Free_Environment(&env);
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_RenderLmr10)->Unit(benchmark::kMillisecond);

}  // namespace
