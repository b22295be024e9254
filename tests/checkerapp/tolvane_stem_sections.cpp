// The section pass: sections, their measures, curve pairs and curve-to-straight pairs.
#include <gtest/gtest.h>

#include <cmath>

#include "stem_fixtures.h"

namespace {

std::vector<std::pair<int, int>> curve_sections(const StemSectionRecord& s) {
  std::vector<std::pair<int, int>> r;
  for (int k = 0; k < s.curve_count; ++k) r.emplace_back(s.curve_start[k], s.curve_end[k]);
  return r;
}
std::vector<std::pair<int, int>> straight_sections(const StemSectionRecord& s) {
  std::vector<std::pair<int, int>> r;
  for (int k = 0; k < s.straight_count; ++k) r.emplace_back(s.straight_start[k], s.straight_end[k]);
  return r;
}

using Sections = std::vector<std::pair<int, int>>;

TEST(StemSections, CutsOfSmallContours) {
  // A square of corners: one straight section per side, no curve section.
  StemFixture square;
  square.load({polygon({{0, 0}, {0, 1000}, {1000, 1000}, {1000, 0}})}, {0});
  build_curve_sections(square.outline, square.sections);
  build_straight_sections(square.outline, square.sections);
  EXPECT_EQ(square.sections.curve_count, 0);
  EXPECT_EQ(straight_sections(square.sections), (Sections{{0, 1}, {1, 2}, {2, 3}, {3, 4}}));
  EXPECT_EQ(square.sections.straight_per_contour[0], 4);
  EXPECT_EQ(square.sections.straight_per_group[0], 4);

  // Every point a curve point but the start: one section from the start to the closing point.
  StemFixture round;
  round.load({circle(0, 0, 1000, 8)}, {0});
  build_curve_sections(round.outline, round.sections);
  EXPECT_EQ(curve_sections(round.sections), (Sections{{0, 8}}));
  // An x-extremum in the run cuts it; both sections share the extremum point.
  round.flag(4) |= pointbit::kLeftExtremum;
  build_curve_sections(round.outline, round.sections);
  EXPECT_EQ(curve_sections(round.sections), (Sections{{0, 4}, {4, 8}}));
  // Inflection and split marks cut as well; a mark on a corner point outside a run does not.
  round.flag(2) |= stembit::kInflection;
  round.flag(6) |= stembit::kSplit;
  build_curve_sections(round.outline, round.sections);
  EXPECT_EQ(curve_sections(round.sections), (Sections{{0, 2}, {2, 4}, {4, 6}, {6, 8}}));
  square.flag(2) |= pointbit::kTopExtremum;
  build_curve_sections(square.outline, square.sections);
  EXPECT_EQ(square.sections.curve_count, 0);

  // The engine's own extrema: a circle of 16 points is cut at its three inner extrema.
  StemFixture ring;
  ring.load({circle(0, 0, 1000, 16)}, {0});
  ring.classify();
  build_curve_sections(ring.outline, ring.sections);
  EXPECT_EQ(curve_sections(ring.sections), (Sections{{0, 4}, {4, 8}, {8, 12}, {12, 16}}));

  // No contours: all counts 0.
  StemFixture empty;
  empty.load({}, {});
  EXPECT_EQ(analyse_section_stems(empty.outline, empty.work, empty.sections), 0);
  EXPECT_EQ(empty.sections.curve_count + empty.sections.straight_count + empty.sections.curve_pairs.count, 0);
}

TEST(StemSections, StraightSidesTakenByStemEdges) {
  struct Case {
    int point;
    std::uint32_t flag;
    Sections expected;
  } cases[] = {
      {2, stembit::kHorizontalStemEdge, {{0, 1}, {3, 4}}},
      {2, stembit::kVerticalStemEdge, {{0, 1}, {3, 4}}},
      {4, stembit::kHorizontalStemEdge, {{1, 2}, {2, 3}}},  // the closing point stands for the start
      {0, stembit::kHorizontalStemEdge, {{0, 1}, {1, 2}, {2, 3}, {3, 4}}},
  };
  for (const auto& c : cases) {
    StemFixture f;
    f.load({polygon({{0, 0}, {0, 1000}, {1000, 1000}, {1000, 0}})}, {0});
    f.flag(c.point) |= c.flag;
    build_straight_sections(f.outline, f.sections);
    EXPECT_EQ(straight_sections(f.sections), c.expected) << c.point;
  }
  // A point whose partner was taken by a stem edge (0x10000 on point 1 of the second
  // contour, partner 3 of the first) excludes that partner.
  StemFixture f;
  f.load({polygon({{0, 0}, {0, 1000}, {1000, 1000}, {1000, 0}}), polygon({{2000, 0}, {2000, 900}, {2900, 900}})},
         {0, 0});
  f.flag(6) |= stembit::kTakenWithPartner;
  f.outline.link[6] = 3;
  build_straight_sections(f.outline, f.sections);
  EXPECT_EQ(f.sections.excluded_count, 1);
  EXPECT_EQ(f.sections.excluded[0], 3);
  EXPECT_EQ(straight_sections(f.sections), (Sections{{0, 1}, {1, 2}, {7, 8}}));
}

TEST(StemSections, StraightMeasures) {
  struct Case {
    double length;
    int unusable;
  } cases[] = {{249, 1}, {250, 0}, {251, 0}};
  for (const auto& c : cases) {
    StemFixture f;
    f.load({polygon({{0, 0}, {0, c.length}, {3000, c.length}, {3000, 0}})}, {0});
    build_straight_sections(f.outline, f.sections);
    measure_straight_sections(f.outline, f.sections);
    EXPECT_EQ(f.sections.straight_unusable[0], c.unusable) << c.length;
    EXPECT_EQ(f.sections.straight_length[0], c.length);
    EXPECT_EQ(f.sections.straight_slope[0], 57.29);
    EXPECT_EQ(f.sections.straight_dx[0], 0.0);
    EXPECT_EQ(f.sections.straight_dy[0], 1.0);
    EXPECT_EQ(f.sections.straight_dy[2], -1.0);
    EXPECT_EQ(f.sections.straight_slope[1], 0.0);
    EXPECT_EQ(f.sections.straight_contour[3], 0);
  }
}

TEST(StemSections, CurveMeasures) {
  StemFixture f;
  f.load({circle(0, 0, 1000, 16)}, {0});
  f.classify();
  ASSERT_EQ(mark_curve_inflections(f.outline, f.work), 0);
  build_curve_sections(f.outline, f.sections);
  ASSERT_EQ(measure_curve_sections(f.outline, f.work, f.sections), 0);
  // The quarters beside the start point take its end tangent from the fit of the section
  // alone (a natural end), the inner two the circle's own.
  for (int k = 0; k < 4; ++k) {
    const bool inner = k == 1 || k == 2;
    EXPECT_NEAR(f.sections.curve_arc[k], M_PI * 1000 / 2, 5.0) << k;
    EXPECT_NEAR(std::fabs(f.sections.curve_turn[k]), M_PI / 2, inner ? 0.01 : 0.15) << k;
    EXPECT_NEAR(f.sections.curve_curvature[k], 1.0 / 1000, inner ? 1e-5 : 1e-4) << k;
    EXPECT_EQ(f.sections.curve_unusable[k], 0);
  }
  // The first quarter runs from angle 0 to -90 degrees: its chord points down and left.
  EXPECT_NEAR(f.sections.curve_dx[0], -M_SQRT1_2, 1e-6);
  EXPECT_NEAR(f.sections.curve_dy[0], -M_SQRT1_2, 1e-6);
  EXPECT_NEAR(f.sections.curve_slope[0], 1.0, 1e-6);

  // A run whose tangents turn one way and then the other (an S) gets an inflection mark
  // where the turn changes, and its polygon length where no biarc fits.
  StemFixture s;
  s.load({{{12, 0, 0}, {14, 300, 200}, {14, 600, 200}, {14, 900, 0}, {14, 1200, -200}, {14, 1500, -200},
           {13, 1800, 0}, {13, 1800, -1000}, {13, 0, 0}}},
         {0});
  ASSERT_EQ(mark_curve_inflections(s.outline, s.work), 0);
  int marks = 0;
  for (int i = 1; i <= 5; ++i) marks += (s.flag(i) & stembit::kInflection) ? 1 : 0;
  EXPECT_EQ(marks, 1);
  EXPECT_TRUE(s.flag(3) & stembit::kInflection);
  build_curve_sections(s.outline, s.sections);
  EXPECT_EQ(curve_sections(s.sections), (Sections{{0, 3}, {3, 6}}));
  measure_curve_sections(s.outline, s.work, s.sections);
  // The second section ends at a corner: its end tangent is the corner's incoming one.
  EXPECT_EQ(s.sections.curve_t1x[1], s.work.arrays[kTangentWork][4]);
  EXPECT_EQ(s.sections.curve_t1y[1], s.work.arrays[kTangentWork][5]);

  // A section of zero arc length is unusable and keeps no curvature.
  StemFixture z;
  z.load({{{12, 0, 0}, {14, 0, 0}, {13, 0, 0}, {13, 500, 500}, {13, 0, 0}}}, {0});
  build_curve_sections(z.outline, z.sections);
  ASSERT_EQ(z.sections.curve_count, 1);
  measure_curve_sections(z.outline, z.work, z.sections);
  EXPECT_EQ(z.sections.curve_unusable[0], 1);
  EXPECT_EQ(z.sections.curve_curvature[0], 0.0);
}

// A ring of outer radius 1000 and inner 800, both clockwise (the contour sign tells them
// apart), cut at the extrema into quarters; with an optional small contour in the band of
// the first quarters.
StemFixture ring(bool dot, double inner = 800) {
  StemFixture f;
  std::vector<FixtureContour> contours{circle(0, 0, 1000, 16), circle(0, 0, inner, 16)};
  if (dot) contours.push_back(polygon({{620, -660}, {620, -620}, {660, -620}, {660, -660}}));
  f.load(contours, {0, 1, 1});
  f.classify();
  return f;
}

TEST(StemSections, CurvePairsOfARing) {
  StemFixture f = ring(false);
  ASSERT_EQ(analyse_section_stems(f.outline, f.work, f.sections), 0);
  const StemPairList& p = f.sections.curve_pairs;
  ASSERT_EQ(p.count, 4);
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(p.width[k], 200.0) << k;
    // Each outer quarter (points 0..16) with the inner quarter on the same radii (17..33).
    EXPECT_EQ(p.b_of_start[k], p.a_start[k] + 17) << k;
    EXPECT_EQ(p.b_of_end[k], p.a_end[k] + 17) << k;
    EXPECT_EQ(p.coords[8 * k], f.outline.x[p.a_start[k]]);
    EXPECT_EQ(p.coords[8 * k + 2], f.outline.x[p.b_of_start[k]]);
    EXPECT_EQ(p.coords[8 * k + 7], f.outline.y[p.b_of_end[k]]);
  }
  // A contour inside the band of the first quarters drops their pair.
  StemFixture d = ring(true);
  ASSERT_EQ(analyse_section_stems(d.outline, d.work, d.sections), 0);
  EXPECT_EQ(d.sections.curve_pairs.count, 3);
  for (int k = 0; k < d.sections.curve_pairs.count; ++k) EXPECT_NE(d.sections.curve_pairs.a_start[k], 0);
}

