// Point marks of the character editor and the polyline buffer of the QK display.
#include <cstdio>
#include <cstring>

#include "display_routine.h"
#include "heptal.h"

namespace {

// The glyph's arrays locked for one call, with their usable lengths: no index goes
// beyond what the blocks hold, whatever the header claims.
class GlyphView {
 public:
  // The point count is cut to the shorter of the two coordinate blocks, so one index is valid in
  // both. A count of 10 with 32 bytes in m_hX leaves 32 / 4 = 8 points.
  explicit GlyphView(QKCharData* g)
      : m_x(g->m_hX, 0), m_y(g->m_hY, 0), m_sel(g->m_hSelect, 0), m_kinds(g->m_hKinds, 0), m_cont(g->m_hContours, 0) {
    int n = g->PointCount();
    n = Fit(n, g->m_hX, sizeof(float));
    n = Fit(n, g->m_hY, sizeof(float));
    points = n;
    x = g->m_hX ? static_cast<float*>(m_x.Lock()) : nullptr;
    y = g->m_hY ? static_cast<float*>(m_y.Lock()) : nullptr;
    selected = g->m_hSelect ? static_cast<int*>(m_sel.Lock()) : nullptr;
    // The flags get their own length, because a missing or short selection block must not hide
    // points that do have coordinates.
    selectCount = Fit(points, g->m_hSelect, sizeof(int));
    kinds = g->m_hKinds ? static_cast<short*>(m_kinds.Lock()) : nullptr;
    // Two units come off the area length before it is divided by the six words of a contour
    // header: a length of 14 gives 2 contours, and 2 or less gives none.
    int c = g->AreaLength() > 2 ? (g->AreaLength() - 2) / 6 : 0;
    c = Fit(c, g->m_hContours, 6 * sizeof(std::int16_t));
    contours = c;
    headers = g->m_hContours ? static_cast<std::int16_t*>(m_cont.Lock()) : nullptr;
    // A missing coordinate pointer forces the count to zero, so loops bounded by points do not
    // touch a null array.
    if (!x || !y) points = 0;
    if (!headers) contours = 0;
  }
  // Points of contour c (word 6 of its header).
  int ContourPoints(int c) const { return headers[6 * c + 5]; }
  // A point past the end of the flags counts as unselected. Negative indexes are not tested here,
  // so the caller has to exclude them.
  bool Selected(int i) const { return selected && i < selectCount && selected[i] != 0; }

  float* x = nullptr;
  float* y = nullptr;
  int* selected = nullptr;
  short* kinds = nullptr;
  std::int16_t* headers = nullptr;
  int points = 0;
  int selectCount = 0;
  int contours = 0;

 private:
  // GlobalSize is in bytes, and the division drops a partial element at the end of the block.
  static int Fit(int n, HGLOBAL h, SIZE_T unit) {
    if (!h) return 0;
    const SIZE_T room = GlobalSize(h) / unit;
    return static_cast<SIZE_T>(n) > room ? static_cast<int>(room) : n;
  }
  HandleClass m_x, m_y, m_sel, m_kinds, m_cont;
};

// Solid pen and brush of a colour under the NOT-XOR-pen raster operation, restored at
// the end of the call.
class MarkScope {
 public:
  // Under NOT-XOR, drawing the same figure twice brings the old pixels back. A point marked an
  // even number of times therefore shows no mark, which matters to the loops that use this scope.
  MarkScope(CDC* dc, COLORREF color) : m_dc(dc), m_pen(PS_SOLID, 0, color), m_brush(color) {
    m_oldPen = dc->SelectObject(&m_pen);
    m_oldBrush = dc->SelectObject(&m_brush);
    m_oldRop = dc->SetROP2(R2_NOTXORPEN);
  }
  // This body runs before the pen and brush members are destroyed, so neither is deleted while
  // still selected into the context.
  ~MarkScope() {
    m_dc->SetROP2(m_oldRop);
    if (m_oldBrush) m_dc->SelectObject(m_oldBrush);
    if (m_oldPen) m_dc->SelectObject(m_oldPen);
  }
  MarkScope(const MarkScope&) = delete;
  MarkScope& operator=(const MarkScope&) = delete;

 private:
  CDC* m_dc;
  CPen m_pen;
  CBrush m_brush;
  CPen* m_oldPen;
  CBrush* m_oldBrush;
  int m_oldRop;
};

}  // namespace

// h is half the side in glyph units: x = 100 with h = 5 spans 95 to 105. The square is made of
// four lines, so the selected brush does not fill it.
void DisplayRoutine::SelectionMark(CDC* dc, float x, float y, float h) {
  DrawClipRect(dc, x - h, y - h, x + h, y + h);
}

