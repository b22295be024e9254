// Scan conversion of QK outlines into crossing lists.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "char_geometry.h"
#include "grey_bitmap.h"
#include "outline_toolbox.h"

namespace {

constexpr std::int16_t kEnd = 32000;       // terminator of a column's list
constexpr std::int16_t kAreaEnd = 32323;   // after the last compacted list
constexpr int kMaxColumns = 15000;

// Working values of one conversion (static storage, one thread at a time).
struct ScanState {
  float step = 1;
  int columns = 0;
  std::int16_t* list = nullptr;
  int capacity = 0;
  std::int32_t* index = nullptr;
  std::int16_t* parity = nullptr;
  int status = 0;
  float penX = 0, penY = 0;
  const short* kinds = nullptr;
  const float* x = nullptr;
  const float* y = nullptr;
  const float* tx = nullptr;
  const float* ty = nullptr;
  const float* g = nullptr;
  const float* cx = nullptr;
  const float* cy = nullptr;
  const float* cl = nullptr;
  // While a whole outline is scanned, the crossings are kept aside and written into
  // the list area once at the end (live): each column's rows sorted as they come, a row
  // that comes an even number of times cancelled out: the same lists as the list area
  // gives. Only while the area could not possibly be full: else (tooFull) the outline is
  // scanned once more keeping the lists sorted as they grow (exact), which finds where
  // the area fills.
  bool live = false;
  bool exact = false;
  bool tooFull = false;
  // Kept aside at once (live and not exact), and the bounds of that: rows up to rowLimit,
  // while the crossings added and the column's own stay within room.
  bool keepAside = false;
  int rowLimit = 0;
  long long room = 0;
  // Whether the crossings are counted against room: not when the outline cannot add so
  // many (every segment meets a column at most four times, as two arcs).
  bool counting = true;
  // Kept aside uncounted (keepAside and not counting), for heights keptLow .. keptHigh.
  bool kept = false;
  float keptLow = 0, keptHigh = 0;
  long long added = 0;          // crossings added while live (cancelled ones included)
  std::vector<int> calls;       // crossings added to each column while live
  // Each column's rows while live, kept sorted as they come in (slots of `width` words a
  // column, column c at c * width: a word below every row, then `held` rows in use); a row
  // that comes in again leaves.
  std::vector<std::int16_t> slots;
  std::vector<int> held;
  int width = 16;
  std::vector<std::vector<std::int16_t>> columnRows;  // exact
  long long liveWords = 0;  // exact: the words the lists would take compacted (each with its end)
  // The biarcs the extent worked out, by the segment's first point, for the scan of the
  // same points and tangents (marked with the conversion they belong to).
  struct Arcs {
    unsigned mark = 0;
    bool ok = false;
    float r1, r2, c1x, c1y, c2x, c2y, jx, jy;
  };
  std::vector<Arcs> arcs;
  unsigned arcsMark = 0;  // the conversion whose biarcs the scan may take (0: none)
  unsigned conversions = 0;
  // How far the shift moved each point from the coordinates the tangent data were worked
  // out for (exact: the difference of two floats).
  std::vector<double> moveBy;
  // The curve runs whose tangent data are worked out again: first and last points, the
  // start of their contour.
  std::vector<int> runA, runB, runFirst;
};
ScanState S;

int RoundAway(double v) {
  // Within the clamps, a whole number nearer to zero after adding a half is its floor.
  if (v >= 0 && v < 1e9) return static_cast<int>(v + 0.5);
  if (v < 0 && v > -1e9) return -static_cast<int>(-v + 0.5);
  const double r = v >= 0 ? std::floor(v + 0.5) : -std::floor(-v + 0.5);
  if (r > 1e9) return 1000000000;
  if (r < -1e9) return -1000000000;
  return static_cast<int>(r);
}

int Trunc(double v) {
  if (v > -1e9 && v < 1e9) return static_cast<int>(v);  // (not a NaN)
  if (!(v == v)) return 0;
  if (v > 1e9) return 1000000000;
  if (v < -1e9) return -1000000000;
  return static_cast<int>(v);
}

// Start (1-based position in the list area) of column c's list.
inline int& Start(int c) { return S.index[c + 1]; }
inline int& Used() { return S.index[0]; }
inline std::int16_t& L(int pos) { return S.list[pos - 1]; }

// Clears the 100 words from position `to` on (as far as the area reaches).
inline void ClearAfter(int to) {
  const int words = std::min(100, S.capacity - to + 1);
  if (words > 0) std::fill_n(S.list + (to - 1), words, std::int16_t{0});
}


void InitStore(int columns) {
  S.columns = columns;
  Used() = columns;
  S.index[1] = columns;
  for (int c = 1; c <= columns; ++c) {
    Start(c) = c;
    L(c) = kEnd;
    S.parity[c - 1] = 1;
  }
}

// Biarc of the segment j -> k with unit tangents t1 at j and t2 at k: radii, centres and
// junction. false when the segment is to be scanned as a straight line.
bool Biarc(float x1, float y1, float t1x, float t1y, float x2, float y2, float t2x, float t2y,
           float chx, float chy, float chl, float& r1, float& r2, float& c1x, float& c1y, float& c2x,
           float& c2y, float& jx, float& jy) {
  float s1 = 0, s2 = 0, co1 = 0, co2 = 0;
  int flag = 0;
  tangent_side_test_(chx, chy, t1x, t1y, t2x, t2y, s1, s2, co1, co2, flag);
  if (flag == 0) return false;
  if (1.0f - co1 == 0.0f) return false;
  const float e = (1.0f - co2) / (1.0f - co1);
  const float den = e * s1 + s2;
  if (den == 0.0f) return false;
  r2 = chl / den;
  r1 = e * r2;
  if (r1 == 0.0f || r2 == 0.0f || !std::isfinite(r1) || !std::isfinite(r2)) return false;
  if (flag == -1) { r1 = -r1; r2 = -r2; }
  c1x = x1 + r1 * -t1y;
  c1y = y1 + r1 * t1x;
  c2x = x2 + r2 * -t2y;
  c2y = y2 + r2 * t2x;
  jx = c1x + r1 * chy;
  jy = c1y + r1 * -chx;
  return true;
}

// The tangent at the far end k of a curve segment: a corner that ends a run keeps its
// arrival tangent in the coefficients (positions k - 2 and k - 1).
void EndTangent(const short* kinds, const float* tx, const float* ty, const float* g, int k, bool runEnd,
                float& t2x, float& t2y) {
  if (runEnd && kinds[k - 1] == 13 && k >= 3) {
    t2x = g[k - 3];
    t2y = g[k - 2];
  } else {
    t2x = tx[k - 1];
    t2y = ty[k - 1];
  }
}

void AddCrossingSlow(int c, int r);

// The first word of every column's slots: below every row that is kept aside (those are
// -31990 and up), so the search for a row's place stops there.
constexpr std::int16_t kBelowRows = -32768;

void MarkSlots(std::vector<std::int16_t>& slots, int width) {
  for (std::size_t i = 0; i < slots.size(); i += static_cast<std::size_t>(width)) slots[i] = kBelowRows;
}

// Column c's rows kept aside.
inline std::int16_t* HeldRows(int c) {
  return S.slots.data() + static_cast<std::size_t>(c) * static_cast<std::size_t>(S.width) + 1;
}

// Room for twice as many rows a column (the rows held move to their new slots).
void WidenSlots() {
  const int from = S.width, to = 2 * from;
  const std::size_t columns = static_cast<std::size_t>(S.columns) + 1;
  std::vector<std::int16_t> wider(columns * static_cast<std::size_t>(to));
  MarkSlots(wider, to);
  for (std::size_t c = 1; c < columns; ++c)
    std::copy_n(S.slots.data() + c * static_cast<std::size_t>(from) + 1, S.held[c],
                wider.data() + c * static_cast<std::size_t>(to) + 1);
  S.slots.swap(wider);
  S.width = to;
}

// Row r into a column's sorted rows (b, h of them, with room for one more), or out of them
// when it is held already. The rows above it move up while the place is looked for; a row
// that leaves takes them back down.
inline void ToggleSortedRow(std::int16_t* b, int& h, std::int16_t row) {
  const int count = h;
  int i = count;
  while (b[i - 1] > row) {  // (b[-1] is below every row)
    b[i] = b[i - 1];
    --i;
  }
  if (b[i - 1] == row) {
    for (int k = i - 1; k < count - 1; ++k) b[k] = b[k + 2];
    h = count - 1;
    return;
  }
  b[i] = row;
  h = count + 1;
}

// The same for column c.
inline void ToggleRow(int c, std::int16_t row) {
  int& h = S.held[static_cast<std::size_t>(c)];
  if (h == S.width - 1) WidenSlots();  // room for one more row before any moves
  ToggleSortedRow(HeldRows(c), h, row);
}

// Adds a crossing of column c at row r (add_crossing_): while a whole outline is scanned
// and the area cannot be full, it is kept aside at once.
inline void AddCrossing(int c, int r) {
  if (S.keepAside && static_cast<unsigned>(c - 1) < static_cast<unsigned>(S.columns) && r <= S.rowLimit &&
      r >= -31990) {
    if (!S.counting) {
      ++S.parity[c - 1];
      ToggleRow(c, static_cast<std::int16_t>(r));
      return;
    }
    int& mine = S.calls[static_cast<std::size_t>(c)];
    if (S.added + mine <= S.room) {
      ++S.added;
      ++mine;
      ++S.parity[c - 1];  // each crossing added or cancelled turns the column's parity
      ToggleRow(c, static_cast<std::int16_t>(r));
      return;
    }
  }
  AddCrossingSlow(c, r);
}

// The crossings of one line or arc. Kept: each is kept aside at once, as AddCrossing does
// while the outline is scanned whole with no count against room and no stop, for a row
// known to be storable (a column outside the scan takes none, as there), with the rows
// kept aside held at hand for the segment. Else AddCrossing.
template <bool kKept>
struct Crossings {
  void Add(int c, int r) { AddCrossing(c, r); }
  void AddWithin(int c, int r) { AddCrossing(c, r); }
  static int Row(double v) { return RoundAway(v); }
};

template <>
struct Crossings<true> {
  int* held = S.held.data();
  std::int16_t* slots = S.slots.data();
  int width = S.width;
  unsigned columns = static_cast<unsigned>(S.columns);

