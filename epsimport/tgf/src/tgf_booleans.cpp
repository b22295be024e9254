/*
 * Builds new contour trees from one or two existing ones by cutting outlines where they meet,
 * pairing the cuts and tracing closed results from them. Except in the plain merge, a selection
 * pass then keeps or drops each contour by its orientation and nesting depth. The cut list and the
 * work list are shared global state, so each operation empties them first and must finish before
 * another begins. The group operations hand back null through their out pointer when the first
 * group is null or the result cannot be created.
 */
#include "tgf_booleans.h"

#include <vector>

#include "tgf_bounds.h"
#include "tgf_elements.h"
#include "tgf_inside.h"
#include "tgf_orientation.h"
#include "tgf_records.h"
#include "tgf_rings.h"
#include "tgf_state.h"
#include "tgf_tree_edits.h"
#include "tgf_tree_walk.h"

// Indexed by orientation + 3 * op, where 1 means drop. Op 0 drops orientations 1 and 2, op 1 drops
// only 2, and op 2 drops only 1.
const uint8_t TGF_Selection_Table[9] = {0, 1, 1, 0, 0, 1, 0, 1, 0};

// Swaps ops 1 and 2 for each step inwards and leaves any other op alone. Under op 2 a top-level
// contour of orientation 1 reads entry 7 and is dropped, while the same orientation one level down
// reads entry 4 under op 1 and is kept.
int32_t TGF_Selection_Inner_Op(int32_t op) { return op == 1 ? 2 : op == 2 ? 1 : op; }

namespace {

bool dropped(const TGF_Contour* c, int32_t op) {
    int32_t o = c->orientation;
    // An orientation or op outside 0 to 2 would index past the table, so such contours are kept.
    if (o < 0 || o > 2 || op < 0 || op > 2) return false;
    return TGF_Selection_Table[o + 3 * op] != 0;
}

// Consumes the list at first: each contour is either moved into tree or freed, so callers must go
// on with the returned head.
TGF_Contour* select(TGF_Contour* tree, TGF_Contour* first, int32_t op, VM_Zone zone, bool prune) {
    // Only contours that are never tested against are freed here: the rings' vertex tables
    // serve the whole selection.
    TGF_Ring_Test_Scope ring_tests;
    TGF_Contour* c = first;
    while (c != nullptr) {
        TGF_Contour* next = c->next;
        TGF_Contour* inner = c->first_inner;
        // Insertion takes a whole sibling chain, so a next link left in place would carry in
        // contours that have not been selected yet.
        c->next = c->first_inner = nullptr;
        if (!dropped(c, op)) {
            c->first_inner = select(nullptr, inner, TGF_Selection_Inner_Op(op), zone, prune);
            tree = TGF_Contour_Insert(tree, c);
        } else if (prune) {
            // Pruning discards everything nested in a dropped contour without testing it.
            TGF_Contour_Free_Tree(&inner, zone);
            TGF_Contour_Free(&c, zone);
        } else {
            // Without pruning, the survivors inside a dropped contour move up into this level.
            // They are still judged by their depth in the input, hence the swapped op.
            TGF_Contour* kept = select(nullptr, inner, TGF_Selection_Inner_Op(op), zone, prune);
            tree = TGF_Contour_Insert(tree, kept);
            TGF_Contour_Free(&c, zone);
        }
        c = next;
    }
    return tree;
}

void empty_lists() {
    TGF_Cut_List_Free();
    TGF_Work_List_Free();
}

// The clean-ups before intersecting: zero-length elements go, and overlapping collinear
// lines of one ring are pushed apart.
void clean_tree(TGF_Contour* first, bool collinear) {
    tgf_detail::Walk_Tree(first, [collinear](TGF_Contour* c) {
        TGF_Contour_Drop_Degenerate_Elements(c, 0);
        if (collinear) TGF_Contour_Separate_Collinear(c);
    });
}

void clean_work_list() {
    // Work list contours are chained through first_inner, not next.
    for (TGF_Contour* c = TGF_State.Work_List; c != nullptr; c = c->first_inner) {
        TGF_Contour_Drop_Degenerate_Elements(c, 0);
        TGF_Contour_Separate_Collinear(c);
    }
}

TGF_Signet* create_like(const TGF_Signet* group) {
    TGF_Signet* out = nullptr;
    TGF_Signet_Create(&out, group->name);
    return out;
}

void remove_overlaps(const TGF_Signet* group, TGF_Signet** out, int32_t inner_orientation, bool prune,
                     bool bounds_first) {
    if (out == nullptr) return;
    *out = nullptr;
    if (group == nullptr) return;
    empty_lists();
    TGF_Contour_Tree_Convert_To_Elements(group->root);
    clean_work_list();
    TGF_Contour_Chain_Clear_Next(TGF_State.Work_List);
    TGF_Contour* tree = TGF_Contour_Tree_Insert(nullptr, TGF_State.Work_List);
    // The tree owns these contours now; the list is set again once the tree has been flattened.
    TGF_State.Work_List = nullptr;
    TGF_Contour_Tree_Set_Orientation(tree, TGF_CCW_ORIENTED, inner_orientation);
    TGF_Contour_Tree_Flatten(&tree);
    TGF_State.Work_List = tree;
    TGF_Work_List_Mark_Split();
    TGF_Work_List_Intersect_Self();
    TGF_Work_List_Intersect_Pairs();
    TGF_Cut_List_Pair();
    TGF_Signet* result = create_like(group);
    // Tracing reads the paired cuts, so it has to come before the lists are emptied.
    if (result != nullptr) result->root = TGF_Cut_Trace_Nodes(result->root, result->zone);
    empty_lists();
    if (result == nullptr) return;
    // Op 2 drops orientation 1 at the top level and orientation 2 one level down, alternating with
    // depth.
    result->root = select(nullptr, result->root, 2, result->zone, prune);
    if (bounds_first) {
        TGF_Signet_Compute_Bounds(result, result->root);
        TGF_Signet_Update_Closed_Flags(result);
    } else {
        TGF_Signet_Update_Closed_Flags(result);
        TGF_Signet_Compute_Bounds(result, result->root);
    }
    *out = result;
}

}  // namespace

