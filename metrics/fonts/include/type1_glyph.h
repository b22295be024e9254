// Type 1 glyphs into the outline record: the charstring interpreter (paths, stems snapped
// to the alignment zones, flex and hint replacement through the standard othersubrs,
// seac), its counting pass, and the completion of a loaded glyph.
#pragma once
#include <cstdint>

#include "glyph_outline.h"

struct FontSource;
struct Type1Font;

// Statuses of the charstring family.
enum CharStringStatus : int {
  kCharStringEmpty = 201,          // empty charstring or index outside CharStrings
  kSubrMissing = 310,              // called subroutine empty or outside Subrs
  kReservedOperator = 312,
  kOperandOverflow = 330,          // more than 24 operands
  kOperandMissing = 331,           // a command without its operands
  kCallTooDeep = 332,              // subroutine calls nested more than 10 deep
  kSeacNested = 333,               // a seac inside a seac component
  kOutlineOverflow = 334,          // more points, contours, edges or groups than counted
  kBadFlex = 335,                  // a flex without its seven points
  kSeacMissing = 338,              // seac base or accent not among the CharStrings
};

// The bytes of a charstring or a subroutine (length 0 outside the table).
const unsigned char* charstring_bytes(const Type1Font* font, int index, int* length);
const unsigned char* subr_bytes(const Type1Font* font, int index, int* length);

// Runs the glyph's charstring into the outline (laid out for it). Returns 0 or a status.
std::int32_t interpret_type1_glyph(FontSource* source, GlyphOutline* outline, int glyph);

// The counting pass: x entries (vertical stems), y entries (horizontal stems), contours,
// hint groups and points of a charstring, seac components and subroutines included.
int count_charstring(const Type1Font* font, int glyph, OutlineSizing* sizing);

// Runs the interpreter and completes the outline: extent, stem classes (none yet: -1) and
// overshoot marks. size_y is the glyph's y size in pixels (unused while the font has no
// stem classes).
int load_type1_glyph(FontSource* source, GlyphOutline* outline, int size_y, int glyph);
