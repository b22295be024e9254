// Biarc approximation of point contours: runs of curve points become chains of
// tangent-continuous arc pairs, the other steps straight lines.
#include "tgf_biarcs.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "tgf_bounds.h"
#include "tgf_circles.h"
#include "tgf_copies.h"
#include "tgf_records.h"
#include "tgf_state.h"
#include "tgf_tree_walk.h"

namespace {

// Points are numbered from 1 throughout: P(r, 1) is r[0]. The tangent arrays use the same numbers.
const TGF_Point_Triple& P(const TGF_Point_Triple* r, int32_t i) { return r[i - 1]; }

// One step between neighbouring points: its unit chord, its length and how the end tangents lie to
// it.
struct Segment {
    double dx, dy, L;
    TGF_Biarc_Class cls;
};

// Step p runs from point p - 1 to point p, so p must be at least 2. The result is a snapshot:
// after a change to either tangent it has to be computed again.
Segment segment(const TGF_Point_Triple* r, int32_t p, const double* tx, const double* ty) {
    Segment s{};
    TGF_Unit_Chord(P(r, p - 1).x, P(r, p - 1).y, P(r, p).x, P(r, p).y, &s.dx, &s.dy, &s.L);
    TGF_Biarc_Classify(s.dx, s.dy, tx[p - 1], ty[p - 1], tx[p], ty[p], &s.cls);
    return s;
}

// Emission into either builder.
struct Emitter {
    TGF_Node_Builder* nodes = nullptr;
    TGF_LCx_Builder* ring = nullptr;
    // A half-open window on step numbers: from = 3 and to = 5 let steps 4 and 5 through. The
    // defaults admit all steps.
    int32_t from = INT_MIN, to = INT_MAX;

