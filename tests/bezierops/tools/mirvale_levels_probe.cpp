// Nesting levels that Mirvale_Fill_Contour_Header gives every glyph of a BE glyph file
// (tests/support/make_be_glyphs.py), one line a glyph:
//   glyph <index> <contours> <level> ...
#include <cstdio>

#include "be_glyphs.h"
#include "mirvale_headers.h"
#include "probe_glyph_io.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: mirvale_levels_probe GLYPHS.beg\n");
    return 2;
  }
  std::vector<be_glyphs::Glyph> glyphs;
  if (!probe_glyph_io::load(argv[1], glyphs)) return 1;
  for (const auto& src : glyphs) {
    QKCharData g;
    be_glyphs::to_char_data(src, g);
    Mirvale_Fill_Contour_Header(&g);
    std::printf("glyph %d %d", src.index, g.m_nContours);
    HandleClass h(g.m_hContours, 1);
    const auto* w = static_cast<const std::int16_t*>(h.Lock());
    for (int c = 0; c < g.m_nContours; ++c) std::printf(" %d", w[6 * c + 3]);
    std::printf("\n");
  }
  return 0;
}
