// Point-list routines, measures and cubic Bezier primitives (arrays counted from 1).
#include "outline_toolbox.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "geometry_imports.h"

namespace {
// A contour opens with kStart, and its closing point repeats the start's coordinates. As kStart
// takes the place of the start's own kind, that kind is kept on the closing point, so the routines
// here read it there. Kind 0 marks a point to be dropped by compact_points_.
constexpr short kStart = 12, kCorner = 13, kCurve = 14, kTangent = 15;

// Splits v over two 16-bit words as 2048 * high + low, with low running from 1 to 2048 for
// positive v, not from 0: 2048 is stored as (0, 2048) and 2049 as (1, 1). A reader must add the
// words in this form.
void put_pair(std::int16_t* area, int word, int v) {  // word counted from 1
  const int high = (v - 1) / 2048;
  area[word - 1] = static_cast<std::int16_t>(high);
  area[word] = static_cast<std::int16_t>(v - 2048 * high);
}
}  // namespace

// The sign of n picks the direction and its magnitude the number of elements. A positive n copies
// upwards, which suits an overlapping move to lower addresses; a negative n copies from the top
// down, so that a move to higher addresses does not overwrite elements still to be read.
void copy_int_array_(const std::int32_t* from, const int& n, std::int32_t* to) {
  if (n > 0) {
    for (int k = 0; k < n; ++k) to[k] = from[k];
  } else if (n < 0) {
    for (int k = -n - 1; k >= 0; --k) to[k] = from[k];
  }
}

// Follows the same sign convention for n as copy_int_array_, including the copy from the top down
// for overlapping ranges.
void move_float_array_(const float* from, const int& n, float* to) {
  // Raw 32-bit words: the values are copied, never converted.
  static_assert(sizeof(float) == sizeof(std::int32_t));
  if (n > 0) {
    for (int k = 0; k < n; ++k) std::memcpy(to + k, from + k, 4);
  } else if (n < 0) {
    for (int k = -n - 1; k >= 0; --k) std::memcpy(to + k, from + k, 4);
  }
}

void insert_point_slots_(const int& after, const int& m, int& n, const int& capacity,
                         const float* new_x, const float* new_y, const short* new_kinds,
                         float* x, float* y, short* kinds, int& status) {
  status = 0;
  // The list may not become quite full: 8 points plus 2 are refused at capacity 10. This test
  // comes before the one on m, so a full list gives status 1 even when nothing is to be inserted.
  if (n + m >= capacity) {
    status = 1;
    return;
  }
  // after = 0 inserts before the first point and after = n appends; values outside that range
  // leave the list as it is, with status 0.
  if (m <= 0 || after < 0 || after > n) return;
  // The tail moves up by m from its end, since going forwards would overwrite points not yet
  // moved.
  for (int k = n; k >= after + 1; --k) {
    x[k + m - 1] = x[k - 1];
    y[k + m - 1] = y[k - 1];
    kinds[k + m - 1] = kinds[k - 1];
  }
  n += m;
  for (int k = 0; k < m; ++k) {
    x[after + k] = new_x[k];
    y[after + k] = new_y[k];
    kinds[after + k] = new_kinds[k];
  }
}

// The points kept stay in order. Writing in place works because kept cannot overtake i.
void compact_points_(int& n, short* kinds, float* x, float* y) {
  int kept = 0;
  for (int i = 0; i < n; ++i) {
    if (kinds[i] == 0) continue;
    kinds[kept] = kinds[i];
    x[kept] = x[i];
    y[kept] = y[i];
    ++kept;
  }
  n = kept;
}

void append_scaled_point_(const int& capacity, const float& scale, const short& kind,
                          const float& px, const float& py, int& count, short* kinds,
                          float* x, float* y, int& status) {
  status = 0;
  // count goes up before the capacity test, so after a refusal it stands above capacity and counts
  // a point that was not stored. Callers must look at status before using count as a length.
  count = count + 1;
  if (count > capacity) {
    status = 17;
    return;
  }
  kinds[count - 1] = kind;
  x[count - 1] = scale * px;
  y[count - 1] = scale * py;
}

