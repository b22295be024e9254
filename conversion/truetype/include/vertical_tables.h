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

// The GSUB table in memory: one script with one language system that uses every
// feature, the features with their lookup indices, and the lookups: single (type 1),
// alternate (type 3), ligature (type 4) substitutions and extensions (type 7) of those.
// The vertical variants make one feature "vert" over one single substitution (format 2)
// whose coverage has format 1.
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
// One alternate set for each covered glyph, in coverage order.
struct AlternateSubstitution {
  std::uint16_t format = 1;
  CoverageTable coverage;
  std::vector<std::vector<std::uint16_t>> sets;
};
// A ligature: the glyph that replaces the covered glyph followed by the components.
struct Ligature {
  std::uint16_t glyph = 0;
  std::vector<std::uint16_t> components;  // after the first, which the coverage gives
};
struct LigatureSubstitution {
  std::uint16_t format = 1;
  CoverageTable coverage;
  std::vector<std::vector<Ligature>> sets;  // one set for each covered glyph
};
// A subtable of type 1, 3 or 4 reached through a 32-bit offset.
struct ExtensionSubstitution {
  std::uint16_t format = 1;
  std::uint16_t type = 1;
  SingleSubstitution single;
  AlternateSubstitution alternate;
  LigatureSubstitution ligature;
};
// The subtables of a lookup: those of its type count, the other arrays stay empty.
struct GsubLookup {
  std::uint16_t type = 1, flag = 0;
  std::vector<SingleSubstitution> single;
  std::vector<AlternateSubstitution> alternate;
  std::vector<LigatureSubstitution> ligature;
  std::vector<ExtensionSubstitution> extension;
};
struct GsubFeature {
  std::uint32_t tag = 0;
  std::vector<std::uint16_t> lookups;
};
struct GsubTable {
  std::uint32_t script = 0, language = 0;
  std::vector<GsubFeature> features;
  std::vector<GsubLookup> lookups;
};

int build_mort_table(int capacity, const GlyphMap& map, SfntFont* font);
int build_gsub_vert_table(int capacity, const GlyphMap& map, SfntFont* font);
// Encodings, big-endian and zero-padded to 4; the lengths unpadded (76 + 4u for mort,
// 72 + 4n for the vertical GSUB of n substitutions). A GSUB whose 16-bit offsets cannot
// reach their targets (more than 64K bytes in one list or subtable), or that holds a
// subtable or coverage of a format other than those above, is refused with 7002, the
// writer's failure status, and nothing is returned.
int write_mort_table(const MortChainTable& table, int units, std::uint8_t*& bytes, std::uint32_t& length);
int write_gsub_table(const GsubTable& table, std::uint8_t*& bytes, std::uint32_t& length);

// Release the arrays of each level of the GSUB structure (the coverage prints a line for
// an unknown format; a lookup releases the subtables of its type, 1, 3, 4 or 7) and a
// whole table (the handle is cleared; null accepted).
void freeCoverageTable(CoverageTable& coverage);
void free_single_substitution(SingleSubstitution& subtable);
void free_alternate_substitution(AlternateSubstitution& subtable);
void free_ligature_substitution(LigatureSubstitution& subtable);
void free_extension_substitution(ExtensionSubstitution& subtable);
void free_gsub_lookup(GsubLookup& lookup);
void free_gsub_table(GsubTable** table);
