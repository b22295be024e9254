// Heptal's block set of a run: movable, zero-filled blocks of global memory, each locked
// from the set's start to its end and freed with it. A step hands the pointers to the
// outside libraries it calls; a block that could not be had is a null pointer.
#pragma once
#include <cstddef>
#include <initializer_list>
#include <vector>

#include "global_memory.h"

namespace heptal {
class LockedBlocks {
 public:
  explicit LockedBlocks(std::initializer_list<SIZE_T> sizes);
  ~LockedBlocks();
  LockedBlocks(const LockedBlocks&) = delete;
  LockedBlocks& operator=(const LockedBlocks&) = delete;
  // True when every block was had.
  bool ok() const;
  std::size_t size() const { return m_pointers.size(); }
  void* operator[](std::size_t i) const { return m_pointers[i]; }
  template <typename T>
  T* at(std::size_t i) const {
    return static_cast<T*>(m_pointers[i]);
  }

 private:
  std::vector<HGLOBAL> m_handles;
  std::vector<void*> m_pointers;
};
}  // namespace heptal
