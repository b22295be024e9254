// A stand-in for the EPS import plug-in: "Pyxlin_EPSQK" reads no PostScript but a small
// text file of its own: the result to return, then the points of one closed polygon
// ("result 1" then "x y" pairs). Built without the entry point it is a plug-in that
// lacks it. Like the real plug-in, it takes the glyph routines from the program.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "char_geometry.h"
#include "glyph_header.h"
#include "heptal.h"
#include "qk_char_data.h"

#if !defined(KORRIN_TEST_PLUGIN_WITHOUT_ENTRY)
extern "C" __attribute__((visibility("default"))) int Pyxlin_EPSQK(const char* path, QKCharData* ch) {
  std::FILE* f = std::fopen(path, "r");
  if (!f) return 0;
  int result = 0;
  if (std::fscanf(f, " result %d", &result) != 1) result = 0;
  std::vector<float> x, y;
  float px = 0, py = 0;
  while (std::fscanf(f, " %f %f", &px, &py) == 2) x.push_back(px), y.push_back(py);
  std::fclose(f);
  if (x.size() > 1) x.push_back(x.front()), y.push_back(y.front());  // closed on its start
  const int n = static_cast<int>(x.size());
  if (n == 0) return result;
  std::vector<short> kinds(static_cast<size_t>(n), 13);
  kinds[0] = 12;
  GetMemory(&ch->m_hX, n * sizeof(float));
  GetMemory(&ch->m_hY, n * sizeof(float));
  GetMemory(&ch->m_hKinds, n * sizeof(short));
  GetMemory(&ch->m_hSelect, n * sizeof(int));
  {
    HandleClass hx(ch->m_hX, 1), hy(ch->m_hY, 1), hk(ch->m_hKinds, 1);
    std::memcpy(hx.Lock(), x.data(), n * sizeof(float));
    std::memcpy(hy.Lock(), y.data(), n * sizeof(float));
    std::memcpy(hk.Lock(), kinds.data(), n * sizeof(short));
  }
  float h[17] = {};
  float x0 = x[0], x1 = x[0], y0 = y[0], y1 = y[0];
  for (int i = 0; i < n; ++i) {
    x0 = std::min(x0, x[i]), x1 = std::max(x1, x[i]);
    y0 = std::min(y0, y[i]), y1 = std::max(y1, y[i]);
  }
  h[2] = 3, h[5] = 12, h[7] = static_cast<float>(n), h[8] = x1 - x0, h[10] = x1 - x0;
  h[12] = x0, h[13] = x1, h[14] = y0, h[15] = y1, h[16] = 1;
  Jorrel_UpdateCharHeader(ch, h);
  std::vector<std::int16_t> area(64, 0);
  int cap = static_cast<int>(area.size()), st = 0;
  if (n > 1) {
    fkhqk_(kinds.data(), x.data(), y.data(), n, area.data(), cap, st);
    Jorrel_UpdateContourHeader(ch, area.data());
  }
  return result;
}
#else
extern "C" __attribute__((visibility("default"))) int Pyxlin_Other(const char*, QKCharData*) { return 0; }
#endif
