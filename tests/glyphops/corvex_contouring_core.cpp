// Contouring of QK glyphs: corner kinds, passes, keep flag, closing of open contours,
// overlap removal and the clean-up.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "contouring.h"
#include "corvex_contouring.h"
#include "corvex_glyphs.h"
#include "offset_settings.h"

using corvex_test::Points;
using corvex_test::TestGlyph;

namespace {

struct Box {
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
};
Box box_of(const Points& p) {
  Box b;
  for (int i = 0; i < p.n(); ++i) {
    b.x0 = std::min(b.x0, p.x[i]);
    b.x1 = std::max(b.x1, p.x[i]);
    b.y0 = std::min(b.y0, p.y[i]);
    b.y1 = std::max(b.y1, p.y[i]);
  }
  return b;
}
int contours_of(const Points& p) {
  return int(std::count(p.k.begin(), p.k.end(), short(12)));
}
// True when two segments of the point list (closed contours) cross properly.
bool self_crossing(const Points& p) {
  std::vector<std::pair<int, int>> seg;
  for (int i = 0; i + 1 < p.n(); ++i)
    if (p.k[i + 1] != 12) seg.push_back({i, i + 1});
  auto orient = [&](int a, int b, int c) {
    const double v = double(p.x[b] - p.x[a]) * (p.y[c] - p.y[a]) -
                     double(p.y[b] - p.y[a]) * (p.x[c] - p.x[a]);
    return v > 1e-6 ? 1 : v < -1e-6 ? -1 : 0;
  };
  for (std::size_t i = 0; i < seg.size(); ++i)
    for (std::size_t j = i + 1; j < seg.size(); ++j) {
      auto [a, b] = seg[i];
      auto [c, d] = seg[j];
      if (a == c || a == d || b == c || b == d) continue;
      if (orient(a, b, c) * orient(a, b, d) < 0 && orient(c, d, a) * orient(c, d, b) < 0)
        return true;
    }
  return false;
}

Points run(const Points& in, std::vector<float> params, int keep, int mode) {
  params.resize(20, 0.f);
  if (params[12] == 0) params[12] = 1;
  if (params[13] == 0) params[13] = 1;
  TestGlyph g(in);
  Corvex_Contouring(&g.g, params.data(), keep, mode);
  EXPECT_TRUE(corvex_test::HeadersMatchPoints(g));
  return g.points();
}

Points square(float x0, float y0, float s) {
  Points p;
  p.square(x0, y0, s);
  return p;
}

}  // namespace

TEST(ContouringCorners, MitreOutwardMovesEveryEdgeByTheDistances) {
  // x distance 0.5 (50 units), y distance 0.3 (30 units).
  const Points out = run(square(0, 0, 1000), {0.5f, 0, 0, 0, 0, 0, 0.3f}, 0, 1);
  const Box b = box_of(out);
  EXPECT_NEAR(b.x0, -50, 0.6);
  EXPECT_NEAR(b.x1, 1050, 0.6);
  EXPECT_NEAR(b.y0, -30, 0.6);
  EXPECT_NEAR(b.y1, 1030, 0.6);
  EXPECT_EQ(out.n(), 5);
}

TEST(ContouringCorners, InwardSplitsEachCornerAndCutsTheLoops) {
  // Overlap mode 2: split corners stay as loops (8 points + closing).
  const Points raw = run(square(0, 0, 1000), {-0.5f, 0, 0, 0, 0, 0, 0.5f}, 0, 21);
  EXPECT_EQ(raw.n(), 9);
  // Overlap mode 1: the loops are cut, four corners 50 units inside remain.
  const Points cut = run(square(0, 0, 1000), {-0.5f, 0, 0, 0, 0, 0, 0.5f}, 0, 11);
  EXPECT_EQ(cut.n(), 5);
  const Box b = box_of(cut);
  EXPECT_NEAR(b.x0, 50, 0.6);
  EXPECT_NEAR(b.x1, 950, 0.6);
  EXPECT_FALSE(self_crossing(cut));
}

TEST(ContouringCorners, RoundCornersLieOnTheCircleAroundTheCorner) {
  const Points out = run(square(0, 0, 1000), {1.0f, 0, 0, 0, 0, 0, 1.0f}, 0, 0);
  // Each corner: moved corner, 2 arc points, end point.
  EXPECT_EQ(out.n(), 4 * 4 + 1);
  for (int i = 0; i < out.n(); ++i) {
    const float cx = out.x[i] < 500 ? 0.f : 1000.f, cy = out.y[i] < 500 ? 0.f : 1000.f;
    const float d = std::hypot(out.x[i] - cx, out.y[i] - cy);
    EXPECT_NEAR(d, 100, 1.0) << i;
  }
}

TEST(ContouringCorners, SmallDistanceTurnsRoundIntoMitre) {
  const Points out = run(square(0, 0, 1000), {0.5f, 0, 0, 0, 0, 0, 0.5f}, 0, 0);
  EXPECT_EQ(out.n(), 5);
  EXPECT_NEAR(box_of(out).x0, -50, 0.6);
}

TEST(ContouringCorners, BevelCutsTheSpikeOfASharpTurn) {
  // A thin triangle: its tip turns by about 170 degrees.
  Points p;
  p.polygon({{0, 0}, {2000, 100}, {0, 200}});
  // Its mitre would reach 1000 units beyond the tip; corner mode 1 cuts it square at four
  // pen widths (200), corner mode 2 bevels it close to the tip.
  const Points mitre = run(p, {0.5f, 0, 0, 0, 0, 0, 0.5f}, 0, 1);
  const Points bevel = run(p, {0.5f, 0, 0, 0, 0, 0, 0.5f}, 0, 2);
  EXPECT_NEAR(box_of(mitre).x1, 2200, 2);
  EXPECT_LT(box_of(bevel).x1, 2100);
  EXPECT_EQ(bevel.n(), mitre.n());  // both cut the tip into two corners
}

TEST(ContouringCorners, ACornerIntoATightCurveMitresAlongTheRunsOwnTangent) {
  // The outline of a curl (DejaVu Sans U+0EBC): its start corner leaves into a curve run
  // whose next point already heads back against the incoming run. Mitred with that
  // point's tangent the corner shot out 3000 units and cut the curl away.
  Points p;
  const short C = 14;
  p.add(12, -964, -232);
  for (auto [k, x, y] : std::vector<std::tuple<short, float, float>>{
           {C, -895, -285}, {C, -872, -378}, {C, -921, -521}, {C, -1068, -569},
           {C, -1206, -527}, {C, -1252, -402}, {C, -1169, -160}, {C, -920, -79},
           {C, -726, -117}, {C, -587, -231}, {C, -480, -345}, {C, -380, -383},
           {C, -269, -334}, {13, -121, -185}, {13, 13, -299}, {C, -183, -479},
           {C, -390, -539}, {C, -575, -501}, {C, -694, -386}, {C, -805, -270},
           {13, -964, -232}})
    p.add(k, x, y);
  const Points out = run(p, {0.2f, 0, 0, 0, 0, 0, 0.2f}, 0, 11);
  const Box b = box_of(out);
  EXPECT_NEAR(b.x0, -1272, 3);  // the curl's leftmost point moved out by 20
  EXPECT_LT(b.x1, 13 + 20 * 10);
  EXPECT_LT(b.y1, -79 + 20 * 10);
  EXPECT_GT(b.y0, -569 - 20 * 10);
  EXPECT_FALSE(self_crossing(out));
}

