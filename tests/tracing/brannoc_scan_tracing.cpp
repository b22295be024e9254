// Scan-line tracing: outlines of black regions followed on the run-length scan lines.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "error_structure.h"
#include "scan_block.h"
#include "tracer.h"

namespace {

// Loads the block and traces it in one step, so a test has to change fields of s.block before
// calling this. The result is the status of sctove: 0, or one of the tracer codes the tests
// compare with.
short trace(ScanBlock& s, int dust = 0) {
  tracer_load_scan(s.block);
  return sctove(dust);
}

// Frees the traced vectors at the end of the scope, also when a failing ASSERT leaves the test
// early. Without it the global vector memory would carry over into the next test.
struct Cleanup {
  ~Cleanup() { clrVfMem(); }
};

TEST(ScanTracing, SquareOfThreeIsFourVectorsOfTwelve) {
  Cleanup c;
  ScanBlock s(Lines{{0, 3}, {0, 3}, {0, 3}});
  ASSERT_EQ(trace(s), 0);
  const auto contours = traced_contours();
  ASSERT_EQ(contours.size(), 1u);
  // Four vectors need five points, because the closing point is listed again.
  ASSERT_EQ(contours[0].points.size(), 5u);
  for (std::size_t i = 1; i < 5; ++i) {
    const int dx = contours[0].points[i].first - contours[0].points[i - 1].first;
    const int dy = contours[0].points[i].second - contours[0].points[i - 1].second;
    // A pixel is four units wide, so a side of three pixels measures 12 and the area is 12 * 12 =
    // 144.
    EXPECT_EQ(std::abs(dx) + std::abs(dy), 12) << i;
    EXPECT_TRUE(dx == 0 || dy == 0);
  }
  EXPECT_EQ(current_vf_mem()->records[0].area, 144);
  EXPECT_EQ(contours[0].area, 144);
  EXPECT_EQ(current_vf_mem()->ivetot, 4);
}

TEST(ScanTracing, RingGivesOuterAndHoleOfOppositeSense) {
  Cleanup c;
  ScanBlock s(Lines{{0, 5}, {0, 1, 4, 5}, {0, 1, 4, 5}, {0, 1, 4, 5}, {0, 5}});
  ASSERT_EQ(trace(s), 0);
  const auto contours = traced_contours();
  ASSERT_EQ(contours.size(), 2u);
  // The outline encloses 5 x 5 pixels of 16 square units, hence 400, and the hole 3 x 3, hence
  // 144. Only the contour's area carries the sense as a sign; the record keeps the magnitude.
  EXPECT_EQ(contours[0].area, 400);
  EXPECT_EQ(contours[1].area, -144);
  EXPECT_EQ(current_vf_mem()->records[1].area, 144);
}

TEST(ScanTracing, SinglePixelGivesNothing) {
  Cleanup c;
  ScanBlock s(Lines{{}, {3, 4}, {}});
  EXPECT_EQ(trace(s), tracer::kNothingTraced);
}

TEST(ScanTracing, CornerTouchingSquaresAreOneOutline) {
  Cleanup c;
  sc_scans::Bitmap b(8, 8);
  // Both corners of rect are inclusive, so each square has nine pixels, and (3, 3) and (4, 4) meet
  // only diagonally.
  b.rect(1, 1, 3, 3);
  b.rect(4, 4, 6, 6);
  ScanBlock s(b);
  ASSERT_EQ(trace(s), 0);
  const auto contours = traced_contours();
  ASSERT_EQ(contours.size(), 1u);
  // Two squares of nine pixels, joined at one corner.
  EXPECT_EQ(std::abs(contours[0].area), 2 * 144);
}

// The limit counts pixels and is inclusive: 4 drops the small square and 3 keeps it. When the
// limit removes every contour, the status changes from 0 to kNothingTraced.
TEST(ScanTracing, DustLimitDropsSmallContours) {
  Cleanup c;
  sc_scans::Bitmap b(12, 6);
  b.rect(1, 1, 2, 2);   // 4 pixels
  b.rect(5, 1, 10, 4);  // 24 pixels
  {
    ScanBlock s(b);
    ASSERT_EQ(trace(s, 4), 0);
    EXPECT_EQ(traced_contours().size(), 1u);
  }
  {
    ScanBlock s(b);
    ASSERT_EQ(trace(s, 3), 0);
    EXPECT_EQ(traced_contours().size(), 2u);
  }
  {
    ScanBlock s(b);
    EXPECT_EQ(trace(s, 24), tracer::kNothingTraced);
  }
  // Two diagonal pixels: a contour of two vectors, area 0, dropped even at limit 0.
  sc_scans::Bitmap d(4, 4);
  d.set(1, 1);
  d.set(2, 2);
  ScanBlock s(d);
  EXPECT_EQ(trace(s, 0), tracer::kNothingTraced);
}

TEST(ScanTracing, AxisAlignedRectanglesHaveExactExtents) {
  Cleanup c;
  sc_scans::Bitmap b(30, 20);
  b.rect(3, 2, 17, 11);
  b.rect(6, 5, 9, 8, false);
  ScanBlock s(b);
  ASSERT_EQ(trace(s), 0);
  const auto contours = traced_contours();
  ASSERT_EQ(contours.size(), 2u);
  // The declarators are initialised from left to right, so the other three can build on minx.
  int minx = 1 << 20, maxx = -minx, miny = minx, maxy = -minx;
  for (auto [x, y] : contours[0].points) {
    minx = std::min(minx, x);
    maxx = std::max(maxx, x);
    miny = std::min(miny, y);
    maxy = std::max(maxy, y);
  }
  // Column x is [4x, 4x + 4]; pixel y is pixel y + 2 of its line, [4y, 4y + 4].
  EXPECT_EQ(minx, 4 * 3);
  EXPECT_EQ(maxx, 4 * 18);
  EXPECT_EQ(miny, 4 * 2);
  EXPECT_EQ(maxy, 4 * 12);
  // The outline's area includes the hole: 150 pixels give 2400. Adding the hole's -256 leaves
  // 2144, which is the 134 black pixels times 16.
  EXPECT_EQ(contours[0].area, 15 * 10 * 16);
  EXPECT_EQ(contours[1].area, -4 * 4 * 16);
}

TEST(ScanTracing, ConsecutiveVectorsAreNeverParallelNorZero) {
  Cleanup c;
  sc_scans::Bitmap b(40, 40);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x)
      if ((x - 20) * (x - 20) + (y - 20) * (y - 20) < 15 * 15 && (x - 22) * (x - 22) + (y - 19) * (y - 19) > 36)
        b.set(x, y);
  ScanBlock s(b);
  ASSERT_EQ(trace(s), 0);
  VfMem* vf = current_vf_mem();
  // The vectors of all contours lie back to back in dx and dy. This is the offset of the current
  // contour's first vector, and after the last contour it must equal ivetot.
  int first = 0;
  for (int k = 0; k < vf->kveanz; ++k) {
    for (int i = 1; i < vf->records[k].count; ++i) {
      const int ax = vf->dx[first + i - 1], ay = vf->dy[first + i - 1];
      const int bx = vf->dx[first + i], by = vf->dy[first + i];
      EXPECT_FALSE(bx == 0 && by == 0);
      // Equal products mean a cross product of zero, that is, two parallel vectors that could have
      // been one or that turn straight back.
      EXPECT_NE(ax * by, bx * ay) << "contour " << k << " vector " << i;
    }
    first += vf->records[k].count;
  }
  EXPECT_EQ(first, vf->ivetot);
}

