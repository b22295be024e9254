// The steps around the BE contouring run: scaling, straight control pairs, start points
// in front of control points, grouping by nesting, anchor marks and the containment
// order of the result.
#include <algorithm>
#include <cmath>
#include <vector>

#include "be_contouring.h"
#include "char_geometry.h"
#include "contouring.h"
#include "outline_toolbox.h"
#include "section_measures.h"

namespace {
// These steps rework a glyph held as parallel arrays of kinds and coordinates, in which 12 starts
// a contour, 14 is a curve or control point and 13 and 15 are anchors; contour ranges and start
// lists count points from 1, the arrays from 0. Before the offset, points are scaled, tidied and
// grouped by nesting. Anchors that must survive the offset travel as the temporary kind 10014, or
// as coordinates in the shared be_anchor_list, which mark_near_listed_points_ turns back into
// marks. Afterwards the result is put in containment order, long curve runs are split and the
// anchor kinds are worked out anew.
bool is_anchor(short k) { return k == 12 || k == 13 || k == 15; }

// Contour ranges (1-based first, last) from the start points of a point list.
std::vector<std::pair<int, int>> contour_ranges(const short* kinds, int n) {
  std::vector<std::pair<int, int>> r;
  for (int i = 1; i <= n; ++i) {
    // Points ahead of the first start point still get a range of their own, so back() below is
    // valid for any input.
    if (kinds[i - 1] == 12 || r.empty()) r.push_back({i, i});
    r.back().second = i;
  }
  return r;
}
}  // namespace

void scale_glyph_points_(const float& factor, const int& n, float* x, float* y,
                         float* header) {
  for (int i = 0; i < n; ++i) {
    x[i] *= factor;
    y[i] *= factor;
  }
  // Entries 8 to 15 are the widths and extents; entry 7 is the point count and must stay unscaled.
  for (int e = 8; e <= 15; ++e) header[e] *= factor;
}

void drop_straight_control_pairs_(int& n, short* kinds, float* x, float* y) {
  bool dropped = false;
  // k counts from 1 and names the first control point of a pair; the section's ends are points k-1
  // and k+2, and both distances are taken from the line through them.
  for (int k = 2; k <= n - 3; ++k) {
    if (kinds[k - 1] != 14 || kinds[k] != 14) continue;
    float d1, d2, ux, uy;
    signed_line_distance_(x[k - 1], y[k - 1], x[k - 2], y[k - 2], x[k + 1], y[k + 1], d1, ux,
                          uy);
    signed_line_distance_(x[k], y[k], x[k - 2], y[k - 2], x[k + 1], y[k + 1], d2, ux, uy);
    if (std::fabs(d1) <= 1.0f && std::fabs(d2) <= 1.0f) {
      // Kind 0 only marks the pair; the arrays keep their indices until compact_points_ runs after
      // the loop.
      kinds[k - 1] = 0;
      kinds[k] = 0;
      dropped = true;
      ++k;
    }
  }
  if (dropped) compact_points_(n, kinds, x, y);
}

// Acts only where the start is followed by a control point and the closing section is straight,
// and makes that straight section the first one. With P1 C2 C3 P4 P5 P1 the result is P5 P1 C2 C3
// P4 P5. The point count and the contour's range stay the same, so area remains usable.
void move_start_off_control_point_(const std::int16_t* area, short* kinds, float* x,
                                   float* y) {
  const int contours = (char_geometry::get_pair(area) - 2) / 6;
  for (int c = 1; c <= contours; ++c) {
    int sense, level, first, last, st;
    qk4poi_(area, c, sense, level, first, last, st);
    if (st != 0 || last - first <= 4) continue;
    if (kinds[first] != 14) continue;
    const short b = kinds[last - 1];
    const short before = kinds[last - 2];
    if ((b != 15 && b != 13) || (before != 15 && before != 13)) continue;
    // The old start becomes an inner point, so it takes over the anchor kind of the closing point,
    // which is about to be overwritten.
    kinds[first - 1] = b;
    const int mid = last - 1;
    // Rotate first .. last-1 right by one: point last-1 comes first.
    std::rotate(kinds + first - 1, kinds + mid - 1, kinds + mid);
    std::rotate(x + first - 1, x + mid - 1, x + mid);
    std::rotate(y + first - 1, y + mid - 1, y + mid);
    kinds[last - 1] = kinds[first - 1];
    x[last - 1] = x[first - 1];
    y[last - 1] = y[first - 1];
    kinds[first - 1] = 12;
  }
}

