// The Bezier fit of QK contours: every curve run cut into sub-runs that turn one way
// within one quadrant, each sub-run densified along its biarcs and covered by conic
// sections, written in the intermediate Bezier form.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "char_geometry.h"
#include "outline_toolbox.h"
#include "qk_bezier_internal.h"
#include "qk_to_bezier.h"
#include "section_geometry.h"

using namespace qk_bezier;

namespace {
constexpr float kNoFit = 1000.0f;

int sign_of(double v, double eps) { return v > eps ? 1 : v < -eps ? -1 : 0; }

void snap(float& tx, float& ty) {
  if (std::fabs(tx) > 0.999f) {
    tx = tx > 0 ? 1.0f : -1.0f;
    ty = 0;
  } else if (std::fabs(ty) > 0.999f) {
    ty = ty > 0 ? 1.0f : -1.0f;
    tx = 0;
  }
}

void emit(const int& capacity, const float& scale, short kind, float px, float py, int& count,
          short* kinds, float* x, float* y, int& status) {
  append_scaled_point_(capacity, scale, kind, px, py, count, kinds, x, y, status);
}

// Meeting point of the tangent lines at S and E, with S + u TS = P = E + v TE; false when
// the tangents are parallel or the point does not lie ahead of S and behind E.
bool shoulder(const DenseRun& r, int s, int e, double& px, double& py) {
  const double tsx = r.tx[s], tsy = r.ty[s], tex = r.tx[e], tey = r.ty[e];
  const double det = tsx * tey - tsy * tex;
  if (!(std::fabs(det) >= 0.001)) return false;
  const double dx = static_cast<double>(r.x[e]) - r.x[s], dy = static_cast<double>(r.y[e]) - r.y[s];
  const double u = (dx * tey - dy * tex) / det;
  const double v = (tsx * dy - tsy * dx) / det;
  if (!(u > 0 && v > 0)) return false;  // v measured backwards from E
  px = r.x[s] + u * tsx;
  py = r.y[s] + u * tsy;
  return std::isfinite(px) && std::isfinite(py);
}
}  // namespace

namespace {
// What the cubic may stray beyond the tolerance of its conic.
constexpr double kCubicSlack = 5.0;

// Whether Q lies within the limit of the segment k -> k + 1 of the polyline (its distance,
// std::hypot, at most the limit). The square of the distance settles it unless it lies
// within a billionth of the limit's square, far beyond the rounding of either measure.
inline bool segment_within(double qx, double qy, const float* x, const float* y, int k,
                           double limit) {
  const double ax = x[k], ay = y[k], dx = x[k + 1] - ax, dy = y[k + 1] - ay;
  const double l2 = dx * dx + dy * dy;
  double t = l2 > 0 ? ((qx - ax) * dx + (qy - ay) * dy) / l2 : 0;
  t = t < 0 ? 0 : t > 1 ? 1 : t;
  const double ex = qx - ax - t * dx, ey = qy - ay - t * dy;
  if (limit > 0) {
    const double d2 = ex * ex + ey * ey, l = limit * limit;
    if (d2 <= l * (1 - 1e-9)) return true;
    if (d2 > l * (1 + 1e-9)) return false;
  }
  return std::hypot(ex, ey) <= limit;
}

// Whether Q lies within the limit of some segment of the polyline a .. b, trying the
// segment that held the last point first.
bool near_polyline(double qx, double qy, const float* x, const float* y, int a, int b,
                   double limit, int& hint) {
  if (hint >= a && hint < b && segment_within(qx, qy, x, y, hint, limit)) return true;
  for (int k = a; k < b; ++k)
    if (k != hint && segment_within(qx, qy, x, y, k, limit)) {
      hint = k;
      return true;
    }
  return false;
}

// Whether the cubic of a section (shoulder P, ratio r) and the densified points from s to
// e lie farther apart than the limit somewhere, both ways (each point against the other
// line; a point is done at the first segment within the limit).
bool cubic_strays(const DenseRun& run, int s, int e, double px, double py, double r,
                  double limit) {
  const double x0 = run.x[s], y0 = run.y[s], x3 = run.x[e], y3 = run.y[e];
  const double f = 4.0 / 3.0 * r;
  const double x1 = x0 + f * (px - x0), y1 = y0 + f * (py - y0);
  const double x2 = x3 + f * (px - x3), y2 = y3 + f * (py - y3);
  constexpr int kSteps = 16;
  float cx[kSteps + 1], cy[kSteps + 1];
  int hint = s;
  for (int i = 0; i <= kSteps; ++i) {
    const double t = static_cast<double>(i) / kSteps, u = 1 - t;
    const double bx = u * u * u * x0 + 3 * u * u * t * x1 + 3 * u * t * t * x2 + t * t * t * x3;
    const double by = u * u * u * y0 + 3 * u * u * t * y1 + 3 * u * t * t * y2 + t * t * t * y3;
    cx[i] = static_cast<float>(bx);
    cy[i] = static_cast<float>(by);
    if (e > s && !near_polyline(bx, by, run.x, run.y, s, e, limit, hint)) return true;
  }
  hint = 0;
  for (int k = s + 1; k < e; ++k)
    if (!near_polyline(run.x[k], run.y[k], cx, cy, 0, kSteps, limit, hint)) return true;
  return false;
}

}  // namespace