TEST(ScanTracing, NoRunWordsIsError81) {
  Cleanup c;
  ScanBlock s(Lines{{0, 3}});
  s.block.run_words = 0;
  // Entries of earlier failures must go first, since the checks below read from index 0. The
  // function that detects the error comes first, then its caller.
  current_error_structure().clear();
  EXPECT_EQ(trace(s), tracer::kNoRunWords);
  EXPECT_STREQ(current_error_structure().entries[0].name, "slnns0");
  EXPECT_STREQ(current_error_structure().entries[1].name, "sctove");
}

TEST(ScanTracing, RunWordsWithoutRoomForTheAddedLinesAreRefused) {
  Cleanup c;
  ScanBlock s(Lines{{0, 3}, {0, 3}});
  // One word short of what is needed, so the refusal is tested right at its boundary.
  s.block.run_capacity = s.block.run_words + 2;  // three words are added
  EXPECT_EQ(trace(s), tracer::kFull);
  ScanBlock t(Lines{{0, 3}, {0, 3}});
  t.block.line_capacity = t.block.lines + 1;  // two lines are added
  EXPECT_EQ(trace(t), tracer::kFull);
}

TEST(ScanTracing, MalformedLinesAreRefusedNotFollowed) {
  Cleanup c;
  const Lines bad[] = {
      {{0, 3, 2, 5}},  // transitions not increasing
      {{0, 3, 7}},     // odd number of transitions
      {{-4, 3}},       // negative transition
  };
  for (const auto& lines : bad) {
    ScanBlock s(lines);
    EXPECT_EQ(trace(s), tracer::kNoRunWords);
  }
}

