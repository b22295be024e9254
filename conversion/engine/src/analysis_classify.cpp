// Contour preparation and point classification: senses of rotation and contour groups,
// curve extrema, edge directions, corner peaks and the choice of contour start points.
#include <algorithm>
#include <cmath>

#include "analysis_steps.h"

using namespace pointbit;

namespace {

// A ring walk of a contour visits first+1 ... last; the last point repeats the first.
struct Ring {
  int first, last;
  // Neighbours wrap past the seam and never yield first, which would repeat last. For first 0 and
  // last 4, prev(1) is 4 and next(4) is 1.
  int prev(int j) const { return j == first + 1 ? last : j - 1; }
  int next(int j) const { return j == last ? first + 1 : j + 1; }
  bool usable() const { return last - first >= 2; }
};

// The walks mark first+1 to last, so the repeated first point has to be refreshed from last
// afterwards. Its kind bits are replaced by kStart.
void take_last_info(AnalysisOutline& o, int first, int last) {
  point_info(o, first) = (point_info(o, last) & ~kKinds) | kStart;
}

}  // namespace

// Bits 1 and 4 together, or 2 and 8 together, give 1 and other combinations give -1: flags 5 and
// 10 return 1, flags 9 return -1. The extremum and peak steps multiply by this factor to decide on
// which side of an edge they are.
int contour_sense_factor(std::int16_t f) {
  return ((f & 4) && (f & 1)) || ((f & 8) && (f & 2)) ? 1 : -1;
}

// The end points stay put because they are the same point, so swapping the inner ones reverses the
// whole ring. The link entries are not moved, which is why prepare_contours does this before the
// marking steps write links.
void reverse_contour_points(int first, int last, AnalysisOutline& o) {
  for (int i = first + 1, j = last - 1; i < j; ++i, --j) {
    std::swap(o.info[static_cast<std::size_t>(i)], o.info[static_cast<std::size_t>(j)]);
    std::swap(o.x[static_cast<std::size_t>(i)], o.x[static_cast<std::size_t>(j)]);
    std::swap(o.y[static_cast<std::size_t>(i)], o.y[static_cast<std::size_t>(j)]);
  }
}

void prepare_contours(std::uint16_t pf, AnalysisOutline& o) {
  // An outline this small gets at most one group and, if stem words are asked for, a single zero
  // in each word list, so that readers still find an entry for it.
  if (o.point_count < 2) {
    o.group_count = o.point_count == 1 ? 1 : 0;
    if (o.group_count == 1) {
      if (o.group_last.empty()) o.group_last.resize(1);
      o.group_last[0] = std::max(o.contour_count - 1, 0);
    }
    o.run_counter = 0;
    if (pf & runbit::kStemWords) {
      o.stem_words_x.assign(1, 0);
      o.stem_words_y.assign(1, 0);
    }
    return;
  }
  if (pf & (runbit::kWrite | runbit::kFitting)) {
    const bool by_level = (analysis_switches() & analysisbit::kWholeGroup) != 0;
    for (int c = 0; c < o.contour_count; ++c) {
      std::int16_t& f = o.contour_flags[static_cast<std::size_t>(c)];
      // Contours with bit 16 keep their direction; mark_corner_peaks treats them separately too.
      if (f & 16) continue;
      const int level = o.nesting[static_cast<std::size_t>(c)];
      bool to_positive = false, to_negative = false;
      if (!by_level) {
        // Without the group switch, a contour whose sense factor is 1 gets reversed. Flags 5
        // become 9, which turns the factor from 1 to -1.
        to_negative = (f & 2) && (f & 8);
        to_positive = (f & 1) && (f & 4);
      } else {
        // With the group switch the nesting depth decides: odd levels end up with bit 8, even
        // levels with bit 4. A negative level counts as even.
        const bool odd = level >= 0 && (level % 2) == 1;
        to_positive = odd && (f & 4);
        to_negative = !odd && (f & 8);
      }
      if (!to_positive && !to_negative) continue;
      f = static_cast<std::int16_t>((f & ~12) | (to_positive ? 8 : 4));
      reverse_contour_points(contour_first(o, c), contour_last(o, c), o);
    }
  }
  // One entry per contour is enough, since at worst each contour forms a group of its own.
  // group_count tells how many entries are in use.
  o.group_last.assign(static_cast<std::size_t>(std::max(o.contour_count, 1)), 0);
  o.group_count = 0;
  if (o.contour_count == 0) return;
  if (pf & runbit::kOneGroup) {
    o.group_last[0] = o.contour_count - 1;
    o.group_count = 1;
    return;
  }
  // Every contour of nesting level 0 opens a group; contours in front of the first such
  // contour (or a character without one) belong to the first group.
  for (int c = 1; c < o.contour_count; ++c)
    if (o.nesting[static_cast<std::size_t>(c)] == 0) o.group_last[static_cast<std::size_t>(o.group_count++)] = c - 1;
  // The last group has no following level 0 contour to close it, so it is closed here. Nesting 0,
  // 1, 0, 1 gives the group ends 1 and 3.
  o.group_last[static_cast<std::size_t>(o.group_count++)] = o.contour_count - 1;
}

