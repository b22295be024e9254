// The coordinate list of a character editor and its number box.
#include "xy_edit_window.h"
#include "afx_input.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "afx_frame.h"
#include "char_undo_list.h"
#include "corvex_selection.h"
#include "corvex_transform.h"
#include "feylon_metrics.h"
#include "heptal.h"
#include "qk_char_data.h"
#include "raster_dc.h"

namespace editorkit {

IMPLEMENT_DYNCREATE(XYEditWindow, CWnd)
IMPLEMENT_DYNAMIC(CNumberEdit, CCellEdit)

int RoundCoordinate(float v) { return static_cast<int>(v >= 0 ? v + 0.5f : v - 0.5f); }

const ListStyle& QkListStyle() {
  static const ListStyle style{"Points(%5d)",
                               "Points (NNNNN)",
                               "     Tangent Points",
                               {"Start Point", "Corner Point", "Curve Point", "Tangent Point"},
                               WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL | ES_CENTER,
                               true,
                               true,
                               true};
  return style;
}

std::string CoordinateRowNumber(const ListStyle& style, int index) {
  char text[32];
  std::snprintf(text, sizeof text, style.numberFormat, index + 1);
  return text;
}

void UseCoordinateList(CEditCoordinateDlg& panel, const ListStyle* style, XYEditWindow** out) {
  panel.m_makeList = [style, out](CEditCoordinateDlg* p, const CRect& area, DWORD windowStyle) -> CWnd* {
    auto* list = new XYEditWindow;
    list->m_pStyle = style;
    list->m_dwEditStyle = list->Style().editStyle;
    if (!list->Create(nullptr, nullptr, windowStyle, area, p, 0)) {
      delete list;
      return nullptr;
    }
    if (out) *out = list;
    return list;
  };
}

namespace {
void Text(CDC* dc, int x, int y, const char* s) { dc->TextOut(x, y, s, static_cast<int>(std::strlen(s))); }

// The value width of a click or a double click.
CSize ValueCell(const XYEditWindow::Metrics& m, bool doubleClick) { return doubleClick ? m.N6 : m.N7; }
}  // namespace

// ------------------------------------------------------------------ the list

XYEditWindow::~XYEditWindow() {
  // A number box still open goes with its list.
  if (m_pNumberEdit && m_pNumberEdit->m_hWnd) m_pNumberEdit->DestroyWindow();
}

const ListStyle& XYEditWindow::Style() const { return m_pStyle ? *m_pStyle : QkListStyle(); }

int XYEditWindow::PointCount() const {
  return m_pCharData ? static_cast<std::uint16_t>(m_pCharData->m_header[7]) : 0;
}

void XYEditWindow::MakeFont(CDC* dc, CFont& font) {
  const CSize w = dc->GetWindowExt(), v = dc->GetViewportExt();
  const double r = v.cx != 0 ? static_cast<double>(w.cx) / v.cx : 1.0;
  LOGFONT lf{};
  lf.lfHeight = -MulDiv(static_cast<int>(8.0 * r), dc->GetDeviceCaps(LOGPIXELSY), 72);
  std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", "Arial");
  font.CreateFontIndirect(&lf);
}

XYEditWindow::Metrics XYEditWindow::Measure(CDC* dc, bool forDrawing, const ListStyle* style) {
  const ListStyle& s = style ? *style : QkListStyle();
  Metrics m;
  m.P = dc->GetTextExtent(std::string(s.numberWidth));
  m.N9 = dc->GetTextExtent(std::string("NNNNNNNNN"));
  m.N7 = dc->GetTextExtent(std::string("NNNNNNN"));
  m.N6 = dc->GetTextExtent(std::string("NNNNNN "));
  m.T = dc->GetTextExtent(std::string(forDrawing ? s.kindWidth : "Tangent Points"));
  m.H = m.T.cy + 3;
  return m;
}

void XYEditWindow::DrawLines(CDC* dc, int height) {
  const ListStyle& style = Style();
  CRect rc;
  GetClientRect(&rc);
  if (height < 0) height = rc.Height();
  dc->FillSolidRect(&rc, dc->GetBkColor());
  // The texts lie on the background just filled (no row's text reaches the next row's
  // rule or frames): drawn without their own background.
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  CFont font;
  MakeFont(dc, font);
  CFont* old = dc->SelectObject(&font);
  const Metrics m = Measure(dc, true, &style);
  const int n = PointCount();
  if (m_pCharData && n > 0 && m_pCharData->m_hX && m_pCharData->m_hY && m_pCharData->m_hKinds && m_pCharData->m_hSelect) {
    HandleClass hx(m_pCharData->m_hX, 1), hy(m_pCharData->m_hY, 1), hk(m_pCharData->m_hKinds, 1),
        hs(m_pCharData->m_hSelect, 1);
    const auto* xs = static_cast<const float*>(hx.Lock());
    const auto* ys = static_cast<const float*>(hy.Lock());
    const auto* ks = static_cast<const short*>(hk.Lock());
    const auto* sel = static_cast<const int*>(hs.Lock());
    // The arrays may hold fewer entries than the header says (a damaged record).
    const int have = static_cast<int>(std::min({GlobalSize(m_pCharData->m_hX) / sizeof(float),
                                                GlobalSize(m_pCharData->m_hY) / sizeof(float),
                                                GlobalSize(m_pCharData->m_hKinds) / sizeof(short),
                                                GlobalSize(m_pCharData->m_hSelect) / sizeof(int)}));
    CPen red(PS_SOLID, 0, RGB(255, 0, 0));
    char text[48];
    // The rows the window shows (the rest would be clipped away).
    for (int i = GetScrollPos(SB_VERT), k = 0; i < n && i < have; ++i, ++k) {
      const int y = k * m.H;
      if (y - 2 > height) break;
      Text(dc, 5, y, CoordinateRowNumber(style, i).c_str());
      std::snprintf(text, sizeof text, "%6d", RoundCoordinate(xs[i]));
      Text(dc, m.P.cx + 5, y, text);
      std::snprintf(text, sizeof text, "%6d", RoundCoordinate(ys[i]));
      Text(dc, m.P.cx + m.N9.cx + 5, y, text);
      if (sel[i] == 1) {
        RectangleLine(dc, m.P.cx + 3, y - 1, m.P.cx + m.N9.cx + 2, y + m.N9.cy + 1);
        RectangleLine(dc, m.P.cx + m.N9.cx + 3, y - 1, m.P.cx + 2 * m.N9.cx + 2, y + m.N9.cy + 1);
      }
      if (ks[i] >= 12 && ks[i] <= 15) {
        if (ks[i] == 12) {
          CPen* o = dc->SelectObject(&red);
          dc->MoveTo(0, y - 2);
          dc->LineTo(rc.right, y - 2);
          dc->SelectObject(o);
        }
        std::snprintf(text, sizeof text, "  %s", style.kinds[ks[i] - 12]);
        Text(dc, m.P.cx + 2 * m.N9.cx + 15, y, text);
      }
    }
  }
  dc->SelectObject(old);
  dc->SetBkMode(oldMode);
}

void XYEditWindow::DrawList() {
  // Shown at once; the parent's title and path line follow the character.
  if (m_hWnd) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
  auto* dlg = dynamic_cast<CEditCoordinateDlg*>(GetParent());
  if (!dlg || !m_pCharData) return;
  char title[48];
  std::snprintf(title, sizeof title, "Edit XY List %d", static_cast<std::uint16_t>(m_pCharData->m_header[3]));
  dlg->SetWindowText(title);
  CDocument* doc = m_pView ? m_pView->GetDocument() : nullptr;
  dlg->m_strTitleLine = doc ? doc->GetPathName() : CString();
  dlg->UpdateData(FALSE);
}

void XYEditWindow::OnPaint(CDC* dc) { DrawLines(dc); }

void XYEditWindow::UpdateScrollRange() { SetScrollRange(SB_VERT, 0, PointCount(), TRUE); }

void XYEditWindow::OnVScroll(UINT code, UINT pos, CWnd*) {
  const int p = GetScrollPos(SB_VERT), n = PointCount();
  int to = p;
  switch (code) {
    case SB_LINEUP: to = std::max(0, p - 1); break;
    case SB_LINEDOWN: to = std::min(n, p + 1); break;
    case SB_PAGEUP: to = std::max(0, p - 30); break;
    case SB_PAGEDOWN: to = std::min(n, p + 30); break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: to = static_cast<int>(pos); break;
    default: return;
  }
  SetScrollPos(SB_VERT, to, TRUE);
  DrawList();
}

XYEditWindow::Metrics XYEditWindow::ClickMetrics() const {
  CRasterDC dc(1, 1);
  CFont font;
  MakeFont(&dc, font);
  dc.SelectObject(&font);
  return Measure(&dc, false, &Style());
}

int XYEditWindow::HitTest(const Metrics& m, CPoint point, bool doubleClick, int& cell, int* row) const {
  const CSize E = ValueCell(m, doubleClick);
  const int H = std::max(1, m.H);
  // The row b = ceil(y / H) holds (b - 1) H < y <= b H; the topmost pixel row lies
  // above the first row unless the style counts it in.
  int b = point.y <= 0 ? 0 : (point.y + H - 1) / H;
  if (b == 0 && Style().topPixelIsFirstRow) b = 1;
  const int k = b - 1;
  const int i = GetScrollPos(SB_VERT) + k;
  const CRect xCell(m.P.cx + 5, k * H, m.P.cx + 5 + E.cx, k * H + E.cy);
  const CRect yCell(m.P.cx + E.cx + 5, k * H, m.P.cx + E.cx + 5 + E.cx, k * H + E.cy);
  cell = xCell.PtInRect(point) ? 1 : yCell.PtInRect(point) ? 2 : 0;
  if (row) *row = k;
  return i;
}

void XYEditWindow::OnLButtonDown(UINT flags, CPoint point) {
  // An open number box loses the focus to the list and applies its value first.
  SetFocus();
  const Metrics m = ClickMetrics();
  int cell = 0, k = 0;
  const int i = HitTest(m, point, false, cell, &k);
  const int n = PointCount();
  // A click beside every point (below the last row, above the first) changes nothing.
  const bool onPoint = i >= 0 && i < n;
  if (m_pCharData && n > 1 && onPoint) {
    if (!(flags & MK_SHIFT)) {
      if (!cell || !Corvex_IsPointSelected(m_pCharData, i)) {
        Corvex_DeSelectAllPoints(m_pCharData);
        Corvex_SelectPoint(m_pCharData, i);
      }
    } else {
      Corvex_ToggolSelectPoint(m_pCharData, i);
    }
  } else if (m_pCharData && n > 1 && !(flags & MK_SHIFT) && Style().clickBelowClears && i >= n) {
    // The QK list clears the selection on a click below its rows.
    Corvex_DeSelectAllPoints(m_pCharData);
  }
  if (m_pView) m_pView->Invalidate(TRUE);
  DrawList();
  if (!m_pCharData || !cell || !onPoint) return;
  // The number box over the coordinate.
  float value = 0;
  {
    const HGLOBAL axis = cell == 1 ? m_pCharData->m_hX : m_pCharData->m_hY;
    if (!axis || GlobalSize(axis) < (static_cast<SIZE_T>(i) + 1) * sizeof(float)) return;
    HandleClass h(axis, 1);
    const auto* v = static_cast<const float*>(h.Lock());
    if (!v) return;
    value = v[i];
  }
  char buf[32];
  std::snprintf(buf, sizeof buf, "%-6d", RoundCoordinate(value));
  std::string text;
  for (int c = 0; buf[c]; ++c)
    if (buf[c] != ' ') text += buf[c];
  const int H = std::max(1, m.H);
  const CRect r = cell == 1 ? CRect(m.P.cx + 5, k * H, m.P.cx + 5 + m.N7.cx + 10, k * H + m.N7.cy)
                            : CRect(m.P.cx + m.N7.cx + 5 + 13, k * H, m.P.cx + 2 * m.N7.cx + 5 + 25, k * H + m.N7.cy);
  auto* box = new CNumberEdit(CString(text.c_str()), i, cell == 1, cell == 2);
  m_pNumberEdit = box;
  if (!box->Create(m_dwEditStyle, r, this, IDC_NUMBER_EDIT)) {
    m_pNumberEdit = nullptr;
    delete box;
    return;
  }
  box->ShowWindow(SW_SHOW);
}

void XYEditWindow::OnLButtonDblClk(UINT flags, CPoint point) {
  SetFocus();
  const Metrics m = ClickMetrics();
  int cell = 0;
  const int i = HitTest(m, point, true, cell);
  const int n = PointCount();
  if (m_pCharData && n > 1 && !cell && i >= 0 && i < n) {
    int contour = 0;
    Corvex_FindContour(m_pCharData, i, &contour);
    if (!(flags & MK_SHIFT)) Corvex_DeSelectAllPoints(m_pCharData);
    Corvex_ToggolSelectPointsOfContour(m_pCharData, contour);
  }
  if (m_pView) m_pView->Invalidate(TRUE);
  DrawList();
}

// ------------------------------------------------------------------ the number box

CNumberEdit::CNumberEdit(CString text, int point, BOOL editX, BOOL editY)
    : m_bEditX(editX ? 1 : (editY ? 0 : 1)), m_nPoint(point), m_strOriginal(text) {}

CNumberEdit::~CNumberEdit() = default;

int CNumberEdit::OnCreate() {
  CRasterDC dc(1, 1);
  LOGFONT lf{};
  lf.lfHeight = -MulDiv(8, dc.GetDeviceCaps(LOGPIXELSY), 72);
  std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", "Arial");
  m_font.CreateFontIndirect(&lf);
  m_pList = dynamic_cast<XYEditWindow*>(GetParent());
  Begin(m_strOriginal);
  return 0;
}

void CNumberEdit::OnChar(UINT ch, UINT, UINT) {
  const bool typed = (ch >= '0' && ch <= '9') || ch == '-';
  if (typed && GetWindowTextLength() >= 6) return;  // the whole text counts, also a selected one
  if (typed || ch == 0x08) {
    Default();
    Grow(&m_font, "", 5, nullptr);
  } else if (ch == '\r' || ch == 0x1B) {
    if (ch == 0x1B && (!m_pList || m_pList->Style().escapeCancels)) m_bCancel = 1;
    EndToParent();
  }
}

BOOL CNumberEdit::PreTranslateMessage(MSG* msg) { return DispatchOwnKeys(msg) || CEdit::PreTranslateMessage(msg); }

void CNumberEdit::OnKillFocus(CWnd* newWnd) {
  CString text;
  GetWindowText(text);
  if (text == "-") return;  // stays open
  if (text.IsEmpty()) text = m_strOriginal;
  auto* list = dynamic_cast<XYEditWindow*>(GetParent());
  int v = 0;
  const bool number = std::sscanf(text.str().c_str(), "%d", &v) == 1;
  if (!m_bCancel && number && list && newWnd == list && list->m_pCharData) {
    QKCharData* glyph = list->m_pCharData;
    const int n = static_cast<std::uint16_t>(glyph->m_header[7]);
    const HGLOBAL axis = m_bEditX ? glyph->m_hX : glyph->m_hY;
    if (m_nPoint >= 0 && m_nPoint < n && axis && GlobalSize(axis) >= (static_cast<SIZE_T>(m_nPoint) + 1) * sizeof(float)) {
      float c = 0;
      {
        HandleClass h(axis, 1);
        c = static_cast<const float*>(h.Lock())[m_nPoint];
      }
      const int d = static_cast<int>(static_cast<float>(v) - c);
      if (d != 0) {
        if (list->m_pUndo) list->m_pUndo->SaveUndoState();
        Corvex_ShiftSelectedPoints(glyph, m_bEditX ? d : 0, m_bEditX ? 0 : d);
      }
      list->DrawList();
      if (list->m_pView) list->m_pView->Invalidate(TRUE);
    }
  }
  DestroyWindow();  // the object goes with its window
}

void CNumberEdit::PostNcDestroy() {
  // The list forgets the box it opened; the box deletes itself.
  if (m_pList && m_pList->m_pNumberEdit == this) m_pList->m_pNumberEdit = nullptr;
  delete this;
}

}  // namespace editorkit