  void Add(int c, int r) {
    if (static_cast<unsigned>(c - 1) < columns) AddWithin(c, r);
  }
  // For a column known to lie within the scan (1 .. S.columns): ToggleRow. (The column's
  // parity counter is left as it is: once the scan is through, every column kept aside
  // gets 1 + its rows.)
  void AddWithin(int c, int r) {
    const std::int16_t row = static_cast<std::int16_t>(r);
    int& h = held[c];
    if (h == width - 1) {  // room for one more row before any moves
      WidenSlots();
      slots = S.slots.data();
      width = S.width;
    }
    ToggleSortedRow(slots + static_cast<std::size_t>(c) * static_cast<std::size_t>(width) + 1, h, row);
  }
  // RoundAway of a height kept aside (well within -1e9 .. 1e9).
  static int Row(double v) { return v >= 0 ? static_cast<int>(v + 0.5) : -static_cast<int>(-v + 0.5); }
};

// Whether every crossing at a height from lo to hi can be kept aside at once (Crossings<true>):
// the scan keeps crossings aside uncounted, has not stopped, and the heights lie well
// within those whose rows can be stored (keptLow .. keptHigh, a few rows inside).
inline bool KeptWithin(float lo, float hi) {
  return S.kept && lo >= S.keptLow && hi <= S.keptHigh && !S.status;
}

// The columns a line from (px, py) crosses. Level: the slope is zero, and the line meets
// every column at the row of its own height (slope * f + py is py, or a zero for a zero).
// Within: every column the line meets lies within the scan (1 .. S.columns).
template <bool kKept, bool kLevel, bool kWithin = false>
void LineColumns(float px, float py, float dx, float slope) {
  const int d = dx > 0 ? 1 : -1;
  const float step = S.step;
  const int guards = S.columns + 2;
  const int levelRow = kLevel ? RoundAway(py / step) : 0;
  int c = Trunc(px / step) + (d == -1 ? 1 : 0);
  if (float(c) * step == px) c -= d;
  Crossings<kKept> to;
  for (int guard = 0; guard <= guards; ++guard) {
    c += d;
    const float f = float(c) * step - px;
    if ((dx - f) * float(d) <= 0) break;
    const int row = kLevel ? levelRow : to.Row((slope * f + py) / step);
    if constexpr (kWithin) to.AddWithin(c, row);
    else to.Add(c, row);
    if (!kKept && S.status) break;
  }
}

// The crossings of a line from px to px + dx kept aside at once. The columns it meets lie
// between those of its ends (their floors, give or take one for the rounding of the column
// positions): when those lie well within the scan, no column needs the bound test.
template <bool kLevel>
void KeptLineColumns(float px, float py, float dx, float slope) {
  const float step = S.step;
  const float x = px + dx;
  const int lo = Trunc(std::min(px, x) / step) - 2, hi = Trunc(std::max(px, x) / step) + 2;
  if (lo >= 1 && hi <= S.columns) LineColumns<true, kLevel, true>(px, py, dx, slope);
  else LineColumns<true, kLevel>(px, py, dx, slope);
}

// The line to (x, y) from the pen.
void LineTo(float x, float y) {
  const float px = S.penX, py = S.penY;
  const float dx = x - px;
  if (std::isfinite(x) && std::isfinite(y) && std::isfinite(px) && std::isfinite(py) &&
      std::fabs(dx) >= 0.001f) {
    const float slope = (y - py) / dx;
    const bool kept = KeptWithin(std::min(py, y), std::max(py, y));
    if (slope == 0) {
      if (kept) KeptLineColumns<true>(px, py, dx, slope);
      else LineColumns<false, true>(px, py, dx, slope);
    } else {
      if (kept) KeptLineColumns<false>(px, py, dx, slope);
      else LineColumns<false, false>(px, py, dx, slope);
    }
  }
  S.penX = x;
  S.penY = y;
}

// Whether the direction (ux, uy) from the centre lies on the arc from a to b about the
// centre, turning left when ccw (cross products only).
bool OnArc(double ax, double ay, double bx, double by, double ux, double uy, bool ccw) {
  if (!ccw) { ay = -ay; by = -by; uy = -uy; }  // mirror: a clockwise arc turns left
  auto cross = [](double px, double py, double qx, double qy) { return px * qy - py * qx; };
  const double ab = cross(ax, ay, bx, by);
  const double au = cross(ax, ay, ux, uy), ub = cross(ux, uy, bx, by);
  if (ab > 0 || (ab == 0 && ax * bx + ay * by > 0)) return au >= 0 && ub >= 0;  // sweep up to 180 degrees
  // More than half a turn: everything but the part from b round to a.
  return !(cross(bx, by, ux, uy) > 0 && cross(ux, uy, ax, ay) > 0);
}

// With withY false only the x extent is widened.
[[gnu::always_inline]] inline void ArcExtent(float sx, float sy, float ex, float ey, float cx, float cy, float r, float& xmin,
               float& xmax, float& ymin, float& ymax, bool withY = true) {
  const float R = std::fabs(r);
  const bool ccw = r > 0;
  // Only a side the circle reaches beyond the extent so far can widen it (mostly none).
  const bool right = xmax < cx + R, left = cx - R < xmin;
  if (!withY && !right && !left) return;
  const double ax = sx - cx, ay = sy - cy, bx = ex - cx, by = ey - cy;
  if (right && OnArc(ax, ay, bx, by, 1, 0, ccw)) xmax = cx + R;
  if (left && OnArc(ax, ay, bx, by, -1, 0, ccw)) xmin = cx - R;
  if (!withY) return;
  if (ymax < cy + R && OnArc(ax, ay, bx, by, 0, 1, ccw)) ymax = cy + R;
  if (cy - R < ymin && OnArc(ax, ay, bx, by, 0, -1, ccw)) ymin = cy - R;
}

// The rows kept aside into the list area, column after column, each column's parity
// counter 1 + its rows.
void WriteHeld(int nc) {
  int to = 1;
  for (int c = 1; c <= nc; ++c) {
    Start(c) = to;
    const int h = S.held[static_cast<std::size_t>(c)];
    const std::int16_t* b = HeldRows(c);
    std::copy_n(b, h, S.list + (to - 1));
    to += h;
    L(to++) = kEnd;
    S.parity[c - 1] = static_cast<std::int16_t>(1 + h);
  }
  Used() = to - 1;
}

// The lowest and highest rows kept aside in columns first .. last (first and last holding
// rows).
[[gnu::noinline]] void HeldRowRange(int first, int last, int& low0, int& high0) {
  const int* const held = S.held.data();
  int lo = HeldRows(first)[0], hi = HeldRows(first)[held[first] - 1];
  for (int c = first + 1; c <= last; ++c) {
    const int h = held[c];
    if (h == 0) continue;
    const std::int16_t* b = HeldRows(c);
    lo = std::min<int>(lo, b[0]);
    hi = std::max<int>(hi, b[h - 1]);
  }
  low0 = lo;
  high0 = hi;
}

// The rows kept aside in columns first .. last, each moved by delta, as the lists of
// columns 1 .. last - first + 1 in column order (their parity counters 1 + their rows);
// the position after the last list's end.
[[gnu::noinline]] int WriteKeptLists(int first, int last, int delta, std::int16_t* parity) {
  // (The stores below go to the index, counters and list area: what they read is held
  // here.)
  const int* const held = S.held.data();
  const std::int16_t* const slots = S.slots.data();
  const std::size_t width = static_cast<std::size_t>(S.width);
  std::int32_t* const starts = S.index + 2;
  std::int16_t* const list = S.list;
  const int wide = S.capacity - 108;  // the last start that takes eight words at once
  int to = 1;
  for (int c = first; c <= last; ++c) {
    const int k = c - first + 1;
    const int h = held[c];
    const std::int16_t* b = slots + static_cast<std::size_t>(c) * width + 1;  // HeldRows(c)
    starts[k - 1] = to;  // Start(k)
    parity[k - 1] = static_cast<std::int16_t>(1 + h);
    std::int16_t* const into = list + (to - 1);
#if defined(__SSE2__)
    if (h <= 8 && to <= wide) {
      // Eight words at once (a column's slot holds them; the list words past its end
      // are written again by the next list or cleared after the last).
      const __m128i rows = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(into),
                       _mm_add_epi16(rows, _mm_set1_epi16(static_cast<short>(delta))));
    } else
#endif
    {
      for (int i = 0; i < h; ++i) into[i] = static_cast<std::int16_t>(b[i] + delta);
    }
    to += h;
    list[to - 1] = kEnd;  // L(to)
    ++to;
  }
  return to;
}

}  // namespace

