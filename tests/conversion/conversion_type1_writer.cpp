// The Type 1 font program writer, the metrics files and the run's settings: encoding
// decision, blue zones and BlueScale, stem snaps with their guard, the eexec part, the
// PFB segments, the character list, overrides, KFM information, kerning and messages.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "scoped_temp_dir.h"
#include "type1_metrics.h"
#include "type1_program.h"
#include "type1_run.h"

namespace {

// std::tm counts months from 0 and years from 1900, so this is 7 March 2026. The weekday is set by
// hand because filling the struct derives nothing, and the expected header text starts its date
// with "Sat".
std::tm fixed_clock() {
  std::tm t{};
  t.tm_year = 2026 - 1900;
  t.tm_mon = 2;
  t.tm_mday = 7;
  t.tm_wday = 6;
  return t;
}

// Installs the fixed clock in the shared settings for the life of one test. The destructor sets
// the pointer to null instead of restoring an earlier value, so an inner scope that ends would
// also end the fixed date of an outer one.
struct ClockScope {
  ClockScope() { t1::settings().clock = &fixed_clock; }
  ~ClockScope() { t1::settings().clock = nullptr; }
};

// Global because the callback is a plain function pointer and carries no user data. Tests that
// read it clear it first, since it survives from one test to the next.
std::vector<std::string> g_messages;
// The 0 returned here is also what report_t1_message is expected to return while this callback is
// installed.
int collect(int, const char* text) {
  g_messages.emplace_back(text);
  return 0;
}

// The eexec decryption of the published format.
std::string eexec_decrypt(const std::string& cipher) {
  std::string out;
  // Start value of the running key. Its high byte, 55665 >> 8 = 217, is XORed with the first byte,
  // so a plain '0' (48) appears in the cipher as 233.
  std::uint16_t r = 55665;
  // The unsigned char matters: a plain char above 127 could be negative and would spoil both the
  // XOR and the key.
  for (unsigned char c : cipher) {
    out += static_cast<char>(c ^ (r >> 8));
    // The key advances on the cipher byte, not on the decrypted one, and is kept to 16 bits by the
    // cast. The unsigned factors avoid signed overflow, as the product can exceed the range of a
    // 32-bit int.
    r = static_cast<std::uint16_t>((c + r) * 52845u + 22719u);
  }
  return out;
}

TEST(Type1Encoding, StandardOrOwnEncoding) {
  // Runs parallel to the codes of each case: codes[i] belongs to std_names[i], and -1 means the
  // glyph has no code.
  const std::vector<std::string> std_names = {"A", "a", "space", "Adieresis", ".notdef"};
  struct Case {
    std::vector<int> codes;
    int own;
  } cases[] = {
      {{65, 97, 32, -1, -1}, 0},   // standard codes, the non-standard glyph without code
      {{65, 97, 32, 128, -1}, 1},  // Adieresis coded: an own vector
      {{66, 97, 32, -1, -1}, 1},   // A at B's place
  };
  for (const Case& c : cases) {
    EXPECT_EQ(t1::check_standard_encoding(std_names, c.codes, 5), c.own);
    std::string text;
    t1::write_encoding_text(text, c.codes, std_names, 5, c.own);
    if (c.own) {
      // rfind with position 0 can match only at the start of the text, so this is a prefix test;
      // the same idiom is used throughout these tests.
      EXPECT_EQ(text.rfind("/Encoding 256 array \n0 1 255 {1 index exch /.notdef put} for \n", 0), 0u);
      EXPECT_NE(text.find("dup " + std::to_string(c.codes[0]) + " /A put\n"), std::string::npos);
      EXPECT_EQ(text.substr(text.size() - 13), "readonly def\n");
    } else {
      EXPECT_EQ(text, "/Encoding StandardEncoding def\n");
    }
  }
  EXPECT_EQ(t1::builtin_rows().size(), 211u);
  EXPECT_STREQ(t1::builtin_rows().back().name, ".notdef");
  // In the standard encoding 200 is dieresis and 201 is an unassigned gap, so the pair checks both
  // answers at neighbouring codes.
  EXPECT_TRUE(t1::standard_encoding_empty(201));
  EXPECT_FALSE(t1::standard_encoding_empty(200));
}

TEST(Type1Blues, ZonesOvershootsAndBlueScale) {
  struct Case {
    // As the rows show, h[0] is the bottom of the baseline zone, h[10] and h[3] are bottom and top
    // of the x-height, h[11] and h[1] those of the capitals, h[5] and h[7] those of the figures. A
    // figure zone of 702 to 712 vanishes beside capitals at 700, while 600 to 615 stays.
    int h[13];
    bool fixed;
    const char* text;
    int largest;
  } cases[] = {
      // No zone: every bottom 0.
      {{}, false, "/BlueValues [-250 -250 1100 1100] def\n", 25},
      // Baseline -12..0, x-height 500..512, cap 700..714, figure dropped near the caps.
      {{-12, 714, 0, 512, 0, 702, 0, 712, 0, 0, 500, 700, 0}, false, "/BlueValues [-12 0 500 512 700 714] def\n", 25},
      // The fixed blues win over any zone.
      {{-12, 714, 0, 512, 0, 0, 0, 0, 0, 0, 500, 700, 0}, true, "/BlueValues [-250 -250 1100 1100] def\n", 25},
      // Overshoots are limited to 25; a figure zone of its own stays (in ascending order).
      {{-60, 760, 0, 540, 0, 600, 0, 615, 0, 0, 500, 700, 0}, false,
       "/BlueValues [-25 0 500 525 600 615 700 725] def\n", 25},
      // A baseline zone whose top is not above its bottom is dropped.
      {{5, 714, 0, 520, 0, 0, 0, 0, 0, 0, 500, 700, 0}, false, "/BlueValues [500 520 700 714] def\n", 25},
  };
  for (const Case& c : cases) {
    // Starts at 0 so that the 25 must come from the call. The result is 25 even in the row whose
    // tallest zone is 14 units, so it is not simply the measured maximum.
    int largest = 0;
    EXPECT_EQ(t1::blue_values_text(c.h, c.fixed, largest), c.text);
    EXPECT_EQ(largest, c.largest);
  }
  char buffer[32];
  // Compared as text with six decimals, the precision in which the Private dictionary shows
  // BlueScale.
  std::snprintf(buffer, sizeof buffer, "%f", t1::blue_scale_of(25));
  EXPECT_STREQ(buffer, "0.039625");
  // The Type 1 format wants BlueScale times the tallest zone to stay below 1. Here (20 - 0.49) /
  // 240 is about 0.0813, and times 12 gives about 0.98; for 25 the value 0.039625 gives about
  // 0.99.
  EXPECT_NEAR(t1::blue_scale_of(12), (20 - 0.49) / 240.0, 1e-12);
}

// The base input of the program tests. Full name, family, weight and notice stay unset so that the
// fallbacks show, and there are three horizontal but two vertical widths so that the stem guard is
// needed for one direction only.
t1::ProgramInput sample_program() {
  t1::ProgramInput in;
  in.info.font_name = "Korrin-Test";
  in.info.copyright = "(c) 2026 Korrin (test)";
  // A single comment holding a line break. Each part must get its own "% " in the output, or the
  // second would stand in the font program as PostScript code.
  in.info.comments = {"first\nsecond"};
  in.bbox[0] = -10, in.bbox[1] = -200, in.bbox[2] = 900, in.bbox[3] = 800;
  in.h.count = 3;
  in.h.widths[0] = 70, in.h.widths[1] = 80, in.h.widths[2] = 95;
  in.h.standard = 80;
  // The pair that the guard puts in place of the full array. The vertical stems need none, as
  // their two widths are written without a guard.
  in.h.frequent[0] = 70, in.h.frequent[1] = 80;
  in.v.count = 2;
  in.v.widths[0] = 88, in.v.widths[1] = 90;
  in.v.standard = 90;
  in.encoding = "/Encoding StandardEncoding def\n";
  in.subrs = "dup 0 1 RD x NP\n";
  // The counts are passed on as given and not derived from the text: one Subrs entry is supplied,
  // yet "/Subrs 5 array" is expected.
  in.subrs_count = 5;
  in.charstrings = "/.notdef 1 RD x ND\n";
  in.charstrings_count = 1;
  return in;
}

TEST(Type1Program, ClearTextPrivateDictAndTrailer) {
  // Must be in place before the clear text is built, as both the creation date and the year of the
  // default notice depend on the clock.
  ClockScope clock;
  t1::ProgramInput in = sample_program();
  const std::string clear = t1::program_clear_text(in);
  EXPECT_EQ(clear.rfind("%!PS-AdobeFont-1.0: Korrin-Test 001.005\n%%CreationDate: Sat Mar 7 2026\n", 0), 0u) << clear;
  // Comments keep one line each; strings are escaped.
  EXPECT_NE(clear.find("% Copyright (c) 2026 Korrin (test)\n% first\n% second\n"), std::string::npos) << clear;
  EXPECT_NE(clear.find("/Copyright (Copyright \\(c\\) 2026 Korrin \\(test\\)) readonly def\n"), std::string::npos);
  // Missing texts: the names take the font name, the weight "Regular", the notice the
  // default one with the year.
  EXPECT_NE(clear.find("/FullName (Korrin-Test) readonly def\n/FamilyName (Korrin-Test) readonly def\n"
                       "/Weight (Regular) readonly def\n/ItalicAngle 0.0 def\n/isFixedPitch false def\n"),
            std::string::npos);
  EXPECT_NE(clear.find("/Notice (2026 Korrin Type Production. All rights reserved.) readonly def\n"),
            std::string::npos);
  EXPECT_NE(clear.find("/FontBBox {-10 -200 900 800} readonly def\n"), std::string::npos);
  // The last 34 bytes are 16 for "currentdict end\n" and 18 for "currentfile eexec\r". The
  // carriage return belongs to the clear part: the PFB test puts the segment boundary right behind
  // it.
  EXPECT_EQ(clear.substr(clear.size() - 34), "currentdict end\ncurrentfile eexec\r");
  EXPECT_EQ(clear.find("/UniqueID"), std::string::npos);

  const std::string priv = t1::program_private_text(in);
  // The four leading characters fill the place of the four bytes that an eexec reader discards
  // after decryption; without them the start of the dictionary would be lost.
  EXPECT_EQ(priv.rfind("0000dup /Private 14 dict dup begin\n", 0), 0u);
  // Three widths get the guard, two do not.
  EXPECT_NE(priv.find("/StemSnapH [70 80 95] \n systemdict /internaldict known\n"), std::string::npos) << priv;
  // The full array is already on the operand stack here. The guard pops it and pushes the frequent
  // pair if its condition holds, and the def then stores whichever array is left.
  EXPECT_NE(priv.find("{ pop [70 80] } if def\n/StemSnapV [88 90] def\n"), std::string::npos) << priv;
  EXPECT_NE(priv.find("/BlueScale 0.039625 def\n"), std::string::npos);
  EXPECT_NE(priv.find("/Subrs 5 array\ndup 0 1 RD x NP\nND\n2 index /CharStrings 1 dict dup begin \n"),
            std::string::npos);
  EXPECT_NE(priv.find("] noaccess def\n/Subrs"), std::string::npos);
  // An italic font snaps its vertical stems to its standard width alone (t1lint wants the
  // standard width among the snap widths); counter control brings its entries.
  in.info.slant = -120;
  // The changes to the input accumulate from here on: slant, counter control and the unique ID are
  // still set in the checks further down, so the order of these blocks matters.
  in.counter_control = true;
  in.info.unique_id = 4000123;
  const std::string italic = t1::program_private_text(in);
  EXPECT_NE(italic.find("/StemSnapV [90] def\n"), std::string::npos) << italic;
  EXPECT_NE(italic.find("/StdVW [90] def\n"), std::string::npos);
  EXPECT_NE(italic.find("/UniqueID 4000123 def\n/LanguageGroup 1 def\n/RndStemUp false def\n"), std::string::npos);
  // The declared dictionary size follows the entries: 14 for the plain sample plus UniqueID,
  // LanguageGroup and RndStemUp makes 17.
  EXPECT_EQ(italic.rfind("0000dup /Private 17 dict dup begin\n", 0), 0u);
  EXPECT_NE(italic.find("     { 2 { cvi { { pop 0 lt { exit} if } loop } repeat } repeat } \n    ] noaccess def\n"),
            std::string::npos);
  // A face without vertical stems has no standard vertical width.
  {
    // Works on a copy so that the vertical stems remain in the input for the steps that follow.
    t1::ProgramInput none = in;
    none.v = t1::StemSnap{};
    const std::string text = t1::program_private_text(none);
    EXPECT_EQ(text.find("/StdVW"), std::string::npos) << text;
    EXPECT_NE(text.find("/StemSnapV [] def\n"), std::string::npos) << text;
  }
  // Without hints: no stems and no OtherSubrs.
  in.hinting = false;
  const std::string plain = t1::program_private_text(in);
  EXPECT_EQ(plain.find("StdHW"), std::string::npos);
  EXPECT_EQ(plain.find("OtherSubrs"), std::string::npos);
  // The overrides: arrays scaled from Bodysize units, the given BlueScale and BlueShift.
  in.overrides.other_blues = {-3750, -3600};
  in.overrides.blue_scale = 0.05;
  in.overrides.blue_shift = 9;
  const std::string given = t1::program_private_text(in);
  EXPECT_NE(given.find("/OtherBlues [-250 -240] def\n/BlueScale 0.050000 def\n/BlueShift 9 def\n"), std::string::npos)
      << given;

  const std::string trailer = t1::program_trailer();
  // 512 zeros in eight lines make 520 bytes with their line ends, and "cleartomark\n" adds 12.
  EXPECT_EQ(trailer.size(), 532u);
  EXPECT_EQ(trailer.substr(520), "cleartomark\n");
  // The round trip covers the four leading characters too, since the helper above does not strip
  // them.
  EXPECT_EQ(eexec_decrypt(t1::eexec_encrypt(priv)), priv);
}

TEST(Type1Program, PfbSegmentsAndTheirFailures) {
  ScopedTempDir dir;
  ClockScope clock;
  // This local string has the name of the namespace. Lookup before "::" ignores variables, so
  // t1::name still means the namespace while t1.c_str() means the path.
  const std::string t1 = dir / "font.t1";
  ASSERT_EQ(t1::write_type1_program(t1.c_str(), sample_program()), 0);
  std::vector<std::uint8_t> data;
  ASSERT_EQ(t1::read_whole_file(t1.c_str(), data), 0);
  const std::string program(data.begin(), data.end());
  std::vector<std::uint8_t> pfb;
  ASSERT_EQ(t1::build_pfb_image(data.data(), data.size(), pfb), 0);
  // Reads the length field of the segment header at the given position: byte 0 is the marker 128,
  // byte 1 the segment type, and bytes 2 to 5 the length with the lowest byte first.
  auto length = [&](std::size_t at) {
    return std::size_t(pfb[at + 2]) | std::size_t(pfb[at + 3]) << 8 | std::size_t(pfb[at + 4]) << 16 |
           std::size_t(pfb[at + 5]) << 24;
  };
  // The 6 steps over "eexec\r" itself, so the result is the length of the clear text including
  // that line end.
  const std::size_t clear = program.find("eexec\r") + 6;
  ASSERT_EQ(pfb[0], 128);
  ASSERT_EQ(pfb[1], 1);
  EXPECT_EQ(length(0), clear);
  const std::size_t second = 6 + clear;
  EXPECT_EQ(pfb[second + 1], 2);
  // The binary part is what remains between the clear text and the 532 bytes of the trailer.
  EXPECT_EQ(length(second), program.size() - clear - 532);
  const std::size_t third = second + 6 + length(second);
  EXPECT_EQ(pfb[third + 1], 1);
  EXPECT_EQ(length(third), 532u);
  // The last segment's header takes 6 bytes and its data 532; the closing marker has only 2 bytes,
  // 128 and 3, and no length.
  EXPECT_EQ(pfb.size(), third + 6 + 532 + 2);
  EXPECT_EQ(pfb[pfb.size() - 2], 128);
  EXPECT_EQ(pfb.back(), 3);
  // Trailing NUL bytes are ignored; 511 zeros or no "eexec" give 2 and write nothing.
  std::vector<std::uint8_t> padded = data;
  padded.insert(padded.end(), 10, 0);
  std::vector<std::uint8_t> again;
  ASSERT_EQ(t1::build_pfb_image(padded.data(), padded.size(), again), 0);
  EXPECT_EQ(again, pfb);
  std::string short_trailer = program;
  // The last 13 bytes are the line end after the zeros and "cleartomark\n", so the byte 14 from
  // the end is the final zero.
  short_trailer.erase(short_trailer.size() - 14, 1);  // one "0" less
  const std::string pfb_path = dir / "font.pfb";
  EXPECT_EQ(t1::write_pfb_file(pfb_path.c_str(), reinterpret_cast<const std::uint8_t*>(short_trailer.data()),
                               short_trailer.size()),
            2);
  EXPECT_FALSE(std::ifstream(pfb_path).good());
  // With 600 zeros there are more than enough for a trailer, which leaves the absent "eexec" as
  // the reason for the refusal.
  const std::string no_eexec = "%!PS\n" + std::string(600, '0');
  EXPECT_EQ(t1::write_pfb_file(pfb_path.c_str(), reinterpret_cast<const std::uint8_t*>(no_eexec.data()),
                               no_eexec.size()),
            2);
  // A target that cannot be opened gives 1 here, distinct from the 2 for unusable data; the
  // program writer reports the same situation as 1002.
  EXPECT_EQ(t1::write_pfb_file((dir / "missing/font.pfb").c_str(), data.data(), data.size()), 1);
  EXPECT_EQ(t1::write_type1_program((dir / "missing/font.t1").c_str(), sample_program()), 1002);
  testing::internal::CaptureStderr();
  EXPECT_EQ(t1::read_whole_file((dir / "none").c_str(), data), 1);
  // A directory passes the open step but not the size query, hence another code and another
  // message than for a missing path.
  EXPECT_EQ(t1::read_whole_file(dir.path().c_str(), data), 2);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            ">>> ERROR: Cannot open " + (dir / "none") + "\n>>> ERROR: Cannot stat " + dir.path() + "\n");
  // The array has no terminating NUL, so both lengths are passed explicitly. "ab" occurs at 0 and
  // 3 and the first is returned; "bb" has its letters present but never adjacent.
  const std::uint8_t bytes[] = {'a', 'b', 'c', 'a', 'b'};
  EXPECT_EQ(t1::find_bytes(bytes, "ab", 5, 2), bytes);
  EXPECT_EQ(t1::find_bytes(bytes, "ca", 5, 2), bytes + 2);
  EXPECT_EQ(t1::find_bytes(bytes, "bb", 5, 2), nullptr);
}

