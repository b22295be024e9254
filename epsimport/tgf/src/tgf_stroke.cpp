/*
 * Turns a path of line and circle elements into the outline of a pen stroke. Each element is
 * copied to both sides, and caps or plain connectors close the copies into a clockwise ring. Along
 * the path each new ring is spliced into the one before at their shared point, which yields one
 * ring for an open path and two for a closed one. The rings are then cut, traced anew, pruned and
 * converted to nodes. The cut list is shared state, so the cleaning step empties it before and
 * after use.
 */
#include "tgf_stroke.h"

#include <algorithm>
#include <cmath>

#include "tgf_booleans.h"
#include "tgf_bounds.h"
#include "tgf_circles.h"
#include "tgf_elements.h"
#include "tgf_offset.h"
#include "tgf_records.h"
#include "tgf_rings.h"
#include "tgf_tree_walk.h"

namespace {

constexpr double kJoinPi = 3.141592654;
constexpr double kRoundPi = 3.1415926535898;
constexpr double kRoundHalfPi = 1.5707963267949;

void line_bounds(TGF_LCx* e) {
    e->xmin = std::min(e->sx, e->ex);
    e->xmax = std::max(e->sx, e->ex);
    e->ymin = std::min(e->sy, e->ey);
    e->ymax = std::max(e->sy, e->ey);
}

// A line's direction and box from its end points.
void line_from_points(TGF_LCx* e) {
    e->L_C = TGF_LINE;
    e->a = e->ex - e->sx;
    e->b = e->ey - e->sy;
    e->Te = 1.0;
    line_bounds(e);
}

// A circle's sweep and box from its end points, keeping its centre and radius.
void arc_from_points(TGF_LCx* e) {
    e->Te = TGF_Sweep_Angle(e->sx - e->a, e->sy - e->b, e->ex - e->a, e->ey - e->b, e->radius);
    TGF_Box_Double box{};
    TGF_Arc_Ordered(&box, e->sx, e->sy, e->ex, e->ey, e->a, e->b, e->radius);
    e->xmin = box.xmin;
    e->xmax = box.xmax;
    e->ymin = box.ymin;
    e->ymax = box.ymax;
}

// Must follow a change of end points. In a line a and b hold the direction, in a circle the
// centre, so L_C has to be right before the call.
void refresh(TGF_LCx* e) {
    if (e->L_C == TGF_LINE) {
        line_from_points(e);
    } else {
        arc_from_points(e);
    }
}

TGF_LCx* new_line(double sx, double sy, double ex, double ey, VM_Zone zone) {
    TGF_LCx* e = TGF_LCx_Create(zone);
    if (e == nullptr) return nullptr;
    e->sx = sx;
    e->sy = sy;
    e->ex = ex;
    e->ey = ey;
    line_from_points(e);
    return e;
}

// The last element of an open chain (a ring gives the element before its start).
TGF_LCx* chain_last(TGF_LCx* e) {
    TGF_LCx* start = e;
    while (e->next != nullptr && e->next != start) e = e->next;
    return e;
}

TGF_LCx* chain_first(TGF_LCx* e) {
    TGF_LCx* start = e;
    while (e->previous != nullptr && e->previous != start) e = e->previous;
    return e;
}

void link(TGF_LCx* a, TGF_LCx* b) {
    if (a != nullptr) a->next = b;
    if (b != nullptr) b->previous = a;
}

bool same_point(double ax, double ay, double bx, double by) {
    return TGF_Points_Equal_Relative(ax, ay, bx, by);
}

void unit(double* x, double* y) {
    const double l = std::sqrt(*x * *x + *y * *y);
    if (l > 0) {
        *x /= l;
        *y /= l;
    }
}

// With unit tangents det is the sine of the angle between them, so nearly parallel lines give no
// meeting point. From (0, 0) along (1, 0) and (3, -2) along (0, 1): det = 1, v = 3, meeting at (3,
// 0).
bool meet(double ax, double ay, double tax, double tay, double bx, double by, double tbx,
          double tby, double* mx, double* my) {
    const double det = tax * tby - tay * tbx;
    if (std::fabs(det) <= 1e-6) return false;
    const double dx = bx - ax, dy = by - ay;
    const double v = (dx * tby - dy * tbx) / det;
    *mx = ax + v * tax;
    *my = ay + v * tay;
    return true;
}

}  // namespace

