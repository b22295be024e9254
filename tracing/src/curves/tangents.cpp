// Curve tangents and span arcs: every point of a curve section gets a unit tangent (a
// chord-length spline, its ends held by tangent points or left free, then corrected so
// that neighbouring spans turn consistently), and every span is two circular arcs that
// meet smoothly, or a straight line when its tangents allow no arcs.
#include <cmath>

#include "curve_internal.h"
#include "parse_helpers.h"

using namespace tracer;
namespace ts = tracer_state;

namespace curves {
namespace {
auto& cu() { return ts::cu; }

// Makes room for the working fields of indices -1 .. b + 1.
void size_knots(int b) {
  // Index i lives in slot i + 1, so indices -1 .. b + 1 take b + 3 slots. The vector grows and
  // does not shrink here.
  auto& k = cu().knots;
  const std::size_t need = static_cast<std::size_t>(b + 3);
  if (k.size() < need) k.resize(need);
}

// The end must have kind 14 and repeat the first point exactly; the comparison has no tolerance. A
// single point (b == a) does not count as closed.
bool closed_section(const short* kinds, const double* points, int a, int b) {
  return b > a && kinds[b] == 14 && points[2 * a] == points[2 * b] && points[2 * a + 1] == points[2 * b + 1];
}

// Whether entry i of a section exists: always for arrays of the caller, inside the list
// for sections of the point list.
bool exists(const double* points, int i) {
  const auto& l = ts::list;
  // The points are x, y pairs, so the list covers 2 * capacity doubles. A pointer outside that
  // range belongs to a caller's own array, whose bounds are not known here.
  if (!l.points || points < l.points || points >= l.points + 2 * l.capacity) return true;
  const double* at = points + 2 * i;
  return at >= l.points && at < l.points + 2 * l.count;
}

// The weight is the inverse chord length, 0.05 for a chord of 20. A length of 0, which chdlen
// gives for tiny chords, takes the weight 1 instead of a division by zero.
double weight(const Knot& k) { return k.length <= 0.1 ? 1.0 : 1.0 / k.length; }

// A zero vector is left as it is, so a caller that needs a direction has to handle that case
// itself.
void unit(double& x, double& y) {
  const double l = std::hypot(x, y);
  if (l > 0) {
    x /= l;
    y /= l;
  }
}

// The cyclic tridiagonal system of a closed section: n unknowns 0 .. n - 1 with
// sub[i] x[i-1] + diag[i] x[i] + sup[i] x[i+1] = rhs[i], indices taken round.
void solve_cyclic(std::vector<double>& sub, std::vector<double>& diag, std::vector<double>& sup,
                  std::vector<double>& rhs, std::vector<double>& x) {
  const int n = static_cast<int>(diag.size());
  x.assign(n, 0.0);
  // A single unknown is its own neighbour on both sides, so its three coefficients add up to one.
  if (n == 1) {
    const double d = sub[0] + diag[0] + sup[0];
    x[0] = d != 0 ? rhs[0] / d : 0;
    return;
  }
  // Elimination downwards, then substitution upwards. It ignores the corner entries sub[0] and
  // sup[n - 1]; those are brought in afterwards by the correction.
  auto thomas = [&](const std::vector<double>& b, const std::vector<double>& d, std::vector<double>& out) {
    std::vector<double> cp(n), dp(n);
    double den = b[0];
    cp[0] = den != 0 ? sup[0] / den : 0;
    dp[0] = den != 0 ? d[0] / den : 0;
    for (int i = 1; i < n; ++i) {
      den = b[i] - sub[i] * cp[i - 1];
      // A zero pivot is replaced by a tiny number so that the division stays finite.
      if (den == 0) den = 1e-12;
      cp[i] = i < n - 1 ? sup[i] / den : 0;
      dp[i] = (d[i] - sub[i] * dp[i - 1]) / den;
    }
    out.assign(n, 0.0);
    out[n - 1] = dp[n - 1];
    for (int i = n - 2; i >= 0; --i) out[i] = dp[i] - cp[i] * out[i + 1];
  };
  // Sherman-Morrison on the two corner entries.
  const double alpha = sub[0], beta = sup[n - 1];
  // With gamma = -diag[0] the first diagonal entry becomes 2 * diag[0] instead of cancelling out.
  // The matrix is split into a plain tridiagonal one plus the product of (gamma, 0 .., beta) and
  // (1, 0 .., alpha / gamma), which restores both corners.
  const double gamma = diag[0] != 0 ? -diag[0] : -1.0;
  std::vector<double> b = diag;
  b[0] -= gamma;
  b[n - 1] -= alpha * beta / gamma;
  std::vector<double> y, z, u(n, 0.0);
  thomas(b, rhs, y);
  u[0] = gamma;
  u[n - 1] = beta;
  thomas(b, u, z);
  // y solves the plain system and z the response to the corner column; subtracting the right
  // multiple of z gives the cyclic solution. With two unknowns the corners simply add to the
  // ordinary neighbours.
  const double fact = (y[0] + alpha * y[n - 1] / gamma) / (1 + z[0] + alpha * z[n - 1] / gamma);
  for (int i = 0; i < n; ++i) x[i] = y[i] - fact * z[i];
}

// One pass of the correction over points 0 .. n - 1 (chords from the points).
void correct_pass(std::vector<double>& px, std::vector<double>& py, std::vector<double>& tx,
                  std::vector<double>& ty) {
  const int n = static_cast<int>(px.size());
  // Fewer than three points have no inner point whose two spans could be compared.
  if (n < 3) return;
  std::vector<short> s(n, 0);
  std::vector<double> c1(n, 0), c2(n, 0);
  // Records for the span from i to i + 1 its rotation sense and how far its two tangents lean from
  // the chord. A chord of no length takes the x direction, as in chdlen.
  auto sense = [&](int i) {
    double ux = px[i + 1] - px[i], uy = py[i + 1] - py[i];
    const double l = std::hypot(ux, uy);
    if (l > 0) {
      ux /= l;
      uy /= l;
    } else {
      ux = 1;
      uy = 0;
    }
    double da, db;
    s[i] = static_cast<short>(Drehsinn(ux, uy, tx[i], ty[i], tx[i + 1], ty[i + 1], c1[i], c2[i], da, db));
    // tanrot compares magnitudes; the direction is carried by s alone.
    c1[i] = std::fabs(c1[i]);
    c2[i] = std::fabs(c2[i]);
  };
  // The senses of all spans must be known before the walk, since each point looks at the span
  // before it and the span after it.
  for (int i = 0; i + 1 < n; ++i) sense(i);
  for (int i = 1; i + 1 < n; ++i) {
    // A span without a rotation sense gives nothing to balance against, so the tangent at its end
    // stays.
    if (s[i - 1] == 0) continue;
    if (s[i] == 0) {
      double ux = px[i + 1] - px[i], uy = py[i + 1] - py[i];
      const double l = std::hypot(ux, uy);
      if (l > 0) {
        ux /= l;
        uy /= l;
      } else {
        ux = 1;
        uy = 0;
      }
      // A span without a sense is drawn straight: both its tangents become the chord direction.
      // Its s stays 0, so the next point is passed over and keeps this direction.
      tx[i] = tx[i + 1] = ux;
      ty[i] = ty[i + 1] = uy;
    } else if (s[i] * s[i - 1] >= 0 && tanrot(s[i], c1[i - 1], c2[i - 1], c1[i], c2[i], tx[i], ty[i])) {
      // The turned tangent changes the lean at the start of this span, and the next point reads
      // these values, so they are taken anew.
      sense(i);
    }
  }
}
}  // namespace

Knot& knot(int i) {
  auto& k = cu().knots;
  const std::size_t at = static_cast<std::size_t>(i + 1);
  // Growing may move all the records, so a reference taken earlier does not survive it. Code that
  // holds references, as tansec does, makes room first.
  if (at >= k.size()) k.resize(at + 1);
  return k[at];
}

// The values are those of the last tansec whose section did not end in kind 14; has_end_tangent
// tells whether there are any.
void end_tangent(double& x, double& y) {
  x = cu().end_tx;
  y = cu().end_ty;
}
bool has_end_tangent() { return cu().has_end_tangent; }

SpanArcs span_arcs(const short* kinds, const double* points, int i, int m) {
  SpanArcs a;
  a.p0x = points[2 * i];
  a.p0y = points[2 * i + 1];
  a.p1x = points[2 * i + 2];
  a.p1y = points[2 * i + 3];
  const Knot& k0 = knot(i);
  const Knot& k1 = knot(i + 1);
  a.t0x = k0.tx;
  a.t0y = k0.ty;
  a.t1x = k1.tx;
  a.t1y = k1.ty;
  // At the section's last point the saved direction of arrival counts. The record of m may hold
  // another one, because tansec can overwrite it with the tangent of the corner where the contour
  // began.
  if (i + 1 == m && kinds[m] != 14 && has_end_tangent()) end_tangent(a.t1x, a.t1y);
  double len, ux, uy;
  chdlen(a.p0x, a.p0y, a.p1x, a.p1y, len, ux, uy);
  // chdlen reports 0 for chords under 0.1, so the true distance is measured separately.
  a.chord = std::hypot(a.p1x - a.p0x, a.p1y - a.p0y);
  a.ux = ux;
  a.uy = uy;
  // This is the length of a straight span, and it stands for each early return below.
  a.length = a.chord;
  double c0, c1, d0, d1;
  const int s = Drehsinn(ux, uy, a.t0x, a.t0y, a.t1x, a.t1y, c0, c1, d0, d1);
  if (s == 0 || len <= 0) return a;
  // The arcs meet where the curve runs parallel to the chord. Equal heights there give r0 (1 - d0)
  // = r1 (1 - d1), and the widths r0 c0 + r1 c1 must fill the chord. With d0 = 0.8, c0 = 0.6, d1 =
  // 0.6, c1 = 0.8 and a chord of 10, k is 2, den is 2, r1 is 5 and r0 is 10: both heights are 2,
  // and the widths are 6 and 4.
  const double k = (1 - d1) / (1 - d0);
  const double den = k * c0 + c1;
  if (den == 0) return a;
  double r1 = a.chord / den, r0 = r1 * k;
  if (std::fabs(r1) < 1e-7 || std::fabs(r0) < 1e-7) return a;
  // The sign of a radius tells the side of its centre: positive lies to the left of the tangent,
  // negative to the right. The centre formulas below rely on it.
  if (s < 0) {
    r0 = -r0;
    r1 = -r1;
  }
  a.sense = static_cast<short>(s);
  a.r0 = r0;
  a.r1 = r1;
  a.c0 = c0;
  a.c1 = c1;
  a.c0x = a.p0x - r0 * a.t0y;
  a.c0y = a.p0y + r0 * a.t0x;
  a.c1x = a.p1x - r1 * a.t1y;
  a.c1y = a.p1y + r1 * a.t1x;
  // Radius times angle for each arc. The sine is capped at 1 because rounding above it would make
  // asin return NaN, and fabs removes the sign of the radii.
  a.length = std::fabs(r0 * std::asin(std::fmin(1.0, c0)) + r1 * std::asin(std::fmin(1.0, c1)));
  return a;
}
}  // namespace curves

