// Element check: the final kind of every element (line or curve) and the QK point of
// every junction, a corner at the intersection of the two lines or a tangent point on
// the line where it runs smoothly into a curve.
#include <cmath>

#include "tracer_state.h"

using namespace tracer;
namespace ts = tracer_state;

namespace {
constexpr double kHalfPi = 1.570796327;

const VertexRecord& vx(int i) { return ts::el.vertices[i]; }
// The length of a vertex is that of the segment arriving at it; vertex 0 has none.
double len(int v) { return v <= 0 ? 0.0 : vx(v).length; }
// An element owns the vertices after its predecessor's last one. Its line or curve begins one
// vertex earlier, at first - 1, which it shares with the predecessor.
int first_vertex(const Element* e) { return e->previous ? e->previous->last + 1 : ts::el.first; }

// On a closed contour the tail is followed by the head, so a lone element follows itself. Callers
// treat that case separately.
Element* after(Element* e) {
  if (e->next) return e->next;
  return ts::el.closed ? ts::el.head : nullptr;
}

// The line form through P towards Q (vertical when the x values differ by less than
// the limit).
void line_through(double px, double py, double qx, double qy, double vertical_limit, short& code,
                  LineForm& line) {
  // Two forms: code 1 or -1 means y = m x + b, and 2 or -2 means x = m y + b. The sign gives the
  // direction of travel. From (0, 1) to (-2, 5) m is -2, b is 1 and the code is -1.
  const double dx = qx - px, dy = qy - py;
  if (std::fabs(dx) <= vertical_limit) {
    code = dy >= 0 ? 2 : -2;
    line.b = px;
    line.m = 0;
  } else {
    line.m = dy / dx;
    line.b = py - line.m * px;
    code = dx < 0 ? -1 : 1;
  }
  line.code = code;
}

// The point of a contour position.
void point_of(const ContourPos& p, double& x, double& y) {
  // A position is a vertex and a distance back along the segment arriving at it. With vertices (0,
  // 0) and (10, 0), vertex 1 and back 3 give x = 7.
  const VertexRecord& v = vx(p.vertex);
  x = v.x;
  y = v.y;
  if (p.vertex <= 0 || p.back <= 0) return;
  const VertexRecord& u = vx(p.vertex - 1);
  // A segment without length would divide by zero.
  const double l = v.length > 0 ? v.length : 1.0;
  x += (u.x - v.x) * p.back / l;
  y += (u.y - v.y) * p.back / l;
}

bool earlier(const ContourPos& a, const ContourPos& b) {
  // On the same segment the greater distance back comes first along the contour.
  return a.vertex < b.vertex || (a.vertex == b.vertex && a.back > b.back);
}

// Foot of P on the line.
void foot(const LineForm& l, short code, double x, double y, double& fx, double& fy) {
  // The two branches are the same formula with x and y exchanged. For y = x and P = (2, 0), fx is
  // 1 and fy is 1.
  const double m = l.m, b = l.b;
  if (std::abs(code) == 1) {
    fx = (x + (y - b) * m) / (m * m + 1);
    fy = b + m * fx;
  } else {
    fy = (y + (x - b) * m) / (m * m + 1);
    fx = b + m * fy;
  }
}

// A line element's line: the fit, or the chord when the fit fails.
void fit_line(Element* e, double& mse) {
  short code;
  LineForm line;
  const int f = first_vertex(e);
  if (gerfit(f, e->last, code, line, mse) != 0) {
    line_through(vx(f - 1).x, vx(f - 1).y, vx(e->last).x, vx(e->last).y, 1e-7, code, line);
    // The huge error marks the chord as a poor fit, so elcheck3 does not take it for an exact
    // line.
    mse = 1e10;
  }
  e->line = line;
}

void tangent(Element* e, short mode, LineForm& line, double& variance) {
  short code;
  tanfit(first_vertex(e), e->last, e->arc, mode, code, line, variance);
}

// Lines for which Schnit reports failure count as running on without a turn, so they make no
// corner.
double turn_between(const LineForm& a, const LineForm& b) {
  double px = 0, py = 0, angle = 0;
  short c1 = a.code, c2 = b.code;
  if (Schnit(px, py, c1, c2, a, b, angle) != 0) return 0;
  return angle;
}

// The element meets itself at the contour's start: its end tangent is compared with its start
// tangent. A turn above the corner angle makes a corner, otherwise the curve closes smoothly.
void single_closed_element(Element* e) {
  auto& el = ts::el;
  double v1, v2;
  LineForm start;
  tangent(e, 1, e->line, v1);
  tangent(e, 2, start, v2);
  e->junction = turn_between(e->line, start);
  e->end_kind = std::fabs(e->junction) > el.corner_angle ? 13 : 14;
}
}  // namespace

