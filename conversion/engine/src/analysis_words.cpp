// Character classes, detached marks (accents, dots, cedillas) and the stem words that
// carry the stems of every contour group to the hint collection.
#include <algorithm>
#include <cmath>

#include "analysis_steps.h"
#include "engine_commands.h"
#include "engine_state.h"

using namespace segbit;

namespace {

constexpr int kStemWordPoints = 8192;  // a stem word keeps point indices in bits 0 to 12

// These bits lie just above the 13-bit point index, so they can be combined with it. The closed
// colour wins if both are set.
int colour_bits(const Segment& s) {
  if (s.info & kColourClose) return 0x4000;
  if (s.info & kColourOpen) return 0x2000;
  return 0;
}

bool listed(const std::vector<int>& names, std::uint32_t character) {
  for (std::size_t i = 0; i < names.size() && i < 1600; ++i) {
    // An entry of zero or less ends the list, so later names are not searched and character 0 is
    // never found.
    if (names[i] <= 0) return false;
    if (static_cast<std::uint32_t>(names[i]) == character) return true;
  }
  return false;
}

}  // namespace

int classify_character_lists(std::uint32_t character, int& character_class, int& accent_flag) {
  const EngineState& e = engine();
  // The class is a sum: 1 for the target list, 2 for the reference list, 3 for both and 0 for
  // neither.
  character_class = (listed(e.selection.target, character) ? 1 : 0) + (listed(e.selection.reference, character) ? 2 : 0);
  accent_flag = e.params.uac == 1 ? 1 : 0;
  return 0;
}

