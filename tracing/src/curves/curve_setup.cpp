// Curve set-up: the curve points of one curved element. The element's stretch of the
// contour is walked in steps of equal chord length; where the step direction passes
// through an axis direction (the outline's extreme points), where the turning changes
// its sense and, where these leave long gaps, in between, a curve point is fitted and
// inserted into the point list by its contour position.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>

#include "curve_internal.h"
#include "zio.h"

using namespace tracer;
using namespace curves;
namespace ts = tracer_state;

namespace {
// Upper bound on the candidates of one element: cupoli refuses to insert beyond it and returns 1,
// which chk2_cupoli takes as its signal to stop halving gaps.
constexpr int kMaxCandidates = 32767;

short report(short position, const char* routine, short number) {
  erro_io(position, routine, 0, 0, number, 0, 0, "");
  return number;
}

// Finds the slot the position would get in the sorted list by scanning from the end, then compares
// only the two points on either side of it. Both coordinates must agree within 1e-7 to count as
// the same point; equal points elsewhere in the list are not noticed.
bool lands_on_neighbour(double x, double y, const ContourPos& pos) {
  const auto& l = ts::list;
  int p = l.count;
  while (p > 0 && later(l.positions[p - 1], pos)) --p;
  auto same = [&](int i) {
    return std::fabs(x - l.points[2 * i]) < 1e-7 && std::fabs(y - l.points[2 * i + 1]) < 1e-7;
  };
  return (p > 0 && same(p - 1)) || (p < l.count && same(p));
}
}  // namespace

namespace curves {
short insert_curve_point(double x, double y, const ContourPos& pos) {
  // Without a point list there are no neighbours to compare with, so the point goes straight to
  // ins_coknot.
  if (!ts::list.kinds) return ins_coknot(14, x, y, pos, 1);
  if (lands_on_neighbour(x, y, pos)) return 0;
  return ins_coknot(14, x, y, pos, 1);
}
}  // namespace curves

// Fills 19 angles in steps of 30 degrees, from -180 at index 0 to 360 at index 18. Each index
// divisible by 3 is an axis direction: 3 is -90, 6 is 0, 9 is 90. The table runs past 180 so that
// a direction between -180 and 180 that cuangl lifts by a full turn still falls inside it. A zero
// in the last entry tells cuangl and cusetp that the table is not filled yet.
short ini_cuangl() {
  double* t = ts::cu.angles;
  t[0] = -3.141592654;
  for (int k = 1; k < 19; ++k) t[k] = t[k - 1] + 0.5235987756666667;
  return 0;
}

const double* cuangl_table() { return ts::cu.angles; }

// Rounds the size up to a multiple of 256 that is always greater than the request: 255 gives 256,
// while 256 gives 512. A buffer of another size is resized, downwards too. The samples of the
// previous element carry no meaning here, since cusetp writes them anew from index 0.
short inb_cusetp(int needed) {
  auto& c = ts::cu;
  const int size = (needed / 256 + 1) * 256;
  if (!c.samples) {
    c.samples = static_cast<CurveSample*>(zmemhalloc(size, sizeof(CurveSample)));
    if (!c.samples) {
      fin_cusetp();
      return report(1, "inb_cusetp", kNoMemory);
    }
    c.sample_capacity = size;
  } else if (size != c.sample_capacity) {
    c.samples = static_cast<CurveSample*>(zmemrehalloc(c.samples, 0, size, sizeof(CurveSample)));
    if (!c.samples) {
      fin_cusetp();
      return report(2, "inb_cusetp", kNoMemory);
    }
    c.sample_capacity = size;
  }
  // reserve reports lack of memory by an exception; it is turned into the same kNoMemory result as
  // the sample buffer's failures.
  try {
    c.candidates.clear();
    c.candidates.reserve(static_cast<std::size_t>(size));
  } catch (const std::bad_alloc&) {
    fin_cusetp();
    return report(3, "inb_cusetp", kNoMemory);
  }
  return 0;
}

short fin_cusetp() {
  auto& c = ts::cu;
  zmemfree(c.samples);
  c.samples = nullptr;
  c.sample_capacity = 0;
  // Swapping with an empty vector gives the storage back, where clear would keep the capacity.
  std::vector<CurveCandidate>().swap(c.candidates);
  return 0;
}

