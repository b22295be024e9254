// Choosing a font or data file: from an archive or with the file dialog, as the
// machine-wide setting ArchiveDialog says; the program's folder; the movable memory
// blocks of the metrics output; and the font view's print layout table.
#pragma once
#include <string>

#include "afx_filedlg.h"
#include "app_commands.h"  // the file dialog of the suite
#include "global_memory.h"
#include "program_helpers.h"  // the program's folder, movable blocks, print layout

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


