// The font document of both editors: opening, the index, Save As through a copy, and
// the close walk of the font's windows.
#include "font_document.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>

#include "editor_model.h"
#include "heptal.h"
#include "open_probe.h"
#include "qi_file.h"
#include "qk_char_data.h"
#include "record_file.h"
#include "save_journal.h"

namespace editorkit {

// Keeps one font file open behind an editor document: a library object does the file work, while
// the document holds the access block, header, character index and write lock. Opening takes the
// lock where needed, opens, checks for damage and then reads the index. Writes and deletions are
// followed by a refresh, which brings the number list and the presence table back in step with the
// file. Save As fills a copy, closes the document's file, renames the copy and opens the result.
// The close walk settles changed character editors before it destroys the other windows.
IMPLEMENT_DYNAMIC(CFontDocument, CDocument)

namespace {
// The cast matters: toupper is undefined for a negative value other than EOF, and a byte above 127
// may be negative as a plain char.
std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// The command word of an access for the length of a call.
class CommandScope {
 public:
  CommandScope(KorrinFileAccessParam& file, const char* command) : m_file(file) {
    // Five bytes are copied without a terminator: "write" fills them exactly and "read " is padded
    // with a blank. A string copy would write a sixth byte.
    std::memcpy(m_previous, file.m_szCommand, 5);
    std::memcpy(file.m_szCommand, command, 5);
  }
  ~CommandScope() { std::memcpy(m_file.m_szCommand, m_previous, 5); }
  // A copied scope would restore the word a second time, perhaps over a command set in between.
  CommandScope(const CommandScope&) = delete;
  CommandScope& operator=(const CommandScope&) = delete;

 private:
  // Held by reference, so the access must outlive the scope.
  KorrinFileAccessParam& m_file;
  char m_previous[5];
};

// Copies a file's bytes; false when it cannot be read or written whole.
bool CopyBytes(const std::string& from, const std::string& to) {
  std::error_code ec;
  // The error_code form reports failure through ec instead of throwing. Without overwrite_existing
  // a file already at the destination would count as an error.
  std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, ec);
  return !ec;
}

// Puts the file's bytes on the disk.
bool SyncFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = ::fsync(fd) == 0;
  // The close stands first in the test so that the descriptor is released after a failed fsync
  // too; both must succeed for true.
  return ::close(fd) == 0 && synced;
}

// Any failure of stat counts as absent, and a link is followed, so a link to nothing does not
// exist here.
bool Exists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}
}  // namespace

// ------------------------------------------------------------------ record files

void RecordFontLibrary::Open(KorrinFileAccessParam* file, QKFontHeader* header, bool create) const {
  (create ? m_steps.open : m_steps.openExisting)(file, header);
}
void RecordFontLibrary::Index(KorrinFileAccessParam* file, QKFontHeader* header, HGLOBAL* index) const {
  m_steps.index(file, header, index);
}
int RecordFontLibrary::Read(KorrinFileAccessParam* file, int number, QKCharData* glyph) const {
  return m_steps.read(file, number, glyph);
}
int RecordFontLibrary::Save(KorrinFileAccessParam* file, int number, QKCharData* glyph) const {
  return m_steps.save(file, number, glyph);
}
int RecordFontLibrary::Write(KorrinFileAccessParam* file, int number, QKCharData* glyph) const {
  // The write step is optional; without one each character goes through the full save step.
  return (m_steps.write ? m_steps.write : m_steps.save)(file, number, glyph);
}
int RecordFontLibrary::Delete(KorrinFileAccessParam* file, int number) const { return m_steps.remove(file, number); }
int RecordFontLibrary::Flush(KorrinFileAccessParam* file) const { return m_steps.flush(file); }
void RecordFontLibrary::Close(KorrinFileAccessParam* file) const { m_steps.close(file); }

