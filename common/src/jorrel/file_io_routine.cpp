/*
 * Carries out the open, save, close and create operations on a font file by passing commands to
 * rws_ on the access record's buffer. Each operation makes a BufferView for its duration, and
 * file_command hands its words and length to the engine; status 0 means success. A successful open
 * fills the font header from the buffer, and GetRecIndex takes its character count from there, so
 * the font has to be opened or created first.
 */
#include <cstring>
#include <vector>

#include "file_access.h"
#include "heptal.h"
#include "record_file.h"

namespace {
// The locked input/output buffer of an access record for one operation.
class BufferView {
 public:
  explicit BufferView(KorrinFileAccessParam& p) : m_view(p.m_hIOBuffer, p.m_hIOBuffer ? 1 : 0) {
    if (p.m_hIOBuffer) {
      m_words = static_cast<std::int16_t*>(m_view.Lock());
      // never let the engine run past the block actually allocated
      const SIZE_T bytes = GlobalSize(p.m_hIOBuffer);
      m_length = p.m_nBufferLength;
      // For example, a block of 1000 bytes limits the length to 500 words even when the record
      // says 500000.
      if (static_cast<SIZE_T>(m_length) * 2 > bytes) m_length = static_cast<int>(bytes / 2);
    }
  }
  std::int16_t* words() const { return m_words; }
  int& length() { return m_length; }

 private:
  HandleClass m_view;
  std::int16_t* m_words = nullptr;
  int m_length = 0;
};

int file_command(KorrinFileAccessParam& p, BufferView& buffer, int command) {
  // With no buffer allocated the engine is not called at all.
  if (!buffer.words()) return record_file::kFull;
  int status = 0;
  rws_(command, p.m_nUnit, p.m_szFileName, buffer.words(), buffer.length(), &p.m_cMode, status,
       p.m_nNameLength);
  return status;
}
}  // namespace

int file_access::ReadRecIndex(const KorrinFileAccessParam& access, int count, HGLOBAL* index) {
  // The former index is dropped before anything is read, so a failure does not leave the old list
  // in place.
  FreeHandle(index);
  if (count < 0) count = 0;
  GetMemory(index, static_cast<SIZE_T>(count) * 3 * sizeof(std::int16_t));
  if (!access.m_hIOBuffer) return record_file::kFull;
  HandleClass io(access.m_hIOBuffer, 1);
  const auto* buffer = static_cast<const std::int16_t*>(io.Lock());
  // The extra element keeps data() pointing at real storage when count is 0.
  std::vector<int> numbers(static_cast<std::size_t>(count) + 1, 0);
  int maximum = count, found = 0, status = 0;
  get_char_numbers_(buffer, maximum, found, numbers.data(), status);
  if (status != 0 || count == 0) return status;
  HandleClass view(*index, 1);
  auto* entries = static_cast<std::int16_t*>(view.Lock());
  // Each entry has three words and only the first is set here. Numbers keep their low 16 bits, so
  // 40000 is stored as -25536 and must be read back as unsigned.
  for (int i = 0; i < found && i < count; ++i)
    entries[3 * i] = static_cast<std::int16_t>(static_cast<std::uint16_t>(numbers[i]));
  return 0;
}

int FileIORoutine::OpenFont() {
  KorrinFileAccessParam& p = m_Param;
  // Cleared before the command so that a failed open does not leave the previous font's names in
  // the header.
  file_access::ClearFontHeaderNames(p.m_FontHeader);
  BufferView buffer(p);
  const int status = file_command(p, buffer, p.m_nCommandCode);
  if (status == 0) file_access::FillFontHeader(buffer.words(), p.m_FontHeader);
  return status;
}

int FileIORoutine::GetRecIndex() {
  // Read as unsigned: a count of 40000 is held as -25536, which ReadRecIndex would otherwise turn
  // into 0.
  const int count = static_cast<std::uint16_t>(m_Param.m_FontHeader.Word(QKFontHeader::kCharCount));
  return file_access::ReadRecIndex(m_Param, count, &m_Param.m_hRecIndex);
}

int FileIORoutine::ReadChar(long, QKCharData*) { return 0; }
int FileIORoutine::SaveChar(long, QKCharData*) { return 0; }
int FileIORoutine::AddChar(long, long, QKCharData*, long*, long*) { return 0; }

int FileIORoutine::SaveFont() {
  BufferView buffer(m_Param);
  return file_command(m_Param, buffer, record_file::kFlush);
}

int FileIORoutine::CloseFont() {
  BufferView buffer(m_Param);
  // The flush must precede the close, because closing a unit rolls back journaled writes made
  // since the last flush. The close is attempted even if the flush fails, and the flush status is
  // the one reported first.
  const int flushed = file_command(m_Param, buffer, record_file::kFlush);
  const int closed = file_command(m_Param, buffer, record_file::kClose);
  return flushed != 0 ? flushed : closed;
}

int FileIORoutine::NewFont() {
  KorrinFileAccessParam& p = m_Param;
  BufferView buffer(p);
  const int status = file_command(p, buffer, record_file::kCreate);
  if (!buffer.words()) return status;
  const char* kind = p.m_nContainerKind == KorrinFileAccessParam::kRecordFileBE ? "BE" : "QK";
  // Has to follow the create command, which zeros the whole buffer. The new header stays in memory
  // until a flush writes it.
  new_file_header_(buffer.words(), p.m_szFileName, kind, p.m_nNameLength, 2);
  file_access::ClearFontHeaderNames(p.m_FontHeader);
  file_access::FillFontHeader(buffer.words(), p.m_FontHeader);
  return status;
}

void FileIORoutine::CopyFontHeaderToBuffer(short* headerRecord) {
  // Words 0 (header length) and 1 (name block length, the byte-order probe) belong to
  // the engine: a font header filled before the last index change would shorten the
  // index if its header length were copied back.
  headerRecord[2] = m_Param.m_FontHeader.m_wHead[2];
  Jorrel_UpdateFontHeader(&m_Param.m_FontHeader, headerRecord);
}
