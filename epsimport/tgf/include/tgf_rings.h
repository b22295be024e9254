// Conversions between line/arc node lists (kind 1) and double-precision element rings
// (kind 5), and copies of rings, for contours, trees and groups.
#pragma once

#include "vm_memory.h"

// Declares the same three operations, nodes from elements, elements from nodes and an element
// copy, for a ring, a single contour, a contour tree and a whole group. Sources come in through
// const pointers and the result goes back as the return value. Ring, contour and tree calls take a
// VM_Zone from the caller, while the group calls have no zone argument.
struct TGF_Contour;
struct TGF_Signet;
struct TGF_LC_Node;
struct TGF_LCx;

TGF_LC_Node* TGF_LCx_Ring_To_Nodes(const TGF_LCx* first, VM_Zone zone);
TGF_Contour* TGF_Contour_LCx_To_Node_Contour(const TGF_Contour* contour, VM_Zone zone);
TGF_LCx* TGF_Nodes_To_LCx_Ring(const TGF_LC_Node* first, VM_Zone zone);
TGF_Contour* TGF_Contour_Node_To_LCx_Contour(const TGF_Contour* contour, VM_Zone zone);
TGF_LCx* TGF_LCx_Ring_Copy(const TGF_LCx* first, VM_Zone zone);
TGF_Contour* TGF_Contour_Copy_LCx(const TGF_Contour* contour, VM_Zone zone);

TGF_Contour* TGF_Contour_Tree_LCx_To_Nodes(const TGF_Contour* first, VM_Zone zone);
TGF_Contour* TGF_Contour_Tree_Nodes_To_LCx(const TGF_Contour* first, VM_Zone zone);
TGF_Contour* TGF_Contour_Tree_Copy_LCx(const TGF_Contour* first, VM_Zone zone);
TGF_Contour* TGF_Contour_Subtree_Copy_LCx(const TGF_Contour* contour, VM_Zone zone);

TGF_Signet* TGF_Signet_LCx_To_Nodes(const TGF_Signet* group);
TGF_Signet* TGF_Signet_Nodes_To_LCx(const TGF_Signet* group);
TGF_Signet* TGF_Signet_Copy_LCx(const TGF_Signet* group);
