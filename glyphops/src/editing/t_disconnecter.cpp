// T-disconnecter: two picked points of a QK glyph reconnected through two bridges.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "char_geometry.h"
#include "corvex_glyph.h"
#include "disconnecters.h"
#include "disconnect_shared.h"
#include "glyph_header.h"
#include "outline_toolbox.h"
#include "section_geometry.h"

namespace {

// Directions are compared through the dot and cross products of unit vectors, which are the cosine
// and sine of the angle between them. kAligned and kTurn express the same limit of 0.007 rad, one
// for each product.
constexpr float kAligned = 0.9999755f;  // cos 0.007
constexpr float kTurn = 0.007f;
constexpr float kSteep = 0.96891f;      // cos 0.25
constexpr int kTJunction = 0x1000;

// The work context of one call.
struct Context {
  // Number of slots in every point list. The input lists k, x and y also serve as scratch:
  // positions from n upward hold the bridge under construction, so they need room beyond the
  // glyph's own points.
  int capacity;
  const int* closing;
  const int* active;
  const float *xmin, *xmax, *ymin, *ymax;
  short* k;
  float* x;
  float* y;
  float *pc, *ps, *pg, *pc0, *ps0, *pds;
  int n;
  int contours;
  short* ok;
  float* ox;
  float* oy;
  int out = 0;
  int bridge = 0;       // bridge points
  int bridge_first = 0; // position of the first bridge slot
};

// A picked point with its contour. All positions count from 0, while the closing list of Context
// counts from 1. The closing point is the second record of the start point and carries its real
// kind, as the start itself has kind 12.
struct End {
  int pos, contour, first, closing;
  short kind;
};

// A picked point as seen in one direction of travel. The fields arrival, at and leaving are
// positions in the point lists; dot and cross relate one of the two directions to the chord and
// are filled in by set_products.
struct Geometry {
  float x = 0, y = 0;
  short kind = 13;
  float ax = 1, ay = 0;  // arrival direction
  float lx = 1, ly = 0;  // leaving direction
  int arrival = 0, at = 0, leaving = 0;
  short arrival_curved = 0, leaving_curved = 0;
  float dot = 0, cross = 0;
};

struct Job {
  Context* c;
  int options;
  int overlap;
  short nested, same_sense;
  End e1, e2;
  Geometry s, e;
  float ux, uy, len;
  int next_contour;  // contour where the crossing test of the last width stopped
};

// For unit vectors this is the sine of the angle from a to b; its sign tells on which side of a
// the vector b lies.
float cross(float ax, float ay, float bx, float by) { return ax * by - ay * bx; }

// --- list operations --------------------------------------------------------------

int push_bridge(Context& c, float px, float py, short kind) {
  const int pos = c.bridge_first + c.bridge;
  // The last slot stays free: with a capacity of 100 the highest position written is 98.
  if (pos + 1 >= c.capacity) return kTDisconnectBuffer;
  c.x[pos] = px;
  c.y[pos] = py;
  c.k[pos] = kind;
  ++c.bridge;
  return 0;
}

int push_bridge_copy(Context& c, int from, short kind) {
  return push_bridge(c, c.x[from], c.y[from], kind);
}

int push_out(Context& c, float px, float py, short kind) {
  if (c.out + 1 >= c.capacity) return kTDisconnectBuffer;
  c.ox[c.out] = px;
  c.oy[c.out] = py;
  c.ok[c.out] = kind;
  ++c.out;
  return 0;
}

// Positions from .. to (inclusive) onto the output list, forward or backward.
int push_out_range(Context& c, int from, int to) {
  // An empty range cannot be expressed here, because from > to means backward. Callers with a
  // possibly empty range have to test it first, as append in t_disconnect does.
  const int step = from <= to ? 1 : -1;
  for (int p = from;; p += step) {
    if (int r = push_out(c, c.x[p], c.y[p], c.k[p]); r != 0) return r;
    if (p == to) break;
  }
  return 0;
}

// The contour as a ring of positions first .. closing - 1 (the first point stands with
// the closing point's kind).
int ring_next(int q, int dir, int first, int closing) {
  // With first = 0 and closing = 4 the ring is 0, 1, 2, 3: forward from 3 leads to 0, backward
  // from 0 leads to 3, and position 4 is taken as 0.
  if (q == closing) q = first;
  q += dir;
  if (q >= closing) return first;
  if (q < first) return closing - 1;
  return q;
}

// The glyph's points of a contour strictly between `from` and `to` in the direction of
// travel (all but `from` when to = from).
int copy_contour_run(Context& c, const End& e, int from, int to, int dir) {
  const int f = e.first, l = e.closing;
  // The walk never stands on the closing position, so a target there must become the first
  // position or the loop would not end.
  const int stop = to == l ? f : to;
  // Stepping before the first comparison is what makes from = to a full round: in a ring 0..3 with
  // both at 2, the run is 3, 0, 1.
  for (int q = ring_next(from, dir, f, l); q != stop; q = ring_next(q, dir, f, l)) {
    // A 12 copied into the middle of a run would be read as the start of a new contour by
    // tidy_output.
    const short kind = q == f ? c.k[l] : c.k[q];
    if (int r = push_out(c, c.x[q], c.y[q], kind); r != 0) return r;
  }
  return 0;
}

// --- geometry ---------------------------------------------------------------------

void unit(float x1, float y1, float x2, float y2, float& ux, float& uy) {
  float len;
  vekto_(x1, y1, x2, y2, len, ux, uy);
}

// Finds neighbours and directions at a picked point for travel along (dir 1) or against (dir -1)
// the stored order. Start and closing record are one point here: coordinates and tangent come from
// the start, the kind from the closing record.
void end_geometry(const Context& c, const End& e, int dir, Geometry& g) {
  const int at = e.pos == e.closing ? e.first : e.pos;
  const int kp = e.pos == e.first ? e.closing : e.pos;
  g.at = at;
  g.x = c.x[at];
  g.y = c.y[at];
  g.kind = c.k[kp];
  const int next = at + 1;
  int prev = kp - 1;
  // The start point's 12 says nothing about the segment, so the closing record replaces it as
  // neighbour. For a contour 0..4 the predecessor of position 1 is therefore 4, not 0.
  if (prev < e.first || c.k[prev] == 12) prev = e.closing;
  g.arrival = dir > 0 ? prev : next;
  g.leaving = dir > 0 ? next : prev;
  const float tx = c.pc[at], ty = c.ps[at];
  // At a corner the two sides have separate tangents: pg holds the one before the point, pc and ps
  // the one after it. For kp below 2 no pg pair exists and the pc/ps tangent stands in.
  const float gx = kp >= 2 ? c.pg[kp - 2] : tx, gy = kp >= 2 ? c.pg[kp - 1] : ty;
  if (g.kind == 13) {
    if (c.k[g.arrival] == 14) {
      // Against the stored order the sides change roles, so the tangent after the point, negated,
      // becomes the arrival direction.
      g.ax = dir > 0 ? gx : -tx;
      g.ay = dir > 0 ? gy : -ty;
    } else {
      unit(c.x[g.arrival], c.y[g.arrival], g.x, g.y, g.ax, g.ay);
    }
    if (c.k[g.leaving] == 14) {
      g.lx = dir > 0 ? tx : -gx;
      g.ly = dir > 0 ? ty : -gy;
    } else {
      unit(g.x, g.y, c.x[g.leaving], c.y[g.leaving], g.lx, g.ly);
    }
  } else {
    // Away from corners one tangent serves both sides, turned round for backward travel.
    g.ax = g.lx = static_cast<float>(dir) * tx;
    g.ay = g.ly = static_cast<float>(dir) * ty;
  }
  // A segment counts as curved when either of its ends is a 14. The bridge builders choose their
  // end kinds by the same rule.
  g.arrival_curved = (g.kind == 14 || c.k[g.arrival] == 14) ? 1 : 0;
  g.leaving_curved = (g.kind == 14 || c.k[g.leaving] == 14) ? 1 : 0;
}

// Relates the arrival at s and the departure at e to the chord direction. It must run again
// whenever s, e, ux or uy change, since build_bridge decides by these products alone.
void set_products(Job& j) {
  j.s.dot = j.s.ax * j.ux + j.s.ay * j.uy;
  j.s.cross = cross(j.s.ax, j.s.ay, j.ux, j.uy);
  j.e.dot = j.e.lx * j.ux + j.e.ly * j.uy;
  j.e.cross = cross(j.e.lx, j.e.ly, j.ux, j.uy);
}

// --- bridge shapes ------------------------------------------------------------------

int straight_bridge(Job& j, float t) {
  // Follows the arrival direction for t, then runs parallel to the chord until it meets the
  // leaving tangent. With S (0,0), arrival (0.6,0.8), E (100,0), leaving (0.6,-0.8) and t = 25,
  // the corners are (15,20) and, with s = 70, (85,20).
  Context& c = *j.c;
  const Geometry &S = j.s, &E = j.e;
  // If the neighbour is a 14, a 15 is enough here. Otherwise the point itself must be the 14, or
  // the adjoining segment would have none at either end and turn straight.
  const short ks = !S.arrival_curved ? 13 : (c.k[S.arrival] == 14 ? 15 : 14);
  if (int r = push_bridge(c, S.x, S.y, ks); r != 0) return r;
  const float px = S.x + t * S.ax, py = S.y + t * S.ay;
  const float den = E.ly * j.ux - E.lx * j.uy;
  const float s = den != 0 ? ((py - E.y) * E.lx - (px - E.x) * E.ly) / den : 0;
  int r = 0;
  // A negative s means that t reaches past the meeting point of both tangents, so that point
  // becomes the single corner. In the example above they meet at (50,66.7), for t about 83.3.
  if (s < 0) {
    const float d = E.ly * S.ax - E.lx * S.ay;
    const float kk = d != 0 ? (E.ly * (E.x - S.x) - E.lx * (E.y - S.y)) / d : 0;
    r = push_bridge(c, S.x + kk * S.ax, S.y + kk * S.ay, 13);
  } else {
    const float mx = px + s * j.ux, my = py + s * j.uy;
    // Two corners at most 0.1 apart are merged into their midpoint, which avoids a tiny segment.
    if (s <= 0.1f) {
      r = push_bridge(c, 0.5f * (px + mx), 0.5f * (py + my), 13);
    } else {
      r = push_bridge(c, px, py, 13);
      if (r == 0) r = push_bridge(c, mx, my, 13);
    }
  }
  if (r != 0) return r;
  const short ke = !E.leaving_curved ? 13 : (c.k[E.leaving] == 14 ? 15 : 14);
  return push_bridge(c, E.x, E.y, ke);
}

int curved_bridge(Job& j, float t) {
  // The bridge is a quadratic Bezier curve from S to E whose control point q is where the two
  // tangents meet. A line parallel to the chord through the point t along the arrival direction
  // cuts off its top, leaving curve, straight piece, curve.
  Context& c = *j.c;
  const Geometry &S = j.s, &E = j.e;
  const float d = E.ly * S.ax - E.lx * S.ay;
  const float kk = d != 0 ? (E.ly * (E.x - S.x) - E.lx * (E.y - S.y)) / d : 0;
  const float qx = S.x + kk * S.ax, qy = S.y + kk * S.ay;
  auto B = [&](float r, float& bx, float& by) {
    const float a = (1 - r) * (1 - r), b = 2 * r * (1 - r), e = r * r;
    bx = a * S.x + b * qx + e * E.x;
    by = a * S.y + b * qy + e * E.y;
  };
  const float px = S.x + t * S.ax, py = S.y + t * S.ay;
  const float Dx = S.x - qx, Dy = S.y - qy;
  const float Fx = S.x - 2 * qx + E.x, Fy = S.y - 2 * qy + E.y;
  const float fu = cross(Fx, Fy, j.ux, j.uy);
  int crossings = 0;
  float r1 = 1, r2 = 1;
  if (fu != 0) {
    // Inserting the curve into the line equation gives r*r - 2*g*r + h = 0. For the example at
    // straight_bridge g = 0.5 and h = 0.15, so the cuts lie at r of about 0.184 and 0.816.
    const float g = cross(Dx, Dy, j.ux, j.uy) / fu;
    const float h = cross(S.x - px, S.y - py, j.ux, j.uy) / fu;
    const float disc = g * g - h;
    if (disc > 0) {
      const float w = std::sqrt(disc);
      r1 = g - w;
      r2 = g + w;
      crossings = 2;
    } else if (disc == 0) {
      r1 = r2 = g;
      crossings = 1;
    }
    // Crossings outside the curve's own stretch are none.
    if (crossings > 0 && (r1 <= 0 || r2 >= 1)) {
      crossings = 0;
      r1 = r2 = 1;
    }
  }
  float dot = S.ax * E.lx + S.ay * E.ly;
  // Rounding can push the product slightly beyond 1, where acos would return NaN.
  dot = dot > 1 ? 1 : (dot < -1 ? -1 : dot);
  const float angle = std::acos(dot);
  // Share of the curve parameter that corresponds to half a radian of turn. Parallel tangents give
  // a huge step and so no inner points.
  const float step = angle > 0 ? 0.5f / angle : 1e30f;
  const float stretch = crossings > 0 ? r1 : 1;
  // The 0.1 lets a nearly full step count. A turn of 1.85 rad without cuts gives 1 / 0.27 = 3.7
  // and m = 3.
  const int m = static_cast<int>(stretch / step + 0.1f);
  // Without an inner 14 the end point has to carry the 14 itself, or the first stretch would
  // become straight. The last point is treated in the same way.
  if (int r = push_bridge(c, S.x, S.y, (m < 1 || S.arrival_curved) ? 14 : 15); r != 0) return r;
  for (int i = 1; i <= m; ++i) {
    float bx, by;
    B(stretch * static_cast<float>(i) / static_cast<float>(m + 1), bx, by);
    if (int r = push_bridge(c, bx, by, 14); r != 0) return r;
  }
  int last_inner = m;
  if (crossings > 0) {
    float bx, by;
    // The cuts become corners of kind 13, so the part between them is straight.
    B(r1, bx, by);
    if (int r = push_bridge(c, bx, by, 13); r != 0) return r;
    if (crossings == 2) {
      B(r2, bx, by);
      if (int r = push_bridge(c, bx, by, 13); r != 0) return r;
    }
    const float rest = 1 - r2;
    const int m2 = static_cast<int>(rest / step + 0.1f);
    for (int i = 1; i <= m2; ++i) {
      B(r2 + rest * static_cast<float>(i) / static_cast<float>(m2 + 1), bx, by);
      if (int r = push_bridge(c, bx, by, 14); r != 0) return r;
    }
    last_inner = m2;
  }
  return push_bridge(c, E.x, E.y, (last_inner < 1 || E.leaving_curved) ? 14 : 15);
}

// --- crossing test ------------------------------------------------------------------

bool bridge_crosses_contour(const Context& c, int contour, float bx0, float bx1, float by0,
                            float by1) {
  // Contours whose box does not touch the box of the bridge are passed over before the costly
  // segment by segment test.
  if (c.xmax[contour] < bx0 || c.xmin[contour] > bx1 || c.ymax[contour] < by0 ||
      c.ymin[contour] > by1)
    return false;
  // closing counts from 1, so the preceding contour's entry is already this contour's first
  // position counted from 0.
  const int first = contour == 0 ? 0 : c.closing[contour - 1];
  const int last = c.closing[contour] - 1;
  const int b0 = c.bridge_first, cnt = c.bridge;
  const float fx = c.x[b0], fy = c.y[b0];
  const float lx = c.x[b0 + cnt - 1], ly = c.y[b0 + cnt - 1];
  int records = 0;
  for (int s = 0; s + 1 < cnt; ++s) {
    const int i1 = b0 + s + 1, i2 = b0 + s + 2;  // counted from 1
    for (int p = first; p < last; ++p) {
      const int j1 = p + 1, j2 = p + 2;
      float xc = 0, yc = 0;
      int st = 1;
      section_crossing_(c.k, c.x, c.y, c.pc, c.ps, c.pg, i1, i2, j1, j2, xc, yc, st);
      if (st != 0) continue;
      records += 2;
      // Other crossings return at once, so this count grows through tolerated contacts at the
      // bridge ends; the 51st contact is treated as a crossing.
      if (records > 100) return true;
      const float d0 = (xc - fx) * (xc - fx) + (yc - fy) * (yc - fy);
      const float d1 = (xc - lx) * (xc - lx) + (yc - ly) * (yc - ly);
      // Contacts within 0.1 of a bridge end (0.01 is the squared distance) are expected, because
      // both ends lie on contours. At the far end the last two bridge segments are tolerated.
      if (s == 0 && d0 <= 0.01f) continue;
      if (s >= cnt - 3 && d1 <= 0.01f) continue;
      return true;
    }
  }
  return false;
}

// --- one bridge ---------------------------------------------------------------------

int build_bridge(Job& j) {
  // Leaves the bridge from S to E in the slots from n + 1 on. The next call overwrites them, so
  // the caller must copy what it needs before that.
  Context& c = *j.c;
  const Geometry &S = j.s, &E = j.e;
  c.bridge_first = c.n + 1;
  c.bridge = 0;
  if (c.n + 1 >= c.capacity) return kTDisconnectBuffer;
  // The arrival neighbour sits just ahead of the bridge, giving curve_tangents_ the segment that
  // leads into the first bridge point.
  c.x[c.n] = c.x[S.arrival];
  c.y[c.n] = c.y[S.arrival];
  c.k[c.n] = 13;
  auto direct = [&](short ks, short ke) {
    c.bridge = 0;
    if (int r = push_bridge(c, S.x, S.y, ks); r != 0) return r;
    return push_bridge(c, E.x, E.y, ke);
  };
  // A kind of 0 means undecided. An end that runs along the chord, forward or backward, settles
  // its kind and makes the bridge a direct line; the other end then stays smooth if it is curved
  // and within 0.25 rad of the chord.
  short ks = 0, ke = 0;
  if (S.dot >= kAligned)
    ks = S.arrival_curved ? 14 : 13;
  else if (S.dot <= -kAligned)
    ks = 13;
  if (E.dot >= kAligned)
    ke = E.leaving_curved ? 14 : 13;
  else if (E.dot <= -kAligned)
    ke = 13;
  if (ks != 0 && ke == 0) ke = (!E.leaving_curved || E.dot < kSteep) ? 13 : 14;
  if (ke != 0 && ks == 0) ks = (!S.arrival_curved || S.dot < kSteep) ? 13 : 14;
  if (ks != 0 && ke != 0) return direct(ks, ke);
  // Opposite signs mean that the outline leaves the chord and returns to it on the same side, so
  // there is room for a widened bridge. Otherwise a direct line with two corners is used.
  const bool opposite = (S.cross >= kTurn && E.cross <= -kTurn) ||
                        (S.cross <= -kTurn && E.cross >= kTurn);
  if (!opposite) return direct(13, 13);
  const bool both_curved = S.arrival_curved && E.leaving_curved;
  const bool mixed = S.arrival_curved != E.leaving_curved;
  const bool second = both_curved || (mixed && (j.options & 0x400) != 0);
  // Two groups of five option bits describe the shape: the upper one for two curved ends, and for
  // mixed ends if 0x400 is set, the lower one otherwise. Options 0x148 give 0x0A (curved, tested)
  // and 0x08 (straight, tested).
  const int sub = second ? (j.options >> 5) & 0x1F : j.options & 0x1F;
  bool curved = false;
  if ((sub & 3) == 2) {
    const float turn = cross(S.ax, S.ay, E.lx, E.ly);
    // The curve needs a real turn from arrival to leaving, towards the chord; failing that, the
    // straight shape is used.
    curved = ((turn > 0) == (S.cross > 0)) && std::fabs(turn) > kTurn;
  }
  const bool test = (sub & 8) != 0;
  // Converts the overlap, measured at right angles to the chord, into a distance along the arrival
  // direction: 20 at a sine of 0.8 gives 25. The test for opposite signs above keeps the divisor
  // at 0.007 or more.
  const float w0 = j.overlap < 1 ? 0.0f : static_cast<float>(j.overlap) / std::fabs(S.cross);
  // Tries ten widths, from the full one down to a tenth of it, such as 25, 22.5 and so on to 2.5.
  // An overlap below 1 skips the loop, and if every width crosses a contour the direct line
  // remains.
  for (int step = 0; step < 10 && w0 > 0; ++step) {
    const float w = w0 - static_cast<float>(step) * (w0 / 10);
    c.bridge = 0;
    if (int r = curved ? curved_bridge(j, w) : straight_bridge(j, w); r != 0) return r;
    if (!test) return 0;
    const int b0 = c.bridge_first, bl = b0 + c.bridge - 1;
    // Both ends are drawn in by 0.1 along the chord for the test, so that they do not lie exactly
    // on the contours they belong to. An accepted bridge gets its exact end points back below.
    c.x[b0] += 0.1f * j.ux;
    c.y[b0] += 0.1f * j.uy;
    c.x[bl] -= 0.1f * j.ux;
    c.y[bl] -= 0.1f * j.uy;
    float x0 = c.x[b0], x1 = x0, y0 = c.y[b0], y1 = y0;
    for (int p = b0; p <= bl; ++p) {
      x0 = std::fmin(x0, c.x[p]);
      x1 = std::fmax(x1, c.x[p]);
      y0 = std::fmin(y0, c.y[p]);
      y1 = std::fmax(y1, c.y[p]);
    }
    // The leaving neighbour is added just for the tangent calculation, which needs the segment
    // after the last bridge point, and is dropped again afterwards.
    if (int r = push_bridge_copy(c, E.leaving, 13); r != 0) return r;
    const int lead = c.n + 1, tail = c.n + c.bridge + 1;  // counted from 1
    curve_tangents_(lead, tail, c.k, c.x, c.y, c.pc, c.ps, c.pg, c.pc0, c.ps0, c.pds);
    --c.bridge;
    bool crossed = false;
    // A narrower try resumes at the contour that stopped the wider one; contours already passed
    // are not tested again. t_junction resets this position before each bridge.
    for (int ct = j.next_contour; ct < c.contours; ++ct) {
      if (!c.active[ct]) continue;
      if (bridge_crosses_contour(c, ct, x0, x1, y0, y1)) {
        j.next_contour = ct;
        crossed = true;
        break;
      }
    }
    if (!crossed) {
      c.x[b0] = S.x;
      c.y[b0] = S.y;
      c.x[bl] = E.x;
      c.y[bl] = E.y;
      return 0;
    }
  }
  return direct(13, 13);
}

// --- the junction -------------------------------------------------------------------

int t_junction(Job& j) {
  // Joins the arrival at the first point to the departure from the second and vice versa. One
  // contour falls into two, two contours merge into one. With positions 0..6 and points 1 and 4
  // the results are 1, bridge, 4, 5, 0, 1 and 4, bridge, 1, 2, 3, 4.
  Context& c = *j.c;
  const End &a = j.e1, &b = j.e2;
  const bool same = a.contour == b.contour;
  if (same) {
    // These tests, including the wrap at the contour's start, rely on the first point having the
    // lower position, which t_disconnect ensures.
    if (a.pos == b.pos || (a.pos == a.first && b.pos == a.closing)) return kTDisconnectIdentical;
    if (b.pos == a.pos + 1 || (a.pos == a.first && b.pos == a.closing - 1) ||
        (a.pos == a.first + 1 && b.pos == a.closing))
      return kTDisconnectNeighbours;
  }
  // The second contour is travelled backward if its sense does not suit the merge: nested contours
  // of equal sense, or separate ones of opposite sense.
  const int dir2 = (!same && j.nested == j.same_sense) ? -1 : 1;
  j.next_contour = 0;
  end_geometry(c, a, 1, j.s);
  end_geometry(c, b, dir2, j.e);
  vekto_(j.s.x, j.s.y, j.e.x, j.e.y, j.len, j.ux, j.uy);
  set_products(j);
  if (int r = build_bridge(j); r != 0) return r;
  const int b0 = c.bridge_first;
  // The second bridge reuses the same slots, so the first bridge's start is saved now. It later
  // closes the contour with its real kind, while the opening record gets 12.
  const float aside_x = c.x[b0], aside_y = c.y[b0];
  const short aside_k = c.k[b0];
  if (int r = push_out(c, j.s.x, j.s.y, 12); r != 0) return r;
  for (int p = b0 + 1; p < b0 + c.bridge; ++p)
    if (int r = push_out(c, c.x[p], c.y[p], c.k[p]); r != 0) return r;
  if (same) {
    if (int r = copy_contour_run(c, a, b.pos, a.pos, 1); r != 0) return r;
    if (int r = push_out(c, aside_x, aside_y, aside_k); r != 0) return r;
  } else {
    if (int r = copy_contour_run(c, b, b.pos, b.pos, dir2); r != 0) return r;
  }
  // Second bridge, from the second point back to the first.
  j.next_contour = 0;
  end_geometry(c, b, dir2, j.s);
  end_geometry(c, a, 1, j.e);
  j.ux = -j.ux;
  j.uy = -j.uy;
  set_products(j);
  if (int r = build_bridge(j); r != 0) return r;
  if (same) {
    if (int r = push_out(c, j.s.x, j.s.y, 12); r != 0) return r;
    for (int p = b0 + 1; p < b0 + c.bridge; ++p)
      if (int r = push_out(c, c.x[p], c.y[p], c.k[p]); r != 0) return r;
    if (int r = copy_contour_run(c, a, a.pos, b.pos, 1); r != 0) return r;
    if (int r = push_out(c, c.x[b0], c.y[b0], c.k[b0]); r != 0) return r;
  } else {
    // The merged contour goes on here, so the second bridge is copied with its first point and no
    // new 12 is written.
    for (int p = b0; p < b0 + c.bridge; ++p)
      if (int r = push_out(c, c.x[p], c.y[p], c.k[p]); r != 0) return r;
    if (int r = copy_contour_run(c, a, a.pos, a.pos, 1); r != 0) return r;
    if (int r = push_out(c, aside_x, aside_y, aside_k); r != 0) return r;
  }
  return 0;
}

// Start points and straight-line points of every contour now in the output lists.
void tidy_output(Context& c) {
  // Must run before the untouched contours are appended, or their start points and straight-line
  // points would be changed too.
  int first = 1;
  while (first <= c.out) {
    int last = first;
    while (last < c.out && c.ok[last] != 12) ++last;  // ok[last] is point last + 1
    move_start_point_(first, last, c.ok, c.ox, c.oy);
    remove_collinear_in_contour_(c.out, first, last, c.ok, c.ox, c.oy);
    first = last + 1;
  }
}

}  // namespace