// Puts the innermost even level first, each even contour followed by the contours one level deeper
// that lie inside it. start_list and levels describe the new order, but area is not rewritten and
// still describes the old one, so the caller must rebuild it. An input without contours returns
// status 0 with contours and the lists untouched.
void group_contours_by_level_(const int& capacity, const int& n, float* x, float* y,
                              short* kinds, const int& scratch_capacity, float* sx, float* sy,
                              short* sk, const int& start_capacity, int& contours,
                              int* start_list, int& largest_level, int* levels,
                              std::int16_t* area, int& status) {
  status = 0;
  largest_level = 0;
  int count = 0, st = 0;
  std::vector<int> starts(std::size_t(std::max(start_capacity, 1)) + 1);
  list_start_points_(kinds, n, start_capacity, count, starts.data(), st);
  if (st == 1) { status = 2; return; }
  if (st == 2 || count <= 0) return;
  if (n > scratch_capacity || n > capacity) { status = 1; return; }
  struct C { int first, last, level; };
  std::vector<C> cs;
  const int area_contours = (char_geometry::get_pair(area) - 2) / 6;
  for (int c = 0; c < count; ++c) {
    const int first = starts[std::size_t(c)];
    const int last = c + 1 < count ? starts[std::size_t(c) + 1] - 1 : n;
    // s2 starts as a failure, so a contour that area does not cover counts as level 0.
    int sense = 0, level = 0, f, l, s2 = 1;
    if (c + 1 <= area_contours) qk4poi_(area, c + 1, sense, level, f, l, s2);
    cs.push_back({first, last, s2 == 0 ? level : 0});
  }
  int L = 0;
  for (const C& c : cs) L = std::max(L, c.level);
  // Rounded down to an even level, since odd ones are placed with their container: levels 0 to 3
  // give 2, then 0.
  if (L % 2 != 0) --L;
  largest_level = L;
  std::vector<char> placed(cs.size(), 0);
  std::vector<int> order;
  for (int lv = L; lv >= 0; lv -= 2) {
    for (std::size_t i = 0; i < cs.size(); ++i) {
      if (placed[i] || cs[i].level != lv) continue;
      placed[i] = 1;
      order.push_back(int(i));
      for (std::size_t j = 0; j < cs.size(); ++j) {
        if (placed[j] || cs[j].level != lv + 1) continue;
        const int probe = std::min(cs[j].first + 2, cs[j].last);
        int r = 1;
        point_in_contour_(x, y, cs[i].first, cs[i].last, x[probe - 1], y[probe - 1], r);
        // One probe point decides; a contour that fails here stays open for a later container of
        // the same level or for the loop at the end.
        if (r == -1) {
          placed[j] = 1;
          order.push_back(int(j));
        }
      }
    }
  }
  // Contours of other levels (odd ones outside every contour of the level below) keep
  // their relative order behind the grouped ones.
  for (std::size_t i = 0; i < cs.size(); ++i)
    if (!placed[i]) order.push_back(int(i));
  int m = 0;
  for (std::size_t o = 0; o < order.size(); ++o) {
    const C& c = cs[std::size_t(order[o])];
    start_list[o] = m + 1;
    levels[o] = c.level;
    for (int i = c.first; i <= c.last; ++i, ++m) {
      sk[m] = kinds[i - 1];
      sx[m] = x[i - 1];
      sy[m] = y[i - 1];
    }
  }
  std::copy(sk, sk + m, kinds);
  std::copy(sx, sx + m, x);
  std::copy(sy, sy + m, y);
  contours = count;
}

// Coordinates are compared exactly, so only curve points lying on the very position of a BE anchor
// are marked.
void mark_anchor_curve_points_(const int& qn, short* qkinds, const float* qx, const float* qy,
                               const int& bn, const short* bkinds, const float* bx,
                               const float* by) {
  for (int b = 0; b < bn; ++b) {
    if (bkinds[b] == 14) continue;
    for (int q = 0; q < qn; ++q)
      if (qkinds[q] == 14 && qx[q] == bx[b] && qy[q] == by[b]) qkinds[q] = 10014;
  }
}

