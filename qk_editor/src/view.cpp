// The font view: a grid of character cells, each showing its number and its glyph.
#include <QImage>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "feylon.h"
#include "glyph_header.h"
#include "heptal.h"
#include "lodrix.h"
#include "raster_dc.h"
#include "velmora.h"

IMPLEMENT_DYNCREATE(CVelmoraView, CScrollView)

namespace {
constexpr int kLabel = 14;  // the band of the character number at the top of a cell
constexpr int kSupersample = 4;  // glyph fills are drawn at 4 x 4 samples a pixel
// The glyph's own left edge (its origin) in font units: the leftmost point less the
// left side bearing of its header. This holds whether the points keep the font's own x
// (leftmost point at the bearing) or begin at 0.
int LeftEdge(QKCharData& glyph) {
  const int n = glyph.PointCount();
  if (n <= 0) return glyph.m_lLeftEdge;
  HandleClass k(glyph.m_hKinds, 1), x(glyph.m_hX, 1);
  const auto* kinds = static_cast<const short*>(k.Lock());
  const auto* xs = static_cast<const float*>(x.Lock());
  if (!kinds || !xs) return glyph.m_lLeftEdge;
  float lo = 0, hi = 0;
  int count = n;
  coord_extent_(kinds, xs, count, lo, hi);
  return static_cast<int>(std::lround(lo)) - glyph.m_header[9];
}
}  // namespace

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
  const int width = std::max<int>(client.Width(), m_cellSize);
  m_columns = std::max(1, width / m_cellSize);
  SyncCells();
  const long long rows = (CellCount() + m_columns - 1) / m_columns;
  const long long height = std::min<long long>(rows * m_cellSize, 0x7FFFFFFF);
  SetScrollSizes(MM_TEXT, CSize(m_columns * m_cellSize, static_cast<LONG>(height)), CSize(0, 0),
                 CSize(m_cellSize, m_cellSize));
  if (m_bLaidOut && firstShown > 0) ScrollToPosition(CPoint(0, CellRect(firstShown).top));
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
  return CRect(c * m_cellSize, r * m_cellSize, (c + 1) * m_cellSize, (r + 1) * m_cellSize);
}

CRect CVelmoraView::CellClientRect(int i) const {
  CRect r = CellRect(i);
  const CPoint origin = GetScrollPosition();
  r.OffsetRect(-origin.x, -origin.y);
  return r;
}

void CVelmoraView::GlyphPlacement(int index, double& originX, double& baselineY, double& pixelsPerUnit) const {
  const CRect r = CellRect(index);
  const int inner = m_cellSize - kLabel - 4;
  int body = 15000, descent = 0;
  if (const CVelmoraDoc* doc = GetDocument()) {
    body = std::max<int>(1, static_cast<std::uint16_t>(doc->m_header.Word(QKFontHeader::kBodySize)));
    descent = static_cast<std::uint16_t>(doc->m_header.Word(QKFontHeader::kDistance));
  }
  // The em below the number band; the base line lies the font's distance (its
  // descender) above the em's bottom, a quarter of the em when the font gives none.
  if (descent <= 0 || descent >= body) descent = body / 4;
  pixelsPerUnit = static_cast<double>(inner) / body;
  originX = r.left + (m_cellSize - inner) / 2.0;
  baselineY = r.top + kLabel + 2 + inner - descent * pixelsPerUnit;
}

