// The check list box: a list box whose items carry a check box.
#pragma once
#include "afx_ctrl.h"

// Styles of the list box a check list attaches to (an owner-drawn list with strings).
constexpr DWORD LBS_OWNERDRAWFIXED = 0x10, LBS_HASSTRINGS = 0x40;
// A check list box's item was checked or cleared by the user.
constexpr UINT CLBN_CHKCHANGE = 40;

// SetCheck and GetCheck by item; the user's clicks on a box toggle it and send
// CLBN_CHKCHANGE. Items added later start unchecked. The boxes show once the list is
// attached and its check style set (or a check first set or read).
class CCheckListBox : public CListBox {
  DECLARE_DYNAMIC(CCheckListBox)
 public:
  // BS_CHECKBOX, BS_AUTOCHECKBOX (the default), BS_3STATE or BS_AUTO3STATE; the
  // three-state styles allow check 2. The non-automatic styles only notify the parent.
  void SetCheckStyle(UINT style);
  UINT GetCheckStyle() const { return m_nStyle; }
  // check 0 clear, 1 checked, 2 indeterminate. LB_ERR outside the list or for a check
  // the style does not allow (and nothing changes).
  int SetCheck(int index, int check);
  int GetCheck(int index) const;  // 0, 1, 2, or LB_ERR
  // As the user would: clicks the box of an item.
  void UserToggle(int index);

 private:
  void ShowBoxes() const;
  UINT m_nStyle = BS_AUTOCHECKBOX;
};
