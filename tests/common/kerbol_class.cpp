// The Kerbol class: FileIORoutine's operations on BE files, and its destructor.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "char_geometry.h"
#include "file_access.h"
#include "glyph_header.h"
#include "heptal.h"
#include "kerbol.h"
#include "qk_char_data.h"
#include "record_file.h"
#include "kerbol_test_glyph.h"
#include "scoped_temp_dir.h"

namespace {

using kerbol_test::Points;
using kerbol_test::make_glyph;

// Two contours: a curve into a smooth anchor, a corner, a smooth anchor after a corner;
// then a small triangle below the base line.
Points two_contours() {
  // Kind 12 starts a contour, so the ten points split into 7 and 3. X runs from 100 to 200; with
  // the cell 70 to 270 used below, make_glyph gets a left bearing of 100 - 70 = 30 and a right one
  // of 270 - 200 = 70.
  return Points{{12, 14, 14, 15, 13, 15, 13, 12, 13, 13},
                {100, 150, 200, 200, 200, 100, 100, 120, 130, 120},
                {0, 0, 50, 100, 300, 300, 0, -20, -20, -20}};
}

// An open BE font of its own in a temporary folder.
class BeFont {
 public:
  // Prepares the access record but opens nothing, so a test can choose when the unit is taken. The
  // unit is the index into fp_rwsrwb: fonts open at the same time need different ones.
  explicit BeFont(const std::string& path, int command_code = 1, int unit = 31) {
    std::snprintf(access.m_szFileName, sizeof access.m_szFileName, "%s", path.c_str());
    access.m_nCommandCode = command_code;
    access.m_nUnit = unit;
    access.AllocIOBuffer();
  }
  ~BeFont() { Kerbol_CloseFont(&access); }
  void open() { Kerbol_OpenFont(&access, &header); }

