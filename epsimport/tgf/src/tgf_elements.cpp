/*
 * Turns contours into chains of line and circle elements, finds where the elements cross, and
 * traces new contours along the pieces between crossings. Converted contours go into a tree or
 * onto the working list in TGF_State; crossings and element joints go as records into the cut list
 * there. The order of calls matters: convert, intersect and mark the joints, pair the records with
 * TGF_Cut_List_Pair, then trace, and finally free both lists. Intersecting can move element ends
 * slightly, and a neighbour's end is moved along with them so that chains stay connected.
 */
#include "tgf_elements.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "tgf_biarcs.h"
#include "tgf_bounds.h"
#include "tgf_circles.h"
#include "tgf_inside.h"
#include "tgf_orientation.h"
#include "tgf_records.h"
#include "tgf_rings.h"
#include "tgf_state.h"
#include "tgf_tree_walk.h"

namespace {

// Serves both as a length in coordinates and as a distance between element parameters, which run
// from 0 to 1.
constexpr double Eps = 1e-6;
// Ten times Eps, as a part of the element's chord. A cut at a line's very start lies at a
// parameter of about 1e-5 after that end is pushed outwards, which inside() accepts.
constexpr double Nudge_Factor = 9.999999999999999e-06;

// Demands a distance of Eps from both ends, so that a crossing at a vertex is not recorded as one
// in the middle of an element.
bool inside(double s) { return s >= Eps && s <= 0.999999; }

TGF_LCx* ring_of(const TGF_Contour* c) { return static_cast<TGF_LCx*>(c->elements); }

// Ends at null for an open chain and on returning to first for a ring. The next link is read
// before f runs, so f may alter that link without upsetting the walk.
template <class F>
void each_element(TGF_LCx* first, F&& f) {
    TGF_LCx* e = first;
    while (e != nullptr) {
        TGF_LCx* next = e->next;
        f(e);
        e = next;
        if (e == first) break;
    }
}

// A list of the pointers in chain order, which stays usable while links are changed. Null or a
// contour of another kind gives an empty list.
std::vector<TGF_LCx*> elements_of(const TGF_Contour* c) {
    std::vector<TGF_LCx*> v;
    if (c != nullptr && c->kind == TGF_KIND_LCX) each_element(ring_of(c), [&v](TGF_LCx* e) { v.push_back(e); });
    return v;
}

// The part of the arc's sweep covered on reaching (x, y): 0 at the start, 0.5 halfway, 1 at the
// end. Without a positive sweep the result 1e9 fails both inside() and the near-end test, so no
// cut results.
double circle_param(const TGF_LCx* c, double x, double y) {
    if (!(c->Te > 0)) return 1e9;
    return TGF_Sweep_Angle(c->sx - c->a, c->sy - c->b, x - c->a, y - c->b, c->radius) / c->Te;
}

// Each crossing becomes two records with the roles exchanged: one arrives on a and goes on along
// b, the other arrives on b and goes on along a. Tracing therefore changes from one element to the
// other at a crossing.
void record(TGF_LCx* a, double t, TGF_LCx* b, double u, double x, double y) {
    TGF_Cut_Add(a, t, b, u, x, y);
    TGF_Cut_Add(b, u, a, t, x, y);
}

// Moves the end that the parameter s falls on; for any other s the element stays as it is.
void nudge_by(TGF_LCx* e, double s) {
    if (std::fabs(s) < Eps) {
        TGF_LCx_Nudge_End(e, 0);
    } else if (std::fabs(s - 1) < Eps) {
        TGF_LCx_Nudge_End(e, 1);
    }
}

// ta belongs to the first element passed in and tb to the second, whichever of them is the line.
struct Solution {
    double x, y, ta, tb;
};

// The two crossings of a line and a circle element (either order); false when none.
bool line_circle(TGF_LCx* a, TGF_LCx* b, Solution out[2]) {
    if (!TGF_LCx_Bounds_Overlap(a, b)) return false;
    const bool a_line = a->L_C == TGF_LINE;
    const TGF_LCx* L = a_line ? a : b;
    const TGF_LCx* C = a_line ? b : a;
    // For a line, a and b hold the vector from start to end; for a circle they hold the centre.
    double dx = L->a, dy = L->b;
    double c = dx * dx + dy * dy;
    // c is the squared length, so a line no longer than 0.001 gives no crossing, and the divisions
    // below never meet a zero.
    if (c <= Eps) return false;
    double px = L->sx - C->a, py = L->sy - C->b;
    // Puts the line's point at parameter s into the circle's equation and solves the quadratic.
    // For a line from (-2, 0) along (4, 0) and a unit circle at the origin, c = 16, al = -0.5 and
    // f = 0.0625, which gives s = 0.75 and 0.25, the points (1, 0) and (-1, 0). A tangent line has
    // f = 0 and yields the same point twice.
    double al = (px * dx + py * dy) / c;
    double f = al * al - (px * px + py * py - C->radius * C->radius) / c;
    if (f < 0) return false;
    double root = std::sqrt(f);
    // The larger parameter comes first. intersect_curved relies on this fixed order when it solves
    // again and takes the solution with the same index.
    double s[2] = {root - al, -al - root};
    for (int k = 0; k < 2; ++k) {
        double x = L->sx + s[k] * dx, y = L->sy + s[k] * dy;
        double tc = circle_param(C, x, y);
        out[k] = {x, y, a_line ? s[k] : tc, a_line ? tc : s[k]};
    }
    return true;
}

// Crossings of the two full circles, each with its parameters on both arcs; whether they lie on
// the arcs is left to the caller. Centres that agree within Eps in both coordinates give none,
// even for equal radii.
bool circle_circle(TGF_LCx* a, TGF_LCx* b, Solution out[2]) {
    if (!TGF_LCx_Bounds_Overlap(a, b)) return false;
    double xa = a->a, ya = a->b, xb = b->a, yb = b->b;
    double ra = a->radius, rb = b->radius;
    double px[2], py[2];
    // This form divides by the difference of the centres' heights, hence the separate case for
    // equal heights. With radius 5 and centres (0, 0) and (0, 6), K = 36, p = 3, q = 0 and D = 64,
    // which gives the points (4, 3) and (-4, 3).
    if (std::fabs(ya - yb) > Eps) {
        // Radical line y = p + q x, into the circle of A.
        double K = ra * ra - rb * rb + xb * xb - xa * xa + yb * yb - ya * ya;
        double p = K / (2 * (yb - ya)), q = -(xb - xa) / (yb - ya);
        double A = 1 + q * q;
        double B = 2 * (q * (p - ya) - xa);
        double Cc = xa * xa + (p - ya) * (p - ya) - ra * ra;
        double D = B * B - 4 * A * Cc;
        if (D < 0) return false;
        double r = std::sqrt(D);
        px[0] = (-B + r) / (2 * A);
        px[1] = (-B - r) / (2 * A);
        py[0] = p + q * px[0];
        py[1] = p + q * px[1];
    } else if (std::fabs(xa - xb) > Eps) {
        // With centres at equal height the two points share one x. For radius 5 and centres (0, 0)
        // and (6, 0), x = 3 and D = 16, so the points are (3, -4) and (3, 4).
        double x = (ra * ra - rb * rb + xb * xb - xa * xa) / (2 * (xb - xa));
        double D = ra * ra - (xa - x) * (xa - x);
        if (D < 0) return false;
        double r = std::sqrt(D);
        px[0] = px[1] = x;
        py[0] = ya - r;
        py[1] = ya + r;
    } else {
        return false;  // concentric
    }
    for (int k = 0; k < 2; ++k) out[k] = {px[k], py[k], circle_param(a, px[k], py[k]), circle_param(b, px[k], py[k])};
    return true;
}

// Solves, and while the crossing falls on an end of either line, pushes that end outwards and
// solves again, for at most four rounds. The lines may have been moved even when the result is
// false.
bool intersect_lines(TGF_LCx* a, TGF_LCx* b) {
    // Neighbouring lines already meet in their common vertex and, unless they are collinear,
    // cannot meet again.
    if (b == a->next || b == a->previous) return false;
    double t = 0, u = 0;
    for (int pass = 0; pass < 4; ++pass) {
        if (!TGF_LCx_Bounds_Overlap_Slack(a, b)) return false;
        if (!TGF_Line_Line_Params(a, b, &t, &u)) return false;
        if (!TGF_Cut_Near_End(t, u, a, b)) break;
        nudge_by(a, t);
        nudge_by(b, u);
        // The fourth nudge has no further round to follow it, so the parameters are computed once
        // more; otherwise t and u would belong to the lines before they moved.
        if (pass == 3) {
            if (!TGF_LCx_Bounds_Overlap_Slack(a, b)) return false;
            if (!TGF_Line_Line_Params(a, b, &t, &u)) return false;
        }
    }
    if (!inside(t) || !inside(u)) return false;
    record(a, t, b, u, a->sx + t * a->a, a->sy + t * a->b);
    return true;
}

// Neighbours are not turned away here, since an arc can cross the next element a second time away
// from their common vertex. Each of the two solutions is handled on its own and gets at most one
// nudge.
bool intersect_curved(TGF_LCx* a, TGF_LCx* b) {
    auto solve = [a, b](Solution s[2]) {
        return (a->L_C == TGF_LINE || b->L_C == TGF_LINE) ? line_circle(a, b, s) : circle_circle(a, b, s);
    };
    bool found = false;
    Solution s[2];
    for (int k = 0; k < 2; ++k) {
        // Solved anew for each k, because the first round may have moved an end. When the second
        // solve fails, a cut already recorded still counts.
        if (!solve(s)) return found;
        Solution p = s[k];
        if (inside(p.ta) && inside(p.tb)) {
            record(a, p.ta, b, p.tb, p.x, p.y);
            found = true;
            continue;
        }
        if (!TGF_Cut_Near_End(p.ta, p.tb, a, b)) continue;
        nudge_by(a, p.ta);
        nudge_by(b, p.tb);
        if (!solve(s)) return found;
        p = s[k];
        if (inside(p.ta) && inside(p.tb)) {
            record(a, p.ta, b, p.tb, p.x, p.y);
            found = true;
        }
    }
    return found;
}

// The pairs (i, j), i < j, of a ring's elements whose boxes may overlap, so that a test of
// every pair looks at these only. They are found by a sweep over x of the boxes as they
// were (the snapshot), widened by a margin; an element that a step may have moved (the
// nudges of the crossing search and of the collinear separation) is checked against its
// widened snapshot, and when one has left it the pairs are found again from the current
// boxes. So exactly the pairs that overlap when a test of every pair reaches them are tried,
// in the same order.
class Near_Pairs {
public:
    // Keeps a reference to v, so the vector must outlive this object and keep its elements in
    // place while pairs are handed out.
    explicit Near_Pairs(const std::vector<TGF_LCx*>& v) : v_(v) {
        index_.reserve(v.size());
        for (size_t i = 0; i < v.size(); ++i) index_.emplace(v[i], static_cast<uint32_t>(i));
        build();
    }

