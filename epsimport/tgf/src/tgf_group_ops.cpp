/*
 * Cleans up and transforms contours stored in six representations, chosen by the contour's kind.
 * Simplifying runs from group to tree to single contour: repeated, collinear or empty pieces go
 * first, and contours left with too little are queued on the shared TGF_State.Removal_List, which
 * is worked off once the tree walk has ended. Transforms take the same path with a row-major
 * matrix of nine floats, after which contour and group bounds are rebuilt from the moved geometry.
 * Scaling, moving, rotating, slanting and mirroring just build such a matrix. The font functions
 * at the end apply group operations across a table.
 */
#include "tgf_group_ops.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "tgf_biarcs.h"
#include "tgf_bounds.h"
#include "tgf_circles.h"
#include "tgf_copies.h"
#include "tgf_elements.h"
#include "tgf_records.h"
#include "tgf_state.h"
#include "tgf_tree_edits.h"
#include "tgf_tree_walk.h"

namespace {

// The tolerance grows with the size of q: with t = 0.001 a difference of 0.001 passes near q = 0
// and about 0.1 at q = 99. Since q alone sets the scale, swapping the arguments can change a
// borderline result.
bool near_d(double p, double q, double t) { return std::fabs(p - q) <= (std::fabs(q) + 1) * t; }

// Queues a contour at the head of the shared list instead of unlinking it, because callers are
// still following tree links. If the allocation fails, the contour is not queued and stays in the
// tree. Nodes come from zone 0 and must be freed there.
void list_for_removal(TGF_Contour* c) {
    auto* n = static_cast<TGF_Removal_Node*>(VM_Alloc(sizeof(TGF_Removal_Node), 0));
    if (n == nullptr) return;
    n->contour = c;
    n->next = TGF_State.Removal_List;
    TGF_State.Removal_List = n;
}

// Frees the list nodes alone; the contours they point to are not touched.
void free_removal_list() {
    TGF_Removal_Node* n = TGF_State.Removal_List;
    while (n != nullptr) {
        TGF_Removal_Node* next = n->next;
        VM_Free(sizeof(TGF_Removal_Node), n, 0);
        n = next;
    }
    TGF_State.Removal_List = nullptr;
}

// Removes every listed contour from the tree (inner contours re-inserted) and empties the list.
TGF_Contour* remove_listed(TGF_Contour* tree, VM_Zone zone) {
    // Each removal may return a different root, so the result is carried into the next call.
    for (TGF_Removal_Node* n = TGF_State.Removal_List; n != nullptr; n = n->next) {
        tree = TGF_Contour_Tree_Remove(tree, n->contour, zone);
    }
    free_removal_list();
    return tree;
}

// Decides the kind of a point that stands for two merged ones: corner wins over tangent, and
// tangent over curve, in either order. Equal kinds and pairs not listed here keep the first kind.
int32_t merged_kind(int32_t a, int32_t b) {
    auto pair = [a, b](int32_t x, int32_t y) { return (a == x && b == y) || (a == y && b == x); };
    if (pair(TGF_POINT_CURVE, TGF_POINT_CORNER)) return TGF_POINT_CORNER;
    if (pair(TGF_POINT_CURVE, TGF_POINT_TANGENT)) return TGF_POINT_TANGENT;
    if (pair(TGF_POINT_TANGENT, TGF_POINT_CORNER)) return TGF_POINT_CORNER;
    return a;
}

}  // namespace

// Tests each axis separately rather than the distance, with the second point setting the tolerance
// scale.
bool TGF_Points_Coincide(float x1, float y1, float x2, float y2, float t) {
    return near_d(x1, x2, t) && near_d(y1, y2, t);
}

// Compacts the array in place and returns true when at most one point is left, which tells the
// caller to drop the contour. The other simplifiers report in the same way.
bool TGF_Point_Array_Simplify(TGF_Contour* c, float t, VM_Zone zone) {
    auto* p = static_cast<TGF_Point_Triple*>(c->elements);
    if (p != nullptr && c->count >= 2) {
        int32_t kept = 1;
        for (int32_t i = 1; i < c->count; ++i) {
            TGF_Point_Triple& last = p[kept - 1];
            // Compares with the direct neighbour, not the last kept point, so a run of closely
            // spaced points collapses into its first. Writes never get ahead of i, so p[i - 1]
            // still has its original coordinates.
            if (TGF_Points_Coincide(p[i - 1].x, p[i - 1].y, p[i].x, p[i].y, t)) {
                last.kind = merged_kind(last.kind, p[i].kind);
            } else {
                p[kept++] = p[i];
            }
        }
        if (kept != c->count) {
            // The temporary group serves just to hand the zone to the resize function.
            TGF_Signet holder{};
            holder.zone = zone;
            TGF_Contour_Resize_Points(&holder, c, kept);
        }
    }
    return c->count <= 1;
}