// Finds the curve points where one coordinate turns back while the other keeps its direction, and
// notes the kind of extremum and the side. The totals later set the capacity of the curve segment
// lists in new_analysis_segment_lists.
void mark_curve_extrema(AnalysisOutline& o, const AnalysisParameters&, OutlineCounts& counts) {
  bool run_open = false;
  for (int c = 0; c < o.contour_count; ++c) {
    const Ring r{contour_first(o, c), contour_last(o, c)};
    if (!r.usable()) continue;
    const int s = contour_sense_factor(o.contour_flags[static_cast<std::size_t>(c)]);
    auto visit = [&](int P) {
      std::uint32_t& info = point_info(o, P);
      if (!(info & kCurve)) {
        run_open = false;
        return;
      }
      if (!run_open) {
        run_open = true;
        ++counts.counts[kCountCurveRuns];
      }
      const int A = r.prev(P), B = r.next(P);
      const double dx1 = o.x[static_cast<std::size_t>(P)] - o.x[static_cast<std::size_t>(A)];
      const double dx2 = o.x[static_cast<std::size_t>(B)] - o.x[static_cast<std::size_t>(P)];
      const double dy1 = o.y[static_cast<std::size_t>(P)] - o.y[static_cast<std::size_t>(A)];
      const double dy2 = o.y[static_cast<std::size_t>(B)] - o.y[static_cast<std::size_t>(P)];
      // Both tests are strict, so a zero step in either axis gives no extremum. Neighbours (0,0)
      // and (0,20) around (10,10) give x steps 10 and -10 and y steps 10 and 10: a right extremum.
      if (dx1 * dx2 < 0 && dy1 * dy2 > 0) {
        ++counts.counts[kCountXExtrema];
        const bool right = dx1 > 0;
        // The travel direction times the contour's sense decides between edge and turn. In the
        // example above, a factor of 1 gives st 1 and so kExtremumEdge with kSideUp; a factor of
        // -1 gives kExtremumTurn with kSideDown.
        const int st = s * (dy1 > 0 ? 1 : -1);
        if (right) info |= kRightExtremum | (st > 0 ? kExtremumEdge | kSideUp : kExtremumTurn | kSideDown);
        else info |= kLeftExtremum | (st < 0 ? kExtremumEdge | kSideDown : kExtremumTurn | kSideUp);
      } else if (dy1 * dy2 < 0 && dx1 * dx2 > 0) {
        ++counts.counts[kCountYExtrema];
        const bool top = dy1 > 0;
        const int st = s * (dx1 > 0 ? 1 : -1);
        if (top) info |= kTopExtremum | (st < 0 ? kExtremumEdge | kSideLeft : kExtremumTurn | kSideRight);
        else info |= kBottomExtremum | (st > 0 ? kExtremumEdge | kSideRight : kExtremumTurn | kSideLeft);
      }
    };
    visit(r.last);
    for (int j = r.first + 1; j < r.last; ++j) visit(j);
    take_last_info(o, r.first, r.last);
  }
}

// Classes each straight step between two non-curve points as vertical, horizontal or diagonal and
// adds to the counters. The counters are not cleared here, so a caller that repeats the step must
// reset those it wants to use again.
void mark_edge_directions(AnalysisOutline& o, OutlineCounts& counts, const AnalysisParameters& a) {
  for (int c = 0; c < o.contour_count; ++c) {
    const Ring r{contour_first(o, c), contour_last(o, c)};
    if (!r.usable()) continue;
    for (int j = r.first + 1; j <= r.last; ++j) {
      const int n = r.next(j);
      if ((point_info(o, j) & kCurve) || (point_info(o, n) & kCurve)) continue;
      const double dx = std::fabs(o.x[static_cast<std::size_t>(n)] - o.x[static_cast<std::size_t>(j)]);
      const double dy = std::fabs(o.y[static_cast<std::size_t>(n)] - o.y[static_cast<std::size_t>(j)]);
      std::uint32_t bit;
      // The vertical test comes first, so a step within the tolerance in both axes counts as
      // vertical.
      if (dx <= a.AxeParLineTol) bit = kVerticalEdge, ++counts.counts[kCountVerticalEdges];
      else if (dy <= a.AxeParLineTol) bit = kHorizontalEdge, ++counts.counts[kCountHorizontalEdges];
      else bit = kDiagonalEdge, ++counts.counts[kCountDiagonalEdges];
      // Both ends receive the bit, so a corner between a vertical and a horizontal edge carries
      // both. mark_corner_peaks relies on this to pass over points that touch such an edge.
      point_info(o, j) |= bit;
      point_info(o, n) |= bit;
    }
    take_last_info(o, r.first, r.last);
  }
}

