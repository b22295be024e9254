// The Metrics Table dialog and its report list.
#include "metrics_table_dlg.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "afx_input.h"
#include "cell_edits.h"
#include "dialog_styles.h"
#include "editor_model.h"
#include "font_document.h"
#include "heptal.h"
#include "metrics_window.h"

using editorkit::CFontDocument;

IMPLEMENT_DYNCREATE(CListViewEx, CListCtrl)
IMPLEMENT_DYNAMIC(CMetricsTableDlg, CDialog)

namespace {
constexpr COLORREF kHighlight = RGB(0, 120, 215), kHighlightText = RGB(255, 255, 255), kWindow = RGB(255, 255, 255),
                   kWindowText = RGB(0, 0, 0);

std::string Number(long v) {
  char text[32];
  std::snprintf(text, sizeof text, "%ld", v);
  return text;
}

// A picture of 32 x 32 pixels from strokes: each stroke a line of the given width.
struct Stroke {
  int x1, y1, x2, y2;
};
std::vector<COLORREF> Picture(COLORREF back, COLORREF frame, COLORREF ink, std::initializer_list<Stroke> strokes) {
  // Pixels outside the framed sheet, which spans x 3 to 28 and y 2 to 29, keep CLR_NONE.
  std::vector<COLORREF> px(32 * 32, CLR_NONE);
  for (int y = 2; y < 30; ++y)
    for (int x = 3; x < 29; ++x) px[static_cast<size_t>(y * 32 + x)] = (x == 3 || x == 28 || y == 2 || y == 29) ? frame : back;
  for (const Stroke& s : strokes) {
    // Two samples for each pixel of the longer side leave no gaps in a slanted stroke. The added 1
    // keeps the divisor above zero for a stroke of no length.
    const int steps = std::max(std::abs(s.x2 - s.x1), std::abs(s.y2 - s.y1)) * 2 + 1;
    for (int i = 0; i <= steps; ++i) {
      const int cx = s.x1 + (s.x2 - s.x1) * i / steps, cy = s.y1 + (s.y2 - s.y1) * i / steps;
      // Each sample stamps a 3 x 3 block, which gives the stroke its width.
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const int x = cx + dx, y = cy + dy;
          // Ink is clipped to the inside of the frame, which also keeps the index within the 32 x
          // 32 array.
          if (x >= 4 && x < 28 && y >= 3 && y < 29) px[static_cast<size_t>(y * 32 + x)] = ink;
        }
    }
  }
  return px;
}
}  // namespace

// The template id must be the one that the model's MetricsTableTemplate returns, since the dialog
// is built from that. The two radio buttons stand in the order of m_nMode: absolute is 0, relative
// 1.
void editorkit::RegisterMetricsTableResources(UINT templateId) {
  // 128: the program's icon, a "K" on blue; 130: a table row's, an "A" on white.
  platform::RegisterIcon(128, 32,
                         Picture(RGB(40, 70, 160), RGB(20, 30, 90), RGB(255, 255, 255),
                                 {{10, 6, 10, 26}, {22, 6, 11, 17}, {13, 15, 22, 26}}));
  platform::RegisterIcon(IDI_METRICS_ROW, 32,
                         Picture(RGB(255, 255, 255), RGB(128, 128, 128), RGB(0, 0, 0),
                                 {{16, 5, 8, 26}, {16, 5, 24, 26}, {11, 19, 21, 19}}));
  platform::RegisterDialogTemplates(
      {{templateId, "Metrics Table", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT, 0, 0, 178, 311,
        {{IDC_METRICS_ABSOLUTE, "BUTTON", "absolute", dialog_styles::kRadioFirst, 7, 7, 43, 10},
         {IDC_METRICS_RELATIVE, "BUTTON", "Relative", dialog_styles::kRadio, 75, 7, 41, 10},
         {IDC_METRICS_LIST, "SysListView32", "", WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_EDITLABELS, 7,
          19, 164, 285}}}});
}

