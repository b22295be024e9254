// Dictionary operators and bind.
#pragma once

#include "ps_item.h"

PS_Item* PS_Function_dict(PS_Environment* env);
PS_Item* PS_Function_maxlength(PS_Environment* env);
PS_Item* PS_Function_begin(PS_Environment* env);
PS_Item* PS_Function_end(PS_Environment* env);
// In PostScript, def writes to the dictionary on top of the dictionary stack, while store
// overwrites the key where the stack already defines it, so the two can differ after a begin.
PS_Item* PS_Function_def(PS_Environment* env);
PS_Item* PS_Function_load(PS_Environment* env);
PS_Item* PS_Function_store(PS_Environment* env);
PS_Item* PS_Function_known(PS_Environment* env);
// In PostScript, where leaves the dictionary and true for a known key but only false otherwise, so
// the stack depth afterwards depends on the result.
PS_Item* PS_Function_where(PS_Environment* env);
PS_Item* PS_Function_currentdict(PS_Environment* env);
PS_Item* PS_Function_countdictstack(PS_Environment* env);
PS_Item* PS_Function_dictstack(PS_Environment* env);
PS_Item* PS_Function_errordict(PS_Environment* env);
PS_Item* PS_Function_systemdict(PS_Environment* env);
PS_Item* PS_Function_userdict(PS_Environment* env);
PS_Item* PS_Function_bind(PS_Environment* env);

// The dictionary at a depth of the dictionary stack (1 is the top), or null.
PS_Item* PS_Peek_Dict_Stack(PS_Environment* env, int32_t depth);
