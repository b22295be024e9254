// Owner-drawn buttons with their own click, the colours a dialog gives its controls,
// the system menu of a dialog and the Apply button of property sheets.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QWidget>

#include <map>

#include "afx_ctrl.h"
#include "afx_dialog.h"
#include "afx_gdi.h"
#include "scoped_temp_dir.h"

namespace {
// The tests click buttons, trigger menu actions and press sheet buttons from code, then read the
// counters and lists filled by the handlers and overrides. A click on the swatch could be counted
// by the button or by its dialog, so the two counters show which of them received it. The colour
// hook stores the kind it is given under the control's id, for a later check. Property sheets are
// run both ways: created and pressed directly, or modal with a hook playing the user.
enum { kDlg = 50101, kPage = 50102 };
enum { IDC_SWATCH = 200, IDC_GROUP = 201, IDC_LABEL = 202, IDC_PLAIN = 203 };

// IDC_LABEL appears in both templates without a clash, since a control's id is looked up within
// its own dialog or page.
void Register() {
  platform::RegisterDialogTemplates({
      {kDlg, "Owner", WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 200, 100,
       {{IDC_SWATCH, "BUTTON", "", WS_VISIBLE | BS_OWNERDRAW, 5, 5, 30, 12},
        {IDC_GROUP, "BUTTON", "Group", WS_VISIBLE | BS_GROUPBOX, 5, 20, 100, 40},
        {IDC_LABEL, "STATIC", "Label", WS_VISIBLE, 10, 30, 60, 8},
        {IDC_PLAIN, "BUTTON", "Plain", WS_VISIBLE, 120, 5, 40, 12}}},
      {kPage, "Page", WS_CHILD, 0, 0, 150, 60, {{IDC_LABEL, "STATIC", "Label", WS_VISIBLE, 5, 5, 60, 8}}},
  });
}

class Swatch : public CButton {
 public:
  // A handler under ID_REFLECTED lets the button answer its own click, and the dialog's handler
  // for the same button then stays silent.
  Swatch() { MapCommand(ID_REFLECTED, BN_CLICKED, [this] { ++clicks; }); }
  int clicks = 0;
};

class OwnerDialog : public CDialog {
 public:
  OwnerDialog() : CDialog(kDlg) {
    MapCommand(IDC_SWATCH, BN_CLICKED, [this] { ++parentClicks; });
    MapCommand(IDC_PLAIN, BN_CLICKED, [this] { ++plainClicks; });
  }
  // Without this binding the control would not be tied to the swatch object, and its own click
  // handler would not run.
  void DoDataExchange(CDataExchange* dx) override { DDX_Control(dx, IDC_SWATCH, swatch); }
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    CMenu* menu = GetSystemMenu(FALSE);
    // The separator takes position 0 and the About item position 1, which is where the menu test
    // looks for it.
    menu->AppendMenu(MF_SEPARATOR);
    menu->AppendMenu(MF_STRING, 0x10, "About ...");
    return TRUE;
  }
  HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT kind) override {
    kinds[control->GetDlgCtrlID()] = kind;
    // The colour is only set on the dc; the brush still comes from the base class.
    if (control->GetDlgCtrlID() == IDC_GROUP) dc->SetTextColor(RGB(255, 0, 0));
    if (control->GetDlgCtrlID() == IDC_LABEL) dc->SetTextColor(RGB(0, 0, 128));
    return CDialog::OnCtlColor(dc, control, kind);
  }
  void OnSysCommand(UINT id, LPARAM l) override {
    commands.push_back(id);
    CDialog::OnSysCommand(id, l);
  }
  Swatch swatch;
  int parentClicks = 0, plainClicks = 0;
  std::map<int, UINT> kinds;
  std::vector<UINT> commands;
};

QWidget* W(CWnd* w) { return reinterpret_cast<QWidget*>(w->m_hWnd); }

// Members are built in this order and destroyed in reverse, so the application, the configuration
// folder and the script exist before the dialog and outlive it.
struct OwnerDraw : ::testing::Test {
  void SetUp() override {
    Register();
    // A fatal failure here makes the test framework skip the test body, so the tests can use the
    // dialog's controls without checking again.
    ASSERT_TRUE(dlg.Create(kDlg));
  }
  CWinApp app{"OwnerDrawTest"};
  ScopedConfigHome home;
  ScriptedUi ui;
  OwnerDialog dlg;
};

TEST_F(OwnerDraw, AButtonThatHandlesItsClickKeepsItFromItsParent) {
  qobject_cast<QAbstractButton*>(W(dlg.GetDlgItem(IDC_SWATCH)))->click();
  qobject_cast<QAbstractButton*>(W(dlg.GetDlgItem(IDC_PLAIN)))->click();
  EXPECT_EQ(dlg.swatch.clicks, 1);
  EXPECT_EQ(dlg.parentClicks, 0);
  EXPECT_EQ(dlg.plainClicks, 1) << "other buttons still notify the dialog";
}

