// Relational, boolean and bitwise operators.
#pragma once

#include "lib_string.h"
#include "ps_item.h"

PS_Item* PS_Function_eq(PS_Environment* env);
PS_Item* PS_Function_ne(PS_Environment* env);
PS_Item* PS_Function_ge(PS_Environment* env);
PS_Item* PS_Function_gt(PS_Environment* env);
PS_Item* PS_Function_le(PS_Environment* env);
PS_Item* PS_Function_lt(PS_Environment* env);
PS_Item* PS_Function_and(PS_Environment* env);
PS_Item* PS_Function_not(PS_Environment* env);
PS_Item* PS_Function_or(PS_Environment* env);
PS_Item* PS_Function_xor(PS_Environment* env);
PS_Item* PS_Function_bitshift(PS_Environment* env);

// The orderings of two texts (first against second) by LIB_String::Compare.
bool PS_String_GE(const LIB_String& a, const LIB_String& b);
bool PS_String_GT(const LIB_String& a, const LIB_String& b);
bool PS_String_LE(const LIB_String& a, const LIB_String& b);
bool PS_String_LT(const LIB_String& a, const LIB_String& b);

// What eq decides for two objects (any2 is the upper one).
bool PS_Items_Equal(const PS_Item* any1, const PS_Item* any2);
