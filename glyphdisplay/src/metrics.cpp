// Metrics lines, guides and frames (logical units).
#include <cmath>
#include <cstdint>

#include "feylon_metrics.h"
#include "heptal.h"

namespace {
// Selects a pen for the scope and the previous one back at its end.
class PenScope {
 public:
  // Width 0 gives a pen one device pixel wide at every mapping scale, so the lines don't thicken
  // with zoom.
  PenScope(CDC* dc, COLORREF c, int style = PS_SOLID) : m_dc(dc), m_pen(style, 0, c) { m_old = dc->SelectObject(&m_pen); }
  // The old pen must go back here: m_pen is destroyed right after this body, and a GDI pen must
  // not be deleted while it is still selected.
  ~PenScope() { m_dc->SelectObject(m_old); }

 private:
  CDC* m_dc;
  CPen m_pen;
  CPen* m_old;
};
void Line(CDC* dc, int x1, int y1, int x2, int y2) {
  dc->MoveTo(x1, y1);
  dc->LineTo(x2, y2);
}
// Reads the header without a null check, so callers test ch first.
int H(QKCharData* ch, int w) { return ch->m_header[w]; }
}  // namespace

// Traces the outline as four lines that end where they began. Nothing is filled, and the edges may
// come in either order, which the side bearing squares rely on when they grow leftwards.
void RectangleLine(CDC* dc, int left, int top, int right, int bottom) {
  if (!dc) return;
  dc->MoveTo(left, bottom);
  dc->LineTo(left, top);
  dc->LineTo(right, top);
  dc->LineTo(right, bottom);
  dc->LineTo(left, bottom);
}

void Feylon_DisplayBaseLine(CDC* dc, COLORREF c, int left, int, int right, int) {
  if (!dc) return;
  PenScope p(dc, c);
  Line(dc, left, 0, right, 0);
}

void Feylon_DisplayXMinMax(CDC* dc, QKCharData* ch, COLORREF c, int, int top, int, int bottom) {
  if (!dc || !ch) return;
  PenScope p(dc, c);
  Line(dc, H(ch, 12), top, H(ch, 12), bottom);
  Line(dc, H(ch, 13), top, H(ch, 13), bottom);
}

void Feylon_DisplayYMinMax(CDC* dc, QKCharData* ch, COLORREF c, int left, int, int right, int) {
  if (!dc || !ch) return;
  PenScope p(dc, c);
  Line(dc, left, H(ch, 14), right, H(ch, 14));
  Line(dc, left, H(ch, 15), right, H(ch, 15));
}

// Marks both glyph edges with two nested squares standing on the baseline and growing outwards,
// with sides s and 2 * s.
void Feylon_DisplayLSBRSB(CDC* dc, QKCharData* ch, COLORREF c, float size) {
  if (!dc || !ch) return;
  const CSize we = dc->GetWindowExt(), ve = dc->GetViewportExt();
  int s;
  if (dc->IsPrinting()) {
    // Pixels per millimetre of the printer, so that s becomes 5 mm times size, converted to
    // logical units.
    const double pxPerMm = static_cast<double>(dc->GetDeviceCaps(HORZRES)) / dc->GetDeviceCaps(HORZSIZE);
    s = static_cast<int>(std::trunc(we.cx * pxPerMm * 5.0 / ve.cx * size));
  } else {
    // On screen the side is 25 device pixels in logical units: a window extent of 15000 over a
    // viewport of 600 gives 625.
    s = ve.cx ? static_cast<int>(we.cx * 25 / ve.cx) : 25;
  }
  PenScope p(dc, c);
  const int L = ch->m_lLeftEdge, R = ch->m_lRightEdge;
  RectangleLine(dc, L, 0, L - s, s);
  RectangleLine(dc, L, 0, L - 2 * s, 2 * s);
  RectangleLine(dc, R, 0, R + s, s);
  RectangleLine(dc, R, 0, R + 2 * s, 2 * s);
}

