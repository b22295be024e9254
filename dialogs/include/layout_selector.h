// Layout selector (a CHA file and an encoding key) and code-range selectors (a group
// string, with a history in a combo box).
#pragma once
#include <memory>

#include "cha_list.h"
#include "path_selector.h"

// Pairs one layout file path with one encoding key; the paths go through an owned collector, while
// the keys sit in a combo box that is only pointed to. The code-range selectors hold a group
// string with its lowest and highest code, and the combo form overrides the same virtual methods,
// so a dialog can drive either through the base type.
class CLayoutSelector : public CDialogItem {
 public:
  CLayoutSelector(CWnd* pParent, int nChaComboId, int nKeyComboId, CString chaPath, CString key);
  ~CLayoutSelector() override;
  void Serialize(CZVXArchive& ar) override;
  void Update(int) override;
  CString GetChaPath();
  CString GetEncodingKey();
  int GetCount();
  void OnButtonBrowse();
  void OnSelendokComboCha();
  void OnSelendokComboKey();
  void OnButtonRemove(int mode);
  void OnButtonAddFile(CString path, int bUpdate);
  void Copy(CLayoutSelector* pOther);

 protected:
  std::unique_ptr<CPathCollector> m_pChaCollector;
  CComboBox* m_pKeyCombo = nullptr;
  CString m_strEncodingKey;
  CString m_strChaPath;
  int m_bChaCombo = 0;
};

class CCodeRangeSelector : public CDialogItem {
 public:
  CCodeRangeSelector(CWnd* pParent, CString* pGroups, long lMinCode, long lMaxCode);
  void Serialize(CZVXArchive& ar) override;
  virtual void OnButtonRemove() {}
  virtual void OnButtonClear() {}
  virtual void SetGroups(CString* pGroups);
  virtual int GetGroups(CString& groups, int bCodesOnly);
  virtual int ParseGroups(CharGroups* pGroups);
  // The plain form keeps no history and returns -1, which a caller can tell apart from a count of
  // 0.
  virtual int GetCount() { return -1; }

 protected:
  CString m_strGroups;
  long m_lMinCode;
  long m_lMaxCode;
};

class CCodeRangeSelCombo : public CCodeRangeSelector {
 public:
  CCodeRangeSelCombo(CWnd* pParent, int nComboId, CString* pGroups, long lMinCode, long lMaxCode);
  void OnButtonRemove() override;
  void OnButtonClear() override;
  void SetGroups(CString* pGroups) override;
  int ParseGroups(CharGroups* pGroups) override;
  int GetCount() override;
  void Serialize(CZVXArchive& ar) override;

 protected:
  // Not owned: the class declares no destructor, so the control is not deleted with the selector.
  CComboBox* m_pGroupCombo = nullptr;
};
