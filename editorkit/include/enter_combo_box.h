// A combo box with an edit line whose typed text is committed by Enter.
#pragma once
#include <functional>

#include "afx_ctrl.h"

class CCommitComboBox : public CComboBox {
  DECLARE_DYNAMIC(CCommitComboBox)
 public:
  BOOL PreTranslateMessage(MSG* msg) override;
  // What Enter does: the entry with the typed text (case-insensitive) chosen, added to
  // the list first when there is none; then the commit hook runs, or without one the
  // parent gets the close-up notification of the combo box.
  void Commit();
  std::function<void()> m_onCommit;
};

// The BE editor's name of the same control.
using CEnterComboBox = CCommitComboBox;
