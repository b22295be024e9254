/*
 * Rounds the corners of LCx contours by replacing the joint between two elements with arcs tangent
 * to both. The rounding entry points work on a copy: round_walk follows the untouched geometry of
 * the source, search finds a pair of elements that a fillet fits, and TGF_Insert_Fillet trims and
 * relinks the matching elements of the copy. Simplification and new bounds follow. Source elements
 * do get their cusps flags set, and search relies on these to avoid widening across neighbouring
 * corners. TGF_LCx_Find_Corner and TGF_Corner_Fillet locate and compute a single fillet without
 * changing the contour.
 */
#include "tgf_round_corners.h"

#include <cmath>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "tgf_bounds.h"
#include "tgf_circles.h"
#include "tgf_copies.h"
#include "tgf_group_ops.h"
#include "tgf_records.h"
#include "tgf_tree_walk.h"

namespace {

// A joint counts as a corner only above this turn: 1.5 degrees passes as smooth, 2.5 gets rounded.
constexpr double kCornerDegrees = 2.0;

TGF_LCx* head_of(const TGF_Contour* c) { return static_cast<TGF_LCx*>(c->elements); }

// Lists each element once in link order, for open chains and closed rings alike; an empty contour
// gives an empty vector.
std::vector<TGF_LCx*> ring(const TGF_Contour* c) {
    std::vector<TGF_LCx*> v;
    TGF_LCx* first = head_of(c);
    for (TGF_LCx* e = first; e != nullptr;) {
        v.push_back(e);
        e = e->next;
        if (e == first) break;
    }
    return v;
}

// Signed angle in degrees from the end tangent of r to the start tangent of s. Positions along an
// element run from 0 at its start to 1 at its end.
double turn(const TGF_LCx* r, const TGF_LCx* s) {
    double ux = 0, uy = 0, vx = 0, vy = 0;
    TGF_LCx_Tangent_At(r, 1.0, &ux, &uy);
    TGF_LCx_Tangent_At(s, 0.0, &vx, &vy);
    return TGF_Turn_Angle(ux, uy, vx, vy);
}

double length(double x, double y) { return std::sqrt(x * x + y * y); }

// Direction and box of a line, or sweep and box of a circle, from its end points.
void recompute_kept_centre(TGF_LCx* e) {
    if (e->L_C == TGF_LINE) {
        e->a = e->ex - e->sx;
        e->b = e->ey - e->sy;
        e->Te = 1.0;
        e->xmin = std::min(e->sx, e->ex);
        e->xmax = std::max(e->sx, e->ex);
        e->ymin = std::min(e->sy, e->ey);
        e->ymax = std::max(e->sy, e->ey);
        return;
    }
    // Centre and radius are kept, so the new end points must already lie on that circle.
    e->Te = TGF_Sweep_Angle(e->sx - e->a, e->sy - e->b, e->ex - e->a, e->ey - e->b, e->radius);
    TGF_Box_Double box{};
    TGF_Arc_Ordered(&box, e->sx, e->sy, e->ex, e->ey, e->a, e->b, e->radius);
    e->xmin = box.xmin;
    e->xmax = box.xmax;
    e->ymin = box.ymin;
    e->ymax = box.ymax;
}

bool try_fillet(const TGF_LCx* A, const TGF_LCx* B, double h, double* tA, double* tB, double* cx,
                double* cy) {
    if (A->L_C == TGF_LINE && B->L_C == TGF_LINE) return TGF_Fillet_Line_Line(A, B, h, tA, tB, cx, cy);
    if (A->L_C == TGF_LINE) return TGF_Fillet_Line_Circle(A, B, h, true, tA, tB, cx, cy);
    // The solver wants the line first, so the output pointers are swapped along with the elements,
    // and false tells it that the circle comes first along the path.
    if (B->L_C == TGF_LINE) return TGF_Fillet_Line_Circle(B, A, h, false, tB, tA, cx, cy);
    return TGF_Fillet_Circle_Circle(A, B, h, tA, tB, cx, cy);
}

// Picks the signed offset h by turn direction: with a = 3 and b = 5, a turn of +90 gives -5 and a
// turn of -90 gives 3. The sign puts the fillet centre on the inner side of the turn. A zero a or
// b leaves corners of that direction unrounded.
double offset_radius(double t, double a, double b) { return t > 0 ? -std::fabs(b) : std::fabs(a); }

// The fillet of one corner between source elements A and B, widened as the rule allows.
struct Fillet {
    // The elements the arc touches, which may lie beyond the pair that met at the corner.
    TGF_LCx* A = nullptr;
    TGF_LCx* B = nullptr;
    // tA and tB are positions from 0 to 1 along A and B; cx and cy are the arc centre.
    double tA = 0, tB = 0, cx = 0, cy = 0;
};

// Round keeps A and B short of the stop elements, while Marked lets them reach the stops but not
// pass them.
enum class Widening { Round, Marked };

// Limits carried from one corner to the next, so that a later search does not widen into what an
// earlier fillet used up. Null stops mean no limit, as in an open contour before its first fillet.
struct Walk {
    TGF_LCx* first = nullptr;
    TGF_LCx* stopA = nullptr;
    TGF_LCx* stopB = nullptr;
    bool first_time = false;
    // Set once B is moved on past the first element, which tells round_walk to finish.
    bool wrapped = false;
};

// A corner flags the elements on both sides, so r and its predecessor both being flagged is taken
// as a corner at r's start. A must then not widen backwards. A missing neighbour counts as a
// corner too.
bool pa_of(const TGF_LCx* r) { return r->cusps && (r->previous == nullptr || r->previous->cusps); }
bool pb_of(const TGF_LCx* s) { return s->cusps && (s->next == nullptr || s->next->cusps); }

// Tries pairs until a fillet of offset h fits. A moves back first; once it can go no further, B
// advances by one and A restarts at r. From e3 and e4 the order is (e3,e4), (e2,e4), (e1,e4), then
// (e3,e5), as far as stops and flags allow. out is written only on success.
bool search(TGF_LCx* r, TGF_LCx* s, double h, Walk& w, Widening rule, size_t limit, Fillet* out) {
    TGF_LCx* A = r;
    TGF_LCx* B = s;
    const bool pa = pa_of(r), pb = pb_of(s);
    for (size_t round = 0; round < limit; ++round) {
        double tA = 0, tB = 0, cx = 0, cy = 0;
        if (try_fillet(A, B, h, &tA, &tB, &cx, &cy)) {
            *out = {A, B, tA, tB, cx, cy};
            return true;
        }
        // The stops already enclose this pair, which ends the search under either rule.
        if (w.stopA != nullptr && w.stopB != nullptr && w.stopA->next == A && w.stopB->previous == B) {
            return false;
        }
        if (rule == Widening::Round) {
            if (A->previous != w.stopA && A->previous != B && !pa) {
                A = A->previous;
                continue;
            }
            if (B->next != w.stopB && B->next != r && !pb) {
                if (B == w.first) w.wrapped = true;
                B = B->next;
                A = r;
                continue;
            }
            return false;
        }
        if (w.stopA != nullptr && w.stopB != nullptr && A == w.stopA && B == w.stopB) return false;
        if (A != w.stopA && B != A->previous && A->previous != nullptr && !pa) {
            A = A->previous;
            continue;
        }
        if (B == w.stopB || B->next == r || B->next == nullptr || pb) return false;
        if (B == w.first) w.wrapped = true;
        B = B->next;
        A = r;
    }
    return false;
}

// Rounds the target copy's corners along the source walk; `marked` rounds only junctions
// whose later element carries the selection flag.
void round_walk(TGF_Contour* source, TGF_Contour* target, double a, double b, bool marked,
                VM_Zone zone) {
    std::vector<TGF_LCx*> src = ring(source), dst = ring(target);
    // Elements are paired by position, so the target must still be an unedited copy with as many
    // elements as the source. Otherwise nothing is rounded.
    if (src.size() < 2 || src.size() != dst.size()) return;
    std::unordered_map<const TGF_LCx*, TGF_LCx*> copy;
    for (size_t i = 0; i < src.size(); ++i) copy[src[i]] = dst[i];
    Walk w;
    w.first = src[0];
    // In a closed ring the first corner may widen backwards through the closing joint, so the
    // initial stops keep A and B from running round into each other.
    if (source->closed && src[0]->previous != nullptr) {
        w.stopA = src[1];
        w.stopB = src[0];
        w.first_time = true;
    }
    const Widening rule = marked ? Widening::Marked : Widening::Round;
    TGF_LCx* r = src[0];
    TGF_LCx* s = r->next;
    // Caps the pairs tried per corner; ten elements allow 48.
    const size_t limit = 4 * src.size() + 8;
    for (size_t steps = 0; s != nullptr && steps < 4 * src.size() + 8; ++steps) {
        const double t = turn(r, s);
        const bool wanted = std::fabs(t) > kCornerDegrees && (!marked || s->corner_selected);
        const double h = offset_radius(t, a, b);
        // Must come before search, which reads these flags. For unmarked rounding,
        // TGF_Contour_Round_Corners has already set them on the whole ring.
        if (wanted && marked) r->cusps = s->cusps = 1;
        Fillet f;
        if (wanted && h != 0 && search(r, s, h, w, rule, limit, &f)) {
            double px, py, tax, tay, qx, qy, tbx, tby;
            // tA and tB are fractions of the full source elements. The copies may already be
            // trimmed by the previous fillet, so the same fractions would land elsewhere on them.
            TGF_LCx_Point_At(f.A, f.tA, &px, &py);
            TGF_LCx_Tangent_At(f.A, f.tA, &tax, &tay);
            TGF_LCx_Point_At(f.B, f.tB, &qx, &qy);
            TGF_LCx_Tangent_At(f.B, f.tB, &tbx, &tby);
            TGF_LCx* A2 = copy[f.A];
            TGF_LCx* B2 = copy[f.B];
            // The copy's first element may be among those the fillet replaces.
            bool head_gone = false;
            for (TGF_LCx* e = A2->next; e != nullptr && e != B2; e = e->next) {
                if (e == head_of(target)) head_gone = true;
            }
            // The scan above has to finish first, because this call frees the elements between A2
            // and B2.
            TGF_Insert_Fillet(A2, px, py, tax, tay, B2, qx, qy, tbx, tby, f.cx, f.cy, h, zone);
            if (head_gone) target->elements = A2;
            // The walk resumes at f.B, so the next search gets the element before it as its
            // backward limit.
            w.stopA = f.B->previous;
            if (w.first_time) {
                // The first fillet of a closed ring also fixes the far limit, since the last
                // corners of the lap run up against the elements it used.
                w.stopB = f.A->next;
                w.first_time = false;
                target->elements = A2;
            }
            s = f.B;
        }
        r = s;
        s = s->next;
        // r returning to the first element means the closing joint has been handled too.
        if (r == w.first || w.wrapped) break;
    }
    // Fillets both remove and add elements, so the count is taken afresh.
    target->count = static_cast<int32_t>(ring(target).size());
}

}  // namespace