short tanfit(int first, int last, double arc, short mode, short& code, LineForm& line,
             double& variance) {
  auto& el = ts::el;
  variance = 0;
  const double size = el.corner_size;
  // Mode 1 wants the tangent at the element's end, mode 2 the one at its start.
  const int end_vertex = mode == 1 ? last : first;
  double mse;
  // A single segment, or an end segment that is long enough, already shows the direction; its own
  // line is the tangent.
  if (first == last || len(end_vertex) >= size) return gerfit(end_vertex, end_vertex, code, line, mse), 0;
  // The window starts at four corner sizes, or at the whole arc if that is shorter, and is halved
  // each round until the fit is good enough.
  double w = std::fmin(4 * size, arc);
  double last_variance = 0;
  // The origin is the end where the tangent is wanted, and the samples walk from there into the
  // element. The start of an element is the vertex before its first one.
  const ContourPos origin = mode == 1 ? ContourPos{last, 0} : ContourPos{first - 1, 0};
  const ContourPos limit = mode == 1 ? ContourPos{first - 1, 0} : ContourPos{last, 0};
  const double qx = vx(origin.vertex).x, qy = vx(origin.vertex).y;
  for (int round = 0; round < 200; ++round) {
    const double step = w / 6;
    double px[7], py[7];
    px[0] = qx;
    py[0] = qy;
    int count = 1;
    ContourPos at = origin;
    for (int k = 1; k <= 6 && step > 0; ++k) {
      ContourPos out;
      double ox, oy, ratio;
      vestep(0, limit, at, px[k - 1], py[k - 1], mode == 1 ? -step : step, out, ox, oy, ratio);
      // The step ran into the far end of the element. An incomplete step would break the even
      // spacing, so the sample is left out.
      if (ratio < 1) break;
      px[k] = ox;
      py[k] = oy;
      at = out;
      count = k + 1;
    }
    // On a closed element the last sample can land on the origin again, which would leave the axis
    // below without a direction.
    if (count > 1 && std::fabs(px[count - 1] - qx) < 1e-7 && std::fabs(py[count - 1] - qy) < 1e-7) --count;
    // Fewer than four distinct samples: no parabola can be fitted any more; the end
    // segment's own line is the tangent.
    int distinct = count > 0 ? 1 : 0;
    for (int i = 1; i < count; ++i)
      if (std::fabs(px[i] - px[i - 1]) >= 1e-7 || std::fabs(py[i] - py[i - 1]) >= 1e-7) ++distinct;
    if (distinct < 4) break;
    const double ax = px[count - 1] - qx, ay = py[count - 1] - qy, d = std::hypot(ax, ay);
    if (d < 1e-7) break;
    const double ux = ax / d, uy = ay / d;
    double su[7], sv[7];
    for (int i = 0; i < count; ++i) {
      // The samples are turned into a frame with its origin at the tangent's point and its first
      // axis towards the last sample, so that a steep curve can also be fitted as v over u.
      su[i] = (px[i] - qx) * ux + (py[i] - qy) * uy;
      sv[i] = -(px[i] - qx) * uy + (py[i] - qy) * ux;
    }
    double mean, var, a[3];
    short sc, tu;
    if (Poly2n(su, sv, mean, static_cast<short>(count), var, a, sc, tu) == 0) {
      last_variance = var;
      // The parabola is given around the mean, so it is expanded to get its height c and slope b
      // at the origin. With a = 1.2, 0.6, 0.1 and a mean of 2, c is 0.4 and b is 0.2.
      const double a2 = a[2], b = a[1] - 2 * a[2] * mean, c = a[0] - a[1] * mean + a[2] * mean * mean;
      // The spread of the samples and the curve's distance from the actual end point must both be
      // within the tolerance; otherwise a shorter window is tried.
      if (var <= el.tolerance && std::fabs(c) <= el.tolerance) {
        const double t = w > 1 ? w : 1;
        // Two points of the tangent are turned back into contour coordinates. They lie at least 1
        // apart along the first axis, well above the limit for a vertical line.
        const double p0x = qx - c * uy, p0y = qy + c * ux;
        const double p1x = qx + t * ux - (c + b * t) * uy, p1y = qy + t * uy + (c + b * t) * ux;
        (void)a2;
        line_through(p0x, p0y, p1x, p1y, 1e-7, code, line);
        // The samples ran backwards from the end, so the direction is reversed to follow the
        // contour.
        if (mode == 1) {
          code = static_cast<short>(-code);
          line.code = code;
        }
        variance = var;
        return 0;
      }
    }
    w /= 2;
  }
  // No window gave a good parabola. The end segment's line is used with the variance of the last
  // fit, or 0 if there was none.
  gerfit(end_vertex, end_vertex, code, line, mse);
  variance = last_variance;
  return 0;
}

