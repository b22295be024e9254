// The EPS import of a drawing that embeds lmr10 (PFA) and shows 10,000 characters of it,
// through both entry points, beside Ghostscript rendering the same file to a 72 dpi PNG.
// Aim: under 0.5 s an import, within 2x Ghostscript's time.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "eps_import.h"
#include "qk_char_data.h"

namespace {

// Times the import of one generated EPS drawing through two entry points, and a Ghostscript
// process on the same file. The drawing is written on first use into a temporary folder and its
// path is kept in a function static, so later callers get the same file and the cost of making it
// stays outside the timed loops. Both imports share one body that a flag steers.
std::string Folder() {
    static std::string folder = [] {
        char pattern[] = "/tmp/korrin-bench-text-XXXXXX";
        const char* d = ::mkdtemp(pattern);
        return std::string(d == nullptr ? "/tmp" : d);
    }();
    return folder;
}

// 100 lines of 100 characters in lmr10 at 10 points.
std::string Text_Drawing() {
    static std::string path = [] {
        const std::string pfa = Folder() + "/lmr10.pfa";
        const std::string command =
            "t1ascii /usr/share/texmf/fonts/type1/public/lm/lmr10.pfb > '" + pfa + "'";
        if (std::system(command.c_str()) != 0) std::cerr << "t1ascii failed" << std::endl;
        std::ifstream in(pfa);
        std::stringstream font;
        font << in.rdbuf();
        const std::string file = Folder() + "/text.eps";
        std::ofstream out(file);
        // The font program goes in ahead of the findfont that names it, so the font is defined by
        // the time it is looked up.
        out << "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 600 1300\n" << font.str()
            << "\n/LMRoman10-Regular findfont 10 scalefont setfont\n";
        const std::string line =
            "The quick brown fox jumps over the lazy dog; Sphinx of black quartz, judge my vow! 0123456789 (ok)";
        for (int i = 0; i < 100; ++i) {
            // The 98 characters and the two escaped parentheses make 100 a line; the "(ok)" inside
            // is balanced and needs no escape. The baselines run from 1280 down to 1280 - 12 * 99
            // = 92, inside the bounding box.
            out << "20 " << 1280 - 12 * i << " moveto (" << line.substr(0, 98) << "\\(\\)) show\n";
        }
        out << "showpage\n";
        return file;
    }();
    return path;
}

void Import(benchmark::State& state, bool qk) {
    EPS_Plugin.module_path = std::string(KORRIN_BINARY_DIR) + "/share/tarsel/Pyxlin.so";
    const std::string file = Text_Drawing();
    // A null buffer puts the stream in a bad state, so whatever the import prints is dropped;
    // putting the old buffer back also clears that state.
    std::streambuf* old = std::cout.rdbuf(nullptr);
    int points = 0;
    for (auto _ : state) {
        QKCharData glyph;
        int r = qk ? Pyxlin_EPSQK_Import(file.c_str(), &glyph)
                   : Drumlo_EPSBE_Import(file.c_str(), &glyph);
        benchmark::DoNotOptimize(r);
        // The count has to be read before the arrays are freed. Freeing them is part of the time
        // measured.
        points = glyph.PointCount();
        glyph.FreeArrays();
    }
    std::cout.rdbuf(old);
    state.counters["points"] = points;
}

void BM_PyxlinText10000(benchmark::State& state) { Import(state, true); }
void BM_DrumloText10000(benchmark::State& state) { Import(state, false); }

void BM_GhostscriptText10000(benchmark::State& state) {
    const std::string command = "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pnggray -r72 -sOutputFile=" +
                                Folder() + "/text.png " + Text_Drawing() + " >/dev/null 2>&1";
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const int rc = std::system(command.c_str());
        benchmark::DoNotOptimize(rc);
        // The wall clock is used because the work happens in a child process; the time includes
        // starting the shell and Ghostscript.
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}

}  // namespace

BENCHMARK(BM_PyxlinText10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrumloText10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GhostscriptText10000)->UseManualTime()->Unit(benchmark::kMillisecond);
