// Counters between straight stems, and the chains that position repeated edges (the bars
// of an E, the stems of an m) or the extremes of separate components from one reference.
#include <algorithm>
#include <cmath>
#include <new>

#include "analysis_curves.h"
#include "analysis_steps.h"

using namespace pointbit;

namespace {

// Set by mark_stem_counters and read back by chain_regular_stems when its mode is negative, which
// clears it again as it collects the lines. The bit lives in Segment::info, so whatever rewrites
// info between the two calls must keep it.
constexpr std::int32_t kCounterLine = 0x2000;  // a line of a stem that encloses a counter
// The low four bits of info. Two lines that share one of them compete for the same place in a
// chain, and these bits alone survive when chain_regular_stems resets a chained line.
constexpr std::int32_t kColours = 0xF;

std::size_t z(int i) { return static_cast<std::size_t>(i); }
bool has(const AnalysisOutline& o, int p, std::uint32_t bit) { return (point_info(o, p) & bit) != 0; }
bool excluded(const Segment& s) { return (s.info & (segbit::kGuideLine | segbit::kCurveCopy)) != 0; }
// A partner can also hold a code that is not an index, such as 0xFFFF - g for guide g, so this
// range check has to come before it is used as an index.
bool segment_partner(const SegmentList& l, const Segment& s) { return s.partner >= 0 && s.partner < l.count; }
double length_of(const Segment& s) { return std::fabs(s.to_along - s.from_along); }

}  // namespace

// ---- Counters between straight stems ----