void section_shape_(const int& i, const short* kinds, const float* /*x*/, const float* /*y*/,
                    const float* tx, const float* ty, const float* g, int& turn, int& sx,
                    int& sy) {
  const Vec t0 = departure(i, tx, ty);
  const Vec t1 = arrival(i + 1, kinds, tx, ty, g);
  const double cross = static_cast<double>(t0.x) * t1.y - static_cast<double>(t0.y) * t1.x;
  const double dot = static_cast<double>(t0.x) * t1.x + static_cast<double>(t0.y) * t1.y;
  turn = dot > 0 && std::fabs(cross) < 1e-3 ? 0 : sign_of(cross, 0);
  sx = sign_of(static_cast<double>(t0.x) + t1.x, 2e-3);
  sy = sign_of(static_cast<double>(t0.y) + t1.y, 2e-3);
}

void densify_curve_run_(const int& p, const int& q, const int& first, const int& last,
                        const short* kinds, const float* x, const float* y, float* tx, float* ty,
                        float* g, float* cx, float* cy, float* cl, const float& t0x,
                        const float& t0y, const float& t1x, const float& t1y, DenseRun& run,
                        int& status) {
  status = 0;
  run.count = 0;
  if (q - p + 1 > kSubRunPoints) {
    status = 17;
    return;
  }
  const Work w{tx, ty, g, cx, cy, cl};
  auto put = [&](double px, double py, double vx, double vy) {
    const int k = run.count++;
    run.x[k] = static_cast<float>(px);
    run.y[k] = static_cast<float>(py);
    run.tx[k] = static_cast<float>(vx);
    run.ty[k] = static_cast<float>(vy);
    run.w[k] = 0;
  };
  for (int j = p; j < q; ++j) {
    const int at = run.count;
    Vec t = departure(j, tx, ty);
    if (j == p) t = {t0x, t0y};
    put(x[j - 1], y[j - 1], t.x, t.y);
    DisplaySection section;
    curve_section(j, first, last, kinds, x, y, w, section);
    for (int s = 1; s <= 4; ++s) {
      double px, py, vx, vy;
      curve_point(section, s / 5.0, px, py, vx, vy);
      put(px, py, vx, vy);
    }
    // weights: a fifth of the segment's length along its samples
    double length = 0;
    for (int k = at; k < at + 4; ++k) length += std::hypot(run.x[k + 1] - run.x[k], run.y[k + 1] - run.y[k]);
    length += std::hypot(x[j] - run.x[at + 4], y[j] - run.y[at + 4]);
    for (int k = at; k < at + 5; ++k) run.w[k] = static_cast<float>(length / 5);
  }
  put(x[q - 1], y[q - 1], t1x, t1y);
}

