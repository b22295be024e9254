// The TrueType reader of the imports: a whole sfnt file read into a TrueType font object,
// one parser a table (maxp, head, hhea, hmtx, post, OS/2, name, kern, mort), glyph
// location through loca, the box of a character's glyph and glyph outlines read from
// glyf into point arrays.
//
// Every parser takes the table's bytes with their length, checks every offset, count and
// length against them, allocates its record with malloc and leaves it to the caller (the
// matching free routine releases it, also after a failure). Statuses: 0, 7002 out of
// memory, 7003 file cannot be opened, 7004 read or seek failed (also: a table or record
// outside the data it should lie in), 7006 inconsistent hmtx counts, 7007 a glyph of
// more than the point capacity, 7008 a glyph outside glyf or with damaged data, 7009
// components nested too deeply or in a loop, 7010 head missing, 7011 hhea missing, 7014
// maxp missing, 7015 a name table of another format than 0.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "cmap_reader.h"
#include "sfnt_font.h"
#include "truetype_tables.h"

namespace truetype_reader {
constexpr int kGlyphPoints = 20000;   // room of the glyph point arrays, closing points included
constexpr int kComponentDepth = 8;    // components within components
}  // namespace truetype_reader

// Reads the file into a new object (the file is closed again before the return). With
// 7010, 7011 or 7014 the object stays usable; on any other failure it is freed.
int read_sfnt_font(SfntFont** font, const char* path);

// The same from bytes in memory (the fuzz targets and the tests); name is the path kept.
int read_sfnt_font_from_memory(SfntFont** font, const std::uint8_t* bytes, std::size_t size,
                               const char* name);

int parse_maxp_table(const std::uint8_t* data, std::uint32_t length, MaxpTable** out);
int parse_head_table(const std::uint8_t* data, std::uint32_t length, HeadTable** out);
int parse_hhea_table(const std::uint8_t* data, std::uint32_t length, HheaTable** out);
int parse_post_table(const std::uint8_t* data, std::uint32_t length, PostTable** out);
int parse_os2_table(const std::uint8_t* data, std::uint32_t length, Os2Table** out);
int parse_hmtx_table(const std::uint8_t* data, std::uint32_t length, int numGlyphs,
                     int numberOfHMetrics, HmtxTable** out);
int parse_name_table(const std::uint8_t* data, std::uint32_t length, NameTable** out);
int parse_kern_table(const std::uint8_t* data, std::uint32_t length, KernTable** out);
int parse_mort_table(const std::uint8_t* data, std::uint32_t length, MortTable** out);

void free_maxp_table(MaxpTable** table);
void free_post_table(PostTable** table);
void free_os2_table(Os2Table** table);
void free_kern_table(KernTable** table);
void free_mort_table(MortTable** table);

// The bytes and length of the table of a tag: 1 when the font holds it, else 0.
int sfnt_table_data(const SfntFont* font, std::uint32_t tag, const std::uint8_t** data,
                    std::uint32_t* length);

// The pairs of base and substitute glyphs of a mort table's non-contextual substitution
// (the last type-4 subtable with a format-6 lookup); count 0 when the walk meets another
// type. The arrays are malloc'ed (free with std::free), null when there are none.
void collect_substitution_pairs(const MortTable* mort, std::int32_t** base, std::int32_t** substitute,
                                std::int32_t* count);

// Where glyf holds a glyph: start and end offsets; returns the glyph used (glyph
// numGlyphs is read as numGlyphs - 2, as older fonts expect), or -1 when loca does not
// hold the glyph's entries or they point outside glyf or backwards.
int get_glyph_location(const SfntFont* font, int glyph, int numGlyphs, int indexToLocFormat,
                       std::uint32_t* start, std::uint32_t* end);

// The box of the glyph of a character code (through the format-4 cmap subtable); not_found
// 1 when the font has no such subtable or a table is missing or damaged.
void get_char_glyph_box(const SfntFont* font, std::uint32_t code, int* xMin, int* xMax, int* yMin,
                        int* yMax, int* not_found);
// The same with the glyph's advance and side bearings from hhea and hmtx (rsb = advance
// + xMin - xMax - lsb) and its negated contour count; missing 1 (every value 0) when a
// table is missing (its warning printed; head's absence only means short offsets) or the
// code has no glyph. An empty glyph has its advance and lsb with a box of zeros.
struct GlyphMetrics {
  int xMin = 0, xMax = 0, yMin = 0, yMax = 0, advance = 0, rsb = 0, lsb = 0, other = 0;
};
void get_glyph_metrics(const SfntFont* font, std::uint32_t code, GlyphMetrics* metrics, int* missing);

// What a glyph outline is read from.
struct GlyphSource {
  const std::uint8_t* glyf = nullptr;
  std::uint32_t glyf_length = 0;
  const std::uint8_t* loca = nullptr;
  std::uint32_t loca_length = 0;
  int indexToLocFormat = 0;
  int numGlyphs = 0;
};

// The source of a font (glyf and loca tables, head and maxp values); 0, or the status of
// a missing table (7004 for loca or glyf, 7010 head, 7014 maxp).
int glyph_source_of(const SfntFont* font, GlyphSource* source);

// Reads glyph g (simple or composite, components resolved to any depth up to
// kComponentDepth, loops refused) into the arrays of room `capacity`: kinds 12 start,
// 13 on-curve, 14 off-curve; every contour ends with a copy of its first point (its kind
// as read) and the first point's kind then is 12. *last is the index of the last point
// (-1 for an empty glyph). 0, 7007, 7008 or 7009.
int read_glyph_outline(const GlyphSource& source, int glyph, int* last, short* kinds, float* x,
                       float* y, int capacity = truetype_reader::kGlyphPoints);

// Bit 0 to 15 of the value; any other bit number prints a line to the error stream and
// answers false.
bool btest(long value, long bit);

// A Fixed 16.16 value: the signed high word plus the low word / 65536.
double fixed_to_double(std::int32_t value);

// What is wrong with the table directory and the tables of an sfnt file, one line a
// fault for the conversion log (no line end): a directory that does not fit in the file,
// a table that lies outside the file, a tag that is no text, a directory out of tag order
// or holding a tag twice (tables behind it are not found), a table whose checksum does
// not match its bytes. Empty for a sound file.
std::vector<std::string> sfnt_damage(const std::uint8_t* bytes, std::size_t size);
std::vector<std::string> sfnt_damage_of_file(const char* path);