// Finds the points common to two circles; the radii are squared, so their signs do not matter.
// Returns false if the circles do not meet or their centres practically coincide. Touching circles
// give the same point twice.
bool TGF_Circle_Intersections(double x1, double y1, double r1, double x2, double y2, double r2,
                              double* ax, double* ay, double* bx, double* by) {
    if (std::fabs(y2 - y1) > 0.00001) {
        // Subtracting the circle equations leaves the line y = w * x + (y1 - m), which is put back
        // into the first circle. For centres (0,0) and (0,6) with radii 5, w = 0, m = -3 and D =
        // 16, giving (4,3) and (-4,3).
        const double w = -(x2 - x1) / (y2 - y1);
        const double m = y1 - (r1 * r1 + x2 * x2 + y2 * y2 - x1 * x1 - y1 * y1 - r2 * r2) /
                                  (2 * (y2 - y1));
        const double A = 1 + w * w;
        const double B = x1 + w * m;
        const double D = B * B - A * (x1 * x1 + m * m - r1 * r1);
        if (D < 0) return false;
        const double root = std::sqrt(D);
        *ax = (B + root) / A;
        *bx = (B - root) / A;
        *ay = w * *ax + (y1 - m);
        *by = w * *bx + (y1 - m);
        return true;
    }
    if (std::fabs(x2 - x1) > 0.00001) {
        // Centres at equal height would make the slope above divide by zero, but here the common
        // line is vertical. Centres (0,0) and (6,0) with radii 5 give x = 3 and y = -4 and 4.
        const double x = (r1 * r1 + x2 * x2 - x1 * x1 - r2 * r2) / (2 * (x2 - x1));
        const double D = r1 * r1 - (x1 - x) * (x1 - x);
        if (D < 0) return false;
        const double root = std::sqrt(D);
        *ax = *bx = x;
        *ay = y1 - root;
        *by = y1 + root;
        return true;
    }
    return false;
}

