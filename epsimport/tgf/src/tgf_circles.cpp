/*
 * Computes arc centres, tangents and junction angles for contours held as node lists, and
 * evaluates points along TGF_LCx elements. A node stores the end point of its element, so the
 * element starts at the preceding node, and a type 1 node is an arc with a signed radius, positive
 * meaning counterclockwise. The exported centre functions share one helper and differ in
 * precision, chord tolerance and the handling of short radii. The node angle functions look up
 * both neighbours, turn the adjoining elements into direction vectors and measure between them.
 */
#include "tgf_circles.h"

#include <algorithm>
#include <cmath>
#include <iostream>

// Zero counts as positive, so the result is usable as a factor that never cancels a term.
double TGF_Sign_Float(float value) { return value >= 0.0f ? 1.0 : -1.0; }
double TGF_Sign_Double(double value) { return value >= 0.0 ? 1.0 : -1.0; }

namespace {

// The shared centre computation; flip_side: a radius below half the chord moves the
// centre to the other side (the double-precision variants).
bool centre(double x1, double y1, double x2, double y2, double r, double t, bool use_t,
            bool flip_side, double* cx, double* cy, double* sagitta) {
    double dx = x2 - x1, dy = y2 - y1;
    double D = dx * dx + dy * dy;
    // m is the squared distance from the chord midpoint to the centre. For the chord (0,0)-(2,0)
    // and r = 1.25, D is 4, m is 0.5625 and k is 0.375, so the centre is (1, 0.75) and the sagitta
    // 0.5.
    double m = r * r - D / 4.0;
    // Rounding can leave a half circle slightly off zero; snapping puts its centre exactly on the
    // chord midpoint and prevents an accidental flip.
    if (std::fabs(m) < 1e-12) {
        m = 0.0;
    } else if (m < 0.0) {
        m = -m;
        if (flip_side) {
            r = -r;
        }
    }
    // A chord shorter than t is treated like coinciding end points: there is no centre and the
    // outputs stay unwritten.
    if (use_t && t * t > D) {
        D = 0.0;
    }
    if (D <= 0.0) {
        return false;
    }
    // The offset follows the chord's left normal (-dy, dx) for a positive r and the right one for
    // a negative r.
    double k = TGF_Sign_Double(r) * std::sqrt(m / D);
    *cx = (x1 + x2) / 2.0 - k * dy;
    *cy = (y1 + y2) / 2.0 + k * dx;
    if (sagitta != nullptr) {
        *sagitta = std::fabs(r) - std::sqrt(m);
    }
    return true;
}

struct Vec {
    double x, y;
};

const TGF_LC_Node* predecessor(const TGF_LC_Node* first, const TGF_LC_Node* q) {
    for (const TGF_LC_Node* n = first; n != nullptr; n = n->next) {
        if (n->next == q) return n;
    }
    return nullptr;
}

// The node after q, or after the first node when q is the last node of a list that
// returns to its start; null when there is no outgoing element.
const TGF_LC_Node* outgoing(const TGF_LC_Node* first, const TGF_LC_Node* q) {
    if (q->next != nullptr) {
        return q->next;
    }
    // A closing node repeats the first one, so the element after it ends at the second node. The
    // tolerance grows with the coordinate: at x = 100 it is 0.00101.
    if (std::fabs(first->x - q->x) <= (std::fabs(q->x) + 1.0) * 0.00001 &&
        std::fabs(first->y - q->y) <= (std::fabs(q->y) + 1.0) * 0.00001) {
        return first->next;
    }
    return nullptr;
}

// Tangent of the element that ends at node e coming from a, at the end (at_end) or start.
Vec arc_tangent(float ax, float ay, const TGF_LC_Node* e, bool at_end, bool use_t, float t,
                bool* found, float* cx, float* cy) {
    float ccx = 0, ccy = 0;
    bool ok = use_t ? TGF_Circle_Centre_Tol(ax, ay, e->x, e->y, e->radius, t, &ccx, &ccy)
                    : TGF_Circle_Centre_Float(ax, ay, e->x, e->y, e->radius, &ccx, &ccy);
    if (found) *found = ok;
    // Without a centre the chord stands in: it serves as the tangent, and its midpoint is reported
    // as the centre.
    if (!ok) {
        if (cx) *cx = (ax + e->x) / 2.0f;
        if (cy) *cy = (ay + e->y) / 2.0f;
        return {static_cast<double>(e->x) - ax, static_cast<double>(e->y) - ay};
    }
    if (cx) *cx = ccx;
    if (cy) *cy = ccy;
    double s = TGF_Sign_Float(e->radius);
    double px = at_end ? e->x : ax, py = at_end ? e->y : ay;
    // The radius vector turned by 90 degrees, reversed for a negative radius to follow the
    // direction of travel. It is not normalised.
    return {s * (ccy - py), s * (px - ccx)};
}

}  // namespace

