// The character editor's dialogs run as a user runs them: shown, typed into, tabbed
// through and closed with Enter, Escape or their buttons; each leaves a screenshot.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include <QAbstractButton>

#include "afx_ctrl.h"
#include "velmora_color_dialogs.h"
#include "velmora_dialogs.h"
#include "fault_child.h"
#include "velmora_dialog_driver.h"
#include "velmora_fixture.h"

namespace {
using namespace velmora_test;

// Returns a copy of the list as a vector, in stored order. A null handle gives an empty vector
// whatever m_nCount says, so a test that cares about the count or the handle itself has to check
// it separately.
std::vector<int> Lines(const GuideLineList& list) {
  std::vector<int> out;
  if (!list.m_hLines) return out;
  HandleClass lock(list.m_hLines, 1);
  const auto* p = static_cast<const std::int32_t*>(lock.Lock());
  out.assign(p, p + list.m_nCount);
  return out;
}
// Replaces the content of a list. The old block is freed first because GetMemory then puts a new
// handle in the same field. An empty v returns before any memory is requested and leaves a count
// of 0.
void SetLines(GuideLineList& list, const std::vector<int>& v) {
  FreeHandle(&list.m_hLines);
  list.m_nCount = static_cast<int>(v.size());
  if (v.empty()) return;
  // Entries are 32-bit integers, the type Lines() reads back, so two guide lines take 8 bytes.
  // This size and the one in the memcpy below have to agree.
  GetMemory(&list.m_hLines, v.size() * 4);
  HandleClass lock(list.m_hLines, 1);
  std::memcpy(lock.Lock(), v.data(), v.size() * 4);
}
// Gives the entries in the order the combo holds them, so that one comparison checks both the
// content and the sorting.
std::vector<std::string> ComboLines(CComboBox& c) {
  std::vector<std::string> out;
  for (int i = 0; i < c.GetCount(); ++i) {
    CString s;
    c.GetLBText(i, s);
    out.push_back(s.str());
  }
  return out;
}
// A click on a button of the dialog, as the mouse makes it.
struct Clicker {
  // Held by reference: a Clicker can be used only while its dialog exists, which in these tests
  // means inside the answer function.
  CDialog& d;
  int id;
  void Click() {
    // The cast gives null when the control is not a button. The ASSERT then leaves Click() only,
    // and the calling test goes on.
    auto* b = qobject_cast<QAbstractButton*>(Widget(d.GetDlgItem(id)));
    ASSERT_NE(b, nullptr) << id;
    // Neither d nor id may be read after this call. The click can run a nested dialog whose answer
    // calls Click() again, and that replaces this very object, as in
    // BackgroundPositionReachesTheRecordAtOnce.
    b->click();
    platform::PumpFor(1);
  }
};
// Only prepares the click; nothing is pressed until Click() is called on the result. The static
// pointer owns the object, so the returned pointer holds until the next call of this function and
// must not be stored.
Clicker* Click(CDialog& d, int id) {
  static std::unique_ptr<Clicker> last;
  last = std::make_unique<Clicker>(Clicker{d, id});
  return last.get();
}
std::string Text(CDialog& d, int id) {
  CString s;
  d.GetDlgItemText(id, s);
  return s.str();
}
// Reads in binary mode so that the bytes arrive untranslated. A file that cannot be opened gives
// an empty vector, just like an empty file, which is why tests for a file's absence ask the file
// system instead.
std::vector<unsigned char> FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Starts the application for each test and scripts what a user would answer. A test queues
// functions in dialogs.answers before DoModal(); each dialog that runs takes the next one, which
// receives the dialog, drives it and normally closes it. Message texts collect in ui.shown.
struct DialogTest : VelmoraTest {
  void SetUp() override {
    VelmoraTest::SetUp();
    Start();
    // Both clean-up steps come after Start(), since the start-up is what creates the splash screen
    // and the messages. Tests rely on ui.shown beginning empty when they count its entries or read
    // entry 0.
    CSplashWnd::ReleaseSplashScreen();  // it would take the first key
    ui.shown.clear();                   // what the start-up said
  }
  ScriptedUi ui;
  ScriptedDialogs dialogs;
};

// ------------------------------------------------------------------ guide lines

TEST_F(DialogTest, GuideLinesAddOnEnterFilterLettersAndSortAsText) {
  // These references serve only up to Stop() below. After the restart the lists are read through
  // app again.
  GuideLineList& horz = app->m_horzGuideLines;
  GuideLineList& vert = app->m_vertGuideLines;
  SetLines(horz, {20, 100});
  SetLines(vert, {250, 30});
  // The beep counter is a running total, so the test compares the difference from this starting
  // value.
  const int beeps = platform::BeepCount();
  dialogs.answers.push_back([&](CDialog& dlg) {
    auto& d = static_cast<CGuideLinesDlg&>(dlg);
    ShowActive(d);
    EXPECT_FALSE(d.GetDlgItem(IDOK)->IsWindowVisible()) << "the Enter button is hidden";
    // As text "100" comes before "20", because the first characters decide; as numbers the order
    // would be the reverse.
    EXPECT_EQ(ComboLines(d.m_comboHorz), (std::vector<std::string>{"100", "20"})) << "sorted as text";
    Focus(d, IDC_GUIDE_HORZ);
    EXPECT_EQ(d.m_nFocusCombo, IDC_GUIDE_HORZ);
    Keys(d, "120");
    Key(d, Qt::Key_Return);
    EXPECT_EQ(ComboLines(d.m_comboHorz), (std::vector<std::string>{"100", "20", "120"})) << "appended at the end";
    EXPECT_EQ(Text(d, IDC_GUIDE_HORZ), "");
    Keys(d, "120");
    Key(d, Qt::Key_Return);
    EXPECT_EQ(d.m_comboHorz.GetCount(), 3) << "a line is there once";
    // The digits are accepted and the letter is refused with one beep, leaving 12 in the field.
    // The Enter further down then adds 12 as the fourth line, which the final comparison expects.
    Keys(d, "12a");
    EXPECT_EQ(platform::BeepCount() - beeps, 1);
    EXPECT_EQ(Text(d, IDC_GUIDE_HORZ), "12");
    Key(d, Qt::Key_Return);
    // The vertical combo: selecting "250" and emptying its field removes it.
    Focus(d, IDC_GUIDE_VERT);
    // The position is looked up rather than assumed, because the sorting as text decides it: "250"
    // stands before "30".
    const int at = d.m_comboVert.FindStringExact(-1, "250");
    ASSERT_GE(at, 0);
    d.m_comboVert.UserSelect(at);
    d.m_comboVert.UserType("");
    EXPECT_EQ(ComboLines(d.m_comboVert), (std::vector<std::string>{"30"}));
    Shot(d, "velmora_guide_lines.png");
    // IDOK belongs to the hidden button that Enter triggers to add a line, so the dialog is closed
    // through its separate OK button.
    Click(d, (IDC_GUIDE_OK))->Click();
  });
  CGuideLinesDlg dlg;
  dlg.m_pHorzLines = &horz;
  dlg.m_pVertLines = &vert;
  ASSERT_EQ(dlg.DoModal(), IDOK);
  // The list takes over the order of the combo: the two old lines sorted as text, then 120 and 12
  // as they were typed. It is not sorted again.
  EXPECT_EQ(Lines(horz), (std::vector<int>{100, 20, 120, 12}));
  EXPECT_EQ(Lines(vert), (std::vector<int>{30}));
  // The lists survive a restart through the profile.
  Stop();
  Start();
  EXPECT_EQ(Lines(app->m_horzGuideLines), (std::vector<int>{100, 20, 120, 12}));
  EXPECT_EQ(Lines(app->m_vertGuideLines), (std::vector<int>{30}));
}

TEST_F(DialogTest, GuideLinesCancelKeepsTheListsButNotAClearAll) {
  struct Case {
    const char* name;
    bool clearAll;
    std::vector<int> horz, vert;
  };
  // In both cases 44 is added before the cancel. In the first it is dropped and the old lists
  // stay; in the second Clear All has already emptied the lists themselves, so Escape does not
  // bring 5, 7 and 9 back.
  const Case cases[] = {{"add then cancel", false, {5, 7}, {9}}, {"clear all then cancel", true, {}, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set anew for each case, so that no case depends on what the one before it left in the
    // application's lists.
    SetLines(app->m_horzGuideLines, {5, 7});
    SetLines(app->m_vertGuideLines, {9});
    dialogs.answers.push_back([&](CDialog& dlg) {
      auto& d = static_cast<CGuideLinesDlg&>(dlg);
      ShowActive(d);
      Focus(d, IDC_GUIDE_HORZ);
      Keys(d, "44");
      Key(d, Qt::Key_Return);
      if (c.clearAll) {
        Click(d, (IDC_GUIDE_CLEAR_ALL))->Click();
        EXPECT_EQ(d.m_comboHorz.GetCount(), 0);
        EXPECT_EQ(d.m_comboVert.GetCount(), 0);
      }
      Key(d, Qt::Key_Escape);
    });
    CGuideLinesDlg dlg;
    dlg.m_pHorzLines = &app->m_horzGuideLines;
    dlg.m_pVertLines = &app->m_vertGuideLines;
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(Lines(app->m_horzGuideLines), c.horz);
    EXPECT_EQ(Lines(app->m_vertGuideLines), c.vert);
    // An emptied list must have a null handle as well. Lines() alone would not show the
    // difference, as it returns an empty vector for a block with count 0 too.
    EXPECT_EQ(app->m_horzGuideLines.m_hLines == nullptr, c.horz.empty());
  }
}

TEST_F(DialogTest, GuideLinesOkWithEmptyCombosLeavesEmptyLists) {
  SetLines(app->m_horzGuideLines, {});
  SetLines(app->m_vertGuideLines, {});
  dialogs.answers.push_back([](CDialog& d) { d.OnOK(); });
  CGuideLinesDlg dlg;
  dlg.m_pHorzLines = &app->m_horzGuideLines;
  dlg.m_pVertLines = &app->m_vertGuideLines;
  EXPECT_EQ(dlg.DoModal(), IDOK);
  // The count is checked directly because Lines() returns an empty vector for a null handle even
  // if the count were wrong.
  EXPECT_EQ(app->m_horzGuideLines.m_nCount, 0);
  EXPECT_EQ(app->m_vertGuideLines.m_nCount, 0);
}

// ------------------------------------------------------------------ show background

TEST_F(DialogTest, ShowBackgroundEnablesTheDefinedKindsOnly) {
  struct Case {
    int sc, qk, be;
    bool scOn, qkOn, beOn;
  };
  // Each kind alone, then all three together. The first three rows show that one kind enables its
  // own controls and leaves those of the other two disabled.
  const Case cases[] = {{1, 0, 0, true, false, false}, {0, 1, 0, false, true, false}, {0, 0, 1, false, false, true},
                        {1, 1, 1, true, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.sc << c.qk << c.be);
    int sc = 0, qk = 0, be = 0;
    dialogs.answers.push_back([&](CDialog& d) {
      EXPECT_EQ(d.GetDlgItem(IDC_BG_SC)->IsWindowEnabled(), c.scOn);
      EXPECT_EQ(d.GetDlgItem(IDC_BG_POSITION_SC)->IsWindowEnabled(), c.scOn);
      for (int id : {IDC_BG_QK, IDC_BG_QK_MARKS, IDC_BG_POSITION_QK}) EXPECT_EQ(d.GetDlgItem(id)->IsWindowEnabled(), c.qkOn);
      for (int id : {IDC_BG_BE, IDC_BG_BE_MARKS, IDC_BG_POSITION_BE}) EXPECT_EQ(d.GetDlgItem(id)->IsWindowEnabled(), c.beOn);
      // The first and the last case come here and use the same file name; the last one has all
      // controls enabled.
      if (c.sc) {
        ShowActive(d);
        Shot(d, "velmora_show_background.png");
      }
      d.OnOK();
    });
    CShowBackgroundDlg dlg;
    dlg.m_pnPositionSC = &sc, dlg.m_pnPositionQK = &qk, dlg.m_pnPositionBE = &be;
    dlg.m_bHaveSC = c.sc, dlg.m_bHaveQK = c.qk, dlg.m_bHaveBE = c.be;
    EXPECT_EQ(dlg.DoModal(), IDOK);
  }
}

TEST_F(DialogTest, ShowBackgroundWithoutABackgroundAsksToDefineOne) {
  CShowBackgroundDlg dlg;
  int a = 0, b = 0, c = 0;
  dlg.m_pnPositionSC = &a, dlg.m_pnPositionQK = &b, dlg.m_pnPositionBE = &c;
  // No answer is queued and no background kind is set: DoModal() has to return by itself, with the
  // message as the only thing the user sees.
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0].text, "Please define the background character first.");
  EXPECT_TRUE(dialogs.shown.empty() || dialogs.shown.size() == 0u);
}

