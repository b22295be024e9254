// Glyph transforms.
#include "corvex_transform.h"

#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "corvex_find.h"
#include "corvex_glyph.h"
#include "corvex_selection.h"
#include "glyph_header.h"

using corvex::Contours;
using corvex::Locked;

namespace {

constexpr double kPi = 3.1415927;  // the library's own value

// Degrees to radians in double, so the sines and tangents built on it lose nothing to float.
double radians(float degrees) { return static_cast<double>(degrees) * kPi / 180.0; }

// The glyph's point arrays locked for one transform and published as pfx, pfy (and pk,
// pbSelect); n is the point count limited to what the arrays hold.
struct Frame {
  Locked<float> x, y;
  Locked<short> k;
  Locked<std::int32_t> sel;
  int n;
  explicit Frame(QKCharData* g) : x(g->m_hX), y(g->m_hY), k(g->m_hKinds), sel(g->m_hSelect) {
    pfx = x.get();
    pfy = y.get();
    pk = k.get();
    pbSelect = reinterpret_cast<int*>(sel.get());
    // The selection array takes no part in n: it may hold fewer entries than there are points, and
    // selected() and flag() then treat the rest as unselected. With 40 points and room for 32
    // kinds, n becomes 32.
    n = g->PointCount();
    if (x.room() < n) n = x.room();
    if (y.room() < n) n = y.room();
    if (k.room() < n) n = k.room();
  }
  bool selected(int i) const { return i < sel.room() && sel[i] != 0; }
  int flag(int i) const { return i < sel.room() ? sel[i] : 0; }
};

// Points of contour k limited to the arrays (the walk of the area length); false when
// there is no such contour.
bool contour_points(QKCharData* g, const Frame& f, int k, int& first, int& last) {
  // Numbers count from 0 here and both ends are included. With n = 10 a contour 8 .. 12 is cut to
  // 8 .. 9, while one at 12 .. 15 ends up with last < first and is refused.
  Contours c(g, Contours::kAreaLength);
  if (!c.range(k, first, last)) return false;
  if (last >= f.n) last = f.n - 1;
  return first <= last;
}

// Negates the sense word of contour k of the glyph's stored contours.
void flip_sense(QKCharData* g, int k) {
  Locked<std::int16_t> words(g->m_hContours);
  // A contour has a record of six words with the sense at offset 2, so contour 2 has it in word
  // 14. The test keeps a short record from being written past its end.
  if (k < 0 || 6 * k + 2 >= words.room()) return;
  words[6 * k + 2] = static_cast<std::int16_t>(-words[6 * k + 2]);
}

int glyph_contours(QKCharData* g) {
  Locked<std::int16_t> words(g->m_hContours);
  const int held = words.room() / 6;
  return g->m_nContours < held ? g->m_nContours : held;
}

// A scaling with factors of opposite signs turns the outline over: the sense words of
// the contours concerned follow, so that they stay those of the points.
void flip_if_reflected(QKCharData* g, float fx, float fy, int contour) {
  // The product is formed in double because two tiny float factors would underflow: 1e-30 times
  // -1e-30 is zero in float and the flip would be missed. Two negative factors make a half turn,
  // which keeps the sense, and a zero factor flips nothing.
  if (!(static_cast<double>(fx) * fy < 0)) return;
  if (contour >= 0) {
    flip_sense(g, contour);
    return;
  }
  const int m = glyph_contours(g);
  for (int k = 0; k < m; ++k) flip_sense(g, k);
}

// Height r is the line that stays put; y is not changed. With r = 350 and t = 0.2 a point at 700
// moves right by 70 and one at 0 moves left by 70. A range with to < from, as from an empty glyph,
// does nothing.
void slant(const Frame& f, int from, int to, double r, double t) {
  for (int i = from; i <= to; ++i)
    f.x[i] = static_cast<float>(f.x[i] + (f.y[i] - r) * t);
}

// The glyph's middle height ymin + (ymax - ymin) / 2, in whole units.
int middle_height(const QKCharData* g) {
  // The halving truncates, so -200 .. 751 gives -200 + 475 = 275. Both italic calls use this
  // height of the whole glyph, so a contour slanted alone moves as it would with the rest.
  const int ymin = g->m_header[14], ymax = g->m_header[15];
  return ymin + (ymax - ymin) / 2;
}

// Clockwise turn (a = -angle) of points from .. to about (cx, cy).
void turn(const Frame& f, int from, int to, double cx, double cy, float angle) {
  const double a = -radians(angle);
  const double c = std::cos(a), s = std::sin(a);
  for (int i = from; i <= to; ++i) {
    // Both offsets are taken before x is written, since the y line needs the old x. About (0, 0)
    // an angle of 90 gives c near 0 and s = -1, so (0, 10) lands on (10, 0).
    const double dx = f.x[i] - cx, dy = f.y[i] - cy;
    f.x[i] = static_cast<float>(cx + dx * c - dy * s);
    f.y[i] = static_cast<float>(cy + dy * c + dx * s);
  }
}

void scale(const Frame& f, int from, int to, float fx, float fy, float cx, float cy) {
  for (int i = from; i <= to; ++i) {
    f.x[i] = cx + fx * (f.x[i] - cx);
    f.y[i] = cy + fy * (f.y[i] - cy);
  }
}

// Truncation toward zero into an int, saturating (a huge factor must not overflow).
std::int32_t trunc_int(float v) {
  // NaN and infinities give 0, not a limit. The range tests must stand before the cast, which is
  // undefined for a double outside int.
  if (!std::isfinite(v)) return 0;
  const double t = std::trunc(static_cast<double>(v));
  if (t >= 2147483647.0) return 2147483647;
  if (t <= -2147483648.0) return -2147483647 - 1;
  return static_cast<std::int32_t>(t);
}

void mirror(QKCharData* g, bool in_x) {
  QKUpdateClass guard(g);
  // Selected contours are mirrored about the middle of their joint box, not each about its own;
  // with no contour selected the whole point list is one range.
  const bool some = Corvex_HasContourSelected(g) != 0;
  Frame f(g);
  std::vector<std::pair<int, int>> ranges;
  std::vector<int> contours;
  if (some) {
    const int m = glyph_contours(g);
    for (int k = 0; k < m; ++k) {
      if (!Corvex_IsContourSelected(g, k)) continue;
      int first, last;
      contours.push_back(k);
      if (contour_points(g, f, k, first, last)) ranges.push_back({first, last});
    }
  } else {
    if (f.n > 0) ranges.push_back({0, f.n - 1});
    const int m = glyph_contours(g);
    for (int k = 0; k < m; ++k) contours.push_back(k);
  }
  const Locked<float>& v = in_x ? f.x : f.y;
  float lo = 100000, hi = -100000;
  for (const auto& [a, b] : ranges)
    for (int i = a; i <= b; ++i) {
      if (v[i] < lo) lo = v[i];
      if (v[i] > hi) hi = v[i];
    }
  // Reflection about the middle of lo .. hi keeps the box in place: with 50 .. 250, 50 becomes 250
  // and 100 becomes 200.
  for (const auto& [a, b] : ranges)
    for (int i = a; i <= b; ++i) v[i] = (hi + lo) - v[i];
  for (int k : contours) flip_sense(g, k);
}

}  // namespace

