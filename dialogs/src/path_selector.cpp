#include "path_selector.h"

#include <cstdio>

CPathSelector::CPathSelector(CWnd* parent, int mode, CString* dir, int, int, CString*, CString*, CString* defExt)
    : CDialogItem(parent), m_strNewPath(dir ? *dir : CString()), m_strDefExt(defExt ? *defExt : CString()),
      m_bOwnFilter(1), m_nSelectionMode(mode) {}

CPathSelector::CPathSelector(CWnd* parent, int mode, CString* dir, CFileFilter* filter, CString* defExt)
    : CDialogItem(parent), m_strNewPath(dir ? *dir : CString()), m_strDefExt(defExt ? *defExt : CString()),
      m_pFilter(filter), m_bOwnFilter(0), m_nSelectionMode(mode) {}

CPathSelector::~CPathSelector() {
  if (m_bOwnFilter) delete m_pFilter;
}

void CPathSelector::Serialize(CZVXArchive& ar) {
  CDialogItem::Serialize(ar);
  if (ar.IsStoring()) {
    ar << "NewPath" << m_strNewPath << "SelectionMode" << m_nSelectionMode;
    ar << "DialogItemClass" << CString("CPathSelector");
  } else {
    ar >> "NewPath" >> m_strNewPath >> "SelectionMode" >> m_nSelectionMode;
    CString scratch;
    ar >> "DialogItemClass" >> scratch;
  }
  if (m_bOwnFilter && m_pFilter) m_pFilter->Serialize(ar);
}

void CPathSelector::Update(int) {
  m_strCurPath = m_strNewPath;
  m_strSavePath = m_strCurPath;
}

int CPathSelector::GetCount() { return -1; }

void CPathSelector::SetMode(int mode, int refresh) {
  if (!refresh) {
    m_nSelectionMode = mode;
    return;
  }
  if (mode == m_nSelectionMode) return;
  SelectAll(0, 0);
  m_nSelectionMode = mode;
  m_strCurPath.Empty();
  Update(1);
}

void CPathSelector::AddMode(int bits, int refresh) {
  if ((m_nSelectionMode & bits) != bits) SetMode(m_nSelectionMode | bits, refresh);
}

void CPathSelector::RmvMode(int bits, int refresh) {
  if (m_nSelectionMode & bits) SetMode(m_nSelectionMode & ~bits, refresh);
}

void CPathSelector::SetDirPath(const CString& path) {
  if (path.IsEmpty()) return;
  m_strNewPath = path;
  Update(1);
  UpdateFilterPath(0);
}

int CPathSelector::LoopCount() {
  int n = 0;
  for (LoopStart(); LoopRun(); LoopNext()) ++n;
  return n;
}

void CPathSelector::LoopStart() {
  m_nLoopCount = 0;
  m_nLoopIndex = -1;
  if (m_nSelectionMode & all_file) SelectAll(1, 1);
  LoopNext();
}

int CPathSelector::LoopRun() {
  m_nLoopCount = m_nLoopIndex < 0 ? 0 : m_nLoopCount + 1;
  return m_nLoopCount;
}

void CPathSelector::LoopNext() {
  m_strLoopPath.Empty();
  m_nLoopIndex = -1;
}

CString CPathSelector::LoopGetPath() { return m_strLoopPath; }

CString CPathSelector::SaveGetPath() {
  CString path = m_strSavePath;
  if (!path.IsEmpty()) {
    const int multi = IsMultiple() ? 1 : 0;
    const int code = DlgUtil::CheckPathName(path, multi, multi, 0);
    if (code != 0) {
      AlertInvalPath(path, code, m_nSelectionMode & alert_invalid);
      path.Empty();
    }
  }
  DlgUtil::RmvSeparator(path);
  return path;
}

CString CPathSelector::OpenGetPath() {
  LoopStart();
  return LoopRun() > 0 ? LoopGetPath() : CString();
}

void CPathSelector::OnSelendokComboFlt() {
  m_strCurPath.Empty();
  UpdateFilterPath(1);
  Update(1);
}