TEST_F(DialogTest, ShowBackgroundQkAndBeExcludeEachOther) {
  int a = 0, b = 0, c = 0;
  dialogs.answers.push_back([&](CDialog& d) {
    EXPECT_TRUE(d.IsDlgButtonChecked(IDC_BG_BE));
    EXPECT_FALSE(d.IsDlgButtonChecked(IDC_BG_QK)) << "both arrived checked: QK cleared";
    Click(d, IDC_BG_QK)->Click();
    EXPECT_TRUE(d.IsDlgButtonChecked(IDC_BG_QK));
    EXPECT_FALSE(d.IsDlgButtonChecked(IDC_BG_BE));
    Click(d, IDC_BG_BE)->Click();
    EXPECT_TRUE(d.IsDlgButtonChecked(IDC_BG_BE));
    EXPECT_FALSE(d.IsDlgButtonChecked(IDC_BG_QK));
    Click(d, (IDC_BG_SC))->Click();
    EXPECT_TRUE(d.IsDlgButtonChecked(IDC_BG_SC)) << "SC goes with either";
    EXPECT_TRUE(d.IsDlgButtonChecked(IDC_BG_BE));
    d.OnOK();
  });
  CShowBackgroundDlg dlg;
  dlg.m_pnPositionSC = &a, dlg.m_pnPositionQK = &b, dlg.m_pnPositionBE = &c;
  dlg.m_bHaveSC = dlg.m_bHaveQK = dlg.m_bHaveBE = 1;
  // Both flags go in set although they exclude each other. The dialog resolves this in favour of
  // BE when it opens, and the clicks then show that choosing either one clears the other.
  dlg.m_bShowQK = dlg.m_bShowBE = 1;
  ASSERT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.m_bShowQK, 0);
  EXPECT_EQ(dlg.m_bShowBE, 1);
  EXPECT_EQ(dlg.m_bShowSC, 1);
}