void append_contour_(int& n, short* kinds, float* x, float* y, const int& capacity,
                     const int& m, const short* new_kinds, const float* new_x,
                     const float* new_y, std::int16_t* area, const int& area_capacity,
                     int& status) {
  status = 0;
  // Unlike insert_point_slots_, this accepts a contour that fills the list exactly. A refusal
  // leaves both the points and area untouched.
  if (capacity < n + m) {
    status = 1;
    return;
  }
  for (int k = 0; k < m; ++k) {
    kinds[n + k] = new_kinds[k];
    x[n + k] = new_x[k];
    y[n + k] = new_y[k];
  }
  if (m > 0) n += m;
  int cap = area_capacity;
  // This call gets the whole list, not just the new contour, and is made even when m is 0. It is
  // handed status as well, so the value the caller sees may come from here.
  fkhqk_(kinds, x, y, n, area, cap, status);
}

// Reverses the direction of a contour in place, points i to j counted from 1. With i = 1 and j = 5
// the loop swaps 1 with 5 and 2 with 4, and point 3 stays.
void reverse_point_range_(const int& i, const int& j, short* kinds, float* x, float* y) {
  if (i == j) return;
  for (int k = i; k <= (i + j - 1) / 2; ++k) {
    const int o = i + j - k;
    std::swap(kinds[k - 1], kinds[o - 1]);
    std::swap(x[k - 1], x[o - 1]);
    std::swap(y[k - 1], y[o - 1]);
  }
  // The loop has carried the start code to the far end; swapping the two end kinds back keeps
  // kStart at i and the closing kind at j.
  std::swap(kinds[i - 1], kinds[j - 1]);
}

// Brings new_first to the front of first .. last and wraps the points before it round to the end.
// A new_first equal to first or outside the range changes nothing.
void rotate_kinds_range_(const int& first, const int& last, const int& new_first,
                         short* kinds) {
  if (!(first < new_first && new_first <= last)) return;
  std::rotate(kinds + first - 1, kinds + new_first - 1, kinds + last);
}

void rotate_words_range_(const int& first, const int& last, const int& new_first,
                         float* words) {
  if (!(first < new_first && new_first <= last)) return;
  std::rotate(words + first - 1, words + new_first - 1, words + last);
}

// Returns the first inner point at which the x or y direction of travel changes sign. The result 0
// covers three cases: a negative kind in the range, a start that is itself such a point, and no
// reversal found.
int first_travel_reversal_(const int& first, const int& last, const short* kinds,
                           const float* x, const float* y) {
  const int f = first, l = last;
  auto K = [&](int i) { return kinds[i - 1]; };
  auto X = [&](int i) { return x[i - 1]; };
  auto Y = [&](int i) { return y[i - 1]; };
  for (int k = f; k <= l; ++k)
    if (K(k) < 0) return 0;
  // The edge that arrives at the closing point is the one before the start, so comparing it with
  // the first edge tests the start itself.
  const float ex = X(l) - X(l - 1), ey = Y(l) - Y(l - 1);
  float dx = X(f + 1) - X(f), dy = Y(f + 1) - Y(f);
  if (dx * ex < 0 || dy * ey < 0) return 0;  // the start is an extremum already
  for (int k = f + 1; k <= l - 1; ++k) {
    const float nx = X(k + 1) - X(k), ny = Y(k + 1) - Y(k);
    if (nx * dx < 0 || ny * dy < 0) return k;
    dx = nx;
    dy = ny;
  }
  return 0;
}

