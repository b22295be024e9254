// Character print layout over one or more QK fonts.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "glyph_header.h"
#include "heptal.h"
#include "lodrix.h"
#include "print_layout.h"
#include "qk_char_data.h"
#include "scoped_temp_dir.h"

namespace {

struct Font {
  KorrinFileAccessParam param;
  QKFontHeader header{};
  Font(const std::string& path, int unit) {
    param.m_nContainerKind = 0;
    std::snprintf(param.m_szFileName, sizeof param.m_szFileName, "%s", path.c_str());
    param.m_nCommandCode = 1;
    param.m_nUnit = unit;
    param.AllocIOBuffer();
    Lodrix_OpenFont(&param, &header);
  }
  ~Font() { Lodrix_CloseFont(&param); }
  // A box character: left side bearing, width and right side bearing in font units.
  void Add(int number, int lsb, int width, int rsb) {
    QKCharData c;
    const int n = 5;
    GetMemory(&c.m_hX, n * sizeof(float));
    GetMemory(&c.m_hY, n * sizeof(float));
    GetMemory(&c.m_hKinds, n * sizeof(short));
    GetMemory(&c.m_hSelect, n * sizeof(int));
    const float xs[n] = {float(lsb), float(lsb + width), float(lsb + width), float(lsb), float(lsb)};
    const float ys[n] = {0, 0, 10000, 10000, 0};
    const short ks[n] = {12, 13, 13, 13, 13};
    {
      HandleClass x(c.m_hX, 1), y(c.m_hY, 1), k(c.m_hKinds, 1);
      std::memcpy(x.Lock(), xs, sizeof xs);
      std::memcpy(y.Lock(), ys, sizeof ys);
      std::memcpy(k.Lock(), ks, sizeof ks);
    }
    float h[17] = {};
    h[2] = 3; h[3] = float(number); h[5] = 12; h[7] = n; h[8] = float(lsb + width + rsb);
    h[9] = float(lsb); h[10] = float(width); h[11] = float(rsb);
    h[12] = float(lsb); h[13] = float(lsb + width); h[14] = 0; h[15] = 10000; h[16] = 1;
    Jorrel_UpdateCharHeader(&c, h);
    const std::int16_t area[8] = {0, 8, 0, 3, 1, 0, 0, 5};
    Jorrel_UpdateContourHeader(&c, area);
    Lodrix_SaveCharKXY(&param, number, &c);
  }
};

struct Layout {
  PrintLayout l{0, 0, nullptr};
  ~Layout() { Lodrix_FreePrintLayout(&l); }
  const PrintedChar& At(int page, int line, int k) const { return l.pPages[page].pLines[line].pChars[k]; }
  int Lines(int page) const { return l.pPages[page].nCount; }
  int Chars(int page, int line) const { return l.pPages[page].pLines[line].nCount; }
};

// left 0, bottom 0, right, top, direction, extra line 0, extra character 0
std::vector<int> Frame(int count, int right, int top, int dir = 1) { return {count, 0, 0, right, top, dir, 0, 0, 0, 0}; }

}  // namespace

class PrintLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    a = std::make_unique<Font>(dir / "a.qk", 41);
    a->Add(65, 100, 800, 100);    // advance 1000 font units: 100 frame units at size 150
    a->Add(66, 200, 1600, 200);   // 200
    a->Add(87, 0, 40000, 0);      // wider than any frame here
    b = std::make_unique<Font>(dir / "b.qk", 42);
    b->Add(65, 100, 1800, 100);   // 200 in the second font
    b->Add(66, 100, 800, 100);    // 100
  }
  ScopedTempDir dir;
  std::unique_ptr<Font> a, b;
  float size = 150;  // scale 1: a font unit is 0.1 frame units, the body 1500
};

