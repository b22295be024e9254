// Segment lists and the small shared operations of the character analysis.
#include "analysis_segments.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "analysis_bits.h"
#include "engine_analysis.h"

namespace {

constexpr int kSegmentStep = 30;
constexpr int kRelationStep = 5;

// Only the first relation_count entries of the array count as relations; the zeros behind them are
// spare room.
void fresh_relations(Segment& s) {
  s.relation_count = 0;
  s.relation_capacity = kRelationStep;
  s.relation_inds.assign(kRelationStep, 0);
}

}  // namespace

// A positive bit wins when a segment carries both signs, so code that changes the colour has to
// clear the opposite bit as well.
int segment_colour(const Segment& s) {
  if (s.info & (segbit::kVerticalPositive | segbit::kHorizontalPositive)) return 1;
  if (s.info & (segbit::kVerticalNegative | segbit::kHorizontalNegative)) return -1;
  return 0;
}

// The list gets n ready slots but a count of 0, and a negative n is taken as 0. Earlier contents
// are released before the allocation, so a failure leaves an empty list.
int new_segment_list(SegmentList& list, int n) {
  free_segment_list(list);
  if (n < 0) n = 0;
  try {
    list.records.resize(static_cast<std::size_t>(n));
    for (Segment& s : list.records) fresh_relations(s);
  } catch (const std::bad_alloc&) {
    list.records.clear();
    return kNoMemory;
  }
  list.capacity = n;
  list.count = 0;
  return 0;
}

void free_segment_list(SegmentList& list) {
  // Swapping with a temporary gives the storage back, which clear() alone would not do.
  std::vector<Segment>().swap(list.records);
  list.capacity = list.count = 0;
}

void clear_segment_relations(SegmentList& list) {
  for (Segment& s : list.records) s.relation_count = 0;
}

// Callers raise count first and then call this. With capacity 30, a count of 31 extends the list
// to 60 slots. On failure one is taken off count again, so the list may only be extended by one
// record per call.
int grow_segment_list(SegmentList& list) {
  if (list.count <= list.capacity) return 0;
  const int cap = list.capacity + kSegmentStep;
  try {
    list.records.resize(static_cast<std::size_t>(cap));
    for (int i = list.capacity; i < cap; ++i) fresh_relations(list[i]);
  } catch (const std::bad_alloc&) {
    list.records.resize(static_cast<std::size_t>(list.capacity));
    --list.count;
    return kNoMemory;
  }
  list.capacity = cap;
  return 0;
}

int append_segment(SegmentList& list, int& index) {
  ++list.count;
  if (int st = grow_segment_list(list)) return st;
  index = list.count - 1;
  // The reference is taken after growing, because a resize can move the records. The slot may have
  // been used before, so its fields are reset while its relation room is kept.
  Segment& s = list[index];
  const std::vector<std::int32_t> keep = std::move(s.relation_inds);
  const std::int16_t cap = s.relation_capacity;
  s = Segment{};
  s.relation_inds = std::move(keep);
  s.relation_capacity = cap;
  if (s.relation_capacity < kRelationStep || static_cast<int>(s.relation_inds.size()) < s.relation_capacity)
    fresh_relations(s);
  return 0;
}

// Stores the index without looking for duplicates; flatten_stem_relations drops repeated entries
// later. A sixth relation on a segment with room for five raises the capacity to ten. If that
// fails, the count is still the old one.
int add_relation(int segment, int owner, SegmentList& list) {
  Segment& s = list[owner];
  if (s.relation_count + 1 > s.relation_capacity || static_cast<int>(s.relation_inds.size()) < s.relation_count + 1) {
    try {
      const int cap = std::max<int>(s.relation_capacity, s.relation_count) + kRelationStep;
      s.relation_inds.resize(static_cast<std::size_t>(cap), 0);
      s.relation_capacity = static_cast<std::int16_t>(cap);
    } catch (const std::bad_alloc&) {
      return kNoMemory;
    }
  }
  s.relation_inds[static_cast<std::size_t>(s.relation_count)] = segment;
  ++s.relation_count;
  return 0;
}

int copy_segment(Segment& d, const Segment& s) {
  if (&d == &s) return 0;
  try {
    std::vector<std::int32_t> rel = std::move(d.relation_inds);
    // The destination's own array is reused and enlarged to both the source's capacity and its
    // count, so that copy_n has room for each entry.
    if (rel.size() < static_cast<std::size_t>(s.relation_capacity)) rel.resize(static_cast<std::size_t>(s.relation_capacity), 0);
    if (rel.size() < static_cast<std::size_t>(s.relation_count)) rel.resize(static_cast<std::size_t>(s.relation_count), 0);
    std::copy_n(s.relation_inds.begin(), s.relation_count, rel.begin());
    d.coord = s.coord;
    d.rounded = s.rounded;
    d.relation_count = s.relation_count;
    d.relation_capacity = static_cast<std::int16_t>(std::max<std::size_t>(static_cast<std::size_t>(s.relation_capacity), 0));
    d.relation_inds = std::move(rel);
    if (static_cast<int>(d.relation_inds.size()) < d.relation_capacity) d.relation_inds.resize(static_cast<std::size_t>(d.relation_capacity), 0);
    d.partner = s.partner;
    d.zone_mark = s.zone_mark;
    d.curve_partner = s.curve_partner;
    d.from = s.from;
    d.to = s.to;
    d.from_along = s.from_along;
    d.to_along = s.to_along;
    d.info = s.info;
  } catch (const std::bad_alloc&) {
    return kNoMemory;
  }
  return 0;
}

