#include "tgf_bounds.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

#include "ps_arc_bounds.h"
#include "tgf_circles.h"
#include "tgf_inside.h"
#include "tgf_numerics.h"
#include "tgf_records.h"

namespace {

constexpr float empty_low = 1e35f;
constexpr float empty_high = -1e35f;

void extend_box(TGF_Box* box, const TGF_Box& other) {
    TGF_Bounds_Extend(box, other.xmin, other.ymin);
    TGF_Bounds_Extend(box, other.xmax, other.ymax);
}

}  // namespace

void TGF_Bounds_Reset(TGF_Box* box) {
    if (box == nullptr) return;
    box->xmin = box->ymin = empty_low;
    box->xmax = box->ymax = empty_high;
}

void TGF_Bounds_Reset_Double(TGF_Box_Double* box) {
    if (box == nullptr) return;
    box->xmin = box->ymin = static_cast<double>(empty_low);
    box->xmax = box->ymax = static_cast<double>(empty_high);
}

void TGF_Bounds_Extend(TGF_Box* box, float x, float y) {
    if (x < box->xmin) box->xmin = x;
    if (x > box->xmax) box->xmax = x;
    if (y < box->ymin) box->ymin = y;
    if (y > box->ymax) box->ymax = y;
}

void TGF_Bounds_Extend_Double(TGF_Box_Double* box, double x, double y) {
    if (x < box->xmin) box->xmin = x;
    if (x > box->xmax) box->xmax = x;
    if (y < box->ymin) box->ymin = y;
    if (y > box->ymax) box->ymax = y;
}

void TGF_Bounds_Union(TGF_Box* out, const TGF_Box* a, const TGF_Box* b) {
    TGF_Box result = *a;
    extend_box(&result, *b);
    *out = result;
}

int TGF_Quadrant(float x, float y, float cx, float cy) {
    if (y > cy) return x > cx ? 1 : 2;
    return x > cx ? 4 : 3;
}

int TGF_Quadrant_Double(double x, double y, double cx, double cy) {
    if (y > cy) return x > cx ? 1 : 2;
    return x > cx ? 4 : 3;
}

void TGF_Arc_Ordered(TGF_Box_Double* out, double sx, double sy, double ex, double ey, double cx,
                     double cy, double r) {
    if (r < 0) {
        TGF_Arc_Bounds(ex, ey, sx, sy, cx, cy, -r, out);
    } else {
        TGF_Arc_Bounds(sx, sy, ex, ey, cx, cy, r, out);
    }
}

void TGF_Arc_Bounds(double sx, double sy, double ex, double ey, double cx, double cy, double r,
                    TGF_Box_Double* out) {
    int qs = TGF_Quadrant_Double(sx, sy, cx, cy);
    int qe = TGF_Quadrant_Double(ex, ey, cx, cy);
    if (qs == qe) {
        switch (qs) {
            case 1: *out = {ex, sx, sy, ey}; break;
            case 2: *out = {ex, sx, ey, sy}; break;
            case 3: *out = {sx, ex, ey, sy}; break;
            default: *out = {sx, ex, sy, ey}; break;
        }
        return;
    }
    *out = {std::min(sx, ex), std::max(sx, ex), std::min(sy, ey), std::max(sy, ey)};
    for (int q = qs; q != qe; q = q % 4 + 1) {
        switch (q) {  // leaving quadrant q counter-clockwise
            case 1: out->ymax = std::max(out->ymax, cy + r); break;
            case 2: out->xmin = std::min(out->xmin, cx - r); break;
            case 3: out->ymin = std::min(out->ymin, cy - r); break;
            default: out->xmax = std::max(out->xmax, cx + r); break;
        }
    }
}

void TGF_Point_Array_Bounds(TGF_Box* box, const TGF_Point_Triple* points, int32_t n) {
    TGF_Bounds_Reset(box);
    if (points == nullptr) return;
    for (int32_t i = 0; i < n; ++i) TGF_Bounds_Extend(box, points[i].x, points[i].y);
}

void TGF_Point_List_Bounds(TGF_Box* box, const TGF_LC_Node* first) {
    TGF_Bounds_Reset(box);
    if (first == nullptr) return;
    float px = first->x, py = first->y;
    TGF_Bounds_Extend(box, px, py);
    for (const TGF_LC_Node* n = first->next; n != nullptr; n = n->next) {
        if (n->type == 0) {
            TGF_Bounds_Extend(box, n->x, n->y);
        } else if (n->type == 1) {
            float cx = 0, cy = 0;
            if (TGF_Circle_Centre_Float(px, py, n->x, n->y, n->radius, &cx, &cy)) {
                TGF_Box arc{};
                TGF_Arc_Ordered_Float(&arc, px, py, n->x, n->y, cx, cy, n->radius);
                extend_box(box, arc);
            } else {
                TGF_Bounds_Extend(box, n->x, n->y);
            }
        } else {
            continue;  // other node types do not move the previous point
        }
        px = n->x;
        py = n->y;
    }
}

