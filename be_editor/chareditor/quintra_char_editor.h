// Quintra's character editor view: one BE character of an open font, its display over
// one shared transform (BE, QK and SC drawing), the drawing area and zoom, the rotate
// frame, the undo history and the guide lines of the program.
#pragma once
#include <cfloat>

#include "big_scroll_view.h"
#include "char_editor_frame.h"
#include "char_functions.h"
#include "char_undo_list.h"
#include "check_marks.h"
#include "editor_backgrounds.h"
#include "dorvel.h"
#include "feylon.h"
#include "qk_char_data.h"
#include "quintra_settings.h"
#include "tamrix.h"
#include "afx_tracker.h"
#include "data_tip.h"
#include "eps_output_dlg.h"
#include "mouse_frame.h"
#include "editor_shapes.h"
#include <vector>

class CQuintraDoc;
class CQuintraView;
namespace editorkit {
class CEditCoordinateDlg;
class XYEditWindow;
struct ListStyle;
}  // namespace editorkit

namespace quintra {

class CCharCellWnd;

// Commands and strings of the character editor.
constexpr UINT ID_EDIT_UNDO = 57643, ID_EDIT_REDO = 57644, ID_EDIT_UNDO_CHAR_EDITING = 32826,
               IDS_RELOAD_ORIGINAL = 139, IDS_SAVE_CHARACTER_FAILED = 32775, ID_DISPLAY_HORZ_GUIDELINES = 32840,
               ID_DISPLAY_VERT_GUIDELINES = 32839, ID_DISPLAY_EMSQUARE = 126, ID_DISPLAY_SECOND_EMSQUARE = 32790,
               ID_DISPLAY_DIGITIZING_NUMBER = 32780, ID_DISPLAY_MARKS = 32799, ID_DISPLAY_FILL = 32778,
               ID_DISPLAY_GRIDS = 32772, ID_VIEW_VH_GUIDE_LINES = 32837, ID_VIEW_EDIT_COORDINATE = 32852;
// The tools the drawing and the double click look at.
constexpr int ID_TOOL_ARROW = 600, ID_TOOL_MOVE_SCREEN = 601, ID_TOOL_ZOOM = 602, ID_TOOL_DELETE_POINT = 603,
              ID_TOOL_INSERT_POINT = 604, ID_TOOL_CHANGE_LABEL = 605, ID_TOOL_MEASUREMENT = 606,
              ID_TOOL_SHIFT_SMOOTH = 607, ID_TOOL_SHIFT_OUTLINE = 608, ID_TOOL_ADJUST_BASELINE = 609,
              ID_TOOL_PEN = 610, ID_TOOL_I_DISCONNECTION = 611, ID_TOOL_REORDER_CONTOUR = 612, ID_TOOL_ROTATE = 613,
              ID_TOOL_SCALE = 614, ID_TOOL_SC_BACKGROUND = 621, ID_TOOL_BE_BACKGROUND = 622,
              ID_TOOL_FIT_TO_GUIDE_LINE = 627, ID_TOOL_T_DISCONNECTION = 630, ID_TOOL_LAST_COMMAND = 630,
              ID_TOOL_CIRCLE = 615, ID_TOOL_RECTANGLE = 616, ID_TOOL_TRI_EDGE = 617, ID_TOOL_POLYLINE = 618,
              ID_TOOL_STAR = 619, ID_TOOL_ELLIPSIS = 620, ID_TOOL_CHANGE_SENSE = 623;
// Commands of the editor's menus and their texts.
constexpr UINT ID_DISPLAY_CROSS_CURSOR = 32781, ID_DISPLAY_CROSS_CURSOR_BAR = 32783, ID_DISPLAY_RESET = 32773,
               ID_EDIT_SELECT_ALL_POINTS = 32771, ID_EDIT_CHANGE_CHARACTER_HEADER = 32779,
               IDS_SET_BE_BACKGROUND_FIRST = 137, IDS_SET_SC_BACKGROUND_FIRST = 138;
// Stepping, saving and the other editor commands; the measurement bar's text and the
// names of the measured point kinds.
constexpr UINT ID_EDIT_NEXT_CHARACTER = 32776, ID_EDIT_PREVIOUS_CHARACTER = 32777,
               ID_FILE_SAVE_CHARACTER_AS_EDITOR = 32836, ID_NUMERIC_SHIFT_SMOOTH = 32868, ID_EXPORT_EPS_FILE = 32855,
               ID_FUNCTIONS_SET_TEXT = 32843, IDS_MEASURE_START = 131, IDS_MEASURE_ANCHOR = 132,
               IDS_MEASURE_CONTROL = 133, IDS_MEASURE_S_ANCHOR = 134;
constexpr int IDC_MEASURE_TEXT = 1087;
// The clipboard's commands and messages.
constexpr UINT ID_EDIT_COPY = 57634, ID_EDIT_CUT = 57635, ID_EDIT_PASTE = 57637, IDS_CLIPBOARD_OPEN_FAILED = 113,
               IDS_CLIPBOARD_NO_DATA = 114, ID_IMPORT_EPS_FILE = 32813;
// The background commands.
constexpr UINT ID_VIEW_DEFINE_BACKGROUND = 32856, ID_VIEW_SET_BACKGROUND = 32857, ID_DISPLAY_BACKGROUND_CHARS = 125,
               ID_EDIT_COPY_INTO_BACKGROUND = 32794, ID_EDIT_PASTE_FROM_BACKGROUND = 32796,
               ID_EDIT_REPLACE_BY_BACKGROUND = 32795;
// The pen tool's grey of live outlines.
constexpr COLORREF kPreviewGrey = RGB(0x5C, 0x5C, 0x5C);

// View>Edit Coordinates: the panel's template, the look of its list of BE points and
// the registration of the template.
constexpr UINT IDD_EDIT_XY_LIST = 119;
const editorkit::ListStyle& CoordinateListStyle();
void RegisterCoordinateListResources();

// The display object of an editor: the BE, SC and QK display classes over one transform.
class EditorDisplay : public Tamrix, public Dorvel, public Feylon {
 public:
  EditorDisplay() = default;
  ~EditorDisplay() override = default;
};

// The program's main frame (null before it exists), and a repaint of its char-info bar's
// preview after the edited character changed.
CEditorMainFrame* EditorMainFrame();
void RefreshCharInfoPreview();

class ViewCharEditor : public CBigScrollView, public editorkit::CharUndoList {
  DECLARE_DYNCREATE(ViewCharEditor)
 public:
  ViewCharEditor();
  ~ViewCharEditor() override;
  CQuintraDoc* GetDocument() const;
  // The display takes the view's scroll state; a printer gets the isotropic mode.
  void OnPrepareDC(CDC* dc, CPrintInfo* info = nullptr) override;
  // The caption of the frame follows the character; then the guide layer, the filled
  // character, its point marks and selection, the rubber band, the rotate frame, the
  // marks of an open contour and the point numbers.
  void OnDraw(CDC* dc) override;
  // The guide layer over the whole drawing area: extent lines, grid, base line, side
  // bearings, their slanted guide lines, the em square and the second one, the
  // program's vertical and horizontal guide lines.
  void DrawGuides(CDC* dc, CRect area);
  // The marks of the last contour while it is still open (the pen tool's); with the
  // point marks shown, only a lone start point gets its mark.
  void DrawOpenContourMarks(CDC* dc, BOOL marksShown);
  // The tracker of the Scale and background tools (with nothing selected the Scale tool
  // selects every point and shows them selected).
  void DrawTracker(CDC* dc);
  // The tracker's rectangle (device pixels) round what the tool acts on: the selection
  // or the character (Scale), the SC or the shown QK or BE background; FALSE when there
  // is nothing to frame.
  bool FrameTracker(CDC* dc, int tool);
  BOOL HasRotationFrame() const { return m_afRotFrame[0] != FLT_MAX; }
  // The editor with the focus is the application's current one (and its frame).
  void OnSetFocus() override;