TGF_Contour* TGF_Contour_Tree_Select(TGF_Contour* tree, TGF_Contour* first, int32_t op, VM_Zone zone) {
    return select(tree, first, op, zone, false);
}

TGF_Contour* TGF_Contour_Tree_Select_Prune(TGF_Contour* tree, TGF_Contour* first, int32_t op, VM_Zone zone) {
    return select(tree, first, op, zone, true);
}

TGF_Contour* TGF_Contour_Tree_Add_Unsplit(TGF_Contour* tree, const TGF_Contour* first, VM_Zone zone) {
    TGF_Contour* copies = tgf_detail::Convert_Tree(first, [zone](const TGF_Contour* c) -> TGF_Contour* {
        // A nonzero paint_number leaves the contour out; only the others are copied into the
        // result.
        if (c->paint_number) return nullptr;
        TGF_Contour* n = TGF_Contour_LCx_To_Node_Contour(c, zone);
        // Selection decides by orientation, so each copy needs its own before it gets there.
        if (n != nullptr) TGF_Contour_Compute_Orientation(n);
        return n;
    });
    return TGF_Contour_Insert(tree, copies);
}

void TGF_Signet_Combine(const TGF_Signet* a, const TGF_Signet* b, int32_t op, TGF_Signet** out) {
    if (out == nullptr) return;
    *out = nullptr;
    if (a == nullptr) return;
    empty_lists();
    TGF_Contour* ta = TGF_Contour_Tree_To_Elements(a->root, 0);
    // A null b is allowed and acts as an empty tree.
    TGF_Contour* tb = b != nullptr ? TGF_Contour_Tree_To_Elements(b->root, 0) : nullptr;
    clean_tree(ta, false);
    clean_tree(tb, false);
    TGF_Contour_Trees_Intersect(ta, tb);
    TGF_Cut_List_Pair();
    TGF_Signet* result = create_like(a);
    if (result != nullptr) {
        result->root = TGF_Cut_Trace_Nodes(result->root, result->zone);
        // Contours that took no part in the tracing are added before selection, so that they are
        // nested and judged together with the traced ones.
        result->root = TGF_Contour_Tree_Add_Unsplit(result->root, ta, result->zone);
        result->root = TGF_Contour_Tree_Add_Unsplit(result->root, tb, result->zone);
        result->root = select(nullptr, result->root, op, result->zone, false);
        TGF_Signet_Compute_Bounds(result, result->root);
        TGF_Signet_Update_Closed_Flags(result);
    }
    TGF_Cut_List_Free();
    TGF_Contour_Free_Tree(&ta, 0);
    TGF_Contour_Free_Tree(&tb, 0);
    *out = result;
}

