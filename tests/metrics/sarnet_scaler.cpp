// The glyph scaler's pieces: matrix and decomposition, precision, flattening, run lists,
// the needed size of a too small buffer, and the image cache.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <tuple>
#include <vector>

#include "font_source.h"
#include "glyph_scaler.h"
#include "scaler_internal.h"
#include "qi_glyphs.h"

namespace {
const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

TEST(SarnetScaler, PrecisionBySize) {
  FontSource src;
  src.metric[0] = src.metric[4] = src.metric[5] = 2048;
  src.kind = kSourceTrueType;
  for (auto [size, shift] : {std::pair{255, 3}, {256, 2}, {4095, 2}, {4096, 1}}) {
    ScaleState s;
    s.x_size = s.y_size = static_cast<std::int16_t>(size);
    build_matrix(&s);
    PrecisionBlock p;
    decompose_matrix(&s, &p);
    EXPECT_FALSE(p.general);
    EXPECT_EQ(s.x_size, size);
    ASSERT_EQ(setup_precision(&s, 128, &src, s.matrix, &p), 0);
    EXPECT_EQ(p.x.shift, shift) << size;
    EXPECT_EQ(p.x.one, 1 << shift);
    EXPECT_EQ(p.x.scale, (size * 32768 + 1024) / 2048);
  }
  ScaleState bad;
  bad.x_size = -1;
  PrecisionBlock p;
  EXPECT_EQ(setup_precision(&bad, 128, &src, bad.matrix, &p), 1);
  src.metric[0] = 0;
  ScaleState zero;
  EXPECT_EQ(setup_precision(&zero, 128, &src, zero.matrix, &p), 1);
}

// Each axis takes the sub-pixels its own size allows while the axes stay apart; a quarter
// turn or a skew mixes them, and both take the shift of the larger size.
TEST(SarnetScaler, PrecisionPerAxis) {
  FontSource src;
  src.metric[0] = src.metric[4] = src.metric[5] = 1000;
  src.kind = kSourceTrueType;
  struct Case {
    int x, y;
    std::int16_t sin, cos, skew;
    int x_shift, y_shift;
  } cases[] = {{1000, 100, 0, 16384, 0, 2, 3},     {100, 1000, 0, 16384, 0, 3, 2},  {5000, 100, 0, 16384, 0, 1, 3},
               {255, 256, 0, 16384, 0, 3, 2},      {1000, 100, 16384, 0, 0, 2, 2},  {1000, 100, 0, 16384, 4000, 2, 2},
               {100, 100, 0, 16384, 0, 3, 3}};
  for (const Case& c : cases) {
    ScaleState s;
    s.x_size = static_cast<std::int16_t>(c.x), s.y_size = static_cast<std::int16_t>(c.y);
    s.rotation_sin = c.sin, s.rotation_cos = c.cos, s.skew = c.skew;
    build_matrix(&s);
    PrecisionBlock p;
    decompose_matrix(&s, &p);
    ASSERT_FALSE(p.general);
    ASSERT_EQ(setup_precision(&s, 128, &src, s.matrix, &p), 0);
    SCOPED_TRACE(testing::Message() << c.x << "x" << c.y << " sin " << c.sin << " skew " << c.skew);
    EXPECT_EQ(p.x.shift, c.x_shift);
    EXPECT_EQ(p.y.shift, c.y_shift);
    EXPECT_EQ(p.y.one, 1 << c.y_shift);
    EXPECT_EQ(p.y.mask, static_cast<std::uint16_t>(0xFFFF << c.y_shift));
    // The sub-pixel scales follow each axis's size and shift.
    EXPECT_EQ(p.x.subpixel_scale / 32768, s.x_size * p.x.one / 1000);
    EXPECT_EQ(p.y.subpixel_scale / 32768, s.y_size * p.y.one / 1000);
  }
}

TEST(SarnetScaler, MatrixDecomposition) {
  struct Case {
    std::int16_t sin, cos, skew;
    bool general, skewed;
  } cases[] = {{0, 16384, 0, false, false},   // plain
               {16384, 0, 0, false, false},   // a quarter turn swaps the axes
               {8192, 14189, 0, true, false}, // 30 degrees
               {0, 16384, 4000, false, true}};
  for (const Case& c : cases) {
    ScaleState s;
    s.x_size = 40, s.y_size = 20;
    s.rotation_sin = c.sin, s.rotation_cos = c.cos, s.skew = c.skew;
    build_matrix(&s);
    EXPECT_EQ(s.x_size, 0);
    PrecisionBlock p;
    decompose_matrix(&s, &p);
    EXPECT_EQ(p.general != 0, c.general) << c.sin << " " << c.skew;
    EXPECT_EQ(s.skewed != 0, c.skewed) << c.sin << " " << c.skew;
    if (!c.general) {
      EXPECT_EQ(s.x_size + s.y_size, 60);
      EXPECT_EQ(s.rotation_cos, 16384);
    }
  }
}

TEST(SarnetScaler, Flattening) {
  EXPECT_EQ(hypot_int(0, 0), 0);
  EXPECT_NEAR(hypot_int(300, 400), 500, 1);
  EXPECT_EQ(curve_depth(2, 1), 0);
  EXPECT_EQ(curve_depth(1000, 0), 5);
  EXPECT_EQ(curve_depth(30000, 0), 6);
  // Control points within a sub-pixel of the ends: one chord.
  std::int32_t x[65], y[65];
  const std::int32_t px[4] = {0, 1, 99, 100}, py[4] = {0, 0, 1, 0};
  EXPECT_EQ(flatten_cubic_segment(px, py, x, y), 1);
  EXPECT_EQ(x[1], 100);
  // A large curve: 2^k chords from start to end.
  const std::int32_t qx[4] = {0, 0, 1000, 1000}, qy[4] = {0, 1000, 1000, 0};
  const int n = flatten_cubic_segment(qx, qy, x, y);
  EXPECT_EQ(n, 32);
  EXPECT_EQ(x[0], 0);
  EXPECT_EQ(x[n], 1000);
  EXPECT_EQ(y[n], 0);
  EXPECT_NEAR(y[n / 2], 750, 2);
}

// A quadratic cut into chords keeps every chord point within half a sub-pixel of the curve
// (halving whole sub-pixels at each level drifted them by up to two).
TEST(SarnetScaler, QuadraticChordPointsLieOnTheCurve) {
  for (int bow : {203, -203, 1001}) {
    std::vector<unsigned char> buffer(65536);
    std::int16_t x[4] = {0, 800, 1600, 0}, y[4] = {0, static_cast<std::int16_t>(bow), 0, 0};
    std::int16_t kinds[4] = {1, 0, 1, 1}, ends[1] = {3};
    GlyphOutline o;
    o.x.coord = x, o.y.coord = y, o.kinds = kinds, o.contour_ends = ends;
    o.point_count = 4, o.contour_count = 1;
    Work w{buffer.data(), buffer.size(), 0, 0};
    ASSERT_EQ(flatten_outline(&o, 3, w), 0);
    const int chords = 1 << curve_depth(0, 2 * bow);
    ASSERT_GE(o.point_count, chords + 1);
    for (int m = 1; m <= chords; ++m) {
      const double t = static_cast<double>(m) / chords;
      EXPECT_EQ(o.x.coord[m], 1600 * m / chords) << bow << " " << m;
      EXPECT_NEAR(o.y.coord[m], 2 * bow * t * (1 - t), 0.5) << bow << " " << m;
    }
  }
}

// The lit pixels (row, column) of one placed contour (sub-pixels, rows downward) scanned
// with dropout control.
std::vector<std::pair<int, int>> ScanContour(std::vector<std::pair<int, int>> points, int x_shift, int y_shift) {
  std::vector<std::int16_t> x, y;
  for (auto [px, py] : points) x.push_back(static_cast<std::int16_t>(px)), y.push_back(static_cast<std::int16_t>(py));
  std::int16_t ends[1] = {static_cast<std::int16_t>(points.size() - 1)};
  GlyphOutline o;
  o.x.coord = x.data(), o.y.coord = y.data(), o.contour_ends = ends;
  o.point_count = static_cast<std::int16_t>(points.size()), o.contour_count = 1;
  ScaleState s;
  s.dropout = 1;
  s.raster_width = 20 << x_shift, s.raster_height = 12 << y_shift;
  PrecisionBlock p;
  p.x.shift = static_cast<std::uint16_t>(x_shift), p.x.one = static_cast<std::uint16_t>(1 << x_shift);
  p.y.shift = static_cast<std::uint16_t>(y_shift), p.y.one = static_cast<std::uint16_t>(1 << y_shift);
  std::vector<unsigned char> buffer(200000);
  Work w{buffer.data(), buffer.size(), 0, 0};
  GlyphImage im;
  EXPECT_EQ(scan_glyph(&o, &s, &p, &im, w), 0);
  std::vector<std::pair<int, int>> lit;
  for (int r = 1; r <= im.row_count; ++r)
    for (const std::int16_t* v = im.runs + im.row_offsets[r - 1]; *v != 32000; v += 2)
      for (int c = v[0]; c < v[1]; ++c) lit.emplace_back(r, c);
  return lit;
}

using Pixels = std::vector<std::pair<int, int>>;

TEST(SarnetScaler, ColumnsAndRowsTakeTheirOwnSubPixels) {
  // 2.5 to 10.5 px wide in quarter pixels, 1.5 to 3.5 px high in eighths: rows 2 and 3,
  // columns 2 to 9.
  Pixels want;
  for (int r = 2; r <= 3; ++r)
    for (int c = 2; c <= 9; ++c) want.emplace_back(r, c);
  EXPECT_EQ(ScanContour({{10, 12}, {42, 12}, {42, 28}, {10, 28}}, 2, 3), want);
  // The same columns in eighths of a pixel along x and quarters along y.
  EXPECT_EQ(ScanContour({{20, 6}, {84, 6}, {84, 14}, {20, 14}}, 3, 2), want);
}

TEST(SarnetScaler, DropoutPixels) {
  // A bar 0.25 px high between the samples of rows 3 and 4, 2.5 to 6.5 px long: every
  // column gives exactly one pixel, all in row 4.
  EXPECT_EQ(ScanContour({{20, 26}, {52, 26}, {52, 28}, {20, 28}}, 3, 3), (Pixels{{4, 2}, {4, 3}, {4, 4}, {4, 5}}));
  // Such a bar leaving a stem whose last row is 3 grows from the stem along row 3.
  Pixels stem_and_bar;
  for (int r = 1; r <= 3; ++r)
    for (int c = 2; c <= (r == 3 ? 7 : 3); ++c) stem_and_bar.emplace_back(r, c);
  EXPECT_EQ(ScanContour({{20, 4}, {36, 4}, {36, 26}, {68, 26}, {68, 28}, {20, 28}}, 3, 3), stem_and_bar);
}

// A vertex lying exactly on a scan line (eighths of a pixel; row r samples y = 8 r, column
// c samples x = 8 (c + 1)). Where the contour turns back there, the touching extreme
// gives no crossing, at the top as at the bottom (no pixel of its own for a peak); where
// it runs on, or along a flat top, the scan line is crossed as usual.
TEST(SarnetScaler, VertexOnAScanLine) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> points;
    std::vector<std::vector<int>> rows;  // per row from row 1: first and last lit column, or none
  } cases[] = {
      // Up from (4, 40) to the peak (36, 16) on scan line 2 and down to (68, 40); the peak's
      // x lies between the samples of columns 3 and 4. (The sharp corner at (68, 40) gives
      // row 4 a dropout pixel at column 7; the one at (4, 40) would be column 0.)
      {"peak", {{4, 40}, {36, 16}, {68, 40}}, {{}, {}, {3, 4}, {1, 7}}},
      // The same peak with its point repeated.
      {"repeated peak", {{4, 40}, {36, 16}, {36, 16}, {68, 40}}, {{}, {}, {3, 4}, {1, 7}}},
      // Mirrored: the bottom point (36, 40) on scan line 5 lights nothing there either.
      {"bottom point", {{4, 16}, {68, 16}, {36, 40}}, {{}, {1, 7}, {1, 6}, {3, 4}}},
      // A diamond whose side points (12, 32) and (60, 32) lie on scan line 4, and whose top
      // (36, 8) and bottom (36, 56) lie on scan lines 1 and 7.
      {"diamond", {{36, 8}, {60, 32}, {36, 56}, {12, 32}}, {{}, {3, 4}, {2, 5}, {1, 6}, {2, 5}, {3, 4}}},
      // A flat top on scan line 2 keeps its row.
      {"flat top", {{4, 40}, {28, 16}, {44, 16}, {68, 40}}, {{}, {3, 4}, {2, 5}, {1, 7}}},
  };
  for (const Case& c : cases) {
    Pixels want;
    for (std::size_t r = 0; r < c.rows.size(); ++r)
      if (!c.rows[r].empty())
        for (int col = c.rows[r][0]; col <= c.rows[r][1]; ++col) want.emplace_back(static_cast<int>(r) + 1, col);
    EXPECT_EQ(ScanContour(c.points, 3, 3), want) << c.what;
  }
}