TEST_F(DialogTest, BackgroundPositionReachesTheRecordAtOnce) {
  int sc = 0, qk = 12, be = 3;
  // The answers are taken in the order the dialogs open: this one belongs to the outer dialog, and
  // its click opens the position dialog, which takes the second. It does not close the outer
  // dialog, hence the IDCANCEL below.
  dialogs.answers.push_back([](CDialog& d) { Click(d, (IDC_BG_POSITION_QK))->Click(); });
  dialogs.answers.push_back([&](CDialog& d) {
    EXPECT_EQ(d.GetTemplateId(), IDD_BACKGROUND_POSITION);
    EXPECT_TRUE(d.IsDlgButtonChecked(IDC_POS_CENTER)) << "mode 12 opens on Center";
    ShowActive(d);
    Shot(d, "velmora_background_position.png");
    // Another position is chosen first, so that the click on Center is a real change. The record
    // comes in as 12 and goes out as 2, although the outer dialog ends with IDCANCEL.
    Click(d, (IDC_POS_XMAX))->Click();
    Click(d, (IDC_POS_CENTER))->Click();
    d.OnOK();
  });
  CShowBackgroundDlg dlg;
  dlg.m_pnPositionSC = &sc, dlg.m_pnPositionQK = &qk, dlg.m_pnPositionBE = &be;
  dlg.m_bHaveQK = 1;
  EXPECT_EQ(dlg.DoModal(), IDCANCEL) << "the Show background dialog itself is cancelled";
  EXPECT_EQ(qk, 2) << "Center stays in the record, below 10";
  EXPECT_EQ(sc, 0);
  EXPECT_EQ(be, 3);
}

