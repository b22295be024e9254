// Flattening of cubic and quadratic outlines into polygons, and the scan conversion of a
// placed polygon into the glyph image's run lists: the crossing store, the edge walk, the
// row table with its automatic re-layout, and the run lists with their repair of strokes
// thinner than a pixel.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "glyph_scaler.h"
#include "outline_geometry.h"
#include "scaler_internal.h"

std::int32_t hypot_int(std::int32_t x, std::int32_t y) {
  if (x == 0 && y == 0) return 0;
  const std::int64_t a = static_cast<std::int64_t>(x) * x, b = static_cast<std::int64_t>(y) * y;
  std::int64_t e;
  if (b >= a) e = ((4 * a) / (std::max<std::int64_t>(b, 512) >> 9) + 4096) * y >> 12;
  else e = ((4 * b) / (std::max<std::int64_t>(a, 512) >> 9) + 4096) * x >> 12;
  e = std::llabs(e);
  if (e == 0) e = 1;
  for (int k = 0; k < 2; ++k) {
    e = (e + (a + b) / e + 1) >> 1;
    if (e == 0) e = 1;
  }
  return static_cast<std::int32_t>(e & 0xFFFF);
}

int curve_depth(std::int32_t fx, std::int32_t fy) {
  const std::int32_t n = hypot_int(fx, fy) >> 1;
  if (n < 2) return 0;
  int k = 0;
  std::int64_t p = 1;
  while (p < n && k < 6) p *= 4, ++k;
  return k;
}

int flatten_cubic_segment(const std::int32_t px[4], const std::int32_t py[4], std::int32_t* x, std::int32_t* y) {
  std::int32_t X[4], Y[4];
  const bool reverse = (px[3] < px[0] && py[3] > py[0]) || (px[3] >= px[0] && py[3] < py[0]);
  for (int i = 0; i < 4; ++i) {
    X[i] = reverse ? px[3 - i] : px[i];
    Y[i] = reverse ? py[3 - i] : py[i];
  }
  const std::int32_t fx = std::abs(X[1] - X[0]) + std::abs(X[3] - X[2]);
  const std::int32_t fy = std::abs(Y[1] - Y[0]) + std::abs(Y[3] - Y[2]);
  const int k = curve_depth(fx, fy);
  const int n = 1 << k;
  auto out = [&](int m, std::int32_t vx, std::int32_t vy) {
    const int at = reverse ? n - m : m;
    x[at] = vx, y[at] = vy;
  };
  out(0, X[0], Y[0]);
  if (k == 0) {
    out(1, X[3], Y[3]);
    return 1;
  }
  for (int axis = 0; axis < 2; ++axis) {
    const std::int32_t* P = axis == 0 ? X : Y;
    std::int64_t c1 = P[1] - P[0], c2 = P[2] - 2 * P[1] + P[0], c3 = P[3] - 3 * P[2] + 3 * P[1] - P[0];
    const bool negate = P[3] - P[0] < 0;
    if (negate) c1 = -c1, c2 = -c2, c3 = -c3;
    const std::int64_t t = c2 << k;
    std::int64_t d1 = ((c1 << (2 * k)) + t) * 3 + c3, d2 = (c3 + t) * 6, d3 = c3 * 6;
    std::int64_t pos = 0;
    for (int m = 1; m <= n; ++m) {
      pos += d1;
      d1 += d2;
      d2 += d3;
      std::int64_t v = pos >> (3 * k);
      if (negate) v = -v;
      const std::int32_t value = static_cast<std::int32_t>(v + P[0]);
      const int at = reverse ? n - m : m;
      (axis == 0 ? x : y)[at] = value;
    }
  }
  return n;
}

