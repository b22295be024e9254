#include "afx_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "ui_services.h"

namespace {
int cause_of(int err) {
  switch (err) {
    case ENOENT: return CFileException::fileNotFound;
    case ENOTDIR: case ENAMETOOLONG: return CFileException::badPath;
    case EMFILE: case ENFILE: return CFileException::tooManyOpenFiles;
    case EACCES: case EPERM: case EROFS: return CFileException::accessDenied;
    case EISDIR: return CFileException::accessDenied;
    case ENOSPC: return CFileException::diskFull;
    case EIO: return CFileException::hardIO;
    default: return CFileException::genericException;
  }
}
}  // namespace

CFile::CFile(const char* path, UINT flags) {
  CFileException e;
  if (!Open(path, flags, &e)) throw e;
}

CFile::~CFile() {
  if (m_fp) Abort();
}

BOOL CFile::Open(const char* path, UINT flags, CFileException* error) {
  if (m_fp) Abort();
  if (error) *error = CFileException(CFileException::none, -1, path);
  if (!path || !*path) {
    if (error) *error = CFileException(CFileException::badPath, ENOENT, path);
    return FALSE;
  }
  int oflags = O_CLOEXEC;
  const char* fmode = "rb";
  switch (flags & 3) {
    case modeWrite: oflags |= O_WRONLY; fmode = "wb"; break;
    case modeReadWrite: oflags |= O_RDWR; fmode = "r+b"; break;
    default: oflags |= O_RDONLY; fmode = "rb"; break;
  }
  if (flags & modeCreate) {
    oflags |= O_CREAT;
    if (!(flags & modeNoTruncate)) oflags |= O_TRUNC;
  }
  const int fd = ::open(path, oflags, 0666);
  if (fd < 0) {
    if (error) *error = CFileException(cause_of(errno), errno, path);
    return FALSE;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    ::close(fd);
    if (error) *error = CFileException(CFileException::accessDenied, EISDIR, path);
    return FALSE;
  }
  m_fp = ::fdopen(fd, fmode);
  if (!m_fp) {
    const int err = errno;
    ::close(fd);
    if (error) *error = CFileException(cause_of(err), err, path);
    return FALSE;
  }
  m_strFileName = path;
  return TRUE;
}

UINT CFile::Read(void* buffer, UINT count) {
  if (!m_fp) throw CFileException(CFileException::invalidFile, -1, m_strFileName);
  if (count == 0) return 0;
  const size_t n = std::fread(buffer, 1, count, m_fp);
  if (n < count && std::ferror(m_fp)) {
    std::clearerr(m_fp);
    throw CFileException(CFileException::hardIO, errno, m_strFileName);
  }
  return static_cast<UINT>(n);
}

void CFile::Write(const void* buffer, UINT count) {
  if (!m_fp) throw CFileException(CFileException::invalidFile, -1, m_strFileName);
  if (count == 0) return;
  if (std::fwrite(buffer, 1, count, m_fp) != count) {
    const int err = errno;
    std::clearerr(m_fp);
    throw CFileException(err == ENOSPC ? CFileException::diskFull : CFileException::hardIO, err, m_strFileName);
  }
}

void CFile::Flush() {
  if (m_fp && std::fflush(m_fp) != 0)
    throw CFileException(errno == ENOSPC ? CFileException::diskFull : CFileException::hardIO, errno, m_strFileName);
}

void CFile::Close() {
  if (!m_fp) return;
  std::FILE* fp = m_fp;
  m_fp = nullptr;
  if (std::fclose(fp) != 0) throw CFileException(CFileException::hardIO, errno, m_strFileName);
}

void CFile::Abort() {
  if (!m_fp) return;
  std::fclose(m_fp);
  m_fp = nullptr;
}

std::uint64_t CFile::Seek(std::int64_t offset, UINT from) {
  if (!m_fp) throw CFileException(CFileException::invalidFile, -1, m_strFileName);
  const int whence = from == current ? SEEK_CUR : from == end ? SEEK_END : SEEK_SET;
  if (::fseeko(m_fp, offset, whence) != 0) throw CFileException(CFileException::badSeek, errno, m_strFileName);
  return GetPosition();
}

std::uint64_t CFile::GetLength() const {
  if (!m_fp) return 0;
  std::fflush(m_fp);
  struct stat st {};
  if (::fstat(::fileno(m_fp), &st) != 0) return 0;
  return static_cast<std::uint64_t>(st.st_size);
}