// Makes point start the first of a closed contour. Kinds 12 14 13 14 15 with first = 1 and start =
// 3 become 12 14 15 14 13: the old start gets its own kind 15 back, and the new start's 13 goes to
// the closing point.
void rotate_contour_start_(const int& first, const int& last, const int& start, short* kinds,
                           float* x, float* y) {
  const int f = first, l = last;
  kinds[f - 1] = kinds[l - 1];
  // The closing point is left out of the rotation, because it would put the old start into the
  // contour twice; it is rebuilt afterwards from the new start.
  const int end = l - 1;
  rotate_kinds_range_(f, end, start, kinds);
  rotate_words_range_(f, end, start, x);
  rotate_words_range_(f, end, start, y);
  kinds[l - 1] = kinds[f - 1];
  x[l - 1] = x[f - 1];
  y[l - 1] = y[f - 1];
  kinds[f - 1] = kStart;
}

// Looks for a better start in order of preference: the first corner, then the first tangent point
// followed by another, then the first reversal of travel. Contours that are open, too short or
// already closed by a corner are left alone.
void move_start_point_(const int& first, const int& last, short* kinds, float* x, float* y) {
  const int f = first, l = last;
  if (l - f < 2) return;
  auto K = [&](int i) { return kinds[i - 1]; };
  auto X = [&](int i) { return x[i - 1]; };
  auto Y = [&](int i) { return y[i - 1]; };
  if (X(l) != X(f) || Y(l) != Y(f) || K(l) == kCorner) return;

  int s = 0;
  for (int k = f + 1; k <= l - 1 && !s; ++k)
    if (K(k) == kCorner) s = k;
  if (!s) {
    // Tangent points on both sides of the start edge mean that the contour already begins with
    // such a pair.
    if (K(l) == kTangent && K(f + 1) == kTangent) return;
    for (int k = f + 1; k <= l - 1 && !s; ++k)
      if (K(k) == kTangent && K(k + 1) == kTangent) s = k;
  }
  if (!s) s = first_travel_reversal_(f, l, kinds, x, y);
  if (s) rotate_contour_start_(f, l, s, kinds, x, y);
}

// Removes points on straight runs from one closed contour, including its start, which is tested
// through the closing point. Later contours in the list move down, so n and last shrink together
// and any start indices held by the caller beyond this contour become outdated.
void remove_collinear_in_contour_(int& n, const int& first, int& last, short* kinds,
                                  float* x, float* y) {
  const int f = first;
  int i = f + 1;
  while (i <= last && last - f >= 2) {
    const int prev = i - 1;
    // The closing point's successor is f + 1, because f is the same point again. Likewise, the
    // kind of a predecessor at f is read from the closing point.
    const int next = (i == last) ? f + 1 : i + 1;
    const short kp = (prev == f) ? kinds[last - 1] : kinds[prev - 1];
    if (kinds[i - 1] == kCurve || kinds[next - 1] == kCurve || kp == kCurve) {
      ++i;
      continue;
    }
    const double ax = x[i - 1] - x[prev - 1], ay = y[i - 1] - y[prev - 1];
    const double bx = x[next - 1] - x[i - 1], by = y[next - 1] - y[i - 1];
    // Divided by both lengths, the cross product is the sine of the turn, so 0.01 allows about 0.6
    // degrees. A zero-length side gives 0 and its point goes; so does the tip of a spike that runs
    // straight back, whose sine is also 0.
    double s = by * ax - bx * ay;
    const double la = std::sqrt(ax * ax + ay * ay), lb = std::sqrt(bx * bx + by * by);
    if (la != 0) s /= la;
    if (lb != 0) s /= lb;
    if (std::fabs(s) > 0.01) {
      ++i;
      continue;
    }
    const bool was_last = (i == last);
    for (int k = i; k < n; ++k) {
      kinds[k - 1] = kinds[k];
      x[k - 1] = x[k];
      y[k - 1] = y[k];
    }
    // When the closing point goes, the point before it closes the contour, and the start must take
    // over its coordinates to keep the contour closed. On other removals i stays put, so the point
    // that moved into the slot is tested next.
    if (was_last) {
      x[f - 1] = x[last - 2];
      y[f - 1] = y[last - 2];
    }
    --last;
    --n;
  }
}