void t_disconnect(const int& capacity, const int* closing, const int* sense,
                  const int* active, const float* xmin, const float* xmax, const float* ymin,
                  const float* ymax, short* kinds, short* out_kinds, float* x, float* out_x,
                  float* y, float* out_y, float* pc, float* ps, float* pg, float* pc0,
                  float* ps0, float* pds, int& n, const int& contours, const int& mode,
                  const int& overlap, const int& first_point, const int& second_point,
                  const int& first_contour, const int& second_contour, int& status) {
  // Filled by position, so the order must match the declaration of Context. The copied n stays at
  // the input count and marks where the scratch slots begin.
  Context c{capacity, closing, active, xmin, xmax, ymin, ymax, kinds, x, y,
            pc, ps, pg, pc0, ps0, pds, n, contours, out_kinds, out_x, out_y};
  // On failure the output lists receive the input points, replacing anything partly written, and n
  // keeps its value.
  auto plain_copy = [&](int st) {
    for (int i = 0; i < n && i < capacity; ++i) {
      out_kinds[i] = kinds[i];
      out_x[i] = x[i];
      out_y[i] = y[i];
    }
    status = st;
  };
  int p1 = first_point, p2 = second_point, c1 = first_contour, c2 = second_contour;
  // The lower point comes first together with its contour. The neighbour tests and the append
  // ranges below depend on that order.
  if (p1 > p2) {
    std::swap(p1, p2);
    std::swap(c1, c2);
  }
  if (c1 < 1 || c2 < 1 || c1 > contours || c2 > contours || p1 < 1 || p2 > n ||
      n >= capacity) {
    plain_copy(n >= capacity ? kTDisconnectBuffer : kTDisconnectUnreadable);
    return;
  }
  auto make_end = [&](int point, int contour) {
    End e{};
    e.pos = point - 1;
    e.contour = contour - 1;
    // With closing = {5, 9}, contour 2 gets first = 5 and closing = 8, counted from 0.
    e.first = contour == 1 ? 0 : closing[contour - 2];
    e.closing = closing[contour - 1] - 1;
    e.kind = kinds[e.pos];
    return e;
  };
  Job j{};
  j.c = &c;
  j.options = mode & 0xFFF;
  j.overlap = overlap;
  j.e1 = make_end(p1, c1);
  j.e2 = make_end(p2, c2);
  if (j.e1.pos < j.e1.first || j.e1.pos > j.e1.closing || j.e2.pos < j.e2.first ||
      j.e2.pos > j.e2.closing) {
    plain_copy(kTDisconnectUnreadable);  // a point outside the contour it was given with
    return;
  }
  if (c1 != c2) {
    j.same_sense = sense[c1 - 1] == sense[c2 - 1] ? 1 : 0;
    int result = 1;
    point_in_contour_(x, y, j.e1.first + 1, j.e1.closing + 1, x[j.e2.pos], y[j.e2.pos], result);
    // Either contour may lie inside the other, so the reverse test follows unless the first has
    // already answered -1, which it would overwrite.
    if (result != -1)
      point_in_contour_(x, y, j.e2.first + 1, j.e2.closing + 1, x[j.e1.pos], y[j.e1.pos],
                        result);
    j.nested = result == -1 ? 1 : 0;
  }
  int r = kTDisconnectUnknownJunction;
  if ((mode & ~0xFFF) == kTJunction) r = t_junction(j);
  if (r < 0) {
    plain_copy(r);
    return;
  }
  tidy_output(c);
  // The untouched contours in their old order.
  const End &a = j.e1, &b = j.e2;
  const bool same = a.contour == b.contour;
  auto append = [&](int from, int to) {
    return from <= to ? push_out_range(c, from, to) : 0;
  };
  // The gaps before, between and after the picked contours can be empty, for example 0 to -1 when
  // the first contour is picked; append then does nothing.
  int rr = append(0, a.first - 1);
  if (rr == 0 && !same) rr = append(a.closing + 1, b.first - 1);
  if (rr == 0) rr = append(b.closing + 1, n - 1);
  if (rr != 0) {
    plain_copy(rr);
    return;
  }
  n = c.out;
  status = 0;
}

