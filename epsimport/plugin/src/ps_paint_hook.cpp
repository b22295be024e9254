/*
 * Replaces the painting operators so that painting collects outlines: each subpath of the current
 * path becomes a contour of start, corner, tangent and curve points, filed in a group for the
 * current colour. PS_Bind_Paint_Hooks must run before the drawing is interpreted. On each paint,
 * PS_Paint_Hook passes the subpaths to PS_To_BE, which feeds their segments in order to a
 * PS_BE_Builder. The builder carries the first direction and the latest one, from which the kind
 * of each junction is decided. The finished contour goes to its colour group, and the path is
 * cleared at the end.
 */
#include "ps_paint_hook.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

#include "ps_environment.h"
#include "ps_gstate.h"
#include "ps_stack_dict.h"
#include "tgf_bounds.h"
#include "tgf_start_junction.h"

// Shared by all environments. No function here clears its flag, so an oversized direction is
// printed once, and every completed paint from then on sets Test_Mode in its environment.
PS_Hook_State PS_Hook;

namespace {

constexpr double kTolerance = 1e-5;
constexpr double kJunctionDegrees = 10.0;
constexpr double kRunDegrees = 2.0;
constexpr double kDegreesToRadians = 0.017453292522222223;

// The tolerance grows with the reference: 0.00001 at 0 and 0.01 at 999. The added 1 keeps it above
// zero for coordinates at the origin.
bool near(double p, double q, double reference) {
    return std::fabs(p - q) <= (std::fabs(reference) + 1.0) * kTolerance;
}

bool coincide(double px, double py, double qx, double qy) {
    return near(px, qx, qx) && near(py, qy, qy);
}

// The start point does not count as an anchor, so the code that revises junctions leaves its kind
// alone.
bool is_anchor(int32_t kind) { return kind == TGF_POINT_CORNER || kind == TGF_POINT_TANGENT; }

bool null_vector(double x, double y) { return x == 0 && y == 0; }

// The kind of a junction between two directions: a corner beyond 10 degrees.
int32_t junction_kind(double ax, double ay, double bx, double by) {
    // A zero or oversized direction measures as 0 degrees and therefore gives a tangent point, as
    // does a turn of exactly 10 degrees.
    return PS_BE_Tangent_Angle(ax, ay, bx, by) > kJunctionDegrees ? TGF_POINT_CORNER
                                                                  : TGF_POINT_TANGENT;
}

// A segment that starts at the end anchor of the last one decides that anchor's kind by
// the 10-degree rule: the anchor a curve or an arc ended with, and a line's end that a curve
// or an arc continues. Two lines meeting keep their corner.
void join(PS_BE_Builder& b, double dx, double dy, bool from_line) {
    // With just the start point present there is no junction to judge yet; the one at the start is
    // settled when the outline closes.
    if (b.points.size() < 2) return;
    TGF_Point_Triple& last = b.points.back();
    if (!is_anchor(last.kind)) return;
    if (from_line && last.kind == TGF_POINT_CORNER) return;
    // Compares the direction in which the last segment arrived with the one in which the new
    // segment leaves. A curve's end followed by a line turning 30 degrees becomes a corner; a
    // line's end continued smoothly by a curve becomes a tangent point.
    last.kind = junction_kind(b.current_dx, b.current_dy, dx, dy);
}

void set_first(PS_BE_Builder& b, double dx, double dy) {
    // Zero in both components means "not set yet", so the first direction that moves is kept for
    // the comparison at closing.
    if (null_vector(b.first_dx, b.first_dy)) {
        b.first_dx = dx;
        b.first_dy = dy;
    }
}

void segment_end(const PS_Segment* s, const PS_Segment* first, double* x, double* y) {
    if (s->kind == PS_SEG_CLOSEPATH) {
        *x = first->x;
        *y = first->y;
        return;
    }
    float fx = 0, fy = 0;
    PS_Segment_End_Point(s, &fx, &fy);
    *x = fx;
    *y = fy;
}

// Drops lines that do not move and curves whose four points all coincide.
void drop_zero_length(PS_Environment* env, PS_Segment* first) {
    // The first segment is never removed, so the caller's pointer to the list stays valid.
    double px = first->x, py = first->y;
    PS_Segment* previous = first;
    PS_Segment* s = first->next;
    while (s != nullptr) {
        double ex = 0, ey = 0;
        segment_end(s, first, &ex, &ey);
        bool drop = false;
        // Lines need just their ends compared. A curve may return to its start and still enclose
        // an area, so its control points must coincide as well. Arcs are left alone, since a full
        // circle also ends where it began.
        if (s->kind == PS_SEG_LINETO) {
            drop = std::fabs(ex - px) < (std::fabs(px) + 1) * kTolerance &&
                   std::fabs(ey - py) < (std::fabs(py) + 1) * kTolerance;
        } else if (s->kind == PS_SEG_CURVETO) {
            const PS_Curve_Fields& c = s->curve;
            drop = coincide(c.x1, c.y1, px, py) && coincide(c.x2, c.y2, px, py) &&
                   coincide(ex, ey, px, py);
        }
        if (drop) {
            // The list is relinked before the segment is freed, because its next pointer is needed
            // for that.
            previous->next = s->next;
            PS_Free_Segment(env, &s);
            s = previous->next;
        } else {
            previous = s;
            s = s->next;
        }
        px = ex;
        py = ey;
    }
}

void line_segment(PS_BE_Builder& b, const PS_Segment* s, double x0, double y0, double x1,
                  double y1) {
    (void)s;
    // drop_zero_length does not test the first segment of the list, so a line that does not move
    // can still arrive here.
    if (near(x1, x0, x1) && near(y1, y0, y1)) return;
    const double dx = x1 - x0, dy = y1 - y0;
    // join must run before the new point is added and before the current direction changes, since
    // it judges the old last point by the old direction.
    join(b, dx, dy, true);
    PS_BE_Add_Point(b, TGF_POINT_CORNER, x1, y1);
    b.current_dx = dx;
    b.current_dy = dy;
    set_first(b, dx, dy);
}

void close_subpath(PS_BE_Builder& b, double sx, double sy) {
    // A start and a single line end enclose nothing, so no closing line is drawn back over them.
    if (b.points.size() <= 2) return;
    const TGF_Point_Triple& start = b.points.front();
    TGF_Point_Triple& last = b.points.back();
    // The outline has already returned to its start, so no closing line is needed and just the
    // kind of the last point is settled.
    if (coincide(start.x, start.y, last.x, last.y)) {
        if (is_anchor(last.kind)) {
            last.kind = junction_kind(b.first_dx, b.first_dy, b.current_dx, b.current_dy);
        }
        return;
    }
    (void)sx;
    (void)sy;
    // Otherwise a closing line is added. For (0,0), (10,0), (10,10), (0,10) it runs along (0,-10);
    // against the first direction (10,0) that is 90 degrees, so a corner at (0,0) becomes the
    // fifth point.
    const double cx = start.x - last.x, cy = start.y - last.y;
    join(b, cx, cy, true);
    const int32_t kind = junction_kind(b.first_dx, b.first_dy, cx, cy);
    const double fx = start.x, fy = start.y;
    PS_BE_Add_Point(b, kind, fx, fy);
    b.current_dx = cx;
    b.current_dy = cy;
}

}  // namespace

