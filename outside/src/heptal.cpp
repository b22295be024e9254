/*
 * Hands out movable global memory through handle slots owned by the caller, and lends float work
 * arrays through process-wide pointers. A null slot means no block, and a failed allocation ends
 * the program, so callers get no error to test. GetTempForQK points the shared work pointers at
 * its own arrays while it lives and then restores the earlier ones, so instances must be destroyed
 * in reverse order of creation.
 */
#include "heptal.h"

#include <cstdlib>
#include <cstring>

#include "qk_char_data.h"

namespace heptal {
void OutOfMemory(SIZE_T bytes) {
  std::fprintf(stderr, "Heptal: out of memory (%zu bytes requested)\n", bytes);
  std::abort();
}
}  // namespace heptal

void GetMemory(HGLOBAL* slot, SIZE_T bytes) {
  // A block already in the slot is freed first, so its contents are lost; ResizeMemory is the call
  // that keeps them.
  if (*slot) FreeHandle(slot);
  HGLOBAL h = GlobalAlloc(GHND, bytes);
  if (!h) heptal::OutOfMemory(bytes);
  *slot = h;
}

void GetMemoryUncleared(HGLOBAL* slot, SIZE_T bytes) {
  if (*slot) FreeHandle(slot);
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, bytes);
  if (!h) heptal::OutOfMemory(bytes);
  *slot = h;
}

void FreeHandle(HGLOBAL* slot) {
  if (!*slot) return;
  while (GlobalLockCount(*slot) > 0) GlobalUnlock(*slot);
  GlobalFree(*slot);
  *slot = nullptr;
}

void ResizeMemory(HGLOBAL* slot, SIZE_T bytes) {
  if (!*slot) {
    GetMemory(slot, bytes);
    return;
  }
  if (!GlobalReAlloc(*slot, bytes, GMEM_MOVEABLE | GMEM_ZEROINIT)) heptal::OutOfMemory(bytes);
}

void* HandleClass::Lock() {
  if (!m_handle) return nullptr;
  // Each GlobalLock adds to the block's lock count, so a repeated Lock gives the extra one back
  // and one Unlock is enough.
  void* address = GlobalLock(m_handle);
  if (m_flag)
    GlobalUnlock(m_handle);  // this view already holds its lock
  else
    m_flag = 1;
  return address;
}

void HandleClass::Unlock() {
  if (m_handle && m_flag) GlobalUnlock(m_handle);
  m_flag = 0;
}

GetTempBuffer::GetTempBuffer(SIZE_T bytes) : m_size(bytes) {
  GetMemory(&m_handle, bytes);
}

GetTempBuffer::~GetTempBuffer() {
  Unlock();
  FreeHandle(&m_handle);
}

// --- per-glyph work arrays -------------------------------------------------

GetTempForQK::GetTempForQK(const QKCharData* glyph) {
  float** vars[6] = {&pc, &pc0, &ps, &ps0, &pg, &pds};
  for (int i = 0; i < 6; ++i) m_saved[i] = *vars[i];
  // The header word is read as unsigned, so 0xFFFF means 65535 points and not -1.
  const int points = glyph ? static_cast<std::uint16_t>(glyph->m_header[7]) : 0;
  Resize(points + 1);
  Point();
}

GetTempForQK::~GetTempForQK() {
  float** vars[6] = {&pc, &pc0, &ps, &ps0, &pg, &pds};
  for (int i = 0; i < 6; ++i) {
    std::free(m_arrays[i]);
    *vars[i] = m_saved[i];
  }
}

void GetTempForQK::Resize(int n) {
  // Arrays only grow. Old contents are copied and the new tail is zero, but the shared pointers
  // still hold freed addresses until Point runs.
  if (n <= m_capacity) return;
  for (float*& a : m_arrays) {
    auto* grown = static_cast<float*>(std::calloc(static_cast<std::size_t>(n), sizeof(float)));
    if (!grown) heptal::OutOfMemory(static_cast<SIZE_T>(n) * sizeof(float));
    if (a) std::memcpy(grown, a, static_cast<std::size_t>(m_capacity) * sizeof(float));
    std::free(a);
    a = grown;
  }
  m_capacity = n;
}

void GetTempForQK::Point() {
  pc = m_arrays[0];
  pc0 = m_arrays[1];
  ps = m_arrays[2];
  ps0 = m_arrays[3];
  pg = m_arrays[4];
  pds = m_arrays[5];
}

void GetTempForQK::ExpandTemp(int n) {
  Resize(n);
  Point();
}

void GetTempForQK::ExpandTemp() {
  Resize(m_capacity + kGrowStep);
  Point();
}
