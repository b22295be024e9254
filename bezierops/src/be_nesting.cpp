// Contour headers of BE point lists with nesting levels sampled on the Bezier outline, and
// the ordering of BE contours by nesting.
#include "be_nesting.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "char_geometry.h"

namespace {

// Size of each polygon buffer and the limit given to both the flattening and the densifying; a
// longer outline is refused, not cut.
constexpr int kPolygonPoints = 100000;
// Size of the scratch arrays for reordering, and so the longest list that can be ordered.
constexpr int kOrderPoints = 10000;

// 14 passes too, but the caller asks only after a run of 14s has ended, so there the answer means
// 13 or 15.
inline bool is_anchor(int k) { return k >= 13 && k <= 15; }

// Halves away from zero.
inline int round_half_away(double v) { return int(v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5)); }

// c counts from 1: the level of contour 1 is area[5], that of contour 2 is area[11].
void set_level(std::int16_t* area, int c, int level) { area[2 + 6 * (c - 1) + 3] = std::int16_t(level); }

// Polygon buffers of one nesting computation.
struct Polygon {
  // fx and fy hold the flattened outline with its contour ends in ends; dx and dy hold the
  // densified one with ends2. kinds belongs to the densified points.
  std::vector<float> fx, fy, dx, dy;
  std::vector<int> ends, ends2;
  std::vector<short> kinds;
  Polygon()
      : fx(kPolygonPoints), fy(kPolygonPoints), dx(kPolygonPoints), dy(kPolygonPoints),
        kinds(kPolygonPoints) {}
};

// Flattens and densifies the points 1 .. n of (kinds, x, y), scaled by f, holding the
// given number of start points. False when the polygon does not fit.
bool build_polygon(Polygon& p, int n, const short* kinds, const float* x, const float* y,
                   int contours, int& points) {
  // One contour a start point (the first point always opens one): more than the area
  // names means points the area does not describe.
  int starts = 1;
  // The kinds 12, 13, 13, 12, 13 give 2 starts. The end arrays are sized by this count, and
  // flattening writes one end for each start, so a mismatch has to stop here.
  for (int i = 2; i <= n; ++i) starts += kinds[i - 1] == 12;
  if (starts != contours) return false;
  p.ends.assign(std::size_t(starts) + 1, 0);
  p.ends2.assign(std::size_t(starts) + 1, 0);
  int st = 0;
  flatten_bezier_contours_(n, kinds, x, y, p.ends.data(), p.fx.data(), p.fy.data(), kPolygonPoints,
                           st);
  if (st != 0) return false;
  densify_polygons_(contours, p.ends.data(), p.fx.data(), p.fy.data(), p.ends2.data(),
                    p.dx.data(), p.dy.data(), kPolygonPoints, st);
  if (st != 0) return false;
  // The ends are running totals, so the last one is the number of points.
  points = contours > 0 ? p.ends2[contours - 1] : 0;
  return true;
}

// Scale that brings the largest coordinate to 1000 (0 when undefined).
float thousand_scale(const float* x, const float* y, int n) {
  // Nesting is sampled in steps of about one unit, so glyphs are brought to a common size first.
  // With a largest x of 500 and a largest y of 800 the factor is 1000 / 800 = 1.25. The largest
  // value counts, not the largest magnitude: an outline with no coordinate above 0 gives 0, and
  // callers then give up sampling.
  float xmin, xmax, ymin, ymax;
  weite_(x, n, xmin, xmax);
  weite_(y, n, ymin, ymax);
  float m = std::max(xmax, ymax);
  if (!(m > 0.f)) return 0.f;
  return 1000.f / m;
}

}  // namespace

// last is the end of the last contour and so the number of points described. It is 0 for an empty
// area and also when the last header cannot be read, so contours above 0 does not promise points.
void contour_count_(const std::int16_t* area, int& contours, int& last) {
  contours = (char_geometry::get_pair(area) - 2) / 6;
  if (contours < 0) contours = 0;
  last = 0;
  if (contours > 0) {
    int sense, level, first, st;
    qk4poi_(area, contours, sense, level, first, last, st);
    if (st != 0) last = 0;
  }
}

