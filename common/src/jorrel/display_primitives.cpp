// Clipped lines and shapes, grids, guide lines, side-bearing lines and frames.
#include <cmath>
#include <cstdint>

#include "display_routine.h"
#include "heptal.h"

namespace {

// Selects a solid pen of width 0 in a colour for one drawing call.
class PenScope {
 public:
  // A width of 0 gives a line one pixel wide whatever the mapping mode or zoom.
  PenScope(CDC* dc, COLORREF color) : m_dc(dc), m_pen(PS_SOLID, 0, color) { m_old = dc->SelectObject(&m_pen); }
  // The old pen goes back before m_pen is destroyed, as a pen must not be deleted while selected.
  ~PenScope() { if (m_old) m_dc->SelectObject(m_old); }
  PenScope(const PenScope&) = delete;
  PenScope& operator=(const PenScope&) = delete;

 private:
  CDC* m_dc;
  CPen m_pen;
  CPen* m_old;
};

// The ints of a guide-line handle, no more than the block holds.
int HandleInts(HGLOBAL h, int n) {
  // A null handle or a count of 0 or less gives 0, which callers take as nothing to draw. A
  // 40-byte block with n = 12 gives 10.
  if (!h || n <= 0) return 0;
  const SIZE_T room = GlobalSize(h) / sizeof(int);
  return static_cast<SIZE_T>(n) > room ? static_cast<int>(room) : n;
}

}  // namespace

// Expects points already converted by xPos and yPos or taken from DPtoLP. When ClipLine returns
// false, nothing is drawn and the current position stays put.
void DisplayRoutine::ClipAndDraw(CDC* dc, CPoint p1, CPoint p2) {
  if (!m_clip.ClipLine(p1, p2)) return;
  dc->MoveTo(p1);
  dc->LineTo(p2);
}

// Takes whole glyph units. Callers cast their arguments to long or float to choose between this
// overload and the next; a mixture would make the call ambiguous.
void DisplayRoutine::DrawClipLine(CDC* dc, long x1, long y1, long x2, long y2) {
  ClipAndDraw(dc, CPoint(xPos(static_cast<int>(x1)), yPos(static_cast<int>(y1))),
              CPoint(xPos(static_cast<int>(x2)), yPos(static_cast<int>(y2))));
}

// Fractions survive up to xPos and yPos here, which slanted lines and small marks need.
void DisplayRoutine::DrawClipLine(CDC* dc, float x1, float y1, float x2, float y2) {
  ClipAndDraw(dc, CPoint(xPos(x1), yPos(y1)), CPoint(xPos(x2), yPos(y2)));
}

// The sides form a closed run, each starting where the one before ended. LineTo leaves out its end
// pixel, so an unclipped corner is drawn once and does not cancel under NOT-XOR.
void DisplayRoutine::DrawClipRect(CDC* dc, const CRect& r) {
  DrawClipLine(dc, long(r.left), long(r.top), long(r.right), long(r.top));
  DrawClipLine(dc, long(r.right), long(r.top), long(r.right), long(r.bottom));
  DrawClipLine(dc, long(r.right), long(r.bottom), long(r.left), long(r.bottom));
  DrawClipLine(dc, long(r.left), long(r.bottom), long(r.left), long(r.top));
}

void DisplayRoutine::DrawClipRect(CDC* dc, float x1, float y1, float x2, float y2) {
  // The sides are compared after truncation, so 20.0 by 20.9 units also counts as a square.
  const long wu = static_cast<long>(x2 - x1), hu = static_cast<long>(y2 - y1);
  int W = xPos(x2) - xPos(x1), H = yPos(y2) - yPos(y1);
  if (wu == hu) {
    // A square in glyph units stays square on the screen whatever the rounding.
    const int m = W > H ? W : H;
    W = H = m;
  }
  const int X = xPos(x1), Y = yPos(y1);
  ClipAndDraw(dc, CPoint(X, Y), CPoint(X, Y + H));
  ClipAndDraw(dc, CPoint(X, Y + H), CPoint(X + W, Y + H));
  ClipAndDraw(dc, CPoint(X + W, Y + H), CPoint(X + W, Y));
  ClipAndDraw(dc, CPoint(X + W, Y), CPoint(X, Y));
}

void DisplayRoutine::RectangleLine(CDC* dc, CRect r) { DrawClipRect(dc, r); }

// The ellipse does not pass through m_clip; it is cut just by the context's own clipping, and the
// current brush fills it.
void DisplayRoutine::DrawClipEllipse(CDC* dc, CRect r) {
  dc->Ellipse(xPos(static_cast<int>(r.left)), yPos(static_cast<int>(r.top)), xPos(static_cast<int>(r.right)),
              yPos(static_cast<int>(r.bottom)));
}