void mark_stem_counters(SegmentList& lines, const AnalysisParameters& a, AnalysisOutline& o, int first_point,
                        int last_point, int direction) {
  // Two stems need four edges, so a shorter list cannot enclose a counter.
  if ((analysis_switches() & analysisbit::kWholeGroup) || lines.count < 4) return;
  const int n = lines.count;
  struct Stem {
    double low, high;
    int low_line, high_line;
  };
  // For each line, the index of the line that its position is measured from, or -1 when there is
  // none.
  std::vector<int> owner;
  std::vector<Stem> stems;
  try {
    owner.assign(z(n), -1);
  } catch (const std::bad_alloc&) {
    return;
  }
  for (int i = 0; i < n; ++i) {
    const Segment& s = lines[i];
    if (excluded(s)) continue;
    if (s.info & segbit::kPositioned) {
      if (segment_partner(lines, s)) owner[z(i)] = s.partner;
      continue;
    }
    // A line that is not positioned itself borrows the partner of the first positioned line at
    // exactly the same coordinate, so the pieces of a broken edge all know their opposite edge.
    for (int j = 0; j < n; ++j)
      if (j != i && !excluded(lines[j]) && (lines[j].info & segbit::kPositioned) && lines[j].coord == s.coord &&
          segment_partner(lines, lines[j])) {
        owner[z(i)] = lines[j].partner;
        break;
      }
  }
  // A stem is an unpositioned line A and a line B whose owner lies at A's coordinate. With A at
  // 100, B at 180 and B's owner also at 100, the stem runs from 100 to 180. The owner is compared
  // by coordinate rather than by index, so several A lines on one edge can each yield a stem.
  for (int i = 0; i < n; ++i) {
    const Segment& A = lines[i];
    if (excluded(A) || (A.info & segbit::kPositioned)) continue;
    for (int j = 0; j < n; ++j) {
      const Segment& B = lines[j];
      if (j == i || excluded(B) || (B.info & segbit::kReference) || B.relation_count > 0) continue;
      const int w = owner[z(j)];
      if (w < 0 || excluded(lines[w]) || lines[w].coord != A.coord || B.coord == A.coord) continue;
      const bool a_low = A.coord < B.coord;
      try {
        // low_line and high_line follow the coordinates, not the roles of A and B, because the gap
        // test below needs the facing edges.
        stems.push_back({std::min(A.coord, B.coord), std::max(A.coord, B.coord), a_low ? i : j, a_low ? j : i});
      } catch (const std::bad_alloc&) {
        return;
      }
    }
  }
  if (stems.size() < 2) return;
  auto filled = [&](int c) { return c >= 0 && (o.contour_flags[z(c)] & kContourFilled) != 0; };
  // Prefers the from end, and takes the to end when from is a start point or lies on a guide line.
  // The result is checked again before it is marked, since the to end may be unsuitable as well.
  auto edge_point = [&](const Segment& s) {
    const int p = s.from;
    return (has(o, p, kStart) || has(o, p, kOnGuideLine)) ? s.to : p;
  };
  for (std::size_t si = 0; si < stems.size(); ++si) {
    const Stem& S = stems[si];
    for (std::size_t ti = si + 1; ti < stems.size(); ++ti) {
      const Stem& T = stems[ti];
      // T has to lie wholly above S. Stems of 100 to 180 and 260 to 340 leave a gap of 180 to 260,
      // bounded by S.high_line and T.low_line; stems that touch or overlap leave none.
      if (!(T.low > S.high)) continue;
      const Segment& U = lines[S.high_line];
      const Segment& V = lines[T.low_line];
      const int cu = contour_of_point(o.last_point.data(), o.contour_count, U.from);
      const int cv = contour_of_point(o.last_point.data(), o.contour_count, V.from);
      if (cu != cv && filled(cu) && filled(cv)) continue;
      if (overlap_class(U.from_along, U.to_along, V.from_along, V.to_along, a) != 0) continue;
      double lo = 0, hi = 0;
      // lo and hi bound the stretch where both facing edges run side by side. An empty or
      // zero-length stretch gives no rectangle to test.
      if (interval_overlap(U.from_along, U.to_along, V.from_along, V.to_along, lo, hi) != 0 || !(hi > lo)) continue;
      // Tests both diagonals of the rectangle between the facing edges against the outline; a hit
      // on either one means that something lies in the gap. The argument order changes with
      // direction because coord is y for horizontal lines and x for vertical ones.
      const int crossing =
          direction == 0
              ? (intersect_polylines(lo, U.coord, hi, V.coord, first_point, last_point, o, 0) ||
                 intersect_polylines(hi, U.coord, lo, V.coord, first_point, last_point, o, 0))
              : (intersect_polylines(U.coord, lo, V.coord, hi, first_point, last_point, o, 1) ||
                 intersect_polylines(U.coord, hi, V.coord, lo, first_point, last_point, o, 1));
      if (crossing) continue;
      const int eu = edge_point(U), ev = edge_point(V);
      if (has(o, eu, kOnGuideLine) || has(o, ev, kOnGuideLine) || has(o, eu, kCurve) || has(o, ev, kCurve)) continue;
      // The counter is recorded on S's edge point alone, with counter_partner leading to the point
      // across the gap.
      point_info(o, eu) |= kCounterStem | (direction == 1 ? kVerticalCounter : 0);
      o.counter_partner[z(eu)] = ev;
      const int four[4] = {S.low_line, S.high_line, T.low_line, T.high_line};
      for (int l : four) lines[l].info |= kCounterLine;
      // Other lines at the same coordinate are marked too, so an edge split into several segments
      // enters the chain with all its pieces.
      for (int l : four)
        for (int k = 0; k < n; ++k)
          if (!(lines[k].info & kCounterLine) && lines[k].coord == lines[l].coord) lines[k].info |= kCounterLine;
      // One counter is enough for S, so the search moves on to the next stem.
      break;
    }
  }
}

// ---- Stem chains and component chains ----