  // A double click: the Arrow tool selects the contour under the cursor whole (or
  // deselects it when it was), Reorder Contour moves it to the end of the contours.
  void OnLButtonDblClk(UINT flags = 0, CPoint point = CPoint(0, 0)) override;
  // Reorder Contour on a contour (from 0): an undoable edit; FALSE for no such contour.
  BOOL MoveContourToEnd(int contour);
  // A client point in glyph units.
  CPoint ClientToGlyph(CPoint client) const;
  // The tool of the palette (600 the Arrow).
  int GetCurrentTool() const;
  // View>V/H Guide Lines: the font's cap height, x-height and descender depth join the
  // horizontal lines, then the dialog edits both lists.
  void OnViewVHGuideLines();

  // The first update: the area, 1.2 em of the body filling the window, the Arrow tool.
  void OnInitialUpdate() override;
  // The first update again, the x origin at the character's left side bearing.
  void ResetView();
  // The update: the drawing area, the origins and the zoom limits of the font
  // (the x origin follows the character's left side bearing afterwards).
  void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) override;
  // The zoom in thousandths, kept within the limits; the scroll sizes follow it.
  void SetZoom(int zoom);
  // Reads the character at an index position of the font. A character that cannot be
  // read is shown empty under its own number, and the user is told why; the status.
  int LoadCharacter(int index);
  // A character that no longer fits the area: the area grows and centres it.
  void FitCharacterInView();
  void FitExtentInView(float xmin, float ymin, float xmax, float ymax);

