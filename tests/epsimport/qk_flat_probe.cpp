// qk_flat_probe: reads a QK glyph's points ("kind x y" lines, as epsimport prints them) on
// stdin and writes its contours flattened along the curves the outline engine draws
// ("12 x y" starts a ring, "13 x y" follows), so a QK import can be measured by its
// outline and not by the chords between its points.
#include <cstdio>
#include <vector>

#include "qk_flatten.h"

int main() {
  std::vector<short> k;
  std::vector<float> x, y;
  int kind = 0;
  float px = 0, py = 0;
  while (std::scanf("%d %f %f", &kind, &px, &py) == 3) {
    k.push_back(static_cast<short>(kind));
    x.push_back(px);
    y.push_back(py);
  }
  qk_flatten::write_flat(k, x, y);
  return 0;
}
