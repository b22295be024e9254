/*
 * Finds which way a closed contour runs and reverses it where the other direction is wanted. The
 * turns at the corners and along the arcs are added up: a simple closed path gives one full turn,
 * and the sign of the sum tells the direction. Node lists and element rings feed the same sum
 * through the start and end tangents of their elements. The tree functions visit nested contours
 * with a stack of their own, so deep nesting does not use up the call stack.
 */
#include "tgf_orientation.h"

#include <cmath>
#include <utility>
#include <vector>

#include "tgf_circles.h"
#include "tgf_records.h"
#include "tgf_state.h"

namespace {

struct Vec {
    double x, y;
};

double cross(Vec a, Vec b) { return a.x * b.y - a.y * b.x; }
double dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y; }

void add_turn(double& sum, Vec a, Vec b) {
    double c = cross(a, b), d = dot(a, b);
    // Both values are zero when a vector has no length, so a repeated point adds no turn.
    if (c != 0 || d != 0) sum += std::atan2(c, d);
}

// The turn inside an arc, from its start tangent to its end tangent, in the arc's own
// direction: atan2 alone folds turns into (-pi, pi], which reverses a half circle (its
// tangents are exactly opposite, the sign of a zero decides) and any longer arc.
void add_arc_turn(double& sum, Vec a, Vec b, double sign) {
    double c = cross(a, b), d = dot(a, b);
    if (c == 0 && d == 0) return;
    double turn = std::atan2(c, d);
    if (c == 0 && d > 0) {
        turn = 0;
    } else if (sign > 0 && turn <= 0) {
        turn += 2 * M_PI;
    } else if (sign < 0 && turn >= 0) {
        turn -= 2 * M_PI;
    }
    sum += turn;
}

int32_t from_sum(double sum) {
    // Turns that cancel, as in a figure of eight, show no direction. A counter-clockwise square
    // adds four quarter turns to 2 pi.
    if (std::fabs(sum) < 1e-6) return TGF_UNKNOWN_ORIENTED;
    return sum < 0 ? TGF_CW_ORIENTED : TGF_CCW_ORIENTED;
}

// The added one keeps the tolerance from vanishing for coordinates near zero.
bool closes(double fx, double fy, double lx, double ly) {
    double tol = TGF_State.Closing_Tolerance;
    return std::fabs(fx - lx) < (std::fabs(lx) + 1) * tol && std::fabs(fy - ly) < (std::fabs(ly) + 1) * tol;
}

// The start and end tangents of the element ending at node n and starting at (px, py).
void step(const TGF_LC_Node* n, double px, double py, Vec* start, Vec* end) {
    // The chord is the tangent of a line, and also the stand-by for an arc whose centre cannot be
    // found.
    Vec chord{n->x - px, n->y - py};
    if (n->type == 1) {
        float cx = 0, cy = 0;
        if (TGF_Circle_Centre_Float(static_cast<float>(px), static_cast<float>(py), n->x, n->y, n->radius,
                                    &cx, &cy)) {
            double s = TGF_Sign_Float(n->radius);
            *start = {s * (cy - py), s * (px - cx)};
            *end = {s * (cy - n->y), s * (n->x - cx)};
            return;
        }
    }
    *start = *end = chord;
}

void lcx_tangents(const TGF_LCx* e, Vec* start, Vec* end) {
    if (e->L_C == TGF_CIRCLE) {
        double s = TGF_Sign_Double(e->radius);
        *start = {s * (e->b - e->sy), s * (e->sx - e->a)};
        *end = {s * (e->b - e->ey), s * (e->ex - e->a)};
    } else {
        *start = *end = {e->a, e->b};
    }
}

}  // namespace

