// The answer of a question for a font file: the chosen flag (1 with a path that is not
// empty) and the path.
#pragma once
#include <string>

#include "wintypes.h"

class CWnd;

class FontFileChoice {
 public:
  // Copies the path (or "") and returns the chosen flag.
  int GetPath(std::string& path) const {
    path = m_bChosen ? m_strPath : std::string();
    return m_bChosen;
  }
  int m_bChosen = 0;
  std::string m_strPath;
};

// Shows the suite's font file dialog with exactly these arguments (open non-zero to
// read a file); the path taken on OK.
FontFileChoice AskForFontFile(int open, const char* defaultExtension, const char* initialName, DWORD flags,
                              const char* filter, CWnd* parent);