// Returns the index of the closest guide line that shares a bit with mask, or 0xFFFF when none
// lies within the tolerance.
int find_nearest_guide_line(double y, const AnalysisParameters& a, double tolerance, int mask) {
  int best = 0xFFFF;
  double best_d = 0;
  for (int g = 0; g < a.guide_count; ++g) {
    if (!(a.guide_flags[static_cast<std::size_t>(g)] & mask)) continue;
    const double d = std::fabs(y - a.guides[static_cast<std::size_t>(g)].first);
    if (d > tolerance) continue;
    // On a tie the later guide wins: for y 700 and guides at 690 and 710, the one at 710 is taken.
    if (best == 0xFFFF || d <= best_d) best = g, best_d = d;
  }
  return best;
}

void refresh_start_point(int first, int last, AnalysisOutline& o) {
  take_last_info(o, first, last);
  o.link[static_cast<std::size_t>(first)] = o.link[static_cast<std::size_t>(last)];
}

void mark_corner_peaks(AnalysisOutline& o, const AnalysisParameters& a, OutlineCounts& counts) {
  const double c1 = a.CosPeakAngle1, c2 = a.CosPeakAngle2;
  // Both bands test the y part of a unit vector, and down is the mirror of up. Directions outside
  // the band, between c2 and c1, form no peak.
  auto up = [&](double v) { return c2 <= v && v <= c1; };
  auto down = [&](double v) { return -c1 <= v && v <= -c2; };
  for (int c = 0; c < o.contour_count; ++c) {
    const Ring r{contour_first(o, c), contour_last(o, c)};
    if (!r.usable()) continue;
    const std::int16_t flags = o.contour_flags[static_cast<std::size_t>(c)];
    // A factor of 0 makes both side tests below fail, so peaks of these contours get kSideDown or
    // kSideLeft whatever way they run.
    const int s = (flags & 16) ? 0 : contour_sense_factor(flags);
    auto visit = [&](int P) {
      std::uint32_t& info = point_info(o, P);
      if (!(info & kCorner) || (info & (kInSerif | kSerifFoot))) return false;
      if (info & (kVerticalEdge | kHorizontalEdge)) return false;
      const int A = r.prev(P), B = r.next(P);
      const double xa = o.x[static_cast<std::size_t>(A)], ya = o.y[static_cast<std::size_t>(A)];
      const double xp = o.x[static_cast<std::size_t>(P)], yp = o.y[static_cast<std::size_t>(P)];
      const double xb = o.x[static_cast<std::size_t>(B)], yb = o.y[static_cast<std::size_t>(B)];
      double l1, u1x, u1y, l2, u2x, u2y;
      segment_unit_vector(xa, ya, xp, yp, l1, u1x, u1y);
      segment_unit_vector(xp, yp, xb, yb, l2, u2x, u2y);
      int type = 0;
      // Types 1 and 2 are points where x turns back while y goes on; types 3 and 4 are points
      // where y turns back. The path (0,0), (5,50), (10,0) goes up and then down with x growing,
      // so it is type 4 if 0.995 lies in the band.
      if (u1x >= 0 && up(u1y) && u2x >= 0 && down(u2y)) type = 4;
      else if (u1x >= 0 && up(u1y) && u2x <= 0 && up(u2y)) type = 2;
      else if (u1x >= 0 && down(u1y) && u2x >= 0 && up(u2y)) type = 3;
      else if (u1x >= 0 && down(u1y) && u2x <= 0 && down(u2y)) type = 2;
      else if (u1x < 0 && down(u1y) && u2x >= 0 && down(u2y)) type = 1;
      else if (u1x < 0 && down(u1y) && u2x <= 0 && up(u2y)) type = 3;
      else if (u1x < 0 && up(u1y) && u2x <= 0 && down(u2y)) type = 4;
      else if (u1x < 0 && up(u1y) && u2x >= 0 && up(u2y)) type = 1;
      if (type == 0) return false;
      if (type <= 2) {
        info |= kSidePeak | (s * (yb - ya) > 0 ? kSideUp : kSideDown);
        ++counts.counts[kCountSidePeaks];
      } else {
        info |= kTopBottomPeak | (s * (xb - xa) > 0 ? kSideRight : kSideLeft);
        ++counts.counts[kCountTopBottomPeaks];
        const int g = find_nearest_guide_line(yp, a, 300.0, 3);
        if (g != 0xFFFF) {
          info = (info | kOnGuideLine) & ~kPositioned;
          // Guide references count down from 0xFFFF while point references count up from 0, so one
          // field holds both. Guide 2 is stored as 65533.
          o.link[static_cast<std::size_t>(P)] = 0xFFFF - g;
        }
      }
      return true;
    };
    // The closing point is visited first because a mark on it must also reach its copy at first,
    // link included.
    if (visit(r.last)) refresh_start_point(r.first, r.last, o);
    for (int j = r.first + 1; j < r.last; ++j) visit(j);
  }
}