void list_start_points_(const short* kinds, const int& n, const int& capacity, int& count,
                        int* list, int& status) {
  status = 0;
  for (int k = 0; k < capacity; ++k) list[k] = 0;
  count = 0;
  if (n <= 0) {
    status = 2;
    return;
  }
  for (int i = 1; i <= n; ++i) {
    if (kinds[i - 1] != kStart) continue;
    if (count < capacity) {
      list[count] = i;
      ++count;
    } else {
      // The scan goes on after an overflow, but the list keeps just the first capacity starts.
      // Status 2 means that no start was listed.
      status = 1;
    }
  }
  if (count == 0) status = 2;
}

// Each contour k takes six words from word 6k - 3: a pair holding 2s + 1 for its start s, and its
// point count in word 6k + 2. The words between are not written. Starts at 1 and 6 with n = 9 give
// 3 and 5, then 13 and 4, and the leading pair holds 14, the last word used. Points before the
// first start are skipped.
void build_contour_headers_(const short* kinds, const int& n, std::int16_t* area) {
  int s = 0;
  for (int i = 1; i <= n && !s; ++i)
    if (kinds[i - 1] == kStart) s = i;
  int contours = 0;
  while (s) {
    int next = 0;
    for (int i = s + 1; i <= n && !next; ++i)
      if (kinds[i - 1] == kStart) next = i;
    const int end = next ? next - 1 : n;
    ++contours;
    const int k = contours;
    put_pair(area, 6 * k - 3, 2 * s + 1);
    area[6 * k + 1] = static_cast<std::int16_t>(end - s + 1);
    s = next;
  }
  put_pair(area, 1, 6 * contours + 2);
}

void drop_contour_row_(int& counter, int* order, int& count, const int& k, const int& m,
                       std::int16_t* matrix) {
  count = count + 1;
  // This mapping undoes itself: 3 becomes -5, and -5 becomes 3 again.
  counter = -counter - 2;
  order[count - 1] = k;
  for (int e = 0; e < m; ++e) matrix[(k - 1) * m + e] = 0;
}

// Collects each run of curve points as its anchor a, its end b and its contour's start, then
// passes all runs to curve_runs_tangents_ in one call. Kinds 12 14 14 13 14 12 give the run 1 to
// 4; the curve point at 5 has no end point after it and is dropped. The static lists keep their
// storage between calls, so calls must not overlap in time.
void process_curve_runs_(const int& n, short* kinds, float* x, float* y, float* tangent_x,
                         float* tangent_y, float* coefficients, float* chord_x,
                         float* chord_y, float* chord_length) {
  // The runs first, then their tangents in the same order (two runs at a time where that
  // gives the same values).
  static std::vector<int> runs;
  runs.clear();
  int start = 1;
  int i = 1;
  while (i <= n) {
    if (kinds[i - 1] == kStart) start = i;
    if (kinds[i - 1] != kCurve || i < 2) {
      ++i;
      continue;
    }
    int a = i - 1;
    int j = i;
    while (j + 1 <= n && kinds[j] == kCurve) ++j;  // j: last curve point of the run
    // A corner or tangent point ends the run and belongs to it. A following kStart belongs to the
    // next contour, so the run then ends on its last curve point.
    int b = (j + 1 <= n && kinds[j] >= kCorner) ? j + 1 : j;
    if (b - a > 1) {
      runs.push_back(a);
      runs.push_back(b);
      runs.push_back(start);
    }
    // Going on after b still lets b serve as the anchor of the next run, since a is taken as i -
    // 1.
    i = b + 1;
  }
  const int count = static_cast<int>(runs.size() / 3);
  if (count == 0) return;
  static std::vector<int> as, bs, firsts;
  as.resize(static_cast<std::size_t>(count));
  bs.resize(static_cast<std::size_t>(count));
  firsts.resize(static_cast<std::size_t>(count));
  for (int r = 0; r < count; ++r) {
    as[static_cast<std::size_t>(r)] = runs[3 * static_cast<std::size_t>(r)];
    bs[static_cast<std::size_t>(r)] = runs[3 * static_cast<std::size_t>(r) + 1];
    firsts[static_cast<std::size_t>(r)] = runs[3 * static_cast<std::size_t>(r) + 2];
  }
  curve_runs_tangents_(count, as.data(), bs.data(), firsts.data(), n, kinds, x, y, tangent_x, tangent_y,
                       coefficients, chord_x, chord_y, chord_length);
}

