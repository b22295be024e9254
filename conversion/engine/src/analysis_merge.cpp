// Merging collinear straight lines, guide line segments and zone marks.
#include <algorithm>
#include <cmath>

#include "analysis_steps.h"

using namespace segbit;

namespace {

constexpr std::int32_t kGuideCodes = 0xFF00;  // partners at or above name guide lines

// Partner holds either a segment index or a guide line code such as 0xFFFC for guide 3. Index
// arithmetic must go through this test, or codes would be shifted or used as indices.
bool is_segment_partner(std::int32_t p) { return p >= 0 && p < kGuideCodes; }
double seg_length(const Segment& s) { return std::fabs(s.to_along - s.from_along); }

// Deletes entry d: the entries behind it move down and every index behind it drops by one.
int delete_entry(SegmentList& l, int d) {
  for (int i = d; i + 1 < l.count; ++i)
    if (int st = copy_segment(l[i], l[i + 1])) return st;
  --l.count;
  for (int i = 0; i < l.count; ++i) {
    Segment& s = l[i];
    // A partner equal to d is left alone, so bonds to the deleted entry must be redirected
    // beforehand, as the uniting step in merge_segment_runs does.
    if (is_segment_partner(s.partner) && s.partner > d) --s.partner;
    int kept = 0;
    for (int r = 0; r < s.relation_count; ++r) {
      std::int32_t v = s.relation_inds[static_cast<std::size_t>(r)];
      // Relations to the deleted entry are dropped while the rest are packed to the front of the
      // same array.
      if (v == d) continue;
      if (v > d) --v;
      s.relation_inds[static_cast<std::size_t>(kept++)] = v;
    }
    s.relation_count = static_cast<std::int16_t>(kept);
  }
  return 0;
}

}  // namespace

// Marks entry e for deletion and takes it out of its reference's relation list. The entry itself
// stays, so indices remain valid until merge_segment_runs deletes marked entries.
void remove_segment_entry(int e, SegmentList& l) {
  const std::int32_t p = l[e].partner;
  if ((l[e].info & kPositioned) && is_segment_partner(p) && p < l.count) {
    Segment& P = l[p];
    for (int r = 0; r < P.relation_count; ++r)
      if (P.relation_inds[static_cast<std::size_t>(r)] == e) {
        for (int k = r; k + 1 < P.relation_count; ++k)
          P.relation_inds[static_cast<std::size_t>(k)] = P.relation_inds[static_cast<std::size_t>(k + 1)];
        --P.relation_count;
        // A reference that loses its last relation no longer belongs to a stem, but it keeps
        // kReference and its fitted position.
        if (P.relation_count == 0) P.info &= ~(kRelations | kInStem);
        break;
      }
  }
  l[e].info |= kRemoved;
}

// Moves both end points of a line to a new coordinate, including the repeated closing point of a
// contour. The segment's own coord is not updated.
void move_line_points(AnalysisOutline& o, const Segment& s, double value, int direction) {
  if (s.coord == value) return;
  std::vector<double>& v = direction == 0 ? o.y : o.x;
  for (int p : {s.from, s.to}) {
    if (p < 0 || p >= o.point_count) continue;
    v[static_cast<std::size_t>(p)] = value;
    const int c = contour_of_point(o.last_point.data(), o.contour_count, p);
    if (c >= 0 && p == contour_last(o, c)) v[static_cast<std::size_t>(contour_first(o, c))] = value;
  }
}

