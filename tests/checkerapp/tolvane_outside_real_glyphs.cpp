// The stem module on real glyphs: QK fonts imported by the converter at em 1000 from TeX
// Gyre Heros and Termes and Latin Modern lmr10 and lmss10, scaled to the module's 15000-unit em, prepared by the engine's own
// outline steps; the curve, curve-to-straight and diagonal pairs against the widths Shapely
// measures on the glyph's drawn outline (check_stem_widths.py).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "analysis_steps.h"
#include "qkbe_display.h"
#include "qkbe_test.h"
#include "real_glyphs.h"
#include "run_command.h"
#include "scoped_temp_dir.h"
#include "stem_real_glyphs.h"
#include "stem_sections.h"
#include "cff_import.h"
#include "type1_import.h"

namespace {

bool have(const char* path) { return std::ifstream(path).good(); }

constexpr double kScale = 15.0;  // em 1000 to the module's 15000

// The section pass and the diagonal stems of a character.
void prepare(const qkbe_test::Char& c, StemFixture& p) {
  prepare_qk_char(c, p, kScale);
  if (p.status != 0) return;
  p.status = analyse_section_stems(p.outline, p.work, p.sections);
  if (p.status == 0) p.status = find_diagonal_stems(p.outline, p.work, p.pairs);
}

// The points of the outline from a to b (along the contour, in index order).
void put_points(std::ostream& out, const StemOutline& o, int a, int b) {
  const int lo = std::min(a, b), hi = std::max(a, b);
  out << " " << (hi - lo + 1);
  for (int i = lo; i <= hi; ++i) out << " " << o.x[i] << " " << o.y[i];
}

void dump_pairs(std::ostream& out, const char* kind, const StemPairList& l, const StemOutline& o, bool width) {
  for (int k = 0; k < l.count; ++k) {
    out << "pair " << kind << " " << (width ? l.width[k] : 0.0);
    for (int j = 0; j < 8; ++j) out << " " << l.coords[8 * k + j];
    put_points(out, o, l.a_start[k], l.a_end[k]);
    put_points(out, o, l.b_of_start[k], l.b_of_end[k]);
    out << "\n";
  }
}

// Imports a CFF or Type 1 font as a QK font at em 1000.
bool import_qk(const std::string& path, const std::string& target, const std::string& kfm) {
  return import_font_em1000(path, target, kfm, true);
}

using FontCase = StemFontCase;

class StemRealGlyphs : public ::testing::TestWithParam<FontCase> {};

TEST_P(StemRealGlyphs, PairsMatchShapely) {
  const FontCase fc = GetParam();
  if (!have(fc.path)) GTEST_SKIP() << fc.path << " is not installed";
  ScopedTempDir tmp;
  const std::string font = tmp / "font.qk", dump = tmp / "stems.txt";
  ASSERT_TRUE(import_qk(fc.path, font, tmp / "font.kfm"));
  const qkbe_test::Font f = qkbe_test::read_font(font, true);
  ASSERT_EQ(f.status, 0);
  const std::map<int, const char*> wanted = {
      {115, "O"}, {315, "o"}, {103, "C"}, {104, "D"}, {314, "n"}, {308, "h"}, {302, "b"}, {304, "d"},
      {122, "V"}, {123, "W"}, {322, "v"}, {323, "w"}, {324, "x"}, {101, "A"}, {114, "N"}};
  std::ofstream out(dump);
  int seen = 0;
  for (const auto& c : f.chars) {
    const auto it = wanted.find(c.number);
    if (it == wanted.end()) continue;
    ++seen;
    StemFixture p;
    prepare(c, p);
    ASSERT_EQ(p.status, 0) << it->second;
    out << "char " << it->second << "\n";
    for (const auto& poly : qkbe_test::qk_polygons(c)) {
      out << "poly " << poly.size();
      for (const auto& v : poly) out << " " << v.first * kScale << " " << v.second * kScale;
      out << "\n";
    }
    dump_pairs(out, "curve", p.sections.curve_pairs, p.outline, true);
    dump_pairs(out, "horizontal", p.sections.horizontal_pairs, p.outline, true);
    dump_pairs(out, "vertical", p.sections.vertical_pairs, p.outline, true);
    dump_pairs(out, "slanted", p.sections.slanted_pairs, p.outline, true);
    dump_pairs(out, "diagonal", p.pairs.pairs, p.outline, false);
  }
  out.close();
  EXPECT_EQ(seen, static_cast<int>(wanted.size()));
  std::string text;
  const int st = run_command(std::string("/usr/bin/python3 ") + KORRIN_SOURCE_DIR + "/tests/checkerapp/check_stem_widths.py " +
                         dump,
                     &text);
  EXPECT_EQ(st, 0) << text;
  std::printf("%s", text.c_str());
}

INSTANTIATE_TEST_SUITE_P(Fonts, StemRealGlyphs,
                         ::testing::Values(FontCase{"/usr/share/texmf/fonts/opentype/public/tex-gyre/"
                                                    "texgyreheros-regular.otf",
                                                    "heros"},
                                           FontCase{"/usr/share/texmf/fonts/opentype/public/tex-gyre/"
                                                    "texgyretermes-regular.otf",
                                                    "termes"},
                                           FontCase{"/usr/share/texmf/fonts/type1/public/lm/lmr10.pfb", "lmr10"},
                                           FontCase{"/usr/share/texmf/fonts/type1/public/lm/lmss10.pfb", "lmss10"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Every glyph of the TeX Gyre and Latin Modern fonts (every twenty-fifth font; all 125 with
// KORRIN_FULL_FONTS=1) runs through the section pass and the diagonal stems cleanly.
TEST(StemRealGlyphs, EveryGlyphOfTheLibraryFonts) {
  const std::vector<std::string> fonts = library_fonts_to_run();
  if (fonts.empty()) GTEST_SKIP() << "no TeX Gyre or Latin Modern fonts";
  int glyphs = 0, pairs = 0;
  for (std::size_t i = 0; i < fonts.size(); ++i) {
    ScopedTempDir tmp;
    if (!import_qk(fonts[i], tmp / "font.qk", tmp / "font.kfm")) {
      ADD_FAILURE() << fonts[i] << " was not imported";
      continue;
    }
    const qkbe_test::Font f = qkbe_test::read_font(tmp / "font.qk", true);
    ASSERT_EQ(f.status, 0) << fonts[i];
    for (const auto& c : f.chars) {
      StemFixture p;
      prepare(c, p);
      EXPECT_EQ(p.status, 0) << fonts[i] << " " << c.number;
      ++glyphs;
      pairs += p.sections.curve_pairs.count + p.pairs.pairs.count;
    }
  }
  std::printf("%d glyphs of %zu fonts, %d curve and diagonal pairs\n", glyphs, fonts.size(), pairs);
}

}  // namespace
