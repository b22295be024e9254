// Arithmetic and mathematical operators and the random generator's operators.
#pragma once

#include <cstdint>

#include "ps_item.h"

// Operands are not parameters: the environment is the only argument, and it carries the operand
// stack, Oper_Stack.
PS_Item* PS_Function_add(PS_Environment* env);
PS_Item* PS_Function_div(PS_Environment* env);
// PostScript keeps the two divisions apart: 7 2 div gives 3.5, while 7 2 idiv gives 3.
PS_Item* PS_Function_idiv(PS_Environment* env);
PS_Item* PS_Function_mod(PS_Environment* env);
PS_Item* PS_Function_mul(PS_Environment* env);
PS_Item* PS_Function_sub(PS_Environment* env);
PS_Item* PS_Function_abs(PS_Environment* env);
PS_Item* PS_Function_neg(PS_Environment* env);
PS_Item* PS_Function_ceiling(PS_Environment* env);
PS_Item* PS_Function_floor(PS_Environment* env);
PS_Item* PS_Function_round(PS_Environment* env);
PS_Item* PS_Function_truncate(PS_Environment* env);
PS_Item* PS_Function_sqrt(PS_Environment* env);
// PostScript angles are in degrees while the MTH_ rotations take radians, so 90 here corresponds
// to about 1.5708 there.
PS_Item* PS_Function_atan(PS_Environment* env);
PS_Item* PS_Function_cos(PS_Environment* env);
PS_Item* PS_Function_sin(PS_Environment* env);
PS_Item* PS_Function_exp(PS_Environment* env);
PS_Item* PS_Function_ln(PS_Environment* env);
PS_Item* PS_Function_log(PS_Environment* env);
PS_Item* PS_Function_rand(PS_Environment* env);
PS_Item* PS_Function_srand(PS_Environment* env);
PS_Item* PS_Function_rrand(PS_Environment* env);
