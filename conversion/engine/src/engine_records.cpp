// The character record, its hint table and the copies between the analysed outline,
// the record and the engine's QK character.
#include "engine_records.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine_analysis.h"

namespace {

constexpr int kNoMemory = 17;

// Turns an allocation failure into false and keeps the existing elements, so callers can report a
// status instead of letting an exception out.
template <class T>
bool resize_keep(std::vector<T>& v, std::size_t n) {
  try {
    v.resize(n);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

// Class of a hint kind for the copy between pair lists.
enum HintClass { kPlain, kZone, kStem, kSerif };

// Tells which words of an entry refer to a pair list: word 1 for kZone, word 2 for kStem, words 2
// and 3 for kSerif. The other 8-byte kinds, 22 to 26, are plain and are copied as they stand. A
// new kind with references has to be added here, or its indexes would keep pointing into the old
// lists.
HintClass hint_class(int kind) {
  if (kind == 3 || kind == 8 || kind == 14) return kZone;
  if (kind == 15) return kSerif;
  if (hint_entry_bytes(kind) == 6) return kStem;
  return kPlain;
}

}  // namespace

// The record owns its hint table but not the pair lists, which are left alone here.
CharacterRecord::~CharacterRecord() { free_character_tables(*this); }

// Frees the old tables first, so it needs a constructed record, not raw memory; hints is null
// afterwards.
void init_character_record(CharacterRecord& r) {
  free_character_tables(r);
  r.number = 0;
  r.coord_scale = 0;
  r.header_points = 0;
  r.advance = r.lsb = r.width = r.rsb = 0;
  r.xmin = r.xmax = r.ymin = r.ymax = 0;
  r.pair_lists = {};
}

// Setting hints to null makes a repeated call harmless, as happens when the destructor runs on a
// record already emptied.
void free_character_tables(CharacterRecord& r) {
  r.contours = ContourArrays{};
  r.points = PointArrays{};
  delete r.hints;
  r.hints = nullptr;
}

// Returns null when any allocation fails. Negative capacities count as 0, and the arrays get room
// only: no contours or points are counted yet.
CharacterRecord* new_character_record(int contour_capacity, int point_capacity) {
  CharacterRecord* r = new (std::nothrow) CharacterRecord;
  if (!r) return nullptr;
  if (grow_contour_arrays(r->contours, static_cast<std::uint32_t>(std::max(contour_capacity, 0))) != 0 ||
      grow_point_arrays(r->points, static_cast<std::uint32_t>(std::max(point_capacity, 0))) != 0 ||
      !(r->hints = new_hint_table())) {
    // The destructor frees whatever tables were already built.
    delete r;
    return nullptr;
  }
  return r;
}

void free_character_record(CharacterRecord* r) { delete r; }

// Grows to exactly n and never shrinks. capacity is raised only after all four arrays have been
// resized, so a failure midway leaves it at a size that every array still covers.
int grow_contour_arrays(ContourArrays& c, std::uint32_t n) {
  if (c.capacity >= n && c.capacity > 0) return 0;
  if (n == 0) return 0;
  if (!resize_keep(c.last_point, n) || !resize_keep(c.direction, n) || !resize_keep(c.nesting, n) ||
      !resize_keep(c.colour, n))
    return kNoMemory;
  c.capacity = n;
  return 0;
}

int grow_point_arrays(PointArrays& p, std::uint32_t n) {
  if (p.capacity >= n && p.capacity > 0) return 0;
  if (n == 0) return 0;
  if (!resize_keep(p.kind, n) || !resize_keep(p.x, n) || !resize_keep(p.y, n)) return kNoMemory;
  p.capacity = n;
  return 0;
}

// Also sets the counts, unlike the grow functions. Entries that existed before keep their old
// values, so the caller has to fill the arrays.
int size_character_arrays(CharacterRecord& r, int contours, int points) {
  if (contours < 0 || points < 0) return kNoMemory;
  if (grow_contour_arrays(r.contours, std::uint32_t(contours)) != 0 ||
      grow_point_arrays(r.points, std::uint32_t(points)) != 0)
    return kNoMemory;
  r.contours.count = contours;
  r.points.count = points;
  return 0;
}

// Entries are made of 16-bit words, so the sizes 2, 4, 6 and 8 mean one to four words. Kinds not
// listed, such as 4 or 9, take 6 bytes; a number outside the range gives 1, never 0. These sizes
// also define the stored form in the QI block.
int hint_entry_bytes(int kind) {
  switch (kind) {
    case 1: case 2: case 6: case 7: case 13: case 20: case 21: return 2;
    case 3: case 8: case 14: return 4;
    case 15: case 22: case 23: case 24: case 25: case 26: return 8;
    default: return kind >= 1 && kind <= kHintKinds ? 6 : 1;
  }
}

// Gives each list its kind and entry size, which packing and unpacking rely on; a table made
// without this step could not be used by them.
HintTable* new_hint_table() {
  HintTable* t = new (std::nothrow) HintTable;
  if (!t) return nullptr;
  for (int k = 1; k <= kHintKinds; ++k) {
    HintList& l = t->Kind(k);
    l.kind = static_cast<std::uint16_t>(k);
    l.entry_bytes = static_cast<std::uint16_t>(hint_entry_bytes(k));
  }
  return t;
}

// Only the counts are reset; entries and capacity stay for the next use.
void clear_hint_table(HintTable& t) {
  for (HintList& l : t.lists) l.count = 0;
}

// Appends one entry of l.Words() values, adding room for 8 more when the list is full. entry must
// not point into the list itself, because resizing may move the storage before the copy.
int grow_hint_list(HintList& l, const std::int16_t* entry) {
  const int words = l.Words();
  if (l.count >= l.capacity) {
    if (l.capacity > 0xFFFF - 8) return kNoMemory;
    const std::uint16_t cap = static_cast<std::uint16_t>(l.capacity + 8);
    if (!resize_keep(l.entries, static_cast<std::size_t>(cap) * words)) return kNoMemory;
    l.capacity = cap;
  }
  std::copy(entry, entry + words, l.entries.begin() + static_cast<std::ptrdiff_t>(l.count) * words);
  ++l.count;
  return 0;
}

// Copies the hints of r while translating their references from r's pair lists to pairs, adding
// pairs there as needed. r itself is not changed.
int copy_hint_table_reindexed(const CharacterRecord& r, HintTable& target, const TypefacePairLists& pairs) {
  if (!r.hints) return 0;
  for (int k = 1; k <= kHintKinds; ++k) {
    const HintList& from = r.hints->Kind(k);
    HintList& to = target.Kind(k);
    to.count = 0;
    if (from.count <= 0) continue;
    const HintClass cls = hint_class(k);
    // Without both sets of lists a reference cannot be translated, so these kinds are left empty
    // while plain kinds are still copied.
    if (cls != kPlain && (!r.pair_lists || !pairs)) continue;
    const int words = from.Words();
    if (!resize_keep(to.entries, static_cast<std::size_t>(from.count) * words)) return kNoMemory;
    to.capacity = static_cast<std::uint16_t>(std::max<int>(to.capacity, from.count));
    auto zone = [&](std::int16_t code, std::int16_t& out) -> int {  // 1 drop, 17 memory
      // -1 and the codes 0 to 3 pass through untranslated. Any other code is an index: if the pair
      // at 7 is found or added at 5 in the target list, 5 is written.
      if (code == -1 || (code >= 0 && code < 4)) {
        out = code;
        return 0;
      }
      const PairList& zl = *r.pair_lists.zones;
      if (code < 0 || code >= zl.count) return 1;
      int index = 0;
      if (qifile_add_pair(zl.first[code], zl.second[code], *pairs.zones, index) != 0) return kNoMemory;
      out = static_cast<std::int16_t>(index);
      return 0;
    };
    auto stem = [&](std::int16_t ref, std::int16_t& out) -> int {
      // For stems only -1 is special; 0 to 3 are ordinary indexes here, unlike in zone.
      if (ref == -1) {
        out = ref;
        return 0;
      }
      const PairList& sl = *r.pair_lists.stems;
      if (ref < 0 || ref >= sl.count) return 1;
      int index = 0;
      if (qifile_add_pair(sl.first[ref], sl.second[ref], *pairs.stems, index) != 0) return kNoMemory;
      out = static_cast<std::int16_t>(index);
      return 0;
    };
    int n = 0;
    for (int i = 0; i < from.count; ++i) {
      // Works on a copy, so the source entry keeps its old references. Four words hold the largest
      // entry, 8 bytes.
      std::int16_t e[4] = {};
      std::copy(from.Entry(i), from.Entry(i) + words, e);
      int st = 0;
      if (cls == kZone) st = zone(e[1], e[1]);
      else if (cls == kStem) st = stem(e[2], e[2]);
      else if (cls == kSerif) {
        st = stem(e[2], e[2]);
        if (st == 0) st = zone(e[3], e[3]);
      }
      if (st == kNoMemory) return kNoMemory;
      // The dropped entry leaves no gap, because n advances only for entries kept; the target
      // count can therefore be lower than the source count.
      if (st != 0) continue;  // a reference beyond its list
      std::copy(e, e + words, to.entries.begin() + static_cast<std::ptrdiff_t>(n) * words);
      ++n;
    }
    to.count = static_cast<std::int16_t>(n);
  }
  return 0;
}

// Returns through index the place of an equal pair, or appends a new one. Both width and tolerance
// must match, so the same width with another tolerance gets its own entry.
int add_stem_pair(PairList& stems, int width, int tolerance, int& index, const AnalysisParameters&) {
  // The widths are measured in the units of the source, which is also what the zone
  // list and the outlines keep: they are stored as measured.
  const std::int16_t w = static_cast<std::int16_t>(width);
  const std::int16_t t = static_cast<std::int16_t>(tolerance);
  for (int i = 0; i < stems.count; ++i)
    if (stems.first[i] == w && stems.second[i] == t) {
      index = i;
      return 0;
    }
  if (stems.count >= stems.capacity) {
    const int cap = stems.capacity + 8;
    if (!resize_keep(stems.first, static_cast<std::size_t>(cap)) ||
        !resize_keep(stems.second, static_cast<std::size_t>(cap)))
      return kNoMemory;
    stems.capacity = cap;
  }
  stems.first[static_cast<std::size_t>(stems.count)] = w;
  stems.second[static_cast<std::size_t>(stems.count)] = t;
  index = stems.count++;
  return 0;
}

// The order of the eight fields has to match o.metrics, the same order copy_header_to_qk_character
// writes to h[8] through h[15].
int copy_header_to_character(CharacterRecord& r, const AnalysisOutline& o) {
  r.number = o.number;
  r.coord_scale = o.coord_scale;
  r.header_points = o.header_points;
  float* m[8] = {&r.advance, &r.lsb, &r.width, &r.rsb, &r.xmin, &r.xmax, &r.ymin, &r.ymax};
  for (int i = 0; i < 8; ++i) *m[i] = static_cast<float>(o.metrics[i]);
  return 0;
}

int copy_contours_to_character(CharacterRecord& r, const AnalysisOutline& o) {
  if (grow_contour_arrays(r.contours, static_cast<std::uint32_t>(o.contour_count)) != 0) return kNoMemory;
  r.contours.count = o.contour_count;
  for (int i = 0; i < o.contour_count; ++i) {
    const std::size_t k = static_cast<std::size_t>(i);
    r.contours.last_point[k] = o.last_point[k];
    const int f = o.contour_flags[k];
    // The negative flag wins if both are set, and a contour with neither gets 0;
    // copy_contour_headers writes 1 in that last case.
    r.contours.direction[k] = static_cast<std::int16_t>((f & kContourNegative) ? -1 : (f & kContourPositive) ? 1 : 0);
    r.contours.nesting[k] = o.nesting[k];
    r.contours.colour[k] = o.colour[k];
  }
  return 0;
}

int copy_points_to_character(CharacterRecord& r, const AnalysisOutline& o) {
  if (grow_point_arrays(r.points, static_cast<std::uint32_t>(o.point_count)) != 0) return kNoMemory;
  r.points.count = o.point_count;
  for (int i = 0; i < o.point_count; ++i) {
    const std::size_t k = static_cast<std::size_t>(i);
    const int info = o.info[k];
    // The flags are tested in order, so corner wins over curve and curve over tangent. The start
    // flag is not looked at here: a start point that is also a corner becomes 13, while
    // copy_point_kinds makes it 12.
    r.points.kind[k] = static_cast<std::int16_t>((info & kInfoCorner) ? 13 : (info & kInfoCurve) ? 14
                                                 : (info & kInfoTangent) ? 15 : 12);
    r.points.x[k] = static_cast<float>(o.x[k]);
    r.points.y[k] = static_cast<float>(o.y[k]);
  }
  return 0;
}

// Fits a Bezier version of the outline, given in kinds, x and y, to the positions in o, then
// stores it in r. x and y are changed in place. The header must be copied to r beforehand: the
// advance and side bearing are used here, and a later header copy would overwrite the new box.
int copy_be_points_to_character(CharacterRecord& r, const AnalysisOutline& o, std::int16_t* kinds,
                                float* x, float* y, int count) {
  const int n = std::min(count, o.point_count);
  for (int i = 0; i + 3 < n; ++i) {
    // Looks for a point that is not 14 followed by two of kind 14: the start of a curve and its
    // two control points, with i + 3 as its end.
    if (kinds[i] == 14 || kinds[i + 1] != 14 || kinds[i + 2] != 14) continue;
    const double x0 = x[i], x3 = x[i + 3], y0 = y[i], y3 = y[i + 3];
    const double X0 = o.x[static_cast<std::size_t>(i)], X3 = o.x[static_cast<std::size_t>(i + 3)];
    const double Y0 = o.y[static_cast<std::size_t>(i)], Y3 = o.y[static_cast<std::size_t>(i + 3)];
    // Control points keep their relative place between the ends. With old ends 0 and 100, new ends
    // 10 and 210, a control point at 25 moves to 10 + 25 * 2 = 60. Ends that share a coordinate
    // would divide by zero, so the factor is 1 and the point is only shifted.
    const double fx = x3 != x0 ? (X3 - X0) / (x3 - x0) : 1.0;
    const double fy = y3 != y0 ? (Y3 - Y0) / (y3 - y0) : 1.0;
    for (int j = i + 1; j <= i + 2; ++j) {
      x[j] = static_cast<float>(X0 + (x[j] - x0) * fx);
      y[j] = static_cast<float>(Y0 + (y[j] - y0) * fy);
    }
  }
  // The end points move only after all control points are done, because the loop above needs their
  // old positions, and one curve's end may be the next one's start.
  for (int i = 0; i < n; ++i)
    if (kinds[i] != 14) {
      x[i] = static_cast<float>(o.x[static_cast<std::size_t>(i)]);
      y[i] = static_cast<float>(o.y[static_cast<std::size_t>(i)]);
    }
  if (grow_point_arrays(r.points, static_cast<std::uint32_t>(n)) != 0) return kNoMemory;
  r.points.count = n;
  for (int i = 0; i < n; ++i) {
    r.points.kind[static_cast<std::size_t>(i)] = kinds[i];
    r.points.x[static_cast<std::size_t>(i)] = x[i];
    r.points.y[static_cast<std::size_t>(i)] = y[i];
  }
  if (n > 0) {
    r.xmin = r.xmax = x[0];
    r.ymin = r.ymax = y[0];
    for (int i = 1; i < n; ++i) {
      r.xmin = std::min(r.xmin, x[i]), r.xmax = std::max(r.xmax, x[i]);
      r.ymin = std::min(r.ymin, y[i]), r.ymax = std::max(r.ymax, y[i]);
    }
    // The analysis keeps its frame from the leftmost curve point, and a Bezier control
    // point of a bowl may lie left of it. The record keeps the frame of a BE character:
    // x from 0 at its leftmost point, the side bearing that point's place in the advance.
    if (r.xmin != 0) {
      // With xmin -8, xmax 300, lsb 50 and advance 400, the points move right by 8, lsb becomes
      // 42, xmax and width 308, and rsb 400 - 42 - 308 = 50. Only the record's points are shifted;
      // the caller's x array keeps the earlier frame.
      const float shift = r.xmin;
      for (int i = 0; i < n; ++i) r.points.x[static_cast<std::size_t>(i)] -= shift;
      r.lsb += shift;
      r.xmin = 0;
      r.xmax -= shift;
      r.width = r.xmax;
      r.rsb = r.advance - r.lsb - r.width;
    }
  }
  return 0;
}

// Fills only these slots of h; the caller has to supply the others.
void copy_header_to_qk_character(const AnalysisOutline& o, float* h) {
  h[3] = static_cast<float>(o.number);
  h[6] = o.changed_date;
  h[7] = static_cast<float>(o.point_count);
  for (int i = 0; i < 8; ++i) h[8 + i] = static_cast<float>(o.metrics[i]);
  h[16] = o.coord_scale;
}

void copy_contour_headers(const AnalysisOutline& o, std::int16_t* area, int capacity) {
  // 7 + 6 * i is the index of the contour's last word, so a contour is written only if it fits
  // whole: a capacity of 14 takes two. Contours beyond that are left out without a status.
  for (int i = 0; i < o.contour_count && 7 + 6 * i < capacity; ++i) {
    const std::size_t k = static_cast<std::size_t>(i);
    std::int16_t* w = area + 2 + 6 * i;
    const int f = o.contour_flags[k];
    w[2] = static_cast<std::int16_t>((f & kContourNegative) ? -1 : 1);
    w[3] = o.nesting[k];
    w[4] = o.colour[k];
    // Turns last-point indexes into point counts: last points 3 and 9 give 4 and 6. The two
    // leading words of the area and the first two of each contour are not written here.
    w[5] = static_cast<std::int16_t>(i == 0 ? o.last_point[0] + 1 : o.last_point[k] - o.last_point[k - 1]);
  }
}

// The arrays need room for o.point_count entries, as no capacity is passed. The start flag has
// priority, and a point with none of the four flags keeps the kind already in the array.
void copy_point_kinds(const AnalysisOutline& o, std::int16_t* kinds, float* x, float* y) {
  for (int i = 0; i < o.point_count; ++i) {
    const std::size_t k = static_cast<std::size_t>(i);
    const int info = o.info[k];
    if (info & kInfoStart) kinds[i] = 12;
    else if (info & kInfoCorner) kinds[i] = 13;
    else if (info & kInfoCurve) kinds[i] = 14;
    else if (info & kInfoTangent) kinds[i] = 15;
    x[i] = static_cast<float>(o.x[k]);
    y[i] = static_cast<float>(o.y[k]);
  }
}
