// Every glyph of a BE glyph file (tests/support/make_be_glyphs.py) corrected by the BE
// point improver with every check (tolerances 1, peaks 5 degrees): a line
// "glyph <index> <contours>", then for each contour "contour <sense> <level> <points>"
// and one line "<kind> <x> <y>" a point. On standard error: the problem codes found.
// With "reversed" after the file name every contour is turned round before the run.
// With "twice" the improver runs a second time on each result and the probe writes only
// "unstable <index>" for every glyph that the second run changed, and "glyphs <count>";
// it takes every second glyph then (every glyph with KORRIN_FULL_FONTS=1).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <map>
#include <vector>

#include "be_checks.h"
#include "be_glyphs.h"
#include "char_geometry.h"
#include "glyph_header.h"
#include "probe_glyph_io.h"

namespace {
std::map<std::string, int> g_messages;
// Counts the messages by their text up to the first digit.
int count_message(int, const char* text) {
  std::string key(text);
  const auto digit = key.find_first_of("0123456789");
  if (digit != std::string::npos) key.resize(digit);
  ++g_messages[key];
  return 0;
}
}  // namespace

int main(int argc, char** argv) {
  const bool reversed = argc == 3 && std::string(argv[2]) == "reversed";
  const bool twice = argc == 3 && std::string(argv[2]) == "twice";
  if (argc != 2 && !reversed && !twice) {
    std::fprintf(stderr, "usage: mirvale_bechecks_probe GLYPHS.beg [reversed|twice]\n");
    return 2;
  }
  std::vector<be_glyphs::Glyph> glyphs;
  if (!probe_glyph_io::load(argv[1], glyphs)) return 1;
  std::vector<float> px(1000), py(1000);
  std::vector<int> pc(1000);
  std::map<int, int> codes;
  float tol[6] = {1, 1, 1, 1, 5, 0};
  std::vector<int> flags(20, 1);
  flags[19] = 0;
  const char* full = std::getenv("KORRIN_FULL_FONTS");
  const std::size_t stride = twice && !(full && std::string(full) == "1") ? 2 : 1;
  std::size_t position = 0, taken = 0;
  for (auto src : glyphs) {
    if (position++ % stride != 0) continue;
    ++taken;
    if (src.n() == 0) continue;
    if (reversed) {
      // each contour from its start: first and last stay, the points between turn round
      for (int f = 0; f < src.n();) {
        int l = f + 1;
        while (l < src.n() && src.kinds[l] != 12) ++l;
        std::reverse(src.x.begin() + f + 1, src.x.begin() + l - 1);
        std::reverse(src.y.begin() + f + 1, src.y.begin() + l - 1);
        std::reverse(src.kinds.begin() + f + 1, src.kinds.begin() + l - 1);
        f = l;
      }
    }
    QKCharData g;
    be_glyphs::to_char_data(src, g);
    int count = 0;
    Mirvale_ImproveBEPoints1(&g, tol, flags.data(), px.data(), py.data(), pc.data(), &count, 1,
                             count_message);
    for (int i = 0; i < count; ++i) ++codes[pc[i]];
    if (twice) {
      const std::string once = probe_glyph_io::snapshot(g);
      int again = 0;
      Mirvale_ImproveBEPoints1(&g, tol, flags.data(), px.data(), py.data(), pc.data(), &again,
                               1, nullptr);
      if (probe_glyph_io::snapshot(g) != once) std::printf("unstable %d\n", src.index);
      continue;
    }
    const int n = g.PointCount();
    std::vector<std::int16_t> area(static_cast<std::size_t>(g.AreaLength()) + 8);
    Jorrel_CopyContourHeader(&g, area.data());
    const int contours = (char_geometry::get_pair(area.data()) - 2) / 6;
    std::printf("glyph %d %d\n", src.index, contours);
    const probe_glyph_io::PointView points(g);
    for (int j = 1; j <= contours; ++j) {
      int sense, level, first, last, status;
      qk4poi_(area.data(), j, sense, level, first, last, status);
      if (status != 0 || first < 1 || last > n) return 3;
      std::printf("contour %d %d %d\n", sense, level, last - first + 1);
      probe_glyph_io::write_points(stdout, points.k(), points.x(), points.y(), first - 1, last);
    }
  }
  if (twice) std::printf("glyphs %zu\n", taken);
  for (const auto& [code, number] : codes) std::fprintf(stderr, "code %d: %d\n", code, number);
  for (const auto& [text, number] : g_messages)
    std::fprintf(stderr, "message \"%s\": %d\n", text.c_str(), number);
  return 0;
}