bool TGF_Circle_Centre_Float(float x1, float y1, float x2, float y2, float r, float* cx, float* cy) {
    double dcx, dcy;
    if (!centre(x1, y1, x2, y2, r, 0, false, false, &dcx, &dcy, nullptr)) return false;
    *cx = static_cast<float>(dcx);
    *cy = static_cast<float>(dcy);
    return true;
}

bool TGF_Circle_Centre_Tol(float x1, float y1, float x2, float y2, float r, float t, float* cx,
                           float* cy) {
    double dcx, dcy;
    if (!centre(x1, y1, x2, y2, r, t, true, false, &dcx, &dcy, nullptr)) return false;
    *cx = static_cast<float>(dcx);
    *cy = static_cast<float>(dcy);
    return true;
}

bool TGF_Circle_Centre_Double(double x1, double y1, double x2, double y2, double r, double* cx,
                              double* cy) {
    return centre(x1, y1, x2, y2, r, 0, false, true, cx, cy, nullptr);
}

bool TGF_Circle_Centre_Sagitta(double x1, double y1, double x2, double y2, double r, double* cx,
                               double* cy, double* sagitta) {
    return centre(x1, y1, x2, y2, r, 0, false, true, cx, cy, sagitta);
}

// A type 0 node leaves *radius as the caller set it; a type other than 0 or 1 leaves all outputs
// alone.
void TGF_Node_Point(const TGF_LC_Node* node, float* x, float* y, float* radius) {
    if (node == nullptr) {
        *x = 0;
        *y = 0;
        *radius = 1.0f;
        return;
    }
    if (node->type == 0) {
        *x = node->x;
        *y = node->y;
    } else if (node->type == 1) {
        *x = node->x;
        *y = node->y;
        *radius = node->radius;
    }
}

// Returns the unsigned angle between the two tangents: 0 for a smooth passage, 180 for a reversal,
// and also 90 when a neighbour is missing. The flag is set from the incoming element before the
// outgoing one is sought; cx and cy are written only if the incoming element is an arc.
float TGF_Node_Junction_Angle(const TGF_LC_Node* first, const TGF_LC_Node* q, int* flag, float* cx,
                              float* cy, float t) {
    if (first == nullptr || q == nullptr || q == first) {
        return 90.0f;
    }
    // The centre helper squares t, so a negative value would otherwise act like its absolute
    // value.
    if (t < 0) t = 0;
    const TGF_LC_Node* a = predecessor(first, q);
    if (a == nullptr) {
        return 90.0f;
    }
    Vec in;
    if (q->type == 1) {
        bool found = false;
        in = arc_tangent(a->x, a->y, q, true, true, t, &found, cx, cy);
        if (flag) *flag = found ? 1 : 0;
    } else {
        in = {static_cast<double>(q->x) - a->x, static_cast<double>(q->y) - a->y};
        if (flag) *flag = 1;
    }
    const TGF_LC_Node* n = outgoing(first, q);
    if (n == nullptr) {
        return 90.0f;
    }
    Vec out = n->type == 1 ? arc_tangent(q->x, q->y, n, false, true, t, nullptr, nullptr, nullptr)
                           : Vec{static_cast<double>(n->x) - q->x, static_cast<double>(n->y) - q->y};
    double E = in.x * in.x + in.y * in.y;
    double F = out.x * out.x + out.y * out.y;
    double root = std::sqrt(E * F);
    double cosine = root > 0 ? (in.x * out.x + in.y * out.y) / root : 1.0;
    // Rounding can push the quotient just past 1, where acos would yield NaN.
    cosine = std::clamp(cosine, -1.0, 1.0);
    return static_cast<float>(std::acos(cosine) * TGF_Degrees);
}

