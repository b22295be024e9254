// The curve runs of a character: one unit tangent a point from a chord-length spline
// through every run, the chords that turn too far split at their biarc junctions, and the
// extrema of x and y brought onto points, before the analysis (points may be inserted)
// and after it (marked extrema only move along the curve).
#include <algorithm>
#include <cmath>

#include "analysis_curves.h"
#include "analysis_steps.h"

using namespace pointbit;

namespace {

std::size_t z(int i) { return static_cast<std::size_t>(i); }
bool has(const AnalysisOutline& o, int p, std::uint32_t bit) { return (point_info(o, p) & bit) != 0; }

// The tangent table must cover every point of the outline (and the extra chord behind it).
int fit_table(OutlineWorkArrays& w, const AnalysisOutline& o) {
  if (w.capacity < o.point_count + 1) return grow_double_array(w, o.point_count + 1);
  return 0;
}

// A point inside the run where x or y turns whose tangent is neither horizontal nor vertical.
bool slanted_turn(const AnalysisOutline& o, const OutlineWorkArrays& w, int a, int b) {
  const auto& tx = w.arrays[kTangentX];
  for (int i = a + 1; i <= b - 1; ++i) {
    const double px = o.x[z(i)] - o.x[z(i - 1)], nx = o.x[z(i + 1)] - o.x[z(i)];
    const double py = o.y[z(i)] - o.y[z(i - 1)], ny = o.y[z(i + 1)] - o.y[z(i)];
    // A sign change between the steps before and after the point shows up as a negative product.
    if (px * nx >= 0 && py * ny >= 0) continue;
    const double t = std::fabs(tx[z(i)]);
    // A tangent within about 2.6 degrees of an axis counts as horizontal or vertical: |x| up to
    // 0.0447 is nearly vertical, and |x| of 0.999 leaves about 0.0447 for y.
    if (t > 0.0447 && t < 0.999) return true;
  }
  return false;
}

// The snapping or placing rounds of one run.
template <class Place>
int extremum_rounds(AnalysisOutline& o, OutlineWorkArrays& w, int& a, int& b, int& first, int& last,
                    double percentage, bool grow, Place&& place) {
  // Two chords that go out and back to the same point enclose nothing. Callers treat kNoResult as
  // a run without a change, not as an error.
  if (b - a == 2 && o.x[z(a)] == o.x[z(b)] && o.y[z(a)] == o.y[z(b)]) return kNoResult;
  // The tangent tables need to grow just where place can insert points, which the callers state
  // with grow.
  auto refit = [&]() -> int {
    if (grow)
      if (int st = fit_table(w, o)) return st;
    fit_curve_segment(o, a, b, first, last, w);
    return 0;
  };
  // When the run is the whole contour, its first and last chords meet at the start point. If both
  // hold an extremum, each is placed with a threshold of 1 percent, so the shared point is hardly
  // ever the one moved. The last chord goes first, as an insertion there leaves index a valid.
  if (a == first && b == last) {
    double fx = 0, fy = 0, lx = 0, ly = 0;
    const int f = curve_extremum_between(o, w, a, fx, fy);
    const int l = curve_extremum_between(o, w, b - 1, lx, ly);
    if (f == 0 && l == 0) {
      double one = 1.0;
      int st = place(lx, ly, b - 1, one);
      if (st != 0 && st != kNoResult) return st;
      // The threshold is passed by reference and place may change it, so it is set again.
      one = 1.0;
      st = place(fx, fy, a, one);
      if (st != 0 && st != kNoResult) return st;
    }
  }
  // Moving one point shifts the tangents around it and can uncover further extrema, so the run is
  // gone through again until no slanted turn is left, ten times at most.
  for (int round = 0; round < 10; ++round) {
    // place may raise b through the reference it holds, so the loop end is read anew at each step.
    for (int i = a; i < b; ++i) {
      double ex = 0, ey = 0;
      if (curve_extremum_between(o, w, i, ex, ey) != 0) continue;
      // A placement touches at most points i, i + 1 and the contour's two ends; when it
      // leaves them as they were, the run's tangents stay what they are.
      const int count = o.point_count;
      const double before[8] = {o.x[z(i)], o.y[z(i)], o.x[z(i + 1)], o.y[z(i + 1)],
                                o.x[z(first)], o.y[z(first)], o.x[z(last)], o.y[z(last)]};
      const int st = place(ex, ey, i, percentage);
      if (st == 0) {
        const double after[8] = {o.x[z(i)], o.y[z(i)], o.x[z(i + 1)], o.y[z(i + 1)],
                                 o.x[z(first)], o.y[z(first)], o.x[z(last)], o.y[z(last)]};
        if (o.point_count != count || !std::equal(before, before + 8, after))
          if (int g = refit()) return g;
      } else if (st != kNoResult) {
        return st;
      }
    }
    if (!slanted_turn(o, w, a, b)) return 0;
  }
  return 0;
}

}  // namespace

