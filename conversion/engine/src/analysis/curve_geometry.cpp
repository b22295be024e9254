// The geometry of curve runs: the chord table of a run, the periodic spline of a run that
// closes on itself, the balancing of an open run's tangents, the biarc of one chord with
// the extremum it holds, and the moving or inserting of points onto extrema.
#include <algorithm>
#include <cmath>
#include <new>

#include "analysis_curves.h"
#include "analysis_steps.h"

using namespace pointbit;

namespace {

// The cast does no range check: a negative index would turn into a huge one, which is why indices
// stay signed and callers test cases such as p - 2 >= 0 first.
std::size_t z(int i) { return static_cast<std::size_t>(i); }
bool has(const AnalysisOutline& o, int p, std::uint32_t bit) { return (point_info(o, p) & bit) != 0; }

struct Vec {
  double x = 0, y = 0;
};

// One sweep of the balancing over n + 1 points: the tangents t (in place) of points
// pts[0..n]; corner_end gives the end tangent of a chord whose end is a corner.
struct SweepPoint {
  double x, y;
};

// Walks the chords in order, compares the frame test of each chord with that of the chord before
// it, and turns the tangent at their shared point when both bend to the same side. Where the
// verdicts differ in side, as in an S-shaped run, the tangent stays as it is.
template <class EndTangent>
void balance_sweep(const std::vector<SweepPoint>& p, std::vector<Vec>& t, EndTangent&& end_tangent) {
  const int n = static_cast<int>(p.size()) - 1;
  if (n < 1) return;
  auto dir = [&](int i) {
    const double dx = p[z(i + 1)].x - p[z(i)].x, dy = p[z(i + 1)].y - p[z(i)].y;
    const double l = std::sqrt(dx * dx + dy * dy);
    // A chord of length 0 takes the direction (1, 0), so there is no division by 0.
    return l == 0 ? Vec{1, 0} : Vec{dx / l, dy / l};
  };
  double s1p = 0, s2p = 0, c1 = 0, c2 = 0;
  Vec d = dir(0);
  Vec end = end_tangent(0, t);
  int verdict_p = chord_frame_test(d.x, d.y, t[0].x, t[0].y, end.x, end.y, s1p, s2p, c1, c2);
  for (int i = 1; i < n; ++i) {
    Vec start = end;
    Vec e = end_tangent(i, t);
    d = dir(i);
    double s1 = 0, s2 = 0;
    int verdict = chord_frame_test(d.x, d.y, start.x, start.y, e.x, e.y, s1, s2, c1, c2);
    if (verdict_p != kNoResult) {
      if (verdict == kNoResult) {
        // A chord without a valid frame is flattened: both its ends take the chord's direction.
        // Its verdict stays kNoResult, so the next chord is not balanced against it.
        start = e = d;
        t[z(i)] = d;
        t[z(i + 1)] = d;
      } else if (verdict == verdict_p) {
        if (rotate_tangent(verdict == 2022 ? 1 : -1, s1p, s2p, s1, s2, start.x, start.y) == 2023) {
          // After a turned start tangent the test must run again, since s1 and s2 are carried on
          // as the previous chord's values for the next point.
          verdict = chord_frame_test(d.x, d.y, start.x, start.y, e.x, e.y, s1, s2, c1, c2);
          t[z(i)] = start;
        }
      }
    }
    verdict_p = verdict;
    s1p = s1;
    s2p = s2;
    end = e;
  }
  // The last tangent is written back here, as end_tangent may have supplied a value other than
  // t[n], such as the one stored for a corner.
  t[z(n)] = end;
}

}  // namespace

