// Curved stems: the curve extremum lists of a contour group and their pairing into stems,
// the stems between straight lines and curve extrema, the rounding of curved stems with
// the curve points that follow the moved extrema, and the re-check of every extremum mark.
#include <algorithm>
#include <cmath>

#include "analysis_curves.h"
#include "analysis_steps.h"

using namespace pointbit;

namespace {

constexpr std::uint32_t kCurveStemReference = 0x01000000;  // reference of a stem between weak extrema
constexpr std::int32_t kCurveStemPair = 0x2000;            // segment of such a stem

std::size_t z(int i) { return static_cast<std::size_t>(i); }
double X(const AnalysisOutline& o, int p) { return o.x[z(p)]; }
double Y(const AnalysisOutline& o, int p) { return o.y[z(p)]; }
bool has(const AnalysisOutline& o, int p, std::uint32_t bit) { return (point_info(o, p) & bit) != 0; }

// The neighbours of a point along its contour, the closing point standing for the start.
void ring_neighbours(const AnalysisOutline& o, int p, int& prev, int& next) {
  // In a contour with points 0 to 8, where 8 repeats 0, the point before 0 is 7 and the point
  // after 8 is 1. A point in no contour is treated as part of one ring over the whole outline, and
  // max and min keep a contour of a single point in range.
  const int c = contour_of_point(o.last_point.data(), o.contour_count, p);
  const int first = c < 0 ? 0 : contour_first(o, c), last = c < 0 ? o.point_count - 1 : contour_last(o, c);
  prev = p == first ? std::max(first, last - 1) : p - 1;
  next = p >= last ? std::min(first + 1, last) : p + 1;
}

// link holds a point number for positioned points and 0xFFFF - g for points on a guide line, so
// guide 3 is stored as 65532. kPositioned is cleared so that this value is not read as a point
// number.
void tie_to_guide(AnalysisOutline& o, int p, int g) {
  point_info(o, p) = (point_info(o, p) | kOnGuideLine) & ~kPositioned;
  o.link[z(p)] = 0xFFFF - g;
}

}  // namespace

// ---- Curve extremum lists and curved stems ----

int build_curve_extremum_lists(AnalysisOutline& o, SegmentList& vc, SegmentList& hc, int first_contour,
                               int last_contour) {
  // Both lists are refilled from the start, and an extremum becomes a segment of length 0 with
  // from = to. Extrema of x go to vc with x as coord and y as the place along, those of y to hc
  // the other way round.
  vc.count = hc.count = 0;
  for (int c = first_contour; c <= last_contour; ++c) {
    const int first = contour_first(o, c), last = contour_last(o, c);
    // The closing point is left out, or an extremum at the start would be listed twice.
    for (int p = first; p < last; ++p) {
      const std::uint32_t info = point_info(o, p);
      int index = 0;
      if (info & kXExtrema) {
        if (int st = append_segment(vc, index)) return st;
        Segment& s = vc[index];
        s.coord = X(o, p);
        s.from = s.to = p;
        s.from_along = s.to_along = Y(o, p);
        // The side goes into the low four bits, which insert_curve_copy keeps when it copies an
        // extremum among the lines.
        s.info = (info & kSideDown) ? 2 : (info & kSideUp) ? 1 : 0;
      }
      if (info & kYExtrema) {
        if (int st = append_segment(hc, index)) return st;
        Segment& s = hc[index];
        s.coord = Y(o, p);
        s.from = s.to = p;
        s.from_along = s.to_along = X(o, p);
        s.info = (info & kSideLeft) ? 8 : (info & kSideRight) ? 4 : 0;
      }
    }
  }
  return 0;
}

