// The common Open and Save As dialog of the class library, asked through the
// UI-services seam (so tests answer it from a script).
#pragma once
#include <string>
#include <vector>

#include "afx_coll.h"
#include "afx_string.h"
#include "ui_services.h"

class CWnd;

class CFileDialog {
 public:
  // filter: the class library's form, "Description|*.a;*.b|...||".
  explicit CFileDialog(BOOL openFileDialog, const char* defExt = nullptr, const char* fileName = nullptr,
                       DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, const char* filter = nullptr,
                       CWnd* parent = nullptr);
  virtual ~CFileDialog() = default;

  struct OpenFileName {
    DWORD Flags;
    DWORD nFilterIndex;        // 1-based; 0 for none
    const char* lpstrInitialDir;
    const char* lpstrTitle;
  } m_ofn;

  virtual long DoModal();  // IDOK or IDCANCEL
  CString GetPathName() const;     // the first chosen path
  CString GetFileName() const;     // its name with extension
  CString GetFileExt() const;      // its extension without the point
  CString GetFileTitle() const;    // its name without extension
  POSITION GetStartPosition() const;
  CString GetNextPathName(POSITION& pos) const;

 private:
  BOOL m_bOpen;
  std::string m_defExt, m_fileName;
  std::vector<std::pair<std::string, std::string>> m_filters;
  std::vector<std::string> m_paths;
};
