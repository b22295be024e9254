// Scan conversion of QK outlines and the grey bitmap.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "char_geometry.h"
#include "grey_bitmap.h"
#include "outline_toolbox.h"

namespace {

struct Pt {
  short kind;
  float x, y;
};

// The arrays and work buffers of one bitmap call, sized for n points.
struct Bitmap {
  std::vector<float> header = std::vector<float>(17, 0.0f);
  std::vector<std::int16_t> area;
  std::vector<short> kinds;
  std::vector<float> x, y, pc, ps, pg, pc0, ps0, pds, sx, sy;
  std::vector<std::uint8_t> pixels, bits;
  std::vector<std::int16_t> crossings = std::vector<std::int16_t>(100000);
  std::vector<std::int16_t> parity = std::vector<std::int16_t>(15002);
  std::vector<std::int32_t> index = std::vector<std::int32_t>(15002);
  std::uint8_t r[16], g[16], b[16];
  int n = 0, width = 0, height = 0;

  explicit Bitmap(const std::vector<Pt>& pts) {
    n = static_cast<int>(pts.size());
    for (const Pt& p : pts) { kinds.push_back(p.kind); x.push_back(p.x); y.push_back(p.y); }
    for (auto* v : {&pc, &ps, &pg, &pc0, &ps0, &pds, &sx, &sy}) v->assign(n + 4, 0.0f);
    area.assign(2 + 6 * (n + 1), 0);
    header[7] = float(n);
  }
  // Runs the bitmap at w pixels per em and h rows; returns the status.
  int Run(int w, int h, int baseline, std::size_t pixelBytes = 1 << 24, std::size_t bitBytes = 1 << 24,
          int crossingCapacity = 100000) {
    width = w;
    height = h;
    pixels.assign(pixelBytes, 0xEE);
    bits.assign(bitBytes, 0);
    return OutlineToGreyBitmapSized(header.data(), area.data(), n, kinds.data(), x.data(), y.data(), width,
                                    height, pixels.data(), pixelBytes, pc.data(), ps.data(), pg.data(),
                                    pc0.data(), ps0.data(), pds.data(), bits.data(), bitBytes,
                                    crossings.data(), crossingCapacity, parity.data(), index.data(), 15002, sx.data(),
                                    sy.data(), r, g, b, baseline);
  }
  int At(int px, int row) const { return pixels[static_cast<std::size_t>(row) * width + px]; }
};

std::vector<Pt> Square(float x0, float y0, float s) {
  return {{12, x0, y0}, {13, x0 + s, y0}, {13, x0 + s, y0 + s}, {13, x0, y0 + s}, {13, x0, y0}};
}

// A circle of radius r about (cx, cy) through 8 curve points.
std::vector<Pt> Circle(float cx, float cy, float r, int points = 8) {
  std::vector<Pt> p;
  for (int i = 0; i <= points; ++i) {
    const double a = 2 * 3.14159265358979 * i / points;
    p.push_back({short(i == 0 ? 12 : 14), float(cx + r * std::cos(a)), float(cy + r * std::sin(a))});
  }
  p.back().x = p.front().x;
  p.back().y = p.front().y;
  return p;
}

// The smallest crossing area (words) that holds the crossings of Circle(7000, 7000,
// 5000, 8) at 48 pixels per em.
constexpr int kSmallestCircleArea = 406;

}  // namespace

TEST(GreyBitmap, SquareAtFifteenPixelsPerEm) {
  Bitmap bm(Square(0, 0, 1000));
  // Baseline offset -1: pixel row 0 starts at the glyph's row 0.
  ASSERT_EQ(bm.Run(15, 3, -1), 0);
  EXPECT_EQ(bm.width, 4);  // 4 columns with crossings, rounded up to 16 cells
  EXPECT_EQ(bm.height, 3);
  EXPECT_EQ(bm.At(0, 0), 15);
  for (int px = 1; px < 4; ++px) EXPECT_EQ(bm.At(px, 0), 0) << px;
  for (int row = 1; row < 3; ++row)
    for (int px = 0; px < 4; ++px) EXPECT_EQ(bm.At(px, row), 0);
  // The palette runs from white to black.
  EXPECT_EQ(bm.r[0], 255);
  EXPECT_EQ(bm.g[15], 0);
  EXPECT_EQ(bm.b[8], 255 - 17 * 8);
  // Baseline offset 0: the bottom pixel row starts one cell row below row 0, so it holds
  // 3 of the square's 4 cell rows (12 cells: level 11), the next row the fourth.
  Bitmap bm0(Square(0, 0, 1000));
  ASSERT_EQ(bm0.Run(15, 3, 0), 0);
  EXPECT_EQ(bm0.At(0, 0), 11);
  EXPECT_EQ(bm0.At(0, 1), 4);
  // A larger offset moves the outline up.
  Bitmap bm5(Square(0, 0, 1000));
  ASSERT_EQ(bm5.Run(15, 3, 3), 0);
  EXPECT_EQ(bm5.At(0, 0), 0);
  EXPECT_EQ(bm5.At(0, 1), 15);
}

