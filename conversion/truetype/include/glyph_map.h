// The glyph map of a TrueType run: one record a glyph that the run converts, the .notdef
// record kept apart, and the font-wide values that the instruction and table builders
// fill in. The glyph converter fills the records, the table generation numbers them
// (assign_glyph_indices) and builds the tables from them.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct GlyphRecord {
  std::int32_t char_number = 0;   // character number in the source font
  std::int32_t variant = 0;       // 0 when none
  std::int32_t mac_code = -1;     // single-byte code of the font's 8-bit encoding
  std::int32_t unicode = -1;
  std::int32_t second_code = -1;  // double-byte (or Macintosh) code
  // The requested index (-1 when none), completed to the final index by the numbering.
  std::int32_t glyph_index = -1;
  std::string name;               // glyph name, may be empty
  bool has_name = false;          // every converted glyph has one (possibly empty)
  std::int16_t composite = 0;     // component flag
  std::int32_t record_number = 0; // place among the records before the numbering
  std::vector<std::uint8_t> data; // glyf bytes (even length)
  std::int16_t advance = 0, lsb = 0, xmin = 0, ymin = 0, xmax = 0, ymax = 0;
  std::int16_t points = 0, contours = 0;
  // The number of values the glyph program pushes (the table writers take the largest
  // for the maximum stack depth) and the length of its instructions in `data`.
  std::int16_t instruction_counter = 0;
  std::int16_t instruction_length = 0;
  std::int16_t components = 0, composite_depth = 0;
  // 0, or the number of the only cmap subtable group in which the record counts.
  std::int16_t tag = 0;
  std::string hint_text;          // hint source text (source mode only), no NUL
  // The statistical class of the glyph: 1 other, 2 upper case, 3 lower case, 4 figure
  // (1 when the run does not classify).
  std::int16_t char_group = 1;
};

// The per-glyph output record of the run, as the hinting back end names it.
using GlyphEntry = GlyphRecord;

struct GlyphMap {
  std::int16_t one = 1, zero = 0;
  // maxp maxima: stack elements, zones, twilight points, storage, function and
  // instruction definitions.
  std::int16_t max_stack = 0, max_zones = 0, max_twilight = 0, max_storage = 0;
  std::int16_t max_functions = 0, max_instruction_defs = 0;
  // The blank glyph (the default glyph of code 202): -1 when none.
  std::int16_t blank_glyph = -1;
  std::int16_t blank_advance = 0;
  std::int32_t count = 0;                 // records in use
  std::unique_ptr<GlyphRecord> notdef;    // absent until made
  std::vector<GlyphRecord> records;       // capacity records
  std::int32_t capacity = 0;
  std::int16_t trailer = 1;
  // Set by the numbering: the largest glyph index and the number of glyphs of the font
  // (the run raises the count when it adds glyphs after the numbering).
  std::int32_t largest_index = 0;
  std::int32_t glyph_count = 0;
  // The tag of the cmap subtable group being built (records with another non-zero tag
  // do not count in it).
  std::int16_t cmap_tag = 0;
  // The records of each character and component flag (character number in the high
  // bits), kept by the glyph conversion for its duplicate and component searches.
  std::unordered_map<std::int64_t, std::vector<std::int32_t>> by_character;

  // The records in use.
  GlyphRecord* begin() { return records.data(); }
  GlyphRecord* end() { return records.data() + used(); }
  const GlyphRecord* begin() const { return records.data(); }
  const GlyphRecord* end() const { return records.data() + used(); }
  std::size_t used() const {
    const std::size_t n = count < 0 ? 0 : static_cast<std::size_t>(count);
    return n < records.size() ? n : records.size();
  }
};

// Status of a failed allocation in the TrueType code.
constexpr int kTrueTypeNoMemory = 7002;

// A map of `capacity` empty records; 7002 (and no map) when memory runs out.
int new_glyph_map(GlyphMap*& map, int capacity);
// A null map is accepted.
void free_glyph_map(GlyphMap* map);

// The name of index 0 .. 257 in the standard Macintosh glyph order of the post table
// (1 ".null", 2 "nonmarkingreturn", 172 "nonbreakingspace", 250 "Idotaccent", 257
// "dcroat"); null otherwise.
const char* standard_glyph_name(int index);
// The first index whose standard name equals `name`; -1 when none.
int standard_glyph_name_index(const std::string& name);
// The standard place of a Macintosh code: 0, 8, 29 give 1; 13 gives 2; 9 gives 3;
// 32 .. 126 code - 29; 128 .. 255 code - 30; others -1.
int mac_standard_glyph_index(int code);

struct CHALIST;

// Bits of the name flags: the glyph indices follow the standard Macintosh order (1), the
// glyph names are the standard names (2).
// The name flags of a layout table's rows (columns by code, -1 absent); largest receives
// the largest requested glyph index (0 without a glyph index column).
int assign_glyph_names(const CHALIST& table, int index_column, int glyph_index_column, int name_column,
                       int mac_column, int& largest);
// The ".n2g" file beside the output path: 0, or 7003 when it cannot be created. Written
// beside the target and renamed over it.
int write_name_to_gid_file(const GlyphMap& map, const std::string& output_path);
