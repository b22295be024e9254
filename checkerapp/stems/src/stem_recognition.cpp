// The stem recognition of one character over the engine's group pipeline, and its driver.
#include "stem_recognition.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>

#include "analysis_steps.h"
#include "stem_character.h"
#include "stem_sections.h"

namespace {

std::size_t sz(int n) { return static_cast<std::size_t>(n); }

// Halves move away from zero: 2.5 becomes 3 and -2.5 becomes -3.
double round_away(double v) { return v >= 0 ? std::trunc(v + 0.5) : std::trunc(v - 0.5); }

// One edge work entry: the four points and the eight coordinates.
struct EdgeEntry {
  // Both arrays hold the edge first and its partner second: points as start, end, partner start,
  // partner end, and coordinates as an x, y pair for each in the same order.
  std::int32_t p[4];
  double c[8];
};

// Appends an entry to one part of the edge work record, growing it when full.
int append_edge(StemEdgeAxis& axis, int& count, int& capacity, const EdgeEntry& entry) {
  // The length of the first vector decides whether there is room, and all vectors of the axis are
  // grown to match it, from 0 to 16, then 32 and so on. The count rises only after the entry is
  // fully written.
  if (count >= static_cast<int>(axis.ints[0].size())) {
    try {
      const std::size_t grown = std::max<std::size_t>(16, 2 * axis.ints[0].size());
      for (auto& v : axis.ints) v.resize(grown, 0);
      for (auto& v : axis.doubles) v.resize(grown, 0.0);
    } catch (const std::bad_alloc&) {
      return kStemOutOfMemory;
    }
    // Both axes share one capacity, so it keeps the larger of the two sizes.
    capacity = std::max(capacity, static_cast<int>(axis.ints[0].size()));
  }
  for (int k = 0; k < 4; ++k) axis.ints[sz(k)][sz(count)] = entry.p[k];
  for (int k = 0; k < 8; ++k) axis.doubles[sz(k)][sz(count)] = entry.c[k];
  ++count;
  return 0;
}

// Start and end of an edge: a horizontal edge keeps the y of its first point, a vertical
// one the x of its first point.
void edge_ends(const StemOutline& o, const Segment& s, bool horizontal, double* c) {
  // A slightly tilted edge is stored level: a horizontal one from (10,100) to (60,102) becomes
  // (10,100) to (60,100). The widths in append_edges depend on this, as they compare only the
  // first points.
  const double x0 = o.x[sz(s.from)], y0 = o.y[sz(s.from)];
  c[0] = x0;
  c[1] = y0;
  c[2] = horizontal ? o.x[sz(s.to)] : x0;
  c[3] = horizontal ? y0 : o.y[sz(s.to)];
}

// Writes one entry per partner, so a segment with three relations gives three entries in a row
// that share their first two points. order_edge_runs relies on these runs being unbroken.
int copy_axis(const StemOutline& o, StemEdgeAxis& axis, int& count, int& capacity, const SegmentList& l,
              bool horizontal) {
  for (int i = 0; i < l.count; ++i) {
    const Segment& s = l[i];
    if (s.info & stemseg::kDone) continue;
    // Only the horizontal axis leaves out related segments; vertical ones are still copied, paired
    // with themselves.
    if (horizontal && (s.info & stemseg::kRelated)) continue;
    const bool partners = !(s.info & stemseg::kRelated) && s.relation_count > 0;
    const int n = partners ? s.relation_count : 1;
    for (int k = 0; k < n; ++k) {
      // A segment without usable relations is its own partner, which later gives a stem of width
      // 0.
      const int q = partners ? s.relation_inds[sz(k)] : i;
      if (q < 0 || q >= l.count) continue;
      const Segment& t = l[q];
      EdgeEntry e{{s.from, s.to, t.from, t.to}, {}};
      edge_ends(o, s, horizontal, e.c);
      edge_ends(o, t, horizontal, e.c + 4);
      if (int st = append_edge(axis, count, capacity, e)) return st;
    }
  }
  return 0;
}

}  // namespace

int copy_stem_edges(const StemOutline& o, StemEdgeWork& e, const SegmentList& horizontal, const SegmentList& vertical) {
  if (int st = copy_axis(o, e.horizontal, e.horizontal_count, e.capacity, horizontal, true)) return st;
  return copy_axis(o, e.vertical, e.vertical_count, e.capacity, vertical, false);
}