// Fills the unit tangents of points a to b. An open run is solved as a tridiagonal system: forward
// elimination leaves the factors in wk and the reduced right sides in tx and ty, then back
// substitution runs from the end. The tangents are balanced afterwards, and the chord tables are
// valid again on return.
void fit_curve_segment(const AnalysisOutline& o, int a, int b, int first, int last, OutlineWorkArrays& w) {
  auto& tx = w.arrays[kTangentX];
  auto& ty = w.arrays[kTangentY];
  auto& wk = w.arrays[kTangentWork];
  auto& ux = w.arrays[kChordX];
  auto& uy = w.arrays[kChordY];
  auto& len = w.arrays[kChordLength];
  if (b <= a) return;
  if (has(o, b, kCurve) && o.x[z(a)] == o.x[z(b)] && o.y[z(a)] == o.y[z(b)]) {
    // ux serves as a work array here; its chord directions are computed further down, after the
    // balancing.
    closed_spline_tangents(a, b, o.x, o.y, tx, ty, wk, ux);
  } else {
    chord_directions(o, a, b, first, last, ux, uy, len);
    int start = a;
    if (has(o, a, kTangent) && a > 0) {
      // A tangent start takes the direction of the chord leading into it. Factor 0 makes the value
      // fixed, so back substitution does not change it.
      tx[z(a)] = ux[z(a - 1)];
      ty[z(a)] = uy[z(a - 1)];
      wk[z(a)] = 0;
      start = a + 1;
    } else if (has(o, a, kCurve)) {
      // A curve point at the start keeps the tangent already in the table, so the table's content
      // on entry matters for such a run.
      wk[z(a)] = 0;
      start = a + 1;
    } else {
      // A free start has no curvature: 2 T[a] + T[a + 1] = 3 d, which divided by 2 gives the
      // factor 0.5 and the right side 1.5 d.
      wk[z(a)] = 0.5;
      tx[z(a)] = 1.5 * ux[z(a)];
      ty[z(a)] = 1.5 * uy[z(a)];
    }
    auto weight = [&](int i) { return len[z(i)] > 0.1 ? 1.0 / len[z(i)] : 1.0; };
    bool natural_end = false;
    for (int i = start; i <= b - 1; ++i) {
      if (i > a) {
        const double wi = weight(i), wp = weight(i - 1);
        // m is the reciprocal of the pivot left after the previous row has been eliminated.
        const double m = 1.0 / (2 * (wi + wp) - wk[z(i - 1)] * wp);
        wk[z(i)] = m * wi;
        const double rx = 3 * wi * ux[z(i)] + 3 * wp * ux[z(i - 1)];
        const double ry = 3 * wi * uy[z(i)] + 3 * wp * uy[z(i - 1)];
        tx[z(i)] = (rx - tx[z(i - 1)] * wp) * m;
        ty[z(i)] = (ry - ty[z(i - 1)] * wp) * m;
      }
      if (i == b - 1) {
        const bool next_start = b + 1 < o.point_count && has(o, b + 1, kStart);
        // The end condition needs the fully reduced row b - 1, so it is applied in the last step.
        // A known end tangent is subtracted from that row at once, because back substitution then
        // starts at b - 1.
        if (has(o, b, kTangent)) {
          tx[z(b)] = ux[z(b)];
          ty[z(b)] = uy[z(b)];
          tx[z(b - 1)] -= wk[z(b - 1)] * tx[z(b)];
          ty[z(b - 1)] -= wk[z(b - 1)] * ty[z(b)];
        } else if (has(o, b, kCurve) && b != last && !next_start) {
          tx[z(b - 1)] -= wk[z(b - 1)] * tx[z(b)];
          ty[z(b - 1)] -= wk[z(b - 1)] * ty[z(b)];
        } else {
          natural_end = true;
          // A free end adds the row T[b - 1] + 2 T[b] = 3 d; eliminating T[b - 1] leaves the pivot
          // 2 - wk[b - 1].
          const double d = 2 - wk[z(b - 1)];
          tx[z(b)] = (3 * ux[z(b - 1)] - tx[z(b - 1)]) / d;
          ty[z(b)] = (3 * uy[z(b - 1)] - ty[z(b - 1)]) / d;
        }
      }
    }
    if (start <= b - 1 || natural_end) {
      for (int i = natural_end ? b : b - 1; i >= start; --i) {
        // The table receives the unit vector, but the row before must be reduced with the unscaled
        // solution, so that is kept in vx and vy.
        const double vx = tx[z(i)], vy = ty[z(i)];
        const double l = std::sqrt(vx * vx + vy * vy);
        if (l > 0) {
          tx[z(i)] = vx / l;
          ty[z(i)] = vy / l;
        }
        if (i > a) {
          tx[z(i - 1)] -= wk[z(i - 1)] * vx;
          ty[z(i - 1)] -= wk[z(i - 1)] * vy;
        }
      }
    }
  }
  // wk is free once back substitution is done, and the balancing reads a corner's tangent from
  // these two slots, so this must come before the call.
  if (has(o, b, kCorner) && b - 2 >= 0) {
    wk[z(b - 2)] = tx[z(b)];
    wk[z(b - 1)] = ty[z(b)];
  }
  balance_curve_tangents(o, a, b, tx, ty, wk, ux, uy);
  // The balancing used ux and uy for its results, so the chord directions have to be computed
  // again.
  chord_directions(o, a, b, first, last, ux, uy, len);
  const bool closing = b == last || (b + 1 < o.point_count && has(o, b + 1, kStart));
  if (has(o, b, kCorner) && closing && o.x[z(a)] == o.x[z(b)] && o.y[z(a)] == o.y[z(b)]) {
    tx[z(b)] = tx[z(a)];
    ty[z(b)] = ty[z(a)];
  }
}

