// Grey bitmaps of every glyph of real fonts at 16 and 48 pixels per em (and at 9, 27 and
// 100), against stored reference lists (a hash of each glyph's bitmap and its size).
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "grey_reference.h"
#include "real_glyphs.h"
#include "reference_outputs.h"

namespace {

using reference_outputs::FontSpec;
using reference_outputs::Hash;

class GreyReference : public ::testing::TestWithParam<FontSpec> {};

// The bitmaps of every glyph at the given sizes as lines of the list.
std::vector<std::string> BitmapLines(const FontSpec& spec, std::initializer_list<int> sizes) {
  std::string error;
  const std::vector<real_glyphs::Glyph> glyphs = real_glyphs::of_font(spec.path, spec.stem, &error);
  EXPECT_FALSE(glyphs.empty()) << error;
  grey_reference::Work work;
  std::vector<std::string> lines;
  for (const real_glyphs::Glyph& g : glyphs) {
    std::string line = std::to_string(g.index);
    for (int perEm : sizes) {
      Hash h;
      if (g.n() > 3) {
        const grey_reference::Ours o = grey_reference::OurBitmap(work, g, spec.upem, perEm);
        h.value(o.width);
        h.value(o.height);
        h.value(o.k);
        h.array(o.levels.data(), o.levels.size());
        h.value(work.n);
        h.array(work.kinds.data(), static_cast<std::size_t>(std::max(work.n, 0)));
      }
      line += " " + h.hex();
    }
    lines.push_back(line);
  }
  return lines;
}

TEST_P(GreyReference, EveryGlyphGivesTheStoredBitmap) {
  const FontSpec& spec = GetParam();
  reference_outputs::check(std::string("grey-") + spec.key, BitmapLines(spec, {16, 48}));
}

// Small and large sizes (a few cells a stem; long crossing lists a column).
TEST_P(GreyReference, EveryGlyphGivesTheStoredBitmapAtOtherSizes) {
  const FontSpec& spec = GetParam();
  reference_outputs::check(std::string("grey-sizes-") + spec.key, BitmapLines(spec, {9, 27, 100}));
}

INSTANTIATE_TEST_SUITE_P(Fonts, GreyReference, ::testing::ValuesIn(reference_outputs::kFonts),
                         [](const auto& info) { return std::string(info.param.key); });

}  // namespace