// Chord k is stored at the index of its start point, for k from a to b - 1. A tangent point at
// either end also needs the chord beyond the run, because fit_curve_segment takes the end tangent
// from that neighbour's direction.
void chord_directions(const AnalysisOutline& o, int a, int b, int first, int last, std::vector<double>& cx,
                      std::vector<double>& cy, std::vector<double>& length) {
  int k = a;
  if (has(o, a, kTangent) && a != first && a > 0) k = a - 1;
  for (; k < b; ++k)
    segment_unit_vector(o.x[z(k)], o.y[z(k)], o.x[z(k + 1)], o.y[z(k + 1)], length[z(k)], cx[z(k)], cy[z(k)]);
  if (has(o, b, kTangent)) {
    const bool closing = b == last || (b + 1 < o.point_count && has(o, b + 1, kStart)) || b + 1 >= o.point_count;
    // The closing point repeats the start, so the chord behind it leads to first + 1: in a contour
    // with points 0 to 8 and b = 8, the next point is 1.
    const int next = closing ? first + 1 : b + 1;
    segment_unit_vector(o.x[z(b)], o.y[z(b)], o.x[z(next)], o.y[z(next)], length[z(b)], cx[z(b)], cy[z(b)]);
  }
}

// Solves the cyclic system for the tangents of a run whose first and last points coincide, x and y
// side by side with the same factors, then scales each tangent to length 1. The work arrays are
// indexed by point number and are overwritten, so they must hold nothing the caller still needs.
void closed_spline_tangents(int first, int last, const std::vector<double>& x, const std::vector<double>& y,
                            std::vector<double>& tx, std::vector<double>& ty, std::vector<double>& cwork,
                            std::vector<double>& ework) {
  const int n = last - first;  // distinct points
  if (n < 1) return;
  if (n == 1) {
    tx[z(first)] = tx[z(last)] = 1;
    ty[z(first)] = ty[z(last)] = 0;
    return;
  }
  std::vector<double> w(z(n)), dx(z(n)), dy(z(n));
  for (int k = 0; k < n; ++k) {
    double len = 0, ux = 0, uy = 0;
    segment_direction_d(x[z(first + k)], y[z(first + k)], x[z(first + k + 1)], y[z(first + k + 1)], len, ux, uy);
    // Each chord weighs 1 / length. Lengths below 0.1 count as 1, so a chord of 0.05 gets weight 1
    // instead of 20 and cannot dominate its neighbours.
    w[z(k)] = len < 0.1 ? 1.0 : 1.0 / len;
    dx[z(k)] = ux;
    dy[z(k)] = uy;
  }
  // Row r: w[p] T[r-1] + 2 (w[p] + w[r]) T[r] + w[r] T[r+1] = 3 (w[p] d[p] + w[r] d[r]), p = r - 1
  // cyclically. Forward elimination keeps per row its super-diagonal (c) and the carried
  // last column (e), each over a unit diagonal.
  std::vector<double>& c = cwork;
  std::vector<double>& e = ework;
  if (c.size() < z(first + n)) c.resize(z(first + n));
  if (e.size() < z(first + n)) e.resize(z(first + n));
  std::vector<double> gx(z(n)), gy(z(n));
  // Row 0 takes its sub-diagonal from the closing chord: with n = 4 the index is (0 + 3) % 4 = 3.
  auto sub = [&](int r) { return w[z((r + n - 1) % n)]; };
  auto sup = [&](int r) { return w[z(r)]; };
  auto diag = [&](int r) { return 2 * (sub(r) + w[z(r)]); };
  auto rhs = [&](int r, const std::vector<double>& d) {
    const int p = (r + n - 1) % n;
    return 3 * (w[z(p)] * d[z(p)] + w[z(r)] * d[z(r)]);
  };
  const int L = n - 1;
  double prev_c = 0, prev_e = 0, prev_gx = 0, prev_gy = 0;
  for (int r = 0; r < L; ++r) {
    double lead = diag(r), colL = 0, up = 0, bx = rhs(r, dx), by = rhs(r, dy);
    if (r == 0) {
      colL += sub(r);  // the closing chord ties the first row to the last unknown
    } else {
      const double s = sub(r);
      lead -= s * prev_c;
      colL -= s * prev_e;
      bx -= s * prev_gx;
      by -= s * prev_gy;
    }
    // The right neighbour of row L - 1 is the last unknown, so its weight goes into the carried
    // column, not the super-diagonal. With n = 2, row 0 gets both weights there, w[1] + w[0].
    if (r + 1 == L) colL += sup(r);
    else up = sup(r);
    c[z(first + r)] = up / lead;
    e[z(first + r)] = colL / lead;
    gx[z(r)] = bx / lead;
    gy[z(r)] = by / lead;
    prev_c = c[z(first + r)];
    prev_e = e[z(first + r)];
    prev_gx = gx[z(r)];
    prev_gy = gy[z(r)];
  }
  // The last row: sup(L) on T[0], sub(L) on T[L-1], diag(L) on T[L].
  double coefL = diag(L), bx = rhs(L, dx), by = rhs(L, dy);
  std::vector<double> lead(z(n), 0.0);
  lead[0] += sup(L);
  if (L >= 1) lead[z(L - 1)] += sub(L);
  if (L == 0) coefL += sup(L) + sub(L);
  // Subtracting f times row k clears the last row's entry k. It spills onto entry k + 1 through c
  // and onto the last unknown through e, so the entries must be cleared from left to right.
  for (int k = 0; k < L; ++k) {
    const double f = lead[z(k)];
    if (f == 0) continue;
    if (k + 1 < L) lead[z(k + 1)] -= f * c[z(first + k)];
    coefL -= f * e[z(first + k)];
    bx -= f * gx[z(k)];
    by -= f * gy[z(k)];
  }
  std::vector<double> Tx(z(n)), Ty(z(n));
  Tx[z(L)] = coefL != 0 ? bx / coefL : 0;
  Ty[z(L)] = coefL != 0 ? by / coefL : 0;
  // Back substitution needs T[L] first, because every reduced row still refers to it through e.
  for (int r = L - 1; r >= 0; --r) {
    const double nx = r + 1 < L ? Tx[z(r + 1)] : 0, ny = r + 1 < L ? Ty[z(r + 1)] : 0;
    Tx[z(r)] = gx[z(r)] - c[z(first + r)] * nx - e[z(first + r)] * Tx[z(L)];
    Ty[z(r)] = gy[z(r)] - c[z(first + r)] * ny - e[z(first + r)] * Ty[z(L)];
  }
  for (int r = 0; r < n; ++r) {
    const double l = std::sqrt(Tx[z(r)] * Tx[z(r)] + Ty[z(r)] * Ty[z(r)]);
    tx[z(first + r)] = l > 0 ? Tx[z(r)] / l : 1;
    ty[z(first + r)] = l > 0 ? Ty[z(r)] / l : 0;
  }
  // The closing point is the start point again and must carry the same tangent.
  tx[z(last)] = tx[z(first)];
  ty[z(last)] = ty[z(first)];
}

