// Local curve fit: a curve point is taken from a least-squares parabola through the
// contour around its position, over a window that narrows where the parabola does not
// fit and widens where it has too few samples; the scan's staircase noise is smoothed
// away.
#include <cmath>

#include "curve_internal.h"

using namespace tracer;
using namespace curves;

// Takes evenly spaced samples along the contour on both sides of the position, fits a parabola to
// them in a frame laid along their chord, and puts the point on that parabola. Up to five attempts
// share the window W and the sample count N, and each failed attempt changes W for the next. The
// result is 0 for an accepted fit and 1 otherwise; x and y are filled either way, with the first
// rejected but usable fit or else the plain contour point.
short curfit(int first, int last, ContourPos pos, double length, double& x, double& y) {
  if (first < 1) first = 1;
  double L = length;
  double W = 4 * P2();
  if (W > L) W = L;
  // Where the stretch closes on itself, the window may cover at most half of it.
  if (vertex(first - 1).x == vertex(last).x && vertex(first - 1).y == vertex(last).y) {
    L /= 2;
    if (W > L) W = L;
  }
  int N = 7;
  double qx, qy;
  point_of(pos, qx, qy);
  x = qx;
  y = qy;
  bool has_fallback = false;
  double fbx = qx, fby = qy;
  const ContourPos low{first - 1, 0}, high{last, 0};
  short result = 1;
  for (int attempt = 0; attempt < 5; ++attempt) {
    bool narrow = true;
    if (W > 1e-7) {
      const double h = W / (N - 1);
      // Samples: the earlier ones in reverse order, then Q, then the later ones.
      double bx[16], by[16], fx[16], fy[16];
      int nb = 0, nf = 0;
      ContourPos bp = pos, fp = pos;
      double cbx = qx, cby = qy, cfx = qx, cfy = qy;
      bool back_on = true, fore_on = true;
      // The sides take turns, so N = 7 normally gives three samples each way. When one side stops
      // short of a full step, the other supplies the rest.
      while (1 + nb + nf < N && (back_on || fore_on)) {
        if (back_on && nb < 15) {
          ContourPos out;
          double ox, oy, ratio;
          vestep(0, low, bp, cbx, cby, -h, out, ox, oy, ratio);
          if (ratio < 0.999999) {
            back_on = false;
          } else {
            bx[nb] = ox;
            by[nb] = oy;
            ++nb;
            bp = out;
            cbx = ox;
            cby = oy;
          }
        } else {
          back_on = false;
        }
        // The backward step may have completed the set; with N = 10 this ends at five back and
        // four forward.
        if (1 + nb + nf >= N) break;
        if (fore_on && nf < 15) {
          ContourPos out;
          double ox, oy, ratio;
          vestep(0, high, fp, cfx, cfy, h, out, ox, oy, ratio);
          if (ratio < 0.999999) {
            fore_on = false;
          } else {
            fx[nf] = ox;
            fy[nf] = oy;
            ++nf;
            fp = out;
            cfx = ox;
            cfy = oy;
          }
        } else {
          fore_on = false;
        }
      }
      const int n = 1 + nb + nf;
      if (n >= 4) {
        double sx[31], sy[31];
        int k = 0;
        for (int i = nb - 1; i >= 0; --i, ++k) {
          sx[k] = bx[i];
          sy[k] = by[i];
        }
        const int qi = k;
        sx[k] = qx;
        sy[k] = qy;
        ++k;
        for (int i = 0; i < nf; ++i, ++k) {
          sx[k] = fx[i];
          sy[k] = fy[i];
        }
        // Local frame: origin at the first sample, x axis towards the last.
        const double ox = sx[0], oy = sy[0];
        double ax = sx[n - 1] - ox, ay = sy[n - 1] - oy;
        const double al = std::hypot(ax, ay);
        if (al > 1e-7) {
          ax /= al;
          ay /= al;
          double lx[31], ly[31];
          for (int i = 0; i < n; ++i) {
            lx[i] = (sx[i] - ox) * ax + (sy[i] - oy) * ay;
            ly[i] = -(sx[i] - ox) * ay + (sy[i] - oy) * ax;
          }
          double mean, var, a[3];
          short changes, turns;
          if (Poly2n(lx, ly, mean, static_cast<short>(n), var, a, changes, turns) != 0) {
            // A failed fit widens the window only while the stretch is longer than it; N goes 7,
            // 10, 15, within the sample arrays' room. The continue skips the narrowing below.
            narrow = !(L > W);
            if (!narrow) {
              W *= 1.5;
              if (W > L) W = L;
              N = static_cast<int>(N * 1.5);
              if (N > 15) N = 15;
              continue;
            }
          } else {
            const double u = lx[qi] - mean;
            const double py = a[0] + a[1] * u + a[2] * u * u;
            // Keeping Q's own place along the chord means the fit shifts it only across the chord.
            const double px = lx[qi];
            const double gx = ox + px * ax - py * ay, gy = oy + px * ay + py * ax;
            // Tested before the fallback is stored, so a fallback also lies within P1() of Q.
            if (std::fabs(ly[qi] - py) > P1()) {
              narrow = true;
            } else if (var <= P1() * P1() / 4) {
              x = gx;
              y = gy;
              return 0;
            } else {
              if (!has_fallback) {
                has_fallback = true;
                fbx = gx;
                fby = gy;
              }
              if (changes >= 5 && turns >= 2) {
                x = gx;
                y = gy;
                return 0;
              }
              narrow = true;
            }
          }
        }
      }
    }
    // N stays, so narrowing also brings the samples closer together.
    if (narrow) W *= 0.67;
  }
  if (has_fallback) {
    x = fbx;
    y = fby;
  }
  return result;
}
