/*
 * Operators that reverse, measure, walk or replace the current path, and those that keep the clip
 * path. They work on the subpath and segment lists built by the construction operators, and those
 * that rebuild the path also set the state's current subpath, segment and point again. Arcs stay
 * arcs in the list: pathbbox finds their extremes by angle, while pathforall cuts them into Bezier
 * pieces. A closed subpath may be followed by a subpath holding just a moveto, which gets special
 * care when reversing and walking.
 */
#include <cmath>
#include <initializer_list>
#include <iostream>
#include <vector>

#include "PS_Defin.h"
#include "ps_copy.h"
#include "ps_execute.h"
#include "ps_font.h"
#include "ps_graphics_util.h"
#include "ps_matrix.h"
#include "ps_path.h"
#include "ps_path_util.h"

using namespace ps_graphics;

namespace {

constexpr double pi = 3.141592654;

// One segment turned round: it runs from its old end to its old start.
void turn_round(PS_Segment* s) {
    float ex = 0, ey = 0;
    // The end must be read before the cases below overwrite the fields it comes from.
    PS_Segment_End_Point(s, &ex, &ey);
    switch (s->kind) {
        case PS_SEG_LINETO:
        case PS_SEG_CLOSEPATH:
            ps_path::Set_Line(s, ex, ey, s->x, s->y);
            // The final closepath of a subpath is taken out by reverse_subpath beforehand, so what
            // arrives here is drawn as an ordinary line.
            s->kind = PS_SEG_LINETO;
            break;
        case PS_SEG_CURVETO: {
            // A copy, because Set_Curve writes into the same segment. Using the four points in
            // opposite order traces the same curve backwards.
            const PS_Curve_Fields c = s->curve;
            ps_path::Set_Curve(s, c.x3, c.y3, c.x2, c.y2, c.x1, c.y1, s->x, s->y);
            break;
        }
        case PS_SEG_ARC: {
            s->x = ex;
            s->y = ey;
            // Swapping the angles alone would select the other part of the ellipse, so the
            // direction flips too: 0 to 90 with O set sweeps +90, and 90 to 0 with O clear sweeps
            // -90.
            float p1 = s->arc.P1;
            s->arc.P1 = s->arc.P2;
            s->arc.P2 = p1;
            s->arc.O = s->arc.O ? 0 : 1;
            break;
        }
        default:
            break;
    }
}

// True for what closepath leaves behind it, and equally for a moveto after which nothing was
// drawn.
bool lone_moveto(const PS_Subpath* sub) {
    return sub->segments != nullptr && sub->segments->kind == PS_SEG_MOVETO &&
           sub->segments->next == nullptr;
}

// The last segment alone decides; an empty subpath counts as open.
bool closed(const PS_Subpath* sub) {
    const PS_Segment* last = sub->segments;
    while (last != nullptr && last->next != nullptr) last = last->next;
    return last != nullptr && last->kind == PS_SEG_CLOSEPATH;
}

// Reverses one subpath in place: a moveto at its old end, its segments in reverse order,
// each turned round; a closed subpath stays closed.
void reverse_subpath(PS_Subpath* sub) {
    PS_Segment* head = sub->segments;
    if (head == nullptr) return;
    PS_Segment* moveto = head->kind == PS_SEG_MOVETO ? head : nullptr;
    PS_Segment* body = moveto ? head->next : head;
    PS_Segment* close = nullptr;
    std::vector<PS_Segment*> segments;
    // The pointers are collected first, because relinking overwrites the next fields this walk
    // depends on.
    for (PS_Segment* s = body; s != nullptr; s = s->next) segments.push_back(s);
    if (!segments.empty() && segments.back()->kind == PS_SEG_CLOSEPATH) {
        close = segments.back();
        segments.pop_back();
    }
    if (segments.empty()) return;  // a lone moveto, or a moveto closed on itself
    // Both ends are taken before any segment is turned round. For (0, 0), (10, 0), (10, 10) and
    // closepath, the start is (0, 0) and the end (10, 10); the result is a moveto to (10, 10),
    // lines to (10, 0) and (0, 0), and the closepath.
    float sx = segments.front()->x, sy = segments.front()->y;
    float ex = 0, ey = 0;
    PS_Segment_End_Point(segments.back(), &ex, &ey);
    PS_Segment** link = &sub->segments;
    if (moveto != nullptr) {
        moveto->x = ex;
        moveto->y = ey;
        *link = moveto;
        link = &moveto->next;
    }
    for (auto it = segments.rbegin(); it != segments.rend(); ++it) {
        turn_round(*it);
        *link = *it;
        link = &(*it)->next;
    }
    if (close != nullptr) {
        // The closing line now runs from the old start to the old end, which is where the reversed
        // subpath begins.
        ps_path::Set_Line(close, sx, sy, ex, ey);
        *link = close;
        link = &close->next;
    }
    *link = nullptr;
}

PS_Segment* last_segment(PS_Subpath* sub) {
    PS_Segment* last = sub ? sub->segments : nullptr;
    while (last != nullptr && last->next != nullptr) last = last->next;
    return last;
}

// The pieces of at most 90 degrees of an arc as Bezier curves in device space: for each
// piece its two control points and end point.
std::vector<float> arc_pieces(const PS_Segment* a) {
    std::vector<float> out;
    double sweep = PS_Arc_Sweep(a);
    // An arc without sweep gives no pieces, so pathforall makes no call for it.
    if (sweep == 0.0 || !std::isfinite(sweep)) return out;
    // The count is bounded before it becomes an int: a sweep of many turns would not fit.
    const double pieces = std::ceil(std::fabs(sweep) / 90.0 - 1e-9);
    const int n = pieces < 1 ? 1 : pieces > 4096 ? 4096 : static_cast<int>(pieces);
    double step = sweep / n * pi / 180.0;
    // Length of the control handles relative to the tangent, about 0.5523 for a quarter turn. It
    // takes the sign of step, so the handles point along the direction of travel for either sweep.
    double k = 4.0 / 3.0 * std::tan(step / 4.0);
    double t0 = a->arc.P1 * pi / 180.0;
    const PS_Arc_Fields& f = a->arc;
    // Same formula as PS_Arc_Point, but the angle is in radians.
    auto point = [&](double t, double* x, double* y) {
        *x = f.Xa + f.R1 * std::cos(t) + f.R2 * std::sin(t);
        *y = f.Ya + f.R3 * std::cos(t) + f.R4 * std::sin(t);
    };
    // The derivative of point by the angle.
    auto tangent = [&](double t, double* x, double* y) {
        *x = -f.R1 * std::sin(t) + f.R2 * std::cos(t);
        *y = -f.R3 * std::sin(t) + f.R4 * std::cos(t);
    };
    for (int i = 0; i < n; ++i) {
        // Both angles are computed from t0 and not summed up, so one piece ends at exactly the
        // angle where the next begins.
        double ta = t0 + i * step, tb = t0 + (i + 1) * step;
        double ax, ay, bx, by, dax, day, dbx, dby;
        point(ta, &ax, &ay);
        point(tb, &bx, &by);
        tangent(ta, &dax, &day);
        tangent(tb, &dbx, &dby);
        // The start of the piece is not part of the output: it is the end of the piece before, or
        // the current point for the first one.
        const double values[6] = {ax + k * dax, ay + k * day, bx - k * dbx, by - k * dby, bx, by};
        for (double v : values) out.push_back(static_cast<float>(v));
    }
    return out;
}

// Starts inside out, so the first point sets all four sides, and a box that received no point can
// be told by x1 being less than x0.
struct Box {
    double x0 = 1e35, y0 = 1e35, x1 = -1e35, y1 = -1e35;
    void add(double x, double y) {
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
    }
};

// Whether the angle (degrees) lies on the swept part of the arc.
bool on_arc(double angle, double p1, double sweep) {
    if (std::fabs(sweep) >= 360.0) return true;
    // Measures how far the angle lies from the start in the direction of the sweep, wrapped to 0
    // up to 360. With p1 at 270 and a sweep of 180, angle 0 gives -270, wrapped to 90, and is on
    // the arc; angle 180 gives -90, wrapped to 270, and is not.
    double k = sweep >= 0 ? angle - p1 : p1 - angle;
    k = std::fmod(k, 360.0);
    if (k < 0) k += 360.0;
    // The tolerance accepts an extreme that falls on the end of the arc but is computed slightly
    // past it.
    return k <= std::fabs(sweep) + 1e-9;
}

// The box of an arc is spanned by its two end points and those extremes of the full ellipse that
// the sweep really passes.
void add_arc_box(Box& box, const PS_Segment* a) {
    double x = 0, y = 0;
    PS_Arc_Point(a, a->arc.P1, &x, &y);
    box.add(x, y);
    PS_Arc_Point(a, a->arc.P2, &x, &y);
    box.add(x, y);
    double sweep = PS_Arc_Sweep(a);
    const PS_Arc_Fields& f = a->arc;
    // x is largest where the angle equals atan2(R2, R1) and smallest 180 degrees further; y
    // likewise with R4 and R3. For a circle this gives 0 and 180 for x, 90 and 270 for y.
    double base[2] = {std::atan2(static_cast<double>(f.R2), static_cast<double>(f.R1)),
                      std::atan2(static_cast<double>(f.R4), static_cast<double>(f.R3))};
    for (double b : base) {
        for (int k = 0; k < 2; ++k) {
            double angle = b * 180.0 / pi + 180.0 * k;
            if (on_arc(angle, f.P1, sweep)) {
                PS_Arc_Point(a, angle, &x, &y);
                box.add(x, y);
            }
        }
    }
}

}  // namespace

