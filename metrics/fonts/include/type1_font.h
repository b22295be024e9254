// Type 1 font reading: the eexec section or sections decrypted in place, every Subrs and
// CharStrings entry decrypted and recorded, and the dictionary values of the font; the
// encoding of the 256 codes and the glyph lookup by name or number.
#pragma once
#include <cstdint>

struct FontSource;

// A text of the font: the characters between the parentheses of a string (or a name),
// pointing into the file image; not NUL-terminated.
struct Type1Text {
  std::int32_t length = 0;
  const char* text = nullptr;
};

struct CharStringEntry {
  std::int32_t name_length = 0;
  std::int32_t length = 0;               // without the lenIV prefix
  const char* name = "";                 // NUL-terminated in place
  const unsigned char* data = nullptr;   // decrypted bytes after the prefix
  std::int32_t reserved[2] = {0, 0};
};

struct SubrEntry {
  std::int32_t length = 0;
  const unsigned char* data = nullptr;   // null: index not read
};

struct SubrSet {
  std::int32_t count = 0;
  std::int32_t capacity = 0;
  SubrEntry* table = nullptr;
};

// One alignment zone: kind (1 top, 0 bottom), lower and upper value, flat edge.
struct Type1Zone {
  std::int32_t kind = 0, lower = 0, upper = 0, flat = 0;
};

struct Type1Keyword {
  std::int32_t length = 0;
  const char* text = nullptr;
};

constexpr int kType1KeywordCount = 33;

struct Type1Font {
  Type1Text version, Notice, Copyright, FullName, FamilyName, Weight;
  double ItalicAngle = 0;
  std::int32_t isFixedPitch = 0;
  double UnderlinePosition = 0, UnderlineThickness = 0;
  Type1Text FontName;
  std::int32_t PaintType = 0;
  std::int32_t FontType = 1;
  double FontMatrix[6] = {0, 0, 0, 0, 0, 0};
  double FontBBox[4] = {0, 0, 0, 0};
  std::int32_t UniqueID = 1234567;
  double StrokeWidth = 0;
  // The private part.
  char rd_token[2] = {'R', 'D'};
  std::int32_t subrs_count = 0;      // entries read into the current set
  std::int32_t subrs_capacity = 256;
  SubrEntry* subrs = nullptr;        // the current Subrs table
  SubrSet second_set;                // fonts with the hires key only
  SubrSet primary_set;
  std::int32_t private_unique_id = 1234567;
  std::int32_t zone_count = 0, blue_pairs = 0, other_pairs = 0;
  Type1Zone* first_blue = nullptr;
  Type1Zone* first_other = nullptr;
  Type1Zone zones[12];
  double BlueScale = 0;
  std::int32_t BlueShift = 7;
  std::int32_t BlueFuzz = 1;
  std::int32_t StdHW = 0, StdVW = 0;
  std::int32_t stem_snap_h_count = 0;
  std::int32_t StemSnapH[12] = {};
  std::int32_t stem_snap_v_count = 0;
  std::int32_t StemSnapV[12] = {};
  // The stem widths snapped for the current size (the glyph scaler's working arrays).
  std::int16_t snapped_h[12] = {}, snapped_v[12] = {};
  // The stem classes for that size, per axis (h: y edges, v: x edges): class k takes the
  // edge distances strictly between its bounds and snaps them to snapped_h/v[k]. The
  // size they were built for (0: none yet) and its threshold.
  std::int32_t class_count_h = 0, class_count_v = 0;
  std::int32_t class_lo_h[12] = {}, class_hi_h[12] = {}, class_lo_v[12] = {}, class_hi_v[12] = {};
  std::int32_t snap_size_h = 0, snap_size_v = 0;
  std::int32_t snap_threshold_h = 0, snap_threshold_v = 0;
  std::int32_t lenIV = 4;
  // CharStrings bookkeeping.
  std::int32_t charstrings_count = 0;
  std::int32_t charstrings_capacity = 300;
  CharStringEntry* charstrings = nullptr;
  std::int32_t keyword_count = kType1KeywordCount;
  Type1Keyword keywords[kType1KeywordCount];
  std::int32_t overshoot_size = 40;
  std::int32_t stem_snap_arrays = 0;
  std::int32_t nonstandard_matrix = 0;
  std::int32_t hires = 0;
};

// Statuses of the Type 1 opener.
enum Type1Status : int {
  kType1Malformed = 1,   // an entry line of neither form, a length not above lenIV, or an
                         // entry running past the section
  kType1NoTableMemory = 22,
  kType1BadDictionary = 99,
  kType1NoRecord = 707,
  kType1BadHex = 5208,
};

// Opens the Type 1 font in the source's image (kind 3).
int open_type1_font(FontSource* source);

// The dictionary key parser over a NUL-terminated text; 0 when the text parsed.
int parse_type1_dict(const char* text, FontSource* source);

// PostScript number syntax: 0 when the token is a number; kind 1 integer (32-bit), 0 real.
int parse_ps_number(const char* token, int length, int* kind, std::int32_t* integer, double* real);

// Statuses of the encoding and lookup.
enum Type1LookupStatus : int {
  kType1NoGlyph = 101,
  kType1NoMemoryEncoding = 5000,
  kType1NotType1 = 5206,
  kType1BadCode = 5207,
  kType1BadEncoding = 5208,
};

// The glyph name of a code (0 to 255) of a Type 1 source. Returns 0, 5206, 5207, 5208 or
// 5000. The Encoding is read on first use and kept in the source.
int type1_code_name(FontSource* source, int code, const char** name);

// A new copy (malloc, owned by the caller) of "AdobeStandardEncoding" or "FontSpecific".
// Returns 0, 2 when the Encoding cannot be read, 3 when memory ran out.
int type1_encoding_scheme(FontSource* source, char** scheme);

// The StandardEncoding code (32 to 255) of a glyph name, -1 for ".notdef" or a name not in
// the table.
int standard_encoding_code(const char* name);

// The 256 names of the built-in StandardEncoding (".notdef" where no glyph).
const char* const* standard_encoding_table();

// The CharStrings entry of a glyph by number (0 or more) or by name (negative number).
// Returns 0, or 101 when there is none.
int find_type1_charstring(Type1Font* font, int glyph_number, const char* name, int* index);
