// Anti-aliased grey bitmaps of QK outlines: 4 x 4 cells a pixel, 16 grey levels.
#include "grey_bitmap.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "char_geometry.h"
#include "outline_toolbox.h"

namespace {

constexpr int kCrossingEntries = 100000;
constexpr int kColumnEntries = 15002;  // 14999 columns at most, plus the two head entries
constexpr int kMaxHeight = 32767;

// The closing point of the contour that starts at s: the point before the next start
// point, or n.
int ClosingPoint(const short* kinds, int n, int s) {
  for (int i = s + 1; i <= n; ++i)
    if (kinds[i - 1] == 12) return i - 1;
  return n;
}

// The start point at or before i (1 when there is none).
int StartOf(const short* kinds, int i) {
  for (int k = i; k >= 1; --k)
    if (kinds[k - 1] == 12) return k;
  return 1;
}

// The segment a -> b is a proper arc (its tangents lie on opposite sides of the chord).
[[gnu::always_inline]] inline bool ProperArc(const short* kinds, const float* pc, const float* ps, const float* pg, const float* pc0,
               const float* ps0, int a, int b) {
  float t2x = pc[b - 1], t2y = ps[b - 1];
  if (kinds[b - 1] == 13 && b >= 3) {
    t2x = pg[b - 3];
    t2y = pg[b - 2];
  }
  float s1, s2, c1, c2;
  int flag = 0;
  tangent_side_test_(pc0[a - 1], ps0[a - 1], pc[a - 1], ps[a - 1], t2x, t2y, s1, s2, c1, c2, flag);
  return flag != 0;
}

// Work storage of the cell fill (static, as the other working values).
std::vector<int> g_rowCount, g_rowStart, g_toggles, g_fillPos;

// The cell fill of a bitmap whose columns are whole bytes. The inside cells of a column
// are the pairs [a, b) of its list (the cells that cell_inside_ calls inside); each pair
// switches its column on at cell row a and off at row b (cell row j, 1 .. rows, samples
// scan row row_offset + j), and every row is the row below it with the switches of its
// own row applied.
template <typename F>
void EachSwitch(const std::int16_t* crossings, const std::int32_t* column_index, int columns, int rows,
                int column_offset, int row_offset, F&& f) {
  const int scanColumns = column_index[1];
  for (int col = 1; col <= columns; ++col) {
    const int c = column_offset + col;
    if (c < 1 || c > scanColumns) continue;
    int p = column_index[c + 1];
    while (crossings[p - 1] != 32000 && crossings[p] != 32000) {
      int j0 = crossings[p - 1] - row_offset, j1 = crossings[p] - row_offset;
      p += 2;
      if (j0 < 1) j0 = 1;
      if (j1 > rows + 1) j1 = rows + 1;
      if (j1 <= j0) continue;
      f(col, j0);
      if (j1 <= rows) f(col, j1);
    }
  }
}

// Bitmaps up to this many bytes take the switches in place: they stay in the cache.
constexpr std::size_t kSmallFill = 32768;

// Small bitmaps: every switch flips its cell in a cleared buffer, then each row takes in
// the row below it (the XOR of all switches up to it).
void FillBySwitches(const std::int16_t* crossings, const std::int32_t* column_index, int columns, int rows,
                    int column_offset, int row_offset, std::uint8_t* bits) {
  const std::size_t stride = static_cast<std::size_t>(columns) / 8;
  std::memset(bits, 0, stride * static_cast<std::size_t>(rows));
  EachSwitch(crossings, column_index, columns, rows, column_offset, row_offset, [&](int col, int j) {
    bits[static_cast<std::size_t>(j - 1) * stride + (static_cast<std::size_t>(col - 1) >> 3)] ^=
        static_cast<std::uint8_t>(0x80u >> ((col - 1) & 7));
  });
  for (int j = 2; j <= rows; ++j) {
    std::uint8_t* row = bits + static_cast<std::size_t>(j - 1) * stride;
    const std::uint8_t* below = row - stride;
    std::size_t k = 0;
    for (; k + 8 <= stride; k += 8) {
      std::uint64_t a, b;
      std::memcpy(&a, row + k, 8);
      std::memcpy(&b, below + k, 8);
      a ^= b;
      std::memcpy(row + k, &a, 8);
    }
    if (k + 4 <= stride) {
      std::uint32_t a, b;
      std::memcpy(&a, row + k, 4);
      std::memcpy(&b, below + k, 4);
      a ^= b;
      std::memcpy(row + k, &a, 4);
      k += 4;
    }
    for (; k + 2 <= stride; k += 2) {  // (rows are whole 16-bit words)
      std::uint16_t a, b;
      std::memcpy(&a, row + k, 2);
      std::memcpy(&b, below + k, 2);
      a = static_cast<std::uint16_t>(a ^ b);
      std::memcpy(row + k, &a, 2);
    }
    for (; k < stride; ++k) row[k] = static_cast<std::uint8_t>(row[k] ^ below[k]);
  }
}

// Large bitmaps: the switches sorted by row, each row copied from the one below it and
// its own switches applied (one pass over the buffer).
void FillByRowLists(const std::int16_t* crossings, const std::int32_t* column_index, int columns, int rows,
                    int column_offset, int row_offset, std::uint8_t* bits) {
  std::vector<int>& count = g_rowCount;
  std::vector<int>& toggles = g_toggles;
  count.assign(static_cast<std::size_t>(rows) + 2, 0);
  EachSwitch(crossings, column_index, columns, rows, column_offset, row_offset,
             [&](int, int j) { ++count[static_cast<std::size_t>(j)]; });
  std::vector<int>& at = g_rowStart;
  at.assign(static_cast<std::size_t>(rows) + 3, 0);
  for (int j = 1; j <= rows + 1; ++j) at[static_cast<std::size_t>(j) + 1] = at[static_cast<std::size_t>(j)] + count[static_cast<std::size_t>(j)];
  toggles.resize(static_cast<std::size_t>(at[static_cast<std::size_t>(rows) + 2]) + 1);
  std::vector<int>& fillPos = g_fillPos;
  fillPos.assign(at.begin(), at.end());
  EachSwitch(crossings, column_index, columns, rows, column_offset, row_offset,
             [&](int col, int j) { toggles[static_cast<std::size_t>(fillPos[static_cast<std::size_t>(j)]++)] = col; });
  const std::size_t stride = static_cast<std::size_t>(columns) / 8;
  for (int j = 1; j <= rows; ++j) {
    std::uint8_t* row = bits + static_cast<std::size_t>(j - 1) * stride;
    if (j > 1) std::memcpy(row, row - stride, stride);
    else std::memset(row, 0, stride);
    for (int t = at[static_cast<std::size_t>(j)]; t < at[static_cast<std::size_t>(j) + 1]; ++t) {
      const int col = toggles[static_cast<std::size_t>(t)] - 1;
      row[col >> 3] = static_cast<std::uint8_t>(row[col >> 3] ^ (0x80u >> (col & 7)));
    }
  }
}

std::uint32_t Coverage(std::uint16_t w) {
  if (adrtab) return adrtab[w];
  static const std::uint8_t kNibble[16] = {0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4};
  auto bits = [](unsigned v) { return static_cast<std::uint32_t>(kNibble[v & 15]); };
  const std::uint32_t b0 = bits((w >> 4) & 15), b1 = bits(w & 15), b2 = bits((w >> 12) & 15),
                      b3 = bits((w >> 8) & 15);
  std::uint8_t m[4] = {static_cast<std::uint8_t>(b0), static_cast<std::uint8_t>(b1),
                       static_cast<std::uint8_t>(b2), static_cast<std::uint8_t>(b3)};
  std::uint32_t v;
  std::memcpy(&v, m, 4);
  return v;
}

// The grey levels of every pixel straight from the crossing lists (the levels that the
// cell fill and the count of each pixel's cells give). A column's inside cells are the
// pairs [a, b) of its list, clipped to cell rows 1 .. rows as the cell fill clips them;
// a pixel's count is the number of its 4 x 4 cells inside. Pixel row p of a column gets
// clamp(b - 4p, 0, 4) - clamp(a - 4p, 0, 4) cells of a pair (cells counted from 0),
// which changes from row p - 1 to row p only in the row holding an end and the row
// above it. The changes are gathered row by row (8-bit sums are exact, the counts stay
// within 0 .. 16) and summed up.
std::vector<std::uint8_t> g_countChanges, g_runningCount;
std::vector<short> g_kindsBefore;  // the kinds before the flat curve points are marked

// The count changes of every pair of the lists of columns 1 .. last (see below); with
// kClip the pairs clipped to cell rows 1 .. rows (+ 1), else known to lie within them.
// (A function of its own: its loops keep their values in registers.)
template <bool kClip>
[[gnu::noinline]] void CountChanges(const std::int16_t* crossings, const std::int32_t* column_index, int last, int rows,
                  int row_offset, std::size_t pixelRow, std::uint8_t* changes) {
  const int first = row_offset + 1;  // the row of cell 0
  for (int c = 1; c <= last; ++c) {
    std::uint8_t* const column = changes + static_cast<std::size_t>((c - 1) >> 2);
    const std::int16_t* q = crossings + (column_index[c + 1] - 1);
    while (q[0] != 32000 && q[1] != 32000) {
      unsigned u, v;  // cells u = j0 - 1 (first inside) and v = j1 - 1 (first outside again)
      if constexpr (kClip) {
        int j0 = q[0] - row_offset, j1 = q[1] - row_offset;
        q += 2;
        if (j0 < 1) j0 = 1;
        if (j1 > rows + 1) j1 = rows + 1;
        if (j1 <= j0) continue;
        u = static_cast<unsigned>(j0 - 1);
        v = static_cast<unsigned>(j1 - 1);
      } else {
        // (A list's rows ascend, each once: j1 > j0.)
        u = static_cast<unsigned>(q[0] - first);
        v = static_cast<unsigned>(q[1] - first);
        q += 2;
      }
      std::uint8_t* const at = column + (u >> 2) * pixelRow;
      at[0] = static_cast<std::uint8_t>(at[0] + 4 - (u & 3));
      at[pixelRow] = static_cast<std::uint8_t>(at[pixelRow] + (u & 3));
      std::uint8_t* const to = column + (v >> 2) * pixelRow;
      to[0] = static_cast<std::uint8_t>(to[0] - 4 + (v & 3));
      to[pixelRow] = static_cast<std::uint8_t>(to[pixelRow] - (v & 3));
    }
  }
}

// The lists' rows run from 1 to highest (as the scan leaves them: the lowest row 1).
void PixelLevelsFromCrossings(const std::int16_t* crossings, const std::int32_t* column_index, int columns,
                              int rows, int row_offset, int highest, std::uint8_t* pixels) {
  const std::size_t pixelRow = static_cast<std::size_t>(columns / 4);
  const int pixelRows = rows / 4;
  // Two rows more than the bitmap: the rows above an end at the top (never summed).
  const std::size_t bytes = pixelRow * (static_cast<std::size_t>(pixelRows) + 2);
  if (g_countChanges.size() < bytes + 16) g_countChanges.resize(bytes + 16);
  std::uint8_t* const changes = g_countChanges.data();
  std::memset(changes, 0, bytes);
  const int scanColumns = column_index[1];
  const int last = std::min(columns, scanColumns);
  // Cell rows j0 = a - row_offset .. j1 = b - row_offset of every pair need no clipping to
  // 1 .. rows + 1 when the lowest and highest rows of the lists lie within it.
  const int lowest = 1;
  if (lowest - row_offset >= 1 && highest - row_offset <= rows + 1)
    CountChanges<false>(crossings, column_index, last, rows, row_offset, pixelRow, changes);
  else
    CountChanges<true>(crossings, column_index, last, rows, row_offset, pixelRow, changes);
  // Row after row: the running counts, then their levels (count c gives c, or c - 1 from 9 on).
  std::vector<std::uint8_t>& run = g_runningCount;
  if (run.size() < pixelRow + 16) run.resize(pixelRow + 16);
  std::uint8_t* const count = run.data();
  std::memset(count, 0, pixelRow + 16);
  // Four pixels a word (a pixel row is a whole number of words): the bytes added each on
  // its own (mod 256, no carry into the next), and a count of 9 .. 16 is the one whose
  // byte reaches bit 7 when 119 is added (no byte passes 135, so none carries either).
  const std::size_t words = pixelRow / 4;
  const std::size_t end = pixelRow * static_cast<std::size_t>(pixelRows);
  for (int r = 0; r < pixelRows; ++r) {
    const std::uint8_t* in = changes + static_cast<std::size_t>(r) * pixelRow;
    std::uint8_t* out = pixels + static_cast<std::size_t>(r) * pixelRow;
    std::size_t w = 0;
#if defined(__SSE2__)
    // Sixteen pixels a step, the bytes added mod 256 each and a count above 8 taken one
    // lower, where the steps stay within the bitmap: a step may reach past the row's end
    // into the rows after it (whose levels are written again after it; the counts and
    // changes have the room).
    if (static_cast<std::size_t>(r) * pixelRow + ((pixelRow + 15) & ~std::size_t{15}) <= end) {
      for (; 4 * w < pixelRow; w += 4) {
        const __m128i n = _mm_add_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(count + 4 * w)),
                                       _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 4 * w)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(count + 4 * w), n);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * w),
                         _mm_add_epi8(n, _mm_cmpgt_epi8(n, _mm_set1_epi8(8))));
      }
      continue;
    }
