// BE checks of whole contours: single start points, open and identical contours, the
// sequence of contours, the sense of rotation and crossing outlines.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>
#include <vector>

#include "be_checks_run.h"
#include "be_to_qk.h"
#include "char_geometry.h"
#include "exact_contours.h"
#include "glyph_header.h"
#include "mirvale_headers.h"
#include "offset_settings.h"
#include "outline_toolbox.h"
#include "section_geometry.h"

namespace mirvale::checks {

// A contour whose first and last point coincide by number has just one point. Code 12 records a
// deleted one, 13 one that was only reported.
void single_start_points(Run& r) {
  bool deleted = false;
  const int m = r.contours();
  for (int j = 1; j <= m; ++j) {
    int f, l;
    if (!r.contour(j, f, l) || f != l) continue;
    message("single startpoint at dig %d", r.label(f));
    if (r.correct) {
      r.problem_at(f, 12);
      // Only marked here: the point numbers must stay put while the loop still reads ranges from
      // the contour area.
      r.k(f) = kRemoved;
      deleted = true;
      message("corrected by deleting single start point");
    } else {
      r.problem_at(f, 13);
    }
  }
  if (deleted) r.compact();
}

// Contours are found by scanning the point kinds, not through the contour area, because each
// insertion shifts the later points and the area stays out of date until the rebuild at the end.
void open_contours(Run& r) {
  // Closing is judged on whole units (half away from zero). A correcting run stores the
  // rounded coordinates; a report run only looks at them.
  if (r.correct)
    for (int i = 1; i <= r.n; ++i) {
      // Applies to every point, also those of contours that are already closed.
      r.x(i) = round_half_away(r.x(i));
      r.y(i) = round_half_away(r.y(i));
    }
  bool inserted = false;
  int s = 1;
  float sx = 0, sy = 0;
  for (int p = 1; p <= r.n; ++p) {
    // Point 1 opens a contour whatever its kind, so s and the rounded start are set before they
    // are used.
    if (r.k(p) == kStart || p == 1) {
      s = p;
      sx = round_half_away(r.x(p));
      sy = round_half_away(r.y(p));
    }
    if (p < r.n && r.k(p + 1) != kStart) continue;
    // p is the last point of the contour that begins at s.
    float length, ux, uy;
    vekto_(round_half_away(r.x(p)), round_half_away(r.y(p)), sx, sy, length, ux, uy);
    // Closed means that both ends round to the same unit: a start at x 10.4 and an end at x 9.6
    // both become 10, so with equal y the length is 0.
    if (p != s && length == 0) continue;
    // A lone point also has length 0 but is no closed outline. It gets a message and no problem
    // entry, and its removal is left to single_start_points.
    if (p == s) {
      message("open single start point contour found at dig %d", r.label(s));
      if (r.correct) message("correction possible by single start point option");
      continue;
    }
    message("open contour found at dig %d", r.label(s));
    if (!r.correct) {
      r.problem(sx, sy, 15);
      continue;
    }
    const short kind = kCorner;
    // The closing point is a corner at the rounded start, placed right behind p. When the arrays
    // are full the contour stays open and is recorded with 15, as in a report run.
    if (!r.insert(p, 1, &kind, &sx, &sy)) {
      message("correction not possible because of array overflow");
      r.problem(sx, sy, 15);
      continue;
    }
    inserted = true;
    message("corrected by adding another point");
    r.problem(sx, sy, 14);
    // For a contour of points 1 to 4 the new point is 5; p becomes 5 here and the loop goes on at
    // 6, the next start. Without this step the closing point would be looked at again as a contour
    // end.
    ++p;  // past the new closing point
  }
  if (inserted) r.rebuild();
}

// Compares every pair of contours point by point from their starts, so the same outline with
// another start point or direction does not match. The earliest of several equal contours is the
// one that stays.
void identical_contours(Run& r) {
  const int m = r.contours();
  // Squared once so that the comparison needs no root. The limit is inclusive, so a tolerance of 0
  // still matches exact copies.
  const float tol2 = r.double_tol * r.double_tol;
  std::vector<char> matched(static_cast<std::size_t>(m) + 1, 0);
  bool marked = false;
  for (int c1 = 1; c1 <= m - 1; ++c1) {
    int f1, l1;
    // A contour already matched is not used as a pattern again: if 1, 2 and 3 are equal, 2 and 3
    // are both matched to 1 and the pair 2 and 3 is not reported a second time.
    if (matched[c1] || !r.contour(c1, f1, l1) || r.k(f1) == kRemoved) continue;
    for (int c2 = c1 + 1; c2 <= m; ++c2) {
      int f2, l2;
      if (matched[c2] || !r.contour(c2, f2, l2) || l2 - f2 != l1 - f1) continue;
      bool same = true;
      for (int o = 0; o <= l1 - f1 && same; ++o) {
        const int a = f1 + o, b = f2 + o;
        const float dx = r.x(a) - r.x(b), dy = r.y(a) - r.y(b);
        same = r.k(a) == r.k(b) && dx * dx + dy * dy <= tol2;
      }
      if (!same) continue;
      matched[c2] = 1;
      message("identical contours  dig %d thru %d and dig %d thru %d", r.label(f1), r.label(l1),
              r.label(f2), r.label(l2));
      // Every point of the duplicate gets its own entry, so one long contour can use up much of
      // the problem list.
      for (int p = f2; p <= l2; ++p) r.problem_at(p, r.correct ? 16 : 17);
      if (r.correct) {
        for (int p = f2; p <= l2; ++p) r.k(p) = kRemoved;
        marked = true;
        message("double contours corrected by deleting one contour");
      }
    }
  }
  // One compaction after both loops, since f1, l1 and the ranges still to be read refer to the old
  // numbering.
  if (marked) r.compact();
}

namespace {

// The glyph as QK points (betoqk_), with QK contour headers.
struct QKCopy {
  std::vector<short> k;
  std::vector<float> x, y;
  std::vector<std::int16_t> area;
  int n = 0;
  bool ok = false;
  // ok stays false on every early return, and area may then be empty, so callers must test ok
  // before they call contours(). A failed allocation leaves as bad_alloc for the caller to catch.
  QKCopy(const Run& r, int contours) {
    // Ten QK points are allowed for each BE point. The product is formed in long long so that it
    // can be compared with the int limit: 300 million points would give 3,000,000,000 and are
    // refused.
    const long long capacity = 10LL * r.n;
    if (capacity <= 0 || capacity > 0x7fffffff) return;
    k.resize(static_cast<std::size_t>(capacity));
    x.resize(static_cast<std::size_t>(capacity));
    y.resize(static_cast<std::size_t>(capacity));
    area.assign(static_cast<std::size_t>(6 * contours + 12), 0);
    const float scale = 1.0f;
    const int cap = static_cast<int>(capacity);
    int status = 0;
    betoqk_(r.area, scale, r.kinds, r.xs, r.ys, k.data(), x.data(), y.data(), cap, n, status);
    if (status != 0 || n <= 0) return;
    fkhqk_exact_(k.data(), x.data(), y.data(), n, area.data(), static_cast<int>(area.size()),
                 status);
    ok = status == 0;
  }
  int contours() const { return (char_geometry::get_pair(area.data()) - 2) / 6; }
  bool contour(int j, int& f, int& l, int& level) const {
    int sense, status;
    qk4poi_(area.data(), j, sense, level, f, l, status);
    return status == 0 && f >= 1 && l >= f && l <= n;
  }
};

// The order in which every outer contour is followed by the contours it holds (each
// contour followed by those directly inside it, depth first). Status 0: the stored order,
// 4: another order, 3: a contour could not be read.
int sort_contours_by_nesting(const QKCopy& q, std::vector<int>& order) {
  const int m = q.contours();
  // Index 0 is unused because contours count from 1, which leaves parent 0 free to mean that no
  // contour holds this one.
  std::vector<int> f(m + 1), l(m + 1), level(m + 1), parent(m + 1, 0);
  for (int j = 1; j <= m; ++j)
    if (!q.contour(j, f[j], l[j], level[j])) return 3;
  for (int a = 1; a <= m; ++a) {
    if (level[a] <= 0) continue;
    const int span = l[a] - f[a];
    // Up to five points are tried, spread over the contour: a span of 20 gives offsets 0, 4, 8, 12
    // and 16. A single point has span 0, gets no samples and stays a root.
    const int samples = std::min(span, 5);
    int best = 0;
    for (int b = 1; b <= m && samples > 0; ++b) {
      // Only contours exactly one level further out can be the direct parent. Levels therefore
      // fall along each parent chain, which rules out cycles.
      if (b == a || level[b] != level[a] - 1) continue;
      int hits = 0;
      for (int s = 0; s < samples; ++s) {
        const int p = f[a] + s * span / samples;
        int result = 1;
        point_in_contour_(q.x.data(), q.y.data(), f[b], l[b], q.x[p - 1], q.y[p - 1], result);
        if (result == -1) ++hits;
      }
      // A strict majority is asked for, 3 of 5 or 3 of 4, so a single sample that gives another
      // answer does not decide the parent. The first contour that qualifies is taken.
      if (2 * hits > samples) {
        best = b;
        break;
      }
    }
    parent[a] = best;
  }
  order.clear();
  std::vector<char> placed(m + 1, 0);
  std::vector<int> stack;
  for (int root = 1; root <= m; ++root) {
    if (parent[root] != 0 || placed[root]) continue;
    stack.push_back(root);
    while (!stack.empty()) {
      const int c = stack.back();
      stack.pop_back();
      if (placed[c]) continue;
      placed[c] = 1;
      order.push_back(c);
      // Pushed from the highest number down, so that the lowest comes off the stack first and
      // contours with the same parent keep their stored order.
      for (int d = m; d >= 1; --d)
        if (parent[d] == c && !placed[d]) stack.push_back(d);
    }
  }
  for (int c = 1; c <= m; ++c)
    if (!placed[c]) order.push_back(c);
  // With contours 1 and 2 outside and 3 inside 1, the order becomes 1, 3, 2. Position 2 holds 3,
  // so the result is 4.
  for (int i = 0; i < m; ++i)
    if (order[i] != i + 1) return 4;
  return 0;
}

}  // namespace

void sequence_of_contours(Run& r) {
  const int m = r.contours();
  if (m <= 0) return;
  try {
    QKCopy q(r, m);
    // The order is worked out on the QK copy but applied to the BE contours by number, so both
    // must have the same number of contours.
    if (!q.ok || q.contours() != m) {
      message("unable to check sequence of contour (empty contours?)");
      return;
    }
    std::vector<int> order;
    const int status = sort_contours_by_nesting(q, order);
    if (status == 0) return;
    if (status != 4) {
      message("error during sort contours");
      return;
    }
    message("improper sequence of contours !");
    for (int i = 0; i < m; ++i)
      message("new contour # %d should be old contour # %d", i + 1, order[i]);
    if (!r.correct) return;
    // The new sequence is gathered in separate vectors and written back only when every contour
    // has been read, so a contour that cannot be read leaves the glyph as it was.
    std::vector<short> k, labels;
    std::vector<float> x, y;
    std::vector<std::int16_t> colours;
    for (const int c : order) {
      int f, l;
      if (!r.contour(c, f, l)) return;
      // The fifth short of each entry is saved in the new order, because rebuild makes the area
      // anew from the points and these values have to be put back afterwards.
      colours.push_back(r.area[2 + 6 * (c - 1) + 4]);
      for (int i = f; i <= l; ++i) {
        k.push_back(r.k(i));
        x.push_back(r.x(i));
        y.push_back(r.y(i));
        labels.push_back(r.labels[i - 1]);
      }
    }
    int f1, l1;
    if (!r.contour(1, f1, l1)) return;
    // Points in front of the first contour keep their place; the sorted contours are written right
    // behind them.
    const int before = f1 - 1;  // points ahead of the first contour
    const int total = static_cast<int>(k.size());
    // Keeps the write inside the current points. Sorting only moves points, so n stays the same.
    if (before + total > r.n) return;
    std::copy(k.begin(), k.end(), r.kinds + before);
    std::copy(x.begin(), x.end(), r.xs + before);
    std::copy(y.begin(), y.end(), r.ys + before);
    std::copy(labels.begin(), labels.end(), r.labels + before);
    r.rebuild();
    if (r.broken) return;
    // Runs after the rebuild, as values written before it would not be sure to last. Both counts
    // limit the loop in case the new area has fewer contours than were saved.
    for (int c = 0; c < m && c < r.contours(); ++c) r.area[2 + 6 * c + 4] = colours[c];
    message("sequence of contours corrected");
  } catch (const std::bad_alloc&) {
    message("not enough memory to sort contours !");
  }
}

void sense_of_rotation(Run& r) {
  int n = r.n, capacity = r.area_capacity, status = 0;
  // Fresh headers are made first, because the sense and level read below come from the area and
  // must fit the present points.
  fkhbegenau_(r.kinds, r.xs, r.ys, &n, r.area, &capacity, &status);
  if (status != 0) {
    r.broken = true;
    return;
  }
  bool reversed = false;
  const int m = r.contours();
  for (int j = 1; j <= m; ++j) {
    int f, l, sense, level;
    if (!r.contour(j, f, l, sense, level)) continue;
    // One or two points enclose no area, so whatever sense the header gives is replaced by 0 and
    // the contour goes to the undefined branch.
    if (l - f + 1 < 3) sense = 0;
    // Nesting alternates the direction: levels 0 and 2 expect 1, level 1 expects -1. The product
    // with the actual sense is 1 for a match, -1 for the wrong way round and 0 for undefined.
    const int expected = level % 2 == 0 ? 1 : -1;
    if (sense * expected == 1) continue;
    if (sense * expected == -1) {
      message("improper sense of rotation, contour # %d", j);
      if (r.correct) {
        // The range keeps its length and place, so the ranges of later contours stay valid and one
        // rebuild after the loop is enough. For f = 1 and l = 5 only the labels of points 2 to 4
        // change places.
        reverse_point_range_(f, l, r.kinds, r.xs, r.ys);
        // The labels follow their points; the first and last stay where they were.
        std::reverse(r.labels + f, r.labels + l - 1);
        reversed = true;
        message("corrected sense of rotation, contour # %d", j);
        r.problem_at(f, 20);
      } else {
        r.problem_at(f, 21);
      }
      continue;
    }
    if (f == l)
      message("undefined sense of rotation for single start point contour # %d", j);
    else
      message("undefined sense of rotation for possibly open contour # %d", j);
    // Recorded with 21 in a correcting run too, since nothing is changed for such a contour.
    r.problem_at(f, 21);
    if (r.correct) message("undefined sense of rotation could NOT be corrected automatically");
  }
  if (reversed) r.rebuild();
}

namespace {

// Upper limit on the crossings gathered in one run for the whole glyph. The search loops stop once
// it is reached, which also bounds the memory used for the results.
constexpr int kCrossingCapacity = 1000;

// The QK copy with the tangent data of its curve runs and a box for every section. A
// section meets many others, so its biarc and the box of every crossing it can have
// (section_crossing_box_of_arc_) are made once, when a pair first needs them: the crossing
// of a pair is section_crossing_'s, and a pair whose crossing boxes lie apart has none.
struct CrossingCopy {
  std::vector<short> k;
  std::vector<float> x, y, tx, ty, g, cx, cy, cl, box;
  std::vector<std::int16_t> area;
  // Filled on demand by the const method section(), hence mutable. Two threads must not call
  // cross() on the same copy.
  mutable std::vector<SectionArc> arcs;
  mutable std::vector<double> reach;
  mutable std::vector<char> made;
  int n = 0;
  bool ok = false;
  // As in QKCopy, ok becomes true only at the very end and callers must test it first. The copy is
  // private to the check, so dropping collinear points here does not touch the glyph.
  CrossingCopy(const Run& r, bool without_collinear) {
    const int m = r.contours();
    const long long capacity = 10LL * r.n;
    if (m <= 0 || capacity <= 0 || capacity > 0x7fffffff) return;
    const std::size_t cap = static_cast<std::size_t>(capacity) + 2;
    k.resize(cap);
    x.resize(cap);
    y.resize(cap);
    area.assign(static_cast<std::size_t>(6 * m + 12), 0);
    const float scale = 1.0f;
    const int c = static_cast<int>(capacity);
    int status = 0;
    betoqk_(r.area, scale, r.kinds, r.xs, r.ys, k.data(), x.data(), y.data(), c, n, status);
    if (status != 0 || n <= 0) return;
    const int words = static_cast<int>(area.size());
    if (without_collinear) {
      for (int i = 1; i <= n; ++i) {
        // Each stretch from one 12 up to the point before the next is treated as one contour. This
        // has to be done before the headers and tangent data are made, as those depend on the
        // final point numbers.
        if (k[i - 1] != 12) continue;
        int last = i;
        while (last < n && k[last] != 12) ++last;
        remove_collinear_in_contour_(n, i, last, k.data(), x.data(), y.data());
      }
    }
    fkhqk_exact_(k.data(), x.data(), y.data(), n, area.data(), words, status);
    if (status != 0) return;
    tx.assign(cap, 0);
    ty.assign(cap, 0);
    g.assign(cap, 0);
    cx.assign(cap, 0);
    cy.assign(cap, 0);
    cl.assign(cap, 0);
    process_curve_runs_(n, k.data(), x.data(), y.data(), tx.data(), ty.data(), g.data(),
                        cx.data(), cy.data(), cl.data());
    // Section i -> i + 1 stays within its end points' box widened by its chord.
    box.resize(4 * cap);
    for (int i = 1; i < n; ++i) {
      float* b = &box[4 * (i - 1)];
      // For a section from (0,0) to (30,40) the chord is 50 + 1 = 51, so its box runs from -51 to
      // 81 in x and from -51 to 91 in y.
      const float chord = std::hypot(x[i] - x[i - 1], y[i] - y[i - 1]) + 1.0f;
      b[0] = std::min(x[i - 1], x[i]) - chord;
      b[1] = std::max(x[i - 1], x[i]) + chord;
      b[2] = std::min(y[i - 1], y[i]) - chord;
      b[3] = std::max(y[i - 1], y[i]) + chord;
    }
    arcs.resize(cap);
    reach.resize(4 * cap);
    made.assign(cap, 0);
    ok = true;
  }
  int contours() const { return (char_geometry::get_pair(area.data()) - 2) / 6; }
  bool contour(int j, int& f, int& l) const {
    int sense, level, status;
    qk4poi_(area.data(), j, sense, level, f, l, status);
    return status == 0 && f >= 1 && l >= f && l <= n;
  }
  // Boxes that merely touch count as overlapping. The negated form also lets a box with NaN
  // through, so that a doubtful pair is examined further instead of being skipped.
  bool overlap(const float* a, const float* b) const {
    return !(a[1] < b[0] || b[1] < a[0] || a[3] < b[2] || b[3] < a[2]);
  }
  // The biarc and crossing box (x0, x1, y0, y1) of section i -> i + 1.
  const double* section(int i) const {
    double* r = &reach[4 * static_cast<std::size_t>(i - 1)];
    // made and arcs are indexed by the section number itself, reach by i - 1 in groups of four.
    if (!made[i]) {
      const int i2 = i + 1;
      section_arc_(k.data(), x.data(), y.data(), tx.data(), ty.data(), g.data(), i, i2, arcs[i]);
      // The call delivers x0, y0, x1, y1 while the box is stored as x0, x1, y0, y1, which is why
      // the slots are passed in the order 0, 2, 1, 3.
      section_crossing_box_of_arc_(x.data(), y.data(), i, i2, arcs[i], r[0], r[2], r[1], r[3]);
      made[i] = 1;
    }
    return r;
  }
  // Goes from cheap to costly: the widened boxes, then the crossing boxes, then the crossing
  // itself. px and py are meaningful only when the result is true.
  bool cross(int a, int b, float& px, float& py) const {
    if (!overlap(&box[4 * (a - 1)], &box[4 * (b - 1)])) return false;
    const double* ra = section(a);
    const double* rb = section(b);
    // apart tested with < only: a box that is not finite is never apart
    if (ra[1] < rb[0] || rb[1] < ra[0] || ra[3] < rb[2] || rb[3] < ra[2]) return false;
    int status = 1;
    const int a2 = a + 1, b2 = b + 1;
    section_crossing_of_arcs_(k.data(), x.data(), y.data(), a, a2, b, b2, arcs[a], arcs[b], px,
                              py, status);
    return status == 0;
  }
  void contour_box(int f, int l, float b[4]) const {
    // Starts inverted, so a contour of a single point, which has no section, keeps a box that
    // overlaps no ordinary one and is passed over.
    b[0] = b[2] = 1e30f;
    b[1] = b[3] = -1e30f;
    for (int i = f; i < l; ++i) {
      const float* s = &box[4 * (i - 1)];
      b[0] = std::min(b[0], s[0]);
      b[1] = std::max(b[1], s[1]);
      b[2] = std::min(b[2], s[2]);
      b[3] = std::max(b[3], s[3]);
    }
  }
};

// One message and problem entry a crossing (coordinates truncated toward zero), then in a
// correcting run the note that nothing was corrected.
void report_crossings(Run& r, const std::vector<float>& px, const std::vector<float>& py,
                      const char* found, int code, const char* not_corrected) {
  for (std::size_t i = 0; i < px.size(); ++i) {
    char text[96];
    // found must contain exactly two %d. A crossing at (12.9, -3.7) is shown as 12 and -3, while
    // the problem list receives the full coordinates.
    std::snprintf(text, sizeof text, found, static_cast<int>(px[i]), static_cast<int>(py[i]));
    message("%s", text);
    r.problem(px[i], py[i], code);
  }
  if (r.correct && !px.empty()) message("%s", not_corrected);
}

}  // namespace

void intersecting_contours(Run& r) {
  if (r.contours() <= 0) return;
  std::vector<float> px, py;
  try {
    reset_offset_settings(11);
    // This check only reports, so without use for its findings the search can be left out. The
    // settings are reset before this test and so in either case.
    if (FindingsUnused::active()) return;
    CrossingCopy w(r, false);
    if (!w.ok) return;
    const int m = w.contours();
    std::vector<int> first(m + 1), last(m + 1);
    std::vector<char> valid(m + 1);
    std::vector<float> boxes(4 * static_cast<std::size_t>(m + 1));
    for (int j = 1; j <= m; ++j) {
      valid[j] = w.contour(j, first[j], last[j]);
      if (valid[j]) w.contour_box(first[j], last[j], &boxes[4 * j]);
    }
    const auto full = [&] { return static_cast<int>(px.size()) >= kCrossingCapacity; };
    for (int a = 1; a <= m && !full(); ++a) {
      if (!valid[a]) continue;
      for (int b = a + 1; b <= m && !full(); ++b) {
        // Comparing whole contours first spares the section loops for pairs that lie apart;
        // otherwise every section of one contour would be tried against every section of the
        // other.
        if (!valid[b] || !w.overlap(&boxes[4 * a], &boxes[4 * b])) continue;
        // Section i joins points i and i + 1, so the last point of a contour begins none. Going on
        // to last would test the gap to the next contour.
        for (int i = first[a]; i < last[a] && !full(); ++i)
          for (int q = first[b]; q < last[b] && !full(); ++q) {
            float cx, cy;
            if (!w.cross(i, q, cx, cy)) continue;
            px.push_back(cx);
            py.push_back(cy);
          }
      }
    }
  } catch (const std::bad_alloc&) {
    message("not enough memory !");
    // Crossings found before the memory ran out are dropped; no partial list is reported.
    return;
  }
  report_crossings(r, px, py, "two intersecting contours at x %d y %d", 23,
                   "intersecting contours could NOT be corrected automatically");
}

void self_overlapping_contours(Run& r) {
  if (r.contours() <= 0) return;
  std::vector<float> px, py;
  try {
    reset_offset_settings(11);
    if (FindingsUnused::active()) return;
    // Collinear points are removed from this copy, unlike in intersecting_contours, so section
    // numbers here refer to the reduced outline and not to the points of r.
    CrossingCopy w(r, true);
    if (!w.ok) return;
    const auto full = [&] { return static_cast<int>(px.size()) >= kCrossingCapacity; };
    for (int j = 1; j <= w.contours() && !full(); ++j) {
      int f, l;
      if (!w.contour(j, f, l)) continue;
      // Takes each pair of sections once, with q after i. For f = 1 and l = 5 there are sections 1
      // to 4, so i runs to 3 and q to 4.
      for (int i = f; i <= l - 2 && !full(); ++i)
        for (int q = i + 1; q <= l - 1 && !full(); ++q) {
          float cx, cy;
          if (!w.cross(i, q, cx, cy)) continue;
          // Neighbouring sections meet at their common point, the last and the first at
          // the start.
          int shared = 0;
          if (q == i + 1) shared = q;
          // In that example sections 1 and 4 are not neighbours by number but meet at the start
          // point, because a closed contour ends where it began.
          if (i == f && q + 1 == l) shared = f;
          // Only a crossing less than one unit from the common point in both x and y is ignored.
          // Neighbours that cross again further away are still reported.
          if (shared && std::fabs(cx - w.x[shared - 1]) < 1.0f &&
              std::fabs(cy - w.y[shared - 1]) < 1.0f)
            continue;
          px.push_back(cx);
          py.push_back(cy);
        }
    }
  } catch (const std::bad_alloc&) {
    message("not enough memory !");
    return;
  }
  report_crossings(r, px, py, "selfoverlapping contour at x %d y %d", 22,
                   "seloverlapping contours could NOT be corrected automatically");
}

}  // namespace mirvale::checks
