// Probe of the Type 1 sources for the checks against outside tools: "dump OUT FONT..."
// writes a canonical text of each opened font (dictionary values, encoding, decrypted
// CharStrings and Subrs) to OUT/<n>.txt; "pfb OUT FONT..." writes each font again as
// OUT/<n>.pfb with write_pfb and loads the result with FreeType.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <cstdlib>
#include <string>

#include "font_source.h"
#include "pfb_file.h"
#include "type1_font.h"

namespace {
// Two lowercase digits a byte with no separator and no newline, so the caller ends the line: the
// bytes 0x0a, 0xff give "0aff". A length of zero writes nothing.
void hex(std::FILE* f, const unsigned char* p, int n) {
  for (int i = 0; i < n; ++i) std::fprintf(f, "%02x", p[i]);
}

// A font that does not open still gets a file holding its "result" line, and the return value
// stays 0, so the failure shows in the text. The return value is 1 when the output file cannot be
// opened.
int dump(const char* font, const std::string& out) {
  FontSource s;
  const int st = open_font_source(font, 1, &s);
  std::FILE* f = std::fopen(out.c_str(), "w");
  if (!f) return 1;
  std::fprintf(f, "result %d\n", st);
  if (st == 0 && s.type1) {
    const Type1Font& t = *s.type1;
    // The name is a pointer with a length, so the precision bounds the read and no terminator is
    // needed.
    std::fprintf(f, "FontName %.*s\n", t.FontName.length, t.FontName.text);
    std::fprintf(f, "FontBBox %d %d %d %d\n", int(t.FontBBox[0]), int(t.FontBBox[1]), int(t.FontBBox[2]), int(t.FontBBox[3]));
    std::fprintf(f, "BlueValues");
    for (int i = 0; i < t.blue_pairs; ++i) std::fprintf(f, " %d %d", t.first_blue[i].lower, t.first_blue[i].upper);
    std::fprintf(f, "\nOtherBlues");
    for (int i = 0; i < t.other_pairs; ++i) std::fprintf(f, " %d %d", t.first_other[i].lower, t.first_other[i].upper);
    std::fprintf(f, "\nBlueScale %.10g\nStdHW %d\nStdVW %d\nStemSnapH", t.BlueScale, t.StdHW, t.StdVW);
    for (int i = 0; i < t.stem_snap_h_count; ++i) std::fprintf(f, " %d", t.StemSnapH[i]);
    std::fprintf(f, "\nStemSnapV");
    for (int i = 0; i < t.stem_snap_v_count; ++i) std::fprintf(f, " %d", t.StemSnapV[i]);
    std::fprintf(f, "\nlenIV %d\n", t.lenIV);
    // Each of the 256 codes gets a line, "?" where no name is found, so two dumps stay aligned
    // line by line.
    for (int c = 0; c < 256; ++c) {
      const char* name = nullptr;
      if (type1_code_name(&s, c, &name) == 0) std::fprintf(f, "code %d %s\n", c, name);
      else std::fprintf(f, "code %d ?\n", c);
    }
    // Starts as null so that the free below is harmless if the call fails without setting it.
    char* scheme = nullptr;
    if (type1_encoding_scheme(&s, &scheme) == 0) std::fprintf(f, "scheme %s\n", scheme);
    std::free(scheme);
    std::fprintf(f, "charstrings %d\n", t.charstrings_count);
    for (int i = 0; i < t.charstrings_count; ++i) {
      std::fprintf(f, "cs %s ", t.charstrings[i].name);
      hex(f, t.charstrings[i].data, t.charstrings[i].length);
      std::fprintf(f, "\n");
    }
    // The table may be absent, and the loop bound is its capacity, not a count of filled entries.
    // Empty slots are skipped but keep their number: with 0 and 2 filled, the lines are "subr 0"
    // and "subr 2".
    for (int i = 0; t.subrs && i < t.subrs_capacity; ++i) {
      if (!t.subrs[i].data) continue;
      std::fprintf(f, "subr %d ", i);
      hex(f, t.subrs[i].data, t.subrs[i].length);
      std::fprintf(f, "\n");
    }
  }
  std::fclose(f);
  close_font_source(&s);
  return 0;
}

// The status carries the first failure: the write is skipped if the read failed, and the image is
// freed either way before the status is looked at.
int pfb(const char* font, const std::string& out, FT_Library lib) {
  FontSource s;
  long length = 0;
  int st = read_font_file(font, &s, &length);
  if (st == 0) st = write_pfb(out.c_str(), s.image, length);
  std::free(s.image);
  if (st) {
    std::printf("%s: write_pfb %d\n", font, st);
    return 1;
  }
  FT_Face face = nullptr;
  // The glyph count is read only after the load has succeeded, since the face is still null
  // otherwise.
  if (FT_New_Face(lib, out.c_str(), 0, &face) != 0 || face->num_glyphs < 1) {
    std::printf("%s: FreeType does not load %s\n", font, out.c_str());
    return 1;
  }
  FT_Done_Face(face);
  return 0;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) return 2;
  const std::string mode = argv[1], out = argv[2];
  FT_Library lib = nullptr;
  if (FT_Init_FreeType(&lib) != 0) return 2;
  int failed = 0;
  for (int i = 3; i < argc; ++i) {
    const std::string target = out + "/" + std::to_string(i - 3) + (mode == "pfb" ? ".pfb" : ".txt");
    // The failure is accumulated, so one bad font does not stop the rest. Exit status 2 is kept
    // for bad usage or a FreeType that does not start.
    failed |= mode == "pfb" ? pfb(argv[i], target, lib) : dump(argv[i], target);
  }
  FT_Done_FreeType(lib);
  return failed;
}
