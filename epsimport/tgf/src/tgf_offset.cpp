/*
 * Grows or shrinks contours by a signed distance x, which shifts elements to the left of their
 * direction of travel. The entry points copy their input into line and arc elements, orient the
 * copy and pass it to offset_converted, which moves the elements, joins neighbours that no longer
 * touch, then cleans, crosses and traces the result. Outer contours run clockwise and the next
 * level counter-clockwise, so a positive x grows outlines and shrinks holes. Crossings gather in
 * one shared cut list, which has to be emptied between uses. Working copies live in zone 0.
 */
#include "tgf_offset.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "tgf_booleans.h"
#include "tgf_bounds.h"
#include "tgf_circles.h"
#include "tgf_elements.h"
#include "tgf_orientation.h"
#include "tgf_records.h"
#include "tgf_round_corners.h"
#include "tgf_tree_edits.h"
#include "tgf_tree_walk.h"

namespace {

constexpr double Eps = 1e-6;
constexpr double Upper = 0.999999;

// Both ends of an element are left out here, so a crossing at 0 or 1 is not inside; widened takes
// them in.
bool inside(double s) { return s >= Eps && s <= Upper; }
bool widened(double s) { return s >= -Eps && s <= 1.000001; }

TGF_LCx* ring_of(const TGF_Contour* c) { return static_cast<TGF_LCx*>(c->elements); }

// Accepts a closed ring or a chain ending in null. A null contour or another kind gives an empty
// vector, so loops over the result need no check of their own.
std::vector<TGF_LCx*> ring_elements(const TGF_Contour* c) {
    std::vector<TGF_LCx*> v;
    if (c == nullptr || c->kind != TGF_KIND_LCX) return v;
    TGF_LCx* first = ring_of(c);
    for (TGF_LCx* e = first; e != nullptr;) {
        v.push_back(e);
        e = e->next;
        if (e == first) break;
    }
    return v;
}

void recount(TGF_Contour* c) { c->count = static_cast<int32_t>(ring_elements(c).size()); }

double circle_param(const TGF_LCx* c, double x, double y) {
    // The value 1e9 fails both inside and widened, so a crossing is not taken as lying on an arc
    // whose Te is not positive.
    if (!(c->Te > 0)) return 1e9;
    return TGF_Sweep_Angle(c->sx - c->a, c->sy - c->b, x - c->a, y - c->b, c->radius) / c->Te;
}

struct Crossing {
    double x, y;
    double s_line;    // parameter on the line (line-circle) or on E (circle-circle)
    double s_circle;  // parameter on the circle (line-circle) or on N (circle-circle)
};

// The crossings of a line element's carrier with a circle element's circle: the first
// solution has the larger line parameter. False when they miss each other.
bool line_circle(const TGF_LCx* L, const TGF_LCx* C, Crossing out[2]) {
    const double dx = L->a, dy = L->b;
    const double f = dx * dx + dy * dy;
    if (!(f > 0)) return false;
    const double px = L->sx - C->a, py = L->sy - C->b;
    // Solves s^2 + 2 al s + (p^2 - r^2) / f = 0. A line from (-2, 0) with direction (4, 0) against
    // a unit circle at the origin gives f = 16, al = -0.5, d = 0.0625 and root = 0.25, hence s =
    // 0.75 and 0.25.
    const double al = (px * dx + py * dy) / f;
    const double d = al * al - (px * px + py * py - C->radius * C->radius) / f;
    if (d < 0) return false;
    const double root = std::sqrt(d);
    const double s[2] = {root - al, -al - root};
    for (int k = 0; k < 2; ++k) {
        const double x = L->sx + s[k] * dx, y = L->sy + s[k] * dy;
        out[k] = {x, y, s[k], circle_param(C, x, y)};
    }
    return true;
}

bool circle_circle(const TGF_LCx* A, const TGF_LCx* B, Crossing out[2]) {
    double x[2], y[2];
    if (!TGF_Circle_Intersections(A->a, A->b, A->radius, B->a, B->b, B->radius, &x[0], &y[0],
                                  &x[1], &y[1])) {
        return false;
    }
    for (int k = 0; k < 2; ++k) {
        out[k] = {x[k], y[k], circle_param(A, x[k], y[k]), circle_param(B, x[k], y[k])};
    }
    return true;
}

void link_between(TGF_LCx* e, TGF_LCx* n, TGF_LCx* m) {
    m->previous = e;
    m->next = n;
    e->next = m;
    if (n != nullptr) n->previous = m;
}

// Tells whether a contour survives the offset. A growing one does, and so does one of unknown
// orientation; a shrinking one must be at least 2|x| wide and high, since opposite sides both move
// in. With x = 2 a counter-clockwise contour 3 wide is dropped, because 3 < 4.
bool moved(const TGF_Contour* c, double x) {
    const bool grows = (c->orientation != TGF_CW_ORIENTED || x >= 0) &&
                       (c->orientation != TGF_CCW_ORIENTED || x <= 0);
    if (grows) return true;
    const double w = static_cast<double>(c->bounds.xmax) - c->bounds.xmin;
    const double h = static_cast<double>(c->bounds.ymax) - c->bounds.ymin;
    return w >= 2 * std::fabs(x) && h >= 2 * std::fabs(x);
}

void preorder(TGF_Contour* first, std::vector<TGF_Contour*>& out) {
    tgf_detail::Walk_Tree(first, [&out](TGF_Contour* c) { out.push_back(c); });
}

// The common road of the three contour forms: the element tree (kind 5, default zone,
// oriented) moved, joined, cleaned, crossed with its siblings and traced into out.
TGF_Contour* offset_converted(TGF_Contour* tree, double x, VM_Zone zone) {
    tree = TGF_Contour_Tree_Offset_Elements(tree, x);
    TGF_Contour_Tree_Join_Elements(tree, x);
    tree = TGF_Contour_Tree_Clean(tree, 0);
    TGF_Cut_List_Free();
    TGF_Contour_Tree_Intersect_Siblings(tree);
    TGF_Cut_List_Pair();
    TGF_Contour* out = TGF_Cut_Trace_Nodes(nullptr, zone);
    TGF_Cut_List_Free();
    // Still reads the tree, so it has to run before the tree is freed.
    out = TGF_Contour_Tree_Add_Unsplit(out, tree, zone);
    TGF_Contour_Free_Tree(&tree, 0);
    out = TGF_Contour_Tree_Select(nullptr, out, TGF_CW_ORIENTED, zone);
    out = TGF_Contour_Tree_Select_Prune(nullptr, out, TGF_CW_ORIENTED, zone);
    TGF_Contour_Tree_Update_Closed_Flags(out);
    return out;
}

// Every contour of one level and below, cleaned; the results nested by containment.
TGF_Contour* clean_level(TGF_Contour* first, VM_Zone zone) {
    TGF_Contour* result = nullptr;
    // The input level is consumed: each contour is cut loose from its siblings and inner contours,
    // retraced alone and freed. Both links are saved first, because they are cleared and c is gone
    // by the end of the pass.
    for (TGF_Contour* c = first; c != nullptr;) {
        TGF_Contour* next = c->next;
        TGF_Contour* inner = c->first_inner;
        c->next = c->first_inner = nullptr;
        TGF_Cut_List_Free();
        TGF_Contour_Drop_Degenerate_Elements(c, 0);
        TGF_Contour* traced = nullptr;
        // Dropping degenerate elements can leave nothing to trace. The inner contours are still
        // cleaned below.
        if (c->elements != nullptr) {
            TGF_Contour_Mark_Split(c);
            TGF_Contour_Separate_Collinear(c);
            TGF_Contour_Intersect_Elements(c);
            TGF_Cut_List_Pair();
            traced = TGF_Cut_Trace_LCx(nullptr, zone);
        }
        TGF_Cut_List_Free();
        const int32_t op = c->orientation;
        traced = TGF_Contour_Tree_Select(nullptr, traced, op, zone);
        traced = TGF_Contour_Tree_Select(nullptr, traced, op, zone);
        traced = TGF_Contour_Tree_Select_Prune(nullptr, traced, op, zone);
        result = TGF_Contour_Tree_Insert(result, traced);
        result = TGF_Contour_Tree_Insert(result, clean_level(inner, zone));
        TGF_Contour_Free(&c, 0);
        c = next;
    }
    return result;
}

}  // namespace