// Packs the colour with red in the lowest byte, cutting fractions off: red 1, green 0.5, blue 0
// gives 255 + 256 * 127 = 32767.
int32_t PS_Colour_Key(float red, float green, float blue) {
    // Components are held to 0..1 first (a damaged drawing's colour may be any number).
    auto byte = [](float v) {
        const float c = v >= 0.0f ? (v <= 1.0f ? v : 1.0f) : 0.0f;  // NaN gives 0
        return static_cast<int32_t>(c * 255.0f) & 0xFF;
    };
    return byte(red) + 256 * byte(green) + 65536 * byte(blue);
}

// Gives the unsigned turn between two directions in degrees, 0 to 180; (1,0) against (1,1) gives
// 45. Directions too large or not finite give 0, which callers treat as no turn.
double PS_BE_Tangent_Angle(double ax, double ay, double bx, double by) {
    if (std::fabs(ax) + std::fabs(ay) >= 1e11 || std::fabs(bx) + std::fabs(by) >= 1e11 ||
        !std::isfinite(ax + ay + bx + by)) {
        if (!PS_Hook.oversized_vector_met) {
            PS_Hook.oversized_vector_met = true;
            std::printf("PS_A_E : XD1,Y,XD2,Y :% .5E% .5E% .5E% .5E\n", ax, ay, bx, by);
            std::fflush(stdout);
        }
        return 0;
    }
    const double n = std::sqrt((ax * ax + ay * ay) * (bx * bx + by * by));
    // Written as a negation so that a NaN is caught together with a zero-length direction.
    if (!(n > 0)) return 0;
    double c = (ax * bx + ay * by) / n;
    // Rounding can carry the cosine of parallel directions just past 1, for which acos would
    // return NaN.
    c = c < -1 ? -1 : c > 1 ? 1 : c;
    return std::acos(c) * 57.29577950560105;
}