// Whole records change places. Partner and relation entries that hold list positions are not
// renumbered, so afterwards they name the slot and not the record that was in it.
int swap_segments(Segment& a, Segment& b) {
  std::swap(a, b);
  return 0;
}

// An insertion sort that works from the end: before each pass the records from k on are ascending,
// and the one at k - 1 is sifted into them. Coordinates 5, 3, 4 become 3, 5, 4 and then 3, 4, 5.
// Equal coordinates are swapped too, so their order is not preserved.
int sort_segment_list(SegmentList& l) {
  const int n = l.count;
  if (n < 2) return 0;
  if (!(l[n - 1].coord > l[n - 2].coord)) swap_segments(l[n - 1], l[n - 2]);
  if (n == 2) return 0;
  for (int k = n - 2; k >= 1; --k) {
    if (l[k - 1].coord >= l[k].coord) swap_segments(l[k - 1], l[k]);
    for (int j = k; j <= n - 2; ++j) {
      if (l[j + 1].coord <= l[j].coord) swap_segments(l[j], l[j + 1]);
      else break;
    }
  }
  return 0;
}

// The array holds the inclusive last point of each contour. With ends 3 and 9, contour 1 covers
// points 4 to 9.
std::pair<int, int> contour_point_range(const std::int32_t* last, int c) {
  return {c == 0 ? 0 : last[c - 1] + 1, last[c]};
}

// Depends on ascending contour ends, since the first end at or after p decides. A point behind the
// last contour gives -1.
int contour_of_point(const std::int32_t* last, int contours, int p) {
  for (int c = 0; c < contours; ++c)
    if (last[c] >= p) return c;
  return -1;
}

std::pair<double, double> extent_union(double a1, double a2, double b1, double b2) {
  return {std::min(std::min(a1, a2), std::min(b1, b2)), std::max(std::max(a1, a2), std::max(b1, b2))};
}

int interval_overlap(double a1, double a2, double b1, double b2, double& low, double& high) {
  const double alo = std::min(a1, a2), ahi = std::max(a1, a2);
  const double blo = std::min(b1, b2), bhi = std::max(b1, b2);
  // Intervals that only touch, such as 0..10 and 10..20, do not overlap, and low and high are then
  // left unwritten.
  if (blo >= ahi || alo >= bhi) return kNoResult;
  low = std::max(alo, blo);
  high = std::min(ahi, bhi);
  return 0;
}

// Gives 2 for no overlap, 1 for a slight one and 0 for a substantial one, by comparing the joint
// span with the shared part. With a factor of 3, 0..10 and 8..20 give 20 > 2 * 3 and so 1, while
// 0..10 and 2..12 give 12 against 24 and so 0.
int overlap_class(double a1, double a2, double b1, double b2, const AnalysisParameters& p) {
  const double alo = std::min(a1, a2), ahi = std::max(a1, a2);
  const double blo = std::min(b1, b2), bhi = std::max(b1, b2);
  if (blo >= ahi || alo >= bhi) return 2;
  int r = 0;
  if (blo >= alo && (bhi - alo) > (ahi - blo) * p.StrLineOverlap) r = 1;
  if (blo <= alo && (ahi - blo) > (bhi - alo) * p.StrLineOverlap) r = 1;
  return r;
}

void segment_unit_vector(double x1, double y1, double x2, double y2, double& length, double& ux, double& uy) {
  const double dx = x2 - x1, dy = y2 - y1;
  length = std::sqrt(dx * dx + dy * dy);
  if (length >= 1.0) {
    ux = dx / length;
    uy = dy / length;
  } else {
    // Points less than one unit apart count as coincident. The length becomes 0 and the direction
    // horizontal, which avoids a division by zero but means that callers see a flat edge.
    length = 0;
    ux = 1;
    uy = 0;
  }
}

double point_line_distance(double px, double py, double x1, double y1, double x2, double y2, double& ux, double& uy) {
  double len;
  segment_unit_vector(x1, y1, x2, y2, len, ux, uy);
  // The distance is signed: positive to the left of the direction from the first to the second
  // point. For a line too short to have a direction it is simply py - y1.
  return ux * (py - y1) - uy * (px - x1);
}

void segment_bounds(const double* v, int n, double& lo, double& hi) {
  if (n <= 0) {
    lo = hi = 0;
    return;
  }
  lo = hi = v[0];
  for (int i = 1; i < n; ++i) lo = std::min(lo, v[i]), hi = std::max(hi, v[i]);
}

std::int32_t round_half_away_int(double v) {
  // The cast truncates toward zero, so adding half with the sign of v turns 2.5 into 3 and -2.5
  // into -3. The result must fit in 32 bits.
  return static_cast<std::int32_t>(v >= 0 ? v + 0.5 : v - 0.5);
}

// Low byte first; bits above the sixteenth are dropped. The returned pointer lets calls be
// chained, and the buffer needs two free bytes.
unsigned char* put_int16(int value, unsigned char* p) {
  p[0] = static_cast<unsigned char>(value & 0xFF);
  p[1] = static_cast<unsigned char>((value >> 8) & 0xFF);
  return p + 2;
}

const unsigned char* get_int16(const unsigned char* p, std::int16_t& value) {
  // Going through the unsigned type restores the sign, so the bytes FE FF read as -2.
  value = static_cast<std::int16_t>(static_cast<std::uint16_t>(p[0] | (p[1] << 8)));
  return p + 2;
}
