// Every QK check with correction on over every glyph of DejaVu Sans and DejaVu Sans
// Bold (converted with fontTools), each alone and all at once, and all at once over seven
// more fonts: clean under the sanitizers, and a second correction changes nothing that the
// first left.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cmath>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "corvex_checks.h"

using namespace checks_test;

namespace {

// The whole-font runs are cut into shards of every kShards-th glyph, each shard a test of
// its own, so that they spread over the cores.
constexpr int kShards = 8;

int quiet(int, const char*) { return 0; }

void check_font(const std::vector<real_glyphs::Glyph>& font, int shard) {
  ASSERT_GT(font.size(), 1000u);
  float tol[6] = {0, 30, 3, 1, 10, 1};
  int all[20];
  for (int& f : all) f = 1;
  int unstable[20] = {};
  int all_unstable = 0;
  int improve_faults = 0;
  // Every second glyph of the shard (every glyph with KORRIN_FULL_FONTS=1).
  const std::size_t stride = kShards * real_glyphs::sample_step(2);
  for (std::size_t i = static_cast<std::size_t>(shard); i < font.size(); i += stride) {
    const real_glyphs::Glyph& src = font[i];
    // Every check at once: what one check corrects, the others see; a second run with
    // every check changes nothing either.
    {
      QKCharData g;
      real_glyphs::to_char_data(src, g);
      Marks m;
      Corvex_ImproveBEPoints1(&g, tol, all, m.x, m.y, m.code, &m.count, 1, quiet);
      EXPECT_LE(m.count, 1000);
      const std::string once = snapshot(g);
      Marks m2;
      Corvex_ImproveBEPoints1(&g, tol, all, m2.x, m2.y, m2.code, &m2.count, 1, quiet);
      if (snapshot(g) != once && all_unstable++ == 0)
        ADD_FAILURE() << "all checks: second correction changed glyph " << src.name;
    }
    // The import improver's pass (open contours, one-point contours, start points,
    // extreme points) keeps the header in step with the points.
    {
      QKCharData g;
      real_glyphs::to_char_data(src, g);
      Corvex_ImproveQKPoints(&g);
      const auto pts = points(g);
      int starts = 0;
      for (const P& p : pts) starts += p.kind == 12;
      if (g.m_nContours != starts && improve_faults++ == 0)
        ADD_FAILURE() << "Corvex_ImproveQKPoints: contour count off in glyph " << src.name;
    }
    // Each check corrected twice: the second time changes nothing.
    for (int f = 0; f < 20; ++f) {
      int flags[20] = {};
      flags[f] = 1;
      QKCharData g;
      real_glyphs::to_char_data(src, g);
      Marks m;
      Corvex_ImproveBEPoints1(&g, tol, flags, m.x, m.y, m.code, &m.count, 1, quiet);
      const std::string once = snapshot(g);
      Corvex_ImproveBEPoints1(&g, tol, flags, m.x, m.y, m.code, &m.count, 1, quiet);
      if (snapshot(g) != once && unstable[f]++ == 0)
        ADD_FAILURE() << "check " << f << ": second correction changed glyph " << src.name;
    }
  }
  EXPECT_EQ(all_unstable, 0);
  EXPECT_EQ(improve_faults, 0);
  for (int f = 0; f < 20; ++f) EXPECT_EQ(unstable[f], 0) << "check " << f;
}

}  // namespace

class QKChecksOutside : public ::testing::TestWithParam<int> {};

// Every check at once and the import improver, each corrected twice, over the glyphs of
// the other fonts of the whole-font comparisons (TrueType and CFF): the second run changes
// nothing.
// Each font in two shards (every other glyph).
class QKChecksFonts : public ::testing::TestWithParam<std::tuple<std::string, int>> {};