// Looks for filled contours lying wholly beyond one of the first four guide lines, releases the
// lines that touch them, and then gives each mark a reference line tied to the guide line and a
// second line positioned from it. The new lines are made only in the call for the last contour;
// earlier calls stop after the release.
int hint_detached_marks(AnalysisOutline& o, std::vector<double>& /*fx*/, std::vector<double>& fy, SegmentList& hl,
                        SegmentList& hc, const AnalysisParameters& a, int first_contour, int last_contour,
                        int current_contour) {
  struct Mark {
    int type, reference, other;
  };
  std::vector<Mark> marks;
  if (a.guide_count < 4) return 0;
  const double G0 = a.guides[0].first, G1 = a.guides[1].first, G2 = a.guides[2].first, G3 = a.guides[3].first;
  for (int c = first_contour; c <= last_contour; ++c) {
    if (!(o.contour_flags[static_cast<std::size_t>(c)] & kContourFilled)) continue;
    const int first = contour_first(o, c), last = contour_last(o, c);
    if (last <= first) continue;
    int lo = first + 1, hi = first + 1;
    for (int p = first + 1; p <= last; ++p) {
      if (o.y[static_cast<std::size_t>(p)] < o.y[static_cast<std::size_t>(lo)]) lo = p;
      if (o.y[static_cast<std::size_t>(p)] > o.y[static_cast<std::size_t>(hi)]) hi = p;
    }
    const double ylo = o.y[static_cast<std::size_t>(lo)], yhi = o.y[static_cast<std::size_t>(hi)];
    Mark m{-1, 0, 0};
    // The type is the number of the guide line that was passed, and the reference is the extreme
    // point nearest to it: the lowest for a mark above, the highest for one below. With G1 = 700,
    // a contour from 750 to 900 gets type 1. A contour that touches the line is no mark of that
    // type.
    if (ylo > G1 && yhi > G1) m = {1, lo, hi};
    else if (ylo > G2 && yhi > G2) m = {2, lo, hi};
    else if (ylo < G3 && yhi < G3) m = {3, hi, lo};
    else if (ylo < G0 && yhi < G0) m = {0, hi, lo};
    if (m.type < 0) continue;
    marks.push_back(m);
    // Points at the mark's extreme heights lose their earlier position marks, so that the heights
    // can be set anew from the guide line.
    for (int p = first; p <= last; ++p)
      if (o.y[static_cast<std::size_t>(p)] == ylo || o.y[static_cast<std::size_t>(p)] == yhi)
        point_info(o, p) &= ~(pointbit::kPositioned | pointbit::kChainMark | pointbit::kOnGuideLine);
  }
  if (marks.empty()) return 0;
  auto touches_point = [&](const Segment& s, int p) {
    // A line touches a mark through its end points or by having exactly the same fitted height.
    return s.from == p || s.to == p || s.rounded == fy[static_cast<std::size_t>(p)];
  };
  auto touches = [&](const Segment& s) {
    for (const Mark& m : marks)
      if (touches_point(s, m.reference) || touches_point(s, m.other)) return true;
    return false;
  };
  auto free_lines = [&](SegmentList& l, bool curves) {
    for (int i = 0; i < l.count; ++i) {
      Segment& s = l[i];
      if (s.info & kGuideLine) continue;
      const bool t = touches(s);
      const bool single = s.relation_count == 1;
      const int r = single ? s.relation_inds[0] : -1;
      const bool bad_rel = single && (r < 0 || r >= l.count || touches(l[r]) || (l[r].info & kCurveMatch));
      // A line is released if it touches a mark, does not have exactly one relation, has an
      // unusable partner or is a curve match. It then becomes a reference without relations. Lines
      // outside the marks that were neither reference nor positioned stay as they are.
      if (t || !single || bad_rel || (s.info & kCurveMatch)) {
        if (!(s.info & (kReference | kPositioned)) && !t) continue;
        s.info = (s.info & ~(kPositioned | kRelations | kOnGuideLine | kCurveMatch)) | kReference;
        s.relation_count = 0;
        s.partner = 0;
        if (s.from >= 0 && s.from < o.point_count)
          point_info(o, s.from) &= ~(pointbit::kPositioned | pointbit::kOnGuideLine);
        for (const Mark& m : marks) {
          const double fyv = fy[static_cast<std::size_t>(m.reference)], fyo = fy[static_cast<std::size_t>(m.other)];
          // A line at the mark's height that belongs to another point gives up its reference role,
          // so that it does not compete with the mark's own line.
          if ((s.rounded == fyv && s.from != m.reference && s.to != m.reference) ||
              (s.rounded == fyo && s.from != m.other && s.to != m.other))
            s.info &= ~kReference;
        }
      } else if (!t && r >= 0) {
        // An intact pair is kept. In the curve list the partner's point is flagged as positioned;
        // in the other list the partner loses its own relations.
        if (curves && l[r].from >= 0 && l[r].from < o.point_count) point_info(o, l[r].from) |= pointbit::kPositioned;
        else l[r].relation_count = 0;
      }
    }
  };
  free_lines(hl, false);
  free_lines(hc, true);
  if (current_contour != last_contour) {
    for (int i = 0; i < hl.count; ++i)
      if (!(hl[i].info & kGuideLine) && touches(hl[i])) hl[i].info &= ~kReference;
    return 0;
  }
  auto find_line = [&](int p) {
    for (int i = 0; i < hl.count; ++i)
      if ((hl[i].info & (kReference | kPositioned)) && !(hl[i].info & kGuideLine) && touches_point(hl[i], p)) return i;
    return -1;
  };
  auto new_line = [&](int p, int& index) {
    if (int st = append_segment(hl, index)) return st;
    Segment& s = hl[index];
    s.from = s.to = p;
    s.coord = o.y[static_cast<std::size_t>(p)];
    s.rounded = fy[static_cast<std::size_t>(p)];
    s.from_along = s.to_along = o.x[static_cast<std::size_t>(p)];
    return 0;
  };
  for (const Mark& m : marks) {
    int ref = find_line(m.reference);
    if (ref < 0) {
      if (int st = new_line(m.reference, ref)) return st;
    }
    // R is used only up to the next call of new_line, which may move the records and leave the
    // reference dangling.
    Segment& R = hl[ref];
    R.info = (R.info & ~(kPositioned | kGuideLine | kCurveMatch)) | kReference | kRelations | kOnGuideLine;
    // The guide line is coded downward from 0xFFFF, so type 1 becomes 65534.
    R.zone_mark = 0xFFFF - m.type;
    R.relation_count = 0;
    int other = find_line(m.other);
    if (other < 0) {
      if (int st = new_line(m.other, other)) return st;
      hl[other].info = kPositioned;
      hl[other].partner = ref;
    } else if (!(hl[other].info & kPositioned)) {
      // A line that is already positioned keeps its partner; any other is turned from a reference
      // into a line positioned from ref.
      hl[other].info = (hl[other].info & ~(kReference | kRelations | kOnGuideLine | kGuideLine | kCurveMatch)) | kPositioned;
      hl[other].partner = ref;
    }
    if (int st = add_relation(other, ref, hl)) return st;
  }
  for (int i = 0; i < hl.count; ++i) {
    const int p = hl[i].from;
    if (p < 0 || p >= o.point_count) continue;
    // The opposite bit is cleared because segment_colour lets the positive one win.
    if (point_info(o, p) & pointbit::kSideRight) hl[i].info = (hl[i].info & ~kHorizontalNegative) | kHorizontalPositive;
    if (point_info(o, p) & pointbit::kSideLeft) hl[i].info = (hl[i].info & ~kHorizontalPositive) | kHorizontalNegative;
  }
  return 0;
}