void TGF_Element_List_Bounds(TGF_Box* box, TGF_LCx* first) {
    TGF_Bounds_Reset(box);
    TGF_LCx* e = first;
    while (e != nullptr) {
        TGF_Box_Double b{};
        if (e->L_C == TGF_CIRCLE) {
            TGF_Arc_Ordered(&b, e->sx, e->sy, e->ex, e->ey, e->a, e->b, e->radius);
        } else {
            b = {std::min(e->sx, e->ex), std::max(e->sx, e->ex), std::min(e->sy, e->ey),
                 std::max(e->sy, e->ey)};
        }
        e->xmin = b.xmin;
        e->xmax = b.xmax;
        e->ymin = b.ymin;
        e->ymax = b.ymax;
        TGF_Bounds_Extend(box, static_cast<float>(b.xmin), static_cast<float>(b.ymin));
        TGF_Bounds_Extend(box, static_cast<float>(b.xmax), static_cast<float>(b.ymax));
        e = e->next;
        if (e == first) break;
    }
}

void TGF_XY_Arrays_Bounds(TGF_Box* box, const TGF_XY_Arrays* arrays, int32_t n) {
    TGF_Bounds_Reset(box);
    if (arrays == nullptr || arrays->x == nullptr || arrays->y == nullptr) return;
    for (int32_t i = 0; i < n; ++i) TGF_Bounds_Extend(box, arrays->x[i], arrays->y[i]);
}

void TGF_Poly_Segment_Point(float t, const TGF_Poly_Segment* s, float* x, float* y) {
    float px = TGF_Polynomial_Eval(&s->X, s->nx, t);
    float py = TGF_Polynomial_Eval(&s->Y, s->ny, t);
    if (s->W != nullptr && s->nw >= 0) {
        float w = TGF_Polynomial_Eval(&s->W, s->nw, t);
        if (w != 0.0f) {
            px /= w;
            py /= w;
        }
    }
    *x = px;
    *y = py;
}

void TGF_Poly_List_Bounds(TGF_Box* box, const TGF_Poly_Segment* first) {
    TGF_Bounds_Reset(box);
    for (const TGF_Poly_Segment* s = first; s != nullptr; s = s->next) {
        float x = 0, y = 0;
        for (int i = 0; i / 10.0f < 0.95f; ++i) {
            TGF_Poly_Segment_Point(i / 10.0f, s, &x, &y);
            TGF_Bounds_Extend(box, x, y);
        }
        TGF_Poly_Segment_Point(1.0f, s, &x, &y);
        TGF_Bounds_Extend(box, x, y);
    }
}

void TGF_BSpline_Segment_Point(float t, const TGF_BSpline_Segment* s, float* x, float* y) {
    float px = s->x ? TGF_BSpline_Evaluate(s->knots, s->x, s->n, s->order, t, 0) : 0.0f;
    float py = s->y ? TGF_BSpline_Evaluate(s->knots, s->y, s->n, s->order, t, 0) : 0.0f;
    if (s->w != nullptr) {
        float w = TGF_BSpline_Evaluate(s->knots, s->w, s->n, s->order, t, 0);
        if (w != 0.0f) {
            px /= w;
            py /= w;
        }
    }
    *x = px;
    *y = py;
}

void TGF_BSpline_List_Bounds(TGF_Box* box, const TGF_BSpline_Segment* first) {
    TGF_Bounds_Reset(box);
    for (const TGF_BSpline_Segment* s = first; s != nullptr; s = s->next) {
        if (s->knots == nullptr || s->n < 1 || s->order < 1) continue;
        float h = (s->Te - s->Ta) / ((s->order + s->n) * 10.0f);
        float x = 0, y = 0;
        if (h > 0) {
            for (int i = 0;; ++i) {
                float t = s->Ta + i * h;
                if (!(t < s->Te - h / 2)) break;
                TGF_BSpline_Segment_Point(t, s, &x, &y);
                TGF_Bounds_Extend(box, x, y);
            }
        }
        if (!(s->periodic && s->knots[s->n] == s->Te)) {
            TGF_BSpline_Segment_Point(s->Te, s, &x, &y);
            TGF_Bounds_Extend(box, x, y);
        }
    }
}