// Appends exactly one segment: its next pointer is cut, so a caller passing the head of a longer
// list must keep hold of the rest.
void PS_Append_Segment(PS_Segment** link, PS_Segment* segment) {
    if (link == nullptr || segment == nullptr) return;
    while (*link != nullptr) link = &(*link)->next;
    *link = segment;
    segment->next = nullptr;
}

// Moves the records of source to the end of target in opposite order: source a, b, c and target t
// give t, c, b, a. Only the links change; the coordinates of each segment keep their direction,
// unlike in reverse_subpath. Source is left empty, so the records have one owner.
void PS_Reverse_Segment_List(PS_Segment** source, PS_Segment** target) {
    if (source == nullptr || target == nullptr) return;
    std::vector<PS_Segment*> segments;
    for (PS_Segment* s = *source; s != nullptr; s = s->next) segments.push_back(s);
    *source = nullptr;
    while (*target != nullptr) target = &(*target)->next;
    for (auto it = segments.rbegin(); it != segments.rend(); ++it) {
        *target = *it;
        target = &(*it)->next;
    }
    *target = nullptr;
}

PS_Item* PS_Function_flattenpath(PS_Environment* env) {
    if (env == nullptr) {
        std::cout << "(PS_Path_Operator : flatternpath) Fatal Environment ist NIL" << std::endl;
    }
    return nullptr;
}

