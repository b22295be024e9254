// Exact areas and boxes of contour-kit outlines for the tests: rings of lines and arcs
// integrated element by element (the chord's share plus the arc's circular segment),
// other kinds through the kit's own conversion into rings.
#pragma once

#include <cmath>
#include <vector>

#include "tgf_elements.h"
#include "tgf_records.h"

// Signed area of a kind-5 ring (counter-clockwise positive).
inline double Tgf_Ring_Area(const TGF_Contour* c) {
    const auto* first = static_cast<const TGF_LCx*>(c->elements);
    double area = 0;
    for (const TGF_LCx* e = first; e != nullptr;) {
        area += (e->sx * e->ey - e->ex * e->sy) / 2;
        if (e->L_C == TGF_CIRCLE) {
            const double theta = e->Te * 3.14159265358979 / 180.0;
            const double sign = e->radius >= 0 ? 1.0 : -1.0;
            area += sign * e->radius * e->radius / 2 * (theta - std::sin(theta));
        }
        e = e->next;
        if (e == first) break;
    }
    return area;
}

// Signed area of a contour of any kind the kit converts to rings.
inline double Tgf_Contour_Area(const TGF_Contour* c) {
    if (c->kind == TGF_KIND_LCX) return Tgf_Ring_Area(c);
    TGF_Contour* ring = TGF_Contour_To_Elements(c, 0);
    if (ring == nullptr) return 0;
    const double a = Tgf_Ring_Area(ring);
    TGF_Contour_Free(&ring, 0);
    return a;
}

// The filled area of a tree: outer levels count, the next level is taken away, and so on.
inline double Tgf_Filled_Area(const TGF_Contour* first, int level = 0) {
    double area = 0;
    for (const TGF_Contour* c = first; c != nullptr; c = c->next) {
        area += (level % 2 == 0 ? 1 : -1) * std::fabs(Tgf_Contour_Area(c));
        area += Tgf_Filled_Area(c->first_inner, level + 1);
    }
    return area;
}

inline int Tgf_Contour_Count(const TGF_Contour* first) {
    int n = 0;
    for (const TGF_Contour* c = first; c != nullptr; c = c->next) n += 1 + Tgf_Contour_Count(c->first_inner);
    return n;
}
