// The stem module's work records: set-up from QK points, allocation and the pair lists.
#include <gtest/gtest.h>

#include <cmath>

#include "stem_fixtures.h"

namespace {

// Both squares run clockwise and differ only in the level passed to load, so the opposite signs
// checked below come from the level, not from the direction of the points.
TEST(StemRecords, OutlineFromPoints) {
  StemFixture f;
  f.load({polygon({{0, 0}, {0, 2000}, {1000, 2000}, {1000, 0}}),
          polygon({{200, 200}, {200, 1800}, {800, 1800}, {800, 200}})},
         {0, 1});
  ASSERT_EQ(f.status, 0);
  const StemOutline& o = f.outline;
  EXPECT_EQ(o.contour_count, 2);
  // The closing point is stored too, so a square takes five places: the first contour is points 0
  // to 4, the second 5 to 9. That is why index 5 is a start point below.
  EXPECT_EQ(o.last_point[0], 4);
  EXPECT_EQ(o.last_point[1], 9);
  // Level 0: 2 and 4; level 1: 1 and 4.
  EXPECT_EQ(o.contour_flags[0], 6);
  EXPECT_EQ(o.contour_flags[1], 5);
  EXPECT_EQ(stem_contour_sign(o, 0), 1);
  EXPECT_EQ(stem_contour_sign(o, 1), -1);
  EXPECT_EQ(o.point_count, 10);
  EXPECT_EQ(o.header_points, 10);
  EXPECT_EQ(o.point_capacity, 10);
  // The whole value is compared, so a start point must not carry the corner bit as well.
  EXPECT_EQ(point_info(o, 0), pointbit::kStart);
  EXPECT_EQ(point_info(o, 1), pointbit::kCorner);
  EXPECT_EQ(point_info(o, 5), pointbit::kStart);
  const double metrics[8] = {1000, 0, 1000, 0, 0, 1000, 0, 2000};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(o.metrics[i], metrics[i]) << i;
  EXPECT_EQ(o.number, 1u);
  EXPECT_EQ(o.changed_date, 1);
  EXPECT_EQ(o.coord_scale, 1);

  const StemParameters& a = f.params;
  EXPECT_EQ(a.ProgramFunct, 0x14);
  EXPECT_EQ(a.StemWindow, 4);
  // The entries pair up by position with those of got, so a new parameter must go into both lists
  // at the same place. The last two limits are stored as cosines of 1 and 89 degrees, not as
  // angles.
  const double values[14] = {0.0, 10.0, 20.0, 500.0, 1000.0, 150.0, 1700.0, 340.0, 100.0, 1.0, 1.0, 15000.0,
                             std::cos(M_PI / 180), std::cos(89 * M_PI / 180)};
  const double got[14] = {a.AxeParLineTol, a.StrLineOverlap, a.GuideLineArea, a.XBorder,      a.YBorder,
                          a.MinStraightLineL, a.Serifheight, a.MaxDistToGuideli, a.CircleTolerance, a.PixelSizeX,
                          a.PixelSizeY, a.BodySize, a.CosPeakAngle1, a.CosPeakAngle2};
  for (int i = 0; i < 14; ++i) EXPECT_NEAR(got[i], values[i], 1e-12) << i;
  EXPECT_EQ(a.TargetEmX, 15000);
  EXPECT_EQ(a.guide_count, 0);

  EXPECT_EQ(f.sections.min_section_length, 250.0);
  EXPECT_EQ(f.sections.max_length_ratio, 4.0);
  EXPECT_EQ(f.sections.third, 1.666);
  EXPECT_EQ(f.sections.fourth, 0.6);
  EXPECT_EQ(f.sections.max_pair_angle, 0.6);
  EXPECT_EQ(f.pairs.min_segment_length, 250.0);
  EXPECT_EQ(f.pairs.max_pair_angle, 0.6);
  EXPECT_EQ(f.pairs.pairs.count, 0);
  EXPECT_EQ(f.result.stem_count, 0);
}

// The second set has 1.0 for pairs of sections but 0.5 for segments, so neither angle limit can
// stand in for the other.
TEST(StemRecords, ThresholdsOfBothPrograms) {
  const StemThresholds t = tolvane_stem_thresholds(), q = ostrel_stem_thresholds();
  EXPECT_EQ(t.min_section_length, 250.0);
  EXPECT_EQ(t.max_segment_angle, 0.6);
  EXPECT_EQ(q.min_section_length, 1000.0);
  EXPECT_EQ(q.fourth, 0.5);
  EXPECT_EQ(q.max_pair_angle, 1.0);
  EXPECT_EQ(q.min_segment_length, 1000.0);
  EXPECT_EQ(q.max_segment_angle, 0.5);
}

// A negative count must come back as an error code from each allocator, before the valid sizes are
// tried.
TEST(StemRecords, BadPointsAndCapacities) {
  StemFixture f;
  f.load({{{13, 0, 0}, {13, 10, 10}}}, {0});
  EXPECT_EQ(f.status, 1);  // no start point first
  StemOutline o;
  EXPECT_EQ(alloc_stem_outline_(o, -1), 1);
  StemSectionRecord s;
  EXPECT_EQ(alloc_stem_section_record_(s, -1), 1);
  StemPairWork p;
  EXPECT_EQ(alloc_stem_pair_work_(p, -1), 1);
  StemResult r;
  EXPECT_EQ(alloc_stem_result_(r, -1), 1);
  StemEdgeWork e;
  EXPECT_EQ(alloc_stem_edge_work_(e, -1), 1);
  TangentWork w;
  EXPECT_EQ(alloc_stem_arrays_(w, -1), kStemOutOfMemory);
  ASSERT_EQ(alloc_stem_arrays_(w, 7), 0);
  EXPECT_EQ(w.capacity, 7);
  for (const auto& a : w.arrays) EXPECT_EQ(a.size(), 7u);
  ASSERT_EQ(alloc_stem_result_(r, 3), 0);
  // Eight coordinates per stem, two for each of four points: 3 * 8 = 24.
  EXPECT_EQ(r.coords.size(), 24u);
  free_stem_result_(r);
  EXPECT_TRUE(r.coords.empty());
  // No points: no contours.
  StemFixture empty;
  empty.load({}, {});
  EXPECT_EQ(empty.status, 0);
  EXPECT_EQ(empty.outline.contour_count, 0);
}

TEST(StemRecords, PairListsGrowPastThePointCount) {
  StemPairList l;
  ASSERT_EQ(l.reserve(1), 0);
  const double xy[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  // Room is reserved for one pair only, so append has to grow the lists on the way to 100 and keep
  // what they already hold.
  for (int k = 0; k < 100; ++k) ASSERT_EQ(l.append(k, k + 1, k + 2, k + 3, xy, k), 0);
  EXPECT_EQ(l.count, 100);
  EXPECT_EQ(l.a_start[99], 99);
  EXPECT_EQ(l.b_of_end[99], 102);
  // Pair k owns coords 8k to 8k + 7; for the last pair that ends at 799, which holds xy[7].
  EXPECT_EQ(l.coords[8 * 99 + 7], 8);
  // An entry from the middle shows that later growth left earlier pairs in place.
  EXPECT_EQ(l.width[42], 42);
}

}  // namespace
