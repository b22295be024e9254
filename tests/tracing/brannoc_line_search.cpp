// Line search on hand-made vertex chains.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "scan_block.h"
#include "tracer.h"

namespace {

struct Parameters {
  Parameters(double tolerance, double min_line) {
    element_stage().tolerance = tolerance;
    element_stage().min_line = min_line;
  }
};

std::vector<std::pair<int, int>> staircase(int pairs) {
  std::vector<std::pair<int, int>> v;
  for (int i = 0; i < pairs; ++i) {
    v.push_back({8, 0});
    v.push_back({0, 2});
  }
  return v;
}

TEST(LineSearch, StretchTooShortGivesNoLine) {
  Parameters p(4, 40);
  LoadedContour c(0, 0, {{4, 0}, {0, 4}, {4, 0}, {0, 4}});
  int first, last, found = 7;
  gesrch(1, 4, 4, first, last, found);
  EXPECT_EQ(found, 0);
  int resume, ws, we;
  double best, length;
  gesrch1(1, 4, 4, resume, ws, we, best, length);
  EXPECT_EQ(best, 10000.0);
}

TEST(LineSearch, OneSegmentOnItsChordIsAStraightWindowWithoutDeviation) {
  Parameters p(4, 40);
  LoadedContour c(0, 0, {{4, 4}, {50, 0}, {4, 4}});
  int resume, ws, we;
  double best, length;
  gesrch1(2, 2, 3, resume, ws, we, best, length);
  EXPECT_EQ(ws, 2);
  EXPECT_EQ(we, 2);
  EXPECT_DOUBLE_EQ(best, 0);
  EXPECT_DOUBLE_EQ(length, 50);
  double area, chord;
  int straight;
  getest(2, 2, area, chord, straight);
  EXPECT_EQ(straight, 1);
  EXPECT_EQ(area, 0);
}

TEST(LineSearch, StaircaseWithinTheToleranceIsOneLine) {
  Parameters p(2, 40);  // below 4: the limit is 4.001
  auto v = staircase(20);
  v.push_back({8, 0});  // the edge ends on a tread
  LoadedContour c(0, 0, v);
  int first, last, found;
  gesrch(1, 41, 41, first, last, found);
  ASSERT_EQ(found, 1);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(last, 41);
  double area, chord;
  int straight;
  getest(1, 40, area, chord, straight);
  EXPECT_EQ(straight, 1);
  EXPECT_GT(area, 0);
  int band;
  element_stage().tolerance = 4;
  getest2(1, 40, band);
  EXPECT_EQ(band, 1);
}

TEST(LineSearch, OneStrayVertexStopsTheLine) {
  Parameters p(4, 40);
  auto v = staircase(20);
  // A spike of 12 quarter pixels after the 28th vector.
  v.insert(v.begin() + 28, {{0, 12}, {0, -12}});
  LoadedContour c(0, 0, v);
  int first, last, found;
  gesrch(1, 42, 42, first, last, found);
  ASSERT_EQ(found, 1);
  EXPECT_LE(last, 29);
  double area, chord;
  int straight;
  getest(1, 42, area, chord, straight);
  EXPECT_EQ(straight, 0);
}

TEST(LineSearch, AcceptanceScore) {
  Parameters p(4, 40);
  int accepted;
  // q = 1 - 1 / 4 = 0.75, r = 40 / 40: exactly 0.75 is rejected.
  gecheck(1, 40, accepted);
  EXPECT_EQ(accepted, 0);
  gecheck(1, 41, accepted);
  EXPECT_EQ(accepted, 1);
  gecheck(0, 30, accepted);
  EXPECT_EQ(accepted, 0);
  element_stage().min_line = 0;  // every straight window is accepted
  gecheck(3.9, 0.1, accepted);
  EXPECT_EQ(accepted, 1);
  element_stage().min_line = 40;
  element_stage().tolerance = 0;
  gecheck(0, 31, accepted);
  EXPECT_EQ(accepted, 1);
  gecheck(0.5, 1000, accepted);
  EXPECT_EQ(accepted, 0);
}

TEST(LineSearch, MinimumLengthZeroAcceptsTheFirstStraightWindow) {
  Parameters p(4, 0);
  LoadedContour c(0, 0, {{4, 0}, {0, 4}, {4, 0}});
  int first, last, found;
  gesrch(1, 3, 3, first, last, found);
  EXPECT_EQ(found, 1);
}

TEST(LineSearch, PickChoosesTheCheapestGrowth) {
  Parameters p(4, 40);
  LineTrialTable t;
  t.clear();
  t.mean[0][0] = 1;
  t.area[0][0] = 40;
  t.length[0][0] = 40;
  t.area[0][1] = 60;  // 20 more area for 10 more length: 2
  t.length[0][1] = 50;
  t.area[1][0] = 45;  // 5 for 10: 0.5
  t.length[1][0] = 50;
  int i, j, accepted;
  gepick(t, 1, i, j, accepted);
  EXPECT_EQ(accepted, 1);
  EXPECT_EQ(i, 1);
  EXPECT_EQ(j, 0);
  t.area[1][0] = 100;  // 6 a unit: above the tolerance; 2 still wins
  gepick(t, 1, i, j, accepted);
  EXPECT_EQ(i, 0);
  EXPECT_EQ(j, 1);
  t.area[0][1] = 100;
  gepick(t, 1, i, j, accepted);
  EXPECT_EQ(accepted, 0);
  // Shrinking: dropping 30 area for 10 length (3 a unit) is not enough against 4; 50 is.
  LineTrialTable s;
  s.clear();
  s.area[0][0] = 100;
  s.length[0][0] = 40;
  s.area[0][1] = 70;
  s.length[0][1] = 30;
  gepick(s, -1, i, j, accepted);
  EXPECT_EQ(accepted, 0);
  s.area[0][1] = 50;
  gepick(s, -1, i, j, accepted);
  EXPECT_EQ(accepted, 1);
  EXPECT_EQ(j, 1);
}

TEST(LineSearch, GrowthReachAlongTheLine) {
  Parameters p(4, 40);
  // A straight run of 10 vectors, then a turn of 90 degrees.
  std::vector<std::pair<int, int>> v(10, {8, 0});
  for (int i = 0; i < 5; ++i) v.push_back({0, 8});
  LoadedContour c(0, 0, v);
  int before, after;
  gegrop(1, 15, 4, 6, before, after);
  EXPECT_EQ(before, 3);  // back to the stretch's first vertex
  // Forward the measure is the turn seen from the window's start, scaled by the window's
  // length (24): the corner's first two vertices beyond the turn still pass (3.4 and 6.6
  // against 2 x 4), the third fails.
  EXPECT_EQ(after, 6);
}

}  // namespace