const std::vector<CurveCandidate>& cusetp_candidates() { return ts::cu.candidates; }

// Looks for a table angle between the directions of two successive steps. kind becomes 1 to 4 for
// an axis direction and 0 for the angles in between. offset is the place of the crossing relative
// to the sample joining the two steps: a step's direction belongs to its middle, so the fraction
// of the turn is reduced by 0.5. Turning from 0.4 to 0.7 passes 0.5236 at fraction 0.41, giving
// offset -0.09 and kind 0.
short cuangl(const CurveSample* entry, double& offset, short& kind) {
  const double* table = ts::cu.angles;
  if (table[18] == 0) ini_cuangl();
  double from = entry[0].direction, to = entry[1].direction;
  // Directions more than half a turn apart are taken the short way round, by lifting the smaller
  // one by a full turn.
  if (std::fabs(from - to) > 3.141592654) {
    if (from < to) from += 6.283185308;
    else to += 6.283185308;
  }
  double lo = std::min(from, to), hi = std::max(from, to);
  // Equal directions would leave an empty interval; widening it lets a straight stretch that runs
  // exactly along a table angle still find it.
  if (hi - lo < 1e-7) {
    lo -= 1e-7;
    hi += 1e-7;
  }
  int k1 = 0;
  while (k1 < 19 && table[k1] < lo) ++k1;
  // An offset of -1 means that no table angle was passed; cudirp skips such a pair.
  offset = -1.0;
  kind = 0;
  if (k1 >= 19 || table[k1] > hi) return 0;
  int k2 = 18;
  while (k2 > 0 && table[k2] > hi) --k2;
  double angle;
  if (k1 < k2) {
    // Rounds k1 up to the next axis index, so an axis direction wins over the others passed in the
    // same turn. If it lies beyond k2, no axis was passed and the mean is used: indices 7 and 8,
    // 30 and 60 degrees, give 45 degrees with kind 0.
    const int k3 = (k1 + 2) / 3 * 3;
    if (k3 > k2) {
      double sum = 0;
      for (int k = k1; k <= k2; ++k) sum += table[k];
      angle = sum / (k2 - k1 + 1);
      kind = 0;
    } else {
      angle = table[k3];
      kind = static_cast<short>(k3 / 3 + 1);
    }
  } else {
    angle = table[k1];
    kind = static_cast<short>(k1 % 3 == 0 ? k1 / 3 + 1 : 0);
  }
  const double span = to - from;
  offset = std::fabs(span) < 1e-12 ? 0.0 : (angle - from) / span - 0.5;
  // Angles a full turn apart get one kind: index 12 (180 degrees) gives 5 and folds to 1, the kind
  // of -180. This also leaves 5 free for the inflections of cuinfp.
  if (kind > 4) kind = static_cast<short>(kind - 4);
  return 0;
}

// Inserts behind candidates of equal position, so the list stays in ascending order, which cuendp
// and both checking passes rely on. Returns 1 without inserting when the list is full.
short cupoli(std::vector<CurveCandidate>& list, double position, short kind) {
  // The list grows as needed: the candidates of one element are never cut off, and
  // written past its end never.
  if (static_cast<int>(list.size()) >= kMaxCandidates) return 1;
  const float p = static_cast<float>(position);
  auto at = std::upper_bound(list.begin(), list.end(), p,
                             [](float v, const CurveCandidate& c) { return v < c.position; });
  list.insert(at, CurveCandidate{p, kind});
  return 0;
}

namespace {
// Whether a position survives: wrapped round on a closed single curve, dropped within
// half a step of an open element's end.
bool place(bool closed_single, double steps, double& q) {
  // With 10.3 steps, a closed curve turns position 10.6 into 0.3, whereas an open element drops
  // 9.9 because only 0.4 steps remain to its end.
  if (closed_single) {
    if (q > steps) q -= steps;
  } else if (steps - q < 0.5) {
    return false;
  }
  return q > 0;
}
}  // namespace