// A node holds the end of its element, so the first node gives only the starting point. The last
// element is evaluated before the loop, because its end tangent is needed for the turn at the
// closing corner.
int32_t TGF_Node_List_Orientation(const TGF_LC_Node* first) {
    if (first == nullptr || first->next == nullptr) return TGF_UNKNOWN_ORIENTED;
    // The last node and the point of the line or arc node before it.
    const TGF_LC_Node* last = first;
    double bx = first->x, by = first->y;
    for (const TGF_LC_Node* n = first; n->next != nullptr; n = n->next) {
        if (n->type == 0 || n->type == 1) {
            bx = n->x;
            by = n->y;
        }
        last = n->next;
    }
    Vec start{}, end{};
    step(last, bx, by, &start, &end);
    const double lx = last->x, ly = last->y;
    if (!closes(first->x, first->y, lx, ly)) return TGF_UNKNOWN_ORIENTED;
    double sum = 0;
    Vec previous_end = end;
    double px = lx, py = ly;
    for (const TGF_LC_Node* n = first->next; n != nullptr; n = n->next) {
        step(n, px, py, &start, &end);
        if (n->type == 1) add_arc_turn(sum, start, end, TGF_Sign_Float(n->radius));
        add_turn(sum, previous_end, start);
        previous_end = end;
        px = n->x;
        py = n->y;
    }
    return from_sum(sum);
}

int32_t TGF_LCx_Ring_Orientation(const TGF_LCx* first) {
    if (first == nullptr) return TGF_UNKNOWN_ORIENTED;
    const TGF_LCx* last = first->previous;
    // Without a back link the last element is found by walking, up to null or back to first.
    if (last == nullptr) {
        last = first;
        while (last->next != nullptr && last->next != first) last = last->next;
    }
    if (!closes(first->sx, first->sy, last->ex, last->ey)) return TGF_UNKNOWN_ORIENTED;
    Vec start{}, end{};
    lcx_tangents(last, &start, &end);
    Vec previous_end = end;
    double sum = 0;
    const TGF_LCx* e = first;
    do {
        lcx_tangents(e, &start, &end);
        if (e->L_C == TGF_CIRCLE) add_arc_turn(sum, start, end, TGF_Sign_Double(e->radius));
        add_turn(sum, previous_end, start);
        previous_end = end;
        e = e->next;
    } while (e != nullptr && e != first);
    return from_sum(sum);
}

int32_t TGF_Contour_Orientation(const TGF_Contour* c) {
    if (c == nullptr || !c->closed) return TGF_UNKNOWN_ORIENTED;
    if (c->kind == TGF_KIND_NODES) return TGF_Node_List_Orientation(static_cast<const TGF_LC_Node*>(c->elements));
    if (c->kind == TGF_KIND_LCX) return TGF_LCx_Ring_Orientation(static_cast<const TGF_LCx*>(c->elements));
    return TGF_UNKNOWN_ORIENTED;
}

// A kind outside 0 to 5 leaves the field as it was; a kind in range that cannot be measured is set
// to unknown.
void TGF_Contour_Compute_Orientation(TGF_Contour* c) {
    if (c == nullptr || c->kind < 0 || c->kind > 5) return;
    c->orientation = TGF_Contour_Orientation(c);
}

void TGF_Contour_Tree_Compute_Orientation(TGF_Contour* first) {
    std::vector<TGF_Contour*> pending;
    if (first != nullptr) pending.push_back(first);
    while (!pending.empty()) {
        TGF_Contour* c = pending.back();
        pending.pop_back();
        TGF_Contour_Compute_Orientation(c);
        if (c->next != nullptr) pending.push_back(c->next);
        if (c->first_inner != nullptr) pending.push_back(c->first_inner);
    }
}

void TGF_Contour_Subtree_Compute_Orientation(TGF_Contour* c) {
    if (c == nullptr) return;
    TGF_Contour_Compute_Orientation(c);
    TGF_Contour_Tree_Compute_Orientation(c->first_inner);
}

void TGF_Signet_Compute_Orientation(TGF_Signet* group) {
    if (group != nullptr) TGF_Contour_Tree_Compute_Orientation(group->root);
}