PS_Item* PS_Function_strokepath(PS_Environment* env) {
    if (env == nullptr) {
        std::cout << "(PS_Path_Operator : strokepath) Fatal Environment ist NIL" << std::endl;
    }
    return nullptr;
}

PS_Item* PS_Function_reversepath(PS_Environment* env) {
    PS_GState* g = PS_Get_GState(env);
    if (g == nullptr || g->Path == nullptr) return nullptr;
    const PS_Subpath* previous = nullptr;
    // The subpaths keep their order in the list; each is reversed by itself. The previous one has
    // already been reversed when it is looked at here.
    for (PS_Subpath* sub = g->Path; sub != nullptr; sub = sub->next) {
        if (lone_moveto(sub) && previous != nullptr && closed(previous)) {
            // The moveto that closepath left at the start follows the start to its new place.
            const PS_Segment* first = previous->segments;
            if (first != nullptr && first->kind == PS_SEG_MOVETO) {
                // If reversing moved the start of the closed subpath from (0, 0) to (10, 10), this
                // moveto goes to (10, 10) as well, so later drawing still continues from the
                // closing point.
                sub->segments->x = first->x;
                sub->segments->y = first->y;
            }
        } else {
            bool was_closed = closed(sub);
            float old_x = sub->segments ? sub->segments->x : 0.0f;
            float old_y = sub->segments ? sub->segments->y : 0.0f;
            reverse_subpath(sub);
            // A following closepath moveto still sits at the old start.
            if (was_closed && sub->next != nullptr && lone_moveto(sub->next) &&
                sub->next->segments->x == old_x && sub->next->segments->y == old_y) {
                previous = sub;
                continue;
            }
        }
        previous = sub;
    }
    // The current point is where the reversed path now ends.
    PS_Subpath* last = g->Path;
    while (last->next != nullptr) last = last->next;
    // The segment that was last before now sits near the front of its list, so the state's
    // pointers are set from the new tail.
    g->Current_Subpath = last;
    g->Current_Segment = last_segment(last);
    // Without a current point there is nothing to move, and the stored points stay as they are.
    if (g->Current_Segment != nullptr && g->Has_Current_Point) {
        PS_Segment_End_Point(g->Current_Segment, &g->Device_Point[0], &g->Device_Point[1]);
        if (g->Current_Segment->kind == PS_SEG_CLOSEPATH) {
            g->Device_Point[0] = g->Current_Segment->line.x1;
            g->Device_Point[1] = g->Current_Segment->line.y1;
        }
        g->User_Point[0] = g->Device_Point[0];
        g->User_Point[1] = g->Device_Point[1];
        PS_MTH_Transform_Point(&g->User_Point[0], &g->User_Point[1], g->Inverse_CTM);
    }
    return nullptr;
}

