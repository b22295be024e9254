// BE font files: open, create, index, read, write, delete, flush and close through the
// Kerbol functions and the Kerbol class, against the bytes of the file on disk.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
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

Points points_of(QKCharData& g) {
  Points p;
  const int n = g.PointCount();
  HandleClass k(g.m_hKinds, 1), x(g.m_hX, 1), y(g.m_hY, 1);
  auto* kinds = static_cast<short*>(k.Lock());
  auto* xs = static_cast<float*>(x.Lock());
  auto* ys = static_cast<float*>(y.Lock());
  if (n > 0) {
    p.kinds.assign(kinds, kinds + n);
    p.x.assign(xs, xs + n);
    p.y.assign(ys, ys + n);
  }
  return p;
}

// Two contours: a curve into a smooth anchor, a corner, a smooth anchor after a corner;
// then a small triangle below the base line.
Points two_contours() {
  return Points{{12, 14, 14, 15, 13, 15, 13, 12, 13, 13},
                {100, 150, 200, 200, 200, 100, 100, 120, 130, 120},
                {0, 0, 50, 100, 300, 300, 0, -20, -20, -20}};
}

// An open BE font of its own in a temporary folder.
class BeFont {
 public:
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

std::vector<unsigned char> file_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::int16_t> words_at(const std::vector<unsigned char>& bytes, std::size_t word,
                                   std::size_t count) {
  std::vector<std::int16_t> out;
  for (std::size_t i = 0; i < count && 2 * (word + i) + 1 < bytes.size(); ++i)
    out.push_back(static_cast<std::int16_t>(bytes[2 * (word + i)] |
                                            (bytes[2 * (word + i) + 1] << 8)));
  return out;
}

TEST(KerbolFile, OpeningAMissingFileCreatesABeFont) {
  ScopedTempDir dir;
  BeFont font(dir / "new.be");
  font.open();
  EXPECT_EQ(font.access.m_nStatus, 0);
  EXPECT_EQ(font.access.m_nContainerKind, KorrinFileAccessParam::kRecordFileBE);
  EXPECT_EQ(std::string(font.header.m_szKind, 2), "BE");
  EXPECT_EQ(font.header.Word(QKFontHeader::kBodySize), 15000);
  EXPECT_EQ(font.header.Word(QKFontHeader::kCharCount), 0);
  HGLOBAL index = nullptr;
  Kerbol_GetRecIndex(&font.access, &font.header, &index);
  ASSERT_NE(index, nullptr);
  EXPECT_EQ(GlobalSize(index), 0u);
  FreeHandle(&index);
  Kerbol_SaveFont(&font.access);
  const std::vector<unsigned char> bytes = file_bytes(dir / "new.be");
  ASSERT_GE(bytes.size(), 100u);
  EXPECT_EQ(words_at(bytes, 49, 1)[0], 'B' | ('E' << 8));
}

TEST(KerbolFile, OpenExistingFontNeverCreates) {
  ScopedTempDir dir;
  BeFont font(dir / "missing.be");
  std::memcpy(font.header.m_szFontName, "stale", 6);
  Kerbol_OpenExistingFont(&font.access, &font.header);
  EXPECT_EQ(font.access.m_nStatus, 2);
  EXPECT_EQ(font.header.m_szFontName[0], 0);  // the name fields are cleared
  EXPECT_FALSE(std::ifstream(dir / "missing.be").good());
}

TEST(KerbolFile, StatusOfASuccessfulOpenReplacesAnEarlierFailure) {
  ScopedTempDir dir;
  BeFont font(dir / "font.be");
  font.access.m_nStatus = 4;
  font.open();
  EXPECT_EQ(font.access.m_nStatus, 0);
}

TEST(KerbolFile, MissingCharacterReadsAsThePlaceholder) {
  ScopedTempDir dir;
  BeFont font(dir / "font.be");
  font.open();
  QKCharData g;
  Kerbol_GetCharKXY(&font.access, 66, &g);
  EXPECT_EQ(g.PointCount(), 142);
  EXPECT_EQ(g.m_header[3], 66);
  EXPECT_EQ(g.m_header[4], 0);
  EXPECT_EQ(g.m_header[6], 1);
  EXPECT_EQ(g.m_header[8], 15000);
  EXPECT_EQ(g.m_header[9], 6750);
  EXPECT_EQ(g.m_nContours, 10);
  EXPECT_EQ(g.m_lLeftEdge, -6750);
  // The kinds are the drawing's: the placeholder has no smooth anchor to restore except
  // where its curves meet in a straight line.
  const Points p = points_of(g);
  EXPECT_EQ(p.kinds[0], 12);
  EXPECT_EQ(p.kinds[1], 14);
  HandleClass kinds(g.m_hKinds, 1);
  EXPECT_EQ(static_cast<void*>(pk), kinds.Lock());  // the current-glyph pointers are left set
}

TEST(KerbolFile, PlaceholderFollowsTheBodySize) {
  ScopedTempDir dir;
  BeFont font(dir / "font.be");
  font.open();
  {
    HandleClass io(font.access.m_hIOBuffer, 1);
    static_cast<std::int16_t*>(io.Lock())[60] = 30000;
  }
  QKCharData g;
  Kerbol_GetCharKXY(&font.access, 5, &g);
  EXPECT_EQ(g.m_header[8], 30000);
  EXPECT_EQ(g.m_header[9], 13500);
}

TEST(KerbolFile, RecordIsByteExactOnDisk) {
  ScopedTempDir dir;
  const std::string path = dir / "font.be";
  {
    BeFont font(path);
    font.open();
    QKCharData g;
    make_glyph(g, two_contours(), 65, 70, 270);
    Kerbol_SaveCharKXY(&font.access, 65, &g);
    EXPECT_EQ(std::string(font.access.m_szCommand, 5), "read ");
  }
  const std::vector<unsigned char> bytes = file_bytes(path);
  // The first character of a new file starts at word 1025 of record 1.
  const std::vector<std::int16_t> entry = words_at(bytes, 1024, 53);
  const std::vector<std::int16_t> expected = {
      // header: T = 17 + 14 + 22 = 53; number 65, dates as the glyph holds them, 10 points,
      // total width 200, bearings 30 and 70, width 100, xmin 0, xmax 100, ymin -20,
      // ymax 300, scale 1
      0, 53, 3, 65, 1234, 12, 1300, 10, 200, 30, 100, 70, 0, 100, -20, 300, 1,
      // contour area: two entries (first X word, sense, nesting, 0, points)
      0, 14, 0, 3, 1, 0, 0, 7, 0, 17, 1, 0, 0, 3,
      // point area: |X| = x - 100 + 1, |Y| = y + 20 + 1, the kind in the signs
      // (the smooth anchor after the corner stored smooth: positive X, negative Y)
      0, 22, -1, 21, 51, 21, 101, 71, 101, -121, -101, -321, 1, -321, -1, -21,
      -21, 1, -31, -1, -21, -1};
  EXPECT_EQ(entry, expected);
}

TEST(KerbolFile, WrittenGlyphReadsBackShiftedWithItsBearings) {
  ScopedTempDir dir;
  BeFont font(dir / "font.be");
  font.open();
  QKCharData g;
  const Points original = two_contours();
  make_glyph(g, original, 65, 70, 270);
  Kerbol_SaveCharKXY(&font.access, 65, &g);

  QKCharData back;
  Kerbol_GetCharKXY(&font.access, 65, &back);
  const Points p = points_of(back);
  ASSERT_EQ(p.kinds.size(), original.kinds.size());
  for (std::size_t i = 0; i < p.x.size(); ++i) {
    EXPECT_EQ(p.x[i], original.x[i] - 100) << i;
    EXPECT_EQ(p.y[i], original.y[i]) << i;
  }
  // Every point keeps the kind it was written with, the smooth anchor after a corner too.
  EXPECT_EQ(p.kinds, original.kinds);
  EXPECT_EQ(back.m_header[9], 30);
  EXPECT_EQ(back.m_header[11], 70);
  EXPECT_EQ(back.m_header[8], 200);
  EXPECT_EQ(back.m_header[12], 0);
  EXPECT_EQ(back.m_header[13], 100);
  EXPECT_EQ(back.m_lRightEdge - back.m_lLeftEdge, 200);
  EXPECT_EQ(back.m_nContours, 2);
}

TEST(KerbolFile, AnchorsKeepTheKindsTheyWereWrittenWith) {
  ScopedTempDir dir;
  BeFont font(dir / "font.be");
  font.open();
  // Anchor 4 is smooth between a straight line and a curve; anchor 7 is marked smooth
  // where the tangents bend by 30 degrees; anchor 2 is a corner where a straight line
  // runs on into a curve.
  const Points original{{12, 13, 13, 15, 14, 14, 15, 14, 14, 13},
                        {0, 0, 100, 200, 300, 400, 400, 458, 350, 0},
                        {0, 100, 100, 100, 100, 100, 200, 300, 400, 0}};
  QKCharData g;
  make_glyph(g, original, 1, 0, 500);
  Kerbol_SaveCharKXY(&font.access, 1, &g);
  QKCharData back;
  Kerbol_GetCharKXY(&font.access, 1, &back);
  const Points p = points_of(back);
  EXPECT_EQ(p.kinds[3], 15);  // kept smooth
  EXPECT_EQ(p.kinds[6], 15);  // kept as it was marked, whatever its angle
  EXPECT_EQ(p.kinds[2], 13);  // a corner beside anchors only stays a corner
}

TEST(KerbolFile, NewFlagOnAnExistingCharacterGives19) {
  ScopedTempDir dir;
  BeFont font(dir / "font.be");
  font.open();
  QKCharData g;
  make_glyph(g, two_contours(), 65, 70, 270);
  int write_status = -1, flush_status = -1;
  Kerbol_SaveCharKXY_New(1, &font.access, 65, &g, &write_status, &flush_status);
  EXPECT_EQ(write_status, 0);
  EXPECT_EQ(flush_status, 0);
  Kerbol_SaveCharKXY_New(1, &font.access, 65, &g, &write_status, &flush_status);
  EXPECT_EQ(write_status, 19);
  EXPECT_EQ(flush_status, 0);
  EXPECT_EQ(std::string(font.access.m_szCommand, 5), "read ");
  Kerbol_SaveCharKXY_New(0, &font.access, 65, &g, &write_status, &flush_status);
  EXPECT_EQ(write_status, 0);
}

TEST(KerbolFile, IndexNextPreviousAndDelete) {
  ScopedTempDir dir;
  const std::string path = dir / "font.be";
  {
    BeFont font(path);
    font.open();
    for (int number : {70, 65, 300}) {
      QKCharData g;
      make_glyph(g, two_contours(), number, 70, 270 + number);
      Kerbol_SaveCharKXY(&font.access, number, &g);
    }
    QKCharData g;
    Kerbol_DeleteChar(&font.access, 300, &g);
    EXPECT_EQ(std::string(font.access.m_szCommand, 5), "read ");
  }
  BeFont font(path, 4);
  Kerbol_OpenExistingFont(&font.access, &font.header);
  ASSERT_EQ(font.access.m_nStatus, 0);
  EXPECT_EQ(font.header.Word(QKFontHeader::kCharCount), 2);
  HGLOBAL index = nullptr;
  Kerbol_GetRecIndex(&font.access, &font.header, &index);
  ASSERT_EQ(GlobalSize(index), 12u);
  {
    HandleClass view(index, 1);
    const auto* entries = static_cast<const std::int16_t*>(view.Lock());
    EXPECT_EQ(entries[0], 65);
    EXPECT_EQ(entries[1], 0);
    EXPECT_EQ(entries[3], 70);
  }
  FreeHandle(&index);

  std::memcpy(font.access.m_szCommand, "next ", 5);
  QKCharData g;
  Kerbol_GetCharKXY(&font.access, 65, &g);
  EXPECT_EQ(g.m_header[3], 70);
  EXPECT_EQ(g.m_lRightEdge - g.m_lLeftEdge, 270);
  std::memcpy(font.access.m_szCommand, "prev ", 5);
  Kerbol_GetCharKXY(&font.access, 70, &g);
  EXPECT_EQ(g.m_header[3], 65);
  // The deleted character reads as the placeholder.
  std::memcpy(font.access.m_szCommand, "read ", 5);
  Kerbol_GetCharKXY(&font.access, 300, &g);
  EXPECT_EQ(g.PointCount(), 142);
}

TEST(KerbolFile, CallsWithoutABufferDoNothing) {
  KorrinFileAccessParam access;
  QKFontHeader header{};
  QKCharData g;
  Kerbol_OpenFont(&access, &header);
  EXPECT_EQ(access.m_nStatus, 17);
  Kerbol_GetCharKXY(&access, 1, &g);
  Kerbol_SaveCharKXY(&access, 1, &g);
  Kerbol_SaveFont(&access);
  Kerbol_CloseFont(&access);
  EXPECT_EQ(g.PointCount(), 0);
}

}  // namespace

