/*
 * Adds circular arcs to the current path, either from a centre, radius and two angles or as a
 * rounded corner between two tangent lines. Points are worked out in user space and then mapped
 * through the CTM, because segments are stored with device coordinates, and the graphics state
 * keeps the current point in both spaces. The centre form joins its arc to an open subpath with a
 * line where needed; the corner form begins with a line to the first tangent point.
 */
#include <cmath>
#include <initializer_list>

#include "ps_graphics_util.h"
#include "ps_matrix.h"
#include "ps_path.h"
#include "ps_path_util.h"
#include "tgf_records.h"

using namespace ps_graphics;

namespace {

constexpr double pi = 3.141592654;

double radians(double degrees) { return degrees * pi / 180.0; }
double degrees(double radians) { return radians * 180.0 / pi; }

// R1 to R4: the radius folded into the CTM's linear part.
void radius_terms(const PS_GState* g, float r, float* R) {
    // Entries 2 and 5 are passed over, as a radius is scaled and turned but not moved: a CTM
    // scaling x by 2 and y by 3 turns r = 5 into 10, 0, 0, 15.
    R[0] = r * g->CTM[0];
    R[1] = r * g->CTM[1];
    R[2] = r * g->CTM[3];
    R[3] = r * g->CTM[4];
}

// Takes the start point in device space but the centre in user space, and maps the centre on its
// own copies. The angles stay as given, in degrees. If no segment could be made, Current_Segment
// stays on the earlier one.
PS_Segment* add_arc(PS_Environment* env, PS_GState* g, float sx, float sy, float cx, float cy,
                    float r, float p1, float p2, uint8_t orientation) {
    float R[4];
    radius_terms(g, r, R);
    PS_MTH_Transform_Point(&cx, &cy, g->CTM);
    PS_Segment* s = PS_Path_Add_Arc(env, ps_path::Segment_Link(env, g), sx, sy, cx, cy, R[0],
                                    R[1], R[2], R[3], p1, p2, orientation);
    if (s != nullptr) g->Current_Segment = s;
    return s;
}

}  // namespace

PS_Item* PS_Function_arc(PS_Environment* env) {
    const int32_t n = PS_MASK_NUMBER;
    if (PS_Item* error = PS_Check_Operands_5(env, n, n, n, n, n)) return error;
    PS_Item* ang2 = PS_Pop_Oper_Stack(env);
    PS_Item* ang1 = PS_Pop_Oper_Stack(env);
    PS_Item* radius = PS_Pop_Oper_Stack(env);
    float r = PS_Get_Number_Value(radius);
    if (r < 0.0f) {
        // x and y are still on the stack, so putting back these three in their old order restores
        // all five operands.
        Push_Back(env, radius);
        Push_Back(env, ang1);
        Push_Back(env, ang2);
        return PS_Raise_Error(env, "rangecheck");
    }
    float a1 = PS_Get_Number_Value(ang1), a2 = PS_Get_Number_Value(ang2);
    PS_Release_Item(env, &radius);
    PS_Release_Item(env, &ang1);
    PS_Release_Item(env, &ang2);
    float y = Pop_Number(env);
    float x = Pop_Number(env);
    PS_GState* g = PS_Get_GState(env);
    if (g == nullptr) return nullptr;
    if (g->Path == nullptr) ps_path::Begin_Subpath(env, g);
    auto sx = static_cast<float>(x + r * std::cos(radians(a1)));
    auto sy = static_cast<float>(y + r * std::sin(radians(a1)));
    auto ex = static_cast<float>(x + r * std::cos(radians(a2)));
    auto ey = static_cast<float>(y + r * std::sin(radians(a2)));
    float dsx = sx, dsy = sy;
    PS_MTH_Transform_Point(&dsx, &dsy, g->CTM);
    if (g->Current_Subpath == nullptr || g->Current_Subpath->segments == nullptr) {
        PS_Segment** link = ps_path::Segment_Link(env, g);
        if (link != nullptr) {
            if (PS_Segment* m = PS_Path_Add_Moveto(env, link, dsx, dsy)) g->Current_Segment = m;
        }
    } else if (TGF_Abs(g->Device_Point[0] - dsx) > (TGF_Abs(dsx) + 1) * 0.000001 ||
               TGF_Abs(g->Device_Point[1] - dsy) > (TGF_Abs(dsy) + 1) * 0.000001) {
        // Reached when the arc's start is off the current point by more than a millionth of its
        // coordinate plus one, for example 0.001 at 999. Smaller gaps are rounding noise and get
        // no joining line.
        PS_Segment* l = PS_Path_Add_Lineto(env, ps_path::Segment_Link(env, g), g->Device_Point[0],
                                           g->Device_Point[1], dsx, dsy);
        if (l != nullptr) g->Current_Segment = l;
    }
    add_arc(env, g, dsx, dsy, x, y, r, a1, a2, 1);
    // Angle 2 alone fixes the end, whichever way the arc runs: centre 0 0, radius 10, angles 0 and
    // 90 start at (10, 0) and end at about (0, 10).
    g->User_Point[0] = ex;
    g->User_Point[1] = ey;
    PS_MTH_Transform_Point(&ex, &ey, g->CTM);
    g->Device_Point[0] = ex;
    g->Device_Point[1] = ey;
    g->Has_Current_Point = 1;
    return nullptr;
}

// Runs the same construction, then sets the direction flag to 0 on the arc just added. The end
// points need no change, because they depend on the angles and not on the direction.
PS_Item* PS_Function_arcn(PS_Environment* env) {
    if (PS_Item* error = PS_Function_arc(env)) return error;
    PS_GState* g = PS_Get_GState(env);
    if (g != nullptr && g->Current_Segment != nullptr && g->Current_Segment->kind == PS_SEG_ARC) {
        g->Current_Segment->arc.O = 0;
    }
    return nullptr;
}

