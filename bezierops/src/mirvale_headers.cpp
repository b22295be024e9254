// Contour headers of BE glyphs: nesting levels decided on a polygon along the curves.
#include "mirvale_headers.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <new>

#include "char_geometry.h"
#include "exact_contours.h"
#include "glyph_header.h"
#include "mirvale_frame.h"

namespace {

// The polygon of one fkhbegenau_ call (kinds 12 and 13 only).
class Polygon {
 public:
  explicit Polygon(long capacity)
      : m_capacity(capacity),
        k(new (std::nothrow) short[static_cast<std::size_t>(capacity)]),
        x(new (std::nothrow) float[static_cast<std::size_t>(capacity)]),
        y(new (std::nothrow) float[static_cast<std::size_t>(capacity)]) {}
  bool ok() const { return k && x && y; }
  // False when the polygon is full (only points of negative kind, which the extents
  // leave out, can make it so).
  bool add(short kind, float px, float py) {
    if (m_count >= m_capacity) return false;
    k[m_count] = kind;
    x[m_count] = px;
    y[m_count] = py;
    ++m_count;
    return true;
  }
  int count() const { return static_cast<int>(m_count); }
  float last_x() const { return x[m_count - 1]; }
  float last_y() const { return y[m_count - 1]; }

 private:
  long m_capacity;
  long m_count = 0;

 public:
  std::unique_ptr<short[]> k;
  std::unique_ptr<float[]> x;
  std::unique_ptr<float[]> y;
};

enum class Walk { kDone, kStrange, kFull };

// Step 6: the polygon of the point list (counted from 1 in the comments).
Walk build_polygon(const short* kinds, const float* x, const float* y, int n, float step,
                   Polygon& poly) {
  if (!poly.add(kinds[0], x[0], y[0])) return Walk::kFull;
  int i = 1;  // 0-based: point i + 1 of the list
  while (i < n) {
    const short kind = kinds[i];
    if (kind == 14) {
      const int a = i - 1;
      while (i < n && kinds[i] == 14) ++i;
      if (i >= n || kinds[i] < 13 || kinds[i] > 15) --i;
      if (i - a != 3) {
        std::fputs("fkkbegenau: strange data\n", stdout);
        return Walk::kStrange;
      }
      const float dx = x[a] - x[i], dy = y[a] - y[i];
      const float lc = std::sqrt((dx * dx + dy * dy) * 1.5f);
      const float dt = step / lc;
      for (float t = dt; t < 1.0f; t += dt) {
        const float u = 1 - t;
        const float b0 = u * u * u, b1 = 3 * t * u * u, b2 = 3 * t * t * u, b3 = t * t * t;
        if (!poly.add(13, b0 * x[a] + b1 * x[a + 1] + b2 * x[a + 2] + b3 * x[i],
                      b0 * y[a] + b1 * y[a + 1] + b2 * y[a + 2] + b3 * y[i]))
          return Walk::kFull;
      }
      if (!poly.add(13, x[i], y[i])) return Walk::kFull;
    } else if (kind == 12) {
      if (!poly.add(12, x[i], y[i])) return Walk::kFull;
    } else {
      const float qx = poly.last_x(), qy = poly.last_y();
      float ls = 0, ux = 1, uy = 0;
      vekto_(qx, qy, x[i], y[i], ls, ux, uy);
      float s = 0;
      for (int j = 1; s < ls - step; ++j) {
        if (!poly.add(13, qx + static_cast<float>(j) * step * ux,
                      qy + static_cast<float>(j) * step * uy))
          return Walk::kFull;
        s += step;
      }
      if (!poly.add(13, x[i], y[i])) return Walk::kFull;
    }
    ++i;
  }
  return Walk::kDone;
}

}  // namespace

void fkhbegenau_(short* kinds, float* x, float* y, int* n, short* area, int* capacity,
                 int* status) {
  fkhqk_exact_(kinds, x, y, *n, area, *capacity, *status);
  if (*status != 0 || *n <= 1) return;
  const int length = char_geometry::get_pair(area);
  const int c = length > 2 ? (length - 2) / 6 : 0;

  Polygon poly(150L * *n);
  const int cap2 = 6 * c + 12;
  // The polygon's headers start from an empty area: the header pass reads the length
  // words it is given (to keep the colours of the contours it held), so they must not be
  // whatever the fresh block held.
  std::unique_ptr<std::int16_t[]> area2(new (std::nothrow) std::int16_t[static_cast<std::size_t>(cap2)]());
  if (!poly.ok() || !area2) {
    std::fputs("info: fkhbegenau giving up (malloc failed), using standard result \n", stdout);
    return;
  }
  float xmin, xmax, ymin, ymax;
  coord_extent_(kinds, x, *n, xmin, xmax);
  coord_extent_(kinds, y, *n, ymin, ymax);
  const float size = (xmax - xmin) > (ymax - ymin) ? (xmax - xmin) : (ymax - ymin);
  if (size < 10.0f) return;
  const float step = size / 100;

  const Walk walk = build_polygon(kinds, x, y, *n, step, poly);
  if (walk == Walk::kStrange) return;
  if (walk == Walk::kFull) {
    std::fputs("info: fkhbegenau polygon full, using standard result \n", stdout);
    return;
  }
  int status2 = 0;
  fkhqk_exact_(poly.k.get(), poly.x.get(), poly.y.get(), poly.count(), area2.get(), cap2,
               status2);
  if (status2 != 0) {
    std::printf("fkhbegenau: bad status fkhqk %d \n", status2);
    return;
  }
  const int length2 = char_geometry::get_pair(area2.get());
  const int c2 = length2 > 2 ? (length2 - 2) / 6 : 0;
  for (int k = 0; k < c && k < c2; ++k) {
    const int w = 2 + 6 * k + 3;
    if (area2[w] != area[w]) area[w] = area2[w];
  }
}

void Mirvale_Fill_Contour_Header(QKCharData* glyph) {
  QKExpandUpdate guard(glyph);
  GetTempForQK temp(glyph);
  temp.ExpandTemp();
  mirvale::Points p(glyph, false);
  // Room for every contour the points form (one per start point, at least one), so that
  // a stale contour count cannot leave the area unfinished.
  int contours = glyph->m_nContours > 1 ? glyph->m_nContours : 1;
  int starts = 0;
  for (int i = 0; i < p.n; ++i)
    if (p.k[i] == 12) ++starts;
  if (starts > contours) contours = starts;
  const int words = 2 + 6 * contours;
  int held = glyph->AreaLength() > 2 ? glyph->AreaLength() : 2;
  GetTempBuffer buffer(static_cast<SIZE_T>(words > held ? words : held) * 2);
  auto* area = static_cast<std::int16_t*>(buffer.Lock());
  Jorrel_CopyContourHeader(glyph, area);
  int n = p.n, capacity = words, status = 0;
  fkhbegenau_(p.k, p.x, p.y, &n, area, &capacity, &status);
  // An unfinished area is not loaded into the glyph: the old headers stay.
  if (status == 0) Jorrel_UpdateContourHeader(glyph, area);
}
