// The BE file class: FileIORoutine's operations with BE characters.
#include <cstring>

#include "heptal.h"
#include "kerbol.h"
#include "kerbol_internal.h"

Kerbol::Kerbol() { m_Param.m_nContainerKind = KorrinFileAccessParam::kRecordFileBE; }

Kerbol::~Kerbol() {
  // Only the file this object opened, only while that stream is still the unit's and the
  // record still holds its buffer (the plain close frees it).
  const int unit = m_Param.m_nUnit;
  if (m_pOpenedFile && m_Param.m_hIOBuffer && unit >= 1 && unit <= kMaxUnit &&
      fp_rwsrwb[unit] == m_pOpenedFile)
    FileIORoutine::CloseFont();
}

void Kerbol::RememberOpenFile() {
  const int unit = m_Param.m_nUnit;
  m_pOpenedFile = unit >= 1 && unit <= kMaxUnit ? fp_rwsrwb[unit] : nullptr;
}

int Kerbol::OpenFont() {
  const int status = FileIORoutine::OpenFont();
  if (status == 0) RememberOpenFile();
  return status;
}

int Kerbol::NewFont() {
  const int status = FileIORoutine::NewFont();
  if (status == 0) RememberOpenFile();
  return status;
}

int Kerbol::CloseFont() {
  const int status = FileIORoutine::CloseFont();
  m_pOpenedFile = nullptr;
  return status;
}

int Kerbol::ReadChar(long number, QKCharData* glyph) {
  kerbol_internal::set_command(&m_Param, "read ");
  return kerbol_internal::read_char(&m_Param, static_cast<int>(number), glyph);
}

int Kerbol::SaveChar(long number, QKCharData* glyph) {
  int write_status = 0, flush_status = 0;
  kerbol_internal::write_char(&m_Param, "write", static_cast<int>(number), glyph, write_status, flush_status);
  return write_status != 0 ? write_status : flush_status;
}

int Kerbol::AddChar(long, long, QKCharData*, long*, long*) { return 0; }

int Kerbol::DeleteChar(long, QKCharData*) { return 0; }