TEST_F(PrintLayoutTest, LinesBreakWhenTheNextCharacterDoesNotFit) {
  std::vector<int> chars = {65, 65, 65, 0, -7, 66};
  std::vector<int> frame = Frame(int(chars.size()), 350, 10000);
  Layout out;
  int status = -1;
  Lodrix_PrintPos_mfm(&a->param, nullptr, 0, 0, chars.data(), &size, frame.data(), &out.l, &status);
  ASSERT_EQ(status, 0);
  ASSERT_EQ(out.l.nCount, 1);
  ASSERT_EQ(out.Lines(0), 2);
  const int y0 = 10000 - 1500 + 375;  // top - pitch + Distance 3750 scaled
  ASSERT_EQ(out.Chars(0, 0), 3);
  EXPECT_EQ(out.At(0, 0, 0).x, 0);
  EXPECT_EQ(out.At(0, 0, 0).y, y0 * 1000);
  EXPECT_EQ(out.At(0, 0, 1).x, 100000);
  EXPECT_EQ(out.At(0, 0, 2).x, 200000);
  EXPECT_EQ(out.At(0, 0, 1).nChar, 65);
  ASSERT_EQ(out.Chars(0, 1), 1);  // 0 and -7 are skipped; 66 (200 wide) no longer fits
  EXPECT_EQ(out.At(0, 1, 0).nChar, 66);
  EXPECT_EQ(out.At(0, 1, 0).x, 0);
  EXPECT_EQ(out.At(0, 1, 0).y, (y0 - 1500) * 1000);
  EXPECT_EQ(out.At(0, 1, 0).nFont, 0);
}

TEST_F(PrintLayoutTest, WideCharactersMissingCharactersAndForcedBreaks) {
  // A character wider than the frame is still placed first on its line.
  std::vector<int> chars = {-1, 87, 65, 90, 65};
  std::vector<int> frame = Frame(int(chars.size()), 1650, 20000);
  Layout out;
  int status = -1;
  Lodrix_PrintPos_mfm(&a->param, nullptr, 0, 0, chars.data(), &size, frame.data(), &out.l, &status);
  ASSERT_EQ(status, 0);
  ASSERT_EQ(out.l.nCount, 1);
  ASSERT_GE(out.Lines(0), 4);
  EXPECT_EQ(out.Chars(0, 0), 0);  // -1 first: an empty first line
  EXPECT_EQ(out.Chars(0, 1), 1);  // the wide character alone
  EXPECT_EQ(out.At(0, 1, 0).nChar, 87);
  // 65 then the missing 90 (the placeholder: an advance of the body size, 1500).
  ASSERT_EQ(out.Chars(0, 2), 2);
  EXPECT_EQ(out.At(0, 2, 1).nChar, 90);
  EXPECT_EQ(out.At(0, 2, 1).x, 100000);
  ASSERT_EQ(out.Chars(0, 3), 1);  // 100 + 1500 + 100 > 1650: the last 65 starts a line
}

TEST_F(PrintLayoutTest, TwoFontsLineByLineAndWholeListByList) {
  std::vector<int> chars = {65, 66, 65};
  std::vector<int> frame = Frame(int(chars.size()), 10000, 20000);
  KorrinFileAccessParam* further[1] = {&b->param};
  {
    Layout out;
    int status = -1;
    Lodrix_PrintPos_mfm(&a->param, further, 1, 1, chars.data(), &size, frame.data(), &out.l, &status);
    ASSERT_EQ(status, 0);
    ASSERT_EQ(out.Lines(0), 2);  // the one line, first in font 0, then in font 1
    for (int line = 0; line < 2; ++line) {
      ASSERT_EQ(out.Chars(0, line), 3);
      for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(out.At(0, line, k).nChar, chars[k]);
        EXPECT_EQ(out.At(0, line, k).nFont, line);
      }
    }
    EXPECT_EQ(out.At(0, 0, 2).x, 300000);  // 100 + 200 in font 0
    EXPECT_EQ(out.At(0, 1, 2).x, 300000);  // 200 + 100 in font 1
  }
  {
    // Mode 0 with a list of two lines: font 0 sets both, then font 1 both.
    std::vector<int> two = {65, -1, 66};
    std::vector<int> f2 = Frame(int(two.size()), 10000, 20000);
    Layout out;
    int status = -1;
    Lodrix_PrintPos_mfm(&a->param, further, 1, 0, two.data(), &size, f2.data(), &out.l, &status);
    ASSERT_EQ(status, 0);
    ASSERT_EQ(out.Lines(0), 4);
    EXPECT_EQ(out.At(0, 0, 0).nFont, 0);
    EXPECT_EQ(out.At(0, 1, 0).nChar, 66);
    EXPECT_EQ(out.At(0, 1, 0).nFont, 0);
    EXPECT_EQ(out.At(0, 2, 0).nChar, 65);
    EXPECT_EQ(out.At(0, 2, 0).nFont, 1);
    EXPECT_EQ(out.At(0, 3, 0).nFont, 1);
  }
  {
    // Mode 1 with two lines: line 1 in both fonts, then line 2 in both.
    std::vector<int> two = {65, -1, 66};
    std::vector<int> f2 = Frame(int(two.size()), 10000, 20000);
    Layout out;
    int status = -1;
    Lodrix_PrintPos_mfm(&a->param, further, 1, 1, two.data(), &size, f2.data(), &out.l, &status);
    ASSERT_EQ(status, 0);
    ASSERT_EQ(out.Lines(0), 4);
    EXPECT_EQ(out.At(0, 0, 0).nChar, 65);
    EXPECT_EQ(out.At(0, 1, 0).nChar, 65);
    EXPECT_EQ(out.At(0, 1, 0).nFont, 1);
    EXPECT_EQ(out.At(0, 2, 0).nChar, 66);
    EXPECT_EQ(out.At(0, 3, 0).nFont, 1);
  }
}

