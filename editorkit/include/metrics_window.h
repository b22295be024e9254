// The metrics editor: an MDI child window of the font in which a line of text is set in
// the font with each character's side bearings, widths and kerning, and a table of those
// values below it. The upper pane is a one-line form (the text, the size, the kerning
// file), the lower pane the display, which the mouse edits: the side bearings are
// dragged, the table's values typed in place, characters locked against change. Every
// change of a character is written to the font at once after an undo state; kerning
// changes stay in the kerning store until the kerning file is saved.
#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "afx_ctrl.h"
#include "afx_frame.h"
#include "enter_combo_box.h"
#include "kerning_data.h"
#include "qk_char_data.h"

namespace editorkit {
class CFontDocument;
class CFontView;
}  // namespace editorkit
class CDib;
class MetricsMain;
class MetricsInputWnd;

// The form's template.
constexpr UINT IDD_METRICS_INPUT = 101;
constexpr int IDC_METRICS_TEXT = 1075, IDC_METRICS_TEXT_INPUT = 1140, IDC_METRICS_CHAR_NUMBER = 1082,
              IDC_METRICS_GUIDE_LINES = 1085, IDC_METRICS_SIZE = 1069, IDC_METRICS_AFM = 1150,
              IDC_METRICS_NEW = 1149, IDC_METRICS_SAVE = 1152, IDC_METRICS_KERN_CLASS = 1151,
              IDC_METRICS_ALL_MEMBERS = 1138;
// The in-place value edits of the table.
constexpr UINT IDC_METRICS_VALUE_EDIT = 20000;

namespace editorkit {
// Template 101 with the program's places of its controls in dialog units (x, y, width
// and height of the text, the class combo, "Char Number", "GuideLines", "Size", the size
// combo, "AFM", "New", "Save", "KernClass" and "All members" in turn) and its height,
// and the window's menu: File, Edit with Undo, Redo and the Metrics Editor command,
// Window; its accelerators are the font window's.
void RegisterMetricsEditorResources(const std::array<int, 44>& places, int formHeight, UINT menu, UINT metricsCommand,
                                    UINT fontMenu);
// The em height in pixels of a size in points at a vertical resolution.
int MetricsPixelSize(int points, int pixelsPerInch);
// The body size of a font header's word (15000 for 0).
int MetricsBodySize(std::int16_t word);
// Edit>Metrics Editor of a font view: opens the font's metrics window, or closes it
// when it is open (kept open when its kerning question is cancelled).
void ToggleMetricsEditor(CFontView* view);
// Reads a character of the font through its library: 0, the status, or -1 when the
// font does not hold it.
int ReadMetricsCharacter(CFontDocument* doc, int number, QKCharData& glyph);
}  // namespace editorkit

class MetricsFrmWnd : public CMDIChildWnd {
  DECLARE_DYNCREATE(MetricsFrmWnd)
 public:
  MetricsFrmWnd();
  ~MetricsFrmWnd() override;
  // Creates the window in the main window's MDI area ("Metrics Window") with its two
  // panes.
  BOOL Create(const char* title, CWnd* parent = nullptr);
  BOOL PreCreateWindow(CSize& size) override;
  int OnCreate() override;
  BOOL OnCreateClient(CCreateContext* context);
  void OnClose() override;
  // Closes the window; with mayCancel the kerning question's Cancel keeps it open (the
  // user's close), without it (the font goes away) the question offers OK and Cancel.
  void Close(bool mayCancel);
  // Changed kerning pairs are saved or dropped as the user answers; FALSE when the
  // answer was Cancel (or the save failed): the window is to stay open.
  BOOL CanClose();
  BOOL DestroyWindow() override;
  // Places the window in the main window's client area.
  void Place();

  void OnEditUndo();
  void OnEditRedo();
  BOOL CanUndo() const;
  BOOL CanRedo() const;
  // The character as it is before a change by the display.
  void SaveUndoState(const QKCharData& glyph);
  void UndoSwap(QKCharData& glyph);
  void RedoSwap(QKCharData& glyph);
  int UndoCount() const { return static_cast<int>(m_undoList.size()); }
  // The character number of an undo state (-1 outside the list).
  int UndoNumber(int index) const;

  editorkit::CFontDocument* m_pDocument = nullptr;
  editorkit::CFontView* m_pFontView = nullptr;
  CString m_strText;
  MetricsMain* m_pMetricsView = nullptr;
  MetricsInputWnd* m_pInputView = nullptr;
  int m_bCharNumberMode = 0;
  int m_bGuideLines = 1;
  int m_nUndoPos = 0;
  std::vector<std::unique_ptr<QKCharData>> m_undoList;
  CSplitterWnd m_wndSplitter;
  static constexpr int kUndoStates = 50;

 private:
  // Reads, exchanges, writes and reads back one character (the undo commands).
  void SwapWithFile(int index, bool undo);
};

class MetricsInputWnd : public CFormView {
  DECLARE_DYNCREATE(MetricsInputWnd)
 public:
  MetricsInputWnd();
  ~MetricsInputWnd() override;
  void OnInitialUpdate() override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnSetFocus() override;

  void OnChangeEdit1075();
  void OnSetfocusEdit1075();
  void OnKillfocusEdit1075();
  void OnCharNumber();
  void OnGuideLines();
  void OnCloseupCombo1069();
  void OnCloseupCombo1140();
  void OnAFM();
  void OnKernClass();
  void OnNew();
  void OnSave();

