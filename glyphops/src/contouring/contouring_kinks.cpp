// The search for the loop behind a kink mark of an offset contour: section pairs in
// growing shells around the mark, their crossing and its sense.
#include <algorithm>
#include <cmath>
#include <vector>

#include "char_geometry.h"
#include "contouring.h"
#include "offset_settings.h"
#include "section_geometry.h"

namespace {

bool curve_kind(short k) { return k == 14; }

void chord(const float* x, const float* y, int a, int b, float& ux, float& uy) {
  float len;
  vekto_(x[a - 1], y[a - 1], x[b - 1], y[b - 1], len, ux, uy);
}

// The direction of travel at p on the circle around (cx, cy) that runs through (ax, ay)
// with the unit tangent (tx, ty) there.
void circle_direction(float cx, float cy, float ax, float ay, float tx, float ty, float px,
                      float py, float& dx, float& dy) {
  const float rax = ax - cx, ray = ay - cy;
  // +1: the tangent is the radius turned a quarter counter-clockwise.
  const float turn = (-ray * tx + rax * ty) >= 0 ? 1.f : -1.f;
  float rx = px - cx, ry = py - cy;
  const float len = std::hypot(rx, ry);
  if (!(len > 0)) {
    dx = tx;
    dy = ty;
    return;
  }
  rx /= len;
  ry /= len;
  dx = -ry * turn;
  dy = rx * turn;
}

}  // namespace

void mark_kinks_(short* kinds, const float* x, const float* y, float* lengths,
                 float* tangent_x, float* tangent_y, const int& first, const int& last) {
  const int m = last - first;  // points of the contour without the closing one
  if (m < 2) return;
  // Section i runs from point i to point i + 1; the closing point takes the first one's.
  for (int i = first; i < last; ++i)
    vekto_(x[i - 1], y[i - 1], x[i], y[i], lengths[i - 1], tangent_x[i - 1], tangent_y[i - 1]);
  lengths[last - 1] = lengths[first - 1];
  tangent_x[last - 1] = tangent_x[first - 1];
  tangent_y[last - 1] = tangent_y[first - 1];
  // The points first + 1 .. last in a ring: before first + 1 comes last, after last
  // comes first + 1.
  auto at = [&](int r) { return first + 1 + ((r % m) + m) % m; };
  auto plain = [&](int i) {
    const int k = std::abs(int(kinds[i - 1]));
    return k > 1000 ? k - 1000 : k;
  };
  std::vector<int> sign(std::size_t(m), 0);  // +1 / -1 new mark, 2 a mark already there
  for (int r = 0; r < m; ++r) {
    const int k = at(r);
    if (kinds[k - 1] > 1000) { sign[std::size_t(r)] = 2; continue; }
    const int kind = kinds[k - 1];
    if (kind != 14 && kind != 15) continue;
    const int before = at(r - 1), after = at(r + 1);
    if (kind == 15 && plain(before) != 14 && plain(after) != 14) continue;
    // The section into k ends at k; the one from k starts there (k = last: the first).
    const int in = before, out = k == last ? first : k;
    const float e = tangent_x[in - 1] * tangent_x[out - 1] + tangent_y[in - 1] * tangent_y[out - 1];
    const float f = tangent_x[in - 1] * tangent_y[out - 1] - tangent_x[out - 1] * tangent_y[in - 1];
    if (e < 0.342f) sign[std::size_t(r)] = f >= 0 ? 1 : -1;
  }
  for (int r = 0; r < m; ++r) {
    if (sign[std::size_t(r)] == 0 || sign[std::size_t(r)] == 2) continue;
    bool near = false;
    for (int dir : {-1, 1}) {
      for (int step = 1; step <= 8 && step < m && !near; ++step) {
        const int q = ((r + dir * step) % m + m) % m;
        if (sign[std::size_t(q)] != 0) near = true;
        else if (plain(at(q)) == 15) break;
      }
    }
    if (near) kinds[at(r) - 1] = short(kinds[at(r) - 1] + 1000);
  }
}