void tie_chain_to_guide_lines(SegmentList& hl, const AnalysisParameters& a, AnalysisOutline& o) {
  if (hl.count < 4) return;
  for (int i = 0; i < hl.count; ++i) {
    Segment& s = hl[i];
    if ((s.info & segbit::kGuideLine) || !(s.info & (segbit::kReference | segbit::kPositioned))) continue;
    // A line that lands exactly on an active guide takes its position from there and no longer
    // depends on the chain, so it becomes a reference. The first matching guide wins.
    for (int g = 0; g < a.guide_count; ++g) {
      if (!(a.guide_flags[z(g)] & 3) || s.rounded != a.guides[z(g)].second) continue;
      if (s.info & segbit::kPositioned) {
        if (segment_partner(hl, s)) {
          // In a chain the partner is the neighbouring line, while the relation is stored in the
          // list of the chain's reference. The line that really lists i is therefore looked up and
          // put into partner before the entry is removed.
          for (int r = 0; r < hl.count; ++r) {
            const Segment& R = hl[r];
            if (std::find(R.relation_inds.begin(), R.relation_inds.begin() + std::max<int>(R.relation_count, 0), i) !=
                R.relation_inds.begin() + std::max<int>(R.relation_count, 0)) {
              s.partner = r;
              remove_segment_entry(i, hl);
              break;
            }
          }
        }
        s.info = (s.info & ~(segbit::kRemoved | segbit::kPositioned)) | segbit::kReference;
      }
      // Guide 0 only turns the line into a reference; the others also get the guide line mark and
      // the 0xFFFF zone mark.
      if (g >= 1) {
        s.info |= segbit::kOnGuideLine;
        s.zone_mark = 0xFFFF;
      }
      break;
    }
    // A line that is still positioned but whose partner sits on a guide is tied to the guide
    // itself. The guide index is coded downwards from 0xFFFF, so guide 2 becomes 65533.
    if ((s.info & segbit::kPositioned) && segment_partner(hl, s)) {
      const double r = hl[s.partner].rounded;
      for (int g = 0; g < a.guide_count; ++g)
        if (a.guides[z(g)].second == r) {
          s.partner = 0xFFFF - g;
          break;
        }
    }
    if (!(s.info & segbit::kOnGuideLine)) {
      // Looks for an outline point on a guide line at the same height and takes over its link, as
      // zone_mark for a reference or as partner for a positioned line. This can replace the guide
      // code stored just above.
      for (int p = 0; p < o.point_count; ++p) {
        if (o.y[z(p)] != s.rounded || !has(o, p, kOnGuideLine)) continue;
        if (s.info & segbit::kReference) {
          s.info |= segbit::kOnGuideLine;
          s.zone_mark = o.link[z(p)];
        } else if (s.info & segbit::kPositioned) {
          s.partner = o.link[z(p)];
        }
        break;
      }
    }
  }
}