// Flags the first points of a straight edge and its curve partner as a stem edge, then picks one
// of the two as taken and links it to the other. With a threshold of 350, edges at 400 and 450
// mark the lower one and edges at 0 and 50 the upper one.
void mark_stem_edge_points(std::vector<std::int32_t>& info, std::vector<std::int32_t>& partner, const SegmentList& list,
                           const SegmentList& related, double threshold, int axis) {
  const auto mark = static_cast<std::int32_t>(axis == 0 ? stembit::kHorizontalStemEdge : stembit::kVerticalStemEdge);
  const auto taken = static_cast<std::int32_t>(stembit::kTakenWithPartner);
  for (int i = 0; i < list.count; ++i) {
    const Segment& E = list[i];
    if (!(E.info & stemseg::kRelated)) continue;
    if (E.curve_partner < 0 || E.curve_partner >= related.count) continue;
    const Segment& R = related[E.curve_partner];
    // Only the first point of each segment carries the flags, so gather_stem_results counts an
    // edge through that point alone.
    info[sz(E.from)] |= mark;
    info[sz(R.from)] |= mark;
    const bool e_lower = E.coord < R.coord;
    const Segment& L = e_lower ? E : R;
    const Segment& H = e_lower ? R : E;
    if (threshold <= L.coord) {
      info[sz(L.from)] |= taken;
      partner[sz(L.from)] = H.from;
    } else {
      info[sz(H.from)] |= taken;
      partner[sz(H.from)] = L.from;
    }
  }
}

// Does nothing unless the mode is -1. It takes each placed segment as an anchor and links to its
// position the segments whose single relation lies at the same coordinate. The second pass repeats
// this for anchors with more than one relation only.
int fit_stem_edges_to_grid(int, int mode, StemOutline& o, SegmentList& list, double unit, double, double) {
  if (mode != -1 || list.count == 0) return 0;
  constexpr std::int32_t kSkip = stemseg::kDone | stemseg::kLeftAlone | stemseg::kRelated;
  auto usable = [&](const Segment& s) { return (s.info & stemseg::kPlaced) && !(s.info & kSkip); };
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = 0; i < list.count; ++i) {
      if (!usable(list[i]) || (pass == 1 && list[i].relation_count <= 1)) continue;
      // The coordinate is copied first, since linking may change the list while the inner loop is
      // running.
      const double P = list[i].coord;
      for (int j = 0; j < list.count; ++j) {
        Segment& J = list[j];
        if (!usable(J) || J.relation_count != 1) continue;
        const int k = J.relation_inds[0];
        // K is found by coordinate, so it may be another segment than the anchor, as long as both
        // lie at exactly the same position.
        if (k < 0 || k >= list.count || list[k].coord != P) continue;
        Segment& K = list[k];
        // The distance in whole grid steps: with unit 20, coordinates 110 and 50 give 3. A unit of
        // exactly 1 measures from the rounded positions instead.
        const double n = unit != 1.0 ? round_away((J.coord - K.coord) / unit) : round_away((J.rounded - K.rounded) / unit);
        // J loses its placed mark and K its done mark before the link is made. K also gets a fresh
        // grid position, so 50 on a grid of 20 becomes 60.
        J.info &= ~stemseg::kPlaced;
        K.info &= ~stemseg::kDone;
        K.rounded = round_away(K.coord / unit) * unit;
        if (int st = link_stem_segment(o, list, k, j, static_cast<int>(n), unit, false)) return st;
        if (!usable(list[i])) break;  // the anchor itself was placed as a member
      }
    }
  }
  return 0;
}

// The value vector has one slot more than the count; it stays 0. If memory runs out, the count and
// capacity are not changed.
int init_two_point_list(StemTable& list, double first, double second) {
  try {
    list.value.assign(3, 0.0);
    list.tolerance.assign(2, 0.0);
    list.rounded.assign(2, 0);
  } catch (const std::bad_alloc&) {
    return kStemOutOfMemory;
  }
  list.count = list.capacity = 2;
  list.value[0] = first;
  list.value[1] = second;
  return 0;
}

