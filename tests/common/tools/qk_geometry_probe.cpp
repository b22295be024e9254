// Prints what the character geometry finds in every glyph of a QK glyph file, for the
// comparison with Shapely (check_geometry_shapely.py):
//   glyph <index> <contours>
//   c <sense> <level of fkhqk_> <level of fkhqkgenau_> <point count>   (one a contour)
//   p <x> <y> <one 0/1 a contour: 1 = point_in_contour_ finds the point inside>
#include <cstdio>
#include <string>
#include <vector>

#include "char_geometry.h"
#include "exact_contours.h"
#include "real_glyphs.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: qk_geometry_probe GLYPHS.qkg\n");
    return 2;
  }
  std::string error;
  const auto glyphs = real_glyphs::load(argv[1], &error);
  if (glyphs.empty()) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  std::vector<std::int16_t> rough, exact;
  for (const auto& g : glyphs) {
    const int n = g.n();
    rough.assign(6 * 2000 + 2, 0);
    exact.assign(6 * 2000 + 2, 0);
    int cap = static_cast<int>(rough.size()), st1 = 0, st2 = 0;
    fkhqk_(g.kinds.data(), g.x.data(), g.y.data(), n, rough.data(), cap, st1);
    fkhqkgenau_(g.kinds.data(), g.x.data(), g.y.data(), n, exact.data(), cap, st2);
    if (st1 != 0 || st2 != 0) {
      std::printf("glyph %d status %d %d\n", g.index, st1, st2);
      continue;
    }
    const int contours = n == 0 ? 0 : (char_geometry::get_pair(rough.data()) - 2) / 6;
    std::printf("glyph %d %d\n", g.index, contours);
    std::vector<int> firsts, lasts;
    for (int j = 1; j <= contours; ++j) {
      int sense, level, first, last, status;
      qk4poi_(rough.data(), j, sense, level, first, last, status);
      const std::int16_t* c = exact.data() + 2 + 6 * (j - 1);
      std::printf("c %d %d %d %d\n", sense, level, c[3], last - first + 1);
      firsts.push_back(first);
      lasts.push_back(last);
    }
    if (contours == 0) continue;
    float xmin, xmax, ymin, ymax;
    int np = n;
    coord_extent_(g.kinds.data(), g.x.data(), np, xmin, xmax);
    coord_extent_(g.kinds.data(), g.y.data(), np, ymin, ymax);
    const int grid = 9;
    for (int i = 0; i < grid; ++i) {
      for (int j = 0; j < grid; ++j) {
        const float tx = xmin + (xmax - xmin) * (i + 0.5f) / grid + 0.37f;
        const float ty = ymin + (ymax - ymin) * (j + 0.5f) / grid + 0.41f;
        std::printf("p %.9g %.9g ", tx, ty);
        for (int k = 0; k < contours; ++k) {
          int r = 1;
          point_in_contour_(g.x.data(), g.y.data(), firsts[k], lasts[k], tx, ty, r);
          std::putchar(r == -1 ? '1' : '0');
        }
        std::putchar('\n');
      }
    }
  }
  return 0;
}
