/*
 * Copies contours, contour trees and whole groups, and joins open node contours into longer or
 * closed ones. Copying works per contour: a function for each element kind builds the new contour,
 * and the tree helpers apply it across the links. Group copies create the target first, so that
 * its contours are allocated with the target's zone. Joining gathers the open contours in a
 * temporary list, merges node lists whose ends meet, and only then unlinks the emptied contours,
 * closes near gaps and rebuilds nesting and bounds.
 */
#include "tgf_copies.h"

#include <cmath>
#include <vector>

#include "tgf_bounds.h"
#include "tgf_orientation.h"
#include "tgf_records.h"
#include "tgf_rings.h"
#include "tgf_tree_edits.h"
#include "tgf_tree_walk.h"

using tgf_detail::Zone_Of;

// Leaves the kind, count, elements and tree links alone; those belong to the function that builds
// the target contour.
void TGF_Contour_Copy_Header(const TGF_Contour* s, TGF_Contour* t) {
    if (s == nullptr || t == nullptr) return;
    t->closed = s->closed;
    t->bounds = s->bounds;
    t->colour_index = s->colour_index;
    t->paint_number = s->paint_number;
    t->reserved = s->reserved;
    t->orientation = s->orientation;
}

// Name, zone and root are not touched, so the target keeps its own identity and contours.
void TGF_Signet_Copy_Attributes(const TGF_Signet* s, TGF_Signet* t) {
    if (s == nullptr || t == nullptr) return;
    t->copy_on_ref = s->copy_on_ref;
    t->EE = s->EE;
    t->BB = s->BB;
    t->colour_key = s->colour_key;
    t->LSB = s->LSB;
    t->RSB = s->RSB;
    t->LMin = s->LMin;
    t->RMax = s->RMax;
    t->reserved[0] = s->reserved[0];
    t->reserved[1] = s->reserved[1];
}

void TGF_Node_List_Copy(const TGF_Signet* group, const TGF_LC_Node* source, TGF_LC_Node** out) {
    if (out == nullptr) return;
    *out = nullptr;
    // tail points at the link to fill next, so the first node needs no special case and the order
    // is kept.
    TGF_LC_Node** tail = out;
    VM_Zone zone = Zone_Of(group);
    for (const TGF_LC_Node* n = source; n != nullptr; n = n->next) {
        // A node of any other type becomes a type 0 node at the origin, which keeps the number of
        // nodes equal to the source.
        TGF_LC_Node* c = n->type == 0   ? TGF_LC_Node_Create(zone, 0, n->x, n->y, 0)
                         : n->type == 1 ? TGF_LC_Node_Create(zone, 1, n->x, n->y, n->radius)
                                        : TGF_LC_Node_Create(zone, 0, 0, 0, 0);
        // When a node cannot be created the copy ends here, and *out holds the nodes made so far.
        if (c == nullptr) return;
        *tail = c;
        tail = &c->next;
    }
}

TGF_Contour* TGF_Contour_Copy_Nodes(const TGF_Signet* group, const TGF_Contour* contour) {
    if (contour == nullptr) return nullptr;
    TGF_Contour* c = nullptr;
    TGF_Contour_Create(&c, TGF_KIND_NODES, Zone_Of(group));
    if (c == nullptr) return nullptr;
    TGF_Contour_Copy_Header(contour, c);
    // The count is taken over from the source, not recounted from the copied list.
    c->count = contour->count;
    TGF_LC_Node* list = nullptr;
    TGF_Node_List_Copy(group, static_cast<const TGF_LC_Node*>(contour->elements), &list);
    c->elements = list;
    return c;
}

void TGF_Contour_Tree_Copy_Nodes(const TGF_Signet* group, const TGF_Contour* first, TGF_Contour** out) {
    if (out == nullptr) return;
    *out = tgf_detail::Convert_Tree(first, [group](const TGF_Contour* c) -> TGF_Contour* {
        return c->kind == TGF_KIND_NODES ? TGF_Contour_Copy_Nodes(group, c) : nullptr;
    });
}