TEST_P(QKChecksFonts, CorrectedTwice) {
  const auto& [path, shard] = GetParam();
  const auto& all_glyphs = real_glyphs::of_font(path);
  ASSERT_GT(all_glyphs.size(), 500u) << path;
  std::vector<real_glyphs::Glyph> font;
  for (std::size_t i = static_cast<std::size_t>(shard); i < all_glyphs.size(); i += 2)
    font.push_back(all_glyphs[i]);
  float tol[6] = {0, 30, 3, 1, 10, 1};
  int all[20];
  for (int& f : all) f = 1;
  const std::vector<std::string> open_cases = {};
  std::vector<std::string> checks_changed, improve_changed;
  for (const auto& src : font) {
    {
      QKCharData g;
      real_glyphs::to_char_data(src, g);
      Marks m;
      Corvex_ImproveBEPoints1(&g, tol, all, m.x, m.y, m.code, &m.count, 1, quiet);
      const std::string once = snapshot(g);
      Marks m2;
      Corvex_ImproveBEPoints1(&g, tol, all, m2.x, m2.y, m2.code, &m2.count, 1, quiet);
      if (snapshot(g) != once &&
          std::find(open_cases.begin(), open_cases.end(), src.name) == open_cases.end())
        checks_changed.push_back(src.name);
    }
    {
      QKCharData g;
      real_glyphs::to_char_data(src, g);
      Corvex_ImproveQKPoints(&g);
      const std::string once = snapshot(g);
      Corvex_ImproveQKPoints(&g);
      if (snapshot(g) != once) improve_changed.push_back(src.name);
    }
  }
  auto list = [](const std::vector<std::string>& v) {
    std::string s;
    for (const auto& n : v) s += " " + n;
    return s;
  };
  EXPECT_TRUE(checks_changed.empty()) << "second correction changed:" << list(checks_changed);
  EXPECT_TRUE(improve_changed.empty()) << "second Corvex_ImproveQKPoints changed:"
                                       << list(improve_changed);
}

INSTANTIATE_TEST_SUITE_P(
    Fonts, QKChecksFonts,
    ::testing::Combine(::testing::ValuesIn(real_glyphs::more_fonts()), ::testing::Range(0, 2)),
    [](const ::testing::TestParamInfo<std::tuple<std::string, int>>& info) {
      const std::string& path = std::get<0>(info.param);
      std::string name = path.substr(path.rfind('/') + 1);
      name = name.substr(0, name.rfind('.'));
      for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      return name + "_" + std::to_string(std::get<1>(info.param));
    });

TEST_P(QKChecksOutside, DejaVuSansCorrectedTwice) {
  check_font(real_glyphs::dejavu_sans(), GetParam());
}
TEST_P(QKChecksOutside, DejaVuSansBoldCorrectedTwice) {
  check_font(real_glyphs::dejavu_sans_bold(), GetParam());
}
INSTANTIATE_TEST_SUITE_P(Shard, QKChecksOutside, ::testing::Range(0, kShards));

TEST(QKChecksReportOnly, ReportOnlyLeavesEveryGlyph) {
  float tol[6] = {0, 30, 3, 1, 10, 1};
  int flags[20];
  for (int& f : flags) f = 1;
  for (const auto& src : real_glyphs::dejavu_sans()) {
    QKCharData g;
    real_glyphs::to_char_data(src, g);
    const std::string before = snapshot(g);
    Marks m;
    Corvex_ImproveBEPoints1(&g, tol, flags, m.x, m.y, m.code, &m.count, 0, quiet);
    ASSERT_EQ(snapshot(g), before) << src.name;
  }
}

