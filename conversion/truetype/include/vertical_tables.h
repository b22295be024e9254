// The vertical substitution tables of a TrueType run: a glyph whose record names a
// variant character is replaced in vertical text by the glyph of that character, through
// a mort table (one non-contextual substitution for vertical text) and a GSUB table
// (script "kana", language "JAN ", feature "vert", one single substitution). Statuses:
// 0, 7002 memory, or add_sfnt_table's status.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "glyph_map.h"
#include "sfnt_font.h"

// The substitution pairs (glyph, variant glyph) of the map, sorted by the first glyph;
// of several pairs of one glyph the first is kept.
std::vector<std::pair<std::uint16_t, std::uint16_t>> vertical_substitution_pairs(const GlyphMap& map);

// The mort table in memory: one chain of three feature entries and one subtable of type 4
// whose format-6 lookup holds the units (glyph, substitute), the terminator included.
struct MortFeatureEntry {
  std::uint16_t type, setting;
  std::uint32_t enable, disable;
};
struct MortLookupUnit {
  std::uint16_t glyph, substitute;
};
struct MortChainTable {
  std::uint32_t version = 0x00010000;
  std::uint32_t default_flags = 1;
  std::vector<MortFeatureEntry> features;
  std::uint16_t coverage = 0x8004;
  std::uint32_t sub_feature_flags = 1;
  std::uint16_t lookup_format = 6;
  std::uint16_t search[5] = {};  // unitSize, nUnits, searchRange, entrySelector, rangeShift
  std::vector<MortLookupUnit> units;
};

// The GSUB table in memory: one script with one language system, one feature, one lookup
// of single substitutions (format 2) over a coverage of format 1.
struct CoverageTable {
  std::uint16_t format = 1;
  std::vector<std::uint16_t> glyphs;  // format 1
  std::vector<std::uint16_t> ranges;  // format 2: start, end, start index
};
struct SingleSubstitution {
  std::uint16_t format = 2;
  CoverageTable coverage;
  std::int16_t delta = 0;                  // format 1
  std::vector<std::uint16_t> substitutes;  // format 2
};
struct GsubTable {
  std::uint32_t script = 0, language = 0, feature = 0;
  std::uint16_t lookup_type = 1, lookup_flag = 1;
  std::vector<SingleSubstitution> subtables;
};

int build_mort_table(int capacity, const GlyphMap& map, SfntFont* font);
int build_gsub_vert_table(int capacity, const GlyphMap& map, SfntFont* font);
// Encodings, big-endian and zero-padded to 4; the lengths unpadded (76 + 4u for mort,
// 72 + 4n for a GSUB of n substitutions).
int write_mort_table(const MortChainTable& table, int units, std::uint8_t*& bytes, std::uint32_t& length);
int write_gsub_table(const GsubTable& table, std::uint8_t*& bytes, std::uint32_t& length);

// Releases the arrays of a coverage (prints a line for an unknown format) and a whole
// table (the handle is cleared; null accepted).
void freeCoverageTable(CoverageTable& coverage);
void free_single_substitution(SingleSubstitution& subtable);
void free_gsub_table(GsubTable** table);