// Returns 0 on success. A read-only font or a failed save is reported to the user here, so callers
// need only stop; a null document gives -1 without a message.
int editorkit::WriteMetricsCharacter(CFontDocument* doc, QKCharData& glyph) {
  if (!doc) return -1;
  const int number = static_cast<std::uint16_t>(glyph.m_header[3]);
  if (doc->m_bReadOnly) {
    AfxMessageBox("The font " + std::string(doc->m_file.m_szFileName) + " is read-only: character " + std::to_string(number) +
                      " was not written.",
                  MB_OK | MB_ICONEXCLAMATION);
    return -1;
  }
  // The command field is borrowed for the save: five bytes, "write" with no terminating zero. The
  // old bytes go back whatever the status, before a message can appear.
  char previous[5];
  std::memcpy(previous, doc->m_file.m_szCommand, 5);
  std::memcpy(doc->m_file.m_szCommand, "write", 5);
  const int status = doc->Library().Save(&doc->m_file, number, &glyph);
  std::memcpy(doc->m_file.m_szCommand, previous, 5);
  if (status != 0) {
    char text[160];
    std::snprintf(text, sizeof text, "Character %d could not be written (status %d).", number, status);
    AfxMessageBox(text, MB_OK | MB_ICONSTOP);
  }
  return status;
}

// Text that fits comes back unchanged, and DrawItem compares the two strings to learn whether it
// was cut. With letters 7 wide, dots 9 and a width of 50, ten letters become five plus dots (35 +
// 9 = 44). At least one character stays, so the result can still be wider than a very narrow
// column.
std::string editorkit::ShortenToWidth(CDC* dc, const std::string& text, int width) {
  if (!dc || dc->GetTextExtent(text).cx <= width) return text;
  const int dots = dc->GetTextExtent("...").cx;
  size_t keep = text.size();
  while (keep > 1 && dc->GetTextExtent(text.substr(0, keep)).cx + dots > width) --keep;
  return text.substr(0, std::max<size_t>(keep, 1)) + "...";
}

// Columns 1, 2 and 3 are left bearing, right bearing and total width. The outline width W stays
// fixed, so a new bearing changes the total, and a new total is spread over the bearings. Another
// column leaves the character as it is.
void editorkit::ApplyMetricsValue(QKCharData& g, int column, int v, bool relative) {
  int L = g.m_header[9], R = g.m_header[11];
  // The total is read as unsigned, so a stored value above 32767 does not turn negative.
  int T = static_cast<std::uint16_t>(g.m_header[8]);
  const int W = g.m_header[10];
  // Halves the change between the bearings; the odd unit goes to the right one with the sign of d.
  // For d = 5 they get 2 and 3, for d = -5 they get -2 and -3.
  auto split = [&](int d) {
    L += d / 2;
    R += d / 2 + (d % 2 == 0 ? 0 : d > 0 ? 1 : -1);
  };
  switch (column) {
    case 1:
      L = relative ? L + v : v;
      T = W + L + R;
      break;
    case 2:
      R = relative ? R + v : v;
      T = W + L + R;
      break;
    case 3:
      // The split must come before T is replaced, because the absolute case needs the old total.
      // From 530 to 533, d is 3: the left bearing gains 1 and the right one 2.
      split(relative ? v : v - T);
      T = relative ? T + v : v;
      break;
    default:
      return;
  }
  g.m_header[8] = static_cast<std::int16_t>(T);
  g.m_header[9] = static_cast<std::int16_t>(L);
  g.m_header[11] = static_cast<std::int16_t>(R);
  // The character's edges follow its side bearings.
  g.m_lLeftEdge = g.m_header[12] - L;
  g.m_lRightEdge = R + g.m_header[13];
}

// ------------------------------------------------------------------ the list

