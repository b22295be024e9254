// The QK checks of narrow points.
#include "qk_check_session.h"

namespace qk_check {

// --- narrow points ----------------------------------------------------------------

struct NarrowList {
  std::vector<int> entries;  // +m: pair (m - 1, m) of equal kinds, -m: of unequal kinds
  int same = 0, different = 0;
};

// Contours as start positions (from 1) and last points.
void contour_bounds(const Run& r, std::vector<int>& first, std::vector<int>& last) {
  first.clear();
  last.clear();
  for (int i = 1; i <= r.n; ++i)
    if (r.k(i) == kStart) first.push_back(i);
  for (std::size_t c = 0; c < first.size(); ++c)
    last.push_back(c + 1 < first.size() ? first[c + 1] - 1 : r.n);
}

void find_narrow_points(const Run& r, const std::vector<int>& first, const std::vector<int>& last,
                        NarrowList& list) {
  list.entries.clear();
  list.same = list.different = 0;
  const float t = r.t2;
  auto near = [&](int a, int b) {
    return std::fabs(r.x(a) - r.x(b)) <= t && std::fabs(r.y(a) - r.y(b)) <= t;
  };
  auto record = [&](int m, int partner) {
    if (r.k(partner) == r.k(m)) {
      list.entries.push_back(m);
      ++list.same;
      return true;
    }
    list.entries.push_back(-m);
    ++list.different;
    return false;
  };
  for (std::size_t c = 0; c < first.size(); ++c) {
    const int f = first[c], l = last[c];
    int count = l - f + 1;
    if (count <= 4) continue;
    bool closing_same = false;
    if (near(l, f + 1)) {
      --count;
      closing_same = record(f + 1, l);
    }
    int j = closing_same ? f + 2 : f + 1;
    while (count > 4 && j + 1 <= l - 1) {
      if (near(j, j + 1)) {
        --count;
        if (record(j + 1, j)) ++j;  // after a pair of equal kinds skip one more point
      }
      ++j;
    }
    if (!closing_same && count > 4 && j <= l - 1 && near(l - 1, l)) record(l, l - 1);
  }
}

int merge_narrow(Run& r, const std::vector<int>& first, const std::vector<int>& last,
                  const NarrowList& list, bool different_check) {
  Tangents t(r.capacity, r.session);
  if (r.n > 1) t.whole(r);
  std::vector<int> contour_of(static_cast<std::size_t>(r.n) + 2, -1);
  for (std::size_t c = 0; c < first.size(); ++c)
    for (int i = first[c]; i <= last[c]; ++i) contour_of[i] = static_cast<int>(c);
  std::vector<char> moved_start(first.size(), 0);
  int merged = 0;
  for (const int e : list.entries) {
    const int m = std::abs(e);
    const int c = contour_of[m];
    if (c < 0) continue;
    const int f = first[c], l = last[c];
    const bool closing = m == f + 1;  // the pair (f, f + 1) is never searched
    const int k = closing ? l : m - 1;
    if (r.k(k) == 0 || r.k(m) == 0) continue;  // already merged away
    const bool unequal = e < 0;
    if (!different_check && unequal && !(r.x(k) == r.x(m) && r.y(k) == r.y(m))) continue;
    const short kk = r.k(k), km = r.k(m);
    if (kk == kCurve && km == kCurve) {
      float jx, jy, r1, c1x, c1y, r2, c2x, c2y;
      int status = 1;
      tangent_pair_intersection_(r.x(k), r.y(k), t.tx[k - 1], t.ty[k - 1], r.x(m), r.y(m),
                                 t.tx[m - 1], t.ty[m - 1], jx, jy, r1, c1x, c1y, r2, c2x, c2y,
                                 status);
      if (status != 0) {
        jx = (r.x(k) + r.x(m)) / 2;
        jy = (r.y(k) + r.y(m)) / 2;
      }
      r.x(k) = jx;
      r.y(k) = jy;
    } else if (!unequal) {
      r.x(k) = (r.x(k) + r.x(m)) / 2;
      r.y(k) = (r.y(k) + r.y(m)) / 2;
      if (kk == kTangent) r.k(k) = kCurve;
    } else {
      if (different_check) {
        if (kk == kCurve || (kk == kTangent && km == kCorner)) {
          r.x(k) = r.x(m);
          r.y(k) = r.y(m);
        }
      } else {
        r.x(k) = (r.x(k) + r.x(m)) / 2;
        r.y(k) = (r.y(k) + r.y(m)) / 2;
      }
      r.k(k) = kCorner;
    }
    // The edit guard rounds the coordinates at the end: the next pass sees them so.
    r.x(k) = round_half_away(r.x(k));
    r.y(k) = round_half_away(r.y(k));
    if (closing) {
      r.x(f) = r.x(k);
      r.y(f) = r.y(k);
    }
    // remove the second point of the pair
    if (m == l) {
      // the point before becomes the closing point; the start point takes its place
      r.x(f) = r.x(m - 1);
      r.y(f) = r.y(m - 1);
      moved_start[c] = 1;
    }
    r.k(m) = 0;
    ++merged;
  }
  if (merged == 0) return 0;
  // The labels move with their points.
  compact_points_with_labels_(r.n, r.kinds, r.xs, r.ys, r.labels);
  r.rebuild();
  if (r.broken) return merged;
  for (std::size_t c = 0; c < moved_start.size(); ++c) {
    if (!moved_start[c]) continue;
    int f, l;
    if (r.contour(static_cast<int>(c) + 1, f, l)) move_start_point_(f, l, r.kinds, r.xs, r.ys);
  }
  r.rebuild();
  return merged;
}

void narrow_points(Run& r, bool different_check) {
  const int marks_before = r.mcount;
  // working storage, every entry set for the pass at hand
  thread_local std::vector<int> first, last;
  thread_local NarrowList list;
  for (int pass = 0; pass < 100 && !r.broken; ++pass) {
    contour_bounds(r, first, last);
    find_narrow_points(r, first, last, list);
    for (const int e : list.entries) {
      const int m = std::abs(e);
      if (e > 0) {
        r.mark_point(m, 10);
        message("narrow point (same label) at dig %d", m);
      } else if (different_check) {
        r.mark_point(m, 10);
        message("narrow point (different label) at dig %d", m);
      }
    }
    if (!r.correct) break;
    if (list.entries.empty()) break;
    // Repeat while a pass merges anything, so that pairs made by a merge are merged
    // too and a second run finds nothing left to do.
    if (merge_narrow(r, first, last, list, different_check) == 0) break;
  }
  r.rebuild();
  if (!r.correct) return;
  const int added = r.mcount - marks_before;
  if (added <= 0) return;
  if (different_check)
    message(added == 1 ? "narrow point (different label) corrected"
                       : "narrow points (different label) corrected");
  else
    message(added == 1 ? "narrow point (same label) corrected" : "narrow points (same label) corrected");
}

void narrow_same(Run& r) { narrow_points(r, false); }
void narrow_different(Run& r) { narrow_points(r, true); }

}  // namespace qk_check
