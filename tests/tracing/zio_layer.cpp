// The zio file and memory layer and the error structure.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "error_structure.h"
#include "scoped_temp_dir.h"
#include "zio.h"

namespace {

// Checks error recording, file access and memory handling of the zio layer by comparing return
// codes, output values and recorded entries. Tests that read recorded errors declare a Fresh
// first, or scope an ErrorStructure themselves, so that failing calls record into an object the
// test can inspect. Entries pile up in it for the whole test, which makes the order of the failing
// calls matter to the indices checked. The file tests work inside a ScopedTempDir, and the failure
// switches in zio:: are set just before the calls they should hit and turned off afterwards.
struct Fresh {
  ErrorStructure errors;
  // Must stay declared after errors: members are built in declaration order and destroyed in
  // reverse, so the scope always refers to a live object.
  ErrorStructureScope scope{errors};
};

TEST(ErrorStructure, RecordsUpToTwentyEntriesKeepingInnerNumbers) {
  Fresh f;
  erro_io(3, "a_very_long_routine_name", 0, 5, 48, 0, 0, "the path");
  erro_io(7, "caller", 0, 0, 0, 0, 0, "0 kept");
  EXPECT_EQ(f.errors.depth, 2);
  EXPECT_STREQ(f.errors.entries[0].name, "a_very_long_rou");  // cut to 15
  EXPECT_EQ(f.errors.entries[0].position, 3);
  EXPECT_EQ(f.errors.entries[1].position, 7);
  EXPECT_EQ(f.errors.text_number, 48);    // a caller passing 0 keeps the callee's number
  EXPECT_EQ(f.errors.system_error, 5);
  EXPECT_STREQ(f.errors.extra_text, "the path");  // "0..." leaves the text unchanged
  erro_io(1, "x", 0, 0, 0, 0, 0, "");
  EXPECT_STREQ(f.errors.extra_text, "");  // an empty text clears it
  // Three entries exist already, so i = 0 to 16 fill places 4 to 20. The remaining 13 calls change
  // neither the depth nor the text number, which stays at 50 + 16 = 66.
  for (int i = 0; i < 30; ++i) erro_io(static_cast<short>(i), "r", 9, 0, static_cast<short>(50 + i), 0, 0, "");
  EXPECT_EQ(f.errors.depth, 20);
  EXPECT_EQ(f.errors.text_number, 50 + 16);  // the 20th entry was the last recorded
  EXPECT_EQ(f.errors.code, 9);
  const std::string long_text(300, 'z');
  // Its scope opens while that of f is still active, so the next error goes into g and leaves the
  // full list of f alone.
  Fresh g;
  erro_io(1, "r", 0, 0, 0, 0, 0, long_text.c_str());
  EXPECT_EQ(std::strlen(g.errors.extra_text), 141u);
  char out[2000];
  print_error_structure(g.errors, out, sizeof out);
  EXPECT_NE(std::string(out).find("Fehlerstruktur"), std::string::npos);
  EXPECT_NE(std::string(out).find("Funktionsname r"), std::string::npos);
}

TEST(ErrorStructure, EachLibraryRecordsIntoItsOwnObject) {
  ErrorStructure a, b;
  {
    ErrorStructureScope sa(a);
    erro_io(1, "in_a", 0, 0, 1, 0, 0, "");
    {
      ErrorStructureScope sb(b);
      erro_io(2, "in_b", 0, 0, 2, 0, 0, "");
    }
    // The inner scope has ended, so recording returns to a: it holds positions 1 and 3, while b
    // keeps only its own entry.
    erro_io(3, "in_a", 0, 0, 3, 0, 0, "");
  }
  EXPECT_EQ(a.depth, 2);
  EXPECT_EQ(b.depth, 1);
  EXPECT_STREQ(b.entries[0].name, "in_b");
}

TEST(ZioFiles, OpenModesAndTheirErrors) {
  Fresh f;
  ScopedTempDir dir;
  const std::string path = dir / "f.bin";
  int h = 0;
  EXPECT_EQ(zioopen(path.c_str(), 2, 0, h), zio::kBadMode);
  EXPECT_EQ(f.errors.entries[0].position, 1);
  EXPECT_STREQ(f.errors.extra_text, path.c_str());
  EXPECT_EQ(zioopen(path.c_str(), 0, 0, h), zio::kOpenFailed);
  EXPECT_EQ(f.errors.entries[1].position, 2);
  EXPECT_NE(f.errors.system_error, 0);
  // Mode 1 opens for writing, but with flag 0 a file that does not exist is still an error; flag 1
  // below creates it.
  EXPECT_EQ(zioopen(path.c_str(), 1, 0, h), zio::kOpenFailed);  // no create flag
  ASSERT_EQ(zioopen(path.c_str(), 1, 1, h), 0);
  const unsigned char bytes[4] = {0x0d, 0x0a, 0x1a, 0x00};  // binary: nothing translated
  EXPECT_EQ(ziowrite(h, bytes, 4), 0);
  long length = 0;
  EXPECT_EQ(zioflen(h, length), 0);
  EXPECT_EQ(length, 4);
  EXPECT_EQ(zioseek(h, 0), 0);
  std::uint16_t got = 0;
  unsigned char back[8] = {};
  // Eight bytes are asked for and four exist: zioread returns 0 and gives the count in got. Only
  // the next read, which finds nothing, returns kEndOfFile. ziohread differs, reporting the end on
  // the partial read itself.
  EXPECT_EQ(zioread(h, back, 8, got), 0);
  EXPECT_EQ(got, 4);
  EXPECT_EQ(std::memcmp(back, bytes, 4), 0);
  EXPECT_EQ(zioread(h, back, 8, got), zio::kEndOfFile);
  EXPECT_EQ(ziochsize(h, 2), 0);
  EXPECT_EQ(zioflen(h, length), 0);
  EXPECT_EQ(length, 2);
  EXPECT_EQ(zioclose(h), 0);
  EXPECT_EQ(zioclose(h), zio::kCloseFailed);
  // Truncation on open.
  ASSERT_EQ(zioopen(path.c_str(), 1, 3, h), 0);
  // The file still held 2 bytes after ziochsize, so a length of 0 shows that the open with flag 3
  // emptied it.
  EXPECT_EQ(zioflen(h, length), 0);
  EXPECT_EQ(length, 0);
  zioclose(h);
  EXPECT_EQ(zioseek(-1, 10), zio::kSeekFailed);
  EXPECT_EQ(zioread(-1, back, 8, got), zio::kReadFailed);
  EXPECT_EQ(ziowrite(-1, back, 8), zio::kWriteFailed);
  EXPECT_EQ(ziorename(path.c_str(), (dir / "g.bin").c_str()), 0);
  // The first rename took the source away. A failed rename returns the same code as a failed
  // delete.
  EXPECT_EQ(ziorename(path.c_str(), (dir / "h.bin").c_str()), zio::kDeleteFailed);
  EXPECT_EQ(ziodelete((dir / "g.bin").c_str()), 0);
  EXPECT_EQ(ziodelete((dir / "g.bin").c_str()), zio::kDeleteFailed);
}

TEST(ZioFiles, BlockReadCountsWhatWasRead) {
  Fresh f;
  ScopedTempDir dir;
  std::vector<unsigned char> data(200000);
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<unsigned char>(i * 7);
  const std::string path = dir.Write("big.bin", std::string(data.begin(), data.end()));
  int h = 0;
  ASSERT_EQ(zioopen(path.c_str(), 0, 0, h), 0);
  // The filler 0xee makes bytes that the read did not touch recognisable; it is renewed before the
  // short read so that back[50000] can show nothing was written past the end.
  std::vector<unsigned char> back(300000, 0xee);
  std::int32_t got = 0;
  EXPECT_EQ(ziohread(h, back.data(), 150000, got), 0);
  EXPECT_EQ(got, 150000);
  EXPECT_EQ(std::memcmp(back.data(), data.data(), 150000), 0);
  std::fill(back.begin(), back.end(), 0xee);
  // A short read at the end: the 50,000 bytes there are counted and copied, then the end
  // of file is reported.
  EXPECT_EQ(ziohread(h, back.data(), 100000, got), zio::kEndOfFile);
  EXPECT_EQ(got, 50000);
  EXPECT_EQ(std::memcmp(back.data(), data.data() + 150000, 50000), 0);
  EXPECT_EQ(back[50000], 0xee);
  // Without a transfer buffer: the allocation is retried 2,048 bytes smaller.
  zioseek(h, 0);
  zio::fail_transfer_allocations(3);
  EXPECT_EQ(ziohread(h, back.data(), 70000, got), 0);
  EXPECT_EQ(got, 70000);
  zioseek(h, 0);
  // More failures than a 4,000 byte request can survive when it shrinks by 2,048 each time, so the
  // read gives up with kNoBuffer.
  zio::fail_transfer_allocations(100);
  EXPECT_EQ(ziohread(h, back.data(), 4000, got), zio::kNoBuffer);
  zio::fail_transfer_allocations(0);
  zioclose(h);
}

TEST(ZioMemory, ReallocationTable) {
  auto* a = static_cast<int*>(zmemhalloc(10, sizeof(int)));
  ASSERT_NE(a, nullptr);
  for (int i = 0; i < 10; ++i) a[i] = i + 1;
  // The arguments are the old count, the new count and the element size. The old pointer must not
  // be used after the call, whether it succeeds or fails.
  auto* b = static_cast<int*>(zmemrehalloc(a, 10, 20, sizeof(int)));
  ASSERT_NE(b, nullptr);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(b[i], i + 1);
  auto* c = static_cast<int*>(zmemrehalloc(b, 20, 5, sizeof(int)));
  ASSERT_NE(c, nullptr);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(c[i], i + 1);
  EXPECT_EQ(zmemrehalloc(nullptr, 1, 2, 4), nullptr);
  // A failed reallocation frees the old block too (the sanitizer checks for the leak).
  zio::fail_allocations_after(0);
  EXPECT_EQ(zmemrehalloc(c, 5, 50, sizeof(int)), nullptr);
  // Turns the forced failure off; otherwise the allocation of d would be hit as well.
  zio::fail_allocations_after(-1);
  void* d = zmemhalloc(3, 4);
  EXPECT_EQ(zmemrehalloc(d, 3, -1, 4), nullptr);  // invalid count: freed, null
  EXPECT_EQ(zmemhalloc(-1, 4), nullptr);
  EXPECT_EQ(zmemhalloc(4, 0), nullptr);
  EXPECT_EQ(zmemalloc(-5), nullptr);
  EXPECT_EQ(zmemrealloc(nullptr, 10), nullptr);
  void* e = zmemalloc(8);
  EXPECT_EQ(zmemrealloc(e, -1), nullptr);  // frees
  zmemfree(nullptr);
  zmemhfree(nullptr);
}

TEST(ZioMemory, PiecewiseShiftsEqualPlainOnes) {
  // Shifts of 4 and -4 make source and target overlap in both directions, so a copy running the
  // wrong way would overwrite bytes not yet moved. 70001 is one more than the length, so the
  // ranges do not overlap.
  for (long shift : {4L, -4L, 70001L}) {
    std::vector<unsigned char> a(150000), b;
    // The i / 256 term keeps the pattern from repeating every 256 bytes: index 0 gives 0 and index
    // 256 gives 1, so data misplaced by 256 bytes is noticed.
    for (std::size_t i = 0; i < a.size(); ++i) a[i] = static_cast<unsigned char>(i * 13 + i / 256);
    b = a;
    const long n = 70000, from = 5000;
    zbufshift(a.data() + from + shift, a.data() + from, n);
    zbufhshift(b.data() + from + shift, b.data() + from, n);
    // Whole buffers are compared, so a stray write outside the moved range also shows.
    EXPECT_EQ(a, b) << shift;
  }
  std::vector<unsigned char> s(140000, 3), t(140000, 0), u(140000, 0);
  for (std::size_t i = 0; i < s.size(); ++i) s[i] = static_cast<unsigned char>(i);
  zbufcopy(t.data(), s.data(), 140000);
  zbufhcopy(u.data(), s.data(), 140000);
  EXPECT_EQ(t, s);
  EXPECT_EQ(u, s);
}

}  // namespace
