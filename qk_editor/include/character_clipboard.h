// The character editor's clipboard data, format "QKCharacter": the wholly selected
// contours of a character, little-endian and unpadded: int32 contour count, then per
// contour an int32 point count and per point float32 x (plus the source character's
// left side bearing), float32 y and int16 kind.
#pragma once
#include <cstdint>
#include <vector>

#include "afx_file.h"
#include "qk_char_data.h"

namespace velmora {

constexpr const char* kCharacterClipboardFormat = "QKCharacter";

struct ClipboardContour {
  std::vector<float> x, y;
  std::vector<short> kinds;
};

// The left side bearing of a character (header word 9, signed).
inline int LeftSideBearing(const QKCharData& glyph) { return glyph.m_header[9]; }

// Writes the contours of glyph whose points are all selected, in contour order, each
// with its closing point: the number of contours written.
int WriteSelectedContours(CArchive& ar, QKCharData& glyph);

// Reads the contours of a block of size bytes. FALSE, with out empty, when a count is
// negative or the counts ask for more bytes than the block holds.
bool ReadClipboardContours(CArchive& ar, std::uint64_t size, std::vector<ClipboardContour>& out);

}  // namespace velmora