void TGF_Contour_Tree_Set_Colour(TGF_Contour* first, int32_t colour) {
    tgf_detail::Walk_Tree(first, [colour](TGF_Contour* c) { c->colour_index = colour; });
}

TGF_LCx* TGF_LCx_Offset_Copy_Line(const TGF_LCx* e, double x, VM_Zone zone) {
    TGF_LCx* c = TGF_LCx_Create(zone);
    if (c == nullptr) return nullptr;
    const double L = std::sqrt(e->a * e->a + e->b * e->b);
    const double k = L > 0 ? x / L : 0.0;
    c->L_C = TGF_LINE;
    // A positive x keeps the direction and shifts to the left; a negative one shifts to the right
    // and runs from end to start. For (0, 0) to (10, 0), x = 1 gives (0, 1) to (10, 1) and x = -1
    // gives (10, -1) to (0, -1).
    if (x > 0) {
        c->sx = e->sx + k * -e->b;
        c->sy = e->sy + k * e->a;
        c->a = e->a;
        c->b = e->b;
    } else {
        c->sx = e->ex + k * -e->b;
        c->sy = e->ey + k * e->a;
        c->a = -e->a;
        c->b = -e->b;
    }
    c->ex = c->sx + c->a;
    c->ey = c->sy + c->b;
    c->Te = 1.0;
    line_bounds(c);
    return c;
}

TGF_LCx* TGF_LCx_Offset_Copy_Circle(const TGF_LCx* e, double x, VM_Zone zone) {
    TGF_LCx* c = TGF_LCx_Create(zone);
    if (c == nullptr) return nullptr;
    const double r = e->radius;
    double f = r - x;
    // An offset past the centre would turn the circle inside out, so it collapses to the centre
    // with cusps set to 1. With r = 5, x = 2 gives f = 3 and h = 0.6, while x = 6 gives f = -1,
    // which becomes 0.
    if (TGF_Sign_Double(f) != TGF_Sign_Double(r)) f = 0;
    const double h = r != 0 ? f / r : 0.0;
    c->L_C = TGF_CIRCLE;
    c->cusps = h == 0 ? 1 : 0;
    c->a = e->a;
    c->b = e->b;
    const double psx = e->a + h * (e->sx - e->a), psy = e->b + h * (e->sy - e->b);
    const double pex = e->a + h * (e->ex - e->a), pey = e->b + h * (e->ey - e->b);
    if (x > 0) {
        c->sx = psx;
        c->sy = psy;
        c->ex = pex;
        c->ey = pey;
        c->radius = f;
    } else {
        c->sx = pex;
        c->sy = pey;
        c->ex = psx;
        c->ey = psy;
        c->radius = -f;
    }
    arc_from_points(c);
    return c;
}

TGF_LCx* TGF_LCx_Offset_Copy(const TGF_LCx* e, double x, VM_Zone zone) {
    if (e == nullptr) return nullptr;
    return e->L_C == TGF_CIRCLE ? TGF_LCx_Offset_Copy_Circle(e, x, zone)
                                : TGF_LCx_Offset_Copy_Line(e, x, zone);
}

TGF_LCx* TGF_LCx_Connect_Line(TGF_LCx* a, TGF_LCx* b, VM_Zone zone) {
    if (a == nullptr || b == nullptr) return nullptr;
    a = chain_last(a);
    b = chain_first(b);
    TGF_LCx* m = new_line(a->ex, a->ey, b->sx, b->sy, zone);
    if (m == nullptr) return nullptr;
    link(a, m);
    link(m, b);
    return m;
}

