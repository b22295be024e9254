// The point table of the point list: its rows drawn by the list itself (highlighted
// across every column), the cells of the focused row edited in place.
#include <algorithm>
#include <string>

#include "afx_gdi.h"
#include "raster_dc.h"
#include "velmora_app.h"

// Draws the rows of a point table and lets their cells be edited in place. A click on the row that
// already has the focus goes through HitTestEx to EditSubLabel, which lays a CPointLabelEdit over
// the cell. When that edit loses the focus or gets Enter or Escape, it notifies through
// NotifyEndLabelEdit, hands the result to the table's OnEndLabelEdit and destroys itself. Drawing,
// hit testing and placing the edit all add up the same column widths from the row's left edge, so
// they must stay in step.
IMPLEMENT_DYNAMIC_IN(CPointLabelEdit, editorkit, CCellEdit)

namespace {
constexpr COLORREF kHighlight = RGB(0, 120, 215), kHighlightText = RGB(255, 255, 255), kWindow = RGB(255, 255, 255);

UINT AlignOf(int format) { return format == LVCFMT_RIGHT ? DT_RIGHT : format == LVCFMT_CENTER ? DT_CENTER : DT_LEFT; }
}  // namespace

// Starts from the row's own rectangle: with widths 80, 60 and 60, column 2 begins 140 to the right
// of it. A row without a rectangle gives 0.
int CPointTableCtrl::ColumnLeft(int row, int column) const {
  CRect r;
  if (!GetItemRect(row, &r)) return 0;
  int left = r.left;
  for (int c = 0; c < column; ++c) left += GetColumnWidth(c);
  return left;
}

void CPointTableCtrl::DrawItem(LPDRAWITEMSTRUCT dis) {
  CDC* dc = dis ? dis->pDC : nullptr;
  if (!dc) return;
  const int row = static_cast<int>(dis->itemID);
  const CRect rcRow(dis->rcItem);
  const UINT state = GetItemState(row, LVIS_DROPHILITED | LVIS_SELECTED | LVIS_FOCUSED | LVIS_STATEIMAGEMASK);
  const bool hasFocus = GetFocus() == this;
  // A drop highlight shows regardless of focus; a selection shows only while the table has the
  // focus or the style keeps it visible.
  const bool highlighted =
      (state & LVIS_DROPHILITED) || ((state & LVIS_SELECTED) && (hasFocus || (GetStyle() & LVS_SHOWSELALWAYS)));
  dc->FillSolidRect(&rcRow, highlighted ? kHighlight : kWindow);
  const COLORREF oldText = dc->SetTextColor(highlighted ? kHighlightText : GetTextColor());
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  // The list has no image lists: no state or small images to draw.
  const int blank = std::max<int>(1, dc->GetTextExtent(" ").cx);
  int left = rcRow.left;
  for (int c = 0; c < GetColumnCount(); ++c) {
    const int width = GetColumnWidth(c);
    CRect cell(left, rcRow.top, left + width, rcRow.bottom);
    const std::string text = GetItemText(row, c).str();
    // Margins of two blanks on the left and, except in column 0, one on the right: with a blank of
    // 4, a cell from 80 to 140 has its text between 88 and 136.
    cell.left += 2 * blank;
    cell.right -= c == 0 ? 0 : blank;
    if (cell.right > cell.left)
      dc->DrawText(text.c_str(), static_cast<int>(text.size()), &cell,
                   (c == 0 ? DT_LEFT : AlignOf(GetColumnFormat(c))) | DT_SINGLELINE | DT_NOPREFIX | DT_VCENTER |
                       DT_END_ELLIPSIS);
    left += width;
  }
  dc->SetBkMode(oldMode);
  dc->SetTextColor(oldText);
  if ((state & LVIS_FOCUSED) && hasFocus) dc->DrawFocusRect(&rcRow);
}

// Gives -1 for the row and the column when the point lies beyond the last column, even beside an
// existing row.
int CPointTableCtrl::HitTestEx(CPoint point, int* column) const {
  if (column) *column = -1;
  const int row = HitTest(point);
  if (row < 0) return -1;
  CRect r;
  GetItemRect(row, &r);
  int left = r.left;
  for (int c = 0; c < GetColumnCount(); ++c) {
    const int width = GetColumnWidth(c);
    // The right edge belongs to the next column: with a first width of 80, offset 79 is column 0
    // and offset 80 is column 1.
    if (point.x >= left && point.x < left + width) {
      if (column) *column = c;
      return row;
    }
    left += width;
  }
  return -1;
}

void CPointTableCtrl::OnLButtonDown(UINT flags, CPoint point) {
  // The focus the row had before this click decides: a click on a row that was not
  // focused only selects it.
  const int focused = GetNextItem(-1, LVNI_FOCUSED);
  CListCtrl::OnLButtonDown(flags, point);
  int column = -1;
  const int row = HitTestEx(point, &column);
  if (row < 0) return;
  // Column 0 holds the point's label and is not opened by a click.
  if (row == focused && column > 0 && (GetStyle() & LVS_EDITLABELS)) {
    EditSubLabel(row, column);
  } else {
    SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    RedrawItems(row, row);
  }
}