void fit_section_two_points_(const DenseRun& run, const int& s, const int& e, float& px,
                             float& py, float& ratio, float& error, int& fit) {
  fit = 0;
  error = kNoFit;
  ratio = 0;
  const double dx = static_cast<double>(run.x[e]) - run.x[s], dy = static_cast<double>(run.y[e]) - run.y[s];
  const double len = std::hypot(dx, dy);
  if (!(len > 1e-6)) return;
  const double nx = -dy / len, ny = dx / len;
  const double p1 = run.tx[s] * nx + run.ty[s] * ny;
  const double p2 = run.tx[e] * nx + run.ty[e] * ny;
  if (!(p1 * p2 < 0) || std::fabs(p1) + std::fabs(p2) < 0.001) return;
  const double cross = static_cast<double>(run.tx[s]) * run.ty[e] - static_cast<double>(run.ty[s]) * run.tx[e];
  if (std::fabs(cross) < 0.001) return;
  double qx, qy;
  if (!shoulder(run, s, e, qx, qy)) return;
  const double c = 1 + static_cast<double>(run.tx[s]) * run.tx[e] + static_cast<double>(run.ty[s]) * run.ty[e];
  const double r = c > 1.99 ? 0.06266 * c + 0.37468 : (std::sqrt(2 * c) - c) / (2 - c);
  if (!std::isfinite(r)) return;
  px = static_cast<float>(qx);
  py = static_cast<float>(qy);
  ratio = static_cast<float>(r);
  error = 0;
  fit = 1;
}

void fit_section_points_(const DenseRun& run, const int& s, const int& e, float& px, float& py,
                         float& ratio, float& error, int& fit) {
  fit = 0;
  error = kNoFit;
  ratio = 0;
  double sx, sy;
  if (!shoulder(run, s, e, sx, sy)) return;
  const double Sx = run.x[s], Sy = run.y[s], Ex = run.x[e], Ey = run.y[e];
  const double qx = Sx + Ex - sx, qy = Sy + Ey - sy;
  const double ux = sx - Sx, uy = sy - Sy;  // P - S
  const double vx = sx - Ex, vy = sy - Ey;  // P - E
  const double det = ux * vy - uy * vx;
  if (!(std::fabs(det) > 1e-9)) return;
  auto coords = [&](int k, double& a, double& b) {
    const double wx = run.x[k] - qx, wy = run.y[k] - qy;
    a = (wx * vy - wy * vx) / det;
    b = (ux * wy - uy * wx) / det;
  };
  double sm = 0, sn = 0;
  for (int k = s + 1; k < e; ++k) {
    double a, b;
    coords(k, a, b);
    sm += 1 - a * a - b * b;
    sn += a + b - a * b - 1;
  }
  if (sn == 0) return;
  const double kk = sm / (2 * sn);
  if (!(kk > -0.5) || !std::isfinite(kk)) return;
  const double r = std::fabs(1 - kk) < 0.01 ? 0.5 + 0.0625 * (1 - kk)
                                           : (std::sqrt(2 * (kk + 1)) - (kk + 1)) / (1 - kk);
  if (!std::isfinite(r)) return;
  double worst = 0;
  if (e - s > 2) {
    for (int k = s + 1; k < e; ++k) {
      double a, b;
      coords(k, a, b);
      // the conic point on the ray from Q through the point: parameter t of (t a, t b)
      const double A = 2 * kk * a * b - a * a - b * b, B = -2 * kk * (a + b), C = 1 + 2 * kk;
      double t;
      if (std::fabs(A) < 1e-12) {
        if (std::fabs(B) < 1e-12) return;
        t = -C / B;
      } else {
        const double disc = B * B - 4 * A * C;
        if (disc < 0) return;
        const double sq = std::sqrt(disc);
        const double t1 = (-B + sq) / (2 * A), t2 = (-B - sq) / (2 * A);
        t = std::fabs(t1 - 1) < std::fabs(t2 - 1) ? t1 : t2;
      }
      const double d = std::fabs(t - 1) * std::hypot(run.x[k] - qx, run.y[k] - qy);
      if (!std::isfinite(d)) return;
      if (d > worst) worst = d;
    }
  }
  px = static_cast<float>(sx);
  py = static_cast<float>(sy);
  ratio = static_cast<float>(r);
  error = static_cast<float>(worst);
  fit = 1;
}

