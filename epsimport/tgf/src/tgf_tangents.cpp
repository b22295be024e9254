// Run tangents: the tangents of the interpolating cubic spline with chord-length
// parameters through a run of points, scaled to unit length.
#include <cmath>
#include <vector>

#include "tgf_biarcs.h"
#include "tgf_records.h"

namespace {

// Point numbers in this code start at 1, also for tx and ty, whose entry 0 stays unused.
const TGF_Point_Triple& P(const TGF_Point_Triple* r, int32_t i) { return r[i - 1]; }

void unit_direction(const TGF_Point_Triple& p, const TGF_Point_Triple& q, double* dx, double* dy) {
    double x = static_cast<double>(q.x) - p.x, y = static_cast<double>(q.y) - p.y;
    double l = std::sqrt(x * x + y * y);
    if (l < 1e-6) {
        *dx = 1;
        *dy = 0;
    } else {
        *dx = x / l;
        *dy = y / l;
    }
}

// Thomas algorithm over rows 0..m-1 (lower[0] and upper[m-1] unused); a pivot that is
// not positive gives a zero factor.
void thomas(std::vector<double>& lower, std::vector<double>& diag, std::vector<double>& upper,
            std::vector<double>& rx, std::vector<double>& ry) {
    // Works in place: diag is overwritten and the solution ends up in rx and ry, so a matrix
    // needed twice must be copied first.
    const size_t m = diag.size();
    for (size_t j = 1; j < m; ++j) {
        double f = diag[j - 1] > 0 ? lower[j] / diag[j - 1] : 0.0;
        diag[j] -= f * upper[j - 1];
        rx[j] -= f * rx[j - 1];
        ry[j] -= f * ry[j - 1];
    }
    // Back substitution from the last row; j-- > 0 tests before it decrements, so the unsigned
    // index stops after row 0.
    for (size_t j = m; j-- > 0;) {
        double nx = j + 1 < m ? rx[j + 1] : 0, ny = j + 1 < m ? ry[j + 1] : 0;
        double u = j + 1 < m ? upper[j] : 0;
        if (diag[j] > 0) {
            rx[j] = (rx[j] - u * nx) / diag[j];
            ry[j] = (ry[j] - u * ny) / diag[j];
        } else {
            rx[j] = ry[j] = 0;
        }
    }
}

void normalise(double* tx, double* ty, int32_t j) {
    double l = std::sqrt(tx[j] * tx[j] + ty[j] * ty[j]);
    if (l > 0) {
        tx[j] /= l;
        ty[j] /= l;
    }
}

// The tridiagonal system of a run a..b with each end clamped (its direction given) or free.
void solve_run(const TGF_Point_Triple* r, int32_t a, int32_t b, int32_t n, bool clamp_start, bool clamp_end,
               double* tx, double* ty) {
    if (r == nullptr || b - a < 2 || a < 1 || b > n) return;
    const size_t m = static_cast<size_t>(b - a + 1);
    std::vector<double> w(m), ax(m), ay(m);  // chord j: P(a + j) to P(a + j + 1)
    for (size_t j = 0; j + 1 < m; ++j) TGF_Chord_Terms(r, a + static_cast<int32_t>(j) + 1, &w[j], &ax[j], &ay[j]);
    std::vector<double> lower(m), diag(m), upper(m), rx(m), ry(m);
    if (clamp_start) {
        diag[0] = 1;
        TGF_Run_Start_Direction(r, a, n, &rx[0], &ry[0]);
    } else {
        // A free end has zero second derivative: 2 T(a) + T(a + 1) = 3 times the unit chord. Inner
        // rows make the second derivatives of both sides equal. Points at x = 0, 1, 2 give the
        // rows 2 1 | 3, then 1 4 1 | 6, then 1 2 | 3, so each tangent is 1.
        diag[0] = 2;
        upper[0] = 1;
        rx[0] = ax[0] / w[0];
        ry[0] = ay[0] / w[0];
    }
    for (size_t j = 1; j + 1 < m; ++j) {
        lower[j] = w[j - 1];
        diag[j] = 2 * (w[j - 1] + w[j]);
        upper[j] = w[j];
        rx[j] = ax[j - 1] + ax[j];
        ry[j] = ay[j - 1] + ay[j];
    }
    if (clamp_end) {
        diag[m - 1] = 1;
        TGF_Run_End_Direction(r, b, n, &rx[m - 1], &ry[m - 1]);
    } else {
        lower[m - 1] = 1;
        diag[m - 1] = 2;
        rx[m - 1] = ax[m - 2] / w[m - 2];
        ry[m - 1] = ay[m - 2] / w[m - 2];
    }
    thomas(lower, diag, upper, rx, ry);
    for (size_t j = 0; j < m; ++j) {
        tx[a + j] = rx[j];
        ty[a + j] = ry[j];
        normalise(tx, ty, a + static_cast<int32_t>(j));
    }
}

bool closed_run(const TGF_Point_Triple* r, int32_t n) {
    const TGF_Point_Triple &f = P(r, 1), &l = P(r, n);
    // The tolerance grows with the coordinate, about 1e-6 at 0 and 1e-3 at 999, so the ends need
    // not match bit for bit.
    return std::fabs(f.x - l.x) < (std::fabs(f.x) + 1) * 1e-6 && std::fabs(f.y - l.y) < (std::fabs(f.y) + 1) * 1e-6;
}

}  // namespace

