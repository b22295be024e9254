// An outside EPS file imported by both entry points (QK and BE glyphs) under a small step
// budget: no fault, a glyph within the limits, and every interpreter byte back afterwards.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <streambuf>
#include <string>

#include "fuzz_support.h"
#include "eps_import.h"
#include "qk_char_data.h"

namespace {

struct Null_Buffer : std::streambuf {
    int overflow(int c) override { return c; }
};

// A folder of this process for the input file, removed at exit.
struct Scratch {
    std::string folder, file;
    Scratch() {
        std::string pattern_path = fuzz_support::temp_base() + "/korrin-fuzz-eps-XXXXXX";
        char* pattern = pattern_path.data();
        if (const char* dir = ::mkdtemp(pattern)) {
            folder = dir;
            file = folder + "/input.eps";
        }
    }
    ~Scratch() {
        if (folder.empty()) return;
        std::remove(file.c_str());
        ::rmdir(folder.c_str());
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Null_Buffer quiet;
    static Scratch scratch;
    const std::string& file = scratch.file;
    static bool once = [] {
        std::cout.rdbuf(&quiet);
        VM_Set_Limit(64 * 1024 * 1024);
        EPS_Plugin.module_path = "/nonexistent-korrin-folder/Pyxlin.so";  // no setup file
        EPS_Plugin.step_budget = 20000;
        EPS_Plugin.time_budget_ms = 2000;
        return true;
    }();
    (void)once;
    if (size < 1 || size > 60000 || file.empty()) return 0;
    FILE* f = std::fopen(file.c_str(), "wb");
    if (f == nullptr) return 0;
    std::fwrite(data + 1, 1, size - 1, f);
    std::fclose(f);
    int32_t before = VM_State.VM_Used;
    QKCharData glyph;
    const int result = (data[0] & 1) != 0 ? Pyxlin_EPSQK_Import(file.c_str(), &glyph)
                                          : Drumlo_EPSBE_Import(file.c_str(), &glyph);
    if (result != 0 && result != 1) std::abort();
    if (glyph.PointCount() >= EPS_Max_Points) std::abort();
    glyph.FreeArrays();
    if (VM_State.VM_Used != before) std::abort();
    return 0;
}
