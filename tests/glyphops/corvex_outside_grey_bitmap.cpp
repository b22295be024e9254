// Grey bitmaps of the glyphs of DejaVu Sans beside FreeType's rendering of the same
// outlines at the same size (label "outside").
#include <gtest/gtest.h>

#include <cstdio>

#include "grey_reference.h"
#include "real_glyphs.h"

namespace {

struct Totals {
  long glyphs = 0, inner = 0, innerBad = 0, edge = 0;
  double edgeDiff = 0;
  long shifted = 0;  // glyphs that matched best one pixel off our placement
};

Totals CompareFont(int perEm, std::size_t limit) {
  Totals t;
  std::string error;
  const auto& glyphs = real_glyphs::dejavu_sans(&error);
  EXPECT_FALSE(glyphs.empty()) << error;
  grey_reference::FreeTypeGlyphs ft(real_glyphs::font_path());
  EXPECT_TRUE(ft.ok());
  if (!ft.ok()) return t;
  grey_reference::Work work;
  const std::size_t step = glyphs.size() > limit ? glyphs.size() / limit : 1;
  for (std::size_t i = 0; i < glyphs.size(); i += step) {
    const real_glyphs::Glyph& g = glyphs[i];
    if (g.n() <= 3) continue;
    const grey_reference::Ours ours = grey_reference::OurBitmap(work, g, ft.upem(), perEm);
    if (ours.width == 0) continue;
    // Our placement, and one pixel to either side in case the exact extent reaches
    // left of the points.
    grey_reference::Agreement best;
    int bestDx = 0;
    bool first = true;
    for (int dx : {0, 1, -1}) {
      FT_Outline outline;
      if (!ft.Outline(g.index, perEm, ours.x0, ours.k, dx, outline)) continue;
      const auto cov = ft.Coverage(outline, ours.width, ours.height);
      FT_Outline_Done(ft.lib, &outline);
      const auto a = grey_reference::Compare(ours.levels, cov, ours.width, ours.height);
      if (first || a.innerBad < best.innerBad || (a.innerBad == best.innerBad && a.edgeDiff < best.edgeDiff)) {
        best = a;
        bestDx = dx;
        first = false;
      }
    }
    if (perEm <= 150) {
      EXPECT_EQ(best.innerBad, 0) << g.name << " at " << perEm;
    }
    ++t.glyphs;
    t.inner += best.inner;
    t.innerBad += best.innerBad;
    t.edge += best.edge;
    t.edgeDiff += best.edgeDiff;
    t.shifted += bestDx != 0;
  }
  std::printf("%d px/em: %ld glyphs, %ld inner pixels (%ld off by more than one level), %ld edge pixels "
              "(mean difference %.2f levels), %ld glyphs placed one pixel off\n",
              perEm, t.glyphs, t.inner, t.innerBad, t.edge, t.edge ? t.edgeDiff / t.edge : 0.0, t.shifted);
  return t;
}

}  // namespace

TEST(GreyBitmapFreeType, AgreesWithFreeTypeOnDejaVuSansAtCellSize) {
  const Totals t = CompareFont(48, 100000);
  EXPECT_GT(t.glyphs, 1000);
  EXPECT_EQ(t.innerBad, 0);
  EXPECT_LT(t.edgeDiff / double(t.edge), 1.5);
  EXPECT_LT(t.shifted, t.glyphs / 20);
}

TEST(GreyBitmapFreeType, AgreesWithFreeTypeAtLargeSizes) {
  const Totals t = CompareFont(150, 200);
  EXPECT_GT(t.glyphs, 100);
  EXPECT_EQ(t.innerBad, 0);
  EXPECT_LT(t.edgeDiff / double(t.edge), 1.5);
  // At 400 pixels per em a pixel is 5 font units: where the QK curve through the
  // on-curve and mid points leaves the quadratic by more than that, a few pixels next
  // to the edge differ. They stay below one in ten thousand.
  const Totals big = CompareFont(400, 200);
  EXPECT_GT(big.glyphs, 100);
  EXPECT_LT(double(big.innerBad), 1e-4 * double(big.inner));
  EXPECT_LT(big.edgeDiff / double(big.edge), 1.5);
}
