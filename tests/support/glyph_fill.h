// Filling a glyph object from a test glyph (points, kinds and advance): shared by the
// real-font glyph loaders.
#pragma once
#include <cstdint>
#include <cstring>
#include <vector>

#include "char_geometry.h"
#include "glyph_header.h"
#include "heptal.h"
#include "qk_char_data.h"

namespace test_glyphs {

// Points, header (advance, bearings, extents, scale 1, cell from origin 0 to the
// advance) and the contour headers of fkhqk_. G has n(), x, y, kinds and advance.
template <class G>
void fill_char_data(const G& src, QKCharData& g) {
  const int n = src.n();
  g.FreeArrays();
  GetMemory(&g.m_hX, static_cast<SIZE_T>(n) * 4);
  GetMemory(&g.m_hY, static_cast<SIZE_T>(n) * 4);
  GetMemory(&g.m_hKinds, static_cast<SIZE_T>(n) * 2);
  GetMemory(&g.m_hSelect, static_cast<SIZE_T>(n) * 4);
  if (n > 0) {
    HandleClass x(g.m_hX, 1), y(g.m_hY, 1), k(g.m_hKinds, 1);
    std::memcpy(x.Lock(), src.x.data(), static_cast<std::size_t>(n) * 4);
    std::memcpy(y.Lock(), src.y.data(), static_cast<std::size_t>(n) * 4);
    std::memcpy(k.Lock(), src.kinds.data(), static_cast<std::size_t>(n) * 2);
  }
  float xmin, xmax, ymin, ymax;
  int np = n;
  coord_extent_(src.kinds.data(), src.x.data(), np, xmin, xmax);
  coord_extent_(src.kinds.data(), src.y.data(), np, ymin, ymax);
  float h[17] = {};
  h[2] = 3;
  h[5] = 12;
  h[7] = static_cast<float>(n);
  h[8] = static_cast<float>(src.advance);
  h[9] = xmin;
  h[10] = xmax - xmin;
  h[11] = static_cast<float>(src.advance) - xmax;
  h[12] = xmin;
  h[13] = xmax;
  h[14] = ymin;
  h[15] = ymax;
  h[16] = 1;
  Jorrel_UpdateCharHeader(&g, h);
  std::vector<std::int16_t> area(6 * 400 + 2, 0);
  int cap = static_cast<int>(area.size()), status = 0;
  fkhqk_(src.kinds.data(), src.x.data(), src.y.data(), n, area.data(), cap, status);
  if (status != 0) char_geometry::put_pair(area.data(), 2);
  Jorrel_UpdateContourHeader(&g, area.data());
}


}  // namespace test_glyphs
