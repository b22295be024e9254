// The zio layer: thin routines over the C run-time's low-level file functions and the
// heap. Every file routine checks the run-time's result, records a failure in the
// current error structure under its own name and returns a short error number (0 done):
//   48 end of file, 49 read failed, 50 write failed, 51 short write, 52 positioning
//   failed, 53 invalid open mode, 54 open failed, 55 close, length or size change failed,
//   56 no transfer buffer, 71 delete or rename failed.
// Files are always opened in binary mode (no text translation).
#pragma once
#include <cstddef>
#include <cstdint>

namespace zio {
constexpr short kEndOfFile = 48;
constexpr short kReadFailed = 49;
constexpr short kWriteFailed = 50;
constexpr short kShortWrite = 51;
constexpr short kSeekFailed = 52;
constexpr short kBadMode = 53;
constexpr short kOpenFailed = 54;
constexpr short kCloseFailed = 55;
constexpr short kNoBuffer = 56;
constexpr short kDeleteFailed = 71;
constexpr int kPiece = 65535;        // largest piece of the piecewise byte moves
constexpr int kTransfer = 65534;     // largest transfer buffer of ziohread
// Test hooks: after `after` more successful heap allocations of the zmem routines every
// further one fails (after < 0: none fails); the transfer buffer of ziohread fails the
// next n times.
void fail_allocations_after(long after);
void fail_transfer_allocations(int n);
}  // namespace zio

// Mode 0 read only; mode 1 read and write, flag bit 0 creates a missing file, bit 1
// truncates. New files get owner read and write permission.
short zioopen(const char* path, short mode, short flags, int& handle);
short zioclose(int handle);
short zioseek(int handle, long offset);
short zioread(int handle, void* buffer, std::uint16_t count, std::uint16_t& read);
short ziohread(int handle, void* buffer, std::int32_t count, std::int32_t& read);
short ziowrite(int handle, const void* buffer, std::uint16_t count);
short zioflen(int handle, long& length);
short ziochsize(int handle, long size);
short ziodelete(const char* path);
short ziorename(const char* from, const char* to);

void* zmemalloc(long size);
void* zmemrealloc(void* block, long size);
void zmemfree(void* block);
void* zmemhalloc(long count, long element_size);
// Copies the first min(old, new) elements into a new block and frees the old one in every
// case (also when the new allocation fails): the caller replaces its pointer with the
// result. A null block gives null and frees nothing.
void* zmemrehalloc(void* block, long old_count, long new_count, long element_size);
void zmemhfree(void* block);

short zbufshift(void* target, const void* source, long n);
short zbufhshift(void* target, const void* source, long n);
short zbufcopy(void* target, const void* source, long n);
short zbufhcopy(void* target, const void* source, long n);