void TGF_LCx_Connect_Round(TGF_LCx* a, TGF_LCx* b, double cx, double cy, double w, double angle,
                           VM_Zone zone) {
    if (a == nullptr || b == nullptr) return;
    a = chain_last(a);
    b = chain_first(b);
    int n = 1;
    double rest = std::fabs(angle);
    // Angles up to half a turn are cut into pieces of at most a quarter turn: for a cap rest
    // starts at pi and falls to 0, so n = 2; an angle of 1.2 stays one piece.
    while (rest > kRoundHalfPi && n < 64) {
        rest -= kRoundPi;
        ++n;
    }
    const double step = -std::fabs(angle) / n;
    const double c = std::cos(step), s = std::sin(step);
    double vx = a->ex - cx, vy = a->ey - cy;
    TGF_LCx* last = a;
    for (int i = 0; i < n; ++i) {
        TGF_LCx* e = TGF_LCx_Create(zone);
        if (e == nullptr) break;
        e->L_C = TGF_CIRCLE;
        e->radius = -w;
        e->a = cx;
        e->b = cy;
        e->sx = cx + vx;
        e->sy = cy + vy;
        const double rx = vx * c - vy * s, ry = vy * c + vx * s;
        vx = rx;
        vy = ry;
        if (i + 1 == n) {
            e->ex = b->sx;  // the last piece ends exactly where the next element starts
            e->ey = b->sy;
        } else {
            e->ex = cx + vx;
            e->ey = cy + vy;
        }
        arc_from_points(e);
        link(last, e);
        last = e;
    }
    link(last, b);
}

// The sign of x picks the side: positive lengthens the end, otherwise the start. A line is
// stretched in place; a circle cannot be, so a tangent line of length |x| is linked on, and later
// connectors must look for the outermost element of the chain.
void TGF_LCx_Extend_Square(TGF_LCx* e, double x, VM_Zone zone) {
    if (e == nullptr) return;
    const double ax = std::fabs(x);
    if (e->L_C == TGF_LINE) {
        const double L = std::sqrt(e->a * e->a + e->b * e->b);
        if (!(L > 0)) return;
        // A line of length 10 with x = 2 gives k = 1.2, measured from the end that stays put.
        const double k = (L + ax) / L;
        if (x > 0) {
            e->ex = e->sx + k * e->a;
            e->ey = e->sy + k * e->b;
        } else {
            e->sx = e->ex - k * e->a;
            e->sy = e->ey - k * e->b;
        }
        line_from_points(e);
        return;
    }
    double tx = 0, ty = 0;
    if (x > 0) {
        TGF_LCx_Tangent_At(e, 1.0, &tx, &ty);
        unit(&tx, &ty);
        TGF_LCx* m = new_line(e->ex, e->ey, e->ex + ax * tx, e->ey + ax * ty, zone);
        if (m == nullptr) return;
        TGF_LCx* after = e->next;
        link(e, m);
        link(m, after);
    } else {
        TGF_LCx_Tangent_At(e, 0.0, &tx, &ty);
        unit(&tx, &ty);
        TGF_LCx* m = new_line(e->sx - ax * tx, e->sy - ax * ty, e->sx, e->sy, zone);
        if (m == nullptr) return;
        TGF_LCx* before = e->previous;
        link(before, m);
        link(m, e);
    }
}

// Builds the ring L, end side, R, start side; w must be positive so that L runs forward on the
// left and R back on the right. A side with a neighbour gets a plain connector across the path,
// which the join later removes or bends, so cap matters at free ends only. Returns the element
// just before L.
TGF_LCx* TGF_LCx_Stroke_Piece(const TGF_LCx* e, double w, int32_t cap, VM_Zone zone) {
    TGF_LCx* L = TGF_LCx_Offset_Copy(e, w, zone);
    TGF_LCx* R = TGF_LCx_Offset_Copy(e, -w, zone);
    if (L == nullptr || R == nullptr) {
        if (L != nullptr) VM_Free(sizeof(TGF_LCx), L, zone);
        if (R != nullptr) VM_Free(sizeof(TGF_LCx), R, zone);
        return nullptr;
    }
    L->colour = R->colour = 0;
    // End side.
    if (e->next != nullptr || cap == 0) {
        TGF_LCx_Connect_Line(L, R, zone);
    } else if (cap == 1) {
        TGF_LCx_Connect_Round(L, R, e->ex, e->ey, w, kRoundPi, zone);
    } else {
        // R runs backwards, so its start lies at the path's end; hence the opposite signs.
        TGF_LCx_Extend_Square(L, w, zone);
        TGF_LCx_Extend_Square(R, -w, zone);
        TGF_LCx_Connect_Line(L, R, zone);
    }
    // Start side.
    if (e->previous != nullptr || cap == 0) {
        TGF_LCx_Connect_Line(R, L, zone);
    } else if (cap == 1) {
        TGF_LCx_Connect_Round(R, L, e->sx, e->sy, w, kRoundPi, zone);
    } else {
        TGF_LCx_Extend_Square(L, -w, zone);
        TGF_LCx_Extend_Square(R, w, zone);
        TGF_LCx_Connect_Line(R, L, zone);
    }
    return L->previous;
}