#endif
    for (; w < words; ++w) {
      std::uint32_t a, b;
      std::memcpy(&a, count + 4 * w, 4);
      std::memcpy(&b, in + 4 * w, 4);
      const std::uint32_t n = ((a & 0x7f7f7f7fu) + (b & 0x7f7f7f7fu)) ^ ((a ^ b) & 0x80808080u);
      std::memcpy(count + 4 * w, &n, 4);
      const std::uint32_t nine = ((n + 0x77777777u) & 0x80808080u) >> 7;
      const std::uint32_t level = n - nine;
      std::memcpy(out + 4 * w, &level, 4);
    }
  }
}

}  // namespace

void remove_close_points_(int& n, short* kinds, float* x, float* y, const float& tolerance) {
  const double t2 = double(tolerance) * tolerance;
  // Points further apart than twice the tolerance in x or y (as the float difference has
  // it) are no close points, whatever the rounding of that difference.
  const float apart = 2 * std::fabs(tolerance);
  int i = 1;
  while (i <= n - 1) {
#if defined(__SSE2__)
    // Four points a step that each lie apart from the next as the test below finds it
    // (a merge changes points only from the close pair on).
    if (i + 4 <= n) {
      const __m128 sign = _mm_set1_ps(-0.0f), limit = _mm_set1_ps(apart);
      const __m128 ax = _mm_andnot_ps(sign, _mm_sub_ps(_mm_loadu_ps(x + i), _mm_loadu_ps(x + i - 1)));
      const __m128 ay = _mm_andnot_ps(sign, _mm_sub_ps(_mm_loadu_ps(y + i), _mm_loadu_ps(y + i - 1)));
      if (_mm_movemask_ps(_mm_or_ps(_mm_cmpgt_ps(ax, limit), _mm_cmpgt_ps(ay, limit))) == 15) {
        i += 4;
        continue;
      }
    }
#endif
    const int j = i + 1;
    if (std::fabs(x[j - 1] - x[i - 1]) > apart || std::fabs(y[j - 1] - y[i - 1]) > apart) {
      ++i;
      continue;
    }
    const double dx = double(x[j - 1]) - x[i - 1], dy = double(y[j - 1]) - y[i - 1];
    const double d2 = dx * dx + dy * dy;
    if (d2 > t2) { ++i; continue; }
    const short ki = kinds[i - 1], kj = kinds[j - 1];
    const int sum = ki + kj;
    if (!(ki == kj && d2 < t2)) {
      if (sum < 26 || kj == 12) { ++i; continue; }
      if (kj == 13) kinds[i - 1] = 13;
    }
    if (sum == 30) kinds[i - 1] = 14;
    else if (sum == 29) kinds[i - 1] = 15;
    if (sum == 24) {
      x[i - 1] = x[j - 1];
      y[i - 1] = y[j - 1];
    } else {
      x[i - 1] = static_cast<float>((double(x[i - 1]) + x[j - 1]) / 2);
      y[i - 1] = static_cast<float>((double(y[i - 1]) + y[j - 1]) / 2);
    }
    if (kinds[i - 1] == 12) {
      const int c = ClosingPoint(kinds, n, i);
      if (c != j) { x[c - 1] = x[i - 1]; y[c - 1] = y[i - 1]; }
    }
    const bool jCloses = j == n || kinds[j] == 12;
    if (jCloses) {
      const int s = StartOf(kinds, i);
      x[s - 1] = x[i - 1];
      y[s - 1] = y[i - 1];
      if (j == n) {
        --n;
        continue;
      }
    }
    for (int k = j; k < n; ++k) {
      kinds[k - 1] = kinds[k];
      x[k - 1] = x[k];
      y[k - 1] = y[k];
    }
    --n;
  }
}