TEST(Type1CharacterList, NotdefLastAndTheFallbacks) {
  ScopedTempDir dir;
  const std::string cha = dir.Write("list.cha",
                                    "Version 002.000;;\nStarttable;;\nKorrinNum;KorrinComp;KorrinComp;PSName;PSNum\n"
                                    "101;;;A;65\n999;;;.notdef;\n2005;101;751;Adieresis;\n999;;;space;32\n"
                                    "Endtable;;\n");
  t1::CharacterList l;
  ASSERT_EQ(t1::read_t1_character_list(cha.c_str(), "PSNum", l), 0);
  ASSERT_EQ(l.Size(), 4);
  // .notdef moves from second to last place while the others keep their order. An empty code field
  // is read as -1.
  EXPECT_EQ(l.name, (std::vector<std::string>{"A", "Adieresis", "space", ".notdef"}));
  EXPECT_EQ(l.code, (std::vector<int>{65, -1, 32, -1}));
  // The component numbers must move with their names: Adieresis was the third row and is now at
  // index 1.
  EXPECT_EQ(l.comp1[1], 101);
  EXPECT_EQ(l.comp2[1], 751);
  // A plain text list without .notdef gets one with the space's number.
  const std::string text = dir.Write("list.txt", "101 0 0 65 A\n305 0 0 101 e\n998 0 0 32 space\n");
  // The same list object is filled again, so a read has to replace the earlier rows; otherwise the
  // size would not be 4.
  ASSERT_EQ(t1::read_t1_character_list(text.c_str(), "PSNum", l), 0);
  ASSERT_EQ(l.Size(), 4);
  EXPECT_EQ(l.name.back(), ".notdef");
  EXPECT_EQ(l.number.back(), 998);
  EXPECT_EQ(l.code.back(), -1);
  // No file: the built-in rows, .notdef last.
  EXPECT_EQ(t1::read_t1_character_list((dir / "none.cha").c_str(), "PSNum", l), 4370);
  EXPECT_EQ(l.Size(), 211);
  EXPECT_EQ(l.name.back(), ".notdef");
  EXPECT_EQ(t1::check_standard_encoding(l.name, l.code, l.Size()), 1);
}