// ------------------------------------------------------------------ label

TEST_F(DialogTest, LabelAlwaysEndsWithOkAndHandsBackTheKind) {
  struct Case {
    const char* name;
    std::function<void(CDialog&)> act;
    int label;
  };
  // The two helpers build the action of a case. They capture the id or key by value, because the
  // returned function runs long after the helper has returned.
  auto click = [](int id) { return [id](CDialog& d) { Click(d, (id))->Click(); }; };
  auto key = [](Qt::Key k) {
    return [k](CDialog& d) {
      ShowActive(d);
      Key(d, k);
    };
  };
  const Case cases[] = {{"Corner", click(IDC_LABEL_CORNER), 13}, {"Curve", click(IDC_LABEL_CURVE), 14},
                        {"Tangent", click(IDC_LABEL_TANGENT), 15}, {"Cancel button", click(IDC_LABEL_CANCEL), 0},
                        {"Escape", key(Qt::Key_Escape), 0},        {"Enter", key(Qt::Key_Return), 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dialogs.answers.push_back([&](CDialog& d) {
      if (c.label == 13) {
        ShowActive(d);
        Shot(d, "velmora_label.png");
      }
      c.act(d);
    });
    CLabelDlg dlg;
    // A start value that no case expects, so that a 0 afterwards proves that the dialog wrote the
    // field and did not merely leave it alone.
    dlg.m_nLabel = 99;
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_nLabel, c.label);
  }
}

// ------------------------------------------------------------------ character header

TEST_F(DialogTest, CharacterHeaderKeepsTotalAndBearingsConsistent) {
  struct Case {
    const char* name;
    int field;
    const char* typed;
    bool tabOut;
    int lsb, rsb, total;
  };
  // The width is 400 and both bearings start at 50. A new total shares its change between them:
  // 503 is 3 more, and Tab gives LSB 2 and RSB 1, while Enter gives LSB 1 and RSB 2. 497 with Tab
  // takes 2 from LSB and 1 from RSB. A new bearing moves the total instead: 60 + 400 + 50 = 510.
  // Letters count as 0, so the total is 0 + 400 + 50 = 450.
  const Case cases[] = {
      {"503 and Tab", IDC_HDR_TOTAL, "503", true, 52, 51, 503},
      {"497 and Tab", IDC_HDR_TOTAL, "497", true, 48, 49, 497},
      {"503 and Enter", IDC_HDR_TOTAL, "503", false, 51, 52, 503},
      {"letters in LSB and Tab", IDC_HDR_LSB, "abc", true, 0, 50, 450},
      {"new LSB and Enter", IDC_HDR_LSB, "60", false, 60, 50, 510},
      {"new RSB and Tab", IDC_HDR_RSB, "45", true, 50, 45, 495},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dialogs.answers.push_back([&](CDialog& d) {
      ShowActive(d);
      Retype(d, c.field, c.typed);
      if (c.tabOut) {
        Key(d, Qt::Key_Tab);
        EXPECT_EQ(Text(d, IDC_HDR_TOTAL), std::to_string(c.total));
        if (c.field == IDC_HDR_TOTAL) {
          EXPECT_EQ(Text(d, IDC_HDR_LSB), std::to_string(c.lsb));
          EXPECT_EQ(Text(d, IDC_HDR_RSB), std::to_string(c.rsb));
        }
        if (c.lsb == 52) Shot(d, "velmora_character_header.png");
      }
      // After a Tab the focus is on another control, so it goes back before Enter. The results
      // must then still be those of the Tab, 52 and 51 for 503: confirming may not share out the
      // change a second time.
      Focus(d, c.field);
      Key(d, Qt::Key_Return);
    });
    CCharacterHeaderDlg dlg;
    dlg.m_nTotalWidth = 500;
    dlg.m_nLSB = 50;
    dlg.m_nRSB = 50;
    dlg.m_strWidth = "400";
    dlg.m_strXMin = "50", dlg.m_strXMax = "450", dlg.m_strYMin = "0", dlg.m_strYMax = "700";
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_nResultLSB, c.lsb);
    EXPECT_EQ(dlg.m_nResultRSB, c.rsb);
    EXPECT_EQ(dlg.m_nResultTotal, c.total);
    // The rule behind all the cases: LSB, width and RSB add up to the total. The 400 here is the
    // m_strWidth set above.
    EXPECT_EQ(dlg.m_nResultLSB + 400 + dlg.m_nResultRSB, dlg.m_nResultTotal);
  }
  // None of the cases may bring up a message, not even the letters typed into LSB.
  EXPECT_TRUE(ui.shown.empty()) << (ui.shown.empty() ? "" : ui.shown[0].text);
}