// The row of a dropout pixel between rows v - 1 and v, from the runs of both at the column.
TEST(SarnetScaler, DropoutRowChoice) {
  struct Case {
    std::vector<std::int16_t> up, down;  // run pairs of rows v - 1 and v
    int v, row;
  } cases[] = {
      {{}, {}, 4, 4},                          // no run near: the row below, one pixel all the same
      {{}, {}, 1, 1},                          // rows start at 1
      {{}, {}, 9, 8},                          // past the last row
      {{2, 6}, {}, 4, 0},                      // the upper row covers the column
      {{}, {3, 7}, 4, 0},                      // the lower row covers it
      {{1, 5}, {}, 4, 3},                      // only the upper row has a run next to it
      {{}, {6, 8}, 4, 4},                      // only the lower one
      {{3, 5}, {6, 8}, 4, 4},                  // equal lengths: the lower row
      {{1, 5}, {6, 8}, 4, 4},                  // the lower row's run is shorter
      {{3, 5}, {6, 10}, 4, 3},                 // the upper row's is shorter
      {{4, 5, 6, 8}, {1, 5}, 4, 3},            // a one-pixel gap above (2) against a longer run (4)
      {{4, 5, 6, 10}, {1, 5}, 4, 4},           // a gap above of equal length: the row without the gap
      {{1, 5}, {0, 5, 6, 7}, 4, 3},            // a gap below
      {{1, 5}, {6, 6}, 4, 4},                  // an empty pair next to the column counts as length 0
  };
  for (const Case& c : cases) {
    const int column = 5;
    const DropoutInspection up = inspect_dropout_row(c.up.data(), static_cast<int>(c.up.size()), column);
    const DropoutInspection down = inspect_dropout_row(c.down.data(), static_cast<int>(c.down.size()), column);
    EXPECT_EQ(dropout_row(c.v, 8, c.v >= 2 ? up : DropoutInspection{}, c.v <= 8 ? down : DropoutInspection{}), c.row)
        << testing::PrintToString(c.up) << " " << testing::PrintToString(c.down) << " v " << c.v;
  }
}

