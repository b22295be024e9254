// Copies of objects, graphics states and paths.
#pragma once

#include "ps_item.h"
#include "ps_path.h"

// A new object of the same type and value (composite bodies shared; a graphics state
// copied with its paths); file and stack objects themselves; null for none.
PS_Item* PS_Copy_Item(PS_Environment* env, PS_Item* item);
// The first subpath of an independent copy of a path (null for an empty one).
PS_Subpath* PS_Copy_Path(PS_Environment* env, PS_Subpath* path);
// Re-creates one segment after the link; null for an unknown kind.
PS_Segment* PS_Copy_Segment(PS_Environment* env, PS_Segment** link, const PS_Segment* segment);
