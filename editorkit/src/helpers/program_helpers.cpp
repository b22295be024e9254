// The helpers the editors share (see program_helpers.h).
#include "program_helpers.h"

#include <unistd.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "afx_win.h"

// Gives the folder with its closing slash and returns its length: "/opt/app/bin" yields
// "/opt/app/" and 9, which needs a buffer of at least 10. On failure the result is 0 and a usable
// buffer holds an empty text.
int GetModuleDirectoryOf(const char* modulePath, char* buffer, int size) {
  if (!buffer || size <= 0) return 0;
  buffer[0] = '\0';
  if (!modulePath || !*modulePath) return 0;
  const char* slash = std::strrchr(modulePath, '/');
  if (!slash) return 0;
  const size_t length = static_cast<size_t>(slash - modulePath) + 1;
  // A folder longer than the buffer is refused, not cut.
  if (length >= static_cast<size_t>(size)) return 0;
  std::memcpy(buffer, modulePath, length);
  buffer[length] = '\0';
  return static_cast<int>(length);
}

int GetModuleDirectory(char* buffer, int size) {
  if (buffer && size > 0) buffer[0] = '\0';
  char path[PATH_MAX + 1];
  // readlink writes no terminator, so the array has one byte more than the limit passed here and
  // the end is set by hand.
  const ssize_t n = ::readlink("/proc/self/exe", path, PATH_MAX);
  if (n <= 0) return 0;
  path[n] = '\0';
  return GetModuleDirectoryOf(path, buffer, size);
}

// A size of 0 still allocates one byte, so a null handle means failure and not an empty request.
// GHND makes the block movable and zero-filled.
int AllocMovableBlock(HGLOBAL* handle, SIZE_T size) {
  if (!handle) return 0;
  *handle = GlobalAlloc(GHND, size == 0 ? 1 : size);
  return *handle ? 1 : 0;
}

// Releases outstanding locks first, then nulls the caller's handle, which makes a second call do
// nothing.
void FreeMovableBlock(HGLOBAL* handle) {
  if (!handle || !*handle) return;
  while (GlobalLockCount(*handle) > 0) GlobalUnlock(*handle);
  GlobalFree(*handle);
  *handle = nullptr;
}

// The caller gets only the address; FreeLockedBlock recovers the handle from it, so the block must
// be released there and not with free.
void* AllocLockedBlock(SIZE_T size) {
  HGLOBAL h = nullptr;
  if (!AllocMovableBlock(&h, size)) return nullptr;
  return GlobalLock(h);
}

void FreeLockedBlock(void** address) {
  if (!address || !*address) return;
  HGLOBAL h = GlobalHandle(*address);
  if (!h) return;
  FreeMovableBlock(&h);
  *address = nullptr;
}

// Frees from the inside out, since each level holds the only pointers used here to reach the next.
// Pointers are nulled but the counts keep their values, so test the pointers before looping.
void FreePrintLayout(PrintLayoutTable& table) {
  if (table.pGroups) {
    for (int g = 0; g < table.nGroups; ++g) {
      PrintLayoutGroup& group = table.pGroups[g];
      if (!group.pItems) continue;
      for (int i = 0; i < group.nItems; ++i) {
        std::free(group.pItems[i].pBlock);
        group.pItems[i].pBlock = nullptr;
      }
      std::free(group.pItems);
      group.pItems = nullptr;
    }
    std::free(table.pGroups);
    table.pGroups = nullptr;
  }
}

// The last pointer is inclusive: it names the final character, not the place after it. The
// returned copy belongs to the caller, who releases it with free. For "ab\r\ncd" the first call
// gives "ab" and a position at 'c'; the second gives "cd" and a null position.
char* GetNextLine(const char* text, const char** position, const char* last) {
  if (!text || !last || text > last) {
    if (position) *position = nullptr;
    return nullptr;
  }
  const char* end = text;
  while (end <= last && *end != '\r' && *end != '\n') ++end;
  const size_t length = static_cast<size_t>(end - text);
  char* line = static_cast<char*>(std::malloc(length + 1));
  if (!line) {
    if (position) *position = nullptr;
    return nullptr;
  }
  std::memcpy(line, text, length);
  line[length] = '\0';
  const char* next = nullptr;
  if (end <= last) {
    next = end + 1;
    if (*end == '\r' && next <= last && *next == '\n') ++next;
    // A break that ends the text leaves no further position, so no extra empty line is reported.
    if (next > last) next = nullptr;
  }
  if (position) *position = next;
  return line;
}

// Each result pointer may be null when that answer is not wanted. A null path reports 0
// throughout.
void GetFileAccessFlags(const char* path, int* exists, int* readable, int* writable) {
  if (exists) *exists = 0;
  if (readable) *readable = 0;
  if (writable) *writable = 0;
  if (!path) return;
  if (exists && ::access(path, F_OK) == 0) *exists = 1;
  if (readable && ::access(path, R_OK) == 0) *readable = 1;
  if (writable && ::access(path, W_OK) == 0) *writable = 1;
}

double point_distance(float x1, float y1, float x2, float y2) {
  // Widening before subtracting keeps the squares of large float coordinates from overflowing.
  const double dx = static_cast<double>(x1) - static_cast<double>(x2);
  const double dy = static_cast<double>(y1) - static_cast<double>(y2);
  return std::sqrt(dx * dx + dy * dy);
}

int IsWindowShown(const CWnd* window) {
  if (!window || !window->m_hWnd) return 0;
  // Reads the window's own style bit, so a window inside a hidden parent still counts as shown.
  return (window->GetStyle() & WS_VISIBLE) ? 1 : 0;
}

const char* const editorkit::kNumberDisplayNames[5] = {"HEX", "Korrin", "ANSI", "QUICKDRAW", "DECIMAL"};
const char* const editorkit::kHexDigitTexts[16] = {"0", "1", "2", "3", "4", "5", "6", "7",
                                                   "8", "9", "A", "B", "C", "D", "E", "F"};