short cudirp(bool closed_single, const CurveSample* samples, int m, double steps,
             std::vector<CurveCandidate>& list) {
  // Starts at 1 because sample 0 is only the starting place and holds no step direction.
  for (int i = 1; i <= m - 1; ++i) {
    double offset;
    short kind;
    cuangl(samples + i, offset, kind);
    if (offset <= -1.0) continue;
    double q = i + offset;
    if (place(closed_single, steps, q)) cupoli(list, q, kind);
  }
  return 0;
}

// Finds changes of the turning sense. d(k) is the turn between steps k and k + 1, so it sits at
// sample k; the loop slides a window of five turns, dPP to dNN, along the samples. An inflection
// is noted when the turns before and after sample i have clearly opposite signs. Fewer than four
// samples cannot fill the window.
short cuinfp(bool closed_single, const CurveSample* samples, int m, double steps,
             std::vector<CurveCandidate>& list) {
  if (m < 4) return 0;
  auto d = [&](int k) { return angle_difference(samples[k + 1].direction, samples[k].direction); };
  double dP = d(1), dC = d(2), dN = d(3), dPP = 0;
  // A turn above 0.2 radians counts by itself. A smaller one counts only if its outer neighbour
  // does not turn the other way, which keeps small wobbles of the outline from passing as
  // inflections. At the ends of the stretch there is no outer neighbour, so small turns count as
  // none.
  auto sign_of = [](double v, double outer, bool edge) -> int {
    if (v > 0.2) return 1;
    if (v < -0.2) return -1;
    if (edge) return 0;
    if ((v > 1e-7 && outer > -1e-7) || (outer > 1e-7 && v > -1e-7)) return 1;
    if ((v < -1e-7 && outer < 1e-7) || (outer < -1e-7 && v < 1e-7)) return -1;
    return 0;
  };
  for (int i = 2; i <= m - 2; ++i) {
    bool last = false;
    double dNN = 0;
    if (i < m - 2) dNN = d(i + 2);
    else last = true;
    const int sP = sign_of(dP, dPP, i == 2);
    const int sN = sign_of(dN, dNN, last);
    if (sP * sN == -1) {
      // The zero of the turning is interpolated between the middle turn and whichever neighbour
      // has the other sign. With dC = 0.1 and dN = -0.3 it lies 0.1 / 0.4 = 0.25 steps behind
      // sample i; when the change lies on the dP side the fraction is negative.
      double fraction;
      if (std::fabs(dC) < 1e-7) fraction = 0;
      else if (dN * dC < 0) fraction = std::fabs(dC) / (std::fabs(dC) + std::fabs(dN));
      else fraction = -std::fabs(dC) / (std::fabs(dC) + std::fabs(dP));
      double q = i + fraction;
      if (place(closed_single, steps, q)) cupoli(list, q, 5);
    }
    dPP = dP;
    dP = dC;
    dC = dN;
    dN = dNN;
  }
  return 0;
}

short cuendp(double steps, std::vector<CurveCandidate>& list) {
  if (list.empty()) {
    if (steps > 4.0) {
      cupoli(list, steps / 3, 0);
      cupoli(list, steps * 0.6667, 0);
    } else {
      cupoli(list, steps / 2, 0);
    }
    return 0;
  }
  // Both ends are read before anything is inserted, so the two gaps are measured from the
  // candidates already found. With 12 steps and candidates at 6 and 7, new ones appear at 3 and
  // 9.5.
  const double first = list.front().position, last = list.back().position;
  if (first > 4.0) cupoli(list, first / 2, 0);
  if (steps - last > 4.0) cupoli(list, (last + steps) / 2, 0);
  return 0;
}

