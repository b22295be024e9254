// The font view: a grid of character cells, each showing its glyph and number.
#include <algorithm>
#include <cstdio>

#include "feylon.h"
#include "velmora.h"

IMPLEMENT_DYNCREATE(CVelmoraView, CBigScrollView)

// The font view keeps its cells at the top left; a small font is not centred.
CVelmoraView::CVelmoraView() {
  m_bCenter = FALSE;
  MapCommand(ID_FILE_SELECT_CHARACTER, 0, [this] { OnFileSelectCharacter(); });
}

void CVelmoraView::OnFileSelectCharacter() {
  auto* main = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
  CVelmoraDoc* doc = GetDocument();
  if (!main || !doc) return;
  main->m_dlgSelectCharacter.ShowWindow(SW_SHOW);
  main->m_dlgSelectCharacter.FillCharacterList(&doc->m_hIndex, doc->m_header, &doc->m_file, this);
}

CVelmoraView::~CVelmoraView() {
  if (CVelmoraApp* app = VelmoraApp(); app && app->m_pActiveFontView == this) app->m_pActiveFontView = nullptr;
  if (CVelmoraApp* app = VelmoraApp(); app && app->m_pActiveView == this) app->m_pActiveView = nullptr;
}

void CVelmoraView::OnInitialUpdate() {
  if (CVelmoraApp* app = VelmoraApp()) app->m_pActiveFontView = this, app->m_pActiveView = this;
  Layout();
}

void CVelmoraView::OnUpdate(CView*, LPARAM, CObject*) {
  Layout();
  Invalidate(TRUE);
}

void CVelmoraView::OnSetFocus() {
  if (CVelmoraApp* app = VelmoraApp()) app->m_pActiveFontView = this, app->m_pActiveView = this;
}

void CVelmoraView::Layout() {
  CRect client;
  GetClientRect(&client);
  const int width = std::max<int>(client.Width(), m_cellSize);
  m_columns = std::max(1, width / m_cellSize);
  const long long rows = (CellCount() + m_columns - 1) / m_columns;
  const long long height = std::min<long long>(rows * m_cellSize, 0x7FFFFFFF);
  SetScrollSizes(MM_TEXT, CSize(m_columns * m_cellSize, static_cast<LONG>(height)), CSize(0, 0),
                 CSize(m_cellSize, m_cellSize));
}

void CVelmoraView::OnSize(UINT type, int cx, int cy) {
  CBigScrollView::OnSize(type, cx, cy);
  Layout();
}

void CVelmoraView::OnPrepareDC(CDC* dc) {
  CBigScrollView::OnPrepareDC(dc);
  // Cells are placed in the full area; the scroll range starts at the base offset.
  dc->SetWindowOrg(m_ptBigOffset.x, m_ptBigOffset.y);
}

CRect CVelmoraView::CellRect(int i) const {
  const int r = i / m_columns, c = i % m_columns;
  return CRect(c * m_cellSize, r * m_cellSize, (c + 1) * m_cellSize, (r + 1) * m_cellSize);
}

CRect CVelmoraView::CellClientRect(int i) const {
  CRect r = CellRect(i);
  const CPoint origin = DeviceToLogical(CPoint(0, 0));
  r.OffsetRect(-origin.x, -origin.y);
  return r;
}

int CVelmoraView::CellAt(CPoint p) const {
  const CPoint q = DeviceToLogical(p);
  if (q.x < 0 || q.y < 0) return -1;
  const int c = q.x / m_cellSize;
  const long long r = q.y / m_cellSize;
  if (c >= m_columns) return -1;
  const long long i = r * m_columns + c;
  return i < CellCount() ? static_cast<int>(i) : -1;
}

void CVelmoraView::EnsureVisible(int index) {
  if (index < 0 || index >= CellCount()) return;
  CRect visible;
  GetVisibleRect(visible);
  const CRect cell = CellRect(index);
  if (cell.top >= visible.top && cell.bottom <= visible.bottom) return;
  const CPoint c = cell.CenterPoint();
  CenterOnPoint(GetVisibleCenter().x, c.y);
}

