// Point classification, edge and stem selection and the references of an axis.
#include "stem_analysis.h"

#include <cmath>
#include <cstdio>
#include <unordered_map>
#include <utility>

#include "engine_records.h"

// Sets the list up for entries of w words and empties it. The storage is sized once here and
// zeroed; a width below 1 becomes 1 and a negative capacity becomes 0, in which case add() refuses
// every entry.
void HintWorkList::reset(int w, int cap) {
  width = w < 1 ? 1 : w;
  capacity = cap < 0 ? 0 : cap;
  count = 0;
  values.assign(std::size_t(capacity) * std::size_t(width), 0);
}

// Appends one entry and returns false, changing nothing, once the list is full. Values past the
// width are dropped and missing ones become 0, so a short entry never keeps words from an earlier
// fill. Each value is narrowed to 16 bits, which is why group numbers are kept under 0x7FFF by the
// callers that hand them out.
bool HintWorkList::add(std::initializer_list<int> entry) {
  if (count >= capacity) return false;
  int c = 0;
  for (int v : entry) {
    if (c >= width) break;
    at(count, c++) = static_cast<std::int16_t>(v);
  }
  while (c < width) at(count, c++) = 0;
  // The count rises only after all words are written, since at() above addresses the new entry by
  // the old count.
  ++count;
  return true;
}

// Word 0 of an entry is taken as its point number; this is a linear scan.
bool HintWorkList::has_point(int point) const {
  for (int e = 0; e < count; ++e)
    if (at(e, 0) == point) return true;
  return false;
}

HintWorkLists::HintWorkLists(int points) { reset(points); }

// Sizes all lists for one outline: 10 points give room for 50 entries in each. The widths must
// match the entries that the find_ functions add, for instance five words for a stem: point,
// distance kind, link number, reference number and control value index.
void HintWorkLists::reset(int points) {
  const int cap = points > 0 ? 5 * points : 0;
  zones.reset(3, cap);
  edges.reset(2, cap);
  stems.reset(5, cap);
  below.reset(3, cap);
  above.reset(3, cap);
  between.reset(4, cap);
  pairs.reset(2, cap);
  free.reset(2, cap);
  cvt.reset(2, cap);
  dist.reset(4, cap);
  // One counter numbers the zone anchors, edge groups and stem links together, so a number names
  // one group whichever of the three lists holds it. The find_ functions go on from it and do not
  // set it back.
  next_number = 0;
}

// The number of entries that can be read when the caller needs `words` words of each. It is 0 if
// the entries are narrower than that, and it is cut down to what the storage really holds: with 3
// words an entry, a count of 5 and 12 stored words, the result is 4.
int hint_list_entries(const HintList& list, int words) {
  const int w = list.Words();
  if (w < words || list.count <= 0) return 0;
  const std::size_t stored = list.entries.size() / std::size_t(w);
  return stored < std::size_t(list.count) ? int(stored) : list.count;
}

