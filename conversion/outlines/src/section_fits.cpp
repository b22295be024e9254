// Tangents, turning signs and samples of QK curve runs along the biarcs of the QK tangent
// model, and the fits of one cubic section to a run of samples.
#include "section_fits.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "char_geometry.h"
#include "contour_to_bezier.h"

namespace {

float cross(float ax, float ay, float bx, float by) { return ax * by - ay * bx; }

// The runs are sampled along the curve that the display draws: its side test sees a bend
// where the end tangents stand up to about 89 degrees off the chord (the engine's test
// takes a segment turned by more than 84 degrees as straight, which cuts the tip of a
// hook that turns sharply at a curve point).
constexpr float kCurveCosine = kDisplaySideTestCosine;


// The tangent arriving at point i + 1 along the QK curve.
void arrival(int i, int u, const short* kinds, const float* tx, const float* ty, const float* w,
             const float* cx, const float* cy, float& t1x, float& t1y) {
  if (kinds[i + 1] == 14) {
    t1x = tx[i + 1];
    t1y = ty[i + 1];
  } else if (u >= 2) {
    t1x = w[u - 2];
    t1y = w[u - 1];
  } else {
    t1x = cx[i];
    t1y = cy[i];
  }
}

// Point of the cubic at t and its derivative.
void cubic_at(const float* p, double t, double& x, double& y) {
  const double s = 1 - t;
  const double b0 = s * s * s, b1 = 3 * s * s * t, b2 = 3 * s * t * t, b3 = t * t * t;
  x = b0 * p[0] + b1 * p[2] + b2 * p[4] + b3 * p[6];
  y = b0 * p[1] + b1 * p[3] + b2 * p[5] + b3 * p[7];
}

// The square of the distance of (px, py) from the segment a b.
double segment_distance2(double px, double py, double ax, double ay, double bx, double by) {
  const double dx = bx - ax, dy = by - ay, l2 = dx * dx + dy * dy;
  double t = l2 > 0 ? ((px - ax) * dx + (py - ay) * dy) / l2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  const double qx = ax + t * dx - px, qy = ay + t * dy - py;
  return qx * qx + qy * qy;
}

double segment_distance(double px, double py, double ax, double ay, double bx, double by) {
  return std::sqrt(segment_distance2(px, py, ax, ay, bx, by));
}

// Chord-length parameters of the samples.
std::vector<double> chord_parameters(int n, const float* x, const float* y) {
  std::vector<double> t(static_cast<std::size_t>(n), 0.0);
  double total = 0;
  for (int i = 1; i < n; ++i) {
    total += std::hypot(double(x[i]) - x[i - 1], double(y[i]) - y[i - 1]);
    t[std::size_t(i)] = total;
  }
  if (total > 0)
    for (double& v : t) v /= total;
  return t;
}

// The crossing of the end tangent lines (no test of where it lies); false when parallel.
bool tangent_crossing(float x0, float y0, float x1, float y1, float t0x, float t0y, float t1x,
                      float t1y, float& ix, float& iy) {
  const float tc = cross(t0x, t0y, t1x, t1y);
  if (std::fabs(tc) < 0.001f) return false;
  const float sa = cross(x1 - x0, y1 - y0, t1x, t1y) / tc;
  ix = x0 + sa * t0x;
  iy = y0 + sa * t0y;
  return true;
}

// The cubic of factor h = 4/3 k with controls toward the crossing.
void controls_of(float x0, float y0, float ix, float iy, float x3, float y3, double h,
                 float* p) {
  p[0] = x0;
  p[1] = y0;
  p[2] = float(x0 + h * (ix - x0));
  p[3] = float(y0 + h * (iy - y0));
  p[4] = float(x3 + h * (ix - x3));
  p[5] = float(y3 + h * (iy - y3));
  p[6] = x3;
  p[7] = y3;
}

// Signed area between the cubic and its chord (Green's theorem, exact by three-point
// Gauss quadrature: the integrand is of degree 5).
double cubic_chord_area(const float* p) {
  static const double nodes[3] = {0.5 - 0.3872983346207417, 0.5, 0.5 + 0.3872983346207417};
  static const double weights[3] = {5.0 / 18, 8.0 / 18, 5.0 / 18};
  double a = 0;
  for (int k = 0; k < 3; ++k) {
    const double t = nodes[k], s = 1 - t;
    double x, y;
    cubic_at(p, t, x, y);
    x -= p[0];
    y -= p[1];
    const double dx = 3 * (s * s * (p[2] - p[0]) + 2 * s * t * (p[4] - p[2]) + t * t * (p[6] - p[4]));
    const double dy = 3 * (s * s * (p[3] - p[1]) + 2 * s * t * (p[5] - p[3]) + t * t * (p[7] - p[5]));
    a += weights[k] * (x * dy - y * dx);
  }
  return a / 2;
}

}  // namespace

