// Curve improvement: a QK curve looks right when its points sit where its tangent is
// horizontal or vertical. The span arcs between the points are searched for the places
// where the tangent passes through an axis direction (in the first pass also through any
// multiple of 30 degrees); a neighbouring curve point is moved there or a point added,
// and a long empty stretch gets a point in its middle. At most three passes.
#include <cmath>
#include <utility>
#include <vector>

#include "curve_internal.h"

using namespace tracer;
using namespace curves;
namespace ts = tracer_state;

namespace {
constexpr int kListRoom = 50;
auto& st() { return ts::cu.improve; }

void rotate(double px, double py, double cx, double cy, double angle, double& x, double& y) {
  const double c = std::cos(angle), s = std::sin(angle);
  const double dx = px - cx, dy = py - cy;
  x = cx + c * dx - s * dy;
  y = cy + s * dx + c * dy;
}
}  // namespace

int cuimpr_passes() { return ts::cu.improve_passes; }

short cuarcl(const short* kinds, const double* points, int m, double& mean) {
  mean = 0;
  if (m < 1) return 0;
  double sum = 0;
  for (int i = 0; i < m; ++i) sum += span_arcs(kinds, points, i, m).length;
  mean = sum / m;
  return 0;
}

short tst_cuangl(double a, double b, CurveSpan& span) {
  const double* table = cuangl_table();
  if (table[18] == 0) ini_cuangl();
  span.crossings = 0;
  if (std::fabs(a - b) > kPi) {
    if (a < b) a += kTwoPi;
    else b += kTwoPi;
  }
  auto add = [&](int k) {
    if (span.crossings >= 8) return;
    double v = table[k];
    if (v > kPi) v -= kTwoPi;
    span.angles[span.crossings] = v;
    span.flags[span.crossings] = k % 3 == 0 ? 1 : 0;
    ++span.crossings;
  };
  if (a <= b) {
    for (int k = 0; k < 19; ++k)
      if (table[k] > a + 1e-9 && table[k] < b - 1e-9) add(k);
  } else {
    for (int k = 18; k >= 0; --k)
      if (table[k] < a - 1e-9 && table[k] > b + 1e-9) add(k);
  }
  // Angles of -pi and pi name one direction: keep the first.
  return 0;
}

short cudirc(const short* kinds, const double* points, int i, int m, CurveSpan& span) {
  const SpanArcs a = span_arcs(kinds, points, i, m);
  span = CurveSpan();
  span.sense = a.sense;
  span.kind0 = kinds[i];
  span.kind1 = kinds[i + 1];
  span.p0x = static_cast<float>(a.p0x);
  span.p0y = static_cast<float>(a.p0y);
  span.p1x = static_cast<float>(a.p1x);
  span.p1y = static_cast<float>(a.p1y);
  span.r0 = static_cast<float>(a.r0);
  span.r1 = static_cast<float>(a.r1);
  span.c0x = static_cast<float>(a.c0x);
  span.c0y = static_cast<float>(a.c0y);
  span.c1x = static_cast<float>(a.c1x);
  span.c1y = static_cast<float>(a.c1y);
  span.a_start = static_cast<float>(std::atan2(a.t0y, a.t0x));
  span.a_end = static_cast<float>(std::atan2(a.t1y, a.t1x));
  span.a_chord = static_cast<float>(std::atan2(a.uy, a.ux));
  span.length = static_cast<float>(a.sense == 0 ? a.chord : a.length);
  return 0;
}

short cmp_imppoi(const CurveSpan& s, double angle, short& arc, double& before, double& after, double& fraction,
                 double& x, double& y, double& difference) {
  const double de = angle_difference(angle, s.a_end);
  const double dc = angle_difference(s.a_end, s.a_chord);
  const double len = s.length > 0 ? s.length : 1e-7;
  if (std::fabs(de) < std::fabs(dc)) {
    rotate(s.p1x, s.p1y, s.c1x, s.c1y, de, x, y);
    after = std::fabs(s.r1 * de);
    before = s.length - after;
    fraction = 1 - after / len;
    arc = 0;
    difference = de;
  } else {
    const double ds = angle_difference(angle, s.a_start);
    rotate(s.p0x, s.p0y, s.c0x, s.c0y, ds, x, y);
    before = std::fabs(s.r0 * ds);
    after = s.length - before;
    fraction = before / len;
    arc = 1;
    difference = ds;
  }
  return 0;
}