TEST(Type1Settings, OverridesAndTheirChecks) {
  struct Case {
    // In the first row the fifth OtherBlues value has no partner and is dropped before sorting; if
    // 7 were sorted in first, it would stand among the results. In the second row 20000 discards
    // the whole array, and the messages follow the order of the checks, not of the input lines.
    std::vector<std::string> lines;
    std::vector<std::string> listing;
    std::vector<int> other_blues;
    int fixed;
    double scale;
  } cases[] = {
      {{"OtherBlues -3300, -3500, 600, 500, 7", "BlueScale 0.05"}, {}, {-3500, -3300, 500, 600}, t1::kNotGiven, 0.05},
      {{"OtherBlues -3300, 20000", "isFixedPitch 3", "BlueScale 16000"},
       {"Incorrect isFixedPitch-value 3 ignored !", "Incorrect BlueScale-value 16000 ignored !",
        "Incorrect OtherBlues-Array ignored !"},
       {},
       t1::kNotGiven,
       t1::kNotGiven},
      {{"isFixedPitch 1"}, {}, {}, 1, t1::kNotGiven},
  };
  for (const Case& c : cases) {
    t1::Overrides o;
    t1::parse_overrides(c.lines, o);
    std::vector<std::string> listing;
    // Captured only to keep the test output quiet; the comparison uses the listing.
    testing::internal::CaptureStdout();
    t1::check_overrides(o, &listing);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(listing, c.listing);
    EXPECT_EQ(o.other_blues, c.other_blues);
    // A refused value goes back to kNotGiven, so later code cannot tell it from one that was never
    // set.
    EXPECT_EQ(o.is_fixed_pitch, c.fixed);
    EXPECT_EQ(o.blue_scale, c.scale);
  }
  t1::Overrides o;
  t1::parse_overrides({"FamilyBlues 1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16"}, o);
  // Sixteen values are cut to 14, the seven pairs that the Type 1 format allows for FamilyBlues.
  EXPECT_EQ(o.family_blues.size(), 14u);
}

