// Small helpers the editors share: the program's folder, movable memory blocks, the
// font view's print layout table, a line reader over a text in memory, the access
// rights of a file, the distance of two points, a window's visible style, and the
// names of the font administration's number displays.
#pragma once
#include <cstddef>

#include "global_memory.h"

class CWnd;

// The folder of the running program with its final '/', and its length; 0 and an
// empty buffer when the program's path cannot be read. The second form takes the
// program's path. A folder longer than the buffer is refused (0), never cut.
int GetModuleDirectory(char* buffer, int size);
int GetModuleDirectoryOf(const char* modulePath, char* buffer, int size);

// Movable zero-filled blocks (1 byte for size 0).
int AllocMovableBlock(HGLOBAL* handle, SIZE_T size);
void FreeMovableBlock(HGLOBAL* handle);
void* AllocLockedBlock(SIZE_T size);
// Frees a block by its locked address (nothing for null or an address no block has).
void FreeLockedBlock(void** address);
// The same blocks under the names the BE editor uses.
inline int AllocGlobalHandle(HGLOBAL* handle, SIZE_T size) { return AllocMovableBlock(handle, size); }
inline void FreeGlobalHandle(HGLOBAL* handle) { FreeMovableBlock(handle); }
inline void* AllocGlobalLocked(SIZE_T size) { return AllocLockedBlock(size); }
inline void FreeGlobalLocked(void** address) { FreeLockedBlock(address); }

// The font view's print layout: groups of items, each item with a block of its own.
struct PrintLayoutItem {
  int nValue1 = 0, nValue2 = 0;
  void* pBlock = nullptr;
};
struct PrintLayoutGroup {
  int nItems = 0, nValue = 0;
  PrintLayoutItem* pItems = nullptr;
};
struct PrintLayoutTable {
  int nGroups = 0, nValue = 0;
  PrintLayoutGroup* pGroups = nullptr;
};
// Frees every item block, every group's item array and the group array (heap blocks
// of malloc), setting each pointer to null.
void FreePrintLayout(PrintLayoutTable& table);

// The line that begins at text (up to the next CR or LF, or the whole rest), as a new
// zero-terminated string of malloc that the caller frees; null for a null text or one
// that begins beyond last (the last character of the text). *position becomes the
// start of the next line (behind a CR LF pair as one break), or null when the text
// has no more.
char* GetNextLine(const char* text, const char** position, const char* last);

// The access rights of path: each flag 1 when the file exists, can be read, can be
// written (all 0 first). Null flags are skipped.
void GetFileAccessFlags(const char* path, int* exists, int* readable, int* writable);

// The distance of (x1, y1) and (x2, y2), computed in double precision.
double point_distance(float x1, float y1, float x2, float y2);

// 1 when the window has the visible style (whatever its parents show), else 0.
int IsWindowShown(const CWnd* window);

namespace editorkit {
// The number displays of the font administration window, in its order, and the
// sixteen hexadecimal digits.
extern const char* const kNumberDisplayNames[5];
extern const char* const kHexDigitTexts[16];
}  // namespace editorkit
