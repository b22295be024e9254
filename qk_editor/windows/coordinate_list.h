// The Edit Coordinate panel of a character editor: the scrolled list of the points of
// the edited character (number, x, y, kind), its selection by click and double click,
// and the in-place number box that moves the selected points to a typed coordinate.
#pragma once
#include "afx_ctrl.h"
#include "afx_dialog.h"
#include "afx_gdi.h"
#include "coordinate_panel.h"
#include "qk_char_data.h"

class ViewCharEditor;
class CNumberEdit;

constexpr UINT IDD_EDIT_COORDINATE = 153, IDS_CHAR_TITLE = 27;
constexpr int IDC_COORDINATE_PATH = editorkit::IDC_COORDINATE_CAPTION, IDC_NUMBER_EDIT = 20000;

// The list of the points of one glyph, a line a point from the scroll position on.
class XYEditWindow : public CWnd {
  DECLARE_DYNCREATE(XYEditWindow)
 public:
  XYEditWindow() = default;
  ~XYEditWindow() override;
  // Redraws the whole list and refreshes the parent dialog's title and path text.
  void DrawList();
  // The scroll range 0 .. number of points.
  void UpdateScrollRange();
  // Draws the lines of the list into dc (its client area in MM_TEXT pixels); lines
  // below the height given are not drawn (-1: all of them).
  void DrawLines(CDC* dc, int height = -1);

  void OnVScroll(UINT code, UINT pos, CWnd* bar) override;
  void OnLButtonDown(UINT flags, CPoint point) override;
  void OnLButtonDblClk(UINT flags, CPoint point) override;
  void OnPaint(CDC* dc) override;

  CNumberEdit* m_pNumberEdit = nullptr;
  DWORD m_dwEditStyle = WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL | ES_CENTER;
  ViewCharEditor* m_pEditor = nullptr;
  QKCharData* m_pCharData = nullptr;

  // The reference extents of the list's font.
  struct Metrics {
    CSize P, N9, N7, N6, T;
    int H = 0;
  };
  // The font of the list on dc: 8 points of Arial scaled by the mapping of dc.
  static void MakeFont(CDC* dc, CFont& font);
  static Metrics Measure(CDC* dc, bool forDrawing);
  // The line under a client point and which cell it hit (0 none, 1 x, 2 y), with the
  // cell width of N7 (click) or N6 (double click).
  int HitTest(const Metrics& m, CPoint point, bool doubleClick, int& cell) const;

 private:
  int PointCount() const;
};

// The in-place number box over a coordinate of the list: at most six characters,
// digits, "-" and Backspace; Enter applies the value, Escape drops it.
class CNumberEdit : public CEdit {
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
  void Widen();
  CFont m_font;
  XYEditWindow* m_pList = nullptr;  // the list that opened the box
};

// The modeless Edit Coordinate panel (template 153) with the editor's point list.
class CEditCoordinateDlg : public editorkit::CEditCoordinateDlg {
  DECLARE_DYNAMIC(CEditCoordinateDlg)
 public:
  CEditCoordinateDlg();
  // Shown or hidden: the title for the current character.
  void OnShowWindow(BOOL show);
  // The title for the current character, then the list redrawn.
  void UpdateCharacter();
  void SetTitle();

  XYEditWindow* m_pCoordWnd = nullptr;
};

namespace velmora {
// The template of the panel, the strings of the side windows.
void RegisterSideWindowResources();
// The "Points(%5d)" ... line texts of a point (for tests and the benchmark).
std::string CoordinateLabel(int index);
// Rounded half away from zero.
int RoundCoordinate(float v);
}  // namespace velmora