// A negative mode builds the chain from lines marked as counter edges, other modes by scanning
// line lengths and spacing. Modes 0 and -2 are horizontal, and mode 0 alone goes on to the guide
// lines. Fewer than four chained lines leave positions and relations untouched.
void chain_regular_stems(SegmentList& lines, const AnalysisParameters& a, AnalysisOutline& o, int mode) {
  if (lines.count < 4) return;
  const bool counter = mode < 0;
  const bool horizontal = mode == 0 || mode == -2;
  std::vector<int> chain;
  try {
    // A chain holds each line at most once, so this capacity suffices and the later insertions
    // need no further allocation.
    chain.reserve(z(lines.count));
  } catch (const std::bad_alloc&) {
    return;
  }
  if (counter) {
    for (int i = 0; i < lines.count; ++i) {
      Segment& s = lines[i];
      if (!(s.info & kCounterLine)) continue;
      s.info &= ~kCounterLine;
      // Horizontal counter edges stay out of the chain when they, or their partners, are already
      // fixed by a guide. A guide at 0 is passed over, so a line at 0 can still join and become
      // the reference below.
      if (mode == -2) {
        bool drop = (s.info & segbit::kPositioned) && s.partner >= o.point_count && s.partner != 0xFFFF;
        for (int g = 0; g < a.guide_count && !drop; ++g) {
          const double f = a.guides[z(g)].second;
          if (!(a.guide_flags[z(g)] & 3) || f == 0) continue;
          if (s.rounded == f) drop = true;
          if ((s.info & segbit::kPositioned) && segment_partner(lines, s) && lines[s.partner].rounded == f) drop = true;
        }
        if (drop) continue;
      }
      chain.push_back(i);
    }
  } else {
    const double minimum = 1.5 * a.MinStraightLineL;
    // Each sufficiently long line is tried as the start of a chain, and the first start that
    // yields more than three places is kept. The list order is taken as the order of the chain.
    for (int i = 0; i + 1 < lines.count; ++i) {
      if (excluded(lines[i]) || length_of(lines[i]) < minimum) continue;
      chain.assign(1, i);
      double f = length_of(lines[i]);
      int p = i;
      for (int j = i + 1; j < lines.count; ++j) {
        if (excluded(lines[j])) continue;
        const Segment& J = lines[j];
        const Segment& P = lines[p];
        const int last = chain.back();
        // Consecutive lines that share a low bit count as the same edge, and the longer one takes
        // the place. Otherwise a distance of at least 15 from the last chained line opens a new
        // place: after a line at 100, one at 115 is added, while one at 112 can only replace it.
        if ((J.info & P.info & kColours) != 0) {
          if (length_of(J) > f) chain.back() = j, f = length_of(J);
        } else if (std::fabs(lines[last].rounded - J.rounded) >= 15) {
          chain.push_back(j);
          f = length_of(J);
        } else if (length_of(J) > length_of(P)) {
          chain.back() = j;
          f = length_of(J);
        }
        p = j;
      }
      if (chain.size() > 3) break;
      // Emptied so that a failed last start does not leave a short chain behind.
      chain.clear();
    }
  }
  const int count = static_cast<int>(chain.size());
  if (count <= 3) return;
  // The reference defaults to the lower middle place, index 1 of 4 or 2 of 6, which keeps both
  // arms of the chain short. A horizontal line at 0 takes precedence.
  int k = count / 2 - 1;
  if (horizontal)
    for (int t = 0; t < count; ++t)
      if (lines[chain[z(t)]].rounded == 0) {
        k = t;
        break;
      }
  if (!counter) {
    bool have_ratio = false;
    double ratio = 1;
    // The first stem sets the scale for the others. If it maps 100 to 180 onto 50 to 90, the ratio
    // is 0.5; a later stem of 300 to 380 fitted to 150 and 192 then has its second edge moved by
    // -2 to 190. The next chained line moves by the same amount, which preserves the fitted gap
    // between them.
    for (int t = 0; t + 1 < count; ++t) {
      Segment& A = lines[chain[z(t)]];
      Segment& B = lines[chain[z(t + 1)]];
      const bool stem = ((A.info & segbit::kVerticalPositive) && (B.info & segbit::kVerticalNegative)) ||
                        ((A.info & segbit::kHorizontalNegative) && (B.info & segbit::kHorizontalPositive));
      // Equal coordinates would divide by zero, and equal fitted positions would give a ratio of
      // zero, so such pairs are skipped.
      if (!stem || B.coord == A.coord || B.rounded == A.rounded) continue;
      if (!have_ratio) {
        ratio = (B.rounded - A.rounded) / (B.coord - A.coord);
        have_ratio = true;
        continue;
      }
      const double moved = A.rounded + ratio * (B.coord - A.coord) - B.rounded;
      B.rounded += moved;
      if (t + 2 < count) lines[chain[z(t + 2)]].rounded += moved;
    }
    // Old relations are dropped on all lines but the guide lines, so lines outside the chain stand
    // as independent references and none still points into the former structure.
    for (int i = 0; i < lines.count; ++i) {
      Segment& s = lines[i];
      if (s.info & segbit::kGuideLine) continue;
      s.info = (s.info & ~(segbit::kPositioned | segbit::kRelations)) | segbit::kReference;
      s.relation_count = 0;
    }
  }
  for (int t = 0; t < count; ++t) {
    Segment& s = lines[chain[z(t)]];
    s.info = (s.info & kColours) | (t == k ? segbit::kReference | segbit::kRelations : segbit::kPositioned);
    s.relation_count = 0;
  }
  const int reference = chain[z(k)];
  for (int t = 0; t < count; ++t) {
    if (t == k) continue;
    const int partner = chain[z(t > k ? t - 1 : t + 1)];
    lines[chain[z(t)]].partner = partner;
    lines[partner].info |= segbit::kRelations;
    if (add_relation(chain[z(t)], reference, lines)) return;
  }
  if (mode == 0) tie_chain_to_guide_lines(lines, a, o);
}