namespace {

// The kinds that mark_flat_curve_points_ gives the points before, at and after a curve point
// between two flat segments, by the kinds of the points before and after it (corner,
// curve, tangent point; 0 leaves a kind as it is).
struct FlatKinds {
  short before, at, after;
};
constexpr FlatKinds kBetweenFlat[3][3] = {
    // before: corner            curve               tangent     (after: corner, curve, tangent)
    {{0, 13, 0}, {0, 13, 15}, {0, 13, 13}},
    {{15, 13, 13}, {15, 13, 15}, {15, 13, 13}},
    {{13, 13, 0}, {13, 13, 15}, {13, 13, 13}},
};
// The same for the point after a flat segment alone, by the kinds of the points before and
// at it (kind 0 at both: no change).
constexpr FlatKinds kAfterFlat[3][3] = {
    {{0, 0, 0}, {0, 15, 0}, {0, 0, 0}},
    {{15, 13, 0}, {15, 15, 0}, {15, 13, 0}},
    {{0, 0, 0}, {13, 15, 0}, {0, 0, 0}},
};

// Index 0 .. 2 of a corner, curve or tangent point, else -1.
inline int FlatIndex(short kind) { return kind >= 13 && kind <= 15 ? kind - 13 : -1; }

}  // namespace

void mark_flat_curve_points_(const int& n, short* kinds, const float* x, const float* y,
                             const float* pc, const float* ps, const float* pg, const float* pc0,
                             const float* ps0, const float* pds) {
  (void)x; (void)y; (void)pds;
  for (int k = 2; k <= n; ++k) {
    if (kinds[k - 1] == 12) continue;
    const int p = k - 1, q = k + 1;
    // A start point's kind is that of its contour's closing point.
    const int pk = kinds[p - 1] == 12 ? ClosingPoint(kinds, n, p) : p;
    const int ip = FlatIndex(kinds[pk - 1]);
    const int ik = FlatIndex(kinds[k - 1]);
    int flatBefore = -1;  // whether p -> k is no proper arc, once asked (-1: not yet)
    if (k < n && ik == 1) {
      const int iq = FlatIndex(kinds[q - 1]);
      if (ip >= 0 && iq >= 0) {
        flatBefore = ProperArc(kinds, pc, ps, pg, pc0, ps0, p, k) ? 0 : 1;
        if (flatBefore && !ProperArc(kinds, pc, ps, pg, pc0, ps0, k, q)) {
          const FlatKinds& f = kBetweenFlat[ip][iq];
          if (f.before) kinds[pk - 1] = f.before;
          if (f.at) kinds[k - 1] = f.at;
          if (f.after) kinds[q - 1] = f.after;
          continue;
        }
      }
    }
    if (ip < 0 || ik < 0) continue;
    const FlatKinds& f = kAfterFlat[ip][ik];
    if (!f.before && !f.at) continue;
    // (The kinds ProperArc reads for p -> k are those it read above.)
    if (flatBefore < 0) flatBefore = ProperArc(kinds, pc, ps, pg, pc0, ps0, p, k) ? 0 : 1;
    if (flatBefore) {
      if (f.before) kinds[pk - 1] = f.before;
      if (f.at) kinds[k - 1] = f.at;
    }
  }
}