void offset_curve_section_(const int& v, const int& u, const int& cf, const int& cl,
                           const short* kinds, const float* x, const float* y, float* tx,
                           float* ty, float* w, float* cx, float* cy, float* len) {
  curve_run_tangents_(v, u, cf, cl, kinds, x, y, tx, ty, w, cx, cy, len, kCurveCosine);
}

void offset_section_tangents_(const int& i, const int& u, const short* kinds, const float* tx,
                              const float* ty, const float* w, const float* cx,
                              const float* cy, const float* len, float& t0x, float& t0y,
                              float& t1x, float& t1y) {
  if (offset_point_(i, u, kinds, tx, ty, w, cx, cy, len) == 0) {
    t0x = t1x = cx[i];
    t0y = t1y = cy[i];
    return;
  }
  t0x = tx[i];
  t0y = ty[i];
  arrival(i, u, kinds, tx, ty, w, cx, cy, t1x, t1y);
}

int offset_point_(const int& i, const int& u, const short* kinds, const float* tx,
                  const float* ty, const float* w, const float* cx, const float* cy,
                  const float* len) {
  float t1x, t1y;
  arrival(i, u, kinds, tx, ty, w, cx, cy, t1x, t1y);
  return section_biarc(cx[i], cy[i], len[i], tx[i], ty[i], t1x, t1y, kCurveCosine).sense;
}

int offset_contour_section_(const int& s, const int& c, const int& u, const int& inner,
                            const short* kinds, const float* x, const float* y,
                            const float* tx, const float* ty, const float* w,
                            const float* cx, const float* cy, const float* len, float* sx,
                            float* sy, float* stx, float* sty, int* source, int& count,
                            const int& capacity) {
  count = 0;
  const long need = long(c - s) * (inner + 1) + 1;
  if (c <= s || inner < 0 || need > capacity) return 17;
  int n = 0;
  auto put = [&](float px, float py, float qx, float qy, int src) {
    sx[n] = px;
    sy[n] = py;
    stx[n] = qx;
    sty[n] = qy;
    source[n] = src;
    ++n;
  };
  float last_tx = cx[c - 1], last_ty = cy[c - 1];
  for (int j = s; j < c; ++j) {
    float t0x, t0y, t1x, t1y;
    offset_section_tangents_(j, u, kinds, tx, ty, w, cx, cy, len, t0x, t0y, t1x, t1y);
    put(x[j], y[j], t0x, t0y, j);
    last_tx = t1x;
    last_ty = t1y;
    const Biarc b = offset_point_(j, u, kinds, tx, ty, w, cx, cy, len) != 0
                        ? section_biarc(cx[j], cy[j], len[j], tx[j], ty[j], t1x, t1y, kCurveCosine)
                        : Biarc{};
    sample_section(b, x[j], y[j], tx[j], ty[j], x[j + 1], y[j + 1], t1x, t1y, cx[j], cy[j], inner + 1,
                   [&](float px, float py, float qx, float qy) { put(px, py, qx, qy, -1); });
  }
  put(x[c], y[c], last_tx, last_ty, c);
  count = n;
  return 0;
}

