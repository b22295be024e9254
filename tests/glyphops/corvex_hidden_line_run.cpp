// Whole hidden-line runs: boolean operations on squares, rings, islands and circles.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <tuple>
#include <vector>

#include "hidden_line.h"
#include "hidden_line_engine.h"
#include "hidden_line_shapes.h"
#include "qk_flatten.h"

namespace {

struct Result {
  int status = -1;
  QkPoints pts;
};

// Stepwise run: operand 1, operand 2, compute with the code.
Result combine(const QkPoints& a, const QkPoints& b, int mode) {
  std::vector<std::int16_t> k(10000);
  std::vector<float> x(10000), y(10000), w(10000);
  float header[17] = {};
  Result r;
  for (int step = 1; step <= 3; ++step) {
    const QkPoints& q = step == 1 ? a : b;
    if (step < 3) {
      for (int i = 0; i < q.size(); ++i) { k[i] = q.kind[i]; x[i] = q.x[i]; y[i] = q.y[i]; }
      header[7] = float(q.size());
    }
    lghl_(2, step, mode, k.data(), x.data(), y.data(), w.data(), w.data(), w.data(), header, r.status);
    if (r.status != 0) return r;
  }
  int n = int(header[7]);
  for (int i = 0; i < n; ++i) r.pts.add(k[i], x[i], y[i]);
  return r;
}

void dump(const QkPoints& q) {
  for (int i = 0; i < q.size(); ++i) std::printf("  %d %g %g\n", q.kind[i], q.x[i], q.y[i]);
}

int contours(const QkPoints& q) {
  int n = 0;
  for (auto k : q.kind) n += k == 12;
  return n;
}

}  // namespace

TEST(HiddenLineRun, FourOperationsOnTwoSquares) {
  QkPoints a = qk_rect(0, 0, 100, 100), b = qk_rect(50, 50, 150, 150);
  struct C { int mode; double area2; int contours; };
  const C cases[] = {{3, 2 * 17500.0, 1}, {0, 2 * 2500.0, 1}, {1, 2 * 7500.0, 1}, {2, 2 * 7500.0, 1}};
  for (const C& c : cases) {
    Result r = combine(a, b, c.mode);
    ASSERT_EQ(r.status, 0) << c.mode;
    EXPECT_EQ(contours(r.pts), c.contours) << c.mode;
    EXPECT_NEAR(qk_region_area2(r.pts), c.area2, 1.0) << c.mode;
    if (HasFailure()) dump(r.pts);
  }
}

namespace {

// Whole run (stage 1) of lghl_ on one point list.
Result whole(const QkPoints& q, int mode) {
  std::vector<std::int16_t> k(10001);
  std::vector<float> x(10001), y(10001), w(10001);
  float header[17] = {};
  for (int i = 0; i < q.size(); ++i) { k[i] = q.kind[i]; x[i] = q.x[i]; y[i] = q.y[i]; }
  header[7] = float(q.size());
  Result r;
  lghl_(1, 0, mode, k.data(), x.data(), y.data(), w.data(), w.data(), w.data(), header, r.status);
  int n = int(header[7]);
  for (int i = 0; i < n; ++i) r.pts.add(k[i], x[i], y[i]);
  return r;
}

}  // namespace

TEST(HiddenLineRun, UnionPointForm) {
  Result r = combine(qk_rect(0, 0, 100, 100), qk_rect(50, 50, 150, 150), 3);
  ASSERT_EQ(r.status, 0);
  ASSERT_EQ(r.pts.size(), 9);
  EXPECT_EQ(r.pts.kind[0], 12);
  for (int i = 1; i < 9; ++i) EXPECT_EQ(r.pts.kind[i], 13);
  EXPECT_EQ(r.pts.x[8], r.pts.x[0]);
  EXPECT_EQ(r.pts.y[8], r.pts.y[0]);
}

