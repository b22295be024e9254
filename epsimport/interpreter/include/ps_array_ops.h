// Array and element access operators: aload array astore get getinterval length put
// putinterval forall (the procedure and array ends } and ] are with the execution
// driver).
#pragma once

#include <cstdint>

#include "ps_item.h"

PS_Item* PS_Function_aload(PS_Environment* env);
PS_Item* PS_Function_array(PS_Environment* env);
PS_Item* PS_Function_astore(PS_Environment* env);
PS_Item* PS_Function_get(PS_Environment* env);
PS_Item* PS_Function_getinterval(PS_Environment* env);
PS_Item* PS_Function_length(PS_Environment* env);
PS_Item* PS_Function_put(PS_Environment* env);
PS_Item* PS_Function_putinterval(PS_Environment* env);
PS_Item* PS_Function_forall(PS_Environment* env);

// The largest array and dictionary an operator makes: one operator of a hostile program
// cannot take all memory.
constexpr int32_t PS_Max_Array_Length = 65535;