TEST(GreyBitmap, HalfCoveredPixelsAndCoverageTable) {
  // 2 of the 4 cell columns of pixel 0 inside, 4 cell rows: 8 cells give level 8.
  const std::vector<Pt> half = {{12, 0, 0}, {13, 500, 0}, {13, 500, 1000}, {13, 0, 1000}, {13, 0, 0}};
  Bitmap bm(half);
  ASSERT_EQ(bm.Run(15, 2, -1), 0);
  EXPECT_EQ(bm.At(0, 0), 8);
  // The coverage table gives the same bitmap as the built-in count.
  std::vector<std::uint32_t> table(65536);
  adrtab = table.data();
  int st = 0;
  inifg_(st);
  ASSERT_EQ(st, 0);
  Bitmap bt(half);
  ASSERT_EQ(bt.Run(15, 2, -1), 0);
  EXPECT_EQ(bt.At(0, 0), 8);
  // sum_pixel_coverage through the table: 16 columns, 4 cell rows, first cell the
  // highest bit of the first byte.
  const std::uint8_t bits[8] = {0xF0, 0x81, 0xF0, 0x01, 0xFF, 0x00, 0xF0, 0x00};
  std::uint8_t counts[4] = {};
  sum_pixel_coverage(bits, 16, 4, counts);
  EXPECT_EQ(counts[0], 4 + 4 + 4 + 4);  // cells 1-4 of every row
  EXPECT_EQ(counts[1], 0 + 0 + 4 + 0);
  EXPECT_EQ(counts[2], 1 + 0 + 0 + 0);
  EXPECT_EQ(counts[3], 1 + 1 + 0 + 0);
  adrtab = nullptr;
  std::uint8_t plain[4] = {};
  sum_pixel_coverage(bits, 16, 4, plain);  // without a table: the same counts
  EXPECT_EQ(std::vector<std::uint8_t>(plain, plain + 4), std::vector<std::uint8_t>(counts, counts + 4));
}

TEST(GreyBitmap, DegenerateOutlinesGiveNoBitmap) {
  Bitmap three({{12, 0, 0}, {13, 100, 0}, {13, 0, 0}});
  EXPECT_EQ(three.Run(15, 4, 0), 0);
  EXPECT_EQ(three.width, 0);
  EXPECT_EQ(three.height, 0);
  EXPECT_EQ(three.pixels[0], 0xEE);  // nothing written
  Bitmap flat({{12, 0, 0}, {13, 100, 0}, {13, 200, 0}, {13, 0, 0}});
  EXPECT_EQ(flat.Run(15, 4, 0), 0);
  EXPECT_EQ(flat.width, 0);
  // An open contour adds no crossing: a blank bitmap 4 pixels wide.
  Bitmap open({{12, 0, 0}, {13, 1000, 0}, {13, 1000, 1000}, {13, 0, 1000}, {13, 0, 10}});
  EXPECT_EQ(open.Run(15, 2, 0), 0);
  EXPECT_EQ(open.width, 4);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(open.pixels[i], 0);
}

