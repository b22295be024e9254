/*
 * Builds the preferences sheet and carries its values between the settings blocks, the page
 * members and the controls. LoadFrom fills the members before the sheet is shown, the pages' data
 * exchange moves them to and from the controls, and StoreTo writes them back after OK. The Save
 * button takes a second path: each page's OnApply writes part of its values straight into the
 * application and saves them. Two tables tie the color buttons and most check boxes of the Colors
 * page to their settings, and loading, applying, resetting and storing all walk these tables.
 */
#include "preferences_sheet.h"

#include <string>
#include <utility>
#include <vector>

#include "string_table.h"
#include "velmora.h"

IMPLEMENT_DYNAMIC(CColorConfig, CPropertyPage)
IMPLEMENT_DYNAMIC(Parameters, CPropertyPage)
IMPLEMENT_DYNAMIC(CConfigPropertieSheet, CPropertySheet)

namespace {
// The colour buttons of the Colors page and the setting each shows (a colour of the
// display settings block or of the colour block).
struct ColorSlot {
  int id;
  CColorButton CColorConfig::*button;
  COLORREF VelmoraSettings::*setting;
  COLORREF VelmoraColors::*color;
};
const ColorSlot kColorSlots[] = {
    {1004, &CColorConfig::m_btnStart, nullptr, &VelmoraColors::StartColor},
    {1005, &CColorConfig::m_btnCorner, nullptr, &VelmoraColors::CornerColor},
    {1006, &CColorConfig::m_btnCurve, nullptr, &VelmoraColors::CurveColor},
    {1007, &CColorConfig::m_btnTangent, nullptr, &VelmoraColors::TangentColor},
    {1010, &CColorConfig::m_btnPointSel, nullptr, &VelmoraColors::PointSelCol},
    {1008, &CColorConfig::m_btnOverlap, nullptr, &VelmoraColors::OverlapColor},
    {1012, &CColorConfig::m_btnOutline, nullptr, &VelmoraColors::OutlineColor},
    {1030, &CColorConfig::m_btnFill, &VelmoraSettings::FillDisplay, nullptr},
    {1015, &CColorConfig::m_btnBackgroundQK, nullptr, &VelmoraColors::BackgroundQK},
    {1009, &CColorConfig::m_btnBackgroundSC, nullptr, &VelmoraColors::BackgroundSC},
    {1017, &CColorConfig::m_btnPreviewText, nullptr, &VelmoraColors::colPreviewCharTxt},
    {1018, &CColorConfig::m_btnPreviewBk, nullptr, &VelmoraColors::PreviewCharBKColor},
    {1011, &CColorConfig::m_btnGuideLine, nullptr, &VelmoraColors::FitToGuideLine},
    {1029, &CColorConfig::m_btnCrossCursor, &VelmoraSettings::CrossCursor, nullptr},
    {1036, &CColorConfig::m_btnMeasureCursor, &VelmoraSettings::MeasureCursorColor, nullptr},
    {1024, &CColorConfig::m_btnBaseLine, &VelmoraSettings::BaseLine, nullptr},
    {1027, &CColorConfig::m_btnGrid, &VelmoraSettings::Grids, nullptr},
    {1034, &CColorConfig::m_btnLSBRSB, &VelmoraSettings::LSBRSBGuideLine, nullptr},
    {1026, &CColorConfig::m_btnSideBearing, &VelmoraSettings::SideBearing, nullptr},
    {1025, &CColorConfig::m_btnEmSquare, &VelmoraSettings::Frame15000, nullptr},
    {1023, &CColorConfig::m_btnSecondSquare, &VelmoraSettings::YMinMax, nullptr},
    {1022, &CColorConfig::m_btnBoundingBox, &VelmoraSettings::XMinMax, nullptr},
};
// One row for each check box whose flag lies in VelmoraSettings. The second square and the
// guideline origin have no row here and are handled by name wherever the table is walked.
struct FlagSlot {
  int id;
  int CColorConfig::*flag;
  std::int32_t VelmoraSettings::*setting;
};
const FlagSlot kFlagSlots[] = {
    {1031, &CColorConfig::m_bFillDisplay, &VelmoraSettings::IsFillDisplaySet},
    {1032, &CColorConfig::m_bMarks, &VelmoraSettings::IsMarksSet},
    {1028, &CColorConfig::m_bCrossCursor, &VelmoraSettings::IsCrossCursorSet},
    {1016, &CColorConfig::m_bBaseLine, &VelmoraSettings::IsBaseLineSet},
    {1021, &CColorConfig::m_bGrid, &VelmoraSettings::IsGridsSet},
    {1033, &CColorConfig::m_bLSBRSB, &VelmoraSettings::IsLSBRSBGuideLineSet},
    {1020, &CColorConfig::m_bSideBearing, &VelmoraSettings::IsSideBearingSet},
    {1019, &CColorConfig::m_bEmSquare, &VelmoraSettings::IsFrame15000Set},
    {1013, &CColorConfig::m_bBoundingBox, &VelmoraSettings::IsXMinMaxSet},
};

// Returns a reference into the block passed in, so the same call serves to read a color and to
// assign one. The reference is good only as long as that block lives.
COLORREF& SlotColor(const ColorSlot& s, VelmoraSettings& settings, VelmoraColors& colors) {
  return s.setting ? settings.*s.setting : colors.*s.color;
}
// These two ids belong to one line of the page: 1034 is its swatch and 1033 its check box. OnApply
// uses both tests to leave that line out.
bool IsLSBRSBColor(const ColorSlot& s) { return s.id == 1034; }
bool IsLSBRSBFlag(const FlagSlot& f) { return f.id == 1033; }

// The page values that only the application keeps, restored after a refresh of the
// controls: the texts of edits and the states of check boxes.
struct KeptControls {
  CWnd* page;
  std::vector<std::pair<int, CString>> texts;
  std::vector<std::pair<int, UINT>> checks;
  KeptControls(CWnd* p, std::initializer_list<int> edits, std::initializer_list<int> boxes) : page(p) {
    for (int id : edits) {
      CString t;
      page->GetDlgItemText(id, t);
      texts.emplace_back(id, t);
    }
    for (int id : boxes) checks.emplace_back(id, page->IsDlgButtonChecked(id));
  }
  void Restore() {
    for (auto& [id, t] : texts) page->SetDlgItemText(id, t);
    for (auto& [id, c] : checks) page->CheckDlgButton(id, c);
  }
};

// Sits one unit lower than its row so that the text lines up with the taller control beside it. Id
// 0 is enough because labels are never looked up.
ControlTemplate Label(const char* text, int x, int y, int cx) {
  return {0, "STATIC", text, WS_VISIBLE, x, y + 1, cx, 8};
}
// Owner-drawn, because the button shows its m_color instead of a caption.
ControlTemplate Swatch(int id, int x, int y) { return {id, "BUTTON", "", WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW, x, y, 24, 10}; }
ControlTemplate Check(int id, const char* text, int x, int y, int cx) {
  return {id, "BUTTON", text, WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, x, y, cx, 10};
}
ControlTemplate Edit(int id, int x, int y, int cx) {
  return {id, "EDIT", "", WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, x, y, cx, 12};
}
ControlTemplate Group(const char* text, int x, int y, int cx, int cy) {
  return {0, "BUTTON", text, WS_VISIBLE | BS_GROUPBOX, x, y, cx, cy};
}
}  // namespace

