// Diagnostic printers of objects, dictionaries, stacks and the environment (standard
// output; German texts in the Windows Western code page).
#pragma once

#include <cstdint>

#include "lib_string.h"
#include "ps_item.h"

struct PS_Subpath;

void PS_Dump_Item_Tree(const PS_Item* item, int depth);
void PS_Dump_Dict_Entries(const PS_Item* dict, int depth);
void PS_Dump_Stack(const PS_Item* stack, int depth);
void PS_Dump_Array_Item(const PS_Item* array, int depth);
void PS_Dump_String_Item(const PS_Item* string);
void PS_Dump_String_Text(const LIB_String& text);
void PS_Dump_Char(char c, int* column);
int PS_Dump_Environment(PS_Environment* env);
// Every segment of a path, one line each, from its first subpath (nothing for none).
void PS_Dump_Path(const PS_Subpath* first);
// The current path and the counts of the contour groups an import collected.
int PS_Print_Statistics(PS_Environment* env);
int PS_Print_Memory_Usage(PS_Environment* env);
