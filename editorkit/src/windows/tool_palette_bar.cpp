// The Tools palette of the editors: the current tool and the rows of its buttons; the
// image strips of tool bars.
#include "tool_palette_bar.h"

#include <cmath>
#include <string>
#include <vector>

#include "editor_model.h"
#include "string_table.h"

// Keeps the palette's current tool and its button rows, and paints the image strips of tool bars.
// SetCurrentTool checks an index against ToolCount and, on a change, has ShowCurrentTool put the
// tool's name in the status bar. Columns are not stored: SetColumns writes them as wrap flags on
// the buttons and GetColumns reads them back. RegisterStrip hands over a callback that runs one
// StripPainter per picture, each shifted right to its own slot.
IMPLEMENT_DYNAMIC(CToolPaletteBar, CToolBar)

CToolPaletteBar::CToolPaletteBar() { m_rcBorders = CRect(2, 2, 2, 2); }

// A positive m_nToolCount wins over the model's count. With neither, the result is 0 and
// SetCurrentTool turns down every index.
int CToolPaletteBar::ToolCount() const {
  if (m_nToolCount > 0) return m_nToolCount;
  const editorkit::FontModel* model = editorkit::CurrentModel();
  return model ? model->ToolCount() : 0;
}

int CToolPaletteBar::SetCurrentTool(int tool) {
  if (tool < 0 || tool >= ToolCount()) return m_nCurrentTool;
  const bool changed = tool != m_nCurrentTool;
  m_nCurrentTool = tool;
  if (changed) ShowCurrentTool();
  return m_nCurrentTool;
}

void CToolPaletteBar::ShowCurrentTool() {
  // The tool commands follow the palette's first (smallest) command in tool order.
  UINT first = 0;
  // Takes the smallest command rather than the first button, so the order of the buttons does not
  // matter; 0 stands for none found yet.
  for (int i = 0; i < GetCount(); ++i)
    if (const UINT id = GetItemID(i); id != ID_SEPARATOR && (first == 0 || id < first)) first = id;
  CFrameWnd* frame = m_pFrame ? m_pFrame : dynamic_cast<CFrameWnd*>(AfxGetMainWnd());
  if (!first || !frame) return;
  // The status bar names the tool (a key chooses it as well as a button does); the
  // palette marks its button at the next update pass.
  std::string name = AfxLoadString(first + static_cast<UINT>(m_nCurrentTool));
  // Only the part after the first line break is shown: "Draws a line\nPen" gives "Pen", and a text
  // without a break is shown whole.
  if (const size_t nl = name.find('\n'); nl != std::string::npos) name = name.substr(nl + 1);
  if (!name.empty()) frame->SetMessageText(name.c_str());
}

void CToolPaletteBar::SetColumns(int columns) {
  if (columns < 1) columns = 1;
  const int n = GetCount();
  for (int i = 0; i < n; ++i) {
    UINT style = GetButtonStyle(i);
    // With 3 columns the buttons 2, 5, 8 and so on end a row. The flag is cleared on the others,
    // or breaks from an earlier column count would remain.
    if ((i + 1) % columns == 0) style |= TBBS_WRAPPED;
    else style &= ~TBBS_WRAPPED;
    SetButtonStyle(i, style);
  }
  SetBorders(m_rcBorders.left, m_rcBorders.top, m_rcBorders.right, m_rcBorders.bottom);
  LayoutButtons();
  Invalidate(TRUE);
  if (m_pFrame) m_pFrame->RecalcLayout();
}

int CToolPaletteBar::GetColumns() const {
  const int n = GetCount();
  // The first wrapped button ends the first row, so its index plus one is the column count; with
  // no wrap, all buttons stand in one row.
  for (int i = 0; i < n; ++i)
    if (GetButtonStyle(i) & TBBS_WRAPPED) return i + 1;
  return n;
}

void editorkit::StripPainter::Line(int x1, int y1, int x2, int y2, COLORREF c) {
  CPen pen(PS_SOLID, 1, c);
  CPen* old = dc.SelectObject(&pen);
  dc.MoveTo(x0 + x1, y1);
  dc.LineTo(x0 + x2, y2);
  // The old pen goes back before the local one is destroyed, since a GDI object must not be
  // deleted while it is selected.
  dc.SelectObject(old);
}

void editorkit::StripPainter::Poly(std::initializer_list<POINT> pts, COLORREF c, bool fill) {
  std::vector<POINT> v;
  for (POINT p : pts) v.push_back(POINT{x0 + p.x, p.y});
  CPen pen(PS_SOLID, 1, c);
  CBrush brush(c);
  CPen* old = dc.SelectObject(&pen);
  if (fill) {
    CBrush* ob = dc.SelectObject(&brush);
    dc.Polygon(v.data(), static_cast<int>(v.size()));
    dc.SelectObject(ob);
  } else {
    dc.Polyline(v.data(), static_cast<int>(v.size()));
  }
  dc.SelectObject(old);
}

void editorkit::StripPainter::Dot(int x, int y, COLORREF c) {
  const RECT r{x0 + x - 2, y - 2, x0 + x + 2, y + 2};
  dc.FillSolidRect(&r, c);
}

void editorkit::StripPainter::Ellipse(int l, int t, int r, int b, COLORREF c) {
  CPen pen(PS_SOLID, 1, c);
  CPen* old = dc.SelectObject(&pen);
  CGdiObject* ob = dc.SelectStockObject(NULL_BRUSH);
  dc.Ellipse(x0 + l, t, x0 + r, b);
  dc.SelectObject(ob);
  dc.SelectObject(old);
}

void editorkit::StripPainter::Curve(COLORREF c) {
  std::vector<POINT> v;
  for (int i = 0; i <= 12; ++i) {
    const double t = i / 12.0;
    // The arch runs from (3, 17) over (12, 5) at i = 6 to (21, 17).
    v.push_back(POINT{x0 + 3 + static_cast<int>(18 * t), 17 - static_cast<int>(std::lround(12 * std::sin(t * 3.14159)))});
  }
  CPen pen(PS_SOLID, 1, c);
  CPen* old = dc.SelectObject(&pen);
  dc.Polyline(v.data(), static_cast<int>(v.size()));
  dc.SelectObject(old);
}

void editorkit::RegisterStrip(UINT id, int width, int height, const StripImage* images, int count) {
  // The callback owns this copy, because the caller's array may be gone when the bitmap is drawn;
  // RegisterStandardStrip passes a local vector.
  std::vector<StripImage> all(images, images + count);
  platform::RegisterBitmap(id, SIZE{count * width, height}, [all = std::move(all), width, height](CDC& dc) {
    const int n = static_cast<int>(all.size());
    const RECT face{0, 0, n * width, height};
    dc.FillSolidRect(&face, kStripFace);
    for (int i = 0; i < n; ++i) {
      // Pictures draw in their own coordinates: at a width of 24 the third one starts at x = 48.
      StripPainter p{dc, i * width};
      all[static_cast<size_t>(i)](p);
    }
  });
}