// A segment that is both reference and positioned forms a chain. It passes itself and its
// relations to its partner: if 1 depends on 0 and has relation 2, then 0 ends up with 1 and 2. A
// second pass removes entries that name the reference itself, name a segment that is its own
// partner, or occur again.
int flatten_stem_relations(SegmentList& hl, SegmentList& vl, SegmentList& hc, SegmentList& vc) {
  for (SegmentList* l : {&hl, &vl, &hc, &vc}) {
    SegmentList& L = *l;
    for (int i = 0; i < L.count; ++i) {
      Segment& s = L[i];
      if (!((s.info & kReference) && (s.info & kPositioned))) continue;
      const int p = s.partner;
      if (p < 0 || p >= L.count || p == i) continue;
      s.info &= ~kReference;
      if (int st = add_relation(i, p, L)) return st;
      for (int r = 0; r < L[i].relation_count; ++r)
        if (int st = add_relation(L[i].relation_inds[static_cast<std::size_t>(r)], p, L)) return st;
      L[i].relation_count = 0;
    }
    for (int i = 0; i < L.count; ++i) {
      if (!(L[i].info & kReference)) continue;
      for (int r = 0; r < L[i].relation_count;) {
        const int v = L[i].relation_inds[static_cast<std::size_t>(r)];
        bool again = false;
        for (int q = r + 1; q < L[i].relation_count && !again; ++q) again = L[i].relation_inds[static_cast<std::size_t>(q)] == v;
        if (v == i || (v >= 0 && v < L.count && L[v].partner == v) || again) {
          if (v >= 0 && v < L.count) {
            // The partner is pointed at i just for the removal. Partner and flags are then
            // restored from the saved values, with kRemoved added.
            const std::int32_t keep = L[v].partner, info = L[v].info;
            L[v].partner = i;
            L[v].info |= kPositioned;
            remove_segment_entry(v, L);
            L[v].partner = keep;
            L[v].info = info | kRemoved;
          } else {
            // An index outside the list has no record to mark, so the entry is dropped by closing
            // the gap.
            for (int k = r; k + 1 < L[i].relation_count; ++k)
              L[i].relation_inds[static_cast<std::size_t>(k)] = L[i].relation_inds[static_cast<std::size_t>(k + 1)];
            --L[i].relation_count;
          }
          // The removal changes the relation list, so the check starts again from its beginning.
          r = 0;
          continue;
        }
        ++r;
      }
    }
  }
  return 0;
}

// A reference gives one word, plus the guide code if it is on a guide line; each relation adds two
// words. count counts these entries and not the words. Words already written stay in place when an
// error is returned.
int append_segment_words(std::vector<std::int32_t>& words, const SegmentList& l, int i, int L, int& count) {
  const Segment& s = l[i];
  if (s.from < 0 || s.from >= kStemWordPoints) return 2012;
  try {
    // Point 37 with the open colour on a guide line gives 0x25 | 0x2000 | 0x8000 = 0xA025. The top
    // bit announces that a second word follows.
    words.push_back(s.from | colour_bits(s) | ((s.info & kOnGuideLine) ? 0x8000 : 0));
    if (s.info & kOnGuideLine) words.push_back(s.zone_mark & 0xFFFF);
    ++count;
    if (s.info & kRelations)
      for (int k = 0; k < s.relation_count; ++k) {
        const int ri = s.relation_inds[static_cast<std::size_t>(k)];
        if (ri < 0 || ri >= l.count) continue;
        const Segment& r = l[ri];
        if (r.from < 0 || r.from >= kStemWordPoints) return 2012;
        int partner;
        // Below L the partner is a list position and is replaced by that segment's starting point.
        // Above L it is a guide line code and is written as it stands, and L itself stands for the
        // current reference.
        if (r.partner < L) {
          if (r.partner < 0 || r.partner >= l.count) continue;
          partner = l[r.partner].from;
          if (partner < 0 || partner >= kStemWordPoints) return 2012;
        } else if (r.partner > L) {
          partner = r.partner & 0xFFFF;
        } else {
          partner = s.from;
        }
        words.push_back(r.from | 0x8000 | colour_bits(r));
        words.push_back(partner);
        ++count;
      }
  } catch (const std::bad_alloc&) {
    return kNoMemory;
  }
  return 0;
}

// Only references start an entry; positioned segments appear through the relations of their
// reference.
int append_stem_words(std::vector<std::int32_t>& words, const SegmentList& l, int L, int& count) {
  for (int i = 0; i < l.count; ++i)
    if (l[i].info & kReference)
      if (int st = append_segment_words(words, l, i, L, count)) return st;
  return 0;
}

int build_stem_words(AnalysisOutline& o, const AnalysisParameters& a, const SegmentList& vl, const SegmentList& hl,
                     int& horizontal_count, int& vertical_count) {
  // L separates list positions from the guide codes that count down from 0xFFFF. With 6 guide
  // lines and 1 vertical one the larger value is 6, so L is 65530.
  const int L = 65536 - std::max(a.guide_count, a.vertical_guide_count + 4);
  if (int st = append_stem_words(o.stem_words_x, vl, L, vertical_count)) return st;
  return append_stem_words(o.stem_words_y, hl, L, horizontal_count);
}
