// Element-to-QK assembly: the element chain of a contour written as QK points into the
// point list (start point, every element's end point), close points merged and a closed
// outline closed on its start point.
//
// The curve routines (curve set-up, curve check and improvement) are not part of this
// build: a curve element gives only its end point (a chord), and a closed contour that
// is one curve is written as the polygon of its vertices.
#include "tracer_state.h"

using namespace tracer;
namespace ts = tracer_state;

namespace {
// Appends a point unsorted; whether it went in (a corner point onto an equal corner
// point is skipped by the list and reported as done).
short append(short kind, double x, double y, ContourPos pos, bool& inserted) {
  const int before = coknot_count();
  const short r = ins_coknot(kind, x, y, pos, 0);
  inserted = r == 0 && coknot_count() > before;
  return r;
}

short polygon_of_vertices() {
  auto& el = ts::el;
  const VertexRecord* v = el.vertices;
  if (const short r = ins_coknot(12, v[0].x, v[0].y, ContourPos{0, 0}, 0)) return r;
  for (int i = 1; i <= el.last; ++i)
    if (const short r = ins_coknot(13, v[i].x, v[i].y, ContourPos{i, 0}, 0)) return r;
  return 0;
}
}  // namespace

short eltoqk(double merge_distance) {
  auto& el = ts::el;
  Element* head = el.head;
  if (!head) return 0;
  // One closed curve: without the curve routines it stays the polygon of its vertices.
  if (el.closed && head == el.tail && head->kind != 4) return polygon_of_vertices();
  bool inserted;
  if (el.closed) {
    if (const short r = append(el.tail->end_kind, el.tail->end_x, el.tail->end_y, head->start, inserted)) return r;
  } else {
    if (const short r = append(12, el.open_start_x, el.open_start_y, head->start, inserted)) return r;
  }
  int guard = 0;
  for (Element* e = head; e && guard < 1000000; e = e->next, ++guard) {
    Element* n = e->next ? e->next : (el.closed ? el.head : nullptr);
    if (e->kind != 4) {
      // A curve element: its curve points would be placed here, sorted by their contour
      // positions; its end point goes behind them.
      if (e->end_kind == 15 && e == el.tail && n) {
        const int k = e->last;
        if (n->start.vertex >= 0) n->start.vertex += k;
        if (n->end.vertex >= 0) n->end.vertex += k;
      }
      const ContourPos at = n ? n->start : e->end;
      if (const short r = append(e->end_kind == 15 ? 15 : e->end_kind, e->end_x, e->end_y, at, inserted)) return r;
    } else {
      const ContourPos at = e->end_kind == 15 || !n ? e->end : n->start;
      if (const short r = append(e->end_kind, e->end_x, e->end_y, at, inserted)) return r;
    }
  }
  if (const short r = dop_coknot(merge_distance)) return r;
  if (el.closed) stp_coknot();
  return 0;
}
