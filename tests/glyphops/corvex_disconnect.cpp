// T- and I-disconnecters on small glyphs: the pieces they make, and every status with
// the glyph left as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "char_geometry.h"
#include "corvex_glyphs.h"
#include "corvex_points.h"
#include "disconnecters.h"
#include "glyph_header.h"

namespace {

using corvex_test::HeadersMatchPoints;
using corvex_test::Points;
using corvex_test::TestGlyph;

// Judges a cut by the signed areas of the contours it leaves, so the expected numbers follow from
// the corners by hand. A test builds Points, wraps them in a TestGlyph, cuts through tdisc or
// idisc and reads the points back; pieces splits that list at the start points, and areas and
// closed build on it. Cases that need a chosen capacity, junction type or tangent call the cores
// on plain arrays, with TCore holding the lists of the T core. Point numbers count from 1 in
// pieces and in the calls, whereas direct vector indices count from 0. A cut changes the glyph in
// place, so table cases start from a fresh one.
struct Piece {
  int first, last;  // counted from 1
};

// A point of kind 12 opens a piece, and each following point moves that piece's end along. Points
// ahead of the first kind 12 belong to no piece. The tee gives one piece, 1 to 9.
std::vector<Piece> pieces(const Points& p) {
  std::vector<Piece> out;
  for (int i = 1; i <= p.n(); ++i) {
    if (p.K(i) == 12) out.push_back({i, i});
    if (!out.empty()) out.back().last = i;
  }
  return out;
}

// The shoelace sum needs no wrap-around term because the closing point repeats the first one. The
// result is positive for a counter-clockwise contour and negative for a clockwise one, so a hole
// counts as a loss.
double signed_area(const Points& p, const Piece& c) {
  double a = 0;
  for (int i = c.first; i < c.last; ++i) a += double(p.X(i)) * p.Y(i + 1) - double(p.X(i + 1)) * p.Y(i);
  return a / 2;
}

// The areas come in the order of the contours in the glyph. Tests that index them directly
// therefore check that order too; tests that leave it open sort first.
std::vector<double> areas(const Points& p) {
  std::vector<double> a;
  for (const Piece& c : pieces(p)) a.push_back(signed_area(p, c));
  return a;
}

// The comparison is exact, which suits coordinates that come out as whole numbers, such as 90 or
// 98.
bool has_point(const Points& p, float x, float y) {
  for (int i = 1; i <= p.n(); ++i)
    if (p.X(i) == x && p.Y(i) == y) return true;
  return false;
}

// Every contour closes on its first point.
bool closed(const Points& p) {
  // A piece needs at least three points, since a lone point would trivially equal itself. An empty
  // glyph passes, which is why the tests check the number of pieces as well.
  for (const Piece& c : pieces(p))
    if (p.X(c.first) != p.X(c.last) || p.Y(c.first) != p.Y(c.last) || c.last - c.first < 2)
      return false;
  return true;
}

// Kinds and coordinates must match exactly; contour headers are not part of this and need
// HeadersMatchPoints.
bool same_points(const Points& a, const Points& b) {
  return a.k == b.k && a.x == b.x && a.y == b.y;
}

// A T: stem x 40 .. 60, y 0 .. 80, bar x 0 .. 100, y 80 .. 100 (points 3 and 8 are the
// inner corners of the junction).
Points tee() {
  Points p;
  p.polygon({{40, 0}, {60, 0}, {60, 80}, {100, 80}, {100, 100}, {0, 100}, {0, 80}, {40, 80}});
  return p;
}

// Five points with the closing one, area 100 * 300 = 30000; the cuts below are measured against
// that.
Points rectangle() {
  Points p;
  p.polygon({{0, 0}, {100, 0}, {100, 300}, {0, 300}});
  return p;
}

// A U: two stems joined at the bottom; both inner corners are reached going up.
Points u_shape() {
  Points p;
  p.polygon({{0, 0}, {100, 0}, {100, 100}, {60, 100}, {60, 30}, {40, 30}, {40, 100}, {0, 100}});
  return p;
}

// The disconnecter takes its arguments by address, so the by-value parameters here let tests pass
// plain literals.
int tdisc(TestGlyph& t, int a, int b, int overlap) {
  int mode = 3;
  return Corvex_TDisconnecter(&t.g, &mode, &a, &b, &overlap);
}

// In modes 1 and 2 the two coordinate pairs are the ends of a cutting line, and mode 1 lengthens
// it first. In mode 3 they are places whose nearest outline points become the ends of the cut.
int idisc(TestGlyph& t, int mode, float x1, float y1, float x2, float y2, int overlap) {
  return Corvex_IDisconnecter(&t.g, &mode, &x1, &y1, &x2, &y2, &overlap);
}

// --- T-disconnecter ---------------------------------------------------------------

TEST(TDisconnecter, CutsATeeIntoStemAndBarWithDirectBridges) {
  // Both orders of the two points must give the same pieces in the same sequence, stem first.
  for (auto [a, b] : {std::pair{3, 8}, std::pair{8, 3}}) {
    TestGlyph t(tee());
    ASSERT_EQ(tdisc(t, a, b, 0), 0);
    const Points r = t.points();
    EXPECT_TRUE(closed(r));
    EXPECT_TRUE(HeadersMatchPoints(t));
    const std::vector<double> ar = areas(r);
    ASSERT_EQ(ar.size(), 2u);
    // 20 wide and 80 high gives 1600 for the stem; the bar is 100 * 20 = 2000. Together they make
    // up the whole tee, so a cut without overlap neither adds nor loses area.
    EXPECT_DOUBLE_EQ(ar[0], 1600);  // the stem, counter-clockwise
    EXPECT_DOUBLE_EQ(ar[1], 2000);  // the bar
    EXPECT_EQ(r.n(), 10);           // the collinear points of the bar's lower edge are gone
  }
}

TEST(TDisconnecter, OverlapExtendsTheStemIntoTheBar) {
  TestGlyph t(tee());
  ASSERT_EQ(tdisc(t, 3, 8, 10), 0);
  const Points r = t.points();
  const std::vector<double> ar = areas(r);
  ASSERT_EQ(ar.size(), 2u);
  // The stem now ends at y 80 + 10 = 90, which makes 20 * 90 = 1800. The bar keeps its full 2000,
  // so the two pieces overlap in a strip of 20 by 10.
  EXPECT_DOUBLE_EQ(ar[0], 1800);
  EXPECT_DOUBLE_EQ(ar[1], 2000);
  EXPECT_TRUE(has_point(r, 60, 90));
  EXPECT_TRUE(has_point(r, 40, 90));
}

TEST(TDisconnecter, ABridgeThatCrossesTheOutlineIsNarrowed) {
  // Widths 30, 27, 24 and 21 would cross the top of the bar (y 100); 18 stays inside.
  TestGlyph t(tee());
  ASSERT_EQ(tdisc(t, 3, 8, 30), 0);
  const Points r = t.points();
  const std::vector<double> ar = areas(r);
  ASSERT_EQ(ar.size(), 2u);
  // The width shrinks in steps of 3, a tenth of the requested 30. At 21 the bridge would reach 80
  // + 21 = 101, above the bar's top at 100; at 18 it ends at 98.
  EXPECT_TRUE(has_point(r, 60, 98));
  EXPECT_DOUBLE_EQ(ar[0], 20.0 * 98);
}

TEST(TDisconnecter, TwoContoursAreJoinedIntoOne) {
  Points p;
  p.square(0, 0, 100);
  p.square(200, 0, 100);
  TestGlyph t(p);
  // The first square takes points 1 to 5, so point 7 is the second point of the other square. With
  // ends in different contours the two bridges link them; they run along the same line in opposite
  // directions and add no area, which leaves 10000 + 10000.
  ASSERT_EQ(tdisc(t, 3, 7, 0), 0);
  const Points r = t.points();
  EXPECT_TRUE(closed(r));
  const std::vector<double> ar = areas(r);
  ASSERT_EQ(ar.size(), 1u);
  EXPECT_DOUBLE_EQ(ar[0], 20000);
}

TEST(TDisconnecter, UntouchedContoursFollowInTheirOldOrder) {
  Points p;
  p.square(500, 0, 10);
  const Points t0 = tee();
  for (int i = 1; i <= t0.n(); ++i) p.add(t0.K(i), t0.X(i), t0.Y(i));
  p.square(700, 0, 20);
  TestGlyph t(p);
  // The small square ahead of the tee takes points 1 to 5, so the junction points 3 and 8 move up
  // by 5.
  ASSERT_EQ(tdisc(t, 5 + 3, 5 + 8, 0), 0);
  const std::vector<double> ar = areas(t.points());
  ASSERT_EQ(ar.size(), 4u);
  // The pieces of the cut contour come first, whatever place it had before. The untouched squares
  // follow, 10 * 10 = 100 and then 20 * 20 = 400.
  EXPECT_DOUBLE_EQ(ar[0], 1600);
  EXPECT_DOUBLE_EQ(ar[1], 2000);
  EXPECT_DOUBLE_EQ(ar[2], 100);
  EXPECT_DOUBLE_EQ(ar[3], 400);
}

struct TCase {
  const char* name;
  int a, b, status;
};

TEST(TDisconnecter, RefusalsLeaveTheGlyphAsItWas) {
  // The tee has 9 points and point 9 lies on point 1. That makes 1 and 9 the same place, and it
  // makes 8 and 1, or 9 and 2, neighbours across the seam. A point that belongs to no contour
  // yields status 0 like a successful cut, so status 0 alone does not prove that the glyph
  // changed.
  const TCase cases[] = {
      {"same point", 3, 3, -1},
      {"first and closing point", 1, 9, -1},
      {"neighbours", 3, 4, -2},
      {"first and point before closing", 1, 8, -2},
      {"point after first and closing", 2, 9, -2},
      {"point in no contour", 3, 50, 0},
      {"point number 0", 0, 3, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TestGlyph t(tee());
    const Points before = t.points();
    EXPECT_EQ(tdisc(t, c.a, c.b, 10), c.status);
    EXPECT_TRUE(same_points(t.points(), before));
    EXPECT_TRUE(HeadersMatchPoints(t));
  }
}

TEST(TDisconnecter, UnreadableContourHeadersAreRefused) {
  TestGlyph t(tee());
  const Points before = t.points();
  std::vector<std::int16_t> area = t.area();
  // Two words precede the contours' entries of six, so this is index 5 in the entry of the first
  // contour. The tee has 9 points.
  area[2 + 5] = 40;  // more points than the glyph has
  Jorrel_UpdateContourHeader(&t.g, area.data());
  EXPECT_EQ(tdisc(t, 3, 8, 0), kTDisconnectUnreadable);
  // Only the points are compared here; the headers were made to disagree with them on purpose.
  EXPECT_TRUE(same_points(t.points(), before));
  int mode = 3, a = 3, b = 8, w = 0;
  EXPECT_EQ(Corvex_TDisconnecter(nullptr, &mode, &a, &b, &w), kTDisconnectUnreadable);
}

// The core on plain arrays, for the capacity and junction-type statuses.
struct TCore {
  // The constructor copies the outline and then stretches the input lists to the capacity, because
  // the core is told that capacity for them. n keeps the number of points in use.
  explicit TCore(const Points& p, int capacity)
      : cap(capacity), k(p.k), ok(cap), x(p.x), y(p.y), ox(cap), oy(cap),
        t(6, std::vector<float>(2 * cap + 16, 0)) {
    k.resize(cap);
    x.resize(cap);
    y.resize(cap);
    n = p.n();
  }
  int run(int mode, int overlap, int a, int b) {
    // These describe a single counter-clockwise, active contour that ends at n, with the box 0 to
    // 100 both ways. That fits the tee; an outline with another box needs its own call, as the
    // curved bridge test makes.
    const int closing[1] = {n}, sense[1] = {1}, active[1] = {1};
    const float x0[1] = {0}, x1[1] = {100}, y0[1] = {0}, y1[1] = {100};
    // 99 is none of the expected statuses, so a run that fails to set one shows up.
    int status = 99;
    const int contours = 1, c = 1;
    t_disconnect(cap, closing, sense, active, x0, x1, y0, y1, k.data(), ok.data(), x.data(),
                 ox.data(), y.data(), oy.data(), t[0].data(), t[1].data(), t[2].data(),
                 t[3].data(), t[4].data(), t[5].data(), n, contours, mode, overlap, a, b, c, c,
                 status);
    return status;
  }
  // cap has to stay declared ahead of the lists: members are initialised in the order of
  // declaration, and ok, ox, oy and t take their size from it.
  int cap, n = 0;
  std::vector<short> k, ok;
  std::vector<float> x, y, ox, oy;
  std::vector<std::vector<float>> t;
};

TEST(TDisconnecter, CoreRefusesWhenTheListsWouldReachTheCapacity) {
  const Points p = tee();
  // Nine points plus 3 give room for 12, too few for the two pieces with their bridges.
  TCore core(p, p.n() + 3);
  EXPECT_EQ(core.run(0x1148, 10, 3, 8), kTDisconnectBuffer);
  EXPECT_EQ(core.n, p.n());
  // A refusal still fills the output lists with the unchanged outline, so a caller that reads them
  // gets the old contour and n stays valid for them.
  EXPECT_EQ(std::vector<short>(core.ok.begin(), core.ok.begin() + p.n()), p.k);
  EXPECT_EQ(std::vector<float>(core.ox.begin(), core.ox.begin() + p.n()), p.x);
}

TEST(TDisconnecter, CoreRunsOnlyTheTJunction) {
  const Points p = tee();
  TCore core(p, p.n() + 100);
  // This mode differs from the accepted 0x1148 in its highest hex digit alone, and that is enough
  // for a refusal.
  EXPECT_EQ(core.run(0x2148, 0, 3, 8), kTDisconnectUnknownJunction);
  EXPECT_EQ(core.n, p.n());
  TCore outside(p, p.n() + 100);
  EXPECT_EQ(outside.run(0x1148, 0, 0, 8), kTDisconnectUnreadable);  // point number 0
  EXPECT_EQ(outside.n, p.n());
  TCore good(p, p.n() + 100);
  EXPECT_EQ(good.run(0x1148, 0, 3, 8), 0);
  EXPECT_EQ(good.n, 10);
}

TEST(TDisconnecter, MessageTexts) {
  // Status 0 has no text and gives null, so a caller must test for it before printing. Values
  // without their own text, positive ones included, share the last message.
  EXPECT_EQ(Corvex_TDisconnecterMessage(0), nullptr);
  EXPECT_STREQ(Corvex_TDisconnecterMessage(-1), "two identical points selected");
  EXPECT_STREQ(Corvex_TDisconnecterMessage(-2), "neighboured points selected");
  EXPECT_STREQ(Corvex_TDisconnecterMessage(-3), "QK-buffer length too small");
  EXPECT_STREQ(Corvex_TDisconnecterMessage(-4), "unknown error status");
  EXPECT_STREQ(Corvex_TDisconnecterMessage(17), "unknown error status");
}

// --- I-disconnecter ---------------------------------------------------------------

TEST(IDisconnecter, ALineAcrossAStrokeSplitsIt) {
  TestGlyph t(rectangle());
  ASSERT_EQ(idisc(t, 1, -10, 150, 110, 150, 0), 0);
  const Points r = t.points();
  EXPECT_TRUE(closed(r));
  EXPECT_TRUE(HeadersMatchPoints(t));
  const std::vector<double> ar = areas(r);
  ASSERT_EQ(ar.size(), 2u);
  EXPECT_DOUBLE_EQ(ar[0], 15000);
  EXPECT_DOUBLE_EQ(ar[1], 15000);
  // Either half has four corners and a closing point, and its area is 100 * 150 = 15000.
  EXPECT_EQ(r.n(), 10);
  // Kind 113 marks cut points while the work is going on and must not remain in the finished
  // glyph.
  for (int i = 1; i <= r.n(); ++i) EXPECT_NE(r.K(i), 113);
}

TEST(IDisconnecter, OverlapGivesOneSideATabAcrossTheCut) {
  TestGlyph t(rectangle());
  ASSERT_EQ(idisc(t, 1, -10, 150, 110, 150, 20), 0);
  const Points r = t.points();
  EXPECT_TRUE(closed(r));
  std::vector<double> ar = areas(r);
  ASSERT_EQ(ar.size(), 2u);
  // The test leaves open which half receives the tab, so the areas are sorted and either corner
  // height, 150 - 20 or 150 + 20, is accepted. The tab adds 100 * 20 = 2000 to one half.
  std::sort(ar.begin(), ar.end());
  EXPECT_DOUBLE_EQ(ar[0], 15000);
  EXPECT_DOUBLE_EQ(ar[1], 17000);
  EXPECT_TRUE(has_point(r, 0, 130) || has_point(r, 0, 170));
}

TEST(IDisconnecter, ModeOneLengthensTheLineByOneUnit) {
  {
    TestGlyph t(rectangle());
    // The line stops half a unit short of both edges. Mode 1 lengthens it enough to cross them,
    // whereas mode 2 takes it as given and finds too few crossings.
    EXPECT_EQ(idisc(t, 1, 0.5f, 150, 99.5f, 150, 0), 0);
    EXPECT_EQ(areas(t.points()).size(), 2u);
  }
  TestGlyph t(rectangle());
  EXPECT_EQ(idisc(t, 2, 0.5f, 150, 99.5f, 150, 0), kIDisconnectTooFewCrossings);
}

TEST(IDisconnecter, ACrossingAtAnOutlinePointUsesThatPoint) {
  // The diagonal runs through the first point (0, 0) and crosses the right edge at
  // (100, 100): one point is inserted there.
  TestGlyph t(rectangle());
  ASSERT_EQ(idisc(t, 2, -10, -10, 110, 110, 0), 0);
  const Points r = t.points();
  EXPECT_TRUE(closed(r));
  std::vector<double> ar = areas(r);
  ASSERT_EQ(ar.size(), 2u);
  std::sort(ar.begin(), ar.end());
  // The corner cut off below the diagonal is 100 * 100 / 2 = 5000. It has 3 corners and the other
  // piece 4, which with the two closing points makes 9.
  EXPECT_DOUBLE_EQ(ar[0], 5000);
  EXPECT_DOUBLE_EQ(ar[1], 25000);
  EXPECT_EQ(r.n(), 9);
}

TEST(IDisconnecter, ModeThreeCutsBetweenTheNearestPoints) {
  TestGlyph t(u_shape());
  ASSERT_EQ(idisc(t, 3, 62, 31, 101, 1, 0), 0);  // points (60, 30) and (100, 0)
  const Points r = t.points();
  const std::vector<double> ar = areas(r);
  ASSERT_EQ(ar.size(), 2u);
  // The U is a 100 by 100 square less the gap of 20 by 70 between its stems, 8600 in all. A cut
  // without overlap must preserve that sum, and both parts must keep the counter-clockwise sense.
  EXPECT_DOUBLE_EQ(ar[0] + ar[1], 100.0 * 100 - 20.0 * 70);
  EXPECT_GT(ar[0], 0);
  EXPECT_GT(ar[1], 0);
}

TEST(IDisconnecter, ACutFromOutsideIntoAHoleJoinsThem) {
  Points p;
  p.square(0, 0, 300);
  p.square(100, 100, 100, true);
  TestGlyph t(p);
  // The line ends inside the hole, so it crosses the outer edge at x 0 and the hole's edge at x
  // 100 and nothing else.
  ASSERT_EQ(idisc(t, 2, -10, 150, 150, 150, 0), 0);
  const Points r = t.points();
  EXPECT_TRUE(closed(r));
  const std::vector<double> ar = areas(r);
  ASSERT_EQ(ar.size(), 1u);
  EXPECT_DOUBLE_EQ(ar[0], 90000 - 10000);
}

TEST(IDisconnecter, ALineThroughTwoSeparateContoursJoinsThem) {
  Points p;
  p.square(0, 0, 100);
  p.square(200, 0, 100);
  TestGlyph t(p);
  // Starting inside one square and ending inside the other, the line crosses just the facing edges
  // at x 100 and x 200. The join runs there and back along the same line and adds no area.
  ASSERT_EQ(idisc(t, 2, 50, 50, 250, 50, 0), 0);
  const std::vector<double> ar = areas(t.points());
  ASSERT_EQ(ar.size(), 1u);
  EXPECT_DOUBLE_EQ(ar[0], 20000);
}

// A comb whose teeth a line at y 75 crosses 34 times.
Points comb() {
  Points p;
  std::vector<std::pair<float, float>> c = {{0, 0}, {340, 0}};
  // Seventeen teeth are built from right to left, and the line crosses both sides of each, 17 * 2
  // = 34. The gap to the next tooth goes down to y 50, below the line; the last tooth has no gap
  // after it.
  for (int t = 16; t >= 0; --t) {
    c.push_back({20.0f * t + 10, 100});
    c.push_back({20.0f * t, 100});
    if (t > 0) {
      c.push_back({20.0f * t, 50});
      c.push_back({20.0f * t - 10, 50});
    }
  }
  p.polygon(c);
  return p;
}

// A circle of four curve points around (100, 100), radius 100.
Points circle() {
  Points p;
  p.contour(14, {100, 0}, {{14, 200, 100}, {14, 100, 200}, {14, 0, 100}});
  return p;
}

Points with_stray_mark() {
  Points p;
  p.square(500, 0, 50);
  // This is the second point of a square that the cutting line does not touch. Its mark adds to
  // those of the cut, so the marks no longer come in pairs.
  p.k[1] = 113;
  const Points r = rectangle();
  for (int i = 1; i <= r.n(); ++i) p.add(r.K(i), r.X(i), r.Y(i));
  return p;
}

Points long_glyph() {
  // 10000 points on the edges of a large square, then a small rectangle.
  Points p;
  p.add(12, 0, 0);
  // The first edge starts at 1 because its corner was added as the kind 12 point; the other loops
  // start at 0 and supply their own corners. With the closing point the square has 10001 points,
  // so the rectangle begins at point 10002.
  for (int i = 1; i < 2500; ++i) p.add(13, float(i), 0);
  for (int i = 0; i < 2500; ++i) p.add(13, 2500, float(i));
  for (int i = 0; i < 2500; ++i) p.add(13, 2500.0f - i, 2500);
  for (int i = 0; i < 2500; ++i) p.add(13, 0, 2500.0f - i);
  p.add(13, 0, 0);
  const Points r = rectangle();
  for (int i = 1; i <= r.n(); ++i) p.add(r.K(i), r.X(i) + 3000, r.Y(i));
  return p;
}

Points two_points() {
  Points p;
  // Both points lie on the same spot: a start and its closing point with no outline between them.
  p.add(12, 0, 0);
  p.add(13, 0, 0);
  return p;
}

// The glyph is given as a function, so a case builds its own copy when it runs.
struct ICase {
  const char* name;
  Points (*glyph)();
  int mode;
  float x1, y1, x2, y2;
  int overlap, status;
};

TEST(IDisconnecter, EveryRefusalLeavesTheGlyphAsItWas) {
  // Some rows in numbers: (101, 1) and (99, -1) both lie nearest to (100, 0), hence one point
  // twice. At y 50 the U is crossed at x 0, 40, 60 and 100. The line from (110, -10) to (210, 90)
  // enters and leaves the circle between (100, 0) and (200, 100), so no outline point separates
  // the crossings. A tab of 1000 is longer than the 150 high half it would lie on.
  const ICase cases[] = {
      {"mode 0", rectangle, 0, -10, 150, 110, 150, 0, 1},
      {"mode 4", rectangle, 4, -10, 150, 110, 150, 0, 1},
      {"two points", two_points, 1, -10, 0, 10, 0, 0, 2},
      {"no outline point near", rectangle, 3, 100000, 100000, 100000, 100010, 0, 4},
      {"same point", rectangle, 3, 101, 1, 99, -1, 0, 5},
      {"neighbours", rectangle, 3, 101, 1, 99, 299, 0, 6},
      {"first and point before closing", rectangle, 3, 1, 1, 1, 299, 0, 6},
      {"more than 30 crossings", comb, 2, -10, 75, 350, 75, 0, 7},
      {"line inside the contour", rectangle, 2, 10, 150, 90, 150, 0, 8},
      {"four crossings", u_shape, 2, -10, 50, 110, 50, 0, 9},
      {"two crossings of one section", circle, 2, 110, -10, 210, 90, 0, 10},
      {"a stray cut mark", with_stray_mark, 1, -10, 150, 110, 150, 10, 11},
      {"both pairs on one side", u_shape, 3, 100, 100, 40, 100, 5, 13},
      {"tab beyond the other side", rectangle, 1, -10, 150, 110, 150, 1000, 14},
      {"cut beyond point 9996", long_glyph, 2, 2990, 150, 3110, 150, 0, 16},
  };
  for (const ICase& c : cases) {
    SCOPED_TRACE(c.name);
    TestGlyph t(c.glyph());
    const Points before = t.points();
    EXPECT_EQ(idisc(t, c.mode, c.x1, c.y1, c.x2, c.y2, c.overlap), c.status);
    EXPECT_TRUE(same_points(t.points(), before));
    EXPECT_TRUE(HeadersMatchPoints(t));
  }
}

TEST(IDisconnecter, UnreadableContourHeadersAreRefused) {
  TestGlyph t(rectangle());
  const Points before = t.points();
  std::vector<std::int16_t> area = t.area();
  area[2 + 5] = 40;
  Jorrel_UpdateContourHeader(&t.g, area.data());
  EXPECT_EQ(idisc(t, 1, -10, 150, 110, 150, 0), kIDisconnectUnreadable);
  EXPECT_TRUE(same_points(t.points(), before));
}

TEST(IDisconnecter, CoreRefusesAFullList) {
  const Points p = rectangle();
  std::vector<short> ok(p.n());
  std::vector<float> ox(p.n()), oy(p.n());
  std::vector<std::vector<float>> t(6, std::vector<float>(p.n() + 16, 0));
  const int last[1] = {p.n()}, active[1] = {1};
  int n = p.n(), status = 0;
  // The capacity equals the 5 points in use, so there is no room for the two points that this cut
  // has to insert.
  const int mode = 1, overlap = 0, contours = 1, capacity = p.n();
  idisconnect_(mode, -10, 150, 110, 150, overlap, n, capacity, p.k.data(), p.x.data(),
               p.y.data(), contours, last, active, ok.data(), ox.data(), oy.data(),
               t[0].data(), t[1].data(), t[2].data(), t[3].data(), t[4].data(), t[5].data(),
               status);
  EXPECT_EQ(status, kIDisconnectBuffer);
  EXPECT_EQ(n, p.n());
}

TEST(IDisconnecter, OverlapStageWantsTwoPairs) {
  // Status 12 of the core: a cut outline without its two pairs of marked points.
  Points p = rectangle();
  // Points 2 and 3 carry the mark, which is one pair where the stage needs two. The stage reports
  // its own code 2 for this, not the core's 12.
  p.k[1] = 113;
  p.k[2] = 113;
  std::vector<std::vector<float>> t(6, std::vector<float>(64, 0));
  int n = p.n(), code = -1;
  const int capacity = 32;
  p.k.resize(capacity);
  p.x.resize(capacity);
  p.y.resize(capacity);
  overlap_tab_(n, capacity, p.k.data(), p.x.data(), p.y.data(), 1, 0, 10, t[0].data(),
               t[1].data(), t[2].data(), t[3].data(), t[4].data(), t[5].data(), code);
  EXPECT_EQ(code, 2);
}

TEST(IDisconnecter, LineCrossingsOfACurvedContour) {
  const Points c = circle();
  // The routine gets a writable copy of the kinds, so c.k stays available for the comparison at
  // the end.
  std::vector<short> k = c.k;
  std::vector<float> t(6 * 8, 0);
  // One block is split into six arrays of 8 floats, enough for the circle's 5 points. The tangents
  // must be computed before the first intersection call, which reads pc, ps and pg.
  float *pc = &t[0], *ps = &t[8], *pg = &t[16], *pc0 = &t[24], *ps0 = &t[32], *pds = &t[40];
  curve_tangents_(1, c.n(), k.data(), c.x.data(), c.y.data(), pc, ps, pg, pc0, ps0, pds);
  int sections[30];
  float xs[30], ys[30];
  int count = 0, status = -1;
  const int first = 1, last = c.n(), cap = 30;
  // The horizontal through the centre crosses the circle near (0, 100) and (200, 100),
  // both on outline points: each is found once.
  intersect_line_with_contour_(k.data(), c.x.data(), c.y.data(), pc, ps, pg, first, last, -50,
                               100, 250, 100, sections, xs, ys, cap, count, status);
  EXPECT_EQ(status, 0);
  ASSERT_EQ(count, 2);
  // The crossings follow the order of the contour, not the direction of the line: (200, 100) is
  // point 2 and (0, 100) is point 4.
  EXPECT_NEAR(xs[0], 200, 0.5);
  EXPECT_NEAR(xs[1], 0, 0.5);
  // A line that misses the circle.
  count = 0;
  intersect_line_with_contour_(k.data(), c.x.data(), c.y.data(), pc, ps, pg, first, last, -50,
                               300, 250, 300, sections, xs, ys, cap, count, status);
  EXPECT_EQ(count, 0);
  // Too few points.
  const int one = 1;
  intersect_line_with_contour_(k.data(), c.x.data(), c.y.data(), pc, ps, pg, one, one, -50, 300,
                               250, 300, sections, xs, ys, cap, count, status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(k, c.k);  // the first point's kind is put back
}

TEST(IDisconnecter, PointOnPiece) {
  struct Case {
    float cx, cy;
    int status;
  } cases[] = {{50, 0, 0}, {0.4f, 0.3f, 0}, {100.9f, 0.2f, 0}, {-5, 0, 1}, {105, 0, 1}, {50, 200, 1}};
  for (const Case& c : cases) {
    int st = -1;
    // The piece runs from (0, 0) to (100, 0). A point 0.9 beyond its end still counts as on it and
    // one 5 beyond does not, so the tolerance lies between those values. (50, 200) lies between
    // the ends but far off to the side.
    point_on_piece_(0, 0, 100, 0, c.cx, c.cy, st);
    EXPECT_EQ(st, c.status) << c.cx << "," << c.cy;
  }
}

TEST(IDisconnecter, MessageTexts) {
  const char* texts[] = {nullptr,
                         "inappropriate mode for idiscon selected",
                         "number of QK-points too small",
                         "buffer length for QK-points too small",
                         "no active contour found",
                         "two identical points selected",
                         "two neighbouring points selected",
                         "too many intersection points for buffer",
                         "not enough intersection points found",
                         "too many intersection points found",
                         "no digitizations between intersection points",
                         "marked points not in pairs",
                         "two pairs of marked points not found",
                         "direction of overlap not determinable",
                         "error from lksnit() in uelapi()"};
  EXPECT_EQ(Corvex_IDisconnecterMessage(0), nullptr);
  // The null at the front lets the status serve directly as index. The texts end at 14, so status
  // 16, which the cut beyond point 9996 returns, gets the general message.
  for (int s = 1; s <= 14; ++s) EXPECT_STREQ(Corvex_IDisconnecterMessage(s), texts[s]);
  EXPECT_STREQ(Corvex_IDisconnecterMessage(15), "unknown error status");
  EXPECT_STREQ(Corvex_IDisconnecterMessage(16), "unknown error status");
}

}  // namespace

namespace {

// The core with tangents given by hand: at S (100, 0) the outline runs up, at E (0, 0) it
// leaves down to the left, both curve points. The first bridge (S to E) turns the same way
// as the outline and is curved: it follows the parabola S, Q = (100, 133.3), E, cut flat at
// the overlap depth 30 (crossings at r = 0.129 and 0.871). The second bridge would leave
// the glyph at E whatever its width, so it is a direct connection.
TEST(TDisconnecter, CurvedBridgeIsCutFlatAtTheOverlapDepth) {
  Points p;
  p.add(12, 0, -100);
  p.add(13, 100, -100);
  p.add(14, 100, 0);
  p.add(13, 150, 100);
  p.add(13, -50, 100);
  p.add(14, 0, 0);
  p.add(13, 0, -100);
  TCore core(p, p.n() + 100);
  // i counts from 0 here, while a and b in the call below count from 1: S is index 2 and a = 3, E
  // is index 5 and b = 6.
  auto set = [&](int i, float tx, float ty) {
    core.t[0][i] = tx;
    core.t[1][i] = ty;
  };
  auto chord = [&](int i, int j) {
    const float dx = p.x[j] - p.x[i], dy = p.y[j] - p.y[i], l = std::hypot(dx, dy);
    set(i, dx / l, dy / l);
  };
  chord(0, 1);
  chord(1, 2);
  set(2, 0, 1);
  chord(3, 4);
  chord(4, 5);
  set(5, -0.6f, -0.8f);
  // The closing point lies on the first one, so its direction leads on to the second point; a
  // chord to index 0 would have length 0.
  chord(6, 1);
  // From (100, 0) to (150, 100) the step is (50, 100) with length 111.803, which gives 0.447214
  // and 0.894427.
  core.t[2][1] = 0.447214f;  // arrival tangent of the corner (150, 100)
  core.t[2][2] = 0.894427f;
  core.t[2][4] = 0;  // arrival tangent of the closing corner
  core.t[2][5] = -1;
  const int closing[1] = {p.n()}, sense[1] = {1}, active[1] = {1};
  const float x0[1] = {-50}, x1[1] = {150}, y0[1] = {-100}, y1[1] = {100};
  int status = 99;
  const int contours = 1, c = 1, mode = 0x1148, overlap = 30, a = 3, b = 6;
  t_disconnect(core.cap, closing, sense, active, x0, x1, y0, y1, core.k.data(), core.ok.data(),
               core.x.data(), core.ox.data(), core.y.data(), core.oy.data(), core.t[0].data(),
               core.t[1].data(), core.t[2].data(), core.t[3].data(), core.t[4].data(),
               core.t[5].data(), core.n, contours, mode, overlap, a, b, c, c, status);
  ASSERT_EQ(status, 0);
  Points r;
  for (int i = 0; i < core.n; ++i) r.add(core.ok[i], core.ox[i], core.oy[i]);
  ASSERT_EQ(pieces(r).size(), 2u);
  EXPECT_TRUE(closed(r));
  int flat = 0;
  for (int i = 1; i <= r.n(); ++i) {
    // At r = 0.129 the parabola's x is 100 * (1 - r * r) = 98.3, and at 0.871 it is about 24.1.
    // The two cut corners must be there as plain points of kind 13.
    if (std::fabs(r.Y(i) - 30) < 0.01f && r.K(i) == 13) {
      ++flat;
      EXPECT_TRUE(std::fabs(r.X(i) - 98.34f) < 0.1f || std::fabs(r.X(i) - 24.14f) < 0.1f)
          << r.X(i);
    }
    EXPECT_GT(r.Y(i), -100.5f);
    // The lower piece has its corners at y -100 and 0. A point strictly between them would show
    // that the second bridge had been given a curve or a depth.
    EXPECT_FALSE(r.Y(i) < -1 && r.Y(i) > -99) << "second bridge not direct";
  }
  EXPECT_EQ(flat, 2);
}

// An "o" from curve points: a line from outside into the counter joins the two contours;
// a line across the whole ring crosses it four times.
TEST(IDisconnecter, CurvedRing) {
  Points o;
  o.contour(14, {300, 0}, {{14, 600, 300}, {14, 300, 600}, {14, 0, 300}});
  o.contour(14, {300, 100}, {{14, 100, 300}, {14, 300, 500}, {14, 500, 300}});
  {
    TestGlyph t(o);
    // The line ends in the counter at x 300, so it crosses the left side of the ring alone, once
    // in the outer contour and once in the inner one.
    ASSERT_EQ(idisc(t, 2, -20, 301, 300, 301, 0), 0);
    const Points r = t.points();
    EXPECT_TRUE(closed(r));
    EXPECT_EQ(pieces(r).size(), 1u);
    EXPECT_TRUE(HeadersMatchPoints(t));
  }
  {
    TestGlyph t(o);
    const Points before = t.points();
    EXPECT_EQ(idisc(t, 2, -20, 301, 620, 301, 0), kIDisconnectTooManyCrossings);
    EXPECT_TRUE(same_points(t.points(), before));
  }
  {
    // Across the ring's left side only, with a tab: the ring opens into one contour
    // that overlaps itself across the cut.
    TestGlyph t(o);
    // At y 250 the ring's left side lies at about x 4 and x 106, so a line ending at 120 has
    // passed both edges.
    ASSERT_EQ(idisc(t, 1, -20, 250, 120, 250, 10), 0);
    const Points r = t.points();
    EXPECT_TRUE(closed(r));
    EXPECT_EQ(pieces(r).size(), 1u);
    EXPECT_EQ(r.n(), o.n() + 1 + 2 + 2);  // two cut points, the join's copy, the tab
  }
}

}  // namespace

namespace {

// Cutting from a contour's first point: both pieces stay closed, with and without a tab.
TEST(IDisconnecter, CutFromTheFirstPoint) {
  for (int overlap : {0, 10}) {
    SCOPED_TRACE(overlap);
    TestGlyph t(rectangle());
    // The places given are nearest to points 1 and 3. Point 1 has its closing copy at the end of
    // the list, and both pieces must still end where they start.
    ASSERT_EQ(idisc(t, 3, 1, 1, 99, 299, overlap), 0);  // points (0, 0) and (100, 300)
    const Points r = t.points();
    EXPECT_TRUE(closed(r));
    EXPECT_TRUE(HeadersMatchPoints(t));
    std::vector<double> ar = areas(r);
    ASSERT_EQ(ar.size(), 2u);
    EXPECT_GT(ar[0], 0);
    EXPECT_GT(ar[1], 0);
    if (overlap == 0) {
      // The diagonal halves the 30000 of the rectangle.
      EXPECT_DOUBLE_EQ(ar[0], 15000);
      EXPECT_DOUBLE_EQ(ar[1], 15000);
    } else {
      EXPECT_GT(ar[0] + ar[1], 30000);  // the tab reaches across the cut
    }
  }
}

}  // namespace