TEST_F(DialogTest, CharacterHeaderCancelHandsBackNothing) {
  dialogs.answers.push_back([](CDialog& d) {
    ShowActive(d);
    Retype(d, IDC_HDR_TOTAL, "900");
    // The Tab makes the dialog accept 900 as the new total. The result fields are apart from the
    // input fields and must still be 0 after the Escape.
    Key(d, Qt::Key_Tab);
    Key(d, Qt::Key_Escape);
  });
  CCharacterHeaderDlg dlg;
  dlg.m_nTotalWidth = 500, dlg.m_nLSB = 50, dlg.m_nRSB = 50, dlg.m_strWidth = "400";
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_EQ(dlg.m_nResultTotal, 0);
  EXPECT_EQ(dlg.m_nResultLSB, 0);
  EXPECT_EQ(dlg.m_nResultRSB, 0);
}

// ------------------------------------------------------------------ save question

TEST_F(DialogTest, SaveQuestionAnswersSixSevenAndTwo) {
  struct Case {
    const char* name;
    std::function<void(CDialog&)> act;
    int result;
  };
  // The results are the Windows values IDYES (6), IDNO (7) and IDCANCEL (2). Enter counts as Save
  // and Escape as Cancel.
  const Case cases[] = {
      {"Enter", [](CDialog& d) { ShowActive(d); Shot(d, "velmora_save_question.png"); Key(d, Qt::Key_Return); }, 6},
      {"Escape", [](CDialog& d) { ShowActive(d); Key(d, Qt::Key_Escape); }, 2},
      {"Don't Save", [](CDialog& d) { Click(d, (IDC_MESSAGE_DONT_SAVE))->Click(); }, 7},
      {"Save", [](CDialog& d) { Click(d, (IDC_MESSAGE_SAVE))->Click(); }, 6},
      {"Cancel", [](CDialog& d) { Click(d, (IDCANCEL))->Click(); }, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The text can be read only while the dialog runs, so the answer function copies it out for
    // the comparison after the call.
    std::string shown;
    dialogs.answers.push_back([&](CDialog& d) {
      shown = Text(d, IDC_MESSAGE_TEXT);
      c.act(d);
    });
    EXPECT_EQ(velmora::AskSaveCharacter(65), c.result);
    EXPECT_EQ(shown, "Character 65  has been changed. Do you want to save it?");
  }
  // An empty message: the buttons work as usual.
  dialogs.answers.push_back([](CDialog& d) { Click(d, (IDC_MESSAGE_DONT_SAVE))->Click(); });
  CMessageDlg empty;
  EXPECT_EQ(empty.DoModal(), 7);
}

// ------------------------------------------------------------------ measurement read-out

TEST(MeasurementTexts, FormatsPositionsPointsAndTheirDifference) {
  struct Case {
    velmora::MeasuredPoint prev, cur;
    const char *dx, *dy, *distance, *angle, *prevKind, *curKind, *curNumber, *curContour;
  };
  // Numbers are padded to six characters with one decimal. From (0, 0) to (30, 40) the distance is
  // the root of 900 + 1600, thus 50, and the angle 53.1. The angle is that of the slope, not of
  // the direction: (-10, 10) gives -45 rather than 135. A vertical step gives 90 and two equal
  // points give 0. Kinds 12 to 15 have names; -1 and 99 give an empty text, as does a number or
  // contour of -1.
  const Case cases[] = {
      {{0, 0, 12, 0, 0}, {30, 40, 14, 7, 1}, "  30.0", "  40.0", "  50.0", "  53.1", "Start", "Curve", "7", "1"},
      {{10, 10, 13, 2, 0}, {10, 25, -1, -1, -1}, "   0.0", "  15.0", "  15.0", "  90.0", "Corner", "", "", ""},
      {{5, 5, 15, 1, 0}, {5, 5, 15, 1, 0}, "   0.0", "   0.0", "   0.0", "   0.0", "Tangent", "Tangent", "1", "0"},
      {{0, 0, -1, -1, -1}, {-10, 10, 99, -1, -1}, " -10.0", "  10.0", "  14.1", " -45.0", "", "", "", ""},
  };
  for (const Case& c : cases) {
    const velmora::MeasurementTexts t = velmora::FormatMeasurement(c.prev, c.cur);
    EXPECT_EQ(t.dx, c.dx);
    EXPECT_EQ(t.dy, c.dy);
    EXPECT_EQ(t.distance, c.distance);
    EXPECT_EQ(t.angle, c.angle);
    EXPECT_EQ(t.prevKind, c.prevKind);
    EXPECT_EQ(t.curKind, c.curKind);
    EXPECT_EQ(t.curNumber, c.curNumber);
    EXPECT_EQ(t.curContour, c.curContour);
  }
}

TEST_F(DialogTest, MeasurementReadoutShowsOnlyWhileVisible) {
  CMeasurementDlg& m = main->m_dlgMeasurement;
  // The read-out is a member of the main window and its window exists from the start, hidden, so
  // there is no DoModal() here.
  ASSERT_NE(m.m_hWnd, nullptr);
  m.SetReadout({0, 0, 12, 0, 0}, {30, 40, 13, 3, 0});
  // While hidden, the member string is already worked out; just the controls are left as they
  // were.
  EXPECT_EQ(m.m_strDistance.str(), "  50.0");
  CString shown;
  m.GetDlgItemText(1011, shown);
  EXPECT_NE(shown.str(), "  50.0") << "hidden: nothing is shown";
  m.ShowWindow(SW_SHOW);
  // The read-out is set again after showing the window, so that the values reach the controls.
  m.SetReadout({0, 0, 12, 0, 0}, {30, 40, 13, 3, 0});
  m.GetDlgItemText(1011, shown);
  EXPECT_EQ(shown.str(), "  50.0");
  m.GetDlgItemText(1001, shown);
  EXPECT_EQ(shown.str(), "Corner");
  // Hidden again, as the test found it.
  m.ShowWindow(SW_HIDE);
}

// ------------------------------------------------------------------ colour tables

struct ColorTableTest : DialogTest {
  void SetUp() override {
    DialogTest::SetUp();
    colors.assign(8, RGB(10, 20, 30));
    colors[1] = RGB(255, 0, 0);
    // Both tables point into the vectors of this fixture. The vectors may be changed in place but
    // not resized after this, or the pointers would no longer be valid.
    colorTable = {static_cast<int>(colors.size()), colors.data()};
    // 256 records of 12 bytes. The raster value is a 16-bit number in bytes 6 and 7, low byte
    // first, and here equals the record's index. The 0xA5 in byte 1 lets the byte comparison of
    // the file notice if a neighbouring byte is disturbed.
    fixed.assign(256 * 12, 0);
    for (int i = 0; i < 256; ++i) {
      fixed[i * 12 + 6] = static_cast<BYTE>(i);
      fixed[i * 12 + 1] = 0xA5;  // other bytes are kept as loaded
    }
    extra.assign(2 * 14, 0x3C);
    rasterTable = {2, fixed.data(), extra.data()};
    folder = dir / "tables";
    std::filesystem::create_directories(folder);
  }
  // Points the dialog at the fixture's tables and at files in the test's own folder. Neither file
  // exists at first, so finding one later shows that the dialog wrote it.
  void Prepare(CEditColorTableDlg& d) {
    d.m_pColorTable = &colorTable;
    d.m_pRasterTable = &rasterTable;
    d.m_nScreenCount = 256;
    d.m_strColorTablePath = folder + "/RasterColor.Tab";
    d.m_strRasterTablePath = folder + "/Raster.Tab";
  }
  // Puts the value together the way it is stored, low byte first, and reads it as a signed 16-bit
  // number.
  int Raster(int i) const { return static_cast<std::int16_t>(fixed[i * 12 + 6] | fixed[i * 12 + 7] << 8); }
  std::vector<COLORREF> colors;
  std::vector<BYTE> fixed, extra;
  ColorTable colorTable{};
  RasterTable rasterTable{};
  std::string folder;
};

TEST_F(ColorTableTest, RasterPercentInSteps) {
  struct Case {
    int value;
    float percent;
  };
  // The percentage of 255 goes to the nearest half: 129 is 50.59 and becomes 50.5, 127 is 49.80
  // and becomes 50, and 2 is 0.78 and becomes 1. So 127 and 128 both show as 50.
  const Case cases[] = {{0, 0}, {128, 50}, {129, 50.5f}, {255, 100}, {2, 1}, {127, 50}, {1, 0.5f}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(CEditColorTableDlg::RasterPercent(c.value), c.percent) << c.value;
}

TEST_F(ColorTableTest, ShowsPercentagesAndStoresOnlyTypedValues) {
  dialogs.answers.push_back([&](CDialog& dlg) {
    auto& d = static_cast<CEditColorTableDlg&>(dlg);
    ShowActive(d);
    EXPECT_FALSE(d.GetDlgItem(IDC_CT_RASTER_PERCENT)->IsWindowVisible()) << "the first line is not editable";
    for (const auto& [line, text] : std::vector<std::pair<int, std::string>>{{128, "50"}, {129, "50.5"}, {2, "1"}}) {
      // In MFC, SetCurSel sends no notification to the parent, so the tests call the handler
      // themselves after each selection.
      d.m_listScreens.SetCurSel(line);
      d.OnSelchangeCombo1205();
      EXPECT_EQ(Text(d, IDC_CT_RASTER_PERCENT), text);
    }
    // Showing must not write back, since the shown text has lost precision: 128 shows as 50, but
    // 50 x 2.55 + 0.45 is 127.95, which is cut to 127.
    EXPECT_EQ(Raster(2), 2) << "showing a value stores nothing";
    EXPECT_EQ(d.m_bRasterChanged, 0);
    EXPECT_TRUE(d.GetDlgItem(IDC_CT_RASTER_PERCENT)->IsWindowVisible());
    // 150 typed: the range message, then 100 in the field, and 255 stored.
    d.m_listScreens.SetCurSel(40);
    d.OnSelchangeCombo1205();
    Retype(d, IDC_CT_RASTER_PERCENT, "150");
    EXPECT_EQ(Text(d, IDC_CT_RASTER_PERCENT), "100");
    EXPECT_EQ(Raster(40), 255);
    EXPECT_EQ(d.m_bRasterChanged, 1);
    // The sample shows the grey of the line: 255 is black.
    CRect r;
    d.m_wndRasterSample.GetClientRect(&r);
    EXPECT_EQ(platform::GetWindowPixel(d.m_wndRasterSample.m_hWnd, r.Width() / 2, r.Height() / 2), RGB(0, 0, 0));
    Shot(d, "velmora_edit_color_table.png");
    d.OnCancel();
  });
  CEditColorTableDlg dlg;
  Prepare(dlg);
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  bool range = false;
  // The message is looked for among all that were shown, so the test does not depend on how many
  // others the typing brings up.
  for (const auto& s : ui.shown) range = range || s.text == "Please enter a number between 0 and 100.";
  EXPECT_TRUE(range);
  // The typed value goes into the table at once, as the 255 above shows, so Cancel has to put the
  // old 40 back.
  EXPECT_EQ(Raster(40), 40) << "Cancel restores the table";
  EXPECT_FALSE(std::filesystem::exists(folder + "/Raster.Tab"));
}

TEST_F(ColorTableTest, IndexZeroIsFixedAndOkWithoutChangeWritesNothing) {
  dialogs.answers.push_back([&](CDialog& dlg) {
    auto& d = static_cast<CEditColorTableDlg&>(dlg);
    d.m_listColors.SetCurSel(0);
    d.OnNotify2_1204();
    // An ASSERT, because the next line reads entry 0. It leaves only the answer function, not the
    // test.
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].text, "this color (index 0) can not be changed");
    Click(d, (IDC_CT_COLOR_BUTTON))->Click();
    EXPECT_EQ(ui.shown.size(), 2u) << "the button says so too";
    d.OnOK();
  });
  CEditColorTableDlg dlg;
  Prepare(dlg);
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_FALSE(std::filesystem::exists(folder + "/RasterColor.Tab"));
  EXPECT_FALSE(std::filesystem::exists(folder + "/Raster.Tab"));
}

