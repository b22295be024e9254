/*
 * Moves the start of closed point contours to a preferred junction: the first corner, else the
 * first tangent point, else the leftmost point. A group hands its root to a tree walk, which gives
 * each contour in turn to the chooser. The chooser picks an index, and the array is then rewritten
 * in place with its count unchanged.
 */
#include "tgf_start_junction.h"

#include <vector>

#include "tgf_records.h"

void TGF_Point_Array_Rotate(TGF_Point_Triple* a, int32_t n, int32_t k) {
    if (a == nullptr || k < 1 || k >= n) return;
    // Cycle-leader rotation left by k places, in place.
    int32_t least = k;
    // Each s leads one cycle, and least falls to gcd(n, k), the number of cycles: n = 6, k = 4
    // moves 0, 4, 2 and then 1, 5, 3.
    for (int32_t s = 0; s < least; ++s) {
        TGF_Point_Triple saved = a[s];
        int32_t i = s;
        while (true) {
            int32_t from = (i + k) % n;
            if (from == s) break;
            a[i] = a[from];
            i = from;
            if (i < least) least = i;
        }
        a[i] = saved;
    }
}

void TGF_Point_Array_Set_Start(TGF_Point_Triple* a, int32_t n, int32_t k) {
    if (a == nullptr || k < 1 || k >= n) return;
    // The last record must repeat record 0, so that no point is lost: A B C D A with k = 2 becomes
    // B C C D A, then C D A B C.
    for (int32_t i = 0; i < k; ++i) a[i] = a[i + 1];  // record 0 goes
    a[k].kind = TGF_POINT_START;                       // the chosen point, still in place
    TGF_Point_Array_Rotate(a, n, k);
}

void TGF_Contour_Set_Start_Junction(TGF_Contour* c) {
    if (c == nullptr || !c->closed || c->kind != TGF_KIND_POINTS || c->count < 3 ||
        c->elements == nullptr) {
        return;
    }
    auto* a = static_cast<TGF_Point_Triple*>(c->elements);
    const int32_t n = c->count;
    if (a[n - 1].kind != TGF_POINT_CURVE) return;
    bool corner = false, tangent = false;
    int32_t chosen = 0;
    float least = 1e35f;
    for (int32_t i = 0; i <= n - 2; ++i) {
        if (a[i].kind == TGF_POINT_CORNER) {
            corner = true;
            chosen = i;
            break;
        }
        // A tangent point does not end the scan, since a later corner still wins.
        if (a[i].kind == TGF_POINT_TANGENT) {
            if (!tangent) {
                tangent = true;
                chosen = i;
            }
        } else if (!tangent && a[i].x < least) {
            least = a[i].x;
            chosen = i;
        }
    }
    if (!corner && !tangent && chosen == 0) return;
    if (chosen >= 1) TGF_Point_Array_Set_Start(a, n, chosen);
}

void TGF_Contour_Tree_Set_Start_Junctions(TGF_Contour* first) {
    std::vector<TGF_Contour*> pending;
    if (first != nullptr) pending.push_back(first);
    while (!pending.empty()) {
        TGF_Contour* c = pending.back();
        pending.pop_back();
        TGF_Contour_Set_Start_Junction(c);
        // Pushed before first_inner, so the inner contours are popped first.
        if (c->next != nullptr) pending.push_back(c->next);
        if (c->first_inner != nullptr) pending.push_back(c->first_inner);
    }
}

void TGF_Signet_Set_Start_Junctions(TGF_Signet* group) {
    if (group != nullptr) TGF_Contour_Tree_Set_Start_Junctions(group->root);
}