TEST(HiddenLineRun, RingAndSquare) {
  QkPoints ring = qk_rect(0, 0, 300, 300);
  ring.append(qk_rect(100, 100, 200, 200, true));
  QkPoints sq = qk_rect(250, 120, 400, 180);
  Result u = combine(ring, sq, 3);
  ASSERT_EQ(u.status, 0);
  EXPECT_EQ(contours(u.pts), 2);
  EXPECT_NEAR(qk_region_area2(u.pts), 2.0 * (90000 - 10000 + 100 * 60), 2.0);
  Result d = combine(ring, sq, 1);
  ASSERT_EQ(d.status, 0);
  EXPECT_NEAR(qk_region_area2(d.pts), 2.0 * (90000 - 10000 - 50 * 60), 2.0);
  // A square through the hole: intersection keeps two pieces.
  Result i = combine(ring, qk_rect(50, 140, 250, 160), 0);
  ASSERT_EQ(i.status, 0);
  EXPECT_EQ(contours(i.pts), 2);
  EXPECT_NEAR(qk_region_area2(i.pts), 2.0 * (2 * 50 * 20), 2.0);
}

TEST(HiddenLineRun, IslandOuterCounterOrder) {
  // Outer with a counter, and an island in the counter that overlaps a second operand.
  QkPoints a = qk_rect(0, 0, 300, 300);
  a.append(qk_rect(50, 50, 250, 250, true));
  QkPoints b = qk_rect(100, 100, 200, 200);
  b.append(qk_rect(400, 0, 500, 100));
  Result r = combine(a, b, 3);
  ASSERT_EQ(r.status, 0);
  ASSERT_EQ(contours(r.pts), 4);
  // Written order: island first (deepest even level), then outer, then counter; the
  // separate square is an outer contour of its own.
  auto cs = qk_contours(r.pts);
  ASSERT_EQ(cs.size(), 4u);
  EXPECT_NEAR(std::fabs(polygon_area2(cs[0])), 20000, 1);   // island
  EXPECT_NEAR(std::fabs(polygon_area2(cs[1])), 180000, 1);  // outer
  EXPECT_NEAR(std::fabs(polygon_area2(cs[2])), 80000, 1);   // counter
  EXPECT_NEAR(std::fabs(polygon_area2(cs[3])), 20000, 1);
}

TEST(HiddenLineRun, DisjointAndNestedInputUnchanged) {
  QkPoints q = qk_rect(0, 0, 100, 100);
  q.append(qk_rect(200, 0, 300, 100));
  q.append(qk_rect(220, 20, 280, 80, true));
  Result r = whole(q, 3);
  ASSERT_EQ(r.status, 0);
  ASSERT_EQ(r.pts.size(), q.size());
  for (int i = 0; i < q.size(); ++i) {
    EXPECT_EQ(r.pts.kind[i], q.kind[i]);
    EXPECT_EQ(r.pts.x[i], q.x[i]);
    EXPECT_EQ(r.pts.y[i], q.y[i]);
  }
}

TEST(HiddenLineRun, WholeRunUnionOfOverlappingContours) {
  QkPoints q = qk_rect(0, 0, 100, 100);
  q.append(qk_rect(50, 50, 150, 150));
  q.append(qk_rect(120, 0, 200, 60));
  Result r = whole(q, 3);
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(contours(r.pts), 1);
  EXPECT_NEAR(qk_region_area2(r.pts), 2.0 * (10000 + 10000 - 2500 + 4800 - 30 * 10), 2.0);
}

// Counters that hold islands of their own, in an outline that another contour overlaps:
// each counter stays with its outline in the groups of the whole run.
TEST(HiddenLineRun, WholeRunKeepsCountersWithTheirOutline) {
  QkPoints q = qk_rect(0, 0, 1000, 400);
  for (int i = 0; i < 3; ++i) {
    float x0 = 100.f + 300.f * float(i);
    q.append(qk_rect(x0, 100, x0 + 200, 300, true));
    q.append(qk_rect(x0 + 50, 150, x0 + 150, 250));
  }
  q.append(qk_rect(900, 150, 1100, 250));
  Result r = whole(q, 3);
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(contours(r.pts), 7);
  EXPECT_NEAR(qk_region_area2(r.pts) / 2, 400000.0 + 100 * 100 - 3 * 40000 + 3 * 10000, 2.0);
  if (HasFailure()) dump(r.pts);
}

