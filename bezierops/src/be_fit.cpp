// Bezier section fitting: least squares with fixed end tangents and parameter correction,
// runs of samples cut into equal parts until each part fits, and the drag of a section.
#include "be_fit.h"

#include <cmath>
#include <cstring>

#include "be_sections.h"
#include "char_geometry.h"
#include "mirvale_frame.h"

// Fits Bezier sections to runs of sample points whose end tangents are given. least_squares finds
// the two handle lengths, moves the sample parameters towards the curve and repeats until no
// parameter needs correcting. bezier_fit_run_ tries the longest remaining run first and shortens
// it until a section fits, with special treatment for two and three samples. The section writers
// fill positions 1 to 3 only, because position 0 is the end of the section before. This text keeps
// the reason of the last failure that set one and is not cleared by success.
char mirvale_fit_reason[33] = "                                ";

namespace {

constexpr int kMaxParams = 512;

// Working values of the least-squares fit (library-wide, as the routines are not
// re-entrant).
struct FitWork {
  // u holds the parameters of the current iteration and next the corrected ones. They stay apart
  // because the correction of a sample uses the old parameters of both its neighbours.
  float u[kMaxParams + 8];
  float next[kMaxParams + 8];
};
FitWork fit_work;

// Keeps the text at exactly 32 characters, cut or padded with blanks, plus a terminator.
void set_reason(const char* text) {
  std::memset(mirvale_fit_reason, ' ', 32);
  const std::size_t n = std::strlen(text);
  std::memcpy(mirvale_fit_reason, text, n < 32 ? n : 32);
  mirvale_fit_reason[32] = '\0';
}

float dot(float ax, float ay, float bx, float by) { return ax * bx + ay * by; }

// The common least-squares fit. check_legs: the negative-leg and crossing-leg tests of
// the section fitter. Returns true with P1, P2 on success; err is the iteration's error.
bool least_squares(int m, const float* x, const float* y, const float* len, float t0x,
                   float t0y, float t1x, float t1y, float tol, bool check_legs, float& p1x,
                   float& p1y, float& p2x, float& p2y, float& err) {
  // Two samples pass this test but leave all sums at 0 and end in the determinant failure, so a
  // usable fit needs at least three.
  if (m < 2 || m > kMaxParams) return false;
  float* u = fit_work.u;  // u[i - 1] is u(i)
  const float p0x = x[0], p0y = y[0], p3x = x[m - 1], p3y = y[m - 1];
  const float c = t1x * t0x + t1y * t0y;
  const float cross = t1y * t0x - t1x * t0y;
  u[0] = 0;
  // The first parameters follow the chord lengths: chords 3, 4 and 3 give 0, 0.3, 0.7 and 1.
  for (int i = 1; i < m; ++i) u[i] = u[i - 1] + len[i - 1];
  const float total = u[m - 1];
  // Written as a negation so that a NaN total is refused too.
  if (!(total > 0) || !std::isfinite(total)) {
    set_reason(" t OUTSIDE UNIT RANGE IN bezier");
    return false;
  }
  for (int i = 1; i < m; ++i) u[i] = u[i] / total;
  const float d0p0 = dot(t0x, t0y, p0x, p0y), d0p3 = dot(t0x, t0y, p3x, p3y);
  const float d1p0 = dot(t1x, t1y, p0x, p0y), d1p3 = dot(t1x, t1y, p3x, p3y);
  for (int iteration = 1; iteration <= 25; ++iteration) {
    float s1 = 0, s2 = 0, s3 = 0, s4 = 0, r0 = 0, r1 = 0, w0 = 0, w1 = 0, w2 = 0, w3 = 0;
    // Builds the two equations for the handle lengths alpha and beta, with both end points fixed.
    // The tangents must have unit length, as their squared length is left out of s1 and s4.
    for (int i = 1; i < m - 1; ++i) {
      const float t = u[i], s = 1 - t, p = t * s;
      s1 += p * p * s * s;
      s2 -= p * p * p * c;
      s3 += p * p * p * c;
      s4 -= p * p * t * t;
      r0 += dot(t0x, t0y, x[i], y[i]) * s * p;
      r1 += dot(t1x, t1y, x[i], y[i]) * t * p;
      w0 += s * s * s * (s / 3 + t) * p;
      w1 += s * (s / 3 + t) * p * p;
      w2 += t * p * p * (t / 3 + s);
      w3 += t * t * t * (t / 3 + s) * p;
    }
    const float det = s4 * s1 - s3 * s2;
    // One inner sample at t = 0.5 gives a determinant of about -0.000244 with perpendicular
    // tangents but 0 with parallel ones, which leave the two lengths undetermined.
    if (std::fabs(det) < 1e-8f) {
      set_reason(" dETERMINAT(a) -> 0  IN bezier");
      return false;
    }
    const float b0 = r0 / 3 - d0p0 * w0 - d0p3 * w2;
    const float b1 = r1 / 3 - d1p0 * w1 - d1p3 * w3;
    const float alpha = (s4 * b0 - s2 * b1) / det;
    const float beta = (s1 * b1 - s3 * b0) / det;
    if (check_legs) {
      if (alpha < 0 || beta < 0) {
        set_reason(" nEGATIVE LEG IN bezier");
        return false;
      }
      // a and b are the distances from the ends to the point where the tangent lines meet. From
      // (0,0) heading right to (10,10) heading up both are 10: legs of 5.5 pass, legs of 12 and 11
      // cross.
      if (cross != 0) {
        const float dx = p3x - p0x, dy = p3y - p0y;
        const float a = (t1y * dx - t1x * dy) / cross;
        const float b = (t0x * dy - t0y * dx) / cross;
        if (a >= 0 && a <= alpha && b >= 0 && b <= beta) {
          set_reason(" cROSSING LEGS IN bezier");
          return false;
        }
      }
    }
    float qx1 = p0x + alpha * t0x, qy1 = p0y + alpha * t0y;
    float qx2 = p3x - beta * t1x, qy2 = p3y - beta * t1y;
    float X0 = p0x, Y0 = p0y, X3 = p3x, Y3 = p3y;
    // Starts again for each iteration, so the error that is returned belongs to the curve that is
    // returned.
    err = 0;
    bool clean = true;
    for (int i = 1; i < m - 1; ++i) {
      float t = u[i], q = 0;
      int corrections = 0;
      float qxi = x[i], qyi = y[i];
      for (;;) {
        float dn = 0, e = 0;
        bezier_point_offsets_(&X0, &qx1, &qx2, &X3, &Y0, &qy1, &qy2, &Y3, &qxi, &qyi, &t, &dn,
                              &e);
        // Turns the offset e along the curve into a parameter step by the ratio of the
        // neighbouring chord: 0.5 on a chord of 3 that spans 0.3 gives 0.05. A chord of length 0
        // gives no step.
        float h = 0;
        if (e < 0)
          h = len[i - 1] > 0 ? (u[i] - u[i - 1]) * e / len[i - 1] : 0;
        else if (e > 0)
          h = len[i] > 0 ? (u[i + 1] - u[i]) * e / len[i] : 0;
        // A step against the remembered direction means the search has overshot, so it is halved
        // and the direction forgotten.
        if (q == 0) {
          q = h;
        } else if ((q > 0) != (h > 0)) {
          h = h / 2;
          q = 0;
        }
        if (corrections > 8) {
          set_reason(" nO CONVERGENCE IN bezier");
          return false;
        }
        t = t + h;
        if (!(t > 0 && t < 1)) {
          set_reason(" t OUTSIDE UNIT RANGE IN bezier");
          return false;
        }
        if (std::fabs(dn) > err) err = std::fabs(dn);
        // A tiny step ends the search even while dn is above tol. A successful fit can therefore
        // still report an error above tol, and the caller has to compare.
        if (std::fabs(h) <= 0.001f || std::fabs(dn) <= tol) break;
        ++corrections;
        clean = false;
      }
      fit_work.next[i] = t;
    }
    for (int i = 1; i < m - 1; ++i) u[i] = fit_work.next[i];
    // Only an iteration in which no sample needed a second look is accepted. Otherwise the handles
    // are computed again from the corrected parameters.
    if (clean) {
      p1x = qx1;
      p1y = qy1;
      p2x = qx2;
      p2y = qy2;
      return true;
    }
  }
  return false;
}

// The scale applies to the output alone; the error and tolerance of the fit stay in sample units.
void write_section(float scale, float p1x, float p1y, float p2x, float p2y, float p3x,
                   float p3y, float* x_out, float* y_out, short* kinds_out) {
  x_out[1] = scale * p1x;
  y_out[1] = scale * p1y;
  x_out[2] = scale * p2x;
  y_out[2] = scale * p2y;
  x_out[3] = scale * p3x;
  y_out[3] = scale * p3y;
  kinds_out[1] = 14;
  kinds_out[2] = 14;
  kinds_out[3] = 15;
}

// Rounds halves away from zero: 2.5 gives 3 and -2.5 gives -3.
int nint(float v) { return static_cast<int>(v >= 0 ? std::floor(v + 0.5f) : -std::floor(-v + 0.5f)); }

}  // namespace