CEdit* CPointTableCtrl::EditSubLabel(int row, int column) {
  if (!EnsureVisible(row, TRUE)) return nullptr;
  if (column < 0 || column >= GetColumnCount() || GetColumnWidth(column) < 5) return nullptr;
  CRect client;
  GetClientRect(&client);
  int left = ColumnLeft(row, column);
  const int width = GetColumnWidth(column);
  if (left < client.left || left + width > client.right) {
    Scroll(CSize(left - client.left, 0));
    // Read again because the scroll has moved the row; the old value would put the edit in the
    // wrong place.
    left = ColumnLeft(row, column);
  }
  CRect r;
  GetItemRect(row, &r);
  const UINT align = column == 0 ? ES_LEFT
                     : GetColumnFormat(column) == LVCFMT_RIGHT  ? ES_RIGHT
                     : GetColumnFormat(column) == LVCFMT_CENTER ? ES_CENTER
                                                                : ES_LEFT;
  CRect edit(left + 4, r.top, left + 4 + width - 3, r.bottom);
  if (edit.right > client.right) edit.right = client.right;
  auto* e = new CPointLabelEdit(row, column, GetItemText(row, column));
  if (!e->Create(WS_BORDER | WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL | align, edit, this, IDC_POINT_LABEL_EDIT)) {
    delete e;
    return nullptr;
  }
  // The caller must not delete the edit, as it deletes itself when its window goes.
  return e;
}

void CPointTableCtrl::RepaintSelectedItems() {
  // Repaints the rows whose look depends on the focus: the one with the focus rectangle and,
  // unless the style keeps selections visible, the selected ones.
  const int focused = GetNextItem(-1, LVNI_FOCUSED);
  if (focused >= 0) RedrawItems(focused, focused);
  if (!(GetStyle() & LVS_SHOWSELALWAYS))
    for (int i = GetNextItem(-1, LVNI_SELECTED); i >= 0; i = GetNextItem(i, LVNI_SELECTED)) RedrawItems(i, i);
  UpdateWindow();
}

void CPointTableCtrl::OnEndLabelEdit(NMLVDISPINFO* info) {
  // A null text leaves the cell as it was.
  if (info && info->item.pszText) SetItemText(info->item.iItem, info->item.iSubItem, info->item.pszText);
}

void CPointTableCtrl::OnKillFocus(CWnd* newWnd) {
  CListCtrl::OnKillFocus(newWnd);
  RepaintSelectedItems();
}

// ------------------------------------------------------------------ the edit in place

CPointLabelEdit::CPointLabelEdit(int row, int column, CString text)
    : m_nItem(row), m_nSubItem(column), m_strInitText(text) {}

int CPointLabelEdit::OnCreate() {
  // Null under any other kind of parent; OnKillFocus then falls back to GetParent and skips the
  // direct call to the table.
  m_pList = dynamic_cast<CPointTableCtrl*>(GetParent());
  // A child of the list: it shows the list's font.
  Begin(m_strInitText);
  return 0;
}

BOOL CPointLabelEdit::PreTranslateMessage(MSG* msg) { return DispatchOwnKeys(msg) || CEdit::PreTranslateMessage(msg); }

void CPointLabelEdit::OnChar(UINT ch, UINT, UINT) {
  if (ch == 0x1B || ch == '\r') {
    if (ch == 0x1B) m_bEscape = 1;
    // The focus goes to the list, which ends the edit (this object is gone then).
    CWnd* list = GetParent();
    OnKillFocus(list);
    if (list) list->SetFocus();
    return;
  }
  Default();
  // Wider as the text grows, up to the list's right edge.
  Grow(WindowFont(GetParent()), "", 5, nullptr);
}

void CPointLabelEdit::OnKillFocus(CWnd*) {
  // Moving the focus or destroying the window can bring a second focus loss, so the flag is set
  // first and the result is reported once.
  if (m_bEnded) return;
  m_bEnded = true;
  CWnd* list = m_pList ? static_cast<CWnd*>(m_pList) : GetParent();
  NMLVDISPINFO info{};
  // Declared here so that it outlives the notification, since OnEndLabelEdit still reads the text
  // through info.
  std::string buffer;
  NotifyEndLabelEdit(list, static_cast<std::uintptr_t>(list ? list->GetDlgCtrlID() : 0), m_nItem, m_nSubItem,
                     m_bEscape != 0, info, buffer);
  if (m_pList) m_pList->OnEndLabelEdit(&info);
  DestroyWindow();
}

void CPointLabelEdit::PostNcDestroy() { delete this; }
