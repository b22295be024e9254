/*
 * Manages the memory blocks a glyph owns: its contours, point arrays and auxiliary list. CopyFrom
 * makes separate blocks, so source and copy can be changed and destroyed independently. Init
 * overwrites handles without freeing them, so it may run only on a new glyph or after the blocks
 * have been freed or their handles put aside.
 */
#include "qk_char_data.h"

#include <cstring>

#include "heptal.h"

// Lets MFC create the class by its runtime information, which requires a default constructor.
IMPLEMENT_DYNCREATE(QKCharData, CObject)

void QKCharData::Init() {
  std::memset(m_editorState, 0, sizeof m_editorState);
  m_lRightEdge = 0;
  m_lLeftEdge = 0;
  std::memset(m_header, 0, sizeof m_header);
  m_wAreaLenHigh = 0;
  m_wAreaLenLow = 0;
  m_hContours = m_hKinds = m_hX = m_hY = m_hSelect = nullptr;
  m_nContours = 0;
  m_hAuxEntries = m_hAuxValues1 = m_hAuxValues2 = nullptr;
  m_nAuxCount = 0;
}

void QKCharData::FreeArrays() {
  FreeHandle(&m_hContours);
  FreeHandle(&m_hKinds);
  FreeHandle(&m_hX);
  FreeHandle(&m_hY);
  FreeHandle(&m_hSelect);
}

void QKCharData::FreeAuxiliary() {
  FreeHandle(&m_hAuxEntries);
  FreeHandle(&m_hAuxValues1);
  FreeHandle(&m_hAuxValues2);
  m_nAuxCount = 0;
}

QKCharData::~QKCharData() {
  FreeArrays();
  FreeAuxiliary();
}

namespace {
// The target gets the full size asked for even when the source is null or shorter. With 400 bytes
// wanted and 200 present, only 200 are copied.
void copy_block(HGLOBAL* target, HGLOBAL source, SIZE_T bytes) {
  GetMemory(target, bytes);
  if (!source || bytes == 0) return;
  HandleClass from(source, 1), to(*target, 1);
  const SIZE_T have = GlobalSize(source);
  std::memcpy(to.Lock(), from.Lock(), have < bytes ? have : bytes);
}
}  // namespace

QKCharData& QKCharData::CopyFrom(const QKCharData& source) {
  if (&source == this) return *this;  // a copy onto itself changes nothing
  FreeArrays();
  // The auxiliary list is replaced only by a source that has one.
  HGLOBAL aux[3] = {m_hAuxEntries, m_hAuxValues1, m_hAuxValues2};
  std::int32_t auxCount = m_nAuxCount;
  if (source.m_nAuxCount > 0) {
    FreeAuxiliary();
    const SIZE_T n = static_cast<SIZE_T>(source.m_nAuxCount);
    aux[0] = aux[1] = aux[2] = nullptr;
    copy_block(&aux[0], source.m_hAuxEntries, n * 2);
    copy_block(&aux[1], source.m_hAuxValues1, n * 4);
    copy_block(&aux[2], source.m_hAuxValues2, n * 4);
    auxCount = source.m_nAuxCount;
  }
  // Clears every handle, including the auxiliary ones, which is why those were put into locals
  // first and are restored afterwards.
  Init();
  m_hAuxEntries = aux[0], m_hAuxValues1 = aux[1], m_hAuxValues2 = aux[2];
  m_nAuxCount = auxCount;
  std::memcpy(m_header, source.m_header, sizeof m_header);
  m_wAreaLenHigh = source.m_wAreaLenHigh;
  m_wAreaLenLow = source.m_wAreaLenLow;
  m_nContours = source.m_nContours;
  m_lLeftEdge = source.m_lLeftEdge;
  m_lRightEdge = source.m_lRightEdge;
  // A negative count is treated as no contours; converted directly, it would become an enormous
  // size.
  const SIZE_T contours = m_nContours > 0 ? static_cast<SIZE_T>(m_nContours) : 0;
  copy_block(&m_hContours, source.m_hContours, contours * 12);
  // Header word 7 gives the point count and is read as unsigned, so 40000 points, held as -25536,
  // are copied in full.
  const SIZE_T n = static_cast<std::uint16_t>(source.m_header[7]);
  copy_block(&m_hX, source.m_hX, n * 4);
  copy_block(&m_hY, source.m_hY, n * 4);
  copy_block(&m_hKinds, source.m_hKinds, n * 2);
  copy_block(&m_hSelect, source.m_hSelect, n * 4);
  std::memcpy(m_editorState, source.m_editorState, sizeof m_editorState);
  return *this;
}