short cpi_imppoi(const CurveSpan& s, double h, double& x, double& y) {
  if (s.sense == 0 || s.r0 == 0 || s.r1 == 0) {
    const double f = s.length > 0 ? h / s.length : 0;
    x = s.p1x + f * (s.p0x - s.p1x);
    y = s.p1y + f * (s.p0y - s.p1y);
    return 0;
  }
  const double second = std::fabs(s.r1 * angle_difference(s.a_end, s.a_chord));
  if (h <= second) rotate(s.p1x, s.p1y, s.c1x, s.c1y, -h / s.r1, x, y);
  else rotate(s.p0x, s.p0y, s.c0x, s.c0y, (s.length - h) / s.r0, x, y);
  return 0;
}

short shi_imppoi(double x, double y, short point) {
  auto& c = ts::cu;
  if (c.move_count >= kListRoom) return 1;
  c.moves[c.move_count++] = ImprovementMove{point, x, y};
  return c.move_count >= kListRoom ? 1 : 0;
}

short ins_imppoi(double x, double y, ContourPos a, ContourPos b) {
  auto& c = ts::cu;
  if (c.fresh_count >= kListRoom) return 1;
  const int entries = c.fresh_count;
  ContourPos pos;
  const double available = a.vertex == b.vertex ? a.back - b.back : segment_length(b.vertex) - b.back;
  if (available > 1e-7) {
    pos = {b.vertex, available / (entries + 2) + b.back};
  } else {
    // Point i + 1 sits at the start of its segment: just behind the vertex before it.
    pos = {b.vertex - 1, 1e-6 / (entries + 1)};
    if (!later(pos, a)) pos = b;
  }
  c.fresh[c.fresh_count++] = ImprovementPoint{pos, x, y};
  return c.fresh_count >= kListRoom ? 1 : 0;
}

short qli_imppoi(std::vector<ImprovementMove>& moves, std::vector<ImprovementPoint>& points) {
  auto& c = ts::cu;
  moves.assign(c.moves, c.moves + c.move_count);
  points.assign(c.fresh, c.fresh + c.fresh_count);
  c.move_count = c.fresh_count = 0;
  return 0;
}

short ini_cutimp(bool closed, bool mismatch, double mean) {
  auto& s = st();
  s = tracer_state::ImproveState();
  s.closed = closed;
  s.mismatch = mismatch;
  s.end_mode = closed && !mismatch ? 0 : 2;
  s.small = P1() / 8;
  s.long_stretch = 1.5 * mean;
  return 0;
}

