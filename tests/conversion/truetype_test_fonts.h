// Helpers of the outside TrueType tests: test fonts built by fontTools around our post,
// hmtx and cmap images (tests/conversion/check_truetype_tables.py), and FreeType's view of
// their character maps.
#pragma once
#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "glyph_map.h"
#include "truetype_subtables.h"

namespace truetype_test {

inline const char* dejavu_path() { return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"; }

inline std::string script(const std::string& args) {
  return std::string("/usr/bin/python3 ") + KORRIN_SOURCE_DIR +
         "/tests/conversion/check_truetype_tables.py " + args;
}

struct SourceGlyph {
  std::string name;
  int unicode = -1, mac = -1, advance = 0, lsb = 0;
};

// The glyphs of a font with their codes and metrics (fontTools).
inline bool read_codes(const std::string& font, const std::string& list,
                       std::vector<SourceGlyph>& out) {
  if (std::system(script("codes '" + font + "' '" + list + "'").c_str()) != 0) return false;
  std::ifstream in(list);
  std::string word;
  SourceGlyph g;
  while (in >> word >> g.name >> g.unicode >> g.mac >> g.advance >> g.lsb) out.push_back(g);
  return !out.empty();
}

// A code that must reach a glyph in the subtable (platform, encoding).
struct Expect {
  int platform, encoding, code, glyph;
  std::string name;
};

inline void write_image(const std::string& path, std::uint8_t* image, std::uint32_t length) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(image), length);
  sfnt_free(image);
}

// Builds the font from our post, hmtx and cmap images of the numbered map and checks it
// with ots-sanitize and fontTools. Metrics come from the records (advance, lsb).
inline void build_font(const GlyphMap& map, int count, const CmapRegistry& reg,
                       const std::vector<Expect>& expect, const std::string& source,
                       const std::string& dir, const std::string& font) {
  std::vector<LongMetric> metrics(static_cast<std::size_t>(count));
  for (const GlyphRecord& r : map)
    if (r.glyph_index >= 0 && r.glyph_index < count)
      metrics[std::size_t(r.glyph_index)] = {std::uint16_t(r.advance), r.lsb};
  int hmetrics = count;
  while (hmetrics > 1 && metrics[std::size_t(hmetrics - 1)].advance ==
                             metrics[std::size_t(hmetrics - 2)].advance)
    --hmetrics;
  std::uint8_t* image = nullptr;
  std::uint32_t length = 0;
  PostHeader post;
  post.underline_position = -100;
  post.underline_thickness = 50;
  ASSERT_EQ(build_post_table(post, map, count, image, length), 0);
  write_image(dir + "/post.bin", image, length);
  ASSERT_EQ(build_hmtx_table(metrics, count, hmetrics, image, length), 0);
  ASSERT_EQ(length, std::uint32_t(2 * hmetrics + 2 * count));
  write_image(dir + "/hmtx.bin", image, length);
  ASSERT_EQ(build_cmap_table(reg, image, length), 0);
  write_image(dir + "/cmap.bin", image, length);
  {
    std::ofstream order(dir + "/order.txt");
    order << "count " << count << "\nhmetrics " << hmetrics << "\n";
    for (const GlyphRecord& r : map) order << r.glyph_index << " " << r.name << "\n";
    std::ofstream ex(dir + "/expect.txt");
    for (const Expect& e : expect)
      ex << e.platform << " " << e.encoding << " " << e.code << " " << e.name << "\n";
  }
  EXPECT_EQ(std::system(script("build '" + source + "' '" + dir + "' '" + font + "'").c_str()), 0);
}

// FreeType: every expected code reaches its glyph, and the glyph has its name.
inline void check_freetype(const std::string& font, const std::vector<Expect>& expect) {
  FT_Library lib = nullptr;
  ASSERT_EQ(FT_Init_FreeType(&lib), 0);
  FT_Face face = nullptr;
  if (FT_New_Face(lib, font.c_str(), 0, &face) != 0) {
    ADD_FAILURE() << "FreeType cannot open " << font;
    FT_Done_FreeType(lib);
    return;
  }
  EXPECT_TRUE(FT_HAS_GLYPH_NAMES(face));
  int bad = 0;
  for (const Expect& e : expect) {
    FT_CharMap chosen = nullptr;
    for (int i = 0; i < face->num_charmaps; ++i)
      if (face->charmaps[i]->platform_id == e.platform &&
          face->charmaps[i]->encoding_id == e.encoding)
        chosen = face->charmaps[i];
    if (!chosen || FT_Set_Charmap(face, chosen) != 0) {
      ADD_FAILURE() << "no charmap " << e.platform << "," << e.encoding;
      break;
    }
    const FT_UInt g = FT_Get_Char_Index(face, FT_ULong(e.code));
    char name[256] = {};
    FT_Get_Glyph_Name(face, g, name, sizeof name);
    if (int(g) != e.glyph || e.name != name) {
      if (++bad <= 20)
        ADD_FAILURE() << "(" << e.platform << "," << e.encoding << ") code " << e.code
                      << ": glyph " << g << " " << name << ", not " << e.glyph << " " << e.name;
    }
  }
  EXPECT_EQ(bad, 0);
  FT_Done_Face(face);
  FT_Done_FreeType(lib);
}

}  // namespace truetype_test
