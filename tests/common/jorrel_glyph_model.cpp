/*
 * Checks the glyph object, the guards that bring it up to date after an edit, and the functions
 * that exchange its header with plain arrays. The tests build a glyph with fill, open a guard in
 * an inner scope and look at the result after the closing brace, because the guards do their final
 * work in their destructors. Point arrays, header words and the two edges have to agree at that
 * moment, since the extents and widths are derived from them. The copy tests compare block sizes
 * and handles as well as values, so that sharing a block or leaving it too long is noticed.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "glyph_header.h"
#include "heptal.h"

namespace {

// Fills a glyph with the given points (one contour) through the memory library.
void fill(QKCharData& g, const std::vector<float>& xs, const std::vector<float>& ys,
          const std::vector<short>& kinds) {
  const int n = static_cast<int>(xs.size());
  // Header word 7 is the point count that PointCount reports; it must match the arrays allocated
  // below.
  g.m_header[7] = static_cast<std::int16_t>(n);
  GetMemory(&g.m_hX, n * 4);
  GetMemory(&g.m_hY, n * 4);
  GetMemory(&g.m_hKinds, n * 2);
  GetMemory(&g.m_hSelect, n * 4);
  // The lock objects take the handle values as they are now, so they can only be made after
  // GetMemory has filled the slots.
  HandleClass x(g.m_hX, 1), y(g.m_hY, 1), k(g.m_hKinds, 1);
  std::memcpy(x.Lock(), xs.data(), n * 4);
  std::memcpy(y.Lock(), ys.data(), n * 4);
  std::memcpy(k.Lock(), kinds.data(), n * 2);
}

std::vector<float> xs_of(QKCharData& g) {
  HandleClass x(g.m_hX, 1);
  auto* p = static_cast<float*>(x.Lock());
  return std::vector<float>(p, p + g.PointCount());
}

TEST(EditGuard, RoundsHalfAwayFromZero) {
  QKCharData g;
  fill(g, {2.5f, -2.5f, 2.49f, -2.49f, 0.5f}, {0, 0, 0, 0, 0}, {12, 13, 13, 13, 13});
  { QKUpdateClass guard(&g); }
  // The guard has rounded when its scope closed: 2.5 gives 3 and -2.5 gives -3, while 2.49 and
  // -2.49 go to 2 and -2.
  EXPECT_EQ(xs_of(g), (std::vector<float>{3, -3, 2, -2, 1}));
}

TEST(EditGuard, RoundingCanBeSwitchedOff) {
  QKCharData g;
  fill(g, {2.5f, 7.25f}, {0, 0}, {12, 13});
  {
    QKUpdateClass guard(&g);
    // The flag is read when the guard is destroyed, so setting it at any point inside the scope is
    // enough.
    guard.m_round = 0;
  }
  EXPECT_EQ(xs_of(g), (std::vector<float>{2.5f, 7.25f}));
  // The extents are whole numbers even when the points are not: 2.5 is stored as 2 and 7.25 as 7.
  EXPECT_EQ(g.m_header[12], 2);
  EXPECT_EQ(g.m_header[13], 7);
}

TEST(EditGuard, ExtentsWidthsAndContourCount) {
  QKCharData g;
  float header[17] = {};
  header[9] = 40;    // left side bearing
  header[11] = 50;   // right side bearing
  header[12] = 100;  // xmin
  header[13] = 600;  // xmax
  Jorrel_UpdateCharHeader(&g, header);
  // The edges are the extents moved outward by the bearings: 100 - 40 = 60 and 600 + 50 = 650.
  EXPECT_EQ(g.m_lLeftEdge, 60);
  EXPECT_EQ(g.m_lRightEdge, 650);
  fill(g, {100, 600, 600, 100}, {-20, -20, 700, 700}, {12, 13, 13, 13});
  g.m_wAreaLenHigh = 0;
  // The area length counts words: two for the length itself and six for each contour, so 8 gives
  // (8 - 2) / 6 = 1 contour.
  g.m_wAreaLenLow = 8;
  { QKUpdateClass guard(&g); }
  // Word 8 is the distance between the edges, 650 - 60 = 590, and word 10 the distance between the
  // extents, 600 - 100 = 500.
  EXPECT_EQ(g.m_header[8], 590);
  EXPECT_EQ(g.m_header[10], 500);
  EXPECT_EQ(g.m_header[14], -20);
  EXPECT_EQ(g.m_header[15], 700);
  EXPECT_EQ(g.m_nContours, 1);
}

// Edges of a damaged record may lie further apart than any int holds: the advance word and
// the side bearings wrap as 16-bit words do instead of overflowing.
TEST(EditGuard, EdgesFurtherApartThanAnIntWrapAsWords) {
  QKCharData g;
  fill(g, {10, 50}, {0, 0}, {12, 13});
  g.m_lLeftEdge = -52710308;
  g.m_lRightEdge = 2113945088;
  { QKUpdateClass guard(&g); }
  // The distance is 2166655396, above the largest int; its low 16 bits are 35236, which reads as
  // -30300 in a signed word.
  const std::int64_t advance = std::int64_t{2113945088} + 52710308;
  EXPECT_EQ(g.m_header[8], static_cast<std::int16_t>(static_cast<std::uint16_t>(advance & 0xFFFF)));
  g.m_lLeftEdge = 2147483647;
  // Written as a difference because 2147483648 does not fit an int, so the lowest value cannot be
  // a negated int literal.
  g.m_lRightEdge = -2147483647 - 1;
  float h[17];
  Jorrel_CopyCharHeader(&g, h);
  EXPECT_EQ(h[9], static_cast<float>(10.0 - 2147483647.0));
  EXPECT_EQ(h[11], static_cast<float>(-2147483648.0 - 50.0));
}

TEST(EditGuard, NegativeFirstKindGivesExtentsThatIncludeZero) {
  QKCharData g;
  fill(g, {900, 100, 300}, {500, 200, 400}, {-12, 13, 13});
  { QKUpdateClass guard(&g); }
  // The first point, 900 and 500, is left out and zero takes its place: the other two points alone
  // would give minima of 100 and 200.
  EXPECT_EQ(g.m_header[12], 0);
  EXPECT_EQ(g.m_header[13], 300);
  EXPECT_EQ(g.m_header[14], 0);
  EXPECT_EQ(g.m_header[15], 400);
}

TEST(EditGuard, EmptyGlyphHasZeroExtents) {
  QKCharData g;
  { QKUpdateClass guard(&g); }
  for (int i = 8; i <= 15; ++i) EXPECT_EQ(g.m_header[i], 0) << i;
  EXPECT_EQ(g.m_nContours, 0);
}

TEST(EditGuard, ExpandUpdateGivesRoomAndShrinksBack) {
  // Runs once with blocks that move when they are resized, so a pointer or handle kept across a
  // reallocation would show.
  for (bool move : {false, true}) {
    platform::SetMoveOnReAlloc(move);
    QKCharData g;
    std::vector<float> v(10, 1.0f);
    fill(g, v, v, std::vector<short>(10, 13));
    {
      QKExpandUpdate guard(&g);
      // Ten points get room for twenty at once: 20 * 4 = 80 bytes for coordinates and 20 * 2 = 40
      // for kinds, with the new part cleared to zero.
      EXPECT_EQ(guard.Room(), 20);
      EXPECT_EQ(GlobalSize(g.m_hX), 80u);
      EXPECT_EQ(GlobalSize(g.m_hKinds), 40u);
      HandleClass x(g.m_hX, 1);
      EXPECT_EQ(static_cast<float*>(x.Lock())[15], 0.0f);
      // The lock has to go before ExpandSize, which resizes the same block and may move it.
      x.Unlock();
      guard.ExpandSize(5);
      // The new room is the point count plus the size asked for, 10 + 5, and not an addition to
      // the 20 from before.
      EXPECT_EQ(guard.Room(), 15);
    }
    EXPECT_EQ(GlobalSize(g.m_hX), 40u);
    EXPECT_EQ(GlobalSize(g.m_hY), 40u);
    EXPECT_EQ(GlobalSize(g.m_hKinds), 20u);
    EXPECT_EQ(GlobalSize(g.m_hSelect), 40u);
  }
  // The switch is global to the process and would otherwise stay on for the tests that follow.
  platform::SetMoveOnReAlloc(false);
}

TEST(ExpandUpdate, AllocatesEmptyHandles) {
  QKCharData g;
  {
    QKExpandUpdate guard(&g);
    guard.ExpandSize(4);
    EXPECT_NE(g.m_hX, nullptr);
    EXPECT_EQ(GlobalSize(g.m_hSelect), 16u);
  }
  // The point count is still zero when the guard ends, so the room for four points is cut back to
  // nothing.
  EXPECT_EQ(GlobalSize(g.m_hX), 0u);
}

TEST(HeaderFunctions, CopyCharHeaderGivesFreshExtentsAndUnsignedWords) {
  QKCharData g;
  fill(g, {10, 50, 30}, {-5, 80, 20}, {12, 13, 14});
  g.m_header[3] = static_cast<std::int16_t>(-25536);  // 40000 as an unsigned word
  g.m_header[12] = 10;
  g.m_header[13] = 50;
  g.m_lLeftEdge = 0;
  g.m_lRightEdge = 70;
  float h[17];
  Jorrel_CopyCharHeader(&g, h);
  // Words are read as unsigned: -25536 + 65536 = 40000.
  EXPECT_EQ(h[3], 40000.0f);
  EXPECT_EQ(h[7], 3.0f);
  EXPECT_EQ(h[12], 10.0f);
  EXPECT_EQ(h[13], 50.0f);
  EXPECT_EQ(h[14], -5.0f);
  EXPECT_EQ(h[15], 80.0f);
  // The bearings come from the edges and the extents: 10 - 0 = 10 on the left and 70 - 50 = 20 on
  // the right.
  EXPECT_EQ(h[9], 10.0f);
  EXPECT_EQ(h[11], 20.0f);
  EXPECT_EQ(pfx[1], 50.0f);  // the current-glyph pointers are left on the glyph
}

TEST(HeaderFunctions, UpdateCharHeaderTruncatesTowardZero) {
  QKCharData g;
  float h[17] = {};
  h[3] = 65534.0f;
  h[9] = -2.7f;
  h[12] = 10.9f;
  h[11] = 3.5f;
  h[13] = -1.5f;
  Jorrel_UpdateCharHeader(&g, h);
  EXPECT_EQ(g.m_header[3], -2);  // 65534 kept as an unsigned word
  EXPECT_EQ(g.m_header[9], -2);
  EXPECT_EQ(g.m_header[12], 10);
  // The sum is formed before it is cut; cutting both values first would give 10 + 2 = 12.
  EXPECT_EQ(g.m_lLeftEdge, 13);  // trunc(10.9 + 2.7)
  EXPECT_EQ(g.m_lRightEdge, 2);  // trunc(3.5 - 1.5)
}

TEST(HeaderFunctions, ContourHeaderRoundTrip) {
  QKCharData g;
  const std::int16_t area[14] = {0, 14, 0, 1, 1, 1, 0, 4, 0, 5, -1, 2, 3, 6};
  // No size is passed, so the first two words of the array have to hold its true length, here 14.
  Jorrel_UpdateContourHeader(&g, area);
  EXPECT_EQ(g.m_nContours, 2);
  std::int16_t back[14] = {};
  Jorrel_CopyContourHeader(&g, back);
  EXPECT_EQ(std::memcmp(area, back, sizeof area), 0);
  const std::int16_t empty[2] = {0, 0};
  Jorrel_UpdateContourHeader(&g, empty);
  EXPECT_EQ(g.m_nContours, 0);
}

TEST(GlyphObject, CopyFromIsADeepCopy) {
  QKCharData a, b;
  fill(a, {1, 2, 3}, {4, 5, 6}, {12, 13, 13});
  const std::int16_t area[8] = {0, 8, 0, 1, 1, 1, 0, 3};
  Jorrel_UpdateContourHeader(&a, area);
  a.m_editorState[5] = 9;
  std::vector<float> big(50, 7.0f);
  fill(b, big, big, std::vector<short>(50, 13));
  b.CopyFrom(a);
  EXPECT_EQ(b.PointCount(), 3);
  EXPECT_EQ(xs_of(b), (std::vector<float>{1, 2, 3}));
  // The 50 points that the target had before must not leave a longer block behind: 3 points take
  // 12 bytes.
  EXPECT_EQ(GlobalSize(b.m_hX), 12u);
  EXPECT_EQ(b.m_nContours, 1);
  EXPECT_NE(b.m_hX, a.m_hX);
  EXPECT_EQ(b.m_editorState[5], 9);
  // Copying onto itself must not free or resize the arrays before they have been read.
  b.CopyFrom(b);
  EXPECT_EQ(xs_of(b), (std::vector<float>{1, 2, 3}));
}

TEST(GlyphObject, EmptyCopyAndCreationByName) {
  QKCharData empty, copy;
  copy.CopyFrom(empty);
  EXPECT_EQ(copy.m_nContours, 0);
  EXPECT_EQ(GlobalSize(copy.m_hX), 0u);
  CObject* made = CRuntimeClass::CreateObject("QKCharData");
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(QKCharData)));
  EXPECT_EQ(RUNTIME_CLASS(QKCharData)->m_wSchema, 0xFFFFu);
  delete made;
}

TEST(GlyphObject, DestructionFreesEveryArray) {
  const std::size_t live = platform::LiveGlobalBlocks();
  {
    QKCharData g;
    fill(g, {1}, {1}, {12});
    const std::int16_t area[8] = {0, 8, 0, 1, 1, 1, 0, 1};
    Jorrel_UpdateContourHeader(&g, area);
  }
  EXPECT_EQ(platform::LiveGlobalBlocks(), live);
}

// Gives the glyph an auxiliary list of n entries: entry i holds i, 10 i and 100 i.
void fill_aux(QKCharData& g, int n) {
  GetMemory(&g.m_hAuxEntries, n * 2);
  GetMemory(&g.m_hAuxValues1, n * 4);
  GetMemory(&g.m_hAuxValues2, n * 4);
  HandleClass e(g.m_hAuxEntries, 1), v1(g.m_hAuxValues1, 1), v2(g.m_hAuxValues2, 1);
  for (int i = 0; i < n; ++i) {
    static_cast<std::int16_t*>(e.Lock())[i] = static_cast<std::int16_t>(i);
    static_cast<std::int32_t*>(v1.Lock())[i] = 10 * i;
    static_cast<std::int32_t*>(v2.Lock())[i] = 100 * i;
  }
  g.m_nAuxCount = n;
}

std::vector<std::int32_t> aux_of(QKCharData& g) {
  std::vector<std::int32_t> out;
  // Without entries the handles may be null, so nothing is locked.
  if (g.m_nAuxCount <= 0) return out;
  HandleClass e(g.m_hAuxEntries, 1), v1(g.m_hAuxValues1, 1), v2(g.m_hAuxValues2, 1);
  for (int i = 0; i < g.m_nAuxCount; ++i) {
    out.push_back(static_cast<std::int16_t*>(e.Lock())[i]);
    out.push_back(static_cast<std::int32_t*>(v1.Lock())[i]);
    out.push_back(static_cast<std::int32_t*>(v2.Lock())[i]);
  }
  return out;
}

TEST(GlyphObject, AuxiliaryListIsCopiedOnlyFromASourceThatHasOne) {
  const std::size_t live = platform::LiveGlobalBlocks();
  {
    QKCharData plain, withAux, target;
    EXPECT_EQ(plain.m_nAuxCount, 0);
    EXPECT_EQ(plain.m_hAuxEntries, nullptr);
    fill(withAux, {1, 2}, {3, 4}, {12, 13});
    fill_aux(withAux, 3);
    target.CopyFrom(withAux);
    EXPECT_EQ(target.m_nAuxCount, 3);
    EXPECT_EQ(aux_of(target), aux_of(withAux));
    EXPECT_NE(target.m_hAuxEntries, withAux.m_hAuxEntries);
    EXPECT_EQ(GlobalSize(target.m_hAuxValues2), 12u);
    // A source without entries leaves the target's list as it was.
    fill(plain, {5}, {6}, {12});
    // The points are replaced, but the auxiliary list stays.
    target.CopyFrom(plain);
    EXPECT_EQ(target.PointCount(), 1);
    EXPECT_EQ(aux_of(target), aux_of(withAux));
    // A source with a shorter list replaces it.
    QKCharData shorter;
    fill_aux(shorter, 1);
    target.CopyFrom(shorter);
    EXPECT_EQ(aux_of(target), (std::vector<std::int32_t>{0, 0, 0}));
  }
  EXPECT_EQ(platform::LiveGlobalBlocks(), live) << "the destructor frees the auxiliary blocks";
}

TEST(GlyphObject, EmptyCopyKeepsTheFrameAreaAndExactArrays) {
  QKCharData source, target;
  // Values from 1 to 32 cannot be mistaken for an area that was merely cleared.
  for (int i = 0; i < 32; ++i) source.m_editorState[i] = static_cast<unsigned char>(i + 1);
  target.CopyFrom(source);
  EXPECT_EQ(std::memcmp(target.m_editorState, source.m_editorState, 32), 0);
  EXPECT_EQ(target.PointCount(), 0);
  // Arrays longer than the point count are cut to it.
  QKCharData grown;
  fill(grown, {1, 2, 3, 4}, {1, 2, 3, 4}, {12, 13, 13, 13});
  // Lowering the count alone leaves arrays for four points; the copy goes by the count, giving 2 *
  // 4 and 2 * 2 bytes.
  grown.m_header[7] = 2;
  target.CopyFrom(grown);
  EXPECT_EQ(GlobalSize(target.m_hX), 8u);
  EXPECT_EQ(GlobalSize(target.m_hKinds), 4u);
  EXPECT_EQ(GlobalSize(target.m_hSelect), 8u);
}

}  // namespace