TEST(HiddenLineRun, CirclesUnion) {
  Result r = combine(qk_circle(0, 0, 300, 12), qk_circle(300, 0, 300, 12), 3);
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(contours(r.pts), 1);
  if (HasFailure()) dump(r.pts);
}

TEST(HiddenLineRun, EmptyIntersection) {
  Result r = combine(qk_rect(0, 0, 100, 100), qk_rect(200, 0, 300, 100), 0);
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(r.pts.size(), 0);
}

TEST(HiddenLineRun, CoincidentTwins) {
  QkPoints a = qk_rect(0, 0, 100, 100);
  Result u = combine(a, a, 3);
  ASSERT_EQ(u.status, 0);
  EXPECT_EQ(contours(u.pts), 1);
  EXPECT_NEAR(qk_region_area2(u.pts), 20000, 1);
  Result d = combine(a, a, 1);
  ASSERT_EQ(d.status, 0);
  EXPECT_EQ(d.pts.size(), 0);
}

// Twins of long contours: every segment pair of the common stretch touches, more pairs
// than the intersection table holds, yet the pair is one coincidence.
TEST(HiddenLineRun, CoincidentTwinsOfLongContours) {
  std::vector<std::pair<float, float>> pts;
  for (int i = 0; i < 1500; ++i) {
    double a = 2 * M_PI * i / 1500;
    pts.push_back({std::round(float(5000 * std::cos(a))), std::round(float(5000 * std::sin(a)))});
  }
  QkPoints a = qk_polygon(pts);
  a.append(qk_rect(-100, -100, 100, 100, true));
  const double area2 = qk_region_area2(a);
  struct C { int mode; bool empty; };
  for (C c : {C{3, false}, C{0, false}, C{1, true}, C{2, true}}) {
    Result r = combine(a, a, c.mode);
    ASSERT_EQ(r.status, 0) << "mode " << c.mode;
    if (c.empty) {
      EXPECT_EQ(r.pts.size(), 0) << "mode " << c.mode;
    } else {
      EXPECT_EQ(contours(r.pts), 2) << "mode " << c.mode;
      EXPECT_NEAR(qk_region_area2(r.pts), area2, area2 * 1e-6) << "mode " << c.mode;
    }
  }
}

// A contour stored twice in one operand counts once; its copy leaves the result.
TEST(HiddenLineRun, ContourStoredTwiceInOneOperand) {
  QkPoints a = qk_rect(0, 0, 100, 100);
  a.append(qk_rect(300, 0, 400, 100));
  a.append(qk_rect(0, 0, 100, 100));
  Result u = combine(a, qk_rect(50, 0, 150, 100), 3);
  ASSERT_EQ(u.status, 0);
  EXPECT_EQ(contours(u.pts), 2);
  EXPECT_NEAR(qk_region_area2(u.pts), 2 * 25000.0, 2);
  Result s = combine(a, a, 3);
  ASSERT_EQ(s.status, 0);
  EXPECT_EQ(contours(s.pts), 2);
  EXPECT_NEAR(qk_region_area2(s.pts), 2 * 20000.0, 2);
}

TEST(HiddenLineRun, SharedEdge) {
  Result u = combine(qk_rect(0, 0, 100, 100), qk_rect(100, 0, 200, 100), 3);
  ASSERT_EQ(u.status, 0);
  EXPECT_EQ(contours(u.pts), 1);
  EXPECT_NEAR(qk_region_area2(u.pts), 40000, 2);
  if (HasFailure()) dump(u.pts);
  Result p = combine(qk_rect(0, 0, 100, 100), qk_rect(50, 0, 150, 100), 3);
  ASSERT_EQ(p.status, 0);
  EXPECT_EQ(contours(p.pts), 1);
  EXPECT_NEAR(qk_region_area2(p.pts), 30000, 2);
  if (HasFailure()) dump(p.pts);
}

