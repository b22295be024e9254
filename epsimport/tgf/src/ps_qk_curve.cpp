// Curved segments of the direct converter: a curveto or an arc becomes a run of curve
// points placed by the turning of its tangent, its end point's kind chosen by looking at
// the next segment of the path.
#include <cmath>
#include <cstdio>
#include <iostream>

#include "ps_to_qk.h"

namespace {

// Turns a cubic or an elliptical arc into curve points appended to a point contour, followed by an
// end point whose kind tells how the path goes on. PS_QK_Curve and PS_QK_Arc first correct the
// kind of the contour's last point from the incoming tangent, then place the inner points, then
// ask their End_Kind function about the next segment, and add the end point last. The tangent in
// last_dx and last_dy links one segment to the next, and PS_QK_State keeps the first tangent for
// the closing test, so segments must come in path order.
constexpr double kPi = 3.141592654;
constexpr double kRadians = kPi / 180.0;
constexpr double kDegrees = 180.0 / kPi;
constexpr double kTolerance = 1e-5;

TGF_Point_Triple* points(TGF_Contour* c) { return static_cast<TGF_Point_Triple*>(c->elements); }

// An empty contour gives TGF_POINT_NONE, so callers can switch on the result without testing the
// count.
int32_t last_kind(const TGF_Contour* c) {
    if (c->count < 1 || c->elements == nullptr) return TGF_POINT_NONE;
    return static_cast<const TGF_Point_Triple*>(c->elements)[c->count - 1].kind;
}

void set_last_kind(TGF_Contour* c, int32_t kind) {
    if (c->count >= 1 && c->elements != nullptr) points(c)[c->count - 1].kind = kind;
}

// Slopes of the cubic at t, moved to `inside` when both are exactly 0.
void slopes(const double* ax, const double* ay, double t, double inside, double* x, double* y) {
    *x = PS_QK_Cubic_Slope(ax, t);
    *y = PS_QK_Cubic_Slope(ay, t);
    // A control point that coincides with its end point makes both slopes 0 there. For x = t^2, y
    // = t^3 the slope at 0 is (0, 0), but at 1e-5 it is (2e-5, 3e-10), which still shows the
    // direction of the curve.
    if (*x == 0 && *y == 0) {
        *x = PS_QK_Cubic_Slope(ax, inside);
        *y = PS_QK_Cubic_Slope(ay, inside);
    }
}

void add_curve_point(TGF_Signet* g, TGF_Contour* c, const double* ax, const double* ay, double t) {
    PS_QK_Add_Point(g, c, TGF_POINT_CURVE, PS_QK_Cubic_Value(ax, t), PS_QK_Cubic_Value(ay, t));
}

// An arc's point and its tangent in the drawing direction at an angle in degrees.
struct Arc_Shape {
    // The vector (cos, sin) goes through the matrix A1 A2 / A3 A4 and is moved by cx, cy. A circle
    // of radius 5 has A1 = A4 = 5 and A2 = A3 = 0. Direction 0 means that the arc is drawn with
    // decreasing angles.
    double cx, cy, A1, A2, A3, A4;
    uint8_t direction;
    void Point(double degrees, double* x, double* y) const {
        const double r = degrees * kRadians;
        *x = cx + A1 * std::cos(r) + A2 * std::sin(r);
        *y = cy + A3 * std::cos(r) + A4 * std::sin(r);
    }
    void Tangent(double degrees, double* x, double* y) const {
        const double r = degrees * kRadians;
        *x = A2 * std::cos(r) - A1 * std::sin(r);
        *y = A4 * std::cos(r) - A3 * std::sin(r);
        // The derivative above holds for growing angles, so an arc drawn the other way needs it
        // reversed: radius 5 at 0 degrees gives (0, 5), or (0, -5) for direction 0.
        if (direction == 0) {
            *x = -*x;
            *y = -*y;
        }
    }
};

Arc_Shape arc_shape(const PS_Segment* s) {
    const PS_Arc_Fields& a = s->arc;
    return Arc_Shape{a.Xa, a.Ya, a.R1, a.R2, a.R3, a.R4, a.O};
}

// The tolerance grows with the coordinate: 1e-5 around 0, but 0.01 around 999.
bool at_point(double x, double y, double px, double py) {
    return std::fabs(x - px) <= (std::fabs(px) + 1) * kTolerance &&
           std::fabs(y - py) <= (std::fabs(py) + 1) * kTolerance;
}

// The start tangent of a segment that follows (curves by the 1e-5 rule).
void curve_start_tangent(const PS_Segment* s, double* x, double* y) {
    slopes(s->curve.poly_x, s->curve.poly_y, 0.0, 1e-5, x, y);
}

void drop_near_start(TGF_Signet* g, TGF_Contour* c) {
    // The flag is set when the contour begins with a curve or with an arc that is not a full turn.
    // Such a start can place a point very near the first one, which is wanted only if the start
    // stays a corner.
    if (PS_QK_State.first_curved != 0) PS_QK_Remove_Point(g, c, 2);
}

// The closing line of a closepath: from its start point to the contour's first point.
void closing_direction(const PS_Segment* s, const TGF_Contour* c, double* x, double* y) {
    const auto* p = static_cast<const TGF_Point_Triple*>(c->elements);
    *x = static_cast<double>(p[0].x) - s->x;
    *y = static_cast<double>(p[0].y) - s->y;
}

}  // namespace