short cutimp(const CurveSpan& S, const CurveSpan* next, const ContourPos* positions, int i, int pass, bool final) {
  auto& s = st();
  short e0 = s.end_mode;
  short new_end;
  if ((next && S.sense * next->sense == -1) || (final && !s.closed) || (final && s.mismatch)) new_end = 2;
  else new_end = final && s.pending ? 1 : 0;
  s.end_mode = new_end;
  // The crossings this pass looks at.
  double angles[8];
  int flags[8], n = 0;
  for (int k = 0; k < S.crossings; ++k)
    if (pass == 0 || S.flags[k]) {
      angles[n] = S.angles[k];
      flags[n] = S.flags[k];
      ++n;
    }
  bool end_moved = false;
  short result = 0;
  if (n == 0) {
    s.has_a = true;
    s.a = S;
    s.a_carry = s.carry;
    s.carry = 0;
    if (s.first_span) {
      s.has_b = true;
      s.b = S;
    }
  } else {
    for (int k = 0; k < n && result == 0; ++k) {
      const short next_mode = k < n - 1 ? 1 : new_end;
      const bool axis = flags[k] == 1;
      short arc;
      double before, after, fraction, x, y, diff;
      cmp_imppoi(S, angles[k], arc, before, after, fraction, x, y, diff);
      const double b = before + s.carry;
      double after_eff = after;
      if (final && s.pending) after_eff += s.closing_carry;
      const double ratio = b + after_eff > 0 ? b / (b + after_eff) : 0.5;
      enum { kNone, kAdd, kMoveStart, kMoveEnd } action = kNone;
      if (pass == 0) {
        if (ratio >= 0.33 && ratio <= 0.67) {
          action = kAdd;
        } else if (ratio > 0.67) {
          if (after > s.small) {
            if (next_mode == 0) action = kMoveEnd;
            else if (next_mode == 1) action = kAdd;
            else if (after > 2 * P2() || (axis && b > P1())) action = kAdd;
          }
        } else {
          if (b <= s.small) {
            e0 = 1;
          } else if (e0 == 0) {
            action = kMoveStart;
          } else if (e0 == 1) {
            action = kAdd;
          } else if (b > 2 * P2() || (axis && b > P1())) {
            action = kAdd;
          }
        }
        // A long empty stretch before the first crossing gets a point in its middle.
        if (k == 0 && s.has_a && !(s.closed && s.second_span) && s.a.sense != 0 &&
            (s.a_carry > s.small || action == kMoveStart)) {
          const double D = s.a.length + s.a_carry + (action == kMoveStart ? b : 0);
          const double h = D / 2 - b;
          if (D > s.long_stretch && h > 0 && h < s.a.length && i >= 1) {
            double hx, hy;
            cpi_imppoi(s.a, h, hx, hy);
            if (ins_imppoi(hx, hy, positions[i - 1], positions[i])) result = 1;
          }
        }
      } else {
        if (ratio >= 0.5) {
          if (after > s.small && next_mode == 0) action = kMoveEnd;
        } else if (b > s.small && e0 == 0) {
          action = kMoveStart;
        }
      }
      if (result) break;
      switch (action) {
        case kAdd:
          if (ins_imppoi(x, y, positions[i], positions[i + 1])) result = 1;
          s.carry = -before;
          e0 = 1;
          break;
        case kMoveStart:
          if (s.closed && s.first_span) {
            s.pending = true;
            s.pending_x = x;
            s.pending_y = y;
            s.closing_carry = b;
          } else {
            if (s.closed && s.second_span && s.has_b) s.closing_carry = b;
            if (shi_imppoi(x, y, static_cast<short>(i))) result = 1;
          }
          s.carry = -before;
          e0 = 1;
          break;
        case kMoveEnd:
          if (shi_imppoi(x, y, static_cast<short>(i + 1))) result = 1;
          s.end_mode = 1;
          end_moved = true;
          s.carry = after;
          if (s.has_a && e0 == 0 && s.a.sense != 0) {
            const double h = (after + s.a_carry) / 2;
            if (h > 0 && h < s.a.length) {
              double hx, hy;
              cpi_imppoi(s.a, h, hx, hy);
              if (shi_imppoi(hx, hy, static_cast<short>(i))) result = 1;
            }
          }
          break;
        case kNone:
          if (after <= s.small && s.end_mode == 0) s.end_mode = 1;
          break;
      }
    }
    s.has_a = false;
  }
  if (final && s.closed && result == 0) {
    if (s.pending) {
      if (shi_imppoi(s.pending_x, s.pending_y, static_cast<short>(i + 1))) result = 1;
    }
    if (result == 0) {
      if (!s.has_b || (!end_moved && s.closing_carry <= s.small)) {
        if (n == 0 && (s.pending || s.carry > s.small) && S.length > 0) {
          const double D = S.length + s.closing_carry + s.carry;
          const double h = D / 2 - s.closing_carry;
          if (D > s.long_stretch && D / S.length > 1.1 && h > 0 && h < S.length) {
            double hx, hy;
            cpi_imppoi(S, h, hx, hy);
            if (ins_imppoi(hx, hy, positions[i], positions[i + 1])) result = 1;
          }
        }
      } else if (s.b.sense != 0 && s.b.length > 0) {
        const double D = s.b.length + s.closing_carry + (end_moved ? s.carry : 0);
        const double h = D / 2 - s.closing_carry;
        if (D > s.long_stretch && D / s.b.length > 1.1 && h > 0 && h < s.b.length) {
          double hx, hy;
          cpi_imppoi(s.b, h, hx, hy);
          if (ins_imppoi(hx, hy, positions[0], positions[1])) result = 1;
        }
      }
    }
  }
  if (!end_moved) s.carry = 0;
  if (s.second_span) s.second_span = false;
  if (s.first_span) {
    s.first_span = false;
    s.second_span = true;
  }
  return result;
}