void Feylon_DisplayLRSBLine(CDC* dc, float angle, QKCharData* ch, COLORREF c, int, POINT*) {
  if (!dc || !ch) return;
  const double t = std::tan(angle / 180.0 * 3.141592);
  PenScope p(dc, c);
  // Each line crosses the baseline at the glyph edge and leans by the angle. With 12 degrees and
  // an edge at 1000 it runs from x = -5801 at the bottom to 7801 at the top.
  for (const int X : {static_cast<int>(ch->m_lLeftEdge), static_cast<int>(ch->m_lRightEdge)})
    Line(dc, static_cast<int>(std::trunc(X - 32000 * t)), -32000, static_cast<int>(std::trunc(X + 32000 * t)), 32000);
}

void Feylon_DisplayGrids(CDC* dc, QKCharData*, COLORREF c, int left, int top, int right, int bottom, int step) {
  if (!dc || step <= 0 || right == left) return;
  POINT pts[2] = {{left, top}, {right, bottom}};
  dc->LPtoDP(pts, 2);
  // A range that collapses to one pixel column would make the next division fail.
  if (pts[1].x == pts[0].x) return;
  const double unitsPerPixel = std::fabs(static_cast<double>(right - left) / (pts[1].x - pts[0].x));
  // Skips a grid whose lines would lie less than 4 pixels apart. At 2 units per pixel, a step of 6
  // gives 3 and draws nothing, while 8 gives 4 and is drawn.
  if (static_cast<int>(std::trunc(step / unitsPerPixel)) < 4) return;
  // Snaps the range to multiples of step. With step 50, left 130 becomes 100 and right 480 becomes
  // 500; the loops stop before the upper limit, so the last vertical is at 450. A right of exactly
  // 500 becomes 550, which keeps the line at 500.
  left -= left % step;
  bottom -= bottom % step;
  right += step - right % step;
  top += step - top % step;
  PenScope p(dc, c);
  for (int x = left; x < right; x += step) Line(dc, x, bottom, x, top);
  for (int y = bottom; y < top; y += step) Line(dc, left, y, right, y);
}

void Feylon_HorzGuideLines(CDC* dc, float, HGLOBAL values, int count, COLORREF c, int left, int, int right, int) {
  if (!dc || !values || count <= 0) return;
  // Limits count to the 4-byte values the block can hold: 10 requested from a 24-byte block gives
  // 6.
  const int n = std::min<int>(count, static_cast<int>(GlobalSize(values) / 4));
  HandleClass lock(values, 1);
  const auto* v = static_cast<const std::int32_t*>(lock.Lock());
  PenScope p(dc, c);
  for (int i = 0; i < n; ++i) Line(dc, left, v[i], right, v[i]);
}

void Feylon_VertGuideLines(CDC* dc, float angle, HGLOBAL values, int count, COLORREF c, int, int top, int,
                           int bottom, int relative, QKCharData* ch) {
  if (!dc || !values || count <= 0) return;
  const int n = std::min<int>(count, static_cast<int>(GlobalSize(values) / 4));
  // In relative mode the guides shift left by header element 9; without a glyph they stay
  // absolute.
  const int off = relative && ch ? -ch->m_header[9] : 0;
  const double t = std::tan(angle / 180.0 * 3.1415926);
  HandleClass lock(values, 1);
  const auto* v = static_cast<const std::int32_t*>(lock.Lock());
  PenScope p(dc, c);
  // Each value is the guide's x at y = 0, before the shift; the slant moves both ends according to
  // their height.
  for (int i = 0; i < n; ++i)
    Line(dc, static_cast<int>(std::trunc(v[i] + off + t * top)), top, static_cast<int>(std::trunc(v[i] + off + t * bottom)),
         bottom);
}

void Feylon_DisplayFrame(CDC* dc, QKCharData* ch, COLORREF c, int descent, int* size, float factor) {
  if (!dc || !ch || !size) return;
  const int S = *size, L = ch->m_lLeftEdge;
  PenScope p(dc, c);
  // The factor moves the left and bottom edges while right and top stay put. With S 1000, L 0,
  // descent 200 and factor 0.75, left is 250, bottom 50, right 1000 and top 800.
  RectangleLine(dc, static_cast<int>(std::trunc(L + (1 - factor) * S)), static_cast<int>(std::trunc(-descent + (1 - factor) * S)),
                L + S, S - descent);
}