double PS_QK_Cubic_Value(const double* a, double t) { return a[0] + t * (a[1] + t * (a[2] + t * a[3])); }
double PS_QK_Cubic_Slope(const double* a, double t) { return a[1] + t * (2 * a[2] + 3 * a[3] * t); }
double PS_QK_Cubic_Bend(const double* a, double t) { return 2 * a[2] + 6 * a[3] * t; }
// Zero counts as positive, so a straight piece compares as turning left.
double PS_QK_Sign(double value) { return value >= 0 ? 1.0 : -1.0; }

double PS_QK_Curvature_Sign(const double* ax, const double* ay, double t) {
    return PS_QK_Sign(PS_QK_Cubic_Slope(ax, t) * PS_QK_Cubic_Bend(ay, t) -
                      PS_QK_Cubic_Bend(ax, t) * PS_QK_Cubic_Slope(ay, t));
}

bool PS_QK_Turn_Differs(double A1, double A2, double A3, double A4, const double* ax,
                        const double* ay, double t) {
    // The determinant A1 A4 - A2 A3 is the cross product of the arc's first and second derivatives
    // at any angle, so its sign is the turning sense for growing angles.
    return PS_QK_Sign(A1 * A4 - A2 * A3) != PS_QK_Curvature_Sign(ax, ay, t);
}

bool PS_QK_Cubic_Inflection(const double* ax, const double* ay, double* t) {
    // Slope cross bend is 6 (e t^2 + f t + g / 3), so its zeros are the places where the curvature
    // changes sign.
    const double e = ay[3] * ax[2] - ax[3] * ay[2];
    const double f = ay[3] * ax[1] - ax[3] * ay[1];
    const double g = ax[1] * ay[2] - ay[1] * ax[2];
    double r = 0;
    if (e != 0) {
        const double h = f / (2 * e);
        const double d = h * h - g / (3 * e);
        if (d >= 0) {
            // The smaller root is preferred and the larger one is tried only when the smaller lies
            // outside 0..1. Roots 0.3 and 0.7 give 0.3; a negative d leaves r at 0, which the
            // final range test rejects.
            r = -h - std::sqrt(d);
            if (!(r > 0 && r < 1)) r = std::sqrt(d) - h;
        }
    } else if (f != 0) {
        r = g / (-3 * f);
    }
    *t = r;
    return r > 0 && r < 1;
}