TEST(StemSections, CurvePairTests) {
  // Only the first outer and the first inner quarter take part, with their arc lengths set.
  struct Case {
    double outer_arc, inner_arc;
    bool paired;
  } cases[] = {
      {2000, 250, true},     // ratio 8.0
      {2002.5, 250, false},  // ratio 8.01
      {1500, 1200, true},
      {1500, 249, false},    // below the minimum section length
  };
  for (const auto& c : cases) {
    StemFixture f = ring(false);
    mark_curve_inflections(f.outline, f.work);
    build_curve_sections(f.outline, f.sections);
    build_straight_sections(f.outline, f.sections);
    measure_curve_sections(f.outline, f.work, f.sections);
    ASSERT_EQ(f.sections.curve_count, 8);
    for (int k = 0; k < 8; ++k) f.sections.curve_used[k] = k != 0 && k != 4;
    f.sections.curve_arc[0] = c.outer_arc;
    f.sections.curve_arc[4] = c.inner_arc;
    ASSERT_EQ(pair_curve_sections(f.outline, f.work, f.sections), 0);
    EXPECT_EQ(f.sections.curve_pairs.count, c.paired ? 1 : 0) << c.outer_arc << " " << c.inner_arc;
    if (c.inner_arc < 250) EXPECT_EQ(f.sections.curve_unusable[4], 1);
  }
  // Two rings of sign +1 (both contours at level 0) never pair.
  StemFixture plus;
  plus.load({circle(0, 0, 1000, 16), circle(0, 0, 800, 16)}, {0, 0});
  plus.classify();
  ASSERT_EQ(analyse_section_stems(plus.outline, plus.work, plus.sections), 0);
  auto same_contour_only = [](const StemFixture& g) {
    const StemPairList& p = g.sections.curve_pairs;
    for (int k = 0; k < p.count; ++k)
      if ((p.a_start[k] <= 16) != (p.b_of_start[k] <= 16)) return false;
    return true;
  };
  EXPECT_TRUE(same_contour_only(plus));
  // The inner contour running the other way (chords pointing opposite ways) never pairs.
  StemFixture other;
  FixtureContour inner = circle(0, 0, 800, 16);
  std::reverse(inner.begin() + 1, inner.end() - 1);
  other.load({circle(0, 0, 1000, 16), inner}, {0, 1});
  other.classify();
  ASSERT_EQ(analyse_section_stems(other.outline, other.work, other.sections), 0);
  EXPECT_TRUE(same_contour_only(other));
}

