// The character map reader: a TrueType cmap table parsed into its subtables, the look-ups
// from codes to glyphs and back, the release functions of the parsed tables that the
// TrueType readers share, and Unicode to Windows-1252.
//
// The parser checks every offset and length against the table: a subtable that lies
// outside it is kept with no data (format 0xFFFF) and ignored by every look-up, and the
// look-ups check every index against the subtable's data.
#pragma once
#include <cstdint>
#include <vector>

struct CmapSubtable {
  std::uint16_t platformID, encodingID;
  std::uint16_t format;
  std::uint32_t length, language;  // 16-bit in the file except for format 12
  std::uint32_t nGroups;           // format 12
  // format 0: 256 bytes; 2, 4, 6: the words after the 6-byte header; 12: three 32-bit
  // words a group; other formats: zero bytes.
  void* data;
  std::uint32_t count;  // entries of data (bytes, 16-bit or 32-bit words by the format)
};

struct CmapTable {
  std::uint16_t version;
  std::uint16_t numTables;
  CmapSubtable* subtables;  // owned, in file order
};

// 0, 7002 memory exhausted (the partly built table stays in the handle), or 7004 when
// the table is too short for its header and encoding records.
int read_cmap_table(const std::uint8_t* bytes, std::uint32_t length, CmapTable** cmap);

// Code to glyph (0 when not mapped). Every look-up takes the first subtable of its format.
std::uint16_t cmap_format0_glyph_index(const CmapTable* cmap, std::uint32_t code);
std::uint16_t cmap_format2_glyph_index(const CmapTable* cmap, std::uint32_t code);
std::uint16_t cmap_format4_glyph_index(const CmapTable* cmap, std::uint32_t code);
std::uint16_t cmap_glyph_index(const CmapTable* cmap, std::uint32_t code);

// Glyph to code (0 when none).
std::uint32_t cmap_format0_code_for_glyph(const CmapTable* cmap, std::uint16_t glyph);
std::uint32_t cmap_format2_code_for_glyph(const CmapTable* cmap, std::uint16_t glyph);
// cmap_format2_code_for_glyph of every glyph 0 .. 65535 at once.
std::vector<std::uint32_t> cmap_format2_codes_for_glyphs(const CmapTable* cmap);
std::uint32_t cmap_format4_code_for_glyph(const CmapTable* cmap, std::uint16_t glyph);
// cmap_format4_code_for_glyph of every glyph 0 .. 65535 at once, in one walk of the
// subtable's segments (a font's every glyph asked one by one walks them once each).
std::vector<std::uint32_t> cmap_format4_codes_for_glyphs(const CmapTable* cmap);
std::uint32_t cmap_code_for_glyph(const CmapTable* cmap, std::uint16_t glyph);
// cmap_code_for_glyph of glyphs 0 .. glyphs-1 (at most 65536) with one walk of format 4.
std::vector<std::uint32_t> cmap_codes_for_glyphs(const CmapTable* cmap, std::uint32_t glyphs);
// Every code of each glyph 0 .. glyphs-1 in the first format-4 subtable, ascending (a
// glyph may stand for several characters: hyphen and soft hyphen, Omega and ohm).
std::vector<std::vector<std::uint32_t>> cmap_format4_codes_by_glyph(const CmapTable* cmap, std::uint32_t glyphs);

// The first subtable of a format, or null.
const CmapSubtable* cmap_find_subtable(const CmapTable* cmap, int format);

// A parsed list of subtables (count, records).
struct CmapSubtableList {
  std::uint16_t count;
  CmapSubtable* subtables;
};

struct NameTable;
struct HmtxTable;
struct HheaTable;
struct HeadTable;

// Release functions: each frees the record, clears the handle and accepts a null handle.
void free_cmap_table(CmapTable** cmap);
void free_subtable_list(CmapSubtableList** list);
void free_name_table(NameTable** table);
void free_hmtx_table(HmtxTable** table);
void free_hhea_table(HheaTable** table);
void free_head_table(HeadTable** table);

// The Windows-1252 byte of a Unicode value (taken as 16-bit): values below 256 stand for
// themselves, the 27 others of the code page map to their bytes, every other value to '*'.
unsigned char unicode_to_cp1252(std::uint32_t value);