// Shifts both lines sideways by h along (b, -a) / length and solves for their crossing, which is
// the fillet centre. For (0,0)-(10,0) followed by (10,0)-(10,10) and h = -2, det = -100, u = 8 and
// v = -2, so tA = 0.8, tB = 0.2 and the centre is (8,2).
bool TGF_Fillet_Line_Line(const TGF_LCx* A, const TGF_LCx* B, double h, double* tA, double* tB,
                          double* cx, double* cy) {
    const double det = A->b * B->a - A->a * B->b;
    *tA = 1e35;
    *tB = -1e35;
    const double la = length(A->a, A->b), lb = length(B->a, B->b);
    // Parallel or zero-length lines have no usable crossing; tA and tB then keep their
    // out-of-range values.
    if (std::fabs(det) <= 1e-16 || !(la > 0) || !(lb > 0)) return false;
    const double u = (B->b / lb - A->b / la) * h + (B->sx - A->sx);
    const double v = h * (A->a / la - B->a / lb) + (B->sy - A->sy);
    *tA = (B->a * v - B->b * u) / det;
    *tB = (A->a * v - A->b * u) / det;
    *cx = B->sx + *tB * B->a + h * B->b / lb;
    *cy = B->sy + *tB * B->b - h * B->a / lb;
    // Both tangent points must fall strictly inside their elements, otherwise the caller tries a
    // wider pair.
    return *tA > 0 && *tA < 1 && *tB > 0 && *tB < 1;
}