// The points form one block, so they are copied in a single move instead of element by element. A
// source without elements, or with a count below 1, yields a contour with just the header fields.
TGF_Contour* TGF_Contour_Copy_Points(const TGF_Signet* group, const TGF_Contour* contour) {
    if (contour == nullptr) return nullptr;
    TGF_Contour* c = nullptr;
    VM_Zone zone = Zone_Of(group);
    TGF_Contour_Create(&c, TGF_KIND_POINTS, zone);
    if (c == nullptr) return nullptr;
    TGF_Contour_Copy_Header(contour, c);
    if (contour->elements != nullptr && contour->count >= 1) {
        TGF_Signet holder{};
        holder.zone = zone;
        TGF_Contour_Alloc_Points(&holder, c, contour->count);
        if (c->elements != nullptr) {
            VM_Copy_Block(VM_Array_Bytes(contour->count, sizeof(TGF_Point_Triple)), contour->elements,
                          c->elements);
        }
    }
    return c;
}

TGF_Contour* TGF_Contour_Tree_Copy_Points(const TGF_Signet* group, const TGF_Contour* first) {
    return tgf_detail::Convert_Tree(first, [group](const TGF_Contour* c) -> TGF_Contour* {
        return c->kind == TGF_KIND_POINTS ? TGF_Contour_Copy_Points(group, c) : nullptr;
    });
}

TGF_Contour* TGF_Contour_Subtree_Copy_Points(const TGF_Signet* group, const TGF_Contour* contour) {
    return tgf_detail::Convert_Subtree(contour, [group](const TGF_Contour* c) -> TGF_Contour* {
        return c->kind == TGF_KIND_POINTS ? TGF_Contour_Copy_Points(group, c) : nullptr;
    });
}

TGF_Signet* TGF_Signet_Copy_Points(const TGF_Signet* group) {
    if (group == nullptr) return nullptr;
    TGF_Signet* out = nullptr;
    TGF_Signet_Create(&out, group->name);
    if (out == nullptr) return nullptr;
    TGF_Signet_Copy_Attributes(group, out);
    // Passing out instead of group gives the new contours the zone of the group that will hold
    // them.
    out->root = TGF_Contour_Tree_Copy_Points(out, group->root);
    return out;
}

// Carries over only the node contours of the source. *out is null after a failure or a null
// source, so callers can test it.
void TGF_Signet_Copy_Temporary(const TGF_Signet* group, TGF_Signet** out) {
    if (out == nullptr) return;
    *out = nullptr;
    if (group == nullptr) return;
    TGF_Signet_Create(out, LIB_String("Temporaer"));
    if (*out == nullptr) return;
    TGF_Signet_Copy_Attributes(group, *out);
    TGF_Contour_Tree_Copy_Nodes(*out, group->root, &(*out)->root);
}

// Removes one contour but keeps its inner contours and following siblings in the tree. The inner
// chain takes its place, and the siblings are hung below the innermost first_inner of the root.
// With A, B and C as siblings and no inner contours, removing B leaves C inside A, so the nesting
// has to be rebuilt afterwards.
void TGF_Signet_Unlink_Contour(TGF_Signet* group, TGF_Contour** slot) {
    if (group == nullptr || slot == nullptr || *slot == nullptr) return;
    TGF_Contour* c = *slot;
    TGF_Contour* parent = nullptr;
    int32_t side = 0;
    if (!TGF_Signet_Find_Link(group, c, &parent, &side)) return;
    // Both links must be read before the contour is freed.
    TGF_Contour* inner = c->first_inner;
    TGF_Contour* next = c->next;
    TGF_Contour_Free(slot, group->zone);
    if (parent == nullptr) {
        group->root = inner;
    } else if (side == 0) {
        parent->first_inner = inner;
    } else {
        parent->next = inner;
    }
    if (next == nullptr) return;
    // Nothing else is left in the tree, so the siblings become the top level themselves.
    if (group->root == nullptr) {
        group->root = next;
        return;
    }
    TGF_Contour* deepest = group->root;
    while (deepest->first_inner != nullptr) deepest = deepest->first_inner;
    deepest->first_inner = next;
}

