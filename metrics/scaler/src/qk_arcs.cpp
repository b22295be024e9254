// QK outlines (start, corner, curve and tangent points) turned into arc outlines before
// flattening: the tangents of every curve run from the spline equations, then each chord
// of the run becomes a biarc (two circular arcs meeting parallel to the chord) or stays
// straight. The output holds the points and, per point, the bulge of the arc ending there.
#include <cmath>
#include <vector>

#include "glyph_scaler.h"
#include "outline_geometry.h"
#include "scaler_internal.h"

namespace {
struct Pt {
  double x, y;
  int kind;
  double tx = 0, ty = 0;
  int out = 0;
};

void unit(double& x, double& y) {
  const double l = std::hypot(x, y);
  if (l > 0) x /= l, y /= l;
}

// Tangents of the run first..last: the tridiagonal spline system with the end conditions
// of the run's end points (tangent points take their chord's direction, start and corner
// points a natural end).
void spline_tangents(std::vector<Pt>& p, int first, int last, int contour_start, int contour_end) {
  const int n = last - first;
  if (n < 1) return;
  std::vector<double> h(n), dx(n), dy(n);
  for (int i = 0; i < n; ++i) {
    double ex = p[first + i + 1].x - p[first + i].x, ey = p[first + i + 1].y - p[first + i].y;
    const double l = std::hypot(ex, ey);
    h[i] = l > 0.1 ? l : 1.0;
    if (l > 0) ex /= l, ey /= l;
    else ex = 1, ey = 0;
    dx[i] = ex, dy[i] = ey;
  }
  // a t(i-1) + b t(i) + c t(i+1) = r
  std::vector<double> a(n + 1), b(n + 1), c(n + 1), rx(n + 1), ry(n + 1);
  auto fixed = [&](int i, double x, double y) {
    a[i] = c[i] = 0, b[i] = 1, rx[i] = x, ry[i] = y;
  };
  const Pt& f = p[first];
  if (f.kind == kQkTangent && first > contour_start) {
    double ex = f.x - p[first - 1].x, ey = f.y - p[first - 1].y;
    unit(ex, ey);
    fixed(0, ex, ey);
  } else {
    a[0] = 0, b[0] = 2, c[0] = 1, rx[0] = 3 * dx[0], ry[0] = 3 * dy[0];
  }
  for (int i = 1; i < n; ++i) {
    a[i] = 1 / h[i - 1], c[i] = 1 / h[i], b[i] = 2 * (a[i] + c[i]);
    rx[i] = 3 * (dx[i - 1] / h[i - 1] + dx[i] / h[i]);
    ry[i] = 3 * (dy[i - 1] / h[i - 1] + dy[i] / h[i]);
  }
  const Pt& l = p[last];
  if (l.kind == kQkTangent) {
    const int next = last + 1 <= contour_end ? last + 1 : contour_start + 1;
    double ex = p[next].x - l.x, ey = p[next].y - l.y;
    if (ex == 0 && ey == 0) ex = dx[n - 1], ey = dy[n - 1];
    unit(ex, ey);
    fixed(n, ex, ey);
  } else {
    a[n] = 1, b[n] = 2, c[n] = 0, rx[n] = 3 * dx[n - 1], ry[n] = 3 * dy[n - 1];
  }
  // Forward elimination, back substitution.
  for (int i = 1; i <= n; ++i) {
    const double m = a[i] / b[i - 1];
    b[i] -= m * c[i - 1];
    rx[i] -= m * rx[i - 1];
    ry[i] -= m * ry[i - 1];
  }
  std::vector<double> tx(n + 1), ty(n + 1);
  tx[n] = rx[n] / b[n], ty[n] = ry[n] / b[n];
  for (int i = n - 1; i >= 0; --i) tx[i] = (rx[i] - c[i] * tx[i + 1]) / b[i], ty[i] = (ry[i] - c[i] * ty[i + 1]) / b[i];
  for (int i = 0; i <= n; ++i) {
    unit(tx[i], ty[i]);
    p[first + i].tx = tx[i], p[first + i].ty = ty[i];
  }
}

struct Out {
  GlyphOutline* o;
  int n = 0;
  bool full = false;
  void put(double x, double y, std::int32_t bulge) {
    if (n >= o->point_capacity) {
      full = true;
      return;
    }
    o->x.coord[n] = static_cast<std::int16_t>(std::lround(x));
    o->y.coord[n] = static_cast<std::int16_t>(std::lround(y));
    o->kinds[n] = static_cast<std::int16_t>(std::max(-32000, std::min(32000, bulge)));
    ++n;
  }
};

std::int32_t bulge_of(double x1, double y1, double x2, double y2, double r, int sign, int& status) {
  double v = 0;
  if (arc_sagitta(x1, y1, x2, y2, std::fabs(r), &v)) {
    status = 1;
    return 0;
  }
  return sign * static_cast<std::int32_t>(std::lround(v));
}

// The chords of the run after its first point, each as a biarc or straight.
int fit_biarcs(std::vector<Pt>& p, int first, int last, Out& out) {
  int status = 0;
  for (int j = first; j < last; ++j) {
    const int i = j + 1;
    double dx = p[i].x - p[j].x, dy = p[i].y - p[j].y;
    const double L = std::hypot(dx, dy);
    bool arc = L > 0;
    if (arc) dx /= L, dy /= L;
    const double t0x = p[j].tx, t0y = p[j].ty, t1x = p[i].tx, t1y = p[i].ty;
    const double s0 = t0y * dx - t0x * dy, s1 = t1y * dx - t1x * dy;
    const double c0 = t0x * dx + t0y * dy, c1 = t1x * dx + t1y * dy;
    if (arc) arc = ((s0 > 0 && s1 <= 0) || (s0 <= 0 && s1 >= 0)) && std::fabs(s0) >= 0.0015 && std::fabs(s1) >= 0.0015 &&
                   c0 >= 0.1 && c1 >= 0.1;
    double r1 = 0, r2 = 0;
    if (arc) {
      const double k = (1 - c1) / (1 - c0);
      r2 = L / (k * std::fabs(s0) + std::fabs(s1));
      arc = (1 - c1) * r2 > 2.0;
      r1 = k * r2;
      arc = arc && std::fabs(r1) > 0.00001;
    }
    if (!arc) {
      out.put(p[i].x, p[i].y, 0);
    } else {
      const int sign = s0 > 0 ? -1 : 1;
      const double sr1 = sign < 0 ? -r1 : r1;
      const double cx = p[j].x + sr1 * -t0y, cy = p[j].y + sr1 * t0x;
      const double jx = cx + sr1 * dy, jy = cy + sr1 * -dx;
      const std::int32_t b1 = bulge_of(p[j].x, p[j].y, jx, jy, r1, sign, status);
      const std::int32_t b2 = bulge_of(jx, jy, p[i].x, p[i].y, r2, sign, status);
      if (status) return status;
      out.put(jx, jy, b1);
      out.put(p[i].x, p[i].y, b2);
    }
    p[i].out = out.n - 1;
  }
  return 0;
}
}  // namespace

