/*
 * Holds file filters as parallel arrays of patterns, names and folders with one current index, and
 * shows them in a combo box in the derived class. SetFilter replaces all arrays together; lookups
 * and PassFilter go by the current index. Serialize stores the index and the folders but not
 * patterns or names, which the constructor's caller supplies.
 */
#include "file_filter.h"

#include <cstring>
#include <new>

CFileFilter::CFileFilter(CWnd* pParent, int nFltIndex, int nFltCount, CString* pFltStrings, CString* pFltNames)
    : CDialogItem(pParent) {
  SetFilter(nFltIndex, nFltCount, pFltStrings, pFltNames);
  SetUpFltbuf();
}

CFileFilter::~CFileFilter() { ReleaseFilter(); }

// Clears pointers and count, so a second call does no harm. The index is left to the caller.
void CFileFilter::ReleaseFilter() {
  delete[] m_pFltStrings;
  delete[] m_pFltNames;
  delete[] m_pFltPaths;
  m_pFltStrings = m_pFltNames = m_pFltPaths = nullptr;
  m_nFltCount = 0;
}

// Null arrays give empty texts; others need count entries. They must not be this object's own
// arrays, which are freed first. An index out of range picks the last filter: 9 of 4 gives 3, and
// with no filters the index is -1.
int CFileFilter::SetFilter(int index, int count, CString* strings, CString* names) {
  ReleaseFilter();
  if (count < 0) count = 0;
  m_pFltStrings = new (std::nothrow) CString[static_cast<size_t>(count)];
  m_pFltNames = new (std::nothrow) CString[static_cast<size_t>(count)];
  m_pFltPaths = new (std::nothrow) CString[static_cast<size_t>(count)];
  if (!m_pFltStrings || !m_pFltNames || !m_pFltPaths) {
    ReleaseFilter();
    m_nFltIndex = -1;
    return 1;
  }
  for (int i = 0; i < count; ++i) {
    m_pFltStrings[i] = strings ? strings[i] : CString();
    m_pFltNames[i] = names ? names[i] : CString();
  }
  m_nFltCount = count;
  m_nFltIndex = (index >= 0 && index < count) ? index : count - 1;
  return 0;
}

// Builds one text for the file dialog, such as "BE Format|*.be||". Filters without a wildcard are
// left out; when none has one, the buffer stays null.
void CFileFilter::SetUpFltbuf() {
  m_pFltBuf.reset();
  std::string text;
  bool any = false;
  for (int i = 0; i < m_nFltCount; ++i) {
    const CString wild = DlgUtil::ExtensionFilter(m_pFltStrings[i], 1);
    if (wild.IsEmpty()) continue;
    text += m_pFltNames[i].str() + "|" + wild.str() + "|";
    any = true;
  }
  if (!any) return;
  text += "|";
  m_pFltBuf.reset(new char[text.size() + 1]);
  std::memcpy(m_pFltBuf.get(), text.c_str(), text.size() + 1);
}

CString CFileFilter::GetFltString() const {
  return m_nFltIndex >= 0 && m_nFltIndex < m_nFltCount ? m_pFltStrings[m_nFltIndex] : CString();
}

CString CFileFilter::GetFltName(int index) const {
  return index >= 0 && index < m_nFltCount ? m_pFltNames[index] : CString();
}

// A negative index means the current filter.
CString CFileFilter::GetFltPath(int index) const {
  if (index < 0) index = m_nFltIndex;
  return index >= 0 && index < m_nFltCount ? m_pFltPaths[index] : CString();
}

// Index -2 sets the folder of all filters, -1 that of the current one; other indices out of range
// are ignored.
void CFileFilter::SetFltPath(CString path, int index) {
  if (index == -2) {
    for (int i = 0; i < m_nFltCount; ++i) m_pFltPaths[i] = path;
    return;
  }
  if (index == -1) index = m_nFltIndex;
  if (index >= 0 && index < m_nFltCount) m_pFltPaths[index] = path;
}

int CFileFilter::PassFilter(CString name) const { return DlgUtil::PassFilter(name, GetFltString()); }

// A negative index keeps the current one; the result is then brought into range, falling back to
// the last filter.
void CFileFilter::MatchFilterIndex(int index) {
  if (index >= 0) m_nFltIndex = index;
  if (m_nFltIndex < 0 || m_nFltIndex >= m_nFltCount) m_nFltIndex = m_nFltCount - 1;
}

void CFileFilter::Serialize(CZVXArchive& ar) {
  CDialogItem::Serialize(ar);
  CString key;
  if (ar.IsStoring()) {
    ar << "CurrentFilterIndex" << m_nFltIndex;
    for (int i = 1; i <= m_nFltCount; ++i) {
      key.Format("FilterPath_%d", i);
      ar << key.GetString() << m_pFltPaths[i - 1];
    }
    ar << "DialogItemClass" << CString("CFileFilter");
  } else {
    // The index is taken as stored; the lookups check its range, and CFileFltCombo corrects it
    // after loading.
    ar >> "CurrentFilterIndex" >> m_nFltIndex;
    for (int i = 1; i <= m_nFltCount; ++i) {
      CString scratch;
      key.Format("FilterPath_%d", i);
      ar >> key.GetString() >> scratch;
      m_pFltPaths[i - 1] = scratch;
    }
    CString scratch;
    ar >> "DialogItemClass" >> scratch;
  }
}

// ---------------------------------------------------------------------------------------

CFileFltCombo::CFileFltCombo(CWnd* pParent, int nComboId, int nFltIndex, int nFltCount, CString* pFltStrings,
                             CString* pFltNames)
    : CFileFilter(pParent, nFltIndex, nFltCount, pFltStrings, pFltNames) {
  // Without a combo id the object works as a plain filter.
  m_pFltCombo = nComboId > 0 ? GetComboBox(nComboId) : nullptr;
  FillFilterCombo();
}

CFileFltCombo::~CFileFltCombo() = default;

void CFileFltCombo::FillFilterCombo() {
  if (!m_pFltCombo) return;
  m_pFltCombo->ResetContent();
  for (int i = 0; i < m_nFltCount; ++i) m_pFltCombo->AddString(m_pFltNames[i]);
  m_pFltCombo->SetCurSel(m_nFltIndex);
}

// A negative index takes over the combo's selection; any other is set and shown in the combo.
void CFileFltCombo::MatchFilterIndex(int index) {
  if (index < 0) {
    if (m_pFltCombo && m_pFltCombo->GetCurSel() >= 0) index = m_pFltCombo->GetCurSel();
    CFileFilter::MatchFilterIndex(index);
    return;
  }
  CFileFilter::MatchFilterIndex(index);
  if (m_pFltCombo) m_pFltCombo->SetCurSel(m_nFltIndex);
}

void CFileFltCombo::Serialize(CZVXArchive& ar) {
  CFileFilter::Serialize(ar);
  if (ar.IsStoring()) {
    ar << "DialogItemClass" << CString("CFileFltCombo");
  } else {
    MatchFilterIndex(m_nFltIndex);
    CString scratch;
    ar >> "DialogItemClass" >> scratch;
  }
}