// ---------------------------------------------------------------- crossing store

void add_crossing_(const int& c, const int& r) { AddCrossing(c, r); }

namespace {

void AddCrossingSlow(int c, int r) {
  if (c < 1 || c > S.columns) return;  // beyond the columns: nothing to sample there
  if (r > 31990 - S.columns || r < -31990) {
    S.status = 1;  // cannot be stored next to the list markers
    return;
  }
  const std::int16_t row = static_cast<std::int16_t>(r);
  if (S.live && !S.exact) {
    // Kept aside unless the area could be full (AddCrossing): scanned once more, exactly.
    S.tooFull = true;
    S.status = 1;
    return;
  }
  if (S.live) {
    // The same answers as the list area gives: a crossing at a row already held cancels
    // it, and the area is full when its compacted lists and this one's grown copy would
    // not fit.
    std::vector<std::int16_t>& v = S.columnRows[static_cast<std::size_t>(c)];
    auto it = std::lower_bound(v.begin(), v.end(), row);
    if (it != v.end() && *it == row) {
      v.erase(it);
      --S.liveWords;
      --S.parity[c - 1];
      return;
    }
    if (S.liveWords + static_cast<long long>(v.size()) + 2 > S.capacity) {
      S.status = 1;
      return;
    }
    v.insert(it, row);
    ++S.liveWords;
    ++S.parity[c - 1];
    return;
  }
  const int start = Start(c);
  int n = 0, at = -1;
  while (L(start + n) != kEnd) {
    if (L(start + n) == row) at = n;
    ++n;
  }
  if (at >= 0) {
    // Two crossings at one row cancel.
    for (int k = at; k < n; ++k) L(start + k) = L(start + k + 1);
    --S.parity[c - 1];
    return;
  }
  if (Used() + n + 2 > S.capacity) {
    int st = 0;
    compact_crossings_(st);
    if (st || Used() + n + 2 > S.capacity) {
      S.status = 1;  // the area cannot hold the crossings
      return;
    }
  }
  const int from = Start(c);
  int to = Used() + 1;
  const int newStart = to;
  bool placed = false;
  for (int k = 0; k < n; ++k) {
    const std::int16_t v = L(from + k);
    if (!placed && row < v) { L(to++) = row; placed = true; }
    L(to++) = v;
  }
  if (!placed) L(to++) = row;
  L(to) = kEnd;
  Start(c) = newStart;
  Used() = to;
  ++S.parity[c - 1];
  if (Used() >= S.capacity - 1000) {
    int st = 0;
    compact_crossings_(st);
    if (st) S.status = 1;
  }
}

}  // namespace

void compact_crossings_(int& status) {
  status = 0;
  const int limit = 31990 - S.columns;
  for (int c = 1; c <= S.columns; ++c)
    for (int p = Start(c); L(p) != kEnd; ++p)
      if (L(p) > limit) { status = 1; return; }
  for (int c = 1; c <= S.columns; ++c) {
    int p = Start(c);
    while (L(p) != kEnd) ++p;
    L(p) = static_cast<std::int16_t>(kEnd - c);
  }
  const int used = Used();
  int to = 1;
  int p = 1;
  while (p <= used) {
    const int begin = p;
    while (p <= used && L(p) < kEnd - S.columns) ++p;
    if (p > used) break;
    const std::int16_t mark = L(p);
    if (mark != kEnd && mark >= kEnd - S.columns && mark < kEnd) {
      const int c = kEnd - mark;
      const int dest = to;
      for (int k = begin; k < p; ++k) L(to++) = L(k);
      L(to++) = kEnd;
      Start(c) = dest;
    }
    ++p;
  }
  const int count = to - 1;
  ClearAfter(to);
  if (to <= S.capacity) L(to) = kAreaEnd;
  Used() = count;
}

void crossing_extents_(int& first, int& last, int& low, int& high) {
  first = last = low = high = 0;
  if (S.columns <= 0) return;
  bool any = false;
  for (int c = 1; c <= S.columns; ++c) {
    const int s = Start(c);
    if (L(s) == kEnd) continue;
    int p = s;
    while (L(p + 1) != kEnd) ++p;
    if (!any) { first = c; low = L(s); high = L(p); any = true; }
    last = c;
    low = std::min<int>(low, L(s));
    high = std::max<int>(high, L(p));
  }
  if (!any) first = last = low = high = 1;
}

int cell_inside_(const int& c, const int& r) {
  if (c < 1 || c > S.columns) return 0;
  int p = Start(c);
  while (L(p) != kEnd && L(p + 1) != kEnd) {
    const int a = L(p), b = L(p + 1);
    if (r < a) return 0;
    if (r < b) return 1;
    p += 2;
  }
  return 0;
}

