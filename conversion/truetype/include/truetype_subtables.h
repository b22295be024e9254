// Byte images of the parts of the TrueType tables whose layout takes an algorithm: the
// glyph numbering, the post table with its glyph names, the hmtx metrics, the cmap table
// with its subtables of formats 0, 2, 4 and 12, and the renumbering of component glyphs.
//
// Every image is big-endian, allocated with sfnt_malloc with its length rounded up to a
// multiple of 4 (the extra bytes zero), and freed by the caller with sfnt_free. Every
// operation returns 0 or 7002 (memory exhausted; no image then).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "glyph_map.h"

// The allocation of the TrueType code (memory not cleared); null when memory runs out.
std::uint8_t* sfnt_malloc(std::size_t size);
void sfnt_free(void* block);

// Numbering modes of assign_glyph_indices.
constexpr int kNumberByMacCode = 1;   // Macintosh numbering by single-byte code
constexpr int kNumberByName = 2;      // numbering by standard name

// Numbers the glyphs of the map (a stable sort of its records: equal records keep their
// order) and returns the glyph count (the last index plus one). Index 0 is the .notdef
// glyph, kept apart from the records. Records without an index are numbered after the
// largest index in use, and after `highest` when that is larger.
int assign_glyph_indices(GlyphMap& map, int mode, int highest = 0);

// The header of the post table as the caller gives it.
struct PostHeader {
  std::uint32_t version = 0x00020000;  // 2.0, or 3.0 (0x00030000)
  std::int32_t italic_angle = 0;       // Fixed
  std::int16_t underline_position = 0;
  std::int16_t underline_thickness = 0;
  std::uint32_t is_fixed_pitch = 0;
  std::uint32_t min_mem_type42 = 0, max_mem_type42 = 0;
  std::uint32_t min_mem_type1 = 0, max_mem_type1 = 0;
};

// post 2.0 with the names of the (numbered) map for glyph_count glyphs when the header
// asks for 2.0 and some record has a name; else post 3.0 (the 32-byte header alone).
// Names longer than 255 bytes are cut to 255.
int build_post_table(const PostHeader& header, const GlyphMap& map, int glyph_count,
                     std::uint8_t*& image, std::uint32_t& length);

struct LongMetric {
  std::uint16_t advance = 0;
  std::int16_t lsb = 0;
};

// hmtx of glyph_count glyphs with long_metrics long metrics (clamped to 1 .. glyph_count):
// the pairs, then the left side bearings of the others. Metrics missing from the list
// count as 0.
int build_hmtx_table(const std::vector<LongMetric>& metrics, int glyph_count,
                     int long_metrics, std::uint8_t*& image, std::uint32_t& length);

// One encoding record of the cmap table with its subtable body (without the format,
// length and language fields).
struct CmapEncodingRecord {
  std::uint16_t platform = 0, encoding = 0, format = 0;
  std::uint32_t language = 0;
  std::uint32_t length = 0;  // body + 6 (formats 0, 2, 4); the whole subtable (format 12)
  std::uint32_t groups = 0;  // format 12
  std::vector<std::uint8_t> body;
};

// The subtables of the cmap table being built: adding one for a (platform, encoding)
// pair that is present replaces that record's subtable.
struct CmapRegistry {
  std::vector<CmapEncodingRecord> records;
  void add(CmapEncodingRecord record);
};

// The encoding ID of a three-letter script code ("ARA", "CHS", "CHT", "ELL", "HEB",
// "JPN", "SYM", "THA") for platform 1 or 3; -1 for any other platform.
int encoding_for_script(int platform, const char* script);

// Subtable builders. Records count when their tag is 0 or the map's cmap_tag.
int build_cmap_format0(CmapRegistry& registry, const GlyphMap& map, int platform,
                       int encoding, int language, bool no_defaults = false);
int build_cmap_format2(CmapRegistry& registry, const GlyphMap& map, int platform,
                       int encoding, int language);
int build_cmap_format4_unicode(CmapRegistry& registry, const GlyphMap& map, int platform,
                               int encoding, int language);
int build_cmap_format4_symbol(CmapRegistry& registry, const GlyphMap& map, int platform,
                              int encoding, int language);
int build_cmap_format4_second_code(CmapRegistry& registry, const GlyphMap& map,
                                   int platform, int encoding, int language);
// Adds nothing unless some record has a Unicode value above 0xFFFF.
int build_cmap_format12(CmapRegistry& registry, const GlyphMap& map, int platform,
                        int encoding, int language);

// The cmap table of the registry's subtables, sorted by platform and encoding.
int build_cmap_table(const CmapRegistry& registry, std::uint8_t*& image, std::uint32_t& length);

// Rewrites the component glyph references (record numbers) of the composite glyphs (the
// .notdef one included) to the final glyph indices. A reference to no record becomes 0;
// a walk stops at the end of the glyph's bytes.
int renumber_components(GlyphMap& map);

// Component walk over one composite glyph's bytes (header of 10 bytes, then component
// records), calling the mapping for each component glyph reference in place.
void renumber_component_records(std::vector<std::uint8_t>& glyph,
                                const std::vector<std::int32_t>& index_of_record);