namespace {

// value is the original coordinate, used for sorting and for dropping duplicates; the fitted
// position is looked up through point.
struct Extreme {
  int point;
  double value;
};

// Segments through an extreme, or at its fitted position.
bool touches(const Segment& s, const std::vector<Extreme>& ex, const std::vector<double>& fitted) {
  for (const Extreme& e : ex)
    if (s.from == e.point || s.to == e.point || s.rounded == fitted[z(e.point)]) return true;
  return false;
}

// True for a line that merely shares an extreme's fitted position without ending at that extreme.
bool rounded_at_foreign_extreme(const Segment& s, const std::vector<Extreme>& ex, const std::vector<double>& fitted) {
  for (const Extreme& e : ex)
    if (s.rounded == fitted[z(e.point)] && s.from != e.point && s.to != e.point) return true;
  return false;
}

void free_reference(Segment& s) {
  s.info = (s.info & ~(segbit::kPositioned | segbit::kCurveMatch | segbit::kRelations)) | segbit::kReference;
  s.relation_count = 0;
  s.partner = 0;
}

// Detaches segments from earlier relations so that the extremes can be chained afresh. A segment
// stays linked only if it has exactly one relation, is no curve match, and neither it nor the
// segment at the other end touches an extreme or is a curve match.
void release_list(SegmentList& l, const std::vector<Extreme>& ex, const std::vector<double>& fitted, bool lines,
                  AnalysisOutline& o) {
  for (int i = 0; i < l.count; ++i) {
    Segment& s = l[i];
    if (lines && (s.info & segbit::kGuideLine)) continue;
    bool free = touches(s, ex, fitted) || s.relation_count != 1 || (s.info & segbit::kCurveMatch);
    if (!free) {
      const int r = s.relation_inds[0];
      if (r >= 0 && r < l.count && !touches(l[r], ex, fitted)) {
        if (l[r].info & segbit::kCurveMatch) {
          free = true;
        } else {
          // The kept pair is held by s alone. If r comes later in the list, its zero count makes
          // the loop release it as a reference.
          l[r].relation_count = 0;
          if (!lines) point_info(o, l[r].from) |= kPositioned;
        }
      }
    }
    if (free) {
      free_reference(s);
      // Such a line would compete with the extreme for the same position, so it loses its
      // reference bit and is passed over by line_through and by the final linking in
      // chain_components.
      if (lines && rounded_at_foreign_extreme(s, ex, fitted)) s.info &= ~segbit::kReference;
    }
  }
}

// The first reference or positioned line through point p, or -1.
int line_through(const SegmentList& l, int p) {
  for (int i = 0; i < l.count; ++i) {
    const Segment& s = l[i];
    if ((s.info & segbit::kGuideLine) || !(s.info & (segbit::kReference | segbit::kPositioned))) continue;
    if (s.from == p || s.to == p) return i;
  }
  return -1;
}

// Creates a line of zero length at p, so that an extreme without a straight line, such as the top
// of a curve, can still take a place in the chain.
int new_line(SegmentList& l, const AnalysisOutline& o, int p, const std::vector<double>& fitted, bool vertical,
             std::int32_t info, int& index) {
  if (int st = append_segment(l, index)) return st;
  Segment& s = l[index];
  s.from = s.to = p;
  s.coord = vertical ? o.x[z(p)] : o.y[z(p)];
  s.rounded = fitted[z(p)];
  s.from_along = s.to_along = vertical ? o.y[z(p)] : o.x[z(p)];
  s.info = info;
  return 0;
}

// ex must be sorted by value, since neighbours in the vector become partners. The line at extreme
// k turns into the reference, whose index is returned through reference; a non-zero result is an
// error passed up from the list functions.
int chain_extremes(SegmentList& l, const AnalysisOutline& o, const std::vector<Extreme>& ex, int k,
                   const std::vector<double>& fitted, bool vertical, int& reference) {
  const int n = static_cast<int>(ex.size());
  reference = line_through(l, ex[z(k)].point);
  if (reference >= 0) {
    l[reference].info = (l[reference].info & ~(segbit::kPositioned | segbit::kOnGuideLine | segbit::kCurveMatch)) |
                        segbit::kReference | segbit::kRelations;
  } else if (int st = new_line(l, o, ex[z(k)].point, fitted, vertical, segbit::kReference | segbit::kRelations,
                               reference)) {
    return st;
  }
  l[reference].relation_count = 0;
  for (int i = 0; i < n; ++i) {
    if (i == k) continue;
    int line = line_through(l, ex[z(i)].point);
    if (line < 0)
      if (int st = new_line(l, o, ex[z(i)].point, fitted, vertical, 0, line)) return st;
    Segment& s = l[line];
    // Inner extremes also serve as partner for the next one outwards and so carry kRelations; the
    // two outermost ones have nobody depending on them.
    s.info = (s.info & ~(segbit::kReference | segbit::kRelations | segbit::kOnGuideLine | segbit::kCurveMatch)) |
             segbit::kPositioned | (i != 0 && i != n - 1 ? segbit::kRelations : 0);
    const int towards = i > k ? i - 1 : i + 1;
    const int partner = line_through(l, ex[z(towards)].point);
    // Below k the neighbour towards the reference may not have a line yet. It is created in the
    // next pass and appended at the current l.count, so that index is stored ahead: with 5 lines
    // in the list, the partner is 5.
    s.partner = partner >= 0 ? partner : l.count;
    if (int st = add_relation(line, reference, l)) return st;
  }
  return 0;
}

}  // namespace

