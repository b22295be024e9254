// Probe for the Shapely comparison of contouring: reads "mode distance count" and count
// point lines "x y" of one closed polygon (without its closing point) from the standard
// input, contours it (x and y distance = distance / 100) and writes the result points
// as "kind x y" lines.
#include <cstdio>
#include <vector>

#include "char_geometry.h"
#include "corvex_contouring.h"
#include "glyph_header.h"
#include "heptal.h"
#include "qk_char_data.h"

int main() {
  int mode = 0, count = 0;
  float d = 0;
  if (std::scanf("%d %f %d", &mode, &d, &count) != 3 || count < 3 || count > 5000) return 2;
  std::vector<short> k;
  std::vector<float> x, y;
  for (int i = 0; i < count; ++i) {
    float px, py;
    if (std::scanf("%f %f", &px, &py) != 2) return 2;
    k.push_back(i == 0 ? 12 : 13);
    x.push_back(px);
    y.push_back(py);
  }
  k.push_back(13);
  x.push_back(x[0]);
  y.push_back(y[0]);
  const int n = int(k.size());
  QKCharData g;
  GetMemory(&g.m_hKinds, SIZE_T(n) * 2);
  GetMemory(&g.m_hX, SIZE_T(n) * 4);
  GetMemory(&g.m_hY, SIZE_T(n) * 4);
  GetMemory(&g.m_hSelect, SIZE_T(n) * 4);
  {
    HandleClass hk(g.m_hKinds, 1), hx(g.m_hX, 1), hy(g.m_hY, 1);
    short* kk = static_cast<short*>(hk.Lock());
    float* xx = static_cast<float*>(hx.Lock());
    float* yy = static_cast<float*>(hy.Lock());
    for (int i = 0; i < n; ++i) { kk[i] = k[i]; xx[i] = x[i]; yy[i] = y[i]; }
  }
  g.m_header[7] = static_cast<std::int16_t>(n);
  std::vector<std::int16_t> area(2 + 6 * 10, 0);
  char_geometry::put_pair(area.data(), 2);
  int st = 0;
  fkhqk_(k.data(), x.data(), y.data(), n, area.data(), int(area.size()), st);
  Jorrel_UpdateContourHeader(&g, area.data());
  std::vector<float> params(20, 0.f);
  params[0] = d / 100.f;
  params[6] = d < 0 ? -d / 100.f : d / 100.f;
  params[12] = params[13] = 1.f;
  Corvex_Contouring(&g, params.data(), 0, mode);
  const int m = g.PointCount();
  {
  HandleClass hk(g.m_hKinds, 1), hx(g.m_hX, 1), hy(g.m_hY, 1);
  const short* kk = static_cast<short*>(hk.Lock());
  const float* xx = static_cast<float*>(hx.Lock());
  const float* yy = static_cast<float*>(hy.Lock());
  for (int i = 0; i < m; ++i) std::printf("%d %.3f %.3f\n", kk[i], xx[i], yy[i]);
  }
  g.FreeArrays();
  return 0;
}