// The first point index is the sum of the counts of the contours before this one. With counts 5
// and 4, contour 1 starts at 5 and the loop visits 5 to 7.
void DisplayRoutine::DrawSelectedContour(CDC* dc, QKCharData* glyph, int contour, COLORREF color) {
  if (!glyph) return;
  GlyphView g(glyph);
  if (contour < 0 || contour >= g.contours) return;
  int first = 0;
  for (int c = 0; c < contour; ++c) first += g.ContourPoints(c);
  const int count = g.ContourPoints(contour);
  MarkScope scope(dc, color);
  const float h = GetScreenPixelToLog(dc, 5);
  // The contour's last point is left out. If it lies on the first point, a second NOT-XOR mark
  // there would erase the first one. The test for i >= 0 covers header counts that add up to a
  // negative start.
  for (int i = first; i < first + count - 1 && i < g.points; ++i)
    if (i >= 0 && g.Selected(i)) SelectionMark(dc, g.x[i], g.y[i], h);
}

void DisplayRoutine::DrawSelectedChar(CDC* dc, QKCharData* glyph, COLORREF color) {
  if (!glyph) return;
  int contours;
  {
    // This view is needed just for the contour count and ends with the block, before
    // DrawSelectedContour builds its own view of the same glyph.
    GlyphView g(glyph);
    contours = g.contours;
  }
  for (int c = 0; c < contours; ++c) DrawSelectedContour(dc, glyph, c, color);
}

// Unlike DrawSelectedContour, this walks the flat point array without regard to contours, so the
// last point of a contour is marked too.
void DisplayRoutine::DrawPointsSelected(CDC* dc, QKCharData* glyph, COLORREF color) {
  if (!glyph) return;
  GlyphView g(glyph);
  MarkScope scope(dc, color);
  const float h = GetScreenPixelToLog(dc, 5);
  for (int i = 0; i < g.points; ++i)
    if (g.Selected(i)) SelectionMark(dc, g.x[i], g.y[i], h);
}

// The mark is drawn whatever the point's selection flag says; just the index range is checked.
void DisplayRoutine::DrawSelectedPoint(CDC* dc, QKCharData* glyph, int i, COLORREF color) {
  if (!glyph) return;
  GlyphView g(glyph);
  if (i < 0 || i >= g.points) return;
  MarkScope scope(dc, color);
  SelectionMark(dc, g.x[i], g.y[i], GetScreenPixelToLog(dc, 5));
}

// With a < b the marks run from a to b. Otherwise they wrap around the ends of the contour that
// holds the smaller index: a = 7, b = 2 in a contour of points 0 to 9 marks 0 to 2 and 7 to 9.
void DisplayRoutine::DrawSelectedPoints(CDC* dc, QKCharData* glyph, int a, int b, COLORREF color) {
  if (!glyph) return;
  GlyphView g(glyph);
  const int lo = a < b ? a : b, hi = a < b ? b : a;
  if (lo < 0 || g.points == 0) return;
  // The current-glyph pointers of the memory library point at the glyph for the call.
  short* const savedKinds = pk;
  float* const savedX = pfx;
  float* const savedY = pfy;
  int* const savedSelect = pbSelect;
  pk = g.kinds;
  pfx = g.x;
  pfy = g.y;
  pbSelect = g.selected;
  int first = -1, last = -1, start = 0;
  // Finds the contour that contains lo. With counts 5 and 4, lo = 6 fails 6 < 5, then passes 6 <
  // 9, giving first = 5 and last = 8. If no contour contains it, first stays -1 and nothing is
  // drawn.
  for (int c = 0; c < g.contours; ++c) {
    const int n = g.ContourPoints(c);
    if (lo < start + n) {
      first = start;
      last = start + n - 1;
      break;
    }
    start += n;
  }
  if (first >= 0) {
    const int top = g.points - 1;
    // The header count may reach past the coordinate arrays, so the end is pulled back to the last
    // usable point.
    if (last > top) last = top;
    MarkScope scope(dc, color);
    const float h = GetScreenPixelToLog(dc, 5);
    auto mark = [&](int i) {
      if (i >= 0 && i <= top) SelectionMark(dc, pfx[i], pfy[i], h);
    };
    if (a < b) {
      for (int i = lo; i <= hi && i <= top; ++i) mark(i);
    } else {
      // The range runs over the contour's start.
      for (int i = first; i <= lo; ++i) mark(i);
      for (int i = hi; i <= last; ++i) mark(i);
      // The first point is drawn a second time. Where the last point lies on it, that makes three
      // NOT-XOR draws on one spot, which leaves one visible mark.
      mark(first);
    }
  }
  // No return lies between the switch and this restore. One added there would leave the shared
  // pointers aimed at arrays that belong to the local view.
  pk = savedKinds;
  pfx = savedX;
  pfy = savedY;
  pbSelect = savedSelect;
}