// Moves the corner shared by p and its next element by 0.005 w along the bisector, into the angle
// between them. Both get the same coordinates, so the chain stays joined.
void TGF_LCx_Nudge_Reversal(double w, TGF_LCx* p) {
    if (p == nullptr || p->next == nullptr) return;
    TGF_LCx* n = p->next;
    double ux = 0, uy = 0, vx = 0, vy = 0;
    TGF_LCx_Tangent_At(n, 0.0, &ux, &uy);
    TGF_LCx_Tangent_At(p, 1.0, &vx, &vy);
    unit(&ux, &uy);
    vx = -vx;
    vy = -vy;
    unit(&vx, &vy);
    double sx = ux + vx, sy = uy + vy;
    const double l = std::sqrt(sx * sx + sy * sy);
    if (!(l > 0)) return;
    sx /= l;
    sy /= l;
    p->ex += 0.005 * w * sx;
    p->ey += 0.005 * w * sy;
    n->sx = p->ex;
    n->sy = p->ey;
    refresh(p);
    refresh(n);
}

void TGF_LCx_Connect_Miter(TGF_LCx* a, TGF_LCx* b, VM_Zone zone) {
    if (a == nullptr || b == nullptr) return;
    a = chain_last(a);
    b = chain_first(b);
    double tax = 0, tay = 0, tbx = 0, tby = 0, mx = 0, my = 0;
    TGF_LCx_Tangent_At(a, 1.0, &tax, &tay);
    TGF_LCx_Tangent_At(b, 0.0, &tbx, &tby);
    unit(&tax, &tay);
    unit(&tbx, &tby);
    if (!meet(a->ex, a->ey, tax, tay, b->sx, b->sy, tbx, tby, &mx, &my)) {
        TGF_LCx_Connect_Line(a, b, zone);
        return;
    }
    // A line can be moved to the corner itself; a circle must keep its end, so a tangent line
    // bridges to the corner.
    if (a->L_C == TGF_LINE) {
        a->ex = mx;
        a->ey = my;
        line_from_points(a);
    } else {
        TGF_LCx* m = new_line(a->ex, a->ey, mx, my, zone);
        if (m != nullptr) {
            link(a, m);
            a = m;
        }
    }
    if (b->L_C == TGF_LINE) {
        b->sx = mx;
        b->sy = my;
        line_from_points(b);
    } else {
        TGF_LCx* m = new_line(mx, my, b->sx, b->sy, zone);
        if (m != nullptr) {
            link(m, b);
            b = m;
        }
    }
    link(a, b);
}