struct Rendered {
  FontSource s;
  std::vector<unsigned char> buffer = std::vector<unsigned char>(256000);
  Rendered() { EXPECT_EQ(open_font_source(kDejaVu, 1, &s), 0); }
  ~Rendered() { close_font_source(&s); }
};

TEST(SarnetScaler, RunListsAndMetrics) {
  Rendered r;
  GlyphRequest q;
  q.x_size = q.y_size = 40;
  q.dropout = 1;
  std::uint32_t needed = 0;
  GlyphImage* im = nullptr;
  const int h = 43;  // "H"
  ASSERT_EQ(render_glyph(&r.s, h, &q, r.buffer.data(), r.buffer.size(), &needed, nullptr, 0, &im), 0);
  ASSERT_NE(im, nullptr);
  EXPECT_EQ(q.x_size, 40);  // the caller's sizes are back
  ASSERT_GT(im->row_count, 20);
  for (int row = 0; row < im->row_count; ++row) {
    const std::int16_t* v = im->runs + im->row_offsets[row];
    int k = 0;
    while (v[k] != 32000) ++k;
    EXPECT_EQ(k % 2, 0);
  }
  EXPECT_EQ(im->runs[im->row_offsets[im->row_count]], 32323);
  EXPECT_EQ(im->fu[0], 1540);  // the advance of H in font units
  EXPECT_EQ(im->advance, 30);
  EXPECT_EQ(im->units_per_em[0], 2048);
  EXPECT_LE(std::abs(im->advance - im->lsb - im->width - im->rsb), 2);
  // Both sizes 0: the caller's matrix, and the sizes stay 0.
  const std::int32_t m[6] = {40 << 16, 0, 0, 40 << 16, 0, 0};
  GlyphRequest mq;
  mq.x_size = mq.y_size = 0;
  mq.matrix = m;
  GlyphImage* mi = nullptr;
  ASSERT_EQ(render_glyph(&r.s, h, &mq, r.buffer.data(), r.buffer.size(), &needed, nullptr, 0, &mi), 0);
  EXPECT_EQ(mq.x_size, 0);
  EXPECT_GT(mi->row_count, 20);
  // A glyph with no points: no rows, full metrics.
  GlyphImage* si = nullptr;
  ASSERT_EQ(render_glyph(&r.s, 3, &q, r.buffer.data(), r.buffer.size(), &needed, nullptr, 0, &si), 0);  // space
  EXPECT_EQ(si->row_count, 0);
  EXPECT_EQ(si->first_column, 1);
  EXPECT_GT(si->fu[0], 0);
  EXPECT_EQ(render_glyph(&r.s, 99999, &q, r.buffer.data(), r.buffer.size(), &needed, nullptr, 0, &si), 5013);
  FontSource none;
  none.kind = 1;
  none.metric[0] = 1000;
  EXPECT_EQ(render_glyph(&none, 1, &q, r.buffer.data(), r.buffer.size(), &needed, nullptr, 0, &si), 1234);
}