namespace {

// The mark bits of a flag word, above the low four bits.
constexpr std::uint16_t kMarks = 0xFFF0;

const HintList* kind_list(const HintOutline& o, int kind) {
  return o.hints ? &o.hints->Kind(kind) : nullptr;
}
HintList* kind_list(HintOutline& o, int kind) { return o.hints ? &o.hints->Kind(kind) : nullptr; }

// Point indices come from the hint lists and may not fit the outline, so they pass through here
// before flags or coordinates are read. The three arrays are checked one by one because each may
// be shorter than the count.
bool valid_index(const HintOutline& o, int i) {
  return i >= 0 && i < o.count && std::size_t(i) < o.flags.size() &&
         std::size_t(i) < o.x.size() && std::size_t(i) < o.y.size();
}

float coord(const HintOutline& o, HintAxis axis, int i) {
  return axis == HintAxis::x ? o.x[std::size_t(i)] : o.y[std::size_t(i)];
}

std::uint16_t& flag(HintOutline& o, int i) { return o.flags[std::size_t(i)]; }
std::uint16_t flag(const HintOutline& o, int i) { return o.flags[std::size_t(i)]; }

// The contours as (first, closing) outline index pairs, for those that lie in the outline.
template <class F>
void for_each_contour(const HintOutline& o, F f) {
  int first = 0;
  for (int c = 0; c < o.contour_count && std::size_t(c) < o.contour_ends.size(); ++c) {
    const int closing = o.contour_ends[std::size_t(c)];
    // A bad contour end stops the walk instead of being skipped, because the start of the next
    // contour is derived from it.
    if (closing < first || !valid_index(o, closing)) break;
    f(first, closing);
    first = closing + 1;
  }
}

// The closing index stands for the same glyph point as the first one, so both get the union of
// their marks while each keeps its own kind. Passes that look at neighbours or walk up to the
// closing index rely on the two agreeing.
void merge_marks(HintOutline& o, int first, int closing) {
  const std::uint16_t m = (flag(o, first) | flag(o, closing)) & kMarks;
  flag(o, first) = std::uint16_t((flag(o, first) & POINT_KIND) | m);
  flag(o, closing) = std::uint16_t((flag(o, closing) & POINT_KIND) | m);
}

// A point that no hint places and whose kind is not 14. Only such a neighbour lets
// classify_hint_points treat a shared x or y as a real corner.
bool ordinary(const HintOutline& o, int i) {
  const std::uint16_t f = flag(o, i);
  return (f & POINT_KIND) != 14 && !(f & (XHINT | YHINT | CVT_POINT));
}

// Sets bits on the point named by the given word of each entry. Pair lists are passed twice, once
// for word 0 and once for word 1. Entries that name no valid point are skipped.
void set_flags(HintOutline& o, const HintList* list, int words, int word, std::uint16_t bits) {
  if (!list) return;
  const int n = hint_list_entries(*list, words);
  for (int e = 0; e < n; ++e) {
    const int p = list->Entry(e)[word];
    if (valid_index(o, p)) flag(o, p) |= bits;
  }
}

// Whether the axis already has a position for the point: from a pair, from being fixed, or from a
// hint of its own that is not a distance link. In x it is the second point of a pair that counts,
// in y the first; find_pair_links uses the same split. Inside a marked stretch only the pair point
// itself counts.
bool placed(const HintOutline& o, HintAxis axis, int i) {
  const std::uint16_t f = flag(o, i);
  if (axis == HintAxis::x)
    return (f & PAIR_SECOND) || (!(f & MARKED) && ((f & XFIXED) || ((f & XHINT) && !(f & DIST_CHILD))));
  return (f & PAIR_FIRST) || (!(f & MARKED) && ((f & YFIXED) || ((f & YHINT) && !(f & DIST_CHILD))));
}

// The points that the below, above, between and free lists may take. A point inside a marked
// stretch, or a smooth one with no run mark, is left out unless the axis has placed it.
bool free_point(const HintOutline& o, HintAxis axis, int i) {
  const std::uint16_t f = flag(o, i);
  const bool smooth_ok = !(f & SMOOTH) || (f & (RUN_BEFORE | RUN_AFTER));
  return (!(f & MARKED) && smooth_ok) || placed(o, axis, i);
}

// A hint goes before a fixed position when a point has both, so such a point gives 1 and not 2.
int distance_kind_of_free(const HintOutline& o, HintAxis axis, int i) {
  const std::uint16_t f = flag(o, i);
  if (f & (axis == HintAxis::x ? XHINT : YHINT)) return 1;
  if (f & (axis == HintAxis::x ? XFIXED : YFIXED)) return 2;
  return 0;
}

// Glyph point numbers already in a list being filled.
struct SeenPoints {
  std::vector<char> seen;
  // One slot more than the points, so that number n itself is still a valid slot.
  explicit SeenPoints(int n) : seen(std::size_t(n > 0 ? n : 0) + 1, 0) {}
  // True only the first time a number comes by. Numbers outside the range are refused, so callers
  // skip them like duplicates.
  bool take(int number) {
    if (number < 0 || std::size_t(number) >= seen.size()) return false;
    if (seen[std::size_t(number)]) return false;
    seen[std::size_t(number)] = 1;
    return true;
  }
};

// Adds every point on the edge at c (contours in order, closing points left out) whose
// number is new to the list; `make` gives the entry of a point number.
template <class Make>
void add_edge(const HintOutline& o, HintAxis axis, float c, HintWorkList& list, SeenPoints& seen,
              Make make, const int* added_index = nullptr, bool* added = nullptr) {
  // The coordinate is compared exactly, so c has to be a coordinate read from the outline itself,
  // as it is for all callers here.
  for_each_contour(o, [&](int first, int closing) {
    for (int i = first; i < closing; ++i) {
      if (!point_on_edge(o, axis, i, c)) continue;
      const int number = to_glyph_point_number(o, i);
      if (!seen.take(number)) continue;
      // A failed add means the list is full. The return leaves only the current contour; later
      // contours try again and fail the same way.
      if (!make(list, number)) return;
      // Reports that this one point entered the list through this call. It stays false if the
      // point was seen before, which find_zone_anchors needs to know.
      if (added && added_index && i == *added_index) *added = true;
    }
  });
}

// The number of a reference point in the edge groups, then the stem links (not the link
// being built), then the zone anchors; false when it is none of them.
bool reference_of(const HintWorkLists& w, int point, int building, int& number) {
  for (int e = 0; e < w.edges.count; ++e)
    if (w.edges.at(e, 0) == point) return number = w.edges.at(e, 1) & 0x7FFF, true;
  for (int e = 0; e < w.stems.count; ++e)
    if (w.stems.at(e, 0) == point && (w.stems.at(e, 2) & 0x7FFF) != building)
      return number = w.stems.at(e, 2) & 0x7FFF, true;
  for (int e = 0; e < w.zones.count; ++e)
    if (w.zones.at(e, 0) == point) return number = w.zones.at(e, 1) & 0x7FFF, true;
  return false;
}

bool in_point_list(const HintOutline& o, int kind, int point) {
  const HintList* list = kind_list(o, kind);
  if (!list) return false;
  const int n = hint_list_entries(*list, 1);
  for (int e = 0; e < n; ++e)
    if (list->Entry(e)[0] == point) return true;
  return false;
}

// The distance kind of a link's child K against its parent Q.
int link_distance_kind(const HintOutline& o, HintAxis axis, int child, int parent) {
  const bool beyond = coord(o, axis, child) > coord(o, axis, parent);
  const bool in21 = in_point_list(o, 21, child);
  const bool in20 = !in21 && in_point_list(o, 20, child);
  if ((beyond && in21) || (!beyond && in20)) return 2;
  if ((beyond && in20) || (!beyond && in21)) return 1;
  return 0;
}

// Stem values are numbered after the heights: with 6 heights, stem 2 has index 8. An unknown stem,
// or an index too large for a 16-bit word, gives -1.
int stem_cvt(int s, const HintCounts& counts) {
  return s >= 0 && s < counts.stems && s + counts.heights <= 0x7FFF ? s + counts.heights : -1;
}

bool valid_height(const HintOutline& o, const HintCounts& counts, int r) {
  return r >= 0 && r < counts.heights && std::size_t(r) < o.heights.size();
}

// Every reference of the axis in search order.
template <class F>
void for_each_reference(const HintOutline& o, HintAxis axis, const HintCounts& counts,
                        const HintWorkLists& w, F f) {
  // The lists hold glyph point numbers while coordinates are stored by outline index, so each
  // number is converted back first. Numbers that lead outside the outline are passed over.
  auto point_ref = [&](int number, int group) {
    const int i = to_outline_index(o, number);
    if (valid_index(o, i)) f(HintReference{coord(o, axis, i), group & 0x7FFF});
  };
  for (int e = 0; e < w.edges.count; ++e) point_ref(w.edges.at(e, 0), w.edges.at(e, 1));
  for (int e = 0; e < w.stems.count; ++e) point_ref(w.stems.at(e, 0), w.stems.at(e, 2));
  for (int e = 0; e < w.zones.count; ++e) point_ref(w.zones.at(e, 0), w.zones.at(e, 1));
  if (axis != HintAxis::y || !o.hints) return;
  // In y the heights named by hints are references as well. They come after the points, so that on
  // equal coordinates a point group is met first.
  const struct { int kind, words, word; } named[] = {{3, 2, 1}, {8, 2, 1}, {14, 2, 1}, {15, 4, 3}};
  for (const auto& k : named) {
    const HintList& list = o.hints->Kind(k.kind);
    const int n = hint_list_entries(list, k.words);
    for (int e = 0; e < n; ++e) {
      const int r = list.Entry(e)[k.word];
      // A height is reported as ~r, which is negative for every valid r: height 0 becomes -1 and
      // height 3 becomes -4. Point groups are masked to 15 bits and so are never negative, which
      // lets callers tell the two apart by sign.
      if (valid_height(o, counts, r)) f(HintReference{float(o.heights[std::size_t(r)]), ~r});
    }
  }
}

bool is_link_kind(int kind) {
  return kind == 4 || kind == 5 || kind == 9 || kind == 10 || kind == 11 || kind == 12;
}

}  // namespace

