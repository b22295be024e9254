/*
 * Opens a glyph for one rebuilding call, checks that its points and contour headers agree, and
 * later replaces its outline. The Frame constructor grows the glyph before it locks the point
 * arrays, then reads the contours. Callers must ask readable() first, since a failed read can
 * leave the contour lists partly filled. The new headers are built in a separate area, so a
 * failing status leaves the points as they were.
 */
#include "disconnect_shared.h"

#include <algorithm>

#include "char_geometry.h"

namespace disconnect_shared {

namespace {
constexpr int kMaxGlyphPoints = 65535;  // the header's point count is unsigned 16-bit
}

EngineTolerances::EngineTolerances() : m_saved(offset_settings) {
  offset_settings.join_margin = 0.1f;
  offset_settings.parallel_offset = 0.1f;
  offset_settings.parallel_slope = 0.00001f;
  offset_settings.box_margin = 0.1f;
}

EngineTolerances::~EngineTolerances() { offset_settings = m_saved; }

// Members are initialised in the order of their declaration, not of this list; the growing has to
// stay ahead of the locks there.
Frame::Frame(QKCharData* glyph)
    : m_glyph(glyph),
      m_n(glyph->PointCount()),
      m_guard(glyph),
      m_capacity(expand()),
      m_area(glyph, 6 * glyph->m_nContours + 8),
      m_temp(glyph),
      m_temp_room(grow_temp()),
      m_x(glyph->m_hX),
      m_y(glyph->m_hY),
      m_k(glyph->m_hKinds) {
  read();
}

int Frame::expand() {
  m_guard.ExpandSize(100);
  return m_n + 100;
}

int Frame::grow_temp() {
  m_temp.ExpandTemp(2 * m_capacity + 1000);
  return m_temp.Capacity();
}

void Frame::read() {
  const int len = char_geometry::get_pair(m_area.get());
  const int contours = len > 2 ? (len - 2) / 6 : 0;
  if (m_x.room() < m_capacity || m_y.room() < m_capacity || m_k.room() < m_capacity ||
      len > m_area.words())
    return;
  pk = m_k.get();
  pfx = m_x.get();
  pfy = m_y.get();
  int expected_first = 1;
  for (int ct = 1; ct <= contours; ++ct) {
    int sense, level, first, last, st;
    qk4poi_(m_area.get(), ct, sense, level, first, last, st);
    // The contours must tile the points: after 1 .. 5 the next one has to start at 6.
    if (st != 0 || first != expected_first || last < first || last > m_n) return;
    expected_first = last + 1;
    m_first.push_back(first);
    m_last.push_back(last);
    m_sense.push_back(sense);
  }
  m_readable = true;
}

void Frame::tangents() const {
  corvex::curve_data_pass(m_glyph, m_n, m_k.get(), m_x.get(), m_y.get());
}

int Frame::finish(const short* ok, const float* ox, const float* oy, int count,
                  int header_words, int too_long) {
  if (count > kMaxGlyphPoints || count > m_capacity) return too_long;
  std::vector<std::int16_t> headers(static_cast<std::size_t>(header_words), 0);
  int status = 0;
  fkhqk_(ok, ox, oy, count, headers.data(), header_words, status);
  if (status != 0) return status;
  std::copy(ok, ok + count, m_k.get());
  std::copy(ox, ox + count, m_x.get());
  std::copy(oy, oy + count, m_y.get());
  Jorrel_UpdateContourHeader(m_glyph, headers.data());
  // A count of 40000 is stored as -25536 and reads back correctly as unsigned.
  m_glyph->m_header[7] = static_cast<std::int16_t>(static_cast<std::uint16_t>(count));
  return 0;
}

}  // namespace disconnect_shared
