// An outside Type 1 font program: the input is the plain text of a font's eexec section
// (Private with Subrs and OtherSubrs, CharStrings, the definefont), encrypted the way a
// font file carries it and run from a file behind a fixed font header; then every code
// is shown and measured with the paint hook bound. No fault, no runaway, and every byte
// is back once the environment is put back to its start-up state or freed.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <streambuf>
#include <string>

#include "fuzz_support.h"
#include "ps_environment.h"
#include "ps_execute.h"
#include "ps_file.h"
#include "ps_fuzz_environment.h"
#include "ps_paint_hook.h"
#include "ps_stack_dict.h"

namespace {

struct Null_Buffer : std::streambuf {
    int overflow(int c) override { return c; }
};

struct Scratch {
    std::string folder, file;
    Scratch() {
        std::string pattern_path = fuzz_support::temp_base() + "/korrin-fuzz-type1-XXXXXX";
        char* pattern = pattern_path.data();
        if (const char* dir = ::mkdtemp(pattern)) {
            folder = dir;
            file = folder + "/font.ps";
        }
    }
    ~Scratch() {
        if (folder.empty()) return;
        std::remove(file.c_str());
        ::rmdir(folder.c_str());
    }
};

Scratch& scratch() {
    static Scratch folder;
    return folder;
}

void prepare(PS_Environment* env) {
    for (auto [name, hook] : {std::pair{"fill", &PS_Paint_Hook_Fill},
                              std::pair{"eofill", &PS_Paint_Hook_Eofill},
                              std::pair{"stroke", &PS_Paint_Hook}}) {
        PS_Item* error = PS_Define_C_Function(env, LIB_String(name), hook);
        PS_Release_Item(env, &error);
    }
    // The seeds (a whole font shown code by code) finish within about 6,100 steps.
    env->Step_Budget = 12000;
    env->File_Policy = 1;
    env->Program_Folder = LIB_String(scratch().folder.c_str());
}

const char* kHeader =
    "%!PS-AdobeFont-1.0: FZ 001\n"
    "12 dict begin /FontName /FZ def /FontType 1 def /PaintType 0 def\n"
    "/FontMatrix [0.001 0 0 0.001 0 0] readonly def /FontBBox {0 0 1000 1000} readonly def\n"
    "/Encoding .StandardEncoding def currentdict end\n"
    "currentfile eexec\n";

const char* kTrailer =
    "\n0000000000000000000000000000000000000000000000000000000000000000\n"
    "cleartomark\n"
    "/FZ findfont 50 scalefont setfont 10 10 moveto\n"
    "0 1 255 { ( ) dup 0 4 -1 roll put dup show stringwidth pop pop } for\n"
    "20 20 moveto (Robot) true charpath fill\n";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Null_Buffer quiet;
    const Scratch& folder = scratch();
    static bool once = [] {
        std::cout.rdbuf(&quiet);
        VM_Set_Limit(64 * 1024 * 1024);
        return true;
    }();
    (void)once;
    if (size > 60000 || folder.file.empty()) return 0;
    std::string program = kHeader;
    uint16_t key = 55665;
    auto encrypt = [&](uint8_t plain) {
        const uint8_t cipher = static_cast<uint8_t>(plain ^ (key >> 8));
        key = static_cast<uint16_t>((cipher + key) * 52845u + 22719u);
        program += static_cast<char>(cipher);
    };
    for (int i = 0; i < 4; ++i) encrypt(0);
    for (size_t i = 0; i < size; ++i) encrypt(data[i]);
    program += kTrailer;
    FILE* f = std::fopen(folder.file.c_str(), "wb");
    if (f == nullptr) return 0;
    std::fwrite(program.data(), 1, program.size(), f);
    std::fclose(f);

    static ps_fuzz::Reused_Environment reused(prepare);
    PS_Hook = PS_Hook_State{};
    PS_Environment* env = reused.Get();
    if (env == nullptr) return 0;
    PS_Load_File(env, LIB_String(folder.file.c_str()));
    if (env->Execute_Depth != 0 || env->Job_Interrupted != 0) std::abort();
    TGF_Signet_Ref_List_Free(&env->Colour_Groups, 0);
    if (!reused.Finish()) std::abort();
    return 0;
}