// Sets the marks that all later tests read, and must run before the find_ functions. The steps
// depend on each other: the smooth test reads the hint flags, and the runs are built from the
// smooth marks. Marks are only added here, so an outline that is classified again needs
// clear_hint_marks first. An outline with no contours is left untouched.
void classify_hint_points(HintOutline& o) {
  if (o.contour_count <= 0 || o.contour_ends.empty()) return;
  const int last_c = std::min<int>(o.contour_count, int(o.contour_ends.size())) - 1;
  if (o.contour_ends[std::size_t(last_c)] == 0) return;
  // 1. Hint flags.
  if (o.hints) {
    set_flags(o, kind_list(o, 6), 1, 0, YHINT);
    set_flags(o, kind_list(o, 7), 1, 0, XHINT);
    set_flags(o, kind_list(o, 8), 2, 0, CVT_POINT);
    set_flags(o, kind_list(o, 9), 3, 0, YHINT | DIST_CHILD);
    set_flags(o, kind_list(o, 10), 3, 0, XHINT | DIST_CHILD);
    set_flags(o, kind_list(o, 13), 1, 0, XFIXED);
    set_flags(o, kind_list(o, 14), 2, 0, YFIXED);
    set_flags(o, kind_list(o, 15), 4, 0, PAIR_FIRST);
    set_flags(o, kind_list(o, 15), 4, 1, PAIR_SECOND);
  }
  // 2. Smooth points.
  for_each_contour(o, [&](int first, int closing) {
    merge_marks(o, first, closing);
    // Contours with fewer than three separate points have no useful neighbours and get no smooth
    // marks.
    if (closing - first > 2) {
      for (int m = first; m < closing; ++m) {
        // The point before the first is the one before the closing index, because the closing
        // index repeats the first point and would give a chord of no length on one side.
        const int p = m == first ? closing - 1 : m - 1;
        const int s = m + 1;
        const std::uint16_t fm = flag(o, m);
        double d;
        const float mx = o.x[std::size_t(m)], my = o.y[std::size_t(m)];
        const float px = o.x[std::size_t(p)], py = o.y[std::size_t(p)];
        const float sx = o.x[std::size_t(s)], sy = o.y[std::size_t(s)];
        if ((fm & POINT_KIND) == 14 || (fm & (XHINT | YHINT | CVT_POINT))) {
          // Hinted points and points of kind 14 are marked smooth whatever their shape.
          // point_on_edge then lets a smooth point through only by its own hint on the axis asked
          // for.
          d = 0;
        } else if (ordinary(o, p) && (py == my || px == mx)) {
          // Any value of 1.5 or more means a corner. A point level with, or straight above or
          // below, an ordinary neighbour is kept as one even if it hardly leaves the line between
          // its neighbours.
          d = 2;
        } else if (ordinary(o, s) && (sy == my || sx == mx)) {
          d = 2;
        } else {
          // The distance of the point from the line through its neighbours, by the cross product
          // over the chord length. For neighbours (0,0) and (100,0), a point at (50,1) gives 100 /
          // 100 = 1 and is smooth, while (50,2) gives 2 and is not. If both neighbours coincide
          // there is no line, and the distance to them is used.
          const double dx = double(sx) - px, dy = double(sy) - py;
          const double len = std::sqrt(dx * dx + dy * dy);
          if (len > 0)
            d = (dx * (double(my) - py) - dy * (double(mx) - px)) / len;
          else
            d = std::hypot(double(mx) - px, double(my) - py);
        }
        if (std::fabs(d) < 1.5) flag(o, m) |= SMOOTH;
      }
    }
    merge_marks(o, first, closing);
  });
  // 3. The stretches between the points of a pair.
  for_each_contour(o, [&](int first, int closing) {
    if (closing - first > 2) {
      // The latest pair point that has no partner yet. It is matched with the next pair point if
      // that is of the opposite side; if not, the newer one takes its place. With a first at 4 and
      // a second at 7, points 4 to 7 are marked, ends included, and the search starts afresh.
      int pending = -1;
      for (int i = first; i <= closing; ++i) {
        const std::uint16_t f = flag(o, i);
        if (!(f & (PAIR_FIRST | PAIR_SECOND))) continue;
        if (pending >= 0) {
          const std::uint16_t pf = flag(o, pending);
          if (((pf & PAIR_SECOND) && (f & PAIR_FIRST)) || ((pf & PAIR_FIRST) && (f & PAIR_SECOND))) {
            for (int k = pending; k <= i; ++k) flag(o, k) |= MARKED;
            pending = -1;
            continue;
          }
        }
        pending = i;
      }
    }
    merge_marks(o, first, closing);
  });
  // 4. Runs of smooth points.
  for_each_contour(o, [&](int first, int closing) {
    if (closing - first > 2) {
      // The merge after step 2 made the closing and first points agree, so the closing one gives
      // the state of the first point.
      bool previous = flag(o, closing) & SMOOTH;
      for (int i = first + 1; i <= closing; ++i) {
        const bool smooth = flag(o, i) & SMOOTH;
        // The run marks go on the points that are not smooth at either side of a run. If points 11
        // and 12 are smooth between 10 and 13, then 10 gets RUN_BEFORE and 13 gets RUN_AFTER.
        if (!smooth && previous) flag(o, i) |= RUN_AFTER;
        if (smooth && !previous) flag(o, i - 1) |= RUN_BEFORE;
        previous = smooth;
      }
    }
    merge_marks(o, first, closing);
  });
}