namespace {

struct CornerParameters {
  CornerParameters(double size, double angle_degrees) {
    element_stage().corner_size = size;
    element_stage().corner_angle = angle_degrees * 0.017453293 - 1e-5;
  }
};

TEST(CornerTest, LongSegmentsMakeACornerWhenTheTurnReachesTheAngle) {
  CornerParameters p(20, 45);
  // Open: 40 along x, then 40 at 50 degrees, then 40 at 90 degrees more... each segment
  // longer than the corner size.
  LoadedContour c(0, 0, {{40, 0}, {26, 31}, {-31, 26}});
  int corner;
  eksuch(1, 3, corner);
  EXPECT_EQ(corner, 1);
  // A turn of 40 degrees does not reach the corner angle: eksuch does not ask.
  LoadedContour gentle(0, 0, {{40, 0}, {31, 26}, {31, 26}});
  eksuch(1, 2, corner);
  EXPECT_EQ(corner, -1);
}

TEST(CornerTest, SquareCornersAndSmoothCircles) {
  CornerParameters p(16, 45);
  {
    // A closed square of short steps: the corners are found between the runs of steps.
    std::vector<std::pair<int, int>> v;
    for (int side = 0; side < 4; ++side)
      for (int i = 0; i < 10; ++i) {
        const int dx[4] = {4, 0, -4, 0}, dy[4] = {0, 4, 0, -4};
        v.push_back({dx[side], dy[side]});
      }
    LoadedContour sq(0, 0, v);
    int is_corner;
    ektest(10, is_corner);
    EXPECT_EQ(is_corner, 1);
    ektest(15, is_corner);  // the middle of a side
    EXPECT_EQ(is_corner, 0);
    // Too close to the contour's own start for the samples: not a corner.
    ektest(1, is_corner);
    EXPECT_EQ(is_corner, 0);
  }
  {
    // A circle of 64 chords: no vertex turns by the corner angle.
    std::vector<std::pair<int, int>> v;
    int px = 200, py = 0;
    for (int i = 1; i <= 64; ++i) {
      const int x = static_cast<int>(std::lround(200 * std::cos(i * 2 * 3.14159265358979 / 64)));
      const int y = static_cast<int>(std::lround(200 * std::sin(i * 2 * 3.14159265358979 / 64)));
      v.push_back({x - px, y - py});
      px = x;
      py = y;
    }
    LoadedContour circle(200, 0, v);
    int corner;
    eksuch(1, 64, corner);
    EXPECT_EQ(corner, -1);
  }
}

TEST(CornerTest, VanishingCornerSizeStillDecides) {
  CornerParameters p(0, 45);
  LoadedContour c(0, 0, {{4, 0}, {0, 4}, {4, 0}, {0, 4}});
  int is_corner = 7;
  testing::internal::CaptureStdout();
  ektest(2, is_corner);
  testing::internal::GetCapturedStdout();
  EXPECT_TRUE(is_corner == 0 || is_corner == 1);
}

}  // namespace