// ---------------------------------------------------------------- segments

void scan_line_segment_(const int& k) { LineTo(S.x[k - 1], S.y[k - 1]); }

namespace {

// The columns c0 .. c1 of an arc, all within the scan (the others take no crossings).
template <bool kKept>
void ArcColumns(const float y1, const float cx, const float cy, const float r, int c0, int c1, const float ylo,
                const float yhi) {
  const float st = S.step;
  Crossings<kKept> to;
  for (int c = c0; c <= c1 && (kKept || !S.status); ++c) {
    const float X = float(c) * st;
    float b = r * r - (X - cx) * (X - cx);
    if (b < 0 && b >= -0.0001f) b = -b;
    if (b < 0) continue;
    const float sq = std::sqrt(b);
    const float ya = cy - sq, yb = cy + sq;
    bool any = false;
    if (ya >= ylo && ya <= yhi) { to.AddWithin(c, to.Row(ya / st)); any = true; }
    if (yb >= ylo && yb <= yhi) { to.AddWithin(c, to.Row(yb / st)); any = true; }
    if (!any) {
      float yy;
      if (cy > y1) yy = cy > ya ? ya : yb;
      else yy = cy >= ya ? yb : ya;
      to.AddWithin(c, to.Row(yy / st));
    }
  }
}

// scan_arc_ with its values at hand.
void ScanArc(const float x1, const float y1, const float x2, const float y2, const float cx, const float cy,
             const float r) {
  const float st = S.step;
  int c0 = Trunc(std::min(x1, x2) / st) + 1;
  int c1 = Trunc(std::max(x1, x2) / st);
  const bool between = (cy > std::min(y1, y2)) && (cy < std::max(y1, y2));
  if (x1 > cx && x2 > cx && between) c1 = Trunc((cx + r) / st);
  if (x1 < cx && x2 < cx && between) c0 = Trunc((cx - r) / st) + 1;
  const float ylo = std::min(y1, y2), yhi = std::max(y1, y2);
  // Columns outside the scan take no crossings (nor stop the scan).
  c0 = std::max(c0, 1);
  c1 = std::min(c1, S.columns);
  S.penX = x2;
  S.penY = y2;
  if (c0 > c1) return;  // between two columns
  // Every height scanned lies within cy -+ the root of r * r (or of 0.0001 at most).
  const float reach = std::max(r, 0.01f);
  if (KeptWithin(cy - reach, cy + reach))
    ArcColumns<true>(y1, cx, cy, r, c0, c1, ylo, yhi);
  else
    ArcColumns<false>(y1, cx, cy, r, c0, c1, ylo, yhi);
}

}  // namespace

void scan_arc_(const float& x1, const float& y1, const float& x2, const float& y2, const float& cx,
               const float& cy, const float& r) {
  ScanArc(x1, y1, x2, y2, cx, cy, r);
}

void scan_curve_run_(const int& first, const int& last) {
  if (last - first < 2) {
    // A run of two points is a straight segment.
    if (last > first) scan_line_segment_(last);
    return;
  }
  for (int j = first; j < last && !S.status; ++j) {
    const int k = j + 1;
    float r1, r2, c1x, c1y, c2x, c2y, jx, jy;
    const float xj = S.x[j - 1], yj = S.y[j - 1], xk = S.x[k - 1], yk = S.y[k - 1];
    bool ok;
    const ScanState::Arcs* known =
        S.arcsMark && static_cast<std::size_t>(j) < S.arcs.size() && S.arcs[static_cast<std::size_t>(j)].mark == S.arcsMark
            ? &S.arcs[static_cast<std::size_t>(j)]
            : nullptr;
    if (known) {
      ok = known->ok;
      r1 = known->r1, r2 = known->r2, c1x = known->c1x, c1y = known->c1y;
      c2x = known->c2x, c2y = known->c2y, jx = known->jx, jy = known->jy;
    } else {
      float t2x, t2y;
      EndTangent(S.kinds, S.tx, S.ty, S.g, k, k == last, t2x, t2y);
      ok = Biarc(xj, yj, S.tx[j - 1], S.ty[j - 1], xk, yk, t2x, t2y, S.cx[j - 1], S.cy[j - 1], S.cl[j - 1], r1, r2,
                 c1x, c1y, c2x, c2y, jx, jy);
    }
    if (!ok) {
      scan_line_segment_(k);
      continue;
    }
    S.penX = xj;
    S.penY = yj;
    if (std::fabs(r1) < S.step) LineTo(jx, jy);
    else ScanArc(xj, yj, jx, jy, c1x, c1y, std::fabs(r1));
    if (std::fabs(r2) < S.step) LineTo(xk, yk);
    else ScanArc(jx, jy, xk, yk, c2x, c2y, std::fabs(r2));
  }
}

namespace {

// Whether every one of the first `count` parity counters is odd (eight counters a step
// where SSE2 is at hand).
bool AllOdd(const std::int16_t* parity, int count) {
  int c = 0;
#if defined(__SSE2__)
  __m128i even = _mm_setzero_si128();
  const __m128i one = _mm_set1_epi16(1);
  for (; c + 8 <= count; c += 8)
    even = _mm_or_si128(even, _mm_andnot_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(parity + c)), one));
  if (_mm_movemask_epi8(_mm_cmpeq_epi16(even, _mm_setzero_si128())) != 0xffff) return false;
#endif
  for (; c < count; ++c)
    if ((parity[c] & 1) == 0) return false;
  return true;
}

// Whether any of the first `count` counts is odd.
bool AnyOdd(const int* counts, int count) {
  int c = 0;
  unsigned odd = 0;
#if defined(__SSE2__)
  __m128i bits = _mm_setzero_si128();
  for (; c + 4 <= count; c += 4)
    bits = _mm_or_si128(bits, _mm_loadu_si128(reinterpret_cast<const __m128i*>(counts + c)));
  odd = static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(_mm_slli_epi32(bits, 31))));
#endif
  for (; c < count; ++c) odd |= static_cast<unsigned>(counts[c]) & 1u;
  return odd != 0;
}

}  // namespace

void scan_contours_(const std::int16_t* area, const short* kinds, const float* x, const float* y,
                    int& status) {
  status = 0;
  S.kinds = kinds;
  S.x = x;
  S.y = y;
  const int contours = (char_geometry::get_pair(area) - 2) / 6;
  for (int j = 1; j <= contours && !S.status; ++j) {
    int sense = 0, level = 0, first = 0, last = 0, st = 0;
    qk4poi_(area, j, sense, level, first, last, st);
    if (st || first < 1 || last <= first) continue;
    // Open contours are not filled.
    if (x[first - 1] != x[last - 1] || y[first - 1] != y[last - 1]) continue;
    S.penX = x[first - 1];
    S.penY = y[first - 1];
    int i = first + 1;
    while (i <= last && !S.status) {
      const short k = kinds[i - 1];
      if (k == 12) {
        S.penX = x[i - 1];
        S.penY = y[i - 1];
        ++i;
      } else if (k == 13 || k == 15) {
        scan_line_segment_(i);
        ++i;
      } else if (k == 14) {
        int e = i;
        while (e < last && kinds[e] == 14) ++e;  // e: last curve point of the run
        int end = e;
        if (e < last) {
          const short nk = kinds[e];
          if (nk == 13 || nk == 15) end = e + 1;  // ends at the next corner or tangent point
        }
        scan_curve_run_(i - 1, end);
        i = end + 1;
      } else {
        ++i;  // other kinds take no part
      }
    }
    // (While the crossings are kept aside, a column's parity counter is 1 + its rows held,
    // give or take two for each row that left again.)
    const bool odd = S.keepAside ? AnyOdd(S.held.data() + 1, S.columns) : !AllOdd(S.parity, S.columns);
    if (odd) { status = 1; return; }
  }
  if (S.status) status = 1;
}

