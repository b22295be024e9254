// The font view: a grid of character cells, each showing its number and its glyph.
#include <QImage>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "feylon.h"
#include "font_admin.h"
#include "glyph_header.h"
#include "heptal.h"
#include "lodrix.h"
#include "raster_dc.h"
#include "metrics_editor.h"
#include "velmora.h"

IMPLEMENT_DYNCREATE(CVelmoraView, CScrollView)

namespace {
// The grid: cells of s x (int)(1.5 s) pixels whose borders coincide, a row every
// 1.5 s - 1 pixels.
int RowTop(long long row, int s) { return static_cast<int>((1.5 * s - 1.0) * static_cast<double>(row)); }
}  // namespace

// The font view keeps its cells at the top left; a small font is not centred.
CVelmoraView::CVelmoraView() {
  m_bCenter = FALSE;
  MapCommand(ID_FILE_SELECT_CHARACTER, 0, [this] { OnFileSelectCharacter(); });
  MapFontCommands();
  MapCommand(ID_VIEW_FONT_ADMINISTRATION, 0, [this] { OnViewFontAdministration(); });
}

void CVelmoraView::OnFileSelectCharacter() {
  auto* main = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
  CVelmoraDoc* doc = GetDocument();
  if (!main || !doc) return;
  main->m_dlgSelectCharacter.ShowWindow(SW_SHOW);
  main->m_dlgSelectCharacter.FillCharacterList(&doc->m_hIndex, doc->m_header, &doc->m_file, this);
}

void CVelmoraView::SelectCell(int index) {
  m_selected = {index};
  m_anchor = index;
  EnsureVisible(index);
  Invalidate(TRUE);
}

int CVelmoraView::FontBodySize() const {
  return GetDocument() ? static_cast<std::uint16_t>(GetDocument()->m_header.Word(QKFontHeader::kBodySize)) : 0;
}

CVelmoraView::~CVelmoraView() {
  FreePrintLayout();
  CloseTextFonts();
  // The font administration window goes with its font.
  if (FontAdminFrm* admin = m_pFontAdminFrm) {
    m_pFontAdminFrm = nullptr;
    admin->m_pFontView = nullptr;
    admin->m_pFontDoc = nullptr;
    admin->OnFileClose();
  }
  // So does its metrics editor.
  if (CFrameWnd* metrics = m_pMetricsFrame) {
    m_pMetricsFrame = nullptr;
    if (auto* m = dynamic_cast<MetricsFrmWnd*>(metrics)) {
      m->m_pFontView = nullptr;
      m->m_pDocument = nullptr;
      m->Close(false);  // it cannot outlive its font
    } else {
      metrics->OnClose();
    }
  }
  for (auto& [number, cell] : m_cellsByNumber) ForgetCell(cell.get());
  if (CVelmoraApp* app = VelmoraApp(); app && app->m_pActiveFontView == this) app->m_pActiveFontView = nullptr;
  if (CVelmoraApp* app = VelmoraApp(); app && app->m_pActiveView == this) app->m_pActiveView = nullptr;
}

void CVelmoraView::OnInitialUpdate() {
  if (CVelmoraApp* app = VelmoraApp()) app->m_pActiveFontView = this, app->m_pActiveView = this;
  Layout();
  // A font opens at its first character.
  ScrollToPosition(CPoint(0, 0));
}

void CVelmoraView::OnUpdate(CView*, LPARAM, CObject*) {
  Layout();
  Invalidate(TRUE);
}

void CVelmoraView::OnSetFocus() {
  if (CVelmoraApp* app = VelmoraApp()) app->m_pActiveFontView = this, app->m_pActiveView = this;
}

// The columns follow the window's width; the first cell shown stays the first cell
// shown when the columns change.
void CVelmoraView::Layout() {
  CRect client;
  GetClientRect(&client);
  const int firstShown = m_bLaidOut ? CellAt(CPoint(0, 0)) : 0;
  const int step = std::max(1, m_cellSize - 1);
  const int width = std::max<int>(client.Width() - 1, step);
  m_columns = std::max(1, width / step);
  // Cells made anew (characters pasted, deleted or imported): shown from the top.
  SyncCells();
  const bool rebuilt = m_bCellsRebuilt;
  m_bCellsRebuilt = false;
  const long long rows = (CellCount() + m_columns - 1) / m_columns;
  const long long height = rows > 0 ? std::min<long long>(RowTop(rows - 1, m_cellSize) + static_cast<int>(1.5 * m_cellSize), 0x7FFFFFFF) : 0;
  SetScrollSizes(MM_TEXT, CSize(m_columns * step + 1, static_cast<LONG>(height)), CSize(0, 0),
                 CSize(m_cellSize, static_cast<int>(1.5 * m_cellSize) - 1));
  if (rebuilt && m_bLaidOut) ScrollToPosition(CPoint(0, 0));
  else if (m_bLaidOut && firstShown > 0) ScrollToPosition(CPoint(0, CellRect(firstShown).top));
  m_bLaidOut = true;
}

void CVelmoraView::OnSize(UINT type, int cx, int cy) {
  CScrollView::OnSize(type, cx, cy);
  if (GetDocument()) Layout();
}

CRect CVelmoraView::VisibleRect() const {
  CRect r;
  GetClientRect(&r);
  const CPoint p = GetScrollPosition();
  r.OffsetRect(p.x, p.y);
  return r;
}