// Finds the centre where both lines, shifted by r towards the side of point 2, cross. For (0,0),
// (10,0), (10,10) and r = 2, t is 0.8 and u is 0.2, so the tangent points are (8,0) and (10,2),
// the centre is (8,2) and the angles are 270 and 0.
PS_Item* PS_Arcto_Geometry(PS_Environment* env, float x0, float y0, float x1, float y1, float x2,
                           float y2, float r, float* cx, float* cy, float* xt1, float* yt1,
                           float* xt2, float* yt2, float* a1, float* a2, uint8_t* degenerate,
                           uint8_t* orientation) {
    float d1x = x1 - x0, d1y = y1 - y0;
    float d2x = x2 - x1, d2y = y2 - y1;
    auto len1 = static_cast<float>(TGF_Sqrt(d1x * d1x + d1y * d1y));
    if (len1 == 0.0f) return PS_Raise_Error(env, "undefinedresult");
    auto len2 = static_cast<float>(TGF_Sqrt(d2x * d2x + d2y * d2y));
    if (len2 == 0.0f) return PS_Raise_Error(env, "undefinedresult");
    float q1x = -d1y / len1, q1y = d1x / len1;
    float q2x = -d2y / len2, q2y = d2x / len2;
    float c1 = q1x * x0 + q1y * y0;
    bool left = q1x * x2 + q1y * y2 - c1 > 0.0f;
    float side = left ? 1.0f : -1.0f;
    float ox = d1x + side * r * (q2x - q1x);
    float oy = d1y + side * r * (q2y - q1y);
    *orientation = left ? 1 : 0;
    // Zero when the lines are parallel, so the divisions below are impossible. Both tangent points
    // then become the corner, while centre and angles stay unwritten; a caller must test
    // degenerate before using them.
    float det = d1x * d2y - d1y * d2x;
    if (det == 0.0f) {
        *degenerate = 1;
        *xt1 = *xt2 = x1;
        *yt1 = *yt2 = y1;
        return nullptr;
    }
    float t = (ox * d2y - d2x * oy) / det;
    float u = (d1y * ox - d1x * oy) / det;
    *xt1 = x0 + t * d1x;
    *yt1 = y0 + t * d1y;
    *xt2 = x1 + u * d2x;
    *yt2 = y1 + u * d2y;
    *cx = *xt1 + side * r * q1x;
    *cy = *yt1 + side * r * q1y;
    // Seen from the centre, the tangent point lies against the normal on a left turn and along it
    // on a right turn, hence the change of sign.
    double b1 = left ? TGF_Atan2(-q1y, -q1x) : TGF_Atan2(q1y, q1x);
    double b2 = left ? TGF_Atan2(-q2y, -q2x) : TGF_Atan2(q2y, q2x);
    b1 = degrees(b1);
    b2 = degrees(b2);
    if (b1 < 0) b1 += 360.0;
    if (b2 < 0) b2 += 360.0;
    *a1 = static_cast<float>(b1);
    *a2 = static_cast<float>(b2);
    *degenerate = 0;
    return nullptr;
}

PS_Item* PS_Function_arcto(PS_Environment* env) {
    PS_GState* g = PS_Get_GState(env);
    if (g == nullptr || !g->Has_Current_Point) return PS_Raise_Error(env, "nocurrentpoint");
    const int32_t n = PS_MASK_NUMBER;
    if (PS_Item* error = PS_Check_Operands_5(env, n, n, n, n, n)) return error;
    PS_Item* radius = PS_Pop_Oper_Stack(env);
    float r = PS_Get_Number_Value(radius);
    if (r < 0.0f) {
        Push_Back(env, radius);
        return PS_Raise_Error(env, "rangecheck");
    }
    PS_Item* items[4];
    for (int i = 3; i >= 0; --i) items[i] = PS_Pop_Oper_Stack(env);
    float v[4];
    for (int i = 0; i < 4; ++i) v[i] = PS_Get_Number_Value(items[i]);
    float cx = 0, cy = 0, xt1 = 0, yt1 = 0, xt2 = 0, yt2 = 0, a1 = 0, a2 = 0;
    uint8_t degenerate = 0, orientation = 0;
    PS_Item* error = PS_Arcto_Geometry(env, g->User_Point[0], g->User_Point[1], v[0], v[1], v[2],
                                       v[3], r, &cx, &cy, &xt1, &yt1, &xt2, &yt2, &a1, &a2,
                                       &degenerate, &orientation);
    if (error != nullptr) {
        for (PS_Item*& item : items) Push_Back(env, item);
        Push_Back(env, radius);
        return error;
    }
    float dx = xt1, dy = yt1;
    PS_MTH_Transform_Point(&dx, &dy, g->CTM);
    PS_Segment* l = PS_Path_Add_Lineto(env, ps_path::Segment_Link(env, g), g->Device_Point[0],
                                       g->Device_Point[1], dx, dy);
    if (l != nullptr) g->Current_Segment = l;
    if (!degenerate) add_arc(env, g, dx, dy, cx, cy, r, a1, a2, orientation);
    g->User_Point[0] = xt2;
    g->User_Point[1] = yt2;
    float ex = xt2, ey = yt2;
    PS_MTH_Transform_Point(&ex, &ey, g->CTM);
    g->Device_Point[0] = ex;
    g->Device_Point[1] = ey;
    for (float value : {xt1, yt1, xt2, yt2}) Push_Real(env, value);
    // The operands are held until here because the geometry step can fail and need them put back.
    for (PS_Item*& item : items) PS_Release_Item(env, &item);
    PS_Release_Item(env, &radius);
    return nullptr;
}