// Turns BE contours into polygons. ends[c] receives the number of points written up to the end of
// contour c, which is also the 1-based index of its last point. An empty list writes no ends at
// all, and status 1 means that max was reached.
void flatten_bezier_contours_(const int& n, const short* kinds, const float* x, const float* y,
                              int* ends, float* fx, float* fy, const int& max, int& status) {
  status = 0;
  if (n <= 0) return;
  if (max < 1) { status = 1; return; }
  int out = 0, contour = 0;
  auto put = [&](float px, float py) {
    if (out >= max) return false;
    fx[out] = px;
    fy[out] = py;
    ++out;
    return true;
  };
  put(x[0], y[0]);
  for (int i = 2; i <= n; ++i) {
    const int k = kinds[i - 1];
    // A start closes the contour before it; the last contour has no start after it and is closed
    // behind the loop.
    if (k == 12) {
      ends[contour++] = out;
      if (!put(x[i - 1], y[i - 1])) { status = 1; return; }
    } else if (k == 14) {
      // a is the point before the run of 14s, and j moves to the anchor behind it. For kinds 13,
      // 14, 14, 13 at points 4 to 7, i is 5, a is 4 and j ends at 7.
      const int a = i - 1;
      int j = i;
      while (j <= n && kinds[j - 1] == 14) ++j;
      // If the run meets a start or the end of the list, j steps back to the last 14, so that the
      // next contour's start is not swallowed.
      if (j > n || !is_anchor(kinds[j - 1])) --j;
      // Two 14s and an end point make a cubic. A run of another length becomes a straight line to
      // point j: with a single 14 after point 4, j is 6 and not 7.
      if (j == a + 3) {
        const float x0 = x[a - 1], y0 = y[a - 1], x1 = x[a], y1 = y[a], x2 = x[a + 1],
                    y2 = y[a + 1], x3 = x[a + 2], y3 = y[a + 2];
        // Point a is already written, so s starts at 1 and a curve adds 32 points. At s = 32 the
        // weights are 0, 0, 0 and 1, which lands exactly on the end point and keeps closed
        // contours closed.
        for (int s = 1; s <= 32; ++s) {
          const float t = float(s) / 32.f, u = 1.f - t;
          const float b0 = u * u * u, b1 = 3 * u * u * t, b2 = 3 * u * t * t, b3 = t * t * t;
          if (!put(b0 * x0 + b1 * x1 + b2 * x2 + b3 * x3, b0 * y0 + b1 * y1 + b2 * y2 + b3 * y3)) {
            status = 1;
            return;
          }
        }
      } else if (!put(x[j - 1], y[j - 1])) {
        status = 1;
        return;
      }
      // The loop's increment then goes on behind the end point.
      i = j;
    } else if (!put(x[i - 1], y[i - 1])) {
      status = 1;
      return;
    }
  }
  ends[contour] = out;
}

// Cuts polygon sides into steps of at least one unit, so that samples taken by point number are
// spread along the outline and not bunched on its curves.
void densify_polygons_(const int& contours, const int* ends, const float* fx, const float* fy,
                       int* ends2, float* dx, float* dy, const int& max, int& status) {
  status = 0;
  int out = 0;
  auto put = [&](float px, float py) {
    if (out >= max) { status = 1; return false; }
    dx[out] = px;
    dy[out] = py;
    ++out;
    return true;
  };
  int from = 1;
  for (int c = 1; c <= contours; ++c) {
    const int to = ends[c - 1];
    if (to >= from) {
      if (!put(fx[from - 1], fy[from - 1])) return;
      for (int i = from; i < to; ++i) {
        const float ax = fx[i - 1], ay = fy[i - 1], bx = fx[i], by = fy[i];
        // The length is cut to a whole number: a side of 3.7 gives 3 steps of about 1.23, and a
        // side shorter than 1 gives none, so its end point is left out.
        const int m = int(std::hypot(bx - ax, by - ay));
        for (int k = 1; k <= m; ++k)
          if (!put(ax + float(k) * (bx - ax) / float(m), ay + float(k) * (by - ay) / float(m)))
            return;
      }
      // A short last side or rounding could leave a closed contour just short of its start.
      // Repeating the start point exactly matters because the nesting test compares first and last
      // points for equality.
      if (to > from && fx[to - 1] == fx[from - 1] && fy[to - 1] == fy[from - 1] &&
          !put(fx[to - 1], fy[to - 1]))
        return;
    }
    ends2[c - 1] = out;
    from = to + 1;
  }
}

