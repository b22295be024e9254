// Small glyphs and a scratch folder for the QI and font-file tests.
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cstdint>
#include <ctime>
#include <cmath>
#include <tuple>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "char_geometry.h"

namespace qitest {

// A scratch folder removed with everything in it at the end of the test.
struct TempDir {
  std::string path;
  TempDir() {
    char tmpl[] = "/tmp/korrin_qi_XXXXXX";
    path = mkdtemp(tmpl);
  }
  ~TempDir() { std::filesystem::remove_all(path); }
  std::string operator/(const std::string& name) const { return path + "/" + name; }
};

inline bool Exists(const std::string& p) {
  struct stat sb {};
  return stat(p.c_str(), &sb) == 0;
}

// Glyph arrays in the shape the record switches take them.
struct Glyph {
  std::vector<short> kinds;
  std::vector<float> x, y;
  float h[17] = {};
  std::vector<std::int16_t> area = std::vector<std::int16_t>(4000, 0);

  int Points() const { return static_cast<int>(kinds.size()); }
  void Add(short k, float px, float py) { kinds.push_back(k), x.push_back(px), y.push_back(py); }
  // Header from the points (fresh extents), then the contour area.
  void Finish(float total_width, float lsb) {
    float x0 = x.empty() ? 0 : x[0], x1 = x0, y0 = y.empty() ? 0 : y[0], y1 = y0;
    for (int i = 0; i < Points(); ++i) {
      x0 = std::min(x0, x[i]), x1 = std::max(x1, x[i]);
      y0 = std::min(y0, y[i]), y1 = std::max(y1, y[i]);
    }
    for (float& v : h) v = 0;
    h[2] = 3, h[5] = 12, h[7] = static_cast<float>(Points());
    h[8] = total_width, h[9] = lsb, h[10] = x1 - x0, h[11] = total_width - lsb - (x1 - x0);
    h[12] = x0, h[13] = x1, h[14] = y0, h[15] = y1, h[16] = 1;
    int n = Points(), cap = static_cast<int>(area.size()), st = 0;
    fkhqk_(kinds.data(), x.data(), y.data(), n, area.data(), cap, st);
    EXPECT_EQ(st, 0);
  }
};

// A box with a diamond inside: 10 points in 2 contours.
inline Glyph BoxGlyph(float dx = 0, float dy = 0) {
  Glyph g;
  for (auto [k, px, py] : std::vector<std::tuple<short, float, float>>{
           {12, 100, 0}, {13, 600, 0}, {13, 600, 700}, {13, 100, 700}, {13, 100, 0},
           {12, 350, 200}, {14, 450, 350}, {14, 350, 500}, {14, 250, 350}, {14, 350, 200}})
    g.Add(k, px + dx, py + dy);
  g.Finish(800, 100);
  return g;
}

// A glyph of many points on a circle-ish polygon, sized by the number.
inline Glyph NumberedGlyph(int number) {
  Glyph g;
  const int n = 8 + number % 40;
  for (int i = 0; i < n; ++i) {
    const double a = 6.283185307179586 * i / n;
    g.Add(i == 0 ? 12 : (i % 3 ? 14 : 13), static_cast<float>(std::lround(5000 + 4000 * std::cos(a))),
          static_cast<float>(std::lround(5000 + 4000 * std::sin(a) + number)));
  }
  g.Add(13, g.x[0], g.y[0]);
  g.Finish(11000, 1000);
  return g;
}

// Today's date as the QI dates store it (day, month 1-12, years since 1900).
inline void Today(std::int16_t d[3]) {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  d[0] = static_cast<std::int16_t>(tm.tm_mday);
  d[1] = static_cast<std::int16_t>(tm.tm_mon + 1);
  d[2] = static_cast<std::int16_t>(tm.tm_year);
}
}  // namespace qitest