TEST(Type1Settings, KfmInformationAndTruncatedTexts) {
  const std::string kfm =
      "StartFontMetrics 3.0\nComment one\nComment two\nFontName Korrin-Test\nFullName Korrin Test\n"
      "Slant -120\nUniqueID 4000001\nCapHeight 10500\nBodysize 15000\nMetrics2 1 2 3 4\nBlueFuzz 2\n"
      "Notice (c) Korrin\nStartCharMetrics 1\nFamilyName after the end\n";
  t1::FontInfo info;
  t1::KfmNumbers n;
  std::vector<std::string> overrides;
  ASSERT_EQ(t1::parse_kfm_font_info(kfm, info, n, overrides), 0);
  EXPECT_EQ(info.comments, (std::vector<std::string>{"one", "two"}));
  EXPECT_EQ(info.font_name, "Korrin-Test");
  EXPECT_EQ(info.full_name, "Korrin Test");
  // The FamilyName line stands after StartCharMetrics, where reading of the header ends, so it
  // must have no effect.
  EXPECT_EQ(info.family_name, "");
  EXPECT_EQ(info.slant, -120);
  EXPECT_EQ(info.unique_id, 4000001);
  EXPECT_EQ(info.notice, "(c) Korrin");
  EXPECT_EQ(n.cap_height, 10500);
  EXPECT_TRUE(n.has_metrics2);
  EXPECT_EQ(n.metrics2[3], 4);
  // A keyword taken as an override is handed on as its raw line, to be interpreted separately.
  EXPECT_EQ(overrides, (std::vector<std::string>{"BlueFuzz 2"}));
  // Every cut of the text reads without harm.
  for (std::size_t cut = 0; cut < kfm.size(); ++cut)
    EXPECT_EQ(t1::parse_kfm_font_info(kfm.substr(0, cut), info, n, overrides), 0);
  EXPECT_EQ(t1::read_kfm_font_info("/nonexistent/font.kfm", info, n, overrides), 4360);
}