void DisplayRoutine::DrawClipEllipse(CDC* dc, float x1, float y1, float x2, float y2) {
  dc->Ellipse(xPos(x1), yPos(y1), xPos(x2), yPos(y2));
}

// Conversion goes into a temporary array, so the caller's points stay in glyph units. The line is
// handed over whole, without ClipLine.
void DisplayRoutine::DrawClipPolyline(CDC* dc, POINT* points, int n) {
  if (!points || n <= 0) return;
  GetTempBuffer temp(static_cast<SIZE_T>(n) * sizeof(POINT));
  POINT* screen = static_cast<POINT*>(temp.Lock());
  for (int i = 0; i < n; ++i)
    screen[i] = POINT{xPos(static_cast<float>(points[i].x)), yPos(static_cast<float>(points[i].y))};
  dc->Polyline(screen, n);
  temp.Unlock();
}

// AngleArc first joins the current position to the start of the arc, so the figure is a circle of
// radius 7 plus a line from its centre to the right. The last argument is ignored.
void DisplayRoutine::DrawClipAngleArc(CDC* dc, float x, float y, int) {
  const int X = xPos(x), Y = yPos(y);
  dc->MoveTo(X, Y);
  dc->AngleArc(X, Y, 7, 0.0f, 360.0f);
}

// The arm length of 10 is added after conversion, so the cross does not grow with the glyph. It
// uses whatever pen is selected.
void DisplayRoutine::DrawCross(CDC* dc, float x, float y) {
  const int X = xPos(x), Y = yPos(y);
  dc->MoveTo(X - 10, Y);
  dc->LineTo(X + 10, Y);
  dc->MoveTo(X, Y - 10);
  dc->LineTo(X, Y + 10);
}

// ---------------------------------------------------------------- metric displays

void DisplayRoutine::DisplayBaseLine(CDC* dc, COLORREF color, CRect r) {
  PenScope pen(dc, color);
  DrawClipLine(dc, long(r.left), 0L, long(r.right), 0L);
}

// Header words 12 and 13 hold the two x positions, each drawn over the full height of r.
void DisplayRoutine::DisplayXMinMax(CDC* dc, QKCharData* glyph, COLORREF color, CRect r) {
  if (!glyph) return;
  PenScope pen(dc, color);
  const long xmin = glyph->m_header[12], xmax = glyph->m_header[13];
  DrawClipLine(dc, xmin, long(r.top), xmin, long(r.bottom));
  DrawClipLine(dc, xmax, long(r.top), xmax, long(r.bottom));
}

// The vertical counterpart of DisplayXMinMax, using header words 14 and 15 over the full width of
// r.
void DisplayRoutine::DisplayYMinMax(CDC* dc, QKCharData* glyph, COLORREF color, CRect r) {
  if (!glyph) return;
  PenScope pen(dc, color);
  const long ymin = glyph->m_header[14], ymax = glyph->m_header[15];
  DrawClipLine(dc, long(r.left), ymin, long(r.right), ymin);
  DrawClipLine(dc, long(r.left), ymax, long(r.right), ymax);
}

void DisplayRoutine::DisplayGrids(CDC* dc, QKCharData* glyph, COLORREF color, CRect r, int step) {
  if (!glyph) return;
  // A step of 0 or less has no grid (it would never leave the loops).
  if (step <= 0) return;
  const std::int64_t dz = m_live.drawZoom;
  // Multiplies by the zoom in thousandths and rounds halves away from zero. With a zoom of 1500,
  // 15 gives 22500 / 1000 = 22 remainder 500, so 23, and -15 gives -23. The 64-bit product keeps
  // large coordinates from overflowing.
  auto scaled = [&](std::int64_t v) {
    const std::int64_t p = v * dz;
    std::int64_t q = p / 1000;
    const std::int64_t rem = p % 1000;
    if (rem >= 500) ++q;
    else if (rem <= -500) --q;
    return q;
  };
  // Measures how far apart two neighbouring lines land after scaling. With origin 0, step 10 and
  // zoom 300 the distance is 3, below the limit of 4, and the grid is skipped as too dense.
  std::int64_t spacing = scaled(m_live.originX) - scaled(std::int64_t(step) + m_live.originX);
  if (spacing < 0) spacing = -spacing;
  if (spacing < 4) return;
  PenScope pen(dc, color);
  // Vertical lines are counted from minus header word 9, the same shift VertGuideLines applies to
  // relative positions.
  const std::int64_t s = step, x0 = -std::int64_t(glyph->m_header[9]);
  // Lines beyond the clip rectangle in the direction of travel are all invisible.
  const bool up = dz > 0;
  for (std::int64_t x = x0; x < r.right; x += s) {
    // Stopping early relies on xPos growing with x, hence the test for a positive zoom. An empty
    // clip rectangle cannot serve as a limit, so then the loop runs on to the edge of r.
    if (up && xPos(static_cast<int>(x)) >= m_clip.m_right && m_clip.m_right > m_clip.m_left) break;
    DrawClipLine(dc, long(x), long(r.bottom), long(x), long(r.top));
  }
  // Starts one step to the left, because the loop above has already drawn the line at x0.
  for (std::int64_t x = x0 - s; x > r.left; x -= s) {
    if (up && xPos(static_cast<int>(x)) <= m_clip.m_left && m_clip.m_right > m_clip.m_left) break;
    DrawClipLine(dc, long(x), long(r.bottom), long(x), long(r.top));
  }
  // Horizontal lines are counted from y = 0, with r.top as the upper bound and r.bottom as the
  // lower. For step 100, top 300 and bottom -250, the two loops draw 0, 100, 200 and then -100,
  // -200.
  for (std::int64_t y = 0; y < r.top; y += s) {
    if (up && yPos(static_cast<int>(y)) >= m_clip.m_top && m_clip.m_top > m_clip.m_bottom) break;
    DrawClipLine(dc, long(r.left), long(y), long(r.right), long(y));
  }
  for (std::int64_t y = -s; y > r.bottom; y -= s) {
    if (up && yPos(static_cast<int>(y)) <= m_clip.m_bottom && m_clip.m_top > m_clip.m_bottom) break;
    DrawClipLine(dc, long(r.left), long(y), long(r.right), long(y));
  }
}