// Walks with r as the last kept node and s as the candidate after it; the first node is never
// removed. A node goes when its two segments continue or double back on each other, or when it
// coincides with r.
bool TGF_Node_List_Simplify(TGF_Contour* c, float t, VM_Zone zone) {
    auto* first = static_cast<TGF_LC_Node*>(c->elements);
    if (first != nullptr) {
        TGF_LC_Node* r = first;
        while (r->next != nullptr) {
            TGF_LC_Node* s = r->next;
            // On a closed contour the last node repeats the first, so the segment following it is
            // the one that leads to first->next.
            TGF_LC_Node* succ = s->next != nullptr ? s->next : (c->closed ? first->next : nullptr);
            // 90 is a neutral angle that fails both tests below, leaving mixed or unmatched
            // segments to the coincidence test.
            double m = 90;
            bool arcs = false;
            if (succ != nullptr && s->type == 0 && succ->type == 0) {
                m = std::fabs(TGF_Node_Turn_Angle(first, s));
            } else if (succ != nullptr && s->type == 1 && succ->type == 1 &&
                       std::fabs(succ->radius + s->radius) < (std::fabs(s->radius) + 1) * 22.5 * t) {
                // Arcs of nearly opposite radius that meet smoothly form an S-bend, which must
                // survive. Small turns are therefore raised to 90, so that just a reversal can
                // match: 0.1 becomes 90, while 179.8 stays and passes the test for 180.
                double turn = std::fabs(TGF_Node_Turn_Angle(first, s));
                m = turn >= 90 ? turn : 90;
                arcs = true;
            }
            bool remove = false;
            if (m < 0.35 || std::fabs(m - 180) < 0.35) {
                remove = s != first->next || succ != nullptr;
                if (remove && arcs && std::fabs(m - 180) < 0.35) {
                    // The second arc runs back over the first. If it is the shorter one, the net
                    // path still follows the first arc, so the merged arc needs that arc's sign.
                    // With radii 5 and -5 and chords 10 and 4, succ gets radius 5; with chords 4
                    // and 10 it keeps -5.
                    double cs = std::hypot(s->x - r->x, s->y - r->y);
                    double cn = std::hypot(succ->x - s->x, succ->y - s->y);
                    if (cn < cs) succ->radius = -succ->radius;
                }
            } else {
                remove = TGF_Points_Coincide(r->x, r->y, s->x, s->y, t);
            }
            if (remove) {
                // r stays where it is, so the following node is judged against the same kept node.
                r->next = s->next;
                TGF_LC_Node* gone = s;
                VM_Free(sizeof(TGF_LC_Node), gone, zone);
                --c->count;
            } else {
                r = s;
            }
        }
        // The closing node may have been removed, so the node that is now last is snapped to the
        // start to keep the contour closed. If just the first node is left, there is nothing to
        // snap.
        if (c->closed && r != first) {
            r->x = first->x;
            r->y = first->y;
        }
    }
    // A closed list ends on its own start, so two nodes describe a single segment without area.
    return c->count < 2 || (c->closed && c->count == 2);
}

