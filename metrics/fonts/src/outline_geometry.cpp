// Numerical routines shared by the outline processing and the kerning run.
#include "outline_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "parse_helpers.h"

namespace {
// Rounds a value scaled by 2^shift: half away from zero, plus the quadrant bias.
std::int32_t round_scaled(std::int64_t v, int shift, int bias) {
  const std::int64_t half = std::int64_t{1} << (shift - 1);
  v += v >= 0 ? half : -half;
  v += bias;
  return static_cast<std::int32_t>(v / (std::int64_t{1} << shift));
}
}  // namespace

int bisect_sqrt(std::int32_t v, std::int32_t s, std::int32_t* root) {
  const std::int64_t product = static_cast<std::int64_t>(s) * s * v;
  if (product < 0 || product > 0x7FFFFFFF) {
    *root = 32767;
    return 1;
  }
  std::int64_t lo = 0, hi = 32767, mid = 0;
  while (hi - lo > 1) {
    mid = (lo + hi) / 2;
    if (mid * mid - product < 1) lo = mid;
    else hi = mid;
  }
  *root = static_cast<std::int32_t>(mid);
  return 0;
}

int flatten_arc(const FlattenParameters& p, std::int32_t bulge, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                std::int32_t y2, std::int32_t* x, std::int32_t* y) {
  x[0] = x1;
  y[0] = y1;
  const int s = bulge < 0 ? 1 : -1;
  const std::int64_t b = std::llabs(bulge);
  if (b <= p.min_bulge) return 0;
  const std::int64_t dx = static_cast<std::int64_t>(x1) - x2, dy = static_cast<std::int64_t>(y1) - y2;
  const std::int64_t q = dx * dx + dy * dy;
  const std::int32_t scale = q <= 65536 ? 32 : q <= 131072 ? 16 : 1;
  std::int32_t c = 0;
  bisect_sqrt(static_cast<std::int32_t>(std::min<std::int64_t>(q, 0x7FFFFFFF)), scale, &c);
  if (c == 0) c = 1;
  const std::int64_t ux = scale * std::llabs(dx) * 1024 / c, uy = scale * std::llabs(dy) * 1024 / c;
  const std::int64_t h = (static_cast<std::int64_t>(p.bulge_scale) * b - s * 16384) / 32768;
  const std::int64_t sdy = dy < 0 ? -1 : 1, sndx = dx < 0 ? 1 : -1;
  const std::int64_t ox = uy * sdy * h * s, oy = ux * sndx * h * s;
  int bx = 0, by = 0;
  if (s == -1) {
    if (dx < 1 && dy >= 0) bx = -1;
    if (dx >= 0 && dy < 1) bx = 1;
    if (dx < 1 && dy < 1) by = -1;
    if (dx >= 0 && dy >= 0) by = 1;
  } else {
    if (dx < 1 && dy < 1) bx = -1;
    if (dx >= 0 && dy >= 0) bx = 1;
    if (dx >= 0 && dy < 1) by = -1;
    if (dx < 1 && dy >= 0) by = 1;
  }
  int n = 1, step = 8;
  if (b > p.threshold[0]) {
    if (b <= p.threshold[1]) n = 3, step = 4;
    else if (b > p.threshold[2]) n = 15, step = 1;
    else n = 7, step = 2;
  }
  int from_start = 1, from_end = n;
  for (int k = step; k <= 8 - step && step < 8; k += step) {
    const std::int64_t t = 64 - (8 - k) * (8 - k);
    const std::int64_t kx = k * dx * 16384, ky = k * dy * 16384;
    x[from_end] = x2 + round_scaled(ox * t + kx, 18, bx);
    y[from_end] = y2 + round_scaled(oy * t + ky, 18, by);
    x[from_start] = x1 + round_scaled(ox * t - kx, 18, bx);
    y[from_start] = y1 + round_scaled(oy * t - ky, 18, by);
    ++from_start, --from_end;
  }
  const int middle = (n + 1) / 2;
  x[middle] = x2 + round_scaled(dx * 2048 + ox, 12, bx);
  y[middle] = y2 + round_scaled(dy * 2048 + oy, 12, by);
  return n;
}