namespace {
// Solves the n x n system m (rows of n + 1, the right side last) in place; false when
// singular.
bool solve(double m[4][5], int n, double* x) {
  for (int c = 0; c < n; ++c) {
    int p = c;
    for (int r = c + 1; r < n; ++r)
      if (std::fabs(m[r][c]) > std::fabs(m[p][c])) p = r;
    if (std::fabs(m[p][c]) < 1e-12) return false;
    for (int k = 0; k <= n; ++k) std::swap(m[c][k], m[p][k]);
    for (int r = 0; r < n; ++r) {
      if (r == c) continue;
      const double f = m[r][c] / m[c][c];
      for (int k = c; k <= n; ++k) m[r][k] -= f * m[c][k];
    }
  }
  for (int c = 0; c < n; ++c) x[c] = m[c][n] / m[c][c];
  return true;
}

// The extreme from the three topmost rows within the window first .. last: a cubic
// through their crossings (across the axis as a function of the place along it) has its
// extreme near the outline's; false when fewer than three rows fit in the window or the
// cubic has no extreme within the topmost row. It follows the outline's bend close to the
// extreme but each crossing's half pixel weighs much.
bool extreme_from_top_rows(int axis, int side, double extreme, int first, int a, int b, int last, double& along,
                           double& depth_at) {
  auto coord = [&](int v) { return axis == 0 ? static_cast<double>(vertex(v).x) : static_cast<double>(vertex(v).y); };
  auto other = [&](int v) { return axis == 0 ? static_cast<double>(vertex(v).y) : static_cast<double>(vertex(v).x); };
  // Depth below the extreme, positive inwards.
  auto depth = [&](int v) { return side * (extreme - coord(v)); };
  constexpr int rows = 3, degree = 3;
  double s[16], d[16];
  int n = 0;
  int back = a, fore = b;
  for (int k = 0; k < rows && n + 2 <= 16; ++k) {
    const double level = 2.0 + 4.0 * k;  // quarter pixels below the edge
    while (back > first && depth(back) < level) --back;
    while (fore < last && depth(fore) < level) ++fore;
    if (depth(back) < level || depth(fore) < level) break;
    auto cross = [&](int u, int w) {
      const double du = depth(u), dw = depth(w);
      const double t = du == dw ? 0.5 : (level - du) / (dw - du);
      return other(u) + t * (other(w) - other(u));
    };
    s[n] = cross(back + 1, back);
    d[n++] = level;
    s[n] = cross(fore - 1, fore);
    d[n++] = level;
  }
  if (n < 6) return false;
  // Centred and scaled by the topmost row's half width.
  const double centre = 0.5 * (s[0] + s[1]), half = 0.5 * std::fabs(s[1] - s[0]);
  if (half < 0.5) return false;
  const int terms = degree + 1 > n - 1 ? n - 1 : degree + 1;
  double m[4][5] = {};
  for (int k = 0; k < n; ++k) {
    const double u = (s[k] - centre) / half;
    double pw[4] = {1, u, u * u, u * u * u};
    for (int r = 0; r < terms; ++r) {
      for (int c = 0; c < terms; ++c) m[r][c] += pw[r] * pw[c];
      m[r][terms] += pw[r] * d[k];
    }
  }
  double c[4] = {0, 0, 0, 0};
  if (!solve(m, terms, c)) return false;
  // Depth c0 + c1 u + c2 u^2 + c3 u^3 is least where its slope c1 + 2 c2 u + 3 c3 u^2 is 0
  // and its bend positive; within the topmost row (|u| <= 1), the root nearest the middle.
  double best = 2;
  auto consider = [&](double u) {
    if (std::fabs(u) <= 1 && 2 * c[2] + 6 * c[3] * u > 0 && std::fabs(u) < std::fabs(best)) best = u;
  };
  if (std::fabs(c[3]) < 1e-12) {
    if (std::fabs(c[2]) > 1e-12) consider(-c[1] / (2 * c[2]));
  } else {
    const double disc = 4 * c[2] * c[2] - 12 * c[3] * c[1];
    if (disc >= 0) {
      const double r = std::sqrt(disc);
      consider((-2 * c[2] + r) / (6 * c[3]));
      consider((-2 * c[2] - r) / (6 * c[3]));
    }
  }
  if (std::fabs(best) > 1) return false;
  along = centre + best * half;
  depth_at = c[0] + best * (c[1] + best * (c[2] + best * c[3]));
  return true;
}


// Where along the axis the outline's extreme lies. The contour is the scan's staircase:
// the extreme coordinate is a pixel edge, and half a pixel, one and a half pixels, ...
// below it the contour crosses each pixel row's middle level once before the extreme run
// (vertices a and before) and once after it (b and after), close to where the source
// outline crosses that level. Each crossing is known to half a pixel only, and on a flat
// extreme the rows are tens of pixels wide, so the extreme is found from many rows: the
// middles of the rows' two crossings, as a function of the depth, lead to the extreme.
// Where the outline is symmetric about the extreme they all lie on it; a lopsided extreme
// (the curve bends at different rates on its two sides, or its bend changes along it)
// moves them steadily to one side as the depth grows: a fit of the middles over the
// depth (below) has the extreme's place at depth 0. The
// rows are followed outwards while the contour falls steadily on both sides, up to eight
// rows, also past first and last (the neighbouring points, which bound where the extreme
// is looked for). False when fewer than two rows are found or the place lies outside the
// topmost row. depth_at, when given, is the extreme's depth below the edge: from the
// rows' widths, whose squares grow with the depth in proportion.
bool extreme_from_middles(int axis, int side, double extreme, int first, int a, int b, int last, double& along,
                          double* depth_at = nullptr) {
  auto coord = [&](int v) { return axis == 0 ? static_cast<double>(vertex(v).x) : static_cast<double>(vertex(v).y); };
  auto other = [&](int v) { return axis == 0 ? static_cast<double>(vertex(v).y) : static_cast<double>(vertex(v).x); };
  // Depth below the extreme, positive inwards.
  auto depth = [&](int v) { return side * (extreme - coord(v)); };
  constexpr int kRows = 8;
  const int top = ts::el.last + ts::el.repeat;
  if (a < 1 || b > top || a > b || first > a || last < b) return false;
  double h[kRows], mid[kRows], width[kRows];
  int n = 0;
  int back = a, fore = b;
  for (int k = 0; k < kRows; ++k) {
    const double level = 2.0 + 4.0 * k;  // quarter pixels below the edge
    while (back > 1 && depth(back) < level && depth(back - 1) >= depth(back)) --back;
    while (fore < top && depth(fore) < level && depth(fore + 1) >= depth(fore)) ++fore;
    if (depth(back) < level || depth(fore) < level) break;
    auto cross = [&](int u, int w) {
      const double du = depth(u), dw = depth(w);
      const double t = du == dw ? 0.5 : (level - du) / (dw - du);
      return other(u) + t * (other(w) - other(u));
    };
    const double s0 = cross(back + 1, back), s1 = cross(fore - 1, fore);
    h[n] = level;
    mid[n] = 0.5 * (s0 + s1);
    width[n++] = std::fabs(s1 - s0);
  }
  if (n < 2 || width[0] < 1.0) return false;
  // Least squares of the middles on 1, sqrt(h), h^2 (h scaled to rows; 1 and sqrt(h)
  // with fewer than four rows). Where the outline bends at different rates on the two
  // sides the middles move away from the extreme with the square root of the depth; a
  // change of the bend along it moves them in proportion to the depth, which the square
  // term follows well enough over the rows without the noise of a third power.
  const int terms = n >= 4 ? 3 : 2;
  double m[4][5] = {};
  for (int k = 0; k < n; ++k) {
    const double u = h[k] / 4.0;
    const double pw[3] = {1, std::sqrt(u), u * u};
    for (int r = 0; r < terms; ++r) {
      for (int c = 0; c < terms; ++c) m[r][c] += pw[r] * pw[c];
      m[r][terms] += pw[r] * mid[k];
    }
  }
  double c[4] = {0, 0, 0, 0};
  if (!solve(m, terms, c)) return false;
  if (std::fabs(c[0] - mid[0]) > 0.5 * width[0]) return false;
  along = c[0];
  if (depth_at) {
    // Depth where the width would be 0: h = d0 + g w^2 through the topmost rows.
    const int rows = n < 3 ? n : 3;
    double sw = 0, sh = 0, sww = 0, swh = 0;
    for (int k = 0; k < rows; ++k) {
      const double w2 = width[k] * width[k];
      sw += w2;
      sh += h[k];
      sww += w2 * w2;
      swh += w2 * h[k];
    }
    const double det = rows * sww - sw * sw;
    *depth_at = std::fabs(det) > 1e-12 ? (sh * sww - sw * swh) / det : 0.0;
  }
  return true;
}

// The extreme's place along the axis (and its depth below the edge): where both
// estimates above are found, three parts of the top rows' to two of the middles' (their
// errors differ in kind: the crossings' half pixels near the top, the lopsidedness farther
// out), else the one found.
bool extreme_from_rows(int axis, int side, double extreme, int first, int a, int b, int last, double& along,
                       double* depth_at = nullptr) {
  double top_along = 0, top_depth = 0, mid_along = 0, mid_depth = 0;
  const bool top = extreme_from_top_rows(axis, side, extreme, first, a, b, last, top_along, top_depth);
  const bool mid = extreme_from_middles(axis, side, extreme, first, a, b, last, mid_along, &mid_depth);
  if (!top && !mid) return false;
  along = top && mid ? 0.6 * top_along + 0.4 * mid_along : top ? top_along : mid_along;
  if (depth_at) *depth_at = top ? top_depth : mid_depth;
  return true;
}

// The place on the outline within a pixel of the extreme (coordinate `extreme` on `axis`,
// `side` +1 a maximum) whose coordinate along the axis is `target`, on the vertices
// first .. last; false when the outline there does not reach it.
bool place_near_extreme(int axis, int side, double extreme, int first, int last, double target, ContourPos& at) {
  auto coord = [&](int v) { return axis == 0 ? static_cast<double>(vertex(v).x) : static_cast<double>(vertex(v).y); };
  auto along = [&](int v) { return axis == 0 ? static_cast<double>(vertex(v).y) : static_cast<double>(vertex(v).x); };
  auto depth = [&](int v) { return side * (extreme - coord(v)); };
  for (int v = first + 1; v <= last; ++v) {
    if (depth(v - 1) > 4 || depth(v) > 4) continue;
    const double s0 = along(v - 1), s1 = along(v);
    if ((s0 - target) * (s1 - target) > 0 || s0 == s1) continue;
    at = {v, (s1 - target) / (s1 - s0) * segment_length(v)};
    return true;
  }
  return false;
}

// A curve point whose tangent lies close to an axis direction is meant to sit on the
// outline's extreme point there. The span arcs place it to a few degrees of tangent,
// which on a flat extreme is pixels along the outline; the contour itself tells better.
// Between the point's neighbours the extreme coordinate is held by a run of vertices,
// and the chords below it give the place along the run. Where the chords do not fit,
// the point goes to the middle of the run within half the way to either neighbour. The
// point moves only along the outline.
void settle_on_extremes(short* kinds, double* points, ContourPos* positions, int m) {
  for (int i = 1; i < m; ++i) {
    if (kinds[i] != 14 || positions[i].vertex < 1) continue;
    double tx, ty;
    section_tangent(i, tx, ty);
    const int axis = std::fabs(tx) < std::sin(12 * kPi / 180) ? 0 : std::fabs(ty) < std::sin(12 * kPi / 180) ? 1 : -1;
    if (axis < 0) continue;
    // The extreme side: the neighbours lie on the other side of the point.
    const double here = points[2 * i + axis];
    const double before = points[2 * (i - 1) + axis], after = points[2 * (i + 1) + axis];
    const int side = before > here && after > here ? -1 : before < here && after < here ? 1 : 0;
    if (side == 0) continue;
    const ContourPos lo = positions[i - 1], hi = positions[i + 1];
    if (!later(hi, lo)) continue;
    auto coord = [&](int v) { return axis == 0 ? static_cast<double>(vertex(v).x) : static_cast<double>(vertex(v).y); };
    // The extreme run of the vertices between the neighbours: strictly inside (else the
    // outline goes on rising or falling there and the point is no extreme).
    auto extreme_run = [&](int first, int last, double& extreme, int& a, int& b) {
      extreme = coord(first);
      for (int v = first; v <= last; ++v) extreme = side > 0 ? std::fmax(extreme, coord(v)) : std::fmin(extreme, coord(v));
      a = b = -1;
      for (int v = first; v <= last; ++v)
        if (std::fabs(coord(v) - extreme) <= 0.5) {
          if (a < 0) a = v;
          b = v;
        }
      return a > first && b < last;
    };
    ContourPos mid;
    double mx = 0, my = 0;
    bool found = false;
    {
      // The vertices nearest the neighbours, in order along the section, bound the
      // search.
      auto nearest = [&](int k, int from, int to) {
        int best = from;
        double d2 = 1e300;
        for (int v = from; v <= to; ++v) {
          const double dx = vertex(v).x - points[2 * k], dy = vertex(v).y - points[2 * k + 1];
          if (dx * dx + dy * dy < d2) {
            d2 = dx * dx + dy * dy;
            best = v;
          }
        }
        return best;
      };
      const int start = positions[0].vertex < 0 ? 0 : positions[0].vertex, end = positions[m].vertex;
      const int first = end > start ? nearest(i - 1, start, end) : 0, here_v = end > start ? nearest(i, first, end) : 0;
      const int last = end > start ? nearest(i + 1, here_v, end) : 0;
      double extreme, target = 0;
      int a, b;
      if (last - first >= 2 && extreme_run(first, last, extreme, a, b) &&
          extreme_from_rows(axis, side, extreme, first, a, b, last, target) &&
          place_near_extreme(axis, side, extreme, first, last, target, mid)) {
        point_of(mid, mx, my);
        if (axis == 0) my = target;
        else mx = target;
        found = true;
      }
    }
    if (!found) {
      // Window: vertices strictly between the neighbours' positions, within half the way.
      const int v0 = positions[i].vertex;
      auto arc_between = [&](int a, int b) { return Elen(a + 1, b); };
      const double reach_back = 0.5 * arc_between(lo.vertex, v0), reach_fore = 0.5 * arc_between(v0, hi.vertex);
      int first = v0, last = v0;
      double sum = 0;
      while (first - 1 > lo.vertex && first - 1 >= 1 && sum + segment_length(first) <= reach_back) {
        sum += segment_length(first);
        --first;
      }
      sum = 0;
      while (last + 1 < hi.vertex && sum + segment_length(last + 1) <= reach_fore) {
        ++last;
        sum += segment_length(last);
      }
      double extreme;
      int a, b;
      if (last - first < 2 || !extreme_run(first, last, extreme, a, b)) continue;
      // Middle of the run by arc length: from vertex a to vertex b.
      const double half = Elen(a + 1, b) / 2;
      int w = a;
      double walked = 0;
      while (w < b && walked + segment_length(w + 1) < half) {
        ++w;
        walked += segment_length(w);
      }
      mid = {w + 1, segment_length(w + 1) - (half - walked)};
      if (w == b) mid = {b, 0};
      if (mid.back < 0) mid.back = 0;
      point_of(mid, mx, my);
    }
    if (!later(mid, lo) || !later(hi, mid)) continue;
    // Keep the fitted coordinate across the outline; move only along it.
    if (axis == 0) {
      points[2 * i + 1] = my;
    } else {
      points[2 * i] = mx;
    }
    positions[i] = mid;
  }
}
}  // namespace