std::uint64_t CFile::GetPosition() const {
  if (!m_fp) return 0;
  const off_t p = ::ftello(m_fp);
  return p < 0 ? 0 : static_cast<std::uint64_t>(p);
}

void CFile::SetLength(std::uint64_t length) {
  if (!m_fp) throw CFileException(CFileException::invalidFile, -1, m_strFileName);
  std::fflush(m_fp);
  if (::ftruncate(::fileno(m_fp), static_cast<off_t>(length)) != 0)
    throw CFileException(CFileException::hardIO, errno, m_strFileName);
}

CString CFile::GetFileName() const {
  const int p = m_strFileName.ReverseFind('/');
  return p < 0 ? m_strFileName : m_strFileName.Mid(p + 1);
}

void CFile::Remove(const char* path) {
  if (!path || ::unlink(path) != 0) throw CFileException(cause_of(errno), errno, path);
}

void CFile::Rename(const char* from, const char* to) {
  if (!from || !to || ::rename(from, to) != 0) throw CFileException(cause_of(errno), errno, from);
}

// ---------------------------------------------------------------------------------------

CArchive::CArchive(CFile* file, UINT mode, int bufSize, void*) : m_pFile(file), m_nMode(mode) {
  m_buf.resize(bufSize < 128 ? 128 : static_cast<size_t>(bufSize));
}

CArchive::~CArchive() {
  if (!m_pFile) return;
  if (IsStoring() && !(m_nMode & bNoFlushOnDelete)) {
    try {
      Flush();
    } catch (const CException&) {
      // a destructor must not throw; Close() reports write failures
    }
  }
  m_pFile = nullptr;
}

void CArchive::Write(const void* buffer, UINT count) {
  if (!m_pFile) throw CArchiveException(CArchiveException::genericException);
  if (IsLoading()) throw CArchiveException(CArchiveException::readOnly, m_pFile->GetFilePath());
  const auto* p = static_cast<const unsigned char*>(buffer);
  while (count > 0) {
    if (m_pos == m_buf.size()) Flush();
    const size_t n = std::min<size_t>(count, m_buf.size() - m_pos);
    std::memcpy(m_buf.data() + m_pos, p, n);
    m_pos += n;
    p += n;
    count -= static_cast<UINT>(n);
  }
}

void CArchive::Flush() {
  if (!m_pFile || IsLoading()) return;
  if (m_pos > 0) {
    const size_t n = m_pos;
    m_pos = 0;
    m_pFile->Write(m_buf.data(), static_cast<UINT>(n));
  }
  m_pFile->Flush();
}

void CArchive::Close() {
  if (!m_pFile) return;
  if (IsStoring()) Flush();
  m_pFile = nullptr;
}

void CArchive::Abort() {
  m_pos = m_end = 0;
  m_pFile = nullptr;
}

void CArchive::FillBuffer() {
  m_pos = 0;
  m_end = m_pFile->Read(m_buf.data(), static_cast<UINT>(m_buf.size()));
}

UINT CArchive::Read(void* buffer, UINT count) {
  if (!m_pFile) throw CArchiveException(CArchiveException::genericException);
  if (IsStoring()) throw CArchiveException(CArchiveException::writeOnly, m_pFile->GetFilePath());
  auto* p = static_cast<unsigned char*>(buffer);
  UINT done = 0;
  while (done < count) {
    if (m_pos == m_end) {
      FillBuffer();
      if (m_end == 0) break;
    }
    const size_t n = std::min<size_t>(count - done, m_end - m_pos);
    std::memcpy(p + done, m_buf.data() + m_pos, n);
    m_pos += n;
    done += static_cast<UINT>(n);
  }
  return done;
}

CArchive& CArchive::ReadRaw(void* p, UINT n) {
  if (Read(p, n) != n)
    throw CArchiveException(CArchiveException::endOfFile, m_pFile ? m_pFile->GetFilePath() : CString());
  return *this;
}

CArchive& CArchive::operator<<(WORD v) {
  const BYTE b[2] = {static_cast<BYTE>(v), static_cast<BYTE>(v >> 8)};
  return WriteRaw(b, 2);
}

CArchive& CArchive::operator<<(DWORD v) {
  const BYTE b[4] = {static_cast<BYTE>(v), static_cast<BYTE>(v >> 8), static_cast<BYTE>(v >> 16),
                     static_cast<BYTE>(v >> 24)};
  return WriteRaw(b, 4);
}

