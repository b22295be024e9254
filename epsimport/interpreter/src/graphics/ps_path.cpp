/*
 * Builds, extends and frees the current path of a graphics state: a linked list of subpaths, each
 * owning a linked list of segments in device space. The drawing operators test the current point
 * and the operands, pop the numbers, map user points through the CTM and append records. The state
 * keeps the current point in user and device form, plus pointers to the newest subpath and segment
 * so that appending starts near the tail. Records are counted against the path budget when made
 * and given back when freed, so both must go through the helpers here.
 */
#include "ps_path.h"

#include <cmath>

#include "ps_graphics_util.h"
#include "ps_matrix.h"
#include "ps_path_util.h"

using namespace ps_graphics;

namespace {

// Walks from any link to the null link at the tail and reports the record that holds it. A walk
// begun in the middle of a list sees just the records after that link: with nothing behind it,
// last stays null even though earlier records exist.
template <class T>
T** end_of(T** link, T** last) {
    *last = nullptr;
    while (*link != nullptr) {
        *last = *link;
        link = &(*link)->next;
    }
    return link;
}

// A record of the current path, within the environment's path budget: a record past the
// budget is not made and the job ends (an endless path would take all memory first).
template <class T>
T* new_path_record(PS_Environment* env) {
    if (env != nullptr) {
        // A budget of zero or less means no limit. Filling the budget exactly is allowed: with a
        // budget of 100 and 80 bytes in use, a record of 20 is made and one of 24 is refused.
        if (env->Path_Budget > 0 && env->Path_Bytes + int64_t(sizeof(T)) > env->Path_Budget) {
            PS_End_Job_By_Budget(env, PS_BUDGET_PATH);
            return nullptr;
        }
    }
    T* record = New_Record<T>(env);
    // Counted after the record exists, so a failed allocation leaves the total as it was.
    if (record != nullptr && env != nullptr) env->Path_Bytes += int64_t(sizeof(T));
    return record;
}

// Gives the record's bytes back to the budget. A path record freed without this would stay counted
// and make later paths reach the limit too early.
template <class T>
void free_path_record(PS_Environment* env, T** place) {
    if (*place != nullptr && env != nullptr) env->Path_Bytes -= int64_t(sizeof(T));
    Free_Record(env, place);
}

// Here x, y is where the segment starts, or the position itself for a moveto. The record is linked
// in last, so a failure returns null with the list unchanged.
PS_Segment* append_segment(PS_Environment* env, PS_Segment** link, int32_t kind, float x, float y) {
    // No subpath to append to (its record could not be made): nothing is added.
    if (link == nullptr) return nullptr;
    PS_Segment* last = nullptr;
    link = end_of(link, &last);
    PS_Segment* s = new_path_record<PS_Segment>(env);
    if (s == nullptr) return nullptr;
    s->x = x;
    s->y = y;
    s->kind = kind;
    *link = s;
    return s;
}

// Lineto and closepath share the line fields, which is why a closepath carries its own end point
// and needs no look back at the moveto.
PS_Segment* add_line(PS_Environment* env, PS_Segment** link, int32_t kind, float x, float y,
                     float x1, float y1) {
    PS_Segment* s = append_segment(env, link, kind, x, y);
    if (s != nullptr) ps_path::Set_Line(s, x, y, x1, y1);
    return s;
}

// The current point of the state must exist for the drawing operators.
PS_Item* need_current_point(PS_Environment* env, PS_GState* g) {
    if (g == nullptr || !g->Has_Current_Point) return PS_Raise_Error(env, "nocurrentpoint");
    return nullptr;
}

// moveto steps 2 to 4: a new subpath with a moveto at the user point.
void begin_subpath_at(PS_Environment* env, PS_GState* g, float ux, float uy) {
    PS_Subpath* sub = ps_path::Begin_Subpath(env, g);
    // Nothing in the state has changed yet, so after a refusal the old path and current point
    // still belong together.
    if (sub == nullptr) return;
    g->User_Point[0] = ux;
    g->User_Point[1] = uy;
    // The transform works in place, so it gets copies and the user point keeps its untransformed
    // value.
    float dx = ux, dy = uy;
    PS_MTH_Transform_Point(&dx, &dy, g->CTM);
    // This may become null when the moveto is refused. Segment_Link then falls back to the head
    // link of the new, empty subpath.
    g->Current_Segment = PS_Path_Add_Moveto(env, &sub->segments, dx, dy);
    g->Device_Point[0] = dx;
    g->Device_Point[1] = dy;
    g->Has_Current_Point = 1;
}

void line_to_user(PS_Environment* env, PS_GState* g, float ux, float uy) {
    g->User_Point[0] = ux;
    g->User_Point[1] = uy;
    float dx = ux, dy = uy;
    PS_MTH_Transform_Point(&dx, &dy, g->CTM);
    // The line starts at the old device point, so that point may be moved only after this call.
    PS_Segment* s = PS_Path_Add_Lineto(env, ps_path::Segment_Link(env, g), g->Device_Point[0],
                                       g->Device_Point[1], dx, dy);
    if (s != nullptr) g->Current_Segment = s;
    g->Device_Point[0] = dx;
    g->Device_Point[1] = dy;
}

// Takes three user points as x, y pairs. The start needs no transform because it is stored in
// device space, so a CTM changed since the last operator does not move what was already drawn.
void curve_to_user(PS_Environment* env, PS_GState* g, const float* u) {
    float d[6];
    for (int i = 0; i < 6; i += 2) {
        d[i] = u[i];
        d[i + 1] = u[i + 1];
        PS_MTH_Transform_Point(&d[i], &d[i + 1], g->CTM);
    }
    g->User_Point[0] = u[4];
    g->User_Point[1] = u[5];
    PS_Segment* s = PS_Path_Add_Curveto(env, ps_path::Segment_Link(env, g), g->Device_Point[0],
                                        g->Device_Point[1], d[0], d[1], d[2], d[3], d[4], d[5]);
    if (s != nullptr) g->Current_Segment = s;
    g->Device_Point[0] = d[4];
    g->Device_Point[1] = d[5];
}

}  // namespace