short tanpos(int first, int last, short mode, double turn, short code, const LineForm& line,
             double& x, double& y) {
  auto& el = ts::el;
  const VertexRecord &s = vx(first - 1), &k = vx(last);
  double ax, ay, bx, by;
  // The tangent point lies between the feet of the element's two ends on its fitted line, not on
  // the contour itself.
  foot(line, code, s.x, s.y, ax, ay);
  foot(line, code, k.x, k.y, bx, by);
  const double d = mode == 1 ? std::hypot(s.x - ax, s.y - ay) : std::hypot(k.x - bx, k.y - by);
  // A gentle turn, or an end lying well off the line, moves the tangent point further into the
  // line, so the curve has room to join.
  const double r = std::fabs(turn) <= 0.2 || d >= 2.0 ? 1.5 * el.corner_size : 0.5 * el.corner_size;
  const double ab = std::hypot(bx - ax, by - ay);
  // The distance is limited to a fifth of the line. A distance of 15 on a length of 100 gives
  // 0.15, on a length of 50 it is cut from 0.3 to 0.2; mode 2 measures from the other end, so 0.15
  // becomes 0.85.
  double f = ab > 0 ? std::fmin(r / ab, 0.2) : 0.2;
  if (mode == 2) f = 1 - f;
  x = ax + f * (bx - ax);
  y = ay + f * (by - ay);
  return 0;
}

short eletan(int e_first, int e_last, int n_first, int n_last, const LineForm& line, short code,
             double turn, short mode, ContourPos& e_end, ContourPos& n_start, double& x, double& y) {
  // Mode 1 is a curve followed by a line, mode 2 a line followed by a curve. The tangent point
  // lies on the line, so just the line's own end moves; the curve keeps the shared vertex. If
  // linepos finds no position, the line starts or ends there too.
  if (mode == 1) {
    tanpos(n_first, n_last, 1, turn, code, line, x, y);
    if (linepos(n_first, n_last, 1, code, line, x, y, n_start) != 0) n_start = ContourPos{e_last, 0};
    e_end = ContourPos{e_last, 0};
  } else {
    tanpos(e_first, e_last, 2, turn, code, line, x, y);
    if (linepos(e_first, e_last, 2, code, line, x, y, e_end) != 0) e_end = ContourPos{e_last, 0};
    n_start = ContourPos{e_last, 0};
  }
  return 0;
}

