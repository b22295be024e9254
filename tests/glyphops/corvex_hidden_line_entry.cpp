// Corvex_HiddeinLine on small glyphs: the selected contours are combined, the others kept.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "char_geometry.h"
#include "corvex_hidden_line.h"
#include "global_memory.h"
#include "heptal.h"
#include "hidden_line_engine.h"
#include "hidden_line_shapes.h"
#include "small_glyph.h"

namespace {

std::vector<SmallPoint> rect(float x0, float y0, float x1, float y1, int sel, bool cw = false) {
  QkPoints q = qk_rect(x0, y0, x1, y1, cw);
  std::vector<SmallPoint> out;
  for (int i = 0; i < q.size(); ++i) out.push_back({q.x[i], q.y[i], q.kind[i], sel});
  return out;
}

QkPoints points_of(QKCharData& g) {
  QkPoints q;
  int n = g.PointCount();
  short* k = static_cast<short*>(GlobalLock(g.m_hKinds));
  float* x = static_cast<float*>(GlobalLock(g.m_hX));
  float* y = static_cast<float*>(GlobalLock(g.m_hY));
  for (int i = 0; i < n; ++i) q.add(k[i], x[i], y[i]);
  GlobalUnlock(g.m_hKinds); GlobalUnlock(g.m_hX); GlobalUnlock(g.m_hY);
  return q;
}

}  // namespace

TEST(HiddenLineEntry, UnionOfSelectedContoursKeepsTheOthers) {
  QKCharData g;
  FillSmallGlyph(g, {rect(0, 0, 100, 100, 1), rect(50, 50, 150, 150, 1), rect(300, 0, 400, 100, 0),
                     rect(350, 50, 450, 150, 0)});
  Corvex_HiddeinLine(&g, 3);
  QkPoints r = points_of(g);
  auto cs = qk_contours(r);
  ASSERT_EQ(cs.size(), 3u);
  EXPECT_EQ(g.m_nContours, 3);
  EXPECT_NEAR(polygon_area2(cs[0]), 2 * 17500.0, 1);  // the union, counter-clockwise
  EXPECT_NEAR(polygon_area2(cs[1]), 20000, 1);        // unselected, in their order
  EXPECT_NEAR(polygon_area2(cs[2]), 20000, 1);
  EXPECT_EQ(cs[1][0].first, 300);
}

TEST(HiddenLineEntry, IntersectionComesOutCounterClockwise) {
  QKCharData g;
  FillSmallGlyph(g, {rect(0, 0, 100, 100, 0), rect(50, 50, 150, 150, 0)});
  Corvex_HiddeinLine(&g, 0);  // nothing selected: all contours
  QkPoints r = points_of(g);
  auto cs = qk_contours(r);
  ASSERT_EQ(cs.size(), 1u);
  EXPECT_NEAR(polygon_area2(cs[0]), 5000, 1);
}

TEST(HiddenLineEntry, RingDifferenceKeepsTheHoleClockwise) {
  QKCharData g;
  FillSmallGlyph(g, {rect(0, 0, 300, 300, 0), rect(100, 100, 200, 200, 0, true),
                     rect(250, 120, 400, 180, 0)});
  Corvex_HiddeinLine(&g, 1);
  auto cs = qk_contours(points_of(g));
  ASSERT_EQ(cs.size(), 2u);
  double outer = 0, hole = 0;
  for (auto& c : cs) {
    double a = polygon_area2(c);
    if (a > 0) outer += a; else hole += a;
  }
  EXPECT_NEAR(outer, 2.0 * (90000 - 50 * 60), 2);
  EXPECT_NEAR(hole, -20000, 2);
}

// A polygon of n corners on a circle of radius 5000 about (0, 0).
std::vector<SmallPoint> big_polygon(int n) {
  std::vector<SmallPoint> big;
  for (int i = 0; i < n; ++i) {
    double a = 2 * M_PI * i / n;
    big.push_back({float(std::round(5000 * std::cos(a))), float(std::round(5000 * std::sin(a))),
                   short(i == 0 ? 12 : 13), 0});
  }
  big.push_back({big[0].x, big[0].y, 13, 0});
  return big;
}

