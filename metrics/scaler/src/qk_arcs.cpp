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
// The two work arrays, one record per input point: the point records (position, kind,
// tangent, output index) and the chord records (position, the chord to the next point,
// and the spline solver's working values).
using PointRecord = TangentPoint;
using ChordRecord = TangentSegment;

void unit(double& x, double& y) {
  const double l = std::hypot(x, y);
  if (l > 0) x /= l, y /= l;
}
}  // namespace

namespace qk_arcs {
// The unit direction and length from (x0, y0) to (x1, y1) into c; (1, 0) for a chord of
// length 0.
void chord_direction(ChordRecord& c, double x0, double y0, double x1, double y1) {
  const double ex = x1 - x0, ey = y1 - y0;
  c.len = std::hypot(ex, ey);
  c.dx = 1, c.dy = 0;
  if (c.len > 0) c.dx = ex / c.len, c.dy = ey / c.len;
}

// The same in single precision, lengths below 0.1 counting as 0 (closed runs).
void chord_direction_rounded(ChordRecord& c, double x0, double y0, double x1, double y1) {
  const float ex = static_cast<float>(x1 - x0), ey = static_cast<float>(y1 - y0);
  const float len = std::hypot(ex, ey);
  c.dx = 1, c.dy = 0, c.len = 0;
  if (len < 0.1f) return;
  c.len = len;
  c.dx = static_cast<float>(ex / len), c.dy = static_cast<float>(ey / len);
}

// The chords of the run first..last into chords[first..]: from the point before the first
// when it is a tangent point, and the chord behind a last tangent point (to the next point,
// or back to the contour's start when the contour ends there).
void chord_directions(const PointRecord* p, ChordRecord* chords, int first, int last, int contour_start, int last_point) {
  const int from = p[first].kind == kQkTangent && first > contour_start ? first - 1 : first;
  for (int i = from; i < last; ++i) chord_direction(chords[i], chords[i].x, chords[i].y, chords[i + 1].x, chords[i + 1].y);
  if (p[last].kind == kQkTangent) {
    int next = last < last_point && p[last + 1].kind != kQkStart ? last + 1 : contour_start;
    // A tangent point that closes its contour lies on the start: its chord is the first one.
    if (next == contour_start && chords[next].x == chords[last].x && chords[next].y == chords[last].y &&
        contour_start + 1 <= last)
      next = contour_start + 1;
    ChordRecord& c = chords[last];
    chord_direction(c, c.x, c.y, chords[next].x, chords[next].y);
    if (c.len == 0) c.dx = chords[last - 1].dx, c.dy = chords[last - 1].dy, c.len = chords[last - 1].len;
  }
}

// Unit tangents of the open run first..last: t(i-1)/h(i-1) + 2 (1/h(i-1) + 1/h(i)) t(i) +
// t(i+1)/h(i) = 3 (d(i-1)/h(i-1) + d(i)/h(i)) at inner points, with the end conditions of
// the run's end points. The elimination keeps its coefficient and right-hand sides in the
// chord records of the run.
void spline_tangents(PointRecord* p, ChordRecord* chords, int first, int last, int contour_start, int last_point) {
  const int n = last - first;
  if (n < 1) return;
  chord_directions(p, chords, first, last, contour_start, last_point);
  auto inv = [&](int i) { return chords[i].len > 0.1 ? 1 / chords[i].len : 1.0; };
  // a t(i-1) + b t(i) + c t(i+1) = r, eliminated forward as t(i) = (r'(i) - c'(i) t(i+1)).
  ChordRecord* e = chords + first;
  const PointRecord& f = p[first];
  if (f.kind == kQkCurve) {
    e[0].coefficient = 0, e[0].rx = 0, e[0].ry = 0;  // free
  } else if (f.kind == kQkTangent && first > contour_start) {
    e[0].coefficient = 0, e[0].rx = chords[first - 1].dx, e[0].ry = chords[first - 1].dy;
  } else {
    e[0].coefficient = 0.5, e[0].rx = 1.5 * chords[first].dx, e[0].ry = 1.5 * chords[first].dy;  // natural end
  }
  for (int i = 1; i < n; ++i) {
    const double a = inv(first + i - 1), c = inv(first + i), b = 2 * (a + c);
    const double qx = 3 * (chords[first + i - 1].dx * a + chords[first + i].dx * c);
    const double qy = 3 * (chords[first + i - 1].dy * a + chords[first + i].dy * c);
    const double m = b - a * e[i - 1].coefficient;
    e[i].coefficient = c / m;
    e[i].rx = (qx - a * e[i - 1].rx) / m;
    e[i].ry = (qy - a * e[i - 1].ry) / m;
  }
  // The tangent at the end, then back substitution (the right-hand sides become the tangents).
  const PointRecord& l = p[last];
  double tx, ty;
  if (l.kind == kQkTangent) {
    tx = chords[last].dx, ty = chords[last].dy;
  } else {
    // Natural end: t(n) = (3 d(n-1) - t(n-1)) / (2 - c(n-1)).
    const double m = 2 - e[n - 1].coefficient;
    tx = (3 * chords[last - 1].dx - e[n - 1].rx) / m;
    ty = (3 * chords[last - 1].dy - e[n - 1].ry) / m;
  }
  e[n].rx = tx, e[n].ry = ty;
  for (int i = n - 1; i >= 0; --i) e[i].rx -= e[i].coefficient * e[i + 1].rx, e[i].ry -= e[i].coefficient * e[i + 1].ry;
  for (int i = 0; i <= n; ++i) {
    tx = e[i].rx, ty = e[i].ry;
    unit(tx, ty);
    p[first + i].tx = tx, p[first + i].ty = ty;
  }
}

// Unit tangents of a run that closes on itself (its last point lies on its first): the
// same equations around the loop, a cyclic tridiagonal system, solved by the Thomas
// algorithm with the two corner entries folded in (Sherman-Morrison); the three right-hand
// sides (x, y and the correction) are eliminated together in the chord records.
void closed_run_tangents(int first, int last, PointRecord* p, ChordRecord* chords) {
  const int m = last - first;  // distinct points
  if (m < 1) return;
  for (int k = 0; k < m; ++k) {
    const int i = first + k, j = k + 1 < m ? i + 1 : first;
    chord_direction_rounded(chords[i], chords[i].x, chords[i].y, chords[j].x, chords[j].y);
  }
  auto ch = [&](int k) -> const ChordRecord& { return chords[first + ((k % m) + m) % m]; };
  auto inv = [&](int k) { return ch(k).len > 0.1 ? 1 / ch(k).len : 1.0; };
  // Row k: a(k) t(k-1) + b(k) t(k) + c(k) t(k+1) = r(k), indices around the loop.
  auto a = [&](int k) { return inv(k - 1); };
  auto c = [&](int k) { return inv(k); };
  auto b = [&](int k) { return 2 * (a(k) + c(k)); };
  auto rhs_x = [&](int k) { return 3 * (ch(k - 1).dx * a(k) + ch(k).dx * c(k)); };
  auto rhs_y = [&](int k) { return 3 * (ch(k - 1).dy * a(k) + ch(k).dy * c(k)); };
  double tx0 = 0, ty0 = 0, tx1 = 0, ty1 = 0;
  if (m == 1) {
    p[first].tx = p[first].ty = 0;
  } else if (m == 2) {
    // Both neighbours of each point are the other point.
    const double a00 = b(0), a01 = a(0) + c(0), a10 = a(1) + c(1), a11 = b(1);
    const double r0x = rhs_x(0), r1x = rhs_x(1), r0y = rhs_y(0), r1y = rhs_y(1);
    const double det = a00 * a11 - a01 * a10;
    if (det != 0) {
      tx0 = (r0x * a11 - a01 * r1x) / det, tx1 = (a00 * r1x - a10 * r0x) / det;
      ty0 = (r0y * a11 - a01 * r1y) / det, ty1 = (a00 * r1y - a10 * r0y) / det;
    }
    p[first].tx = tx0, p[first].ty = ty0, p[first + 1].tx = tx1, p[first + 1].ty = ty1;
  } else {
    // The corners a(0) (row 0, column m-1) and c(m-1) (row m-1, column 0) folded into the
    // diagonal; the correction vector u = (gamma, 0, ..., 0, alpha).
    const double alpha = c(m - 1), beta = a(0), gamma = -b(0);
    auto diagonal = [&](int k) {
      if (k == 0) return b(0) - gamma;
      if (k == m - 1) return b(m - 1) - alpha * beta / gamma;
      return b(k);
    };
    ChordRecord* e = chords + first;
    e[0].coefficient = c(0) / diagonal(0);
    e[0].rx = rhs_x(0) / diagonal(0), e[0].ry = rhs_y(0) / diagonal(0), e[0].rz = gamma / diagonal(0);
    for (int k = 1; k < m; ++k) {
      const double den = diagonal(k) - a(k) * e[k - 1].coefficient;
      const double uz = k == m - 1 ? alpha : 0.0;
      e[k].coefficient = c(k) / den;
      e[k].rx = (rhs_x(k) - a(k) * e[k - 1].rx) / den;
      e[k].ry = (rhs_y(k) - a(k) * e[k - 1].ry) / den;
      e[k].rz = (uz - a(k) * e[k - 1].rz) / den;
    }
    for (int k = m - 2; k >= 0; --k) {
      e[k].rx -= e[k].coefficient * e[k + 1].rx;
      e[k].ry -= e[k].coefficient * e[k + 1].ry;
      e[k].rz -= e[k].coefficient * e[k + 1].rz;
    }
    const double denom = 1 + e[0].rz + beta * e[m - 1].rz / gamma;
    const double fx = (e[0].rx + beta * e[m - 1].rx / gamma) / denom;
    const double fy = (e[0].ry + beta * e[m - 1].ry / gamma) / denom;
    for (int k = 0; k < m; ++k) p[first + k].tx = e[k].rx - fx * e[k].rz, p[first + k].ty = e[k].ry - fy * e[k].rz;
  }
  for (int k = 0; k < m; ++k) unit(p[first + k].tx, p[first + k].ty);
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
int fit_biarcs(PointRecord* p, const ChordRecord* at, int first, int last, Out& out) {
  int status = 0;
  for (int j = first; j < last; ++j) {
    const int i = j + 1;
    const double xj = at[j].x, yj = at[j].y, xi = at[i].x, yi = at[i].y;
    double dx = xi - xj, dy = yi - yj;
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
      out.put(xi, yi, 0);
    } else {
      const int sign = s0 > 0 ? -1 : 1;
      const double sr1 = sign < 0 ? -r1 : r1;
      const double cx = xj + sr1 * -t0y, cy = yj + sr1 * t0x;
      const double jx = cx + sr1 * dy, jy = cy + sr1 * -dx;
      const std::int32_t b1 = bulge_of(xj, yj, jx, jy, r1, sign, status);
      const std::int32_t b2 = bulge_of(jx, jy, xi, yi, r2, sign, status);
      if (status) return status;
      out.put(jx, jy, b1);
      out.put(xi, yi, b2);
    }
    p[i].out = out.n - 1;
  }
  return 0;
}
}  // namespace