using namespace curves;

// For unit vectors c1 and c2 are the sines, da and db the cosines of the angles from the reference
// u. With u = (1, 0) and a = (0.6, 0.8), c1 is 0.8 and da is 0.6.
int Drehsinn(double ux, double uy, double ax, double ay, double bx, double by, double& c1, double& c2,
             double& da, double& db) {
  // The font-metrics library's side test of two directions against a reference: the
  // tracer's rotation sense. The raw cross values are given back even when the
  // tangents lie on one side.
  c1 = ux * ay - uy * ax;
  c2 = ux * by - uy * bx;
  da = ux * ax + uy * ay;
  db = ux * bx + uy * by;
  return straddle_test({ux, uy}, {ax, ay}, {bx, by}, &c1, &c2, &da, &db);
}

short chdlen(double x0, double y0, double x1, double y1, double& length, double& ux, double& uy) {
  const double dx = x1 - x0, dy = y1 - y0, l = std::hypot(dx, dy);
  // A chord this short has no reliable direction. It gets length 0 and the x axis, so callers
  // still receive a unit vector and can recognise the case by the length.
  if (l < 0.1) {
    length = 0;
    ux = 1;
    uy = 0;
    return 0;
  }
  length = l;
  ux = dx / l;
  uy = dy / l;
  return 0;
}