// Balances the same tangents twice, once from a to b and once from b to a, and takes the bisector
// of both results. This way the outcome does not depend on one direction of travel. sx and sy are
// overwritten with the result, and tx and ty receive a copy.
void balance_curve_tangents(const AnalysisOutline& o, int a, int b, std::vector<double>& tx, std::vector<double>& ty,
                            std::vector<double>& work, std::vector<double>& sx, std::vector<double>& sy) {
  const int n = b - a;
  if (n < 1) return;
  std::vector<SweepPoint> fp(z(n + 1)), bp(z(n + 1));
  std::vector<Vec> ft(z(n + 1)), bt(z(n + 1));
  for (int k = 0; k <= n; ++k) {
    fp[z(k)] = {o.x[z(a + k)], o.y[z(a + k)]};
    ft[z(k)] = {tx[z(a + k)], ty[z(a + k)]};
    bp[z(k)] = {o.x[z(b - k)], o.y[z(b - k)]};
    // The backward sweep travels the run in reverse, so its tangents are negated.
    bt[z(k)] = {-tx[z(b - k)], -ty[z(b - k)]};
  }
  balance_sweep(fp, ft, [&](int i, const std::vector<Vec>& t) {
    const int p = a + i + 1;
    // The tangent of a corner is read from the two work slots before it, where fit_curve_segment
    // has put it just before this call.
    if (has(o, p, kCorner) && p - 2 >= 0) return Vec{work[z(p - 2)], work[z(p - 1)]};
    return t[z(i + 1)];
  });
  balance_sweep(bp, bt, [&](int i, const std::vector<Vec>& t) { return t[z(i + 1)]; });
  for (int k = 0; k <= n; ++k) {
    const Vec f = ft[z(k)], r = bt[z(n - k)];
    // The backward tangents point the other way, so the difference adds both: f = (1, 0) and r =
    // (-0.6, -0.8) give (1.6, 0.8), scaled to about (0.894, 0.447).
    const double x = f.x - r.x, y = f.y - r.y;
    const double l = std::sqrt(x * x + y * y);
    sx[z(a + k)] = l > 0 ? x / l : 0;
    sy[z(a + k)] = l > 0 ? y / l : 1;
  }
  for (int k = a; k <= b; ++k) {
    tx[z(k)] = sx[z(k)];
    ty[z(k)] = sy[z(k)];
  }
  if (!has(o, b, kCurve) && b - 2 >= 0) {
    work[z(b - 2)] = tx[z(b)];
    work[z(b - 1)] = ty[z(b)];
  }
}

