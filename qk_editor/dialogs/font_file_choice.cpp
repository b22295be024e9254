/*
 * Asks for a font file path through the archive dialogs or the ordinary file dialog, finds the
 * folder of the running program, and manages movable memory blocks and the print layout table. The
 * release functions clear the pointers they free, so a repeated call does nothing.
 */
#include "font_file_choice.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>

#include "archive_dialogs.h"
#include "velmora.h"

// Without an application object the ordinary file dialog is used. The second and third masks count
// only when opening from an archive. Cancel leaves the path empty, which makes the chosen flag 0.
FontFileChoice AskForFontFile(std::string mask1, int open, const char* defaultExtension, const char* initialName,
                              DWORD flags, const char* filter, CWnd* parent, std::string mask2, std::string mask3) {
  FontFileChoice choice;
  CVelmoraApp* app = VelmoraApp();
  const bool archives = app && app->IsArchiveDialogEnabled();
  if (archives && open) {
    COpenFromArchiveDlg dlg(parent);
    dlg.m_strMask1 = mask1.c_str();
    dlg.m_strMask2 = mask2.c_str();
    dlg.m_strMask3 = mask3.c_str();
    if (dlg.DoModal() == IDOK) choice.m_strPath = dlg.m_strPath.str();
  } else if (archives) {
    CSaveToArchiveDlg dlg(parent);
    dlg.m_strMask1 = mask1.c_str();
    dlg.m_bConfirmReplace = 1;
    if (dlg.DoModal() == IDOK) choice.m_strPath = dlg.m_strPath.str();
  } else {
    GetTARSELChar dlg(open ? TRUE : FALSE, defaultExtension, initialName, flags, filter, parent);
    if (dlg.DoModal() == IDOK) choice.m_strPath = dlg.GetPathName().str();
  }
  choice.m_bChosen = choice.m_strPath.empty() ? 0 : 1;
  return choice;
}

int GetModuleDirectoryOf(const char* modulePath, char* buffer, int size) {
  if (!buffer || size <= 0) return 0;
  // Emptied before the checks, so that each later failure returns 0 with an empty string.
  buffer[0] = '\0';
  if (!modulePath || !*modulePath) return 0;
  const char* slash = std::strrchr(modulePath, '/');
  if (!slash) return 0;
  // The slash is included: "/opt/app/prog" gives "/opt/app/" with length 9 and needs a buffer of
  // at least 10 bytes for the terminator.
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
  // readlink writes no terminator; the extra byte in path leaves room to add it even at PATH_MAX
  // characters.
  const ssize_t n = ::readlink("/proc/self/exe", path, PATH_MAX);
  if (n <= 0) return 0;
  path[n] = '\0';
  return GetModuleDirectoryOf(path, buffer, size);
}

// The block is zero-filled, and size 0 is raised to 1 so that there is memory to lock. The old
// handle value is overwritten, not freed.
int AllocMovableBlock(HGLOBAL* handle, SIZE_T size) {
  if (!handle) return 0;
  *handle = GlobalAlloc(GHND, size == 0 ? 1 : size);
  return *handle ? 1 : 0;
}

// Locks are undone first, however many there are, because the block must be unlocked when it is
// freed.
void FreeMovableBlock(HGLOBAL* handle) {
  if (!handle || !*handle) return;
  while (GlobalLockCount(*handle) > 0) GlobalUnlock(*handle);
  GlobalFree(*handle);
  *handle = nullptr;
}

void* AllocLockedBlock(SIZE_T size) {
  HGLOBAL h = nullptr;
  if (!AllocMovableBlock(&h, size)) return nullptr;
  return GlobalLock(h);
}

// The caller holds only the address, so the handle is recovered from it. When none is found, the
// pointer is left unchanged.
void FreeLockedBlock(void** address) {
  if (!address || !*address) return;
  HGLOBAL h = GlobalHandle(*address);
  if (!h) return;
  FreeMovableBlock(&h);
  *address = nullptr;
}

// Frees from the inside out, since the item and group arrays hold the pointers to what lies below
// them. The blocks and both arrays must come from malloc or its relatives, and unused pointers
// must be null.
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