  KorrinFileAccessParam access;
  QKFontHeader header{};
};

// The plain read reports no status through its arguments, so the same damaged record is read a
// second time through the class to see the code.
TEST(KerbolFile, FailedReadLeavesTheGlyphAsItWas) {
  ScopedTempDir dir;
  BeFont font(dir / "font.be");
  font.open();
  QKCharData g;
  make_glyph(g, two_contours(), 65, 70, 270);
  Kerbol_SaveCharKXY(&font.access, 65, &g);
  // A record whose first contour claims more points than the record holds: status 3.
  {
    // The inner block ends the lock before the reads below use the buffer. The damage is made in
    // memory alone, so the test relies on the record still being held there.
    HandleClass io(font.access.m_hIOBuffer, 1);
    auto* buffer = static_cast<std::int16_t*>(io.Lock());
    // The character's entry starts at word 1024 and has a 17-word header. In the contour area that
    // follows, two words of length come first, then six words per contour with the point count
    // last: 2 + 5 = 7. The value found there is also 7, the points of the first contour.
    ASSERT_EQ(buffer[1024 + 17 + 7], 7);  // point count of the first contour entry
    buffer[1024 + 17 + 7] = 5000;
  }
  QKCharData kept;
  // Number 9 differs from the 65 being read. Both glyphs have 10 points, so the number is what
  // would reveal an overwritten header.
  make_glyph(kept, two_contours(), 9, 0, 10);
  Kerbol_GetCharKXY(&font.access, 65, &kept);
  EXPECT_EQ(kept.m_header[3], 9);
  EXPECT_EQ(kept.PointCount(), 10);
  Kerbol file;
  file.m_Param = font.access;  // the same open file, through the class
  // Both records now name one block, which is why the handle is taken out again before the two
  // objects end.
  file.m_Param.m_hIOBuffer = font.access.m_hIOBuffer;
  EXPECT_EQ(file.ReadChar(65, &kept), 3);
  file.m_Param.m_hIOBuffer = nullptr;  // the buffer stays with its owner
}

TEST(KerbolFile, CharacterOfMoreThan30000PointsCannotBeRead) {
  ScopedTempDir dir;
  BeFont font(dir / "font.be");
  font.open();
  Points big;
  for (int c = 0; c < 1010; ++c)
    for (int i = 0; i < 30; ++i) {
      // Each contour is a flat line at its own height c. Its x values run 0 to 28 and the last
      // point returns to 0, so it ends where it began.
      big.kinds.push_back(i == 0 ? 12 : 13);
      big.x.push_back(static_cast<float>(i == 29 ? 0 : i));
      big.y.push_back(static_cast<float>(c));
    }
  Kerbol glyph_file;
  std::snprintf(glyph_file.m_Param.m_szFileName, 260, "%s", (dir / "big.be").c_str());
  glyph_file.m_Param.m_nCommandCode = 2;
  glyph_file.m_Param.m_nUnit = 32;
  glyph_file.m_Param.AllocIOBuffer();
  ASSERT_EQ(glyph_file.NewFont(), 0);
  QKCharData g;
  // 30300 points: the contour area needs more than fkhqk_'s test helper gives it.
  const int n = static_cast<int>(big.kinds.size());
  // Filled by hand because make_glyph has room for 50 contours. The count of 1010 * 30 = 30300
  // still fits a signed 16-bit word.
  g.m_header[2] = 3;
  g.m_header[5] = 12;
  g.m_header[7] = static_cast<std::int16_t>(n);
  GetMemory(&g.m_hKinds, static_cast<SIZE_T>(n) * 2);
  GetMemory(&g.m_hX, static_cast<SIZE_T>(n) * 4);
  GetMemory(&g.m_hY, static_cast<SIZE_T>(n) * 4);
  {
    HandleClass k(g.m_hKinds, 1), x(g.m_hX, 1), y(g.m_hY, 1);
    std::memcpy(k.Lock(), big.kinds.data(), static_cast<std::size_t>(n) * 2);
    std::memcpy(x.Lock(), big.x.data(), static_cast<std::size_t>(n) * 4);
    std::memcpy(y.Lock(), big.y.data(), static_cast<std::size_t>(n) * 4);
  }
  // Two words of length and six for each contour: 2 + 6 * 1010 = 6062.
  std::vector<std::int16_t> area(2 + 6 * 1010, 0);
  int status = 0;
  fkhqk_(big.kinds.data(), big.x.data(), big.y.data(), n, area.data(),
         static_cast<int>(area.size()), status);
  ASSERT_EQ(status, 0);
  Jorrel_UpdateContourHeader(&g, area.data());
  // Saving succeeds; the limit shows itself when the character is read.
  ASSERT_EQ(glyph_file.SaveChar(7, &g), 0);
  QKCharData back;
  make_glyph(back, two_contours(), 9, 0, 10);
  EXPECT_EQ(glyph_file.ReadChar(7, &back), 17);
  EXPECT_EQ(back.PointCount(), 10);  // untouched
  // SaveChar leaves "write" in the command field, so finding "read " shows that the failing call
  // had already set its own command.
  EXPECT_EQ(std::string(glyph_file.m_Param.m_szCommand, 5), "read ");
}

TEST(KerbolClass, ReadsAndWritesThroughItsOwnRecord) {
  ScopedTempDir dir;
  Kerbol file;
  std::snprintf(file.m_Param.m_szFileName, 260, "%s", (dir / "class.be").c_str());
  file.m_Param.m_nCommandCode = 2;
  file.m_Param.m_nUnit = 33;
  file.m_Param.AllocIOBuffer();
  ASSERT_EQ(file.NewFont(), 0);
  EXPECT_EQ(std::string(file.m_Param.m_FontHeader.m_szKind, 2), "BE");
  QKCharData g;
  make_glyph(g, two_contours(), 65, 70, 270);
  EXPECT_EQ(file.SaveChar(65, &g), 0);
  // Unlike the class, Kerbol_SaveCharKXY leaves "read " here after a save.
  EXPECT_EQ(std::string(file.m_Param.m_szCommand, 5), "write");
  QKCharData back;
  EXPECT_EQ(file.ReadChar(65, &back), 0);
  EXPECT_EQ(back.PointCount(), 10);
  // A number absent from the font is no error: the status is 0 and the glyph becomes the 142-point
  // drawing, replacing the 10 points read before.
  EXPECT_EQ(file.ReadChar(99, &back), 0);  // the placeholder
  EXPECT_EQ(back.PointCount(), 142);
  EXPECT_EQ(file.AddChar(1, 1, &g, nullptr, nullptr), 0);
  // The plain Kerbol_DeleteChar does remove the character from the file; this method just returns
  // 0.
  EXPECT_EQ(file.DeleteChar(65, &g), 0);
  EXPECT_EQ(file.ReadChar(65, &back), 0);
  EXPECT_EQ(back.PointCount(), 10);  // DeleteChar deletes nothing
}

TEST(KerbolClass, DestructorFlushesAndClosesItsFile) {
  ScopedTempDir dir;
  const std::string path = dir / "closed.be";
  {
    // The inner block makes the destructor run before the checks that follow.
    Kerbol file;
    std::snprintf(file.m_Param.m_szFileName, 260, "%s", path.c_str());
    file.m_Param.m_nCommandCode = 2;
    file.m_Param.m_nUnit = 34;
    file.m_Param.AllocIOBuffer();
    ASSERT_EQ(file.NewFont(), 0);
    ASSERT_NE(fp_rwsrwb[34], nullptr);
  }
  EXPECT_EQ(fp_rwsrwb[34], nullptr);
  BeFont font(path, 4, 34);
  // This call does not create a missing file, so status 0 and the "BE" mark show that the
  // destructor left a complete header on disk.
  Kerbol_OpenExistingFont(&font.access, &font.header);
  EXPECT_EQ(font.access.m_nStatus, 0);
  EXPECT_EQ(std::string(font.header.m_szKind, 2), "BE");
}

// Sharing a unit number is not enough for the destructor to close the unit; the object must have
// opened the file itself.
TEST(KerbolClass, DestructorLeavesAFileItNeverOpenedAlone) {
  ScopedTempDir dir;
  BeFont font(dir / "other.be", 1, 35);
  font.open();
  ASSERT_EQ(font.access.m_nStatus, 0);
  std::FILE* stream = fp_rwsrwb[35];
  ASSERT_NE(stream, nullptr);
  {
    Kerbol idle;  // same unit, never opened anything
    idle.m_Param.m_nUnit = 35;
  }
  {
    Kerbol failed;  // its own open failed
    // The folder "nowhere" does not exist, so the file can be neither opened nor created.
    std::snprintf(failed.m_Param.m_szFileName, 260, "%s", (dir / "nowhere/x.be").c_str());
    failed.m_Param.m_nCommandCode = 1;
    failed.m_Param.m_nUnit = 36;
    failed.m_Param.AllocIOBuffer();
    EXPECT_NE(failed.OpenFont(), 0);
  }
  EXPECT_EQ(fp_rwsrwb[35], stream);
  QKCharData g;
  make_glyph(g, two_contours(), 65, 70, 270);
  int write_status = -1, flush_status = -1;
  // The pointer check alone would not show that the stream still works, so a character is written
  // and flushed through it. Both statuses start at -1 to tell an unset result from success.
  Kerbol_SaveCharKXY_New(0, &font.access, 65, &g, &write_status, &flush_status);
  EXPECT_EQ(write_status, 0);
  EXPECT_EQ(flush_status, 0);
}

// The object did open a file on this unit, but by the time it is destroyed the unit belongs to
// another font. Having once opened the unit must not make the destructor close it.
TEST(KerbolClass, DestructorLeavesAUnitClosedThroughThePlainFunctions) {
  ScopedTempDir dir;
  // Built before the inner block so that it outlives the class object, and left unopened until
  // unit 38 is free.
  BeFont other(dir / "other.be", 1, 38);
  {
    Kerbol file;
    std::snprintf(file.m_Param.m_szFileName, 260, "%s", (dir / "mine.be").c_str());
    file.m_Param.m_nCommandCode = 2;
    file.m_Param.m_nUnit = 38;
    file.m_Param.AllocIOBuffer();
    ASSERT_EQ(file.NewFont(), 0);
    Kerbol_CloseFont(&file.m_Param);  // closed, and its buffer freed, behind its back
    other.open();                     // the unit now holds another font
    ASSERT_EQ(other.access.m_nStatus, 0);
  }
  ASSERT_NE(fp_rwsrwb[38], nullptr);
  QKCharData g;
  make_glyph(g, two_contours(), 65, 70, 270);
  int write_status = -1, flush_status = -1;
  Kerbol_SaveCharKXY_New(0, &other.access, 65, &g, &write_status, &flush_status);
  EXPECT_EQ(write_status, 0);
  EXPECT_EQ(flush_status, 0);
}

}  // namespace
