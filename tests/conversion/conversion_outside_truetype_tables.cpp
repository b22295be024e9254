// Our post, hmtx and cmap images in real fonts: fontTools builds a font of the glyphs of
// DejaVu Sans (numbered in the Macintosh order, cmap formats 0, 4 and 12) and a font of
// the JIS X 0208 set (format 2 on Shift-JIS codes, format 4 on Unicode) around our three
// tables; ots-sanitize passes them, fontTools decompiles them to the glyph map's codes and
// names, and FreeType's FT_Get_Char_Index and FT_Get_Glyph_Name agree for every code. The
// code-page conversions of the name strings equal Python's codecs.
#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "glyph_map.h"
#include "name_chars.h"
#include "scoped_temp_dir.h"
#include "truetype_reader.h"
#include "truetype_subtables.h"
#include "truetype_test_fonts.h"
#include "vertical_tables.h"

namespace {

using truetype_test::Expect;
using truetype_test::SourceGlyph;

// The glyph map is the single source here: the subtables are built from it and the expectations
// are read back from the same records, so a disagreement seen by the outside tools points to the
// written tables rather than to two differing inputs.
TEST(TrueTypeTablesOutside, DejaVuSansInMacintoshOrder) {
  ScopedTempDir tmp;
  std::vector<SourceGlyph> src;
  ASSERT_TRUE(truetype_test::read_codes(truetype_test::dejavu_path(), tmp / "codes.txt", src));
  GlyphMap map;
  int above = 0;
  for (const SourceGlyph& g : src) {
    // The source's .notdef gets no record, so this loop creates no expectation for it.
    if (g.name == ".notdef") continue;
    GlyphRecord r;
    r.name = g.name;
    r.has_name = true;
    r.unicode = g.unicode;
    r.mac_code = g.mac;
    r.advance = static_cast<std::int16_t>(g.advance);
    r.lsb = static_cast<std::int16_t>(g.lsb);
    // The number is the position the record is about to take, so it must be read before the
    // push_back; read afterwards, it would be one too high.
    r.record_number = int(map.records.size());
    if (g.unicode > 0xFFFF) ++above;
    map.records.push_back(r);
  }
  // Without such a code the format 12 subtable would hold nothing that format 4 cannot also
  // express. The added record keeps its default Macintosh code and produces only the (3, 10)
  // expectation below.
  if (above == 0) {  // a code above the basic plane for the format-12 subtable
    GlyphRecord r;
    r.name = "u1F600";
    r.has_name = true;
    r.unicode = 0x1F600;
    r.record_number = int(map.records.size());
    map.records.push_back(r);
  }
  map.count = map.capacity = int(map.records.size());
  // Numbering has to come before the expectations, which copy glyph_index from the records, and
  // after count is set from the finished list.
  const int count = assign_glyph_indices(map, kNumberByMacCode);
  ASSERT_GT(count, 3000);
  CmapRegistry reg;
  ASSERT_EQ(build_cmap_format0(reg, map, 1, encoding_for_script(1, "LAT"), 0), 0);
  ASSERT_EQ(build_cmap_format4_unicode(reg, map, 0, 3, 0), 0);
  ASSERT_EQ(build_cmap_format4_unicode(reg, map, 3, 1, 0), 0);
  ASSERT_EQ(build_cmap_format12(reg, map, 3, 10, 0), 0);
  std::vector<Expect> expect;
  for (const GlyphRecord& r : map) {
    // Format 0 stores each glyph index in one byte, so a Macintosh code whose glyph lies above 255
    // cannot be written and is not expected.
    if (r.mac_code >= 0 && r.glyph_index <= 255) expect.push_back({1, 0, r.mac_code, r.glyph_index, r.name});
    // Format 4 holds 16-bit codes only. U+0041 is expected in both format 4 subtables and in
    // format 12, while U+1F600 is expected in format 12 alone.
    if (r.unicode >= 0 && r.unicode <= 0xFFFF) {
      expect.push_back({0, 3, r.unicode, r.glyph_index, r.name});
      expect.push_back({3, 1, r.unicode, r.glyph_index, r.name});
    }
    if (r.unicode >= 0) expect.push_back({3, 10, r.unicode, r.glyph_index, r.name});
  }
  const std::string font = tmp / "dejavu-tables.ttf";
  truetype_test::build_font(map, count, reg, expect, truetype_test::dejavu_path(), tmp.path(), font);
  truetype_test::check_freetype(font, expect);
}

TEST(TrueTypeTablesOutside, ShiftJisFormat2) {
  ScopedTempDir tmp;
  std::vector<SourceGlyph> src;
  ASSERT_TRUE(truetype_test::read_codes(truetype_test::dejavu_path(), tmp / "codes.txt", src));
  GlyphMap map;
  // Each record carries two codes: second_code is what the format 2 subtable is checked with,
  // unicode what format 4 is checked with. Both are set for every record, so the expectations
  // further down need no test for a missing code.
  auto add = [&](const std::string& name, int second, int unicode) {
    GlyphRecord r;
    r.name = name;
    r.has_name = true;
    r.second_code = second;
    r.unicode = unicode;
    r.record_number = int(map.records.size());
    map.records.push_back(r);
  };
  // The codes 33 to 126 are single bytes and have the same number in both encodings, hence the
  // same argument twice. They exercise the one-byte part of format 2.
  for (const SourceGlyph& g : src)
    if (g.unicode > 32 && g.unicode < 127) add(g.name, g.unicode, g.unicode);
  // Lead bytes run from 0x81 to 0x9F and from 0xE0 to 0xEF; the gap between them holds single-byte
  // codes. Lead 0x81 with trail 0x40 gives the code 0x8140. A pair that converts to U+FFFD has no
  // character and gets no glyph.
  for (int s1 = 0x81; s1 <= 0xEF; ++s1) {
    if (s1 > 0x9F && s1 < 0xE0) continue;
    for (int s2 = 0x40; s2 <= 0xFC; ++s2) {
      const int code = (s1 << 8) | s2, u = shift_jis_to_unicode(code);
      if (u == 0xFFFD) continue;
      char name[16];
      std::snprintf(name, sizeof name, "sj%04X", code);
      add(name, code, u);
    }
  }
  map.count = map.capacity = int(map.records.size());
  const int count = assign_glyph_indices(map, 0);
  // The lower bound keeps the test from passing on a conversion table that has lost a large part
  // of the set.
  ASSERT_GT(count, 6900);
  CmapRegistry reg;
  ASSERT_EQ(build_cmap_format2(reg, map, 3, encoding_for_script(3, "JPN"), 0), 0);
  ASSERT_EQ(build_cmap_format4_unicode(reg, map, 3, 1, 0), 0);
  std::vector<Expect> expect;
  for (const GlyphRecord& r : map) {
    expect.push_back({3, 2, r.second_code, r.glyph_index, r.name});
    expect.push_back({3, 1, r.unicode, r.glyph_index, r.name});
  }
  const std::string font = tmp / "sjis-tables.ttf";
  truetype_test::build_font(map, count, reg, expect, truetype_test::dejavu_path(), tmp.path(), font);
  truetype_test::check_freetype(font, expect);

  // Our own reader of the same font: the codes of all glyphs at once are those each glyph
  // finds alone, and they lead back to the glyph.
  SfntFont* sfnt = nullptr;
  // From here the path runs backwards, from the font file through our reader to the codes. The
  // cmap is released before the font it was taken from.
  ASSERT_EQ(read_sfnt_font(&sfnt, font.c_str()), 0);
  const std::uint8_t* data = nullptr;
  std::uint32_t length = 0;
  ASSERT_TRUE(sfnt_table_data(sfnt, 0x636D6170u, &data, &length));
  CmapTable* cmap = nullptr;
  ASSERT_EQ(read_cmap_table(data, length, &cmap), 0);
  const std::vector<std::uint32_t> all = cmap_format2_codes_for_glyphs(cmap);
  int mapped = 0;
  for (int g = 0; g < count; ++g) {
    // The bulk function and the one for a single glyph must agree for every index, including those
    // without a code, where both return 0.
    ASSERT_EQ(all[g], cmap_format2_code_for_glyph(cmap, std::uint16_t(g))) << g;
    // Zero stands for a glyph without a code, so there is nothing to look up again. The counter
    // shows afterwards that the round trip was not skipped for nearly all glyphs.
    if (all[g] == 0) continue;
    ++mapped;
    EXPECT_EQ(cmap_format2_glyph_index(cmap, all[g]), g) << std::hex << all[g];
  }
  EXPECT_GT(mapped, 6900);
  const std::vector<std::uint32_t> unicode = cmap_codes_for_glyphs(cmap, std::uint32_t(count));
  // The size is checked first because the loop below indexes the vector up to count.
  ASSERT_EQ(unicode.size(), std::size_t(count));
  for (int g = 0; g < count; ++g) ASSERT_EQ(unicode[g], cmap_code_for_glyph(cmap, std::uint16_t(g))) << g;
  free_cmap_table(&cmap);
  free_sfnt_font(&sfnt);
}

TEST(TrueTypeTablesOutside, CodePagesEqualPythonsCodecs) {
  ScopedTempDir tmp;
  const std::string list = tmp / "codecs.txt";
  {
    // The inner block closes the stream, so the whole list is on disk before the script opens it.
    // Each line holds the codec, the code and our result, such as "cp1252 65 65"; codes without a
    // character are listed too.
    std::ofstream out(list);
    for (int b = 0; b < 256; ++b) out << "cp1252 " << b << " " << cp1252_to_unicode(b) << "\n";
    for (int c = 0; c <= 0xFFFF; ++c) out << "sjis " << c << " " << shift_jis_to_unicode(c) << "\n";
  }
  EXPECT_EQ(std::system(truetype_test::script("codecs '" + list + "'").c_str()), 0);
}

}  // namespace

