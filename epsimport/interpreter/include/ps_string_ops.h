// String operators: string anchorsearch search token.
#pragma once

#include "ps_item.h"

PS_Item* PS_Function_string(PS_Environment* env);
PS_Item* PS_Function_anchorsearch(PS_Environment* env);
PS_Item* PS_Function_search(PS_Environment* env);
PS_Item* PS_Function_token(PS_Environment* env);

// Checks that the top operand is a string, then pops and releases it.
PS_Item* PS_Pop_String_Operand(PS_Environment* env);

// The longest string the string operator makes.
constexpr int32_t PS_Max_String_Length = 65534;
