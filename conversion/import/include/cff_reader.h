// The CFF reader of the OpenType import: a Compact Font Format font (name-keyed or
// CID-keyed, with FDArray, FDSelect, local and global subroutines) read through the
// caller's seek and refill callbacks, its Type 2 charstrings reported through path
// callbacks in 16.16 fixed point.
//
// The reader never jumps across its caller's frames: a fatal error (the caller's
// callbacks gave no memory or no data, the font is damaged beyond use) calls the fatal
// callback once and makes the call that met it fail; the reader must then be freed.
#pragma once
#include <cstddef>
#include <cstdint>

namespace cff {
constexpr int kStandardStringCount = 391;
extern const char* const kStandardStrings[kStandardStringCount];
extern const unsigned short kStandardEncoding[256];  // code to SID

constexpr int kStackLimit = 48;       // the Type 2 argument stack
constexpr int kSubroutineDepth = 10;  // nested subroutine calls
}  // namespace cff

// Standard callbacks: the context handed back to each of them; fatal (called once on a
// fatal error); message (type 1 warning, 2 error, 3 fatal); memory; seek to an offset of
// the CFF data and give up to 512 bytes from there (null on failure, count 0 at the end);
// refill (the next bytes after those given).
struct CffStdCallbacks {
  void* ctx;
  void (*fatal)(void* ctx);
  void (*message)(void* ctx, int type, const char* text);
  void* (*memNew)(void* ctx, std::size_t size);
  void (*memFree)(void* ctx, void* block);
  const char* (*seek)(void* ctx, long offset, std::size_t* count);
  const char* (*refill)(void* ctx, std::size_t* count);
};

// Path callbacks (coordinates 16.16 fixed); any may be null.
struct CffPathCallbacks {
  void* ctx;
  void (*newpath)(void* ctx);
  void (*moveto)(void* ctx, std::int32_t x, std::int32_t y);
  void (*lineto)(void* ctx, std::int32_t x, std::int32_t y);
  void (*curveto)(void* ctx, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                  std::int32_t x3, std::int32_t y3);
  void (*closepath)(void* ctx);
  void (*endchar)(void* ctx);
  void (*hintstem)(void* ctx, int vertical, std::int32_t edge0, std::int32_t edge1);
  void (*hintmask)(void* ctx, int counter, int bytes, const unsigned char* mask);
};

struct CffFontInfo {
  int unitsPerEm;
  int numGlyphs;
  int cidKeyed;
  // string ids of the Top DICT (-1 when absent)
  int version, notice, copyright, familyName, fullName;
  long fontNameOffset, fontNameLength;  // the FontName in the CFF data
  int isFixedPitch;
  std::int32_t italicAngle;  // 16.16
  int underlinePosition, underlineThickness;
};

struct CffGlyphInfo {
  int id;        // SID of the name, or the CID
  double hAdv;   // advance
  double left;   // smallest x of the outline (0 when empty)
};

struct CffReader;

// A reader over the data the callbacks give (flags 0); null when the data are not a CFF
// font or the callbacks failed.
CffReader* cff_reader_new(const CffStdCallbacks* callbacks, int flags);
void cff_reader_free(CffReader* reader);
// Font information; null on a fatal error.
const CffFontInfo* cff_font_info(CffReader* reader);
// Glyph `index` through the path callbacks; null when the glyph cannot be read (a
// damaged charstring: the message callback names the fault) or on a fatal error.
const CffGlyphInfo* cff_glyph_info(CffReader* reader, int index, const CffPathCallbacks* path);
// The text of a string id (standard or from the String INDEX) and its offset in the CFF
// data (-1 for standard strings); null for an undefined id.
const char* cff_string(CffReader* reader, int sid, long* offset, long* length);
// The SID (name-keyed) or CID of a glyph index; -1 when out of range.
int cff_glyph_id(CffReader* reader, int index);
// The font name (the Name INDEX's first entry).
const char* cff_font_name(CffReader* reader);