// p is the connector at the end of the previous piece and s the one at the start of this piece;
// both lie across the path at e's start. Returns the element after this piece's left side, which
// serves as p in the next join.
TGF_LCx* TGF_LCx_Stroke_Join(TGF_LCx* p, TGF_LCx* s, const TGF_LCx* e, double w, int32_t join,
                             double miter_limit, VM_Zone zone) {
    if (s == nullptr) return p;
    // Taken now because s may be freed or relinked; its next is read on return, after the
    // splicing.
    TGF_LCx* left = s->next;
    auto result = [left]() { return left != nullptr ? left->next : nullptr; };
    if (p == nullptr) return result();
    // Where the path goes on smoothly the two connectors run in opposite directions and cancel,
    // and the left and right sides are linked straight through. The neighbours are read before the
    // frees.
    if (same_point(p->sx, p->sy, s->ex, s->ey) && same_point(p->ex, p->ey, s->sx, s->sy)) {
        TGF_LCx* p_before = p->previous;
        TGF_LCx* p_after = p->next;
        TGF_LCx* s_before = s->previous;
        TGF_LCx* s_after = s->next;
        VM_Free(sizeof(TGF_LCx), p, zone);
        VM_Free(sizeof(TGF_LCx), s, zone);
        link(p_before, s_after);
        link(s_before, p_after);
        return result();
    }
    double c = -kJoinPi;
    // Equal connectors mean that the path turns back on itself. The nudges pull the coinciding
    // sides apart, and c stays at half a turn, handled as a right turn.
    if (same_point(p->sx, p->sy, s->sx, s->sy) && same_point(p->ex, p->ey, s->ex, s->ey)) {
        TGF_LCx_Nudge_Reversal(w, p);
        TGF_LCx_Nudge_Reversal(w, s->previous);
    } else if (e->previous != nullptr) {
        double ex = 0, ey = 0, sx = 0, sy = 0;
        TGF_LCx_Tangent_At(e->previous, 1.0, &ex, &ey);
        TGF_LCx_Tangent_At(e, 0.0, &sx, &sy);
        const double cross = ex * sy - ey * sx, dot = ex * sx + ey * sy;
        // Positive c is a left turn: (1, 0) into (0, 1) gives cross 1, dot 0 and c = pi / 2.
        if (cross != 0 || dot != 0) c = std::atan2(cross, dot);
    }
    TGF_LCx* a = nullptr;
    TGF_LCx* b = nullptr;
    // The inner side is led through the path point by bending p and s to it. For a left turn the
    // outer gap is on the right, from this piece back to the previous one; for a right turn it is
    // on the left, running forward. a and b must be read before link replaces those pointers.
    if (c >= 0) {
        p->ex = e->sx;
        p->ey = e->sy;
        s->sx = e->sx;
        s->sy = e->sy;
        a = s->previous;
        b = p->next;
        link(p, s);
    } else {
        p->sx = e->sx;
        p->sy = e->sy;
        s->ex = e->sx;
        s->ey = e->sy;
        a = p->previous;
        b = s->next;
        link(s, p);
    }
    refresh(p);
    refresh(s);
    // Cut loose so that chain_last and chain_first stop at the gap instead of running on through
    // old links.
    if (a != nullptr) a->next = nullptr;
    if (b != nullptr) b->previous = nullptr;
    if (a == nullptr || b == nullptr) return result();
    switch (join) {
        case 1:
            TGF_LCx_Connect_Round(a, b, e->sx, e->sy, w, c, zone);
            break;
        case 2:
            TGF_LCx_Connect_Line(a, b, zone);
            break;
        case 0: {
            // Equals about cos(c / 2), so 1 / half is the miter ratio: a right angle gives 1.41. A
            // full reversal with c = -kJoinPi gives a value just below 0 and takes the straight
            // connector.
            const double half = std::sin(std::fabs(kJoinPi - c) / 2);
            if (half > 0 && 1 / half <= miter_limit) {
                TGF_LCx_Connect_Miter(a, b, zone);
            } else {
                TGF_LCx_Connect_Line(a, b, zone);
            }
            break;
        }
        default:
            break;  // the outer gap stays open
    }
    return result();
}