// Rereads the file into the buffer already allocated. The header is refilled only on status 0, so
// after a failure the caller still has the previous one.
int RecordFontLibrary::Reload(KorrinFileAccessParam* file, QKFontHeader* header) const {
  if (!file->m_hIOBuffer) return record_file::kFileMissing;
  int status = 0;
  {
    HandleClass io(file->m_hIOBuffer, 1);
    auto* buffer = static_cast<std::int16_t*>(io.Lock());
    status = record_file::reload_unit(file->m_nUnit, buffer, file->m_nBufferLength);
    if (status == 0) file_access::FillFontHeader(buffer, *header);
  }
  file->m_nStatus = status;
  return status;
}

// Sends the close command straight to the unit with no buffer and length 0, passing over
// m_steps.close, so nothing still in the buffer is handed on for writing. The buffer is freed
// whatever the status.
void RecordFontLibrary::CloseUnwritten(KorrinFileAccessParam* file) const {
  int command = record_file::kClose, unit = file->m_nUnit, status = 0, length = 0;
  rws_(command, unit, file->m_szFileName, nullptr, length, &file->m_cMode, status, 0);
  FreeHandle(&file->m_hIOBuffer);
}

std::string RecordFontLibrary::OpenFailure(const std::string& path, int, int status) const {
  const std::string format = FormatName();
  std::string why = record_file::diagnose_file(path.c_str(), format.c_str());
  // The general wording is used only when the diagnosis finds nothing. Either text must read on
  // from the path, as in "a.qk cannot be opened as a ... font".
  if (why.empty()) why = "cannot be opened as a " + format + " font";
  return path + " " + why + ". It is not a " + format + " font file that can be opened (status " +
         std::to_string(status) + ": " + StatusText(status) + ").";
}

// An empty result means that no damage was found; any other text makes OpenFile refuse the font
// and is shown after the path.
std::string RecordFontLibrary::Damage(const std::string& path, int) const {
  return record_file::diagnose_file(path.c_str(), FormatName());
}

// Status 0 would also come out as "error", so ask for a text only after a failure.
std::string RecordFontLibrary::StatusText(int status) const {
  switch (status) {
    case 1: return "no access";
    case 2: return "file missing or not opened";
    case 3: return "read error or damaged data";
    case 4: return "write error";
    case 5: return "bad unit or open failed";
    case 17: return "buffer or index full";
    default: return "error";
  }
}

// ------------------------------------------------------------------ document

CFontDocument::CFontDocument(const FontFileLibrary& library, CUnitPool& units) : m_library(library), m_units(units) {
  // The unit is taken for the document's whole life, not for one opening, so the reopening after
  // Save As uses the same number. A negative result takes nothing, and OnOpenDocument later
  // refuses to open.
  m_nUnit = m_units.FindFree();
  if (m_nUnit >= 0) m_units.Take(m_nUnit);
}

CFontDocument::~CFontDocument() {
  // The file is closed before its unit goes back to the pool; otherwise another document could be
  // given a number still in use.
  CloseFile();
  if (m_nUnit > 0) m_units.Release(m_nUnit);
}

void CFontDocument::Report(const std::string& text, UINT icon) { AfxMessageBox(text, MB_OK | icon); }

// rename replaces an existing target in one step, but only within one file system, which is why
// SaveFontAs puts the copy in the target's folder.
bool CFontDocument::ReplaceFile(const std::string& copy, const std::string& target) {
  return std::rename(copy.c_str(), target.c_str()) == 0;
}