// Keeps the kind of each point and drops everything else, including the hint flags, which
// classify_hint_points sets again from the lists.
void clear_hint_marks(HintOutline& o) {
  for (auto& f : o.flags) f &= POINT_KIND;
}

// Whether the point moves along with the edge at c. Beyond the exact coordinate, it must not be
// placed by other means: a smooth point needs its own hint on this axis and must not be the child
// of a distance link, a fixed point is refused, and in a marked stretch only the pair point that
// belongs to this axis is accepted.
bool point_on_edge(const HintOutline& o, HintAxis axis, int i, float c) {
  if (!valid_index(o, i) || coord(o, axis, i) != c) return false;
  const std::uint16_t f = flag(o, i);
  if (f == 14) return false;
  if (axis == HintAxis::y) {
    if ((f & SMOOTH) && (!(f & YHINT) || (f & DIST_CHILD))) return false;
    if (f & (PAIR_SECOND | YFIXED)) return false;
    if ((f & MARKED) && !(f & PAIR_FIRST)) return false;
  } else {
    if ((f & SMOOTH) && (!(f & XHINT) || (f & DIST_CHILD))) return false;
    if (f & (PAIR_FIRST | XFIXED)) return false;
    if ((f & MARKED) && !(f & PAIR_SECOND)) return false;
  }
  return true;
}

// The outline stores a closing point for each contour and the glyph does not, so the number drops
// by one for each contour before. With contour ends 4 and 9, index 5 becomes 4. A closing index
// gets the number of its contour's first point, so 9 becomes 4 too.
int to_glyph_point_number(const HintOutline& o, int i) {
  const int contours = std::min<int>(o.contour_count, int(o.contour_ends.size()));
  if (contours <= 0) return i;
  int c = 0;
  while (c < contours - 1 && o.contour_ends[std::size_t(c)] < i) ++c;
  if (i == o.contour_ends[std::size_t(c)]) {
    const int first = c == 0 ? 0 : o.contour_ends[std::size_t(c - 1)] + 1;
    return first - c;
  }
  return i - c;
}

// The way back: each contour end reached adds one, so with ends 4 and 9 number 4 becomes 5. Within
// the glyph's numbers it gives the first point of a contour and never its closing index. A number
// too large runs past the last end, so callers check the result with valid_index.
int to_outline_index(const HintOutline& o, int number) {
  const int contours = std::min<int>(o.contour_count, int(o.contour_ends.size()));
  int i = number;
  for (int c = 0; c < contours && i >= o.contour_ends[std::size_t(c)]; ++c) ++i;
  return i;
}

