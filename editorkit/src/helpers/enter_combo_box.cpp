/*
 * Makes Enter commit the typed text of a combo box: the text is selected in the list, being added
 * first if missing, and then the callback or else the parent is told.
 */
#include "enter_combo_box.h"

#include "afx_frame.h"

IMPLEMENT_DYNAMIC(CCommitComboBox, CComboBox)

BOOL CCommitComboBox::PreTranslateMessage(MSG* msg) {
  if (msg && msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN) Commit();
  return CComboBox::PreTranslateMessage(msg);
}

void CCommitComboBox::Commit() {
  CString text;
  GetWindowText(text);
  const int found = FindStringExact(-1, text.str().c_str());
  if (found == CB_ERR) {
    const int added = AddString(text.str().c_str());
    if (added >= 0) SetCurSel(added);
  } else {
    SetCurSel(found);
  }
  // A set callback replaces the parent's notification; they are not both sent.
  if (m_onCommit) m_onCommit();
  else if (CWnd* parent = GetParent())
    parent->SendCommandFrom(GetDlgCtrlID(), CBN_CLOSEUP, m_hWnd);
}