int arc_sagitta(double x1, double y1, double x2, double y2, double r, double* value) {
  const double chord2 = (x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1);
  if (4 * r * r < chord2) return 1;
  *value = 4 * (r - std::sqrt(4 * r * r - chord2) / 2);
  return 0;
}

int size_class(GlyphOutline* o, int t2, int t3, int t4, int t5) {
  int largest = 0;
  for (int i = 0; i < o->point_count; ++i)
    largest = std::max({largest, std::abs(static_cast<int>(o->x.coord[i])), std::abs(static_cast<int>(o->y.coord[i]))});
  const int c = largest <= t2 ? 1 : largest <= t3 ? 2 : largest <= t4 ? 4 : largest <= t5 ? 8 : 16;
  o->coordinate_class = static_cast<std::int16_t>(c);
  return c;
}

void transform_points(const std::int32_t m[6], int count, std::int16_t* x, std::int16_t* y) {
  auto round16 = [](std::int64_t v) {
    v += v >= 0 ? 32768 : -32768;
    return static_cast<std::int16_t>(v / 65536);
  };
  for (int i = 0; i < count; ++i) {
    const std::int64_t px = x[i], py = y[i];
    x[i] = round16(m[0] * px + m[2] * py + static_cast<std::int64_t>(m[4]));
    y[i] = round16(m[1] * px + m[3] * py + static_cast<std::int64_t>(m[5]));
  }
}

int rotate_tangent(double weight, double a1, double a2, double b1, double b2, double* x, double* y) {
  const double k = 0.7 * weight;
  const double a = (a1 - a2) * k, b = (b1 - b2) * k;
  double c = 0.7 * (a + b);
  if (c * k >= -0.01 && c * k < 0.01) return 0;
  if (c * k > 0 && k * b < c * k) c = b;
  if (c * k < 0 && k * a >= c * k) c = a;
  if (1 - c * c >= 0.9999) return 0;
  if (c * c >= 1) return 0;
  const double s = std::sqrt(1 - c * c);
  const double nx = s * *x - c * *y, ny = c * *x + s * *y;
  *x = nx;
  *y = ny;
  return 1;
}

namespace {
// One pass over the chords first..last-1 of the segment records (tangents of points).
void tangent_pass(TangentPoint* p, TangentSegment* s, int first, int last, bool forward) {
  int previous_test = 0;
  for (int i = first; i < last; ++i) {
    const int a = forward ? i : last - (i - first);
    const int b = forward ? i + 1 : a - 1;
    double dx = s[b].x - s[a].x, dy = s[b].y - s[a].y;
    const double len = std::hypot(dx, dy);
    if (len == 0) dx = 1, dy = 0;
    else dx /= len, dy /= len;
    const Direction chord{dx, dy};
    Direction t0{p[a].tx, p[a].ty};
    Direction t1{p[b].tx, p[b].ty};
    if (p[b].kind == 13) t1 = Direction{s[b].end_tx, s[b].end_ty};
    double cb = 0, cc = 0, db = 0, dc = 0;
    const int test = straddle_test(chord, t0, t1, &cb, &cc, &db, &dc);
    if (previous_test != 0 && test == 0) {
      p[a].tx = p[b].tx = dx;
      p[a].ty = p[b].ty = dy;
    } else if (test != 0) {
      double x = t0.x, y = t0.y;
      if (rotate_tangent(1.0, cb, cc, db, dc, &x, &y)) {
        if (straddle_test(chord, Direction{x, y}, t1, &cb, &cc, &db, &dc) == test) {
          p[a].tx = x;
          p[a].ty = y;
        }
      }
    }
    previous_test = test;
  }
}
}  // namespace