short elecut(int e_first, int e_last, int n_first, int n_last, const LineForm& le,
             const LineForm& ln, short ce, short cn, ContourPos& e_end, ContourPos& n_start,
             double& x, double& y, double& angle) {
  auto& el = ts::el;
  const double vx0 = vx(e_last).x, vy0 = vx(e_last).y;
  double sx = vx0, sy = vy0;
  short c1 = ce, c2 = cn;
  angle = 0;
  const bool parallel = Schnit(sx, sy, c1, c2, le, ln, angle) != 0;
  double mx, my;
  footmid(le, ln, ce, cn, vx0, vy0, mx, my);
  const double far = std::hypot(vx0 - sx, vy0 - sy);
  // Lines that double back sharply can meet far away from the contour, which would give a long
  // spike. Such corners, and parallel lines, use the point from footmid.
  if (parallel || (std::fabs(angle) > kHalfPi && far > el.corner_size / 2 && far > el.tolerance)) {
    sx = mx;
    sy = my;
  }
  const ContourPos v{e_last, 0};
  // Tells whether the stretch from a position up to vertex number `to` comes within the tolerance
  // of the corner, measured at the position itself and at the vertices.
  auto near_run = [&](const ContourPos& from, int to) {
    double px, py;
    point_of(from, px, py);
    double best = std::hypot(px - sx, py - sy);
    for (int i = from.vertex; i <= to; ++i) best = std::fmin(best, std::hypot(vx(i).x - sx, vx(i).y - sy));
    return best <= el.tolerance;
  };
  bool ok = linepos(e_first, e_last, 2, ce, le, sx, sy, e_end) == 0 &&
            linepos(n_first, n_last, 1, cn, ln, sx, sy, n_start) == 0;
  // Moving an element's end away from the shared vertex leaves a piece of contour out. That is
  // accepted when the piece passes close to the corner, so no real detail disappears.
  if (ok && earlier(e_end, v)) ok = near_run(e_end, e_last);
  if (ok && earlier(v, n_start)) ok = near_run(v, n_start.vertex);
  if (!ok) {
    // The intersection does not fit the contour, so the point from footmid is used. Where it has
    // no position on an element either, the shared vertex stands in.
    sx = mx;
    sy = my;
    if (linepos(e_first, e_last, 2, ce, le, sx, sy, e_end) != 0) e_end = v;
    if (linepos(n_first, n_last, 1, cn, ln, sx, sy, n_start) != 0) n_start = v;
  }
  x = sx;
  y = sy;
  return 0;
}

short elcheck1() {
  int guard = 0;
  // The guard ends the loop even if the links of the list should form a ring.
  for (Element* e = ts::el.head; e && guard < 1000000; e = e->next, ++guard) {
    if (e->kind != 4) continue;
    double mse;
    fit_line(e, mse);
  }
  return 0;
}

short elcheck2() {
  auto& el = ts::el;
  Element* e = el.head;
  for (int guard = 0; e && guard < 10000000; ++guard) {
    // Tested in every round, because the joins below can reduce a closed contour to one element.
    if (el.head == el.tail && el.closed) {
      single_closed_element(el.head);
      break;
    }
    double var;
    if (e->kind != 4) tangent(e, 1, e->line, var);
    Element* n = after(e);
    if (!n) break;
    // For an element that is no line this field is temporary: here it holds the start tangent, and
    // the next round replaces it with the end tangent.
    if (n->kind != 4) tangent(n, 2, n->line, var);
    e->junction = turn_between(e->line, n->line);
    if (std::fabs(e->junction) > el.corner_angle) {
      e->end_kind = 13;
      e = e == el.tail ? nullptr : n;
      continue;
    }
    // Two curved pieces that meet without a corner become one element. A line beside a curve stays
    // separate, since their junction will be a tangent point.
    if (e->kind != 4 && n->kind != 4) {
      const bool straight_pair = e->kind == 2 && n->kind == 2;
      Element* joined = nullptr;
      if (eljoin(e, n, joined) != 0 || !joined) {
        e = e == el.tail ? nullptr : n;
        continue;
      }
      int straight = 0;
      // Two nearly straight pieces may bend when put together, so the joined one is tested again
      // before it keeps kind 2.
      if (straight_pair) getest2(first_vertex(joined), joined->last, straight);
      joined->kind = straight_pair && straight ? 2 : 3;
      // The joined element has new tangents, so the junction before it is judged again.
      e = joined->previous ? joined->previous : joined;
      continue;
    }
    e = e == el.tail ? nullptr : n;
  }
  return 0;
}