void nearest_point_in_range_(const int& first, const int& last, const float* x,
                             const float* y, const float& px, const float& py,
                             float& distance, int& index) {
  // This bounds the squared distance, so points 100000 units away or farther are not found: index
  // stays 0 and distance comes out as 100000. Among equally near points the first wins.
  float best = 1.0e10f;
  index = 0;
  for (int k = first; k <= last; ++k) {
    const float dx = px - x[k - 1], dy = py - y[k - 1];
    const float d = dx * dx + dy * dy;
    if (d < best) {
      best = d;
      index = k;
    }
  }
  distance = std::sqrt(best);
}

// Sums the cross products of successive points in double, which limits the cancellation between
// large coordinates, and drops the sign, so direction is lost. No edge from last back to first is
// added; when open is 1, the area lacks that part.
void contour_area_(const float* x, const float* y, const int& first, const int& last,
                   float& area, int& open) {
  double sum = 0;
  for (int k = first; k <= last - 1; ++k)
    sum += static_cast<double>(x[k - 1]) * y[k] - static_cast<double>(x[k]) * y[k - 1];
  area = static_cast<float>(std::fabs(sum) / 2);
  open = (x[last - 1] != x[first - 1] || y[last - 1] != y[first - 1]) ? 1 : 0;
}

void point_line_distance_(const float& px, const float& py, const float& ax,
                          const float& ay, const float& bx, const float& by,
                          float& distance, float& ux, float& uy, int& outside) {
  float x1 = ax, y1 = ay, x2 = bx, y2 = by, len;
  vekto_(x1, y1, x2, y2, len, ux, uy);
  const float t = (px - ax) * ux + (py - ay) * uy;
  // The sign tells the side: positive to the left of the direction A to B with y upwards. For A
  // (0, 0), B (10, 0) and P (3, 4), t is 3, the distance 4 and outside 0. The distance is to the
  // endless line, even when outside is 1.
  distance = ux * (py - ay) - uy * (px - ax);
  outside = (t >= 0 && t <= len) ? 0 : 1;
}

// Gives the angle between the two sides at the middle point, in radians: pi for a straight run,
// near 0 for a sharp spike.
void angle_at_point_(const float& x0, const float& y0, const float& x1, const float& y1,
                     const float& x2, const float& y2, float& angle) {
  float a0 = x0, b0 = y0, a1 = x1, b1 = y1, a2 = x2, b2 = y2;
  float l1, l2, ux, uy;
  vekto_(a0, b0, a1, b1, l1, ux, uy);
  vekto_(a1, b1, a2, b2, l2, ux, uy);
  if (l1 == 0 || l2 == 0) {
    // A neighbour on the point itself has no direction: report a straight run.
    angle = 3.1415927f;
    return;
  }
  double c = (static_cast<double>(x1 - x2) * (x1 - x0) + static_cast<double>(y1 - y2) * (y1 - y0)) /
             (static_cast<double>(l2) * l1);
  // Rounding can push the cosine just past 1 or -1, where acos would return NaN.
  c = std::clamp(c, -1.0, 1.0);
  angle = static_cast<float>(std::acos(c));
}

// i is the position, counted from 1, of the first of four successive control points.
void bezier_point_(const float* x, const float* y, const int& i, const float& t, float& px,
                   float& py) {
  const double u = 1.0 - t, tt = t;
  const double b0 = u * u * u, b1 = 3 * tt * u * u, b2 = 3 * tt * tt * u, b3 = tt * tt * tt;
  const float* X = x + i - 1;
  const float* Y = y + i - 1;
  px = static_cast<float>(b0 * X[0] + b1 * X[1] + b2 * X[2] + b3 * X[3]);
  py = static_cast<float>(b0 * Y[0] + b1 * Y[1] + b2 * Y[2] + b3 * Y[3]);
}