void CPathSelector::OnKillFocusComboDir() { Update(1); }

void CPathSelector::OnSelendokComboDir() {
  m_strNewPath.Empty();
  Update(1);
  UpdateFilterPath(0);
}

void CPathSelector::OnDblclkListFile() {
  m_strNewPath.Empty();
  Update(1);
  UpdateFilterPath(0);
}

void CPathSelector::OnClickListFile() { Update(1); }
void CPathSelector::OnSelendokComboFile() { Update(1); }

void CPathSelector::OnButtonBrowse() {
  CString dir = m_strNewPath;
  CPathSelStandard browse(m_pParent, multi_file, &dir, m_pFilter, nullptr);
  const CString chosen = browse.SaveGetPath();
  SetDirPath(chosen);
}

void CPathSelector::OnButtonSelectAll() {
  if (IsMultiple()) {
    SelectAll(0, 0);
    SelectAll(1, 1);
  }
  Update(1);
}

void CPathSelector::OnButtonSelectNon() {
  if (!(m_nSelectionMode & all_file)) SelectAll(0, 0);
  Update(1);
}

int CPathSelector::SelectFile(const CString&, int) { return 0; }

void CPathSelector::SelectAll(int select, int kind) {
  if (kind == 2) return;
  if (select == 1 && !IsMultiple()) return;
  m_bAllSelected = select;
}

void CPathSelector::OnButtonAddFile(CString, int refresh) {
  if (refresh) Update(1);
}

void CPathSelector::OnButtonAddFiles(CPathSelector*, int refresh) {
  if (refresh) Update(1);
}

void CPathSelector::OnDropAddFiles(HDROP drop, int refresh) {
  const UINT n = DragQueryFile(drop, 0xFFFFFFFF, nullptr, 0);
  for (UINT i = 0; i < n; ++i) {
    char buf[4096];  // paths of this platform are longer than the system's 260
    DragQueryFile(drop, i, buf, sizeof buf);
    OnButtonAddFile(CString(buf), refresh);
  }
}

void CPathSelector::OnButtonRemove(int, CString*, int refresh) {
  if (refresh) Update(1);
}

void CPathSelector::UpdateFilterPath(int fromFilter) {
  if (!m_pFilter || !(m_nSelectionMode & path_per_filter)) return;
  m_pFilter->MatchFilterIndex(-1);
  if (fromFilter) {
    const CString p = m_pFilter->GetFltPath(-1);
    if (!p.IsEmpty()) m_strNewPath = p;
  } else if (!m_strCurPath.IsEmpty()) {
    m_pFilter->SetFltPath(m_strCurPath, -1);
  }
}

void CPathSelector::DeleteSelectedFiles(int refresh) {
  if (LoopCount() < 1) return;
  for (LoopStart(); LoopRun(); LoopNext()) std::remove(LoopGetPath());
  m_strNewPath.Empty();
  OnButtonRemove(1, nullptr, refresh);
}

// ---------------------------------------------------------------------------------------
// Standard selector

CPathSelStandard::CPathSelStandard(CWnd* parent, int mode, CString* dir, int fltIndex, int fltCount,
                                   CString* patterns, CString* descriptions, CString* defExt)
    : CPathSelector(parent, mode, dir, fltIndex, fltCount, patterns, descriptions, defExt) {
  m_pFilter = new CFileFilter(parent, fltIndex, fltCount, patterns, descriptions);
  Update(1);
}

CPathSelStandard::CPathSelStandard(CWnd* parent, int mode, CString* dir, CFileFilter* filter, CString* defExt)
    : CPathSelector(parent, mode, dir, filter, defExt) {
  Update(1);
}

CPathSelStandard::~CPathSelStandard() = default;

void CPathSelStandard::Serialize(CZVXArchive& ar) {
  CPathSelector::Serialize(ar);
  if (ar.IsStoring()) {
    ar << "DialogItemClass" << CString("CPathSelStandard");
  } else {
    CString scratch;
    ar >> "DialogItemClass" >> scratch;
    Update(1);
  }
}