// Shows no message itself: on FALSE the reason is in m_strOpenError for the caller to report. The
// previous file is closed first, so a failed opening leaves the document without one.
BOOL CFontDocument::OpenFile(const std::string& path, int kind, BOOL readOnly) {
  CloseFile();
  m_strOpenError.clear();
  // Must follow CloseFile, which still needs the old buffer handle to close the old font.
  m_file = KorrinFileAccessParam();
  std::memset(&m_header, 0, sizeof m_header);
  // Equality is refused too, because the terminator needs a byte: a field of 256 bytes takes a
  // path of at most 255.
  if (path.size() >= sizeof m_file.m_szFileName) {
    m_strOpenError = path + " is too long a path for a font file.";
    return FALSE;
  }
  m_file.m_nContainerKind = kind;
  std::snprintf(m_file.m_szFileName, sizeof m_file.m_szFileName, "%s", path.c_str());
  m_file.m_strFileName = path.c_str();
  m_file.m_nUnit = m_nUnit;
  // A read-only font is opened for reading only: nothing is ever written to it.
  m_file.m_nCommandCode = readOnly ? 4 : 1;
  if (m_library.LocksFile(kind) && !readOnly) {
    // A record file is held locked for writing while the document lives.
    m_lockFd = LockForWriting(path);
    if (m_lockFd < 0) {
      m_strOpenError = "Sharing violation while accessing " + path + ".";
      return FALSE;
    }
  }
  m_file.AllocIOBuffer();
  // An existing font only: the document never makes a file or a header.
  m_library.Open(&m_file, &m_header, false);
  if (m_file.m_nStatus != 0) {
    m_strOpenError = m_library.OpenFailure(path, kind, m_file.m_nStatus);
    // Nothing was opened: the buffer goes without a flush, the file stays as it was.
    FreeHandle(&m_file.m_hIOBuffer);
    // The buffer handle has just been freed, so this call is left with the index and the write
    // lock to release.
    CloseFile();
    return FALSE;
  }
  // A file the library took may still hold damaged characters or be a font of another
  // kind: refused before anything is shown of it (and nothing is written).
  if (const std::string why = m_library.Damage(path, kind); !why.empty()) {
    m_strOpenError = path + " " + why + ". It cannot be opened.";
    m_library.CloseUnwritten(&m_file);
    CloseFile();
    return FALSE;
  }
  // Called before m_bReadOnly is set and before the index is read, so its code has to take the
  // read-only state from the argument.
  OnFileOpened(path, readOnly);
  m_bReadOnly = readOnly;
  // "read " is the resting command word; a CommandScope changes it to "write" for the length of a
  // save.
  std::memcpy(m_file.m_szCommand, "read ", 5);
  ReadIndex();
  return TRUE;
}

void CFontDocument::ReadIndex() {
  m_library.Index(&m_file, &m_header, &m_hIndex);
  // The header word is signed, so it is read back as unsigned: a count of 40000 is stored as
  // -25536 and becomes 40000 again here.
  m_nChars = static_cast<std::uint16_t>(m_header.Word(QKFontHeader::kCharCount));
  // Only the flags of listed numbers are cleared, not the whole table. This works as long as
  // m_numbers and m_present are changed together.
  for (int number : m_numbers) m_present[static_cast<size_t>(number)] = false;
  m_numbers.clear();
  if (m_hIndex && m_nChars > 0) {
    // An index entry is three 16-bit words, 6 bytes. A header count beyond the block is cut to
    // what fits: 60 bytes give 10 entries even if the header says 12.
    const int room = static_cast<int>(GlobalSize(m_hIndex) / 6);
    HandleClass lock(m_hIndex, 1);
    const auto* w = static_cast<const std::int16_t*>(lock.Lock());
    for (int i = 0; i < std::min(m_nChars, room); ++i) {
      // The first word of an entry is the character number. Taken as unsigned it lies in 0 to
      // 65535, so it can index the presence table directly.
      const int number = static_cast<std::uint16_t>(w[3 * i]);
      m_numbers.push_back(number);
      m_present[static_cast<size_t>(number)] = true;
    }
  }
}

void CFontDocument::DropIndex() {
  FreeHandle(&m_hIndex);
  m_nChars = 0;
  // The flags go before the list, since the list tells which of them are set.
  for (int number : m_numbers) m_present[static_cast<size_t>(number)] = false;
  m_numbers.clear();
  UpdateAllViews(nullptr, kHintIndexChanged);
}

void CFontDocument::RefreshIndex() {
  if (!m_file.m_hIOBuffer && !m_file.m_pQIFile) return;
  // The character count as the file holds it after the last write.
  if (m_file.m_nContainerKind == KorrinFileAccessParam::kQIFile) {
    // A QI file keeps its own count, so only that word is updated; for the other kinds the header
    // is filled again from the buffer.
    if (m_file.m_pQIFile) m_header.Word(QKFontHeader::kCharCount) = static_cast<std::int16_t>(m_file.m_pQIFile->char_count);
  } else {
    HandleClass buf(m_file.m_hIOBuffer, 1);
    if (const auto* words = static_cast<const std::int16_t*>(buf.Lock())) file_access::FillFontHeader(words, m_header);
  }
  ReadIndex();
}

