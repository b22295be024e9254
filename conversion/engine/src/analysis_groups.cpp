// The analysis of one character: its contour groups, each cut into sub-groups and taken
// through the straight and curved stem steps, the counters and chains, the merging of
// collinear lines, the guide line segments and zone marks, the serifs' moves and the stem
// words.
#include <algorithm>
#include <cmath>

#include "analysis_steps.h"

namespace {

// Saves the analysis switch word and clears bits for the length of one step.
class SwitchScope {
 public:
  // The destructor puts the whole word back, so the switches are restored on early error returns
  // too, and a change made to them inside the scope does not outlast it.
  explicit SwitchScope(std::uint16_t clear) : saved_(analysis_switches()) {
    analysis_switches() = static_cast<std::uint16_t>(saved_ & ~clear);
  }
  ~SwitchScope() { analysis_switches() = saved_; }

 private:
  std::uint16_t saved_;
};

// Steps end the group on any status but 0 and "no result".
bool failed(int st) { return st != 0 && st != kNoResult; }

}  // namespace

// Collects the straight lines of one sub-group and pairs them into vertical and horizontal stems.
// "No result" from the pairing is not passed on: it becomes 0, so the horizontal lines are still
// tried when the vertical ones give nothing.
int build_stem_candidates(AnalysisOutline& o, const AnalysisParameters& a, std::array<StemList, 7>& lists,
                          std::array<StemTable, 7>& tables, SegmentList& vl, SegmentList& hl, int first_contour,
                          int last_contour, int first_point, int last_point, double, double) {
  if (int st = collect_line_segments(o, vl, hl, a, first_contour, last_contour)) return st;
  align_line_segments(a, o, vl, 1);
  align_line_segments(a, o, hl, 0);
  if (vl.count > 0) {
    // Sorting comes before pairing, and later steps such as fit_single_vertical_stem and
    // map_points_through_lines also read the segments in rising order of coord.
    if (int st = sort_segment_list(vl)) return st;
    if (int st = pair_line_stems(o, vl, lists[kSlotXsm], tables[kSlotXsm], a, first_point, last_point, 1);
        failed(st))
      return st;
  }
  if (hl.count > 0) {
    if (int st = sort_segment_list(hl)) return st;
    if (int st = pair_line_stems(o, hl, lists[kSlotYsm], tables[kSlotYsm], a, first_point, last_point, 0);
        failed(st))
      return st;
  }
  return 0;
}

// Handles a sub-group with exactly two vertical lines that the pairing left free, and links them
// if their distance fits the average stem width.
int fit_single_vertical_stem(SegmentList& vl, AnalysisOutline& o, StemList& stems, const StemTable& table,
                             const AnalysisParameters& a, int axis, bool use_table) {
  if (vl.count != 2) return 0;
  if ((vl[0].info & segbit::kInStem) || (vl[1].info & segbit::kInStem)) return 0;
  const double w = vl[1].coord - vl[0].coord;
  const auto [avg, tol] = a.stem_averages[kSlotXsm];
  // A width of one pixel or less is not treated as a stem. With average 80 and tolerance 11, a
  // width of 90 is accepted and one of 92 is not.
  if (!(w > a.PixelSizeX) || std::fabs(w - avg) > tol) return 0;
  int n = 0;
  if (use_table) stem_pixels(table, w, a.PixelSizeX, n, a.ProgramFunct, axis);
  else n = round_half_away_int(w / a.PixelSizeX);
  if (int st = link_segment_pair(vl, o, 0, 1, a.XBorder, a.PixelSizeX, n)) return st;
  // The stored width depends on the pass. For w 90, a pixel of 40 and no table, n is 2: with
  // kFittedWidths the list receives 80, otherwise the measured 90.
  if (a.ProgramFunct & (runbit::kMeasure | runbit::kWrite))
    return push_stem_width(stems, (a.ProgramFunct & runbit::kFittedWidths) ? n * a.PixelSizeX : w,
                           static_cast<std::int32_t>(o.number));
  return 0;
}