// The first point becomes the start whatever kind is passed. A later line end that turns at most 2
// degrees from the line before it moves that line's end instead of adding a point: after (0,0) and
// (10,0), the point (20,0.1) turns about 0.57 degrees, so the last point becomes (20,0.1) and
// keeps its kind.
void PS_BE_Add_Point(PS_BE_Builder& b, int32_t kind, double x, double y) {
    if (b.points.empty()) {
        b.points.push_back({TGF_POINT_START, static_cast<float>(x), static_cast<float>(y)});
        return;
    }
    const size_t n = b.points.size();
    // The point before the last must not be a control point; otherwise the last one ends a curve,
    // and moving it would bend that curve.
    if (n >= 2 && is_anchor(kind) && is_anchor(b.points[n - 1].kind) &&
        b.points[n - 2].kind != TGF_POINT_CURVE) {
        TGF_Point_Triple& last = b.points[n - 1];
        const TGF_Point_Triple& before = b.points[n - 2];
        if (PS_BE_Tangent_Angle(last.x - before.x, last.y - before.y, x - last.x, y - last.y) <=
            kRunDegrees) {
            last.x = static_cast<float>(x);
            last.y = static_cast<float>(y);
            return;
        }
    }
    b.points.push_back({kind, static_cast<float>(x), static_cast<float>(y)});
}

// Counts from 1, so index 1 is the start point; an index outside the list changes nothing.
void PS_BE_Remove_Point(PS_BE_Builder& b, int32_t index) {
    if (index < 1 || index > static_cast<int32_t>(b.points.size())) return;
    b.points.erase(b.points.begin() + (index - 1));
}

void PS_BE_Curve(PS_BE_Builder& b, const PS_Segment* s) {
    const PS_Curve_Fields& c = s->curve;
    const double x0 = s->x, y0 = s->y;
    // Tangents at the ends, falling back to the next distinct control point.
    double sx = c.x1 - x0, sy = c.y1 - y0;
    if (null_vector(sx, sy)) sx = c.x2 - x0, sy = c.y2 - y0;
    if (null_vector(sx, sy)) sx = c.x3 - x0, sy = c.y3 - y0;
    double ex = c.x3 - c.x2, ey = c.y3 - c.y2;
    if (null_vector(ex, ey)) ex = c.x3 - c.x1, ey = c.y3 - c.y1;
    if (null_vector(ex, ey)) ex = c.x3 - x0, ey = c.y3 - y0;
    // The start point must already be in the builder, and join has to see the previous end before
    // the control points are pushed.
    join(b, sx, sy, false);
    b.points.push_back({TGF_POINT_CURVE, c.x1, c.y1});
    b.points.push_back({TGF_POINT_CURVE, c.x2, c.y2});
    // The end is entered as a tangent point for now; the next segment's join or the closing of the
    // outline may turn it into a corner.
    b.points.push_back({TGF_POINT_TANGENT, c.x3, c.y3});
    set_first(b, sx, sy);
    b.current_dx = ex;
    b.current_dy = ey;
}

