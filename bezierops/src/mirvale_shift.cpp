// Moving selected BE points with tangent keeping.
#include <cmath>
#include <new>
#include <vector>

#include "char_geometry.h"
#include "glyph_header.h"
#include "mirvale_frame.h"
#include "mirvale_moves.h"
#include "mirvale_points.h"

using mirvale::Area;
using mirvale::Points;

int abstax1_(float& px, float& py, float& ax, float& ay, float& bx, float& by,
             float& distance, float& ux, float& uy, float& fx, float& fy, int& where) {
  const float dx = px - ax, dy = py - ay;
  float lap = 0, eapx = 1, eapy = 0, lab = 0;
  vekto_(ax, ay, px, py, lap, eapx, eapy);
  vekto_(ax, ay, bx, by, lab, ux, uy);
  const float t = ux * dx + uy * dy;
  distance = ux * dy - uy * dx;
  where = t < 0 ? 1 : (t > lab ? 2 : 0);
  const float c = ux * eapx + uy * eapy;
  fx = ax + c * lap * ux;
  fy = ay + c * lap * uy;
  return 0;
}

namespace {

// One move call: the glyph's arrays, the offset and the neighbour rules.
class Mover {
 public:
  Mover(const Points& p, int dx, int dy) : k(p.k), x(p.x), y(p.y), s(p.s), n(p.n), dx(dx), dy(dy),
        moved(static_cast<std::size_t>(p.n), 0) {}

  short* k;
  float* x;
  float* y;
  int* s;
  int n;
  int dx, dy;
  std::vector<char> moved;  // points moved by the offset in this call
  int i = 0;                // the point the loop stands on
  int f = 0, l = 0;         // its contour

  short kind(int p) const { return p == f ? k[l] : k[p]; }
  int next_of(int p) const { return p == l ? f + 1 : p + 1; }
  int prev_of(int p) const { return p == f ? l - 1 : p - 1; }

  void shift(int p) {
    x[p] += static_cast<float>(dx);
    y[p] += static_cast<float>(dy);
    moved[p] = 1;
  }

  // A neighbour that a rule selects so that it moves along. The selections are settled
  // before any point moves (grow_selection), so this only happens for points that the
  // settling did not reach; one the loop has passed already is moved at once.
  void select_to_move(int p) {
    s[p] = 1;
    if (p < i && !moved[p]) shift(p);
  }

  // The "select the smooth anchor" parts of the rules, run until nothing changes, so that
  // every point that will move is known before the first move: the tangent rules of a
  // point then never aim at a neighbour that moves later in the call.
  void grow_selection(QKCharData* glyph, bool both_sides) {
    for (bool changed = true; changed;) {
      changed = false;
      for (int p = 0; p < n; ++p) {
        if (s[p] != 1) continue;
        int first = -1, last = -2;
        Mirvale_FindStartEndIndex(glyph, p, &first, &last);
        if (p < first || p > last || last - first < 2 || last >= n) continue;
        f = first;
        l = last;
        const short kp = k[p];
        if (!(kp == 14 || kp == 13 || (kp == 12 && k[l] == 13))) continue;
        const int next = next_of(p), prev = prev_of(p);
        const bool forward = kind(next) == 15 && s[next] != 1;
        if (forward && s[next_of(next)] == 1) {
          s[next] = 1;
          changed = true;
        }
        if ((both_sides || !forward) && kind(prev) == 15 && s[prev] != 1 &&
            s[prev_of(prev)] == 1) {
          s[prev] = 1;
          changed = true;
        }
      }
    }
  }

  void copy_point(int from, int to) {
    x[to] = x[from];
    y[to] = y[from];
  }

  // Point i onto the line through a and b (the straight section beyond a smooth anchor).
  void project(int p, int a, int b) {
    float d, ux, uy, fx, fy;
    int where;
    abstax1_(x[p], y[p], x[a], y[a], x[b], y[b], d, ux, uy, fx, fy, where);
    x[p] = fx;
    y[p] = fy;
  }

  // The control point c beyond the smooth anchor a is turned through a onto the line
  // from point p, keeping its distance from a.
  void reaim(int p, int a, int c) {
    const float l1 = std::hypot(x[a] - x[p], y[a] - y[p]);
    const float l2 = std::hypot(x[c] - x[a], y[c] - y[a]);
    if (l1 <= 0) return;  // no direction: the control point stays
    x[c] = x[a] + (x[a] - x[p]) * l2 / l1;
    y[c] = y[a] + (y[a] - y[p]) * l2 / l1;
  }

  bool rule_forward() {
    const int next = next_of(i);
    if (kind(next) != 15 || s[next] == 1) return false;
    const int next2 = next_of(next);
    if (s[next2] == 1) {
      select_to_move(next);
    } else if (s[next2] == 0 && kind(next2) != 14) {
      project(i, next, next2);
    } else if (kind(next2) == 14) {
      reaim(i, next, next2);
      if (next2 == l) copy_point(l, f);
    }
    return true;
  }

  bool rule_backward() {
    const int prev = prev_of(i);
    if (kind(prev) != 15 || s[prev] == 1) return false;
    const int prev2 = prev_of(prev);
    if (s[prev2] == 1) {
      select_to_move(prev);
    } else if (s[prev2] == 0 && kind(prev2) != 14) {
      project(i, prev, prev2);
    } else if (kind(prev2) == 14) {
      reaim(i, prev, prev2);
      if (prev2 == f) copy_point(f, l);
    }
    return true;
  }

  // A contour whose start and closing point were not moved alike gets the moved position
  // at both ends, so that it stays closed.
  void close_contours(const Area& area) {
    for (int c = 0; c < area.contours(); ++c) {
      int first, last;
      area.range(c, first, last);
      if (last <= first || last >= n) continue;
      if (moved[first] && !moved[last]) copy_point(first, last);
      if (moved[last] && !moved[first]) copy_point(last, first);
    }
  }
};

}  // namespace