// Failure is reported through err alone, and the output arrays then keep their contents.
void bezier_fit_section_(const int& m, const float* x, const float* y, const float* len,
                         const float& t0x, const float& t0y, const float& t1x,
                         const float& t1y, const float& scale, const float& tol, float& err,
                         float* x_out, float* y_out, short* kinds_out) {
  float p1x, p1y, p2x, p2y, e = 0;
  if (!least_squares(m, x, y, len, t0x, t0y, t1x, t1y, tol, true, p1x, p1y, p2x, p2y, e)) {
    err = kBezierFitFailure;
    return;
  }
  err = e;
  write_section(scale, p1x, p1y, p2x, p2y, x[m - 1], y[m - 1], x_out, y_out, kinds_out);
}

// The same fit without the leg tests, so handles may point backwards or cross. The return value is
// 0 either way; success must be read from maxError.
int fit_bezier_fixed_tangents_(const int& n, const float* X, const float* Y, const float* D,
                               const float& t1x, const float& t1y, const float& t2x,
                               const float& t2y, const float& scale, const float& tol,
                               float& maxError, float* OX, float* OY, short* kinds) {
  float p1x, p1y, p2x, p2y, e = 0;
  if (!least_squares(n, X, Y, D, t1x, t1y, t2x, t2y, tol, false, p1x, p1y, p2x, p2y, e)) {
    maxError = kBezierFitFailure;
    return 0;
  }
  maxError = e;
  write_section(scale, p1x, p1y, p2x, p2y, X[n - 1], Y[n - 1], OX, OY, kinds);
  return 0;
}