void DisplayRoutine::HorzGuideLines(CDC* dc, HGLOBAL positions, int n, COLORREF color, CRect r) {
  n = HandleInts(positions, n);
  PenScope pen(dc, color);
  if (n == 0) return;
  HandleClass lock(positions, 0);
  const int* v = static_cast<const int*>(lock.Lock());
  for (int i = 0; i < n; ++i) DrawClipLine(dc, long(r.left), long(v[i]), long(r.right), long(v[i]));
}

// The unnamed float has no effect: the lines stay horizontal and differ from the other overload
// just in going through the float path.
void DisplayRoutine::HorzGuideLines(CDC* dc, float, HGLOBAL positions, int n, COLORREF color, CRect r) {
  n = HandleInts(positions, n);
  PenScope pen(dc, color);
  if (n == 0) return;
  HandleClass lock(positions, 0);
  const int* v = static_cast<const int*>(lock.Lock());
  for (int i = 0; i < n; ++i)
    DrawClipLine(dc, float(r.left), float(v[i]), float(r.right), float(v[i]));
}

void DisplayRoutine::VertGuideLines(CDC* dc, HGLOBAL positions, int n, COLORREF color, CRect r,
                                    int relative, QKCharData* glyph) {
  n = HandleInts(positions, n);
  PenScope pen(dc, color);
  if (n == 0) return;
  // Relative positions are shifted by minus header word 9: a word of 50 moves position 200 to 150.
  // Without a glyph the positions are taken as absolute.
  const long offset = (relative && glyph) ? -long(glyph->m_header[9]) : 0;
  HandleClass lock(positions, 0);
  const int* v = static_cast<const int*>(lock.Lock());
  for (int i = 0; i < n; ++i) {
    const long x = v[i] + offset;
    DrawClipLine(dc, x, long(r.top), x, long(r.bottom));
  }
}

void DisplayRoutine::VertGuideLines(CDC* dc, float angle, HGLOBAL positions, int n, COLORREF color,
                                    CRect r, int relative, QKCharData* glyph) {
  n = HandleInts(positions, n);
  PenScope pen(dc, color);
  if (n == 0) return;
  const float offset = (relative && glyph) ? -float(glyph->m_header[9]) : 0.0f;
  // The slant pivots on y = 0, where a line keeps its stored x. At 45 degrees, position 100
  // reaches about 300 at top 200 and about 50 at bottom -50.
  const float t = std::tan(angle * 3.1415926f / 180.0f);
  HandleClass lock(positions, 0);
  const int* v = static_cast<const int*>(lock.Lock());
  for (int i = 0; i < n; ++i) {
    const float x = float(v[i]) + offset;
    DrawClipLine(dc, x + t * float(r.top), float(r.top), x + t * float(r.bottom), float(r.bottom));
  }
}

// range must hold two y values, the ends of both edge lines. The unnamed float is ignored.
void DisplayRoutine::DisplayLRSBLine(CDC* dc, QKCharData* glyph, COLORREF color, float, long* range) {
  if (!glyph || !range) return;
  PenScope pen(dc, color);
  DrawClipLine(dc, long(glyph->m_lLeftEdge), range[1], long(glyph->m_lLeftEdge), range[0]);
  DrawClipLine(dc, long(glyph->m_lRightEdge), range[1], long(glyph->m_lRightEdge), range[0]);
}

