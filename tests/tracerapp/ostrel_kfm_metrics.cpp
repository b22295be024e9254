// The KFM file of the TrueType step made from the traced QK font: the metrics of its
// header and twelve key characters into the key table, the keys of a companion KFM file
// kept or replaced, and the file the generator reads after the font information's
// rewrite (each key once, one "EndFontMetrics").
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "ostrel.h"
#include "ostrel_truetype.h"
#include "qi_file.h"
#include "qk_record_file.h"
#include "scoped_temp_dir.h"

namespace {
namespace fs = std::filesystem;
using qk_file_test::QKFile;
using qk_file_test::QKGlyph;

// A key character: rectangles (x0, y0, x1, y1), one contour each, and its width.
struct KeyChar {
  int number;
  std::vector<std::array<float, 4>> bars;
  float width;
};

QKGlyph GlyphOf(const KeyChar& c) {
  QKGlyph g;
  for (const auto& b : c.bars) {
    const float corners[5][2] = {{b[0], b[1]}, {b[2], b[1]}, {b[2], b[3]}, {b[0], b[3]}, {b[0], b[1]}};
    for (int i = 0; i < 5; ++i) {
      g.k.push_back(static_cast<short>(i ? 13 : 12));
      g.x.push_back(corners[i][0]);
      g.y.push_back(corners[i][1]);
    }
  }
  qk_file_test::make_header(g, c.number, 0, 0);
  g.h[8] = c.width;
  g.h[11] = c.width - g.h[10];
  return g;
}

// A QK font with the header's cap height, body size, x-height, depth and angle.
std::string QkFont(const ScopedTempDir& dir, const std::array<int, 5>& header, const std::vector<KeyChar>& chars) {
  const std::string path = dir / "abcd.qk";
  QKFile f(43);
  EXPECT_EQ(f.create(path), 0);
  const int words[5] = {59, 60, 61, 62, 65};
  for (int i = 0; i < 5; ++i) f.buffer()[words[i]] = static_cast<std::int16_t>(header[static_cast<size_t>(i)]);
  for (const KeyChar& c : chars) EXPECT_EQ(f.write(GlyphOf(c), c.number, "NEW"), 0) << c.number;
  EXPECT_EQ(f.flush(), 0);
  EXPECT_EQ(f.close(), 0);
  return path;
}

// The key table's values by keyword, numbers and texts alike, as the KFM file holds them.
std::map<std::string, std::string> Keys(const std::string& kfm) {
  std::map<std::string, std::string> keys;
  std::istringstream in(kfm);
  for (std::string line; std::getline(in, line);) {
    const size_t blank = line.find(' ');
    if (blank != std::string::npos) keys[line.substr(0, blank)] = line.substr(blank + 1);
  }
  return keys;
}

std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The derivation of a QK font: the KFM text of its key table.
std::string Derived(const ScopedTempDir& dir, const std::string& qk, int* status = nullptr) {
  std::unique_ptr<QI_FILE> record;
  int st = -1;
  ostrel::build_kfm_record(qk, (dir / "abcd.qi"), record, st, 2026);
  if (status) *status = st;
  EXPECT_TRUE(record);
  if (!record) return "";
  EXPECT_EQ(qifile_write_kfm(record->finf, 1, (dir / "abcd.kfm").c_str()), 0);
  return Read(dir / "abcd.kfm");
}

const std::vector<KeyChar> kKeyChars = {
    {304, {{0, 0, 100, 10500}}, 2000},                           // d: the ascender
    {1154, {{0, -1850, 500, -1150}}, 500},                       // the underline
    {510, {{0, -100, 400, 7000}}, 5000},                         // zero: the figure size
    {1426, {{0, 3000, 500, 3800}}, 500},                         // the strike-out bar
    {596, {{0, -500, 300, 5000}}, 4000},                         // inferior zero
    {584, {{0, 4500, 300, 9000}}, 3800},                         // superior zero
    {701, {{0, 0, 300, 4800}}, 3000},                            // the accent's base
    {751, {{0, 7500, 300, 8000}}, 3000},                         // the accent
    {316, {{0, -3100, 100, 7000}}, 3000},                        // p: the descender
    {108, {{0, 0, 100, 9800}}, 4000},                            // H: the cap height
    {324, {{0, 0, 100, 4800}}, 3000},                            // x: the x-height
};

// Every key of the derivation, from measured characters and from the defaults.
TEST(OstrelKfmMetrics, DerivationTable) {
  struct Case {
    const char* what;
    std::array<int, 5> header;
    bool keyChars;
    std::vector<std::pair<const char*, const char*>> keys;
  };
  const Case cases[] = {
      {"measured",
       {0, 15000, 0, 0, 120},
       true,
       {{"Ascender", "10500"},          {"UnderlinePosition", "-1500"},   {"UnderlineThickness", "700"},
        {"UnderlineOffset", "-1150"},   {"UnderlineWidth", "700"},        {"FigureSize", "6900"},
        {"StrikeOutOffset", "3000"},    {"StrikeOutWidth", "800"},        {"SubscriptXSize", "4000"},
        {"SuperScriptSize", "4500"},    {"SubScriptSize", "4500"},        {"SuperscriptXSize", "3800"},
        {"SuperScript", "5000"},        {"AccentOffset", "-7500"},        {"Descender", "-3100"},
        {"Bodysize", "15000"},          {"CapHeight", "9800"},            {"XHeight", "4800"},
        {"Slant", "-120"},              {"SubScript", "0"},               {"InternalLeading", "0"},
        {"ExternalLeading", "0"},       {"TypoLineGap", "0"},             {"LineGapHHEA", "0"},
        {"WidthClass", "5"},            {"FondAscender", "9800"},         {"FondLeading", "3000"},
        {"FondDescender", "-3100"},     {"TypoDescender", "-3100"},       {"DescenderHHEA", "-3100"},
        {"TypoAscender", "11900"},      {"AscenderHHEA", "14900"},        {"Version", "001.005"},
        {"Copyright", "Copyright (c) 2026 Korrin type-production suite"},
        {"Notice", "Copyright (c) 2026 Korrin type-production suite"},
        {"VendID", "KOR"},              {"PitchAndFamily", "Dontcare"},   {"FamilyClass", "0 0"},
        {"DoubleUpperUnderlineOffset", "-1500"},                          {"DoubleLowerUnderlineOffset", "-3600"},
        {"DoubleUpperUnderlineWidth", "700"},                             {"DoubleLowerUnderlineWidth", "700"}}},
      // No key character and a header of zeros: every value from the body size.
      {"defaults",
       {0, 0, 0, 0, 0},
       false,
       {{"Bodysize", "15000"},         {"CapHeight", "10000"},          {"XHeight", "5000"},
        {"Descender", "-3750"},        {"Ascender", "10000"},           {"FigureSize", "10000"},
        {"UnderlinePosition", "-1875"}, {"UnderlineThickness", "938"},  {"UnderlineOffset", "-1406"},
        {"UnderlineWidth", "938"},     {"DoubleUpperUnderlineOffset", "-1875"},
        {"DoubleLowerUnderlineOffset", "-4689"},                         {"StrikeOutOffset", "2031"},
        {"StrikeOutWidth", "938"},     {"SuperScriptSize", "6000"},     {"SubScriptSize", "6000"},
        {"SuperScript", "4000"},       {"AccentOffset", "5000"},        {"TypoAscender", "11250"},
        {"AscenderHHEA", "14250"},     {"FondLeading", "3000"},         {"Slant", "0"}}},
      // A header with its own values: the key characters do not change them.
      {"header",
       {7000, 1000, 500, 200, -50},
       false,
       {{"Bodysize", "1000"}, {"CapHeight", "7000"}, {"XHeight", "500"}, {"Descender", "-200"},
        {"TypoAscender", "800"}, {"AscenderHHEA", "1000"}, {"Slant", "50"}, {"FondLeading", "200"}}},
  };
  for (const Case& c : cases) {
    ScopedTempDir dir;
    const std::string qk = QkFont(dir, c.header, c.keyChars ? kKeyChars : std::vector<KeyChar>{});
    int status = -1;
    const auto keys = Keys(Derived(dir, qk, &status));
    EXPECT_EQ(status, 0) << c.what;
    for (const auto& [key, value] : c.keys) {
      const auto found = keys.find(key);
      ASSERT_NE(found, keys.end()) << c.what << ": " << key;
      EXPECT_EQ(found->second, value) << c.what << ": " << key;
    }
    EXPECT_EQ(keys.count("TrueTypeID"), 0u) << c.what;  // no FontName: no identifier
  }
}

// The keys a KFM file beside the QI font gives: the measured and the overwritten keys
// replace them, the defaults leave them; a FontName makes the TrueType identifier; the
// tracing program's own keys stay.
TEST(OstrelKfmMetrics, CompanionKeysKeptOrReplaced) {
  ScopedTempDir dir;
  std::vector<KeyChar> chars(kKeyChars.begin() + 1, kKeyChars.end());  // no ascender d
  const std::string qk = QkFont(dir, {0, 15000, 0, 0, 0}, chars);
  dir.Write("abcd.kfm",
            "StartFontMetrics\nFontName Sample-Serif\nAscender 777\nUnderlinePosition -99\nCapHeight 1\n"
            "PitchAndFamily Roman\nPCLT_Typeface Sample\nEndFontMetrics\n");
  const auto keys = Keys(Derived(dir, qk));
  EXPECT_EQ(keys.at("Ascender"), "777");
  EXPECT_EQ(keys.at("UnderlinePosition"), "-1500");
  EXPECT_EQ(keys.at("CapHeight"), "9800");
  EXPECT_EQ(keys.at("PitchAndFamily"), "Roman");
  EXPECT_EQ(keys.at("PCLT_Typeface"), "Sample");
  EXPECT_EQ(keys.at("TrueTypeID"), "Korrin:Sample-Serif:2026");
}

// The PANOSE digits of the measurement file beside the QI font: a first digit of 5
// (decorative) makes the pitch and family "Decorative" and the family class 12.
TEST(OstrelKfmMetrics, PanoseDigitsAndTheDecorativeFamily) {
  ScopedTempDir dir;
  const std::string qk = QkFont(dir, {0, 15000, 0, 0, 0}, {});
  dir.Write("abcd.pnr", "FamilyKind 5\nWeight 6\n");
  const auto keys = Keys(Derived(dir, qk));
  EXPECT_EQ(keys.at("Panose"), " 5  1  6  1  1  1  1  1  1  1");  // the digits as the file reader gives them
  EXPECT_EQ(keys.at("PitchAndFamily"), "Decorative");
  EXPECT_EQ(keys.at("FamilyClass"), "12 0");
}

// The file the generator reads: the derived keys, rewritten with the font information,
// hold every key once and end in one "EndFontMetrics".
TEST(OstrelKfmMetrics, RewrittenFileHoldsEachKeyOnce) {
  ScopedTempDir dir;
  const std::string qk = QkFont(dir, {0, 15000, 0, 0, 0}, kKeyChars);
  dir.Write("abcd.kfm", "StartFontMetrics\nFontName Derived\nFontFamilyName Derived\nEndFontMetrics\n");
  Derived(dir, qk);
  ostrel::FontInfoDefaults info;
  ostrel::SetFontInfoDefaults(info);
  std::string path;
  ASSERT_EQ(ostrel::WriteKfmFile(qk, info, path), 0);
  std::istringstream in(Read(path));
  std::map<std::string, int> seen;
  std::string last;
  for (std::string line; std::getline(in, line);) {
    ++seen[line.substr(0, line.find(' '))];
    last = line;
  }
  EXPECT_EQ(last, "EndFontMetrics");
  for (const auto& [key, n] : seen) EXPECT_EQ(n, 1) << key;
  const auto keys = Keys(Read(path));
  EXPECT_EQ(keys.at("TrueTypeID"), "TARSEL:abcd");
  EXPECT_EQ(keys.at("FontName"), "abcd");
  EXPECT_EQ(keys.at("FontFamilyName"), "abcd");
  EXPECT_EQ(keys.at("CapHeight"), "9800");  // derived, not a key of the font information
}

// A QK font that cannot be opened, one that is no record file, and an empty QI path
// give their statuses and leave no record.
TEST(OstrelKfmMetrics, UnreadableInputsGiveAStatus) {
  ScopedTempDir dir;
  std::unique_ptr<QI_FILE> record;
  int status = 0;
  ostrel::build_kfm_record((dir / "missing.qk"), (dir / "abcd.qi"), record, status, 2026);
  EXPECT_NE(status, 0);
  EXPECT_FALSE(record);
  const std::string damaged = dir.Write("damaged.qk", "not a QK font at all");
  ostrel::build_kfm_record(damaged, (dir / "abcd.qi"), record, status, 2026);
  EXPECT_NE(status, 0);
  const std::string qk = QkFont(dir, {0, 15000, 0, 0, 0}, {});
  ostrel::build_kfm_record(qk, "", record, status, 2026);
  EXPECT_EQ(status, qi::kEmptyPath);
  EXPECT_FALSE(record);
}
}  // namespace