TEST(StemSections, SharedPairTests) {
  auto side = [](double x0, double y0, double x1, double y1, int contour, int sign) {
    SectionSide s{};
    s.x0 = x0, s.y0 = y0, s.x1 = x1, s.y1 = y1;
    s.chord = std::hypot(x1 - x0, y1 - y0);
    s.ux = (x1 - x0) / s.chord, s.uy = (y1 - y0) / s.chord;
    s.length = s.chord;
    s.contour = contour, s.sign = sign;
    return s;
  };
  // Direction: same contour needs opposite chords; +1 with +1 never; -1 with -1 opposite;
  // +1 with -1 the same way.
  struct Dir {
    int ca, sa, cb, sb;
    double bdir;
    bool pass;
  } dirs[] = {
      {0, 1, 0, 1, -1, true}, {0, 1, 0, 1, 1, false},  {0, 1, 1, 1, -1, false}, {0, 1, 1, 1, 1, false},
      {0, -1, 1, -1, -1, true}, {0, -1, 1, -1, 1, false}, {0, 1, 1, -1, 1, true}, {0, 1, 1, -1, -1, false},
  };
  for (const auto& d : dirs) {
    const SectionSide A = side(0, 0, 0, 1000, d.ca, d.sa);
    const SectionSide B = side(300, 500 - 500 * d.bdir, 300, 500 + 500 * d.bdir, d.cb, d.sb);
    EXPECT_EQ(section_directions_pass(A, B), d.pass) << d.sa << " " << d.sb << " " << d.bdir;
  }
  // Side (B's distances from A's line, positive on A's left): a contour of sign +1 keeps
  // a partner on its right, one of sign -1 on its left; a partner straddling A's line counts
  // on the side where the larger part of it lies; 19.208's test looks at B's start only.
  struct Side {
    int sa, sb, cb;
    double hb0, hb1;
    bool both, pass;
  } sides[] = {
      {1, 1, 0, -300, -300, true, true},   {1, 1, 0, 300, 300, true, false},
      {1, 1, 0, -12, 2300, true, false},   {1, 1, 0, 12, -2300, true, true},
      {1, 1, 0, -12, 2300, false, true},   {1, 1, 0, 12, -2300, false, false},
      {-1, -1, 0, 300, 300, true, true},   {-1, -1, 0, -300, -300, true, false},
      {-1, -1, 1, -300, -300, true, false}, {-1, -1, 1, 300, 300, true, true},
      {1, -1, 1, 300, 300, true, false},   {-1, 1, 1, -300, -300, true, false},
  };
  for (const auto& c : sides) {
    const SectionSide A = side(0, 1000, 0, 0, 0, c.sa);
    const SectionSide B = side(300, 0, 300, 1000, c.cb, c.sb);
    EXPECT_EQ(section_side_pass(A, B, c.hb0, c.hb1, c.both), c.pass) << c.sa << c.sb << c.cb << " " << c.hb0;
  }
  // Overlap: a shorter chord overlapping the longer by exactly a third passes, less fails.
  double limit = 0;
  const SectionSide L = side(0, 0, 0, 3000, 0, 1);
  EXPECT_TRUE(section_overlap_pass(side(300, 2500, 300, 4000, 0, 1), L, true, limit));
  EXPECT_EQ(limit, 500);
  EXPECT_FALSE(section_overlap_pass(side(300, 2600, 300, 4100, 0, 1), L, true, limit));
  EXPECT_FALSE(section_overlap_pass(side(300, -1100, 300, 400, 0, 1), L, true, limit));
  EXPECT_TRUE(section_overlap_pass(side(300, -1000, 300, 500, 0, 1), L, true, limit));
  // Matching: A's start with B's end when that is nearer.
  EXPECT_TRUE(section_ends_crossed(L, side(300, 3000, 300, 0, 0, 1)));
  EXPECT_FALSE(section_ends_crossed(L, side(300, 0, 300, 3000, 0, 1)));
}

