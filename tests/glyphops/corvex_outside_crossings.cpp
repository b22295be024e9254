// The crossings of the intersecting and self-overlap checks agree with Shapely on the
// same polygons (random rings of straight segments, stars and touching squares).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>

#include "corvex_checks.h"
#include "scoped_temp_dir.h"

using namespace checks_test;

// Writes each glyph's rings and the crossings marked on them to one text file, then hands that
// file to a Python script whose exit status decides the test. Sixty glyphs of random rings come
// from a fixed seed, followed by three hand-made ones. Each glyph is converted afresh for either
// check, so the second never starts from what the first left behind.
TEST(QKChecksOutside, CrossingsAgreeWithShapely) {
  ScopedTempDir dir;
  const std::string path = dir / "crossings.txt";
  std::ofstream out(path);
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> coord(0, 1000);
  std::vector<std::vector<std::vector<P>>> glyphs;
  for (int g = 0; g < 60; ++g) {
    std::vector<std::vector<P>> contours;
    const int nc = 1 + g % 3;
    for (int c = 0; c < nc; ++c) {
      // The self-overlap check first drops points that lie on a line with their
      // neighbours (within a sine of 0.01): rings here turn clearly at every point.
      std::vector<std::pair<float, float>> ring;
      const int np = 3 + (g + c) % 6;
      for (bool ok = false; !ok;) {
        ring.clear();
        for (int i = 0; i < np; ++i)
          ring.push_back({static_cast<float>(coord(rng)), static_cast<float>(coord(rng))});
        ok = true;
        for (int i = 0; i < np; ++i) {
          // Adding np before the modulo keeps the index from going negative: at i = 0 with np = 3
          // it gives 2, the last point.
          const auto& a = ring[(i + np - 1) % np];
          const auto& b = ring[i];
          const auto& d = ring[(i + 1) % np];
          const double ux = b.first - a.first, uy = b.second - a.second;
          const double vx = d.first - b.first, vy = d.second - b.second;
          const double lu = std::hypot(ux, uy), lv = std::hypot(vx, vy);
          // The length tests come first, so repeated points, whose side length is 0, never reach
          // the division. Sides (100, 0) and (100, 5) give a sine of about 0.05, and the whole
          // ring is drawn again.
          if (lu < 20 || lv < 20 || std::fabs(ux * vy - uy * vx) / (lu * lv) < 0.1) ok = false;
        }
      }
      contours.push_back(polygon(ring));
    }
    glyphs.push_back(contours);
  }
  glyphs.push_back({polygon({{0, 0}, {100, 0}, {100, 100}, {0, 100}}),
                    polygon({{100, 0}, {200, 0}, {200, 100}, {100, 100}})});
  // The two diagonals cross at (50, 50).
  glyphs.push_back({polygon({{0, 0}, {100, 100}, {100, 0}, {0, 100}})});
  glyphs.push_back({polygon({{500, 0}, {800, 900}, {50, 350}, {950, 350}, {200, 900}})});
  int index = 0;
  for (const auto& contours : glyphs) {
    out << "glyph g" << index++ << "\n";
    for (const auto& c : contours) {
      out << "poly";
      for (const P& p : c) out << " " << p.x << " " << p.y;
      out << "\n";
    }
    for (int flag : {4, 5}) {
      QKCharData g;
      real_glyphs::to_char_data(make(contours), g);
      Marks m;
      run(g, flag, 0, m);
      for (int i = 0; i < m.count; ++i)
        out << "cross " << (flag == 4 ? "i" : "s") << " " << m.x[i] << " " << m.y[i] << "\n";
    }
  }
  // Flushes the buffered text; otherwise the script could read a file cut short.
  out.close();
  const std::string cmd = std::string("/usr/bin/python3 ") + KORRIN_SOURCE_DIR +
                          "/tests/glyphops/check_crossings_shapely.py '" + path + "'";
  EXPECT_EQ(std::system(cmd.c_str()), 0);
}