TEST(Type1Metrics, AfmAndPfmWithTfmKerning) {
  ScopedTempDir dir;
  ClockScope clock;
  const std::string cha = dir.Write("k.cha",
                                    "Version 002.000;;\nStarttable;;\nKorrinNum;PSName;ANNum\n101;A;65\n122;V;86\n"
                                    "112;L;76\n120;T;84\nEndtable;;\n");
  // A TFM source with CapHeight 700: units per em 1024; a pair whose name the table lacks
  // is dropped.
  const std::string tfm = dir.Write("k.tfm", "CapHeight 700\nKPX A V -80\nKPX V A -100\nKPX A ghost -50\n");
  const std::string kfm = dir.Write("k.kfm",
                                    "StartFontMetrics 3.0\nFontName Korrin-Test\nCapHeight 10500\nXHeight 7500\n"
                                    "Ascender 11000\nDescender -3000\nUnderlineOffset -1500\nUnderlineWidth 750\n"
                                    "Copyright Korrin\nEndFontMetrics\n");
  // A tiny font program for the PFB.
  ASSERT_EQ(t1::write_type1_program((dir / "k.t1").c_str(), sample_program()), 0);
  const std::string t1p = dir / "k.t1", pfb = dir / "k.pfb", pfm = dir / "k.pfm", afm = dir / "k.afm";
  t1::CompanionInput in;
  in.program_path = t1p.c_str();
  in.pfb_path = pfb.c_str();
  in.pfm_path = pfm.c_str();
  in.afm_path = afm.c_str();
  in.kern_path = tfm.c_str();
  // Kind 2 makes the kerning file be read as TFM; kind 0 further down leaves the output without
  // pairs.
  in.kern_kind = 2;
  in.kfm_path = kfm.c_str();
  in.cha_path = cha.c_str();
  in.key_column = "ANNum";
  in.bbox[2] = 900;
  testing::internal::CaptureStdout();
  EXPECT_EQ(t1::write_t1_companion_files(in), 0);
  const std::string printed = testing::internal::GetCapturedStdout();
  // These lines show character codes and unscaled values in the order of the source: A is 65, V is
  // 86. The pair with the unknown name does not appear.
  EXPECT_NE(printed.find("nach sortieren: 65 86 -80\nnach sortieren: 86 65 -100\n"), std::string::npos) << printed;
  const std::string text = slurp_file(afm);
  // KFM lengths are divided by 15. The underline offset -1500 becomes -100 and the width 750
  // becomes 50; the AFM position refers to the middle of the line, so -100 - 25 = -125.
  EXPECT_EQ(text.rfind("StartFontMetrics 3.0\nComment Korrin\nComment Creation Date: 3/7/2026\nFontName Korrin-Test\n"
                       "FullName Korrin-Test\nFamilyName Korrin-Test\nWeight Regular\nItalicAngle 0.0\n"
                       "IsFixedPitch false\nUnderlinePosition -125\nUnderlineThickness 50\n",
                       0),
            0u)
      << text;
  EXPECT_NE(text.find("EncodingScheme AdobeStandardEncoding\nFontBBox 0 0 900 0\nCapHeight 700\nXHeight 500\n"
                      "Descender -200\nAscender 733\nStartCharMetrics 0\nEndCharMetrics\n"),
            std::string::npos)
      << text;
  // 1000 / 1024 of the values; the count is that of the lines written.
  EXPECT_NE(text.find("StartKernData\nStartKernPairs 2\nKPX A V -78\nKPX V A -98\nEndKernPairs\nEndKernData\n"
                      "EndFontMetrics\n"),
            std::string::npos)
      << text;
  EXPECT_EQ(text.find('\r'), std::string::npos);
  // The PFM: its size, the extension offsets, the strings and the sorted pairs.
  const std::string b = slurp_file(pfm);
  // The bytes go through uint8_t because a negative char would otherwise set the upper bits of the
  // result. PFM numbers are stored with the low byte first.
  auto u16 = [&](std::size_t at) { return unsigned(std::uint8_t(b[at])) | unsigned(std::uint8_t(b[at + 1])) << 8; };
  auto u32 = [&](std::size_t at) { return u16(at) | u16(at + 2) << 16; };
  ASSERT_GT(b.size(), 220u);
  EXPECT_EQ(u16(0), 256u);
  EXPECT_EQ(u32(2), b.size());
  // The explicit length 7 keeps the terminating NUL in the comparison; a string built from the
  // literal alone would stop before it.
  EXPECT_EQ(b.substr(6, 7), std::string("Korrin\0", 7));
  EXPECT_EQ(u16(66), 129u);
  EXPECT_EQ(u16(117), 30u);
  // The blocks follow each other without gaps: the extension table starts at 117 and has 30 bytes,
  // giving 147; the extended metrics have 52, giving 199, where the string checked below begins.
  EXPECT_EQ(u32(119), 147u);
  EXPECT_EQ(u16(147), 52u);
  EXPECT_EQ(u16(147 + 14), 700u);  // CapHeight
  EXPECT_EQ(u32(101), 199u);
  EXPECT_EQ(b.substr(199, 11), std::string("PostScript\0", 11));
  const std::size_t kern = u32(117 + 14);
  ASSERT_GT(kern, 0u);
  EXPECT_EQ(u16(kern), 2u);
  // Pairs are sorted by the packed word: V A is 65 * 256 + 86 = 16726 and A V is 86 * 256 + 65 =
  // 22081, so the order differs from the AFM. Each entry takes 4 bytes, the word and then the
  // signed value.
  EXPECT_EQ(u16(kern + 2), 65u * 256 + 86);  // V A first: packed second x 256 + first
  // -100 * 1000 / 1024 is -97.66, so -98 shows that values are rounded and not truncated.
  EXPECT_EQ(static_cast<std::int16_t>(u16(kern + 4)), -98);
  EXPECT_EQ(u16(kern + 6), 86u * 256 + 65);
  EXPECT_EQ(u16(147 + 48), 2u);  // pairs in the extended metrics
  EXPECT_TRUE(std::ifstream(pfb).good());
  // A kerning source that is no AFM or TFM, a missing KFM, an unreadable program.
  in.kern_kind = 0;
  testing::internal::CaptureStdout();
  EXPECT_EQ(t1::write_t1_companion_files(in), 0);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(slurp_file(afm).find("KPX"), std::string::npos);
  in.program_path = "/nonexistent/k.t1";
  testing::internal::CaptureStderr();
  EXPECT_EQ(t1::write_t1_companion_files(in), 3);
  testing::internal::GetCapturedStderr();
  in.kfm_path = "/nonexistent/k.kfm";
  // The program path is still unreadable as well, so only failure is required and not a particular
  // code.
  EXPECT_NE(t1::write_t1_companion_files(in), 0);
}