void Corvex_ItalicCharacter(QKCharData* glyph, float angle) {
  QKUpdateClass guard(glyph);
  Frame f(glyph);
  slant(f, 0, f.n - 1, middle_height(glyph), std::tan(radians(angle)));
}

void Corvex_ItalicContour(QKCharData* glyph, int contour, float angle) {
  QKUpdateClass guard(glyph);
  Frame f(glyph);
  int first, last;
  if (!contour_points(glyph, f, contour, first, last)) return;
  slant(f, first, last, middle_height(glyph), std::tan(radians(angle)));
}

void Corvex_RotateChar(QKCharData* glyph, float angle) {
  QKUpdateClass guard(glyph);
  Frame f(glyph);
  const int xmin = glyph->m_header[12];
  // Read as unsigned so that a width above 32767 does not turn negative. The halving below is in
  // whole units: xmin 50 and width 501 give a centre of 300.
  const int width = static_cast<std::uint16_t>(glyph->m_header[10]);
  turn(f, 0, f.n - 1, xmin + width / 2, middle_height(glyph), angle);
}

// The contours are chosen by their selected points, not by an index, and turn as a group about the
// centre of their joint box. Boxes 0 .. 100 and 200 .. 300 in x give the centre 150 for both.
void Corvex_RotateContour(QKCharData* glyph, int /*unused*/, float angle) {
  QKUpdateClass guard(glyph);
  const int m = Contours(glyph, Contours::kAreaLength).count();
  std::vector<int> chosen;
  float bx0 = 0, bx1 = 0, by0 = 0, by1 = 0;
  for (int k = 0; k < m; ++k) {
    if (!Corvex_HasSelectedPointInContour(glyph, k)) continue;
    float x0, x1, y0, y1;
    Corvex_FindContourXYMinMax(glyph, k, &x0, &x1, &y0, &y1);
    if (chosen.empty()) {
      bx0 = x0, bx1 = x1, by0 = y0, by1 = y1;
    } else {
      if (x0 < bx0) bx0 = x0;
      if (x1 > bx1) bx1 = x1;
      if (y0 < by0) by0 = y0;
      if (y1 > by1) by1 = y1;
    }
    chosen.push_back(k);
  }
  if (chosen.empty()) return;
  Frame f(glyph);
  const float cx = (bx0 + bx1) / 2, cy = (by0 + by1) / 2;
  for (int k : chosen) {
    int first, last;
    if (contour_points(glyph, f, k, first, last)) turn(f, first, last, cx, cy, angle);
  }
}