void offset_contour_model_(const int& s, const int& c, const int& u, const int& inner,
                           const short* kinds, const float* x, const float* y,
                           const float* tx, const float* ty, const float* w,
                           const float* cx, const float* cy, const float* len,
                           const float& spacing, CurveModel& model) {
  model.x.clear();
  model.y.clear();
  model.tx.clear();
  model.ty.clear();
  model.at.clear();
  if (c <= s || inner < 0) return;
  constexpr int kMostParts = 50;
  const int steps = inner + 1;
  auto put = [&](float px, float py, float qx, float qy) {
    model.x.push_back(px);
    model.y.push_back(py);
    model.tx.push_back(qx);
    model.ty.push_back(qy);
  };
  float last_tx = cx[c - 1], last_ty = cy[c - 1];
  for (int j = s; j < c; ++j) {
    float t0x, t0y, t1x, t1y;
    offset_section_tangents_(j, u, kinds, tx, ty, w, cx, cy, len, t0x, t0y, t1x, t1y);
    last_tx = t1x;
    last_ty = t1y;
    // Parts of a sample step (a length that is not a number gets one).
    const double step = double(len[j]) / steps;
    int parts = 1;
    if (spacing > 0 && step > spacing)
      parts = step < kMostParts * double(spacing) ? int(std::ceil(step / spacing)) : kMostParts;
    const int base = model.count();
    for (int o = 0; o < steps; ++o) model.at.push_back(base + o * parts);
    put(x[j], y[j], t0x, t0y);
    const Biarc b = offset_point_(j, u, kinds, tx, ty, w, cx, cy, len) != 0
                        ? section_biarc(cx[j], cy[j], len[j], tx[j], ty[j], t1x, t1y, kCurveCosine)
                        : Biarc{};
    sample_section(b, x[j], y[j], tx[j], ty[j], x[j + 1], y[j + 1], t1x, t1y, cx[j], cy[j],
                   steps * parts, put);
  }
  model.at.push_back(model.count());
  put(x[c], y[c], last_tx, last_ty);
}

void model_samples_(const CurveModel& model, const int& s, const int& e, const float* sx,
                    const float* sy, const float* stx, const float* sty, const int* source,
                    ModelSamples& out) {
  const int a = model.at[std::size_t(s)], b = model.at[std::size_t(e)];
  out.x.assign(model.x.begin() + a, model.x.begin() + b + 1);
  out.y.assign(model.y.begin() + a, model.y.begin() + b + 1);
  out.tx.assign(model.tx.begin() + a, model.tx.begin() + b + 1);
  out.ty.assign(model.ty.begin() + a, model.ty.begin() + b + 1);
  out.source.assign(out.x.size(), -1);
  const std::size_t m = out.x.size() - 1;
  out.x[0] = sx[s];
  out.y[0] = sy[s];
  out.tx[0] = stx[s];
  out.ty[0] = sty[s];
  out.x[m] = sx[e];
  out.y[m] = sy[e];
  out.tx[m] = stx[e];
  out.ty[m] = sty[e];
  out.source[0] = source ? source[s] : -1;
  out.source[m] = source ? source[e] : -1;
}

void chord_length_direction_(const float& x0, const float& y0, const float& x1,
                             const float& y1, float& length, float& ux, float& uy) {
  vekto_(x0, y0, x1, y1, length, ux, uy);
}

namespace {

// Largest distance of the samples from the cubic p (stops early, returning the distance
// found, once a sample lies farther than limit).
float cubic_sample_error(int n, const float* x, const float* y, const float* p, double limit) {
  constexpr int kSteps = 24;
  double px[kSteps + 1], py[kSteps + 1];
  for (int i = 0; i <= kSteps; ++i) cubic_at(p, double(i) / kSteps, px[i], py[i]);
  // Derivative coefficients: B'(t) = a t^2 + b t + c, B''(t) = 2 a t + b.
  const double ax = 3 * (-p[0] + 3 * p[2] - 3 * p[4] + p[6]), ay = 3 * (-p[1] + 3 * p[3] - 3 * p[5] + p[7]);
  const double bx = 6 * (p[0] - 2 * p[2] + p[4]), by = 6 * (p[1] - 2 * p[3] + p[5]);
  const double cx = 3 * (p[2] - p[0]), cy = 3 * (p[3] - p[1]);
  double worst = 0;
  for (int k = 0; k < n; ++k) {
    int at = 0;
    double best = 1e300;
    for (int i = 0; i <= kSteps; ++i) {
      const double d = (px[i] - x[k]) * (px[i] - x[k]) + (py[i] - y[k]) * (py[i] - y[k]);
      if (d < best) {
        best = d;
        at = i;
      }
    }
    // Newton steps on (B(t) - P) . B'(t) = 0 from the nearest polygon point (squares of
    // the distances: one root a sample).
    double t = double(at) / kSteps, dist2 = best;
    for (int it = 0; it < 6; ++it) {
      double qx, qy;
      cubic_at(p, t, qx, qy);
      const double ex = qx - x[k], ey = qy - y[k];
      const double dx = (ax * t + bx) * t + cx, dy = (ay * t + by) * t + cy;
      const double ddx = 2 * ax * t + bx, ddy = 2 * ay * t + by;
      const double f = ex * dx + ey * dy, fp = dx * dx + dy * dy + ex * ddx + ey * ddy;
      dist2 = std::min(dist2, ex * ex + ey * ey);
      if (fp <= 0) break;
      const double next = std::clamp(t - f / fp, 0.0, 1.0);
      if (std::fabs(next - t) < 1e-9) break;
      t = next;
    }
    double qx, qy;
    cubic_at(p, t, qx, qy);
    const double ex = qx - x[k], ey = qy - y[k];
    dist2 = std::min(dist2, ex * ex + ey * ey);
    worst = std::max(worst, std::sqrt(dist2));
    if (worst > limit) break;
  }
  return float(worst);
}

}  // namespace

