// Character print layout: the characters of a list placed on lines (or in columns)
// inside a frame, over one or more open QK fonts, as pages of lines of placed
// characters. The caller draws the glyphs at the positions and frees the lists.
//
// Frame (ints): [0] number of characters in the list, [1] left, [2] bottom, [3] right,
// [4] top, [5] direction (1 lines top to bottom, characters left to right; 2 columns
// right to left, characters top to bottom), [6] extra line distance, [7] extra character
// distance ([8] and [9], when the caller has them, are not read). The size is the body
// height in frame units divided by 10. In the character list -1 forces a line break; 0
// and other negative numbers are skipped.
#pragma once
#include <cstdint>

#include "file_access.h"

struct PrintedChar {
  std::int32_t nChar;  // character number
  std::int32_t x;      // x * 1000, rounded half away from zero
  std::int32_t y;      // y * 1000 (base line)
  std::int32_t nFont;  // run: 0 the first font, k the k-th further font
};
struct PrintLine {
  std::int32_t nCount;
  std::int32_t nCapacity;
  PrintedChar* pChars;  // grown by 40 with the C allocator
};
struct PrintPage {
  std::int32_t nCount;
  std::int32_t nCapacity;
  PrintLine* pLines;  // grown by 20
};
struct PrintLayout {
  std::int32_t nCount;
  std::int32_t nCapacity;
  PrintPage* pPages;  // grown by 5
};

// Frees every array of the layout (free) and empties it.
void Lodrix_FreePrintLayout(PrintLayout* layout);

// Runs 0 .. further: font0, then fonts[0 .. further - 1]. Mode 1 sets every line in each
// font in turn, any other mode the whole list in each font in turn. status (when given):
// 0 done, 1 failed (empty list, bad direction, a read failure other than a missing
// character, a failed growth of the lists; entries made before stay).
void Lodrix_PrintPos_mfm(KorrinFileAccessParam* font0, KorrinFileAccessParam** fonts, int further,
                         int mode, int* characters, float* size, int* frame, PrintLayout* layout,
                         int* status = nullptr);
// The earlier forms: the runs one after another over the whole list, whole-number cursors.
void Lodrix_PrintPos_mf(KorrinFileAccessParam* font0, KorrinFileAccessParam** fonts, int further,
                        int* characters, float* size, int* frame, PrintLayout* layout,
                        int* status = nullptr);
void Lodrix_PrintPosition(KorrinFileAccessParam* font0, int* characters, float* size, int* frame,
                          PrintLayout* layout, int* status = nullptr);
