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

// The chord from each point to the next: unit direction and length.
struct Chord {
  double dx = 1, dy = 0, len = 0;
};

void unit(double& x, double& y) {
  const double l = std::hypot(x, y);
  if (l > 0) x /= l, y /= l;
}
}  // namespace

namespace qk_arcs {
// The unit direction and length from (x0, y0) to (x1, y1); (1, 0) for a chord of length 0.
Chord chord_direction(double x0, double y0, double x1, double y1) {
  Chord c;
  const double ex = x1 - x0, ey = y1 - y0;
  c.len = std::hypot(ex, ey);
  if (c.len > 0) c.dx = ex / c.len, c.dy = ey / c.len;
  return c;
}

// The same in single precision, lengths below 0.1 counting as 0 (closed runs).
Chord chord_direction_rounded(double x0, double y0, double x1, double y1) {
  Chord c;
  const float ex = static_cast<float>(x1 - x0), ey = static_cast<float>(y1 - y0);
  const float len = std::hypot(ex, ey);
  if (len < 0.1f) {
    c.len = 0;
    return c;
  }
  c.len = len;
  c.dx = static_cast<float>(ex / len), c.dy = static_cast<float>(ey / len);
  return c;
}

// The chords of the run first..last into chords[first..]: from the point before the first
// when it is a tangent point, and the chord behind a last tangent point (to the next point,
// or back to the contour's start when the contour ends there).
void chord_directions(const std::vector<Pt>& p, std::vector<Chord>& chords, int first, int last, int contour_start,
                      int last_point) {
  const int from = p[first].kind == kQkTangent && first > contour_start ? first - 1 : first;
  for (int i = from; i < last; ++i) chords[i] = chord_direction(p[i].x, p[i].y, p[i + 1].x, p[i + 1].y);
  if (p[last].kind == kQkTangent) {
    int next = last < last_point && p[last + 1].kind != kQkStart ? last + 1 : contour_start;
    // A tangent point that closes its contour lies on the start: its chord is the first one.
    if (next == contour_start && p[next].x == p[last].x && p[next].y == p[last].y && contour_start + 1 <= last)
      next = contour_start + 1;
    Chord c = chord_direction(p[last].x, p[last].y, p[next].x, p[next].y);
    if (c.len == 0) c = chords[last - 1];
    chords[last] = c;
  }
}

// Unit tangents of the open run first..last: t(i-1)/h(i-1) + 2 (1/h(i-1) + 1/h(i)) t(i) +
// t(i+1)/h(i) = 3 (d(i-1)/h(i-1) + d(i)/h(i)) at inner points, with the end conditions of
// the run's end points.
void spline_tangents(std::vector<Pt>& p, std::vector<Chord>& chords, int first, int last, int contour_start,
                     int last_point) {
  const int n = last - first;
  if (n < 1) return;
  chord_directions(p, chords, first, last, contour_start, last_point);
  auto inv = [&](int i) { return chords[i].len > 0.1 ? 1 / chords[i].len : 1.0; };
  // a t(i-1) + b t(i) + c t(i+1) = r, eliminated forward as t(i) = (r'(i) - c'(i) t(i+1)).
  std::vector<double> cc(static_cast<std::size_t>(n) + 1), rx(static_cast<std::size_t>(n) + 1), ry(static_cast<std::size_t>(n) + 1);
  const Pt& f = p[first];
  if (f.kind == kQkCurve) {
    cc[0] = 0, rx[0] = 0, ry[0] = 0;  // free
  } else if (f.kind == kQkTangent && first > contour_start) {
    cc[0] = 0, rx[0] = chords[first - 1].dx, ry[0] = chords[first - 1].dy;
  } else {
    cc[0] = 0.5, rx[0] = 1.5 * chords[first].dx, ry[0] = 1.5 * chords[first].dy;  // natural end
  }
  for (int i = 1; i < n; ++i) {
    const double a = inv(first + i - 1), c = inv(first + i), b = 2 * (a + c);
    const double qx = 3 * (chords[first + i - 1].dx * a + chords[first + i].dx * c);
    const double qy = 3 * (chords[first + i - 1].dy * a + chords[first + i].dy * c);
    const double m = b - a * cc[i - 1];
    cc[i] = c / m;
    rx[i] = (qx - a * rx[i - 1]) / m;
    ry[i] = (qy - a * ry[i - 1]) / m;
  }
  std::vector<double>& tx = rx;
  std::vector<double>& ty = ry;
  const Pt& l = p[last];
  if (l.kind == kQkTangent) {
    tx[n] = chords[last].dx, ty[n] = chords[last].dy;
  } else {
    // Natural end: t(n) = (3 d(n-1) - t(n-1)) / (2 - c(n-1)).
    const double m = 2 - cc[n - 1];
    tx[n] = (3 * chords[last - 1].dx - rx[n - 1]) / m;
    ty[n] = (3 * chords[last - 1].dy - ry[n - 1]) / m;
  }
  for (int i = n - 1; i >= 0; --i) tx[i] -= cc[i] * tx[i + 1], ty[i] -= cc[i] * ty[i + 1];
  for (int i = 0; i <= n; ++i) {
    unit(tx[i], ty[i]);
    p[first + i].tx = tx[i], p[first + i].ty = ty[i];
  }
}

// Unit tangents of a run that closes on itself (its last point lies on its first): the
// same equations around the loop, a cyclic tridiagonal system.
void closed_run_tangents(int first, int last, std::vector<Pt>& p, std::vector<Chord>& chords) {
  const int m = last - first;  // distinct points
  if (m < 1) return;
  for (int k = 0; k < m; ++k) {
    const int i = first + k, j = k + 1 < m ? i + 1 : first;
    chords[i] = chord_direction_rounded(p[i].x, p[i].y, p[j].x, p[j].y);
  }
  auto ch = [&](int k) -> const Chord& { return chords[first + ((k % m) + m) % m]; };
  auto inv = [&](int k) { return ch(k).len > 0.1 ? 1 / ch(k).len : 1.0; };
  std::vector<double> a(static_cast<std::size_t>(m)), b(a), c(a), rx(a), ry(a);
  for (int k = 0; k < m; ++k) {
    a[k] = inv(k - 1), c[k] = inv(k), b[k] = 2 * (a[k] + c[k]);
    rx[k] = 3 * (ch(k - 1).dx * a[k] + ch(k).dx * c[k]);
    ry[k] = 3 * (ch(k - 1).dy * a[k] + ch(k).dy * c[k]);
  }
  std::vector<double> tx(static_cast<std::size_t>(m)), ty(tx);
  if (m == 1) {
    tx[0] = ty[0] = 0;
  } else if (m == 2) {
    // Both neighbours of each point are the other point.
    const double a00 = b[0], a01 = a[0] + c[0], a10 = a[1] + c[1], a11 = b[1];
    const double det = a00 * a11 - a01 * a10;
    if (det != 0) {
      tx[0] = (rx[0] * a11 - a01 * rx[1]) / det, tx[1] = (a00 * rx[1] - a10 * rx[0]) / det;
      ty[0] = (ry[0] * a11 - a01 * ry[1]) / det, ty[1] = (a00 * ry[1] - a10 * ry[0]) / det;
    }
  } else {
    // Sherman-Morrison: the corners a[0] (row 0, column m-1) and c[m-1] (row m-1, column 0)
    // folded into the diagonal, two tridiagonal solutions combined.
    const double alpha = c[m - 1], beta = a[0], gamma = -b[0];
    std::vector<double> bb(b);
    bb[0] = b[0] - gamma;
    bb[m - 1] = b[m - 1] - alpha * beta / gamma;
    auto solve = [&](const std::vector<double>& r, std::vector<double>& x) {
      std::vector<double> cp(static_cast<std::size_t>(m)), rp(static_cast<std::size_t>(m));
      cp[0] = c[0] / bb[0], rp[0] = r[0] / bb[0];
      for (int k = 1; k < m; ++k) {
        const double den = bb[k] - a[k] * cp[k - 1];
        cp[k] = c[k] / den;
        rp[k] = (r[k] - a[k] * rp[k - 1]) / den;
      }
      x[m - 1] = rp[m - 1];
      for (int k = m - 2; k >= 0; --k) x[k] = rp[k] - cp[k] * x[k + 1];
    };
    std::vector<double> u(static_cast<std::size_t>(m), 0.0), z(u);
    u[0] = gamma, u[m - 1] = alpha;
    solve(u, z);
    const double denom = 1 + z[0] + beta * z[m - 1] / gamma;
    for (auto [r, x] : {std::pair{&rx, &tx}, std::pair{&ry, &ty}}) {
      solve(*r, *x);
      const double fact = (x->at(0) + beta * x->at(m - 1) / gamma) / denom;
      for (int k = 0; k < m; ++k) (*x)[k] -= fact * z[k];
    }
  }
  for (int k = 0; k < m; ++k) {
    unit(tx[k], ty[k]);
    p[first + k].tx = tx[k], p[first + k].ty = ty[k];
  }
  p[last].tx = p[first].tx, p[last].ty = p[first].ty;
}
}  // namespace qk_arcs