bool PS_QK_Tangent_Parameter(const double* ax, const double* ay, double u, double v, double t_lo,
                             double t_hi, double* t, double* x, double* y) {
    const double len = std::sqrt(u * u + v * v);
    if (!(len > 0.001)) return false;
    const double p = v / len, q = u / len;
    // A t^2 + B t + C is the cross product of the curve's slope with the unit direction (q, p), so
    // a root is a parameter where the tangent is parallel to it. For x = t, y = t^2 and direction
    // (1, 1), A is 0 and -C / B gives t = 0.5.
    const double A = 3 * (p * ax[3] - q * ay[3]);
    const double B = 2 * (p * ax[2] - q * ay[2]);
    const double C = p * ax[1] - q * ay[1];
    double r = 0;
    if (std::fabs(A) >= 0.001 && std::fabs(C) >= 0.001) {
        const double disc = B * B - 4 * A * C;
        if (disc >= 0) {
            const double root = std::sqrt(disc);
            const double r1 = (root - B) / (2 * A);
            const double r2 = (-B - root) / (2 * A);
            r = (t_lo < r1 && r1 < t_hi) ? r1 : r2;
            // Parallel also includes the opposite direction. A negative dot product means the
            // curve runs against (u, v) at this root, so the other root is taken.
            if (p * PS_QK_Cubic_Slope(ay, r) + q * PS_QK_Cubic_Slope(ax, r) < 0) r = r2;
        }
    } else if (std::fabs(A) >= 0.001) {
        r = -B / A;
    } else if (std::fabs(B) > 0.001) {
        r = -C / B;
    } else {
        return false;
    }
    // Both limits are excluded, so a hit always advances past the last placed point. A quadratic
    // without real roots arrives here with r = 0 and fails, since the caller's lower limit is not
    // negative. On failure the outputs stay untouched.
    if (!(t_lo < r && r < t_hi)) return false;
    *t = r;
    *x = PS_QK_Cubic_Value(ax, r);
    *y = PS_QK_Cubic_Value(ay, r);
    return true;
}

