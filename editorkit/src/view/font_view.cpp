// The shared font view: the grid of cell records, their layout and painting, the
// selection, and the cells' own painting of their face.
#include "font_view.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "afx_gdi.h"
#include "file_access.h"
#include "font_document.h"
#include "qk_char_data.h"

namespace editorkit {
IMPLEMENT_DYNAMIC(CFontView, CScrollView)

namespace {
// The grid: cells of s x (int)(1.5 s) pixels whose borders coincide, a row every
// 1.5 s - 1 pixels.
int RowTop(long long row, int s) { return static_cast<int>((1.5 * s - 1.0) * static_cast<double>(row)); }
int CellWidth(const CCharCell* cell) { return cell->m_pFontView ? cell->m_pFontView->m_cellSize : 72; }
}  // namespace

// ------------------------------------------------------------------ the cells

void CCharCell::GetClientRect(LPRECT rect) const {
  if (!rect) return;
  const int s = CellWidth(this);
  *rect = RECT{0, 0, s - 2, static_cast<int>(1.5 * s) - 2};
}

void CCharCell::Invalidate(BOOL erase) {
  if (m_pFontView && m_pFontView->m_hWnd) m_pFontView->InvalidateCell(m_nCharIndex, erase);
}

void CCharCell::Refresh() {
  CFontView* view = m_pFontView;
  if (!view) return;
  if (CCharCell* prev = view->m_pSelectedCell) {
    prev->m_bSelected = 0;
    prev->Invalidate(TRUE);
  }
  view->m_pSelectedCell = this;
  m_bSelected = 1;
  // The view's own selection (the cells its font commands act on) follows.
  if (m_nCharIndex >= 0) {
    view->m_selected = {m_nCharIndex};
    view->m_anchor = m_nCharIndex;
  }
  Invalidate(TRUE);
}

void CCharCell::OnLButtonDown(UINT, CPoint) { Refresh(); }

void CCharCell::OnLButtonDblClk(UINT, CPoint) {}

BOOL CCharCell::OnEraseBkgnd(CDC* dc) {
  CRect rc;
  GetClientRect(&rc);
  dc->FillSolidRect(&rc, m_bSelected ? RGB(192, 192, 192) : RGB(255, 255, 255));
  return TRUE;
}

void CCharCell::OnPaint(CDC* dc) {
  OnEraseBkgnd(dc);
  if (!m_pFontView) return;
  QKCharData glyph;
  if (m_pFontView->ReadCellGlyph(m_nCharIndex, &glyph) < 0) return;
  const int saved = dc->SaveDC();
  DrawCell(dc, &glyph);
  dc->RestoreDC(saved);
}

void CCharCell::DrawCell(CDC* dc, QKCharData* glyph) {
  const int s = CellWidth(this);
  CRect rc;
  GetClientRect(&rc);
  const int L = static_cast<int>(s * 0.5);
  // Separator.
  dc->MoveTo(0, rc.bottom - L);
  dc->LineTo(s - 1, rc.bottom - L);
  // The number in red, 7-point Arial, centred in the band.
  LOGFONT lf{};
  lf.lfHeight = -MulDiv(7, dc->GetDeviceCaps(LOGPIXELSY), 72);
  std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", "Arial");
  CFont font;
  font.CreateFontIndirect(&lf);
  CFont* oldFont = dc->SelectObject(&font);
  char text[16];
  std::snprintf(text, sizeof text, "%d", static_cast<std::uint16_t>(glyph->m_header[3]));
  dc->SetTextColor(RGB(255, 0, 0));
  const CSize extent = dc->GetTextExtent(text, static_cast<int>(std::strlen(text)));
  dc->TextOut((s - 1 - extent.cx) / 2, s - 1 + (L + 1 - extent.cy) / 2, text);
  dc->SelectObject(oldFont);
  // The outline: the em of the font over the width of the cell, y up from the separator.
  const int B = m_pFontView ? m_pFontView->CellBody() : 15000;
  dc->SetMapMode(MM_ISOTROPIC);
  dc->SetWindowExt(B, B);
  dc->SetViewportExt(rc.right, -rc.bottom);
  dc->SetViewportOrg(dc->GetViewportOrg().x, dc->GetViewportOrg().y + rc.bottom - L);
  if (m_pFontView) m_pFontView->DrawCellOutline(dc, glyph, B);
}

// ------------------------------------------------------------------ the view

// The font view keeps its cells at the top left; a small font is not centred.
CFontView::CFontView() { m_bCenter = FALSE; }

CFontView::~CFontView() = default;

CFontDocument* CFontView::FontDocument() const { return dynamic_cast<CFontDocument*>(GetDocument()); }

const std::vector<int>& CFontView::CellNumbers() const {
  static const std::vector<int> none;
  const CFontDocument* doc = FontDocument();
  return doc ? doc->Numbers() : none;
}

// Every paint reads the character again from the open font.
int CFontView::ReadCellGlyph(int position, QKCharData* glyph) {
  CFontDocument* doc = FontDocument();
  const std::vector<int>& numbers = CellNumbers();
  if (!doc || !glyph || position < 0 || position >= static_cast<int>(numbers.size())) return -1;
  return doc->Library().Read(&doc->m_file, numbers[static_cast<size_t>(position)], glyph);
}

int CFontView::FontBodySize() const {
  const CFontDocument* doc = FontDocument();
  return doc ? static_cast<std::uint16_t>(doc->m_header.Word(QKFontHeader::kBodySize)) : 0;
}

void CFontView::ForgetAllCells() {
  for (auto& [number, cell] : m_cellsByNumber) ForgetCell(cell.get());
}

void CFontView::ForgetCell(CCharCell* cell) {
  if (cell && m_pSelectedCell == cell) m_pSelectedCell = nullptr;
}

void CFontView::SelectCell(int index) {
  m_selected = {index};
  m_anchor = index;
  EnsureVisible(index);
  Invalidate(TRUE);
}

int CFontView::CellBody() const {
  const int body = FontBodySize();
  return body > 0 ? body : 15000;
}

bool CFontView::SyncCells() {
  // Each character keeps its record (and so its links to an open editor) when
  // characters are added or removed before it.
  const std::vector<int>& numbers = CellNumbers();
  if (numbers == m_cellNumbers && m_cells.size() == numbers.size()) return false;
  m_cellNumbers = numbers;
  std::map<int, std::unique_ptr<CCharCell>> kept;
  for (size_t i = 0; i < numbers.size(); ++i) {
    auto it = m_cellsByNumber.find(numbers[i]);
    if (it != m_cellsByNumber.end()) {
      kept[numbers[i]] = std::move(it->second);
      m_cellsByNumber.erase(it);
    } else if (!kept.count(numbers[i])) {
      kept[numbers[i]] = MakeCell();
      kept[numbers[i]]->m_pFontView = this;
    }
  }
  for (auto& [number, cell] : m_cellsByNumber) ForgetCell(cell.get());
  m_cellsByNumber = std::move(kept);
  m_cells.clear();
  for (size_t i = 0; i < numbers.size(); ++i) {
    CCharCell* cell = m_cellsByNumber[numbers[i]].get();
    cell->m_nCharIndex = static_cast<int>(i);
    m_cells.push_back(cell);
    CellMoved(cell, static_cast<int>(i));
  }
  m_bCellsRebuilt = true;
  return true;
}

CCharCell* CFontView::FontCell(int index) {
  SyncCells();
  if (index < 0 || index >= static_cast<int>(m_cells.size())) return nullptr;
  return m_cells[static_cast<size_t>(index)];
}

void CFontView::FitCellLayout() {
  CRect client;
  GetClientRect(&client);
  const int step = std::max(1, m_cellSize - 1);
  const int width = std::max<int>(client.Width() - 1, step);
  m_columns = std::max(1, width / step);
}

CSize CFontView::GridExtent() const {
  const int step = std::max(1, m_cellSize - 1);
  const long long rows = (CellCount() + m_columns - 1) / m_columns;
  const long long height = rows > 0 ? std::min<long long>(RowTop(rows - 1, m_cellSize) + CellHeight(), 0x7FFFFFFF) : 0;
  return CSize(m_columns * step + 1, static_cast<LONG>(height));
}

// The columns follow the program's fit; the first cell shown stays the first cell shown
// when the columns change.
void CFontView::Layout() {
  const int firstShown = m_bLaidOut ? CellAt(CPoint(0, 0)) : 0;
  FitCellLayout();
  // Cells made anew (characters pasted, deleted or imported): shown from the top.
  SyncCells();
  const bool rebuilt = m_bCellsRebuilt;
  m_bCellsRebuilt = false;
  SetScrollSizes(MM_TEXT, GridExtent(), CSize(0, 0), CSize(m_cellSize, CellHeight() - 1));
  if (rebuilt && m_bLaidOut) ScrollToPosition(CPoint(0, 0));
  else if (m_bLaidOut && firstShown > 0) ScrollToPosition(CPoint(0, CellRect(firstShown).top));
  m_bLaidOut = true;
}

void CFontView::OnSize(UINT type, int cx, int cy) {
  CScrollView::OnSize(type, cx, cy);
  if (GetDocument()) Layout();
}

CRect CFontView::VisibleRect() const {
  CRect r;
  GetClientRect(&r);
  const CPoint p = GetScrollPosition();
  r.OffsetRect(p.x, p.y);
  return r;
}

CRect CFontView::CellRect(int i) const {
  const int r = i / m_columns, c = i % m_columns;
  const int x = c * (m_cellSize - 1), y = RowTop(r, m_cellSize);
  return CRect(x, y, x + m_cellSize, y + CellHeight());
}

CRect CFontView::CellClientRect(int i) const {
  CRect r = CellRect(i);
  const CPoint origin = GetScrollPosition();
  r.OffsetRect(-origin.x, -origin.y);
  return r;
}

void CFontView::InvalidateCell(int, BOOL) {
  if (m_hWnd) Invalidate(FALSE);
}

void CFontView::GlyphPlacement(int index, double& originX, double& baselineY, double& pixelsPerUnit) const {
  const CRect r = CellRect(index);
  const int s = m_cellSize;
  const int clientW = s - 2, clientH = CellHeight() - 2, L = static_cast<int>(s * 0.5);
  const int body = CellBody();
  // The isotropic mapping of the em onto the client width; x = 0 at the client's left.
  pixelsPerUnit = std::min(static_cast<double>(clientW) / body, static_cast<double>(clientH) / body);
  originX = r.left + 1;
  baselineY = r.top + 1 + clientH - L;
}

int CFontView::CellAt(CPoint p) const {
  const CPoint origin = GetScrollPosition();
  const long long x = static_cast<long long>(p.x) + origin.x, y = static_cast<long long>(p.y) + origin.y;
  if (x < 0 || y < 0) return -1;
  const int step = std::max(1, m_cellSize - 1);
  const long long c = std::min<long long>(x / step, m_columns - 1);
  if (x >= static_cast<long long>(m_columns) * step + 1) return -1;
  long long r = static_cast<long long>(static_cast<double>(y) / (1.5 * m_cellSize - 1.0));
  while (r > 0 && RowTop(r, m_cellSize) > y) --r;
  while (RowTop(r + 1, m_cellSize) <= y) ++r;
  const long long i = r * m_columns + c;
  return i < CellCount() ? static_cast<int>(i) : -1;
}

void CFontView::EnsureVisible(int index) {
  if (index < 0 || index >= CellCount()) return;
  const CRect visible = VisibleRect();
  const CRect cell = CellRect(index);
  if (cell.top >= visible.top && cell.bottom <= visible.bottom) return;
  const int top = cell.top < visible.top ? cell.top : cell.bottom - visible.Height();
  ScrollToPosition(CPoint(0, std::max(0, top)));
  Invalidate(FALSE);
}

CCharCell* CFontView::AddCharacterCell(int index) {
  Layout();
  if (index < 0 || index >= CellCount()) return nullptr;
  m_selected = {index};
  m_anchor = index;
  EnsureVisible(index);
  Invalidate(TRUE);
  return FontCell(index);
}

// Each cell visible now paints itself at its place: its border (one black pixel, shared
// with its neighbours), then its client area.
void CFontView::OnDraw(CDC* dc) {
  // The cells are a screen's: a printed page has its own content.
  if (!dc || dc->IsPrinting()) return;
  m_cellsDrawn = 0;
  m_firstDrawn = -1;
  if (!GetDocument()) return;
  SyncCells();
  const CRect visible = VisibleRect();
  const int rowStep = std::max(1, CellHeight() - 1);
  const long long firstRow = std::max(0, visible.top / rowStep - 1);
  const long long lastRow = std::max(0, visible.bottom / rowStep + 1);
  const int first = static_cast<int>(std::min<long long>(CellCount(), firstRow * m_columns));
  const int last = static_cast<int>(std::min<long long>(CellCount(), (lastRow + 1) * m_columns));
  const double scale = dc->GetDeviceScale() > 0 ? dc->GetDeviceScale() : 1.0;
  for (int i = first; i < last; ++i) {
    const CRect r = CellRect(i);
    if (r.bottom <= visible.top || r.top >= visible.bottom) continue;
    CCharCell* cell = m_cells[static_cast<size_t>(i)];
    const int saved = dc->SaveDC();
    // The border.
    CPen black(PS_SOLID, 0, RGB(0, 0, 0));
    CPen* old = dc->SelectObject(&black);
    CGdiObject* oldBrush = dc->SelectStockObject(NULL_BRUSH);
    dc->Rectangle(r.left, r.top, r.right, r.bottom);
    dc->SelectObject(oldBrush);
    dc->SelectObject(old);
    // The client area: its own origin and clip.
    CPoint o(r.left + 1, r.top + 1);
    dc->LPtoDP(&o, 1);
    dc->SetMapMode(MM_TEXT);
    dc->SetWindowOrg(0, 0);
    dc->SetViewportOrg(static_cast<int>(std::lround(o.x / scale)), static_cast<int>(std::lround(o.y / scale)));
    CRect client;
    cell->GetClientRect(&client);
    dc->IntersectClipRect(0, 0, client.right, client.bottom);
    cell->OnPaint(dc);
    dc->RestoreDC(saved);
    if (m_firstDrawn < 0) m_firstDrawn = i;
    ++m_cellsDrawn;
  }
}

void CFontView::OnLButtonDown(UINT flags, CPoint p) {
  const int i = CellAt(p);
  if (i < 0) return;
  // A plain click makes the cell the selected one; Ctrl and Shift extend the selection
  // of the font commands.
  if (!(flags & (MK_CONTROL | MK_SHIFT)))
    if (CCharCell* cell = FontCell(i)) {
      const CRect r = CellClientRect(i);
      cell->OnLButtonDown(flags, CPoint(p.x - r.left - 1, p.y - r.top - 1));
    }
  if (flags & MK_CONTROL) {
    if (!m_selected.erase(i)) m_selected.insert(i);
    m_anchor = i;
  } else if ((flags & MK_SHIFT) && m_anchor >= 0) {
    m_selected.clear();
    for (int k = std::min(m_anchor, i); k <= std::max(m_anchor, i); ++k) m_selected.insert(k);
  } else {
    m_selected = {i};
    m_anchor = i;
  }
  if (CFrameWnd* main = dynamic_cast<CFrameWnd*>(AfxGetMainWnd()); main && main->m_pStatusBar) {
    const int number = CellNumbers()[static_cast<size_t>(i)];
    char text[32];
    std::snprintf(text, sizeof text, "%d (x%X)", number, number);
    main->m_pStatusBar->SetPaneText(1, text);
  }
  Invalidate(FALSE);
}

void CFontView::OnLButtonDblClk(UINT flags, CPoint p) {
  const int i = CellAt(p);
  if (CCharCell* cell = FontCell(i)) cell->OnLButtonDblClk(flags, p);
}

BOOL CFontView::MoveSelection(UINT key) {
  const bool moves = key == VK_RIGHT || key == VK_LEFT || key == VK_DOWN || key == VK_UP || key == VK_NEXT ||
                     key == VK_PRIOR || key == VK_HOME || key == VK_END;
  if (!moves) return FALSE;
  if (CellCount() <= 0) return TRUE;
  int i = m_anchor;
  const int page = std::max(1, VisibleRect().Height() / m_cellSize) * m_columns;
  // Nothing selected yet (no click): the first key stands on the first cell.
  if (i < 0) i = 0;
  else if (key == VK_RIGHT) ++i;
  else if (key == VK_LEFT) --i;
  else if (key == VK_DOWN) i += m_columns;
  else if (key == VK_UP) i -= m_columns;
  else if (key == VK_NEXT) i = std::min(CellCount() - 1, i + page);
  else if (key == VK_PRIOR) i = std::max(0, i - page);
  else if (key == VK_HOME) i = 0;
  else if (key == VK_END) i = CellCount() - 1;
  if (i < 0 || i >= CellCount()) return TRUE;
  m_selected = {i};
  m_anchor = i;
  EnsureVisible(i);
  Invalidate(FALSE);
  return TRUE;
}

void CFontView::OpenCharacterAt(int position) {
  if (CCharCell* cell = FontCell(position)) cell->OnLButtonDblClk(0, CPoint(0, 0));
}

void CFontView::RebuildCells() {
  Layout();
  ScrollToPosition(CPoint(0, 0));
  Invalidate(TRUE);
}

}  // namespace editorkit
