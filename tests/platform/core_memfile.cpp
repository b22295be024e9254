// Files in memory: a shared memory block grows in steps, hands out exactly the bytes
// written, wraps a block it does not own without freeing it, refuses to grow a block
// it may not grow, and carries an archive's values.
#include <gtest/gtest.h>

#include <cstring>

#include "afx_memfile.h"

namespace {

TEST(SharedFile, GrowsInStepsAndDetachesExactlyTheBytesWritten) {
  const std::size_t live = platform::LiveGlobalBlocks();
  HGLOBAL block = nullptr;
  {
    CSharedFile f(GMEM_MOVEABLE, 4096);
    std::vector<std::uint8_t> data(5000);
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i * 7);
    f.Write(data.data(), 3000);
    f.Write(data.data() + 3000, 2000);
    EXPECT_EQ(f.GetLength(), 5000u);
    EXPECT_EQ(f.GetPosition(), 5000u);
    f.SeekToBegin();
    std::vector<std::uint8_t> back(6000);
    EXPECT_EQ(f.Read(back.data(), 6000), 5000u);  // a short read at the end
    back.resize(5000);
    EXPECT_EQ(back, data);
    block = f.Detach();
    EXPECT_EQ(f.GetLength(), 0u);
  }
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(GlobalSize(block), 5000u);  // not the 8192 of the grown block
  EXPECT_EQ(platform::LiveGlobalBlocks(), live + 1);
  GlobalFree(block);
  {
    CSharedFile f;
    f.Write("abc", 3);
  }  // a block the file allocated goes with it
  EXPECT_EQ(platform::LiveGlobalBlocks(), live);
}

TEST(SharedFile, AWrappedBlockIsReadAndLeftToItsOwner) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 6);
  std::memcpy(GlobalLock(block), "korrin", 6);
  GlobalUnlock(block);
  {
    CSharedFile f;
    f.SetHandle(block, FALSE, FALSE);
    EXPECT_EQ(f.GetLength(), 6u);
    char text[8] = {};
    EXPECT_EQ(f.Read(text, 8), 6u);
    EXPECT_STREQ(text, "korrin");
    // No growing allowed: a write beyond the block fails and leaves it as it was.
    f.SeekToEnd();
    EXPECT_THROW(f.Write("x", 1), CFileException);
    EXPECT_EQ(GlobalSize(block), 6u);
  }  // not freed: the file did not own it
  EXPECT_EQ(GlobalSize(block), 6u);
  GlobalFree(block);
}

TEST(SharedFile, CarriesAnArchivesValues) {
  CSharedFile f;
  {
    CArchive ar(&f, CArchive::store | CArchive::bNoFlushOnDelete, 4096);
    ar << static_cast<std::int32_t>(-7) << 1.5f << static_cast<short>(13);
    ar.Flush();
  }
  HGLOBAL block = f.Detach();
  ASSERT_EQ(GlobalSize(block), 4u + 4 + 2);
  CSharedFile in;
  in.SetHandle(block, FALSE, FALSE);
  CArchive ar(&in, CArchive::load, 4096);
  std::int32_t i = 0;
  float x = 0;
  short k = 0;
  ar >> i >> x >> k;
  EXPECT_EQ(i, -7);
  EXPECT_EQ(x, 1.5f);
  EXPECT_EQ(k, 13);
  EXPECT_THROW(ar >> k, CArchiveException);  // nothing beyond the block
  ar.Close();
  in.Detach();
  GlobalFree(block);
}

}  // namespace
