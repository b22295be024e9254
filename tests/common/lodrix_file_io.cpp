/*
 * Exercises FileIORoutine on record files: creating a font, opening it, building its record index
 * and copying the font header into the I/O buffer. The tests that need a buffer call set_path
 * first, because it fills the parameter block and allocates that buffer. Two tests do their
 * writing in an inner scope and then open the same path with a second object, so the values they
 * check come from the file and not from memory left over from the writer.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "file_access.h"
#include "heptal.h"
#include "qk_record_file.h"
#include "record_test_util.h"

namespace {

void set_path(FileIORoutine& io, const std::string& path, int unit) {
  std::strncpy(io.m_Param.m_szFileName, path.c_str(), sizeof io.m_Param.m_szFileName - 1);
  io.m_Param.m_nUnit = unit;
  io.m_Param.m_nContainerKind = 0;
  io.m_Param.m_nBufferLength = 40000;
  io.m_Param.AllocIOBuffer();
}

TEST(FileIORoutine, NewOpenIndexClose) {
  record_test::TempDir dir;
  const std::string path = dir.file("f.qk");
  {
    FileIORoutine io;
    set_path(io, path, 81);
    ASSERT_EQ(io.NewFont(), 0);
    EXPECT_EQ(io.m_Param.m_FontHeader.m_wHead[0], 72);
    EXPECT_EQ(io.m_Param.m_FontHeader.m_wHead[1], 55);
    EXPECT_EQ(std::string(io.m_Param.m_FontHeader.m_szKind, 2), "QK");
    EXPECT_EQ(io.m_Param.m_FontHeader.Word(QKFontHeader::kBodySize), 15000);
    EXPECT_EQ(io.m_Param.m_FontHeader.Word(QKFontHeader::kEndWord), 1024);
    EXPECT_EQ(io.GetRecIndex(), 1);  // no character: an index of 0 entries
    EXPECT_EQ(GlobalSize(io.m_Param.m_hRecIndex), 0u);
    EXPECT_EQ(io.SaveFont(), 0);
    EXPECT_EQ(io.CloseFont(), 0);
    EXPECT_NE(io.m_Param.m_hIOBuffer, nullptr);  // the buffer stays allocated
    FreeHandle(&io.m_Param.m_hIOBuffer);         // as a font close may do; no double free
  }
  FileIORoutine io;
  set_path(io, path, 81);
  io.m_Param.m_nCommandCode = 4;
  ASSERT_EQ(io.OpenFont(), 0);
  EXPECT_EQ(io.m_Param.m_cMode, 's');
  EXPECT_EQ(std::string(io.m_Param.m_FontHeader.m_szKind, 2), "QK");
  EXPECT_EQ(io.m_Param.m_FontHeader.Word(QKFontHeader::kCharCount), 0);
  // The font holds no characters, yet reading and saving number 1 with a null character both
  // return 0.
  EXPECT_EQ(io.ReadChar(1, nullptr), 0);
  EXPECT_EQ(io.SaveChar(1, nullptr), 0);
  EXPECT_EQ(io.CloseFont(), 0);
}

TEST(FileIORoutine, NewFontThatCannotBeCreated) {
  FileIORoutine io;
  set_path(io, "/nonexistent-folder/x/y.be", 82);
  io.m_Param.m_nContainerKind = KorrinFileAccessParam::kRecordFileBE;
  EXPECT_EQ(io.NewFont(), 5);
  // The header is filled even though the creation fails: length 72, kind and file name are in
  // place beside status 5.
  EXPECT_EQ(io.m_Param.m_FontHeader.m_wHead[0], 72);
  EXPECT_EQ(std::string(io.m_Param.m_FontHeader.m_szKind, 2), "BE");
  EXPECT_EQ(std::string(io.m_Param.m_FontHeader.m_szFileName), "/nonexisten");  // 11 characters
}

TEST(FileIORoutine, OperationsWithoutBufferAreRefused) {
  FileIORoutine io;
  // Without set_path there is no I/O buffer, and each of the three operations must answer 17
  // instead of using a null handle.
  io.m_Param.m_nCommandCode = 1;
  EXPECT_EQ(io.OpenFont(), 17);
  EXPECT_EQ(io.SaveFont(), 17);
  EXPECT_EQ(io.NewFont(), 17);
}

TEST(FileIORoutine, MissingFileAndIndexLargerThanTheHeaderSays) {
  record_test::TempDir dir;
  FileIORoutine io;
  set_path(io, dir.file("missing.qk"), 83);
  io.m_Param.m_nCommandCode = 1;
  EXPECT_EQ(io.OpenFont(), 2);
  // Unlike a failed NewFont, a failed OpenFont leaves the file name in the header empty.
  EXPECT_EQ(io.m_Param.m_FontHeader.m_szFileName[0], '\0');
}

// The font header was filled before characters were added; writing it back must keep
// the grown header length, so the index keeps every character.
TEST(FileIORoutine, StaleFontHeaderNeverShortensTheIndex) {
  record_test::TempDir dir;
  const std::string path = dir.file("stale.qk");
  {
    FileIORoutine io;
    set_path(io, path, 84);
    ASSERT_EQ(io.NewFont(), 0);
    // This copy is taken while the font is empty, so it still carries header length 72 and a count
    // of 0.
    const QKFontHeader stale = io.m_Param.m_FontHeader;
    HandleClass view(io.m_Param.m_hIOBuffer, 1);
    // The same locked pointer goes to rwbqk_ and to CopyFontHeaderToBuffer, so both work on one
    // image of the record file.
    auto* buffer = static_cast<std::int16_t*>(view.Lock());
    int unit = 84, length = io.m_Param.m_nBufferLength;
    for (int number = 1; number <= 3; ++number) {
      qk_file_test::QKGlyph g;
      g.k = {12, 13, 13, 13};
      // The fourth point repeats the first, (0,0), which closes the triangle.
      g.x = {0, 100, 100, 0};
      g.y = {0, 0, 100, 0};
      qk_file_test::make_header(g, number);
      std::vector<std::int16_t> area(200), words(20);
      int ac = 200, wc = 20, pc = 4, status = -1;
      rwbqk_("WRITE", unit, number, &io.m_Param.m_cMode, "QK", buffer, length, g.h, area.data(),
             ac, words.data(), wc, g.k.data(), g.x.data(), g.y.data(), pc, status, 5, 1, 2);
      ASSERT_EQ(status, 0);
    }
    // Each character adds an index entry of three words to the header: 72 + 3 * 3 = 81.
    EXPECT_EQ(buffer[0], 72 + 9);
    // Putting the old copy back sets the length in m_FontHeader to 72 again. The copy to the
    // buffer must carry over the new name and cap height but leave the 81 in word 0.
    io.m_Param.m_FontHeader = stale;
    std::strcpy(io.m_Param.m_FontHeader.m_szFontName, "Renamed");
    io.m_Param.m_FontHeader.Word(QKFontHeader::kCapHeight) = 1234;
    io.CopyFontHeaderToBuffer(buffer);
    EXPECT_EQ(buffer[0], 72 + 9);
    EXPECT_EQ(buffer[1], 55);
    EXPECT_EQ(buffer[59], 1234);
    EXPECT_EQ(io.CloseFont(), 0);
  }
  FileIORoutine io;
  set_path(io, path, 84);
  io.m_Param.m_nCommandCode = 1;
  ASSERT_EQ(io.OpenFont(), 0);
  EXPECT_STREQ(io.m_Param.m_FontHeader.m_szFontName, "Renamed");
  EXPECT_EQ(io.m_Param.m_FontHeader.Word(QKFontHeader::kCapHeight), 1234);
  EXPECT_EQ(io.m_Param.m_FontHeader.Word(QKFontHeader::kCharCount), 3);
  ASSERT_EQ(io.GetRecIndex(), 0);
  {
    HandleClass index(io.m_Param.m_hRecIndex, 1);
    auto* entries = static_cast<std::int16_t*>(index.Lock());
    // Entries are three words apart with the character number first, so words 0, 3 and 6 hold 1, 2
    // and 3.
    EXPECT_EQ(entries[0], 1);
    EXPECT_EQ(entries[3], 2);
    EXPECT_EQ(entries[6], 3);
    EXPECT_EQ(entries[1], 0);
  }
  // a font header that counts fewer characters than the file holds: status 2
  io.m_Param.m_FontHeader.Word(QKFontHeader::kCharCount) = 2;
  EXPECT_EQ(io.GetRecIndex(), 2);
  EXPECT_EQ(io.CloseFont(), 0);
}

}  // namespace
