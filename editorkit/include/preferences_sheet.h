// The "Settings" sheet of both editors: the Parameters page (the character editor's
// working parameters), the colour page (colours and display switches) and the font
// export and import settings. Each program gives its templates and rows (a
// `PreferencesProgram`) and reaches its own settings through `PreferencesSettings`; the
// sheet loads from a pair of blocks (a display block and a colour block: the
// application's, or a character editor's copies) and stores back into them and into the
// application.
#pragma once
#include <cstdint>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include "afx_dialog.h"
#include "color_button.h"
#include "export_dialogs.h"
#include "settings_blocks.h"

enum : int { IDC_BACK_TO_DEFAULT = 1063 };

namespace editorkit {

// What the sheet shows of a display block and a colour block: the display settings both
// programs keep and two words only one keeps, under the names of the programs' blocks.
// The zoom factor among them is not the sheet's (the application's goes through
// `SheetAppValues`).
struct SheetBlocks : DisplaySettings, ColorBlock {
  std::int32_t HideControlPoints = 0;
  std::int32_t MarkSize = 0;
};

// The values only the application keeps.
struct SheetAppValues {
  std::int32_t coordinatePopup = 0;
  std::int32_t previewCharacter = 0;
  float zoomFactor = 0;
  std::int32_t secondRectangle = 0;
  float secondRectPercent = 0;
};

// The members a program's display block shares with the sheet's blocks, copied from one
// to the other by name (members a block lacks are left alone).
template <class From, class To>
void CopySheetMembers(const From& f, To& t) {
  static_cast<DisplayPairs&>(t) = f;
  t.IsLSBRSBGuideLineSet = f.IsLSBRSBGuideLineSet, t.LSBRSBGuideLine = f.LSBRSBGuideLine;
  t.DisplayFrameSize = f.DisplayFrameSize, t.IsMarksSet = f.IsMarksSet, t.GridSteps = f.GridSteps;
  t.IsShiftVGuideLineSet = f.IsShiftVGuideLineSet, t.GuideLineAngle = f.GuideLineAngle;
  t.iSensitiveOfSelection = f.iSensitiveOfSelection, t.iDisconnectorOverlap = f.iDisconnectorOverlap;
  t.ShiftStep = f.ShiftStep, t.StarCorners = f.StarCorners, t.PolygonConer = f.PolygonConer;
  t.MeasureCursor = f.MeasureCursor, t.MeasureCursorColor = f.MeasureCursorColor;
  if constexpr (requires { f.HideControlPoints; t.HideControlPoints; }) t.HideControlPoints = f.HideControlPoints;
  if constexpr (requires { f.MarkSize; t.MarkSize; }) t.MarkSize = f.MarkSize;
}
// A program's blocks to and from the sheet's view of them.
template <class Display, class Colors>
SheetBlocks ToSheet(const Display& d, const Colors& c) {
  SheetBlocks b;
  CopySheetMembers(d, b);
  static_cast<ColorBlock&>(b) = c;
  return b;
}
template <class Display, class Colors>
void FromSheet(const SheetBlocks& b, Display& d, Colors& c) {
  CopySheetMembers(b, d);
  static_cast<ColorBlock&>(c) = b;
}

// The program's settings as the sheet reaches them.
class PreferencesSettings {
 public:
  virtual ~PreferencesSettings() = default;
  // The application's current blocks, and their factory copies.
  virtual SheetBlocks Current() const = 0;
  virtual void SetCurrent(const SheetBlocks& blocks) = 0;
  virtual SheetBlocks Factory() const = 0;
  virtual SheetAppValues AppValues() const = 0;
  virtual void SetAppValues(const SheetAppValues& values) = 0;
  // Writes all settings to the program's profile.
  virtual void SaveSettings() = 0;
  // The Parameters page's Back to Default: the application's own factory reset, then
  // the factory sensitivity 10 and overlap 100.
  virtual void RestoreFactorySettings() = 0;
};

// The settings of an application object that keeps a display block, a colour block and
// their factory copies, the print options and the two switches (members of its display
// block that are never stored), through pointers to them.
template <class App, class Display, class Colors, class Print>
class AppBlockPreferences : public PreferencesSettings {
 public:
  struct Members {
    App* (*app)();
    Display App::*display;
    Colors App::*colors;
    Display App::*factoryDisplay;
    Colors App::*factoryColors;
    Print App::*print;
    std::int32_t Display::*coordinatePopup;
    std::int32_t Display::*previewCharacter;
    void (App::*restoreFactory)();  // the application's own factory reset
  };
  explicit AppBlockPreferences(Members m) : m_(m) {}
  SheetBlocks Current() const override {
    App* a = m_.app();
    return a ? ToSheet(a->*m_.display, a->*m_.colors) : SheetBlocks{};
  }
  void SetCurrent(const SheetBlocks& blocks) override {
    if (App* a = m_.app()) FromSheet(blocks, a->*m_.display, a->*m_.colors);
  }
  SheetBlocks Factory() const override {
    App* a = m_.app();
    return a ? ToSheet(a->*m_.factoryDisplay, a->*m_.factoryColors) : SheetBlocks{};
  }
  SheetAppValues AppValues() const override {
    SheetAppValues v;
    if (App* a = m_.app()) {
      const Display& d = a->*m_.display;
      v.coordinatePopup = d.*m_.coordinatePopup, v.previewCharacter = d.*m_.previewCharacter;
      v.zoomFactor = d.fZoomFactor;
      v.secondRectangle = (a->*m_.print).SecondRectangle, v.secondRectPercent = (a->*m_.print).SecondRectPercent;
    }
    return v;
  }
  void SetAppValues(const SheetAppValues& v) override {
    if (App* a = m_.app()) {
      Display& d = a->*m_.display;
      d.*m_.coordinatePopup = v.coordinatePopup, d.*m_.previewCharacter = v.previewCharacter;
      d.fZoomFactor = v.zoomFactor;
      (a->*m_.print).SecondRectangle = v.secondRectangle, (a->*m_.print).SecondRectPercent = v.secondRectPercent;
    }
  }
  void SaveSettings() override {
    if (App* a = m_.app()) a->SaveSettings();
  }
  void RestoreFactorySettings() override {
    if (App* a = m_.app()) {
      (a->*m_.restoreFactory)();
      (a->*m_.factoryDisplay).iSensitiveOfSelection = 10.0f;
      (a->*m_.factoryDisplay).iDisconnectorOverlap = 100;
    }
  }