// Collects the points to keep in separate vectors, then copies them back. Candidates are compared
// with the last kept point, and the first point is always kept.
bool TGF_XY_Arrays_Simplify(TGF_Contour* c, float t, VM_Zone) {
    auto* a = static_cast<TGF_XY_Arrays*>(c->elements);
    if (a != nullptr && a->x != nullptr && a->y != nullptr && c->count >= 2) {
        const int32_t n = c->count;
        std::vector<float> x{a->x[0]}, y{a->y[0]};
        for (int32_t i = 1; i < n; ++i) {
            if (TGF_Points_Coincide(x.back(), y.back(), a->x[i], a->y[i], t)) continue;
            // The last point has no outgoing segment to measure, so it can be dropped for
            // coincidence but not for its angle.
            if (i + 1 < n) {
                double ux = a->x[i] - x.back(), uy = a->y[i] - y.back();
                double vx = a->x[i + 1] - a->x[i], vy = a->y[i + 1] - a->y[i];
                double turn = std::fabs(std::atan2(ux * vy - uy * vx, ux * vx + uy * vy));
                if (turn < 0.001 || std::fabs(turn - TGF_Pi) < 0.001) {
                    // When the path returns to the last kept point, both the tip and the return
                    // point are dropped. For (0,0), (5,0), (0,0), (5,5) the turn at (5,0) is pi,
                    // so (0,0) and (5,5) remain.
                    if (TGF_Points_Coincide(x.back(), y.back(), a->x[i + 1], a->y[i + 1], t)) ++i;
                    continue;
                }
            }
            x.push_back(a->x[i]);
            y.push_back(a->y[i]);
        }
        for (size_t i = 0; i < x.size(); ++i) {
            a->x[i] = x[i];
            a->y[i] = y[i];
        }
        // The arrays keep their blocks; the count says how many values are valid. The
        // blocks are freed with the count they were made for, so they are resized.
        TGF_Contour_Resize_XY_Arrays(c, static_cast<int32_t>(x.size()), 0);
    }
    return c->count <= 1;
}

// Removes segments whose parameter interval from PA to PE is empty or reversed. Walking by the
// address of the link lets the head be removed like any other segment. The tolerance is unnamed
// and unused here.
bool TGF_Poly_List_Drop_Empty(TGF_Contour* c, float, VM_Zone zone) {
    auto** link = reinterpret_cast<TGF_Poly_Segment**>(&c->elements);
    int32_t n = 0;
    while (*link != nullptr) {
        TGF_Poly_Segment* s = *link;
        if (s->PA >= s->PE) {
            *link = s->next;
            // The link already bypasses s, and the free function receives the address of the local
            // pointer, so the list itself is not disturbed.
            TGF_Poly_Segment_Free(&s, zone);
        } else {
            ++n;
            link = &s->next;
        }
    }
    return n == 0;
}

// Works like the polynomial version, with Ta and Te as the interval.
bool TGF_BSpline_List_Drop_Empty(TGF_Contour* c, float, VM_Zone zone) {
    auto** link = reinterpret_cast<TGF_BSpline_Segment**>(&c->elements);
    int32_t n = 0;
    while (*link != nullptr) {
        TGF_BSpline_Segment* s = *link;
        if (s->Ta >= s->Te) {
            *link = s->next;
            TGF_BSpline_Segment_Free(&s, zone);
        } else {
            ++n;
            link = &s->next;
        }
    }
    return n == 0;
}

void TGF_LCx_Recompute(TGF_LCx* e) { TGF_LCx_Update(e); }

// Removes e and lets its successor start where e started, so the outline stays connected. e is
// freed, so callers must fetch its successor beforehand.
void TGF_LCx_Ring_Remove_Element(TGF_Contour* c, TGF_LCx* e, VM_Zone zone) {
    if (c == nullptr || e == nullptr) return;
    TGF_LCx* next = e->next;
    TGF_LCx* prev = e->previous;
    // A sole element either links to itself or has no neighbours; removing it empties the contour.
    if (next == e || (next == nullptr && prev == nullptr)) {
        VM_Free(sizeof(TGF_LCx), e, zone);
        c->elements = nullptr;
        c->count = 0;
        return;
    }
    if (next != nullptr) {
        next->sx = e->sx;
        next->sy = e->sy;
        if (e->L_C == TGF_CIRCLE && next->L_C == TGF_CIRCLE && std::fabs(std::fabs(e->radius) - std::fabs(next->radius)) > 0 &&
            e->Te > next->Te) {
            next->radius = -next->radius;
        }
        // Runs after the start point and the radius sign are set, so that the update sees their
        // final values.
        TGF_LCx_Recompute(next);
        next->previous = prev;
    }
    // In a ring of two, prev and next are the same element, which ends up linked to itself: the
    // form the sole-element test recognises.
    if (prev != nullptr) prev->next = next;
    // Moves the head off the element about to be freed. In an open chain whose tail is removed
    // there is no next, so prev serves.
    if (c->elements == e) c->elements = next != nullptr ? next : prev;
    VM_Free(sizeof(TGF_LCx), e, zone);
    if (c->count > 0) --c->count;
}

