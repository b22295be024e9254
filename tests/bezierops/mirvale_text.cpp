// Setting a line of text of a BE font into a glyph (Mirvale_SetText).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "be_text.h"
#include "file_access.h"
#include "kerbol.h"
#include "mirvale_glyph.h"
#include "scoped_temp_dir.h"

using mtest::P;

namespace {

// A rectangle from x 0 to w and y 0 to h with the given advance and left side bearing.
void rectangle(QKCharData& g, float w, float h, int advance, int lsb) {
  mtest::make(g, {{12, 0, 0}, {13, w, 0}, {13, w, h}, {13, 0, h}, {13, 0, 0}});
  g.m_header[8] = static_cast<std::int16_t>(advance);
  g.m_header[9] = static_cast<std::int16_t>(lsb);
  g.m_lLeftEdge = -lsb;  // the cell, from which a font file takes the bearings
  g.m_lRightEdge = advance - lsb;
}

struct Box {
  float xmin, xmax, ymin, ymax;
};

// Box of the points of contour c (five points a contour).
Box box_of(QKCharData& g, int c) {
  const auto pts = mtest::points(g);
  Box b{1e9f, -1e9f, 1e9f, -1e9f};
  for (int i = 5 * c; i < 5 * c + 5 && i < static_cast<int>(pts.size()); ++i) {
    b.xmin = std::min(b.xmin, pts[i].x);
    b.xmax = std::max(b.xmax, pts[i].x);
    b.ymin = std::min(b.ymin, pts[i].y);
    b.ymax = std::max(b.ymax, pts[i].y);
  }
  return b;
}

// A BE font holding character 66: a rectangle 400 x 700 with advance 600 and left side
// bearing 100.
class TextFont : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string path = dir / "text.be";
    std::snprintf(access.m_szFileName, sizeof access.m_szFileName, "%s", path.c_str());
    access.m_nCommandCode = 1;
    access.m_nUnit = 37;
    access.AllocIOBuffer();
    Kerbol_OpenFont(&access, &header);
    ASSERT_EQ(access.m_nStatus, 0);
    QKCharData b;
    rectangle(b, 400, 700, 600, 100);
    Kerbol_SaveCharKXY(&access, 66, &b);
    std::memcpy(access.m_szCommand, "read ", 5);
    access.m_FontHeader.Word(QKFontHeader::kCapHeight) = 700;
    access.m_FontHeader.Word(QKFontHeader::kBodySize) = 1000;
    access.m_FontHeader.Word(QKFontHeader::kDistance) = 200;
    mtest::make(destination, {});
  }
  void TearDown() override { Kerbol_CloseFont(&access); }

  int set(std::vector<short> chars, int direction, int fit, int x, int y, float height,
          float length = 0, float spacing = 0) {
    return Mirvale_SetText(&destination, &reading, &access, &text, chars.data(),
                           static_cast<short>(chars.size()), direction, fit, x, y, height,
                           length, spacing);
  }

  ScopedTempDir dir;
  KorrinFileAccessParam access;
  QKFontHeader header{};
  QKCharData destination, reading, text;
};

}  // namespace

TEST_F(TextFont, OneCharacterAtItsSideBearing) {
  rectangle(text, 400, 700, 500, 50);
  EXPECT_EQ(set({65}, 0, 0, 1000, 20, 7.0f), 1);  // height = CapHeight / 100: no scaling
  ASSERT_EQ(destination.PointCount(), 5);
  const Box b = box_of(destination, 0);
  EXPECT_FLOAT_EQ(b.xmin, 1050);
  EXPECT_FLOAT_EQ(b.xmax, 1450);
  EXPECT_FLOAT_EQ(b.ymin, 20);
}

TEST_F(TextFont, FitToTheLength) {
  rectangle(text, 400, 700, 500, 50);
  set({65, 66}, 0, 1, 0, 0, 7.0f, 2200);
  ASSERT_EQ(destination.PointCount(), 10);
  // acc = 500 + 600 = 1100, factor 2: A at 50 .. 450, B at 500 + 100 .. 1000, doubled.
  const Box a = box_of(destination, 0), b = box_of(destination, 1);
  EXPECT_FLOAT_EQ(a.xmin, 100);
  EXPECT_FLOAT_EQ(a.xmax, 900);
  EXPECT_FLOAT_EQ(b.xmin, 1200);
  EXPECT_FLOAT_EQ(b.xmax, 2000);
  EXPECT_FLOAT_EQ(b.ymax, 1400);
}

TEST_F(TextFont, RightToLeftPutsTheFirstCharacterRight) {
  rectangle(text, 400, 700, 500, 50);
  set({65, 66}, 1, 0, 0, 0, 7.0f);
  ASSERT_EQ(destination.PointCount(), 10);
  const Box a = box_of(destination, 0), b = box_of(destination, 1);
  EXPECT_GT(a.xmin, b.xmax);
  EXPECT_FLOAT_EQ(a.xmin, 50 + 600);  // moved right by the second advance
  EXPECT_FLOAT_EQ(b.xmin, 100);
}

TEST_F(TextFont, VerticalTextIsCentredOnTheLargestHalfWidth) {
  for (int direction : {2, 3}) {
    mtest::make(destination, {});
    rectangle(text, 200, 700, 500, 50);
    set({65, 66}, direction, 0, 0, 0, 14.0f);  // factor 2
    ASSERT_EQ(destination.PointCount(), 10);
    const Box a = box_of(destination, 0), b = box_of(destination, 1);
    // Half widths 100 and 200 to the left, then the text 2 x 200 to the right.
    EXPECT_FLOAT_EQ(a.xmin, 2 * (-100) + 400) << direction;
    EXPECT_FLOAT_EQ(b.xmin, 2 * (-200) + 400) << direction;
    EXPECT_FLOAT_EQ((a.xmin + a.xmax) / 2, (b.xmin + b.xmax) / 2) << direction;
    if (direction == 2)
      EXPECT_GT(a.ymin, b.ymax - 1) << "top to bottom: the first character above";
    else
      EXPECT_GT(b.ymin, a.ymin) << "bottom to top: the second character above";
  }
}

TEST_F(TextFont, CapHeightZeroCountsAs10000AndBadArgumentsChangeNothing) {
  access.m_FontHeader.Word(QKFontHeader::kCapHeight) = 0;
  rectangle(text, 400, 700, 500, 50);
  set({65}, 0, 0, 0, 0, 100.0f);  // 100 / 10000 x 100 = 1: no scaling
  EXPECT_FLOAT_EQ(box_of(destination, 0).xmax, 450);
  mtest::make(destination, {});
  EXPECT_EQ(set({65, 66}, 4, 0, 0, 0, 100.0f), 1);
  EXPECT_EQ(set({65, 66}, 0, 2, 0, 0, 100.0f), 1);
  EXPECT_EQ(set({65, 66}, 0, 0, 0, 0, 0.0f), 1);
  EXPECT_EQ(destination.PointCount(), 0);
}