void mark_near_listed_points_(const int& n, short* kinds, const float* x, const float* y) {
  // The count is clamped to the 10000 entries that record_anchor_marks_ fills at most.
  const int m = std::min(be_anchor_list.count, 10000);
  for (int i = 0; i < n; ++i) {
    if (kinds[i] != 14) continue;
    for (int a = 0; a < m; ++a) {
      const float dx = x[i] - be_anchor_list.x[a], dy = y[i] - be_anchor_list.y[a];
      if (dx * dx + dy * dy < 1.0f) {
        kinds[i] = 10014;
        break;
      }
    }
  }
}

// Kinds other than 14 end a run, 10014 included, so marks set earlier already divide it. With
// max_sections 100, a run of 250 sections needs 3 parts and is marked at 83 and 166 from its
// beginning.
void break_long_curve_runs_(const int& n, short* kinds, const int& max_sections) {
  if (max_sections < 1) return;
  int from = -1;  // the last point that ends a piece
  for (int i = 0; i <= n; ++i) {
    if (i < n && kinds[i] == 14) continue;
    // Sections from..i (a run to the end of the points counts to the last one).
    const int to = i < n ? i : n - 1;
    if (from >= 0 && to - from > max_sections) {
      const int sections = to - from;
      const int parts = (sections + max_sections - 1) / max_sections;
      for (int p = 1; p < parts; ++p) {
        const int at = from + int((long long)(sections) * p / parts);
        if (at > from && at < to && kinds[at] == 14) kinds[at] = 10014;
      }
    }
    from = to;
  }
}

// Nothing is lost by this, because the marking routines here put 10014 only on points that were
// 14.
void clear_anchor_marks_(const int& n, short* kinds) {
  for (int i = 0; i < n; ++i)
    if (kinds[i] == 10014) kinds[i] = 14;
}

void record_anchor_marks_(const int& first, const int& last, short* kinds, const float* x,
                          const float* y) {
  for (int i = first; i <= last; ++i) {
    if (kinds[i - 1] != 10014) continue;
    kinds[i - 1] = 14;
    if (be_anchor_list.count < 0) be_anchor_list.count = 0;
    // With the list full the mark is still cleared, but the position is not kept.
    if (be_anchor_list.count < 10000) {
      be_anchor_list.x[be_anchor_list.count] = x[i - 1];
      be_anchor_list.y[be_anchor_list.count] = y[i - 1];
      ++be_anchor_list.count;
    }
  }
}

// Status 0 means the contours already stand in the right order, 4 that order differs from it, 1
// that there are too many, 2 that some had no outermost container. be_core reorders only on 4. On
// 1 the order is the identity and matrix and depth are not written.
void contour_nesting_order_(const float* x, const float* y, const int* start_list,
                            const int& contours, const int& n, const int& matrix_capacity,
                            std::int16_t* matrix, int* depth, int* order, int& status) {
  status = 0;
  const int m = contours;
  if (m <= 0) return;
  if (m > 300 || m * m > matrix_capacity) {
    status = 1;
    for (int k = 0; k < m; ++k) order[k] = k + 1;
    return;
  }
  auto first_of = [&](int c) { return start_list[c]; };
  auto last_of = [&](int c) { return c + 1 < m ? start_list[c + 1] - 1 : n; };
  std::fill(matrix, matrix + m * m, std::int16_t(0));
  std::fill(depth, depth + m, 0);
  for (int i = 0; i < m; ++i) {
    const int f = first_of(i), len = last_of(i) - f;  // closing point left out
    const int samples = std::min(len, 5);
    if (samples <= 0) continue;
    for (int j = 0; j < m; ++j) {
      if (i == j) continue;
      int inside = 0;
      for (int s = 1; s <= samples; ++s) {
        // Spreads the samples evenly: a len of 12 with 5 samples gives the offsets 0, 2, 5, 7 and
        // 10.
        const int p = f + int(std::lround(double(s - 1) * len / samples));
        int r = 1;
        point_in_contour_(x, y, first_of(j), last_of(j), x[p - 1], y[p - 1], r);
        if (r != 1) ++inside;
      }
      // A majority is needed, 3 of 5, so a single stray sample does not decide. Row i, column j
      // then says that i lies inside j, and depth[i] counts the containers of i.
      if (inside > samples / 2) {
        matrix[i * m + j] = 1;
        ++depth[i];
      }
    }
  }
  std::vector<char> placed(std::size_t(m), 0);
  int count = 0;
  auto place = [&](int c) {
    placed[std::size_t(c)] = 1;
    order[count++] = c + 1;
  };
  // Places c and then everything inside it, the deepest even containers first.
  auto place_with_contents = [&](int c) {
    place(c);
    for (int j = 0; j < m; ++j)
      if (!placed[std::size_t(j)] && matrix[j * m + c]) place(j);
  };
  for (int k = 0; k < m; ++k) {
    if (placed[std::size_t(k)] || depth[k] != 0) continue;
    // Empties k from the inside out before k itself is placed. If contour 1 holds 2 and 2 holds 3,
    // then 3 goes first, then 1 with 2 behind it: order 3, 1, 2.
    for (;;) {
      int best = -1;
      for (int j = 0; j < m; ++j) {
        if (placed[std::size_t(j)] || j == k || depth[j] % 2 != 0 || !matrix[j * m + k])
          continue;
        if (best < 0 || depth[j] > depth[best]) best = j;
      }
      if (best < 0) break;
      place_with_contents(best);
    }
    place_with_contents(k);
  }
  // Reached by contours that no outermost contour holds, such as two that were each found inside
  // the other.
  for (int j = 0; j < m; ++j)
    if (!placed[std::size_t(j)]) {
      place(j);
      status = 2;
    }
  if (count != m) { status = 3; return; }
  if (status == 0)
    for (int k = 0; k < m; ++k)
      if (order[k] != k + 1) { status = 4; break; }
}