void bezier_tangent_angle_(const float* x, const float* y, const int& i, const float& t,
                           float& angle) {
  double dx, dy;
  bezier_tangent_vector_(x, y, i, t, dx, dy);
  angle = static_cast<float>(std::atan2(dy, dx));
}

// Adds up 100 chords at equal steps of t, so a bent curve comes out slightly short.
void bezier_length_(const float* x, const float* y, const int& i, float& length) {
  double sum = 0;
  float px = x[i - 1], py = y[i - 1];
  for (int k = 1; k <= 100; ++k) {
    const float t = static_cast<float>(k) / 100.0f;
    float qx, qy;
    bezier_point_(x, y, i, t, qx, qy);
    sum += std::hypot(static_cast<double>(qx) - px, static_cast<double>(qy) - py);
    px = qx;
    py = qy;
  }
  length = static_cast<float>(sum);
}

// Repeated interpolation between the four control points gives the five inner points of the two
// halves; the outer ends are not written. The split point is out[2], shared by both. Values 0 8 8
// 0 at t = 0.5 give 4 6 6 6 4.
void bezier_split_(const float* x4, const float* y4, const float& t, float* x5, float* y5) {
  const double tt = t, u = 1 - tt;
  auto split = [&](const float* p, float* out) {
    const double a = u * p[0] + tt * p[1], b = u * p[1] + tt * p[2], c = u * p[2] + tt * p[3];
    const double d = u * a + tt * b, e = u * b + tt * c, f = u * d + tt * e;
    out[0] = static_cast<float>(a);
    out[1] = static_cast<float>(d);
    out[2] = static_cast<float>(f);
    out[3] = static_cast<float>(e);
    out[4] = static_cast<float>(c);
  };
  split(x4, x5);
  split(y4, y5);
}

// Reports one inflection between t = 0.1 and 0.9. With x = 0 1 2 3 and y = 0 1 -1 0, qa is 0, qb 6
// and qc -3, so the linear branch gives t = 0.5.
void bezier_inflection_(const float* x, const float* y, const int& i, int& found, float& t) {
  found = 0;
  t = 0;
  const float* X = x + i - 1;
  const float* Y = y + i - 1;
  const double ax = X[1] - X[0], ay = Y[1] - Y[0];
  const double bx = static_cast<double>(X[0]) - 2.0 * X[1] + X[2];
  const double by = static_cast<double>(Y[0]) - 2.0 * Y[1] + Y[2];
  const double cx = static_cast<double>(X[3]) - 3.0 * X[2] + 3.0 * X[1] - X[0];
  const double cy = static_cast<double>(Y[3]) - 3.0 * Y[2] + 3.0 * Y[1] - Y[0];
  // The curvature changes sign where B' x B'' = 0, which is a multiple of
  // (b x c) t^2 + (a x c) t + (a x b).
  const double qa = bx * cy - by * cx, qb = ax * cy - ay * cx, qc = ax * by - ay * bx;
  double roots[2];
  int count = 0;
  const double scale = std::fabs(qb) + std::fabs(qc);
  if (qa == 0 || std::fabs(qa) <= 1e-12 * scale) {
    // No quadratic term (for example x running linearly in t): the condition is linear
    // and still has a root where the bending changes.
    if (qb != 0 && std::fabs(qb) > 1e-12 * std::fabs(qc)) roots[count++] = -qc / qb;
  } else {
    const double disc = qb * qb - 4 * qa * qc;
    if (disc < 0) return;
    const double sq = std::sqrt(disc);
    // Giving the root the sign of qb avoids subtracting nearly equal numbers; the second root then
    // follows from the product of the roots, qc / qa.
    const double q = -0.5 * (qb + (qb >= 0 ? sq : -sq));
    if (q != 0) {
      roots[count++] = q / qa;
      roots[count++] = qc / q;
    } else {
      roots[count++] = 0;  // qb = 0 and qc = 0: a double root at 0
    }
  }
  // 2 stands for no root found. Just the smallest root inside (0, 1) is tested against the limits,
  // so one at 0.05 leaves found at 0 even when a second lies at 0.5.
  double best = 2;
  for (int k = 0; k < count; ++k)
    if (roots[k] > 0 && roots[k] < 1 && roots[k] < best) best = roots[k];
  if (best > 1) return;
  if (best >= 0.1 && best <= 0.9) {
    found = 1;
    t = static_cast<float>(best);
  }
}

