// The BE forms of the editor's function dialogs on Quintra's templates: "Improve
// Function" (137) and "Contouring" (186) with their defaults, the improver's check block
// in the improver's order, the buttons' answers and a field that is not a number.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <string>

#include "../qk_editor/velmora_dialog_driver.h"
#include "quintra_function_dialogs.h"
#include "quintra_dialog_fixture.h"
#include "ui_services.h"

namespace {
using namespace velmora_test;
using QuintraFunctionDialogs = quintra_test::ModalDialogTest;

void Click(CDialog& d, int id) {
  if (auto* b = qobject_cast<QAbstractButton*>(Widget(d.GetDlgItem(id)))) b->click();
}

TEST_F(QuintraFunctionDialogs, ContouringOpensWithTheBeDefaults) {
  std::string x1, y1, x2, fx, fy;
  int boxes[4] = {};
  answer = [&](CDialog& d) {
    x1 = Text(d, 1181), y1 = Text(d, 1191), x2 = Text(d, 1182), fx = Text(d, 1189), fy = Text(d, 1190);
    const int ids[4] = {1188, 1187, 1094, 1133};
    for (int i = 0; i < 4; ++i) boxes[i] = static_cast<int>(d.IsDlgButtonChecked(ids[i]));
    Key(d, Qt::Key_Escape);
  };
  quintra::CContouringDlg dlg;
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  ASSERT_EQ(shown, (std::vector<UINT>{quintra::IDD_BE_CONTOURING}));
  EXPECT_EQ(std::stof(x1), 0.2f);
  EXPECT_EQ(std::stof(y1), 0.2f);
  EXPECT_EQ(std::stof(x2), 0.0f);
  EXPECT_EQ(std::stof(fx), 1.0f);
  EXPECT_EQ(std::stof(fy), 1.0f);
  // Cut Corners off; With Original Contour, Remove Overlaps and Keep Base Line on.
  EXPECT_EQ(boxes[0], 0);
  EXPECT_EQ(boxes[1], 1);
  EXPECT_EQ(boxes[2], 1);
  EXPECT_EQ(boxes[3], 1);
  EXPECT_NE(platform::FindDialogTemplate(quintra::IDD_BE_CONTOURING)->controls.size(), 0u);
  EXPECT_STREQ(platform::FindDialogTemplate(quintra::IDD_BE_CONTOURING)->controls[0].text, "Contours [BE units]");
}

TEST_F(QuintraFunctionDialogs, ImproveFunctionAnswersAndItsCheckBlock) {
  // The default switches: aligned lines, single start points and open contours, which
  // are the improver's switches 3, 6 and 7.
  {
    quintra::CImproveFunctionDlg dlg;
    int block[20];
    dlg.ToCheckBlock(block);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(block[i], i == 3 || i == 6 || i == 7 ? 1 : 0) << i;
  }
  // Each box lands on its own switch: the left column 1003 .. 1018 then 1019 .. 1028,
  // extreme points (insert) 1012 last.
  const std::pair<int, int> boxes[] = {{1003, 0}, {1007, 1}, {1011, 2}, {1014, 4}, {1015, 5}, {1018, 8},
                                       {1019, 9}, {1028, 18}, {1012, 19}};
  for (const auto& [id, slot] : boxes) {
    answer = [&, id = id](CDialog& d) {
      for (int box : quintra::CImproveFunctionDlg::kBeCheckIds) d.CheckDlgButton(box, box == id ? 1 : 0);
      Click(d, IDOK);
    };
    quintra::CImproveFunctionDlg dlg;
    ASSERT_EQ(dlg.DoModal(), IDOK);
    int block[20];
    dlg.ToCheckBlock(block);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(block[i], i == slot ? 1 : 0) << id << " " << i;
  }
  struct Case {
    const char* name;
    const char* typed;  // into "loops"
    int button;
    int result;
    int messages;
  };
  const Case cases[] = {{"OK", "12", IDOK, IDOK, 0},
                        {"Display only", "12", IDC_IMPROVE_DISPLAY_ONLY, IDC_IMPROVE_DISPLAY_ONLY, 0},
                        {"Cancel", "12", IDCANCEL, IDCANCEL, 0},
                        {"not a number", "abc", IDC_IMPROVE_DISPLAY_ONLY, IDCANCEL, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedUi ui;
    answer = [&](CDialog& d) {
      ShowActive(d);
      Retype(d, 1010, c.typed);
      Click(d, c.button);
      // A refused field keeps the dialog open: it is then cancelled.
      if (d.m_hWnd && Widget(&d) && Widget(&d)->isVisible()) Click(d, IDCANCEL);
    };
    quintra::CImproveFunctionDlg dlg;
    dlg.m_fTinyContours = 10;
    EXPECT_EQ(dlg.DoModal(), c.result);
    EXPECT_EQ(static_cast<int>(ui.shown.size()), c.messages);
    if (c.result != IDCANCEL) EXPECT_EQ(dlg.m_fTinyContours, 12.0f);
    else EXPECT_EQ(dlg.m_fTinyContours, 10.0f);
  }
}

}  // namespace