// Gives each contour as its level the number of closed contours that hold all its sampled points.
// s0 is the number of points before the first start.
void polygon_nesting_levels_(const float* x, const float* y, const int& s0, std::int16_t* area,
                             const int& contours) {
  // Contours as point ranges, with boxes and closed flags.
  std::vector<int> first(std::size_t(contours) + 1), last(std::size_t(contours) + 1);
  std::vector<float> bx0(first.size()), bx1(first.size()), by0(first.size()), by1(first.size());
  std::vector<char> closed(first.size());
  int at = s0;
  for (int c = 1; c <= contours; ++c) {
    // Read as unsigned, since counts above 32767 look negative in the 16-bit word.
    const int count = static_cast<std::uint16_t>(area[2 + 6 * (c - 1) + 5]);
    first[c] = at + 1;
    last[c] = at + count;
    at = last[c];
    bx0[c] = bx1[c] = x[first[c] - 1];
    by0[c] = by1[c] = y[first[c] - 1];
    for (int i = first[c]; i <= last[c]; ++i) {
      bx0[c] = std::min(bx0[c], x[i - 1]); bx1[c] = std::max(bx1[c], x[i - 1]);
      by0[c] = std::min(by0[c], y[i - 1]); by1[c] = std::max(by1[c], y[i - 1]);
    }
    // An open contour gets level 0 and is never counted as holding another.
    closed[c] = count > 1 && x[last[c] - 1] == x[first[c] - 1] && y[last[c] - 1] == y[first[c] - 1];
  }
  for (int c = 1; c <= contours; ++c) {
    int level = 0;
    if (closed[c]) {
      // Leaves out the closing point, which repeats the first.
      const int n = last[c] - first[c];
      const int k = std::min(n, 200);
      for (int d = 1; d <= contours && k > 0; ++d) {
        if (d == c || !closed[d]) continue;
        // Contours whose boxes do not meet are passed over without the costly point tests;
        // touching boxes still count as meeting.
        if (!(bx0[c] <= bx1[d] && bx0[d] <= bx1[c] && by0[c] <= by1[d] && by0[d] <= by1[c]))
          continue;
        bool all = true;
        for (int j = 1; j <= k && all; ++j) {
          // With n = 500 and k = 200 the second sample lies 2.5 points on, rounded to 3. The last
          // is 497.5, rounded to 498, so samples stay before the closing point. Up to 200 points,
          // each one is tested.
          const int s = first[c] + round_half_away(double(j - 1) * n / k);
          int r = 1;
          point_in_contour_(x, y, first[d], last[d], x[s - 1], y[s - 1], r);
          // Only -1 counts as inside, and the first sample with another answer ends the test.
          all = r == -1;
        }
        if (all) ++level;
      }
    }
    set_level(area, c, level);
  }
}

// Builds the ordinary headers, then replaces their levels with sampled ones. Points before the
// first 12 belong to no contour, so they are skipped in counting off the ranges.
void polygon_contour_headers_(const short* kinds, const float* x, const float* y, const int& n,
                              std::int16_t* area, const int& capacity, int& status) {
  char_geometry::contour_headers(kinds, x, y, n, area, capacity, 5, false, 0, status);
  if (status != 0 || n <= 1) return;
  int contours = (char_geometry::get_pair(area) - 2) / 6;
  int s0 = 0;
  while (s0 < n && kinds[s0] != 12) ++s0;
  polygon_nesting_levels_(x, y, s0, area, contours);
}

// Replaces the levels in area with ones sampled on the curves themselves. This is a refinement:
// when it cannot be done, the levels already there are kept and status is still 0.
void be_nesting_levels_(std::int16_t* area, const int& capacity, const short* kinds,
                        const float* x, const float* y, int& status) {
  status = 0;
  int contours, n;
  contour_count_(area, contours, n);
  if (contours < 2 || n < 2) return;
  const float f = thousand_scale(x, y, n);
  if (f == 0.f) return;  // the standard levels stand
  try {
    Polygon p;
    std::vector<float> sx(x, x + n), sy(y, y + n);
    for (int i = 0; i < n; ++i) { sx[i] *= f; sy[i] *= f; }
    int points = 0;
    if (!build_polygon(p, n, kinds, sx.data(), sy.data(), contours, points)) return;
    for (int c = 1, from = 0; c <= contours; ++c) {
      // Marks the contours for the header builder: with ends of 400 and 650, points 0 and 400
      // become 12 and the others 13.
      for (int i = from; i < p.ends2[c - 1]; ++i) p.kinds[i] = i == from ? 12 : 13;
      from = p.ends2[c - 1];
    }
    std::vector<std::int16_t> area2(std::size_t(std::max(capacity, 2)));
    int st = 0;
    polygon_contour_headers_(p.kinds.data(), p.dx.data(), p.dy.data(), points, area2.data(),
                             capacity, st);
    // Levels are carried over by position, so both areas must list the same number of contours.
    if (st != 0 || (char_geometry::get_pair(area2.data()) - 2) / 6 != contours) return;
    // Only the level word is taken, because the ranges in area2 count polygon points, not BE
    // points.
    for (int c = 1; c <= contours; ++c) area[2 + 6 * (c - 1) + 3] = area2[2 + 6 * (c - 1) + 3];
  } catch (...) {
    // No room for the polygon: the standard levels stand.
  }
}

