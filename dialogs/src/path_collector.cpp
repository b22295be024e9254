#include "path_selector.h"

namespace {
const char kEndMarker[] = "+++ End of Information +++";
}

CPathCollector::CPathCollector(CWnd* parent, int mode, CString* dir, int fltIndex, int fltCount, CString* patterns,
                               CString* descriptions)
    : CPathSelector(parent, mode, dir, fltIndex, fltCount, patterns, descriptions, nullptr) {
  m_pFilter = new CFileFilter(parent, fltIndex, fltCount, patterns, descriptions);
}

CPathCollector::CPathCollector(CWnd* parent, int mode, CString* dir, CFileFilter* filter)
    : CPathSelector(parent, mode, dir, filter, nullptr) {}

void CPathCollector::Add(CString path) {
  if (!path.IsEmpty()) m_strNewPath = path;
}

int CPathCollector::Find(CString path) {
  const int saved = m_nSelectionMode;
  m_nSelectionMode = (m_nSelectionMode & ~multi_file) | all_file;
  int found = -1, i = 0;
  for (LoopStart(); LoopRun(); LoopNext(), ++i)
    if (LoopGetPath() == path) {
      found = i;
      break;
    }
  m_nSelectionMode = saved;
  return found;
}

void CPathCollector::Rmv(CString, int) {}

void CPathCollector::OnButtonAddFile(CString path, int refresh) {
  if (path.IsEmpty()) return;
  if (DlgUtil::IsSubDir(path) || !m_pFilter || m_pFilter->PassFilter(path)) Add(path);
  CPathSelector::OnButtonAddFile(path, refresh);
}

void CPathCollector::OnButtonAddFiles(CPathSelector* source, int refresh) {
  std::unique_ptr<CPathSelStandard> temp;
  if (!source) {
    CString dir = m_strNewPath;
    temp = std::make_unique<CPathSelStandard>(m_pParent, multi_file, &dir, m_pFilter, nullptr);
    source = temp.get();
  }
  for (source->LoopStart(); source->LoopRun(); source->LoopNext()) {
    const CString p = source->LoopGetPath();
    if (!m_pFilter || m_pFilter->PassFilter(p)) Add(p);
  }
  CPathSelector::OnButtonAddFiles(source, refresh);
}

void CPathCollector::OnButtonRemove(int what, CString* path, int refresh) {
  if (what >= -1 && what <= 2) Rmv(path ? *path : CString(), what);
  CPathSelector::OnButtonRemove(what, path, refresh);
}

void CPathCollector::Serialize(CZVXArchive& ar) {
  CPathSelector::Serialize(ar);
  CString key;
  if (ar.IsStoring()) {
    const int saved = m_nSelectionMode;
    SetMode((m_nSelectionMode & ~multi_file) | all_file, 1);
    int i = 1;
    for (LoopStart(); LoopRun(); LoopNext(), ++i) {
      key.Format("Path_%d", i);
      ar << key.GetString() << LoopGetPath();
    }
    key.Format("Path_%d", i);
    ar << key.GetString() << CString(kEndMarker);
    SetMode(saved, 1);
    ar << "DialogItemClass" << CString("CPathCollector");
  } else {
    for (int i = 1;; ++i) {
      CString value;
      key.Format("Path_%d", i);
      ar >> key.GetString() >> value;
      if (value.IsEmpty() || value == kEndMarker) break;
      Add(value);
    }
    CString scratch;
    ar >> "DialogItemClass" >> scratch;
  }
}

// ---------------------------------------------------------------------------------------
// Combo collection

CPathColCombo::CPathColCombo(CWnd* parent, int comboId, int mode, CString* dir, int fltIndex, int fltCount,
                             CString* patterns, CString* descriptions)
    : CPathCollector(parent, mode, dir, fltIndex, fltCount, patterns, descriptions) {
  m_pCombo = GetComboBox(comboId);
  CPathSelector::Update(1);
}

CPathColCombo::CPathColCombo(CWnd* parent, int comboId, int mode, CString* dir, CFileFilter* filter)
    : CPathCollector(parent, mode, dir, filter) {
  m_pCombo = GetComboBox(comboId);
  CPathSelector::Update(1);
}

int CPathColCombo::GetCount() { return m_pCombo ? m_pCombo->GetCount() : -1; }

int CPathColCombo::Find(CString path) {
  if (path.IsEmpty() || !m_pCombo) return -1;
  const int i = m_pCombo->FindString(-1, path);
  return i < 0 ? -1 : i;
}