// Runs the rounds with snap_extremum_point, which inserts nothing, so the tables keep their size
// and point numbers stay valid.
int snap_curve_extrema(AnalysisOutline& o, OutlineWorkArrays& w, int& a, int& b, int& first, int& last,
                       double percentage) {
  return extremum_rounds(o, w, a, b, first, last, percentage, false, [&](double ex, double ey, int i, double& p) {
    return snap_extremum_point(o, ex, ey, i, a, b, first, last, p);
  });
}

// Runs the rounds with place_extremum_point. It may insert points, so b and last can be higher on
// return, and each refit makes sure of the table size first.
int place_curve_extrema(AnalysisOutline& o, OutlineWorkArrays& w, int& a, int& b, int& first, int& last,
                        double percentage) {
  return extremum_rounds(o, w, a, b, first, last, percentage, true, [&](double ex, double ey, int i, double& p) {
    return place_extremum_point(o, ex, ey, i, a, b, first, last, p);
  });
}

// Inserts the biarc junction into every chord it finds turning by 0.71 radians (about 41 degrees)
// or more between its end tangents: a turn of 1.57 is split, one of 0.6 stays. After an insertion
// the loop goes on with the second half. The tangents must be fitted before the call.
int split_turning_chords(AnalysisOutline& o, OutlineWorkArrays& w, int a, int& b, int first, int& last) {
  if (int st = fit_table(w, o)) return st;
  // Each junction halves the turn of its chord; the bound only stops degenerate runs.
  int budget = 16 * (b - a) + 64;
  for (int i = a; i < b; ++i) {
    double jx, jy, r1, c1x, c1y, c2x, c2y, r2;
    if (fit_segment_biarc(o, w, i, i + 1, jx, jy, r1, c1x, c1y, c2x, c2y, r2) != 0) continue;
    const auto& tx = w.arrays[kTangentX];
    const auto& ty = w.arrays[kTangentY];
    // The angle is worked out in single precision; doubles could decide a turn close to the limit
    // differently.
    const float t0x = static_cast<float>(tx[z(i)]), t0y = static_cast<float>(ty[z(i)]);
    const float t1x = static_cast<float>(tx[z(i + 1)]), t1y = static_cast<float>(ty[z(i + 1)]);
    const float dot = t0x * t1x + t0y * t1y;
    const float cross = t0x * t1y - t0y * t1x;
    const float angle = std::atan2(cross, dot);
    if (std::fabs(angle) >= 0.71f && budget-- > 0) {
      const std::int32_t info = kInfoCurve;
      // The insertion makes the tangents behind point i belong to the wrong points, so the table
      // is extended and the run fitted again before the next chord is read.
      if (int st = insert_contour_points(1, i, &jx, &jy, &info, o)) return st;
      ++b;
      ++last;
      if (int st = fit_table(w, o)) return st;
      // The refit is only needed when a point came in: the tangents of an unchanged run
      // are the same.
      fit_curve_segment(o, a, b, first, last, w);
    }
  }
  return 0;
}

