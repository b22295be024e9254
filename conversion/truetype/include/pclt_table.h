// The PCLT table of a TrueType font (the printer's font header), made from the font's
// own glyphs (get_glyph_metrics of the TrueType reader) and names.
#pragma once
#include <cstdint>
#include <string>

#include "sfnt_font.h"

struct QI_FINF;

// Statuses: memory exhausted; a 'name' table not of format 0.
inline constexpr int kPcltNoMemory = 7002;
inline constexpr int kPcltNoNameTable = 7015;

// The 54 bytes of a PCLT table, in their order.
struct PcltRecord {
  std::uint32_t version = 0x00010000;
  std::uint32_t fontNumber = 0;
  std::uint16_t pitch = 0, xHeight = 0, style = 0, typeFamily = 0, capHeight = 0, symbolSet = 0;
  char typeface[16] = {};
  std::uint8_t characterComplement[8] = {};
  char fileName[6] = {};
  std::int8_t strokeWeight = 0, widthType = 0;
  std::uint8_t serifStyle = 0, reserved = 0;
};
inline constexpr int kPcltLength = 54;
// The record big-endian into 54 bytes.
void serialize_pclt_table(const PcltRecord& record, std::uint8_t out[kPcltLength]);

// The family (name ID 1) and subfamily (name ID 2) of the Microsoft records, at most 80
// characters each, in the name parser's Windows code page. 0, or the parser's status
// (7015 for a table not of format 0); missing is 1 when the font has no 'name' table
// ("Warning: cannot get name Table !!!") or it cannot be read.
int get_font_names(const SfntFont* font, std::string& family, std::string& subfamily, int& missing);

// Builds the PCLT table from the font's tables and the PCLT keys of the KFM key table
// (PCLT_Fontnumber to PCLT_Serifstyle) and puts it into the font in place of any earlier
// one; a key table without PCLT keys adds no table. 0, or the status of the failed step.
int make_pclt_table(SfntFont* font, const QI_FINF& keys);
