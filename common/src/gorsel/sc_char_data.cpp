/*
 * Manages a character's header, counts and two global memory blocks, which are released on
 * destruction and duplicated by CopyFrom, so that two objects do not share them.
 */
#include "sc_char_data.h"

#include <cstring>

#include "heptal.h"

IMPLEMENT_DYNCREATE(SCCharData, CObject)

void SCCharData::Init() {
  m_lRunWords = 0;
  m_lLines = 0;
  std::memset(m_header, 0, sizeof m_header);
  m_hRuns = nullptr;
  m_hLines = nullptr;
}

void SCCharData::FreeBlocks() {
  FreeHandle(&m_hRuns);
  FreeHandle(&m_hLines);
}

SCCharData::~SCCharData() { FreeBlocks(); }

namespace {
void copy_block(HGLOBAL* target, HGLOBAL source, SIZE_T bytes) {
  if (!source) return;
  GetMemory(target, bytes);
  HandleClass from(source, 1), to(*target, 1);
  const SIZE_T have = GlobalSize(source);
  // Copies the smaller of the two sizes, so a short source is not read past its end.
  std::memcpy(to.Lock(), from.Lock(), have < bytes ? have : bytes);
}
}  // namespace

SCCharData& SCCharData::CopyFrom(const SCCharData& source) {
  // Without this, FreeBlocks() would release the very blocks about to be copied.
  if (&source == this) return *this;
  std::memcpy(m_header, source.m_header, sizeof m_header);
  m_lRunWords = source.m_lRunWords;
  m_lLines = source.m_lLines;
  FreeBlocks();
  copy_block(&m_hRuns, source.m_hRuns, kRunBytes);
  copy_block(&m_hLines, source.m_hLines, kLineBytes);
  return *this;
}
