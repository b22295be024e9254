// Corner rounding of element rings (kind 5): where two elements meet with a turn of more
// than 2 degrees, a fillet tangent to both replaces the corner (right turns take radius a,
// left turns radius b); a fillet that does not fit between the two elements widens to
// their neighbours. The single-corner operations find a corner, compute its fillet, and
// round marked corners into a prepared copy.
#pragma once

#include <cstdint>

#include "vm_memory.h"

struct TGF_Contour;
struct TGF_Signet;
struct TGF_LCx;

TGF_Contour* TGF_Contour_Round_Corners(TGF_Signet* group, TGF_Contour* contour, double a,
                                       double b);
TGF_Contour* TGF_Contour_Tree_Round_Corners(TGF_Signet* group, TGF_Contour* first, double a,
                                            double b);
TGF_Contour* TGF_Contour_Subtree_Round_Corners(TGF_Signet* group, TGF_Contour* contour, double a,
                                               double b);
TGF_Signet* TGF_Signet_Round_Corners(TGF_Signet* group, double a, double b);

// Fillets of offset radius h (centre on the right of both elements when h > 0).
bool TGF_Fillet_Line_Line(const TGF_LCx* A, const TGF_LCx* B, double h, double* tA, double* tB,
                          double* cx, double* cy);
// The line may be the earlier element (line_first) or the later one; tL on the line, tK on
// the circle.
bool TGF_Fillet_Line_Circle(const TGF_LCx* L, const TGF_LCx* K, double h, bool line_first,
                            double* tL, double* tK, double* cx, double* cy);
bool TGF_Fillet_Circle_Circle(const TGF_LCx* A, const TGF_LCx* B, double h, double* tA,
                              double* tB, double* cx, double* cy);
bool TGF_Circle_Intersections(double x1, double y1, double r1, double x2, double y2, double r2,
                              double* ax, double* ay, double* bx, double* by);
void TGF_Insert_Fillet(TGF_LCx* A, double px, double py, double tax, double tay, TGF_LCx* B,
                       double qx, double qy, double tbx, double tby, double cx, double cy,
                       double h, VM_Zone zone);

bool TGF_LCx_Find_Corner(const TGF_Contour* contour, double x, double y, TGF_LCx** A,
                         TGF_LCx** B);
bool TGF_Corner_Fillet(const TGF_Contour* contour, TGF_LCx* A, TGF_LCx* B, double radius,
                       double* cx, double* cy, double* px, double* py, double* qx, double* qy);
void TGF_Contour_Round_Marked_Corners(TGF_Signet* group, TGF_Contour* target,
                                      TGF_Contour* source, double a, double b);
