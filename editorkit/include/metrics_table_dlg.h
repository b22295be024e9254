// The Metrics Table: every character of the open font with its side bearings and total
// width in one report list, whose cells are edited in place; an edited value goes into
// every selected character of the font, as typed ("absolute") or as the change the user
// made ("Relative").
#pragma once
#include <string>

#include "afx_ctrl.h"
#include "afx_dialog.h"
#include "qk_char_data.h"

class CDC;
namespace editorkit {
class CFontDocument;
}

constexpr UINT IDI_METRICS_ROW = 130;
constexpr int IDC_METRICS_LIST = 1084, IDC_METRICS_ABSOLUTE = 1100, IDC_METRICS_RELATIVE = 1102;
// The in-place edit of a cell of the list.
constexpr UINT IDC_LIST_CELL_EDIT = 8888;

namespace editorkit {
// The table's template (the program's number) and the icons 128 (the program's) and
// 130 (a table row's).
void RegisterMetricsTableResources(UINT templateId);
// Writes the character into the font under its number: 0, or the write status (a
// failure is reported; a read-only font is never written and gives -1).
int WriteMetricsCharacter(CFontDocument* doc, QKCharData& glyph);
// Edit>Metrics Table of a font view: the font's character windows close first, then
// the table of its characters runs.
void RunMetricsTable(CWnd* fontView, CFontDocument* doc);
// Shortens a text until it and "..." fit the width (at least one character is kept).
std::string ShortenToWidth(CDC* dc, const std::string& text, int width);
// New side bearings and total width of a character for a value of the list's metric
// column (1 left side bearing, 2 right side bearing, 3 total width), absolute or as a
// change; the edges follow the side bearings.
void ApplyMetricsValue(QKCharData& glyph, int column, int value, bool relative);
}  // namespace editorkit

// The report list of the Metrics Table: rows painted across the whole width when it is
// owner-drawn, one row with a check mark at most, cells of the focused row edited in
// place, edited values applied to the characters of every selected row.
class CListViewEx : public CListCtrl {
  DECLARE_DYNCREATE(CListViewEx)
 public:
  CListViewEx();
  // The style a list of its own window takes: a report view with owner-drawn rows whose
  // selection always shows.
  DWORD PreCreateWindow(DWORD style);
  void DrawItem(LPDRAWITEMSTRUCT dis) override;
  void OnLButtonDown(UINT flags, CPoint point) override;
  void OnLButtonUp(UINT flags, CPoint point) override;
  void OnSize(UINT type, int cx, int cy) override;
  // The row and column under a client point (a point on a boundary belongs to the left
  // column); -1 when none.
  int HitTestCell(CPoint point, int* column) const;
  // Opens the in-place edit over a cell; null when the row cannot be shown, the column
  // is not there or it is narrower than 5 pixels.
  CEdit* EditCell(int row, int column);
  void ToggleCheckMark(int row);
  // The end of an in-place edit: a new text changes the characters of the selected rows.
  void OnEndLabelEdit(NMLVDISPINFO* info, LRESULT* result);
  void UpdateSelectedItems(int value, int row, int column);
  void UpdateCellValue(int value, int row, int column);

  int m_bFullRow = 0;
  int m_nCheckedRow = -1;
  int m_bSelectToClientEdge = 1;
  int m_nClientWidth = 0;
  int m_nStateImageWidth = 0;
  COLORREF m_crText, m_crTextBack, m_crBack;

 private:
  // The choice of the owning dialog (0 absolute, 1 relative) and its document.
  int Mode() const;
  editorkit::CFontDocument* Document() const;
};

class CMetricsTableDlg : public CDialog {
  DECLARE_DYNAMIC(CMetricsTableDlg)
 public:
  explicit CMetricsTableDlg(CWnd* parent = nullptr);
  ~CMetricsTableDlg() override;
  BOOL OnInitDialog() override;
  // An edit in place still open ends (as when it loses the focus) before the dialog goes.
  BOOL DestroyWindow() override;
  void OnOK() override;
  void OnCancel() override;
  void OnSize(UINT type, int cx, int cy) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  // The list's end of an edit in place comes back to the list itself.
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void OnAbsolute() { UpdateData(TRUE); }
  void OnRelative() { UpdateData(TRUE); }

  CListViewEx m_listMetrics;
  int m_nMode = 0;
  editorkit::CFontDocument* m_pDoc = nullptr;
  HICON m_hIcon = nullptr;
  CImageList* m_pLargeImages = nullptr;
  CImageList* m_pSmallImages = nullptr;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
};