// The record of point i describes the span that leaves it, so point i + 1 must be readable.
short chdpnt(const double* points, int i) {
  Knot& k = knot(i);
  chdlen(points[2 * i], points[2 * i + 1], points[2 * i + 2], points[2 * i + 3], k.length, k.ux, k.uy);
  return 0;
}

short chdsec(const short* kinds, const double* points, int a, int b) {
  // A section starting at a tangent point also needs the chord before it, since that line gives
  // the tangent its direction. The same holds after b.
  for (int i = kinds[a] == 15 && exists(points, a - 1) ? a - 1 : a; i < b; ++i) chdpnt(points, i);
  if (kinds[b] == 15 && exists(points, b + 1)) chdpnt(points, b);
  return 0;
}

short tanrot(short s, double c1p, double c2p, double c1, double c2, double& tx, double& ty) {
  const double k = 0.7 * s;
  const double p = (c1p - c2p) * k, q = (c1 - c2) * k;
  // m is the sine of the rotation and t is m without the sign of s. With s = 1, leans 0.5 and 0.3
  // before and 0.4 and 0.2 after, p and q are 0.14, m is 0.196 and t is 0.137; q * k = 0.098 is
  // less, so m is cut to 0.14.
  double m = 0.7 * (p + q);
  const double t = m * k;
  if (t < 0) {
    // Rotations this small are not worth making; the 0 tells the caller that the tangent is
    // unchanged.
    if (t > -0.01) return 0;
    if (t < p * k) m = p;
  } else {
    if (t < 0.01) return 0;
    if (q * k < t) m = q;
  }
  // m has to stay a valid sine, or the root below would be taken of a negative number.
  if (m > 1) m = 1;
  if (m < -1) m = -1;
  const double c = std::sqrt(1 - m * m);
  const double x = c * tx - m * ty, y = m * tx + c * ty;
  tx = x;
  ty = y;
  return 1;
}