int test_curve_stem(const SegmentList& list, int i, int j, std::pair<double, double> average,
                    const AnalysisOutline& o, double& width, int direction, int first_point, int last_point) {
  // Decides whether extrema i and j can be the two edges of a stem. The checks run from overlap
  // over marks and width to the walk along the outline, and width is written just on success.
  const std::uint16_t sw = analysis_switches();
  const int A = list[i].from, B = list[j].from;
  int ap, an, bp, bn;
  ring_neighbours(o, A, ap, an);
  ring_neighbours(o, B, bp, bn);
  const auto& v = direction == 0 ? o.x : o.y;
  const double lo = std::min(v[z(ap)], v[z(an)]), hi = std::max(v[z(ap)], v[z(an)]);
  // The neighbours of A span an interval along the stem. If both neighbours of B lie on the same
  // side outside it, the two curves do not face each other.
  if ((v[z(bp)] < lo && v[z(bn)] < lo) || (v[z(bp)] > hi && v[z(bn)] > hi)) return kNoResult;
  const bool eA = has(o, A, kExtremumEdge), eB = has(o, B, kExtremumEdge);
  bool weak = false;
  // Two edge extrema pass without further mark checks. Otherwise the pair needs a switch that
  // admits it, and under kWholeGroup a doubtful pair is kept as weak, which changes the width
  // limit below.
  if (!(eA && eB)) {
    if (!eA && !eB) {
      if (!(sw & analysisbit::kWholeGroup) && !(sw & 0x20)) return kNoResult;
      if (sw & analysisbit::kWholeGroup) weak = true;
    }
    const std::uint32_t low = direction == 0 ? kBottomExtremum : kLeftExtremum;
    const std::uint32_t high = direction == 0 ? kTopExtremum : kRightExtremum;
    const bool turn = (sw & 0x20) != 0;
    const bool bad = (has(o, A, low) && eB) || (turn && has(o, A, low) && has(o, B, high) && has(o, B, kExtremumTurn)) ||
                     (eA && has(o, B, high)) || (turn && has(o, B, high) && has(o, A, low) && has(o, A, kExtremumTurn));
    if (bad) {
      if (!(sw & analysisbit::kWholeGroup)) return kNoResult;
      weak = true;
    }
  }
  if (list[i].coord == list[j].coord) return kNoResult;
  const double d = std::fabs(list[i].coord - list[j].coord);
  // The two extrema may be offset along the stem by at most three times its width: 240 for a width
  // of 80.
  if (!(std::fabs(list[i].from_along - list[j].from_along) <= 3 * d)) return kNoResult;
  const auto [avg, tol] = average;
  // With an average of 80 and a tolerance of 20, a normal pair must be 60 to 100 wide, while a
  // weak one may be anything up to 3 * 60 = 180.
  if (weak ? d > 3 * (avg - tol) : std::fabs(d - avg) > tol) return kNoResult;
  // The straight line between both extrema is tested against the outline from first_point to
  // last_point; any result but 0 rejects the pair.
  if (intersect_polylines(X(o, A), Y(o, A), X(o, B), Y(o, B), first_point, last_point, o, 10 + direction) != 0)
    return kNoResult;
  width = d;
  return 0;
}

int link_curve_stem(AnalysisOutline& o, SegmentList& list, int i, int j) {
  // Chooses one extremum as the reference and makes the other depend on it, in the segments as
  // well as in the points. Returns 0 without linking when the marks give no reference.
  const std::uint16_t sw = analysis_switches();
  const int A = list[i].from, B = list[j].from;
  const bool eA = has(o, A, kExtremumEdge), eB = has(o, B, kExtremumEdge);
  const bool whole = (sw & analysisbit::kWholeGroup) != 0;
  int ref = -1;
  if (!eA && !eB && !whole) {
    if (!(sw & 0x20)) return 0;
    // Two extrema with the same mark face the same way and cannot bound a stem.
    for (std::uint32_t mark : {kLeftExtremum, kRightExtremum, kBottomExtremum, kTopExtremum})
      if (has(o, A, mark) && has(o, B, mark)) return 0;
    ref = has(o, B, kExtremumTurn) ? j : i;
    point_info(o, list[ref].from) |= kCurveStemReference;
    list[i].info |= kCurveStemPair;
    list[j].info |= kCurveStemPair;
  }
  if (!whole) {
    // Outside kWholeGroup an edge extremum becomes the reference, i before j. For a pair without
    // edges the choice made above stands.
    if (eA) ref = i;
    else if (eB) ref = j;
    if (ref < 0) return 0;
  } else {
    // With kWholeGroup the extremum marked left or bottom is preferred: i if it has such a mark,
    // otherwise j.
    ref = (!has(o, A, kLeftExtremum) && !has(o, A, kBottomExtremum)) ? j : i;
  }
  const int other = ref == i ? j : i;
  list[ref].info |= segbit::kReference | segbit::kRelations | segbit::kInStem;
  // Relations from an earlier link are dropped, so the reference has the new partner as its
  // relation 0, the one round_curve_stems reads.
  list[ref].relation_count = 0;
  if (int st = add_relation(other, ref, list)) return st;
  list[other].info |= segbit::kInStem | segbit::kPositioned;
  list[other].partner = ref;
  point_info(o, list[other].from) |= kPositioned;
  // The dependent point links to the reference point by number, which match_curve_stems uses later
  // to release it when the reference loses its mark.
  o.link[z(list[other].from)] = list[ref].from;
  return 0;
}

