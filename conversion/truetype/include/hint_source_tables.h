// The hint source tables of hint-source output, for finishing a font in a hinting tool:
// TSI1 holds the control value source text (index TSI0), TSI3 the glyphs' hint source
// texts (index TSI2), TSI5 the character group of every glyph. Texts end their lines
// with a carriage return. Statuses: 0, 7002 memory, or add_sfnt_table's status (an index
// added before its text table failed stays in the font).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "control_values.h"
#include "glyph_map.h"
#include "sfnt_font.h"

// One index entry: glyph index (or special code), text length (0x8000 for 32768 and
// more), text offset.
struct TsiIndexEntry {
  std::uint16_t glyph;
  std::uint32_t length;
  std::uint32_t offset;
};

// The control value source text: the first 28 heights and the first 92 stems in their
// named places, every further stem as an "other" line; padded to even length.
std::string control_value_source_text(const ControlValueRecord& cv);

// The index of glyph entries followed by the five special entries (marker, pre-program,
// font program, control values with the given length, reserved), offsets from `running`.
std::vector<TsiIndexEntry> tsi_special_entries(std::uint32_t running, std::uint32_t cvt_length);
int encode_tsi_index(const std::vector<TsiIndexEntry>& entries, std::uint8_t*& bytes, std::uint32_t& length);
int encode_tsi5_table(const std::vector<std::uint16_t>& groups, std::uint8_t*& bytes, std::uint32_t& length);

int build_tsi0_tsi1_tables(const ControlValueRecord& cv, const GlyphMap& map, SfntFont* font);
int build_tsi2_tsi3_tables(const GlyphMap& map, SfntFont* font);
int build_tsi5_table(const GlyphMap& map, SfntFont* font);