short tancyc(int a, int b, const double* points) {
  (void)points;  // the chords are already in the working fields
  const int n = b - a;  // unknowns a .. b - 1; point b is point a
  if (n < 1) return 0;
  std::vector<double> sub(n), diag(n), sup(n), rx(n), ry(n), x, y;
  for (int j = 0; j < n; ++j) {
    // The point before a is b - 1, because b repeats a.
    const int i = a + j, p = j == 0 ? b - 1 : i - 1;
    const Knot &ki = knot(i), &kp = knot(p);
    const double wi = weight(ki), wp = weight(kp);
    // Each row makes the spline's second derivative continuous at the point: the weighted tangents
    // of the neighbours and twice both weights of its own balance three times the weighted chord
    // directions. On a straight run the chord direction itself solves it.
    sub[j] = wp;
    diag[j] = 2 * (wp + wi);
    sup[j] = wi;
    rx[j] = 3 * wp * kp.ux + 3 * wi * ki.ux;
    ry[j] = 3 * wp * kp.uy + 3 * wi * ki.uy;
  }
  std::vector<double> sub2 = sub, diag2 = diag, sup2 = sup;
  solve_cyclic(sub, diag, sup, rx, x);
  solve_cyclic(sub2, diag2, sup2, ry, y);
  for (int j = 0; j < n; ++j) {
    Knot& k = knot(a + j);
    k.tx = x[j];
    k.ty = y[j];
    unit(k.tx, k.ty);
  }
  // Point b is no unknown of the system and takes over the tangent of a.
  knot(b).tx = knot(a).tx;
  knot(b).ty = knot(a).ty;
  return 0;
}

