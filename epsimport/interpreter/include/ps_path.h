// Paths of the graphics state: subpaths of segments in device space, their constructors,
// and the path construction, arc, query and clipping operators.
#pragma once

#include <cstdint>

#include "ps_item.h"

struct PS_Segment;

struct PS_Subpath {
    PS_Subpath* next;       // next subpath of the path; null for the last
    uint8_t mark1;          // carried over by copies
    uint8_t mark2;
    float line_width;       // the line width when the subpath was begun
    PS_Segment* segments;   // first segment; null while empty
};

enum : int32_t {
    PS_SEG_ARC = 0,
    PS_SEG_MOVETO = 1,
    PS_SEG_LINETO = 2,
    PS_SEG_CURVETO = 3,
    PS_SEG_CLOSEPATH = 4,
};

// Lineto and closepath: end point and the parametric form (px + t dx, py + t dy).
struct PS_Line_Fields {
    float x1, y1;
    double px, dx, py, dy;
};

// Curveto: control points, end point, the Bezier points and the power-basis coefficients.
struct PS_Curve_Fields {
    float x1, y1, x2, y2, x3, y3;
    double bez_x[4];
    double bez_y[4];
    double poly_x[4];
    double poly_y[4];
};

// Arc: centre, the radius folded into the CTM's linear part, the angles in degrees as the
// operands gave them, the orientation (1 counterclockwise, 0 clockwise). The device point
// at angle t is (Xa + R1 cos t + R2 sin t, Ya + R3 cos t + R4 sin t).
struct PS_Arc_Fields {
    float Xa, Ya;
    float R1, R2, R3, R4;
    float P1, P2;
    uint8_t O;
};

struct PS_Segment {
    PS_Segment* next;  // next segment of the subpath; null for the last
    float x, y;        // start point (a moveto's point, an arc's start point)
    int32_t kind;      // PS_SEG_*
    union {
        PS_Line_Fields line;    // PS_SEG_LINETO, PS_SEG_CLOSEPATH
        PS_Curve_Fields curve;  // PS_SEG_CURVETO
        PS_Arc_Fields arc;      // PS_SEG_ARC
    };
};

// The value of a number object (0.0 for none).
float PS_Get_Number_Value(const PS_Item* item);

// Constructors: each appends at the end of the list that link leads into (a subpath's
// segments field, a path head, or the address of any record of the list, whose first
// field is its next) and returns the new record.
PS_Subpath* PS_Path_New_Subpath(PS_Environment* env, PS_Subpath** link);
PS_Segment* PS_Path_Add_Moveto(PS_Environment* env, PS_Segment** link, float x, float y);
PS_Segment* PS_Path_Add_Lineto(PS_Environment* env, PS_Segment** link, float x, float y,
                               float x1, float y1);
PS_Segment* PS_Path_Add_Closepath(PS_Environment* env, PS_Segment** link, float x, float y,
                                  float x1, float y1);
PS_Segment* PS_Path_Add_Curveto(PS_Environment* env, PS_Segment** link, float x, float y,
                                float x1, float y1, float x2, float y2, float x3, float y3);
PS_Segment* PS_Path_Add_Arc(PS_Environment* env, PS_Segment** link, float x, float y, float Xa,
                            float Ya, float R1, float R2, float R3, float R4, float P1, float P2,
                            uint8_t O);

void PS_Free_Segment(PS_Environment* env, PS_Segment** place);
void PS_Free_Segment_List(PS_Environment* env, PS_Segment** place);
void PS_Free_Path(PS_Environment* env, PS_Subpath** place);
void PS_Clear_Path(PS_Environment* env);

// The end point of a segment in device space (an arc's point at its end angle).
void PS_Segment_End_Point(const PS_Segment* segment, float* x, float* y);
// The device point of an arc segment at an angle in degrees.
void PS_Arc_Point(const PS_Segment* arc, double degrees, double* x, double* y);
// The signed sweep of an arc in degrees: from P1 to P2 counterclockwise (P2 raised by
// 360 until it is not below P1) or clockwise (lowered until not above P1).
double PS_Arc_Sweep(const PS_Segment* arc);

// Path construction.
PS_Item* PS_Function_newpath(PS_Environment* env);
PS_Item* PS_Function_currentpoint(PS_Environment* env);
PS_Item* PS_Function_moveto(PS_Environment* env);
PS_Item* PS_Function_lineto(PS_Environment* env);
PS_Item* PS_Function_rmoveto(PS_Environment* env);
PS_Item* PS_Function_rlineto(PS_Environment* env);
PS_Item* PS_Function_curveto(PS_Environment* env);
PS_Item* PS_Function_rcurveto(PS_Environment* env);
PS_Item* PS_Function_closepath(PS_Environment* env);

// Arcs.
PS_Item* PS_Function_arc(PS_Environment* env);
PS_Item* PS_Function_arcn(PS_Environment* env);
PS_Item* PS_Function_arcto(PS_Environment* env);
PS_Item* PS_Arcto_Geometry(PS_Environment* env, float x0, float y0, float x1, float y1, float x2,
                           float y2, float r, float* cx, float* cy, float* xt1, float* yt1,
                           float* xt2, float* yt2, float* a1, float* a2, uint8_t* degenerate,
                           uint8_t* orientation);

// Path queries and clipping.
PS_Item* PS_Function_flattenpath(PS_Environment* env);
PS_Item* PS_Function_reversepath(PS_Environment* env);
PS_Item* PS_Function_strokepath(PS_Environment* env);
PS_Item* PS_Function_charpath(PS_Environment* env);
PS_Item* PS_Function_clippath(PS_Environment* env);
PS_Item* PS_Function_pathbbox(PS_Environment* env);
PS_Item* PS_Function_pathforall(PS_Environment* env);
PS_Item* PS_Function_initclip(PS_Environment* env);
PS_Item* PS_Function_clip(PS_Environment* env);
PS_Item* PS_Function_eoclip(PS_Environment* env);
// Reversal helpers: move the source's segments onto the end of the target, last first;
// append one segment at the end of a list (its next cleared).
void PS_Reverse_Segment_List(PS_Segment** source, PS_Segment** target);
void PS_Append_Segment(PS_Segment** link, PS_Segment* segment);