short elcheck3() {
  auto& el = ts::el;
  int guard = 0;
  // Settles the undecided kind 2: each such element becomes a line (4) or a curve (3).
  for (Element* e = el.head; e && guard < 1000000; e = e->next, ++guard) {
    if (e->kind != 2) continue;
    Element* p = e->previous;
    Element* n = after(e);
    double mse;
    // Between two corners, or at the contour's ends, no smooth neighbour depends on the shape, so
    // the line is taken without further tests.
    if ((!p || p->end_kind == 13) && (!n || e->end_kind == 13)) {
      fit_line(e, mse);
      e->kind = 4;
      continue;
    }
    // fit_line overwrites the line; the old one is restored if the element turns out to be a
    // curve.
    const LineForm keep = e->line;
    fit_line(e, mse);
    if (mse <= 1e-7) {
      e->kind = 4;
      continue;
    }
    LineForm t;
    double e1, e2;
    tangent(e, 1, t, e1);
    tangent(e, 2, t, e2);
    // The line wins when half its error is no more than that of both end tangents together. An
    // error of 0.3 against 0.1 and 0.1 gives 0.15 <= 0.2, a line.
    if (0.5 * mse <= e1 + e2) {
      e->kind = 4;
    } else {
      e->kind = 3;
      e->line = keep;
    }
  }
  return 0;
}

short elcheck4() {
  auto& el = ts::el;
  if (!el.closed) {
    el.open_start_x = vx(0).x;
    el.open_start_y = vx(0).y;
    if (el.head) el.head->start = ContourPos{0, 0};
  }
  int guard = 0;
  for (Element* e = el.head; e && guard < 1000000; e = e->next, ++guard) {
    double var;
    if (e->kind != 4) tangent(e, 1, e->line, var);
    Element* n = after(e);
    const int ef = first_vertex(e);
    // The last element of an open contour has nothing to meet and ends at its own last vertex.
    if (!n) {
      e->end_x = vx(e->last).x;
      e->end_y = vx(e->last).y;
      e->end = ContourPos{e->last, 0};
      e->end_kind = 13;
      continue;
    }
    // The start tangent goes into a local copy. Written into the element, it would spoil the
    // head's finished line when the tail of a closed contour is handled.
    LineForm start = n->line;
    if (n->kind != 4) tangent(n, 2, start, var);
    // The next element's vertices; the head after the tail of a closed contour starts
    // at the contour's start (vertex 0 repeats the last vertex).
    const int nf = n == el.head ? el.first : first_vertex(n);
    const int nl = n->last;
    ContourPos e_end, n_start;
    double x, y;
    // Corners, two lines in a row and two curves that were not joined get one corner point. A
    // tangent point needs exactly one line, on which it can lie.
    if (e->end_kind == 13 || (e->kind == 4 && n->kind == 4) || (e->kind != 4 && n->kind != 4)) {
      double angle;
      elecut(ef, e->last, nf, nl, e->line, start, e->line.code, start.code, e_end, n_start, x, y, angle);
      e->end_kind = 13;
    } else if (e->kind != 4) {
      eletan(ef, e->last, nf, nl, start, start.code, e->junction, 1, e_end, n_start, x, y);
      e->end_kind = 15;
    } else {
      eletan(ef, e->last, nf, nl, e->line, e->line.code, e->junction, 2, e_end, n_start, x, y);
      e->end_kind = 15;
    }
    e->end = e_end;
    // On a closed contour the head gets its start here in the last round, when the tail is
    // handled.
    n->start = n_start;
    e->end_x = x;
    e->end_y = y;
  }
  return 0;
}

