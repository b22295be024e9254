/*
 * Shows the open or save dialog and hands out what was chosen. The constructor cuts the filter
 * text into pairs, DoModal passes one request to Ui() and stores the answered paths, and the name
 * getters derive their parts from the first path. GetStartPosition and GetNextPathName walk
 * through all paths. Before DoModal has returned IDOK, the getters give empty strings.
 */
#include "afx_filedlg.h"

#include <cstdint>

CFileDialog::CFileDialog(BOOL open, const char* defExt, const char* fileName, DWORD flags, const char* filter, CWnd*)
    : m_ofn{flags, 1, nullptr, nullptr}, m_bOpen(open), m_defExt(defExt ? defExt : ""), m_fileName(fileName ? fileName : "") {
  // A default extension given with its point is taken without it.
  if (!m_defExt.empty() && m_defExt.front() == '.') m_defExt.erase(0, 1);
  // "desc|patterns|desc|patterns||"
  std::vector<std::string> parts;
  std::string cur;
  for (const char* p = filter ? filter : ""; *p; ++p) {
    if (*p == '|') {
      parts.push_back(cur);
      cur.clear();
    } else {
      cur += *p;
    }
  }
  // A filter that ends without its closing bars still ends with its last pattern (the
  // system's dialog reads the text up to its final zero).
  if (!cur.empty()) parts.push_back(cur);
  // "Text|*.txt|All|*.*||" gives five parts, the last one empty: two pairs are taken, and a part
  // without a partner is left out.
  for (size_t i = 0; i + 1 < parts.size(); i += 2) {
    if (parts[i].empty() && parts[i + 1].empty()) break;
    m_filters.emplace_back(parts[i], parts[i + 1]);
  }
  if (m_filters.empty()) m_ofn.nFilterIndex = 0;
}

long CFileDialog::DoModal() {
  FileDialogRequest r;
  r.open = m_bOpen;
  r.title = m_ofn.lpstrTitle ? m_ofn.lpstrTitle : "";
  r.defExt = m_defExt;
  r.fileName = m_fileName;
  r.initialDir = m_ofn.lpstrInitialDir ? m_ofn.lpstrInitialDir : "";
  r.filters = m_filters;
  r.filterIndex = static_cast<int>(m_ofn.nFilterIndex);
  r.flags = m_ofn.Flags;
  FileDialogAnswer a;
  // Cleared before the dialog runs, so a cancel leaves no paths of an earlier run.
  m_paths.clear();
  if (!Ui().FileDialog(r, a) || a.paths.empty()) return IDCANCEL;
  m_paths = a.paths;
  if (!m_bOpen && !m_defExt.empty()) {  // the default extension is added to a name without one
    std::string& p = m_paths.front();
    // The search starts at the last slash, so a point in a folder name does not count:
    // "/a.b/report" becomes "/a.b/report.txt".
    const size_t slash = p.rfind('/');
    if (p.find('.', slash == std::string::npos ? 0 : slash) == std::string::npos) p += "." + m_defExt;
  }
  m_ofn.nFilterIndex = static_cast<DWORD>(a.filterIndex);
  return IDOK;
}

CString CFileDialog::GetPathName() const { return m_paths.empty() ? CString() : CString(m_paths.front()); }

CString CFileDialog::GetFileName() const {
  const CString p = GetPathName();
  return p.Mid(p.ReverseFind('/') + 1);
}

CString CFileDialog::GetFileExt() const {
  const CString n = GetFileName();
  // The last point decides: "a.tar.gz" has the extension "gz" and the title "a.tar".
  const int dot = n.ReverseFind('.');
  return dot < 0 ? CString() : n.Mid(dot + 1);
}

CString CFileDialog::GetFileTitle() const {
  const CString n = GetFileName();
  const int dot = n.ReverseFind('.');
  return dot < 0 ? n : n.Left(dot);
}

POSITION CFileDialog::GetStartPosition() const {
  // A position is the path's index plus one, which leaves null free to mean the end.
  return m_paths.empty() ? nullptr : reinterpret_cast<POSITION>(static_cast<std::uintptr_t>(1));
}

CString CFileDialog::GetNextPathName(POSITION& pos) const {
  const auto i = reinterpret_cast<std::uintptr_t>(pos);
  if (i == 0 || i > m_paths.size()) {
    pos = nullptr;
    return CString();
  }
  pos = i < m_paths.size() ? reinterpret_cast<POSITION>(i + 1) : nullptr;
  return m_paths[i - 1];
}
