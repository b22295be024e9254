// Foot-point insertion.
#include "foot_point.h"

#include <cmath>

#include "char_geometry.h"
#include "outline_toolbox.h"
#include "section_geometry.h"

namespace {
long round_away(float v) { return std::lround(v); }  // halves away from zero
}  // namespace

void perpendicular_foot_percent_(short* kinds, float* x, float* y, float& px, float& py,
                                 const int& i, const int& capacity, int& n,
                                 std::int16_t* area, const int& /*unused1*/, int& insertions,
                                 const int& contour, int& first, int& last, float& margin,
                                 const int& no_insert, const int& /*unused2*/) {
  // i counts from 1 and names the section from point i to point i + 1, so both must exist.
  if (i < 1 || i + 1 > n) return;
  const float x0 = x[i - 1], y0 = y[i - 1], x1 = x[i], y1 = y[i];
  float length = 0, ux = 0, uy = 0;
  vekto_(x0, y0, x1, y1, length, ux, uy);
  if (length <= 0) return;
  const float ex = px + 5000.0f * uy, ey = py - 5000.0f * ux;
  float fx = 0, fy = 0;
  int status = 0;
  segment_intersection_(px, py, ex, ey, x0, y0, x1, y1, fx, fy, status);
  if (status != 0) return;
  // The foot must lie on the section itself.
  const float along = (fx - x0) * ux + (fy - y0) * uy;
  if (along < 0 || along > length) return;
  const float t = 100.0f * std::hypot(fx - x0, fy - y0) / length;
  // A margin counts from either end, so 80 becomes 20. The caller's variable is changed too.
  if (margin > 50) margin = 100 - margin;
  const float m = margin;
  const long rx = round_away(px), ry = round_away(py);
  if (m <= t && t <= 100 - m &&
      (rx == round_away(x0) || rx == round_away(x1) || ry == round_away(y0) ||
       ry == round_away(y1)))
    return;
  // Reached with a match only when the foot lies in a margin. The point then moves a full unit off
  // the end's coordinate, on the side where it already lay: with x0 = 100, 100.3 becomes 101 and
  // 99.8 becomes 99. The caller sees the moved point even when nothing is inserted.
  if (round_away(px) == round_away(x0)) px = px <= x0 ? x0 - 1 : x0 + 1;
  if (round_away(px) == round_away(x1)) px = px <= x1 ? x1 - 1 : x1 + 1;
  if (round_away(py) == round_away(y0)) py = py <= y0 ? y0 - 1 : y0 + 1;
  if (round_away(py) == round_away(y1)) py = py <= y1 ? y1 - 1 : y1 + 1;
  if (no_insert == 1) return;
  const bool last_ok = last >= 1 && last <= n;
  // Close to an end, an existing curve point is moved instead of adding another. With m = 20 and a
  // corner there, t = 12 still inserts, but t = 3 does not.
  if (t < m) {
    if (kinds[i - 1] == 14) {
      x[i - 1] = px;
      y[i - 1] = py;
      return;
    }
    if (kinds[i - 1] == 12 && last_ok && kinds[last - 1] == 14) {
      x[i - 1] = x[last - 1] = px;
      y[i - 1] = y[last - 1] = py;
      return;
    }
    if (t < 5) return;
  } else if (t > 100 - m) {
    if (kinds[i] == 14) {
      x[i] = px;
      y[i] = py;
      // The closing point repeats the start point, so both must move together.
      if (i + 1 == last && first >= 1 && first <= n) {
        x[first - 1] = px;
        y[first - 1] = py;
      }
      return;
    }
    if (t > 95) return;
  }
  const short curve = 14;
  int st = 0;
  insert_point_slots_(i, 1, n, capacity, &px, &py, &curve, x, y, kinds, st);
  if (st != 0) return;
  ++insertions;
  // The insertion shifts later point numbers, so the headers are rebuilt and first and last read
  // again.
  build_contour_headers_(kinds, n, area);
  int sense = 0, level = 0, f = 0, l = 0;
  qk4poi_(area, contour, sense, level, f, l, st);
  if (st == 0) {
    first = f;
    last = l;
  }
}
