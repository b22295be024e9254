/*
 * Wraps POSIX file calls and the C heap for the rest of the program. File functions return 0 or an
 * error number, which they first pass to erro_io with a position that tells the failing step
 * apart. Allocators report nothing: they return null and leave the report to the caller. New
 * blocks come from one helper with a countdown that can force failures, and the countdown is
 * process-wide. The buffer functions at the end move or copy bytes, the long ones in pieces.
 */
#include "zio.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "error_structure.h"
#include "zio_state.h"

namespace zio_state {
ErrorStructure default_errors;
ErrorStructure* current_errors = nullptr;
long allocations_left = -1;
int transfer_failures = 0;
}  // namespace zio_state

namespace zio {
// With 2, two allocations succeed and all later ones fail until a new value is set; a negative
// value lifts the limit.
void fail_allocations_after(long after) { zio_state::allocations_left = after; }
void fail_transfer_allocations(int n) { zio_state::transfer_failures = n; }
}  // namespace zio

namespace {
// with_errno is false where no system call failed, so that a stale errno is not recorded.
short fail(short position, const char* routine, short number, bool with_errno,
           const char* extra = "") {
  erro_io(position, routine, 0, with_errno ? static_cast<short>(errno) : 0, number, 0, 0, extra);
  return number;
}

bool allocation_allowed() {
  if (zio_state::allocations_left < 0) return true;
  if (zio_state::allocations_left == 0) return false;
  --zio_state::allocations_left;
  return true;
}

void* heap(std::size_t bytes) {
  if (!allocation_allowed()) return nullptr;
  // Zero bytes are requested as one, because malloc(0) may return null, which callers take for
  // failure.
  return std::malloc(bytes ? bytes : 1);
}
}  // namespace

// Mode 0 reads and ignores the flags; mode 1 reads and writes, where flag 1 creates and flag 2
// truncates, so 3 does both. The handle stays -1 on failure.
short zioopen(const char* path, short mode, short flags, int& handle) {
  handle = -1;
  const char* shown = path ? path : "";
  int oflags = 0;
  if (mode == 0) {
    oflags = O_RDONLY;
  } else if (mode == 1) {
    oflags = O_RDWR;
    if (flags & 1) oflags |= O_CREAT;
    if (flags & 2) oflags |= O_TRUNC;
  } else {
    return fail(1, "zioopen", zio::kBadMode, false, shown);
  }
  if (!path) return fail(2, "zioopen", zio::kOpenFailed, false, shown);
  const int h = ::open(path, oflags | O_CLOEXEC, S_IRUSR | S_IWUSR);
  if (h < 0) return fail(2, "zioopen", zio::kOpenFailed, true, shown);
  handle = h;
  return 0;
}

short zioclose(int handle) {
  if (::close(handle) != 0) return fail(1, "zioclose", zio::kCloseFailed, true);
  return 0;
}

short zioseek(int handle, long offset) {
  if (::lseek(handle, offset, SEEK_SET) != offset) return fail(1, "zioseek", zio::kSeekFailed, true);
  return 0;
}

// Fewer bytes than asked for still count as success, so the caller must look at read. Reaching the
// end is reported as an error.
short zioread(int handle, void* buffer, std::uint16_t count, std::uint16_t& read) {
  read = 0;
  const ssize_t n = ::read(handle, buffer, count);
  if (n < 0) return fail(2, "zioread", zio::kReadFailed, true);
  if (n == 0) return fail(1, "zioread", zio::kEndOfFile, false);
  read = static_cast<std::uint16_t>(n);
  return 0;
}

// Unlike zioread, repeats until count bytes have arrived. When it fails midway, read keeps the
// number already delivered to the buffer.
short ziohread(int handle, void* buffer, std::int32_t count, std::int32_t& read) {
  read = 0;
  long size = std::min<long>(count, zio::kTransfer);
  void* transfer = nullptr;
  while (size > 0) {
    if (zio_state::transfer_failures > 0) {
      --zio_state::transfer_failures;
    } else if ((transfer = heap(static_cast<std::size_t>(size)))) {
      break;
    }
    // Retries with a smaller transfer buffer: a size of 5000 goes on to 2952 and 904 before giving
    // up. The read loop then works in pieces of whatever size was obtained.
    size -= 2048;
  }
  if (!transfer) {
    // A count of 0 or less never tried to allocate, so the missing buffer is no error.
    if (count <= 0) return 0;
    return fail(1, "ziohread", zio::kNoBuffer, false);
  }
  auto* out = static_cast<unsigned char*>(buffer);
  while (read < count) {
    const long piece = std::min<long>(count - read, size);
    const ssize_t n = ::read(handle, transfer, static_cast<std::size_t>(piece));
    if (n < 0) {
      std::free(transfer);
      return fail(3, "ziohread", zio::kReadFailed, true);
    }
    if (n == 0) {
      std::free(transfer);
      return fail(2, "ziohread", zio::kEndOfFile, false);
    }
    // Only what the read delivered is copied and counted.
    std::memcpy(out + read, transfer, static_cast<std::size_t>(n));
    read += static_cast<std::int32_t>(n);
  }
  std::free(transfer);
  return 0;
}