TEST(SarnetScaler, TooSmallBufferTellsTheSizeThatDoes) {
  Rendered r;
  GlyphRequest q;
  q.x_size = 1000, q.y_size = 100, q.flags = kNoCentre;
  for (int glyph = 0; glyph < r.s.char_count; glyph += 97) {
    for (std::size_t small : {std::size_t{600}, std::size_t{6000}}) {
      std::vector<unsigned char> b(small);
      std::uint32_t needed = 0;
      GlyphImage* im = nullptr;
      const int st = render_glyph(&r.s, glyph, &q, b.data(), b.size(), &needed, nullptr, 0, &im);
      if (st == 0) continue;
      ASSERT_EQ(st, 5000) << glyph;
      EXPECT_EQ(im, nullptr);
      ASSERT_GT(needed, small);
      std::vector<unsigned char> retry(needed);
      EXPECT_EQ(render_glyph(&r.s, glyph, &q, retry.data(), retry.size(), &needed, nullptr, 0, &im), 0) << glyph;
    }
  }
}

TEST(SarnetScaler, ImageCache) {
  Rendered a, b;  // two sources of the same font: equal key bytes, other serials
  std::vector<unsigned char> block(200000);
  auto* cache = reinterpret_cast<GlyphImageCache*>(block.data());
  cache_reset(cache, static_cast<std::uint32_t>(block.size()));
  GlyphRequest q;
  q.x_size = q.y_size = 30;
  std::uint32_t needed = 0;
  GlyphImage* first = nullptr;
  ASSERT_EQ(render_glyph(&a.s, 43, &q, a.buffer.data(), a.buffer.size(), &needed, cache, 200000, &first), 0);
  std::vector<std::int16_t> runs(first->runs, first->runs + first->value_count + 1);
  const long loads = glyph_loads;
  std::vector<unsigned char> other(256000);
  GlyphImage* again = nullptr;
  ASSERT_EQ(render_glyph(&a.s, 43, &q, other.data(), other.size(), &needed, cache, 200000, &again), 0);
  EXPECT_EQ(glyph_loads, loads);  // answered from the cache
  EXPECT_EQ(std::vector<std::int16_t>(again->runs, again->runs + again->value_count + 1), runs);
  EXPECT_EQ(again->advance, first->advance);
  // The other source with the same key bytes loads its own glyph.
  ASSERT_EQ(render_glyph(&b.s, 43, &q, other.data(), other.size(), &needed, cache, 200000, &again), 0);
  EXPECT_EQ(glyph_loads, loads + 1);
  // Another size: a second instance, loaded once, then cached.
  q.x_size = q.y_size = 31;
  ASSERT_EQ(render_glyph(&a.s, 43, &q, other.data(), other.size(), &needed, cache, 200000, &again), 0);
  ASSERT_EQ(render_glyph(&a.s, 43, &q, other.data(), other.size(), &needed, cache, 200000, &again), 0);
  EXPECT_EQ(glyph_loads, loads + 2);
  // Cache size 0: nothing is stored.
  cache_reset(cache, static_cast<std::uint32_t>(block.size()));
  q.x_size = q.y_size = 32;
  ASSERT_EQ(render_glyph(&a.s, 44, &q, other.data(), other.size(), &needed, cache, 0, &again), 0);
  ASSERT_EQ(render_glyph(&a.s, 44, &q, other.data(), other.size(), &needed, cache, 0, &again), 0);
  EXPECT_EQ(glyph_loads, loads + 4);
  // A full block restarts with the glyph just rendered: the last glyph is there, the
  // first is gone.
  cache_reset(cache, static_cast<std::uint32_t>(block.size()));
  q.x_size = q.y_size = 60;
  for (int g = 36; g < 899; ++g)
    ASSERT_EQ(render_glyph(&a.s, g, &q, other.data(), other.size(), &needed, cache, 200000, &again), 0);
  const long before = glyph_loads;
  ASSERT_EQ(render_glyph(&a.s, 899 - 1, &q, other.data(), other.size(), &needed, cache, 200000, &again), 0);
  EXPECT_EQ(glyph_loads, before);
  ASSERT_EQ(render_glyph(&a.s, 36, &q, other.data(), other.size(), &needed, cache, 200000, &again), 0);
  EXPECT_EQ(glyph_loads, before + 1);
}
}  // namespace

