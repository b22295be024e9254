// Crossing classification of the hidden-line engine: the driver, records sorted along both
// sides, event lists and the merging of overlap chains.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "hidden_line_engine.h"

namespace corvex_hl {

namespace {
// The sign is ignored, so a negated type still ends its event. Types 10 and 15 are the matching
// openings.
inline bool is_closing(int type) { int a = std::abs(type); return a == 11 || a == 16; }
}  // namespace

// The return value is 0 on each path, so callers must read status, which becomes 1 as soon as a
// step fails. The steps depend on each other: sorting gives order, order gives the contour runs
// and pos, merging rewrites types and pos, and the event lists are built from that result.
int HiddenLineEngine::classify_crossings_(int& status) {
  status = 0;
  // Modes outside 0 to 3 are clamped. Mode 0 gives signs -1 and -1, mode 1 gives 1 and -1, mode 2
  // gives -1 and 1, and mode 3 gives 1 and 1.
  int t = std::clamp(hl_mode + 1, 1, 4);
  hl_sign[1] = (t == 2 || t == 4) ? 1 : -1;
  hl_sign[2] = (t == 3 || t == 4) ? 1 : -1;
  // All slots are cleared, not just those in use, because a first index of 0 is how later steps
  // recognise a contour without records or events.
  for (int c = 1; c <= kContCap; ++c) {
    cont_int_first[c] = cont_int_last[c] = cont_state[c] = cont_link[c] = 0;
    cont_ev_first[c] = cont_ev_last[c] = 0;
  }
  // Twins found by the search: both leave the result unless the pair counts once (their
  // senses and the operation's signs multiply to 1); operand 1's contour then stays.
  for (int c1 = 1; c1 <= op_last[1]; ++c1) {
    int c2 = cont_twin[c1];
    if (c2 <= 0) continue;
    // With equal senses, mode 0 gives a product of 1, so c1 becomes -1 and links to c2. Mode 1
    // gives -1, and both stay at -2.
    cont_state[c1] = cont_state[c2] = -2;
    if (cont_sense[c1] * cont_sense[c2] * hl_sign[1] * hl_sign[2] == 1) {
      cont_state[c1] = -1;
      cont_link[c1] = c2;
    }
  }
  res_composed = 0;
  ev_count = 0;
  ev_nested[1] = ev_nested[2] = 0;
  if (int_count > 0) {
    // Room must be secured before sorting, which writes order and the scratch area for all
    // int_count records.
    if (!ensure_int_room(int_count, int_maxgroup)) {
      status = 1;
      return 0;
    }
    for (int s = 1; s <= 2; ++s) {
      sort_side_records_(s);
      int prev = 0;
      // The records of a contour must be adjacent in order for this to work. Contours 1, 1, 1, 3,
      // 3 give contour 1 the run 1 to 3 and contour 3 the run 4 to 5, while contour 2 keeps 0. The
      // last run has no successor to end it, so it is closed after the loop.
      for (int p = 1; p <= int_count; ++p) {
        int c = it[order(p, s)].cont[s];
        if (c != prev) {
          if (prev > 0) cont_int_last[prev] = p - 1;
          cont_int_first[c] = p;
          prev = c;
        }
      }
      if (prev > 0) cont_int_last[prev] = int_count;
      // pos is the way back from a group to its place in order: slot 2 holds the closing record,
      // slot 1 a record of any other type. It must be refilled whenever order changes.
      for (int p = 1; p <= int_count; ++p) {
        int e = order(p, s);
        int k = is_closing(it[e].type[s]) ? 2 : 1;
        pos(it[e].group[s], k, s) = p;
      }
    }
    for (int c = 1; c <= op_last[1]; ++c) {
      if (cont_int_first[c] <= 0) continue;
      int listed[kContCap + 1];
      int nl = 0;
      // Collects each contour of operand 2 that shares records with c once, so that a pair is
      // merged a single time however many events it has.
      for (int p = cont_int_first[c]; p <= cont_int_last[c]; ++p) {
        int d = it[order(p, 1)].cont[2];
        bool seen = false;
        for (int i = 0; i < nl && !seen; ++i) seen = listed[i] == d;
        if (!seen && nl < kContCap) listed[nl++] = d;
      }
      for (int i = 0; i < nl; ++i) {
        int st = 0;
        merge_overlap_chains_(c, listed[i], st);
        if (st != 0) {
          status = 1;
          return 0;
        }
      }
    }
    int st = 0;
    // This has to wait until every pair is merged, since it reads the types, groups and positions
    // that merging rewrites.
    build_event_lists_(st);
    if (st != 0) { status = 1; return 0; }
    mark_event_sides_();
    mark_overlap_sides_(st);
    if (st != 0) { status = 1; return 0; }
    mark_switch_candidates_();
    neutralise_nested_events_();
    order_nested_events_();
    assign_switch_types_();
    trace_result_contours_(st);
    if (st != 0) { status = 1; return 0; }
  }
  // The count starts from the composed contours before whole contours are selected. This part also
  // runs when there are no crossings at all.
  res_count = res_composed;
  int st = 0;
  select_whole_contours_(st);
  if (st != 0) status = 1;
  return 0;
}

// Insertion sort by segment, then by t, that moves whole events: an opening record, its crossing
// records and the closing record are adjacent in the table and are placed together. The table
// itself stays as it is; the sorted indices go to order.
int HiddenLineEngine::sort_side_records_(const int& s) {
  auto less = [&](int a, int b) {
    if (it[a].seg[s] != it[b].seg[s]) return it[a].seg[s] < it[b].seg[s];
    return it[a].t[s] < it[b].t[s];
  };
  auto leq = [&](int a, int b) { return !less(b, a); };
  int* list = scratch_.data();  // current sorted list, 0-based
  // The second half of the scratch area receives the rebuilt list, so the list being read is not
  // overwritten before the copy back.
  int* tmp = scratch_.data() + int_cap_ + 2;
  int n = 0;
  int e = 1;
  while (e <= int_count) {
    // The block runs from a to the next closing record, or to the end of the table. Types 10, 1,
    // 1, 11 at records 1 to 4 give a = 1, b = 4 and crossing records 2 and 3.
    int a = e, b = e;
    while (b < int_count && !is_closing(it[b].type[s])) ++b;
    int m = b - a - 1;
    int cr[2] = {0, 0};
    for (int i = 0; i < m && i < 2; ++i) cr[i] = a + 1 + i;
    if (m == 2 && it[cr[1]].t[s] < it[cr[0]].t[s]) std::swap(cr[0], cr[1]);
    int mm = std::min(m, 2);
    if (n == 0) {
      list[n++] = a;
      for (int i = 0; i < mm; ++i) list[n++] = cr[i];
      list[n++] = b;
    } else {
      // po is the slot after the last record strictly before the opening, so records at an equal
      // position end up behind it.
      int po = 0;
      for (int i = n - 1; i >= 0; --i)
        if (less(list[i], a)) { po = i + 1; break; }
      if (po == n) {
        list[n++] = a;
        for (int i = 0; i < mm; ++i) list[n++] = cr[i];
        list[n++] = b;
      } else {
        // pc is the slot after the last record not beyond the closing, so ties fall inside the new
        // event. With 0.2, 0.5, 0.5, 0.9 on one segment and an event from 0.5 to 0.5, po is 1 and
        // pc is 3, and the new event encloses both old records.
        int pc = po;
        for (int i = po; i < n; ++i)
          if (leq(list[i], b)) pc = i + 1;
        int k = 0;
        for (int i = 0; i < po; ++i) tmp[k++] = list[i];
        tmp[k++] = a;
        int ci = 0;
        for (int i = po; i < pc; ++i) {
          // crossing records go after the filled records whose position is not greater
          while (ci < mm && it[list[i]].t[s] > it[cr[ci]].t[s]) tmp[k++] = cr[ci++];
          tmp[k++] = list[i];
        }
        while (ci < mm) tmp[k++] = cr[ci++];
        tmp[k++] = b;
        for (int i = pc; i < n; ++i) tmp[k++] = list[i];
        n = k;
        std::copy(tmp, tmp + n, list);
      }
    }
    // Records that the table holds beyond two crossing records (not produced by the pair
    // routines) are kept after the event so that the order stays a permutation.
    for (int i = a + 3; i < b; ++i) list[n++] = i;
    e = b + 1;
  }
  // order counts from 1, the work list from 0.
  for (int p = 1; p <= n; ++p) order(p, s) = list[p - 1];
  return 0;
}

// Walks each contour as a ring and counts how many events are open. The walk must begin where none
// is open, otherwise an event lying over the contour's start would show its closing first and
// drive the depth below zero.
int HiddenLineEngine::build_event_lists_(int& status) {
  status = 0;
  for (int s = 1; s <= 2; ++s) {
    // Numbering restarts for each side, so after the loop ev_count holds the count of side 2.
    ev_count = 0;
    ev_nested[s] = 0;
    int c0 = s == 1 ? 1 : op_last[1] + 1, c1 = op_last[s];
    for (int c = c0; c <= c1; ++c) {
      cont_ev_first[c] = cont_ev_last[c] = 0;
      if (cont_int_first[c] <= 0) continue;
      int f = cont_int_first[c], l = cont_int_last[c];
      auto type_at = [&](int p) { return std::abs(it[order(p, s)].type[s]); };
      auto group_at = [&](int p) { return it[order(p, s)].group[s]; };
      // count is the number of events whose closing comes at or before their opening in order,
      // which means they run over the contour's start and are already open at f. Without such
      // events w stays at f - 1 and the walk begins at f.
      int count = 0, w = f - 1;
      for (int p = f; p <= l; ++p) {
        int ty = type_at(p);
        if (ty == 10 || ty == 15) {
          int cp = pos(group_at(p), 2, s);
          if (cp <= p) {
            ++count;
            w = std::max(w, cp);
          }
        }
      }
      if (w >= f) {
        // Starting from the events open at f, this seeks the first closing that brings the depth
        // to zero. For closing g1, opening g2, closing g2, opening g1 at positions 1 to 4, that is
        // position 1, and the walk visits 2, 3, 4, 1.
        int depth = count;
        int found = 0;
        for (int p = f; p <= l; ++p) {
          int ty = type_at(p);
          if (ty == 10 || ty == 15) ++depth;
          else if (ty == 11 || ty == 16) {
            --depth;
            if (depth == 0) { found = p; break; }
          }
        }
        // No position without an open event exists, so the ring cannot be cut and the build fails.
        if (found == 0) { status = 1; return 0; }
        w = found;
      }
      int first_ev = ev_count + 1;
      int depth = 0;
      int span = l - f + 1;
      for (int k = 0; k < span; ++k) {
        int p = w + 1 + k;
        if (p > l) p -= span;
        int ty = type_at(p), g = group_at(p);
        if (ty == 10 || ty == 15) {
          ++depth;
          if (ev_count >= event_cap_) { status = 1; return 0; }
          if (depth == 1) {
            ++ev_count;
            evg(ev_count, s) = g;
            evo(ev_count, s) = 1;
            evc(ev_count, s) = 0;
          } else {
            // A negative group marks an entry that takes part in nesting. If the latest entry is
            // already negative, a further opening inside it is refused with status 1, so nesting
            // goes no deeper than a pair.
            if (ev_count < first_ev || evg(ev_count, s) < 0) { status = 1; return 0; }
            evg(ev_count, s) = -evg(ev_count, s);
            ++ev_count;
            evg(ev_count, s) = -g;
            evo(ev_count, s) = 0;
            evc(ev_count, s) = 0;
            ++ev_nested[s];
          }
        } else if (ty == 11 || ty == 16) {
          --depth;
          if (depth < 0 || ev_count < first_ev) { status = 1; return 0; }
          // The closing may belong to the latest entry or to the one before it. For opening 4,
          // opening 7, closing 7, closing 4 the entries are -4 and -7; closing 4 finds -7 last,
          // steps back one and sets evc to 1 there, because the depth is back at zero.
          int h = std::abs(evg(ev_count, s)) == g ? ev_count : ev_count - 1;
          if (h < first_ev) h = ev_count;
          evc(h, s) = depth == 0 ? 1 : 0;
        }
      }
      if (ev_count >= first_ev) {
        cont_ev_first[c] = first_ev;
        cont_ev_last[c] = ev_count;
      }
    }
  }
  return 0;
}

// Tells whether event B touches or overlaps event A on side s, and which ends become inner when
// they are joined. soi = 1 makes B's opening inner, 0 makes A's; sei = 1 makes B's closing inner,
// 0 makes A's. A at positions 3 to 6 and B at 5 to 8 give soi = 1 and sei = 0, so the union runs
// from 3 to 8.
int HiddenLineEngine::overlap_events_adjacent_(const int& o1, const int& e1, const int& o2,
                                               const int& e2, const int& seg1, const float& t1o,
                                               const float& t1e, const int& snap1o,
                                               const int& snap1e, const int& s,
                                               const int& first, const int& last, int& adjacent,
                                               int& soi, int& sei) {
  adjacent = 0;
  soi = 1;
  sei = 0;
  const IntEntry& bo = it[order(o2, s)];
  const IntEntry& bc = it[order(e2, s)];
  // Neighbouring segments are taken around the ring: on a contour with segments 5 to 8, the one
  // before 5 is 8.
  int prev_seg = seg1 == first ? last : seg1 - 1;
  int next_seg = seg1 == last ? first : seg1 + 1;
  if (o2 < o1) {
    if (e2 >= e1) { adjacent = 1; soi = 0; return 0; }
    if (o1 < e2 && e2 < e1) { adjacent = 1; soi = 0; sei = 1; return 0; }
    // B wholly before A
    if (bc.seg[s] == seg1) {
      // On the same segment a gap of up to 0.1 still counts as touching.
      if (bc.t[s] >= t1o - 0.1f) { adjacent = 1; soi = 0; sei = 1; }
    } else if (bc.seg[s] == prev_seg) {
      // Across a corner no distance is measured; both ends must carry a snapped code instead.
      if (snap1o == 1 && bc.code[s] >= 21) { adjacent = 1; soi = 0; sei = 1; }
    } else if (bc.seg[s] == first && seg1 == last && snap1e == 1 && bo.code[s] >= 10) {
      adjacent = 1;
    }
    return 0;
  }
  if (e2 <= e1) { adjacent = 1; sei = 1; return 0; }
  if (o2 < e1) { adjacent = 1; return 0; }
  if (bo.seg[s] == seg1) {
    if (bo.t[s] <= t1e + 0.1f) adjacent = 1;
  } else if (bo.seg[s] == next_seg) {
    if (snap1e == 1 && bo.code[s] > 10) adjacent = 1;
  } else if (seg1 == first && bo.seg[s] == last && snap1o == 1 && bc.code[s] >= 20) {
    adjacent = 1; soi = 0; sei = 1;
  }
  return 0;
}

// Length along the contour going forward from position a to position b. If b comes earlier on the
// same segment, the path goes all the way round. With 2 left on segment 5, a segment 6 of length 4
// and b at t = 1.5 on segment 7, the result is 7.5.
int HiddenLineEngine::path_length_(const int& a, const int& b, const int& s, float& length) {
  const IntEntry& p = it[order(a, s)];
  const IntEntry& q = it[order(b, s)];
  if (p.seg[s] == q.seg[s] && b >= a) {
    length = std::hypot(q.x[s] - p.x[s], q.y[s] - p.y[s]);
    return 0;
  }
  int c = p.cont[s];
  int seg = p.seg[s];
  int nx = next_point(seg, c);
  float dx = seg_x[nx] - p.x[s], dy = seg_y[nx] - p.y[s], d2 = dx * dx + dy * dy;
  length = d2 <= 1e-6f ? d2 : std::sqrt(d2);
  seg = nx;
  // Bounds the walk to about one lap, so it ends even if the target segment is not met.
  int guard = cont_end[c] - cont_end[c - 1] + 1;
  while (seg != q.seg[s] && guard-- > 0) {
    int n2 = next_point(seg, c);
    float ex = seg_x[n2] - seg_x[seg], ey = seg_y[n2] - seg_y[seg], e2 = ex * ex + ey * ey;
    if (e2 > 1e-6f) length += std::sqrt(e2);
    seg = n2;
  }
  length += q.t[s];
  return 0;
}

// Joins events of one contour pair that touch on both sides into chains, finds the outer opening
// and closing of each chain, and reduces the chain to one event. Records are changed in place;
// inner ends get type 0.
int HiddenLineEngine::merge_overlap_chains_(const int& c1, const int& c2, int& status) {
  status = 0;
  const int kMax = event_cap_;
  // Pair event list (0-based here), in side-1 order, kept in the work area.
  PairEvent* ev = pair_events_.data();
  // One integer buffer is cut into three arrays of kMax and four of kMax by 3, so it must hold 15
  // * kMax values. Column 0 of the latter is unused because sides count from 1.
  int* pe_group = pair_ints_.data();
  int* pe_chain = pe_group + kMax;
  int* pe_cnt = pe_chain + kMax;
  auto pe_io = reinterpret_cast<int(*)[3]>(pe_cnt + kMax);
  auto pe_ic = pe_io + kMax;
  auto pe_tal = pe_ic + kMax;
  auto start_ev = pe_tal + kMax;
  int n = 0;
  bool any_touch = false;
  for (int p = cont_int_first[c1]; p <= cont_int_last[c1]; ++p) {
    int e = order(p, 1);
    int ty = it[e].type[1];
    if (it[e].cont[2] != c2 || (ty != 10 && ty != 15)) continue;
    if (n >= kMax) { status = 1; return 0; }
    pe_group[n] = it[e].group[1];
    if (ty == 15) any_touch = true;
    ++n;
  }
  // Without an opening of type 15 there is nothing to chain, and the records stay untouched.
  if (!any_touch) return 0;
  for (int k = 0; k < n; ++k) {
    pe_chain[k] = -1;
    pe_cnt[k] = 0;
    for (int s = 1; s <= 2; ++s) {
      pe_io[k][s] = pe_ic[k][s] = pe_tal[k][s] = 0;
      int g = pe_group[k];
      PairEvent& v = ev[k];
      v.o[s] = pos(g, 1, s);
      v.c[s] = pos(g, 2, s);
      const IntEntry& ro = it[order(v.o[s], s)];
      const IntEntry& rc = it[order(v.c[s], s)];
      v.seg[s] = rc.seg[s];
      v.to[s] = ro.t[s];
      v.te[s] = rc.t[s];
      v.snapo[s] = ro.code[s] > 10 ? 1 : 0;
      v.snape[s] = rc.code[s] > 20 ? 1 : 0;
    }
  }
  auto relabel = [&](int from, int to) {
    for (int k = 0; k < n; ++k)
      if (pe_chain[k] == from) pe_chain[k] = to;
  };
  // A chain is named by the index of one of its events, and the lower label wins. Joining chains 0
  // and 2 turns each 2 into 0, which keeps the earliest event along side 1 as the label.
  auto join = [&](int A, int B) {
    if (pe_chain[B] < 0) pe_chain[B] = pe_chain[A];
    else if (pe_chain[B] != pe_chain[A]) {
      int lo = std::min(pe_chain[A], pe_chain[B]), hi = std::max(pe_chain[A], pe_chain[B]);
      relabel(hi, lo);
    }
  };
  auto cside = [&](int s) { return s == 1 ? c1 : c2; };
  auto test = [&](int A, int B, int s, int& adj, int& soi, int& sei) {
    int c = cside(s);
    const PairEvent& a = ev[A];
    const PairEvent& b = ev[B];
    overlap_events_adjacent_(a.o[s], a.c[s], b.o[s], b.c[s], a.seg[s], a.to[s], a.te[s],
                             a.snapo[s], a.snape[s], s, first_point(c), last_point(c), adj, soi,
                             sei);
  };
  auto flags = [&](int A, int B, int s, int soi, int sei) {
    if (soi) pe_io[B][s] = 1; else pe_io[A][s] = 1;
    if (sei) pe_ic[B][s] = 1; else pe_ic[A][s] = 1;
  };
  for (int A = 0; A < n; ++A) {
    if (pe_chain[A] < 0) pe_chain[A] = A;
    for (int B = A + 1; B < n; ++B) {
      int adj1, soi1, sei1;
      test(A, B, 1, adj1, soi1, sei1);
      // Events are listed in side 1 order, so the search stops at the first B that does not touch
      // A there or that starts before it.
      if (!adj1 || soi1 == 0) break;
      int adj2, soi2, sei2;
      test(A, B, 2, adj2, soi2, sei2);
      if (adj2) {
        join(A, B);
        flags(A, B, 1, soi1, sei1);
        flags(A, B, 2, soi2, sei2);
      }
    }
    // Chains over the closing point of c1.
    if (ev[A].seg[1] == last_point(c1) && ev[A].snape[1]) {
      // An event ending snapped on the last segment can continue in events that open on the first
      // one. These stand at the front of the list, so the scan stops at the first that does not
      // qualify.
      for (int K = 0; K <= A; ++K) {
        const IntEntry& ko = it[order(ev[K].o[1], 1)];
        if (!(ko.seg[1] == first_point(c1) && ko.code[1] >= 10)) break;
        int adj2, soi2, sei2;
        test(A, K, 2, adj2, soi2, sei2);
        if (!adj2) continue;
        if (pe_chain[K] < 0) pe_chain[K] = pe_chain[A];
        else if (pe_chain[K] != pe_chain[A]) {
          // Which label survives matters: on side 1 the search for starts accepts the label event
          // alone. A chain over the closing point begins near the end of the list, hence A's label
          // is the usual survivor.
          if (pe_chain[K] > K && pe_chain[K] <= pe_chain[A]) relabel(pe_chain[A], pe_chain[K]);
          else relabel(pe_chain[K], pe_chain[A]);
        }
        pe_ic[A][1] = 1;
        pe_io[K][1] = 1;
        flags(A, K, 2, soi2, sei2);
      }
    }
  }
  for (int k = 0; k < n; ++k) ++pe_cnt[pe_chain[k]];
  auto event_of_group = [&](int g) {
    for (int k = 0; k < n; ++k)
      if (pe_group[k] == g) return k;
    return -1;
  };
  // Starts and ends of the chains.
  for (int k = 0; k < n; ++k) start_ev[k][1] = start_ev[k][2] = -1;
  for (int s = 1; s <= 2; ++s) {
    int c = cside(s);
    int cf = cont_int_first[c], cl = cont_int_last[c];
    for (int E = 0; E < n; ++E) {
      int ch = pe_chain[E];
      if (pe_cnt[ch] < 2 || pe_io[E][s] != 0) continue;
      // One start per chain and side is enough; further candidates are turned into inner openings.
      if (start_ev[ch][s] >= 0 || (s == 1 && ch != E)) {
        pe_io[E][s] = 1;
        continue;
      }
      int oe = order(ev[E].o[s], s);
      int segE = it[oe].seg[s];
      float tE = it[oe].t[s];
      bool snapE = ev[E].snapo[s] != 0;
      bool firstseg = segE == first_point(c);
      int verdict = 0;  // 1 confirmed, 2 inner
      bool wrapped = false;
      int q = ev[E].o[s] - 1;
      int guard = 2 * (cl - cf + 2);
      while (verdict == 0 && guard-- > 0) {
        if (q < cf) {
          // Going back past the contour's first record makes sense just once, and just for an
          // opening snapped on the first segment; otherwise nothing earlier can reach it and the
          // start is confirmed.
          if (wrapped || !(snapE && firstseg)) { verdict = 1; break; }
          wrapped = true;
          q = cl;
          continue;
        }
        int R = order(q, s);
        if (R == oe) { verdict = 1; break; }
        const IntEntry& rr = it[R];
        int ty = std::abs(rr.type[s]);
        int kR = event_of_group(rr.group[s]);
        bool same_chain = kR >= 0 && pe_chain[kR] == ch;
        if (!wrapped && rr.seg[s] < segE) {
          if (!snapE) { verdict = 1; break; }
          int prev = segE == first_point(c) ? last_point(c) : segE - 1;
          if (rr.seg[s] != prev) { verdict = 1; break; }
          if (ty == 11 || ty == 16) {
            if (rr.code[s] < 20) { verdict = 1; break; }
            if (same_chain) { verdict = 2; break; }
          }
        } else if (same_chain && (ty == 10 || ty == 15)) {
          // An opening of the same chain lies behind E. If its event closes beyond E's opening, or
          // less than 0.1 before it, E continues that event and is inner.
          int cp = pos(rr.group[s], 2, s);
          float ct = it[order(cp, s)].t[s];
          if (cp > ev[E].o[s] || ct > tE - 0.1f) { verdict = 2; break; }
        }
        --q;
      }
      if (verdict == 2) {
        pe_io[E][s] = 1;
      } else {
        start_ev[ch][s] = E;
        ++pe_tal[ch][s];
      }
    }
    // Ends.
    int span = cl - cf + 1;
    for (int ch = 0; ch < n; ++ch) {
      if (pe_chain[ch] != ch || pe_cnt[ch] < 2) continue;
      int ref = start_ev[ch][s] >= 0 ? ev[start_ev[ch][s]].o[s] : ev[ch].o[s];
      int best = -1, bestd = -1;
      for (int k = 0; k < n; ++k) {
        if (pe_chain[k] != ch || pe_ic[k][s] != 0) continue;
        // Distance forward from the start in ring order; adding span keeps the remainder from
        // being negative. With span 10 and a start at 8, closings at 9 and 2 give 1 and 4, so the
        // one at 2 is the end.
        int d = ((ev[k].c[s] - ref) % span + span) % span;
        if (d > bestd) { bestd = d; best = k; }
      }
      if (best >= 0) {
        for (int k = 0; k < n; ++k)
          if (pe_chain[k] == ch && k != best) pe_ic[k][s] = 1;
        ++pe_tal[ch][s];
      }
    }
  }
  // Consistency and coincident contours.
  for (int ch = 0; ch < n; ++ch) {
    if (pe_chain[ch] != ch || pe_cnt[ch] < 2) continue;
    // Two means that one start and one end were found. Both sides need that for an open chain; if
    // neither side has it, the chain closes on itself and the contours are treated as coincident,
    // like twins.
    if (pe_tal[ch][1] == 2 && pe_tal[ch][2] == 2) continue;
    if (pe_tal[ch][1] > 1 || pe_tal[ch][2] > 1) { status = 1; return 0; }
    for (int k = 0; k < n; ++k) {
      for (int s = 1; s <= 2; ++s) {
        int o = order(ev[k].o[s], s), c = order(ev[k].c[s], s);
        it[o].type[s] = 0;
        it[c].type[s] = 0;
        // Here o is a table index, not a position, so o + 1 is the record stored right after the
        // opening. A crossing record there changes from type 1 to 5.
        if (o + 1 <= int_count && std::abs(it[o + 1].type[s]) == 1) it[o + 1].type[s] = 5;
      }
    }
    cont_state[c1] = cont_state[c2] = -2;
    if (cont_sense[c1] * cont_sense[c2] * hl_sign[1] * hl_sign[2] == 1) {
      cont_state[c1] = -1;
      cont_link[c1] = c2;
    }
    return 0;
  }
  // Cap codes at chain ends.
  for (int k = 0; k < n; ++k) {
    int ch = pe_chain[k];
    if (pe_cnt[ch] < 2) continue;
    for (int s = 1; s <= 2; ++s) {
      int o = 3 - s;
      for (int kind = 1; kind <= 2; ++kind) {
        bool end = kind == 1 ? pe_io[k][s] == 0 : pe_ic[k][s] == 0;
        if (!end) continue;
        int p = kind == 1 ? ev[k].o[s] : ev[k].c[s];
        IntEntry& r = it[order(p, s)];
        if (r.code[s] % 10 >= 3) continue;
        for (int m = 0; m < n; ++m) {
          if (m == k || pe_chain[m] != ch) continue;
          int pm = kind == 1 ? ev[m].o[s] : ev[m].c[s];
          const IntEntry& rm = it[order(pm, s)];
          if (rm.seg[o] == r.seg[o] || rm.code[s] % 10 == r.code[s] % 10) continue;
          float len;
          // The other members lie inside the chain, so the path runs forward from an outer opening
          // but towards an outer closing.
          if (kind == 1) path_length_(p, pm, s, len);
          else path_length_(pm, p, s, len);
          if (!(len < 0.05f)) continue;
          int j = r.seg[o], jn = next_point(j, r.cont[o]);
          float da = (seg_x[j] - r.x[s]) * (seg_x[j] - r.x[s]) + (seg_y[j] - r.y[s]) * (seg_y[j] - r.y[s]);
          float db = (seg_x[jn] - r.x[s]) * (seg_x[jn] - r.x[s]) + (seg_y[jn] - r.y[s]) * (seg_y[jn] - r.y[s]);
          // The last digit of the code names the nearer end of the other side's segment, 3 for its
          // start and 4 for its end, or 0 if both are more than 0.2 away. Squared distances 0.01
          // and 0.5 turn code 11 into 13.
          int d = da < db ? 3 : 4;
          if (std::min(da, db) > 0.04f) d = 0;
          r.code[s] = (r.code[s] / 10) * 10 + d;
          break;
        }
      }
    }
  }
  // Merging into single events.
  for (int k = 0; k < n; ++k) {
    int ch = pe_chain[k];
    if (pe_cnt[ch] < 2) continue;
    // The surviving outer ends may come from different events, so they take the label's group and
    // pos is redirected to them. If the label has group 4 with its opening at 3, and group 7
    // supplies the closing at 8, pos for group 4 becomes 3 and 8.
    int lg = pe_group[ch];
    for (int s = 1; s <= 2; ++s) {
      int po = ev[k].o[s], pc = ev[k].c[s];
      int ro = order(po, s), rc = order(pc, s);
      if (ro + 1 <= int_count && std::abs(it[ro + 1].type[s]) == 1) it[ro + 1].type[s] = 5;
      if (pe_io[k][s]) it[ro].type[s] = 0;
      if (pe_ic[k][s]) it[rc].type[s] = 0;
      if (!pe_io[k][s]) {
        it[ro].type[s] = 15;
        it[ro].group[s] = lg;
        pos(lg, 1, s) = po;
      }
      if (!pe_ic[k][s]) {
        it[rc].type[s] = 16;
        it[rc].group[s] = lg;
        pos(lg, 2, s) = pc;
      }
    }
  }
  return 0;
}

}  // namespace corvex_hl
