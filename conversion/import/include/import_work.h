// The work areas of the font imports: zero-filled arrays cleared as one block, and the
// area of an import kept by the thread for its next import. An import's arrays (the
// megabyte I/O buffer of the target font, the point arrays) were made and filled element
// by element for every font, which took most of the import of a small font.
#pragma once
#include <cstddef>
#include <cstring>
#include <memory>

namespace import_work {

// A zero-filled array of a trivial type.
template <class T>
class WorkArray {
 public:
  WorkArray(std::size_t n, T) : n_(n), p_(new T[n]()) {}
  explicit WorkArray(std::size_t n) : WorkArray(n, T()) {}
  T* data() { return p_.get(); }
  std::size_t size() const { return n_; }
  T& operator[](std::size_t i) { return p_[i]; }
  void clear() { std::memset(static_cast<void*>(p_.get()), 0, n_ * sizeof(T)); }

 private:
  std::size_t n_;
  std::unique_ptr<T[]> p_;
};

// The work area W of one import (W has clear(), which makes it as a new one is): the one
// the thread kept from its last import, cleared, or a new one (std::bad_alloc when it
// cannot be made); handed back to the thread when the import ends.
template <class W>
class KeptWork {
 public:
  KeptWork() : work_(std::move(kept())) {
    if (work_) work_->clear();
    else work_ = std::make_unique<W>();
  }
  ~KeptWork() { kept() = std::move(work_); }
  KeptWork(const KeptWork&) = delete;
  KeptWork& operator=(const KeptWork&) = delete;
  W& operator*() { return *work_; }

 private:
  static std::unique_ptr<W>& kept() {
    thread_local std::unique_ptr<W> work;
    return work;
  }
  std::unique_ptr<W> work_;
};

}  // namespace import_work