void PS_BE_Arc(PS_BE_Builder& b, const PS_Segment* s) {
    const PS_Arc_Fields& a = s->arc;
    double sweep = PS_Arc_Sweep(s);
    if (!std::isfinite(sweep) || std::fabs(sweep) < 1e-9) return;
    // More than one turn retraces the circle: one turn draws it.
    if (std::fabs(sweep) > 360.0) sweep = std::copysign(360.0, sweep);
    // derivative points toward growing angles, so the sign turns it around when a.O is zero.
    const double sign = a.O != 0 ? 1.0 : -1.0;
    // With R1 = R4 = r and R2 = R3 = 0 this is a circle of radius r about (Xa, Ya); other values
    // give a slanted or stretched ellipse, so no separate case is needed.
    auto point = [&a](double t, double* x, double* y) {
        *x = a.Xa + a.R1 * std::cos(t) + a.R2 * std::sin(t);
        *y = a.Ya + a.R3 * std::cos(t) + a.R4 * std::sin(t);
    };
    auto derivative = [&a](double t, double* x, double* y) {
        *x = -a.R1 * std::sin(t) + a.R2 * std::cos(t);
        *y = -a.R3 * std::sin(t) + a.R4 * std::cos(t);
    };
    const double t_start = a.P1 * kDegreesToRadians;
    double sdx = 0, sdy = 0;
    derivative(t_start, &sdx, &sdy);
    join(b, sign * sdx, sign * sdy, false);
    set_first(b, sign * sdx, sign * sdy);
    // Pieces of at most 90 degrees; the controls lie at 4/3 tan(h/4) of the tangents.
    const int pieces = static_cast<int>(std::ceil(std::fabs(sweep) / 90.0 - 1e-9));
    // A sweep of 100 degrees makes two pieces of 50. The small amount taken off before rounding up
    // keeps a sweep a hair over 90 in one piece.
    const double h = sweep / pieces * kDegreesToRadians;
    // k takes the sign of h, so the control points lie on the correct side for either direction of
    // travel; for a quarter turn it is about 0.5523.
    const double k = 4.0 / 3.0 * std::tan(h / 4.0);
    double x0 = 0, y0 = 0;
    point(t_start, &x0, &y0);
    for (int i = 0; i < pieces; ++i) {
        const double t0 = t_start + i * h;
        // The last piece ends at the angle computed from the whole sweep, so that steps added up
        // do not shift the arc's end.
        const double t1 = i + 1 == pieces ? (a.P1 + sweep) * kDegreesToRadians : t0 + h;
        double d0x = 0, d0y = 0, d1x = 0, d1y = 0, x1 = 0, y1 = 0;
        derivative(t0, &d0x, &d0y);
        derivative(t1, &d1x, &d1y);
        point(t1, &x1, &y1);
        b.points.push_back({TGF_POINT_CURVE, static_cast<float>(x0 + k * d0x),
                            static_cast<float>(y0 + k * d0y)});
        b.points.push_back({TGF_POINT_CURVE, static_cast<float>(x1 - k * d1x),
                            static_cast<float>(y1 - k * d1y)});
        b.points.push_back({TGF_POINT_TANGENT, static_cast<float>(x1), static_cast<float>(y1)});
        x0 = x1;
        y0 = y1;
    }
    double edx = 0, edy = 0;
    derivative((a.P1 + sweep) * kDegreesToRadians, &edx, &edy);
    b.current_dx = sign * edx;
    b.current_dy = sign * edy;
}

// Converts one subpath, given by its first segment, and trims its list in place. The result stays
// null when fewer than two points come out or memory runs out; otherwise the caller takes over the
// contour.
void PS_To_BE(PS_Environment* env, PS_Segment* first, TGF_Signet* group, TGF_Contour** out) {
    *out = nullptr;
    if (first == nullptr) return;
    drop_zero_length(env, first);
    PS_BE_Builder b;
    for (PS_Segment* s = first; s != nullptr; s = s->next) {
        switch (s->kind) {
            case PS_SEG_MOVETO:
                // A moveto after points have been placed is ignored, so one call yields one
                // contour.
                if (b.points.empty()) {
                    b.current_dx = b.current_dy = b.first_dx = b.first_dy = 0;
                    PS_BE_Add_Point(b, TGF_POINT_START, s->x, s->y);
                }
                break;
            case PS_SEG_LINETO:
                // A subpath may begin directly with a drawing segment, whose own starting point
                // then opens the contour.
                if (b.points.empty()) PS_BE_Add_Point(b, TGF_POINT_START, s->x, s->y);
                line_segment(b, s, s->line.px, s->line.py, s->line.px + s->line.dx,
                             s->line.py + s->line.dy);
                break;
            case PS_SEG_CURVETO:
                if (b.points.empty()) PS_BE_Add_Point(b, TGF_POINT_START, s->x, s->y);
                PS_BE_Curve(b, s);
                break;
            case PS_SEG_ARC:
                if (b.points.empty()) PS_BE_Add_Point(b, TGF_POINT_START, s->x, s->y);
                PS_BE_Arc(b, s);
                break;
            case PS_SEG_CLOSEPATH:
                close_subpath(b, first->x, first->y);
                break;
            default:
                break;
        }
    }
    if (b.points.size() < 2) return;
    const TGF_Point_Triple& start = b.points.front();
    TGF_Point_Triple& last = b.points.back();
    // Closed means that the ends meet, whether or not the path had a closepath.
    const bool closed = coincide(start.x, start.y, last.x, last.y);
    if (closed && b.points.size() >= 3 && is_anchor(last.kind)) {
        // A path filled without closepath that returned to its start.
        last.kind = junction_kind(b.first_dx, b.first_dy, b.current_dx, b.current_dy);
        // The ends may still differ within the tolerance; copying the start makes them equal
        // exactly.
        last.x = start.x;
        last.y = start.y;
    } else if (!closed && last.kind == TGF_POINT_TANGENT) {
        last.kind = TGF_POINT_CORNER;  // an open end has no following segment
    }
    TGF_Signet* temporary = nullptr;
    // Without a group, a temporary one stands in for the allocations and is released before
    // returning.
    if (group == nullptr) {
        TGF_Signet_Create(&temporary, LIB_String("PS_To_BE"));
        group = temporary;
    }
    TGF_Contour* c = nullptr;
    TGF_Contour_Create(&c, TGF_KIND_POINTS, group == nullptr ? 0 : group->zone);
    if (c != nullptr) {
        c->paint_number = env->Paint_Count;
        const auto n = static_cast<int32_t>(b.points.size());
        TGF_Contour_Alloc_Points(group, c, n);
        // A contour without room for its points is freed at once, and the caller receives null.
        if (c->elements == nullptr) {
            TGF_Contour_Free(&c, group == nullptr ? 0 : group->zone);
        } else {
            std::memcpy(c->elements, b.points.data(), sizeof(TGF_Point_Triple) * b.points.size());
            c->closed = closed ? 1 : 0;
            // The bounds are computed once the points have been copied in.
            TGF_Contour_Compute_Bounds(c);
            TGF_Contour_Set_Start_Junction(c);
        }
    }
    TGF_Signet_Release(&temporary);
    *out = c;
}

