// Metrics lines, guides and frames on the recording device.
#include <gtest/gtest.h>

#include "feylon_metrics.h"
#include "small_glyph.h"

namespace {
// rfind with position 0 can match only at the start of a call, so a prefix found later in the text
// isn't counted.
int Count(const CRecordDC& dc, const char* prefix) {
  int n = 0;
  for (const auto& c : dc.Calls()) n += c.rfind(prefix, 0) == 0;
  return n;
}

TEST(FeylonMetrics, GridUsesRemainderArithmeticAndSkipsDenseGrids) {
  CRecordDC dc;
  // The remainder of -250 by 100 is -50, which puts the first line at -200 rather than -300.
  // Verticals run from -200 to 200, five lines, and horizontals from -200 to 300, six lines.
  Feylon_DisplayGrids(&dc, nullptr, 0, -250, 300, 250, -250, 100);
  EXPECT_NE(dc.Text().find("MoveTo(-200,-200)"), std::string::npos) << dc.Text();
  EXPECT_EQ(Count(dc, "LineTo"), 5 + 6);
  // 100 units over 3 pixels: no grid.
  CRecordDC dense;
  // The mapping mode comes first because GDI ignores window and viewport extents in its fixed
  // modes.
  dense.SetMapMode(MM_ANISOTROPIC);
  dense.SetWindowExt(100, 100);
  dense.SetViewportExt(3, -3);
  Feylon_DisplayGrids(&dense, nullptr, 0, -1000, 1000, 1000, -1000, 100);
  EXPECT_EQ(Count(dense, "LineTo"), 0);
}

TEST(FeylonMetrics, SlantedSideBearingsFramesAndBoxes) {
  QKCharData g;
  FillSmallGlyph(g, {{{100, -50, 12, 0}, {900, -50, 13, 0}, {900, 700, 13, 0}, {100, -50, 13, 0}}});
  g.m_lLeftEdge = 0;
  g.m_lRightEdge = 1000;
  CRecordDC dc;
  // The tangent of 12 degrees is about 0.21256, so over 32000 units the line shifts by 6801.8. Cut
  // to integers, the left line starts at -6801 and the right one, from 1000, ends at 7801.
  Feylon_DisplayLRSBLine(&dc, 12.0f, &g, RGB(1, 1, 1), 0, nullptr);
  EXPECT_NE(dc.Text().find("MoveTo(-6801,-32000)"), std::string::npos) << dc.Text();
  EXPECT_NE(dc.Text().find("LineTo(7801,32000)"), std::string::npos) << dc.Text();
  // Clearing between calls keeps a line drawn by an earlier function from satisfying a later
  // search.
  dc.ClearCalls();
  Feylon_DisplayBoundingBox(&dc, &g, 0);
  EXPECT_NE(dc.Text().find("MoveTo(0,-50)"), std::string::npos) << dc.Text();
  EXPECT_NE(dc.Text().find("pen 2 0"), std::string::npos) << "dotted pen: " << dc.Text();
  dc.ClearCalls();
  // The numbers fit a 1000-unit square from y -200 to 800, halved about its centre (500,300): its
  // left side is at x 250, between y 550 and 50.
  Feylon_emSquare(&dc, &g, 0, 200, 0, 0.5f, 1000.0f);
  EXPECT_NE(dc.Text().find("MoveTo(250,550)"), std::string::npos) << dc.Text();
  EXPECT_NE(dc.Text().find("LineTo(250,50)"), std::string::npos) << dc.Text();
  dc.ClearCalls();
  // The top is 15000 - 3000 = 12000.
  Feylon_DisplayFrame15000(&dc, &g, 0, 3000, 0);
  EXPECT_NE(dc.Text().find("LineTo(15000,12000)"), std::string::npos) << dc.Text();
  dc.ClearCalls();
  Feylon_DisplayLSBRSB(&dc, &g, 0, 1.0f);
  EXPECT_NE(dc.Text().find("LineTo(-25,25)"), std::string::npos) << dc.Text();
  EXPECT_NE(dc.Text().find("LineTo(1050,50)"), std::string::npos) << dc.Text();
}
}  // namespace