TEST(Type1Messages, TextsOfTheTable) {
  g_messages.clear();
  set_t1_message_callback(&collect);
  EXPECT_EQ(report_t1_message(4332, 241, ""), 0);
  report_t1_message(4420, 0, "101");
  report_t1_message(4421, 0, "Adieresis");
  report_t1_message(4371, 210, "ANNum");
  report_t1_message(0, 0, "");
  // The callback is global, so it must be removed here or messages from later tests would still
  // arrive in the vector.
  set_t1_message_callback(nullptr);
  EXPECT_EQ(g_messages, (std::vector<std::string>{"!f241! Not enough memory for conversion!\n",
                                                  "character 101 converted to Type1-Format \n",
                                                  "composite character Adieresis converted to Type1-Format!\n",
                                                  "Encoding-Key \"ANNum\" not found !\n", "successful completion\n"}));
  // Without a callback the return value is the length of the message text.
  EXPECT_EQ(report_t1_message(4360, 210, "x.kfm"), static_cast<int>(std::strlen("Korrin KFM-file: x.kfm not found!\n")));
}

// Settings refused before any typeface is opened: the engine's messages in the protocol.
class Type1RunSettings : public EngineTest {
 protected:
  // The file name has to agree with the title set in the test, as the protocol is looked up under
  // it.
  std::string T1Protocol() const { return dir / "T1 Processing"; }
};

