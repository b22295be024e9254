// The TrueType font object: the in-memory form of an sfnt file, a table directory whose
// records each own the bytes of one table (big-endian, as in the file), and the small
// block of font-wide counts. The import reads whole files into it; the generators build
// it table by table.
//
// Statuses (16-bit, 0 success): 7001 a table with this tag is already present; 7002
// memory exhausted; 7003 a file cannot be opened; 7004 a file cannot be read (short
// read, bad seek, a table outside the file); 7005 the output cannot be created or
// written, or the font has no tables; 7006 a table the writer needs is missing.
#pragma once
#include <cstdint>
#include <cstddef>
#include <cstdio>

// One table: its bytes (an owned buffer of its length rounded up to a multiple of 4, the
// padding zero), tag (first letter in the high byte: "head" is 0x68656164), checksum,
// the offset it had in the file it was read from, and its length without padding.
struct SfntTable {
  std::uint8_t* data;
  std::uint32_t tag;
  std::uint32_t checksum;
  std::uint32_t offset;
  std::uint32_t length;
};

struct SfntDirectory {
  std::uint32_t version;
  std::uint16_t numTables;
  std::uint16_t searchRange, entrySelector, rangeShift;
  SfntTable* tables;  // numTables records, owned, in ascending tag order
};

// Seconds since 1904-01-01 (the low 32 bits), numberOfHMetrics and numGlyphs.
struct SfntInfo {
  std::uint32_t time;
  std::uint16_t numberOfHMetrics;
  std::uint16_t numGlyphs;
};

struct SfntFont {
  char* name;        // owned copy of the path
  std::FILE* file;   // open only while reading or writing
  SfntDirectory* directory;
  SfntInfo* info;
};

enum SfntStatus : int {
  kSfntOk = 0,
  kSfntTablePresent = 7001,
  kSfntNoMemory = 7002,
  kSfntCannotOpen = 7003,
  kSfntReadFailed = 7004,
  kSfntWriteFailed = 7005,
  kSfntTableMissing = 7006,
};

// The tag of four letters.
constexpr std::uint32_t sfnt_tag(const char (&t)[5]) {
  return (static_cast<std::uint32_t>(static_cast<unsigned char>(t[0])) << 24) |
         (static_cast<std::uint32_t>(static_cast<unsigned char>(t[1])) << 16) |
         (static_cast<std::uint32_t>(static_cast<unsigned char>(t[2])) << 8) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(t[3]));
}

// 1 and the record when the font holds a table of the tag; else 0 and the record at the
// first larger tag (the place it would be inserted), or one past the last. The search
// walks the records in order and stops at the first tag that is equal or larger.
int find_sfnt_table(const SfntFont* font, std::uint32_t tag, SfntTable** record);

// Inserts the table (its data, tag and length; the checksum is kept) into the directory
// at the place of its tag and takes over the data buffer. 0; 7001 a table of the tag is
// already present (nothing changes); 7002 the record array cannot grow. On failure the
// caller still owns the data.
int add_sfnt_table(SfntFont* font, const SfntTable* table);

// Takes the table of the tag out of the directory; its data is freed when free_data is
// set, else the caller has it. 1 when there was one, 0 when not.
int remove_sfnt_table(SfntFont* font, std::uint32_t tag, bool free_data);

// Writes the font to the path: the info block's counts into hhea and maxp, its time as
// head's modified date, the directory with its search fields and checksums, and head's
// checksum adjustment. 0; 7002 no memory; 7005 the file cannot be created or written (also
// for a font without tables); 7006 hhea, maxp or head is missing (checked before anything
// is created). The file is written beside the target and renamed over it, so that a
// failed write leaves an earlier file at the path as it was. The tables stay.
int write_sfnt_font(SfntFont* font, const char* path);

// The sum (mod 2^32) of the big-endian 32-bit words over the length rounded up to 4 (the
// font-file core's).
std::uint32_t sfnt_table_checksum(const std::uint8_t* data, std::uint32_t length);

// One kern pair of 16-bit numbers, and the order of pairs by left, then right glyph.
struct SfntKernPair {
  std::uint16_t left, right;
  std::int16_t value;
};
int compare_code_pairs(const void* a, const void* b);

// Frees every table's data, the directory, the info block, the name and the object and
// clears the handle; a null handle (or a null font) is accepted.
void free_sfnt_font(SfntFont** font);

// A new empty font named `name`: sfnt version 0x00010000, no tables, the creation time
// of now (seconds since 1904-01-01 from the clock below), both counts 0. 0 or 7002.
int new_sfnt_font(SfntFont** font, const char* name);
// 0 when every byte was written, else 1.
int write_file_bytes(std::FILE* file, const void* bytes, std::size_t length);
// Prints the text of a file status for the path on the standard output.
void print_sfnt_file_error(int status, const char* path);
// The clock of new fonts: seconds since 1970-01-01 (null: the system clock). Tests fix
// it to make files that do not change from run to run.
using SfntClock = long long (*)();
void set_sfnt_clock(SfntClock clock);