void DisplayRoutine::DisplayLRSBLine(CDC* dc, float angle, QKCharData* glyph, COLORREF color, float,
                                     long* range) {
  if (!glyph || !range) return;
  PenScope pen(dc, color);
  const double t = std::tan(angle * 3.141592 / 180.0);
  for (long e : {long(glyph->m_lLeftEdge), long(glyph->m_lRightEdge)}) {
    // The slanted x is truncated to whole units: an edge at 100 with 12 degrees and y = 1000 gives
    // 312.56, stored as 312.
    const long xa = static_cast<long>(e + t * range[0]);
    const long xb = static_cast<long>(e + t * range[1]);
    DrawClipLine(dc, xa, range[0], xb, range[1]);
  }
}

// Draws two nested squares outward from each edge, standing on y = 0, the outer twice the size of
// the inner. factor matters just when printing; on screen the sides are 25 and 50 pixels.
void DisplayRoutine::DisplayLSBRSB(CDC* dc, QKCharData* glyph, COLORREF color, float factor) {
  if (!glyph) return;
  PenScope pen(dc, color);
  const float L = float(glyph->m_lLeftEdge), R = float(glyph->m_lRightEdge);
  if (!dc->IsPrinting()) {
    const float s = GetScreenPixelToLog(dc, 25);
    DrawClipRect(dc, L, 0.0f, L - s, s);
    DrawClipRect(dc, L, 0.0f, L - 2 * s, 2 * s);
    DrawClipRect(dc, R, 0.0f, R + s, s);
    DrawClipRect(dc, R, 0.0f, R + 2 * s, 2 * s);
    return;
  }
  // 5 mm of the printer page in the context's logical units, times the factor.
  const CSize we = dc->GetWindowExt(), ve = dc->GetViewportExt();
  const int hsize = dc->GetDeviceCaps(HORZSIZE);
  // Both values are divisors in the next line, so a context that reports 0 for either draws no
  // squares.
  if (ve.cx == 0 || hsize == 0) return;
  // With 4800 pixels over 200 mm, 5 mm is 120 pixels; equal extents and a factor of 0.5 make s =
  // 60.
  const float s = float(we.cx) * (float(dc->GetDeviceCaps(HORZRES)) / float(hsize)) * 5.0f / float(ve.cx) * factor;
  const long l = glyph->m_lLeftEdge, r = glyph->m_lRightEdge;
  // The double size is truncated on its own, not doubled after truncation: s = 60.7 gives 60 and
  // 121.
  const long s1 = static_cast<long>(s), s2 = static_cast<long>(2 * s);
  const long ls1 = static_cast<long>(L - s), ls2 = static_cast<long>(L - 2 * s);
  const long rs1 = static_cast<long>(R + s), rs2 = static_cast<long>(R + 2 * s);
  RectangleLine(dc, CRect(int(l), int(s1), int(ls1), 0));
  RectangleLine(dc, CRect(int(l), int(s2), int(ls2), 0));
  RectangleLine(dc, CRect(int(r), int(s1), int(rs1), 0));
  RectangleLine(dc, CRect(int(r), int(s2), int(rs2), 0));
}

// The square has side body[0], starts at the left edge and reaches descent below y = 0; factor
// then scales it about its centre. Body 1000, descent 200, left edge 0 and factor 0.5 give centre
// (500, 300), so x runs from 250 to 750 and y from 50 to 550.
void DisplayRoutine::DisplayFrame(CDC* dc, QKCharData* glyph, COLORREF color, long descent, long* body,
                                  float factor) {
  if (!glyph || !body) return;
  PenScope pen(dc, color);
  const long b = body[0];
  const long left = glyph->m_lLeftEdge, right = left + b, bottom = -descent, top = b - descent;
  const long cx = (left + right) / 2, cy = (top + bottom) / 2;
  // Integer halving loses a unit for an odd body: 1001 gives 500, so at factor 1 the frame is 1000
  // wide.
  const long half = b / 2;
  const long x1 = static_cast<long>(cx - half * factor), y1 = static_cast<long>(cy - half * factor);
  const long x2 = static_cast<long>(cx + half * factor), y2 = static_cast<long>(cy + half * factor);
  DrawClipRect(dc, CRect(int(x1), int(y2), int(x2), int(y1)));
}

// Uses a fixed side of 15000 units with no scaling. A descent of 3000 puts the frame between y =
// -3000 and y = 12000.
void DisplayRoutine::DisplayFrame15000(CDC* dc, QKCharData* glyph, COLORREF color, long descent) {
  if (!glyph) return;
  PenScope pen(dc, color);
  const long l = glyph->m_lLeftEdge;
  DrawClipRect(dc, CRect(int(l), int(15000 - descent), int(l + 15000), int(-descent)));
}