void build_be_contour_headers_(const short* kinds, const float* x, const float* y, const int& n,
                               std::int16_t* area, const int& capacity, int& status) {
  char_geometry::contour_headers(kinds, x, y, n, area, capacity, 5, false, 0, status);
  if (status != 0) return;
  // A separate status, so that the refinement cannot turn finished headers into a failure.
  int st = 0;
  be_nesting_levels_(area, capacity, kinds, x, y, st);
}

// Sets inside to 1 when all sampled points of contour b (fb to lb) lie within contour a (fa to
// la). Ranges are 1-based and inclusive. Anything that prevents the test, such as a lack of
// memory, counts as not inside.
void contour_inside_contour_(const int& fa, const int& la, const int& fb, const int& lb,
                             const short* kinds, const float* x, const float* y, int& inside) {
  inside = 0;
  if (fa == fb || la == lb) return;
  auto box = [&](int f, int l, float b[4]) {
    b[0] = b[1] = x[f - 1];
    b[2] = b[3] = y[f - 1];
    for (int i = f; i <= l; ++i) {
      b[0] = std::min(b[0], x[i - 1]); b[1] = std::max(b[1], x[i - 1]);
      b[2] = std::min(b[2], y[i - 1]); b[3] = std::max(b[3], y[i - 1]);
    }
  };
  float a[4], b[4];
  box(fa, la, a);
  box(fb, lb, b);
  if (!(a[0] <= b[1] && b[0] <= a[1] && a[2] <= b[3] && b[2] <= a[3])) return;
  try {
    const int na = la - fa + 1, nb = lb - fb + 1, n = na + nb;
    std::vector<short> k(static_cast<std::size_t>(n));
    std::vector<float> cx(static_cast<std::size_t>(n)), cy(static_cast<std::size_t>(n));
    for (int i = 0; i < na; ++i) { k[i] = kinds[fa - 1 + i]; cx[i] = x[fa - 1 + i]; cy[i] = y[fa - 1 + i]; }
    for (int i = 0; i < nb; ++i) {
      k[na + i] = kinds[fb - 1 + i]; cx[na + i] = x[fb - 1 + i]; cy[na + i] = y[fb - 1 + i];
    }
    // Both pieces must open with a 12, or build_polygon would not count the two contours it is
    // told to expect.
    k[0] = 12;
    k[na] = 12;
    // One factor for both contours, so that their relative position is kept.
    const float f = thousand_scale(cx.data(), cy.data(), n);
    if (f == 0.f) return;
    for (int i = 0; i < n; ++i) { cx[i] *= f; cy[i] *= f; }
    Polygon p;
    int points = 0;
    if (!build_polygon(p, n, k.data(), cx.data(), cy.data(), 2, points)) return;
    const int e1 = p.ends2[0], e2 = p.ends2[1];
    // b takes the points e1 + 1 to e2, and its last one is left out. With e1 = 400 and e2 = 651, m
    // is 250 and s is 100; the second sample is 401 + 3 = 404 and the last 401 + 248 = 649.
    const int m = e2 - 1 - e1;
    const int s = std::min(m, 100);
    if (s <= 0) return;
    for (int j = 1; j <= s; ++j) {
      const int q = e1 + 1 + round_half_away(double(j - 1) * m / s);
      int r = 1;
      point_in_contour_(p.dx.data(), p.dy.data(), 1, e1, p.dx[q - 1], p.dy[q - 1], r);
      if (r != -1) return;
    }
    inside = 1;
  } catch (...) {
    inside = 0;
  }
}