void reconcile_tangents(TangentPoint* p, TangentSegment* s, int first, int last) {
  if (last <= first) return;
  for (int i = first; i <= last; ++i) s[i].tx = p[i].tx, s[i].ty = p[i].ty;
  tangent_pass(p, s, first, last, true);
  // The forward tangents, kept; the backward pass runs on negated tangents.
  for (int i = first; i <= last; ++i) {
    const double fx = p[i].tx, fy = p[i].ty;
    p[i].tx = -s[i].tx, p[i].ty = -s[i].ty;
    s[i].tx = fx, s[i].ty = fy;
  }
  tangent_pass(p, s, first, last, false);
  for (int i = first; i <= last; ++i) {
    double x = s[i].tx - p[i].tx, y = s[i].ty - p[i].ty;
    const double len = std::hypot(x, y);
    if (len == 0) x = 0, y = 1;
    else x /= len, y /= len;
    s[i].tx = p[i].tx = x;
    s[i].ty = p[i].ty = y;
  }
  if (p[last].kind != 14) s[last].end_tx = p[last].tx, s[last].end_ty = p[last].ty;
}

std::int32_t zone_gap(int lowest, int highest, int a, int b, const std::int32_t* P, const std::int32_t* Q, std::int32_t g,
                      std::int32_t k) {
  a = std::max(a, lowest);
  b = std::min(b, highest);
  if (a > b) return k;
  std::int32_t m = 0;
  bool any = false;
  for (int i = a; i <= b; ++i)
    for (int j = i - 1; j <= i + 1; ++j) {
      if (j < a || j > b) continue;
      const std::int32_t w = P[i] + Q[j];
      if (!any || w < m) m = w, any = true;
    }
  return g - m > k ? g - m : k;
}

std::int32_t pair_gap(const PairGapInput& in, const std::int32_t* P, const std::int32_t* Q, std::int32_t value) {
  const int Z1 = in.Z[0], Z2 = in.Z[1], Z3 = in.Z[2], Z4 = in.Z[3];
  const int d = Z4 - Z1;
  const bool f1 = in.flag1[0] && in.flag1[1], f2 = in.flag2[0] && in.flag2[1];
  const bool none = !f1 && !f2;
  auto bottom_below = [&](int level) { return in.bottom[0] < level || in.bottom[1] < level; };
  auto top_above = [&](int level) { return in.top[0] > level || in.top[1] > level; };
  const int lo = in.lo, hi = in.hi;
  auto raise = [&](std::int32_t g, std::int32_t m) {
    if (value + m < g) value = g - m;
  };
  {
    const std::int32_t m = std::min(P[lo] + Q[lo], P[lo] + Q[std::min(lo + 1, hi)]);
    raise(in.g1, m);
    if (none && (bottom_below(Z1 - d) || lo > Z4) && (bottom_below(Z3 - d) || lo > Z3 + d)) raise(in.g2, m);
  }
  {
    const std::int32_t m = std::min(P[hi] + Q[hi], P[hi] + Q[std::max(hi - 1, lo)]);
    raise(in.g1, m);
    const int bands[3][2] = {{Z1 - d, Z4}, {Z2 - d, Z2 + d}, {Z3 - d, Z3 + d}};
    bool all = true;
    for (const auto& band : bands) all = all && (hi < band[0] || top_above(band[1]));
    if (none && all) raise(in.g2, m);
  }
  const int a = lo + 1, b = hi - 1;
  if (in.g1 == in.g2) return zone_gap(a, b, a, b, P, Q, in.g1, value);
  value = zone_gap(a, b, a, Z1 - d - 1, P, Q, in.g1, value);
  value = zone_gap(a, b, Z1 - d, Z4, P, Q, none && top_above(Z4 + 1) && bottom_below(Z1 - d) ? in.g2 : in.g1, value);
  value = zone_gap(a, b, Z4 + 1, Z2 - d - 1, P, Q, in.g2, value);
  value = zone_gap(a, b, Z2 - d, Z2 + d, P, Q, !f2 && top_above(Z2 + d) ? in.g2 : in.g1, value);
  value = zone_gap(a, b, Z2 + d + 1, Z3 - d - 1, P, Q, in.g2, value);
  value = zone_gap(a, b, Z3 - d, Z3 + d, P, Q, !f1 && top_above(Z3 + d) ? in.g2 : in.g1, value);
  value = zone_gap(a, b, Z3 + d + 1, b, P, Q, in.g2, value);
  return value;
}
