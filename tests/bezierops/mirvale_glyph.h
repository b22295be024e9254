// Small BE glyphs for the Mirvale tests: points given as (kind, x, y), contour headers by
// the standard header builder, and read-back helpers.
#pragma once
#include <cstring>
#include <initializer_list>
#include <vector>

#include "be_glyphs.h"
#include "probe_glyph_io.h"
#include "heptal.h"
#include "qk_char_data.h"

namespace mtest {

struct P {
  short k;
  float x, y;
};

inline void make(QKCharData& g, const std::vector<P>& pts) {
  be_glyphs::to_char_data(probe_glyph_io::glyph_of(pts), g);
}

// Selection values, one a point.
inline void select(QKCharData& g, const std::vector<int>& values) {
  HandleClass s(g.m_hSelect, 1);
  auto* p = static_cast<int*>(s.Lock());
  for (std::size_t i = 0; i < values.size(); ++i) p[i] = values[i];
}
inline void select_points(QKCharData& g, std::initializer_list<int> points, int value = 1) {
  HandleClass s(g.m_hSelect, 1);
  auto* p = static_cast<int*>(s.Lock());
  for (int i : points) p[i] = value;
}

inline std::vector<P> points(QKCharData& g) {
  const int n = g.PointCount();
  HandleClass k(g.m_hKinds, 1), x(g.m_hX, 1), y(g.m_hY, 1);
  auto* pk = static_cast<short*>(k.Lock());
  auto* px = static_cast<float*>(x.Lock());
  auto* py = static_cast<float*>(y.Lock());
  std::vector<P> out;
  for (int i = 0; i < n; ++i) out.push_back({pk[i], px[i], py[i]});
  return out;
}

inline std::vector<int> selection(QKCharData& g) {
  const int n = g.PointCount();
  HandleClass s(g.m_hSelect, 1);
  auto* p = static_cast<int*>(s.Lock());
  return std::vector<int>(p, p + n);
}

// Nesting level words of the glyph's contours.
inline std::vector<int> levels(QKCharData& g) {
  std::vector<int> out;
  HandleClass h(g.m_hContours, 1);
  auto* w = static_cast<std::int16_t*>(h.Lock());
  for (int c = 0; c < g.m_nContours; ++c) out.push_back(w[6 * c + 3]);
  return out;
}

}  // namespace mtest
