// The Settings sheet: File>Preferences on the application's values, the sheet on a
// character editor's copies, "Save" against OK and Cancel, Back to Default, the range
// checks and the colour buttons.
#include <QAbstractButton>
#include <fstream>

#include "velmora_char_editor.h"
#include "preferences_sheet.h"
#include "velmora_dialog_driver.h"
#include "velmora_fixture.h"

namespace {
using namespace velmora_test;

// Answers the next modal sheets with the given functions (a sheet without an answer is
// cancelled).
struct ScriptedSheets {
  // Puts its own hook in place and remembers the former one. The hook holds the address of this
  // object, so the object must stay where it is until the destructor has put the former hook back.
  ScriptedSheets() {
    previous = platform::SetModalSheetHook([this](CPropertySheet& s) {
      // Counted before the answers are looked at, so a sheet that nobody answers is counted as
      // well.
      ++count;
      if (answers.empty()) return;
      // Taken out of the queue before it runs, so that a sheet opened from within the answer would
      // get the next one and not the same again.
      auto a = std::move(answers.front());
      answers.pop_front();
      // The cast is to a reference, so a sheet of another class throws std::bad_cast instead of
      // going on with a wrong type.
      a(dynamic_cast<CConfigPropertieSheet&>(s));
    });
  }
  ~ScriptedSheets() { platform::SetModalSheetHook(previous); }
  std::deque<std::function<void(CConfigPropertieSheet&)>> answers;
  int count = 0;
  platform::ModalSheetHook previous;
};

// Events are pumped after the click, so that what it sets off has happened when the next line of
// the test looks at the page.
void ClickOn(CWnd& page, int id) {
  auto* b = qobject_cast<QAbstractButton*>(Widget(page.GetDlgItem(id)));
  ASSERT_NE(b, nullptr) << id;
  b->click();
  platform::PumpFor(1);
}
std::string TextOf(CWnd& page, int id) {
  CString t;
  page.GetDlgItemText(id, t);
  return t.str();
}

// Does not start the application itself: each test calls Start, which lets one of them write a
// profile first.
struct PreferencesTest : VelmoraTest {
  std::string Profile() const { return config + "/Korrin/Velmora.ini"; }
  // Opens the profile anew at each call and so sees what has been written up to then. A missing
  // key gives an empty optional, which the tests assert on before they use the value.
  std::optional<std::string> ProfileValue(const char* section, const char* key) const {
    return platform::IniFile(Profile()).Get(section, key);
  }
  ScriptedUi ui;
  ScriptedSheets sheets;
};

// Collects what the sheet shows while it is open and compares most of it after the cancel, when
// the sheet is gone.
TEST_F(PreferencesTest, FilePreferencesOpensTheSheetOnParametersWithSave) {
  Start();
  ASSERT_TRUE(main->IsMenuItemEnabled(ID_FILE_PREFERENCES));
  std::vector<std::string> tabs;
  std::string apply;
  BOOL applyEnabled = FALSE;
  sheets.answers.push_back([&](CConfigPropertieSheet& s) {
    for (int i = 0; i < s.GetPageCount(); ++i) tabs.push_back(s.GetPage(i)->GetCaption().str());
    EXPECT_EQ(s.GetActivePage(), &s.m_pageParameters) << "Parameters is the first tab";
    CWnd* b = s.GetDlgItem(ID_APPLY_NOW);
    ASSERT_NE(b, nullptr);
    CString t;
    b->GetWindowText(t);
    apply = t.str();
    applyEnabled = b->IsWindowEnabled();
    s.PressButton(PSBTN_CANCEL);
  });
  ASSERT_TRUE(main->ExecuteCommand(ID_FILE_PREFERENCES));
  EXPECT_EQ(sheets.count, 1);
  EXPECT_EQ(tabs, (std::vector<std::string>{"Parameters", "Colors", "Font Export/Import Settings"}));
  EXPECT_EQ(apply, "Save");
  EXPECT_TRUE(applyEnabled) << "a shown page marks itself modified";
}

// The fraction is lost just by pressing OK: 10.7 is read from the profile, the field shows "10",
// and that text is what OK takes back, giving 10.0.
TEST_F(PreferencesTest, CursorSensitivityShowsItsWholePartAndIsStoredAsFloat) {
  std::filesystem::create_directories(config + "/Korrin");
  {
    // The unnamed stream closes at the end of the statement, so the file is complete when Start
    // reads it.
    std::ofstream(Profile()) << "[GuideLines]\niSensitiveOfSelection=10.7\n";
  }
  Start();
  EXPECT_FLOAT_EQ(app->m_settings.iSensitiveOfSelection, 10.7f);
  std::string shown;
  sheets.answers.push_back([&](CConfigPropertieSheet& s) {
    shown = TextOf(s.m_pageParameters, 1016);
    s.PressButton(PSBTN_OK);
  });
  ASSERT_TRUE(main->ExecuteCommand(ID_FILE_PREFERENCES));
  EXPECT_EQ(shown, "10");
  EXPECT_EQ(app->m_settings.iSensitiveOfSelection, 10.0f);
  // The application is stopped first, so the value checked is the one that remains in the file
  // after it has ended.
  Stop();
  ASSERT_TRUE(ProfileValue("GuideLines", "iSensitiveOfSelection"));
  // Compared as a number, since the profile may write the same float as "10" or "10.000000".
  EXPECT_EQ(std::atof(ProfileValue("GuideLines", "iSensitiveOfSelection")->c_str()), 10.0);
}

// Each editor works on its own copy of the settings. The sheet is given the first editor's copy,
// and OK writes to that and to the application, while the second editor, already open, keeps 300
// and no grid.
TEST_F(PreferencesTest, OkOnAnEditorsCopiesChangesThatEditorAndTheApplicationOnly) {
  const std::string font = dir / "chars.qk";
  ASSERT_TRUE(velmora_fonts::MakeFont(font, 0, 3, 65));
  Start();
  ASSERT_NE(app->OpenDocumentFile(font.c_str()), nullptr);
  platform::PumpFor(20);
  CVelmoraView* view = ActiveView();
  ASSERT_NE(view, nullptr);
  ViewCharEditor* first = velmora::OpenCharacterEditor(view, view->Cell(0));
  ViewCharEditor* second = velmora::OpenCharacterEditor(view, view->Cell(1));
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  ASSERT_NE(first, second);
  sheets.answers.push_back([](CConfigPropertieSheet& s) {
    // Typed on one page before changing to the other: OK has to take over the values of both
    // pages, not only of the one in front.
    s.m_pageParameters.SetDlgItemText(1028, "500");
    ASSERT_TRUE(s.SetActivePage(&s.m_pageColors));
    ClickOn(s.m_pageColors, 1021);  // Grid on
    s.PressButton(PSBTN_OK);
  });
  EXPECT_TRUE(velmora::RunPreferencesSheet(&first->m_settings, &first->m_colors));
  EXPECT_EQ(first->m_settings.GridSteps, 500);
  EXPECT_EQ(first->m_settings.IsGridsSet, 1);
  EXPECT_EQ(app->m_settings.GridSteps, 500);
  EXPECT_EQ(app->m_settings.IsGridsSet, 1);
  EXPECT_EQ(second->m_settings.GridSteps, 300);
  EXPECT_EQ(second->m_settings.IsGridsSet, 0);
  // An editor opened afterwards starts from the application's new values.
  ViewCharEditor* third = velmora::OpenCharacterEditor(view, view->Cell(2));
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(third->m_settings.GridSteps, 500);
}

// The new colour gets as far as the button, but Save followed by Cancel brings it neither into the
// settings nor into the profile. The start colour in the next test does get there by the same
// steps.
TEST_F(PreferencesTest, SaveOfTheLsbRsbColourThenCancelChangesItNowhere) {
  Start();
  const COLORREF before = app->m_settings.LSBRSBGuideLine;
  const COLORREF chosen = RGB(12, 34, 56);
  // The answer the colour dialog will give when the button opens it.
  ui.colorAnswers.push_back(chosen);
  COLORREF onButton = 0;
  sheets.answers.push_back([&](CConfigPropertieSheet& s) {
    ASSERT_TRUE(s.SetActivePage(&s.m_pageColors));
    ClickOn(s.m_pageColors, 1034);
    onButton = s.m_pageColors.m_btnLSBRSB.m_color;
    ASSERT_TRUE(s.PressButton(PSBTN_APPLYNOW));
    s.PressButton(PSBTN_CANCEL);
  });
  ASSERT_TRUE(main->ExecuteCommand(ID_FILE_PREFERENCES));
  EXPECT_EQ(onButton, chosen) << "the button took the colour of the colour dialog";
  EXPECT_EQ(app->m_settings.LSBRSBGuideLine, before);
  // "Save" wrote the profile at once, with the old colour.
  ASSERT_TRUE(ProfileValue("COLOR", "LSBRSBGuideLine"));
  // The profile holds the colour as an integer, so both sides are compared as numbers.
  EXPECT_EQ(platform::ParseProfileInt(*ProfileValue("COLOR", "LSBRSBGuideLine")), static_cast<int>(before));
}

// What Save has stored must outlast the Cancel that follows, in the application as well as in the
// file.
TEST_F(PreferencesTest, SaveOnColorsStoresThePageInTheApplicationAndTheProfileAtOnce) {
  Start();
  ui.colorAnswers.push_back(RGB(1, 2, 3));
  sheets.answers.push_back([&](CConfigPropertieSheet& s) {
    ASSERT_TRUE(s.SetActivePage(&s.m_pageColors));
    ClickOn(s.m_pageColors, 1004);  // Start Point
    ClickOn(s.m_pageColors, 1032);  // Show Marks
    ASSERT_TRUE(s.PressButton(PSBTN_APPLYNOW));
    s.PressButton(PSBTN_CANCEL);
  });
  ASSERT_TRUE(main->ExecuteCommand(ID_FILE_PREFERENCES));
  EXPECT_EQ(app->m_colors.StartColor, RGB(1, 2, 3));
  EXPECT_EQ(app->m_settings.IsMarksSet, 1);
  ASSERT_TRUE(ProfileValue("COLOR", "StartColor"));
  // RGB keeps red in the lowest byte, so the number expected here is 1 + 2 * 256 + 3 * 65536 =
  // 197121.
  EXPECT_EQ(platform::ParseProfileInt(*ProfileValue("COLOR", "StartColor")), static_cast<int>(RGB(1, 2, 3)));
  EXPECT_EQ(ProfileValue("GuideLines", "IsMarksSet"), std::optional<std::string>("1"));
}

// Values that differ from the defaults are set first, so that each check can tell a reset from a
// value that was right all along.
TEST_F(PreferencesTest, BackToDefaultOnParametersResetsThePrintOptionsToo) {
  Start();
  app->m_print.CharSize = 77.0f;
  app->m_print.PrintMarks = 1;
  app->m_settings.fZoomFactor = 3.5f;
  app->m_settings.GridSteps = 999;
  // Even the factory settings are altered here. The sensitivity must still come back as 10, so the
  // button cannot simply copy what m_factory holds at that moment.
  app->m_factory.iSensitiveOfSelection = 3.0f;
  std::map<int, std::string> shown;
  sheets.answers.push_back([&](CConfigPropertieSheet& s) {
    // Three values are in play: 3.5 in the settings, 4.5 typed, and the default. The typed one
    // stays in the field through the reset, and OK then stores it.
    s.m_pageParameters.SetDlgItemText(1017, "4.5");  // typed, not yet taken
    ClickOn(s.m_pageParameters, IDC_BACK_TO_DEFAULT);
    // Read between the reset and OK, while the page still exists.
    for (int id : {1002, 1016, 1017, 1028, 1029, 1013, 1014}) shown[id] = TextOf(s.m_pageParameters, id);
    s.PressButton(PSBTN_OK);
  });
  ASSERT_TRUE(main->ExecuteCommand(ID_FILE_PREFERENCES));
  EXPECT_EQ(shown[1028], "300");
  EXPECT_EQ(shown[1016], "10");
  EXPECT_EQ(shown[1002], "100");
  EXPECT_EQ(shown[1029], "15");
  EXPECT_EQ(shown[1013], "4");
  EXPECT_EQ(shown[1014], "5");
  EXPECT_EQ(shown[1017], "4.5") << "the zoom factor keeps what the page shows";
  EXPECT_EQ(app->m_print.CharSize, 150.0f);
  EXPECT_EQ(app->m_print.PrintMarks, 0);
  EXPECT_EQ(app->m_print.TextHeight, 1.0f);
  EXPECT_EQ(app->m_factory.iSensitiveOfSelection, 10.0f);
  EXPECT_EQ(app->m_settings.GridSteps, 300);
  EXPECT_EQ(app->m_settings.fZoomFactor, 4.5f);
}

// The colours and the cursor go back to the factory values; the guide line angle is the exception,
// keeping its 12 both on the page and in the settings.
TEST_F(PreferencesTest, BackToDefaultOnColorsTakesTheFactoryColoursAndKeepsTheAngle) {
  Start();
  app->m_settings.GuideLineAngle = 12.0f;
  app->m_settings.YMinMax = RGB(9, 9, 9);
  app->m_settings.MeasureCursor = 0;
  sheets.answers.push_back([&](CConfigPropertieSheet& s) {
    ASSERT_TRUE(s.SetActivePage(&s.m_pageColors));
    ClickOn(s.m_pageColors, IDC_BACK_TO_DEFAULT);
    EXPECT_EQ(TextOf(s.m_pageColors, 1104), "12");
    s.PressButton(PSBTN_OK);
  });
  ASSERT_TRUE(main->ExecuteCommand(ID_FILE_PREFERENCES));
  // Compared with the application's own factory objects, so the test does not depend on the actual
  // default colours.
  EXPECT_EQ(app->m_colors.StartColor, app->m_factoryColors.StartColor);
  EXPECT_EQ(app->m_settings.Frame15000, app->m_factory.Frame15000);
  EXPECT_EQ(app->m_settings.IsBaseLineSet, 1);
  EXPECT_EQ(app->m_settings.YMinMax, RGB(0, 0, 0));
  EXPECT_EQ(app->m_settings.MeasureCursor, 1) << "the factory cursor is Cross";
  EXPECT_EQ(app->m_settings.GuideLineAngle, 12.0f);
}

TEST_F(PreferencesTest, ArrowStoresMeasureCursorZeroAndCrossOne) {
  Start();
  // Arrow comes first because the factory cursor is Cross, stored as 1. The first round therefore
  // has to change the value to 0 and the second has to change it back.
  for (const auto& [button, expected] : {std::pair{1091, 0}, std::pair{1090, 1}}) {
    // A copy with a name of its own, as a structured binding cannot be captured by a lambda before
    // C++20.
    const int id = button;
    sheets.answers.push_back([id](CConfigPropertieSheet& s) {
      ASSERT_TRUE(s.SetActivePage(&s.m_pageColors));
      ClickOn(s.m_pageColors, id);
      s.PressButton(PSBTN_OK);
    });
    ASSERT_TRUE(main->ExecuteCommand(ID_FILE_PREFERENCES));
    EXPECT_EQ(app->m_settings.MeasureCursor, expected) << button;
  }
}

// A refused value has to block both ways off the page, OK and the change to another tab. The texts
// lie just outside the limits, such as 4 and 32001 for a range from 5 to 32000, or are no number
// at all.
TEST_F(PreferencesTest, ValuesOutsideTheirRangeKeepTheUserOnThePage) {
  Start();
  const struct {
    int page;  // 0 Parameters, 1 Colors
    int id;
    const char* text;
    const char* message;
  } cases[] = {
      {0, 1017, "11", "Please enter a number between 1 and 10."},
      {0, 1017, "0.5", "Please enter a number between 1 and 10."},
      {0, 1028, "4", "Please enter an integer between 5 and 32000."},
      {0, 1028, "32001", "Please enter an integer between 5 and 32000."},
      {0, 1002, "abc", "Please enter a positive integer."},
      {1, 1124, "101", "Please enter a number between 1 and 100."},
  };
  for (const auto& c : cases) {
    ui.shown.clear();
    BOOL okResult = TRUE, tabResult = TRUE;
    bool stillRunning = false, stayed = false;
    sheets.answers.push_back([&](CConfigPropertieSheet& s) {
      CPropertyPage* page = c.page == 0 ? static_cast<CPropertyPage*>(&s.m_pageParameters) : &s.m_pageColors;
      ASSERT_TRUE(s.SetActivePage(page));
      page->SetDlgItemText(c.id, c.text);
      okResult = s.PressButton(PSBTN_OK);
      // A result of 0 means the sheet is still running after the refused OK.
      stillRunning = s.GetResult() == 0;
      // Index 2 is the third tab, so this is a real change of page from either of the two pages
      // tested.
      tabResult = s.SetActivePage(2);
      stayed = s.GetActivePage() == page;
      // A valid text replaces the refused one, otherwise the OK below would be turned down again
      // and the sheet would not close.
      page->SetDlgItemText(c.id, c.id == 1124 ? "50" : c.id == 1017 ? "2" : "300");
      s.PressButton(PSBTN_OK);
    });
    ASSERT_TRUE(main->ExecuteCommand(ID_FILE_PREFERENCES));
    EXPECT_FALSE(okResult) << c.text;
    EXPECT_TRUE(stillRunning) << c.text;
    EXPECT_FALSE(tabResult) << c.text;
    EXPECT_TRUE(stayed) << c.text;
    // OK and the change of tab may each bring a message, so there can be more than one; the first
    // belongs to OK.
    ASSERT_GE(ui.shown.size(), 1u) << c.text;
    EXPECT_EQ(ui.shown.front().text, c.message) << c.text;
  }
}

// A locked button has to give its message and leave the colour alone.
TEST_F(PreferencesTest, ALockedColourButtonSaysSoAndKeepsItsColour) {
  Start();
  sheets.answers.push_back([&](CConfigPropertieSheet& s) {
    ASSERT_TRUE(s.SetActivePage(&s.m_pageColors));
    CColorButton& b = s.m_pageColors.m_btnOutline;
    const COLORREF was = b.m_color;
    b.m_bEditable = 0;
    // An answer is ready for the colour dialog, so if the dialog did open, the button would turn
    // to this colour and the check below would fail.
    ui.colorAnswers.push_back(RGB(200, 1, 1));
    ui.shown.clear();
    ClickOn(s.m_pageColors, 1012);
    EXPECT_EQ(b.m_color, was);
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].text, "this color (index 0) can not be changed");
    s.PressButton(PSBTN_CANCEL);
  });
  ASSERT_TRUE(main->ExecuteCommand(ID_FILE_PREFERENCES));
}