void PS_QK_Curve_Points(TGF_Signet* group, TGF_Contour* contour, const double* ax,
                        const double* ay, double a, double b, double* last) {
    double d0x, d0y, dmx, dmy, d1x, d1y;
    slopes(ax, ay, a, a + 1e-5, &d0x, &d0y);
    dmx = PS_QK_Cubic_Slope(ax, (a + b) / 2);
    dmy = PS_QK_Cubic_Slope(ay, (a + b) / 2);
    slopes(ax, ay, b, b - 1e-5, &d1x, &d1y);
    const double cross = d0x * d1y - d0y * d1x, dot = d0x * d1x + d0y * d1y;
    double angle = (cross == 0 && dot == 0) ? 0.0 : std::atan2(cross, dot) * kDegrees;
    // Slopes of a curve whose control points overflow are not numbers: no turn to split.
    if (!std::isfinite(angle)) angle = 0;
    // atan2 knows the turn only up to a full circle; the slope at the middle parameter settles its
    // sense. A right turn of 90 degrees comes as -90, becomes 270 and goes back to -90, while a
    // left turn of 200 comes as -160 and stays 200.
    if (angle < 0) angle += 360;
    if (d0x * dmy - d0y * dmx < 0) angle -= 360;
    // Rounds up to pieces of at most about 30 degrees, while the value just under 1 keeps exact
    // multiples from gaining a piece: 90 degrees gives 3, 91 gives 4, and 0 gives 0.
    const double steps = std::trunc(std::fabs(angle) / 30 + 0.999999);
    const int n = static_cast<int>(steps);
    const double step = n != 0 ? angle / n : 0.0;
    double L = a;
    double s = 0;
    // Places evenly spaced points strictly between L and t, with gaps no longer than s, and leaves
    // L on the last one. From L = 0.125 to t = 1 with s = 0.3 it places two points, at about 0.417
    // and 0.708.
    auto fill = [&](double t) {
        if (!(s > 0)) return;
        const double w = std::trunc((t - L) / s);
        if (!(w > 0) || w > 1e6) return;
        const double dt = (t - L) / (w + 1);
        for (int i = 0; i < static_cast<int>(w); ++i) {
            L += dt;
            add_curve_point(group, contour, ax, ay, L);
        }
    };
    const int32_t kind = last_kind(contour);
    const bool after_corner = kind == TGF_POINT_CORNER || kind == TGF_POINT_START;
    if (n <= 1) {
        s = std::min(b - a, 0.3);
        // A corner or start point gets a close neighbour at 0.125, which must lie inside this
        // span. The second span after an inflection skips this, because it begins on a curve
        // point.
        if (after_corner && b > 0.125) {
            L = 0.125;
            add_curve_point(group, contour, ax, ay, L);
        }
        fill(b);
    } else {
        s = std::min((b - a) / n, 0.3);
        double dx = d0x, dy = d0y;
        const double c = std::cos(step * kRadians), sn = std::sin(step * kRadians);
        // Turns the start direction by one step per pass and puts a point where the curve has that
        // tangent. A direction not found ahead of L is skipped, and the fill towards the next hit
        // or the end covers the gap.
        for (int j = 1; j <= n - 1; ++j) {
            const double rx = dx * c - dy * sn, ry = dy * c + dx * sn;
            dx = rx;
            dy = ry;
            double t = 0, x = 0, y = 0;
            if (!PS_QK_Tangent_Parameter(ax, ay, dx, dy, L, b, &t, &x, &y)) continue;
            // The neighbour of the start point has to go in before the first tangent point, since
            // points are appended in parameter order. After a tangent point it sits at a third of
            // the way, provided that is at least 0.125.
            if (j == 1) {
                const int32_t k = last_kind(contour);
                if ((k == TGF_POINT_CORNER || k == TGF_POINT_START) && t > 0.125 && b > 0.125) {
                    L = 0.125;
                    add_curve_point(group, contour, ax, ay, L);
                } else if (k == TGF_POINT_TANGENT && t / 3 >= 0.125) {
                    L = t / 3;
                    add_curve_point(group, contour, ax, ay, L);
                }
            }
            fill(t);
            L = t;
            PS_QK_Add_Point(group, contour, TGF_POINT_CURVE, x, y);
        }
        fill(b);
    }
    *last = L;
}