namespace {

// A cubic section with its derivative coefficients: B'(t) = a t^2 + b t + c.
struct Cubic {
  const float* p = nullptr;
  double ax = 0, ay = 0, bx = 0, by = 0, cx = 0, cy = 0;
  Cubic() = default;
  explicit Cubic(const float* q) : p(q) {
    ax = 3 * (-p[0] + 3 * p[2] - 3 * p[4] + p[6]);
    ay = 3 * (-p[1] + 3 * p[3] - 3 * p[5] + p[7]);
    bx = 6 * (p[0] - 2 * p[2] + p[4]);
    by = 6 * (p[1] - 2 * p[3] + p[5]);
    cx = 3 * (p[2] - p[0]);
    cy = 3 * (p[3] - p[1]);
  }
  // Square of the distance of (X, Y) from the point of the section nearest to it that
  // Newton steps on (B(t) - P) . B'(t) = 0 reach from t (t is left there): never less
  // than the true distance. The steps stop at the first point within `near` (a square).
  double from2(double X, double Y, double& t, double near = -1) const {
    double best = 1e300, at = t;
    for (int it = 0; it < 8; ++it) {
      double qx, qy;
      cubic_at(p, t, qx, qy);
      const double ex = qx - X, ey = qy - Y;
      const double d = ex * ex + ey * ey;
      if (d < best) {
        best = d;
        at = t;
      }
      if (d <= near) break;
      const double dx = (ax * t + bx) * t + cx, dy = (ay * t + by) * t + cy;
      const double ddx = 2 * ax * t + bx, ddy = 2 * ay * t + by;
      const double f = ex * dx + ey * dy, fp = dx * dx + dy * dy + ex * ddx + ey * ddy;
      if (fp <= 0) break;
      const double next = std::clamp(t - f / fp, 0.0, 1.0);
      if (std::fabs(next - t) < 1e-9) break;
      t = next;
    }
    t = at;
    return best;
  }
  // The square of the true distance: Newton steps from the nearest of 24 points along the
  // section.
  double nearest2(double X, double Y, double& t) const {
    constexpr int kSteps = 24;
    double best = 1e300;
    for (int i = 0; i <= kSteps; ++i) {
      double qx, qy;
      cubic_at(p, double(i) / kSteps, qx, qy);
      const double d = (qx - X) * (qx - X) + (qy - Y) * (qy - Y);
      if (d < best) {
        best = d;
        t = double(i) / kSteps;
      }
    }
    return from2(X, Y, t);
  }
};

}  // namespace