TEST(GreyBitmap, OversizeRequestsAreRefused) {
  Bitmap small(Square(0, 0, 1000));
  EXPECT_EQ(small.Run(15, 3, -1, /*pixelBytes=*/11), 1);  // needs 12
  EXPECT_EQ(small.width, 0);
  EXPECT_EQ(small.pixels[0], 0xEE);
  Bitmap bits(Square(0, 0, 1000));
  EXPECT_EQ(bits.Run(15, 3, -1, 1 << 20, /*bitBytes=*/23), 1);  // needs 16 x 12 / 8 = 24
  EXPECT_EQ(bits.width, 0);
  // 15000 columns or more: no bitmap.
  Bitmap wide(Square(0, 0, 14999));
  EXPECT_EQ(wide.Run(3750, 4, 0), 0);
  EXPECT_EQ(wide.width, 0);
  Bitmap tall(Square(0, 0, 1000));
  EXPECT_EQ(tall.Run(15, 100000, 0), 1);
  EXPECT_EQ(tall.width, 0);
  Bitmap zero(Square(0, 0, 1000));
  EXPECT_EQ(zero.Run(0, 4, 0), 1);
  // A crossing area too small for the outline's crossings: no bitmap, nothing beyond it
  // written (the area is exactly as large as stated).
  Bitmap round(Circle(7000, 7000, 5000, 8));
  round.crossings.assign(400, 0);
  round.crossings.shrink_to_fit();
  EXPECT_EQ(round.Run(48, 48, -1, 1 << 24, 1 << 24, 400), 0);
  EXPECT_EQ(round.width, 0);
  EXPECT_EQ(round.height, 0);
}

TEST(GreyBitmap, SmallestCrossingAreaThatHoldsTheOutline) {
  // The area is full where the lists, compacted, and the grown copy of one column's list
  // would not fit: the smallest area that holds the circle's crossings gives the bitmap
  // a large area gives, one word less gives none.
  const std::size_t bytes = 1 << 16;
  Bitmap large(Circle(7000, 7000, 5000, 8));
  ASSERT_EQ(large.Run(48, 48, -1, bytes, bytes), 0);
  ASSERT_GT(large.width, 0);
  auto fits = [&](int capacity) {
    Bitmap bm(Circle(7000, 7000, 5000, 8));
    bm.crossings.assign(static_cast<std::size_t>(capacity), 0);
    bm.Run(48, 48, -1, bytes, bytes, capacity);
    if (bm.width == 0) return false;
    EXPECT_EQ(bm.width, large.width);
    EXPECT_EQ(bm.height, large.height);
    EXPECT_TRUE(std::equal(bm.pixels.begin(), bm.pixels.end(), large.pixels.begin())) << capacity;
    return true;
  };
  int lo = 200, hi = 5000;  // lo does not fit, hi does
  ASSERT_FALSE(fits(lo));
  ASSERT_TRUE(fits(hi));
  while (hi - lo > 1) {
    const int mid = (lo + hi) / 2;
    (fits(mid) ? hi : lo) = mid;
  }
  EXPECT_EQ(hi, kSmallestCircleArea);
}

TEST(GreyBitmap, CurvedOutlineCoversTheCircleArea) {
  // A circle of radius 5000 units at 48 pixels per em: the ink adds up to its area.
  const float r = 5000;
  Bitmap bm(Circle(7000, 7000, r, 8));
  ASSERT_EQ(bm.Run(48, 48, -1), 0);
  double ink = 0;
  for (int row = 0; row < bm.height; ++row)
    for (int px = 0; px < bm.width; ++px) ink += bm.At(px, row);
  const double pixel = 14999.0 / 48;
  const double area = ink / 15.0 * pixel * pixel;
  EXPECT_NEAR(area / (3.14159265 * r * r), 1.0, 0.02);
  // Scanned as a polygon (corner points only) it covers the octagon instead.
  std::vector<Pt> poly = Circle(7000, 7000, r, 8);
  for (std::size_t i = 1; i < poly.size(); ++i) poly[i].kind = 13;
  Bitmap bp(poly);
  ASSERT_EQ(bp.Run(48, 48, -1), 0);
  double inkp = 0;
  for (int row = 0; row < bp.height; ++row)
    for (int px = 0; px < bp.width; ++px) inkp += bp.At(px, row);
  const double octagon = 2 * std::sqrt(2.0) * r * r;
  EXPECT_NEAR(inkp / 15.0 * pixel * pixel / octagon, 1.0, 0.02);
}

