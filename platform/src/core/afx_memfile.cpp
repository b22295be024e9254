// Files in memory: a heap buffer, or a movable global memory block.
#include "afx_memfile.h"

#include <algorithm>
#include <cstring>
#include <limits>

// Reads at most what lies between the position and the end of the file, so the result can be
// smaller than count; at or beyond the end it is 0.
UINT CMemFile::Read(void* buffer, UINT count) {
  if (count == 0 || m_nPosition >= m_nFileSize) return 0;
  const std::size_t n = std::min<std::size_t>(count, m_nFileSize - m_nPosition);
  std::uint8_t* p = Acquire();
  if (!p) return 0;
  std::memcpy(buffer, p + m_nPosition, n);
  Release();
  m_nPosition += n;
  return static_cast<UINT>(n);
}

void CMemFile::Write(const void* buffer, UINT count) {
  if (count == 0) return;
  const std::size_t end = m_nPosition + count;
  // A sum smaller than the position has wrapped around; it must be caught before the size test
  // below, which it would pass.
  if (end < m_nPosition) throw CFileException(CFileException::diskFull);
  if (end > BufferSize() && !GrowTo(end)) throw CFileException(CFileException::diskFull);
  std::uint8_t* p = Acquire();
  if (!p) throw CFileException(CFileException::diskFull);
  // A position beyond the end leaves zero bytes between (the storage is zero-filled).
  std::memcpy(p + m_nPosition, buffer, count);
  Release();
  m_nPosition = end;
  m_nFileSize = std::max(m_nFileSize, end);
}

void CMemFile::Abort() {
  m_buffer.clear();
  m_buffer.shrink_to_fit();
  m_nFileSize = m_nPosition = 0;
}

std::uint64_t CMemFile::Seek(std::int64_t offset, UINT from) {
  std::int64_t base = 0;
  if (from == current) base = static_cast<std::int64_t>(m_nPosition);
  else if (from == end) base = static_cast<std::int64_t>(m_nFileSize);
  const std::int64_t to = base + offset;
  if (to < 0) throw CFileException(CFileException::badSeek);
  // A position beyond the end is allowed and takes no storage until something is written there.
  m_nPosition = static_cast<std::size_t>(to);
  return m_nPosition;
}

void CMemFile::SetLength(std::uint64_t length) {
  if (length > std::numeric_limits<std::size_t>::max()) throw CFileException(CFileException::diskFull);
  const auto n = static_cast<std::size_t>(length);
  // Only the storage grows here; the file size is set further down, once growing has succeeded, so
  // a throw leaves the file as it was.
  if (n > BufferSize() && !GrowTo(n)) throw CFileException(CFileException::diskFull);
  if (n < m_nFileSize) {
    // What lies beyond the new end reads as zeros when the file grows again.
    if (std::uint8_t* p = Acquire()) {
      std::memset(p + n, 0, m_nFileSize - n);
      Release();
    }
  }
  m_nFileSize = n;
  if (m_nPosition > n) m_nPosition = n;
}

// Rounds up to whole steps, so m_nGrowBytes must not be zero: with steps of 1024, 1500 bytes need
// (1500 + 1023) / 1024 = 2 steps, or 2048 bytes.
BOOL CMemFile::GrowTo(std::size_t bytes) {
  const std::size_t steps = (bytes + m_nGrowBytes - 1) / m_nGrowBytes;
  m_buffer.resize(steps * m_nGrowBytes, 0);
  return TRUE;
}

// ---------------------------------------------------------------------------------------

CSharedFile::~CSharedFile() {
  if (m_hBlock && m_bOwn) GlobalFree(m_hBlock);
  m_hBlock = nullptr;
}

// The whole block counts as file content, with its size taken from GlobalSize, and reading starts
// at 0. A block held and owned before is freed first.
void CSharedFile::SetHandle(HGLOBAL block, BOOL allowGrow, BOOL own) {
  if (m_hBlock && m_bOwn) GlobalFree(m_hBlock);
  m_hBlock = block;
  m_nBlockSize = block ? GlobalSize(block) : 0;
  m_nFileSize = m_nBlockSize;
  m_nPosition = 0;
  m_bAllowGrow = allowGrow;
  m_bOwn = own;
}

HGLOBAL CSharedFile::Detach() {
  HGLOBAL block = m_hBlock;
  // Whoever takes the block gets exactly the file's bytes.
  if (block && m_nFileSize > 0 && m_nFileSize != m_nBlockSize) {
    // If the block cannot be cut, it is handed over at its full size.
    if (HGLOBAL cut = GlobalReAlloc(block, m_nFileSize, GMEM_MOVEABLE)) block = cut;
  }
  m_hBlock = nullptr;
  m_nBlockSize = m_nFileSize = m_nPosition = 0;
  // The object is empty again but usable: the next write allocates a new block, which it owns.
  m_bAllowGrow = TRUE;
  m_bOwn = TRUE;
  return block;
}

void CSharedFile::Abort() {
  if (m_hBlock && m_bOwn) GlobalFree(m_hBlock);
  m_hBlock = nullptr;
  m_nBlockSize = m_nFileSize = m_nPosition = 0;
}

// Returns FALSE for a block that may not grow, which Write and SetLength turn into an exception.
BOOL CSharedFile::GrowTo(std::size_t bytes) {
  if (!m_bAllowGrow) return FALSE;
  const std::size_t steps = (bytes + m_nGrowBytes - 1) / m_nGrowBytes;
  const std::size_t size = steps * m_nGrowBytes;
  if (!m_hBlock) {
    m_hBlock = GlobalAlloc(m_nAllocFlags | GMEM_ZEROINIT, size);
    if (!m_hBlock) return FALSE;
    m_bOwn = TRUE;
  } else {
    // The block may come back under another handle. On failure the old one stays valid and is
    // kept, so m_hBlock is replaced only after the test.
    HGLOBAL grown = GlobalReAlloc(m_hBlock, size, GMEM_MOVEABLE | GMEM_ZEROINIT);
    if (!grown) return FALSE;
    m_hBlock = grown;
  }
  m_nBlockSize = size;
  return TRUE;
}

// Locks the block to get its address; each successful call needs a Release before the block is
// resized or handed on.
std::uint8_t* CSharedFile::Acquire() { return m_hBlock ? static_cast<std::uint8_t*>(GlobalLock(m_hBlock)) : nullptr; }

void CSharedFile::Release() {
  if (m_hBlock) GlobalUnlock(m_hBlock);
}
