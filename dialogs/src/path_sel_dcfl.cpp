#include "path_selector.h"

CPathSelDCFL::CPathSelDCFL(CWnd* parent, int dirComboId, int listId, int editId, int mode, CString* dir,
                           int fltComboId, int fltIndex, int fltCount, CString* patterns, CString* descriptions,
                           CString*)
    : CPathSelector(parent, mode, dir, fltIndex, fltCount, patterns, descriptions, nullptr) {
  m_pFilter = new CFileFltCombo(parent, fltComboId, fltIndex, fltCount, patterns, descriptions);
  Init(dirComboId, listId, editId, dir);
}

CPathSelDCFL::CPathSelDCFL(CWnd* parent, int dirComboId, int listId, int editId, int mode, CString* dir,
                           CFileFilter* filter, CString*)
    : CPathSelector(parent, mode, dir, filter, nullptr) {
  Init(dirComboId, listId, editId, dir);
}

void CPathSelDCFL::Init(int dirComboId, int listId, int editId, CString* dir) {
  if (dirComboId > 0) m_pComboDir = GetComboBox(dirComboId);
  if (editId > 0) m_pEditFile = GetEdit(editId);
  if (listId > 0 && GetListCtrl(listId))
    m_pCollector = std::make_unique<CPathColList>(m_pParent, listId, m_nSelectionMode, dir, m_pFilter);
  else
    m_pCollector = std::make_unique<CPathColMemory>(m_pParent, m_nSelectionMode, dir, m_pFilter);
  UpdateFilterPath(1);
  Update(1);
}

CPathSelDCFL::~CPathSelDCFL() { m_pCollector.reset(); }

void CPathSelDCFL::Update(int keepList) {
  if (m_pFilter) m_pFilter->MatchFilterIndex(-1);
  if (m_pComboDir) {
    const int subdirs = (m_nSelectionMode & show_subdirs) ? 1 : 0;
    const int drives = (m_nSelectionMode & show_drives) ? 1 : 0;
    if (!m_strNewPath.IsEmpty() && m_strNewPath != m_strCurPath)
      DlgUtil::UpdateDirCombo(*m_pComboDir, &m_strNewPath, subdirs, drives, m_pParent);
    else if (m_strNewPath.IsEmpty())
      DlgUtil::UpdateDirCombo(*m_pComboDir, m_pCollector.get(), subdirs, drives, m_pParent);
    CString d;
    DlgUtil::GetDirPath(*m_pComboDir, d);
    m_strNewPath = d == "/" ? d : d.Left(d.GetLength() - 1);
    if (m_pCollector && (m_strNewPath != m_strCurPath || keepList == 0)) {
      DlgUtil::UpdateFileList(*m_pCollector, *m_pComboDir, (m_nSelectionMode & list_subdirs) ? 1 : 0, m_pParent);
      m_pCollector->SetMode(m_nSelectionMode, 1);
    }
    m_strCurPath = m_strNewPath;
    BuildSavePath();
  } else {
    CPathSelector::Update(keepList);
  }
  if (m_pEditFile) {
    m_pEditFile->SetReadOnly(IsMultiple());
    FillFileEdit();
  }
}

void CPathSelDCFL::BuildSavePath() {
  if (m_strCurPath.IsEmpty()) {
    m_strSavePath.Empty();
  } else if (IsMultiple()) {
    m_strSavePath = m_strCurPath;
  } else if (m_pEditFile) {
    CString name;
    m_pEditFile->GetWindowText(name);
    if (name.IsEmpty()) {
      AlertInvalPath(m_strSavePath, 6, m_nSelectionMode & alert_invalid);
      m_strSavePath.Empty();
    } else {
      m_strSavePath = m_strCurPath + (m_strCurPath == "/" ? "" : "/") + name;
    }
  }
}

void CPathSelDCFL::FillFileEdit() {
  if (!m_pEditFile) return;
  int files = 0;
  if (m_pCollector)
    for (m_pCollector->LoopStart(); m_pCollector->LoopRun(); m_pCollector->LoopNext())
      if (!DlgUtil::IsSubDir(m_pCollector->LoopGetPath())) ++files;
  const char* quote = files >= 2 ? "\"" : "";
  CString joined;
  if (m_pCollector)
    for (m_pCollector->LoopStart(); m_pCollector->LoopRun(); m_pCollector->LoopNext()) {
      const CString p = m_pCollector->LoopGetPath();
      if (DlgUtil::IsSubDir(p)) continue;
      if (!joined.IsEmpty()) joined += ' ';
      joined += quote + p + quote;
    }
  if (!joined.IsEmpty() || IsMultiple()) {
    CString cur;
    m_pEditFile->GetWindowText(cur);
    if (cur != joined) m_pEditFile->SetWindowText(joined);
  } else {
    CString cur;
    m_pEditFile->GetWindowText(cur);
    if (cur.Find('"') >= 0) m_pEditFile->SetWindowText("");
  }
}