namespace ps_path {

// Adds an empty subpath behind the current one and makes it current. The current segment must be
// reset with it, otherwise the next segment would be linked into the previous subpath.
PS_Subpath* Begin_Subpath(PS_Environment* env, PS_GState* g) {
    PS_Subpath** link = g->Current_Subpath ? &g->Current_Subpath->next : &g->Path;
    PS_Subpath* sub = PS_Path_New_Subpath(env, link);
    if (sub == nullptr) return nullptr;
    sub->line_width = g->Line_Width;
    g->Current_Subpath = sub;
    g->Current_Segment = nullptr;
    return sub;
}

// Gives the link where the next segment goes: behind the current segment, or at the head of a
// subpath that has none. It returns null when a needed subpath could not be made, which
// append_segment accepts and turns into no segment.
PS_Segment** Segment_Link(PS_Environment* env, PS_GState* g) {
    if (g->Current_Subpath == nullptr) {
        // A current point without a subpath: begin one at the device point.
        PS_Subpath* sub = PS_Path_New_Subpath(env, &g->Path);
        if (sub == nullptr) return nullptr;
        sub->line_width = g->Line_Width;
        g->Current_Subpath = sub;
        g->Current_Segment = PS_Path_Add_Moveto(env, &sub->segments, g->Device_Point[0],
                                                g->Device_Point[1]);
    }
    if (g->Current_Segment != nullptr) return &g->Current_Segment->next;
    return &g->Current_Subpath->segments;
}

}  // namespace ps_path

// Whatever is not an integer is read as a real, so the type must be checked beforehand. A float
// holds integers exactly up to 16777216; 16777217 comes back as 16777216.
float PS_Get_Number_Value(const PS_Item* item) {
    if (item == nullptr) return 0.0f;
    if (item->type == PS_TYPE_INTEGER) return static_cast<float>(item->value.integer);
    return item->value.real;
}

