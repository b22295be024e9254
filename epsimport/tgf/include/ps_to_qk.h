// The direct road from a painted path to QK point contours: every subpath of the current
// path becomes a contour of start, corner, curve and tangent points, its curved stretches
// placed by the turning of the tangent, without Bezier control points. The paint procedures
// have the form of an operator's C function; no operator name is bound to them here.
#pragma once

#include <cstdint>

#include "ps_item.h"
#include "ps_path.h"
#include "tgf_records.h"

// The converter's words across one subpath, and the once-per-library overflow report.
struct PS_QK_State_Record {
    double last_dx = 0, last_dy = 0;    // tangent at the end of the segment converted last
    double first_dx = 0, first_dy = 0;  // tangent at the start of the first drawn segment
    uint8_t first_curved = 0;           // the first segment is a curve or a partial arc
    uint8_t overflow_reported = 0;      // a direction of |x| + |y| >= 1e11 was reported
};
extern PS_QK_State_Record PS_QK_State;

// The paint procedures (each returns null, the status 0).
PS_Item* PS_To_QK(PS_Environment* env);
PS_Item* PS_To_QK_Glyph(PS_Environment* env);
PS_Item* PS_To_QK_Glyph_2(PS_Environment* env);
PS_Item* PS_To_QK_Stroke(PS_Environment* env);
PS_Item* PS_To_QK_Union(PS_Environment* env);
PS_Item* PS_To_QK_Stroke_Union(PS_Environment* env);
PS_Item* PS_To_QK_Union_Silent(PS_Environment* env);
PS_Item* PS_To_QK_Union_Silent_2(PS_Environment* env);
PS_Item* PS_To_QK_By_Colour(PS_Environment* env);
PS_Item* PS_To_QK_By_Colour_2(PS_Environment* env);
PS_Item* PS_To_QK_By_Colour_3(PS_Environment* env);
PS_Item* PS_To_QK_Stroke_By_Colour(PS_Environment* env);
PS_Item* PS_To_QK_Union_By_Colour(PS_Environment* env);
PS_Item* PS_To_QK_Union_By_Colour_2(PS_Environment* env);
PS_Item* PS_To_QK_Union_By_Colour_3(PS_Environment* env);
PS_Item* PS_To_QK_Stroke_Union_By_Colour(PS_Environment* env);
// Hands the collecting group to the caller (the environment forgets it).
TGF_Signet* PS_To_QK_Take_Group(PS_Environment* env);

// One subpath (its first segment given) into a kind-0 contour allocated from the group's
// zone (a temporary group when none is given); null when fewer than two points result.
void PS_To_QK_Subpath(PS_Environment* env, PS_Segment* first, TGF_Signet* group,
                      TGF_Contour** out);

void PS_QK_Add_Point(TGF_Signet* group, TGF_Contour* contour, int32_t kind, double x, double y);
// Removes record k (from 1); nothing outside 1 .. count.
void PS_QK_Remove_Point(TGF_Signet* group, TGF_Contour* contour, int32_t k);
double PS_QK_Tangent_Angle(double x1, double y1, double x2, double y2);
bool PS_QK_Tangent_Continues(double x1, double y1, double x2, double y2);
int32_t PS_QK_Colour_Key(uint8_t red, uint8_t green, uint8_t blue);

TGF_Signet* PS_QK_Colour_Group(PS_Environment* env);
void PS_QK_Group_Insert(TGF_Signet* group, TGF_Contour* contour);
void PS_QK_Group_Union(TGF_Signet* group, TGF_Contour* contour);

// Curves and arcs (coefficients a0 .. a3 of x(t) and of y(t)).
double PS_QK_Cubic_Value(const double* a, double t);
double PS_QK_Cubic_Slope(const double* a, double t);
double PS_QK_Cubic_Bend(const double* a, double t);
double PS_QK_Sign(double value);
void PS_QK_Curve(TGF_Signet* group, TGF_Contour* contour, const PS_Segment* segment,
                 const double* bez_x, const double* bez_y, const double* ax, const double* ay,
                 double* last_dx, double* last_dy);
void PS_QK_Arc(TGF_Signet* group, TGF_Contour* contour, const PS_Segment* segment, double cx,
               double cy, double A1, double A2, double A3, double A4, uint8_t direction,
               double theta0, double theta1, double* last_dx, double* last_dy);
void PS_QK_Curve_Points(TGF_Signet* group, TGF_Contour* contour, const double* ax,
                        const double* ay, double a, double b, double* last);
bool PS_QK_Cubic_Inflection(const double* ax, const double* ay, double* t);
bool PS_QK_Tangent_Parameter(const double* ax, const double* ay, double u, double v, double t_lo,
                             double t_hi, double* t, double* x, double* y);
bool PS_QK_Curve_End_Kind(TGF_Signet* group, TGF_Contour* contour, const PS_Segment* segment,
                          double t1x, double t1y, const double* ax, const double* ay,
                          int32_t* kind);
bool PS_QK_Arc_End_Kind(TGF_Signet* group, TGF_Contour* contour, const PS_Segment* segment,
                        double ex, double ey, double t1x, double t1y, uint8_t direction,
                        int32_t* kind);
double PS_QK_Curvature_Sign(const double* ax, const double* ay, double t);
bool PS_QK_Turn_Differs(double A1, double A2, double A3, double A4, const double* ax,
                        const double* ay, double t);