TEST(ContouringCorners, ACrossingNextToABiarcJunctionStaysACorner) {
  // DejaVu Sans U+05D0: grown by 20, the offset of the straight diagonal that ends in the
  // corner (821,520) crosses the offset curve beyond it 0.9 units from a junction of the
  // curve's biarc. The crossing is the corner of the result; when the close pair was
  // thinned the corner went and the diagonal became a curve section.
  Points p;
  p.add(12, 896, 411);
  for (auto [k, x, y] : std::vector<std::tuple<short, float, float>>{
           {13, 1181, 0}, {13, 964, 0}, {13, 548, 600}, {14, 523, 587}, {14, 503, 576},
           {14, 482, 561}, {14, 457, 539}, {14, 432, 511}, {14, 413, 480}, {14, 397, 441},
           {14, 383, 392}, {14, 373, 334}, {15, 370, 268}, {13, 370, 0}, {13, 186, 0},
           {15, 186, 185}, {14, 189, 263}, {14, 196, 335}, {14, 207, 399}, {14, 222, 452},
           {14, 239, 498}, {14, 262, 541}, {14, 286, 577}, {14, 310, 606}, {14, 335, 630},
           {14, 365, 653}, {14, 394, 672}, {14, 419, 686}, {14, 443, 697}, {13, 472, 709},
           {13, 188, 1120}, {13, 405, 1120}, {13, 821, 520}, {14, 846, 532}, {14, 866, 544},
           {14, 886, 558}, {14, 911, 581}, {14, 936, 609}, {14, 956, 641}, {14, 972, 679},
           {14, 986, 728}, {14, 996, 787}, {15, 999, 852}, {13, 999, 1120}, {13, 1183, 1120},
           {15, 1183, 935}, {14, 1181, 856}, {14, 1173, 785}, {14, 1162, 721}, {14, 1148, 668},
           {14, 1130, 621}, {14, 1107, 579}, {14, 1083, 542}, {14, 1059, 514}, {14, 1034, 490},
           {14, 1004, 467}, {14, 975, 448}, {14, 950, 435}, {14, 926, 423}, {13, 896, 411}})
    p.add(k, x, y);
  const Points out = run(p, {0.2f, 0, 0, 0, 0, 0, 0.2f}, 0, 11);
  // The offset diagonal: from the corner near (829,546) straight to the one near (415,1140).
  int at = -1;
  for (int i = 0; i + 1 < out.n(); ++i)
    if (std::fabs(out.x[i + 1] - 415) < 2 && std::fabs(out.y[i + 1] - 1140) < 2) at = i;
  ASSERT_GE(at, 0);
  EXPECT_NEAR(out.x[at], 829, 2);
  EXPECT_NEAR(out.y[at], 546, 2);
  EXPECT_EQ(out.k[at], 13);
}

TEST(ContouringPasses, AllZeroCopiesOnlyUnselectedOrKept) {
  const Points in = square(0, 0, 1000);
  EXPECT_EQ(run(in, {}, 1, 11).n(), 5);
  TestGlyph g(in);
  std::vector<float> params(20, 0.f);
  params[12] = params[13] = 1;
  Corvex_Contouring(&g.g, params.data(), 0, 11);
  // Nothing would remain: the glyph is left as it was, and the status says why.
  EXPECT_EQ(g.points().n(), 5);
  EXPECT_EQ(params[19], float(kContouringNoDistance));
}

