#include "layout_selector.h"

#include <cstdlib>

namespace {
const char kEndMarker[] = "+++ End of Information +++";
CString g_chaPattern() { return "*.cha"; }
CString g_chaName() { return "Character Layout files (*.cha)"; }
}  // namespace

CLayoutSelector::CLayoutSelector(CWnd* pParent, int nChaComboId, int nKeyComboId, CString chaPath, CString key)
    : CDialogItem(pParent), m_strEncodingKey(key), m_strChaPath(chaPath) {
  if (nKeyComboId >= 1) m_pKeyCombo = GetComboBox(nKeyComboId);
  CString dir, title, ext;
  DlgUtil::SplitPath(chaPath, dir, title, ext);
  DlgUtil::RmvSeparator(dir);
  CString pattern = g_chaPattern(), name = g_chaName();
  if (nChaComboId > 0 && GetComboBox(nChaComboId)) {
    m_pChaCollector = std::make_unique<CPathColCombo>(pParent, nChaComboId, 0, &dir, 0, 1, &pattern, &name);
    m_bChaCombo = 1;
  } else {
    m_pChaCollector = std::make_unique<CPathColMemory>(pParent, all_file, &dir, 0, 1, &pattern, &name);
    m_bChaCombo = 0;
  }
  m_pChaCollector->OnButtonAddFile(chaPath, 1);
  Update(1);
}

CLayoutSelector::~CLayoutSelector() = default;

CString CLayoutSelector::GetChaPath() {
  if (m_bChaCombo && m_pChaCollector) {
    const CString p = m_pChaCollector->OpenGetPath();
    if (!p.IsEmpty()) m_strChaPath = p;
    return p;
  }
  return m_strChaPath;
}

CString CLayoutSelector::GetEncodingKey() {
  if (!m_pKeyCombo) return m_strEncodingKey;
  const int sel = m_pKeyCombo->GetCurSel();
  if (sel < 0) return CString();
  CString display;
  m_pKeyCombo->GetLBText(sel, display);
  const CString key = DlgUtil::TranslateKeys(display);
  if (!key.IsEmpty()) m_strEncodingKey = key;
  return key;
}

int CLayoutSelector::GetCount() {
  return m_pChaCollector ? m_pChaCollector->GetCount() : -1;
}

void CLayoutSelector::Update(int) {
  if (m_pChaCollector) {
    const CString p = GetChaPath();
    if (!p.IsEmpty()) m_strChaPath = p;
  }
  if (m_pKeyCombo) {
    DlgUtil::InitCHAData(*m_pKeyCombo, m_strChaPath, m_strEncodingKey);
    m_strEncodingKey = GetEncodingKey();
  }
}

void CLayoutSelector::Serialize(CZVXArchive& ar) {
  CDialogItem::Serialize(ar);
  if (m_pChaCollector) m_pChaCollector->Serialize(ar);
  if (ar.IsStoring()) {
    if (!m_bChaCombo) ar << "ComboText" << GetChaPath();
    ar << "EncodingKey" << GetEncodingKey();
    ar << "DialogItemClass" << CString("CLayoutSelector");
  } else {
    if (!m_bChaCombo) ar >> "ComboText" >> m_strChaPath;
    ar >> "EncodingKey" >> m_strEncodingKey;
    CString scratch;
    ar >> "DialogItemClass" >> scratch;
    Update(1);
  }
}

void CLayoutSelector::OnButtonBrowse() {
  CString dir, title, ext;
  DlgUtil::SplitPath(m_strChaPath, dir, title, ext);
  DlgUtil::RmvSeparator(dir);
  CString pattern = g_chaPattern(), name = g_chaName();
  CPathSelStandard sel(m_pParent, multi_file, &dir, 0, 1, &pattern, &name, nullptr);
  if (m_pChaCollector)
    m_pChaCollector->OnButtonAddFiles(&sel, 1);
  else
    m_strChaPath = sel.OpenGetPath();
  Update(1);
}

void CLayoutSelector::OnSelendokComboCha() {
  if (m_pChaCollector) m_pChaCollector->OnSelendokComboFile();
  Update(1);
}

void CLayoutSelector::OnSelendokComboKey() {
  GetEncodingKey();
  Update(1);
}

void CLayoutSelector::OnButtonRemove(int mode) {
  if (m_pChaCollector) {
    m_pChaCollector->OnButtonRemove(mode, nullptr, 1);
    if (!m_bChaCombo) m_strChaPath = m_pChaCollector->OpenGetPath();
  }
  Update(1);
}

void CLayoutSelector::OnButtonAddFile(CString path, int bUpdate) {
  if (m_pChaCollector) m_pChaCollector->OnButtonAddFile(path, bUpdate);
  if (bUpdate) Update(1);
}

