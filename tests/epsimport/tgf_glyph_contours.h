// The test helper's real glyphs (QK points of DejaVu Sans) as contour-kit point contours.
#pragma once

#include <string>
#include <vector>

#include "real_glyphs.h"
#include "tgf_bounds.h"
#include "tgf_records.h"

// The glyph's contours as closed kind-0 contours moved by (dx, dy); each contour starts at
// a start point (kind 12) and ends on it.
inline std::vector<TGF_Contour*> Tgf_Glyph_Contours(const real_glyphs::Glyph& g, float dx = 0, float dy = 0) {
    std::vector<TGF_Contour*> out;
    int n = g.n();
    for (int s = 0; s < n;) {
        int e = s + 1;
        while (e < n && g.kinds[e] != 12) ++e;
        TGF_Contour* c = nullptr;
        TGF_Contour_Create(&c, TGF_KIND_POINTS, 0);
        TGF_Contour_Alloc_Points(nullptr, c, e - s);
        auto* p = static_cast<TGF_Point_Triple*>(c->elements);
        for (int i = s; i < e; ++i) {
            int k = g.kinds[i] - 11;
            p[i - s] = {k >= 1 && k <= 4 ? k : TGF_POINT_CORNER, g.x[i] + dx, g.y[i] + dy};
        }
        c->closed = 1;
        TGF_Contour_Compute_Bounds(c);
        if (e - s >= 3) {
            out.push_back(c);
        } else {
            TGF_Contour_Free(&c, 0);
        }
        s = e;
    }
    return out;
}

inline const real_glyphs::Glyph* Tgf_Find_Glyph(const std::vector<real_glyphs::Glyph>& glyphs, const std::string& name) {
    for (const auto& g : glyphs) {
        if (g.name == name) return &g;
    }
    return nullptr;
}
