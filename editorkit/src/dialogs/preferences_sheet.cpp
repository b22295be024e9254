// The "Settings" sheet: its pages over the program's rows and settings.
#include "preferences_sheet.h"

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

// Ties the pages of a settings sheet to SheetBlocks through tables: a program description supplies
// each page's layout, and the colour page walks rows that link controls and block fields by member
// pointers. LoadBlocks fills the page members, data exchange moves them to and from the controls,
// and StoreBlocks or a page's OnApply writes them back. OnApply goes through UpdateApplication,
// which also saves the profile; StoreBlocks does not save. LoadBlocks belongs before the pages are
// shown, because it sets members and refreshes no control. With no program the pages take default
// layouts, and with no settings nothing of the application changes.
IMPLEMENT_DYNAMIC(CColorConfig, CPropertyPage)
IMPLEMENT_DYNAMIC(Parameters, CPropertyPage)
IMPLEMENT_DYNAMIC(CConfigPropertieSheet, CPropertySheet)

namespace editorkit {
namespace {
// Holds the caller's pointer, not a copy, so the description must stay alive while it is
// installed. Null means none is installed.
const PreferencesProgram* g_program = nullptr;
}

void InstallPreferences(const PreferencesProgram* program) { g_program = program; }
const PreferencesProgram* InstalledPreferences() { return g_program; }

// The member pointers name a field without naming an object, so the same row works for Load, Store
// and Back to Default on different blocks. An empty backToDefault lets the factory blocks supply
// the default; a given value, zero included, takes precedence over them.
ColorPageRow SwatchRow(int id, const char* label, ::CColorButton CColorConfig::*button, COLORREF SheetBlocks::*color,
                       std::optional<std::uint32_t> backToDefault) {
  ColorPageRow row;
  row.control = id, row.label = label, row.swatch = button, row.color = color, row.backToDefault = backToDefault;
  return row;
}
ColorPageRow CheckRow(int id, const char* label, int CColorConfig::*check, std::int32_t SheetBlocks::*flag,
                      std::optional<std::uint32_t> backToDefault) {
  ColorPageRow row;
  row.control = id, row.label = label, row.check = check, row.flag = flag, row.backToDefault = backToDefault;
  return row;
}
// A row without swatch or check has nothing on the page to hold its value. It travels in m_blocks:
// Load puts it there, Back to Default may change it there, and Store copies it out.
ColorPageRow CarriedColor(COLORREF SheetBlocks::*color, std::optional<std::uint32_t> backToDefault) {
  ColorPageRow row;
  row.color = color;
  row.backToDefault = backToDefault;
  return row;
}
ColorPageRow CarriedFlag(std::int32_t SheetBlocks::*flag, std::optional<std::uint32_t> backToDefault) {
  ColorPageRow row;
  row.flag = flag;
  row.backToDefault = backToDefault;
  return row;
}
namespace preference_controls {
// The text sits one unit lower and is 8 high, which centres it on a swatch of height 10 given the
// same y: for y = 20 the label covers 21 to 29 and the swatch 20 to 30.
ControlTemplate Label(const char* text, int x, int y, int cx) { return {0, "STATIC", text, WS_VISIBLE, x, y + 1, cx, 8}; }
// Owner drawn, so Windows paints nothing for it; the CColorButton attached in DoDataExchange
// belongs to this id.
ControlTemplate SwatchControl(int id, int x, int y) {
  return {id, "BUTTON", "", WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW, x, y, 24, 10};
}
ControlTemplate CheckControl(int id, const char* text, int x, int y, int cx) {
  return {id, "BUTTON", text, WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, x, y, cx, 10};
}
ControlTemplate Edit(int id, int x, int y, int cx) {
  return {id, "EDIT", "", WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, x, y, cx, 12};
}
ControlTemplate Group(const char* text, int x, int y, int cx, int cy) {
  return {0, "BUTTON", text, WS_VISIBLE | BS_GROUPBOX, x, y, cx, cy};
}
// Only the first button of a set may pass first = true. WS_GROUP marks where the set begins, and
// both the arrow keys and DDX_Radio take the following buttons as its members.
ControlTemplate Radio(int id, const char* text, int x, int y, int cx, bool first) {
  return {id, "BUTTON", text, WS_VISIBLE | BS_AUTORADIOBUTTON | (first ? WS_TABSTOP | WS_GROUP : 0u), x, y, cx, 10};
}
ControlTemplate Button(int id, const char* text, int x, int y, int cx) {
  return {id, "BUTTON", text, WS_VISIBLE | WS_TABSTOP, x, y, cx, 14};
}
// Row i lands at y + i * step, so with y = 20 and step = 13 the third row is at 46. The y is a
// copy, and the caller must work out for itself where the column ends.
void AddSwatchColumn(std::vector<ControlTemplate>& c, const std::vector<std::pair<const char*, int>>& rows,
                     int labelX, int labelWidth, int swatchX, int y, int step) {
  for (const auto& [text, id] : rows) {
    c.push_back(Label(text, labelX, y, labelWidth));
    c.push_back(SwatchControl(id, swatchX, y));
    y += step;
  }
}
// Each check box is added just before its swatch, and this order is also the tab order within the
// row.
void AddCheckSwatchColumn(std::vector<ControlTemplate>& c, const std::vector<std::tuple<int, const char*, int>>& rows,
                          int checkX, int checkWidth, int swatchX, int y, int step) {
  for (const auto& [check, text, swatch] : rows) {
    c.push_back(CheckControl(check, text, checkX, y, checkWidth));
    c.push_back(SwatchControl(swatch, swatchX, y));
    y += step;
  }
}
}  // namespace preference_controls
}  // namespace editorkit