namespace {
// An outline record with the given QK points in one contour.
struct QkOutline {
  std::vector<unsigned char> buffer = std::vector<unsigned char>(65536);
  GlyphOutline* o = reinterpret_cast<GlyphOutline*>(buffer.data());
  explicit QkOutline(const std::vector<std::tuple<int, int, int>>& pts) {
    OutlineSizing z;
    z.P = static_cast<std::int16_t>(pts.size());
    z.C = 1, z.K = 1;
    EXPECT_EQ(layout_outline_record(o, kSourceQI, 0, buffer.size(), nullptr, nullptr, &z), 0);
    for (std::size_t i = 0; i < pts.size(); ++i) {
      o->kinds[i] = static_cast<std::int16_t>(std::get<0>(pts[i]));
      o->x.coord[i] = static_cast<std::int16_t>(std::get<1>(pts[i]));
      o->y.coord[i] = static_cast<std::int16_t>(std::get<2>(pts[i]));
    }
    o->point_count = static_cast<std::int16_t>(pts.size());
    o->contour_count = 1;
    o->contour_ends[0] = static_cast<std::int16_t>(pts.size() - 1);
    o->format = kSourceQI;
  }
};

TEST(SarnetScaler, QkCurvesBecomeArcs) {
  // A triangle of start and corner points passes unchanged with zero bulges.
  QkOutline tri({{12, 0, 0}, {13, 1000, 0}, {13, 500, 800}, {13, 0, 0}});
  ASSERT_EQ(convert_qk_to_arcs(tri.o), 0);
  EXPECT_EQ(tri.o->point_count, 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(tri.o->kinds[i], 0);
  EXPECT_EQ(tri.o->format, 1);
  // A quarter circle (start, curve, tangent point): each chord becomes a biarc whose
  // junction lies on the circle, with bulges of one sign.
  QkOutline quarter({{12, 1000, 0}, {14, 707, 707}, {15, 0, 1000}, {13, -500, 1000}, {13, -500, 0}, {13, 1000, 0}});
  ASSERT_EQ(convert_qk_to_arcs(quarter.o), 0);
  ASSERT_EQ(quarter.o->point_count, 8);  // two junctions more
  for (int i : {1, 2, 3, 4}) {
    EXPECT_NE(quarter.o->kinds[i], 0) << i;
    EXPECT_EQ(quarter.o->kinds[i] > 0, quarter.o->kinds[1] > 0) << i;
  }
  const double r = std::hypot(quarter.o->x.coord[1], quarter.o->y.coord[1]);
  EXPECT_NEAR(r, 1000, 30);  // the start point's natural end tangent leans a little
  EXPECT_EQ(quarter.o->contour_ends[0], 7);
  // A first point that is not a start point is left alone; a kind outside 12..15 fails.
  QkOutline odd({{14, 0, 0}, {13, 10, 0}, {13, 0, 0}});
  EXPECT_EQ(convert_qk_to_arcs(odd.o), 0);
  EXPECT_EQ(odd.o->format, kSourceQI);
  QkOutline bad({{12, 0, 0}, {7, 10, 0}, {13, 0, 0}});
  EXPECT_EQ(convert_qk_to_arcs(bad.o), 2);
}

TEST(SarnetScaler, QkSBendStaysStraight) {
  // A run that is symmetric about the middle of its middle chord: the tangents at both ends
  // of that chord are equal (an S-bend between them), so it stays straight while its
  // neighbours bend.
  QkOutline zig({{12, 0, 0}, {14, 1000, 1000}, {14, 2000, 0}, {13, 3000, 1000}, {13, 3000, -1000}, {13, 0, 0}});
  ASSERT_EQ(convert_qk_to_arcs(zig.o), 0);
  // No junction between (1000, 1000) and (2000, 0), and no bulge on the chord.
  int at = -1;
  for (int i = 1; i < zig.o->point_count; ++i)
    if (zig.o->x.coord[i] == 2000 && zig.o->y.coord[i] == 0) at = i;
  ASSERT_GT(at, 1);
  EXPECT_EQ(zig.o->x.coord[at - 1], 1000);
  EXPECT_EQ(zig.o->y.coord[at - 1], 1000);
  EXPECT_EQ(zig.o->kinds[at], 0);
  EXPECT_EQ(zig.o->contour_ends[0], zig.o->point_count - 1);
}

TEST(SarnetScaler, QkClosedRunUsesTheLoopTangents) {
  // A circle of four curve points closing on its start point: around the loop every
  // tangent is perpendicular to its radius, so all four chords give the same biarc, their
  // junctions on the circle. Natural ends at the start point would bend the first and
  // last chords differently.
  QkOutline circle({{12, 1000, 0}, {14, 0, 1000}, {14, -1000, 0}, {14, 0, -1000}, {14, 1000, 0}});
  ASSERT_EQ(convert_qk_to_arcs(circle.o), 0);
  ASSERT_EQ(circle.o->point_count, 9);
  EXPECT_EQ(circle.o->contour_ends[0], 8);
  for (int k = 0; k < 4; ++k) {
    const int j = 1 + 2 * k;  // the junction of chord k
    SCOPED_TRACE(k);
    EXPECT_NEAR(std::hypot(circle.o->x.coord[j], circle.o->y.coord[j]), 1000, 2);
    EXPECT_EQ(circle.o->kinds[j], circle.o->kinds[1]);
    EXPECT_EQ(circle.o->kinds[j + 1], circle.o->kinds[2]);
    EXPECT_NE(circle.o->kinds[j], 0);
  }
  EXPECT_EQ(circle.o->x.coord[8], 1000);
  EXPECT_EQ(circle.o->y.coord[8], 0);
}
}  // namespace
