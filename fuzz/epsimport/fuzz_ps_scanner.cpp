// The scanner over outside text: every byte sequence gives tokens (or none) without a
// fault, structuring comments included; tokens are freed again.
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <streambuf>

#include "ps_environment.h"
#include "ps_execute.h"
#include "ps_file.h"
#include "ps_stack_dict.h"

namespace {

struct Null_Buffer : std::streambuf {
    int overflow(int c) override { return c; }
};

const uint8_t* source = nullptr;
size_t source_size = 0;
size_t source_at = 0;

int read_source(PS_Environment*) {
    if (source_at >= source_size) return PS_END_OF_INPUT;
    return PS_Map_Plain_Byte(source[source_at++]);
}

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PS_Environment* env = environment();
    source = data;
    source_size = size;
    source_at = 0;
    int c = ' ';
    for (size_t guard = 0; guard <= size + 2; ++guard) {
        PS_Item* token = nullptr;
        PS_Scan_Token(env, &c, &token, read_source);
        if (token != nullptr && token->ref_count == 0) {
            PS_Free_Item(env, &token);
        }
        if (token == nullptr && c == PS_END_OF_INPUT) break;
    }
    if (c != PS_END_OF_INPUT || source_at < size) {
        // Every call consumes at least one character until the end.
        std::abort();
    }
    PS_Reset_Environment(&env);
    return 0;
}