namespace {

// Gives the travel direction at the end point, not normalised, since callers need just the angle.
// For a circle, a and b are the centre, and the tangent is the radius vector turned by 90 degrees,
// counterclockwise for a positive radius: centre (0,0), end (5,0) and radius 5 give (0,5). For a
// line, a and b are the direction itself.
void end_direction(const TGF_LCx* e, double* x, double* y) {
    if (e->L_C == TGF_CIRCLE) {
        double s = TGF_Sign_Double(e->radius);
        *x = s * (e->b - e->ey);
        *y = s * (e->ex - e->a);
    } else {
        *x = e->a;
        *y = e->b;
    }
}

// The same rule as for the end direction, taken at the start point.
void start_direction(const TGF_LCx* e, double* x, double* y) {
    if (e->L_C == TGF_CIRCLE) {
        double s = TGF_Sign_Double(e->radius);
        *x = s * (e->b - e->sy);
        *y = s * (e->sx - e->a);
    } else {
        *x = e->a;
        *y = e->b;
    }
}

}  // namespace

bool TGF_LCx_Ring_Simplify(TGF_Contour* c, double t, VM_Zone zone) {
    auto* e = static_cast<TGF_LCx*>(c->elements);
    // The head can change while elements are removed, so meeting it again is not a reliable stop.
    // The step budget ends the loop in any case.
    int32_t steps = std::max(c->count, 0) + 1;
    while (e != nullptr && c->elements != nullptr && steps-- > 0) {
        TGF_LCx* n = e->next;
        bool remove = false;
        if (near_d(e->sx, e->ex, t) && near_d(e->sy, e->ey, t)) {
            remove = true;
        } else if (n != nullptr && n != e) {
            double ux, uy, vx, vy;
            end_direction(e, &ux, &uy);
            start_direction(n, &vx, &vy);
            // y is the cross product and x the dot product of the two directions, so atan2 gives
            // the turn in radians. Both are zero when one direction has no length, in which case e
            // is removed.
            double y = ux * vy - uy * vx, x = ux * vx + uy * vy;
            if (y == 0 && x == 0) {
                remove = true;
            } else {
                double angle = std::fabs(std::atan2(y, x));
                if (e->L_C == TGF_LINE && n->L_C == TGF_LINE) {
                    remove = angle < 0.001 || std::fabs(angle - TGF_Pi) < 0.001;
                } else if (e->L_C == TGF_CIRCLE && n->L_C == TGF_CIRCLE) {
                    // Circles are merged just when the path doubles back on an arc of opposite
                    // radius; a smooth join between arcs is kept.
                    remove = std::fabs(angle - TGF_Pi) < 0.001 &&
                             std::fabs(n->radius + e->radius) < (std::fabs(e->radius) + 1) * t;
                }
            }
        }
        if (remove) {
            // The successor is read before e is freed. A self-linked element has none, so the loop
            // ends.
            TGF_LCx* after = (n == e) ? nullptr : n;
            TGF_LCx_Ring_Remove_Element(c, e, zone);
            e = after;
        } else {
            e = n == c->elements ? nullptr : n;
        }
    }
    TGF_Contour_Compute_Bounds(c);
    return c->count <= 0 || c->elements == nullptr || (c->closed && c->count == 1);
}

// Sends the contour to the simplifier for its kind. A contour found too small is just queued, so
// whoever calls this must work off the list afterwards; unknown kinds are left alone.
void TGF_Contour_Simplify(TGF_Contour* c, float t, VM_Zone zone) {
    if (c == nullptr) return;
    bool little = false;
    switch (c->kind) {
        case TGF_KIND_POINTS: little = TGF_Point_Array_Simplify(c, t, zone); break;
        case TGF_KIND_NODES: little = TGF_Node_List_Simplify(c, t, zone); break;
        case TGF_KIND_XY: little = TGF_XY_Arrays_Simplify(c, t, zone); break;
        case TGF_KIND_POLY: little = TGF_Poly_List_Drop_Empty(c, t, zone); break;
        case TGF_KIND_BSPLINE: little = TGF_BSpline_List_Drop_Empty(c, t, zone); break;
        case TGF_KIND_LCX: little = TGF_LCx_Ring_Simplify(c, t, zone); break;
        default: break;
    }
    if (little) list_for_removal(c);
}

