// Diagonal stems: slanted segments, their pairs, roles and partners, reversed contours.
#include <gtest/gtest.h>

#include <cmath>

#include "stem_fixtures.h"

namespace {

// A clockwise slanted stroke "/" (left side up, top, right side down, bottom).
FixtureContour stroke(double dx = 0, double top_width = 400) {
  return polygon({{dx, 0}, {dx + 1000, 3000}, {dx + 1000 + top_width, 3000}, {dx + 400, 0}});
}

TEST(StemDiagonals, SegmentsOfASlantedStroke) {
  StemFixture f;
  f.load({stroke()}, {0});
  f.classify();
  build_diagonal_segments(f.outline, f.pairs);
  // The top is level although both its points carry the slanted mark: no segment.
  EXPECT_TRUE(f.flag(1) & stembit::kSlanted);
  EXPECT_TRUE(f.flag(2) & stembit::kSlanted);
  ASSERT_EQ(f.pairs.segment_count, 2);
  EXPECT_EQ(f.pairs.group_segments[0], 2);
  EXPECT_EQ(f.pairs.segment_start[0], 0);
  EXPECT_EQ(f.pairs.segment_end[0], 1);
  EXPECT_EQ(f.pairs.segment_start[1], 2);
  EXPECT_EQ(f.pairs.segment_end[1], 3);
  EXPECT_EQ(f.pairs.segment_contour[0], 0);

  // The side from the start point takes the closing point's flags; the side into the
  // closing point counts with its own start.
  struct Case {
    int clear;
    std::vector<std::pair<int, int>> segments;
  } cases[] = {{-1, {{0, 1}, {2, 3}}}, {0, {{0, 1}, {2, 3}}}, {4, {{2, 3}}}};
  for (const auto& c : cases) {
    StemFixture g;
    g.load({stroke()}, {0});
    g.classify();
    if (c.clear >= 0) g.flag(c.clear) &= ~stembit::kSlanted;
    build_diagonal_segments(g.outline, g.pairs);
    std::vector<std::pair<int, int>> got;
    for (int k = 0; k < g.pairs.segment_count; ++k) got.emplace_back(g.pairs.segment_start[k], g.pairs.segment_end[k]);
    EXPECT_EQ(got, c.segments) << c.clear;
  }
  StemFixture h;
  h.load({polygon({{0, 0}, {0, 1000}, {1000, 1000}, {2000, 3000}})}, {0});
  h.classify();
  build_diagonal_segments(h.outline, h.pairs);
  ASSERT_EQ(h.pairs.segment_count, 2);
  EXPECT_EQ(h.pairs.segment_start[1], 3);
  EXPECT_EQ(h.pairs.segment_end[1], 4);

  // No contours: nothing.
  StemFixture e;
  e.load({}, {});
  EXPECT_EQ(find_diagonal_stems(e.outline, e.work, e.pairs), 0);
  EXPECT_EQ(e.pairs.pairs.count, 0);
}

TEST(StemDiagonals, PairOfAStroke) {
  StemFixture f;
  f.load({stroke()}, {0});
  f.classify();
  ASSERT_EQ(find_diagonal_stems(f.outline, f.work, f.pairs), 0);
  const StemPairList& p = f.pairs.pairs;
  ASSERT_EQ(p.count, 1);
  // A's start goes with B's end: (0, 1) against (3, 2).
  EXPECT_EQ(p.a_start[0], 0);
  EXPECT_EQ(p.a_end[0], 1);
  EXPECT_EQ(p.b_of_start[0], 3);
  EXPECT_EQ(p.b_of_end[0], 2);
  const double xy[8] = {0, 0, 400, 0, 1000, 3000, 1400, 3000};
  for (int k = 0; k < 8; ++k) EXPECT_EQ(p.coords[k], xy[k]) << k;
  EXPECT_EQ(f.pairs.segment_role[0], 1);
  EXPECT_EQ(f.pairs.segment_role[1], 2);
  EXPECT_EQ(f.outline.link[0], 3);
  EXPECT_EQ(f.outline.link[1], 2);
}

TEST(StemDiagonals, DroppedPairs) {
  struct Case {
    const char* what;
    std::vector<FixtureContour> contours;
    std::vector<int> levels;
    double min_length;
    int pairs;
  } cases[] = {
      {"plain", {stroke()}, {0}, 250, 1},
      {"sides shorter than the minimum", {stroke()}, {0}, 3200, 0},
      // The right side at an angle of more than 0.6 radians to the left one.
      {"too steep an angle", {polygon({{0, 0}, {1000, 3000}, {6000, 3000}, {400, 0}})}, {0}, 250, 0},
      // A dot inside the band between the sides.
      {"a crossing",
       {stroke(), polygon({{680, 1480}, {680, 1520}, {720, 1520}, {720, 1480}})},
       {0, 1},
       250,
       0},
      // Two separate strokes of sign +1 (two filled contours) never pair.
      {"two filled contours", {stroke(), stroke(3000)}, {0, 0}, 250, 2},
  };
  for (const auto& c : cases) {
    StemFixture f;
    f.load(c.contours, c.levels);
    f.classify();
    f.pairs.min_segment_length = c.min_length;
    ASSERT_EQ(find_diagonal_stems(f.outline, f.work, f.pairs), 0) << c.what;
    EXPECT_EQ(f.pairs.pairs.count, c.pairs) << c.what;
    for (int k = 0; k < f.pairs.pairs.count; ++k) {
      const int c0 = f.pairs.pairs.a_start[k] <= 4 ? 0 : 1, c1 = f.pairs.pairs.b_of_start[k] <= 4 ? 0 : 1;
      EXPECT_EQ(c0, c1) << c.what;
    }
  }
}

TEST(StemDiagonals, LengthsNeedNoRatio) {
  // A long left side and a short side parallel to its top (ratio above 10): no
  // length-ratio test; the lower right side turns away.
  StemFixture f;
  f.load({polygon({{0, 0}, {1000, 3000}, {1400, 3000}, {1305, 2715}, {3000, 0}})}, {0});
  f.classify();
  ASSERT_EQ(find_diagonal_stems(f.outline, f.work, f.pairs), 0);
  ASSERT_EQ(f.pairs.pairs.count, 1);
  EXPECT_EQ(f.pairs.pairs.a_start[0], 0);
  EXPECT_EQ(f.pairs.pairs.b_of_start[0], 3);
  EXPECT_EQ(f.pairs.pairs.b_of_end[0], 2);
}

TEST(StemDiagonals, ReversedContoursReportStoredIndexes) {
  // Contour 0 of points 0..9, contour 1 of points 10..20 renumbered in reverse.
  StemFixture f;
  FixtureContour a, b;
  for (int i = 0; i < 10; ++i) a.push_back({i == 0 ? 12 : 13, i * 100.0, (i % 2) * 100.0});
  for (int i = 0; i < 11; ++i) b.push_back({i == 0 ? 12 : 13, i * 100.0, 1000 + (i % 2) * 100.0});
  f.load({a, b}, {0, 0});
  f.outline.contour_flags[1] |= stemcontour::kReversed;
  const double xy[8] = {};
  ASSERT_EQ(f.pairs.pairs.append(12, 15, 3, 20, xy, 0), 0);
  restore_reversed_indexes(f.outline, f.pairs);
  EXPECT_EQ(f.pairs.pairs.a_start[0], 18);
  EXPECT_EQ(f.pairs.pairs.a_end[0], 15);
  EXPECT_EQ(f.pairs.pairs.b_of_start[0], 3);  // contour 0 is not reversed
  EXPECT_EQ(f.pairs.pairs.b_of_end[0], 10);
  // Without a reversed contour nothing changes.
  f.outline.contour_flags[1] &= static_cast<std::int16_t>(~stemcontour::kReversed);
  restore_reversed_indexes(f.outline, f.pairs);
  EXPECT_EQ(f.pairs.pairs.a_start[0], 18);
}

}  // namespace
