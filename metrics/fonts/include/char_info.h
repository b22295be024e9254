// The character information of a metrics run: FontMetricsInfo with one CharInfo record a
// glyph, built from a Type 1, TrueType or QI source and a layout table; the translation of
// kern pair identifiers to encoding-column codes.
#pragma once
#include <cstdint>

#include "font_metrics_info.h"

struct FontSource;
struct SfntFont;
struct CHALIST;
struct KernPairList;

// The heights and the face name a Type 1 font carries only in its glyphs and its
// FamilyName, for those a KFM left unset: CapHeight the top of "H", XHeight the top of
// "x", Ascender the top of "d", Descender the bottom of "p" (0 when the glyph is missing),
// the face name the family name. 0, or 3 without memory.
std::int16_t complete_type1_metrics(FontMetricsInfo* info);

// A Type 1 source: one record per charstring, each glyph rendered at size 10. 0; 3 no
// memory; 18 a glyph fails; 2 or 3 from the encoding vector. A null source or record: 0.
std::int16_t build_type1_char_info(FontSource* source, FontMetricsInfo* info, const CHALIST* cha, int korrin_code,
                                   int psname_code, int encoding_code);

// A TrueType source: one record per glyph index, filled for the glyphs the layout reaches.
// 0; 3 no memory; 22 cmap, head, hmtx, loca or glyf missing; 7002 a table parser ran out
// of memory. A null record or table: 0.
std::int16_t build_truetype_char_info(const SfntFont* font, FontMetricsInfo* info, const CHALIST* cha, int index_code,
                                      int unicode_code, int qd_code, int psname_code, int korrin_code,
                                      int encoding_code);

// Where glyf holds a glyph: its start offset; false when loca does not hold the glyph or
// the glyph has no outline data (an empty range, or a range outside glyf).
bool loca_glyph_offset(const std::uint8_t* loca, std::uint32_t loca_length, int long_offsets, int glyph,
                       std::uint32_t glyf_length, std::uint32_t* start);

// A new NUL-terminated copy of 1 to 32767 bytes; null for any other length or no memory.
char* copy_text(const char* text, long length);

// A QI source: one record per character that a layout row names. 0; 3 no memory; 4 a
// character without data. The number of records filled is the character count.
std::int16_t build_qi_char_list(FontSource* source, FontMetricsInfo* info, const CHALIST* cha, int index_code,
                                int korrin_code, int psname_code, int encoding_code);
// The next character number with data from the given one in the direction of step (+1
// or -1); the given number when there is none.
std::int32_t next_qi_character(const FontSource* source, std::int32_t number, int step);

// Rewrites the list's glyph indices to the records' anNumber codes and drops the pairs
// without one. 0, or 3 no memory.
std::int16_t translate_pairs_to_an_number(const FontMetricsInfo* info, KernPairList* list);