namespace {

TEST(KerbolFile, BufferLengthNeverPassesTheBlock) {
  ScopedTempDir dir;
  const std::string path = dir / "font.be";
  {
    BeFont font(path);
    font.open();
    for (int number = 1; number <= 40; ++number) {
      QKCharData g;
      make_glyph(g, two_contours(), number, 70, 270);
      Kerbol_SaveCharKXY(&font.access, number, &g);
    }
  }
  // A record whose length field claims more than its block holds: the engine is told the
  // block's size, so the file goes into mode b instead of past the block.
  KorrinFileAccessParam access;
  std::snprintf(access.m_szFileName, sizeof access.m_szFileName, "%s", path.c_str());
  access.m_nCommandCode = 1;
  access.m_nUnit = 37;
  access.m_nBufferLength = 2048 + 100;
  access.AllocIOBuffer();
  access.m_nBufferLength = 5000000;
  QKFontHeader header{};
  Kerbol_OpenExistingFont(&access, &header);
  ASSERT_EQ(access.m_nStatus, 0);
  EXPECT_EQ(access.m_cMode, 'b');
  QKCharData g;
  Kerbol_GetCharKXY(&access, 40, &g);
  EXPECT_EQ(g.PointCount(), 10);
  Kerbol_CloseFont(&access);
}

}  // namespace
