// The EPS import of a generated drawing of 10,000 lines and curves (1,000 contours nested
// in 50 colours), through both entry points, beside Ghostscript rendering the same file
// to a 72 dpi PNG. Aim: under 0.5 s an import, within 2x Ghostscript's time.
// Cairo drawings of 500 to 50,000 painted triangles, in one colour and each in its own,
// beside Ghostscript running the same file on its null device: the "vs_gs" counter is the
// import's time over Ghostscript's (aim: at most 2 at every size, growing linearly).
// The same in one colour at random places, overlapping (some triangles hold others): at
// 5,000 and 50,000 triangles, with "exponent", the growth in time from the size before.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <algorithm>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "cpu_times.h"
#include "eps_import.h"
#include "qk_char_data.h"

namespace {

std::string Folder() {
    static std::string folder = [] {
        char pattern[] = "/tmp/korrin-bench-eps-XXXXXX";
        const char* d = ::mkdtemp(pattern);
        return std::string(d == nullptr ? "/tmp" : d);
    }();
    return folder;
}

// 1,000 contours in 50 colours: 20 rings of a colour, each ring 5 nested contours
// alternating 4 lines and 6 curves (10 segments a contour).
std::string Drawing() {
    static std::string path = [] {
        std::string file = Folder() + "/nested.eps";
        std::ofstream out(file);
        out << "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 2000 2000\n";
        int contours = 0;
        for (int colour = 0; colour < 50; ++colour) {
            out << (colour % 5) / 4.0 << " " << (colour / 5 % 5) / 4.0 << " " << (colour / 25) << " setrgbcolor\n";
            for (int place = 0; place < 4; ++place) {
                const double cx = 100 + (colour % 10) * 190 + (place % 2) * 90;
                const double cy = 100 + (colour / 10) * 380 + (place / 2) * 180;
                for (int level = 0; level < 5; ++level, ++contours) {
                    const double r = 40 - level * 7;
                    out << cx + r << " " << cy << " moveto\n";
                    for (int s = 1; s <= 10; ++s) {
                        const double a0 = 2 * M_PI * (s - 1) / 10, a1 = 2 * M_PI * s / 10;
                        const double x1 = cx + r * std::cos(a1), y1 = cy + r * std::sin(a1);
                        if (s % 5 < 2) {
                            out << x1 << " " << y1 << " lineto\n";
                        } else {
                            const double k = 4.0 / 3.0 * std::tan((a1 - a0) / 4) * r;
                            out << cx + r * std::cos(a0) - k * std::sin(a0) << " "
                                << cy + r * std::sin(a0) + k * std::cos(a0) << " "
                                << x1 + k * std::sin(a1) << " " << y1 - k * std::cos(a1) << " " << x1
                                << " " << y1 << " curveto\n";
                        }
                    }
                    out << "closepath\n";
                }
            }
            out << "eofill\n";
        }
        out << "showpage\n";
        return file;
    }();
    return path;
}

// A map-like drawing written by cairo (land with lakes, rivers, roads, blocks).
std::string Map() {
    static std::string path = [] {
        std::string file = Folder() + "/map.eps";
        const std::string command = "/usr/bin/python3 " KORRIN_SOURCE_DIR
                                    "/bench/epsimport/map_drawing.py '" + file + "'";
        if (std::system(command.c_str()) != 0) std::cerr << "map drawing not written" << std::endl;
        return file;
    }();
    return path;
}

// A cairo drawing of count triangles, in one colour or in many, on a grid or scattered.
std::string Triangles(int count, bool many, bool scattered = false) {
    static std::map<std::tuple<int, bool, bool>, std::string> paths;
    auto found = paths.find({count, many, scattered});
    if (found != paths.end()) return found->second;
    const std::string file = Folder() + "/triangles-" + std::to_string(count) + (many ? "-many" : "-one") +
                             (scattered ? "-random" : "") + ".eps";
    const std::string command = "/usr/bin/python3 " KORRIN_SOURCE_DIR "/bench/epsimport/triangles_drawing.py '" +
                                file + "' " + std::to_string(count) + (many ? " many" : " one") +
                                (scattered ? " random" : "");
    if (std::system(command.c_str()) != 0) std::cerr << "triangle drawing not written" << std::endl;
    paths[{count, many, scattered}] = file;
    return file;
}

// Ghostscript's median processor time (user and system) on its null device for a file,
// five runs, kept per file; processor times keep the ratio fair on a busy machine.
double Ghostscript_Null_Seconds(const std::string& file) {
    static std::map<std::string, double> kept;
    auto found = kept.find(file);
    if (found != kept.end()) return found->second;
    const std::string command = "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=nullpage '" + file + "' >/dev/null 2>&1";
    std::vector<double> runs;
    for (int i = 0; i < 5; ++i) {
        const double start = Bench_Children_Cpu_Seconds();
        if (std::system(command.c_str()) != 0) return kept[file] = -1;
        runs.push_back(Bench_Children_Cpu_Seconds() - start);
    }
    std::sort(runs.begin(), runs.end());
    return kept[file] = runs[runs.size() / 2];
}

void Import(benchmark::State& state, bool qk, const std::string& file) {
    EPS_Plugin.module_path = std::string(KORRIN_BINARY_DIR) + "/share/tarsel/Pyxlin.so";
    std::streambuf* old = std::cout.rdbuf(nullptr);
    int points = 0;
    for (auto _ : state) {
        QKCharData glyph;
        int r = qk ? Pyxlin_EPSQK_Import(file.c_str(), &glyph) : Drumlo_EPSBE_Import(file.c_str(), &glyph);
        benchmark::DoNotOptimize(r);
        points = glyph.PointCount();
        glyph.FreeArrays();
    }
    std::cout.rdbuf(old);
    state.counters["points"] = points;
}

void BM_PyxlinNestedDrawing(benchmark::State& state) { Import(state, true, Drawing()); }
void BM_DrumloNestedDrawing(benchmark::State& state) { Import(state, false, Drawing()); }
void BM_PyxlinMap(benchmark::State& state) { Import(state, true, Map()); }
void BM_DrumloMap(benchmark::State& state) { Import(state, false, Map()); }

// Ghostscript's wall time for a 72 dpi PNG of the same file.
void Ghostscript(benchmark::State& state, const std::string& file) {
    const std::string command = "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pnggray -r72 -sOutputFile=" +
                                Folder() + "/out.png " + file + " >/dev/null 2>&1";
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const int rc = std::system(command.c_str());
        benchmark::DoNotOptimize(rc);
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}

}  // namespace