  // --- undo (Edit>Undo, Redo and Undo Char Editing)
  void SaveUndoState() override;
  void OnEditUndo();
  void OnEditRedo();
  void OnEditUndoCharEditing();

  // --- guide lines: the program's lists (vertical ones follow the LSB while the
  // setting says so)
  int FindNearestHorzGuideLine(float y, float* distance);
  int FindNearestVertGuideLine(float x, float* distance);
  int GetVertGuideLine(int i);
  int GetHorzGuideLine(int i);
  int SetVertGuideLine(int i, float x);
  int SetHorzGuideLine(int i, float y);
  // An arrow key with the BE background tool: the frame and the background move.
  void NudgeBackground(UINT key);
  int AddHorzGuideLine(int y);
  int AddVertGuideLine(int x);
  void DeleteHorzGuideLine(int i);
  void DeleteVertGuideLine(int i);

  int BodySize() const;
  int Distance() const;

  QKCharData m_CharData;
  int m_nCharIndex = 0;
  CCharCellWnd* m_pCellWnd = nullptr;
  int m_bModified = 0;
  EditorDisplay* m_pDisplay = nullptr;
  float m_fAreaSize = 0;
  float m_afRotFrame[8];
  float m_fRotCenterX = 0, m_fRotCenterY = 0, m_fRotAngle = 0;
  float m_fPasteStep = 0;
  CRect m_rcBand{0, 0, 0, 0};        // the rubber band in glyph units, null when none
  CPoint m_ptCursor{32000, 32000};   // the cross cursor in device pixels
  int m_bDigitizingNumbers = 0;
  int m_bHorzGuideLines = 0, m_bVertGuideLines = 0;
  int m_bEMSquare = 1;               // the editor's own copy of the em-square switch
  // The editor's copy of the display settings (switches and colours) and the display
  // mode they give: 0 filled, 1 outline.
  DisplayBlock m_settings;
  ColorBlock m_colors;  // the editor's copy of the colour block
  int m_nDisplayMode = 0;
  int m_bSkipBand = 0;  // set by a double click: the next Arrow release only clears it
  // The background characters.
  editorkit::SCBackgroundRecord m_bgSC;
  editorkit::OutlineBackgroundRecord m_bgQK, m_bgBE;
  // The marks of Functions>Improve Points, drawn while set.
  CheckMarkList* m_pImproverMarks = nullptr;
  CRectTracker m_tracker;
  int m_nKeyDown = 0, m_nReturnTool = 0;  // the held key, the tool the space bar left

