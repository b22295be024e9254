// Screen transform and clip rectangle of the display classes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "display_routine.h"

namespace {

struct Routine : DisplayRoutine {
  using DisplayRoutine::xPos;
  using DisplayRoutine::yPos;
  void Set(int ox, int oy, int zoom, int drawZoom, int sx, int sy) {
    m_live = DisplayParams{ox, oy, zoom, 1, -1, drawZoom, sx, sy};
  }
};

CClipRegion Clip(long l, long b, long r, long t) {
  CClipRegion c;
  c.m_left = l; c.m_bottom = b; c.m_right = r; c.m_top = t;
  return c;
}

}  // namespace

TEST(DisplayTransform, ConstructionClearsLiveSetAndClip) {
  Routine d;
  EXPECT_EQ(d.m_live.zoom, 0);
  EXPECT_EQ(d.m_live.drawZoom, 0);
  EXPECT_EQ(d.m_clip.m_right, 0);
  EXPECT_EQ(d.m_clip.m_top, 0);
}

TEST(DisplayTransform, ForwardConversionsFollowTheTable) {
  struct Case { int ox, oy, dz, sx, sy; float x; int ix; int wantFloatX, wantFloatY, wantIntX, wantIntY; } cases[] = {
      {0, 0, 1000, 0, 0, 123.5f, 123, 124, 124, 123, 123},
      {0, 0, 1000, 0, 0, -123.5f, -123, -124, -124, -123, -123},
      {0, 0, 1000, 0, 0, 40000.f, 40000, 32767, 32767, 32767, 32767},
      {0, 0, 1000, 0, 0, -40000.f, -40000, -32768, -32768, -32768, -32768},
      {100, 200, 2000, 30, 40, 10.f, 10, 190, 380, 190, 380},
      {0, 0, 1500, 0, 0, 1.f, 1, 2, 2, 2, 2},      // 1.5 rounds away from zero
      {0, 0, 1500, 0, 0, -1.f, -1, -2, -2, -2, -2},
      {0, 0, 1000, 0, 0, 0.4f, 0, 0, 0, 0, 0},
      {-7, 3, 333, 5, -5, 100.6f, 100, 26, 39, 26, 39},
  };
  for (const Case& k : cases) {
    Routine d;
    d.Set(k.ox, k.oy, 1000, k.dz, k.sx, k.sy);
    EXPECT_EQ(d.xPos(k.x), k.wantFloatX) << k.x;
    EXPECT_EQ(d.yPos(k.x), k.wantFloatY) << k.x;
    EXPECT_EQ(d.xPos(k.ix), k.wantIntX) << k.ix;
    EXPECT_EQ(d.yPos(k.ix), k.wantIntY) << k.ix;
  }
}

TEST(DisplayTransform, InverseConversionsFollowTheTable) {
  Routine d;
  d.Set(100, 100, 1000, 2000, 0, 0);
  EXPECT_EQ(d.PosX(10), 5 - 100);
  EXPECT_EQ(d.PosY(10), 105);  // the y origin is added
  EXPECT_EQ(d.PosX(11), 6 - 100);  // 5.5 rounds up
  d.Set(0, 0, 1000, 2000, 0, 0);
  EXPECT_FLOAT_EQ(d.LogX(7), 3.0f);   // whole-number division
  EXPECT_FLOAT_EQ(d.LogX(-7), -3.0f); // cut toward zero
  d.Set(10, 20, 1000, 2000, 1, 3);
  EXPECT_FLOAT_EQ(d.LogX(7), 4.0f - 10);
  EXPECT_FLOAT_EQ(d.LogY(7), 5.0f - 20);
  // A drawing zoom of 0 converts as 1000 instead of dividing by zero.
  d.Set(0, 0, 0, 0, 0, 0);
  EXPECT_EQ(d.PosX(17), 17);
  EXPECT_FLOAT_EQ(d.LogY(-4), -4.0f);
}

TEST(DisplayTransform, ScreenPixelsToGlyphUnitsUseZoomAndExtents) {
  Routine d;
  d.Set(0, 0, 500, 1000, 0, 0);
  CRecordDC text;
  EXPECT_FLOAT_EQ(d.GetScreenPixelToLog(&text, 5), 10.0f);
  CRecordDC metric(960, 960, 96);
  metric.SetMapMode(MM_LOMETRIC);  // 2540 / 960 tenths of a millimetre a pixel
  d.Set(0, 0, 1000, 1000, 0, 0);
  EXPECT_NEAR(d.GetScreenPixelToLog(&metric, 96), 254.0f, 1e-3);
}

TEST(DisplayTransform, CheckLimitAndSavedSet) {
  EXPECT_EQ(DisplayRoutine::CheckLimit(40000), 32767);
  EXPECT_EQ(DisplayRoutine::CheckLimit(-40000), -32768);
  EXPECT_EQ(DisplayRoutine::CheckLimit(-5), -5);
  Routine d;
  d.Set(1, 2, 3, 4, 5, 6);
  d.SaveParams();
  d.Set(9, 9, 9, 9, 9, 9);
  d.RestoreParams();
  EXPECT_EQ(d.m_live.originX, 1);
  EXPECT_EQ(d.m_live.drawZoom, 4);
  EXPECT_EQ(d.m_live.scrollY, 6);
}

