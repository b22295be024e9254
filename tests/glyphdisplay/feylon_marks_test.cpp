// Point marks: side, size and shape of the marks of a contour.
#include <gtest/gtest.h>

#include "feylon.h"
#include "small_glyph.h"

namespace {
void SetLevel(QKCharData& g, int k, int level) {
  auto* h = static_cast<std::int16_t*>(GlobalLock(g.m_hContours));
  h[6 * k + 3] = static_cast<std::int16_t>(level);
  GlobalUnlock(g.m_hContours);
}

TEST(FeylonMarks, CornerMarkOnTheContourSideAndFlippedByNesting) {
  QKCharData g;
  FillSmallGlyph(g, {{{0, 0, 12, 0}, {100, 0, 13, 0}, {100, 100, 13, 0}, {0, 100, 13, 0}, {0, 0, 13, 0}}});
  CRecordDC dc;
  Feylon_ShowQKContourMarks(&dc, &g, 0, RGB(1, 0, 0), RGB(2, 0, 0), RGB(3, 0, 0), RGB(4, 0, 0), 0, 1.0f);
  // A corner mark from 4 to 12 pixels off the point along the outward bisector.
  EXPECT_NE(dc.Text().find("MoveTo(102,-2)\nLineTo(108,-8)"), std::string::npos) << dc.Text();
  EXPECT_NE(dc.Text().find("rgb(2,0,0)"), std::string::npos);
  EXPECT_EQ(colCornerColor, RGB(2, 0, 0));
  SetLevel(g, 0, 1);
  dc.ClearCalls();
  Feylon_ShowQKContourMarks(&dc, &g, 0, 0, 0, 0, 0, 0, 1.0f);
  EXPECT_NE(dc.Text().find("MoveTo(97,2)\nLineTo(91,8)"), std::string::npos) << dc.Text();
  // Out of range: nothing.
  dc.ClearCalls();
  Feylon_ShowQKContourMarks(&dc, &g, 1, 0, 0, 0, 0, 0, 1.0f);
  EXPECT_TRUE(dc.Calls().empty());
}

TEST(FeylonMarks, CurveTickAndUnknownKind) {
  CRecordDC dc;
  // A curve tick: 4 pixels long, starting 2 pixels off the point.
  Feylon_lgemak(50, 50, 14, 0, 1, 0, 1, 1, &dc, 1.0f);
  EXPECT_EQ(dc.Text(), "MoveTo(52,50)\nLineTo(56,50)\n");
  dc.ClearCalls();
  Feylon_lgemak(50, 50, -1, 0, 1, 0, 1, 1, &dc, 1.0f);
  EXPECT_TRUE(dc.Calls().empty());
}
}  // namespace
