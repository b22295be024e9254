// Tamrix: BE characters drawn through the transform and in logical units.
#include <gtest/gtest.h>

#include "raster_dc.h"
#include "small_glyph.h"
#include "tamrix.h"

namespace {
TEST(Tamrix, StraightAndCubicSegmentsFlattenAndDraw) {
  QKCharData g;
  // A square whose top side is a cubic bulging upward.
  FillSmallGlyph(g, {{{0, 0, 13, 0}, {100, 0, 13, 0}, {100, 100, 13, 0}, {70, 140, 14, 0}, {30, 140, 14, 0},
                      {0, 100, 13, 0}, {0, 0, 13, 0}}});
  std::vector<float> xy;
  std::vector<int> counts;
  tamrix::Flatten(&g, xy, counts);
  ASSERT_EQ(counts.size(), 1u);
  // Four points come from the start and the three straight segments; the cubic adds one for each
  // step.
  EXPECT_EQ(counts[0], 4 + tamrix::kCubicSteps);
  float top = 0;
  // Coordinates are stored as x, y pairs, so the odd indexes are the y values. At its middle the
  // cubic reaches 100 + 3/4 * 40 = 130.
  for (size_t i = 1; i < xy.size(); i += 2) top = std::max(top, xy[i]);
  EXPECT_NEAR(top, 130.0f, 0.5f) << "the cubic's highest point is 3/4 of the way to its controls";

  CRecordDC dc;
  Tamrix_DisplayCharacter(&dc, &g, 1, RGB(0, 0, 255));
  EXPECT_NE(dc.Text().find("rgb(0,0,255)"), std::string::npos);
  EXPECT_NE(dc.Text().find("Polyline(0,0 100,0 100,100"), std::string::npos) << dc.Text();

  CRasterDC raster(200, 200);
  Tamrix t;
  t.m_live.drawZoom = t.m_live.zoom = 1000;
  t.DisplayBECharacter(&raster, &g, 0, RGB(0, 0, 0));
  EXPECT_EQ(raster.GetPixel(50, 50), RGB(0, 0, 0));
  // At y 120 the pixel lies beyond the square's side at 100 but under the curve's 130, so it is
  // black only if the bulge is filled too.
  EXPECT_EQ(raster.GetPixel(50, 120), RGB(0, 0, 0));
  EXPECT_EQ(raster.GetPixel(150, 150), RGB(255, 255, 255));
}
}  // namespace
