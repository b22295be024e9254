// Dorvel: SC scan characters drawn as their runs.
#include <gtest/gtest.h>

#include "dorvel.h"
#include "heptal.h"
#include "sc_records.h"

namespace {
// Two lines: line 0 with runs 1..3 and 5..9, line 1 empty.
void TwoLines(SCCharData& c) {
  GetMemory(&c.m_hRuns, SCCharData::kRunBytes);
  GetMemory(&c.m_hLines, SCCharData::kLineBytes);
  auto* R = static_cast<std::int16_t*>(GlobalLock(c.m_hRuns));
  auto* I = static_cast<std::int32_t*>(GlobalLock(c.m_hLines));
  const std::int16_t runs[] = {1, 3, 5, 9, sc_records::kTerminator, sc_records::kTerminator};
  std::copy(std::begin(runs), std::end(runs), R);
  I[0] = 6;
  I[1] = 2;
  I[2] = 1;
  I[3] = 6;
  GlobalUnlock(c.m_hRuns);
  GlobalUnlock(c.m_hLines);
}

TEST(Dorvel, RunsScaledToTheTargetBodyAndDrawn) {
  SCCharData c;
  TwoLines(c);
  // Scan line 0 is the first pixel column: its runs go up along x 0.5 (pixels 2 to 3
  // and 6 to 9, rows 0 to 2 and 4 to 8 above a y minimum of 1).
  const auto runs = dorvel::PlacedRuns(&c, 0, 0, 1, 1, 10, 0, 100, 0);
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_FLOAT_EQ(runs[0].x1, 5.0f);
  EXPECT_FLOAT_EQ(runs[0].x2, 5.0f);
  EXPECT_FLOAT_EQ(runs[0].y1, 0.0f);
  EXPECT_FLOAT_EQ(runs[0].y2, 20.0f);
  EXPECT_FLOAT_EQ(runs[1].y1, 40.0f);
  EXPECT_FLOAT_EQ(runs[1].y2, 80.0f);
  // The character's x and y minimum place the first column and the lowest pixel.
  c.m_header[12] = 4, c.m_header[14] = 3;
  const auto placed = dorvel::PlacedRuns(&c, 0, 0, 1, 1, 10, 0, 10, 0);
  EXPECT_FLOAT_EQ(placed[0].x1, 3.5f);
  EXPECT_FLOAT_EQ(placed[0].y1, 2.0f);
  c.m_header[12] = c.m_header[14] = 0;
  // Rotated by 90 degrees, y becomes minus x.
  const auto turned = dorvel::PlacedRuns(&c, 0, 0, 1, 1, 10, 90, 10, 0);
  EXPECT_NEAR(turned[1].x2, -8.0f, 1e-4);
  EXPECT_NEAR(turned[1].y2, 0.5f, 1e-4);
  CRecordDC dc;
  Dorvel_DisplayCharacter(&dc, &c, RGB(255, 0, 0), 0, 0, 1, 1, 10, 0, 10);
  EXPECT_NE(dc.Text().find("MoveTo(0,4)"), std::string::npos) << dc.Text();
  EXPECT_NE(dc.Text().find("LineTo(0,8)"), std::string::npos) << dc.Text();
  SCCharData empty;
  Dorvel_DisplayCharacter(&dc, &empty, 0, 0, 0, 1, 1, 10, 0, 10);  // nothing, no crash
}
}  // namespace

namespace {
TEST(Dorvel, DamagedLinesEndAtTheirFirstBadPairAndAtTheWordsInUse) {
  SCCharData c;
  GetMemory(&c.m_hRuns, SCCharData::kRunBytes);
  GetMemory(&c.m_hLines, SCCharData::kLineBytes);
  auto* R = static_cast<std::int16_t*>(GlobalLock(c.m_hRuns));
  auto* I = static_cast<std::int32_t*>(GlobalLock(c.m_hLines));
  // Line 0: (1,3), then (2,6) overlapping it: the line ends after the first pair.
  // Line 1: starts at the smallest int. Line 2: unterminated, past the 9 words in use.
  const std::int16_t runs[] = {1, 3, 2, 6, sc_records::kTerminator, 4, 7, 8, 9, 10, 11, 12, 13};
  std::copy(std::begin(runs), std::end(runs), R);
  I[0] = 9;
  I[1] = 3;
  I[2] = 1;
  I[3] = INT32_MIN;
  I[4] = 6;
  GlobalUnlock(c.m_hRuns);
  GlobalUnlock(c.m_hLines);
  const auto placed = dorvel::PlacedRuns(&c, 0, 0, 1, 1, 10, 0, 10, 0);
  ASSERT_EQ(placed.size(), 3u);  // (1,3) of line 0; (4,7) and (8,9) of line 2
  EXPECT_FLOAT_EQ(placed[0].y2, 2.0f);
  EXPECT_FLOAT_EQ(placed[2].x1, 2.5f);
  EXPECT_FLOAT_EQ(placed[2].y2, 8.0f);
}
}  // namespace
