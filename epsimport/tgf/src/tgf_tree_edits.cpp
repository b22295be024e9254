/*
 * Edits contour trees in place, where first_inner leads to nested contours and next to siblings:
 * it closes contours, moves open ones to a signet of their own, flattens a tree and removes or
 * detaches single contours. The closed flags must be up to date before an extraction, which reads
 * them and does not test the ends itself. Removals first search for the link that holds the
 * contour, then overwrite that slot. Those that take a bare first contour return the new first,
 * which the caller must store.
 */
#include "tgf_tree_edits.h"

#include <cmath>
#include <tuple>
#include <vector>

#include "tgf_bounds.h"
#include "tgf_copies.h"
#include "tgf_records.h"
#include "tgf_state.h"
#include "tgf_tree_walk.h"

void TGF_Set_Close_Tolerance(float value) { TGF_State.Closing_Tolerance = std::fabs(value); }

namespace {

// The limit grows with the last point's coordinate: at tolerance 0.01, a last x of 99 allows a gap
// in x of just under 1, a last x of 0 just under 0.01. Both axes must pass. The comparison is
// strict, so tolerance 0 joins nothing, not even equal ends.
bool meet_and_join(float& fx, float& fy, float& lx, float& ly) {
    const double tol = static_cast<float>(TGF_State.Closing_Tolerance);
    if (std::fabs(fx - lx) < (std::fabs(lx) + 1) * tol && std::fabs(fy - ly) < (std::fabs(ly) + 1) * tol) {
        float mx = (fx + lx) / 2, my = (fy + ly) / 2;
        fx = lx = mx;
        fy = ly = my;
        return true;
    }
    return false;
}

// A null parent means the root slot, whatever the side.
void set_link(TGF_Contour** root, TGF_Contour* parent, int32_t side, TGF_Contour* value) {
    if (parent == nullptr) {
        *root = value;
    } else if (side == 0) {
        parent->first_inner = value;
    } else {
        parent->next = value;
    }
}

}  // namespace

bool TGF_Node_List_Close(TGF_LC_Node* first) {
    if (first == nullptr) return false;
    TGF_LC_Node* last = first;
    while (last->next != nullptr) last = last->next;
    // A single node counts as closed untested, whereas a point array of one or two points never
    // does.
    if (last == first) return true;
    return meet_and_join(first->x, first->y, last->x, last->y);
}

bool TGF_Point_Array_Close(TGF_Point_Triple* points, int32_t count) {
    if (points == nullptr || count <= 2) return false;
    return meet_and_join(points[0].x, points[0].y, points[count - 1].x, points[count - 1].y);
}

bool TGF_Contour_Close(TGF_Contour* c) {
    if (c == nullptr) return false;
    if (c->kind == TGF_KIND_POINTS) return TGF_Point_Array_Close(static_cast<TGF_Point_Triple*>(c->elements), c->count);
    if (c->kind == TGF_KIND_NODES) return TGF_Node_List_Close(static_cast<TGF_LC_Node*>(c->elements));
    return false;
}

// Changes geometry too: ends that meet within the tolerance are both moved to their midpoint.
void TGF_Contour_Tree_Update_Closed_Flags(TGF_Contour* first) {
    tgf_detail::Walk_Tree(first, [](TGF_Contour* c) { c->closed = TGF_Contour_Close(c) ? 1 : 0; });
}

void TGF_Signet_Update_Closed_Flags(TGF_Signet* group) {
    if (group != nullptr) TGF_Contour_Tree_Update_Closed_Flags(group->root);
}