  // --- the mouse engine: presses, moves and releases dispatched on the current tool
  struct Event;
  int OnCreate() override;
  void OnLButtonDown(UINT flags, CPoint point) override;
  void OnMouseMove(UINT flags, CPoint point) override;
  void OnLButtonUp(UINT flags, CPoint point) override;
  // The nearest client pixel whose glyph point is (x, y).
  CPoint GlyphToClient(float x, float y);
  // The section of the outline nearest to (x, y): its first point (-1 none) in
  // m_nSectionIndex, the curve parameter in the second word of m_afSectionWork.
  int FindSection(float x, float y);
  // The curved section there (its first point), or -1 after telling the user why not.
  int CurvedSectionAt(float x, float y);
  // --- commands and keys
  void OnToolCommand(UINT command);
  void OnUpdateTool(CCmdUI* ui);
  // The set-up of the SC or QK/BE background tool: its tracker framed, a repaint.
  void FrameBackground(int tool);
  void OnSelectAllPoints();
  void OnChangeCharacterHeader();
  void OnCrossCursor();
  void OnKeyDown(UINT key, UINT repeat, UINT flags) override;
  void OnKeyUp(UINT key, UINT repeat, UINT flags) override;
  void DrawCrossCursor(CDC* dc, int x, int y, COLORREF color);
  void EraseCrossCursor();

  // Drag state shared by press, move and release.
  int m_bButtonDown = 0, m_bFirstRotStep = 0, m_bShiftAtDown = 0;
  CPoint m_ptDown{0, 0}, m_ptLast{0, 0}, m_ptMove{0, 0};
  CPoint m_ptPenHandle{0, 0};  // glyph units
  float m_fPickRadius = 10.0f, m_fPickTolerance = 0.0f;
  int m_nPickRadius = 10;
  float m_fRefX = 0, m_fRefY = 0, m_fPartnerX = 0, m_fPartnerY = 0;
  short m_nRefKind = 0, m_nPartnerKind = 0;
  int m_nMetricLine = -1, m_nHitPoint = -1;
  int m_bDragPoint = 0, m_bDragSection = 0, m_bTangential = 0, m_bUndoSaved = 0;
  // The pen tool and the outline shift.
  int m_bPenHandle = 0, m_bPenFirstDrag = 0, m_bOverStart = 0, m_bOverLast = 0, m_bShiftOutline = 0;
  int m_nSectionIndex = -1;
  float m_afSectionWork[7] = {0, 0, 0, 0, 0, 0, 0};
  // Pending point pairs and selected guide lines of the two-point and guide-line tools.
  int m_nDiscFirst = -1, m_nDiscSecond = -1, m_nSelHorzGuide = -1, m_nSelVertGuide = -1;
  // The point tip: shown while the switch is on, 200 ms after the mouse rests.
  TFXDataTip* m_pDataTip = nullptr;
  int m_bDataTip = 1;
  CString m_strPointTip;
  // The last mouse position (client pixels) for the zoom keys.
  CPoint m_ptMouse{0, 0};
  // Measurement: the newest measuring point and the one before it (-1.0, -1.0 unset,
  // kind -1 for no outline point), the end of the line drawn last and the snap state.
  float m_fMeasStartX = -1.0f, m_fMeasStartY = -1.0f, m_fMeasPrevX = -1.0f, m_fMeasPrevY = -1.0f;
  float m_fMeasEndX = -1.0f, m_fMeasEndY = -1.0f, m_fMeasCurveDist = 0;
  short m_nMeasStartKind = -1, m_nMeasPrevKind = -1;
  int m_bMeasSnapped = 0, m_bMeasOnCurve = 0;
  CString m_strMeasureLine;  // the read-out of the line being measured
  // Rotate: the contours the frame holds, a centre move or a rotation armed by the press.
  std::vector<int> m_anRotContours;
  int m_bMoveCenter = 0, m_bRotating = 0;
  int m_bPairDone = 0;  // the press completed a point pair: its release cuts no line
  editorkit::RotationCopy m_rotationCopy;

