// Tangent-point check: a tangent point joins a straight line and a curve. It slides
// along its line, the first (or last) span of the curve being measured at each trial,
// to the place of the smallest mean deviation, found by a bracketing search.
#include <algorithm>
#include <cmath>

#include "curve_internal.h"

using namespace tracer;
using namespace curves;
namespace ts = tracer_state;

// Finds where the contour crosses the normal to (dx, dy) through (x, y). g is positive for
// vertices ahead of that normal and negative behind it. Mode 1 searches forward for the first
// change to ahead, the other mode backward from the end for the first vertex not ahead. Without a
// change, the result is one end of the stretch.
short crsnrm(int first, int last, short mode, double x, double y, double dx, double dy, ContourPos& out) {
  auto g = [&](int v) { return (vertex(v).x - x) * dx + (vertex(v).y - y) * dy; };
  // Vertex first - 1 is read as the start of the first segment, so first may not fall below 1.
  if (first < 1) first = 1;
  if (mode == 1) {
    if (g(first - 1) < 0) {
      for (int v = first; v <= last; ++v) {
        const double gv = g(v);
        if (gv >= 0) {
          const double gp = g(v - 1);
          const double den = gv - gp;
          // Interpolates the crossing, measured back from vertex v: with g of -1 before and 3 at
          // v, it lies 3/4 of the segment back.
          out = {v, den != 0 ? gv / den * segment_length(v) : 0};
          return 0;
        }
      }
      out = {last, 0};
      return 0;
    }
    out = {first - 1, 0};
    return 0;
  }
  if (g(last) > 0) {
    for (int v = last - 1; v >= first - 1; --v) {
      const double gv = g(v);
      if (gv <= 0) {
        if (gv == 0) {
          out = {v, 0};
          return 0;
        }
        const int w = v + 1;
        const double gw = g(w);
        out = {w, gw / (gw - gv) * segment_length(w)};
        return 0;
      }
    }
    out = {first - 1, 0};
    return 0;
  }
  out = {last, 0};
  return 0;
}

// Chooses the next lambda from three trials in ascending order. If the middle one has the smallest
// mean, the wider interval is cut a third of its width from the middle; otherwise the search steps
// outwards on the side of the smaller mean. Lambdas 0.7, 0.9 and 1.0 with means 3, 1 and 2 give
// 0.9 - 0.2 / 3 = 0.833. Only lambda is set; slide measures the rest.
short new_tpcheck(TangentTrial* t) {
  const double la = t[0].lambda, lb = t[1].lambda, lc = t[2].lambda;
  const double ma = t[0].mean, mb = t[1].mean, mc = t[2].mean;
  double l;
  if (ma - mb > 0 && mc - mb > 0) {
    l = lc - lb <= lb - la ? lb - (lb - la) / 3 : lb + (lc - lb) / 3;
  } else if (ma == mb && mb == mc) {
    l = lb;
  } else if (mc <= ma) {
    l = lc + (lc - lb);
  } else {
    l = la - (lb - la);
  }
  if (l > 1.0) l = 1.0;
  if (l < 0.5) l = 0.5;
  t[3] = TangentTrial();
  t[3].lambda = l;
  return 0;
}

// Sorts the fourth trial in and keeps three adjacent ones that include the best, preferably with
// it in the middle: best at index 2 of four drops the first and becomes index 1. spread, the
// distance from the best mean to the worst kept one, tells slide how flat the minimum is.
short sor_tpcheck(TangentTrial* t, int& best, double& spread) {
  TangentTrial all[4] = {t[0], t[1], t[2], t[3]};
  // The new trial behind equal lambdas.
  int at = 3;
  while (at > 0 && all[at - 1].lambda > t[3].lambda) {
    all[at] = all[at - 1];
    --at;
  }
  all[at] = t[3];
  best = 0;
  for (int i = 1; i < 4; ++i)
    if (all[i].mean < all[best].mean) best = i;
  if (best <= 1) {
    for (int i = 0; i < 3; ++i) t[i] = all[i];
  } else {
    for (int i = 0; i < 3; ++i) t[i] = all[i + 1];
    --best;
  }
  double worst = -1e300;
  for (int i = 0; i < 3; ++i)
    if (i != best) worst = std::max(worst, t[i].mean);
  spread = worst - t[best].mean;
  return 0;
}