void CPathColCombo::Add(CString path) {
  if (m_pCombo && !path.IsEmpty()) {
    if (Find(path) == -1) m_pCombo->AddString(path);
    m_pCombo->SelectString(-1, path);
  }
  CPathCollector::Add(path);
}

void CPathColCombo::Rmv(CString path, int what) {
  if (!m_pCombo) return;
  if (what == 2) {
    m_pCombo->ResetContent();
    return;
  }
  if (what == -1) {
    const int sel = m_pCombo->GetCurSel();
    if (sel < 0) return;
    CString keep;
    m_pCombo->GetLBText(sel, keep);
    m_pCombo->ResetContent();
    Add(keep);
    return;
  }
  const int i = what == 0 ? Find(path) : m_pCombo->GetCurSel();
  if (i < 0) return;
  m_pCombo->DeleteString(static_cast<UINT>(i));
  const int n = m_pCombo->GetCount();
  if (n > 0) m_pCombo->SetCurSel(i < n ? i : n - 1);
  else m_pCombo->SetCurSel(-1);
}

void CPathColCombo::LoopNext() {
  if (!m_pCombo) {
    CPathSelector::LoopNext();
    return;
  }
  const int mode = m_nSelectionMode;
  if (mode & all_file) {
    const int next = m_nLoopIndex + 1;
    if (next < m_pCombo->GetCount()) {
      m_pCombo->GetLBText(next, m_strLoopPath);
      m_nLoopIndex = next;
      return;
    }
    CPathSelector::LoopNext();
    return;
  }
  if (m_nLoopIndex >= 0) {  // one path only
    CPathSelector::LoopNext();
    return;
  }
  const int sel = m_pCombo->GetCurSel();
  CString text;
  if (sel >= 0) m_pCombo->GetLBText(sel, text);
  if (mode & multi_file) {
    if (!text.IsEmpty()) {
      m_strLoopPath = text;
      m_nLoopIndex = 0;
      return;
    }
    CPathSelector::LoopNext();
    return;
  }
  if (!text.IsEmpty()) {
    m_strLoopPath = text;
    m_nLoopIndex = 0;
    return;
  }
  text = DlgUtil::GetComboText(*m_pCombo);
  const int code = DlgUtil::CheckPathName(text, 1, 0, 0);
  if (!text.IsEmpty() && code == 0) {
    m_strLoopPath = text;
    m_nLoopIndex = 0;
    return;
  }
  if (!text.IsEmpty()) AlertInvalPath(text, code, m_nSelectionMode & alert_invalid);
  CPathSelector::LoopNext();
}

void CPathColCombo::Serialize(CZVXArchive& ar) {
  CPathCollector::Serialize(ar);
  if (!m_pCombo) return;
  if (ar.IsStoring()) {
    CString text;
    m_pCombo->GetWindowText(text);
    ar << "ComboText" << text << "DialogItemClass" << CString("CPathColCombo");
  } else {
    CString text;
    m_pCombo->GetWindowText(text);
    ar >> "ComboText" >> text;
    const int i = Find(text);
    if (i >= 0) m_pCombo->SetCurSel(i);
    else m_pCombo->SetWindowText(text);
    CString scratch;
    ar >> "DialogItemClass" >> scratch;
    Update(1);
  }
}

// ---------------------------------------------------------------------------------------
// List collection

CPathColList::CPathColList(CWnd* parent, int listId, int mode, CString* dir, int fltIndex, int fltCount,
                           CString* patterns, CString* descriptions)
    : CPathCollector(parent, mode, dir, fltIndex, fltCount, patterns, descriptions) {
  m_pList = GetListCtrl(listId);
  if (m_pList) DlgUtil::InitFileList(*m_pList);
  Update(1);
}

CPathColList::CPathColList(CWnd* parent, int listId, int mode, CString* dir, CFileFilter* filter)
    : CPathCollector(parent, mode, dir, filter) {
  m_pList = GetListCtrl(listId);
  if (m_pList) DlgUtil::InitFileList(*m_pList);
  Update(1);
}

CPathColList::CPathColList(CWnd* parent, CListCtrl* list, int mode, CString* dir, int fltIndex, int fltCount,
                           CString* patterns, CString* descriptions)
    : CPathCollector(parent, mode, dir, fltIndex, fltCount, patterns, descriptions), m_pList(list) {}

CPathColList::CPathColList(CWnd* parent, CListCtrl* list, int mode, CString* dir, CFileFilter* filter)
    : CPathCollector(parent, mode, dir, filter), m_pList(list) {}