// With no inner samples there is nothing to fit, so each handle gets a third of the curve length.
// That length depends on the handles and is measured again three times with eight chords. On a
// straight line of length 30 the handles stay at 10.
void bezier_fit_two_(const float& x0, const float& y0, const float& x3, const float& y3,
                     const float& len, const float& t0x, const float& t0y, const float& t1x,
                     const float& t1y, const float& scale, float* x_out, float* y_out,
                     short* kinds_out) {
  float leg = len / 3;
  float p1x = x0 + leg * t0x, p1y = y0 + leg * t0y;
  float p2x = x3 - leg * t1x, p2y = y3 - leg * t1y;
  for (int pass = 0; pass < 3; ++pass) {
    const float cx[4] = {x0, p1x, p2x, x3}, cy[4] = {y0, p1y, p2y, y3};
    float length = 0, qx = x0, qy = y0;
    for (int j = 1; j <= 8; ++j) {
      float bx = x3, by = y3;
      if (j < 8) {
        const float t = static_cast<float>(j) / 8, u = 1 - t;
        bx = u * u * u * cx[0] + 3 * t * u * u * cx[1] + 3 * t * t * u * cx[2] + t * t * t * cx[3];
        by = u * u * u * cy[0] + 3 * t * u * u * cy[1] + 3 * t * t * u * cy[2] + t * t * t * cy[3];
      }
      length += std::sqrt((bx - qx) * (bx - qx) + (by - qy) * (by - qy));
      qx = bx;
      qy = by;
    }
    leg = length / 3;
    p1x = x0 + leg * t0x;
    p1y = y0 + leg * t0y;
    p2x = x3 - leg * t1x;
    p2y = y3 - leg * t1y;
  }
  write_section(scale, p1x, p1y, p2x, p2y, x3, y3, x_out, y_out, kinds_out);
}

