// The in-memory glyph: header, cell edges and five movable point arrays.
#pragma once
#include <cstdint>

#include "afx_object.h"
#include "global_memory.h"

// The 17-word character header h0 .. h16 (the first 17 words of a stored entry):
// h0,h1 entry length high/low; h2 = 3; h3 character number; h4 created; h5 = 12;
// h6 changed; h7 number of points; h8 total width; h9 left side bearing; h10 width
// of the outline box; h11 right side bearing; h12..h15 xmin, xmax, ymin, ymax;
// h16 coordinate scale.
using QKCharHeader = std::int16_t[17];

// Point kinds.
enum QKPointKind : short {
  kStartPoint = 12,
  kCornerPoint = 13,
  kCurvePoint = 14,
  kTangentPoint = 15,
};

class QKCharData : public CObject {
  DECLARE_DYNCREATE(QKCharData)
 public:
  QKCharData() { Init(); }
  ~QKCharData() override;
  QKCharData(const QKCharData&) = delete;
  QKCharData& operator=(const QKCharData&) = delete;

  // Empties every field without releasing handles (callers hand over or free them first).
  void Init();
  // Makes this glyph an independent deep copy of the source; returns this glyph.
  QKCharData& CopyFrom(const QKCharData& source);
  // Releases all five arrays and empties the glyph (the auxiliary list stays).
  void FreeArrays();
  // Releases the auxiliary list; its count becomes 0.
  void FreeAuxiliary();

  int PointCount() const { return static_cast<std::uint16_t>(m_header[7]); }
  int AreaLength() const { return m_wAreaLenHigh * 2048 + m_wAreaLenLow; }

  unsigned char m_editorState[32];  // state block of the character editor, never interpreted here
  std::int32_t m_lRightEdge;        // x of the right edge of the cell (advance position)
  std::int32_t m_lLeftEdge;         // x of the left edge of the cell (origin)
  QKCharHeader m_header;
  std::int16_t m_wAreaLenHigh;      // contour-area length = high * 2048 + low,
  std::int16_t m_wAreaLenLow;       // including these two words
  HGLOBAL m_hContours;              // six words a contour
  HGLOBAL m_hKinds;                 // int16 a point
  HGLOBAL m_hX;                     // float a point
  HGLOBAL m_hY;                     // float a point
  HGLOBAL m_hSelect;                // int a point, 1 selected
  std::int32_t m_nContours;         // (contour-area length - 2) / 6
  // The auxiliary entry list: a word and two four-byte values an entry. Only the BE
  // editor's glyphs may carry one; it is kept, copied and freed, never interpreted.
  HGLOBAL m_hAuxEntries;            // int16 an entry
  HGLOBAL m_hAuxValues1;            // four bytes an entry
  HGLOBAL m_hAuxValues2;            // four bytes an entry
  std::int32_t m_nAuxCount;         // 0 = none
};