void snap_curve_stem_to_guide(AnalysisOutline& o, const SegmentList& list, const AnalysisParameters& a, int k,
                              double tolerance) {
  // Ties a stem's extremum to a guide line, preferring one that lies between the stem's two edges
  // and falling back to the nearest one within the tolerance.
  const Segment& s = list[k];
  const int A = s.from;
  int B = A;
  // The other edge is found from either side of the link: through the relation of a reference or
  // the partner of a dependent segment. Without a partner B stays A, so just a guide at exactly ya
  // passes the loop.
  if (s.relation_count > 0) B = list[s.relation_inds[0]].from;
  else if ((s.info & segbit::kPositioned) && s.partner >= 0 && s.partner < list.count) B = list[s.partner].from;
  const double ya = Y(o, A), yb = Y(o, B);
  int best = -1;
  double best_d = 0;
  for (int g = 0; g < a.guide_count; ++g) {
    if (!(a.guide_flags[z(g)] & 3)) continue;
    const double v = a.guides[z(g)].first, d = std::fabs(v - ya);
    if (d > tolerance || v < std::min(ya, yb) || v > std::max(ya, yb)) continue;
    // At equal distance the later guide wins.
    if (best < 0 || d <= best_d) best = g, best_d = d;
  }
  if (best < 0) {
    const int g = find_nearest_guide_line(ya, a, tolerance, 3);
    // 0xFFFF is the answer for no guide found.
    if (g != 0xFFFF) best = g;
  }
  if (best >= 0) tie_to_guide(o, A, best);
}

int pair_curve_extrema(AnalysisOutline& o, SegmentList& list, const AnalysisParameters& a, int direction,
                       int first_point, int last_point) {
  // Pairs each extremum with the narrowest fitting one behind it in the list, so the list must be
  // sorted before. Direction 0 handles the y extrema, 1 the x extrema. Extrema left without a
  // partner become references on their own.
  const auto average = a.stem_averages[direction == 0 ? kSlotYcm : kSlotXcm];
  const bool whole = (analysis_switches() & analysisbit::kWholeGroup) != 0;
  auto in_stem = [&](int k) { return (list[k].info & segbit::kInStem) != 0; };
  for (int i = 0; i < list.count; ++i) {
    // With kWholeGroup an extremum already in a stem may look for another partner; the partner
    // itself must still be free.
    if (!whole && in_stem(i)) continue;
    int candidate = -1;
    double cw = 0;
    for (int j = i + 1; j < list.count; ++j) {
      if (in_stem(j)) continue;
      double w = 0;
      if (test_curve_stem(list, i, j, average, o, w, direction, first_point, last_point) != 0) continue;
      const double d = std::fabs(list[i].from_along - list[j].from_along);
      bool linked = false;
      // Before i takes j, the extrema between them are tried. If one also fits j and lies closer
      // to it along the stem, that pair is linked and i goes on searching.
      for (int r = j - 1; r > i; --r) {
        double wr = 0;
        if (in_stem(r) || test_curve_stem(list, r, j, average, o, wr, direction, first_point, last_point) != 0 ||
            !(std::fabs(list[r].from_along - list[j].from_along) < d))
          continue;
        if (int st = link_curve_stem(o, list, r, j)) return st;
        linked = true;
        break;
      }
      // Among the partners left for i the smallest width wins, and linking waits until all have
      // been seen.
      if (!linked && (candidate < 0 || w < cw)) candidate = j, cw = w;
    }
    if (candidate >= 0)
      if (int st = link_curve_stem(o, list, i, candidate)) return st;
  }
  for (int k = 0; k < list.count; ++k) {
    const int p = list[k].from;
    if (in_stem(k)) {
      if (direction == 0 && has(o, p, kExtremumEdge)) snap_curve_stem_to_guide(o, list, a, k, 375.0);
    } else {
      // A lone extremum is a reference without kRelations, which is how match_line_curve_stems
      // recognises the extrema still open for a straight line.
      list[k].info |= segbit::kReference | segbit::kInStem;
      // Guide lines are compared with y values, so they are looked up for direction 0 alone.
      if (direction == 0) {
        const int g = find_nearest_guide_line(Y(o, p), a, 375.0, 3);
        if (g != 0xFFFF) tie_to_guide(o, p, g);
      }
    }
  }
  return 0;
}