// Puts the state of the file back in place of what is in memory. If the reload fails, the old
// number list stays, but the views are updated either way.
BOOL CFontDocument::DropBuffer() {
  if (!m_file.m_hIOBuffer && !m_file.m_pQIFile) return FALSE;
  const int status = m_library.Reload(&m_file, &m_header);
  std::memcpy(m_file.m_szCommand, "read ", 5);
  if (status == 0) ReadIndex();
  UpdateAllViews(nullptr);
  return status == 0;
}

BOOL CFontDocument::AddEmptyCharacter(int number) {
  // The highest number that can be added is 65534, one less than HasCharacter can look up.
  if (number < 0 || number > 65534 || (!m_file.m_hIOBuffer && !m_file.m_pQIFile)) return FALSE;
  QKCharData glyph;
  MakeEmptyCharacter(glyph, number, static_cast<std::uint16_t>(m_header.Word(QKFontHeader::kBodySize)));
  {
    CommandScope write(m_file, "write");
    m_library.Save(&m_file, number, &glyph);
  }
  RefreshIndex();
  UpdateAllViews(nullptr);
  // Success is judged by the refreshed index, not by the save's status: the number counts as added
  // once the index lists it.
  return HasCharacter(number);
}

// The write lock goes last, so the library has finished with the file before another program can
// lock it.
void CFontDocument::CloseFile() {
  if (m_file.m_hIOBuffer) m_library.Close(&m_file);
  FreeHandle(&m_hIndex);
  ReleaseWriteLock(m_lockFd);
}

BOOL CFontDocument::OnOpenDocument(const char* path) {
  if (!path) return FALSE;
  // The old contents go before any check, so a refused opening still leaves the document empty.
  DeleteContents();
  // Every open font holds a unit number of its own; with all taken it cannot open.
  if (m_nUnit <= 0) {
    Report(std::string("Too many fonts are open to open ") + path + ".", MB_ICONEXCLAMATION);
    return FALSE;
  }
  if (const std::string problem = OpenProblem(path); !problem.empty()) {
    Report(problem, MB_ICONEXCLAMATION);
    return FALSE;
  }
  // A file that cannot be written is still opened, for reading only; WriteCharacter,
  // DeleteCharacter and FlushFont then answer -1.
  if (!OpenFile(path, m_library.ContainerKind(path), IsReadOnlyFile(path) ? TRUE : FALSE)) {
    Report(m_strOpenError, MB_ICONEXCLAMATION);
    return FALSE;
  }
  OnFontOpened();
  SetModifiedFlag(FALSE);
  return TRUE;
}

void CFontDocument::OnCloseDocument() {
  CloseFile();
  CDocument::OnCloseDocument();
}

// -1 means that no read was tried, because the number is not in the index or no font is open.
// Otherwise the library's status is passed on, which ReadCharacter does not do.
int CFontDocument::ReadCharacterStatus(int number, QKCharData& glyph) {
  if (!HasCharacter(number) || (!m_file.m_hIOBuffer && !m_file.m_pQIFile)) return -1;
  return m_library.Read(&m_file, number, &glyph);
}

int CFontDocument::IndexNumber(int position) const {
  // The entry's first word must lie inside the block as well: position 4 needs 3 * 4 + 1 = 13
  // words, so at least 26 bytes.
  if (!m_hIndex || position < 0 || position >= m_nChars ||
      static_cast<SIZE_T>(3 * position + 1) * 2 > GlobalSize(m_hIndex))
    return -1;
  HandleClass lock(m_hIndex, 1);
  return static_cast<std::uint16_t>(static_cast<const std::int16_t*>(lock.Lock())[3 * position]);
}

std::string CFontDocument::UnreadableCharacterText(int number, int status) const {
  // Sized from the file name field, with 512 bytes for the wording and numbers, so the longest
  // path is not cut off.
  char text[512 + sizeof m_file.m_szFileName];
  std::snprintf(text, sizeof text, "Character %d of %s cannot be read (status %d). An empty character is shown in its place.",
                number, m_file.m_szFileName, status);
  return text;
}

