// Element-to-QK assembly: the element chain of a contour written as QK points into the
// point list: the start point, every element's end point and, for every element that is
// not a line, the curve points that the curve set-up places, the curve check adds where
// the curve strays from the contour and the curve improvement moves onto the outline's
// extreme points; the check runs once more after those moves. At the end close points
// are merged and a closed outline is closed on its start point.
#include <cmath>

#include "tracer_state.h"

using namespace tracer;
namespace ts = tracer_state;

namespace {
short append(short kind, double x, double y, ContourPos pos) { return ins_coknot(kind, x, y, pos, 0); }

// Drops the entry that holds the element's end point: the last one, or the last one at
// that place when the curve routines put a point behind it.
void drop_end_point(double x, double y) {
  auto& l = ts::list;
  if (l.count <= 0) return;
  int at = l.count - 1;
  while (at > 0 && !(l.points[2 * at] == x && l.points[2 * at + 1] == y)) --at;
  if (!(l.points[2 * at] == x && l.points[2 * at + 1] == y)) at = l.count - 1;
  for (int k = at; k + 1 < l.count; ++k) {
    l.kinds[k] = l.kinds[k + 1];
    l.points[2 * k] = l.points[2 * k + 2];
    l.points[2 * k + 1] = l.points[2 * k + 3];
    l.positions[k] = l.positions[k + 1];
  }
  --l.count;
}
}  // namespace

short eltoqk(double merge_distance) {
  auto& el = ts::el;
  Element* head = el.head;
  if (!head) return 0;
  const bool single = el.closed && head == el.tail && head->kind != 4 && head->end_kind == 14;
  if (single) {
    // Placed by the curve routines.
  } else if (el.closed) {
    if (const short r = append(el.tail->end_kind, el.tail->end_x, el.tail->end_y, head->start)) return r;
  } else {
    if (const short r = append(12, el.open_start_x, el.open_start_y, head->start)) return r;
  }
  int guard = 0;
  for (Element* e = head; e && guard < 1000000; e = e->next, ++guard) {
    Element* n = e->next ? e->next : (el.closed ? el.head : nullptr);
    if (e->kind == 4) {
      const ContourPos at = e->end_kind == 15 || !n ? e->end : n->start;
      if (const short r = append(e->end_kind, e->end_x, e->end_y, at)) return r;
      continue;
    }
    if (n == e && e->end_kind == 14) {
      if (const short r = cusetp(e)) return r;
      stp0_coknot(e->last);
      if (const short r = cucheck(e)) return r;
      if (const short r = cuimpr()) return r;
      if (const short r = cucheck(e, false)) return r;  // after the moves, as below
      continue;
    }
    if (const short r = cusetp(e)) return r;
    const bool tangent = e->end_kind == 15 && n;
    if (tangent) {
      if (e == el.tail) {
        const int k = e->last;
        if (n->start.vertex >= 0) n->start.vertex += k;
        if (n->end.vertex >= 0) n->end.vertex += k;
      }
      if (const short r = append(15, e->end_x, e->end_y, n->start)) return r;
      if (const short r = append(n->end_kind, n->end_x, n->end_y, n->end)) return r;
    } else {
      if (const short r = append(e->end_kind, e->end_x, e->end_y, e->end)) return r;
    }
    if (const short r = cucheck(e)) return r;
    if (const short r = cuimpr()) return r;
    // The improvement moves points onto the outline's extremes and adds some there; a
    // span beside a moved point may then stray beyond the tolerance: checked again, the
    // tangent points staying where the first check put them.
    if (const short r = cucheck(e, false)) return r;
    if (tangent) {
      del_coknot(0, ContourPos());
    } else if (n) {
      drop_end_point(e->end_x, e->end_y);
      if (const short r = append(e->end_kind, e->end_x, e->end_y, n->start)) return r;
    }
  }
  if (const short r = dop_coknot(merge_distance)) return r;
  if (el.closed) stp_coknot();
  return 0;
}