int convert_qk_to_arcs(GlyphOutline* o) {
  const int n = o->point_count;
  std::vector<Pt> p;
  try {
    p.resize(static_cast<std::size_t>(n));
  } catch (...) {
    return 5000;
  }
  for (int i = 0; i < n; ++i) {
    p[i] = Pt{static_cast<double>(o->x.coord[i]), static_cast<double>(o->y.coord[i]), o->kinds[i]};
    if (p[i].kind < kQkStart || p[i].kind > kQkTangent) return 2;
  }
  if (n == 0 || p[0].kind != kQkStart) return 0;
  Out out{o};
  int contour = 0, contour_start = 0;
  int contour_end = o->contour_count ? o->contour_ends[0] : n - 1;
  for (int i = 0; i < n && !out.full;) {
    while (contour + 1 < o->contour_count && i > contour_end) {
      ++contour;
      contour_start = o->contour_ends[contour - 1] + 1;
      contour_end = o->contour_ends[contour];
    }
    if (p[i].kind != kQkCurve || i == contour_start) {
      out.put(p[i].x, p[i].y, 0);
      p[i].out = out.n - 1;
      ++i;
      continue;
    }
    const int first = i - 1;
    int last = i;
    while (last < contour_end && p[last].kind == kQkCurve) ++last;
    spline_tangents(p, first, last, contour_start, contour_end);
    if (int st = fit_biarcs(p, first, last, out)) return st;
    i = last + 1;
  }
  if (out.full) return 5000;
  for (int c = 0; c < o->contour_count; ++c) o->contour_ends[c] = static_cast<std::int16_t>(p[o->contour_ends[c]].out);
  for (int h = 0; h < o->hint_total; ++h) {
    HintRecord& r = o->hints[h];
    if (r.point >= 0 && r.point < n) r.point = static_cast<std::int16_t>(p[r.point].out);
    if ((r.hint & kHintReference) && !(r.flags & kRecordZone) && r.reference < n)
      r.reference = static_cast<std::uint16_t>(p[r.reference].out);
  }
  o->point_count = static_cast<std::int16_t>(out.n);
  o->format = 1;  // the source format of an arc outline
  return 0;
}