void TGF_Contour_Compute_Bounds(TGF_Contour* c) {
    if (c == nullptr || c->kind < 0 || c->kind > 5) return;
    switch (c->kind) {
        case TGF_KIND_POINTS:
            if (c->node_list != nullptr) {
                TGF_Point_List_Bounds(&c->bounds, c->node_list);
            } else {
                TGF_Point_Array_Bounds(&c->bounds, static_cast<TGF_Point_Triple*>(c->elements), c->count);
            }
            break;
        case TGF_KIND_NODES:
            TGF_Point_List_Bounds(&c->bounds, static_cast<TGF_LC_Node*>(c->elements));
            break;
        case TGF_KIND_XY:
            TGF_XY_Arrays_Bounds(&c->bounds, static_cast<TGF_XY_Arrays*>(c->elements), c->count);
            break;
        case TGF_KIND_POLY:
            TGF_Poly_List_Bounds(&c->bounds, static_cast<TGF_Poly_Segment*>(c->elements));
            break;
        case TGF_KIND_BSPLINE:
            TGF_BSpline_List_Bounds(&c->bounds, static_cast<TGF_BSpline_Segment*>(c->elements));
            break;
        default:
            TGF_Element_List_Bounds(&c->bounds, static_cast<TGF_LCx*>(c->elements));
            break;
    }
}

namespace {

// Visits every contour of a tree, each before its inner contours, then its siblings.
template <class C, class F>
void walk_tree(C* first, F&& visit) {
    std::vector<std::pair<C*, int>> pending;  // contour, depth (top level 1)
    if (first != nullptr) pending.push_back({first, 1});
    while (!pending.empty()) {
        auto [c, depth] = pending.back();
        pending.pop_back();
        visit(c, depth);
        if (c->next != nullptr) pending.push_back({c->next, depth});
        if (c->first_inner != nullptr) pending.push_back({c->first_inner, depth + 1});
    }
}

}  // namespace

void TGF_Contour_Tree_Compute_Bounds(TGF_Contour* first) {
    walk_tree(first, [](TGF_Contour* c, int) { TGF_Contour_Compute_Bounds(c); });
}

namespace {

// The box of every contour of a tree, empty components left empty.
TGF_Box tree_box(const TGF_Contour* first) {
    TGF_Box box;
    TGF_Bounds_Reset(&box);
    walk_tree(first, [&box](const TGF_Contour* c, int) { extend_box(&box, c->bounds); });
    return box;
}

// A group's EE box from its tree's box: components still empty become 0.
TGF_Box settled_group_box(TGF_Box box) {
    if (box.xmin == empty_low) box.xmin = 0;
    if (box.xmax == empty_high) box.xmax = 0;
    if (box.ymin == empty_low) box.ymin = 0;
    if (box.ymax == empty_high) box.ymax = 0;
    return box;
}

}  // namespace

void TGF_Signet_Compute_Bounds(TGF_Signet* group, const TGF_Contour* first) {
    if (group == nullptr) return;
    group->EE = settled_group_box(tree_box(first));
}

void TGF_Signet_Update_Bounds(TGF_Signet* group) {
    if (group == nullptr) return;
    TGF_Contour_Tree_Compute_Bounds(group->root);
    TGF_Signet_Compute_Bounds(group, group->root);
}

namespace {

void settle_empty(TGF_Box* box) {
    if (box->xmin == empty_low) box->xmin = 0;
    if (box->xmax == empty_high) box->xmax = box->xmin;
    if (box->ymin == empty_low) box->ymin = 0;
    if (box->ymax == empty_high) box->ymax = box->ymin;
}

}  // namespace

void TGF_Signet_List_Bounds(const TGF_Colour_Group_Node* first, TGF_Box* out) {
    TGF_Bounds_Reset(out);
    for (const TGF_Colour_Group_Node* n = first; n != nullptr; n = n->next) {
        if (n->group != nullptr) extend_box(out, n->group->EE);
    }
    settle_empty(out);
    if (out->ymin > out->ymax) *out = {0, 0, 0, 0};
}

void TGF_Font_Table_Bounds(TGF_Font_Table* table) {
    if (table == nullptr) return;
    TGF_Bounds_Reset(&table->bounds);
    for (TGF_Signet* g : table->groups) {
        if (g != nullptr) extend_box(&table->bounds, g->EE);
    }
    settle_empty(&table->bounds);
}

void TGF_Contour_Point_Counts(const TGF_Contour* c, int32_t* total, int32_t* corners,
                              int32_t* curves, int32_t* tangents) {
    *total = *corners = *curves = *tangents = 0;
    if (c == nullptr) return;
    if (c->kind == TGF_KIND_POINTS) {
        *total = c->count;
        auto* p = static_cast<const TGF_Point_Triple*>(c->elements);
        for (int32_t i = 0; p != nullptr && i < c->count; ++i) {
            if (p[i].kind == TGF_POINT_CORNER) ++*corners;
            if (p[i].kind == TGF_POINT_CURVE) ++*curves;
            if (p[i].kind == TGF_POINT_TANGENT) ++*tangents;
        }
    } else if (c->kind == TGF_KIND_XY) {
        *total = c->count;
        *corners += c->count;
    } else if (c->kind == TGF_KIND_BSPLINE) {
        for (auto* s = static_cast<const TGF_BSpline_Segment*>(c->elements); s; s = s->next) {
            *total += s->n;
            for (int32_t j = s->order; s->knots != nullptr && j <= s->n; ++j) {
                if (j >= 1 && s->knots[j - 1] != s->knots[j]) ++*corners;
            }
        }
    }
}

