// Closed flags by tolerance, extraction of open contours, and edits of contour trees:
// flattening, link search, removal and detachment of one contour.
#pragma once

#include <cstdint>

#include "vm_memory.h"

struct TGF_Contour;
struct TGF_Signet;
struct TGF_LC_Node;
struct TGF_Point_Triple;

void TGF_Set_Close_Tolerance(float value);
bool TGF_Node_List_Close(TGF_LC_Node* first);
bool TGF_Point_Array_Close(TGF_Point_Triple* points, int32_t count);
bool TGF_Contour_Close(TGF_Contour* contour);
void TGF_Contour_Tree_Update_Closed_Flags(TGF_Contour* first);
void TGF_Signet_Update_Closed_Flags(TGF_Signet* group);
// The open contours move into a new group named "Color" (null when every contour is closed).
TGF_Signet* TGF_Signet_Extract_Open_Contours(TGF_Signet* group);
// The extraction below one link slot of the source group's tree.
void TGF_Contour_Tree_Extract_Open(TGF_Contour** slot, TGF_Signet* source, TGF_Signet** open);
// A copy of the contour into the group of open contours (made as "Color" when missing).
void TGF_Color_Signet_Add(TGF_Signet** open, const TGF_Contour* contour);

void TGF_Contour_Tree_Flatten(TGF_Contour** first);
void TGF_Contour_Chain_Clear_Next(TGF_Contour* first);
// Side 0: the parent's first-inner link; side 1: its next link (the root: no parent, side 1).
bool TGF_Signet_Find_Link(const TGF_Signet* group, const TGF_Contour* contour, TGF_Contour** parent,
                          int32_t* side);
bool TGF_Contour_Tree_Find_Link(TGF_Contour* first, const TGF_Contour* contour, TGF_Contour** parent,
                                int32_t* side);
void TGF_Signet_Remove_Contour(TGF_Signet* group, TGF_Contour* contour);
void TGF_Signet_Remove_Contour_With_Inner(TGF_Signet* group, TGF_Contour* contour);
TGF_Contour* TGF_Contour_Tree_Remove(TGF_Contour* first, TGF_Contour* contour, VM_Zone zone);
TGF_Contour* TGF_Contour_Tree_Remove_With_Inner(TGF_Contour* first, TGF_Contour* contour, VM_Zone zone);
TGF_Contour* TGF_Contour_Tree_Detach(TGF_Contour* first, TGF_Contour* contour);
TGF_Contour* TGF_Contour_Tree_Detach_With_Inner(TGF_Contour* first, TGF_Contour* contour);