TEST_F(PrintLayoutTest, PagesBreakAtTheBottomAndColumnsRunRightToLeft) {
  std::vector<int> chars = {65, -1, 65, -1, 65};
  std::vector<int> frame = Frame(int(chars.size()), 10000, 3000);
  Layout out;
  int status = -1;
  Lodrix_PrintPos_mfm(&a->param, nullptr, 0, 0, chars.data(), &size, frame.data(), &out.l, &status);
  ASSERT_EQ(status, 0);
  ASSERT_EQ(out.l.nCount, 2);  // two lines fit a page of 3000
  EXPECT_EQ(out.Lines(0), 2);
  EXPECT_EQ(out.At(1, 0, 0).y, (3000 - 1500 + 375) * 1000);
  // Columns: from the right edge leftward, characters downward, centred in the body.
  std::vector<int> col = {65, 65};
  std::vector<int> f2 = Frame(int(col.size()), 10000, 5000, 2);
  Layout c;
  Lodrix_PrintPos_mfm(&a->param, nullptr, 0, 0, col.data(), &size, f2.data(), &c.l, &status);
  ASSERT_EQ(status, 0);
  ASSERT_EQ(c.Chars(0, 0), 2);
  EXPECT_EQ(c.At(0, 0, 0).x, (10000 - 1500 + (1500 - 100) / 2 + 10) * 1000);
  EXPECT_EQ(c.At(0, 0, 1).y, c.At(0, 0, 0).y - 1500 * 1000);
}

TEST_F(PrintLayoutTest, RefusesEmptyListsAndUnknownDirections) {
  std::vector<int> chars = {65};
  std::vector<int> frame = Frame(0, 1000, 1000);
  Layout out;
  int status = 0;
  Lodrix_PrintPos_mfm(&a->param, nullptr, 0, 0, chars.data(), &size, frame.data(), &out.l, &status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(out.l.nCount, 0);
  frame = Frame(1, 1000, 1000, 3);
  Lodrix_PrintPos_mfm(&a->param, nullptr, 0, 0, chars.data(), &size, frame.data(), &out.l, &status);
  EXPECT_EQ(status, 1);
  Lodrix_PrintPosition(&a->param, chars.data(), &size, frame.data(), &out.l, &status);
  EXPECT_EQ(status, 1);
}

TEST_F(PrintLayoutTest, EarlierFormsPlaceRunsOneAfterAnother) {
  std::vector<int> chars = {65, 66, 65};
  std::vector<int> frame = Frame(int(chars.size()), 10000, 20000);
  Layout one;
  int status = -1;
  Lodrix_PrintPosition(&a->param, chars.data(), &size, frame.data(), &one.l, &status);
  ASSERT_EQ(status, 0);
  ASSERT_EQ(one.Lines(0), 1);
  ASSERT_EQ(one.Chars(0, 0), 3);
  EXPECT_EQ(one.At(0, 0, 0).x, 10000);   // the outline's left x: after the bearing
  EXPECT_EQ(one.At(0, 0, 1).x, 120000);  // 100 + 20
  KorrinFileAccessParam* further[1] = {&b->param};
  Layout two;
  Lodrix_PrintPos_mf(&a->param, further, 1, chars.data(), &size, frame.data(), &two.l, &status);
  ASSERT_EQ(status, 0);
  ASSERT_EQ(two.Lines(0), 2);  // the second run begins with a line break
  EXPECT_EQ(two.At(0, 1, 0).nFont, 1);
  EXPECT_EQ(two.At(0, 1, 0).y, two.At(0, 0, 0).y - 1500 * 1000);
}