// Finds the group for the current colour or creates it; without a graphics state the key is 0, the
// same as black. Colours that give the same three bytes share a group.
TGF_Signet* PS_Add_Contour_To_Colour_Group(PS_Environment* env) {
    PS_GState* g = PS_Get_GState(env);
    const int32_t key = g == nullptr ? 0 : PS_Colour_Key(g->Red, g->Green, g->Blue);
    TGF_Colour_Group_Node** link = nullptr;
    if (TGF_Signet* group = TGF_Colour_Group_Of(&env->Colour_Groups, key, &link)) return group;
    auto* node = static_cast<TGF_Colour_Group_Node*>(
        VM_Alloc(static_cast<int32_t>(sizeof(TGF_Colour_Group_Node)), 0));
    if (node == nullptr) return nullptr;
    TGF_Signet_Create(&node->group, LIB_String("Color"));
    // The node is linked into the list after its group exists, so a failure here leaves the list
    // as it was.
    if (node->group == nullptr) {
        VM_Free(static_cast<int32_t>(sizeof(TGF_Colour_Group_Node)), node, 0);
        return nullptr;
    }
    node->group->colour_key = key;
    *link = node;
    return node->group;
}

void PS_BE_Group_Insert(TGF_Signet* group, TGF_Contour* contour) {
    if (group == nullptr || contour == nullptr) return;
    TGF_Signet_File_Contour(group, contour);
    // These copies come after the contour is filed, so they pick up any change that filing makes
    // to EE.
    group->BB = group->EE;
    group->LSB = group->LMin = group->EE.xmin;
    group->RSB = group->RMax = group->EE.xmax;
}

PS_Item* PS_Paint_Hook(PS_Environment* env) {
    PS_GState* g = PS_Get_GState(env);
    if (g == nullptr || g->Path == nullptr) return nullptr;
    // Raised once per paint and before the conversion, so contours painted together carry the same
    // number.
    ++env->Paint_Count;
    for (PS_Subpath* sub = g->Path; sub != nullptr; sub = sub->next) {
        TGF_Contour* c = nullptr;
        PS_To_BE(env, sub->segments, env->Contour_Group, &c);
        if (c == nullptr) continue;
        TGF_Signet* group = PS_Add_Contour_To_Colour_Group(env);
        if (group == nullptr) {
            // The contour has not been filed in any group yet, so it is freed here and the next
            // subpath is tried.
            TGF_Contour_Free(&c, 0);
            continue;
        }
        PS_BE_Group_Insert(group, c);
    }
    // Painting uses up the current path, as in PostScript; this must follow the loop, which still
    // walks the path's segments.
    PS_Function_newpath(env);
    if (PS_Hook.oversized_vector_met) env->Test_Mode = 1;
    return nullptr;
}

// Fill, eofill and stroke give the same contours, since neither the filling rule nor the line
// width is read.
PS_Item* PS_Paint_Hook_Fill(PS_Environment* env) { return PS_Paint_Hook(env); }
PS_Item* PS_Paint_Hook_Eofill(PS_Environment* env) { return PS_Paint_Hook(env); }

void PS_Bind_Paint_Hooks(PS_Environment* env) {
    for (auto [name, hook] : {std::pair{"stroke", &PS_Paint_Hook},
                              std::pair{"fill", &PS_Paint_Hook_Fill},
                              std::pair{"eofill", &PS_Paint_Hook_Eofill}}) {
        // A returned error is released and the loop goes on, so one failed definition does not
        // stop the others.
        PS_Item* error = PS_Define_C_Function(env, LIB_String(name), hook);
        PS_Release_Item(env, &error);
    }
}