PS_Subpath* PS_Path_New_Subpath(PS_Environment* env, PS_Subpath** link) {
    PS_Subpath* last = nullptr;
    link = end_of(link, &last);
    PS_Subpath* sub = new_path_record<PS_Subpath>(env);
    if (sub == nullptr) return nullptr;
    // A default for callers without a graphics state; Begin_Subpath and Segment_Link replace it
    // with the state's line width.
    sub->line_width = 1.0f;
    *link = sub;
    return sub;
}

PS_Segment* PS_Path_Add_Moveto(PS_Environment* env, PS_Segment** link, float x, float y) {
    PS_Segment* last = nullptr;
    PS_Segment** end = end_of(link, &last);
    // Consecutive movetos in one segment list collapse: a tail moveto at (10, 10) followed by one
    // to (20, 20) leaves a single record at (20, 20). The moveto operator begins a new subpath
    // each time, so there the earlier moveto remains as a subpath of its own.
    if (last != nullptr && last->kind == PS_SEG_MOVETO) {
        last->x = x;
        last->y = y;
        return last;
    }
    return append_segment(env, end, PS_SEG_MOVETO, x, y);
}

PS_Segment* PS_Path_Add_Lineto(PS_Environment* env, PS_Segment** link, float x, float y,
                               float x1, float y1) {
    return add_line(env, link, PS_SEG_LINETO, x, y, x1, y1);
}

PS_Segment* PS_Path_Add_Closepath(PS_Environment* env, PS_Segment** link, float x, float y,
                                  float x1, float y1) {
    return add_line(env, link, PS_SEG_CLOSEPATH, x, y, x1, y1);
}

PS_Segment* PS_Path_Add_Curveto(PS_Environment* env, PS_Segment** link, float x, float y,
                                float x1, float y1, float x2, float y2, float x3, float y3) {
    PS_Segment* s = append_segment(env, link, PS_SEG_CURVETO, x, y);
    if (s == nullptr) return nullptr;
    ps_path::Set_Curve(s, x, y, x1, y1, x2, y2, x3, y3);
    return s;
}

// The centre is Xa, Ya; R1 to R4 form the matrix applied to cosine and sine, so the arc can be a
// rotated or skewed ellipse. P1 and P2 are the start and end angles in degrees, and a nonzero O
// means the angle grows. The start x, y is stored as given, not derived from P1.
PS_Segment* PS_Path_Add_Arc(PS_Environment* env, PS_Segment** link, float x, float y, float Xa,
                            float Ya, float R1, float R2, float R3, float R4, float P1, float P2,
                            uint8_t O) {
    PS_Segment* s = append_segment(env, link, PS_SEG_ARC, x, y);
    if (s == nullptr) return nullptr;
    s->arc = PS_Arc_Fields{Xa, Ya, R1, R2, R3, R4, P1, P2, O};
    return s;
}

// Frees one record and does not follow its next pointer, so the caller must have unlinked it or
// saved next before.
void PS_Free_Segment(PS_Environment* env, PS_Segment** place) {
    if (place == nullptr) return;
    free_path_record(env, place);
}

void PS_Free_Segment_List(PS_Environment* env, PS_Segment** place) {
    if (place == nullptr) return;
    PS_Segment* s = *place;
    while (s != nullptr) {
        // Read before the record is freed, since its next pointer goes with it.
        PS_Segment* next = s->next;
        free_path_record(env, &s);
        s = next;
    }
    *place = nullptr;
}

void PS_Free_Path(PS_Environment* env, PS_Subpath** place) {
    if (place == nullptr) return;
    PS_Subpath* sub = *place;
    while (sub != nullptr) {
        PS_Subpath* next = sub->next;
        // The segments go first, because the subpath holds the only link to them used here.
        PS_Free_Segment_List(env, &sub->segments);
        free_path_record(env, &sub);
        sub = next;
    }
    *place = nullptr;
}

