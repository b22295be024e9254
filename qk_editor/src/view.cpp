// The font view: a grid of character cells, each showing its glyph and number.
#include <algorithm>
#include <cstdio>

#include "feylon.h"
#include "velmora.h"

IMPLEMENT_DYNCREATE(CVelmoraView, CScrollView)

CVelmoraView::CVelmoraView() = default;

void CVelmoraView::OnInitialUpdate() { Layout(); }

void CVelmoraView::Layout() {
  CRect client;
  GetClientRect(&client);
  const int width = std::max<int>(client.Width(), m_cellSize);
  m_columns = std::max(1, width / m_cellSize);
  const int rows = (CellCount() + m_columns - 1) / m_columns;
  SetScrollSizes(MM_TEXT, CSize(m_columns * m_cellSize, rows * m_cellSize), CSize(0, 0),
                 CSize(m_cellSize, m_cellSize));
}

void CVelmoraView::OnSize(UINT, int, int) { Layout(); }

CRect CVelmoraView::CellRect(int i) const {
  const int r = i / m_columns, c = i % m_columns;
  return CRect(c * m_cellSize, r * m_cellSize, (c + 1) * m_cellSize, (r + 1) * m_cellSize);
}

int CVelmoraView::CellAt(CPoint p) const {
  const CPoint s = GetScrollPosition();
  const int x = p.x + s.x, y = p.y + s.y;
  if (x < 0 || y < 0) return -1;
  const int c = x / m_cellSize, r = y / m_cellSize;
  if (c >= m_columns) return -1;
  const int i = r * m_columns + c;
  return i < CellCount() ? i : -1;
}

void CVelmoraView::OnDraw(CDC* dc) {
  CVelmoraDoc* doc = GetDocument();
  m_cellsDrawn = 0;
  if (!doc) return;
  CRect client;
  GetClientRect(&client);
  const CPoint s = GetScrollPosition();
  const int first = std::max(0, s.y / m_cellSize) * m_columns;
  const int last = std::min(CellCount(), ((s.y + client.Height()) / m_cellSize + 1) * m_columns);
  const int body = std::max<int>(1, doc->m_header.Word(QKFontHeader::kBodySize));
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
    // The glyph in the cell under the scroll offset: font units mapped onto the cell
    // below the label, y upward, the body size filling the cell's height.
    QKCharData glyph;
    if (doc->ReadCharacter(number, glyph) && glyph.m_nContours > 0) {
      const int saved = dc->SaveDC();
      const int inner = m_cellSize - label - 4;
      dc->SetMapMode(MM_ANISOTROPIC);
      dc->SetWindowExt(body, body);
      dc->SetViewportExt(inner, -inner);
      const CPoint vp = dc->GetViewportOrg();
      const int base = r.bottom - 4 - inner / 5;
      dc->SetViewportOrg(vp.x + r.left + 2 + (m_cellSize - 4 - inner) / 2, vp.y + base);
      CPen none(PS_NULL, 0, 0);
      CPen* prev = dc->SelectObject(&none);
      Feylon_DisplayCharacter(dc, &glyph, kDisplayFilled, RGB(0, 0, 0));
      dc->SelectObject(prev);
      dc->RestoreDC(saved);
    }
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
  Invalidate(FALSE);
}
