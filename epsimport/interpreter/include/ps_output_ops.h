// Output operators: print = == stack pstack echo. They write to the diagnostic stream
// (standard output).
#pragma once

#include "ps_item.h"

PS_Item* PS_Function_print(PS_Environment* env);
PS_Item* PS_Function_equalsign(PS_Environment* env);
PS_Item* PS_Function_equalequalsign(PS_Environment* env);
PS_Item* PS_Function_stack(PS_Environment* env);
PS_Item* PS_Function_pstack(PS_Environment* env);
PS_Item* PS_Function_echo(PS_Environment* env);

// The short text form of = and stack, and the debugging form of == and pstack (the
// opening bracket in a field of the given width), each with its line end.
void PS_Write_Short_Form(const PS_Item* item);
void PS_Write_Debug_Form(const PS_Item* item, int width);
