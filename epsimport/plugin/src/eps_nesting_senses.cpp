// Senses of the BE road's contours from their nesting: a contour inside another runs
// against it, so that holes stay holes under either fill rule.
#include <algorithm>
#include <vector>

#include "eps_import.h"

namespace {

struct Point {
    double x, y;
};

// A point of the Bezier curve through the given points (de Casteljau).
Point bezier_at(std::vector<Point> p, double t) {
    for (size_t level = p.size(); level > 1; --level) {
        for (size_t i = 0; i + 1 < level; ++i) {
            p[i] = {p[i].x + (p[i + 1].x - p[i].x) * t, p[i].y + (p[i + 1].y - p[i].y) * t};
        }
    }
    return p.front();
}

bool is_control(int32_t kind) { return kind == 3; }

}  // namespace

double EPS_Point_Contour_Area(const TGF_Point_Triple* records, int32_t count) {
    if (records == nullptr || count < 2) return 0;
    constexpr int kSteps = 16;
    std::vector<Point> outline{{records[0].x, records[0].y}};
    std::vector<Point> piece;
    for (int32_t i = 1; i < count; ++i) {
        if (is_control(records[i].kind)) continue;
        // The anchor i ends a piece that starts at the last anchor before its controls.
        int32_t start = i - 1;
        while (start > 0 && is_control(records[start].kind)) --start;
        if (start == i - 1) {
            outline.push_back({records[i].x, records[i].y});
            continue;
        }
        piece.clear();
        for (int32_t j = start; j <= i; ++j) piece.push_back({records[j].x, records[j].y});
        for (int s = 1; s <= kSteps; ++s) outline.push_back(bezier_at(piece, double(s) / kSteps));
    }
    double twice = 0;
    for (size_t i = 0; i < outline.size(); ++i) {
        const Point& a = outline[i];
        const Point& b = outline[(i + 1) % outline.size()];
        twice += a.x * b.y - a.y * b.x;
    }
    return twice / 2;
}

void EPS_Reverse_Point_Contour(TGF_Point_Triple* records, int32_t count) {
    if (records == nullptr || count < 3) return;
    // The start and the closing point lie on one place; the closing point's kind tells the
    // joint there and stays last. The points between them run the other way.
    std::reverse(records + 1, records + count - 1);
}

void EPS_Orient_By_Nesting(TGF_Contour* first, int parent_sense) {
    for (TGF_Contour* c = first; c != nullptr; c = c->next) {
        int sense = 0;
        if (c->kind == TGF_KIND_POINTS && c->elements != nullptr && c->count >= 3) {
            auto* records = static_cast<TGF_Point_Triple*>(c->elements);
            const double area = EPS_Point_Contour_Area(records, c->count);
            sense = area > 0 ? 1 : area < 0 ? -1 : 0;
            if (parent_sense != 0 && sense == parent_sense) {
                EPS_Reverse_Point_Contour(records, c->count);
                sense = -sense;
            }
        }
        // A contour without a sense of its own passes its parent's on to its holes' parent
        // test: they run against the nearest outline that has one.
        EPS_Orient_By_Nesting(c->first_inner, sense != 0 ? sense : -parent_sense);
    }
}
