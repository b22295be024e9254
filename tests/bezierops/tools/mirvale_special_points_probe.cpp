// QK points that the special-point conversion (specbeqk_) makes of every glyph of a BE glyph file
// (tests/support/make_be_glyphs.py), written to OUTPUT: a line "glyph <index> <status>
// <count>", then one line "<kind> <x> <y>" a point. The conversion's own listings go to the
// standard output.
#include <cstdio>
#include <vector>

#include "be_glyphs.h"
#include "be_special_points.h"
#include "char_geometry.h"
#include "probe_glyph_io.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: mirvale_special_points_probe GLYPHS.beg OUTPUT\n");
    return 2;
  }
  std::vector<be_glyphs::Glyph> glyphs;
  if (!probe_glyph_io::load(argv[1], glyphs)) return 1;
  std::FILE* out = std::fopen(argv[2], "w");
  if (!out) return 1;
  const int capacity = 30000;
  std::vector<short> k(capacity), qk(capacity);
  std::vector<float> x(capacity), y(capacity), qx(capacity), qy(capacity);
  for (const auto& g : glyphs) {
    const int n = g.n();
    if (n > capacity / 2) continue;
    for (int i = 0; i < n; ++i) {
      k[i] = g.kinds[i];
      x[i] = g.x[i];
      y[i] = g.y[i];
    }
    const int contours = probe_glyph_io::contour_count(g);
    const int areaCapacity = 2 + 6 * contours + 6;
    std::vector<std::int16_t> area(areaCapacity, 0);
    int status = 0;
    fkhqk_(k.data(), x.data(), y.data(), n, area.data(), areaCapacity, status);
    float h[17] = {};
    h[2] = 3;
    h[7] = static_cast<float>(n);
    h[8] = static_cast<float>(g.advance);
    const float scale = 1;
    specbeqk_(h, area.data(), areaCapacity, scale, k.data(), x.data(), y.data(), qk.data(),
              qx.data(), qy.data(), capacity, status);
    const int count = status == 0 ? static_cast<int>(h[7]) : 0;
    std::fprintf(out, "glyph %d %d %d\n", g.index, status, count);
    probe_glyph_io::write_points(out, qk.data(), qx.data(), qy.data(), 0, count);
  }
  std::fclose(out);
  return 0;
}