    // Row i: the js of its pairs, ascending.
    const uint32_t* row_begin(size_t i) const { return pairs_.data() + row_start_[i]; }
    // Points into pairs_, so it is no longer valid after build(); For_Each fetches its position
    // again for that reason.
    const uint32_t* row_end(size_t i) const { return pairs_.data() + row_start_[i + 1]; }

    // Calls f (a, b) for each pair in the order of a loop over i and then j > i.
    template <class F>
    void For_Each(F&& f) {
        for (size_t i = 0; i < v_.size(); ++i) {
            const uint32_t* k = row_begin(i);
            while (k != row_end(i)) {
                const uint32_t j = *k;
                f(v_[i], v_[j]);
                // Both elements of the pair are checked, as f may have moved either one.
                if (moved(i) || moved(j)) {
                    build();
                    // Goes on behind j, so no pair is tried twice. If the row was 3, 5, 9 and
                    // becomes 4, 5, 7, 9 after the pair with 5, the next partner is 7; a plain
                    // double loop would have passed 4 by then as well.
                    k = std::upper_bound(row_begin(i), row_end(i), j);
                } else {
                    ++k;
                }
            }
        }
    }

private:
    struct Snap {
        double xmin, xmax, ymin, ymax;
        bool kept;
    };

    // Element e's snapshot: the one at position hint when e stands there (a ring's
    // neighbours mostly stand next to it), else found by its address.
    bool left_snapshot(const TGF_LCx* e, size_t hint) const {
        // The ends of an open chain have a null neighbour, which cannot have moved.
        if (e == nullptr) return false;
        size_t at = hint;
        if (hint >= v_.size() || v_[hint] != e) {
            auto found = index_.find(e);
            if (found == index_.end()) return false;
            at = found->second;
        }
        const Snap& s = snap_[at];
        if (!s.kept) return false;
        // Written as a negated "still within", so that a box that has since turned into NaN counts
        // as having left.
        return !(e->xmin >= s.xmin - margin_ && e->xmax <= s.xmax + margin_ && e->ymin >= s.ymin - margin_ &&
                 e->ymax <= s.ymax + margin_);
    }