void fill_subsample_bits_(const std::int16_t* crossings, const std::int32_t* column_index,
                          const int& columns, const int& rows, const int& column_offset,
                          const int& row_offset, std::uint8_t* bits, const std::size_t& capacity,
                          std::size_t& byte_count) {
  byte_count = 0;
  if (columns <= 0 || rows <= 0) return;
  const std::size_t total = (static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows) + 7) / 8;
  if (total > capacity) return;  // refused: the bits would not fit
  byte_count = total;
  const int scanColumns = column_index[1];
  if (columns % 8 != 0) {
    // Rows that do not end on a byte: the running bit number, cell by cell.
    std::memset(bits, 0, total);
    std::size_t bit = 0;
    for (int j = 1; j <= rows; ++j)
      for (int col = 1; col <= columns; ++col, ++bit) {
        const int c = column_offset + col;
        if (c >= 1 && c <= scanColumns && cell_inside_(c, row_offset + j))
          bits[bit >> 3] = static_cast<std::uint8_t>(bits[bit >> 3] | (0x80u >> (bit & 7)));
      }
    return;
  }
  if (total <= kSmallFill) FillBySwitches(crossings, column_index, columns, rows, column_offset, row_offset, bits);
  else FillByRowLists(crossings, column_index, columns, rows, column_offset, row_offset, bits);
}

