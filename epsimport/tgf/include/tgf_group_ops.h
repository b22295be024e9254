// Operations on whole contours, trees, groups and font tables: simplification by kind,
// affine transforms, mirrors, and the font-table operations.
#pragma once

#include <cstdint>

#include "vm_memory.h"

struct TGF_Contour;
struct TGF_Signet;
struct TGF_LCx;
struct TGF_Colour_Group_Node;
struct TGF_Font_Table;

bool TGF_Points_Coincide(float x1, float y1, float x2, float y2, float t);

void TGF_Contour_Simplify(TGF_Contour* contour, float t, VM_Zone zone);
void TGF_Contour_Tree_Simplify(TGF_Contour** first, float t, VM_Zone zone);
void TGF_Signet_Simplify(TGF_Signet* group, float t);
void TGF_Signet_Remove_Outer_Level(TGF_Signet* group);
// The cleaning by kind; true when too little is left (the contour is then listed for removal).
bool TGF_Point_Array_Simplify(TGF_Contour* contour, float t, VM_Zone zone);
bool TGF_Node_List_Simplify(TGF_Contour* contour, float t, VM_Zone zone);
bool TGF_XY_Arrays_Simplify(TGF_Contour* contour, float t, VM_Zone zone);
bool TGF_Poly_List_Drop_Empty(TGF_Contour* contour, float t, VM_Zone zone);
bool TGF_BSpline_List_Drop_Empty(TGF_Contour* contour, float t, VM_Zone zone);
bool TGF_LCx_Ring_Simplify(TGF_Contour* contour, double t, VM_Zone zone);
// Removes an element from a contour's ring; its successor takes its start.
void TGF_LCx_Ring_Remove_Element(TGF_Contour* contour, TGF_LCx* element, VM_Zone zone);
void TGF_LCx_Recompute(TGF_LCx* element);

// Transforms: x' = M0 x + M1 y + M2, y' = M3 x + M4 y + M5.
void TGF_Contour_Transform(const TGF_Signet* group, TGF_Contour* contour, const float* m);
void TGF_Signet_Transform(TGF_Signet* group, const float* m);
void TGF_Contour_Tree_Transform(const TGF_Signet* group, TGF_Contour* first, const float* m);
void TGF_Contour_Subtree_Transform(const TGF_Signet* group, TGF_Contour* contour, const float* m);
void TGF_Point_Array_Transform(TGF_Contour* contour, const float* m);
void TGF_Node_List_Transform(TGF_Contour* contour, const float* m);
void TGF_XY_Arrays_Transform(TGF_Contour* contour, const float* m);
void TGF_Poly_List_Transform(TGF_Contour* contour, const float* m, VM_Zone zone);
void TGF_BSpline_List_Transform(TGF_Contour* contour, const float* m);
void TGF_BSpline_Segment_Transform(void* segment, const float* m);

void TGF_Signet_Scale(TGF_Signet* group, float sx, float sy);
void TGF_Contour_Scale(const TGF_Signet* group, TGF_Contour* contour, float sx, float sy);
void TGF_Signet_Translate(TGF_Signet* group, float dx, float dy);
void TGF_Contour_Translate(const TGF_Signet* group, TGF_Contour* contour, float dx, float dy);
void TGF_Signet_Rotate(TGF_Signet* group, float angle);
void TGF_Contour_Rotate(const TGF_Signet* group, TGF_Contour* contour, float angle);
void TGF_Signet_Slant(TGF_Signet* group, float angle);
void TGF_Contour_Slant(const TGF_Signet* group, TGF_Contour* contour, float angle);
void TGF_Signet_Mirror_X(TGF_Signet* group);
void TGF_Signet_List_Mirror_X(TGF_Colour_Group_Node* list);
void TGF_Signet_Mirror_Y(TGF_Signet* group);
void TGF_Signet_List_Mirror_Y(TGF_Colour_Group_Node* list);

void TGF_Font_Set_Flag(TGF_Font_Table* table, uint8_t value);
void TGF_Font_Renest_All(TGF_Font_Table* table);
void TGF_Font_Set_Closed_Flags(TGF_Font_Table* table, uint8_t value);
void TGF_Font_To_Node_Contours(TGF_Font_Table* table);