bool TGF_Fillet_Line_Circle(const TGF_LCx* L, const TGF_LCx* K, double h, bool line_first,
                            double* tL, double* tK, double* cx, double* cy) {
    *tL = 1e35;
    *tK = -1e35;
    // The centre lies where the line shifted by h crosses the circle with its radius changed by h.
    // A sign change means the offset exceeds the circle: radius 5 with h = -6 gives -1 and is
    // refused.
    const double k = K->radius + h;
    if (TGF_Sign_Double(k) != TGF_Sign_Double(K->radius)) return false;
    const double ll = length(L->a, L->b);
    if (!(ll > 0)) return false;
    const double p0x = L->sx + h * L->b / ll, p0y = L->sy - h * L->a / ll;
    const double f = L->a * L->a + L->b * L->b;
    const double qx = p0x - K->a, qy = p0y - K->b;
    // a, c and f are the coefficients of f * t^2 + 2 * a * t + c = 0, with t the position along
    // the shifted line.
    const double a = L->a * qx + L->b * qy;
    const double c = qx * qx + qy * qy - k * k;
    bool set = false;
    if (f > 1e-16 && a * a - c * f > 1e-16) {
        const double root = std::sqrt(a * a - c * f);
        // lo is the earlier crossing along the line. It is taken when h and k agree in sign and
        // the line comes first, or when they differ and the circle comes first; otherwise hi is
        // taken.
        const double lo = (-a - root) / f, hi = (-a + root) / f;
        const bool same = TGF_Sign_Double(h) == TGF_Sign_Double(k);
        *tL = (same && line_first) || (!same && !line_first) ? lo : hi;
        set = true;
    } else if (f <= 1e-16 && a != 0) {
        *tL = -c / (2 * a);
        set = true;
    }
    if (!set) return false;
    *cx = p0x + *tL * L->a;
    *cy = p0y + *tL * L->b;
    const double d = length(*cx - K->a, *cy - K->b);
    // If the centres coincide or the sweep is zero, tK keeps -1e35 and the final range test fails.
    if (d != 0 && K->Te != 0) {
        // The tangent point is the fillet centre projected onto the circle from the circle's
        // centre; radius is signed, hence the absolute value.
        const double tx = K->a + (*cx - K->a) * std::fabs(K->radius) / d;
        const double ty = K->b + (*cy - K->b) * std::fabs(K->radius) / d;
        *tK = TGF_Sweep_Angle(K->sx - K->a, K->sy - K->b, tx - K->a, ty - K->b, K->radius) / K->Te;
    }
    return *tL > 0 && *tL < 1 && *tK > 0 && *tK < 1;
}