std::string CFontDocument::UnwrittenCharacterText(int number, int status) const {
  char text[512 + sizeof m_file.m_szFileName];
  if (m_bReadOnly)
    std::snprintf(text, sizeof text,
                  "Character %d could not be written into %s: the font is open only for reading (the file, or the "
                  "file system it is on, cannot be written). It was not saved; Save Font As writes it elsewhere.",
                  number, m_file.m_szFileName);
  else
    std::snprintf(text, sizeof text, "Character %d could not be written into %s (status %d). It was not saved.", number,
                  m_file.m_szFileName, status);
  return text;
}

// The status goes with the first number. For 5, 9 and 12 the sentence about 5 is followed by "(3
// characters were not written: 5, 9, 12.)"; a single number gets no list.
std::string CFontDocument::UnwrittenCharactersText(const std::vector<int>& numbers, int status) const {
  if (numbers.empty()) return {};
  std::string text = UnwrittenCharacterText(numbers.front(), status);
  if (numbers.size() == 1) return text;
  text += "\n(" + std::to_string(numbers.size()) + " characters were not written:";
  for (size_t i = 0; i < numbers.size(); ++i) text += (i ? ", " : " ") + std::to_string(numbers[i]);
  return text + ".)";
}

void CFontDocument::ReportUnwritten(const std::vector<int>& numbers, int status) const {
  if (!numbers.empty()) AfxMessageBox(UnwrittenCharactersText(numbers, status).c_str(), MB_OK | MB_ICONEXCLAMATION);
}

int CFontDocument::HasCharacter(int number) const {
  // The range is tested before the table is touched, so a caller may pass any number, such as the
  // -1 of IndexNumber.
  return number >= 0 && number < 65536 && m_present[static_cast<size_t>(number)] ? 1 : 0;
}

BOOL CFontDocument::ReadCharacter(int number, QKCharData& glyph) {
  if (!HasCharacter(number) || !m_file.m_hIOBuffer) return FALSE;
  m_library.Read(&m_file, number, &glyph);
  return TRUE;
}

int CFontDocument::WriteCharacter(int number, QKCharData& glyph) {
  if (m_bReadOnly || !m_file.m_hIOBuffer) return -1;
  int status = 0;
  {
    CommandScope write(m_file, "write");
    status = m_library.Save(&m_file, number, &glyph);
  }
  // The inner block has ended, so the command word is restored before the index is read. The
  // refresh runs after a failed save too.
  RefreshIndex();
  return status;
}

int CFontDocument::DeleteCharacter(int number) {
  if (m_bReadOnly || !m_file.m_hIOBuffer) return -1;
  const int status = m_library.Delete(&m_file, number);
  // The deletion runs without a CommandScope, so the resting word is set by hand.
  std::memcpy(m_file.m_szCommand, "read ", 5);
  RefreshIndex();
  return status;
}

int CFontDocument::FlushFont() {
  if (m_bReadOnly || !m_file.m_hIOBuffer) return -1;
  return m_library.Flush(&m_file);
}

