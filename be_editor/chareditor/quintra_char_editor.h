// Quintra's character editor view: one BE character of an open font, its display over
// one shared transform (BE, QK and SC drawing), the drawing area and zoom, the rotate
// frame, the undo history and the guide lines of the program.
#pragma once
#include <cfloat>

#include "big_scroll_view.h"
#include "char_editor_frame.h"
#include "char_undo_list.h"
#include "dorvel.h"
#include "feylon.h"
#include "qk_char_data.h"
#include "tamrix.h"

class CQuintraDoc;
class CQuintraView;

namespace quintra {

class CCharCellWnd;

// Commands and strings of the character editor.
constexpr UINT ID_EDIT_UNDO = 57643, ID_EDIT_REDO = 57644, ID_EDIT_UNDO_CHAR_EDITING = 32826,
               IDS_RELOAD_ORIGINAL = 139, IDS_SAVE_CHARACTER_FAILED = 32775, ID_DISPLAY_HORZ_GUIDELINES = 32840,
               ID_DISPLAY_VERT_GUIDELINES = 32839, ID_DISPLAY_EMSQUARE = 126, ID_DISPLAY_SECOND_EMSQUARE = 32790,
               ID_DISPLAY_DIGITIZING_NUMBER = 32780;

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
  BOOL HasRotationFrame() const { return m_afRotFrame[0] != FLT_MAX; }
  // The editor with the focus is the application's current one (and its frame).
  void OnSetFocus() override;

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
