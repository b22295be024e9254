// The Tools palette: the current tool, the rows of its buttons, and the image strip of
// its 24 buttons, drawn for this program.
#include <cmath>
#include <functional>

#include "velmora.h"

IMPLEMENT_DYNAMIC(CToolPaletteBar, CToolBar)

CToolPaletteBar::CToolPaletteBar() { m_rcBorders = CRect(2, 2, 2, 2); }

int CToolPaletteBar::SetCurrentTool(int tool) {
  if (tool >= 0 && tool <= static_cast<int>(ID_TOOL_LAST - ID_TOOL_FIRST)) m_nCurrentTool = tool;
  return m_nCurrentTool;
}

void CToolPaletteBar::SetColumns(int columns) {
  if (columns < 1) columns = 1;
  const int n = GetCount();
  for (int i = 0; i < n; ++i) {
    UINT style = GetButtonStyle(i);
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
  for (int i = 0; i < n; ++i)
    if (GetButtonStyle(i) & TBBS_WRAPPED) return i + 1;
  return n;
}

namespace {
constexpr int kW = 24, kH = 23;
constexpr COLORREF kFace = RGB(192, 192, 192), kInk = RGB(0, 0, 0), kRed = RGB(200, 0, 0), kBlue = RGB(0, 0, 160);

// One image of the strip, drawn into the cell at x0.
struct Painter {
  CDC& dc;
  int x0;
  void Line(int x1, int y1, int x2, int y2, COLORREF c = kInk) {
    CPen pen(PS_SOLID, 1, c);
    CPen* old = dc.SelectObject(&pen);
    dc.MoveTo(x0 + x1, y1);
    dc.LineTo(x0 + x2, y2);
    dc.SelectObject(old);
  }
  void Poly(std::initializer_list<POINT> pts, COLORREF c = kInk, bool fill = false) {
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
  void Box(int l, int t, int r, int b, COLORREF c = kInk) { Poly({{l, t}, {r, t}, {r, b}, {l, b}, {l, t}}, c); }
  void Dot(int x, int y, COLORREF c = kBlue) {
    const RECT r{x0 + x - 2, y - 2, x0 + x + 2, y + 2};
    dc.FillSolidRect(&r, c);
  }
  void Ellipse(int l, int t, int r, int b, COLORREF c = kInk) {
    CPen pen(PS_SOLID, 1, c);
    CPen* old = dc.SelectObject(&pen);
    CGdiObject* ob = dc.SelectStockObject(NULL_BRUSH);
    dc.Ellipse(x0 + l, t, x0 + r, b);
    dc.SelectObject(ob);
    dc.SelectObject(old);
  }
  void Curve(COLORREF c = kInk) {
    std::vector<POINT> v;
    for (int i = 0; i <= 12; ++i) {
      const double t = i / 12.0;
      v.push_back(POINT{x0 + 3 + static_cast<int>(18 * t), 17 - static_cast<int>(std::lround(12 * std::sin(t * 3.14159)))});
    }
    CPen pen(PS_SOLID, 1, c);
    CPen* old = dc.SelectObject(&pen);
    dc.Polyline(v.data(), static_cast<int>(v.size()));
    dc.SelectObject(old);
  }
};

// The images in the palette's order (600 to 609, 622, 610 to 615, 623, 616 to 621).
const std::function<void(Painter&)> kImages[24] = {
    [](Painter& p) { p.Poly({{6, 3}, {6, 18}, {10, 14}, {13, 20}, {15, 19}, {12, 13}, {17, 13}, {6, 3}}, kInk, true); },
    [](Painter& p) {  // move screen: a hand with four arrows
      p.Line(12, 3, 12, 20); p.Line(3, 11, 21, 11);
      p.Poly({{9, 6}, {12, 3}, {15, 6}}); p.Poly({{9, 17}, {12, 20}, {15, 17}});
      p.Poly({{6, 8}, {3, 11}, {6, 14}}); p.Poly({{18, 8}, {21, 11}, {18, 14}});
    },
    [](Painter& p) { p.Ellipse(3, 3, 15, 15); p.Line(13, 13, 20, 20); p.Line(14, 13, 21, 20); p.Line(6, 9, 12, 9); p.Line(9, 6, 9, 12); },
    [](Painter& p) { p.Curve(); p.Dot(12, 5, kRed); p.Line(8, 1, 16, 9, kRed); p.Line(16, 1, 8, 9, kRed); },
    [](Painter& p) { p.Curve(); p.Dot(12, 5); p.Line(18, 14, 18, 22, kRed); p.Line(14, 18, 22, 18, kRed); },
    [](Painter& p) { p.Box(3, 6, 13, 16); p.Dot(3, 6); p.Ellipse(12, 3, 21, 12, kRed); p.Dot(16, 7, kRed); },
    [](Painter& p) { p.Line(2, 18, 22, 18); for (int x = 2; x <= 22; x += 4) p.Line(x, 14, x, 18); p.Line(4, 6, 20, 6, kRed); p.Poly({{7, 3}, {4, 6}, {7, 9}}, kRed); p.Poly({{17, 3}, {20, 6}, {17, 9}}, kRed); },
    [](Painter& p) { p.Line(2, 12, 22, 12, kRed); p.Dot(12, 6); p.Line(12, 8, 12, 12); p.Poly({{10, 10}, {12, 12}, {14, 10}}); },
    [](Painter& p) { p.Box(3, 3, 20, 19); p.Line(6, 16, 17, 6); p.Dot(6, 16); p.Dot(17, 6); },
    [](Painter& p) { for (int y = 4; y <= 18; y += 3) p.Line(4, y, 20, y, RGB(96, 96, 96)); p.Poly({{9, 1}, {12, 4}, {15, 1}}); p.Poly({{9, 22}, {12, 19}, {15, 22}}); },
    [](Painter& p) { p.Box(3, 3, 20, 19, RGB(96, 96, 96)); p.Poly({{6, 16}, {11, 5}, {16, 16}}, kBlue); p.Line(8, 12, 14, 12, kBlue); },
    [](Painter& p) { p.Line(2, 16, 22, 16, kRed); p.Poly({{6, 16}, {11, 4}, {16, 16}}); p.Poly({{19, 8}, {19, 14}}); p.Poly({{17, 12}, {19, 14}, {21, 12}}); },
    [](Painter& p) { p.Box(4, 4, 19, 18); p.Line(11, 4, 11, 18, kRed); p.Line(4, 11, 11, 11, kRed); },
    [](Painter& p) { p.Box(4, 4, 19, 18); p.Line(9, 4, 9, 18, kRed); p.Line(14, 4, 14, 18, kRed); },
    [](Painter& p) { p.Curve(); p.Dot(12, 5); p.Dot(5, 12); p.Dot(19, 12); p.Poly({{15, 19}, {20, 19}}, kRed); p.Poly({{18, 17}, {20, 19}, {18, 21}}, kRed); },
    [](Painter& p) { p.Box(5, 7, 15, 17); p.Poly({{14, 2}, {19, 4}, {21, 9}}, kRed); p.Poly({{18, 7}, {21, 9}, {22, 5}}, kRed); },
    [](Painter& p) { p.Box(3, 10, 11, 18); p.Box(3, 3, 20, 18, kRed); p.Line(11, 10, 19, 4, kRed); },
    [](Painter& p) { p.Ellipse(4, 4, 19, 19); p.Poly({{15, 2}, {18, 5}, {14, 7}}, kRed); },
    [](Painter& p) { p.Ellipse(3, 3, 20, 20); p.Dot(11, 11, kInk); },
    [](Painter& p) { p.Box(3, 5, 20, 18); },
    [](Painter& p) { p.Poly({{3, 18}, {11, 4}, {20, 18}, {3, 18}}); },
    [](Painter& p) { p.Poly({{2, 17}, {7, 6}, {12, 14}, {17, 4}, {21, 12}}); p.Dot(7, 6); p.Dot(12, 14); p.Dot(17, 4); },
    [](Painter& p) { p.Poly({{11, 2}, {14, 9}, {21, 9}, {15, 13}, {18, 20}, {11, 16}, {5, 20}, {8, 13}, {2, 9}, {9, 9}, {11, 2}}); },
    [](Painter& p) { p.Ellipse(2, 6, 21, 17); },
};
}  // namespace

void velmora::RegisterToolPaletteBitmap() {
  platform::RegisterBitmap(IDR_TOOLPALETTE, SIZE{24 * kW, kH}, [](CDC& dc) {
    const RECT all{0, 0, 24 * kW, kH};
    dc.FillSolidRect(&all, kFace);
    for (int i = 0; i < 24; ++i) {
      Painter p{dc, i * kW};
      kImages[i](p);
    }
  });
}
