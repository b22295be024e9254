// The QK point list of the contour being traced: points in contour order, refused when
// they lie on a neighbour, merged when close at the end, closed on the start point.
#include <cmath>
#include <cstdio>

#include "tracer_state.h"
#include "zio.h"

using namespace tracer;
namespace ts = tracer_state;

namespace {
// Keeps one contour's points in three parallel arrays of the shared ts::list, where kind,
// coordinate pair and contour position of a point share one index. ini_coknot has to run before
// points are added; ins_coknot then adds them and enlarges the arrays, del_coknot removes them,
// and stp0_coknot or stp_coknot ties the start to the end. The query functions hand out pointers
// into the list itself, which go stale once it is resized or freed.
constexpr int kInitial = 256;

short report(short position, const char* routine, short number) {
  erro_io(position, routine, 0, 0, number, 0, 0, "");
  return number;
}

// Nulling the pointers is what lets ini_coknot and ins_coknot see that there is no list.
void free_list() {
  auto& l = ts::list;
  zmemfree(l.kinds);
  zmemfree(l.points);
  zmemfree(l.positions);
  l.kinds = nullptr;
  l.points = nullptr;
  l.positions = nullptr;
  l.count = l.capacity = 0;
}

// Each pointer is overwritten at once, so after a false result the arrays may differ in size and
// the callers drop the whole list. They set the capacity field only after success.
bool resize(int old_count, int capacity) {
  auto& l = ts::list;
  l.kinds = static_cast<short*>(zmemrehalloc(l.kinds, old_count, capacity, sizeof(short)));
  l.points = static_cast<double*>(zmemrehalloc(l.points, old_count, capacity, 2 * sizeof(double)));
  l.positions = static_cast<ContourPos*>(zmemrehalloc(l.positions, old_count, capacity, sizeof(ContourPos)));
  return l.kinds && l.points && l.positions;
}

// a lies after b along the contour.
bool later(const ContourPos& a, const ContourPos& b) {
  // At equal vertex the smaller back is further along: (5, 0) is later than (5, 2), which is later
  // than (4, 0).
  return a.vertex > b.vertex || (a.vertex == b.vertex && a.back < b.back);
}

bool same_point(double x, double y, const double* p) {
  return std::fabs(x - p[0]) < 1e-7 && std::fabs(y - p[1]) < 1e-7;
}
}  // namespace

int coknot_count() { return ts::list.count; }
int coknot_capacity() { return ts::list.capacity; }

short ini_coknot() {
  auto& l = ts::list;
  if (!l.kinds || !l.points || !l.positions) {
    free_list();
    l.kinds = static_cast<short*>(zmemhalloc(kInitial, sizeof(short)));
    l.points = static_cast<double*>(zmemhalloc(kInitial, 2 * sizeof(double)));
    l.positions = static_cast<ContourPos*>(zmemhalloc(kInitial, sizeof(ContourPos)));
    if (!l.kinds || !l.points || !l.positions) {
      free_list();
      return report(1, "ini_coknot", kNoMemory);
    }
    l.capacity = kInitial;
  } else if (l.capacity != kInitial) {
    // The old count is 0 because no point of the previous contour has to survive.
    if (!resize(0, kInitial)) {
      free_list();
      return report(2, "ini_coknot", kNoMemory);
    }
    l.capacity = kInitial;
  }
  l.count = 0;
  return 0;
}

// A return of 0 does not prove that the point was stored: a kind 13 point on a kind 13 neighbour
// is dropped with 0 as well. Callers that need to know compare the count, as stp0_coknot does.
short ins_coknot(short kind, double x, double y, ContourPos pos, short sorted) {
  auto& l = ts::list;
  if (!l.kinds) return report(2, "ins_coknot", kNoMemory);
  if (l.count >= l.capacity) {
    if (l.capacity >= kMaxListPoints) return report(1, "ins_coknot", kFull);
    int fresh = 2 * l.capacity;
    if (fresh > kMaxListPoints) fresh = kMaxListPoints;
    if (!resize(l.count, fresh)) {
      free_list();
      return report(2, "ins_coknot", kNoMemory);
    }
    l.capacity = fresh;
  }
  // Unsorted points go to the end. Sorted ones move in front of strictly later entries only, so
  // equal positions keep their order of insertion.
  int p = l.count;
  if (sorted) {
    while (p > 0 && later(l.positions[p - 1], pos)) --p;
  }
  const bool on_previous = p > 0 && same_point(x, y, l.points + 2 * (p - 1));
  const bool on_next = p < l.count && same_point(x, y, l.points + 2 * p);
  if (on_previous || on_next) {
    const short neighbour = on_previous ? l.kinds[p - 1] : l.kinds[p];
    if (kind == 13 && neighbour == 13) {
      std::printf("doppelter Eckpunkt !! \n");
      return 0;
    }
    return report(3, "ins_coknot", kOnNeighbour);
  }
  // Runs from the back, so that each entry is copied before its slot is overwritten.
  for (int i = l.count; i > p; --i) {
    l.kinds[i] = l.kinds[i - 1];
    l.points[2 * i] = l.points[2 * i - 2];
    l.points[2 * i + 1] = l.points[2 * i - 1];
    l.positions[i] = l.positions[i - 1];
  }
  l.kinds[p] = kind;
  l.points[2 * p] = x;
  l.points[2 * p + 1] = y;
  l.positions[p] = pos;
  ++l.count;
  return 0;
}

