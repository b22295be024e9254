// Type, attribute and conversion operators.
#pragma once

#include "ps_item.h"

// Declares operator entry points that share one signature: the environment is the sole argument,
// so an operator has to reach its operands through it, and the one thing handed back directly is
// an object pointer.
PS_Item* PS_Function_type(PS_Environment* env);
PS_Item* PS_Function_cvlit(PS_Environment* env);
PS_Item* PS_Function_cvx(PS_Environment* env);
PS_Item* PS_Function_xcheck(PS_Environment* env);
PS_Item* PS_Function_executeonly(PS_Environment* env);
PS_Item* PS_Function_noaccess(PS_Environment* env);
PS_Item* PS_Function_readonly(PS_Environment* env);
PS_Item* PS_Function_rcheck(PS_Environment* env);
PS_Item* PS_Function_wcheck(PS_Environment* env);
PS_Item* PS_Function_cvi(PS_Environment* env);
PS_Item* PS_Function_cvn(PS_Environment* env);
PS_Item* PS_Function_cvr(PS_Environment* env);
PS_Item* PS_Function_cvrs(PS_Environment* env);
PS_Item* PS_Function_cvs(PS_Environment* env);