// The tolerance scales with the first point, so swapping the arguments can change a borderline
// answer. At ax = 999 the x values may differ by just under 0.001.
bool TGF_Points_Equal_Relative(double ax, double ay, double bx, double by) {
    return std::fabs(ax - bx) < (std::fabs(ax) + 1) * 1e-6 &&
           std::fabs(ay - by) < (std::fabs(ay) + 1) * 1e-6;
}

void TGF_LCx_Offset_Line(TGF_LCx* e, double x) {
    // (a, b) is the whole vector from start to end, so (-b, a) / L is the unit normal on its left.
    // A line from (0, 0) to (4, 0) with x = 1 gets c = 0.25 and moves to y = 1. A zero-length line
    // has no normal and stays put.
    const double L = std::sqrt(e->a * e->a + e->b * e->b);
    if (!(L > 0)) return;
    const double c = x / L;
    e->sx += c * -e->b;
    e->sy += c * e->a;
    e->ex = e->sx + e->a;
    e->ey = e->sy + e->b;
    e->xmin = std::min(e->sx, e->ex);
    e->xmax = std::max(e->sx, e->ex);
    e->ymin = std::min(e->sy, e->ey);
    e->ymax = std::max(e->sy, e->ey);
}

void TGF_LCx_Offset_Circle(TGF_LCx* e, double x) {
    const double r = e->radius;
    if (r == 0) return;
    // A positive radius means counter-clockwise, with the centre on the left, so subtracting x
    // serves both directions: with x = 2, radius 5 becomes 3 and -5 becomes -7. Scaling the ends
    // about the centre keeps the swept angle.
    const double f = r - x;
    const double k = f / r;
    e->sx = e->a + k * (e->sx - e->a);
    e->sy = e->b + k * (e->sy - e->b);
    e->ex = e->a + k * (e->ex - e->a);
    e->ey = e->b + k * (e->ey - e->b);
    e->radius = f;
    // With r = 5 and x = 7 the radius becomes -2 and k = -0.4: the arc has passed through its
    // centre and its ends lie on the opposite side. TGF_LCx_Join reads this flag when it bridges a
    // gap.
    e->cusps = TGF_Sign_Double(f) != TGF_Sign_Double(r) ? 1 : 0;
    TGF_Box_Double box{};
    TGF_Arc_Ordered(&box, e->sx, e->sy, e->ex, e->ey, e->a, e->b, e->radius);
    e->xmin = box.xmin;
    e->xmax = box.xmax;
    e->ymin = box.ymin;
    e->ymax = box.ymax;
}

