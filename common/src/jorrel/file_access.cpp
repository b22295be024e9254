/*
 * Translates font header fields between 16-bit record words and QKFontHeader, and manages the
 * settings and memory handles of a file access. Reading fills more words than
 * Jorrel_UpdateFontHeader writes back. An access record frees its buffer and index itself, and
 * copies receive the settings but neither block, so AllocIOBuffer has to run on a copy before it
 * can do input or output.
 */
#include "file_access.h"

#include <cstring>

#include "heptal.h"

namespace {
constexpr int kFileNameChars = 12;
constexpr int kFontNameChars = 40;

// Copies up to n characters of a zero-terminated field, the rest zero.
void copy_zero_padded(const char* from, std::size_t size, char* to, std::size_t n) {
  // The scan stops at n, at the end of the source field or at a zero byte, whichever comes first.
  // A name that fills all n characters is stored without a terminator.
  std::size_t len = 0;
  while (len < n && len < size && from[len] != '\0') ++len;
  std::memcpy(to, from, len);
  std::memset(to + len, 0, n - len);
}
}  // namespace

namespace file_access {

void ClearFontHeaderNames(QKFontHeader& header) {
  std::memset(header.m_szFileName, 0, sizeof header.m_szFileName);
  std::memset(header.m_szFontName, 0, sizeof header.m_szFontName);
  std::memset(header.m_szKind, 0, sizeof header.m_szKind);
}

// The record must hold at least 72 words. Text offsets are written as 2 * word, so the file name
// starts at byte 6 and the font name at byte 20.
void FillFontHeader(const std::int16_t* record, QKFontHeader& header) {
  const char* text = reinterpret_cast<const char*>(record);
  for (int w = 0; w < 3; ++w) header.m_wHead[w] = record[w];
  ClearFontHeaderNames(header);
  std::memcpy(header.m_szFileName, text + 2 * 3, kFileNameChars);
  // The stored name may use all 12 characters; the last is then given up for the terminator,
  // leaving 11.
  header.m_szFileName[kFileNameChars - 1] = '\0';
  std::memcpy(header.m_szFontName, text + 2 * 10, kFontNameChars);
  header.m_szFontName[sizeof header.m_szFontName - 1] = '\0';
  std::memcpy(header.m_szKind, text + 2 * 49, 2);
  for (int w = 50; w <= 71; ++w) header.Word(w) = record[w];
  if (header.Word(QKFontHeader::kBodySize) == 0) header.Word(QKFontHeader::kBodySize) = 15000;
}

}  // namespace file_access

void Jorrel_UpdateFontHeader(const QKFontHeader* from, short* to) {
  char* text = reinterpret_cast<char*>(to);
  copy_zero_padded(from->m_szFileName, sizeof from->m_szFileName, text + 2 * 3, kFileNameChars);
  copy_zero_padded(from->m_szFontName, sizeof from->m_szFontName, text + 2 * 10, kFontNameChars);
  std::memcpy(text + 2 * 49, from->m_szKind, 2);
  // Words 50 to 58 and 68 to 71 are loaded by FillFontHeader but not written here, so a change to
  // them in the header does not reach the record through this function.
  for (int w = 59; w <= 67; ++w) to[w] = from->Word(w);
}

KorrinFileAccessParam::KorrinFileAccessParam()
    : m_nContourRoom(10000),
      m_nContainerKind(0),
      m_nNameLength(260),
      m_szFileName{},
      m_szCommand{'r', 'e', 'a', 'd', ' '},
      m_nUnit(99),
      m_cMode(' '),
      m_nCommandCode(0),
      m_nBufferLength(500000),
      m_pQIFile(nullptr),
      m_hIOBuffer(nullptr),
      m_hRecIndex(nullptr),
      m_nStatus(0),
      m_FontHeader{} {}

KorrinFileAccessParam::~KorrinFileAccessParam() {
  FreeHandle(&m_hIOBuffer);
  FreeHandle(&m_hRecIndex);
}

// Leaves out m_hIOBuffer and m_hRecIndex on purpose of ownership: two records with the same handle
// would both free it. A newly added setting must be copied here too.
void KorrinFileAccessParam::CopyValues(const KorrinFileAccessParam& o) {
  m_nContourRoom = o.m_nContourRoom;
  m_nContainerKind = o.m_nContainerKind;
  m_nNameLength = o.m_nNameLength;
  std::memcpy(m_szFileName, o.m_szFileName, sizeof m_szFileName);
  std::memcpy(m_szCommand, o.m_szCommand, sizeof m_szCommand);
  m_nUnit = o.m_nUnit;
  m_cMode = o.m_cMode;
  m_nCommandCode = o.m_nCommandCode;
  m_nBufferLength = o.m_nBufferLength;
  m_pQIFile = o.m_pQIFile;
  m_nStatus = o.m_nStatus;
  m_FontHeader = o.m_FontHeader;
  m_strFileName = o.m_strFileName;
}

KorrinFileAccessParam::KorrinFileAccessParam(const KorrinFileAccessParam& other)
    : KorrinFileAccessParam() {
  CopyValues(other);
}

KorrinFileAccessParam& KorrinFileAccessParam::operator=(const KorrinFileAccessParam& other) {
  // Without this test a self-assignment would free the record's own buffer and index.
  if (this != &other) {
    FreeHandle(&m_hIOBuffer);
    FreeHandle(&m_hRecIndex);
    CopyValues(other);
  }
  return *this;
}

void KorrinFileAccessParam::AllocIOBuffer() {
  const int words = m_nBufferLength > 0 ? m_nBufferLength : 0;
  // The length counts 16-bit words, so the default of 500000 asks for 1000000 bytes.
  GetMemory(&m_hIOBuffer, static_cast<SIZE_T>(words) * 2);
}