// Carries the movement of the fitted lines over to all points of the range. It needs the segments
// sorted by coord, and leaves the fitted values alone when there are none.
void map_points_through_lines(const std::vector<double>& v, const SegmentList& l, std::vector<double>& fitted,
                              int first_point, int last_point) {
  if (l.count < 1) return;
  const Segment& f = l[0];
  const Segment& e = l[l.count - 1];
  for (int i = first_point; i <= last_point; ++i) {
    const double p = v[static_cast<std::size_t>(i)];
    double r;
    // Points outside the outer lines move by the same amount as the nearest one. If lines at 100
    // and 200 go to 110 and 190, a point at 50 goes to 60 and one at 250 to 240.
    if (p < f.coord) {
      r = p - f.coord + f.rounded;
    } else if (p >= e.coord) {
      r = p - e.coord + e.rounded;
    } else {
      r = p;
      // Between two lines the movement is interpolated: in the same example 150 stays at 150. The
      // half-open test skips pairs with equal coord, so the division never has a zero divisor.
      for (int j = 1; j < l.count; ++j)
        if (l[j - 1].coord <= p && p < l[j].coord) {
          r = l[j - 1].rounded + (p - l[j - 1].coord) * (l[j].rounded - l[j - 1].rounded) / (l[j].coord - l[j - 1].coord);
          break;
        }
    }
    fitted[static_cast<std::size_t>(i)] = r;
  }
}