CListViewEx::CListViewEx() : m_crText(kWindowText), m_crTextBack(kWindow), m_crBack(kWindow) {
  // Notes the width of the state images when they are set, as DrawItem, OnLButtonUp and the label
  // position depend on it. With no images the width is 0 and the label moves left.
  MapMessage(LVM_SETIMAGELIST, [this](WPARAM kind, LPARAM list) -> LRESULT {
    if (kind == static_cast<WPARAM>(LVSIL_STATE)) {
      IMAGEINFO info{};
      auto* images = reinterpret_cast<CImageList*>(list);
      m_nStateImageWidth = images && images->GetImageInfo(0, &info) ? info.rcImage.right - info.rcImage.left : 0;
    }
    return 0;
  });
  // The three colours are kept in the object because DrawItem paints the rows itself and reads
  // them from there.
  MapMessage(LVM_SETTEXTCOLOR, [this](WPARAM, LPARAM c) -> LRESULT {
    m_crText = static_cast<COLORREF>(c);
    return 1;
  });
  MapMessage(LVM_SETTEXTBKCOLOR, [this](WPARAM, LPARAM c) -> LRESULT {
    m_crTextBack = static_cast<COLORREF>(c);
    return 1;
  });
  MapMessage(LVM_SETBKCOLOR, [this](WPARAM, LPARAM c) -> LRESULT {
    m_crBack = static_cast<COLORREF>(c);
    return 1;
  });
}

// Forces report view whatever type was asked for. The owner-draw style sends the rows through
// DrawItem, and the selection stays visible while a cell edit has the focus.
DWORD CListViewEx::PreCreateWindow(DWORD style) {
  m_bFullRow = 1;
  return (style & ~LVS_TYPEMASK) | LVS_REPORT | LVS_OWNERDRAWFIXED | LVS_SHOWSELALWAYS;
}

void CListViewEx::OnSize(UINT, int cx, int) { m_nClientWidth = cx; }

// 0 for absolute values, 1 for relative ones. A list whose parent is not the table dialog counts
// as absolute, and Document gives it null, so its edits change nothing.
int CListViewEx::Mode() const {
  auto* dlg = dynamic_cast<CMetricsTableDlg*>(GetParent());
  return dlg ? dlg->m_nMode : 0;
}

CFontDocument* CListViewEx::Document() const {
  auto* dlg = dynamic_cast<CMetricsTableDlg*>(GetParent());
  return dlg ? dlg->m_pDoc : nullptr;
}