int CVelmoraView::CellAt(CPoint p) const {
  const CPoint origin = GetScrollPosition();
  const long long x = static_cast<long long>(p.x) + origin.x, y = static_cast<long long>(p.y) + origin.y;
  if (x < 0 || y < 0) return -1;
  const long long c = x / m_cellSize, r = y / m_cellSize;
  if (c >= m_columns) return -1;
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

// The glyph filled in black inside its cell, anti-aliased: on a raster device it is
// drawn at kSupersample x kSupersample samples a device pixel into a scratch raster of
// the cell and blended in; other devices get the plain fill, clipped to the cell.
void CVelmoraView::DrawGlyph(CDC* dc, int index, QKCharData& glyph, const CRect& cell) {
  double ox = 0, by = 0, ppu = 0;
  GlyphPlacement(index, ox, by, ppu);
  CPen none(PS_NULL, 0, 0);
  auto* raster = dynamic_cast<CRasterDC*>(dc);
  if (!raster) {
    const int saved = dc->SaveDC();
    dc->IntersectClipRect(cell.left, cell.top, cell.right, cell.bottom);
    // Viewport units are window pixels (the DC applies the device pixel ratio).
    CPoint o(static_cast<int>(std::lround(ox)), static_cast<int>(std::lround(by)));
    dc->LPtoDP(&o, 1);
    o.x = static_cast<LONG>(std::lround(o.x / dc->GetDeviceScale()));
    o.y = static_cast<LONG>(std::lround(o.y / dc->GetDeviceScale()));
    const int body = std::max(1, static_cast<int>(std::lround(1.0 / ppu * (m_cellSize - kLabel - 4))));
    const int ext = static_cast<int>(std::lround(body * ppu));
    dc->SetMapMode(MM_ANISOTROPIC);
    dc->SetWindowOrg(LeftEdge(glyph), 0);
    dc->SetWindowExt(body, body);
    dc->SetViewportExt(std::max(1, ext), -std::max(1, ext));
    dc->SetViewportOrg(o.x, o.y);
    CPen* prev = dc->SelectObject(&none);
    Feylon_DisplayCharacter(dc, &glyph, kDisplayFilled, RGB(0, 0, 0));
    dc->SelectObject(prev);
    dc->RestoreDC(saved);
    return;
  }
  // The cell and the glyph's origin in device pixels (the mapping of the view's DC,
  // device pixel ratio included); the fractional origin is kept at sample precision.
  const double scale = dc->GetDeviceScale();
  CPoint topLeft(cell.left, cell.top), bottomRight(cell.right, cell.bottom), zero(0, 0);
  dc->LPtoDP(&topLeft, 1);
  dc->LPtoDP(&bottomRight, 1);
  dc->LPtoDP(&zero, 1);
  QImage& target = raster->Image();
  CRect box(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y);
  box.NormalizeRect();
  CRect clip = box;
  clip.left = std::max<LONG>(clip.left, 0);
  clip.top = std::max<LONG>(clip.top, 0);
  clip.right = std::min<LONG>(clip.right, target.width());
  clip.bottom = std::min<LONG>(clip.bottom, target.height());
  if (clip.IsRectEmpty()) return;
  const int w = clip.Width(), h = clip.Height();
  const double devOx = zero.x + ox * scale, devBy = zero.y + by * scale;
  CRasterDC samples(w * kSupersample, h * kSupersample);
  const int body = std::max(1, static_cast<int>(std::lround(1.0 / ppu * (m_cellSize - kLabel - 4))));
  const double samplesPerUnit = ppu * scale * kSupersample;
  samples.SetMapMode(MM_ANISOTROPIC);
  samples.SetWindowOrg(LeftEdge(glyph), 0);
  samples.SetWindowExt(body, body);
  const int ext = std::max(1, static_cast<int>(std::lround(body * samplesPerUnit)));
  samples.SetViewportExt(ext, -ext);
  samples.SetViewportOrg(static_cast<int>(std::lround((devOx - clip.left) * kSupersample)),
                         static_cast<int>(std::lround((devBy - clip.top) * kSupersample)));
  CPen* prev = samples.SelectObject(&none);
  Feylon_DisplayCharacter(&samples, &glyph, kDisplayFilled, RGB(0, 0, 0));
  samples.SelectObject(prev);
  const QImage& s = samples.Image();
  constexpr int n = kSupersample * kSupersample;
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<QRgb*>(target.scanLine(clip.top + y)) + clip.left;
    for (int x = 0; x < w; ++x) {
      int ink = 0;
      for (int sy = 0; sy < kSupersample; ++sy) {
        const auto* srow = reinterpret_cast<const QRgb*>(s.constScanLine(y * kSupersample + sy)) + x * kSupersample;
        for (int sx = 0; sx < kSupersample; ++sx) ink += 255 - qGreen(srow[sx]);
      }
      if (ink == 0) continue;
      // coverage ink / (255 n) of black over the cell's background
      const QRgb p = row[x];
      const int keep = 255 * n - ink;
      row[x] = qRgb(qRed(p) * keep / (255 * n), qGreen(p) * keep / (255 * n), qBlue(p) * keep / (255 * n));
    }
  }
}

void CVelmoraView::OnDraw(CDC* dc) {
  CVelmoraDoc* doc = GetDocument();
  m_cellsDrawn = 0;
  m_firstDrawn = -1;
  if (!doc) return;
  const CRect visible = VisibleRect();
  const long long firstRow = std::max(0, visible.top / m_cellSize);
  const long long lastRow = std::max(0, visible.bottom / m_cellSize);
  const int first = static_cast<int>(std::min<long long>(CellCount(), firstRow * m_columns));
  const int last = static_cast<int>(std::min<long long>(CellCount(), (lastRow + 1) * m_columns));
  CPen grid(PS_SOLID, 0, RGB(160, 160, 160));
  CPen cross(PS_SOLID, 0, RGB(200, 0, 0));
  CPen* oldPen = dc->SelectObject(&grid);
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
    QKCharData glyph;
    const int status = doc->ReadCharacterStatus(number, glyph);
    if (status != 0 && status != 18) {
      // A record that cannot be read: the cell is crossed out and the user told once.
      dc->SelectObject(&cross);
      dc->MoveTo(r.left + 4, r.top + kLabel + 2);
      dc->LineTo(r.right - 4, r.bottom - 4);
      dc->MoveTo(r.right - 4, r.top + kLabel + 2);
      dc->LineTo(r.left + 4, r.bottom - 4);
      dc->SelectObject(&grid);
      ReportDamaged(number, status);
    } else if (glyph.m_nContours > 0) {
      DrawGlyph(dc, i, glyph, r);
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
  const int page = std::max(1, VisibleRect().Height() / m_cellSize) * m_columns;
  if (key == VK_RIGHT) ++i;
  else if (key == VK_LEFT) --i;
  else if (key == VK_DOWN) i += m_columns;
  else if (key == VK_UP) i -= m_columns;
  else if (key == VK_NEXT) i = std::min(CellCount() - 1, i + page);
  else if (key == VK_PRIOR) i = std::max(0, i - page);
  else if (key == VK_HOME) i = 0;
  else if (key == VK_END) i = CellCount() - 1;
  else return;
  if (i < 0 || i >= CellCount()) return;
  m_selected = {i};
  m_anchor = i;
  EnsureVisible(i);
  Invalidate(FALSE);
}