void PS_Clear_Path(PS_Environment* env) {
    PS_GState* g = PS_Get_GState(env);
    if (g == nullptr) return;
    PS_Free_Path(env, &g->Path);
    // The state's pointers lead into the list just freed and must be cleared with it, or the next
    // append would write into freed memory. The device point keeps its value, which clippath
    // relies on.
    g->Has_Current_Point = 0;
    g->Current_Subpath = nullptr;
    g->Current_Segment = nullptr;
}

// For a circle of radius 10 around (50, 50), R1 and R4 are 10 and R2 and R3 are 0, so 90 degrees
// gives (50, 60).
void PS_Arc_Point(const PS_Segment* a, double degrees, double* x, double* y) {
    double t = degrees * (3.141592654 / 180.0);
    double c = std::cos(t), s = std::sin(t);
    *x = a->arc.Xa + a->arc.R1 * c + a->arc.R2 * s;
    *y = a->arc.Ya + a->arc.R3 * c + a->arc.R4 * s;
}

// Returns the signed angle travelled, with its sign set by O. From 270 to 90 with O set, -180
// gains one turn and becomes 180; from 90 to 270 with O clear, 180 becomes -180. A difference
// already in the right direction is kept, even beyond a full turn, while one full turn the wrong
// way becomes 0.
double PS_Arc_Sweep(const PS_Segment* a) {
    double p1 = a->arc.P1, p2 = a->arc.P2;
    if (!std::isfinite(p1) || !std::isfinite(p2)) return 0.0;
    double sweep = p2 - p1;
    if (a->arc.O != 0) {
        if (sweep < 0) sweep += 360.0 * std::ceil(-sweep / 360.0);
    } else {
        if (sweep > 0) sweep -= 360.0 * std::ceil(sweep / 360.0);
    }
    return sweep;
}

void PS_Segment_End_Point(const PS_Segment* s, float* x, float* y) {
    switch (s->kind) {
        case PS_SEG_LINETO:
        case PS_SEG_CLOSEPATH:
            *x = s->line.x1;
            *y = s->line.y1;
            return;
        case PS_SEG_CURVETO:
            *x = s->curve.x3;
            *y = s->curve.y3;
            return;
        case PS_SEG_ARC: {
            double ex = 0, ey = 0;
            // P2 can be used without the sweep, because whole turns do not change the point.
            PS_Arc_Point(s, s->arc.P2, &ex, &ey);
            *x = static_cast<float>(ex);
            *y = static_cast<float>(ey);
            return;
        }
        // A moveto ends where it stands.
        default:
            *x = s->x;
            *y = s->y;
            return;
    }
}

PS_Item* PS_Function_newpath(PS_Environment* env) {
    PS_Clear_Path(env);
    if (PS_GState* g = PS_Get_GState(env)) g->Has_Current_Point = 0;
    return nullptr;
}

PS_Item* PS_Function_currentpoint(PS_Environment* env) {
    PS_GState* g = PS_Get_GState(env);
    if (PS_Item* error = need_current_point(env, g)) return error;
    float x = g->Device_Point[0], y = g->Device_Point[1];
    // Worked out from the device point and not read from User_Point, so the answer fits the CTM in
    // force now.
    PS_MTH_Transform_Point(&x, &y, g->Inverse_CTM);
    Push_Real(env, x);
    Push_Real(env, y);
    return nullptr;
}

PS_Item* PS_Function_moveto(PS_Environment* env) {
    if (PS_Item* error = PS_Check_Operands_2(env, PS_MASK_NUMBER, PS_MASK_NUMBER)) return error;
    // The operand on top of the stack is the last one written, so y comes off before x.
    float y = Pop_Number(env);
    float x = Pop_Number(env);
    if (PS_GState* g = PS_Get_GState(env)) begin_subpath_at(env, g, x, y);
    return nullptr;
}

PS_Item* PS_Function_rmoveto(PS_Environment* env) {
    PS_GState* g = PS_Get_GState(env);
    // This test comes before the operand check, so when both would fail the error is
    // nocurrentpoint.
    if (PS_Item* error = need_current_point(env, g)) return error;
    if (PS_Item* error = PS_Check_Operands_2(env, PS_MASK_NUMBER, PS_MASK_NUMBER)) return error;
    float dy = Pop_Number(env);
    float dx = Pop_Number(env);
    // The offset counts in user space: from (100, 200), an offset of 10 and -5 leads to (110,
    // 195).
    begin_subpath_at(env, g, g->User_Point[0] + dx, g->User_Point[1] + dy);
    return nullptr;
}

