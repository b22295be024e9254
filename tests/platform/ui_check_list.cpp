// The check list box: checks by item, the toolkit's check boxes and the user's clicks.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QWidget>

#include "afx_checklist.h"
#include "afx_dialog.h"
#include "scoped_temp_dir.h"

namespace {
enum { kTmpl = 50101, IDC_CHECKS = 100 };

class CheckListDialog : public CDialog {
 public:
  CheckListDialog() : CDialog(kTmpl) {}
  void DoDataExchange(CDataExchange* dx) override { DDX_Control(dx, IDC_CHECKS, m_list); }
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    MapCommand(IDC_CHECKS, CLBN_CHKCHANGE, [this] { ++m_changes; });
    return TRUE;
  }
  CCheckListBox m_list;
  int m_changes = 0;
};

struct CheckListTest : ::testing::Test {
  void SetUp() override {
    platform::RegisterDialogTemplates(
        {{kTmpl, "Checks", WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, 0, 200, 120,
          {{IDC_CHECKS, "LISTBOX", "",
            WS_VISIBLE | WS_VSCROLL | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY, 5, 5, 100, 100}}}});
    ASSERT_TRUE(dlg.Create(kTmpl));
    for (const char* t : {"65", "67", "97"}) dlg.m_list.AddString(t);
  }
  // The toolkit's view of the list.
  QAbstractItemView* View() { return reinterpret_cast<QAbstractItemView*>(dlg.m_list.m_hWnd); }
  Qt::CheckState Shown(int row) {
    return View()->model()->index(row, 0).data(Qt::CheckStateRole).value<Qt::CheckState>();
  }
  std::vector<int> Checks() {
    std::vector<int> out;
    for (int i = 0; i < dlg.m_list.GetCount(); ++i) out.push_back(dlg.m_list.GetCheck(i));
    return out;
  }
  CWinApp app{"UiTest"};
  ScopedConfigHome home;
  CheckListDialog dlg;
};

TEST_F(CheckListTest, ChecksByItem) {
  CCheckListBox& l = dlg.m_list;
  EXPECT_EQ(Checks(), (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(l.SetCheck(1, 1), 0);
  EXPECT_EQ(Checks(), (std::vector<int>{0, 1, 0}));
  EXPECT_EQ(Shown(1), Qt::Checked);
  EXPECT_EQ(Shown(0), Qt::Unchecked);
  // Outside the list, or a check the style does not allow: nothing changes.
  EXPECT_EQ(l.SetCheck(3, 1), LB_ERR);
  EXPECT_EQ(l.SetCheck(-1, 1), LB_ERR);
  EXPECT_EQ(l.SetCheck(0, 2), LB_ERR);
  EXPECT_EQ(l.GetCheck(3), LB_ERR);
  EXPECT_EQ(Checks(), (std::vector<int>{0, 1, 0}));
  // Checks go with their items; new items start clear, an emptied list holds none.
  l.DeleteString(0);
  EXPECT_EQ(Checks(), (std::vector<int>{1, 0}));
  l.AddString("101");
  EXPECT_EQ(Checks(), (std::vector<int>{1, 0, 0}));
  l.ResetContent();
  l.AddString("65");
  EXPECT_EQ(Checks(), (std::vector<int>{0}));
  // Three states with a three-state style.
  l.SetCheckStyle(BS_AUTO3STATE);
  EXPECT_EQ(l.SetCheck(0, 2), 0);
  EXPECT_EQ(Shown(0), Qt::PartiallyChecked);
  l.SetCheckStyle(12345);  // not a check style: kept as it was
  EXPECT_EQ(l.GetCheckStyle(), static_cast<UINT>(BS_AUTO3STATE));
}

TEST_F(CheckListTest, UserClicksToggleAndNotify) {
  CCheckListBox& l = dlg.m_list;
  l.SetCheckStyle(BS_AUTOCHECKBOX);
  EXPECT_TRUE(View()->model()->flags(View()->model()->index(0, 0)) & Qt::ItemIsUserCheckable);
  // The toolkit hands a click on a box to the model as a new check state.
  View()->model()->setData(View()->model()->index(2, 0), Qt::Checked, Qt::CheckStateRole);
  EXPECT_EQ(Checks(), (std::vector<int>{0, 0, 1}));
  l.UserToggle(2);
  l.UserToggle(0);
  EXPECT_EQ(Checks(), (std::vector<int>{1, 0, 0}));
  EXPECT_EQ(dlg.m_changes, 3);
  // A plain check box style only tells the parent; the program checks the item.
  l.SetCheckStyle(BS_CHECKBOX);
  l.UserToggle(1);
  EXPECT_EQ(Checks(), (std::vector<int>{1, 0, 0}));
  EXPECT_EQ(dlg.m_changes, 4);
  // The check list is a list box for the class library.
  EXPECT_TRUE(dlg.GetDlgItem(IDC_CHECKS)->IsKindOf(RUNTIME_CLASS(CListBox)));
  EXPECT_TRUE(dlg.GetDlgItem(IDC_CHECKS)->IsKindOf(RUNTIME_CLASS(CCheckListBox)));
}
}  // namespace
