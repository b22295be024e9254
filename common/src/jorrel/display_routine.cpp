// Screen transform and clip rectangle of the display classes.
#include "display_routine.h"

#include <cmath>
#include <cstdint>

namespace {

// a * b / c in 64 bits, rounded to the nearest whole number with halves away from zero.
std::int64_t MulDiv64(std::int64_t a, std::int64_t b, std::int64_t c) {
  // A zero divisor gives 0 instead of a trap. The callers here pass 1000, a nonzero zoom or a
  // distance already tested for zero.
  if (c == 0) return 0;
  const std::int64_t p = a * b;
  std::int64_t q = p / c;
  const std::int64_t r = p % c;
  const std::int64_t ar = r < 0 ? -r : r;
  const std::int64_t ac = c < 0 ? -c : c;
  // Division truncates toward zero, so a remainder of at least half the divisor moves q one step
  // outward: 7 / 2 goes from 3 to 4. The sign comes from p and c because q itself may be 0, as in
  // -1 / 2, which becomes -1.
  if (r != 0 && 2 * ar >= ac) q += ((p < 0) != (c < 0)) ? -1 : 1;
  return q;
}

// Saturates instead of wrapping, so a far-off coordinate such as 40000 becomes 32767 and stays on
// the correct side of the screen.
int Clamp16(std::int64_t v) {
  if (v > 32767) return 32767;
  if (v < -32768) return -32768;
  return static_cast<int>(v);
}

int Clamp16(double v) {
  // Both limit tests are false for this value, so it would otherwise reach the cast to int, which
  // is undefined for it.
  if (!(v == v)) return 0;  // NaN
  if (v > 32767) return 32767;
  if (v < -32768) return -32768;
  return static_cast<int>(v);
}

double RoundAway(double v) { return v >= 0 ? std::floor(v + 0.5) : -std::floor(-v + 0.5); }

}  // namespace

DisplayRoutine::DisplayRoutine() : m_live{}, m_clip{} {}

int DisplayRoutine::CheckLimit(int v) { return Clamp16(static_cast<std::int64_t>(v)); }

// The origin is added in logical units before scaling, the scroll offset taken off in screen units
// after it. With origin 100, drawing zoom 500 and scroll 20, x = 300 gives 400 * 500 / 1000 - 20 =
// 180. Widening x first keeps the sum from overflowing int.
int DisplayRoutine::xPos(int x) const {
  return Clamp16(MulDiv64(std::int64_t(x) + m_live.originX, m_live.drawZoom, 1000) - m_live.scrollX);
}

int DisplayRoutine::yPos(int y) const {
  return Clamp16(MulDiv64(std::int64_t(y) + m_live.originY, m_live.drawZoom, 1000) - m_live.scrollY);
}

int DisplayRoutine::xPos(float x) const {
  return Clamp16(RoundAway((m_live.originX + double(x)) * m_live.drawZoom / 1000.0 - m_live.scrollX));
}

int DisplayRoutine::yPos(float y) const {
  return Clamp16(RoundAway((m_live.originY + double(y)) * m_live.drawZoom / 1000.0 - m_live.scrollY));
}

// A drawing zoom of 0 (a view not yet prepared) converts as 1000.
static std::int64_t Zoom(int z) { return z == 0 ? 1000 : z; }

// A small zoom can push the result past 32 bits: n = 10000000 at drawing zoom 1 scales to
// 10000000000, which is held at INT32_MAX.
static int ToInt(std::int64_t v) {
  if (v > INT32_MAX) return INT32_MAX;
  if (v < INT32_MIN) return INT32_MIN;
  return static_cast<int>(v);
}

int DisplayRoutine::PosX(long n) const {
  return ToInt(MulDiv64(n, 1000, Zoom(m_live.drawZoom)) - m_live.originX);
}

int DisplayRoutine::PosY(long n) const {
  return ToInt(MulDiv64(n, 1000, Zoom(m_live.drawZoom)) + m_live.originY);
}

// Undoes xPos: with origin 100, drawing zoom 500 and scroll 20, sx = 180 gives 200 * 1000 / 500 -
// 100 = 300. The division is done in whole numbers, so the returned float carries no fraction.
float DisplayRoutine::LogX(int sx) const {
  return static_cast<float>((std::int64_t(sx) + m_live.scrollX) * 1000 / Zoom(m_live.drawZoom) - m_live.originX);
}

float DisplayRoutine::LogY(int sy) const {
  return static_cast<float>((std::int64_t(sy) + m_live.scrollY) * 1000 / Zoom(m_live.drawZoom) - m_live.originY);
}

