// Font-file access objects: the state of one open font file (KorrinFileAccessParam), the
// font-wide header values as the programs hold them (QKFontHeader) and the class that
// offers the file operations (FileIORoutine; the BE file class derives from it).
//
// Usual order: build the record, set container kind, file name and command code,
// AllocIOBuffer(), open, read the character index, read and save characters, save the
// font, close.
#pragma once
#include <cstddef>
#include <cstdint>

#include "afx_string.h"
#include "global_memory.h"

class QKCharData;
struct QI_FILE;

// Header words 0 to 71 of a record file's header record, with the text words as
// characters (72 words, 144 bytes).
struct QKFontHeader {
  std::int16_t m_wHead[3];       // header words 0 to 2: header length, 55, font number
  char m_szFileName[12];         // at most 11 characters, zero-terminated
  char m_szFontName[80];         // at most 40 characters used, zero-terminated
  char m_szKind[2];              // "QK" or "BE" (not terminated)
  std::int16_t m_wFontBlock[22];  // header words 50 to 71

  // Header word w (0 to 2 or 50 to 71) of the header record.
  std::int16_t& Word(int w) { return w < 3 ? m_wHead[w] : m_wFontBlock[w - 50]; }
  std::int16_t Word(int w) const { return w < 3 ? m_wHead[w] : m_wFontBlock[w - 50]; }

  // Header word numbers of the font block (12-word block).
  enum : int {
    kCreated = 50,     // day, month 0-11, year
    kChanged = 53,     // same form
    kFontBlockLength = 56,
    kFontId = 57,
    kCharCount = 58,
    kCapHeight = 59,
    kBodySize = 60,
    kXHeight = 61,
    kDistance = 62,
    kTextDistance = 63,
    kStem = 64,
    kAngle = 65,       // tenths of a degree
    kOpticalRange = 66,
    kCharWidth = 67,
    kHierarchy = 68,
    kIndexLength = 69,
    kEndRecord = 70,
    kEndWord = 71,
  };
};
static_assert(sizeof(QKFontHeader) == 144, "QKFontHeader is an image of 72 header words");
static_assert(offsetof(QKFontHeader, m_szFileName) == 6);
static_assert(offsetof(QKFontHeader, m_szFontName) == 18);
static_assert(offsetof(QKFontHeader, m_szKind) == 98);
static_assert(offsetof(QKFontHeader, m_wFontBlock) == 100);

// The state of one font file. The record owns its two handles (buffer and character
// index). A copy carries every value but not the handles: its buffer and index start
// empty, so that no block is freed twice.
class KorrinFileAccessParam {
 public:
  KorrinFileAccessParam();
  ~KorrinFileAccessParam();
  KorrinFileAccessParam(const KorrinFileAccessParam& other);
  KorrinFileAccessParam& operator=(const KorrinFileAccessParam& other);

  // The input/output buffer: buffer length words (zero-filled).
  void AllocIOBuffer();
  CString& GetFileName() { return m_strFileName; }
  const CString& GetFileName() const { return m_strFileName; }

  enum ContainerKind : int { kRecordFileQK = 0, kQIFile = 1, kRecordFileBE = 2 };

  int m_nContourRoom;        // temporary contour areas hold 12 x this many words
  int m_nContainerKind;      // ContainerKind; set by the caller (0 after construction)
  int m_nNameLength;         // length of the file name field (260)
  char m_szFileName[260];    // path of the font file, zero-terminated
  char m_szCommand[5];       // "read ", "write", "new  ", "del  " (blank-padded)
  int m_nUnit;               // unit 1-99 in the table of open files (99)
  char m_cMode;              // mode letter of the open record file (blank before an open)
  int m_nCommandCode;        // 1 open for update, 2 create, 4 open read-only; set by the caller
  int m_nBufferLength;       // words of the input/output buffer (500000)
  QI_FILE* m_pQIFile;        // the open QI file (container kind 1); not owned
  HGLOBAL m_hIOBuffer;       // the word buffer of the record engine
  HGLOBAL m_hRecIndex;       // character index (3 words a character)
  int m_nStatus;             // last status left by an open
  QKFontHeader m_FontHeader;  // the font's header values
  CString m_strFileName;     // the file name for display

 private:
  void CopyValues(const KorrinFileAccessParam& other);
};

// The file operations on one access record (its public member). Every operation locks
// the input/output buffer for the call and returns a status of the record engine; an
// operation that needs the buffer before AllocIOBuffer() returns 17.
class FileIORoutine {
 public:
  FileIORoutine() = default;
  virtual ~FileIORoutine() = default;
  FileIORoutine(const FileIORoutine&) = delete;
  FileIORoutine& operator=(const FileIORoutine&) = delete;

  virtual int OpenFont();
  virtual int GetRecIndex();
  virtual int ReadChar(long number, QKCharData* glyph);
  virtual int SaveChar(long number, QKCharData* glyph);
  virtual int AddChar(long number, long count, QKCharData* glyph, long* first, long* last);
  virtual int SaveFont();
  virtual int CloseFont();
  virtual int NewFont();

  // Writes the font header back into a header record (file name, font name, kind, font
  // number and the font parameters, words 59 to 67). The structural words (header
  // length, name block length) are the engine's and are never taken from the font
  // header, so a stale font header cannot shorten the character index.
  void CopyFontHeaderToBuffer(short* headerRecord);

  KorrinFileAccessParam m_Param;
};

// Copies the file name (12 characters), the font name (first 40 characters, into words 10
// to 29), the kind (word 49) and the font parameters (words 59 to 67) into a header record.
void Jorrel_UpdateFontHeader(const QKFontHeader* from, short* to);

namespace file_access {
// Fills a font header from a header record as an open does (BodySize 0 shows 15000).
void FillFontHeader(const std::int16_t* headerRecord, QKFontHeader& header);
// Clears the file name, font name and kind of a font header.
void ClearFontHeaderNames(QKFontHeader& header);
// Gives the index block a fresh block for count characters (three words a character,
// the character number in the first) and fills it with the numbers of the record
// file's header held in the access record's buffer. Returns 17 when there is no
// buffer, else the status of get_char_numbers_ (1 for a font without characters).
int ReadRecIndex(const KorrinFileAccessParam& access, int count, HGLOBAL* index);
}  // namespace file_access