// Compares neighbours in the list only, and acts when they overlap lengthwise but rounding has put
// the later one below the earlier. Spans that merely touch count as overlapping.
void space_overlapping_edges(SegmentList& l) {
  for (int i = 0; i + 1 < l.count; ++i) {
    const Segment& a = l[i];
    const Segment& b = l[i + 1];
    const double lo = std::min(a.from_along, a.to_along), hi = std::max(a.from_along, a.to_along);
    const bool above = b.from_along >= lo || b.to_along >= lo;
    const bool below = b.from_along <= hi || b.to_along <= hi;
    if (!above || !below || !(b.rounded < a.rounded)) continue;
    // The later edge ends up 2 beyond the earlier: rounded positions 100 and 97 give a shift of 5,
    // moving 97 to 102. Everything behind it moves as well, so the gaps further on are preserved.
    const double d = round_away((a.rounded - b.rounded) + 2.0);
    for (int k = i + 1; k < l.count; ++k) l[k].rounded += d;
  }
}

namespace {

// Start points have no test of their own here, unlike in the float outline: a start that is also a
// corner gives 13, and 12 is what remains when no other flag is set.
std::int16_t stem_point_kind(const StemOutline& o, int p) {
  const auto f = static_cast<std::uint32_t>(o.info[sz(p)]);
  if (f & pointbit::kCorner) return 13;
  if (f & pointbit::kCurve) return 14;
  if (f & pointbit::kTangent) return 15;
  return 12;
}

// Appends a stem to the result's list, growing it when full.
int append_stem(const StemOutline& o, StemResult& r, int kind, double width, const std::int32_t (&p)[4],
                const double (&c)[8]) {
  // Each stem takes four slots in points and point_kinds and eight in coords, all reached from the
  // same index k. Code that adds or removes a stem must keep these strides together.
  const int k = r.stem_count;
  if (k >= static_cast<int>(r.width.size())) {
    try {
      const std::size_t n = std::max<std::size_t>(16, 2 * r.width.size());
      r.points.resize(4 * n, 0);
      r.point_kinds.resize(4 * n, 0);
      r.coords.resize(8 * n, 0.0);
      // The width vector decides whether there is room and is grown after the larger ones. If one
      // of those fails, width keeps its old size and a later call tries again.
      r.width.resize(n, 0.0);
      r.kind.resize(n, 0);
      r.capacity = static_cast<int>(n);
    } catch (const std::bad_alloc&) {
      return kStemOutOfMemory;
    }
  }
  r.kind[sz(k)] = kind;
  r.width[sz(k)] = width;
  for (int j = 0; j < 4; ++j) {
    r.points[sz(4 * k + j)] = p[j];
    // A point index outside the outline is stored as it is, with kind 12, without reading the
    // flags.
    r.point_kinds[sz(4 * k + j)] = (p[j] >= 0 && p[j] < o.point_count) ? stem_point_kind(o, p[j]) : 12;
  }
  for (int j = 0; j < 8; ++j) r.coords[sz(8 * k + j)] = c[j];
  ++r.stem_count;
  return 0;
}

// Puts the entry with the longest partner of every run of equal edges first in its run.
void order_edge_runs(StemEdgeAxis& a, int count, bool horizontal) {
  // The edge itself is the same throughout a run, so only the partner's fields are swapped: points
  // 2 and 3 and coordinates 4 to 7. Among partners of equal length the earliest stays in front.
  auto& I = a.ints;
  auto& D = a.doubles;
  auto length = [&](int k) {
    return horizontal ? std::fabs(D[6][sz(k)] - D[4][sz(k)]) : std::fabs(D[7][sz(k)] - D[5][sz(k)]);
  };
  for (int first = 0; first < count;) {
    int end = first + 1;
    while (end < count && I[0][sz(end)] == I[0][sz(first)] && I[1][sz(end)] == I[1][sz(first)]) ++end;
    int best = first;
    for (int k = first + 1; k < end; ++k)
      if (length(k) > length(best)) best = k;
    if (best != first) {
      for (int f : {2, 3}) std::swap(I[sz(f)][sz(first)], I[sz(f)][sz(best)]);
      for (int f : {4, 5, 6, 7}) std::swap(D[sz(f)][sz(first)], D[sz(f)][sz(best)]);
    }
    first = end;
  }
}

int append_edges(const StemOutline& o, StemEdgeAxis& a, int count, bool horizontal, StemResult& r) {
  for (int k = 0; k < count; ++k) {
    const std::int32_t p[4] = {a.ints[0][sz(k)], a.ints[1][sz(k)], a.ints[2][sz(k)], a.ints[3][sz(k)]};
    double c[8];
    for (int j = 0; j < 8; ++j) c[j] = a.doubles[sz(j)][sz(k)];
    // The width is signed, partner minus edge, so it is negative when the partner lies below or to
    // the left.
    const double width = horizontal ? c[5] - c[1] : c[4] - c[0];
    if (int st = append_stem(o, r, horizontal ? 1 : 2, width, p, c)) return st;
  }
  return 0;
}

// A pair list's pairs as stems: the pair holds A start, its partner, A end, its partner.
int append_pairs(const StemOutline& o, const StemPairList& l, int kind, bool diagonal, StemResult& r) {
  for (int k = 0; k < l.count; ++k) {
    const double* q = &l.coords[sz(8 * k)];
    const std::int32_t p[4] = {l.a_start[sz(k)], l.a_end[sz(k)], l.b_of_start[sz(k)], l.b_of_end[sz(k)]};
    // Pair coordinates come as start, partner, end, partner; here they are regrouped so that a
    // stem has its own two points first and the partner's two after them, matching p.
    const double c[8] = {q[0], q[1], q[4], q[5], q[2], q[3], q[6], q[7]};
    double width = l.width.empty() ? 0.0 : l.width[sz(k)];
    if (diagonal) {
      // pair_diagonal_segments stores its pairs with width 0, so the width is measured here as the
      // mean of the distances at both ends: 40 and 44 give 42.
      const float d1 = static_cast<float>(std::sqrt((c[1] - c[5]) * (c[1] - c[5]) + (c[0] - c[4]) * (c[0] - c[4])));
      const float d2 = static_cast<float>(std::sqrt((c[3] - c[7]) * (c[3] - c[7]) + (c[2] - c[6]) * (c[2] - c[6])));
      width = (static_cast<double>(d1) + static_cast<double>(d2)) / 2;
    }
    if (int st = append_stem(o, r, kind, width, p, c)) return st;
  }
  return 0;
}

}  // namespace

