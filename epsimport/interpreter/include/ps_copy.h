// Copies of objects at three depths.
//
// A new object carries no reference of its own: whoever stores it takes one. Every copy
// has the executable attribute of its source.
#pragma once

#include "ps_item.h"

// A new object of the same type and value; array, string and dictionary values are
// shared. File and stack objects come back themselves; null for a null source, a
// procedure marker or an unknown type.
PS_Item* PS_Copy_Item(PS_Environment* env, PS_Item* item);
// One level deep: a string, array or dictionary gets a new body whose entries are the
// source's entries (the same objects). Null for files and stacks (with a message on
// standard output), procedure markers and unknown types.
PS_Item* PS_Copy_Item_incl_Value(PS_Environment* env, PS_Item* item);
// Down to the leaves: arrays and dictionaries are copied entry by entry with this routine.
// Null for a structure that contains itself, directly or through others, and for one
// nested more deeply than PS_Copy_Deep_Limit.
PS_Item* PS_Copy_Item_Deep(PS_Environment* env, PS_Item* item);

constexpr int PS_Copy_Deep_Limit = 1000;