void sum_pixel_coverage(const std::uint8_t* bits, const int& columns, const int& rows,
                        std::uint8_t* pixels) {
  const int words = columns / 16;
  const std::size_t rowBytes = static_cast<std::size_t>(columns) / 8;
  const std::size_t pixelRow = static_cast<std::size_t>(columns) / 4;
  for (int r = 0; r < rows / 4; ++r) {
    const std::uint8_t* base = bits + static_cast<std::size_t>(4 * r) * rowBytes;
    std::uint8_t* out = pixels + static_cast<std::size_t>(r) * pixelRow;
    for (int w = 0; w < words; ++w) {
      std::uint32_t sum = 0;
      for (int k = 0; k < 4; ++k) {
        const std::uint8_t* b = base + k * rowBytes + 2 * w;
        sum += Coverage(static_cast<std::uint16_t>(b[0] | (b[1] << 8)));
      }
      std::memcpy(out + 4 * w, &sum, 4);
    }
  }
}

int OutlineToGreyBitmapSized(float* header, std::int16_t* area, int& n, short* kinds, float* x,
                             float* y, int& width, int& height, std::uint8_t* pixels,
                             std::size_t pixel_bytes, float* pc, float* ps, float* pg, float* pc0,
                             float* ps0, float* pds, std::uint8_t* cell_bits, std::size_t cell_bytes,
                             std::int16_t* crossings, int crossing_capacity, std::int16_t* parity,
                             std::int32_t* column_index, int column_capacity, float* shifted_x,
                             float* shifted_y, std::uint8_t* red, std::uint8_t* green,
                             std::uint8_t* blue, int& baseline_offset) {
  for (int k = 0; k < 16; ++k) {
    const std::uint8_t v = static_cast<std::uint8_t>(255 - 17 * k);
    red[k] = green[k] = blue[k] = v;
  }
  const int perEm = width;
  auto none = [&](int code) {
    width = 0;
    height = 0;
    return code;
  };
  if (n <= 3) return none(0);
  float xmin, xmax, ymin, ymax;
  weite_(x, n, xmin, xmax);
  weite_(y, n, ymin, ymax);
  if (xmax == xmin || ymax == ymin) return none(0);
  // Refused: no pixels per em, or a bitmap taller than any buffer we take.
  if (perEm <= 0 || height <= 0 || height > kMaxHeight) return none(1);

  const float tolerance = 0.001f;
  const int given = n;
  remove_close_points_(n, kinds, x, y, tolerance);
  header[7] = float(n);
  // (The contours stay as they are: marking flat curve points leaves every start point.)
  build_contour_headers_(kinds, n, area);
  process_curve_runs_(n, kinds, x, y, pc, ps, pg, pc0, ps0, pds);
  // With the kinds as they were, the tangent data just worked out are those of the
  // outline the scan takes (before its shift).
  g_kindsBefore.assign(kinds, kinds + n);
  mark_flat_curve_points_(n, kinds, x, y, pc, ps, pg, pc0, ps0, pds);
  const bool tangentsHeld = std::equal(g_kindsBefore.begin(), g_kindsBefore.end(), kinds);
  // Every merge of close points takes one point away; with none the extent stays.
  if (n != given) {
    weite_(x, n, xmin, xmax);
    weite_(y, n, ymin, ymax);
  }
  header[12] = xmin;
  header[13] = xmax;
  header[14] = ymin;
  header[15] = ymax;

  const float xRange[2] = {xmin, xmax};  // (what the scan's weite_ of x gives)
  const int cells = 4 * perEm;
  const float units = 14999.0f;
  int result[8];
  int status = 0;
  scan_convert_outline_(21, cells, cells, units, header, area, kinds, x, y, shifted_x, shifted_y, pc, ps,
                          pg, pc0, ps0, pds, crossings, crossing_capacity, column_index, column_capacity,
                          parity, result, status, tangentsHeld, xRange);
  if (status) {
    // Once more as the polygon through the points.
    for (int i = 0; i < n; ++i)
      if (kinds[i] != 12) kinds[i] = 13;
    scan_convert_outline_(21, cells, cells, units, header, area, kinds, x, y, shifted_x, shifted_y, pc,
                          ps, pg, pc0, ps0, pds, crossings, crossing_capacity, column_index,
                          column_capacity, parity, result, status, false, xRange);
    if (status) return none(0);
  }
  // The scan keeps its columns from the first to the last with crossings.
  int columns = result[1];
  if (columns < 1) columns = 1;
  columns = (columns + 15) / 16 * 16;
  const long long rows = 4LL * height;
  const unsigned long long needBits = (static_cast<unsigned long long>(columns) * rows + 7) / 8;
  const unsigned long long needPixels = static_cast<unsigned long long>(columns / 4) * height;
  if (needBits > cell_bytes || needPixels > pixel_bytes) return none(1);
  const int rowOffset = -result[6] - baseline_offset;
  // The counts come from the crossing lists: the cell bits are not needed (their room is
  // still required, as above).
  (void)cell_bits;
  // The scan shifts the rows so that the lowest is 1; its result holds the lowest row
  // before that shift and the highest one less one.
  const int highest = result[7] + 1 - (result[6] - 1);
  PixelLevelsFromCrossings(crossings, column_index, columns, static_cast<int>(rows), rowOffset, highest, pixels);
  width = columns / 4;
  return 0;
}

int OutlineToGreyBitmap(float* header, std::int16_t* area, int& n, short* kinds, float* x, float* y,
                        void* reserved, int& width, int& height, std::uint8_t* pixels, float* pc,
                        float* ps, float* pg, float* pc0, float* ps0, float* pds,
                        std::uint8_t* cell_bits, std::int16_t* crossings, std::int16_t* parity,
                        std::int32_t* column_index, float* shifted_x, float* shifted_y,
                        std::uint8_t* red, std::uint8_t* green, std::uint8_t* blue,
                        int& baseline_offset, void* reserved2) {
  (void)reserved;
  (void)reserved2;
  const std::size_t unlimited = std::numeric_limits<std::size_t>::max();
  OutlineToGreyBitmapSized(header, area, n, kinds, x, y, width, height, pixels, unlimited, pc, ps, pg, pc0,
                           ps0, pds, cell_bits, unlimited, crossings, kCrossingEntries, parity,
                           column_index, kColumnEntries, shifted_x, shifted_y, red, green, blue,
                           baseline_offset);
  return 0;
}