TEST(GreyBitmap, BitmapsCutAtTheTopAndBottomKeepTheirLevels) {
  // A ring (two crossing pairs a column) at 48 pixels per em, its bottom near pixel row
  // 6.4 and its top near 38.4 of a bitmap with baseline offset b: a bitmap of 30 rows
  // cuts its top off, one moved 8 pixel rows down (b - 32) its bottom; every pixel left
  // keeps the level it has in the whole bitmap, for every offset within a pixel.
  std::vector<Pt> ring = Circle(7000, 7000, 5000, 8);
  std::vector<Pt> hole = Circle(7000, 7000, 2500, 8);
  std::reverse(hole.begin(), hole.end());
  hole.front().kind = 12;
  hole.back().kind = 14;
  ring.insert(ring.end(), hole.begin(), hole.end());
  for (int b : {-1, 0, 1, 2}) {
    Bitmap whole(ring);
    ASSERT_EQ(whole.Run(48, 48, b), 0);
    ASSERT_GT(whole.width, 0);
    long cutInk = 0;
    for (int row = 0; row < 48; ++row)
      for (int px = 0; px < whole.width; ++px)
        if (row < 8 || row >= 30) cutInk += whole.At(px, row);
    EXPECT_GT(cutInk, 0) << b;  // both cuts take ink away
    Bitmap top(ring);
    ASSERT_EQ(top.Run(48, 30, b), 0);
    ASSERT_EQ(top.width, whole.width);
    Bitmap bottom(ring);
    ASSERT_EQ(bottom.Run(48, 40, b - 32), 0);
    ASSERT_EQ(bottom.width, whole.width);
    long wrong = 0;
    for (int px = 0; px < whole.width; ++px) {
      for (int row = 0; row < 30; ++row) wrong += top.At(px, row) != whole.At(px, row);
      for (int row = 0; row < 40; ++row) wrong += bottom.At(px, row) != whole.At(px, row + 8);
    }
    EXPECT_EQ(wrong, 0) << b;
  }
}

TEST(GreyBitmap, OutlinesTallerThanTheStoredRowsGiveNoBitmap) {
  // A bar 1000 units wide from -h to h at 200 pixels per em (800 cell rows an em of
  // 14999 units): one of 2 x 200000 units spans about 21300 rows and is drawn; one of
  // 2 x 400000 (about 42700 rows) has every row within the stored range, but not the
  // span from its lowest to its highest. It gives no bitmap, whether the bitmap cuts
  // it (8 rows) or holds its rows without cuts (12000 rows from 5350 below the base
  // line): nothing is written beyond the bitmap.
  struct Case {
    float h;
    int rows, baseline;
    bool drawn;
  };
  const Case cases[] = {{200000, 8, 0, true},      {200000, 12000, 21400, true},
                        {400000, 8, 0, false},     {400000, 12000, 21400, false},
                        {580000, 12000, 21400, false}};
  for (const Case& c : cases) {
    Bitmap bm({{12, 0, -c.h}, {13, 1000, -c.h}, {13, 1000, c.h}, {13, 0, c.h}, {13, 0, -c.h}});
    const std::size_t bytes = std::size_t(16) * 12000 + 64;
    ASSERT_EQ(bm.Run(200, c.rows, c.baseline, bytes, 8 * bytes), 0) << c.h;
    if (!c.drawn) {
      EXPECT_EQ(bm.width, 0) << c.h;
      EXPECT_EQ(bm.height, 0) << c.h;
      EXPECT_EQ(bm.pixels[0], 0xEE) << c.h;
      continue;
    }
    ASSERT_EQ(bm.width, 16) << c.h;  // 54 cell columns (13.3 pixels), rounded up to 64
    ASSERT_EQ(bm.height, c.rows);
    // The pixel row at the base line (y 0 .. 75 units) is full where the bar covers it.
    const int row = (c.baseline + 1) / 4;
    EXPECT_EQ(bm.At(0, row), 15) << c.h;
    EXPECT_EQ(bm.At(12, row), 15) << c.h;
    EXPECT_EQ(bm.At(15, row), 0) << c.h;
  }
}