void CVelmoraView::AddCharacterCell(int index) {
  Layout();
  if (index < 0 || index >= CellCount()) return;
  m_selected = {index};
  m_anchor = index;
  EnsureVisible(index);
  Invalidate(TRUE);
}

void CVelmoraView::OnDraw(CDC* dc) {
  CVelmoraDoc* doc = GetDocument();
  m_cellsDrawn = 0;
  m_firstDrawn = -1;
  if (!doc) return;
  CRect visible;
  GetVisibleRect(visible);
  const long long firstRow = std::max(0, visible.top / m_cellSize);
  const long long lastRow = std::max(0, visible.bottom / m_cellSize);
  const int first = static_cast<int>(std::min<long long>(CellCount(), firstRow * m_columns));
  const int last = static_cast<int>(std::min<long long>(CellCount(), (lastRow + 1) * m_columns));
  const int body = std::max<int>(1, static_cast<std::uint16_t>(doc->m_header.Word(QKFontHeader::kBodySize)));
  CPen grid(PS_SOLID, 0, RGB(160, 160, 160));
  CPen* oldPen = dc->SelectObject(&grid);
  const int label = 14;
  for (int i = first; i < last; ++i) {
    const CRect r = CellRect(i);
    const bool sel = m_selected.count(i) != 0;
    dc->FillSolidRect(&r, sel ? RGB(200, 220, 255) : RGB(255, 255, 255));
    dc->MoveTo(r.left, r.bottom - 1);
    dc->LineTo(r.right - 1, r.bottom - 1);
    dc->LineTo(r.right - 1, r.top - 1);
    const int number = doc->Numbers()[static_cast<size_t>(i)];
    char text[16];
    std::snprintf(text, sizeof text, "%d", number);
    dc->SetBkMode(TRANSPARENT);
    dc->TextOut(r.left + 2, r.top + 1, text);
    // The glyph in the cell: font units mapped onto the cell below the label, y
    // upward, the body size filling the cell's height.
    QKCharData glyph;
    if (doc->ReadCharacter(number, glyph) && glyph.m_nContours > 0) {
      const int saved = dc->SaveDC();
      const int inner = m_cellSize - label - 4;
      CPoint corner(r.left, r.bottom);
      dc->LPtoDP(&corner, 1);
      dc->SetMapMode(MM_ANISOTROPIC);
      dc->SetWindowOrg(0, 0);
      dc->SetWindowExt(body, body);
      dc->SetViewportExt(inner, -inner);
      dc->SetViewportOrg(corner.x + 2 + (m_cellSize - 4 - inner) / 2, corner.y - 4 - inner / 5);
      CPen none(PS_NULL, 0, 0);
      CPen* prev = dc->SelectObject(&none);
      Feylon_DisplayCharacter(dc, &glyph, kDisplayFilled, RGB(0, 0, 0));
      dc->SelectObject(prev);
      dc->RestoreDC(saved);
    }
    if (m_firstDrawn < 0) m_firstDrawn = i;
    ++m_cellsDrawn;
  }
  dc->SelectObject(oldPen);
}

void CVelmoraView::OnLButtonDown(UINT flags, CPoint p) {
  const int i = CellAt(p);
  if (i < 0) return;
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
  if (CFrameWnd* main = dynamic_cast<CFrameWnd*>(AfxGetMainWnd()); main && GetDocument()) {
    char text[32];
    std::snprintf(text, sizeof text, "%d (x%X)", GetDocument()->Numbers()[static_cast<size_t>(i)],
                  GetDocument()->Numbers()[static_cast<size_t>(i)]);
    if (main->m_pStatusBar) main->m_pStatusBar->SetPaneText(1, text);
  }
  Invalidate(FALSE);
}

void CVelmoraView::OnKeyDown(UINT key, UINT, UINT) {
  if (m_anchor < 0) return;
  int i = m_anchor;
  if (key == VK_RIGHT) ++i;
  else if (key == VK_LEFT) --i;
  else if (key == VK_DOWN) i += m_columns;
  else if (key == VK_UP) i -= m_columns;
  else return;
  if (i < 0 || i >= CellCount()) return;
  m_selected = {i};
  m_anchor = i;
  EnsureVisible(i);
  Invalidate(FALSE);
}