// Hands the relations of first over to second, which keeps its own. A line whose fitted position
// second already covers is marked removed instead. If second has no relations at all, nothing is
// transferred.
int merge_segment_relations(int first, int second, SegmentList& l) {
  if (l[second].relation_count == 0) return 0;
  const int n1 = l[first].relation_count;
  for (int i = 0; i < n1; ++i) {
    const int r1 = l[first].relation_inds[static_cast<std::size_t>(i)];
    bool settled = false;
    // Read again for each relation, because add_relation may have lengthened the list of second in
    // the meantime.
    const int n2 = l[second].relation_count;
    for (int j = 0; j < n2 && !settled; ++j) {
      const int r2 = l[second].relation_inds[static_cast<std::size_t>(j)];
      if (r1 == r2) settled = true;
      else if (l[r1].rounded == l[r2].rounded) {
        l[r1].info |= kRemoved;
        settled = true;
      }
    }
    if (!settled) {
      if (int st = add_relation(r1, second, l)) return st;
      // The partner must follow the relation, otherwise the line would still name the reference
      // that is about to disappear.
      l[r1].partner = second;
    }
  }
  return 0;
}

// Reduces lines that share a coordinate or a fitted position to those that carry information. The
// first three steps mark entries and keep indices stable; the fourth deletes them. Equal
// coordinates must be adjacent in the list.
int merge_segment_runs(AnalysisOutline& o, SegmentList& l, const AnalysisParameters& a, double pixel,
                       int direction) {
  auto copy = [&](int i) { return (l[i].info & (kCurveCopy | kCurveMatch)) != 0; };
  // 1. Runs of equal coord.
  for (int r0 = 0; r0 < l.count;) {
    int r1 = r0;
    while (r1 + 1 < l.count && l[r1 + 1].coord == l[r0].coord) ++r1;
    double smallest = -1;
    for (int i = r0; i <= r1; ++i)
      if ((l[i].info & kPositioned) && !copy(i) && (smallest < 0 || seg_length(l[i]) < smallest))
        smallest = seg_length(l[i]);
    // L is the longest placed line of the run, kept in addition to the references. Placed lengths
    // of 40, 70 and 55 select 70. Equal lengths select none, and a single unplaced line in the run
    // cancels the choice.
    int L = -1;
    double longest = smallest;
    for (int i = r0; i <= r1; ++i) {
      if (copy(i)) continue;
      if (!(l[i].info & kPositioned)) {
        L = -1;
        break;
      }
      if (seg_length(l[i]) > longest) L = i, longest = seg_length(l[i]);
    }
    bool reference = false, positioned = false;
    for (int i = r0; i <= r1; ++i) {
      reference |= (l[i].info & kReference) != 0;
      positioned |= (l[i].info & kPositioned) != 0;
    }
    if (reference) {
      // A reference already fixes this coordinate, so other lines are dropped, except curve copies
      // and L.
      for (int i = r0; i <= r1; ++i) {
        if ((l[i].info & kReference) || copy(i) || i == L) continue;
        if (l[i].info & kPositioned) remove_segment_entry(i, l);
        l[i].info |= kRemoved;
      }
    } else if (positioned) {
      bool seen = false;
      for (int i = r0; i <= r1; ++i) {
        if (copy(i) || i == L) continue;
        if (!(l[i].info & kInStem)) l[i].info |= kRemoved;
        if (l[i].info & kPositioned) {
          // Without L the first placed line survives; with L all other placed lines go.
          if (L >= 0 || seen) remove_segment_entry(i, l);
          seen = true;
        }
      }
    } else {
      // Nothing in the run is fitted yet, so its first line is snapped to the grid and stands for
      // all. Guide lines are considered only for direction 0.
      snap_segment_position(l[r0], pixel, direction == 0 ? 0 : 1, a);
      l[r0].info |= kReference | kInStem;
      for (int i = r0 + 1; i <= r1; ++i) l[i].info |= kRemoved;
    }
    r0 = r1 + 1;
  }
  // 2. Equal fitted positions.
  auto skip = [&](int i) { return (l[i].info & kRemoved) || copy(i); };
  for (int k = 0; k < l.count; ++k) {
    if (!(l[k].info & kPositioned) || skip(k)) continue;
    bool detached = false;
    auto visit = [&](int i) {
      if (skip(i) || l[i].rounded != l[k].rounded) return false;
      // A bare reference at the same fitted position gives way to the placed line k, and the
      // search goes on. In any other case k itself is dropped and its points move to the line
      // found.
      if ((l[i].info & kReference) && !(l[i].info & kRelations)) {
        l[i].info |= kRemoved;
        return false;
      }
      remove_segment_entry(k, l);
      move_line_points(o, l[k], l[i].coord, direction);
      detached = true;
      return true;
    };
    for (int i = k - 1; i >= 0; --i)
      if (visit(i)) break;
    if (!detached)
      for (int i = k + 1; i < l.count; ++i)
        if (visit(i)) break;
  }
  // 3. Neighbours with nearly equal fitted positions.
  for (int b = 1; b < l.count; ++b) {
    const int a0 = b - 1;
    if (std::fabs(l[a0].rounded - l[b].rounded) >= 0.1) continue;
    const bool ra = (l[a0].info & kReference) != 0, rb = (l[b].info & kReference) != 0;
    if (ra && !(l[b].info & kInStem)) l[b].info |= kRemoved;
    if (rb && !(l[a0].info & kInStem)) l[a0].info |= kRemoved;
    if (ra && rb && !(l[a0].info & kRemoved) && !(l[b].info & kRemoved)) {
      // Of two references at almost the same position, the one without relations or curve match
      // yields and its points move over. If both have some, the earlier is dropped and its
      // relations pass to the later.
      if (!(l[a0].info & (kRelations | kCurveMatch))) {
        l[a0].info |= kRemoved;
        move_line_points(o, l[a0], l[b].coord, direction);
      } else if (l[b].info & (kRelations | kCurveMatch)) {
        l[a0].info |= kRemoved;
        if (int st = merge_segment_relations(a0, b, l)) return st;
      } else {
        l[b].info |= kRemoved;
        move_line_points(o, l[b], l[a0].coord, direction);
      }
    }
  }
  // 4. Deleting and uniting.
  for (;;) {
    // Deleting from the end keeps the indices still to be visited valid.
    for (int i = l.count - 1; i >= 0; --i)
      if (l[i].info & kRemoved)
        if (int st = delete_entry(l, i)) return st;
    int m = -1;
    for (int i = 1; i < l.count && m < 0; ++i) {
      const std::int32_t both = kReference | kRelations;
      if ((l[i - 1].info & both) == both && (l[i].info & both) == both && l[i - 1].coord == l[i].coord) m = i;
    }
    if (m < 0) return 0;
    if (int st = merge_segment_relations(m, m - 1, l)) return st;
    // All relations must name m - 1 before entry m is deleted, since delete_entry does not
    // redirect partners of the deleted entry. The outer loop then deletes m and looks for the next
    // pair.
    for (int r = 0; r < l[m - 1].relation_count; ++r)
      l[l[m - 1].relation_inds[static_cast<std::size_t>(r)]].partner = m - 1;
    l[m].info |= kRemoved;
    l[m].relation_count = 0;
  }
}