namespace {
// The polygon being written into the free part of the buffer.
struct Poly {
  std::int16_t* x;
  std::int16_t* y;
  std::int16_t* ends;
  int cap, n = 0, contours = 0, contour_cap;
  bool full = false;
  void put(std::int32_t vx, std::int32_t vy) {
    if (n >= cap) {
      full = true;
      return;
    }
    x[n] = static_cast<std::int16_t>(vx), y[n] = static_cast<std::int16_t>(vy);
    ++n;
  }
  void end_contour() {
    if (contours < contour_cap) ends[contours++] = static_cast<std::int16_t>(n - 1);
    else full = true;
  }
};

// A quadratic cut by recursive halving into 2^depth chords. The coordinates are carried
// with 2 depth fraction bits, so that every midpoint is exact, and the chord points are
// rounded to the nearest sub-pixel at the end: halving whole sub-pixels at every level
// drops a fraction each time, and at depth 4 to 6 the points drift up to two sub-pixels
// off the curve, which on a stretched request (a quarter pixel of y along a shallow edge)
// moves a crossing by pixels.
void quad_level(Poly& out, std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1, std::int64_t x2,
                std::int64_t y2, int depth, int bits) {
  if (depth == 0) {
    const std::int64_t h = bits ? std::int64_t{1} << (bits - 1) : 0;
    out.put(static_cast<std::int32_t>((x2 + h) >> bits), static_cast<std::int32_t>((y2 + h) >> bits));
    return;
  }
  const std::int64_t ax = (x0 + x1) >> 1, ay = (y0 + y1) >> 1, bx = (x1 + x2) >> 1, by = (y1 + y2) >> 1;
  const std::int64_t mx = (ax + bx) >> 1, my = (ay + by) >> 1;
  quad_level(out, x0, y0, ax, ay, mx, my, depth - 1, bits);
  quad_level(out, mx, my, bx, by, x2, y2, depth - 1, bits);
}

void quad(Poly& out, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
          int depth) {
  const int b = 2 * depth;
  quad_level(out, std::int64_t{x0} << b, std::int64_t{y0} << b, std::int64_t{x1} << b, std::int64_t{y1} << b,
             std::int64_t{x2} << b, std::int64_t{y2} << b, depth, b);
}

void flatten_quadratic_contour(Poly& out, const GlyphOutline* o, int start, int end) {
  // The contour without its closing point (it repeats the first).
  int n = end - start;
  if (n < 1) n = 1;
  auto X = [&](int i) { return static_cast<std::int32_t>(o->x.coord[start + (i % n + n) % n]); };
  auto Y = [&](int i) { return static_cast<std::int32_t>(o->y.coord[start + (i % n + n) % n]); };
  auto on = [&](int i) { return o->kinds[start + (i % n + n) % n] != 0; };
  int first = -1;
  for (int i = 0; i < n && first < 0; ++i)
    if (on(i)) first = i;
  std::int32_t sx, sy;
  if (first < 0) {  // only off-curve points: start at the midpoint of the first two
    sx = (X(0) + X(1)) >> 1, sy = (Y(0) + Y(1)) >> 1;
    first = 0;
  } else {
    sx = X(first), sy = Y(first);
  }
  const bool all_off = !on(first);
  out.put(sx, sy);
  std::int32_t cx = sx, cy = sy;
  int i = first + 1;
  const int stop = all_off ? first + n + 1 : first + n;
  while (i <= stop && !out.full) {
    if (i == stop) {
      if (cx != sx || cy != sy) out.put(sx, sy);
      break;
    }
    if (on(i)) {
      cx = X(i), cy = Y(i);
      out.put(cx, cy);
      ++i;
      continue;
    }
    // A control point; the end is the next on-curve point or the implied midpoint.
    const std::int32_t qx = X(i), qy = Y(i);
    std::int32_t ex, ey;
    const int next = i + 1;
    if (next >= stop) ex = sx, ey = sy;
    else if (on(next)) ex = X(next), ey = Y(next);
    else ex = (qx + X(next)) >> 1, ey = (qy + Y(next)) >> 1;
    const int k = curve_depth(2 * qx - cx - ex, 2 * qy - cy - ey);
    quad(out, cx, cy, qx, qy, ex, ey, k);
    cx = ex, cy = ey;
    i = (next < stop && on(next)) ? next + 1 : next;
    if (next >= stop) break;
  }
  if (out.n == 0 || out.x[out.n - 1] != sx || out.y[out.n - 1] != sy) out.put(sx, sy);
  out.end_contour();
}

// Arcs: every point with a bulge is preceded by the points of its arc from the point
// before (all bulges are already in sub-pixels: fifteen points an arc).
void flatten_arc_contour(Poly& out, const GlyphOutline* o, int start, int end) {
  FlattenParameters fp;
  fp.bulge_scale = 32768;
  out.put(o->x.coord[start], o->y.coord[start]);
  std::int32_t ax[16], ay[16];
  for (int i = start + 1; i <= end && !out.full; ++i) {
    const std::int16_t b = o->kinds[i];
    if (b != 0) {
      const int n = flatten_arc(fp, b, o->x.coord[i - 1], o->y.coord[i - 1], o->x.coord[i], o->y.coord[i], ax, ay);
      for (int m = 1; m <= n; ++m) out.put(ax[m], ay[m]);
    }
    out.put(o->x.coord[i], o->y.coord[i]);
  }
  out.end_contour();
}

void flatten_cubic_contour(Poly& out, const GlyphOutline* o, int start, int end) {
  out.put(o->x.coord[start], o->y.coord[start]);
  std::int32_t bx[65], by[65];
  for (int i = start + 1; i <= end && !out.full;) {
    if (o->kinds[i] != 0 || i + 2 > end) {
      out.put(o->x.coord[i], o->y.coord[i]);
      ++i;
      continue;
    }
    const std::int32_t px[4] = {o->x.coord[i - 1], o->x.coord[i], o->x.coord[i + 1], o->x.coord[i + 2]};
    const std::int32_t py[4] = {o->y.coord[i - 1], o->y.coord[i], o->y.coord[i + 1], o->y.coord[i + 2]};
    const int n = flatten_cubic_segment(px, py, bx, by);
    for (int m = 1; m <= n; ++m) out.put(bx[m], by[m]);
    i += 3;
  }
  out.end_contour();
}
}  // namespace

