// Combining glyphs: merging a source glyph into a target by one of seven placements,
// appending a shifted glyph, and setting a whole text out of the characters of a QK
// font.
#pragma once
#include <cstdint>

#include "qk_char_data.h"

class KorrinFileAccessParam;

// Merge modes of Corvex_MergeChar; any other value appends without shifting.
enum CorvexMergeMode : int {
  kMergeLsbLsb = 1,           // "LSB / LSB"
  kMergeRsbRsb = 2,           // "RSB / RSB"
  kMergeLsbRsb = 3,           // "LSB / RSB"
  kMergeRsbLsb = 4,           // "RSB / LSB"
  kMergeCenterWidth = 5,      // "Center Width"
  kMergeCenterTotalWidth = 6, // "Center Total Width"
  kMergeNumeric = 7,          // "Numeric"
};

// Setting directions and fittings of Corvex_SetText.
enum CorvexTextDirection : int {
  kTextLeftToRight = 0,
  kTextRightToLeft = 1,
  kTextTopToBottom = 2,
  kTextBottomToTop = 3,
};
enum CorvexTextFitting : int { kFitHeight = 0, kFitLength = 1 };

// Appends the source's contours to the target, placed by the mode (yOffset moves modes
// 1 to 6 vertically, (x, y) is the shift of mode 7); without keepWidth the target's edges
// follow the placed source. The appended points keep their fractions and end up
// selected, the target's own points deselected. The source is not changed.
void Corvex_MergeChar(QKCharData* target, QKCharData* source, float x, float y,
                      float yOffset, int mode, int keepWidth);
// Appends the source's contours to the target after moving the source by (dx, dy) (the
// caller's source stays moved). Nothing is selected; the target's edges stay.
void Corvex_AddChar(QKCharData* target, QKCharData* source, int dx, int dy);
// Sets the text codes[0 .. count - 1] in the direction with the spacing, scales it to the
// height or the length and appends it to the target at (x, y). On entry the work glyph
// holds codes[0]'s outline; the other characters are read from the open font into the
// read buffer. x, y, length and spacing are hundredths of the unit of height. Returns 1.
int Corvex_SetText(QKCharData* target, QKCharData* readBuffer, KorrinFileAccessParam* font,
                   QKCharData* work, short* codes, short count, int direction, int fitting,
                   int x, int y, float height, float length, float spacing);

// Numerical routine (every argument by reference, arrays counted from 1): appends the
// source points behind the target's, placed by the mode, rebuilds the target's contour
// area (capacity areaLength words) and its float header. Status 1 when the capacity
// cannot hold both point lists, else fkhqk_'s status (the header is then unchanged).
void merge_char_points_(short* kinds, float* x, float* y, const int& capacity, float* header,
                        std::int16_t* area, const int& areaLength, const short* sourceKinds,
                        const float* sourceX, const float* sourceY, const float* sourceHeader,
                        const std::int16_t* sourceArea, const int& mode, const float& shiftX,
                        const float& shiftY, const float& yOffset, const int& keepWidth,
                        int& status);
