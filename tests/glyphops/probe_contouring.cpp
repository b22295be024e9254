// Probe for the Shapely comparison of contouring: reads "mode distance count" and count
// point lines "x y" of one closed polygon (without its closing point) from the standard
// input, contours it (x and y distance = distance / 100) and writes the result points
// as "kind x y" lines (a status other than 0 goes to standard error as "status N").
//   probe_contouring FILE.qkg mode distance
// contours every glyph of a file of QK glyphs (tests/support/make_real_glyphs.py) and
// writes "glyph <name>", "status N" when the status (element 19) is not 0, and the
// result points of each.
//   probe_contouring --flat FILE.qkg mode distance
// does the same and writes each glyph's input and result as flattened polygons: after
// "glyph <name>" the lines "source" and "result", each followed by "kind x y" lines (12
// starts a ring). Curve sections are drawn as the biarcs of the GK point list (qkgk_),
// the line-and-arc form the contouring itself works with; then "points" and the result
// points themselves.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <vector>

#include "char_geometry.h"
#include "contouring.h"
#include "corvex_contouring.h"
#include "glyph_header.h"
#include "heptal.h"
#include "qk_char_data.h"
#include "qk_flatten.h"

namespace {

using qk_flatten::write_flat;

bool contour_glyph(const std::vector<short>& k, const std::vector<float>& x,
                   const std::vector<float>& y, int mode, float d, std::vector<short>& rk,
                   std::vector<float>& rx, std::vector<float>& ry, int& status) {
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
  std::vector<std::int16_t> area(35000, 0);
  char_geometry::put_pair(area.data(), 2);
  int st = 0;
  fkhqk_(k.data(), x.data(), y.data(), n, area.data(), int(area.size()), st);
  if (st != 0) { g.FreeArrays(); return false; }
  const int words = char_geometry::get_pair(area.data());
  area.resize(std::size_t(words > 2 ? words : 2));
  Jorrel_UpdateContourHeader(&g, area.data());
  std::vector<float> params(20, 0.f);
  params[0] = d / 100.f;
  params[6] = d < 0 ? -d / 100.f : d / 100.f;
  params[12] = params[13] = 1.f;
  Corvex_Contouring(&g, params.data(), 0, mode);
  status = int(params[19]);
  const int m = g.PointCount();
  if (m > 0) {
    HandleClass hk(g.m_hKinds, 1), hx(g.m_hX, 1), hy(g.m_hY, 1);
    const short* kk = static_cast<short*>(hk.Lock());
    const float* xx = static_cast<float*>(hx.Lock());
    const float* yy = static_cast<float*>(hy.Lock());
    rk.assign(kk, kk + m);
    rx.assign(xx, xx + m);
    ry.assign(yy, yy + m);
  }
  g.FreeArrays();
  return true;
}

int contour_file(const char* path, int mode, float d, bool flat) {
  std::FILE* f = std::fopen(path, "r");
  if (!f) return 2;
  char line[512];
  std::vector<short> k;
  std::vector<float> x, y;
  char name[256] = "";
  bool in = false;
  while (std::fgets(line, sizeof line, f)) {
    int idx = 0, kind = 0;
    float px = 0, py = 0;
    if (std::sscanf(line, "glyph %d %255s", &idx, name) == 2) {
      k.clear();
      x.clear();
      y.clear();
      in = true;
    } else if (std::strncmp(line, "end", 3) == 0 && in) {
      in = false;
      if (k.size() < 4) continue;
      std::vector<short> rk;
      std::vector<float> rx, ry;
      int status = 0;
      if (!contour_glyph(k, x, y, mode, d, rk, rx, ry, status)) continue;
      std::printf("glyph %s\n", name);
      if (status != 0) std::printf("status %d\n", status);
      if (flat) {
        std::printf("source\n");
        write_flat(k, x, y);
        std::printf("result\n");
        write_flat(rk, rx, ry);
        std::printf("points\n");
        for (std::size_t i = 0; i < rk.size(); ++i)
          std::printf("%d %.3f %.3f\n", rk[i], rx[i], ry[i]);
        continue;
      }
      for (std::size_t i = 0; i < rk.size(); ++i)
        std::printf("%d %.3f %.3f\n", rk[i], rx[i], ry[i]);
    } else if (in && std::sscanf(line, "%d %f %f", &kind, &px, &py) == 3) {
      k.push_back(short(kind));
      x.push_back(px);
      y.push_back(py);
    }
  }
  std::fclose(f);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4)
    return contour_file(argv[1], std::atoi(argv[2]), float(std::atof(argv[3])), false);
  if (argc == 5 && std::strcmp(argv[1], "--flat") == 0)
    return contour_file(argv[2], std::atoi(argv[3]), float(std::atof(argv[4])), true);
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
  if (params[19] != 0) std::fprintf(stderr, "status %d\n", int(params[19]));
  const int m = g.PointCount();
  if (m > 0) {
  HandleClass hk(g.m_hKinds, 1), hx(g.m_hX, 1), hy(g.m_hY, 1);
  const short* kk = static_cast<short*>(hk.Lock());
  const float* xx = static_cast<float*>(hx.Lock());
  const float* yy = static_cast<float*>(hy.Lock());
  for (int i = 0; i < m; ++i) std::printf("%d %.3f %.3f\n", kk[i], xx[i], yy[i]);
  }
  g.FreeArrays();
  return 0;
}
