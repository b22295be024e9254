// Records of the contour kit: contour groups (signets) owning nesting trees of contours,
// the six outline forms of a contour, and their creation and release. Every record comes
// zero-filled from a memory zone of the interpreter.
#pragma once

#include <cstdint>

#include "lib_string.h"
#include "tgf_bounds.h"
#include "vm_memory.h"

// Contour kinds.
enum : int32_t {
    TGF_KIND_POINTS = 0,    // TGF_Point_Triple array
    TGF_KIND_NODES = 1,     // TGF_LC_Node list
    TGF_KIND_XY = 2,        // TGF_XY_Arrays
    TGF_KIND_POLY = 3,      // TGF_Poly_Segment list
    TGF_KIND_BSPLINE = 4,   // TGF_BSpline_Segment list
    TGF_KIND_LCX = 5,       // TGF_LCx ring
};

// Point record kinds (glyph point kinds 12 to 15).
enum : int32_t {
    TGF_POINT_NONE = 0,
    TGF_POINT_START = 1,
    TGF_POINT_CORNER = 2,
    TGF_POINT_CURVE = 3,
    TGF_POINT_TANGENT = 4,
};

// Orientation values.
enum : int32_t {
    TGF_UNKNOWN_ORIENTED = 0,
    TGF_CW_ORIENTED = 1,
    TGF_CCW_ORIENTED = 2,
};

// TGF_LCx element types.
enum : int32_t { TGF_LINE = 0, TGF_CIRCLE = 1 };

struct TGF_Point_Triple {
    int32_t kind;
    float x, y;
};

struct TGF_LC_Node {
    TGF_LC_Node* next;
    int32_t type;  // 0 line from the previous node's point, 1 arc to this point
    float x, y;
    float radius;  // signed; arcs only
};

struct TGF_XY_Arrays {
    float* x;
    float* y;
};

struct TGF_Poly_Segment {
    TGF_Poly_Segment* next;
    float PA, PE;                 // parameter range
    int32_t nx, ny, nz, nw;       // highest coefficient index, -1: no array
    float *X, *Y, *Z, *W;
};

struct TGF_BSpline_Segment {
    TGF_BSpline_Segment* next;
    int32_t order;
    int32_t n;        // de Boor points
    uint8_t periodic;
    float Ta, Te;     // parameter range
    float* knots;     // order + n values
    float *x, *y, *z, *w;
};

struct TGF_LCx {
    TGF_LCx* next;
    TGF_LCx* previous;
    int32_t colour;
    uint8_t cusps;
    uint8_t corner_selected;
    double xmin, xmax, ymin, ymax;
    double Te;          // sweep of a CIRCLE in degrees; 1.0 for a LINE
    double sx, sy;      // start
    double ex, ey;      // end
    int32_t L_C;        // TGF_LINE or TGF_CIRCLE
    double a, b;        // LINE: dx, dy; CIRCLE: centre
    double radius;      // signed (CIRCLE)
};

struct TGF_Contour {
    TGF_Contour* first_inner;
    TGF_Contour* next;
    TGF_Box bounds;
    int32_t colour_index;
    int32_t paint_number;
    uint8_t closed;
    int32_t count;
    int32_t reserved;
    int32_t orientation;
    int32_t kind;
    void* elements;
    TGF_LC_Node* node_list;  // kind 0: optional exact outline of the points
    uint8_t reserved2;
};

struct TGF_Signet {
    VM_Zone zone;
    LIB_String name;
    uint8_t copy_on_ref;
    int32_t ref_count;
    TGF_Contour* root;
    TGF_Box EE;
    TGF_Box BB;
    int32_t colour_key;
    float LSB, RSB;
    float LMin, RMax;
    uint32_t reserved[2];
};

struct TGF_Colour_Group_Node {
    TGF_Signet* group;
    TGF_Colour_Group_Node* next;
};

constexpr int TGF_Font_Table_First_Code = 32;
constexpr int TGF_Font_Table_Codes = 223;  // 32 to 254