 private:
  using Step = void (ViewCharEditor::*)(Event&);
  struct ToolSteps {
    int tool;
    Step press, move, release;
  };
  static const ToolSteps* StepsOf(int tool);
  void MapEditingCommands();
  Event MakeEvent(UINT flags, CPoint point, CDC* dc);
  void UpdatePickTolerance(CDC* dc);
  void ReadHitAndPartner(int point);
  COLORREF SelectionColor() const;
  void EraseContour(CDC* dc, int contour);
  void EraseSelection(CDC* dc, int lastArgument = 0);
  void ShowReadouts(Event& e, int nearestContour, int nearestPoint);
  // Arrow and Shift Smooth.
  void ArrowPress(Event& e);
  void StraightenHandles(Event& e);
  void SelectRange(Event& e, int point);
  void SelectSectionAt(Event& e);
  void ArmSectionDrag(Event& e);
  void ArrowMove(Event& e);
  void PointDrag(Event& e);
  void SectionDrag(Event& e);
  void MetricLineDrag(Event& e);
  void SmoothDrag(Event& e);
  void BandMove(Event& e);
  void ArrowRelease(Event& e);
  // Delete Point, Insert Point, Change Label.
  void DeletePointPress(Event& e);
  void InsertPointPress(Event& e);
  void ChangeLabelRelease(Event& e);
  // Pen Tool and Shift Outline.
  void PenPress(Event& e);
  void PenMove(Event& e);
  void PenRelease(Event& e);
  void ShiftOutlinePress(Event& e);
  void ShiftOutlineMove(Event& e);
  void ShiftOutlineRelease(Event& e);
  void ZoomAbout(CPoint client, bool in);
  void MoveScreenPress(Event& e);
  // Zoom, the shapes, Change Sense, Measurement, Rotate and the two-point tools.
  void ZoomMove(Event& e);
  void ZoomRelease(Event& e);
  void ShapeMove(Event& e);
  void ShapeRelease(Event& e);
  std::vector<editorkit::ShapePoint> ShapeOutline(int tool, CPoint end, bool glyph);
  void DrawShapePreview(CDC* dc, int tool, CPoint end);
  void ChangeSenseRelease(Event& e);
  void MeasurePress(Event& e);
  void MeasureMove(Event& e);
  void MeasureRelease(Event& e);
  void RotatePress(Event& e);
  void RotateMove(Event& e);
  void RotateRelease(Event& e);
  void TwoPointPress(Event& e);
  void TrackerPress(Event& e);
  void FitPointPress(Event& e);
  // Fits a point to a guide line on one axis (x for a vertical line), its handles and a
  // smooth anchor following; the guide-line tool's variant also moves a start point's
  // closing point after the handles, the Arrow's before them.
  void FitPointToGuide(int point, bool onX, float g, bool arrowVariant);
  void IDisconnectMove(Event& e);
  void IDisconnectRelease(Event& e);

  int VerticalGuideShift() const;

 public:
  // --- stepping and saving (File>Save, Save Character As, Next and Previous Character)
  void MapSaveCommands();
  // The editor leaves its document's list of editors.
  void OnDestroy() override;
  // Next (Previous) Character: the editor on the target comes to the front; otherwise
  // the changed character is asked about, the undo list emptied and the character at
  // the target read, the backgrounds following it.
  void StepCharacter(bool next);
  // Shows the character at an index position, its cell the selected one.
  void GoToCharacter(int position);
  // Writes the character under another number (a number another editor shows is
  // refused: that editor would later save over it).
  void OnFileSaveCharacterAs();
  // The editor's copy replaced by the character as the font holds it under that number
  // (kept as it is when it cannot be read).
  void TakeStoredCharacter(CQuintraDoc* doc, int number);
  // --- the measurement read-out, the numeric smooth shift, the EPS export
  std::string MeasurementText() const;
  void ShowMeasurement();
  void OnNumericShiftSmooth();
  void OnExportEPSFile();
  // The character as an EPS file with the dialog's options; 0, 20 when the file exists
  // and may not be overwritten, 1 when none was written.
  int WriteEPSFile(const std::string& path, const editorkit::CEpsOutputDlg& options);
  // Functions>Set Text: a text of a BE font's characters added to the character (an
  // undo state first); the editor keeps the text for the next time.
  void OnFunctionsSetText();
  CString m_strSetText;
  // --- Edit>Copy, Cut and Paste of whole contours through the desktop clipboard
  void MapClipboardCommands();
  void OnEditCopy();
  void OnEditCut();
  void OnEditPaste();
  // Writes the selected contours (cut: then deletes the selected points), or reads a
  // block and adds its contours, selected, one paste offset further each time.
  void SerializeSelection(CArchive& ar, int cut);
  UINT m_cfCharacter = 0;
  int m_nPasteCount = 0, m_bNoPasteOffset = 0;
  // --- File>Import>EPS file through the Drumlo plug-in
  void MapEpsImportCommand();
  void OnImportEPSFile();
  // --- the background characters: Select Background, Background on/off, Background
  // chars On/Off, Copy into, Paste from and Replace by Background
  void MapBackgroundCommands();
  void OnViewDefineBackgroundChar();
  void OnViewSetBackgroundChar();
  void OnDisplayBackgroundCharsOnOff();
  void OnEditCopyIntoBackground();
  void OnEditPasteFromBackground();
  void OnEditReplaceByBackground();
  // Deletes the font the Background dialog converted for this editor.
  void RemoveTemporaryBackgroundFont();
  int m_nActiveBackground = 2;  // 0 QK, 1 BE, 2 SC
  int m_bSCWithMain = 0;
  CString m_strTempFont;

