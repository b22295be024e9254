// Outside PostScript run with the painting operators bound to the direct converter's paint
// procedures (the first byte picks the one for fill, the second the stroking one for
// stroke): every painted path becomes point contours, stroke outlines and unions; no
// fault, no runaway, and every byte is back after the groups are freed and the environment
// is put back to its start-up state or freed.
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <streambuf>
#include <utility>

#include "ps_environment.h"
#include "ps_execute.h"
#include "ps_fuzz_environment.h"
#include "ps_stack_dict.h"
#include "ps_to_qk.h"

namespace {

constexpr PS_C_Function kFill[] = {PS_To_QK,           PS_To_QK_Union,
                                   PS_To_QK_Union_Silent, PS_To_QK_By_Colour,
                                   PS_To_QK_Union_By_Colour};
constexpr PS_C_Function kStroke[] = {PS_To_QK_Stroke, PS_To_QK_Stroke_Union,
                                     PS_To_QK_Stroke_By_Colour, PS_To_QK_Stroke_Union_By_Colour};

void bind(PS_Environment* env, PS_C_Function fill, PS_C_Function stroke) {
    const std::pair<const char*, PS_C_Function> bindings[] = {
        {"fill", fill}, {"eofill", &PS_To_QK}, {"stroke", stroke}};
    for (auto [name, hook] : bindings) {
        PS_Item* error = PS_Define_C_Function(env, LIB_String(name), hook);
        PS_Release_Item(env, &error);
    }
}

// The start-up state binds the first procedures; each run binds its own.
void prepare(PS_Environment* env) {
    bind(env, kFill[0], kStroke[0]);
    // The budget ends runaways: every seed finishes within 4,200 steps, and a run that
    // ends by the budget (a loop without end) costs its steps, about 1 ms for a thousand
    // under the sanitizers.
    env->Step_Budget = 5000;
    env->File_Policy = 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static ps_fuzz::Discard_Buffer quiet;
    static bool once = [] {
        std::cout.rdbuf(&quiet);
        VM_Set_Limit(64 * 1024 * 1024);
        return true;
    }();
    (void)once;
    if (size < 2 || size > 20000) return 0;
    static ps_fuzz::Reused_Environment reused(prepare);
    PS_Environment* env = reused.Get();
    if (env == nullptr) return 0;
    bind(env, kFill[data[0] % (sizeof kFill / sizeof kFill[0])],
         kStroke[data[1] % (sizeof kStroke / sizeof kStroke[0])]);
    PS_Item* program = PS_Create_String_Item(
        env, LIB_String(reinterpret_cast<const char*>(data + 2), static_cast<uint32_t>(size - 2), 0));
    if (PS_Push_Exec_Stack(env, program)) PS_Execute(env);
    if (env->Execute_Depth != 0 || env->Job_Interrupted != 0) std::abort();
    TGF_Signet_Release(&env->Contour_Group);
    TGF_Signet_Ref_List_Free(&env->Colour_Groups, 0);
    if (!reused.Finish()) std::abort();
    return 0;
}