// Runs last, since it reads the point flags and lists the earlier steps have left. It first
// collects the marked points and fills the counts, then appends the stems list by list. The order
// of those appends is the order of the final output.
int gather_stem_results(const StemOutline& o, const StemSectionRecord& s, const StemPairWork& p, StemEdgeWork& e,
                        StemResult& r) {
  r.list_counts.fill(0);
  r.stem_count = 0;
  auto& n = r.list_counts;
  try {
    r.x_extrema.clear();
    r.y_extrema.clear();
    r.top_bottom_peaks.clear();
    r.side_peaks.clear();
    r.slanted_pieces.clear();
    for (int i = 0; i < o.point_count; ++i) {
      const auto f = static_cast<std::uint32_t>(o.info[sz(i)]);
      const StemPointEntry at{o.x[sz(i)], o.y[sz(i)], i};
      if (f & pointbit::kXExtrema) {
        r.x_extrema.push_back(at);
        // A point that is both a stem edge and taken with a partner is counted as a stem edge
        // only.
        if (f & stembit::kVerticalStemEdge) ++n[10];
        else if (f & stembit::kTakenWithPartner) ++n[4];
      }
      if (f & pointbit::kYExtrema) {
        r.y_extrema.push_back(at);
        if (f & stembit::kHorizontalStemEdge) ++n[9];
        else if (f & stembit::kTakenWithPartner) ++n[3];
      }
      if (f & pointbit::kTopBottomPeak) r.top_bottom_peaks.push_back(at);
      if (f & pointbit::kSidePeak) r.side_peaks.push_back(at);
      if (i < o.point_count - 1) {
        const auto g = static_cast<std::uint32_t>(o.info[sz(i + 1)]);
        if ((f & stembit::kSlanted) && (g & stembit::kSlanted) && o.x[sz(i)] != o.x[sz(i + 1)] &&
            o.y[sz(i)] != o.y[sz(i + 1)])
          r.slanted_pieces.push_back({o.x[sz(i)], o.y[sz(i)], o.x[sz(i + 1)], o.y[sz(i + 1)], i, i + 1});
      }
    }
  } catch (const std::bad_alloc&) {
    return kStemOutOfMemory;
  }
  n[11] = static_cast<std::int32_t>(r.slanted_pieces.size());
  n[12] = static_cast<std::int32_t>(r.top_bottom_peaks.size());
  n[13] = static_cast<std::int32_t>(r.side_peaks.size());
  n[14] = static_cast<std::int32_t>(r.y_extrema.size());
  n[15] = static_cast<std::int32_t>(r.x_extrema.size());
  n[0] = e.horizontal_count;
  n[1] = e.vertical_count;
  n[2] = p.pairs.count;
  n[5] = s.curve_pairs.count;
  n[6] = s.horizontal_pairs.count;
  n[7] = s.vertical_pairs.count;
  n[8] = s.slanted_pairs.count;
  // Sorting comes before appending, so the longest partner of each edge leads its run in the
  // result too.
  order_edge_runs(e.horizontal, e.horizontal_count, true);
  if (int st = append_edges(o, e.horizontal, e.horizontal_count, true, r)) return st;
  order_edge_runs(e.vertical, e.vertical_count, false);
  if (int st = append_edges(o, e.vertical, e.vertical_count, false, r)) return st;
  if (int st = append_pairs(o, p.pairs, 5, true, r)) return st;
  if (int st = append_pairs(o, s.curve_pairs, 8, false, r)) return st;
  if (int st = append_pairs(o, s.horizontal_pairs, 9, false, r)) return st;
  if (int st = append_pairs(o, s.vertical_pairs, 10, false, r)) return st;
  if (int st = append_pairs(o, s.slanted_pairs, 11, false, r)) return st;
  return 0;
}

