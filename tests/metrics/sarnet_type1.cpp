// Type 1 sources: the rules of the dictionary reading, the entry reading, the encoding and
// the glyph lookup, on small fonts made here.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "font_source.h"
#include "pfb_file.h"
#include "qi_glyphs.h"
#include "sarnet_state.h"
#include "sarnet_test_fonts.h"
#include "type1_font.h"

namespace {
using t1test::Entry;

// Saves the bytes as font.pfa in the test's directory and opens them as a font source for the life
// of the object. The file name is fixed, so a second Opened in the same directory overwrites the
// first one's file while the first source may still be open. The destructor closes the source
// whether or not the opening worked.
struct Opened {
  FontSource s;
  int result = -1;
  Opened(const qitest::TempDir& dir, const std::string& bytes) {
    const std::string path = dir / "font.pfa";
    t1test::Save(path, bytes);
    // Zero means the font was taken. The tests below also expect 1, 99 and 5208 from here, so a
    // failed opening is a result to compare and not an error of the helper.
    result = open_font_source(path.c_str(), 1, &s);
  }
  ~Opened() { close_font_source(&s); }
  // Dereferences type1 without a check, so tests first ASSERT that result is 0; an EXPECT would
  // carry on into this call after a failed opening.
  Type1Font& f() { return *s.type1; }
};

TEST(SarnetType1, DictionaryRules) {
  struct Case {
    const char* what;
    std::string priv_extra;
    // A plain function pointer, so the lambdas in the table can't capture; each one sees just the
    // font it is handed.
    void (*check)(Type1Font&);
  } cases[] = {
      {"BlueScale 0.039625 gives 40", "/BlueScale 0.039625 def\n", [](Type1Font& f) { EXPECT_EQ(f.overshoot_size, 40); }},
      {"no BlueScale gives 40", "", [](Type1Font& f) { EXPECT_EQ(f.overshoot_size, 40); }},
      {"BlueScale 0.0625", "/BlueScale 0.0625 def\n", [](Type1Font& f) { EXPECT_EQ(f.overshoot_size, 61); }},
      {"ItalicAngle and underline", "/ItalicAngle -12.5 def\n/UnderlinePosition -12.5 def\n/StdVW [84.5] def\n",
       [](Type1Font& f) {
         // -12.5 becomes -12 and 84.5 becomes 85, which fits adding a half and rounding down.
         // Truncation would give 84, and rounding away from zero would give -13. UnderlinePosition
         // keeps its fraction.
         EXPECT_EQ(f.ItalicAngle, -12);
         EXPECT_EQ(f.UnderlinePosition, -12.5);
         EXPECT_EQ(f.StdVW, 85);
       }},
      {"isFixedPitch false", "/isFixedPitch false def\n", [](Type1Font& f) { EXPECT_EQ(f.isFixedPitch, 0); }},
      {"isFixedPitch true", "/isFixedPitch true def\n", [](Type1Font& f) { EXPECT_EQ(f.isFixedPitch, 1); }},
      {"standard matrix", "/FontMatrix [0.001 0 0 0.001 0 0] def\n", [](Type1Font& f) { EXPECT_EQ(f.nonstandard_matrix, 0); }},
      {"other matrix", "/FontMatrix [0.0005 0 0 0.0005 0 0] def\n", [](Type1Font& f) { EXPECT_EQ(f.nonstandard_matrix, 1); }},
      {"zones", "/BlueValues [-20 0 683 703 431 448] def\n/OtherBlues [-205 -195] def\n",
       [](Type1Font& f) {
         // The pair counts are ASSERTed because the slots read below depend on them: three
         // BlueValues pairs in zones[4] to zones[6], then the OtherBlues pair in zones[7].
         ASSERT_EQ(f.blue_pairs, 3);
         ASSERT_EQ(f.other_pairs, 1);
         EXPECT_EQ(f.zone_count, 4);
         EXPECT_EQ(f.first_blue, &f.zones[4]);
         // The pair -20 0 has kind 0 and its flat edge is the upper number, 0. The next pair, 683
         // 703, has kind 1 and its flat edge is the lower number, 683. It comes second although
         // 431 448 lies lower, so pairs are taken in written order.
         EXPECT_EQ(f.zones[4].kind, 0);
         EXPECT_EQ(f.zones[4].flat, 0);
         EXPECT_EQ(f.zones[5].kind, 1);
         EXPECT_EQ(f.zones[5].flat, 683);
         EXPECT_EQ(f.zones[7].lower, -205);
         EXPECT_EQ(f.zones[7].flat, -195);
       }},
      {"radix UniqueID", "/UniqueID 8#17 def\n", [](Type1Font& f) { EXPECT_EQ(f.UniqueID, 15); }},
      {"StemSnap", "/StemSnapH [20.4 31] def\n/StemSnapV [40] def\n",
       [](Type1Font& f) {
         EXPECT_EQ(f.stem_snap_h_count, 2);
         EXPECT_EQ(f.StemSnapH[0], 20);
         // Counts the arrays and not their widths: three widths in two arrays give 2.
         EXPECT_EQ(f.stem_snap_arrays, 2);
       }},
      {"FontBBox needs four", "/FontBBox {1 2 3} def\n", [](Type1Font& f) { EXPECT_EQ(f.FontBBox[2], 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    qitest::TempDir dir;
    t1test::Font font;
    // Build() puts priv before glyphs, so the extra keys stand after /lenIV and ahead of
    // /CharStrings, inside the encrypted section.
    font.priv += c.priv_extra;
    Opened o(dir, font.Build());
    ASSERT_EQ(o.result, 0);
    c.check(o.f());
    // Still .notdef and A: no extra key may disturb the reading of the entries after it.
    EXPECT_EQ(o.s.char_count, 2);
  }
}

TEST(SarnetType1, EntryRules) {
  qitest::TempDir dir;
  {  // A CharStrings count of 5 before seven entries records five.
    t1test::Font font;
    font.glyphs = "2 index /CharStrings 5 dict dup begin\n";
    for (int i = 0; i < 7; ++i) font.glyphs += Entry("/g" + std::to_string(i), "\x8b\x0e");
    font.glyphs += "end\n";
    Opened o(dir, font.Build());
    ASSERT_EQ(o.result, 0);
    EXPECT_EQ(o.s.char_count, 5);
    EXPECT_STREQ(o.f().charstrings[4].name, "g4");
    // Entry writes a length of 6, the 4-byte prefix and a 2-byte body. The record holds the
    // decrypted body without its prefix, hence length 2 and first byte 0x8b.
    EXPECT_EQ(o.f().charstrings[4].length, 2);
    EXPECT_EQ(o.f().charstrings[4].data[0], 0x8b);
  }
  {  // Subrs: index 300 of a table of 5 is decrypted and skipped.
    t1test::Font font;
    font.priv += "/Subrs 5 array\n" + Entry("dup 0", "\x0b") + Entry("dup 300", "\x0b") + Entry("dup 4", "\x0a\x0b") + "ND\n";
    Opened o(dir, font.Build());
    ASSERT_EQ(o.result, 0);
    EXPECT_EQ(o.f().subrs_capacity, 5);
    // Counts the stored entries, 0 and 4, and not the highest index. Reaching index 4 also shows
    // that the reader steps over the whole of entry 300.
    EXPECT_EQ(o.f().primary_set.count, 2);
    EXPECT_EQ(o.f().subrs[4].length, 2);
    EXPECT_EQ(o.s.char_count, 2);
  }
  {  // A hires font with one set of Subrs: both sets read from the one table.
    t1test::Font font;
    font.priv += "/hires true def\n/Subrs 3 array\n" + Entry("dup 0", "\x0b") + Entry("dup 2", "\x0a\x0b") + "ND\n";
    Opened o(dir, font.Build());
    ASSERT_EQ(o.result, 0);
    // The capacity is 258 although the font declares 3, so a hires table must not be sized from
    // the declared count alone.
    EXPECT_EQ(o.f().subrs_capacity, 258);
    EXPECT_EQ(o.f().primary_set.table, o.f().second_set.table);
    EXPECT_EQ(o.f().primary_set.count, 2);
    EXPECT_EQ(o.f().primary_set.table[2].length, 2);
  }
  {  // A Subrs count met after the table was made does not grow it.
    t1test::Font font;
    // This entry comes with no count before it, so the table is made with 256 places. The later
    // 5000 leaves that as it is, which puts index 4000 outside the table, and that entry isn't
    // counted as a character either.
    font.priv += Entry("dup 0", "\x0b") + "ND\n";
    font.glyphs = "2 index /CharStrings 2 dict dup begin\n/Subrs 5000 def\n" + Entry("/a", "\x0e") +
                  Entry("dup 4000", "\x0b") + "end\n";
    Opened o(dir, font.Build());
    ASSERT_EQ(o.result, 0);
    EXPECT_EQ(o.f().subrs_capacity, 256);
    EXPECT_EQ(o.s.char_count, 1);
  }
  {  // An early "closefile" does not end the section.
    t1test::Font font;
    font.priv += "% closefile\n" + std::string(700, ' ') + "\n";
    font.glyphs = "2 index /CharStrings 2 dict dup begin\n" + Entry("/a", "\x0e") + "% closefile here\n" +
                  std::string(700, ' ') + "\n" + Entry("/b", "\x0e") + "end\n";
    Opened o(dir, font.Build());
    ASSERT_EQ(o.result, 0);
    // A count of 2 needs /b, which stands after the second "closefile"; stopping at that word
    // would give 1.
    EXPECT_EQ(o.s.char_count, 2);
  }
  {  // A "<" in the clear text before the first entry.
    t1test::Font font;
    font.clear = "%!PS-AdobeFont-1.0: Test\n/FontName /T def\n<00> pop\ncurrentfile eexec\n";
    Opened o(dir, font.Build());
    EXPECT_EQ(o.result, 99);
  }
  {  // A font without any RD token keeps its defaults.
    t1test::Font font;
    // The font says lenIV 2, yet 4 is expected below: without an RD token the private values
    // aren't taken over, and the opening still succeeds.
    font.priv = "/lenIV 2 def\n";
    font.glyphs = "";
    Opened o(dir, font.Build());
    ASSERT_EQ(o.result, 0);
    EXPECT_EQ(o.s.char_count, 0);
    EXPECT_EQ(o.f().lenIV, 4);
    EXPECT_EQ(o.f().UniqueID, 1234567);
  }
  {  // An entry whose length is not above lenIV, and one running past the image.
    t1test::Font font;
    // Written by hand because Entry would compute a correct length. A length of 4 equals lenIV, so
    // nothing would be left after the prefix.
    font.glyphs = "/CharStrings 1 dict dup begin\n/a 4 RD abcd ND\n";
    Opened o(dir, font.Build());
    EXPECT_EQ(o.result, 1);
    t1test::Font past;
    past.glyphs = "/CharStrings 1 dict dup begin\n/a 99999 RD abcd ND\n";
    Opened p(dir, past.Build());
    EXPECT_EQ(p.result, 1);
  }
  {  // An EPS file opens as a Type 1 font without characters.
    Opened o(dir, "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 10 10\nnewpath\n");
    ASSERT_EQ(o.result, 0);
    EXPECT_EQ(o.s.kind, kSourceType1);
    EXPECT_EQ(o.s.char_count, 0);
    EXPECT_EQ(o.s.metric[0], 1000);
  }
}

TEST(SarnetType1, HexAndBinaryGiveTheSameRecord) {
  qitest::TempDir dir;
  t1test::Font font;
  const std::string bin = font.Build();
  // The 6 is the length of "eexec\n", so e is the offset of the first encrypted byte.
  const std::size_t e = bin.find("eexec\n") + 6;
  std::string hex = bin.substr(0, e);
  const std::string body = bin.substr(e, bin.find("\n000") - e);
  char buf[3];
  for (std::size_t i = 0; i < body.size(); ++i) {
    std::snprintf(buf, sizeof buf, "%02x", static_cast<unsigned char>(body[i]));
    hex += buf;
    // Breaks the line after 32 bytes, which is 64 digits, so the reader also has to pass over
    // newlines between digits.
    if (i % 32 == 31) hex += "\n";
  }
  hex += t1test::Trailer();
  Opened a(dir, bin), b(dir, hex);
  ASSERT_EQ(a.result, 0);
  ASSERT_EQ(b.result, 0);
  ASSERT_EQ(a.s.char_count, b.s.char_count);
  for (int i = 0; i < a.s.char_count; ++i) {
    EXPECT_STREQ(a.f().charstrings[i].name, b.f().charstrings[i].name);
    ASSERT_EQ(a.f().charstrings[i].length, b.f().charstrings[i].length);
    EXPECT_EQ(std::memcmp(a.f().charstrings[i].data, b.f().charstrings[i].data, a.f().charstrings[i].length), 0);
  }
  // A hexadecimal section with a stray character is refused.
  std::string bad = hex;
  // Offset 10 lies past the first four characters, by which the Type 1 format tells hexadecimal
  // from binary, so the section still starts as hexadecimal and fails on the digit itself.
  bad[e + 10] = 'x';
  Opened c(dir, bad);
  EXPECT_EQ(c.result, 5208);
}

TEST(SarnetType1, Numbers) {
  struct Case {
    const char* token;
    // Kind 1 is an integer, returned in iv, and kind 0 a real, returned in rv; 1e3 is a real
    // although its value is whole. For refused tokens the kind and value here are placeholders
    // that the loop doesn't compare.
    int result, kind;
    double value;
  } cases[] = {{"8#17", 0, 1, 15},   {"16#FF", 0, 1, 255}, {"16#G", 1, 0, 0},   {"-12.5", 0, 0, -12.5},
               {"1e3", 0, 0, 1000},  {"-7", 0, 1, -7},     {"+7", 0, 1, 7},     {"abc", 1, 0, 0},
               {"--7", 1, 0, 0},     {"2#101", 0, 1, 5},   {"1#1", 1, 0, 0},    {"0.039625", 0, 0, 0.039625}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.token);
    int kind = -1;
    std::int32_t iv = 0;
    double rv = 0;
    ASSERT_EQ(parse_ps_number(c.token, static_cast<int>(std::strlen(c.token)), &kind, &iv, &rv), c.result);
    if (c.result == 0) {
      EXPECT_EQ(kind, c.kind);
      EXPECT_EQ(c.kind == 1 ? iv : rv, c.value);
    }
  }
  // 300 ones, about 1.1e299, would still fit a double, but a token this long is refused and not
  // turned into a real.
  EXPECT_NE(parse_ps_number(std::string(300, '1').c_str(), 300, nullptr, nullptr, nullptr), 0);
}

TEST(SarnetType1, EncodingAndScheme) {
  qitest::TempDir dir;
  struct Case {
    const char* what;
    std::string encoding;
    const char* scheme;
    int code;
    const char* name;
  } cases[] = {
      {"StandardEncoding", "/Encoding StandardEncoding def\n", "AdobeStandardEncoding", 65, "A"},
      {"array with radix code", "/Encoding 256 array\n0 1 255 {1 index exch /.notdef put} for\ndup 8#101 /Alpha put\nreadonly def\n",
       "FontSpecific", 65, "Alpha"},
      {"array ending with def", "/Encoding 256 array\ndup 32/space put\ndef\n", "FontSpecific", 33, ".notdef"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    t1test::Font font;
    // The encoding belongs to the clear text, ahead of eexec, so the whole clear part is replaced.
    // In the cases, 8#101 is code 65, and code 33, which its array never sets, reads as .notdef.
    font.clear = "%!PS-AdobeFont-1.0: T\n/FontName /T def\n" + c.encoding + "currentfile eexec\n";
    Opened o(dir, font.Build());
    ASSERT_EQ(o.result, 0);
    const char* name = nullptr;
    ASSERT_EQ(type1_code_name(&o.s, c.code, &name), 0);
    EXPECT_STREQ(name, c.name);
    char* scheme = nullptr;
    ASSERT_EQ(type1_encoding_scheme(&o.s, &scheme), 0);
    EXPECT_STREQ(scheme, c.scheme);
    // The scheme is an allocated string that the caller frees; the name from type1_code_name is
    // not freed.
    std::free(scheme);
    EXPECT_EQ(type1_code_name(&o.s, 256, &name), 5207);
  }
  {  // An array naming every code as StandardEncoding does is AdobeStandardEncoding too.
    std::string enc = "/Encoding 256 array\n";
    // Codes that are .notdef in the standard table are left out of the array, so the match also
    // depends on unset codes counting as .notdef.
    for (int code = 0; code < 256; ++code)
      if (std::strcmp(standard_encoding_table()[code], ".notdef") != 0)
        enc += "dup " + std::to_string(code) + " /" + standard_encoding_table()[code] + " put\n";
    t1test::Font font;
    font.clear = "%!PS-AdobeFont-1.0: T\n" + enc + "readonly def\ncurrentfile eexec\n";
    Opened o(dir, font.Build());
    char* scheme = nullptr;
    ASSERT_EQ(type1_encoding_scheme(&o.s, &scheme), 0);
    EXPECT_STREQ(scheme, "AdobeStandardEncoding");
    std::free(scheme);
  }
  {  // Encodings that do not parse.
    t1test::Font font;
    // Code 300 is outside 0 to 255 and spoils the whole vector, so even code 3, which the array
    // doesn't mention, is answered with 5208.
    font.clear = "%!PS-AdobeFont-1.0: T\n/Encoding 256 array\ndup 300 /A put\nreadonly def\ncurrentfile eexec\n";
    Opened o(dir, font.Build());
    const char* name = nullptr;
    EXPECT_EQ(type1_code_name(&o.s, 3, &name), 5208);
    char* scheme = nullptr;
    EXPECT_EQ(type1_encoding_scheme(&o.s, &scheme), 2);
    // Every later question gets the same answer, and no half-read vector.
    for (int code : {3, 65, 255}) {
      // Cleared before each call so that the check for null would notice a name written along with
      // the error.
      name = nullptr;
      EXPECT_EQ(type1_code_name(&o.s, code, &name), 5208);
      EXPECT_EQ(name, nullptr);
    }
    EXPECT_EQ(o.s.encoding, nullptr);
  }
  // A source that was never opened gives 5206, apart from 5207 for a code out of range and 5208
  // for an encoding that doesn't parse.
  FontSource none;
  const char* name = nullptr;
  EXPECT_EQ(type1_code_name(&none, 3, &name), 5206);
  EXPECT_EQ(standard_encoding_code("space"), 32);
  EXPECT_EQ(standard_encoding_code("germandbls"), 251);
  // .notdef fills the unused places of the standard table, so it has no single code and gives -1,
  // as does a name the table lacks.
  EXPECT_EQ(standard_encoding_code(".notdef"), -1);
  EXPECT_EQ(standard_encoding_code("Alpha"), -1);
}

TEST(SarnetType1, GlyphLookup) {
  // The lookup depends on a toggle in shared state, so the test starts from the reset state and
  // resets again at its end; otherwise the 0 left by the hires lookups could reach later tests.
  sarnet::reset_state();
  qitest::TempDir dir;
  t1test::Font font;
  font.glyphs = "2 index /CharStrings 3 dict dup begin\n" + Entry("/.notdef", "\x0e") + Entry("/A", "\x0e") +
                Entry("/B", "\x0e") + "end\n";
  Opened o(dir, font.Build());
  ASSERT_EQ(o.result, 0);
  int index = -1;
  // With a null name the number is an index into the three entries, so 5 is not found. An index of
  // -1 asks for a search by name instead.
  EXPECT_EQ(find_type1_charstring(&o.f(), 5, nullptr, &index), 101);
  EXPECT_EQ(find_type1_charstring(&o.f(), 2, nullptr, &index), 0);
  EXPECT_EQ(index, 2);
  EXPECT_EQ(find_type1_charstring(&o.f(), -1, "B", &index), 0);
  EXPECT_EQ(index, 2);
  EXPECT_EQ(find_type1_charstring(&o.f(), -1, "C", &index), 101);
  EXPECT_EQ(find_type1_charstring(&o.f(), -1, "", &index), 101);
  // A hires font passes over the first match while the toggle is 1.
  t1test::Font hires;
  hires.priv += "/hires true def\n";
  // The entries are A, B, A, B at 0 to 3, the second half being the hires set. With the toggle at
  // 1, "A" passes over 0 and gives 2.
  hires.glyphs = "2 index /CharStrings 4 dict dup begin\n" + Entry("/A", "\x0e") + Entry("/B", "\x0e") +
                 Entry("/A", "\x0e\x0e") + Entry("/B", "\x0e\x0e") + "end\n";
  Opened h(dir, hires.Build());
  ASSERT_EQ(h.result, 0);
  ASSERT_EQ(h.f().hires, 1);
  EXPECT_EQ(find_type1_charstring(&h.f(), -1, "A", &index), 0);
  EXPECT_EQ(index, 2);
  // The order of these lookups matters: asking for index 0, in the first half, sets the toggle to
  // 0, and so "B" next gives its first match, 1, and not 3.
  EXPECT_EQ(find_type1_charstring(&h.f(), 0, nullptr, &index), 0);  // first half: toggle 0
  EXPECT_EQ(sarnet::hires_lookup_toggle, 0);
  EXPECT_EQ(find_type1_charstring(&h.f(), -1, "B", &index), 0);
  EXPECT_EQ(index, 1);
  sarnet::reset_state();
}
}  // namespace