short ziowrite(int handle, const void* buffer, std::uint16_t count) {
  const ssize_t n = ::write(handle, buffer, count);
  if (n < 0) return fail(1, "ziowrite", zio::kWriteFailed, true);
  // A partial write is an error and is not continued; the bytes written stay in the file.
  if (n < count) return fail(2, "ziowrite", zio::kShortWrite, false);
  return 0;
}

short zioflen(int handle, long& length) {
  struct stat st;
  if (::fstat(handle, &st) != 0) {
    length = -1;
    return fail(1, "zioflen", zio::kCloseFailed, true);
  }
  length = static_cast<long>(st.st_size);
  return 0;
}

short ziochsize(int handle, long size) {
  if (size < 0 || ::ftruncate(handle, size) != 0) return fail(1, "ziochsize", zio::kCloseFailed, true);
  return 0;
}

short ziodelete(const char* path) {
  if (!path || ::unlink(path) != 0) return fail(1, "ziodelete", zio::kDeleteFailed, true);
  return 0;
}

short ziorename(const char* from, const char* to) {
  if (!from || !to || std::rename(from, to) != 0) return fail(1, "ziorename", zio::kDeleteFailed, true);
  return 0;
}

void* zmemalloc(long size) {
  if (size < 0) return nullptr;
  return heap(static_cast<std::size_t>(size));
}

// A null block gives null, not a new block as realloc would. When memory runs out the old block
// stays valid and still belongs to the caller, in contrast to zmemrehalloc; a negative size frees
// it.
void* zmemrealloc(void* block, long size) {
  if (!block) return nullptr;
  if (size < 0) {
    std::free(block);
    return nullptr;
  }
  if (!allocation_allowed()) return nullptr;
  return std::realloc(block, size ? static_cast<std::size_t>(size) : 1);
}

void zmemfree(void* block) { std::free(block); }

void* zmemhalloc(long count, long element_size) {
  if (count < 0 || element_size <= 0) return nullptr;
  return heap(static_cast<std::size_t>(count) * static_cast<std::size_t>(element_size));
}

// Always consumes the old block, even when it returns null, so the caller must drop its old
// pointer. Growth leaves the added elements uninitialised.
void* zmemrehalloc(void* block, long old_count, long new_count, long element_size) {
  if (!block) return nullptr;
  void* fresh = nullptr;
  if (new_count >= 0 && element_size > 0) {
    fresh = heap(static_cast<std::size_t>(new_count) * static_cast<std::size_t>(element_size));
    if (fresh) {
      // Copies no more than both blocks hold: from 10 to 6 elements keeps 6, and a negative old
      // count keeps none.
      const long keep = std::max<long>(0, std::min(old_count, new_count));
      std::memcpy(fresh, block, static_cast<std::size_t>(keep) * static_cast<std::size_t>(element_size));
    }
  }
  std::free(block);
  return fresh;
}

void zmemhfree(void* block) { std::free(block); }

short zbufshift(void* target, const void* source, long n) {
  if (n > 0) std::memmove(target, source, static_cast<std::size_t>(n));
  return 0;
}

// Moves overlapping ranges piece by piece, so the direction matters.
short zbufhshift(void* target, const void* source, long n) {
  if (n <= 0 || target == source) return 0;
  auto* t = static_cast<unsigned char*>(target);
  const auto* s = static_cast<const unsigned char*>(source);
  // With the target above the source the pieces go from the end; starting at the front would
  // overwrite source bytes not yet moved.
  if (t > s) {
    long left = n;
    while (left > 0) {
      const long piece = std::min<long>(left, zio::kPiece);
      left -= piece;
      std::memmove(t + left, s + left, static_cast<std::size_t>(piece));
    }
  } else {
    for (long done = 0; done < n;) {
      const long piece = std::min<long>(n - done, zio::kPiece);
      std::memmove(t + done, s + done, static_cast<std::size_t>(piece));
      done += piece;
    }
  }
  return 0;
}

short zbufcopy(void* target, const void* source, long n) {
  if (n > 0) std::memcpy(target, source, static_cast<std::size_t>(n));
  return 0;
}

// Always runs forward with memcpy, so the ranges must not overlap; zbufhshift handles those that
// do.
short zbufhcopy(void* target, const void* source, long n) {
  auto* t = static_cast<unsigned char*>(target);
  const auto* s = static_cast<const unsigned char*>(source);
  for (long done = 0; done < n;) {
    const long piece = std::min<long>(n - done, zio::kPiece);
    std::memcpy(t + done, s + done, static_cast<std::size_t>(piece));
    done += piece;
  }
  return 0;
}
