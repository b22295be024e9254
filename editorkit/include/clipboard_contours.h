// The character editors' clipboard data, format "QKCharacter": the wholly selected
// contours of a character, little-endian and unpadded: int32 contour count, then per
// contour an int32 point count and per point float32 x (plus the source character's
// left side bearing), float32 y and int16 kind. QK and BE characters write the same
// layout; each outline model puts it under a MIME type of its own.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "afx_file.h"
#include "qk_char_data.h"

namespace editorkit {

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

// The same for a block given as bytes (as the clipboard hands them out).
bool ReadClipboardBytes(const void* data, std::size_t size, std::vector<ClipboardContour>& out);

// A closed BE contour: a start anchor (12), then sections of either one anchor (13 or
// 15: a line) or two control points (14) and an anchor (a cubic), the last anchor on
// the start's position. Coordinates must be finite.
bool IsBEContour(const ClipboardContour& contour);

}  // namespace editorkit

class CWnd;

namespace editorkit {

// The clipboard side of Copy and Cut: write stores the block through a storing archive
// on a shared memory block (grow step 4096), which goes on the clipboard under format
// (nothing else is emptied). A clipboard that does not open shows string openFailed.
void PutContoursOnClipboard(CWnd* owner, UINT format, UINT openFailed, const std::function<void(CArchive&)>& write);
// The clipboard side of Paste: read gets a loading archive on the clipboard's block of
// format. No block shows string noData, a clipboard that does not open openFailed.
void ReadContoursFromClipboard(CWnd* owner, UINT format, UINT openFailed, UINT noData,
                               const std::function<void(CArchive&)>& read);

}  // namespace editorkit