void fit_bezier_sections_(const DenseRun& run, const float& scale, const float& tolerance,
                          short* out_kinds, float* out_x, float* out_y, const int& out_capacity,
                          int& out_count, int& status) {
  status = 0;
  const int last = run.count - 1;
  int s = 0;
  while (s < last) {
    int e = last;
    int k = 2;
    while (true) {
      float px = 0, py = 0, ratio = 0, error = kNoFit;
      int fit = 0;
      if (e == s + 1)
        fit_section_two_points_(run, s, e, px, py, ratio, error, fit);
      else
        fit_section_points_(run, s, e, px, py, ratio, error, fit);
      // the cubic of the ratio strays from the points (two neighbouring entries have no
      // points between them to hold it to: their chord is no measure of the curve)
      if (fit && error <= tolerance && e > s + 1 &&
          cubic_strays(run, s, e, px, py, ratio, tolerance + kCubicSlack))
        fit = 0;
      if (fit && error <= tolerance) {
        emit(out_capacity, scale, kCorner, px, py, out_count, out_kinds, out_x, out_y, status);
        if (status != 0) return;
        emit(out_capacity, 1.0f, kCurve, ratio, 0, out_count, out_kinds, out_x, out_y, status);
        if (status != 0) return;
        emit(out_capacity, scale, kTangent, run.x[e], run.y[e], out_count, out_kinds, out_x,
             out_y, status);
        if (status != 0) return;
        break;
      }
      if (e == s + 1) {  // not even two points: a straight edge
        emit(out_capacity, scale, kTangent, run.x[e], run.y[e], out_count, out_kinds, out_x,
             out_y, status);
        if (status != 0) return;
        break;
      }
      int next = s + static_cast<int>(std::lround(static_cast<double>(last - s) / k));
      ++k;
      if (next >= e) next = e - 1;
      if (next <= s) next = s + 1;
      e = next;
    }
    s = e;
  }
}

void fit_contour_runs_(const int& first, const int& last, const float& scale, short* kinds,
                       float* x, float* y, float* tx, float* ty, float* g, float* cx,
                       float* cy, float* cl, short* out_kinds, float* out_x,
                       float* out_y, const int& out_capacity, int& out_count,
                       const float& tolerance, int& status) {
  status = 0;
  emit(out_capacity, scale, kStart, x[first - 1], y[first - 1], out_count, out_kinds, out_x,
       out_y, status);
  if (status != 0) return;
  bool all_curved = true;
  for (int j = first; j < last && all_curved; ++j)
    all_curved = segment_curved(j, first, last, kinds);
  const bool closed_run = all_curved && x[first - 1] == x[last - 1] && y[first - 1] == y[last - 1];
  int j = first;
  while (j < last) {
    if (!segment_curved(j, first, last, kinds)) {
      emit(out_capacity, scale, kTangent, x[j], y[j], out_count, out_kinds, out_x, out_y, status);
      if (status != 0) return;
      ++j;
      continue;
    }
    const int a = j;
    int b = j + 1;
    while (b < last && kinds[b - 1] == kCurve) ++b;  // up to the first point that is no curve point
    // sub-runs: cut where the turn or the quadrant of travel changes sign (a segment
    // without turning goes with either side)
    int p = a;
    while (p < b) {
      int turn0, sx0, sy0;
      section_shape_(p, kinds, x, y, tx, ty, g, turn0, sx0, sy0);
      int q = p + 1;
      while (q < b) {
        int turn, sx, sy;
        section_shape_(q, kinds, x, y, tx, ty, g, turn, sx, sy);
        if (turn * turn0 < 0 || sx * sx0 < 0 || sy * sy0 < 0) break;
        if (turn0 == 0) turn0 = turn;
        if (sx0 == 0) sx0 = sx;
        if (sy0 == 0) sy0 = sy;
        ++q;
      }
      Vec t0 = departure(p, tx, ty);
      Vec t1 = arrival(q, kinds, tx, ty, g);
      if (p != a || closed_run) snap(t0.x, t0.y);
      if (q != b || closed_run) snap(t1.x, t1.y);
      const bool straight =
          turn0 == 0 || (q == p + 1 && t0.x == t1.x && t0.y == t1.y);
      if (straight) {
        for (int k = p + 1; k <= q; ++k) {
          emit(out_capacity, scale, kTangent, x[k - 1], y[k - 1], out_count, out_kinds, out_x,
               out_y, status);
          if (status != 0) return;
        }
      } else {
        DenseRun run;
        densify_curve_run_(p, q, first, last, kinds, x, y, tx, ty, g, cx, cy, cl, t0.x, t0.y, t1.x,
                           t1.y, run, status);
        if (status != 0) return;
        fit_bezier_sections_(run, scale, tolerance, out_kinds, out_x, out_y, out_capacity,
                             out_count, status);
        if (status != 0) return;
      }
      p = q;
    }
    j = b;
  }
}

