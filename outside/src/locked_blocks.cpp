/*
 * Allocates zeroed global blocks, keeps them locked for the object's lifetime and then frees them;
 * a failed allocation leaves a null pointer that ok() reports.
 */
#include "locked_blocks.h"

#include "global_memory.h"

heptal::LockedBlocks::LockedBlocks(std::initializer_list<SIZE_T> sizes) {
  for (SIZE_T size : sizes) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    m_handles.push_back(h);
    m_pointers.push_back(h ? GlobalLock(h) : nullptr);
  }
}

heptal::LockedBlocks::~LockedBlocks() {
  for (HGLOBAL h : m_handles) {
    if (!h) continue;
    GlobalUnlock(h);
    GlobalFree(h);
  }
}

bool heptal::LockedBlocks::ok() const {
  for (void* p : m_pointers)
    if (!p) return false;
  return true;
}
