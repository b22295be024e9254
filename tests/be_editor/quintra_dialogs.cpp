// Quintra's small dialogs run as a user runs them on the program's own templates: shown,
// typed into, tabbed through and closed with Enter, Escape or their buttons.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "../qk_editor/velmora_dialog_driver.h"
#include "afx_ctrl.h"
#include "quintra_dialog_fixture.h"
#include "quintra_dialogs.h"
#include "quintra_resources.h"

namespace {
using namespace velmora_test;

using QuintraDialogs = quintra_test::ModalDialogTest;

// Width 500, LSB 50, RSB 50, total 600, as the editor fills the dialog.
void Fill(quintra::CCharacterHeaderDlg& dlg) {
  dlg.m_strWidth = "500";
  dlg.m_nLSB = 50;
  dlg.m_nRSB = 50;
  dlg.m_nTotalWidth = 600;
  // The extents agree with the width: 550 - 50 = 500. These and the width are strings, while the
  // bearings and the total are integers.
  dlg.m_strXMin = "50", dlg.m_strXMax = "550", dlg.m_strYMin = "-10", dlg.m_strYMax = "700";
}

// The width stays at 500 throughout, so total = 500 + LSB + RSB must hold after each edit. A typed
// bearing moves the total; a typed total is shared out between the two bearings.
TEST_F(QuintraDialogs, CharacterHeaderKeepsTheBearingsWithTheTotal) {
  struct Case {
    int field;
    const char* typed;
    bool leaveFirst;  // Tab out of the field before Enter
    // shownTotal is compared just in the cases that leave the field; the other three values are
    // the dialog's results after Enter.
    int shownTotal, lsb, rsb, total;
  };
  // For 603 the bearings must add up to 103: 52 and 51 after Tab, 51 and 52 with Enter at once.
  // For 597 they share 97 as 48 and 49. A total of 0 leaves -500, hence -250 each.
  const Case cases[] = {
      {IDC_HDR_TOTAL, "603", true, 603, 52, 51, 603},   // the odd unit to the left
      {IDC_HDR_TOTAL, "597", true, 597, 48, 49, 597},
      {IDC_HDR_TOTAL, "603", false, 603, 51, 52, 603},  // Enter at once: to the right
      {IDC_HDR_LSB, "70", true, 620, 70, 50, 620},
      {IDC_HDR_RSB, "-5", true, 545, 50, -5, 545},
      {IDC_HDR_LSB, "70", false, 620, 70, 50, 620},     // a bearing confirmed with Enter
      {IDC_HDR_TOTAL, "abc", true, 0, -250, -250, 0},   // not a number reads as 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.typed) + (c.leaveFirst ? " tab" : " enter"));
    // The fixture's hook calls this from within DoModal, so capturing the loop's case by reference
    // is sound: the call ends before the iteration does.
    answer = [&](CDialog& d) {
      ShowActive(d);
      Retype(d, c.field, c.typed);
      if (c.leaveFirst) {
        Key(d, Qt::Key_Tab);
        EXPECT_EQ(Text(d, IDC_HDR_TOTAL), std::to_string(c.shownTotal));
        // Back to the edited field, so that Enter is pressed from the same place as in the cases
        // without Tab.
        Focus(d, c.field);
      }
      Key(d, Qt::Key_Return);
    };
    quintra::CCharacterHeaderDlg dlg;
    Fill(dlg);
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_nNewLSB, c.lsb);
    EXPECT_EQ(dlg.m_nNewRSB, c.rsb);
    EXPECT_EQ(dlg.m_nNewTotalWidth, c.total);
    EXPECT_EQ(dlg.m_bDone, 1);
  }
  EXPECT_EQ(shown.front(), quintra::IDD_CHARACTER_HEADER);
}

TEST_F(QuintraDialogs, CharacterHeaderUnchangedOrCancelled) {
  answer = [&](CDialog& d) {
    ShowActive(d);
    EXPECT_EQ(Text(d, IDC_HDR_WIDTH), "500");
    EXPECT_EQ(Text(d, IDC_HDR_XMIN), "50");
    EXPECT_EQ(Text(d, IDC_HDR_YMIN), "-10");
    Shot(d, "quintra_character_header.png");
    Key(d, Qt::Key_Return);
  };
  quintra::CCharacterHeaderDlg same;
  Fill(same);
  // 500 + 50 + 50 would be 600, so 777 coming back shows that Enter without an edit does not
  // recompute the total.
  same.m_nTotalWidth = 777;  // given back even though it is not width + LSB + RSB
  ASSERT_EQ(same.DoModal(), IDOK);
  EXPECT_EQ(same.m_nNewTotalWidth, 777);
  EXPECT_EQ(same.m_nNewLSB, 50);
  EXPECT_EQ(same.m_nNewRSB, 50);

  answer = [&](CDialog& d) {
    ShowActive(d);
    Retype(d, IDC_HDR_TOTAL, "900");
    Key(d, Qt::Key_Tab);
    Key(d, Qt::Key_Escape);
  };
  quintra::CCharacterHeaderDlg cancelled;
  Fill(cancelled);
  EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
  // The Tab had already left the edited total field, yet after Escape the result members still
  // hold their initial zeros.
  EXPECT_EQ(cancelled.m_nNewTotalWidth, 0);
  EXPECT_EQ(cancelled.m_nNewLSB, 0);
  EXPECT_EQ(cancelled.m_bDone, 0);
}