float piece_model_error_(const CurveModel& model, const int& a, const int& b,
                         const int& cubics, const float* p, const float& limit) {
  constexpr int kMostCubics = 4;
  if (a < 0 || b >= model.count() || b < a || cubics < 1 || cubics > kMostCubics) return 0;
  const float* mx = model.x.data();
  const float* my = model.y.data();
  // Squares of the distances throughout: only their order and the limit's matter.
  const double limit2 = double(limit) * limit;
  double worst2 = 0;
  auto result = [&] { return float(std::sqrt(worst2)); };
  // Every model point from the piece: Newton steps from where the last point was nearest,
  // the full search only when those do not come within the limit.
  // The steps start where the last point's nearest point moves on to, as far again as it
  // moved from the point before.
  double t[kMostCubics], step[kMostCubics];
  Cubic piece[kMostCubics];
  for (int i = 0; i < cubics; ++i) {
    piece[i] = Cubic(p + 8 * i);
    t[i] = 0;
    step[i] = 0;
  }
  // A run of model points settles at once where the points lie near enough to the chord of
  // the stretch of one cubic from the last point's nearest point to the run's last one's:
  // the stretch stays within its control points' distance from the chord's line, so a
  // point within the limit less that distance from the chord is within the limit of the
  // cubic (with room far above the rounding of the coordinates).
  const double room = double(limit) - 1e-4;
  int point_run = 8, point_pause = 0, matched = -1;  // the cubic that held the last point in its steps
  auto points_within = [&](int c, int k, int n, double& t1, double& d2) {
    const Cubic& q = piece[c];
    const double t0 = t[c];
    t1 = std::clamp(t0 + step[c] * n, 0.0, 1.0);
    d2 = q.from2(mx[k + n - 1], my[k + n - 1], t1, limit2);
    if (!(d2 <= limit2)) return false;
    const double lo = std::min(t0, t1), hi = std::max(t0, t1), third = (hi - lo) / 3;
    double hx[4], hy[4];
    cubic_at(q.p, lo, hx[0], hy[0]);
    cubic_at(q.p, hi, hx[3], hy[3]);
    hx[1] = hx[0] + third * ((q.ax * lo + q.bx) * lo + q.cx);
    hy[1] = hy[0] + third * ((q.ay * lo + q.by) * lo + q.cy);
    hx[2] = hx[3] - third * ((q.ax * hi + q.bx) * hi + q.cx);
    hy[2] = hy[3] - third * ((q.ay * hi + q.by) * hi + q.cy);
    const double dx = hx[3] - hx[0], dy = hy[3] - hy[0], l = std::sqrt(dx * dx + dy * dy);
    if (!(l > 0)) return false;
    const double off = std::max(std::fabs((hx[1] - hx[0]) * dy - (hy[1] - hy[0]) * dx),
                                std::fabs((hx[2] - hx[0]) * dy - (hy[2] - hy[0]) * dx)) / l;
    const double inner = room - off;
    if (!(inner > 0)) return false;
    for (int v = k; v < k + n - 1; ++v)
      if (!(segment_distance2(mx[v], my[v], hx[0], hy[0], hx[3], hy[3]) <= inner * inner)) return false;
    return true;
  };
  for (int k = a; k <= b; ++k) {
    const int n = std::min(point_run, b - k + 1);
    if (room > 0 && matched >= 0 && point_pause == 0 && n >= 4) {
      double t1 = 0, d2 = 0;
      if (points_within(matched, k, n, t1, d2)) {
        step[matched] = (t1 - t[matched]) / n;
        t[matched] = t1;
        worst2 = std::max(worst2, d2);
        k += n - 1;
        point_run = std::min(point_run * 2, 256);
        continue;
      }
      point_run = std::max(point_run / 2, 4);
      point_pause = 4;
    }
    if (point_pause > 0) --point_pause;
    double best = 1e300;
    matched = -1;
    for (int i = 0; i < cubics && best > limit2; ++i) {
      const double before = t[i];
      double from = std::clamp(t[i] + step[i], 0.0, 1.0);
      best = std::min(best, piece[i].from2(mx[k], my[k], from, limit2));
      t[i] = from;
      step[i] = from - before;
      if (best <= limit2) matched = i;
    }
    if (best > limit2)
      for (int i = 0; i < cubics; ++i)
        best = std::min(best, piece[i].nearest2(mx[k], my[k], t[i]));
    worst2 = std::max(worst2, best);
    if (worst2 > limit2) return result();
  }
  // The piece from the model's polyline: the segments near the last nearest one first,
  // all of them only when those are not within the limit.
  auto point_distance2 = [&](int j, double X, double Y) {
    if (j < b) return segment_distance2(X, Y, mx[j], my[j], mx[j + 1], my[j + 1]);
    const double dx = X - mx[j], dy = Y - my[j];
    return dx * dx + dy * dy;
  };
  // Whether the point lies within the limit of segment j (of the last model point when j
  // is b), without a division.
  auto within = [&](int j, double X, double Y) {
    const double ex = X - mx[j], ey = Y - my[j];
    if (j < b) {
      const double dx = double(mx[j + 1]) - mx[j], dy = double(my[j + 1]) - my[j];
      const double along = ex * dx + ey * dy, l2 = dx * dx + dy * dy;
      if (along > 0 && along < l2) {
        const double across = ex * dy - ey * dx;
        return across * across <= limit2 * l2;
      }
      if (along >= l2 && l2 > 0) {
        const double fx = X - mx[j + 1], fy = Y - my[j + 1];
        return fx * fx + fy * fy <= limit2;
      }
    }
    return ex * ex + ey * ey <= limit2;
  };
  const double spacing = limit > 0 ? double(limit) : 1.0;
  for (int i = 0; i < cubics; ++i) {
    const float* q = p + 8 * i;
    double length = 0;
    for (int e = 0; e < 3; ++e)
      length += std::hypot(double(q[2 * e + 2]) - q[2 * e], double(q[2 * e + 3]) - q[2 * e + 1]);
    const double steps = std::ceil(length / spacing);
    const int K = steps < 4 ? 4 : (steps > 2000 || !(steps == steps) ? 2000 : int(steps));
    // The samples in the power form of the cubic: fewer products a sample than its
    // Bernstein form.
    const double x0 = q[0], y0 = q[1];
    const double x1 = 3 * (double(q[2]) - q[0]), y1 = 3 * (double(q[3]) - q[1]);
    const double x2 = 3 * (double(q[0]) - 2 * double(q[2]) + q[4]), y2 = 3 * (double(q[1]) - 2 * double(q[3]) + q[5]);
    const double x3 = double(q[6]) - q[0] + 3 * (double(q[2]) - q[4]), y3 = double(q[7]) - q[1] + 3 * (double(q[3]) - q[5]);
    const double per = 1.0 / K;
    auto at = [&](int s) { return s == K ? 1.0 : s * per; };
    // A run of samples settles as a whole where the stretch of the cubic that holds them
    // lies in the hull of its control points, and the hull lies within the limit, less the
    // polyline's deviation from its chord, of a chord of the polyline: every point that
    // near the chord lies within the limit of the polyline between its ends. The room
    // (far above the rounding of the coordinates) makes each sample of the run pass as it
    // would one by one.
    const double step = length / K;
    int run = 8, pause = 0;  // samples the next run takes; samples tested singly first
    auto run_within = [&](int j, int s, int n) {
      const double t0 = at(s), t1 = at(s + n - 1), third = (t1 - t0) / 3;
      double hx[4], hy[4];
      hx[0] = ((x3 * t0 + x2) * t0 + x1) * t0 + x0, hy[0] = ((y3 * t0 + y2) * t0 + y1) * t0 + y0;
      hx[3] = ((x3 * t1 + x2) * t1 + x1) * t1 + x0, hy[3] = ((y3 * t1 + y2) * t1 + y1) * t1 + y0;
      hx[1] = hx[0] + third * ((3 * x3 * t0 + 2 * x2) * t0 + x1);
      hy[1] = hy[0] + third * ((3 * y3 * t0 + 2 * y2) * t0 + y1);
      hx[2] = hx[3] - third * ((3 * x3 * t1 + 2 * x2) * t1 + x1);
      hy[2] = hy[3] - third * ((3 * y3 * t1 + 2 * y2) * t1 + y1);
      // The chord from model point j on, as long as the run's stretch with room at both ends.
      const double reach = n * step + 2 * double(limit);
      int k = j + 1;
      const double ax = mx[j], ay = my[j];
      while (k < b && (mx[k] - ax) * (mx[k] - ax) + (my[k] - ay) * (my[k] - ay) < reach * reach) ++k;
      const double dx = double(mx[k]) - ax, dy = double(my[k]) - ay, l2 = dx * dx + dy * dy;
      if (!(l2 > 0)) return false;
      double off = 0;  // the largest distance of the polyline's points from the chord's line, times its length
      for (int v = j + 1; v < k; ++v) off = std::max(off, std::fabs((mx[v] - ax) * dy - (my[v] - ay) * dx));
      const double inner = room - off / std::sqrt(l2);
      if (!(inner > 0)) return false;
      for (int h = 0; h < 4; ++h)
        if (!(segment_distance2(hx[h], hy[h], ax, ay, mx[k], my[k]) <= inner * inner)) return false;
      return true;
    };
    int j = a;
    for (int s = 0; s <= K; ++s) {
      const int n = std::min(run, K - s + 1);
      if (room > 0 && pause == 0 && n >= 4 && j < b) {
        if (run_within(j, s, n)) {
          s += n - 1;
          run = std::min(run * 2, 256);
          // On to the segment that holds the run's end as seen along the polyline.
          const double ex = ((x3 * at(s) + x2) * at(s) + x1) * at(s) + x0;
          const double ey = ((y3 * at(s) + y2) * at(s) + y1) * at(s) + y0;
          while (j + 1 < b && (ex - mx[j + 1]) * (double(mx[j + 1]) - mx[j]) + (ey - my[j + 1]) * (double(my[j + 1]) - my[j]) > 0)
            ++j;
          continue;
        }
        run = std::max(run / 2, 4);
        pause = 4;
      }
      if (pause > 0) --pause;
      const double u = at(s);
      const double X = ((x3 * u + x2) * u + x1) * u + x0, Y = ((y3 * u + y2) * u + y1) * u + y0;
      // Within the limit of the segment that was nearest last, or of one near it: the
      // point is settled (only whether a point lies past the limit of every segment
      // decides the answer).
      if (within(j, X, Y)) continue;
      const int last = std::max(a, b - 1);
      int found = -1;
      for (int o = j + 1; o <= std::min(last, j + 4) && found < 0; ++o)
        if (within(o, X, Y)) found = o;
      for (int o = j - 1; o >= std::max(a, j - 4) && found < 0; --o)
        if (within(o, X, Y)) found = o;
      for (int o = a; o <= last && found < 0; ++o)
        if (within(o, X, Y)) found = o;
      if (found >= 0) {
        j = found;
        continue;
      }
      // Past the limit of every segment: the distance from the nearest.
      double best = 1e300;
      for (int o = a; o <= last; ++o) best = std::min(best, point_distance2(o, X, Y));
      worst2 = std::max(worst2, best);
      return result();
    }
  }
  return result();
}