// One step of the ordering. With L below 0 the contours of level 0 move to the front; otherwise
// those up to level L are taken in order, each one of level L followed by the contours of level L
// + 1 it holds. Outlines A, B with holes a in A and b in B come in as A, B, a, b and leave step 0
// as A, a, B, b. The list is gathered in scratch and copied back only when complete.
void regroup_contours_by_level_(const int& L, const int& contours, std::int16_t* area,
                                const int& capacity, short* kinds, float* x, float* y,
                                short* sk, float* sx, float* sy, const int& scratch_capacity,
                                int& copied_contours, int& copied_points, int& status) {
  status = 0;
  copied_contours = copied_points = 0;
  std::vector<int> first(std::size_t(contours) + 1), last(first.size()), level(first.size());
  std::vector<char> done(first.size(), 0);
  for (int c = 1; c <= contours; ++c) {
    int sense, st;
    qk4poi_(area, c, sense, level[c], first[c], last[c], st);
    if (st != 0) { status = 1; return; }
  }
  int out = 0, count = 0;
  auto copy = [&](int c) {
    // Already placed is a success, so that no contour is copied twice.
    if (done[c]) return true;
    const int len = last[c] - first[c] + 1;
    if (out + len > scratch_capacity) return false;
    for (int i = first[c]; i <= last[c]; ++i) {
      sk[out] = kinds[i - 1];
      sx[out] = x[i - 1];
      sy[out] = y[i - 1];
      ++out;
    }
    done[c] = 1;
    ++count;
    return true;
  };
  for (int c = 1; c <= contours; ++c) {
    const bool take = L < 0 ? level[c] == 0 : level[c] <= L;
    if (!take) continue;
    if (!copy(c)) { status = 1; return; }
    if (level[c] != L) continue;
    for (int d = 1; d <= contours; ++d) {
      if (done[d] || level[d] != L + 1) continue;
      int in = 0;
      contour_inside_contour_(first[c], last[c], first[d], last[d], kinds, x, y, in);
      if (in && !copy(d)) { status = 1; return; }
    }
  }
  // Taken before the second pass, so the caller learns how many contours the level rule itself
  // placed.
  copied_contours = count;
  copied_points = out;
  // Pass 2: the deeper contours, and a contour of level L + 1 that no contour of level L
  // was found to hold (the levels and the containment test may disagree): each once.
  for (int c = 1; c <= contours; ++c)
    if (!done[c] && !copy(c)) { status = 1; return; }
  for (int i = 0; i < out; ++i) {
    kinds[i] = sk[i];
    x[i] = sx[i];
    y[i] = sy[i];
  }
  // The contours have moved, so ranges and levels are built again for the next step.
  build_be_contour_headers_(kinds, x, y, out, area, capacity, status);
}

// Orders the whole list by repeating the regrouping one level deeper each time, so that holes
// follow the contour that holds them. Lists above 10000 points are refused with status 1 before
// anything is changed.
void order_contours_by_nesting_(std::int16_t* area, const int& capacity, short* kinds, float* x,
                                float* y, int& status) {
  status = 0;
  int contours, n;
  contour_count_(area, contours, n);
  if (contours <= 0) return;
  if (n > kOrderPoints) { status = 1; return; }
  try {
    std::vector<short> sk(kOrderPoints);
    std::vector<float> sx(kOrderPoints), sy(kOrderPoints);
    // The list as it came, for a failed rebuild.
    std::vector<short> k0(kinds, kinds + n);
    std::vector<float> x0(x, x + n), y0(y, y + n);
    std::vector<std::int16_t> a0(area, area + std::min(capacity, 6 * contours + 2));
    // A failed step may come after earlier ones have already reordered the list, so points and
    // headers are put back together.
    auto restore = [&] {
      std::copy(k0.begin(), k0.end(), kinds);
      std::copy(x0.begin(), x0.end(), x);
      std::copy(y0.begin(), y0.end(), y);
      std::copy(a0.begin(), a0.end(), area);
      status = 1;
    };
    int cc = 0, cp = 0, st = 0;
    // Brings the contours of level 0 to the front, from where the steps by level start.
    regroup_contours_by_level_(-1, contours, area, capacity, kinds, x, y, sk.data(), sx.data(),
                               sy.data(), kOrderPoints, cc, cp, st);
    if (st != 0) { restore(); return; }
    for (int L = 0; L <= contours; ++L) {
      regroup_contours_by_level_(L, contours, area, capacity, kinds, x, y, sk.data(), sx.data(),
                                 sy.data(), kOrderPoints, cc, cp, st);
      if (st != 0) { restore(); return; }
      // The level rule has placed every contour, so a further step has nothing to add.
      if (cc >= contours) break;
      // Go on while some contour after the first-pass ones lies two levels deeper.
      bool deeper = false;
      for (int c = cc + 1; c <= contours && !deeper; ++c) {
        int sense, level, f, l, s2;
        qk4poi_(area, c, sense, level, f, l, s2);
        // Step L places contours down to level L + 1, so only a contour of level L + 2 calls for
        // another step.
        deeper = s2 == 0 && level == L + 2;
      }
      if (!deeper) break;
    }
  } catch (...) {
    status = 1;
  }
}
