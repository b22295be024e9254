// The direct converter: subpaths of the current path into QK point contours, and the paint
// procedures that file them in the collecting group or in the groups of their colours.
#include "ps_to_qk.h"

#include <cmath>
#include <cstdio>
#include <iostream>

#include "ps_environment.h"
#include "ps_gstate.h"
#include "ps_matrix.h"
#include "tgf_booleans.h"
#include "tgf_bounds.h"
#include "tgf_stroke.h"
#include "tgf_start_junction.h"
#include "tgf_to_points.h"

// Working state shared by the segment converters: the first and last directions of the piece being
// traced, and a latched overflow flag. PS_To_QK_Subpath resets the directions but leaves
// overflow_reported alone, so two subpaths cannot be converted at the same time, while an overflow
// stays visible to run_variant afterwards.
PS_QK_State_Record PS_QK_State;

namespace {

// A relative tolerance: the comparisons scale it by the coordinate's magnitude plus 1, so it is
// 0.00001 at 0 and 0.01 at 999. The added 1 keeps it from vanishing near the origin.
constexpr double kTolerance = 1e-5;
constexpr double kRadians = 3.141592654 / 180.0;

TGF_Point_Triple* points(TGF_Contour* c) { return static_cast<TGF_Point_Triple*>(c->elements); }

// A missing signet maps to zone 0, the zone run_variant also names when it frees a tree without a
// group.
VM_Zone zone_of(const TGF_Signet* g) { return g == nullptr ? 0 : g->zone; }

// Start points are not anchors, which is why PS_QK_Add_Point tests for TGF_POINT_START separately.
bool is_anchor(int32_t kind) { return kind == TGF_POINT_CORNER || kind == TGF_POINT_TANGENT; }

// The end point of a segment as the dropping pass sees it.
void end_point(const PS_Segment* s, const PS_Segment* first, double* x, double* y) {
    switch (s->kind) {
        case PS_SEG_ARC: {
            // The arc ends at angle P2, in degrees, on a unit circle carried through the matrix
            // R1..R4 and shifted to (Xa, Ya). At P2 = 90 the end is about (Xa + R2, Ya + R4).
            const PS_Arc_Fields& a = s->arc;
            const double r = a.P2 * kRadians;
            *x = a.Xa + a.R1 * std::cos(r) + a.R2 * std::sin(r);
            *y = a.Ya + a.R3 * std::cos(r) + a.R4 * std::sin(r);
            return;
        }
        case PS_SEG_MOVETO: *x = s->x; *y = s->y; return;
        case PS_SEG_LINETO: *x = s->line.px + s->line.dx; *y = s->line.py + s->line.dy; return;
        case PS_SEG_CURVETO: *x = s->curve.bez_x[3]; *y = s->curve.bez_y[3]; return;
        // A closepath lands here: it ends where the subpath began.
        default: *x = first->x; *y = first->y; return;
    }
}

bool close_to(double x, double y, double px, double py) {
    return std::fabs(x - px) < (std::fabs(px) + 1) * kTolerance &&
           std::fabs(y - py) < (std::fabs(py) + 1) * kTolerance;
}

// Lines that do not move, and curves whose control points and end all lie at their start.
void drop_degenerate(PS_Environment* env, PS_Segment* first) {
    // The first segment is the reference and stays in the list, so the caller's head pointer
    // remains valid. Arcs and closepaths are kept whatever their size.
    double px = first->x, py = first->y;
    PS_Segment* previous = first;
    PS_Segment* s = first->next;
    while (s != nullptr) {
        double ex = 0, ey = 0;
        end_point(s, first, &ex, &ey);
        bool drop = false;
        if (s->kind == PS_SEG_LINETO) {
            drop = close_to(ex, ey, px, py);
        } else if (s->kind == PS_SEG_CURVETO) {
            const PS_Curve_Fields& c = s->curve;
            // A curve that returns to its start can still enclose a loop, so both inner control
            // points must lie there too before it counts as empty.
            drop = close_to(ex, ey, px, py) && close_to(c.bez_x[1], c.bez_y[1], px, py) &&
                   close_to(c.bez_x[2], c.bez_y[2], px, py);
        }
        if (drop) {
            // Unlinked before it is freed. previous does not advance here, so several empty
            // segments in a row are all removed.
            previous->next = s->next;
            PS_Free_Segment(env, &s);
            s = previous->next;
        } else {
            previous = s;
            s = s->next;
        }
        // Advanced after a drop as well, so the next segment is measured from the end of its
        // direct predecessor.
        px = ex;
        py = ey;
    }
}

bool closes(const TGF_Point_Triple& p0, const TGF_Point_Triple& pn) {
    return std::fabs(p0.x - pn.x) <= (std::fabs(pn.x) + 1) * kTolerance &&
           std::fabs(p0.y - pn.y) <= (std::fabs(pn.y) + 1) * kTolerance;
}

void line_segment(TGF_Signet* g, TGF_Contour* c, const PS_Segment* s) {
    const double dx = s->line.dx, dy = s->line.dy;
    const double ex = s->line.x1, ey = s->line.y1;
    // A step within tolerance returns before anything is changed: no point is added and the
    // recorded directions stay those of the last real movement.
    if (std::fabs(dx) <= (std::fabs(ex) + 1) * kTolerance &&
        std::fabs(dy) <= (std::fabs(ey) + 1) * kTolerance) {
        return;
    }
    // Needs at least one point, which PS_To_QK_Subpath ensures by adding the start first. The
    // reference is used up before PS_QK_Add_Point, which may resize the array.
    TGF_Point_Triple& last = points(c)[c->count - 1];
    // The kind of a curve's end depends on what follows it: a tangent if this line leaves within
    // 10 degrees of the last direction, otherwise a corner.
    if (last.kind == TGF_POINT_CURVE) {
        last.kind = PS_QK_Tangent_Continues(PS_QK_State.last_dx, PS_QK_State.last_dy, dx, dy)
                        ? TGF_POINT_TANGENT
                        : TGF_POINT_CORNER;
    }
    PS_QK_Add_Point(g, c, TGF_POINT_CORNER, ex, ey);
    PS_QK_State.last_dx = dx;
    PS_QK_State.last_dy = dy;
    // (0, 0) means that no first direction is known yet; the value kept here is the one
    // close_segment compares with.
    if (PS_QK_State.first_dx == 0 && PS_QK_State.first_dy == 0) {
        PS_QK_State.first_dx = dx;
        PS_QK_State.first_dy = dy;
    }
}

void close_segment(TGF_Signet* g, TGF_Contour* c) {
    // With one or two points there is at most one step, so no closing edge is added.
    if (c->count < 3) return;
    const TGF_Point_Triple p0 = points(c)[0];
    TGF_Point_Triple& pn = points(c)[c->count - 1];
    // Already back at the start: no edge is needed, but a corner there turns into a tangent when
    // the last direction runs on into the first.
    if (closes(p0, pn)) {
        if (PS_QK_Tangent_Continues(PS_QK_State.first_dx, PS_QK_State.first_dy,
                                    PS_QK_State.last_dx, PS_QK_State.last_dy) &&
            pn.kind == TGF_POINT_CORNER) {
            pn.kind = TGF_POINT_TANGENT;
        }
        return;
    }
    const double dx = static_cast<double>(p0.x) - pn.x, dy = static_cast<double>(p0.y) - pn.y;
    const int32_t kind =
        PS_QK_Tangent_Continues(PS_QK_State.first_dx, PS_QK_State.first_dy, dx, dy)
            ? TGF_POINT_TANGENT
            : TGF_POINT_CORNER;
    // The closing edge ends on the start's own coordinates, so a closed contour holds its start
    // position twice. PS_QK_Remove_Point depends on that.
    PS_QK_Add_Point(g, c, kind, p0.x, p0.y);
}

void copy_bounds_to_metrics(TGF_Signet* g) {
    // These metrics are copies of EE, so this has to run again after EE changes.
    g->BB = g->EE;
    g->LSB = g->LMin = g->EE.xmin;
    g->RSB = g->RMax = g->EE.xmax;
}

int32_t current_colour_key(PS_GState* g) {
    auto byte = [](float v) -> uint8_t {
        const float c = v >= 0.0f ? (v <= 1.0f ? v : 1.0f) : 0.0f;  // NaN gives 0
        // Truncates instead of rounding: 0.5 gives 127, 1.0 gives 255.
        return static_cast<uint8_t>(static_cast<int32_t>(c * 255.0f) & 0xFF);
    };
    return PS_QK_Colour_Key(byte(g->Red), byte(g->Green), byte(g->Blue));
}

// Half the line width, as a device distance.
double stroke_width(PS_GState* g) {
    // The half width goes through the CTM as a distance and its x component is taken. A width of 3
    // under a uniform scale of 2 gives 1.5, then 3. The absolute value covers a CTM that flips the
    // sign.
    float dx = std::fabs(g->Line_Width * 0.5f), dy = dx;
    PS_MTH_Transform_Distance(&dx, &dy, g->CTM);
    return std::fabs(dx);
}

// Takes over c, which is freed once the outline has been made from it. Callers must go on with the
// result and check it for null.
TGF_Contour* stroke_outline(PS_GState* g, TGF_Contour* c, double w, TGF_Signet* group) {
    TGF_Contour* outline = TGF_Contour_Stroke_Outline(c, static_cast<float>(w), g->Line_Cap,
                                                      g->Line_Join, g->Miter_Limit,
                                                      zone_of(group));
    TGF_Contour_Free(&c, zone_of(group));
    return outline;
}

// Where a paint ends up: nested into the collecting group, united with it, filed contour by
// contour in the colour's group, or united with the colour's group.
enum class Target { Group, Union, Colour_Insert, Colour_Union };

// The switches that tell the paint procedures apart. counts advances Paint_Count before
// converting, strokes replaces a contour by its outline, and test_mode lets an overflow raise
// env->Test_Mode.
struct Variant {
    bool counts;
    bool strokes;
    Target target;
    bool test_mode;
};

// Replaces a tree by its point-contour copy and frees the source, so the pointer passed in is dead
// afterwards.
TGF_Contour* to_points(TGF_Signet* group, TGF_Contour* tree) {
    TGF_Contour* converted = TGF_Contour_Tree_Copy_Into(group, tree, 0.1f, 0.01f, 'A');
    TGF_Contour_Free_Tree(&tree, zone_of(group));
    return converted;
}

// Consumes both trees, whatever the result. A caller that passes group->root must therefore store
// the returned tree back at once.
TGF_Contour* combine(TGF_Signet* group, TGF_Contour* a, TGF_Contour* b) {
    TGF_Contour* out = TGF_Contour_Trees_Combine(a, b, nullptr, zone_of(group));
    TGF_Contour_Free_Tree(&a, zone_of(group));
    TGF_Contour_Free_Tree(&b, zone_of(group));
    return out;
}

// An existing group is kept, so successive paints accumulate in it until PS_To_QK_Take_Group
// removes it.
void ensure_collecting_group(PS_Environment* env) {
    if (env->Contour_Group == nullptr) TGF_Signet_Create(&env->Contour_Group, LIB_String("PS_To_QK"));
}

// The common body of the paint procedures: convert each subpath, outline it for strokes, file it
// by target, then clear the path and refresh the bounds. It returns null on every path, so the
// result carries no status.
PS_Item* run_variant(PS_Environment* env, const Variant& v) {
    PS_GState* g = PS_Get_GState(env);
    // Without a path nothing happens at all: Paint_Count, the groups and Test_Mode stay as they
    // are.
    if (g == nullptr || g->Path == nullptr) return nullptr;
    if (v.counts) ++env->Paint_Count;
    const bool by_colour = v.target == Target::Colour_Insert || v.target == Target::Colour_Union;
    if (!by_colour || (v.strokes && v.target == Target::Colour_Union)) {
        ensure_collecting_group(env);
    }
    const double w = v.strokes ? stroke_width(g) : 0.0;
    TGF_Contour* local = nullptr;
    TGF_Contour* colour_local = nullptr;
    TGF_Signet* colour_target = nullptr;
    for (PS_Subpath* sub = g->Path; sub != nullptr; sub = sub->next) {
        TGF_Signet* colour = by_colour ? PS_QK_Colour_Group(env) : nullptr;
        // May be null for a fill by colour when no collecting group exists yet; PS_To_QK_Subpath
        // then works in a temporary signet.
        TGF_Signet* alloc = by_colour && v.strokes ? colour : env->Contour_Group;
        TGF_Contour* c = nullptr;
        PS_To_QK_Subpath(env, sub->segments, alloc, &c);
        // Subpaths that leave fewer than two points, such as a lone moveto, come back null and are
        // skipped.
        if (c == nullptr) continue;
        if (!by_colour) c->colour_index = current_colour_key(g);
        // A stroke of width 0 does not enter here; the switch below files its path unstroked, as
        // for a fill.
        if (v.strokes && w > 0) {
            c = stroke_outline(g, c, w, alloc);
            if (c == nullptr) continue;
            if (v.target == Target::Group) {
                local = TGF_Contour_Insert(local, to_points(alloc, c));
                continue;
            }
            if (v.target == Target::Union) {
                // Each outline is united with those before it, so overlapping strokes merge.
                // Conversion to points waits until the union with the group is done.
                local = combine(alloc, local, c);
                continue;
            }
        }
        switch (v.target) {
            case Target::Group:
            case Target::Union:
                local = TGF_Contour_Insert(local, c);
                break;
            case Target::Colour_Insert:
                // The colour's group could not be created, so nobody takes over the contour and it
                // is freed here.
                if (colour == nullptr) {
                    TGF_Contour_Free_Tree(&c, zone_of(alloc));
                } else {
                    PS_QK_Group_Insert(colour, c);
                }
                break;
            case Target::Colour_Union:
                if (colour == nullptr) {
                    TGF_Contour_Free_Tree(&c, zone_of(alloc));
                } else if (v.strokes && w > 0) {
                    PS_QK_Group_Union(colour, c);
                } else {
                    // The paint's subpaths are nested first and joined to the group once,
                    // so that a hole of the paint stays a hole.
                    colour_local = TGF_Contour_Insert(colour_local, c);
                    // The colour is not changed during the loop, so this is the same group for all
                    // subpaths.
                    colour_target = colour;
                }
                break;
        }
    }
    if (colour_local != nullptr) PS_QK_Group_Union(colour_target, colour_local);
    // Must follow the loop, which walks g->Path. Painting uses up the path.
    PS_Function_newpath(env);
    TGF_Signet* group = env->Contour_Group;
    if (v.target == Target::Group && group != nullptr) {
        group->root = TGF_Contour_Insert(group->root, local);
    } else if (v.target == Target::Union && group != nullptr) {
        // combine frees the old root, and to_points then turns the united tree back into point
        // contours before it becomes the new root.
        TGF_Contour* combined = combine(group, group->root, local);
        group->root = to_points(group, combined);
    } else {
        // For the colour targets local is still null here. Otherwise the group is missing, and
        // zone 0 matches what zone_of gave for it.
        TGF_Contour_Free_Tree(&local, 0);
    }
    if (!by_colour && group != nullptr) {
        TGF_Signet_Compute_Bounds(group, group->root);
        copy_bounds_to_metrics(group);
    }
    // The flag is latched, so an overflow from an earlier paint raises Test_Mode here too.
    if (v.test_mode && PS_QK_State.overflow_reported != 0) env->Test_Mode = 1;
    return nullptr;
}

}  // namespace