// Frees the tree it is given, so the caller may go on with the returned one only.
TGF_Contour* TGF_Contour_Tree_Clean_Stroke(TGF_Contour* first, VM_Zone zone) {
    if (first == nullptr) return nullptr;
    TGF_Cut_List_Free();
    TGF_Contour_Tree_Drop_Degenerate_Elements(first, zone);
    // Reaches the first contour, its first inner one and its next, which covers the one or two
    // rings that a stroke has.
    for (TGF_Contour* c : {first, first->first_inner, first->next}) {
        if (c == nullptr) continue;
        TGF_Contour_Separate_Collinear(c);
        if (c->elements != nullptr) TGF_Contour_Mark_Split(c);
    }
    TGF_Contour_Tree_Intersect_Elements(first);
    TGF_Contour_Tree_Intersect_Siblings(first);
    TGF_Cut_List_Pair();
    TGF_Contour* traced = TGF_Cut_Trace_LCx(nullptr, zone);
    TGF_Cut_List_Free();
    const int32_t op = first->orientation;
    TGF_Contour* result = TGF_Contour_Tree_Select_Prune(nullptr, traced, op, zone);
    TGF_Contour_Free_Tree(&first, zone);
    return result;
}

TGF_Contour* TGF_Contour_Build_Stroke(const TGF_Contour* contour, float w, int32_t cap,
                                      int32_t join, float miter_limit, VM_Zone zone) {
    if (contour == nullptr || contour->kind != TGF_KIND_LCX || contour->elements == nullptr) {
        return nullptr;
    }
    TGF_Contour* out = nullptr;
    TGF_Contour_Create(&out, TGF_KIND_LCX, zone);
    if (out == nullptr) return nullptr;
    out->colour_index = contour->colour_index;
    const auto* head = static_cast<const TGF_LCx*>(contour->elements);
    TGF_LCx* current = nullptr;
    TGF_LCx* first_start = nullptr;
    const TGF_LCx* e = head;
    bool closed_path = false;
    while (e != nullptr) {
        TGF_LCx* s = TGF_LCx_Stroke_Piece(e, w, cap, zone);
        if (s == nullptr) break;
        if (first_start == nullptr) first_start = s;
        current = TGF_LCx_Stroke_Join(current, s, e, w, join, miter_limit, zone);
        e = e->next;
        if (e == head) {
            closed_path = true;
            break;
        }
    }
    TGF_Contour* second = nullptr;
    // A closed path splits the outline in two: the left ring goes to out and the right one to
    // second. The right ring's entry must be taken before the last join, which may free
    // first_start.
    if (closed_path && first_start != nullptr) {
        TGF_Contour_Create(&second, TGF_KIND_LCX, zone);
        if (second != nullptr) {
            second->colour_index = contour->colour_index;
            second->orientation = TGF_CW_ORIENTED;
            second->closed = 1;
            second->elements = first_start->previous;
        }
        current = TGF_LCx_Stroke_Join(current, first_start, head, w, join, miter_limit, zone);
        out->next = second;
    }
    out->elements = current;
    out->closed = 1;
    out->orientation = TGF_CW_ORIENTED;
    for (TGF_Contour* c = out; c != nullptr; c = c->next) {
        int32_t n = 0;
        auto* f = static_cast<TGF_LCx*>(c->elements);
        // Bounded: a chain that a failed join left without its way back counts no further.
        for (TGF_LCx* x = f; x != nullptr && n < (1 << 26);) {
            ++n;
            x = x->next;
            if (x == f) break;
        }
        c->count = n;
    }
    TGF_Contour_Tree_Compute_Bounds(out);
    return TGF_Contour_Tree_Clean_Stroke(out, zone);
}

// The given contour stays unchanged; the element copy and the outline are temporary and freed
// here, and the caller owns the returned tree. Colour is set last over the whole result, whatever
// tracing and conversion left there.
TGF_Contour* TGF_Contour_Stroke_Outline(const TGF_Contour* contour, float w, int32_t cap,
                                        int32_t join, float miter_limit, VM_Zone zone) {
    if (contour == nullptr) return nullptr;
    TGF_Contour* c = TGF_Contour_To_Elements(contour, zone);
    if (c == nullptr) return nullptr;
    TGF_Contour* outline = TGF_Contour_Build_Stroke(c, w, cap, join, miter_limit, zone);
    TGF_Contour_Free(&c, zone);
    TGF_Contour* result = TGF_Contour_Tree_LCx_To_Nodes(outline, zone);
    TGF_Contour_Free_Tree(&outline, zone);
    TGF_Contour_Tree_Set_Colour(result, contour->colour_index);
    return result;
}