// Makes point a the new start of the contour. Positions on or outside the two ends are ignored, as
// the contour already starts there or the point is not part of it.
void move_contour_start(AnalysisOutline& o, int first, int last, int a) {
  if (a <= first || a >= last) return;
  // Links of the whole outline are scanned, since points of other contours may refer into this
  // one. With first 0, last 10 and a 4, a link to 7 becomes 3, one to 2 becomes 8, and one to 4
  // becomes 10, the closing point.
  for (int i = 0; i < o.point_count; ++i) {
    std::int32_t& k = o.link[static_cast<std::size_t>(i)];
    if (k < first || k > last) continue;
    int v = k - a + first;
    if (v <= first) v += last - first;
    k = v;
  }
  // The old start stays in the ring as an ordinary point, so it must take back its real kinds from
  // the closing copy before that copy is overwritten.
  point_info(o, first) = point_info(o, last);
  o.link[static_cast<std::size_t>(first)] = o.link[static_cast<std::size_t>(last)];
  auto rot = [&](auto& v) {
    // The range stops before last, so the repeated point is left out of the rotation and written
    // anew from the new start.
    std::rotate(v.begin() + first, v.begin() + a, v.begin() + last);
  };
  rot(o.x);
  rot(o.y);
  rot(o.info);
  rot(o.link);
  o.x[static_cast<std::size_t>(last)] = o.x[static_cast<std::size_t>(first)];
  o.y[static_cast<std::size_t>(last)] = o.y[static_cast<std::size_t>(first)];
  o.info[static_cast<std::size_t>(last)] = o.info[static_cast<std::size_t>(first)];
  o.link[static_cast<std::size_t>(last)] = o.link[static_cast<std::size_t>(first)];
  point_info(o, first) = (point_info(o, first) & ~kKinds) | kStart;
}

namespace {
// The first corner of the contour outside a serif (-1 when there is none); closed: the
// contour already closes on such a corner.
int first_free_corner(const AnalysisOutline& o, int first, int last, bool& closed) {
  auto in = [&](int p) { return (point_info(o, p) & kInSerif) != 0; };
  auto corner = [&](int p) { return (point_info(o, p) & kCorner) != 0; };
  // The step out of the closing point leads to first + 1, so that is the neighbour that has to lie
  // outside a serif too.
  closed = corner(last) && !in(last) && !in(first + 1);
  for (int j = first + 1; j < last; ++j)
    if (corner(j) && !in(j) && !in(j + 1)) return j;
  return -1;
}
}  // namespace

void start_contours_at_corners(AnalysisOutline& o) {
  for (int c = 0; c < o.contour_count; ++c) {
    const int first = contour_first(o, c), last = contour_last(o, c);
    if (last - first < 2) continue;
    bool closed = false;
    const int start = first_free_corner(o, first, last, closed);
    if (!closed && start > first && start < last) move_contour_start(o, first, last, start);
  }
}

// Tries three kinds of start in turn: a free corner, a tangent point that begins a straight step
// outside a serif, and a top extremum. A contour that offers none keeps its start, because start
// stays -1 and fails the last test.
void choose_start_points(AnalysisOutline& o) {
  for (int c = 0; c < o.contour_count; ++c) {
    const int first = contour_first(o, c), last = contour_last(o, c);
    if (last - first < 2) continue;
    auto in = [&](int p) { return (point_info(o, p) & kInSerif) != 0; };
    auto is = [&](int p, std::uint32_t bit) { return (point_info(o, p) & bit) != 0; };
    bool closed = false;
    int start = first_free_corner(o, first, last, closed);
    if (closed) continue;
    if (start < 0) {
      // The contour already closes on a tangent point followed by a straight step, so it needs no
      // move.
      if (is(first + 1, kTangent | kCorner) && !in(first + 1) && is(last, kTangent)) continue;
      for (int j = first + 1; j < last && start < 0; ++j)
        if (is(j, kTangent) && is(j + 1, kTangent | kCorner) && !in(j + 1)) start = j;
    }
    if (start < 0 && !is(first, kTopExtremum) && !is(last, kTopExtremum))
      for (int j = first + 1; j <= last && start < 0; ++j)
        if (is(j, kTopExtremum)) start = j;
    if (start > first && start < last) move_contour_start(o, first, last, start);
  }
}
