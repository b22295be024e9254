#include <gtest/gtest.h>

#include <vector>

#include "char_geometry.h"
#include "exact_contours.h"
#include "real_glyphs.h"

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

}  // namespace