// Inserts guide line k as a segment at index j. References to entries from j on are raised first:
// with j = 2, a partner of 2 becomes 3 while guide codes stay as they are.
int insert_guide_segment(SegmentList& l, int j, int k, const AnalysisParameters& a) {
  for (int i = 0; i < l.count; ++i) {
    Segment& s = l[i];
    if ((s.info & kPositioned) && is_segment_partner(s.partner) && s.partner >= j) ++s.partner;
    for (int r = 0; r < s.relation_count; ++r)
      if (s.relation_inds[static_cast<std::size_t>(r)] >= j) ++s.relation_inds[static_cast<std::size_t>(r)];
  }
  int index = 0;
  if (int st = append_segment(l, index)) return st;
  // Copying runs from the end down so that no entry is overwritten before it has moved. Entry j
  // still holds the old line afterwards, which is why every field is set below.
  for (int i = l.count - 1; i > j; --i)
    if (int st = copy_segment(l[i], l[i - 1])) return st;
  Segment& s = l[j];
  s.coord = a.guides[static_cast<std::size_t>(k)].first;
  s.rounded = a.guides[static_cast<std::size_t>(k)].second;
  s.partner = 0;
  s.info = kGuideLine;
  s.relation_count = 0;
  s.from = s.to = 0;
  s.from_along = s.to_along = 0;
  s.zone_mark = 0;
  s.curve_partner = 0;
  return 0;
}