namespace {

// Takes the open contours out of one level (inner levels first); returns its new first.
TGF_Contour* extract_level(TGF_Contour* first, TGF_Signet* source, TGF_Signet** open) {
    std::vector<TGF_Contour*> level;
    for (TGF_Contour* c = first; c != nullptr; c = c->next) level.push_back(c);
    for (TGF_Contour* c : level) c->first_inner = extract_level(c->first_inner, source, open);
    TGF_Contour* rest = nullptr;
    // Going from the back, prepending to rest keeps the closed contours in order.
    for (size_t i = level.size(); i-- > 0;) {
        TGF_Contour* c = level[i];
        if (c->closed) {
            c->next = rest;
            rest = c;
            continue;
        }
        TGF_Color_Signet_Add(open, c);
        TGF_Contour* inner = c->first_inner;
        // Both links are cut so that the contour is freed alone, while its inner contours stay in
        // the tree.
        c->first_inner = c->next = nullptr;
        // The inner contours go to the end of rest, not to the open contour's place: with A and C
        // closed and B open around D, the level A, B, C becomes A, C, D.
        TGF_Contour** tail = &rest;
        while (*tail != nullptr) tail = &(*tail)->next;
        *tail = inner;
        TGF_Contour_Free(&c, source->zone);
    }
    return rest;
}

}  // namespace

// The signet is created for the first contour added, so *open stays null when a tree has no open
// contour.
void TGF_Color_Signet_Add(TGF_Signet** open, const TGF_Contour* contour) {
    if (open == nullptr || contour == nullptr) return;
    if (*open == nullptr) TGF_Signet_Create(open, LIB_String("Color"));
    if (*open == nullptr) return;
    TGF_Contour* copy = TGF_Contour_Copy(*open, contour);
    if (copy == nullptr) return;
    copy->next = copy->first_inner = nullptr;
    (*open)->root = TGF_Contour_Insert((*open)->root, copy);
}

void TGF_Contour_Tree_Extract_Open(TGF_Contour** slot, TGF_Signet* source, TGF_Signet** open) {
    if (slot == nullptr || source == nullptr || open == nullptr) return;
    *slot = extract_level(*slot, source, open);
}

TGF_Signet* TGF_Signet_Extract_Open_Contours(TGF_Signet* group) {
    if (group == nullptr) return nullptr;
    TGF_Signet* open = nullptr;
    TGF_Contour_Tree_Extract_Open(&group->root, group, &open);
    return open;
}

// The result is linked both ways: first_inner leads to the following contour, next back to the one
// before. A with inner B and sibling C gives A, B, C by first_inner, while C's next is B and B's
// next is A. Until TGF_Contour_Chain_Clear_Next cuts the back links, a walk that follows both
// links would not end.
void TGF_Contour_Tree_Flatten(TGF_Contour** first) {
    if (first == nullptr || *first == nullptr) return;
    // Visiting (next, inner, self) appends the reverse of the pre-order (self, inner, next).
    std::vector<TGF_Contour*> order;
    std::vector<TGF_Contour*> pending{*first};
    while (!pending.empty()) {
        TGF_Contour* c = pending.back();
        pending.pop_back();
        order.push_back(c);
        if (c->next != nullptr) pending.push_back(c->next);
        if (c->first_inner != nullptr) pending.push_back(c->first_inner);
    }
    TGF_Contour* end = nullptr;
    for (size_t i = order.size(); i-- > 0;) {
        TGF_Contour* x = order[i];
        if (end != nullptr) end->next = x;
        x->first_inner = end;
        x->next = nullptr;
        end = x;
    }
    *first = end;
}

void TGF_Contour_Chain_Clear_Next(TGF_Contour* first) {
    for (TGF_Contour* c = first; c != nullptr; c = c->first_inner) c->next = nullptr;
}

// Check the result, not the parent: a null parent comes with true for the first contour and with
// false for an absent one.
bool TGF_Contour_Tree_Find_Link(TGF_Contour* first, const TGF_Contour* contour, TGF_Contour** parent,
                                int32_t* side) {
    *parent = nullptr;
    *side = 0;
    if (contour == nullptr) return false;
    std::vector<std::tuple<TGF_Contour*, TGF_Contour*, int32_t>> pending;
    if (first != nullptr) pending.push_back({first, nullptr, 1});
    while (!pending.empty()) {
        auto [x, p, s] = pending.back();
        pending.pop_back();
        if (x == contour) {
            *parent = p;
            *side = s;
            return true;
        }
        if (x->next != nullptr) pending.push_back({x->next, x, 1});
        if (x->first_inner != nullptr) pending.push_back({x->first_inner, x, 0});
    }
    return false;
}

