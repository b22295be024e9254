// Quintra's Settings sheet through the shipped start-up and the desktop's own dialogs:
// File>Preferences and the editor's Edit>Preferences, the Parameters page with its range
// and Back to Default, the colour page's rows, "Save" against OK and Cancel, and where the
// chosen colours show.
#include <QAbstractButton>
#include <QColorDialog>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <fstream>

#include "preferences_sheet.h"
#include "quintra_shipped.h"

namespace {
using namespace quintra_test;

// The HWND here is the widget pointer itself. The result is null when the widget has no permanent
// CWnd or when that window is some other class, so a caller can assert on it to prove that the
// dialog is the Settings sheet.
CConfigPropertieSheet* SheetOf(QWidget* w) {
  return dynamic_cast<CConfigPropertieSheet*>(CWnd::FromHandlePermanent(reinterpret_cast<HWND>(w)));
}
// The tab a user clicks.
void ShowTab(QWidget* sheet, int index) {
  // The sheet must contain a QTabWidget, because the result of findChild is used unchecked.
  // Indexes follow the tab order: 0 Parameters, 1 Colors and Guidelines, 2 Font Export/Import
  // Settings.
  sheet->findChild<QTabWidget*>()->setCurrentIndex(index);
  platform::PumpFor(1);
}
std::vector<std::string> Tabs(QWidget* sheet) {
  std::vector<std::string> out;
  auto* tabs = sheet->findChild<QTabWidget*>();
  for (int i = 0; i < tabs->count(); ++i) out.push_back(tabs->tabText(i).toStdString());
  return out;
}
// Null when the page has no control with this id. qobject_cast passes null through, so the helpers
// below need only one check for both a missing control and one of the wrong kind.
QWidget* Control(CWnd& page, int id) {
  CWnd* c = page.GetDlgItem(id);
  return c ? Widget(*c) : nullptr;
}
// A missing edit gives a marker such as "<no edit 1028>" instead of a failure, so the comparison
// that follows prints the id that was not found.
std::string TextOf(CWnd& page, int id) {
  auto* e = qobject_cast<QLineEdit*>(Control(page, id));
  return e ? e->text().toStdString() : "<no edit " + std::to_string(id) + ">";
}
// Replaces the whole text of the edit rather than adding to it. A failed assertion leaves only
// this helper; the calling test goes on.
void Type(CWnd& page, int id, const char* text) {
  auto* e = qobject_cast<QLineEdit*>(Control(page, id));
  ASSERT_NE(e, nullptr) << id;
  e->setText(text);
}
// click() runs the button's handlers before it returns, so the answer to a dialog that the click
// opens has to be queued with the Driver beforehand.
void ClickOn(CWnd& page, int id) {
  auto* b = qobject_cast<QAbstractButton*>(Control(page, id));
  ASSERT_NE(b, nullptr) << id;
  b->click();
  platform::PumpFor(1);
}
// False stands for an unchecked button and equally for an id that has no button.
bool Checked(CWnd& page, int id) {
  auto* b = qobject_cast<QAbstractButton*>(Control(page, id));
  return b && b->isChecked();
}
void Press(QWidget* sheet, const char* text) {
  QPushButton* b = Button(sheet, text);
  ASSERT_NE(b, nullptr) << text;
  b->click();
  platform::PumpFor(1);
}
// The colour dialog answered with a colour.
Driver::Answer PickColor(COLORREF c) {
  // The colour is captured by value because the answer runs later, when PickColor has already
  // returned. A COLORREF keeps red in its lowest byte, so it is split with the Get macros: RGB(1,
  // 2, 3) is 0x030201 and becomes QColor(1, 2, 3).
  return [c](QWidget* w) {
    auto* d = qobject_cast<QColorDialog*>(w);
    ASSERT_NE(d, nullptr);
    d->setCurrentColor(QColor(GetRValue(c), GetGValue(c), GetBValue(c)));
    d->accept();
  };
}
// Lets pending events run before the grab. The check covers only that the image could be written
// into the build folder; its content is not compared with anything.
void Shot(QWidget* w, const char* name) {
  platform::PumpFor(5);
  const std::string path = std::string(KORRIN_BINARY_DIR) + "/" + name;
  EXPECT_TRUE(w->grab().save(QString::fromStdString(path)));
}

// Start-up fixture with a profile that a test can write before the program runs and read back at
// any point, plus a temporary folder for a small font.
struct QuintraPreferences : QuintraStart {
  std::string Profile() const { return home.korrin() + "Quintra.ini"; }
  void WriteProfile(const std::string& text) {
    // The profile is written before the first run, when its folder may not exist yet; an existing
    // folder is no error. The unnamed stream closes at the end of its statement, so the file is
    // complete on return.
    std::filesystem::create_directories(home.korrin());
    std::ofstream(Profile(), std::ios::binary) << text;
  }
  std::string Value(const char* section, const char* key) const {
    return platform::IniFile(Profile()).Get(section, key).value_or("<none>");
  }
  // A font of three characters (65 to 67).
  std::string Font() {
    const std::string font = fonts / "font.be";
    EXPECT_TRUE(be_fonts::Make(font, be_fonts::Shapes({65, 66, 67}), {{QKFontHeader::kBodySize, 1000}}));
    return font;
  }
  // Meant for steps that run inside the program after a font has been opened; the result is null
  // if the active view is of another class or there is none.
  static CQuintraView* FontView() { return dynamic_cast<CQuintraView*>(QuintraApp()->m_pActiveFontView); }
  ScopedTempDir fonts;
};

// Opens the sheet three times: with no font loaded, from the editor's Edit menu and from the
// editor's File menu. The steps only fill the locals, which they hold by reference, and the
// expectations follow once RunShipped has returned.
TEST_F(QuintraPreferences, FileAndEditPreferencesOpenSettingsWithTheThreePagesAndSave) {
  const std::string font = Font();
  Driver d;
  std::vector<std::string> tabs, labels;
  std::string apply, editApply;
  bool applyEnabled = false, firstIsParameters = false;
  d.Then([&] {
    // The answer is queued before the menu is chosen, because it has to run while the dialog that
    // Choose opens is on the screen.
    d.Answer_([&](QWidget* w) {
      CConfigPropertieSheet* s = SheetOf(w);
      ASSERT_NE(s, nullptr);
      tabs = Tabs(w);
      firstIsParameters = s->GetActivePage() == &s->m_pageParameters;
      apply = Button(w, "Save") ? "Save" : "";
      applyEnabled = Button(w, "Save") && Button(w, "Save")->isEnabled();
      Shot(w, "quintra_settings_parameters.png");
      ShowTab(w, 1);
      // Gathers the captions of labels, buttons and group boxes into one list, so the check at the
      // end does not depend on which kind of widget carries a text.
      for (QWidget* c : Widget(s->m_pageColors)->findChildren<QWidget*>()) {
        if (auto* l = qobject_cast<QLabel*>(c)) labels.push_back(l->text().toStdString());
        if (auto* b = qobject_cast<QAbstractButton*>(c)) labels.push_back(b->text().toStdString());
        if (auto* g = qobject_cast<QGroupBox*>(c)) labels.push_back(g->title().toStdString());
      }
      Shot(w, "quintra_settings_colors.png");
      ShowTab(w, 2);
      Shot(w, "quintra_settings_export_import.png");
      Press(w, "Cancel");
    });
    EXPECT_TRUE(Choose("&File", "P&references...")) << "without a font";
  });
  d.Then([&] {
    OpenFont(font);
    // Double-clicking the cell of character 65 opens its editor, whose menus the next two Choose
    // calls use. It stays open into the third step.
    ASSERT_NE(DoubleClickCell(FontView(), 65), nullptr);
    d.Answer_([&](QWidget* w) {
      editApply = Button(w, "Save") ? "Save" : "";
      Press(w, "Cancel");
    });
    EXPECT_TRUE(Choose("&Edit", "P&references...")) << "the character editor's";
  });
  d.Then([&] {
    d.Answer_([&](QWidget* w) { Press(w, "Cancel"); });
    EXPECT_TRUE(Choose("&File", "P&references...")) << "the editor's File menu";
  });
  d.Then([] { Quit(); });
  RunShipped({}, d);
  EXPECT_FALSE(d.unexpected);
  // One entry for each Choose, so neither opening nor cancelling the sheet brought up a further
  // dialog.
  ASSERT_EQ(d.seen.size(), 3u);
  for (const Seen& s : d.seen) EXPECT_EQ(s.kind + ":" + s.text, "dialog:Settings");
  EXPECT_EQ(tabs, (std::vector<std::string>{"Parameters", "Colors and Guidelines", "Font Export/Import Settings"}));
  EXPECT_TRUE(firstIsParameters);
  EXPECT_EQ(apply, "Save");
  EXPECT_EQ(editApply, "Save");
  EXPECT_TRUE(applyEnabled) << "a shown page marks itself modified";
  // The captions are compared exactly, including the trailing space in "EM-Size ", so the spelling
  // here has to follow the screen.
  for (const char* label : {"Start Point", "Anchor Point", "Control Point", "Smooth Anchor", "Selected Point",
                            "Hide Control Points", "Guideline Origin: LSB", "Measurment Cursor Type", "Cross", "Arrow",
                            "Guideline Angle", "EM-Size ", "2. Square", "Size", "%", "Back to Default"})
    EXPECT_NE(std::find(labels.begin(), labels.end(), label), labels.end()) << label;
}

TEST_F(QuintraPreferences, ParametersShowTheValuesInUseCheckTheZoomAndGoBackToDefault) {
  // Each stored number differs from the default checked later, for example GridSteps 250 against
  // 300 and ShiftStep 7 against 15. The sensitivity of 6.9 separates cutting off, which shows 6,
  // from rounding, which would show 7.
  WriteProfile(
      "[GuideLines]\nGridSteps=250\nShiftStep=7\niDisconnectorOverlap=33\niSensitiveOfSelection=6.900000\n"
      "MarkSize=2\nfZoomFactor=3.500000\n[Settings]\nPolygonConer=6\nStarCorners=8\n");
  std::map<int, std::string> shown, defaults;
  bool large = false;
  std::vector<bool> stayed;
  std::vector<Seen> seen;
  std::pair<int, int> switches;
  std::string saves;
  {
    // The inner scope ends the first Driver before the second run creates its own, which is why
    // the dialogs seen are copied out of it.
    Driver d;
    // Typed, then "Save": refused with the message (and put right), or taken.
    struct Entry {
      int id;
      const char* text;
      const char* message;
      const char* fixed;
    };
    // The last two entries are the limits of the zoom range and must be accepted. The corrections
    // restore a valid value, so the next refusal can come only from the field just typed.
    const Entry entries[] = {{1017, "0.5", "Please enter a number between 1 and 10.", "3.5"},
                             {1017, "12", "Please enter a number between 1 and 10.", "3.5"},
                             {1028, "abc", "Please enter an integer.", "250"},
                             {1013, "4.5", "Please enter an integer.", "6"},
                             {1017, "1", nullptr, nullptr},
                             {1017, "10", nullptr, nullptr}};
    d.Then([&] {
      d.Answer_([&](QWidget* w) {
        CConfigPropertieSheet* s = SheetOf(w);
        ASSERT_NE(s, nullptr);
        Parameters& p = s->m_pageParameters;
        for (int id : {1002, 1028, 1013, 1016, 1029, 1014, 1017}) shown[id] = TextOf(p, id);
        large = Checked(p, 1155);
        for (const Entry& e : entries) {
          Type(p, e.id, e.text);
          // The message appears inside the press of "Save", so its Return key is queued first.
          // Accepted entries queue nothing because no message is expected.
          if (e.message) d.Answer_(PressKey(Qt::Key_Return));
          Press(w, "Save");
          stayed.push_back(w->isVisible() && s->GetActivePage() == &p);
          // The last entry has no correction, so the zoom field still holds 10 when Back to
          // Default is clicked. That is where the 10.0 expected among the defaults comes from.
          if (e.fixed) Type(p, e.id, e.fixed);
        }
        saves = Value("GuideLines", "GridSteps");
        ClickOn(p, 1041);
        for (int id : {1002, 1028, 1013, 1016, 1029, 1014, 1017}) defaults[id] = TextOf(p, id);
        // 420 is neither the stored 250 nor the default 300, so finding it in the profile at the
        // end shows that it came from this page through OK.
        Type(p, 1028, "420");
        ClickOn(p, 1153);  // "small"
        ClickOn(p, 1107);                    // the coordinate popup
        p.CheckDlgButton(1124, BST_CHECKED);  // the preview switch (not shown)
        Press(w, "OK");
      });
      EXPECT_TRUE(Choose("&File", "P&references..."));
    });
    d.Then([&] {
      // Read in a step of its own, after OK has closed the sheet and before Quit ends the
      // application.
      switches = {QuintraApp()->m_display.SheetValue1, QuintraApp()->m_display.SheetValue2};
      Quit();
    });
    RunShipped({}, d);
    EXPECT_FALSE(d.unexpected);
    seen = d.seen;
  }
  EXPECT_EQ(shown[1028], "250");
  EXPECT_EQ(shown[1029], "7");
  EXPECT_EQ(shown[1002], "33");
  EXPECT_EQ(shown[1016], "6") << "the sensitivity's whole part";
  EXPECT_EQ(shown[1013], "6");
  EXPECT_EQ(shown[1014], "8");
  // Compared as a number, so "3.5" and "3.500000" both pass.
  EXPECT_EQ(std::atof(shown[1017].c_str()), 3.5);
  EXPECT_TRUE(large);
  // One sheet and four messages: the entries 0.5, 12, abc and 4.5 are refused, while 1 and 10 add
  // nothing. Index 0 is the sheet, so the messages start at 1.
  ASSERT_EQ(seen.size(), 5u);
  EXPECT_EQ(seen[1].text, "Please enter a number between 1 and 10.");
  EXPECT_EQ(seen[2].text, "Please enter a number between 1 and 10.");
  EXPECT_EQ(seen[3].text, "Please enter an integer.");
  EXPECT_EQ(seen[4].text, "Please enter an integer.");
  EXPECT_EQ(stayed, std::vector<bool>(6, true)) << "Save keeps the sheet open, taken or not";
  EXPECT_EQ(saves, "250") << "the accepted Save wrote the profile";
  EXPECT_EQ(defaults[1028], "300");
  EXPECT_EQ(defaults[1016], "10");
  EXPECT_EQ(defaults[1002], "100");
  EXPECT_EQ(defaults[1029], "15");
  EXPECT_EQ(defaults[1013], "4");
  EXPECT_EQ(defaults[1014], "5");
  EXPECT_EQ(std::atof(defaults[1017].c_str()), 10.0) << "the zoom factor keeps what was typed";
  EXPECT_EQ(switches, (std::pair<int, int>(1, 1))) << "OK took the switches into the application";
  // OK took the page into the application; the exit wrote it.
  EXPECT_EQ(Value("GuideLines", "GridSteps"), "420");
  EXPECT_EQ(Value("GuideLines", "MarkSize"), "0");
  EXPECT_EQ(Value("GuideLines", "ShiftStep"), "15");
  EXPECT_EQ(std::atof(Value("GuideLines", "fZoomFactor").c_str()), 10.0);

  // The two switches are kept only while the program runs.
  Driver again;
  // Both start as true, so the false expected below can come only from reading the sheet in the
  // second run.
  bool popup = true, preview = true;
  again.Then([&] {
    again.Answer_([&](QWidget* w) {
      popup = Checked(SheetOf(w)->m_pageParameters, 1107);
      preview = Checked(SheetOf(w)->m_pageParameters, 1124);
      Press(w, "Cancel");
    });
    EXPECT_TRUE(Choose("&File", "P&references..."));
  });
  again.Then([] { Quit(); });
  RunShipped({}, again);
  EXPECT_FALSE(again.unexpected);
  ASSERT_EQ(again.seen.size(), 1u);
  EXPECT_FALSE(popup);
  EXPECT_FALSE(preview);
}

TEST_F(QuintraPreferences, ColorsBackToDefaultPutsInTheFactoryRowsButKeepsAngleSecondSquareAndSize) {
  // Every colour is stored as 255, pure red, which none of the factory rows uses, so a row that
  // was not reset stands out. The angle 12, the second square and its size 80 are stored to show
  // that they survive the reset.
  WriteProfile(
      "[GuideLines]\nMeasureCursor=2\nGuideLineAngle=12\nIsBaseLineSet=0\nIsFrame15000Set=0\nIsGridsSet=1\n"
      "IsMarksSet=1\nHideControlPoints=1\nIsShiftVGuideLineSet=0\nIsLSBRSBGuideLineSet=0\nDisplayFrameSize=9000\n"
      "[COLOR]\nStartColor=255\nCornerColor=255\nCurveColor=255\nTangentColor=255\nPointSelCol=255\nGrids=255\n"
      "Frame15000=255\nCrossCursor=255\nMeasureCursorColor=255\nBackgroundQK=255\nOverlapColor=255\n"
      "[PrintOptions]\nSecondRectangle=1\nSecondRectPercent=80\n");
  Driver d;
  bool arrowFirst = false, crossAfter = false;
  std::map<int, COLORREF> swatches;
  std::map<int, bool> checks;
  std::string angle, em, size;
  bool secondSquare = false;
  d.Then([&] {
    d.Answer_([&](QWidget* w) {
      CConfigPropertieSheet* s = SheetOf(w);
      ASSERT_NE(s, nullptr);
      ShowTab(w, 1);
      CColorConfig& c = s->m_pageColors;
      // The stored cursor 2 has to appear as "Arrow" alone, so both radio buttons are looked at.
      arrowFirst = Checked(c, 1091) && !Checked(c, 1090);
      ClickOn(c, IDC_BACK_TO_DEFAULT);
      // Each id must belong to a CColorButton, as the result of the cast is used directly. The
      // list has to hold the same ids as the factory table below.
      for (int id : {1004, 1005, 1006, 1007, 1010, 1012, 1030, 1009, 1015, 1018, 1017, 1011, 1029, 1036, 1024, 1027,
                     1034, 1026, 1025, 1023, 1022})
        swatches[id] = dynamic_cast<editorkit::CColorButton*>(c.GetDlgItem(id))->m_color;
      for (int id : {1031, 1032, 1156, 1037, 1028, 1016, 1021, 1033, 1020, 1019, 1013}) checks[id] = Checked(c, id);
      crossAfter = Checked(c, 1090);
      angle = TextOf(c, 1104), em = TextOf(c, 1035), size = TextOf(c, 1045);
      secondSquare = Checked(c, 1044);
      Shot(w, "quintra_settings_colors_default.png");
      Press(w, "Cancel");
    });
    EXPECT_TRUE(Choose("&File", "P&references..."));
  });
  // Cancel took nothing: the stored cursor 2 shows "Arrow" again, and OK stores 0.
  bool arrowAgain = false;
  // Starts at -1 because 0 is the value expected after OK.
  int measureAfterOk = -1;
  COLORREF startAfterCancel = 0;
  d.Then([&] {
    // Taken before the sheet opens again, so it shows what Cancel left in the application.
    startAfterCancel = QuintraApp()->m_colors.StartColor;
    d.Answer_([&](QWidget* w) {
      ShowTab(w, 1);
      arrowAgain = Checked(SheetOf(w)->m_pageColors, 1091);
      Press(w, "OK");
    });
    EXPECT_TRUE(Choose("&File", "P&references..."));
  });
  d.Then([&] {
    measureAfterOk = QuintraApp()->m_display.MeasureCursor;
    Quit();
  });
  RunShipped({}, d);
  EXPECT_FALSE(d.unexpected);
  EXPECT_TRUE(arrowFirst);
  // The values are COLORREFs in blue, green, red order: 0x1C58FF is red 255, green 88, blue 28. An
  // id missing from swatches would read as 0 through operator[], the same as a black row, so keep
  // both lists equal.
  const std::map<int, COLORREF> factory = {
      {1004, 0x1C58FF}, {1005, 0x8C0500}, {1006, 0x8C0500}, {1007, 0x1C58FF}, {1010, 0x7612BF}, {1012, 0x000000},
      {1030, 0x000000}, {1009, 0x806633}, {1015, 0x806633}, {1018, 0xFFFFFF}, {1017, 0x000000}, {1011, 0xC0C0C0},
      {1029, 0x330080}, {1036, 0x1C58FF}, {1024, 0x000000}, {1027, 0xCCCCCC}, {1034, 0x1C58FF}, {1026, 0x1C58FF},
      {1025, 0x8C0500}, {1023, 0x000000}, {1022, 0x000000}};
  for (const auto& [id, color] : factory) EXPECT_EQ(swatches[id], color) << id;
  const std::map<int, bool> factoryChecks = {{1031, false}, {1032, false}, {1156, false}, {1037, true},
                                             {1028, false}, {1016, true},  {1021, false}, {1033, true},
                                             {1020, false}, {1019, true},  {1013, false}};
  for (const auto& [id, on] : factoryChecks) EXPECT_EQ(checks[id], on) << id;
  EXPECT_TRUE(crossAfter);
  EXPECT_EQ(em, "15000");
  EXPECT_EQ(std::atof(angle.c_str()), 12.0) << "Guideline Angle stays";
  EXPECT_TRUE(secondSquare) << "2. Square stays";
  EXPECT_EQ(std::atof(size.c_str()), 80.0) << "Size stays";
  EXPECT_EQ(startAfterCancel, 255u) << "Back to Default touches the application only when applied";
  EXPECT_TRUE(arrowAgain);
  EXPECT_EQ(measureAfterOk, 0);
  EXPECT_EQ(Value("COLOR", "OverlapColor"), "255") << "the row without a control is carried through OK";
}

TEST_F(QuintraPreferences, ValuesOutsideTheirRangeKeepTheSheetOpenOnTheColourPage) {
  struct Case {
    int id;
    const char* text;
    const char* message;
    const char* fixed;
  };
  // The last correction of each field is what the final OK takes: 10 for 1045, 15000 for 1035 and
  // 20 for 1104. These are the three values expected at the end.
  const Case cases[] = {
      {1045, "200", "Please enter a number between 10 and 150.", "150"},
      {1045, "9.5", "Please enter a number between 10 and 150.", "10"},
      {1035, "40000", "Please enter an integer between 0 and 32767.", "32767"},
      {1035, "-5", "Please enter a positive integer.", "15000"},
      {1104, "steep", "Please enter a number.", "20"},
  };
  Driver d;
  std::vector<bool> open;
  d.Then([&] {
    d.Answer_([&](QWidget* w) {
      CConfigPropertieSheet* s = SheetOf(w);
      ShowTab(w, 1);
      for (const Case& c : cases) {
        Type(s->m_pageColors, c.id, c.text);
        d.Answer_(PressKey(Qt::Key_Return));
        Press(w, "OK");
        // A refused OK must leave the sheet visible and on this page, which also lets the loop go
        // on using the same sheet for the next case.
        open.push_back(w->isVisible() && s->GetActivePage() == &s->m_pageColors);
        Type(s->m_pageColors, c.id, c.fixed);
      }
      Press(w, "OK");
    });
    EXPECT_TRUE(Choose("&File", "P&references..."));
  });
  float percent = 0, angle = 0;
  int em = 0;
  d.Then([&] {
    percent = QuintraApp()->m_print.SecondRectPercent, angle = QuintraApp()->m_display.GuideLineAngle;
    em = QuintraApp()->m_display.DisplayFrameSize;
    Quit();
  });
  RunShipped({}, d);
  EXPECT_FALSE(d.unexpected);
  // The sheet comes first and then one message for each case, so the message for cases[i] is at i
  // + 1.
  ASSERT_EQ(d.seen.size(), 1u + std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(d.seen[i + 1].kind + ":" + d.seen[i + 1].text, std::string("message:") + cases[i].message) << cases[i].text;
  EXPECT_EQ(open, std::vector<bool>(std::size(cases), true));
  EXPECT_EQ(percent, 10.0f);
  EXPECT_EQ(em, 15000);
  EXPECT_EQ(angle, 20.0f);
}

// Colours chosen in one editor show there and in editors opened later, not in the other
// editors already open.
TEST_F(QuintraPreferences, EditPreferencesReachesItsEditorAndLaterOnesOnly) {
  const std::string font = Font();
  // Zero outline pixels are expected in the other editor, so this colour must be one that an
  // editor does not otherwise draw with.
  const COLORREF chosen = RGB(1, 2, 3), outline = RGB(200, 0, 150);
  // The pixels of a colour in an editor's drawing.
  const auto Pixels = [](quintra::ViewCharEditor* editor, COLORREF c) {
    const QImage image = Widget(*editor)->grab().toImage();
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) n += image.pixel(x, y) == qRgb(GetRValue(c), GetGValue(c), GetBValue(c));
    return n;
  };
  int callerOutline = 0, otherOutline = 0;
  Driver d;
  quintra::ViewCharEditor *other = nullptr, *caller = nullptr;
  COLORREF before = 0, callerStart = 0, otherStart = 0, laterStart = 0, appStart = 0;
  int callerGrid = -1, otherGrid = -1, laterGrid = -1;
  d.Then([&] {
    OpenFont(font);
    // The order matters: the editor opened last is the active one, and Edit>Preferences acts on
    // it.
    other = DoubleClickCell(FontView(), 66);
    caller = DoubleClickCell(FontView(), 65);  // the active editor
    ASSERT_NE(other, nullptr);
    ASSERT_NE(caller, nullptr);
    ASSERT_NE(other, caller);
    before = caller->m_colors.StartColor;
    d.Answer_([&](QWidget* w) {
      ShowTab(w, 1);
      // Each colour is queued just before the click that opens its dialog, so the first goes to
      // Start Point and the second to Outline Color.
      d.Answer_(PickColor(chosen));
      ClickOn(SheetOf(w)->m_pageColors, 1004);  // Start Point
      d.Answer_(PickColor(outline));
      ClickOn(SheetOf(w)->m_pageColors, 1012);  // Outline Color
      ClickOn(SheetOf(w)->m_pageColors, 1021);  // Grid
      Press(w, "OK");
    });
    EXPECT_TRUE(Choose("&Edit", "P&references..."));
  });
  d.Then([&] {
    platform::PumpFor(10);
    callerOutline = Pixels(caller, outline), otherOutline = Pixels(other, outline);
    callerStart = caller->m_colors.StartColor, otherStart = other->m_colors.StartColor;
    callerGrid = caller->m_settings.IsGridsSet, otherGrid = other->m_settings.IsGridsSet;
    appStart = QuintraApp()->m_colors.StartColor;
    // Character 67 has had no editor so far, so this one is created after OK has changed the
    // application's colours.
    quintra::ViewCharEditor* later = DoubleClickCell(FontView(), 67);
    ASSERT_NE(later, nullptr);
    laterStart = later->m_colors.StartColor, laterGrid = later->m_settings.IsGridsSet;
    Screenshot("quintra_settings_editor_colors.png");
    Quit();
  });
  RunShipped({}, d);
  EXPECT_FALSE(d.unexpected);
  // The sheet and the two colour dialogs, with the sheet first because it was opened first.
  ASSERT_EQ(d.seen.size(), 3u);
  EXPECT_EQ(d.seen[0].text, "Settings");
  // Guards the comparisons below: if the starting colour were already the chosen one, they could
  // not tell the editors apart.
  EXPECT_NE(before, chosen);
  EXPECT_GT(callerOutline, 20) << "the calling editor draws the outline in the new colour";
  EXPECT_EQ(otherOutline, 0) << "the other open editor keeps its own";
  EXPECT_EQ(callerStart, chosen);
  EXPECT_EQ(callerGrid, 1);
  EXPECT_EQ(appStart, chosen);
  EXPECT_EQ(otherStart, before) << "another open editor keeps its colours";
  EXPECT_EQ(otherGrid, 0);
  EXPECT_EQ(laterStart, chosen) << "an editor opened later starts from the application's";
  EXPECT_EQ(laterGrid, 1);
}

// "Save" then Cancel keeps the colour page in the application and the profile, but not in
// the calling editor.
TEST_F(QuintraPreferences, SaveThenCancelKeepsTheApplicationAndTheProfileButNotTheEditor) {
  const std::string font = Font();
  const COLORREF saved = RGB(40, 50, 60);
  Driver d;
  quintra::ViewCharEditor* caller = nullptr;
  COLORREF before = 0, editorStart = 0, appStart = 0;
  int marksBefore = -1, editorMarks = -1, appMarks = -1;
  std::string profileStart, profileMarks;
  d.Then([&] {
    OpenFont(font);
    caller = DoubleClickCell(FontView(), 65);
    ASSERT_NE(caller, nullptr);
    before = caller->m_colors.StartColor, marksBefore = caller->m_settings.IsMarksSet;
    d.Answer_([&](QWidget* w) {
      ShowTab(w, 1);
      d.Answer_(PickColor(saved));
      ClickOn(SheetOf(w)->m_pageColors, 1004);
      // A click toggles the box, so the expected 1 depends on the marks being off at the start,
      // which marksBefore confirms.
      ClickOn(SheetOf(w)->m_pageColors, 1032);  // Show Marks
      // "Save" applies the page and leaves the sheet open, so Cancel can still be pressed to close
      // it without OK.
      Press(w, "Save");
      Press(w, "Cancel");
    });
    EXPECT_TRUE(Choose("&Edit", "P&references..."));
  });
  d.Then([&] {
    editorStart = caller->m_colors.StartColor, editorMarks = caller->m_settings.IsMarksSet;
    appStart = QuintraApp()->m_colors.StartColor, appMarks = QuintraApp()->m_display.IsMarksSet;
    // The profile has to be read before Quit, because the exit writes it as well and would hide
    // whether "Save" had done so.
    profileStart = Value("COLOR", "StartColor"), profileMarks = Value("GuideLines", "IsMarksSet");
    Quit();
  });
  RunShipped({}, d);
  EXPECT_FALSE(d.unexpected);
  EXPECT_EQ(marksBefore, 0);
  EXPECT_EQ(appStart, saved);
  EXPECT_EQ(appMarks, 1);
  // The profile holds a colour as one decimal number: RGB(40, 50, 60) is 40 + 50 * 256 + 60 *
  // 65536 = 3945000.
  EXPECT_EQ(profileStart, std::to_string(saved)) << "Save wrote the profile at once";
  EXPECT_EQ(profileMarks, "1");
  EXPECT_EQ(editorStart, before) << "the calling editor takes the sheet only with OK";
  EXPECT_EQ(editorMarks, marksBefore);
}

}  // namespace