    bool wanted(int32_t p) const { return from < p && p <= to; }
    void line(double x, double y) {
        if (nodes != nullptr) TGF_Node_Builder_Line(nodes, x, y);
        if (ring != nullptr) TGF_LCx_Builder_Line(ring, x, y);
    }
    void arc(double x, double y, double r) {
        if (nodes != nullptr) TGF_Node_Builder_Arc(nodes, x, y, r);
        if (ring != nullptr) TGF_LCx_Builder_Arc(ring, x, y, r);
    }
};

void emit_line(Emitter& e, const TGF_Point_Triple* r, int32_t p) {
    if (e.wanted(p)) e.line(P(r, p).x, P(r, p).y);
}

void emit_biarc(Emitter& e, const TGF_Point_Triple* r, int32_t p, const Segment& s, const double* tx,
                const double* ty) {
    // Skipping affects output alone; process_run still adjusts the tangents of steps outside the
    // window.
    if (!e.wanted(p)) return;
    const TGF_Biarc_Class& c = s.cls;
    // The joint's tangent is parallel to the chord, which fixes the ratio of the radii. With L =
    // 10, cs = 0.6, ss = 0.8, ce = 0.8 and se = 0.6, lambda is 0.2 / 0.4 = 0.5, re is 10 / (0.4 +
    // 0.6) = 10 and rs is 5. A nonzero k guarantees sines of at least 0.0015, so 1 - cs does not
    // vanish for unit tangents.
    double lambda = (1 - c.ce) / (1 - c.cs);
    double re = s.L / (lambda * c.ss + c.se);
    double rs = lambda * re;
    const TGF_Point_Triple &a = P(r, p - 1), &b = P(r, p);
    // Written as a negated range test so that NaN fails it too. Radii outside the range become a
    // straight line to the same end point, which keeps the chain connected.
    if (!(re >= 0.00001 && re <= 500000) || !(rs >= 0.00001 && rs <= 500000)) {
        e.line(b.x, b.y);
        return;
    }
    // The sign of the radius carries the turning direction, and the joint formula below needs it.
    if (c.k < 0) {
        re = -re;
        rs = -rs;
    }
    // Continuing the example from (0, 0) along the x axis with start tangent (0.6, 0.8), k is -1
    // and rs is -5, so the joint is (-5 * -0.8, -5 * (0.6 - 1)) = (4, 2).
    double jx = a.x + rs * (s.dy - ty[p - 1]);
    double jy = a.y + rs * (tx[p - 1] - s.dx);
    // The order matters: the builders start each arc at the end of the one before.
    e.arc(jx, jy, rs);
    e.arc(b.x, b.y, re);
}

void emit_segment(Emitter& e, const TGF_Point_Triple* r, int32_t p, const Segment& s, const double* tx,
                  const double* ty) {
    if (s.cls.k != 0) {
        emit_biarc(e, r, p, s, tx, ty);
    } else {
        emit_line(e, r, p);
    }
}

// Walks steps c + 1 to i with one step of lookahead, because the tangent at point p belongs to
// both the current and the next step. It may be changed until the current step is emitted. tx and
// ty are modified in place.
void process_run(Emitter& e, const TGF_Point_Triple* r, int32_t c, int32_t i, double* tx, double* ty) {
    int32_t p = c + 1;
    Segment cur = segment(r, p, tx, ty);
    while (p < i) {
        Segment next = segment(r, p + 1, tx, ty);
        // The two steps bend opposite ways, so the curve inflects at p and the tangent there is
        // left alone.
        if (cur.cls.k * next.cls.k < 0) {
            emit_biarc(e, r, p, cur, tx, ty);
        } else if (cur.cls.k == 0) {
            emit_line(e, r, p);
        } else if (next.cls.k != 0) {
            // Both bend the same way: the shared tangent is turned to even out the arcs, and the
            // current step is classified again since its end tangent has moved.
            if (TGF_Biarc_Adjust_Tangent(cur.cls.k, cur.cls.ss, cur.cls.se, next.cls.ss, next.cls.se, &tx[p],
                                         &ty[p])) {
                cur = segment(r, p, tx, ty);
                emit_segment(e, r, p, cur, tx, ty);
            } else {
                emit_biarc(e, r, p, cur, tx, ty);
            }
        } else {
            // The next step is straight, so both of its tangents are laid along its chord; the
            // current arcs then run into the line smoothly.
            tx[p] = tx[p + 1] = next.dx;
            ty[p] = ty[p + 1] = next.dy;
            cur = segment(r, p, tx, ty);
            emit_segment(e, r, p, cur, tx, ty);
        }
        // Not simply next: the tangent at p may have changed since next was computed.
        cur = segment(r, p + 1, tx, ty);
        ++p;
    }
    emit_segment(e, r, p, cur, tx, ty);
}

// Holds the tangent arrays in TGF_State for the length of a conversion and frees them on every
// return. The arrays are global, so a second holder would free the first one's; conversions must
// not nest.
struct Work_Arrays {
    bool ok;
    VM_Zone zone;
    Work_Arrays(int32_t count, VM_Zone z) : ok(TGF_Work_Array_Alloc(count, z)), zone(z) {}
    ~Work_Arrays() { TGF_Work_Array_Free(zone); }
};

}  // namespace

bool TGF_Work_Array_Alloc(int32_t count, VM_Zone zone) {
    TGF_Work_Array_Free(zone);
    // One slot more than count, because the indices run from 1 to count.
    int32_t bytes = VM_Array_Bytes(static_cast<int64_t>(count) + 1, sizeof(double));
    if (bytes <= 0) return false;
    TGF_State.Tangent_X = static_cast<double*>(VM_Alloc(bytes, zone));
    TGF_State.Tangent_Y = static_cast<double*>(VM_Alloc(bytes, zone));
    // Stored before the null test, because TGF_Work_Array_Free derives the byte size from it.
    TGF_State.Tangent_Count = count;
    if (TGF_State.Tangent_X == nullptr || TGF_State.Tangent_Y == nullptr) {
        TGF_Work_Array_Free(zone);
        return false;
    }
    return true;
}

// The zone must be the one the arrays were allocated in.
void TGF_Work_Array_Free(VM_Zone zone) {
    int32_t bytes = VM_Array_Bytes(static_cast<int64_t>(TGF_State.Tangent_Count) + 1, sizeof(double));
    VM_Free(bytes, TGF_State.Tangent_X, zone);
    VM_Free(bytes, TGF_State.Tangent_Y, zone);
    TGF_State.Tangent_X = TGF_State.Tangent_Y = nullptr;
    TGF_State.Tangent_Count = 0;
}