void CListViewEx::DrawItem(LPDRAWITEMSTRUCT dis) {
  CDC* dc = dis ? dis->pDC : nullptr;
  if (!dc) return;
  const int row = static_cast<int>(dis->itemID);
  // Fallback for a row painted before a size has been recorded by OnSize.
  if (m_nClientWidth == 0) {
    CRect client;
    GetClientRect(&client);
    m_nClientWidth = client.Width();
  }
  const UINT state = GetItemState(row, LVIS_SELECTED | LVIS_DROPHILITED | LVIS_FOCUSED | LVIS_CUT |
                                           LVIS_STATEIMAGEMASK | LVIS_OVERLAYMASK);
  const bool selected = (state & (LVIS_SELECTED | LVIS_DROPHILITED)) != 0;
  CImageList* stateImages = GetImageList(LVSIL_STATE);
  CImageList* smallImages = GetImageList(LVSIL_SMALL);
  CRect area(dis->rcItem);
  // The label starts after the state image and a small icon of 16 pixels; the highlight starts
  // there too, so it does not cover the images.
  const int labelLeft = area.left + m_nStateImageWidth + (smallImages ? 16 : 0);
  area.left = labelLeft;
  if (m_bSelectToClientEdge && area.right < m_nClientWidth) area.right = m_nClientWidth;
  const COLORREF oldText = dc->SetTextColor(selected ? kHighlightText : m_crText);
  dc->FillSolidRect(&area, selected ? kHighlight : m_crTextBack);
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  // The state image number sits in bits 12 to 15 and counts from one, with 0 for none. Mask 0x2000
  // gives 2, which draws image 1.
  const int stateImage = static_cast<int>((state & LVIS_STATEIMAGEMASK) >> 12);
  if (stateImages && stateImage > 0)
    stateImages->Draw(dc, stateImage - 1, CPoint(dis->rcItem.left, dis->rcItem.top), ILD_TRANSPARENT);
  if (smallImages) {
    // Set again for each row, or the highlight colour of a selected row would stay behind the
    // icons of the rows drawn after it.
    smallImages->SetBkColor(m_crBack);
    UINT style = (state & LVIS_OVERLAYMASK) ? (state & LVIS_OVERLAYMASK) : 0;
    if ((state & LVIS_CUT) || selected) style |= ILD_BLEND50;
    if (selected) smallImages->SetBkColor(kHighlight);
    smallImages->Draw(dc, GetItemImage(row), CPoint(dis->rcItem.left + m_nStateImageWidth, dis->rcItem.top), style);
  }
  int left = dis->rcItem.left;
  for (int c = 0; c < GetColumnCount(); ++c) {
    const int width = GetColumnWidth(c);
    // The first column's width includes the images: its text begins at labelLeft, but its right
    // edge is still counted from the row's left.
    CRect cell(c == 0 ? labelLeft : left, dis->rcItem.top, left + width, dis->rcItem.bottom);
    const int margin = c == 0 ? 2 : 6;
    cell.left += margin;
    cell.right -= margin;
    const std::string text = GetItemText(row, c).str();
    if (!text.empty() && cell.right > cell.left) {
      const std::string shown = editorkit::ShortenToWidth(dc, text, cell.Width());
      // Shortened text is set to the left even in a right-aligned column, so that its beginning
      // stays readable. The first column is drawn to the left as well.
      UINT align = DT_LEFT;
      if (shown == text && c > 0)
        align = GetColumnFormat(c) == LVCFMT_RIGHT ? DT_RIGHT : GetColumnFormat(c) == LVCFMT_CENTER ? DT_CENTER : DT_LEFT;
      dc->DrawText(shown.c_str(), static_cast<int>(shown.size()), &cell, align | DT_SINGLELINE | DT_NOPREFIX | DT_VCENTER);
    }
    left += width;
  }
  if ((state & LVIS_FOCUSED) && (dis->itemState & ODS_FOCUS)) dc->DrawFocusRect(&area);
  // The device context belongs to the caller, so its mode and text colour are put back.
  dc->SetBkMode(oldMode);
  dc->SetTextColor(oldText);
}

// Returns the row, or -1 for none. The column stays -1 if the point lies in a row but beyond its
// columns, or if the list is not in report view.
int CListViewEx::HitTestCell(CPoint point, int* column) const {
  if (column) *column = -1;
  if ((GetStyle() & LVS_TYPEMASK) != LVS_REPORT) return HitTest(point);
  CRect client;
  GetClientRect(&client);
  const int top = GetTopIndex();
  CRect first;
  // At least 1, because the height is a divisor below. In an empty list the last row becomes -1
  // and the loop does not run.
  const int rowHeight = GetItemRect(top, &first) ? std::max<int>(1, first.Height()) : 1;
  const int last = std::min(GetItemCount() - 1, top + client.Height() / rowHeight + 1);
  for (int row = top; row <= last; ++row) {
    CRect r;
    if (!GetItemRect(row, &r) || point.y < r.top || point.y >= r.bottom || point.x < r.left || point.x > r.right)
      continue;
    int left = r.left;
    for (int c = 0; c < GetColumnCount(); ++c) {
      const int width = GetColumnWidth(c);
      // Both ends count, so a point on a shared border goes to the left column: with a first
      // column from 0 to 40, x = 40 is column 0.
      if (point.x >= left && point.x <= left + width) {
        if (column) *column = c;
        return row;
      }
      left += width;
    }
    return row;
  }
  return -1;
}