// Registers the strings and templates that the sheet and these two pages look up by id, so it has
// to run before the sheet is created. Control ids are unique only within a page: 1017 is the
// preview color swatch on Colors and the zoom factor edit on Parameters, and 1124 is an edit on
// the one and a check box on the other.
void RegisterPreferencesResources() {
  platform::RegisterStrings({{IDS_SETTINGS_CAPTION, "Settings"}});
  std::vector<ControlTemplate> colors = {Group("Point Colors", 7, 4, 150, 92)};
  const std::pair<const char*, int> points[] = {{"Start Point", 1004},    {"Corner Point", 1005},
                                                {"Curve Point", 1006},    {"Tangent Point", 1007},
                                                {"Selected Point", 1010}, {"Self-Overlap", 1008}};
  // Six rows, 13 units apart, run from 16 to 81 and end at 91, inside the group box that ends at
  // 96. A further row would need a taller box and a shift of everything below it.
  int y = 16;
  for (const auto& [text, id] : points) {
    colors.push_back(Label(text, 14, y, 80));
    colors.push_back(Swatch(id, 120, y));
    y += 13;
  }
  colors.push_back(Group("Display Colors", 7, 98, 150, 104));
  const std::pair<const char*, int> display[] = {{"Outline Color", 1012}, {"Fill Color", 1030},
                                                 {"QK Background", 1015}, {"SC Background", 1009},
                                                 {"Preview Color", 1017}, {"Preview Bg", 1018},
                                                 {"Guideline Color", 1011}};
  y = 110;
  for (const auto& [text, id] : display) {
    colors.push_back(Label(text, 14, y, 80));
    colors.push_back(Swatch(id, 120, y));
    y += 13;
  }
  colors.push_back(Group("Options", 162, 4, 170, 50));
  colors.push_back(Check(1031, "Filled Display", 170, 16, 100));
  colors.push_back(Check(1032, "Show Marks", 170, 28, 100));
  colors.push_back(Check(1028, "Cross Cursor", 170, 40, 100));
  colors.push_back(Swatch(1029, 296, 40));
  colors.push_back(Group("Guidelines and additional character information", 162, 56, 170, 176));
  colors.push_back(Check(1037, "Guideline Origin: LSB", 170, 68, 120));
  colors.push_back(Label("Guideline Angle", 170, 82, 70));
  colors.push_back(Edit(1104, 244, 81, 46));
  const std::tuple<int, const char*, int> lines[] = {{1016, "Base Line", 1024},   {1021, "Grid", 1027},
                                                     {1033, "LSB/RSB line", 1034}, {1020, "LSB/RSB Box", 1026},
                                                     {1019, "EM-Square", 1025}};
  // Five rows put y at 162 for the EM-Size edit; the steps after it give 177 for the second
  // square, 190 for its size and 205 for the bounding box, all above the group's lower edge at
  // 232.
  y = 97;
  for (const auto& [check, text, swatch] : lines) {
    colors.push_back(Check(check, text, 170, y, 100));
    colors.push_back(Swatch(swatch, 296, y));
    y += 13;
  }
  colors.push_back(Label("EM-Size", 180, y + 1, 50));
  colors.push_back(Edit(1002, 244, y, 46));
  y += 15;
  colors.push_back(Check(1123, "2. Square", 170, y, 100));
  colors.push_back(Swatch(1023, 296, y));
  y += 13;
  colors.push_back(Label("Size, in %", 180, y + 1, 50));
  colors.push_back(Edit(1124, 244, y, 46));
  y += 15;
  colors.push_back(Check(1013, "Bounding Box", 170, y, 100));
  colors.push_back(Swatch(1022, 296, y));
  colors.push_back(Group("Measurment Cursor Type", 7, 204, 150, 28));
  // WS_GROUP marks the first button of the radio group, which DDX_Radio needs at id 1090; the
  // second button must follow without it. Cross is therefore index 0 and Arrow index 1.
  colors.push_back({1090, "BUTTON", "Cross", WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, 14, 216, 40, 10});
  colors.push_back({1091, "BUTTON", "Arrow", WS_VISIBLE | BS_AUTORADIOBUTTON, 60, 216, 40, 10});
  colors.push_back(Swatch(1036, 120, 216));
  colors.push_back({IDC_BACK_TO_DEFAULT, "BUTTON", "Back to Default", WS_VISIBLE | WS_TABSTOP, 7, 238, 70, 14});

  std::vector<ControlTemplate> params = {
      Label("Disconnector Overlap (units)", 7, 10, 110), Edit(1002, 130, 9, 50),
      Label("Cursor sensitivity (units)", 7, 26, 110),   Edit(1016, 130, 25, 50),
      Label("Zoom factor", 7, 42, 110),                  Edit(1017, 130, 41, 50),
      Label("Grid Step (units)", 7, 58, 110),            Edit(1028, 130, 57, 50),
      Label("Step Shift (units)", 7, 74, 110),           Edit(1029, 130, 73, 50),
      Group("Construction Parameters", 7, 92, 190, 44),  Label("Polygon Order", 14, 104, 100),
      Edit(1013, 130, 103, 50),                          Label("Nr. of Star corners", 14, 119, 100),
      Edit(1014, 130, 118, 50),                          Check(1107, "Coordinate Popup", 7, 144, 120),
      Check(1124, "Show preview char", 7, 158, 120),
      {IDC_BACK_TO_DEFAULT, "BUTTON", "Back to Default", WS_VISIBLE | WS_TABSTOP, 7, 176, 70, 14},
  };
  platform::RegisterDialogTemplates({{IDD_COLOR_CONFIG, "Colors", WS_CHILD | WS_CAPTION, 0, 0, 340, 258, colors},
                                     {IDD_PARAMETERS, "Parameters", WS_CHILD | WS_CAPTION, 0, 0, 340, 258, params}});
}