namespace {

struct ElementParameters {
  ElementParameters() {
    element_stage().tolerance = 4;
    element_stage().corner_size = 16;
    element_stage().min_line = 24;
    element_stage().corner_angle = 45 * 0.017453293 - 1e-5;
  }
};

// The chain after elfind: (first vertex, last vertex, kind) of each element.
std::vector<std::array<int, 3>> find_elements() {
  int capacity = 0;
  inelmem(capacity);
  ElementStageView st = element_stage();
  Element& first = st.elements[0];
  first = Element();
  first.last = st.last + st.repeat;
  first.arc = Elen(st.first, first.last);
  st.head = st.tail = &first;
  EXPECT_EQ(elfind(1, capacity), 0);
  std::vector<std::array<int, 3>> out;
  int from = 1;
  for (Element* e = element_stage().head; e; e = e->next) {
    out.push_back({from, e->last, e->kind});
    from = e->last + 1;
  }
  return out;
}

void expect_cover(const std::vector<std::array<int, 3>>& chain, int n) {
  ASSERT_FALSE(chain.empty());
  EXPECT_EQ(chain.front()[0], 1);
  EXPECT_EQ(chain.back()[1], n);
  for (const auto& e : chain) {
    EXPECT_LE(e[0], e[1]);
    EXPECT_LE(e[1], n);
  }
}

TEST(ElementFinding, ClosedContourWithoutCornersIsOneCurve) {
  ElementParameters p;
  element_stage().min_line = 400;  // no run of the circle is a line this long
  std::vector<std::pair<int, int>> v;
  int px = 200, py = 0;
  for (int i = 1; i <= 64; ++i) {
    const int x = static_cast<int>(std::lround(200 * std::cos(i * 2 * 3.14159265358979 / 64)));
    const int y = static_cast<int>(std::lround(200 * std::sin(i * 2 * 3.14159265358979 / 64)));
    v.push_back({x - px, y - py});
    px = x;
    py = y;
  }
  LoadedContour circle(200, 0, v);
  const auto chain = find_elements();
  ASSERT_EQ(chain.size(), 1u);
  EXPECT_EQ(element_stage().head, element_stage().tail);
  EXPECT_EQ(chain[0][0], 1);
  EXPECT_EQ(chain[0][1], 64);
  EXPECT_EQ(chain[0][2], 3);
}

TEST(ElementFinding, CircleWithShortLinesIsCoveredOnceWithoutGaps) {
  ElementParameters p;
  std::vector<std::pair<int, int>> v;
  int px = 200, py = 0;
  for (int i = 1; i <= 64; ++i) {
    const int x = static_cast<int>(std::lround(200 * std::cos(i * 2 * 3.14159265358979 / 64)));
    const int y = static_cast<int>(std::lround(200 * std::sin(i * 2 * 3.14159265358979 / 64)));
    v.push_back({x - px, y - py});
    px = x;
    py = y;
  }
  LoadedContour circle(200, 0, v);
  expect_cover(find_elements(), 64);
}

TEST(ElementFinding, SquareOfStepsBecomesFourLinesCoveringTheContourOnce) {
  ElementParameters p;
  std::vector<std::pair<int, int>> v;
  const int dx[4] = {4, 0, -4, 0}, dy[4] = {0, 4, 0, -4};
  for (int side = 0; side < 4; ++side)
    for (int i = 0; i < 12; ++i) v.push_back({dx[side] + (i % 2 ? (side % 2 ? 1 : 0) : 0), dy[side] + (i % 2 ? (side % 2 ? 0 : 1) : 0)});
  // Close it exactly.
  int sx = 0, sy = 0;
  for (auto [a, b] : v) {
    sx += a;
    sy += b;
  }
  v.back().first -= sx;
  v.back().second -= sy;
  LoadedContour sq(0, 0, v);
  const auto chain = find_elements();
  expect_cover(chain, 48);
  int lines = 0;
  for (const auto& e : chain) lines += e[2] == 4;
  EXPECT_GE(lines, 3);
}

}  // namespace

namespace {

TEST(LineFit, DominantSegmentChordAndFits) {
  ElementParameters p;
  {
    // One long segment among short ones: its own line.
    LoadedContour c(0, 0, {{4, 1}, {80, 0}, {4, -1}});
    short shape;
    int v;
    gdirec(1, 3, 88, shape, v);
    EXPECT_EQ(shape, 1);
    EXPECT_EQ(v, 2);
    short code;
    LineForm line;
    double mse;
    ASSERT_EQ(gerfit(1, 3, code, line, mse), 0);
    EXPECT_EQ(code, 1);
    EXPECT_NEAR(line.m, 0, 1e-12);
    EXPECT_NEAR(line.b, 1, 1e-12);
  }
  {
    // A vertical run downwards: code -2, x = 12.
    LoadedContour c(12, 100, {{0, -30}, {0, -30}});
    short code;
    LineForm line;
    double mse;
    ASSERT_EQ(gerfit(1, 1, code, line, mse), 0);
    EXPECT_EQ(code, -2);
    EXPECT_EQ(line.b, 12);
  }
  {
    // A staircase of slope 1/4: the free fit.
    auto v = staircase(20);
    LoadedContour c(0, 0, v);
    short code;
    LineForm line;
    double mse;
    ASSERT_EQ(gerfit(1, 40, code, line, mse), 0);
    EXPECT_EQ(code, 1);
    EXPECT_NEAR(line.m, 0.25, 0.02);
    EXPECT_LT(mse, 4);
  }
}

}  // namespace
