// An outside EPS file imported by both entry points (QK and BE glyphs) under a small step
// budget: no fault, a glyph within the limits, and every interpreter byte back afterwards
// (the imports share one environment while a run leaves it as a fresh one would be).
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
#include "ps_fuzz_environment.h"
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

// The folder of the input file as the import names it, and the one environment the
// imports share while it stays as a fresh one would be (ps_fuzz_environment.h).
std::string eps_folder;

void prepare(PS_Environment* env) { EPS_Prepare_Environment(env, eps_folder); }

ps_fuzz::Reused_Environment& reused() {
    static ps_fuzz::Reused_Environment environment(prepare, EPS_Setup_Folder().c_str());
    return environment;
}

PS_Environment* acquire(const std::string& folder) {
    if (folder != eps_folder) {
        std::fprintf(stderr, "import of a file outside the scratch folder: %s\n", folder.c_str());
        std::abort();
    }
    return reused().Get();
}

void release(PS_Environment**) {
    if (!reused().Finish()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Null_Buffer quiet;
    static Scratch scratch;
    const std::string& file = scratch.file;
    static bool once = [] {
        std::cout.rdbuf(&quiet);
        VM_Set_Limit(64 * 1024 * 1024);
        EPS_Plugin.module_path = "/nonexistent-korrin-folder/Pyxlin.so";  // no setup file
        // Runaways end by the budget: the seeds are a few dozen operators each.
        EPS_Plugin.step_budget = 5000;
        EPS_Plugin.time_budget_ms = 2000;
        char* real = ::realpath(scratch.folder.c_str(), nullptr);
        eps_folder = std::string(real != nullptr ? real : scratch.folder.c_str()) + "/";
        std::free(real);
        EPS_Plugin.source.acquire = acquire;
        EPS_Plugin.source.release = release;
        return true;
    }();
    (void)once;
    if (size < 1 || size > 60000 || file.empty()) return 0;
    FILE* f = std::fopen(file.c_str(), "wb");
    if (f == nullptr) return 0;
    std::fwrite(data + 1, 1, size - 1, f);
    std::fclose(f);
    // The shared environment exists before the count is taken: the import hands it back,
    // it does not free it.
    if (reused().Get() == nullptr) return 0;
    int32_t before = VM_State.VM_Used;
    QKCharData glyph;
    const int result = (data[0] & 1) != 0 ? Pyxlin_EPSQK_Import(file.c_str(), &glyph)
                                          : Drumlo_EPSBE_Import(file.c_str(), &glyph);
    if (result < EPS_IMPORT_COMPLETE || result > EPS_IMPORT_NOTHING) std::abort();
    // An import that kept nothing never reports a complete glyph.
    if (result == EPS_IMPORT_COMPLETE && glyph.PointCount() == 0) std::abort();
    if (glyph.PointCount() >= EPS_Max_Points) std::abort();
    glyph.FreeArrays();
    if (VM_State.VM_Used != before) std::abort();
    return 0;
}
