// Probe of the BE hidden-line operation for check_hidden_line_shapely.py: two circles and
// a square that overlap each other, combined by each operation at body sizes 1000 and
// 15000. Prints for each case "case BODY OP", the input ("in") and the result ("out") as
// "kind x y" lines, and "end".
#include <cstdio>
#include <vector>

#include "be_hidden_line.h"
#include "be_shapes.h"
#include "be_glyphs.h"
#include "probe_glyph_io.h"
#include "qk_char_data.h"

int main() {
  for (int body : {15000, 1000}) {
    const float f = body == 1000 ? 1.f / 15 : 1.f;
    for (int op = 0; op < 4; ++op) {
      be_shapes::List l = be_shapes::circle(5000 * f, 5000 * f, 3000 * f);
      be_shapes::append(l, be_shapes::circle(8600 * f, 5000 * f, 3000 * f));
      be_shapes::append(l, be_shapes::rect(6000 * f, 500 * f, 9500 * f, 3500 * f));
      for (auto& p : l) { p.x = round_half_away(p.x); p.y = round_half_away(p.y); }
      const be_glyphs::Glyph src = probe_glyph_io::glyph_of(l);
      QKCharData g;
      be_glyphs::to_char_data(src, g);
      QKFontHeader h{};
      h.Word(QKFontHeader::kBodySize) = static_cast<std::int16_t>(body);
      Mirvale_HiddenLine(&g, op, &h);
      std::printf("case %d %d\nin\n", body, op);
      probe_glyph_io::write_points(stdout, src.kinds.data(), src.x.data(), src.y.data(), 0, src.n(),
                                   probe_glyph_io::Digits::short_form);
      std::printf("out\n");
      probe_glyph_io::write_points(stdout, g, 0, -1, probe_glyph_io::Digits::short_form);
      std::printf("end\n");
    }
  }
  return 0;
}