bool TGF_Fillet_Circle_Circle(const TGF_LCx* A, const TGF_LCx* B, double h, double* tA,
                              double* tB, double* cx, double* cy) {
    *tA = 1e35;
    *tB = -1e35;
    // Changing both radii by h turns the task into crossing two circles. As in the line case,
    // neither may change sign, and a zero sweep is refused because it is divided by below.
    const double kA = A->radius + h, kB = B->radius + h;
    if (TGF_Sign_Double(kA) != TGF_Sign_Double(A->radius) ||
        TGF_Sign_Double(kB) != TGF_Sign_Double(B->radius) || A->Te == 0 || B->Te == 0) {
        return false;
    }
    double zx[2], zy[2];
    if (!TGF_Circle_Intersections(A->a, A->b, kA, B->a, B->b, kB, &zx[0], &zy[0], &zx[1], &zy[1])) {
        return false;
    }
    int chosen = -1;
    double best_a = 0, best_b = 0;
    for (int k = 0; k < 2; ++k) {
        // The fillet centre and its tangent point lie in the same direction from the circle's
        // centre, so the sweep can be measured to the centre directly.
        const double ta = TGF_Sweep_Angle(A->sx - A->a, A->sy - A->b, zx[k] - A->a, zy[k] - A->b, kA) / A->Te;
        const double tb = TGF_Sweep_Angle(B->sx - B->a, B->sy - B->b, zx[k] - B->a, zy[k] - B->b, kB) / B->Te;
        if (!(ta > 0 && ta < 1 && tb > 0 && tb < 1)) continue;
        // If both crossings fit, the one further along A wins, being nearer to the corner.
        if (chosen < 0 || ta > best_a) {
            chosen = k;
            best_a = ta;
            best_b = tb;
        }
    }
    if (chosen < 0) return false;
    *tA = best_a;
    *tB = best_b;
    *cx = zx[chosen];
    *cy = zy[chosen];
    // Stricter than the other solvers, which accept anything above 0.
    return *tA > 0.001 && *tA < 1 && *tB > 0.001 && *tB < 1;
}