void section_direction_at_(const short* kinds, const float* x, const float* y,
                           const float* tangent_x, const float* tangent_y,
                           const float* coefficients, const int& i, const float& px,
                           const float& py, float& dx, float& dy) {
  const int a = i, b = i + 1;
  chord(x, y, a, b, dx, dy);
  if (!curve_kind(kinds[a - 1]) && !curve_kind(kinds[b - 1])) return;
  float t2x = tangent_x[b - 1], t2y = tangent_y[b - 1];
  if (kinds[b - 1] == 13 && a >= 2) {
    t2x = coefficients[a - 2];
    t2y = coefficients[a - 1];
  }
  float jx, jy, r1, c1x, c1y, r2, c2x, c2y;
  int st = 1;
  tangent_pair_intersection_(x[a - 1], y[a - 1], tangent_x[a - 1], tangent_y[a - 1], x[b - 1],
                             y[b - 1], t2x, t2y, jx, jy, r1, c1x, c1y, r2, c2x, c2y, st);
  if (st != 0) return;
  const float e1 = std::fabs(std::hypot(px - c1x, py - c1y) - std::fabs(r1));
  const float e2 = std::fabs(std::hypot(px - c2x, py - c2y) - std::fabs(r2));
  if (e1 <= e2)
    circle_direction(c1x, c1y, x[a - 1], y[a - 1], tangent_x[a - 1], tangent_y[a - 1], px, py,
                     dx, dy);
  else
    circle_direction(c2x, c2y, x[b - 1], y[b - 1], t2x, t2y, px, py, dx, dy);
}

