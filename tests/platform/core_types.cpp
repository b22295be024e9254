/*
 * Checks integer scaling and rectangle arithmetic at their edges: halves, signs, overflow and
 * borders.
 */
#include <gtest/gtest.h>

#include "afx_types.h"

TEST(MulDiv, RoundsHalvesAwayFromZero) {
  // 7 * 1000 / 2000 is 3.5 and gives 4; the last product, 4000000000, overflows an int before the
  // division.
  struct Case { int a, b, c, want; } cases[] = {
      {7, 1000, 2000, 4},   {5, 1, 2, 3},          {-5, 1, 2, -3},  {5, -1, 2, -3},
      {-5, -1, 2, 3},       {10, 1000, 2000, 5},   {1, 1, 3, 0},    {2, 1, 3, 1},
      {-2, 1, 3, -1},       {123, 2000, 1000, 246}, {0, 5, 7, 0},
      {2000000000, 2, 4, 1000000000},
  };
  for (const Case& k : cases) EXPECT_EQ(MulDiv(k.a, k.b, k.c), k.want) << k.a << "*" << k.b << "/" << k.c;
}

TEST(MulDiv, RefusesZeroDivisorAndOverflow) {
  EXPECT_EQ(MulDiv(3, 4, 0), -1);
  // 8000000000 does not fit an int; -1 is also the rounded -2 * 1 / 3, so alone it proves no
  // failure.
  EXPECT_EQ(MulDiv(2000000000, 4, 1), -1);
}

TEST(CRect, KeepsEdgesAsGivenAndNormalizes) {
  CRect r(10, 50, 30, 20);  // y-up: top above bottom
  EXPECT_EQ(r.Width(), 20);
  EXPECT_EQ(r.Height(), -30);
  EXPECT_TRUE(r.IsRectEmpty());
  r.NormalizeRect();
  EXPECT_EQ(r, CRect(10, 20, 30, 50));
  EXPECT_TRUE(r.PtInRect(CPoint(10, 20)));
  // x = 30 is the right edge, which lies outside.
  EXPECT_FALSE(r.PtInRect(CPoint(30, 20)));
  r.InflateRect(2, 3);
  EXPECT_EQ(r, CRect(8, 17, 32, 53));
  EXPECT_EQ(r.CenterPoint(), CPoint(20, 35));
  EXPECT_EQ(CPoint(5, 6) - CPoint(1, 1), CSize(4, 5));
}
