// Font operators of the interpreter.
#pragma once

#include "ps_item.h"

// The do-nothing body that stands in for a painting operator while a glyph is drawn
// without painting.
PS_Item* PS_Null_Function(PS_Environment* env);