// Glyphs whose corrections do not settle in a few runs: DejaVu Serif u1D442 (the start
// point walks on from extreme to extreme for a while) and Latin Modern Roman yen (two
// states, one run after the other, for ever). Corrected twice, the second run changes
// nothing.
TEST(QKChecksSettle, GlyphsOfLongOrEndlessCorrection) {
  const std::pair<const char*, const char*> cases[] = {
      {"/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf", "u1D442"},
      {"/usr/share/texmf/fonts/opentype/public/lm/lmroman10-regular.otf", "yen"},
  };
  float tol[6] = {0, 30, 3, 1, 10, 1};
  int all[20];
  for (int& f : all) f = 1;
  for (const auto& [font, name] : cases) {
    const real_glyphs::Glyph* src = real_glyphs::find(real_glyphs::of_font(font), name);
    ASSERT_NE(src, nullptr) << font << " " << name;
    QKCharData g;
    real_glyphs::to_char_data(*src, g);
    Marks m;
    Corvex_ImproveBEPoints1(&g, tol, all, m.x, m.y, m.code, &m.count, 1, quiet);
    const std::string once = snapshot(g);
    EXPECT_NE(once, [&] {
      QKCharData input;
      real_glyphs::to_char_data(*src, input);
      return snapshot(input);
    }()) << name << ": the first run corrects";
    Marks m2;
    Corvex_ImproveBEPoints1(&g, tol, all, m2.x, m2.y, m2.code, &m2.count, 1, quiet);
    EXPECT_EQ(snapshot(g), once) << name;
  }
}

// The checks keep working storage from call to call (and per thread): what one call
// learnt must not reach the next. Every 23rd glyph of DejaVu Sans, corrected with every
// check, gives the same glyph, marks and messages after a 5000-point curved contour and
// the other glyphs in either order as in a thread of its own, where it is the first call.
TEST(QKChecksCalls, ResultsDoNotDependOnEarlierCalls) {
  const auto& font = real_glyphs::dejavu_sans();
  ASSERT_GT(font.size(), 1000u);
  std::vector<const real_glyphs::Glyph*> glyphs;
  for (std::size_t i = 0; i < font.size(); i += 23) glyphs.push_back(&font[i]);
  // a large curved contour first, so that the kept storage has grown past every glyph
  real_glyphs::Glyph ring;
  ring.name = "ring";
  ring.advance = 12000;
  for (int i = 0; i <= 5000; ++i) {
    const double a = 2 * 3.14159265358979 * (i % 5000) / 5000;
    const double r = 5000 + 300 * std::sin(7 * a);
    ring.kinds.push_back(static_cast<short>(i == 0 ? 12 : 14));
    ring.x.push_back(static_cast<float>(std::lround(6000 + r * std::cos(a))));
    ring.y.push_back(static_cast<float>(std::lround(6000 + r * std::sin(a))));
  }
  auto result = [](const real_glyphs::Glyph& src) {
    float tol[6] = {0, 30, 3, 1, 10, 1};
    int all[20];
    for (int& f : all) f = 1;
    QKCharData g;
    real_glyphs::to_char_data(src, g);
    Marks m;
    messages().clear();
    Corvex_ImproveBEPoints1(&g, tol, all, m.x, m.y, m.code, &m.count, 1, record);
    std::string s = snapshot(g);
    for (int i = 0; i < m.count; ++i)
      s += std::to_string(m.code[i]) + " " + std::to_string(m.x[i]) + " " + std::to_string(m.y[i]) + ";";
    for (const auto& text : messages()) s += text + "\n";
    return s;
  };
  result(ring);
  std::vector<std::string> forward, backward(glyphs.size());
  for (const auto* g : glyphs) forward.push_back(result(*g));
  result(ring);
  for (std::size_t i = glyphs.size(); i-- > 0;) backward[i] = result(*glyphs[i]);
  for (std::size_t i = 0; i < glyphs.size(); ++i) {
    EXPECT_EQ(forward[i], backward[i]) << glyphs[i]->name << ": other order";
    if (i % 4 != 0) continue;  // a thread of its own for every fourth
    std::string alone;
    std::thread([&] { alone = result(*glyphs[i]); }).join();
    EXPECT_EQ(forward[i], alone) << glyphs[i]->name << ": first call of a thread";
  }
}