void Corvex_RotateContourWithAxis(QKCharData* glyph, int contour, float angle, int cx,
                                  int cy) {
  QKUpdateClass guard(glyph);
  Frame f(glyph);
  int first, last;
  if (contour_points(glyph, f, contour, first, last)) turn(f, first, last, cx, cy, angle);
}

void Corvex_ShiftPoint(QKCharData* glyph, int point, float dx, float dy) {
  QKUpdateClass guard(glyph);
  Frame f(glyph);
  if (point < 0 || point >= f.n) return;
  f.x[point] += dx;
  f.y[point] += dy;
}

void Corvex_ShiftContour(QKCharData* glyph, int contour, float dx, float dy) {
  QKUpdateClass guard(glyph);
  Frame f(glyph);
  int first, last;
  if (!contour_points(glyph, f, contour, first, last)) return;
  for (int i = first; i <= last; ++i) {
    f.x[i] += dx;
    f.y[i] += dy;
  }
}

void Corvex_ShiftChar(QKCharData* glyph, float dx, float dy) {
  QKUpdateClass guard(glyph);
  Frame f(glyph);
  for (int i = 0; i < f.n; ++i) {
    f.x[i] += dx;
    f.y[i] += dy;
  }
}

void Corvex_ScaleChar(QKCharData* glyph, float fx, float fy, float cx, float cy,
                      int scaleMetrics) {
  QKUpdateClass guard(glyph);
  {
    Frame f(glyph);
    scale(f, 0, f.n - 1, fx, fy, cx, cy);
  }
  flip_if_reflected(glyph, fx, fy, -1);
  if (scaleMetrics) {
    // The edges follow the points in x about the same cx: with cx = 0 and fx = 0.5 an edge at 501
    // becomes 250.
    glyph->m_lLeftEdge = trunc_int(cx + fx * (static_cast<float>(glyph->m_lLeftEdge) - cx));
    glyph->m_lRightEdge = trunc_int(cx + fx * (static_cast<float>(glyph->m_lRightEdge) - cx));
  }
}

void Corvex_ScaleContour(QKCharData* glyph, int contour, float fx, float fy, float cx,
                         float cy) {
  QKUpdateClass guard(glyph);
  Frame f(glyph);
  int first, last;
  if (!contour_points(glyph, f, contour, first, last)) return;
  scale(f, first, last, fx, fy, cx, cy);
  flip_if_reflected(glyph, fx, fy, contour);
}

void Corvex_ShiftSelectedPoints(QKCharData* glyph, int dx, int dy) {
  QKUpdateClass guard(glyph);
  Frame f(glyph);
  // Only the flag value 1 counts here; Corvex_ScaleShiftSelection takes any nonzero flag.
  for (int i = 0; i < f.n; ++i)
    if (f.flag(i) == 1) {
      f.x[i] += static_cast<float>(dx);
      f.y[i] += static_cast<float>(dy);
    }
}