// Red is the low byte: (255, 0, 0) gives 255, (0, 255, 0) gives 65280 and white gives 16777215.
int32_t PS_QK_Colour_Key(uint8_t red, uint8_t green, uint8_t blue) {
    return red + green * 256 + blue * 65536;
}

// The unsigned angle between two directions, in degrees from 0 to 180; (1, 0) and (1, 1) give 45.
// A zero vector or an overflow leaves the cosine at 1 and so gives 0, which callers read as a
// smooth continuation.
double PS_QK_Tangent_Angle(double x1, double y1, double x2, double y2) {
    double cosine = 1;
    // The bound keeps the squared products far inside the range of double. The isfinite test is
    // needed for NaN, which fails both comparisons.
    if (std::fabs(x1) + std::fabs(y1) >= 1e11 || std::fabs(x2) + std::fabs(y2) >= 1e11 ||
        !std::isfinite(x1 + y1 + x2 + y2)) {
        // The message is printed for the first overflow; later ones find the flag set and stay
        // quiet.
        if (PS_QK_State.overflow_reported == 0) {
            char line[160];
            std::snprintf(line, sizeof line, "PS_A_E : XD1,Y,XD2,Y :% .5E% .5E% .5E% .5E\n", x1,
                          y1, x2, y2);
            std::cout << line << std::flush;
        }
        PS_QK_State.overflow_reported = 1;
    } else {
        const double m = std::sqrt((x1 * x1 + y1 * y1) * (x2 * x2 + y2 * y2));
        if (m > 0) cosine = (x1 * x2 + y1 * y2) / m;
    }
    // Rounding can push the quotient slightly past 1, where acos would return NaN.
    cosine = cosine < -1 ? -1 : cosine > 1 ? 1 : cosine;
    return std::acos(cosine) * 180.0 / 3.141592654;
}