namespace {

// The reference height nearest to y within the outline's zone tolerance (the first of
// equally near ones), or -1.
int zone_height(const HintOutline& o, const HintCounts& counts, float y) {
  int r = -1;
  float best = 0;
  for (int h = 0; h < counts.heights && std::size_t(h) < o.heights.size(); ++h) {
    // A tolerance of 0 accepts exact matches only, and a negative one accepts nothing.
    const float d = std::fabs(float(o.heights[std::size_t(h)]) - y);
    if (d <= o.zone_tolerance && (r < 0 || d < best)) r = h, best = d;
  }
  return r;
}

bool in_zone_anchors(const HintWorkLists& w, int number) {
  for (int e = 0; e < w.zones.count; ++e)
    if (w.zones.at(e, 0) == number) return true;
  return false;
}

}  // namespace

// Fills the zone list for y in up to five passes, each adding only points that no earlier one
// took. It has to run before find_edge_groups and find_stem_links, which look into this list, and
// before find_cvt_anchors, because it clears CVT_POINT on points it has anchored. The result is
// always 0; what was found is in w.zones.
int find_zone_anchors(HintOutline& o, HintAxis axis, const HintCounts& counts,
                      HintWorkLists& w) {
  w.zones.count = 0;
  if (axis != HintAxis::y || !o.hints) return 0;
  SeenPoints seen(o.count);
  auto adder = [](int group, int r) {
    return [group, r](HintWorkList& l, int number) { return l.add({number, group, r}); };
  };
  const HintList& k3 = o.hints->Kind(3);
  for (int e = 0, n = hint_list_entries(k3, 2); e < n && w.next_number < 0x7FFF; ++e) {
    const int p = k3.Entry(e)[0];
    if (!valid_index(o, p)) continue;
    const float c = o.y[std::size_t(p)];
    // The height is searched by coordinate, and the height stored with the hint is not used here.
    // With none near enough, the group is still added with height -1.
    add_edge(o, axis, c, w.zones, seen, adder(w.next_number, zone_height(o, counts, c)));
    // The number is used up even if every point of the edge was in the list already, so the
    // numbers in use can have gaps.
    ++w.next_number;
  }
  const HintList& k4 = o.hints->Kind(4);
  const HintList& k8 = o.hints->Kind(8);
  for (int e = 0, n = hint_list_entries(k4, 3); e < n && w.next_number < 0x7FFF; ++e) {
    const int q = k4.Entry(e)[1];
    // A link parent that is also a control value point becomes an anchor of its own, so that the
    // links that hang on it find a reference.
    if (!valid_index(o, q) || !(flag(o, q) & CVT_POINT)) continue;
    int r = -1;
    for (int k = 0, m = hint_list_entries(k8, 2); k < m; ++k)
      if (k8.Entry(k)[0] == q) {
        r = k8.Entry(k)[1];
        break;
      }
    if (!valid_height(o, counts, r)) r = -1;
    const std::uint16_t had = flag(o, q) & YHINT;
    // A control value point is normally smooth, and point_on_edge refuses smooth points with no y
    // hint. The hint is therefore lent for this one call and put back to its former state below.
    flag(o, q) |= YHINT;
    bool added = false;
    add_edge(o, axis, o.y[std::size_t(q)], w.zones, seen, adder(w.next_number, r), &q, &added);
    // Once it is in the zone list, find_cvt_anchors must not place it a second time. If it was not
    // added, the flag stays and that function takes care of it.
    if (added) flag(o, q) &= std::uint16_t(~CVT_POINT);
    flag(o, q) = std::uint16_t((flag(o, q) & ~YHINT) | had);
    ++w.next_number;
  }
  // A y edge within the zone tolerance of a reference height is anchored on that height
  // (MIAP with the control value's cut-in) instead of being rounded by itself, so that
  // flat tops a few units apart share their row. Exactly placed edges stay edge groups.
  if (o.zone_tolerance > 0) {
    const HintList& k1 = o.hints->Kind(1);
    for (int e = 0, n = hint_list_entries(k1, 1); e < n && w.next_number < 0x7FFF; ++e) {
      const int p = k1.Entry(e)[0];
      if (!valid_index(o, p) || in_zone_anchors(w, to_glyph_point_number(o, p))) continue;
      const float c = o.y[std::size_t(p)];
      const int r = zone_height(o, counts, c);
      // An exact match is left to find_edge_groups only for heights below index measured_heights.
      // With a height at 500 there and a tolerance of 5, an edge at 498 is anchored here and one
      // at 500 is not; for a height at or past that index both are anchored.
      if (r < 0 || (float(o.heights[std::size_t(r)]) == c && r < o.measured_heights)) continue;
      add_edge(o, axis, c, w.zones, seen, adder(w.next_number, r));
      ++w.next_number;
    }
    // So is the root edge of stem links near a height (the middle of Pagella Bold's Z,
    // whose top bar sags a few units under the cap height, was rounded by itself and
    // took its corners a row below H I E T).
    for (int e = 0, n = hint_list_entries(k4, 3); e < n && w.next_number < 0x7FFF; ++e) {
      const int q = k4.Entry(e)[1];
      // A root is a parent with its own y hint that is not itself placed by a distance link, the
      // same test as in find_edge_groups.
      if (!valid_index(o, q) || !(flag(o, q) & YHINT) || (flag(o, q) & DIST_CHILD) ||
          in_zone_anchors(w, to_glyph_point_number(o, q)))
        continue;
      const float c = o.y[std::size_t(q)];
      const int r = zone_height(o, counts, c);
      if (r < 0 || (float(o.heights[std::size_t(r)]) == c && r < o.measured_heights)) continue;
      add_edge(o, axis, c, w.zones, seen, adder(w.next_number, r));
      ++w.next_number;
    }
    // The pointed ends near a height that no hint names (an on-curve point above both its
    // neighbours, such as the slanted top serif of l, near a measured height; or strictly
    // below both, such as the end of Liberation Mono's l, whose tail meets the baseline in a
    // point, near any height) are held to it too, unless a stem link moves them.
    {
      // Compares outline indices, as the hint lists hold them, and looks only at the child of each
      // link.
      auto linked = [&](int i) {
        for (int e = 0, n = hint_list_entries(k4, 3); e < n; ++e)
          if (k4.Entry(e)[0] == i) return true;
        return false;
      };
      for_each_contour(o, [&](int first, int closing) {
        if (closing - first < 3) return;
        for (int i = first; i < closing && w.next_number < 0x7FFF; ++i) {
          // Neighbours wrap round the contour without using the closing index, which would repeat
          // the first point.
          const int before = i == first ? closing - 1 : i - 1, after = i + 1 == closing ? first : i + 1;
          const float c = o.y[std::size_t(i)], cb = o.y[std::size_t(before)], ca = o.y[std::size_t(after)];
          if ((flag(o, i) & 0xF) == 14 || (c == cb && c == ca)) continue;
          // A top may be level with one neighbour, a bottom may not: 700 beside 700 and 650 is a
          // top, while 0 beside 0 and 50 is not a bottom. Points level with both neighbours were
          // dropped above.
          const bool top = c >= cb && c >= ca, bottom = c < cb && c < ca;
          if (!top && !bottom) continue;
          const int r = zone_height(o, counts, c);
          const int number = to_glyph_point_number(o, i);
          // A top is held only to heights from index measured_heights on, a bottom to any height
          // in reach.
          if (r < 0 || (top && r < o.measured_heights) || linked(i) || in_zone_anchors(w, number)) continue;
          // (a point the engine fixed in y becomes the anchor itself: the later passes
          // place it from its own position)
          const std::uint16_t f = flag(o, i);
          if (point_on_edge(o, axis, i, c)) add_edge(o, axis, c, w.zones, seen, adder(w.next_number, r));
          else if ((f & YFIXED) && !(f & (MARKED | PAIR_FIRST | PAIR_SECOND)) && seen.take(number))
            w.zones.add({number, w.next_number, r});
          ++w.next_number;
        }
      });
    }
  }
  return 0;
}