using editorkit::ColorPageRow;
using editorkit::PreferencesSettings;
using editorkit::SheetBlocks;

namespace {
// Folds a missing program and a program without settings into one null, so callers need a single
// test.
PreferencesSettings* SettingsOf(const editorkit::PreferencesProgram* program) {
  return program ? program->settings : nullptr;
}

// The texts of edits and the states of check boxes that a refresh of the page's
// controls must not change (values Back to Default leaves as the user typed them).
struct KeptControls {
  CWnd* page;
  std::vector<std::pair<int, CString>> texts;
  std::vector<std::pair<int, UINT>> checks;
  // The snapshot is taken from the controls, not from the page members, so it must be built before
  // UpdateData(FALSE) overwrites what the user typed.
  KeptControls(CWnd* p, const std::vector<int>& edits, const std::vector<int>& boxes) : page(p) {
    for (int id : edits) {
      CString t;
      page->GetDlgItemText(id, t);
      texts.emplace_back(id, t);
    }
    for (int id : boxes) checks.emplace_back(id, page->IsDlgButtonChecked(id));
  }
  // Has to be called by hand after the refresh; there is no destructor that does it. The page
  // members are not touched and may differ from the controls until the next UpdateData(TRUE).
  void Restore() {
    for (auto& [id, t] : texts) page->SetDlgItemText(id, t);
    for (auto& [id, c] : checks) page->CheckDlgButton(id, c);
  }
};

// Changes the application's current blocks and writes the profile.
template <class Change>
void UpdateApplication(const editorkit::PreferencesProgram* program, Change change) {
  PreferencesSettings* settings = SettingsOf(program);
  if (!settings) return;
  // Starting from the current blocks keeps the fields that the change does not write. The new
  // blocks are set before saving, so that the profile is written after the change has been handed
  // over.
  SheetBlocks current = settings->Current();
  change(current);
  settings->SetCurrent(current);
  settings->SaveSettings();
}

// A row's value in blocks, and its setting there.
std::uint32_t RowSetting(const ColorPageRow& row, const SheetBlocks& b) {
  // The colour pointer wins when it is set, and otherwise the flag pointer is followed, so a row
  // needs at least one of them. A flag of -1 passes through as 4294967295 and SetRowSetting turns
  // it back into -1.
  return row.color ? b.*row.color : static_cast<std::uint32_t>(b.*row.flag);
}
void SetRowSetting(const ColorPageRow& row, SheetBlocks& b, std::uint32_t value) {
  if (row.color)
    b.*row.color = value;
  else if (row.flag)
    b.*row.flag = static_cast<std::int32_t>(value);
}
}  // namespace