void TGF_Unit_Chord(double px, double py, double qx, double qy, double* dx, double* dy, double* length) {
    double x = qx - px, y = qy - py;
    *length = std::sqrt(x * x + y * y);
    // Points that nearly coincide get the direction (1, 0) instead of a division by almost zero;
    // the length is still the real one. A step of (3, 4) gives (0.6, 0.8) and 5.
    if (*length > 0.0001) {
        *dx = x / *length;
        *dy = y / *length;
    } else {
        *dx = 1;
        *dy = 0;
    }
}

// ss and se are the sines of the angles from the chord to the two tangents, cs and ce the cosines.
// A single bend needs the tangents on opposite sides of the chord; k is then -1 or 1 and both
// sines are made positive. For chord (1, 0) with tangents (0.6, 0.8) and (0.8, -0.6) this gives k
// = -1, ss = 0.8 and se = 0.6. Otherwise k is 0 and the step is drawn straight.
void TGF_Biarc_Classify(double dx, double dy, double tsx, double tsy, double tex, double tey, TGF_Biarc_Class* o) {
    o->ss = dx * tsy - dy * tsx;
    o->se = dx * tey - dy * tex;
    o->cs = o->ce = 1;
    o->k = 0;
    if (o->ss > 0 && o->se <= 0) {
        o->se = -o->se;
        o->k = -1;
    } else if (o->ss <= 0 && o->se > 0) {
        o->ss = -o->ss;
        o->k = 1;
    }
    if (o->k != 0) {
        // Angles under about 0.09 degrees are treated as straight, and those over about 84 degrees
        // are refused as too steep for a biarc.
        bool keep = o->ss >= 0.0015 && o->se >= 0.0015;
        if (keep) {
            o->cs = dx * tsx + dy * tsy;
            keep = o->cs >= 0.1;
        }
        if (keep) {
            o->ce = dx * tex + dy * tey;
            keep = o->ce >= 0.1;
        }
        if (!keep) o->k = 0;
    }
}

// Turns the tangent between two steps that bend the same way, by an amount taken from the
// imbalance of their sines. With k = 1 and sines 0.5, 0.3 and 0.6, 0.4, B and G are 0.14, H is
// 0.196 and Lv is 0.1372; f * G = 0.098 is less, so m is 0.14 and (1, 0) becomes about (0.99,
// 0.14).
bool TGF_Biarc_Adjust_Tangent(int k, double ss, double se, double ss_next, double se_next, double* tx,
                              double* ty) {
    double f = 0.7 * k;
    double B = f * (ss - se);
    double G = f * (ss_next - se_next);
    double H = 0.7 * (G + B);
    double Lv = f * H;
    // Too little imbalance: the tangent stays as it was, and false tells the caller that its
    // classification still holds.
    if (std::fabs(Lv) <= 0.01) return false;
    double m = H;
    if (Lv > 0 && f * G < Lv) {
        m = G;
    } else if (Lv <= 0 && f * B > Lv) {
        m = B;
    }
    // m serves as the sine of the rotation, so it has to stay within -1 and 1 for the square root
    // below.
    m = std::clamp(m, -1.0, 1.0);
    double c = std::sqrt(1 - m * m);
    double x = *tx, y = *ty;
    *tx = x * c - y * m;
    *ty = x * m + y * c;
    return true;
}

void TGF_Set_Point_Double(double* x, double* y, double vx, double vy) {
    *x = vx;
    *y = vy;
}