void find_kink_loop_(const short* kinds, const short* plain_kinds, const float* x,
                     const float* y, const float* tangent_x, const float* tangent_y,
                     const float* coefficients, const int& mark, const int& window,
                     const int& first, const int& last, int& c, int& d, int& e, int& f,
                     const int& orientation, const int& level, float& xc, float& yc,
                     int& status) {
  status = 1;
  const int m = last - first;  // points of the contour without the closing one
  if (m < 4 || window < 1 || mark <= first || mark > last) return;
  auto wrap = [m](int r) {
    // Ring indices stay within a turn or two of the ring: no division for those.
    if (r >= 0) {
      if (r < m) return r;
      if (r - m < m) return r - m;
    } else if (r + m >= 0) {
      return r + m;
    }
    return ((r % m) + m) % m;
  };
  auto pos = [&](int r) { return first + wrap(r); };  // position of ring point r
  auto kind_at = [&](int r) {
    const int w = wrap(r);
    return w == 0 ? kinds[last - 1] : kinds[first + w - 1];
  };
  const int mk = mark - first;  // the mark as a ring index (last counts as m)
  const bool corner_mark = kind_at(mk) == 1013;
  const int d0 = corner_mark ? mk : mk + 1;
  const float side = -float(orientation) * offset_settings.offset_side *
                     (level % 2 == 0 ? 1.f : -1.f);
  const float reach =
      std::max(std::fabs(offset_settings.offset_dx), std::fabs(offset_settings.offset_dy));
  std::vector<char> row_done(std::size_t(window) + 2, 0);
  bool only_new_rows = false;
  // Crossing boxes of the sections the shells reach (ring indices mk - window ..
  // mk + window), made on first use: a pair whose boxes lie apart has no crossing.
  struct Box {
    bool made = false;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  };
  const int box_base = mk - window;
  std::vector<Box> boxes(std::size_t(2 * window + 1));
  auto box_of = [&](int r, int p) -> const Box& {
    Box& b = boxes[std::size_t(r - box_base)];
    if (!b.made) {
      section_crossing_box_(plain_kinds, x, y, tangent_x, tangent_y, coefficients, p, p + 1,
                            b.x0, b.y0, b.x1, b.y1);
      b.made = true;
    }
    return b;
  };

  // Whether the polygon of the loop (ring points from .. to, closed by the crossing)
  // crosses itself.
  auto loop_crosses_itself = [&](int from, int to, float X, float Y) {
    std::vector<float> px, py;
    px.push_back(X);
    py.push_back(Y);
    for (int t = from; t <= to; ++t) {
      px.push_back(x[pos(t) - 1]);
      py.push_back(y[pos(t) - 1]);
    }
    const int k = int(px.size());
    for (int i = 0; i < k; ++i)
      for (int j = i + 2; j < k; ++j) {
        if (i == 0 && j == k - 1) continue;  // neighbours over the closing point
        float xi, yi;
        int code = 0;
        segment_crossing_(px[i], py[i], px[(i + 1) % k], py[(i + 1) % k], px[j], py[j],
                          px[(j + 1) % k], py[(j + 1) % k], xi, yi, code);
        if (code == 2) return true;
      }
    return false;
  };
  // One pair: 0 go on, 1 found, 2 end the shell, 3 end the row, 4 end the search.
  auto try_pair = [&](int j, int k) -> int {
    const int dd = d0 - (j - 1), cc = dd - 1, ee = mk + (k - 1), ff = ee + 1;
    if (ff - cc >= m) return 4;
    if (ee <= dd) return 0;  // the same section, or neighbours sharing d
    if (kind_at(dd) == 1013 && dd != mk && dd != mk - 2) return 2;
    if (kind_at(ff) == 1013 && ff != mk + 2) {
      only_new_rows = true;
      return 3;
    }
    float X = 0, Y = 0;
    int st = 1;
    const int pc = pos(cc), pe = pos(ee);
    const Box& bc = box_of(cc, pc);
    const Box& be = box_of(ee, pe);
    if (bc.x1 < be.x0 || be.x1 < bc.x0 || bc.y1 < be.y0 || be.y1 < bc.y0) return 0;
    section_crossing_(plain_kinds, x, y, tangent_x, tangent_y, coefficients, pc, pc + 1, pe,
                      pe + 1, X, Y, st);
    if (st != 0 || !std::isfinite(X) || !std::isfinite(Y)) return 0;
    float ax, ay, bx, by;
    section_direction_at_(plain_kinds, x, y, tangent_x, tangent_y, coefficients, pc, X, Y,
                          ax, ay);
    section_direction_at_(plain_kinds, x, y, tangent_x, tangent_y, coefficients, pe, X, Y,
                          bx, by);
    if ((ax * by - ay * bx) * side <= 0) return 3;
    // Only small inverted loops are kink loops: at most half the contour, turning
    // against it. Larger crossings are left to the overlap removal.
    if (2 * (ee - dd + 1) > m) return 0;
    double area = 0, length = 0, qx = X, qy = Y;
    for (int t = dd; t <= ee + 1; ++t) {
      const double rx = t <= ee ? x[pos(t) - 1] : X, ry = t <= ee ? y[pos(t) - 1] : Y;
      area += qx * ry - rx * qy;
      length += std::hypot(rx - qx, ry - qy);
      qx = rx;
      qy = ry;
    }
    if (area * orientation > 0) return 0;
    // A kink loop is no wider than twice the distance (its area at most the distance
    // times its length); a wider one is ground that the growth closed off, a counter
    // whose opening the offset shut, and stays for the refinement to keep.
    if (reach > 0 && 0.5 * std::fabs(area) > double(reach) * length) return 0;
    // A loop that crosses itself holds more than one: its crossings are left to the
    // refinement, which keeps the closed-off ground and drops the inverted tails.
    if (loop_crosses_itself(dd, ee, X, Y)) return 0;
    c = pc;
    d = pc + 1;
    e = pe;
    f = pe + 1;
    xc = X;
    yc = Y;
    return 1;
  };

  for (int w = 1; w <= window; ++w) {
    bool shell_over = false;
    if (!only_new_rows) {
      for (int j = 1; j < w && !shell_over; ++j) {
        if (row_done[std::size_t(j)]) continue;
        const int r = try_pair(j, w);
        if (r == 1) { status = 0; return; }
        if (r == 4) return;
        if (r == 2) shell_over = true;
        if (r == 3) row_done[std::size_t(j)] = 1;
      }
    }
    for (int k = 1; k <= w && !shell_over; ++k) {
      const int r = try_pair(w, k);
      if (r == 1) { status = 0; return; }
      if (r == 4) return;
      if (r == 2) shell_over = true;
      if (r == 3) {
        row_done[std::size_t(w)] = 1;
        break;
      }
    }
  }
}