short tancor(const short* kinds, const double* points, int a, int b) {
  const int n = b - a + 1;
  if (n < 3) return 0;
  std::vector<double> px(n), py(n), fx(n), fy(n), bx(n), by(n);
  for (int j = 0; j < n; ++j) {
    px[j] = points[2 * (a + j)];
    py[j] = points[2 * (a + j) + 1];
    fx[j] = knot(a + j).tx;
    fy[j] = knot(a + j).ty;
  }
  // Forward.
  correct_pass(px, py, fx, fy);
  // Backward: the section reversed, every tangent negated.
  std::vector<double> rx(n), ry(n);
  // A pass works from left to right and so favours one direction. Running it on the reversed
  // section too, from the same uncorrected tangents, evens this out.
  for (int j = 0; j < n; ++j) {
    rx[j] = px[n - 1 - j];
    ry[j] = py[n - 1 - j];
    bx[j] = -knot(b - j).tx;
    by[j] = -knot(b - j).ty;
  }
  correct_pass(rx, ry, bx, by);
  // Ends held by a tangent point keep the direction of their line.
  const bool hold_a = kinds[a] == 15, hold_b = kinds[b] == 15;
  for (int j = 0; j < n; ++j) {
    if ((j == 0 && hold_a) || (j == n - 1 && hold_b)) continue;
    // The backward result is negated and stored in reverse, so subtracting its mirrored entry adds
    // the two directions; the unit vector of the sum lies midway.
    double x = fx[j] - bx[n - 1 - j], y = fy[j] - by[n - 1 - j];
    // Two exactly opposite results have no middle direction, so a fixed one is used.
    if (std::hypot(x, y) == 0) {
      x = 0;
      y = 1;
    }
    unit(x, y);
    knot(a + j).tx = x;
    knot(a + j).ty = y;
  }
  return 0;
}

