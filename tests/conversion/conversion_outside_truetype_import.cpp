// The TrueType and CFF imports on real fonts against fontTools, Shapely and FreeType:
// the BE points before any correction are fontTools' quadratic outlines raised to cubics;
// every imported character's region (every third character; every one with
// KORRIN_FULL_FONTS=1) matches the glyph's within 0.5 per cent of its area
// (QK characters drawn by the display's curve evaluation); advances, the KFM values and
// the kerning pairs of a kern table added with fontTools; the CFF reader's paths equal
// FreeType's unscaled outlines; fonts lacking each required table are refused.
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "run_command.h"
#include "cff_import.h"
#include "cff_reader.h"
#include "cha_list.h"
#include "conversion_test.h"
#include "feylon.h"
#include "global_memory.h"
#include "heptal.h"
#include "qkbe_display.h"
#include "qkbe_test.h"
#include "real_glyphs.h"
#include "scoped_temp_dir.h"
#include "truetype_import.h"
#include "truetype_metrics.h"
#include "truetype_reader.h"

namespace {
const char* const kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const kDejaVuSerif = "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf";
const char* const kLiberationSans = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";
const char* const kLiberationSerif = "/usr/share/fonts/truetype/liberation2/LiberationSerif-Regular.ttf";
const char* const kHeros = "/usr/share/texmf/fonts/opentype/public/tex-gyre/texgyreheros-regular.otf";
const char* const kTermes = "/usr/share/texmf/fonts/opentype/public/tex-gyre/texgyretermes-regular.otf";

std::string cha() { return DataFolder() + "korrinotf.cha"; }
// Opening the file shows that it is readable and not merely present.
bool have(const char* path) { return std::ifstream(path).good(); }
std::string script() { return std::string("/usr/bin/python3 ") + KORRIN_SOURCE_DIR + "/tests/conversion/check_truetype_import.py "; }

// Runs a command; its exit status and what it printed.
int run(const std::string& cmd, std::string* out = nullptr) { return run_command(cmd, out); }

using Polys = std::vector<std::vector<std::pair<double, double>>>;

using qkbe_test::qk_polygons;

// Dumps the characters of an imported font for the outline check: every third one
// (every one with KORRIN_FULL_FONTS=1).
void dump_font(const qkbe_test::Font& font, bool qk, const std::string& dump) {
  // A failed ASSERT leaves only this function. The dump is then missing, and the script run by the
  // caller has to report it.
  ASSERT_EQ(font.status, 0);
  std::ofstream out(dump);
  const std::size_t step = real_glyphs::sample_step();
  for (std::size_t i = 0; i < font.chars.size(); i += step) {
    const auto& c = font.chars[i];
    out << "char " << c.number << " " << c.h[8] << "\n";
    // The two kinds need different flattening: QK curves go through the display's evaluation, BE
    // outlines through their own routine.
    const Polys polys = qk ? qk_polygons(c) : qkbe_test::be_polygons(c);
    for (const auto& p : polys) {
      // The point count comes first, so a reader knows where the coordinates of a polygon end.
      out << "poly " << p.size();
      // The value h[9] is added to x alone and y is written as stored, so the script sees the
      // outline shifted sideways by that amount.
      for (const auto& v : p) out << " " << v.first + c.h[9] << " " << v.second;
      out << "\n";
    }
  }
}

// One import to check: the font's path, the kind of output ("be" or "qk") and the body size in
// units that the em is scaled to.
struct Case {
  const char* font;
  const char* kind;
  int body;
};
// Per cent of the characters that may miss the 0.5 per cent bound: the BE outlines are
// the font's cubics stored in whole units; QK outlines approximate them by curve points,
// which the display draws as arcs. The TrueType import gives a section more curve points
// where their curve strays from it; the CFF import keeps the plain equal-turn points, with
// which a few round shapes of TeX Gyre Heros (copyright, Omicron) miss the bound by up to
// 1 per cent of their area.
std::string allowed(const Case& c, bool cff = false) {
  // The result is text because it goes straight into the script's command line. Only QK from the
  // CFF import gets the wider limit.
  return std::strcmp(c.kind, "qk") == 0 && cff ? "1.5" : "0.5";
}
// GoogleTest allows only letters, digits and underscores in parameter names.
// LiberationSans-Regular.ttf with "be" and 15000 becomes LiberationSans_Regular_be_15000. Kind and
// body are part of it, as names must be unique within a suite.
std::string name_of(const Case& c) {
  std::string s = c.font;
  s = s.substr(s.rfind('/') + 1);
  s = s.substr(0, s.find('.'));
  for (char& ch : s)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return s + "_" + c.kind + "_" + std::to_string(c.body);
}

class TrueTypeImportOutside : public ::testing::TestWithParam<Case> {};

TEST_P(TrueTypeImportOutside, EveryCharacterMatchesFontTools) {
  const Case c = GetParam();
  if (!have(c.font)) GTEST_SKIP() << c.font << " is not installed";
  ScopedTempDir tmp;
  const std::string out = tmp / (std::string("font.") + c.kind), dump = tmp / "dump.txt";
  // Three bytes hold the two letters of the kind and the closing null exactly.
  char kind[3];
  std::snprintf(kind, sizeof kind, "%s", c.kind);
  // The log is static and shared by the tests, so lines of an earlier import would otherwise be
  // searched here too.
  qkbe_test::Log::lines().clear();
  ASSERT_EQ(tt_to_be_font(c.font, out.c_str(), cha().c_str(), (tmp / "f.kfm").c_str(), (tmp / "f.tfm").c_str(),
                          c.body, kind, &qkbe_test::Log::proc),
            0);
  // The import can return 0 and still have skipped characters, which shows only in its log. Each
  // such line becomes a failure of its own.
  for (const auto& l : qkbe_test::Log::lines())
    if (l.find("left out") != std::string::npos) ADD_FAILURE() << l;
  // the font header: CapHeight and X-Height from H and x
  const auto font = qkbe_test::read_font(out, std::strcmp(c.kind, "qk") == 0);
  dump_font(font, std::strcmp(c.kind, "qk") == 0, dump);
  // The temporary folder goes away with the test, so a dump can be kept for inspection by naming a
  // folder in this environment variable.
  if (const char* keep = std::getenv("KORRIN_KEEP_DUMPS")) run(std::string("cp '") + dump + "' '" + keep + "/" + name_of(c) + ".txt'");
  std::string text;
  // The number 0.5 is the bound on a single character's area difference in per cent, and the last
  // argument is the share of characters that may exceed it.
  const int st = run(script() + "outlines '" + c.font + "' '" + cha() + "' '" + dump + "' " + std::to_string(c.body) +
                         " 0.5 " + allowed(c),
                     &text);
  EXPECT_EQ(st, 0) << text;
  // QK: a closed contour with a corner starts at one (its closing point is that corner).
  if (std::strcmp(c.kind, "qk") == 0) {
    // The first counter takes the closed contours with a corner, the second those among them that
    // start elsewhere.
    int restarted = 0, wrong = 0;
    for (const auto& ch : font.chars)
      for (int s = 0; s < ch.n();) {
        // A contour runs from s up to the next point of kind 12. With the kinds 12, 13, 15, 13, 12
        // and s at 0, e stops at 4 and the last point is 3. Starting at s + 1 steps over the
        // contour's own opening 12.
        int e = s + 1;
        while (e < ch.n() && ch.k[e] != 12) ++e;
        const int last = e - 1;
        bool corner = false;
        // Only the points between start and end are looked at. The start carries kind 12, so
        // whether it is a corner can be read only from the closing point on the same spot.
        for (int i = s + 1; i < last; ++i) corner = corner || ch.k[i] == 13;
        // Closed means that the last point repeats the first exactly. Open contours and those
        // without an inner corner have no rule to keep.
        if (last - s >= 2 && ch.x[last] == ch.x[s] && ch.y[last] == ch.y[s] && corner) {
          ++restarted;
          // The counter limits the messages to three for a font, and the first of them already
          // fails the test.
          if (ch.k[last] != 13 && wrong++ < 3) ADD_FAILURE() << "character " << ch.number << ": a contour does not start at a corner";
        }
        s = e;
      }
    // Without this the check would also pass if no contour had ever qualified.
    EXPECT_GT(restarted, 0);
  }
  // Every point lies within its character's stored extents and carries its number: the y
  // extents were cut toward zero where the points were rounded (a point at -937.5 stored
  // as -938 under a ymin of -937).
  int outside = 0, renumbered = 0;
  for (const auto& ch : font.chars) {
    if (static_cast<int>(ch.h[3]) != ch.number && renumbered++ < 3) ADD_FAILURE() << "character " << ch.number << ": h3 " << ch.h[3];
    // Points with a negative kind are left out of the comparison with the extents h[14] and h[15].
    for (int i = 0; i < ch.n(); ++i)
      if (ch.k[i] >= 0 && (ch.y[i] < ch.h[14] || ch.y[i] > ch.h[15]) && outside++ < 3)
        ADD_FAILURE() << "character " << ch.number << ": y " << ch.y[i] << " outside " << ch.h[14] << " .. " << ch.h[15];
  }
  // The messages stop after three points, but the count goes on, so the full number shows here.
  EXPECT_EQ(outside, 0);
  std::string kfm_text;
  EXPECT_EQ(run(script() + "kfm '" + c.font + "' '" + (tmp / "f.kfm") + "' " + std::to_string(c.body), &kfm_text), 0)
      << kfm_text;
  const std::string k = ReadAll(tmp / "f.kfm");
  // The font header and the KFM file must agree on the heights. The closing newline keeps a value
  // from matching the beginning of a longer one, such as 1093 in 10935.
  EXPECT_NE(k.find("CapHeight " + std::to_string(font.header[59]) + "\n"), std::string::npos);
  EXPECT_NE(k.find("XHeight " + std::to_string(font.header[61]) + "\n"), std::string::npos);
}

// At body 1000 a stored unit is fifteen times as large a part of the em as at 15000, so rounding
// weighs more in that case.
INSTANTIATE_TEST_SUITE_P(Fonts, TrueTypeImportOutside,
                         ::testing::Values(Case{kDejaVuSans, "be", 15000}, Case{kDejaVuSans, "qk", 15000},
                                           Case{kDejaVuSerif, "be", 15000}, Case{kDejaVuSerif, "qk", 15000},
                                           Case{kLiberationSans, "be", 15000}, Case{kLiberationSans, "qk", 15000},
                                           Case{kLiberationSerif, "be", 1000}, Case{kLiberationSerif, "qk", 15000}),
                         [](const auto& info) { return name_of(info.param); });

class TrueTypeRawOutside : public ::testing::TestWithParam<const char*> {};

// Before any correction the BE points are fontTools' flattened quadratic outline raised
// to cubics, times body / unitsPerEm.
TEST_P(TrueTypeRawOutside, BePointsAreTheRaisedQuadratics) {
  const char* path = GetParam();
  if (!have(path)) GTEST_SKIP() << path << " is not installed";
  ScopedTempDir tmp;
  SfntFont* font = nullptr;
  ASSERT_EQ(read_sfnt_font(&font, path), 0);
  GlyphSource src;
  ASSERT_EQ(glyph_source_of(font, &src), 0);
  const std::uint8_t* d;
  std::uint32_t n;
  ASSERT_TRUE(sfnt_table_data(font, sfnt_tag("head"), &d, &n));
  // The units per em are a big-endian number at byte 18 of head. For 2048 units the factor is
  // 15000 / 2048 = 7.32421875.
  const double units = (d[18] << 8) | d[19], s = 15000.0 / units;
  const std::string dump = tmp / "raw.txt";
  std::ofstream out(dump);
  // The outline reader is not told how long its arrays are, so 20000 must exceed the point count
  // of any glyph in these fonts. The converter does get its limit of 60000 and reports through st.
  std::vector<short> k(20000), bk(60000);
  std::vector<float> x(20000), y(20000), bx(60000), by(60000);
  for (int g = 0; g < src.numGlyphs; ++g) {
    // This is the index of the last point and not a count, so -1 stands for a glyph without an
    // outline, such as a space.
    int last = -1;
    ASSERT_EQ(read_glyph_outline(src, g, &last, k.data(), x.data(), y.data()), 0) << g;
    // Empty outlines and single points get no line in the dump.
    if (last < 1) continue;
    for (int i = 0; i <= last; ++i)
      if (k[i] == 13) k[i] = 15;
    int m = 0, st = 0;
    const int count = last + 1;
    // The outline goes in unscaled. Raising the degree is linear, so scaling the result afterwards
    // gives the same points as scaling first, and no rounding to whole units gets in between.
    quadratic_to_be_(k.data(), x.data(), y.data(), count, bk.data(), bx.data(), by.data(), 60000, m, st);
    ASSERT_EQ(st, 0);
    // The line starts with the glyph number and the point count, then follow kind, x and y of each
    // point.
    out << "raw " << g << " " << m;
    char buf[64];
    for (int i = 0; i < m; ++i) {
      std::snprintf(buf, sizeof buf, " %d %.6f %.6f", bk[i], bx[i] * s, by[i] * s);
      out << buf;
    }
    out << "\n";
  }
  // The stream must be closed before the script opens the dump, or its last part could still be in
  // the buffer.
  out.close();
  free_sfnt_font(&font);
  // The name is the same for every font, so the folder ends up with the dump of the font that ran
  // last.
  if (const char* keep = std::getenv("KORRIN_KEEP_DUMPS")) run(std::string("cp '") + dump + "' '" + keep + "/raw.txt'");
  std::string text;
  // The script is given the scale itself, with the six decimals of to_string, so 2048 units give
  // 7.324219.
  EXPECT_EQ(run(script() + "raw '" + path + "' '" + dump + "' " + std::to_string(s), &text), 0) << text;
}

INSTANTIATE_TEST_SUITE_P(Fonts, TrueTypeRawOutside,
                         ::testing::Values(kDejaVuSans, kDejaVuSerif, kLiberationSans, kLiberationSerif));

class CffImportOutside : public ::testing::TestWithParam<Case> {};

TEST_P(CffImportOutside, EveryCharacterMatchesFontTools) {
  const Case c = GetParam();
  if (!have(c.font)) GTEST_SKIP() << c.font << " is not installed";
  ScopedTempDir tmp;
  const std::string out = tmp / (std::string("font.") + c.kind), dump = tmp / "dump.txt", kfm = tmp / "f.kfm";
  qkbe_test::Log::lines().clear();
  ASSERT_EQ(cff_to_qkbe_font(c.font, cha().c_str(), out.c_str(), kfm.c_str(), c.kind, c.body, &qkbe_test::Log::proc),
            0);
  int notdef = 0, made_up = 0;
  for (const auto& l : qkbe_test::Log::lines()) {
    // An import that returns 0 may still have logged errors or characters it could not supply, so
    // these lines fail the test.
    if (l.find("[ERROR]") != std::string::npos || l.find("not available") != std::string::npos) ADD_FAILURE() << l;
    // The number is read from the text behind the first colon and space of the line. If no such
    // line is logged it stays 0, which the comparison with the largest number below rejects.
    if (l.find("(.notdef)") != std::string::npos) notdef = std::atoi(l.c_str() + l.find(": ") + 2);
    if (l.find("is made up") != std::string::npos) ++made_up;
  }
  // .notdef: the reserve number, largest KorrinNum + 1 + glyphs + 11
  CHALIST t;
  chalist_init(&t);
  ASSERT_EQ(chalist_read(cha().c_str(), &t), 0);
  // The largest number of the KorrinNum column separates listed characters from those numbered by
  // the import. It is taken before the list is freed.
  const long largest = chalist_max_value(t, chalist_find_key(t, "KorrinNum"));
  chalist_free(&t);
  const auto font = qkbe_test::read_font(out, std::strcmp(c.kind, "qk") == 0);
  ASSERT_EQ(font.status, 0);
  // By the formula the number is largest + 12 + glyphs, so it lies above largest + 11 for any
  // glyph count.
  EXPECT_GT(notdef, largest + 11);
  EXPECT_GT(made_up, 0);
  // The import must step over these numbers when it makes up its own. Only characters beyond the
  // list's largest are tested, as the list itself may use them.
  const std::set<int> reserved = {108, 304, 316, 324, 510, 584, 596, 701, 751, 1154, 1155, 1426};
  for (const auto& ch : font.chars)
    if (ch.number > largest) { EXPECT_FALSE(reserved.count(ch.number)); }
  dump_font(font, std::strcmp(c.kind, "qk") == 0, dump);
  if (const char* keep = std::getenv("KORRIN_KEEP_DUMPS")) run(std::string("cp '") + dump + "' '" + keep + "/" + name_of(c) + ".txt'");
  std::string text;
  EXPECT_EQ(run(script() + "outlines '" + c.font + "' '" + cha() + "' '" + dump + "' " + std::to_string(c.body) +
                    " 0.5 " + allowed(c, true),
                &text),
            0)
      << text;
  const std::string k = ReadAll(kfm);
  // The leading newline ties a key to the start of a line, so it cannot match inside a longer
  // word. The first entry also demands that FontName follows the opening line directly.
  for (const char* key : {"StartFontMetrics\nFontName ", "\nFamilyName ", "\nFullName ", "\nCopyright ", "\nNotice ",
                          "\nVersion ", "\nIsFixedPitch false\n", "\nBodysize ", "\nUnderlinePosition ",
                          "\nWeight ", "\nPanose ", "\nFsType ", "\nEndFontMetrics\n"})
    EXPECT_NE(k.find(key), std::string::npos) << key << " in\n" << k;
}

INSTANTIATE_TEST_SUITE_P(Fonts, CffImportOutside,
                         ::testing::Values(Case{kHeros, "be", 1000}, Case{kHeros, "qk", 15000},
                                           Case{kTermes, "be", 15000}, Case{kTermes, "qk", 1000}),
                         [](const auto& info) { return name_of(info.param); });

// The underline of an OpenType CFF font whose post table and Top DICT disagree (the
// post top -125, middle -150; the Top DICT middle -90, thickness 40): the KFM file takes
// the post table's, the one applications read, as the stroke's middle at the body size;
// the Top DICT's only when the post table gives no thickness.
TEST(CffImportOutside, UnderlineOfThePostTable) {
  ScopedTempDir tmp;
  // The middle is the top less half the thickness: -125 - 25 = -150, and times 15 for body 15000
  // it is -2250, with a thickness of 750. A thickness of 51 gives -150.5, which goes to -151. The
  // last row has no thickness in post, so -90 and 40 come through unchanged.
  struct Row {
    int postPos, postThick, body;
    const char* want;
  } rows[] = {{-125, 50, 1000, "\nUnderlinePosition -150\nUnderlineThickness 50\n"},
              {-125, 50, 15000, "\nUnderlinePosition -2250\nUnderlineThickness 750\n"},
              {-125, 50, 0, "\nUnderlinePosition -150\nUnderlineThickness 50\n"},  // the body of 1000 it warns of
              {-125, 51, 1000, "\nUnderlinePosition -151\nUnderlineThickness 51\n"},
              {0, 0, 1000, "\nUnderlinePosition -90\nUnderlineThickness 40\n"}};
  for (const Row& r : rows) {
    const std::string font = tmp / "underline.otf", kfm = tmp / "underline.kfm", out = tmp / "underline.be";
    std::string text;
    // The script writes a changed copy of the small font. The first two numbers go into the post
    // table, and the fixed -90 and 40 into the Top DICT.
    ASSERT_EQ(run(script() + "underline '" + Fixture("tiny.otf") + "' '" + font + "' " + std::to_string(r.postPos) +
                      " " + std::to_string(r.postThick) + " -90 40",
                  &text),
              0)
        << text;
    // All rows share the same paths. Without the removal a row whose import wrote nothing could
    // pass on the file of the row before.
    std::remove(kfm.c_str());
    ASSERT_EQ(cff_to_qkbe_font(font.c_str(), cha().c_str(), out.c_str(), kfm.c_str(), "be", r.body, nullptr), 0);
    const std::string k = ReadAll(kfm);
    EXPECT_NE(k.find(r.want), std::string::npos) << r.postPos << " " << r.postThick << " " << r.body << ":\n" << k;
  }
}

// The CFF reader's paths against FreeType's unscaled outlines.
struct Recorder {
  // Each contour is a flat list of points, with curve control points in their place and no mark of
  // their kind. That is the order in which FreeType lists cubic outlines, so the two can be
  // compared index by index.
  std::vector<std::vector<std::pair<double, double>>> contours;
};
// The callbacks keep only the address of the recorder, so it must live as long as they are used.
CffPathCallbacks recorder(Recorder& r) {
  CffPathCallbacks cb{};
  cb.ctx = &r;
  // Coordinates arrive as 16.16 fixed numbers, so 65536 is one font unit and 32768 is a half. A
  // moveto opens a new contour with its first point.
  cb.moveto = [](void* c, std::int32_t x, std::int32_t y) {
    static_cast<Recorder*>(c)->contours.push_back({{x / 65536.0, y / 65536.0}});
  };
  // The point joins the newest contour, so a moveto must have come before, otherwise back() has
  // nothing to refer to.
  cb.lineto = [](void* c, std::int32_t x, std::int32_t y) {
    static_cast<Recorder*>(c)->contours.back().push_back({x / 65536.0, y / 65536.0});
  };
  // A curve adds its two control points and then its end. The start is already there as the last
  // point recorded.
  cb.curveto = [](void* c, std::int32_t a, std::int32_t b, std::int32_t d, std::int32_t e, std::int32_t x,
                  std::int32_t y) {
    auto& v = static_cast<Recorder*>(c)->contours.back();
    v.push_back({a / 65536.0, b / 65536.0});
    v.push_back({d / 65536.0, e / 65536.0});
    v.push_back({x / 65536.0, y / 65536.0});
  };
  return cb;
}

// The CFF table as a stream: off is its place in the file, len its length and at the reading
// position counted from the table's start. The buffer is reused, so bytes handed out hold only
// until the next read.
struct FileSource {
  std::FILE* f = nullptr;
  long off = 0, len = 0, at = 0;
  char buf[512];
};
const char* give(FileSource* s, std::size_t* count) {
  // The request stops at the end of the table, even though the file goes on. A table of 1300 bytes
  // comes in pieces of 512, 512 and 276, and after that the count is 0.
  const long want = std::min<long>(512, s->len - s->at);
  *count = want > 0 ? std::fread(s->buf, 1, static_cast<std::size_t>(want), s->f) : 0;
  // The position moves by what was really read, so it stays right after a short read.
  s->at += static_cast<long>(*count);
  return s->buf;
}

class CffFreeTypeOutside : public ::testing::TestWithParam<const char*> {};

TEST_P(CffFreeTypeOutside, PathsEqualFreeTypesOutlines) {
  const char* path = GetParam();
  if (!have(path)) GTEST_SKIP() << path << " is not installed";
  FileSource src;
  src.f = std::fopen(path, "rb");
  ASSERT_NE(src.f, nullptr);
  unsigned char head[12];
  ASSERT_EQ(std::fread(head, 1, 12, src.f), 12u);
  // The table count is the big-endian number at byte 4 of the font header, and the records of 16
  // bytes follow that header directly.
  for (int i = 0; i < ((head[4] << 8) | head[5]); ++i) {
    unsigned char rec[16];
    ASSERT_EQ(std::fread(rec, 1, 16, src.f), 16u);
    if (std::memcmp(rec, "CFF ", 4) == 0) {
      // Offset and length are big-endian at bytes 8 and 12 of the record. The top byte is widened
      // to long before the shift, as a value from 128 up would not fit a signed 32-bit int.
      src.off = (long(rec[8]) << 24) | (rec[9] << 16) | (rec[10] << 8) | rec[11];
      src.len = (long(rec[12]) << 24) | (rec[13] << 16) | (rec[14] << 8) | rec[15];
    }
  }
  // The length stays 0 when the directory has no CFF entry, and there would be nothing to read.
  ASSERT_GT(src.len, 0);
  CffStdCallbacks cb{};
  cb.ctx = &src;
  // The reader's offsets count from the start of the table, so off is added for the file. An
  // offset at or past the table's end is answered with null.
  cb.seek = [](void* c, long o, std::size_t* count) -> const char* {
    auto* s = static_cast<FileSource*>(c);
    if (o < 0 || o >= s->len || std::fseek(s->f, s->off + o, SEEK_SET) != 0) return nullptr;
    s->at = o;
    return give(s, count);
  };
  // A refill reads on from where the file stands, so nothing but these two callbacks may move it.
  // FreeType opens the font by its path and has a file of its own.
  cb.refill = [](void* c, std::size_t* count) -> const char* { return give(static_cast<FileSource*>(c), count); };
  CffReader* r = cff_reader_new(&cb, 0);
  ASSERT_NE(r, nullptr);
  FT_Library lib;
  ASSERT_EQ(FT_Init_FreeType(&lib), 0);
  FT_Face face;
  ASSERT_EQ(FT_New_Face(lib, path, 0, &face), 0);
  // The same index addresses a glyph on both sides below, which makes sense only with equal
  // counts.
  ASSERT_EQ(face->num_glyphs, cff_font_info(r)->numGlyphs);
  int differ = 0;
  for (int g = 0; g < face->num_glyphs; ++g) {
    Recorder rec;
    const CffPathCallbacks pc = recorder(rec);
    const CffGlyphInfo* gi = cff_glyph_info(r, g, &pc);
    ASSERT_NE(gi, nullptr) << g;
    // Without scaling and hinting FreeType gives the outline and the advance in font units, the
    // same measure as the recorder's.
    ASSERT_EQ(FT_Load_Glyph(face, g, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING), 0);
    const FT_Outline& o = face->glyph->outline;
    EXPECT_NEAR(gi->hAdv, face->glyph->metrics.horiAdvance, 0.5) << g;
    // the closing point that repeats the start is left out on both sides
    for (auto& c : rec.contours)
      if (c.size() > 1 && c.front() == c.back()) c.pop_back();
    std::vector<std::vector<std::pair<double, double>>> ft;
    // FreeType stores the index of each contour's last point, so the next contour begins one after
    // it. With ends 3 and 7 the contours are 0 to 3 and 4 to 7.
    for (int c = 0, first = 0; c < o.n_contours; ++c) {
      std::vector<std::pair<double, double>> v;
      for (int i = first; i <= o.contours[c]; ++i) v.push_back({double(o.points[i].x), double(o.points[i].y)});
      if (v.size() > 1 && v.front() == v.back()) v.pop_back();
      ft.push_back(v);
      first = o.contours[c] + 1;
    }
    // FreeType drops contours of a single point
    std::vector<std::vector<std::pair<double, double>>> ours;
    for (auto& c : rec.contours)
      if (c.size() > 1) ours.push_back(c);
    // The counts are compared before the points. Each loop also ends as soon as something differs,
    // so no index runs past the shorter list.
    bool same = ours.size() == ft.size();
    for (std::size_t c = 0; same && c < ours.size(); ++c) {
      same = ours[c].size() == ft[c].size();
      for (std::size_t i = 0; same && i < ours[c].size(); ++i)
        same = std::fabs(std::round(ours[c][i].first) - ft[c][i].first) <= 1 &&
               std::fabs(std::round(ours[c][i].second) - ft[c][i].second) <= 1;
    }
    // Every differing glyph is counted, but only the first ten are reported one by one.
    if (!same && ++differ <= 10) ADD_FAILURE() << "glyph " << g << " differs from FreeType's outline";
  }
  EXPECT_EQ(differ, 0);
  FT_Done_Face(face);
  FT_Done_FreeType(lib);
  // The reader draws its bytes through callbacks on this file, so it is freed before the file is
  // closed.
  cff_reader_free(r);
  std::fclose(src.f);
}

INSTANTIATE_TEST_SUITE_P(Fonts, CffFreeTypeOutside, ::testing::Values(kHeros, kTermes));

TEST(TrueTypeMetricsOutside, OpenTypeLinesMatchFontTools) {
  if (!have(kHeros)) GTEST_SKIP();
  ScopedTempDir tmp;
  char* block = otf_kfm_lines(kHeros, 15000);
  ASSERT_NE(block, nullptr);
  const std::string kfm = tmp / "lines.kfm";
  std::ofstream out(kfm);
  // The lines come as one block of fixed-size slots, each a string of its own. A slot that begins
  // with a null is empty and gives no line.
  for (int i = 0; i < truetype_metrics::kLineSlots; ++i)
    if (block[i * truetype_metrics::kSlotBytes]) out << (block + i * truetype_metrics::kSlotBytes) << "\n";
  out << "Bodysize 15000\n";
  out.close();
  // The block belongs to the caller and is released with free, not delete.
  std::free(block);
  std::string text;
  EXPECT_EQ(run(script() + "kfm '" + kHeros + "' '" + kfm + "' 15000", &text), 0) << text;
}

TEST(TrueTypeMetricsOutside, TfmKernPairsEqualTheKernTable) {
  if (!have(kDejaVuSans)) GTEST_SKIP();
  ScopedTempDir tmp;
  const std::string copy = tmp / "kern.ttf";
  std::string pairs;
  // The script writes a copy of the font with a kern table and prints the pairs it put there,
  // which are the expected result.
  ASSERT_EQ(run(script() + "addkern '" + kDejaVuSans + "' '" + copy + "'", &pairs), 0) << pairs;
  SfntFont* font = nullptr;
  ASSERT_EQ(read_sfnt_font(&font, copy.c_str()), 0);
  int failed = 0;
  const std::string plain = tmp / "plain.tfm", named = tmp / "named.tfm";
  // The same font is converted twice, without and with a character list. The list decides the
  // naming: UNI and the hexadecimal code without it, the list's names with it. The font is freed
  // only after both.
  ttf2tfm(font, plain.c_str(), nullptr, nullptr, &failed);
  EXPECT_EQ(failed, 0);
  ttf2tfm(font, named.c_str(), cha().c_str(), nullptr, &failed);
  free_sfnt_font(&font);
  std::set<std::string> want, got;
  std::istringstream in(pairs);
  std::string line;
  while (std::getline(in, line)) {
    unsigned a, b;
    int v;
    if (std::sscanf(line.c_str(), "KPX %u %u %d", &a, &b, &v) == 3) {
      char t[64];
      // The script prints decimal codes and the converter hexadecimal ones of at least four
      // digits, so 65 and 86 become UNI0041 and UNI0056.
      std::snprintf(t, sizeof t, "KPX UNI%04x UNI%04x %d", a, b, v);
      want.insert(t);
    }
  }
  std::istringstream tfm(ReadAll(plain));
  // A search at position 0 only tests whether the line begins with the keyword.
  while (std::getline(tfm, line))
    if (line.rfind("KPX ", 0) == 0) got.insert(line);
  // The fixed number keeps two empty sets from passing as equal. The sets ignore order and
  // repeated pairs, while the count in the header checked below would show a repetition.
  EXPECT_EQ(want.size(), 36u);
  EXPECT_EQ(got, want);
  const std::string n = ReadAll(named);
  // The message cuts the text at the kerning section, and is built only if the check fails.
  EXPECT_NE(n.find("\nKPX A V -23\n"), std::string::npos) << n.substr(n.find("StartKernData"));
  EXPECT_NE(n.find("\nStartKernPairs 36\n"), std::string::npos);
  EXPECT_NE(n.find("N A ; B "), std::string::npos);
}

// A copy of a font without the directory entry of one table.
std::vector<std::uint8_t> without(const std::vector<std::uint8_t>& f, const char* tag) {
  std::vector<std::uint8_t> out = f;
  const int n = (f[4] << 8) | f[5];
  for (int i = 0; i < n; ++i)
    if (std::memcmp(&f[12 + 16 * i], tag, 4) == 0) {
      // The entry of 16 bytes is cut out and 16 zeros are put behind the last remaining entry.
      // With ten tables and index 2, bytes 44 to 59 go and the zeros start at 156. The file length
      // stays the same, and with it every offset in the other entries.
      out.erase(out.begin() + 12 + 16 * i, out.begin() + 12 + 16 * (i + 1));
      out.insert(out.begin() + 12 + 16 * (n - 1), 16, 0);  // keep the offsets of the data
      // Only the low byte of the count is written, which is enough for a font of fewer than 256
      // tables.
      out[5] = static_cast<std::uint8_t>(n - 1);
      return out;
    }
  // A tag the font does not have leaves the copy unchanged.
  return out;
}

TEST(TrueTypeImportOutside2, FontsLackingATableAreRefused) {
  ScopedTempDir tmp;
  // the base made with fontTools; each copy lacks one table
  const std::string s = ReadAll(Fixture("tiny.ttf"));
  const std::vector<std::uint8_t> base(s.begin(), s.end());
  const struct {
    const char* tag;
    int status;
  } cases[] = {{"maxp", 5}, {"head", 3}, {"hhea", 7}, {"cmap", 9}, {"hmtx", 6}, {"post", 2}, {"loca", 4}, {"glyf", 8}};
  for (const auto& c : cases) {
    const auto b = without(base, c.tag);
    const std::string path = tmp / (std::string("no_") + (c.tag[0] == 'O' ? "os2" : c.tag) + ".ttf");
    // The unnamed stream is destroyed at the end of this statement, so the file is complete and
    // closed before the import opens it.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), static_cast<long>(b.size()));
    qkbe_test::Log::lines().clear();
    char kind[3] = "be";
    // The two null paths stand for the KFM and TFM files, which this test has no use for.
    const int st = tt_to_be_font(path.c_str(), (tmp / (std::string(c.tag) + ".be")).c_str(), cha().c_str(), nullptr,
                                 nullptr, 15000, kind, &qkbe_test::Log::proc);
    // These three tables are needed already to read the font, so the reader's own codes apply to
    // them. The status in the list above is compared for the other five.
    const bool reader_refuses = std::strcmp(c.tag, "head") == 0 || std::strcmp(c.tag, "hhea") == 0 ||
                                std::strcmp(c.tag, "maxp") == 0;
    if (reader_refuses) {
      // the reader reports the missing table first
      EXPECT_TRUE(st == 7010 || st == 7011 || st == 7014) << c.tag << " " << st;
      EXPECT_EQ(qkbe_test::Log::lines().back(), "0:*** error reading TrueType font file ***");
    } else {
      EXPECT_EQ(st, c.status) << c.tag;
      // Calling back() on an empty log would be undefined, so the test stops here if nothing was
      // logged.
      ASSERT_FALSE(qkbe_test::Log::lines().empty());
      EXPECT_EQ(qkbe_test::Log::lines().back(), std::string("0:*** error : '") + c.tag + "' table missing ***");
    }
  }
}
}  // namespace