void TGF_LCx_Offset(TGF_LCx* e, double x) {
    if (e == nullptr) return;
    if (e->L_C == TGF_LINE) {
        TGF_LCx_Offset_Line(e, x);
    } else if (e->L_C == TGF_CIRCLE) {
        TGF_LCx_Offset_Circle(e, x);
    }
}

// Applies no size test, unlike the tree version, so a contour too narrow for the offset is still
// moved.
void TGF_Contour_Offset_Elements(TGF_Contour* c, double x) {
    for (TGF_LCx* e : ring_elements(c)) TGF_LCx_Offset(e, x);
    if (c != nullptr) TGF_Contour_Compute_Bounds(c);
}

TGF_Contour* TGF_Contour_Tree_Offset_Elements(TGF_Contour* first, double x) {
    std::vector<TGF_Contour*> all;
    preorder(first, all);
    std::vector<TGF_Contour*> gone;
    for (TGF_Contour* c : all) {
        // The test looks at the contour as it was before anything moved.
        if (moved(c, x)) {
            for (TGF_LCx* e : ring_elements(c)) TGF_LCx_Offset(e, x);
        } else {
            gone.push_back(c);
        }
    }
    for (TGF_Contour* c : all) TGF_Contour_Compute_Bounds(c);
    for (TGF_Contour* c : gone) first = TGF_Contour_Tree_Remove(first, c, 0);
    return first;
}