CArchive& CArchive::operator<<(float v) {
  DWORD bits;
  std::memcpy(&bits, &v, 4);
  return *this << bits;
}

CArchive& CArchive::operator<<(double v) {
  std::uint64_t bits;
  std::memcpy(&bits, &v, 8);
  BYTE b[8];
  for (int i = 0; i < 8; ++i) b[i] = static_cast<BYTE>(bits >> (8 * i));
  return WriteRaw(b, 8);
}

CArchive& CArchive::operator<<(const CString& s) {
  const size_t n = static_cast<size_t>(s.GetLength());
  if (n < 255) {
    *this << static_cast<BYTE>(n);
  } else if (n < 0xFFFE) {
    *this << static_cast<BYTE>(0xFF) << static_cast<WORD>(n);
  } else {
    *this << static_cast<BYTE>(0xFF) << static_cast<WORD>(0xFFFF) << static_cast<DWORD>(n);
  }
  Write(s.GetString(), static_cast<UINT>(n));
  return *this;
}

CArchive& CArchive::operator>>(bool& v) {
  BYTE b;
  ReadRaw(&b, 1);
  v = b != 0;
  return *this;
}

CArchive& CArchive::operator>>(WORD& v) {
  BYTE b[2];
  ReadRaw(b, 2);
  v = static_cast<WORD>(b[0] | (b[1] << 8));
  return *this;
}

CArchive& CArchive::operator>>(short& v) {
  WORD w;
  *this >> w;
  v = static_cast<short>(w);
  return *this;
}

CArchive& CArchive::operator>>(DWORD& v) {
  BYTE b[4];
  ReadRaw(b, 4);
  v = static_cast<DWORD>(b[0]) | (static_cast<DWORD>(b[1]) << 8) | (static_cast<DWORD>(b[2]) << 16) |
      (static_cast<DWORD>(b[3]) << 24);
  return *this;
}

CArchive& CArchive::operator>>(int& v) {
  DWORD d;
  *this >> d;
  v = static_cast<int>(d);
  return *this;
}

CArchive& CArchive::operator>>(long& v) {
  DWORD d;
  *this >> d;
  v = static_cast<std::int32_t>(d);
  return *this;
}

CArchive& CArchive::operator>>(unsigned long& v) {
  DWORD d;
  *this >> d;
  v = d;
  return *this;
}

CArchive& CArchive::operator>>(float& v) {
  DWORD bits;
  *this >> bits;
  std::memcpy(&v, &bits, 4);
  return *this;
}

CArchive& CArchive::operator>>(double& v) {
  BYTE b[8];
  ReadRaw(b, 8);
  std::uint64_t bits = 0;
  for (int i = 7; i >= 0; --i) bits = (bits << 8) | b[i];
  std::memcpy(&v, &bits, 8);
  return *this;
}

CArchive& CArchive::operator>>(CString& s) {
  BYTE b;
  *this >> b;
  std::uint64_t n = b;
  bool wide = false;
  if (b == 0xFF) {
    WORD w;
    *this >> w;
    if (w == 0xFFFE) {  // marker of a wide-character string: the real length follows
      wide = true;
      *this >> b;
      n = b;
      if (b == 0xFF) {
        *this >> w;
        n = w;
      }
    } else {
      n = w;
    }
    if (n == 0xFFFF) {
      DWORD d;
      *this >> d;
      n = d;
    }
  }
  // Read in pieces, so that a damaged length cannot make us allocate more than the
  // file holds.
  std::string text;
  const std::uint64_t bytes = wide ? 2 * n : n;
  char chunk[4096];
  for (std::uint64_t left = bytes; left > 0;) {
    const UINT part = static_cast<UINT>(std::min<std::uint64_t>(left, sizeof chunk));
    ReadRaw(chunk, part);
    text.append(chunk, part);
    left -= part;
  }
  if (wide) {  // UTF-16LE to UTF-8 (lone surrogates become '?')
    std::string out;
    for (size_t i = 0; i + 1 < text.size(); i += 2) {
      unsigned c = static_cast<unsigned char>(text[i]) | (static_cast<unsigned char>(text[i + 1]) << 8);
      if (c >= 0xD800 && c < 0xDC00 && i + 3 < text.size()) {
        const unsigned lo = static_cast<unsigned char>(text[i + 2]) | (static_cast<unsigned char>(text[i + 3]) << 8);
        if (lo >= 0xDC00 && lo < 0xE000) {
          c = 0x10000 + ((c - 0xD800) << 10) + (lo - 0xDC00);
          i += 2;
        } else {
          c = '?';
        }
      } else if (c >= 0xD800 && c < 0xE000) {
        c = '?';
      }
      if (c < 0x80) {
        out += static_cast<char>(c);
      } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
      } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
      } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
      }
    }
    text = std::move(out);
  }
  s = CString(std::move(text));
  return *this;
}