void CListViewEx::OnLButtonDown(UINT flags, CPoint point) {
  // Read before the click moves the focus, since both the Shift range and the start of an edit
  // depend on the row that had it before.
  const int focused = GetNextItem(-1, LVNI_FOCUSED);
  int column = -1;
  const int row = HitTestCell(point, &column);
  SetFocus();
  if (row < 0) return;
  // The control's own handling: Ctrl adds or removes the row, Shift selects from the
  // focused row, a plain click selects the row alone.
  if (flags & MK_CONTROL) {
    // The row's selection is turned over, but the focus moves to it in both cases.
    SetItemState(row, (GetItemState(row, LVIS_SELECTED) ? 0 : LVIS_SELECTED) | LVIS_FOCUSED,
                 LVIS_SELECTED | LVIS_FOCUSED);
  } else if ((flags & MK_SHIFT) && focused >= 0) {
    // Index -1 addresses the whole list, so the old selection goes before the new range is set.
    SetItemState(-1, 0, LVIS_SELECTED);
    for (int i = std::min(focused, row); i <= std::max(focused, row); ++i) SetItemState(i, LVIS_SELECTED, LVIS_SELECTED);
    SetItemState(row, LVIS_FOCUSED, LVIS_FOCUSED);
  } else if (row == focused && column > 0 && (GetStyle() & LVS_EDITLABELS)) {
    // A plain click on a value in the row that already has the focus opens the edit. Returning
    // here leaves a multiple selection standing, and the typed value then goes to the selected
    // rows.
    EditCell(row, column);
    return;
  } else {
    SetItemState(-1, 0, LVIS_SELECTED);
    SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  }
  RedrawItems(0, GetItemCount() - 1);
}

void CListViewEx::OnLButtonUp(UINT, CPoint point) {
  // The list's own click handling has taken the release of a press on a cell; a
  // release on a row's state image moves the check mark.
  int column = -1;
  const int row = HitTestCell(point, &column);
  if (row < 0) return;
  CRect r;
  GetItemRect(row, &r);
  // The sensitive strip takes in the small icon as well as the state image.
  const int imageRight = r.left + m_nStateImageWidth + ((GetStyle() & LVS_OWNERDRAWFIXED) && GetImageList(LVSIL_SMALL) ? 16 : 0);
  if (point.x >= r.left && point.x < imageRight) ToggleCheckMark(row);
}

// At most one row carries the mark. The earlier one is cleared first, back to state image 1
// without overlay; if it was the row clicked, no mark remains, otherwise the new row gets image 2
// and overlay 1.
void CListViewEx::ToggleCheckMark(int row) {
  const UINT masks = LVIS_STATEIMAGEMASK | LVIS_OVERLAYMASK;
  const int previous = m_nCheckedRow;
  if (previous >= 0) {
    SetItemState(previous, INDEXTOSTATEIMAGEMASK(1), masks);
    RedrawItems(previous, previous);
  }
  if (previous == row) {
    m_nCheckedRow = -1;
    return;
  }
  SetItemState(row, INDEXTOSTATEIMAGEMASK(2) | INDEXTOOVERLAYMASK(1), masks);
  RedrawItems(row, row);
  m_nCheckedRow = row;
}

