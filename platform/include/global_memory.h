// Movable global memory handles (the GlobalAlloc family).
//
// A handle names a block whose address may change whenever it is not locked.
// Blocks are zero-filled on request (GMEM_ZEROINIT), locks nest, GlobalReAlloc
// resizes a block in place of its handle and zero-fills any growth when asked,
// GlobalSize gives the exact size requested, GlobalHandle finds the handle of a
// locked block's address.
#pragma once
#include "wintypes.h"

struct GlobalBlock;
using HGLOBAL = GlobalBlock*;

constexpr UINT GMEM_FIXED = 0x0000;
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_ZEROINIT = 0x0040;
constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;
constexpr UINT GPTR = GMEM_FIXED | GMEM_ZEROINIT;

// Returns 0 when the memory cannot be had.
HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes);
// Returns the (same) handle, or 0 when the block cannot grow; the old block then stays valid.
HGLOBAL GlobalReAlloc(HGLOBAL h, SIZE_T bytes, UINT flags);
void* GlobalLock(HGLOBAL h);
// Returns TRUE while the block is still locked after this unlock.
BOOL GlobalUnlock(HGLOBAL h);
// Returns 0 on success, the handle itself when it was not a valid handle.
HGLOBAL GlobalFree(HGLOBAL h);
SIZE_T GlobalSize(HGLOBAL h);
HGLOBAL GlobalHandle(const void* address);
// Number of locks held on the block.
UINT GlobalLockCount(HGLOBAL h);

namespace platform {
// Test switch: when on, every GlobalReAlloc moves the block to a new address and
// poisons the old one, so that code keeping stale pointers across a resize fails.
// Also switched on by the environment variable KORRIN_MOVE_ON_REALLOC=1.
void SetMoveOnReAlloc(bool on);
bool MoveOnReAlloc();
// Number of blocks currently allocated (for leak checks in tests).
std::size_t LiveGlobalBlocks();
}  // namespace platform