void CLayoutSelector::Copy(CLayoutSelector* pOther) {
  if (!pOther) return;
  if (m_pChaCollector && pOther->m_pChaCollector) {
    CPathCollector* other = pOther->m_pChaCollector.get();
    const bool hadAll = other->GetMode() & all_file;
    other->AddMode(all_file, 1);
    m_pChaCollector->OnButtonRemove(2, nullptr, 0);
    m_pChaCollector->OnButtonAddFiles(other, 1);
    if (!hadAll) other->RmvMode(all_file, 1);
  }
  CString path = pOther->GetChaPath();
  if (m_bChaCombo && m_pChaCollector) {
    m_pChaCollector->OnButtonRemove(0, &path, 0);
    m_pChaCollector->OnButtonAddFile(path, 1);
    m_strChaPath = m_pChaCollector->OpenGetPath();
  } else {
    m_strChaPath = path;
  }
  m_strEncodingKey = pOther->GetEncodingKey();
  if (m_pKeyCombo) {
    DlgUtil::InitCHAData(*m_pKeyCombo, m_strChaPath, m_strEncodingKey);
    m_strEncodingKey = GetEncodingKey();
  }
}

// ---------------------------------------------------------------------------------------

CCodeRangeSelector::CCodeRangeSelector(CWnd* pParent, CString* pGroups, long lMinCode, long lMaxCode)
    : CDialogItem(pParent), m_lMinCode(lMinCode), m_lMaxCode(lMaxCode) {
  CCodeRangeSelector::SetGroups(pGroups);
}

void CCodeRangeSelector::SetGroups(CString* pGroups) {
  m_strGroups.Empty();
  if (!pGroups) return;
  if (char* n = chargroups_normalize(*pGroups)) {
    m_strGroups = n;
    std::free(n);
  }
}

int CCodeRangeSelector::GetGroups(CString& groups, int bCodesOnly) {
  groups = m_strGroups;
  if (!bCodesOnly) return 0;
  const int colon = m_strGroups.Find(':');
  if (colon < 0) return 0;
  CString codes = m_strGroups.Mid(colon + 1);
  codes.TrimLeft();
  if (!codes.IsEmpty()) groups = codes;
  return 0;
}

int CCodeRangeSelector::ParseGroups(CharGroups* pGroups) {
  return chargroups_parse(pGroups, m_strGroups, 0);
}

void CCodeRangeSelector::Serialize(CZVXArchive& ar) {
  CDialogItem::Serialize(ar);
  if (ar.IsStoring()) {
    ar << "GroupString" << m_strGroups << "DialogItemClass" << CString("CCodeRangeSelector");
  } else {
    ar >> "GroupString" >> m_strGroups;
    CString scratch;
    ar >> "DialogItemClass" >> scratch;
  }
}

CCodeRangeSelCombo::CCodeRangeSelCombo(CWnd* pParent, int nComboId, CString* pGroups, long lMinCode, long lMaxCode)
    : CCodeRangeSelector(pParent, pGroups, lMinCode, lMaxCode) {
  m_pGroupCombo = GetComboBox(nComboId);
}

void CCodeRangeSelCombo::SetGroups(CString* pGroups) {
  CString text;
  if (pGroups)
    text = *pGroups;
  else if (m_pGroupCombo)
    m_pGroupCombo->GetWindowText(text);
  CCodeRangeSelector::SetGroups(&text);
  if (!m_pGroupCombo) return;
  if (m_strGroups.IsEmpty()) {
    m_pGroupCombo->SetWindowText("");
    return;
  }
  int i = m_pGroupCombo->FindStringExact(-1, m_strGroups);
  if (i < 0) i = m_pGroupCombo->AddString(m_strGroups);
  m_pGroupCombo->SetCurSel(i);
}

int CCodeRangeSelCombo::ParseGroups(CharGroups* pGroups) {
  SetGroups(nullptr);
  return CCodeRangeSelector::ParseGroups(pGroups);
}

int CCodeRangeSelCombo::GetCount() { return m_pGroupCombo ? m_pGroupCombo->GetCount() : -1; }

void CCodeRangeSelCombo::OnButtonRemove() {
  if (!m_pGroupCombo) return;
  const int sel = m_pGroupCombo->GetCurSel();
  if (sel < 0) return;
  m_pGroupCombo->DeleteString(static_cast<UINT>(sel));
  const int n = m_pGroupCombo->GetCount();
  if (n == 0) {
    m_pGroupCombo->ResetContent();
    m_pGroupCombo->SetWindowText("");
  } else {
    m_pGroupCombo->SetCurSel(sel < n ? sel : n - 1);
  }
}

void CCodeRangeSelCombo::OnButtonClear() {
  if (!m_pGroupCombo) return;
  m_pGroupCombo->ResetContent();
  m_pGroupCombo->SetWindowText("");
}

void CCodeRangeSelCombo::Serialize(CZVXArchive& ar) {
  CCodeRangeSelector::Serialize(ar);
  CString key;
  if (ar.IsStoring()) {
    int n = 1;
    if (m_pGroupCombo)
      for (int i = 0; i < m_pGroupCombo->GetCount(); ++i) {
        CString text;
        m_pGroupCombo->GetLBText(i, text);
        if (text.IsEmpty()) continue;
        key.Format("Group_%d", n++);
        ar << key.GetString() << text;
      }
    key.Format("Group_%d", n);
    ar << key.GetString() << CString(kEndMarker);
    ar << "DialogItemClass" << CString("CCodeRangeSelCombo");
  } else {
    CString kept = m_strGroups;
    for (int n = 1;; ++n) {
      CString value;
      key.Format("Group_%d", n);
      ar >> key.GetString() >> value;
      if (value.IsEmpty() || value == kEndMarker) break;
      SetGroups(&value);
    }
    CString scratch;
    ar >> "DialogItemClass" >> scratch;
    SetGroups(&kept);
  }
}