void TGF_Signet_Statistics(const TGF_Signet* group, int32_t* contours, int32_t* inner,
                           int32_t* outer, int32_t* points, int32_t* corners, int32_t* curves,
                           int32_t* tangents) {
    *contours = *inner = *outer = *points = *corners = *curves = *tangents = 0;
    if (group == nullptr) return;
    walk_tree(static_cast<const TGF_Contour*>(group->root), [&](const TGF_Contour* c, int depth) {
        ++*contours;
        if (depth % 2 == 1) {
            ++*outer;
        } else {
            ++*inner;
        }
        int32_t t = 0, co = 0, cu = 0, ta = 0;
        TGF_Contour_Point_Counts(c, &t, &co, &cu, &ta);
        *points += t;
        *corners += co;
        *curves += cu;
        *tangents += ta;
    });
}

bool TGF_Contour_Contains(const TGF_Contour* a, const TGF_Contour* b) {
    if (a == nullptr || b == nullptr || !a->closed) return false;
    if (!TGF_Bounds_Contain(a, b)) return false;
    switch (b->kind) {
        case TGF_KIND_POINTS: return TGF_Contour_Contains_Kind0(a, b);
        case TGF_KIND_NODES: return TGF_Contour_Contains_Kind1(a, b);
        case TGF_KIND_XY: return TGF_Contour_Contains_Kind2(a, b);
        case TGF_KIND_LCX: return TGF_Contour_Contains_Kind5(a, b);
        default: return false;
    }
}

namespace {

TGF_Contour* insert_one(TGF_Contour* head, TGF_Contour* c);

bool proper_box(const TGF_Box& b) { return b.xmin <= b.xmax && b.ymin <= b.ymax; }

// Two proper boxes that do not meet: neither contour can contain the other.
bool boxes_apart(const TGF_Contour* a, const TGF_Contour* b) {
    return proper_box(a->bounds) && proper_box(b->bounds) && TGF_Bounds_Disjoint(a, b);
}

// The contours of one level in list order with a grid of their boxes, so that a walk of the
// level can go straight to the contours whose boxes may meet a given box (those of the others
// lie apart from it: neither contour can contain the other). Kept while a ring-test scope
// lives, under the level's first contour; contours that leave the level are marked gone,
// their neighbours linked past them.
class Level_Index {
public:
    explicit Level_Index(TGF_Contour* head) {
        std::vector<TGF_Contour*> order;
        std::vector<TGF_Box> boxes;
        for (TGF_Contour* t = head; t != nullptr; t = t->next) {
            order.push_back(t);
            boxes.push_back(t->bounds);
        }
        build(std::move(order), boxes);
    }

    // The contours still in the level.
    size_t Live() const { return order_.size() - removed_; }

    // A fresh index of the same level from what this one holds: the contours still in it,
    // in order, with the boxes they were filed with (the level's list need not be walked).
    std::unique_ptr<Level_Index> Regrown() const {
        std::vector<TGF_Contour*> order;
        std::vector<TGF_Box> boxes;
        for (int32_t q = last_; q >= 0; q = prev_[q]) {
            order.push_back(order_[q]);
            boxes.push_back(boxes_[q]);
        }
        std::reverse(order.begin(), order.end());
        std::reverse(boxes.begin(), boxes.end());
        std::unique_ptr<Level_Index> fresh(new Level_Index);
        fresh->build(std::move(order), boxes);
        return fresh;
    }

private:
    Level_Index() = default;

    void build(std::vector<TGF_Contour*> order, const std::vector<TGF_Box>& boxes) {
        order_ = std::move(order);
        bool any = false;
        float x0 = 0, x1 = 0, y0 = 0, y1 = 0;
        for (const TGF_Box& b : boxes) {
            if (!usable(b)) continue;
            x0 = any ? std::min(x0, b.xmin) : b.xmin;
            x1 = any ? std::max(x1, b.xmax) : b.xmax;
            y0 = any ? std::min(y0, b.ymin) : b.ymin;
            y1 = any ? std::max(y1, b.ymax) : b.ymax;
            any = true;
        }
        // Square cells, about one per contour; the cells are kept by their numbers, so
        // that the contours added later beyond the level's box have cells of their own.
        const double count = std::max<double>(1, static_cast<double>(order_.size()));
        const double w = static_cast<double>(x1) - x0, h = static_cast<double>(y1) - y0;
        side_ = w > 0 && h > 0 ? 2 * std::sqrt(w * h / count) : 4 * std::max(w, h) / count;
        if (!(side_ > 0) || !std::isfinite(side_)) side_ = 1;
        x0_ = x0;
        y0_ = y0;
        // A flat grid over the level's box; a box beyond it (or a contour added later beyond
        // it) is filed in the border cells it is nearest, which keeps every pair of meeting
        // boxes in a shared cell.
        const double across = any ? std::ceil(w / side_) + 1 : 1;
        const double down = any ? std::ceil(h / side_) + 1 : 1;
        nx_ = static_cast<int64_t>(std::clamp(std::isfinite(across) ? across : 1.0, 1.0, 4096.0));
        ny_ = static_cast<int64_t>(std::clamp(std::isfinite(down) ? down : 1.0, 1.0, 4096.0));
        // A level far wider than tall (or the reverse) keeps to a few cells a contour.
        const int64_t most = 4 * static_cast<int64_t>(order_.size()) + 64;
        if (nx_ > most) nx_ = most;
        if (nx_ * ny_ > most) ny_ = std::max<int64_t>(1, most / nx_);
        cells_.resize(static_cast<size_t>(nx_ * ny_));
        const int32_t n = static_cast<int32_t>(order_.size());
        prev_.resize(order_.size());
        next_.resize(order_.size());
        gone_.assign(order_.size(), 0);
        for (int32_t i = 0; i < n; ++i) {
            prev_[i] = i - 1;
            next_[i] = i + 1 < n ? i + 1 : -1;
            place(static_cast<size_t>(i), boxes[static_cast<size_t>(i)]);
        }
        last_ = n - 1;
        built_ = order_.size();
    }

public:

