// A source font of the font metrics run library, held whole in memory: Type 1 fonts (PFA,
// or PFB with its segments joined), the suite's "BS" and "QS" outline files, QI typefaces
// and TrueType fonts. Its kind is recognised from its first bytes, and kind-specific views
// (header, character index, character count, metric words) let lookups, loaders and the
// metrics code work on one record whatever the format.
#pragma once
#include <cstdint>

struct Type1Font;
struct QiStructures;

// Kinds of a source.
enum FontSourceKind : std::int16_t {
  kSourceBS = 0,
  kSourceQS = 2,
  kSourceType1 = 3,
  kSourceTrueType = 4,
  kSourceQI = 6,
};

constexpr std::int32_t kOutlineKindUnset = 5012;

// The tables a TrueType source uses, in the order head, cmap, glyf, hhea, hmtx, loca, maxp,
// post, with the values read from them.
enum TrueTypeTable { kTTHead, kTTCmap, kTTGlyf, kTTHhea, kTTHmtx, kTTLoca, kTTMaxp, kTTPost, kTTTables };
struct TrueTypeTables {
  std::uint32_t offset[kTTTables] = {};
  std::uint32_t length[kTTTables] = {};
  std::uint16_t units_per_em = 0;
  std::int16_t index_to_loc_format = 0;
  std::uint16_t hmetrics = 0;
  std::uint16_t glyphs = 0;
};

struct FontSource {
  unsigned char* image = nullptr;  // the whole file, zero-filled, owned (C heap)
  long length = 0;                 // bytes of the image that hold the font
  unsigned char* header = nullptr; // kind-dependent views into the image
  unsigned char* index = nullptr;
  std::int16_t kind = 0;
  std::int32_t outline_kind = kOutlineKindUnset;
  std::int32_t char_count = 0;
  // Units per em, three further words, and the x and y units.
  std::uint16_t metric[6] = {0, 0, 0, 0, 0, 0};
  Type1Font* type1 = nullptr;
  QiStructures* qi = nullptr;
  // The encoding vector of a Type 1 source (256 glyph names) and whether the source owns it.
  const char** encoding = nullptr;
  int owns_encoding = 0;
  // The status of an Encoding that could not be read (0 while none failed): later
  // questions get it again without a second reading.
  int encoding_status = 0;
  TrueTypeTables tt;
  // A number of its own for every opened source (the image cache tells sources apart by it).
  std::uint32_t serial = 0;
  // Type 1: glyphs are addressed by CharStrings index instead of by code.
  int by_charstring_index = 0;
};

// Opens the source file (mode 1: read the file) into the record. Returns 0, 1 when the
// file cannot be opened, is not recognised, or is a damaged "BS"/"QS"/QI file (or a
// Type 1 font with a malformed entry), 2 no memory, other read failures, or the result of
// the kind's opener (Type 1: 707, 99, 22, 5208).
int open_font_source(const char* path, int mode, FontSource* source);

// Closes a source: frees the Type 1 record, the QI structures and the image. Returns 1
// when the source holds no image, else 0. The record is cleared for reuse.
int close_font_source(FontSource* source);

// Sorts the records of a "BS" (kind 0) or "QS" (kind 2) index by code when they are not in
// order already. Returns 0, or 111 for a kind without a character index.
int sort_character_index(unsigned char* index, std::int32_t count, std::int16_t kind);

// The offset of a character's glyph data from the start of the file (a "BS" record's
// offset read in the file's byte order, the marker's). Returns 0, or 101 when the code is
// not in the (sorted) index.
int find_bs_glyph(const unsigned char* index, std::int32_t count, std::uint16_t code, std::uint16_t marker,
                  std::uint32_t* offset);
int find_qs_glyph(const unsigned char* index, std::int32_t count, std::uint16_t code, std::uint32_t* offset);

// Frees the encoding vector when the source owns it and the Type 1 record with its
// CharStrings and Subrs tables.
void release_type1_font(FontSource* source);

// True when the image is a TrueType font: its 'head' table is found, verified and has the
// magic number 0x5F0F3CF5.
bool is_truetype_image(const FontSource* source);

// Opens the QI typeface in the source's image (kind 6). Returns 0, or 1 (no memory, a bad
// byte-order word, key size or directory, a chunk or record outside the image).
std::int16_t open_qi_source(FontSource* source);
