#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "char_geometry.h"
#include "exact_contours.h"
#include "qk_record_file.h"
#include "real_glyphs.h"
#include "record_test_util.h"

namespace {

TEST(RealGlyphs, LoaderReadsEveryGlyphOfTheFont) {
  std::string error;
  const auto& glyphs = real_glyphs::dejavu_sans(&error);
  ASSERT_FALSE(glyphs.empty()) << error;
  EXPECT_GT(glyphs.size(), 6000u);
  int curves = 0, tangents = 0;
  for (const auto& g : glyphs) {
    if (g.n() == 0) continue;
    EXPECT_EQ(g.kinds[0], 12) << g.name;
    for (short k : g.kinds) {
      EXPECT_GE(k, 12);
      EXPECT_LE(k, 15);
      curves += k == 14;
      tangents += k == 15;
    }
  }
  EXPECT_GT(curves, 10000);
  EXPECT_GT(tangents, 1000);
}

TEST(RealGlyphs, ExactHeadersKeepEverythingButLevels) {
  const auto& glyphs = real_glyphs::dejavu_sans();
  ASSERT_FALSE(glyphs.empty());
  std::vector<std::int16_t> rough(6 * 500 + 2), exact(6 * 500 + 2);
  int changed = 0;
  for (const auto& g : glyphs) {
    int n = g.n(), cap = static_cast<int>(rough.size()), s1 = -1, s2 = -1;
    fkhqk_(g.kinds.data(), g.x.data(), g.y.data(), n, rough.data(), cap, s1);
    fkhqkgenau_(g.kinds.data(), g.x.data(), g.y.data(), n, exact.data(), cap, s2);
    ASSERT_EQ(s1, 0) << g.name;
    ASSERT_EQ(s2, 0) << g.name;
    const int length = char_geometry::get_pair(rough.data());
    ASSERT_EQ(length, char_geometry::get_pair(exact.data())) << g.name;
    for (int w = 0; w < length; ++w) {
      if (w >= 2 && (w - 2) % 6 == 3) {
        changed += rough[w] != exact[w];
        continue;
      }
      EXPECT_EQ(rough[w], exact[w]) << g.name << " word " << w;
    }
  }
  EXPECT_LT(changed, 20);  // the point polygon is a good guide for this font
}

// The quick nesting levels against those of the sampled list, on a font the reference
// lists do not hold and on its glyphs shrunk to a few units, where the curves' samples
// come close to the other contours.
TEST(RealGlyphs, QuickLevelsAreThoseOfTheSampledList) {
  const auto& glyphs = real_glyphs::dejavu_sans_bold();
  ASSERT_FALSE(glyphs.empty());
  std::vector<std::int16_t> quick(6 * 500 + 2), sampled(6 * 500 + 2);
  int cases = 0;
  for (const float scale : {1.0f, 0.05f, 0.011f}) {
    for (const auto& g : glyphs) {
      if (g.n() == 0) continue;
      std::vector<float> x(g.x), y(g.y);
      for (float& v : x) v = std::round(v * scale);
      for (float& v : y) v = std::round(v * scale);
      int n = g.n(), cap = static_cast<int>(quick.size()), s1 = -1, s2 = -1;
      fkhqkgenau_(g.kinds.data(), x.data(), y.data(), n, quick.data(), cap, s1);
      exact_contours::set_always_sample(true);
      fkhqkgenau_(g.kinds.data(), x.data(), y.data(), n, sampled.data(), cap, s2);
      exact_contours::set_always_sample(false);
      ASSERT_EQ(s1, s2) << g.name << " at " << scale;
      const int length = s1 == 0 ? char_geometry::get_pair(quick.data()) : 0;
      ASSERT_TRUE(std::equal(quick.begin(), quick.begin() + length, sampled.begin()))
          << g.name << " at " << scale;
      ++cases;
    }
  }
  EXPECT_GT(cases, 10000);
}

TEST(RealGlyphs, GlyphObjectsCarryHeaderAndContours) {
  const auto& glyphs = real_glyphs::dejavu_sans();
  ASSERT_FALSE(glyphs.empty());
  for (const auto& g : glyphs) {
    if (g.name != "B") continue;
    QKCharData data;
    real_glyphs::to_char_data(g, data);
    EXPECT_EQ(data.PointCount(), g.n());
    EXPECT_EQ(data.m_nContours, 3);
    EXPECT_EQ(data.m_header[8], g.advance);
    EXPECT_EQ(data.m_lRightEdge - data.m_lLeftEdge, g.advance);
    return;
  }
  FAIL() << "no glyph B";
}

// Every glyph of the font written through rwbqk_ into one QK file (larger than the
// memory buffer, so the engine goes over to record mode on the way), the file closed,
// reopened and every glyph read back.
TEST(RealGlyphs, QKRecordRoundTripOfTheWholeFont) {
  const auto& glyphs = real_glyphs::dejavu_sans();
  ASSERT_FALSE(glyphs.empty());
  record_test::TempDir dir;
  const std::string path = dir.file("dejavu.qk");
  std::vector<qk_file_test::QKGlyph> stored(glyphs.size());
  std::vector<qk_file_test::QKGlyph> written(glyphs.size());
  {
    qk_file_test::QKFile f(91);
    ASSERT_EQ(f.create(path), 0);
    ASSERT_EQ(f.flush(), 0);
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
      qk_file_test::QKGlyph& g = written[i];
      g.k = glyphs[i].kinds;
      g.x = glyphs[i].x;
      g.y = glyphs[i].y;
      qk_file_test::make_header(g, static_cast<int>(i), static_cast<float>(glyphs[i].lsb),
                                static_cast<float>(glyphs[i].advance));
      ASSERT_EQ(f.write(g, static_cast<int>(i), "WRITE", &stored[i]), 0) << glyphs[i].name;
    }
    ASSERT_EQ(f.flush(), 0);
  }
  qk_file_test::QKFile f(91);
  ASSERT_EQ(f.open(path), 0);
  for (std::size_t i = 0; i < glyphs.size(); ++i) {
    int number = static_cast<int>(i);
    qk_file_test::QKGlyph r;
    ASSERT_EQ(f.read(number, r), 0) << glyphs[i].name;
    const auto& g = written[i];
    ASSERT_EQ(r.k, g.k) << glyphs[i].name;
    for (int p = 0; p < g.n(); ++p) {
      ASSERT_EQ(r.x[p], g.x[p] - g.h[12]) << glyphs[i].name << " point " << p;
      ASSERT_EQ(r.y[p], g.y[p]) << glyphs[i].name << " point " << p;
    }
    for (int w : {3, 7, 8, 9, 10, 11, 14, 15}) EXPECT_EQ(r.h[w], g.h[w]) << glyphs[i].name;
    EXPECT_EQ(r.h[13], g.h[13] - g.h[12]);
    const int length = char_geometry::get_pair(stored[i].area.data());
    ASSERT_EQ(char_geometry::get_pair(r.area.data()), length) << glyphs[i].name;
    EXPECT_TRUE(std::equal(r.area.begin(), r.area.begin() + length, stored[i].area.begin()))
        << glyphs[i].name;
  }
}

}  // namespace

