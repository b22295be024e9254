// The character editor: one character of an open QK font in its own frame, with its
// own glyph, its copies of the display settings and colours, the display transform
// and zoom, the tools, undo and the command table; the frame that holds it, and the
// record of a character cell of the font view that links cell, frame and editor.
#pragma once
#include <cfloat>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "afx_frame.h"
#include "afx_input.h"
#include "afx_tracker.h"
#include "big_scroll_view.h"
#include "char_editor_frame.h"
#include "char_functions.h"
#include "char_undo_list.h"
#include "check_marks.h"
#include "dorvel.h"
#include "editor_backgrounds.h"
#include "editor_geometry.h"
#include "editor_shapes.h"
#include "feylon.h"
#include "file_access.h"
#include "font_view.h"
#include "move_screen_tracker.h"
#include "qk_char_data.h"
#include "sc_char_data.h"
#include "tamrix.h"
#include "velmora_settings.h"

class CArchive;

class CVelmoraDoc;
class CVelmoraView;
class ViewCharEditor;
class ViewCharFrame;
class CTabletDigitizer;

// Resources of the editor: its menu (the main window's menu while an editor has the
// focus) and the accelerator table every window of the program shares.
constexpr UINT IDR_CHAREDITOR = 130;
constexpr UINT IDS_SAVE_FAILED = 32775, IDS_RELOAD_ORIGINAL = 139;
// Strings of the mouse engine and the tools.
constexpr UINT IDS_SET_QK_BACKGROUND_FIRST = 137, IDS_SET_SC_BACKGROUND_FIRST = 138, IDS_TOO_FAR_FROM_POINT = 192;
constexpr UINT IDS_EPS_IMPORT_ERROR = 172, IDS_EPS_IMPORT_DLL_MISSING = 173;
// The message of the tablet's pen packets.
constexpr UINT WT_PACKET = 0x7FF0;

