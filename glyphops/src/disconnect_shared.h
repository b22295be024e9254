// What the two disconnecters share: the engine tolerances they work with and the hand-over
// of a finished outline to the glyph.
#pragma once
#include <algorithm>
#include <cstdint>

#include "glyph_header.h"
#include "offset_settings.h"
#include "qk_char_data.h"

namespace disconnect_shared {

// Sets the section tolerances of the outline engine's parameter block for one call
// (words 9, 13, 14 and 16 at the engine's defaults) and puts the block back at the end,
// so that a disconnection neither depends on nor disturbs what a contouring run left.
class EngineTolerances {
 public:
  EngineTolerances() : m_saved(offset_settings) {
    offset_settings.join_margin = 0.1f;
    offset_settings.parallel_offset = 0.1f;
    offset_settings.parallel_slope = 0.00001f;
    offset_settings.box_margin = 0.1f;
  }
  ~EngineTolerances() { offset_settings = m_saved; }
  EngineTolerances(const EngineTolerances&) = delete;
  EngineTolerances& operator=(const EngineTolerances&) = delete;

 private:
  OffsetSettings m_saved;
};

// Largest point count a glyph holds (its header word is unsigned 16-bit).
constexpr int kMaxGlyphPoints = 65535;

// Copies the new outline into the glyph's (locked, large enough) arrays and loads its
// contour headers and point count.
inline void take_output(QKCharData* glyph, short* k, float* x, float* y, const short* ok,
                        const float* ox, const float* oy, int count,
                        const std::int16_t* headers) {
  std::copy(ok, ok + count, k);
  std::copy(ox, ox + count, x);
  std::copy(oy, oy + count, y);
  Jorrel_UpdateContourHeader(glyph, headers);
  glyph->m_header[7] = static_cast<std::int16_t>(static_cast<std::uint16_t>(count));
}

}  // namespace disconnect_shared
