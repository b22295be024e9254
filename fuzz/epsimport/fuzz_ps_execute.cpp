// Outside PostScript run by the execution driver under a step budget and the memory
// ceiling: no fault, no runaway, and every byte is back once the environment is put back
// to its start-up state or freed.
// The seeds reach every operator family (stack, arithmetic, arrays, dictionaries, strings,
// types, control, files, output, graphics state, matrices, paths, arcs, clips, colour,
// device and painting, fonts and text, eexec, procsets).
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <streambuf>

#include "ps_dump.h"
#include "ps_environment.h"
#include "ps_execute.h"
#include "ps_fuzz_environment.h"
#include "ps_stack_dict.h"

namespace {

struct Null_Buffer : std::streambuf {
    int overflow(int c) override { return c; }
};

void prepare(PS_Environment* env) {
    // The budget ends runaways: every seed finishes within 4,200 steps, and a run that
    // ends by the budget (a loop without end) costs its steps, about 1 ms for a thousand
    // under the sanitizers.
    env->Step_Budget = 5000;
    env->File_Policy = 1;  // no folder allowed: no file is read
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Null_Buffer quiet;
    static bool once = [] {
        std::cout.rdbuf(&quiet);
        VM_Set_Limit(64 * 1024 * 1024);
        return true;
    }();
    (void)once;
    if (size > 60000) return 0;
    static ps_fuzz::Reused_Environment reused(prepare);
    PS_Environment* env = reused.Get();
    if (env == nullptr) return 0;
    PS_Item* program = PS_Create_String_Item(
        env, LIB_String(reinterpret_cast<const char*>(data), static_cast<uint32_t>(size), 0));
    if (PS_Push_Exec_Stack(env, program)) {
        PS_Execute(env);
    }
    // What the program left: its current path and any contours, as the statistics print them.
    PS_Print_Statistics(env);
    if (env->Execute_Depth != 0 || env->Job_Interrupted != 0) std::abort();
    if (!reused.Finish()) std::abort();
    return 0;
}