// Writes the document's characters into a copy and moves the document onto it. Until the
// document's own file is closed, each failure leaves that font open and in use; after that, a
// failed rename opens the old file again and answers FALSE.
BOOL CFontDocument::SaveFontAs(const std::string& target) {
  const std::string own = m_file.m_szFileName;
  const bool same = Upper(target) == Upper(own);
  // A file the user may not write is never replaced.
  if (target.empty() || target.size() + 2 >= sizeof m_file.m_szFileName ||
      (Exists(target) && (IsReadOnlyFile(target) || !OpenProblem(target).empty()))) {
    Report("Error opening output file !", MB_ICONEXCLAMATION);
    return FALSE;
  }
  // The copy is always written beside the target and renamed over it at the end, so a
  // failure leaves the old file (the document's own one included) as it was. Onto the
  // document's own font.qk the copy is font.eo.
  std::string copy;
  const std::string up = Upper(target);
  // The last two letters give way to "eo", other names get ".eo" added, and a target other than
  // the own file also gets "~". So "b.qk" gives "b.eo~", or "b.eo" when it is the document's own
  // file, and "b.fnt" gives "b.fnt.eo~".
  if (up.size() >= 3 && (up.ends_with(".QK") || up.ends_with(".BE")))
    copy = target.substr(0, target.size() - 2) + "eo";
  else
    copy = target + ".eo";
  if (!same) copy += "~";
  // A copy left from an earlier run could otherwise bring its old characters into the new font.
  std::remove(copy.c_str());
  // Into another existing font: its characters the document does not have are kept.
  if (!same && KeepsTargetCharacters() && Exists(target) && !CopyBytes(target, copy)) {
    std::remove(copy.c_str());
    Report("Error opening output file !", MB_ICONEXCLAMATION);
    return FALSE;
  }
  KorrinFileAccessParam out;
  out.m_nContainerKind = m_library.CopyKind();
  out.m_nCommandCode = 1;
  out.m_nUnit = 30;
  out.m_nStatus = 0;
  std::snprintf(out.m_szFileName, sizeof out.m_szFileName, "%s", copy.c_str());
  out.AllocIOBuffer();
  QKFontHeader outHeader{};
  // Opened with create set, unlike in OpenFile, because the copy need not exist yet.
  m_library.Open(&out, &outHeader, true);
  if (out.m_nStatus != 0) {
    if (out.m_hIOBuffer) m_library.CloseUnwritten(&out);
    std::remove(copy.c_str());
    Report("Error opening output file !", MB_ICONEXCLAMATION);
    return FALSE;
  }
  {
    QKFontHeader header = CopyHeader();
    HandleClass buf(out.m_hIOBuffer, 1);
    Jorrel_UpdateFontHeader(&header, static_cast<short*>(buf.Lock()));
  }
  // Every status is read: a character that cannot be read or written (a full index, a
  // full disk) ends the save, the copy goes and the document stays as it was. The copy
  // is a working file until it is renamed: its saves need no syncs of their own, it is
  // synced whole before the rename.
  std::string failure;
  // Held in an optional so that reset can end it before the copy is closed and synced; a plain
  // local would last until the method returns.
  std::optional<save_journal::UnsyncedScope> unsynced(std::in_place);
  for (int number : m_numbers) {
    QKCharData glyph;
    if (const int st = m_library.Read(&m_file, number, &glyph); st != 0) {
      failure = "Character " + std::to_string(number) + " cannot be read from " + own + " (status " +
                std::to_string(st) + ": " + m_library.StatusText(st) + ").";
      break;
    }
    int st = 0;
    {
      CommandScope write(out, "write");
      st = m_library.Write(&out, number, &glyph);
      // A buffer that holds no more: flushed, and the character written with its flush.
      if (st != 0 && m_library.Flush(&out) == 0) st = m_library.Save(&out, number, &glyph);
    }
    if (st != 0) {
      failure = "Character " + std::to_string(number) + " cannot be written to " + copy + " (status " +
                std::to_string(st) + ": " + m_library.StatusText(st) + ").";
      break;
    }
  }
  if (failure.empty()) {
    if (const int st = m_library.Flush(&out); st != 0)
      failure = copy + " cannot be written (status " + std::to_string(st) + ": " + m_library.StatusText(st) + ").";
  }
  unsynced.reset();
  if (!failure.empty()) {
    m_library.CloseUnwritten(&out);
    std::remove(copy.c_str());
    // The copy's journal goes with it, so that none is left beside a later file of the same name.
    std::remove(save_journal::path_of(copy).c_str());
    Report(failure + " The font was not saved.", MB_ICONEXCLAMATION);
    return FALSE;
  }
  m_library.Close(&out);
  // Without the sync before the rename, a crash could leave the target's name on a file whose data
  // never reached the disk.
  if (!SyncFile(copy)) {
    std::remove(copy.c_str());
    Report(copy + " cannot be written to the disk. The font was not saved.", MB_ICONEXCLAMATION);
    return FALSE;
  }
  // Closed only now because the loop above read its characters from this file, and because the
  // rename may replace this very file.
  CloseFile();
  // One rename replaces the target: there is no moment without a whole font file.
  std::string reopen = target;
  bool renamed = true;
  if (!ReplaceFile(copy, target)) {
    renamed = false;
    Report(" Error : Could not rename reorganization file : " + copy + "\r\n", MB_ICONEXCLAMATION);
    std::remove(copy.c_str());
    reopen = own;
  }
  // After the rename the file has the kind of the copy; the old file, opened again, keeps its own.
  const int kind = renamed ? m_library.CopyKind() : m_library.ContainerKind(own);
  if (!OpenFile(reopen, kind, IsReadOnlyFile(reopen) ? TRUE : FALSE)) {
    Report(m_strOpenError, MB_ICONEXCLAMATION);
    return FALSE;
  }
  SetPathName(reopen.c_str());
  SetModifiedFlag(FALSE);
  UpdateAllViews(nullptr, kHintIndexChanged);
  // renamed has to be tested too: when saving onto the own file, a failed rename also leaves
  // reopen equal to target.
  return renamed && reopen == target ? TRUE : FALSE;
}