// ---------------------------------------------------------------------------------------
// The colour page

CColorConfig::CColorConfig(const editorkit::PreferencesProgram* program)
    : CPropertyPage(program ? program->colors.templateId : editorkit::ColorPageLayout{}.templateId),
      m_pProgram(program),
      m_layout(program ? program->colors : editorkit::ColorPageLayout{}) {
  // The base class is built before m_layout, which is why the template id is read from program in
  // the initialiser list. The layout itself is a copy, so later changes to the program's layout do
  // not reach this page.
  MapCommand(IDC_BACK_TO_DEFAULT, BN_CLICKED, [this] { OnBackToDefault(); });
}

// Rows with control 0 are passed over here, so carried values never ask for a dialog item.
void CColorConfig::DoDataExchange(CDataExchange* dx) {
  for (const ColorPageRow& row : m_layout.rows)
    if (row.control && row.swatch) DDX_Control(dx, row.control, this->*row.swatch);
  for (const ColorPageRow& row : m_layout.rows)
    if (row.control && row.check) DDX_Check(dx, row.control, this->*row.check);
  DDX_Radio(dx, m_layout.crossRadio, m_nMeasureCursor);
  DDX_Text(dx, m_layout.angleEdit, m_fGuideLineAngle);
  DDX_Text(dx, m_layout.emSizeEdit, m_nEmSize);
  // A DDV check must directly follow the DDX of its own field, because a failure sends the focus
  // to the control exchanged last. Without emSizeMax the size has no range check.
  if (m_layout.emSizeMax) DDV_MinMaxUInt(dx, m_nEmSize, 0, *m_layout.emSizeMax);
  DDX_Check(dx, m_layout.secondSquareCheck, m_bSecondSquare);
  DDX_Text(dx, m_layout.secondSizeEdit, m_fSecondSquareSize);
  DDV_MinMaxFloat(dx, m_fSecondSquareSize, m_layout.secondSizeMin, m_layout.secondSizeMax);
}

// Keeps the whole block as well as the row values, because Store later reads the carried rows from
// m_blocks.
void CColorConfig::Load(const SheetBlocks& blocks) {
  m_blocks = blocks;
  for (const ColorPageRow& row : m_layout.rows) {
    if (row.swatch) (this->*row.swatch).m_color = RowSetting(row, blocks);
    if (row.check) this->*row.check = static_cast<int>(RowSetting(row, blocks));
  }
  m_nEmSize = static_cast<UINT>(blocks.DisplayFrameSize);
  m_fGuideLineAngle = blocks.GuideLineAngle;
  // The block and the radio buttons count differently: 1 in the block selects the first button
  // (index 0), and any other value selects the second (index 1). Store reverses this, so a block
  // value of 2 would come back as 0.
  m_nMeasureCursor = blocks.MeasureCursor == 1 ? 0 : 1;
}

// Used in two ways: OnApply passes saving = true and leaves out the rows not marked savedBySave,
// while the sheet's StorePages writes every row. The three fields after the loop are written in
// both cases.
void CColorConfig::Store(SheetBlocks& blocks, bool saving) const {
  for (const ColorPageRow& row : m_layout.rows) {
    if (saving && !row.savedBySave) continue;
    if (row.swatch)
      SetRowSetting(row, blocks, (this->*row.swatch).m_color);
    else if (row.check)
      SetRowSetting(row, blocks, static_cast<std::uint32_t>(this->*row.check));
    else
      SetRowSetting(row, blocks, RowSetting(row, m_blocks));
  }
  blocks.DisplayFrameSize = static_cast<std::int32_t>(m_nEmSize);
  blocks.GuideLineAngle = m_fGuideLineAngle;
  blocks.MeasureCursor = m_nMeasureCursor == 0 ? 1 : 0;
}