PS_Item* PS_Function_charpath(PS_Environment* env) {
    if (PS_Item* error = PS_Check_Operands_2(env, PS_TYPE_BOOLEAN, PS_TYPE_STRING)) return error;
    PS_GState* g = PS_Get_GState(env);
    if (g == nullptr || !g->Has_Current_Point) return PS_Raise_Error(env, "nocurrentpoint");
    // The boolean lies on top of the string and has to go before show runs, since show expects the
    // string there.
    PS_Item* flag = PS_Pop_Oper_Stack(env);
    PS_Release_Item(env, &flag);
    PS_Item* fill = PS_Dict_Get(env->System_Dict, LIB_String("fill"));
    if (fill != nullptr) {
        PS_C_Function saved = fill->callback;
        // The swap is made in the item of the system dictionary itself, so it holds for whatever
        // the nested show runs, glyph procedures included, as long as they reach fill through that
        // item.
        fill->callback = PS_Null_Function;
        PS_Item* show = PS_Create_Operator_Item(env, PS_OP_SHOW);
        if (show != nullptr) {
            // Holds a reference across the nested run, given back right after it.
            PS_Retain_Item(show);
            PS_Run_Nested(env, show);
            PS_Release_Item(env, &show);
        }
        // Reached whatever the nested run returned. Left out, fill would keep the replacement
        // callback for the rest of the job. It must come before the release, because the callback
        // is stored in the item.
        fill->callback = saved;
        PS_Release_Item(env, &fill);
    }
    return nullptr;
}

PS_Item* PS_Function_clippath(PS_Environment* env) {
    PS_GState* g = PS_Get_GState(env);
    if (g == nullptr) return nullptr;
    // The old records must be freed before Path is overwritten, since nothing else here leads to
    // them.
    PS_Clear_Path(env);
    // A copy, so that later drawing or newpath changes the current path and not the clip path.
    g->Path = PS_Copy_Path(env, g->Clip_Path);
    // Behind the clip outline comes a new subpath with a moveto at the device point, which
    // clearing the path did not touch, so the current point stays where it was.
    PS_Subpath* sub = PS_Path_New_Subpath(env, &g->Path);
    if (sub == nullptr) return nullptr;
    sub->line_width = g->Line_Width;
    g->Current_Subpath = sub;
    g->Current_Segment = PS_Path_Add_Moveto(env, &sub->segments, g->Device_Point[0],
                                            g->Device_Point[1]);
    g->Has_Current_Point = 1;
    return nullptr;
}