    // The cells were sized for half the level's contours or fewer, or most contours left.
    bool Outgrown() const { return order_.size() >= 2 * built_ || 2 * removed_ > order_.size(); }

    // True when the level still ends where the index does.
    bool Current() const { return last_ >= 0 && order_[last_]->next == nullptr; }

    // The link that holds the contour at position q, and the link past the level's last.
    TGF_Contour** Link_To(uint32_t q, TGF_Contour** level_link) const {
        return prev_[q] < 0 ? level_link : &order_[prev_[q]]->next;
    }
    TGF_Contour** End_Link(TGF_Contour** level_link) const {
        return last_ < 0 ? level_link : &order_[last_]->next;
    }

    void Append(TGF_Contour* c) {
        const int32_t k = static_cast<int32_t>(order_.size());
        order_.push_back(c);
        prev_.push_back(last_);
        next_.push_back(-1);
        gone_.push_back(0);
        if (last_ >= 0) next_[last_] = k;
        last_ = k;
        place(order_.size() - 1, c->bounds);
    }

    // The contour at position q has left the level.
    void Remove(uint32_t q) {
        gone_[q] = 1;
        ++removed_;
        if (prev_[q] >= 0) next_[prev_[q]] = next_[q];
        if (next_[q] >= 0) {
            prev_[next_[q]] = prev_[q];
        } else {
            last_ = prev_[q];
        }
    }

    // The positions of the contours still in the level whose boxes meet c's and hold it or
    // lie in it, ascending (neither of the others can contain c or lie in it: either
    // containment needs the one box to hold the other); false when c's box is no box for
    // the grid (the level is then walked contour by contour).
    bool Candidates(const TGF_Contour* c, std::vector<uint32_t>* out) const {
        out->clear();
        const TGF_Box& b = c->bounds;
        int64_t i0, i1, j0, j1;
        if (!usable(b) || !cells_of(b, &i0, &i1, &j0, &j1)) return false;
        if (++query_ == 0) {
            std::fill(seen_.begin(), seen_.end(), 0);
            query_ = 1;
        }
        seen_.resize(order_.size(), 0);
        auto take = [&](uint32_t q) {
            if (seen_[q] == query_) return;
            seen_[q] = query_;
            if (gone_[q] == 0) out->push_back(q);
        };
        clamp_cells(&i0, &i1, &j0, &j1);
        for (int64_t j = j0; j <= j1; ++j) {
            for (int64_t i = i0; i <= i1; ++i) {
                // Each entry carries its box: most lie apart from c and are passed there.
                for (const Entry& e : cells_[static_cast<size_t>(j * nx_ + i)]) {
                    if (may_nest(e.box, b)) take(e.q);
                }
            }
        }
        for (uint32_t q : always_) {
            if (may_nest(boxes_[q], b)) take(q);
        }
        std::sort(out->begin(), out->end());
        return true;
    }

private:
    static constexpr int64_t kFar = int64_t{1} << 30;

    // As boxes_apart, on the boxes the contours had when they were filed here.
    static bool apart(const TGF_Box& a, const TGF_Box& b) {
        return a.xmin <= a.xmax && a.ymin <= a.ymax && b.xmin <= b.xmax && b.ymin <= b.ymax &&
               (b.xmin > a.xmax || b.xmax < a.xmin || b.ymin > a.ymax || b.ymax < a.ymin);
    }

    // As TGF_Bounds_Contain, on boxes.
    static bool holds(const TGF_Box& a, const TGF_Box& b) {
        return b.xmin >= a.xmin && b.xmax <= a.xmax && b.ymin >= a.ymin && b.ymax <= a.ymax;
    }

