// Boxes of the contour kit (contours of every kind, groups, group lists, font tables),
// point counts, and the nesting of contours by containment.
#pragma once

#include <cstdint>

// xmin, xmax, ymin, ymax; empty while xmin > xmax (reset: 1e35 and -1e35).
struct TGF_Box {
    float xmin, xmax, ymin, ymax;
};
struct TGF_Box_Double {
    double xmin, xmax, ymin, ymax;
};

struct TGF_Contour;
struct TGF_Signet;
struct TGF_Point_Triple;
struct TGF_LC_Node;
struct TGF_LCx;
struct TGF_XY_Arrays;
struct TGF_Poly_Segment;
struct TGF_BSpline_Segment;
struct TGF_Colour_Group_Node;
struct TGF_Font_Table;

void TGF_Bounds_Reset(TGF_Box* box);
void TGF_Bounds_Reset_Double(TGF_Box_Double* box);
void TGF_Bounds_Extend(TGF_Box* box, float x, float y);
void TGF_Bounds_Extend_Double(TGF_Box_Double* box, double x, double y);
void TGF_Bounds_Union(TGF_Box* out, const TGF_Box* a, const TGF_Box* b);

// 1 when x > cx and y > cy, 2 when x <= cx and y > cy, 3 when x <= cx and y <= cy,
// 4 when x > cx and y <= cy.
int TGF_Quadrant(float x, float y, float cx, float cy);
int TGF_Quadrant_Double(double x, double y, double cx, double cy);

// Box of an arc element: a negative radius swaps start and end.
void TGF_Arc_Ordered(TGF_Box_Double* out, double sx, double sy, double ex, double ey, double cx,
                     double cy, double r);
// Box of the counter-clockwise arc from start to end.
void TGF_Arc_Bounds(double sx, double sy, double ex, double ey, double cx, double cy, double r,
                    TGF_Box_Double* out);

void TGF_Point_Array_Bounds(TGF_Box* box, const TGF_Point_Triple* points, int32_t n);
void TGF_Point_List_Bounds(TGF_Box* box, const TGF_LC_Node* first);
void TGF_Element_List_Bounds(TGF_Box* box, TGF_LCx* first);
void TGF_XY_Arrays_Bounds(TGF_Box* box, const TGF_XY_Arrays* arrays, int32_t n);
void TGF_Poly_List_Bounds(TGF_Box* box, const TGF_Poly_Segment* first);
void TGF_Poly_Segment_Point(float t, const TGF_Poly_Segment* segment, float* x, float* y);
void TGF_BSpline_List_Bounds(TGF_Box* box, const TGF_BSpline_Segment* first);
void TGF_BSpline_Segment_Point(float t, const TGF_BSpline_Segment* segment, float* x, float* y);

void TGF_Contour_Compute_Bounds(TGF_Contour* contour);
void TGF_Contour_Tree_Compute_Bounds(TGF_Contour* first);
void TGF_Signet_Compute_Bounds(TGF_Signet* group, const TGF_Contour* first);
void TGF_Signet_Update_Bounds(TGF_Signet* group);
void TGF_Signet_List_Bounds(const TGF_Colour_Group_Node* first, TGF_Box* out);
void TGF_Font_Table_Bounds(TGF_Font_Table* table);

void TGF_Contour_Point_Counts(const TGF_Contour* contour, int32_t* total, int32_t* corners,
                              int32_t* curves, int32_t* tangents);
void TGF_Signet_Statistics(const TGF_Signet* group, int32_t* contours, int32_t* inner,
                           int32_t* outer, int32_t* points, int32_t* corners, int32_t* curves,
                           int32_t* tangents);

// Does A contain B (closed A, boxes enclosing, every sample point of B inside A).
bool TGF_Contour_Contains(const TGF_Contour* a, const TGF_Contour* b);
// Inserts c and the contours chained after it into the level that starts with first;
// returns the level's new first contour. The walk is iterative along each level.
TGF_Contour* TGF_Contour_Insert(TGF_Contour* first, TGF_Contour* c);
// Inserts every contour of the second tree, one by one, into the first.
TGF_Contour* TGF_Contour_Tree_Insert(TGF_Contour* first, TGF_Contour* other);
void TGF_Signet_Renest(TGF_Signet* group);

// Files a contour (with whatever is chained after it) in a group's tree and gives the group
// the EE box that TGF_Signet_Compute_Bounds would: the box grows by the new contours, and the
// nesting's tables of the group's levels are kept from one filing to the next, so that
// filing n contours one by one takes time linear in n where their boxes lie apart. What is
// kept is dropped when a contour is freed, the group is released, or its root or EE box was
// changed by other means since the last filing.
void TGF_Signet_File_Contour(TGF_Signet* group, TGF_Contour* contour);
// Drops what TGF_Signet_File_Contour keeps of a group (TGF_Signet_Release calls it).
void TGF_Signet_Forget_Filing(const TGF_Signet* group);

// The first group of a colour-group list whose colour key is key, or null; end (when given)
// receives the link at the list's end, where a new node goes. The list is indexed by its
// colour keys on the first look-up and the index follows nodes appended at its end.
// TGF_Signet_Ref_List_Free drops the index of the list it frees.
TGF_Signet* TGF_Colour_Group_Of(TGF_Colour_Group_Node** list, int32_t key,
                                TGF_Colour_Group_Node*** end = nullptr);
void TGF_Colour_Group_Index_Forget(TGF_Colour_Group_Node* const* list);
