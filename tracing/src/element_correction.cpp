// Element correction: end segments of corner-bounded straight runs handed over to the
// neighbouring line they continue, and elements shorter than the corner size merged into
// the neighbour they continue best.
#include <cmath>
#include <cstdio>
#include <vector>

#include "tracer_state.h"

using namespace tracer;
namespace ts = tracer_state;

namespace {
constexpr double kPi = 3.141592654;

const VertexRecord& vx(int i) { return ts::el.vertices[i]; }
double dir(int v) { return vx(v).direction; }
double len(int v) { return v <= 0 ? 0.0 : vx(v).length; }
// An element stores just its end; its start follows from the previous element's last. Changing one
// last therefore moves the boundary of both elements, and the two arc sums have to be adjusted
// with it.
int first_vertex(const Element* e) { return e->previous ? e->previous->last + 1 : ts::el.first; }

// The neighbours with the wrap of a closed contour.
Element* before(Element* e) {
  if (e->previous) return e->previous;
  return ts::el.closed && ts::el.tail != e ? ts::el.tail : nullptr;
}
Element* after(Element* e) {
  if (e->next) return e->next;
  return ts::el.closed && ts::el.head != e ? ts::el.head : nullptr;
}

double checked_wtab(int dx, int dy, const char* line) {
  if (dx == 0 && dy == 0) {
    std::printf("%s", line);
    std::fflush(stdout);
  }
  double a;
  Wtab(dx, dy, a);
  return a;
}

}  // namespace

// Takes the kind 2 elements in turn and hands their end segments, one at a time, to an adjoining
// kind 4 element. A vertex stands for the segment that ends in it, so the run s..last begins at
// point s - 1. A nonzero return is an error from vshift.
short elcorg() {
  auto& el = ts::el;
  if (!el.head || el.head == el.tail) return 0;
  const int n = el.last;
  int guard = 0;
  for (Element* e = el.head; e && guard < 1000000; e = e->next, ++guard) {
    if (e->kind != 2) continue;
    int s = first_vertex(e), last = e->last;
    if (last <= s) continue;
    Element* p = before(e);
    Element* q = after(e);
    bool left = p && p->kind == 4, right = q && q->kind == 4;
    // A side that refuses once stays out for this element, while the other may go on. The run
    // keeps at least one segment, as the loop ends when last equals s.
    while ((left || right) && last > s) {
      p = before(e);
      q = after(e);
      left = left && p && p->kind == 4;
      right = right && q && q->kind == 4;
      if (!left && !right) break;
      double dl = 0, dr = 0, a;
      if (left) {
        queldi(p, 2, a);
        dl = std::fabs(angle_difference(a, dir(s)));
      }
      if (right) {
        queldi(q, 1, a);
        dr = std::fabs(angle_difference(dir(last), a));
      }
      // With lines on both sides the smaller bend is tried first; a tie goes to the left.
      const bool take_right = left && right ? dr < dl : right;
      if (!take_right) {
        // Does vertex s's segment continue E rather than P's line?
        double gamma;
        // The chord from point s to point last gives the direction of the run without segment s.
        // If the chord is zero, the next segment's direction takes its place.
        const double cx = vx(last).x - vx(s).x, cy = vx(last).y - vx(s).y;
        if (cx == 0 && cy == 0) gamma = dir(s + 1);
        else Wtabd(cx, cy, gamma);
        const double delta = std::fabs(angle_difference(dir(s), gamma));
        // The segment leaves only if it bends away from the rest of the run at least twice as much
        // as from the line. With dl = 0.1 a delta of 0.15 keeps it here, while 0.3 passes on to
        // the distance test.
        if (delta - 1e-7 < 2 * dl) {
          left = false;
          continue;
        }
        const int r = first_vertex(p) - 1;
        const double beta = checked_wtab(vx(s).x - vx(r).x, vx(s).y - vx(r).y,
                                         "in elcorg Pos.3 Wtab  mit beiden Argumenten = 0 !! \n");
        // Distance of point s - 1 from the straight line between P's start and point s: P's old
        // end may not lie further than the tolerance off the lengthened line.
        const double h = std::sin(angle_difference(dir(s), beta)) * len(s);
        if (std::fabs(h) > el.tolerance) {
          left = false;
          continue;
        }
        p->last += 1;
        p->arc += len(s);
        e->arc -= len(s);
        if (s == el.first && p == el.tail) {
          // P is the tail of a closed contour: the moved vertex becomes the last again.
          if (const short r2 = vshift(1)) return r2;
        }
      } else {
        double gamma;
        const double cx = vx(last - 1).x - vx(s - 1).x, cy = vx(last - 1).y - vx(s - 1).y;
        if (cx == 0 && cy == 0) gamma = dir(last - 1);
        else Wtabd(cx, cy, gamma);
        const double delta = std::fabs(angle_difference(gamma, dir(last)));
        if (delta - 1e-7 < 2 * dr) {
          right = false;
          continue;
        }
        const int qv = q->last;
        const double beta = checked_wtab(vx(qv).x - vx(last - 1).x, vx(qv).y - vx(last - 1).y,
                                         "in elcorg Pos.4 Wtab  mit beiden Argumenten = 0 !! \n");
        const double h = std::sin(angle_difference(dir(last), beta)) * len(last);
        if (std::fabs(h) > el.tolerance) {
          right = false;
          continue;
        }
        const double moved = len(last);
        e->last -= 1;
        e->arc -= moved;
        q->arc += moved;
        if (q == el.head && e == el.tail && el.closed) {
          // The head takes the vertex across the closing point: it becomes the tail.
          const int k = q->last;
          el.head = q->next;
          el.head->previous = nullptr;
          q->previous = e;
          q->next = nullptr;
          e->next = q;
          el.tail = q;
          // With n = 40 and a head ending at vertex 6, the relinked element ends at 46; vshift(6)
          // then brings it to 40 and lets the new head start at vertex 1.
          q->last += n;
          if (const short r2 = vshift(k)) return r2;
        }
      }
      // vshift may have renumbered the vertices, so both bounds are read again.
      s = first_vertex(e);
      last = e->last;
    }
  }
  return 0;
}

