// Copies of contour headers and group attributes; copies of contours, trees and groups
// (point, line/arc and ring contours); the joining of open line/arc contours whose ends
// meet; the closing of contours whose ends nearly meet; the closed flags of trees.
#pragma once

#include <cstdint>

struct TGF_Contour;
struct TGF_Signet;
struct TGF_LC_Node;

void TGF_Contour_Copy_Header(const TGF_Contour* source, TGF_Contour* target);
void TGF_Signet_Copy_Attributes(const TGF_Signet* source, TGF_Signet* target);

// Entry of the list of open contours of a join.
struct TGF_Open_Entry {
    TGF_Open_Entry* next;
    uint8_t used;
    TGF_Contour* contour;
};

void TGF_Node_List_Copy(const TGF_Signet* group, const TGF_LC_Node* source, TGF_LC_Node** out);
TGF_Contour* TGF_Contour_Copy_Nodes(const TGF_Signet* group, const TGF_Contour* contour);
void TGF_Contour_Tree_Copy_Nodes(const TGF_Signet* group, const TGF_Contour* first,
                                 TGF_Contour** out);
TGF_Contour* TGF_Contour_Copy_Points(const TGF_Signet* group, const TGF_Contour* contour);
TGF_Contour* TGF_Contour_Tree_Copy_Points(const TGF_Signet* group, const TGF_Contour* first);
TGF_Contour* TGF_Contour_Subtree_Copy_Points(const TGF_Signet* group, const TGF_Contour* contour);
TGF_Signet* TGF_Signet_Copy_Points(const TGF_Signet* group);
// A scratch copy named "Temporaer" with the source's attributes and line/arc tree.
void TGF_Signet_Copy_Temporary(const TGF_Signet* group, TGF_Signet** out);
void TGF_Signet_Unlink_Contour(TGF_Signet* group, TGF_Contour** slot);

void TGF_Contour_Tree_Collect_Open(TGF_Contour* first, TGF_Open_Entry** head,
                                   TGF_Open_Entry** tail);
TGF_Open_Entry* TGF_Open_List_Next(TGF_Open_Entry* entry);
void TGF_Contour_End_Nodes(const TGF_Contour* contour, TGF_LC_Node** first, TGF_LC_Node** last,
                           float* fx, float* fy, float* lx, float* ly);
void TGF_Node_Coordinates(const TGF_LC_Node* node, float* x, float* y);
void TGF_Signet_Join_Open_Contours(TGF_Signet* group, float tolerance);
void TGF_Contour_Tree_Close_Near(TGF_Contour* first, float tolerance);

void TGF_Contour_Set_Flag(TGF_Contour* contour, uint8_t value);
void TGF_Contour_Tree_Set_Flag(TGF_Contour* first, uint8_t value);
void TGF_Signet_Set_Flag(TGF_Signet* group, uint8_t value);

// Copies by kind (0, 1 and 5; none for the other kinds) into the group's zone.
TGF_Contour* TGF_Contour_Copy(const TGF_Signet* group, const TGF_Contour* contour);
TGF_Contour* TGF_Contour_Tree_Copy(const TGF_Signet* group, const TGF_Contour* first);
TGF_Contour* TGF_Contour_Copy_With_Inner(const TGF_Signet* group, const TGF_Contour* contour);
TGF_Signet* TGF_Signet_Copy(const TGF_Signet* group);
// Copies the source's tree into *target (made with the source's name when missing),
// nested by containment.
void TGF_Signet_Add_Copy(TGF_Signet** target, const TGF_Signet* source);
// The same without nesting tests: the copy follows the target's last top-level contour.
void TGF_Signet_Append_Copy(TGF_Signet** target, const TGF_Signet* source);