// Estimates a point halfway along the arc between a and b, and its straight distances to both.
// Coinciding ends give that same point and lengths of 0.
void arc_midpoint_(const float& xa, const float& ya, const float& xb, const float& yb,
                   const float& tax, const float& tay, const float& tbx, const float& tby,
                   float& xm, float& ym, float& la, float& lb) {
  const float dx = xb - xa, dy = yb - ya;
  const float c = std::sqrt(dx * dx + dy * dy);
  if (c == 0) {
    xm = xa;
    ym = ya;
    la = lb = 0;
    return;
  }
  // Shifts the chord's midpoint by a quarter of the chord length times the difference of the
  // tangents; equal tangents leave it in the middle.
  auto same_side = [&] {
    xm = ((tax - tbx) * c / 2 + xa + xb) / 2;
    ym = ((tay - tby) * c / 2 + ya + yb) / 2;
  };
  // Compares on which side of the chord the two tangents point. The same side means an S-shaped
  // piece, opposite sides a plain arc.
  if ((tay * dx < tax * dy) == (tby * dx < tbx * dy)) {
    same_side();
  } else {
    const float vx = dx / c, vy = dy / c;
    // The sum of unit tangent and unit chord bisects the angle between them, and on a circle the
    // two bisectors meet in the middle of the arc. For (0,0) to (10,0) with tangents (0.6,0.8) and
    // (0.6,-0.8) this gives (5,2.5).
    const float wax = tax + vx, way = tay + vy, wbx = tbx + vx, wby = tby + vy;
    const float det = wby * wax - wbx * way;
    if (det == 0) {
      xm = (xa + xb) / 2;
      ym = (ya + yb) / 2;
    } else {
      const float s = (dx * wby - wbx * dy) / det;
      xm = xa + s * wax;
      ym = ya + s * way;
    }
  }
  auto measure = [&] {
    la = std::sqrt((xm - xa) * (xm - xa) + (ym - ya) * (ym - ya));
    lb = std::sqrt((xb - xm) * (xb - xm) + (yb - ym) * (yb - ym));
  };
  // A point nearer than 1/1024 of the chord to either end would give a degenerate chord for the
  // fit, so the loop below replaces it.
  measure();
  // The same-side formula gives the same point every time: once is enough.
  for (int k = 0; k < 10000 && (la < c / 1024 || lb < c / 1024); ++k) {
    const float ox = xm, oy = ym;
    same_side();
    measure();
    if (xm == ox && ym == oy) break;
  }
}

// Adds an estimated point between each pair and fits five samples, as a single inner one fails
// when the end tangents are parallel. The middle tangent only shapes the two added points.
void bezier_fit_three_(const float* x, const float* y, const float* /*len*/, const float* tx,
                       const float* ty, const float& scale, const float& tol, float& err,
                       float* x_out, float* y_out, short* kinds_out) {
  float sx[5], sy[5], sl[4];
  sx[0] = x[0];
  sy[0] = y[0];
  sx[2] = x[1];
  sy[2] = y[1];
  sx[4] = x[2];
  sy[4] = y[2];
  arc_midpoint_(x[0], y[0], x[1], y[1], tx[0], ty[0], tx[1], ty[1], sx[1], sy[1], sl[0], sl[1]);
  arc_midpoint_(x[1], y[1], x[2], y[2], tx[1], ty[1], tx[2], ty[2], sx[3], sy[3], sl[2], sl[3]);
  const int m = 5;
  bezier_fit_section_(m, sx, sy, sl, tx[0], ty[0], tx[2], ty[2], scale, tol, err, x_out, y_out,
                      kinds_out);
}