// ---------------------------------------------------------------- extents

namespace {

#if defined(__SSE2__)
// The biarcs of the four segments j .. j + 3 (points j .. j + 4, j >= 2, the end tangent of
// a corner end being its arrival tangent as EndTangent takes it): each lane takes Biarc's
// operations in Biarc's order, its tests as masks, so a lane whose bit is set in ok holds
// Biarc's values to the bit (the other lanes hold what the operations gave).
struct FourArcs {
  alignas(16) float r1[4], r2[4], c1x[4], c1y[4], c2x[4], c2y[4], jx[4], jy[4];
  int ok = 0;
};

void BiarcFour(const short* kinds, const float* x, const float* y, const float* tx, const float* ty,
               const float* g, const float* chx, const float* chy, const float* chl, int j, FourArcs& out) {
  const int i = j - 1;
  const auto pick = [](__m128 m, __m128 a, __m128 b) { return _mm_or_ps(_mm_and_ps(m, a), _mm_andnot_ps(m, b)); };
  const __m128 sign = _mm_set1_ps(-0.0f);
  const __m128 x1 = _mm_loadu_ps(x + i), y1 = _mm_loadu_ps(y + i);
  const __m128 t1x = _mm_loadu_ps(tx + i), t1y = _mm_loadu_ps(ty + i);
  const __m128 x2 = _mm_loadu_ps(x + i + 1), y2 = _mm_loadu_ps(y + i + 1);
  const __m128i ends = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(kinds + i + 1));
  const __m128i corner16 = _mm_cmpeq_epi16(ends, _mm_set1_epi16(13));
  const __m128 corner = _mm_castsi128_ps(_mm_unpacklo_epi16(corner16, corner16));
  const __m128 t2x = pick(corner, _mm_loadu_ps(g + i - 1), _mm_loadu_ps(tx + i + 1));
  const __m128 t2y = pick(corner, _mm_loadu_ps(g + i), _mm_loadu_ps(ty + i + 1));
  const __m128 cx = _mm_loadu_ps(chx + i), cy = _mm_loadu_ps(chy + i), cl = _mm_loadu_ps(chl + i);
  const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps(1.0f);
  // tangent_side_test_
  const __m128 e1 = _mm_sub_ps(_mm_mul_ps(cx, t2y), _mm_mul_ps(cy, t2x));
  const __m128 e0 = _mm_sub_ps(_mm_mul_ps(cx, t1y), _mm_mul_ps(cy, t1x));
  __m128 bad = _mm_cmpgt_ps(_mm_mul_ps(e0, e1), zero);
  const __m128 s1 = _mm_andnot_ps(sign, e0), s2 = _mm_andnot_ps(sign, e1);
  const __m128 least = _mm_set1_ps(0.0015f);
  bad = _mm_or_ps(bad, _mm_or_ps(_mm_cmplt_ps(s1, least), _mm_cmplt_ps(s2, least)));
  const __m128 co1 = _mm_add_ps(_mm_mul_ps(cx, t1x), _mm_mul_ps(cy, t1y));
  const __m128 co2 = _mm_add_ps(_mm_mul_ps(cx, t2x), _mm_mul_ps(cy, t2y));
  const __m128 mc = _mm_set1_ps(kSideTestCosine);
  bad = _mm_or_ps(bad, _mm_or_ps(_mm_cmplt_ps(co1, mc), _mm_cmplt_ps(co2, mc)));
  const __m128 flip = _mm_and_ps(_mm_cmpgt_ps(e0, zero), sign);  // bend -1: the radii change sign
  // the radii
  const __m128 d1 = _mm_sub_ps(one, co1);
  bad = _mm_or_ps(bad, _mm_cmpeq_ps(d1, zero));
  const __m128 e = _mm_div_ps(_mm_sub_ps(one, co2), d1);
  const __m128 den = _mm_add_ps(_mm_mul_ps(e, s1), s2);
  bad = _mm_or_ps(bad, _mm_cmpeq_ps(den, zero));
  __m128 r2 = _mm_div_ps(cl, den);
  __m128 r1 = _mm_mul_ps(e, r2);
  const __m128 inf = _mm_set1_ps(std::numeric_limits<float>::infinity());
  bad = _mm_or_ps(bad, _mm_or_ps(_mm_cmpeq_ps(r1, zero), _mm_cmpeq_ps(r2, zero)));
  bad = _mm_or_ps(bad, _mm_cmpnlt_ps(_mm_andnot_ps(sign, r1), inf));
  bad = _mm_or_ps(bad, _mm_cmpnlt_ps(_mm_andnot_ps(sign, r2), inf));
  r1 = _mm_xor_ps(r1, flip);
  r2 = _mm_xor_ps(r2, flip);
  const __m128 c1x = _mm_add_ps(x1, _mm_mul_ps(r1, _mm_xor_ps(t1y, sign)));
  const __m128 c1y = _mm_add_ps(y1, _mm_mul_ps(r1, t1x));
  const __m128 c2x = _mm_add_ps(x2, _mm_mul_ps(r2, _mm_xor_ps(t2y, sign)));
  const __m128 c2y = _mm_add_ps(y2, _mm_mul_ps(r2, t2x));
  _mm_store_ps(out.r1, r1);
  _mm_store_ps(out.r2, r2);
  _mm_store_ps(out.c1x, c1x);
  _mm_store_ps(out.c1y, c1y);
  _mm_store_ps(out.c2x, c2x);
  _mm_store_ps(out.c2y, c2y);
  _mm_store_ps(out.jx, _mm_add_ps(c1x, _mm_mul_ps(r1, cy)));
  _mm_store_ps(out.jy, _mm_add_ps(c1y, _mm_mul_ps(r1, _mm_xor_ps(cx, sign))));
  out.ok = ~_mm_movemask_ps(bad) & 15;
}
#endif

// exact_extent_; with mark, every biarc worked out is kept in S.arcs under that mark. With
// withY false only xmin and xmax are worked out (ymin and ymax are left as no points give them).
void ExactExtent(int n, const short* kinds, const float* x, const float* y, const float* tangent_x,
                 const float* tangent_y, const float* coefficients, const float* chord_x, const float* chord_y,
                 const float* chord_length, float& xmin, float& xmax, float& ymin, float& ymax, unsigned mark,
                 bool withY = true) {
  if (mark && S.arcs.size() < static_cast<std::size_t>(n) + 1) S.arcs.resize(static_cast<std::size_t>(n) + 1);
  // (Worked out in locals: the biarcs kept below are floats that could be the caller's.)
  float x0 = 52767, x1 = -12767, y0 = 52767, y1 = -12767;
  if (withY) {
    for (int i = 1; i <= n; ++i) {
      if (kinds[i - 1] < 12) continue;
      x0 = std::min(x0, x[i - 1]); x1 = std::max(x1, x[i - 1]);
      y0 = std::min(y0, y[i - 1]); y1 = std::max(y1, y[i - 1]);
    }
  } else {
    int i = 1;
#if defined(__SSE2__)
    // Four points a step, each lane taking the loop's choices (std::min and std::max keep
    // what they hold unless the new value is smaller or larger, as minps and maxps with the
    // new value first): the same extent unless zeros of both signs tie, which the shifted
    // points the scan takes this extent of never are (they all lie well right of zero).
    if (n >= 8) {
      const __m128 inf = _mm_set1_ps(std::numeric_limits<float>::infinity());
      const __m128i below = _mm_set1_epi16(11);
      __m128 lo = _mm_set1_ps(x0), hi = _mm_set1_ps(x1);
      for (; i + 3 <= n; i += 4) {
        const __m128i k16 = _mm_cmpgt_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(kinds + i - 1)), below);
        const __m128 point = _mm_castsi128_ps(_mm_unpacklo_epi16(k16, k16));
        const __m128 v = _mm_loadu_ps(x + i - 1);
        lo = _mm_min_ps(_mm_or_ps(_mm_and_ps(point, v), _mm_andnot_ps(point, inf)), lo);
        hi = _mm_max_ps(_mm_or_ps(_mm_and_ps(point, v), _mm_andnot_ps(point, _mm_xor_ps(inf, _mm_set1_ps(-0.0f)))), hi);
      }
      float l[4], h[4];
      _mm_storeu_ps(l, lo);
      _mm_storeu_ps(h, hi);
      for (int k = 0; k < 4; ++k) {
        x0 = std::min(x0, l[k]);
        x1 = std::max(x1, h[k]);
      }
    }