namespace {
void shift_tangential(QKCharData* glyph, int dx, int dy) {
  Points p(glyph, true);
  if (p.n > kMirvaleMaxTangentPoints) return;
  Area area(glyph);
  if (area.points() > p.n) return;
  Mover m(p, dx, dy);
  m.grow_selection(glyph, false);
  for (int i = 0; i < p.n; ++i) {
    if (p.s[i] != 1 || m.moved[i]) continue;
    m.i = i;
    m.shift(i);
    int f = -1, l = -2;
    Mirvale_FindStartEndIndex(glyph, i, &f, &l);
    if (i < f || i > l || l - f < 2 || l >= p.n) continue;  // a point in no contour is only moved
    m.f = f;
    m.l = l;
    const short ki = p.k[i];
    if (ki == 14 || ki == 13 || (ki == 12 && p.k[l] == 13)) {
      if (!m.rule_forward()) m.rule_backward();
    } else if (ki == 15) {
      const int next = m.next_of(i), prev = m.prev_of(i);
      if (m.kind(next) == 14 && m.kind(prev) != 14 && p.s[prev] == 0)
        m.project(next, prev, i);
      else if (m.kind(prev) == 14 && m.kind(next) != 14 && p.s[next] == 0)
        m.project(prev, next, i);
    }
  }
  m.close_contours(area);
}

void shift_selected(QKCharData* glyph, int dx, int dy) {
  Points p(glyph, true);
  if (p.n > kMirvaleMaxTangentPoints) return;
  Area area(glyph);
  if (area.points() > p.n) return;
  std::vector<int> saved(static_cast<std::size_t>(p.n) + 1, 0);
  std::vector<int> work(static_cast<std::size_t>(p.n) + 1, 0);
  for (int i = 0; i < p.n; ++i) saved[i] = work[i] = p.s[i] == 1 ? 1 : 0;
  Mover m(p, dx, dy);
  complete_anchor_selection_(p.k, p.x, p.y, area.get(), work.data());
  for (int i = 0; i < p.n; ++i) p.s[i] = work[i];

  m.grow_selection(glyph, true);
  for (int i = 0; i < p.n; ++i) {
    if (p.s[i] != 1 || m.moved[i]) continue;
    m.i = i;
    const float oldx = p.x[i], oldy = p.y[i];
    m.shift(i);
    int f = -1, l = -2;
    Mirvale_FindStartEndIndex(glyph, i, &f, &l);
    if (i < f || i > l || l - f < 2 || l >= p.n) continue;
    m.f = f;
    m.l = l;
    const short ki = p.k[i];
    if (ki == 14 || ki == 13 || (ki == 12 && p.k[l] == 13)) {
      m.rule_forward();
      m.rule_backward();
    } else if (ki == 15) {
      const int next = m.next_of(i), prev = m.prev_of(i);
      const short kn = m.kind(next), kp = m.kind(prev);
      if (kn == 14 && kp != 14 && p.s[prev] == 0 && p.s[next] == 0) {
        // The handle goes on along the straight section that arrives, at its old length.
        const float len = std::hypot(p.x[next] - oldx, p.y[next] - oldy);
        float d, ux, uy;
        vekto_(p.x[prev], p.y[prev], p.x[i], p.y[i], d, ux, uy);
        p.x[next] = p.x[i] + len * ux;
        p.y[next] = p.y[i] + len * uy;
        const int prev2 = m.prev_of(prev);
        if (kp == 15 && m.kind(prev2) == 14) {
          const float len2 = std::hypot(p.x[prev] - p.x[prev2], p.y[prev] - p.y[prev2]);
          p.x[prev2] = p.x[prev] - len2 * ux;
          p.y[prev2] = p.y[prev] - len2 * uy;
        }
      } else if (kn == 14 && kp != 14 && p.s[prev] == 1 && p.s[next] == 0) {
        m.shift(next);
      } else if (kp == 14 && kn != 14 && p.s[next] == 1 && p.s[prev] == 0) {
        m.shift(prev);
      } else if (kp == 14 && kn != 14 && p.s[next] == 0 && p.s[prev] == 0) {
        const float len = std::hypot(p.x[prev] - oldx, p.y[prev] - oldy);
        float d, ux, uy;
        vekto_(p.x[next], p.y[next], p.x[i], p.y[i], d, ux, uy);
        p.x[prev] = p.x[i] + len * ux;
        p.y[prev] = p.y[i] + len * uy;
        const int next2 = m.next_of(next);
        if (kn == 15 && m.kind(next2) == 14) {
          const float len2 = std::hypot(p.x[next] - p.x[next2], p.y[next] - p.y[next2]);
          p.x[next2] = p.x[next] - len2 * ux;
          p.y[next2] = p.y[next] - len2 * uy;
        }
      }
    }
  }
  m.close_contours(area);
  for (int i = 0; i < p.n; ++i) p.s[i] = saved[i];
}
}  // namespace

// The work arrays are obtained before any point changes: when they cannot be, the glyph
// is left as it was (no exception leaves the library).
void Mirvale_ShiftPointsTangential(QKCharData* glyph, int dx, int dy) {
  QKUpdateClass guard(glyph);
  try {
    shift_tangential(glyph, dx, dy);
  } catch (const std::bad_alloc&) {
  }
}

void Mirvale_ShiftSelectedPoints(QKCharData* glyph, int dx, int dy) {
  QKUpdateClass guard(glyph);
  try {
    shift_selected(glyph, dx, dy);
  } catch (const std::bad_alloc&) {
  }
}