    // Whether element i or one of its neighbours has left its snapshot.
    bool moved(size_t i) const {
        // Moving an end of an element moves the adjoining end of its neighbour and recomputes that
        // neighbour's box, so both neighbours are looked at too. The hints wrap round at the ends
        // of the vector.
        const TGF_LCx* e = v_[i];
        const size_t n = v_.size();
        return left_snapshot(e, i) || left_snapshot(e->previous, i == 0 ? n - 1 : i - 1) ||
               left_snapshot(e->next, i + 1 == n ? 0 : i + 1);
    }

    // Takes a new snapshot of all boxes and builds the pair rows from it. It runs in the
    // constructor and again whenever a moved element has left its snapshot.
    void build() {
        const size_t n = v_.size();
        snap_.resize(n);
        // The kept boxes, to be sorted for the sweep (by xmin, then position).
        struct Item {
            Snap box;
            uint32_t i;
        };
        std::vector<Item> swept;
        swept.reserve(n);
        double longest = 0;
        for (size_t i = 0; i < n; ++i) {
            const TGF_LCx* e = v_[i];
            // A box with a NaN overlaps nothing; an infinite one is kept.
            const bool kept = !(std::isnan(e->xmin) || std::isnan(e->xmax) || std::isnan(e->ymin) ||
                                std::isnan(e->ymax));
            snap_[i] = {e->xmin, e->xmax, e->ymin, e->ymax, kept};
            if (!kept) continue;
            longest = std::max({longest, e->xmax - e->xmin, e->ymax - e->ymin});
            swept.push_back({snap_[i], static_cast<uint32_t>(i)});
        }
        // Several times the most that one nudge moves an end (a part of its element's
        // length), so that nudges seldom take an element out of its widened snapshot.
        margin_ = std::isfinite(longest) ? std::max(1e-2, longest * 1e-4) : 1e-2;
        // Either box may have drifted by one margin without causing a rebuild, hence two margins;
        // the rest covers the Eps of TGF_LCx_Bounds_Overlap_Slack. A margin of 0.01 gives
        // 0.020002.
        const double slack = 2 * margin_ + 2 * Eps;
        std::sort(swept.begin(), swept.end(), [](const Item& a, const Item& b) {
            return a.box.xmin < b.box.xmin || (a.box.xmin == b.box.xmin && a.i < b.i);
        });
        // The sweep twice: once counting each row's pairs, once placing them, the rows one
        // after another; then each row ascending.
        row_start_.assign(n + 1, 0);
        pairs_.clear();
        for (int pass = 0; pass < 2; ++pass) {
            for (size_t p = 0; p < swept.size(); ++p) {
                const Snap& a = swept[p].box;
                for (size_t q = p + 1; q < swept.size(); ++q) {
                    const Snap& b = swept[q].box;
                    // The items are sorted by xmin, so once one starts too far to the right, all
                    // later ones do too.
                    if (!(b.xmin <= a.xmax + slack)) break;
                    if (a.ymin - slack <= b.ymax && b.ymin - slack <= a.ymax) {
                        // A pair is filed under its smaller position, whichever box the sweep met
                        // first.
                        const uint32_t i = std::min(swept[p].i, swept[q].i);
                        if (pass == 0) {
                            // Counted one place further on, so that the running sum turns counts
                            // into row starts: counts 2, 0, 3 become 0, 2, 2, 5.
                            ++row_start_[i + 1];
                        } else {
                            pairs_[fill_[i]++] = std::max(swept[p].i, swept[q].i);
                        }
                    }
                }
            }
            if (pass == 0) {
                for (size_t i = 0; i < n; ++i) row_start_[i + 1] += row_start_[i];
                pairs_.resize(row_start_[n]);
                fill_.assign(row_start_.begin(), row_start_.end() - 1);
            }
        }
        // The sweep delivers partners in order of x, while For_Each and its upper_bound need them
        // by position.
        for (size_t i = 0; i < n; ++i) std::sort(pairs_.begin() + row_start_[i], pairs_.begin() + row_start_[i + 1]);
    }