 private:
  Members m_;
};

}  // namespace editorkit

class CColorConfig;

namespace editorkit {

// One row of the colour page: a swatch or a check box (or a value without a control,
// carried through the page), the setting it shows and what Back to Default puts in.
struct ColorPageRow {
  int control = 0;            // 0: no control
  const char* label = "";     // the text on the page
  ::CColorButton CColorConfig::*swatch = nullptr;  // a swatch's button ...
  int CColorConfig::*check = nullptr;            // ... or a check box's value
  COLORREF SheetBlocks::*color = nullptr;        // the colour setting ...
  std::int32_t SheetBlocks::*flag = nullptr;     // ... or the switch
  // Back to Default: this value; none: the application's factory value.
  std::optional<std::uint32_t> backToDefault;
  bool unchanged = false;     // Back to Default leaves it
  bool savedBySave = true;    // "Save" takes it into the application (else only OK)
};

// A swatch's row and a check box's row.
ColorPageRow SwatchRow(int id, const char* label, ::CColorButton CColorConfig::*button, COLORREF SheetBlocks::*color,
                       std::optional<std::uint32_t> backToDefault = {});
ColorPageRow CheckRow(int id, const char* label, int CColorConfig::*check, std::int32_t SheetBlocks::*flag,
                      std::optional<std::uint32_t> backToDefault = {});
// A row for a value without a control (carried through the page).
ColorPageRow CarriedColor(COLORREF SheetBlocks::*color, std::optional<std::uint32_t> backToDefault = {});
ColorPageRow CarriedFlag(std::int32_t SheetBlocks::*flag, std::optional<std::uint32_t> backToDefault = {});

struct ColorPageLayout {
  UINT templateId = 140;
  std::vector<ColorPageRow> rows;
  // The measurement radios ("Cross" first), the edits and the second square's box.
  int crossRadio = 1090;
  int emSizeEdit = 1035, angleEdit = 1104, secondSquareCheck = 1044, secondSizeEdit = 1045;
  float secondSizeMin = 10, secondSizeMax = 150;
  // The largest "EM-Size " taken, when the program's frame has a limit.
  std::optional<UINT> emSizeMax;
};

struct ParametersLayout {
  UINT templateId = 160;
  int backToDefault = 1041;
  int overlapEdit = 1002, gridEdit = 1028, polygonEdit = 1013, sensitivityEdit = 1016, stepEdit = 1029,
      starEdit = 1014, popupCheck = 1107, previewCheck = 1124, zoomEdit = 1017;
  int markSizeRadio = 0;  // the first of the "Mark Size" radios; 0: the page has none
  bool unsignedFields = false;  // the integer edits take only unsigned numbers
  std::optional<std::pair<UINT, UINT>> gridRange;  // the grid size's range, when checked
  // The page's values after construction.
  int overlap = 100, grid = 0, polygon = 0, sensitivity = 10, step = 0, star = 0, popup = 1, preview = 0;
  float zoom = 2.0f;
  int markSize = -1;
};

struct PreferencesProgram {
  ColorPageLayout colors;
  ParametersLayout parameters;
  PreferencesSettings* settings = nullptr;
};

// The controls of the pages' templates.
namespace preference_controls {
ControlTemplate Label(const char* text, int x, int y, int cx);
ControlTemplate SwatchControl(int id, int x, int y);
ControlTemplate CheckControl(int id, const char* text, int x, int y, int cx);
ControlTemplate Edit(int id, int x, int y, int cx);
ControlTemplate Group(const char* text, int x, int y, int cx, int cy);
ControlTemplate Radio(int id, const char* text, int x, int y, int cx, bool first);
ControlTemplate Button(int id, const char* text, int x, int y, int cx);
// Labelled swatches one below the other from y (label at labelX, swatch at swatchX).
void AddSwatchColumn(std::vector<ControlTemplate>& c, const std::vector<std::pair<const char*, int>>& rows,
                     int labelX, int labelWidth, int swatchX, int y, int step);
// Check boxes (check id, text, swatch id) with their swatches, one below the other.
void AddCheckSwatchColumn(std::vector<ControlTemplate>& c, const std::vector<std::tuple<int, const char*, int>>& rows,
                          int checkX, int checkWidth, int swatchX, int y, int step);
}  // namespace preference_controls

// The running program's sheet (installed at start-up; none: empty pages).
void InstallPreferences(const PreferencesProgram* program);
const PreferencesProgram* InstalledPreferences();

}  // namespace editorkit

