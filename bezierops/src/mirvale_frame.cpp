#include "mirvale_frame.h"

#include "char_geometry.h"
#include "glyph_header.h"

namespace mirvale {

namespace {
int min_of(int a, int b) { return a < b ? a : b; }

SIZE_T area_bytes(const QKCharData* g) {
  int contours = g->AreaLength() > 2 ? (g->AreaLength() - 2) / 6 : 0;
  if (g->m_nContours > contours) contours = g->m_nContours;
  return static_cast<SIZE_T>(2 + 6 * contours) * 2;
}
}  // namespace

Points::Points(QKCharData* g, bool with_selection)
    : m_k(g->m_hKinds),
      m_x(g->m_hX),
      m_y(g->m_hY),
      m_s(with_selection ? g->m_hSelect : nullptr) {
  k = m_k.get();
  x = m_x.get();
  y = m_y.get();
  s = m_s.get();
  n = min_of(g->PointCount(), min_of(m_k.room(), min_of(m_x.room(), m_y.room())));
  if (with_selection) n = min_of(n, m_s.room());
  if (n < 0) n = 0;
  pk = k;
  pfx = x;
  pfy = y;
  if (with_selection) pbSelect = s;
}

Area::Area(QKCharData* g) : m_buffer(area_bytes(g)) {
  m_p = static_cast<std::int16_t*>(m_buffer.Lock());
  Jorrel_CopyContourHeader(g, m_p);
  // The copy holds no more contours than the glyph's header block does.
  int c = contours();
  const int held = g->m_hContours ? static_cast<int>(GlobalSize(g->m_hContours) / 12) : 0;
  if (c > held) c = held;
  char_geometry::put_pair(m_p, 2 + 6 * c);
}

int Area::contours() const {
  const int length = char_geometry::get_pair(m_p);
  return length > 2 ? (length - 2) / 6 : 0;
}

int Area::points() const {
  int sum = 0;
  for (int c = 0; c < contours(); ++c) sum += static_cast<std::uint16_t>(m_p[2 + 6 * c + 5]);
  return sum;
}

void Area::range(int c, int& first, int& last) const {
  int sum = 0;
  for (int j = 0; j < c; ++j) sum += static_cast<std::uint16_t>(m_p[2 + 6 * j + 5]);
  first = sum;
  last = sum + static_cast<std::uint16_t>(m_p[2 + 6 * c + 5]) - 1;
}

}  // namespace mirvale