// Opens an edit over one cell, scrolling it into view first. Returns null if the row or column
// cannot be shown, the column is under 5 pixels wide, there is no model or the edit could not be
// created.
CEdit* CListViewEx::EditCell(int row, int column) {
  if (!EnsureVisible(row, TRUE)) return nullptr;
  if (column < 0 || column >= GetColumnCount() || GetColumnWidth(column) < 5) return nullptr;
  CRect r;
  if (!GetItemRect(row, &r)) return nullptr;
  CRect client;
  GetClientRect(&client);
  int offset = 0;
  for (int c = 0; c < column; ++c) offset += GetColumnWidth(c);
  const int x = offset + r.left;
  // Brings a cell that starts outside the client area to the left edge. The row's rectangle has to
  // be read again, as scrolling changes r.left while offset stays the same.
  if (x < 0 || x > client.right) {
    Scroll(CSize(x, 0));
    GetItemRect(row, &r);
  }
  const int width = GetColumnWidth(column);
  CRect edit(r.left + offset + 4, r.top, r.left + offset + 4 + width - 3, r.bottom);
  if (edit.right > client.right) edit.right = client.right;
  const int format = GetColumnFormat(column);
  const DWORD align = format == LVCFMT_LEFT ? ES_LEFT : format == LVCFMT_RIGHT ? ES_RIGHT : ES_CENTER;
  const editorkit::FontModel* model = editorkit::CurrentModel();
  if (!model) return nullptr;
  editorkit::MetricsEditSpec spec;
  spec.owner = this;
  spec.rect = edit;
  spec.style = WS_BORDER | WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL | align;
  spec.id = IDC_LIST_CELL_EDIT;
  spec.text = GetItemText(row, column).str();
  return model->OpenCellEdit(spec, row, column);
}

// Takes the text of a finished edit; a null text means it was cancelled. The result stays 0, so
// the control does not take the text over itself: UpdateCellValue sets the cells once the font has
// been written.
void CListViewEx::OnEndLabelEdit(NMLVDISPINFO* info, LRESULT* result) {
  if (result) *result = 0;
  if (!info || !info->item.pszText) return;
  const int row = info->item.iItem, column = info->item.iSubItem;
  // The character number is no value of the character.
  if (column <= 0 || column >= GetColumnCount() || row < 0 || row >= GetItemCount()) return;
  const std::string old = GetItemText(row, column).str();
  const std::string typed = info->item.pszText;
  // Unchanged text writes nothing. Without this test, absolute mode would give the old value to
  // the other selected rows too.
  if (typed == old) return;
  long v = std::strtol(typed.c_str(), nullptr, 10);
  // In relative mode the difference is passed on. Typing 65 over 50 adds 15 to the selected rows,
  // while in absolute mode they all receive 65.
  if (Mode() == 1) v -= std::strtol(old.c_str(), nullptr, 10);
  UpdateSelectedItems(static_cast<int>(v), row, column);
}

// The selection alone decides which rows change; the edited row has no special part.
void CListViewEx::UpdateSelectedItems(int value, int, int column) {
  CWaitCursor wait;
  for (int r = GetNextItem(-1, LVNI_SELECTED); r >= 0; r = GetNextItem(r, LVNI_SELECTED))
    UpdateCellValue(value, r, column);
}

// Works from the character as the font holds it, not from the cell texts, and writes it straight
// back. If reading or writing fails, the row keeps its old texts.
void CListViewEx::UpdateCellValue(int value, int row, int column) {
  CFontDocument* doc = Document();
  if (!doc || column < 1 || column > 3) return;
  const int number = static_cast<int>(std::strtol(GetItemText(row, 0).str().c_str(), nullptr, 10));
  QKCharData glyph;
  // A character that cannot be read is never written.
  if (editorkit::ReadMetricsCharacter(doc, number, glyph) != 0) return;
  editorkit::ApplyMetricsValue(glyph, column, value, Mode() == 1);
  if (editorkit::WriteMetricsCharacter(doc, glyph) != 0) return;
  // All three cells are set again because one value moves another: a new bearing changes the
  // total, and a new total changes the bearings.
  SetItemText(row, 1, Number(glyph.m_header[9]).c_str());
  SetItemText(row, 2, Number(glyph.m_header[11]).c_str());
  SetItemText(row, 3, Number(static_cast<std::uint16_t>(glyph.m_header[8])).c_str());
  RedrawItems(row, row);
}

// ------------------------------------------------------------------ the dialog

namespace {
UINT TableTemplate() {
  const editorkit::FontModel* model = editorkit::CurrentModel();
  return model ? model->MetricsTableTemplate() : 0;
}
}  // namespace