void CArchive::WriteString(const char* text) {
  if (text) Write(text, static_cast<UINT>(std::strlen(text)));
}

BOOL CArchive::ReadString(CString& line) {
  std::string s;
  char c;
  bool any = false;
  while (Read(&c, 1) == 1) {
    any = true;
    if (c == '\n') break;
    s += c;
  }
  if (!any) return FALSE;
  if (!s.empty() && s.back() == '\r') s.pop_back();
  line = CString(std::move(s));
  return TRUE;
}

// ---------------------------------------------------------------------------------------
// File error messages

int CFileException::ErrnoToCause(int error) {
  switch (error) {
    case 0: return none;
    case ENOENT: return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case EISDIR: return badPath;
    case EMFILE:
    case ENFILE: return tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS: return accessDenied;
    case ENOSPC:
    case EDQUOT: return diskFull;
    case EIO: return hardIO;
    case EBUSY:
    case ETXTBSY: return sharingViolation;
    default: return genericException;
  }
}

int CFileException::ReportError(UINT type) const {
  const char* format = nullptr;
  switch (m_cause) {
    case fileNotFound: format = "%s was not found."; break;
    case badPath: format = "%s contains an incorrect path."; break;
    case tooManyOpenFiles: format = "%s could not be opened because there are too many open files."; break;
    case accessDenied: format = "Access to %s was denied."; break;
    case invalidFile: format = "An invalid file handle was associated with %s."; break;
    case directoryFull: format = "%s could not be created because the directory is full."; break;
    case badSeek: format = "Seek failed on %s."; break;
    case hardIO: format = "A hardware I/O error was reported while accessing %s."; break;
    case sharingViolation: format = "A sharing violation occurred while accessing %s."; break;
    case lockViolation: format = "A locking violation occurred while accessing %s."; break;
    case diskFull: format = "Disk full while accessing %s."; break;
    case endOfFile: format = "An attempt was made to access %s past its end."; break;
    default: format = "An unexpected error occurred while accessing %s."; break;
  }
  const std::string name = m_strFileName.IsEmpty() ? std::string("an unnamed file") : m_strFileName.str();
  std::string text(std::snprintf(nullptr, 0, format, name.c_str()) + 1, '\0');
  std::snprintf(text.data(), text.size(), format, name.c_str());
  text.pop_back();
  return AfxMessageBox(text, type);
}

// ---------------------------------------------------------------------------------------
// CStdioFile

void CStdioFile::WriteString(const char* text) {
  if (!text) return;
  Write(text, static_cast<UINT>(std::strlen(text)));
}

BOOL CStdioFile::ReadString(CString& line) {
  if (!m_fp) throw CFileException(CFileException::invalidFile, -1, m_strFileName);
  std::string s;
  int c;
  bool any = false;
  while ((c = std::fgetc(m_fp)) != EOF) {
    any = true;
    if (c == '\n') break;
    if (c == '\r') {
      const int d = std::fgetc(m_fp);
      if (d != '\n' && d != EOF) std::ungetc(d, m_fp);
      break;
    }
    s.push_back(static_cast<char>(c));
  }
  if (std::ferror(m_fp)) {
    std::clearerr(m_fp);
    throw CFileException(CFileException::hardIO, errno, m_strFileName);
  }
  line = CString(std::move(s));
  return any ? TRUE : FALSE;
}

char* CStdioFile::ReadString(char* buffer, UINT max) {
  if (!m_fp) throw CFileException(CFileException::invalidFile, -1, m_strFileName);
  if (!buffer || max == 0) return nullptr;
  UINT n = 0;
  int c = EOF;
  while (n + 1 < max && (c = std::fgetc(m_fp)) != EOF) {
    if (c == '\r') {
      const int d = std::fgetc(m_fp);
      if (d != '\n' && d != EOF) std::ungetc(d, m_fp);
      c = '\n';
    }
    buffer[n++] = static_cast<char>(c);
    if (c == '\n') break;
  }
  buffer[n] = '\0';
  return n == 0 ? nullptr : buffer;
}
