// Quintra's small dialogs on its own templates: the shared parameter dialogs, the
// save question, the EPS options in both modes, Set Extrema, the point-list checks,
// the circle and ellipse contours and the shared helpers.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include <unistd.h>

#include "../qk_editor/velmora_dialog_driver.h"
#include "afx_frame.h"
#include "quintra_small_dialogs.h"
#include "quintra_contour_templates.h"
#include "enter_combo_box.h"
#include "parameter_dialogs.h"
#include "program_helpers.h"
#include "quintra_dialog_fixture.h"
#include "quintra_resources.h"
#include "scoped_temp_dir.h"
#include "ui_services.h"

namespace {
using namespace velmora_test;

// Clicks through the button's own widget, so the dialog reacts as it does to a user. A failed
// ASSERT here leaves only this helper: the calling test carries on with the failure recorded.
void Press(CDialog& d, int id) {
  auto* b = qobject_cast<QAbstractButton*>(Widget(d.GetDlgItem(id)));
  ASSERT_NE(b, nullptr) << id;
  b->click();
}

// The tests assign the inherited answer before DoModal, and it acts on the dialog while that is
// open. Two records have similar names: shown holds the template ids of the dialogs, ui.shown the
// message boxes.
struct SmallDialogs : quintra_test::ModalDialogTest {
  ScriptedUi ui;
};

TEST_F(SmallDialogs, ConfirmationAnswersWithItsButtons) {
  struct Case {
    const char* name;
    std::function<void(CDialog&)> act;
    int result;
  };
  // Each result is the id of the button that ended the dialog; Yes carries IDOK, hence 1. Escape
  // has no button of its own and must end like Cancel, with 2.
  const Case cases[] = {
      {"Yes", [](CDialog& d) { Press(d, IDOK); }, 1},      {"Always", [](CDialog& d) { Press(d, 1059); }, 1059},
      {"No", [](CDialog& d) { Press(d, 7); }, 7},          {"Never", [](CDialog& d) { Press(d, 8); }, 8},
      {"Cancel", [](CDialog& d) { Press(d, 2); }, 2},
      {"Escape", [](CDialog& d) { ShowActive(d); Key(d, Qt::Key_Escape); }, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    answer = [&](CDialog& d) {
      // One pass is enough for the picture, and 1059 occurs in a single case.
      if (c.result == 1059) {
        ShowActive(d);
        Shot(d, "quintra_font_management_confirm.png");
      }
      c.act(d);
    };
    CFontManagementConfirmDlg dlg;
    dlg.m_strMessage = "Do you really want to delete character 65 ?";
    EXPECT_EQ(dlg.DoModal(), c.result);
  }
  EXPECT_EQ(shown.front(), IDD_FONT_MANAGEMENT_CONFIRM);
}

TEST_F(SmallDialogs, NumericDialogsRefuseWithTheFrameworkMessage) {
  struct Case {
    const char* name;
    std::function<std::unique_ptr<CDialog>()> make;
    int field;
    const char* typed;
    const char* message;  // null: taken
  };
  auto rotation = [] { return std::make_unique<CRotationDlg>(); };
  // Both factors start at a valid 100, so when a case types into one field the other cannot be the
  // cause of a message.
  auto scale = [] {
    auto d = std::make_unique<CScaleDlg>();
    d->m_xFactor = 100, d->m_yFactor = 100;
    return d;
  };
  auto extrema = [] { return std::make_unique<quintra::CSetExtremaDlg>(); };
  // The cases sit on the limits: 360 is one past the end, while -359 and 5000 are the last values
  // still taken.
  const Case cases[] = {
      {"rotation 360", rotation, 1033, "360", "Please enter a number between -359 and 359."},
      {"rotation -359", rotation, 1033, "-359", nullptr},
      {"scale 0", scale, 1040, "0", "Please enter a number between 0.0001 and 5000."},
      {"scale 5000", scale, 1041, "5000", nullptr},
      {"set extrema 2.5", extrema, quintra::IDC_EXTREMA_TOLERANCE, "2.5", nullptr},
      {"set extrema letters", extrema, quintra::IDC_EXTREMA_TOLERANCE, "x", "Please enter a number."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The record grows over the whole test; cleared here, the count of one below belongs to this
    // case alone.
    ui.shown.clear();
    answer = [&](CDialog& d) {
      ShowActive(d);
      if (std::strcmp(c.name, "rotation 360") == 0) Shot(d, "quintra_rotation.png");
      d.SetDlgItemText(c.field, c.typed);
      d.OnOK();
      // A refused value leaves the dialog open with result 0. Without this cancel DoModal would
      // not return; with it a refusal shows up as IDCANCEL.
      if (d.GetResult() == 0) d.OnCancel();
    };
    std::unique_ptr<CDialog> dlg = c.make();
    EXPECT_EQ(dlg->DoModal(), c.message ? IDCANCEL : IDOK);
    if (c.message) {
      ASSERT_EQ(ui.shown.size(), 1u);
      EXPECT_EQ(ui.shown[0].text, c.message);
    } else {
      EXPECT_TRUE(ui.shown.empty());
    }
  }
  // The loop sees its dialogs only as CDialog, so the stored tolerance is checked on an object of
  // the real type.
  quintra::CSetExtremaDlg extremaDlg;
  answer = [](CDialog& d) {
    d.SetDlgItemText(quintra::IDC_EXTREMA_TOLERANCE, "2.5");
    d.OnOK();
  };
  ASSERT_EQ(extremaDlg.DoModal(), IDOK);
  EXPECT_FLOAT_EQ(extremaDlg.m_fTolerance, 2.5f);
}

TEST_F(SmallDialogs, SaveQuestionAnswersSaveDontSaveAndCancel) {
  struct Case {
    const char* name;
    std::function<void(CDialog&)> act;
    int result;
  };
  // 6, 7 and 2 are the standard IDYES, IDNO and IDCANCEL. The close box must count as Cancel, not
  // as a decision about saving.
  const Case cases[] = {
      {"Save", [](CDialog& d) { Press(d, 6); }, 6},
      {"Don't Save", [](CDialog& d) { Press(d, 7); }, 7},
      {"Cancel", [](CDialog& d) { Press(d, 2); }, 2},
      {"close box", [](CDialog& d) { Widget(&d)->close(); }, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text;
    // The lambda refers to text, which lives for one pass only, so answer has to be set anew in
    // each pass.
    answer = [&](CDialog& d) {
      ShowActive(d);
      // Read before the act below, since that ends the dialog. The double space of the message
      // must arrive unchanged.
      text = Text(d, editorkit::IDC_MESSAGE_TEXT);
      c.act(d);
    };
    quintra::CMessageDlg dlg;
    dlg.m_strMessage = "Character 66  has been changed do you want to save it?";
    EXPECT_EQ(dlg.DoModal(), c.result);
    EXPECT_EQ(text, "Character 66  has been changed do you want to save it?");
  }
  EXPECT_EQ(shown.front(), quintra::IDD_MESSAGE);
}

TEST_F(SmallDialogs, EpsOptionsInSingleModeEndAtTheCharacterSelection) {
  for (int single : {0, 1}) {
    SCOPED_TRACE(single);
    int height = 0, boxTop = 0;
    answer = [&](CDialog& d) {
      ShowActive(d);
      Shot(d, single ? "quintra_be_to_eps_single.png" : "quintra_be_to_eps.png");
      CRect window, box;
      d.GetWindowRect(&window);
      d.GetDlgItem(IDC_EPS_SELECTION_BOX)->GetWindowRect(&box);
      height = window.Height();
      // Both rectangles are in screen coordinates, so the difference is the box's offset from the
      // window's top edge, caption included.
      boxTop = box.top - window.top;
      d.OnOK();
    };
    quintra::CBEtoEPSDlg dlg;
    dlg.m_bSingleMode = single;
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(shown.back(), quintra::IDD_BE_TO_EPS);
    // With the box at 150, for example, single mode accepts a height of 146 to 154, so the window
    // stops where the box would begin; the full dialog must be higher than 190.
    if (single) EXPECT_NEAR(height, boxTop, 4);  // the frame may add a border
    else EXPECT_GT(height, boxTop + 40);
    // Nothing was typed, so these are the dialog's own starting values after a round trip through
    // its fields.
    EXPECT_FLOAT_EQ(dlg.m_fHeight, 200.0f);
    EXPECT_EQ(dlg.m_nResolution, 300u);
  }
}

// A dialog holding one point list, as the editor's windows hold theirs.
class PointListHost : public CDialog {
 public:
  static constexpr UINT kTemplate = 9143;
  PointListHost() : CDialog(kTemplate) {}
  quintra::CPointListCtrl m_list;
  CEnterComboBox m_combo;

 protected:
  void DoDataExchange(CDataExchange* dx) override {
    // Ties the members to the windows made from the template. The ids must match those registered
    // in the test, and the members have no window before Create.
    DDX_Control(dx, 1, m_list);
    DDX_Control(dx, 2, m_combo);
  }
};

TEST_F(SmallDialogs, PointListChecksAndTheCommittingComboBox) {
  platform::RegisterDialogTemplates({{PointListHost::kTemplate, "Points", WS_POPUP | WS_CAPTION, 0, 0, 120, 80,
                                      {{1, "SysListView32", "", WS_VISIBLE | LVS_REPORT, 2, 2, 110, 50},
                                       {2, "COMBOBOX", "", WS_VISIBLE | CBS_DROPDOWN, 2, 55, 110, 60}}}});
  PointListHost host;
  ASSERT_TRUE(host.Create(PointListHost::kTemplate));
  quintra::CPointListCtrl& list = host.m_list;
  list.InsertColumn(0, "Point", LVCFMT_LEFT, 80);
  list.InsertItem(0, "1");
  list.InsertItem(1, "2");
  EXPECT_EQ(list.IsChecked(0), 0);
  list.ToggleCheck(0);  // no state image yet: checked
  EXPECT_EQ(list.IsChecked(0), 1);
  // The state image index lies in bits 12 to 15: 0x2000 is image 2, checked, and 0x1000 is image
  // 1, unchecked. A new row has neither and also counts as unchecked.
  EXPECT_EQ(list.GetItemState(0, 0xF000), 0x2000u);
  list.ToggleCheck(0);
  EXPECT_EQ(list.GetItemState(0, 0xF000), 0x1000u);
  EXPECT_EQ(list.IsChecked(0), 0);
  EXPECT_EQ(list.IsChecked(1), 0);

  // Enter in the committing combo box: a listed value in other letters is chosen, a
  // new one added; the commit hook runs each time.
  CEnterComboBox& combo = host.m_combo;
  for (const char* s : {"Arial", "Times"}) combo.AddString(s);
  int commits = 0;
  combo.m_onCommit = [&] { ++commits; };
  combo.SetWindowText("times");
  // The key message is built by hand and given straight to PreTranslateMessage, so no message loop
  // is needed.
  MSG enter{combo.m_hWnd, WM_KEYDOWN, VK_RETURN, 0};
  combo.PreTranslateMessage(&enter);
  EXPECT_EQ(combo.GetCount(), 2);
  EXPECT_EQ(combo.GetCurSel(), combo.FindStringExact(-1, "Times"));
  combo.SetWindowText("Courier");
  combo.PreTranslateMessage(&enter);
  EXPECT_EQ(combo.GetCount(), 3);
  EXPECT_EQ(commits, 2);
  host.DestroyWindow();
}

TEST(QuintraContours, CircleFollowsItsTable) {
  const float cx = 500, cy = 500, r = 100;
  std::int16_t kinds[13];
  float x[13], y[13];
  int count = 0;
  quintra::MakeCircleContour(&cx, &cy, &r, kinds, x, y, &count);
  // One start point and four groups of three: 1 + 4 * 3 = 13. Each group is 14, 14, 15, and the
  // last point falls on the start again.
  ASSERT_EQ(count, 13);
  EXPECT_FLOAT_EQ(x[0], 500);
  EXPECT_FLOAT_EQ(y[0], 600);
  EXPECT_FLOAT_EQ(x[3], 600);  // the first anchor after the start
  EXPECT_FLOAT_EQ(y[3], 500);
  EXPECT_FLOAT_EQ(x[12], 500);
  EXPECT_FLOAT_EQ(y[12], 600);
  const std::int16_t expected[13] = {12, 14, 14, 15, 14, 14, 15, 14, 14, 15, 14, 14, 15};
  for (int i = 0; i < 13; ++i) EXPECT_EQ(kinds[i], expected[i]) << i;
  // A zero radius must still fill all the points, each on the centre.
  const float zero = 0;
  quintra::MakeCircleContour(&cx, &cy, &zero, kinds, x, y, &count);
  for (int i = 0; i < 13; ++i) EXPECT_TRUE(x[i] == 500 && y[i] == 500) << i;
}

TEST(QuintraContours, EllipseStartsAtTheTopWhenWiderElseAtTheRight) {
  struct Case {
    float r, s, x0, y0;
  };
  // With centre 300, 200, radii 200 and 100 start at the top, 300, 200 + 100. Radii 100 and 200
  // start at the right, 300 + 100, 200. Equal radii also start at the right, so only a strictly
  // wider ellipse starts at the top.
  const Case cases[] = {{200, 100, 300, 300}, {100, 200, 400, 200}, {150, 150, 450, 200}, {0, 0, 300, 200}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.r * 1000 + c.s);
    const float cx = 300, cy = 200;
    std::int16_t kinds[25];
    float x[25], y[25];
    int count = 0;
    quintra::MakeEllipseContour(&cx, &cy, &c.r, &c.s, kinds, x, y, &count);
    // Eight groups of three after the start point: 1 + 8 * 3 = 25.
    ASSERT_EQ(count, 25);
    if (c.r == 200) EXPECT_FLOAT_EQ(y[0], cy + 100);
    EXPECT_FLOAT_EQ(x[0], c.x0);
    EXPECT_FLOAT_EQ(y[0], c.r == 200 ? 300 : 200);
    EXPECT_FLOAT_EQ(x[24], x[0]);
    EXPECT_FLOAT_EQ(y[24], y[0]);
    for (int i = 0; i < 25; ++i) EXPECT_EQ(kinds[i], i == 0 ? 12 : (i % 3 == 0 ? 15 : 14)) << i;
  }
}

TEST(QuintraHelpers, ModuleDirectoryLinesBlocksAndAccess) {
  char buffer[64];
  // The result is the length with the closing slash, so a file name can be appended directly.
  EXPECT_EQ(GetModuleDirectoryOf("/opt/k/bin/Quintra", buffer, sizeof buffer), 11);
  EXPECT_STREQ(buffer, "/opt/k/bin/");

  struct LineCase {
    const char* text;
    std::vector<std::string> lines;
  };
  const LineCase lines[] = {
      {"one\r\ntwo\r\nthree", {"one", "two", "three"}},  // no empty line for CR LF; the last whole
      {"a\nb\n", {"a", "b"}},
      {"a\r\rb", {"a", "", "b"}},
      {"single", {"single"}},
  };
  for (const LineCase& c : lines) {
    SCOPED_TRACE(c.text);
    std::vector<std::string> got;
    // Points at the last character, not past it, so the text must not be empty.
    const char* last = c.text + std::strlen(c.text) - 1;
    const char* at = c.text;
    // GetNextLine moves the position on and sets it to null after the last line, which ends the
    // loop. A closing line break adds no empty line.
    while (at) {
      char* line = GetNextLine(at, &at, last);
      ASSERT_NE(line, nullptr);
      got.emplace_back(line);
      // The caller owns each returned line and releases it with free; got keeps its own copy.
      std::free(line);
    }
    EXPECT_EQ(got, c.lines);
  }
  // Starts non-null, so the check below proves that the call cleared it.
  const char* position = "x";
  EXPECT_EQ(GetNextLine(nullptr, &position, nullptr), nullptr);
  EXPECT_EQ(position, nullptr);

  // A request for zero bytes still gives a block of one writable byte.
  void* block = AllocGlobalLocked(0);
  ASSERT_NE(block, nullptr);
  static_cast<unsigned char*>(block)[0] = 7;
  EXPECT_EQ(GlobalSize(GlobalHandle(block)), 1u);
  // Takes the pointer's address so that it can null the caller's copy as well.
  FreeGlobalLocked(&block);
  EXPECT_EQ(block, nullptr);

  EXPECT_DOUBLE_EQ(point_distance(0, 0, 3, 4), 5.0);

  ScopedTempDir dir;
  const std::string file = dir.path() + "/ro.txt";
  // The temporary stream closes at the end of this statement, so the file is written before its
  // permissions shrink to owner read.
  std::ofstream(file) << "x";
  std::filesystem::permissions(file, std::filesystem::perms::owner_read, std::filesystem::perm_options::replace);
  // 9 is neither answer, so a flag the call leaves unwritten fails the checks.
  int exists = 9, readable = 9, writable = 9;
  GetFileAccessFlags(file.c_str(), &exists, &readable, &writable);
  EXPECT_EQ(exists, 1);
  EXPECT_EQ(readable, 1);
  EXPECT_EQ(writable, getuid() == 0 ? 1 : 0);  // the super-user may write anything
  GetFileAccessFlags((dir.path() + "/none").c_str(), &exists, &readable, &writable);
  // The flags still hold the previous file's values, so a sum of zero shows that they were reset
  // for the missing file.
  EXPECT_EQ(exists + readable + writable, 0);
}

}  // namespace