// Two combs whose zigzag edges cross in the middle of each of their 1500 teeth: 4500
// meeting points, beyond the 2000 the intersection table starts with. Each tooth adds
// 1000 + 200 to the union and 1000 - 200 to the intersection. Under a limit of the
// table's first size the compute step fails.
TEST(HiddenLineRun, ManyCrossingsGrowTheIntersectionTable) {
  constexpr int kTeeth = 1500;
  auto comb = [](int sign) {
    std::vector<std::pair<float, float>> pts = {{10.f * kTeeth, 0.f}};
    for (int i = kTeeth; i >= 0; --i) pts.push_back({10.f * i, 100.f + sign * (i % 2 ? 40.f : -40.f)});
    pts.push_back({0.f, 0.f});
    return qk_polygon(pts);
  };
  const QkPoints a = comb(1), b = comb(-1);
  struct C { int mode; double area; };
  for (const C& c : {C{3, 1200.0 * kTeeth}, C{0, 800.0 * kTeeth}}) {
    Result r = combine(a, b, c.mode);
    ASSERT_EQ(r.status, 0) << c.mode;
    EXPECT_EQ(contours(r.pts), 1) << c.mode;
    EXPECT_NEAR(qk_region_area2(r.pts) / 2, c.area, 1.0) << c.mode;
  }
  corvex_hl::HiddenLineEngine& engine = corvex_hl::hidden_line_engine();
  const int limit = engine.int_limit;
  engine.int_limit = corvex_hl::kIntCap;
  Result r = combine(a, b, 3);
  engine.int_limit = limit;
  EXPECT_EQ(r.status, 1);
}