    const std::vector<TGF_LCx*>& v_;
    std::unordered_map<const TGF_LCx*, uint32_t> index_;
    std::vector<Snap> snap_;
    // row_start_ has one entry more than there are elements, so row i ends where row i + 1 starts.
    // fill_ holds the next free place in each row during the second sweep.
    std::vector<size_t> row_start_, fill_;
    std::vector<uint32_t> pairs_;
    double margin_ = 1e-2;
};

// Puts c at the head of the list. Both of its tree links are overwritten, so c must not be part of
// a tree.
void link_work(TGF_Contour* c) {
    // The working list runs through the first-inner links; next links lead back.
    c->first_inner = TGF_State.Work_List;
    c->next = nullptr;
    if (TGF_State.Work_List != nullptr) TGF_State.Work_List->next = c;
    TGF_State.Work_List = c;
}

// tail is the address of the link to be filled next, so no list head has to be treated specially.
// The node's type and radius describe the piece that ends at it, taken from the element on which r
// arrives. If no node can be created, list and count stay as they were.
void append_node(TGF_Contour* c, VM_Zone zone, TGF_LC_Node**& tail, const TGF_Cut* r) {
    const TGF_LCx* e = r->arrive;
    bool circle = e != nullptr && e->L_C == TGF_CIRCLE;
    TGF_LC_Node* n = TGF_LC_Node_Create(zone, circle ? 1 : 0, static_cast<float>(r->x), static_cast<float>(r->y),
                                        circle ? static_cast<float>(e->radius) : 0.0f);
    if (n == nullptr) return;
    *tail = n;
    tail = &n->next;
    ++c->count;
}

}  // namespace

// Builds a separate contour in the given zone and leaves the source unchanged. Point, node and
// element contours can be converted; other kinds, and a failed conversion, return null.
TGF_Contour* TGF_Contour_To_Elements(const TGF_Contour* contour, VM_Zone zone) {
    if (contour == nullptr) return nullptr;
    TGF_Contour* c = nullptr;
    switch (contour->kind) {
        case TGF_KIND_POINTS: c = TGF_Contour_To_LCx_Contour(contour, zone); break;
        case TGF_KIND_NODES: c = TGF_Contour_Node_To_LCx_Contour(contour, zone); break;
        case TGF_KIND_LCX: c = TGF_Contour_Copy_LCx(contour, zone); break;
        default: return nullptr;
    }
    if (c == nullptr) return nullptr;
    // The result stands alone; its place in a tree or on the working list is set by whoever
    // receives it.
    c->first_inner = c->next = nullptr;
    if (!c->closed) {
        c->orientation = TGF_UNKNOWN_ORIENTED;
    } else if (c->orientation == TGF_UNKNOWN_ORIENTED) {
        // An orientation the conversion already supplied is kept; just an unknown one is computed.
        TGF_Contour_Compute_Orientation(c);
    }
    TGF_Contour_Compute_Bounds(c);
    // Zero means that the joints of this contour have not been put into the cut list yet;
    // TGF_Contour_Mark_Split sets it to 1.
    c->paint_number = 0;
    return c;
}

TGF_Contour* TGF_Contour_Tree_To_Elements(const TGF_Contour* first, VM_Zone zone) {
    return tgf_detail::Convert_Tree(first, [zone](const TGF_Contour* c) { return TGF_Contour_To_Elements(c, zone); });
}

// Converts the contour with everything inside it, without its siblings.
TGF_Contour* TGF_Contour_Subtree_To_Elements(const TGF_Contour* contour, VM_Zone zone) {
    return tgf_detail::Convert_Subtree(contour, [zone](const TGF_Contour* c) { return TGF_Contour_To_Elements(c, zone); });
}

void TGF_Contour_Convert_To_Elements(const TGF_Contour* contour) {
    // Zone 0 has to match the zone that TGF_Work_List_Free passes when it frees the list.
    TGF_Contour* c = TGF_Contour_To_Elements(contour, 0);
    if (c != nullptr) link_work(c);
}

void TGF_Contour_Tree_Convert_To_Elements(const TGF_Contour* first) {
    tgf_detail::Walk_Tree(first, [](const TGF_Contour* c) { TGF_Contour_Convert_To_Elements(c); });
}

void TGF_Work_List_Free() {
    TGF_Contour* c = TGF_State.Work_List;
    while (c != nullptr) {
        TGF_Contour* next = c->first_inner;
        // The links are cut before the contour is freed, since on this list first_inner leads to
        // the next entry and not to an inner contour.
        c->first_inner = c->next = nullptr;
        TGF_Contour_Free(&c, 0);
        c = next;
    }
    TGF_State.Work_List = nullptr;
}

// One record says: arrive on element at parameter t, go on along other from parameter u, at the
// point (x, y). Records are appended, so the list keeps the order in which they were found, and
// tracing starts from them in that order. When the allocation fails, no record is added.
void TGF_Cut_Add(TGF_LCx* element, double t, TGF_LCx* other, double u, double x, double y) {
    auto* r = static_cast<TGF_Cut*>(VM_Alloc(sizeof(TGF_Cut), 0));
    if (r == nullptr) return;
    r->arrive = element;
    r->t = t;
    r->cont = other;
    r->u = u;
    r->x = x;
    r->y = y;
    if (TGF_State.Cut_Tail != nullptr) {
        TGF_State.Cut_Tail->next = r;
    } else {
        TGF_State.Cut_Head = r;
    }
    TGF_State.Cut_Tail = r;
}

// Records every joint between two elements as a passage from the end of one (t = 1) to the start
// of the next (u = 0), which lets tracing run on through vertices without a crossing. The first
// joint of an open chain has no arriving element.
void TGF_Contour_Mark_Split(TGF_Contour* c) {
    if (c == nullptr || c->kind != TGF_KIND_LCX) return;
    c->paint_number = 1;
    TGF_LCx* first = ring_of(c);
    if (first == nullptr) return;
    TGF_LCx* last = first;
    each_element(first, [&last](TGF_LCx* e) {
        TGF_Cut_Add(e->previous, 1.0, e, 0.0, e->sx, e->sy);
        last = e;
    });
    // An open chain gets one more record for its far end, with nothing to go on along, so a trace
    // stops there.
    if (first->previous == nullptr) TGF_Cut_Add(last, 1.0, nullptr, 0.0, last->ex, last->ey);
}

