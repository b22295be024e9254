// The Bezier fit of QK contours: every curve run cut into sub-runs that turn one way
// within one quadrant, each sub-run densified along its biarcs and covered by conic
// sections, written in the intermediate Bezier form.
#include <cmath>
#include <cstdint>

#include "char_geometry.h"
#include "outline_toolbox.h"
#include "qk_bezier_internal.h"
#include "qk_to_bezier.h"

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

void densify_curve_run_(const int& p, const int& q, const short* kinds, const float* x,
                        const float* y, const float* tx, const float* ty, const float* g,
                        const float& t0x, const float& t0y, const float& t1x, const float& t1y,
                        DenseRun& run, int& status) {
  status = 0;
  run.count = 0;
  if (q - p + 1 > kSubRunPoints) {
    status = 17;
    return;
  }
  auto put = [&](double px, double py, double vx, double vy, double w) {
    const int k = run.count++;
    run.x[k] = static_cast<float>(px);
    run.y[k] = static_cast<float>(py);
    run.tx[k] = static_cast<float>(vx);
    run.ty[k] = static_cast<float>(vy);
    run.w[k] = static_cast<float>(w);
  };
  for (int j = p; j < q; ++j) {
    Biarc b;
    const bool arc = segment_biarc(j, kinds, x, y, tx, ty, g, b);
    Vec t = departure(j, tx, ty);
    if (j == p) t = {t0x, t0y};
    const double length = arc ? b.length
                              : std::hypot(static_cast<double>(x[j]) - x[j - 1],
                                           static_cast<double>(y[j]) - y[j - 1]);
    put(x[j - 1], y[j - 1], t.x, t.y, length / 5);
    for (int s = 1; s <= 4; ++s) {
      if (arc) {
        double px, py, vx, vy;
        biarc_at(b, b.length * s / 5.0, px, py, vx, vy);
        put(px, py, vx, vy, length / 5);
      } else {
        const Vec t1 = departure(j, tx, ty);
        put(x[j - 1] + (x[j] - x[j - 1]) * s / 5.0, y[j - 1] + (y[j] - y[j - 1]) * s / 5.0, t1.x,
            t1.y, length / 5);
      }
    }
  }
  put(x[q - 1], y[q - 1], t1x, t1y, 0);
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
                       float* x, float* y, float* tx, float* ty, float* g, float* /*cx*/,
                       float* /*cy*/, float* /*cl*/, short* out_kinds, float* out_x,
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
    while (b < last && segment_curved(b, first, last, kinds)) ++b;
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
        densify_curve_run_(p, q, kinds, x, y, tx, ty, g, t0.x, t0.y, t1.x, t1.y, run, status);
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
    if (mode <= 0) {
      const int parity = level % 2 == 0 ? 1 : -1;
      if (sense * parity != -1) {
        reverse_point_range_(first, last, kinds, x, y);
        sense = -sense;
        area[6 * c - 2] = static_cast<std::int16_t>(sense);
      }
    }
    if (sense == 0 && mode < 2) continue;
    if (last - first < 2) continue;
    settle_start(first, last, kinds, x, y);
    contour_tangents(first, last, kinds, x, y, w);
    fit_contour_runs_(first, last, scale, kinds, x, y, w.tx, w.ty, w.g, w.cx, w.cy, w.cl,
                      out_kinds, out_x, out_y, out_capacity, out_count, tolerance, status);
    if (status != 0) return;
  }
  if (covered != n) {
    status = 19;
    return;
  }
  header[7] = static_cast<float>(out_count);
}