struct TGF_Font_Table {
    TGF_Box bounds;
    TGF_Signet* groups[TGF_Font_Table_Codes];
    TGF_Colour_Group_Node* extra;
    TGF_Colour_Group_Node* second;
};

// Groups and contours.
void TGF_Signet_Create(TGF_Signet** out, const LIB_String& name);
void TGF_Contour_Create(TGF_Contour** out, int32_t kind, VM_Zone zone);
void TGF_Contour_Alloc_Points(TGF_Signet* group, TGF_Contour* contour, int32_t n);
void TGF_Contour_Resize_Points(TGF_Signet* group, TGF_Contour* contour, int32_t n);
void TGF_Font_Table_Create(TGF_Font_Table** out);
void TGF_Font_Table_Free(TGF_Font_Table** table);
void TGF_Contour_Free(TGF_Contour** contour, VM_Zone zone);
void TGF_Contour_Free_Tree(TGF_Contour** head, VM_Zone zone);
void TGF_Contour_Free_Tree_Root(TGF_Contour* contour, VM_Zone zone);
void TGF_Signet_Release(TGF_Signet** group);
void TGF_Signet_Ref_List_Free(TGF_Colour_Group_Node** list, VM_Zone zone);
// Contours freed since the kit was loaded (a group with its own zone that is dropped with
// contours counts once): what is kept about contours between calls is valid while it stays.
uint64_t TGF_Contour_Frees();

// Element constructors.
TGF_LC_Node* TGF_LC_Node_Create(VM_Zone zone, int32_t type, float x, float y, float radius);
// Appends a node to a kind-1 contour's list (or a kind-0 contour's node list) and counts it
// for kind 1; false when memory is short.
bool TGF_Contour_Append_Node(TGF_Contour* contour, VM_Zone zone, int32_t type, float x, float y,
                             float radius);
TGF_LCx* TGF_LCx_Create(VM_Zone zone);
// Appends an element to a kind-5 contour's ring (kept closed) and counts it.
bool TGF_Contour_Append_LCx(TGF_Contour* contour, TGF_LCx* element);
void TGF_BSpline_Segment_Create(VM_Zone zone, TGF_BSpline_Segment** out, int32_t count,
                                int32_t order);
void TGF_Contour_Create_BSpline_Segment(VM_Zone zone, TGF_Contour* contour, int32_t count,
                                        int32_t order);
void TGF_Poly_Segment_Create(VM_Zone zone, TGF_Poly_Segment** out, int32_t nx, int32_t ny,
                             int32_t nz, int32_t nw);
void TGF_Contour_Create_XY_Arrays(TGF_Contour* contour, int32_t count, VM_Zone zone);
void TGF_Contour_Resize_XY_Arrays(TGF_Contour* contour, int32_t count, VM_Zone zone);
void* TGF_Resize_Block(int32_t old_size, int32_t new_size, void** pointer, VM_Zone zone);

// Element frees.
void TGF_Point_Array_Free(TGF_Point_Triple** array, int32_t n, VM_Zone zone);
void TGF_Free_Node_List(TGF_LC_Node** head, VM_Zone zone);
void TGF_XY_Arrays_Free(TGF_XY_Arrays** arrays, int32_t n, VM_Zone zone);
void TGF_Poly_Segment_Free(TGF_Poly_Segment** segment, VM_Zone zone);
void TGF_Poly_List_Free(TGF_Poly_Segment** head, VM_Zone zone);
void TGF_BSpline_Segment_Free(TGF_BSpline_Segment** segment, VM_Zone zone);
void TGF_BSpline_List_Free(TGF_BSpline_Segment** head, VM_Zone zone);
void TGF_LCx_Ring_Free(TGF_LCx** head, VM_Zone zone);

// Numeric wrappers: float arguments, computed in double precision.
double TGF_Abs(float x);
double TGF_Sqrt(float x);
double TGF_Atan2(float y, float x);
double TGF_Cos(float x);
double TGF_Sin(float x);
// 1 when x > 0, else -1 (also for 0).
double TGF_Sign(float x);
