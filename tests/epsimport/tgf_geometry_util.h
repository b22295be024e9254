// Helpers of the geometry tests: groups of contours, areas of line/arc outlines, and the
// contour-kit state that the group operations must leave empty.
#pragma once

#include <cmath>
#include <vector>

#include "tgf_bounds.h"
#include "tgf_circles.h"
#include "tgf_records.h"
#include "tgf_state.h"
#include "tgf_test_util.h"

// A group holding the contours (their next links chain them at the top level), renested.
inline TGF_Signet* Tgf_Group(const std::vector<TGF_Contour*>& contours, const char* name = "G") {
    TGF_Signet* g = nullptr;
    TGF_Signet_Create(&g, LIB_String(name));
    for (TGF_Contour* c : contours) {
        c->next = c->first_inner = nullptr;
        g->root = TGF_Contour_Insert(g->root, c);
    }
    TGF_Signet_Update_Bounds(g);
    return g;
}

// Signed area of a node list (lines and arcs), counter-clockwise positive.
inline double Tgf_Node_Area(const TGF_LC_Node* first) {
    double area = 0;
    if (first == nullptr) return 0;
    for (const TGF_LC_Node* p = first; p->next != nullptr; p = p->next) {
        const TGF_LC_Node* q = p->next;
        area += (static_cast<double>(p->x) * q->y - static_cast<double>(q->x) * p->y) / 2;
        double cx, cy;
        if (q->type == 1 && TGF_Circle_Centre_Double(p->x, p->y, q->x, q->y, q->radius, &cx, &cy)) {
            double sweep = TGF_Sweep_Angle(p->x - cx, p->y - cy, q->x - cx, q->y - cy, q->radius) / TGF_Degrees;
            double r = std::hypot(p->x - cx, p->y - cy);
            area += TGF_Sign_Double(q->radius) * r * r / 2 * (sweep - std::sin(sweep));
        }
    }
    return area;
}

// Sum of the signed areas of every closed kind-1 contour of a tree.
inline double Tgf_Tree_Area(const TGF_Contour* first) {
    double area = 0;
    std::vector<const TGF_Contour*> pending;
    if (first) pending.push_back(first);
    while (!pending.empty()) {
        const TGF_Contour* c = pending.back();
        pending.pop_back();
        if (c->kind == TGF_KIND_NODES && c->closed) area += Tgf_Node_Area(static_cast<const TGF_LC_Node*>(c->elements));
        if (c->next) pending.push_back(c->next);
        if (c->first_inner) pending.push_back(c->first_inner);
    }
    return area;
}

inline int Tgf_Tree_Count(const TGF_Contour* first) {
    int n = 0;
    for (const TGF_Contour* c = first; c; c = c->next) n += 1 + Tgf_Tree_Count(c->first_inner);
    return n;
}

// Points along a node list, arcs sampled every few degrees (the last point repeats the first).
inline Tgf_Points Tgf_Sample_Nodes(const TGF_LC_Node* first, double degrees = 2) {
    Tgf_Points out;
    if (first == nullptr) return out;
    out.push_back({first->x, first->y});
    for (const TGF_LC_Node* p = first; p->next != nullptr; p = p->next) {
        const TGF_LC_Node* q = p->next;
        double cx, cy;
        if (q->type == 1 && TGF_Circle_Centre_Double(p->x, p->y, q->x, q->y, q->radius, &cx, &cy)) {
            double sweep = TGF_Sweep_Angle(p->x - cx, p->y - cy, q->x - cx, q->y - cy, q->radius);
            int n = std::max(1, static_cast<int>(sweep / degrees));
            double a0 = std::atan2(p->y - cy, p->x - cx), r = std::hypot(p->x - cx, p->y - cy);
            double s = TGF_Sign_Double(q->radius);
            for (int i = 1; i < n; ++i) {
                double a = a0 + s * sweep / TGF_Degrees * i / n;
                out.push_back({static_cast<float>(cx + r * std::cos(a)), static_cast<float>(cy + r * std::sin(a))});
            }
        }
        out.push_back({q->x, q->y});
    }
    return out;
}

// The kit's working lists are empty between operations.
inline void Tgf_Expect_Lists_Empty() {
    EXPECT_EQ(TGF_State.Cut_Head, nullptr);
    EXPECT_EQ(TGF_State.Cut_Tail, nullptr);
    EXPECT_EQ(TGF_State.Work_List, nullptr);
    EXPECT_EQ(TGF_State.Removal_List, nullptr);
    EXPECT_EQ(TGF_State.Tangent_X, nullptr);
}

// A regular polygon (kind 0, corners, closed) around (cx, cy); clockwise when cw.
inline TGF_Contour* Tgf_Polygon(float cx, float cy, float r, int n, bool cw = false) {
    Tgf_Points p;
    for (int i = 0; i <= n; ++i) {
        double a = 2 * M_PI * (i % n) / n * (cw ? -1 : 1);
        p.push_back({cx + r * static_cast<float>(std::cos(a)), cy + r * static_cast<float>(std::sin(a))});
    }
    return Tgf_Point_Contour(p);
}

// A closed kind-1 circle of two semicircles, counter-clockwise (radius > 0) or clockwise.
inline TGF_Contour* Tgf_Circle(float cx, float cy, float r, bool ccw = true) {
    TGF_Contour* c = nullptr;
    TGF_Contour_Create(&c, TGF_KIND_NODES, 0);
    float s = ccw ? r : -r;
    TGF_Contour_Append_Node(c, 0, 0, cx + r, cy, 0);
    TGF_Contour_Append_Node(c, 0, 1, cx - r, cy, s);
    TGF_Contour_Append_Node(c, 0, 1, cx + r, cy, s);
    c->closed = 1;
    TGF_Contour_Compute_Bounds(c);
    return c;
}
