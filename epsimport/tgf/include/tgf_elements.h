// The engine of the group operations: contours in element form (kind 5 rings of line and
// circle elements in double precision), crossings between elements recorded as cut
// records on both elements, the pairing of the records into a walk graph, and the
// tracing of that graph into new contours.
#pragma once

#include <cstdint>

#include "vm_memory.h"

struct TGF_Contour;
struct TGF_LCx;

struct TGF_Cut {
    TGF_Cut* next;
    TGF_LCx* arrive;    // element the walk arrives on (null at the start of an open contour)
    double t;
    TGF_LCx* cont;      // element the walk continues on (null at the end of an open contour)
    double u;
    TGF_Cut* successor;
    uint8_t visited;
    double x, y;
};

// Node of the removal list of the simplification.
struct TGF_Removal_Node {
    TGF_Removal_Node* next;
    TGF_Contour* contour;
};

TGF_Contour* TGF_Contour_To_Elements(const TGF_Contour* contour, VM_Zone zone);
TGF_Contour* TGF_Contour_Tree_To_Elements(const TGF_Contour* first, VM_Zone zone);
// One contour and its inner contours, without its siblings.
TGF_Contour* TGF_Contour_Subtree_To_Elements(const TGF_Contour* contour, VM_Zone zone);
void TGF_Contour_Convert_To_Elements(const TGF_Contour* contour);
void TGF_Contour_Tree_Convert_To_Elements(const TGF_Contour* first);
void TGF_Work_List_Free();

void TGF_Cut_Add(TGF_LCx* element, double t, TGF_LCx* other, double u, double x, double y);
void TGF_Contour_Mark_Split(TGF_Contour* contour);
void TGF_Cut_List_Pair();
void TGF_Cut_List_Free();
// Number of records in the cut list.
int32_t TGF_Cut_List_Count();

bool TGF_Contour_Bounds_Overlap(const TGF_Contour* a, const TGF_Contour* b);
bool TGF_LCx_Overlaps_Contour(const TGF_LCx* e, const TGF_Contour* c);
bool TGF_LCx_Bounds_Overlap(const TGF_LCx* a, const TGF_LCx* b);
bool TGF_LCx_Bounds_Overlap_Slack(const TGF_LCx* a, const TGF_LCx* b);
bool TGF_Line_Line_Params(const TGF_LCx* a, const TGF_LCx* b, double* t, double* u);
bool TGF_Cut_Near_End(double t, double u, const TGF_LCx* a, const TGF_LCx* b);
void TGF_LCx_Nudge_End(TGF_LCx* e, int which);
void TGF_LCx_Join_Start(const TGF_LCx* previous, TGF_LCx* e);
void TGF_LCx_Update(TGF_LCx* e);

bool TGF_LCx_Intersect(TGF_LCx* a, TGF_LCx* b);
bool TGF_Contours_Intersect(TGF_Contour* a, TGF_Contour* b);
void TGF_Contour_Trees_Intersect(TGF_Contour* first1, TGF_Contour* first2);
void TGF_Contour_Tree_Intersect_With(TGF_Contour* a, TGF_Contour* b);
void TGF_Contour_Intersect_Subtree(TGF_Contour* a, TGF_Contour* first);
void TGF_Contour_Tree_Intersect_Siblings(TGF_Contour* first);
void TGF_Work_List_Mark_Split();
void TGF_Work_List_Intersect_Pairs();
void TGF_Work_List_Intersect_Self();
void TGF_Contour_Intersect_Elements(TGF_Contour* contour);
void TGF_Contour_Tree_Intersect_Elements(TGF_Contour* first);

TGF_Contour* TGF_Cut_Trace_Nodes(TGF_Contour* tree, VM_Zone zone);
TGF_Contour* TGF_Cut_Trace_LCx(TGF_Contour* tree, VM_Zone zone);

void TGF_Contour_Drop_Degenerate_Elements(TGF_Contour* contour, VM_Zone zone);
void TGF_Contour_Tree_Drop_Degenerate_Elements(TGF_Contour* first, VM_Zone zone);
// Gives every contour of the tree the colour index.
void TGF_Contour_Tree_Set_Colour(TGF_Contour* first, uint32_t colour_index);
void TGF_Contour_Separate_Collinear(TGF_Contour* contour);
