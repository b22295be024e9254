// The geometry of the editors' area tools: zoom step, rubber shapes, guide-line choice
// and the rotation drag's start copy.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "corvex_point_edits.h"
#include "corvex_transform.h"
#include "editor_shapes.h"
#include "heptal.h"

namespace {

using editorkit::ShapePoint;

// Takes the point count from the glyph and copies that many floats out of the locked array, so the
// result can still be compared after the glyph changes.
std::vector<float> Coordinates(QKCharData& g, bool x) {
  const int n = g.PointCount();
  HandleClass h(x ? g.m_hX : g.m_hY, 1);
  const auto* p = static_cast<const float*>(h.Lock());
  return std::vector<float>(p, p + n);
}

// A glyph of one closed contour with the given points.
void Contour(QKCharData& g, const std::vector<short>& kinds, const std::vector<float>& xs, const std::vector<float>& ys) {
  const int n = static_cast<int>(kinds.size());
  // The earlier arrays go first, because the four handles are filled anew below.
  g.FreeArrays();
  // Word 7 of the header carries the point count: PointCount() has to give 5 once the rotation
  // test has stored its five points here.
  g.m_header[7] = static_cast<std::int16_t>(n);
  GetMemory(&g.m_hX, 4 * n);
  GetMemory(&g.m_hY, 4 * n);
  // Sizes are in bytes: two for each short kind, four for each float coordinate.
  GetMemory(&g.m_hKinds, 2 * n);
  GetMemory(&g.m_hSelect, 4 * n);
  HandleClass hk(g.m_hKinds, 1), hx(g.m_hX, 1), hy(g.m_hY, 1);
  std::copy(kinds.begin(), kinds.end(), static_cast<short*>(hk.Lock()));
  std::copy(xs.begin(), xs.end(), static_cast<float*>(hx.Lock()));
  std::copy(ys.begin(), ys.end(), static_cast<float*>(hy.Lock()));
}

TEST(EditorShapes, ZoomFactorOutsideOneToTenStepsByTwo) {
  struct Case {
    float setting, factor;
  };
  // Both ends of the range are kept, so 1 and 10 come back as they are while 0.5 and 10.5 give 2.
  // NAN compares false with everything, so it reaches the 2 only if the range check is written to
  // accept values, not to reject them.
  for (const Case& c : {Case{1.0f, 1.0f}, Case{2.5f, 2.5f}, Case{10.0f, 10.0f}, Case{0.0f, 2.0f}, Case{0.5f, 2.0f},
                        Case{10.5f, 2.0f}, Case{-3.0f, 2.0f}, Case{NAN, 2.0f}})
    EXPECT_EQ(editorkit::ClampedZoomFactor(c.setting), c.factor) << c.setting;
}

TEST(EditorShapes, CircleEndIsTheSquareOfTheLargerOffset) {
  struct Case {
    CPoint to, end;
  };
  const CPoint down(100, 100);
  // From (100, 100) to (200, 70) the offsets are 100 and -30. The larger size, 100, goes to both
  // axes and each keeps its own sign, which gives (200, 0).
  for (const Case& c : {Case{{200, 70}, {200, 0}}, Case{{70, 300}, {-100, 300}}, Case{{40, 40}, {40, 40}},
                        Case{{130, 160}, {160, 160}}})
    EXPECT_EQ(editorkit::CircleDragEnd(down, c.to), c.end) << c.to.x << "," << c.to.y;
}

TEST(EditorShapes, PolygonsAndStarsNeedThreeCorners) {
  // 361 shows that the corner count has an upper limit as well as the lower one.
  for (int corners : {-1, 0, 1, 2, 361}) {
    EXPECT_TRUE(editorkit::PolygonPoints({0, 0}, 10, 10, corners).empty()) << corners;
    EXPECT_TRUE(editorkit::StarPoints({0, 0}, 10, 5, corners).empty()) << corners;
  }
  // The first corner lies straight above the centre at 200 + 40 = 240, and the walk goes on toward
  // larger x. The first corner is repeated at the end, so four corners make five points.
  const std::vector<ShapePoint> square = editorkit::PolygonPoints({100, 200}, 30, 40, 4);
  ASSERT_EQ(square.size(), 5u);
  const float want[5][2] = {{100, 240}, {130, 200}, {100, 160}, {70, 200}, {100, 240}};
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_NEAR(square[i].x, want[i][0], 1e-3) << i;
    EXPECT_NEAR(square[i].y, want[i][1], 1e-3) << i;
  }
  // Five corners give ten points, outer radius 80 at even places and inner radius 30 at odd ones,
  // plus the closing point.
  const std::vector<ShapePoint> star = editorkit::StarPoints({0, 0}, 80, 30, 5);
  ASSERT_EQ(star.size(), 11u);
  for (size_t i = 0; i + 1 < star.size(); ++i)
    EXPECT_NEAR(std::hypot(star[i].x, star[i].y), i % 2 ? 30 : 80, 1e-3) << i;
  EXPECT_EQ(star.front().x, star.back().x);
  // The third point mirrors the dragged x about the start: 50 - (80 - 50) = 20.
  EXPECT_EQ(editorkit::TriEdgePoints({50, 10}, {80, 60})[2].x, 20);
}

TEST(EditorShapes, NearerGuideLineTakesTheHorizontalAtATie) {
  struct Case {
    int h;
    float dh;
    int v;
    float dv;
    int pick;
  };
  // The answer is 1 for the horizontal line, 2 for the vertical and 0 for neither. An index of -1
  // means there is no such line, and its distance of 0 must not win: {-1, 0, 2, 9} picks the
  // vertical.
  for (const Case& c : {Case{0, 5, 1, 5, 1}, Case{0, 5, 1, 4.9f, 2}, Case{0, 3, 1, 5, 1}, Case{-1, 0, 2, 9, 2},
                        Case{3, 9, -1, 0, 1}, Case{-1, 0, -1, 0, 0}})
    EXPECT_EQ(editorkit::NearerGuideLine(c.h, c.dh, c.v, c.dv), c.pick) << c.dh << " " << c.dv;
}

TEST(EditorShapes, RotationStepsTurnTheStartCopyByTheWholeAngle) {
  // Many small steps give what one turn by their sum gives: the rounding of a step never
  // feeds the next.
  QKCharData stepped, once;
  const std::vector<short> kinds = {12, 13, 13, 13, 13};
  // The fifth point repeats the first and closes a 1000 by 600 rectangle, whose middle is the
  // turning point (600, 400).
  const std::vector<float> xs = {100, 1100, 1100, 100, 100}, ys = {100, 100, 700, 700, 100};
  Contour(stepped, kinds, xs, ys);
  Contour(once, kinds, xs, ys);
  ASSERT_EQ(stepped.PointCount(), 5);
  editorkit::RotationCopy copy;
  // The copy has to be taken before the first turn, while the points are still unrotated.
  copy.Take(stepped);
  for (int i = 0; i < 30; ++i) copy.Turn(stepped, {0}, 3.1f, 600, 400);
  EXPECT_NEAR(copy.Angle(), 93.0f, 1e-3);
  // Turns by the angle the copy summed up and not by a literal 93, since the coordinates are
  // compared exactly and the float sum of thirty steps may differ slightly.
  Corvex_RotateContourWithAxis(&once, 0, copy.Angle(), 600, 400);
  EXPECT_EQ(Coordinates(stepped, true), Coordinates(once, true));
  EXPECT_EQ(Coordinates(stepped, false), Coordinates(once, false));
  copy.Clear();
  EXPECT_FALSE(copy.Taken());
  EXPECT_EQ(copy.Angle(), 0);
}

}  // namespace
