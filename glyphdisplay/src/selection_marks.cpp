// Marks of single points in the device context's logical units: selected points,
// overlap points and the marks of the point improver. The selection and improver marks
// are drawn in the not-xor pen mix, so drawing a mark twice removes it.
#include <cstdlib>

#include "feylon.h"
#include "heptal.h"

namespace {

// The glyph's coordinate and selection arrays locked for one call, with the number of
// points every array really holds.
class MarkGlyph {
 public:
  explicit MarkGlyph(QKCharData* g) : m_x(g->m_hX, 0), m_y(g->m_hY, 0), m_sel(g->m_hSelect, 0) {
    int n = g->PointCount();
    n = Fit(n, g->m_hX, sizeof(float));
    n = Fit(n, g->m_hY, sizeof(float));
    x = g->m_hX ? static_cast<float*>(m_x.Lock()) : nullptr;
    y = g->m_hY ? static_cast<float*>(m_y.Lock()) : nullptr;
    sel = g->m_hSelect ? static_cast<int*>(m_sel.Lock()) : nullptr;
    selCount = Fit(n, g->m_hSelect, sizeof(int));
    points = x && y ? n : 0;
  }
  bool Selected(int i) const { return sel && i >= 0 && i < selCount && sel[i] != 0; }
  float* x = nullptr;
  float* y = nullptr;
  int* sel = nullptr;
  int points = 0, selCount = 0;

 private:
  static int Fit(int n, HGLOBAL h, SIZE_T unit) {
    if (!h) return 0;
    const SIZE_T room = GlobalSize(h) / unit;
    return static_cast<SIZE_T>(n) > room ? static_cast<int>(room) : n;
  }
  HandleClass m_x, m_y, m_sel;
};

// The half-size of a square mark: 4 device pixels in logical units.
int HalfSize(CDC* dc) {
  const int vp = std::abs(static_cast<int>(dc->GetViewportExt().cx));
  const int win = std::abs(static_cast<int>(dc->GetWindowExt().cx));
  if (dc->GetMapMode() == MM_TEXT || vp == 0) return 4;
  return win * 4 / vp;
}

// A solid pen and brush of the mark colour, optionally in the not-xor mix; the previous
// pen, brush and mix come back at the end of the call.
class MarkPen {
 public:
  MarkPen(CDC* dc, COLORREF c, bool notXor) : m_dc(dc), m_pen(PS_SOLID, 0, c), m_brush(c) {
    m_oldPen = dc->SelectObject(&m_pen);
    m_oldBrush = dc->SelectObject(&m_brush);
    m_oldRop = notXor ? dc->SetROP2(R2_NOTXORPEN) : -1;
  }
  ~MarkPen() {
    if (m_oldRop >= 0) m_dc->SetROP2(m_oldRop);
    m_dc->SelectObject(m_oldBrush);
    m_dc->SelectObject(m_oldPen);
  }
  MarkPen(const MarkPen&) = delete;
  MarkPen& operator=(const MarkPen&) = delete;

 private:
  CDC* m_dc;
  CPen m_pen;
  CBrush m_brush;
  CPen* m_oldPen;
  CBrush* m_oldBrush;
  int m_oldRop;
};

void Square(CDC* dc, float fx, float fy, int r) {
  const int x = static_cast<int>(fx), y = static_cast<int>(fy);
  dc->Rectangle(x - r, y - r, x + r, y + r);
}

}  // namespace

void Feylon_DrawSelectedPoint(CDC* dc, QKCharData* ch, int point, COLORREF c) {
  if (!dc || !ch) return;
  MarkGlyph g(ch);
  if (point < 0 || point >= g.points) return;
  MarkPen pen(dc, c, true);
  Square(dc, g.x[point], g.y[point], HalfSize(dc));
}

