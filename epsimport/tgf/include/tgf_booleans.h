// Combining groups and removing overlaps: contours are split at every crossing, the pieces
// traced into loops, and the loops kept or dropped by orientation and nesting level.
#pragma once

#include <cstdint>

#include "vm_memory.h"

struct TGF_Contour;
struct TGF_Signet;

// 1 means drop; indexed by orientation + 3 * op.
extern const uint8_t TGF_Selection_Table[9];
// The op for the inner contours of a contour selected with op.
int32_t TGF_Selection_Inner_Op(int32_t op);

TGF_Contour* TGF_Contour_Tree_Select(TGF_Contour* tree, TGF_Contour* first, int32_t op, VM_Zone zone);
TGF_Contour* TGF_Contour_Tree_Select_Prune(TGF_Contour* tree, TGF_Contour* first, int32_t op, VM_Zone zone);
TGF_Contour* TGF_Contour_Tree_Add_Unsplit(TGF_Contour* tree, const TGF_Contour* first, VM_Zone zone);

void TGF_Signet_Combine(const TGF_Signet* a, const TGF_Signet* b, int32_t op, TGF_Signet** out);
void TGF_Signet_Merge(const TGF_Signet* a, const TGF_Signet* b, TGF_Signet** out);
void TGF_Signet_Remove_Overlaps(const TGF_Signet* group, TGF_Signet** out);
void TGF_Signet_Remove_Overlaps_All_CCW(const TGF_Signet* group, TGF_Signet** out);
void TGF_Signet_Remove_Overlaps_Prune(const TGF_Signet* group, TGF_Signet** out);
TGF_Contour* TGF_Contour_Trees_Combine(const TGF_Contour* first1, const TGF_Contour* first2, TGF_Contour* out,
                                       VM_Zone zone);