// Enables the Apply button each time the page is shown, whether or not anything was edited, so the
// user can save at any moment.
BOOL CColorConfig::OnSetActive() {
  SetModified(TRUE);
  return CPropertyPage::OnSetActive();
}

// Works from the members, not the controls, so the exchange into them must have run already. The
// second square's two values are not part of the blocks and reach the application only through
// StoreBlocks.
BOOL CColorConfig::OnApply() {
  UpdateApplication(m_pProgram, [this](SheetBlocks& current) { Store(current, true); });
  return CPropertyPage::OnApply();
}

// Changes only this page: the application keeps its values until OnApply or StoreBlocks. The guide
// line angle, the second square and rows marked unchanged stay as the user left them.
void CColorConfig::OnBackToDefault() {
  PreferencesSettings* settings = SettingsOf(m_pProgram);
  if (!settings) return;
  std::vector<int> keptBoxes = {m_layout.secondSquareCheck};
  for (const ColorPageRow& row : m_layout.rows)
    if (row.unchanged && row.check && row.control) keptBoxes.push_back(row.control);
  KeptControls kept(this, {m_layout.angleEdit, m_layout.secondSizeEdit}, keptBoxes);
  const SheetBlocks factory = settings->Factory();
  for (const ColorPageRow& row : m_layout.rows) {
    if (row.unchanged) continue;
    // A fixed default of the row goes before the factory value. Since the test is on the optional
    // and not on its content, a fixed default of 0 (black, or unchecked) also counts.
    const std::uint32_t value = row.backToDefault ? *row.backToDefault : RowSetting(row, factory);
    if (row.swatch)
      (this->*row.swatch).m_color = value;
    else if (row.check)
      this->*row.check = static_cast<int>(value);
    else
      SetRowSetting(row, m_blocks, value);
  }
  m_nEmSize = static_cast<UINT>(factory.DisplayFrameSize);
  m_nMeasureCursor = factory.MeasureCursor == 1 ? 0 : 1;
  // The refresh writes all members to the controls, including stale ones for the kept fields, so
  // Restore has to come after it.
  UpdateData(FALSE);
  kept.Restore();
  // The colours were assigned straight to m_color, so the page is invalidated to be drawn again
  // with them.
  Invalidate(TRUE);
}

// ---------------------------------------------------------------------------------------
// Parameters

Parameters::Parameters(const editorkit::PreferencesProgram* program)
    : CPropertyPage(program ? program->parameters.templateId : editorkit::ParametersLayout{}.templateId),
      m_pProgram(program),
      m_layout(program ? program->parameters : editorkit::ParametersLayout{}) {
  // These layout values show only if LoadBlocks is not called; it replaces the block fields, and
  // the popup, preview and zoom values too when there are settings.
  m_nDisconnectorOverlap = m_layout.overlap;
  m_nGridStep = m_layout.grid;
  m_nPolygonOrder = m_layout.polygon;
  m_nCursorSensitivity = m_layout.sensitivity;
  m_nStepShift = m_layout.step;
  m_nStarCorners = m_layout.star;
  m_bCoordinatePopup = m_layout.popup;
  m_bShowPreview = m_layout.preview;
  m_fZoomFactor = m_layout.zoom;
  m_nMarkSize = m_layout.markSize;
  MapCommand(m_layout.backToDefault, BN_CLICKED, [this] { OnBackToDefault(); });
}