// Draws filled squares in the context's current raster operation, so repeated calls do not toggle
// them as the NOT-XOR marks do. n is cut to what the smaller block holds.
void DisplayRoutine::DisplayOverlapPoints(CDC* dc, int, HGLOBAL hx, HGLOBAL hy, long n, COLORREF color) {
  if (!hx || !hy || n <= 0) return;
  const SIZE_T room = GlobalSize(hx) < GlobalSize(hy) ? GlobalSize(hx) : GlobalSize(hy);
  if (static_cast<SIZE_T>(n) > room / sizeof(float)) n = static_cast<long>(room / sizeof(float));
  CPen pen(PS_SOLID, 0, color);
  CBrush brush(color);
  CPen* oldPen = dc->SelectObject(&pen);
  CBrush* oldBrush = dc->SelectObject(&brush);
  {
    HandleClass lx(hx, 0), ly(hy, 0);
    const float* xs = static_cast<const float*>(lx.Lock());
    const float* ys = static_cast<const float*>(ly.Lock());
    const float h = GetScreenPixelToLog(dc, 5);
    for (long i = 0; i < n; ++i) {
      // Coordinates are truncated toward zero before the mark is placed: 12.7 becomes 12 and -3.9
      // becomes -3.
      const float x = static_cast<float>(static_cast<long>(xs[i]));
      const float y = static_cast<float>(static_cast<long>(ys[i]));
      dc->Rectangle(xPos(x - h), yPos(y - h), xPos(x + h), yPos(y + h));
    }
  }
  dc->SelectObject(oldBrush);
  dc->SelectObject(oldPen);
}

// Shape 0 is an ellipse and shape 1 a square outline; other values draw nothing. filled affects
// the ellipse alone.
void DisplayRoutine::ImproverMarks(CDC* dc, float x, float y, int shape, int filled, float size,
                                   COLORREF color) {
  CPen pen(PS_SOLID, 0, color);
  CPen* oldPen = dc->SelectObject(&pen);
  const int oldBk = dc->SetBkMode(TRANSPARENT);
  const int oldRop = dc->SetROP2(R2_NOTXORPEN);
  if (shape == 0) {
    CBrush brush(color);
    // When filled is 0 the context's own brush stays selected and paints the inside. A null
    // oldBrush then tells the code below that there is nothing to restore.
    CBrush* oldBrush = filled ? dc->SelectObject(&brush) : nullptr;
    DrawClipEllipse(dc, x - size, y - size, x + size, y + size);
    if (oldBrush) dc->SelectObject(oldBrush);
  } else if (shape == 1) {
    DrawClipRect(dc, x - size, y - size, x + size, y + size);
  }
  dc->SetROP2(oldRop);
  dc->SetBkMode(oldBk);
  dc->SelectObject(oldPen);
}

// The box is built in device pixels and converted back, so the mark keeps its size at any zoom.
// Kind 15 with size 2 gives e = 3 + 2 = 5, a box 10 pixels wide; a size of 3 or more adds nothing.
void DisplayRoutine::DrawBEMarks(CDC* dc, float x, float y, short kind, long size) {
  int e = kind == 15 ? 3 : 2;
  if (size > 0 && size < 3) e += static_cast<int>(size);
  CPoint p(xPos(x), yPos(y));
  dc->LPtoDP(&p);
  CRect r(p.x - e, p.y - e, p.x + e, p.y + e);
  dc->DPtoLP(&r);
  if (kind == 13) {
    ClipAndDraw(dc, CPoint(r.left, r.top), CPoint(r.right, r.top));
    ClipAndDraw(dc, CPoint(r.right, r.top), CPoint(r.right, r.bottom));
    ClipAndDraw(dc, CPoint(r.right, r.bottom), CPoint(r.left, r.bottom));
    ClipAndDraw(dc, CPoint(r.left, r.bottom), CPoint(r.left, r.top));
  } else {
    dc->Ellipse(&r);
  }
}

