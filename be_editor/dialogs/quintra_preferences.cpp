// Quintra's Settings sheet: its templates, the rows of the colour page and the
// application's blocks as the sheet reaches them.
#include "quintra_preferences.h"

#include <vector>

#include "preferences_sheet.h"
#include "quintra_app.h"
#include "string_table.h"

namespace quintra {
namespace {
using editorkit::CarriedColor;
using editorkit::CarriedFlag;
using editorkit::CheckRow;
using editorkit::ColorPageRow;
using editorkit::SheetBlocks;
using editorkit::SwatchRow;
using namespace editorkit::preference_controls;

// The application's blocks as the sheet reaches them; the two switches live in the
// display block's sheet words, which are never stored.
using QuintraPreferences = editorkit::AppBlockPreferences<CQuintraApp, DisplayBlock, ColorBlock, PrintOptions>;

// The colour page: control, label, setting and the value Back to Default puts in.
std::vector<ColorPageRow> ColorRows() {
  using C = CColorConfig;
  using B = SheetBlocks;
  // A row ties a control to a dialog member, to the setting behind it and to its default. The ids
  // must match those in ColorTemplate. Labels and member names differ in places (Anchor Point is
  // kept in CornerColor, 2. Square in YMinMax), so follow a row by its id and not by its name. The
  // two carried rows have no control: they name just a setting and its default. A label used
  // twice, such as Grid, belongs to a check box and to the swatch beside it.
  std::vector<ColorPageRow> rows = {
      SwatchRow(1004, "Start Point", &C::m_btnStart, &B::StartColor, 0x1C58FF),
      SwatchRow(1005, "Anchor Point", &C::m_btnCorner, &B::CornerColor, 0x8C0500),
      SwatchRow(1006, "Control Point", &C::m_btnCurve, &B::CurveColor, 0x8C0500),
      SwatchRow(1007, "Smooth Anchor", &C::m_btnTangent, &B::TangentColor, 0x1C58FF),
      SwatchRow(1010, "Selected Point", &C::m_btnPointSel, &B::PointSelCol, 0x7612BF),
      SwatchRow(1012, "Outline Color", &C::m_btnOutline, &B::OutlineColor, 0x000000),
      SwatchRow(1030, "Fill Color", &C::m_btnFill, &B::FillDisplay, 0x000000),
      SwatchRow(1009, "SC Background", &C::m_btnBackgroundSC, &B::BackgroundSC, 0x806633),
      SwatchRow(1015, "BE Background", &C::m_btnBackgroundQK, &B::BackgroundQK, 0x806633),
      SwatchRow(1018, "Preview Bg Color", &C::m_btnPreviewBk, &B::PreviewCharBKColor, 0xFFFFFF),
      SwatchRow(1017, "Preview Color", &C::m_btnPreviewText, &B::colPreviewCharTxt, 0x000000),
      SwatchRow(1011, "Guideline Color", &C::m_btnGuideLine, &B::FitToGuideLine, 0xC0C0C0),
      CarriedColor(&B::OverlapColor, 0xC0C0C0),
      CheckRow(1031, "Filled Display", &C::m_bFillDisplay, &B::IsFillDisplaySet, 0),
      CheckRow(1032, "Show Marks", &C::m_bMarks, &B::IsMarksSet, 0),
      CheckRow(1156, "Hide Control Points", &C::m_bHideControlPoints, &B::HideControlPoints, 0),
      CheckRow(1037, "Guideline Origin: LSB", &C::m_bGuideLineOrigin, &B::IsShiftVGuideLineSet, 1),
      CheckRow(1028, "Cross Cursor ", &C::m_bCrossCursor, &B::IsCrossCursorSet, 0),
      SwatchRow(1029, "Cross Cursor ", &C::m_btnCrossCursor, &B::CrossCursor, 0x330080),
      SwatchRow(1036, "Measurment Cursor Type", &C::m_btnMeasureCursor, &B::MeasureCursorColor, 0x1C58FF),
      CheckRow(1016, "Base Line", &C::m_bBaseLine, &B::IsBaseLineSet, 1),
      SwatchRow(1024, "Base Line", &C::m_btnBaseLine, &B::BaseLine, 0x000000),
      CheckRow(1021, "Grid", &C::m_bGrid, &B::IsGridsSet, 0),
      SwatchRow(1027, "Grid", &C::m_btnGrid, &B::Grids, 0xCCCCCC),
      CheckRow(1033, "LSB/RSB line", &C::m_bLSBRSB, &B::IsLSBRSBGuideLineSet, 1),
      SwatchRow(1034, "LSB/RSB line", &C::m_btnLSBRSB, &B::LSBRSBGuideLine, 0x1C58FF),
      CheckRow(1020, "LSB/RSB box", &C::m_bSideBearing, &B::IsSideBearingSet, 0),
      SwatchRow(1026, "LSB/RSB box", &C::m_btnSideBearing, &B::SideBearing, 0x1C58FF),
      CheckRow(1019, "EM-Square", &C::m_bEmSquare, &B::IsFrame15000Set, 1),
      SwatchRow(1025, "EM-Square", &C::m_btnEmSquare, &B::Frame15000, 0x8C0500),
      SwatchRow(1023, "2. Square", &C::m_btnSecondSquare, &B::YMinMax, 0x000000),
      CheckRow(1013, "Bounding Box", &C::m_bBoundingBox, &B::IsXMinMaxSet, 0),
      SwatchRow(1022, "Bounding Box", &C::m_btnBoundingBox, &B::XMinMax, 0x000000),
      CarriedFlag(&B::IsYMinMaxSet, 0),
  };
  return rows;
}

// Describes both pages to the shared sheet: template ids, colour rows, the controls that need
// special handling, and the access to the application's settings. The ids repeat those written in
// the two template functions, so a control renumbered there must be changed here too. The cap on
// the em size keeps it in signed 16 bits: 40000 would be read as 40000 - 65536 = -25536.
editorkit::PreferencesProgram MakeProgram() {
  // Static because p.settings keeps its address after this function returns. The application is
  // handed over as a function and its blocks as member pointers, not as addresses inside an
  // existing object, so the same description serves whichever application object QuintraApp
  // returns.
  static QuintraPreferences settings({&QuintraApp, &CQuintraApp::m_display, &CQuintraApp::m_colors,
                                      &CQuintraApp::m_factoryDisplay, &CQuintraApp::m_factoryColors,
                                      &CQuintraApp::m_print, &DisplayBlock::SheetValue1, &DisplayBlock::SheetValue2,
                                      &CQuintraApp::RestoreDefaultSettings});
  editorkit::PreferencesProgram p;
  p.colors.templateId = IDD_COLOR_CONFIG;
  p.colors.rows = ColorRows();
  // Names the first button of the Cross and Arrow pair, 1090 and 1091. Neither has a row in
  // ColorRows, so the page learns of the pair from here.
  p.colors.crossRadio = 1090;
  p.colors.emSizeEdit = 1035, p.colors.angleEdit = 1104, p.colors.secondSquareCheck = 1044;
  // The second square's size is a percentage, as the % label beside its edit shows, and its limits
  // are 10 and 150.
  p.colors.secondSizeEdit = 1045, p.colors.secondSizeMin = 10.0f, p.colors.secondSizeMax = 150.0f;
  // The editors draw the em frame from the size's low 16 bits, signed: a larger size
  // would wrap round to another frame.
  p.colors.emSizeMax = 32767;
  // A reference, so the assignments below fill the p that is returned; a copy would lose them.
  editorkit::ParametersLayout& l = p.parameters;
  l.templateId = IDD_PARAMETERS;
  l.backToDefault = 1041;
  // The first of the three mark size buttons, which are numbered in a row: 1153 small, 1154
  // medium, 1155 large.
  l.markSizeRadio = 1153;
  p.settings = &settings;
  return p;
}

// Template 140 "Colors and Guidelines": the point and display colours on the left, the
// options on the right, the guide lines in two columns below.
DialogTemplate ColorTemplate() {
  // Controls are appended group by group, a group box ahead of what it encloses. The last two
  // numbers of a column call are its first row and the row spacing: five point colours from 14 in
  // steps of 11 end with a row at 58, inside a box that reaches 4 + 68 = 72.
  std::vector<ControlTemplate> c = {Group("Point Colors", 7, 4, 148, 68)};
  AddSwatchColumn(c,
                  {{"Start Point", 1004}, {"Anchor Point", 1005}, {"Control Point", 1006}, {"Smooth Anchor", 1007},
                   {"Selected Point", 1010}},
                  14, 80, 120, 14, 11);
  c.push_back(Group("Display Colors", 7, 74, 148, 80));
  // Seven rows have to fit here, so the spacing is 10: the last row is at 83 + 6 * 10 = 143, and
  // the box ends at 74 + 80 = 154. An eighth row at 153 would run over the border.
  AddSwatchColumn(c,
                  {{"Outline Color", 1012}, {"Fill Color", 1030}, {"SC Background", 1009}, {"BE Background", 1015},
                   {"Preview Bg Color", 1018}, {"Preview Color", 1017}, {"Guideline Color", 1011}},
                  14, 80, 120, 83, 10);
  c.push_back(Group("Options", 160, 4, 151, 150));
  c.push_back(CheckControl(1031, "Filled Display", 167, 14, 110));
  c.push_back(CheckControl(1032, "Show Marks", 167, 26, 110));
  c.push_back(CheckControl(1156, "Hide Control Points", 167, 38, 110));
  c.push_back(CheckControl(1037, "Guideline Origin: LSB", 167, 50, 110));
  c.push_back(CheckControl(1028, "Cross Cursor ", 167, 62, 100));
  c.push_back(SwatchControl(1029, 280, 62));
  c.push_back(Group("Measurment Cursor Type", 167, 76, 138, 26));
  c.push_back(Radio(1090, "Cross", 174, 87, 40, true));
  c.push_back(Radio(1091, "Arrow", 218, 87, 40, false));
  c.push_back(SwatchControl(1036, 274, 87));
  c.push_back(Label("Guideline Angle", 167, 110, 70));
  c.push_back(Edit(1104, 240, 109, 40));
  c.push_back(Group("Guidelines and additional character information", 7, 156, 304, 72));
  AddCheckSwatchColumn(c,
                       {{1016, "Base Line", 1024}, {1021, "Grid", 1027}, {1033, "LSB/RSB line", 1034},
                        {1020, "LSB/RSB box", 1026}},
                       14, 90, 110, 166, 11);
  // Check box 1044 is paired with swatch 1023 on the page but has no row in ColorRows; MakeProgram
  // names it as secondSquareCheck instead. The three rows start at 166, 177 and 188, which leaves
  // 199 free for the size edits.
  AddCheckSwatchColumn(c, {{1019, "EM-Square", 1025}, {1044, "2. Square", 1023}, {1013, "Bounding Box", 1022}}, 160,
                       90, 260, 166, 11);
  c.push_back(Label("EM-Size ", 160, 200, 36));
  c.push_back(Edit(1035, 196, 199, 36));
  c.push_back(Label("Size", 240, 200, 18));
  c.push_back(Edit(1045, 258, 199, 30));
  c.push_back(Label("%", 290, 200, 10));
  c.push_back(Button(IDC_BACK_TO_DEFAULT, "Back to Default", 14, 211, 70));
  // A page of the sheet is a child window, hence WS_CHILD in place of the popup style of the
  // dialogs; its caption text serves as the title on the tab.
  return {IDD_COLOR_CONFIG, "Colors and Guidelines", WS_CHILD | WS_CAPTION, 0, 0, 318, 230, c};
}

// Template 160 "Parameters".
DialogTemplate ParametersTemplate() {
  // Several ids here are also used on the colour page for other things: 1028 is the grid size here
  // and the cross cursor check there, 1016 the cursor sensitivity here and the base line check
  // there. This works because an id has to be unique only within its own template, so a control
  // must be looked up on its own page. The preview check added last lacks WS_VISIBLE, yet it
  // exists as a window and can still be found by its id.
  std::vector<ControlTemplate> c = {
      Label("Disconnector Overlap (units)", 7, 10, 110), Edit(1002, 130, 9, 50),
      Label("Grid Size (units)", 7, 25, 110),            Edit(1028, 130, 24, 50),
      Label("Cursor Sensitivity (pixel)", 7, 40, 110),   Edit(1016, 130, 39, 50),
      Label("Step Shift (units)", 7, 55, 110),           Edit(1029, 130, 54, 50),
      Label("Zoom factor", 7, 70, 110),                  Edit(1017, 130, 69, 50),
      Group("Construction Parameters", 7, 86, 180, 42),  Label("Polygon Order", 14, 97, 100),
      Edit(1013, 130, 96, 50),                           Label("Number of corners for Star", 14, 112, 110),
      Edit(1014, 130, 111, 50),                          CheckControl(1107, "Coordinate Popup", 7, 134, 120),
      Group("Mark Size", 192, 86, 60, 48),               Radio(1153, "small", 198, 97, 50, true),
      Radio(1154, "medium", 198, 108, 50, false),        Radio(1155, "large", 198, 119, 50, false),
      Button(1041, "Back to Default", 7, 150, 70),
  };
  // In the template, not shown.
  c.push_back({1124, "BUTTON", "Show preview char", WS_TABSTOP | BS_AUTOCHECKBOX, 130, 134, 110, 10});
  return {IDD_PARAMETERS, "Parameters", WS_CHILD | WS_CAPTION, 0, 0, 259, 170, c};
}
}  // namespace

void RegisterPreferencesResources() {
  // InstallPreferences receives the address, so the description must last as long as the program
  // runs; a plain local would leave a dangling pointer. MakeProgram runs on the first call only,
  // and a later call installs the same object again.
  static const editorkit::PreferencesProgram program = MakeProgram();
  editorkit::InstallPreferences(&program);
  platform::RegisterStrings({{IDS_SETTINGS_CAPTION, "Settings"}});
  platform::RegisterDialogTemplates({ColorTemplate(), ParametersTemplate()});
}

// Relies on RegisterPreferencesResources having run, since the caption text, both page templates
// and the program description come from there. The result is the shared sheet's own, passed on
// unchanged.
bool RunPreferencesSheet(DisplayBlock* display, ColorBlock* colors) {
  return editorkit::RunPreferencesSheet(IDS_SETTINGS_CAPTION, display, colors);
}

}  // namespace quintra