TEST(ClipRegion, PointAndRectangleTests) {
  const CClipRegion c = Clip(0, 0, 100, 50);
  EXPECT_EQ(c.PtInRect(CPoint(0, 10)), 1);    // left edge inside
  EXPECT_EQ(c.PtInRect(CPoint(10, 50)), 1);   // top edge inside
  EXPECT_EQ(c.PtInRect(CPoint(100, 10)), 0);
  EXPECT_EQ(c.PtInRect(CPoint(10, 0)), 0);
  EXPECT_EQ(c.IsRectOnRect(CRect(90, 60, 120, 40)), 1);
  EXPECT_EQ(c.IsRectOnRect(CRect(100, 60, 120, 40)), 0);
  EXPECT_EQ(c.IsRectOnRect(CRect(10, 80, 20, 50)), 0);
  const CClipRegion fromRect(CRect(-5, 30, 40, -10));
  EXPECT_EQ(fromRect.m_left, -5);
  EXPECT_EQ(fromRect.m_top, 30);
  EXPECT_EQ(fromRect.m_right, 40);
  EXPECT_EQ(fromRect.m_bottom, -10);
}

TEST(ClipRegion, ClipLineCases) {
  const CClipRegion c = Clip(0, 0, 100, 50);
  struct Case { CPoint a, b; int visible; CPoint wa, wb; } cases[] = {
      {{10, 10}, {90, 40}, 1, {10, 10}, {90, 40}},     // inside
      {{0, 20}, {50, 20}, 1, {0, 20}, {50, 20}},       // from the left boundary: unchanged
      {{-10, 60}, {50, 70}, 0, {}, {}},                // both above
      {{-10, 60}, {110, 60}, 0, {}, {}},               // above-left to above-right: top edge
      {{-50, 25}, {150, 25}, 1, {0, 25}, {100, 25}},   // across: clipped at both sides
      {{50, -25}, {50, 75}, 1, {50, 0}, {50, 50}},     // across vertically
      {{-20, -20}, {-5, 80}, 0, {}, {}},               // left of it
      {{90, -20}, {130, 20}, 0, {}, {}},               // misses the bottom-right corner
      {{0, 0}, {100, 50}, 1, {0, 0}, {100, 50}},       // corner to corner
      {{0, 50}, {100, 50}, 0, {}, {}},                 // along the top boundary
  };
  for (const Case& k : cases) {
    CPoint a = k.a, b = k.b;
    EXPECT_EQ(c.ClipLine(a, b), k.visible) << k.a.x << "," << k.a.y << " " << k.b.x << "," << k.b.y;
    if (k.visible) {
      EXPECT_EQ(a, k.wa);
      EXPECT_EQ(b, k.wb);
    }
  }
}

namespace {
// Interval of the segment parameter inside the open rectangle widened by m on every
// side (m < 0 narrows it); false when it is empty.
bool Inside(double x0, double y0, double x1, double y1, double l, double b, double r, double t, double m,
            double& t0, double& t1) {
  t0 = 0; t1 = 1;
  const double dx = x1 - x0, dy = y1 - y0;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x0 - (l - m), (r + m) - x0, y0 - (b - m), (t + m) - y0};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] <= 0) return false;
      continue;
    }
    const double u = q[i] / p[i];
    if (p[i] < 0) t0 = std::max(t0, u);
    else t1 = std::min(t1, u);
  }
  return t0 < t1;
}
}  // namespace

TEST(ClipRegion, ClipLineAgreesWithBruteForceOverRandomSegments) {
  const long L = -100, B = -80, R = 150, T = 120;
  const CClipRegion c = Clip(L, B, R, T);
  std::mt19937 rng(12345);
  std::uniform_int_distribution<int> coord(-400, 400);
  int compared = 0;
  for (int n = 0; n < 20000; ++n) {
    const CPoint a0(coord(rng), coord(rng)), b0(coord(rng), coord(rng));
    double t0, t1;
    const bool surely = Inside(a0.x, a0.y, b0.x, b0.y, L, B, R, T, -2, t0, t1) &&
                        std::hypot((b0.x - a0.x) * (t1 - t0), (b0.y - a0.y) * (t1 - t0)) > 2;
    const bool maybe = Inside(a0.x, a0.y, b0.x, b0.y, L, B, R, T, 2, t0, t1);
    CPoint a = a0, b = b0;
    const int got = c.ClipLine(a, b);
    if (surely) {
      ASSERT_EQ(got, 1) << a0.x << "," << a0.y << " " << b0.x << "," << b0.y;
      // Each clipped end lies on the line of the segment within the rounding of the
      // two moves an end can make, and ends that were inside stay put.
      const double len = std::hypot(double(b0.x - a0.x), double(b0.y - a0.y));
      for (const CPoint& p : {a, b}) {
        const double dist = std::fabs(double(b0.x - a0.x) * (p.y - a0.y) - double(b0.y - a0.y) * (p.x - a0.x)) / len;
        EXPECT_LE(dist, 1.01) << p.x << "," << p.y;
      }
      if (c.PtInRect(a0) && a0.x != L && a0.y != T) {
        EXPECT_EQ(a, a0);
      }
      if (c.PtInRect(b0) && b0.x != L && b0.y != T) {
        EXPECT_EQ(b, b0);
      }
      // The clipped part keeps the direction of the segment.
      EXPECT_GE(double(b.x - a.x) * (b0.x - a0.x) + double(b.y - a.y) * (b0.y - a0.y), 0.0);
      for (const CPoint& p : {a, b}) {
        EXPECT_TRUE(p.x >= L && p.x <= R && p.y >= B && p.y <= T) << p.x << "," << p.y;
      }
      ++compared;
    } else if (!maybe) {
      ASSERT_EQ(got, 0) << a0.x << "," << a0.y << " " << b0.x << "," << b0.y;
      ++compared;
    }
  }
  EXPECT_GT(compared, 19000);
}