// ---------------------------------------------------------------------------------------
// Colors

CColorConfig::CColorConfig()
    : CPropertyPage(IDD_COLOR_CONFIG),
      m_bFillDisplay(0), m_bMarks(0), m_bCrossCursor(0), m_bBaseLine(0), m_bGrid(0), m_bLSBRSB(0),
      m_bSideBearing(0), m_bEmSquare(0), m_bBoundingBox(0), m_nEmSize(0), m_fGuideLineAngle(0),
      m_bSecondSquare(0), m_fSecondSquareSize(0), m_bGuideLineOrigin(0), m_nMeasureCursor(0) {
  MapCommand(IDC_BACK_TO_DEFAULT, BN_CLICKED, [this] { OnBackToDefault(); });
}

// Runs in both directions: members to controls with UpdateData(FALSE), controls to members with
// UpdateData(TRUE). The color buttons are only attached here; their colors live in m_color and are
// not exchanged.
void CColorConfig::DoDataExchange(CDataExchange* dx) {
  for (const ColorSlot& s : kColorSlots) DDX_Control(dx, s.id, this->*s.button);
  for (const FlagSlot& f : kFlagSlots) DDX_Check(dx, f.id, this->*f.flag);
  DDX_Check(dx, 1037, m_bGuideLineOrigin);
  DDX_Radio(dx, 1090, m_nMeasureCursor);
  DDX_Text(dx, 1104, m_fGuideLineAngle);
  DDX_Text(dx, 1002, m_nEmSize);
  DDX_Check(dx, 1123, m_bSecondSquare);
  DDX_Text(dx, 1124, m_fSecondSquareSize);
  // A range check has to follow directly on the exchange of its own control, so that a rejected
  // value returns the focus to the right edit. The size is a percentage from 1 to 100.
  DDV_MinMaxFloat(dx, m_fSecondSquareSize, 1.0f, 100.0f);
}

