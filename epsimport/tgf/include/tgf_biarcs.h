// Unit tangents along runs of curve points, and the biarc approximation that turns point
// contours (kind 0) into exact outlines of lines and circular arcs: node lists (kind 1)
// or element rings (kind 5).
#pragma once

#include <cstdint>

#include "vm_memory.h"

struct TGF_Contour;
struct TGF_Signet;
struct TGF_LC_Node;
struct TGF_LCx;
struct TGF_Point_Triple;

// Run tangents. Records are numbered 1 to n (records[0] is record 1); tx and ty are
// indexed by record number (n + 1 values).
void TGF_Point_Run_Tangents(const TGF_Point_Triple* records, int32_t a, int32_t b, int32_t n, double* tx,
                            double* ty);
void TGF_Chord_Terms(const TGF_Point_Triple* records, int32_t i, double* w, double* ax, double* ay);
void TGF_Run_Start_Direction(const TGF_Point_Triple* records, int32_t a, int32_t n, double* dx, double* dy);
void TGF_Run_End_Direction(const TGF_Point_Triple* records, int32_t b, int32_t n, double* dx, double* dy);
void TGF_Run_Tangents_Clamped(const TGF_Point_Triple* records, int32_t a, int32_t b, int32_t n, double* tx,
                              double* ty);
void TGF_Run_Tangents_Start_Clamped(const TGF_Point_Triple* records, int32_t a, int32_t b, int32_t n,
                                    double* tx, double* ty);
void TGF_Run_Tangents_End_Clamped(const TGF_Point_Triple* records, int32_t a, int32_t b, int32_t n,
                                  double* tx, double* ty);
void TGF_Run_Tangents_Free(const TGF_Point_Triple* records, int32_t a, int32_t b, int32_t n, double* tx,
                           double* ty);
void TGF_Run_Tangents_Periodic(const TGF_Point_Triple* records, int32_t n, double* tx, double* ty);
void TGF_Run_Tangents_Close(const TGF_Point_Triple* records, int32_t n, double* tx, double* ty);

// Classification of one segment against its unit chord (dx, dy) and tangents.
struct TGF_Biarc_Class {
    double ss, se, cs, ce;
    int k;
};
void TGF_Biarc_Classify(double dx, double dy, double tsx, double tsy, double tex, double tey,
                        TGF_Biarc_Class* out);
bool TGF_Biarc_Adjust_Tangent(int k, double ss, double se, double ss_next, double se_next, double* tx,
                              double* ty);
void TGF_Unit_Chord(double px, double py, double qx, double qy, double* dx, double* dy, double* length);

// Builders.
struct TGF_Node_Builder {
    const TGF_Signet* group;
    int32_t count;
    TGF_LC_Node* first;
    TGF_LC_Node* last;
};
struct TGF_LCx_Builder {
    const TGF_Contour* contour;
    double x, y;  // current point
    TGF_LCx* first;
    TGF_LCx* last;
    int32_t count;
    VM_Zone zone;
};
void TGF_Node_Builder_Start(TGF_Node_Builder* b, double x, double y);
void TGF_Node_Builder_Line(TGF_Node_Builder* b, double x, double y);
void TGF_Node_Builder_Arc(TGF_Node_Builder* b, double x, double y, double radius);
void TGF_LCx_Builder_Line(TGF_LCx_Builder* b, double x, double y);
void TGF_LCx_Builder_Arc(TGF_LCx_Builder* b, double x, double y, double radius);
void TGF_Set_Point_Double(double* x, double* y, double vx, double vy);

// One run of points c..i (numbered from 1) with the tangents as given, emitted into a
// node list; only segments ending at points p with from < p <= to are emitted.
void TGF_Biarc_Process_Run(TGF_Node_Builder* b, const TGF_Point_Triple* records, int32_t c, int32_t i,
                           double* tx, double* ty, int32_t from, int32_t to);

TGF_LC_Node* TGF_Point_Array_To_Nodes(const TGF_Signet* group, const TGF_Point_Triple* records, int32_t count,
                                      int32_t start, int32_t end, int32_t* node_count);
TGF_LC_Node* TGF_Point_Array_To_Nodes_All(const TGF_Signet* group, const TGF_Point_Triple* records,
                                          int32_t count, int32_t* node_count);
TGF_LC_Node* TGF_Point_Array_Range_To_Nodes(const TGF_Signet* group, const TGF_Point_Triple* records,
                                            int32_t count, int32_t start, int32_t end, int32_t* node_count);
TGF_LCx* TGF_Point_Array_To_LCx_Ring(const TGF_Contour* contour, const TGF_Point_Triple* records,
                                     int32_t count, int32_t start, int32_t end, int32_t* element_count,
                                     VM_Zone zone);
TGF_LCx* TGF_Point_Array_To_LCx_Ring_All(const TGF_Contour* contour, const TGF_Point_Triple* records,
                                         int32_t count, int32_t* element_count, VM_Zone zone);

TGF_Contour* TGF_Contour_To_Node_Contour(const TGF_Signet* group, const TGF_Contour* contour);
TGF_Contour* TGF_Contour_To_LCx_Contour(const TGF_Contour* contour, VM_Zone zone);
TGF_Contour* TGF_Contour_Tree_To_Node_Contours(const TGF_Signet* group, const TGF_Contour* first);
TGF_Contour* TGF_Contour_Tree_To_LCx_Contours(VM_Zone zone, const TGF_Contour* first);
TGF_Contour* TGF_Contour_Subtree_To_Node_Contours(const TGF_Signet* group, const TGF_Contour* contour);
TGF_Contour* TGF_Contour_Subtree_To_LCx_Contours(VM_Zone zone, const TGF_Contour* contour);
TGF_Signet* TGF_Signet_To_Node_Contours(const TGF_Signet* group);
TGF_Signet* TGF_Signet_To_LCx_Contours(const TGF_Signet* group);

// The tangent work arrays of the builders (count + 1 zeroed doubles each).
bool TGF_Work_Array_Alloc(int32_t count, VM_Zone zone);
void TGF_Work_Array_Free(VM_Zone zone);
