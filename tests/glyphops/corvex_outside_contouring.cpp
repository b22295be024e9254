// Contouring every glyph of DejaVu Sans by +20 and -20 units (mode 11): the result is a
// set of closed contours with the senses the nesting asks for (outer counter-clockwise,
// holes clockwise) whose point polygons cross neither themselves nor each other (also
// for the glyphs whose own point polygon crosses itself). Only a glyph of thin lines that
// an inward offset wipes out may be left as it was.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "char_geometry.h"
#include "corvex_contouring.h"
#include "glyph_header.h"
#include "heptal.h"
#include "real_glyphs.h"

namespace {

struct Result {
  std::vector<short> k;
  std::vector<float> x, y;
};

Result points_of(QKCharData& g) {
  Result r;
  const int n = g.PointCount();
  if (n <= 0) return r;
  HandleClass hk(g.m_hKinds, 1), hx(g.m_hX, 1), hy(g.m_hY, 1);
  const short* k = static_cast<short*>(hk.Lock());
  const float* x = static_cast<float*>(hx.Lock());
  const float* y = static_cast<float*>(hy.Lock());
  r.k.assign(k, k + n);
  r.x.assign(x, x + n);
  r.y.assign(y, y + n);
  return r;
}

// 0 clean, 1 a contour crosses itself, 2 two contours cross each other.
int crosses(const Result& p) {
  const int n = int(p.k.size());
  std::vector<int> contour(static_cast<std::size_t>(n), 0);
  for (int i = 0, c = 0; i < n; ++i) {
    if (p.k[i] == 12) ++c;
    contour[i] = c;
  }
  auto o = [&](int a, int b, int c) {
    const double v = double(p.x[b] - p.x[a]) * (p.y[c] - p.y[a]) -
                     double(p.y[b] - p.y[a]) * (p.x[c] - p.x[a]);
    return v > 1e-6 ? 1 : v < -1e-6 ? -1 : 0;
  };
  std::vector<int> s;
  for (int i = 0; i + 1 < n; ++i)
    if (p.k[i + 1] != 12) s.push_back(i);
  for (std::size_t i = 0; i < s.size(); ++i)
    for (std::size_t j = i + 1; j < s.size(); ++j) {
      const int a = s[i], b = a + 1, c = s[j], d = c + 1;
      if (b == c || a == d) continue;
      if (o(a, b, c) * o(a, b, d) < 0 && o(c, d, a) * o(c, d, b) < 0)
        return contour[a] == contour[c] ? 1 : 2;
    }
  return 0;
}

void contour_font(float distance) {
  const auto& font = real_glyphs::dejavu_sans();
  ASSERT_GT(font.size(), 1000u);
  int done = 0, crossing = 0, bad_sense = 0, open = 0, own_crossing = 0, unchanged = 0;
  for (const auto& src : font) {
    if (src.n() < 4) continue;
    Result in{src.kinds, src.x, src.y};
    if (crosses(in)) ++own_crossing;
    QKCharData g;
    real_glyphs::to_char_data(src, g);
    std::vector<float> params(20, 0.f);
    params[0] = distance / 100.f;
    params[6] = distance < 0 ? -distance / 100.f : distance / 100.f;
    params[12] = params[13] = 1.f;
    Corvex_Contouring(&g, params.data(), 0, 11);
    const Result r = points_of(g);
    ++done;
    if (r.x == in.x && r.y == in.y) {
      // A run that leaves nothing (every piece below the clean-up's least area) keeps
      // the glyph as it was.
      ++unchanged;
      if (unchanged <= 10) std::printf("  unchanged %s\n", src.name.c_str());
      g.FreeArrays();
      continue;
    }
    // Closed contours with the senses of their nesting.
    std::vector<std::int16_t> area(35000, 0);
    int st = 0;
    fkhqk_(r.k.data(), r.x.data(), r.y.data(), int(r.k.size()), area.data(), 35000, st);
    ASSERT_EQ(st, 0) << src.name;
    const int nc = (char_geometry::get_pair(area.data()) - 2) / 6;
    for (int c = 1; c <= nc; ++c) {
      int sense, level, first, last, s2;
      qk4poi_(area.data(), c, sense, level, first, last, s2);
      if (sense == 0) { ++open; continue; }
      if (sense * (level % 2 == 0 ? 1 : -1) != 1) {
        ++bad_sense;
        if (bad_sense <= 10)
          std::printf("  %s: contour %d sense %d level %d\n", src.name.c_str(), c, sense, level);
      }
    }
    if (const int kind = crosses(r)) {
      ++crossing;
      if (crossing <= 10) std::printf("  %s: %s\n", src.name.c_str(), kind == 1 ? "self" : "pair");
    }
    g.FreeArrays();
  }
  std::printf("contouring by %g: %d glyphs (%d crossing themselves), %d with crossing "
              "polygons, %d wrong senses, %d open contours, %d unchanged\n",
              distance, done, own_crossing, crossing, bad_sense, open, unchanged);
  EXPECT_EQ(open, 0);
  EXPECT_EQ(bad_sense, 0);
  EXPECT_EQ(crossing, 0);
  EXPECT_LE(unchanged, 3);
}

}  // namespace

TEST(ContouringDejaVu, OutwardBy20) { contour_font(20); }
TEST(ContouringDejaVu, InwardBy20) { contour_font(-20); }