// Calls the drawing routine directly with a raster of its own, so the result does not depend on
// where the button is on the screen or how large it is.
TEST_F(PreferencesTest, ColourButtonsPaintTheirColourInsideAFrame) {
  Start();
  sheets.answers.push_back([&](CConfigPropertieSheet& s) {
    ASSERT_TRUE(s.SetActivePage(&s.m_pageColors));
    CColorButton& b = s.m_pageColors.m_btnCurve;
    b.m_color = RGB(0, 200, 0);
    CRasterDC dc(30, 12);
    // The right and bottom edges of the rectangle are exclusive: with 30 by 12 the last pixel is
    // (29, 11), which is why the frame is looked for there.
    DRAWITEMSTRUCT dis{ODT_BUTTON, 1006, 0, ODA_DRAWENTIRE, 0, b.m_hWnd, &dc, RECT{0, 0, 30, 12}};
    b.DrawItem(&dis);
    EXPECT_EQ(dc.GetPixel(15, 6), RGB(0, 200, 0));
    // The four corners and the middle of the top edge have to be black, while the centre checked
    // above carries the button's colour.
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{29, 0}, std::pair{0, 11}, std::pair{29, 11}, std::pair{15, 0}})
      EXPECT_EQ(dc.GetPixel(x, y), RGB(0, 0, 0)) << x << "," << y;
    s.PressButton(PSBTN_CANCEL);
  });
  ASSERT_TRUE(main->ExecuteCommand(ID_FILE_PREFERENCES));
}

}  // namespace