// Commands of the editor.
enum : UINT {
  ID_TOOLS_ARROW = 600, ID_TOOLS_MOVESCREEN = 601, ID_TOOLS_ZOOM = 602, ID_TOOLS_DELETEPOINT = 603,
  ID_TOOLS_INSERTPOINT = 604, ID_TOOLS_CHANGELABEL = 605, ID_TOOLS_MEASUREMENT = 606, ID_TOOLS_FITPOINT = 607,
  ID_TOOLS_DIGITIZATION = 608, ID_TOOLS_SETSCBACKGROUND = 609, ID_TOOLS_ADJUSTBASELINE = 610,
  ID_TOOLS_TDISCONNECTION = 611, ID_TOOLS_IDISCONNECTION = 612, ID_TOOLS_SHIFTSMOOTH = 613, ID_TOOLS_ROTATE = 614,
  ID_TOOLS_SCALING = 615, ID_TOOLS_CIRCLE = 616, ID_TOOLS_RECTANGLE = 617, ID_TOOLS_TRIANGLE = 618,
  ID_TOOLS_POLYLINE = 619, ID_TOOLS_STAR = 620, ID_TOOLS_ELLIPSIS = 621, ID_TOOLS_SETQKBACKGROUND = 622, ID_TOOLS_CHANGESENSE = 623,
  ID_DISPLAY_CROSSCURSOR = 32781, ID_DISPLAY_FILLCOLOR = 32778, ID_DISPLAY_GRIDS = 32772, ID_DISPLAY_RESET = 32773,
  ID_DISPLAY_MARKS = 32799, ID_DISPLAY_HORZGUIDE = 32840, ID_DISPLAY_VERTGUIDE = 32839, ID_DISPLAY_EMSQUARE = 126,
  ID_DISPLAY_DIGITIZINGNUMBER = 32780, ID_DISPLAY_BACKGROUND = 118, ID_DISPLAY_SECONDEM = 32790,
  ID_GUIDELINE_SETTING = 32783, ID_WINDOW_CLOSEALL = 32792,
  ID_EDIT_UNDO = 57643, ID_EDIT_REDO = 57644, ID_EDIT_SELECTALL = 32771, ID_EDIT_COPY = 57634, ID_EDIT_CUT = 57635,
  ID_EDIT_PASTE = 57637, ID_FUNCTIONS_SELFOVERLAP = 32800, ID_FUNCTIONS_IMPROVE = 32804,
  ID_EDIT_CHARHEADER = 32779, ID_FUNCTIONS_CONTOURING = 32802, ID_FUNCTIONS_HIDDENLINE = 32801,
  ID_FUNCTIONS_CHANNELIZING = 32805, ID_EDIT_PREFERENCES = 32818, ID_MIRROR_LR = 32819, ID_MIRROR_TB = 32821,
  ID_NUMERIC_ITALIC = 32823, ID_NUMERIC_SHIFT = 32820, ID_NUMERIC_ROTATE = 32824, ID_NUMERIC_SCALE = 32822,
  ID_IMPORT_EPS = 32813, ID_FILE_SAVECHARAS = 32836, ID_EDIT_NEXTCHAR = 32776,
  ID_EDIT_PREVCHAR = 32777, ID_EDIT_UNDOCHAREDITING = 32826, ID_FUNCTIONS_MERGECHAR = 32828,
  ID_FUNCTIONS_SETTEXT = 32843, ID_EDIT_FONTHEADER = 194, ID_VIEW_VHGUIDELINES = 32837, ID_VIEW_POINTLIST = 32782,
  ID_VIEW_EDITCOORDINATE = 32852, ID_FUNCTIONS_EDITCOLORTABLE = 32846, ID_FUNCTIONS_SETCOLOR = 32845,
  ID_FUNCTIONS_COLORRASTER = 32847, ID_FUNCTIONS_RESETCOLOR = 32848, ID_FILE_PRINTINGOPTION = 32849,
  ID_VIEW_DEFINEBACKGROUND = 32856, ID_VIEW_SETBACKGROUND = 32857, ID_EDIT_COPYINTOBG = 32794,
  ID_EDIT_PASTEFROMBG = 32796, ID_EDIT_REPLACEBYBG = 32795, ID_IMPORT_SCAN = 32859, ID_IMPORT_SELECTSCANNER = 32858,
  ID_NUMERIC_SHIFTSMOOTH = 32868, ID_DELETE_KEY = 32838,
};

// The display object of an editor: the QK, BE and SC display classes over one shared
// transform.
class CharDisplay : public Tamrix, public Dorvel, public Feylon {
 public:
  CharDisplay() = default;
  ~CharDisplay() override = default;
};

// The background characters (empty until a background is defined).
using OutlineBackgroundRecord = editorkit::OutlineBackgroundRecord;
using SCBackgroundRecord = editorkit::SCBackgroundRecord;

// The marks that Improve Points found, drawn by the editor.
using ImproverMarkList = CheckMarkList;

// The variant (0 ellipse, 1 rectangle) and colour an improver mark code draws with;
// FALSE for codes outside 0 to 33, which draw nothing.
using editorkit::ImproverMarkStyle;

// The character's cell in the font view: one position of the document's character
// index, drawn (outline and number) and clicked as a cell of the grid. A damaged record
// is drawn crossed out.
class CCharCellWnd : public editorkit::CCharCell {
 public:
  void OnPaint(CDC* dc) override;
  // Opens the character in its own frame, or activates the editor that shows it.
  void OnLButtonDblClk(UINT flags = 0, CPoint point = CPoint(0, 0)) override;
  // Reads the cell's character into glyph: the read status (0, or the font library's;
  // -1 outside a font view).
  int LoadGlyph(QKCharData* glyph);

  ViewCharFrame* m_pCharFrame = nullptr;
  CVelmoraView* m_pView = nullptr;  // the font view that shows the cell
};

using editorkit::MoveScreenTracker;

