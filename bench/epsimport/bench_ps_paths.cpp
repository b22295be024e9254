// Path building speed. Aims: a 10 MB file of 200,000 segments (moveto, lineto, curveto,
// arcs, closepath) under a rotated CTM, painted through a recording hook, no slower than
// Ghostscript on the same file ("gs -q -dNODISPLAY -dBATCH", less its start-up on an empty
// file, measured beside it as BM_Ghostscript_Segments; the "vs_gs" counter is the ratio of
// processor times, aim 1.5 at the most); 100,000 single-segment subpaths
// built by the path operators under 50 ms.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <streambuf>
#include <string>

#include "cpu_times.h"
#include "ps_environment.h"
#include "ps_execute.h"
#include "ps_gstate.h"
#include "ps_path.h"
#include "ps_stack_dict.h"

namespace {

struct Null_Buffer : std::streambuf {
    int overflow(int c) override { return c; }
};

struct Quiet {
    Null_Buffer buffer;
    std::streambuf* old = std::cout.rdbuf(&buffer);
    ~Quiet() { std::cout.rdbuf(old); }
};

int64_t painted_segments = 0;

// The paint hook: walks the painted path and clears it, as the EPS import's does.
PS_Item* count_and_clear(PS_Environment* env) {
    if (PS_GState* g = PS_Get_GState(env)) {
        for (const PS_Subpath* sub = g->Path; sub != nullptr; sub = sub->next) {
            for (const PS_Segment* s = sub->segments; s != nullptr; s = s->next) ++painted_segments;
        }
    }
    return PS_Function_newpath(env);
}

PS_Environment* start() {
    Quiet quiet;
    PS_Environment* env = nullptr;
    PS_Init(&env, LIB_String("PS_SETUP.PS"), LIB_String("/nonexistent-korrin-folder/"));
    for (const char* name : {"fill", "eofill", "stroke"}) {
        PS_Item* error = PS_Define_C_Function(env, LIB_String(name), count_and_clear);
        PS_Release_Item(env, &error);
    }
    return env;
}

// 200,000 segments in about 10 MB: each group a moveto, two linetos, a curveto, an arc
// and a closepath (six segments); a fill after every 50 groups.
std::string segment_file() {
    std::string text = "%!PS-Adobe-3.0\n30 rotate 0.5 0.5 scale\n";
    char line[512];
    int segments = 0;
    for (int g = 0; segments < 200000; ++g) {
        double x = (g % 97) * 3.14159265, y = (g % 89) * 2.71828183;
        std::snprintf(line, sizeof line,
                      "%.6f %.6f moveto %.6f %.6f lineto %.6f %.6f lineto\n"
                      "%.6f %.6f %.6f %.6f %.6f %.6f curveto\n"
                      "%.6f %.6f %.6f %.6f %.6f arc closepath %% group %08d padding........\n",
                      x, y, x + 10.125, y, x + 10.125, y + 5.25, x + 8.5, y + 9.75, x + 2.5,
                      y + 9.75, x, y + 5.5, x + 5.0625, y + 5.0625, 1.5, 30.0, 300.0, g);
        text += line;
        segments += 6;
        if (g % 50 == 49) text += "fill\n";
    }
    text += "fill\n";
    while (text.size() < (10u << 20)) text += "% filler line of the benchmark file ............................\n";
    return text;
}

struct Scratch {
    std::string path;
    explicit Scratch(const std::string& bytes) {
        char name[] = "/tmp/korrin-bench-pspaths-XXXXXX";
        int fd = ::mkstemp(name);
        if (fd >= 0) ::close(fd);
        path = name;
        std::ofstream(path, std::ios::binary) << bytes;
    }
    ~Scratch() { std::remove(path.c_str()); }
};

// Ghostscript's processor time on a file less that on an empty one (medians of five runs);
// negative when it is not installed.
double ghostscript_cpu_seconds(const std::string& path) {
    if (std::system("gs --version >/dev/null 2>&1") != 0) return -1;
    Scratch empty("%!PS\n");
    auto median = [](const std::string& p) {
        std::vector<double> runs;
        for (int i = 0; i < 5; ++i) {
            const double start = Bench_Children_Cpu_Seconds();
            if (std::system(("gs -q -dNODISPLAY -dBATCH -dNOPAUSE '" + p + "' >/dev/null 2>&1").c_str()) != 0) return -1.0;
            runs.push_back(Bench_Children_Cpu_Seconds() - start);
        }
        std::sort(runs.begin(), runs.end());
        return runs[2];
    };
    const double full = median(path), base = median(empty.path);
    return full < 0 || base < 0 ? -1 : full - base;
}

void BM_Segments_Under_Rotation(benchmark::State& state) {
    Scratch file(segment_file());
    const double gs = ghostscript_cpu_seconds(file.path);
    std::vector<double> runs;
    for (auto _ : state) {
        const double began = Bench_Own_Cpu_Seconds();
        PS_Environment* env = start();
        painted_segments = 0;
        {
            Quiet quiet;
            PS_Load_File(env, LIB_String(file.path.c_str()));
        }
        benchmark::DoNotOptimize(painted_segments);
        runs.push_back(Bench_Own_Cpu_Seconds() - began);
        state.PauseTiming();
        PS_Free_Environment(&env);
        state.ResumeTiming();
    }
    state.counters["segments"] = static_cast<double>(painted_segments);
    // The ratio of processor times beside Ghostscript (aim: at most 1.5).
    std::sort(runs.begin(), runs.end());
    if (gs > 0 && !runs.empty()) {
        state.counters["gs_ms"] = gs * 1000;
        state.counters["vs_gs"] = runs[runs.size() / 2] / gs;
    }
}
BENCHMARK(BM_Segments_Under_Rotation)->Unit(benchmark::kMillisecond);

double run_seconds(const std::string& command) {
    auto t0 = std::chrono::steady_clock::now();
    if (std::system(command.c_str()) != 0) return -1;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Ghostscript on the same file, less its start-up on an empty one.
void BM_Ghostscript_Segments(benchmark::State& state) {
    if (std::system("gs --version >/dev/null 2>&1") != 0) {
        state.SkipWithError("ghostscript is not installed");
        return;
    }
    Scratch file(segment_file());
    Scratch empty("%!PS\n");
    for (auto _ : state) {
        double full = run_seconds("gs -q -dNODISPLAY -dBATCH -dNOPAUSE '" + file.path + "' >/dev/null 2>&1");
        double base = run_seconds("gs -q -dNODISPLAY -dBATCH -dNOPAUSE '" + empty.path + "' >/dev/null 2>&1");
        state.SetIterationTime(full - base);
    }
}
BENCHMARK(BM_Ghostscript_Segments)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// The path operators alone: moveto called 100,000 times on pushed numbers.
void BM_Single_Segment_Subpaths(benchmark::State& state) {
    int64_t subpaths = 0;
    for (auto _ : state) {
        state.PauseTiming();
        PS_Environment* env = start();
        state.ResumeTiming();
        for (int i = 0; i < 100000; ++i) {
            PS_Push_Oper_Stack(env, PS_Create_Integer_Item(env, i % 1000));
            PS_Push_Oper_Stack(env, PS_Create_Integer_Item(env, i / 1000));
            PS_Function_moveto(env);
        }
        state.PauseTiming();
        subpaths = 0;
        for (const PS_Subpath* sub = PS_Get_GState(env)->Path; sub != nullptr; sub = sub->next) ++subpaths;
        PS_Free_Environment(&env);
        state.ResumeTiming();
    }
    state.counters["subpaths"] = static_cast<double>(subpaths);
}
BENCHMARK(BM_Single_Segment_Subpaths)->Unit(benchmark::kMillisecond);

// The same subpaths from PostScript text, scanner and dispatch included.
void BM_Single_Segment_Subpaths_From_Text(benchmark::State& state) {
    std::string program;
    char line[64];
    for (int i = 0; i < 100000; ++i) {
        std::snprintf(line, sizeof line, "%d %d moveto\n", i % 1000, i / 1000);
        program += line;
    }
    Scratch file(program);
    int64_t subpaths = 0;
    for (auto _ : state) {
        state.PauseTiming();
        PS_Environment* env = start();
        state.ResumeTiming();
        {
            Quiet quiet;
            PS_Load_File(env, LIB_String(file.path.c_str()));
        }
        state.PauseTiming();
        subpaths = 0;
        for (const PS_Subpath* sub = PS_Get_GState(env)->Path; sub != nullptr; sub = sub->next) ++subpaths;
        PS_Free_Environment(&env);
        state.ResumeTiming();
    }
    state.counters["subpaths"] = static_cast<double>(subpaths);
}
BENCHMARK(BM_Single_Segment_Subpaths_From_Text)->Unit(benchmark::kMillisecond);

}  // namespace