// Unsigned pages exchange through a UINT copy, which changes how the edit is shown and parsed but
// not the stored int. If the text cannot be converted, DDX_Text leaves by exception and value
// keeps its old content.
void Parameters::ExchangeInt(CDataExchange* dx, int id, int& value) {
  if (!m_layout.unsignedFields) {
    DDX_Text(dx, id, value);
    return;
  }
  UINT v = static_cast<UINT>(value);
  DDX_Text(dx, id, v);
  value = static_cast<int>(v);
}

void Parameters::DoDataExchange(CDataExchange* dx) {
  const editorkit::ParametersLayout& l = m_layout;
  ExchangeInt(dx, l.overlapEdit, m_nDisconnectorOverlap);
  ExchangeInt(dx, l.sensitivityEdit, m_nCursorSensitivity);
  DDX_Text(dx, l.zoomEdit, m_fZoomFactor);
  DDV_MinMaxFloat(dx, m_fZoomFactor, 1.0f, 10.0f);
  ExchangeInt(dx, l.gridEdit, m_nGridStep);
  // The cast makes a negative step very large: -1 becomes 4294967295 and fails any range with a
  // lower upper limit.
  if (l.gridRange) DDV_MinMaxUInt(dx, static_cast<UINT>(m_nGridStep), l.gridRange->first, l.gridRange->second);
  ExchangeInt(dx, l.stepEdit, m_nStepShift);
  ExchangeInt(dx, l.polygonEdit, m_nPolygonOrder);
  ExchangeInt(dx, l.starEdit, m_nStarCorners);
  DDX_Check(dx, l.popupCheck, m_bCoordinatePopup);
  DDX_Check(dx, l.previewCheck, m_bShowPreview);
  if (l.markSizeRadio) DDX_Radio(dx, l.markSizeRadio, m_nMarkSize);
}

BOOL Parameters::OnSetActive() {
  SetModified(TRUE);
  return CPropertyPage::OnSetActive();
}

// Writes only what lives in SheetBlocks. The popup, preview and zoom values are application values
// and are handed over by StoreBlocks.
BOOL Parameters::OnApply() {
  UpdateApplication(m_pProgram, [this](SheetBlocks& s) {
    s.GridSteps = m_nGridStep;
    s.iDisconnectorOverlap = m_nDisconnectorOverlap;
    if (m_layout.markSizeRadio) s.MarkSize = m_nMarkSize;
    s.iSensitiveOfSelection = static_cast<float>(m_nCursorSensitivity);
    s.ShiftStep = m_nStepShift;
    s.StarCorners = m_nStarCorners;
    s.PolygonConer = m_nPolygonOrder;
  });
  return CPropertyPage::OnApply();
}