// Works on the contours first_contour to last_contour as one group. Calls for earlier contours
// only release the old relations; the chain is built when current_contour is the last one. Returns
// 0 on success or when there is nothing to chain.
int chain_components(AnalysisOutline& o, std::vector<double>& fx, std::vector<double>& fy, SegmentList& vl,
                     SegmentList& hl, SegmentList& vc, SegmentList& hc, int first_contour, int last_contour,
                     int current_contour, const AnalysisParameters& a) {
  if (last_contour - first_contour < 1) return 0;
  std::vector<Extreme> X, Y;
  try {
    // At most two extremes per contour and axis, so the insertions in add stay within this
    // capacity.
    X.reserve(z(2 * (last_contour - first_contour + 1)));
    Y.reserve(z(2 * (last_contour - first_contour + 1)));
  } catch (const std::bad_alloc&) {
    return kNoMemory;
  }
  auto add = [](std::vector<Extreme>& list, int p, double v) {
    // Components that share an edge position contribute it once, represented by the first point
    // found.
    for (const Extreme& e : list)
      if (e.value == v) return;
    list.push_back({p, v});
  };
  for (int c = first_contour; c <= last_contour; ++c) {
    const int first = contour_first(o, c), last = contour_last(o, c);
    if (last <= first) continue;
    int xl = first + 1, xh = first + 1, yl = first + 1, yh = first + 1;
    for (int p = first + 1; p <= last; ++p) {
      if (o.x[z(p)] < o.x[z(xl)]) xl = p;
      if (o.x[z(p)] > o.x[z(xh)]) xh = p;
      if (o.y[z(p)] < o.y[z(yl)]) yl = p;
      if (o.y[z(p)] > o.y[z(yh)]) yh = p;
    }
    add(X, xl, o.x[z(xl)]);
    add(X, xh, o.x[z(xh)]);
    add(Y, yl, o.y[z(yl)]);
    add(Y, yh, o.y[z(yh)]);
  }
  auto by_value = [](const Extreme& p, const Extreme& q) { return p.value < q.value; };
  std::stable_sort(X.begin(), X.end(), by_value);
  std::stable_sort(Y.begin(), Y.end(), by_value);
  const int nX = static_cast<int>(X.size()), nY = static_cast<int>(Y.size());
  // Both axes need two distinct extremes and one of them at least four. Two stacked parts of equal
  // width give 2 in x and 4 in y and are accepted; two parts with identical extents in both axes
  // are not.
  if (!(nX > 1 && nY > 1 && (nX > 3 || nY > 3))) return 0;
  const int p0 = contour_first(o, first_contour), p1 = contour_last(o, last_contour);
  // Has to run before release_list, which sets kPositioned again on points of the curve relations
  // it keeps.
  for (int p = p0; p <= p1; ++p) point_info(o, p) &= ~(kPositioned | 0x40000u | kChainMark);
  release_list(vl, X, fx, true, o);
  release_list(hl, Y, fy, true, o);
  release_list(vc, X, fx, false, o);
  release_list(hc, Y, fy, false, o);
  if (current_contour != last_contour) {
    for (SegmentList* l : {&vl, &hl})
      for (int i = 0; i < l->count; ++i) {
        Segment& s = (*l)[i];
        if (!(s.info & segbit::kGuideLine) && touches(s, l == &vl ? X : Y, l == &vl ? fx : fy))
          s.info &= ~segbit::kReference;
      }
    return 0;
  }
  // An extreme at original height 0 is preferred as the vertical reference; otherwise the lower
  // middle one serves.
  int ky = nY / 2 - 1;
  for (int i = 0; i < nY; ++i)
    if (o.y[z(Y[z(i)].point)] == 0) {
      ky = i;
      break;
    }
  int rx = -1, ry = -1;
  if (int st = chain_extremes(vl, o, X, nX / 2 - 1, fx, true, rx)) return st;
  if (int st = chain_extremes(hl, o, Y, ky, fy, false, ry)) return st;
  // Loose references outside the chain are hung directly on the chain's reference, so that the
  // whole axis moves from one position. Those that already carry relations keep their own
  // dependants.
  for (SegmentList* l : {&vl, &hl}) {
    const int ref = l == &vl ? rx : ry;
    for (int i = 0; i < l->count; ++i) {
      Segment& s = (*l)[i];
      if (i == ref || (s.info & segbit::kGuideLine) || !(s.info & segbit::kReference) || s.relation_count > 0) continue;
      s.info = (s.info & ~segbit::kReference) | segbit::kPositioned;
      s.partner = ref;
      if (int st = add_relation(i, ref, *l)) return st;
    }
  }
  // The direction bits are set again from the side flags of the from point, because lines newly
  // made for an extreme have none. Points without a side flag leave the line as it is.
  for (int i = 0; i < vl.count; ++i) {
    Segment& s = vl[i];
    const std::uint32_t side = point_info(o, s.from);
    if (side & kSideUp) s.info = (s.info & ~segbit::kVerticalNegative) | segbit::kVerticalPositive;
    else if (side & kSideDown) s.info = (s.info & ~segbit::kVerticalPositive) | segbit::kVerticalNegative;
  }
  for (int i = 0; i < hl.count; ++i) {
    Segment& s = hl[i];
    const std::uint32_t side = point_info(o, s.from);
    if (side & kSideRight) s.info = (s.info & ~segbit::kHorizontalNegative) | segbit::kHorizontalPositive;
    else if (side & kSideLeft) s.info = (s.info & ~segbit::kHorizontalPositive) | segbit::kHorizontalNegative;
  }
  // Comes last because it searches the relation lists built above and may turn chained lines back
  // into references.
  tie_chain_to_guide_lines(hl, a, o);
  return 0;
}
