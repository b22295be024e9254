// Work area of the hidden-line engine and the search for meeting points of the two
// operands' segments.
#include <algorithm>
#include <cmath>
#include <new>

#include "hidden_line_engine.h"
#include "hidden_line_pairs.h"

namespace corvex_hl {

// Points, contours and table entries are numbered from 1, so their arrays are one or two longer
// than the cap. Slot 0 of cont_end stays 0 and acts as the end before contour 1, which lets a
// contour's first point be computed as cont_end[k - 1] + 1 without a special case. The sizes set
// here are starting sizes: the ensure_ functions below enlarge the segment, intersection and point
// arrays on demand, while the contour arrays keep theirs.
HiddenLineEngine::HiddenLineEngine()
    : seg_x(kSegCap + 2), seg_y(kSegCap + 2), arc_cx(kSegCap + 2), arc_cy(kSegCap + 2),
      arc_r(kSegCap + 2), seg_kind(kSegCap + 2), seg_qkind(kSegCap + 2),
      cont_end(kContCap + 1), cont_xmin(kContCap + 1), cont_xmax(kContCap + 1),
      cont_ymin(kContCap + 1), cont_ymax(kContCap + 1), cont_sense(kContCap + 1),
      cont_class(kContCap + 1), cont_depth(kContCap + 1), cont_parent(kContCap + 1),
      cont_encl(std::size_t(kContCap + 1) * (kEnclCap + 1)), cont_area(kContCap + 1),
      it(kIntCap + 1), res_end(kResCap + 1), res_piece(kIntCap + 1), res_depth(kResCap + 1),
      res_parent(kResCap + 1), res_order(kResCap + 1), res_xmin(kResCap + 1),
      res_xmax(kResCap + 1), res_ymin(kResCap + 1), res_ymax(kResCap + 1),
      ld_kind(kPointCap + 1), bk_kind(kPointCap + 1), ld_x(kPointCap + 1), ld_y(kPointCap + 1),
      ld_w1(kPointCap + 1), ld_w2(kPointCap + 1), ld_w3(kPointCap + 1), bk_x(kPointCap + 1),
      bk_y(kPointCap + 1), ld_s1(kPointCap + 1), ld_s2(kPointCap + 1), ld_s3(kPointCap + 1),
      in_first(kContCap + 1), in_last(kContCap + 1), grp_order(kContCap + 1),
      grp_end(kContCap + 1), int_order(std::size_t(kIntCap + 1) * 3),
      int_pos(std::size_t(kGroupCap + 1) * 9), cont_int_first(kContCap + 1),
      cont_int_last(kContCap + 1), ev_group(std::size_t(kEventCap + 1) * 3),
      ev_outer(std::size_t(kEventCap + 1) * 3), ev_closing(std::size_t(kEventCap + 1) * 3),
      cont_ev_first(kContCap + 1), cont_ev_last(kContCap + 1), cont_state(kContCap + 1),
      cont_link(kContCap + 1), grp_state(kGroupCap + 1), walk_verts_(std::size_t(kSegCap) * 2 + 8),
      scratch_(std::size_t(kIntCap) * 4 + 8), pair_events_(kEventCap),
      pair_ints_(std::size_t(kEventCap) * 15) {
  // Slot 0 belongs to no contour. collect_intersections_ reads it as the highest class, and the
  // value 1 leaves its class filter off, as that filter begins at 2.
  cont_sense[0] = 1;
  cont_twin.assign(kContCap + 1, 0);
  cont_twin_used_.assign(kContCap + 1, 0);
  cont_meet.assign(std::size_t(kContCap + 1) * (kContCap + 1), 0);
}

// Returns false, with the points already stored left as they are, when n is above seg_limit or
// memory runs out. Growth can move the arrays, so no pointer or reference into them may be held
// across a call.
bool HiddenLineEngine::ensure_seg_room(int n) {
  if (n > seg_limit) return false;
  if (n <= seg_room()) return true;
  try {
    // At least doubling keeps repeated small requests from copying the arrays each time, and the
    // limit caps the result. With room for 1000, a limit of 1500 and n = 1200, the doubled 2000 is
    // cut to 1500 and the arrays get 1502 elements.
    const std::size_t size =
        std::size_t(std::min(std::max(n, 2 * seg_room()), seg_limit)) + 2;
    for (auto* v : {&seg_x, &seg_y, &arc_cx, &arc_cy, &arc_r}) v->resize(size);
    for (auto* v : {&seg_kind, &seg_qkind}) v->resize(size);
    // A walk over the vertices of a result piece passes at most every point twice.
    if (walk_verts_.size() < 2 * size + 4) walk_verts_.resize(2 * size + 4);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

bool HiddenLineEngine::ensure_int_room(int entries, int groups) {
  // A crossing makes three entries and two groups, a touch two entries and one group;
  // an event opens with one of every two entries or more.
  const int group_limit = int_limit / 4 * 3;
  // Requests beyond the limits are refused before anything is resized, so the caller can report a
  // full table with its entries intact.
  if (entries > int_limit || groups > group_limit) return false;
  if (entries <= int_cap_ && groups <= group_cap_) return true;
  const int icap = entries > int_cap_ ? std::min(std::max(entries, 2 * int_cap_), int_limit)
                                      : int_cap_;
  // Three groups for every four entries covers both cases named above, as a crossing needs 2/3 and
  // a touch 1/2 of a group per entry. If entries goes one past a capacity of 5000 and the limits
  // allow it, icap becomes 10000, gcap at least 7500 and ecap at least 5000.
  const int gcap = std::min(std::max({groups, icap / 4 * 3, group_cap_}), group_limit);
  const int ecap = std::max(icap / 2, event_cap_);
  try {
    it.resize(std::size_t(icap) + 1);
    res_piece.resize(std::size_t(icap) + 1);
    int_order.resize(std::size_t(icap + 1) * 3);
    // The larger of the two sizes is taken so that this buffer, which other steps share, does not
    // shrink.
    scratch_.resize(std::max(std::size_t(icap) * 4 + 8, scratch_.size()));
    int_pos.resize(std::size_t(gcap + 1) * 9);
    grp_state.resize(std::size_t(gcap) + 1);
    for (auto* v : {&ev_group, &ev_outer, &ev_closing}) v->resize(std::size_t(ecap + 1) * 3);
    pair_events_.resize(std::size_t(ecap));
    pair_ints_.resize(std::size_t(ecap) * 15);
  } catch (const std::bad_alloc&) {
    return false;
  }
  // The capacities are raised only after all the resizes have succeeded. If one of them throws,
  // the old values still describe room that every array has.
  int_cap_ = icap;
  group_cap_ = gcap;
  event_cap_ = ecap;
  return true;
}

// Grows to exactly n + 1 without doubling, and the size of ld_kind stands for all the arrays
// resized here. Unlike the two functions above it does not catch std::bad_alloc, so a failed
// allocation reaches the caller.
void HiddenLineEngine::ensure_point_room(int n) {
  // A negative n would turn into a huge unsigned size; clamped to 0 it asks for one element.
  const std::size_t size = std::size_t(std::max(n, 0)) + 1;
  if (ld_kind.size() >= size) return;
  for (auto* v : {&ld_kind, &bk_kind}) v->resize(size);
  for (auto* v : {&ld_x, &ld_y, &ld_w1, &ld_w2, &ld_w3, &bk_x, &bk_y, &ld_s1, &ld_s2, &ld_s3})
    v->resize(size);
}

// Relies on cont_end rising with the contour number: the first end not below i names the contour.
// With ends 4 and 9, point 4 gives 1 and point 5 gives 2; a point past the last end gives 0.
int HiddenLineEngine::contour_of_point(int i) const {
  for (int k = 1; k <= op_last[2]; ++k)
    if (i <= cont_end[k]) return k;
  return 0;
}

// The box is held as xmin, xmax, ymin, ymax. For an arc, the ends are extended by the circle's
// extremes that it passes, found from the halves in which it starts and ends. Ends in the same
// half add nothing on that axis, so the box is complete for arcs up to a half circle.
void HiddenLineEngine::segment_box(int i, int k, bool as_line, float box[4]) const {
  int j = next_point(i, k);
  float x0 = seg_x[i], y0 = seg_y[i], x1 = seg_x[j], y1 = seg_y[j];
  box[0] = std::min(x0, x1);
  box[1] = std::max(x0, x1);
  box[2] = std::min(y0, y1);
  box[3] = std::max(y0, y1);
  if (as_line) return;
  float cx = arc_cx[i], cy = arc_cy[i], r = arc_r[i], R = std::fabs(r);
  bool sr = x0 >= cx, er = x1 >= cx;
  if (sr && !er) {
    // A positive radius runs counter-clockwise, so going from the right half to the left passes
    // the top. About (0, 0) with r = 5, an arc from (3, 4) to (-3, 4) has ends at y = 4 but gets
    // ymax = 5.
    if (r > 0.f) box[3] = cy + R;
    else box[2] = cy - R;
  } else if (!sr && er) {
    if (r > 0.f) box[2] = cy - R;
    else box[3] = cy + R;
  }
  bool sa = y0 >= cy, ea = y1 >= cy;
  if (sa && !ea) {
    if (r > 0.f) box[0] = cx - R;
    else box[1] = cx + R;
  } else if (!sa && ea) {
    if (r > 0.f) box[1] = cx + R;
    else box[0] = cx - R;
  }
}

namespace {

// The comparisons are inclusive, so boxes that merely share an edge or a corner meet and a touch
// is not lost.
inline bool boxes_meet(const float a[4], const float b[4]) {
  return a[0] <= b[1] && b[0] <= a[1] && a[2] <= b[3] && b[2] <= a[3];
}
inline void widen(float b[4], float m) {
  b[0] -= m; b[1] += m; b[2] -= m; b[3] += m;
}

// Calls the pair routine that fits segments i (first) and j; swapped tells that the
// record's columns are exchanged against (i, j).
void pair_points(const HiddenLineEngine& e, int i, int ci, bool i_arc, int j, int cj, bool j_arc,
                 PairRecord& rec, bool& swapped) {
  int i2 = e.next_point(i, ci), j2 = e.next_point(j, cj);
  swapped = false;
  if (i_arc || j_arc) {
    if (!i_arc) {
      intersect_line_arc_(e.seg_x[i], e.seg_y[i], e.seg_x[i2], e.seg_y[i2], e.seg_x[j], e.seg_y[j],
                          e.seg_x[j2], e.seg_y[j2], e.arc_cx[j], e.arc_cy[j], e.arc_r[j], rec);
    } else if (!j_arc) {
      // The line-arc routine takes the line first, so the arguments go in as j, i. Column 1 of the
      // record then belongs to j, which the caller must undo through swapped.
      intersect_line_arc_(e.seg_x[j], e.seg_y[j], e.seg_x[j2], e.seg_y[j2], e.seg_x[i], e.seg_y[i],
                          e.seg_x[i2], e.seg_y[i2], e.arc_cx[i], e.arc_cy[i], e.arc_r[i], rec);
      swapped = true;
    } else {
      intersect_arc_arc_(e.seg_x[i], e.seg_y[i], e.seg_x[i2], e.seg_y[i2], e.arc_cx[i], e.arc_cy[i],
                         e.arc_r[i], e.seg_x[j], e.seg_y[j], e.seg_x[j2], e.seg_y[j2], e.arc_cx[j],
                         e.arc_cy[j], e.arc_r[j], rec);
    }
  } else {
    intersect_line_line_(e.seg_x[i], e.seg_y[i], e.seg_x[i2], e.seg_y[i2], e.seg_x[j], e.seg_y[j],
                         e.seg_x[j2], e.seg_y[j2], rec);
  }
}

}  // namespace

// Boxes are stored at four times the point number, and only those from first to last are
// refreshed; others keep what an earlier call left. Callers must therefore refresh the range they
// read after the geometry changes. Contours are walked because a segment's end point depends on
// the contour it closes in.
void HiddenLineEngine::cache_segment_boxes(int first, int last) {
  if (seg_box_.size() < std::size_t(last + 1) * 4) seg_box_.resize(std::size_t(last + 1) * 4);
  for (int k = 1; k <= op_last[2]; ++k) {
    if (cont_end[k] < first || cont_end[k - 1] + 1 > last) continue;
    for (int i = std::max(first, first_point(k)); i <= std::min(last, last_point(k)); ++i)
      segment_box(i, k, !is_arc(i), &seg_box_[std::size_t(i) * 4]);
  }
}

// Sorts a and b in place, so the caller's item order is lost; the open lists hold indices into the
// sorted lists. A pair is found once, when the later of its two items comes in.
void HiddenLineEngine::box_pairs(std::vector<BoxItem>& a, std::vector<BoxItem>& b,
                                 std::vector<BoxPair>& pairs) {
  pairs.clear();
  auto by_xmin = [](const BoxItem& u, const BoxItem& v) { return u.box[0] < v.box[0]; };
  std::sort(a.begin(), a.end(), by_xmin);
  std::sort(b.begin(), b.end(), by_xmin);
  // Sweep in x: an item meets every item of the other list that is still open (its right
  // edge not left of the item's left edge) when it comes in.
  std::vector<int>& open_a = sweep_open_[0];
  std::vector<int>& open_b = sweep_open_[1];
  open_a.clear();
  open_b.clear();
  auto meet = [&](const BoxItem& u, std::vector<int>& open, const std::vector<BoxItem>& other,
                  bool u_first) {
    std::size_t w = 0;
    for (std::size_t r = 0; r < open.size(); ++r) {
      const BoxItem& v = other[std::size_t(open[r])];
      // Items come in by rising left edge, so one that ends before this edge cannot meet a later
      // item either. An item spanning x 0 to 5 is dropped when one starting at 6 arrives, and the
      // survivors are packed towards the front.
      if (v.box[1] < u.box[0]) continue;  // closed for good
      open[w++] = open[r];
      if (u.box[2] <= v.box[3] && v.box[2] <= u.box[3])
        pairs.push_back(u_first ? BoxPair{u.key, v.sub, v.key} : BoxPair{v.key, u.sub, u.key});
    }
    open.resize(w);
  };
  std::size_t ia = 0, ib = 0;
  while (ia < a.size() || ib < b.size()) {
    // On equal left edges the item of a goes in first, and the item of b then finds it open, so
    // the pair is neither missed nor doubled.
    if (ib == b.size() || (ia < a.size() && a[ia].box[0] <= b[ib].box[0])) {
      meet(a[ia], open_b, b, true);
      open_a.push_back(int(ia++));
    } else {
      meet(b[ib], open_a, a, false);
      open_b.push_back(int(ib++));
    }
  }
  // The sweep yields pairs in order of x. Sorting them by key makes the numbering of entries and
  // groups in collect_intersections_ follow the contours instead.
  std::sort(pairs.begin(), pairs.end(), [](const BoxPair& u, const BoxPair& v) {
    if (u.first != v.first) return u.first < v.first;
    if (u.rank != v.rank) return u.rank < v.rank;
    return u.second < v.second;
  });
}

// Fills the table with one entry per kept point, side 1 for the first operand and side 2 for the
// second. status becomes 1 if the table cannot grow, with int_count covering the entries made so
// far. An empty operand gives no entries and status 0.
int HiddenLineEngine::collect_intersections_(int& status) {
  status = 0;
  int_count = 0;
  int offset = 0;
  std::fill(cont_twin.begin(), cont_twin.end(), 0);
  std::fill(cont_twin_used_.begin(), cont_twin_used_.end(), 0);
  if (op_empty > 0) return 0;
  cache_segment_boxes(1, cont_end[op_last[2]]);
  const float opb2[4] = {op_xmin[2], op_xmax[2], op_ymin[2], op_ymax[2]};
  int cand[kContCap + 1];
  PairRecord rec;
  for (int c1 = 1; c1 <= op_last[1]; ++c1) {
    float cb[4] = {cont_xmin[c1], cont_xmax[c1], cont_ymin[c1], cont_ymax[c1]};
    if (!boxes_meet(cb, opb2)) continue;
    widen(cb, 1.f);
    int nc = 0;
    int d = cont_sense[0];
    for (int c2 = op_last[1] + 1; c2 <= op_last[2]; ++c2) {
      float b2[4] = {cont_xmin[c2], cont_xmax[c2], cont_ymin[c2], cont_ymax[c2]};
      if (!boxes_meet(cb, b2)) continue;
      if (d >= 2) {
        bool same = cont_sense[c1] == cont_sense[c2];
        bool pass;
        // With d = 3, the sum rule pairs class 1 with 3 and 2 with 2, while the other rule wants
        // equal classes. Modes 1 and 2 use the sum rule for contours of equal sense; the remaining
        // modes use it for opposite sense.
        if (hl_mode == 1 || hl_mode == 2)
          pass = same ? cont_class[c1] + cont_class[c2] == d + 1 : cont_class[c1] == cont_class[c2];
        else
          pass = same ? cont_class[c1] == cont_class[c2] : cont_class[c1] + cont_class[c2] == d + 1;
        if (!pass) continue;
      }
      cand[++nc] = c2;
    }
    if (nc == 0) continue;
    // A contour repeated in the other operand runs along its twin over its whole length:
    // the search would report a touch or overlap for every segment pair of the common
    // stretch (and fill the table for long contours) only for the classification to
    // remove them all again. The pair is taken as coincident here and left out.
    for (int ci = 1; ci <= nc; ++ci) {
      int c2 = cand[ci], twin = 0;
      // A contour already matched cannot be the twin of a second one, but it stays a candidate for
      // the point search.
      if (cont_twin_used_[c2] != 0) continue;
      find_twin_(c1, c2, twin);
      if (twin == 0) continue;
      cont_twin[c1] = c2;
      cont_twin_used_[c2] = c1;
      // The last candidate fills the gap, so cand need not be in rising order afterwards. The rank
      // in a pair is a position in cand, not a contour number.
      cand[ci] = cand[nc--];
      break;
    }
    if (nc == 0) continue;
    // Segment pairs whose boxes meet (the first segment's box widened by 1.0), in the
    // order of the first segment, the candidate contour and the second segment.
    items_a_.clear();
    items_b_.clear();
    for (int i = first_point(c1); i <= last_point(c1); ++i) {
      const float* sb = &seg_box_[std::size_t(i) * 4];
      if (!boxes_meet(sb, opb2)) continue;
      BoxItem item{{sb[0], sb[1], sb[2], sb[3]}, i, 0};
      widen(item.box, 1.f);
      items_a_.push_back(item);
    }
    for (int ci = 1; ci <= nc; ++ci) {
      const int c2 = cand[ci];
      for (int j = first_point(c2); j <= last_point(c2); ++j) {
        if (seg_kind[j] < 10) continue;
        const float* jb = &seg_box_[std::size_t(j) * 4];
        items_b_.push_back(BoxItem{{jb[0], jb[1], jb[2], jb[3]}, j, ci});
      }
    }
    box_pairs(items_a_, items_b_, pairs_);
    for (const BoxPair& bp : pairs_) {
      const int i = bp.first, c2 = cand[bp.rank], j = bp.second;
      // Worked on as a copy, because widen changes its argument and the cached box is read again
      // for other pairs.
      float sb[4] = {seg_box_[std::size_t(i) * 4], seg_box_[std::size_t(i) * 4 + 1],
                     seg_box_[std::size_t(i) * 4 + 2], seg_box_[std::size_t(i) * 4 + 3]};
      widen(sb, 1.f);
      const float b2[4] = {cont_xmin[c2], cont_xmax[c2], cont_ymin[c2], cont_ymax[c2]};
      if (!boxes_meet(sb, b2)) continue;
      {
        {
          bool swapped;
          pair_points(*this, i, c1, seg_kind[i] == 1, j, c2, seg_kind[j] == 11, rec, swapped);
          if (rec.npt <= 0) continue;
          int pair_max = 0;
          for (int p = 1; p <= rec.npt; ++p) {
            if (rec.ptype[p] == 0 || rec.ptype[p] == 5) {
              // Points of types 0 and 5 are not stored. When at least three points follow, the
              // groups from the second one after it move down by one: with npt = 5 and p = 1,
              // points 3 to 5 shift, while with npt = 3 none do.
              if (p + 3 <= rec.npt)
                for (int q = p + 2; q <= rec.npt; ++q) rec.pgroup[q] -= 1;
              continue;
            }
            // Must come before the reference below is taken, since growing the table can move its
            // entries.
            if (!ensure_int_room(int_count + 1)) {
              status = 1;
              return 0;
            }
            IntEntry& en = it[++int_count];
            int g = rec.pgroup[p] + offset;
            pair_max = std::max(pair_max, g);
            int_maxgroup = pair_max;
            // Puts the column of the first operand's segment on side 1 even when pair_points
            // exchanged the arguments. Type and group are common to both sides.
            int k1 = swapped ? 2 : 1, k2 = swapped ? 1 : 2;
            en.x[1] = rec.xpt[p][k1]; en.y[1] = rec.ypt[p][k1];
            en.t[1] = rec.tpt[p][k1]; en.code[1] = rec.pcode[p][k1];
            en.x[2] = rec.xpt[p][k2]; en.y[2] = rec.ypt[p][k2];
            en.t[2] = rec.tpt[p][k2]; en.code[2] = rec.pcode[p][k2];
            en.type[1] = en.type[2] = rec.ptype[p];
            en.group[1] = en.group[2] = g;
            en.cont[1] = c1; en.cont[2] = c2;
            en.seg[1] = i; en.seg[2] = j;
          }
          // Group numbers restart with each segment pair, so the offset keeps them distinct over
          // the whole table. If the first pair uses groups 1 and 2, group 1 of the next becomes 3.
          if (pair_max > 0) offset = int_maxgroup;
        }
      }
    }
  }
  return 0;
}

// Compares the contours as closed cycles, so the starting point may differ but the direction must
// agree. Contours of fewer than two points are never equal.
bool HiddenLineEngine::same_contour(int a, int b) const {
  const int n = cont_end[a] - cont_end[a - 1];
  if (n < 2 || n != cont_end[b] - cont_end[b - 1]) return false;
  constexpr float kTol = 1e-3f;
  auto near = [](float u, float v) { return std::fabs(u - v) <= kTol; };
  auto same = [&](int i, int j) {
    if (!near(seg_x[i], seg_x[j]) || !near(seg_y[i], seg_y[j])) return false;
    bool ai = is_arc(i), aj = is_arc(j);
    if (ai != aj) return false;
    if (!ai) return true;
    // The radius tolerance grows with the radius above 1, so 0.5 is allowed at r = 500. The sign
    // takes part, so arcs that turn opposite ways differ.
    return near(arc_cx[i], arc_cx[j]) && near(arc_cy[i], arc_cy[j]) &&
           std::fabs(arc_r[i] - arc_r[j]) <= kTol * std::max(1.f, std::fabs(arc_r[i]));
  };
  const int fa = first_point(a), fb = first_point(b);
  for (int shift = 0; shift < n; ++shift) {
    if (!same(fa, fb + shift)) continue;
    bool all = true;
    // For a = P Q R S and b = R S P Q the shift is 2, and Q is then compared with position (2 + 1)
    // % 4 = 3. A failed run goes on to the next shift, as the start point may occur more than
    // once.
    for (int k = 1; k < n && all; ++k) all = same(fa + k, fb + (shift + k) % n);
    if (all) return true;
  }
  return false;
}

// Keeps the first of equal contours from first onwards and closes the gap in the segment arrays
// and cont_end. Other data kept per contour is not moved, so it has to be filled in afterwards.
void HiddenLineEngine::drop_repeated_contours(int first) {
  for (int b = first + 1; b <= ld_contours; ++b) {
    bool repeated = false;
    for (int a = first; a < b && !repeated; ++a) repeated = same_contour(a, b);
    if (!repeated) continue;
    const int from = cont_end[b - 1] + 1, len = cont_end[b] - cont_end[b - 1];
    for (int i = from; i + len <= ld_points; ++i) {
      seg_x[i] = seg_x[i + len];
      seg_y[i] = seg_y[i + len];
      seg_kind[i] = seg_kind[i + len];
      seg_qkind[i] = seg_qkind[i + len];
      arc_cx[i] = arc_cx[i + len];
      arc_cy[i] = arc_cy[i + len];
      arc_r[i] = arc_r[i + len];
    }
    // Later ends move down with their points: with ends 4, 8, 12 and contour 2 dropped, the new
    // second end is 12 - 4 = 8.
    for (int k = b; k < ld_contours; ++k) cont_end[k] = cont_end[k + 1] - len;
    ld_points -= len;
    --ld_contours;
    // The next contour has moved into place b and must be tested too.
    --b;
  }
}

// Point counts and boxes are compared first, as they rule out most pairs without the cyclic
// comparison, whose cost can grow with the square of the point count.
int HiddenLineEngine::find_twin_(const int& c1, const int& c2, int& twin) const {
  twin = 0;
  const int n = cont_end[c1] - cont_end[c1 - 1];
  if (n < 2 || n != cont_end[c2] - cont_end[c2 - 1]) return 0;
  constexpr float kTol = 1e-3f;
  auto near = [](float a, float b) { return std::fabs(a - b) <= kTol; };
  if (!near(cont_xmin[c1], cont_xmin[c2]) || !near(cont_xmax[c1], cont_xmax[c2]) ||
      !near(cont_ymin[c1], cont_ymin[c2]) || !near(cont_ymax[c1], cont_ymax[c2]))
    return 0;
  if (same_contour(c1, c2)) twin = c2;
  return 0;
}

// The contour with more segments is thinned against the other's widened box before the sweep; on
// equal counts b takes that part. The search stops at the first pair that yields a record,
// whatever its type, so points that collect_intersections_ would skip count here as well.
int HiddenLineEngine::contours_intersect_(const int& a, const int& b, int& found) {
  found = 0;
  int na = cont_end[a] - cont_end[a - 1], nb = cont_end[b] - cont_end[b - 1];
  int outer = na > nb ? a : b, inner = outer == a ? b : a;
  float ib[4] = {cont_xmin[inner], cont_xmax[inner], cont_ymin[inner], cont_ymax[inner]};
  widen(ib, 1.f);
  // The segment boxes of both contours once; pairs by a sweep over them.
  cache_segment_boxes(first_point(outer), last_point(outer));
  // Two calls, because the contours need not be neighbours and the range between them is not
  // needed.
  cache_segment_boxes(first_point(inner), last_point(inner));
  items_a_.clear();
  items_b_.clear();
  for (int i = first_point(outer); i <= last_point(outer); ++i) {
    const float* sb = &seg_box_[std::size_t(i) * 4];
    if (!boxes_meet(sb, ib)) continue;
    BoxItem item{{sb[0], sb[1], sb[2], sb[3]}, i, 0};
    widen(item.box, 1.f);
    items_a_.push_back(item);
  }
  if (items_a_.empty()) return 0;
  for (int j = first_point(inner); j <= last_point(inner); ++j) {
    const float* jb = &seg_box_[std::size_t(j) * 4];
    items_b_.push_back(BoxItem{{jb[0], jb[1], jb[2], jb[3]}, j, 0});
  }
  box_pairs(items_a_, items_b_, pairs_);
  PairRecord rec;
  for (const BoxPair& bp : pairs_) {
    const int i = bp.first, j = bp.second;
    bool swapped;
    pair_points(*this, i, outer, is_arc(i), j, inner, is_arc(j), rec, swapped);
    if (rec.npt > 0) {
      found = 1;
      return 0;
    }
  }
  return 0;
}

}  // namespace corvex_hl