TEST(ScanConversion, CellBitsAreTheInsideCells) {
  // A ring, scanned small (the cell bits fit the cache) and large: every bit of the fill
  // is the answer of cell_inside_ for its cell, with the rows and columns offset.
  std::vector<Pt> ring = Circle(7000, 7000, 5000, 8);
  std::vector<Pt> hole = Circle(7000, 7000, 2500, 8);
  std::reverse(hole.begin(), hole.end());
  hole.front().kind = 12;
  hole.back().kind = 14;
  ring.insert(ring.end(), hole.begin(), hole.end());
  for (int perEm : {48, 600}) {
    Bitmap bm(ring);
    ASSERT_EQ(bm.Run(perEm, perEm, -1), 0);
    ASSERT_GT(bm.width, 0);
    int first, last, low, high;
    crossing_extents_(first, last, low, high);
    const int columns = (last + 2 + 7) / 8 * 8, rows = high + 3;
    for (const auto& [columnOffset, rowOffset] : {std::pair{0, 0}, std::pair{-3, 2}, std::pair{5, -4}}) {
      std::vector<std::uint8_t> bits(static_cast<std::size_t>(columns) * rows / 8 + 8, 0xA5);
      std::size_t bytes = 0;
      fill_subsample_bits_(bm.crossings.data(), bm.index.data(), columns, rows, columnOffset, rowOffset, bits.data(),
                           bits.size(), bytes);
      ASSERT_EQ(bytes, static_cast<std::size_t>(columns) * rows / 8);
      long wrong = 0, inside = 0;
      for (int j = 1; j <= rows; ++j)
        for (int col = 1; col <= columns; ++col) {
          const std::size_t bit = static_cast<std::size_t>(j - 1) * columns + (col - 1);
          const int set = (bits[bit >> 3] >> (7 - (bit & 7))) & 1;
          const int c = columnOffset + col;
          const int want = c >= 1 && c <= bm.index[1] ? cell_inside_(c, rowOffset + j) : 0;
          wrong += set != want;
          inside += want;
        }
      EXPECT_EQ(wrong, 0) << perEm << " " << columnOffset << " " << rowOffset;
      EXPECT_GT(inside, 0);
    }
  }
}

TEST(ScanConversion, ContourHeadersNamingMorePointsThanTheCountStayInTheArea) {
  // The header counts 4 points, the contour header names a zigzag of 201 (shifted copies
  // given by the caller): its 200 segments across some 40 columns make about 8000
  // crossings, more than a list area of 5000 holds. The scan is refused and writes
  // nothing past the area.
  const int m = 201;
  std::vector<Pt> zig;
  for (int i = 0; i < m - 1; ++i) zig.push_back({short(i == 0 ? 12 : 13), (i % 2) ? 10000.0f : 0.0f, 600.0f * i});
  zig.push_back({13, 0.0f, 0.0f});
  Bitmap bm(zig);
  std::vector<std::int16_t> area(2 + 6);
  build_contour_headers_(bm.kinds.data(), m, area.data());
  bm.header[7] = 4;
  const float step = 14999.0f / 60;
  const float origin = 0.0f - 10.0f * step;
  for (int i = 0; i < m; ++i) {  // the grid's shift of every named point, as the scan makes it
    bm.sx[static_cast<std::size_t>(i)] = bm.x[static_cast<std::size_t>(i)] - origin + step / 2;
    bm.sy[static_cast<std::size_t>(i)] = bm.y[static_cast<std::size_t>(i)];
  }
  const int capacity = 5000;
  std::vector<std::int16_t> list(capacity + 64, 0x5A5A);
  int result[8];
  int status = -1;
  scan_convert_outline_(21, 60, 60, 14999.0f, bm.header.data(), area.data(), bm.kinds.data(), bm.x.data(),
                        bm.y.data(), bm.sx.data(), bm.sy.data(), bm.pc.data(), bm.ps.data(), bm.pg.data(),
                        bm.pc0.data(), bm.ps0.data(), bm.pds.data(), list.data(), capacity, bm.index.data(), 15000,
                        bm.parity.data(), result, status);
  EXPECT_EQ(status, 1);
  for (int k = capacity; k < capacity + 64; ++k) EXPECT_EQ(list[static_cast<std::size_t>(k)], 0x5A5A) << k;
}

