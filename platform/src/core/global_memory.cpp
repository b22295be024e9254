#include "global_memory.h"

#include <cstdlib>
#include <cstring>
#include <new>

// A handle is a small fixed record that points at the movable data block. Each
// data block is preceded by a back pointer to its handle, so that GlobalHandle can
// find the handle from the address. A block starts out in the same allocation as its
// record (one allocation a block); the first resize moves its data to an allocation
// of its own, so that the record, and with it the handle, stays where it is.
struct GlobalBlock {
  std::uint32_t magic;
  UINT locks;
  SIZE_T size;
  unsigned char* data;  // points past the back pointer
  bool separate;        // data in an allocation of its own (else right after the record)
};

namespace {
constexpr std::uint32_t kLive = 0x4B47424Cu;  // "KGBL"
constexpr std::uint32_t kDead = 0xDEADB10Cu;
constexpr SIZE_T kPrefix = alignof(std::max_align_t) > sizeof(void*) ? alignof(std::max_align_t) : sizeof(void*);

int g_move = -1;  // -1: not yet read from the environment
std::size_t g_live = 0;

bool move_mode() {
  if (g_move < 0) {
    const char* e = std::getenv("KORRIN_MOVE_ON_REALLOC");
    g_move = (e && e[0] == '1') ? 1 : 0;
  }
  return g_move == 1;
}

// Bytes from a record to the data that follows it: the record, then the back pointer.
constexpr SIZE_T kRecord = (sizeof(GlobalBlock) + kPrefix - 1) / kPrefix * kPrefix;
constexpr SIZE_T kHead = kRecord + kPrefix;

unsigned char* raw_alloc(SIZE_T bytes, bool zero) {
  if (bytes > SIZE_T(-1) - kHead) return nullptr;
  void* p = zero ? std::calloc(1, kPrefix + bytes) : std::malloc(kPrefix + bytes);
  return static_cast<unsigned char*>(p);
}

// The data's own allocation (back pointer first) of a block that has one.
void free_data(HGLOBAL h) {
  if (h->separate) std::free(h->data - kPrefix);
}

bool valid(HGLOBAL h) { return h != nullptr && h->magic == kLive; }
}  // namespace

HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes) {
  if (bytes > SIZE_T(-1) - kHead) return nullptr;
  const bool zero = (flags & GMEM_ZEROINIT) != 0;
  // With the move test switch every block has its data apart, so that the first resize
  // frees the old data as every later one does.
  const bool separate = move_mode();
  const SIZE_T whole = separate ? kRecord : kHead + bytes;
  // (Small blocks are cleared by hand: calloc takes the slower road for them. Large ones
  // come zeroed from fresh pages.)
  const bool clear = zero && !separate && bytes < 65536;
  void* block = zero && !clear ? std::calloc(1, whole) : std::malloc(whole);
  if (!block) return nullptr;
  auto* raw = static_cast<unsigned char*>(block);
  unsigned char* data = raw + kHead;
  if (clear) std::memset(data, 0, bytes);
  if (separate) {
    unsigned char* own = raw_alloc(bytes, zero);
    if (!own) {
      std::free(block);
      return nullptr;
    }
    data = own + kPrefix;
  }
  auto* h = new (raw) GlobalBlock{kLive, 0, bytes, data, separate};
  std::memcpy(data - kPrefix, &h, sizeof h);
  ++g_live;
  return h;
}

HGLOBAL GlobalReAlloc(HGLOBAL h, SIZE_T bytes, UINT flags) {
  if (!valid(h)) return nullptr;
  unsigned char* old_raw = h->data - kPrefix;
  const SIZE_T old_size = h->size;
  unsigned char* raw;
  if (move_mode() || !h->separate) {
    // (Data right after the record leave it: the record stays where it is.)
    raw = raw_alloc(bytes, false);
    if (!raw) return nullptr;
    std::memcpy(raw + kPrefix, h->data, old_size < bytes ? old_size : bytes);
    if (move_mode()) std::memset(old_raw, 0xA5, kPrefix + old_size);
    free_data(h);
    h->separate = true;
  } else {
    raw = static_cast<unsigned char*>(std::realloc(old_raw, kPrefix + bytes));
    if (!raw) return nullptr;
  }
  if (bytes > old_size && (flags & GMEM_ZEROINIT))
    std::memset(raw + kPrefix + old_size, 0, bytes - old_size);
  h->data = raw + kPrefix;
  h->size = bytes;
  std::memcpy(raw, &h, sizeof h);
  return h;
}

void* GlobalLock(HGLOBAL h) {
  if (!valid(h)) return nullptr;
  ++h->locks;
  return h->data;
}

BOOL GlobalUnlock(HGLOBAL h) {
  if (!valid(h) || h->locks == 0) return FALSE;
  --h->locks;
  return h->locks > 0 ? TRUE : FALSE;
}

HGLOBAL GlobalFree(HGLOBAL h) {
  if (!valid(h)) return h;
  free_data(h);
  h->magic = kDead;
  h->data = nullptr;
  h->~GlobalBlock();
  std::free(h);
  --g_live;
  return nullptr;
}

SIZE_T GlobalSize(HGLOBAL h) { return valid(h) ? h->size : 0; }

UINT GlobalLockCount(HGLOBAL h) { return valid(h) ? h->locks : 0; }

HGLOBAL GlobalHandle(const void* address) {
  if (!address) return nullptr;
  HGLOBAL h;
  std::memcpy(&h, static_cast<const unsigned char*>(address) - kPrefix, sizeof h);
  return valid(h) && h->data == address ? h : nullptr;
}

namespace platform {
void SetMoveOnReAlloc(bool on) { g_move = on ? 1 : 0; }
bool MoveOnReAlloc() { return move_mode(); }
std::size_t LiveGlobalBlocks() { return g_live; }
}  // namespace platform