bool PS_QK_Tangent_Continues(double x1, double y1, double x2, double y2) {
    // Against (1, 0), the direction (10, 1) turns by 5.7 degrees and continues; (10, 2) turns by
    // 11.3 and does not.
    return PS_QK_Tangent_Angle(x1, y1, x2, y2) <= 10.0;
}

void PS_QK_Add_Point(TGF_Signet* group, TGF_Contour* contour, int32_t kind, double x, double y) {
    if (contour == nullptr) return;
    const float fx = static_cast<float>(x), fy = static_cast<float>(y);
    // The first point of an empty contour is stored as a start, whatever kind was asked for.
    if (contour->elements == nullptr || contour->count < 1) {
        TGF_Contour_Alloc_Points(group, contour, 1);
        if (contour->elements != nullptr) points(contour)[0] = {TGF_POINT_START, fx, fy};
        return;
    }
    const int32_t n = contour->count;
    // Straight steps that go on within 2 degrees are merged by moving the last point. With (0, 0)
    // and (10, 0) present, adding (20, 0.2) turns by 1.1 degrees, so the contour becomes (0, 0),
    // (20, 0.2) and the count stays 2.
    if (n >= 2 && is_anchor(kind)) {
        TGF_Point_Triple* p = points(contour);
        const TGF_Point_Triple& before = p[n - 2];
        TGF_Point_Triple& last = p[n - 1];
        if ((before.kind == TGF_POINT_START || is_anchor(before.kind)) && is_anchor(last.kind) &&
            PS_QK_Tangent_Angle(static_cast<double>(last.x) - before.x,
                                static_cast<double>(last.y) - before.y, x - last.x,
                                y - last.y) <= 2.0) {
            last.x = fx;
            last.y = fy;
            return;
        }
    }
    TGF_Contour_Resize_Points(group, contour, n + 1);
    // points is read again because resizing may move the array, and the count shows whether it
    // succeeded.
    if (contour->count == n + 1) points(contour)[n] = {kind, fx, fy};
}