// Joins two arcs that meet where the tangent is parallel to the chord. The feet of the arcs on the
// chord are a1 and a2 with a1 + a2 = L, and both arcs must reach the same height there. For L = 10
// and 45 degrees at both ends, a1 = a2 = 5 and both radii are 5 / 0.7071 = 7.07. Returns kNoResult
// when there is no such pair.
int fit_segment_biarc(const AnalysisOutline& o, const OutlineWorkArrays& w, int i, int j, double& jx, double& jy,
                      double& r1, double& c1x, double& c1y, double& c2x, double& c2y, double& r2) {
  const auto& tx = w.arrays[kTangentX];
  const auto& ty = w.arrays[kTangentY];
  double L = 0, ux = 1, uy = 0;
  segment_unit_vector(o.x[z(i)], o.y[z(i)], o.x[z(j)], o.y[z(j)], L, ux, uy);
  double s1 = 0, s2 = 0, c1 = 0, c2 = 0;
  const int verdict = chord_frame_test(ux, uy, tx[z(i)], ty[z(i)], tx[z(j)], ty[z(j)], s1, s2, c1, c2);
  if (verdict == kNoResult) return kNoResult;
  const double D = s1 * (1 - c2) + s2 * (1 - c1);
  if (D == 0) return kNoResult;
  const double a2 = (1 - c1) * s2 * L / D;
  // a2 has s2 as a factor and a1 has s1, so these two checks also keep the divisions by s2 and s1
  // away from 0.
  if (a2 == 0) return kNoResult;
  const double a1 = L - a2;
  if (a1 == 0) return kNoResult;
  r1 = a1 / s1;
  r2 = a2 / s2;
  // The radii are signed: a positive one puts the centre to the left of the direction of travel, a
  // negative one to the right. The centre formulas below rely on that.
  if (verdict == 2021) r1 = -r1, r2 = -r2;
  c1x = o.x[z(i)] - ty[z(i)] * r1;
  c1y = o.y[z(i)] + tx[z(i)] * r1;
  c2x = o.x[z(j)] - ty[z(j)] * r2;
  c2y = o.y[z(j)] + tx[z(j)] * r2;
  jx = c1x + r1 * uy;
  jy = c1y - r1 * ux;
  return 0;
}