// Groups the points of each hinted edge, then those of each link parent that has its own hint, so
// that find_stem_links has a number to refer to. In y it must follow find_zone_anchors, whose
// points the first loop passes over.
int find_edge_groups(HintOutline& o, HintAxis axis, HintWorkLists& w) {
  w.edges.count = 0;
  if (!o.hints) return 0;
  SeenPoints seen(o.count);
  auto adder = [](int group) {
    return [group](HintWorkList& l, int number) { return l.add({number, group}); };
  };
  const HintList& edges = o.hints->Kind(axis == HintAxis::y ? 1 : 2);
  for (int e = 0, n = hint_list_entries(edges, 1); e < n && w.next_number < 0x7FFF; ++e) {
    const int p = edges.Entry(e)[0];
    if (!valid_index(o, p)) continue;
    // an edge that the zone anchors hold already
    if (axis == HintAxis::y && in_zone_anchors(w, to_glyph_point_number(o, p))) continue;
    add_edge(o, axis, coord(o, axis, p), w.edges, seen, adder(w.next_number));
    ++w.next_number;
  }
  const HintList& links = o.hints->Kind(axis == HintAxis::y ? 4 : 5);
  const std::uint16_t hint = axis == HintAxis::y ? YHINT : XHINT;
  for (int e = 0, n = hint_list_entries(links, 3); e < n && w.next_number < 0x7FFF; ++e) {
    const int q = links.Entry(e)[1];
    if (!valid_index(o, q) || !(flag(o, q) & hint) || (flag(o, q) & DIST_CHILD)) continue;
    add_edge(o, axis, coord(o, axis, q), w.edges, seen, adder(w.next_number));
    ++w.next_number;
  }
  return 0;
}

// Needs the zone and edge lists to be filled, since every link must name the group its parent
// belongs to. All points on the child's edge are entered with the same link number, and a later
// link can use any of them as its parent.
int find_stem_links(HintOutline& o, HintAxis axis, const HintCounts& counts, HintWorkLists& w) {
  w.stems.count = 0;
  if (!o.hints) return 0;
  HintList& links = o.hints->Kind(axis == HintAxis::y ? 4 : 5);
  // A parent can be the child of another link. Its entry has to be in w.stems before the link that
  // hangs on it is looked up, or the reference would not be found.
  sort_link_list(links);
  SeenPoints seen(o.count);
  for (int e = 0, n = hint_list_entries(links, 3); e < n && w.next_number < 0x7FFF; ++e) {
    const std::int16_t* entry = links.Entry(e);
    const int k = entry[0], q = entry[1];
    if (!valid_index(o, k) || !valid_index(o, q)) continue;
    const int cvt = stem_cvt(entry[2], counts);
    int reference = 0;
    if (!reference_of(w, to_glyph_point_number(o, q), w.next_number, reference)) {
      std::fputs(">>> ERROR: absolute reference stem not found !\n", stderr);
      // The link is dropped without using up a number. Links that depend on its child may then
      // fail in the same way.
      continue;
    }
    const int kind = link_distance_kind(o, axis, k, q);
    const int link = w.next_number;
    add_edge(o, axis, coord(o, axis, k), w.stems, seen,
             [&](HintWorkList& l, int number) { return l.add({number, kind, link, reference, cvt}); });
    ++w.next_number;
  }
  return 0;
}