// Sets the kind of the curve's end point and returns whether an extra curve point near the end is
// wanted. With invalid arguments kind is left alone, so the caller presets it.
bool PS_QK_Curve_End_Kind(TGF_Signet* group, TGF_Contour* contour, const PS_Segment* segment,
                          double t1x, double t1y, const double* ax, const double* ay,
                          int32_t* kind) {
    if (segment == nullptr || segment->kind != PS_SEG_CURVETO || contour == nullptr ||
        contour->count < 1) {
        std::cout << '\a' << ">>> Falsche PS_Contour !!!\n";
        return false;
    }
    const TGF_Point_Triple* p = points(contour);
    const PS_Segment* n = segment->next;
    if (n != nullptr && n->kind == PS_SEG_ARC) {
        double tx, ty;
        arc_shape(n).Tangent(n->arc.P1, &tx, &ty);
        if (PS_QK_Tangent_Continues(t1x, t1y, tx, ty)) {
            *kind = TGF_POINT_CURVE;
            return PS_QK_Turn_Differs(n->arc.R1, n->arc.R2, n->arc.R3, n->arc.R4, ax, ay, 1.0);
        }
    } else if (n != nullptr && n->kind == PS_SEG_LINETO) {
        if (PS_QK_Tangent_Continues(t1x, t1y, n->line.dx, n->line.dy)) {
            *kind = TGF_POINT_TANGENT;
            return false;
        }
    } else if (n != nullptr && n->kind == PS_SEG_CURVETO) {
        double tx, ty;
        curve_start_tangent(n, &tx, &ty);
        // Curve to curve accepts an angle up to 45 here. The choice is provisional: PS_QK_Curve
        // tests the junction again when the next curve starts and turns it into a corner if the
        // tangents do not continue.
        if (PS_QK_Tangent_Angle(t1x, t1y, tx, ty) <= 45) {
            *kind = TGF_POINT_CURVE;
            return false;
        }
    } else if (n != nullptr && n->kind == PS_SEG_CLOSEPATH) {
        // When the path is already back at its first point the closing line has no length, so the
        // end tangent is compared with the contour's first tangent instead.
        if (at_point(n->x, n->y, p[0].x, p[0].y)) {
            // The second point's kind is read before drop_near_start, which may take that point
            // away.
            if (PS_QK_Tangent_Continues(PS_QK_State.first_dx, PS_QK_State.first_dy, t1x, t1y)) {
                *kind = contour->count >= 2 && p[1].kind == TGF_POINT_CURVE ? TGF_POINT_CURVE
                                                                            : TGF_POINT_TANGENT;
                drop_near_start(group, contour);
                return false;
            }
        } else {
            double cx, cy;
            closing_direction(n, contour, &cx, &cy);
            if (PS_QK_Tangent_Continues(t1x, t1y, cx, cy)) {
                *kind = TGF_POINT_TANGENT;
                drop_near_start(group, contour);
                return false;
            }
        }
    } else if (n == nullptr) {
        const double ex = PS_QK_Cubic_Value(ax, 1.0), ey = PS_QK_Cubic_Value(ay, 1.0);
        if (PS_QK_Tangent_Continues(PS_QK_State.first_dx, PS_QK_State.first_dy, t1x, t1y) &&
            at_point(ex, ey, p[0].x, p[0].y)) {
            *kind = TGF_POINT_CURVE;
            drop_near_start(group, contour);
            return false;
        }
    }
    *kind = TGF_POINT_CORNER;
    // Reached when no smooth continuation was found, including a following segment of a kind not
    // handled above.
    return true;
}

bool PS_QK_Arc_End_Kind(TGF_Signet* group, TGF_Contour* contour, const PS_Segment* segment,
                        double ex, double ey, double t1x, double t1y, uint8_t direction,
                        int32_t* kind) {
    if (segment == nullptr || segment->kind != PS_SEG_ARC || contour == nullptr ||
        contour->count < 1) {
        return false;
    }
    const TGF_Point_Triple* p = points(contour);
    const PS_Segment* n = segment->next;
    if (n != nullptr && n->kind == PS_SEG_ARC) {
        double tx, ty;
        arc_shape(n).Tangent(n->arc.P1, &tx, &ty);
        if (PS_QK_Tangent_Continues(t1x, t1y, tx, ty)) {
            *kind = TGF_POINT_CURVE;
            // Two smoothly joined arcs need the extra point only when one runs with growing and
            // the other with falling angles.
            return (n->arc.O != 0) != (direction != 0);
        }
    } else if (n != nullptr && n->kind == PS_SEG_LINETO) {
        if (PS_QK_Tangent_Continues(t1x, t1y, n->line.dx, n->line.dy)) {
            *kind = TGF_POINT_TANGENT;
            return false;
        }
    } else if (n != nullptr && n->kind == PS_SEG_CURVETO) {
        double tx, ty;
        curve_start_tangent(n, &tx, &ty);
        *kind = PS_QK_Tangent_Continues(t1x, t1y, tx, ty) ? TGF_POINT_CURVE : TGF_POINT_CORNER;
        // The arc's turning sense: its own transformation, the sine terms turned for an arc
        // drawn with decreasing angles (which turns the sign of A1 A4 - A2 A3).
        const PS_Arc_Fields& a = segment->arc;
        const double s = direction != 0 ? 1.0 : -1.0;
        const bool turn = PS_QK_Turn_Differs(a.R1, s * a.R2, a.R3, s * a.R4, n->curve.poly_x,
                                             n->curve.poly_y, 0.0);
        return turn || *kind == TGF_POINT_CORNER;
    } else if (n != nullptr && n->kind == PS_SEG_CLOSEPATH) {
        if (at_point(n->x, n->y, p[0].x, p[0].y)) {
            if (PS_QK_Tangent_Continues(PS_QK_State.first_dx, PS_QK_State.first_dy, t1x, t1y)) {
                *kind = TGF_POINT_CURVE;
                drop_near_start(group, contour);
                return false;
            }
        } else {
            double cx, cy;
            closing_direction(n, contour, &cx, &cy);
            if (PS_QK_Tangent_Continues(t1x, t1y, cx, cy)) {
                *kind = TGF_POINT_TANGENT;
                return false;
            }
        }
    } else if (n == nullptr) {
        if (PS_QK_Tangent_Continues(PS_QK_State.first_dx, PS_QK_State.first_dy, t1x, t1y) &&
            at_point(ex, ey, p[0].x, p[0].y)) {
            *kind = TGF_POINT_CURVE;
            drop_near_start(group, contour);
            return false;
        }
    }
    *kind = TGF_POINT_CORNER;
    return true;
}