int convert_qk_to_arcs(GlyphOutline* o) {
  const int n = o->point_count;
  // The conversion's two temporary arrays.
  std::vector<PointRecord> p;
  std::vector<ChordRecord> chords;
  try {
    p.resize(static_cast<std::size_t>(n));
    chords.resize(static_cast<std::size_t>(n));
  } catch (...) {
    return 5000;
  }
  for (int i = 0; i < n; ++i) {
    p[i].x = o->x.coord[i], p[i].y = o->y.coord[i], p[i].kind = o->kinds[i];
    chords[i].x = o->x.coord[i], chords[i].y = o->y.coord[i];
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
    if (closed) closed_run_tangents(first, last, p.data(), chords.data());
    else spline_tangents(p.data(), chords.data(), first, last, contour_start, n - 1);
    // The tangents reconciled along the run, so that no chord's tangents turn against it
    // without need (the chord records carry the end tangents).
    for (int k = first; k <= last; ++k) chords[k].end_tx = p[k].tx, chords[k].end_ty = p[k].ty;
    reconcile_tangents(p.data(), chords.data(), first, last);
    for (int k = first; k <= last; ++k)
      if (p[k].kind == kQkCorner) p[k].tx = chords[k].end_tx, p[k].ty = chords[k].end_ty;
    if (closed) p[last].tx = p[first].tx, p[last].ty = p[first].ty;
    // A corner that closes the contour on the run's first point takes the start's tangent.
    if (p[last].kind == kQkCorner && last == contour_end && p[last].x == p[first].x && p[last].y == p[first].y)
      p[last].tx = p[contour_start].tx, p[last].ty = p[contour_start].ty;
    if (int st = fit_biarcs(p.data(), chords.data(), first, last, out)) return st;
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