namespace {

// What the module does at the places the engine's group pipeline leaves to its users.
class RecognitionHooks : public GroupHooks {
 public:
  // The hooks keep references to the caller's records and own nothing, so they must not outlive
  // them. recognize creates them on its stack just for the group analysis.
  RecognitionHooks(StemOutline& o, StemEdgeWork& e, const StemParameters& a, bool serifs)
      : o_(o), e_(e), a_(a), serifs_(serifs) {}

  int fit(GroupLists& g) override {
    const double* m = o_.metrics;  // ..., xmin, xmax, ymin, ymax
    struct Axis {
      SegmentList* list;
      double unit, lo, hi;
    };
    // Vertical edges are measured across x and so use the x pixel size and x limits; horizontal
    // ones use those of y.
    const Axis axes[4] = {{&g.vertical, a_.PixelSizeX, m[4], m[5]},
                          {&g.horizontal, a_.PixelSizeY, m[6], m[7]},
                          {&g.vertical_curves, a_.PixelSizeX, m[4], m[5]},
                          {&g.horizontal_curves, a_.PixelSizeY, m[6], m[7]}};
    for (const Axis& x : axes)
      if (int st = fit_stem_edges_to_grid(0, -1, o_, *x.list, x.unit, x.lo, x.hi)) return st;
    return 0;
  }
  // Only the straight edges are spaced; the curve lists keep their positions.
  int space(GroupLists& g) override {
    space_overlapping_edges(g.horizontal);
    space_overlapping_edges(g.vertical);
    return 0;
  }
  bool serifs() const override { return serifs_; }
  // The entries are added to those of earlier calls, since the edge counts are cleared only at the
  // start of recognize. The partner links go into o.link, which the diagonal search writes later.
  int part_end(GroupLists& g) override {
    if (int st = copy_stem_edges(o_, e_, g.horizontal, g.vertical)) return st;
    mark_stem_edge_points(o_.info, o_.link, g.horizontal, g.horizontal_curves, a_.YBorder, 0);
    mark_stem_edge_points(o_.info, o_.link, g.vertical, g.vertical_curves, a_.XBorder, 1);
    return 0;
  }