void TGF_Contour_Tree_Simplify(TGF_Contour** first, float t, VM_Zone zone) {
    if (first == nullptr) return;
    // Entries still queued from earlier calls must not cause removals in this tree.
    free_removal_list();
    // Contours are queued during the walk and removed after it, so the walk never steps through a
    // freed contour. What remains is then inserted into an empty tree.
    tgf_detail::Walk_Tree(*first, [t, zone](TGF_Contour* c) { TGF_Contour_Simplify(c, t, zone); });
    *first = remove_listed(*first, zone);
    *first = TGF_Contour_Tree_Insert(nullptr, *first);
}

void TGF_Signet_Simplify(TGF_Signet* group, float t) {
    if (group == nullptr) return;
    TGF_Contour_Tree_Simplify(&group->root, t, group->zone);
    TGF_Signet_Update_Bounds(group);
    TGF_Signet_Renest(group);
}

// Queues the root contour and its siblings, not their inner contours. As those are re-inserted on
// removal, they outlive the level that enclosed them.
void TGF_Signet_Remove_Outer_Level(TGF_Signet* group) {
    if (group == nullptr) return;
    free_removal_list();
    for (TGF_Contour* c = group->root; c != nullptr; c = c->next) list_for_removal(c);
    group->root = remove_listed(group->root, group->zone);
    TGF_Signet_Update_Bounds(group);
    TGF_Signet_Renest(group);
}

// Transforms.

namespace {

// Applies the upper two matrix rows. Both results are computed before either is stored, because
// each needs the old x and y: with x' = y and y' = -x, (2,3) becomes (3,-2), while storing x early
// would give -3 for y.
void apply(const float* m, float& x, float& y) {
    float nx = m[0] * x + m[1] * y + m[2];
    float ny = m[3] * x + m[4] * y + m[5];
    x = nx;
    y = ny;
}

// n is the highest index, not the length, so the block holds n + 1 floats. The old block is not
// freed, and values beyond the copied ones are uninitialised. Passing nullptr makes this a plain
// allocation.
float* resized(float* old, int32_t old_n, int32_t n, VM_Zone zone) {
    auto* a = static_cast<float*>(VM_Alloc(VM_Array_Bytes(static_cast<int64_t>(n) + 1, sizeof(float)), zone));
    if (a != nullptr && old != nullptr) std::copy(old, old + old_n + 1, a);
    return a;
}

}  // namespace

void TGF_Point_Array_Transform(TGF_Contour* c, const float* m) {
    auto* p = static_cast<TGF_Point_Triple*>(c->elements);
    if (p == nullptr) return;
    for (int32_t i = 0; i < c->count; ++i) apply(m, p[i].x, p[i].y);
}

void TGF_Node_List_Transform(TGF_Contour* c, const float* m) {
    // A negative determinant means the matrix mirrors, which swaps the side an arc bulges to, so
    // the radius changes sign. For m[0] = -1 and m[4] = 1 the determinant is -1, and radius 5
    // becomes -5.
    const bool mirrors = m[0] * m[4] - m[1] * m[3] < 0;
    for (auto* n = static_cast<TGF_LC_Node*>(c->elements); n != nullptr; n = n->next) {
        apply(m, n->x, n->y);
        if (n->type == 1) {
            float r = n->radius;
            float mag = std::fabs(m[0] * r + m[1] * r);
            float signed_r = r < 0 ? -mag : mag;
            n->radius = mirrors ? -signed_r : signed_r;
        }
    }
}

void TGF_XY_Arrays_Transform(TGF_Contour* c, const float* m) {
    auto* a = static_cast<TGF_XY_Arrays*>(c->elements);
    if (a == nullptr || a->x == nullptr || a->y == nullptr) return;
    for (int32_t i = 0; i < c->count; ++i) apply(m, a->x[i], a->y[i]);
}