namespace {

void append_node(TGF_Node_Builder* b, int32_t type, double x, double y, double r) {
    TGF_LC_Node* n = TGF_LC_Node_Create(tgf_detail::Zone_Of(b->group), type, static_cast<float>(x),
                                        static_cast<float>(y), static_cast<float>(r));
    // A failed allocation leaves the list and its count as they were; the chain goes on from the
    // last node.
    if (n == nullptr) return;
    if (b->last != nullptr) {
        b->last->next = n;
    } else {
        b->first = n;
    }
    b->last = n;
    ++b->count;
}

// Appends a straight element from the builder's position to (x, y). The position is not moved
// here; both callers do that, even when the allocation fails, so the next element still starts at
// the right point.
TGF_LCx* append_element(TGF_LCx_Builder* b, double x, double y) {
    TGF_LCx* e = TGF_LCx_Create(b->zone);
    if (e == nullptr) return nullptr;
    e->L_C = TGF_LINE;
    e->Te = 1.0;
    e->sx = b->x;
    e->sy = b->y;
    e->ex = x;
    e->ey = y;
    e->xmin = std::min(e->sx, e->ex);
    e->xmax = std::max(e->sx, e->ex);
    e->ymin = std::min(e->sy, e->ey);
    e->ymax = std::max(e->sy, e->ey);
    // For a line a and b hold the direction; TGF_LCx_Builder_Arc replaces them by the centre.
    e->a = e->ex - e->sx;
    e->b = e->ey - e->sy;
    e->colour = b->contour != nullptr ? b->contour->colour_index : -1;
    e->previous = b->last;
    if (b->last != nullptr) {
        b->last->next = e;
    } else {
        b->first = e;
    }
    b->last = e;
    ++b->count;
    return e;
}

}  // namespace

void TGF_Node_Builder_Start(TGF_Node_Builder* b, double x, double y) { append_node(b, 0, x, y, 0); }

void TGF_Node_Builder_Line(TGF_Node_Builder* b, double x, double y) { append_node(b, 0, x, y, 0); }

void TGF_Node_Builder_Arc(TGF_Node_Builder* b, double x, double y, double radius) {
    // An arc needs a point to start from, so on an empty list its end becomes a plain node.
    if (b->first == nullptr) {
        append_node(b, 0, x, y, 0);
    } else {
        append_node(b, 1, x, y, radius);
    }
}

void TGF_LCx_Builder_Line(TGF_LCx_Builder* b, double x, double y) {
    append_element(b, x, y);
    b->x = x;
    b->y = y;
}

void TGF_LCx_Builder_Arc(TGF_LCx_Builder* b, double x, double y, double radius) {
    // Begins as a line and is upgraded if a centre exists for this radius. Without one it stays
    // the straight chord, still complete and connected.
    TGF_LCx* e = append_element(b, x, y);
    b->x = x;
    b->y = y;
    if (e == nullptr) return;
    double cx = 0, cy = 0;
    if (TGF_Circle_Centre_Double(e->sx, e->sy, e->ex, e->ey, radius, &cx, &cy)) {
        e->L_C = TGF_CIRCLE;
        e->a = cx;
        e->b = cy;
        e->radius = radius;
        e->Te = TGF_Sweep_Angle(e->sx - cx, e->sy - cy, e->ex - cx, e->ey - cy, radius);
        // An arc can bulge beyond its end points, so the box of the chord is replaced.
        TGF_Box_Double box{};
        TGF_Arc_Ordered(&box, e->sx, e->sy, e->ex, e->ey, cx, cy, radius);
        e->xmin = box.xmin;
        e->xmax = box.xmax;
        e->ymin = box.ymin;
        e->ymax = box.ymax;
    }
}

void TGF_Biarc_Process_Run(TGF_Node_Builder* b, const TGF_Point_Triple* r, int32_t c, int32_t i, double* tx,
                           double* ty, int32_t from, int32_t to) {
    // At least one step is required. tx and ty must cover points c to i and are modified.
    if (b == nullptr || r == nullptr || i - c < 1) return;
    Emitter e;
    e.nodes = b;
    e.from = from;
    e.to = to;
    process_run(e, r, c, i, tx, ty);
}