    // Boxes that meet where one holds the other: only then may either contour contain the other.
    static bool may_nest(const TGF_Box& a, const TGF_Box& b) {
        return !apart(a, b) && (holds(a, b) || holds(b, a));
    }

    static bool usable(const TGF_Box& b) {
        return b.xmin <= b.xmax && b.ymin <= b.ymax && std::isfinite(b.xmin) && std::isfinite(b.xmax) &&
               std::isfinite(b.ymin) && std::isfinite(b.ymax);
    }

    static int64_t cell(double v) {
        return static_cast<int64_t>(std::clamp(std::floor(v), static_cast<double>(-kFar), static_cast<double>(kFar)));
    }
    // A span of cell numbers held to the grid.
    void clamp_cells(int64_t* i0, int64_t* i1, int64_t* j0, int64_t* j1) const {
        *i0 = std::clamp<int64_t>(*i0, 0, nx_ - 1);
        *i1 = std::clamp<int64_t>(*i1, 0, nx_ - 1);
        *j0 = std::clamp<int64_t>(*j0, 0, ny_ - 1);
        *j1 = std::clamp<int64_t>(*j1, 0, ny_ - 1);
    }

    // The cells a box touches; false past 64 cells.
    bool cells_of(const TGF_Box& b, int64_t* i0, int64_t* i1, int64_t* j0, int64_t* j1) const {
        *i0 = cell((static_cast<double>(b.xmin) - x0_) / side_);
        *i1 = cell((static_cast<double>(b.xmax) - x0_) / side_);
        *j0 = cell((static_cast<double>(b.ymin) - y0_) / side_);
        *j1 = cell((static_cast<double>(b.ymax) - y0_) / side_);
        return (*i1 - *i0 + 1) * (*j1 - *j0 + 1) <= 64;
    }

    void place(size_t k, const TGF_Box& b) {
        boxes_.push_back(b);
        int64_t i0, i1, j0, j1;
        if (!usable(b) || !cells_of(b, &i0, &i1, &j0, &j1)) {
            always_.push_back(static_cast<uint32_t>(k));
            return;
        }
        clamp_cells(&i0, &i1, &j0, &j1);
        for (int64_t j = j0; j <= j1; ++j) {
            for (int64_t i = i0; i <= i1; ++i) {
                cells_[static_cast<size_t>(j * nx_ + i)].push_back({b, static_cast<uint32_t>(k)});
            }
        }
    }

    struct Entry {
        TGF_Box box;  // as filed
        uint32_t q;
    };

