// The edit properties on the glyphs of a real font (DejaVu Sans through fontTools).
#include <gtest/gtest.h>

#include <random>

#include "corvex_edit_properties.h"
#include "real_glyphs.h"

using corvex_test::HeadersMatchPoints;
using corvex_test::Points;
using corvex_test::TestGlyph;

namespace {

// Samples every 17th glyph, rebuilds it point by point as a test glyph, and runs the edit
// properties on it once its headers match its points.
TEST(EditPropertiesRealFont, DejaVuSansGlyphsKeepTheirHeaders) {
  std::string error;
  const auto& glyphs = real_glyphs::dejavu_sans(&error);
  ASSERT_FALSE(glyphs.empty()) << error;
  std::mt19937 rnd(1215);
  int tried = 0;
  for (std::size_t i = 0; i < glyphs.size(); i += 17) {
    const auto& src = glyphs[i];
    if (src.n() < 2) continue;
    Points p;
    for (int k = 0; k < src.n(); ++k) p.add(src.kinds[k], src.x[k], src.y[k]);
    TestGlyph t(p);
    ASSERT_TRUE(HeadersMatchPoints(t)) << src.name;
    ++tried;
    if (!corvex_test::run_edit_properties(t, rnd, 30, src.name)) break;
  }
  // With a stride of 17, passing 100 takes at least 1701 glyphs in the font, and an early break
  // can miss it too.
  EXPECT_GT(tried, 100);
}

}  // namespace