namespace {
// A sharp tip that the scan has blunted: a short curve between two tangent points whose
// lines meet at more than the corner angle, with the contour passing close to where they
// meet. Rounding it would cut off the tip; it is one corner point at the intersection,
// the curve's vertices going to the line before it (or, at the contour's start, after).
void sharpen_blunted_tips() {
  auto& el = ts::el;
  int guard = 0;
  for (Element* e = el.head; e && guard < 100000; ++guard) {
    // Taken before the element may be removed from the list.
    Element* next_e = e->next;
    Element* p = e->previous ? e->previous : (el.closed ? el.tail : nullptr);
    Element* n = after(e);
    // The neighbours must be two different lines, both joined by tangent points, and the curve
    // must be short. With fewer than three elements there is no such pair.
    if (e->kind != 3 || !p || !n || p == n || p == e || n == e || p->kind != 4 || n->kind != 4 ||
        p->end_kind != 15 || e->end_kind != 15 || e->arc > 4 * el.corner_size) {
      e = next_e;
      continue;
    }
    double x = 0, y = 0, angle = 0;
    short c1 = p->line.code, c2 = n->line.code;
    if (Schnit(x, y, c1, c2, p->line, n->line, angle) != 0 || std::fabs(angle) < el.corner_angle) {
      e = next_e;
      continue;
    }
    double nearest = 1e300;
    for (int v = first_vertex(e) - 1; v <= e->last; ++v)
      nearest = std::fmin(nearest, std::hypot(vx(v).x - x, vx(v).y - y));
    // The lines meet too far from the contour, so the curve is a real rounding and stays.
    if (nearest > 1.5 * el.tolerance) {
      e = next_e;
      continue;
    }
    p->end_kind = 13;
    p->end_x = x;
    p->end_y = y;
    p->junction = angle;
    // The line after the tip now begins where the removed curve began.
    n->start = e->start;
    if (e == el.head) {
      // At the contour's start the line before is the tail, so its vertex range cannot grow over
      // the start. With the head gone, first_vertex gives the curve's vertices to the next line.
      el.head = n;
      n->previous = nullptr;
    } else {
      // Taking over the curve's last vertex keeps the ranges without a gap, since the next
      // element's first vertex is counted from it.
      p->last = e->last;
      p->arc += e->arc;
      p->end = e->end;
      p->next = e->next;
      if (e->next) e->next->previous = p;
      if (el.tail == e) el.tail = p;
    }
    e = next_e;
  }
}
}  // namespace

short elcheck() {
  auto& el = ts::el;
  Element* h = el.head;
  if (!h) return 0;
  auto closed_smooth = [&]() {
    Element* e = el.head;
    e->end_kind = 14;
    e->start = ContourPos{0, 0};
    e->end = ContourPos{e->last, 0};
  };
  // A closed contour of one element without a corner needs no junctions; it starts and ends at the
  // same smooth point.
  if (el.closed && h == el.tail && h->end_kind != 13) {
    closed_smooth();
    return 0;
  }
  // The order is fixed: the lines are fitted first because the turns are measured against them,
  // then pieces are joined, undecided kinds settled and junctions placed. The tips come last, as
  // they look for the tangent points just set.
  elcheck1();
  elcheck2();
  // The joins may have left a single smooth element, which is finished like the case above.
  if (el.head == el.tail && el.head->end_kind == 14) {
    closed_smooth();
    return 0;
  }
  elcheck3();
  elcheck4();
  sharpen_blunted_tips();
  return 0;
}