    std::vector<TGF_Contour*> order_;
    std::vector<int32_t> prev_, next_;  // the neighbours still in the level, -1 at its ends
    std::vector<uint8_t> gone_;
    std::vector<TGF_Box> boxes_;  // by position
    mutable std::vector<uint32_t> seen_;  // the last query that met each position
    mutable uint32_t query_ = 0;
    std::vector<uint32_t> always_;
    std::vector<std::vector<Entry>> cells_;  // row by row, nx_ across
    int64_t nx_ = 1, ny_ = 1;
    double x0_ = 0, y0_ = 0, side_ = 1;
    size_t built_ = 0, removed_ = 0;
    int32_t last_ = -1;
};

struct Nesting_Tables {
    std::unordered_map<const TGF_Contour*, std::unique_ptr<Level_Index>> levels;
    // Walks of each level not yet indexed: a level gets its index on its fourth walk, so
    // that a scope that walks it once or twice does not pay for one.
    std::unordered_map<const TGF_Contour*, int> walks;
};

Nesting_Tables* nesting_tables() {
    std::shared_ptr<void>* slot = TGF_Ring_Test_Nesting_Tables();
    if (slot == nullptr) return nullptr;
    if (!*slot) *slot = std::make_shared<Nesting_Tables>();
    return static_cast<Nesting_Tables*>(slot->get());
}

void forget_levels() {
    std::shared_ptr<void>* slot = TGF_Ring_Test_Nesting_Tables();
    if (slot == nullptr || !*slot) return;
    auto* tables = static_cast<Nesting_Tables*>(slot->get());
    tables->levels.clear();
    tables->walks.clear();
}

// Drops what is kept of the level that head begins.
void forget_level(const TGF_Contour* head) {
    std::shared_ptr<void>* slot = TGF_Ring_Test_Nesting_Tables();
    if (head == nullptr || slot == nullptr || !*slot) return;
    auto* tables = static_cast<Nesting_Tables*>(slot->get());
    tables->levels.erase(head);
    tables->walks.erase(head);
}

// The level that began with old_head begins with new_head now: its index goes with it.
void move_level(const TGF_Contour* old_head, const TGF_Contour* new_head) {
    Nesting_Tables* tables = nesting_tables();
    auto found = tables->levels.find(old_head);
    if (found == tables->levels.end()) return;
    std::unique_ptr<Level_Index> kept = std::move(found->second);
    tables->levels.erase(found);
    tables->walks.erase(old_head);
    tables->levels[new_head] = std::move(kept);
}

// The index of the level that head begins (made on the level's fourth walk when it has 32
// contours or more), or null.
Level_Index* level_of(TGF_Contour* head) {
    if (head == nullptr) return nullptr;
    Nesting_Tables* tables = nesting_tables();
    if (tables == nullptr) return nullptr;
    auto found = tables->levels.find(head);
    if (found != tables->levels.end() && found->second->Current()) {
        if (!found->second->Outgrown()) return found->second.get();
        if (found->second->Live() >= 32) {
            found->second = found->second->Regrown();
            return found->second.get();
        }
    }
    if (found == tables->levels.end() && ++tables->walks[head] < 4) return nullptr;
    size_t k = 0;
    for (const TGF_Contour* t = head; t != nullptr && k < 32; t = t->next) ++k;
    if (k < 32) return nullptr;
    auto& slot = tables->levels[head];
    slot = std::make_unique<Level_Index>(head);
    return slot.get();
}

// Inserts a chain of contours, one by one, each from the head of the level.
TGF_Contour* insert_chain(TGF_Contour* head, TGF_Contour* chain) {
    while (chain != nullptr) {
        TGF_Contour* rest = chain->next;
        // Cutting a chain apart ends its level: an index kept of it would be wrong.
        if (rest != nullptr) forget_level(chain);
        chain->next = nullptr;
        head = insert_one(head, chain);
        chain = rest;
    }
    return head;
}

// One contour into a level: it moves down into the first contour that contains it, takes
// the contours it contains inside, and otherwise ends at the end of the level. An indexed
// level is walked from one contour whose box may meet c's to the next.
TGF_Contour* insert_one(TGF_Contour* head, TGF_Contour* c) {
    TGF_Contour** link = &head;
    TGF_Contour** level_link = link;
    Level_Index* level = level_of(head);
    std::vector<uint32_t> ahead;
    size_t next = 0;
    bool indexed = level != nullptr && level->Candidates(c, &ahead);
    while (true) {
        if (indexed) {
            // The contours passed over neither contain c nor lie in it.
            if (next < ahead.size()) {
                link = level->Link_To(ahead[next++], level_link);
            } else {
                link = level->End_Link(level_link);
            }
        }
        TGF_Contour* t = *link;
        if (t == nullptr) {
            c->next = nullptr;
            *link = c;
            if (level != nullptr) level->Append(c);
            return head;
        }
        // Either containment needs the boxes to meet: the other contours of the level are
        // passed at once.
        if (boxes_apart(t, c)) {
            if (!indexed) link = &t->next;
        } else if (TGF_Contour_Contains(t, c)) {
            link = level_link = &t->first_inner;
            level = level_of(t->first_inner);
            next = 0;
            indexed = level != nullptr && level->Candidates(c, &ahead);
        } else if (TGF_Contour_Contains(c, t)) {
            // t leaves the level: an index of the level marks it gone (and moves to the
            // level's new first contour when t was its first); a level walked contour by
            // contour drops its index.
            TGF_Contour* const old_head = *level_link;
            *link = t->next;
            t->next = nullptr;
            if (indexed) {
                level->Remove(ahead[next - 1]);
                if (*level_link == nullptr) {
                    forget_level(old_head);
                    level = nullptr;
                    indexed = false;
                } else if (*level_link != old_head) {
                    move_level(old_head, *level_link);
                }
            } else {
                forget_level(old_head);
                level = nullptr;
            }
            c->first_inner = insert_chain(t, c->first_inner);
        } else if (!indexed) {
            link = &t->next;
        }
    }
}

}  // namespace

TGF_Contour* TGF_Contour_Insert(TGF_Contour* first, TGF_Contour* c) {
    if (c == nullptr) return first;
    if (first == nullptr) return c;
    TGF_Ring_Test_Scope ring_tests;
    return insert_chain(first, c);
}

TGF_Contour* TGF_Contour_Tree_Insert(TGF_Contour* first, TGF_Contour* other) {
    TGF_Ring_Test_Scope ring_tests;
    std::vector<TGF_Contour*> pending;
    if (other != nullptr) pending.push_back(other);
    TGF_Contour* t = first;
    while (!pending.empty()) {
        TGF_Contour* c = pending.back();
        pending.pop_back();
        TGF_Contour* next = c->next;
        TGF_Contour* inner = c->first_inner;
        // Here levels are also entered past their heads and restructured: no level indexes.
        forget_levels();
        c->next = nullptr;
        c->first_inner = nullptr;
        if (t == nullptr) {
            t = c;
        } else if (TGF_Contour_Contains(t, c)) {
            t->first_inner = insert_one(t->first_inner, c);
        } else if (TGF_Contour_Contains(c, t)) {
            TGF_Contour* rest = t->next;
            t->next = nullptr;
            c->first_inner = t;
            t = insert_chain(c, rest);
        } else {
            t->next = insert_one(t->next, c);
        }
        // The contour's inner tree goes in before the trees that followed it.
        if (next != nullptr) pending.push_back(next);
        if (inner != nullptr) pending.push_back(inner);
    }
    return t;
}

