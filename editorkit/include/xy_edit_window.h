// The coordinate list of a character editor: the scrolled list of the points of the
// edited character (number, x, y, kind, the selected ones framed), its selection by
// click and double click, and the in-place number box that moves the selected points
// by the difference to a typed coordinate. The texts of the rows, what Escape does in
// the box and how the topmost pixel row counts are the program's (a ListStyle).
#pragma once
#include <string>

#include "afx_ctrl.h"
#include "afx_dialog.h"
#include "afx_gdi.h"
#include "cell_edits.h"
#include "coordinate_panel.h"

class CView;
class QKCharData;

namespace editorkit {

class CharUndoList;
class CNumberEdit;

constexpr int IDC_NUMBER_EDIT = 20000;

// How a program's list looks and behaves.
struct ListStyle {
  const char* numberFormat;    // the row's number, with the point's index + 1
  const char* numberWidth;     // the text whose width is the number column's
  const char* kindWidth;       // the text whose height (+ 3) is the row height when drawing
  const char* kinds[4];        // the labels of kinds 12 .. 15
  DWORD editStyle;             // the style of the number box
  bool escapeCancels;          // Escape in the box drops the typed value (else applies it)
  bool topPixelIsFirstRow;     // a click at y <= 0 counts as the first row (else above it)
  bool clickBelowClears;       // a plain click below the last row clears the selection
};

// The list of the points of one glyph, a row a point from the scroll position on.
class XYEditWindow : public CWnd {
  DECLARE_DYNCREATE(XYEditWindow)
 public:
  XYEditWindow() = default;
  ~XYEditWindow() override;
  // Redraws the whole list and refreshes the parent panel's title and path text.
  void DrawList();
  void RedrawList() { DrawList(); }
  // The scroll range 0 .. number of points.
  void UpdateScrollRange();
  // Draws the rows into dc (its client area in MM_TEXT pixels); rows below the height
  // given are not drawn (-1: all of them).
  void DrawLines(CDC* dc, int height = -1);

  void OnVScroll(UINT code, UINT pos, CWnd* bar) override;
  void OnLButtonDown(UINT flags, CPoint point) override;
  void OnLButtonDblClk(UINT flags, CPoint point) override;
  void OnPaint(CDC* dc) override;

  CNumberEdit* m_pNumberEdit = nullptr;
  DWORD m_dwEditStyle = WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL;
  // The editor view (repainted after selection changes, its document's path shown), its
  // undo list and the character it edits.
  CView* m_pView = nullptr;
  CharUndoList* m_pUndo = nullptr;
  QKCharData* m_pCharData = nullptr;
  const ListStyle* m_pStyle = nullptr;  // null: the QK editor's

  // The reference extents of the list's font.
  struct Metrics {
    CSize P, N9, N7, N6, T;
    int H = 0;
  };
  // The font of the list on dc: 8 points of Arial scaled by the mapping of dc.
  static void MakeFont(CDC* dc, CFont& font);
  static Metrics Measure(CDC* dc, bool forDrawing, const ListStyle* style = nullptr);
  // The measures of this list as its clicks take them.
  Metrics ClickMetrics() const;
  // The point under a client point (may lie outside the character) and which value it
  // hit (0 none, 1 x, 2 y), with the value width of N7 (click) or N6 (double click);
  // row is the visible row (from 0) the point lies in.
  int HitTest(const Metrics& m, CPoint point, bool doubleClick, int& cell, int* row = nullptr) const;
  const ListStyle& Style() const;
  int PointCount() const;
};

// The in-place number box over a coordinate of the list: at most six characters,
// digits, "-" and Backspace; Enter (and by the style Escape) applies the value when the
// box hands the focus back to the list.
class CNumberEdit : public CCellEdit {
  DECLARE_DYNAMIC(CNumberEdit)
 public:
  CNumberEdit(CString text, int point, BOOL editX, BOOL editY);
  ~CNumberEdit() override;
  int OnCreate() override;
  void OnChar(UINT ch, UINT repeat, UINT flags) override;
  void OnKillFocus(CWnd* newWnd) override;
  BOOL PreTranslateMessage(MSG* msg) override;
  void PostNcDestroy() override;

  int m_bEditX = 1;
  int m_nPoint = 0;
  int m_bCancel = 0;
  CString m_strOriginal;

 private:
  CFont m_font;
  XYEditWindow* m_pList = nullptr;  // the list that opened the box
};

// Makes the panel create an XYEditWindow of the style as its list; the list lands in
// *list as well.
void UseCoordinateList(CEditCoordinateDlg& panel, const ListStyle* style, XYEditWindow** list);

// A row's number text ("Points(    1)" for the QK list).
std::string CoordinateRowNumber(const ListStyle& style, int index);
// Rounded half away from zero.
int RoundCoordinate(float v);
// The QK editor's list.
const ListStyle& QkListStyle();

}  // namespace editorkit
