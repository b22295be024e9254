// Operand stack operators: pop exch dup copy index roll clear count cleartomark
// counttomark, and the helpers of copy and roll.
#pragma once

#include <cstdint>

#include "ps_item.h"

PS_Item* PS_Function_pop(PS_Environment* env);
PS_Item* PS_Function_exch(PS_Environment* env);
PS_Item* PS_Function_dup(PS_Environment* env);
PS_Item* PS_Function_copy(PS_Environment* env);
PS_Item* PS_Function_index(PS_Environment* env);
PS_Item* PS_Function_roll(PS_Environment* env);
PS_Item* PS_Function_clear(PS_Environment* env);
PS_Item* PS_Function_count(PS_Environment* env);
PS_Item* PS_Function_cleartomark(PS_Environment* env);
PS_Item* PS_Function_counttomark(PS_Environment* env);

// The four forms of copy. PS_Copy_Stack_Items takes the popped count; the other three
// take the popped destination (the second operand stays on the stack until they pop it).
PS_Item* PS_Copy_Stack_Items(PS_Environment* env, PS_Item* count);
PS_Item* PS_Copy_Array(PS_Environment* env, PS_Item* destination);
PS_Item* PS_Copy_String(PS_Environment* env, PS_Item* destination);
PS_Item* PS_Copy_Dict(PS_Environment* env, PS_Item* destination);

// Rotates the top n entries of the operand stack by j places in place (positive j moves
// entries toward the top); n must not exceed the stack's count.
void PS_Roll_Stack(PS_Environment* env, int32_t n, int32_t j);