// A stroke with a straight left side going up and a curved right side bulging out,
// cut at its x-extremum: each half pairs with the straight side.
StemFixture shoulder(double bottom_y = 0) {
  FixtureContour c{{12, 0, bottom_y}, {13, 0, 2000}};
  const double cx = -4650, r = 5050;
  for (int k = 0; k <= 8; ++k) {
    const double y = 2000 - 250.0 * k;
    c.push_back({k == 0 || k == 8 ? 13 : 14, cx + std::sqrt(r * r - (y - 1000) * (y - 1000)), y});
  }
  c.push_back({13, 0, bottom_y});
  StemFixture f;
  f.load({c}, {0});
  f.classify();
  return f;
}

TEST(StemSections, CurveToStraightPairs) {
  StemFixture f = shoulder();
  ASSERT_EQ(analyse_section_stems(f.outline, f.work, f.sections), 0);
  EXPECT_EQ(f.sections.curve_count, 2);
  EXPECT_EQ(f.sections.curve_pairs.count, 0);
  const StemPairList& v = f.sections.vertical_pairs;
  ASSERT_EQ(v.count, 2);
  EXPECT_EQ(f.sections.horizontal_pairs.count, 0);
  EXPECT_EQ(f.sections.slanted_pairs.count, 0);
  for (int k = 0; k < 2; ++k) {
    EXPECT_GT(v.width[k], 300);
    EXPECT_LT(v.width[k], 420);
    EXPECT_EQ(v.width[k], std::round(v.width[k]));
  }
  // The straight side's ends matched with the curve's: the top goes with the top.
  EXPECT_EQ(v.a_start[0], 2);
  EXPECT_EQ(v.b_of_start[0], 1);
  EXPECT_EQ(v.b_of_end[0], 0);

  // The straight side slanted by one unit: a slanted pair; with the tolerance at one unit
  // it is vertical again.
  StemFixture s = shoulder();
  s.outline.x[0] = s.outline.x[11] = 1;
  ASSERT_EQ(analyse_section_stems(s.outline, s.work, s.sections), 0);
  EXPECT_EQ(s.sections.slanted_pairs.count, 2);
  EXPECT_EQ(s.sections.vertical_pairs.count, 0);
  StemFixture t = shoulder();
  t.outline.x[0] = t.outline.x[11] = 1;
  t.sections.straight_tolerance = 1.0;
  ASSERT_EQ(analyse_section_stems(t.outline, t.work, t.sections), 0);
  EXPECT_EQ(t.sections.vertical_pairs.count, 2);
}