// A chord whose ends round to the same x or y, with the tangent turning back between them, is a
// flat extremum. Its ends become tangent points instead of curve points, so x values 100.2 and
// 99.8 with tangents 0.1 and -0.1 are flattened.
void mark_flat_extrema(AnalysisOutline& o, const OutlineWorkArrays& w, int a, int b) {
  const auto& tx = w.arrays[kTangentX];
  const auto& ty = w.arrays[kTangentY];
  // An end of the run that is not a curve point is left out, so its own kind is kept.
  const int from = has(o, a, kCurve) ? a : a + 1;
  const int to = has(o, b, kCurve) ? b - 1 : b - 2;
  auto flatten = [&](int i) {
    for (int k : {i, i + 1}) point_info(o, k) = (point_info(o, k) & ~kCurve) | kTangent;
  };
  for (int i = from; i <= to; ++i) {
    if (round_half_away(o.x[z(i)]) == round_half_away(o.x[z(i + 1)])) {
      // The same rounded x without a turn is no extremum, and the y test is skipped for this chord
      // too.
      if (tx[z(i)] * tx[z(i + 1)] > 0) continue;
      flatten(i);
    } else if (round_half_away(o.y[z(i)]) == round_half_away(o.y[z(i + 1)]) && ty[z(i)] * ty[z(i + 1)] <= 0) {
      flatten(i);
    }
  }
}

namespace {

void round_points(AnalysisOutline& o) {
  for (int i = 0; i < o.point_count; ++i) {
    o.x[z(i)] = round_half_away(o.x[z(i)]);
    o.y[z(i)] = round_half_away(o.y[z(i)]);
  }
}

}  // namespace

// Prepares a character for the analysis: each run is fitted, split, fitted again, given points at
// its extrema and checked for flat pieces. The outline is then shifted to start at x = 0 and
// rounded.
int measure_curve_segments(AnalysisOutline& o, OutlineWorkArrays& w, const AnalysisParameters& a, double tolerance) {
  if (int st = fit_table(w, o)) return st;
  int status = 0;
  for (int c = 0; c < o.contour_count && status == 0; ++c) {
    for_each_curve_run(o, c, [&](int s, int& e) {
      // Earlier runs may have inserted points, so the contour's ends are looked up for each run. e
      // is a reference for the same reason: the walk has to go on behind the run's new end.
      int first = contour_first(o, c), last = contour_last(o, c);
      fit_curve_segment(o, s, e, first, last, w);
      split_turning_chords(o, w, s, e, first, last);
      fit_curve_segment(o, s, e, first, last, w);
      int rs = s;
      const int st = place_curve_extrema(o, w, rs, e, first, last, tolerance);
      // kNoResult means there was nothing to place; other nonzero values stop the walk and are
      // returned before any shift or rounding.
      if (st != 0 && st != kNoResult) {
        status = st;
        return false;
      }
      mark_flat_extrema(o, w, s, e);
      return true;
    });
  }
  if (status) return status;
  update_character_metrics(o, a);
  // metrics[4] is the left edge and metrics[5] moves with it: 35 and 600 become 0 and 565.
  const double xmin = o.metrics[4];
  if (xmin != 0) {
    for (int i = 0; i < o.point_count; ++i) o.x[z(i)] -= xmin;
    o.metrics[5] -= xmin;
    o.metrics[4] = 0;
  }
  // Rounding comes last, since subtracting a fractional left edge afterwards would leave
  // fractional x values.
  round_points(o);
  return 0;
}

// The counterpart for an outline already analysed: marked extrema are adjusted but no points come
// in, so point numbers and links stay valid. The outline is rounded but not shifted.
int fit_character_segments(AnalysisOutline& o, OutlineWorkArrays& w, const AnalysisParameters&, double tolerance) {
  if (int st = fit_table(w, o)) return st;
  int status = 0;
  for (int c = 0; c < o.contour_count && status == 0; ++c) {
    for_each_curve_run(o, c, [&](int s, int& e) {
      int first = contour_first(o, c), last = contour_last(o, c);
      fit_curve_segment(o, s, e, first, last, w);
      int rs = s;
      const int st = snap_curve_extrema(o, w, rs, e, first, last, tolerance);
      if (st != 0 && st != kNoResult) {
        status = st;
        return false;
      }
      return true;
    });
  }
  if (status) return status;
  round_points(o);
  return 0;
}
