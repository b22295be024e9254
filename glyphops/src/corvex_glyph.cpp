/*
 * Copies a glyph's contour headers into a scratch area and totals the points that headers name.
 * The two passes feed a glyph's contours one after another to the tangent and chord routines,
 * turning the point counts into running ranges that start at 1. Their results go to work arrays
 * that must be set up before the call.
 */
#include "corvex_glyph.h"

#include <algorithm>

#include "glyph_header.h"

namespace corvex {

namespace {
// At least two words, so that the length pair at the start of the area fits.
int area_words(const QKCharData* g, int words) {
  const int own = std::max(2, g->AreaLength());
  return std::max(words, own);
}
}  // namespace

AreaCopy::AreaCopy(QKCharData* g, int words)
    : m_buffer(static_cast<SIZE_T>(area_words(g, words)) * 2),
      m_p(static_cast<std::int16_t*>(m_buffer.Lock())),
      m_words(area_words(g, words)) {
  Jorrel_CopyContourHeader(g, m_p);
}

}  // namespace corvex

#include "char_geometry.h"

namespace corvex {

int area_points(const std::int16_t* area) {
  const int len = char_geometry::get_pair(area);
  // The length includes its own two words: 14 words make (14 - 2) / 6 = 2 contours.
  const int contours = len > 2 ? (len - 2) / 6 : 0;
  int sum = 0;
  for (int k = 0; k < contours; ++k) sum += static_cast<std::uint16_t>(area[2 + 6 * k + 5]);
  return sum;
}

void curve_data_pass(const QKCharData* g, int n, const short* kinds, const float* x,
                     const float* y) {
  Contours c(g, Contours::kGlyphCount);
  int sum = 0;
  for (int k = 0; k < c.count(); ++k) {
    const int count = c.points(k);
    const int first = sum + 1, last = first + count - 1;
    sum += count;
    // The sum has already moved on, so a skipped contour does not shift the next one; counts 4 and
    // 3 give 1 .. 4 and 5 .. 7.
    if (count <= 0 || last > n) continue;
    curve_tangents_(first, last, kinds, x, y, pc, ps, pg, pc0, ps0, pds);
  }
}

}  // namespace corvex

namespace corvex {
int area_points_of(const QKCharData* g) {
  Contours c(g, Contours::kAreaLength);
  int sum = 0;
  for (int k = 0; k < c.count(); ++k) sum += c.points(k);
  return sum;
}
}  // namespace corvex

namespace corvex {
void chord_data_pass(const QKCharData* g, int n, const short* kinds, const float* x,
                     const float* y) {
  Contours c(g, Contours::kGlyphCount);
  int sum = 0;
  for (int k = 0; k < c.count(); ++k) {
    const int count = c.points(k);
    const int first = sum + 1, last = first + count - 1;
    sum += count;
    if (count <= 0 || last > n) continue;
    section_end_tangent_(first, last, first, last, kinds, x, y, pc0, ps0, pds);
  }
}
}  // namespace corvex
