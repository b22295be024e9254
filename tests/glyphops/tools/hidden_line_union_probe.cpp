// Probe for the Shapely comparison of whole hidden-line runs: every glyph of a QK glyph
// file (tests/support/make_real_glyphs.py) together with a copy of itself moved by
// (dx, dy) (dy = dx / 2 unless given) goes through Corvex_HiddeinLine with "Union"; written are "glyph <name>",
// "status unchanged" when as many points came back as went in (a failed run leaves the
// glyph as it was), the result points as "kind x y" lines and "end".
//   hidden_line_union_probe FILE.qkg [dx [glyph name or - for all [dy]]]
//   hidden_line_union_probe --flat FILE.qkg [dx [glyph|- [dy]]]
// writes instead, after "glyph <name>", the lines "source" (the glyph with its moved copy)
// and "result", each followed by the contours flattened along their curves ("12 x y"
// starts a ring, "13 x y" follows).
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include <vector>

#include "corvex_hidden_line.h"
#include "qk_flatten.h"
#include "real_glyphs.h"

int main(int argc, char** argv) {
  const bool flat = argc > 1 && std::strcmp(argv[1], "--flat") == 0;
  if (flat) {
    --argc;
    ++argv;
  }
  if (argc < 2) {
    std::fprintf(stderr, "usage: hidden_line_union_probe FILE.qkg [dx [glyph|- [dy]]]\n");
    return 2;
  }
  auto font = real_glyphs::load(argv[1]);
  if (font.empty()) return 1;
  const float dx = argc > 2 ? std::atof(argv[2]) : 30.f;
  const char* only = argc > 3 && std::strcmp(argv[3], "-") != 0 ? argv[3] : nullptr;
  const float dy = argc > 4 ? std::atof(argv[4]) : dx * 0.5f;
  for (const auto& src : font) {
    if (only && src.name != only) continue;
    if (src.n() < 4) continue;
    const real_glyphs::Glyph two = real_glyphs::with_moved_copy(src, dx, dy);
    QKCharData g;
    real_glyphs::to_char_data(two, g);
    const int before = g.PointCount();
    Corvex_HiddeinLine(&g, 3);
    const int n = g.PointCount();
    std::printf("glyph %s\n", src.name.c_str());
    if (n == before) std::printf("status unchanged\n");
    if (flat) {
      std::printf("source\n");
      qk_flatten::write_flat(two.kinds, two.x, two.y);
      std::printf("result\n");
      if (n > 0) {
        HandleClass hk(g.m_hKinds, 1), hx(g.m_hX, 1), hy(g.m_hY, 1);
        const short* k = static_cast<short*>(hk.Lock());
        const float* x = static_cast<float*>(hx.Lock());
        const float* y = static_cast<float*>(hy.Lock());
        qk_flatten::write_flat(std::vector<short>(k, k + n), std::vector<float>(x, x + n),
                               std::vector<float>(y, y + n));
      }
      std::printf("end\n");
      continue;
    }
    if (n > 0) {
      HandleClass hk(g.m_hKinds, 1), hx(g.m_hX, 1), hy(g.m_hY, 1);
      const short* k = static_cast<short*>(hk.Lock());
      const float* x = static_cast<float*>(hx.Lock());
      const float* y = static_cast<float*>(hy.Lock());
      for (int i = 0; i < n; ++i) std::printf("%d %.3f %.3f\n", k[i], x[i], y[i]);
    }
    std::printf("end\n");
  }
}