PS_Item* PS_Function_pathbbox(PS_Environment* env) {
    PS_GState* g = PS_Get_GState(env);
    if (g == nullptr || g->Current_Subpath == nullptr || g->Current_Subpath->segments == nullptr) {
        return PS_Raise_Error(env, "nocurrentpoint");
    }
    Box box;
    for (const PS_Subpath* sub = g->Path; sub != nullptr; sub = sub->next) {
        for (const PS_Segment* s = sub->segments; s != nullptr; s = s->next) {
            switch (s->kind) {
                case PS_SEG_ARC: add_arc_box(box, s); break;
                // Movetos do not widen the box, so a trailing moveto far away has no effect. A
                // closepath leads back to the start of its subpath, which the drawn segments
                // already cover.
                case PS_SEG_MOVETO:
                case PS_SEG_CLOSEPATH: break;
                case PS_SEG_LINETO:
                    box.add(s->line.px, s->line.py);
                    box.add(s->line.px + s->line.dx, s->line.py + s->line.dy);
                    break;
                case PS_SEG_CURVETO:
                    // All four stored points go into the box without a search for the curve's
                    // extremes, so the box can be larger than the curve itself.
                    for (int i = 0; i < 4; ++i) box.add(s->curve.bez_x[i], s->curve.bez_y[i]);
                    break;
                default:
                    std::cout << ">>> pathbbox unknown Segment ??? : " << s->kind << std::endl;
                    break;
            }
        }
    }
    // A path of nothing but movetos leaves the box inside out; it becomes the single device point
    // (0, 0).
    if (box.x1 < box.x0) box.x0 = box.x1 = 0.0;
    if (box.y1 < box.y0) box.y0 = box.y1 = 0.0;
    // The device box mapped back through all four corners (the user box of a rotated
    // path is not spanned by two of them).
    const double corners[4][2] = {{box.x0, box.y0}, {box.x1, box.y0}, {box.x0, box.y1}, {box.x1, box.y1}};
    Box user;
    // Under a rotation of 45 degrees, a device box from (0, 0) to (10, 10) has corners at about
    // (0, 0), (7.07, -7.07), (7.07, 7.07) and (14.14, 0). The first and last alone would give a
    // box of no height.
    for (const auto& c : corners) {
        auto x = static_cast<float>(c[0]);
        auto y = static_cast<float>(c[1]);
        PS_MTH_Transform_Point(&x, &y, g->Inverse_CTM);
        user.add(x, y);
    }
    // Pushed as lower x, lower y, upper x, upper y, so upper y ends on top.
    for (double v : {user.x0, user.y0, user.x1, user.y1}) Push_Real(env, static_cast<float>(v));
    return nullptr;
}

