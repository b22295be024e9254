// Element finding: the contour's one element cut into lines and corner-bounded runs.
#include "tracer_state.h"

using namespace tracer;
namespace ts = tracer_state;

namespace {
int first_vertex(const Element* e) { return e->previous ? e->previous->last + 1 : ts::el.first; }

// Hands out the next record, reset to its defaults, and raises elements_written so that inelmem
// knows which records to reset for the next contour. Room must have been ensured beforehand.
Element* take(int& next_free) {
  auto& el = ts::el;
  Element* r = &el.elements[next_free++];
  if (next_free > el.elements_written) el.elements_written = next_free;
  *r = Element();
  return r;
}

void unlink_before(Element* keep) {
  // Everything before keep leaves the chain; keep becomes the head.
  keep->previous = nullptr;
  ts::el.head = keep;
}
}  // namespace

// Works through the pieces of the chain. A kind 0 piece is first searched for a line, which
// becomes kind 4, and what lies before and after it is split off. Pieces without a line are cut at
// corners: the part up to the corner becomes kind 2, and the rest gets kind 1, which skips the
// line search.
short elfind(int next_free, int& capacity) {
  auto& el = ts::el;
  const int n = el.last;
  Element* cur = el.head;
  if (!cur) return 0;
  int s = el.first, e = cur->last;
  for (int guard = 0; guard < 10000000; ++guard) {
    Element* fresh = nullptr;
    if (cur->arc > el.min_line && cur->kind == 0) {
      int ls, le, found;
      gesrch(s, e, n, ls, le, found);
      if (found) {
        cur->kind = 4;
        if (s < ls) {
          Element* r = take(next_free);
          r->last = ls - 1;
          r->arc = Elen(s, ls - 1);
          cur->arc -= r->arc;
          elinse(r, cur, 0);
          fresh = r;
        }
        if (le < e) {
          Element* r = take(next_free);
          r->last = e;
          r->arc = Elen(le + 1, e);
          cur->arc -= r->arc;
          elinse(r, cur, 1);
          cur->last = le;
          // If the line left a piece on both sides, work continues with the one before it; the
          // later one is reached by walking on.
          if (!fresh) fresh = r;
        }
      }
    }
    if (cur->kind == 0 || cur->kind == 1) {
      // A piece that crosses the closing point is made to end where the repeated copy of the head
      // ends, so that corners are looked for across the seam.
      if (e > n && cur != el.head) {
        e = n + el.head->last;
        cur->last = e;
        cur->arc = Elen(s, e);
      }
      int v;
      eksuch(s, e, v);
      if (v >= 0) {
        Element* r = take(next_free);
        r->kind = 1;
        r->last = e;
        r->arc = Elen(v + 1, e);
        cur->arc -= r->arc;
        elinse(r, cur, 1);
        cur->last = v;
        cur->kind = 2;
        fresh = r;
      } else {
        cur->kind = 2;
      }
    }
    if (fresh) {
      s = fresh == el.head ? el.first : fresh->previous->last + 1;
    } else {
      fresh = cur->next;
      s = cur->last + 1;
      while (fresh && fresh->kind != 0 && fresh->kind != 1 && s <= n) {
        s = fresh->last + 1;
        fresh = fresh->next;
      }
    }
    // From here on the piece lies in the repeated vertices. It is examined once more if it starts
    // exactly behind the closing point and the head is not a line; otherwise the search is
    // finished.
    if (fresh && s > n) {
      if (s == n + 1 && el.head->kind != 4) {
        fresh->kind = 1;
        fresh->last = n + el.head->last;
        fresh->arc = Elen(s, fresh->last);
      } else {
        fresh = nullptr;
      }
    }
    if (!fresh) break;
    cur = fresh;
    e = cur->last;
    // One turn takes at most two records, one on each side of a line. moreel moves the array, so
    // cur is passed by reference and comes back pointing into the new one.
    if (capacity - next_free < 2) {
      if (const short r = moreel(next_free, 2 * capacity, cur)) return r;
      capacity *= 2;
    }
  }

  // Closing the chain.
  if (el.head != el.tail) {
    while (el.tail != el.head && el.tail->kind < 2) {
      el.tail = el.tail->previous;
      el.tail->next = nullptr;
    }
  }
  if (el.tail->last > n) {
    const int r = el.tail->last - n;
    const int h = el.head->last;
    if (el.head == el.tail) {
      el.tail->last = n;
      el.tail->kind = 3;
      el.tail->arc = Elen(el.first, n);
    } else if (el.tail->previous->last == n && r == h) {
      el.tail = el.tail->previous;
      el.tail->next = nullptr;
    } else if (r == h && el.tail->kind < el.head->kind) {
      el.tail->last = n;
      el.tail->arc = Elen(first_vertex(el.tail), n);
    } else {
      // The tail reaches r vertices into the start of the contour. Elements it covers completely
      // leave the chain, and a partly covered one is shortened. With n = 40 and a tail ending at
      // 46, vertices 1 to 6 go to the tail, and vshift(6) puts its end back to 40.
      Element* f = el.head;
      while (f && f->last < r) f = f->next;
      if (f) {
        if (f->last == r && f->next) {
          unlink_before(f->next);
        } else {
          unlink_before(f);
          f->arc = Elen(r + 1, f->last);
        }
      }
      if (el.head == el.tail) {
        el.head->kind = 3;
        el.head->end_kind = 13;
      }
      if (const short e2 = vshift(r)) return e2;
    }
  }
  for (Element* p = el.head; p; p = p->next) {
    if (p->kind != 2) continue;
    int straight;
    getest2(first_vertex(p), p->last, straight);
    if (!straight) p->kind = 3;
  }
  return 0;
}