// Appends to the list behind *tail, so head and tail must both be null for a new list. A contour
// whose entry cannot be allocated is left out.
void TGF_Contour_Tree_Collect_Open(TGF_Contour* first, TGF_Open_Entry** head, TGF_Open_Entry** tail) {
    if (head == nullptr || tail == nullptr) return;
    // A contour, then the subtrees of its following siblings, then its inner contours.
    std::vector<TGF_Contour*> pending;
    if (first != nullptr) pending.push_back(first);
    while (!pending.empty()) {
        TGF_Contour* c = pending.back();
        pending.pop_back();
        if (!c->closed) {
            auto* e = static_cast<TGF_Open_Entry*>(VM_Alloc(sizeof(TGF_Open_Entry), 0));
            if (e != nullptr) {
                e->contour = c;
                if (*tail != nullptr) {
                    (*tail)->next = e;
                } else {
                    *head = e;
                }
                *tail = e;
            }
        }
        // The stack hands back the last push first, so the inner contour goes in before the
        // sibling to be visited after it.
        if (c->first_inner != nullptr) pending.push_back(c->first_inner);
        if (c->next != nullptr) pending.push_back(c->next);
    }
}

// Looks only behind the given entry and skips those whose contour has already been absorbed.
TGF_Open_Entry* TGF_Open_List_Next(TGF_Open_Entry* entry) {
    if (entry == nullptr) return nullptr;
    for (TGF_Open_Entry* e = entry->next; e != nullptr; e = e->next) {
        if (!e->used) return e;
    }
    return nullptr;
}

void TGF_Node_Coordinates(const TGF_LC_Node* node, float* x, float* y) {
    if (node == nullptr) return;
    *x = node->x;
    *y = node->y;
}

// Outputs stay unwritten for a contour that is not a node list, and an empty list gives null nodes
// with the coordinates untouched. Callers therefore check kind and elements first.
void TGF_Contour_End_Nodes(const TGF_Contour* contour, TGF_LC_Node** first, TGF_LC_Node** last, float* fx,
                           float* fy, float* lx, float* ly) {
    if (contour == nullptr || contour->kind != TGF_KIND_NODES) return;
    auto* f = static_cast<TGF_LC_Node*>(contour->elements);
    TGF_LC_Node* l = f;
    while (l != nullptr && l->next != nullptr) l = l->next;
    *first = f;
    *last = l;
    TGF_Node_Coordinates(f, fx, fy);
    TGF_Node_Coordinates(l, lx, ly);
}

namespace {

// The absolute part keeps the tolerance above zero, so coinciding points still pass the strict
// comparison in meet when t is 0. For t = 0.01 the result is about 0.01000101.
float widen(float t) { return t + t * 1e-6f + 1e-6f; }

// Compares each axis separately, so the accepted area is a square, not a circle.
bool meet(float ax, float ay, float bx, float by, float tol) {
    return std::fabs(ax - bx) < tol && std::fabs(ay - by) < tol;
}

}  // namespace

