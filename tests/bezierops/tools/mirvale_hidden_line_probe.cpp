// Probe of the BE hidden-line operation for check_hidden_line_shapely.py: two circles and
// a square that overlap each other, combined by each operation at body sizes 1000 and
// 15000. Prints for each case "case BODY OP", the input ("in") and the result ("out") as
// "kind x y" lines, and "end".
#include <cstdio>
#include <vector>

#include "be_hidden_line.h"
#include "be_shapes.h"
#include "be_glyphs.h"
#include "qk_char_data.h"

int main() {
  for (int body : {15000, 1000}) {
    const float f = body == 1000 ? 1.f / 15 : 1.f;
    for (int op = 0; op < 4; ++op) {
      be_shapes::List l = be_shapes::circle(5000 * f, 5000 * f, 3000 * f);
      be_shapes::append(l, be_shapes::circle(8600 * f, 5000 * f, 3000 * f));
      be_shapes::append(l, be_shapes::rect(6000 * f, 500 * f, 9500 * f, 3500 * f));
      for (auto& p : l) { p.x = round_half_away(p.x); p.y = round_half_away(p.y); }
      be_glyphs::Glyph src;
      for (const auto& p : l) {
        src.kinds.push_back(p.k);
        src.x.push_back(p.x);
        src.y.push_back(p.y);
        src.degrees.push_back(-1);
      }
      src.advance = 1000;
      QKCharData g;
      be_glyphs::to_char_data(src, g);
      QKFontHeader h{};
      h.Word(QKFontHeader::kBodySize) = static_cast<std::int16_t>(body);
      Mirvale_HiddenLine(&g, op, &h);
      std::printf("case %d %d\nin\n", body, op);
      for (const auto& p : l) std::printf("%d %g %g\n", p.k, p.x, p.y);
      std::printf("out\n");
      const int n = g.PointCount();
      HandleClass k(g.m_hKinds, 1), x(g.m_hX, 1), y(g.m_hY, 1);
      auto* pk = static_cast<short*>(k.Lock());
      auto* px = static_cast<float*>(x.Lock());
      auto* py = static_cast<float*>(y.Lock());
      for (int i = 0; i < n; ++i) std::printf("%d %g %g\n", pk[i], px[i], py[i]);
      std::printf("end\n");
    }
  }
  return 0;
}