// Ends A at p, starts B at q, frees the elements between them and links in arcs around (cx, cy). p
// must lie on A and q on B, and B must follow A in the chain.
void TGF_Insert_Fillet(TGF_LCx* A, double px, double py, double tax, double tay, TGF_LCx* B,
                       double qx, double qy, double tbx, double tby, double cx, double cy,
                       double h, VM_Zone zone) {
    if (A == nullptr || B == nullptr) return;
    A->ex = px;
    A->ey = py;
    recompute_kept_centre(A);
    for (TGF_LCx* e = A->next; e != nullptr && e != B && e != A;) {
        // Read before the element is freed.
        TGF_LCx* next = e->next;
        VM_Free(sizeof(TGF_LCx), e, zone);
        e = next;
    }
    B->sx = qx;
    B->sy = qy;
    recompute_kept_centre(B);
    const double N = TGF_Turn_Angle(tax, tay, tbx, tby);
    // Splits the arc into pieces of roughly 15 degrees: a turn of 90 gives 6 pieces, 50 gives 3 of
    // about 16.7, and 5 rounds to 0 and is raised to 1.
    int n = static_cast<int>(std::floor(std::fabs(N) / 15 + 0.5));
    if (n < 1) n = 1;
    const double step = N / n / TGF_Degrees;
    const double c = std::cos(step), s = std::sin(step);
    // Vector from the centre to the current point, rotated by one step per piece, so each arc
    // starts exactly where the previous one ended.
    double vx = px - cx, vy = py - cy;
    TGF_LCx* last = A;
    for (int i = 0; i < n; ++i) {
        TGF_LCx* e = TGF_LCx_Create(zone);
        if (e == nullptr) break;
        e->L_C = TGF_CIRCLE;
        e->sx = cx + vx;
        e->sy = cy + vy;
        const double rx = vx * c - vy * s, ry = vy * c + vx * s;
        vx = rx;
        vy = ry;
        e->ex = cx + vx;
        e->ey = cy + vy;
        // A positive turn has a negative h, so the arc gets a positive radius, and the reverse for
        // a negative turn.
        e->radius = -h;
        e->a = cx;
        e->b = cy;
        // Needs end points, centre and radius in place, since sweep and box are derived from them.
        recompute_kept_centre(e);
        last->next = e;
        e->previous = last;
        last = e;
    }
    // If no arc could be created, last is still A and the chain stays connected.
    last->next = B;
    B->previous = last;
}

bool TGF_LCx_Find_Corner(const TGF_Contour* contour, double x, double y, TGF_LCx** A,
                         TGF_LCx** B) {
    if (contour == nullptr || contour->kind != TGF_KIND_LCX || contour->elements == nullptr) {
        return false;
    }
    // The closing junction of a ring (its last element into its first) is a corner too.
    for (TGF_LCx* e : ring(contour)) {
        if (e->next == nullptr) break;
        const double dx = e->ex - x, dy = e->ey - y;
        // Compares squared distance, so the point must be less than 0.1 away from the joint.
        if (dx * dx + dy * dy < 0.01) {
            *A = e;
            *B = e->next;
            // A and B are filled in even when the joint is too smooth and the result is false.
            return std::fabs(turn(e, e->next)) > kCornerDegrees;
        }
    }
    return false;
}

// Computes the arc centre and both tangent points for one corner, leaving the elements as they
// are. The outputs are written only on success.
bool TGF_Corner_Fillet(const TGF_Contour* contour, TGF_LCx* A, TGF_LCx* B, double radius,
                       double* cx, double* cy, double* px, double* py, double* qx, double* qy) {
    if (contour == nullptr || contour->elements == nullptr || A == nullptr || B == nullptr ||
        A == B) {
        return false;
    }
    const double t = turn(A, B);
    if (!(std::fabs(t) > kCornerDegrees)) return false;
    // Same sign rule as offset_radius, with one radius for both turn directions.
    const double h = t <= 0 ? std::fabs(radius) : -std::fabs(radius);
    if (h == 0) return false;
    TGF_LCx* stopA = contour->closed ? B : nullptr;
    TGF_LCx* stopB = contour->closed ? A : nullptr;
    TGF_LCx* a0 = A;
    const size_t limit = 4 * ring(contour).size() + 8;
    for (size_t round = 0; round < limit; ++round) {
        double tA = 0, tB = 0, x = 0, y = 0;
        if (try_fillet(A, B, h, &tA, &tB, &x, &y)) {
            *cx = x;
            *cy = y;
            TGF_LCx_Point_At(A, tA, px, py);
            TGF_LCx_Point_At(B, tB, qx, qy);
            return true;
        }
        if (stopA != nullptr && stopB != nullptr && stopA->next == A && stopB->previous == B) {
            return false;
        }
        // Widening here measures the joints instead of reading cusps flags: it crosses only those
        // that turn by less than 2 degrees, so a fillet never swallows another corner.
        if (A->previous != nullptr && A->previous != stopA && A->previous != B &&
            std::fabs(turn(A->previous, A)) < kCornerDegrees) {
            A = A->previous;
            continue;
        }
        if (B->next != nullptr && B->next != stopB && B->next != a0 &&
            std::fabs(turn(B, B->next)) < kCornerDegrees) {
            B = B->next;
            // As in search, A starts over at the original element whenever B advances.
            A = a0;
            continue;
        }
        return false;
    }
    return false;
}