class ViewCharEditor : public CBigScrollView, public editorkit::CharUndoList {
  DECLARE_DYNCREATE(ViewCharEditor)
 public:
  ViewCharEditor();
  ~ViewCharEditor() override;
  CVelmoraDoc* GetDocument() const;

  // --- construction, updates, drawing
  void OnInitialUpdate() override;
  void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) override;
  void OnPrepareDC(CDC* dc, CPrintInfo* info = nullptr) override;
  void OnDraw(CDC* dc) override;
  void OnSetFocus() override;
  void OnKillFocus(CWnd* newWnd) override;
  BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) override;

  // --- the mouse engine: press, move and release reach the current tool
  void OnLButtonDown(UINT nFlags, CPoint point) override;
  void OnMouseMove(UINT nFlags, CPoint point) override;
  void OnLButtonUp(UINT nFlags, CPoint point) override;
  void OnLButtonDblClk(UINT nFlags, CPoint point) override;
  // The tablet's packet message (wParam the serial number, lParam the context).
  LRESULT OnTabletPacket(WPARAM serial, LPARAM context);
  // Client pixels to character units (y up), and a client rectangle (not normalised:
  // top is the higher character y).
  CPoint ClientToChar(CPoint client);
  CRect ClientRectToChar(int left, int top, int right, int bottom);
  // Character units to the client pixel that shows them (the inverse of ClientToChar
  // to within a pixel).
  CPoint CharToClient(float x, float y);
  // The status pane 1 read-out of a position, and the pane's width after its text.
  void ShowStatusText(const char* text);
  // The text pane 1 shows for a character position ("X = .. Y = .. Dx = .., Dy = ..").
  CString PositionText(CPoint p) const;

  // --- guide lines (the application's lists; vertical ones relative to the LSB while
  // IsShiftVGuideLineSet is on)
  int FindNearestHorzGuideLine(float y, float* distance);
  int FindNearestVertGuideLine(float x, float* distance);
  int GetHorzGuideLine(int i);
  int GetVertGuideLine(int i);
  int VerticalGuideShift() const;
  int SetHorzGuideLine(int i, float y);
  int SetVertGuideLine(int i, float x);
  int AddHorzGuideLine(int y);
  int AddVertGuideLine(int x);
  void DeleteHorzGuideLine(int i);
  void DeleteVertGuideLine(int i);

  // --- tools: the Tools commands, their update (with the housekeeping of leaving a
  // tool), the cross-hair cursor
  void OnToolCommand(UINT command);
  void OnUpdateToolsArrow(CCmdUI* ui);
  void EraseCrossCursor();
  // Metrics lines, frames and guides of the character.
  void DrawGuides(CDC* dc, CRect rect);
  // The dotted rubber band of a rectangle in character units (XOR: twice erases it).
  void DrawRubberBand(CDC* dc, const RECT* rect);
  // The cross-hair cursor at a device point across the client area (inverting).
  void DrawCrossCursor(CDC* dc, CPoint at, COLORREF color);
  // The rotation frame (red, not-xor) and the centre mark of the Rotate and Scaling
  // tools: on the given DC, or on a DC of the view.
  void DrawRotationFrame(CDC* dc);
  void DrawRotationFrame();
  void DrawCenterMark(CDC* dc);
  void DrawCenterMark();

  // --- tools
  // The command of the current tool (600 to 623).
  int GetCurrentTool() const;
  void SetCurrentTool(UINT command);

  // --- geometry
  void SetZoom(int zoom);
  // Fits the em square into the window again (View>Display>Reset).
  void ResetDisplay();
  void ScrollToScaled(int x, int y, float factor);
  void ResetScrollSizes();
  void ScrollBy(int dx, int dy) { ScrollByDevice(dx, dy); }
  CPoint ClientToGlyph(int x, int y);
  CRect ClientRectToGlyph(CRect client);
  int IsNearRotationCenter(float x, float y);
  void ResetSelFrame();
  void ExtendSelFrame(float x1, float y1, float x2, float y2);
  int IsInSelFrame(float x, float y);
  BOOL HasRotationFrame() const { return m_ptRotateFrame[0] != FLT_MAX; }

  // --- the character
  // Reads the character at an index position of the document's character index.
  void LoadCharacter(int index);
  // Stores a copy of the character before a change and marks it changed.
  void SaveUndoState() override;
  void OnImportEPSFile();
  // File>Printing Option: the print settings of a single character.
  void OnFilePrintingOption();
  void OnEditUndo();
  void OnEditRedo();
  // Writes the character under its own number; FALSE (with a message) when the font
  // file could not be written.
  BOOL SaveCharacter();
  // The same under another number (the index read again afterwards).
  BOOL SaveCharacterAs(int number);
  // Writes the character as number with the command "write": the font library's status
  // (0 written).
  int WriteCharacter(int number);
  // File>Save: writes the character and reads it back (its stored form has xmin 0).
  void OnFileSave();
  // File>Save Character As: under a number the user enters; a new number gets a cell.
  void OnFileSaveCharacterAs();
  // Edit>Next Character and Edit>Previous Character (the save question first).
  void OnEditNextCharacter();
  void OnEditPreviousCharacter();
  void StepCharacter(bool next);
  // Edit>Undo Char Editing: the character read again from the font.
  void OnEditUndoCharEditing();
  // Shows the character at an index position of the font (highlighted cell, title).
  void GoToCharacter(int index);
  // Each shown background takes the character number from its own font; the number of
  // backgrounds that took it.
  int FollowBackgrounds(int number);
  // --- backgrounds (velmora_char_backgrounds.cpp): View>Define Background Char and
  // SetBackground Char, Edit>Copy into, Paste from and Replace by Background; the
  // drawing of the shown backgrounds behind the character (SC, QK, BE).
  void OnViewDefineBackgroundChar();
  void OnViewSetBackgroundChar();
  void OnEditCopyIntoBackground();
  void OnEditPasteFromBackground();
  void OnEditReplaceByBackground();
  void DrawBackgrounds(CDC* dc);
  // Applies a background's pending scale and its alignment with the character to its
  // held glyph (once).
  void SettleOutlineBackground(OutlineBackgroundRecord& bg);
  // The x shift that aligns the SC background with the character by its mode.
  int SCBackgroundShift();
  // --- printing (velmora_char_print.cpp): one page with the character at the print size.
  BOOL OnPreparePrinting(CPrintInfo* info) override;
  void OnBeginPrinting(CDC* dc, CPrintInfo* info) override;
  void OnPrint(CDC* dc, CPrintInfo* info) override;
  void OnEndPrinting(CDC* dc, CPrintInfo* info) override;
  // The SC background's tracker box in character units (left, top, right, bottom).
  void SCBackgroundBox(float box[4]);
  // Switches the self-overlap marks off (and the Improve Points marks too).
  void ClearMarks(bool improverToo);
  // The main window's information bar takes up the character.
  void UpdateCharInfo();
  void OnDestroy() override;
  // Edit>Change Font Header, View>CharInfo, View>V/H Guide Lines.
  void OnEditChangeFontHeader();
  void OnViewCharInfo();
  void OnViewVHGuideLines();

  // --- side windows
  // View>Edit Coordinate: shows the panel with the list of the character's points, or
  // hides it.
  void OnViewEditCoordinate();
  // The point-list command: the main window's point list filled, or hidden.
  void OnViewPointList();
  // The panel follows a change of the character (an edit, undo, redo, another one).
  void UpdateCoordinateList();
  void ReleaseSideWindows();
  // The point data tip: made with the editor, armed by the mouse moves over the
  // character, hidden when the left button goes up.
  void CreateDataTip();
  class CEditCoordinateDlg* m_pEditCoordinateDlg = nullptr;
  class TFXDataTip* m_pDataTip = nullptr;

  // --- keys, read-outs, numeric Shift Smooth and display switches
  // (velmora_char_keys.cpp, velmora_char_view_tools.cpp, char_editor_display.cpp)
  void OnKeyDown(UINT key, UINT repeat, UINT flags) override;
  void OnKeyUp(UINT key, UINT repeat, UINT flags) override;
  // The measurement bar's text for the current and the previous measured point.
  void ShowMeasurement();
  CString MeasurementText() const;
  // Functions>Numeric>Shift Smooth.
  void OnNumericShiftSmooth();
  void OnDisplayCrossCursor();
  void OnDisplayFillColor();
  void OnDisplayReset();
  void OnDisplayBackgroundCharsOnOff();
  void OnDisplaySecondEMSquareOnOff();
  void OnGuideLineSetting();
  void OnWindowCloseAllWindows();
  // The step of one zoom click or U / D key: the program's zoom factor, or 2.0 when the
  // factor lies outside 1.0 to 10.0 (so a factor of 0 never divides).
  float ZoomFactor() const;
  // Zooms by a factor about a point of the scrolled view (logical units): the zoom
  // limits clamp it, and the view is centred on the point only when the zoom changed.
  BOOL ZoomAbout(CPoint logical, float factor, BOOL out);
  // Shift Smooth's last values, the same in every editor.
  static int s_nShiftSmoothX, s_nShiftSmoothY;
  // An I Disconnection press that completed a pair of picks: its release cuts nothing.
  int m_bPairPress = 0;

  // --- the character functions (functions/): clipboard, checks, outline functions,
  // numeric transforms, merging, colours and scan import
  // Edit>Select all points, Copy, Cut, Paste ("QKCharacter" on the desktop clipboard).
  void OnEditSelectAllPoints();
  void OnEditCopy();
  void OnEditCut();
  void OnEditPaste();
  // A contour of the character is wholly selected.
  BOOL HasSelection();
  // Storing: writes the wholly selected contours (cut: then deletes every selected
  // point). Loading: adds the contours read, selected, offset by the paste count.
  void SerializeSelection(CArchive& ar, int cut);
  // Functions>Improve Points and Find Self-Overlapped Contour.
  void OnFunctionsImprovePoints();
  void OnFunctionsFindSelfOverlappedContour();
  // Contouring, Hidden Line, Channelizing, the mirrors, Change Character Header and
  // Edit>Preferences.
  void OnBatchContouring();
  void OnBatchHiddenLine();
  void OnFunctionsChannelizing();
  void OnMirrorLeftRight();
  void OnMirrorTopBottom();
  void OnEditChangeCharacterHeader();
  void OnEditPreferences();
  // Functions>Numeric: Italic, Shift, Rotate and Scaling.
  void OnBatchItalic();
  void OnNumericShift();
  void OnBatchRotate();
  void OnBatchScale();
  // Functions>Merge Character and Set Text.
  void OnFunctionsMergeCharacter();
  void OnFunctionsSetText();
  // Functions>Edit Colortable, Set Color, Display color and raster, Reset Char Color.
  void OnFunctionsEditColortable();
  void OnFunctionsSetColor();
  void OnFunctionsDisplayColorAndRaster();
  void OnFunctionsResetCharColor();
  // File>Import>Select Scanner and Scan !.
  void OnImportSelectScanner();
  void OnImportScan();
  // Scans character number into the SC file: the scanner library's result (0 written).
  int ScanToSC(const std::string& scPath, int characterNumber);
  // Traces the SC file into the QK file: the tracer's status (0 traced).
  int ConvertSCtoQK(const std::string& scPath, const std::string& qkPath, const void* params, int mode,
                    int overwrite, int firstChar, int lastChar);
  // The values the numeric transforms last confirmed, the same in every editor for the
  // program's run.
  using NumericValues = editorkit::NumericValues;
  static NumericValues s_numeric;
  // The edited character for the shared functions: its undo copy and repaint.
  editorkit::EditedCharacter Edited();

  // --- members
  float m_fAnchorX = 0, m_fAnchorY = 0, m_fAnchorIndex = 0;
  float m_ptRotateFrame[8];
  float m_fRotateCentreX = 0, m_fRotateCentreY = 0;
  float m_fMeasureX = -1.0f, m_fMeasureY = -1.0f;
  short m_nMeasureKind = -1;
  float m_fMeasurePrevX = -1.0f, m_fMeasurePrevY = -1.0f;
  short m_nMeasurePrevKind = -1;
  float m_fMeasureEndX = -1.0f, m_fMeasureEndY = -1.0f;
  float m_fDocWidth = 0;
  int m_bHoverOnPoint = 0;
  int m_bSCWithOther = 0;
  ImproverMarkList* m_pImproverMarks = nullptr;
  CTabletDigitizer* m_pDigitizer = nullptr;
  int m_nStarPoints = 5;
  int m_nPolygonCorners = 4;
  int m_nSelHGuide = -1, m_nSelVGuide = -1;
  SCBackgroundRecord m_bgSC;
  OutlineBackgroundRecord m_bgQK;
  OutlineBackgroundRecord m_bgBE;
  CRectTracker m_tracker;
  int m_bMovingRotateCentre = 0, m_bRotating = 0;
  int m_bPasteInPlace = 0;
  float m_fRotateAngle = 0;
  std::vector<int> m_nRotateContours;  // grows with the picked contours
  editorkit::RotationCopy m_rotationCopy;  // the points a rotation drag started from
  int m_nRotateContourCount = 0;
  CharDisplay* m_pDisplay = nullptr;
  int m_nPrevToolCmd = ID_TOOLS_ARROW;
  int m_nCurrentBackground = 2;
  int m_nSideBearingDrag = -1;
  float m_fPressY = 0, m_fPressX = 0;
  int m_bHasFocus = 0;
  CString m_strSetText;
  int m_bImproverMarksShown = 0;
  int m_bDigitizingNumber = 0;
  int m_bEditCoordinate = 0;
  int m_bAfterDoubleClick = 0, m_bContourStarted = 0;
  CCharCellWnd* m_pCharCell = nullptr;
  int m_bUndoSavedInDrag = 0;
  float m_fHitTolerance = 10.0f;
  int m_nHitTolerancePixels = 10;
  int m_bSelfOverlap = 0;
  int m_nOverlapCount = 0;
  HGLOBAL m_hOverlapY = nullptr, m_hOverlapX = nullptr;
  int m_bModified = 0;
  int m_nDisconnectorOverlap = 500;
  int m_nKeyDown = 0;
  CPoint m_ptCross{32000, 32000};
  UINT m_cfCharacter = 0;
  int m_bDragPoints = 0;
  int m_nCharIndex = -1;
  HCURSOR m_hcurDigitizer = nullptr, m_hcurZoomOut = nullptr, m_hcurZoomIn = nullptr, m_hcurMoveHand = nullptr,
          m_hcurEmpty = nullptr;
  QKCharData m_CharData;

  // The copies of the application's settings and colours, and the names of the fields
  // the editor uses.
  VelmoraSettings m_settings;
  VelmoraColors m_colors;
  std::int32_t& m_IsXMinMaxSet = m_settings.IsXMinMaxSet;
  COLORREF& m_colXMinMax = m_settings.XMinMax;
  COLORREF& m_colYMinMax = m_settings.YMinMax;
  std::int32_t& m_IsBaseLineSet = m_settings.IsBaseLineSet;
  COLORREF& m_colBaseLine = m_settings.BaseLine;
  std::int32_t& m_IsFrame15000Set = m_settings.IsFrame15000Set;
  COLORREF& m_colFrame15000 = m_settings.Frame15000;
  std::int32_t& m_IsSideBearingSet = m_settings.IsSideBearingSet;
  COLORREF& m_colSideBearing = m_settings.SideBearing;
  std::int32_t& m_IsGridsSet = m_settings.IsGridsSet;
  COLORREF& m_colGrids = m_settings.Grids;
  std::int32_t& m_IsFillDisplaySet = m_settings.IsFillDisplaySet;
  COLORREF& m_colFillDisplay = m_settings.FillDisplay;
  std::int32_t& m_IsCrossCursorSet = m_settings.IsCrossCursorSet;
  COLORREF& m_colCrossCursor = m_settings.CrossCursor;
  std::int32_t& m_IsLSBRSBGuideLineSet = m_settings.IsLSBRSBGuideLineSet;
  COLORREF& m_colLSBRSBGuideLine = m_settings.LSBRSBGuideLine;
  std::int32_t& m_DisplayFrameSize = m_settings.DisplayFrameSize;
  std::int32_t& m_IsMarksSet = m_settings.IsMarksSet;
  std::int32_t& m_GridSteps = m_settings.GridSteps;
  std::int32_t& m_IsShiftVGuideLineSet = m_settings.IsShiftVGuideLineSet;
  float& m_fGuideLineAngle = m_settings.GuideLineAngle;
  float& m_fSensitiveOfSelection = m_settings.iSensitiveOfSelection;
  std::int32_t& m_iDisconnectorOverlap = m_settings.iDisconnectorOverlap;
  std::int32_t& m_ShiftStep = m_settings.ShiftStep;
  std::int32_t& m_StarCorners = m_settings.StarCorners;
  std::int32_t& m_PolygonConer = m_settings.PolygonConer;
  std::int32_t& m_MeasureCursor = m_settings.MeasureCursor;
  COLORREF& m_colMeasureCursor = m_settings.MeasureCursorColor;
  // The guide lines are not shown when a program starts.
  int m_IsVertGuideLineSet = 0;
  int m_IsHorzGuideLineSet = 0;
  COLORREF& m_colPointSel = m_colors.PointSelCol;
  COLORREF& m_colOutline = m_colors.OutlineColor;
  COLORREF& m_colFitToGuideLine = m_colors.FitToGuideLine;
  COLORREF& m_colBackgroundSC = m_colors.BackgroundSC;
  COLORREF& m_colBackgroundQK = m_colors.BackgroundQK;
  COLORREF& m_colStart = m_colors.StartColor;
  COLORREF& m_colCorner = m_colors.CornerColor;
  COLORREF& m_colTangent = m_colors.TangentColor;
  COLORREF& m_colCurve = m_colors.CurveColor;
  COLORREF& m_colOverlap = m_colors.OverlapColor;

  DisplayMode m_DisplayMode = kDisplayOutline;
  int m_bColorRaster = 0;
  int m_bButtonDown = 0;
  CPoint m_ptPress{0, 0};
  CRect m_rcRubberBand;
  int m_nAnchorPoint = -1;
  float m_fPasteStep = 0;
  CPoint m_ptTabletLSB{0, 0}, m_ptTabletRSB{0, 0};
  CString m_strTempFont;
  int m_nPasteCount = 0;
  int m_bFirstMoveAfterPress = 1;
  CPoint m_ptLast{0, 0}, m_ptCurrent{0, 0};
  int m_nFirstPick = -1, m_nSecondPick = -1;
  // Kept by the command handlers.
  CRect m_rcSaved1, m_rcSaved2;
  CPoint m_ptSavedCorners[4];
  float m_fZoomStep = 1.0f;
  int m_nZoomStepCount = 1;
  CString m_strMeasure1, m_strMeasure2, m_strMeasure3;
  CPoint m_ptMeasure{-1, -1};
  CRect m_rcZoom;  // the zoom rectangle of the Zoom tool
  // The point tip: the text the delayed tip window shows for the pointer's position,
  // and whether it is armed.
  CString m_strPointTip;
  int m_bPointTipArmed = 0;

 private:
  // The steps of the tools (velmora_char_mouse.cpp).
  struct Gesture;
  void SelectionPress(Gesture& g);
  void SelectionMove(Gesture& g);
  void SelectionRelease(Gesture& g);
  void SideBearingMove(Gesture& g);
  void RubberBandMove(Gesture& g);
  void DeletePointPress(Gesture& g);
  void InsertPointPress(Gesture& g);
  void FitPointPress(Gesture& g);
  // The tracker step of the background tools (false while the tracker is empty).
  bool TrackBackground(Gesture& g, editorkit::TrackedScaleShift& t);
  void DigitizePress(Gesture& g);
  void DigitizeMove(Gesture& g);
  void UpdateHitTolerance(CDC* dc);
  void RedrawContour(CDC* dc, int contour);
  void DrawAllMarks(CDC* dc);
  void MousePositionReadout(Gesture& g);
  // The background, baseline and sense-of-rotation tools (velmora_char_backgrounds.cpp).
  void MapBackgroundCommands();
  void SetSCBackgroundPress(Gesture& g);
  void SetQKBackgroundPress(Gesture& g);
  void AdjustBaselinePress(Gesture& g);
  void ChangeSenseRelease(Gesture& g);
  // The view, measurement, rotate and scaling tools (velmora_char_view_tools.cpp).
  void MoveScreenPress(Gesture& g);
  void ZoomMove(Gesture& g);
  void ZoomRelease(Gesture& g);
  void MeasurePress(Gesture& g);
  void MeasureMove(Gesture& g);
  void MeasureRelease(Gesture& g);
  void RotatePress(Gesture& g);
  void RotateMove(Gesture& g);
  void RotateRelease(Gesture& g);
  void ScalingPress(Gesture& g);
  // Frames the wholly selected contours for the Rotate tool.
  void PickRotateContours(CDC* dc);
  // The disconnection and shape tools (velmora_char_shapes.cpp).
  void DisconnectPress(Gesture& g);
  void IDisconnectMove(Gesture& g);
  void IDisconnectRelease(Gesture& g);
  void ShapeMove(Gesture& g);
  void ShapeRelease(Gesture& g);
  void ShowDisconnectError(int tool, int status);
  // The closed polyline of the rubber shape between the press and an end point, in
  // client pixels (the Circle, Rectangle and Ellipsis have their own drawings).
  std::vector<CPoint> ShapePolyline(int tool, CPoint end) const;
  void DrawRubberShape(CDC* dc, int tool, CPoint end);
  CPoint ShapeEnd(int tool, CPoint point) const;
  void MapDisplaySwitches();
  CTabletDigitizer* Digitizer();
  void MapCommands();
  // The commands of saving, stepping, the font header and the side views.
  void MapSaveCommands();
  // The commands of the character functions (functions/).
  void MapClipboardCommands();
  void MapFunctionCommands();
  void CopyToClipboard(int cut);
  void InvalidateView() { Invalidate(TRUE); }
};

// The frame of one character editor, placed right of the font window.
class ViewCharFrame : public editorkit::CCharEditorFrame {
  DECLARE_DYNCREATE(ViewCharFrame)
 public:
  ViewCharFrame() = default;
  ~ViewCharFrame() override;
  // Creates the frame as a child of the main window with its editor view.
  BOOL Create(const char* windowName = nullptr);
  int OnCreate() override;
  void OnSetFocusFrame();
  ViewCharEditor* m_pEditor = nullptr;

 protected:
  BOOL AskAndSave(CWnd* parent) override;
  editorkit::CFontDocument* EditorDocument() const override;
  std::vector<CFrameWnd*>* FrameList() const override;
  void SetCurrentFrame(CFrameWnd* frame) override;
};

namespace velmora {
// Opens the character of a font view's cell, or activates the frame open on it; the
// editor, or null.
ViewCharEditor* OpenCharacterEditor(CVelmoraView* view, CCharCellWnd* cell);
// Caption of a frame just opened on a character: "Index of char is  65 (x41)".
std::string OpenedCaption(int number);
// The strings of the disconnection tools and the editor's further commands.
void RegisterEditorToolStrings();
// The strings of the character functions.
void RegisterEditorFunctionStrings();
}  // namespace velmora