TEST_F(ColorTableTest, ChangedTablesAreWrittenByteExactAndReadBack) {
  // Queued before the dialog runs; the colour dialog opened further down takes it as the user's
  // choice.
  ui.colorAnswers.push_back(RGB(1, 2, 3));
  dialogs.answers.push_back([&](CDialog& dlg) {
    auto& d = static_cast<CEditColorTableDlg&>(dlg);
    ShowActive(d);
    d.m_listColors.SetCurSel(3);
    d.OnNotify1_1204();
    d.OnNotify2_1204();  // the colour dialog answers RGB(1, 2, 3)
    d.m_listScreens.SetCurSel(10);
    d.OnSelchangeCombo1205();
    Retype(d, IDC_CT_RASTER_PERCENT, "20");
    d.OnOK();
  });
  CEditColorTableDlg dlg;
  Prepare(dlg);
  ASSERT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(colors[3], RGB(1, 2, 3));
  EXPECT_EQ(Raster(10), 51);  // 20 x 2.55 + 0.45 cut
  // The colour file is a 32-bit count, then 4 bytes for each colour, low byte first in both. The 8
  // colours give 8, 0, 0, 0, and RGB(1, 2, 3) is written as 1, 2, 3, 0.
  std::vector<unsigned char> want = {8, 0, 0, 0};
  for (COLORREF c : colors)
    for (int b = 0; b < 4; ++b) want.push_back(static_cast<unsigned char>(c >> (8 * b)));
  EXPECT_EQ(FileBytes(folder + "/RasterColor.Tab"), want);
  // The raster file starts with a 16-bit count of the extra records, here 2. Then come the 256
  // fixed records of 12 bytes and the 2 extra ones of 14: 2 + 3072 + 28 = 3102 bytes. The vector
  // fixed already holds the 51 typed in the dialog.
  std::vector<unsigned char> raster = {2, 0};
  raster.insert(raster.end(), fixed.begin(), fixed.end());
  raster.insert(raster.end(), extra.begin(), extra.end());
  EXPECT_EQ(FileBytes(folder + "/Raster.Tab"), raster);
  std::vector<COLORREF> back;
  ASSERT_TRUE(velmora::ReadColorTable(folder + "/RasterColor.Tab", back));
  EXPECT_EQ(back, colors);
  std::vector<BYTE> f, e;
  int n = 0;
  ASSERT_TRUE(velmora::ReadRasterTable(folder + "/Raster.Tab", f, e, n));
  EXPECT_EQ(f, fixed);
  EXPECT_EQ(e, extra);
  EXPECT_EQ(n, 2);
}

