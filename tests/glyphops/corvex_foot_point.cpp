// Foot-point insertion on a square contour.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "foot_point.h"
#include "outline_toolbox.h"

namespace {

struct Square {
  // 12 (0,0), (100,0), (100,100), (0,100), closing (0,0); second_kind sets point 2.
  explicit Square(short second_kind = 13) {
    kinds = {12, second_kind, 13, 13, 13};
    x = {0, 100, 100, 0, 0};
    y = {0, 0, 100, 100, 0};
    kinds.resize(20, 0);
    x.resize(20, 0);
    y.resize(20, 0);
    build_contour_headers_(kinds.data(), n, area.data());
  }
  // Runs the routine on section i; returns the insertions.
  int foot(float& px, float& py, int i, float& margin, int capacity = 20, int no_insert = 0) {
    int unused = 0, inserted = 0, contour = 1;
    perpendicular_foot_percent_(kinds.data(), x.data(), y.data(), px, py, i, capacity, n,
                                area.data(), unused, inserted, contour, first, last, margin,
                                no_insert, unused);
    return inserted;
  }
  std::vector<short> kinds;
  std::vector<float> x, y;
  std::vector<std::int16_t> area = std::vector<std::int16_t>(2 + 6 * 4, 0);
  int n = 5, first = 1, last = 5;
};

TEST(FootPoint, MarginFiveAtTwoAndSevenPercentOfACornerSection) {
  Square s;
  float px = 2, py = 30, margin = 5;
  EXPECT_EQ(s.foot(px, py, 1, margin), 0);
  EXPECT_EQ(s.n, 5);
  EXPECT_EQ(s.x[0], 0);
  px = 7;
  EXPECT_EQ(s.foot(px, py, 1, margin), 1);
  ASSERT_EQ(s.n, 6);
  EXPECT_EQ(s.kinds[1], 14);
  EXPECT_FLOAT_EQ(s.x[1], 7);
  EXPECT_FLOAT_EQ(s.y[1], 30);
  EXPECT_EQ(s.kinds[2], 13);
  EXPECT_EQ(s.last, 6);  // refreshed from the rebuilt headers
  EXPECT_EQ(s.first, 1);
}

TEST(FootPoint, AMarginOf70ActsAs30) {
  Square s(14);  // section 2 starts at a curve point
  float px = 60, py = 40, margin = 70;
  EXPECT_EQ(s.foot(px, py, 2, margin), 1);  // t = 40 lies between 30 and 70
  EXPECT_FLOAT_EQ(margin, 30);
  EXPECT_FLOAT_EQ(s.x[1], 100);  // the curve point did not move
}

TEST(FootPoint, NearTheEndACurvePointIsMovedInstead) {
  Square s(14);
  float px = 97, py = 30, margin = 5;
  EXPECT_EQ(s.foot(px, py, 1, margin), 0);
  EXPECT_EQ(s.n, 5);
  EXPECT_FLOAT_EQ(s.x[1], 97);
  EXPECT_FLOAT_EQ(s.y[1], 30);
}

TEST(FootPoint, NearTheStartACurvePointIsMoved) {
  Square s(14);
  float px = 70, py = 2, margin = 5;  // section 2: (100,0) -> (100,100), t = 2
  EXPECT_EQ(s.foot(px, py, 2, margin), 0);
  EXPECT_FLOAT_EQ(s.x[1], 70);
  EXPECT_FLOAT_EQ(s.y[1], 2);
}

TEST(FootPoint, AFootOutsideTheSectionChangesNothing) {
  Square s;
  const std::vector<float> x0 = s.x, y0 = s.y;
  float px = 150, py = 30, margin = 5;
  EXPECT_EQ(s.foot(px, py, 1, margin), 0);
  EXPECT_EQ(s.x, x0);
  EXPECT_EQ(s.y, y0);
  EXPECT_FLOAT_EQ(px, 150);
}

TEST(FootPoint, PositionsOnAnEndsCoordinateAreNudged) {
  Square s;
  float px = 50, py = 0.3f, margin = 5;  // rounded y equals that of both ends
  EXPECT_EQ(s.foot(px, py, 1, margin), 0);
  EXPECT_EQ(s.n, 5);
  // Near an end the position is nudged 1 unit off the end's coordinates.
  float qx = 96.0f, qy = 0.2f;
  EXPECT_EQ(s.foot(qx, qy, 1, margin, 20, 1), 0);
  EXPECT_FLOAT_EQ(qy, 1);
  EXPECT_FLOAT_EQ(qx, 96);
}

TEST(FootPoint, AFullListInsertsNothing) {
  Square s;
  float px = 50, py = 30, margin = 5;
  EXPECT_EQ(s.foot(px, py, 1, margin, 6), 0);
  EXPECT_EQ(s.n, 5);
  EXPECT_EQ(s.foot(px, py, 1, margin, 7), 1);
}

}  // namespace
