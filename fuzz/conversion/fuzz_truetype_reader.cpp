// Fuzz target: the TrueType reader of the imports on an sfnt file (the table parsers, the
// cmap look-ups, glyph location, boxes and outlines with their components).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "truetype_reader.h"

// Opens the input as an in-memory sfnt font, parses each table it finds, then uses the parsed
// results and the font handle for look-ups and outlines. Parser results are not judged: the run
// looks for memory errors, not wrong values. The pointer and length pair is shared, so each table
// must be parsed before the next look-up overwrites it. Everything is released at the end.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  SfntFont* font = nullptr;
  const int st = read_sfnt_font_from_memory(&font, data, size, "fuzz");
  // Only a null font ends the run; one returned along with an error status is still walked.
  if (!font) return 0;
  (void)st;
  const std::uint8_t* d;
  std::uint32_t n;
  MaxpTable* maxp = nullptr;
  if (sfnt_table_data(font, sfnt_tag("maxp"), &d, &n)) parse_maxp_table(d, n, &maxp);
  HeadTable* head = nullptr;
  if (sfnt_table_data(font, sfnt_tag("head"), &d, &n)) parse_head_table(d, n, &head);
  HheaTable* hhea = nullptr;
  if (sfnt_table_data(font, sfnt_tag("hhea"), &d, &n)) parse_hhea_table(d, n, &hhea);
  HmtxTable* hmtx = nullptr;
  // The metrics parser takes its glyph count from maxp and its long-metric count from hhea, so
  // both must have been parsed first.
  if (maxp && hhea && sfnt_table_data(font, sfnt_tag("hmtx"), &d, &n))
    parse_hmtx_table(d, n, maxp->numGlyphs, hhea->numberOfHMetrics, &hmtx);
  PostTable* post = nullptr;
  if (sfnt_table_data(font, sfnt_tag("post"), &d, &n)) parse_post_table(d, n, &post);
  Os2Table* os2 = nullptr;
  if (sfnt_table_data(font, sfnt_tag("OS/2"), &d, &n)) parse_os2_table(d, n, &os2);
  NameTable* name = nullptr;
  if (sfnt_table_data(font, sfnt_tag("name"), &d, &n)) parse_name_table(d, n, &name);
  KernTable* kern = nullptr;
  if (sfnt_table_data(font, sfnt_tag("kern"), &d, &n)) parse_kern_table(d, n, &kern);
  MortTable* mort = nullptr;
  if (sfnt_table_data(font, sfnt_tag("mort"), &d, &n) && parse_mort_table(d, n, &mort) == 0) {
    std::int32_t *base, *sub, count;
    collect_substitution_pairs(mort, &base, &sub, &count);
    std::free(base);
    std::free(sub);
  }
  CmapTable* cmap = nullptr;
  if (sfnt_table_data(font, sfnt_tag("cmap"), &d, &n) && read_cmap_table(d, n, &cmap) == 0) {
    // The codes include 0x8140, a two-byte value with lead byte 0x81, and 0x10000, the first value
    // beyond 16 bits.
    for (std::uint32_t code : {0u, 0x20u, 0x41u, 0xE9u, 0x8140u, 0xFFFFu, 0x10000u}) {
      cmap_format0_glyph_index(cmap, code);
      cmap_format2_glyph_index(cmap, code);
      cmap_glyph_index(cmap, code);
    }
    for (std::uint16_t g = 0; g < 16; ++g) {
      cmap_format0_code_for_glyph(cmap, g);
      cmap_format2_code_for_glyph(cmap, g);
      cmap_code_for_glyph(cmap, g);
    }
  }
  int x0, x1, y0, y1, nf;
  get_char_glyph_box(font, 'H', &x0, &x1, &y0, &y1, &nf);
  GlyphSource src;
  if (glyph_source_of(font, &src) == 0) {
    // These buffers are reused for every glyph, so an outline overwrites the one before it.
    std::vector<short> k(truetype_reader::kGlyphPoints);
    std::vector<float> x(truetype_reader::kGlyphPoints), y(truetype_reader::kGlyphPoints);
    for (int g = 0; g < src.numGlyphs && g < 32; ++g) {
      int last;
      read_glyph_outline(src, g, &last, k.data(), x.data(), y.data());
      std::uint32_t a, e;
      get_glyph_location(font, g, src.numGlyphs, src.indexToLocFormat, &a, &e);
    }
  }
  // The table pointers start as null, so these calls also run for tables the font lacks.
  free_maxp_table(&maxp);
  free_head_table(&head);
  free_hhea_table(&hhea);
  free_hmtx_table(&hmtx);
  free_post_table(&post);
  free_os2_table(&os2);
  free_name_table(&name);
  free_kern_table(&kern);
  free_mort_table(&mort);
  free_cmap_table(&cmap);
  free_sfnt_font(&font);
  return 0;
}