// Takes one contour group through all stem steps, one sub-group at a time. Fitted positions build
// up in fx and fy while o.x and o.y keep the unfitted outline until the sub-group ends. With
// hooks, the caller's functions replace some of the engine's steps, fitting is forced on and no
// stem words are made.
int analyse_contour_group(AnalysisOutline& o, AnalysisParameters& a, std::vector<double>& fx, std::vector<double>& fy,
                          std::array<StemList, 7>& lists, std::array<StemTable, 7>& tables, GroupLists& g,
                          int first_contour, int last_contour, GroupHooks* hooks) {
  const std::uint16_t pf = a.ProgramFunct;
  const bool words = !hooks && (pf & runbit::kStemWords) != 0;
  const bool fitting = hooks || (pf & runbit::kFitting) != 0;
  const bool own = !hooks;  // the engine's own fitting steps
  // Read once before any SwitchScope opens, so the tests below see the switches as the caller set
  // them.
  const std::uint16_t sw = analysis_switches();
  int m = 0, f = 0;
  std::size_t slot_x = 0, slot_y = 0;
  if (words) {
    classify_character_lists(o.number, m, f);
    // The two count entries must stand in front of the group's words, but their values are known
    // only at the end. Positions are kept and not references, because those would break when the
    // vectors grow.
    slot_x = o.stem_words_x.size();
    slot_y = o.stem_words_y.size();
    o.stem_words_x.push_back(0);
    o.stem_words_y.push_back(0);
  }
  int hcount = 0, vcount = 0;
  int c0 = first_contour;
  for (int c = first_contour; c <= last_contour; ++c) {
    // A sub-group ends before the next filled contour, or at the end of the group when kWholeGroup
    // is set and there are no hooks. If contours 0 and 2 of 0 to 3 are filled, the parts are 0 to
    // 1 and 2 to 3. Testing for the last contour first keeps c + 1 inside the group.
    const bool ends = (own && (sw & analysisbit::kWholeGroup))
                          ? c == last_contour
                          : (c == last_contour || (o.contour_flags[static_cast<std::size_t>(c + 1)] & kContourFilled));
    if (!ends) continue;
    const int p0 = contour_first(o, c0), p1 = contour_last(o, c);
    // The fitted arrays start as a copy, so a point that no step moves keeps its place when they
    // are written back.
    if (fitting)
      for (int p = p0; p <= p1; ++p) fx[static_cast<std::size_t>(p)] = o.x[static_cast<std::size_t>(p)],
                                     fy[static_cast<std::size_t>(p)] = o.y[static_cast<std::size_t>(p)];
    double ylow = 0, yhigh = 0;
    if (p1 >= p0) segment_bounds(o.y.data() + p0, p1 - p0 + 1, ylow, yhigh);
    int st = 0;
    {
      SwitchScope scope(analysisbit::kSmallerX2 | analysisbit::kSmallerY2);
      st = build_stem_candidates(o, a, lists, tables, g.vertical, g.horizontal, c0, c, p0, p1, ylow, yhigh);
    }
    if (failed(st)) return st;
    const bool positioning = hooks || (pf & (runbit::kConvert | runbit::kSerifs | 0x80 | runbit::kQI)) != 0;
    {
      SwitchScope scope(analysisbit::kSmallerX | analysisbit::kSmallerY);
      // Curve segments are paired among themselves first; then the straight lines are matched with
      // them to find stems that have one straight and one curved side.
      if (failed(st = sort_and_pair_segments(o, g.vertical_curves, g.horizontal_curves, a, c0, c, p0, p1))) return st;
      if (failed(st = match_line_curve_stems(g.vertical, g.vertical_curves, o, a, 1, p0, p1, positioning,
                                             tables[kSlotXbm], lists[kSlotXbm])))
        return st;
      if (failed(st = match_line_curve_stems(g.horizontal, g.horizontal_curves, o, a, 0, p0, p1, positioning,
                                             tables[kSlotYbm], lists[kSlotYbm])))
        return st;
    }
    // This runs after both pairing steps, because fit_single_vertical_stem takes the two lines
    // only if neither is already in a stem.
    if (own && g.vertical.count == 2) {
      SwitchScope scope(analysisbit::kSmallerX2 | analysisbit::kSmallerY2);
      st = fit_single_vertical_stem(g.vertical, o, lists[kSlotXsm], tables[kSlotXsm], a, 1,
                                    (pf & (runbit::kConvert | runbit::kSerifs | 0x80 | runbit::kQI)) != 0);
      if (failed(st)) return st;
    }
    if (hooks && failed(st = hooks->fit(g))) return st;
    if (fitting) {
      if (own && m == 0 && ((pf & runbit::kQI) || ((pf & runbit::kSerifs) && (sw & analysisbit::kAltChains)))) {
        mark_stem_counters(g.vertical, a, o, p0, p1, 1);
        mark_stem_counters(g.horizontal, a, o, p0, p1, 0);
      }
      if (g.vertical.count > 0 && failed(st = merge_segment_runs(o, g.vertical, a, a.PixelSizeX, 1))) return st;
      if (g.horizontal.count > 0 && failed(st = merge_segment_runs(o, g.horizontal, a, a.PixelSizeY, 0))) return st;
      if (hooks) {
        if (failed(st = hooks->space(g))) return st;
      } else if (failed(st = add_guide_line_segments(g.horizontal, a, o, p0, p1, ylow, yhigh))) {
        return st;
      }
      if (own && (m == 1 || m == 3)) {
        chain_regular_stems(g.vertical, a, o, 1);
        chain_regular_stems(g.horizontal, a, o, 0);
      } else if (own && m == 0 && (sw & analysisbit::kAltChains)) {
        chain_regular_stems(g.vertical, a, o, -1);
        chain_regular_stems(g.horizontal, a, o, -2);
      }
      // The mapping follows the merging, guide line and chain steps, so it uses the line positions
      // as those steps left them. It reads the unfitted outline and writes the fitted copy, so
      // running it on one axis does not disturb the other.
      if (g.vertical.count > 0) map_points_through_lines(o.x, g.vertical, fx, p0, p1);
      if (g.horizontal.count > 0) map_points_through_lines(o.y, g.horizontal, fy, p0, p1);
    }
    if (words && g.horizontal.count > 0) mark_zone_segments(g.horizontal, a);
    if (fitting && (own || hooks->serifs())) {
      SwitchScope scope(analysisbit::kSmallerX | analysisbit::kSmallerY | analysisbit::kSmallerX2 |
                        analysisbit::kSmallerY2);
      if (failed(st = move_serifs_with_stems(o, fx, fy, c0, c, a))) return st;
    }
    {
      SwitchScope scope(analysisbit::kSmallerX | analysisbit::kSmallerY);
      // The curved stems come after the points have followed the lines and the serifs have moved,
      // and the step receives those positions in fx and fy.
      if (failed(st = match_curve_stems(g.horizontal_curves, g.vertical_curves, lists[kSlotYcm], lists[kSlotXcm],
                                        tables[kSlotYcm], tables[kSlotXcm], a, o, c0, c, p0, p1, fx, fy)))
        return st;
    }
    // Only now does the outline take the fitted positions. Doing it earlier would let the steps
    // above measure points that had already moved.
    if (fitting)
      for (int p = p0; p <= p1; ++p) o.x[static_cast<std::size_t>(p)] = fx[static_cast<std::size_t>(p)],
                                     o.y[static_cast<std::size_t>(p)] = fy[static_cast<std::size_t>(p)];
    if (hooks && failed(st = hooks->part_end(g))) return st;
    if (words) {
      if (m > 1 && failed(st = chain_components(o, fx, fy, g.vertical, g.horizontal, g.vertical_curves,
                                                g.horizontal_curves, first_contour, last_contour, c, a)))
        return st;
      if (f == 1 && failed(st = hint_detached_marks(o, fx, fy, g.horizontal, g.horizontal_curves, a, first_contour,
                                                    last_contour, c)))
        return st;
      if ((sw & analysisbit::kWholeGroup) &&
          failed(st = flatten_stem_relations(g.horizontal, g.vertical, g.horizontal_curves, g.vertical_curves)))
        return st;
      // Both counts run on over all sub-groups and are written to the reserved entries after the
      // loop.
      if (failed(st = build_stem_words(o, a, g.vertical, g.horizontal, hcount, vcount))) return st;
    }
    // The four lists are used again for the next sub-group, so relations between segments of this
    // one must not remain.
    for (SegmentList* l : {&g.vertical, &g.horizontal, &g.vertical_curves, &g.horizontal_curves})
      clear_segment_relations(*l);
    c0 = c + 1;
  }
  if (words) {
    // Counts the groups that ended without any stem word; analyse sets the counter to 0 at the
    // start of a character.
    if (hcount == 0 && vcount == 0) ++o.run_counter;
    o.stem_words_x[slot_x] = vcount;
    o.stem_words_y[slot_y] = hcount;
  }
  return 0;
}