namespace {

// Runs from c = scan_from while c + 1 <= end; a run extends while i < limit.
void scan(Emitter& e, const TGF_Point_Triple* r, int32_t count, int32_t scan_from, int32_t end, int32_t limit) {
    double* tx = TGF_State.Tangent_X;
    double* ty = TGF_State.Tangent_Y;
    for (int32_t c = scan_from; c + 1 <= end;) {
        int32_t i = c + 1;
        while (i < limit && P(r, i).kind == TGF_POINT_CURVE) ++i;
        if (i - c > 1) {
            TGF_Point_Run_Tangents(r, c, i, count, tx, ty);
            process_run(e, r, c, i, tx, ty);
        } else {
            emit_line(e, r, i);
        }
        c = i;
    }
}

}  // namespace

// Converts points start to end, both included, as a piece of its own: a run is cut off at end, and
// its tangents are not influenced by runs further on. start == end gives a single node.
TGF_LC_Node* TGF_Point_Array_To_Nodes(const TGF_Signet* group, const TGF_Point_Triple* r, int32_t count,
                                      int32_t start, int32_t end, int32_t* node_count) {
    if (node_count != nullptr) *node_count = 0;
    if (r == nullptr || start < 1 || end < start || end > count) return nullptr;
    Work_Arrays arrays(count, 0);
    if (!arrays.ok) return nullptr;
    TGF_Node_Builder b{group, 0, nullptr, nullptr};
    TGF_Node_Builder_Start(&b, P(r, start).x, P(r, start).y);
    Emitter e;
    e.nodes = &b;
    scan(e, r, count, start, end, end);
    if (node_count != nullptr) *node_count = b.count;
    return b.first;
}

TGF_LC_Node* TGF_Point_Array_To_Nodes_All(const TGF_Signet* group, const TGF_Point_Triple* r, int32_t count,
                                          int32_t* node_count) {
    return TGF_Point_Array_To_Nodes(group, r, count, 1, count, node_count);
}

TGF_LC_Node* TGF_Point_Array_Range_To_Nodes(const TGF_Signet* group, const TGF_Point_Triple* r, int32_t count,
                                            int32_t start, int32_t end, int32_t* node_count) {
    if (node_count != nullptr) *node_count = 0;
    if (r == nullptr || start < 1 || start > count) return nullptr;
    // Unlike TGF_Point_Array_To_Nodes, an end past the array is clamped and not refused.
    end = std::min(end, count);
    Work_Arrays arrays(count, 0);
    if (!arrays.ok) return nullptr;
    TGF_Node_Builder b{group, 0, nullptr, nullptr};
    TGF_Node_Builder_Start(&b, P(r, start).x, P(r, start).y);
    if (end > start) {
        Emitter e;
        e.nodes = &b;
        e.from = start;
        e.to = end;
        // Scans from the first point and lets runs extend to the last, while the window emits just
        // the steps after start up to end. The arcs are thus those of the whole contour: for 3 to
        // 5 inside a run from 1 to 8, the tangents come from all eight points.
        scan(e, r, count, 1, end, count);
    }
    if (node_count != nullptr) *node_count = b.count;
    return b.first;
}

TGF_LCx* TGF_Point_Array_To_LCx_Ring(const TGF_Contour* contour, const TGF_Point_Triple* r, int32_t count,
                                     int32_t start, int32_t end, int32_t* element_count, VM_Zone zone) {
    if (element_count != nullptr) *element_count = 0;
    if (r == nullptr || start < 1 || end > count) return nullptr;
    Work_Arrays arrays(count, zone);
    if (!arrays.ok) return nullptr;
    TGF_LCx_Builder b{contour, P(r, start).x, P(r, start).y, nullptr, nullptr, 0, zone};
    Emitter e;
    e.ring = &b;
    scan(e, r, count, start, end, end);
    // A closed contour becomes a ring, so a walk must stop at the count or on returning to the
    // first element. An open one ends in null.
    if (b.first != nullptr && contour != nullptr && contour->closed) {
        b.last->next = b.first;
        b.first->previous = b.last;
    }
    if (element_count != nullptr) *element_count = b.count;
    return b.first;
}

TGF_LCx* TGF_Point_Array_To_LCx_Ring_All(const TGF_Contour* contour, const TGF_Point_Triple* r, int32_t count,
                                         int32_t* element_count, VM_Zone zone) {
    return TGF_Point_Array_To_LCx_Ring(contour, r, count, 1, count, element_count, zone);
}