// A nonzero stored orientation is used without measuring, so code that turns the geometry round
// must update the field first. Open contours and other kinds are left alone. Reversal changes
// which element comes first, hence the address of c->elements is passed.
void TGF_Contour_Set_Orientation(TGF_Contour* c, int32_t wanted) {
    if (c == nullptr || !c->closed || (c->kind != TGF_KIND_NODES && c->kind != TGF_KIND_LCX)) return;
    int32_t have = c->orientation != 0 ? c->orientation : TGF_Contour_Orientation(c);
    if (have != wanted) {
        if (c->kind == TGF_KIND_NODES) {
            TGF_Node_List_Reverse(reinterpret_cast<TGF_LC_Node**>(&c->elements));
        } else {
            TGF_LCx_Ring_Reverse(reinterpret_cast<TGF_LCx**>(&c->elements));
        }
    }
    c->orientation = wanted;
}

void TGF_Contour_Tree_Set_Orientation(TGF_Contour* first, int32_t a, int32_t b) {
    std::vector<std::pair<TGF_Contour*, bool>> pending;  // contour, on an odd level
    if (first != nullptr) pending.push_back({first, false});
    while (!pending.empty()) {
        auto [c, odd] = pending.back();
        pending.pop_back();
        TGF_Contour_Set_Orientation(c, odd ? b : a);
        if (c->next != nullptr) pending.push_back({c->next, odd});
        if (c->first_inner != nullptr) pending.push_back({c->first_inner, !odd});
    }
}

void TGF_Contour_Subtree_Set_Orientation(TGF_Contour* c, int32_t a, int32_t b) {
    if (c == nullptr) return;
    TGF_Contour_Set_Orientation(c, a);
    // The tree function starts on an even level, so a and b are swapped: c gets a, its inner
    // contours b, and theirs a again.
    TGF_Contour_Tree_Set_Orientation(c->first_inner, b, a);
}

void TGF_Signet_Set_Orientation(TGF_Signet* group, int32_t a, int32_t b) {
    if (group != nullptr) TGF_Contour_Tree_Set_Orientation(group->root, a, b);
}

// The type and radius describe the element that ends at a node, so reversing the links alone would
// attach them to the wrong stretch. With start A, a line to B and an arc of radius 5 to C, the
// result is start C, an arc of radius -5 to B and a line to A.
void TGF_Node_List_Reverse(TGF_LC_Node** list) {
    if (list == nullptr || *list == nullptr) return;
    std::vector<TGF_LC_Node*> nodes;
    for (TGF_LC_Node* n = *list; n != nullptr; n = n->next) nodes.push_back(n);
    const size_t count = nodes.size();
    // Node i takes the type (and negated radius, for arcs) of its old successor.
    std::vector<std::pair<int32_t, float>> took(count);
    for (size_t i = 0; i + 1 < count; ++i) {
        const TGF_LC_Node* succ = nodes[i + 1];
        took[i] = {succ->type, succ->type == 1 ? -succ->radius : succ->radius};
    }
    for (size_t i = 0; i + 1 < count; ++i) {
        nodes[i]->type = took[i].first;
        nodes[i]->radius = took[i].second;
    }
    TGF_LC_Node* new_first = nodes[count - 1];
    // No element ends at the first node, so it must not keep the arc it used to end.
    if (new_first->type == 1) {
        new_first->type = 0;
        new_first->radius = 0;
    }
    for (size_t i = count - 1; i > 0; --i) nodes[i]->next = nodes[i - 1];
    nodes[0]->next = nullptr;
    *list = new_first;
}

// Turns each element round and swaps its links. The old last element becomes the head: elements 1,
// 2, 3 become 3, 2, 1, and a closed path still begins at the same point.
void TGF_LCx_Ring_Reverse(TGF_LCx** ring) {
    if (ring == nullptr || *ring == nullptr) return;
    TGF_LCx* first = *ring;
    TGF_LCx* e = first;
    TGF_LCx* last = first;
    do {
        // Saved before the swap, after which e->next leads backwards.
        TGF_LCx* old_next = e->next;
        std::swap(e->sx, e->ex);
        std::swap(e->sy, e->ey);
        if (e->L_C == TGF_LINE) {
            e->a = -e->a;
            e->b = -e->b;
        } else if (e->L_C == TGF_CIRCLE) {
            e->radius = -e->radius;
        }
        std::swap(e->next, e->previous);
        last = e;
        e = old_next;
    } while (e != nullptr && e != first);
    *ring = last;
}