// Unlike the combine, this neither intersects a contour with itself nor runs a selection, so every
// traced contour stays.
void TGF_Signet_Merge(const TGF_Signet* a, const TGF_Signet* b, TGF_Signet** out) {
    if (out == nullptr) return;
    *out = nullptr;
    if (a == nullptr) return;
    empty_lists();
    TGF_Contour_Tree_Convert_To_Elements(a->root);
    // Both groups go into the one work list, where the pairwise step treats their contours alike.
    if (b != nullptr) TGF_Contour_Tree_Convert_To_Elements(b->root);
    for (TGF_Contour* c = TGF_State.Work_List; c != nullptr; c = c->first_inner) {
        TGF_Contour_Drop_Degenerate_Elements(c, 0);
    }
    TGF_Work_List_Mark_Split();
    TGF_Work_List_Intersect_Pairs();
    TGF_Cut_List_Pair();
    TGF_Signet* result = create_like(a);
    if (result != nullptr) result->root = TGF_Cut_Trace_Nodes(result->root, result->zone);
    empty_lists();
    if (result != nullptr) {
        TGF_Signet_Compute_Bounds(result, result->root);
        TGF_Signet_Update_Closed_Flags(result);
    }
    *out = result;
}

void TGF_Signet_Remove_Overlaps_All_CCW(const TGF_Signet* group, TGF_Signet** out) {
    remove_overlaps(group, out, TGF_CCW_ORIENTED, false, false);
}

void TGF_Signet_Remove_Overlaps(const TGF_Signet* group, TGF_Signet** out) {
    remove_overlaps(group, out, TGF_CW_ORIENTED, false, false);
}

void TGF_Signet_Remove_Overlaps_Prune(const TGF_Signet* group, TGF_Signet** out) {
    remove_overlaps(group, out, TGF_CCW_ORIENTED, true, false);
}

// Takes over the contours already in out: they are nested with the new ones and pass through the
// same selection, so some may be freed. Only the returned head is valid afterwards.
TGF_Contour* TGF_Contour_Trees_Combine(const TGF_Contour* first1, const TGF_Contour* first2, TGF_Contour* out,
                                       VM_Zone zone) {
    empty_lists();
    TGF_Contour* t1 = TGF_Contour_Tree_To_Elements(first1, 0);
    TGF_Contour* t2 = TGF_Contour_Tree_To_Elements(first2, 0);
    clean_tree(t1, false);
    clean_tree(t2, false);
    // Gives both trees the same orientation convention, whatever direction their contours had, so
    // that the fixed op 2 below applies equally to both.
    TGF_Contour_Tree_Set_Orientation(t1, TGF_CCW_ORIENTED, TGF_CW_ORIENTED);
    TGF_Contour_Tree_Set_Orientation(t2, TGF_CCW_ORIENTED, TGF_CW_ORIENTED);
    TGF_Contour_Trees_Intersect(t1, t2);
    TGF_Cut_List_Pair();
    out = TGF_Cut_Trace_Nodes(out, zone);
    TGF_Cut_List_Free();
    out = TGF_Contour_Tree_Add_Unsplit(out, t1, zone);
    TGF_Contour_Free_Tree(&t1, 0);
    out = TGF_Contour_Tree_Add_Unsplit(out, t2, zone);
    TGF_Contour_Free_Tree(&t2, 0);
    return select(nullptr, out, 2, zone, false);
}
