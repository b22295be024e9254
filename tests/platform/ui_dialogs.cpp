/*
 * Drives real dialogs built from in-memory templates and checks that the wrapper classes behave as
 * the system's controls do. Templates are registered first, then a dialog is created from one, its
 * data exchange binds controls and copies values, and commands and notifications come back to
 * handlers that count them. Message boxes go to a scripted interface, so a test reads the last
 * text shown instead of waiting for a user. User actions are imitated either by User... and Click
 * methods or by acting on the toolkit widget behind a window handle. Property sheets, the profile
 * file, modal dialogs, dropped files and radio groups are covered in the same way.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "afx_ctrl.h"
#include "afx_dialog.h"
#include "scoped_temp_dir.h"

// Fontconfig keeps caches that the leak checker cannot see through.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {
// The two page templates use control ids of the main one again (IDC_NUM, IDC_EDIT). That works
// because an id is looked up within one dialog.
enum { kTmpl = 50001, kPage1 = 50002, kPage2 = 50003 };
enum { IDC_EDIT = 100, IDC_LIST = 101, IDC_SORTED = 102, IDC_COMBO = 103, IDC_DROPLIST = 104,
       IDC_VIEW = 105, IDC_CHECK = 106, IDC_NUM = 107, IDC_REAL = 108, IDC_BTN = 109, IDC_MEMO = 110 };

// Runs before every test that needs these templates, so the same ids are registered again and
// again within one process; registration has to accept that. The styles matter to the tests:
// LBS_STANDARD and CBS_SORT give sorted lists, IDC_LIST stays unsorted, and ES_MULTILINE sets
// IDC_MEMO apart from the other edits.
void RegisterTemplates() {
  platform::RegisterDialogTemplates({
      {kTmpl, "Test", WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, 0, 300, 200,
       {{IDC_EDIT, "EDIT", "", WS_VISIBLE | ES_AUTOHSCROLL, 5, 5, 100, 12},
        {IDC_LIST, "LISTBOX", "", WS_VISIBLE | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL, 5, 20, 100, 60},
        {IDC_SORTED, "LISTBOX", "", WS_VISIBLE | LBS_STANDARD, 110, 20, 100, 60},
        {IDC_COMBO, "COMBOBOX", "", WS_VISIBLE | CBS_DROPDOWN | CBS_SORT, 5, 85, 100, 60},
        {IDC_DROPLIST, "COMBOBOX", "", WS_VISIBLE | CBS_DROPDOWNLIST, 110, 85, 100, 60},
        {IDC_VIEW, "SysListView32", "", WS_VISIBLE | LVS_REPORT | LVS_SORTASCENDING, 5, 100, 200, 60},
        {IDC_CHECK, "BUTTON", "Check", WS_VISIBLE | BS_AUTOCHECKBOX, 5, 165, 60, 10},
        {IDC_NUM, "EDIT", "", WS_VISIBLE, 70, 165, 40, 12},
        {IDC_REAL, "EDIT", "", WS_VISIBLE, 115, 165, 40, 12},
        {IDC_BTN, "BUTTON", "Go", WS_VISIBLE, 160, 165, 40, 12},
        {IDC_MEMO, "EDIT", "", WS_VISIBLE | ES_MULTILINE | WS_VSCROLL, 215, 5, 80, 60},
        {IDOK, "BUTTON", "OK", WS_VISIBLE | BS_DEFPUSHBUTTON, 200, 180, 40, 14},
        {IDCANCEL, "BUTTON", "Cancel", WS_VISIBLE, 250, 180, 40, 14}}},
      {kPage1, "First", WS_CHILD, 0, 0, 200, 100, {{IDC_NUM, "EDIT", "", WS_VISIBLE, 5, 5, 40, 12}}},
      {kPage2, "Second", WS_CHILD, 0, 0, 200, 100, {{IDC_EDIT, "EDIT", "", WS_VISIBLE, 5, 5, 40, 12}}},
  });
}

// The button and the memo are left out of the exchange on purpose of the tests: they stand for
// controls that no member is bound to.
class TestDialog : public CDialog {
 public:
  TestDialog() : CDialog(kTmpl) {}
  // Runs in both directions, controls to members and back. A range check has to follow the
  // exchange of its own value directly, since it judges the value just read. IDC_NUM comes before
  // IDC_REAL, so a bad integer is reported before a bad real.
  void DoDataExchange(CDataExchange* dx) override {
    DDX_Control(dx, IDC_EDIT, m_edit);
    DDX_Control(dx, IDC_LIST, m_list);
    DDX_Control(dx, IDC_SORTED, m_sorted);
    DDX_Control(dx, IDC_COMBO, m_combo);
    DDX_Control(dx, IDC_DROPLIST, m_droplist);
    DDX_Control(dx, IDC_VIEW, m_view);
    DDX_Check(dx, IDC_CHECK, m_check);
    DDX_Text(dx, IDC_NUM, m_num);
    DDV_MinMaxInt(dx, m_num, 1, 99);
    DDX_Text(dx, IDC_REAL, m_real);
  }
  BOOL OnInitDialog() override {
    // The base call comes first and runs the exchange, so the controls are bound and filled before
    // the counting handlers are attached.
    CDialog::OnInitDialog();
    MapCommand(IDC_EDIT, EN_CHANGE, [this] { ++m_changes; });
    MapCommand(IDC_MEMO, EN_CHANGE, [this] { ++m_memoChanges; });
    MapCommand(IDC_BTN, BN_CLICKED, [this] { ++m_clicks; });
    MapCommand(IDC_COMBO, CBN_SELENDOK, [this] { ++m_selendok; });
    MapNotify(IDC_VIEW, NM_DBLCLK, [this](NMHDR*, LRESULT*) { ++m_dblclk; });
    return TRUE;
  }
  CEdit m_edit;
  CListBox m_list, m_sorted;
  CComboBox m_combo, m_droplist;
  CListCtrl m_view;
  // The initial values of m_check, m_num and m_real are what the controls show after creation; the
  // data exchange test expects 1, "5" and "2.5".
  int m_check = 1, m_num = 5, m_changes = 0, m_clicks = 0, m_selendok = 0, m_dblclk = 0, m_memoChanges = 0;
  double m_real = 2.5;
};

// Members are destroyed in reverse order, so the dialog goes first, while the scripted interface
// and the application object are still there.
struct UiFixture : ::testing::Test {
  void SetUp() override {
    RegisterTemplates();
    // A fatal failure here makes the test framework skip the test body, so the tests may use dlg
    // without checking it.
    ASSERT_TRUE(dlg.Create(kTmpl));
  }
  CWinApp app{"UiTest"};
  ScopedConfigHome home;
  ScriptedUi ui;
  TestDialog dlg;
};
}  // namespace

TEST_F(UiFixture, BoundAndUnboundControls) {
  EXPECT_TRUE(dlg.GetDlgItem(IDC_LIST)->IsKindOf(RUNTIME_CLASS(CListBox)));
  EXPECT_FALSE(dlg.GetDlgItem(IDC_BTN)->IsKindOf(RUNTIME_CLASS(CButton)));  // nothing bound to it
  EXPECT_EQ(dlg.GetDlgItem(9999), nullptr);
  EXPECT_EQ(dlg.GetDlgItem(IDC_BTN)->GetDlgCtrlID(), IDC_BTN);
  CButton b;
  // Binding a CButton changes what the lookup by id returns: before it a plain window object,
  // after it this one. The click then still reaches the handler the dialog mapped for the id.
  ASSERT_TRUE(b.SubclassDlgItem(IDC_BTN, &dlg));
  EXPECT_TRUE(dlg.GetDlgItem(IDC_BTN)->IsKindOf(RUNTIME_CLASS(CButton)));
  b.Click();
  EXPECT_EQ(dlg.m_clicks, 1);
}

TEST_F(UiFixture, MultiLineEditNotifiesOnlyWhatTheUserTypes) {
  // As the system's: a program write to a multi-line edit sends no EN_CHANGE, so a
  // handler of the notification may rebuild the text without calling itself again.
  CWnd* memo = dlg.GetDlgItem(IDC_MEMO);
  ASSERT_NE(memo, nullptr);
  memo->SetWindowText("one\r\ntwo");
  memo->SetWindowText("one\r\ntwo");
  memo->SetWindowText("three");
  EXPECT_EQ(dlg.m_memoChanges, 0);
  CString t;
  memo->GetWindowText(t);
  EXPECT_EQ(t, "three");
  // The window handle is the toolkit's widget pointer in disguise. It is turned back into a
  // QWidget first, and qobject_cast then checks the real class, giving null if the control was not
  // built as a multi-line editor.
  auto* e = qobject_cast<QPlainTextEdit*>(reinterpret_cast<QWidget*>(memo->m_hWnd));
  ASSERT_NE(e, nullptr);
  e->insertPlainText("x");  // the user's typing
  EXPECT_EQ(dlg.m_memoChanges, 1);
}

TEST_F(UiFixture, EditNotifiesProgramWrites) {
  // Starts the count afresh, so that the expected 2 stands for the two writes below and nothing
  // from creation.
  dlg.m_changes = 0;
  dlg.m_edit.SetWindowText("abc");
  dlg.m_edit.SetWindowText("abc");  // the system notifies even an equal text
  EXPECT_EQ(dlg.m_changes, 2);
  CString t;
  dlg.m_edit.GetWindowText(t);
  EXPECT_EQ(t, "abc");
  // An empty selection at position 3, the end of "abc", turns the replacement into an insertion
  // and gives "abcde".
  dlg.m_edit.SetSel(3, 3);
  dlg.m_edit.ReplaceSel("de");
  dlg.m_edit.GetWindowText(t);
  EXPECT_EQ(t, "abcde");
  EXPECT_TRUE(dlg.m_edit.SetReadOnly(TRUE));
  EXPECT_TRUE(dlg.m_edit.GetStyle() & ES_READONLY);
}

TEST_F(UiFixture, ListBoxSemantics) {
  CListBox& l = dlg.m_list;
  EXPECT_EQ(l.AddString("zeta"), 0);
  EXPECT_EQ(l.AddString("Alpha"), 1);  // unsorted: at the end
  EXPECT_EQ(l.AddString("alphabet"), 2);
  // The search is by prefix, ignores case and starts after the given index; -1 means from the top.
  // With zeta, Alpha, alphabet at 0, 1, 2, "ALP" from -1 meets Alpha first.
  EXPECT_EQ(l.FindString(-1, "ALP"), 1);
  EXPECT_EQ(l.FindString(1, "alp"), 2);   // after index 1
  EXPECT_EQ(l.FindString(2, "alp"), 1);   // wraps around
  EXPECT_EQ(l.FindStringExact(-1, "ALPHA"), 1);
  EXPECT_EQ(l.FindString(-1, "q"), LB_ERR);
  EXPECT_EQ(l.SelectString(-1, "z"), 0);
  EXPECT_EQ(l.GetCurSel(), 0);
  l.SetItemData(2, 77);
  EXPECT_EQ(l.GetItemData(2), 77u);
  // The result is the number of items left, 3 - 1 = 2. The deleted item was the selected one, so
  // the selection is gone rather than moved to a neighbour.
  EXPECT_EQ(l.DeleteString(0), 2);
  EXPECT_EQ(l.GetCurSel(), LB_ERR);
  // Two items are left, so a limit of 3 admits "c" at index 2 and refuses "d".
  l.SetItemLimit(3);
  EXPECT_EQ(l.AddString("c"), 2);
  EXPECT_EQ(l.AddString("d"), LB_ERRSPACE);
  EXPECT_GT(l.GetItemHeight(0), 0);

  CListBox& s = dlg.m_sorted;
  // LBS_STANDARD includes sorting. The order expected is brackets, then digits, then letters
  // without regard to case, so "A" stands before "b" whatever order they were added in.
  for (const char* t : {"b", "[..]", "A", "2", "c"}) s.AddString(t);
  CString x;
  std::string order;
  for (int i = 0; i < s.GetCount(); ++i) {
    s.GetText(i, x);
    order += std::string(x) + " ";
  }
  EXPECT_EQ(order, "[..] 2 A b c ");
}

TEST_F(UiFixture, ComboBoxSemantics) {
  CComboBox& c = dlg.m_combo;  // drop-down, sorted
  c.AddString("Fonts");
  c.AddString("alpha");
  c.AddString("Beta");
  CString t;
  // Sorting ignores case and gives alpha, Beta, Fonts at 0, 1, 2; the indices below rest on that
  // order.
  c.GetLBText(0, t);
  EXPECT_EQ(t, "alpha");
  EXPECT_EQ(c.FindString(-1, "BE"), 1);
  EXPECT_EQ(c.SelectString(-1, "fo"), 2);
  c.GetWindowText(t);
  EXPECT_EQ(t, "Fonts");
  // Text written by the program that matches no item takes the selection away, though the list
  // itself is unchanged.
  c.SetWindowText("typed");
  EXPECT_EQ(c.GetCurSel(), CB_ERR);
  c.GetWindowText(t);
  EXPECT_EQ(t, "typed");
  // Acts as the user's choice from the list, which raises CBN_SELENDOK. The count of 1 also shows
  // that SelectString above raised none.
  c.UserSelect(1);
  EXPECT_EQ(dlg.m_selendok, 1);
  EXPECT_EQ(c.GetCurSel(), 1);
  // Keys typed into the field change its text, not the item the box stands on: the box
  // then has no selection (a caller reading the field takes the typed text), and
  // typed back to the item's text it has that item again.
  QLineEdit* field = qobject_cast<QComboBox*>(reinterpret_cast<QWidget*>(c.m_hWnd))->lineEdit();
  ASSERT_NE(field, nullptr);
  field->setText("Betamax");
  EXPECT_EQ(c.GetCurSel(), CB_ERR);
  c.GetWindowText(t);
  EXPECT_EQ(t, "Betamax");
  field->setText("Beta");
  EXPECT_EQ(c.GetCurSel(), 1);
  // Emptying the list clears the edit field too, not just the items.
  c.ResetContent();
  c.GetWindowText(t);
  EXPECT_EQ(t, "");

  // A drop-down list has no field to type in: its text is that of the selected item, and adding
  // items selects none.
  CComboBox& d = dlg.m_droplist;
  d.AddString("one");
  d.AddString("two");
  d.GetWindowText(t);
  EXPECT_EQ(t, "");
  d.SetCurSel(1);
  d.GetWindowText(t);
  EXPECT_EQ(t, "two");
}

TEST_F(UiFixture, ListControlSemantics) {
  CListCtrl& v = dlg.m_view;
  EXPECT_EQ(v.InsertColumn(0, "Name", LVCFMT_LEFT, 100), 0);
  // The control sorts its rows, so the index given to InsertItem does not decide the place, and 5
  // is accepted though past the end. The rows end up as [sub], A.qk, b.qk.
  v.InsertItem(0, "b.qk");
  v.InsertItem(0, "[sub]");
  v.InsertItem(5, "A.qk");
  EXPECT_EQ(v.GetItemText(0, 0), "[sub]");
  EXPECT_EQ(v.GetItemText(1, 0), "A.qk");
  v.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
  v.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
  EXPECT_EQ(v.GetSelectedCount(), 2);
  // The search begins after the given row, so passing the last result back in walks the selection:
  // -1 gives 1, 1 gives 2, 2 gives -1 for the end.
  EXPECT_EQ(v.GetNextItem(-1, LVNI_SELECTED), 1);
  EXPECT_EQ(v.GetNextItem(1, LVNI_SELECTED), 2);
  EXPECT_EQ(v.GetNextItem(2, LVNI_SELECTED), -1);
  // Turning on single selection while two rows are selected must cut the selection to one at once;
  // later selections then replace it instead of adding to it.
  v.ModifyStyle(0, LVS_SINGLESEL);
  EXPECT_EQ(v.GetSelectedCount(), 1);
  v.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
  EXPECT_EQ(v.GetSelectedCount(), 1);
  // Without a partial-match flag the whole text has to match, but case is ignored, so "B.QK" finds
  // b.qk in row 2.
  LVFINDINFO fi{LVFI_STRING, "B.QK", 0};
  EXPECT_EQ(v.FindItem(&fi), 2);
  v.UserDoubleClick(0);
  EXPECT_EQ(dlg.m_dblclk, 1);
  EXPECT_TRUE(v.DeleteItem(0));
  EXPECT_EQ(v.GetItemCount(), 2);
}

TEST_F(UiFixture, DataExchangeAndValidationMessages) {
  EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_CHECK), 1u);
  CString t;
  dlg.GetDlgItemText(IDC_NUM, t);
  EXPECT_EQ(t, "5");
  dlg.GetDlgItemText(IDC_REAL, t);
  EXPECT_EQ(t, "2.5");
  // The failed conversion stops the exchange, so exactly one message appears, with none from the
  // range check after it.
  dlg.SetDlgItemText(IDC_NUM, "abc");
  EXPECT_FALSE(dlg.UpdateData(TRUE));
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0].text, "Please enter an integer.");
  // Blanks around the number are accepted: the text reads as 120 and fails on the range 1 to 99,
  // not on the conversion.
  dlg.SetDlgItemText(IDC_NUM, " 120 ");
  EXPECT_FALSE(dlg.UpdateData(TRUE));
  EXPECT_EQ(ui.shown.back().text, "Please enter an integer between 1 and 99.");
  dlg.SetDlgItemText(IDC_NUM, "42");
  // The integer is valid now, so the exchange gets as far as the real number, where an exponent
  // without digits is refused.
  dlg.SetDlgItemText(IDC_REAL, "1e");
  EXPECT_FALSE(dlg.UpdateData(TRUE));
  EXPECT_EQ(ui.shown.back().text, "Please enter a number.");
  dlg.SetDlgItemText(IDC_REAL, "-0.25");
  dlg.CheckDlgButton(IDC_CHECK, BST_UNCHECKED);
  EXPECT_TRUE(dlg.UpdateData(TRUE));
  EXPECT_EQ(dlg.m_num, 42);
  // An exact comparison is fine here, because -0.25 has an exact binary form.
  EXPECT_EQ(dlg.m_real, -0.25);
  EXPECT_EQ(dlg.m_check, 0);
  // OK validates, then ends the dialog
  dlg.SendCommandFrom(IDOK, BN_CLICKED, nullptr);
  EXPECT_EQ(dlg.GetResult(), IDOK);
}

TEST_F(UiFixture, DroppedFilesReachTheWindow) {
  struct DropWnd : CDialog {
    DropWnd() : CDialog(kTmpl) {}
    void OnDropFiles(HDROP drop) override {
      char buf[8];
      // Index 0xFFFFFFFF asks for the number of files instead of a name.
      const UINT n = DragQueryFile(drop, 0xFFFFFFFF, nullptr, 0);
      for (UINT i = 0; i < n; ++i) {
        // At most 7 characters and the terminator fit in buf. "/a/b.qk" has just 7 and stays
        // whole; the longer path is cut.
        DragQueryFile(drop, i, buf, sizeof buf);
        got.push_back(buf);
      }
      // Ends the use of the drop handle, so it has to come after the last query.
      DragFinish(drop);
    }
    std::vector<std::string> got;
  } w;
  ASSERT_TRUE(w.Create(kTmpl));
  w.OnDropFiles(platform::MakeDrop({"/a/b.qk", "/very/long/path.qk"}));
  ASSERT_EQ(w.got.size(), 2u);
  EXPECT_EQ(w.got[1], "/very/l");  // cut to the buffer
}

namespace {
// The page that can refuse to be left: its value must be within 0 to 10. The applied counter shows
// how often the sheet applied it.
class NumPage : public CPropertyPage {
 public:
  NumPage() : CPropertyPage(kPage1) {}
  void DoDataExchange(CDataExchange* dx) override {
    DDX_Text(dx, IDC_NUM, value);
    DDV_MinMaxInt(dx, value, 0, 10);
  }
  BOOL OnApply() override { ++applied; return TRUE; }
  int value = 3, applied = 0;
};
class TextPage : public CPropertyPage {
 public:
  TextPage() : CPropertyPage(kPage2) {}
  void DoDataExchange(CDataExchange* dx) override { DDX_Text(dx, IDC_EDIT, text); }
  CString text = "x";
};
}  // namespace

TEST(PropertySheet, PagesValidateBeforeLeavingAndOnOK) {
  CWinApp app("SheetTest");
  ScriptedUi ui;
  RegisterTemplates();
  NumPage p1;
  TextPage p2;
  CPropertySheet sheet("Preferences");
  sheet.AddPage(&p1);
  sheet.AddPage(&p2);
  ASSERT_TRUE(sheet.Create());
  EXPECT_TRUE(p1.IsCreated());
  EXPECT_FALSE(p2.IsCreated());  // made when first shown
  // 11 is above the page's limit of 10, so the switch is refused and the second page is still not
  // made. With 7 the same call succeeds.
  p1.SetDlgItemText(IDC_NUM, "11");
  EXPECT_FALSE(sheet.SetActivePage(1));
  EXPECT_EQ(ui.shown.back().text, "Please enter an integer between 0 and 10.");
  p1.SetDlgItemText(IDC_NUM, "7");
  EXPECT_TRUE(sheet.SetActivePage(1));
  EXPECT_TRUE(p2.IsCreated());
  p2.SetDlgItemText(IDC_EDIT, "hello");
  // OK takes in the values of both pages, also of the first, which is no longer the active one,
  // and applies it once.
  EXPECT_TRUE(sheet.PressButton(PSBTN_OK));
  EXPECT_EQ(sheet.GetResult(), IDOK);
  EXPECT_EQ(p1.value, 7);
  EXPECT_EQ(p2.text, "hello");
  EXPECT_EQ(p1.applied, 1);
  sheet.DestroyWindow();
}

TEST(WinApp, ProfileFunctionsUseTheProgramIni) {
  ScopedConfigHome home;
  CWinApp app("Velmora");
  EXPECT_EQ(app.ProfilePath(), home.korrin() + "Velmora.ini");
  EXPECT_EQ(AfxGetApp(), &app);
  EXPECT_TRUE(app.WriteProfileInt("Settings", "Zoom", 150));
  // The default of 0 differs from the stored 150, so the result can come only from what was
  // written. The missing key below gives its default back.
  EXPECT_EQ(app.GetProfileInt("Settings", "Zoom", 0), 150u);
  EXPECT_EQ(app.GetProfileString("Settings", "None", "d"), "d");
}

TEST(Dialog, ModalDialogEndedDuringInitialisation) {
  CWinApp app("ModalTest");
  ScriptedUi ui;
  RegisterTemplates();
  struct Quick : CDialog {
    Quick() : CDialog(kTmpl) {}
    BOOL OnInitDialog() override {
      CDialog::OnInitDialog();
      // Ending the dialog before its message loop has begun must still make DoModal return this
      // result, with the window gone afterwards.
      EndDialog(IDCANCEL);
      return TRUE;
    }
  } q;
  EXPECT_EQ(q.DoModal(), IDCANCEL);
  EXPECT_EQ(q.m_hWnd, nullptr);
  CDialog missing(99999);
  EXPECT_EQ(missing.DoModal(), -1);  // no such template
}

TEST_F(UiFixture, ListAndComboExchange) {
  struct Exchange : CDialog {
    Exchange() : CDialog(kTmpl) {}
    void DoDataExchange(CDataExchange* dx) override {
      DDX_Control(dx, IDC_COMBO, combo);  // bound combo
      DDX_CBIndex(dx, IDC_COMBO, comboIndex);
      DDX_CBString(dx, IDC_DROPLIST, dropText);  // unbound controls work too
      DDX_LBString(dx, IDC_SORTED, listText);
      DDX_Text(dx, IDC_EDIT, text);
      DDV_MaxChars(dx, text, 3);
    }
    CComboBox combo;
    int comboIndex = -1;
    CString dropText, listText, text;
  } d;
  ASSERT_TRUE(d.Create(kTmpl));
  d.combo.AddString("b");
  d.combo.AddString("a");
  // A wrapper borrowed to fill the control. Detach lets go of it again, so that the exchange meets
  // an unbound control.
  CComboBox drop;
  drop.SubclassDlgItem(IDC_DROPLIST, &d);
  drop.AddString("one");
  drop.AddString("two");
  drop.Detach();
  CListBox sorted;
  sorted.SubclassDlgItem(IDC_SORTED, &d);
  sorted.AddString("zz");
  sorted.AddString("aa");
  sorted.Detach();
  // The combo is sorted, so index 1 is "b". The strings are matched by prefix: "tw" selects "two"
  // and "z" selects "zz", and reading back gives the full item texts. "abc" sits right at the
  // limit of 3 characters.
  d.comboIndex = 1;
  d.dropText = "tw";
  d.listText = "z";
  d.text = "abc";
  ASSERT_TRUE(d.UpdateData(FALSE));
  EXPECT_EQ(d.combo.GetCurSel(), 1);
  // Clears the members, so that the values checked below must have come from the controls.
  d.comboIndex = -1;
  d.dropText.Empty();
  d.listText.Empty();
  ASSERT_TRUE(d.UpdateData(TRUE));
  EXPECT_EQ(d.comboIndex, 1);
  EXPECT_EQ(d.dropText, "two");
  EXPECT_EQ(d.listText, "zz");
  d.SetDlgItemText(IDC_EDIT, "abcd");
  EXPECT_FALSE(d.UpdateData(TRUE));
  EXPECT_EQ(ui.shown.back().text, "Please enter no more than 3 characters.");
}

// Two groups of automatic radio buttons in one dialog (each starting with WS_GROUP): a
// click or a check in one leaves the other alone, and the exchange reads each apart.
TEST_F(UiFixture, RadioGroupsAreExclusiveEachOnItsOwn) {
  // The ids run on from 200 without a gap, so A1 to A2 and B1 to B3 can be passed as ranges.
  enum { kRadios = 50010, A1 = 200, A2, B1, B2, B3 };
  constexpr DWORD first = WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, next = WS_VISIBLE | BS_AUTORADIOBUTTON;
  platform::RegisterDialogTemplates({{kRadios, "Radios", WS_POPUP | WS_CAPTION, 0, 0, 200, 100,
                                      {{A1, "BUTTON", "a1", first, 5, 5, 40, 10},
                                       {A2, "BUTTON", "a2", next, 5, 20, 40, 10},
                                       {-1, "BUTTON", "group", WS_VISIBLE | BS_GROUPBOX, 60, 0, 100, 60},
                                       {B1, "BUTTON", "b1", first, 65, 5, 40, 10},
                                       {B2, "BUTTON", "b2", next, 65, 20, 40, 10},
                                       {B3, "BUTTON", "b3", next, 65, 35, 40, 10}}}});
  struct Radios : CDialog {
    Radios() : CDialog(kRadios) {}
    void DoDataExchange(CDataExchange* dx) override {
      // The exchange is given the first button of a group and carries a zero-based position in it:
      // a = 1 checks A2 and b = 2 checks B3.
      DDX_Radio(dx, A1, a);
      DDX_Radio(dx, B1, b);
    }
    int a = 1, b = 2;
  } d;
  ASSERT_TRUE(d.Create(kRadios));
  EXPECT_EQ(d.GetCheckedRadioButton(A1, A2), A2);
  EXPECT_EQ(d.GetCheckedRadioButton(B1, B3), B3);
  CButton b1;
  ASSERT_TRUE(b1.SubclassDlgItem(B1, &d));
  b1.Click();
  EXPECT_EQ(d.GetCheckedRadioButton(A1, A2), A2) << "the other group keeps its button";
  d.CheckDlgButton(A1, 1);
  EXPECT_EQ(d.GetCheckedRadioButton(B1, B3), B1);
  ASSERT_TRUE(d.UpdateData(TRUE));
  EXPECT_EQ(d.a, 0);
  EXPECT_EQ(d.b, 0);
  // A value of -1 clears a group; clearing the checked button leaves none.
  d.a = -1;
  d.b = 1;
  ASSERT_TRUE(d.UpdateData(FALSE));
  EXPECT_EQ(d.GetCheckedRadioButton(A1, A2), 0);
  // B2 was the checked one, through b = 1. Clearing it moves the check to no other button, so the
  // result is 0.
  d.CheckDlgButton(B2, 0);
  EXPECT_EQ(d.GetCheckedRadioButton(B1, B3), 0);
  d.DestroyWindow();
}
