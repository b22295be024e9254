// The pieces of BE contouring one by one: the preparation and ordering steps, the
// tangents of QK curve runs and the conversion of QK outlines back to Bezier sections.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "be_contouring.h"
#include "char_geometry.h"
#include "contour_to_bezier.h"
#include "contouring.h"
#include "mirvale_headers.h"

namespace {

// Feeds small hand-made contours to the contouring steps and compares the arrays they change with
// values worked out by hand. A contour is held as parallel arrays of kind, x and y: it opens with
// kind 12 and its last point repeats the start. The Bezier tests go through convert, which
// supplies the scratch and output arrays, while the others call single steps on arrays they size
// themselves. The marking steps also share the global be_anchor_list, which their test empties
// before and after use.
struct Qk {
  std::vector<short> k;
  std::vector<float> x, y;
  void add(short kind, float px, float py) {
    k.push_back(kind);
    x.push_back(px);
    y.push_back(py);
  }
  int n() const { return int(k.size()); }
};

// The contour as QK points at the given positions (closing point added).
Qk ring(const std::vector<std::pair<float, float>>& p, short kind) {
  // Callers pass each corner once and at least one of them. Four corners give five points, and the
  // closing point takes the given kind while the start takes 12.
  Qk q;
  for (std::size_t i = 0; i < p.size(); ++i) q.add(i == 0 ? 12 : kind, p[i].first, p[i].second);
  q.add(kind, p[0].first, p[0].second);
  return q;
}

struct Out {
  std::vector<short> k = std::vector<short>(2000);
  std::vector<float> x = std::vector<float>(2000), y = std::vector<float>(2000);
  std::vector<int> src = std::vector<int>(2000);
  int n = 0;
};

// Treats q as one contour unless lasts names the 0-based index of the last point of each contour.
// Returns the status: 0 on success, 17 when a limit is exceeded. q is not const because the
// conversion rewrites marked kinds in it.
int convert(Qk& q, Out& o, int capacity = 2000, std::vector<int> lasts = {}) {
  if (lasts.empty()) lasts.push_back(q.n() - 1);
  // Six work arrays with four spare elements each; they die on return, so results survive only in
  // o and q.
  std::vector<std::vector<float>> s(6, std::vector<float>(std::size_t(q.n()) + 4));
  return convert_section_points_(q.k.data(), q.x.data(), q.y.data(), q.n(), int(lasts.size()),
                                 lasts.data(), s[0].data(), s[1].data(), s[2].data(),
                                 s[3].data(), s[4].data(), s[5].data(), 1.0f, 25.0f,
                                 o.k.data(), o.x.data(), o.y.data(), o.src.data(), o.n,
                                 capacity);
}

// --- tangents of QK curve runs -------------------------------------------------------

struct Tangents {
  std::vector<float> tx, ty, w, cx, cy, len;
  explicit Tangents(int n) : tx(n), ty(n), w(n), cx(n), cy(n), len(n) {}
  // v and u are the first and last point of the run, cf and cl those of the contour around it, all
  // counted from 0.
  void run(const Qk& q, int v, int u, int cf, int cl) {
    curve_run_tangents_(v, u, cf, cl, q.k.data(), q.x.data(), q.y.data(), tx.data(), ty.data(),
                        w.data(), cx.data(), cy.data(), len.data());
  }
};

TEST(QkRunTangents, IsoscelesCurvePointBetweenCornersIsParallelToTheBase) {
  Qk q;
  q.add(12, 0, 0);
  q.add(14, 500, 300);
  q.add(13, 1000, 0);
  q.add(13, 0, 0);
  Tangents t(q.n());
  t.run(q, 0, 2, 0, 3);
  // Both chords, (500, 300) and (500, -300), have the same length, so neither dominates and their
  // vertical parts cancel, leaving (1, 0).
  EXPECT_NEAR(t.tx[1], 1.0f, 1e-5);
  EXPECT_NEAR(t.ty[1], 0.0f, 1e-5);
  // The end tangent at the corner is stashed before it.
  EXPECT_FLOAT_EQ(t.w[0], t.tx[2]);
  EXPECT_FLOAT_EQ(t.w[1], t.ty[2]);
}

TEST(QkRunTangents, RunEndingOnATangentPointTakesTheFollowingStraightDirection) {
  Qk q;
  q.add(12, 0, 0);
  q.add(14, 300, 200);
  q.add(15, 600, 300);
  q.add(13, 600, 900);
  q.add(13, 0, 0);
  Tangents t(q.n());
  t.run(q, 0, 2, 0, 4);
  // The straight piece after the run goes from (600, 300) to (600, 900), which is the direction
  // (0, 1), so the curve has to arrive vertically.
  EXPECT_NEAR(t.tx[2], 0.0f, 1e-5);
  EXPECT_NEAR(t.ty[2], 1.0f, 1e-5);
}

TEST(QkRunTangents, FourCurvePointsOfASquareUseTheCyclicSystem) {
  Qk q = ring({{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}}, 14);
  Tangents t(q.n());
  // The run spans the whole contour, so there is no corner to supply an end tangent and each
  // tangent depends on its neighbours all the way round.
  t.run(q, 0, 4, 0, 4);
  // A half turn maps the square onto itself, so the tangents of opposite points, 0 and 2 or 1 and
  // 3, must be exact opposites.
  for (int i = 0; i < 2; ++i) {
    EXPECT_NEAR(t.tx[std::size_t(i)], -t.tx[std::size_t(i) + 2], 1e-5);
    EXPECT_NEAR(t.ty[std::size_t(i)], -t.ty[std::size_t(i) + 2], 1e-5);
  }
  // Point 4 is point 0 again, and a different tangent there would put a kink at the seam.
  EXPECT_FLOAT_EQ(t.tx[4], t.tx[0]);
  EXPECT_FLOAT_EQ(t.ty[4], t.ty[0]);
}

TEST(QkRunTangents, CoincidentPointsGiveChordOneZero) {
  std::vector<float> x = {5, 5}, y = {7, 7}, cx(2), cy(2), len(2);
  // A chord without length has no direction; the fixed (1, 0) replaces a division by zero that
  // would spread NaN through the tangents.
  chord_unit_(0, 1, x.data(), y.data(), cx.data(), cy.data(), len.data());
  EXPECT_EQ(len[0], 0);
  EXPECT_EQ(cx[0], 1);
  EXPECT_EQ(cy[0], 0);
}

TEST(QkRunTangents, BackSubstitutionNormalisesAndUsesTheSolvedValues) {
  // Rows after elimination: T(1) = (3, 4); T(0) = (1, 1) - 0.5 T(1).
  std::vector<float> tx = {1, 3}, ty = {1, 4}, w = {0.5f, 0};
  // Row 0 must subtract the solved (3, 4), not its unit vector. With (0.6, 0.8) it would give
  // (0.7, 0.6) instead of (-0.5, -1) before normalising.
  tangents_back_substitute_(1, 0, tx.data(), ty.data(), w.data());
  EXPECT_FLOAT_EQ(tx[1], 0.6f);
  EXPECT_FLOAT_EQ(ty[1], 0.8f);
  // (1 - 1.5, 1 - 2) = (-0.5, -1) normalised.
  EXPECT_NEAR(tx[0], -0.5f / std::sqrt(1.25f), 1e-6);
  EXPECT_NEAR(ty[0], -1.0f / std::sqrt(1.25f), 1e-6);
}

// --- conversion back to Bezier sections ------------------------------------------------

TEST(BezierBackConversion, SquareGivesAStartAndFourAnchors) {
  Qk q = ring({{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}}, 13);
  Out o;
  ASSERT_EQ(convert(q, o), 0);
  ASSERT_EQ(o.n, 5);
  EXPECT_EQ(o.k[0], 12);
  for (int i = 1; i < 5; ++i) {
    // Even these right-angled corners leave the conversion as 15; telling 13 from 15 is the work
    // of derive_anchor_kinds_, tested at the end.
    EXPECT_EQ(o.k[std::size_t(i)], 15);
    EXPECT_EQ(o.src[std::size_t(i)], i);
  }
  EXPECT_EQ(o.x[4], 0);
  EXPECT_EQ(o.y[4], 0);
}

TEST(BezierBackConversion, CircleOfFourCurvePointsGivesAnchorsAtTheExtremes) {
  Qk q = ring({{1000, 0}, {0, 1000}, {-1000, 0}, {0, -1000}}, 14);
  Out o;
  ASSERT_EQ(convert(q, o), 0);
  // One start plus three points (control, control, anchor) for each of the four quarters makes 13,
  // so the indices divisible by 3 are anchors.
  ASSERT_EQ(o.n, 13);
  for (int i = 0; i < 13; ++i) {
    if (i % 3 == 0) {
      EXPECT_NE(o.k[std::size_t(i)], 14) << i;
      EXPECT_NEAR(std::hypot(o.x[std::size_t(i)], o.y[std::size_t(i)]), 1000, 0.01) << i;
    } else {
      EXPECT_EQ(o.k[std::size_t(i)], 14) << i;
      // Controls are computed and match no input point, hence -1 as their source.
      EXPECT_EQ(o.src[std::size_t(i)], -1);
    }
  }
  // A quarter: the controls lie on the tangents at the anchors, near 0.55 r.
  EXPECT_NEAR(o.x[1], 1000, 1);
  EXPECT_NEAR(o.y[1] / 1000, 0.55, 0.05);
}

TEST(BezierBackConversion, ContourOfThreePointsIsDroppedOneOfFourIsKept) {
  Qk q;
  q.add(12, 0, 0);
  q.add(13, 100, 0);
  q.add(13, 0, 0);
  Qk sq = ring({{0, 0}, {1000, 0}, {1000, 1000}}, 13);
  for (int i = 0; i < sq.n(); ++i) q.add(sq.k[std::size_t(i)], sq.x[std::size_t(i)], sq.y[std::size_t(i)]);
  Out o;
  // The closing point counts: the first contour has three points, out to (100, 0) and back, and
  // encloses nothing. The second is a triangle of four points at indices 3 to 6.
  ASSERT_EQ(convert(q, o, 2000, {2, q.n() - 1}), 0);
  EXPECT_EQ(o.n, 4);
  // Sources index the whole input, so dropping the first contour does not shift them.
  EXPECT_EQ(o.src[0], 3);
}

TEST(BezierBackConversion, MarkedCurvePointBecomesAnAnchorInsideASmoothRun) {
  // Half of a circle of many curve points between two corners, one mark at 45 degrees.
  Qk q;
  q.add(12, 1000, 0);
  // The steps 15, 30, 45 and so on put the marked point at input index 3, the source looked for
  // below. A mark is 10000 added to the kind.
  for (int d = 15; d < 180; d += 15) {
    const float a = float(d) * 3.14159265f / 180;
    q.add(d == 45 ? 10014 : 14, 1000 * std::cos(a), 1000 * std::sin(a));
  }
  q.add(13, -1000, 0);
  q.add(13, 1000, 0);
  Out o;
  ASSERT_EQ(convert(q, o), 0);
  bool found = false;
  for (int i = 0; i < o.n; ++i)
    if (o.k[std::size_t(i)] != 14 && o.src[std::size_t(i)] == 3) found = true;
  EXPECT_TRUE(found);
  // The top (an extreme of y) is an anchor too.
  found = false;
  for (int i = 0; i < o.n; ++i)
    if (o.k[std::size_t(i)] != 14 && std::fabs(o.x[std::size_t(i)]) < 1 && o.y[std::size_t(i)] > 999)
      found = true;
  EXPECT_TRUE(found);
  for (short k : q.k) EXPECT_NE(k, 10014);  // the marks are gone from the input
}

TEST(BezierBackConversion, SCurveIsCutAtItsInflection) {
  Qk q;
  q.add(12, 0, 0);
  q.add(14, 250, 120);
  q.add(14, 500, 0);
  q.add(14, 750, -120);
  q.add(13, 1000, 0);
  q.add(13, 1000, 500);
  q.add(13, 0, 0);
  Out o;
  ASSERT_EQ(convert(q, o), 0);
  // The points are symmetric about (500, 0), where the bend changes side. A single section may not
  // run through it, so an anchor is needed there.
  bool cut = false;
  for (int i = 0; i < o.n; ++i)
    if (o.k[std::size_t(i)] != 14 && std::fabs(o.x[std::size_t(i)] - 500) < 1) cut = true;
  EXPECT_TRUE(cut);
}

TEST(BezierBackConversion, LongGentleRunIsOneSection) {
  // A shallow arc (no extreme inside) of 12 curve points between two corners.
  Qk q;
  q.add(12, 5000 * std::cos(0.1f), 5000 * std::sin(0.1f));
  // The arc covers angles from 0.1 to 0.75 radians. Extremes of x and y would lie at 0 and about
  // 1.57, so nothing inside forces a cut.
  for (int i = 1; i <= 12; ++i) {
    const float a = 0.1f + 0.05f * float(i);
    q.add(14, 5000 * std::cos(a), 5000 * std::sin(a));
  }
  q.add(13, 5000 * std::cos(0.75f), 5000 * std::sin(0.75f));
  q.add(13, q.x[0], q.y[0]);
  Out o;
  ASSERT_EQ(convert(q, o), 0);
  int controls = 0;
  for (int i = 0; i < o.n; ++i) controls += o.k[std::size_t(i)] == 14;
  // Each section has two controls, so a count of 2 means that one section replaces all 13 chords.
  EXPECT_EQ(controls, 2);
}

TEST(BezierBackConversion, PieceOf103SectionsAndFullOutputGiveStatus17) {
  Qk q;
  q.add(12, 0, 0);
  for (int i = 1; i <= 103; ++i) {
    const float a = 0.01f * float(i);
    q.add(14, 100000 * std::cos(a), 100000 * std::sin(a) - 0.0f);
  }
  q.add(13, 100000 * std::cos(1.04f), 100000 * std::sin(1.04f));
  q.add(13, 0, 0);
  Out o;
  // The output has room for 2000 points, so the status comes from the length of the run between
  // the corners and not from the capacity.
  EXPECT_EQ(convert(q, o), 17);
  Qk sq = ring({{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}}, 13);
  Out small;
  // The square needs five output points but may write three. The count must stay within the
  // capacity even when the call fails, as callers may size their arrays by it.
  EXPECT_EQ(convert(sq, small, 3), 17);
  EXPECT_LE(small.n, 3);
}

// --- preparation and ordering steps -----------------------------------------------

TEST(BeContourSteps, StraightControlPairIsDropped) {
  std::vector<short> k = {12, 14, 14, 15, 14, 14, 15};
  std::vector<float> x = {0, 300, 700, 1000, 1000, 500, 0};
  std::vector<float> y = {0, 0.5f, -0.5f, 0, 600, 600, 0};
  int n = 7;
  // The first pair lies within half a unit of the line from (0, 0) to (1000, 0) and goes. The
  // second stands 600 units off its chord and stays, so 7 points become 5 and the anchor moves
  // from index 3 to 1.
  drop_straight_control_pairs_(n, k.data(), x.data(), y.data());
  ASSERT_EQ(n, 5);
  EXPECT_EQ(k[1], 15);
  EXPECT_EQ(x[1], 1000);
}

TEST(BeContourSteps, StartInFrontOfAControlPointMovesToThePreviousAnchor) {
  std::vector<short> k = {12, 14, 14, 15, 14, 14, 15, 13, 15};
  std::vector<float> x = {0, 100, 200, 300, 400, 500, 600, 700, 0};
  std::vector<float> y = {0, 10, 20, 30, 40, 50, 60, 70, 0};
  std::vector<std::int16_t> area(8, 0);
  // The area opens with a pair of words holding its size, 8, followed by a contour record of six
  // words. The last word of that record is 9, equal to the number of points here.
  char_geometry::put_pair(area.data(), 8);
  area[2 + 5] = 9;
  move_start_off_control_point_(area.data(), k.data(), x.data(), y.data());
  // The contour is rotated by one point: 700, 0, 100 up to 600, 700. The count stays 9 because the
  // old closing point becomes the ordinary anchor at index 1 and a new closing point is added.
  EXPECT_EQ(k[0], 12);
  EXPECT_EQ(x[0], 700);
  EXPECT_EQ(x[1], 0);
  // The start slot only says 12, so the real kind of the old start is taken from its closing
  // point, 15. In the same way the new closing point keeps the 13 of the anchor moved to the
  // front.
  EXPECT_EQ(k[1], 15);
  EXPECT_EQ(k[8], 13);
  EXPECT_EQ(x[8], 700);
}

TEST(BeContourSteps, HoleFollowsItsOuterContourAfterGrouping) {
  Qk a = ring({{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}}, 13);
  Qk b = ring({{2000, 0}, {3000, 0}, {3000, 1000}, {2000, 1000}}, 13);
  Qk h = ring({{200, 200}, {200, 800}, {800, 800}, {800, 200}}, 13);
  Qk q;
  for (const Qk* c : {&a, &b, &h})
    for (int i = 0; i < c->n(); ++i) q.add(c->k[std::size_t(i)], c->x[std::size_t(i)], c->y[std::size_t(i)]);
  std::vector<std::int16_t> area(200, 0);
  int st = 0;
  // Must run before the grouping, which reads the contour data from the area filled here.
  fkhqk_(q.k.data(), q.x.data(), q.y.data(), q.n(), area.data(), 200, st);
  ASSERT_EQ(st, 0);
  std::vector<short> sk(100);
  std::vector<float> sx(100), sy(100);
  std::vector<int> starts(10), levels(10);
  int contours = 0, largest = -1;
  group_contours_by_level_(100, q.n(), q.x.data(), q.y.data(), q.k.data(), 100, sx.data(),
                           sy.data(), sk.data(), 10, contours, starts.data(), largest,
                           levels.data(), area.data(), st);
  ASSERT_EQ(st, 0);
  EXPECT_EQ(contours, 3);
  EXPECT_EQ(largest, 0);
  EXPECT_EQ(q.x[5], 200);  // the hole right behind the first outer contour
  // Levels follow the new order: index 1 is now the hole, while in the input it was the separate
  // square of level 0.
  EXPECT_EQ(levels[1], 1);
  EXPECT_EQ(q.x[10], 2000);
}

TEST(BeContourSteps, AnchorMarksExactOnTheBezierAndNearTheListedPositions) {
  std::vector<short> bk = {12, 14, 14, 15, 14, 14, 15};
  std::vector<float> bx = {0, 1, 2, 100, 4, 5, 0}, by = {0, 1, 2, 50, 4, 5, 0};
  std::vector<short> qk = {12, 14, 14, 14, 13};
  std::vector<float> qx = {0, 1, 100, 100.5f, 0}, qy = {0, 1, 50, 50, 0};
  mark_anchor_curve_points_(5, qk.data(), qx.data(), qy.data(), 7, bk.data(), bx.data(),
                            by.data());
  EXPECT_EQ(qk[1], 14);     // lies on a control point only
  EXPECT_EQ(qk[2], 10014);  // on the smooth anchor
  EXPECT_EQ(qk[3], 14);     // half a unit away: not exactly on it
  // The walk records where the marked point went.
  be_anchor_list.count = 0;
  // Moves the point after it was marked, so the list must receive the position at recording time,
  // (120, 50), and not that of the anchor.
  qx[2] = 120;
  record_anchor_marks_(1, 5, qk.data(), qx.data(), qy.data());
  // The mark passes from the kind to the list, leaving a plain 14 for later steps.
  EXPECT_EQ(qk[2], 14);
  ASSERT_EQ(be_anchor_list.count, 1);
  std::vector<short> rk = {12, 14, 14, 13};
  std::vector<float> rx = {0, 120.5f, 122, 0}, ry = {0, 50.5f, 50, 0};
  mark_near_listed_points_(4, rk.data(), rx.data(), ry.data());
  // Half a unit off in x and y still counts as near the listed (120, 50), while the next point, 2
  // units away, does not.
  EXPECT_EQ(rk[1], 10014);
  EXPECT_EQ(rk[2], 14);
  clear_anchor_marks_(4, rk.data());
  EXPECT_EQ(rk[1], 14);
  // The list is global, so a leftover entry could mark points in a later test.
  be_anchor_list.count = 0;
}

TEST(BeContourSteps, NestingOrderPutsContentsBehindTheirContainer) {
  // Hole listed first, then its outer contour, then a separate square.
  Qk h = ring({{200, 200}, {200, 800}, {800, 800}, {800, 200}}, 13);
  Qk a = ring({{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}}, 13);
  Qk b = ring({{2000, 0}, {3000, 0}, {3000, 1000}, {2000, 1000}}, 13);
  Qk q;
  std::vector<int> starts;
  for (const Qk* c : {&h, &a, &b}) {
    // Starts count from 1 here, unlike the last indices given to convert: the three contours begin
    // at 1, 6 and 11.
    starts.push_back(q.n() + 1);
    for (int i = 0; i < c->n(); ++i) q.add(c->k[std::size_t(i)], c->x[std::size_t(i)], c->y[std::size_t(i)]);
  }
  std::vector<std::int16_t> matrix(9);
  std::vector<int> depth(3), order(3);
  int st = 0;
  contour_nesting_order_(q.x.data(), q.y.data(), starts.data(), 3, q.n(), 9, matrix.data(),
                         depth.data(), order.data(), st);
  // Depth and order are complete although the status is 4, so a nonzero status alone does not mean
  // that the result is unusable.
  EXPECT_EQ(st, 4);
  EXPECT_EQ(depth[0], 1);
  // The order lists input contours counted from 1: outer contour, its hole, separate square. Depth
  // stays in input order, so depth[0] belongs to the hole.
  EXPECT_EQ(order, (std::vector<int>{2, 1, 3}));
  std::vector<short> sk(std::size_t(q.n()));
  std::vector<float> sx(std::size_t(q.n())), sy(std::size_t(q.n()));
  reorder_contour_points_(q.k.data(), q.x.data(), q.y.data(), starts.data(), 3, q.n(),
                          order.data(), sx.data(), sy.data(), sk.data());
  EXPECT_EQ(q.x[0], 0);
  EXPECT_EQ(q.x[5], 200);
  // More than 300 contours: status 1.
  std::vector<std::int16_t> big(1);
  std::vector<int> d(301), o(301), s(301, 1);
  // The call announces 300 times 300 matrix cells but big holds one, so the count must be rejected
  // before the matrix is touched.
  contour_nesting_order_(q.x.data(), q.y.data(), s.data(), 301, q.n(), 90000, big.data(),
                         d.data(), o.data(), st);
  EXPECT_EQ(st, 1);
}

TEST(BeContourSteps, DerivedAnchorKindsTellCornersFromSmoothJunctions) {
  // Square corner at (1000, 0); smooth junction at (1000, 500) (line into a curve along
  // the same direction).
  std::vector<short> k = {12, 15, 15, 14, 14, 15, 15, 15};
  std::vector<float> x = {0, 1000, 1000, 1000, 800, 500, 0, 0};
  std::vector<float> y = {0, 0, 500, 700, 1000, 1000, 1000, 0};
  derive_anchor_kinds_(8, k.data(), x.data(), y.data(), 0.0873f);
  EXPECT_EQ(k[0], 12);
  // The direction turns from (1000, 0) to (0, 500), a right angle. At the next anchor the line and
  // the first control both point straight up, so the turn is zero and the kind stays 15.
  EXPECT_EQ(k[1], 13);
  EXPECT_EQ(k[2], 15);
  EXPECT_EQ(k[5], 15);
  EXPECT_EQ(k[6], 13);
  EXPECT_EQ(k[7], 13);  // the closing point carries the start's kind
}

}  // namespace
