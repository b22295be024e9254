// BE points of every glyph of a BE glyph file (tests/support/make_be_glyphs.py) after
// Mirvale_SetExtrema with tolerance 1: a line "glyph <index> <marks> <count>", then one
// line "<kind> <x> <y>" a point.
#include <cstdio>
#include <vector>

#include "be_extrema.h"
#include "be_glyphs.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: mirvale_extrema_probe GLYPHS.beg\n");
    return 2;
  }
  std::string error;
  const auto glyphs = be_glyphs::load(argv[1], &error);
  if (glyphs.empty()) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  std::vector<float> mx(1000), my(1000);
  std::vector<int> codes(1000);
  for (const auto& src : glyphs) {
    QKCharData g;
    be_glyphs::to_char_data(src, g);
    int marks = 0;
    if (src.n() > 0)
      Mirvale_SetExtrema(&g, 1, mx.data(), my.data(), codes.data(), &marks, 0, nullptr);
    const int n = src.n() > 0 ? g.PointCount() : 0;
    std::printf("glyph %d %d %d\n", src.index, marks, n);
    if (n == 0) continue;
    HandleClass k(g.m_hKinds, 1), x(g.m_hX, 1), y(g.m_hY, 1);
    const auto* pk = static_cast<const short*>(k.Lock());
    const auto* px = static_cast<const float*>(x.Lock());
    const auto* py = static_cast<const float*>(y.Lock());
    for (int i = 0; i < n; ++i) std::printf("%d %.9g %.9g\n", pk[i], px[i], py[i]);
  }
  return 0;
}
