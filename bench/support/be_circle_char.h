// A BE character for the editors' benchmarks: one contour of n points on a circle of
// radius r round (cx, cy), corner anchors with a Bezier section (two control points)
// after every third, and its bounding box in the header.
#pragma once
#include <cmath>
#include <cstdint>

#include "heptal.h"
#include "qk_char_data.h"

namespace bench_chars {

inline void MakeCircleCharacter(QKCharData& g, int n, float cx, float cy, float r) {
  g.FreeArrays();
  g.m_header[7] = static_cast<std::int16_t>(static_cast<std::uint16_t>(n));
  GetMemory(&g.m_hX, static_cast<SIZE_T>(n) * 4);
  GetMemory(&g.m_hY, static_cast<SIZE_T>(n) * 4);
  GetMemory(&g.m_hKinds, static_cast<SIZE_T>(n) * 2);
  GetMemory(&g.m_hSelect, static_cast<SIZE_T>(n) * 4);
  GetMemory(&g.m_hContours, 12);
  HandleClass hx(g.m_hX, 1), hy(g.m_hY, 1), hk(g.m_hKinds, 1), hc(g.m_hContours, 1);
  auto* x = static_cast<float*>(hx.Lock());
  auto* y = static_cast<float*>(hy.Lock());
  auto* k = static_cast<std::int16_t*>(hk.Lock());
  for (int i = 0; i < n; ++i) {
    const double a = 2 * 3.14159265358979 * i / (n - 1);
    x[i] = static_cast<float>(cx + r * std::cos(a));
    y[i] = static_cast<float>(cy + r * std::sin(a));
    k[i] = i == 0 ? 12 : ((i % 3 == 0 || i == n - 1) ? 13 : 14);
  }
  auto* c = static_cast<std::int16_t*>(hc.Lock());
  c[0] = 0, c[1] = 0, c[2] = 1, c[3] = 0, c[4] = 0, c[5] = static_cast<std::int16_t>(static_cast<std::uint16_t>(n));
  g.m_nContours = 1;
  g.m_header[12] = static_cast<std::int16_t>(cx - r), g.m_header[13] = static_cast<std::int16_t>(cx + r);
  g.m_header[14] = static_cast<std::int16_t>(cy - r), g.m_header[15] = static_cast<std::int16_t>(cy + r);
}

}  // namespace bench_chars