PS_Item* PS_Function_lineto(PS_Environment* env) {
    PS_GState* g = PS_Get_GState(env);
    if (PS_Item* error = need_current_point(env, g)) return error;
    if (PS_Item* error = PS_Check_Operands_2(env, PS_MASK_NUMBER, PS_MASK_NUMBER)) return error;
    float y = Pop_Number(env);
    float x = Pop_Number(env);
    line_to_user(env, g, x, y);
    return nullptr;
}

PS_Item* PS_Function_rlineto(PS_Environment* env) {
    PS_GState* g = PS_Get_GState(env);
    if (PS_Item* error = need_current_point(env, g)) return error;
    if (PS_Item* error = PS_Check_Operands_2(env, PS_MASK_NUMBER, PS_MASK_NUMBER)) return error;
    float dy = Pop_Number(env);
    float dx = Pop_Number(env);
    line_to_user(env, g, g->User_Point[0] + dx, g->User_Point[1] + dy);
    return nullptr;
}

namespace {
PS_Item* curve_operator(PS_Environment* env, bool relative) {
    PS_GState* g = PS_Get_GState(env);
    if (PS_Item* error = need_current_point(env, g)) return error;
    const int32_t n = PS_MASK_NUMBER;
    if (PS_Item* error = PS_Check_Operands_6(env, n, n, n, n, n, n)) return error;
    float u[6];
    // Filled from the back, so u ends up in the order the operands were written.
    for (int i = 5; i >= 0; --i) u[i] = Pop_Number(env);
    if (relative) {
        // All three points are offsets from the same current point, not from each other: at (10,
        // 10), the operands 1 2 3 4 5 6 become (11, 12), (13, 14) and (15, 16).
        for (int i = 0; i < 6; i += 2) {
            u[i] += g->User_Point[0];
            u[i + 1] += g->User_Point[1];
        }
    }
    curve_to_user(env, g, u);
    return nullptr;
}
}  // namespace

PS_Item* PS_Function_curveto(PS_Environment* env) { return curve_operator(env, false); }
PS_Item* PS_Function_rcurveto(PS_Environment* env) { return curve_operator(env, true); }

PS_Item* PS_Function_closepath(PS_Environment* env) {
    PS_GState* g = PS_Get_GState(env);
    // With no subpath to close this is no error and changes nothing.
    if (g == nullptr || g->Current_Subpath == nullptr || g->Current_Segment == nullptr ||
        g->Current_Subpath->segments == nullptr) {
        return nullptr;
    }
    const PS_Segment* first = g->Current_Subpath->segments;
    float sx = first->x, sy = first->y;
    PS_Segment* s = PS_Path_Add_Closepath(env, &g->Current_Segment->next, g->Device_Point[0],
                                          g->Device_Point[1], sx, sy);
    if (s != nullptr) g->Current_Segment = s;
    // The current point returns to the start of the subpath, in both forms, so that a relative
    // operator after closepath counts from there.
    g->Device_Point[0] = sx;
    g->Device_Point[1] = sy;
    g->User_Point[0] = sx;
    g->User_Point[1] = sy;
    PS_MTH_Transform_Point(&g->User_Point[0], &g->User_Point[1], g->Inverse_CTM);
    // Drawing after closepath goes into a new subpath that starts at the same point. If nothing
    // follows, its moveto stays alone in the list, and reversepath and pathforall have to
    // recognise it.
    PS_Subpath* sub = PS_Path_New_Subpath(env, &g->Current_Subpath->next);
    if (sub == nullptr) return nullptr;
    g->Current_Subpath = sub;
    g->Current_Segment = PS_Path_Add_Moveto(env, &sub->segments, sx, sy);
    return nullptr;
}