bool TGF_Signet_Find_Link(const TGF_Signet* group, const TGF_Contour* contour, TGF_Contour** parent,
                          int32_t* side) {
    if (group == nullptr) {
        *parent = nullptr;
        *side = 0;
        return false;
    }
    return TGF_Contour_Tree_Find_Link(group->root, contour, parent, side);
}

void TGF_Signet_Remove_Contour(TGF_Signet* group, TGF_Contour* contour) {
    TGF_Contour* parent = nullptr;
    int32_t side = 0;
    if (!TGF_Signet_Find_Link(group, contour, &parent, &side)) return;
    TGF_Contour* inner = contour->first_inner;
    TGF_Contour* next = contour->next;
    TGF_Contour_Free(&contour, group->zone);
    set_link(&group->root, parent, side, inner);
    if (next != nullptr) {
        if (group->root == nullptr) {
            group->root = next;
        } else {
            // The inner contours took the removed contour's slot, so its siblings are hung below
            // the deepest contour on the root's first_inner path. This nesting is provisional; the
            // two calls below work on it.
            TGF_Contour* deepest = group->root;
            while (deepest->first_inner != nullptr) deepest = deepest->first_inner;
            deepest->first_inner = next;
        }
    }
    TGF_Signet_Compute_Bounds(group, group->root);
    TGF_Signet_Renest(group);
}

void TGF_Signet_Remove_Contour_With_Inner(TGF_Signet* group, TGF_Contour* contour) {
    TGF_Contour* parent = nullptr;
    int32_t side = 0;
    if (!TGF_Signet_Find_Link(group, contour, &parent, &side)) return;
    // Searching first leaves a contour outside the group untouched. The slot itself is passed
    // because the removal reads first_inner again.
    TGF_Contour_Free_Tree(&contour->first_inner, group->zone);
    TGF_Signet_Remove_Contour(group, contour);
}

namespace {

// The next sibling closes the gap; inner contours that do not stay with c are inserted again from
// the top. Freeing with keep_inner set would lose them, so no caller asks for both.
TGF_Contour* unlink(TGF_Contour* first, TGF_Contour* c, bool free_it, bool keep_inner, VM_Zone zone,
                    bool* found) {
    TGF_Contour* parent = nullptr;
    int32_t side = 0;
    *found = TGF_Contour_Tree_Find_Link(first, c, &parent, &side);
    if (!*found) return first;
    TGF_Contour* inner = c->first_inner;
    TGF_Contour* next = c->next;
    set_link(&first, parent, side, next);
    if (free_it) {
        c->first_inner = c->next = nullptr;
        TGF_Contour_Free(&c, zone);
    } else {
        c->next = nullptr;
        c->first_inner = keep_inner ? inner : nullptr;
    }
    if (!keep_inner && inner != nullptr) first = TGF_Contour_Insert(first, inner);
    return first;
}

}  // namespace

TGF_Contour* TGF_Contour_Tree_Remove(TGF_Contour* first, TGF_Contour* contour, VM_Zone zone) {
    bool found = false;
    return unlink(first, contour, true, false, zone, &found);
}

TGF_Contour* TGF_Contour_Tree_Remove_With_Inner(TGF_Contour* first, TGF_Contour* contour, VM_Zone zone) {
    TGF_Contour* parent = nullptr;
    int32_t side = 0;
    if (!TGF_Contour_Tree_Find_Link(first, contour, &parent, &side)) return first;
    TGF_Contour_Free_Tree(&contour->first_inner, zone);
    return TGF_Contour_Tree_Remove(first, contour, zone);
}

// The contour survives with both links null. Zone 0 is a mere filler, as nothing is freed.
TGF_Contour* TGF_Contour_Tree_Detach(TGF_Contour* first, TGF_Contour* contour) {
    bool found = false;
    return unlink(first, contour, false, false, 0, &found);
}

TGF_Contour* TGF_Contour_Tree_Detach_With_Inner(TGF_Contour* first, TGF_Contour* contour) {
    bool found = false;
    return unlink(first, contour, false, true, 0, &found);
}
