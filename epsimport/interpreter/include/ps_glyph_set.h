// The glyph set of the Type 1 font reader: one contour group for each character code
// from 32 to 254 (null where the glyph was not built) and one further block of its own.
#pragma once

#include <cstdint>

#include "ps_item.h"

struct TGF_Signet;

constexpr int PS_Glyph_Set_First_Code = 32;
constexpr int PS_Glyph_Set_Codes = 223;  // 32 to 254

struct PS_Glyph_Set {
    TGF_Signet* groups[PS_Glyph_Set_Codes];
    void* extra;         // zone 0, extra_size bytes; null when absent
    int32_t extra_size;
};

// A new, empty glyph set on zone 0 (null when memory is short).
PS_Glyph_Set* PS_Create_Glyph_Set();
