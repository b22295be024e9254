// The kern table of a TrueType run: from the kerning block of the typeface's spacing
// file (pairs of character numbers) or from a kerning metrics file (AFM, or a text "TFM"
// file with KPX lines) whose glyph names the layout table turns into Unicode values and
// the font's cmap into glyphs. Pairs whose scaled value is not beyond the threshold are
// dropped; of equal (left, right) pairs the first is kept. Statuses: 0, 7002 memory,
// 7006 a kern version other than 0 or 1, or add_sfnt_table's status.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "glyph_map.h"
#include "sfnt_font.h"

struct KerningBlock;

// Encodes a kern table of one format-0 subtable: version 0 (the Windows layout, 18 + 6n
// bytes) or 1 (the Apple layout, 24 + 6n bytes), big-endian, zero-padded to 4. The
// length is the unpadded one. The pairs must be sorted and unique.
int write_kern_table(int version, const std::vector<SfntKernPair>& pairs, std::uint8_t*& bytes,
                     std::uint32_t& length);

// From the kerning block (character numbers, values in source units) through the glyph
// map, values times the scale. No kept pair: no table, status 0.
int build_kern_table(int version, int threshold, float scale, const GlyphMap& map, SfntFont* font,
                     const KerningBlock& block);

// From a kerning metrics file (kind 1 AFM, 2 TFM): its names through the layout table's
// PSName and "UNINum" columns and the font's cmap, values times the font's units per em
// over the file's. A missing cmap, a damaged head or a failing metrics file leave the
// font without kern (status 0).
int build_kern_table_from_metrics(int kind, const char* metrics_path, const char* cha_path, int version,
                                  int threshold, SfntFont* font);

// The kerning pairs of a metrics file as codes of the layout table's key column (up to
// capacity pairs; pairs whose names are not both in the table are dropped). units_per_em:
// 1000 for an AFM file, from the CapHeight line of a TFM file. Status 0; 3 the file is
// missing; 4 no file given, not readable, not opened, the layout table not read, or a bad
// KPX record (reading ends there); 6 no layout table given; 10 a column missing.
void afmtfmgetkern(const char* cha_path, const char* key_column, int kind, const char* metrics_path,
                   std::int32_t* left, std::int32_t* right, std::int32_t* values, int capacity, int& count,
                   int& units_per_em, int& status, double* exact = nullptr);

// One KPX line of the file: 0 a pair, 1 end of file, 2 a field missing, 3 a value that is
// not a number. Lines of other keywords are passed over. value is rounded half away from
// zero; exact (when given) receives the value as written (AFM values may have fractions,
// which a scaled value keeps: its rounding comes once, after the scaling).
int read_kpx_line(std::FILE* file, std::string& left, std::string& right, int& value, double* exact = nullptr);
// exact (afmtfmgetkern, when given): capacity values as written, beside values.
// The units per em of a TFM file from its CapHeight line (2048 without one); the file is
// read again from its start afterwards.
int tfm_units_from_capheight(std::FILE* file);