namespace {
// Turns the contour written at entries begin .. end - 1 (intermediate form) round: the
// on-curve points in the opposite order, each section with its shoulder and ratio.
void reverse_sections(short* kinds, float* x, float* y, int begin, int end) {
  struct Step {
    bool curve;
    float px, py, r, ex, ey;
  };
  std::vector<Step> steps;
  const float sx = x[begin], sy = y[begin];
  for (int i = begin + 1; i < end;) {
    if (kinds[i] == kCorner && i + 2 < end && kinds[i + 1] == kCurve) {
      steps.push_back({true, x[i], y[i], x[i + 1], x[i + 2], y[i + 2]});
      i += 3;
    } else {
      steps.push_back({false, 0, 0, 0, x[i], y[i]});
      i += 1;
    }
  }
  int o = begin;
  const size_t m = steps.size();
  auto put = [&](short k, float px, float py) {
    kinds[o] = k;
    x[o] = px;
    y[o] = py;
    ++o;
  };
  put(kStart, m ? steps[m - 1].ex : sx, m ? steps[m - 1].ey : sy);
  for (size_t k = m; k-- > 0;) {
    const float tx = k > 0 ? steps[k - 1].ex : sx, ty = k > 0 ? steps[k - 1].ey : sy;
    if (steps[k].curve) {
      put(kCorner, steps[k].px, steps[k].py);
      put(kCurve, steps[k].r, 0);
    }
    put(kTangent, tx, ty);
  }
}
}  // namespace

void qk_contours_to_be_(float* header, std::int16_t* area, const float& scale, short* kinds,
                        float* x, float* y, short* out_kinds, float* out_x, float* out_y,
                        const int& out_capacity, int& out_count, float* w1, float* w2,
                        float* w3, float* w4, float* w5, float* w6, const float& tolerance,
                        const int& mode, int& status) {
  status = 0;
  out_count = 0;
  const float h7 = header[7];
  const int n = h7 >= 0 && h7 < 1e9f ? static_cast<int>(h7) : -1;
  if (n < 0) {
    status = 19;
    return;
  }
  if (n <= 1) {
    header[7] = 0;
    return;
  }
  const int length = char_geometry::get_pair(area);
  if (length < 2 || (length - 2) % 6 != 0) {
    status = 1;
    return;
  }
  const int contours = (length - 2) / 6;
  Work w{w1, w2, w3, w4, w5, w6};
  int covered = 0;
  for (int c = 1; c <= contours; ++c) {
    int sense = 0, level = 0, first = 0, last = 0, st = 0;
    qk4poi_(area, c, sense, level, first, last, st);
    if (st != 0) {
      status = 1;
      return;
    }
    if (first != covered + 1 || last > n || last < first) {
      status = 19;
      return;
    }
    covered = last;
    if (kinds[first - 1] != kStart) {
      status = 19;
      return;
    }
    for (int i = first + 1; i <= last; ++i)
      if (kinds[i - 1] < kCorner || kinds[i - 1] > kTangent) {
        status = 19;
        return;
      }
    bool reverse = false;
    if (mode <= 0) {
      const int parity = level % 2 == 0 ? 1 : -1;
      if (sense * parity != -1) {
        reverse = true;
        sense = -sense;
        area[6 * c - 2] = static_cast<std::int16_t>(sense);
      }
    }
    if (sense == 0 && mode < 2) continue;
    if (last - first < 2) continue;
    settle_start(first, last, kinds, x, y);
    contour_tangents(first, last, kinds, x, y, w);
    const int begin = out_count;
    fit_contour_runs_(first, last, scale, kinds, x, y, w.tx, w.ty, w.g, w.cx, w.cy, w.cl,
                      out_kinds, out_x, out_y, out_capacity, out_count, tolerance, status);
    if (status != 0) return;
    // The curve is fitted in the contour's own direction (the tangents of a run need not
    // be the same read backwards) and the sections are turned round afterwards.
    if (reverse) reverse_sections(out_kinds, out_x, out_y, begin, out_count);
  }
  if (covered != n) {
    status = 19;
    return;
  }
  header[7] = static_cast<float>(out_count);
}
