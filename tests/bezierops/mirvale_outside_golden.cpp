// Bezier-to-QK results held to stored per-glyph digests over six real fonts: the faster
// measures of a section (its total turning, the parameter of a tangent direction) give
// the conversions the same points and kinds, bit for bit, as the sampled sums and the
// bisections they replaced. The digests were made by the earlier code (see
// golden_digests.h for how to make them anew).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "be_glyphs.h"
#include "be_records.h"
#include "be_to_qk.h"
#include "golden_digests.h"
#include "outline_toolbox.h"

namespace {

struct Font {
  const char* name;  // the golden file
  const char* path;
};

const Font kFonts[] = {
    {"betoqk_dejavusans", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"},
    {"betoqk_dejavuserif", "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf"},
    {"betoqk_liberationsans", "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf"},
    {"betoqk_texgyreheros", "/usr/share/texmf/fonts/opentype/public/tex-gyre/texgyreheros-regular.otf"},
    {"betoqk_texgyretermes", "/usr/share/texmf/fonts/opentype/public/tex-gyre/texgyretermes-regular.otf"},
    {"betoqk_lmroman", "/usr/share/texmf/fonts/opentype/public/lm/lmroman10-regular.otf"},
};

using Routine = int (*)(const std::int16_t*, const float&, const short*, const float*,
                        const float*, short*, float*, float*, const int&, int&, int&);

// The digest of the three curve-point conversions of one glyph, with the working copies'
// changes to the caller's kinds.
std::uint64_t digest_of(const be_glyphs::Glyph& src) {
  golden::Digest d;
  const int n = src.n();
  int contours = 0;
  for (short v : src.kinds) contours += v == 12;
  std::vector<std::int16_t> area(2 + 6 * static_cast<std::size_t>(contours) + 6, 0);
  build_contour_headers_(src.kinds.data(), n, area.data());
  const int capacity = 30000;
  std::vector<short> k(capacity);
  std::vector<float> x(capacity), y(capacity);
  for (Routine routine : {Routine(betoqk_), Routine(betoqk_corners_), Routine(betoqknostpcor_)}) {
    std::vector<short> kinds = src.kinds;
    std::vector<float> bx = src.x, by = src.y;
    int count = -1, status = -1;
    const float scale = 1.5f;
    routine(area.data(), scale, kinds.data(), bx.data(), by.data(), k.data(), x.data(), y.data(),
            capacity, count, status);
    d.value(status);
    d.array(k.data(), count);
    d.array(x.data(), count);
    d.array(y.data(), count);
  }
  return d.h;
}

class BetoqkGolden : public ::testing::TestWithParam<Font> {};

TEST_P(BetoqkGolden, SameResultsAsBefore) {
  const Font& font = GetParam();
  std::string error;
  const auto& glyphs = be_glyphs::of_font(font.path, &error);
  ASSERT_GT(glyphs.size(), 300u) << error;
  golden::check_font(font.name, glyphs, 11, digest_of);
}

INSTANTIATE_TEST_SUITE_P(Fonts, BetoqkGolden, ::testing::ValuesIn(kFonts),
                         [](const ::testing::TestParamInfo<Font>& info) {
                           return std::string(info.param.name + 7);
                         });

}  // namespace