namespace {
constexpr double kMoveReach = 2.5, kEndReach = 2.0;  // pixels
struct MissingExtreme {
  double x, y;
  ContourPos pos;
};

// The outline's extremes along the curve section (points 0 .. m) that no point of the
// section lies within a pixel of: where the staircase holds a run of vertices at one
// coordinate with the contour falling away on both sides for at least two and a half
// pixels, the extreme is found from the rows below it as in the settling above. A curve
// point placed there lets the display's curve pass through the extreme.
void missing_extremes(const short* kinds, double* points, ContourPos* positions, int m, std::vector<MissingExtreme>& out) {
  out.clear();
  const int lo = positions[0].vertex < 1 ? 1 : positions[0].vertex;
  int hi = positions[m].vertex;
  if (hi > ts::el.last + ts::el.repeat) hi = ts::el.last + ts::el.repeat;
  if (hi - lo < 4) return;
  constexpr double pixel = 4;  // quarter pixels
  for (int axis = 0; axis < 2; ++axis) {
    auto coord = [&](int v) { return axis == 0 ? static_cast<double>(vertex(v).x) : static_cast<double>(vertex(v).y); };
    int v = lo + 1;
    while (v < hi) {
      int a = v, b = v;
      while (b + 1 < hi && coord(b + 1) == coord(a)) ++b;
      v = b + 1;
      const double extreme = coord(a), before = coord(a - 1), after = coord(b + 1);
      const int side = before < extreme && after < extreme ? 1 : before > extreme && after > extreme ? -1 : 0;
      if (side == 0) continue;
      auto depth = [&](int w) { return side * (extreme - coord(w)); };
      // The contour falls away steadily on both sides (a noise bump does not).
      const double needed = 2.5 * pixel;
      int first = a, last = b;
      while (first > lo && depth(first) < needed && depth(first - 1) >= depth(first)) --first;
      while (last < hi && depth(last) < needed && depth(last + 1) >= depth(last)) ++last;
      if (depth(first) < needed || depth(last) < needed) continue;
      double target, below = 0;
      ContourPos at;
      if (!extreme_from_rows(axis, side, extreme, first, a, b, last, target, &below) ||
          !place_near_extreme(axis, side, extreme, first, last, target, at))
        continue;
      if (!later(at, positions[0]) || !later(positions[m], at)) continue;
      below = std::fmax(-0.5 * pixel, std::fmin(0.5 * pixel, below));
      const double across = extreme - side * below;
      const double x = axis == 0 ? across : target, y = axis == 0 ? target : across;
      int nearest = 0;
      double d = 1e300;
      for (int k = 0; k <= m; ++k) {
        const double dk = std::hypot(points[2 * k] - x, points[2 * k + 1] - y);
        if (dk < d) {
          d = dk;
          nearest = k;
        }
      }
      if (d <= pixel) continue;
      // A curve point close by moves there (a point beside it would make a short span
      // that bends the curve); close to an end of the section none is added.
      if (d <= kMoveReach * pixel && nearest > 0 && nearest < m && kinds[nearest] == 14 &&
          later(at, positions[nearest - 1]) && later(positions[nearest + 1], at)) {
        points[2 * nearest] = x;
        points[2 * nearest + 1] = y;
        positions[nearest] = at;
        continue;
      }
      if (d <= kEndReach * pixel) continue;
      out.push_back(MissingExtreme{x, y, at});
    }
  }
}
}  // namespace

