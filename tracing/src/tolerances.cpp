// Element parameters of a contour: fixed for the character (tolerance mode 2),
// interpolated from the parameter block's ranges by a size-and-roundness measure
// (mode 1), or estimated from the contour's own turning (mode 0).
#include <cmath>
#include <vector>

#include "contour_walk.h"
#include "tracer_state.h"

using namespace tracer;
namespace ts = tracer_state;

namespace {
// Derives the tolerance, corner size, shortest line and corner angle in ts::el for one contour.
// updtpara picks the way by tolerance mode: it either interpolates the ranges itself or calls
// flueva, which has vefluc walk the contour in ts::el with growing step sizes and reads the values
// from the mean turns. The vertices must therefore be in place before mode 0 is used.
constexpr double kPi = 3.141592654;

// Chord of a circle of radius r whose arc rises t above it, lengthened by up to 1.4 (reached at r
// = 40) and never below t. For t = 4 and r = 100 the root gives 56 and the result is 78.4.
double chord_line(double t, double r) {
  double m = t / 2 < r ? 2 * std::sqrt(2 * t * r - t * t) : 0;
  m *= std::fmin(1 + 0.01 * r, 1.4);
  if (m < t) m = t;
  return m;
}
}  // namespace

// Walks the contour in chords of size s and averages the absolute turn between successive ones.
// The first chord has no predecessor and a last one of almost no length is left out, so count can
// stay 0; the mean is then 0 as well.
short vefluc(double s, double& mean_turn, int& count) {
  auto& el = ts::el;
  mean_turn = 0;
  count = 0;
  if (!el.vertices || el.last < 1) return 0;
  const ContourPos limit{el.last, 0};
  ContourPos at{0, 0};
  double x = el.vertices[0].x, y = el.vertices[0].y;
  double previous = 0, sum = 0;
  bool have_previous = false;
  for (int guard = 0; guard < 1000000; ++guard) {
    ContourPos out;
    double ox, oy, ratio;
    walk_to_circle(0, limit, at, x, y, s, -1, out, ox, oy, ratio);
    double direction;
    Wtabd(ox - x, oy - y, direction);
    if (!have_previous) {
      have_previous = true;
    } else if (ratio > 1e-7) {
      sum += std::fabs(angle_difference(direction, previous));
      ++count;
    }
    previous = direction;
    at = out;
    x = ox;
    y = oy;
    if (ratio < 1) break;
  }
  if (count > 0) mean_turn = sum / count;
  return 0;
}

