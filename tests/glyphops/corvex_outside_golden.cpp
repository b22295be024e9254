// The QK checks held to stored per-glyph digests over six real fonts: every check at once,
// correcting and reporting, and the import improver give the same glyphs, marks and
// messages as the code the digests were made with (see golden_digests.h for how to make
// them anew). Guards the speed work on the checks: boxes and biarcs built once, candidate
// pairs by a sweep, tangents shared between checks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "corvex_checks.h"
#include "golden_digests.h"

using namespace checks_test;

namespace {

struct Font {
  const char* name;  // the golden file
  const char* path;
};

const Font kFonts[] = {
    {"qkchecks_dejavusans", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"},
    {"qkchecks_dejavuserif", "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf"},
    {"qkchecks_liberationsans", "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf"},
    {"qkchecks_texgyreheros", "/usr/share/texmf/fonts/opentype/public/tex-gyre/texgyreheros-regular.otf"},
    {"qkchecks_texgyretermes", "/usr/share/texmf/fonts/opentype/public/tex-gyre/texgyretermes-regular.otf"},
    {"qkchecks_lmroman", "/usr/share/texmf/fonts/opentype/public/lm/lmroman10-regular.otf"},
};

void add_run(golden::Digest& d, const Marks& m) {
  d.value(m.count);
  d.array(m.x, m.count);
  d.array(m.y, m.count);
  d.array(m.code, m.count);
  d.value(static_cast<int>(messages().size()));
  for (const auto& s : messages()) d.text(s);
}

std::uint64_t digest_of(const real_glyphs::Glyph& src) {
  golden::Digest d;
  float tol[6] = {0, 30, 3, 1, 10, 1};
  int all[20];
  for (int& f : all) f = 1;
  for (int correct : {1, 0}) {
    QKCharData g;
    real_glyphs::to_char_data(src, g);
    Marks m;
    messages().clear();
    Corvex_ImproveBEPoints1(&g, tol, all, m.x, m.y, m.code, &m.count, correct, record);
    add_run(d, m);
    d.text(snapshot(g));
  }
  QKCharData g;
  real_glyphs::to_char_data(src, g);
  Corvex_ImproveQKPoints(&g);
  d.text(snapshot(g));
  return d.h;
}

class QKChecksGolden : public ::testing::TestWithParam<Font> {};

TEST_P(QKChecksGolden, SameResultsAsBefore) {
  const Font& font = GetParam();
  std::string error;
  const auto& glyphs = real_glyphs::of_font(font.path, &error);
  ASSERT_GT(glyphs.size(), 300u) << error;
  golden::check_font(font.name, glyphs, 29, digest_of);
}

INSTANTIATE_TEST_SUITE_P(Fonts, QKChecksGolden, ::testing::ValuesIn(kFonts),
                         [](const ::testing::TestParamInfo<Font>& info) {
                           return std::string(info.param.name + 9);
                         });

}  // namespace
