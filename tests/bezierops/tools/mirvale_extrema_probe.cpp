// BE points of every glyph of a BE glyph file (tests/support/make_be_glyphs.py) after
// Mirvale_SetExtrema with tolerance 1: a line "glyph <index> <marks> <count>", then one
// line "<kind> <x> <y>" a point.
#include <cstdio>
#include <vector>

#include "be_extrema.h"
#include "be_glyphs.h"
#include "probe_glyph_io.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: mirvale_extrema_probe GLYPHS.beg\n");
    return 2;
  }
  std::vector<be_glyphs::Glyph> glyphs;
  if (!probe_glyph_io::load(argv[1], glyphs)) return 1;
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
    probe_glyph_io::write_points(stdout, g, 0, n);
  }
  return 0;
}