// Builds, sorts and then pairs the lists; pairing depends on the sorted order, and the segment
// numbers stored in the links hold as long as the order is kept.
int sort_and_pair_segments(AnalysisOutline& o, SegmentList& vc, SegmentList& hc, const AnalysisParameters& a,
                           int first_contour, int last_contour, int first_point, int last_point) {
  if (int st = build_curve_extremum_lists(o, vc, hc, first_contour, last_contour)) return st;
  if (int st = sort_segment_list(vc)) return st;
  if (int st = sort_segment_list(hc)) return st;
  int top, bottom, left, right;
  // A group with just two extrema in each direction that passes as a round dot is left unpaired.
  // match_curve_stems repeats the test and fits both directions together.
  if (vc.count == 2 && hc.count == 2 && round_dot_test(o, first_point, last_point, top, bottom, left, right) == 0)
    return 0;
  if (hc.count > 0)
    if (int st = pair_curve_extrema(o, hc, a, 0, first_point, last_point)) return st;
  if (vc.count > 0)
    if (int st = pair_curve_extrema(o, vc, a, 1, first_point, last_point)) return st;
  return 0;
}

// ---- Stems between straight lines and curve extrema ----

int test_line_curve_stem(const Segment& C, const Segment& L, const AnalysisParameters& a, int direction, double& width,
                         const AnalysisOutline& o, int first_point, int last_point) {
  // Tests whether a curve extremum C and a line L bound a stem: they must face opposite ways, C
  // must lie within the line's extent, and the width must fit the average.
  const std::int32_t pos = direction == 0 ? segbit::kHorizontalPositive : segbit::kVerticalPositive;
  const std::int32_t neg = direction == 0 ? segbit::kHorizontalNegative : segbit::kVerticalNegative;
  if (((C.info & neg) && (L.info & neg)) || ((C.info & pos) && (L.info & pos))) return kNoResult;
  // The side bit has to agree with the position: the negative bit is refused when C lies below the
  // line, the positive one when C lies on or above it.
  if (C.coord < L.coord && (C.info & neg)) return kNoResult;
  if (L.coord <= C.coord && (C.info & pos)) return kNoResult;
  const double c = C.from_along;
  // A line may run in either direction, so the extent is tested for each. The end of an ascending
  // line is included, its start is not.
  if (L.to_along < L.from_along) {
    if (!(c > L.to_along && c < L.from_along)) return kNoResult;
  } else if (!(L.from_along < c && c <= L.to_along)) {
    return kNoResult;
  }
  const double w = std::fabs(C.coord - L.coord);
  // A gap wider than the line is long is no stem, unless kFlat is set: a line of 50 cannot bound a
  // stem of 80.
  if (w > std::fabs(L.to_along - L.from_along) && !(a.ProgramFunct & runbit::kFlat)) return kNoResult;
  const auto [centre, radius] = a.stem_averages[direction == 0 ? kSlotYbm : kSlotXbm];
  if (std::fabs(w - centre) > radius) return kNoResult;
  // The probe goes straight across from the extremum to the line at the extremum's own place c.
  const int crossing = direction == 0
                           ? intersect_polylines(c, C.coord, c, L.coord, first_point, last_point, o, 10)
                           : intersect_polylines(C.coord, c, L.coord, c, first_point, last_point, o, 11);
  if (crossing != 0) return kNoResult;
  width = w;
  return 0;
}