// ------------------------------------------------------------------ close walk

bool CFontDocument::EditorChanged(CView*) const { return false; }
int CFontDocument::EditorCharacter(CView*) const { return 0; }
// With these defaults no editor counts as changed and a save succeeds, so the walk closes editors
// without a question.
bool CFontDocument::SaveEditor(CView*) { return true; }
void CFontDocument::CloseEditor(CView* editor) {
  // DestroyWindow does not go through the frame's OnClose, so nothing asked there comes up after
  // the walk's own question.
  if (CFrameWnd* frame = editor ? editor->GetParentFrame() : nullptr) frame->DestroyWindow();
}

void CFontDocument::CloseFontWindows() {
  FontModel* model = CurrentModel();
  const char* fontView = model ? model->FontViewClass() : "";
  const char* editorView = model ? model->CharEditorClass() : "";
  // The walk's answer to its caller: it stays 1 unless the user cancels or a save fails.
  m_bContinueClose = 1;
  CView* font = nullptr;
  // Views are matched by class name. Without a model the name is empty, no view matches and the
  // walk ends here.
  for (CView* v : Views())
    if (std::strcmp(v->GetRuntimeClass()->m_lpszClassName, fontView) == 0) {
      font = v;
      break;
    }
  if (!font) return;
  // The views behind the font view are gathered first, because closing an editor changes the
  // document's view list while it would still be walked.
  std::vector<CView*> after;
  bool past = false;
  for (CView* v : Views()) {
    if (past) after.push_back(v);
    if (v == font) past = true;
  }
  std::vector<CFrameWnd*> further;
  for (CView* v : after) {
    const char* name = v->GetRuntimeClass()->m_lpszClassName;
    // A print preview ends the walk at once, with the flag still 1; editors closed before it stay
    // closed.
    if (std::strcmp(name, "CPreviewView") == 0) return;
    if (std::strcmp(name, editorView) == 0) {
      if (EditorChanged(v)) {
        char text[160];
        const std::string question = model ? model->MessageText(32774) : std::string();
        std::snprintf(text, sizeof text, question.c_str(), EditorCharacter(v));
        const int answer = AfxMessageBox(text, MB_YESNOCANCEL);
        if (answer == IDCANCEL) {
          m_bContinueClose = 0;
          return;
        }
        // A failed save stops the walk as Cancel does, so the editor keeps its changes. After No,
        // the editor is closed unsaved.
        if (answer == IDYES && !SaveEditor(v)) {
          m_bContinueClose = 0;
          return;
        }
      }
      CloseEditor(v);
      continue;
    }
    // Other windows are only noted here and destroyed after the loop, so a Cancel at a later
    // editor leaves them standing.
    if (CFrameWnd* frame = v->GetParentFrame(); frame && frame != font->GetParentFrame()) further.push_back(frame);
  }
  for (CFrameWnd* frame : further) frame->DestroyWindow();
  // The font window's own close ends the document (which may be gone afterwards).
  if (further.empty())
    if (CFrameWnd* frame = font->GetParentFrame()) frame->OnClose();
}

}  // namespace editorkit