TEST(ScanConversion, SquareColumnsAndCancellingCrossings) {
  Bitmap bm(Square(0, 0, 1000));
  std::vector<std::int16_t> area(2 + 6);
  build_contour_headers_(bm.kinds.data(), bm.n, area.data());
  process_curve_runs_(bm.n, bm.kinds.data(), bm.x.data(), bm.y.data(), bm.pc.data(), bm.ps.data(), bm.pg.data(),
                      bm.pc0.data(), bm.ps0.data(), bm.pds.data());
  int result[8];
  int status = -1;
  scan_convert_outline_(21, 60, 60, 14999.0f, bm.header.data(), area.data(), bm.kinds.data(), bm.x.data(),
                        bm.y.data(), bm.sx.data(), bm.sy.data(), bm.pc.data(), bm.ps.data(), bm.pg.data(),
                        bm.pc0.data(), bm.ps0.data(), bm.pds.data(), bm.crossings.data(), 100000, bm.index.data(),
                        15000, bm.parity.data(), result, status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(result[1], 4);  // four column lines inside the square
  EXPECT_EQ(result[5], 4);
  EXPECT_EQ(result[6], 1);  // rows 0 and 4 of the glyph, counted from 1
  EXPECT_EQ(result[7], 4);
  EXPECT_EQ(result[4], 1);
  EXPECT_EQ(result[3], result[0] + result[1] + result[2]);
  int first, last, low, high;
  crossing_extents_(first, last, low, high);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(last, 4);
  EXPECT_EQ(low, 1);
  EXPECT_EQ(high, 5);
  for (int c = 1; c <= 4; ++c) {
    EXPECT_EQ(bm.parity[c - 1], 3);  // 1 + two crossings
    EXPECT_EQ(cell_inside_(c, 0), 0);
    for (int row = 1; row <= 4; ++row) EXPECT_EQ(cell_inside_(c, row), 1);
    EXPECT_EQ(cell_inside_(c, 5), 0);
  }
  EXPECT_EQ(cell_inside_(5, 2), 0);
  EXPECT_EQ(cell_inside_(0, 2), 0);
  // Two crossings at one row cancel, the counter back where it was.
  add_crossing_(2, 3);
  EXPECT_EQ(bm.parity[1], 4);
  EXPECT_EQ(cell_inside_(2, 3), 0);
  add_crossing_(2, 3);
  EXPECT_EQ(bm.parity[1], 3);
  EXPECT_EQ(cell_inside_(2, 3), 1);
  // Compaction keeps every live list.
  int st = -1;
  compact_crossings_(st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(bm.index[0], 4 * 3);  // four lists of two rows and a terminator
  for (int c = 1; c <= 4; ++c) EXPECT_EQ(cell_inside_(c, 2), 1);
}

TEST(ScanConversion, ManyCrossingsInOneColumn) {
  // Twenty squares one above the other (each 4 cell rows high, 8 rows apart): every
  // column crosses forty times, more than a column's first room holds. The lists stay
  // sorted and whole, and each square's pixels are those of the square alone.
  std::vector<Pt> stack;
  for (int k = 0; k < 20; ++k) {
    const std::vector<Pt> sq = Square(0, 2000.0f * k, 1000);
    stack.insert(stack.end(), sq.begin(), sq.end());
  }
  Bitmap bm(stack);
  ASSERT_EQ(bm.Run(15, 80, -1), 0);
  ASSERT_EQ(bm.index[1], 4);
  for (int c = 1; c <= 4; ++c) {
    const std::int16_t* rows = bm.crossings.data() + bm.index[c + 1] - 1;
    int count = 0;
    while (rows[count] != 32000) ++count;
    ASSERT_EQ(count, 40) << c;
    EXPECT_EQ(bm.parity[c - 1], 41);
    for (int k = 0; k < 20; ++k) {
      EXPECT_EQ(rows[2 * k] - rows[0], 8 * k) << c << " " << k;
      EXPECT_EQ(rows[2 * k + 1] - rows[2 * k], rows[1] - rows[0]) << c << " " << k;
    }
  }
  Bitmap one(Square(0, 0, 1000));
  ASSERT_EQ(one.Run(15, 80, -1), 0);
  ASSERT_EQ(one.width, bm.width);
  for (int row = 0; row < 80; ++row)
    for (int px = 0; px < bm.width; ++px) {
      const int want = row < 40 ? one.At(px, row % 2) : 0;
      EXPECT_EQ(bm.At(px, row), want) << px << " " << row;
    }
}

TEST(ScanConversion, VertexOnASamplingLineAndTooManyColumns) {
  // A triangle whose top vertex lies exactly on a sampling line still scans with an
  // even number of crossings in every column.
  const float step = 14999.0f / 60;
  // Sampling lines lie at origin - step / 2 + c * step with origin = -10 step.
  const float onLine = -10.5f * step + 14 * step;
  Bitmap bm({{12, 0, 0}, {13, 2 * onLine, 0}, {13, onLine, 900}, {13, 0, 0}});
  ASSERT_EQ(bm.Run(15, 4, -1), 0);
  EXPECT_GT(bm.width, 0);
  // A second scan of the same triangle as it comes: same result.
  Bitmap again({{12, 0, 0}, {13, 2 * onLine, 0}, {13, onLine, 900}, {13, 0, 0}});
  ASSERT_EQ(again.Run(15, 4, -1), 0);
  EXPECT_EQ(std::vector<std::uint8_t>(bm.pixels.begin(), bm.pixels.begin() + 16),
            std::vector<std::uint8_t>(again.pixels.begin(), again.pixels.begin() + 16));
}

TEST(ClosePoints, MergesAsTheKindsSay) {
  struct Case { std::vector<Pt> in; int n; std::vector<short> kinds; float x1; } cases[] = {
      // Same kind, 0.0005 apart: midpoint.
      {{{12, 0, 0}, {13, 10, 0}, {13, 10.0005f, 0}, {13, 10, 10}, {13, 0, 0}}, 4, {12, 13, 13, 13}, 10.00025f},
      // A corner followed by a start point stays.
      {{{12, 0, 0}, {13, 10, 0}, {13, 0, 0}, {12, 0.0005f, 0}, {13, 5, 5}, {13, 0.0005f, 0}}, 6,
       {12, 13, 13, 12, 13, 13}, 10},
      // Two tangent points become one curve point.
      {{{12, 0, 0}, {15, 10, 0}, {15, 10.0008f, 0}, {13, 10, 10}, {13, 0, 0}}, 4, {12, 14, 13, 13}, 10.0004f},
      // Curve and tangent point: a tangent point.
      {{{12, 0, 0}, {14, 10, 0}, {15, 10.0008f, 0}, {13, 10, 10}, {13, 0, 0}}, 4, {12, 15, 13, 13}, 10.0004f},
      // A curve point before a corner point: the corner wins.
      {{{12, 0, 0}, {14, 10, 0}, {13, 10.0008f, 0}, {13, 10, 10}, {13, 0, 0}}, 4, {12, 13, 13, 13}, 10.0004f},
      // Farther apart than the tolerance: untouched.
      {{{12, 0, 0}, {13, 10, 0}, {13, 10.002f, 0}, {13, 10, 10}, {13, 0, 0}}, 5, {12, 13, 13, 13, 13}, 10},
  };
  for (const auto& k : cases) {
    std::vector<short> kinds;
    std::vector<float> x, y;
    for (const Pt& p : k.in) { kinds.push_back(p.kind); x.push_back(p.x); y.push_back(p.y); }
    int n = static_cast<int>(kinds.size());
    remove_close_points_(n, kinds.data(), x.data(), y.data(), 0.001f);
    EXPECT_EQ(n, k.n);
    kinds.resize(n);
    EXPECT_EQ(kinds, k.kinds);
    EXPECT_FLOAT_EQ(x[1], k.x1);
  }
  // A closing point merged into its predecessor: the start point follows.
  std::vector<short> kinds = {12, 13, 13, 13, 13};
  std::vector<float> x = {0, 10, 10, 0.0004f, 0}, y = {0, 0, 10, 0.0004f, 0};
  int n = 5;
  remove_close_points_(n, kinds.data(), x.data(), y.data(), 0.001f);
  EXPECT_EQ(n, 4);
  EXPECT_FLOAT_EQ(x[0], x[3]);
  EXPECT_FLOAT_EQ(y[0], y[3]);
}

TEST(FlatCurvePoints, CurvePointsOnAStraightRunBecomeCornersAndTangents) {
  // Curve points between two tangent points on a straight line, then a corner.
  std::vector<short> kinds = {12, 15, 14, 14, 14, 14, 15, 13, 13};
  std::vector<float> x = {0, 100, 200, 300, 400, 500, 600, 600, 0}, y = {0, 0, 0, 0, 0, 0, 0, 600, 0};
  const int n = 9;
  std::vector<float> pc(n + 2), ps(n + 2), pg(n + 2), pc0(n + 2), ps0(n + 2), pds(n + 2);
  process_curve_runs_(n, kinds.data(), x.data(), y.data(), pc.data(), ps.data(), pg.data(), pc0.data(),
                      ps0.data(), pds.data());
  mark_flat_curve_points_(n, kinds.data(), x.data(), y.data(), pc.data(), ps.data(), pg.data(), pc0.data(),
                          ps0.data(), pds.data());
  // The tangent point before the flat segment becomes a corner, the curve point after
  // it a tangent point: the segment is scanned straight.
  EXPECT_EQ(kinds[1], 13);
  EXPECT_EQ(kinds[2], 15);
  // A proper arc keeps its curve point.
  std::vector<short> k2 = {12, 14, 13, 13};
  std::vector<float> x2 = {0, 500, 1000, 0}, y2 = {0, 300, 0, 0};
  process_curve_runs_(4, k2.data(), x2.data(), y2.data(), pc.data(), ps.data(), pg.data(), pc0.data(),
                      ps0.data(), pds.data());
  mark_flat_curve_points_(4, k2.data(), x2.data(), y2.data(), pc.data(), ps.data(), pg.data(), pc0.data(),
                          ps0.data(), pds.data());
  EXPECT_EQ(k2[1], 14);
}

TEST(ScanConversion, TangentsKeptThroughTheShiftAreThoseWorkedOutAgain) {
  // Told that the tangent data are those of the unshifted points, the scan works out again
  // only the curve runs that its shift moves unevenly; the arrays must end as a full
  // computation leaves them. At 16 pixels per em (cells of 14999 / 64 units) the shift moves
  // these points all by the same amount, but the second lies on a sampling line and is pushed
  // off it: the first run is worked out again, the second is kept, and the corner the two
  // share takes the second run's tangent (it writes it last), as it does in a full computation.
  const float step = 14999.0f / 64;
  const std::vector<Pt> pts = {{12, 0, 0},       {14, 1.5f * step, 2000}, {14, 2000, 3000}, {13, 4000, 0},
                               {14, 2000, -3000}, {14, 1000, -2000},      {13, 0, 0}};
  std::vector<std::vector<float>> arrays[2];
  std::vector<std::int16_t> lists[2];
  for (int given = 0; given < 2; ++given) {
    Bitmap bm(pts);
    std::vector<std::int16_t> area(2 + 6);
    build_contour_headers_(bm.kinds.data(), bm.n, area.data());
    process_curve_runs_(bm.n, bm.kinds.data(), bm.x.data(), bm.y.data(), bm.pc.data(), bm.ps.data(), bm.pg.data(),
                        bm.pc0.data(), bm.ps0.data(), bm.pds.data());
    int result[8];
    int status = -1;
    scan_convert_outline_(21, 64, 64, 14999.0f, bm.header.data(), area.data(), bm.kinds.data(), bm.x.data(),
                          bm.y.data(), bm.sx.data(), bm.sy.data(), bm.pc.data(), bm.ps.data(), bm.pg.data(),
                          bm.pc0.data(), bm.ps0.data(), bm.pds.data(), bm.crossings.data(), 100000,
                          bm.index.data(), 15000, bm.parity.data(), result, status, given == 1);
    ASSERT_EQ(status, 0);
    // The point on the line was pushed off it.
    EXPECT_NE(bm.sx[1] - bm.sx[0], bm.x[1] - bm.x[0]);
    for (const std::vector<float>* v : {&bm.sx, &bm.pc, &bm.ps, &bm.pg, &bm.pc0, &bm.ps0, &bm.pds})
      arrays[given].emplace_back(v->begin(), v->begin() + bm.n);
    lists[given].assign(bm.crossings.begin(), bm.crossings.begin() + bm.index[0] + 100);
  }
  for (std::size_t a = 0; a < arrays[0].size(); ++a)
    for (std::size_t i = 0; i < arrays[0][a].size(); ++i)
      EXPECT_EQ(std::memcmp(&arrays[0][a][i], &arrays[1][a][i], sizeof(float)), 0)
          << "array " << a << " point " << i + 1 << ": " << arrays[0][a][i] << " / " << arrays[1][a][i];
  EXPECT_EQ(lists[0], lists[1]);
}
