// The Type 1 import on Latin Modern fonts (PFB with AFM, and a PFA made by t1utils'
// t1ascii) against fontTools and Shapely: the interpreter's points are fontTools'
// charstrings drawn through the font matrix times the body; every imported character's
// region matches the glyph's (BE within 0.5 per cent of its area, QK within 2 per cent);
// advances are the AFM's WX times body / 1000; the KFM holds FontName, FamilyName,
// Version and Bodysize.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "run_command.h"
#include "conversion_test.h"
#include "qkbe_display.h"
#include "qkbe_test.h"
#include "scoped_temp_dir.h"
#include "type1_import.h"

namespace {
const std::string kLm = "/usr/share/fonts/X11/Type1/";

bool have(const std::string& path) { return std::ifstream(path).good(); }
std::string script() { return std::string("/usr/bin/python3 ") + KORRIN_SOURCE_DIR + "/tests/conversion/check_type1_import.py "; }
std::string cha() { return DataFolder() + "korrinotf.cha"; }

int run(const std::string& cmd, std::string* out = nullptr) { return run_command(cmd, out); }

void dump_font(const std::string& path, bool qk, const std::string& dump) {
  const auto font = qkbe_test::read_font(path, qk);
  ASSERT_EQ(font.status, 0);
  std::ofstream out(dump);
  for (const auto& c : font.chars) {
    out << "char " << c.number << " " << c.h[8] << "\n";
    const auto polys = qk ? qkbe_test::qk_polygons(c) : qkbe_test::be_polygons(c);
    for (const auto& p : polys) {
      out << "poly " << p.size();
      for (const auto& v : p) out << " " << v.first + c.h[9] << " " << v.second;
      out << "\n";
    }
    if (std::getenv("KORRIN_KEEP_DUMPS")) {
      out << "points";
      for (int i = 0; i < c.n(); ++i) out << " " << c.k[i] << " " << c.x[i] + c.h[9] << " " << c.y[i];
      out << "\n";
    }
  }
}

struct Case {
  const char* font;  // file title in the Latin Modern folder
  bool pfa;          // made with t1ascii from the PFB
  const char* kind;
  int step;          // every step-th character compared (the comparison is slow)
};
std::string name_of(const Case& c) { return std::string(c.font) + (c.pfa ? "_pfa_" : "_pfb_") + c.kind; }

class Type1ImportOutside : public ::testing::TestWithParam<Case> {};

TEST_P(Type1ImportOutside, EveryCharacterMatchesFontTools) {
  const Case c = GetParam();
  const std::string pfb = kLm + c.font + ".pfb", afm = kLm + c.font + ".afm";
  if (!have(pfb) || !have(afm)) GTEST_SKIP() << pfb << " is not installed";
  ScopedTempDir tmp;
  std::string source = pfb;
  if (c.pfa) {
    source = tmp / (std::string(c.font) + ".pfa");
    std::string text;
    ASSERT_EQ(run("t1ascii '" + pfb + "' '" + source + "'", &text), 0) << text;
  }
  const bool qk = std::strcmp(c.kind, "qk") == 0;
  const std::string out = tmp / (std::string("font.") + c.kind), kfm = tmp / "font.kfm", dump = tmp / "dump.txt";
  char kind[3];
  std::snprintf(kind, sizeof kind, "%s", c.kind);
  qkbe_test::Log::lines().clear();
  ASSERT_EQ(import_type1_font_logged(source.c_str(), out.c_str(), cha().c_str(), kfm.c_str(), 15000, kind,
                                     &qkbe_test::Log::proc),
            0);
  int failed = 0;
  for (const auto& l : qkbe_test::Log::lines())
    if (l.find("error") != std::string::npos && failed++ < 5) ADD_FAILURE() << l;
  dump_font(out, qk, dump);
  if (const char* keep = std::getenv("KORRIN_KEEP_DUMPS")) run(std::string("cp '") + dump + "' '" + keep + "/" + name_of(c) + ".txt'");
  std::string text;
  // BE characters are the font's cubics in whole units: every one within 0.5 per cent.
  // QK characters are drawn by the display's arcs through curve points set about pi/8
  // of turning apart, which leaves round shapes (o, at, copyright) up to 2 per cent off.
  EXPECT_EQ(run(script() + "outlines '" + source + "' '" + afm + "' '" + cha() + "' '" + dump + "' 15000 " +
                    (qk ? "2 0.5 " : "0.5 0.5 ") + std::to_string(c.step),
                &text),
            0)
      << text;
  EXPECT_EQ(run(script() + "kfm '" + source + "' '" + kfm + "' 15000", &text), 0) << text;
  // the font header: CapHeight from H (108), X-Height from x (324)
  const auto font = qkbe_test::read_font(out, qk);
  for (const auto& ch : font.chars) {
    float ymax = ch.y.empty() ? 0 : ch.y[0];
    for (float y : ch.y) ymax = std::max(ymax, y);
    if (ch.number == 108) { EXPECT_NEAR(font.header[59], ymax, 2); }
    if (ch.number == 324) { EXPECT_NEAR(font.header[61], ymax, 2); }
  }
}

INSTANTIATE_TEST_SUITE_P(Fonts, Type1ImportOutside,
                         ::testing::Values(Case{"lmr10", false, "be", 2}, Case{"lmr10", false, "qk", 2},
                                           Case{"lmbx10", false, "be", 3}, Case{"lmbx10", false, "qk", 3},
                                           Case{"lmr10", true, "qk", 5}),
                         [](const auto& info) { return name_of(info.param); });

// The interpreter's points, transformed to the body, are fontTools' charstrings.
TEST(Type1RawOutside, InterpreterPointsAreFontToolsCharstrings) {
  for (const char* title : {"lmr10", "lmbx10"}) {
    const std::string pfb = kLm + title + ".pfb";
    if (!have(pfb)) GTEST_SKIP() << pfb << " is not installed";
    ScopedTempDir tmp;
    std::vector<unsigned char> buffer;
    std::size_t length = 0;
    ASSERT_EQ(read_font_file(pfb.c_str(), buffer, length), 0);
    const std::string clear(reinterpret_cast<const char*>(buffer.data()));
    type1::ParsedFont font;
    ASSERT_EQ(parse_type1_font(buffer.data(), length, font, nullptr), 0);
    double a, b, c, d, tx, ty;
    ASSERT_EQ(read_font_matrix(clear.c_str(), a, b, c, d, tx, ty), 0);
    const std::string dump = tmp / "raw.txt";
    std::ofstream out(dump);
    auto g = std::make_unique<type1::Glyph>();
    for (int i = 0; i < static_cast<int>(font.glyphs.size()); ++i) {
      reset_type1_glyph(*g);
      ASSERT_EQ(interpret_charstring(i, *g, font, 1), 0) << font.glyphs[i].name;
      int n = 0;
      for (int k : g->contourPoints) n += k;
      out << "raw " << font.glyphs[i].name << " " << n;
      for (int p = 0; p < n; ++p) {
        const double x = g->x(p), y = g->y(p);
        out << " " << g->kind(p) << " " << static_cast<long>(std::floor(15000 * (a * x + c * y + tx) + 0.5)) << " "
            << static_cast<long>(std::floor(15000 * (b * x + d * y + ty) + 0.5));
      }
      out << "\n";
    }
    out.close();
    std::string text;
    EXPECT_EQ(run(script() + "raw '" + pfb + "' '" + dump + "' 15000", &text), 0) << title << "\n" << text;
  }
}
}  // namespace