int insert_curve_copy(SegmentList& lines, const Segment& C, int& l, int& k) {
  // Places a copy of a curve extremum among the lines in coord order, behind equal values, and
  // returns its index in k. Behind the last line nothing shifts; otherwise stored indices and l
  // are corrected.
  const int n = lines.count;
  if (n == 0 || C.coord >= lines[n - 1].coord) {
    k = n;
  } else {
    k = 0;
    while (k < n && !(lines[k].coord > C.coord)) ++k;
    for (int i = 0; i < n; ++i) {
      Segment& s = lines[i];
      // Links are kept as indices, so those at or behind the new place move up by one: with k = 2
      // a partner 3 becomes 4. Partner is corrected just where kPositioned says it is in use.
      if ((s.info & segbit::kPositioned) && s.partner >= k && s.partner < n) ++s.partner;
      for (int r = 0; r < s.relation_count; ++r)
        if (s.relation_inds[z(r)] >= k) ++s.relation_inds[z(r)];
    }
    if (k <= l) ++l;
  }
  int index = 0;
  if (int st = append_segment(lines, index)) return st;
  // The appended slot at the end takes the last line, then each line moves up one place from the
  // top, leaving slot k free for the copy.
  for (int i = lines.count - 1; i > k; --i)
    if (int st = copy_segment(lines[i], lines[i - 1])) return st;
  if (int st = copy_segment(lines[k], C)) return st;
  // The relations of C count in the curve list and would point at wrong lines here, so the copy
  // starts without any and keeps just its side bits.
  lines[k].relation_count = 0;
  lines[k].info = (C.info & 0xF) | segbit::kCurveCopy;
  return 0;
}

int link_line_curve_stem(AnalysisOutline& o, SegmentList& curves, int c, SegmentList& lines, int& l, double border,
                         double pixel, int n, const AnalysisParameters& a, int direction) {
  // Turns a matched pair into a normal stem of the line list by adding the curve extremum as a
  // segment, so the linking used for straight stems can handle it. l is updated and stays on the
  // same line.
  const Segment C = curves[c];
  // The point now follows the stem, so its tie to a guide line is released.
  point_info(o, C.from) &= ~kOnGuideLine;
  int k = 0;
  if (int st = insert_curve_copy(lines, C, l, k)) return st;
  const int g = direction == 0 ? find_guide_line_at(lines[l], a) : -1;
  if (g < 0) {
    // The segment with the lower coordinate is passed first.
    const int st = C.coord <= lines[l].coord ? link_segment_pair(lines, o, k, l, border, pixel, n)
                                              : link_segment_pair(lines, o, l, k, border, pixel, n);
    if (st) return st;
  } else {
    // A line on a guide takes the guide's fitted position, and the copy is set n pixels away from
    // it, upwards if it comes after the line in the sorted list and downwards otherwise.
    lines[l].rounded = a.guides[z(g)].second;
    if (int st = link_stem_segment(o, lines, l, k, l < k ? n : -n, pixel, false)) return st;
  }
  if ((a.ProgramFunct & runbit::kQI) && (lines[k].info & segbit::kPositioned)) point_info(o, C.from) |= kNoHint;
  return 0;
}

int match_line_curve_stems(SegmentList& lines, SegmentList& curves, AnalysisOutline& o, const AnalysisParameters& a,
                           int direction, int first_point, int last_point, bool positioning, const StemTable& table,
                           StemList& stems) {
  // Works in two passes. The first notes a curve partner at each matched line, the second links
  // them. Linking inserts into the line list and would upset the search, while the noted numbers
  // refer to the curve list and stay valid.
  const double pixel = direction == 1 ? a.PixelSizeX : a.PixelSizeY;
  const double border = direction == 1 ? a.XBorder : a.YBorder;
  for (int c = 0; c < curves.count; ++c) {
    // Just the lone extrema left by pair_curve_extrema are tried.
    if (!(curves[c].info & segbit::kReference) || (curves[c].info & segbit::kRelations)) continue;
    int best = -1;
    double bw = 0;
    for (int l = 0; l < lines.count; ++l) {
      // A line serves one curve extremum at most; the first match in list order keeps it.
      if (lines[l].info & (segbit::kInStem | segbit::kCurveMatch)) continue;
      double w = 0;
      if (test_line_curve_stem(curves[c], lines[l], a, direction, w, o, first_point, last_point) != 0) continue;
      if (best < 0 || w < bw) best = l, bw = w;
    }
    // An extremum at the same height as the line gives a width of 0 and is no stem.
    if (best >= 0 && bw != 0) {
      lines[best].info |= segbit::kCurveMatch;
      lines[best].curve_partner = c;
    }
  }
  for (int l = 0; l < lines.count; ++l) {
    // Linking an earlier line may have put this one into a stem, so the state is checked again
    // here.
    if (!(lines[l].info & segbit::kCurveMatch) || (lines[l].info & segbit::kInStem)) continue;
    const int c = lines[l].curve_partner;
    if (c < 0 || c >= curves.count) continue;
    const double w = std::fabs(lines[l].coord - curves[c].coord);
    int n = 0;
    if (positioning) {
      stem_pixels(table, w, pixel, n, a.ProgramFunct, direction);
      // l is passed by reference: if the copy lands at or before the line, l moves up with it and
      // the loop does not visit the same line twice.
      if (int st = link_line_curve_stem(o, curves, c, lines, l, border, pixel, n, a, direction)) return st;
    } else {
      lines[l].info |= segbit::kInStem;
      curves[c].info |= segbit::kInStem;
    }
    // With kFittedWidths the width in whole pixels is recorded, 8 * 10 = 80 for a measured 84,
    // otherwise the measured one.
    if (a.ProgramFunct & (runbit::kMeasure | runbit::kWrite))
      if (int st = push_stem_width(stems, (a.ProgramFunct & runbit::kFittedWidths) ? n * pixel : w,
                                   static_cast<std::int32_t>(o.number)))
        return st;
  }
  return 0;
}

