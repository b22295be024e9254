#include "corvex_glyph.h"

#include <algorithm>

#include "glyph_header.h"

namespace corvex {

namespace {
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
