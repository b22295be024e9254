// Errors and operand checks. An error is a returned result: the handler that errordict
// holds for the error's name (one reference for the caller), never an exception.
#pragma once

#include <cstdint>

#include "lib_string.h"
#include "ps_item.h"

// The error names the interpreter raises.
extern const char* const PS_Error_Names[];
extern const int PS_Error_Name_Count;
// 1 when the text is one of PS_Error_Names.
int PS_Is_Error_Name(const LIB_String& name);

// Masks of the operand checks (sets of PS_TYPE_* bits); PS_MASK_ANY accepts every type.
constexpr int32_t PS_MASK_ANY = -1;
constexpr int32_t PS_MASK_NUMBER = PS_TYPE_INTEGER | PS_TYPE_REAL;

PS_Item* PS_Raise_Error(PS_Environment* env, LIB_String name);
PS_Item* PS_Raise_Error(PS_Environment* env, const char* name);

PS_Item* PS_Check_Operand_Count(PS_Environment* env, int32_t n);
PS_Item* PS_Check_Operand_Type(PS_Environment* env, PS_Item* item, int32_t mask);
// Mask k belongs to the operand at depth k (1 = the top of the operand stack).
PS_Item* PS_Check_Operands_1(PS_Environment* env, int32_t m1);
PS_Item* PS_Check_Operands_2(PS_Environment* env, int32_t m1, int32_t m2);
PS_Item* PS_Check_Operands_3(PS_Environment* env, int32_t m1, int32_t m2, int32_t m3);
PS_Item* PS_Check_Operands_4(PS_Environment* env, int32_t m1, int32_t m2, int32_t m3,
                             int32_t m4);
PS_Item* PS_Check_Operands_5(PS_Environment* env, int32_t m1, int32_t m2, int32_t m3,
                             int32_t m4, int32_t m5);
PS_Item* PS_Check_Operands_6(PS_Environment* env, int32_t m1, int32_t m2, int32_t m3,
                             int32_t m4, int32_t m5, int32_t m6);
PS_Item* PS_Check_Operands_7(PS_Environment* env, int32_t m1, int32_t m2, int32_t m3,
                             int32_t m4, int32_t m5, int32_t m6, int32_t m7);
PS_Item* PS_Check_Operands_12(PS_Environment* env, int32_t m1, int32_t m2, int32_t m3,
                              int32_t m4, int32_t m5, int32_t m6, int32_t m7, int32_t m8,
                              int32_t m9, int32_t m10, int32_t m11, int32_t m12);

// Runs the handler with errordict current, then empties the operand and execution stacks
// with a listing and binds dump and setconditionhandler (built with the execution driver).
void PS_Error_Report(PS_Environment* env, PS_Item* handler);
PS_Item* PS_Function_dump(PS_Environment* env);
PS_Item* PS_Function_setconditionhandler(PS_Environment* env);
