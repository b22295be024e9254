// The stem geometry helpers: side test, crossings, resampling, contour search, curved width.
#include <gtest/gtest.h>

#include <cmath>

#include "stem_fixtures.h"
#include "stem_geometry.h"

namespace {

// One glyph with its tangents fitted and copied as floats.
struct Copied {
  StemFixture f;
  StemFloatOutline copy;
  explicit Copied(const std::vector<FixtureContour>& contours, const std::vector<int>& levels) {
    f.load(contours, levels);
    f.classify();
    mark_curve_inflections(f.outline, f.work);
    fill_stem_float_outline(f.outline, f.work, copy);
  }
};

TEST(StemGeometry, TangentSideOfChord) {
  struct Case {
    double t1x, t1y, t2x, t2y;
    int code;
  } cases[] = {
      {0.6, 0.8, 0.6, -0.8, 2021},    // a left bend: first cross product positive
      {0.6, -0.8, 0.6, 0.8, 2022},    // a right bend
      {0.6, 0.8, 0.6, 0.8, 1007},     // both tangents on one side (S-shape)
      {1.0, 0.0, 0.6, -0.8, 1007},    // a tangent parallel to the chord
      {1.0, 0.001, 0.6, -0.8, 1007},  // a cross product below 0.0015
      {0.05, 0.9987, 0.6, -0.8, 1007},  // a dot product below 0.1
  };
  for (const auto& c : cases) {
    StemFixture f;
    f.load({polygon({{0, 0}, {1000, 0}, {1000, 1000}})}, {0});
    f.work.arrays[kTangentX][0] = c.t1x;
    f.work.arrays[kTangentY][0] = c.t1y;
    f.work.arrays[kTangentX][1] = c.t2x;
    f.work.arrays[kTangentY][1] = c.t2y;
    EXPECT_EQ(classify_point_pair_turn(f.outline, f.work, 0, 1), c.code) << c.t1x << " " << c.t1y;
    StemFloatOutline copy;
    ASSERT_EQ(fill_stem_float_outline(f.outline, f.work, copy), 0);
    EXPECT_EQ(tangent_side_of_chord(copy, 1, 2), c.code);
  }
  StemFloatOutline none;
  EXPECT_EQ(tangent_side_of_chord(none, 1, 2), kStemNoResult);
}

TEST(StemGeometry, FindContourOfPoint) {
  const short kinds[] = {12, 13, 13, 13, 12, 14, 14, 13};
  struct Case {
    int last, q, start, end, not_found;
  } cases[] = {
      {8, 1, 1, 4, 0}, {8, 3, 1, 4, 0}, {8, 5, 5, 8, 0}, {8, 8, 5, 8, 0},
      {8, 0, 0, 0, 1}, {8, 9, 0, 0, 1}, {4, 4, 1, 4, 0},
  };
  for (const auto& c : cases) {
    int start = -1, end = -1, nf = -1;
    find_contour_of_point(kinds, c.last, c.q, start, end, nf);
    EXPECT_EQ(nf, c.not_found) << c.q;
    EXPECT_EQ(start, c.start) << c.q;
    EXPECT_EQ(end, c.end) << c.q;
  }
  const short no_start[] = {13, 13, 13};
  int start, end, nf;
  find_contour_of_point(no_start, 3, 2, start, end, nf);
  EXPECT_EQ(nf, 1);
}

TEST(StemGeometry, ResampleRefusesEdgesOfMoreThanHundredPoints) {
  Copied g({circle(0, 0, 3000, 240)}, {0});
  std::vector<float> lengths(300, 10.0f), x1, y1, x2, y2;
  int too_long = 0;
  resample_edges(g.copy, {1, 102}, {120, 130}, {1, 241}, {1, 241}, lengths, lengths, 9, x1, y1, x2, y2, too_long);
  EXPECT_EQ(too_long, 1);
  resample_edges(g.copy, {1, 101}, {130, 120}, {1, 241}, {1, 241}, lengths, lengths, 9, x1, y1, x2, y2, too_long);
  EXPECT_EQ(too_long, 0);
  ASSERT_EQ(x1.size(), 11u);
  EXPECT_EQ(x1.front(), g.copy.x[0]);
  EXPECT_EQ(x1.back(), g.copy.x[100]);
  // The second edge runs backwards: its points come from index 130 down to 120.
  EXPECT_EQ(x2.front(), g.copy.x[129]);
  EXPECT_EQ(x2.back(), g.copy.x[119]);
  // Interior points lie on the circle.
  for (std::size_t k = 0; k < 11; ++k) EXPECT_NEAR(std::hypot(x1[k], y1[k]), 3000.0, 1.0) << k;
  int crossings = 0, width = 0;
  EXPECT_EQ(curved_stem_width(g.copy, 1, 110, 120, 130, 9, crossings, width), kStemNoResult);
}

TEST(StemGeometry, StraightStemCrossings) {
  // A vertical stem (left side up, right side down) and the same stem with a small
  // contour inside its band; the joining lines are level, then slanted.
  const FixtureContour stem = polygon({{0, 0}, {0, 2000}, {400, 2000}, {400, 0}});
  const FixtureContour dot = polygon({{150, 950}, {150, 1050}, {250, 1050}, {250, 950}});
  struct Case {
    bool with_dot;
    int a, b, c, d;
    bool crossed;
  } cases[] = {
      {false, 1, 2, 3, 4, false}, {false, 1, 2, 4, 3, false},  // ends given either way round
      {true, 1, 2, 3, 4, true},   {true, 1, 2, 4, 3, true},
  };
  for (const auto& c : cases) {
    std::vector<FixtureContour> contours{stem};
    if (c.with_dot) contours.push_back(dot);
    Copied g(contours, {0, 1});
    int crossings = -1;
    straight_stem_crossings(g.copy, c.a, c.b, c.c, c.d, crossings);
    EXPECT_EQ(crossings > 0, c.crossed) << c.with_dot << " " << c.c;
    int band = -1;
    EXPECT_EQ(count_band_crossings(g.copy, c.a, c.b, c.c, c.d, band), 0);
    EXPECT_EQ(band, crossings);
  }
  // A slanted stem: no level joining lines.
  Copied slanted({polygon({{0, 0}, {600, 2000}, {1000, 2000}, {400, 0}}),
                  polygon({{450, 950}, {450, 1050}, {550, 1050}, {550, 950}})},
                 {0, 1});
  int crossings = 0;
  straight_stem_crossings(slanted.copy, 1, 2, 3, 4, crossings);
  EXPECT_GT(crossings, 0);
}

TEST(StemGeometry, CurvedWidthOfARing) {
  // Outer circle of radius 1000 and inner of 800, both clockwise: the quarter from angle 0
  // to -90 degrees of each (points 1..5 of 16, counted from 1).
  Copied g({circle(0, 0, 1000, 16), circle(0, 0, 800, 16)}, {0, 1});
  int crossings = -1, width = 0;
  ASSERT_EQ(measure_stem_between_sections(g.copy, 1, 5, 18, 22, crossings, width), 0);
  EXPECT_EQ(width, 200);
  EXPECT_EQ(crossings, 0);
  // The same with the inner quarter's ends exchanged.
  ASSERT_EQ(curved_stem_width(g.copy, 1, 5, 22, 18, 9, crossings, width), 0);
  EXPECT_EQ(width, 200);
}

TEST(StemGeometry, TangentAnglesOfSections) {
  Copied g({circle(0, 0, 1000, 16), polygon({{2000, 0}, {2000, 500}, {2500, 500}})}, {0, 0});
  TangentAngles t;
  tangent_angles_at(g.copy, 2, t);
  EXPECT_TRUE(t.curved);
  // A sixteenth of the circle: arc length 2 pi 1000 / 16.
  EXPECT_NEAR(t.section_angle, 2 * M_PI * 1000 / 16, 2.0);
  EXPECT_NEAR(std::fabs(t.turn), 2 * M_PI / 16, 0.02);
  tangent_angles_at(g.copy, 18, t);
  EXPECT_FALSE(t.curved);
  EXPECT_NEAR(t.section_angle, 500.0, 1e-3);
  EXPECT_NEAR(t.start_angle, M_PI / 2, 1e-4);
  EXPECT_EQ(t.turn, 0);
}

TEST(StemGeometry, SegmentCrossingsOfACircle) {
  // A segment across a circle crosses it twice wherever it runs, near the start point too;
  // one that ends inside crosses it once, one outside its box not at all.
  Copied g({circle(0, 0, 1000, 16)}, {0});
  struct Case {
    float px, py, qx, qy;
  } cases[] = {
      {-2000, 0.5f, 2000, 3}, {-2000, 700, 2000, 650}, {-2000, -930, 2000, -900}, {990, -500, 995, 500},
      {1500, -20, 0, 20},     {0, 0, 0.3f, 1500},      {0, 0, 10, 10},            {3000, 3000, 4000, 2000},
      {-1500, 0, 1500, 0},
  };
  const int expected[] = {2, 2, 2, 2, 1, 1, 0, 0, 2};
  for (std::size_t k = 0; k < std::size(cases); ++k) {
    const auto& c = cases[k];
    EXPECT_EQ(segment_outline_crossings(g.copy, c.px, c.py, c.qx, c.qy), expected[k]) << k;
  }
}

}  // namespace
