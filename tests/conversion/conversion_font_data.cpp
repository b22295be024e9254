// Font information from the font (header values and reference characters of small QK
// fonts), names from the font name, the kerning data source beside the font, and the
// font-name utilities.
#include <gtest/gtest.h>

#include "conversion_test.h"
#include "font_names.h"
#include "kfm_info.h"
#include "qk_record_file.h"

namespace {
using qk_file_test::QKFile;
using qk_file_test::QKGlyph;

// Two opposite corners of a rectangle, in the font's own units.
struct Box {
  float x0, y0, x1, y1;
};

// Makes a glyph with one closed contour per box. A width of 0 keeps what make_header set.
QKGlyph Boxes(int number, std::initializer_list<Box> boxes, float width = 0) {
  QKGlyph g;
  for (const Box& b : boxes) {
    // The first corner is repeated as the fifth point to close the contour.
    const float xs[] = {b.x0, b.x1, b.x1, b.x0, b.x0}, ys[] = {b.y0, b.y0, b.y1, b.y1, b.y0};
    for (int i = 0; i < 5; ++i) {
      // Code 12 opens a contour and 13 continues it, so two boxes give two contours; the double
      // underline test depends on that count.
      g.k.push_back(i == 0 ? 12 : 13);
      g.x.push_back(xs[i]);
      g.y.push_back(ys[i]);
    }
  }
  qk_file_test::make_header(g, number, 0, 0);
  // This has to follow make_header, because h[11] is worked out from the h[10] set there.
  if (width > 0) g.h[8] = width, g.h[11] = width - g.h[10];
  return g;
}

// Metrics for the font header; MakeFont stores them as 16-bit words, so values must stay within
// 32767.
struct Header {
  int cap, body, xh, depth, angle;
};

// Writes a small font and returns its path. The file is flushed and closed first, so the code
// under test opens a finished file.
std::string MakeFont(const ScopedTempDir& tmp, const char* name, Header h, const std::vector<std::pair<int, QKGlyph>>& glyphs) {
  const std::string path = tmp / name;
  QKFile f(42);
  EXPECT_EQ(f.create(path), 0);
  // The header words are filled in through the file's own buffer, before the glyphs are written
  // and the file is flushed.
  std::int16_t* w = f.buffer();
  w[59] = static_cast<std::int16_t>(h.cap);
  w[60] = static_cast<std::int16_t>(h.body);
  w[61] = static_cast<std::int16_t>(h.xh);
  w[62] = static_cast<std::int16_t>(h.depth);
  w[65] = static_cast<std::int16_t>(h.angle);
  // The number of the pair is the one the glyph is filed under, so it should match the number
  // given to Boxes.
  for (const auto& [n, g] : glyphs) EXPECT_EQ(f.write(g, n, "NEW"), 0) << n;
  EXPECT_EQ(f.flush(), 0);
  EXPECT_EQ(f.close(), 0);
  return path;
}

// Each font gets a new object, because values a font does not supply stay as they were and would
// otherwise carry over from the font before.
KFMMFCInfo Fresh() {
  UseDataFolder();
  return KFMMFCInfo();
}

// With no glyphs in the font, each value comes from the header or from a default scaled to its
// body size.
TEST(FontData, HeaderOnly) {
  ScopedTempDir tmp;
  // Depth 200 gives TypoDescender -200 and TypoAscender 1000 - 200 = 800. AscenderHHEA fits 1.2
  // times the body less the depth: 1200 - 200 = 1000. The angle changes sign, from 120 to a Slant
  // of -120.
  const std::string font = MakeFont(tmp, "h.qk", {700, 1000, 500, 200, 120}, {});
  KFMMFCInfo a = Fresh();
  a.UpdateFontData(font.c_str(), "");
  const KFMFontInfo& f = a.FontInfo;
  struct V {
    const char* name;
    int got, want;
  } values[] = {{"Bodysize", f.Bodysize, 1000},        {"CapHeight", f.CapHeight, 700},
                {"XHeight", f.XHeight, 500},           {"FondAscender", f.FondAscender, 700},
                {"FondLeading", f.FondLeading, 200},   {"FondDescender", f.FondDescender, -200},
                {"TypoDescender", f.TypoDescender, -200}, {"DescenderHHEA", f.DescenderHHEA, -200},
                {"TypoAscender", f.TypoAscender, 800}, {"AscenderHHEA", f.AscenderHHEA, 1000},
                {"Slant", f.Slant, -120},              {"Ascender", f.Ascender, 667}};
  for (const V& v : values) EXPECT_EQ(v.got, v.want) << v.name;

  // Zero in the header means not given. The depth then counts as a quarter of the body, so
  // TypoAscender is 1000 - 250 = 750 and AscenderHHEA 1200 - 250 = 950.
  const std::string zeros = MakeFont(tmp, "z.qk", {0, 1000, 0, 0, 0}, {});
  KFMMFCInfo b = Fresh();
  b.UpdateFontData(zeros.c_str(), "");
  EXPECT_EQ(b.FontInfo.CapHeight, 667);
  // A third of the body, not the 500 that the object's own default of half a body would give.
  EXPECT_EQ(b.FontInfo.XHeight, 333);
  EXPECT_EQ(b.FontInfo.TypoDescender, -250);
  EXPECT_EQ(b.FontInfo.TypoAscender, 750);
  EXPECT_EQ(b.FontInfo.AscenderHHEA, 950);

  // A body size of 0 cannot serve as a scale, so the object keeps 15000, and CapHeight is two
  // thirds of that.
  const std::string body0 = MakeFont(tmp, "b0.qk", {0, 0, 0, 0, 0}, {});
  KFMMFCInfo c = Fresh();
  c.UpdateFontData(body0.c_str(), "");
  EXPECT_EQ(c.FontInfo.Bodysize, 15000);
  EXPECT_EQ(c.FontInfo.CapHeight, 10000);

  KFMMFCInfo d = Fresh();
  d.UpdateFontData((tmp / "missing.qk").c_str(), "");
  EXPECT_EQ(d.FontInfo.Bodysize, 15000);
  EXPECT_EQ(d.FontInfo.TypoAscender, 11250);  // an unreadable font changes nothing
}

// Certain character numbers act as measuring points, and their outlines or widths replace the
// defaults. The body size is 15000, the same as the object's default, so coordinates can be
// compared without scaling.
TEST(FontData, ReferenceCharacters) {
  ScopedTempDir tmp;
  const std::string font = MakeFont(tmp, "r.qk", {0, 15000, 0, 0, 0},
                                    {{316, Boxes(316, {{0, -3100, 100, 7000}})},
                                     {1154, Boxes(1154, {{0, -1850, 500, -1150}})},
                                     {596, Boxes(596, {{0, -500, 300, 5000}}, 4000)},
                                     {584, Boxes(584, {{0, 4500, 300, 9000}}, 3800)},
                                     {1155, Boxes(1155, {{0, -1900, 500, -1700}, {0, -1500, 500, -1200}})},
                                     {304, Boxes(304, {{0, 0, 100, 10500}})},
                                     {108, Boxes(108, {{0, 0, 100, 9800}})}});
  KFMMFCInfo a = Fresh();
  a.UpdateFontData(font.c_str(), "");
  const KFMFontInfo& f = a.FontInfo;
  EXPECT_EQ(f.Descender, -3100);
  EXPECT_EQ(f.TypoDescender, -3100);  // the depth comes from p when the header has none
  // The bar runs from -1850 to -1150: the position is its middle, -1500, the thickness its height,
  // 700, and the offset its top edge, -1150.
  EXPECT_EQ(f.UnderlinePosition, -1500);
  EXPECT_EQ(f.UnderlineThickness, 700);
  EXPECT_EQ(f.UnderlineOffset, -1150);
  EXPECT_EQ(f.UnderlineWidth, 700);
  EXPECT_EQ(f.SuperScriptSize, 4500);
  EXPECT_EQ(f.SubScriptSize, 4500);
  // The X sizes are the glyph widths 4000 and 3800 passed to Boxes, not the 300 units the boxes
  // cover.
  EXPECT_EQ(f.SubscriptXSize, 4000);
  EXPECT_EQ(f.SuperscriptXSize, 3800);
  EXPECT_EQ(f.SuperScript, 5000);
  // With exactly two contours, each bar gives its top edge and its height: -1500 to -1200 gives
  // -1200 and 300, and -1900 to -1700 gives -1700 and 200.
  EXPECT_EQ(f.DoubleUpperUnderlineOffset, -1200);
  EXPECT_EQ(f.DoubleUpperUnderlineWidth, 300);
  EXPECT_EQ(f.DoubleLowerUnderlineOffset, -1700);
  EXPECT_EQ(f.DoubleLowerUnderlineWidth, 200);
  EXPECT_EQ(f.Ascender, 10500);
  EXPECT_EQ(f.CapHeight, 9800);
  EXPECT_EQ(f.StrikeOutOffset, 4000);  // no strike-out bar: the default stays

  // a header depth of 3750 stays; the descender still comes from p
  const std::string deep = MakeFont(tmp, "d.qk", {0, 15000, 0, 3750, 0}, {{316, Boxes(316, {{0, -3100, 100, 7000}})}});
  KFMMFCInfo b = Fresh();
  b.UpdateFontData(deep.c_str(), "");
  EXPECT_EQ(b.FontInfo.Descender, -3100);
  EXPECT_EQ(b.FontInfo.TypoDescender, -3750);

  // three contours: no double underline values
  const std::string three = MakeFont(tmp, "t.qk", {0, 15000, 0, 0, 0},
                                     {{1155, Boxes(1155, {{0, -1900, 5, -1800}, {0, -1700, 5, -1600}, {0, -1500, 5, -1400}})}});
  KFMMFCInfo c = Fresh();
  c.UpdateFontData(three.c_str(), "");
  EXPECT_EQ(c.FontInfo.DoubleUpperUnderlineOffset, -1600);
  // Each box is 100 high, so 800 can only be the default. The upper offset alone would prove less,
  // as -1600 is also the top of the middle box.
  EXPECT_EQ(c.FontInfo.DoubleLowerUnderlineWidth, 800);
}

// A layout table maps character numbers to Unicode, and the reference characters are then found by
// code. Here x64, the letter d, belongs to 9001, so that glyph sets the Ascender. Glyph 304, the
// default number, has another height, so the result shows which one was measured.
TEST(FontData, LayoutTableNumbers) {
  ScopedTempDir tmp;
  const std::string cha = tmp.Write("own.cha",
                                    "Version 002.000\nStarttable\nKorrinNum;UNINum\n9001;x64\n9002;x5F\nEndtable\n");
  const std::string font = MakeFont(tmp, "l.qk", {0, 15000, 0, 0, 0},
                                    {{9001, Boxes(9001, {{0, 0, 100, 11111}})}, {304, Boxes(304, {{0, 0, 100, 2222}})}});
  KFMMFCInfo a = Fresh();
  a.UpdateFontData(font.c_str(), cha.c_str());
  EXPECT_EQ(a.FontInfo.Ascender, 11111);
  KFMMFCInfo b = Fresh();
  b.UpdateFontData(font.c_str(), (tmp / "none.cha").c_str());
  EXPECT_EQ(b.FontInfo.Ascender, 2222);  // an unreadable table keeps the default numbers
}

TEST(FontData, NamesFromTheFontName) {
  KFMMFCInfo a = Fresh();
  // Both fields are emptied so that the texts checked at the end must come from UpdateNames.
  a.FontInfo.Copyright.Empty();
  a.FontInfo.Notice.Empty();
  a.UpdateNames("TimesBoldItalic");
  const KFMFontInfo& f = a.FontInfo;
  EXPECT_EQ(f.FamilyName, "Times");
  EXPECT_EQ(f.FaceName, "Times");
  EXPECT_EQ(f.FontFamilyName, "Times");
  EXPECT_EQ(f.FontName, "TimesBoldItalic");
  EXPECT_EQ(f.FullName, "TimesBoldItalic");
  EXPECT_EQ(f.FondName, "TimesBoldItalic");
  // The Mac file name takes up to five letters of the first word and three of each later one:
  // Times, Bol, Ita.
  EXPECT_EQ(f.MacFileName, "TimesBolIta");
  EXPECT_EQ(f.Weight, "Bold");
  EXPECT_EQ(f.SubfamilyName, "Bold Italic");
  EXPECT_EQ(f.PCWeight, 7);
  // Bold counts 1 and italic 2, so both together give 3.
  EXPECT_EQ(f.MacStyle, 3);
  EXPECT_EQ(f.TrueTypeID, "Zephlin:TimesBoldItalic");
  EXPECT_EQ(f.Copyright, "Generated by HVX Skelda");
  EXPECT_EQ(f.Notice, "Generated by HVX Skelda");

  KFMMFCInfo b = Fresh();
  // The preset weight must not survive: a name without a weight word sets PCWeight back to 4.
  b.FontInfo.PCWeight = 7;
  // A FontName already present is kept rather than replaced by the argument, but is cut to 27
  // characters. The family still comes from the argument.
  b.FontInfo.FontName = "AVeryLongFontNameThatIsLongerThan27";
  b.UpdateNames("Garamond");
  EXPECT_EQ(b.FontInfo.Weight, "Regular");
  EXPECT_EQ(b.FontInfo.SubfamilyName, "Regular");
  EXPECT_EQ(b.FontInfo.PCWeight, 4);
  EXPECT_EQ(b.FontInfo.FontName, "AVeryLongFontNameThatIsLong");
  EXPECT_EQ(b.FontInfo.FamilyName, "Garamond");
}

// The spacing file is looked up by the font's base name, with the AFM preferred to the TFM. The
// font itself holds just one byte, so only its path matters. One object is used throughout to show
// that a path found earlier is checked again.
TEST(FontData, SpacingFile) {
  ScopedTempDir tmp;
  const std::string font = tmp.Write("name.qk", "x");
  const std::string afm = tmp.Write("name.afm", "a");
  const std::string tfm = tmp.Write("name.tfm", "t");
  KFMMFCInfo a = Fresh();
  a.UpdateSpacingFile(font.c_str());
  EXPECT_EQ(a.ConvParams.SpacingFile, afm.c_str());
  std::remove(afm.c_str());
  a.UpdateSpacingFile(font.c_str());  // the vanished AFM is dropped, the TFM found
  EXPECT_EQ(a.ConvParams.SpacingFile, tfm.c_str());
  std::remove(tfm.c_str());
  // With both files gone the old path must be cleared, not left pointing at a removed file.
  a.UpdateSpacingFile(font.c_str());
  EXPECT_TRUE(a.ConvParams.SpacingFile.IsEmpty());
}

// Argument order differs between these functions: make_mac_file_name and make_psf_name take the
// output buffer first, the others after the name.
TEST(FontNames, Utilities) {
  char out[256];
  // A capital letter starts a new word, so "helvetica bold" loses its space and can no longer be
  // split, while "Helvetica Bold" is cut to Helvetica. A leading digit gets an F in front, and a
  // name all in capitals stays whole.
  struct Case {
    const char* in;
    const char* normalized;
    const char* family;  // the cut, or the whole name
    const char* mac;
  } cases[] = {
      {"3D Font", "F3DFont", "F3", "F3DFon"},
      {"helvetica bold", "Helveticabold", "Helveticabold", "Helve"},
      {"Helvetica Bold", "HelveticaBold", "Helvetica", "HelveBol"},
      {"ITC Garamond Book", "ITCGaramondBook", "ITCGaramond", "ITCGarBoo"},
      {"HELVETICA", "HELVETICA", "HELVETICA", "HELVETICA"},
      {"Helvetica-BoldOblique", "Helvetica-BoldOblique", "Helvetica", "HelveBolObl"},
  };
  for (const Case& c : cases) {
    // cut_family_name gets the raw name, spaces included, while make_mac_file_name gets the
    // normalized one.
    normalize_ps_name(c.in, out);
    EXPECT_STREQ(out, c.normalized) << c.in;
    cut_family_name(c.in, out);
    EXPECT_STREQ(out, c.family) << c.in;
    make_mac_file_name(out, c.normalized);
    EXPECT_STREQ(out, c.mac) << c.in;
  }
  // Null reports that nothing was cut; as the table shows, the buffer still receives the whole
  // name.
  EXPECT_EQ(cut_family_name("HELVETICA", out), nullptr);
  // The prefix "ITC-" is dropped only with its hyphen, so "ITC-" alone leaves an empty name. A
  // lowercase word after a hyphen adds nothing: "Times-roman" gives Times.
  struct Mac {
    const char* in;
    const char* out;
  } macs[] = {{"ITC-Garamond-BookItalic", "GaramBooIta"}, {"Times-roman", "Times"}, {"Univers55-Roman", "UniveRom"},
              {"ITC-", ""},                               {"", ""}};
  for (const Mac& m : macs) {
    make_mac_file_name(out, m.in);
    EXPECT_STREQ(out, m.out) << m.in;
  }
  make_afm_name("Helvetica-Bold", out);
  EXPECT_STREQ(out, "HelveBol.afm");
  // An empty third argument adds the .psf extension; with a name there the result stays without
  // one.
  make_psf_name(out, "Helvetica-Bold", "");
  EXPECT_STREQ(out, "HelveBol.psf");
  make_psf_name(out, "Helvetica-Bold", "Helvetica");
  EXPECT_STREQ(out, "HelveBol");
  // The name is cut at its first dot, not its last, so ".name" goes as well.
  make_t1_name("font.name.pfb", out);
  EXPECT_STREQ(out, "font.T1");
  make_afm_upper_name("font", out);
  EXPECT_STREQ(out, "font.AFM");
  make_sc_name("font.x", 12, out);
  EXPECT_STREQ(out, "font.SC12");
  // A hyphen does not count as a delimiter but a space does, and an empty name fails.
  EXPECT_EQ(has_no_delimiter("Times-Roman"), 1);
  EXPECT_EQ(has_no_delimiter("Times Roman"), 0);
  EXPECT_EQ(has_no_delimiter(""), 0);
  // The colon separates folders in classic Mac paths, so it cannot be part of a file name.
  EXPECT_EQ(is_valid_mac_name("a:b"), 0);
  EXPECT_EQ(is_valid_mac_name("Times"), 1);
  // The second argument is a family the name has to match; when empty it sets no condition, yet
  // the bare prefix "ITC-" is still refused.
  EXPECT_EQ(check_ps_name("TimesBold", ""), 1);
  EXPECT_EQ(check_ps_name("TimesBold", "Times"), 1);
  EXPECT_EQ(check_ps_name("HelveticaBold", "Times"), 0);
  EXPECT_EQ(check_ps_name("ITC-", ""), 0);
  trim_ps_name("Times Roman", out);
  EXPECT_STREQ(out, "Times");
  // Everything from the first space on is cut, which leaves nothing here, so F stands in for the
  // empty name.
  trim_ps_name(" x", out);
  EXPECT_STREQ(out, "F");
  // The style number adds up as MacStyle does: 3 is bold and italic, and 0 gives the word Normal.
  // The first letter is made a capital.
  make_style_name("times", out, 3);
  EXPECT_STREQ(out, "TimesBoldItalic");
  make_style_name("times", out, 0);
  EXPECT_STREQ(out, "TimesNormal");
  append_double_byte_suffix("A", out);
  EXPECT_STREQ(out, "A \x8A\xDB\x8A\xBF");
}
}  // namespace
