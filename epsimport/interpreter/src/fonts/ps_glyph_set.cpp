/*
 * Allocates and frees a glyph set, which owns a reference to each of its contour groups and one
 * extra block.
 */
#include "ps_glyph_set.h"

#include "tgf_records.h"

PS_Glyph_Set* PS_Create_Glyph_Set() {
    void* block = nullptr;
    PS_Alloc_Block(static_cast<int32_t>(sizeof(PS_Glyph_Set)), &block);
    return static_cast<PS_Glyph_Set*>(block);
}

void PS_Free_Glyph_Set(PS_Glyph_Set** variable) {
    if (PS_Is_Null(variable)) return;
    PS_Glyph_Set* set = *variable;
    // The groups and the extra block are reachable only through the set, so they go before its own
    // memory.
    for (TGF_Signet*& group : set->groups) TGF_Signet_Release(&group);
    if (set->extra != nullptr) PS_Free_Block(set->extra_size, &set->extra);
    void* block = set;
    PS_Free_Block(static_cast<int32_t>(sizeof(PS_Glyph_Set)), &block);
    *variable = nullptr;
}