// The status in element 19 and what the glyph holds then.
TEST(ContouringStatus, VanishedRefusedAndDone) {
  struct Case {
    const char* what;
    Points in;
    float distance;
    int keep;
    int status;
    int points_after;  // -1: the input's count (unchanged)
  };
  Points bar;
  bar.polygon({{0, 0}, {100, 0}, {100, 1000}, {0, 1000}});
  Points two = bar;
  two.square(500, 0, 1000);
  Points ring;  // a square ring 40 units wide: outer and hole
  ring.square(0, 0, 1000);
  ring.square(40, 40, 920, true);
  // A star of 3100 corners: its inward-turning corners make more loops than a contour's
  // refinement holds.
  Points star;
  std::vector<std::pair<float, float>> pts;
  for (int i = 0; i < 3100; ++i) {
    const double a = 2 * M_PI * i / 3100, r = i % 2 ? 5300 : 5000;
    pts.push_back({float(std::round(r * std::cos(a))), float(std::round(r * std::sin(a)))});
  }
  star.polygon(pts);
  // 9000 corners: more than a contouring pass holds.
  Points big;
  pts.clear();
  for (int i = 0; i < 9000; ++i) {
    const double a = 2 * M_PI * i / 9000;
    pts.push_back({float(std::round(7000 + 6000 * std::cos(a))),
                   float(std::round(7000 + 6000 * std::sin(a)))});
  }
  big.polygon(pts);
  const std::vector<Case> cases = {
      {"square grown", square(0, 0, 1000), 0.5f, 0, kContouringDone, 5},
      {"bar thinned away", bar, -0.6f, 0, kContouringVanished, 0},
      {"bar thinned away, kept", bar, -0.6f, 1, kContouringVanished, 5},
      {"one of two bars goes", two, -0.6f, 0, kContouringDone, 5},
      {"ring with its hole thinned away", ring, -0.3f, 0, kContouringVanished, 0},
      {"star refused", star, 0.4f, 0, kContouringTooComplex, -1},
      {"contour of 9000 corners refused", big, 0.4f, 0, kContouringFailed, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<float> params(20, 0.f);
    params[0] = c.distance;
    params[6] = std::fabs(c.distance);
    params[12] = params[13] = 1;
    TestGlyph g(c.in);
    Corvex_Contouring(&g.g, params.data(), c.keep, 11);
    EXPECT_EQ(params[19], float(c.status));
    EXPECT_EQ(g.points().n(), c.points_after < 0 ? c.in.n() : c.points_after);
    EXPECT_TRUE(corvex_test::HeadersMatchPoints(g));
    EXPECT_EQ(std::string(Corvex_ContouringStatusText(c.status)).empty(), c.status == 0);
  }
}

TEST(ContouringStatus, ARefusalForRoomSaysWhatTheContourTakes) {
  // A contour of 9000 corners offset outward: its offset takes more points than a pass
  // holds; the message gives both counts. A run that fits afterwards on the same thread
  // says nothing of it.
  Points big;
  std::vector<std::pair<float, float>> pts;
  for (int i = 0; i < 9000; ++i) {
    const double a = 2 * M_PI * i / 9000;
    pts.push_back({float(std::round(7000 + 6000 * std::cos(a))), float(std::round(7000 + 6000 * std::sin(a)))});
  }
  big.polygon(pts);
  std::vector<float> params(20, 0.f);
  params[0] = params[6] = 0.4f;
  params[12] = params[13] = 1;
  TestGlyph g(big);
  Corvex_Contouring(&g.g, params.data(), 0, 11);
  ASSERT_EQ(params[19], float(kContouringFailed));
  const std::string text = Corvex_ContouringStatusText(kContouringFailed);
  const std::size_t at = text.find(" takes "), more = text.find("more than the ");
  ASSERT_NE(at, std::string::npos) << text;
  ASSERT_NE(more, std::string::npos) << text;
  const int taken = std::atoi(text.c_str() + at + 7), held = std::atoi(text.c_str() + more + 14);
  EXPECT_GT(taken, held) << text;
  EXPECT_GT(held, 9000) << text;
  EXPECT_NE(text.find("(10000 points a pass)"), std::string::npos) << text;
  TestGlyph small(square(0, 0, 1000));
  std::vector<float> fits(20, 0.f);
  fits[0] = fits[6] = 0.2f;
  fits[12] = fits[13] = 1;
  Corvex_Contouring(&small.g, fits.data(), 0, 11);
  EXPECT_EQ(fits[19], float(kContouringDone));
  EXPECT_EQ(std::string(Corvex_ContouringStatusText(kContouringFailed)).find(" takes "), std::string::npos);
}

TEST(ContouringCorners, MitreOfAHairSpikeStaysWithinFourPenWidths) {
  // A spike 0.1 unit wide and 1000 long: its mitre point lay millions of units away.
  Points p;
  p.polygon({{0, 0}, {1000, 0}, {1000, 500}, {1000.1f, 1500}, {1000.2f, 500}, {2000, 500},
             {2000, 1000}, {0, 1000}});
  const Points out = run(p, {0.4f, 0, 0, 0, 0, 0, 0.4f}, 0, 1);
  const Box b = box_of(out);
  EXPECT_LT(b.y1, 1500 + 4 * 40 + 1);
  EXPECT_GE(b.y1, 1500);
  EXPECT_LT(b.x1, 2000 + 41);
}

TEST(ContouringPasses, KeepFlagAppendsTheInputAfterTheOffset) {
  const Points out = run(square(0, 0, 1000), {0.5f, 0, 0, 0, 0, 0, 0.5f}, 1, 11);
  EXPECT_EQ(contours_of(out), 2);
}

TEST(ContouringPasses, SixPassesGiveSixOutlines) {
  // Alternating outward and inward distances: nested, non-overlapping outlines.
  const Points out = run(square(0, 0, 2000),
                         {0.2f, -0.2f, 0.6f, -0.6f, 1.0f, -1.0f, 0.2f, 0.2f, 0.6f, 0.6f, 1.0f,
                          1.0f},
                         0, 11);
  EXPECT_EQ(contours_of(out), 6);
  EXPECT_FALSE(self_crossing(out));
}

TEST(ContouringPasses, RaiseFlagMovesTheResultUp) {
  std::vector<float> params(20, 0.f);
  params[0] = 0.2f;
  params[1] = 0.8f;
  params[6] = 0.2f;
  params[7] = 0.5f;
  const Points plain = run(square(0, 0, 1000), params, 0, 1);
  params[17] = 1.0f;
  const Points raised = run(square(0, 0, 1000), params, 0, 1);
  ASSERT_EQ(plain.n(), raised.n());
  for (int i = 0; i < plain.n(); ++i) EXPECT_NEAR(raised.y[i] - plain.y[i], 50.f, 1.0f);
}

TEST(ContouringPasses, XDistanceZeroOffsetsOutward) {
  const Points out = run(square(0, 0, 1000), {0, 0, 0, 0, 0, 0, 0.5f}, 0, 1);
  EXPECT_NEAR(box_of(out).y0, -50, 0.6);
  EXPECT_NEAR(box_of(out).x0, 0, 0.6);
}

TEST(ContouringOverlap, TwoOverlappingOutwardOffsetsBecomeOne) {
  Points p = square(0, 0, 1000);
  const Points q = square(1100, 0, 1000);
  for (int i = 0; i < q.n(); ++i) p.add(q.k[i], q.x[i], q.y[i]);
  EXPECT_EQ(contours_of(run(p, {1.0f, 0, 0, 0, 0, 0, 1.0f}, 0, 1)), 2);
  const Points united = run(p, {1.0f, 0, 0, 0, 0, 0, 1.0f}, 0, 11);
  EXPECT_EQ(contours_of(united), 1);
  EXPECT_FALSE(self_crossing(united));
}

TEST(ContouringOverlap, GrowthThatShutsAnOpeningKeepsTheCounterAsAHole) {
  // A square with a counter (a diamond around (200,200)) that opens to the top through a
  // channel 30 units wide at the counter and 50 at the edge. Grown by 20 the channel
  // shuts below its crossing and the counter stays as a hole, the diamond moved in by 20.
  Points p;
  p.polygon({{175, 600}, {0, 600}, {-200, 600}, {-200, 400}, {-200, 200}, {-200, 0},
             {-200, -200}, {0, -200}, {200, -200}, {400, -200}, {600, -200}, {600, 0},
             {600, 200}, {600, 400}, {600, 600}, {400, 600}, {225, 600}, {215, 285},
             {300, 200}, {200, 100}, {100, 200}, {185, 285}});
  const Points out = run(p, {0.2f, 0, 0, 0, 0, 0, 0.2f}, 0, 11);
  ASSERT_EQ(contours_of(out), 2);
  EXPECT_FALSE(self_crossing(out));
  int hole_points = 0;
  for (int i = 0; i < out.n(); ++i) {
    const float r = std::fabs(out.x[i] - 200) + std::fabs(out.y[i] - 200);
    if (r > 150) continue;
    ++hole_points;
    EXPECT_NEAR(r, 100 - 20 * std::sqrt(2.f), 1.0f) << i;
  }
  EXPECT_EQ(hole_points, 5);
}

TEST(ContouringOverlap, AHoleGrownPastTheEndsOfItsIslandIsCutFromTheIsland) {
  // A frame (outer square and its hole) around an island with a slot. Offset inward by
  // 20 the slot grows past both ends of the shrunk island (none of its corners lies in
  // the island any more) and cuts it in two; it belongs to the island, not to the frame
  // around all of them.
  Points p;
  p.square(0, 0, 1000);
  p.square(100, 100, 800, true);
  p.square(200, 200, 600);
  p.polygon({{480, 210}, {480, 790}, {520, 790}, {520, 210}});  // the slot, clockwise
  const Points out = run(p, {-0.2f, 0, 0, 0, 0, 0, 0.2f}, 0, 11);
  EXPECT_EQ(contours_of(out), 4);  // frame, its hole, two halves of the island
  EXPECT_FALSE(self_crossing(out));
  for (int i = 0; i < out.n(); ++i) {
    const bool in_slot = out.x[i] > 461 && out.x[i] < 539 && out.y[i] > 221 && out.y[i] < 779;
    EXPECT_FALSE(in_slot) << out.x[i] << " " << out.y[i];
  }
}

TEST(ContouringOverlap, AGrownCounterGoesOnlyWithTheContourThatHeldIt) {
  // TeX Gyre Cursor's "published" (a circle ring around a P with its counter), at the
  // 15000 body. Thinned by 225 units every stroke goes (the ring, the P's stem and bowl
  // are all thinner than 450): the P's grown counter must go with the P, not be taken
  // for a hole of the ring's outer piece and come back filled. Thinned by 60 the four
  // contours stay, each counter inside its own outer contour.
  const std::vector<std::tuple<short, float, float>> rows = {
      {12, 580, 264}, {14, 575, 208}, {14, 559, 155}, {14, 533, 107}, {14, 499, 66},
      {14, 457, 31}, {14, 409, 6}, {14, 356, -11}, {14, 300, -16}, {14, 244, -11},
      {14, 191, 6}, {14, 143, 31}, {14, 102, 66}, {14, 67, 107}, {14, 42, 155}, {14, 25, 208},
      {14, 20, 264}, {14, 25, 320}, {14, 42, 373}, {14, 67, 421}, {14, 102, 463},
      {14, 143, 497}, {14, 191, 523}, {14, 244, 539}, {14, 300, 544}, {14, 356, 539},
      {14, 409, 523}, {14, 457, 497}, {14, 499, 463}, {14, 533, 421}, {14, 559, 373},
      {14, 575, 320}, {14, 580, 264}, {12, 554, 264}, {14, 545, 331}, {14, 520, 392},
      {14, 479, 443}, {14, 428, 484}, {14, 367, 509}, {14, 300, 518}, {14, 233, 509},
      {14, 173, 484}, {14, 121, 443}, {14, 81, 392}, {14, 55, 331}, {14, 46, 264},
      {14, 55, 197}, {14, 81, 137}, {14, 121, 85}, {14, 173, 45}, {14, 233, 19}, {14, 300, 10},
      {14, 367, 19}, {14, 428, 45}, {14, 479, 85}, {14, 520, 137}, {14, 545, 197},
      {14, 554, 264}, {12, 243, 234}, {13, 243, 143}, {15, 331, 143}, {14, 346, 140},
      {14, 351, 129}, {14, 346, 118}, {15, 331, 114}, {15, 180, 114}, {14, 166, 118},
      {14, 161, 129}, {14, 166, 140}, {15, 180, 143}, {13, 214, 143}, {13, 214, 385},
      {15, 180, 385}, {14, 166, 389}, {14, 161, 400}, {14, 166, 411}, {15, 180, 414},
      {15, 336, 414}, {14, 385, 408}, {14, 425, 388}, {14, 451, 359}, {14, 460, 324},
      {14, 450, 290}, {14, 422, 261}, {14, 379, 241}, {15, 327, 234}, {13, 243, 234},
      {12, 243, 385}, {13, 243, 263}, {15, 329, 263}, {14, 367, 268}, {14, 400, 281},
      {14, 423, 301}, {14, 430, 324}, {14, 423, 348}, {14, 403, 368}, {14, 373, 381},
      {15, 338, 385}, {13, 243, 385}};
  Points p;
  for (const auto& [k, x, y] : rows) p.add(k, 15 * x, 15 * y);
  struct Case {
    float distance;
    int status, contours;
  };
  for (const Case& c : {Case{-2.25f, kContouringVanished, 0}, Case{-0.6f, kContouringDone, 4}}) {
    SCOPED_TRACE(c.distance);
    std::vector<float> params(20, 0.f);
    params[0] = c.distance;
    params[6] = -c.distance;
    params[12] = params[13] = 1;
    TestGlyph g(p);
    Corvex_Contouring(&g.g, params.data(), 0, 11);
    EXPECT_EQ(params[19], float(c.status));
    const Points out = g.points();
    EXPECT_EQ(contours_of(out), c.contours);
    EXPECT_FALSE(self_crossing(out));
    EXPECT_TRUE(corvex_test::HeadersMatchPoints(g));
  }
}

TEST(ContouringOverlap, AHoleListedBeforeItsOuterContourStaysWithIt) {
  // DejaVu Sans Mono's squared times (uni22A0) at the 15000 body: the square hole comes
  // first, then its outer square, then the cross inside. Grown by 600 units the hole
  // shrinks and the grown cross, smaller than the outer square and around all of the
  // hole's corners, cuts it into four counters; the hole still belongs to the outer
  // square that held it, listed after it.
  Points p;
  p.polygon({{7412, 1794}, {7412, 7617}, {1611, 7617}, {1611, 1794}});
  p.polygon({{586, 8643}, {8459, 8643}, {8459, 769}, {586, 769}});
  p.polygon({{1846, 6650}, {2571, 7375}, {4526, 5420}, {6489, 7383}, {7214, 6658},
             {5251, 4695}, {7185, 2761}, {6460, 2036}, {4526, 3970}, {2578, 2029},
             {1853, 2754}, {3801, 4695}});
  const Points out = run(p, {6.0f, 0, 0, 0, 0, 0, 6.0f}, 0, 11);
  // The outer square first, then the four counters between the arms (holes, turned
  // clockwise).
  std::vector<double> areas;
  for (int i = 0; i < out.n(); ++i) {
    if (out.k[i] == 12) areas.push_back(0);
    if (i + 1 < out.n() && out.k[i + 1] != 12)
      areas.back() += 0.5 * (double(out.x[i]) * out.y[i + 1] - double(out.x[i + 1]) * out.y[i]);
  }
  ASSERT_EQ(areas.size(), 5u);
  EXPECT_GT(areas[0], 0);
  EXPECT_EQ(std::count_if(areas.begin(), areas.end(), [](double a) { return a < -1e5; }), 4);
  EXPECT_FALSE(self_crossing(out));
}

namespace {

// The outline as drawn (the biarcs of its GK point list), each arc cut into chords that
// keep within 0.05 units of it: one ring of points a contour.
std::vector<std::vector<std::pair<double, double>>> drawn_rings(const Points& p) {
  const int n = p.n();
  const int cap = 8 * n + 16;
  std::vector<float> ext(6, 0.f), ext2(6, 0.f), gx(cap), gy(cap), cx(cap), cy(cap), r(cap);
  std::vector<short> gk(cap);
  std::vector<float> w1(n + 1), w2(n + 1), w3(n + 1), w4(n + 1), w5(n + 1), w7(2 * n + 2);
  int count = 0, st = 0;
  qkgk_(n, ext.data(), p.x.data(), p.y.data(), p.k.data(), cap, count, ext2.data(), gx.data(),
        gy.data(), gk.data(), w1.data(), w2.data(), w3.data(), w4.data(), w5.data(), w7.data(),
        cx.data(), cy.data(), r.data(), n + 1, st);
  std::vector<std::vector<std::pair<double, double>>> rings;
  if (st != 0) return rings;
  double sx = 0, sy = 0;
  for (int i = 0; i < count; ++i) {
    const int type = gk[i] / 16;
    const double ex = gx[i], ey = gy[i];
    if (type == 1) {
      rings.emplace_back();
    } else if ((type == 3 || type == 4) && r[i] > 0) {
      const double ox = sx - cx[i], oy = sy - cy[i], rad = r[i];
      const double dir = type == 4 ? 1.0 : -1.0;
      const double a0 = std::atan2(sy - oy, sx - ox);
      double sweep = std::fmod(dir * (std::atan2(ey - oy, ex - ox) - a0), 2 * M_PI);
      if (sweep < 0) sweep += 2 * M_PI;
      const double step = 2 * std::acos(std::max(0.0, 1 - 0.05 / rad));
      const int pieces = std::min(10000, 1 + int(sweep / std::max(step, 1e-4)));
      for (int q = 1; q < pieces; ++q) {
        const double a = a0 + dir * sweep * q / pieces;
        rings.back().push_back({ox + rad * std::cos(a), oy + rad * std::sin(a)});
      }
    }
    if (!rings.empty()) rings.back().push_back({ex, ey});
    sx = ex;
    sy = ey;
  }
  return rings;
}

// Distance of a point from the nearest chord of the rings.
double distance_to(const std::vector<std::vector<std::pair<double, double>>>& rings, double px,
                   double py) {
  double best = 1e300;
  for (const auto& ring : rings)
    for (std::size_t i = 0; i + 1 < ring.size(); ++i) {
      const auto [ax, ay] = ring[i];
      const auto [bx, by] = ring[i + 1];
      const double dx = bx - ax, dy = by - ay, l2 = dx * dx + dy * dy;
      const double t = l2 > 0 ? std::clamp(((px - ax) * dx + (py - ay) * dy) / l2, 0.0, 1.0) : 0;
      best = std::min(best, std::hypot(ax + t * dx - px, ay + t * dy - py));
    }
  return best;
}

}  // namespace

TEST(ContouringCurves, LongCurveSectionsKeepTheirOffsetDistance) {
  // Liberation Serif's O and o at the 15000 body (curve points only, their hairlines
  // about 500 units thick). Thinned by 225 units the curve drawn through the offset points
  // of far-apart curve points strayed up to 40 units from the offset of the curve, and
  // where a hairline got thin it grew needles hundreds of units long. The drawn result
  // lies at the distance from the drawn outline everywhere; so does it grown by 225.
  const std::vector<std::vector<std::tuple<short, float, float>>> glyphs = {
      {{12, 2146, 4922}, {14, 2344, 2886}, {14, 2937, 1494}, {14, 3955, 696}, {14, 5413, 432},
       {14, 6870, 696}, {14, 7888, 1494}, {14, 8489, 2886}, {14, 8687, 4922}, {14, 8489, 6943},
       {14, 7896, 8313}, {14, 6877, 9089}, {14, 5413, 9346}, {14, 3948, 9089}, {14, 2937, 8313},
       {14, 2344, 6943}, {14, 2146, 4922}, {12, 615, 4922}, {14, 1816, 8679}, {14, 5413, 9932},
       {14, 7500, 9617}, {14, 9001, 8665}, {14, 9917, 7090}, {14, 10217, 4922},
       {14, 9910, 2725}, {14, 8987, 1135}, {14, 7478, 176}, {14, 5413, -146}, {14, 3354, 176},
       {14, 1846, 1135}, {14, 923, 2717}, {14, 615, 4922}},
      {{12, 6929, 3479}, {14, 6123, 762}, {14, 3706, -146}, {14, 2344, 88}, {14, 1362, 784},
       {14, 769, 1926}, {14, 571, 3479}, {14, 769, 5017}, {14, 1362, 6145}, {14, 2358, 6841},
       {14, 3765, 7068}, {14, 5142, 6841}, {14, 6130, 6167}, {14, 6731, 5039}, {14, 6929, 3479},
       {12, 5610, 3479}, {14, 5493, 4841}, {14, 5149, 5771}, {14, 4556, 6306}, {14, 3706, 6482},
       {14, 2878, 6313}, {14, 2322, 5801}, {14, 2000, 4878}, {14, 1890, 3479}, {14, 2000, 2058},
       {14, 2329, 1128}, {14, 2886, 608}, {14, 3706, 432}, {14, 4548, 615}, {14, 5142, 1150},
       {14, 5493, 2095}, {14, 5610, 3479}}};
  for (std::size_t gi = 0; gi < glyphs.size(); ++gi) {
    Points p;
    for (const auto& [k, x, y] : glyphs[gi]) p.add(k, x, y);
    const auto outline = drawn_rings(p);
    for (float d : {-2.25f, 2.25f}) {
      for (int mode : {10, 11}) {
        SCOPED_TRACE(::testing::Message() << "glyph " << gi << " distance " << d << " mode "
                                          << mode);
        std::vector<float> params(20, 0.f);
        params[0] = d;
        params[6] = std::fabs(d);
        params[12] = params[13] = 1;
        TestGlyph g(p);
        Corvex_Contouring(&g.g, params.data(), 0, mode);
        ASSERT_EQ(params[19], float(kContouringDone));
        const Points out = g.points();
        EXPECT_EQ(contours_of(out), 2);
        double worst = 0;
        for (const auto& ring : drawn_rings(out))
          for (const auto& [x, y] : ring)
            worst = std::max(worst, std::fabs(distance_to(outline, x, y) - 225));
        EXPECT_LT(worst, 3.0);
        EXPECT_TRUE(corvex_test::HeadersMatchPoints(g));
      }
    }
  }
}

TEST(ContouringOverlap, InwardBarIsDroppedWhenItWouldVanish) {
  Points p;
  p.polygon({{0, 0}, {100, 0}, {100, 1000}, {0, 1000}});
  const Points q = square(500, 0, 1000);
  for (int i = 0; i < q.n(); ++i) p.add(q.k[i], q.x[i], q.y[i]);
  const Points out = run(p, {-0.6f, 0, 0, 0, 0, 0, 0.6f}, 0, 11);
  EXPECT_EQ(contours_of(out), 1);
}

TEST(ContouringClose, OpenContourOfThreePointsBecomesSeven) {
  std::vector<short> k = {12, 13, 13, 0, 0, 0, 0, 0};
  std::vector<float> x = {0, 100, 200, 0, 0, 0, 0, 0}, y = {0, 0, 0, 0, 0, 0, 0, 0};
  int last = 3, all = 3, st = -1;
  close_open_contour_(1, last, all, k.data(), x.data(), y.data(), 8, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(last, 7);
  EXPECT_EQ(x[6], 0);
  EXPECT_EQ(k[6], 13);
  EXPECT_NEAR(y[3], 2, 1e-5);  // end cap opened by 2 units
  int l2 = 3, a2 = 3;
  std::vector<short> k2 = {12, 13, 13};
  close_open_contour_(1, l2, a2, k2.data(), x.data(), y.data(), 6, st);
  EXPECT_EQ(st, 1);
}

TEST(ContouringCleanup, LoneTangentPointsAndStraightPoints) {
  // A tangent point between two corners becomes a corner.
  std::vector<short> k = {12, 13, 15, 13, 13, 13};
  std::vector<float> x = {0, 1000, 1000, 1000, 0, 0}, y = {0, 0, 500, 1000, 1000, 0};
  reset_offset_settings(11);
  std::vector<int> list(10);
  int st = -1;
  fix_lone_tangent_points_(k.data(), 6, 10, list.data(), st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(k[2], 13);
  // Corners 4 units off the line are dropped, 6 units off stay.
  for (float off : {4.f, 6.f}) {
    std::vector<short> kk = {12, 13, 13, 13, 13, 13};
    std::vector<float> xx = {0, 1000, 1000 + off, 1000, 0, 0},
                       yy = {0, 0, 500, 1000, 1000, 0};
    int n = 6;
    drop_near_straight_points_(n, xx.data(), yy.data(), kk.data(), list.data(), 10, st);
    EXPECT_EQ(n, off < 5 ? 5 : 6) << off;
  }
}

TEST(ContouringCleanup, StraightPointRemovalStaysNearTheOutline) {
  // A circle of 400 corners, radius 3000: each corner lies 0.37 units off the line
  // between its neighbours, so one at a time every other one would go and the outline
  // would drift far inside the circle. Every point of the circle stays within the
  // tolerance (5 units) of what is left.
  reset_offset_settings(11);
  Points p;
  std::vector<std::pair<float, float>> pts;
  for (int i = 0; i < 400; ++i) {
    const double a = 2 * M_PI * i / 400;
    pts.push_back({float(3000 * std::cos(a)), float(3000 * std::sin(a))});
  }
  p.polygon(pts);
  Points q = p;
  int n = q.n(), st = -1;
  std::vector<int> list(10);
  drop_near_straight_points_(n, q.x.data(), q.y.data(), q.k.data(), list.data(), 10, st);
  EXPECT_EQ(st, 0);
  EXPECT_LT(n, 300);
  ASSERT_GE(n, 4);
  EXPECT_EQ(q.k[0], 12);
  EXPECT_EQ(q.x[0], q.x[std::size_t(n - 1)]);
  EXPECT_EQ(q.y[0], q.y[std::size_t(n - 1)]);
  for (int i = 0; i < p.n(); ++i) {
    double best = 1e9;
    for (int j = 0; j + 1 < n; ++j) {
      const double ax = q.x[std::size_t(j)], ay = q.y[std::size_t(j)];
      const double ux = q.x[std::size_t(j + 1)] - ax, uy = q.y[std::size_t(j + 1)] - ay;
      const double l2 = ux * ux + uy * uy;
      const double t = l2 > 0 ? std::clamp(((p.x[i] - ax) * ux + (p.y[i] - ay) * uy) / l2, 0.0, 1.0) : 0;
      best = std::min(best, std::hypot(ax + t * ux - p.x[i], ay + t * uy - p.y[i]));
    }
    EXPECT_LE(best, 5.01) << i;
  }
}

TEST(ContouringOverlap, TheLastGuardKeepsAnOutlineWithANeedle) {
  // A square with a needle of no width (out along y = 500 and back on the same line, its
  // longest edge) and a small loop in its top edge: resolving the loop must keep the
  // square. (Tested across the needle alone, the outline read as lying in uncovered
  // ground on both sides and went whole: a thinned gear of 5000 corners vanished.)
  Points p;
  p.polygon({{0, 0}, {1000, 0}, {1000, 500}, {5000, 500}, {1000, 500}, {1000, 1000},
             {600, 1000}, {400, 1000}, {450, 1030}, {500, 970}, {200, 1000}, {0, 1000}});
  const int before = p.n();
  const int capacity = 4 * before;
  p.k.resize(std::size_t(capacity));
  p.x.resize(std::size_t(capacity));
  p.y.resize(std::size_t(capacity));
  int n = before, st = -1;
  remove_polygon_crossings_(capacity, n, p.k.data(), p.x.data(), p.y.data(), 0, st);
  EXPECT_EQ(st, 0);
  ASSERT_GE(n, 5);
  double a2 = 0;
  for (int i = 0; i + 1 < n; ++i) {
    if (p.k[std::size_t(i + 1)] == 12) continue;
    a2 += double(p.x[std::size_t(i)]) * p.y[std::size_t(i + 1)] -
          double(p.x[std::size_t(i + 1)]) * p.y[std::size_t(i)];
  }
  EXPECT_NEAR(a2 / 2, 1.0e6, 2.0e4);
}

TEST(ContouringOverlap, AHoleTouchingItsOuterContourAtItsTipsStaysAHole) {
  // An outlined five-pointed star (DejaVu Sans Mono U+2729 at the 15000 body): the inner
  // star's tips lie on the outer star's corners. Grown by 150 units the strokes thicken
  // and the counter stays open.
  Points p;
  p.polygon({{300, 4841}, {3025, 5522}, {4512, 7910}, {6006, 5522}, {8730, 4841},
             {6936, 2681}, {7126, -117}, {4512, 930}, {1904, -117}, {2095, 2681}});
  p.polygon({{4512, 7910}, {3523, 4841}, {300, 4841}, {2900, 2944}, {1904, -117},
             {4512, 1780}, {7126, -117}, {6130, 2944}, {8730, 4841}, {5508, 4841}});
  const Points out = run(p, {1.5f, 0, 0, 0, 0, 0, 1.5f}, 0, 11);
  ASSERT_EQ(contours_of(out), 2);
  // The counter: a clockwise contour around the star's centre.
  int second = 1;
  while (second < out.n() && out.k[std::size_t(second)] != 12) ++second;
  double a2 = 0;
  for (int i = second; i + 1 < out.n(); ++i)
    a2 += double(out.x[std::size_t(i)]) * out.y[std::size_t(i + 1)] -
          double(out.x[std::size_t(i + 1)]) * out.y[std::size_t(i)];
  EXPECT_LT(a2, -2 * 1.0e6);
  EXPECT_FALSE(self_crossing(out));
}

TEST(ContouringCleanup, SmallContoursAndOpenOnes) {
  reset_offset_settings(11);
  Points p;
  p.polygon({{0, 0}, {1999, 0}, {1999, 1}, {0, 1}});  // area 1999
  p.polygon({{0, 10}, {100, 10}, {100, 110}, {0, 110}});  // area 10000
  int n = p.n(), st = -1;
  drop_small_contours_(p.k.data(), p.x.data(), p.y.data(), n, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(n, 5);
  Points o;
  o.add(12, 0, 0);
  o.add(13, 10, 0);
  o.add(13, 10, 10);
  n = o.n();
  drop_small_contours_(o.k.data(), o.x.data(), o.y.data(), n, st);
  EXPECT_EQ(st, 1);
  EXPECT_EQ(n, 3);
}

TEST(ContouringCurves, CurvePointsMoveAlongTheirNormals) {
  // A circle of 16 curve points, radius 1000: outward and inward by 50 units.
  Points p;
  for (int i = 0; i <= 16; ++i) {
    const double a = 2 * M_PI * (i % 16) / 16;
    p.add(i == 0 ? 12 : 14, float(std::lround(2000 + 1000 * std::cos(a))),
          float(std::lround(2000 + 1000 * std::sin(a))));
  }
  for (float d : {0.5f, -0.5f}) {
    const Points out = run(p, {d, 0, 0, 0, 0, 0, 0.5f}, 0, 11);
    ASSERT_GE(out.n(), 9);
    EXPECT_EQ(contours_of(out), 1);
    for (int i = 0; i < out.n(); ++i)
      EXPECT_NEAR(std::hypot(out.x[i] - 2000, out.y[i] - 2000), 1000 + 100 * d, 2.0) << d;
  }
}

// A quarter circle of radius 100 (tangent point, two curve points, tangent point) closed
// by two straight sides: its end sections (52 units) are shorter than the limit, so the
// two curve points move along the circle towards the ends (0.3 and 0.7 of the end
// sections); with a limit of 50 nothing moves.
TEST(ContouringCurves, ShortEndSectionsReplaceTheirCurvePoints) {
  for (float limit : {100.f, 50.f}) {
    short k[6] = {12, 14, 14, 15, 13, 15};
    float x[6], y[6];
    for (int j = 0; j < 4; ++j) {
      x[j] = float(100 * std::cos(j * M_PI / 6));
      y[j] = float(100 * std::sin(j * M_PI / 6));
    }
    x[4] = 0, y[4] = 0, x[5] = x[0], y[5] = y[0];
    float w[6][8] = {};
    replace_short_end_points_(1, 6, 6, 8, k, x, y, w[0], w[1], w[2], w[3], w[4], w[5], limit);
    const double a1 = limit > 60 ? 0.3 * 30 : 30, a2 = limit > 60 ? 90 - 0.3 * 30 : 60;
    EXPECT_NEAR(std::atan2(y[1], x[1]) * 180 / M_PI, a1, 0.5) << limit;
    EXPECT_NEAR(std::atan2(y[2], x[2]) * 180 / M_PI, a2, 0.5) << limit;
    for (int i : {1, 2}) EXPECT_NEAR(std::hypot(x[i], y[i]), 100, 2.5) << limit;
    EXPECT_EQ(x[0], 100.f);
    EXPECT_NEAR(y[3], 100.f, 1e-3f);
  }
}

// Sections crossed by a line: straight ones within their ends, curve ones as the arc
// that leaves the first end along its tangent (a quarter circle of radius 100 here).
TEST(ContouringCorners, OffsetSectionCrossing) {
  struct Case {
    const char* name;
    short ka, kb;
    float ax, ay, atx, aty, bx, by, btx, bty, l1x, l1y, l2x, l2y;
    int status;
    float x, y, tx, ty;
  };
  const float h = float(std::sqrt(0.5));
  const Case cases[] = {
      {"line crossed", 13, 13, 0, 0, 1, 0, 100, 0, 1, 0, 50, -10, 50, 10, 1, 50, 0, 1, 0},
      {"line missed", 13, 13, 0, 0, 1, 0, 100, 0, 1, 0, 150, -10, 150, 10, 2, 0, 0, 0, 0},
      {"arc crossed", 14, 14, 100, 0, 0, 1, 0, 100, -1, 0, 0, 0, 10, 10, 1, 100 * h, 100 * h,
       -h, h},
      {"arc missed beyond its end", 13, 14, 100, 0, 0, 1, 0, 100, -1, 0, 0, 0, -10, 10, 2, 0,
       0, 0, 0},
  };
  for (const Case& c : cases) {
    float x = 0, y = 0, tx = 0, ty = 0;
    int st = 0;
    offset_section_crossing_(c.ax, c.ay, c.atx, c.aty, c.ka, c.bx, c.by, c.btx, c.bty, c.kb,
                             c.l1x, c.l1y, c.l2x, c.l2y, x, y, tx, ty, st);
    EXPECT_EQ(st, c.status) << c.name;
    if (c.status != 1) continue;
    EXPECT_NEAR(x, c.x, 0.01f) << c.name;
    EXPECT_NEAR(y, c.y, 0.01f) << c.name;
    EXPECT_NEAR(tx, c.tx, 1e-4f) << c.name;
    EXPECT_NEAR(ty, c.ty, 1e-4f) << c.name;
  }
}

namespace {
// A triangle with its corner at the origin, arriving at angle a_in and leaving at a_out
// (degrees), offset outward with the pen 10 x 40 and mitres.
Points overshoot_triangle(double a_in, double a_out) {
  offset_settings.corner_mode = 1;
  offset_settings.offset_side = 1;
  offset_settings.offset_dx = 10;
  offset_settings.offset_dy = 40;
  const double t0 = a_in * M_PI / 180, t1 = a_out * M_PI / 180;
  Points p;
  p.k = {12, 13, 13, 13};
  p.x = {float(-200 * std::cos(t0)), 0, float(200 * std::cos(t1)), 0};
  p.y = {float(-200 * std::sin(t0)), 0, float(200 * std::sin(t1)), 0};
  p.x[3] = p.x[0];
  p.y[3] = p.y[0];
  p.k.resize(40, 0);
  p.x.resize(40, 0);
  p.y.resize(40, 0);
  std::vector<float> w(6 * 40, 0.f);
  int n = 4, last = 4, st = 0;
  offset_points_qk_(40, n, p.k.data(), p.x.data(), p.y.data(), &w[0], &w[40], &w[80], &w[120],
                    &w[160], &w[200], 1, last, 1, 1, st);
  EXPECT_EQ(st, 0);
  p.k.resize(std::size_t(n));
  p.x.resize(std::size_t(n));
  p.y.resize(std::size_t(n));
  return p;
}
// Distance of (px, py) from the line through (ox, oy) along the unit direction (ux, uy).
float off_line(float px, float py, float ox, float oy, float ux, float uy) {
  return std::fabs((px - ox) * uy - (py - oy) * ux);
}
}  // namespace

// With an elliptic pen the incoming offset point can lie beyond the mitre point: the
// path is cut where the outgoing offset line crosses the incoming section, a corner at
// that crossing X and one 5 units further along the crossed section follow.
TEST(ContouringCorners, OvershootBackIsTrimmedAtTheCrossing) {
  const Points p = overshoot_triangle(10, 30);
  // The two far corners of this thin triangle turn by 170 degrees: their mitres are cut
  // square at four pen widths, two corners each.
  ASSERT_EQ(p.n(), 7);
  EXPECT_EQ(p.k, (std::vector<short>{12, 13, 13, 13, 13, 13, 13}));
  int at = 0;
  while (at < p.n() && std::hypot(p.x[at], p.y[at]) > 100) ++at;
  ASSERT_LT(at + 1, p.n());
  const float ix = float(std::cos(M_PI / 18)), iy = float(std::sin(M_PI / 18));
  const float ox = float(std::cos(M_PI / 6)), oy = float(std::sin(M_PI / 6));
  float pox = 0, poy = 0;
  shift_along_normal_(pox, poy, ox, oy, -1.f);
  // X on the outgoing offset line; the second corner 5 units on along the incoming one.
  EXPECT_LT(off_line(p.x[at], p.y[at], pox, poy, ox, oy), 0.05f);
  EXPECT_NEAR(p.x[at + 1] - p.x[at], 5 * ix, 0.05f);
  EXPECT_NEAR(p.y[at + 1] - p.y[at], 5 * iy, 0.05f);
}

// The other way round: the mitre point lies beyond the outgoing offset point. The corner
// goes to 5 units before the crossing of the incoming offset line with the outgoing
// section, and a second corner is put there.
TEST(ContouringCorners, OvershootAheadIsTrimmedBeforeTheCrossing) {
  const Points p = overshoot_triangle(100, 110);
  // The two far corners turn by 170 degrees: their mitres are cut square at four pen
  // widths, two corners each.
  ASSERT_EQ(p.n(), 7);
  EXPECT_EQ(p.k, (std::vector<short>{12, 13, 13, 13, 13, 13, 13}));
  int at = 0;
  while (at < p.n() && std::hypot(p.x[at], p.y[at]) > 100) ++at;
  ASSERT_LT(at + 1, p.n());
  const float ix = float(std::cos(M_PI * 100 / 180)), iy = float(std::sin(M_PI * 100 / 180));
  const float ox = float(std::cos(M_PI * 110 / 180)), oy = float(std::sin(M_PI * 110 / 180));
  float pix = 0, piy = 0, pox = 0, poy = 0;
  shift_along_normal_(pix, piy, ix, iy, -1.f);
  shift_along_normal_(pox, poy, ox, oy, -1.f);
  EXPECT_EQ(p.x[at], p.x[at + 1]);
  EXPECT_EQ(p.y[at], p.y[at + 1]);
  EXPECT_LT(off_line(p.x[at], p.y[at], pox, poy, ox, oy), 0.05f);
  EXPECT_LT(off_line(p.x[at] + 5 * ox, p.y[at] + 5 * oy, pix, piy, ix, iy), 0.05f);
}

// The tangents of a whole point list go contour by contour: the run that ends at the
// closing tangent point of the second contour leaves along the straight section from that
// contour's own start, whatever lies before it in the list.
TEST(ContouringCurves, ContourTangentsRunOnAtTheContoursOwnStart) {
  const std::vector<short> k2 = {12, 13, 13, 14, 14, 15};
  const std::vector<float> x2 = {0, 100, 100, 50, -20, 0}, y2 = {0, 0, 100, 130, 60, 0};
  struct Case {
    const char* name;
    std::vector<short> k;
    std::vector<float> x, y;
  };
  std::vector<Case> cases = {{"alone", k2, x2, y2},
                             {"behind a square",
                              {12, 13, 13, 13, 13},
                              {500, 600, 600, 500, 500},
                              {700, 700, 800, 800, 700}}};
  for (std::size_t i = 0; i < k2.size(); ++i) {
    cases[1].k.push_back(k2[i]);
    cases[1].x.push_back(x2[i]);
    cases[1].y.push_back(y2[i]);
  }
  std::vector<float> alone_tx, alone_ty;
  for (const Case& c : cases) {
    const int n = int(c.k.size()), f = n - int(k2.size()) + 1;
    std::vector<float> tx(std::size_t(n), 0.f), ty = tx, g = tx, cl = tx, cx = tx, cy = tx;
    contour_tangents_(n, c.k.data(), c.x.data(), c.y.data(), tx.data(), ty.data(), g.data(),
                      cl.data(), cx.data(), cy.data());
    // The closing tangent point: along the first section of its contour.
    EXPECT_NEAR(tx[std::size_t(n - 1)], 1.f, 1e-5f) << c.name;
    EXPECT_NEAR(ty[std::size_t(n - 1)], 0.f, 1e-5f) << c.name;
    // Chord data of the contour: its first section, 100 long along x.
    EXPECT_NEAR(cl[std::size_t(f - 1)], 100.f, 1e-4f) << c.name;
    EXPECT_NEAR(cx[std::size_t(f - 1)], 1.f, 1e-6f) << c.name;
    EXPECT_NEAR(cy[std::size_t(f - 1)], 0.f, 1e-6f) << c.name;
    const std::vector<float> own_tx(tx.begin() + (f - 1), tx.end()),
        own_ty(ty.begin() + (f - 1), ty.end());
    for (std::size_t i = 3; i < 5; ++i)
      EXPECT_NEAR(std::hypot(own_tx[i], own_ty[i]), 1.f, 1e-5f) << c.name << " " << i;
    if (alone_tx.empty()) {
      alone_tx = own_tx;
      alone_ty = own_ty;
    } else {
      EXPECT_EQ(own_tx, alone_tx) << c.name;
      EXPECT_EQ(own_ty, alone_ty) << c.name;
    }
  }
}

// Points inserted behind a position: the ones behind move up with all their data; when
// the count would reach the capacity nothing is inserted.
TEST(ContouringCorners, InsertOffsetPointsBehindAPosition) {
  struct Case {
    const char* name;
    int capacity, k, added, status;
    std::vector<float> x;  // x of the list afterwards
  };
  const Case cases[] = {
      {"in the middle", 10, 1, 2, 0, {1, 8, 9, 2, 3}},
      {"at the front", 10, 0, 2, 0, {8, 9, 1, 2, 3}},
      {"at the end", 10, 3, 1, 0, {1, 2, 3, 8}},
      {"nothing", 10, 2, 0, 0, {1, 2, 3}},
      {"one below the capacity", 6, 1, 2, 0, {1, 8, 9, 2, 3}},
      {"would reach the capacity", 5, 1, 2, 1, {1, 2, 3}},
      {"behind the list", 10, 4, 1, 1, {1, 2, 3}},
  };
  const short nk[] = {13, 1013};
  const float nx[] = {8, 9}, ny[] = {80, 90}, ntx[] = {0.6f, 0.8f}, nty[] = {0.8f, -0.6f},
              ng[] = {7, 6};
  for (const Case& c : cases) {
    std::vector<short> k(10, 0);
    std::vector<float> x(10, 0.f), y = x, tx = x, ty = x, g = x;
    for (int i = 0; i < 3; ++i) {
      k[std::size_t(i)] = short(12 + i);
      x[std::size_t(i)] = float(i + 1);
      y[std::size_t(i)] = float(10 * (i + 1));
      tx[std::size_t(i)] = ty[std::size_t(i)] = g[std::size_t(i)] = -float(i + 1);
    }
    int count = 3, st = -1;
    insert_offset_points_(c.capacity, count, k.data(), x.data(), y.data(), tx.data(),
                          ty.data(), g.data(), c.k, c.added, nk, nx, ny, ntx, nty, ng, st);
    EXPECT_EQ(st, c.status) << c.name;
    ASSERT_EQ(count, int(c.x.size())) << c.name;
    for (int i = 0; i < count; ++i) {
      const std::size_t u = std::size_t(i);
      EXPECT_EQ(x[u], c.x[u]) << c.name << " " << i;
      const bool fresh = c.x[u] >= 8;
      const int j = fresh ? int(c.x[u]) - 8 : int(c.x[u]) - 1;  // new point j or old j
      EXPECT_EQ(k[u], fresh ? nk[j] : short(12 + j)) << c.name << " " << i;
      EXPECT_EQ(y[u], fresh ? ny[j] : float(10 * (j + 1))) << c.name << " " << i;
      EXPECT_EQ(tx[u], fresh ? ntx[j] : -float(j + 1)) << c.name << " " << i;
      EXPECT_EQ(ty[u], fresh ? nty[j] : -float(j + 1)) << c.name << " " << i;
      EXPECT_EQ(g[u], fresh ? ng[j] : -float(j + 1)) << c.name << " " << i;
    }
  }
}

TEST(ContouringOverlap, InwardOutlinedStarKeepsTheStrokesBetweenItsTips) {
  // An outlined star (DejaVu Sans Mono's uni2729 at the 15000 body): the inner star, a
  // hole, touches the outer one at the five tips. Thinned by 225 units the outline
  // leaves five chevrons: the shrunk outer star lies mostly inside the grown hole, but
  // its sections run half outside it and must not read as covered.
  Points p;
  p.polygon({{300, 4841}, {3025, 5522}, {4512, 7910}, {6006, 5522}, {8730, 4841},
             {6936, 2681}, {7126, -117}, {4512, 930}, {1904, -117}, {2095, 2681}});
  p.polygon({{4512, 7910}, {3523, 4841}, {300, 4841}, {2900, 2944}, {1904, -117},
             {4512, 1780}, {7126, -117}, {6130, 2944}, {8730, 4841}, {5508, 4841}});
  std::vector<float> params(20, 0.f);
  params[0] = -2.25f;
  params[6] = 2.25f;
  params[12] = params[13] = 1;
  TestGlyph g(p);
  Corvex_Contouring(&g.g, params.data(), 0, 11);
  EXPECT_EQ(params[19], 0.f);
  const Points out = g.points();
  EXPECT_EQ(contours_of(out), 5);
  EXPECT_FALSE(self_crossing(out));
}

TEST(ContouringOverlap, GrownCrossInACircleLeavesTheFourCounters) {
  // A circled plus: a ring (outer circle, hole) with a cross inside the hole. Grown by
  // 600 units the hole shrinks and the grown cross, larger than it and around its
  // centre, cuts it into four counters; the hole still belongs to the ring.
  Points p;
  auto circle = [&](float r, int m, bool cw) {
    std::vector<std::pair<float, float>> c;
    for (int i = 0; i < m; ++i) {
      const double a = (cw ? -1 : 1) * 2 * 3.14159265358979 * i / m;
      c.push_back({std::round(5000 + r * float(std::cos(a))), std::round(5000 + r * float(std::sin(a)))});
    }
    p.polygon(c);
  };
  circle(4000, 32, false);
  circle(3000, 24, true);
  p.polygon({{4700, 2500}, {5300, 2500}, {5300, 4700}, {7500, 4700}, {7500, 5300},
             {5300, 5300}, {5300, 7500}, {4700, 7500}, {4700, 5300}, {2500, 5300},
             {2500, 4700}, {4700, 4700}});
  const Points out = run(p, {6.0f, 0, 0, 0, 0, 0, 6.0f}, 0, 11);
  EXPECT_EQ(contours_of(out), 5);  // the ring's outline and four counters
  EXPECT_FALSE(self_crossing(out));
}

TEST(ContouringOverlap, InkThatOnlyOneGrownHoleCoversGoesWithIt) {
  // A square of ink with a square hole in the middle and four bars (holes) laid round it
  // as a pinwheel, each bar 350 units off the middle hole and longer than the square, so
  // that the middles of the bars' edges lie outside the middle hole (as between the teeth
  // of DejaVu Sans Mono's skull, uni2620). Thinned by 225 units the strips between the
  // holes vanish, and the grown bars cover the grown middle hole's rim but not its middle:
  // only the middle hole takes the ink out there, so no island may be left in it.
  Points p;
  p.square(0, 0, 6000);
  p.square(2700, 2700, 600, true);
  for (const auto& [x0, y0, x1, y1] : std::vector<std::tuple<float, float, float, float>>{
           {2450, 3650, 5000, 3950}, {3650, 1000, 3950, 3550},
           {1000, 2050, 3550, 2350}, {2050, 2450, 2350, 5000}})
    p.polygon({{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}});
  for (const int mode : {11, 10}) {
    std::vector<float> params(20, 0.f);
    params[0] = -2.25f;
    params[6] = 2.25f;
    params[12] = params[13] = 1;
    TestGlyph g(p);
    Corvex_Contouring(&g.g, params.data(), 0, mode);
    EXPECT_EQ(params[19], 0.f) << mode;
    const Points out = g.points();
    EXPECT_TRUE(corvex_test::HeadersMatchPoints(g)) << mode;
    EXPECT_EQ(contours_of(out), 2) << mode;  // the shrunk square and the united holes
    // The middle lies in the outer contour and in the hole, in no island.
    int around = 0;
    for (int f = 0; f < out.n();) {
      int e = f + 1;
      while (e < out.n() && out.k[std::size_t(e)] != 12) ++e;
      bool in = false;
      for (int i = f; i + 1 < e; ++i) {
        const float ax = out.x[std::size_t(i)], ay = out.y[std::size_t(i)];
        const float bx = out.x[std::size_t(i + 1)], by = out.y[std::size_t(i + 1)];
        if ((ay > 3000) != (by > 3000) && 3000 < ax + (3000 - ay) * (bx - ax) / (by - ay))
          in = !in;
      }
      around += in ? 1 : 0;
      f = e;
    }
    EXPECT_EQ(around, 2) << mode;
    if (mode == 11) EXPECT_FALSE(self_crossing(out));
  }
}

TEST(ContouringCleanup, ASliverThinnerThanTheStraightToleranceKeepsItsPoints) {
  // Straight-point removal would flatten a rectangle thinner than its tolerance (5 units)
  // to a line, which the small-contour removal then deletes: a rectangle whose area is
  // at least the smallest area kept (2000) keeps its corners; a smaller one still goes
  // flat.
  reset_offset_settings(11);
  struct Case {
    float length, thickness;
    bool kept;  // all five points stay
  };
  for (const Case& c : std::vector<Case>{{3000, 4, true}, {2462, 5, true}, {400, 4, false}}) {
    Points p;
    p.polygon({{0, 0}, {c.length, 0}, {c.length, c.thickness}, {0, c.thickness}});
    int n = p.n(), st = -1;
    std::vector<int> list(10);
    drop_near_straight_points_(n, p.x.data(), p.y.data(), p.k.data(), list.data(), 10, st);
    EXPECT_EQ(st, 0);
    if (c.kept)
      EXPECT_EQ(n, 5) << c.length << " x " << c.thickness;
    else
      EXPECT_LT(n, 5) << c.length << " x " << c.thickness;
  }
  // A bar 455 units high (DejaVu Sans Mono's uni2328 has such a space bar) thinned by 225
  // leaves a sliver 5 units high: the result keeps it in both corner modes.
  Points bar;
  bar.polygon({{1000, 1000}, {3912, 1000}, {3912, 1455}, {1000, 1455}});
  for (const int mode : {11, 10}) {
    std::vector<float> params(20, 0.f);
    params[0] = -2.25f;
    params[6] = 2.25f;
    params[12] = params[13] = 1;
    TestGlyph g(bar);
    Corvex_Contouring(&g.g, params.data(), 0, mode);
    EXPECT_EQ(params[19], 0.f) << mode;
    const Points out = g.points();
    ASSERT_EQ(contours_of(out), 1) << mode;
    const Box b = box_of(out);
    EXPECT_NEAR(b.x1 - b.x0, 2462, 1) << mode;
    EXPECT_NEAR(b.y1 - b.y0, 5, 0.5) << mode;
  }
}
