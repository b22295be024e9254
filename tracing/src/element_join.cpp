// Joining neighbouring elements of the chain.
#include <cmath>

#include "tracer_state.h"

using namespace tracer;
namespace ts = tracer_state;

// Prefers the neighbour with the smaller absolute deviation. Within 1e-7 a kind 3 element wins
// over another kind, then the longer arc, and a on equal arcs. With one neighbour missing, the
// other is taken without comparison.
short sel_elcorr(Element* a, Element* b, double dev_a, double dev_b, Element*& chosen,
                 double& deviation) {
  if (!a || !b) {
    chosen = a ? a : b;
    deviation = a ? dev_a : dev_b;
    return 0;
  }
  const double d = std::fabs(dev_a) - std::fabs(dev_b);
  if (d > 1e-7) chosen = b;
  else if (d < -1e-7) chosen = a;
  else if (a->kind != b->kind && (a->kind == 3 || b->kind == 3)) chosen = a->kind == 3 ? a : b;
  else chosen = b->arc > a->arc ? b : a;
  deviation = chosen == a ? dev_a : dev_b;
  return 0;
}

short eljoin(Element* a, Element* b, Element*& joined) {
  auto& el = ts::el;
  joined = nullptr;
  Element *first, *second;
  // In a chain of two elements each adjoins the other on both sides, so the argument order
  // decides: head and tail join inside the chain, tail and head across the closing point.
  if (a->next == b) {
    first = a;
    second = b;
  } else if (b->next == a && !(a == el.tail && b == el.head)) {
    first = b;
    second = a;
  } else if (a == el.tail && b == el.head) {
    first = a;
    second = b;
  } else if ((a == el.head && b == el.tail) || (a == el.tail && b == el.head)) {
    first = el.tail;
    second = el.head;
  } else {
    erro_io(1, "eljoin", 0, 0, kNotNeighbours, 0, 0, "");
    return kNotNeighbours;
  }
  if (first == el.tail && second == el.head && first != second) {
    // Across the closing point: the tail takes the head over and the contour's start
    // moves behind it.
    const int k = second->last;
    // With n = 40 and a head ending at 6, the tail grows to 46 and vshift(6) brings it back to 40.
    first->arc += second->arc;
    first->last += k;
    // The end position keeps its distance from the end of the element; vshift lowers it together
    // with last.
    if (second->end.vertex >= 0) first->end = ContourPos{first->last - (second->last - second->end.vertex), second->end.back};
    first->end_kind = second->end_kind;
    first->end_x = second->end_x;
    first->end_y = second->end_y;
    el.head = second->next;
    if (el.head) el.head->previous = nullptr;
    if (el.head == first) first->previous = nullptr;
    if (const short e = vshift(k)) return e;
    joined = first;
    return 0;
  }
  first->next = second->next;
  if (second->next) second->next->previous = first;
  else el.tail = first;
  first->arc += second->arc;
  first->last = second->last;
  if (second->end.vertex >= 0) first->end = second->end;
  first->end_kind = second->end_kind;
  first->end_x = second->end_x;
  first->end_y = second->end_y;
  joined = first;
  return 0;
}