namespace {
// One tangent point and its line. A trial place is P' + lambda (F - P'), where F is the foot of a
// reference point on the line; slide fills in F, the caller the rest.
struct Side {
  int index;            // the tangent point in the section
  int span;             // the span measured
  double px, py;        // P', the point the line comes from
  double dx, dy;        // D = P - P'
  double fx, fy;        // F - P'
  int first, last;      // stretch the point may move on
  short mode;           // crsnrm mode
};

void place(short* kinds, double* points, ContourPos* positions, const Side& s, double lambda) {
  const double x = s.px + lambda * s.fx, y = s.py + lambda * s.fy;
  points[2 * s.index] = x;
  points[2 * s.index + 1] = y;
  crsnrm(s.first, s.last, s.mode, x, y, s.dx, s.dy, positions[s.index]);
  (void)kinds;
}

// Moves the point for real and leaves it at the trial place, so slide has to set the final place
// afterwards. tansec runs before cudist because a moved point changes the section's working
// fields.
TangentTrial measure(short* kinds, double* points, ContourPos* positions, int m, const Side& s, double lambda) {
  place(kinds, points, positions, s, lambda);
  tansec(kinds, points, 0, m, 0, kinds[m] == 15 ? m + 1 : m);
  CurveDeviation d;
  cudist(kinds, points, positions, s.span, m, d);
  TangentTrial t;
  t.lambda = lambda;
  t.mean = d.mean;
  t.largest = d.largest;
  t.sense = d.sense;
  return t;
}

// Slides one tangent point; whether it settled within the tolerance.
bool slide(short* kinds, double* points, ContourPos* positions, int m, Side s, double rx, double ry) {
  // Every trial overwrites the point and its position, so both are kept for going back.
  const double P_x = points[2 * s.index], P_y = points[2 * s.index + 1];
  const ContourPos P_pos = positions[s.index];
  const double dl = std::hypot(s.dx, s.dy);
  if (dl < 1e-7) return true;
  const double qx = rx - s.px, qy = ry - s.py;
  // Splits the reference vector into parts across and along the line. With q = (10, 3) and D = (8,
  // 0), the part along is 10, so the point now stands at lambda 0.8 and the first trials are 0.7,
  // 0.8 and 0.9.
  const double dist = (qx * s.dy - qy * s.dx) / dl;
  const double f2 = qx * qx + qy * qy - dist * dist;
  if (!(f2 > 1e-7)) return false;
  const double fl = std::sqrt(f2);
  s.fx = s.dx / dl * fl;
  s.fy = s.dy / dl * fl;
  const double l0 = dl / fl;
  const double delta = (1 - l0) / 2;
  TangentTrial t[4];
  t[1] = measure(kinds, points, positions, m, s, l0);
  t[0] = measure(kinds, points, positions, m, s, l0 - delta);
  t[2] = measure(kinds, points, positions, m, s, l0 + delta);
  // When the point lies beyond F, l0 exceeds 1 and delta is negative, which reverses the trials;
  // new_tpcheck needs them ascending.
  std::sort(t, t + 3, [](const TangentTrial& a, const TangentTrial& b) { return a.lambda < b.lambda; });
  int best = 0;
  for (int i = 1; i < 3; ++i)
    if (t[i].mean < t[best].mean) best = i;
  double previous = t[best].lambda;
  for (int it = 0; it < 10; ++it) {
    new_tpcheck(t);
    const double l = t[3].lambda;
    t[3] = measure(kinds, points, positions, m, s, l);
    double spread;
    sor_tpcheck(t, best, spread);
    if (std::fabs(l - previous) <= 0.01 || spread <= 0.1) break;
    previous = l;
  }
  const double ls = t[best].lambda;
  if (!tpcheck_keeps(ls)) {
    points[2 * s.index] = P_x;
    points[2 * s.index + 1] = P_y;
    positions[s.index] = P_pos;
    return false;
  }
  // The last trial measured need not be the best one, so the point is placed again. It stays there
  // even if the largest deviation exceeds the tolerance and false is returned.
  place(kinds, points, positions, s, ls);
  return t[best].largest <= P1();
}
}  // namespace

// The accepted range is narrower than the 0.5 to 1.0 that new_tpcheck allows, so a search that
// runs into either limit is refused and slide restores the point.
bool tpcheck_keeps(double lambda) { return lambda < 0.999 && lambda > 0.6; }

// The flags say which end is to be checked. Each is cleared when the point settles or there is
// nothing to slide, and stays set when slide fails. The arrays must point into the shared point
// list, because the line's far point is read just outside the section, before index 0 or after
// index m.
short tpcheck(Element* e, short* kinds, double* points, ContourPos* positions, int count, bool& start_flag,
              bool& end_flag) {
  auto& el = ts::el;
  const int m = count - 1;
  if (!e || m < 1) return 0;
  if (start_flag) {
    Element* p = e->previous;
    if (!p || kinds == ts::list.kinds) {
      start_flag = false;
    } else {
      Side s;
      s.index = 0;
      s.span = 0;
      s.px = points[-2];
      s.py = points[-1];
      s.dx = points[0] - s.px;
      s.dy = points[1] - s.py;
      s.first = p->previous ? p->previous->last + 1 : el.first;
      s.last = p->last;
      s.mode = 2;
      double rx, ry;
      // The reference point is the curve's next point, unless that lies past the end of the
      // neighbouring element; then the element's last vertex takes its place.
      if (later(positions[1], ContourPos{p->last, 0})) {
        rx = vertex(p->last).x;
        ry = vertex(p->last).y;
      } else {
        rx = points[2];
        ry = points[3];
      }
      if (slide(kinds, points, positions, m, s, rx, ry)) start_flag = false;
    }
  }
  if (end_flag) {
    Element* q = e->next ? e->next : (el.closed ? el.head : nullptr);
    if (!q || kinds + m + 1 >= ts::list.kinds + ts::list.count || q == e) {
      end_flag = false;
    } else {
      // After the tail the contour continues with the head element, whose vertices are addressed
      // past the tail's last one, so its range is shifted and then limited to the repeated
      // stretch.
      const int shift = e == el.tail ? e->last : 0;
      Side s;
      s.index = m;
      s.span = m - 1;
      s.px = points[2 * m + 2];
      s.py = points[2 * m + 3];
      s.dx = points[2 * m] - s.px;
      s.dy = points[2 * m + 1] - s.py;
      s.first = (q->previous ? q->previous->last + 1 : el.first) + shift;
      s.last = q->last + shift;
      if (s.last > el.last + el.repeat) s.last = el.last + el.repeat;
      if (s.first > s.last) s.first = s.last;
      s.mode = 1;
      double rx, ry;
      if (later(positions[m - 1], ContourPos{s.first, 0})) {
        rx = points[2 * m - 2];
        ry = points[2 * m - 1];
      } else {
        rx = vertex(s.first - 1).x;
        ry = vertex(s.first - 1).y;
      }
      if (slide(kinds, points, positions, m, s, rx, ry)) end_flag = false;
    }
  }
  return 0;
}
