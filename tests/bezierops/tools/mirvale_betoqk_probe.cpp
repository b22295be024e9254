// QK points that betoqk_ makes of every glyph of a BE glyph file
// (tests/support/make_be_glyphs.py): a line "glyph <index> <status> <count>", then one
// line "<kind> <x> <y>" a point.
#include <cstdio>
#include <vector>

#include "be_glyphs.h"
#include "be_to_qk.h"
#include "outline_toolbox.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: mirvale_betoqk_probe GLYPHS.beg\n");
    return 2;
  }
  std::string error;
  const auto glyphs = be_glyphs::load(argv[1], &error);
  if (glyphs.empty()) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  const int capacity = 30000;
  std::vector<short> k(capacity);
  std::vector<float> x(capacity), y(capacity);
  for (const auto& g : glyphs) {
    int contours = 0;
    for (short v : g.kinds) contours += v == 12;
    std::vector<std::int16_t> area(2 + 6 * contours + 6, 0);
    const int n = g.n();
    build_contour_headers_(g.kinds.data(), n, area.data());
    int count = 0, status = 0;
    const float scale = 1;
    betoqk_(area.data(), scale, g.kinds.data(), g.x.data(), g.y.data(), k.data(), x.data(),
            y.data(), capacity, count, status);
    std::printf("glyph %d %d %d\n", g.index, status, count);
    for (int i = 0; i < count; ++i) std::printf("%d %.9g %.9g\n", k[i], x[i], y[i]);
  }
  return 0;
}