void PS_QK_Curve(TGF_Signet* group, TGF_Contour* contour, const PS_Segment* segment,
                 const double* bez_x, const double* bez_y, const double* ax, const double* ay,
                 double* last_dx, double* last_dy) {
    (void)bez_x;
    (void)bez_y;
    if (contour == nullptr || contour->count < 1) return;
    double t0x, t0y, t1x, t1y;
    slopes(ax, ay, 0.0, 1e-5, &t0x, &t0y);
    slopes(ax, ay, 1.0, 0.99999, &t1x, &t1y);
    // The previous segment chose this point's kind by looking ahead; now the real start tangent
    // confirms or changes it. This must precede PS_QK_Curve_Points, which reads the kind to decide
    // on a point near the start.
    switch (last_kind(contour)) {
        case TGF_POINT_START:
            PS_QK_State.first_dx = t0x;
            PS_QK_State.first_dy = t0y;
            PS_QK_State.first_curved = 1;
            break;
        case TGF_POINT_CORNER:
            if (PS_QK_Tangent_Continues(*last_dx, *last_dy, t0x, t0y)) {
                set_last_kind(contour, TGF_POINT_TANGENT);
            }
            break;
        case TGF_POINT_CURVE:
        case TGF_POINT_TANGENT:
            if (!PS_QK_Tangent_Continues(*last_dx, *last_dy, t0x, t0y)) {
                set_last_kind(contour, TGF_POINT_CORNER);
            }
            break;
        default:
            break;
    }
    double from = 0, ti = 0, t_last = 0;
    // The curve is split where its turning sense changes, because opposite turns would cancel in
    // the angle that PS_QK_Curve_Points measures between a span's ends.
    if (PS_QK_Cubic_Inflection(ax, ay, &ti)) {
        PS_QK_Curve_Points(group, contour, ax, ay, 0.0, ti, &t_last);
        add_curve_point(group, contour, ax, ay, ti);
        from = ti;
    }
    PS_QK_Curve_Points(group, contour, ax, ay, from, 1.0, &t_last);
    int32_t kind = TGF_POINT_CORNER;
    const bool extra = PS_QK_Curve_End_Kind(group, contour, segment, t1x, t1y, ax, ay, &kind);
    // Mirrors the point at 0.125 near the start. The condition holds only if the last placed point
    // is at 0.625 or earlier, so 0.875 never crowds it.
    if ((extra || kind == TGF_POINT_TANGENT) && (1 - t_last) / 3 >= 0.125) {
        add_curve_point(group, contour, ax, ay, 0.875);
    }
    PS_QK_Add_Point(group, contour, kind, PS_QK_Cubic_Value(ax, 1.0), PS_QK_Cubic_Value(ay, 1.0));
    *last_dx = t1x;
    *last_dy = t1y;
}