#endif
    for (; i <= n; ++i) {
      if (kinds[i - 1] < 12) continue;
      x0 = std::min(x0, x[i - 1]); x1 = std::max(x1, x[i - 1]);
    }
  }
  const auto take = [&](int j, bool ok, float r1, float r2, float c1x, float c1y, float c2x, float c2y, float jx,
                        float jy) {
    if (mark) S.arcs[static_cast<std::size_t>(j)] = {mark, ok, r1, r2, c1x, c1y, c2x, c2y, jx, jy};
    if (!ok) return;
    ArcExtent(x[j - 1], y[j - 1], jx, jy, c1x, c1y, r1, x0, x1, y0, y1, withY);
    ArcExtent(jx, jy, x[j], y[j], c2x, c2y, r2, x0, x1, y0, y1, withY);
  };
  // Every curve segment (one that ends in or starts from a curve point) as its biarc.
  for (int j = 1; j < n; ++j) {
    const int k = j + 1;
#if defined(__SSE2__)
    // Four segments at once where they all lie within the points (and the first has a
    // corner's arrival tangent at hand), in the order of the loop.
    if (j >= 2 && j + 3 <= n - 1) {
      int curved = 0;
      for (int l = 0; l < 4; ++l) {
        const short a = kinds[j + l - 1], b = kinds[j + l];
        curved |= (b != 12 && (a == 14 || b == 14)) << l;
      }
      if (curved) {
        FourArcs f;
        BiarcFour(kinds, x, y, tangent_x, tangent_y, coefficients, chord_x, chord_y, chord_length, j, f);
        for (int l = 0; l < 4; ++l)
          if (curved >> l & 1)
            take(j + l, (f.ok >> l & 1) != 0, f.r1[l], f.r2[l], f.c1x[l], f.c1y[l], f.c2x[l], f.c2y[l], f.jx[l],
                 f.jy[l]);
      }
      j += 3;
      continue;
    }
#endif
    if (kinds[k - 1] == 12) continue;
    if (kinds[j - 1] != 14 && kinds[k - 1] != 14) continue;
    float t2x, t2y;
    const bool runEnd = kinds[k - 1] != 14;
    EndTangent(kinds, tangent_x, tangent_y, coefficients, k, runEnd, t2x, t2y);
    float r1 = 0, r2 = 0, c1x = 0, c1y = 0, c2x = 0, c2y = 0, jx = 0, jy = 0;
    const bool ok = Biarc(x[j - 1], y[j - 1], tangent_x[j - 1], tangent_y[j - 1], x[k - 1], y[k - 1], t2x, t2y,
                          chord_x[j - 1], chord_y[j - 1], chord_length[j - 1], r1, r2, c1x, c1y, c2x, c2y, jx, jy);
    take(j, ok, r1, r2, c1x, c1y, c2x, c2y, jx, jy);
  }
  xmin = x0;
  xmax = x1;
  ymin = y0;
  ymax = y1;
}

}  // namespace

void exact_extent_(const int& n, const short* kinds, const float* x, const float* y,
                   const float* tangent_x, const float* tangent_y, const float* coefficients,
                   const float* chord_x, const float* chord_y, const float* chord_length,
                   float& xmin, float& xmax, float& ymin, float& ymax) {
  ExactExtent(n, kinds, x, y, tangent_x, tangent_y, coefficients, chord_x, chord_y, chord_length, xmin, xmax, ymin,
              ymax, 0);
}

// ---------------------------------------------------------------- driver

namespace {

// Whether the tangent data of curve run a .. b (of the contour from point start) stay as
// they are when every point moves by moveBy: its chords, tangents and coefficients are
// worked out from the differences of the points it reaches (and their equality), so they
// stay to the bit when all those points moved by one and the same amount. A run that reads
// tangents outside its own points (a run from a curve point, or a corner closing the
// contour whose first tangent it takes) is worked out again.
bool RunKeepsTangents(int a, int b, int start, int n, const short* kinds, const float* x, const float* y) {
  if (kinds[a - 1] == 14) return false;
  if (kinds[b - 1] == 14 && b < n && kinds[b] > 12) return false;
  if (kinds[b - 1] == 13 && (b >= n || kinds[b] < 13) && x[b - 1] == x[a - 1] && y[b - 1] == y[a - 1] && a != start)
    return false;
  const double* by = S.moveBy.data();
  const int lo = (kinds[a - 1] == 15 && start < a) ? a - 1 : a;
  const double d = by[lo - 1];
  for (int i = lo + 1; i <= b; ++i)
    if (!(by[i - 1] == d)) return false;
  if (kinds[b - 1] == 15 && b - a >= 2) {
    const int next = (b >= n || kinds[b] < 13) ? start + 1 : b + 1;
    if (!(by[next - 1] == d)) return false;
  }
  return d == d;
}

// The points' x moved onto the sampling grid: x - origin + step / 2, a point within
// step / 100 of a sampling line (a whole number of steps) pushed away from it (rightward
// when on it). With held, by gets how far each point moved from held (exact: the
// difference of two floats). Four points a step where SSE2 is at hand: each lane takes the
// very operations of the loop below (RoundAway of a quotient within -+1e9 being the
// truncation of its distance from zero plus a half); quotients beyond that go the loop's way.
void ShiftOntoGrid(const float* x, const float* held, float* shifted, double* by, int n, float origin,
                   float step) {
  int i = 0;
#if defined(__SSE2__)
  const __m128 vOrigin = _mm_set1_ps(origin), vHalf = _mm_set1_ps(step / 2), vStep = _mm_set1_ps(step);
  const __m128 vPush = _mm_set1_ps(step / 100), vSign = _mm_set1_ps(-0.0f);
  const __m128 vLimit = _mm_set1_ps(1e9f);
  const __m128d half = _mm_set1_pd(0.5), zero = _mm_setzero_pd();
  for (; i + 4 <= n; i += 4) {
    __m128 xs = _mm_add_ps(_mm_sub_ps(_mm_loadu_ps(x + i), vOrigin), vHalf);
    const __m128 q = _mm_div_ps(xs, vStep);
    if (_mm_movemask_ps(_mm_cmplt_ps(_mm_andnot_ps(vSign, q), vLimit)) != 15) break;  // (or a NaN)
    // RoundAway of each quotient, two doubles at a time.
    auto round = [&](__m128d v) {
      const __m128i up = _mm_cvttpd_epi32(_mm_add_pd(v, half));
      const __m128i down = _mm_sub_epi32(_mm_setzero_si128(), _mm_cvttpd_epi32(_mm_add_pd(_mm_sub_pd(zero, v), half)));
      const __m128i positive = _mm_castpd_si128(_mm_cmpge_pd(v, zero));
      const __m128i pick = _mm_shuffle_epi32(positive, _MM_SHUFFLE(3, 3, 2, 0));
      return _mm_or_si128(_mm_and_si128(pick, up), _mm_andnot_si128(pick, down));
    };
    const __m128i lo = round(_mm_cvtps_pd(q)), hi = round(_mm_cvtps_pd(_mm_movehl_ps(q, q)));
    const __m128 line = _mm_mul_ps(_mm_cvtepi32_ps(_mm_unpacklo_epi64(lo, hi)), vStep);
    const __m128 d = _mm_sub_ps(xs, line);
    const __m128 near = _mm_cmplt_ps(_mm_andnot_ps(vSign, d), vPush);
    const __m128 right = _mm_cmpge_ps(d, _mm_setzero_ps());
    const __m128 push = _mm_or_ps(_mm_and_ps(right, vPush), _mm_andnot_ps(right, _mm_xor_ps(vPush, vSign)));
    xs = _mm_or_ps(_mm_and_ps(near, _mm_add_ps(xs, push)), _mm_andnot_ps(near, xs));
    if (held) {
      const __m128 h = _mm_loadu_ps(held + i);
      _mm_storeu_pd(by + i, _mm_sub_pd(_mm_cvtps_pd(xs), _mm_cvtps_pd(h)));
      _mm_storeu_pd(by + i + 2, _mm_sub_pd(_mm_cvtps_pd(_mm_movehl_ps(xs, xs)), _mm_cvtps_pd(_mm_movehl_ps(h, h))));
    }
    _mm_storeu_ps(shifted + i, xs);
  }
#endif
  for (; i < n; ++i) {
    float xs = x[i] - origin + step / 2;
    const float line = float(RoundAway(xs / step)) * step;
    const float d = xs - line;
    if (std::fabs(d) < step / 100) xs += d >= 0 ? step / 100 : -step / 100;
    if (held) by[i] = double(xs) - double(held[i]);
    shifted[i] = xs;
  }
}

// process_curve_runs_ over the shifted points, skipping the runs that keep their tangent
// data (the same runs in the same order, so every entry ends as process_curve_runs_ leaves it).
// A run that starts on the point where the run before it ends writes that point's tangent
// and coefficient after it: when the run before is worked out again, so is this one.
void RetakeTangents(int n, short* kinds, float* x, float* y, float* tx, float* ty, float* g, float* cx, float* cy,
                    float* cl) {
  std::vector<int>& as = S.runA;
  std::vector<int>& bs = S.runB;
  std::vector<int>& firsts = S.runFirst;
  as.clear();
  bs.clear();
  firsts.clear();
  int start = 1;
  int i = 1;
  int redoneTo = 0;  // the last point of the last run worked out again
  while (i <= n) {
    if (kinds[i - 1] == 12) start = i;
    if (kinds[i - 1] != 14 || i < 2) {
      ++i;
      continue;
    }
    const int a = i - 1;
    int j = i;
    while (j + 1 <= n && kinds[j] == 14) ++j;
    const int b = (j + 1 <= n && kinds[j] >= 13) ? j + 1 : j;
    if (b - a > 1 && (a <= redoneTo || !RunKeepsTangents(a, b, start, n, kinds, x, y))) {
      as.push_back(a);
      bs.push_back(b);
      firsts.push_back(start);
      redoneTo = b;
    }
    i = b + 1;
  }
  // (Which runs are worked out again follows from the points and kinds alone.)
  if (!as.empty())
    curve_runs_tangents_(static_cast<int>(as.size()), as.data(), bs.data(), firsts.data(), n, kinds, x, y, tx, ty, g,
                         cx, cy, cl);
}

}  // namespace