int flatten_outline(GlyphOutline* o, int kind, Work& w) {
  if (kind == 6) return 0;
  const std::size_t free = w.size > w.used ? w.size - w.used : 0;
  const std::size_t third = free / 3 >= 8 ? ((free / 3 + 3) / 4 * 4) - 4 : 0;
  const int cap = static_cast<int>(std::min<std::size_t>(third / 2, 32000));
  (void)kind;
  unsigned char* base = w.base + w.used;
  Poly out{reinterpret_cast<std::int16_t*>(base), reinterpret_cast<std::int16_t*>(base + third),
           reinterpret_cast<std::int16_t*>(base + 2 * third), cap, 0, 0, cap};
  int start = 0;
  for (int c = 0; c < o->contour_count && !out.full; ++c) {
    const int end = o->contour_ends[c];
    if (end >= start) {
      if (kind == 3) flatten_quadratic_contour(out, o, start, end);
      else if (kind == 2) flatten_arc_contour(out, o, start, end);
      else flatten_cubic_contour(out, o, start, end);
    }
    start = end + 1;
  }
  if (out.full) {
    w.needed = std::max<std::size_t>(w.needed, w.used + 3 * (static_cast<std::size_t>(out.n) * 2 + 1024) * 2);
    return 5000;
  }
  // Pack y and the contour ends behind the x values.
  std::int16_t* x = out.x;
  std::int16_t* y = x + out.n;
  std::memmove(y, out.y, sizeof(std::int16_t) * static_cast<std::size_t>(out.n));
  std::int16_t* ends = y + out.n;
  std::memmove(ends, out.ends, sizeof(std::int16_t) * static_cast<std::size_t>(out.contours));
  o->x.coord = x;
  o->y.coord = y;
  o->contour_ends = ends;
  o->point_count = static_cast<std::int16_t>(out.n);
  o->contour_count = static_cast<std::int16_t>(out.contours);
  o->kinds = nullptr;
  w.used += (static_cast<std::size_t>(2 * out.n + out.contours) * 2 + 7) / 8 * 8;
  w.needed = std::max(w.needed, w.used);
  return 0;
}

// ---------------------------------------------------------------- scan conversion

