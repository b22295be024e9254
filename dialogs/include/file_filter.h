// File filters: the kinds of file a selector offers, with one current kind and one
// remembered path per kind; the combo form shows them in a combo box of the dialog.
#pragma once
#include <memory>

#include "dialog_item.h"

class CFileFilter : public CDialogItem {
 public:
  CFileFilter(CWnd* pParent, int nFltIndex, int nFltCount, CString* pFltStrings, CString* pFltNames);
  ~CFileFilter() override;
  void Serialize(CZVXArchive& ar) override;
  virtual void MatchFilterIndex(int index);

  const char* GetFltBuf() const { return m_pFltBuf.get(); }
  unsigned long GetFltIndex() const { return static_cast<unsigned long>(m_nFltIndex + 1); }
  CString GetFltString() const;
  CString GetFltPath(int index) const;
  void SetFltPath(CString path, int index);
  int PassFilter(CString name) const;
  int GetFltCount() const { return m_nFltCount; }
  int GetFltIndex0() const { return m_nFltIndex; }
  CString GetFltName(int index) const;

 protected:
  int SetFilter(int nFltIndex, int nFltCount, CString* pFltStrings, CString* pFltNames);
  void SetUpFltbuf();
  void ReleaseFilter();

  int m_nFltIndex = -1;
  int m_nFltCount = 0;
  CString* m_pFltStrings = nullptr;
  CString* m_pFltNames = nullptr;
  CString* m_pFltPaths = nullptr;
  std::unique_ptr<char[]> m_pFltBuf;
};

class CFileFltCombo : public CFileFilter {
 public:
  CFileFltCombo(CWnd* pParent, int nComboId, int nFltIndex, int nFltCount, CString* pFltStrings, CString* pFltNames);
  ~CFileFltCombo() override;
  void Serialize(CZVXArchive& ar) override;
  void MatchFilterIndex(int index) override;

 protected:
  void FillFilterCombo();
  CComboBox* m_pFltCombo = nullptr;
};