// k counts from 1; a value outside 1..n is ignored.
void PS_QK_Remove_Point(TGF_Signet* group, TGF_Contour* contour, int32_t k) {
    if (contour == nullptr || contour->elements == nullptr) return;
    const int32_t n = contour->count;
    if (k < 1 || k > n) return;
    TGF_Point_Triple* p = points(contour);
    for (int32_t i = k - 1; i + 1 < n; ++i) p[i] = p[i + 1];
    // A closed contour must keep equal ends. Removing point 1 of A B C D A leaves B C D A, whose
    // last point is moved to B; removing point 5 leaves A B C D, whose first is moved to D.
    if (contour->closed && n >= 2) {
        if (k == 1) {
            p[n - 2].x = p[0].x;
            p[n - 2].y = p[0].y;
        } else if (k == n) {
            p[0].x = p[n - 2].x;
            p[0].y = p[n - 2].y;
        }
    }
    TGF_Contour_Resize_Points(group, contour, n - 1);
}

// Yields null unless at least two points result; otherwise the caller owns the contour. The
// segment list itself is altered, since empty segments are removed from it.
void PS_To_QK_Subpath(PS_Environment* env, PS_Segment* first, TGF_Signet* group,
                      TGF_Contour** out) {
    *out = nullptr;
    if (first == nullptr) return;
    drop_degenerate(env, first);
    TGF_Signet* temporary = nullptr;
    if (group == nullptr) {
        TGF_Signet_Create(&temporary, LIB_String("PS_To_QK"));
        group = temporary;
    }
    // Directions left from the previous subpath would otherwise decide the kind of this one's
    // junctions.
    PS_QK_State.first_curved = 0;
    PS_QK_State.last_dx = PS_QK_State.last_dy = 0;
    PS_QK_State.first_dx = PS_QK_State.first_dy = 0;
    TGF_Contour* c = nullptr;
    TGF_Contour_Create(&c, TGF_KIND_POINTS, zone_of(group));
    if (c == nullptr) {
        TGF_Signet_Release(&temporary);
        return;
    }
    // run_variant advances Paint_Count before converting, so all contours of one paint share a
    // number.
    c->paint_number = env->Paint_Count;
    for (PS_Segment* s = first; s != nullptr; s = s->next) {
        if (s->kind != PS_SEG_MOVETO && c->count < 1) {
            // A subpath that does not begin with a moveto starts at its first segment.
            PS_QK_Add_Point(group, c, TGF_POINT_START, s->x, s->y);
            if (c->count < 1) break;
        }
        switch (s->kind) {
            case PS_SEG_MOVETO:
                // A further moveto in the same list begins a new piece, so its closing is judged
                // by its own first direction.
                PS_QK_State.first_dx = PS_QK_State.first_dy = 0;
                PS_QK_State.last_dx = PS_QK_State.last_dy = 0;
                PS_QK_Add_Point(group, c, TGF_POINT_START, s->x, s->y);
                break;
            case PS_SEG_LINETO:
                line_segment(group, c, s);
                break;
            case PS_SEG_CURVETO:
                // The last direction is passed by address so that the following segment can judge
                // its junction with the curve; arcs do the same.
                PS_QK_Curve(group, c, s, s->curve.bez_x, s->curve.bez_y, s->curve.poly_x,
                            s->curve.poly_y, &PS_QK_State.last_dx, &PS_QK_State.last_dy);
                break;
            case PS_SEG_ARC:
                PS_QK_Arc(group, c, s, s->arc.Xa, s->arc.Ya, s->arc.R1, s->arc.R2, s->arc.R3,
                          s->arc.R4, s->arc.O, s->arc.P1, s->arc.P2, &PS_QK_State.last_dx,
                          &PS_QK_State.last_dy);
                break;
            case PS_SEG_CLOSEPATH:
                close_segment(group, c);
                break;
            default:
                break;
        }
    }
    if (c->count <= 1 || c->elements == nullptr) {
        TGF_Contour_Free(&c, zone_of(group));
        TGF_Signet_Release(&temporary);
        return;
    }
    TGF_Point_Triple* p = points(c);
    const int32_t n = c->count;
    // Decided by position, so a path drawn back to its start counts as closed without a closepath.
    c->closed = closes(p[0], p[n - 1]) ? 1 : 0;
    // No later line settles the kind of a final curve's end, so the closure does it here.
    if (c->closed && n >= 3 && p[n - 1].kind == TGF_POINT_CURVE &&
        (is_anchor(p[1].kind) || p[n - 2].kind == TGF_POINT_TANGENT)) {
        p[n - 1].kind = TGF_POINT_TANGENT;
    }
    TGF_Contour_Compute_Bounds(c);
    TGF_Contour_Set_Start_Junction(c);
    TGF_Signet_Release(&temporary);
    *out = c;
}