  // --- the Functions menu: the BE point improver, contouring, hidden lines, mirrors,
  // numeric shift, rotation and scaling, merging in another character
  void MapFunctionCommands();
  // Edit>Preferences: the Settings sheet on the editor's copies of the blocks.
  void OnEditPreferences();
  // File>Save: the character written under its number and read back as the font holds
  // it, its backgrounds placed again and its cell repainted; a failed write is shown
  // and the edits and the changed mark stay.
  void OnFileSave();
  editorkit::EditedCharacter Edited();
  void OnFunctionsImprovePoints();
  void OnBatchContouring();
  void OnBatchHiddenLine();
  void OnLeftRight();
  void OnTopBottom();
  void OnNumericShift();
  void OnBatchRotate();
  void OnBatchScale();
  void OnFunctionsMergeCharacter();
  int m_bImproverMarks = 0;  // marks of a "Display only" run shown; the next run removes them

  // --- printing (quintra_char_print.cpp): File>Print and Print Preview give one page
  // with the character at the print size; File>Printing Option edits its settings.
  void MapPrintCommands();
  void OnPrint(CDC* dc, CPrintInfo* info) override;
  void OnFilePrintingOption();
  void OnBatchItalic();

  // --- View>Edit Coordinates: the panel beside the editor with the list of the
  // character's points, shown while m_bCoordList is set and refreshed after each change
  void OnViewEditCoordinate();
  void UpdateCoordinateList();
  bool MakeCoordinatePanel();
  void ReleaseCoordinatePanel();
  editorkit::CEditCoordinateDlg* m_pEditCoordinateDlg = nullptr;
  editorkit::XYEditWindow* m_pCoordList = nullptr;
  int m_bCoordList = 0;
};

// The frame of one character editor, right of the font window.
class ViewCharFrame : public editorkit::CCharEditorFrame {
  DECLARE_DYNCREATE(ViewCharFrame)
 public:
  ~ViewCharFrame() override;
  int OnCreate() override;
  void OnSetFocusFrame();
  ViewCharEditor* m_pEditorView = nullptr;

 protected:
  BOOL AskAndSave(CWnd* parent) override;
  editorkit::CFontDocument* EditorDocument() const override;
  std::vector<CFrameWnd*>* FrameList() const override;
  void SetCurrentFrame(CFrameWnd* frame) override;
};

// The save question of a changed editor: 0 unchanged (nothing asked), IDYES after a
// successful save, IDNO, or IDCANCEL (also when the save failed: the user was told and
// the editor keeps its edits).
int AskSaveCharacter(ViewCharEditor* editor, CWnd* parent);
// Writes the editor's character under its number; FALSE (with a message) when the font
// could not be written.
BOOL SaveCharacter(ViewCharEditor* editor);

// Opens the character of a font-window cell in a new editor frame, or activates the
// frame open on it; the editor, or null.
ViewCharEditor* OpenCharacterEditor(CQuintraView* view, CCharCellWnd* cell);

}  // namespace quintra