// Works through the scratch arrays, which need room for all n points. start_list is not updated
// and no longer fits once the points have moved.
void reorder_contour_points_(short* kinds, float* x, float* y, const int* start_list,
                             const int& contours, const int& n, const int* order, float* sx,
                             float* sy, short* sk) {
  int m = 0;
  for (int k = 0; k < contours; ++k) {
    const int c = order[k] - 1;
    if (c < 0 || c >= contours) continue;
    const int f = start_list[c], l = c + 1 < contours ? start_list[c + 1] - 1 : n;
    for (int i = f; i <= l; ++i, ++m) {
      sk[m] = kinds[i - 1];
      sx[m] = x[i - 1];
      sy[m] = y[i - 1];
    }
  }
  if (m != n) return;  // an order that does not cover every point changes nothing
  std::copy(sk, sk + m, kinds);
  std::copy(sx, sx + m, x);
  std::copy(sy, sy + m, y);
}

void derive_anchor_kinds_(const int& n, short* kinds, const float* x, const float* y,
                          const float& max_turn) {
  for (const auto& range : contour_ranges(kinds, n)) {
    const int first = range.first, last = range.second;
    if (last - first < 2) continue;
    const bool closed = x[first - 1] == x[last - 1] && y[first - 1] == y[last - 1];
    // Direction from point a to the nearest point at another position, walking by step.
    auto direction = [&](int a, int step, float& ux, float& uy) {
      int b = a;
      for (int guard = 0; guard < last - first + 1; ++guard) {
        b += step;
        // The last point repeats the first in a closed contour, so the walk steps over the
        // duplicate at either end.
        if (b > last) { if (!closed) return false; b = first + 1; }
        if (b < first) { if (!closed) return false; b = last - 1; }
        if (x[b - 1] != x[a - 1] || y[b - 1] != y[a - 1]) break;
      }
      const float dx = x[b - 1] - x[a - 1], dy = y[b - 1] - y[a - 1];
      const float len = std::sqrt(dx * dx + dy * dy);
      if (len <= 0) return false;
      ux = dx / len;
      uy = dy / len;
      return true;
    };
    for (int i = first; i < last; ++i) {
      const bool start = i == first;
      // The start must keep kind 12, so its corner or smooth kind is read from and written to the
      // closing point.
      const short k = start ? kinds[last - 1] : kinds[i - 1];
      if (!is_anchor(k) || k == 12) continue;
      float ix, iy, ox, oy;
      if (!direction(i, -1, ix, iy) || !direction(i, 1, ox, oy)) continue;
      // ix, iy points backwards: the turn is between -in and out.
      const float cr = -ix * oy + iy * ox, dot = -ix * ox - iy * oy;
      // The turn is in radians, without its sign. Arriving along +x and leaving along +y gives cr
      // 1 and dot 0, about 1.57, a corner (13); going straight on gives 0, a smooth anchor (15).
      const float turn = std::fabs(std::atan2(cr, dot));
      const short want = turn > max_turn ? short(13) : short(15);
      if (start) kinds[last - 1] = want;
      else kinds[i - 1] = want;
    }
  }
}
