// Smooth shift of the selected points: a moved point drags the curve runs beside it.
#include <cstdint>
#include <initializer_list>

#include "corvex_glyph.h"
#include "corvex_transform.h"
#include "glyph_header.h"

using corvex::Contours;
using corvex::Locked;

namespace {
constexpr short kStart = 12, kCurve = 14;

// Working state of one smooth_point_shift_ call.
struct RunWalk {
  const short* kinds;
  const float* x;
  const float* y;
  int first, last;
  // One step over the seam: the closing duplicate is not visited twice.
  int seam(int j, int d) const {
    j += d;
    if (j < first) return last - 1;
    if (j > last) return first + 1;
    return j;
  }
  int plain(int j, int d) const {
    j += d;
    if (j < first) return last;
    if (j > last) return first;
    return j;
  }
  // Kind at j (counted from 1); a start point has its real kind at the closing point.
  short kind(int j) const {
    const short k = kinds[j - 1];
    return k == kStart ? kinds[last - 1] : k;
  }
  // The anchor of the curve run leaving i in direction d: the first non-curve point
  // while the steps keep the signs of the first step in both axes, else the point
  // before the turn.
  int anchor(int i, int d) const {
    int j0 = i, j1 = seam(i, d);
    const float rx = x[j1 - 1] - x[j0 - 1], ry = y[j1 - 1] - y[j0 - 1];
    // A closed contour always turns; the bound only guards an open or damaged one.
    for (int guard = last - first + 1; guard > 0; --guard) {
      j0 = seam(j0, d);
      j1 = seam(j1, d);
      const float sx = x[j1 - 1] - x[j0 - 1], sy = y[j1 - 1] - y[j0 - 1];
      if (sx * rx > 0 && sy * ry > 0) {
        if (kind(j1) != kCurve) return j1;
      } else {
        return j0;
      }
    }
    return j0;
  }
};
}  // namespace

void smooth_point_shift_(const short* kinds, float* x, float* y, const int& first,
                         const int& last, const float& newX, const float& newY,
                         const int& index, int& outFirst, int& outLast) {
  const int i = index;
  const float nx = newX, ny = newY;
  outFirst = outLast = i;
  if (last - first < 2 || i < first || i > last) {
    if (i >= first && i <= last) x[i - 1] = nx, y[i - 1] = ny;
    return;
  }
  const RunWalk w{kinds, x, y, first, last};
  for (int d : {-1, +1}) {
    if (w.kind(w.seam(i, d)) != kCurve) continue;
    const int a = w.anchor(i, d);
    const float ax = x[a - 1], ay = y[a - 1];
    const float Dx = ax - x[i - 1], Dy = ay - y[i - 1];
    if (Dx == 0 || Dy == 0) continue;
    const float fx = (ax - nx) / Dx, fy = (ay - ny) / Dy;
    (d < 0 ? outFirst : outLast) = a;
    int k = w.plain(i, d);
    for (int guard = last - first + 1; k != a && guard > 0; --guard, k = w.plain(k, d)) {
      x[k - 1] = ax + (x[k - 1] - ax) * fx;
      y[k - 1] = ay + (y[k - 1] - ay) * fy;
    }
  }
  x[i - 1] = nx;
  y[i - 1] = ny;
  if (i == first || i == last) {
    x[first - 1] = x[last - 1] = nx;
    y[first - 1] = y[last - 1] = ny;
  }
}

void Corvex_ShiftSelectedSmooth(QKCharData* glyph, int dx, int dy) {
  QKUpdateClass guard(glyph);
  Locked<short> k(glyph->m_hKinds);
  Locked<float> x(glyph->m_hX), y(glyph->m_hY);
  Locked<std::int32_t> sel(glyph->m_hSelect);
  pk = k.get();
  pfx = x.get();
  pfy = y.get();
  pbSelect = reinterpret_cast<int*>(sel.get());
  int n = glyph->PointCount();
  for (int room : {k.room(), x.room(), y.room(), sel.room()})
    if (room < n) n = room;
  Contours c(glyph, Contours::kGlyphCount);
  int sum = 0;
  for (int ct = 0; ct < c.count(); ++ct) {
    const int s = sum, e = sum + c.points(ct) - 1;
    sum += c.points(ct);
    if (e < s || e >= n) continue;
    if (sel[e] == 1) sel[s] = 0;
    for (int g = s; g <= e; ++g) {
      if (sel[g] != 1) continue;
      int lo, hi;
      smooth_point_shift_(k.get(), x.get(), y.get(), s + 1, e + 1, x[g] + dx, y[g] + dy,
                          g + 1, lo, hi);
      // Points carried along by the refit are not moved again. A run refitted over the
      // seam ends on the other side of it: its range then wraps round the contour.
      auto drop = [&](int from, int to) {
        for (int j = from; j <= to; ++j)
          if (j - 1 != g && sel[j - 1] == 1) sel[j - 1] = 0;
      };
      const int i = g + 1;
      if (lo <= i && i <= hi) {
        drop(lo, hi);
      } else if (lo > i && hi < i) {
        drop(s + 1, e + 1);
      } else {
        drop(lo, e + 1);
        drop(s + 1, hi);
      }
    }
    if (sel[e] == 1) sel[s] = 1;
  }
}