// Finds M, where e's end tangent meets n's start tangent. mx and my are written only if the
// tangents are not parallel, which exists reports; the result says whether M lies ahead of e and
// behind n. For e from (0, 0) to (1, 0) and n starting at (2, 1) with direction (0, 1), det = -1,
// v = w = 1 and M = (2, 0).
bool TGF_LCx_Tangents_Meet(const TGF_LCx* e, const TGF_LCx* n, double* mx, double* my,
                           bool* exists) {
    double tex, tey, tnx, tny;
    if (e->L_C == TGF_LINE) {
        tex = e->a;
        tey = e->b;
    } else {
        tex = e->radius * (e->b - e->ey);
        tey = e->radius * (e->ex - e->a);
    }
    if (n->L_C == TGF_LINE) {
        tnx = -n->a;
        tny = -n->b;
    } else {
        tnx = -n->radius * (n->b - n->sy);
        tny = -n->radius * (n->sx - n->a);
    }
    const double det = tny * tex - tey * tnx;
    *exists = false;
    if (!(std::fabs(det) > 1e-16)) return false;
    const double dx = n->sx - e->ex, dy = n->sy - e->ey;
    const double v = (dx * tny - dy * tnx) / det;
    const double w = (tey * dx - tex * dy) / det;
    *mx = e->ex + v * tex;
    *my = e->ey + v * tey;
    *exists = true;
    return v > -Eps && w > -Eps;
}

void TGF_LCx_Set_Junction(TGF_LCx* e, TGF_LCx* n, double x, double y) {
    e->ex = x;
    e->ey = y;
    n->sx = x;
    n->sy = y;
    TGF_LCx_Update(e);
    TGF_LCx_Update(n);
}

// Bridges the gap in e's colour. If creation fails, e and n stay linked as they were. The
// contour's count is not touched, so it has to be recounted afterwards.
TGF_LCx* TGF_LCx_Insert_Line(TGF_LCx* e, TGF_LCx* n) {
    TGF_LCx* m = TGF_LCx_Create(0);
    if (m == nullptr) return nullptr;
    m->L_C = TGF_LINE;
    m->colour = e->colour;
    m->sx = e->ex;
    m->sy = e->ey;
    m->ex = n->sx;
    m->ey = n->sy;
    TGF_LCx_Update(m);
    link_between(e, n, m);
    return m;
}

TGF_LCx* TGF_LCx_Insert_Arc(TGF_LCx* e, TGF_LCx* n, double x) {
    TGF_LCx* m = TGF_LCx_Create(0);
    if (m == nullptr) return nullptr;
    m->L_C = TGF_CIRCLE;
    m->colour = e->colour;
    // Ends that came from one corner lie at most 2|x| apart, so they fit on this circle: x = 2
    // gives 4 against a diameter of 4.4. The sign makes the arc clockwise for a positive x.
    m->radius = -1.1 * x;
    m->sx = e->ex;
    m->sy = e->ey;
    m->ex = n->sx;
    m->ey = n->sy;
    TGF_LCx_Update(m);
    link_between(e, n, m);
    return m;
}

