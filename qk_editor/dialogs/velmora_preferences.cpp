/*
 * Ties the controls of two preference pages, Colors and Parameters, to the application's settings,
 * colour and print blocks, and lays those pages out. Control numbers join the two halves:
 * MakeProgram names a number with the block member behind it, and the templates built at
 * registration place a control with that number. Registration has to come before the sheet is run,
 * since it installs the program and supplies the templates and the caption.
 */
#include "velmora_preferences.h"

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "velmora_color_dialogs.h"
#include "preferences_sheet.h"
#include "string_table.h"
#include "velmora_app.h"

namespace {
using editorkit::ColorPageRow;
using editorkit::SheetBlocks;
using editorkit::CheckRow;
using editorkit::SwatchRow;
using namespace editorkit::preference_controls;

// The application's blocks as the sheet reaches them.
using VelmoraPreferences =
    editorkit::AppBlockPreferences<CVelmoraApp, VelmoraSettings, VelmoraColors, VelmoraPrintOptions>;

editorkit::PreferencesProgram MakeProgram() {
  // Static because p.settings takes its address below and p is returned by value: the returned
  // copy still points at this object after the function has ended.
  static VelmoraPreferences settings({&VelmoraApp, &CVelmoraApp::m_settings, &CVelmoraApp::m_colors,
                                      &CVelmoraApp::m_factory, &CVelmoraApp::m_factoryColors, &CVelmoraApp::m_print,
                                      &VelmoraSettings::IsPopup, &VelmoraSettings::UsePreview,
                                      &CVelmoraApp::ResetPrintOptions});
  editorkit::PreferencesProgram p;
  using C = CColorConfig;
  using B = SheetBlocks;
  p.colors.templateId = IDD_COLOR_CONFIG;
  // A row joins a control number and its label to a dialog member and a block member. An option
  // with both a check and a colour takes two rows: the grid has swatch 1027 on Grids and check
  // 1021 on IsGridsSet. A number changed here must change in the Colors template too.
  p.colors.rows = {
      SwatchRow(1004, "Start Point", &C::m_btnStart, &B::StartColor),
      SwatchRow(1005, "Corner Point", &C::m_btnCorner, &B::CornerColor),
      SwatchRow(1006, "Curve Point", &C::m_btnCurve, &B::CurveColor),
      SwatchRow(1007, "Tangent Point", &C::m_btnTangent, &B::TangentColor),
      SwatchRow(1010, "Selected Point", &C::m_btnPointSel, &B::PointSelCol),
      SwatchRow(1008, "Self-Overlap", &C::m_btnOverlap, &B::OverlapColor),
      SwatchRow(1012, "Outline Color", &C::m_btnOutline, &B::OutlineColor),
      SwatchRow(1030, "Fill Color", &C::m_btnFill, &B::FillDisplay),
      SwatchRow(1015, "QK Background", &C::m_btnBackgroundQK, &B::BackgroundQK),
      SwatchRow(1009, "SC Background", &C::m_btnBackgroundSC, &B::BackgroundSC),
      SwatchRow(1017, "Preview Color", &C::m_btnPreviewText, &B::colPreviewCharTxt),
      SwatchRow(1018, "Preview Bg", &C::m_btnPreviewBk, &B::PreviewCharBKColor),
      SwatchRow(1011, "Guideline Color", &C::m_btnGuideLine, &B::FitToGuideLine),
      SwatchRow(1029, "Cross Cursor", &C::m_btnCrossCursor, &B::CrossCursor),
      SwatchRow(1036, "Measurment Cursor Type", &C::m_btnMeasureCursor, &B::MeasureCursorColor),
      SwatchRow(1024, "Base Line", &C::m_btnBaseLine, &B::BaseLine),
      SwatchRow(1027, "Grid", &C::m_btnGrid, &B::Grids),
      SwatchRow(1034, "LSB/RSB line", &C::m_btnLSBRSB, &B::LSBRSBGuideLine),
      SwatchRow(1026, "LSB/RSB Box", &C::m_btnSideBearing, &B::SideBearing),
      SwatchRow(1025, "EM-Square", &C::m_btnEmSquare, &B::Frame15000),
      SwatchRow(1023, "2. Square", &C::m_btnSecondSquare, &B::YMinMax, RGB(0, 0, 0)),
      SwatchRow(1022, "Bounding Box", &C::m_btnBoundingBox, &B::XMinMax, RGB(0, 0, 0)),
      CheckRow(1031, "Filled Display", &C::m_bFillDisplay, &B::IsFillDisplaySet),
      CheckRow(1032, "Show Marks", &C::m_bMarks, &B::IsMarksSet),
      CheckRow(1028, "Cross Cursor", &C::m_bCrossCursor, &B::IsCrossCursorSet),
      CheckRow(1016, "Base Line", &C::m_bBaseLine, &B::IsBaseLineSet),
      CheckRow(1021, "Grid", &C::m_bGrid, &B::IsGridsSet),
      CheckRow(1033, "LSB/RSB line", &C::m_bLSBRSB, &B::IsLSBRSBGuideLineSet),
      CheckRow(1020, "LSB/RSB Box", &C::m_bSideBearing, &B::IsSideBearingSet),
      CheckRow(1019, "EM-Square", &C::m_bEmSquare, &B::IsFrame15000Set),
      CheckRow(1013, "Bounding Box", &C::m_bBoundingBox, &B::IsXMinMaxSet),
      CheckRow(1037, "Guideline Origin: LSB", &C::m_bGuideLineOrigin, &B::IsShiftVGuideLineSet),
  };
  // The LSB/RSB line reaches the application only with OK.
  for (ColorPageRow& row : p.colors.rows)
    if (row.control == 1034 || row.control == 1033) row.savedBySave = false;
  // These controls have no row above, so their numbers are given singly: 1002 is EM-Size, 1104 the
  // guideline angle and 1123 the "2. Square" check.
  p.colors.emSizeEdit = 1002, p.colors.angleEdit = 1104, p.colors.secondSquareCheck = 1123;
  p.colors.secondSizeEdit = 1124, p.colors.secondSizeMin = 1.0f, p.colors.secondSizeMax = 100.0f;
  editorkit::ParametersLayout& l = p.parameters;
  l.templateId = IDD_PARAMETERS;
  l.backToDefault = IDC_BACK_TO_DEFAULT;
  l.unsignedFields = true;
  l.gridRange = std::pair<UINT, UINT>(5, 32000);
  l.overlap = 100, l.grid = 0, l.polygon = 0, l.sensitivity = 0, l.step = 0, l.star = 0, l.popup = 0, l.preview = 0;
  l.zoom = 0.0f;
  l.markSize = 0;
  p.settings = &settings;
  return p;
}

}  // namespace