// Does not advance Paint_Count, so its contours carry the number of the last counted paint.
PS_Item* PS_To_QK(PS_Environment* env) { return run_variant(env, {false, false, Target::Group, true}); }
PS_Item* PS_To_QK_Glyph(PS_Environment* env) { return PS_To_QK(env); }
PS_Item* PS_To_QK_Glyph_2(PS_Environment* env) { return PS_To_QK(env); }
PS_Item* PS_To_QK_Stroke(PS_Environment* env) { return run_variant(env, {true, true, Target::Group, true}); }
PS_Item* PS_To_QK_Union(PS_Environment* env) { return run_variant(env, {true, false, Target::Union, true}); }
PS_Item* PS_To_QK_Stroke_Union(PS_Environment* env) {
    return run_variant(env, {true, true, Target::Union, true});
}
// Same result as PS_To_QK_Union, but an overflow does not raise Test_Mode.
PS_Item* PS_To_QK_Union_Silent(PS_Environment* env) {
    return run_variant(env, {true, false, Target::Union, false});
}
PS_Item* PS_To_QK_Union_Silent_2(PS_Environment* env) { return PS_To_QK_Union_Silent(env); }
PS_Item* PS_To_QK_By_Colour(PS_Environment* env) {
    return run_variant(env, {true, false, Target::Colour_Insert, true});
}
PS_Item* PS_To_QK_By_Colour_2(PS_Environment* env) { return PS_To_QK_By_Colour(env); }
PS_Item* PS_To_QK_By_Colour_3(PS_Environment* env) { return PS_To_QK_By_Colour(env); }
PS_Item* PS_To_QK_Stroke_By_Colour(PS_Environment* env) {
    return run_variant(env, {true, true, Target::Colour_Insert, true});
}
PS_Item* PS_To_QK_Union_By_Colour(PS_Environment* env) {
    return run_variant(env, {true, false, Target::Colour_Union, true});
}
PS_Item* PS_To_QK_Union_By_Colour_2(PS_Environment* env) { return PS_To_QK_Union_By_Colour(env); }
PS_Item* PS_To_QK_Union_By_Colour_3(PS_Environment* env) { return PS_To_QK_Union_By_Colour(env); }
PS_Item* PS_To_QK_Stroke_Union_By_Colour(PS_Environment* env) {
    return run_variant(env, {true, true, Target::Colour_Union, true});
}