void CPathColList::Update(int arg) {
  if (m_pList) {
    if (IsMultiple())
      m_pList->ModifyStyle(LVS_SINGLESEL, 0);
    else
      m_pList->ModifyStyle(0, LVS_SINGLESEL);
    if (m_nSelectionMode & all_file) SelectAll(0, 1);
    SelectAll(0, 2);
    if (m_nSelectionMode & all_file) SelectAll(1, 1);
  }
  CPathSelector::Update(arg);
}

int CPathColList::GetCount() { return m_pList ? m_pList->GetItemCount() : -1; }

void CPathColList::SelectAll(int select, int kind) {
  if (m_pList) {
    if (kind == 0 || kind == 1)
      DlgUtil::SelectAllInFileList(*m_pList, select);
    else if (kind == 2 && select == 0)
      DlgUtil::DeselectDirItems(*m_pList);
  }
  CPathSelector::SelectAll(select, kind);
}

int CPathColList::SelectFile(const CString& path, int select) {
  const int i = Find(path);
  if (i < 0 || !m_pList) return 0;
  m_pList->SetItemState(i, select ? LVIS_SELECTED : 0, LVIS_SELECTED);
  return 1;
}

int CPathColList::Find(CString path) {
  if (!m_pList) return -1;
  LVFINDINFO fi{LVFI_STRING, path.GetString(), 0};
  return m_pList->FindItem(&fi, -1);
}

void CPathColList::Add(CString path) {
  if (m_pList && !path.IsEmpty() && Find(path) == -1) {
    const int i = m_pList->InsertItem(m_pList->GetItemCount(), path);
    if (i >= 0) m_pList->SetItemData(i, DlgUtil::IsSubDir(path) ? 1 : 0);
  }
  CPathCollector::Add(path);
}

void CPathColList::Rmv(CString path, int what) {
  if (!m_pList) return;
  switch (what) {
    case 0: {
      const int i = Find(path);
      if (i >= 0) m_pList->DeleteItem(i);
      break;
    }
    case 2:
      m_pList->DeleteAllItems();
      break;
    case 1: {
      int first = -1;
      for (int i = m_pList->GetItemCount() - 1; i >= 0; --i)
        if (m_pList->GetItemState(i, LVIS_SELECTED)) {
          m_pList->DeleteItem(i);
          first = i;
        }
      if (first >= 0 && first < m_pList->GetItemCount()) m_pList->SetItemState(first, LVIS_SELECTED, LVIS_SELECTED);
      break;
    }
    case -1:
      for (int i = m_pList->GetItemCount() - 1; i >= 0; --i)
        if (!m_pList->GetItemState(i, LVIS_SELECTED)) m_pList->DeleteItem(i);
      break;
    default:
      break;
  }
}

void CPathColList::LoopNext() {
  const int next = m_pList ? m_pList->GetNextItem(m_nLoopIndex, LVNI_SELECTED) : -1;
  if (next < 0) {
    CPathSelector::LoopNext();
    return;
  }
  m_strLoopPath = m_pList->GetItemText(next, 0);
  m_nLoopIndex = next;
}

void CPathColList::Serialize(CZVXArchive& ar) {
  CPathCollector::Serialize(ar);
  if (ar.IsStoring()) {
    ar << "DialogItemClass" << CString("CPathColList");
  } else {
    CString scratch;
    ar >> "DialogItemClass" >> scratch;
    Update(1);
  }
}

// ---------------------------------------------------------------------------------------
// Edit collection

CPathColEdit::CPathColEdit(CWnd* parent, int editId, int mode, CString* dir, int fltIndex, int fltCount,
                           CString* patterns, CString* descriptions)
    : CPathCollector(parent, mode, dir, fltIndex, fltCount, patterns, descriptions) {
  m_pEdit = GetEdit(editId);
  CPathSelector::Update(1);
}

CPathColEdit::CPathColEdit(CWnd* parent, int editId, int mode, CString* dir, CFileFilter* filter)
    : CPathCollector(parent, mode, dir, filter) {
  m_pEdit = GetEdit(editId);
  CPathSelector::Update(1);
}

int CPathColEdit::GetCount() { return m_pEdit && m_pEdit->GetWindowTextLength() > 0 ? 1 : -1; }

void CPathColEdit::Add(CString path) {
  if (m_pEdit) m_pEdit->SetWindowText(path);
  CPathCollector::Add(path);
}

