/*
 * Turns failures into handler items and checks operands before an operator pops them.
 * PS_Raise_Error notes the error name in the record and returns the handler from the error
 * dictionary, or a small replacement program, which PS_Handle_Error later runs or drops. The
 * operand checks only peek, so a refused operator leaves its operands in place. Throughout, null
 * means that there is no error.
 */
#include "ps_error.h"

#include <initializer_list>
#include <iostream>
#include <utility>

#include "ps_environment.h"
#include "ps_stack_dict.h"

// Serves the membership test in PS_Is_Error_Name; PS_Raise_Error accepts names that are not listed
// here.
const char* const PS_Error_Names[] = {
    "stackunderflow",    "typecheck",       "rangecheck",        "undefined",
    "invalidaccess",     "invalidexit",     "invalidfileaccess", "invalidfont",
    "ioerror",           "limitcheck",      "nocurrentpoint",    "dictfull",
    "dictstackunderflow", "syntaxerror",    "undefinedfilename", "undefinedresult",
    "unmatchedmark",
    // Refused pushes and the memory ceiling.
    "stackoverflow",     "execstackoverflow", "dictstackoverflow", "VMerror",
    // The step budget of the host.
    "interrupt",
};
// Derived from the table, so a name added there is counted without further change.
const int PS_Error_Name_Count = static_cast<int>(sizeof PS_Error_Names / sizeof PS_Error_Names[0]);

int PS_Is_Error_Name(const LIB_String& name) {
    for (int i = 0; i < PS_Error_Name_Count; ++i) {
        if (LIB_String::Compare(name, PS_Error_Names[i]) == 0) {
            return 1;
        }
    }
    return 0;
}

PS_Item* PS_Raise_Error(PS_Environment* env, LIB_String name) {
    // An error must be reportable even when the program has used up its memory.
    VM_Limit_Exemption exemption;
    // PS_Handle_Error and the overflow path pair this text with the offending command when they
    // note the error for the host.
    if (env != nullptr) {
        env->Raised_Error.assign(name.Text() == nullptr ? "" : name.Text(), name.Length());
    }
    PS_Item* handler = PS_Dict_Get(env == nullptr ? nullptr : env->Error_Dict, name);
    if (handler != nullptr) {
        return handler;
    }
    // Past the first errors of a run (a loop that fails on every turn) the errors are only
    // counted: the handler pops the failing operator's name as "==" does, without a word.
    const bool shown = env == nullptr || ++env->Errors_Reported <= PS_Error_Report_Limit;
    // Only errors without a handler of their own raise the counter, and PS_Execute sets it back to
    // 0 when an outermost run starts.
    if (shown) {
        std::cout << "(Error-Dict not defined) : ";
        LIB_String_Write(std::cout, name) << std::endl;
    }
    // Either string is a program that takes one operand, the offending name, so the stack ends at
    // the same depth whether or not the error is shown.
    handler = PS_Create_String_Item(env, LIB_String(shown ? "==" : "pop"));
    // Callers release whatever they get back, so the new string needs a reference.
    PS_Retain_Item(handler);
    return handler;
}

PS_Item* PS_Raise_Error(PS_Environment* env, const char* name) {
    return PS_Raise_Error(env, LIB_String(name));
}

PS_Item* PS_Check_Operand_Count(PS_Environment* env, int32_t n) {
    // A missing record counts as an empty stack, so a check for one or more operands fails with
    // stackunderflow.
    int32_t have = env == nullptr ? 0 : PS_Stack_Count(env->Oper_Stack);
    if (have < n) {
        return PS_Raise_Error(env, "stackunderflow");
    }
    return nullptr;
}

PS_Item* PS_Check_Operand_Type(PS_Environment* env, PS_Item* item, int32_t mask) {
    if (item == nullptr) {
        return PS_Raise_Error(env, "stackunderflow");
    }
    // Types are tested as bits, so one mask can admit several: PS_TYPE_DICT | PS_TYPE_ARRAY
    // accepts either.
    if ((static_cast<uint16_t>(item->type) & static_cast<uint16_t>(mask)) == 0) {
        return PS_Raise_Error(env, "typecheck");
    }
    return nullptr;
}

namespace {

// The count is tested before the types: three masks with two operands on the stack give
// stackunderflow, even if the top one also has the wrong type.
PS_Item* check_operands(PS_Environment* env, std::initializer_list<int32_t> masks) {
    if (PS_Item* error = PS_Check_Operand_Count(env, static_cast<int32_t>(masks.size()))) {
        return error;
    }
    // Depth 1 is the top of the stack, so masks are listed from the top down.
    int32_t depth = 1;
    for (int32_t mask : masks) {
        if (PS_Item* error = PS_Check_Operand_Type(env, PS_Peek_Oper_Stack(env, depth), mask)) {
            return error;
        }
        ++depth;
    }
    return nullptr;
}

}  // namespace

PS_Item* PS_Check_Operands_1(PS_Environment* env, int32_t m1) {
    return check_operands(env, {m1});
}
// For a program text "a b op", m1 applies to b and m2 to a, the reverse of the order in which they
// were written.
PS_Item* PS_Check_Operands_2(PS_Environment* env, int32_t m1, int32_t m2) {
    return check_operands(env, {m1, m2});
}
PS_Item* PS_Check_Operands_3(PS_Environment* env, int32_t m1, int32_t m2, int32_t m3) {
    return check_operands(env, {m1, m2, m3});
}
PS_Item* PS_Check_Operands_4(PS_Environment* env, int32_t m1, int32_t m2, int32_t m3,
                             int32_t m4) {
    return check_operands(env, {m1, m2, m3, m4});
}
PS_Item* PS_Check_Operands_5(PS_Environment* env, int32_t m1, int32_t m2, int32_t m3,
                             int32_t m4, int32_t m5) {
    return check_operands(env, {m1, m2, m3, m4, m5});
}
PS_Item* PS_Check_Operands_6(PS_Environment* env, int32_t m1, int32_t m2, int32_t m3,
                             int32_t m4, int32_t m5, int32_t m6) {
    return check_operands(env, {m1, m2, m3, m4, m5, m6});
}
PS_Item* PS_Check_Operands_7(PS_Environment* env, int32_t m1, int32_t m2, int32_t m3,
                             int32_t m4, int32_t m5, int32_t m6, int32_t m7) {
    return check_operands(env, {m1, m2, m3, m4, m5, m6, m7});
}
// Here m12 belongs to the operand at depth 12, the first of the twelve to be pushed.
PS_Item* PS_Check_Operands_12(PS_Environment* env, int32_t m1, int32_t m2, int32_t m3,
                              int32_t m4, int32_t m5, int32_t m6, int32_t m7, int32_t m8,
                              int32_t m9, int32_t m10, int32_t m11, int32_t m12) {
    return check_operands(env, {m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12});
}
