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
    PS_Bind_Paint_Hooks(env);
    // The seeds (a whole font defined, then shown and measured) finish within about 720
    // steps; a run that ends by the budget (a loop without end) costs its steps.
    env->Step_Budget = 5000;
    env->File_Policy = 1;
    env->Program_Folder = LIB_String(scratch().folder.c_str());
}

// Once for each start-up, as the start-up file of the import does: the standard encoding
// under its usual name (.StandardEncoding makes a new vector of 256 names each time it
// runs, a third of the allocations of a run when the header made it). A run that changes
// the vector leaves a state unlike the start-up's, and the environment is made anew.
void start_up(PS_Environment* env) {
    static const char kEncoding[] = "/StandardEncoding .StandardEncoding def";
    PS_Item* program = PS_Create_String_Item(env, LIB_String(kEncoding, sizeof kEncoding - 1, 0));
    if (PS_Push_Exec_Stack(env, program)) PS_Execute(env);
}

const char* kHeader =
    "%!PS-AdobeFont-1.0: FZ 001\n"
    "12 dict begin /FontName /FZ def /FontType 1 def /PaintType 0 def\n"
    "/FontMatrix [0.001 0 0 0.001 0 0] readonly def /FontBBox {0 0 1000 1000} readonly def\n"
    "/Encoding StandardEncoding def currentdict end\n"
    "currentfile eexec\n";

// The trailer shows every code and measures it in one string each: show and stringwidth
// run every glyph of the string whatever an earlier one did (a broken charstring does not
// end the string), and the font's entries are looked up once a string, not once a code.
// The font is found with .findfont (findfont is defined by the start-up file, which this
// environment does not run) and set inside gsave ... grestore: a font left in the
// graphics state would keep the environment from being reused.
const char* kTrailer =
    "\n0000000000000000000000000000000000000000000000000000000000000000\n"
    "cleartomark\n"
    "gsave /FZ .findfont 50 scalefont setfont 10 10 moveto\n"
    "<000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f"
    "202122232425262728292a2b2c2d2e2f303132333435363738393a3b3c3d3e3f"
    "404142434445464748494a4b4c4d4e4f505152535455565758595a5b5c5d5e5f"
    "606162636465666768696a6b6c6d6e6f707172737475767778797a7b7c7d7e7f"
    "808182838485868788898a8b8c8d8e8f909192939495969798999a9b9c9d9e9f"
    "a0a1a2a3a4a5a6a7a8a9aaabacadaeafb0b1b2b3b4b5b6b7b8b9babbbcbdbebf"
    "c0c1c2c3c4c5c6c7c8c9cacbcccdcecfd0d1d2d3d4d5d6d7d8d9dadbdcdddedf"
    "e0e1e2e3e4e5e6e7e8e9eaebecedeeeff0f1f2f3f4f5f6f7f8f9fafbfcfdfeff>\n"
    "dup show stringwidth pop pop\n"
    "20 20 moveto (Robot) true charpath fill grestore\n";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static ps_fuzz::Discard_Buffer quiet;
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

    static ps_fuzz::Reused_Environment reused(prepare, "/nonexistent-korrin-folder/", start_up);
    PS_Hook = PS_Hook_State{};
    PS_Environment* env = reused.Get();
    if (env == nullptr) return 0;
    PS_Load_File(env, LIB_String(folder.file.c_str()));
    if (env->Execute_Depth != 0 || env->Job_Interrupted != 0) std::abort();
    TGF_Signet_Ref_List_Free(&env->Colour_Groups, 0);
    if (!reused.Finish()) std::abort();
    return 0;
}
