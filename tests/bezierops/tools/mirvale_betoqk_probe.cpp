// QK points that betoqk_ makes of every glyph of a BE glyph file
// (tests/support/make_be_glyphs.py): a line "glyph <index> <status> <count>", then one
// line "<kind> <x> <y>" a point.
#include <cstdio>
#include <vector>

#include "be_glyphs.h"
#include "be_to_qk.h"
#include "outline_toolbox.h"
#include "probe_glyph_io.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: mirvale_betoqk_probe GLYPHS.beg\n");
    return 2;
  }
  std::vector<be_glyphs::Glyph> glyphs;
  if (!probe_glyph_io::load(argv[1], glyphs)) return 1;
  const int capacity = 30000;
  std::vector<short> k(capacity);
  std::vector<float> x(capacity), y(capacity);
  for (const auto& g : glyphs) {
    const int contours = probe_glyph_io::contour_count(g);
    std::vector<std::int16_t> area(2 + 6 * contours + 6, 0);
    const int n = g.n();
    build_contour_headers_(g.kinds.data(), n, area.data());
    int count = 0, status = 0;
    const float scale = 1;
    betoqk_(area.data(), scale, g.kinds.data(), g.x.data(), g.y.data(), k.data(), x.data(),
            y.data(), capacity, count, status);
    std::printf("glyph %d %d %d\n", g.index, status, count);
    probe_glyph_io::write_points(stdout, k.data(), x.data(), y.data(), 0, count);
  }
  return 0;
}