// Works in two passes on the sorted list: merging runs of one kind, then thinning what is still
// too close. Candidates of kind 0 are left out of the merging, as several of them in a row are
// independent points.
short chk_cupoli(std::vector<CurveCandidate>& list) {
  // Runs of one axis or inflection kind become one candidate at their mean.
  for (std::size_t i = 0; i + 1 < list.size(); ++i) {
    const short k = list[i].kind;
    if (k < 1 || k > 5 || list[i + 1].kind != k) continue;
    std::size_t j = i + 1;
    while (j + 1 < list.size() && list[j + 1].kind == k) ++j;
    // Only the first and last positions of the run enter the mean: 2, 3 and 7 become 4.5. The
    // result stays within the run, so the order of the list holds.
    list[i].position = (list[i].position + list[j].position) / 2;
    list.erase(list.begin() + static_cast<long>(i) + 1, list.begin() + static_cast<long>(j) + 1);
  }
  // Thinning: neighbours less than a step apart keep one.
  std::size_t c = 0;
  // c moves on only when the gap is wide enough. After an erasure the same index is compared again
  // with its new successor, so a whole cluster is worked off.
  while (c + 1 < list.size()) {
    const std::size_t n = c + 1;
    const float gap = list[n].position - list[c].position;
    if (gap >= 1.001f) {
      c = n;
      continue;
    }
    if (list[c].kind == list[n].kind) {
      if (gap >= 0.25f) {
        // Of two equal kinds at least a quarter step apart, the one closer to its outer neighbour
        // goes, which spaces the rest more evenly. A missing outer neighbour counts as 10 steps
        // away. Closer than a quarter step, the two merge at their middle instead.
        const double before = c == 0 ? 10.0 : list[c].position - list[c - 1].position;
        const double after = n + 1 == list.size() ? 10.0 : list[n + 1].position - list[n].position;
        if (after <= before) {
          list.erase(list.begin() + static_cast<long>(n));
        } else {
          list.erase(list.begin() + static_cast<long>(c));
        }
      } else {
        list[c].position = (list[c].position + list[n].position) / 2;
        list.erase(list.begin() + static_cast<long>(n));
      }
    } else if (list[n].kind < list[c].kind) {
      // Between different kinds the higher number stays: an inflection (5) beats an axis
      // direction, and either beats an in-between point (0).
      list.erase(list.begin() + static_cast<long>(n));
    } else {
      list.erase(list.begin() + static_cast<long>(c));
    }
  }
  return 0;
}

short chk2_cupoli(std::vector<CurveCandidate>& list) {
  if (list.size() <= 3) return 0;
  // The limit is 2.5 times the average gap, fixed before any insertion. For positions 1, 2, 3, 4
  // and 13 the average is 3 and the limit 7.5, so the gap of 9 gets a point at 8.5.
  const double g = 2.5 * (list.back().position - list.front().position) / static_cast<double>(list.size() - 1);
  if (!(g > 0)) return 0;
  for (std::size_t i = 1; i < list.size(); ++i) {
    // After an insertion index i is the new middle point, so the loop tests the left half again,
    // and the right half follows with the next i.
    while (list[i].position - list[i - 1].position > g) {
      const float mid = static_cast<float>((list[i].position + list[i - 1].position) / 2.0);
      // Halving stops where the positions' precision ends.
      if (mid <= list[i - 1].position || mid >= list[i].position) break;
      if (cupoli(list, mid, 0) != 0) return 0;
    }
  }
  return 0;
}

// Turns a place on a step's chord, given as fraction f, into a contour position. It goes back from
// the step's end sample, adding up each segment's projection on the step direction, until the
// distance d is covered. On a single segment of length 10 parallel to the step, with the sample at
// its end and d = 3, the sum overshoots by 7 and the back-distance becomes 10 - 7 = 3.
short curind(const CurveSample* entry, double f, double s, ContourPos& out) {
  const CurveSample& next = entry[1];
  const double d = next.length - s * f;
  if (d < 1e-7) {
    out = next.pos;
    return 0;
  }
  int v = next.pos.vertex;
  if (v < 1) {
    out = next.pos;
    return 0;
  }
  auto cosine = [&](int w) {
    const double c = std::cos(angle_difference(next.direction, vertex(w).direction));
    return c;
  };
  double c = cosine(v);
  // The sample may lie inside its segment, so only the part before it counts. Segments running
  // against the step direction add nothing.
  double sum = (segment_length(v) - next.pos.back) * std::fmax(c, 0.0);
  while (sum < d && v > 1) {
    --v;
    c = cosine(v);
    sum += segment_length(v) * std::fmax(c, 0.0);
  }
  // The overshoot is a projected length and is divided by the cosine to get the length along the
  // segment; the floor of 0.05 keeps segments nearly square to the step from blowing it up.
  const double cc = c > 0.05 ? c : 0.05;
  double back = segment_length(v) - (sum - d) / cc;
  if (back < 0) back = 0;
  if (back > segment_length(v)) back = segment_length(v);
  out = {v, back};
  return 0;
}