TGF_Contour* TGF_Contour_To_Node_Contour(const TGF_Signet* group, const TGF_Contour* contour) {
    if (contour == nullptr || contour->kind != TGF_KIND_POINTS) return nullptr;
    TGF_Contour* c = nullptr;
    TGF_Contour_Create(&c, TGF_KIND_NODES, tgf_detail::Zone_Of(group));
    if (c == nullptr) return nullptr;
    TGF_Contour_Copy_Header(contour, c);
    // n counts nodes, not points: the start, one for a line and two for a biarc.
    int32_t n = 0;
    c->elements = TGF_Point_Array_To_Nodes_All(group, static_cast<const TGF_Point_Triple*>(contour->elements),
                                               contour->count, &n);
    c->count = n;
    // Taken from the nodes, because the arcs need not fill the same box as the points.
    TGF_Point_List_Bounds(&c->bounds, static_cast<TGF_LC_Node*>(c->elements));
    return c;
}

TGF_Contour* TGF_Contour_To_LCx_Contour(const TGF_Contour* contour, VM_Zone zone) {
    if (contour == nullptr || contour->kind != TGF_KIND_POINTS) return nullptr;
    TGF_Contour* c = nullptr;
    TGF_Contour_Create(&c, TGF_KIND_LCX, zone);
    if (c == nullptr) return nullptr;
    TGF_Contour_Copy_Header(contour, c);
    int32_t n = 0;
    // The elements come from the same zone as the contour that holds them.
    c->elements = TGF_Point_Array_To_LCx_Ring_All(contour, static_cast<const TGF_Point_Triple*>(contour->elements),
                                                  contour->count, &n, zone);
    c->count = n;
    return c;
}

TGF_Contour* TGF_Contour_Tree_To_Node_Contours(const TGF_Signet* group, const TGF_Contour* first) {
    return tgf_detail::Convert_Tree(first,
                                    [group](const TGF_Contour* c) { return TGF_Contour_To_Node_Contour(group, c); });
}

TGF_Contour* TGF_Contour_Tree_To_LCx_Contours(VM_Zone zone, const TGF_Contour* first) {
    return tgf_detail::Convert_Tree(first, [zone](const TGF_Contour* c) { return TGF_Contour_To_LCx_Contour(c, zone); });
}

TGF_Contour* TGF_Contour_Subtree_To_Node_Contours(const TGF_Signet* group, const TGF_Contour* contour) {
    return tgf_detail::Convert_Subtree(contour,
                                       [group](const TGF_Contour* c) { return TGF_Contour_To_Node_Contour(group, c); });
}

TGF_Contour* TGF_Contour_Subtree_To_LCx_Contours(VM_Zone zone, const TGF_Contour* contour) {
    return tgf_detail::Convert_Subtree(contour,
                                       [zone](const TGF_Contour* c) { return TGF_Contour_To_LCx_Contour(c, zone); });
}

TGF_Signet* TGF_Signet_To_Node_Contours(const TGF_Signet* group) {
    if (group == nullptr) return nullptr;
    TGF_Signet* out = nullptr;
    TGF_Signet_Create(&out, group->name);
    if (out == nullptr) return nullptr;
    TGF_Signet_Copy_Attributes(group, out);
    // Passes out, not group, so the nodes are allocated in the new signet's zone. The source is
    // left unchanged.
    out->root = TGF_Contour_Tree_To_Node_Contours(out, group->root);
    TGF_Signet_Compute_Bounds(out, out->root);
    return out;
}

TGF_Signet* TGF_Signet_To_LCx_Contours(const TGF_Signet* group) {
    if (group == nullptr) return nullptr;
    TGF_Signet* out = nullptr;
    TGF_Signet_Create(&out, group->name);
    if (out == nullptr) return nullptr;
    TGF_Signet_Copy_Attributes(group, out);
    // Uses the new signet's zone, so the converted tree does not depend on the zone of the source.
    out->root = TGF_Contour_Tree_To_LCx_Contours(out->zone, group->root);
    return out;
}