  MetricsFrmWnd* Frame() const;
  MetricsMain* Display() const;

  CRect m_rcTextInputCombo;
  CRect m_rcTextEdit;
  CComboBox m_cbTextInput;
  CCommitComboBox m_cbSize;
  CString m_strEditText;
  int m_bCharNumberCheck = 0;
  int m_bGuideLinesCheck = 1;
  int m_bAllMembersCheck = 1;
  int m_bAFMOpen = 0;
  int m_bFeatureOpen = 0;

 protected:
  void DoDataExchange(CDataExchange* dx) override;

 private:
  // Leaves the open kerning file through its save question; the kind of button that
  // asks (1 AFM, 2 KernClass, 3 New). TRUE when a file was open.
  BOOL CloseKerningFile(int button);
  void RedrawDisplay();
  void SetTitle(const std::string& path);
};

class MetricsMain : public CScrollView {
  DECLARE_DYNCREATE(MetricsMain)
 public:
  MetricsMain();
  ~MetricsMain() override;
  void OnInitialUpdate() override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnDraw(CDC* dc) override;
  void OnSetFocus() override;
  void OnLButtonDown(UINT flags, CPoint p) override;
  void OnMouseMove(UINT flags, CPoint p) override;
  void OnLButtonUp(UINT flags, CPoint p) override;

  editorkit::CFontDocument* GetFontDocument() const;
  MetricsFrmWnd* Frame() const;
  MetricsInputWnd* Form() const;
  // P: the size combo's size in pixels (the last size that was valid while the combo's
  // field holds none).
  int GetPixelSize(CDC* dc);
  int BodySize() const;
  // Renders the character and draws it with its ink's left at x; the advance in pixels.
  int DrawCharacter(CDC* dc, QKCharData& glyph, int P, int x, int top);
  void DrawSelection(CDC* dc, int x1, int x2, int P, int top);
  void DrawHandle(CDC* dc, int x, int y, int handle, bool record, bool red);
  BOOL IsLocked(int number) const;
  void AddLock(int number);
  void RemoveLock(int number);
  int OpenAFM(const std::string& path);
  int OpenFeatureFile(const std::string& path);
  // 0 written, 1 failure ("Failed to create new AFM File").
  int CreateNewAFM(const std::string& path);
  // The text of the new AFM file of the font (the body of CreateNewAFM).
  std::string NewAfmText();
  BOOL HitHandle(CPoint p);
  // Loads the layout table at the first use; FALSE when there is no layout file.
  BOOL EnsureChaTable();
  // Clears the selected character (a new text, mode or line).
  void ClearSelection() { m_nSelected = -1; }

  // One character of the line as the walk places it.
  struct Placed {
    int number;      // the requested character number
    int x;           // where its column starts (before its kerning)
    int kerning;     // k, the pair's value in font units
    int offset;      // K, the kerning in pixels
    int advance;     // A
    int pair;        // the pair of the kerning store, -1 when none
    int tw, lsb, rsb, width;
    std::string name;
  };
  // Walks the text line as the drawing does; x at the end in lineEnd.
  std::vector<Placed> WalkText(int P, int* lineEnd = nullptr);

  POINT m_handles[3][3] = {};
  int m_bDragging = 0;
  int m_nDragHandle = 0;
  QKCharData m_selChar;
  KerningData m_kerning;
  int m_nLocked = 0;
  HGLOBAL m_hLocked = nullptr;
  int m_selLSB = 0, m_selRSB = 0;
  int m_nEditStyle = 1;
  CWnd* m_pValueEdit = nullptr;
  int m_selWidth = 0;
  int m_xInkRight = -1, m_xInkLeft = -1;
  int m_selCharNum = 0;
  int m_nSelected = -1;
  int m_xBoxLeft = 0, m_xBoxRight = 0;
  int m_xBoxLeftStart = 0, m_xBoxRightStart = 0;
  CPoint m_ptStart, m_ptLast;
  int m_nLastSize = 128;          // the size used while the combo's field holds none
  bool m_bChaMissingShown = false;  // the missing layout file said once for this view

 private:
  void ShowCell(CDC* dc, const CRect& cell, int value);
  // A table cell cleared, framed grey and showing a value, in the table's font.
  static void DrawValueCell(CDC* dc, const CRect& cell, int value);
  // The drag step drawn at once onto the view's picture (no drawing of the whole view):
  // the moved marker, its line or the outline's edges, the values.
  void DrawDragStep(int P, int B, CPoint p);
  // The selected character's table column as last drawn.
  int m_xSelCellLeft = 0, m_xSelCellRight = 0;
  void InvertBoxLine(CDC* dc, int x, int bottom);
  void InvertInkLine(CDC* dc, int x, int top, int bottom);
  void MoveHandle(CDC* dc, int handle, int x);
  CPoint Logical(CPoint p) const;
  struct RenderWork;
  std::unique_ptr<RenderWork> m_pWork;
  // The grey levels of the line being drawn (the characters are merged into it, the
  // darker level winning where they overlap), drawn at once when the line is set.
  struct Canvas {
    int width = 0, height = 0;
    std::vector<std::uint8_t> levels;
  };
  Canvas* m_pCanvas = nullptr;
  // The line's picture as last drawn, with what it was drawn for.
  std::unique_ptr<CDib> m_pLineImage;
  std::string m_strLineKey;
};
