// Mirvale_Contouring over the glyphs of a BE glyph file (tests/support/make_be_glyphs.py):
//   be_contouring_probe [--body B] GLYPHS.beg DISTANCE MODE [NAME ...]
// contours every named glyph (all when none is named) outward (DISTANCE > 0) or inward by
// |DISTANCE| units of the glyph file with body size B (1000 unless given: the file's units
// are taken as 1000 an em and the core works on them scaled to its body of 15000; with the
// glyphs already on that body, B = 15000 leaves them unscaled), and prints per glyph
//   glyph <name> <status> <advance before> <advance after>
//   in <k> <x> <y> ...     the BE points before
//   out <k> <x> <y> ...    the BE points after
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "be_glyphs.h"
#include "corvex_contouring.h"
#include "heptal.h"
#include "probe_glyph_io.h"

int main(int argc, char** argv) {
  float body = 1000;
  if (argc > 2 && std::string(argv[1]) == "--body") {
    body = std::strtof(argv[2], nullptr);
    argv += 2;
    argc -= 2;
  }
  if (argc < 4 || !(body > 0)) {
    std::fprintf(stderr,
                 "usage: be_contouring_probe [--body B] GLYPHS.beg DISTANCE MODE [NAME ...]\n");
    return 2;
  }
  std::vector<be_glyphs::Glyph> glyphs;
  if (!probe_glyph_io::load(argv[1], glyphs)) return 1;
  const float d = std::strtof(argv[2], nullptr);
  const int mode = std::atoi(argv[3]);
  std::set<std::string> names(argv + 4, argv + argc);
  for (const auto& src : glyphs) {
    if (!names.empty() && names.count(src.name) == 0) continue;
    QKCharData g;
    be_glyphs::to_char_data(src, g);
    const long before = g.m_lRightEdge - g.m_lLeftEdge;
    float params[20] = {};
    params[0] = d;
    params[6] = d < 0 ? -d : d;
    params[12] = params[13] = 1;
    params[16] = body;
    Mirvale_Contouring(&g, params, 0, mode);
    std::printf("glyph %s %d %ld %ld\n", src.name.c_str(), int(params[19]), before,
                long(g.m_lRightEdge - g.m_lLeftEdge));
    QKCharData in;
    be_glyphs::to_char_data(src, in);
    probe_glyph_io::write_points(stdout, in, 0, -1, probe_glyph_io::Digits::short_form, "in");
    probe_glyph_io::write_points(stdout, g, 0, -1, probe_glyph_io::Digits::short_form, "out");
  }
  return 0;
}
