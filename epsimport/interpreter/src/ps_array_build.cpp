#include "ps_environment.h"
#include "ps_error.h"
#include "ps_execute.h"
#include "ps_stack_dict.h"

namespace {

// Moves the objects above the nearest object of the marker type into a new array (the
// deepest first) and replaces the marker by it.
PS_Item* build_array(PS_Environment* env, int16_t marker, int32_t executable) {
    int32_t count = PS_Stack_Count(env->Oper_Stack);
    int32_t n = 0;
    for (;; ++n) {
        if (PS_Item* error = PS_Check_Operand_Count(env, n + 1)) return error;
        if (PS_Peek_Oper_Stack(env, n + 1)->type == marker) break;
    }
    (void)count;
    PS_Item* array = PS_Create_Array_Item(env, n);
    if (array == nullptr) return PS_Raise_Error(env, "VMerror");
    auto* body = static_cast<PS_Array_Body*>(array->value.view->body);
    for (int32_t i = n - 1; i >= 0; --i) {
        body->elements[i] = PS_Pop_Oper_Stack(env);  // the popped reference passes on
    }
    PS_Item* mark = PS_Pop_Oper_Stack(env);
    PS_Release_Item(env, &mark);
    array->executable = executable;
    if (!PS_Push_Oper_Stack(env, array)) PS_Free_Item(env, &array);
    return nullptr;
}

}  // namespace

PS_Item* PS_Function_braceright(PS_Environment* env) { return build_array(env, PS_TYPE_PROC, 1); }

PS_Item* PS_Function_bracketright(PS_Environment* env) {
    return build_array(env, PS_TYPE_MARK, 0);
}