void TGF_Signet_Renest(TGF_Signet* group) {
    if (group == nullptr) return;
    group->root = TGF_Contour_Tree_Insert(nullptr, group->root);
}

namespace {

struct Ring_Tests_Deleter {
    void operator()(TGF_Ring_Tests* tests) const { TGF_Ring_Tests_Free(tests); }
};

// What the filing keeps of one group: the nesting's tables, the tree's box with its empty
// components as they are, and the group's root and EE box as the last filing left them.
struct Group_Filing {
    std::unique_ptr<TGF_Ring_Tests, Ring_Tests_Deleter> tests;
    uint64_t frees = 0;
    const TGF_Contour* root = nullptr;
    TGF_Box ee{};
    TGF_Box tree{};
    bool valid = false;
};

std::unordered_map<const TGF_Signet*, Group_Filing>& group_filings() {
    static std::unordered_map<const TGF_Signet*, Group_Filing> filings;
    return filings;
}

bool same_box(const TGF_Box& a, const TGF_Box& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

void TGF_Signet_File_Contour(TGF_Signet* group, TGF_Contour* contour) {
    if (group == nullptr || contour == nullptr) return;
    Group_Filing& kept = group_filings()[group];
    if (!kept.valid || kept.frees != TGF_Contour_Frees() || kept.root != group->root ||
        !same_box(kept.ee, group->EE)) {
        kept.tests.reset();
        kept.valid = false;
    }
    // The new contours' corners, before the nesting links them into the tree.
    TGF_Box added;
    TGF_Bounds_Reset(&added);
    for (const TGF_Contour* c = contour; c != nullptr; c = c->next) extend_box(&added, c->bounds);
    // A group's first contour needs no tables: most groups of a drawing hold one or two.
    if (kept.tests == nullptr && group->root != nullptr) kept.tests.reset(TGF_Ring_Tests_Create());
    {
        TGF_Ring_Test_Scope lent(kept.tests.get());
        group->root = TGF_Contour_Insert(group->root, contour);
    }
    if (kept.valid) {
        extend_box(&kept.tree, added);
    } else {
        kept.tree = tree_box(group->root);
    }
    group->EE = settled_group_box(kept.tree);
    kept.frees = TGF_Contour_Frees();
    kept.root = group->root;
    kept.ee = group->EE;
    kept.valid = true;
}

void TGF_Signet_Forget_Filing(const TGF_Signet* group) {
    if (group == nullptr) return;
    auto& filings = group_filings();
    if (!filings.empty()) filings.erase(group);
}

namespace {

// A colour-group list's groups by colour key (the first group of each key), with the list's
// head and the last node taken in.
struct Colour_Index {
    const TGF_Colour_Group_Node* head = nullptr;
    TGF_Colour_Group_Node* last = nullptr;
    std::unordered_map<int32_t, const TGF_Colour_Group_Node*> first_of_key;

    void Take(TGF_Colour_Group_Node* from) {
        for (TGF_Colour_Group_Node* n = from; n != nullptr; n = n->next) {
            if (n->group != nullptr) first_of_key.emplace(n->group->colour_key, n);
            last = n;
        }
    }
    void Rebuild(TGF_Colour_Group_Node* list) {
        *this = Colour_Index{};
        head = list;
        Take(list);
    }
};

std::unordered_map<const void*, Colour_Index>& colour_indexes() {
    static std::unordered_map<const void*, Colour_Index> indexes;
    return indexes;
}

}  // namespace

TGF_Signet* TGF_Colour_Group_Of(TGF_Colour_Group_Node** list, int32_t key, TGF_Colour_Group_Node*** end) {
    if (end != nullptr) *end = list;
    if (list == nullptr) return nullptr;
    if (*list == nullptr) {
        TGF_Colour_Group_Index_Forget(list);
        return nullptr;
    }
    Colour_Index& index = colour_indexes()[list];
    if (index.head != *list) {
        index.Rebuild(*list);
    } else if (index.last != nullptr && index.last->next != nullptr) {
        index.Take(index.last->next);
    }
    auto found = index.first_of_key.find(key);
    if (found != index.first_of_key.end() &&
        (found->second->group == nullptr || found->second->group->colour_key != key)) {
        // A node's group changed since it was taken in: look again from the head.
        index.Rebuild(*list);
        found = index.first_of_key.find(key);
    }
    if (end != nullptr) *end = &index.last->next;
    return found != index.first_of_key.end() ? found->second->group : nullptr;
}

void TGF_Colour_Group_Index_Forget(TGF_Colour_Group_Node* const* list) {
    auto& indexes = colour_indexes();
    if (!indexes.empty()) indexes.erase(list);
}
