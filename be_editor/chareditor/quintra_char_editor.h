// Quintra's character editor view: one BE character of an open font, its display over
// one shared transform (BE, QK and SC drawing), the drawing area and zoom, the rotate
// frame, the undo history and the guide lines of the program.
#pragma once
#include <cfloat>

#include "big_scroll_view.h"
#include "char_editor_frame.h"
#include "char_undo_list.h"
#include "check_marks.h"
#include "editor_backgrounds.h"
#include "dorvel.h"
#include "feylon.h"
#include "qk_char_data.h"
#include "quintra_settings.h"
#include "tamrix.h"
#include "afx_tracker.h"

class CQuintraDoc;
class CQuintraView;

namespace quintra {

class CCharCellWnd;

// Commands and strings of the character editor.
constexpr UINT ID_EDIT_UNDO = 57643, ID_EDIT_REDO = 57644, ID_EDIT_UNDO_CHAR_EDITING = 32826,
               IDS_RELOAD_ORIGINAL = 139, IDS_SAVE_CHARACTER_FAILED = 32775, ID_DISPLAY_HORZ_GUIDELINES = 32840,
               ID_DISPLAY_VERT_GUIDELINES = 32839, ID_DISPLAY_EMSQUARE = 126, ID_DISPLAY_SECOND_EMSQUARE = 32790,
               ID_DISPLAY_DIGITIZING_NUMBER = 32780, ID_DISPLAY_MARKS = 32799, ID_DISPLAY_FILL = 32778,
               ID_DISPLAY_GRIDS = 32772, ID_VIEW_VH_GUIDE_LINES = 32837, ID_VIEW_EDIT_COORDINATE = 32852;
// The tools the drawing and the double click look at.
constexpr int ID_TOOL_ARROW = 600, ID_TOOL_MOVE_SCREEN = 601, ID_TOOL_REORDER_CONTOUR = 612, ID_TOOL_SCALE = 614,
              ID_TOOL_SC_BACKGROUND = 621, ID_TOOL_BE_BACKGROUND = 622;

// The display object of an editor: the BE, SC and QK display classes over one transform.
class EditorDisplay : public Tamrix, public Dorvel, public Feylon {
 public:
  EditorDisplay() = default;
  ~EditorDisplay() override = default;
};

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
  int SetVertGuideLine(int i, float x);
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
  int m_nDisplayMode = 0;
  int m_bSkipBand = 0;  // set by a double click: the next Arrow release only clears it
  // The background characters.
  editorkit::SCBackgroundRecord m_bgSC;
  editorkit::OutlineBackgroundRecord m_bgQK, m_bgBE;
  // The marks of Functions>Improve Points, drawn while set.
  CheckMarkList* m_pImproverMarks = nullptr;
  CRectTracker m_tracker;
  int m_nKeyDown = 0, m_nReturnTool = 0;  // the held key, the tool the space bar left

 private:
  int VerticalGuideShift() const;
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