TEST(StemSections, PairListsGrowFromNothing) {
  // Records allocated for no points at all: every list grows as the pass fills it.
  StemFixture f;
  f.load({circle(0, 0, 1000, 16), circle(0, 0, 800, 16)}, {0, 1}, 0);
  f.classify();
  ASSERT_EQ(analyse_section_stems(f.outline, f.work, f.sections), 0);
  EXPECT_EQ(f.sections.curve_pairs.count, 4);
  EXPECT_EQ(f.sections.curve_count, 8);
}

TEST(StemSections, LongSectionsAreRefused) {
  // Quarters of more than 100 points cannot be sampled: no pair, no failure.
  StemFixture f;
  f.load({circle(0, 0, 10000, 404), circle(0, 0, 9800, 404)}, {0, 1});
  f.classify();
  ASSERT_EQ(analyse_section_stems(f.outline, f.work, f.sections), 0);
  EXPECT_EQ(f.sections.curve_count, 8);
  EXPECT_EQ(f.sections.curve_pairs.count, 0);
  StemFixture g;
  g.load({circle(0, 0, 10000, 400), circle(0, 0, 9800, 400)}, {0, 1});
  g.classify();
  ASSERT_EQ(analyse_section_stems(g.outline, g.work, g.sections), 0);
  EXPECT_EQ(g.sections.curve_pairs.count, 4);
}

TEST(StemSections, GlyphOfThirtyThousandPoints) {
  std::vector<FixtureContour> contours;
  std::vector<int> levels;
  ring_grid(10, 10, 152, 0.0, contours, levels);
  StemFixture f;
  f.load(contours, levels);
  ASSERT_GT(f.outline.point_count, 30000);
  f.classify();
  ASSERT_EQ(analyse_section_stems(f.outline, f.work, f.sections), 0);
  ASSERT_EQ(find_diagonal_stems(f.outline, f.work, f.pairs), 0);
  // Four quarters a ring, each paired across its own ring only.
  const StemPairList& p = f.sections.curve_pairs;
  EXPECT_EQ(p.count, 400);
  for (int k = 0; k < p.count; ++k) EXPECT_NEAR(p.width[k], 200, 1) << k;
  // The same glyph as a trace's steps leave it: clean, whatever it pairs.
  ring_grid(10, 10, 152, 3.0, contours, levels);
  StemFixture g;
  g.load(contours, levels);
  g.classify();
  EXPECT_EQ(analyse_section_stems(g.outline, g.work, g.sections), 0);
  EXPECT_EQ(find_diagonal_stems(g.outline, g.work, g.pairs), 0);
}

}  // namespace