// Snaps each inner control onto its end point when within one unit on both axes, then spaces the
// controls of a straight cubic evenly if they do not run forwards along the chord. For x = 0 1 6 9
// on a level line, the second point merges with the first, its step counts as 0, and the controls
// become 3 and 6.
void merge_coincident_controls_(const int& /*i*/, float& x0, float& y0, float& x1, float& y1,
                                float& x2, float& y2, float& x3, float& y3) {
  // Differences before merging; the two merged ones count as 0.
  float d10x = x1 - x0, d10y = y1 - y0;
  float d20x = x2 - x0, d20y = y2 - y0;
  float d21x = x2 - x1, d21y = y2 - y1;
  float d31x = x3 - x1, d31y = y3 - y1;
  float d32x = x3 - x2, d32y = y3 - y2;
  if (std::fabs(x1 - x0) <= 1 && std::fabs(y1 - y0) <= 1) {
    x1 = x0;
    y1 = y0;
    d10x = d10y = 0;
  }
  if (std::fabs(x3 - x2) <= 1 && std::fabs(y3 - y2) <= 1) {
    x2 = x3;
    y2 = y3;
    d32x = d32y = 0;
  }
  const float dx = x3 - x0, dy = y3 - y0;
  if (dx == 0 && dy == 0) return;
  // The straightness test is exact, so a control even slightly off the chord keeps the curve as it
  // is after the merging.
  if (dx * d10y - dy * d10x != 0 || dx * d20y - dy * d20x != 0) return;
  auto dot = [&](float ux, float uy) { return dx * ux + dy * uy; };
  if (dot(d10x, d10y) > 0 && dot(d20x, d20y) > 0 && dot(d21x, d21y) > 0 &&
      dot(d31x, d31y) > 0 && dot(d32x, d32y) > 0)
    return;
  x1 = x0 + dx * 0.33333334f;
  y1 = y0 + dy * 0.33333334f;
  x2 = x0 + dx * 0.6666667f;
  y2 = y0 + dy * 0.6666667f;
}

// Fills adrtab with the number of set bits in each half byte of every 16-bit value. The table must
// already be allocated, with room for 65536 entries of four bytes; a null pointer gives status 1.
void inifg_(int& status) {
  status = 0;
  if (!adrtab) {
    status = 1;
    std::fputs("Malloc failed for adrtab!\n", stdout);
    std::fflush(stdout);
    return;
  }
  auto bits = [](unsigned v) { return static_cast<unsigned char>(__builtin_popcount(v & 0xF)); };
  unsigned char* bytes = reinterpret_cast<unsigned char*>(adrtab);
  for (unsigned w = 0; w < 65536; ++w) {
    // The low byte's counts come first, and within each byte the high half leads: 0x1F37 gives 2,
    // 3, 1, 4.
    bytes[4 * w + 0] = bits(w >> 4);
    bytes[4 * w + 1] = bits(w);
    bytes[4 * w + 2] = bits(w >> 12);
    bytes[4 * w + 3] = bits(w >> 8);
  }
}

// Clearing the pointer makes a second call do nothing and lets inifg_ notice that the table is
// gone.
void freefg_() {
  if (!adrtab) return;
  std::free(adrtab);
  adrtab = nullptr;
}