void insert_sorted(std::int16_t* a, int n, std::int16_t v) {
  if (n < 2) {
    a[0] = v;
    return;
  }
  int i = n - 1;
  while (i > 0 && a[i - 1] > v) {
    a[i] = a[i - 1];
    --i;
  }
  a[i] = v;
}

namespace {
// The row table: per row its crossings (column, and the winding direction beside it).
struct RowTable {
  int rows = 0, capacity = 0;
  std::int16_t* values = nullptr;   // rows x capacity columns
  std::int8_t* dirs = nullptr;      // the direction of each crossing
  std::int16_t* counts = nullptr;   // per row, counting also the crossings past the capacity
  bool overflow = false;
  void add(int row, std::int16_t column, int dir) {
    if (row < 1 || row > rows) return;
    std::int16_t& n = counts[row - 1];
    if (n >= capacity) {
      ++n;
      overflow = true;
      return;
    }
    std::int16_t* v = values + static_cast<std::size_t>(row - 1) * capacity;
    std::int8_t* d = dirs + static_cast<std::size_t>(row - 1) * capacity;
    int i = n;
    while (i > 0 && v[i - 1] > column) {
      v[i] = v[i - 1], d[i] = d[i - 1];
      --i;
    }
    v[i] = column, d[i] = static_cast<std::int8_t>(dir);
    ++n;
  }
};

std::int64_t floor_div(std::int64_t a, std::int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// Every scan line an edge crosses (half open: the lower end counts, the upper not), with
// the column of the crossing; on a column boundary a downward edge takes the column on
// its left and an upward edge the one on its right. Rows are scan lines of y_shift
// sub-pixels, columns pixels of x_shift sub-pixels. skip_top leaves out the upper end's
// scan line (a peak of the contour lying on it: see walk_all).
void walk_edge(RowTable& t, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, int y_shift, int x_shift,
               bool skip_top = false) {
  if (y0 == y1) return;
  const int dir = y1 > y0 ? 1 : -1;
  const std::int64_t one = 1 << y_shift, column = 1 << x_shift;
  const std::int64_t lo = std::min(y0, y1), hi = std::max(y0, y1);
  // Scan lines r with lo <= r one < hi.
  std::int64_t r = floor_div(lo + (skip_top ? one : one - 1), one);
  const std::int64_t last = floor_div(hi - 1, one);
  if (r < 1) r = 1;
  for (; r <= last && r <= t.rows; ++r) {
    const std::int64_t Y = r * one;
    // x at Y, as a fraction num / den with den > 0.
    const std::int64_t den = static_cast<std::int64_t>(y1) - y0;
    std::int64_t num = static_cast<std::int64_t>(x0) * den + (static_cast<std::int64_t>(x1) - x0) * (Y - y0);
    std::int64_t d = den;
    if (d < 0) num = -num, d = -d;
    // column = floor(x / column) = floor(num / (d column)), on a boundary by the direction.
    const std::int64_t q = d * column;
    std::int64_t col = floor_div(num, q);
    if (num % q == 0 && dir > 0) col -= 1;
    t.add(static_cast<int>(r), static_cast<std::int16_t>(std::clamp<std::int64_t>(col, -32000, 31999)), dir);
  }
}

// The same for the vertical sample lines x = (c + 1) one of the dropout table: the value
// is the first row whose sample lies at or below the crossing (x_shift and y_shift as for
// walk_edge).
void walk_column_edge(RowTable& t, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, int y_shift,
                      int x_shift) {
  if (x0 == x1) return;
  const int dir = x1 > x0 ? 1 : -1;
  const std::int64_t one = 1 << x_shift, row = 1 << y_shift;
  const std::int64_t lo = std::min(x0, x1), hi = std::max(x0, x1);
  std::int64_t c = floor_div(lo + one - 1, one) - 1;
  const std::int64_t last = floor_div(hi - 1, one) - 1;
  if (c < 0) c = 0;
  for (; c <= last && c < t.rows; ++c) {
    const std::int64_t X = (c + 1) * one;
    const std::int64_t den = static_cast<std::int64_t>(x1) - x0;
    std::int64_t num = static_cast<std::int64_t>(y0) * den + (static_cast<std::int64_t>(y1) - y0) * (X - x0);
    std::int64_t d = den;
    if (d < 0) num = -num, d = -d;
    const std::int64_t q = d * row;
    // A crossing exactly on a scan line counts that line as inside the span, whichever way
    // the edge runs: the row table takes a scan line at the upper end of an edge and not
    // at its lower end, so a span is empty exactly when both its ends get one value.
    const std::int64_t v = floor_div(num + q - 1, q);
    // Scan line 0 is no row of the table (rows start at 1, and the placement may put the
    // top of a glyph exactly on it): a crossing there counts with row 1, so that a thin
    // stroke touching that line drops out into row 1 instead of being lost.
    t.add(static_cast<int>(c) + 1, static_cast<std::int16_t>(std::clamp<std::int64_t>(v, 1, 31999)), dir);
  }
}

// Whether the point j of the closed contour start..end is a peak lying exactly on a scan
// line: the contour comes up to it and turns straight down again (points repeating it are
// passed over; a horizontal edge makes a flat top, no peak). Such a touching extreme gives
// no crossing: the two edges would each count its scan line, and the equal pair would
// become a pixel of its own.
bool peak_on_scan_line(const GlyphOutline* o, int start, int end, int j, int y_shift) {
  const std::int16_t* x = o->x.coord;
  const std::int16_t* y = o->y.coord;
  if (y[j] & ((1 << y_shift) - 1)) return false;
  const int n = end - start + 1;
  auto beside = [&](int step) {
    int k = j;
    for (int m = 1; m < n; ++m) {
      k = start + ((k - start + step) % n + n) % n;
      if (x[k] != x[j] || y[k] != y[j]) return k;
    }
    return j;
  };
  const int before = beside(-1), after = beside(1);
  return y[before] > y[j] && y[after] > y[j];
}

void walk_all(RowTable& t, const GlyphOutline* o, int y_shift, int x_shift, bool columns = false) {
  int start = 0;
  for (int c = 0; c < o->contour_count; ++c) {
    const int end = o->contour_ends[c];
    // An edge from i to k; its upper end is the start of a downward edge or the end of
    // an upward one.
    auto edge = [&](int i, int k) {
      const std::int32_t x0 = o->x.coord[i], y0 = o->y.coord[i], x1 = o->x.coord[k], y1 = o->y.coord[k];
      if (columns) return walk_column_edge(t, x0, y0, x1, y1, y_shift, x_shift);
      const bool skip = y0 != y1 && peak_on_scan_line(o, start, end, y1 > y0 ? i : k, y_shift);
      walk_edge(t, x0, y0, x1, y1, y_shift, x_shift, skip);
    };
    for (int i = start; i < end; ++i) edge(i, i + 1);
    if (end > start && (o->x.coord[end] != o->x.coord[start] || o->y.coord[end] != o->y.coord[start])) edge(end, start);
    start = end + 1;
  }
}

// The runs of one row under the nonzero winding rule: pairs (first column, column after
// the last), the value 32000 after them.
int row_runs(const RowTable& t, int row, std::int16_t* out) {
  const int n = std::min<int>(t.counts[row], t.capacity);
  const std::int16_t* v = t.values + static_cast<std::size_t>(row) * t.capacity;
  const std::int8_t* d = t.dirs + static_cast<std::size_t>(row) * t.capacity;
  int k = 0, winding = 0;
  std::int16_t begin = 0;
  for (int i = 0; i < n; ++i) {
    const int before = winding;
    winding += d[i];
    if (before == 0 && winding != 0) begin = v[i];
    if (before != 0 && winding == 0) {
      std::int16_t a = begin, b = v[i];
      if (a < 1) a = 1;
      if (b < a) b = a;
      if (k >= 2 && out[k - 1] >= a) {
        if (b > out[k - 1]) out[k - 1] = b;  // overlapping or touching runs merge
      } else {
        out[k++] = a, out[k++] = b;
      }
    }
  }
  return k;
}

// Strokes thinner than a pixel between two row samples: every empty span of a column
// (entered and left between the same two row samples v - 1 and v) is listed as
// column << 16 | v, in column order; v is held to 1 .. rows + 1 (rows 1 to n exist).
int dropout_pixels(const RowTable& cols, int rows, std::int32_t* out, int cap) {
  int n = 0;
  for (int c = 0; c < cols.rows; ++c) {
    const int k = std::min<int>(cols.counts[c], cols.capacity);
    const std::int16_t* v = cols.values + static_cast<std::size_t>(c) * cols.capacity;
    const std::int8_t* d = cols.dirs + static_cast<std::size_t>(c) * cols.capacity;
    int winding = 0;
    std::int16_t begin = 0;
    for (int i = 0; i < k; ++i) {
      const int before = winding;
      winding += d[i];
      if (before == 0 && winding != 0) begin = v[i];
      if (before != 0 && winding == 0 && v[i] == begin) {
        const int v = std::clamp<int>(begin, 1, rows + 1);  // between rows begin - 1 and begin
        if (n < cap) out[n++] = c << 16 | v;
      }
    }
  }
  std::sort(out, out + n);
  return n;
}

bool covers(const std::int16_t* runs, int k, int column) {
  for (int i = 0; i + 1 < k; i += 2)
    if (runs[i] <= column && column < runs[i + 1]) return true;
  return false;
}

constexpr int kNoLength = DropoutInspection::kNoLength;
}  // namespace

DropoutInspection inspect_dropout_row(const std::int16_t* v, int k, int c) {
  DropoutInspection in;
  for (int i = 0; i + 1 < k; i += 2) {
    if (v[i] <= c && c < v[i + 1]) {
      in.covered = true;
      return in;
    }
    if (v[i + 1] == c) in.prev = i;
    if (v[i] == c + 1 && in.next < 0) in.next = i;
  }
  if (in.next >= 0) in.length = v[in.next + 1] - v[in.next];
  else if (in.prev >= 0) in.length = v[in.prev + 1] - v[in.prev];
  return in;
}

int dropout_row(int v, int rows, const DropoutInspection& up, const DropoutInspection& down) {
  if (up.covered || down.covered) return 0;
  const int gu = up.length, gd = down.length;
  const bool both = gu != kNoLength && gd != kNoLength;
  int chosen = 0;
  if (both && up.gap() != down.gap()) chosen = up.gap() ? v : v - 1;
  if (both && !chosen && gu == gd) chosen = v;
  if (!chosen && gu > gd) chosen = v;
  if (gu < gd) chosen = v - 1;
  if (!chosen) chosen = std::clamp(v, 1, rows);
  return chosen;
}

namespace {

// The pixel at column c into a row's runs: it joins the two runs of a one-pixel gap,
// extends a run next to it, or becomes a run of its own (the row has room for it).
void add_dropout_pixel(std::int16_t* v, std::int32_t& k, int c, const DropoutInspection& in) {
  if (in.gap()) {
    v[in.prev + 1] = v[in.next + 1];
    std::memmove(v + in.next, v + in.next + 2, sizeof(std::int16_t) * static_cast<std::size_t>(k - in.next - 2));
    k -= 2;
  } else if (in.next >= 0) {
    v[in.next] = static_cast<std::int16_t>(c);
  } else if (in.prev >= 0) {
    v[in.prev + 1] = static_cast<std::int16_t>(c + 1);
  } else {
    int at = 0;
    while (at < k && v[at] < c) at += 2;
    std::memmove(v + at + 2, v + at, sizeof(std::int16_t) * static_cast<std::size_t>(k - at));
    v[at] = static_cast<std::int16_t>(c), v[at + 1] = static_cast<std::int16_t>(c + 1);
    k += 2;
  }
}
}  // namespace

int scan_glyph(GlyphOutline* o, const ScaleState* s, const PrecisionBlock* p, GlyphImage* image, Work& w) {
  image->runs = nullptr;
  image->row_offsets = nullptr;
  image->row_counts = nullptr;
  image->row_count = image->value_count = 0;
  if (s->flags & kMetricsOnly) return 0;
  const int shift = p->y.shift;
  const int rows = (s->raster_height >> shift) + 1;
  int capacity = 30;
  for (int pass = 0; pass < 2; ++pass) {
    const std::size_t per_row = static_cast<std::size_t>(capacity) * 3;
    const std::size_t table = static_cast<std::size_t>(rows) * (per_row + 2) + 64;
    const std::size_t runs_bytes = static_cast<std::size_t>(rows) * (static_cast<std::size_t>(capacity) + 2) * 2 + 4 * rows + 64;
    const std::size_t need = w.used + table + runs_bytes + 64;
    if (need > w.size) {
      w.needed = std::max(w.needed, need);
      return 5000;
    }
    unsigned char* at = w.base + w.used;
    RowTable t;
    t.rows = rows;
    t.capacity = capacity;
    t.counts = reinterpret_cast<std::int16_t*>(at);
    t.values = t.counts + rows;
    t.dirs = reinterpret_cast<std::int8_t*>(t.values + static_cast<std::size_t>(rows) * capacity);
    std::memset(t.counts, 0, sizeof(std::int16_t) * rows);
    if (!(s->flags & kSkipEdgeWalk)) walk_all(t, o, shift, p->x.shift);
    if (t.overflow) {
      if (pass == 1) return 4;
      int most = 0;
      for (int r = 0; r < rows; ++r) most = std::max<int>(most, t.counts[r]);
      capacity = most + 1;
      continue;
    }
    // With dropout control: the columns walked the same way, their empty spans as pixels.
    std::size_t after_table = w.used + (table + 7) / 8 * 8;
    std::int32_t* drops = nullptr;
    int drop_count = 0;
    if (s->dropout) {
      const int columns = (s->raster_width >> p->x.shift) + 2;
      int ccap = 30;
      for (int cpass = 0; cpass < 2; ++cpass) {
        const std::size_t ctable = static_cast<std::size_t>(columns) * (static_cast<std::size_t>(ccap) * 3 + 2) + 64;
        const std::size_t dbytes = static_cast<std::size_t>(columns) * ccap * 2 + 64;
        const std::size_t cneed = after_table + ctable + dbytes + runs_bytes + 64;
        if (cneed > w.size) {
          w.needed = std::max(w.needed, cneed);
          return 5000;
        }
        RowTable ct;
        ct.rows = columns;
        ct.capacity = ccap;
        ct.counts = reinterpret_cast<std::int16_t*>(w.base + after_table);
        ct.values = ct.counts + columns;
        ct.dirs = reinterpret_cast<std::int8_t*>(ct.values + static_cast<std::size_t>(columns) * ccap);
        std::memset(ct.counts, 0, sizeof(std::int16_t) * columns);
        if (!(s->flags & kSkipEdgeWalk)) walk_all(ct, o, shift, p->x.shift, true);
        if (ct.overflow) {
          int most = 0;
          for (int c = 0; c < columns; ++c) most = std::max<int>(most, ct.counts[c]);
          ccap = most + 1;
          if (cpass == 1) break;  // no dropout table then, as when it overflows twice
          continue;
        }
        drops = reinterpret_cast<std::int32_t*>(w.base + ((after_table + ctable + 7) / 8 * 8));
        drop_count = dropout_pixels(ct, rows, drops, static_cast<int>(dbytes / 4) - 4);
        after_table = (reinterpret_cast<unsigned char*>(drops + drop_count) - w.base + 7) / 8 * 8;
        break;
      }
    }
    // The run lists behind the tables. First every row's runs go to a slot of their own
    // with room for the dropout pixels that may come to it (each pixel is a candidate for
    // two rows); the dropout pixels are added column by column; then row by row the empty
    // runs are repaired and the rows compacted to the front. Rows are counted from 1,
    // trailing empty rows dropped.
    auto* slot = reinterpret_cast<std::int32_t*>(w.base + after_table);  // rows + 1 starts
    std::int32_t* len = slot + rows + 1;                                   // rows lengths
    const std::size_t runs_at = (after_table + static_cast<std::size_t>(2 * rows + 1) * 4 + 7) / 8 * 8;
    if (runs_at + 64 > w.size) {
      w.needed = std::max(w.needed, runs_at + 64);
      return 5000;
    }
    auto* runs = reinterpret_cast<std::int16_t*>(w.base + runs_at);
    for (int r = 0; r < rows; ++r) len[r] = 0;
    for (int i = 0; i < drop_count; ++i) {
      const int v = drops[i] & 0xFFFF;
      if (v <= rows) ++len[v - 1];
      if (v >= 2) ++len[v - 2];
    }
    slot[0] = 0;
    for (int r = 0; r < rows; ++r) slot[r + 1] = slot[r] + std::min<int>(t.counts[r], capacity) + 1 + 2 * len[r];
    auto* offsets = reinterpret_cast<std::int32_t*>(w.base + (runs_at + (static_cast<std::size_t>(slot[rows]) + 1) * 2 + 7) / 8 * 8);
    if (reinterpret_cast<unsigned char*>(offsets + rows + 2) > w.base + w.size) {
      w.needed = std::max<std::size_t>(w.needed, reinterpret_cast<unsigned char*>(offsets + rows + 2) - w.base + 64);
      return 5000;
    }
    for (int r = 0; r < rows; ++r) len[r] = row_runs(t, r, runs + slot[r]);
    for (int i = 0; i < drop_count; ++i) {
      const int c = drops[i] >> 16, v = drops[i] & 0xFFFF;
      if (c < 1) continue;
      auto look = [&](int row) {
        return row >= 1 && row <= rows ? inspect_dropout_row(runs + slot[row - 1], len[row - 1], c) : DropoutInspection{};
      };
      const DropoutInspection up = look(v - 1), down = look(v);
      const int row = dropout_row(v, rows, up, down);
      if (!row) continue;
      add_dropout_pixel(runs + slot[row - 1], len[row - 1], c, row == v ? down : row == v - 1 ? up : look(row));
    }
    int last_row = rows;
    while (last_row > 0 && t.counts[last_row - 1] == 0 && len[last_row - 1] == 0) --last_row;
    int value = 0;
    const std::int16_t* prev = runs;  // the final row above (compacted), the row below still in its slot
    int prev_k = 0;
    for (int r = 0; r < last_row; ++r) {
      std::int16_t* row = runs + slot[r];
      int k = len[r];
      const std::int16_t* next = runs + (r + 1 < last_row ? slot[r + 1] : 0);
      const int next_k = r + 1 < last_row ? len[r + 1] : 0;
      // An empty run (a stroke thinner than a pixel between two samples) gets one pixel:
      // on its left when a neighbouring row has ink there, else its own column.
      for (int i = 0; i + 1 < k; i += 2) {
        if (row[i] != row[i + 1]) continue;
        const int sc = row[i];
        const bool left = sc - 1 >= 1 && (covers(prev, prev_k, sc - 1) || covers(next, next_k, sc - 1));
        if (sc - 1 <= 0) row[i] = 1, row[i + 1] = 2;
        else if (left) row[i] = static_cast<std::int16_t>(sc - 1), row[i + 1] = static_cast<std::int16_t>(sc);
        else row[i + 1] = static_cast<std::int16_t>(sc + 1);
      }
      // Merge runs that now touch or overlap.
      int m = 0;
      for (int i = 0; i + 1 < k; i += 2) {
        if (m >= 2 && row[m - 1] >= row[i]) {
          if (row[i + 1] > row[m - 1]) row[m - 1] = row[i + 1];
        } else {
          row[m++] = row[i], row[m++] = row[i + 1];
        }
      }
      k = m;
      offsets[r] = value;
      std::memmove(runs + value, row, sizeof(std::int16_t) * static_cast<std::size_t>(k));
      row = runs + value;
      row[k] = 32000;
      prev = row, prev_k = k;
      value += k + 1;
    }
    offsets[last_row] = value;
    offsets[last_row + 1] = 0;
    runs[value] = 32323;
    image->runs = runs;
    image->row_offsets = offsets;
    image->row_counts = t.counts;
    image->row_count = last_row;
    image->value_count = value;
    w.used = (reinterpret_cast<unsigned char*>(offsets + last_row + 2) - w.base + 7) / 8 * 8;
    w.needed = std::max(w.needed, w.used);
    return 0;
  }
  return 4;
}