void PS_QK_Arc(TGF_Signet* group, TGF_Contour* contour, const PS_Segment* segment, double cx,
               double cy, double A1, double A2, double A3, double A4, uint8_t direction,
               double theta0, double theta1, double* last_dx, double* last_dy) {
    if (contour == nullptr || contour->count < 1) return;
    const Arc_Shape arc{cx, cy, A1, A2, A3, A4, direction};
    double t0x, t0y;
    arc.Tangent(theta0, &t0x, &t0y);
    bool near_start = false;
    // More than one point means that a segment came before, so the junction can be judged from
    // last_dx and last_dy. With a single point these are ignored and the arc's own start tangent
    // is stored for the closing test.
    if (contour->count > 1) {
        if (PS_QK_Tangent_Continues(*last_dx, *last_dy, t0x, t0y)) {
            if (last_kind(contour) == TGF_POINT_CORNER) set_last_kind(contour, TGF_POINT_TANGENT);
        } else {
            set_last_kind(contour, TGF_POINT_CORNER);
            near_start = true;
        }
    } else {
        PS_QK_State.first_dx = t0x;
        PS_QK_State.first_dy = t0y;
        // An arc of one full turn, such as 0 to 360, meets itself smoothly and needs no extra
        // point at its start.
        if (std::fabs(theta1 - theta0 - 360) > 1e-5) {
            near_start = true;
            PS_QK_State.first_curved = 1;
        }
    }
    // Brings the end angle to the side the drawing direction requires: 350 to 10 with growing
    // angles becomes 350 to 370, and 30 to 90 with falling angles becomes 30 to -270.
    if (direction == 0 && theta0 < theta1) theta1 -= 360;
    if (direction != 0 && theta0 > theta1) theta1 += 360;
    double sweep = theta1 - theta0;
    // More than one turn retraces the circle: one turn draws it.
    if (!std::isfinite(sweep)) sweep = 0;
    if (std::fabs(sweep) > 360) {
        sweep = std::copysign(360.0, sweep);
        theta1 = theta0 + sweep;
    }
    // The divisor slightly above 30 keeps exact multiples from gaining a point: a sweep of 90
    // gives n = 2 and step 30, so inner points fall at 30 and 60 degrees and the end at 90.
    const int n = static_cast<int>(std::trunc(std::fabs(sweep) / 30.003));
    const double step = sweep / (n + 1);
    double x, y;
    if (near_start) {
        arc.Point(theta0 + 0.1 * step, &x, &y);
        PS_QK_Add_Point(group, contour, TGF_POINT_CURVE, x, y);
    }
    for (int j = 1; j <= n; ++j) {
        arc.Point(theta0 + j * step, &x, &y);
        PS_QK_Add_Point(group, contour, TGF_POINT_CURVE, x, y);
    }
    double t1x, t1y, ex, ey;
    arc.Tangent(theta1, &t1x, &t1y);
    arc.Point(theta1, &ex, &ey);
    *last_dx = t1x;
    *last_dy = t1y;
    int32_t kind = TGF_POINT_CORNER;
    // Runs before the end point is added, since it may remove the point near the start. The extra
    // point lies a tenth of a step before the end, at 87 degrees for a sweep from 0 to 90.
    if (PS_QK_Arc_End_Kind(group, contour, segment, ex, ey, t1x, t1y, direction, &kind)) {
        arc.Point(theta1 - 0.1 * step, &x, &y);
        PS_QK_Add_Point(group, contour, TGF_POINT_CURVE, x, y);
    }
    PS_QK_Add_Point(group, contour, kind, ex, ey);
}