// Describes the chord that ends at point i, so i must be at least 2. dx = 3, dy = 4 give d2 = 25,
// w = 0.2, ax = 0.36 and ay = 0.48. A chord no longer than 1e-6 counts as one of length 1 along x,
// which keeps w finite.
void TGF_Chord_Terms(const TGF_Point_Triple* r, int32_t i, double* w, double* ax, double* ay) {
    double dx = static_cast<double>(P(r, i).x) - P(r, i - 1).x;
    double dy = static_cast<double>(P(r, i).y) - P(r, i - 1).y;
    double d2 = dx * dx + dy * dy;
    if (d2 > 1e-12) {
        *w = 1 / std::sqrt(d2);
        *ax = 3 * dx / d2;
        *ay = 3 * dy / d2;
    } else {
        *w = 1;
        *ax = 3;
        *ay = 0;
    }
}

void TGF_Run_Start_Direction(const TGF_Point_Triple* r, int32_t a, int32_t n, double* dx, double* dy) {
    if (a > 1) {
        unit_direction(P(r, a - 1), P(r, a), dx, dy);
    } else if (n >= 2) {
        // A run that starts at point 1 takes the last chord of the contour, which leads into it
        // only where points 1 and n coincide.
        unit_direction(P(r, n - 1), P(r, n), dx, dy);
    } else {
        *dx = 1;
        *dy = 0;
    }
}

void TGF_Run_End_Direction(const TGF_Point_Triple* r, int32_t b, int32_t n, double* dx, double* dy) {
    if (b < n) {
        unit_direction(P(r, b), P(r, b + 1), dx, dy);
    } else if (n >= 2) {
        unit_direction(P(r, 1), P(r, 2), dx, dy);
    } else {
        *dx = 1;
        *dy = 0;
    }
}

void TGF_Run_Tangents_Clamped(const TGF_Point_Triple* r, int32_t a, int32_t b, int32_t n, double* tx, double* ty) {
    solve_run(r, a, b, n, true, true, tx, ty);
}
void TGF_Run_Tangents_Start_Clamped(const TGF_Point_Triple* r, int32_t a, int32_t b, int32_t n, double* tx,
                                    double* ty) {
    solve_run(r, a, b, n, true, false, tx, ty);
}
void TGF_Run_Tangents_End_Clamped(const TGF_Point_Triple* r, int32_t a, int32_t b, int32_t n, double* tx,
                                  double* ty) {
    solve_run(r, a, b, n, false, true, tx, ty);
}
void TGF_Run_Tangents_Free(const TGF_Point_Triple* r, int32_t a, int32_t b, int32_t n, double* tx, double* ty) {
    solve_run(r, a, b, n, false, false, tx, ty);
}