BOOL CColorConfig::OnSetActive() {
  // Showing the page is enough to enable the Save button; changes to single controls are not
  // tracked.
  SetModified(TRUE);
  return CPropertyPage::OnSetActive();
}

// Works from the members and makes no data exchange itself, so what the user typed counts only
// once UpdateData(TRUE) has run. Check box 1123 and edit 1124 are not copied here, whereas the
// color of swatch 1023 is, through the table.
BOOL CColorConfig::OnApply() {
  if (CVelmoraApp* app = VelmoraApp()) {
    VelmoraSettings& s = app->m_settings;
    s.DisplayFrameSize = static_cast<std::int32_t>(m_nEmSize);
    s.GuideLineAngle = m_fGuideLineAngle;
    s.IsShiftVGuideLineSet = m_bGuideLineOrigin;
    // The LSB/RSB line and the second square reach the application only with OK.
    for (const ColorSlot& c : kColorSlots)
      if (!IsLSBRSBColor(c)) SlotColor(c, s, app->m_colors) = (this->*c.button).m_color;
    for (const FlagSlot& f : kFlagSlots)
      if (!IsLSBRSBFlag(f)) s.*f.setting = this->*f.flag;
    // The radio index and the setting run opposite ways: index 0 (Cross) is stored as 1, anything
    // else as 0.
    s.MeasureCursor = m_nMeasureCursor == 0 ? 1 : 0;
    app->SaveSettings();
  }
  return CPropertyPage::OnApply();
}