// Converts a length, not a position, so neither origin nor scroll takes part, and it uses zoom
// rather than drawZoom. Without a device context, or with a zero horizontal extent, the extents
// count as 1 to 1: 10 pixels at zoom 500 give 20.
float DisplayRoutine::GetScreenPixelToLog(CDC* dc, int n) const {
  const int zoom = m_live.zoom == 0 ? 1000 : m_live.zoom;
  float w = 1, v = 1;
  if (dc) {
    const CSize we = dc->GetWindowExt(), ve = dc->GetViewportExt();
    if (we.cx != 0 && ve.cx != 0) { w = float(we.cx); v = float(ve.cx); }
  }
  return (1000.0f / float(zoom)) * w * float(n) / v;
}

// ---------------------------------------------------------------- clip region

int CClipRegion::PtInRect(const CPoint& p) const {
  // Top is the larger y value. The left and top edges belong to the region, the right and bottom
  // ones do not, so adjoining regions never both claim a point.
  return (m_left <= p.x && p.x < m_right && m_bottom < p.y && p.y <= m_top) ? 1 : 0;
}

// Rectangles that merely touch do not count as overlapping. The test relies on r.top being no
// smaller than r.bottom.
int CClipRegion::IsRectOnRect(const CRect& r) const {
  return (r.left < m_right && m_left < r.right && m_bottom < r.top && r.bottom < m_top) ? 1 : 0;
}

// Bits are 1 left, 2 right, 4 top and 8 bottom, and a corner combines two, such as 6 for top
// right. A point lying exactly on an edge counts as outside it.
int CClipRegion::ClipRegion(const long point[2]) const {
  int code = 0;
  if (point[0] >= m_right) code |= 2;
  else if (point[0] <= m_left) code |= 1;
  if (point[1] >= m_top) code |= 4;
  else if (point[1] <= m_bottom) code |= 8;
  return code;
}

void CClipRegion::Intersect(long out[2], const long from[2], const long to[2], short edge) const {
  const int a = edge < 2 ? 0 : 1;  // axis of the edge
  const int b = 1 - a;
  long e;
  switch (edge) {
    case 0: e = m_right; break;
    case 1: e = m_left; break;
    case 2: e = m_top; break;
    default: e = m_bottom; break;
  }
  const std::int64_t d = std::int64_t(e) - from[a];
  const std::int64_t n = std::int64_t(to[a]) - from[a];
  if (n == 0) return;  // cannot happen: the two ends lie on opposite sides of the edge
  // Both results are computed before either is stored, because ClipLine passes the same array as
  // out and from. Cutting (-10, 0) to (10, 20) at a left edge of 0 has d = 10 and n = 20, giving
  // (0, 10).
  const long oa = static_cast<long>(MulDiv64(n, d, n) + from[a]);
  const long ob = static_cast<long>(MulDiv64(std::int64_t(to[b]) - from[b], d, n) + from[b]);
  out[a] = oa;
  out[b] = ob;
}

int CClipRegion::ClipLine(CPoint& p1, CPoint& p2) const {
  long a[2] = {p1.x, p1.y}, b[2] = {p2.x, p2.y};
  int c1 = ClipRegion(a), c2 = ClipRegion(b);
  if (c1 == 0 && c2 == 0) return 1;
  // Quick rejection for two ends beyond the same single edge. Ends that share an edge but also lie
  // in a corner are caught in the loop.
  if (c1 == c2 && (c1 == 1 || c1 == 2 || c1 == 4 || c1 == 8)) return 0;
  static const short kEdges[4] = {3, 2, 1, 0};
  static const int kBits[4] = {2, 1, 4, 8};  // by edge number
  for (short edge : kEdges) {
    const int bit = kBits[edge];
    const bool h1 = (c1 & bit) != 0, h2 = (c2 & bit) != 0;
    if (h1 && h2) return 0;
    if (!h1 && !h2) continue;
    if (h1) Intersect(a, b, a, edge);
    else Intersect(b, a, b, edge);
    // A cut end lies on the edge and so still carries that edge's bit. This does no harm because
    // each edge is visited once, but the bits for the remaining edges must be fresh.
    c1 = ClipRegion(a);
    c2 = ClipRegion(b);
  }
  p1 = CPoint(static_cast<int>(a[0]), static_cast<int>(a[1]));
  p2 = CPoint(static_cast<int>(b[0]), static_cast<int>(b[1]));
  return 1;
}