// The bounds that the nesting levels take for a curve section before they need its arcs
// (a rectangle along the chord and its box) hold every sample of the section, and the
// samples worked out later from the kept tangents are those of the full description: on
// every curve section of four fonts, at their size and shrunk to a few units (where the
// rounding margins count most).
TEST(RealGlyphs, CurveSectionBoundsHoldTheirSamples) {
  const std::pair<const char*, const char*> fonts[] = {
      {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "DejaVuSans"},
      {"/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf", "DejaVuSerif"},
      {"/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf", "LiberationSans-Regular"},
      {"/usr/share/texmf/fonts/opentype/public/lm/lmroman10-regular.otf", "lmroman10-regular"}};
  long long biarcs = 0;
  for (const auto& [path, stem] : fonts) {
    std::string error;
    const std::vector<real_glyphs::Glyph> glyphs = real_glyphs::of_font(path, stem, &error);
    ASSERT_FALSE(glyphs.empty()) << error;
    for (const float scale : {1.0f, 0.05f, 0.011f}) {
      for (const auto& g : glyphs) {
        const int n = g.n();
        if (n < 2) continue;
        std::vector<float> x(g.x), y(g.y);
        for (float& v : x) v = std::round(v * scale);
        for (float& v : y) v = std::round(v * scale);
        const auto [x0, x1] = std::minmax_element(x.begin(), x.end());
        const auto [y0, y1] = std::minmax_element(y.begin(), y.end());
        const float size = std::max(*x1 - *x0, *y1 - *y0);
        if (size < 10) continue;
        std::vector<float> t(6 * static_cast<std::size_t>(n), 0.0f);
        float *tx = t.data(), *ty = tx + n, *gg = ty + n, *cx = gg + n, *cy = cx + n, *cl = cy + n;
        for (int first = 1; first <= n;) {
          int last = first;
          while (last < n && g.kinds[last] != 12) ++last;
          curve_tangents_(first, last, g.kinds.data(), x.data(), y.data(), tx, ty, gg, cx, cy, cl);
          for (int i = first; i < last; ++i) {
            if (g.kinds[i - 1] != 14 && g.kinds[i] != 14) continue;
            const auto c = exact_contours::check_section_bound(
                x[i - 1], y[i - 1], x[i], y[i], tx[i - 1], ty[i - 1], tx[i], ty[i], size / 100);
            ASSERT_EQ(c.outside, 0) << stem << " " << g.name << " at " << scale << ", point " << i;
            ASSERT_EQ(c.differ, 0) << stem << " " << g.name << " at " << scale << ", point " << i;
            biarcs += c.biarc ? 1 : 0;
          }
          first = last + 1;
        }
      }
    }
  }
  EXPECT_GT(biarcs, 100000);
}