float bezier_sample_error_(const int& n, const float* x, const float* y, const float& p0x,
                           const float& p0y, const float& c1x, const float& c1y,
                           const float& c2x, const float& c2y, const float& p3x,
                           const float& p3y) {
  const float p[8] = {p0x, p0y, c1x, c1y, c2x, c2y, p3x, p3y};
  return cubic_sample_error(n, x, y, p, 1e300);
}

float quadratic_sample_error_(const int& n, const float* x, const float* y, const float& p0x,
                              const float& p0y, const float& cx, const float& cy,
                              const float& p2x, const float& p2y) {
  // The same curve as a cubic.
  const float p[8] = {p0x, p0y, p0x + 2.0f / 3 * (cx - p0x), p0y + 2.0f / 3 * (cy - p0y),
                      p2x + 2.0f / 3 * (cx - p2x), p2y + 2.0f / 3 * (cy - p2y), p2x, p2y};
  return cubic_sample_error(n, x, y, p, 1e300);
}

float chord_sample_error_(const int& n, const float* x, const float* y) {
  double worst = 0;
  for (int k = 1; k + 1 < n; ++k)
    worst = std::max(worst, segment_distance(x[k], y[k], x[0], y[0], x[n - 1], y[n - 1]));
  return float(worst);
}

int least_squares_bezier_fit_(const int& n, const float* x, const float* y, const float& t0x,
                              const float& t0y, const float& t1x, const float& t1y,
                              float& ix, float& iy, float& k, float& error) {
  ix = 1;
  iy = 1;
  k = 1;
  error = 0;
  if (n < 3) return 0;
  float cx, cy;
  if (!tangent_crossing(x[0], y[0], x[n - 1], y[n - 1], t0x, t0y, t1x, t1y, cx, cy)) return 0;
  const std::vector<double> t = chord_parameters(n, x, y);
  // B(t) = A(t) + h D(t): linear in h = 4/3 k.
  double num = 0, den = 0;
  for (int i = 1; i + 1 < n; ++i) {
    const double u = t[std::size_t(i)], s = 1 - u;
    const double b0 = s * s * s, b1 = 3 * s * s * u, b2 = 3 * s * u * u, b3 = u * u * u;
    const double ax = (b0 + b1) * x[0] + (b2 + b3) * x[n - 1];
    const double ay = (b0 + b1) * y[0] + (b2 + b3) * y[n - 1];
    const double dx = b1 * (cx - x[0]) + b2 * (cx - x[n - 1]);
    const double dy = b1 * (cy - y[0]) + b2 * (cy - y[n - 1]);
    num += dx * (x[i] - ax) + dy * (y[i] - ay);
    den += dx * dx + dy * dy;
  }
  if (den <= 0) return 0;
  const double h = num / den;
  ix = cx;
  iy = cy;
  k = float(0.75 * h);
  if (k > 0) {
    float p[8];
    controls_of(x[0], y[0], cx, cy, x[n - 1], y[n - 1], h, p);
    error = bezier_sample_error_(n, x, y, p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7]);
  }
  return 1;
}