 private:
  StemOutline& o_;
  StemEdgeWork& e_;
  const StemParameters& a_;
  bool serifs_;
};

// The module's flags of the parameter record.
constexpr std::uint16_t kZoneSerifs = 0x100;
constexpr std::uint16_t kRecognising = 0x8000;

int recognize(StemOutline& o, StemPairWork& p, StemSectionRecord& s, StemEdgeWork& e, StemResult& r,
              StemParameters& a, TangentWork& w, const float (&zones)[4], std::array<StemList, 7>& lists,
              std::array<StemTable, 7>& tables, GroupLists& g, std::vector<double>& fx, std::vector<double>& fy) {
  // A negative point count is the caller's request for serifs. It must be made positive before
  // anything else uses the outline, and it stays positive afterwards.
  const bool serifs = o.point_count < 0;
  if (serifs) {
    o.point_count = -o.point_count;
    a.ProgramFunct |= kZoneSerifs;
  }
  double heights[4] = {0, 0, 0, 0};
  if (serifs) {
    for (int k = 0; k < 4; ++k) heights[k] = zones[k];
    // The fourth height is taken as lying below the baseline whichever sign it came with: 210
    // becomes -210.
    if (heights[3] > 0) heights[3] = -heights[3];
  }
  try {
    fx.assign(sz(std::max(o.point_count, 0)), 0.0);
    fy.assign(sz(std::max(o.point_count, 0)), 0.0);
    clear_analysis_buffers(a);
    a.guides.resize(4);
    a.guide_flags.resize(4);
  } catch (const std::bad_alloc&) {
    return kStemOutOfMemory;
  }
  const std::int16_t zone_flags[4] = {2, 1, 1, 2};
  for (int k = 0; k < 4; ++k) {
    // Each guide keeps its height and the height moved to the pixel grid: 712 with a pixel size of
    // 20 gives 720. Without serifs all four are 0.
    a.guides[sz(k)] = {heights[k], a.PixelSizeY * round_away(heights[k] / a.PixelSizeY)};
    a.guide_flags[sz(k)] = zone_flags[k];
  }
  a.guide_count = a.guide_capacity = 4;

  OutlineCounts counts;
  clear_stem_result(counts);
  e.horizontal_count = e.vertical_count = 0;
  // The seventh list is for serif widths and is set up only when serifs are wanted. The slot
  // formula steps over its place, so the stem lists do not land there.
  const int list_count = serifs ? 7 : 6;
  for (int k = 0; k < list_count; ++k) {
    // The serif widths sit in their own slot; the other six take the stems.
    const std::size_t slot = sz(k == 6 ? kSlotSlm : (k < kSlotSlm ? k : k + 1));
    if (int st = new_stem_list(lists[slot])) return st;
    // The limits scale with the body size: at 15000 the factor is 1, so the range runs from 100 to
    // 4000, or to 2000 for serifs.
    const double f = a.BodySize / 15000.0;
    if (int st = init_two_point_list(tables[slot], 100 * f, (k == 6 ? 2000 : 4000) * f)) return st;
    set_range_summary(a.stem_averages[slot], tables[slot], a.ProgramFunct);
  }
  a.XBorder = (o.metrics[5] - o.metrics[4]) / 2;
  // The whole character is treated as one group, whose last contour is stored counted from 0.
  // Without contours there is no group.
  o.group_count = o.contour_count > 0 ? 1 : 0;
  if (o.group_last.empty()) o.group_last.resize(1);
  o.group_last[0] = std::max(o.contour_count - 1, 0);
  // With one point or none there is nothing to analyse; this is success, and the result record is
  // not gathered.
  if (o.point_count <= 1) return 0;
  a.ProgramFunct |= kRecognising;

  mark_curve_extrema(o, a, counts);
  mark_edge_directions(o, counts, a);
  if (serifs) {
    if (int st = find_serifs(o, a, lists[kSlotSlm], counts)) return st;
    start_contours_at_corners(o);
  }
  // The counts filled by the marking steps above are handed over here, so those steps must run
  // first.
  if (int st = new_analysis_segment_lists(counts, g, a)) return st;

  RecognitionHooks hooks(o, e, a, serifs);
  if (o.contour_count > 0) {
    const int st = analyse_contour_group(o, a, fx, fy, lists, tables, g, 0, o.contour_count - 1, &hooks);
    // A group without a result is no failure: diagonals and curve sections may still give stems.
    if (st != 0 && st != kNoResult) return st;
  }
  if (int st = find_diagonal_stems(o, w, p)) return st;
  if (int st = analyse_section_stems(o, w, s)) return st;
  return gather_stem_results(o, s, p, e, r);
}

}  // namespace