// ---- Curve points between anchors ----

bool is_axis_extremum(std::uint32_t info, int axis) {
  // Axis 1 stands for x and any other value for y, here and in the interpolation below.
  return (info & kCurve) && (info & (axis == 1 ? kXExtrema : kYExtrema));
}

// Returns 2014 for a contour made of curve points alone that has a horizontal or vertical chord or
// fewer than four extrema; interpolate_curve_runs leaves such a contour out. One point that is no
// curve point is enough for 0.
int check_curve_contour(const AnalysisOutline& o, int first, int last) {
  for (int p = first + 1; p <= last; ++p)
    if (!has(o, p, kCurve)) return 0;
  int marks = 0;
  for (int k = first; k < last; ++k) {
    if (X(o, k) == X(o, k + 1) || Y(o, k) == Y(o, k + 1)) return 2014;
    if (has(o, k, kExtrema)) ++marks;
  }
  return marks < 4 ? 2014 : 0;
}

namespace {

// Anchors are the points whose fitted coordinate is taken as given: corners and other non-curve
// points, serif points and the extrema of the axis. The points between two anchors are
// interpolated.
bool is_anchor(const AnalysisOutline& o, int p, int axis) {
  const std::uint32_t info = point_info(o, p);
  return !(info & kCurve) || (info & kInSerif) || is_axis_extremum(info, axis);
}

// The point before the first curve point outside a serif among from .. to, or -1.
int before_next_curve(const AnalysisOutline& o, int from, int to) {
  for (int p = from; p <= to; ++p)
    if (has(o, p, kCurve) && !has(o, p, kInSerif)) return p - 1;
  return -1;
}

}  // namespace

// Walks forward to the next anchor and goes round past the closing point, to first + 1 because
// last repeats first. Returns current when there is none; the step limit covers a walk from first,
// which the wrap never reaches again.
int next_anchor(int, const AnalysisOutline& o, int current, int first, int last, int axis) {
  int p = current;
  for (int step = 0; step < 1000; ++step) {
    p = p >= last ? first + 1 : p + 1;
    if (p == current) return current;
    if (is_anchor(o, p, axis)) return p;
  }
  return current;
}

// Maps the points strictly between anchors s and e linearly from outline to fitted coordinates:
// anchors 100 to 110 and 200 to 230 give a scale of 1.2, so 150 becomes 110 + 50 * 1.2 = 170. The
// anchors' own fitted values must be set before.
void interpolate_between(const AnalysisOutline& o, std::vector<double>& fx, std::vector<double>& fy, int first,
                         int last, int s, int e, int axis) {
  const auto& v = axis == 1 ? o.x : o.y;
  auto& f = axis == 1 ? fx : fy;
  const double den = v[z(s)] - v[z(e)];
  if (den == 0) return;
  const double scale = (f[z(s)] - f[z(e)]) / den;
  int k = s;
  for (int guard = 0; guard <= last - first + 1; ++guard) {
    // Unlike next_anchor this wraps to first, so that the start and its closing copy both receive
    // a value.
    k = k >= last ? first : k + 1;
    if (k == e) break;
    f[z(k)] = f[z(s)] + (v[z(k)] - v[z(s)]) * scale;
  }
}

