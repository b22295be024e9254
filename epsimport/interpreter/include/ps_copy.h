// Copies of objects at three depths, of graphics states and of paths.
//
// A new object carries no reference of its own: whoever stores it takes one. Every copy
// has the executable attribute of its source.
#pragma once

#include "ps_item.h"
#include "ps_path.h"

// A new object of the same type and value; array, string and dictionary values are
// shared, a graphics state is copied with its paths. File and stack objects come back
// themselves; null for a null source, a procedure marker or an unknown type.
PS_Item* PS_Copy_Item(PS_Environment* env, PS_Item* item);
// One level deep: a string, array or dictionary gets a new body whose entries are the
// source's entries (the same objects). Null for files and stacks (with a message on
// standard output), procedure markers and unknown types.
PS_Item* PS_Copy_Item_incl_Value(PS_Environment* env, PS_Item* item);
// Down to the leaves: arrays and dictionaries are copied entry by entry with this routine.
// Null for a structure that contains itself, directly or through others, and for one
// nested more deeply than PS_Copy_Deep_Limit.
PS_Item* PS_Copy_Item_Deep(PS_Environment* env, PS_Item* item);
// Copies one graphics state record over another without the paths: the target ends with
// no current path and no clip path (save and restore). Nothing when either is missing.
void PS_Copy_GState(PS_Environment* env, PS_Item* source, PS_Item* target);
// The first subpath of an independent copy of a path (null for an empty one).
PS_Subpath* PS_Copy_Path(PS_Environment* env, PS_Subpath* path);
// Re-creates one segment after the link; null for an unknown kind.
PS_Segment* PS_Copy_Segment(PS_Environment* env, PS_Segment** link, const PS_Segment* segment);

constexpr int PS_Copy_Deep_Limit = 1000;