// Resets the page, not the application: the factory values reach the settings only with Save or
// OK. The guideline angle and the second square's check box and size keep what the user entered.
void CColorConfig::OnBackToDefault() {
  CVelmoraApp* app = VelmoraApp();
  if (!app) return;
  KeptControls kept(this, {1104, 1124}, {1123});
  VelmoraSettings factory = app->m_factory;
  VelmoraColors factoryColors = app->m_factoryColors;
  for (const ColorSlot& c : kColorSlots) (this->*c.button).m_color = SlotColor(c, factory, factoryColors);
  // These two swatches become black whatever the factory colors say, so the assignments must come
  // after the loop that sets every slot.
  m_btnSecondSquare.m_color = RGB(0, 0, 0);
  m_btnBoundingBox.m_color = RGB(0, 0, 0);
  for (const FlagSlot& f : kFlagSlots) this->*f.flag = factory.*f.setting;
  m_nEmSize = static_cast<UINT>(factory.DisplayFrameSize);
  m_bGuideLineOrigin = factory.IsShiftVGuideLineSet;
  m_nMeasureCursor = factory.MeasureCursor == 1 ? 0 : 1;
  UpdateData(FALSE);
  kept.Restore();
  // The changed m_color values show only when the owner-drawn buttons are painted again.
  Invalidate(TRUE);
}

// ---------------------------------------------------------------------------------------
// Parameters

Parameters::Parameters()
    : CPropertyPage(IDD_PARAMETERS), m_nDisconnectorOverlap(100), m_nGridStep(0), m_nPolygonOrder(0),
      m_nCursorSensitivity(0), m_nStepShift(0), m_nStarCorners(0), m_bCoordinatePopup(0), m_bShowPreview(0),
      m_fZoomFactor(0) {
  MapCommand(IDC_BACK_TO_DEFAULT, BN_CLICKED, [this] { OnBackToDefault(); });
}

// The zoom factor must lie between 1 and 10 and the grid step between 5 and 32000. A value outside
// makes UpdateData(TRUE) fail, and the fields after it are then not read.
void Parameters::DoDataExchange(CDataExchange* dx) {
  DDX_Text(dx, 1002, m_nDisconnectorOverlap);
  DDX_Text(dx, 1016, m_nCursorSensitivity);
  DDX_Text(dx, 1017, m_fZoomFactor);
  DDV_MinMaxFloat(dx, m_fZoomFactor, 1.0f, 10.0f);
  DDX_Text(dx, 1028, m_nGridStep);
  DDV_MinMaxUInt(dx, m_nGridStep, 5, 32000);
  DDX_Text(dx, 1029, m_nStepShift);
  DDX_Text(dx, 1013, m_nPolygonOrder);
  DDX_Text(dx, 1014, m_nStarCorners);
  DDX_Check(dx, 1107, m_bCoordinatePopup);
  DDX_Check(dx, 1124, m_bShowPreview);
}

BOOL Parameters::OnSetActive() {
  SetModified(TRUE);
  return CPropertyPage::OnSetActive();
}

