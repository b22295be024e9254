// Outside PostScript run with the painting operators bound to the direct converter's paint
// procedures (the first byte picks the one for fill, the second the stroking one for
// stroke): every painted path becomes point contours, stroke outlines and unions; no
// fault, no runaway, and every byte is back after the groups and the environment are freed.
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <streambuf>
#include <utility>

#include "ps_environment.h"
#include "ps_execute.h"
#include "ps_stack_dict.h"
#include "ps_to_qk.h"

namespace {

struct Null_Buffer : std::streambuf {
    int overflow(int c) override { return c; }
};

constexpr PS_C_Function kFill[] = {PS_To_QK,           PS_To_QK_Union,
                                   PS_To_QK_Union_Silent, PS_To_QK_By_Colour,
                                   PS_To_QK_Union_By_Colour};
constexpr PS_C_Function kStroke[] = {PS_To_QK_Stroke, PS_To_QK_Stroke_Union,
                                     PS_To_QK_Stroke_By_Colour, PS_To_QK_Stroke_Union_By_Colour};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Null_Buffer quiet;
    static bool once = [] {
        std::cout.rdbuf(&quiet);
        VM_Set_Limit(64 * 1024 * 1024);
        return true;
    }();
    (void)once;
    if (size < 2 || size > 20000) return 0;
    int32_t before = VM_State.VM_Used;
    PS_Environment* env = nullptr;
    PS_Init(&env, LIB_String("PS_SETUP.PS"), LIB_String("/nonexistent-korrin-folder/"));
    if (env == nullptr) return 0;
    const PS_C_Function fill = kFill[data[0] % (sizeof kFill / sizeof kFill[0])];
    const PS_C_Function stroke = kStroke[data[1] % (sizeof kStroke / sizeof kStroke[0])];
    const std::pair<const char*, PS_C_Function> bindings[] = {
        {"fill", fill}, {"eofill", &PS_To_QK}, {"stroke", stroke}};
    for (auto [name, hook] : bindings) {
        PS_Item* error = PS_Define_C_Function(env, LIB_String(name), hook);
        PS_Release_Item(env, &error);
    }
    env->Step_Budget = 20000;
    env->File_Policy = 1;
    PS_Item* program = PS_Create_String_Item(
        env, LIB_String(reinterpret_cast<const char*>(data + 2), static_cast<uint32_t>(size - 2), 0));
    if (PS_Push_Exec_Stack(env, program)) PS_Execute(env);
    if (env->Execute_Depth != 0 || env->Job_Interrupted != 0) std::abort();
    TGF_Signet_Release(&env->Contour_Group);
    TGF_Signet_Ref_List_Free(&env->Colour_Groups, 0);
    PS_Reset_Environment(&env);
    PS_Free_Environment(&env);
    if (VM_State.VM_Used != before) std::abort();
    return 0;
}
