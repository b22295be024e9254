// Choosing a font or data file: from an archive or with the file dialog, as the
// machine-wide setting ArchiveDialog says; the program's folder; the movable memory
// blocks of the metrics output; and the font view's print layout table.
#pragma once
#include <string>

#include "afx_filedlg.h"
#include "app_commands.h"  // the file dialog of the suite
#include "global_memory.h"

class CWnd;

// The result of one question: the chosen flag (1 with a non-empty path) and the path.
class FontFileChoice {
 public:
  // Copies the path (or "") and returns the chosen flag.
  int GetPath(std::string& path) const {
    path = m_strPath;
    return m_bChosen;
  }
  int m_bChosen = 0;
  std::string m_strPath;
};

// Asks for a file to read (open non-zero) or to write: the archive dialogs with the
// masks, or the file dialog with the extension, name, flags and filter.
FontFileChoice AskForFontFile(std::string mask1, int open, const char* defaultExtension, const char* initialName,
                              DWORD flags, const char* filter, CWnd* parent, std::string mask2, std::string mask3);


// The folder of the running program with its final '/', and its length; 0 and an
// empty buffer when the program's path cannot be read. The second form takes the
// program's path.
int GetModuleDirectory(char* buffer, int size);
int GetModuleDirectoryOf(const char* modulePath, char* buffer, int size);

// Movable zero-filled blocks (1 byte for size 0).
int AllocMovableBlock(HGLOBAL* handle, SIZE_T size);
void FreeMovableBlock(HGLOBAL* handle);
void* AllocLockedBlock(SIZE_T size);
// Frees a block by its locked address (nothing for null or an address no block has).
void FreeLockedBlock(void** address);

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