CMetricsTableDlg::CMetricsTableDlg(CWnd* parent) : CDialog(TableTemplate(), parent) {
  if (CWinApp* app = AfxGetApp()) m_hIcon = app->LoadIcon(128);
  m_pLargeImages = new CImageList;
  m_pSmallImages = new CImageList;
}

// The dialog owns both image lists from its constructor to this point; the list control is merely
// handed the pointers in OnInitDialog.
CMetricsTableDlg::~CMetricsTableDlg() {
  delete m_pLargeImages;
  delete m_pSmallImages;
}

void CMetricsTableDlg::DoDataExchange(CDataExchange* dx) {
  DDX_Control(dx, IDC_METRICS_LIST, m_listMetrics);
  DDX_Radio(dx, IDC_METRICS_ABSOLUTE, m_nMode);
}

BOOL CMetricsTableDlg::OnInitDialog() {
  // Must come first: it runs DoDataExchange, which ties m_listMetrics to its control. The calls on
  // the list below need that window.
  CDialog::OnInitDialog();
  CWaitCursor wait;
  CRect rect;
  m_listMetrics.GetWindowRect(&rect);
  m_pLargeImages->Create(32, 32, ILC_MASK, 2, 3);
  m_pSmallImages->Create(16, 16, ILC_MASK, 2, 3);
  HICON row = LoadIconResource(IDI_METRICS_ROW);
  m_pLargeImages->Add(row);
  m_pSmallImages->Add(row);
  m_listMetrics.SetImageList(m_pLargeImages, LVSIL_NORMAL);
  m_listMetrics.SetImageList(m_pSmallImages, LVSIL_SMALL);
  // Room for the scroll bar is taken off before dividing, so four equal columns fit without
  // sideways scrolling. A width of 284 with a bar of 16 gives 67 each.
  const int width = (rect.Width() - GetSystemMetrics(SM_CXVSCROLL)) / 4;
  const char* titles[4] = {"Korrin No.", "LSB", "RSB", "TotalWidth"};
  for (int i = 0; i < 4; ++i) m_listMetrics.InsertColumn(i, titles[i], LVCFMT_RIGHT, width, i);
  if (m_pDoc) {
    const std::vector<int>& numbers = m_pDoc->Numbers();
    // Painting is held back while the rows go in, and must be turned on again after the loop.
    m_listMetrics.SetRedraw(FALSE);
    for (size_t i = 0; i < numbers.size(); ++i) {
      QKCharData glyph;
      // A character that cannot be read shows no values (and is never written).
      const bool read = editorkit::ReadMetricsCharacter(m_pDoc, numbers[i], glyph) == 0;
      // The first column's text is also the row's key: UpdateCellValue turns it back into the
      // character number, so it has to remain a plain decimal number.
      const int item = m_listMetrics.InsertItem(LVIF_TEXT | LVIF_IMAGE, static_cast<int>(i), Number(numbers[i]).c_str(),
                                                0, 0, 0, 0);
      if (!read) continue;
      m_listMetrics.SetItemText(item, 1, Number(glyph.m_header[9]).c_str());
      m_listMetrics.SetItemText(item, 2, Number(glyph.m_header[11]).c_str());
      m_listMetrics.SetItemText(item, 3, Number(static_cast<std::uint16_t>(glyph.m_header[8])).c_str());
    }
    m_listMetrics.SetRedraw(TRUE);
  }
  CRect client;
  GetClientRect(&client);
  // OnSize ignores sizes that arrive before the list has a window, so the layout is done once
  // here.
  OnSize(0, client.Width(), client.Height());
  return TRUE;
}

namespace {
// Ends a cell edit that is still open while the list and the document are there to take its value.
// Does nothing if the list has no window.
void EndCellEdit(CListViewEx& list) {
  if (!list.m_hWnd) return;
  if (const editorkit::FontModel* model = editorkit::CurrentModel()) model->EndMetricsEdits(&list);
}
}  // namespace