TEST_F(ColorTableTest, AFileThatCannotBeWrittenKeepsTheDialogAndTheOldFile) {
  // The old file; the first write of the new one fails part way, as on a full disk.
  const std::string path = folder + "/RasterColor.Tab";
  // Three colours against the eight of the new table, so that the size alone tells the two files
  // apart.
  const std::vector<COLORREF> old(3, RGB(7, 7, 7));
  ASSERT_TRUE(velmora::WriteColorTable(path, old));
  const auto before = FileBytes(path);
  ui.colorAnswers.push_back(RGB(9, 9, 9));
  bool stayed = false;
  std::vector<unsigned char> during;
  dialogs.answers.push_back([&](CDialog& dlg) {
    auto& d = static_cast<CEditColorTableDlg&>(dlg);
    d.m_listColors.SetCurSel(2);
    d.OnNotify1_1204();
    d.OnNotify2_1204();
    {
      // The limit holds only inside this block. It has to end before the second OnOK(), which is
      // expected to succeed.
      fault_child::SizeLimit full(1);
      d.OnOK();
    }
    // A result of 0 together with a window handle means that the failed OnOK() has not ended the
    // dialog. This and the file's bytes are taken here, before the next OnOK() changes both.
    stayed = d.GetResult() == 0 && d.m_hWnd != nullptr;
    during = FileBytes(path);
    d.OnOK();
  });
  CEditColorTableDlg dlg;
  Prepare(dlg);
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_TRUE(stayed);
  EXPECT_EQ(during, before) << "the old file is intact";
  ASSERT_FALSE(ui.shown.empty());
  EXPECT_NE(ui.shown[0].text.find("RasterColor.Tab"), std::string::npos) << ui.shown[0].text;
  std::vector<COLORREF> back;
  ASSERT_TRUE(velmora::ReadColorTable(path, back));
  ASSERT_EQ(back.size(), colors.size()) << "written once it could be";
  EXPECT_EQ(back[2], RGB(9, 9, 9));
}