TGF_Contour* TGF_Contour_Round_Corners(TGF_Signet* group, TGF_Contour* contour, double a,
                                       double b) {
    if (contour == nullptr || contour->kind != TGF_KIND_LCX || contour->elements == nullptr) {
        return nullptr;
    }
    std::vector<TGF_LCx*> src = ring(contour);
    // Flags the whole ring before any rounding, because search also looks at the flags of elements
    // the walk has not reached yet.
    for (size_t i = 0; i < src.size(); ++i) {
        TGF_LCx* r = src[i];
        TGF_LCx* s = r->next;
        if (s == nullptr) break;
        if (std::fabs(turn(r, s)) > kCornerDegrees) r->cusps = s->cusps = 1;
    }
    TGF_Contour* copy = TGF_Contour_Copy(group, contour);
    if (copy == nullptr) return nullptr;
    const VM_Zone zone = tgf_detail::Zone_Of(group);
    round_walk(contour, copy, a, b, false, zone);
    TGF_LCx_Ring_Simplify(copy, 1e-12, zone);
    // Comes last, since rounding and simplifying both work on the outline that is measured here.
    TGF_Contour_Compute_Bounds(copy);
    return copy;
}

TGF_Contour* TGF_Contour_Tree_Round_Corners(TGF_Signet* group, TGF_Contour* first, double a,
                                            double b) {
    return tgf_detail::Convert_Tree(first, [group, a, b](TGF_Contour* c) {
        return TGF_Contour_Round_Corners(group, c, a, b);
    });
}

TGF_Contour* TGF_Contour_Subtree_Round_Corners(TGF_Signet* group, TGF_Contour* contour, double a,
                                               double b) {
    return tgf_detail::Convert_Subtree(contour, [group, a, b](TGF_Contour* c) {
        return TGF_Contour_Round_Corners(group, c, a, b);
    });
}

TGF_Signet* TGF_Signet_Round_Corners(TGF_Signet* group, double a, double b) {
    if (group == nullptr) return nullptr;
    TGF_Signet* out = nullptr;
    TGF_Signet_Create(&out, group->name);
    if (out == nullptr) return nullptr;
    out->copy_on_ref = group->copy_on_ref;
    out->EE = group->EE;
    out->LSB = group->LSB;
    out->RSB = group->RSB;
    out->LMin = group->LMin;
    out->RMax = group->RMax;
    out->reserved[0] = group->reserved[0];
    out->reserved[1] = group->reserved[1];
    // The new group is passed on instead of the source group, so the rounded contours use its
    // zone.
    out->root = TGF_Contour_Tree_Round_Corners(out, group->root, a, b);
    return out;
}

// Edits target in place, taking geometry and selection flags from source. Target must match source
// element for element; with differing counts no corner is rounded, though simplification and
// bounds still run.
void TGF_Contour_Round_Marked_Corners(TGF_Signet* group, TGF_Contour* target,
                                      TGF_Contour* source, double a, double b) {
    if (target == nullptr || source == nullptr || target->kind != TGF_KIND_LCX ||
        source->kind != TGF_KIND_LCX || target->elements == nullptr ||
        source->elements == nullptr) {
        return;
    }
    const VM_Zone zone = tgf_detail::Zone_Of(group);
    round_walk(source, target, a, b, true, zone);
    TGF_LCx_Ring_Simplify(target, 1e-12, zone);
    TGF_Contour_Compute_Bounds(target);
}