class CColorConfig : public CPropertyPage {
  DECLARE_DYNAMIC(CColorConfig)
 public:
  explicit CColorConfig(const editorkit::PreferencesProgram* program = editorkit::InstalledPreferences());
  BOOL OnSetActive() override;
  BOOL OnApply() override;
  void OnBackToDefault();
  // The page's values from blocks, and into blocks (the rows without a control carried).
  void Load(const editorkit::SheetBlocks& blocks);
  void Store(editorkit::SheetBlocks& blocks, bool saving = false) const;

  // The swatches.
  CColorButton m_btnStart, m_btnCorner, m_btnCurve, m_btnTangent, m_btnPointSel, m_btnOverlap, m_btnOutline,
      m_btnFill, m_btnBackgroundQK, m_btnBackgroundSC, m_btnPreviewText, m_btnPreviewBk, m_btnGuideLine,
      m_btnCrossCursor, m_btnMeasureCursor, m_btnBaseLine, m_btnGrid, m_btnLSBRSB, m_btnSideBearing, m_btnEmSquare,
      m_btnSecondSquare, m_btnBoundingBox;
  // The display switches.
  int m_bFillDisplay = 0, m_bMarks = 0, m_bHideControlPoints = 0, m_bCrossCursor = 0, m_bBaseLine = 0, m_bGrid = 0,
      m_bLSBRSB = 0, m_bSideBearing = 0, m_bEmSquare = 0, m_bBoundingBox = 0;
  UINT m_nEmSize = 0;
  float m_fGuideLineAngle = 0;
  int m_bSecondSquare = 0;
  float m_fSecondSquareSize = 0;
  int m_bGuideLineOrigin = 0;
  int m_nMeasureCursor = 0;  // 0 the "Cross" button, 1 the "Arrow" button
  // The loaded blocks: the values without a control pass through them.
  editorkit::SheetBlocks m_blocks;