void clear_stem_result(OutlineCounts& counts) { counts = OutlineCounts{}; }

void set_range_summary(std::pair<double, double>& slot, const StemTable& table, std::uint16_t) {
  slot = midrange_and_halfrange(table.value.data(), table.count);
}

// Sizes the lists from the totals of the marking steps, so those must have run. The horizontal
// list has extra room for one segment per guide line, as add_guide_line_segments works on that
// list.
int new_analysis_segment_lists(const OutlineCounts& counts, GroupLists& g, const AnalysisParameters& a) {
  if (new_segment_list(g.vertical, counts.counts[kCountVerticalEdges]) ||
      new_segment_list(g.horizontal, counts.counts[kCountHorizontalEdges] + a.guide_count) ||
      new_segment_list(g.vertical_curves, counts.counts[kCountXExtrema]) ||
      new_segment_list(g.horizontal_curves, counts.counts[kCountYExtrema]))
    return kNoMemory;
  return 0;
}

namespace {

// The fitting puts stems on the grid of the target em, in the outline's own frame, which
// starts at x 0 where the side bearing ends. When the advance is kept, the side bearing
// keeps its fraction of a grid step, and a stem fitted in that frame lands between the
// output's whole units: the output then rounds the stem's place and width (an accented
// letter whose accent reaches further left than its base kept the base's stem a unit right
// of the plain letter's). The analysis therefore sees the outline shifted by that fraction,
// so that its grid is the grid of the advance.
struct AdvanceFrame {
  // Stays true even when the shift is 0, because it also tells analyse that Restore has set the
  // metrics and its own move to x 0 must be left out.
  bool shifted = false;
  double shift = 0, bearing = 0, advance = 0;  // bearing: the place of x 0 in whole grid steps

  AdvanceFrame(AnalysisOutline& o, AnalysisParameters& a) {
    const double p = a.PixelSizeX;
    if (!(a.ProgramFunct & runbit::kFitting) || !(a.ProgramFunct & runbit::kKeepAdvance) || !(p > 0) ||
        o.point_count <= 1)
      return;
    double* m = o.metrics;  // advance, lsb, width, rsb, xmin, xmax, ymin, ymax
    // The side bearing is the place of xmin (for BE points the leftmost point of their
    // curves, which need not be x 0); origin: the place of x 0.
    const double origin = m[1] - m[4];
    // With a pixel of 10, a side bearing of 47 and xmin 0, the origin is 47, the bearing becomes
    // 50 and the shift is -3.
    bearing = p * round_half_away(origin / p);
    shift = origin - bearing;
    advance = m[0];
    shifted = true;
    if (shift == 0) return;
    for (int i = 0; i < o.point_count; ++i) o.x[static_cast<std::size_t>(i)] += shift;
    // The x limits and the border move with the points, so that later steps compare values in one
    // frame.
    m[4] += shift;
    m[5] += shift;
    a.XBorder += shift;
  }