void Corvex_ScaleShiftSelection(QKCharData* glyph, float fx, float fy, float dx, float dy,
                                int left, int /*top*/, int /*right*/, int bottom) {
  QKUpdateClass guard(glyph);
  Frame f(glyph);
  const float l = static_cast<float>(left), b = static_cast<float>(bottom);
  for (int i = 0; i < f.n; ++i)
    if (f.selected(i)) {
      // Scaling is about the left and bottom sides and the shift comes after it, unscaled: left
      // 100, fx 2 and dx 10 take x = 150 to 50 * 2 + 100 + 10 = 210.
      f.x[i] = (f.x[i] - l) * fx + l + dx;
      f.y[i] = (f.y[i] - b) * fy + b + dy;
    }
}

void Corvex_MirrorX(QKCharData* glyph) { mirror(glyph, true); }
void Corvex_MirrorY(QKCharData* glyph) { mirror(glyph, false); }

// --- base-line alignment -------------------------------------------------------------

void rotate_points_(const int& n, float* x, float* y, const float& cx, const float& cy,
                    const float& angle) {
  // The angle is in radians and positive turns anticlockwise, opposite to turn(). Sine and cosine
  // are rounded to float so that the exact tests below catch quarter and half turns, which then
  // leave no rounding residue; an angle of 0.0001 has a cosine of 1.0f and moves nothing.
  const float s = static_cast<float>(std::sin(static_cast<double>(angle)));
  const float c = static_cast<float>(std::cos(static_cast<double>(angle)));
  for (int i = 1; i <= n; ++i) {
    float& px = x[i - 1];
    float& py = y[i - 1];
    const float ox = px, oy = py;
    if (s == -1.0f) {
      px = cx + (oy - cy);
      py = cy - (ox - cx);
    } else if (s == 1.0f) {
      px = cx - (oy - cy);
      py = cy + (ox - cx);
    } else if (c == -1.0f) {
      px = 2 * cx - ox;
      py = 2 * cy - oy;
    } else if (c == 1.0f) {
      // no turn
    } else {
      px = ox * c - oy * s + (1 - c) * cx + s * cy;
      py = ox * s + oy * c + (1 - c) * cy - s * cx;
    }
  }
}

void align_base_line_(float* x, float* y, float* header, const float& x1, const float& y1,
                      const float& x2, const float& y2) {
  // The differences are taken first because the four coordinates may refer into x and y, which the
  // rotation overwrites.
  float dx = x1 - x2, dy = y1 - y2;
  if (dx == 0 || dy == 0) return;
  // Making the line point right keeps the angle within 45 degrees; otherwise (-100, -10) would ask
  // for nearly a half turn.
  if (dx < 0) dx = -dx, dy = -dy;
  float angle;
  if (std::fabs(dx) > std::fabs(dy)) {
    // (100, 10) gives about -0.1 radians and ends level; the steeper (10, 100) takes the other
    // branch, about +0.1, and ends upright. Equal lengths count as steep.
    angle = static_cast<float>(-std::atan2(static_cast<double>(dy), static_cast<double>(dx)));
  } else {
    if (dy < 0) dx = -dx, dy = -dy;
    angle = static_cast<float>(std::atan2(static_cast<double>(dx), static_cast<double>(dy)));
  }
  const float cx = (header[12] + header[13]) / 2, cy = (header[14] + header[15]) / 2;
  const float h7 = header[7];
  const int n = static_cast<int>(h7 >= 0 ? h7 + 0.5f : h7 - 0.5f);
  rotate_points_(n, x, y, cx, cy, angle);
}

void Corvex_AdjustBaseLine(QKCharData* glyph, int point1, int point2) {
  QKUpdateClass guard(glyph);
  GetTempBuffer buffer(400);
  float* header = static_cast<float*>(buffer.Lock());
  Jorrel_CopyCharHeader(glyph, header);
  {
    Frame f(glyph);
    if (point1 < 0 || point1 >= f.n || point2 < 0 || point2 >= f.n) return;
    // The rotation takes its point count from this word, so it must not exceed what the locked
    // arrays hold.
    if (header[7] > static_cast<float>(f.n)) header[7] = static_cast<float>(f.n);
    align_base_line_(f.x.get(), f.y.get(), header, f.x[point1], f.y[point1], f.x[point2],
                     f.y[point2]);
  }
  Jorrel_UpdateCharHeader(glyph, header);
}