// A change of sign in a tangent component between the chord's ends means that x or y turns back in
// between. A component of exactly 0 gives a product of 0 and no result, so a point already sitting
// on its extremum is not reported again. When both components change sign, the y extremum is
// returned.
int curve_extremum_between(const AnalysisOutline& o, const OutlineWorkArrays& w, int i, double& ex, double& ey) {
  const auto& tx = w.arrays[kTangentX];
  const auto& ty = w.arrays[kTangentY];
  int kind = 0;
  if (tx[z(i)] * tx[z(i + 1)] < 0) kind += 1;
  if (ty[z(i)] * ty[z(i + 1)] < 0) kind += 2;
  if (kind == 0) return kNoResult;
  double jx, jy, r1, c1x, c1y, c2x, c2y, r2;
  if (fit_segment_biarc(o, w, i, i + 1, jx, jy, r1, c1x, c1y, c2x, c2y, r2) != 0) return kNoResult;
  double L = 0, ux = 1, uy = 0;
  segment_unit_vector(o.x[z(i)], o.y[z(i)], o.x[z(i + 1)], o.y[z(i + 1)], L, ux, uy);
  if (kind == 1) {
    // At the junction the curve runs along the chord. If the start tangent's x still has the
    // chord's sign there, the turn comes later, on the second arc; otherwise it lies on the first.
    if (ux * tx[z(i)] > 0) {
      // On a left-turning arc travelled upwards the rightmost point is centre plus radius;
      // travelled downwards it is the leftmost, hence the sign taken from uy.
      ex = c2x + (uy < 0 ? -1 : 1) * r2;
      ey = c2y;
    } else {
      ex = c1x + (ty[z(i)] < 0 ? -1 : 1) * r1;
      ey = c1y;
    }
  } else if (ty[z(i)] * uy > 0) {
    ex = c2x;
    ey = c2y - (ux < 0 ? -1 : 1) * r2;
  } else {
    ex = c1x;
    ey = c1y - (tx[z(i)] < 0 ? -1 : 1) * r1;
  }
  return 0;
}

namespace {

// Where the extremum's foot lies on the chord from i to i + 1, in percent of its length.
int extremum_position(const AnalysisOutline& o, double ex, double ey, int i, double& p) {
  double L1 = 0, ux = 1, uy = 0;
  segment_unit_vector(o.x[z(i)], o.y[z(i)], o.x[z(i + 1)], o.y[z(i + 1)], L1, ux, uy);
  double xi = 0, yi = 0;
  // The second line passes through the extremum at a right angle to the chord, so the intersection
  // is the foot.
  if (intersect_lines(o.x[z(i)], o.y[z(i)], o.x[z(i + 1)], o.y[z(i + 1)], ex, ey, ex + 5000 * uy, ey - 5000 * ux, xi,
                      yi) != 0)
    return kNoResult;
  double L2 = 0, vx, vy;
  segment_unit_vector(o.x[z(i)], o.y[z(i)], xi, yi, L2, vx, vy);
  if (L1 == 0) return kNoResult;
  // A foot 30 units from point i on a chord of 200 gives 15.
  p = L2 * 100 / L1;
  return 0;
}

// Maps a threshold to the nearer end, 80 to 20, so that place_extremum_point can use it as a zone
// of equal width at both ends. Folding twice changes nothing.
void fold(double& percentage) {
  if (percentage > 50) percentage = 100 - percentage;
}

void move_to(AnalysisOutline& o, int p, double x, double y) {
  o.x[z(p)] = x;
  o.y[z(p)] = y;
}

}  // namespace

// The extremum's place on the chord decides: within the end zones the near point is moved onto it,
// between them a new point is inserted. With percentage 20 a foot at 10 moves point i, one at 50
// inserts, one at 90 moves point i + 1. Returns 0 also when it leaves the outline as it was.
int place_extremum_point(AnalysisOutline& o, double ex, double ey, int i, int&, int& b, int& first, int& last,
                         double& percentage) {
  double p = 0;
  if (extremum_position(o, ex, ey, i, p) != 0) return kNoResult;
  fold(percentage);
  const double T = percentage;
  if (p >= T && p <= 100 - T) {
    const double rx = round_half_away(ex), ry = round_half_away(ey);
    // A point that would share a rounded x or y with an end of the chord is refused.
    if (rx == round_half_away(o.x[z(i)]) || rx == round_half_away(o.x[z(i + 1)]) ||
        ry == round_half_away(o.y[z(i)]) || ry == round_half_away(o.y[z(i + 1)]))
      return kNoResult;
  } else if (p < T) {
    if (has(o, i, kCurve)) {
      move_to(o, i, ex, ey);
      return 0;
    }
    // The start is not marked as a curve point itself, but its closing copy is, so both are moved
    // to keep the contour closed.
    if (has(o, i, kStart) && has(o, last, kCurve)) {
      move_to(o, i, ex, ey);
      move_to(o, last, ex, ey);
      return 0;
    }
    // The near point may not be moved. Within 5 percent of it nothing is done; farther in, control
    // falls through to the insertion.
    if (p < 5.0) return 0;
  } else {
    if (has(o, i + 1, kCurve)) {
      move_to(o, i + 1, ex, ey);
      if (i + 1 == last) move_to(o, first, ex, ey);
      return 0;
    }
    if (p > 95.0) return 0;
  }
  const std::int32_t info = kInfoCurve;
  if (int st = insert_contour_points(1, i, &ex, &ey, &info, o)) return st;
  // The new point lies inside the run and the contour, so both ends move up by one. The caller
  // must also make room in the tangent tables before the next fit.
  ++b;
  ++last;
  (void)first;
  return 0;
}