// Goes from anchor to anchor round each contour and interpolates the curve points in between, for
// one axis per call.
void interpolate_curve_runs(AnalysisOutline& o, std::vector<double>& fx, std::vector<double>& fy, int axis,
                            int first_contour, int last_contour) {
  const auto& v = axis == 1 ? o.x : o.y;
  for (int c = first_contour; c <= last_contour; ++c) {
    const int first = contour_first(o, c), last = contour_last(o, c);
    if (last - first < 2) continue;
    if (check_curve_contour(o, first, last) == 2014) continue;
    // A contour of four chords with three plain curve points between its ends is left as it is.
    if (last - first == 4 && !has(o, last, kCurve)) {
      bool all = true;
      for (int p = first + 1; p <= first + 3; ++p) all = all && has(o, p, kCurve) && !has(o, p, kInSerif);
      if (all) continue;
    }
    int s = -1, stop = -1;
    // The walk needs an anchor to start from. If the start is no extremum, that is the point
    // before the first curve. If it is one on this axis, that is the start itself. Otherwise the
    // last extremum of the axis is taken, and the walk ends when it comes back to it.
    if (!has(o, first, kExtrema)) {
      s = before_next_curve(o, first + 1, last);
    } else if (is_axis_extremum(point_info(o, last), axis)) {
      s = first;
    } else {
      for (int p = last - 1; p >= first; --p)
        if (is_axis_extremum(point_info(o, p), axis)) {
          s = stop = p;
          break;
        }
    }
    if (s < 0) continue;
    const bool inner_stop = stop > first && stop < last;
    for (int guard = 0; guard < 4 * (last - first + 2); ++guard) {
      const int e = next_anchor(1, o, s, first, last, axis);
      // Without an inner stop the walk may not pass the closing point; an anchor at or before s
      // means it has gone round.
      if (!inner_stop && e <= s) break;
      // Anchors at practically the same coordinate give no usable scale, so the points between
      // them keep their values.
      if (std::fabs(v[z(s)] - v[z(e)]) >= 1e-7) interpolate_between(o, fx, fy, first, last, s, e, axis);
      if (has(o, e, kExtrema)) {
        if (e == stop || e == last) break;
        s = e;
      } else {
        // Behind an anchor that is no extremum there may be straight pieces, so the walk jumps to
        // the next curve point outside a serif.
        s = before_next_curve(o, e + 1, last - 1);
        if (s < 0) break;
      }
    }
  }
}

// ---- Rounding curved stems and re-checking extrema ----

void refresh_extremum_coords(const AnalysisOutline& o, SegmentList& hc, SegmentList& vc) {
  // Points may have moved since the lists were built, and the list entries hold copies of their
  // coordinates.
  for (int i = 0; i < hc.count; ++i) hc[i].coord = Y(o, hc[i].from), hc[i].from_along = X(o, hc[i].from);
  for (int i = 0; i < vc.count; ++i) vc[i].coord = X(o, vc[i].from), vc[i].from_along = Y(o, vc[i].from);
}

int round_curve_stems(SegmentList& list, StemList& stems, const StemTable& table, const AnalysisParameters& a,
                      AnalysisOutline& o, int direction) {
  // Rounds each reference to the pixel grid and sets its partner a whole number of pixels away, so
  // that the stem's width depends on the width alone and not on where its edges fall.
  const double s = direction == 0 ? a.PixelSizeY : a.PixelSizeX;
  const std::uint16_t pf = a.ProgramFunct;
  for (int i = 0; i < list.count; ++i) {
    Segment& g = list[i];
    if (g.info & segbit::kReference) g.rounded = s * round_half_away(g.coord / s);
    if (!(g.info & segbit::kRelations) || g.relation_count < 1) continue;
    const int r = g.relation_inds[0];
    if (r < 0 || r >= list.count) continue;
    const double w = std::fabs(g.coord - list[r].coord);
    int n = 0;
    // The stem table decides the pixel count for fitted output; plain rounding does otherwise.
    if (pf & (runbit::kConvert | runbit::kSerifs | runbit::kQI)) stem_pixels(table, w, s, n, pf, direction);
    else n = round_half_away_int(w / s);
    if (pf & (runbit::kMeasure | runbit::kFittedWidths))
      if (int st = push_stem_width(stems, (pf & runbit::kFittedWidths) ? n * s : w, static_cast<std::int32_t>(o.number)))
        return st;
    // The partner stays on its own side of the reference. With a pixel of 10, a reference at 203
    // goes to 200; a partner at 287 is 84 away, which plain rounding makes 8 pixels, so it goes to
    // 280.
    list[r].rounded = g.coord <= list[r].coord ? g.rounded + n * s : g.rounded - n * s;
  }
  return 0;
}