CString CPathSelDCFL::DirPrefix() {
  CString prefix;
  if (m_pComboDir) {
    DlgUtil::GetDirPath(*m_pComboDir, prefix);
  } else {
    prefix = m_strCurPath;
    DlgUtil::AddSeparator(prefix);
  }
  return prefix;
}

void CPathSelDCFL::LoopStart() {
  if (m_pCollector) m_pCollector->LoopStart();
  CPathSelector::LoopStart();
}

void CPathSelDCFL::LoopNext() {
  const CString prefix = DirPrefix();
  if (!IsMultiple() && m_pEditFile) {
    if (m_nLoopIndex < 0) {
      CString name;
      m_pEditFile->GetWindowText(name);
      m_strLoopPath = name.IsEmpty() ? CString() : prefix + name;
      const int code = DlgUtil::CheckPathName(m_strLoopPath, 1, 0, 0);
      if (!m_strLoopPath.IsEmpty() && code != 0) AlertInvalPath(m_strLoopPath, code, m_nSelectionMode & alert_invalid);
      m_nLoopIndex = (!m_strLoopPath.IsEmpty() && code == 0) ? 0 : -1;
    } else {
      m_nLoopIndex = -1;
    }
  } else if (m_pCollector) {
    // the collector's loop stands on its next entry; directory entries are passed over
    while (m_pCollector->LoopRun() && DlgUtil::IsSubDir(m_pCollector->LoopGetPath())) m_pCollector->LoopNext();
    // LoopRun counted the entry it stands on; a found file entry is taken, then the
    // collector moves on
    const CString entry = m_pCollector->LoopGetPath();
    if (!entry.IsEmpty() && !DlgUtil::IsSubDir(entry)) {
      m_strLoopPath = prefix + entry;
      ++m_nLoopIndex;
      m_pCollector->LoopNext();
    } else {
      m_nLoopIndex = -1;
    }
  } else {
    m_nLoopIndex = -1;
  }
  if (m_nLoopIndex < 0) m_strLoopPath.Empty();
}

CString CPathSelDCFL::SaveGetPath() {
  BuildSavePath();
  if (!IsMultiple() && (m_nSelectionMode & alert_invalid) && !m_strSavePath.IsEmpty() &&
      DlgUtil::CheckPathName(m_strSavePath, 1, 0, 0) == 0) {
    if (ConfirmFileOverwrite(m_strSavePath) != IDOK) m_strSavePath.Empty();
  }
  return CPathSelector::SaveGetPath();
}

void CPathSelDCFL::OnKillFocusComboDir() {
  if (!m_pComboDir) return;
  const CString text = DlgUtil::GetComboText(*m_pComboDir);
  const int code = DlgUtil::CheckPathName(text, 1, 1, 0);
  if (!text.IsEmpty() && code == 0) {
    m_strNewPath = text;
  } else {
    if (!text.IsEmpty()) AlertInvalPath(text, code, m_nSelectionMode & alert_invalid);
    m_strCurPath.Empty();
  }
  Update(1);
  // A typed directory is remembered for the filter as a chosen one is.
  UpdateFilterPath(0);
}

void CPathSelDCFL::OnClickListFile() {
  if (m_pCollector) m_pCollector->OnClickListFile();
  CPathSelector::OnClickListFile();
}

// Removing entries removes them from the file list too (after DeleteSelectedFiles the
// deleted files must not stay listed).
void CPathSelDCFL::OnButtonRemove(int what, CString* path, int refresh) {
  if (m_pCollector) m_pCollector->OnButtonRemove(what, path, 0);
  CPathSelector::OnButtonRemove(what, path, refresh);
}

int CPathSelDCFL::SelectFile(const CString& name, int select) {
  return m_pCollector ? m_pCollector->SelectFile(name, select) : 0;
}

void CPathSelDCFL::SelectAll(int select, int kind) {
  if (m_pCollector) m_pCollector->SelectAll(select, kind);
  CPathSelector::SelectAll(select, kind);
}

void CPathSelDCFL::Serialize(CZVXArchive& ar) {
  CPathSelector::Serialize(ar);
  if (ar.IsStoring()) {
    ar << "DialogItemClass" << CString("CPathSelDCFL");
  } else {
    CString scratch;
    ar >> "DialogItemClass" >> scratch;
    m_strCurPath.Empty();
    Update(1);
  }
}