TEST_F(QuintraDialogs, NewDocumentChoice) {
  struct Case {
    std::function<void(CDialog&)> act;
    int result, choice;
  };
  // The second entry moves the selection to row 0 before Enter, so the result is the row's index.
  // Escape leaves the -1 set at construction.
  const Case cases[] = {
      {[](CDialog& d) { Key(d, Qt::Key_Return); }, IDOK, 1},
      {[](CDialog& d) {
         static_cast<quintra::CNewFileOrCharDlg&>(d).m_list.SetCurSel(0);
         Key(d, Qt::Key_Return);
       },
       IDOK, 0},
      {[](CDialog& d) { Key(d, Qt::Key_Escape); }, IDCANCEL, -1},
  };
  for (const Case& c : cases) {
    answer = [&](CDialog& d) {
      ShowActive(d);
      auto& dlg = static_cast<quintra::CNewFileOrCharDlg&>(d);
      CString caption, first, second;
      d.GetWindowText(caption);
      EXPECT_EQ(caption.str(), "File New Config Dialog");
      ASSERT_EQ(dlg.m_list.GetCount(), 2);
      dlg.m_list.GetText(0, first);
      dlg.m_list.GetText(1, second);
      EXPECT_EQ(first.str(), "New BE Font") << "kept in this order in the sorted list";
      EXPECT_EQ(second.str(), "New BE Character");
      EXPECT_EQ(dlg.m_list.GetCurSel(), 1);
      c.act(d);
    };
    quintra::CNewFileOrCharDlg dlg;
    EXPECT_EQ(dlg.m_nChoice, -1);
    EXPECT_EQ(dlg.DoModal(), c.result);
    EXPECT_EQ(dlg.m_nChoice, c.choice);
  }
  EXPECT_EQ(shown.front(), quintra::IDD_NEW_FILE_OR_CHAR);
}

TEST_F(QuintraDialogs, MeasurementReadOutCreatedHiddenAndFilledByItsMembers) {
  quintra::CMeasurementDlg m;
  ASSERT_TRUE(m.CreateHidden());
  EXPECT_FALSE(m.IsWindowVisible());
  CString caption;
  m.GetWindowText(caption);
  EXPECT_EQ(caption.str(), "Measurment ");
  // The order carries meaning: the check after creation expects "0" in the first eight ids and an
  // empty text in the last six.
  const int statics[] = {1000, 1007, 1006, 1008, 1009, 1010, 1002, 1001, 1011, 1012, 1060, 1059, 1061, 1058};
  // Every value reads "0" in the template; the creation's exchange leaves the last six empty.
  const DialogTemplate* t = platform::FindDialogTemplate(quintra::IDD_MEASUREMENT);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->cx, 183);
  EXPECT_EQ(t->cy, 74);
  for (int id : statics) {
    int found = 0;
    // found is 1 just when exactly one control of this id has the text "0", so a missing control
    // and a doubled one both fail.
    for (const ControlTemplate& c : t->controls)
      if (c.id == id) found += std::string(c.text) == "0";
    EXPECT_EQ(found, 1) << id;
  }
  for (int k = 0; k < 14; ++k) EXPECT_EQ(Text(m, statics[k]), k < 8 ? "0" : "") << statics[k];
  m.m_strLastX = "12.5";
  m.m_strCurPoint = "7";
  m.m_strDiffY = "-3.0";
  m.m_strLastContour = "2";
  // FALSE copies from the members to the controls; until this call the new strings are not on
  // display.
  m.UpdateData(FALSE);
  EXPECT_EQ(Text(m, 1000), "12.5");
  EXPECT_EQ(Text(m, 1058), "7");
  EXPECT_EQ(Text(m, 1010), "-3.0");
  EXPECT_EQ(Text(m, 1060), "2");
  // A Tools command reaches it and changes nothing; OK and Cancel only hide it.
  m.ShowWindow(SW_SHOW);
  m.SendMessage(WM_COMMAND, 605, 0);
  EXPECT_TRUE(m.IsWindowVisible());
  m.OnCancel();
  EXPECT_FALSE(m.IsWindowVisible());
  // The window still exists here, hidden by OnCancel, so a second call has to succeed as well.
  EXPECT_TRUE(m.CreateHidden()) << "made once";
  m.DestroyWindow();
}

TEST_F(QuintraDialogs, MeasurementKeysReachTheMainFramesAccelerators) {
  constexpr UINT kMenu = 7300, kCommand = 7301;
  platform::RegisterMenu({kMenu, {{0, "&Edit", {{kCommand, "Co&mmand\tF2"}}}}});
  // VK_F1 + 1 is the code of F2, the key pressed below.
  platform::RegisterAccelerators({kMenu, {{FVIRTKEY, VK_F1 + 1, kCommand}}});
  CWinApp app("QuintraDialogsTest");
  int ran = 0;
  app.MapCommand(kCommand, 0, [&] { ++ran; });
  auto* main = new CFrameWnd;
  ASSERT_TRUE(main->LoadFrame(kMenu));
  app.m_pMainWnd = main;
  {
    // The inner block ends the dialog's life before its parent frame is destroyed.
    quintra::CMeasurementDlg m(main);
    ASSERT_TRUE(m.CreateHidden());
    m.ShowWindow(SW_SHOW);
    QWidget* w = Widget(&m);
    w->activateWindow();
    // Gives the activation time to take effect before the key is sent.
    platform::PumpFor(5);
    QTest::keyClick(w, Qt::Key_F2);
    platform::PumpFor(2);
    EXPECT_EQ(ran, 1);
    QTest::keyClick(w, Qt::Key_F3);  // not in the table: nothing runs
    platform::PumpFor(2);
    EXPECT_EQ(ran, 1);
    m.DestroyWindow();
  }
  main->DestroyWindow();
  delete main;
  platform::PumpFor(1);
}

}  // namespace