// Hands the group over to the caller. With the field cleared, the next paint into the collecting
// group starts a fresh one.
TGF_Signet* PS_To_QK_Take_Group(PS_Environment* env) {
    if (env == nullptr) return nullptr;
    TGF_Signet* g = env->Contour_Group;
    env->Contour_Group = nullptr;
    return g;
}

TGF_Signet* PS_QK_Colour_Group(PS_Environment* env) {
    PS_GState* g = PS_Get_GState(env);
    const int32_t key = g == nullptr ? 0 : current_colour_key(g);
    // Filled by the lookup with the place where a new node belongs. It is written after the group
    // exists and has its key, so the list holds no half-built node.
    TGF_Colour_Group_Node** link = nullptr;
    if (TGF_Signet* group = TGF_Colour_Group_Of(&env->Colour_Groups, key, &link)) return group;
    // A zeroed node from the default zone, as the list's release gives it back.
    auto* node = static_cast<TGF_Colour_Group_Node*>(
        VM_Alloc(static_cast<int32_t>(sizeof(TGF_Colour_Group_Node)), 0));
    if (node == nullptr) return nullptr;
    TGF_Signet_Create(&node->group, LIB_String("Color"));
    if (node->group == nullptr) {
        VM_Free(static_cast<int32_t>(sizeof(TGF_Colour_Group_Node)), node, 0);
        return nullptr;
    }
    node->group->colour_key = key;
    *link = node;
    return node->group;
}

// Bounds are not recomputed here: the metrics are taken from EE as TGF_Signet_File_Contour leaves
// it.
void PS_QK_Group_Insert(TGF_Signet* group, TGF_Contour* contour) {
    if (group == nullptr || contour == nullptr) return;
    TGF_Signet_File_Contour(group, contour);
    copy_bounds_to_metrics(group);
}

void PS_QK_Group_Union(TGF_Signet* group, TGF_Contour* contour) {
    // On a null group the contour is not freed, so run_variant tests the group before calling.
    if (group == nullptr || contour == nullptr) return;
    group->root = combine(group, group->root, contour);
    TGF_Signet_Compute_Bounds(group, group->root);
    copy_bounds_to_metrics(group);
}