namespace {
// The place on the contour nearest to (x, y) strictly between the places lo and hi;
// false when there is none.
bool position_between(double x, double y, const ContourPos& lo, const ContourPos& hi, ContourPos& at) {
  const int from = lo.vertex < 1 ? 1 : lo.vertex;
  const int to = hi.vertex > ts::el.last + ts::el.repeat ? ts::el.last + ts::el.repeat : hi.vertex;
  double best = 1e300;
  bool found = false;
  for (int v = from; v <= to; ++v) {
    const double ex = vertex(v).x, ey = vertex(v).y;
    const double sx = ex - vertex(v - 1).x, sy = ey - vertex(v - 1).y, s = std::hypot(sx, sy);
    if (s <= 0) continue;
    const double dx = sx / s, dy = sy / s;
    double back = (ex - x) * dx + (ey - y) * dy;
    back = std::fmax(0.0, std::fmin(s, back));
    const ContourPos p{v, back};
    if (!later(p, lo) || !later(hi, p)) continue;
    const double px = ex - dx * back - x, py = ey - dy * back - y;
    const double d2 = px * px + py * py;
    if (d2 < best) {
      best = d2;
      at = p;
      found = true;
    }
  }
  return found;
}
}  // namespace

short cuimpr() {
  auto& c = ts::cu;
  c.improve_passes = 0;
  c.move_count = c.fresh_count = 0;
  std::vector<ImprovementMove> moves;
  std::vector<ImprovementPoint> fresh;
  for (int pass = 0; pass < 3; ++pass) {
    short* kinds;
    double* points;
    ContourPos* positions;
    int count;
    qcu_coknot(kinds, points, positions, count);
    const int m = count - 1;
    if (m < 1) return 0;
    c.improve_passes = pass + 1;
    const bool closed = kinds[m] == 14;
    const bool has_after = kinds + m + 1 < ts::list.kinds + ts::list.count;
    tansec(kinds, points, 0, m, 0, kinds[m] == 15 && has_after ? m + 1 : m);
    double mean;
    cuarcl(kinds, points, m, mean);
    CurveSpan span, next;
    cudirc(kinds, points, 0, m, span);
    if (span.sense != 0) tst_cuangl(span.a_start, span.a_end, span);
    bool mismatch = false;
    if (closed) {
      CurveSpan last;
      cudirc(kinds, points, m - 1, m, last);
      mismatch = last.sense * span.sense != 1;
    }
    ini_cutimp(closed, mismatch, mean);
    bool full = false;
    for (int i = 0; i <= m - 2 && !full; ++i) {
      cudirc(kinds, points, i + 1, m, next);
      if (next.sense != 0) tst_cuangl(next.a_start, next.a_end, next);
      full = cutimp(span, &next, positions, i, pass, false) != 0;
      span = next;
    }
    if (!full) {
      CurveSpan first;
      const CurveSpan* after = nullptr;
      if (closed) {
        cudirc(kinds, points, 0, m, first);
        if (first.sense != 0) tst_cuangl(first.a_start, first.a_end, first);
        after = &first;
      }
      cutimp(span, after, positions, m - 1, pass, true);
    }
    qli_imppoi(moves, fresh);
    for (const ImprovementMove& mv : moves) {
      if (mv.point < 0 || mv.point > m) continue;
      // The ends of an open section stay where they are.
      if (!closed && (mv.point == 0 || mv.point == m)) continue;
      if (kinds[mv.point] != 14 && !(closed && mv.point == m)) continue;
      points[2 * mv.point] = mv.x;
      points[2 * mv.point + 1] = mv.y;
      // The moved point's place on the contour follows it (points added later sort by it).
      if (mv.point > 0 && mv.point < m) {
        ContourPos at;
        if (position_between(mv.x, mv.y, positions[mv.point - 1], positions[mv.point + 1], at))
          positions[mv.point] = at;
      }
    }
    // The added points were placed on the contour beside the places the points had
    // before they moved: they sort in by their own places.
    for (ImprovementPoint& p : fresh) {
      ContourPos at;
      if (position_between(p.x, p.y, positions[0], positions[m], at)) p.pos = at;
    }
    int added = 0;
    for (const ImprovementPoint& p : fresh) {
      const int before = ts::list.count;
      if (const short r = insert_curve_point(p.x, p.y, p.pos)) return r;
      added += ts::list.count - before;
    }
    if (closed) stp_coknot();
    if ((moves.empty() && added == 0) || pass == 2) {
      qcu_coknot(kinds, points, positions, count);
      const int last = count - 1;
      if (last >= 2) {
        const bool tail = kinds[last] == 15 && kinds + last + 1 < ts::list.kinds + ts::list.count;
        tansec(kinds, points, 0, last, 0, tail ? last + 1 : last);
        settle_on_extremes(kinds, points, positions, last);
        std::vector<MissingExtreme> missing;
        missing_extremes(kinds, points, positions, last, missing);
        for (const MissingExtreme& p : missing)
          if (const short r = insert_curve_point(p.x, p.y, p.pos)) return r;
        if (!missing.empty()) {
          qcu_coknot(kinds, points, positions, count);
          const int now = count - 1;
          const bool after_end = kinds[now] == 15 && kinds + now + 1 < ts::list.kinds + ts::list.count;
          tansec(kinds, points, 0, now, 0, after_end ? now + 1 : now);
        }
        qcu_coknot(kinds, points, positions, count);
        if (kinds[count - 1] == 14) stp_coknot();
      }
      return 0;
    }
  }
  return 0;
}