void Feylon_DisplayFrame15000(CDC* dc, QKCharData* ch, COLORREF c, int descent, int) {
  if (!dc || !ch) return;
  const int L = ch->m_lLeftEdge;
  PenScope p(dc, c);
  RectangleLine(dc, L, -descent, L + 15000, 15000 - descent);
}

namespace {
// Shrinks the rectangle evenly about its centre: a width of 1000 at factor 0.5 loses 250 on each
// side. Exactly 1 gives a solid outline, other factors a dotted one.
void EmSquare(CDC* dc, COLORREF c, float factor, int left, int top, int right, int bottom) {
  PenScope p(dc, c, factor == 1.0f ? PS_SOLID : PS_DOT);
  const double w = right - left, h = bottom - top, f = factor;
  RectangleLine(dc, static_cast<int>(std::trunc(left + w * (1 - f) / 2)), static_cast<int>(std::trunc(top + h * (1 - f) / 2)),
                static_cast<int>(std::trunc(right - w * (1 - f) / 2)), static_cast<int>(std::trunc(bottom - h * (1 - f) / 2)));
}
}  // namespace

void Feylon_emSquare(CDC* dc, QKCharData* ch, COLORREF c, int descent, int, float factor, float height) {
  if (!dc || !ch) return;
  const int H = static_cast<int>(std::trunc(height));
  EmSquare(dc, c, factor, ch->m_lLeftEdge, -descent, ch->m_lRightEdge, H - descent);
}

// Same size as Feylon_emSquare, but with the unscaled left side at x = 0 instead of at the glyph's
// left edge.
void Feylon_emSquareAx(CDC* dc, QKCharData* ch, COLORREF c, int descent, int, float factor, float height) {
  if (!dc || !ch) return;
  const int H = static_cast<int>(std::trunc(height));
  EmSquare(dc, c, factor, 0, -descent, ch->m_lRightEdge - ch->m_lLeftEdge, H - descent);
}

void Feylon_DisplayBoundingBox(CDC* dc, QKCharData* ch, COLORREF c) {
  if (!dc || !ch) return;
  PenScope p(dc, c, PS_DOT);
  dc->MoveTo(0, H(ch, 14));
  dc->LineTo(0, H(ch, 15));
  dc->LineTo(H(ch, 13), H(ch, 15));
  dc->LineTo(H(ch, 13), H(ch, 14));
  dc->LineTo(0, H(ch, 14));
}

void Feylon_DrawClipMarks(float scale, CDC* dc, float x, float y, float radius, float length) {
  if (!dc) return;
  // Converts device positions to logical ones, so the mark keeps its pixel size whatever the
  // mapping.
  auto lp = [dc](float px, float py) {
    POINT p{static_cast<LONG>(std::trunc(px)), static_cast<LONG>(std::trunc(py))};
    dc->DPtoLP(&p, 1);
    return p;
  };
  const float sx = x * scale, sy = y * scale, r = radius * scale, l = length * scale;
  const POINT a = lp(sx - r, sy - r), b = lp(sx + r, sy + r);
  // Uses the pen and brush the caller has selected; the brush fills the circle, so the cross is
  // drawn after it.
  dc->Ellipse(a.x, a.y, b.x, b.y);
  // The length covers the whole cross arm: scale 2, x 50 and length 10 give a horizontal line from
  // device x 90 to 110.
  const POINT h1 = lp(sx - l / 2, sy), h2 = lp(sx + l / 2, sy), v1 = lp(sx, sy - l / 2), v2 = lp(sx, sy + l / 2);
  dc->MoveTo(h1);
  dc->LineTo(h2);
  dc->MoveTo(v1);
  dc->LineTo(v2);
}
