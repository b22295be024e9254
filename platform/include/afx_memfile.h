// Files in memory: CMemFile over a growing heap buffer and CSharedFile over a movable
// global memory block (the form clipboard data travel in). Both are CFiles, so an
// archive reads and writes them like any other file.
#pragma once
#include <vector>

#include "afx_file.h"
#include "global_memory.h"

// A file held in a buffer of its own that grows in steps of growBytes.
class CMemFile : public CFile {
 public:
  explicit CMemFile(UINT growBytes = 1024) : m_nGrowBytes(growBytes ? growBytes : 1024) {}
  ~CMemFile() override = default;

  UINT Read(void* buffer, UINT count) override;
  void Write(const void* buffer, UINT count) override;
  void Flush() override {}
  void Close() override { Abort(); }
  void Abort() override;
  std::uint64_t Seek(std::int64_t offset, UINT from) override;
  std::uint64_t GetLength() const override { return m_nFileSize; }
  std::uint64_t GetPosition() const override { return m_nPosition; }
  void SetLength(std::uint64_t length) override;

 protected:
  // The storage: its size in bytes, grown to at least bytes (FALSE when it cannot be).
  virtual std::size_t BufferSize() const { return m_buffer.size(); }
  virtual BOOL GrowTo(std::size_t bytes);
  // The storage's bytes, valid until the next GrowTo; Release ends a use of them.
  virtual std::uint8_t* Acquire() { return m_buffer.data(); }
  virtual void Release() {}

  UINT m_nGrowBytes;
  std::size_t m_nFileSize = 0;
  std::size_t m_nPosition = 0;

 private:
  std::vector<std::uint8_t> m_buffer;
};

// A file in a movable global memory block. A file made empty allocates its block with
// the given flags on the first write and grows it in steps of growBytes; SetHandle
// wraps an existing block (its whole size is the file). Detach hands the block out,
// cut to the file's length, and leaves the file empty; a block still held when the
// file ends is freed only when the file allocated it or was given it to own.
class CSharedFile : public CMemFile {
 public:
  explicit CSharedFile(UINT allocFlags = GMEM_MOVEABLE | 0x2000 /* GMEM_DDESHARE */, UINT growBytes = 4096)
      : CMemFile(growBytes), m_nAllocFlags(allocFlags) {}
  ~CSharedFile() override;

  // Wraps a block: allowGrow lets writes grow it; own makes the file free it when it ends.
  void SetHandle(HGLOBAL block, BOOL allowGrow = TRUE, BOOL own = FALSE);
  HGLOBAL Detach();
  void Abort() override;

 protected:
  std::size_t BufferSize() const override { return m_nBlockSize; }
  BOOL GrowTo(std::size_t bytes) override;
  std::uint8_t* Acquire() override;
  void Release() override;

 private:
  UINT m_nAllocFlags;
  HGLOBAL m_hBlock = nullptr;
  std::size_t m_nBlockSize = 0;
  BOOL m_bAllowGrow = TRUE;
  BOOL m_bOwn = TRUE;
};