void RegisterPreferencesResources() {
  // Built on the first call and kept until the program ends, because InstallPreferences is given
  // its address. A second call installs the same object again.
  static const editorkit::PreferencesProgram program = MakeProgram();
  editorkit::InstallPreferences(&program);
  RegisterColorButtonText();
  platform::RegisterStrings({{IDS_SETTINGS_CAPTION, "Settings"}});
  std::vector<ControlTemplate> colors = {Group("Point Colors", 7, 4, 150, 92)};
  // Six rows, 13 units apart, begin at 16, 29, 42, 55, 68 and 81, inside the group that ends at 4
  // + 92 = 96. A seventh would start at 94 and cross the frame.
  AddSwatchColumn(colors,
                  {{"Start Point", 1004}, {"Corner Point", 1005}, {"Curve Point", 1006}, {"Tangent Point", 1007},
                   {"Selected Point", 1010}, {"Self-Overlap", 1008}},
                  14, 80, 120, 16, 13);
  colors.push_back(Group("Display Colors", 7, 98, 150, 104));
  AddSwatchColumn(colors,
                  {{"Outline Color", 1012}, {"Fill Color", 1030}, {"QK Background", 1015}, {"SC Background", 1009},
                   {"Preview Color", 1017}, {"Preview Bg", 1018}, {"Guideline Color", 1011}},
                  14, 80, 120, 110, 13);
  colors.push_back(Group("Options", 162, 4, 170, 50));
  colors.push_back(CheckControl(1031, "Filled Display", 170, 16, 100));
  colors.push_back(CheckControl(1032, "Show Marks", 170, 28, 100));
  colors.push_back(CheckControl(1028, "Cross Cursor", 170, 40, 100));
  colors.push_back(SwatchControl(1029, 296, 40));
  colors.push_back(Group("Guidelines and additional character information", 162, 56, 170, 176));
  colors.push_back(CheckControl(1037, "Guideline Origin: LSB", 170, 68, 120));
  colors.push_back(Label("Guideline Angle", 170, 82, 70));
  colors.push_back(Edit(1104, 244, 81, 46));
  AddCheckSwatchColumn(colors,
                       {{1016, "Base Line", 1024}, {1021, "Grid", 1027}, {1033, "LSB/RSB line", 1034},
                        {1020, "LSB/RSB Box", 1026}, {1019, "EM-Square", 1025}},
                       170, 100, 296, 97, 13);
  // The 5 is the number of rows in the column above: 97 + 5 * 13 = 162 is the first free line.
  // Adding a row there means raising it here, or the controls overlap. From here y moves down by
  // hand: "2. Square" at 177, its size at 190 and Bounding Box at 205, above the group's end at 56
  // + 176 = 232.
  int y = 97 + 5 * 13;
  colors.push_back(Label("EM-Size", 180, y + 1, 50));
  colors.push_back(Edit(1002, 244, y, 46));
  y += 15;
  colors.push_back(CheckControl(1123, "2. Square", 170, y, 100));
  colors.push_back(SwatchControl(1023, 296, y));
  y += 13;
  colors.push_back(Label("Size, in %", 180, y + 1, 50));
  colors.push_back(Edit(1124, 244, y, 46));
  y += 15;
  colors.push_back(CheckControl(1013, "Bounding Box", 170, y, 100));
  colors.push_back(SwatchControl(1022, 296, y));
  colors.push_back(Group("Measurment Cursor Type", 7, 204, 150, 28));
  // WS_GROUP starts the radio group and 1091 goes without it, so that choosing one of the two
  // buttons clears the other.
  colors.push_back({1090, "BUTTON", "Cross", WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, 14, 216, 40, 10});
  colors.push_back({1091, "BUTTON", "Arrow", WS_VISIBLE | BS_AUTORADIOBUTTON, 60, 216, 40, 10});
  colors.push_back(SwatchControl(1036, 120, 216));
  colors.push_back({IDC_BACK_TO_DEFAULT, "BUTTON", "Back to Default", WS_VISIBLE | WS_TABSTOP, 7, 238, 70, 14});

  // Control numbers are local to a page: 1002 is the overlap here and EM-Size on the Colors page,
  // while 1124 is a check here and an edit there. A control must therefore be looked up in its own
  // page's window.
  std::vector<ControlTemplate> params = {
      Label("Disconnector Overlap (units)", 7, 10, 110), Edit(1002, 130, 9, 50),
      Label("Cursor sensitivity (units)", 7, 26, 110),   Edit(1016, 130, 25, 50),
      Label("Zoom factor", 7, 42, 110),                  Edit(1017, 130, 41, 50),
      Label("Grid Step (units)", 7, 58, 110),            Edit(1028, 130, 57, 50),
      Label("Step Shift (units)", 7, 74, 110),           Edit(1029, 130, 73, 50),
      Group("Construction Parameters", 7, 92, 190, 44),  Label("Polygon Order", 14, 104, 100),
      Edit(1013, 130, 103, 50),                          Label("Nr. of Star corners", 14, 119, 100),
      Edit(1014, 130, 118, 50),                          CheckControl(1107, "Coordinate Popup", 7, 144, 120),
      CheckControl(1124, "Show preview char", 7, 158, 120),
      {IDC_BACK_TO_DEFAULT, "BUTTON", "Back to Default", WS_VISIBLE | WS_TABSTOP, 7, 176, 70, 14},
  };
  // Both pages are child windows of the same size. The lowest control of the Colors page ends at
  // 238 + 14 = 252 of 258, so a further line of controls needs a taller template.
  platform::RegisterDialogTemplates({{IDD_COLOR_CONFIG, "Colors", WS_CHILD | WS_CAPTION, 0, 0, 340, 258, colors},
                                     {IDD_PARAMETERS, "Parameters", WS_CHILD | WS_CAPTION, 0, 0, 340, 258, params}});
}


// Adds the caption's number to the call. The editorkit qualifier is needed: the bare name would
// find this two-argument function and not compile.
bool velmora::RunPreferencesSheet(VelmoraSettings* settings, VelmoraColors* colors) {
  return editorkit::RunPreferencesSheet(IDS_SETTINGS_CAPTION, settings, colors);
}