// Gives each record its successor: the next record met when travelling along the element it
// continues on. If records arrive on an element at 0.3, 0.7 and 1, the one that continues there
// from 0.3 is followed by the one at 0.7. All cuts and joints must be in the list before this
// runs, as a later record would change who follows whom.
void TGF_Cut_List_Pair() {
    // Records by the element they arrive on, in order of their parameter there.
    std::unordered_map<const TGF_LCx*, std::vector<TGF_Cut*>> arriving;
    for (TGF_Cut* r = TGF_State.Cut_Head; r != nullptr; r = r->next) {
        if (r->arrive != nullptr) arriving[r->arrive].push_back(r);
    }
    for (auto& [e, v] : arriving) {
        // Stable, so records with equal parameters stay in list order and the choice among them is
        // repeatable.
        std::stable_sort(v.begin(), v.end(), [](const TGF_Cut* a, const TGF_Cut* b) { return a->t < b->t; });
    }
    auto least_above = [](const std::vector<TGF_Cut*>& v, double u) -> TGF_Cut* {
        auto it = std::upper_bound(v.begin(), v.end(), u, [](double value, const TGF_Cut* r) { return value < r->t; });
        if (it != v.end() && (*it)->t - u < 2) return *it;
        return nullptr;
    };
    for (TGF_Cut* r = TGF_State.Cut_Head; r != nullptr; r = r->next) {
        r->successor = nullptr;
        // The end of an open chain keeps a null successor.
        if (r->cont == nullptr) continue;
        auto found = arriving.find(r->cont);
        if (found == arriving.end()) continue;
        TGF_Cut* s = least_above(found->second, r->u);
        // If nothing lies strictly above u, a record at practically the same parameter is
        // accepted: continuing from u = 1 finds nothing above, but from 0.999999 it finds the
        // joint at t = 1.
        if (s == nullptr) s = least_above(found->second, r->u - 1e-6);
        r->successor = s;
    }
}

void TGF_Cut_List_Free() {
    TGF_Cut* r = TGF_State.Cut_Head;
    while (r != nullptr) {
        TGF_Cut* next = r->next;
        VM_Free(sizeof(TGF_Cut), r, 0);
        r = next;
    }
    // Both pointers are reset, since TGF_Cut_Add decides by the tail whether a new list begins.
    TGF_State.Cut_Head = TGF_State.Cut_Tail = nullptr;
}

int32_t TGF_Cut_List_Count() {
    int32_t n = 0;
    for (TGF_Cut* r = TGF_State.Cut_Head; r != nullptr; r = r->next) ++n;
    return n;
}

bool TGF_Contour_Bounds_Overlap(const TGF_Contour* a, const TGF_Contour* b) {
    return b->bounds.xmax >= a->bounds.xmin && a->bounds.xmax >= b->bounds.xmin && a->bounds.ymin <= b->bounds.ymax &&
           b->bounds.ymin <= a->bounds.ymax;
}

bool TGF_LCx_Overlaps_Contour(const TGF_LCx* e, const TGF_Contour* c) {
    return e->xmin <= c->bounds.xmax && e->xmax >= c->bounds.xmin && e->ymin <= c->bounds.ymax &&
           e->ymax >= c->bounds.ymin;
}

// Boxes that merely touch count as overlapping, but no tolerance is added.
bool TGF_LCx_Bounds_Overlap(const TGF_LCx* a, const TGF_LCx* b) {
    return b->xmax >= a->xmin && a->xmax >= b->xmin && a->ymin <= b->ymax && b->ymin <= a->ymax;
}

// The widening by Eps matters for horizontal and vertical lines, whose boxes are flat and could
// miss each other through rounding.
bool TGF_LCx_Bounds_Overlap_Slack(const TGF_LCx* a, const TGF_LCx* b) {
    return a->xmin - Eps <= b->xmax && a->xmax + Eps >= b->xmin && a->ymin - Eps <= b->ymax &&
           a->ymax + Eps >= b->ymin;
}

// Solves start + t * direction of A = start + u * direction of B by determinants. For A from (0,
// 0) along (4, 0) and B from (2, -1) along (0, 2), den = -8 and both t and u are 0.5. Parallel
// lines, and lines so short that den stays below Eps, return false and leave t and u untouched.
// The parameters may lie outside 0 to 1.
bool TGF_Line_Line_Params(const TGF_LCx* A, const TGF_LCx* B, double* t, double* u) {
    double ax = A->a, ay = A->b, bx = B->a, by = B->b;
    double den = ay * bx - ax * by;
    if (std::fabs(den) < Eps) return false;
    double dx = A->sx - B->sx, dy = A->sy - B->sy;
    *t = (by * dx - bx * dy) / den;
    *u = (ay * dx - ax * dy) / den;
    return true;
}

// True when the crossing lies on both elements within Eps and falls on an end of at least one, so
// that a nudge may help.
bool TGF_Cut_Near_End(double t, double u, const TGF_LCx* a, const TGF_LCx* b) {
    auto in = [](double s, double lo, double hi) { return s >= lo && s <= hi; };
    if (b == a->next) {
        // For neighbours the ranges leave out the common vertex: t = 1 with u = 0 is their joint
        // and gives false here, whereas for elements that are not neighbours it gives true.
        return in(t, -Eps, 0.999999) && in(u, Eps, 1.000001) && (std::fabs(t) < Eps || std::fabs(u - 1) < Eps);
    }
    if (b == a->previous) {
        return in(t, Eps, 1.000001) && in(u, -Eps, 0.999999) && (std::fabs(t - 1) < Eps || std::fabs(u) < Eps);
    }
    return in(t, -Eps, 1.000001) && in(u, -Eps, 1.000001) &&
           (std::fabs(t) < Eps || std::fabs(t - 1) < Eps || std::fabs(u) < Eps || std::fabs(u - 1) < Eps);
}