// Makes e's end and n's start meet, directly or through at most two new elements. Ends that
// already agree are merged. Otherwise a crossing on both elements is preferred, then an extension
// to a crossing or to the tangent point M, with a bridge across the gap as the fallback.
void TGF_LCx_Join(TGF_LCx* e, TGF_LCx* n, double x) {
    if (e == nullptr || n == nullptr) return;
    if (TGF_Points_Equal_Relative(e->ex, e->ey, n->sx, n->sy)) {
        TGF_LCx_Set_Junction(e, n, (e->ex + n->sx) / 2, (e->ey + n->sy) / 2);
        return;
    }
    double mx = 0, my = 0;
    bool m_exists = false;
    const bool flagged = TGF_LCx_Tangents_Meet(e, n, &mx, &my, &m_exists);
    Crossing s[2];
    // Bridges with one line, then moves one of its ends to M. With set_at_e, e itself is extended
    // to M and the line runs on to n; otherwise the line follows e's end tangent to M and n is
    // extended back to it. Without M the plain bridge stays.
    auto line_to_m = [&](bool set_at_e) {
        TGF_LCx* m = TGF_LCx_Insert_Line(e, n);
        if (m == nullptr || !m_exists) return;
        if (set_at_e) {
            TGF_LCx_Set_Junction(e, m, mx, my);
        } else {
            TGF_LCx_Set_Junction(m, n, mx, my);
        }
    };
    // A crossing that lies beyond an arc's own sweep would carry the arc on along its
    // circle, away from the straight continuation of its end: where the tangents meet
    // ahead, the two elements are mitred there instead (a line is extended to the point,
    // an arc is continued by a line along its end tangent).
    auto beyond_arc = [](const TGF_LCx* c, double s) { return c->L_C == TGF_CIRCLE && !widened(s); };
    // The crossing's parameters on E and on N: line_circle gives the line's first, so the
    // circle-line case (N's line crossed with E's circle) has them the other way round.
    const bool n_first = e->L_C == TGF_CIRCLE && n->L_C == TGF_LINE;
    auto take = [&](const Crossing& c) {
        const double on_e = n_first ? c.s_circle : c.s_line, on_n = n_first ? c.s_line : c.s_circle;
        if (flagged && (beyond_arc(e, on_e) || beyond_arc(n, on_n))) {
            if (e->L_C == TGF_LINE) return line_to_m(true);
            if (n->L_C == TGF_LINE) return line_to_m(false);
            // Neither arc can be extended straight, so two lines are needed. The second has no
            // length at first, as the first already reaches n; moving their junction to M forms
            // the corner.
            TGF_LCx* m = TGF_LCx_Insert_Line(e, n);
            if (m == nullptr) return;
            TGF_LCx* m2 = TGF_LCx_Insert_Line(m, n);
            if (m2 != nullptr) TGF_LCx_Set_Junction(m, m2, mx, my);
            return;
        }
        TGF_LCx_Set_Junction(e, n, c.x, c.y);
    };
    if (e->L_C == TGF_LINE && n->L_C == TGF_CIRCLE) {
        const bool found = line_circle(e, n, s);
        if (found && inside(s[0].s_line) && inside(s[0].s_circle)) return take(s[0]);
        if (found && inside(s[1].s_line) && inside(s[1].s_circle)) return take(s[1]);
        if (!flagged) {
            TGF_LCx* m = TGF_LCx_Insert_Line(e, n);
            if (m != nullptr && n->cusps && m_exists) TGF_LCx_Set_Junction(e, m, mx, my);
            return;
        }
        if (!found) return line_to_m(true);
        const bool beyond1 = s[0].s_line > Upper, beyond2 = s[1].s_line > Upper;
        // Both crossings lie past the line's end, so the nearer is taken: parameters 1.5 and 1.2
        // choose 1.2.
        if (beyond1 && beyond2) return take(s[0].s_line <= s[1].s_line ? s[0] : s[1]);
        if (!beyond1 && beyond2) return take(s[1]);
        if (!beyond1 && !beyond2) return line_to_m(true);
        return take(s[0]);
    }
    if (e->L_C == TGF_CIRCLE && n->L_C == TGF_CIRCLE) {
        const bool found = circle_circle(e, n, s);
        if (found && inside(s[0].s_line) && inside(s[0].s_circle)) return take(s[0]);
        if (found && inside(s[1].s_line) && inside(s[1].s_circle)) return take(s[1]);
        // Here s_line is the parameter on e. Ending e at a crossing that is not past its start
        // would leave nothing of it, so an arc fills the gap.
        if (found && !(s[0].s_line > 0)) {
            TGF_LCx_Insert_Arc(e, n, x);
            return;
        }
        if (!flagged || !found) {
            TGF_LCx_Insert_Line(e, n);
            return;
        }
        // Neither crossing lies inside both arcs, so the distance from the middle of the gap
        // decides.
        const double cx = (e->ex + n->sx) / 2, cy = (e->ey + n->sy) / 2;
        const double d0 = std::hypot(s[0].x - cx, s[0].y - cy);
        const double d1 = std::hypot(s[1].x - cx, s[1].y - cy);
        return take(d0 < d1 ? s[0] : s[1]);
    }
    if (e->L_C == TGF_CIRCLE && n->L_C == TGF_LINE) {
        const bool found = line_circle(n, e, s);
        if (found && widened(s[0].s_line) && widened(s[0].s_circle)) return take(s[0]);
        if (found && widened(s[1].s_line) && widened(s[1].s_circle)) return take(s[1]);
        if (!flagged) {
            TGF_LCx* m = TGF_LCx_Insert_Line(e, n);
            if (m != nullptr && e->cusps && m_exists) TGF_LCx_Set_Junction(m, n, mx, my);
            return;
        }
        if (!found) return line_to_m(false);
        const bool ahead1 = s[0].s_line >= Eps, ahead2 = s[1].s_line >= Eps;
        if (ahead1 && ahead2) return line_to_m(false);
        if (ahead1) return take(s[1]);
        if (ahead2) return take(s[0]);
        // Neither crossing is ahead of n's start, so the larger parameter is the nearer: -0.2 wins
        // over -0.7 and n is extended back the least.
        return take(s[0].s_line >= s[1].s_line ? s[0] : s[1]);
    }
    double t = 0, u = 0;
    const bool crossing = TGF_Line_Line_Params(e, n, &t, &u);
    // Either both lines are extended to an outer corner, or they cross within their own lengths
    // and are trimmed. With e from (0, 0) to (4, 0) and n from (5, 1) along (0, 4), t = 1.25 and u
    // = -0.25 meet at (5, 0). A mixed case such as t = 1.25, u = 0.5 gets a bridge.
    if (crossing && ((t > Upper && u < Eps) || (widened(t) && widened(u)))) {
        TGF_LCx_Set_Junction(e, n, e->sx + t * e->a, e->sy + t * e->b);
        return;
    }
    TGF_LCx_Insert_Line(e, n);
}