  // Back into the frame from the leftmost point, with the side bearing that keeps every
  // point where the analysis left it in the advance.
  void Restore(AnalysisOutline& o) const {
    // The fitting may have moved the leftmost point, so the bounds are measured again. If it now
    // stands at 0 in the example above, the side bearing is 50; with an advance of 500 and a width
    // of 400, 50 remain on the right.
    if (!shifted) return;
    double lo = 0, hi = 0;
    segment_bounds(o.x.data(), o.point_count, lo, hi);
    for (int i = 0; i < o.point_count; ++i) o.x[static_cast<std::size_t>(i)] -= lo;
    double* m = o.metrics;
    m[0] = advance;
    m[1] = bearing + lo;
    m[2] = hi - lo;
    m[3] = advance - m[1] - m[2];
    m[4] = 0;
    m[5] = hi - lo;
  }
};

int analyse(AnalysisOutline& o, std::array<StemList, 7>& lists, std::array<StemTable, 7>& tables,
            AnalysisParameters& a, OutlineCounts& counts, bool start_points) {
  // The shift has to come before any marking or measuring, so that all steps see the same
  // coordinates.
  const AdvanceFrame frame(o, a);
  std::array<int, 7> before{};
  // Remembers how many widths the lists held before this character, so regularise_stem_widths can
  // class the new ones alone and drop them again before its second pass.
  for (std::size_t k = 0; k < lists.size(); ++k) before[k] = lists[k].count;
  counts = OutlineCounts{};
  o.stem_words_x.clear();
  o.stem_words_y.clear();
  o.run_counter = 0;
  prepare_contours(a.ProgramFunct, o);
  // No Restore is needed on this way out, since the frame shifts nothing for outlines of at most
  // one point.
  if (o.point_count <= 1) return 0;
  mark_curve_extrema(o, a, counts);
  mark_edge_directions(o, counts, a);
  GroupLists g;
  int st = find_serifs(o, a, lists[kSlotSlm], counts);
  if (st == 0) {
    // The peak test reads the edge and serif bits of each corner, so it follows those two steps.
    mark_corner_peaks(o, a, counts);
    // Moving a start renumbers the points of a contour, so it is done once the marks it reads are
    // set and before segments are collected.
    if (start_points && (a.ProgramFunct & runbit::kStartPoints)) choose_start_points(o);
    st = new_analysis_segment_lists(counts, g, a);
  }
  if (st == 0 && (a.ProgramFunct & runbit::kFitting))
    st = fit_serif_lengths(o, a, lists[kSlotSlm], tables[kSlotSlm]);
  std::vector<double> fx, fy;
  if (st == 0) {
    try {
      fx.assign(static_cast<std::size_t>(o.point_count), 0.0);
      fy.assign(static_cast<std::size_t>(o.point_count), 0.0);
    } catch (const std::bad_alloc&) {
      st = kNoMemory;
    }
  }
  for (int k = 0; st == 0 && k < o.group_count; ++k) {
    const int first = k == 0 ? 0 : o.group_last[static_cast<std::size_t>(k - 1)] + 1;
    const int last = o.group_last[static_cast<std::size_t>(k)];
    if (first > last) continue;
    st = analyse_contour_group(o, a, fx, fy, lists, tables, g, first, last);
    if (st == kNoResult) st = 0;
  }
  if (st == 0 && (a.ProgramFunct & runbit::kWrite)) {
    // The second pass creates its own lists, so the memory of the first is given back before it
    // starts.
    for (SegmentList* l : {&g.vertical, &g.horizontal, &g.vertical_curves, &g.horizontal_curves}) free_segment_list(*l);
    st = regularise_stem_widths(counts, lists, o, a, before);
  }
  if (st == 0 && (a.ProgramFunct & runbit::kStartPoints)) {
    round_contour_starts(o, a);
    update_character_metrics(o, a);
  }
  // Runs after a failed step as well, so the outline does not stay in the shifted frame.
  frame.Restore(o);
  if (st == 0 && !frame.shifted) {
    const double xmin = o.metrics[4];
    if (xmin != 0) {
      // Without a shifted frame the outline is moved so that xmin falls on 0. Points that the
      // fitting left further to the left are then set to 0 one by one, which changes their
      // distance to their neighbours.
      for (int i = 0; i < o.point_count; ++i) o.x[static_cast<std::size_t>(i)] -= xmin;
      o.metrics[5] -= xmin;
      o.metrics[4] = 0;
    }
    for (int i = 0; i < o.point_count; ++i)
      if (o.x[static_cast<std::size_t>(i)] < 0) o.x[static_cast<std::size_t>(i)] = 0;
  }
  for (SegmentList* l : {&g.vertical, &g.horizontal, &g.vertical_curves, &g.horizontal_curves}) free_segment_list(*l);
  return st;
}

}  // namespace

int analyse_character(AnalysisOutline& o, std::array<StemList, 7>& lists, std::array<StemTable, 7>& tables,
                      AnalysisParameters& a, OutlineCounts& counts) {
  return analyse(o, lists, tables, a, counts, true);
}

// Differs from analyse_character in one step: choose_start_points is not run, so the contours are
// not given a new start there. Rounding the starts still depends on kStartPoints alone.
int analyse_be_character(AnalysisOutline& o, std::array<StemList, 7>& lists, std::array<StemTable, 7>& tables,
                         AnalysisParameters& a, OutlineCounts& counts) {
  return analyse(o, lists, tables, a, counts, false);
}