// Treats each coefficient triple of X, Y and W as a homogeneous vector, so the translation is
// multiplied by W instead of being added to every coefficient. This is the one transform here that
// reads the bottom matrix row, so m must have nine entries.
void TGF_Poly_List_Transform(TGF_Contour* c, const float* m, VM_Zone zone) {
    for (auto* s = static_cast<TGF_Poly_Segment*>(c->elements); s != nullptr; s = s->next) {
        // The three polynomials can differ in degree, but each result mixes all of them and needs
        // the highest one. With nx = 3, ny = 1 and nw = 0, d is 3 and the missing coefficients
        // count as 0.
        int32_t d = std::max({s->nx, s->ny, s->nw});
        if (d < 0) continue;
        auto coef = [](const float* a, int32_t n, int32_t i) { return (a != nullptr && i <= n) ? a[i] : 0.0f; };
        float* X = resized(nullptr, -1, d, zone);
        float* Y = resized(nullptr, -1, d, zone);
        float* W = resized(nullptr, -1, d, zone);
        // If one allocation fails, the segment keeps its old coefficients and the loop goes on
        // with the next.
        if (X == nullptr || Y == nullptr || W == nullptr) {
            for (float* a : {X, Y, W}) VM_Free(VM_Array_Bytes(static_cast<int64_t>(d) + 1, sizeof(float)), a, zone);
            continue;
        }
        for (int32_t i = 0; i <= d; ++i) {
            float x = coef(s->X, s->nx, i), y = coef(s->Y, s->ny, i), w = coef(s->W, s->nw, i);
            X[i] = m[0] * x + m[1] * y + m[2] * w;
            Y[i] = m[3] * x + m[4] * y + m[5] * w;
            W[i] = m[6] * x + m[7] * y + m[8] * w;
        }
        auto drop = [zone](float*& a, int32_t n) {
            if (n >= 0) VM_Free(VM_Array_Bytes(static_cast<int64_t>(n) + 1, sizeof(float)), a, zone);
            a = nullptr;
        };
        // The old blocks are freed with the size given by their old degrees, so this must come
        // before nx, ny and nw are overwritten.
        drop(s->X, s->nx);
        drop(s->Y, s->ny);
        drop(s->W, s->nw);
        s->X = X;
        s->Y = Y;
        s->W = W;
        s->nx = s->ny = s->nw = d;
    }
}

// Moving the control points is enough: an affine map of them maps the whole curve, and knots and
// parameter range stay valid.
void TGF_BSpline_Segment_Transform(void* segment, const float* m) {
    auto* s = static_cast<TGF_BSpline_Segment*>(segment);
    if (s == nullptr || s->order <= 0 || s->n < 2 || s->x == nullptr || s->y == nullptr) return;
    for (int32_t i = 0; i < s->n; ++i) apply(m, s->x[i], s->y[i]);
}

void TGF_BSpline_List_Transform(TGF_Contour* c, const float* m) {
    for (auto* s = static_cast<TGF_BSpline_Segment*>(c->elements); s != nullptr; s = s->next) {
        TGF_BSpline_Segment_Transform(s, m);
    }
}

void TGF_Contour_Transform(const TGF_Signet* group, TGF_Contour* c, const float* m) {
    if (c == nullptr || m == nullptr) return;
    VM_Zone zone = tgf_detail::Zone_Of(group);
    switch (c->kind) {
        case TGF_KIND_POINTS:
            TGF_Point_Array_Transform(c, m);
            // An existing node list was derived from the old points. It is rebuilt from the points
            // just moved rather than transformed itself; a contour without one does not gain one.
            if (c->node_list != nullptr) {
                TGF_Free_Node_List(&c->node_list, zone);
                int32_t n = 0;
                c->node_list = TGF_Point_Array_To_Nodes_All(group, static_cast<TGF_Point_Triple*>(c->elements),
                                                           c->count, &n);
            }
            break;
        case TGF_KIND_NODES: TGF_Node_List_Transform(c, m); break;
        case TGF_KIND_XY: TGF_XY_Arrays_Transform(c, m); break;
        case TGF_KIND_POLY: TGF_Poly_List_Transform(c, m, zone); break;
        case TGF_KIND_BSPLINE: TGF_BSpline_List_Transform(c, m); break;
        default: return;  // element rings stay as they are
    }
    TGF_Contour_Compute_Bounds(c);
}

void TGF_Contour_Tree_Transform(const TGF_Signet* group, TGF_Contour* first, const float* m) {
    tgf_detail::Walk_Tree(first, [group, m](TGF_Contour* c) { TGF_Contour_Transform(group, c, m); });
}