// Recomputes everything derived from the end points and the radius: centre or direction, sweep and
// box. It has to follow every change of an end, as the overlap tests and crossing formulas read
// these values and not the ends alone.
void TGF_LCx_Update(TGF_LCx* e) {
    if (e == nullptr) return;
    if (e->L_C == TGF_CIRCLE) {
        double cx = 0, cy = 0;
        if (TGF_Circle_Centre_Double(e->sx, e->sy, e->ex, e->ey, e->radius, &cx, &cy)) {
            e->a = cx;
            e->b = cy;
            TGF_Box_Double box{};
            TGF_Arc_Ordered(&box, e->sx, e->sy, e->ex, e->ey, cx, cy, e->radius);
            e->xmin = box.xmin;
            e->xmax = box.xmax;
            e->ymin = box.ymin;
            e->ymax = box.ymax;
            e->Te = TGF_Sweep_Angle(e->sx - cx, e->sy - cy, e->ex - cx, e->ey - cy, e->radius);
            return;
        }
        e->L_C = TGF_LINE;  // no centre for the chord: the element becomes its chord
        // The change is lasting: later updates treat the element as a line, even if its ends move
        // again.
        e->radius = 0;
    }
    e->a = e->ex - e->sx;
    e->b = e->ey - e->sy;
    // A line's parameter already runs from 0 to 1 along its vector.
    e->Te = 1.0;
    e->xmin = std::min(e->sx, e->ex);
    e->xmax = std::max(e->sx, e->ex);
    e->ymin = std::min(e->sy, e->ey);
    e->ymax = std::max(e->sy, e->ey);
}

// Lengthens the element at its start (which = 0) or its end (any other value) by about 1e-5 of its
// chord. The line from (0, 0) to (10, 0) gets its start moved to (-0.0001, 0). An arc's end moves
// along the chord as well, and the update then finds a new centre for the unchanged radius.
void TGF_LCx_Nudge_End(TGF_LCx* e, int which) {
    if (e == nullptr) return;
    double dx = Nudge_Factor * (e->ex - e->sx), dy = Nudge_Factor * (e->ey - e->sy);
    if (which == 0) {
        e->sx -= dx;
        e->sy -= dy;
        if (e->previous != nullptr) {
            // The neighbour shares this vertex and has to follow, otherwise a gap would open in
            // the chain.
            e->previous->ex = e->sx;
            e->previous->ey = e->sy;
            TGF_LCx_Update(e->previous);
        }
    } else {
        e->ex += dx;
        e->ey += dy;
        if (e->next != nullptr) {
            e->next->sx = e->ex;
            e->next->sy = e->ey;
            TGF_LCx_Update(e->next);
        }
    }
    TGF_LCx_Update(e);
}

// Closes the gap left by a removed element by moving the start of e; the previous element is
// unchanged.
void TGF_LCx_Join_Start(const TGF_LCx* previous, TGF_LCx* e) {
    if (previous == nullptr || e == nullptr) return;
    e->sx = previous->ex;
    e->sy = previous->ey;
    TGF_LCx_Update(e);
}

// Records the crossings and returns whether there were any. Even when it returns false, ends of a,
// b and their neighbours may have moved.
bool TGF_LCx_Intersect(TGF_LCx* a, TGF_LCx* b) {
    if (a == nullptr || b == nullptr || a == b) return false;
    if (a->L_C == TGF_LINE && b->L_C == TGF_LINE) return intersect_lines(a, b);
    return intersect_curved(a, b);
}

// The result tells whether the two contours were compared at all, that is, both are closed element
// rings with overlapping boxes. It does not tell whether they cross; the tree functions use it to
// decide whether to go deeper.
bool TGF_Contours_Intersect(TGF_Contour* a, TGF_Contour* b) {
    if (a == nullptr || b == nullptr || !a->closed || !b->closed || a->kind != TGF_KIND_LCX ||
        b->kind != TGF_KIND_LCX || !TGF_Contour_Bounds_Overlap(a, b)) {
        return false;
    }
    std::vector<TGF_LCx*> ea = elements_of(a), eb = elements_of(b);
    TGF_Contour* outer_contour = a;
    TGF_Contour* other_contour = b;
    // The longer ring goes into the outer loop, where one box test against the other contour can
    // skip a whole inner loop.
    if (eb.size() > ea.size()) {
        std::swap(ea, eb);
        std::swap(outer_contour, other_contour);
    }
    bool any = false;
    for (TGF_LCx* e : ea) {
        if (!TGF_LCx_Overlaps_Contour(e, other_contour)) continue;
        for (TGF_LCx* f : eb) {
            if (TGF_LCx_Intersect(e, f)) any = true;
        }
    }
    // Joints are recorded once a real cut exists, so a contour that crosses nothing adds no
    // records here and is not traced. paint_number prevents a second set of joints when the
    // contour crosses several others.
    if (any) {
        if (!a->paint_number) TGF_Contour_Mark_Split(a);
        if (!b->paint_number) TGF_Contour_Mark_Split(b);
    }
    return true;
}

// Goes through first and its siblings, and into the inner contours of one just when a was compared
// with that one.
void TGF_Contour_Intersect_Subtree(TGF_Contour* a, TGF_Contour* first) {
    for (TGF_Contour* c = first; c != nullptr; c = c->next) {
        if (TGF_Contours_Intersect(a, c)) TGF_Contour_Intersect_Subtree(a, c->first_inner);
    }
}

// Compares a with b and all below b first, then does the same for each contour inside a. Where the
// boxes of two contours do not overlap, everything inside them is skipped too.
void TGF_Contour_Tree_Intersect_With(TGF_Contour* a, TGF_Contour* b) {
    if (!TGF_Contours_Intersect(a, b)) return;
    TGF_Contour_Intersect_Subtree(a, b->first_inner);
    for (TGF_Contour* i = a->first_inner; i != nullptr; i = i->next) TGF_Contour_Tree_Intersect_With(i, b);
}

void TGF_Contour_Trees_Intersect(TGF_Contour* first1, TGF_Contour* first2) {
    for (TGF_Contour* a = first1; a != nullptr; a = a->next) {
        for (TGF_Contour* b = first2; b != nullptr; b = b->next) TGF_Contour_Tree_Intersect_With(a, b);
    }
}

