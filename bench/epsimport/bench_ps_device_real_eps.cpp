// The interpreter's drawing device and the real-EPS corpus.
//  - 10^6 points through PS_Device_Add_Point on the recording device. Aim: under 100 ms.
//  - The largest file of the real-EPS corpus (a Qt page turned into Level-1 EPS by
//    pdftops) imported end to end (interpreter and paint hook), beside Ghostscript's
//    -dNODISPLAY run of the same file. Aim: no slower than Ghostscript.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>

#include "eps_import.h"
#include "ps_device.h"
#include "qk_char_data.h"
#include "../../tests/epsimport/real_eps_corpus.h"

namespace {

void BM_DeviceAddPointMillion(benchmark::State& state) {
    CRecordDC dc;
    for (auto _ : state) {
        PS_Device_Init(&dc);
        PS_Device_Start_Figure(0, 0);
        for (int i = 1; i < 1000000; ++i) {
            // A zigzag: no point repeats the one before.
            PS_Device_Add_Point(static_cast<float>(i % 5000), static_cast<float>(i % 2));
        }
        PS_Device_Flush();
        PS_Device_Release();
        state.PauseTiming();
        dc.ClearCalls();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 1000000);
}

// The largest EPS of the corpus, made once.
std::string Largest_Corpus_File() {
    static std::string largest = [] {
        char pattern[] = "/tmp/korrin-bench-real-eps-XXXXXX";
        const char* d = ::mkdtemp(pattern);
        const std::string folder = d == nullptr ? "/tmp" : d;
        std::string best;
        std::uintmax_t best_size = 0;
        for (const auto& [name, page] : Real_Eps_Pages()) {
            const std::string base = folder + "/" + name;
            if (!Real_Eps_Write_Pdf(base + ".pdf", page)) continue;
            const std::string command =
                "pdftops -eps -level1 '" + base + ".pdf' '" + base + ".eps' >/dev/null 2>&1";
            if (std::system(command.c_str()) != 0) continue;
            std::error_code ec;
            const std::uintmax_t size = std::filesystem::file_size(base + ".eps", ec);
            if (!ec && size > best_size) {
                best_size = size;
                best = base + ".eps";
            }
        }
        if (best.empty()) std::cerr << "no corpus file was made" << std::endl;
        return best;
    }();
    return largest;
}

void BM_RealEpsImport(benchmark::State& state) {
    const std::string file = Largest_Corpus_File();
    EPS_Plugin.module_path = std::string(KORRIN_BINARY_DIR) + "/share/tarsel/Pyxlin.so";
    std::streambuf* old = std::cout.rdbuf(nullptr);
    int points = 0;
    for (auto _ : state) {
        QKCharData glyph;
        const int r = Pyxlin_EPSQK_Import(file.c_str(), &glyph);
        benchmark::DoNotOptimize(r);
        points = glyph.PointCount();
        glyph.FreeArrays();
    }
    std::cout.rdbuf(old);
    state.counters["points"] = points;
}

void BM_RealEpsGhostscript(benchmark::State& state) {
    const std::string command =
        "gs -q -dNODISPLAY -dSAFER -dBATCH -dNOPAUSE '" + Largest_Corpus_File() + "' >/dev/null 2>&1";
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const int rc = std::system(command.c_str());
        benchmark::DoNotOptimize(rc);
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}

}  // namespace

BENCHMARK(BM_DeviceAddPointMillion)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RealEpsImport)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RealEpsGhostscript)->UseManualTime()->Unit(benchmark::kMillisecond);