// The glyph operation takes as many points as the glyph's arrays hold (not the exported
// routine's 10000), beyond the 15000 segment points the engine's store starts with: a
// polygon of 12000 or 20000 corners united with a square across its edge.
TEST(HiddenLineEntry, MoreThanTenThousandPointsAreCombined) {
  for (int corners : {12000, 20000}) {
    QKCharData g;
    FillSmallGlyph(g, {big_polygon(corners), rect(4900, -100, 5300, 100, 0)});
    const int before = g.PointCount();
    Corvex_HiddeinLine(&g, 3);
    auto cs = qk_contours(points_of(g));
    ASSERT_EQ(cs.size(), 1u) << corners;
    EXPECT_EQ(g.m_nContours, 1) << corners;
    EXPECT_GT(g.PointCount(), 5000) << corners;  // corners on a straight run of rounded points go
    EXPECT_LT(g.PointCount(), before) << corners;
    // The circle (area pi r^2 within the polygon's chords) and the square's part outside.
    EXPECT_NEAR(polygon_area2(cs[0]) / 2, M_PI * 5000.0 * 5000.0 + 300 * 200, 2000) << corners;
  }
}

// Beyond the limit of the engine's segment store the glyph stays as it was.
TEST(HiddenLineEntry, MoreThanTheSegmentStoreLeavesTheGlyphAsItWas) {
  corvex_hl::HiddenLineEngine& engine = corvex_hl::hidden_line_engine();
  const int limit = engine.seg_limit;
  engine.seg_limit = 15000;
  QKCharData g;
  FillSmallGlyph(g, {big_polygon(15001), rect(4900, -100, 5300, 100, 0)});
  QkPoints before = points_of(g);
  const int contours = g.m_nContours;
  Corvex_HiddeinLine(&g, 3);
  engine.seg_limit = limit;
  QkPoints after = points_of(g);
  ASSERT_EQ(after.size(), before.size());
  for (int i = 0; i < before.size(); ++i) {
    ASSERT_EQ(after.kind[i], before.kind[i]) << i;
    ASSERT_EQ(after.x[i], before.x[i]) << i;
    ASSERT_EQ(after.y[i], before.y[i]) << i;
  }
  EXPECT_EQ(g.m_nContours, contours);
}

// Outlines drawn the other way round (outer clockwise, counter counter-clockwise, as
// TrueType stores them) come out in the suite's sense: every contour on an even level
// counter-clockwise (sense word +1), every contour on an odd level clockwise (-1).
TEST(HiddenLineEntry, ResultSensesFollowTheNestingLevels) {
  for (int mode : {3, 1}) {
    QKCharData g;
    FillSmallGlyph(g, {rect(0, 0, 600, 600, 0, true), rect(100, 100, 500, 500, 0),
                       rect(200, 200, 400, 400, 0, true), rect(550, 250, 800, 350, 0, true)});
    Corvex_HiddeinLine(&g, mode);
    QkPoints r = points_of(g);
    ASSERT_EQ(qk_contours(r).size(), 3u) << "mode " << mode;
    std::vector<std::int16_t> area(200);
    int st = 0;
    fkhqk_(r.kind.data(), r.x.data(), r.y.data(), r.size(), area.data(), 200, st);
    ASSERT_EQ(st, 0);
    int levels_seen = 0;
    for (int j = 1; j <= 3; ++j) {
      int sense, level, first, last, s2;
      qk4poi_(area.data(), j, sense, level, first, last, s2);
      ASSERT_EQ(s2, 0);
      EXPECT_EQ(sense, level % 2 == 0 ? 1 : -1) << "mode " << mode << " contour " << j;
      levels_seen |= 1 << level;
    }
    EXPECT_EQ(levels_seen, 7) << "mode " << mode;  // levels 0, 1 and 2
  }
}
