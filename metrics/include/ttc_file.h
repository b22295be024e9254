// TrueType collections: the fonts of a collection file read into TrueType font objects
// (tables found at one file position shared between fonts, held once), and written back
// with shared tables stored once.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>

struct SfntFont;
struct SfntTable;

struct TrueTypeCollection {
  char* path;          // own copy
  std::FILE* file;     // open only while reading or writing
  std::uint32_t tag;   // "ttcf"
  std::uint32_t version;
  std::uint32_t font_count;
  std::uint32_t* offsets;  // font_count offsets of the offset tables
  SfntFont** fonts;        // font_count fonts (null when absent)
};

// 0; 7002 no memory; 7003 cannot open; 7004 cannot read (short, or an offset or table
// outside the file); 7006 no "ttcf" tag; or the status of a font that cannot be read.
// As many fonts as the header declares within the file. *ttc is null on failure.
int read_ttc_file(TrueTypeCollection** ttc, const char* path);
int read_ttc_memory(TrueTypeCollection** ttc, const std::uint8_t* bytes, std::size_t size, const char* name);
// Font number index (from 0) at its offset of the collection's bytes: 0, 7002, 7004, 7010
// no head, 7011 no hhea, 7014 no maxp. On failure *font is null.
int read_ttc_member(TrueTypeCollection* ttc, std::uint32_t index, SfntFont** font, const std::uint8_t* bytes,
                    std::size_t size);
// Writes the collection (version 1.0 header) beside the path and renames it over the
// path when whole. 0; 7005 cannot open or write, or a font without tables; 7006 a font
// without head table; 7002 no memory.
int write_ttc_file(TrueTypeCollection* ttc, const char* path);
int write_ttc_header(TrueTypeCollection* ttc, std::FILE* file);
int write_ttc_table_data(TrueTypeCollection* ttc, std::uint32_t index, SfntFont* font, std::FILE* file);
// 0 and the offset when a font before index has a table of the same tag and data.
int find_shared_table_offset(const TrueTypeCollection* ttc, std::uint32_t index, const SfntTable* table,
                             std::uint32_t* offset);
// Frees the fonts (each shared table once), the header, the path and the object; the
// pointer is set to null.
void free_ttc(TrueTypeCollection** ttc);