void scan_convert_outline_(const int& mode, const int& columns_per_em, const int& columns_per_em2,
                           const float& units, const float* header, const std::int16_t* area,
                           const short* kinds, const float* x, const float* y, float* shifted_x,
                           float* shifted_y, float* tangent_x, float* tangent_y, float* coefficients,
                           float* chord_x, float* chord_y, float* chord_length, std::int16_t* list,
                           const int& list_capacity, std::int32_t* column_index,
                           const int& column_capacity, std::int16_t* parity, int* result, int& status,
                           bool given, const float* x_range) {
  (void)mode;
  (void)columns_per_em2;
  status = 1;
  for (int k = 0; k < 8; ++k) result[k] = 0;
  S.columns = 0;
  if (columns_per_em <= 0 || !(units > 0)) return;
  const int n = static_cast<int>(header[7]);
  if (n < 1) return;
  S.step = units / float(columns_per_em);
  S.list = list;
  S.capacity = list_capacity;
  S.index = column_index;
  S.parity = parity;
  S.status = 0;
  const float step = S.step;

  std::copy_n(y, n, shifted_y);  // (shift below writes every shifted x)
  float xminP = 0, xmaxP = 0;
  if (x_range) {
    xminP = x_range[0];
    xmaxP = x_range[1];
  } else {
    weite_(x, n, xminP, xmaxP);
  }
  short* k16 = const_cast<short*>(kinds);
  // Sampling lines at x' = c * step of x' = x - origin + step / 2, a vertex within
  // step / 100 of a line pushed away from it (rightward when on it).
  // The tangent data belong to the points at `held` (the unshifted x when given, then the
  // shifted copy): only the runs that the shift moves unevenly are worked out again.
  const float* held = given ? x : nullptr;
  if (S.moveBy.size() < static_cast<std::size_t>(n)) S.moveBy.resize(static_cast<std::size_t>(n));
  auto shift = [&](float origin) {
    ShiftOntoGrid(x, held, shifted_x, S.moveBy.data(), n, origin, step);
    if (held)
      RetakeTangents(n, k16, shifted_x, shifted_y, tangent_x, tangent_y, coefficients, chord_x, chord_y,
                     chord_length);
    else
      process_curve_runs_(n, k16, shifted_x, shifted_y, tangent_x, tangent_y, coefficients, chord_x, chord_y,
                          chord_length);
    held = shifted_x;
  };
  // The exact extent needs the tangent data: take them on the copy shifted for an
  // origin from the points alone, and shift again only when a curve reaches left of
  // that origin's whole unit.
  const float origin0 = float(Trunc(xminP)) - 10.0f * step;
  shift(origin0);
  float xminE, xmaxE, yminE, ymaxE;
  S.arcsMark = 0;
  if (++S.conversions == 0) {  // marks wrapped round: none of the kept biarcs may be taken
    for (ScanState::Arcs& a : S.arcs) a.mark = 0;
    S.conversions = 1;
  }
  const unsigned mark = S.conversions;
  ExactExtent(n, kinds, shifted_x, shifted_y, tangent_x, tangent_y, coefficients, chord_x, chord_y, chord_length,
              xminE, xmaxE, yminE, ymaxE, mark, false);  // (only the x extent counts here)
  xminE += origin0 - step / 2;
  xmaxE += origin0 - step / 2;
  const double spanP = (double(xmaxP) - xminP - 1) / step + 1;
  if (!(spanP < 1e8)) return;
  long long columns = static_cast<long long>(spanP);
  const int moreLeft = xminE < xminP ? Trunc((xminP - xminE) / step) : 0;
  const int moreRight = xmaxE > xmaxP ? Trunc((xmaxE - xmaxP) / step) : 0;
  columns += moreLeft + moreRight + 20;
  // Refused: too many columns for the grid, the column index or the list area.
  if (columns >= kMaxColumns || columns + 2 > column_capacity || columns + 200 > list_capacity || columns < 1)
    return;
  const int nc = static_cast<int>(columns);
  const float origin = float(Trunc(std::min(xminP, xminE))) - 10.0f * step;
  InitStore(nc);
  if (origin != origin0) shift(origin);
  else S.arcsMark = mark;  // the scan goes over the same points and tangents
  S.kinds = kinds; S.x = shifted_x; S.y = shifted_y;
  S.tx = tangent_x; S.ty = tangent_y; S.g = coefficients;
  S.cx = chord_x; S.cy = chord_y; S.cl = chord_length;
  int st = 0;
  S.added = 0;
  S.room = static_cast<long long>(S.capacity) - nc - 2;
  // At most as many crossings as four a column for every segment, and the contours take
  // at most their points' count of segments (the points the contour headers name, if
  // more than n): with twice that within room, the count can never stop a crossing.
  long long points = n;
  {
    const int contours = (char_geometry::get_pair(area) - 2) / 6;
    long long named = 0;
    for (int j = 1; j <= contours; ++j) named += static_cast<std::uint16_t>(area[2 + 6 * (j - 1) + 5]);
    points = std::max(points, named);
  }
  S.counting = 2 * (4LL * nc * points) > S.room;
  if (S.counting) S.calls.assign(static_cast<std::size_t>(nc) + 1, 0);
  S.held.assign(static_cast<std::size_t>(nc) + 1, 0);
  {
    const std::size_t need = (static_cast<std::size_t>(nc) + 1) * static_cast<std::size_t>(S.width);
    if (S.slots.size() < need) {
      S.slots.resize(need);
      MarkSlots(S.slots, S.width);
    }
  }
  S.tooFull = false;
  S.exact = false;
  S.live = true;
  S.keepAside = true;
  S.rowLimit = 31990 - nc;
  // Heights four rows inside the rows that can be stored: their rows stay within the
  // bounds whatever the rounding of the heights scanned.
  S.keptLow = float(-31990 + 4) * step;
  S.keptHigh = float(S.rowLimit - 4) * step;
  S.kept = !S.counting && S.keptLow < S.keptHigh;
  scan_contours_(area, kinds, shifted_x, shifted_y, st);
  if (S.tooFull) {
    // The area may fill up: once more, finding exactly where.
    for (int c = 1; c <= nc; ++c) parity[c - 1] = 1;
    if (S.columnRows.size() < static_cast<std::size_t>(nc) + 1) S.columnRows.resize(static_cast<std::size_t>(nc) + 1);
    for (int c = 1; c <= nc; ++c) S.columnRows[static_cast<std::size_t>(c)].clear();
    S.liveWords = nc;
    S.status = 0;
    S.exact = true;
    S.keepAside = false;
    S.kept = false;
    st = 0;
    scan_contours_(area, kinds, shifted_x, shifted_y, st);
  }
  S.live = false;
  S.keepAside = false;
  S.kept = false;
  S.arcsMark = 0;
  // The lists into the area, column after column.
  if (S.exact) {
    int to = 1;
    for (int c = 1; c <= nc; ++c) {
      Start(c) = to;
      for (std::int16_t r : S.columnRows[static_cast<std::size_t>(c)]) L(to++) = r;
      L(to++) = kEnd;
    }
    Used() = to - 1;
  }
  const float lsb = header[9], rsb = header[11];
  // The result of the kept columns first .. last, rows low .. high - 1.
  auto finish = [&](int first, int last, int low, int high) {
    const int kept = last - first + 1;
    result[0] = RoundAway(lsb / step) + ((first - 1) - moreLeft - 10);
    result[1] = kept;
    result[2] = RoundAway(rsb / step) + ((nc - last) - moreRight - 10);
    result[3] = result[0] + result[1] + result[2];
    result[4] = 1;
    result[5] = kept;
    result[6] = low;
    result[7] = high - 1;
    status = 0;
  };
  // The compacted lists of the kept columns end before `to`: the words after them cleared,
  // the area end written, and the result finished.
  auto close_lists = [&](int to, int first, int last, int low, int high) {
    const int kept = last - first + 1;
    ClearAfter(to);
    if (to <= S.capacity) L(to) = kAreaEnd;
    Used() = to - 1;
    S.columns = kept;
    column_index[1] = kept;
    finish(first, last, low, high);
  };
  if (!S.exact) {
    // A scan that succeeds and whose kept columns and rows can be stored goes from the
    // rows kept aside straight to the final lists (as below, without writing the lists
    // of every column first).
    // (A column holding an odd number of rows, whose parity counter 1 + h would be even,
    // leaves the lists to the steps below.)
    const int* const held = S.held.data();
    bool fine = !st && !S.status && !AnyOdd(held + 1, nc);
    int first = 0, last = 0, low0 = 0, high0 = 0;
    if (fine) {
      first = 1;
      while (first <= nc && held[first] == 0) ++first;
      if (first > nc) {
        first = 0;
      } else {
        last = nc;
        while (held[last] == 0) --last;
        HeldRowRange(first, last, low0, high0);
      }
    }
    const int kept = last - first + 1;
    const int low = low0 + 1, high = high0 + 1;
    if (fine && first && high - low + 1 <= 31990 - kept && nc - kept <= 100) {
      const int delta = 2 - low;  // up by one, then down so that the lowest is 1
      close_lists(WriteKeptLists(first, last, delta, parity), first, last, low, high);
      return;
    }
    WriteHeld(nc);
  }
  S.exact = false;
  if (st || S.status) { S.columns = 0; return; }
  for (int c = 1; c <= nc; ++c)
    if ((parity[c - 1] & 1) == 0) { S.columns = 0; return; }
  // The lists were written compacted, in column order. Their rows go up by one, the
  // empty columns on both sides are dropped and the rows shifted so that the lowest is 1,
  // and the lists compacted again: in one pass where the rows stay within what can be
  // stored and the dropped columns' words are all cleared after the area end (the same
  // area as the steps one by one give).
  {
    int first = 0, last = 0, low0 = 0, high0 = 0;
    for (int c = 1; c <= nc; ++c) {
      const int s = Start(c);
      if (L(s) == kEnd) continue;
      int p = s;
      while (L(p + 1) != kEnd) ++p;
      if (!first) { first = c; low0 = L(s); high0 = L(p); }
      last = c;
      low0 = std::min<int>(low0, L(s));
      high0 = std::max<int>(high0, L(p));
    }
    const int kept = last - first + 1;
    const int low = low0 + 1, high = high0 + 1;
    if (first && high - low + 1 <= 31990 - kept && nc - kept <= 100) {
      const int delta = 2 - low;
      int to = 1;
      for (int c = first; c <= last; ++c) {
        const int k = c - first + 1;
        int p = Start(c);
        Start(k) = to;
        parity[k - 1] = parity[c - 1];
        for (; L(p) != kEnd; ++p) L(to++) = static_cast<std::int16_t>(L(p) + delta);
        L(to++) = kEnd;
      }
      close_lists(to, first, last, low, high);
      return;
    }
  }
  for (int p = 1; p <= Used(); ++p)
    if (L(p) < kEnd - nc) L(p) = static_cast<std::int16_t>(L(p) + 1);

  int first, last, low, high;
  crossing_extents_(first, last, low, high);
  bool anyCrossing = false;
  for (int c = 1; c <= nc && !anyCrossing; ++c) anyCrossing = L(Start(c)) != kEnd;
  if (!anyCrossing) {
    result[0] = RoundAway(lsb / step);
    result[1] = 0;
    result[2] = RoundAway(rsb / step);
    result[3] = result[0] + result[2];
    result[4] = 1;
    result[5] = 0;
    result[6] = 1;
    result[7] = 0;
    S.columns = 0;
    column_index[1] = 0;
    status = 0;
    return;
  }
  // Drop the empty columns on both sides and shift the rows so that the lowest is 1.
  const int kept = last - first + 1;
  // Rows that would lie beyond what can be stored after the shift: each on its own may be
  // stored, but the outline is taller than the 16-bit rows hold.
  if (high - (low - 1) > 31990 - kept) { S.columns = 0; return; }
  for (int c = 1; c <= kept; ++c) {
    Start(c) = Start(c + first - 1);
    parity[c - 1] = parity[c + first - 2];
  }
  S.columns = kept;
  column_index[1] = kept;
  for (int c = 1; c <= kept; ++c)
    for (int p = Start(c); L(p) != kEnd; ++p) L(p) = static_cast<std::int16_t>(L(p) - (low - 1));
  compact_crossings_(st);
  if (st) { S.columns = 0; return; }
  finish(first, last, low, high);
}
