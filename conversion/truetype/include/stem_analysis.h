// Stem analysis of the TrueType hinting back end: classifies the points of a glyph by
// flags, finds for each hint every outline point on the same edge, numbers the edges and
// stems of an axis so that later instructions refer to them, and selects the free points
// by their place among these references. Also the numbering between the outline indices
// of a HintOutline and the glyph's point numbers.
//
// A selection fills a work list: a table of 16-bit entries of a fixed width and capacity;
// nothing is ever written past its capacity (a full list takes no further entries).
#pragma once
#include <cstdint>
#include <vector>

#include "glyph_conversion.h"

struct HintList;
struct HintTable;

// Point flags of a HintOutline (one 16-bit word an outline index).
constexpr std::uint16_t POINT_KIND = 0x000F;   // 12 start, 14 off-curve, 15 on-curve
constexpr std::uint16_t XHINT = 0x0010;        // x touched points, x distance children
constexpr std::uint16_t YHINT = 0x0020;        // y touched points, y distance children
constexpr std::uint16_t YFIXED = 0x0040;       // y fixed points
constexpr std::uint16_t XFIXED = 0x0080;       // x fixed points
constexpr std::uint16_t PAIR_SECOND = 0x0100;  // second points of pair links
constexpr std::uint16_t PAIR_FIRST = 0x0200;   // first points of pair links
constexpr std::uint16_t DIST_CHILD = 0x0400;   // children of distance links
constexpr std::uint16_t CVT_POINT = 0x0800;    // points placed on a reference height
constexpr std::uint16_t RUN_BEFORE = 0x1000;   // the point before a run of smooth points
constexpr std::uint16_t RUN_AFTER = 0x2000;    // the first point after such a run
constexpr std::uint16_t SMOOTH = 0x4000;       // needs no instruction of its own
constexpr std::uint16_t MARKED = 0x8000;       // on the stretch between a pair's points

enum class HintAxis { x, y };

// One work list: `count` entries of `width` 16-bit values, at most `capacity` entries.
struct HintWorkList {
  int width = 1;
  int capacity = 0;
  int count = 0;
  std::vector<std::int16_t> values;

  HintWorkList() = default;
  HintWorkList(int w, int cap) { reset(w, cap); }
  void reset(int w, int cap);
  std::int16_t& at(int entry, int column) {
    return values[std::size_t(entry) * std::size_t(width) + std::size_t(column)];
  }
  std::int16_t at(int entry, int column) const {
    return values[std::size_t(entry) * std::size_t(width) + std::size_t(column)];
  }
  // Appends an entry of `width` values; false (nothing written) when the list is full.
  bool add(std::initializer_list<int> entry);
  // Whether a point (column 0) is in the list already.
  bool has_point(int point) const;
};

// The work lists of one axis pass; every list holds up to five entries an outline index.
//   zones:   point, group number, control value index or -1
//   edges:   point, group number
//   stems:   point, distance kind, link number, reference number, control value index or -1
//   below, above: point, reference number, distance kind
//   between: point, lower reference number, upper reference number, distance kind
//   pairs:   point, reference point
//   free:    point, distance kind
//   cvt:     point, control value index
//   dist:    point, distance kind, reference point, control value index or -1
// `next_number` is the counter of reference numbers that the zone, edge and stem
// selections share (from 0 each pass).
struct HintWorkLists {
  HintWorkList zones, edges, stems, below, above, between, pairs, free, cvt, dist;
  int next_number = 0;
  explicit HintWorkLists(int points = 0);
  void reset(int points);
};

// Sets the flags of the outline's points from its hint table (nothing for an outline
// without contours or whose last closing index is 0) and clears them again (every point
// keeps its point kind).
void classify_hint_points(HintOutline& outline);
void clear_hint_marks(HintOutline& outline);

// Whether outline index i lies on the edge at coordinate c of the axis: same coordinate,
// not an unmarked off-curve point, not excluded by its flags.
bool point_on_edge(const HintOutline& outline, HintAxis axis, int i, float c);

// Glyph point numbers: i - c for outline index i of contour c; a closing point has the
// number of its contour's first point.
int to_glyph_point_number(const HintOutline& outline, int i);
int to_outline_index(const HintOutline& outline, int number);

// The selections of an axis pass; each fills its list (emptied first) and returns 0.
// `height_count` is the number H of reference heights the control values hold (the stem
// of index s is control value s + H), `stem_count` the number N of stems.
struct HintCounts {
  int stems = 0;    // N
  int heights = 0;  // H
};
int find_zone_anchors(HintOutline& outline, HintAxis axis, const HintCounts& counts,
                      HintWorkLists& work);
int find_edge_groups(HintOutline& outline, HintAxis axis, HintWorkLists& work);
int find_stem_links(HintOutline& outline, HintAxis axis, const HintCounts& counts,
                    HintWorkLists& work);
int find_points_below(const HintOutline& outline, HintAxis axis, const HintCounts& counts,
                      HintWorkLists& work);
int find_points_above(const HintOutline& outline, HintAxis axis, const HintCounts& counts,
                      HintWorkLists& work);
int find_interpolated_points(const HintOutline& outline, HintAxis axis,
                             const HintCounts& counts, HintWorkLists& work);
int find_pair_links(const HintOutline& outline, HintAxis axis, HintWorkLists& work);
int find_free_points(const HintOutline& outline, HintAxis axis, const HintCounts& counts,
                     HintWorkLists& work);
int find_cvt_anchors(const HintOutline& outline, HintAxis axis, const HintCounts& counts,
                     HintWorkLists& work);
int find_dist_links(HintOutline& outline, HintAxis axis, const HintCounts& counts,
                    HintWorkLists& work);

// A reference of an axis: its coordinate and its number (a group or link number, or the
// one's complement of a reference-height index).
struct HintReference {
  float coordinate = 0;
  int number = 0;
};
// The first reference with the smallest (largest) coordinate, searching the edge groups,
// the stem links, the zone anchors and (y only) the reference heights in this order; the
// reference just above a coordinate. False when none qualifies.
bool lowest_reference(const HintOutline& outline, HintAxis axis, const HintCounts& counts,
                      const HintWorkLists& work, HintReference& out);
bool highest_reference(const HintOutline& outline, HintAxis axis, const HintCounts& counts,
                       const HintWorkLists& work, HintReference& out);
bool next_reference_above(const HintOutline& outline, HintAxis axis, const HintCounts& counts,
                          const HintWorkLists& work, float coordinate, HintReference& out);

// Orders a hint list of kind 4, 5, 9, 10, 11 or 12 (child, parent, value) in place: an
// entry whose child is another entry's parent comes before that entry; unrelated entries
// keep their order (a stable topological order: each entry in list order, after the
// entries it waits for; a cycle is broken where it is entered).
// Lists of other kinds are left as they are.
void sort_link_list(HintList& list);

// The number of usable entries of a hint list with at least `words` words an entry (0
// when its entries are narrower or it holds fewer values than it counts).
int hint_list_entries(const HintList& list, int words);