// Signed, with counterclockwise turns positive: incoming (1,0) gives 90 with outgoing (0,1) and
// -90 with outgoing (0,-1). A missing neighbour or a zero direction gives 0.
float TGF_Node_Turn_Angle(const TGF_LC_Node* first, const TGF_LC_Node* q) {
    if (first == nullptr || q == nullptr) {
        return 0.0f;
    }
    const TGF_LC_Node* a = predecessor(first, q);
    if (a == nullptr) {
        return 0.0f;
    }
    const TGF_LC_Node* n = outgoing(first, q);
    if (n == nullptr) {
        return 0.0f;
    }
    Vec in = q->type == 1 ? arc_tangent(a->x, a->y, q, true, false, 0, nullptr, nullptr, nullptr)
                          : Vec{static_cast<double>(q->x) - a->x, static_cast<double>(q->y) - a->y};
    Vec out = n->type == 1 ? arc_tangent(q->x, q->y, n, false, false, 0, nullptr, nullptr, nullptr)
                           : Vec{static_cast<double>(n->x) - q->x, static_cast<double>(n->y) - q->y};
    if ((in.x == 0 && in.y == 0) || (out.x == 0 && out.y == 0)) {
        return 0.0f;
    }
    return static_cast<float>(
        std::atan2(in.x * out.y - in.y * out.x, in.x * out.x + in.y * out.y) * TGF_Degrees);
}

// On a line, s scales the vector (a, b) from the start point. On a circle, (a, b) is the centre
// and s the fraction of the sweep Te, given in degrees, so s = 1 reaches the end.
void TGF_LCx_Point_At(const TGF_LCx* e, double s, double* x, double* y) {
    if (e == nullptr) return;
    if (e->L_C == TGF_LINE) {
        *x = e->sx + s * e->a;
        *y = e->sy + s * e->b;
    } else if (e->L_C == TGF_CIRCLE) {
        double angle = TGF_Sign_Double(e->radius) * s * e->Te / TGF_Degrees;
        double c = std::cos(angle), sn = std::sin(angle);
        *x = e->a + (e->sx - e->a) * c - (e->sy - e->b) * sn;
        *y = e->b + (e->sy - e->b) * c + (e->sx - e->a) * sn;
    }
}

void TGF_LCx_Tangent_At(const TGF_LCx* e, double s, double* tx, double* ty) {
    if (e == nullptr) return;
    if (e->L_C == TGF_LINE) {
        *tx = e->a;
        *ty = e->b;
    } else if (e->L_C == TGF_CIRCLE) {
        if (e->radius == 0) {
            *tx = 0;
            *ty = 0;
            return;
        }
        double px = 0, py = 0;
        // Dividing by the signed radius below scales the tangent and also points it along the
        // direction of travel.
        TGF_LCx_Point_At(e, s, &px, &py);
        *tx = (e->b - py) / e->radius;
        *ty = (px - e->a) / e->radius;
    } else {
        std::cout << "LCx^.L_C : CIRCLE" << std::endl;
    }
}

// Going from 350 to 10 degrees gives 20 for a sense of zero or more and 340 for a negative one.
// Equal directions give 0, not a full turn.
double TGF_Sweep_Angle(double ux, double uy, double vx, double vy, double sense) {
    auto angle = [](double x, double y) {
        double a = (x == 0 && y == 0) ? 0.0 : std::atan2(y, x) * TGF_Degrees;
        return a < 0 ? a + 360.0 : a;
    };
    double au = angle(ux, uy), av = angle(vx, vy);
    double g = sense >= 0 ? av - au : au - av;
    if (g < 0) g += 360.0;
    return g >= 360.0 ? g - 360.0 : g;
}

double TGF_Turn_Angle(double ux, double uy, double vx, double vy) {
    double y = ux * vy - uy * vx, x = ux * vx + uy * vy;
    return (y != 0 || x != 0) ? std::atan2(y, x) * TGF_Degrees : 0.0;
}

double TGF_Acos(float value) { return std::acos(static_cast<double>(value)); }