// Divides the stretch from a to b. Mode 1 divides by contour length in the ratio r to 1, so r = 1
// is the middle; otherwise the result is the place whose straight distance from a is r times that
// from b. A start before the contour is set to vertex 0, and an end whose vertex precedes a's is
// replaced by a.
short vedevi(ContourPos a, ContourPos b, short mode, double r, ContourPos& out) {
  if (a.vertex < 0) a = {0, 0};
  if (b.vertex < a.vertex) b = a;
  if (mode == 1) {
    double L;
    if (a.vertex == b.vertex) {
      L = a.back - b.back;
    } else {
      L = a.back;
      for (int v = a.vertex + 1; v < b.vertex; ++v) L += segment_length(v);
      L += segment_length(b.vertex) - b.back;
    }
    if (L < 0) L = 0;
    const double target = r / (r + 1) * L;
    // a lies a.back before its vertex, so that much is covered on reaching the vertex. With a =
    // {2, 3}, b = {4, 1} and segments 3 and 4 of lengths 4 and 5, L is 11 and the middle 5.5; the
    // sum reaches 7 at vertex 3, giving {3, 1.5}.
    double sum = a.back;
    int v = a.vertex;
    while (sum < target && v < b.vertex) {
      ++v;
      sum += segment_length(v);
    }
    double back = sum - target;
    if (back < 0) back = 0;
    out = {v, back};
    return 0;
  }
  double ax, ay, bx, by;
  point_of(a, ax, ay);
  point_of(b, bx, by);
  auto d2 = [](double x0, double y0, double x1, double y1) { return (x1 - x0) * (x1 - x0) + (y1 - y0) * (y1 - y0); };
  int w1 = a.vertex < 1 ? 1 : a.vertex;
  if (a.back <= 0 && w1 == a.vertex) ++w1;
  for (; w1 <= b.vertex; ++w1) {
    const VertexRecord& p = vertex(w1);
    const bool at_b = w1 == b.vertex;
    double px = p.x, py = p.y;
    if (at_b) {
      px = bx;
      py = by;
    }
    // Distances are compared squared, hence r * r. The stretch's last part is accepted in any
    // case, so there is always a segment to solve on.
    if (d2(px, py, ax, ay) >= r * r * d2(px, py, bx, by) || at_b) {
      const int w = w1 - 1;
      double wx = vertex(w).x, wy = vertex(w).y;
      if (w == a.vertex - 1 || (w < a.vertex)) {
        wx = ax;
        wy = ay;
      }
      const double ex = px - wx, ey = py - wy;
      const double dot = (bx - ax) * ex + (by - ay) * ey;
      double t = 0;
      // For r = 1 the squared terms cancel and the equation is linear, the crossing with the
      // perpendicular bisector; the quadratic would divide by zero.
      if (std::fabs(r - 1) < 1e-12) {
        t = dot != 0 ? (d2(wx, wy, bx, by) - d2(wx, wy, ax, ay)) / 2 / dot : 0;
      } else {
        // |X - A|^2 = r^2 |X - B|^2 along X = W + t E.
        const double fa = wx - ax, fa2 = wy - ay, fb = wx - bx, fb2 = wy - by;
        const double qa = (1 - r * r) * (ex * ex + ey * ey);
        const double qb = 2 * ((fa * ex + fa2 * ey) - r * r * (fb * ex + fb2 * ey));
        const double qc = (fa * fa + fa2 * fa2) - r * r * (fb * fb + fb2 * fb2);
        const double disc = qb * qb - 4 * qa * qc;
        if (std::fabs(qa) > 1e-12 && disc >= 0) {
          const double t1 = (-qb + std::sqrt(disc)) / (2 * qa), t2 = (-qb - std::sqrt(disc)) / (2 * qa);
          t = t1 >= 0 && t1 <= 1 ? t1 : t2;
        } else if (qb != 0) {
          t = -qc / qb;
        }
      }
      if (t < 0) t = 0;
      if (t > 1) t = 1;
      // A result at the segment's start is written as vertex w with no back-distance, not as the
      // full length back from w1.
      if (t == 0 && w >= a.vertex) {
        out = {w, 0};
        if (later(a, out)) out = a;
        return 0;
      }
      // On segment w1 (from w to w1): back from w1 by (1 - t) of the part walked.
      const double seg = std::hypot(ex, ey);
      double back = (1 - t) * seg;
      // The last part ends at b rather than at its vertex, so b's own back-distance is added.
      if (at_b) back += b.back;
      out = {w1, back};
      if (later(a, out)) out = a;
      if (later(out, b)) out = b;
      return 0;
    }
  }
  out = b;
  return 0;
}

