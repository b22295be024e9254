// Orientation of closed line/arc contours (kind 1) and LCx rings (kind 5) from their total
// turning angle, and its enforcement by reversing the element order.
#pragma once

#include <cstdint>

struct TGF_Contour;
struct TGF_Signet;
struct TGF_LC_Node;
struct TGF_LCx;

int32_t TGF_Contour_Orientation(const TGF_Contour* contour);
void TGF_Contour_Compute_Orientation(TGF_Contour* contour);
void TGF_Contour_Tree_Compute_Orientation(TGF_Contour* first);
void TGF_Contour_Subtree_Compute_Orientation(TGF_Contour* contour);
void TGF_Signet_Compute_Orientation(TGF_Signet* group);
void TGF_Contour_Set_Orientation(TGF_Contour* contour, int32_t wanted);
// Level 0 gets a, level 1 gets b, level 2 a again, ...
void TGF_Contour_Tree_Set_Orientation(TGF_Contour* first, int32_t a, int32_t b);
void TGF_Contour_Subtree_Set_Orientation(TGF_Contour* contour, int32_t a, int32_t b);
void TGF_Signet_Set_Orientation(TGF_Signet* group, int32_t a, int32_t b);
void TGF_Node_List_Reverse(TGF_LC_Node** list);
void TGF_LCx_Ring_Reverse(TGF_LCx** ring);
int32_t TGF_Node_List_Orientation(const TGF_LC_Node* first);
int32_t TGF_LCx_Ring_Orientation(const TGF_LCx* first);
