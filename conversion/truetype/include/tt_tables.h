// The table generation of the TrueType run: the driver and the builders of the glyph
// order, cmap, hmtx, loca, glyf, post, head, name, OS/2, hhea, vhea, vmtx, maxp and gasp
// tables, each adding its table to the font object. Builders return a 16-bit status: 0,
// 7002 memory, 7001 a table present, 7008 no character code or no cmap, 7015 no name
// record, 7000 no loca table.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "glyph_map.h"
#include "sfnt_font.h"

struct QI_FILE;
struct ControlValueRecord;

// The AAT lookup of format 6 (the one format written): the five binary-search header
// fields, then for each entry its glyph and its value (16 bits for unitSize 4, else 32).
struct AatLookupEntry {
  std::uint16_t glyph;
  std::uint32_t value;
};
int write_aat_lookup(int format, const std::uint16_t header[5], const AatLookupEntry* entries, int count,
                     std::vector<std::uint8_t>& out, std::size_t& position);

// Vertical metrics read for characters (advance height and top side bearing in source
// units by character number); empty when the run read none.
struct VerticalMetrics {
  std::vector<std::int32_t> numbers, advance, tsb;
};

int update_glyph_map(GlyphMap& map, int largest_index, int name_flags, int em_length, int cap_length,
                     int no_cvt, int& status);
int build_hmtx_loca_glyf_tables(GlyphMap& map, SfntFont* font);
int build_head_table(QI_FILE* font_record, int units_per_em, const GlyphMap& map, SfntFont* font,
                     const char* script);
int build_hhea_table(QI_FILE* font_record, float scale, const GlyphMap& map, SfntFont* font);
int build_vhea_vmtx_tables(QI_FILE* font_record, int units_per_em, float scale, const GlyphMap& map,
                           SfntFont* font, const VerticalMetrics* vertical = nullptr);
int build_maxp_table(const GlyphMap& map, SfntFont* font);
int build_gasp_table(QI_FILE* font_record, SfntFont* font);
int build_name_table(QI_FILE* font_record, SfntFont* font, const char* script);
int build_os2_table(QI_FILE* font_record, float scale, const GlyphMap& map, SfntFont* font, const char* script,
                    int os2_version);
// The language of a name record for a platform and script ("ENG" ...).
int name_language_id(int platform, const char* script);

// The vendor identifier of fonts whose metrics name none.
extern const char kDefaultVendorId[5];

namespace panelry {
// The cmap table of the glyph map's codes.
int build_cmap_table(GlyphMap& map, SfntFont* font, const char* script, int second_column_kind);
// The post table's header from the font record and its glyph names from the map.
int build_post_table(QI_FILE* font_record, float scale, const GlyphMap& map, SfntFont* font, int post_format);
}  // namespace panelry

// The driver: the builders in their order, one success line each on the standard output;
// on failure the text of the failing step goes to error_text and its status is returned.
int generate_sfnt_tables(QI_FILE* font_record, ControlValueRecord* cv, int dropout, int scan_type,
                         int& units_per_em, int second_column_kind, const char* script, int no_cvt,
                         int source_mode, int os2_version, int post_format, int largest_index, int name_flags,
                         float& scale, GlyphMap& map, SfntFont* font, std::string& error_text);
