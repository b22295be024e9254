// The one Type 1 charstring walker under its three sinks: the same hostile charstrings of
// a small font through the import's Bezier builder, the glyph loaders' outline builder
// and their counting pass, each with the limits and statuses of its own program.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "font_source.h"
#include "glyph_loaders.h"
#include "qi_glyphs.h"
#include "sarnet_test_fonts.h"
#include "type1_font.h"
#include "type1_glyph.h"
#include "type1_import.h"
#include "type1_standard_encoding.h"

namespace {
using t1test::Entry;

// Charstring bytes: numbers (-107 .. 1131) in their one- and two-byte encodings, commands,
// escapes.
std::string n(int v) {
  if (v <= 107) return std::string(1, static_cast<char>(v + 139));
  return std::string{static_cast<char>(247 + (v - 108) / 256), static_cast<char>((v - 108) % 256)};
}
std::string op(int code) { return code >= 32 ? std::string{'\x0c', static_cast<char>(code - 32)} : std::string(1, static_cast<char>(code)); }
const std::string kHsbw = n(0) + n(100) + op(13), kEndchar = op(14), kMove = n(0) + n(0) + op(21);
const std::string kSquare = kMove + n(50) + n(0) + op(5) + n(0) + n(50) + op(5) + n(-50) + n(0) + op(5) + op(9);

// The statuses of the import, of the outline builder (on a record laid out for any of
// these glyphs, whatever the counting pass says) and of the counting pass.
struct Outcome {
  int import = -1, outline = -1, count = -1;
  int import_points = 0, outline_points = 0;
};

// A font of the standard flex and hint subroutines (0 .. 3) and a subroutine 4, the glyph
// "test", and "A" (code 65) as a seac base; the test glyph through all three walks.
Outcome run(const std::string& glyph, const std::string& subr4 = op(11)) {
  t1test::Font font;
  font.priv += "/Subrs 5 array\n" + Entry("dup 0", n(3) + n(0) + op(48) + op(49) + op(49) + op(65) + op(11)) +
               Entry("dup 1", n(0) + n(1) + op(48) + op(11)) + Entry("dup 2", n(0) + n(2) + op(48) + op(11)) +
               Entry("dup 3", op(11)) + Entry("dup 4", subr4) + "ND\n";
  font.glyphs = "2 index /CharStrings 3 dict dup begin\n" + Entry("/.notdef", kHsbw + kEndchar) +
                Entry("/A", kHsbw + kSquare + kEndchar) + Entry("/test", glyph) + "end\n";
  qitest::TempDir dir;
  const std::string path = dir / "walk.pfa";
  t1test::Save(path, font.Build());
  FontSource s;
  Outcome r;
  if (open_font_source(path.c_str(), 1, &s) != 0) return r;
  const Type1Font& f = *s.type1;
  int index = -1;
  find_type1_charstring(s.type1, -1, "test", &index);
  // the import's font of the same decrypted bytes
  type1::ParsedFont parsed;
  for (int i = 0; i < f.subrs_capacity; ++i)
    if (f.subrs[i].data) parsed.subrs.push_back({f.subrs[i].data, i, f.subrs[i].length});
  for (int i = 0; i < f.charstrings_count; ++i) {
    type1::CharString c;
    std::snprintf(c.name, sizeof c.name, "%s", f.charstrings[i].name);
    c.data = f.charstrings[i].data;
    c.length = f.charstrings[i].length;
    c.code = type1::standard_encoding_code(c.name);
    parsed.glyphs.push_back(c);
  }
  auto g = std::make_unique<type1::Glyph>();
  reset_type1_glyph(*g);
  r.import = interpret_charstring(index, *g, parsed, 1);
  r.import_points = g->count;
  OutlineSizing z;
  r.count = count_charstring(s.type1, index, &z);
  std::vector<unsigned char> buffer(256000);
  auto* o = reinterpret_cast<GlyphOutline*>(buffer.data());
  OutlineSizing room;
  room.A = room.B = 40;
  room.C = 20;
  room.K = room.H = 10;
  room.P = 200;
  std::size_t header_end = 0, total = 0;
  if (layout_outline_record(o, kSourceType1, 0, buffer.size(), &header_end, &total, &room) == 0) {
    reset_glyph_outline(o, kSourceType1);
    r.outline = load_type1_glyph(&s, o, 1000, index);
    r.outline_points = o->point_count;
  }
  close_font_source(&s);
  return r;
}

std::string repeat(const std::string& s, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += s;
  return out;
}
}  // namespace

TEST(SarnetCharstringWalk, HostileCharstringsThroughEverySink) {
  const std::string flex5 = n(1) + op(10) + repeat(kMove + n(2) + op(10), 5) + n(50) + n(0) + n(0) + n(0) + op(10);
  const std::string most_negative = std::string("\xff\x80\x00\x00\x00", 5) + n(-1) + op(44);
  struct Case {
    const char* what;
    std::string glyph, subr4;
    int import, outline, count;
  };
  const Case cases[] = {
      {"a plain square", kHsbw + kSquare + kEndchar, op(11), 0, 0, 0},
      {"a subroutine calling itself", kHsbw + n(4) + op(10) + kEndchar, n(4) + op(10), 4000, 332, 332},
      {"25 operands", kHsbw + repeat(n(1), 25) + kEndchar, op(11), 0, 330, 330},
      {"257 operands", kHsbw + repeat(n(1), 257) + kEndchar, op(11), 4003, 330, 330},
      {"a flex of five points", kHsbw + kMove + flex5 + kEndchar, op(11), 0, 335, 0},
      {"seac of an accent the font lacks", kHsbw + n(0) + n(0) + n(0) + n(65) + n(194) + op(38), op(11),
       1008, 338, 338},
      {"seac of a base the font lacks", kHsbw + n(0) + n(0) + n(0) + n(66) + n(65) + op(38), op(11), 1008, 338,
       338},
      {"division by zero", kHsbw + kMove + n(7) + n(0) + op(44) + n(0) + op(5) + kEndchar, op(11), 4007, 0, 0},
      {"the most negative number divided by -1", kHsbw + most_negative + n(0) + op(21) + kEndchar, op(11), 0, 0, 0},
      {"return outside a subroutine", kHsbw + op(11) + kSquare + kEndchar, op(11), 4001, 0, 0},
      {"a number cut off by the end", kHsbw + "\xff\x01", op(11), 0, 331, 331},
      {"a command Type 1 does not define", kHsbw + op(32 + 20) + kEndchar, op(11), 1009, 0, 312},
      {"pop without an othersubr", kHsbw + op(49) + op(49) + kEndchar, op(11), 4006, 0, 0},
  };
  for (const Case& c : cases) {
    const Outcome r = run(c.glyph, c.subr4);
    EXPECT_EQ(r.import, c.import) << c.what;
    EXPECT_EQ(r.outline, c.outline) << c.what;
    EXPECT_EQ(r.count, c.count) << c.what;
  }
}

TEST(SarnetCharstringWalk, SeacDrawsBaseAndAccentInEverySink) {
  // "A" as the base and, for want of a StandardEncoding accent in the font, "A" again
  const Outcome r = run(kHsbw + n(0) + n(10) + n(20) + n(65) + n(65) + op(38));
  ASSERT_EQ(r.import, 0);
  ASSERT_EQ(r.outline, 0);
  ASSERT_EQ(r.count, 0);
  EXPECT_EQ(r.import_points, 10) << "two squares of a start, three lines and a closing point";
  EXPECT_EQ(r.outline_points, 10);
}