// Adds no points: the end nearer to the extremum is adjusted if it is marked as an extremum, and a
// foot at exactly 50 percent changes nothing.
int snap_extremum_point(AnalysisOutline& o, double ex, double ey, int i, int&, int&, int& first, int& last,
                        double& percentage) {
  double p = 0;
  if (extremum_position(o, ex, ey, i, p) != 0) return kNoResult;
  fold(percentage);
  // A point marked for x keeps its x and takes the new y, and the other way round, so the extreme
  // coordinate itself is preserved.
  auto set = [&](int k, std::uint32_t marks) {
    if (marks & kXExtrema) o.y[z(k)] = ey;
    else if (marks & kYExtrema) o.x[z(k)] = ex;
  };
  if (p < 50) {
    const std::uint32_t info = point_info(o, i);
    if (has(o, i, kStart)) {
      // For the start the marks are read from the closing point, and both copies are set together.
      const std::uint32_t marks = point_info(o, last);
      if (marks & kExtrema) {
        set(i, marks);
        set(last, marks);
      }
    } else if ((info & kExtrema) && (info & kCurve)) {
      set(i, info);
    }
  } else if (p > 50) {
    const std::uint32_t info = point_info(o, i + 1);
    if ((info & kExtrema) && (info & kCurve)) {
      set(i + 1, info);
      if (i + 1 == last) set(first, info);
    }
  }
  return 0;
}

// Opens a gap of n places behind point after and fills it. Contour ends, point count and header
// count follow, so point numbers above after that a caller holds are out of date afterwards.
int insert_contour_points(int n, int after, const double* xs, const double* ys, const std::int32_t* infos,
                          AnalysisOutline& o) {
  if (n <= 0) return 0;
  const int count = o.point_count + n;
  try {
    if (count > o.point_capacity) {
      // Room grows by at least 50 points: capacity 100 with 101 points needed becomes 150. The
      // capacity is updated after all arrays have grown, so a failed allocation leaves count and
      // capacity as they were.
      const int cap = std::max(o.point_capacity + 50, count);
      o.info.resize(z(cap), 0);
      o.x.resize(z(cap), 0.0);
      o.y.resize(z(cap), 0.0);
      o.link.resize(z(cap), 0);
      o.counter_partner.resize(z(cap), 0);
      o.point_capacity = cap;
    }
  } catch (const std::bad_alloc&) {
    return kNoMemory;
  }
  // Moving from the top down keeps a point from being overwritten before it has been copied.
  for (int k = o.point_count - 1; k > after; --k) {
    o.info[z(k + n)] = o.info[z(k)];
    o.x[z(k + n)] = o.x[z(k)];
    o.y[z(k + n)] = o.y[z(k)];
  }
  for (int k = 0; k < n; ++k) {
    o.info[z(after + 1 + k)] = infos[k];
    o.x[z(after + 1 + k)] = xs[k];
    o.y[z(after + 1 + k)] = ys[k];
  }
  o.point_count = count;
  o.header_points += n;
  shift_contour_ends(n, after, o.last_point, o.contour_count);
  return 0;
}
