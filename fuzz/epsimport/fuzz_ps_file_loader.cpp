// File objects over outside files: plain text, EPS with preview, PFB segments and
// length-prefixed records, read to the end, with the eexec layer switched on after the
// number of characters the first input byte gives.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <streambuf>
#include <string>

#include "fuzz_support.h"
#include "ps_environment.h"
#include "ps_file.h"
#include "ps_stack_dict.h"

namespace {

struct Null_Buffer : std::streambuf {
    int overflow(int c) override { return c; }
};

// Built on the first call and kept for the whole process; inputs share it with no reset in
// between, so each run has to leave it as it found it.
PS_Environment* environment() {
    static Null_Buffer quiet;
    static PS_Environment* env = [] {
        std::cout.rdbuf(&quiet);
        PS_Environment* e = nullptr;
        PS_Init(&e, LIB_String("PS_SETUP.PS"), LIB_String("/nonexistent-korrin-folder/"));
        return e;
    }();
    return env;
}

const std::string& scratch_file() {
    static std::string path = [] {
        return fuzz_support::scratch_path("input.ps");
    }();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    PS_Environment* env = environment();
    // Opening with "wb" empties the file, so no tail of a longer earlier input remains.
    std::FILE* f = std::fopen(scratch_file().c_str(), "wb");
    if (f == nullptr) return 0;
    std::fwrite(data + 1, 1, size - 1, f);
    std::fclose(f);
    // Taken once the environment exists, so its start-up memory is not counted against the input.
    int32_t before = VM_State.VM_Used;
    PS_Item* name = PS_Create_String_Item(env, LIB_String(scratch_file().c_str()));
    PS_Item* mode = PS_Create_String_Item(env, LIB_String("r"));
    PS_Item* file = nullptr;
    PS_Item* error = PS_Create_File_Item(env, name, mode, &file);
    PS_Free_Item(env, &name);
    PS_Free_Item(env, &mode);
    PS_Release_Item(env, &error);
    if (file != nullptr) {
        PS_Retain_Item(file);
        if (file->value.file->length > static_cast<int32_t>(size)) std::abort();
        // From 0 to 4080: a first byte of 3 gives 48 plain reads, and eexec starts before the
        // 49th. A file that ends sooner never switches.
        size_t plain = data[0] * 16u;
        size_t reads = 0;
        for (int c = 0; c != PS_END_OF_INPUT; ++reads) {
            if (reads == plain) PS_Eexec_Begin(file);
            c = PS_Read_File_Char(env, file);
            // The end mark passes this check too, before the loop condition sees it. With size 10
            // the limit is 28, so a 30th read aborts.
            if (c < 0 || c > 255 || reads > 2 * size + 8) std::abort();
        }
        PS_Release_Item(env, &file);
    }
    // Also checked when no file object was made.
    if (VM_State.VM_Used != before || !env->Current_File_Path.IsEmpty()) std::abort();
    return 0;
}