void DisplayRoutine::DisplayDigitizingNumber(CDC* dc, QKCharData* glyph) {
  if (!glyph) return;
  const int oldBk = dc->SetBkMode(TRANSPARENT);
  const COLORREF oldText = dc->SetTextColor(RGB(127, 127, 127));
  const CSize we = dc->GetWindowExt(), ve = dc->GetViewportExt();
  LOGFONT lf{};
  std::strcpy(lf.lfFaceName, "Arial");
  // The height is 7 points, scaled from device to logical units; negative means character height.
  // At 96 dpi with extents 1000 and 500 it is 96 * 2 * -7 / 72, cut to -18. A zero viewport extent
  // leaves 0, the default height.
  if (ve.cx != 0)
    lf.lfHeight = static_cast<LONG>(float(dc->GetDeviceCaps(LOGPIXELSY)) * float(we.cx) / float(ve.cx) * -7.0f / 72.0f);
  CFont font;
  font.CreateFontIndirect(&lf);
  CFont* oldFont = dc->SelectObject(&font);
  {
    GlyphView g(glyph);
    char text[16];
    for (int i = 0; i < g.points; ++i) {
      const int len = std::snprintf(text, sizeof text, "%d", i + 1);
      dc->TextOut(xPos(g.x[i]), yPos(g.y[i]), text, len);
    }
  }
  dc->SelectObject(oldFont);
  dc->SetTextColor(oldText);
  dc->SetBkMode(oldBk);
}

// n is one-based and is matched against the start of each contour: counts 5 and 4 give 1 for n = 1
// and n = 6.
int DisplayRoutine::IsCloseContourPoint(QKCharData* glyph, int n) {
  if (!glyph) return 0;
  GlyphView g(glyph);
  int s = 0;
  for (int c = 0; c < g.contours; ++c) {
    if (n == s + 1) return 1;
    s += g.ContourPoints(c);
  }
  return 0;
}

// end is exclusive and must not exceed the flag array. The value has to be exactly 1, whereas
// GlyphView::Selected accepts any nonzero flag.
int DisplayRoutine::HasSelectedPointInContur(int* flags, int first, int end) {
  if (!flags) return 0;
  for (int i = first < 0 ? 0 : first; i < end; ++i)
    if (flags[i] == 1) return 1;
  return 0;
}

// ---------------------------------------------------------------- polyline buffer

void DisplayRoutine::InitDisplayParameter(DisplayParameter* p) {
  if (!p) return;
  p->hPoints = nullptr;
  p->hCounts = nullptr;
  p->nCapacity = 0;
  p->nContours = 0;
  p->nPoints = 0;
  ixka = 4;
  GetMemory(&p->hPoints, 32768);
  // 4096 points of two 4-byte floats fill the 32768 bytes requested above; the capacity and that
  // size must change together.
  p->nCapacity = 4096;
  GetMemory(&p->hCounts, 81920);
}

// The counters keep their values, so InitDisplayParameter has to run before the structure is
// filled again.
void DisplayRoutine::FreeDisplayParameter(DisplayParameter* p) {
  if (!p) return;
  FreeHandle(&p->hPoints);
  FreeHandle(&p->hCounts);
}

void DisplayRoutine::lgelinBuffer(float x, float y, DisplayParameter* p) {
  if (!p || p->nPoints < 0 || p->nCapacity < 0) return;
  // Growth starts one point early, at 4095 of 4096. The new size is 4096 * 8 + 32768 = 65536
  // bytes, room for 8192 points.
  if (p->nPoints + 1 >= p->nCapacity) {
    const SIZE_T bytes = static_cast<SIZE_T>(p->nCapacity) * 8 + 32768;
    // The result goes into a local first: when GlobalReAlloc fails the old block is still valid,
    // and p keeps it.
    HGLOBAL h = p->hPoints ? GlobalReAlloc(p->hPoints, bytes, GMEM_MOVEABLE | GMEM_ZEROINIT)
                           : GlobalAlloc(GHND, bytes);
    if (!h) return;  // the buffer cannot grow: the point is dropped
    p->hPoints = h;
    p->nCapacity += 4096;
  }
  // The real block size is checked as well, since the capacity is set without testing whether the
  // allocation worked. A rejected point leaves both counters unchanged.
  if (!p->hPoints || GlobalSize(p->hPoints) < static_cast<SIZE_T>(p->nPoints + 1) * 2 * sizeof(float)) return;
  HandleClass lock(p->hPoints, 0);
  float* pts = static_cast<float*>(lock.Lock());
  // x and y are interleaved, so point 3 occupies floats 6 and 7.
  pts[2 * p->nPoints] = p->xFactor * x;
  pts[2 * p->nPoints + 1] = p->yFactor * y;
  ++p->nPoints;
  ++iCountOfPoints;
}