BOOL CMetricsTableDlg::DestroyWindow() {
  EndCellEdit(m_listMetrics);
  return CDialog::DestroyWindow();
}

void CMetricsTableDlg::OnOK() {
  EndCellEdit(m_listMetrics);
  CDialog::OnOK();
}

// Cancel ends the open edit just as OK does, and takes back no earlier changes, since
// UpdateCellValue writes them to the font at once.
void CMetricsTableDlg::OnCancel() {
  EndCellEdit(m_listMetrics);
  CDialog::OnCancel();
}

void CMetricsTableDlg::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  if (!m_listMetrics.m_hWnd) return;
  // Leaves 15 pixels at the sides and bottom and 30 at the top for the radio buttons; 45 is top
  // plus bottom. A client area of 400 x 500 gives a list of 370 x 455.
  m_listMetrics.MoveWindow(15, 30, cx - 30, cy - 45);
  // Passes the new width on directly, so that DrawItem extends the highlight to the right place.
  m_listMetrics.OnSize(0, cx - 30, cy - 45);
  m_listMetrics.ShowWindow(SW_SHOW);
}

BOOL CMetricsTableDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  if (HIWORD(wParam) == BN_CLICKED && (id == IDC_METRICS_ABSOLUTE || id == IDC_METRICS_RELATIVE)) {
    if (id == IDC_METRICS_ABSOLUTE) OnAbsolute();
    else OnRelative();
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

BOOL CMetricsTableDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  auto* hdr = reinterpret_cast<NMHDR*>(lParam);
  // The control reports a finished edit to its parent, so the dialog hands it back to the list,
  // which knows its rows and mode.
  if (hdr && hdr->code == LVN_ENDLABELEDIT && static_cast<int>(wParam) == IDC_METRICS_LIST) {
    m_listMetrics.OnEndLabelEdit(reinterpret_cast<NMLVDISPINFO*>(hdr), result);
    return TRUE;
  }
  return CDialog::OnNotify(wParam, lParam, result);
}

// ------------------------------------------------------------------ the font view's command

void editorkit::RunMetricsTable(CWnd* fontView, CFontDocument* doc) {
  const editorkit::FontModel* model = editorkit::CurrentModel();
  // The model is asked to close the character windows first; if it reports failure, the table does
  // not open.
  if (!doc || (model && !model->CloseCharacterWindows(dynamic_cast<CView*>(fontView)))) return;
  CMetricsTableDlg dlg(fontView);
  // Has to be set before DoModal, because OnInitDialog fills the rows from it.
  dlg.m_pDoc = doc;
  dlg.DoModal();
}

// The shared edits of the metrics windows (a program may make its own).
CWnd* editorkit::FontModel::OpenKerningEdit(const MetricsEditSpec& spec, HGLOBAL pairs, int pair) const {
  return new CCharCodeEdit(spec.owner, spec.rect, spec.style, spec.id, spec.text.c_str(), pairs, pair);
}

// The row and column travel with the edit, so that its result can name the cell it belongs to. If
// the window cannot be created, the object is deleted here and the caller gets null.
CEdit* editorkit::FontModel::OpenCellEdit(const MetricsEditSpec& spec, int row, int column) const {
  auto* e = new CValueEdit(row, column, spec.text.c_str());
  if (!e->Create(spec.style, spec.rect, spec.owner, spec.id)) {
    delete e;
    return nullptr;
  }
  return e;
}

// Covers both kinds of edit: those EndValueEdits finds for the owner, and a list's cell edit,
// found by its id. The latter is ended by calling its focus handler directly, as if the user had
// left the field. The window is tested because GetDlgItem needs one.
void editorkit::FontModel::EndMetricsEdits(CWnd* owner) const {
  if (!owner) return;
  EndValueEdits(owner);
  if (owner->m_hWnd)
    if (auto* edit = dynamic_cast<CValueEdit*>(owner->GetDlgItem(IDC_LIST_CELL_EDIT))) edit->OnKillFocus(nullptr);
}