short flueva(double x, double& deviation, double& scale, double& radius) {
  struct Entry {
    double s = 0, v = 0;
    bool done = false;
  };
  std::vector<Entry> t;
  // The sizes grow by 1.5 and stay below x / 20, except that 6 is always there: x = 400 gives 6, 9
  // and 13.5.
  double s = 6.0;
  t.push_back({s});
  while (s < x / 20) {
    s *= 1.5;
    if (s < x / 20) t.push_back({s});
  }
  const int n = static_cast<int>(t.size());
  bool undefined = false;
  // Each size costs a full walk, so it is measured on first use and kept.
  auto v = [&](int k) {
    if (!t[k].done) {
      int count = 0;
      vefluc(t[k].s, t[k].v, count);
      if (count == 0) undefined = true;
      t[k].done = true;
    }
    return t[k].v;
  };
  double b;
  int computed_hi = 0;
  if (n < 4) {
    b = t[0].s;
    v(0);
  } else {
    const int mid = n == 4 ? 3 : (n + 1) / 2;
    const int m1 = mid - 1;
    int minimum = -1;
    // From the middle sizes the search follows the falling side to a local minimum of the mean
    // turn.
    if (v(mid) <= v(m1)) {
      int j = mid + 1;
      for (; j < n; ++j)
        if (j == n - 1 || v(j) >= v(j - 1)) break;
      minimum = j - 1;
    } else {
      int j = m1 - 1;
      for (; j >= 0; --j)
        if (v(j) >= v(j + 1)) break;
      if (j >= 0) minimum = j + 1;
      else minimum = v(0) >= v(1) ? 1 : -1;
    }
    // Without a minimum, the size is taken where the slope of the curve first rises again. Failing
    // that, a nearly even slope selects t[m1] and a clearly flattening one the smallest size.
    if (minimum < 0) {
      double before = 1000.0;
      b = -1;
      for (int k = 1; k <= mid; ++k) {
        const double slope = (v(k) - v(k - 1)) / (t[k].s - t[k - 1].s);
        if (k >= 2 && slope - before >= 0.0001) {
          b = (t[k - 2].s + t[k - 1].s) / 2;
          break;
        }
        before = slope;
      }
      if (b < 0) {
        const double first = (v(1) - v(0)) / (t[1].s - t[0].s);
        const double last = (v(mid) - v(m1)) / (t[mid].s - t[m1].s);
        b = first - last <= 0.0005 ? t[m1].s : t[0].s;
      }
    } else {
      const int j = minimum;
      b = t[j].s;
      // A parabola through five sizes refines the minimum, but its vertex counts only if it lies
      // among them.
      if (j - 2 >= 0 && j + 2 < n && v(j - 2) > v(j - 1) && v(j + 2) > v(j + 1)) {
        double xs[5], ys[5], mean, var, a[3];
        short sc, tu;
        for (int k = 0; k < 5; ++k) {
          xs[k] = t[j - 2 + k].s;
          ys[k] = v(j - 2 + k);
        }
        if (Poly2n(xs, ys, mean, 5, var, a, sc, tu) == 0 && a[2] != 0) {
          // The fit is in s - mean: its vertex lies at mean - a1 / (2 a2).
          const double star = mean - a[1] / (2 * a[2]);
          if (star >= t[j - 2].s && star <= t[j + 2].s) b = star;
        }
      }
    }
  }
  b *= 1.25;
  for (int k = 0; k < n; ++k)
    if (t[k].done) computed_hi = k;
  // Radius.
  int i = 0;
  while (i < n - 1 && t[i].s < b) ++i;
  // Radius of the circle on which chords of length s turn by v: s = 10 and a turn of 60 degrees
  // give 10.
  auto q = [&](int k) { return t[k].s / (2 * std::cos((kPi - v(k)) / 2)); };
  double d = i == 0 ? q(0) / t[0].s : (q(i) - q(i - 1)) / (t[i].s - t[i - 1].s);
  double c = q(i);
  for (int k = i + 1; k < n; ++k) {
    const double slope = (q(k) - q(k - 1)) / (t[k].s - t[k - 1].s);
    if (!(slope < d)) break;
    d = slope;
    c = q(k);
  }
  // The radius search may have measured further sizes, so the highest one is looked up again.
  for (int k = 0; k < n; ++k)
    if (t[k].done) computed_hi = k;
  // Deviation.
  const int h = i / 2;
  auto dev = [&](int k) { return (2 * std::sin(v(k)) - t[k].s / c) * t[k].s; };
  double a = dev(h);
  if (h - 1 >= 0 && dev(h - 1) > a) {
    // For odd i the middle i / 2 falls between two sizes, hence the mean: i = 5 gives h = 2 and
    // may average sizes 2 and 3.
    a = dev(h - 1);
  } else if (h + 1 <= computed_hi && dev(h + 1) > a && i % 2 == 1) {
    a = (a + dev(h + 1)) / 2;
  }
  deviation = a;
  scale = b;
  radius = c;
  ts::el.polygon_only = undefined || !std::isfinite(a) || !std::isfinite(b) || !std::isfinite(c);
  return 0;
}

short updtpara(const TraceParams* params, int, double length, double height, double width) {
  auto& el = ts::el;
  el.polygon_only = false;
  if (!params) return 0;
  if (params->tolerance_mode == 1) {
    const double w = width, h = height, l = length > 0 ? length : 1;
    // For a circle of diameter 100 this gives 100, for a square of side 100 with length 400 about
    // 78.5.
    const double r = (0.75 * (w + h) - std::sqrt(w * h) / 2) * kPi * std::sqrt(w * h) / l;
    const double t = r / 1000;
    const double* g = params->ranges;
    const double T = g[0] + (g[1] - g[0]) * t, C = g[2] + (g[3] - g[2]) * t;
    const double pct = g[4] + (g[5] - g[4]) * t, A = g[6] + (g[7] - g[6]) * t;
    const double m = chord_line(T, r);
    // pct 1 gives 0, 50 gives m and 99 the diagonal of the box, linear in between.
    const double M = pct < 50 ? (pct - 1) / 49 * m : m + (std::sqrt(w * w + h * h) - m) * (pct - 50) / 49;
    el.tolerance = 4 * T;
    el.corner_size = 4 * C;
    el.min_line = 4 * M;
    el.corner_angle = A * 0.017453293 - 1e-5;
  } else if (params->tolerance_mode == 0) {
    double a, b, c;
    flueva(4 * length, a, b, c);
    // The other element parameters keep their former values here.
    if (el.polygon_only) return 0;
    double T = 2 * a;
    double C = b < 7.2 ? 7.2 : b;
    // For C = 20 the lower bound is 4.822 and the upper one 10, so a = 1 gives 4.822 and a = 8
    // gives 10.
    if (C * 0.0646 + 3.53 > T) T = C * 0.0646 + 3.53;
    else T = std::fmin(T, C / 2);
    if (T < 4.0) T = 4.0;
    const double m = chord_line(T, 2 * c);
    el.tolerance = T;
    el.corner_size = C;
    el.min_line = m;
    // 45 degrees by the formula of mode 1.
    el.corner_angle = 0.785388185;
  }
  return 0;
}