int CPathColEdit::Find(CString path) {
  if (!m_pEdit) return -1;
  CString t;
  m_pEdit->GetWindowText(t);
  return t == path ? 0 : -1;
}

void CPathColEdit::Rmv(CString path, int what) {
  if (!m_pEdit) return;
  if ((what == 0 && Find(path) == 0) || what == 1 || what == 2) m_pEdit->SetWindowText("");
}

void CPathColEdit::LoopNext() {
  if (!m_pEdit || m_nLoopIndex >= 0) {
    CPathSelector::LoopNext();
    return;
  }
  CString text;
  m_pEdit->GetWindowText(text);
  const int code = DlgUtil::CheckPathName(text, 1, 0, 0);
  if (!text.IsEmpty() && code == 0) {
    m_strLoopPath = text;
    m_nLoopIndex = 0;
    return;
  }
  if (!text.IsEmpty()) AlertInvalPath(text, code, m_nSelectionMode & alert_invalid);
  CPathSelector::LoopNext();
}

void CPathColEdit::Serialize(CZVXArchive& ar) {
  CPathCollector::Serialize(ar);
  if (!m_pEdit) return;
  if (ar.IsStoring()) {
    CString text;
    m_pEdit->GetWindowText(text);
    ar << "EditText" << text << "DialogItemClass" << CString("CPathColEdit");
  } else {
    CString value, current;
    ar >> "EditText" >> value;
    m_pEdit->GetWindowText(current);
    if (value != current) m_pEdit->SetWindowText(value);
    CString scratch;
    ar >> "DialogItemClass" >> scratch;
    Update(1);
  }
}

// ---------------------------------------------------------------------------------------
// Memory collection

CPathColMemory::CPathColMemory(CWnd* parent, int mode, CString* dir, int fltIndex, int fltCount, CString* patterns,
                               CString* descriptions)
    : CPathCollector(parent, mode, dir, fltIndex, fltCount, patterns, descriptions),
      m_pStrings(std::make_unique<CStringArray>()) {
  CPathSelector::Update(1);
}

CPathColMemory::CPathColMemory(CWnd* parent, int mode, CString* dir, CFileFilter* filter)
    : CPathCollector(parent, mode, dir, filter), m_pStrings(std::make_unique<CStringArray>()) {
  CPathSelector::Update(1);
}

CPathColMemory::~CPathColMemory() { DeleteAllStrings(); }

void CPathColMemory::DeleteAllStrings() {
  if (m_pStrings) m_pStrings->SetSize(0);
}

int CPathColMemory::GetCount() { return m_pStrings ? m_pStrings->GetSize() : -1; }

int CPathColMemory::Find(CString path) {
  // As a loop over all the collection's paths leaves it: every path counts as selected.
  m_bAllSelected = 1;
  if (!m_pStrings) return -1;
  const int n = static_cast<int>(m_pStrings->GetSize());
  for (int i = 0; i < n; ++i) {
    const CString& s = m_pStrings->GetAt(i);
    if (s.IsEmpty()) break;
    if (s == path) return i;
  }
  return -1;
}

void CPathColMemory::Add(CString path) {
  if (m_pStrings && !path.IsEmpty() && Find(path) < 0) m_pStrings->Add(path);
  CPathCollector::Add(path);
}

void CPathColMemory::Rmv(CString path, int what) {
  if (!m_pStrings) return;
  switch (what) {
    case 0: {
      const int i = Find(path);
      if (i >= 0) m_pStrings->RemoveAt(i);
      break;
    }
    case 1:
      if (m_bAllSelected) DeleteAllStrings();
      break;
    case 2:
      DeleteAllStrings();
      break;
    case -1:
      if (!m_bAllSelected) DeleteAllStrings();
      break;
    default:
      break;
  }
}

void CPathColMemory::LoopNext() {
  const int next = m_nLoopIndex + 1;
  if (m_pStrings && m_bAllSelected && next < m_pStrings->GetSize() && !m_pStrings->GetAt(next).IsEmpty()) {
    m_strLoopPath = m_pStrings->GetAt(next);
    m_nLoopIndex = next;
    return;
  }
  CPathSelector::LoopNext();
}

void CPathColMemory::Serialize(CZVXArchive& ar) {
  CPathCollector::Serialize(ar);
  if (ar.IsStoring()) {
    ar << "DialogItemClass" << CString("CPathColMemory");
  } else {
    CString scratch;
    ar >> "DialogItemClass" >> scratch;
    Update(1);
  }
}
