// Offsetting of contours: every element moves by a signed distance along its normal (lines
// sideways, arcs by radius), neighbours are joined again at their new meeting points or
// bridged by inserted lines and arcs, and the self-crossings of the moved contours are
// resolved. x > 0 grows outer contours and shrinks holes. Results are line/arc contours.
#pragma once

#include <cstdint>

#include "vm_memory.h"

struct TGF_Contour;
struct TGF_Signet;
struct TGF_LCx;

void TGF_Contour_Tree_Offset(const TGF_Contour* first, TGF_Contour** out, double x, VM_Zone zone);
void TGF_Contour_Subtree_Offset(const TGF_Contour* contour, TGF_Contour** out, double x,
                                VM_Zone zone);
void TGF_Contour_Offset(const TGF_Signet* holder, const TGF_Contour* contour, TGF_Contour** out,
                        double x);
// A new group with the source's name holding the offset tree; null for a null group.
void TGF_Signet_Offset(const TGF_Signet* group, TGF_Signet** out, double x);

// The steps.
// Moves the elements of a kind-5 tree; contours too small to survive a shrink leave the
// tree. Returns the tree's new first contour.
TGF_Contour* TGF_Contour_Tree_Offset_Elements(TGF_Contour* first, double x);
void TGF_Contour_Offset_Elements(TGF_Contour* contour, double x);
void TGF_LCx_Offset(TGF_LCx* element, double x);
void TGF_LCx_Offset_Line(TGF_LCx* element, double x);
void TGF_LCx_Offset_Circle(TGF_LCx* element, double x);
void TGF_Contour_Tree_Join_Elements(TGF_Contour* first, double x);
void TGF_Contour_Join_Elements(TGF_Contour* contour, double x);
void TGF_LCx_Join(TGF_LCx* e, TGF_LCx* n, double x);
bool TGF_Points_Equal_Relative(double ax, double ay, double bx, double by);
bool TGF_LCx_Tangents_Meet(const TGF_LCx* e, const TGF_LCx* n, double* mx, double* my,
                           bool* exists);
void TGF_LCx_Set_Junction(TGF_LCx* e, TGF_LCx* n, double x, double y);
TGF_LCx* TGF_LCx_Insert_Line(TGF_LCx* e, TGF_LCx* n);
TGF_LCx* TGF_LCx_Insert_Arc(TGF_LCx* e, TGF_LCx* n, double x);
// Cleans every contour of a kind-5 tree of its self-crossings and of the loops that turn
// against it; the result is a new kind-5 tree in the zone (the input is freed).
TGF_Contour* TGF_Contour_Tree_Clean(TGF_Contour* first, VM_Zone zone);