TEST(HiddenLineRun, TooManyPointsLeavesArraysAlone) {
  std::vector<std::int16_t> k(10002, 13);
  std::vector<float> x(10002, 5.f), y(10002, 7.f), w(10002);
  float header[17] = {};
  header[7] = 10001;
  int status = 0;
  lghl_(1, 0, 3, k.data(), x.data(), y.data(), w.data(), w.data(), w.data(), header, status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(header[7], 10001);
  EXPECT_EQ(x[0], 5.f);
  EXPECT_EQ(k[0], 13);
}

// A ring united with a copy of itself moved by (30, 15): the shared counter stays, in
// whichever order the glyph lists its outline and its counter (the counters lie inside
// both outlines, whose boxes are of one size).
TEST(HiddenLineRun, WholeRunUnionWithAMovedCopyKeepsTheSharedCounter) {
  for (bool counter_first : {false, true}) {
    SCOPED_TRACE(counter_first ? "counter first" : "outline first");
    auto ring = [&](float dx, float dy) {
      QkPoints outline = qk_rect(dx, dy, 1000 + dx, 1000 + dy);
      QkPoints counter = qk_rect(300 + dx, 200 + dy, 600 + dx, 800 + dy, true);
      QkPoints q = counter_first ? counter : outline;
      q.append(counter_first ? outline : counter);
      return q;
    };
    QkPoints q = ring(0, 0);
    q.append(ring(30, 15));
    Result r = whole(q, 3);
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(contours(r.pts), 2);
    // (1030 x 1015) less the two corners, less the counters' common part (270 x 585).
    EXPECT_NEAR(qk_region_area2(r.pts) / 2, 1030.0 * 1015 - 2 * 30 * 15 - 270.0 * 585, 2.0);
    // Senses by nesting: the outline counter-clockwise, the counter clockwise.
    const auto cs = qk_contours(r.pts);
    ASSERT_EQ(cs.size(), 2u);
    const bool first_outer = std::fabs(polygon_area2(cs[0])) > std::fabs(polygon_area2(cs[1]));
    EXPECT_GT(polygon_area2(cs[first_outer ? 0 : 1]), 0);
    EXPECT_LT(polygon_area2(cs[first_outer ? 1 : 0]), 0);
    if (HasFailure()) dump(r.pts);
  }
}

// A glyph united with a copy of itself moved by (30, 15), where a counter's first point
// would misjudge its nesting: a notch stands above the bar of a U-shaped counter, and
// the copy's bar covers the notch's first point; the copy's U, whose box holds the notch,
// is the smallest contour that holds that point, yet the notch crosses it. Both notch
// counters of the union (its parts in the copy's U and in the copy's notch) stay, in
// whatever order the glyph lists its contours. The area is that of Shapely's union of
// the two glyphs.
TEST(HiddenLineRun, WholeRunUnionWithAMovedCopyNestsACounterByAllItsPoints) {
  auto outline = [](float dx, float dy) { return qk_rect(dx, dy, 1000 + dx, 800 + dy); };
  auto u_counter = [](float dx, float dy) {
    return qk_polygon({{100 + dx, 100 + dy}, {100 + dx, 500 + dy}, {150 + dx, 500 + dy},
                       {150 + dx, 150 + dy}, {550 + dx, 150 + dy}, {550 + dx, 500 + dy},
                       {600 + dx, 500 + dy}, {600 + dx, 100 + dy}});
  };
  auto notch = [](float dx, float dy) { return qk_rect(300 + dx, 155 + dy, 340 + dx, 300 + dy, true); };
  using Part = QkPoints (*)(float, float);
  struct Case {
    const char* order;
    std::vector<Part> parts;
  };
  const Case cases[] = {
      {"outline, U, notch", {outline, u_counter, notch}},
      {"outline, notch, U", {outline, notch, u_counter}},
      {"notch, U, outline", {notch, u_counter, outline}},
      {"U, outline, notch", {u_counter, outline, notch}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.order);
    QkPoints q;
    for (float d : {0.f, 1.f})
      for (Part part : c.parts) q.append(part(30 * d, 15 * d));
    Result r = whole(q, 3);
    ASSERT_EQ(r.status, 0);
    // The outline, the counter the two U's share, and the notch's two parts.
    EXPECT_EQ(contours(r.pts), 4);
    EXPECT_NEAR(qk_region_area2(r.pts) / 2, 805950.0, 2.0);
    if (HasFailure()) dump(r.pts);
  }
}

// Two round counters of a glyph, of radius 160, lie so that the one of the moved copy
// (30, 15) crosses the other twice at a shallow angle: their common part is a narrow
// counter of the union, 40 units long and 2.5 wide, between two arcs with no point of
// their own in it. Written with its ends alone and the arcs' inner junctions as corners
// it kept half its area; its points now follow both arcs.
TEST(HiddenLineRun, WholeRunUnionKeepsTheWidthOfANarrowCounterBetweenTwoArcs) {
  auto circle = [](double cx, double cy) {
    // Clockwise, twelve curve points, the first at 15 degrees.
    QkPoints q;
    for (int i = 0; i <= 12; ++i) {
      const double a = M_PI / 12 - 2 * M_PI * (i % 12) / 12;
      q.add(i == 0 ? 12 : 14, float(std::lround(cx + 160 * std::cos(a))),
            float(std::lround(cy + 160 * std::sin(a))));
    }
    return q;
  };
  auto glyph = [&](double dx, double dy) {
    QkPoints q = qk_rect(float(dx), float(dy), float(1000 + dx), float(800 + dy));
    q.append(circle(600 + dx, 450 + dy));
    q.append(circle(286 + dx, 293 + dy));
    return q;
  };
  QkPoints q = glyph(0, 0);
  q.append(glyph(30, 15));
  Result r = whole(q, 3);
  ASSERT_EQ(r.status, 0);
  // The outline, the two counters each shares with its copy, and the narrow one.
  const auto cs = qk_contours(r.pts);
  ASSERT_EQ(cs.size(), 4u);
  // The common part of the two circles (centres 317.5 apart): 65.7 square units.
  const double d = std::hypot(600.0 - 316, 450.0 - 308), R = 160;
  const double lens = 2 * R * R * std::acos(d / (2 * R)) - d / 2 * std::sqrt(4 * R * R - d * d);
  double narrow = 0;
  for (const auto& c : cs) {
    if (std::fabs(polygon_area2(c)) / 2 < 1000) narrow = std::fabs(polygon_area2(c)) / 2;
  }
  EXPECT_GT(narrow, 0.75 * lens);
  if (HasFailure()) dump(r.pts);
}

// Two contours of DejaVu Sans Mono U+2672 (an outline and the channel it holds), united
// with a copy of themselves moved by (30, 15): the channel and the copy's channel share a
// narrow counter 75 units long and at most 6.8 wide. One of its sides is the copy's flat
// arc from a crossing to the corner (271, 209), 72 units, bent by 1.9 units into the
// counter; written as a straight line it widened the counter by a quarter (415 square
// units drawn along its curves, where Shapely's union of the two glyphs, drawn along
// theirs, has 330).
TEST(HiddenLineRun, WholeRunUnionKeepsTheFlatArcOfANarrowCounter) {
  const std::vector<std::tuple<int, float, float>> glyph = {
      {12, 591, 365}, {13, 597, 360}, {13, 597, 95},  {13, 593, 92},  {15, 366, 92},
      {14, 291, 118}, {13, 241, 194}, {13, 237, 223}, {15, 237, 232}, {14, 254, 285},
      {13, 304, 365}, {13, 591, 365}, {12, 320, 334}, {14, 284, 272}, {13, 269, 232},
      {15, 269, 225}, {14, 286, 168}, {13, 337, 127}, {13, 360, 123}, {13, 566, 123},
      {13, 566, 334}, {13, 320, 334}};
  QkPoints q;
  for (float d : {0.f, 1.f})
    for (const auto& [k, px, py] : glyph) q.add(k, px + 30 * d, py + 15 * d);
  Result r = whole(q, 3);
  ASSERT_EQ(r.status, 0);
  const auto rings = qk_flatten::flat_rings(r.pts.kind, r.pts.x, r.pts.y);
  std::vector<double> narrow;
  for (const auto& ring : rings) {
    const double a = std::fabs(polygon_area2(ring)) / 2;
    if (a < 1000) narrow.push_back(a);
  }
  ASSERT_EQ(narrow.size(), 1u);
  EXPECT_NEAR(narrow[0], 330.1, 33.0);
  if (HasFailure()) dump(r.pts);
}

// DejaVu Sans Mono U+272B (a circle inside a five-pointed star, drawn the other way
// round), united with a copy of itself moved by (30, 15): between the star's arm and the
// copy's arm the circle cuts off a counter, one of whose sides is a walk of 78 units along
// the circle (radius about 230). Its two curve points lie 16 and 18 units inside the walk,
// so the rules for the ends of a walk left both out and the side came out straight, 4 units
// inside the circle (1103 square units drawn along the curves, where Shapely's union of the
// two glyphs, drawn along theirs, has 1313).
TEST(HiddenLineRun, WholeRunUnionBendsAFlatWalkWhoseCurvePointsLieNearItsEnds) {
  const std::vector<std::tuple<int, float, float>> glyph = {
      {12, 528, 679}, {14, 490, 657}, {13, 454, 629}, {14, 424, 592}, {14, 403, 553},
      {14, 390, 510}, {14, 386, 464}, {14, 390, 419}, {14, 403, 376}, {14, 424, 337},
      {13, 454, 301}, {14, 490, 272}, {13, 528, 250}, {14, 571, 237}, {14, 617, 233},
      {14, 662, 237}, {13, 705, 250}, {14, 744, 272}, {13, 779, 301}, {14, 809, 337},
      {14, 830, 376}, {14, 843, 419}, {14, 847, 464}, {14, 843, 510}, {14, 830, 553},
      {14, 809, 592}, {13, 779, 629}, {14, 744, 657}, {13, 705, 679}, {14, 662, 692},
      {14, 617, 696}, {14, 571, 692}, {13, 528, 679}, {12, 616, 1070}, {13, 752, 651},
      {13, 1192, 651}, {13, 837, 392}, {13, 973, -26}, {13, 616, 233}, {13, 260, -26},
      {13, 396, 392}, {13, 41, 651},  {13, 481, 651}, {13, 616, 1070}};
  QkPoints q;
  for (float d : {0.f, 1.f})
    for (const auto& [k, px, py] : glyph) q.add(k, px + 30 * d, py + 15 * d);
  Result r = whole(q, 3);
  ASSERT_EQ(r.status, 0);
  const auto rings = qk_flatten::flat_rings(r.pts.kind, r.pts.x, r.pts.y);
  // The counter is the ring about (409, 394), between the circle and the two arms.
  double counter = 0;
  int found = 0;
  for (const auto& ring : rings) {
    const double a = std::fabs(polygon_area2(ring)) / 2;
    if (a < 5000 && polygon_contains(ring, 409, 394)) {
      counter = a;
      ++found;
    }
  }
  ASSERT_EQ(found, 1);
  EXPECT_NEAR(counter, 1313.0, 40.0);
  if (HasFailure()) dump(r.pts);
}

// An outlined six-pointed star (DejaVu Sans Mono U+2732): the inner line's every corner
// is an inner corner of the outer line, so no corner of it lies inside the outer line.
// United with a copy of itself moved by (30, 15), the counter the two inner lines share
// stays open; points inside it are not covered, points in the arms are.
TEST(HiddenLineRun, WholeRunUnionKeepsACounterThatTouchesItsOutlineAtEveryCorner) {
  auto star = [](float dx, float dy) {
    const std::vector<std::pair<float, float>> outer = {
        {436, 560}, {87, 762},   {177, 918}, {526, 715}, {526, 1119}, {706, 1118},
        {706, 715}, {1056, 918}, {1146, 762}, {796, 560}, {1146, 357}, {1056, 201},
        {706, 403}, {706, 0},    {526, 0},   {526, 403}, {177, 201},  {87, 357}};
    const std::vector<std::pair<float, float>> inner = {
        {526, 715}, {436, 560}, {526, 403}, {706, 403}, {796, 560}, {706, 715}};
    auto moved = [&](std::vector<std::pair<float, float>> v) {
      for (auto& p : v) { p.first += dx; p.second += dy; }
      return qk_polygon(v);
    };
    QkPoints q = moved(inner);
    q.append(moved(outer));
    return q;
  };
  QkPoints q = star(0, 0);
  q.append(star(30, 15));
  Result r = whole(q, 3);
  ASSERT_EQ(r.status, 0);
  const auto cs = qk_contours(r.pts);
  auto covered = [&](double px, double py) {
    int n = 0;
    for (const auto& c : cs) n += polygon_contains(c, px, py) ? 1 : 0;
    return n % 2 == 1;
  };
  struct Probe {
    double x, y;
    bool covered;
  };
  const Probe probes[] = {{620, 570, false}, {560, 450, false}, {700, 680, false},
                          {600, 1000, true}, {616, 60, true},   {200, 800, true},
                          {1100, 400, true}};
  for (const Probe& p : probes) EXPECT_EQ(covered(p.x, p.y), p.covered) << p.x << " " << p.y;
  if (HasFailure()) dump(r.pts);
}

// Results turned by their nesting whatever the senses of the traced pieces.
TEST(HiddenLineResult, OrientByNesting) {
  struct Case {
    const char* what;
    std::vector<QkPoints> contours;
    std::vector<int> want;  // sign of each contour's area afterwards
  };
  const std::vector<Case> cases = {
      {"outline clockwise", {qk_rect(0, 0, 100, 100, true)}, {1}},
      {"counter counter-clockwise",
       {qk_rect(0, 0, 100, 100), qk_rect(20, 20, 80, 80)},
       {1, -1}},
      {"island in a counter",
       {qk_rect(0, 0, 100, 100, true), qk_rect(20, 20, 80, 80), qk_rect(40, 40, 60, 60)},
       {1, -1, 1}},
      {"two apart", {qk_rect(0, 0, 10, 10, true), qk_rect(20, 0, 30, 10, true)}, {1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QkPoints q;
    for (const QkPoints& p : c.contours) q.append(p);
    std::vector<std::int16_t> k(q.kind);
    std::vector<float> x(q.x), y(q.y);
    corvex_hl::orient_result_by_nesting_(q.size(), k.data(), x.data(), y.data());
    QkPoints out;
    for (int i = 0; i < q.size(); ++i) out.add(k[std::size_t(i)], x[std::size_t(i)], y[std::size_t(i)]);
    const auto cs = qk_contours(out);
    ASSERT_EQ(cs.size(), c.want.size());
    for (std::size_t i = 0; i < cs.size(); ++i)
      EXPECT_EQ(polygon_area2(cs[i]) > 0 ? 1 : -1, c.want[i]) << i;
    EXPECT_EQ(k[0], 12);
  }
}