PS_Item* PS_Function_pathforall(PS_Environment* env) {
    const int32_t a = PS_TYPE_ARRAY;
    if (PS_Item* error = PS_Check_Operands_4(env, a, a, a, a)) return error;
    PS_GState* g = PS_Get_GState(env);
    if (g == nullptr || !g->Has_Current_Point) return PS_Raise_Error(env, "nocurrentpoint");
    PS_Item* close = PS_Pop_Oper_Stack(env);
    PS_Item* curve = PS_Pop_Oper_Stack(env);
    PS_Item* line = PS_Pop_Oper_Stack(env);
    PS_Item* move = PS_Pop_Oper_Stack(env);
    // The executable flag can be read only after popping, so on failure all four go back in their
    // former order before the error is raised.
    if (move->executable != 1 || line->executable != 1 || curve->executable != 1 ||
        close->executable != 1) {
        Push_Back(env, move);
        Push_Back(env, line);
        Push_Back(env, curve);
        Push_Back(env, close);
        return PS_Raise_Error(env, "typecheck");
    }
    // The procedures may change the path: the walk goes over a copy of it.
    PS_Subpath* path = PS_Copy_Path(env, g->Path);
    // The inverse is copied for the same reason as the path: a procedure may change the CTM, and
    // all points must be given in the user space that was in force at the start.
    float inverse[9];
    for (int i = 0; i < 9; ++i) inverse[i] = g->Inverse_CTM[i];
    // Takes x and y by value, so the transform does not alter the segment the numbers came from.
    auto user = [&](float x, float y) {
        PS_MTH_Transform_Point(&x, &y, inverse);
        Push_Real(env, x);
        Push_Real(env, y);
    };
    // An exit left over from before would otherwise end the walk after its first procedure.
    env->Exit_Pending = 0;
    if (!env->Stopped_Active) env->Stop_Pending = 0;
    // The walk continues only while no exit, no stop and no interruption of the job is pending; it
    // is asked after each procedure.
    auto go_on = [&] {
        return env->Exit_Pending == 0 && env->Stop_Pending == 0 && !env->Job_Interrupted;
    };
    auto run = [&](PS_Item* proc) { return PS_Run_Nested(env, proc) && go_on(); };
    bool running = true;
    const PS_Subpath* previous = nullptr;
    // Previous is advanced in the loop header so that it also moves on when a subpath is skipped
    // by continue.
    for (const PS_Subpath* sub = path; sub != nullptr && running; previous = sub, sub = sub->next) {
        if (lone_moveto(sub)) {
            // A moveto followed by another subpath is replaced by it; the moveto that
            // closepath leaves at the start of a closed subpath is no segment of its own.
            if (sub->next != nullptr) continue;
            // Exact comparison works because closepath writes the same floats into the moveto as
            // it read from the start. A closed triangle therefore ends with the close procedure,
            // without an extra call of move.
            if (previous != nullptr && closed(previous) && previous->segments != nullptr &&
                previous->segments->x == sub->segments->x &&
                previous->segments->y == sub->segments->y) {
                continue;
            }
        }
        for (const PS_Segment* s = sub->segments; s != nullptr && running; s = s->next) {
            switch (s->kind) {
                case PS_SEG_MOVETO:
                    user(s->x, s->y);
                    running = run(move);
                    break;
                case PS_SEG_LINETO:
                    user(s->line.x1, s->line.y1);
                    running = run(line);
                    break;
                case PS_SEG_CURVETO:
                    // Six numbers are pushed for one call, with the end point on top.
                    user(s->curve.x1, s->curve.y1);
                    user(s->curve.x2, s->curve.y2);
                    user(s->curve.x3, s->curve.y3);
                    running = run(curve);
                    break;
                case PS_SEG_CLOSEPATH: running = run(close); break;
                case PS_SEG_ARC: {
                    // Arcs reach the procedures as curves: a sweep of 180 degrees gives 12 floats
                    // and so two calls. The start of the arc is not reported, so it has to be
                    // where the segment before it ended.
                    std::vector<float> pieces = arc_pieces(s);
                    for (size_t i = 0; i + 5 < pieces.size() && running; i += 6) {
                        user(pieces[i], pieces[i + 1]);
                        user(pieces[i + 2], pieces[i + 3]);
                        user(pieces[i + 4], pieces[i + 5]);
                        running = run(curve);
                    }
                    break;
                }
                default: break;
            }
        }
    }
    // The exit belonged to this loop and ends here. A pending stop is left set, so it outlasts the
    // walk.
    env->Exit_Pending = 0;
    // The loops end through the running flag and not by a return, so the copy and the four
    // procedures are released even when the walk is cut short.
    PS_Free_Path(env, &path);
    PS_Release_Item(env, &move);
    PS_Release_Item(env, &line);
    PS_Release_Item(env, &curve);
    PS_Release_Item(env, &close);
    return nullptr;
}

PS_Item* PS_Function_initclip(PS_Environment* env) {
    if (PS_GState* g = PS_Get_GState(env)) PS_Free_Path(env, &g->Clip_Path);
    return nullptr;
}

PS_Item* PS_Function_clip(PS_Environment* env) {
    PS_GState* g = PS_Get_GState(env);
    if (g == nullptr || g->Path == nullptr) return nullptr;
    // The current path is copied and stays in place, so it can still be painted or extended after
    // clip.
    PS_Subpath* copy = PS_Copy_Path(env, g->Path);
    if (copy == nullptr) return nullptr;
    PS_Subpath* last = copy;
    while (last->next != nullptr) last = last->next;
    // The copy is put in front and takes over the older list: after clipping with A and then B the
    // list holds B followed by A, all owned by Clip_Path.
    last->next = g->Clip_Path;
    g->Clip_Path = copy;
    return nullptr;
}

PS_Item* PS_Function_eoclip(PS_Environment* env) { return PS_Function_clip(env); }
