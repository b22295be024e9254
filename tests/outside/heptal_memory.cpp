/*
 * Exercises the global memory calls and, on top of them, the slot helpers and the classes that
 * hold locks or temporary buffers. The first tests follow a block through allocation, locking,
 * resizing and freeing, checking that its handle stays the same even when its address changes. The
 * later ones compare the number of live blocks before and after, so a leaked block shows up as a
 * difference. The move-on-resize setting and that block count are shared by the whole process, so
 * a test that turns the setting on turns it off again at its end.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "heptal.h"
#include "qk_char_data.h"

namespace {

// An odd size such as 37 shows that the reported size is the one requested, not a rounded one.
TEST(GlobalMemory, ZeroFilledExactSizeAndNestedLocks) {
  HGLOBAL h = GlobalAlloc(GHND, 37);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(GlobalSize(h), 37u);
  auto* p = static_cast<unsigned char*>(GlobalLock(h));
  for (int i = 0; i < 37; ++i) EXPECT_EQ(p[i], 0);
  EXPECT_EQ(GlobalLock(h), p);
  EXPECT_EQ(GlobalLockCount(h), 2u);
  EXPECT_EQ(GlobalHandle(p), h);
  // The result tells whether the block is still locked: the count goes from 2 to 1 (true), then
  // from 1 to 0 (false).
  EXPECT_TRUE(GlobalUnlock(h));
  EXPECT_FALSE(GlobalUnlock(h));
  EXPECT_EQ(GlobalFree(h), nullptr);
}

// Runs once with resizing free to stay in place and once with a forced move; the results must not
// differ.
TEST(GlobalMemory, ReAllocKeepsContentAndZeroFillsGrowth) {
  for (bool move : {false, true}) {
    platform::SetMoveOnReAlloc(move);
    HGLOBAL h = GlobalAlloc(GHND, 8);
    // A nonzero fill, so that kept bytes can be told from the cleared growth.
    std::memset(GlobalLock(h), 0x7F, 8);
    GlobalUnlock(h);
    ASSERT_EQ(GlobalReAlloc(h, 64, GMEM_MOVEABLE | GMEM_ZEROINIT), h);
    EXPECT_EQ(GlobalSize(h), 64u);
    auto* p = static_cast<unsigned char*>(GlobalLock(h));
    for (int i = 0; i < 8; ++i) EXPECT_EQ(p[i], 0x7F);
    for (int i = 8; i < 64; ++i) EXPECT_EQ(p[i], 0);
    EXPECT_EQ(GlobalHandle(p), h);
    GlobalUnlock(h);
    ASSERT_EQ(GlobalReAlloc(h, 4, GMEM_MOVEABLE | GMEM_ZEROINIT), h);
    EXPECT_EQ(GlobalSize(h), 4u);
    GlobalFree(h);
  }
  platform::SetMoveOnReAlloc(false);
}

// Blocks of every size, cleared or not, resized twice (out of their first allocation and
// within their own): contents kept, growth cleared, the handle found from the address.
TEST(GlobalMemory, BlocksOfEverySizeKeepTheirHandleThroughResizes) {
  // Includes an empty block, both sides of 65536, and blocks allocated without clearing.
  const struct {
    SIZE_T bytes;
    UINT flags;
  } cases[] = {{0, GHND},          {1, GHND},          {65535, GHND},        {65536, GHND},
               {300000, GHND},     {1, GMEM_MOVEABLE}, {65536, GMEM_MOVEABLE}, {300000, GMEM_MOVEABLE}};
  for (bool move : {false, true}) {
    platform::SetMoveOnReAlloc(move);
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << c.bytes << " bytes, flags " << c.flags << ", move " << move);
      const std::size_t live = platform::LiveGlobalBlocks();
      HGLOBAL h = GlobalAlloc(c.flags, c.bytes);
      ASSERT_NE(h, nullptr);
      EXPECT_EQ(platform::LiveGlobalBlocks(), live + 1);
      auto* p = static_cast<unsigned char*>(GlobalLock(h));
      ASSERT_NE(p, nullptr);
      EXPECT_EQ(GlobalHandle(p), h);
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % alignof(std::max_align_t), 0u);
      // The contents of a block allocated without GMEM_ZEROINIT are undefined, so they are not
      // looked at.
      if (c.flags & GMEM_ZEROINIT)
        for (SIZE_T i = 0; i < c.bytes; ++i) ASSERT_EQ(p[i], 0) << i;
      // Since 7 is odd, the pattern takes 256 different values before it repeats, so bytes copied
      // to a slightly wrong offset are noticed.
      for (SIZE_T i = 0; i < c.bytes; ++i) p[i] = static_cast<unsigned char>(i * 7 + 1);
      GlobalUnlock(h);
      // Both sizes derive from the original one: 300000 grows to 300100, then to 600200. Nothing
      // is written between the two, so the bytes from the original size onward must be zero both
      // times.
      for (SIZE_T grown : {c.bytes + 100, 2 * c.bytes + 200}) {
        ASSERT_EQ(GlobalReAlloc(h, grown, GMEM_MOVEABLE | GMEM_ZEROINIT), h);
        EXPECT_EQ(GlobalSize(h), grown);
        p = static_cast<unsigned char*>(GlobalLock(h));
        EXPECT_EQ(GlobalHandle(p), h);
        for (SIZE_T i = 0; i < c.bytes; ++i) ASSERT_EQ(p[i], static_cast<unsigned char>(i * 7 + 1)) << i;
        for (SIZE_T i = c.bytes; i < grown; ++i) ASSERT_EQ(p[i], 0) << i;
        GlobalUnlock(h);
      }
      EXPECT_EQ(GlobalFree(h), nullptr);
      EXPECT_EQ(platform::LiveGlobalBlocks(), live);
    }
  }
  platform::SetMoveOnReAlloc(false);
}

TEST(GlobalMemory, MoveModeMovesEveryBlock) {
  platform::SetMoveOnReAlloc(true);
  HGLOBAL h = GlobalAlloc(GHND, 100);
  void* before = GlobalLock(h);
  GlobalUnlock(h);
  // The size is unchanged, so a new address can come only from the move setting.
  GlobalReAlloc(h, 100, GMEM_MOVEABLE);
  void* after = GlobalLock(h);
  GlobalUnlock(h);
  EXPECT_NE(before, after);
  GlobalFree(h);
  platform::SetMoveOnReAlloc(false);
}

TEST(Heptal, GetMemoryOnAFullSlotFreesTheOldBlock) {
  const std::size_t live = platform::LiveGlobalBlocks();
  HGLOBAL slot = nullptr;
  GetMemory(&slot, 100);
  GetMemory(&slot, 200);
  EXPECT_EQ(platform::LiveGlobalBlocks(), live + 1);
  EXPECT_EQ(GlobalSize(slot), 200u);
  FreeHandle(&slot);
  EXPECT_EQ(slot, nullptr);
  FreeHandle(&slot);  // an empty slot is left alone
  EXPECT_EQ(platform::LiveGlobalBlocks(), live);
}

TEST(Heptal, GetMemoryUnclearedFreesTheOldBlockAndGivesTheSize) {
  const std::size_t live = platform::LiveGlobalBlocks();
  HGLOBAL slot = nullptr;
  GetMemoryUncleared(&slot, 40);
  ASSERT_NE(slot, nullptr);
  GlobalLock(slot);  // a locked block is freed all the same
  GetMemoryUncleared(&slot, 12);
  EXPECT_EQ(GlobalSize(slot), 12u);
  EXPECT_EQ(GlobalLockCount(slot), 0u);
  EXPECT_EQ(platform::LiveGlobalBlocks(), live + 1);
  FreeHandle(&slot);
  EXPECT_EQ(platform::LiveGlobalBlocks(), live);
}

// A second Lock on the same object returns the pointer it already has without raising the count.
// The object built with 1 locks at once, which brings the count to 2, and the end of the scope
// gives both locks back.
TEST(Heptal, HandleClassHoldsOneLockAndReleasesIt) {
  HGLOBAL slot = nullptr;
  GetMemory(&slot, 16);
  {
    HandleClass a(slot, 0);
    void* p = a.Lock();
    EXPECT_EQ(a.Lock(), p);
    EXPECT_EQ(GlobalLockCount(slot), 1u);
    HandleClass b(slot, 1);
    EXPECT_EQ(GlobalLockCount(slot), 2u);
  }
  EXPECT_EQ(GlobalLockCount(slot), 0u);
  HandleClass none;
  EXPECT_EQ(none.Lock(), nullptr);
  FreeHandle(&slot);
}

TEST(Heptal, TempBufferIsZeroFilledAndFreed) {
  const std::size_t live = platform::LiveGlobalBlocks();
  {
    GetTempBuffer buf(400);
    auto* p = static_cast<unsigned char*>(buf.Lock());
    for (int i = 0; i < 400; ++i) ASSERT_EQ(p[i], 0);
    EXPECT_EQ(buf.Size(), 400u);
  }
  EXPECT_EQ(platform::LiveGlobalBlocks(), live);
}

// With 10 in the header the buffer must have room for index 10, hence at least 11. A nested object
// redirects the two global pointers to its own buffer, and its destructor puts the outer ones
// back.
TEST(Heptal, TempForQKReportsCapacityAndNests) {
  QKCharData glyph;
  glyph.m_header[7] = 10;
  GetTempForQK outer(&glyph);
  EXPECT_GE(outer.Capacity(), 11);
  float* outer_pc = pc;
  float* outer_pds = pds;
  pc[10] = 5.0f;
  {
    GetTempForQK inner(nullptr);
    EXPECT_NE(pc, outer_pc);
    inner.ExpandTemp(2000);
    EXPECT_GE(inner.Capacity(), 2000);
    pds[1999] = 1.0f;
    // Without an argument the buffer grows by a fixed step from its current capacity, here 2000,
    // and the contents survive.
    inner.ExpandTemp();
    EXPECT_EQ(inner.Capacity(), 2000 + GetTempForQK::kGrowStep);
    EXPECT_EQ(pds[1999], 1.0f);
  }
  EXPECT_EQ(pc, outer_pc);
  EXPECT_EQ(pds, outer_pds);
  // Growing may move the buffer, so the value is read through the global pointer again, not
  // through the copy saved earlier.
  outer.ExpandTemp(500);
  EXPECT_EQ(pc[10], 5.0f);
}

}  // namespace