// Each unused entry r absorbs later entries until its contour closes or no partner is left.
// Absorbed contours stay in the tree until the search is over, which keeps the pointers in the
// list valid.
void TGF_Signet_Join_Open_Contours(TGF_Signet* group, float t) {
    if (group == nullptr) return;
    const float tol = widen(t);
    TGF_Open_Entry* head = nullptr;
    TGF_Open_Entry* tail = nullptr;
    TGF_Contour_Tree_Collect_Open(group->root, &head, &tail);
    for (TGF_Open_Entry* r = head; r != nullptr; r = r->next) {
        if (r->used) continue;
        TGF_Open_Entry* s = TGF_Open_List_Next(r);
        while (!r->contour->closed && s != nullptr) {
            TGF_Contour* a = r->contour;
            TGF_Contour* b = s->contour;
            // The cases name the ends that meet: 0 is first to first, 1 last to first, 2 last to
            // last and 3 first to last. The first hit in that order wins.
            int match = -1;
            if (a->kind == TGF_KIND_NODES && b->kind == TGF_KIND_NODES && a->elements != nullptr &&
                b->elements != nullptr) {
                TGF_LC_Node *af, *al, *bf, *bl;
                float afx, afy, alx, aly, bfx, bfy, blx, bly;
                TGF_Contour_End_Nodes(a, &af, &al, &afx, &afy, &alx, &aly);
                TGF_Contour_End_Nodes(b, &bf, &bl, &bfx, &bfy, &blx, &bly);
                if (meet(afx, afy, bfx, bfy, tol)) {
                    match = 0;
                } else if (meet(alx, aly, bfx, bfy, tol)) {
                    match = 1;
                } else if (meet(alx, aly, blx, bly, tol)) {
                    match = 2;
                } else if (meet(afx, afy, blx, bly, tol)) {
                    match = 3;
                }
            }
            if (match < 0) {
                s = TGF_Open_List_Next(s);
                continue;
            }
            auto** la = reinterpret_cast<TGF_LC_Node**>(&a->elements);
            auto** lb = reinterpret_cast<TGF_LC_Node**>(&b->elements);
            // After these reversals the end of a always meets the start of b. Case 1 already fits;
            // case 3 turns both, so a remains the receiving contour.
            if (match == 0 || match == 3) TGF_Node_List_Reverse(la);
            if (match == 2 || match == 3) TGF_Node_List_Reverse(lb);
            TGF_LC_Node* last = *la;
            while (last->next != nullptr) last = last->next;
            TGF_LC_Node* bfirst = *lb;
            // The first node of b repeats the junction point, so it is left out of the joined
            // list. It stays behind as the only node of b, and counts of 4 and 3 add up to 6.
            last->next = bfirst->next;
            bfirst->next = nullptr;
            a->count += b->count - 1;
            b->count = 1;
            s->used = 1;
            TGF_LC_Node* newlast = last;
            while (newlast->next != nullptr) newlast = newlast->next;
            const TGF_LC_Node* f = *la;
            // Only practically identical ends close the contour here; gaps up to t are left to
            // TGF_Contour_Tree_Close_Near, which also aligns the end points.
            if (std::fabs(f->x - newlast->x) < (std::fabs(newlast->x) + 1) * 1e-6f &&
                std::fabs(f->y - newlast->y) < (std::fabs(newlast->y) + 1) * 1e-6f) {
                a->closed = 1;
            }
            // The search restarts right after r because a now has a new end, which may fit a
            // contour rejected earlier.
            s = TGF_Open_List_Next(r);
        }
    }
    bool removed = false;
    for (TGF_Open_Entry* e = head; e != nullptr;) {
        // The link is saved because the entry is freed before the loop moves on.
        TGF_Open_Entry* next = e->next;
        if (e->used) {
            TGF_Contour* c = e->contour;
            // Works on a local pointer, so the slot handed over is not a link inside the tree.
            TGF_Signet_Unlink_Contour(group, &c);
            removed = true;
        }
        VM_Free(sizeof(TGF_Open_Entry), e, 0);
        e = next;
    }
    TGF_Contour_Tree_Close_Near(group->root, t);
    if (removed) {
        // Unlinking may have hung siblings inside unrelated contours, so the nesting is rebuilt
        // before the bounds are updated.
        TGF_Signet_Renest(group);
        TGF_Signet_Update_Bounds(group);
    }
}

void TGF_Contour_Tree_Close_Near(TGF_Contour* first, float t) {
    const float tol = widen(t);
    tgf_detail::Walk_Tree(first, [tol](TGF_Contour* c) {
        if (c->kind != TGF_KIND_NODES || c->closed || c->elements == nullptr) return;
        TGF_LC_Node *f, *l;
        float fx, fy, lx, ly;
        TGF_Contour_End_Nodes(c, &f, &l, &fx, &fy, &lx, &ly);
        // A single node is both first and last and would otherwise count as a closed contour.
        if (f == l || !meet(fx, fy, lx, ly, tol)) return;
        c->closed = 1;
        f->x = l->x;
        f->y = l->y;
        // Both nodes now stand for the same point, so they must agree on the element type. If only
        // one is an arc, the other takes its radius: a type 0 start and an end of radius 5 both
        // become arcs of radius 5. Two arcs keep their own radii.
        if (f->type == 1 || l->type == 1) {
            if (f->type != 1) f->radius = l->radius;
            if (l->type != 1) l->radius = f->radius;
            f->type = l->type = 1;
        }
    });
}

// The flag written is closed, the same one that decides whether a contour is collected for
// joining.
void TGF_Contour_Set_Flag(TGF_Contour* contour, uint8_t value) {
    if (contour != nullptr) contour->closed = value;
}

void TGF_Contour_Tree_Set_Flag(TGF_Contour* first, uint8_t value) {
    tgf_detail::Walk_Tree(first, [value](TGF_Contour* c) { c->closed = value; });
}