bool lowest_reference(const HintOutline& o, HintAxis axis, const HintCounts& counts,
                      const HintWorkLists& w, HintReference& out) {
  bool found = false;
  for_each_reference(o, axis, counts, w, [&](const HintReference& r) {
    // The strict comparison keeps the first of equal coordinates, so a point group is preferred to
    // a height there. `out` is untouched when there is no reference.
    if (!found || r.coordinate < out.coordinate) out = r, found = true;
  });
  return found;
}

bool highest_reference(const HintOutline& o, HintAxis axis, const HintCounts& counts,
                       const HintWorkLists& w, HintReference& out) {
  bool found = false;
  for_each_reference(o, axis, counts, w, [&](const HintReference& r) {
    if (!found || r.coordinate > out.coordinate) out = r, found = true;
  });
  return found;
}

// Only coordinates strictly above c count, which is what makes the walk in
// find_interpolated_points move on and end.
bool next_reference_above(const HintOutline& o, HintAxis axis, const HintCounts& counts,
                          const HintWorkLists& w, float c, HintReference& out) {
  bool found = false;
  for_each_reference(o, axis, counts, w, [&](const HintReference& r) {
    if (r.coordinate > c && (!found || r.coordinate < out.coordinate)) out = r, found = true;
  });
  return found;
}

namespace {

template <class F>
void for_each_point(const HintOutline& o, F f) {
  for_each_contour(o, [&](int first, int closing) {
    for (int i = first; i < closing; ++i) f(i);
  });
}

}  // namespace

// This and the next two functions share out the free points among the references. With references
// at 0, 500 and 700, a point at 0 or less goes here, one at 300 or 500 goes between 0 and 500, one
// at 700 between 500 and 700, and one at 750 above.
int find_points_below(const HintOutline& o, HintAxis axis, const HintCounts& counts,
                      HintWorkLists& w) {
  w.below.count = 0;
  HintReference low;
  if (!lowest_reference(o, axis, counts, w, low)) return 0;
  for_each_point(o, [&](int i) {
    if (!free_point(o, axis, i)) return;
    const float c = coord(o, axis, i);
    if (c > low.coordinate) return;
    // A point on the edge of the reference itself already moves with that group. If the reference
    // is a height (negative number) no group moves it, so it is entered.
    if (c == low.coordinate && low.number >= 0 && point_on_edge(o, axis, i, low.coordinate)) return;
    w.below.add({to_glyph_point_number(o, i), low.number, distance_kind_of_free(o, axis, i)});
  });
  return 0;
}

int find_points_above(const HintOutline& o, HintAxis axis, const HintCounts& counts,
                      HintWorkLists& w) {
  w.above.count = 0;
  HintReference high;
  if (!highest_reference(o, axis, counts, w, high)) return 0;
  for_each_point(o, [&](int i) {
    // Strictly above only: a point level with the highest reference is dealt with by the between
    // list, or by the below list if there is just one reference.
    if (!free_point(o, axis, i) || !(coord(o, axis, i) > high.coordinate)) return;
    w.above.add({to_glyph_point_number(o, i), high.number, distance_kind_of_free(o, axis, i)});
  });
  return 0;
}

int find_interpolated_points(const HintOutline& o, HintAxis axis, const HintCounts& counts,
                             HintWorkLists& w) {
  w.between.count = 0;
  HintReference lower, upper;
  if (!lowest_reference(o, axis, counts, w, lower)) return 0;
  // Steps through neighbouring references. Since the lower bound is excluded and the upper
  // included, a point on a shared bound is entered once.
  while (next_reference_above(o, axis, counts, w, lower.coordinate, upper)) {
    for_each_point(o, [&](int i) {
      if (!free_point(o, axis, i)) return;
      const float c = coord(o, axis, i);
      if (!(c > lower.coordinate) || c > upper.coordinate) return;
      if (c == upper.coordinate && upper.number >= 0 && point_on_edge(o, axis, i, upper.coordinate))
        return;
      w.between.add({to_glyph_point_number(o, i), lower.number, upper.number,
                     distance_kind_of_free(o, axis, i)});
    });
    lower = upper;
  }
  return 0;
}

// Each entry is the point to be moved followed by the one it follows. The latter is the pair point
// that placed() accepts for the axis: the first in y, the second in x.
int find_pair_links(const HintOutline& o, HintAxis axis, HintWorkLists& w) {
  w.pairs.count = 0;
  if (!o.hints) return 0;
  const HintList& pairs = o.hints->Kind(15);
  for (int e = 0, n = hint_list_entries(pairs, 4); e < n; ++e) {
    const int f = pairs.Entry(e)[0], g = pairs.Entry(e)[1];
    if (!valid_index(o, f) || !valid_index(o, g)) continue;
    const int nf = to_glyph_point_number(o, f), ng = to_glyph_point_number(o, g);
    if (axis == HintAxis::y)
      w.pairs.add({ng, nf});
    else
      w.pairs.add({nf, ng});
  }
  return 0;
}