void TGF_Run_Tangents_Periodic(const TGF_Point_Triple* r, int32_t n, double* tx, double* ty) {
    if (r == nullptr || n < 3) return;
    const int32_t m = n - 1;  // unknowns T(1)..T(n-1); T(n) = T(1)
    std::vector<double> w(m + 1), ax(m + 1), ay(m + 1);  // chord j: P(j) to P(j + 1), j = 1..m
    for (int32_t j = 1; j <= m; ++j) TGF_Chord_Terms(r, j + 1, &w[j], &ax[j], &ay[j]);
    auto prev = [m](int32_t i) { return i == 1 ? m : i - 1; };
    std::vector<double> lo(m), d(m), up(m), rx(m), ry(m);
    for (int32_t i = 1; i <= m; ++i) {
        int32_t p = prev(i);
        lo[i - 1] = w[p];
        up[i - 1] = w[i];
        d[i - 1] = 2 * (w[p] + w[i]);
        rx[i - 1] = ax[p] + ax[i];
        ry[i - 1] = ay[p] + ay[i];
    }
    std::vector<double> sx(m), sy(m);
    if (m == 2) {
        // Both neighbours of each point are the other point.
        double a11 = d[0], a12 = lo[0] + up[0], a21 = lo[1] + up[1], a22 = d[1];
        // The lower and upper entries fall on the same unknown, so they are summed: chords of
        // length 1 give d = 4, a12 = 2 and det = 16 - 4 = 12.
        double det = a11 * a22 - a12 * a21;
        if (det == 0) return;
        sx[0] = (rx[0] * a22 - a12 * rx[1]) / det;
        sy[0] = (ry[0] * a22 - a12 * ry[1]) / det;
        sx[1] = (a11 * rx[1] - a21 * rx[0]) / det;
        sy[1] = (a11 * ry[1] - a21 * ry[0]) / det;
    } else {
        // Cyclic system by the Sherman-Morrison correction of a plain tridiagonal one.
        const double alpha = lo[0], beta = up[m - 1];
        // alpha and beta are both w[m], the weight of the chord that closes the ring. This gamma
        // doubles the first diagonal entry and adds to the last one, so the pivots stay positive,
        // as thomas needs.
        const double gamma = -d[0];
        std::vector<double> l2(lo), d2(d), u2(up);
        d2[0] = d[0] - gamma;
        d2[m - 1] = d[m - 1] - alpha * beta / gamma;
        std::vector<double> yx(rx), yy(ry);
        {
            std::vector<double> a(l2), b(d2), c(u2);
            thomas(a, b, c, yx, yy);
        }
        std::vector<double> zx(m, 0.0), zy(m, 0.0);
        zx[0] = gamma;
        zx[m - 1] = alpha;
        {
            std::vector<double> a(l2), b(d2), c(u2);
            thomas(a, b, c, zx, zy);
        }
        // The plain solution minus a multiple of zx solves the cyclic system. zx depends on the
        // matrix alone, so x and y share it, and zy stays 0.
        double denominator = 1 + zx[0] + beta * zx[m - 1] / gamma;
        double fx = denominator != 0 ? (yx[0] + beta * yx[m - 1] / gamma) / denominator : 0;
        double fy = denominator != 0 ? (yy[0] + beta * yy[m - 1] / gamma) / denominator : 0;
        // Keeps the factor finite; fmin and fmax pass over a NaN, so that too ends inside the
        // range.
        fx = std::fmax(-1e15, std::fmin(1e15, fx));
        fy = std::fmax(-1e15, std::fmin(1e15, fy));
        for (int32_t j = 0; j < m; ++j) {
            sx[j] = yx[j] - fx * zx[j];
            sy[j] = yy[j] - fy * zx[j];
        }
    }
    for (int32_t i = 1; i <= m; ++i) {
        tx[i] = sx[i - 1];
        ty[i] = sy[i - 1];
        normalise(tx, ty, i);
    }
    tx[n] = tx[1];
    ty[n] = ty[1];
}

// T(1) must be solved already: in a contour handled in several runs, the one starting at point 1
// has to come before the one ending at n.
void TGF_Run_Tangents_Close(const TGF_Point_Triple* r, int32_t n, double* tx, double* ty) {
    if (r == nullptr || n < 1) return;
    if (P(r, n).kind == TGF_POINT_CURVE) {
        tx[n] = tx[1];
        ty[n] = ty[1];
    }
}

// Picks the end conditions of one run from the kinds of its end points: a tangent point takes the
// direction of the chord just outside the run, another kind leaves the end free. tx and ty need n
// + 1 entries.
void TGF_Point_Run_Tangents(const TGF_Point_Triple* r, int32_t a, int32_t b, int32_t n, double* tx, double* ty) {
    if (r == nullptr || tx == nullptr || ty == nullptr || b - a < 2 || a < 1 || b > n) return;
    const int32_t s = P(r, a).kind, e = P(r, b).kind, l = P(r, n).kind;
    if (closed_run(r, n)) {
        if (a == 1 && b == n) {
            if (l == TGF_POINT_CURVE) {
                TGF_Run_Tangents_Periodic(r, n, tx, ty);
            } else {
                TGF_Run_Tangents_Free(r, a, b, n, tx, ty);
            }
            return;
        }
        // In a closed contour the last record holds the kind of the junction at point 1, so a run
        // starting there is clamped when that kind is TANGENT.
        bool cs = s == TGF_POINT_TANGENT || (a == 1 && l == TGF_POINT_TANGENT);
        bool ce = e == TGF_POINT_TANGENT;
        solve_run(r, a, b, n, cs, ce, tx, ty);
        if (!ce) TGF_Run_Tangents_Close(r, n, tx, ty);
        return;
    }
    // An open contour has no chord before its first point or after its last, so clamping there
    // would take one from the other end.
    solve_run(r, a, b, n, s == TGF_POINT_TANGENT && a > 1, e == TGF_POINT_TANGENT && b < n, tx, ty);
}
