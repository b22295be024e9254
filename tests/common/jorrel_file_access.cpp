/*
 * Checks how a font header moves between a raw file record and its structure, and who owns the
 * memory handles of the file access record. A made-up record goes through FillFontHeader into the
 * structure, is edited there and goes back through Jorrel_UpdateFontHeader, while words that must
 * not change are compared. The access record tests allocate, free, copy and assign handles, with
 * the destructors at the end of the scope as the last step.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "file_access.h"
#include "heptal.h"

namespace {

// A header record as a new QK file has it, with a font name and parameters.
std::vector<std::int16_t> header_record(const std::string& font_name, int body_size) {
  std::vector<std::int16_t> r(2048, 0);
  r[0] = 72;
  r[1] = 55;
  r[2] = 7;
  char* text = reinterpret_cast<char*>(r.data());
  // Byte offsets are twice the word numbers: the file name starts at byte 6 (word 3), the font
  // name at byte 20 (word 10) and the kind at byte 98 (word 49).
  std::memcpy(text + 6, "/tmp/font.qk  ", 14);
  std::memset(text + 20, ' ', 78);
  std::memcpy(text + 20, font_name.data(), font_name.size());
  std::memcpy(text + 98, "QK", 2);
  r[50] = 15, r[51] = 11, r[52] = 2026;
  r[53] = 16, r[54] = 11, r[55] = 2026;
  r[56] = 12;
  r[57] = 1;
  r[58] = 3;
  r[59] = 11250;
  r[60] = static_cast<std::int16_t>(body_size);
  r[61] = 6950;
  r[65] = -120;
  r[68] = 1;
  r[69] = 12;
  r[70] = 1;
  r[71] = 1024;
  return r;
}

TEST(FontHeader, LayoutIsAnImageOf72Words) {
  QKFontHeader h{};
  h.Word(QKFontHeader::kCharCount) = 5;
  EXPECT_EQ(h.m_wFontBlock[8], 5);
  h.Word(2) = 9;
  EXPECT_EQ(h.m_wHead[2], 9);
  EXPECT_EQ(reinterpret_cast<const std::int16_t*>(&h)[58], 5);  // word 58 at byte 116
}

TEST(FontHeader, FilledFromAHeaderRecord) {
  auto r = header_record("An Extremely Long Font Name That Has 45 Chars", 0);
  QKFontHeader h;
  // A pattern other than zero exposes fields that the fill leaves alone, and a missing zero behind
  // a name that uses all 40 characters.
  std::memset(&h, 0x55, sizeof h);
  file_access::FillFontHeader(r.data(), h);
  EXPECT_EQ(h.m_wHead[0], 72);
  EXPECT_EQ(h.m_wHead[1], 55);
  EXPECT_EQ(h.m_wHead[2], 7);
  EXPECT_STREQ(h.m_szFileName, "/tmp/font.q");  // 12 characters, the twelfth a zero
  EXPECT_EQ(std::string(h.m_szFontName), "An Extremely Long Font Name That Has 45 ");
  EXPECT_EQ(std::string(h.m_szKind, 2), "QK");
  EXPECT_EQ(h.Word(QKFontHeader::kBodySize), 15000);  // 0 shows as 15000
  EXPECT_EQ(h.Word(QKFontHeader::kCapHeight), 11250);
  EXPECT_EQ(h.Word(QKFontHeader::kAngle), -120);
  EXPECT_EQ(h.Word(QKFontHeader::kCharCount), 3);
  EXPECT_EQ(h.Word(QKFontHeader::kEndWord), 1024);
  auto r2 = header_record("Short", 20000);
  file_access::FillFontHeader(r2.data(), h);
  EXPECT_EQ(h.Word(QKFontHeader::kBodySize), 20000);
}

TEST(FontHeader, UpdateWritesNamesKindAndParametersOnly) {
  auto r = header_record("Old Name", 15000);
  const auto before = r;
  QKFontHeader h;
  file_access::FillFontHeader(r.data(), h);
  std::strcpy(h.m_szFontName, "New");
  std::strcpy(h.m_szFileName, "x.qk");
  std::memcpy(h.m_szKind, "BE", 2);
  h.Word(QKFontHeader::kCapHeight) = 1;
  h.Word(QKFontHeader::kCharWidth) = 2;
  h.Word(QKFontHeader::kCharCount) = 99;  // not a parameter: stays
  h.Word(0) = 10;                          // structural: stays
  Jorrel_UpdateFontHeader(&h, r.data());
  const char* text = reinterpret_cast<const char*>(r.data());
  // Behind the terminator of x.qk the structure still holds the tail of the longer old name, so
  // the update has to stop at that zero and pad the 12 bytes itself.
  EXPECT_EQ(std::string(text + 6, 12), std::string("x.qk\0\0\0\0\0\0\0\0", 12));
  EXPECT_EQ(std::string(text + 20, 40), std::string("New") + std::string(37, '\0'));
  EXPECT_EQ(std::string(text + 98, 2), "BE");
  EXPECT_EQ(r[59], 1);
  EXPECT_EQ(r[67], 2);
  // Words 9 and 30 follow the 12 bytes of file name and the 40 bytes of font name, 48 precedes the
  // kind and 72 follows the header, so a copy that runs too far shows here.
  for (int w : {0, 1, 2, 9, 30, 48, 50, 55, 56, 57, 58, 68, 69, 70, 71, 72})
    EXPECT_EQ(r[w], before[w]) << "word " << w;
}

TEST(AccessRecord, ConstructorValues) {
  KorrinFileAccessParam p;
  EXPECT_EQ(p.m_nContourRoom, 10000);
  EXPECT_EQ(p.m_nNameLength, 260);
  EXPECT_EQ(std::string(p.m_szCommand, 5), "read ");
  EXPECT_EQ(p.m_nUnit, 99);
  EXPECT_EQ(p.m_cMode, ' ');
  EXPECT_EQ(p.m_nBufferLength, 500000);
  EXPECT_EQ(p.m_hIOBuffer, nullptr);
  EXPECT_EQ(p.m_hRecIndex, nullptr);
  EXPECT_EQ(p.m_nStatus, 0);
  EXPECT_EQ(p.m_szFileName[0], '\0');
  EXPECT_TRUE(p.GetFileName().IsEmpty());
}

TEST(AccessRecord, BufferIsAllocatedAndFreedOnce) {
  KorrinFileAccessParam p;
  p.m_nBufferLength = 4096;
  p.AllocIOBuffer();
  ASSERT_NE(p.m_hIOBuffer, nullptr);
  // The length counts 16-bit words: 4096 of them take 8192 bytes.
  EXPECT_EQ(GlobalSize(p.m_hIOBuffer), 8192u);
  // a close that frees the buffer leaves the slot empty; the destructor frees nothing twice
  FreeHandle(&p.m_hIOBuffer);
  EXPECT_EQ(p.m_hIOBuffer, nullptr);
}

TEST(AccessRecord, CopiesDoNotShareHandles) {
  auto* p = new KorrinFileAccessParam;
  p->m_nBufferLength = 2048;
  p->AllocIOBuffer();
  GetMemory(&p->m_hRecIndex, 30);
  std::strcpy(p->m_szFileName, "/tmp/a.qk");
  p->m_nContainerKind = 2;
  KorrinFileAccessParam copy(*p);
  EXPECT_STREQ(copy.m_szFileName, "/tmp/a.qk");
  EXPECT_EQ(copy.m_nContainerKind, 2);
  EXPECT_EQ(copy.m_hIOBuffer, nullptr);
  EXPECT_EQ(copy.m_hRecIndex, nullptr);
  KorrinFileAccessParam assigned;
  // With a buffer of its own first, the target shows that assignment neither keeps its old handle
  // nor takes the one of the source.
  assigned.AllocIOBuffer();
  assigned = *p;
  EXPECT_EQ(assigned.m_hIOBuffer, nullptr);
  delete p;  // both copies outlive the original without a double free (ASan watches)
  copy.AllocIOBuffer();
  EXPECT_NE(copy.m_hIOBuffer, nullptr);
}

}  // namespace
