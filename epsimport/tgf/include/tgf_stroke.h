// Stroke outlines: the region a pen of half-width w sweeps along a path, with the
// PostScript line caps (0 butt, 1 round, 2 projecting square) at the ends of an open path
// and the line joins (0 miter with its limit, 1 round, 2 bevel) at its corners.
#pragma once

#include <cstdint>

#include "vm_memory.h"

struct TGF_Contour;
struct TGF_LCx;

// A tree of line/arc contours coloured like the source; null for a null contour.
TGF_Contour* TGF_Contour_Stroke_Outline(const TGF_Contour* contour, float w, int32_t cap,
                                        int32_t join, float miter_limit, VM_Zone zone);
// The outline as a kind-5 tree, from a kind-5 contour.
TGF_Contour* TGF_Contour_Build_Stroke(const TGF_Contour* contour, float w, int32_t cap,
                                      int32_t join, float miter_limit, VM_Zone zone);
// Sets the colour index of every contour of a tree.
void TGF_Contour_Tree_Set_Colour(TGF_Contour* first, int32_t colour);

// Pieces and connectors.
// The closed piece of one element: its two offset copies closed by connectors or caps;
// returns the element before the left copy.
TGF_LCx* TGF_LCx_Stroke_Piece(const TGF_LCx* element, double w, int32_t cap, VM_Zone zone);
TGF_LCx* TGF_LCx_Offset_Copy(const TGF_LCx* element, double x, VM_Zone zone);
TGF_LCx* TGF_LCx_Offset_Copy_Line(const TGF_LCx* element, double x, VM_Zone zone);
TGF_LCx* TGF_LCx_Offset_Copy_Circle(const TGF_LCx* element, double x, VM_Zone zone);
TGF_LCx* TGF_LCx_Connect_Line(TGF_LCx* a, TGF_LCx* b, VM_Zone zone);
void TGF_LCx_Connect_Round(TGF_LCx* a, TGF_LCx* b, double cx, double cy, double w, double angle,
                           VM_Zone zone);
void TGF_LCx_Extend_Square(TGF_LCx* element, double x, VM_Zone zone);
TGF_LCx* TGF_LCx_Stroke_Join(TGF_LCx* p, TGF_LCx* s, const TGF_LCx* element, double w,
                             int32_t join, double miter_limit, VM_Zone zone);
void TGF_LCx_Connect_Miter(TGF_LCx* a, TGF_LCx* b, VM_Zone zone);
void TGF_LCx_Nudge_Reversal(double w, TGF_LCx* p);
TGF_Contour* TGF_Contour_Tree_Clean_Stroke(TGF_Contour* first, VM_Zone zone);