TEST_F(OwnerDraw, TheDialogChoosesTheTextColoursOfItsControls) {
  EXPECT_EQ(W(dlg.GetDlgItem(IDC_GROUP))->palette().color(QPalette::WindowText), QColor(255, 0, 0));
  EXPECT_EQ(W(dlg.GetDlgItem(IDC_LABEL))->palette().color(QPalette::WindowText), QColor(0, 0, 128));
  // The group box is a BUTTON in the template, yet it asks for its colours as a static; push
  // buttons, owner-drawn or not, ask as buttons.
  EXPECT_EQ(dlg.kinds[IDC_GROUP], CTLCOLOR_STATIC);
  EXPECT_EQ(dlg.kinds[IDC_PLAIN], CTLCOLOR_BTN);
  EXPECT_EQ(dlg.kinds[IDC_SWATCH], CTLCOLOR_BTN);
}

TEST_F(OwnerDraw, SystemMenuItemsSendTheirCommand) {
  CMenu* menu = dlg.GetSystemMenu(FALSE);
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->GetMenuItemCount(), 2);
  EXPECT_EQ(menu->Items()[1].text, "About ...");
  QAction* about = nullptr;
  // The item is searched by its text among the dialog widget's actions, and triggering it must
  // deliver the id 0x10 given to AppendMenu.
  for (QAction* a : W(&dlg)->actions())
    if (a->text() == "About ...") about = a;
  ASSERT_NE(about, nullptr) << "offered on the dialog's context menu";
  about->trigger();
  EXPECT_EQ(dlg.commands, (std::vector<UINT>{0x10}));
}

class ModPage : public CPropertyPage {
 public:
  ModPage() : CPropertyPage(kPage) {}
  BOOL OnSetActive() override {
    // Becoming active marks the page as modified, so a sheet that has just been created already
    // offers Apply.
    SetModified(TRUE);
    return CPropertyPage::OnSetActive();
  }
  BOOL OnApply() override {
    ++applied;
    return CPropertyPage::OnApply();
  }
  int applied = 0;
};

TEST(SheetButtons, ApplyIsEnabledWhileAPageIsModifiedAndHasItsId) {
  CWinApp app("SheetButtons");
  ScriptedUi ui;
  Register();
  ModPage page;
  CPropertySheet sheet("Sheet");
  sheet.AddPage(&page);
  ASSERT_TRUE(sheet.Create());
  CWnd* apply = sheet.GetDlgItem(ID_APPLY_NOW);
  ASSERT_NE(apply, nullptr);
  ASSERT_NE(sheet.GetDlgItem(IDOK), nullptr);
  ASSERT_NE(sheet.GetDlgItem(IDCANCEL), nullptr);
  EXPECT_TRUE(apply->IsWindowEnabled());
  apply->SetWindowText("Save");
  CString text;
  apply->GetWindowText(text);
  EXPECT_EQ(text, "Save");
  // Apply calls the page's OnApply once and clears the modified mark, which disables the button
  // again. The result stays 0 because the sheet has not ended.
  EXPECT_TRUE(sheet.PressButton(PSBTN_APPLYNOW));
  EXPECT_EQ(page.applied, 1);
  EXPECT_FALSE(apply->IsWindowEnabled()) << "nothing modified after Apply";
  EXPECT_EQ(sheet.GetResult(), 0) << "Apply keeps the sheet open";
  sheet.DestroyWindow();
}

TEST(SheetButtons, ScriptedModalSheetsRunAndEnd) {
  CWinApp app("SheetButtons");
  ScriptedUi ui;
  Register();
  ModPage page;
  CPropertySheet sheet("Sheet");
  sheet.AddPage(&page);
  int seen = 0;
  // The hook receives the running sheet and stands in for the user. The previous hook is kept and
  // restored at the end, which also matters because these lambdas refer to a local counter.
  auto previous = platform::SetModalSheetHook([&](CPropertySheet& s) {
    ++seen;
    s.PressButton(PSBTN_OK);
  });
  EXPECT_EQ(sheet.DoModal(), IDOK);
  // OK applies the page before it closes the sheet, so the count is 1 without a separate Apply.
  EXPECT_EQ(page.applied, 1);
  // This second hook presses nothing, and the same sheet object is run again.
  platform::SetModalSheetHook([&](CPropertySheet&) { ++seen; });
  EXPECT_EQ(sheet.DoModal(), IDCANCEL) << "a sheet the script leaves running is cancelled";
  platform::SetModalSheetHook(previous);
  EXPECT_EQ(seen, 2);
}

}  // namespace
