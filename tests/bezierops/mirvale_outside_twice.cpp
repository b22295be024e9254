// The BE point improver corrects once for all: with every check, correcting, a second run
// over its own result changes no glyph of seven fonts (TrueType fonts with their quadratic
// sections raised to cubics). Every 13th glyph; every glyph with KORRIN_FULL_FONTS=1.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "be_checks.h"
#include "be_glyphs.h"
#include "golden_digests.h"
#include "probe_glyph_io.h"
#include "real_glyphs.h"

namespace {

class BeImproverTwice : public ::testing::TestWithParam<std::string> {};

TEST_P(BeImproverTwice, SecondRunChangesNothing) {
  std::string error;
  const auto& glyphs = be_glyphs::of_font(GetParam(), &error);
  ASSERT_GT(glyphs.size(), 300u) << error;
  std::vector<float> px(1000), py(1000);
  std::vector<int> pc(1000);
  float tol[6] = {1, 1, 1, 1, 5, 0};
  std::vector<int> flags(20, 1);
  flags[19] = 0;
  std::vector<std::string> changed;
  const std::size_t stride = golden::full_fonts() ? 1 : 13;
  for (std::size_t i = 0; i < glyphs.size(); i += stride) {
    if (glyphs[i].n() == 0) continue;
    QKCharData g;
    be_glyphs::to_char_data(glyphs[i], g);
    int count = 0;
    Mirvale_ImproveBEPoints1(&g, tol, flags.data(), px.data(), py.data(), pc.data(), &count, 1,
                             nullptr);
    const std::string once = probe_glyph_io::snapshot(g);
    count = 0;
    Mirvale_ImproveBEPoints1(&g, tol, flags.data(), px.data(), py.data(), pc.data(), &count, 1,
                             nullptr);
    if (probe_glyph_io::snapshot(g) != once) changed.push_back(glyphs[i].name);
  }
  EXPECT_TRUE(changed.empty()) << changed.size() << " glyphs changed by a second run:"
                               << golden::names(changed);
}

// The fonts of the QK checks' second-run test.
INSTANTIATE_TEST_SUITE_P(Fonts, BeImproverTwice, ::testing::ValuesIn(real_glyphs::more_fonts()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           std::string name = info.param;
                           name = name.substr(name.rfind('/') + 1);
                           name = name.substr(0, name.rfind('.'));
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

}  // namespace