TEST(ScanTracing, Feinp3StraightWindowsAndFallback) {
  // Row d - 1 holds the expected offset when all four directions of the window are d.
  const int straight[8][2] = {{0, -2}, {-2, 0}, {-2, 0}, {0, 2}, {2, 0}, {2, 0}, {0, -2}, {0, -2}};
  for (int d = 1; d <= 8; ++d) {
    const int w[4] = {d, d, d, d};
    int fx = 0, fy = 0;
    feinp3(w, fx, fy);
    EXPECT_EQ(fx, straight[d - 1][0]) << d;
    EXPECT_EQ(fy, straight[d - 1][1]) << d;
  }
  // Every window a chain can produce gives an offset onto the pixel's boundary square
  // (|offset| at most 2 in each coordinate), and for a right-angle convex turn the
  // pixel corner on the white side.
  int windows = 0;
  for (int d1 = 1; d1 <= 8; ++d1)
    for (int t1 = -2; t1 <= 4; ++t1)
      for (int t2 = -2; t2 <= 4; ++t2)
        for (int t3 = -2; t3 <= 4; ++t3) {
          // Brings a direction back into 1 to 8. Adding 16 keeps the operand of % positive: the
          // lowest sum, 1 - 6 = -5, gives 10 % 8 + 1 = 3.
          auto wrap = [](int d) { return (d - 1 + 16) % 8 + 1; };
          const int w[4] = {d1, wrap(d1 + t1), wrap(d1 + t1 + t2), wrap(d1 + t1 + t2 + t3)};
          int fx = 0, fy = 0;
          feinp3(w, fx, fy);
          EXPECT_LE(std::abs(fx), 2);
          EXPECT_LE(std::abs(fy), 2);
          EXPECT_TRUE(fx != 0 || fy != 0);
          ++windows;
        }
  // Eight start directions times seven turns at each of three steps: 8 * 343 = 2744.
  EXPECT_EQ(windows, 2744);
  const int convex[4] = {2, 2, 4, 4};  // up, then right: the top-left corner
  int fx = 0, fy = 0;
  feinp3(convex, fx, fy);
  EXPECT_EQ(fx, -2);
  EXPECT_EQ(fy, 2);
}

TEST(VectorMemory, RecordArrayGrowsByDoublingThenBy512) {
  Cleanup c;
  // A row of 1100 separate squares: the record array grows 128, 256, 512, 1024, 1536.
  sc_scans::Bitmap b(1100 * 3 + 2, 4);
  // Squares of two by two pixels with one white column between them, so none touch. Each adds four
  // vectors and an area of 8 * 8 = 64.
  for (int i = 0; i < 1100; ++i) b.rect(1 + 3 * i, 1, 2 + 3 * i, 2);
  ScanBlock s(b);
  ASSERT_EQ(trace(s), 0);
  EXPECT_EQ(current_vf_mem()->kveanz, 1100);
  EXPECT_EQ(current_vf_mem()->ivetot, 4400);
  const auto contours = traced_contours();
  EXPECT_EQ(contours[1099].area, 64);
}

TEST(VectorMemory, CapacityErrors) {
  Cleanup c;
  current_error_structure().clear();
  EXPECT_EQ(getVfMem(0, 10), tracer::kBadCapacity);
  EXPECT_EQ(getVfMem(10, 0), tracer::kBadCapacity);
  // No vector memory exists yet, because both getVfMem calls above were refused.
  EXPECT_EQ(updVfMem(10, 20, 5, 10), tracer::kNoArray);
  ASSERT_EQ(getVfMem(16, 4), 0);
  EXPECT_EQ(updVfMem(16, 0, 4, 0), tracer::kBadCapacity);
  // Index 3 is the last of the four vectors allocated, so growing to eight must copy the whole old
  // array to keep it.
  current_vf_mem()->dx[3] = 7;
  EXPECT_EQ(updVfMem(16, 32, 4, 8), 0);
  EXPECT_EQ(current_vf_mem()->dx[3], 7);
  // Each refused call adds one entry: two from getVfMem at 0 and 1, then the first updVfMem at 2.
  EXPECT_STREQ(current_error_structure().entries[0].name, "getVfMem");
  EXPECT_STREQ(current_error_structure().entries[2].name, "updVfMem");
  EXPECT_EQ(clrVfMem(), 0);
  EXPECT_EQ(current_vf_mem(), nullptr);
}

}  // namespace