 protected:
  void DoDataExchange(CDataExchange* dx) override;

 private:
  const editorkit::PreferencesProgram* m_pProgram;
  editorkit::ColorPageLayout m_layout;
};

class Parameters : public CPropertyPage {
  DECLARE_DYNAMIC(Parameters)
 public:
  explicit Parameters(const editorkit::PreferencesProgram* program = editorkit::InstalledPreferences());
  BOOL OnSetActive() override;
  BOOL OnApply() override;
  void OnBackToDefault();

  int m_nDisconnectorOverlap;
  int m_nGridStep;
  int m_nPolygonOrder;
  int m_nCursorSensitivity;
  int m_nStepShift;
  int m_nStarCorners;
  int m_bCoordinatePopup;
  int m_bShowPreview;
  float m_fZoomFactor;
  int m_nMarkSize;  // 0 small, 1 medium, 2 large, -1 none

 protected:
  void DoDataExchange(CDataExchange* dx) override;

 private:
  void ExchangeInt(CDataExchange* dx, int id, int& value);
  const editorkit::PreferencesProgram* m_pProgram;
  editorkit::ParametersLayout m_layout;
};

class CConfigPropertieSheet : public CPropertySheet {
  DECLARE_DYNAMIC(CConfigPropertieSheet)
 public:
  CConfigPropertieSheet(UINT caption, CWnd* parent = nullptr, UINT firstPage = 0,
                        const editorkit::PreferencesProgram* program = editorkit::InstalledPreferences());
  BOOL OnInitDialog() override;
  // The pages from a pair of blocks (nothing when either is missing).
  template <class Display, class Colors>
  void LoadSettings(const Display* display, const Colors* colors) {
    if (display && colors) LoadBlocks(editorkit::ToSheet(*display, *colors));
  }
  // The pages into the pair of blocks and into the application.
  template <class Display, class Colors>
  void StoreSettings(Display* display, Colors* colors) {
    if (!display || !colors) return;
    editorkit::SheetBlocks blocks = editorkit::ToSheet(*display, *colors);
    StoreBlocks(blocks);
    editorkit::FromSheet(blocks, *display, *colors);
  }
  void LoadBlocks(const editorkit::SheetBlocks& blocks);
  // Into `blocks`, into the application's blocks and its own values.
  void StoreBlocks(editorkit::SheetBlocks& blocks);

  CColorConfig m_pageColors;
  Parameters m_pageParameters;
  CExpImpConfigPage m_pageExpImp;

 private:
  void StorePages(editorkit::SheetBlocks& blocks) const;
  const editorkit::PreferencesProgram* m_pProgram;
};

namespace editorkit {
// Runs the sheet on a pair of blocks: loaded from them, stored back into them and into
// the application after OK. TRUE after OK.
template <class Display, class Colors>
bool RunPreferencesSheet(UINT caption, Display* display, Colors* colors) {
  CConfigPropertieSheet sheet(caption, nullptr, 0);
  sheet.LoadSettings(display, colors);
  if (sheet.DoModal() != IDOK) return false;
  sheet.StoreSettings(display, colors);
  return true;
}
}  // namespace editorkit