TEST_F(DialogTest, EditorConfigsExchangesItsValues) {
  dialogs.answers.push_back([](CDialog& dlg) {
    auto& d = static_cast<CColorIndexDlg&>(dlg);
    EXPECT_EQ(Text(d, 1002), "100");
    ShowActive(d);
    Shot(d, "velmora_editor_configs.png");
    Retype(d, 1014, "3");  // below 4
    d.OnOK();
    // A refused OnOK() leaves the dialog running with result 0, so the field can be corrected and
    // confirmed again.
    EXPECT_EQ(d.GetResult(), 0) << "refused";
    Retype(d, 1014, "6");
    d.OnOK();
  });
  CColorIndexDlg dlg;
  dlg.m_nStarCorners = 5, dlg.m_nPolygonOrder = 4, dlg.m_nGridStep = 300;
  dlg.m_buttons[0].m_color = RGB(0, 0, 255);
  ASSERT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.m_nStarCorners, 6u);
  // The test does not set this value: 100 is what the dialog object starts with, and OK must hand
  // it back unchanged.
  EXPECT_EQ(dlg.m_nDisconnectorOverlap, 100u);
}

// ------------------------------------------------------------------ contour colour

TEST_F(ColorTableTest, ContourColourSampleLightensTheColourByItsRaster) {
  fixed[5 * 12 + 6] = 128;
  fixed[6 * 12 + 6] = 255;
  fixed[7 * 12 + 6] = 0;
  colors[0] = RGB(0, 200, 0);  // the first line shows black whatever it holds
  struct Case {
    int color, raster;
    COLORREF sample;
  };
  const Case cases[] = {{1, 5, RGB(255, 127, 127)}, {1, 0, RGB(255, 0, 0)}, {1, 6, RGB(255, 0, 0)},
                        {1, 7, RGB(255, 255, 255)}, {0, 0, RGB(0, 0, 0)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.color << "/" << c.raster);
    dialogs.answers.push_back([&](CDialog& dlg) {
      auto& d = static_cast<CContourColorDlg&>(dlg);
      ShowActive(d);
      d.m_listColor.SetCurSel(c.color);
      d.OnSelchangeListColor();
      d.m_listRaster.SetCurSel(c.raster);
      d.OnSelchangeListRaster();
      CRect r;
      d.m_wndSample.GetClientRect(&r);
      // The middle pixel is read, away from any frame around the sample.
      EXPECT_EQ(platform::GetWindowPixel(d.m_wndSample.m_hWnd, r.Width() / 2, r.Height() / 2), c.sample);
      if (c.raster == 5) Shot(d, "velmora_contour_colour.png");
      // A double click on a colour line changes nothing and does not close.
      d.SendCommandFrom(IDC_CT_COLORS, LBN_DBLCLK, d.m_listColor.m_hWnd);
      EXPECT_EQ(d.GetResult(), 0);
      d.OnOK();
    });
    CContourColorDlg dlg;
    dlg.m_pColorTable = &colorTable;
    dlg.m_pRasterTable = &rasterTable;
    dlg.m_nRasterCount = 256;
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_colorIndex, c.color);
    EXPECT_EQ(dlg.m_rasterIndex, c.raster);
  }
}

TEST_F(DialogTest, ContourColourListsTheApplicationsTables) {
  dialogs.answers.push_back([](CDialog& dlg) {
    auto& d = static_cast<CContourColorDlg&>(dlg);
    // No tables are handed to this dialog, so its lists must come from the application's own.
    EXPECT_EQ(d.m_listColor.GetCount(), VelmoraApp()->m_colorTable.count);
    CString first;
    d.m_listColor.GetText(0, first);
    // The text counts from 1 while the list counts from 0.
    EXPECT_EQ(first.str(), "color index (  1) ");
    EXPECT_EQ(d.m_listColor.GetCurSel(), 2);
    // The application may have no raster table. The list must then be empty, and there is no
    // selection to check.
    const bool rasters = VelmoraApp()->m_rasterTable.fixedRecords != nullptr;
    EXPECT_EQ(d.m_listRaster.GetCount(), rasters ? 256 : 0);
    if (rasters) {
      EXPECT_EQ(d.m_listRaster.GetCurSel(), 4);
    }
    d.OnCancel();
  });
  CContourColorDlg dlg;
  dlg.m_colorIndex = 2;
  dlg.m_rasterIndex = 4;
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

}  // namespace
