// Character merging, appending and text setting over a small QK font.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "corvex_glyphs.h"
#include "corvex_merge.h"
#include "file_access.h"
#include "glyph_header.h"
#include "heptal.h"
#include "lodrix.h"
#include "scoped_temp_dir.h"

using corvex_test::HeadersMatchPoints;
using corvex_test::Points;
using corvex_test::TestGlyph;

namespace {

// Gives five points, numbered from 1: the start at (x0, y0), the other three corners by way of
// (x1, y0), and a closing point. The point counts and indices in the tests rest on this, so point
// 2 is the lower right corner and point 3 the upper right one.
Points box(float x0, float y0, float x1, float y1) {
  Points p;
  p.polygon({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
  return p;
}

// Edges are written straight into the glyph, and the inner block ends the life of refresh before
// the pointer is returned. Whatever its destructor does to the glyph is therefore done when the
// caller goes on.
TestGlyph* with_edges(TestGlyph* t, int left, int right) {
  t->g.m_lLeftEdge = left;
  t->g.m_lRightEdge = right;
  { QKUpdateClass refresh(&t->g); refresh.m_round = 0; }
  return t;
}

// dx and dy are the shift expected on every source point; left and right are the target's edges
// expected after the merge.
struct MergeCase {
  int mode, keep;
  float dx, dy;
  int left, right;
};

// Modes 1 to 4 follow from the edges: 0 - (-50) = 50, 500 - 250 = 250, 500 - (-50) = 550 and 0 -
// 250 = -250. With keep 0, modes 1, 2, 5 and 6 expect the shifted source cell, so mode 2 gives 200
// .. 500, while 3 and 4 widen the old cell to take it in. Box and cell share their midpoint in
// both glyphs (250 and 100), hence the same 150 for modes 5 and 6.
TEST(MergeChar, EveryModePlacesTheSource) {
  // Target: box 100..400 (LSB 100, width 300, RSB 100, edges 0 .. 500). Source as read
  // from a QK font: box 0..200 x 0..300, edges -50 .. 250 (LSB 50, RSB 50, total 300).
  const MergeCase cases[] = {
      {1, 0, 50, 7.5f, 0, 300},     {1, 1, 50, 7.5f, 0, 500},
      {2, 0, 250, 7.5f, 200, 500},  {2, 1, 250, 7.5f, 0, 500},
      {3, 0, 550, 7.5f, 0, 800},    {3, 1, 550, 7.5f, 0, 500},
      {4, 0, -250, 7.5f, -300, 500}, {4, 1, -250, 7.5f, 0, 500},
      {5, 0, 150, 7.5f, 100, 400},  {5, 1, 150, 7.5f, 0, 500},
      {6, 0, 150, 7.5f, 100, 400},  {6, 1, 150, 7.5f, 0, 500},
      {7, 0, 3.25f, -4.5f, 0, 500}, {7, 1, 3.25f, -4.5f, 0, 500},
      {0, 0, 0, 0, 0, 500},         {9, 0, 0, 0, 0, 500},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode) + " keep " + std::to_string(c.keep));
    TestGlyph target(box(100, 0, 400, 500));
    with_edges(&target, 0, 500);
    // All target points start selected, so the check further down shows that the merge clears the
    // old selection as well as setting the new one.
    target.select({1, 1, 1, 1, 1});
    TestGlyph source(box(0, 0, 200, 300));
    with_edges(&source, -50, 250);
    // Taken before the merge, as the reference for the shifted points and for the check that the
    // source kept its coordinates.
    const Points src = source.points();
    Corvex_MergeChar(&target.g, &source.g, 3.25f, -4.5f, 7.5f, c.mode, c.keep);
    const Points q = target.points();
    ASSERT_EQ(q.n(), 10);
    // The target's own five points stay in front, so source point i is found at 5 + i. The shifts
    // are exact in binary, which allows comparison without a tolerance.
    for (int i = 1; i <= 5; ++i) {
      EXPECT_EQ(q.X(5 + i), src.X(i) + c.dx);
      EXPECT_EQ(q.Y(5 + i), src.Y(i) + c.dy);
      EXPECT_EQ(q.K(5 + i), src.K(i));
    }
    EXPECT_EQ(target.selection(), (std::vector<int>{0, 0, 0, 0, 0, 1, 1, 1, 1, 1}));
    EXPECT_EQ(target.g.m_lLeftEdge, c.left);
    EXPECT_EQ(target.g.m_lRightEdge, c.right);
    EXPECT_EQ(target.g.m_nContours, 2);
    EXPECT_TRUE(HeadersMatchPoints(target));
    EXPECT_EQ(source.points().x, src.x);  // the source is not changed
  }
}

// The source box 0..200 has its midpoint at 100; a shift of -100 brings that to 0 and the box to
// -100..100.
TEST(MergeChar, CenterWidthIntoAnEmptyTargetCentresOnZero) {
  TestGlyph target(Points{});
  TestGlyph source(box(0, 0, 200, 300));
  Corvex_MergeChar(&target.g, &source.g, 0, 0, 0, 5, 0);
  const Points q = target.points();
  ASSERT_EQ(q.n(), 5);
  EXPECT_EQ(q.X(1), -100);
  EXPECT_EQ(q.X(2), 100);
}

TEST(MergeChar, EmptySourceMergesNothingButDeselects) {
  TestGlyph target(box(100, 0, 400, 500));
  target.select({1, 1, 1, 1, 1});
  TestGlyph source(Points{});
  Corvex_MergeChar(&target.g, &source.g, 0, 0, 0, 1, 0);
  EXPECT_EQ(target.g.PointCount(), 5);
  EXPECT_EQ(target.selection(), (std::vector<int>(5, 0)));
  EXPECT_TRUE(HeadersMatchPoints(target));
}

// Five points plus five need room for ten, one more than the 9 passed in. The arrays themselves
// hold five, so the refusal has to come before a source point is stored, and slot 7 of the target
// header must still read 5.
TEST(MergeCharPoints, CapacityTooSmallIsStatusOne) {
  const Points t = box(0, 0, 10, 10), s = box(0, 0, 5, 5);
  std::vector<short> k(t.k);
  std::vector<float> x(t.x), y(t.y);
  float ht[17] = {}, hs[17] = {};
  ht[7] = 5;
  hs[7] = 5;
  std::vector<std::int16_t> area(20, 0), sarea(20, 0);
  int status = 0;
  merge_char_points_(k.data(), x.data(), y.data(), 9, ht, area.data(), 20, s.k.data(),
                     s.x.data(), s.y.data(), hs, sarea.data(), 1, 0, 0, 0, 0, status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(ht[7], 5);
}

TEST(AddChar, AppendsRoundedUnselectedAndMovesTheSource) {
  TestGlyph target(box(0, 0, 100, 100));
  with_edges(&target, -10, 200);
  TestGlyph source(box(0.4f, 0, 50, 50));
  Corvex_AddChar(&target.g, &source.g, 0, 0);
  EXPECT_EQ(source.points().X(1), 0.4f);  // (0, 0): the source stays as it was
  Points q = target.points();
  ASSERT_EQ(q.n(), 10);
  // The appended copy is rounded, 0.4 to 0, while the source keeps its fraction.
  EXPECT_EQ(q.X(6), 0);
  EXPECT_EQ(target.selection(), (std::vector<int>(10, 0)));
  EXPECT_EQ(target.g.m_lLeftEdge, -10);
  EXPECT_EQ(target.g.m_lRightEdge, 200);
  EXPECT_TRUE(HeadersMatchPoints(target));
  // The same source is appended once more, behind the ten points already there. Point 12 is its
  // second corner, 50 + 300 = 350, and point 13 its third, with y = 50 - 20 = 30.
  Corvex_AddChar(&target.g, &source.g, 300, -20);
  EXPECT_EQ(source.points().X(2), 350);  // the caller's source moved too
  q = target.points();
  ASSERT_EQ(q.n(), 15);
  EXPECT_EQ(q.X(12), 350);
  EXPECT_EQ(q.Y(13), 30);
  EXPECT_EQ(target.g.m_nContours, 3);
  EXPECT_TRUE(HeadersMatchPoints(target));
}

// --- text setting -------------------------------------------------------------------

// A QK record font with three characters: 65 "A" box 50..350 x 0..500 in a cell
// 0 .. 400; 66 "B" box -30..270 x -100..600 in a cell 0 .. 300 (a negative LSB); 67
// without advance (cell 0 .. 0).
class TextFont : public ::testing::Test {
 protected:
  // Runs before each test, so every test has its own font file. A failed open ends SetUp before
  // the saves; the test body is then skipped, but TearDown still runs.
  void SetUp() override {
    font.m_nContainerKind = KorrinFileAccessParam::kRecordFileQK;
    const std::string path = dir / "text.qk";
    std::snprintf(font.m_szFileName, sizeof font.m_szFileName, "%s", path.c_str());
    font.m_nCommandCode = 1;
    font.AllocIOBuffer();
    Lodrix_OpenFont(&font, &header);
    ASSERT_EQ(font.m_nStatus, 0);
    save(65, box(50, 0, 350, 500), 0, 400);
    save(66, box(-30, -100, 270, 600), 0, 300);
    save(67, box(0, 0, 100, 100), 0, 0);
  }
  void TearDown() override { Lodrix_CloseFont(&font); }
  void save(int number, const Points& p, int left, int right) {
    TestGlyph t(p);
    with_edges(&t, left, right);
    t.g.m_header[2] = 3;  // the stored header's fixed words
    t.g.m_header[3] = static_cast<std::int16_t>(number);
    t.g.m_header[5] = 12;
    // Both results start at -1, so a 0 afterwards proves that the call has set them.
    int ws = -1, fs = -1;
    Lodrix_SaveCharKXY_New(1, &font, number, &t.g, &ws, &fs);
    EXPECT_EQ(ws, 0);
    EXPECT_EQ(fs, 0);
  }
  // Overwrites one 16-bit word of the font's buffer in memory; w counts words, not bytes.
  void set_word(int w, int v) {
    HandleClass b(font.m_hIOBuffer, 1);
    static_cast<std::int16_t*>(b.Lock())[w] = static_cast<std::int16_t>(v);
  }
  // Sets the text with the first character read into the work glyph; the target
  // starts empty. Height 112.5 with CapHeight 11250 gives the scale 1.
  Points set(std::vector<short> codes, int direction, int fitting, float height = 112.5f,
             float length = 0, float spacing = 0, int x = 0, int y = 0) {
    // codes must hold at least one character, because codes[0] is read into work before the text
    // is set. The checks are EXPECT ones, since ASSERT macros need a function returning void.
    TestGlyph target(Points{});
    QKCharData read, work;
    std::memcpy(font.m_szCommand, "read ", 5);
    Lodrix_GetCharKXY(&font, codes[0], &work);
    const int r = Corvex_SetText(&target.g, &read, &font, &work, codes.data(),
                                 static_cast<short>(codes.size()), direction, fitting, x, y,
                                 height, length, spacing);
    EXPECT_EQ(r, 1);
    EXPECT_TRUE(HeadersMatchPoints(target));
    return target.points();
  }
  // Declared first and so destroyed last: the directory outlives font, which TearDown has closed
  // by then.
  ScopedTempDir dir;
  KorrinFileAccessParam font;
  QKFontHeader header{};
};

// Box of contour c (5 points each) of a set text.
struct Box {
  float x0, y0, x1, y1;
};
// c counts from 0 but points from 1, so contour 1 covers points 6 to 10. The limits start
// inverted, so the first point replaces all four.
Box contour_box(const Points& p, int c) {
  Box b{1e9f, 1e9f, -1e9f, -1e9f};
  for (int i = 5 * c + 1; i <= 5 * c + 5; ++i) {
    b.x0 = std::min(b.x0, p.X(i));
    b.x1 = std::max(b.x1, p.X(i));
    b.y0 = std::min(b.y0, p.Y(i));
    b.y1 = std::max(b.y1, p.Y(i));
  }
  return b;
}

// Boxes are listed in text order, whatever the direction: right to left, the first A lies
// rightmost at 750. Horizontally the cells add up: B starts at 400 and its box at 400 - 30 = 370,
// the last A at 400 + 300 + 50 = 750. Vertically the two A's are two body sizes apart, 33750 -
// 3750 = 30000. Spacing counts once per step, so 1000 moves the second character by 1000 and the
// third by 2000.
TEST_F(TextFont, EveryDirection) {
  struct Case {
    const char* name;
    int direction;
    float spacing;
    std::vector<Box> boxes;  // A, B, A
  };
  // Distance 3750, BodySize 15000; A's box 0..300 x 0..500, B's 0..300 x -100..600 as read.
  const Case cases[] = {
      {"left to right", 0, 0, {{50, 0, 350, 500}, {370, -100, 670, 600}, {750, 0, 1050, 500}}},
      {"left to right spaced", 0, 1000,
       {{50, 0, 350, 500}, {1370, -100, 1670, 600}, {2750, 0, 3050, 500}}},
      {"right to left", 1, 0, {{750, 0, 1050, 500}, {370, -100, 670, 600}, {50, 0, 350, 500}}},
      {"top to bottom", 2, 0,
       {{0, 33750, 300, 34250}, {0, 18550, 300, 19250}, {0, 3750, 300, 4250}}},
      {"bottom to top", 3, 0,
       {{0, 3750, 300, 4250}, {0, 18550, 300, 19250}, {0, 33750, 300, 34250}}},
      {"bottom to top spaced", 3, 1000,
       {{0, 3750, 300, 4250}, {0, 19550, 300, 20250}, {0, 35750, 300, 36250}}},
      {"top to bottom spaced", 2, 1000,
       {{0, 35750, 300, 36250}, {0, 19550, 300, 20250}, {0, 3750, 300, 4250}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Points p = set({65, 66, 65}, c.direction, 0, 112.5f, 0, c.spacing);
    // Stops here on a wrong count, because contour_box below reads fifteen points.
    ASSERT_EQ(p.n(), 15);
    for (int k = 0; k < 3; ++k) {
      const Box b = contour_box(p, k);
      EXPECT_EQ(b.x0, c.boxes[k].x0) << k;
      EXPECT_EQ(b.x1, c.boxes[k].x1) << k;
      EXPECT_EQ(b.y0, c.boxes[k].y0) << k;
      EXPECT_EQ(b.y1, c.boxes[k].y1) << k;
    }
  }
}

TEST_F(TextFont, PositionAndHeightScale) {
  // Height 225: scale 2; the text goes to (x, y).
  const Points p = set({65, 66}, 0, 0, 225, 0, 0, 1000, -50);
  const Box a = contour_box(p, 0), b = contour_box(p, 1);
  // Box sides are scaled first and then moved: 2 * 50 + 1000 = 1100 for A, and 2 * (400 - 30) +
  // 1000 = 1740 for B.
  EXPECT_EQ(a.x0, 1100);
  EXPECT_EQ(a.y0, -50);
  EXPECT_EQ(b.x0, 1740);
  // Vertical setting: the widest character's left side sits at x.
  const Points v = set({65, 66}, 2, 0, 225, 0, 0, 1000, 0);
  EXPECT_EQ(contour_box(v, 0).x0, 1000);
}

// The length is measured over the advances, 400 + 300 = 700, not over the outlines, which end at
// 670. The factor is therefore 1400 / 700 = 2, and B ends at 1340.
TEST_F(TextFont, FitToLength) {
  // "AB" left to right runs 700 long; a length of 1400 doubles it.
  const Points p = set({65, 66}, 0, 1, 112.5f, 1400);
  EXPECT_EQ(contour_box(p, 1).x1, 2 * 670);
  // A text without advance is left at its size instead of dividing by zero.
  const Points z = set({67}, 0, 1, 112.5f, 1400);
  ASSERT_EQ(z.n(), 5);
  EXPECT_EQ(contour_box(z, 0).x1, 100);
}

TEST_F(TextFont, CapHeightZeroIsTakenAsTenThousand) {
  set_word(59, 0);
  const Points p = set({65}, 0, 0, 100);  // 100 / 10000 * 100 = 1
  EXPECT_EQ(contour_box(p, 0).x1, 350);
  // With the word back at 11250, height 225 gives 225 / 11250 * 100 = 2, so A's right side moves
  // from 350 to 700.
  set_word(59, 11250);
  const Points q = set({65}, 0, 0, 225);
  EXPECT_EQ(contour_box(q, 0).x1, 700);
}

// Character 68 adds no points, only its advance of 250, so contour 1 is already the third
// character of the text.
TEST_F(TextFont, EmptyCharacterStillAdvances) {
  save(68, Points{}, 0, 250);
  const Points p = set({65, 68, 65}, 0, 0);
  ASSERT_EQ(p.n(), 10);
  EXPECT_EQ(contour_box(p, 1).x0, 400 + 250 + 50);
}

}  // namespace
