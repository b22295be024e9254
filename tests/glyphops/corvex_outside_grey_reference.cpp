// Grey bitmaps of every glyph of real fonts at 16 and 48 pixels per em, against stored
// reference lists (a hash of each glyph's bitmap and its size).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "grey_reference.h"
#include "real_glyphs.h"
#include "reference_outputs.h"

namespace {

using reference_outputs::FontSpec;
using reference_outputs::Hash;

class GreyReference : public ::testing::TestWithParam<FontSpec> {};

TEST_P(GreyReference, EveryGlyphGivesTheStoredBitmap) {
  const FontSpec& spec = GetParam();
  std::string error;
  const std::vector<real_glyphs::Glyph> glyphs = real_glyphs::of_font(spec.path, spec.stem, &error);
  ASSERT_FALSE(glyphs.empty()) << error;
  grey_reference::Work work;
  std::vector<std::string> lines;
  for (const real_glyphs::Glyph& g : glyphs) {
    std::string line = std::to_string(g.index);
    for (int perEm : {16, 48}) {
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
  reference_outputs::check(std::string("grey-") + spec.key, lines);
}

INSTANTIATE_TEST_SUITE_P(Fonts, GreyReference, ::testing::ValuesIn(reference_outputs::kFonts),
                         [](const auto& info) { return std::string(info.param.key); });

}  // namespace