// Writes 3 points for each section, and count ends at 3 times the sections plus 1. The start point
// at index 0 is counted but not written, so the caller has to set it. Fewer than two samples give
// count 1.
void bezier_fit_run_(const int& n, const float& scale, const float& tol, const float* x,
                     const float* y, const float* tx, const float* ty, const float* len,
                     int& count, short* kinds_out, float* x_out, float* y_out, int& /*status*/) {
  count = 0;
  if (n < 2) {
    count = 1;
    return;
  }
  int first = 1, last = n, k = 1;
  // Cuts the rest of the run into k equal parts and tries the first. With first = 1 and n = 101,
  // last goes from 101 to 51 and then 34. Once k reaches last, it drops by single samples.
  auto move_last = [&] {
    ++k;
    if (k >= last)
      last = last - 1;
    else
      last = first + nint(static_cast<float>(n - first) / static_cast<float>(k));
    if (last < first + 1) last = first + 1;  // a pair of samples always fits
  };
  for (;;) {
    // A pair of samples is fitted even when they coincide: cutting it would leave less.
    while (last - first + 1 > 2 &&
           (last - first + 1 > 256 || (x[last - 1] == x[first - 1] && y[last - 1] == y[first - 1])))
      move_last();
    const int m = last - first + 1;
    const int f = first - 1;
    float* xo = x_out + count;
    float* yo = y_out + count;
    short* ko = kinds_out + count;
    float err = 0;
    if (m == 2)
      bezier_fit_two_(x[f], y[f], x[f + 1], y[f + 1], len[f], tx[f], ty[f], tx[f + 1], ty[f + 1],
                      scale, xo, yo, ko);
    else if (m == 3)
      bezier_fit_three_(x + f, y + f, len + f, tx + f, ty + f, scale, tol, err, xo, yo, ko);
    else
      bezier_fit_section_(m, x + f, y + f, len + f, tx[f], ty[f], tx[last - 1], ty[last - 1],
                          scale, tol, err, xo, yo, ko);
    // Catches poor fits and failed ones alike, as long as kBezierFitFailure is larger than tol.
    // Pairs leave err at 0, which guarantees that the loop moves on.
    if (err > tol) {
      move_last();
      continue;
    }
    count += 3;
    if (last >= n) break;
    // Neighbouring sections share a sample, and the next one tries the whole remaining run again.
    first = last;
    last = n;
    k = 1;
  }
  count += 1;
}

// Bends one section so that it passes near the given point, with that point as the only inner
// sample. Just the two handles change. Parallel tangents make the fit fail, and the section then
// stays as it was.
void refit_section_through_point_(short* /*kinds*/, float* x, float* y, const int& section,
                                  const int& /*first*/, const int& /*last*/, const float& px,
                                  const float& py, const float& t1x, const float& t1y,
                                  const float& t2x, const float& t2y) {
  const int i = section - 1;
  const float X[3] = {x[i], px, x[i + 3]}, Y[3] = {y[i], py, y[i + 3]};
  float D[2], ux, uy;
  vekto_(x[i], y[i], px, py, D[0], ux, uy);
  vekto_(x[i + 3], y[i + 3], px, py, D[1], ux, uy);
  float OX[4] = {0, 0, 0, 0}, OY[4] = {0, 0, 0, 0}, maxError = 0;
  short K[4] = {0, 0, 0, 0};
  const int n = 3;
  const float scale = 1.0f, tol = 10.0f;
  fit_bezier_fixed_tangents_(n, X, Y, D, t1x, t1y, t2x, t2y, scale, tol, maxError, OX, OY, K);
  if (maxError >= kBezierFitFailure) return;
  x[i + 1] = OX[1];
  y[i + 1] = OY[1];
  x[i + 2] = OX[2];
  y[i + 2] = OY[2];
}

void Mirvale_LgbShiftContour(QKCharData* glyph, float drag[6], int index[3]) {
  if (!glyph || !drag || !index) return;
  mirvale::Points p(glyph, false);
  const int s = index[0];
  // Only a Bezier section that lies wholly in the glyph is refitted.
  if (s < 0 || s + 3 >= p.n || p.k[s + 1] != 14 || p.k[s + 2] != 14) return;
  // The caller's indexes start at 0, the routine's numbers at 1. drag holds the target point, then
  // the start and end tangents, which need unit length for the fit.
  const int section = s + 1, first = index[1] + 1, last = index[2] + 1;
  refit_section_through_point_(p.k, p.x, p.y, section, first, last, drag[0], drag[1], drag[2],
                               drag[3], drag[4], drag[5]);
}
