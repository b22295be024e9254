// Probe of the glyph loaders for the checks against fontTools: "glyphs FONT" loads every
// glyph of a TrueType font (by glyph index) or every charstring of a Type 1 font (by
// CharStrings index) into an outline record and prints, per glyph, its status, metrics,
// the counting pass, the points with their kinds and the stem edges.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "font_source.h"
#include "glyph_loaders.h"
#include "truetype_glyph.h"
#include "type1_font.h"
#include "type1_glyph.h"

namespace {
void print_outline(const GlyphOutline& o) {
  std::printf("m %d %d %d %d %d %d %d %d\n", o.advance, o.lsb, o.xmin, o.xmax, o.ymin, o.ymax, o.point_count,
              o.contour_count);
  for (int c = 0; c < o.contour_count; ++c) std::printf("c %d\n", o.contour_ends[c]);
  for (int i = 0; i < o.point_count; ++i) std::printf("p %d %d %d\n", o.kinds[i], o.x.coord[i], o.y.coord[i]);
  for (int g = 0; g < o.group_count; ++g)
    for (int axis = 0; axis < 2; ++axis) {
      const EdgeGroup& eg = (axis == 0 ? o.x : o.y).groups[g];
      for (int i = 0; i < eg.count; ++i)
        std::printf("e %c %d %d %d %d\n", axis == 0 ? 'x' : 'y', g, eg.edges[i].value, eg.edges[i].reference,
                    eg.edges[i].flags);
    }
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || std::strcmp(argv[1], "glyphs") != 0) {
    std::fprintf(stderr, "usage: glyph_probe glyphs FONT\n");
    return 2;
  }
  FontSource s;
  const int st = open_font_source(argv[2], 1, &s);
  std::printf("open %d kind %d\n", st, s.kind);
  if (st) return 1;
  std::vector<unsigned char> buffer(256000);
  auto* o = reinterpret_cast<GlyphOutline*>(buffer.data());
  const int count = s.kind == kSourceType1 ? s.type1->charstrings_count : s.char_count;
  for (int i = 0; i < count; ++i) {
    GlyphLoad g;
    g.glyph = i;
    g.by_index = true;
    g.y_size = 1000;
    std::size_t he = 0, total = 0;
    int counted_points = -1, counted_contours = -1;
    if (s.kind == kSourceTrueType) {
      const unsigned char* d = nullptr;
      std::size_t n = 0;
      if (locate_truetype_glyph(&s, i, &d, &n) == 0) count_truetype_glyph(&s, d, n, &counted_points, &counted_contours);
    }
    const int r = load_outline_of_kind(&s, g, o, buffer.size(), &he, &total);
    if (s.kind == kSourceType1) std::printf("g %d %s %d\n", i, s.type1->charstrings[i].name, r);
    else std::printf("g %d - %d\n", i, r);
    if (r == 0) {
      std::printf("n %d %d\n", counted_points, counted_contours);
      print_outline(*o);
    }
  }
  close_font_source(&s);
  return 0;
}