// Used only if the axis has no reference at all; otherwise the below, between and above lists
// cover these points.
int find_free_points(const HintOutline& o, HintAxis axis, const HintCounts& counts,
                     HintWorkLists& w) {
  w.free.count = 0;
  HintReference any;
  if (lowest_reference(o, axis, counts, w, any)) return 0;
  for_each_point(o, [&](int i) {
    if (free_point(o, axis, i))
      w.free.add({to_glyph_point_number(o, i), distance_kind_of_free(o, axis, i)});
  });
  return 0;
}

// Only points that still have CVT_POINT are taken, so those that find_zone_anchors made into zone
// anchors are left out.
int find_cvt_anchors(const HintOutline& o, HintAxis axis, const HintCounts& counts,
                     HintWorkLists& w) {
  w.cvt.count = 0;
  if (axis != HintAxis::y || !o.hints) return 0;
  const HintList& k8 = o.hints->Kind(8);
  for (int e = 0, n = hint_list_entries(k8, 2); e < n; ++e) {
    const int p = k8.Entry(e)[0], r = k8.Entry(e)[1];
    if (!valid_index(o, p) || !valid_height(o, counts, r) || !(flag(o, p) & CVT_POINT)) continue;
    w.cvt.add({to_glyph_point_number(o, p), r});
  }
  return 0;
}

// Unlike stem links, these name their parent by point number instead of by group, use no group
// numbers and enter only the child itself, not its whole edge. Sorting puts a parent's own link
// first.
int find_dist_links(HintOutline& o, HintAxis axis, const HintCounts& counts, HintWorkLists& w) {
  w.dist.count = 0;
  if (!o.hints) return 0;
  HintList& links = o.hints->Kind(axis == HintAxis::y ? 9 : 10);
  sort_link_list(links);
  for (int e = 0, n = hint_list_entries(links, 3); e < n; ++e) {
    const std::int16_t* entry = links.Entry(e);
    const int k = entry[0], q = entry[1];
    if (!valid_index(o, k) || !valid_index(o, q)) continue;
    w.dist.add({to_glyph_point_number(o, k), link_distance_kind(o, axis, k, q),
                to_glyph_point_number(o, q), stem_cvt(entry[2], counts)});
  }
  return 0;
}

// Reorders the entries in place so that a link comes after the links that place its parent. For
// entries (child, parent) of (7,5) and (5,2), the second moves to the front. Links that do not
// depend on each other keep their order, and lists of other kinds are left alone.
void sort_link_list(HintList& list) {
  if (!is_link_kind(list.kind)) return;
  const int words = list.Words();
  const int n = hint_list_entries(list, 3);
  if (n < 2) return;
  // The entries that must come before entry b: those whose child is b's parent.
  std::unordered_map<int, std::vector<int>> by_child;
  for (int a = 0; a < n; ++a) by_child[list.Entry(a)[0]].push_back(a);
  auto before = [&](int b) -> const std::vector<int>* {
    auto it = by_child.find(list.Entry(b)[1]);
    return it == by_child.end() ? nullptr : &it->second;
  };
  // Entries in list order, each after the entries it waits for (placed first, in list
  // order themselves); a cycle is broken where it is entered.
  std::vector<char> state(std::size_t(n), 0);  // 0 new, 1 waiting, 2 placed
  std::vector<int> order;
  order.reserve(std::size_t(n));
  // A depth-first walk with its own stack, so a long chain of links does not deepen the call
  // stack. Each element holds an entry and how many of its predecessors have been looked at.
  std::vector<std::pair<int, std::size_t>> stack;
  for (int e = 0; e < n; ++e) {
    if (state[std::size_t(e)]) continue;
    state[std::size_t(e)] = 1;
    stack.push_back({e, 0});
    while (!stack.empty()) {
      // v and k refer into the stack, so they must not be used after a push. That is why k is
      // advanced first and the loop continues straight after the push.
      auto& [v, k] = stack.back();
      const std::vector<int>* preds = before(v);
      if (preds && k < preds->size()) {
        const int u = (*preds)[k++];
        // An entry that is already waiting is not pushed again, which breaks cycles; u != v covers
        // a link whose child is its own parent.
        if (u != v && state[std::size_t(u)] == 0) {
          state[std::size_t(u)] = 1;
          stack.push_back({u, 0});
        }
        continue;
      }
      state[std::size_t(v)] = 2;
      order.push_back(v);
      stack.pop_back();
    }
  }
  // Whole entries are gathered in a second buffer, because writing them straight back would
  // overwrite entries not yet copied.
  std::vector<std::int16_t> sorted(std::size_t(n) * std::size_t(words));
  for (int i = 0; i < n; ++i)
    std::copy(list.Entry(order[std::size_t(i)]), list.Entry(order[std::size_t(i)]) + words,
              sorted.begin() + std::ptrdiff_t(i) * words);
  std::copy(sorted.begin(), sorted.end(), list.entries.begin());
}