short tansec(const short* kinds, const double* points, int a, int b, int corner, int successor) {
  auto& c = ts::cu;
  if (b < a) return 0;
  // Done before any reference is taken: ka and kb point into the records and must not move during
  // the elimination.
  size_knots(b + 1);
  // span_arcs must not pick up the end direction of an earlier section.
  c.has_end_tangent = false;
  if (closed_section(kinds, points, a, b)) {
    chdsec(kinds, points, a, b);
    tancyc(a, b, points);
  } else {
    chdsec(kinds, points, a, b);
    int start = a + 1;
    Knot& ka = knot(a);
    if (kinds[a] == 14) {
      // With c = 0 the first row reads "tangent = stored tangent", so whatever the record of a
      // holds already goes into the system. It must have been set before this call.
      ka.c = 0;
      ka.rx = ka.tx;
      ka.ry = ka.ty;
    } else if (kinds[a] == 15 && exists(points, a - 1)) {
      const Knot& before = knot(a - 1);
      ka.tx = before.ux;
      ka.ty = before.uy;
      ka.c = 0;
      ka.rx = ka.tx;
      ka.ry = ka.ty;
    } else {
      // A free start has no curvature there: 2 t(a) + t(a + 1) = 3 u, solved for t(a). A section
      // of one span with both ends free gets the chord direction at both points: (3u - 1.5u) / 1.5
      // = u at b, then 1.5u - 0.5u = u at a.
      ka.c = 0.5;
      ka.rx = 1.5 * ka.ux;
      ka.ry = 1.5 * ka.uy;
    }
    if (b == a) return 0;
    // End condition.
    bool held = false;
    Knot& kb = knot(b);
    if (kinds[b] == 15 && exists(points, b + 1)) {
      kb.tx = kb.ux;
      kb.ty = kb.uy;
      held = true;
    } else if (kinds[b] == 14 && successor > b && kinds[b + 1] > 12) {
      // The curve goes on smoothly beyond b, and the tangent already in its record is taken as
      // given.
      held = true;
    }
    for (int i = start; i <= b - 1; ++i) {
      Knot &ki = knot(i), &kp = knot(i - 1);
      const double wi = weight(ki), wp = weight(kp);
      // Elimination of the previous tangent: afterwards t(i) = r(i) - c(i) t(i + 1), the form the
      // substitution below uses.
      double den = 2 * (wp + wi) - kp.c * wp;
      if (den == 0) den = 1e-12;
      ki.c = wi / den;
      ki.rx = (3 * wp * kp.ux + 3 * wi * ki.ux - kp.rx * wp) / den;
      ki.ry = (3 * wp * kp.uy + 3 * wi * ki.uy - kp.ry * wp) / den;
    }
    if (!held) {
      const Knot& kl = knot(b - 1);
      const double den = 2 - kl.c;
      kb.tx = (3 * kl.ux - kl.rx) / den;
      kb.ty = (3 * kl.uy - kl.ry) / den;
    }
    // Back substitution (a's own tangent stays when it is held).
    const int low = kinds[a] == 14 || (kinds[a] == 15 && exists(points, a - 1)) ? a + 1 : a;
    for (int i = b - 1; i >= low; --i) {
      Knot &ki = knot(i), &kn = knot(i + 1);
      ki.tx = ki.rx - ki.c * kn.tx;
      ki.ty = ki.ry - ki.c * kn.ty;
    }
    // The spline solution gives vectors of other lengths, while the correction and the arcs read
    // cross and dot products as sines and cosines.
    for (int i = a; i <= b; ++i) unit(knot(i).tx, knot(i).ty);
  }
  tancor(kinds, points, a, b);
  // Saved before the record of b may be overwritten below, so the direction in which the section
  // arrives is not lost.
  if (kinds[b] != 14) {
    c.has_end_tangent = true;
    c.end_tx = knot(b).tx;
    c.end_ty = knot(b).ty;
  }
  chdsec(kinds, points, a, b);
  if (kinds[b] == 13 && !(successor > b && kinds[b + 1] >= 13) &&
      points[2 * a] == points[2 * b] && points[2 * a + 1] == points[2 * b + 1]) {
    // The contour closes at a corner, and b is the same point as a. Its record takes the tangent
    // stored at the corner, while span_arcs still gets the arrival direction from the saved end.
    knot(b).tx = knot(corner).tx;
    knot(b).ty = knot(corner).ty;
  }
  return 0;
}

void section_tangent(int i, double& tx, double& ty) {
  tx = knot(i).tx;
  ty = knot(i).ty;
}

extern "C" short refine_curve_run_(const short* kinds, const double* points, int first, int last,
                                   double* tangents) {
  if (!kinds || !points || !tangents || first < 0 || last <= first) return 1;
  // The run stands alone: it is its own corner, and passing last as the successor means that
  // nothing follows.
  tansec(kinds, points, first, last, first, last);
  // The output counts from 0 at first and takes two doubles a point: first = 4 and last = 6 fill
  // tangents[0] to tangents[5].
  for (int i = first; i <= last; ++i) section_tangent(i, tangents[2 * (i - first)], tangents[2 * (i - first) + 1]);
  return 0;
}