// Handles the inner levels first, then pairs c with the siblings after it, so each pair of
// siblings is met once. A contour is not compared with those inside itself.
void TGF_Contour_Tree_Intersect_Siblings(TGF_Contour* first) {
    for (TGF_Contour* c = first; c != nullptr; c = c->next) {
        TGF_Contour_Tree_Intersect_Siblings(c->first_inner);
        for (TGF_Contour* d = c->next; d != nullptr; d = d->next) TGF_Contour_Tree_Intersect_With(c, d);
    }
}

// Marks every closed contour whether or not it was cut. paint_number is not consulted, so a second
// call would enter each joint again.
void TGF_Work_List_Mark_Split() {
    for (TGF_Contour* c = TGF_State.Work_List; c != nullptr; c = c->first_inner) {
        if (c->closed) TGF_Contour_Mark_Split(c);
    }
}

void TGF_Work_List_Intersect_Pairs() {
    for (TGF_Contour* p = TGF_State.Work_List; p != nullptr; p = p->first_inner) {
        std::vector<TGF_LCx*> ep = elements_of(p);
        // Starting behind p gives each pair of contours once and leaves out p with itself, which
        // is the task of TGF_Work_List_Intersect_Self.
        for (TGF_Contour* q = p->first_inner; q != nullptr; q = q->first_inner) {
            if (!TGF_Contour_Bounds_Overlap(p, q)) continue;
            std::vector<TGF_LCx*> eq = elements_of(q);
            for (TGF_LCx* e : ep) {
                if (!TGF_LCx_Overlaps_Contour(e, q)) continue;
                for (TGF_LCx* f : eq) {
                    if (TGF_LCx_Bounds_Overlap_Slack(e, f)) TGF_LCx_Intersect(e, f);
                }
            }
        }
    }
}

void TGF_Contour_Intersect_Elements(TGF_Contour* c) {
    std::vector<TGF_LCx*> v = elements_of(c);
    if (v.size() < 2) return;
    Near_Pairs(v).For_Each([](TGF_LCx* a, TGF_LCx* b) {
        // Near_Pairs delivers pairs whose widened boxes overlap, so the current boxes still have
        // to be tested.
        if (TGF_LCx_Bounds_Overlap_Slack(a, b)) TGF_LCx_Intersect(a, b);
    });
}

void TGF_Work_List_Intersect_Self() {
    for (TGF_Contour* c = TGF_State.Work_List; c != nullptr; c = c->first_inner) TGF_Contour_Intersect_Elements(c);
}

void TGF_Contour_Tree_Intersect_Elements(TGF_Contour* first) {
    tgf_detail::Walk_Tree(first, [](TGF_Contour* c) { TGF_Contour_Intersect_Elements(c); });
}

// Makes a node contour from each chain of successors and inserts it into the tree, whose new head
// is returned. It needs the result of TGF_Cut_List_Pair, and the visited marks it sets are the
// same ones TGF_Cut_Trace_LCx reads. If a contour or its first node cannot be created, the tree
// built so far is returned.
TGF_Contour* TGF_Cut_Trace_Nodes(TGF_Contour* tree, VM_Zone zone) {
    for (TGF_Cut* r = TGF_State.Cut_Head; r != nullptr; r = r->next) {
        if (r->visited) continue;
        TGF_Contour* c = nullptr;
        TGF_Contour_Create(&c, TGF_KIND_NODES, zone);
        if (c == nullptr) return tree;
        const TGF_LCx* colour_from = r->arrive != nullptr ? r->arrive : r->cont;
        c->colour_index = colour_from != nullptr ? colour_from->colour : -1;
        TGF_LC_Node** tail = reinterpret_cast<TGF_LC_Node**>(&c->elements);
        // No piece arrives at the start node, so it is always of type 0.
        TGF_LC_Node* start = TGF_LC_Node_Create(zone, 0, static_cast<float>(r->x), static_cast<float>(r->y), 0);
        if (start == nullptr) {
            TGF_Contour_Free(&c, zone);
            return tree;
        }
        *tail = start;
        tail = &start->next;
        c->count = 1;
        r->visited = 1;
        TGF_Cut* cur = r;
        TGF_Cut* s = nullptr;
        while (true) {
            s = cur->successor;
            if (s == nullptr) break;
            // The node is added before the visited test, so a closed trace repeats its start
            // point: a square without cuts gives five nodes. The repeated node is needed because
            // it carries the type and radius of the last piece.
            append_node(c, zone, tail, s);
            if (s->visited) break;
            s->visited = 1;
            cur = s;
        }
        // Only a trace that comes back to its own first record is closed. One that runs out of
        // successors, or into a record used by another trace, stays open.
        if (s == r) {
            c->closed = 1;
            TGF_Contour_Compute_Orientation(c);
        } else {
            c->closed = 0;
            c->orientation = TGF_UNKNOWN_ORIENTED;
        }
        TGF_Contour_Compute_Bounds(c);
        tree = TGF_Contour_Insert(tree, c);
    }
    return tree;
}