void Parameters::OnBackToDefault() {
  // Unlike the colour page, this calls on the application's settings at once, before any Apply.
  if (PreferencesSettings* settings = SettingsOf(m_pProgram)) settings->RestoreFactorySettings();
  // The zoom factor, the mark size and the two switches keep what the page shows.
  std::vector<int> boxes = {m_layout.popupCheck, m_layout.previewCheck};
  // The mark size is a set of three radio buttons with consecutive ids, each kept as its own check
  // state.
  if (m_layout.markSizeRadio)
    for (int i = 0; i < 3; ++i) boxes.push_back(m_layout.markSizeRadio + i);
  KeptControls kept(this, {m_layout.zoomEdit}, boxes);
  // The numbers shown are fixed here and are not read back from the restored settings, so a change
  // of the factory values must be made in both places.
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

CConfigPropertieSheet::CConfigPropertieSheet(UINT caption, CWnd* parent, UINT firstPage,
                                             const editorkit::PreferencesProgram* program)
    : CPropertySheet(caption, parent, firstPage), m_pageColors(program), m_pageParameters(program),
      m_pProgram(program) {
  // The order of these calls fixes the page numbers that firstPage refers to: 0 is Parameters, 1
  // the colours, 2 the last page. The pages are members, so they live as long as the sheet.
  AddPage(&m_pageParameters);
  AddPage(&m_pageColors);
  AddPage(&m_pageExpImp);
}

BOOL CConfigPropertieSheet::OnInitDialog() {
  const BOOL result = CPropertySheet::OnInitDialog();
  // The button exists only after the base class has run, so the caption is set afterwards.
  if (CWnd* apply = GetDlgItem(ID_APPLY_NOW)) apply->SetWindowText("Save");
  return result;
}

void CConfigPropertieSheet::LoadBlocks(const SheetBlocks& blocks) {
  CColorConfig& c = m_pageColors;
  c.Load(blocks);
  Parameters& p = m_pageParameters;
  p.m_nDisconnectorOverlap = blocks.iDisconnectorOverlap;
  p.m_nGridStep = blocks.GridSteps;
  p.m_nPolygonOrder = blocks.PolygonConer;
  p.m_nStepShift = blocks.ShiftStep;
  p.m_nStarCorners = blocks.StarCorners;
  p.m_nMarkSize = blocks.MarkSize;
  // The whole part of the sensitivity, cut toward zero (a page of unsigned fields shows
  // a negative one as 0).
  const float sens = blocks.iSensitiveOfSelection;
  // The range test comes before the cast because converting a float that does not fit an int is
  // undefined; such values, and NaN, give 0. Otherwise 7.9 becomes 7 and -3.5 becomes -3, which
  // the next line raises to 0 on an unsigned page.
  p.m_nCursorSensitivity = sens > -2147483648.0f && sens < 2147483648.0f ? static_cast<int>(sens) : 0;
  if (m_pProgram && m_pProgram->parameters.unsignedFields && p.m_nCursorSensitivity < 0) p.m_nCursorSensitivity = 0;
  if (PreferencesSettings* settings = SettingsOf(m_pProgram)) {
    const editorkit::SheetAppValues app = settings->AppValues();
    p.m_bCoordinatePopup = app.coordinatePopup;
    p.m_bShowPreview = app.previewCharacter;
    p.m_fZoomFactor = app.zoomFactor;
    c.m_bSecondSquare = app.secondRectangle;
    c.m_fSecondSquareSize = app.secondRectPercent;
  }
}

// Fields that no page covers are left as they are in s. The mark size is written only when the
// layout has its buttons, so a program without them keeps its stored value.
void CConfigPropertieSheet::StorePages(SheetBlocks& s) const {
  m_pageColors.Store(s);
  const Parameters& p = m_pageParameters;
  s.iDisconnectorOverlap = p.m_nDisconnectorOverlap;
  s.GridSteps = p.m_nGridStep;
  s.PolygonConer = p.m_nPolygonOrder;
  s.iSensitiveOfSelection = static_cast<float>(p.m_nCursorSensitivity);
  s.ShiftStep = p.m_nStepShift;
  s.StarCorners = p.m_nStarCorners;
  if (m_pProgram && m_pProgram->parameters.markSizeRadio) s.MarkSize = p.m_nMarkSize;
}

// The pages are stored twice, into the caller's blocks and into a fresh copy of the application's,
// so each keeps its own values in the fields the pages do not cover. Without settings only the
// caller's blocks are filled.
void CConfigPropertieSheet::StoreBlocks(SheetBlocks& blocks) {
  StorePages(blocks);
  PreferencesSettings* settings = SettingsOf(m_pProgram);
  if (!settings) return;
  SheetBlocks current = settings->Current();
  StorePages(current);
  settings->SetCurrent(current);
  // Read first and then changed, so application values that the sheet does not show survive the
  // write.
  editorkit::SheetAppValues app = settings->AppValues();
  app.coordinatePopup = m_pageParameters.m_bCoordinatePopup;
  app.previewCharacter = m_pageParameters.m_bShowPreview;
  app.zoomFactor = m_pageParameters.m_fZoomFactor;
  app.secondRectangle = m_pageColors.m_bSecondSquare;
  app.secondRectPercent = m_pageColors.m_fSecondSquareSize;
  settings->SetAppValues(app);
}