// Both imports of a triangle drawing, timed beside Ghostscript's null device on it (the
// ratio of processor times, each the median of its runs).
void Triangle_Import(benchmark::State& state, bool qk, bool many, bool scattered = false) {
    const int count = static_cast<int>(state.range(0));
    const std::string file = Triangles(count, many, scattered);
    const double gs = Ghostscript_Null_Seconds(file);
    std::vector<double> runs;
    for (auto _ : state) {
        const double start = Bench_Own_Cpu_Seconds();
        EPS_Plugin.module_path = std::string(KORRIN_BINARY_DIR) + "/share/tarsel/Pyxlin.so";
        std::streambuf* old = std::cout.rdbuf(nullptr);
        QKCharData glyph;
        const int r = qk ? Pyxlin_EPSQK_Import(file.c_str(), &glyph) : Drumlo_EPSBE_Import(file.c_str(), &glyph);
        benchmark::DoNotOptimize(r);
        state.counters["points"] = glyph.PointCount();
        state.counters["result"] = r;
        glyph.FreeArrays();
        std::cout.rdbuf(old);
        runs.push_back(Bench_Own_Cpu_Seconds() - start);
    }
    std::sort(runs.begin(), runs.end());
    if (!runs.empty() && gs > 0) {
        state.counters["gs_ms"] = gs * 1000;
        state.counters["vs_gs"] = runs[runs.size() / 2] / gs;
    }
    // The growth from the last size timed of the same import.
    static std::map<std::tuple<bool, bool, bool>, std::pair<int, double>> before;
    if (runs.empty()) return;
    const double median = runs[runs.size() / 2];
    auto last = before.find({qk, many, scattered});
    if (last != before.end() && last->second.first < count && last->second.second > 0) {
        state.counters["exponent"] = std::log(median / last->second.second) /
                                     std::log(static_cast<double>(count) / last->second.first);
    }
    before[{qk, many, scattered}] = {count, median};
}

void BM_PyxlinTrianglesOneColour(benchmark::State& state) { Triangle_Import(state, true, false); }
void BM_PyxlinTrianglesManyColours(benchmark::State& state) { Triangle_Import(state, true, true); }
void BM_DrumloTrianglesOneColour(benchmark::State& state) { Triangle_Import(state, false, false); }
void BM_DrumloTrianglesManyColours(benchmark::State& state) { Triangle_Import(state, false, true); }
void BM_PyxlinScatteredTrianglesOneColour(benchmark::State& state) { Triangle_Import(state, true, false, true); }
void BM_DrumloScatteredTrianglesOneColour(benchmark::State& state) { Triangle_Import(state, false, false, true); }

BENCHMARK(BM_PyxlinNestedDrawing)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrumloNestedDrawing)->Unit(benchmark::kMillisecond);
void BM_GhostscriptNestedDrawing(benchmark::State& state) { Ghostscript(state, Drawing()); }
void BM_GhostscriptMap(benchmark::State& state) { Ghostscript(state, Map()); }

BENCHMARK(BM_GhostscriptNestedDrawing)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PyxlinMap)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrumloMap)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GhostscriptMap)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PyxlinTrianglesOneColour)->Arg(500)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PyxlinTrianglesManyColours)->Arg(500)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DrumloTrianglesOneColour)->Arg(500)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DrumloTrianglesManyColours)->Arg(500)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PyxlinScatteredTrianglesOneColour)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DrumloScatteredTrianglesOneColour)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(3);