namespace {

// A GSUB of every subtable kind the writer knows, over DejaVu Sans's glyph indices
// (20-23 the figures one to four, 36 A, 37 B, 68 a, 73 f, 76 i, 79 l, 5042 fi, 5043 fl):
// fontTools decodes it as built and ots-sanitize accepts DejaVu Sans carrying it.
TEST(TrueTypeTablesOutside, GsubSubtablesOfEveryKind) {
  GsubTable t;
  t.script = sfnt_tag("latn");
  t.language = sfnt_tag("DEU ");
  // Each feature names a plain lookup and its extension twin: 0 and 3 substitute single glyphs, 1
  // and 5 form ligatures, 2 and 4 offer alternates.
  t.features = {{sfnt_tag("ccmp"), {0, 3}}, {sfnt_tag("liga"), {1, 5}}, {sfnt_tag("salt"), {2, 4}}};
  // Format 1 stores one difference for the whole coverage: the range 20 to 23 plus 10 gives 30 to
  // 33.
  SingleSubstitution delta;
  delta.format = 1;
  delta.delta = 10;
  delta.coverage.format = 2;
  delta.coverage.ranges = {20, 23, 0};
  LigatureSubstitution liga;
  liga.coverage.glyphs = {73};
  // A ligature lists only the components after the first, which comes from the coverage: 73
  // followed by 76 becomes 5042.
  liga.sets = {{{5042, {76}}, {5043, {79}}}};
  AlternateSubstitution alternates;
  alternates.coverage.glyphs = {36, 68};
  // Sets run parallel to the coverage, so 36 may become 37 or 68, and 68 may become 36.
  alternates.sets = {{37, 68}, {36}};
  SingleSubstitution listed;
  listed.coverage.glyphs = {36, 37};
  listed.substitutes = {68, 69};
  GsubLookup single{1, 0, {delta}, {}, {}, {}}, ligature{4, 8, {}, {}, {liga}, {}},
      alternate{3, 0, {}, {alternates}, {}, {}};
  // The other two are copied while ext_single is still empty, so each extension lookup ends up
  // with just its own subtable. The second number of each entry is the lookup type it wraps.
  GsubLookup ext_single{7, 0, {}, {}, {}, {}}, ext_alternate = ext_single, ext_ligature = ext_single;
  ext_single.extension.push_back({1, 1, listed, {}, {}});
  ext_alternate.extension.push_back({1, 3, {}, alternates, {}});
  ext_ligature.extension.push_back({1, 4, {}, {}, liga});
  t.lookups = {single, ligature, alternate, ext_single, ext_alternate, ext_ligature};
  std::uint8_t* bytes = nullptr;
  std::uint32_t length = 0;
  ASSERT_EQ(write_gsub_table(t, bytes, length), 0);
  ScopedTempDir dir;
  // The temporary stream is destroyed at the end of this statement, which flushes the file before
  // the script reads it; the buffer can then be released.
  std::ofstream(dir / "gsub.bin", std::ios::binary).write(reinterpret_cast<const char*>(bytes), length);
  sfnt_free(bytes);
  const std::string log = dir / "gsub.log";
  const std::string cmd = truetype_test::script("gsub " + std::string(truetype_test::dejavu_path()) + " " +
                                                (dir / "gsub.bin") + " " + (dir / "gsub.ttf")) +
                          " > " + log + " 2>&1";
  const int status = std::system(cmd.c_str());
  std::ifstream in(log);
  const std::string decoded((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(status, 0) << decoded;
  EXPECT_EQ(decoded,
            "script latn default [0, 1, 2] languages ['DEU ']\n"
            "feature ccmp [0, 3]\nfeature liga [1, 5]\nfeature salt [2, 4]\n"
            "lookup 0 type 1 flag 0\n  single 20>30 21>31 22>32 23>33\n"
            "lookup 1 type 4 flag 8\n  ligature 73+76>5042 73+79>5043\n"
            "lookup 2 type 3 flag 0\n  alternate 36>37,68 68>36\n"
            "lookup 3 type 7 flag 0\n  extension of type 1\n  single 36>68 37>69\n"
            "lookup 4 type 7 flag 0\n  extension of type 3\n  alternate 36>37,68 68>36\n"
            "lookup 5 type 7 flag 0\n  extension of type 4\n  ligature 73+76>5042 73+79>5043\n");
  // The heap copy exists only to check that freeing through the pointer's address also resets the
  // pointer.
  GsubTable* owned = new GsubTable(t);
  free_gsub_table(&owned);
  EXPECT_EQ(owned, nullptr);
}

}  // namespace