// Mode 0 drops the last point and ignores pos. Other modes remove the last entry that does not lie
// after pos; if all lie after it, the list stays as it is.
short del_coknot(short mode, ContourPos pos) {
  auto& l = ts::list;
  if (l.count <= 0) return 0;
  if (mode == 0) {
    --l.count;
    return 0;
  }
  for (int i = l.count - 1; i >= 0; --i) {
    if (!later(l.positions[i], pos)) {
      for (int k = i; k + 1 < l.count; ++k) {
        l.kinds[k] = l.kinds[k + 1];
        l.points[2 * k] = l.points[2 * k + 2];
        l.points[2 * k + 1] = l.points[2 * k + 3];
        l.positions[k] = l.positions[k + 1];
      }
      --l.count;
      return 0;
    }
  }
  return 0;
}

// Selects the last run of kind 14 points with the point before it and, if there is one, the point
// behind it. Kinds 12, 13, 14, 14, 13 give begin 1, end 4 and count 4. Without a kind 14 point
// only the first entry is returned, and an empty list gives count 0.
short qcu_coknot(short*& kinds, double*& points, ContourPos*& positions, int& count) {
  auto& l = ts::list;
  int last = l.count - 1;
  while (last >= 0 && l.kinds[last] != 14) --last;
  int begin = 0, end = 0;
  if (last >= 0) {
    end = last + 1 < l.count ? last + 1 : last;
    begin = last;
    while (begin > 0 && l.kinds[begin] == 14) --begin;
  }
  kinds = l.kinds + begin;
  points = l.points + 2 * begin;
  positions = l.positions + begin;
  count = l.count > 0 ? end - begin + 1 : 0;
  return 0;
}

short stp0_coknot(int d) {
  auto& l = ts::list;
  if (l.count <= 0) return 0;
  ContourPos pos = l.positions[0];
  const int before = l.count;
  ins_coknot(14, l.points[0], l.points[1], pos, 0);
  // The count is unchanged when the last point already lies on the start and the copy was refused;
  // that point then keeps its own position.
  if (l.count > before) l.positions[l.count - 1].vertex += d;
  l.kinds[0] = 12;
  return 0;
}

short stp_coknot() {
  auto& l = ts::list;
  if (l.count <= 0) return 0;
  l.kinds[0] = 12;
  l.points[0] = l.points[2 * (l.count - 1)];
  l.points[1] = l.points[2 * (l.count - 1) + 1];
  return 0;
}

short dop_coknot(double merge_distance) {
  return dopp(ts::list.kinds, ts::list.points, ts::list.count, merge_distance);
}

short que_coknot(short*& kinds, double*& points, int& count) {
  kinds = ts::list.kinds;
  points = ts::list.points;
  count = ts::list.count;
  return 0;
}

short fin_coknot() {
  free_list();
  return 0;
}

// Merges neighbours no further apart than merge_distance, in place. A merged point stays at index
// i and is compared with its new successor, so a cluster can shrink to one point.
short dopp(short* kinds, double* points, int& count, double merge_distance) {
  if (!kinds || !points) return 0;
  const double limit = merge_distance * merge_distance;
  int i = 0;
  while (i + 1 < count) {
    const double dx = points[2 * i + 2] - points[2 * i], dy = points[2 * i + 3] - points[2 * i + 1];
    const int s = kinds[i] + kinds[i + 1];
    // With kinds from 12 up, the sum test keeps 12 next to 12 or 13 apart, while 13 + 13 = 26 and
    // 12 + 14 = 26 may merge.
    if (dx * dx + dy * dy > limit || s <= 25) {
      ++i;
      continue;
    }
    // Kind 13 survives a merge from either side; otherwise 15 + 15 becomes 14 and 14 + 15 becomes
    // 15. Other pairs keep the first kind.
    if (kinds[i + 1] == 13) kinds[i] = 13;
    else if (s == 30) kinds[i] = 14;
    else if (s == 29) kinds[i] = 15;
    const double mx = (points[2 * i] + points[2 * i + 2]) / 2, my = (points[2 * i + 1] + points[2 * i + 3]) / 2;
    points[2 * i] = mx;
    points[2 * i + 1] = my;
    const bool next_was_last = i + 1 == count - 1;
    // Start and end have to stay on the same spot, so a merge at one end moves the other too. This
    // happens before the shift, while count - 1 still addresses the last point.
    if (kinds[i] == 12) {
      points[2 * (count - 1)] = mx;
      points[2 * (count - 1) + 1] = my;
    }
    if (next_was_last) {
      points[0] = mx;
      points[1] = my;
    }
    for (int k = i + 1; k + 1 < count; ++k) {
      kinds[k] = kinds[k + 1];
      points[2 * k] = points[2 * k + 2];
      points[2 * k + 1] = points[2 * k + 3];
    }
    --count;
  }
  return 0;
}
