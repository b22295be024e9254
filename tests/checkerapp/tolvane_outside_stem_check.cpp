// The stem and serif width check on real fonts: Latin Modern (PFB) and TeX Gyre (OTF)
// imported at em 1000 as QK and as BE fonts; the stems the check lists against the stem
// hints of the fonts' own charstrings (read by fontTools, stem_hints.py), BE and QK against
// each other, and the serif lines of I, H and T.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "qkbe_test.h"
#include "run_command.h"
#include "scoped_temp_dir.h"
#include "stem_check.h"
#include "stem_real_glyphs.h"

namespace {

bool have(const std::string& path) { return std::ifstream(path).good(); }

#define LM_DIR "/usr/share/texmf/fonts/type1/public/lm/"
#define GYRE_DIR "/usr/share/texmf/fonts/opentype/public/tex-gyre/"
const std::string kLM = LM_DIR;
const std::string kGyre = GYRE_DIR;

bool import_font(const std::string& path, const std::string& target, bool qk) {
  return import_font_em1000(path, target, target + ".kfm", qk);
}

// A font imported as QK and as BE font and read back.
struct Imported {
  ScopedTempDir tmp;
  qkbe_test::Font qk, be;
  bool Load(const std::string& path) {
    const std::string q = tmp / "font.qk", b = tmp / "font.be";
    if (!import_font(path, q, true) || !import_font(path, b, false)) return false;
    qk = qkbe_test::read_font(q, true);
    be = qkbe_test::read_font(b, false);
    return qk.status == 0 && be.status == 0;
  }
};

std::vector<std::string>* g_lines = nullptr;
int collect(int, const char* text) {
  if (g_lines) g_lines->push_back(text);
  return 0;
}

struct Options {
  int stem = -1;
  float stem_width = 0;
  int serif_width = -1, serif_length = -1;
  float set_serif_width = 0, set_serif_length = 0;
  float zones[4] = {0, 0, 0, 0};
};

std::vector<std::string> check(const qkbe_test::Char& c, bool qk, const Options& o) {
  std::vector<std::string> lines;
  g_lines = &lines;
  check_stem_widths_(qk ? 0 : 1, c.n(), c.k.data(), c.x.data(), c.y.data(), static_cast<int>(c.area.size() * 2),
                     c.area.data(), 1000.0f, o.zones, 4, o.stem, o.stem_width, o.serif_width, o.set_serif_width,
                     o.serif_length, o.set_serif_length, &collect);
  g_lines = nullptr;
  return lines;
}

// A listed stem: width and position.
struct Listed {
  double width, position;
};
std::vector<Listed> listed_stems(const std::vector<std::string>& lines, bool vertical) {
  std::vector<Listed> out;
  const char* f = vertical ? "vertical stem of width = %lf at x = %lf" : "horizontal stem of width = %lf at y = %lf";
  for (const std::string& l : lines) {
    Listed s{};
    if (std::sscanf(l.c_str(), f, &s.width, &s.position) == 2) out.push_back(s);
  }
  return out;
}

// The hints of the glyphs: name -> (kind, position, width).
struct Hint {
  char kind;
  double position, width;
  bool straight;  // both edges straight lines of the outline
};
std::map<std::string, std::vector<Hint>> font_hints(const std::string& font, const std::vector<std::string>& names) {
  std::string cmd = "/usr/bin/python3 " + std::string(KORRIN_SOURCE_DIR) + "/tests/checkerapp/stem_hints.py " + font;
  for (const auto& n : names) cmd += " " + n;
  std::string text;
  std::map<std::string, std::vector<Hint>> out;
  if (run_command(cmd, &text) != 0) return out;
  std::istringstream in(text);
  std::string name, kind;
  double p, w;
  int straight;
  while (in >> name >> kind >> p >> w >> straight)
    out[name].push_back({kind == "box" ? 'b' : kind[0], p, w, straight != 0});
  return out;
}

// Korrin numbers of the checked letters.
const std::map<std::string, int> kNumbers = {{"I", 109}, {"l", 312}, {"H", 108}, {"E", 105}, {"T", 120},
                                             {"n", 314}, {"m", 313}, {"u", 321}, {"F", 106}};

const qkbe_test::Char* find_char(const qkbe_test::Font& f, int number) {
  for (const auto& c : f.chars)
    if (c.number == number) return &c;
  return nullptr;
}

// Whether a listed stem lies on a hint: width within 1 unit, and one of its two edges
// (the hint's position or its far side) within 1 unit.
bool on_hint(const Listed& s, const Hint& h) {
  return std::fabs(s.width - h.width) <= 1.0 &&
         (std::fabs(s.position - h.position) <= 1.0 || std::fabs(s.position - (h.position + h.width)) <= 1.0);
}

class StemCheckHints : public ::testing::TestWithParam<StemFontCase> {};

// Every stem hint of a letter whose two edges are straight lines of the outline (the stems
// the check measures between straight edges) is listed where the hint puts it, in the BE
// and the QK font alike, and the two fonts give the same stems within 1 unit.
TEST_P(StemCheckHints, ListedStemsLieOnTheFontsHints) {
  const StemFontCase fc = GetParam();
  const std::string path = fc.path;
  if (!have(path)) GTEST_SKIP() << path << " is not installed";
  Imported fonts;
  ASSERT_TRUE(fonts.Load(path));
  const qkbe_test::Font &qk = fonts.qk, &be = fonts.be;
  std::vector<std::string> names;
  for (const auto& [n, k] : kNumbers) names.push_back(n);
  const auto hints = font_hints(path, names);
  ASSERT_FALSE(hints.empty()) << "fontTools gave no hints";
  const std::map<char, std::vector<std::string>> letters = {{'v', {"I", "l", "H", "E", "T", "n", "m", "u"}},
                                                            {'h', {"E", "F", "T", "H"}}};
  int checked = 0;
  for (const auto& [kind, glyphs] : letters) {
    for (const std::string& g : glyphs) {
      SCOPED_TRACE(std::string(fc.name) + " " + g + " " + kind);
      const auto* cq = find_char(qk, kNumbers.at(g));
      const auto* cb = find_char(be, kNumbers.at(g));
      ASSERT_TRUE(cq && cb);
      Options o;
      o.stem = kind == 'v' ? 1 : 0;
      const auto tq = check(*cq, true, o), tb = check(*cb, false, o);
      const auto lq = listed_stems(tq, kind == 'v'), lb = listed_stems(tb, kind == 'v');
      std::string shown = "QK:";
      for (const auto& l : tq) shown += "\n  " + l;
      shown += "\nBE:";
      for (const auto& l : tb) shown += "\n  " + l;
      SCOPED_TRACE(shown);
      // The imported glyph's box starts where its outline does: vertical hints move with it.
      double shift = 0;
      int straight = 0;
      for (const Hint& h : hints.at(g)) {
        if (h.kind == 'b' && kind == 'v') shift = *std::min_element(cq->x.begin(), cq->x.begin() + cq->n()) - h.position;
        straight += h.kind == kind && h.straight;
      }
      checked += straight;
      for (Hint h : hints.at(g)) {
        if (h.kind != kind || !h.straight) continue;
        h.position += shift;
        for (const auto* list : {&lq, &lb}) {
          bool found = false;
          for (const Listed& s : *list) found = found || on_hint(s, h);
          EXPECT_TRUE(found) << (list == &lq ? "QK" : "BE") << ": no stem for the hint at " << h.position
                             << " of width " << h.width;
        }
      }
      // The same stems from both models.
      for (const Listed& s : lq) {
        bool same = false;
        for (const Listed& t : lb)
          same = same || (std::fabs(s.width - t.width) <= 1.0 && std::fabs(s.position - t.position) <= 1.0);
        EXPECT_TRUE(same) << "QK stem " << s.width << " at " << s.position << " has no BE counterpart";
      }
    }
  }
  EXPECT_GE(checked, 12) << "too few straight stem hints to compare with";
}

INSTANTIATE_TEST_SUITE_P(Fonts, StemCheckHints,
                         ::testing::Values(StemFontCase{LM_DIR "lmr10.pfb", "lmr10"},
                                           StemFontCase{LM_DIR "lmss10.pfb", "lmss10"},
                                           StemFontCase{LM_DIR "lmtt10.pfb", "lmtt10"},
                                           StemFontCase{GYRE_DIR "texgyreheros-regular.otf", "heros"},
                                           StemFontCase{GYRE_DIR "texgyretermes-regular.otf", "termes"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// The straight vertical stems of a glyph as fontTools measures them on the font file
// (straight_stems.py): the left end of the outline and each stem's left edge and width.
struct Measured {
  double xmin = 0;
  std::vector<Listed> stems;  // width, left edge
};
std::map<std::string, Measured> measured_stems(const std::string& font, const std::vector<std::string>& names) {
  std::string cmd = "/usr/bin/python3 " + std::string(KORRIN_SOURCE_DIR) + "/tests/checkerapp/straight_stems.py " + font;
  for (const auto& n : names) cmd += " " + n;
  std::string text;
  std::map<std::string, Measured> out;
  if (run_command(cmd, &text) != 0) return out;
  std::istringstream in(text);
  std::string name, what;
  while (in >> name >> what) {
    double a = 0, b = 0;
    if (what == "xmin" && in >> a) out[name].xmin = a;
    else if (what == "stem" && in >> a >> b) out[name].stems.push_back({b, a});
  }
  return out;
}

class StraightStems : public ::testing::TestWithParam<StemFontCase> {};

// The straight vertical stems of serifed H, N, l, n, m, u and d: each one that fontTools
// measures on the font file is listed by the check with its width and its left edge
// within one unit, in the QK and the BE font. (The check lists more: the ink between a
// serif's short end and the stem's far side is a stem to it too, as in lmr10's n.)
TEST_P(StraightStems, WidthsAndLeftEdgesAsFontToolsMeasuresThem) {
  const StemFontCase fc = GetParam();
  if (!have(fc.path)) GTEST_SKIP() << fc.path << " is not installed";
  Imported fonts;
  ASSERT_TRUE(fonts.Load(fc.path));
  const std::map<std::string, int> letters = {{"H", 108}, {"N", 114}, {"l", 312}, {"n", 314},
                                              {"m", 313}, {"u", 321}, {"d", 304}};
  std::vector<std::string> names;
  for (const auto& [n, k] : letters) names.push_back(n);
  const auto measured = measured_stems(fc.path, names);
  ASSERT_EQ(measured.size(), letters.size()) << "fontTools measured no stems";
  std::string table;
  for (const auto& [g, number] : letters) {
    const Measured& m = measured.at(g);
    for (const auto* f : {&fonts.qk, &fonts.be}) {
      const bool qk = f == &fonts.qk;
      const auto* c = find_char(*f, number);
      ASSERT_TRUE(c) << g;
      Options o;
      o.stem = 1;
      const auto lines = check(*c, qk, o);
      const auto listed = listed_stems(lines, true);
      std::string shown;
      for (const auto& l : lines) shown += "\n  " + l;
      SCOPED_TRACE(std::string(fc.name) + " " + g + (qk ? " QK" : " BE") + shown);
      // The imported glyph starts at its outline's left end.
      const double shift = *std::min_element(c->x.begin(), c->x.begin() + c->n()) - m.xmin;
      for (const Listed& want : m.stems) {
        const Listed* got = nullptr;
        for (const Listed& s : listed)
          if (std::fabs(s.width - want.width) <= 1.0 && std::fabs(s.position - (want.position + shift)) <= 1.0) got = &s;
        EXPECT_TRUE(got) << "no stem of width " << want.width << " at x = " << want.position + shift;
        char row[160];
        std::snprintf(row, sizeof row, "%-3s %s  fontTools %7.2f at %7.2f  check %7.2f at %7.2f\n", g.c_str(),
                      qk ? "QK" : "BE", want.width, want.position + shift, got ? got->width : -1.0,
                      got ? got->position : -1.0);
        table += row;
      }
    }
  }
  std::printf("%s", table.c_str());
}

// Letters whose serif ends and feet do not pair up (two feet in a row on a contour: lmr10's
// U, Pagella's I) keep their stems when serifs are checked too: the stems as fontTools
// measures them, and one line saying why the serifs are not checked.
TEST(StemCheckUnpairedSerifs, StemsListedAndOneLineWhy) {
  struct Case {
    const char* font;
    const char* glyph;
    int number;
  };
  for (const Case& k : {Case{LM_DIR "lmr10.pfb", "U", 121}, Case{GYRE_DIR "texgyrepagella-regular.otf", "I", 109}}) {
    if (!have(k.font)) continue;
    Imported fonts;
    ASSERT_TRUE(fonts.Load(k.font));
    const auto measured = measured_stems(k.font, {k.glyph});
    ASSERT_EQ(measured.count(k.glyph), 1u);
    for (const auto* f : {&fonts.qk, &fonts.be}) {
      const auto* c = find_char(*f, k.number);
      ASSERT_TRUE(c);
      Options o;
      o.stem = 1;
      o.serif_width = o.serif_length = 0;
      const float zones[4] = {0, 683, 431, -194};
      std::copy(zones, zones + 4, o.zones);
      const auto lines = check(*c, f == &fonts.qk, o);
      std::string shown;
      for (const auto& l : lines) shown += "\n  " + l;
      SCOPED_TRACE(std::string(k.font) + " " + k.glyph + shown);
      EXPECT_EQ(std::count(lines.begin(), lines.end(),
                           "serifs not checked: two serif ends or two serif feet follow each other on a contour"),
                1);
      for (const auto& l : lines) EXPECT_EQ(l.find("rcognition"), std::string::npos) << l;
      const auto listed = listed_stems(lines, true);
      const Measured& m = measured.at(k.glyph);
      const double shift = *std::min_element(c->x.begin(), c->x.begin() + c->n()) - m.xmin;
      ASSERT_FALSE(m.stems.empty());
      for (const Listed& want : m.stems)
        EXPECT_TRUE(std::any_of(listed.begin(), listed.end(), [&](const Listed& s) {
          return std::fabs(s.width - want.width) <= 1.0 && std::fabs(s.position - (want.position + shift)) <= 1.0;
        })) << "no stem of width " << want.width << " at x = " << want.position + shift;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Fonts, StraightStems,
                         ::testing::Values(StemFontCase{LM_DIR "lmr10.pfb", "lmr10"},
                                           StemFontCase{GYRE_DIR "texgyretermes-regular.otf", "termes"},
                                           StemFontCase{GYRE_DIR "texgyrepagella-regular.otf", "pagella"},
                                           StemFontCase{GYRE_DIR "texgyreschola-regular.otf", "schola"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

struct SerifCase {
  const char* file;
  const char* name;
  float zones[4];
};

class StemCheckSerifs : public ::testing::TestWithParam<SerifCase> {};

// The serif lines of I, H and T (width and length, both switches on) in the QK and the BE
// font against the reviewed lines: the feet on the baseline and at the cap height, widths
// the fonts' serif thickness (lmr10 31, Termes 19, as their hstem hints), lengths from the
// stem to the serif's end. (lmr10's T stands on a curved foot, which is no serif to the
// recognition.)
TEST_P(StemCheckSerifs, FeetAtBaselineAndCapHeight) {
  const SerifCase sc = GetParam();
  const std::string path = (std::string(sc.file).ends_with(".pfb") ? kLM : kGyre) + sc.file;
  if (!have(path)) GTEST_SKIP() << path << " is not installed";
  Imported fonts;
  ASSERT_TRUE(fonts.Load(path));
  const qkbe_test::Font &qk = fonts.qk, &be = fonts.be;
  Options o;
  o.serif_width = o.serif_length = 0;
  std::copy(std::begin(sc.zones), std::end(sc.zones), o.zones);
  std::string got;
  for (const char* g : {"I", "H", "T"}) {
    for (const auto* f : {&qk, &be}) {
      const auto* c = find_char(*f, kNumbers.at(g));
      ASSERT_TRUE(c);
      got += std::string(g) + (f == &qk ? " QK\n" : " BE\n");
      for (const auto& l : check(*c, f == &qk, o)) got += "  " + l + "\n";
    }
  }
  // Both models give the same lines; each foot is at the baseline or at the cap height.
  std::ifstream golden(std::string(KORRIN_SOURCE_DIR) + "/tests/data/golden/stemserifs_" + sc.name + ".txt");
  ASSERT_TRUE(golden.good());
  std::stringstream want;
  want << golden.rdbuf();
  EXPECT_EQ(got, want.str());
  for (const char* zone : {"at baseline", "at cap height"}) EXPECT_NE(got.find(zone), std::string::npos) << zone;
}

INSTANTIATE_TEST_SUITE_P(Fonts, StemCheckSerifs,
                         ::testing::Values(SerifCase{"lmr10.pfb", "lmr10", {0, 683, 431, -194}},
                                           SerifCase{"texgyretermes-regular.otf", "termes", {0, 662, 450, -217}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// With StemWidth set to lmr10's I stem (its vstem hint, 89), I reads "matching vertical
// stem at x = ..." at the hint's place, in both models; 0.004 off still matches, 0.006
// off gives the width.
TEST(StemCheckMatching, StemWidthOfLmr10I) {
  const std::string path = kLM + "lmr10.pfb";
  if (!have(path)) GTEST_SKIP() << path << " is not installed";
  Imported fonts;
  ASSERT_TRUE(fonts.Load(path));
  const auto hints = font_hints(path, {"I"});
  double width = 0, x = 0, box = 0;
  for (const Hint& h : hints.at("I")) {
    if (h.kind == 'v') width = h.width, x = h.position;
    if (h.kind == 'b') box = h.position;
  }
  ASSERT_EQ(width, 89);
  for (const bool qk : {true, false}) {
    const qkbe_test::Font& f = qk ? fonts.qk : fonts.be;
    const auto* c = find_char(f, kNumbers.at("I"));
    ASSERT_TRUE(c);
    const double shift = *std::min_element(c->x.begin(), c->x.begin() + c->n()) - box;
    Options o;
    o.stem = 1;
    o.stem_width = static_cast<float>(width) + 0.004f;
    const auto lines = check(*c, qk, o);
    ASSERT_EQ(lines.size(), 1u) << (qk ? "QK" : "BE");
    double at = 0;
    ASSERT_EQ(std::sscanf(lines[0].c_str(), "matching vertical stem at x = %lf", &at), 1) << lines[0];
    EXPECT_TRUE(std::fabs(at - (x + shift)) <= 1 || std::fabs(at - (x + width + shift)) <= 1) << at;
    o.stem_width = static_cast<float>(width) + 0.006f;
    const auto off = check(*c, qk, o);
    ASSERT_EQ(off.size(), 1u);
    EXPECT_EQ(off[0].rfind("vertical stem of width = 89.00 at x = ", 0), 0u) << off[0];
  }
}

// Every glyph of the TeX Gyre and Latin Modern fonts (every twenty-fifth font as QK and BE;
// all of them with KORRIN_FULL_FONTS=1) through the check with all three measurements on:
// no sanitizer finding, no overflow, and only the check's own lines.
TEST(StemCheckMatching, EveryGlyphOfTheLibraryFonts) {
  const std::vector<std::string> fonts = library_fonts_to_run();
  if (fonts.empty()) GTEST_SKIP() << "no TeX Gyre or Latin Modern fonts";
  const char* known[] = {"matching ", "horizontal stem of width = ", "vertical stem of width = ", "serif of ",
                         "stems not checked: ", "serifs not checked: ",
                         // a contour with two serif ends in a row (status 2011) ends the recognition
                         "error during stem rcognition !"};
  int glyphs = 0, lines = 0;
  for (std::size_t i = 0; i < fonts.size(); ++i) {
    for (const bool qk : {true, false}) {
      ScopedTempDir tmp;
      if (!import_font(fonts[i], tmp / "font", qk)) {
        ADD_FAILURE() << fonts[i] << " was not imported";
        continue;
      }
      const qkbe_test::Font f = qkbe_test::read_font(tmp / "font", qk);
      ASSERT_EQ(f.status, 0) << fonts[i];
      Options o;
      o.serif_width = o.serif_length = 0;
      const float zones[4] = {0, 700, 450, -200};
      std::copy(std::begin(zones), std::end(zones), o.zones);
      for (const auto& c : f.chars) {
        o.stem = (glyphs % 2);
        for (const std::string& l : check(c, qk, o)) {
          bool ok = false;
          for (const char* k : known) ok = ok || l.rfind(k, 0) == 0;
          EXPECT_TRUE(ok) << fonts[i] << " " << c.number << ": " << l;
          // The set stem width is 0, which no stem matches.
          EXPECT_NE(l.rfind("matching ", 0) == 0 && l.find(" stem at ") != std::string::npos, true)
              << fonts[i] << " " << c.number << ": " << l;
          ++lines;
        }
        ++glyphs;
      }
    }
  }
  std::printf("%d glyphs, %d lines\n", glyphs, lines);
}

}  // namespace