// The zoom factor, the coordinate popup and the preview flag are left out here; they reach the
// application through StoreTo, after OK.
BOOL Parameters::OnApply() {
  if (CVelmoraApp* app = VelmoraApp()) {
    VelmoraSettings& s = app->m_settings;
    s.GridSteps = static_cast<std::int32_t>(m_nGridStep);
    s.iDisconnectorOverlap = static_cast<std::int32_t>(m_nDisconnectorOverlap);
    s.iSensitiveOfSelection = static_cast<float>(m_nCursorSensitivity);
    s.ShiftStep = static_cast<std::int32_t>(m_nStepShift);
    s.PolygonConer = static_cast<std::int32_t>(m_nPolygonOrder);
    s.StarCorners = static_cast<std::int32_t>(m_nStarCorners);
    app->SaveSettings();
  }
  return CPropertyPage::OnApply();
}

void Parameters::OnBackToDefault() {
  CVelmoraApp* app = VelmoraApp();
  // This part acts on the application at once and is not taken back by Cancel, unlike the page
  // values below, which wait for Save or OK. The two factory values repeat the 10 and 100 given to
  // the page, so both places must change together.
  if (app) {
    app->ResetPrintOptions();
    app->m_factory.iSensitiveOfSelection = 10.0f;
    app->m_factory.iDisconnectorOverlap = 100;
  }
  // Zoom factor, popup and preview have no default here, so their controls are put back as they
  // were after the refresh.
  KeptControls kept(this, {1017}, {1107, 1124});
  m_nGridStep = 300;
  m_nCursorSensitivity = 10;
  m_nDisconnectorOverlap = 100;
  m_nStepShift = 15;
  m_nPolygonOrder = 4;
  m_nStarCorners = 5;
  UpdateData(FALSE);
  kept.Restore();
}

// ---------------------------------------------------------------------------------------
// The sheet

CConfigPropertieSheet::CConfigPropertieSheet(UINT caption, CWnd* parent, UINT firstPage)
    : CPropertySheet(caption, parent, firstPage) {
  // The order of these calls gives the page index that firstPage refers to: 0 is Parameters, 1 is
  // Colors.
  AddPage(&m_pageParameters);
  AddPage(&m_pageColors);
  AddPage(&m_pageExpImp);
}

BOOL CConfigPropertieSheet::OnInitDialog() {
  // The button can be renamed only after the base call, when the sheet's controls exist. "Save"
  // fits because the OnApply of both pages above calls SaveSettings.
  const BOOL result = CPropertySheet::OnInitDialog();
  if (CWnd* apply = GetDlgItem(ID_APPLY_NOW)) apply->SetWindowText("Save");
  return result;
}

// Call before DoModal, since the first data exchange of each page shows what the members hold
// then. Most values come from the caller's blocks, but popup, preview, zoom factor and second
// square come from the application; without one they keep their constructor values. If either
// pointer is null, nothing is loaded.
void CConfigPropertieSheet::LoadFrom(VelmoraSettings* settings, VelmoraColors* colors) {
  if (!settings || !colors) return;
  CColorConfig& c = m_pageColors;
  for (const ColorSlot& s : kColorSlots) (c.*s.button).m_color = SlotColor(s, *settings, *colors);
  for (const FlagSlot& f : kFlagSlots) c.*f.flag = settings->*f.setting;
  c.m_nEmSize = static_cast<UINT>(settings->DisplayFrameSize);
  c.m_fGuideLineAngle = settings->GuideLineAngle;
  c.m_bGuideLineOrigin = settings->IsShiftVGuideLineSet;
  // Reverse of the mapping in StoreTo. A setting other than 1 selects Arrow and is written back as
  // 0, so a stored 2 does not survive OK.
  c.m_nMeasureCursor = settings->MeasureCursor == 1 ? 0 : 1;
  Parameters& p = m_pageParameters;
  p.m_nDisconnectorOverlap = static_cast<UINT>(settings->iDisconnectorOverlap);
  p.m_nGridStep = static_cast<UINT>(settings->GridSteps);
  p.m_nPolygonOrder = static_cast<UINT>(settings->PolygonConer);
  p.m_nStepShift = static_cast<UINT>(settings->ShiftStep);
  p.m_nStarCorners = static_cast<UINT>(settings->StarCorners);
  // The whole part of the sensitivity (toward zero; a negative one shows as 0).
  const float sens = settings->iSensitiveOfSelection;
  // The page edits whole units, so OK also rounds the stored setting: 2.7 is shown as 2 and
  // written back as 2.0.
  p.m_nCursorSensitivity = sens > 0 ? static_cast<UINT>(sens) : 0u;
  if (CVelmoraApp* app = VelmoraApp()) {
    p.m_bCoordinatePopup = app->m_settings.IsPopup;
    p.m_bShowPreview = app->m_settings.UsePreview;
    p.m_fZoomFactor = app->m_settings.fZoomFactor;
    c.m_bSecondSquare = app->m_print.SecondRectangle;
    c.m_fSecondSquareSize = app->m_print.SecondRectPercent;
  }
}