void Feylon_DrawSelectedPoints(CDC* dc, QKCharData* ch, int from, int to, COLORREF c) {
  if (!dc || !ch) return;
  int s = -1, e = -1;
  for (const feylon::ContourSpan& span : feylon::ReadContours(ch))
    if (from >= span.start && from < span.start + span.count) {
      s = span.start;
      e = span.start + span.count - 1;
      break;
    }
  if (s < 0) return;
  MarkGlyph g(ch);
  const int lo = from < to ? from : to, hi = from < to ? to : from;
  MarkPen pen(dc, c, true);
  const int r = HalfSize(dc);
  auto mark = [&](int i) {
    if (i >= 0 && i < g.points) Square(dc, g.x[i], g.y[i], r);
  };
  if (from < to) {
    for (int i = lo; i <= hi; ++i) mark(i);
  } else {
    // The run wraps over the closing point, which lies on the start point: that place
    // is drawn three times and ends marked once.
    for (int i = s; i <= lo; ++i) mark(i);
    for (int i = hi; i <= e; ++i) mark(i);
    mark(s);
  }
}

void Feylon_DrawPointsSelected(CDC* dc, QKCharData* ch, COLORREF c) {
  if (!dc || !ch) return;
  MarkGlyph g(ch);
  MarkPen pen(dc, c, true);
  const int r = HalfSize(dc);
  for (int i = 0; i < g.points; ++i)
    if (g.Selected(i)) Square(dc, g.x[i], g.y[i], r);
}

void Feylon_DrawSelectedContour(CDC* dc, QKCharData* ch, int contour, COLORREF c) {
  if (!dc || !ch || contour < 0) return;
  const std::vector<feylon::ContourSpan> spans = feylon::ReadContours(ch);
  if (contour >= static_cast<int>(spans.size())) return;
  const feylon::ContourSpan& span = spans[static_cast<size_t>(contour)];
  MarkGlyph g(ch);
  MarkPen pen(dc, c, true);
  const int r = HalfSize(dc);
  // The closing point is left out: it lies on the start point.
  for (int i = span.start; i < span.start + span.count - 1 && i < g.points; ++i)
    if (g.Selected(i)) Square(dc, g.x[i], g.y[i], r);
}

void Feylon_DrawSelectedChar(CDC* dc, QKCharData* ch, COLORREF c) {
  if (!dc || !ch) return;
  const int n = static_cast<int>(feylon::ReadContours(ch).size());
  for (int k = 0; k < n; ++k) Feylon_DrawSelectedContour(dc, ch, k, c);
}

void Feylon_DisplayOverlapPoints(CDC* dc, QKCharData*, HGLOBAL hx, HGLOBAL hy, int count, COLORREF c) {
  if (!dc || !hx || !hy || count <= 0) return;
  const SIZE_T room = (GlobalSize(hx) < GlobalSize(hy) ? GlobalSize(hx) : GlobalSize(hy)) / sizeof(float);
  if (static_cast<SIZE_T>(count) > room) count = static_cast<int>(room);
  HandleClass lx(hx, 0), ly(hy, 0);
  const auto* xs = static_cast<const float*>(lx.Lock());
  const auto* ys = static_cast<const float*>(ly.Lock());
  if (!xs || !ys) return;
  MarkPen pen(dc, c, false);  // in the DC's current mix
  const int r = HalfSize(dc);
  for (int i = 0; i < count; ++i) Square(dc, xs[i], ys[i], r);
}

void Feylon_ImproverMarks(CDC* dc, float x, float y, int shape, int filled, int r, COLORREF c) {
  if (!dc || (shape != 0 && shape != 1)) return;
  CPen pen(PS_SOLID, 0, c);
  CBrush brush(c);
  CPen* oldPen = dc->SelectObject(&pen);
  const int oldBk = dc->SetBkMode(TRANSPARENT);
  const int oldRop = dc->SetROP2(R2_NOTXORPEN);
  CBrush* oldBrush = filled ? dc->SelectObject(&brush) : nullptr;
  const int left = static_cast<int>(x - r), right = static_cast<int>(x + r);
  const int top = static_cast<int>(y + r), bottom = static_cast<int>(y - r);
  if (shape == 0) dc->Ellipse(left, top, right, bottom);
  else dc->Rectangle(left, top, right, bottom);
  if (oldBrush) dc->SelectObject(oldBrush);
  dc->SetROP2(oldRop);
  dc->SetBkMode(oldBk);
  dc->SelectObject(oldPen);
}

namespace feylon {
// 1 when the 1-based point number is the first point of one of the glyph's contours.
int IsContourStart(QKCharData* ch, int number) {
  int sum = 0;
  for (const ContourSpan& span : ReadContours(ch)) {
    if (number == sum + 1) return 1;
    sum += span.count;
  }
  return 0;
}
}  // namespace feylon