int match_curve_stems(SegmentList& hc, SegmentList& vc, StemList& hstems, StemList& vstems, const StemTable& htable,
                      const StemTable& vtable, const AnalysisParameters& a, AnalysisOutline& o, int first_contour,
                      int last_contour, int first_point, int last_point, std::vector<double>& fx,
                      std::vector<double>& fy) {
  // Rounds the curved stems, carries the fitted extrema into fx and fy, lets the other curve
  // points follow and then checks that each extremum mark still holds.
  refresh_extremum_coords(o, hc, vc);
  int top, bottom, left, right;
  if (hc.count == 2 && vc.count == 2 && round_dot_test(o, first_point, last_point, top, bottom, left, right) == 0) {
    if (fit_round_dot(vc, hc, o, a, top, bottom, left, right) != 0) return kNoMemory;
  } else {
    if (int st = round_curve_stems(hc, hstems, htable, a, o, 0)) return st;
    if (int st = round_curve_stems(vc, vstems, vtable, a, o, 1)) return st;
  }
  // Without one of these modes just the stem widths are collected, and the fitted coordinates and
  // marks stay untouched.
  if (!(a.ProgramFunct & (runbit::kConvert | runbit::kSerifs | 0x80 | runbit::kQI))) return 0;
  // The y extrema supply fy and the x extrema fx, each at the index of its point.
  for (int i = 0; i < hc.count; ++i) fy[z(hc[i].from)] = hc[i].rounded;
  for (int i = 0; i < vc.count; ++i) fx[z(vc[i].from)] = vc[i].rounded;
  for (int c = first_contour; c <= last_contour; ++c) {
    const int first = contour_first(o, c), last = contour_last(o, c);
    // The lists leave out the closing point, so it takes the start's values here. The
    // interpolation uses both ends as anchors, so this must come first.
    fx[z(last)] = fx[z(first)];
    fy[z(last)] = fy[z(first)];
  }
  interpolate_curve_runs(o, fx, fy, 1, first_contour, last_contour);
  interpolate_curve_runs(o, fx, fy, 0, first_contour, last_contour);
  for (int c = first_contour; c <= last_contour; ++c) {
    const int first = contour_first(o, c), last = contour_last(o, c);
    if (last - first < 2) continue;
    for (int k = first; k <= last; ++k) {
      std::uint32_t& info = point_info(o, k);
      if (!(info & kExtrema)) continue;
      // The start and its closing copy look past each other to their real neighbours.
      const int p = k == first ? last - 1 : k - 1;
      const int n = k == last ? first + 1 : k + 1;
      const double xk = fx[z(k)], yk = fy[z(k)];
      bool cleared = false;
      auto check = [&](std::uint32_t mark, bool stays) {
        if (!(info & mark) || stays) return;
        // A mark that no longer holds is removed together with kPositioned. The test is strict: a
        // top extremum at 700 with neighbours at 690 and 700 loses its mark.
        info &= ~(mark | kPositioned);
        if (mark == kTopExtremum) info &= ~kOnGuideLine;
        cleared = true;
      };
      check(kLeftExtremum, fx[z(p)] > xk && fx[z(n)] > xk);
      check(kRightExtremum, fx[z(p)] < xk && fx[z(n)] < xk);
      check(kBottomExtremum, fy[z(p)] > yk && fy[z(n)] > yk);
      check(kTopExtremum, fy[z(p)] < yk && fy[z(n)] < yk);
      // Points that were positioned from this one are released as well, since their reference is
      // no longer an extremum of that kind.
      if (cleared)
        for (int q = 0; q < o.point_count; ++q)
          if ((point_info(o, q) & kPositioned) && o.link[z(q)] == k) point_info(o, q) &= ~kPositioned;
    }
  }
  return 0;
}