// Writes the same values to the caller's blocks and to the application's, so the two agree after
// OK. When the caller passed the application's own blocks, the second round merely repeats the
// first. The LSB/RSB line, which OnApply skips, is included here.
void CConfigPropertieSheet::StoreTo(VelmoraSettings* settings, VelmoraColors* colors) {
  if (!settings || !colors) return;
  CVelmoraApp* app = VelmoraApp();
  VelmoraSettings* targets[2] = {settings, app ? &app->m_settings : nullptr};
  VelmoraColors* colorTargets[2] = {colors, app ? &app->m_colors : nullptr};
  const CColorConfig& c = m_pageColors;
  const Parameters& p = m_pageParameters;
  for (int t = 0; t < 2; ++t) {
    VelmoraSettings* s = targets[t];
    VelmoraColors* k = colorTargets[t];
    // Without an application the second pair of targets is null and only the caller's blocks are
    // written.
    if (!s || !k) continue;
    for (const ColorSlot& slot : kColorSlots) SlotColor(slot, *s, *k) = (c.*slot.button).m_color;
    for (const FlagSlot& f : kFlagSlots) s->*f.setting = c.*f.flag;
    s->DisplayFrameSize = static_cast<std::int32_t>(c.m_nEmSize);
    s->GuideLineAngle = c.m_fGuideLineAngle;
    s->IsShiftVGuideLineSet = c.m_bGuideLineOrigin;
    s->MeasureCursor = c.m_nMeasureCursor == 0 ? 1 : 0;
    s->iDisconnectorOverlap = static_cast<std::int32_t>(p.m_nDisconnectorOverlap);
    s->GridSteps = static_cast<std::int32_t>(p.m_nGridStep);
    s->PolygonConer = static_cast<std::int32_t>(p.m_nPolygonOrder);
    s->iSensitiveOfSelection = static_cast<float>(p.m_nCursorSensitivity);
    s->ShiftStep = static_cast<std::int32_t>(p.m_nStepShift);
    s->StarCorners = static_cast<std::int32_t>(p.m_nStarCorners);
  }
  // These values have their place in the application alone, not in the caller's copy, as in
  // LoadFrom.
  if (app) {
    app->m_settings.IsPopup = p.m_bCoordinatePopup;
    app->m_settings.UsePreview = p.m_bShowPreview;
    app->m_settings.fZoomFactor = p.m_fZoomFactor;
    app->m_print.SecondRectangle = c.m_bSecondSquare;
    app->m_print.SecondRectPercent = c.m_fSecondSquareSize;
  }
}

// Returns true only after OK. Otherwise the caller's blocks are not written by StoreTo, but
// whatever Save has already put into the application stays there.
bool velmora::RunPreferencesSheet(VelmoraSettings* settings, VelmoraColors* colors) {
  CConfigPropertieSheet sheet(IDS_SETTINGS_CAPTION, nullptr, 0);
  sheet.LoadFrom(settings, colors);
  if (sheet.DoModal() != IDOK) return false;
  sheet.StoreTo(settings, colors);
  return true;
}