CRect CVelmoraView::CellRect(int i) const {
  const int r = i / m_columns, c = i % m_columns;
  const int x = c * (m_cellSize - 1), y = RowTop(r, m_cellSize);
  return CRect(x, y, x + m_cellSize, y + static_cast<int>(1.5 * m_cellSize));
}

CRect CVelmoraView::CellClientRect(int i) const {
  CRect r = CellRect(i);
  const CPoint origin = GetScrollPosition();
  r.OffsetRect(-origin.x, -origin.y);
  return r;
}

void CVelmoraView::InvalidateCell(int, BOOL) {
  if (m_hWnd) Invalidate(FALSE);
}

void CVelmoraView::GlyphPlacement(int index, double& originX, double& baselineY, double& pixelsPerUnit) const {
  const CRect r = CellRect(index);
  const int s = m_cellSize;
  const int clientW = s - 2, clientH = static_cast<int>(1.5 * s) - 2, L = static_cast<int>(s * 0.5);
  int body = 15000;
  if (const CVelmoraDoc* doc = GetDocument()) {
    body = static_cast<std::uint16_t>(doc->m_header.Word(QKFontHeader::kBodySize));
    if (body <= 0) body = 15000;
  }
  // The isotropic mapping of the em onto the client width; x = 0 at the client's left.
  pixelsPerUnit = std::min(static_cast<double>(clientW) / body, static_cast<double>(clientH) / body);
  originX = r.left + 1;
  baselineY = r.top + 1 + clientH - L;
}

int CVelmoraView::CellAt(CPoint p) const {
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

void CVelmoraView::EnsureVisible(int index) {
  if (index < 0 || index >= CellCount()) return;
  const CRect visible = VisibleRect();
  const CRect cell = CellRect(index);
  if (cell.top >= visible.top && cell.bottom <= visible.bottom) return;
  const int top = cell.top < visible.top ? cell.top : cell.bottom - visible.Height();
  ScrollToPosition(CPoint(0, std::max(0, top)));
  Invalidate(FALSE);
}

void CVelmoraView::AddCharacterCell(int index) {
  Layout();
  if (index < 0 || index >= CellCount()) return;
  m_selected = {index};
  m_anchor = index;
  EnsureVisible(index);
  Invalidate(TRUE);
}

void CVelmoraView::ReportDamaged(int number, int status) {
  if (!m_damaged.insert(number).second) return;
  const CVelmoraDoc* doc = GetDocument();
  const std::string text = "Character " + std::to_string(number) + " of " +
                           (doc ? std::string(doc->m_file.m_szFileName) : std::string("the font")) +
                           " cannot be read: its data is damaged (status " + std::to_string(status) +
                           "). It is shown crossed out.";
  // Asked after the paint that found it, never from inside one.
  QTimer::singleShot(0, [text] { AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION); });
}

// Each cell visible now paints itself at its place: its border (one black pixel, shared
// with its neighbours), then its client area.
void CVelmoraView::OnDraw(CDC* dc) {
  // The cells are a screen's: a printed page has its own content.
  if (!dc || dc->IsPrinting()) return;
  CVelmoraDoc* doc = GetDocument();
  m_cellsDrawn = 0;
  m_firstDrawn = -1;
  if (!doc) return;
  SyncCells();
  const CRect visible = VisibleRect();
  const int rowStep = std::max(1, static_cast<int>(1.5 * m_cellSize) - 1);
  const long long firstRow = std::max(0, visible.top / rowStep - 1);
  const long long lastRow = std::max(0, visible.bottom / rowStep + 1);
  const int first = static_cast<int>(std::min<long long>(CellCount(), firstRow * m_columns));
  const int last = static_cast<int>(std::min<long long>(CellCount(), (lastRow + 1) * m_columns));
  const double scale = dc->GetDeviceScale() > 0 ? dc->GetDeviceScale() : 1.0;
  for (int i = first; i < last; ++i) {
    const CRect r = CellRect(i);
    if (r.bottom <= visible.top || r.top >= visible.bottom) continue;
    CCharCellWnd* cell = m_cells[static_cast<size_t>(i)];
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

void CVelmoraView::OnLButtonDown(UINT flags, CPoint p) {
  const int i = CellAt(p);
  if (i < 0) return;
  // A plain click makes the cell the selected one; Ctrl and Shift extend the selection
  // of the font commands.
  if (!(flags & (MK_CONTROL | MK_SHIFT)))
    if (CCharCellWnd* cell = Cell(i)) {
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
  if (CFrameWnd* main = dynamic_cast<CFrameWnd*>(AfxGetMainWnd()); main && GetDocument()) {
    char text[32];
    std::snprintf(text, sizeof text, "%d (x%X)", GetDocument()->Numbers()[static_cast<size_t>(i)],
                  GetDocument()->Numbers()[static_cast<size_t>(i)]);
    if (main->m_pStatusBar) main->m_pStatusBar->SetPaneText(1, text);
  }
  Invalidate(FALSE);
}

void CVelmoraView::OnKeyDown(UINT key, UINT, UINT) {
  if (DeleteKey(key)) return;
  const bool moves = key == VK_RIGHT || key == VK_LEFT || key == VK_DOWN || key == VK_UP || key == VK_NEXT ||
                     key == VK_PRIOR || key == VK_HOME || key == VK_END;
  if (!moves || CellCount() <= 0) return;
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
  if (i < 0 || i >= CellCount()) return;
  m_selected = {i};
  m_anchor = i;
  EnsureVisible(i);
  Invalidate(FALSE);
}