// Fits one curve point near pos and inserts it. On a closed single curve the fit gets a window of
// one full round centred on the point, so the seam does not cut off its surroundings: with n = 100
// and vertex 10, the position becomes 110 and the window 60 to 159.
short setcup(int first, int last, double length, bool closed_single, ContourPos& pos) {
  const ContourPos kept = pos;
  if (closed_single) {
    const int n = last - first + 1;
    if (n > 0) {
      while (pos.vertex > n) pos.vertex -= n;
      if (pos.vertex <= n / 2) pos.vertex += n;
      first = pos.vertex - n / 2;
      if (first < 1) first = 1;
      last = first + n - 1;
      length = Elen(first, last);
    }
  }
  double x, y;
  curfit(first, last, pos, length, x, y);
  if (closed_single) {
    // The list is sorted by positions within one round, so 110 goes back to 10 before the
    // insertion.
    const int n = kept.vertex >= 0 ? last - first + 1 : 0;
    while (n > 0 && pos.vertex > n) pos.vertex -= n;
  }
  return insert_curve_point(x, y, pos);
}

// Samples the element with vestep, collects candidates on a scale counted in steps, and hands each
// one through curind to setcup. Elements shorter than four steps give too little to analyse and
// are divided by contour length instead. Any nonzero result ends the routine at once, leaving
// points already inserted in place.
short cusetp(Element* e) {
  auto& el = ts::el;
  auto& c = ts::cu;
  if (!e || !el.vertices) return 0;
  if (c.angles[18] == 0) ini_cuangl();
  const bool closed_single = el.head == el.tail && e->end_kind == 14;
  Element* p = e->previous;
  if (!p && el.closed) p = el.tail;
  if (closed_single) p = e;
  double sx, sy;
  if (!p) {
    sx = el.open_start_x;
    sy = el.open_start_y;
  } else if (p->end_kind == 15 || closed_single) {
    sx = vertex(p->last).x;
    sy = vertex(p->last).y;
  } else {
    sx = p->end_x;
    sy = p->end_y;
  }
  const int first = e->previous ? e->previous->last + 1 : el.first;
  const double s = 2 * P2();
  if (!(s > 1e-7)) return 0;
  // This is only an estimate of the step count; the walk enlarges the buffer itself when it needs
  // more.
  int needed = static_cast<int>(e->arc / s + 2.0) + (closed_single ? 5 : 0);
  if (needed < 1) needed = 1;
  if (const short r = inb_cusetp(needed)) return r;
  // A negative vertex means the element has no stored position there; the start then falls on the
  // vertex before its first one, the end on its last vertex.
  ContourPos start = e->start.vertex >= 0 ? e->start : ContourPos{first - 1, 0};
  ContourPos target = e->end.vertex >= 0 ? e->end : ContourPos{e->last, 0};
  c.samples[0] = CurveSample{0, 0, start};
  int m = 0;
  double T = 0;
  double cx = sx, cy = sy;
  ContourPos cpos = start;
  // The walk.
  for (;;) {
    if (m + 1 >= c.sample_capacity) {
      const int size = c.sample_capacity + 256;
      auto* grown = static_cast<CurveSample*>(zmemrehalloc(c.samples, c.sample_capacity, size, sizeof(CurveSample)));
      if (!grown) {
        c.samples = nullptr;
        fin_cusetp();
        return report(2, "inb_cusetp", kNoMemory);
      }
      c.samples = grown;
      c.sample_capacity = size;
    }
    ContourPos out;
    double ox, oy, ratio;
    vestep(1, target, cpos, cx, cy, s, out, ox, oy, ratio);
    ++m;
    // The reference is taken after the buffer may have been replaced; one taken earlier could
    // point into the old memory.
    CurveSample& n = c.samples[m];
    const double dx = ox - cx, dy = oy - cy;
    n.direction = 0;
    if (std::fabs(dx) >= 1e-7 || std::fabs(dy) >= 1e-7) Wtabd(dx, dy, n.direction);
    n.pos = out;
    n.length = s;
    // A full step continues the walk only if it moved along the contour, since otherwise the loop
    // would never end.
    if (ratio >= 1.0 && !(out.vertex == cpos.vertex && out.back == cpos.back)) {
      cx = ox;
      cy = oy;
      cpos = out;
      continue;
    }
    n.length = ratio * s;
    // T is the walk's length in steps: seven full steps and a last one with ratio 0.4 give 7.4.
    // The shortened length is also kept in the sample, because curind measures back from the
    // step's true end.
    T = (m - 1) + ratio;
    break;
  }
  int last_index = m;
  if (closed_single && m >= 2) {
    // Past the seam: a few more steps so that the analysis sees across it.
    last_index = m - 1;
    ContourPos far = target;
    far.vertex += el.repeat;
    if (far.vertex > el.last + el.repeat) far = ContourPos{el.last + el.repeat, 0};
    const int extra = std::min(4, m - 1);
    for (int k = 0; k < extra; ++k) {
      if (last_index + 1 >= c.sample_capacity) break;
      ContourPos out;
      double ox, oy, ratio;
      vestep(0, far, cpos, cx, cy, s, out, ox, oy, ratio);
      const double dx = ox - cx, dy = oy - cy;
      CurveSample& n = c.samples[++last_index];
      n.direction = 0;
      if (std::fabs(dx) < 1e-7 && std::fabs(dy) < 1e-7) {
        std::printf("in cusetp Call von Wtabd mit beiden Argumenten = 0 !!\n");
        std::fflush(stdout);
      } else {
        Wtabd(dx, dy, n.direction);
      }
      n.pos = out;
      n.length = s;
      cx = ox;
      cy = oy;
      cpos = out;
    }
  }
  auto& list = c.candidates;
  list.clear();
  if (T >= 4.0) {
    cuinfp(closed_single, c.samples, last_index, T, list);
    cudirp(closed_single, c.samples, last_index, T, list);
    // The order matters: cuendp judges the end gaps by what both finders left, and thinning comes
    // before chk2_cupoli so that clusters do not pull down the average gap. A closed curve has no
    // ends to fill.
    if (!closed_single) cuendp(T, list);
    chk_cupoli(list);
    chk2_cupoli(list);
    for (const CurveCandidate& cand : list) {
      // Position 7.4 lies at fraction 0.4 of the step from sample 7 to 8. curind reads the
      // following sample too, so the last index cannot be a starting one.
      int pi = static_cast<int>(cand.position);
      const double f = cand.position - pi;
      if (pi < 0) pi = 0;
      if (pi >= last_index) continue;
      ContourPos pos;
      curind(c.samples + pi, f, s, pos);
      if (const short r = setcup(first, e->last, e->arc, closed_single, pos)) return r;
    }
    return 0;
  }
  ContourPos mid;
  vedevi(start, target, 1, 1.0, mid);
  // setcup changes the position it is given, and mid is still needed for the two quarter points.
  ContourPos at = mid;
  if (const short r = setcup(first, e->last, e->arc, closed_single, at)) return r;
  // A closed curve this short gets four points: the middle, both quarters and the start.
  if (closed_single) {
    ContourPos q1, q3;
    vedevi(start, mid, 1, 1.0, q1);
    if (const short r = setcup(first, e->last, e->arc, closed_single, q1)) return r;
    vedevi(mid, target, 1, 1.0, q3);
    if (const short r = setcup(first, e->last, e->arc, closed_single, q3)) return r;
    ContourPos s0 = start;
    if (const short r = setcup(first, e->last, e->arc, closed_single, s0)) return r;
  }
  return 0;
}