using namespace qk_arcs;

namespace {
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
  std::vector<Chord> chords;
  std::vector<TangentPoint> tp;
  std::vector<TangentSegment> ts;
  try {
    p.resize(static_cast<std::size_t>(n));
    chords.resize(static_cast<std::size_t>(n));
    tp.resize(static_cast<std::size_t>(n));
    ts.resize(static_cast<std::size_t>(n));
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
    const bool closed = p[last].kind == kQkCurve && p[last].x == p[first].x && p[last].y == p[first].y && last - first >= 2;
    if (closed) closed_run_tangents(first, last, p, chords);
    else spline_tangents(p, chords, first, last, contour_start, n - 1);
    // The tangents reconciled along the run, so that no chord's tangents turn against it
    // without need.
    for (int k = first; k <= last; ++k) {
      tp[k] = TangentPoint{p[k].tx, p[k].ty, p[k].kind};
      ts[k] = TangentSegment{p[k].x, p[k].y, p[k].tx, p[k].ty, p[k].tx, p[k].ty};
    }
    reconcile_tangents(tp.data(), ts.data(), first, last);
    for (int k = first; k <= last; ++k) {
      p[k].tx = tp[k].tx, p[k].ty = tp[k].ty;
      if (p[k].kind == kQkCorner) p[k].tx = ts[k].end_tx, p[k].ty = ts[k].end_ty;
    }
    if (closed) p[last].tx = p[first].tx, p[last].ty = p[first].ty;
    // A corner that closes the contour on the run's first point takes the start's tangent.
    if (p[last].kind == kQkCorner && last == contour_end && p[last].x == p[first].x && p[last].y == p[first].y)
      p[last].tx = p[contour_start].tx, p[last].ty = p[contour_start].ty;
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