void CPathSelStandard::Update(int) { m_strCurPath = m_strNewPath; }

void CPathSelStandard::LoopNext() {
  if (m_nLoopIndex == -1) {
    m_pFileDialog.reset();
    m_posNextFile = nullptr;
    const char* filter = m_pFilter ? m_pFilter->GetFltBuf() : nullptr;
    m_pFileDialog = std::make_unique<CFileDialog>(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                                                  filter, nullptr);
    m_pFileDialog->m_ofn.nFilterIndex = m_pFilter && filter ? m_pFilter->GetFltIndex() : 0;
    m_pFileDialog->m_ofn.lpstrInitialDir = m_strCurPath.IsEmpty() ? nullptr : m_strCurPath.GetString();
    m_pFileDialog->m_ofn.Flags &= ~OFN_SHOWHELP;
    if (IsMultiple()) m_pFileDialog->m_ofn.Flags |= OFN_ALLOWMULTISELECT;
    if (m_pFileDialog->DoModal() == IDOK) {
      m_posNextFile = m_pFileDialog->GetStartPosition();
      if (m_pFilter) m_pFilter->MatchFilterIndex(static_cast<int>(m_pFileDialog->m_ofn.nFilterIndex) - 1);
    } else {
      m_pFileDialog.reset();
    }
  }
  if (m_pFileDialog && m_posNextFile) {
    m_strLoopPath = m_pFileDialog->GetNextPathName(m_posNextFile);
    ++m_nLoopIndex;
    if (!m_posNextFile) {  // the last file: its folder is the new folder
      CString dir, title, ext;
      DlgUtil::SplitPath(m_strLoopPath, dir, title, ext);
      DlgUtil::RmvSeparator(dir);
      m_strNewPath = dir;
      Update(1);
    }
    return;
  }
  m_nLoopIndex = -1;
  m_strLoopPath.Empty();
  Update(1);
}

CString CPathSelStandard::SaveGetPath() {
  if (IsMultiple()) {
    CString dir;
    if (DlgUtil::BrowsePath(dir, 13006)) {
      m_strNewPath = dir;
      m_strSavePath = dir;
    }
  } else {
    m_pFileDialog.reset();
    CString name;
    if (!m_strCurPath.IsEmpty() && DlgUtil::CheckPathName(m_strCurPath, 1, 0, 0) == 0) {
      CString dir, title, ext;
      DlgUtil::SplitPath(m_strCurPath, dir, title, ext);
      name = title + ext;
    } else {
      name = m_strDefName;
    }
    CString defExt = m_strDefExt;
    if (defExt.Left(1) == ".") defExt = defExt.Mid(1);
    const char* filter = m_pFilter ? m_pFilter->GetFltBuf() : nullptr;
    m_pFileDialog = std::make_unique<CFileDialog>(FALSE, defExt.IsEmpty() ? nullptr : defExt.GetString(),
                                                  name.IsEmpty() ? nullptr : name.GetString(),
                                                  OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, filter, nullptr);
    m_pFileDialog->m_ofn.nFilterIndex = m_pFilter && filter ? m_pFilter->GetFltIndex() : 0;
    // the folder of the current path (which may name a file)
    CString initial = m_strCurPath;
    if (!initial.IsEmpty() && DlgUtil::CheckPathName(initial, 1, 1, 0) != 0) initial = DlgUtil::ParentPath(initial);
    m_pFileDialog->m_ofn.lpstrInitialDir = initial.IsEmpty() ? nullptr : initial.GetString();
    m_pFileDialog->m_ofn.Flags &= ~OFN_SHOWHELP;
    if (m_pFileDialog->DoModal() == IDOK) {
      m_strSavePath = m_pFileDialog->GetPathName();
      CString dir, title, ext;
      DlgUtil::SplitPath(m_strSavePath, dir, title, ext);
      DlgUtil::RmvSeparator(dir);
      m_strNewPath = dir;
    } else {
      m_strSavePath.Empty();
    }
  }
  Update(1);
  return CPathSelector::SaveGetPath();
}