// Owns the lists and tables for one run and frees them on every path, including after an error or
// when memory runs out inside. The caller's records stay filled, so the outline can still be read
// for serifs. The status is narrowed to 16 bits on return.
int recognize_stems_(StemOutline& o, StemPairWork& p, StemSectionRecord& s, StemEdgeWork& e, StemResult& r,
                     StemParameters& a, TangentWork& w, const float (&zones)[4]) {
  std::array<StemList, 7> lists;
  std::array<StemTable, 7> tables;
  GroupLists g;
  std::vector<double> fx, fy;
  int st = 0;
  try {
    st = recognize(o, p, s, e, r, a, w, zones, lists, tables, g, fx, fy);
  } catch (const std::bad_alloc&) {
    st = kStemOutOfMemory;
  }
  for (SegmentList* l : {&g.vertical, &g.horizontal, &g.vertical_curves, &g.horizontal_curves}) free_segment_list(*l);
  for (auto& l : lists) free_stem_list(l);
  for (auto& t : tables) free_stem_table(t);
  free_analysis_buffers(a);
  return static_cast<std::int16_t>(st);
}

// Each serif is built from one point flagged as its end and one flagged as its tip, in either
// order. The two are remembered across contours until both are found, then cleared for the next
// serif.
void extract_serifs_(const StemOutline& o, int capacity, std::vector<RecognizedSerif>& serifs) {
  serifs.clear();
  auto has = [&](int q, std::uint32_t bit) { return (static_cast<std::uint32_t>(o.info[sz(q)]) & bit) != 0; };
  int end = -1, foot = -1;
  for (int c = 0; c < o.contour_count; ++c) {
    const auto [f, l] = contour_point_range(o.last_point.data(), c);
    int from = f + 1, to = l;
    // Normally the first point is skipped and the last one read. When a serif runs across the
    // seam, the walk takes the first and skips the last, so its end point is not met before the
    // rest of the serif.
    if (l > f && has(l, pointbit::kSerifFoot) && has(f + 1, pointbit::kInSerif)) from = f, to = l - 1;
    for (int q = from; q <= to; ++q) {
      if (has(q, pointbit::kSerifFoot)) {  // the serif's end
        // A second end before any tip means the flags do not pair up. The search stops there, and
        // serifs already stored are kept.
        if (end >= 0) return;
        end = q;
      }
      if (has(q, pointbit::kSerifTip)) {  // its foot on the zone
        if (foot >= 0) return;
        foot = q;
      }
      if (end < 0 || foot < 0) continue;
      const int A = end, B = foot;
      end = foot = -1;
      // When the list is full, further serifs are still paired up but not stored.
      if (static_cast<int>(serifs.size()) >= capacity) continue;
      // Walks from the tip towards the end, testing only the points between: tip 5 and end 9 check
      // 6, 7 and 8 and take the first corner.
      const int step = B < A ? 1 : -1;
      int W = B;
      for (int t = B + step; t != A; t += step)
        if (has(t, pointbit::kCorner)) {
          W = t;
          break;
        }
      // Without a corner an extremum is used instead: a bottom one if the tip is level with or
      // above the end, a top one otherwise. If that fails too, W stays at the tip and the height
      // is 0.
      if (W == B) {
        const std::uint32_t bit = o.y[sz(B)] >= o.y[sz(A)] ? pointbit::kBottomExtremum : pointbit::kTopExtremum;
        for (int t = B + step; t != A; t += step)
          if (has(t, bit)) {
            W = t;
            break;
          }
      }
      // Stored are the x of the end, the y of the tip, the width between the two and the height
      // from the tip to W.
      serifs.push_back({static_cast<float>(o.x[sz(A)]), static_cast<float>(o.y[sz(B)]),
                        static_cast<float>(std::fabs(o.x[sz(A)] - o.x[sz(B)])),
                        static_cast<float>(std::fabs(o.y[sz(W)] - o.y[sz(B)]))});
    }
  }
}

// Besides the caller's limit, no count may exceed 32767, the largest signed 16-bit value.
bool stem_lists_overflow(const StemResult& r, int limit) {
  for (const std::int32_t count : r.list_counts)
    if (count > limit || count > 0x7FFF) return true;
  return false;
}