void kink_halfway_point_(const float& px, const float& py, const float& t1x, const float& t1y,
                         const float& qx, const float& qy, const float& t2x, const float& t2y,
                         const float& xc, const float& yc, const int& towards_end, float& hx,
                         float& hy, int& status) {
  status = 1;
  float jx, jy, r1, c1x, c1y, r2, c2x, c2y;
  int st = 1;
  tangent_pair_intersection_(px, py, t1x, t1y, qx, qy, t2x, t2y, jx, jy, r1, c1x, c1y, r2, c2x,
                             c2y, st);
  if (st != 0 || !(std::fabs(r1) > 0) || !(std::fabs(r2) > 0) || !std::isfinite(jx) ||
      !std::isfinite(jy))
    return;
  constexpr double kTwoPi = 6.283185307179586;
  const double sense = r1 > 0 ? 1.0 : -1.0;  // +1: the arcs turn counter-clockwise
  // Turn from A to B about the centre (ox, oy) in the arcs' sense, in [0, 2 pi).
  auto turn = [sense](double ox, double oy, double ax, double ay, double bx,
                              double by) {
    const double ux = ax - ox, uy = ay - oy, vx = bx - ox, vy = by - oy;
    double t = sense * std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
    if (t < 0) t += kTwoPi;
    return t;
  };
  const double s1 = turn(c1x, c1y, px, py, jx, jy), s2 = turn(c2x, c2y, jx, jy, qx, qy);
  // Where the crossing lies, as the turn from the section's start: on the arc it is
  // nearer to, within two units beyond that arc's ends.
  double at = -1, best = 1e30;
  auto consider = [&](double ox, double oy, double r, double ax, double ay, double sweep,
                      double before) {
    const double radial = std::fabs(std::hypot(xc - ox, yc - oy) - std::fabs(r));
    double t = turn(ox, oy, ax, ay, xc, yc);
    const double margin = 2.0 / std::fabs(r);
    if (t > kTwoPi - margin) t = 0;
    if (t > sweep + margin || radial >= best) return;
    best = radial;
    at = before + std::min(t, sweep);
  };
  consider(c1x, c1y, r1, px, py, s1, 0);
  consider(c2x, c2y, r2, jx, jy, s2, s1);
  if (at < 0 || best > 2.0) return;
  const double total = s1 + s2;
  const double half = towards_end ? 0.5 * (total - at) : 0.5 * at;
  if (!(half > 0.08726646)) return;
  const double h = towards_end ? at + half : half;
  // The point at turn h: on the first arc, or on the second behind the junction.
  const bool first_arc = h <= s1;
  const double ox = first_arc ? c1x : c2x, oy = first_arc ? c1y : c2y;
  const double ax = first_arc ? px : jx, ay = first_arc ? py : jy;
  const double a = sense * (first_arc ? h : h - s1);
  const double rx = ax - ox, ry = ay - oy, cs = std::cos(a), sn = std::sin(a);
  hx = float(ox + rx * cs - ry * sn);
  hy = float(oy + rx * sn + ry * cs);
  if (std::isfinite(hx) && std::isfinite(hy)) status = 0;
}
