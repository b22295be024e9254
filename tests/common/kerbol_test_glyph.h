// Test glyphs for the BE font-file tests: points in, a glyph object with its cell,
// header and contour headers out.
#pragma once
#include <cstdint>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "char_geometry.h"
#include "glyph_header.h"
#include "heptal.h"
#include "qk_char_data.h"

namespace kerbol_test {

struct Points {
  std::vector<short> kinds;
  std::vector<float> x, y;
};

// A glyph with the given points, cell from left to right edge, contour headers of fkhqk_.
inline void make_glyph(QKCharData& g, const Points& p, int number, int left, int right) {
  const int n = static_cast<int>(p.kinds.size());
  g.FreeArrays();
  GetMemory(&g.m_hKinds, static_cast<SIZE_T>(n) * 2);
  GetMemory(&g.m_hX, static_cast<SIZE_T>(n) * 4);
  GetMemory(&g.m_hY, static_cast<SIZE_T>(n) * 4);
  GetMemory(&g.m_hSelect, static_cast<SIZE_T>(n) * 4);
  if (n > 0) {
    HandleClass k(g.m_hKinds, 1), x(g.m_hX, 1), y(g.m_hY, 1);
    std::memcpy(k.Lock(), p.kinds.data(), static_cast<std::size_t>(n) * 2);
    std::memcpy(x.Lock(), p.x.data(), static_cast<std::size_t>(n) * 4);
    std::memcpy(y.Lock(), p.y.data(), static_cast<std::size_t>(n) * 4);
  }
  std::memset(g.m_header, 0, sizeof g.m_header);
  g.m_header[2] = 3;
  g.m_header[3] = static_cast<std::int16_t>(number);
  g.m_header[4] = 1234;
  g.m_header[5] = 12;
  g.m_header[6] = 1300;
  g.m_header[7] = static_cast<std::int16_t>(n);
  g.m_header[16] = 1;
  g.m_lLeftEdge = left;
  g.m_lRightEdge = right;
  std::vector<std::int16_t> area(2 + 6 * 50, 0);
  int status = 0;
  fkhqk_(p.kinds.data(), p.x.data(), p.y.data(), n, area.data(), static_cast<int>(area.size()),
         status);
  EXPECT_EQ(status, 0);
  Jorrel_UpdateContourHeader(&g, area.data());
  { QKUpdateClass guard(&g); }  // extents and widths
  // The bearings from the cell, as an editor keeps them.
  g.m_header[9] = static_cast<std::int16_t>(g.m_header[12] - left);
  g.m_header[11] = static_cast<std::int16_t>(right - g.m_header[13]);
}

}  // namespace kerbol_test
