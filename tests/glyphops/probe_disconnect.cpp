// Runs one disconnection a line from standard input on a glyph given in the line, and
// prints the resulting outline, for the comparison with Shapely (an outside test).
//   T a b overlap        n  k1 x1 y1 .. kn xn yn   (Corvex_TDisconnecter, point numbers)
//   I mode x1 y1 x2 y2 overlap  n  k1 x1 y1 ..     (Corvex_IDisconnecter)
// Output line: status m k1 x1 y1 .. km xm ym (the glyph's points afterwards).
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "char_geometry.h"
#include "disconnecters.h"
#include "glyph_header.h"
#include "heptal.h"
#include "qk_char_data.h"

namespace {

bool load(QKCharData& g, std::istringstream& in) {
  int n = 0;
  in >> n;
  if (n < 1) return false;
  std::vector<short> k(n);
  std::vector<float> x(n), y(n);
  for (int i = 0; i < n; ++i) in >> k[i] >> x[i] >> y[i];
  if (!in) return false;
  GetMemory(&g.m_hKinds, static_cast<SIZE_T>(n) * 2);
  GetMemory(&g.m_hX, static_cast<SIZE_T>(n) * 4);
  GetMemory(&g.m_hY, static_cast<SIZE_T>(n) * 4);
  GetMemory(&g.m_hSelect, static_cast<SIZE_T>(n) * 4);
  {
    HandleClass hk(g.m_hKinds, 1), hx(g.m_hX, 1), hy(g.m_hY, 1);
    std::memcpy(hk.Lock(), k.data(), static_cast<std::size_t>(n) * 2);
    std::memcpy(hx.Lock(), x.data(), static_cast<std::size_t>(n) * 4);
    std::memcpy(hy.Lock(), y.data(), static_cast<std::size_t>(n) * 4);
  }
  g.m_header[7] = static_cast<std::int16_t>(n);
  std::vector<std::int16_t> area(6 * n + 8, 0);
  int status = 0;
  fkhqk_(k.data(), x.data(), y.data(), n, area.data(), static_cast<int>(area.size()), status);
  if (status != 0) return false;
  Jorrel_UpdateContourHeader(&g, area.data());
  QKUpdateClass refresh(&g);
  return true;
}

void print(int status, QKCharData& g) {
  const int n = g.PointCount();
  std::cout << status << ' ' << n;
  HandleClass hk(g.m_hKinds, 1), hx(g.m_hX, 1), hy(g.m_hY, 1);
  const short* k = static_cast<short*>(hk.Lock());
  const float* x = static_cast<float*>(hx.Lock());
  const float* y = static_cast<float*>(hy.Lock());
  for (int i = 0; i < n; ++i) std::cout << ' ' << k[i] << ' ' << x[i] << ' ' << y[i];
  std::cout << '\n';
}

}  // namespace

int main() {
  std::string line;
  while (std::getline(std::cin, line)) {
    std::istringstream in(line);
    std::string op;
    in >> op;
    QKCharData g;
    int status = 0;
    if (op == "T") {
      int a = 0, b = 0, w = 0, mode = 3;
      in >> a >> b >> w;
      if (!load(g, in)) {
        std::cout << "bad\n";
        continue;
      }
      status = Corvex_TDisconnecter(&g, &mode, &a, &b, &w);
    } else if (op == "I") {
      int mode = 0, w = 0;
      float x1, y1, x2, y2;
      in >> mode >> x1 >> y1 >> x2 >> y2 >> w;
      if (!load(g, in)) {
        std::cout << "bad\n";
        continue;
      }
      status = Corvex_IDisconnecter(&g, &mode, &x1, &y1, &x2, &y2, &w);
    } else {
      std::cout << "bad\n";
      continue;
    }
    print(status, g);
    g.FreeArrays();
  }
  return 0;
}