// Works in passes: each one scans the chain and plans joins without changing it, then carries them
// out. A pass with an empty plan ends the work, unless the size rule put elements off; that rule
// is then dropped for the remaining passes.
short elcorr() {
  auto& el = ts::el;
  if (!el.head || el.head == el.tail) return 0;
  bool size_rule = true;
  struct Join {
    Element* first;
    Element* second;
    short kind;
  };
  const int max_passes = 4 * (el.last + el.repeat) + 100;
  for (int pass = 0; pass < max_passes; ++pass) {
    if (el.head == el.tail) break;
    std::vector<Join> plan;
    bool deferred = false;
    Element* considered = nullptr;
    bool considered_planned = false;
    int guard = 0;
    for (Element* e = el.head; e && guard < 1000000; e = e->next, ++guard) {
      if (plan.size() >= 20) break;
      if (e->arc >= el.corner_size) continue;
      Element* p = before(e);
      Element* q = after(e);
      const bool previous_planned = considered && considered == p && considered_planned;
      considered = e;
      considered_planned = false;
      // The element just before is already planned for a join, which will change the chain around
      // this one, so this one waits for a later pass.
      if (previous_planned) {
        deferred = true;
        continue;
      }
      if (size_rule) {
        const bool head_rule = el.closed && e == el.head && el.tail->arc < e->arc;
        if (head_rule || (q && q->arc < e->arc)) {
          deferred = true;
          continue;
        }
      }
      const int f = first_vertex(e);
      const int sv = p ? f - 1 : 0;
      const double cx = vx(e->last).x - vx(sv).x, cy = vx(e->last).y - vx(sv).y;
      const double c = std::hypot(cx, cy);
      double gamma;
      Wtabd(cx, cy, gamma);
      // dp is the turn from P into the chord, dn the turn from the chord into Q. Equal signs mean
      // that both bend the same way.
      double dp = kPi, dn = kPi, a;
      if (p) {
        queldi(p, 2, a);
        dp = angle_difference(gamma, a);
      }
      if (q) {
        queldi(q, 1, a);
        dn = angle_difference(a, gamma);
      }
      const double total = p && q ? dp + dn : (p ? dp : dn);
      // Skips turns of about half a circle, where the extended neighbours do not meet. An element
      // without neighbours also ends here, because its total stays at kPi, 1e-7 above the limit.
      if (!(std::fabs(total) < 3.141592554)) continue;
      Element* chosen = nullptr;
      double deviation = 0;
      if (p && q && dp * dn >= -1e-7) {
        // The extended neighbours form a triangle over the chord with base angles dp and dn. With
        // c = 10 and both angles 30 degrees its height is 10 * 0.25 / 0.866 = 2.89. From a base
        // angle of 90 degrees on, the distance from the apex to the nearer chord end is used
        // instead.
        const double sine = std::sin(kPi - total);
        double h;
        if (std::fabs(dp) < kPi / 2 && std::fabs(dn) < kPi / 2)
          h = std::sin(dp) * std::sin(dn) * c / sine;
        else if (std::fabs(dp) >= kPi / 2)
          h = std::sin(dn) * c / sine;
        else
          h = std::sin(dp) * c / sine;
        if (std::fabs(h) <= 2 * el.tolerance) sel_elcorr(p, q, dp, dn, chosen, deviation);
      } else {
        sel_elcorr(p, q, dp, dn, chosen, deviation);
        if (chosen && chosen->kind != 3 && std::fabs(std::sin(deviation) * c) > 2 * el.tolerance)
          chosen = nullptr;
      }
      if (!chosen || chosen == e) continue;
      // With one neighbour on both sides (a two-element closed chain) the side is the
      // one of the smaller deviation, the previous one on a tie.
      const bool next_side = p == q ? std::fabs(dp) - std::fabs(dn) > 1e-7 : chosen == q;
      if (!next_side) plan.push_back({p, e, chosen->kind});
      else plan.push_back({e, q, chosen->kind});
      considered_planned = true;
    }
    if (plan.empty()) {
      if (!deferred) break;
      if (!size_rule) break;
      size_rule = false;
      continue;
    }
    // Carry out the planned joins; an element joined away is replaced by its survivor.
    std::vector<std::pair<Element*, Element*>> gone;
    // An element can occur in two planned joins. If B was merged into A, a later join of B and C
    // has to act on A and C.
    auto resolve = [&](Element* x) {
      for (int hop = 0; hop < 64; ++hop) {
        bool moved = false;
        for (auto& g : gone)
          if (g.first == x) {
            x = g.second;
            moved = true;
            break;
          }
        if (!moved) break;
      }
      return x;
    };
    for (const Join& j : plan) {
      Element* a = resolve(j.first);
      Element* b = resolve(j.second);
      if (a == b || el.head == el.tail) continue;
      Element* joined = nullptr;
      if (eljoin(a, b, joined) != 0 || !joined) continue;
      // eljoin leaves the kind of the surviving record as it was, so the chosen neighbour's kind
      // is set here.
      joined->kind = j.kind;
      gone.push_back({joined == a ? b : a, joined});
    }
    if (el.head == el.tail) el.head->kind = 3;
  }
  return 0;
}