void TGF_Signet_Set_Flag(TGF_Signet* group, uint8_t value) {
    if (group != nullptr) TGF_Contour_Tree_Set_Flag(group->root, value);
}

// Picks the copy function that matches how elements is laid out; an unknown kind gives null
// because its data cannot be interpreted.
TGF_Contour* TGF_Contour_Copy(const TGF_Signet* group, const TGF_Contour* contour) {
    if (contour == nullptr) return nullptr;
    switch (contour->kind) {
        case TGF_KIND_POINTS: return TGF_Contour_Copy_Points(group, contour);
        case TGF_KIND_NODES: return TGF_Contour_Copy_Nodes(group, contour);
        case TGF_KIND_LCX: return TGF_Contour_Copy_LCx(contour, Zone_Of(group));
        default: return nullptr;
    }
}

TGF_Contour* TGF_Contour_Tree_Copy(const TGF_Signet* group, const TGF_Contour* first) {
    return tgf_detail::Convert_Tree(first, [group](const TGF_Contour* c) { return TGF_Contour_Copy(group, c); });
}

TGF_Contour* TGF_Contour_Copy_With_Inner(const TGF_Signet* group, const TGF_Contour* contour) {
    return tgf_detail::Convert_Subtree(contour,
                                       [group](const TGF_Contour* c) { return TGF_Contour_Copy(group, c); });
}

TGF_Signet* TGF_Signet_Copy(const TGF_Signet* group) {
    if (group == nullptr) return nullptr;
    TGF_Signet* out = nullptr;
    TGF_Signet_Create(&out, group->name);
    if (out == nullptr) return nullptr;
    // BB and colour_key are not assigned here, unlike in TGF_Signet_Copy_Attributes.
    out->copy_on_ref = group->copy_on_ref;
    out->EE = group->EE;
    out->LSB = group->LSB;
    out->RSB = group->RSB;
    out->LMin = group->LMin;
    out->RMax = group->RMax;
    out->reserved[0] = group->reserved[0];
    out->reserved[1] = group->reserved[1];
    out->root = TGF_Contour_Tree_Copy(out, group->root);
    return out;
}

namespace {

// Widens the target's range to cover the source: LSB and LMin take the smaller value, RSB and RMax
// the larger. An LSB of 3 merged with -1 becomes -1.
void merge_sides(TGF_Signet* t, const TGF_Signet* s) {
    t->LSB = std::fmin(t->LSB, s->LSB);
    t->RSB = std::fmax(t->RSB, s->RSB);
    t->LMin = std::fmin(t->LMin, s->LMin);
    t->RMax = std::fmax(t->RMax, s->RMax);
}

// Creates a group only when *target is null, giving it the source's name but none of its other
// attributes. An existing target is extended in place.
bool prepare_target(TGF_Signet** target, const TGF_Signet* source) {
    if (target == nullptr || source == nullptr) return false;
    if (*target == nullptr) TGF_Signet_Create(target, source->name);
    return *target != nullptr;
}

}  // namespace

void TGF_Signet_Add_Copy(TGF_Signet** target, const TGF_Signet* source) {
    if (!prepare_target(target, source)) return;
    TGF_Signet* t = *target;
    TGF_Contour* copy = TGF_Contour_Tree_Copy(t, source->root);
    // The insertion may change the top contour, so the root is replaced by the returned one.
    t->root = TGF_Contour_Insert(t->root, copy);
    TGF_Signet_Compute_Bounds(t, t->root);
    merge_sides(t, source);
}

// Puts the copied tree behind the last top-level contour without sorting it into the existing
// nesting, in contrast to TGF_Signet_Add_Copy.
void TGF_Signet_Append_Copy(TGF_Signet** target, const TGF_Signet* source) {
    if (!prepare_target(target, source)) return;
    TGF_Signet* t = *target;
    TGF_Contour* copy = TGF_Contour_Tree_Copy(t, source->root);
    // Walking the links themselves lets an empty target work too: tail then still points at root.
    TGF_Contour** tail = &t->root;
    while (*tail != nullptr) tail = &(*tail)->next;
    *tail = copy;
    TGF_Signet_Compute_Bounds(t, t->root);
    merge_sides(t, source);
}