TEST_F(Type1RunSettings, RefusedSettingsGoToTheProtocol) {
  struct Case {
    const char* commands;
    const char* text;
  } cases[] = {
      {"arc 9999,9999,9999\ntyp zvxfont.qi,,zvxfont.t1\nsgr 1500\nrun\nend\n", "!f047! illegal grid specification"},
      {"arc 9999,9999,9999\ntyp zvxfont.qx,,zvxfont.t1\nrun\nend\n", "!f005! illegal typeface name"},
  };
  for (const Case& c : cases) {
    SetTitle("T1 Processing");
    // Both cases run in one process, so the paging state left by the first must be cleared before
    // the second.
    reset_protocol_paging_();
    state->block.command_file = dir.Write("t1.bef", c.commands);
    g_messages.clear();
    testing::internal::CaptureStdout();
    // A refused setting still returns 0, and the callback receives nothing; the protocol is where
    // the refusal can be seen.
    EXPECT_EQ(convert_qi_to_type1(&collect), 0);
    testing::internal::GetCapturedStdout();
    // Closed before reading, so that buffered text has reached the file.
    close_protocol_file_();
    const std::string protocol = slurp_file(T1Protocol());
    EXPECT_NE(protocol.find(c.text), std::string::npos) << protocol;
    EXPECT_TRUE(g_messages.empty());
    // Removed so that the next case cannot find text left by this one.
    std::remove(T1Protocol().c_str());
  }
}

}  // namespace