// --- export -----------------------------------------------------------------------

int Corvex_TDisconnecter(QKCharData* glyph, int* /*mode*/, int* firstPoint, int* secondPoint,
                         int* overlap) {
  if (glyph == nullptr || firstPoint == nullptr || secondPoint == nullptr || overlap == nullptr)
    return kTDisconnectUnreadable;
  disconnect_shared::Frame frame(glyph);
  if (!frame.readable()) return kTDisconnectUnreadable;
  const int n = frame.points(), capacity = frame.capacity(), contours = frame.contours();
  // One spare element keeps the lists from being empty when the glyph has no contours.
  std::vector<int> closing(contours + 1), sense(contours + 1), active(contours + 1, 1);
  std::vector<float> xmin(contours + 1), xmax(contours + 1), ymin(contours + 1),
      ymax(contours + 1);
  int c1 = 0, c2 = 0;
  for (int j = 0; j < contours; ++j) {
    const int first = frame.first(j), last = frame.last(j);
    if (*firstPoint >= first && *firstPoint <= last) c1 = j + 1;
    if (*secondPoint >= first && *secondPoint <= last) c2 = j + 1;
    closing[j] = last;
    sense[j] = frame.sense(j);
    const int count = last - first + 1;
    weite_(frame.x() + first - 1, count, xmin[j], xmax[j]);
    weite_(frame.y() + first - 1, count, ymin[j], ymax[j]);
  }
  // A point number outside all contours ends the call before anything is computed or written back.
  if (c1 == 0 || c2 == 0) return kTDisconnectDone;
  // end_geometry reads the tangents at the picked points, so they have to be ready before
  // t_disconnect is called.
  frame.tangents();
  std::vector<short> ok(capacity);
  std::vector<float> ox(capacity), oy(capacity);
  int count = n, status = 0;
  // The mode argument is ignored in favour of this word. Its upper part selects the T-junction;
  // its options give a curved bridge between two curved ends, a straight one otherwise, both with
  // the crossing test.
  const int mode_word = 0x1148;
  t_disconnect(capacity, closing.data(), sense.data(), active.data(), xmin.data(), xmax.data(),
               ymin.data(), ymax.data(), frame.kinds(), ok.data(), frame.x(), ox.data(),
               frame.y(), oy.data(), pc, ps, pg, pc0, ps0, pds, count, contours, mode_word,
               *overlap, *firstPoint, *secondPoint, c1, c2, status);
  if (status != 0) return status;
  // The new headers are built first: the glyph is replaced only when they fit.
  return frame.finish(ok.data(), ox.data(), oy.data(), count, 6 * contours + 8,
                      kTDisconnectBuffer);
}

// Returns a null pointer for status 0, so callers must test the result before printing it. Codes
// without a case of their own share the default text.
const char* Corvex_TDisconnecterMessage(int status) {
  switch (status) {
    case 0:
      return nullptr;
    case kTDisconnectIdentical:
      return "two identical points selected";
    case kTDisconnectNeighbours:
      return "neighboured points selected";
    case kTDisconnectBuffer:
      return "QK-buffer length too small";
    default:
      return "unknown error status";
  }
}