int tangent_bezier_fit_(const int& n, const float* x, const float* y, const float& t0x,
                        const float& t0y, const float& t1x, const float& t1y, float& ix,
                        float& iy, float& k, float& error) {
  ix = 1;
  iy = 1;
  k = 1;
  error = 0;
  if (n < 2) return 0;
  float cx, cy;
  if (!tangent_crossing(x[0], y[0], x[n - 1], y[n - 1], t0x, t0y, t1x, t1y, cx, cy)) return 0;
  ix = cx;
  iy = cy;
  // The area that the samples enclose with their chord.
  double target = 0;
  for (int i = 0; i + 1 < n; ++i)
    target += (double(x[i]) - x[0]) * (double(y[i + 1]) - y[0]) -
              (double(x[i + 1]) - x[0]) * (double(y[i]) - y[0]);
  target /= 2;
  // The area of the section is a quadratic in h: a0 + a1 h + a2 h^2.
  float p[8];
  double a[3];
  for (int j = 0; j < 3; ++j) {
    controls_of(x[0], y[0], cx, cy, x[n - 1], y[n - 1], double(j), p);
    a[j] = cubic_chord_area(p);
  }
  const double c0 = a[0], c2 = (a[2] - 2 * a[1] + a[0]) / 2, c1 = a[1] - a[0] - c2;
  double h = -1;
  if (std::fabs(c2) < 1e-12 * (std::fabs(c1) + 1)) {
    if (c1 != 0) h = (target - c0) / c1;
  } else {
    const double disc = c1 * c1 - 4 * c2 * (c0 - target);
    if (disc >= 0) {
      const double r = std::sqrt(disc);
      const double h1 = (-c1 + r) / (2 * c2), h2 = (-c1 - r) / (2 * c2);
      const double lo = std::min(h1, h2), hi = std::max(h1, h2);
      h = lo > 0 ? lo : hi;
    }
  }
  k = float(0.75 * h);
  if (k > 0) {
    controls_of(x[0], y[0], cx, cy, x[n - 1], y[n - 1], h, p);
    error = bezier_sample_error_(n, x, y, p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7]);
  }
  return 1;
}

int two_sample_bezier_fit_(const int& n, const float* x, const float* y, const float& t0x,
                           const float& t0y, const float& t1x, const float& t1y, float& c1x,
                           float& c1y, float& c2x, float& c2y) {
  if (n < 2) return 0;
  float ix, iy;
  if (!ray_line_intersection_(x[0], y[0], x[n - 1], y[n - 1], t0x, t0y, t1x, t1y, ix, iy))
    return 0;
  // The factor of a circular arc that turns by the angle between the tangents.
  const double turn = std::fabs(std::atan2(double(cross(t0x, t0y, t1x, t1y)),
                                           double(t0x) * t1x + double(t0y) * t1y));
  const double kk = turn > 1e-6 ? std::tan(turn / 4) / std::tan(turn / 2) : 0.5;
  const double h = 4.0 / 3.0 * kk;
  float p[8];
  controls_of(x[0], y[0], ix, iy, x[n - 1], y[n - 1], h, p);
  c1x = p[2];
  c1y = p[3];
  c2x = p[4];
  c2y = p[5];
  return 1;
}
