// CFile and CArchive: binary files and the framework's archive over them.
//
// Archive layout (little-endian): BYTE 1, WORD 2, int/LONG/DWORD/unsigned 4, float 4
// (IEEE single), double 8 (IEEE double); a string is a length prefix (one byte below
// 255; else 0xFF and a 16-bit length below 0xFFFE; else 0xFF, 0xFFFF and a 32-bit
// length) followed by the characters without terminator.
//
// Errors are thrown as CFileException or CArchiveException (by value), as the class
// library does; callers that read outside data catch them.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "afx_object.h"
#include "afx_string.h"

class CException {
 public:
  virtual ~CException() = default;
  void Delete() {}
};

class CFileException : public CException {
 public:
  enum { none, genericException, fileNotFound, badPath, tooManyOpenFiles, accessDenied,
         invalidFile, removeCurrentDir, directoryFull, badSeek, hardIO, sharingViolation,
         lockViolation, diskFull, endOfFile };
  CFileException(int cause = none, int osError = -1, const char* file = nullptr)
      : m_cause(cause), m_lOsError(osError), m_strFileName(file) {}
  // The framework's message box for the error, naming the file.
  int ReportError(UINT type = 0x30 /* MB_ICONEXCLAMATION */) const;
  // The cause of a C library error number (errno).
  static int ErrnoToCause(int error);
  int m_cause;
  LONG m_lOsError;
  CString m_strFileName;
};

class CArchiveException : public CException {
 public:
  enum { none, genericException, readOnly, endOfFile, writeOnly, badIndex, badClass, badSchema };
  explicit CArchiveException(int cause = none, const char* file = nullptr) : m_cause(cause), m_strFileName(file) {}
  int m_cause;
  CString m_strFileName;
};

class CFile : public CObject {
 public:
  enum OpenFlags : UINT {
    modeRead = 0x0000, modeWrite = 0x0001, modeReadWrite = 0x0002,
    shareCompat = 0x0000, shareExclusive = 0x0010, shareDenyWrite = 0x0020,
    shareDenyRead = 0x0030, shareDenyNone = 0x0040,
    modeNoInherit = 0x0080, modeCreate = 0x1000, modeNoTruncate = 0x2000,
    typeText = 0x4000, typeBinary = 0x8000
  };
  enum SeekPosition { begin = 0, current = 1, end = 2 };

  CFile() = default;
  CFile(const char* path, UINT flags);  // throws CFileException when it cannot open
  ~CFile() override;
  CFile(const CFile&) = delete;
  CFile& operator=(const CFile&) = delete;

  virtual BOOL Open(const char* path, UINT flags, CFileException* error = nullptr);
  virtual UINT Read(void* buffer, UINT count);            // bytes read (0 at end)
  virtual void Write(const void* buffer, UINT count);     // throws on failure
  virtual void Flush();
  virtual void Close();                                   // throws on a failed flush
  virtual void Abort();                                   // closes, never throws
  virtual std::uint64_t Seek(std::int64_t offset, UINT from);
  std::uint64_t SeekToBegin() { return Seek(0, begin); }
  std::uint64_t SeekToEnd() { return Seek(0, end); }
  virtual std::uint64_t GetLength() const;
  virtual std::uint64_t GetPosition() const;
  virtual void SetLength(std::uint64_t length);
  CString GetFilePath() const { return m_strFileName; }
  CString GetFileName() const;
  BOOL IsOpen() const { return m_fp != nullptr; }

  static void Remove(const char* path);                   // throws CFileException
  static void Rename(const char* from, const char* to);   // throws CFileException

 protected:
  std::FILE* m_fp = nullptr;
  CString m_strFileName;
};

// A text file: lines written with a line feed, read up to LF or CR LF (a lone CR ends a
// line too). Opened like a CFile; typeText is implied.
class CStdioFile : public CFile {
 public:
  CStdioFile() = default;
  CStdioFile(const char* path, UINT flags) : CFile(path, flags) {}  // throws CFileException
  // Writes the text; every "\n" in it is written as a line feed (no CR). Throws on failure.
  void WriteString(const char* text);
  // The next line without its end; FALSE at the end of the file. A last line without a
  // line end is returned as a line.
  BOOL ReadString(CString& line);
  // The MFC form: at most max - 1 characters into the buffer, keeping the "\n" of a line
  // that fits; null at the end of the file.
  char* ReadString(char* buffer, UINT max);
};

class CArchive {
 public:
  enum Mode { store = 0, load = 1, bNoFlushOnDelete = 2, bNoByteSwap = 4 };

  CArchive(CFile* file, UINT mode, int bufSize = 4096, void* buf = nullptr);
  ~CArchive();
  CArchive(const CArchive&) = delete;
  CArchive& operator=(const CArchive&) = delete;

  BOOL IsLoading() const { return (m_nMode & load) != 0; }
  BOOL IsStoring() const { return (m_nMode & load) == 0; }
  CFile* GetFile() const { return m_pFile; }

  UINT Read(void* buffer, UINT count);  // bytes read; fewer only at the end of the file
  void Write(const void* buffer, UINT count);
  void Flush();
  void Close();   // flushes and detaches from the file
  void Abort();   // detaches without flushing, never throws

  void WriteString(const char* text);           // text as it is, no terminator
  BOOL ReadString(CString& line);               // one line, CR LF or LF stripped

  CArchive& operator<<(BYTE v) { return WriteRaw(&v, 1); }
  CArchive& operator<<(char v) { return WriteRaw(&v, 1); }
  CArchive& operator<<(bool v) { const BYTE b = v ? 1 : 0; return WriteRaw(&b, 1); }
  CArchive& operator<<(WORD v);
  CArchive& operator<<(short v) { return *this << static_cast<WORD>(v); }
  CArchive& operator<<(int v) { return *this << static_cast<DWORD>(v); }
  CArchive& operator<<(long v) { return *this << static_cast<DWORD>(v); }
  CArchive& operator<<(DWORD v);
  CArchive& operator<<(unsigned long v) { return *this << static_cast<DWORD>(v); }
  CArchive& operator<<(float v);
  CArchive& operator<<(double v);
  CArchive& operator<<(const CString& s);
  CArchive& operator<<(const char* s) { return *this << CString(s); }

  CArchive& operator>>(BYTE& v) { return ReadRaw(&v, 1); }
  CArchive& operator>>(char& v) { return ReadRaw(&v, 1); }
  CArchive& operator>>(bool& v);
  CArchive& operator>>(WORD& v);
  CArchive& operator>>(short& v);
  CArchive& operator>>(int& v);
  CArchive& operator>>(long& v);
  CArchive& operator>>(DWORD& v);
  CArchive& operator>>(unsigned long& v);
  CArchive& operator>>(float& v);
  CArchive& operator>>(double& v);
  CArchive& operator>>(CString& s);

 private:
  CArchive& WriteRaw(const void* p, UINT n) { Write(p, n); return *this; }
  CArchive& ReadRaw(void* p, UINT n);  // throws endOfFile when short
  void FillBuffer();

  CFile* m_pFile;
  UINT m_nMode;
  std::vector<unsigned char> m_buf;
  size_t m_pos = 0;   // loading: next byte; storing: bytes held
  size_t m_end = 0;   // loading: bytes held
};