void TGF_Contour_Join_Elements(TGF_Contour* c, double x) {
    if (c == nullptr || c->kind != TGF_KIND_LCX || c->elements == nullptr) return;
    TGF_LCx* head = ring_of(c);
    if (head->next == nullptr || head->next == head) return;
    TGF_LCx* e = head;
    while (true) {
        // Read before the join, which may insert elements after e; stepping on to n skips those,
        // so they are not joined again. The pair of last element and head closes the ring.
        TGF_LCx* n = e->next;
        if (n == nullptr) break;
        TGF_LCx_Join(e, n, x);
        if (n == head) break;
        e = n;
    }
    recount(c);
    TGF_Contour_Compute_Bounds(c);
}

void TGF_Contour_Tree_Join_Elements(TGF_Contour* first, double x) {
    tgf_detail::Walk_Tree(first, [x](TGF_Contour* c) { TGF_Contour_Join_Elements(c, x); });
}

// Frees the tree it is given, which must come from zone 0, and returns new contours in zone. Only
// the returned pointer may be used afterwards.
TGF_Contour* TGF_Contour_Tree_Clean(TGF_Contour* first, VM_Zone zone) {
    return clean_level(first, zone);
}

void TGF_Contour_Tree_Offset(const TGF_Contour* first, TGF_Contour** out, double x, VM_Zone zone) {
    if (out == nullptr) return;
    *out = nullptr;
    if (first == nullptr) return;
    TGF_Cut_List_Free();
    TGF_Contour* tree = TGF_Contour_Tree_To_Elements(first, 0);
    TGF_Contour_Tree_Set_Orientation(tree, TGF_CW_ORIENTED, TGF_CCW_ORIENTED);
    *out = offset_converted(tree, x, zone);
}

void TGF_Contour_Subtree_Offset(const TGF_Contour* contour, TGF_Contour** out, double x,
                                VM_Zone zone) {
    if (out == nullptr) return;
    *out = nullptr;
    if (contour == nullptr) return;
    TGF_Cut_List_Free();
    TGF_Contour* tree = TGF_Contour_Subtree_To_Elements(contour, 0);
    TGF_Contour_Tree_Set_Orientation(tree, TGF_CW_ORIENTED, TGF_CCW_ORIENTED);
    *out = offset_converted(tree, x, zone);
}

// A closed contour is made clockwise here whatever its role, so a positive x grows it even if it
// served as a hole.
void TGF_Contour_Offset(const TGF_Signet* holder, const TGF_Contour* contour, TGF_Contour** out,
                        double x) {
    if (out == nullptr) return;
    *out = nullptr;
    if (contour == nullptr) return;
    TGF_Cut_List_Free();
    TGF_Contour* c = TGF_Contour_To_Elements(contour, 0);
    if (c == nullptr) return;
    TGF_Contour_Set_Orientation(c, TGF_CW_ORIENTED);
    *out = offset_converted(c, x, tgf_detail::Zone_Of(holder));
}

void TGF_Signet_Offset(const TGF_Signet* group, TGF_Signet** out, double x) {
    if (out == nullptr) return;
    *out = nullptr;
    if (group == nullptr) return;
    TGF_Signet* result = nullptr;
    TGF_Signet_Create(&result, group->name);
    if (result == nullptr) return;
    // The contours go into the new group's own zone, where TGF_Signet_Release expects to find
    // them.
    TGF_Contour_Tree_Offset(group->root, &result->root, x, result->zone);
    TGF_Signet_Compute_Bounds(result, result->root);
    *out = result;
}