// Follows the records as TGF_Cut_Trace_Nodes does, but builds one element for each step from a
// record to its successor, so arcs keep their centres and coordinates stay in double precision.
TGF_Contour* TGF_Cut_Trace_LCx(TGF_Contour* tree, VM_Zone zone) {
    // The traced rings are only nested in here: each one's vertex table serves every later
    // containment test against it.
    TGF_Ring_Test_Scope ring_tests;
    for (TGF_Cut* r = TGF_State.Cut_Head; r != nullptr; r = r->next) {
        if (r->visited) continue;
        TGF_Contour* c = nullptr;
        TGF_Contour_Create(&c, TGF_KIND_LCX, zone);
        if (c == nullptr) return tree;
        const TGF_LCx* colour_from = r->arrive != nullptr ? r->arrive : r->cont;
        c->colour_index = colour_from != nullptr ? colour_from->colour : -1;
        r->visited = 1;
        TGF_LCx* first = nullptr;
        TGF_LCx* last = nullptr;
        TGF_Cut* cur = r;
        TGF_Cut* s = nullptr;
        while (true) {
            s = cur->successor;
            if (s == nullptr) break;
            // The piece between two records lies on the element on which the second one arrives;
            // its shape and colour come from there.
            const TGF_LCx* from = s->arrive;
            TGF_LCx* e = TGF_LCx_Create(zone);
            if (e == nullptr) break;
            e->sx = cur->x;
            e->sy = cur->y;
            e->ex = s->x;
            e->ey = s->y;
            e->colour = from != nullptr ? from->colour : -1;
            if (from != nullptr && from->L_C == TGF_CIRCLE) {
                e->L_C = TGF_CIRCLE;
                e->a = from->a;
                e->b = from->b;
                e->radius = from->radius;
                // Centre and radius are taken over from the whole arc, and just the sweep is
                // computed for the shorter piece.
                e->Te = TGF_Sweep_Angle(e->sx - e->a, e->sy - e->b, e->ex - e->a, e->ey - e->b, e->radius);
            } else {
                e->L_C = TGF_LINE;
                e->a = e->ex - e->sx;
                e->b = e->ey - e->sy;
                e->Te = 1.0;
            }
            e->previous = last;
            if (last != nullptr) {
                last->next = e;
            } else {
                first = e;
            }
            last = e;
            ++c->count;
            if (s->visited) break;
            s->visited = 1;
            cur = s;
        }
        c->elements = first;
        if (s == r && first != nullptr) {
            // The elements were linked as an open chain; a trace that returned to its start is
            // joined into a ring before the orientation is computed.
            last->next = first;
            first->previous = last;
            c->closed = 1;
            TGF_Contour_Compute_Orientation(c);
        }
        TGF_Contour_Compute_Bounds(c);
        tree = TGF_Contour_Insert(tree, c);
    }
    return tree;
}

void TGF_Contour_Drop_Degenerate_Elements(TGF_Contour* c, VM_Zone zone) {
    if (c == nullptr || c->kind != TGF_KIND_LCX || c->elements == nullptr) return;
    std::vector<TGF_LCx*> v = elements_of(c);
    TGF_LCx* head = ring_of(c);
    for (TGF_LCx* e : v) {
        // The box is read when the element's turn comes, so a change made by joining it to the
        // previous element is already included.
        if (e->xmax - e->xmin > Eps || e->ymax - e->ymin > Eps) continue;
        TGF_LCx* prev = e->previous;
        TGF_LCx* next = e->next;
        // A lone element points to itself in a ring or to null on both sides in a chain; removing
        // it leaves an empty contour.
        if (next == e || (prev == nullptr && next == nullptr)) {  // the ring's only element
            TGF_LCx* gone = e;
            VM_Free(sizeof(TGF_LCx), gone, zone);
            head = nullptr;
            c->count = 0;
            break;
        }
        if (prev != nullptr) prev->next = next;
        if (next != nullptr) {
            next->previous = prev;
            TGF_LCx_Join_Start(prev, next);
        }
        // A removed head hands the ring to its successor.
        if (e == head) head = next != nullptr ? next : prev;
        VM_Free(sizeof(TGF_LCx), e, zone);
        if (c->count > 0) --c->count;
    }
    c->elements = head;
    TGF_Contour_Compute_Bounds(c);
}

void TGF_Contour_Tree_Drop_Degenerate_Elements(TGF_Contour* first, VM_Zone zone) {
    tgf_detail::Walk_Tree(first, [zone](TGF_Contour* c) { TGF_Contour_Drop_Degenerate_Elements(c, zone); });
}

void TGF_Contour_Tree_Set_Colour(TGF_Contour* first, uint32_t colour_index) {
    tgf_detail::Walk_Tree(first, [colour_index](TGF_Contour* c) {
        c->colour_index = static_cast<int32_t>(colour_index);
    });
}

namespace {

// The cross product equals the distance from the line times the line's length, so the permitted
// distance shrinks as lines grow: at length 100 it is 1e-8.
bool on_line(const TGF_LCx* p, double x, double y) {
    return std::fabs(p->a * (p->sy - y) - p->b * (p->sx - x)) < Eps;
}

}  // namespace

// Moves lines that lie on top of one another apart, because TGF_Line_Line_Params finds no crossing
// between parallel lines. To have an effect on the cuts it has to run before the crossing search.
void TGF_Contour_Separate_Collinear(TGF_Contour* c) {
    std::vector<TGF_LCx*> v = elements_of(c);
    if (v.size() < 2) return;
    Near_Pairs(v).For_Each([](TGF_LCx* p, TGF_LCx* q) {
        if (p->L_C != TGF_LINE || q->L_C != TGF_LINE) return;
        if (q == p->next || q == p->previous) return;
        // Each round shifts p once and tests again; after eight shifts the pair is left as it is.
        for (int round = 0; round < 8; ++round) {
            if (!TGF_LCx_Bounds_Overlap_Slack(p, q)) break;
            // A line without length has no normal, and l below would be zero or nearly so.
            if (std::fabs(p->a) <= Eps && std::fabs(p->b) <= Eps) break;
            if (!on_line(p, q->sx, q->sy) || !on_line(p, q->ex, q->ey)) break;
            double l = std::sqrt(p->a * p->a + p->b * p->b);
            // A shift of 0.001 at right angles to p, to the right of its direction: a line along
            // (1, 0) moves by (0, -0.001).
            double nx = p->b / l * 0.001, ny = -p->a / l * 0.001;
            // The slightly different factors for the two ends and axes turn p by a tiny amount as
            // well as shifting it.
            p->sx += nx * 1.00001233123;
            p->sy += ny * 0.99998783427;
            p->ex += nx * 1.00007217868;
            p->ey += ny * 0.99991754667;
            TGF_LCx_Update(p);
            if (p->previous != nullptr) {
                // The neighbours follow the shifted ends, which keeps the ring closed but changes
                // their slopes and boxes too.
                p->previous->ex = p->sx;
                p->previous->ey = p->sy;
                TGF_LCx_Update(p->previous);
            }
            if (p->next != nullptr) {
                p->next->sx = p->ex;
                p->next->sy = p->ey;
                TGF_LCx_Update(p->next);
            }
        }
    });
}