// Transforms c and everything inside it, but not the siblings of c.
void TGF_Contour_Subtree_Transform(const TGF_Signet* group, TGF_Contour* c, const float* m) {
    if (c == nullptr) return;
    TGF_Contour_Transform(group, c, m);
    TGF_Contour_Tree_Transform(group, c->first_inner, m);
}

// The order matters: contours move first, the bounds are then taken from them, and LMin and RMax
// combine the new bounds with the new LSB and RSB.
void TGF_Signet_Transform(TGF_Signet* g, const float* m) {
    if (g == nullptr || m == nullptr) return;
    TGF_Contour_Tree_Transform(g, g->root, m);
    TGF_Signet_Compute_Bounds(g, g->root);
    // The values 1e35 and -1e35 pass through unchanged. Others are mapped as an x coordinate at y
    // = 0: with m[0] = 2 and m[2] = 10, 5 becomes 20.
    if (g->LSB != 1e35f && g->LSB != -1e35f) g->LSB = m[0] * g->LSB + m[2];
    if (g->RSB != 1e35f && g->RSB != -1e35f) g->RSB = m[0] * g->RSB + m[2];
    g->LMin = std::min(g->EE.xmin, g->LSB);
    g->RMax = std::max(g->EE.xmax, g->RSB);
    TGF_Box& bb = g->BB;
    // A box without area is left as it is; mapping its corners could turn a reversed box into a
    // valid one.
    if (bb.xmax > bb.xmin && bb.ymax > bb.ymin) {
        // All four corners are needed, because rotation or slant can make any of them an extreme.
        // For the box (0,0) to (2,1) and x' = y, y' = -x, the result runs from (0,-2) to (1,0).
        float xs[4] = {bb.xmin, bb.xmax, bb.xmax, bb.xmin}, ys[4] = {bb.ymin, bb.ymin, bb.ymax, bb.ymax};
        TGF_Box out;
        TGF_Bounds_Reset(&out);
        for (int i = 0; i < 4; ++i) {
            apply(m, xs[i], ys[i]);
            TGF_Bounds_Extend(&out, xs[i], ys[i]);
        }
        bb = out;
    }
}

namespace {

// Starts as the identity, so the builders below set just the entries they change. The bottom row
// 0, 0, 1 leaves W of polynomial segments unchanged.
struct Matrix {
    float m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
};

Matrix scale(float sx, float sy) {
    Matrix a;
    a.m[0] = sx;
    a.m[4] = sy;
    return a;
}
Matrix translate(float dx, float dy) {
    Matrix a;
    a.m[2] = dx;
    a.m[5] = dy;
    return a;
}
// The angle is in radians, and positive angles turn clockwise when y points up: a quarter turn
// takes (1,0) to (0,-1).
Matrix rotate(float angle) {
    Matrix a;
    a.m[0] = a.m[4] = static_cast<float>(std::cos(angle));
    a.m[1] = static_cast<float>(std::sin(angle));
    a.m[3] = -a.m[1];
    return a;
}
// Shifts x in proportion to y and leaves y alone. At an angle of pi / 4, (0,10) moves to about
// (10,10).
Matrix slant(float angle) {
    Matrix a;
    a.m[1] = static_cast<float>(std::tan(angle));
    return a;
}

}  // namespace

// The temporary matrix lives until the call returns, so the transform may use the pointer but must
// not keep it.
void TGF_Signet_Scale(TGF_Signet* g, float sx, float sy) { TGF_Signet_Transform(g, scale(sx, sy).m); }
// The contour variants change one contour and its own bounds; inner contours and the group's
// bounds are not updated.
void TGF_Contour_Scale(const TGF_Signet* g, TGF_Contour* c, float sx, float sy) {
    TGF_Contour_Transform(g, c, scale(sx, sy).m);
}
void TGF_Signet_Translate(TGF_Signet* g, float dx, float dy) { TGF_Signet_Transform(g, translate(dx, dy).m); }
void TGF_Contour_Translate(const TGF_Signet* g, TGF_Contour* c, float dx, float dy) {
    TGF_Contour_Transform(g, c, translate(dx, dy).m);
}
void TGF_Signet_Rotate(TGF_Signet* g, float angle) { TGF_Signet_Transform(g, rotate(angle).m); }
void TGF_Contour_Rotate(const TGF_Signet* g, TGF_Contour* c, float angle) { TGF_Contour_Transform(g, c, rotate(angle).m); }
void TGF_Signet_Slant(TGF_Signet* g, float angle) { TGF_Signet_Transform(g, slant(angle).m); }
void TGF_Contour_Slant(const TGF_Signet* g, TGF_Contour* c, float angle) { TGF_Contour_Transform(g, c, slant(angle).m); }

