// Outside PostScript run with the painting operators bound to the EPS import's paint hook:
// every painted path is turned into contours and filed by colour; no fault, no runaway,
// and every byte is back after the groups are freed and the environment is put back to
// its start-up state or freed.
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <streambuf>

#include "ps_environment.h"
#include "ps_execute.h"
#include "ps_fuzz_environment.h"
#include "ps_paint_hook.h"
#include "ps_stack_dict.h"

namespace {

struct Null_Buffer : std::streambuf {
    int overflow(int c) override { return c; }
};

void prepare(PS_Environment* env) {
    PS_Bind_Paint_Hooks(env);
    // The budget ends runaways: every seed finishes within 4,200 steps, and a run that
    // ends by the budget (a loop without end) costs its steps, about 1 ms for a thousand
    // under the sanitizers.
    env->Step_Budget = 5000;
    env->File_Policy = 1;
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
    PS_Hook = PS_Hook_State{};
    PS_Environment* env = reused.Get();
    if (env == nullptr) return 0;
    PS_Item* program = PS_Create_String_Item(
        env, LIB_String(reinterpret_cast<const char*>(data), static_cast<uint32_t>(size), 0));
    if (PS_Push_Exec_Stack(env, program)) PS_Execute(env);
    if (env->Execute_Depth != 0 || env->Job_Interrupted != 0) std::abort();
    TGF_Signet_Ref_List_Free(&env->Colour_Groups, 0);
    if (!reused.Finish()) std::abort();
    return 0;
}