// Adds segments for guide lines that have no line of their own but lie near a vertical extreme of
// the outline or near ylow or yhigh. Marks: 0 is undecided, 1 already has a line within a pixel, 2
// is to be inserted.
int add_guide_line_segments(SegmentList& hl, const AnalysisParameters& a, const AnalysisOutline& o, int p0, int p1,
                            double ylow, double yhigh) {
  std::vector<int> mark;
  try {
    mark.assign(static_cast<std::size_t>(a.guide_count), 0);
  } catch (const std::bad_alloc&) {
    return kNoMemory;
  }
  for (int g = 0; g < a.guide_count; ++g) {
    if (!(a.guide_flags[static_cast<std::size_t>(g)] & 3)) continue;
    for (int i = 0; i < hl.count; ++i)
      if (std::fabs(hl[i].coord - a.guides[static_cast<std::size_t>(g)].first) < a.PixelSizeY) mark[static_cast<std::size_t>(g)] = 1;
  }
  auto near = [&](double y) {
    for (int g = 0; g < a.guide_count; ++g)
      if (mark[static_cast<std::size_t>(g)] == 0 &&
          std::fabs(y - a.guides[static_cast<std::size_t>(g)].first) <= a.GuideLineArea)
        mark[static_cast<std::size_t>(g)] = 2;
  };
  for (int p = p0; p <= p1; ++p)
    if (point_info(o, p) & pointbit::kYExtrema) near(o.y[static_cast<std::size_t>(p)]);
  near(ylow);
  near(yhigh);
  const bool empty = hl.count == 0;
  for (int g = 0; g < a.guide_count; ++g) {
    if (mark[static_cast<std::size_t>(g)] != 2) continue;
    int j = hl.count;
    // A list that already had lines receives each guide before the first higher coordinate and
    // stays ordered. An initially empty list is filled by appending and sorted at the end.
    if (!empty)
      for (int i = 0; i < hl.count; ++i)
        if (hl[i].coord > a.guides[static_cast<std::size_t>(g)].first) {
          j = i;
          break;
        }
    if (int st = insert_guide_segment(hl, j, g, a)) return st;
  }
  if (empty) return sort_segment_list(hl);
  return 0;
}

// Notes which lines depend on guide lines: references get a zone mark, placed lines have their
// partner replaced by the guide code.
void mark_zone_segments(SegmentList& hl, const AnalysisParameters& a) {
  for (int i = 0; i < hl.count; ++i) {
    Segment& s = hl[i];
    bool marked = false;
    if (s.info & kReference) {
      for (int g = 1; g < a.guide_count && !marked; ++g)
        if ((a.guide_flags[static_cast<std::size_t>(g)] & 3) && s.rounded == a.guides[static_cast<std::size_t>(g)].second) {
          s.info |= kOnGuideLine;
          // The zone mark names the guide line the reference sits on.
          s.zone_mark = 0xFFFF - g;
          marked = true;
        }
    }
    if (marked || (a.ProgramFunct & runbit::kQI)) continue;
    if ((s.info & kPositioned) && is_segment_partner(s.partner) && s.partner < hl.count)
      for (int g = 0; g < a.guide_count; ++g)
        if (hl[s.partner].rounded == a.guides[static_cast<std::size_t>(g)].second) {
          // From here on the partner is no longer a segment index, so remove_segment_entry can no
          // longer detach this line from its reference. Guide 2 is stored as 0xFFFD.
          s.partner = 0xFFFF - g;
          break;
        }
  }
}