// Mirrors about the vertical centre line of EE, so the group keeps its place. With xmin = 10 and
// xmax = 30, m[2] is 40, which sends 10 to 30 and 30 to 10. EE must be current.
void TGF_Signet_Mirror_X(TGF_Signet* g) {
    if (g == nullptr) return;
    Matrix a;
    a.m[0] = -1;
    a.m[2] = 2 * static_cast<float>((static_cast<double>(g->EE.xmin) + g->EE.xmax) / 2);
    TGF_Signet_Transform(g, a.m);
}

// The same reflection in y, about the horizontal centre line of EE.
void TGF_Signet_Mirror_Y(TGF_Signet* g) {
    if (g == nullptr) return;
    Matrix a;
    a.m[4] = -1;
    a.m[5] = 2 * static_cast<float>((static_cast<double>(g->EE.ymin) + g->EE.ymax) / 2);
    TGF_Signet_Transform(g, a.m);
}

// Uses one axis for the whole list, so the groups also swap places: spans 0 to 10 and 20 to 30
// share the box 0 to 30, and the first moves to 20 to 30. The box is taken before any group moves,
// and a group must be listed once, since a second pass would mirror it back.
void TGF_Signet_List_Mirror_X(TGF_Colour_Group_Node* list) {
    TGF_Box box;
    TGF_Signet_List_Bounds(list, &box);
    Matrix a;
    a.m[0] = -1;
    a.m[2] = 2 * static_cast<float>((static_cast<double>(box.xmin) + box.xmax) / 2);
    for (TGF_Colour_Group_Node* n = list; n != nullptr; n = n->next) TGF_Signet_Transform(n->group, a.m);
}

void TGF_Signet_List_Mirror_Y(TGF_Colour_Group_Node* list) {
    TGF_Box box;
    TGF_Signet_List_Bounds(list, &box);
    Matrix a;
    a.m[4] = -1;
    a.m[5] = 2 * static_cast<float>((static_cast<double>(box.ymin) + box.ymax) / 2);
    for (TGF_Colour_Group_Node* n = list; n != nullptr; n = n->next) TGF_Signet_Transform(n->group, a.m);
}

void TGF_Font_Set_Flag(TGF_Font_Table* table, uint8_t value) {
    if (table == nullptr) return;
    for (TGF_Signet* g : table->groups) {
        if (g != nullptr) g->copy_on_ref = value;
    }
    for (TGF_Colour_Group_Node* n = table->extra; n != nullptr; n = n->next) {
        if (n->group != nullptr) n->group->copy_on_ref = value;
    }
}

// Covers the groups in the extra list, not those in table->groups.
void TGF_Font_Renest_All(TGF_Font_Table* table) {
    if (table == nullptr) return;
    for (TGF_Colour_Group_Node* n = table->extra; n != nullptr; n = n->next) TGF_Signet_Renest(n->group);
}

void TGF_Font_Set_Closed_Flags(TGF_Font_Table* table, uint8_t value) {
    if (table == nullptr) return;
    for (TGF_Colour_Group_Node* n = table->extra; n != nullptr; n = n->next) TGF_Signet_Set_Flag(n->group, value);
    for (TGF_Signet* g : table->groups) TGF_Signet_Set_Flag(g, value);
}

void TGF_Font_To_Node_Contours(TGF_Font_Table* table) {
    if (table == nullptr) return;
    for (TGF_Colour_Group_Node* n = table->extra; n != nullptr; n = n->next) {
        if (n->group == nullptr) continue;
        // The new group is built from the old one, so the old one may be released only afterwards.
        // Just the extra list is converted.
        TGF_Signet* converted = TGF_Signet_To_Node_Contours(n->group);
        TGF_Signet_Release(&n->group);
        n->group = converted;
    }
}