namespace {

const char* driver_text(int status) {
  switch (status) {
    case kStemRecordMemory:
    case kStemArrayMemory: return " error allocating memory ! \n";
    case kStemRecognition: return " error during stem rcognition ! \n";
    case kStemOverflow: return " stem rcognition overflow ! \n";
    // A null text means there is nothing to report, as for status 0.
    default: return nullptr;
  }
}

}  // namespace

void run_stem_recognition_(int n, const std::int16_t* levels, const std::int16_t* zero_column,
                           const std::int16_t* kinds, const float* x, const float* y, const float* zones,
                           int zone_count, int serif_switch, std::vector<RecognizedStem>& stems, int list_limit,
                           int serif_capacity, std::vector<RecognizedSerif>& serifs, int& status,
                           StemMessageProc callback, int* cause) {
  status = 0;
  if (cause) *cause = 0;
  stems.clear();
  serifs.clear();
  StemCharacter c;
  // The chain stops at the first allocation that fails. The work arrays are tried separately
  // because they have a status of their own, though the message is the same.
  if (alloc_stem_outline_(c.outline, n) || alloc_stem_section_record_(c.sections, n) ||
      alloc_stem_pair_work_(c.pairs, n) || alloc_stem_result_(c.result, n) || alloc_stem_edge_work_(c.edges, n))
    status = kStemRecordMemory;
  else if (alloc_stem_arrays_(c.work, n))
    status = kStemArrayMemory;
  if (status == 0 &&
      init_stem_work_records_(c.outline, c.sections, c.pairs, c.edges, c.result, c.params, n, kinds, x, y, levels,
                              zero_column) != 0)
    status = kStemRecognition;
  if (status == 0) {
    orient_stem_contours(c.outline);
    float z[4] = {0, 0, 0, 0};
    // Zones the caller does not supply stay 0, and more than four are ignored.
    for (int k = 0; k < 4 && k < zone_count; ++k) z[k] = zones[k];
    // The sign carries the serif request into recognize, which turns it back, so extract_serifs_
    // below sees a positive count.
    if (serif_switch != 0) c.outline.point_count = -c.outline.point_count;
    if (const int st = recognize_stems_(c.outline, c.pairs, c.sections, c.edges, c.result, c.params, c.work, z)) {
      status = kStemRecognition;
      // The caller gets the general status, while the detailed code goes to cause if that was
      // passed.
      if (cause) *cause = st;
    }
  }
  // Too many entries reject the whole character; the lists are not cut to the limit.
  if (status == 0 && stem_lists_overflow(c.result, list_limit)) status = kStemOverflow;
  if (status == 0) {
    const StemResult& r = c.result;
    try {
      stems.resize(sz(r.stem_count));
    } catch (const std::bad_alloc&) {
      status = kStemRecordMemory;
    }
    for (int k = 0; status == 0 && k < r.stem_count; ++k) {
      RecognizedStem& s = stems[sz(k)];
      const double* q = &r.coords[sz(8 * k)];  // x1, y1, x2, y2, x3, y3, x4, y4
      // The output groups x values before y values for each side: x1, x2, y1, y2, then x3, x4, y3,
      // y4.
      const double order[8] = {q[0], q[2], q[1], q[3], q[4], q[6], q[5], q[7]};
      for (int j = 0; j < 8; ++j) s.coords[j] = static_cast<float>(order[j]);
      s.width = static_cast<float>(r.width[sz(k)]);
      s.kind = r.kind[sz(k)];
      for (int j = 0; j < 4; ++j) s.points[j] = r.points[sz(4 * k + j)];
    }
    if (status == 0 && serif_switch != 0) extract_serifs_(c.outline, serif_capacity, serifs);
  }
  if (const char* text = driver_text(status)) {
    std::fputs(text, stdout);
    if (callback) {
      // The console gets the text as it is, while the callback receives it without the surrounding
      // blanks and the line end.
      std::string line(text);
      while (!line.empty() && (line.back() == '\n' || line.back() == ' ')) line.pop_back();
      while (!line.empty() && line.front() == ' ') line.erase(line.begin());
      callback(0, line.c_str());
    }
  }
  // After any error both lists are empty, so a caller never sees part of a result.
  if (status != 0) stems.clear(), serifs.clear();
}
